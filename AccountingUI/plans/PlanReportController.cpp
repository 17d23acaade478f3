/*
 * Runs one instalment plan report from its filter bar to its grid. Each load copies the bar into
 * `options`, sends them to the books with the report kind, and turns the returned table into grid
 * columns and rows. The bar, the options sheet, the copies and the file download all work on that
 * one `options` value, so code that changes it elsewhere calls showOptions before the next load
 * reads the bar again. `table` stays empty until a load has succeeded, and showing, copying and
 * opening rows depend on that.
 */
#include "AccountingUI/plans/PlanReportController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/MoreNote.h"
#include "AccountingUI/framework/OptionsSheet.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/plans/PlanReportOptionsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The position in this list is also the index in the sort box: the constructor fills the box in
// this order, and readBar and showOptions translate by position.
const QList<S::PlanReportSort> &sorts() {
    static const QList<S::PlanReportSort> offered = {S::PlanReportSort::number, S::PlanReportSort::date,
                                                     S::PlanReportSort::name};
    return offered;
}

Grid::Kind kindOf(S::CellKind kind) {
    switch (kind) {
    case S::CellKind::amount:
        return Grid::Kind::amount;
    case S::CellKind::text:
        return Grid::Kind::text;
    case S::CellKind::code:
    case S::CellKind::date:
        break;
    }
    return Grid::Kind::code;
}

// An empty amount stays an empty cell instead of being parsed as a number.
QString cellText(S::CellKind kind, const QString &text) {
    switch (kind) {
    case S::CellKind::date:
        return shownDay(text);
    case S::CellKind::amount:
        return text.isEmpty() ? QString() : kit::Amount::show(kit::Amount::api(text));
    case S::CellKind::text:
    case S::CellKind::code:
        break;
    }
    return text;
}

// Gives exactly one text per column, whatever the row's length. With five columns, a row of three
// cells gets two empty ones at the end, and a row of seven loses its last two.
QStringList cellsOf(const QList<S::TableColumn> &columns, const QList<QString> &cells) {
    QStringList out;
    out.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        out.append(i < cells.size() ? cellText(columns[i].kind, cells[i]) : QString());
    return out;
}

// A free coroutine with parameters taken by value: its frame holds the books and the options, so
// the download does not depend on the screen staying open.
QCoro::Task<QByteArray> reportFile(std::shared_ptr<kit::CompanyBooks> books, S::PlanReport report,
                                   kit::PlanReportOptions options, S::ReportFormat format) {
    QByteArray bytes = co_await books->planReportFile(report, std::move(options), format);
    co_return bytes;
}

// Kept apart from the lambda in importPlans because a coroutine lambda's captures live in the
// lambda object, while these parameters are kept in the coroutine's own frame.
QCoro::Task<S::ImportResult> sendPlans(std::shared_ptr<kit::CompanyBooks> books, S::PlanKind kind,
                                       QByteArray bytes, bool checkOnly) {
    const S::ImportResult result = co_await books->importPaymentPlans(kind, std::move(bytes), checkOnly);
    co_return result;
}

QCoro::Task<void> reread(QPointer<PlanReportController> screen) {
    if (screen)
        co_await screen->readFilterBar();
}

} // namespace

PlanReportController::PlanReportController(std::shared_ptr<kit::CompanyBooks> openBooks, S::PlanReport kind,
                                           kit::PlanReportOptions start, QWidget *parent)
    : ReportController(openBooks, openBooks->reportFilter(), parent), report(kind), options(std::move(start)),
      name(new QLineEdit(this)), finished(new QCheckBox(this)), sort(new QComboBox(this)),
      more(new QLabel(this)) {
    name->setFixedWidth(180);
    for (S::PlanReportSort each : sorts())
        sort->addItem(t(u"planReportSort."_s + api::tableOf<S::PlanReportSort>().wires[int(each)]));
    finished->setText(t(u"plan.showFinished"));
    // `activated` and `clicked` are sent for the user's actions only, so showOptions can set both
    // widgets without starting a load.
    connect(sort, &QComboBox::activated, this, [this] { readFilterBar(); });
    connect(finished, &QCheckBox::clicked, this, [this] { readFilterBar(); });
    makeMoreNote(more);
    shown.onOpen = [this](int row) { openRow(row); };
    showOptions();
}

// Loans and loan payments are of the loan kind; customer plans and instalments due are of the
// customer kind.
S::PlanKind PlanReportController::planKind() const {
    return report == S::PlanReport::loans || report == S::PlanReport::loanPayments ? S::PlanKind::loan
                                                                                   : S::PlanKind::customer;
}

bool PlanReportController::showsFinished() const {
    return planKind() == S::PlanKind::customer;
}

QString PlanReportController::screenTitle() const {
    return t(u"planReport."_s + api::tableOf<S::PlanReport>().wires[int(report)]);
}

ReportController *PlanReportController::makeCopy() {
    return new PlanReportController(books, report, options);
}

// The copy is loaded at once only if this screen has a table. Otherwise its own showEvent starts
// the first load.
ScreenController *PlanReportController::freshCopy() {
    auto *copy = new PlanReportController(books, report, options);
    if (table)
        copy->readFilterBar();
    return copy;
}

QList<QWidget *> PlanReportController::filterViews() {
    QList<QWidget *> views{captionLabel(showsFinished() ? u"plan.customerName"_s : u"plan.bankName"_s), name,
                           captionLabel(u"report.order"_s), sort};
    // The box is already a child of the screen, so where the bar does not place it, it must be
    // hidden or it would appear outside the layout.
    if (showsFinished())
        views.append(finished);
    else
        finished->hide();
    views.append(more);
    return views;
}

