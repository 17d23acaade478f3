// The account statement of one account for the bar's period: the screen that other reports open for a
// row's account, with its account field, totals, ages switch and nine-column grid.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "statements/Records.h"

#include <QHash>

class QLabel;

namespace ui {

class AccountField;

class StatementController : public ReportController {
    Q_OBJECT

public:
    StatementController(std::shared_ptr<kit::CompanyBooks> books,
                        std::optional<Components::Schemas::AccountInfo> account, kit::ReportFilter filter,
                        QWidget *parent = nullptr);

    std::optional<Components::Schemas::AccountStatement> statement;
    AccountField *const accountField;
    const TotalPair debit;
    const TotalPair credit;
    const TotalPair period;
    const TotalPair closing;
    QCheckBox *const withAges;
    QWidget *const ageLine; // the ages line and the cheques line, a label for each band
    Grid table;

    QString screenTitle() const override;
    // The account and the period, so that the tab memory reopens the statement.
    std::optional<Place> place() const override;
    QList<QWidget *> filterViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return makeTotalViews(); }
    // A line stands for its document; the opening row for none.
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;
    CommandList moreCommands() override;
    bool showsReportingCurrency() const override { return true; }
    bool mayExport() const override;
    bool checkFilterField(QLineEdit *field) override;
    ReportController *makeCopy() override;
    // The picker over the active accounts; the chosen account goes into the field.
    void search() override;

    QList<QWidget *> makeTotalViews() const;
    // A choice clicked in the account field's popup: the account checked, then the period's first day.
    void accountEntered();
    // The document of a statement line; row 0 is the opening balance.
    void openLine(int row);

    // Shows a statement the books sent: its rows carry no texts, the grid asks for those it shows.
    void showStatement(Components::Schemas::AccountStatement loaded, const kit::ReportFilter &filter);
    // The text of a statement line's cell, as the grid shows it.
    QString lineText(qsizetype line, int column) const;

    // The ages line and the cheques line of a statement, each when it has one, as the texts of its bands.
    static QList<QStringList> ageLines(const Components::Schemas::AccountStatement &statement, bool withAges);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<void> loadStatement(QString accountId, kit::ReportFilter filter);
    QCoro::Task<void> previewWithItems();
    void showAgeLines(const QList<QStringList> &lines);

    QHash<QString, QString> centreNames;
    QString reversalWords;
};

} // namespace ui
