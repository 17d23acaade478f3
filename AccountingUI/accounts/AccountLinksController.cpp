/*
 * Lets the user choose the company's default accounts, one account field per key, and sends back
 * just the keys whose account differs. The first show event starts load, which runs reading inside
 * runBusy; reading stores the links in kept, fills the fields through show and records in given
 * what they received. Edits become the field's account through commit or the picker, and changes
 * compares the fields with given. save commits the field being edited, takes that difference, and
 * saving sends it and then brings kept and given up to date. Work that waits holds the screen by
 * QPointer and checks it afterwards, because the screen can be closed meanwhile.
 */
#include "AccountingUI/accounts/AccountLinksController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// Builds the fields empty and disabled; enableFields opens them once the links have been read and
// the user may manage accounts. Every widget is put into both arrangements, so a change of
// arrangement moves the same fields and keeps what they hold.
AccountLinksController::AccountLinksController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)) {
    const QList<S::AccountInfo> accounts = books->accounts();
    auto *grid = new QWidget;
    auto *fitting = new FittingGrid(grid);
    this->fitting = fitting;
    // The two halves side by side, or, in a view too narrow for them, the trailing one under the leading.
    beside = fitting->addArrangement();
    QGridLayout *under = fitting->addArrangement();
    for (QGridLayout *cells : {beside, under}) {
        cells->setHorizontalSpacing(8);
        cells->setVerticalSpacing(7);
    }
    const QList<S::DefaultAccountKey> keys = api::allCases<S::DefaultAccountKey>();
    for (int i = 0; i < keys.size(); ++i) {
        auto *field = new AccountField(accounts, true);
        field->setFixedSize(110, 24);
        field->setAccount(std::nullopt);
        field->setEnabled(false);
        // The filter sees Tab, Enter and Escape before the field does, which lets eventFilter
        // commit first and then decide where the focus goes.
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, field, &AccountField::suggest);
        QPointer<AccountLinksController> self(this);
        QPointer<AccountField> entered(field);
        field->onPick = [self, entered] {
            if (self && entered && self->commit(entered))
                self->moveFocus(entered, +1);
        };
        // The order of this list is also the order in which moveFocus walks the fields.
        fields.append({keys[i], field});
        auto *label = new QLabel(t(u"link."_s + api::wire(keys[i])));
        label->setForegroundRole(QPalette::PlaceholderText);
        field->nameLabel->setMinimumWidth(140);
        // The first sixteen go down the leading half, the rest down the trailing one.
        const int row = i < 16 ? i : i - 16;
        // Each half takes three columns: caption, field, name. Key 17 lands in row 1 with its
        // caption in column 4, field in 5 and name in 6; key 1 has the same row in columns 0 to 2.
        const int column = i < 16 ? 0 : 4;
        fitting->put(beside, label, row, column, 1, 1, Qt::AlignLeading | Qt::AlignVCenter);
        fitting->put(beside, field, row, column + 1);
        fitting->put(beside, field->nameLabel, row, column + 2);
        fitting->put(under, label, i, 0, 1, 1, Qt::AlignLeading | Qt::AlignVCenter);
        fitting->put(under, field, i, 1);
        fitting->put(under, field->nameLabel, i, 2);
    }
    // Column 3 holds no widget; its minimum width is the gap between the halves.
    beside->setColumnMinimumWidth(3, 20);
    under->setColumnStretch(2, 1); // room to spare goes to the names, the captions keep to their width
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    auto *gridRow = new QWidget;
    auto *line = new QHBoxLayout(gridRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(grid);
    line->addStretch(1);
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    own->addWidget(makeFormStack({gridRow, message, spacer}));
}

QString AccountLinksController::screenTitle() const {
    return t(u"screen.accountLinks");
}

// Carries the loaded links, the given ids and the accounts now in the fields over to the new
// screen, so changes finds the same unsaved edits there.
ScreenController *AccountLinksController::freshCopy() {
    auto *copy = new AccountLinksController(books);
    copy->kept = kept;
    copy->given = given;
    // Without this the first show event would load the links and overwrite the copied edits.
    copy->started = true; // nothing to load again
    for (int i = 0; i < fields.size(); ++i)
        copy->fields[i].second->setAccount(fields[i].second->account());
    copy->enableFields();
    return copy;
}

