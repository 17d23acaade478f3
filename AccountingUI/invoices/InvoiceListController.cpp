/*
 * Lists the saved invoices of one kind in a paged grid and opens the chosen one. open() finds or
 * makes the list on a host's tab; the base class then works through the overrides, where
 * beforeFetching reads the stores, fetch asks the books for a page and gridRow turns an invoice
 * into cells. Columns, cells and labels branch on the fixed kind, so a change in one of them
 * usually needs its counterpart in the others. Rows and search line both name stores from the
 * shared stores list.
 */
#include "AccountingUI/invoices/InvoiceListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/invoices/InvoiceSearchView.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

QString titleKey(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return u"map.4.01"_s;
    case S::InvoiceKind::purchaseReturn:
        return u"map.4.07"_s;
    case S::InvoiceKind::sale:
        return u"map.4.02"_s;
    case S::InvoiceKind::saleReturn:
        return u"map.4.06"_s;
    }
    return {};
}

QString partyKey(S::InvoiceKind kind) {
    return kit::isSale(kind) ? u"invoice.customer"_s : u"invoice.supplier"_s;
}

} // namespace

// The order here is a contract with gridRow, which fills cells by position: a purchase return has
// 12 columns, the other kinds 13. Adding, moving or dropping a column means doing the same there.
QList<Grid::Column> InvoiceListController::columnsOf(S::InvoiceKind kind) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"invoice.date"_s, {}, Kind::code, 92},
                                {u"invoice.number"_s, {}, Kind::code, 65}};
    // A purchase return gets no reference column at all; gridRow skips its reference cell under
    // the same condition.
    if (kind == S::InvoiceKind::purchase)
        columns.append({u"invoice.supplierNumber"_s, {}, Kind::text, 85});
    else if (kind != S::InvoiceKind::purchaseReturn)
        columns.append({u"invoice.orderNumber"_s, {}, Kind::text, 85});
    columns +=
        {{partyKey(kind), {}, Kind::text, 190},           {u"invoice.paymentMode"_s, {}, Kind::text, 68},
         {u"invoice.store"_s, {}, Kind::text, 100},       {u"invoice.total"_s, {}, Kind::amount, 84},
         {u"invoice.discount"_s, {}, Kind::amount, 84},   {u"invoice.tax"_s, {}, Kind::amount, 84},
         {u"invoice.grandTotal"_s, {}, Kind::amount, 84}, {u"invoice.notes"_s, {}, Kind::text, 90},
         {u"journal.author"_s, {}, Kind::text, 72},       {u"journal.status"_s, {}, Kind::text, 80}};
    return columns;
}

QString InvoiceListController::documentKind(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return u"purchaseInvoice"_s;
    case S::InvoiceKind::purchaseReturn:
        return u"purchaseReturn"_s;
    case S::InvoiceKind::sale:
        return u"salesInvoice"_s;
    case S::InvoiceKind::saleReturn:
        return u"salesReturn"_s;
    }
    return {};
}

kit::InvoiceSearch InvoiceListController::heldSearch() {
    kit::InvoiceSearch held;
    held.status = S::InvoiceStatus::held;
    return held;
}

// columnsOf is static and takes the parameter listKind because the base class is constructed
// first, when the member kind has no value yet.
InvoiceListController::InvoiceListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             S::InvoiceKind listKind, kit::InvoiceSearch wanted,
                                             QWidget *parent)
    : PagedListController(std::move(openBooks), columnsOf(listKind), std::move(wanted), parent),
      kind(listKind), searchText(new ElidedLabel) {
    sumCountKey = u"invoice.listCount";
    placeViews(searchText);
}

void InvoiceListController::open(ScreenHost *host, S::InvoiceKind kind, bool editSearch, bool heldOnly) {
    if (!host)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = host->openBooks();
    if (!books)
        return;
    // Lists match by kind alone, so a list of held invoices and one of all invoices of that kind
    // count as the same list.
    InvoiceListController *found = bringListForward<InvoiceListController>(
        host, [kind](const InvoiceListController &list) { return list.kind == kind; },
        [&books, kind, heldOnly] {
            return new InvoiceListController(books, kind, heldOnly ? heldSearch() : kit::InvoiceSearch());
        },
        editSearch);
    if (!found)
        return;
    // A list brought forward may show another search, so the held one is loaded explicitly;
    // without heldOnly its search is left as it is.
    if (heldOnly)
        found->load(heldSearch());
    if (editSearch)
        found->editSearch();
}

// The title follows the current search, not how the list was opened: a sale list filtered on held
// reads as map.4.02, a dash and action.heldInvoices, and any other status gives action.view.
QString InvoiceListController::screenTitle() const {
    const bool held = search.status == S::InvoiceStatus::held;
    return t(titleKey(kind)) + u" - "_s + t(held ? u"action.heldInvoices" : u"action.view");
}

