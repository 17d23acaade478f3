/*
 * Shows the fiscal years with their periods as a folding list and runs the commands that make,
 * lock, close and reopen them. loading fills years, and rebuild derives from years and folded both
 * lines and the grid's rows, which must match index by index, as the selected row is looked up in
 * lines. The sheets get a save function that sends the request and, if it succeeds and the screen
 * is still there, calls sheetSaved, which closes the sheet and reloads. Locking has no sheet: it
 * runs through runBusy and then reloads.
 */
#include "AccountingUI/admin/YearsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/admin/Loads.h"
#include "AccountingUI/admin/YearForms.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The cells in gridRow follow this order, for the year rows as well as the period rows.
QList<Grid::Column> yearColumns() {
    return {{u"year.name"_s, {}, Grid::Kind::text, 220},
            {u"report.from"_s, {}, Grid::Kind::code, 130},
            {u"report.to"_s, {}, Grid::Kind::code, 130},
            {u"account.state"_s, {}, Grid::Kind::text, 200}};
}

// A date that cannot be read is shown as it came, so the cell does not turn out empty.
QString shownDay(const QString &iso) {
    const std::optional<kit::Day> day = kit::Day::fromIso(iso);
    return day ? day->shown() : iso;
}

// This and the next two take the books as a shared pointer by value, so the request keeps them
// alive even if the screen is closed before the answer.
QCoro::Task<void> creatingYear(std::shared_ptr<kit::CompanyBooks> books, QString name, kit::Day from,
                               kit::Day to) {
    co_await books->createYear(std::move(name), std::move(from), std::move(to));
}

QCoro::Task<void> closingYear(std::shared_ptr<kit::CompanyBooks> books, QString yearId, QString accountId) {
    co_await books->close(std::move(yearId), std::move(accountId));
}

QCoro::Task<void> reopeningYear(std::shared_ptr<kit::CompanyBooks> books, QString yearId, QString reason) {
    co_await books->reopen(std::move(yearId), std::move(reason));
}

// The result goes into a shared map because the jobs of runBusy return nothing; the map outlives
// whichever side ends first.
QCoro::Task<void> readLinks(std::shared_ptr<kit::CompanyBooks> books,
                            std::shared_ptr<QMap<S::DefaultAccountKey, QString>> into) {
    *into = co_await books->accountLinks();
}

// The form's save, then the screen's own step once it is still there.
QCoro::Task<void> thenSaved(QCoro::Task<void> save, QPointer<YearsController> screen,
                            std::function<void(YearsController *)> after) {
    // If the save fails, the exception leaves here and after is not called, so the sheet is not
    // closed by sheetSaved. The task is moved because it cannot be copied.
    co_await std::move(save);
    if (screen)
        after(screen);
}

} // namespace

YearsController::YearsController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), grid(yearColumns()) {
    QPointer<YearsController> self(this);
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    grid.setOnFold([self](int row, bool open) {
        if (self)
            self->fold(row, open);
    });
    // Opening a year's row turns its fold over: a folded year is opened, an open one folded. A
    // period's row has nothing below it and is passed over.
    grid.onOpen = [self](int row) {
        if (!self || row < 0 || row >= self->lines.size() || self->lines[row].period)
            return;
        const bool isFolded = self->folded && self->folded->contains(self->lines[row].year.id);
        self->fold(row, isFolded);
    };
    layOutWithMessage(this, {grid.scroll()}, message);
}

QString YearsController::screenTitle() const {
    return t(u"screen.years");
}

ScreenController *YearsController::freshCopy() {
    return new YearsController(books);
}

