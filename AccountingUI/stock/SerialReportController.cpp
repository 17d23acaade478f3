/*
 * Shows the serial numbers report in a grid and reads it from the server with three filters: a
 * number, an item name and which numbers to list. The first time the screen is shown without a
 * table, showEvent schedules firstLoad, which goes through the base class's readFilterBar;
 * choosing another entry in the combo box does the same. load keeps the answer in table and builds
 * the grid's rows from it in the same order, which is what lets openRow use a grid row as an index
 * into table.
 */
#include "AccountingUI/stock/SerialReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/ReportFields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The server's cells are placed by position, so this order has to match the order of the cells in
// its rows.
QList<Grid::Column> serialColumns() {
    using K = Grid::Kind;
    return {
        {u"serial.number"_s, {}, K::code, 170},
        {u"item.code"_s, {}, K::code, 110},
        {u"item.name"_s, {}, K::text, 280},
        {u"serial.in"_s, u"serial.date"_s, K::code, 100},
        {u"serial.in"_s, u"serial.document"_s, K::code, 90},
        {u"serial.in"_s, u"stock.quantity"_s, K::amount, 90},
        {u"serial.out"_s, u"serial.date"_s, K::code, 100},
        {u"serial.out"_s, u"serial.document"_s, K::code, 90},
        {u"serial.out"_s, u"stock.quantity"_s, K::amount, 90},
    };
}

QLineEdit *filterField() {
    auto *field = new QLineEdit;
    field->setFixedWidth(170);
    return field;
}

// The shorter list decides the length: nine cells against eight columns give eight, so neither
// list is read past its end.
QStringList cellsOf(const QStringList &cells, const QList<S::TableColumn> &columns) {
    QStringList shown;
    const qsizetype paired = std::min(cells.size(), columns.size());
    for (qsizetype i = 0; i < paired; ++i)
        shown.append(SerialReportController::cellText(cells[i], columns[i].kind));
    return shown;
}

} // namespace

SerialReportController::SerialReportController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ReportController(openBooks, openBooks->reportFilter(), parent), number(filterField()),
      name(filterField()), showChoice(new QComboBox), list(serialColumns()) {
    // The three fields are created without a parent, so this is where the controller takes
    // ownership of them.
    for (QWidget *view : std::initializer_list<QWidget *>{number, name, showChoice})
        view->setParent(this);
    // Entries are added in the order of choices(), because filterValues turns the combo box index
    // straight back into a choice.
    for (const S::SerialShow each : choices())
        showChoice->addItem(t(u"serialShow."_s + api::wire(each)));
    showChoice->setCurrentIndex(0);
    // activated is sent only when the user picks an entry, so setting the index here or in
    // makeCopy starts no reading.
    connect(showChoice, &QComboBox::activated, this, [this] { readFilterBar(); });
    QPointer<SerialReportController> self(this);
    list.onOpen = [self](int row) {
        if (self)
            self->openRow(row);
    };
    list.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
}

const QList<S::SerialShow> &SerialReportController::choices() {
    static const QList<S::SerialShow> shown = {S::SerialShow::available, S::SerialShow::gone,
                                               S::SerialShow::all};
    return shown;
}

// The copy takes over the filters but not the table, so it has to read its own rows.
ReportController *SerialReportController::makeCopy() {
    auto *copy = new SerialReportController(books);
    copy->number->setText(number->text());
    copy->name->setText(name->text());
    copy->showChoice->setCurrentIndex(showChoice->currentIndex());
    return copy;
}

QList<QWidget *> SerialReportController::filterViews() {
    return {captionLabel(u"serial.number"_s), number,    captionLabel(u"item.name"_s), name,
            captionLabel(u"serial.show"_s),   showChoice};
}

// Index 1 gives gone; with no entry selected the index is -1, which is read as 0 and gives
// available.
SerialReportController::Filter SerialReportController::filterValues() const {
    const int at = showChoice->currentIndex();
    return {kit::drafts::trimmedSpaces(number->text()), kit::drafts::trimmedSpaces(name->text()),
            choices().value(at < 0 ? 0 : at, S::SerialShow::available)};
}

// An empty amount stays empty instead of being parsed, so a serial number that has not gone out
// shows no quantity for it.
QString SerialReportController::cellText(const QString &cell, S::CellKind kind) {
    switch (kind) {
    case S::CellKind::amount:
        return cell.isEmpty() ? QString() : kit::Amount::show(kit::Amount::api(cell));
    case S::CellKind::date: {
        const std::optional<kit::Day> day = kit::Day::fromIso(cell);
        return day ? day->shown() : QString();
    }
    default:
        return cell;
    }
}

// The totals line has to come last: with three rows it lies at index 3, which openRow recognises
// as past the end of table.rows.
QList<Grid::Row> SerialReportController::rowsOf(const S::TableView &table) {
    QList<Grid::Row> rows;
    rows.reserve(table.rows.size() + 1);
    for (const S::TableRow &row : table.rows)
        rows.append(Grid::Row{cellsOf(row.cells, table.columns)});
    if (table.totals)
        rows.append(Grid::Row{cellsOf(*table.totals, table.columns), true});
    return rows;
}

// The filter passed in is not used; the report's own three fields are read before the wait, so
// typing during it does not change the request.
QCoro::Task<void> SerialReportController::load(kit::ReportFilter) {
    QPointer<SerialReportController> self(this);
    const Filter asked = filterValues();
    S::TableView answer = co_await books->serialReport(asked.number, asked.name, asked.show);
    // The screen may have been closed during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    table = std::move(answer);
    list.rows = rowsOf(*table);
    list.reload();
}

// The file follows the fields as they are now, which may differ from the rows on screen if they
// were edited since the last load.
QCoro::Task<QByteArray> SerialReportController::file(S::ReportFormat format) {
    const Filter asked = filterValues();
    return books->serialReportFile(asked.number, asked.name, asked.show, format);
}

void SerialReportController::openRow(int row) {
    // The totals line lies after the last row and opens nothing.
    if (!table || row < 0 || row >= table->rows.size() || !app)
        return;
    if (const std::optional<S::RowLink> &link = table->rows[row].link)
        app->showDocument(link->_type, link->id);
}

void SerialReportController::search() {
    number->setFocus(Qt::OtherFocusReason);
    number->selectAll();
}

// The load waits for the next turn of the event loop, so the conditions are tested again then:
// another reading may have begun or finished in between.
void SerialReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (table || isBusy || hasReadBar())
        return;
    QPointer<SerialReportController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->table && !self->isBusy)
            self->firstLoad();
    });
}

// The number field takes the focus only after a successful read.
QCoro::Task<void> SerialReportController::firstLoad() {
    QPointer<SerialReportController> self(this);
    const bool read = co_await readFilterBar();
    if (read && self)
        search();
}

} // namespace ui
