/*
 * Suggests what to reorder from what was sold: load asks the server for the stock report of the
 * last months, and requiredOf works out a quantity for each row. rows and required are parallel
 * lists joined by index; typing in the grid changes required alone, and the totals follow. The
 * result leaves in two ways: orderDraft makes a supplier order of the rows with a positive
 * quantity, while order passes every row to the server for a file. The bar and the options sheet
 * both edit options, so readOptions copies the widgets into it before it is used and showOptions
 * writes it back after it changes. The store and other choice lists arrive on their own, after the
 * screen is built.
 */
#include "AccountingUI/sales/OrderBySalesController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/OptionsSheet.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "AccountingUI/framework/keys/KeysComeBack.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The position in this list is also the index in the period box: the constructor fills the box in
// this order and readOptions maps the index back, so index 2 means 6 months.
const QList<int> &periodMonths() {
    static const QList<int> months = {1, 3, 6, 12};
    return months;
}

// Ends the edit in progress before a file is made and answers whether the screen still exists. The
// pointer is taken by value, so the coroutine keeps its own copy for as long as it runs.
QCoro::Task<bool> editingEnded(QPointer<OrderBySalesController> screen) {
    if (screen)
        screen->endEditing();
    co_return bool(screen);
}

// The order must match the cells showRows builds for each row.
QList<Grid::Column> reorderColumns() {
    using K = Grid::Kind;
    return {
        {u"item.code"_s, {}, K::code, 120},           {u"item.name"_s, {}, K::text, 260},
        {u"item.purchasePrice"_s, {}, K::amount, 90}, {u"item.salePrice"_s, {}, K::amount, 90},
        {u"item.taxPercent"_s, {}, K::amount, 82},    {u"stock.available"_s, {}, K::amount, 90},
        {u"stock.soldQuantity"_s, {}, K::amount, 90}, {u"stock.required"_s, {}, K::amount, 100, false, true},
        {u"stock.supplier"_s, {}, K::text, 160}};
}

// The number of periods to stock up for, which must be above zero: "2" gives 2, while "0", a
// negative number or unreadable text gives none.
std::optional<kit::Decimal> wantedOf(const QString &text) {
    const std::optional<kit::Decimal> value = kit::Amount::parse(kit::drafts::trimmedSpaces(text));
    if (!value || !(kit::Decimal() < *value))
        return std::nullopt;
    return value;
}

} // namespace

OrderBySalesController::OrderBySalesController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                               std::optional<kit::StockOptions> given, int period_,
                                               const QString &wanted, kit::ReportFilter start,
                                               std::optional<StockChoices> handed, QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent),
      options(given.value_or(kit::StockOptions())), months(period_), textField(new QLineEdit(this)),
      wantedField(new QLineEdit(wanted, this)), store(new QComboBox(this)), showChoice(new QComboBox(this)),
      sort(new QComboBox(this)), period(new QComboBox(this)), more(new QLabel(this)),
      count(makeTotalPair(u"stock.itemCount"_s, this)),
      purchase(makeTotalPair(u"stock.purchaseValue"_s, this)),
      sale(makeTotalPair(u"stock.saleValue"_s, this)), table(fittedHeadings(reorderColumns())) {
    // The braces copy the pairs, but label and value are pointers, so the real labels get their
    // parent here.
    for (const TotalPair &pair : {count, purchase, sale}) {
        pair.label->setParent(this);
        pair.value->setParent(this);
    }
    textField->setFixedWidth(200);
    wantedField->setFixedWidth(60);
    wantedField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wantedField->setLayoutDirection(Qt::LeftToRight);
    bar().fill();
    for (const int each : periodMonths())
        period->addItem(t(u"comparePeriod."_s + QString::number(each)));
    // A month count outside the list gives index -1, which becomes 0: 6 selects the third entry, 5
    // the first one, a single month.
    period->setCurrentIndex(std::max(0, int(periodMonths().indexOf(months))));
    // Qt emits activated when the user picks an entry and not when code sets the index, so filling
    // the boxes or showing options does not start a read of the bar.
    for (QComboBox *choice : {store, showChoice, sort, period})
        connect(choice, &QComboBox::activated, this, [this] { readFilterBar(); });
    QPointer<OrderBySalesController> self(this);
    wireGrid(table, this, [this](int row) { table.select(row); });
    // The returned text goes back to the grid; none stands for a refused entry, and also for a
    // screen that is gone.
    table.setOnType([self](int row, const QString &typed) -> std::optional<QString> {
        return self ? self->requiredTyped(row, typed) : std::nullopt;
    });
    // Shows the options given while stores is still empty. loadLists then runs without being
    // awaited and shows them again once the lists are in.
    showOptions();
    loadLists(std::move(handed));
}

