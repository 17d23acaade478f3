// The saved invoices of one kind, a page of 100 at a time as the user scrolls to the end, with the count and
// grand total of the whole search, the search line and the search sheet. It has no screen kind and no place:
// the shell opens it through ScreenHost::openInvoiceList, and the invoice screen through open().
#pragma once

#include "AccountingKit/drafts/Searches.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "invoices/Records.h"
#include "items/Records.h"

#include <QSet>

#include <memory>
#include <optional>

class QLabel;

namespace kit {
class CompanyBooks;
}

namespace ui {

class InvoiceListController : public ScreenController {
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

    const Components::Schemas::InvoiceKind kind;
    const std::shared_ptr<kit::CompanyBooks> books;
    kit::InvoiceSearch search; // what the rows shown were found by
    QList<Components::Schemas::InvoiceSummary> items;
    QList<Components::Schemas::StoreInfo> stores;
    qint64 total = 0;
    qint64 page = 0;
    QString sum;
    QLabel *const searchText;
    QLabel *const count;
    Grid grid;
    // Opens the search sheet once the list is shown.
    bool searchOnShow = false;

    QString screenTitle() const override;
    CommandList commands() override;
    ScreenController *freshCopy() override;

    // The first page of the search; one asked for while a page loads is loaded when that load ends.
    QCoro::Task<void> reload(kit::InvoiceSearch wanted);
    void gridReachedEnd();
    void editSearch();
    void openSelected();
    Grid::Row gridRow(const Components::Schemas::InvoiceSummary &invoice) const;
    QString storeName(const QString &id) const;
    // The rows of the invoices loaded, the count line and the search line.
    void showItems();
    // What an arrived page changes: the first replaces what was loaded, a further one adds the invoices not
    // loaded yet. The rows follow with showItems.
    void takeFirstPage(kit::InvoiceSearch wanted, Components::Schemas::InvoicePage first);
    void takeNextPage(Components::Schemas::InvoicePage more);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> firstPage(kit::InvoiceSearch wanted);
    QCoro::Task<void> loadNextPage();
    QCoro::Task<void> nextPage();
    QCoro::Task<void> searchChosen(std::optional<kit::InvoiceSearch> chosen);
    void showSearch();
    void appendNew(QList<Components::Schemas::InvoiceSummary> &arrived);

    std::optional<kit::InvoiceSearch> waiting;
    QSet<QString> loaded;     // the ids of `items`, so that a page is checked against them at its own cost
    qsizetype shownRows = -1; // the rows the grid holds; later pages go under them
    bool started = false;
};

} // namespace ui
