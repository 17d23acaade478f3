/*
 * Runs a screen that lists records in a grid, with commands to create, edit, refresh and delete.
 * The view is built on first show, which also starts the first load; later loads go through
 * reload, which runs the row loading as a busy job and keeps the selection in place. Commands and
 * callbacks hold a QPointer to the screen, since they can be called after it is gone, and
 * coroutines check theirs after each wait before touching members again. The busy flag keeps a
 * second job from starting beside a running one.
 */
#include "AccountingUI/cards/ListController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// A finished task for command handlers that do their work at once. It lets those lambdas stay
// ordinary functions, so no coroutine depends on the captures of a lambda that may already be
// destroyed.
QCoro::Task<void> done() {
    co_return;
}

} // namespace

ListBase::ListBase(std::shared_ptr<kit::CompanyBooks> openBooks, QList<Grid::Column> columns, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), grid(std::move(columns)) {
    // A reload and the list's copy keep the item selected by what it is, not where it stood.
    grid.recordKey = [this](int row) {
        // The identity last read on this thread, which the grid compares at once (also on its pool).
        static thread_local QString keyRead;
        // The view returned below points into this string, so it must outlive the call; the next
        // call on the same thread overwrites it. A row beyond the items gets an empty key.
        keyRead = row < itemCount() ? identityAt(row) : QString();
        return QStringView(keyRead);
    };
}

// Without open books nothing may be edited.
bool ListBase::mayEdit() const {
    return books && books->workspace().isAdmin;
}

CommandList ListBase::commands() {
    QPointer<ListBase> self(this);
    Command fresh{.id = u"new"_s, .icon = u"plus"_s, .key = u"n"_s, .flags = commandModifier};
    // The condition is evaluated whenever it is asked for, so it follows the busy state and the
    // rights without the list of commands being rebuilt.
    fresh.isEnabled = [self] { return self && !self->isBusy && self->mayEdit(); };
    fresh.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openAt(std::nullopt);
        return done();
    };
    Command edit{.id = u"edit"_s,
                 .icon = u"pencil"_s,
                 .key = u"e"_s,
                 .flags = commandModifier,
                 .also = functionKey(3)};
    edit.isEnabled = [self] {
        return self && !self->isBusy && self->mayEdit() && self->grid.selectedRow() >= 0;
    };
    edit.run = [self]() -> QCoro::Task<void> {
        // The selection is checked again because it may have changed since the command was last
        // found enabled.
        if (self && self->grid.selectedRow() >= 0)
            self->openAt(self->grid.selectedRow());
        return done();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = [self] { return self && !self->isBusy; };
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : done(); };
    const Command close = closeCommand(this);
    CommandList list{fresh, edit, refresh};
    // A subclass may leave gaps in its list; empty entries are skipped here, as an empty entry is
    // what makes the separator below.
    for (const std::optional<Command> &more : moreCommands())
        if (more)
            list.append(more);
    list.emplace_back(); // the separator
    list.append(close);
    return list;
}

Command ListBase::deleteCommand(QString questionKey, Remove remove) {
    QPointer<ListBase> self(this);
    return documentCommand(
        DocumentCommand::remove,
        [self] {
            const int row = self ? self->grid.selectedRow() : -1;
            return self && !self->isBusy && self->mayEdit() && row >= 0 && row < self->grid.rows.size();
        },
        [self, questionKey, remove]() -> QCoro::Task<void> {
            return self ? self->deleteSelected(questionKey, remove) : done();
        });
}

QCoro::Task<void> ListBase::deleteSelected(QString questionKey, Remove remove) {
    QPointer<ListBase> self(this);
    const int row = grid.selectedRow();
    if (row < 0 || row >= grid.rows.size() || row >= itemCount())
        co_return;
    // The identity is taken before the question is asked. Rows can move while the question is
    // open, and a row number kept until afterwards could then delete another record than the one
    // the user confirmed.
    const QString id = identityAt(row);
    const bool confirmed = co_await confirmDestructive(this, t(questionKey), t(u"action.delete"));
    // The screen may have closed or started another job while the user was deciding.
    if (!self || !confirmed || self->isBusy)
        co_return;
    std::function<QCoro::Task<void>()> job = [remove, id] { return remove(id); };
    const bool deleted = co_await runBusy(std::move(job));
    if (self && deleted)
        co_await self->reload();
}

void ListBase::buildView() {
    if (built)
        return;
    // Set first, so that later shows skip the rest and the callbacks, the layout and the initial
    // load happen once.
    built = true;
    QPointer<ListBase> self(this);
    grid.onOpen = [self](int row) {
        if (self && !self->isBusy && self->mayEdit() && row >= 0 && row < self->itemCount())
            self->openAt(row);
    };
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    const QList<QWidget *> beside = besideMessage();
    QList<QWidget *> views = aboveGrid();
    views << grid.scroll();
    layOutWithMessage(this, views, message, beside);
    // The task is not awaited: the view appears at once and the rows follow.
    reload();
}

void ListBase::showEvent(QShowEvent *event) {
    buildView();
    ScreenController::showEvent(event);
    // The grid takes the keys unless another control of the window has them.
    QPointer<ListBase> self(this);
    // The zero timer waits until the current event is handled, when the focus has had a chance to
    // settle. Any focused widget in the application keeps the keys.
    QTimer::singleShot(0, this, [self] {
        if (self && self->window() && !QApplication::focusWidget())
            self->focusGrid();
    });
}

// When the selected item is gone, the old row number is capped at the last row. With rows 0 to 4
// and row 4 deleted, min(4, 3) selects row 3; with row 2 deleted, row 2 is selected again, now
// holding the next item.
QCoro::Task<void> ListBase::reloadJob() {
    const int noted = grid.selectedRow();
    QPointer<ListBase> self(this);
    co_await loadRows();
    // The grid keeps the item selected wherever it went; one gone leaves the row at its number selected.
    if (self && noted >= 0 && grid.selectedRow() < 0 && !grid.rows.isEmpty())
        grid.reveal(std::min(noted, int(grid.rows.size()) - 1));
}

QCoro::Task<void> ListBase::reload() {
    const std::function<QCoro::Task<void>()> job = [this] { return reloadJob(); };
    // A request made during another job is dropped, not queued. Going on would also let this call
    // clear the grid's busy notice while the other job still runs.
    if (isBusy)
        co_return; // the running load keeps the table's notice
    QPointer<ListBase> self(this);
    grid.setBusy(true);
    co_await runBusy(job);
    if (self)
        grid.setBusy(false);
}

QCoro::Task<void> ListBase::reloadAndFocus() {
    QPointer<ListBase> self(this);
    co_await reload();
    if (self)
        focusGrid();
}

// Returns before the rows are loaded; the keys go to the grid once the reload has ended.
void ListBase::closeSheetAndReload() {
    dismissAllSheets(QPointer<QWidget>(this));
    reloadAndFocus();
}

void ListBase::focusGrid() {
    // A hidden table is left alone, so a reload finishing in the background does not ask for the
    // focus.
    if (grid.table()->window() && grid.table()->isVisible())
        grid.table()->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