// Sales of the period times the periods wanted, less what is in stock, rounded and never below
// zero. With 30 sold, 2 periods and 45 available it gives 60 - 45 = 15; with 70 available it would
// be -10 and becomes 0.
kit::Decimal OrderBySalesController::requiredOf(const S::StockRow &row, const kit::Decimal &wanted) {
    const kit::Decimal value =
        kit::Amount::round(kit::Amount::api(row.sold) * wanted - kit::Amount::api(row.available));
    return value.isNegative() ? kit::Decimal() : value;
}

kit::Day::Period OrderBySalesController::periodEnding(const kit::Day &today, int count) {
    return {today.startOfMonths(count), today};
}

QString OrderBySalesController::screenTitle() const {
    return t(u"map.3.22");
}

// makeCopy passes on the options, the period and the field for periods wanted. The report itself
// is set here, before showRows, which builds the grid and the totals from rows and required.
ScreenController *OrderBySalesController::freshCopy() {
    auto *copy = static_cast<OrderBySalesController *>(makeCopy());
    // The suggestion and the typed quantities carry over; nothing reloads.
    copy->days = days;
    copy->rows = rows;
    copy->required = required;
    copy->showRows();
    return copy;
}

// Reads the bar first, so the copy starts from what the boxes show now. The lists are handed over
// only once they have arrived; before that the copy gets none and has to fetch them itself.
ReportController *OrderBySalesController::makeCopy() {
    readOptions();
    std::optional<StockChoices> handed;
    if (listsArrived)
        handed = StockChoices{stores, lists};
    return new OrderBySalesController(books, options, months, wantedField->text(), filter, std::move(handed));
}

QList<QWidget *> OrderBySalesController::filterViews() {
    return bar().views();
}

QList<QWidget *> OrderBySalesController::secondRowViews() {
    return {captionLabel(u"stock.comparePeriod"_s), period, captionLabel(u"stock.periodsWanted"_s),
            wantedField};
}

// Built anew on each call around the same widgets, so callers can use a temporary and nothing
// needs to be kept in step.
StockBar OrderBySalesController::bar() const {
    return {textField, store, showChoice, sort, more};
}

void OrderBySalesController::showOptions() {
    bar().showOptions(options, stores);
}

// Overwrites options and months with what the widgets show. With no entry selected the index is -1
// and counts as 0, the one-month period.
void OrderBySalesController::readOptions() {
    bar().readOptions(options, stores);
    months = periodMonths().value(std::max(0, period->currentIndex()), 1);
}

// A false answer ends the coroutine before it touches any member, as the screen can be gone by
// then.
QCoro::Task<void> OrderBySalesController::loadLists(std::optional<StockChoices> handed) {
    // Named, not a temporary of the co_await: the compiler would destroy that twice.
    QCoro::Task<bool> taking = takeStockChoices(this, std::move(handed), books, &stores, &lists);
    if (!co_await taking)
        co_return;
    // From here on makeCopy may hand the lists to a copy. The options are shown again because the
    // bar can now match them with the stores.
    listsArrived = true;
    showOptions();
}

// Only the field for periods wanted has a rule of its own: it must hold a number above zero. The
// rest is left to the base class.
bool OrderBySalesController::checkFilterField(QLineEdit *field) {
    if (field != wantedField)
        return ReportController::checkFilterField(field);
    if (!wantedOf(field->text())) {
        show(std::make_exception_ptr(kit::ServerError(u"client.quantityInvalid"_s)));
        return false;
    }
    clearMessage();
    return true;
}

// The filter handed in is ignored; the bar and the period box decide. The period and the
// multiplier are fixed before the wait, so changing a field during the request cannot mix two
// settings in one list. If the request throws, the earlier list, quantities and days stay.
QCoro::Task<void> OrderBySalesController::load(kit::ReportFilter) {
    QPointer<OrderBySalesController> self(this);
    readOptions();
    const kit::Day::Period asked = periodEnding(kit::Day::today(), months);
    // Falls back to one period when the field holds no usable number.
    const kit::Decimal wanted = wantedOf(wantedField->text()).value_or(kit::Decimal(1));
    const std::shared_ptr<kit::CompanyBooks> open = books;
    S::StockReport report = co_await open->stockReport(options, asked.from, asked.to);
    if (!self)
        co_return;
    // A new report replaces the quantities typed into the old one. required is rebuilt with one
    // entry per row, in the same order, which everything that reads it by index relies on.
    rows = std::move(report.rows);
    required.clear();
    required.reserve(rows.size());
    for (const S::StockRow &row : std::as_const(rows))
        required.append(requiredOf(row, wanted));
    // Kept for order, which must name the period these rows came from and not one picked in the
    // box since.
    days = asked;
    showRows();
}

