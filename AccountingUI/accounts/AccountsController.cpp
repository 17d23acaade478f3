/*
 * Shows the chart of accounts as a searchable tree and runs the commands that change it through
 * the shared CompanyBooks. Deleting and merging ask first and send their call through runBusy;
 * redraw then copies books->accounts() into the tree and showCount rewrites the number below it.
 * Merging is a chain of two pickers and a question, each started from the callback of the one
 * before. Sheets and server calls finish later, when the screen may be gone, so their callbacks
 * hold a QPointer to it and test that before touching a member.
 */
#include "AccountingUI/accounts/AccountsController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/accounts/AccountForm.h"
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The order must match chartCells, which fills a row by position: six columns here, six cells
// there.
QList<Grid::Column> chartColumns() {
    return {{u"account.code"_s, {}, Grid::Kind::code, 170},   {u"account.nameAr"_s, {}, Grid::Kind::text, 280},
            {u"account.nameEn"_s, {}, Grid::Kind::text, 240}, {u"account.type"_s, {}, Grid::Kind::text, 90},
            {u"account.currency"_s, {}, Grid::Kind::code, 70}, {u"account.state"_s, {}, Grid::Kind::text, 90}};
}

// A missing English name or currency gives an empty cell instead of none, so the later cells stay
// under their headings. The state cell has a text only for an inactive account.
QStringList chartCells(const S::AccountInfo &account) {
    kit::Texts &t = kit::Texts::shared();
    return {account.code,
            account.nameAr,
            account.nameEn.value_or(QString()),
            t(u"accountType."_s + api::wire(account._type)),
            account.currency.value_or(QString()),
            account.isActive ? QString() : t(u"account.inactive")};
}

// Takes the books and the id by value: a coroutine keeps such parameters in its own frame, so both
// last until the call has finished, even when the screen that started it is gone.
QCoro::Task<void> deleting(std::shared_ptr<kit::CompanyBooks> books, QString id) {
    co_await books->deleteAccount(std::move(id));
}

// The jobs given to runBusy return nothing, so the number of moved entries comes back through the
// shared moved. It is written only once merge has succeeded; a merge that throws leaves it as it
// was.
QCoro::Task<void> mergingJob(std::shared_ptr<kit::CompanyBooks> books, QString from, QString into,
                          std::shared_ptr<qint64> moved) {
    const kit::Changed<qint64> result = co_await books->merge(std::move(from), std::move(into));
    *moved = result.value;
}

// Passes the file and checkOnly on unchanged and takes the plain ImportResult out of the Changed
// wrapper for the Send callback built in import().
QCoro::Task<S::ImportResult> importing(std::shared_ptr<kit::CompanyBooks> books, QByteArray file, bool checkOnly) {
    kit::Changed<S::ImportResult> result = co_await books->importAccounts(std::move(file), checkOnly);
    co_return std::move(result.value);
}

// Names an account in the delete and merge questions, for instance "1201 Cash"; Texts chooses
// between the two names.
QString codeAndName(const S::AccountInfo &account) {
    return account.code + u' ' + kit::Texts::shared().name(account.nameAr, account.nameEn);
}

} // namespace

// books is declared before tree in the class, so it is set when the tree's initialiser reads
// books->accounts(). openBooks has been moved from by then and must not be used instead.
AccountsController::AccountsController(std::shared_ptr<kit::CompanyBooks> openBooks, bool startMerging,
                                       QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), count(new QLabel),
      tree(books->accounts(), chartColumns(), &chartCells, this), merging(startMerging) {
    QPointer<AccountsController> self(this);
    tree.onOpen = [self](const S::AccountInfo &account) {
        // Opening a row does not pass through the command list, so the busy and permission tests
        // of the edit command are repeated here.
        if (self && !self->isBusy && self->mayChange())
            self->openForm(account);
    };
    // Edit, delete and customer prices depend on the selected account, so a new selection is
    // reported through onChange.
    tree.grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
    count->setTextFormat(Qt::PlainText);
    auto *bottom = new QWidget;
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(message, 1);
    row->addWidget(count);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({tree.searchField, tree.grid.scroll(), bottom}));
    showCount();
}

