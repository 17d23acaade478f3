// The journal entry screen: its commands, saves and steps, and the lines read from a file.
#include "AccountingUI/journals/JournalEntryController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/DocumentController.h"
#include "AccountingUI/framework/DocumentHeader.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/journals/JournalListController.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

// Gives an already finished task. The run callbacks must return a task on every path, so this is
// what they return when the work was synchronous or the screen has gone.
QCoro::Task<void> done() {
    co_return;
}

} // namespace

// The common ground of canVoid(), canApprove() and canPost(): an entry is saved, no job runs, the
// opening read is over and nobody is editing. Those three dereference saved right after this test,
// so it has to stay first in their conditions.
bool JournalEntryController::isSavedIdle() const {
    return !isBusy && !readsOpening && !isEditing && saved.has_value();
}

// Any status but voided qualifies, so a draft, an approved and a posted entry can all be voided. A
// year closing entry cannot, whatever its status.
bool JournalEntryController::canVoid() const {
    return isSavedIdle() && saved->status != S::JournalStatus::voided &&
           saved->kind != S::EntryKind::yearClosing && books->can(u"journals.void"_s);
}

// Approval exists only for a company that requires it; elsewhere this is false for every entry and
// a draft goes straight to posting.
bool JournalEntryController::canApprove() const {
    return isSavedIdle() && saved->status == S::JournalStatus::draft && books->company().requireApproval &&
           books->can(u"journals.approve"_s);
}

// Follows the company's approval rule. Where approval is required, a draft gives false and becomes
// postable once approved; where it is not, the draft itself gives true.
bool JournalEntryController::canPost() const {
    if (!isSavedIdle() || !books->can(u"journals.post"_s))
        return false;
    // An approved entry stays postable even if the company no longer requires approval, since the
    // first test does not look at that setting.
    return saved->status == S::JournalStatus::approved ||
           (saved->status == S::JournalStatus::draft && !books->company().requireApproval);
}

// The account of the line the user is on. Empty when there is no current line, when its index
// falls outside the draft's lines, or when the line has no account yet. The statement command uses
// it both to enable itself and to know what to open.
std::optional<S::AccountInfo> JournalEntryController::lineAccount() const {
    const std::optional<int> at = currentLine();
    if (!at || *at < 0 || *at >= draft.lines.size())
        return std::nullopt;
    return draft.lines[*at].account;
}

