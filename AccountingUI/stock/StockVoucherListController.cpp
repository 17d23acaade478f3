/*
 * Lists the saved stock vouchers of one kind in a paged grid and edits the search that selects
 * them. `open` brings forward or creates the list for a kind; `beforeFetching` loads the stores,
 * whose names the rows and the search line need, and `fetch` reads one page for the wanted search.
 * `gridRow` turns a voucher into cells by position, so it must add them in the order in which
 * `columnsOf` declares the columns. `editSearch` gives the form a copy of the current search, and
 * the accepted one goes to the callback from `searchDone()`.
 */
#include "AccountingUI/stock/StockVoucherListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/framework/TypedNumber.h"
#include "AccountingUI/stock/StockVoucherController.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Both the columns and `hasParty` decide by this test, so the party column, its cell and the
// account field of the form come and go together.
bool partyKind(S::StockVoucherKind kind) {
    return kind == S::StockVoucherKind::_in || kind == S::StockVoucherKind::out ||
           kind == S::StockVoucherKind::transfer;
}

} // namespace

// ---- The search form

StockSearchForm::StockSearchForm(QWidget *parent, kit::StockVoucherSearch given, QList<S::StoreInfo> stores,
                                 QList<S::AccountInfo> accounts, bool hasParty,
                                 std::function<void(std::optional<kit::StockVoucherSearch>)> finished)
    : SearchSheet(parent, 460, std::move(finished)), search(std::move(given)), numberField(new QLineEdit),
      fromField(new DateField(search.from)), toField(new DateField(search.to)),
      storePicker(new StorePicker(std::move(stores))),
      accountField(hasParty ? new AccountText(std::move(accounts)) : nullptr),
      textField(new QLineEdit(search.text)) {
    // The initialisers above read the member `search`, not `given`, which has been moved from by
    // then; this works because `search` is declared before the fields in the class.
    kit::Texts &t = kit::Texts::shared();
    if (search.number)
        numberField->setText(QString::number(*search.number));
    keepLeftToRight(numberField);
    storePicker->setStore(search.storeId);
    fields()->addRow(t(u"stock.number"), numberField);
    fields()->addRow(t(u"report.from"), fromField);
    fields()->addRow(t(u"report.to"), toField);
    fields()->addRow(t(u"stock.store"), storePicker);
    if (accountField) {
        if (search.account)
            accountField->setText(search.account->code);
        accountField->addTo(fields(), t(u"voucher.account"));
    }
    fields()->addRow(t(u"stock.notes"), textField);
    applyLayoutDirection(this);
    numberField->setFocus(Qt::OtherFocusReason);
}

// Starts from the search that was given and overwrites it field by field. The first field that
// fails ends the reading, so with a bad number and a bad day the error is the number's.
kit::StockVoucherSearch StockSearchForm::accepted() const {
    kit::StockVoucherSearch result = search;
    // A field that does not read is the one the sheet focuses with its error.
    result.number = readField(
        numberField, [](QLineEdit *in) { return typedSearchNumber(in->text(), u"stock.numberInvalid"); });
    // Without the field the account becomes none, even if the given search had one.
    result.account =
        accountField ? readField(accountField, [](AccountText *in) { return in->resolve(); }) : std::nullopt;
    result.from = readField(fromField, &DateField::searchedDay);
    result.to = readField(toField, &DateField::searchedDay);
    result.storeId = storePicker->store();
    result.text = kit::drafts::trimmedSpaces(textField->text());
    return result;
}

// ---- The list

namespace {

// A transfer gets nine columns: date, number, store, `toStore`, supplier, total, notes, author and
// status. The `in` and `out` kinds get eight, and a kind without a party gets seven.
QList<Grid::Column> columnsOf(S::StockVoucherKind kind) {
    using Kind = Grid::Kind;
    QList<Grid::Column> columns{{u"stock.date"_s, {}, Kind::code, 95},
                                {u"stock.number"_s, {}, Kind::code, 80},
                                {u"stock.store"_s, {}, Kind::text, 150}};
    if (kind == S::StockVoucherKind::transfer)
        columns.append({u"stock.toStore"_s, {}, Kind::text, 150});
    // `out` must be tested first: `partyKind` is true for it too, and would give it the supplier
    // heading.
    if (kind == S::StockVoucherKind::out)
        columns.append({u"stock.customer"_s, {}, Kind::text, 220});
    else if (partyKind(kind))
        columns.append({u"stock.supplier"_s, {}, Kind::text, 220});
    columns += {{u"stock.total"_s, {}, Kind::amount, 110},
                {u"stock.notes"_s, {}, Kind::text, 200},
                {u"journal.author"_s, {}, Kind::text, 120},
                {u"journal.status"_s, {}, Kind::text, 80}};
    return columns;
}

} // namespace