// The proposed year begins the day after the last one in the list, so years must come in order of
// date. end is the first day after the proposal. If the last year ends on 30 June 2024, start is 1
// July 2024, end 1 July 2025 and last 30 June 2025, and the name is that day's year, 2025.
YearsController::Proposal YearsController::proposal(const QList<S::FiscalYearInfo> &years,
                                                    const kit::Day &today) {
    std::optional<kit::Day> start;
    if (!years.isEmpty())
        if (const std::optional<kit::Day> end = kit::Day::fromIso(years.last().endDate))
            start = end->addingDays(1);
    std::optional<kit::Day> end;
    if (start)
        end = kit::Day::fromDayMonthYear(1, start->month(), start->year() + 1);
    // A year past the days the program reads falls back to the calendar year.
    if (!start || !end) {
        // Both days are replaced together, so that a start taken from the list is not joined to an
        // end of the calendar year. An empty list comes here too: in 2025 it gives 1 January to 31
        // December 2025.
        start = kit::Day::fromDayMonthYear(1, 1, today.year());
        end = kit::Day::fromDayMonthYear(1, 1, today.year() + 1);
    }
    const kit::Day last = end->addingDays(-1);
    return {QString::number(last.year()), *start, last};
}

CommandList YearsController::commands() {
    QPointer<YearsController> self(this);
    const auto manage = [self] { return self && !self->isBusy && self->books->can(u"fiscal.manage"_s); };
    // True when the selected row's lock is in the asked state, so of lock and unlock at most one
    // is enabled. A period counts with its own lock and not its year's; in a closed year neither
    // command is enabled.
    const auto lockable = [self, manage](bool locked) {
        if (!manage())
            return false;
        const std::optional<Line> line = self->selectedLine();
        if (!line || line->year.isClosed)
            return false;
        return (line->period ? line->period->isLocked : line->year.isLocked) == locked;
    };
    Command fresh{.id = u"new"_s, .icon = u"plus"_s, .key = u"n"_s, .flags = commandModifier};
    fresh.isEnabled = manage;
    fresh.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->newYear();
        return noWork();
    };
    Command lock{.id = u"lock"_s, .icon = u"lock"_s};
    lock.isEnabled = [lockable] { return lockable(false); };
    lock.run = [self]() -> QCoro::Task<void> { return self ? self->setLock(true) : noWork(); };
    Command unlock{.id = u"unlock"_s, .icon = u"lock.open"_s};
    unlock.isEnabled = [lockable] { return lockable(true); };
    unlock.run = [self]() -> QCoro::Task<void> { return self ? self->setLock(false) : noWork(); };
    Command closing{.id = u"closeYear"_s, .icon = u"checkmark.seal"_s};
    // mayClose has to come first: it is true only with a selected line, which the dereference
    // after it needs. The same holds for reopening below.
    closing.isEnabled = [self] { return self && self->mayClose() && !self->selectedLine()->year.isClosed; };
    closing.run = [self]() -> QCoro::Task<void> { return self ? self->closeYear() : noWork(); };
    Command reopening{.id = u"reopenYear"_s, .icon = u"arrow.uturn.backward"_s};
    reopening.isEnabled = [self] { return self && self->mayClose() && self->selectedLine()->year.isClosed; };
    reopening.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->reopenYear();
        return noWork();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : noWork(); };
    const Command close = closeCommand(this);
    return {fresh, lock, unlock, std::nullopt, closing, reopening, std::nullopt, refresh, close};
}

// rebuild replaces lines and the grid's rows one after the other, so the row is checked against
// both before it is used as an index.
std::optional<YearsController::Line> YearsController::selectedLine() const {
    const int row = grid.selectedRow();
    if (row < 0 || row >= lines.size() || row >= grid.rows.size())
        return std::nullopt;
    return lines[row];
}

// Closing and reopening concern a whole year, so a selected period gives false.
bool YearsController::mayClose() const {
    const std::optional<Line> line = selectedLine();
    return !isBusy && books->can(u"fiscal.close"_s) && line && !line->period;
}

// The id finds the same line again after a rebuild, when its row number may have changed through
// folding or new years.
QString YearsController::keyOf(const Line &line) {
    return line.period ? line.period->id : line.year.id;
}

