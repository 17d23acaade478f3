// The electronic-invoicing list of a period: the company's sales invoices, returns and day totals, each with
// the service's last answer, sent one by one, all unsent at once (with progress and a stop) or as one
// day's total; the invoice behind a row opens, and the tax registration is one command away.
#pragma once

#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "invoices/Records.h"

#include <optional>

class QCheckBox;
class QLabel;

namespace ui {

class ElectronicListController : public ReportController {
    Q_OBJECT

public:
    ElectronicListController(std::shared_ptr<kit::CompanyBooks> books, bool onlyUnsent,
                             kit::ReportFilter filter, QWidget *parent = nullptr);

    QList<Components::Schemas::ElectronicRow> rows; // as last loaded, one per grid row
    QCheckBox *const unsent;
    TotalPair total;
    TotalPair tax;
    QLabel *const progress; // the batch's progress, then its summary
    bool isStopped = false;
    bool isSending = false;
    Grid table;

    static QList<Grid::Column> listColumns();
    Grid::Row gridRow(const Components::Schemas::ElectronicRow &row) const;
    // The signed sum of an amount field over the invoices (returns count negative; day totals not at all).
    QString sum(QString Components::Schemas::ElectronicRow::*field) const;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;
    ReportController *makeCopy() override;
    bool showsBranches() const override { return false; }
    Grid &grid() override { return table; }
    QList<QWidget *> filterViews() override;
    QList<QWidget *> totalsViews() override;
    QCoro::Task<void> load(kit::ReportFilter filter) override;
    bool mayExport() const override { return false; }

    bool isIdle() const { return !isBusy && !isSending; }
    // The selected row when it may be sent: anything but an answer that says sent.
    std::optional<Components::Schemas::ElectronicRow> selectedForSending() const;
    // The invoices never sent or not sent yet, leaving out day totals and invoices a day total covers.
    QList<Components::Schemas::ElectronicRow> unsentRows() const;

    void openRow(int index);
    void showDayTotal();
    void dayTotalDone(std::optional<Components::Schemas::ElectronicView> answer);

    // Sending (ElectronicSending.cpp).
    QCoro::Task<void> sendSelected();
    QCoro::Task<void> sendAll();
    void stopSending() { isStopped = true; }
    // One request at a time, in order; an "einvoice." failure goes on to the next row, any other ends the
    // batch; the list reloads at the end and the progress line says how many were sent.
    QCoro::Task<void> send(QList<Components::Schemas::ElectronicRow> batch);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadRows(kit::ReportFilter filter);
    QCoro::Task<void> firstLoad();
    QCoro::Task<void> refreshList();
    QCoro::Task<void> afterDayTotal(Components::Schemas::ElectronicView answer);
    void changed();

    bool canSend = false;
};

} // namespace ui
