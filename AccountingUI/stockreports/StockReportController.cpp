/*
 * Shows a stock report in one of three layouts and keeps its filter bar, options and grid in step.
 * The layout is fixed at construction and decides the columns, whether dates apply and which day
 * limits go with a request. Values typed in the bar reach `options` through readOptions(), load()
 * sends them to the books, and showReport() keeps the reply in `report`, from which the grid asks
 * its texts cell by cell. The stores and item lists come through loadLists(), after which the bar
 * is shown again. load() and reloadAndFocus() test a QPointer after waiting, as the screen may
 * have closed meanwhile.
 */
#include "AccountingUI/stockreports/StockReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/OptionsSheet.h"
#include "AccountingUI/framework/StockOptionsView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using Field = QString S::StockRow::*;

// The layout's columns after the code and the name, each with the row's figure it shows.
struct LayoutColumn {
    Grid::Column column;
    // Null for the unit, which is optional text in the row and so has another type than the
    // figures; cellText() tests for null before it uses the pointer.
    Field figure;
};

// The lists are built once, on the first call, and live as long as the program. The returned
// reference therefore stays valid, and cellText() can come here for every cell at no cost.
const QList<LayoutColumn> &layoutColumns(S::StockLayout layout) {
    using K = Grid::Kind;
    static const QList<LayoutColumn> items = {
        {{u"item.unit"_s, {}, K::text, 60}, nullptr},
        {{u"item.purchasePrice"_s, {}, K::amount, 85}, &S::StockRow::purchasePrice},
        {{u"item.purchaseWithTax"_s, {}, K::amount, 85}, &S::StockRow::purchaseWithTax},
        {{u"item.cost"_s, {}, K::amount, 85}, &S::StockRow::cost},
        {{u"item.salePrice"_s, {}, K::amount, 85}, &S::StockRow::salePrice},
        {{u"item.wholesalePrice"_s, {}, K::amount, 85}, &S::StockRow::wholesalePrice},
        {{u"item.taxPercent"_s, {}, K::amount, 65}, &S::StockRow::taxPercent},
        {{u"stock.available"_s, {}, K::amount, 85}, &S::StockRow::available},
        {{u"stock.total"_s, {}, K::amount, 110}, &S::StockRow::value},
    };
    // The row's `cost`, headed as plain cost in the items layout, stands here under the average
    // cost heading.
    static const QList<LayoutColumn> asOf = {
        {{u"item.taxPercent"_s, {}, K::amount, 65}, &S::StockRow::taxPercent},
        {{u"item.purchasePrice"_s, {}, K::amount, 85}, &S::StockRow::purchasePrice},
        {{u"item.averageCost"_s, {}, K::amount, 85}, &S::StockRow::cost},
        {{u"item.salePrice"_s, {}, K::amount, 85}, &S::StockRow::salePrice},
        {{u"stock.current"_s, {}, K::amount, 85}, &S::StockRow::current},
        {{u"stock.laterIn"_s, {}, K::amount, 85}, &S::StockRow::laterIn},
        {{u"stock.laterOut"_s, {}, K::amount, 85}, &S::StockRow::laterOut},
        {{u"stock.available"_s, {}, K::amount, 85}, &S::StockRow::available},
        {{u"stock.total"_s, {}, K::amount, 110}, &S::StockRow::value},
    };
    // The net heading appears twice: first with `totalIn` after the columns of goods received,
    // then with `totalOut` after those of goods given out. The order of the entries gives the two
    // their meaning.
    static const QList<LayoutColumn> detailed = {
        {{u"stock.carried"_s, {}, K::amount, 78}, &S::StockRow::carriedForward},
        {{u"stock.counted"_s, {}, K::amount, 78}, &S::StockRow::counted},
        {{u"stock.purchased"_s, {}, K::amount, 78}, &S::StockRow::purchased},
        {{u"stock.in"_s, {}, K::amount, 78}, &S::StockRow::_in},
        {{u"stock.net"_s, {}, K::amount, 78}, &S::StockRow::totalIn},
        {{u"stock.sold"_s, {}, K::amount, 78}, &S::StockRow::sold},
        {{u"stock.out"_s, {}, K::amount, 78}, &S::StockRow::out},
        {{u"stock.disposed"_s, {}, K::amount, 78}, &S::StockRow::disposed},
        {{u"stock.net"_s, {}, K::amount, 78}, &S::StockRow::totalOut},
        {{u"stock.available"_s, {}, K::amount, 78}, &S::StockRow::available},
    };
    return layout == S::StockLayout::asOf ? asOf : layout == S::StockLayout::detailed ? detailed : items;
}

} // namespace

