// The trial balance of the period: each account of the chart with its opening, movement and closing
// debit and credit by level, group accounts strong, then the totals.
#pragma once

#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/reports/RowAccounts.h"
#include "statements/Records.h"

#include <memory>

namespace ui {

class TrialBalanceController : public ReportController {
    Q_OBJECT

public:
    TrialBalanceController(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter,
                           kit::TrialBalanceOptions options, QWidget *parent = nullptr);

    std::optional<Components::Schemas::TrialBalance> trial;
    kit::TrialBalanceOptions options; // as the last load read them
    QComboBox *const level;
    QCheckBox *const showZero;
    QCheckBox *const hideZeroClosing;
    QCheckBox *const hideOpening;
    Grid table;
    UnderAccountField &under();

    QString screenTitle() const override { return t(u"report.trialBalance"); }
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    QList<std::optional<QString>> rowKeys() const override;
    std::optional<QString> rowKey(int row) const override {
        return trial ? rowAccount(trial->rows, row) : std::nullopt;
    }
    QStringView rowRecord(int row) const override {
        return trial ? accountRecord(trial->rows, row) : QStringView();
    }
    RecordKeys recordKeys() const override { return ownRecords(this); }
    bool showsReportingCurrency() const override { return true; }

    // Shows a trial balance the books sent: its account rows carry no texts, the grid asks for those it
    // shows.
    void showTrial(Components::Schemas::TrialBalance answer, bool hideOpening);
    // The text of an account row's cell, as the grid shows it.
    QString rowText(qsizetype row, int column) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<void> loadTrial(kit::ReportFilter filter, kit::TrialBalanceOptions asked);
    std::unique_ptr<UnderAccountField> underField;
    bool namesInEnglish = false; // as the rows were shown
};

} // namespace ui