// The columns come from the parameter because the base class is constructed before the member
// `kind` has its value.
StockVoucherListController::StockVoucherListController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                       S::StockVoucherKind listKind,
                                                       kit::StockVoucherSearch wanted, QWidget *parent)
    : PagedListController(std::move(openBooks), columnsOf(listKind), std::move(wanted), parent),
      kind(listKind), searchText(new ElidedLabel) {
    placeViews(searchText);
}

void StockVoucherListController::open(ScreenHost *host, S::StockVoucherKind kind, bool withSearch) {
    if (!host)
        return;
    const std::shared_ptr<kit::CompanyBooks> books = host->openBooks();
    if (!books)
        return;
    StockVoucherListController *found = bringListForward<StockVoucherListController>(
        host, [kind](const StockVoucherListController &list) { return list.kind == kind; },
        [&books, kind] { return new StockVoucherListController(books, kind, kit::StockVoucherSearch()); },
        withSearch);
    if (found && withSearch)
        found->editSearch();
}

bool StockVoucherListController::hasParty() const {
    return partyKind(kind);
}

QString StockVoucherListController::screenTitle() const {
    return t(StockVoucherController::titleKey(kind)) + u" - "_s + t(u"action.view");
}

// If the copied store list is filled, `beforeFetching` of the copy returns at once; if it is still
// empty, the copy reads the stores itself.
ScreenController *StockVoucherListController::freshCopy() {
    auto *copy = new StockVoucherListController(books, kind, search);
    copy->stores = stores; // the stores its rows are named by, not read again
    return copy;
}

QCoro::Task<void> StockVoucherListController::beforeFetching() {
    if (!stores.isEmpty())
        co_return;
    QPointer<StockVoucherListController> self(this);
    // The result waits in a local because the list may be destroyed during the wait; members may
    // be touched only after `self` is checked.
    QList<S::StoreInfo> read = co_await books->stores();
    if (!self)
        co_return;
    stores = std::move(read);
    shownRows = -1; // store names change in every row
}

// `wanted` is taken by value, so the coroutine keeps its own copy while it waits, whatever happens
// to `search` meanwhile. The total goes into the page already formatted as text.
QCoro::Task<StockVoucherListController::Page>
StockVoucherListController::fetch(kit::StockVoucherSearch wanted, qint64 number) {
    S::StockVoucherPage found = co_await books->stockVouchers(kind, wanted, number);
    co_return Page{std::move(found.items), found.totalCount, shownAmount(found.totalAmount)};
}

void StockVoucherListController::showSearch() {
    SearchLine line(t);
    line.addNumberAndPeriod(t(u"stock.number"), search.number, search.from, search.to);
    if (search.storeId)
        line.add(t(u"stock.store"), storeName(search.storeId));
    if (search.account)
        line.add(t(u"voucher.account"), t.name(search.account->nameAr, search.account->nameEn));
    if (!search.text.isEmpty())
        line.add(t(u"stock.notes"), search.text);
    searchText->setText(line.shown(!search.isEmpty(), t(u"voucher.all")));
}

// Gives an empty string both for no id and for an id that is not among the loaded stores.
QString StockVoucherListController::storeName(const std::optional<QString> &id) const {
    if (!id)
        return {};
    for (const S::StoreInfo &store : stores)
        if (store.id == *id)
            return t.name(store.nameAr, store.nameEn);
    return {};
}

// Cells match columns by position only, so the conditions here must stay the same as in
// `columnsOf`.
Grid::Row StockVoucherListController::gridRow(const S::StockVoucherSummary &voucher) const {
    const std::optional<kit::Day> day = kit::Day::fromIso(voucher.date);
    QStringList cells{day ? day->shown() : QString(), QString::number(voucher.number),
                      storeName(voucher.storeId)};
    if (kind == S::StockVoucherKind::transfer)
        cells.append(storeName(voucher.toStoreId));
    // A voucher without a party still adds an empty cell; otherwise its total would slide into the
    // party column.
    if (hasParty())
        cells.append(voucher.party ? t.name(voucher.party->nameAr, voucher.party->nameEn) : QString());
    // The converted text replaces the state only for a posted voucher. A converted voucher with
    // another status shows the text of that status.
    const QString state = voucher.isConverted && voucher.status == S::StockStatus::posted
                              ? t(u"order.converted")
                              : t(u"voucher.state."_s + api::wire(voucher.status));
    cells += {shownAmount(voucher.total), voucher.notes.value_or(QString()), voucher.author, state};
    return Grid::Row{cells};
}

void StockVoucherListController::openSelected() {
    const int row = grid.selectedRow();
    // A negative row or one past the loaded items opens nothing, so `items[row]` below is in
    // range.
    if (row < 0 || row >= items.size() || !app || !app->openBooks())
        return;
    // The shell brings forward a screen that already shows the voucher; its own kind decides the screen.
    app->showDocument(StockVoucherController::documentKind(kind), items[row].id);
}

void StockVoucherListController::editSearch() {
    if (presentsSheet(this))
        return;
    auto *form = new StockSearchForm(this, search, stores, books->accounts(), hasParty(), searchDone());
    presentSearch(form, form->numberField);
}

} // namespace ui