// The callbacks hold a QPointer to the screen instead of this, so a command kept after the screen
// is destroyed reads as disabled and runs as nothing. Their conditions are worked out each time
// they are asked, so they follow the state without the list being built again.
CommandList JournalEntryController::commands() {
    QPointer<JournalEntryController> self(this);
    // Weaker than settled below: stepping, the list, the search, the empty sheet and refresh do
    // not wait for the opening read, only for a running job.
    const auto idle = [self] { return self && !self->isBusy; };
    // The entry's own commands wait for what the screen opens on to be read, as a loading screen has them.
    const auto settled = [self] { return self && !self->isBusy && !self->readsOpening; };
    const auto editing = [settled, self] { return settled() && self->isEditing; };
    const auto savedIdle = [self] { return self && self->isSavedIdle(); };
    const auto may = [self](const QString &key) { return self && self->books->can(key); };
    // Read once, when the list is built, and used only for whether approve and post sit in the
    // toolbar. Whether they are enabled is asked of the company afresh by canApprove() and
    // canPost().
    const bool approval = books->company().requireApproval;

    using D = DocumentCommand;
    const Command view = documentCommand(D::view, idle, [self]() -> QCoro::Task<void> {
        if (self)
            self->openList(false);
        return done();
    });
    // Makes the callback for one direction. The direction is captured by value because the
    // callback runs long after this call has returned.
    const auto stepper = [self](S::JournalStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->step(to) : done(); };
    };
    const Command first = documentCommand(D::first, idle, stepper(S::JournalStep::first));
    const Command previous = documentCommand(D::previous, idle, stepper(S::JournalStep::previous));
    const Command next = documentCommand(D::next, idle, stepper(S::JournalStep::next));
    const Command last = documentCommand(D::last, idle, stepper(S::JournalStep::last));

    // The saved entry's file as the server renders it; asked for only while an entry is saved.
    const auto file = [self](S::ReportFormat format) -> Produce {
        // The books and the id are copied out of the screen at once, so the returned producer can
        // run later without it and still names the entry that was shown when the command started.
        // self is dereferenced here unchecked: callers test self and saved first.
        const std::shared_ptr<kit::CompanyBooks> held = self->books;
        const QString id = self->saved ? self->saved->id : QString();
        return [held, id, format] { return held->journalFile(id, format); };
    };
    Command preview{
        .id = u"preview"_s, .icon = u"doc.text.magnifyingglass"_s, .key = functionKey(8), .inToolbar = false};
    preview.isEnabled = savedIdle;
    preview.run = [self, file]() -> QCoro::Task<void> {
        return self && self->saved ? self->preview(file(S::ReportFormat::pdf)) : done();
    };
    Command print{.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)};
    print.isEnabled = savedIdle;
    print.run = [self, file]() -> QCoro::Task<void> {
        return self && self->saved ? self->print(file(S::ReportFormat::pdf), false) : done();
    };
    const Command find = documentCommand(D::search, idle, [self]() -> QCoro::Task<void> {
        if (self)
            self->openList(true);
        return done();
    });
    const Command cancel = documentCommand(
        D::cancel, editing, [self]() -> QCoro::Task<void> { return self ? self->cancelEditing() : done(); });
    // The permission is tested here for the button and again in save(), so calling save() by
    // another way meets the same rule.
    const Command saving = documentCommand(
        D::save, [editing, may] { return editing() && may(u"journals.edit"_s); },
        [self]() -> QCoro::Task<void> { return self ? self->save() : done(); });
    const Command remove = documentCommand(
        D::remove, [self] { return self && self->canVoid(); },
        [self]() -> QCoro::Task<void> { return self ? self->voidAction() : done(); });
    // mayEdit() judges the entry itself, its status, kind and currencies, while the permission
    // judges the user; both have to agree.
    const Command change = documentCommand(
        D::edit,
        [settled, self, may] {
            return settled() && !self->isEditing && self->mayEdit() && may(u"journals.edit"_s);
        },
        [self]() -> QCoro::Task<void> {
            if (self)
                self->edit();
            return done();
        });
    // Also enabled while another entry is being edited, as step() asks about unsaved changes
    // first. The empty step stands for a new entry.
    const Command fresh = documentCommand(
        D::create, [settled, may] { return settled() && may(u"journals.edit"_s); },
        [self]() -> QCoro::Task<void> { return self ? self->step(std::nullopt) : done(); });

    Command approve{.id = u"approve"_s, .icon = u"checkmark"_s, .inToolbar = approval};
    approve.isEnabled = [self] { return self && self->canApprove(); };
    approve.run = [self]() -> QCoro::Task<void> { return self ? self->approveEntry() : done(); };
    Command post{.id = u"post"_s,
                 .icon = u"checkmark.seal"_s,
                 .key = u"\r"_s,
                 .flags = commandModifier,
                 .inToolbar = approval};
    post.isEnabled = [self] { return self && self->canPost(); };
    post.run = [self]() -> QCoro::Task<void> { return self ? self->postEntry() : done(); };
    Command import{.id = u"importExcel"_s, .icon = u"square.and.arrow.down.on.square"_s, .inToolbar = false};
    import.isEnabled = [ editing, may ] { return editing() && may(u"journals.edit"_s);
};
import.run = [self]()->QCoro::Task<void> { return self ? self->importLines() : done();
}; // namespace ui
Command sheet{.id = u"emptySheet"_s, .icon = u"tablecells"_s, .inToolbar = false};
sheet.isEnabled = idle;
sheet.run = [self]() -> QCoro::Task<void> {
    if (!self)
        return done();
    // The producer holds the books itself and so does not reach through the screen when it is
    // called.
    const std::shared_ptr<kit::CompanyBooks> held = self->books;
    return self->exportFile(FileType::spreadsheet, true, std::nullopt,
                            [held] { return held->openingSheet(); });
};
Command copy{.id = u"copyJournal"_s, .icon = u"plus.square.on.square"_s, .inToolbar = false};
copy.isEnabled = [savedIdle, may] { return savedIdle() && may(u"journals.edit"_s); };
copy.run = [self]() -> QCoro::Task<void> {
    // The copy goes in as a prepared draft, which start() marks as changed, so leaving it asks
    // first. The kind passed here has no effect: start() applies it only when no draft is given,
    // so the copy keeps the kind that copied() gave it.
    if (self && !self->isEditing && self->saved)
        self->start(self->draft.copied(self->books->workingDay()), std::nullopt, S::EntryKind::standard);
    return done();
};
Command excel{.id = u"excel"_s, .icon = u"tablecells"_s, .key = functionKey(7), .inToolbar = false};
excel.isEnabled = savedIdle;
excel.run = [self, file]() -> QCoro::Task<void> {
    return self && self->saved
               ? self->exportFile(FileType::spreadsheet, true, std::nullopt, file(S::ReportFormat::xlsx))
               : done();
};
Command statement{
    .id = u"statement"_s, .icon = u"list.bullet.rectangle"_s, .key = functionKey(12), .inToolbar = false};