// Rebuilds the whole grid from rows and required. value(i) gives zero where required has no entry,
// so a shorter list does not read out of bounds.
void OrderBySalesController::showRows() {
    QList<Grid::Row> shown;
    shown.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const S::StockRow &row = rows[i];
        shown.append({{row.code, t.name(row.name, row.nameEn), shownAmount(row.purchasePrice),
                       shownAmount(row.salePrice), shownAmount(row.taxPercent), shownAmount(row.available),
                       shownAmount(row.sold), kit::Amount::show(required.value(i)),
                       row.supplier ? t.name(row.supplier->nameAr, row.supplier->nameEn) : QString()}});
    }
    table.rows = std::move(shown);
    table.reload();
    showTotals();
}

void OrderBySalesController::showTotals() {
    count.value->setText(QString::number(rows.size()));
    kit::Decimal atPurchase;
    kit::Decimal atSale;
    for (qsizetype i = 0; i < rows.size() && i < required.size(); ++i) {
        // Each row's product is rounded before it is added.
        atPurchase += kit::Amount::round(kit::Amount::api(rows[i].purchasePrice) * required[i]);
        atSale += kit::Amount::round(kit::Amount::api(rows[i].salePrice) * required[i]);
    }
    purchase.value->setText(kit::Amount::show(atPurchase));
    sale.value->setText(kit::Amount::show(atSale));
    if (onChange)
        onChange();
}

// Takes a quantity typed in the grid into required and returns it in the usual format for the
// cell. Text that is no number, or a row outside the list, shows an error and leaves required as
// it was. Zero is not refused as it is in wantedOf: it keeps the row in the list but out of the
// order.
std::optional<QString> OrderBySalesController::requiredTyped(int row, const QString &typed) {
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value || row < 0 || row >= required.size()) {
        show(std::make_exception_ptr(kit::ServerError(u"client.quantityInvalid"_s)));
        return std::nullopt;
    }
    clearMessage();
    required[row] = *value;
    showTotals();
    return kit::Amount::show(*value);
}

// What the file is made from. Without a successful load there are no days, and it throws; the
// quantities are the current ones, typed changes included.
S::OrderBySales OrderBySalesController::order() const {
    if (!days)
        throw kit::ServerError(u"client.nothingRequired"_s);
    S::OrderBySales made;
    made.from = days->from.iso();
    made.to = days->to.iso();
    made.items.reserve(rows.size());
    // Every row goes, those with nothing to order too.
    for (qsizetype i = 0; i < rows.size(); ++i)
        made.items.append({rows[i].itemId, kit::Amount::api(required.value(i))});
    made.storeId = options.storeId;
    made.store2Id = options.store2Id;
    return made;
}

// Builds a supplier order from the rows whose quantity is above zero, or gives none if there are
// no such rows. The indexes are collected first, because they serve both for the lines and for
// finding the supplier.
std::optional<kit::OrderDraft> OrderBySalesController::orderDraft() const {
    QList<qsizetype> wanted;
    for (qsizetype i = 0; i < rows.size() && i < required.size(); ++i)
        if (kit::Decimal() < required[i])
            wanted.append(i);
    if (wanted.isEmpty())
        return std::nullopt;
    // Stays empty when no store is chosen or the chosen id is not among the loaded stores.
    std::optional<S::StoreInfo> into;
    if (options.storeId)
        for (const S::StoreInfo &each : stores)
            if (each.id == *options.storeId) {
                into = each;
                break;
            }
    kit::OrderDraft draft(S::OrderKind::supplierOrder, books->workingDay(), into);
    // Makes sure the order holds just the lines added below, whatever a new draft starts with.
    draft.goods.lines.clear();
    // A missing supplier counts as one supplier of its own.
    QSet<QString> suppliers;
    for (const qsizetype i : std::as_const(wanted)) {
        kit::InvoiceDraft::Line line(rows[i]);
        line.quantity = required[i];
        draft.goods.lines.append(std::move(line));
        // The plus sign keeps a real id apart from the empty key of a missing supplier: id 7 gives
        // "+7", no supplier gives an empty string.
        suppliers.insert(rows[i].supplier ? u"+"_s + rows[i].supplier->id : QString());
    }
    // The order gets a party only if all its rows share one supplier. Rows of supplier 7 together
    // with rows without a supplier make two keys, so the party stays unset; rows that all lack one
    // make a single key, but then first.supplier is empty. An id not found among the accounts
    // leaves it unset too.
    const S::StockRow &first = rows[wanted.first()];
    if (suppliers.size() == 1 && first.supplier)
        for (const S::AccountInfo &account : books->accounts())
            if (account.id == first.supplier->id) {
                draft.goods.party = account;
                break;
            }
    return draft;
}

