/*
 * Lists the saved orders of one kind as grid rows, page by page, and opens the selected one
 * through the shell. The kind is fixed at construction and decides the columns, the party's
 * caption, the cells of a row and whether a sum is shown. The paged base holds the search and the
 * fetched items; fetch() supplies a page from the books, gridRow() turns an order into cells and
 * showSearch() puts the current search into words. Other screens enter through open(), which
 * reuses a list of the same kind if the host has one.
 */
#include "AccountingUI/orders/OrderListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/orders/OrderSearchView.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// The cells made by gridRow() are matched to these columns by position, so both must change
// together. A delivery has 6 columns; the other kinds have 10, with subject, net, tax and grand
// total standing between the party and the notes.
QList<Grid::Column> OrderListController::columnsOf(S::OrderKind kind) {
    using Kind = Grid::Kind;
    const QString name = api::wire(kind);
    QList<Grid::Column> columns{{u"order.date."_s + name, {}, Kind::code, 95},
                                {u"order.number."_s + name, {}, Kind::code, 80},
                                {partyKey(kind), {}, Kind::text, 220}};
    if (kind != S::OrderKind::delivery)
        columns += {{u"order.subject"_s, {}, Kind::text, 170},
                    {u"invoice.net"_s, {}, Kind::amount, 95},
                    {u"invoice.tax"_s, {}, Kind::amount, 95},
                    {u"invoice.grandTotal"_s, {}, Kind::amount, 95}};
    columns += {{u"order.notes"_s, {}, Kind::text, 180},
                {u"journal.author"_s, {}, Kind::text, 100},
                {u"journal.status"_s, {}, Kind::text, 100}};
    return columns;
}

QString OrderListController::partyKey(S::OrderKind kind) {
    return kind == S::OrderKind::supplierOrder ? u"invoice.supplier"_s : u"invoice.customer"_s;
}

// The base is built before the member kind, so the columns are made from the parameter listKind.
// Reading kind at that point would give an uninitialised value.
OrderListController::OrderListController(std::shared_ptr<kit::CompanyBooks> openBooks, S::OrderKind listKind,
                                         kit::OrderSearch wanted, QWidget *parent)
    : PagedListController(std::move(openBooks), columnsOf(listKind), std::move(wanted), parent),
      kind(listKind), searchText(new ElidedLabel) {
    sumCountKey = u"order.listCount";
    placeViews(searchText);
}

// Without a host or open books nothing happens.
void OrderListController::open(ScreenHost *host, S::OrderKind kind, bool withSearch) {
    if (!host)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = host->openBooks();
    if (!books)
        return;
    // A list counts as the same one by its kind alone, whatever search it holds. A newly made list
    // starts with an empty search.
    OrderListController *found = bringListForward<OrderListController>(
        host, [kind](const OrderListController &list) { return list.kind == kind; },
        [&books, kind] { return new OrderListController(books, kind, kit::OrderSearch()); }, withSearch);
    if (found && withSearch)
        found->editSearch();
}

QString OrderListController::screenTitle() const {
    return t(OrderController::titleKey(kind)) + u" - "_s + t(u"action.view");
}

// The copy takes over the current search, so it lists the same orders, but it fetches its own
// pages.
ScreenController *OrderListController::freshCopy() {
    return new OrderListController(books, kind, search);
}

QCoro::Task<OrderListController::Page> OrderListController::fetch(kit::OrderSearch wanted, qint64 number) {
    S::OrderPage found = co_await books->orders(kind, std::move(wanted), number);
    co_return Page{std::move(found.items), found.totalCount, shownAmount(found.grandTotal)};
}

void OrderListController::showCount(qint64 total, const std::optional<QString> &sum) {
    // Deliveries carry no amounts.
    if (kind == S::OrderKind::delivery)
        count->setText(QString::number(total));
    else
        PagedListBase::showCount(total, sum);
}

// A part is added to the line just when the search sets it. Converted has three states: unset adds
// nothing, while false is a real condition and shows as no.
void OrderListController::showSearch() {
    SearchLine line(t);
    line.addNumberAndPeriod(t(u"order.number."_s + api::wire(kind)), search.number, search.from, search.to);
    if (search.account)
        line.add(t(partyKey(kind)), t.name(search.account->nameAr, search.account->nameEn));
    if (search.salesman)
        line.add(t(u"invoice.salesman"), t.name(search.salesman->nameAr, search.salesman->nameEn));
    if (search.isConverted)
        line.add(t(u"order.converted"), t(*search.isConverted ? u"action.yes" : u"action.no"));
    if (!search.text.isEmpty())
        line.add(t(u"order.searchText"), search.text);
    searchText->setText(line.shown(!search.isEmpty(), t(u"order.all")));
}

// The cells follow the order of columnsOf(). A date that does not read gives a blank cell, and an
// order without a party, subject or notes gets an empty text, so the later cells do not shift.
Grid::Row OrderListController::gridRow(const S::OrderSummary &order) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(order.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(order.number),
                      order.party ? t.name(order.party->nameAr, order.party->nameEn) : QString()};
    if (kind != S::OrderKind::delivery)
        cells += {order.subject.value_or(QString()), shownAmount(order.net), shownAmount(order.tax),
                  shownAmount(order.grandTotal)};
    // Voided is tested first, so an order that was converted and then voided shows as voided.
    const QString state = order.status == S::OrderStatus::voided ? t(u"invoice.state.voided")
                          : order.isConverted                    ? t(u"order.converted")
                                                                 : t(u"invoice.state.posted");
    cells += {order.notes.value_or(QString()), order.author, state};
    return Grid::Row{cells};
}

void OrderListController::openSelected() {
    // The selection is checked against the fetched items as well, because the row is used as an
    // index into them. Without a shell or open books there is nowhere to show the order.
    const int row = grid.selectedRow();
    if (row < 0 || row >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward an order screen that shows the order in any tab, else loads it onto this tab
    // with the screen of its own kind; a failure to load shows on the tab's top screen.
    app->showDocument(u"quotation"_s, items[row].id);
}

// A second request while a sheet is already up is ignored, so search forms do not stack.
void OrderListController::editSearch() {
    if (presentsSheet(this))
        return;
    // The form starts from the list's current search, and searchDone() supplies the callback that
    // receives its result.
    auto *sheet = new OrderSearchView(this, search, kind, books->accounts(), searchDone());
    presentSearch(sheet, sheet->numberField);
}

} // namespace ui