// Neither idle nor saved is asked for: the statement can be opened in the middle of typing, as
// soon as the current line has an account.
statement.isEnabled = [self, may] { return self && self->lineAccount() && may(u"reports.view"_s); };
statement.run = [self]() -> QCoro::Task<void> {
    if (self)
        self->openStatement();
    return done();
};
// No action is handed over here; the longer one is set just below.
Command dropLine = documentCommand(
    DocumentCommand::deleteLine, [self] { return self && self->isEditing; }, nullptr);
dropLine.run = [self]() -> QCoro::Task<void> {
    // Only from a cell being typed: the line is the one the user is on.
    if (!self || !self->isEditing)
        return done();
    // With no field being edited, or one without a cell position, nothing is deleted, although the
    // command is enabled during all editing.
    const QLineEdit *field = self->editedField();
    if (!field || !self->cellPosition(field))
        return done();
    return self->deleteLine();
};
Command attachments{.id = u"attachments"_s, .icon = u"paperclip"_s, .inToolbar = false};
attachments.isEnabled = savedIdle;
attachments.run = [self]() -> QCoro::Task<void> {
    if (self && self->saved)
        openAttachments(self, self->books, kit::AttachedDocument::journal, self->saved->id,
                        self->books->can(u"journals.edit"_s));
    return done();
};
Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
history.isEnabled = [savedIdle, may] { return savedIdle() && may(u"audit.view"_s); };
history.run = [self]() -> QCoro::Task<void> {
    if (self && self->saved)
        openLog(self, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, self->saved->id, false),
                self->t(u"documentType.journal") + u' ' + self->saved->numberText);
    return done();
};
Command refresh{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s, .key = functionKey(5), .inToolbar = false};
// Allowed during editing too, because reloadReferences() then renews only the lists behind the
// searches and leaves the typed draft alone.
refresh.isEnabled = idle;
refresh.run = [self]() -> QCoro::Task<void> { return self ? self->reload() : done(); };
return {view,   first,  previous, next,      last,     std::nullopt, preview, print,  find,
        cancel, saving, remove,   change,    fresh,    std::nullopt, approve, post,   import,
        sheet,  copy,   excel,    statement, dropLine, attachments,  history, refresh};
}

// Moves to another entry, or to a new one when no direction is given. Both replace the draft, so
// mayDiscard() is asked first. A new entry needs no reading and is started directly; a direction
// is read by go() as a busy job.
QCoro::Task<void> JournalEntryController::step(std::optional<S::JournalStep> to) {
    if (isBusy)
        co_return;
    QPointer<JournalEntryController> self(this);
    const bool discard = co_await mayDiscard();
    // The screen may close or another job may start while the question is open, so both are looked
    // at again after the wait.
    if (!self || !discard || isBusy)
        co_return;
    if (!to) {
        missedNewest = false; // the user's own new entry: F5 keeps it
        start(std::nullopt, std::nullopt, S::EntryKind::standard);
        co_return;
    }
    const S::JournalStep direction = *to;
    const std::function<QCoro::Task<void>()> job = [self, direction] {
        return self ? self->go(direction) : done();
    };
    co_await runBusy(job);
}

// The job itself is reloadReferences(), which decides whether the shown entry is read again or
// only the lists.
QCoro::Task<void> JournalEntryController::reload() {
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self] {
        return self ? self->reloadReferences() : done();
    };
    co_await runBusy(job);
}

// Opens the shown entry for typing. saved stays set, which is what tells a change to a stored
// entry from a new one. isChanged is not touched, so cancelling before anything is typed asks no
// question.
void JournalEntryController::edit() {
    if (isBusy || isEditing || !mayEdit() || !books->can(u"journals.edit"_s))
        return;
    isEditing = true;
    refreshFields();
    focus(dateField);
}