QString AccountsController::screenTitle() const {
    return t(u"screen.accounts");
}

// The copy shares the books but not the merging flag: a copy of a screen opened for merging is the
// plain chart and starts no merge.
ScreenController *AccountsController::freshCopy() {
    return new AccountsController(books);
}

bool AccountsController::mayChange() const {
    return books->can(u"accounts.manage"_s);
}

CommandList AccountsController::commands() {
    QPointer<AccountsController> self(this);
    // Read at the moment of the call, not when the list is built; a screen that is gone or busy
    // answers no.
    const auto changing = [self] { return self && !self->isBusy && self->mayChange(); };
    const auto onSelected = [self, changing] { return changing() && self->tree.selected().has_value(); };
    Command fresh{.id = u"new"_s, .icon = u"plus"_s, .key = u"n"_s, .flags = commandModifier};
    fresh.isEnabled = changing;
    fresh.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openForm(std::nullopt);
        // run has to return a task, but the form reports back through its own callback, so there
        // is nothing to wait for.
        return noWork();
    };
    Command edit{.id = u"edit"_s, .icon = u"pencil"_s, .key = u"e"_s, .flags = commandModifier};
    edit.isEnabled = onSelected;
    edit.run = [self]() -> QCoro::Task<void> {
        // The selection is read again here. Without one nothing may open, because openForm takes
        // an empty account as a request for a new one.
        if (self)
            if (const std::optional<S::AccountInfo> account = self->tree.selected())
                self->openForm(account);
        return noWork();
    };
    Command remove{.id = u"delete"_s, .icon = u"trash"_s, .key = forwardDeleteKey(), .flags = controlModifier};
    remove.isEnabled = onSelected;
    remove.run = [self]() -> QCoro::Task<void> { return self ? self->deleteSelected() : noWork(); };
    Command fold{.id = u"foldAll"_s, .icon = u"chevron.up.chevron.down"_s, .inToolbar = false};
    fold.isEnabled = alwaysEnabled;
    fold.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->foldAll(true);
        return noWork();
    };
    Command unfold{.id = u"unfoldAll"_s, .icon = u"list.bullet.indent"_s, .inToolbar = false};
    unfold.isEnabled = alwaysEnabled;
    unfold.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->foldAll(false);
        return noWork();
    };
    Command search{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    search.isEnabled = alwaysEnabled;
    search.run = [self]() -> QCoro::Task<void> {
        if (self && self->window()->isVisible())
            self->tree.searchField->setFocus(Qt::ShortcutFocusReason);
        return noWork();
    };
    Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5)};
    refresh.isEnabled = alwaysEnabled;
    refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : noWork(); };
    Command prices{.id = u"customerPrices"_s, .icon = u"tag"_s, .inToolbar = false};
    // Depends on the right to view sales, not on accounts.manage, and stays available while a call
    // runs; a group is refused.
    prices.isEnabled = [self] {
        if (!self || !self->books->can(u"sales.view"_s))
            return false;
        const std::optional<S::AccountInfo> account = self->tree.selected();
        return account && !account->isGroup;
    };
    prices.run = [self]() -> QCoro::Task<void> {
        const std::optional<S::AccountInfo> account = self ? self->tree.selected() : std::nullopt;
        if (self && self->app && account && !account->isGroup)
            self->app->openCustomerPrices(*account);
        return noWork();
    };
    Command mergeCommand{.id = u"merge"_s, .icon = u"arrow.triangle.merge"_s, .inToolbar = false};
    mergeCommand.isEnabled = changing;
    mergeCommand.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->merge();
        return noWork();
    };
    Command importCommand{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s};
    importCommand.isEnabled = changing;
    importCommand.run = [self]() -> QCoro::Task<void> { return self ? self->import() : noWork(); };
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = alwaysEnabled;
    // The PDF is asked for through this copy of the shared pointer, so the request does not reach
    // through the screen for the books.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    print.run = [self, open]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        return self->print([open] { return open->accountsFile(S::ReportFormat::pdf); }, false);
    };
    return {fresh,  edit,    remove,       std::nullopt,          fold,
            unfold, search,  refresh,      std::nullopt,          prices,
            mergeCommand, importCommand, accountsExcel(this, books), accountsPreview(this, books), print};
}