// `kind` picks the grid's headings here and the figures in cellText() later, so `layout` is const:
// a change would leave headings and cells at odds.
StockReportController::StockReportController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                             S::StockLayout kind, kit::StockOptions given,
                                             kit::ReportFilter start, std::optional<StockChoices> handed,
                                             QWidget *parent)
    : ReportController(std::move(openBooks), std::move(start), parent), layout(kind),
      options(std::move(given)), textField(new QLineEdit(this)), store(new QComboBox(this)),
      showChoice(new QComboBox(this)), sort(new QComboBox(this)), more(new QLabel(this)),
      count(makeTotalPair(u"stock.itemCount"_s, this)), quantity(makeTotalPair(u"stock.available"_s, this)),
      value(makeTotalPair(u"stock.total"_s, this)), table(fittedHeadings(columns(kind))) {
    for (const TotalPair &pair : {count, quantity, value}) {
        pair.label->setParent(this);
        pair.value->setParent(this);
    }
    textField->setFixedWidth(200);
    bar().fill();
    // `activated` is sent only when the user picks an entry, so code that sets a box does not
    // start a reload.
    for (QComboBox *choice : {store, showChoice, sort})
        connect(choice, &QComboBox::activated, this, [this] { readFilterBar(); });
    QPointer<StockReportController> self(this);
    // The grid may ask before the first reply has arrived or for a row past its end; both get an
    // empty text.
    table.cellSource = [self](int row, int column) -> QString {
        if (!self || !self->report || row >= self->report->rows.size())
            return {};
        // as_const selects the const operator[], so reading a cell cannot detach a shared list of
        // rows.
        return cellText(std::as_const(self->report->rows)[row], self->layout, column);
    };
    // The row number handed over is ignored, because openItemMovement() works on the grid's
    // selected row.
    wireGrid(table, this, [this](int) { openItemMovement(); });
    // The given options are shown at once, while `stores` may still be empty, and loadLists()
    // shows them again when the lists are there. It comes last because a QCoro task starts running
    // when it is called and may get as far as using the bar.
    showOptions();
    loadLists(std::move(handed));
}

// The code and the name take columns 0 and 1, so entry i of layoutColumns() lands in column i + 2.
// cellText() subtracts the same 2, and both must change together.
QList<Grid::Column> StockReportController::columns(S::StockLayout layout) {
    QList<Grid::Column> all = {{u"item.code"_s, {}, Grid::Kind::code, 110},
                               {u"item.name"_s, {}, Grid::Kind::text, 230}};
    for (const LayoutColumn &each : layoutColumns(layout))
        all.append(each.column);
    return all;
}

QString StockReportController::cellText(const S::StockRow &row, S::StockLayout layout, int column) {
    if (column == 0)
        return row.code;
    if (column == 1)
        return kit::Texts::shared().name(row.name, row.nameEn);
    const QList<LayoutColumn> &shown = layoutColumns(layout);
    // In the items layout, column 5 gives entry 3, the cost. Its nine entries end at column 10, so
    // column 11 gets an empty text.
    if (column - 2 >= shown.size())
        return {};
    const Field figure = shown[column - 2].figure;
    if (!figure)
        return row.unit.value_or(QString());
    // The movements leave a zero empty; the other layouts show it like any amount.
    return layout == S::StockLayout::detailed ? amountCell(row.*figure) : shownAmount(row.*figure);
}

void StockReportController::showReport(S::StockReport reply) {
    // Stored before the grid hears of the new row count, since cellSource reads the texts from
    // here.
    report = std::move(reply);
    // The rows carry no texts: the grid asks cellSource for those it shows.
    table.emptyRows(report->rows.size());
    table.reload();
    // The totals are those the reply carries; nothing is added up from the rows.
    count.value->setText(QString::number(report->count));
    quantity.value->setText(shownAmount(report->totalQuantity));
    value.value->setText(shownAmount(report->totalValue));
}

QString StockReportController::screenTitle() const {
    return t(layout == S::StockLayout::asOf       ? u"map.3.16"_s
             : layout == S::StockLayout::detailed ? u"map.3.17"_s
                                                  : u"map.3.15"_s);
}

ScreenController *StockReportController::freshCopy() {
    ReportController *copy = makeCopy();
    // A copy of the items layout loads by itself once its lists arrive, at once when they are handed.
    if (layout == S::StockLayout::items ? listsArrived : bool(report))
        copy->readFilterBar();
    return copy;
}

ReportController *StockReportController::makeCopy() {
    // Takes in what was typed in the bar since the last load, so that the copy starts from the
    // same options.
    readOptions();
    std::optional<StockChoices> handed;
    // Left without a value until the lists are here: a pair of empty lists would count as given,
    // and the copy would not fetch its own.
    if (listsArrived)
        handed = StockChoices{stores, lists};
    return new StockReportController(books, layout, options, filter, std::move(handed));
}

QList<QWidget *> StockReportController::filterViews() {
    return bar().views();
}

QList<QLineEdit *> StockReportController::inputFields() {
    QList<QLineEdit *> fields{textField};
    // The items layout shows no date fields, so the fields of the base class are left out there.
    if (layout != S::StockLayout::items)
        fields.append(ReportController::inputFields());
    return fields;
}

QList<QWidget *> StockReportController::totalsViews() {
    return totalViews({count, quantity, value});
}

bool StockReportController::showsDateFields() const {
    return layout != S::StockLayout::items;
}

bool StockReportController::usesFromDate() const {
    return layout == S::StockLayout::detailed;
}