// saveDraft() is handed saveEntry() as the step that sends the finished input, so the answer is
// shown there and not here.
QCoro::Task<void> JournalEntryController::save() {
    if (isBusy || !isEditing || !books->can(u"journals.edit"_s))
        co_return;
    co_await saveDraft(this, &JournalEntryController::saveEntry);
}

// Asks for the reason and then voids. The entry is not held during the question: changeSaved(),
// reached through voidEntry(), looks at saved and isBusy again before it starts.
QCoro::Task<void> JournalEntryController::voidAction() {
    if (!canVoid())
        co_return;
    std::optional<kit::Day> proposed;
    // Only a posted entry gets a proposed day for its reversal, namely its own date. For a draft
    // or an approved entry the question is asked with no day proposed.
    if (saved->status == S::JournalStatus::posted)
        proposed = kit::Day::fromIso(saved->date);
    QPointer<JournalEntryController> self(this);
    const std::optional<VoidReason> answer =
        co_await askVoidReason(this, u"journal"_s, saved->numberText, proposed);
    if (!self || !answer)
        co_return;
    co_await voidEntry(answer->reason, answer->reversalDay);
}

// Uses a journal list that is already open before making another, so repeated calls do not pile up
// lists.
void JournalEntryController::openList(bool withSearch) {
    if (!app)
        return;
    JournalListController *found = nullptr;
    const bool brought = app->bringForward([&found](const ScreenController *screen) {
        // The cast gives null for every other kind of screen, so found is set only on a match, and
        // returning whether it is null is the answer to the search. The const is cast away because
        // editSearch() is called on the list afterwards.
        found = qobject_cast<JournalListController *>(const_cast<ScreenController *>(screen));
        return found != nullptr;
    });
    // No list was brought forward, so one is created with an empty search. Without open books
    // there is nothing to list and nothing happens.
    if (!brought) {
        std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
        if (!open)
            return;
        found = new JournalListController(open, kit::JournalSearch());
        app->push(found);
    }
    if (withSearch && found)
        found->editSearch();
}

// The statement is opened for the account of the current line with a default filter, and is on the
// screen stack before it is refreshed and focused.
void JournalEntryController::openStatement() {
    const std::optional<S::AccountInfo> account = lineAccount();
    if (!account || !app)
        return;
    std::shared_ptr<kit::CompanyBooks> open = app->openBooks();
    if (!open)
        return;
    auto *statement = new StatementController(open, *account, kit::ReportFilter());
    app->push(statement);
    statement->refreshAndFocus();
}

// The permission and state are tested before the file is asked for, so the user does not pick a
// file that cannot be used. readLines() tests the state again, as it may change while the question
// is open.
QCoro::Task<void> JournalEntryController::importLines() {
    if (isBusy || !isEditing || !books->can(u"journals.edit"_s))
        co_return;
    QPointer<JournalEntryController> self(this);
    std::optional<PickedFile> picked = co_await askImportFile();
    if (!self || !picked)
        co_return;
    co_await readLines(std::move(picked->bytes));
}

// ---- The server's side

QCoro::Task<void> JournalEntryController::saveEntry(S::JournalInput input) {
    QPointer<JournalEntryController> self(this);
    // saved goes along with the input: empty for a new entry, otherwise the stored entry being
    // changed. If the call throws, nothing below runs, so the draft stays as typed and editing
    // goes on.
    S::JournalView stored = co_await books->saveJournal(std::move(input), saved);
    if (!self)
        co_return;
    showJournal(stored);
    refreshFields();
}

// The shared ending of approving, posting and voiding: waits for the call and shows the entry it
// returns. If the call throws, the shown entry stays as it was.
QCoro::Task<void> JournalEntryController::guarded(QCoro::Task<S::JournalView> call) {
    QPointer<JournalEntryController> self(this);
    S::JournalView changed = co_await std::move(call);
    if (!self)
        co_return;
    showJournal(changed);
    refreshFields();
}

// Runs one of the server's status changes on the saved entry as a busy job. Does nothing without a
// saved entry or while another job runs.
QCoro::Task<void>
JournalEntryController::changeSaved(std::function<QCoro::Task<S::JournalView>(S::JournalView)> call) {
    if (!saved || isBusy)
        co_return;
    // A copy, so the job works on the entry as it stood when the command was given, whatever saved
    // holds by the time it runs.
    const S::JournalView entry = *saved;
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, entry, call] {
        return self ? self->guarded(call(entry)) : done();
    };
    co_await runBusy(job);
}