void AccountsController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    // A focus the window already has is kept; the table takes it only when no widget has one.
    if (!window()->focusWidget())
        tree.grid.table()->setFocus(Qt::OtherFocusReason);
    // This event comes again each time the screen is shown again, and the flag keeps the merge to
    // the first time.
    if (shown)
        return;
    shown = true;
    // The picker is a window-modal sheet, so it waits for the event loop to come round after this
    // event. With this as its context, the timer is dropped if the screen is destroyed first.
    if (merging)
        QTimer::singleShot(0, this, &AccountsController::merge);
}

// Counts the accounts the books hold, not the visible rows, so folding and searching do not change
// it.
void AccountsController::showCount() {
    count->setText(t(u"journal.count", {{u"count"_s, QString::number(books->accounts().size())}}));
}

// The tree must get the accounts before reload builds rows from it; the other way round the old
// chart would stay on screen. Without a code, the account selected before stays selected.
void AccountsController::redraw(const std::optional<QString> &selecting) {
    tree.tree.setAccounts(books->accounts());
    tree.reload(selecting);
}

void AccountsController::openForm(const std::optional<S::AccountInfo> &account) {
    if (presentsSheet(this))
        return;
    // Only a new account gets a proposed code, worked out from the current selection; an existing
    // one passes an empty string.
    const QString suggestion = account ? QString() : suggestedAccountCode(tree.selected(), tree.tree.accounts());
    QPointer<AccountsController> self(this);
    auto *form = new AccountForm(this, books, account, suggestion, [self](const std::optional<QString> &code) {
        // Dismissed before the tests, so the sheet also closes when the form hands back no code;
        // in that case nothing is redrawn.
        dismissAllSheets(QPointer<QWidget>(self.data()));
        if (!self || !code)
            return;
        self->redraw(code);
        self->showCount();
        self->tree.grid.table()->setFocus(Qt::OtherFocusReason);
    });
    form->open();
}

QCoro::Task<void> AccountsController::deleteSelected() {
    // A copy taken before the question: the selection may change while it is open, and the account
    // deleted must be the one the question named.
    const std::optional<S::AccountInfo> chosen = tree.selected();
    if (isBusy || !mayChange() || !chosen)
        co_return;
    QPointer<AccountsController> self(this);
    kit::Texts::Args args;
    args.insert(u"account"_s, codeAndName(*chosen));
    const QString question = t(u"account.deleteQuestion", args);
    const bool confirmed = co_await confirmDestructive(this, question, t(u"action.delete"));
    // self is tested first, since the screen may have been destroyed during the wait; the same
    // holds after each later wait.
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString id = chosen->id;
    std::function<QCoro::Task<void>()> job = [open, id] { return deleting(open, id); };
    const bool deleted = co_await runBusy(std::move(job));
    if (!self || !deleted)
        co_return;
    // The deleted code will have no row, so the selection goes to its parent. Where there is none,
    // the code now selected is passed on.
    std::optional<QString> selecting = kit::parentCode(*chosen);
    if (!selecting)
        if (const std::optional<S::AccountInfo> now = tree.selected())
            selecting = now->code;
    redraw(selecting);
    showCount();
    tree.grid.table()->setFocus(Qt::OtherFocusReason);
}

// Unfolding just empties the set of folded accounts, while folding lets the tree fill it. Neither
// touches the grid, so reload has to follow.
void AccountsController::foldAll(bool folded) {
    if (folded)
        tree.tree.foldAll();
    else
        tree.tree.folded.clear();
    tree.reload();
    tree.grid.table()->setFocus(Qt::OtherFocusReason);
}

// While another call runs the refresh is skipped, and the screen is only redrawn from what the
// books already hold.
QCoro::Task<void> AccountsController::reload(std::optional<QString> selecting) {
    QPointer<AccountsController> self(this);
    if (!isBusy) {
        const std::shared_ptr<kit::CompanyBooks> open = books;
        std::function<QCoro::Task<void>()> job = [open] { return open->refresh(); };
        // The result is not looked at: after a failed refresh the screen is still redrawn from the
        // books.
        co_await runBusy(std::move(job));
        if (!self)
            co_return;
    }
    // Read after the wait, so a selection the user moved during the refresh is the one kept.
    if (!selecting)
        if (const std::optional<S::AccountInfo> now = tree.selected())
            selecting = now->code;
    redraw(selecting);
    showCount();
}

