// The receipt and payment vouchers of the period with their amounts, or the collections of one salesman
// with the commission.
#pragma once

#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/reports/AccountReportController.h"
#include "treasury/Records.h"

namespace ui {

class VoucherReportController : public AccountReportController {
    Q_OBJECT

public:
    VoucherReportController(std::shared_ptr<kit::CompanyBooks> books, kit::VoucherReportOptions options,
                            kit::ReportFilter filter, QWidget *parent = nullptr);

    kit::VoucherReportOptions options;
    std::optional<Components::Schemas::VoucherReport> report;
    QComboBox *const kind;
    QComboBox *const salesman;
    QComboBox *const governorate;
    QComboBox *const city;
    QComboBox *const sort;
    QLineEdit *const numberFrom;
    QLineEdit *const numberTo;
    QLineEdit *const amountFrom;
    QLineEdit *const amountTo;
    QLineEdit *const author;
    QList<TotalPair> totals;
    Grid table;

    // A voucher number typed in any digits: a whole number from 1 to 2147483647.
    static std::optional<qint64> readNumber(const QString &text);

    QString screenTitle() const override;
    ReportController *makeCopy() override;
    QList<QWidget *> filterViews() override;
    QList<QWidget *> secondRowViews() override;
    QList<QLineEdit *> inputFields() override;
    Grid &grid() override { return table; }
    QList<QWidget *> totalsViews() override { return totalViews(totals); }
    QList<std::optional<QString>> rowKeys() const override;
    std::optional<QString> rowKey(int row) const override;
    // A row names its voucher's party, for the statement; the record kept selected is the voucher.
    QStringView rowRecord(int row) const override;
    RecordKeys recordKeys() const override { return ownRecords(this); }
    bool checkFilterField(QLineEdit *field) override;
    void search() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;

    void openRow(int row);
    // Shows a report the server sent: its rows carry no texts, the grid formats those it shows.
    void showReport(Components::Schemas::VoucherReport answer);
    // The text of one voucher's cell in the screen's columns.
    QString voucherText(qsizetype at, int column) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadPlaces();
    QCoro::Task<void> loadReport(kit::ReportFilter filter, kit::VoucherReportOptions asked);
};

} // namespace ui