ScreenController *InvoiceListController::freshCopy() {
    auto *copy = new InvoiceListController(books, kind, search);
    copy->stores = stores; // the stores its rows are named by, not read again
    return copy;
}

InvoiceListController::Page InvoiceListController::pageOf(S::InvoicePage page) {
    return Page{std::move(page.items), page.totalCount, shownAmount(page.grandTotal)};
}

QCoro::Task<void> InvoiceListController::beforeFetching() {
    // Empty stands for not read yet, so a company without stores is asked again the next time,
    // while a copy from freshCopy that was given stores skips the read.
    if (!stores.isEmpty())
        co_return;
    QPointer<InvoiceListController> self(this);
    QList<S::StoreInfo> read = co_await books->stores();
    if (!self)
        co_return;
    stores = std::move(read);
    shownRows = -1; // store names change in every row
}

QCoro::Task<InvoiceListController::Page> InvoiceListController::fetch(kit::InvoiceSearch wanted,
                                                                      qint64 number) {
    // pageOf is static, so no member is read after this await and the list may be gone by then.
    S::InvoicePage found = co_await books->invoices(kind, std::move(wanted), number);
    co_return pageOf(std::move(found));
}

void InvoiceListController::showSearch() {
    SearchLine line(t);
    line.addNumberAndPeriod(t(u"invoice.number"), search.number, search.from, search.to);
    // A store id that is not among the read stores has no name, and its part is left out of the
    // line instead of showing the bare id.
    if (search.storeId)
        if (const QString name = storeName(*search.storeId); !name.isEmpty())
            line.add(t(u"invoice.store"), name);
    if (!search.reference.isEmpty())
        line.add(t(kind == S::InvoiceKind::purchase ? u"invoice.supplierNumber" : u"invoice.orderNumber"),
                 search.reference);
    if (search.account)
        line.add(t(partyKey(kind)), t.name(search.account->nameAr, search.account->nameEn));
    if (search.salesman)
        line.add(t(u"invoice.salesman"), t.name(search.salesman->nameAr, search.salesman->nameEn));
    if (search.payment)
        line.add(t(u"invoice.paymentMode"), t(u"logValue."_s + api::wire(*search.payment)));
    if (search.status)
        line.add(t(u"journal.status"), t(u"invoice.state."_s + api::wire(*search.status)));
    if (!search.text.isEmpty())
        line.add(t(u"invoice.notes"), search.text);
    searchText->setText(line.shown(!search.isEmpty(), t(u"invoice.all")));
}

QString InvoiceListController::storeName(const QString &id) const {
    for (const S::StoreInfo &store : stores)
        if (store.id == id)
            return t.name(store.nameAr, store.nameEn);
    return {};
}

Grid::Row InvoiceListController::gridRow(const S::InvoiceSummary &invoice) const {
    // A date that fromIso cannot read leaves an empty cell; the cell itself must stay, or the
    // later ones would shift under the wrong headings.
    const std::optional<kit::Day> day = kit::Day::fromIso(invoice.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(invoice.number)};
    if (kind != S::InvoiceKind::purchaseReturn)
        cells.append(invoice.reference.value_or(QString()));
    // The linked party's name wins over the name kept as text; with neither, the cell is empty.
    cells += {invoice.party ? t.name(invoice.party->nameAr, invoice.party->nameEn)
                            : invoice.partyName.value_or(QString()),
              t(u"logValue."_s + api::wire(invoice.paymentMode)),
              storeName(invoice.storeId),
              shownAmount(invoice.total),
              shownAmount(invoice.discountAmount),
              shownAmount(invoice.tax),
              shownAmount(invoice.grandTotal),
              invoice.notes.value_or(QString()),
              invoice.author,
              t(u"invoice.state."_s + api::wire(invoice.status))};
    return Grid::Row{cells};
}

void InvoiceListController::openSelected() {
    const int row = grid.selectedRow();
    // The row must lie within both the items and the drawn grid rows, as the selection belongs to
    // the grid but the id comes from items.
    if (row < 0 || row >= items.size() || row >= grid.rows.size() || !app || !app->openBooks())
        return;
    // The shell brings forward an invoice screen that shows the invoice in any tab, else loads it onto this
    // tab; a failure to load shows here.
    app->showDocument(documentKind(kind), items[row].id);
}

void InvoiceListController::editSearch() {
    // One sheet at a time: a request while a sheet is open does nothing.
    if (presentsSheet(this))
        return;
    auto *sheet = new InvoiceSearchView(this, search, kind, stores, books->accounts(), searchDone());
    presentSearch(sheet, sheet->numberField);
}

} // namespace ui
