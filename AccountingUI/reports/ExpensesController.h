// The expense analysis of one calendar year: each expense account by month, then the month totals.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "reports/Records.h"

namespace ui {

class ExpensesController : public ReportController {
    Q_OBJECT

public:
    ExpensesController(std::shared_ptr<kit::CompanyBooks> books, QString titleKey, kit::ReportFilter filter,
                       QWidget *parent = nullptr);

    // Empty until the first load succeeds, which is also how showEvent tells that the screen is
    // loaded. It may differ from yearField while a new year is typed but not loaded.
    std::optional<Components::Schemas::ExpenseAnalysis> analysis;
    QLineEdit *const yearField;
    // A translation key, not display text: screenTitle translates it on each call.
    const QString titleKey;
    Grid table;

    // The typed year, Latin or Arabic digits, from 1900 to 2200.
    static std::optional<int> readYear(const QString &text);

    QString screenTitle() const override { return t(titleKey); }
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    // The base's date fields are left out, as the year sets them.
    QList<QLineEdit *> inputFields() override { return {yearField}; }
    Grid &grid() override { return table; }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    QList<std::optional<QString>> rowKeys() const override;
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    // The date fields are not shown but still hold the period, written by checkFilterField.
    bool showsDateFields() const override { return false; }
    bool checkFilterField(QLineEdit *field) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadYear(int year, kit::ReportFilter filter);
};

} // namespace ui
