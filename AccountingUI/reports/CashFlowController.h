// The cash flow of the period: operating, investing and financing with their accounts and totals, from the
// net profit to the closing cash.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/reports/RowAccounts.h"
#include "statements/Records.h"

namespace ui {

class CashFlowController : public ReportController {
    Q_OBJECT

public:
    CashFlowController(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter,
                       QWidget *parent = nullptr);

    QList<std::optional<QString>> accountIds; // one per row: the account of a line, none elsewhere
    bool isLoaded = false;
    Grid table;

    QString screenTitle() const override { return t(u"report.cashFlow"); }
    ReportController *makeCopy() override;
    bool showsReportingCurrency() const override { return true; }
    Grid &grid() override { return table; }
    QList<std::optional<QString>> rowKeys() const override { return accountIds; }
    QStringView rowRecord(int row) const override {
        return row >= 0 && row < accountIds.size() ? keyView(std::as_const(accountIds)[row]) : QStringView();
    }
    RecordKeys recordKeys() const override { return ownRecords(this); }
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    QCoro::Task<QByteArray> file(Components::Schemas::ReportFormat format) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadFlow(kit::ReportFilter filter);
};

} // namespace ui
