// The income statement and the balance sheet, in the chart layout (rows by account level with the result
// rows the server places) or the IFRS layout (headings, lines and accounts against a comparison period).
#pragma once

#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "statements/Records.h"

#include <memory>

class QLabel;

namespace ui {

class FinancialStatementsController : public ReportController {
    Q_OBJECT

public:
    enum class Kind { income, balanceSheet };

    FinancialStatementsController(std::shared_ptr<kit::CompanyBooks> books, Kind kind, kit::ReportFilter filter,
                                  kit::StatementOptions options, QWidget *parent = nullptr);

    const Kind kind;
    kit::StatementOptions options;
    QList<Components::Schemas::FinancialRow> rows;
    QList<Components::Schemas::IfrsRow> ifrsRows;
    QComboBox *const layout;
    QCheckBox *const showAccounts;
    QLabel *const levelLabel;
    bool isLoaded = false;
    QLineEdit *const stockField;
    QLineEdit *const stockBeforeField;
    QLabel *const stockBeforeLabel;
    QComboBox *const level;
    QCheckBox *const showZero;
    QCheckBox *const hideZeroClosing;
    QCheckBox *const hideOpening;
    QCheckBox *const fromItems;
    Grid table;
    Grid ifrsTable;
    QString compared; // the comparison period of the last IFRS statement
    UnderAccountField &under();

    // "report.grossProfit", "report.netLoss", "report.netEven"...: by the side the row's net result falls on.
    static QString resultKey(const QString &word, const Components::Schemas::FinancialRow &row);
    Grid::Row gridRow(const Components::Schemas::FinancialRow &row) const;
    Grid::Row ifrsGridRow(const Components::Schemas::IfrsRow &row) const;
    static QString comparisonPeriod(const Components::Schemas::IfrsStatement &statement);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    bool showsReportingCurrency() const override { return true; }
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    QList<std::optional<QString>> rowKeys() const override;
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    Grid &grid() override { return options.isIfrs ? ifrsTable : table; }
    bool checkFilterField(QLineEdit *field) override;
    QCoro::Task<bool> readFilterBar() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;

    void applyLayout();
    void layoutChosen(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<void> loadChart(kit::ReportFilter filter, kit::StatementOptions asked);
    QCoro::Task<void> loadIfrs(kit::ReportFilter filter, kit::StatementOptions asked);
    QCoro::Task<bool> readAndCompare();
    std::unique_ptr<UnderAccountField> underField;
    bool reloadAfter = false; // a layout chosen while a load ran
};

} // namespace ui