// A box without a selection has index -1, which is raised to 0 to stay inside the list.
// `showFinished` is left as it was for the loan kinds, whose bar has no such box.
void PlanReportController::readBar() {
    options.text = name->text().trimmed();
    options.sort = sorts()[std::max(0, sort->currentIndex())];
    if (showsFinished())
        options.showFinished = finished->isChecked();
}

// The reverse of readBar. A sort that is not offered gives -1 from indexOf and selects the first
// entry.
void PlanReportController::showOptions() {
    name->setText(options.text);
    sort->setCurrentIndex(std::max(0, int(sorts().indexOf(options.sort))));
    finished->setChecked(options.showFinished);
    showMoreNote(more, options.hasMore());
}

QList<Grid::Column> PlanReportController::columnsOf(const S::TableView &table) {
    QList<Grid::Column> columns;
    for (const S::TableColumn &column : table.columns) {
        const Grid::Kind kind = kindOf(column.kind);
        // The server's width is multiplied by 8.4 and then held to a minimum. A width of 10 gives
        // 84, which a text column keeps and an amount column raises to 100.
        const double least = kind == Grid::Kind::amount ? 100 : 60;
        columns.append({column.title, {}, kind, std::max(column.width * 8.4, least), true});
    }
    return columns;
}

// The totals come last, so a grid row and the table row of the same index belong together, which
// openRow relies on.
QList<Grid::Row> PlanReportController::rowsOf(const S::TableView &table) {
    QList<Grid::Row> rows;
    rows.reserve(table.rows.size() + 1);
    for (const S::TableRow &row : table.rows)
        rows.append(Grid::Row{cellsOf(table.columns, row.cells), row.isStrong});
    if (table.totals)
        rows.append(Grid::Row{cellsOf(table.columns, *table.totals), true});
    return rows;
}

QCoro::Task<void> PlanReportController::load(kit::ReportFilter) {
    QPointer<PlanReportController> self(this);
    readBar();
    // A copy is sent, so `options` stays whole for the bar and the file.
    kit::PlanReportOptions sent = options;
    S::TableView reply = co_await books->planReport(report, std::move(sent));
    // The screen may have been closed during the wait; no member may be touched before this check.
    // If the call throws, the earlier table and grid remain.
    if (!self)
        co_return;
    shown.setColumns(columnsOf(reply));
    shown.rows = rowsOf(reply);
    // Moved only after the columns and rows have been built from the reply.
    table = std::move(reply);
    shown.reload();
}

QCoro::Task<QByteArray> PlanReportController::file(S::ReportFormat format) {
    return reportFile(books, report, options, format);
}

CommandList PlanReportController::moreCommands() {
    QPointer<PlanReportController> self(this);
    // Evaluated each time it is asked, and the pointer is tested first because the command can
    // outlive the screen.
    const auto idle = [self] { return self && !self->isBusy; };
    CommandList list;
    if (report == S::PlanReport::customers) {
        Command due{.id = u"dueInstalments"_s, .icon = u"calendar.badge.exclamationmark"_s};
        due.isEnabled = idle;
        due.run = [self]() -> QCoro::Task<void> {
            if (self)
                self->openDue();
            return noWork();
        };
        list.append(due);
    }
    list.append(plansFile(this, books, planKind(), idle));
    Command importing{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importing.isEnabled = [self] {
        return self && !self->isBusy && self->books->can(u"instalments.manage"_s);
    };
    importing.run = [self]() -> QCoro::Task<void> { return self ? self->importPlans() : noWork(); };
    list.append(importing);
    return list;
}

void PlanReportController::openDue() {
    if (!app || !app->openBooks())
        return;
    // An open screen of due instalments is brought forward instead of opening a second one. The
    // cast gives null for screens of other classes, which are passed over.
    if (app->bringForward([](const ScreenController *screen) {
            const auto *plans = qobject_cast<const PlanReportController *>(screen);
            return plans && plans->report == S::PlanReport::due;
        }))
        return;
    app->push(new PlanReportController(books, S::PlanReport::due, kit::PlanReportOptions()));
}

QCoro::Task<void> PlanReportController::importPlans() {
    QPointer<PlanReportController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const S::PlanKind kind = planKind();
    // Captures the books and the kind but not the screen, so only the reading afterwards needs the
    // screen to be there.
    Send send = [open, kind](QByteArray bytes, bool checkOnly) {
        return sendPlans(open, kind, std::move(bytes), checkOnly);
    };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> { return reread(self); };
    co_await importFile(std::move(send), std::move(completed));
}

void PlanReportController::search() {
    // The sheet has no fields for the name, the order or the finished box, so they are read first
    // and travel through it unchanged.
    readBar();
    if (presentsSheet(this))
        return;
    auto *sheet = new PlanReportOptionsView(this, report, options,
                                            optionsAnswer(this, &PlanReportController::options, [this] {
                                                showOptions();
                                                refreshAndFocus();
                                            }));
    sheet->open();
}

// The totals row has no table row: with 12 rows, the totals are at grid index 12 and are turned
// away here. Rows without a link do nothing.
void PlanReportController::openRow(int row) {
    if (!table || row < 0 || row >= table->rows.size() || !app)
        return;
    const std::optional<S::RowLink> &link = table->rows[row].link;
    if (link)
        app->showDocument(link->_type, link->id);
}

// Loads when the screen is shown without a table, so a failed first load is tried again at the
// next showing.
void PlanReportController::showEvent(QShowEvent *event) {
    ReportController::showEvent(event);
    if (table || isBusy)
        return;
    QPointer<PlanReportController> self(this);
    // The load waits until the show event has been handled. The conditions are tested again
    // because another load may have begun or finished in between.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->table && !self->isBusy)
            self->refreshAndFocus();
    });
}

} // namespace ui