// A period stands one level below its year and has no fold state of its own. Its lock is not shown
// in a closed year, where the year's row already tells the state.
Grid::Row YearsController::gridRow(const Line &line) const {
    if (line.period) {
        const S::PeriodInfo &period = *line.period;
        return {{t(u"year.period", {{u"number"_s, QString::number(period.number)}}),
                 shownDay(period.startDate), shownDay(period.endDate),
                 period.isLocked && !line.year.isClosed ? t(u"year.locked") : QString()},
                false,
                1,
                std::nullopt};
    }
    const S::FiscalYearInfo &year = line.year;
    // Closed goes before locked, so a year that is both reads as closed.
    const QString state = year.isClosed   ? t(u"year.closed")
                          : year.isLocked ? t(u"year.locked")
                                          : t(u"year.open");
    return {{year.name, shownDay(year.startDate), shownDay(year.endDate), state},
            true,
            0,
            !(folded && folded->contains(year.id))};
}

// Makes lines and rows anew and then reveals the line with the given key. A key that is no longer
// listed, such as a period whose year is now folded, reveals nothing. onChange is called in either
// case, since the commands depend on the selected line.
void YearsController::rebuild(std::optional<QString> key) {
    lines.clear();
    for (const S::FiscalYearInfo &year : std::as_const(years)) {
        lines.append({year, std::nullopt});
        if (folded && folded->contains(year.id))
            continue;
        // Sorted in a copy, so years keeps the periods as the server gave them.
        QList<S::PeriodInfo> periods = year.periods;
        std::stable_sort(periods.begin(), periods.end(),
                         [](const S::PeriodInfo &a, const S::PeriodInfo &b) { return a.number < b.number; });
        for (const S::PeriodInfo &period : std::as_const(periods))
            lines.append({year, period});
    }
    QList<Grid::Row> rows;
    for (const Line &line : std::as_const(lines))
        rows.append(gridRow(line));
    grid.rows = std::move(rows);
    grid.reload();
    if (key)
        for (int i = 0; i < lines.size(); ++i)
            if (keyOf(lines[i]) == *key) {
                grid.reveal(i);
                break;
            }
    if (onChange)
        onChange();
}

QCoro::Task<void> YearsController::loading() {
    QPointer<YearsController> self(this);
    QList<S::FiscalYearInfo> loaded = co_await books->years();
    if (!self)
        co_return;
    years = std::move(loaded);
    if (!folded) {
        // At first only the last year shows its periods.
        QSet<QString> hidden;
        // With three years the loop hides the first two and leaves the third open; with one or
        // none it hides nothing. This happens at the first load alone, so a later one keeps the
        // user's folds, and a year added since appears open.
        for (qsizetype i = 0; i + 1 < years.size(); ++i)
            hidden.insert(years[i].id);
        folded = hidden;
    }
    // Read before rebuild, while lines still match the rows the user sees; afterwards the row
    // number could belong to another line.
    const std::optional<Line> line = selectedLine();
    rebuild(line ? std::optional<QString>(keyOf(*line)) : std::nullopt);
}

QCoro::Task<void> YearsController::reload() {
    QPointer<YearsController> self(this);
    // The screen is checked again when the job starts, as runBusy may call it after the screen has
    // gone.
    const std::function<QCoro::Task<void>()> job = [self] { return self ? self->loading() : noWork(); };
    co_await runBusy(job);
}

// Works from a period's row as well, since that line carries its year. Before the first load there
// is no fold set, and nothing happens.
void YearsController::fold(int row, bool open) {
    if (row < 0 || row >= lines.size() || !folded)
        return;
    // Copied, because rebuild clears lines and still needs the id as its key.
    const QString yearId = lines[row].year.id;
    if (open)
        folded->remove(yearId);
    else
        folded->insert(yearId);
    rebuild(yearId);
}