CommandList AccountLinksController::commands() {
    QPointer<AccountLinksController> self(this);
    // Evaluated anew at each call: the links must have been read, no job may be running and the
    // user needs the permission. Saving before the first load would have nothing to compare with.
    const auto mayChange = [self] {
        return self && self->kept && !self->isBusy && self->books->can(u"accounts.manage"_s);
    };
    Command saving{.id = u"save"_s,
                   .icon = u"square.and.arrow.down"_s,
                   .key = u"s"_s,
                   .flags = commandModifier,
                   .also = functionKey(2)};
    saving.isEnabled = mayChange;
    saving.run = [self]() -> QCoro::Task<void> { return self ? self->save() : noWork(); };
    Command searching{.id = u"search"_s, .icon = u"magnifyingglass"_s, .key = functionKey(1)};
    // Searching also needs a field with the focus, because the picked account goes into that
    // field.
    searching.isEnabled = [self, mayChange] { return mayChange() && self->editedField(); };
    searching.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->search();
        return noWork();
    };
    const Command close = closeCommand(this);
    return {saving, searching, std::nullopt, close};
}

std::optional<QString> AccountLinksController::idIn(const AccountField *field) const {
    return field->account() ? std::optional<QString>(field->account()->id) : std::nullopt;
}

// An entry with an id sets the link, an entry holding none removes it. A field given "a" that now
// holds "b" yields "b", one that was cleared yields none, and one still holding "a" is left out.
AccountLinksController::Changes AccountLinksController::changes() const {
    Changes changed;
    if (!kept)
        return changed;
    for (const auto &[key, field] : fields) {
        const std::optional<QString> now = idIn(field);
        if (now != given.value(key))
            changed.insert(key, now);
    }
    return changed;
}

// An id the books have no account for leaves its field empty and its given value none. The two
// then compare equal, so changes does not report the link, while kept still has it.
void AccountLinksController::show(const Links &links) {
    QHash<QString, S::AccountInfo> byId;
    for (const S::AccountInfo &account : books->accounts())
        byId.insert(account.id, account);
    given.clear();
    for (const auto &[key, field] : fields) {
        std::optional<S::AccountInfo> account;
        if (const auto it = links.find(key); it != links.end() && byId.contains(*it))
            account = byId.value(*it);
        field->setAccount(account);
        given.insert(key, account ? std::optional<QString>(account->id) : std::nullopt);
    }
}

// Nothing here follows the state by itself: call it again after kept, isBusy or the permission has
// changed.
void AccountLinksController::enableFields() {
    const bool enabled = kept && !isBusy && books->can(u"accounts.manage"_s);
    for (const auto &[key, field] : fields)
        field->setEnabled(enabled);
    fitNames();
}

// The halves stand side by side only where every name shown reads whole; one under the other the names take
// the room left, a name longer than that ending in an ellipsis.
void AccountLinksController::fitNames() {
    // Starts from the minimum width the constructor gives the name labels, so short or empty names
    // do not shrink the columns below it.
    int widest = 140;
    for (const auto &[key, field] : fields)
        widest = std::max(widest, field->nameLabel->sizeHint().width());
    if (beside->columnMinimumWidth(2) == widest)
        return;
    // Columns 2 and 6 are the name columns of the two halves. Both get the widest name of either
    // half: with names 150 and 210 wide, both become 210.
    beside->setColumnMinimumWidth(2, widest);
    beside->setColumnMinimumWidth(6, widest);
    fitting->invalidate();
}

QCoro::Task<void> AccountLinksController::load() {
    QPointer<AccountLinksController> self(this);
    // The job is a named local, so it stays alive in this coroutine's frame for the whole wait.
    const std::function<QCoro::Task<void>()> job = [self] { return self ? self->reading() : noWork(); };
    co_await runBusy(job);
    if (!self)
        co_return;
    // Runs after a failed reading too. If no links were ever stored, kept is none, the fields stay
    // disabled and the focus is left where it is.
    enableFields();
    if (!fields.isEmpty() && fields.first().second->isEnabled()) {
        fields.first().second->setFocus(Qt::OtherFocusReason);
        fields.first().second->selectAll();
    }
}

QCoro::Task<void> AccountLinksController::reading() {
    QPointer<AccountLinksController> self(this);
    const Links links = co_await books->accountLinks();
    // After the wait the members may be gone, so the pointer is tested before kept is touched.
    if (!self)
        co_return;
    kept = links;
    show(links);
}

// Turns the typed text into the field's account. An exception from the field is shown as the
// screen's message and becomes false, which callers use to keep the focus in place; on success an
// older message is cleared and the name column is measured again.
bool AccountLinksController::commit(AccountField *field) {
    try {
        field->commit();
    } catch (...) {
        // The class name is needed because show(const Links &) in this class hides the base
        // overloads.
        ScreenController::show(std::current_exception());
        return false;
    }
    clearMessage();
    fitNames();
    if (onChange)
        onChange();
    return true;
}

