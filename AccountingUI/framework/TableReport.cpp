/*
 * Turns a table rendered by the server into grid columns and rows, and starts the first load when
 * the screen is shown. showEvent queues firstLoad, which reads the filter bar through the base
 * class; showTable then fills the grid and keeps the table. From then on the kept table marks the
 * screen as loaded: it stops showEvent from loading again, gives openRow its links, and makes
 * reloadIfLoaded start a read in the copy.
 */
#include "AccountingUI/framework/TableReport.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingUI/framework/Lookups.h"

#include <QLineEdit>
#include <QTimer>

namespace S = Components::Schemas;

namespace ui {

namespace {

// The task comes by value, so this coroutine's frame owns it until the await ends; file() has
// returned by then.
QCoro::Task<QByteArray> bytesOf(QCoro::Task<kit::TypedFile> file) {
    const kit::TypedFile served = co_await std::move(file);
    co_return served.bytes;
}

} // namespace

TableReportController::TableReportController(std::shared_ptr<kit::CompanyBooks> openBooks, Widths widths,
                                             QWidget *parent)
    : ReportController(openBooks, openBooks->reportFilter(), parent), least(widths) {
    QPointer<TableReportController> self(this);
    shown.onOpen = [self](int row) {
        if (self)
            self->openRow(row);
    };
}

QCoro::Task<QByteArray> TableReportController::file(S::ReportFormat format) {
    return bytesOf(typedFile(format));
}

bool TableReportController::checkFilterField(QLineEdit *field) {
    // One typed digit is enough to send a day field to the base check as well.
    if (qobject_cast<DateField *>(field) && kit::Day::digits(field->text()).isEmpty())
        return true;
    return ReportController::checkFilterField(field);
}

Grid::Column TableReportController::gridColumn(const S::TableColumn &column) const {
    const bool amount = column.kind == S::CellKind::amount;
    const Grid::Kind kind = amount                             ? Grid::Kind::amount
                            : column.kind == S::CellKind::text ? Grid::Kind::text
                                                               : Grid::Kind::code;
    // At the default least widths, a server width of 10 gives 84 points to a text column, while an
    // amount column is raised to 100.
    return {column.title, {},   kind, std::max(amount ? least.amount : least.other, column.width * 8.4),
            true,         false};
}

void TableReportController::showTable(S::TableView shownTable) {
    QList<Grid::Column> columns;
    columns.reserve(shownTable.columns.size());
    for (const S::TableColumn &column : std::as_const(shownTable.columns))
        columns.append(gridColumn(column));
    shown.setColumns(std::move(columns));
    // Moved only once the columns have been read from it.
    table = std::move(shownTable);
    // The grid formats only the rows it shows, from its own share of the table; zeros show, and only the
    // totals row is strong.
    shown.serveRows(std::make_shared<const S::TableView>(*table), true, false);
}

void TableReportController::openRow(int row) {
    // With five rows, 0 to 4 pass; -1 and 5 stop here, before the list is indexed.
    if (!table || row < 0 || row >= table->rows.size() || !app)
        return;
    if (const std::optional<S::RowLink> &link = table->rows[row].link)
        app->showDocument(link->_type, link->id);
}

void TableReportController::reloadIfLoaded(TableReportController *copy) const {
    if (table)
        copy->readFilterBar();
}

QCoro::Task<void> TableReportController::firstLoad() {
    QPointer<TableReportController> self(this);
    const bool loaded = co_await readFilterBar();
    // The screen may be gone after the await, and a failed load leaves the focus alone.
    if (!loaded || !self)
        co_return;
    if (QLineEdit *field = self->firstField()) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

void TableReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (table || isBusy)
        return;
    QPointer<TableReportController> self(this);
    // Both conditions are tested again when the timer fires, since a load may have begun or ended
    // in between.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->table && !self->isBusy)
            self->firstLoad();
    });
}

} // namespace ui