void YearsController::newYear() {
    if (presentsSheet(this))
        return;
    const Proposal offered = proposal(years, kit::Day::today());
    QPointer<YearsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The books are captured apart from the screen, so the year is created even if the screen
    // closes meanwhile; just the step after it is then left out.
    YearForm::Save save = [open, self](QString name, kit::Day from, kit::Day to) {
        return thenSaved(creatingYear(open, std::move(name), std::move(from), std::move(to)), self,
                         [](YearsController *screen) { screen->sheetSaved(); });
    };
    auto *form = new YearForm(this, offered.name, offered.from, offered.to, std::move(save),
                              [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> YearsController::locking(bool locked, QString yearId, std::optional<QString> periodId) {
    co_await books->setLock(locked, std::move(yearId), std::move(periodId));
}

// The ids are copied before the first wait, so the lock falls on the line that was selected when
// the command was given. A year's row gives no periodId, and the request then names the year
// alone.
QCoro::Task<void> YearsController::setLock(bool locked) {
    const std::optional<Line> line = selectedLine();
    if (!line)
        co_return;
    QPointer<YearsController> self(this);
    const QString yearId = line->year.id;
    const std::optional<QString> periodId =
        line->period ? std::optional<QString>(line->period->id) : std::nullopt;
    const std::function<QCoro::Task<void>()> job = [self, locked, yearId, periodId] {
        return self ? self->locking(locked, yearId, periodId) : noWork();
    };
    const bool done = co_await runBusy(job);
    // Reloaded after success only: the rows show the lock as the server now has it, and after a
    // failure they have nothing new to show.
    if (self && done)
        co_await self->reload();
}

// Needs the linked result account before the sheet can be built, so it reads the links first and
// opens the sheet afterwards. The year is the one selected at the start, even if the selection
// moves during the reading.
QCoro::Task<void> YearsController::closeYear() {
    const std::optional<Line> line = selectedLine();
    if (!line)
        co_return;
    QPointer<YearsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    auto links = std::make_shared<QMap<S::DefaultAccountKey, QString>>();
    const std::function<QCoro::Task<void>()> job = [open, links] { return readLinks(open, links); };
    const bool fetched = co_await runBusy(job);
    // Asked after the wait and not before it, because another sheet may have been opened while the
    // links were read.
    if (!self || !fetched || presentsSheet(self))
        co_return;
    // contains tells a missing link from a stored one; value alone would give an empty string for
    // the missing link, which would then pass for an id.
    const std::optional<QString> linked =
        links->contains(S::DefaultAccountKey::profitAndLoss)
            ? std::optional<QString>(links->value(S::DefaultAccountKey::profitAndLoss))
            : std::nullopt;
    const QString yearId = line->year.id;
    CloseYearForm::Save save = [open, self, yearId](QString accountId) {
        return thenSaved(closingYear(open, yearId, std::move(accountId)), self,
                         [](YearsController *screen) { screen->sheetSaved(); });
    };
    auto *form = new CloseYearForm(self, open, line->year, linked, std::move(save),
                                   [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

// Reads nothing beforehand, so unlike closeYear it opens its sheet at once. yearId is captured as
// a copy, since a reload may replace the lines while the sheet is open.
void YearsController::reopenYear() {
    const std::optional<Line> line = selectedLine();
    if (!line || presentsSheet(this))
        return;
    QPointer<YearsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString yearId = line->year.id;
    ReopenYearForm::Save save = [open, self, yearId](QString reason) {
        return thenSaved(reopeningYear(open, yearId, std::move(reason)), self,
                         [](YearsController *screen) { screen->sheetSaved(); });
    };
    auto *form = new ReopenYearForm(this, line->year, std::move(save),
                                    [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

void YearsController::sheetSaved() {
    dismissAllSheets(QPointer<QWidget>(this));
    // Not awaited: the reload goes on by itself after the sheet is dismissed.
    reloadAndFocus();
}

// The focus is set after the reload, when the table holds its new rows; the screen may have been
// closed by then and is checked first.
QCoro::Task<void> YearsController::reloadAndFocus() {
    QPointer<YearsController> self(this);
    co_await reload();
    if (self)
        self->grid.table()->setFocus(Qt::OtherFocusReason);
}

void YearsController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // The first show alone loads the years; on a later one the list stays as it was until it is
    // refreshed.
    if (started)
        return;
    started = true;
    reload();
    focusWhenNoneHas(grid.table());
}

} // namespace ui