// The detailed layout sends both days, the asOf layout only the last one, and the items layout
// neither. A day that `filter` still holds is not sent by a layout that does not use it.
std::optional<kit::Day> StockReportController::reportFrom() const {
    if (layout != S::StockLayout::detailed)
        return std::nullopt;
    return filter.from;
}

std::optional<kit::Day> StockReportController::reportTo() const {
    if (layout == S::StockLayout::items)
        return std::nullopt;
    return filter.to;
}

// Made anew on each call around the same five widgets; what has to last is kept in the widgets and
// in `options`.
StockBar StockReportController::bar() const {
    return {textField, store, showChoice, sort, more};
}

void StockReportController::showOptions() {
    bar().showOptions(options, stores);
}

// Reads back with the same `stores` that showOptions() was given, which is why loadLists() shows
// the options again as soon as that list changes.
void StockReportController::readOptions() {
    bar().readOptions(options, stores);
}

QCoro::Task<void> StockReportController::loadLists(std::optional<StockChoices> handed) {
    // Noted before `handed` is moved into the call below; it decides at the end who starts the
    // first load.
    const bool given = handed.has_value();
    // Named, not a temporary of the co_await: the compiler would destroy that twice.
    QCoro::Task<bool> taking = takeStockChoices(this, std::move(handed), books, &stores, &lists);
    // On false, `listsArrived` stays false, so a copy made from this screen fetches its own lists.
    if (!co_await taking)
        co_return;
    listsArrived = true;
    showOptions();
    // A copy given its lists is loaded by the original, once the copy is whole.
    if (layout == S::StockLayout::items && !given)
        co_await readFilterBar();
}

// The filter passed in is not used: the days come from the member `filter` through reportFrom()
// and reportTo(), which drop those the layout does not need.
QCoro::Task<void> StockReportController::load(kit::ReportFilter) {
    QPointer<StockReportController> self(this);
    readOptions();
    const std::optional<kit::Day> from = reportFrom();
    const std::optional<kit::Day> to = reportTo();
    S::StockReport reply = co_await books->stockReport(options, from, to);
    if (self)
        showReport(std::move(reply));
}

// Does not read the bar itself, unlike load(): `options` are sent as they stand.
QCoro::Task<QByteArray> StockReportController::file(S::ReportFormat format) {
    return books->stockReportFile(layout, options, reportFrom(), reportTo(), format);
}

// Tests the row against both the grid and the report, because the callers index `report->rows`
// with no further check. A negative row counts as no selection.
bool StockReportController::hasSelectedRow() const {
    const int row = table.selectedRow();
    return row >= 0 && row < table.rows.size() && report && row < report->rows.size();
}

void StockReportController::openItem() {
    if (!hasSelectedRow() || !app || !app->openBooks())
        return;
    // Through the document kind, so that a card already showing the item comes forward.
    app->showDocument(u"item"_s, report->rows[table.selectedRow()].itemId);
}

void StockReportController::openItemMovement() {
    if (hasSelectedRow() && app)
        app->openItemMovement(report->rows[table.selectedRow()].itemId);
}

CommandList StockReportController::moreCommands() {
    // The commands hold a QPointer because they can be asked or run after the screen is gone.
    // `selected` is evaluated at each request, so it follows the current selection.
    QPointer<StockReportController> self(this);
    const auto selected = [self] { return self && self->hasSelectedRow(); };
    Command item{.id = u"item"_s, .icon = u"shippingbox"_s};
    item.isEnabled = selected;
    item.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openItem();
        return noWork();
    };
    Command movement{.id = u"itemMovement"_s, .icon = u"arrow.left.arrow.right"_s, .key = functionKey(12)};
    movement.isEnabled = selected;
    movement.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openItemMovement();
        return noWork();
    };
    CommandList list{std::nullopt, item, movement};
    list.append(documentCommands());
    if (layout == S::StockLayout::items)
        list.append(changeCommands());
    return list;
}

void StockReportController::search() {
    // Read first, so that the sheet opens with what is typed in the bar.
    readOptions();
    if (presentsSheet(this))
        return;
    auto *form = new StockOptionsView(this, options, stores, lists, books->accounts(),
                                      optionsAnswer(this, &StockReportController::options, [this] {
                                          // Must come before the reload: load() reads the bar back
                                          // into `options`, and a bar still showing the old values
                                          // would undo the answer of the sheet.
                                          showOptions();
                                          reloadAndFocus();
                                      }));
    form->open();
}

QCoro::Task<void> StockReportController::reloadAndFocus() {
    QPointer<StockReportController> self(this);
    const bool read = co_await readFilterBar();
    // The focus moves to the rows only after a successful read; otherwise it stays where the user
    // was typing.
    if (read && self)
        table.table()->setFocus(Qt::OtherFocusReason);
}

void StockReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    QPointer<StockReportController> self(this);
    // The asOf layout starts in its day field, the others in the text field. The condition turns
    // true once a report is there or the screen is gone.
    focusWhenIdle(this, layout == S::StockLayout::asOf ? toField : textField,
                  [self] { return !self || self->report.has_value(); });
}

} // namespace ui