void OrderBySalesController::endEditing() {
    takeTypingKeepingKeys(this);
}

// The edit in progress has to end first: a quantity still in the cell editor is not in required
// yet, and the draft would miss it.
void OrderBySalesController::makeOrder() {
    endEditing();
    const std::optional<kit::OrderDraft> draft = orderDraft();
    if (!draft) {
        show(std::make_exception_ptr(kit::ServerError(u"client.nothingRequired"_s)));
        QApplication::beep();
        return;
    }
    clearMessage();
    if (app)
        app->openOrder(*draft);
}

// Checked against the grid and rows alike, since callers use the grid's index on rows.
bool OrderBySalesController::hasSelectedRow() const {
    const int row = table.selectedRow();
    return row >= 0 && row < table.rows.size() && row < rows.size();
}

QCoro::Task<QByteArray> OrderBySalesController::file(S::ReportFormat format) {
    return books->orderBySalesFile(order(), format);
}

// The bar is read first, so the sheet opens with the choices now on screen. If a sheet is already
// up, no second one opens.
void OrderBySalesController::search() {
    readOptions();
    if (presentsSheet(this))
        return;
    auto *form = new StockOptionsView(this, options, stores, lists, books->accounts(),
                                      optionsAnswer(this, &OrderBySalesController::options, [this] {
                                          // Must come before the refresh: load reads the options
                                          // back from the bar, so without this step the old bar
                                          // would overwrite the answer of the sheet.
                                          showOptions();
                                          refreshAndFocus();
                                      }));
    form->open();
}

// The commands can outlive the screen, so each condition and action goes through a QPointer and
// does nothing once it is null.
CommandList OrderBySalesController::commands() {
    QPointer<OrderBySalesController> self(this);
    const auto idle = [self] { return self && !self->isBusy; };
    const auto listed = [self] { return self && !self->isBusy && !self->rows.isEmpty(); };
    const auto selected = [self] { return self && self->hasSelectedRow(); };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = idle;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->refreshAndFocus() : noWork(); };
    Command sheet{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    sheet.isEnabled = alwaysEnabled;
    sheet.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->search();
        return noWork();
    };
    // The files take the quantities as typed: the edit in progress ends first, and nothing reloads.
    const FileStep ended = [self] { return editingEnded(self); };
    // Called when a file is to be made, so it reads the quantities of that moment. It has no empty
    // order to return when the screen is gone, so it throws.
    const ReorderFunction asked = [self] {
        if (!self)
            throw kit::ServerError(u"client.nothingRequired"_s);
        return self->order();
    };
    Command toOrder{.id = u"toOrder"_s, .icon = u"cart.badge.plus"_s};
    // Making an order also needs the right to manage purchases; refresh and the file commands do
    // not ask for it here.
    toOrder.isEnabled = [self] {
        return self && !self->isBusy && !self->rows.isEmpty() && self->books->can(u"purchases.manage"_s);
    };
    toOrder.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->makeOrder();
        return noWork();
    };
    Command item{.id = u"item"_s, .icon = u"shippingbox"_s};
    item.isEnabled = selected;
    item.run = [self]() -> QCoro::Task<void> {
        // The selection is tested again on running, because it may have changed since the command
        // was last enabled, and the index is used on rows at once.
        if (self && self->hasSelectedRow() && self->app && self->app->openBooks())
            self->app->showDocument(u"item"_s, self->rows[self->table.selectedRow()].itemId);
        return noWork();
    };
    Command movement{.id = u"itemMovement"_s, .icon = u"arrow.left.arrow.right"_s, .key = functionKey(12)};
    movement.isEnabled = selected;
    movement.run = [self]() -> QCoro::Task<void> {
        if (self && self->hasSelectedRow() && self->app)
            self->app->openItemMovement(self->rows[self->table.selectedRow()].itemId);
        return noWork();
    };
    const Command close = closeCommand(this);
    return {refresh,
            sheet,
            std::nullopt,
            reorderExcel(this, books, asked, listed, ended),
            reorderPreview(this, books, asked, listed, ended),
            reorderPrint(this, books, asked, listed, ended),
            std::nullopt,
            toOrder,
            item,
            movement,
            std::nullopt,
            close};
}

void OrderBySalesController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    // Opening does not load: the text field takes the keys.
    focusWhenIdle(this, textField, [] { return false; });
}

} // namespace ui