QCoro::Task<void> JournalEntryController::approveEntry() {
    // The callback captures the books and not the screen, so it does not depend on the screen's
    // life; postEntry() and voidEntry() do the same.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved([held](S::JournalView entry) { return held->approve(std::move(entry)); });
}

QCoro::Task<void> JournalEntryController::postEntry() {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved([held](S::JournalView entry) { return held->post(std::move(entry)); });
}

QCoro::Task<void> JournalEntryController::voidEntry(QString reason, std::optional<kit::Day> on) {
    const std::shared_ptr<kit::CompanyBooks> held = books;
    return changeSaved(
        [held, reason, on](S::JournalView entry) { return held->voidJournal(std::move(entry), reason, on); });
}

// Steps relative to the shown entry. A new entry has no id, so the step is then asked for without
// a starting point. When nothing is found the present entry stays as it is.
QCoro::Task<void> JournalEntryController::go(S::JournalStep to) {
    QPointer<JournalEntryController> self(this);
    const std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    QCoro::Task<S::JournalView> reading = books->journal(to, from);
    const std::optional<S::JournalView> found =
        co_await readStep(this, std::move(reading), false, u"client.noMoreJournals"_s);
    if (!self || !found)
        co_return;
    showJournal(*found);
    refreshFields();
}

// The order matters: the books are refreshed first, the searches are rebuilt from them, and only
// then is the entry read again, because showJournal() matches its lines against the books'
// accounts and cost centres.
QCoro::Task<void> JournalEntryController::reloadReferences() {
    QPointer<JournalEntryController> self(this);
    co_await books->refresh();
    if (!self)
        co_return;
    rebuildSearches();
    // The newest the opening could not read is read now, as the opening would have, over the new entry left
    // in its place while nothing was typed into it.
    if (missedNewest && !saved && !isChanged) {
        co_await showNewest();
        co_return;
    }
    // An entry being typed keeps its draft; it gains only the renewed searches.
    if (isEditing || !saved)
        co_return;
    S::JournalView again = co_await books->journal(saved->id);
    // Tested again after the read, since showJournal() replaces the draft and ends the editing.
    if (!self || isEditing)
        co_return;
    showJournal(again);
    refreshFields();
}

QCoro::Task<void> JournalEntryController::readLines(QByteArray file) {
    if (!isEditing)
        co_return;
    // Takes the text still being typed into the draft before lines are added to it. The busy test
    // comes after, so the typing is taken even when the import cannot start.
    commitCurrent();
    if (isBusy)
        co_return;
    QPointer<JournalEntryController> self(this);
    const std::function<QCoro::Task<void>()> job = [self, file] {
        return self ? self->readLinesJob(file) : done();
    };
    co_await runBusy(job);
}

// All or nothing: when the file's errors are refused the draft is left untouched, and no line of
// the file gets in.
QCoro::Task<void> JournalEntryController::readLinesJob(QByteArray file) {
    QPointer<JournalEntryController> self(this);
    S::JournalLinesFile read = co_await books->readJournalLines(std::move(file));
    if (!self)
        co_return;
    if (FileErrors::refused(this, read.errors))
        co_return;
    QList<kit::JournalDraft::Line> added;
    for (const S::JournalFileLine &each : std::as_const(read.lines))
        added.append(line(each));
    draft.lines = withAdded(linesWithItems(draft.lines), added);
    // These lines did not come through typing, so the flag is set by hand; without it mayDiscard()
    // would let them go unasked.
    isChanged = true;
    refreshFields();
}

// Turns one line of the file into a draft line. The account comes as an id and is looked up in the
// books; if it is not there the line is still made, with its amounts and description but no
// account for the user to see.
kit::JournalDraft::Line JournalEntryController::line(const S::JournalFileLine &read) const {
    kit::JournalDraft::Line made;
    for (const S::AccountInfo &account : books->accounts())
        if (account.id == read.accountId) {
            made.account = account;
            break;
        }
    made.debit = kit::Amount::api(read.debit);
    made.credit = kit::Amount::api(read.credit);
    // A line without a description gets an empty one.
    made.description = read.description.value_or(QString());
    return made;
}

} // namespace ui
