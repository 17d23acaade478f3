/*
 * Answers what is fixed about each report kind: its bar layout, lists to load, sort orders, paper
 * kinds and options sheet. The functions keep no changing state; the larger tables are built once
 * and returned by reference. Several answers describe the same kind from different sides and have
 * to agree, since the screen places controls by the shape but reads them by the yes-or-no
 * functions. A new kind therefore needs a row in the shape table and a look at each function below
 * it.
 */
#include "AccountingUI/salesreports/InvoiceReportKinds.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using R = S::InvoiceReport;
using C = BarControl;
using D = ReportDates;

// Groups the three load flags under one name, so that a table row reads storesAndLists instead of
// a run of bare booleans.
struct Loads {
    bool stores = false;
    bool lists = false;
    bool users = false;
};
constexpr Loads nothing{};
constexpr Loads stores{true, false, false};
constexpr Loads storesAndLists{true, true, false};
constexpr Loads onlyLists{false, true, false};
constexpr Loads storesAndUsers{true, false, true};

// Spreads the load flags into ReportShape. The values are matched by position, so their order must
// follow the fields of that struct.
ReportShape shape(QList<C> first, QList<C> second, D dates, bool centre, Loads loads, bool options,
                  bool zeros) {
    return ReportShape{std::move(first), std::move(second), dates,   centre, loads.stores,
                       loads.lists,      loads.users,       options, zeros};
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference, even across a coroutine's wait. The result of find is used directly, so a kind must
// have its row here before it is asked for.
const ReportShape &reportShape(S::InvoiceReport report) {
    // A row gives the first bar row, the second one, the dates, cost centre, lists to load,
    // options sheet and zeros. For itemYear: year, kinds and item first, then sort and tax, no
    // dates, a cost centre, stores and item lists, a sheet, and zeros not shown.
    static const QHash<R, ReportShape> shapes = {
        {R::invoices, shape({C::kinds}, {C::store, C::sort}, D::both, true, stores, true, false)},
        {R::lines,
         shape({C::kinds, C::item}, {C::store, C::sort}, D::both, true, storesAndLists, true, false)},
        {R::items, shape({C::kinds, C::item}, {C::store, C::sort, C::withTax}, D::both, true, storesAndLists,
                         true, false)},
        {R::classes, shape({C::by, C::item}, {C::withTax}, D::both, true, storesAndLists, true, false)},
        {R::netSales,
         shape({C::salesman, C::item}, {C::withTax}, D::both, true, storesAndLists, true, false)},
        {R::classDays, shape({C::by, C::item}, {C::withTax}, D::both, true, storesAndLists, true, false)},
        {R::partyYear, shape({C::year, C::kinds}, {C::sort, C::withTax}, D::none, true, stores, true, false)},
        {R::itemYear, shape({C::year, C::kinds, C::item}, {C::sort, C::withTax}, D::none, true,
                            storesAndLists, true, false)},
        {R::monthDays, shape({C::year, C::month}, {}, D::none, false, nothing, false, false)},
        {R::yearMonths, shape({C::year}, {}, D::none, false, nothing, false, false)},
        {R::users, shape({}, {C::store}, D::both, true, stores, true, false)},
        {R::losses, shape({C::item}, {C::store, C::sort}, D::both, true, storesAndLists, true, false)},
        {R::profit, shape({C::salesman, C::item}, {C::store}, D::both, true, storesAndLists, true, true)},
        {R::custody, shape({C::salesmanAlways, C::custodyDates, C::item}, {}, D::custody, false,
                           storesAndLists, true, false)},
        {R::salesmen, shape({C::salesman}, {C::sort}, D::both, true, nothing, true, false)},
        {R::salesmanYear, shape({C::year}, {C::sort, C::withTax}, D::none, true, stores, true, true)},
        {R::taxForm, shape({}, {}, D::both, true, nothing, false, true)},
        {R::taxDays, shape({}, {}, D::both, true, nothing, false, false)},
        {R::taxInvoices, shape({C::kinds}, {C::sort}, D::both, true, stores, true, false)},
        {R::taxStatement, shape({}, {}, D::both, true, nothing, false, false)},
        {R::cashSummary, shape({C::user}, {C::store}, D::both, true, storesAndUsers, false, true)},
        {R::removedLines, shape({C::item}, {C::sort}, D::both, false, onlyLists, true, false)},
        {R::removedItems, shape({C::item}, {}, D::both, false, onlyLists, true, false)},
        {R::pointOfSale, shape({}, {C::store}, D::both, true, stores, true, false)},
        {R::bonusList, shape({}, {}, D::hidden, false, nothing, false, false)},
        {R::itemLines, shape({}, {}, D::both, true, stores, true, false)},
    };
    return shapes.find(report).value();
}

// The order is that of the grouping choice on the screen, and the first entry is the one selected
// when the options hold a grouping not listed here.
const QList<S::ItemListKind> &groupingChoices() {
    using L = S::ItemListKind;
    static const QList<L> choices = {L::_type, L::family1, L::family2, L::origin, L::group};
    return choices;
}

// The first order is the default when none was chosen: lines without a sort start by date. Each
// kind with a sort control in its shape has a case here; for the others the list is empty, and
// neither the sort choice nor the direction box is offered.
QList<S::InvoiceReportSort> sortChoices(S::InvoiceReport report) {
    using O = S::InvoiceReportSort;
    switch (report) {
    case R::invoices:
        return {O::number, O::date, O::party, O::amount};
    case R::lines:
    case R::losses:
        return {O::date, O::number, O::party, O::item, O::code, O::quantity, O::amount};
    case R::items:
        return {O::item, O::code, O::quantity, O::amount};
    case R::partyYear:
    case R::salesmen:
    case R::salesmanYear:
        return {O::party, O::amount};
    case R::itemYear:
        return {O::quantity};
    case R::taxInvoices:
        return {O::number, O::date, O::amount};
    case R::removedLines:
        return {O::date, O::number, O::user, O::supervisor, O::item, O::amount};
    default:
        return {};
    }
}

// These are the same five kinds that have a year control in their shape. The two must stay in
// step, because readOptions demands a valid year from each kind named here.
bool isYearReport(S::InvoiceReport report) {
    return report == R::partyYear || report == R::itemYear || report == R::monthDays ||
           report == R::yearMonths || report == R::salesmanYear;
}

// Matches the kinds whose shape places the kinds choice. For other reports the hidden choice is
// not read, so options.kind keeps the value it was given.
bool readsKind(S::InvoiceReport report) {
    return report == R::invoices || report == R::lines || report == R::items || report == R::partyYear ||
           report == R::itemYear || report == R::taxInvoices;
}

// Matches the shapes with either salesman control. The choice is read even when the books have no
// salesmen and it was not placed; it then stands on its first item.
bool readsSalesman(S::InvoiceReport report) {
    return report == R::netSales || report == R::profit || report == R::custody || report == R::salesmen;
}

// Orders and quotations follow their side of trade: a supplier order needs the purchase
// permission, a quotation the sales one. Everything else, the null value included, falls through
// to the stock permission.
QString paperPermission(S::ReportedPaper paper) {
    using P = S::ReportedPaper;
    switch (paper) {
    case P::purchase:
    case P::purchaseReturn:
    case P::supplierOrder:
        return u"purchases.view"_s;
    case P::sale:
    case P::saleReturn:
    case P::quotation:
        return u"sales.view"_s;
    case P::stockDisposal:
    case P::stockCount:
    case P::stockIn:
    case P::stockOut:
    case P::null:
        break;
    }
    return u"stock.view"_s;
}

// Filters the papers a report can cover by permission and keeps their order. A user with only
// sales.view gets sale, saleReturn and quotation for the invoices report, but just sale for
// partyYear. An empty function allows nothing.
QList<S::ReportedPaper> allowedKinds(S::InvoiceReport report,
                                     const std::function<bool(const QString &)> &can) {
    using P = S::ReportedPaper;
    const QList<P> trade = {P::purchase, P::sale, P::saleReturn, P::purchaseReturn};
    const QList<P> stockAndOrders = {P::stockDisposal, P::stockCount, P::stockIn,
                                     P::stockOut,      P::quotation,  P::supplierOrder};
    QList<P> candidates;
    if (report == R::invoices || report == R::lines || report == R::items)
        candidates = trade + stockAndOrders;
    else if (report == R::partyYear)
        candidates = {P::sale, P::purchase};
    else
        candidates = trade;
    QList<P> allowed;
    for (P paper : std::as_const(candidates))
        if (can && can(paperPermission(paper)))
            allowed.append(paper);
    return allowed;
}

// readOptions clears the converted filter for any paper not named here.
bool isConvertible(S::ReportedPaper paper) {
    using P = S::ReportedPaper;
    return paper == P::stockIn || paper == P::stockOut || paper == P::quotation || paper == P::supplierOrder;
}

// The third flag is true for exactly the kinds whose shape loads item lists, so a change to one
// calls for a change to the other. The default covers the kinds whose shape has no options sheet;
// search stops before it opens one for them.
OptionsSheetShape optionsSheetShape(S::InvoiceReport report) {
    switch (report) {
    case R::invoices:
    case R::partyYear:
    case R::users:
    case R::salesmanYear:
    case R::taxInvoices:
    case R::pointOfSale:
    case R::itemLines:
        return {true, false, false, 820};
    case R::lines:
    case R::items:
    case R::classes:
    case R::netSales:
    case R::classDays:
    case R::itemYear:
    case R::losses:
    case R::profit:
        return {true, false, true, 820};
    case R::salesmen:
        return {true, false, false, 460};
    case R::custody:
        return {false, false, true, 460};
    case R::removedLines:
    case R::removedItems:
        return {false, true, true, 820};
    default:
        return {false, false, false, 460};
    }
}

} // namespace ui
