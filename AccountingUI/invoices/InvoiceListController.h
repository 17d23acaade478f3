// The saved invoices of one kind, a page of 100 at a time as the user scrolls to the end, with the count and
// grand total of the whole search, the search line and the search sheet. It has no screen kind and no place:
// the shell opens it through ScreenHost::openInvoiceList, and the invoice screen through open().
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/PagedList.h"
#include "invoices/Records.h"
#include "items/Records.h"

#include <memory>
#include <optional>

class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class InvoiceListController
    : public PagedListController<Components::Schemas::InvoiceSummary, kit::InvoiceSearch> {
    Q_OBJECT

public:
    InvoiceListController(std::shared_ptr<kit::CompanyBooks> books, Components::Schemas::InvoiceKind kind,
                          kit::InvoiceSearch search, QWidget *parent = nullptr);

    // The list of the kind on the host's current tab, brought forward or pushed. With heldOnly it shows the
    // held invoices (a list brought forward reloads on them); with editSearch its search sheet opens.
    static void open(ScreenHost *host, Components::Schemas::InvoiceKind kind, bool editSearch, bool heldOnly);
    // The search of the held invoices.
    static kit::InvoiceSearch heldSearch();
    // The document kind an invoice of the kind opens by.
    static QString documentKind(Components::Schemas::InvoiceKind kind);
    // The columns of the kind's list, in order.
    static QList<Grid::Column> columnsOf(Components::Schemas::InvoiceKind kind);
    // A page as the server sends it, as the list takes it.
    static Page pageOf(Components::Schemas::InvoicePage page);

    const Components::Schemas::InvoiceKind kind;
    QList<Components::Schemas::StoreInfo> stores;
    QLabel *const searchText;

    QString screenTitle() const override;
    ScreenController *freshCopy() override;

    void editSearch() override;
    void openSelected() override;
    Grid::Row gridRow(const Components::Schemas::InvoiceSummary &invoice) const override;
    QString storeName(const QString &id) const;

protected:
    QCoro::Task<Page> fetch(kit::InvoiceSearch wanted, qint64 number) override;
    QCoro::Task<void> beforeFetching() override;
    void showSearch() override;
};

} // namespace ui