void AccountsController::pickAccount(const QString &heading, const QList<S::AccountInfo> &candidates,
                                     std::function<void(const S::AccountInfo &)> then) {
    if (presentsSheet(this))
        return;
    QList<S::AccountInfo> active;
    for (const S::AccountInfo &account : candidates)
        if (account.isActive)
            active.append(account);
    auto *picker = new AccountPicker(this, std::move(active), false, heading);
    QPointer<AccountsController> self(this);
    picker->done = [self, then](const std::optional<S::AccountInfo> &account) {
        // The sheet must go before then runs: then may open the next picker, and pickAccount
        // returns at once while a sheet is up.
        dismissAllSheets(QPointer<QWidget>(self.data()));
        if (self && account)
            then(*account);
    };
    picker->open();
}

void AccountsController::merge() {
    // Tested here as well as in the command, because the timer in showEvent calls merge directly.
    if (isBusy || !mayChange())
        return;
    QPointer<AccountsController> self(this);
    pickAccount(t(u"merge.from"), books->accounts(), [self](const S::AccountInfo &from) {
        if (self)
            self->mergeFrom(from);
    });
}

// Leaves out the source by id, so that an account cannot be merged into itself: with A chosen out
// of A, B and C, the second picker is given B and C.
void AccountsController::mergeFrom(const S::AccountInfo &from) {
    QList<S::AccountInfo> others;
    for (const S::AccountInfo &account : books->accounts())
        if (account.id != from.id)
            others.append(account);
    QPointer<AccountsController> self(this);
    pickAccount(t(u"merge.into", {{u"account"_s, codeAndName(from)}}), others,
                [self, from](const S::AccountInfo &into) {
                    // After the second sheet has gone, in a task of its own.
                    if (self)
                        QTimer::singleShot(0, self, [self, from, into] {
                            if (self)
                                self->mergeInto(from, into);
                        });
                });
}

// The accounts come by value because this coroutine outlives the timer callback that starts it;
// references to that callback's captures would dangle after the first wait.
QCoro::Task<void> AccountsController::mergeInto(S::AccountInfo from, S::AccountInfo into) {
    QPointer<AccountsController> self(this);
    kit::Texts::Args args;
    args.insert(u"from"_s, codeAndName(from));
    args.insert(u"into"_s, codeAndName(into));
    const QString question = t(u"merge.question", args);
    const bool confirmed = co_await confirmDestructive(this, question, t(u"action.merge"));
    if (!self || !confirmed)
        co_return;
    auto moved = std::make_shared<qint64>(0);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    const QString fromId = from.id, intoId = into.id;
    std::function<QCoro::Task<void>()> job = [open, fromId, intoId, moved] {
        return mergingJob(open, fromId, intoId, moved);
    };
    const bool merged = co_await runBusy(std::move(job));
    if (!self || !merged)
        co_return;
    redraw(into.code);
    showCount();
    // Has to come after showCount, which writes to the same label and would replace this message.
    // The plain count returns with the next showCount.
    count->setText(t(u"merge.done", {{u"count"_s, QString::number(*moved)}}));
}

// Asks the server for nothing: it redraws from the accounts the books hold by now and keeps the
// selected code.
QCoro::Task<void> AccountsController::imported() {
    std::optional<QString> selecting;
    if (const std::optional<S::AccountInfo> now = tree.selected())
        selecting = now->code;
    redraw(selecting);
    showCount();
    co_return;
}

QCoro::Task<void> AccountsController::import() {
    QPointer<AccountsController> self(this);
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // Sending needs only the books, so it captures no screen; the completion below needs the
    // screen and does nothing once that is gone.
    Send send = [open](QByteArray file, bool checkOnly) { return importing(open, std::move(file), checkOnly); };
    std::function<QCoro::Task<void>()> completed = [self]() -> QCoro::Task<void> {
        return self ? self->imported() : noWork();
    };
    co_await importFile(std::move(send), std::move(completed));
}

} // namespace ui