void AccountLinksController::moveFocus(AccountField *from, int step) {
    const qsizetype count = fields.size();
    for (qsizetype i = 0; i < count; ++i)
        if (fields[i].second == from) {
            // Adding count keeps the index from going negative, so the focus wraps at both ends:
            // with 20 fields, a step of -1 from field 0 gives 19, and +1 from 19 gives 0.
            AccountField *target = fields[(i + step + count) % count].second;
            // The field being left receives this same reason in its FocusOut, so eventFilter does
            // not take the move for a mouse click and commit a second time.
            target->setFocus(Qt::TabFocusReason);
            target->selectAll();
            return;
        }
}

AccountField *AccountLinksController::editedField() const {
    for (const auto &[key, field] : fields)
        if (field->hasFocus())
            return field;
    return nullptr;
}

QCoro::Task<void> AccountLinksController::save() {
    QPointer<AccountLinksController> self(this);
    // Text still being typed must be committed before the changes are gathered. If it is refused,
    // nothing is sent and the screen stays open.
    if (AccountField *field = editedField(); field && !commit(field)) {
        QApplication::beep();
        co_return;
    }
    const Changes changed = changes();
    // With nothing to send, saving just leaves the screen without a call.
    if (changed.isEmpty()) {
        if (app)
            app->goBack();
        co_return;
    }
    const std::function<QCoro::Task<void>()> job = [self, changed] {
        return self ? self->saving(changed) : noWork();
    };
    // The screen is left only when the job succeeded; otherwise it stays open with the edits still
    // in its fields.
    const bool saved = co_await runBusy(job);
    if (self && saved && app)
        app->goBack();
}

// Takes the changes by value, so the coroutine owns them across the wait. kept can be dereferenced
// here because changes is empty until the links have been read.
QCoro::Task<void> AccountLinksController::saving(Changes changed) {
    QPointer<AccountLinksController> self(this);
    co_await books->saveAccountLinks(changed);
    if (!self)
        co_return;
    // Reached only if the call did not throw. Moving kept and given forward together makes the
    // saved accounts the new baseline, so changes no longer reports them; after a failure both
    // stay as they were and the save can be repeated.
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        if (*it)
            kept->insert(it.key(), **it);
        else
            kept->remove(it.key());
        given.insert(it.key(), *it);
    }
}

// Works on the field that has the focus and does nothing while another sheet is open.
void AccountLinksController::search() {
    AccountField *field = editedField();
    if (!field || presentsSheet(this))
        return;
    field->popup->hide();
    // Inactive accounts are not offered for picking, although the fields themselves were built
    // with the full account list.
    QList<S::AccountInfo> active;
    for (const S::AccountInfo &account : books->accounts())
        if (account.isActive)
            active.append(account);
    // The books are handed over only for a user who may manage accounts; others get a picker with
    // a null pointer there.
    auto *picker = new AccountPicker(this, std::move(active), true, std::nullopt,
                                     books->can(u"accounts.manage"_s) ? books : nullptr);
    QPointer<AccountLinksController> self(this);
    QPointer<AccountField> entered(field);
    // A picked account moves the focus on to the next field. Closing without one returns it to the
    // field the search began from, with its text selected.
    picker->done = [self, entered](const std::optional<S::AccountInfo> &account) {
        dismissAllSheets(QPointer<QWidget>(self.data()));
        if (!self || !entered)
            return;
        if (account) {
            entered->setAccounts(*account);
            self->fitNames();
            if (self->onChange)
                self->onChange();
            self->moveFocus(entered, +1);
        } else {
            entered->setFocus(Qt::OtherFocusReason);
            entered->selectAll();
        }
    };
    picker->open();
}

// Returning true consumes the key, returning false lets the field handle the event as usual.
bool AccountLinksController::eventFilter(QObject *watched, QEvent *event) {
    auto *field = qobject_cast<AccountField *>(watched);
    if (!field)
        return ScreenController::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving by a click elsewhere ends the editing; the keys below commit themselves.
        if (reason == Qt::MouseFocusReason)
            commit(field);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The field gets the first say: a key it takes as a command of its own goes no further and
    // does not commit or leave the screen.
    if (field->doCommand(key->key()))
        return true;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both step backwards.
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
        if (commit(field))
            moveFocus(field, back ? -1 : +1);
        else
            QApplication::beep();
        // The key is consumed even when the commit failed, since Qt would otherwise move the focus
        // on Tab and leave the refused text behind.
        return true;
    }
    case Qt::Key_Escape:
        // Escape leaves without committing the text in the field.
        if (app)
            app->goBack();
        return true;
    default:
        return false;
    }
}

// A screen can be hidden and shown again, so started limits the loading to the first time and
// later shows keep the user's edits.
void AccountLinksController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    if (started)
        return;
    started = true;
    load();
}

void AccountLinksController::hideEvent(QHideEvent *event) {
    // The suggestion popups are closed with the screen so that none stays open after it.
    for (const auto &[key, field] : fields)
        field->popup->hide();
    ScreenController::hideEvent(event);
}

} // namespace ui
