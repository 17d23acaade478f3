/*
 * Carries one treasury document through opening, stepping, editing, voiding, approving and
 * reloading. The view in saved is the document as the server last gave it, draft is what the user
 * edits, and isEditing and isChanged say how the two stand. Most commands pass a job to runBusy; a
 * view that comes back goes through show and then showDraft. Code that goes on using the screen
 * after an await first checks a QPointer, as the screen can be deleted meanwhile. mayDiscard
 * stands before the steps that would drop a changed draft.
 */
#include "AccountingUI/framework/TreasuryScreen.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/OpeningRead.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/framework/keys/OpeningInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Inactive centres are left out before the search is built, so neither their code nor their names
// can be found through it.
kit::CodeSearch<S::CostCentreInfo> activeCentres(const QList<S::CostCentreInfo> &all) {
    QList<S::CostCentreInfo> active;
    for (const S::CostCentreInfo &centre : all)
        if (centre.isActive)
            active.append(centre);
    return kit::CodeSearch<S::CostCentreInfo>(
        active, [](const S::CostCentreInfo &c) { return c.code; },
        [](const S::CostCentreInfo &c) {
            return std::make_pair(c.nameAr, std::optional<QString>(c.nameEn));
        });
}

} // namespace

// branches and centres are filled through the member books, not the parameter, so books has to be
// declared before both of them in the class: members are initialised in the order of their
// declaration.
template <class View, class Draft>
TreasuryScreen<View, Draft>::TreasuryScreen(const std::shared_ptr<kit::CompanyBooks> &openBooks, Draft first,
                                            QString right, QWidget *parent)
    : TypingScreen(parent), books(openBooks), editRight(std::move(right)), draft(std::move(first)),
      branches(books->branches()), centres(activeCentres(books->costCentres())),
      dateField(new DateField(std::nullopt)) {
    askConfirm = [this](QString message, QString destructive) {
        return confirmDestructive(this, std::move(message), std::move(destructive));
    };
}

template <class View, class Draft>
QString TreasuryScreen<View, Draft>::firstActiveBranch(const QList<S::BranchInfo> &list) {
    // The order of the list decides which active branch is taken; an empty id means that none is
    // active.
    for (const S::BranchInfo &branch : list)
        if (branch.isActive)
            return branch.id;
    return {};
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::hasUnsavedChanges() const {
    // The field being typed into gives its text to the draft only once it is left.
    return (isChanged && !draft.isEmpty()) || (isEditing && holdsUntakenTyping(this, editedField()));
}

template <class View, class Draft> QString TreasuryScreen<View, Draft>::unsavedQuestion() const {
    return t(u"voucher.unsaved");
}

template <class View, class Draft> std::optional<Place> TreasuryScreen<View, Draft>::place() const {
    // A document not saved yet has no id by which it could be found again.
    if (!saved)
        return std::nullopt;
    Place kept;
    kept.type = documentKind();
    kept.id = saved->id;
    return kept;
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::markChanged() {
    // Set before onChange runs, so a listener that asks the screen about its changes gets the new
    // answer.
    isChanged = true;
    fieldTaken();
    if (onChange)
        onChange();
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::takeField(QLineEdit *field) {
    // The copy lets the draft be compared after the commit: a field retyped to the value it
    // already had does not mark the document as changed. When commit throws, the lines after it
    // are skipped, so the field keeps its modified mark and still counts as typing not taken.
    const Draft before = draft;
    commit(field);
    field->setModified(false); // taken: what it shows is the draft's
    if (!(draft == before))
        markChanged();
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::keepTyped() {
    if (QLineEdit *field = editedField(); field && isEditing) {
        putSuggestionsAway(field); // what passes as typed; a suggestion is the user's to take
        try {
            takeField(field);
            // takeField reaches fieldTaken only through markChanged, that is, when the draft
            // changed; this call covers a field whose value came out the same.
            fieldTaken();
        } catch (...) {
            // a value that does not pass stays the field's typing, which the copy's field is given
        }
    }
}

// The draft is copied as it stands. Typing that keepTyped has not moved into it before is not part
// of what is handed over by these assignments.
template <class View, class Draft> void TreasuryScreen<View, Draft>::copyStateTo(TreasuryScreen &copy) const {
    copy.draft = draft;
    copy.saved = saved;
    copy.suggested = suggested; // a rebuilt copy asks for none: the number shown on a new document
    copy.isChanged = isChanged;
    copy.isEditing = isEditing;
    copy.missedNewest = missedNewest;
    openingInto(copy);
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::isSettled() const {
    // readsOpening covers the time from the first show until open() has its answer, so the
    // commands that ask for a settled screen stay disabled through the whole opening.
    return !isBusy && !readsOpening;
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::mayPrint() const {
    // The file is made from the saved document, so printing waits until editing has ended.
    // mayVoid, mayApprove and the entry and history commands build on this test; its check of
    // saved is what lets mayApprove read the status directly.
    return isSettled() && !isEditing && saved.has_value();
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::isSavedEditable() const {
    // Also false when nothing is saved, which is why edit() and its command test for a missing
    // saved document separately.
    return saved && saved->status != S::TreasuryStatus::voided;
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::mayVoid() const {
    return mayPrint() && isSavedEditable() && books->can(u"treasury.void"_s);
}

template <class View, class Draft> bool TreasuryScreen<View, Draft>::mayApprove() const {
    return mayPrint() && saved->status == S::TreasuryStatus::waiting && books->can(u"treasury.approve"_s);
}

template <class View, class Draft>
typename TreasuryScreen<View, Draft>::SharedCommands TreasuryScreen<View, Draft>::sharedCommands() {
    // The commands may be kept longer than the screen. Their closures hold this guarded pointer,
    // and a condition asked after the screen is gone gives false.
    QPointer<TreasuryScreen> self(this);
    // Enough for the four stepping commands, which stay enabled during editing: goTo asks before a
    // changed draft is dropped.
    const auto notBusy = [self] { return self && !self->isBusy; };
    const auto printable = [self] { return self && self->mayPrint(); };
    const auto task = [self](QCoro::Task<void> (TreasuryScreen::*action)()) {
        return [self, action]() -> QCoro::Task<void> { return self ? (self.data()->*action)() : noWork(); };
    };
    // Wraps a method that returns nothing as a task, so that it fits the same run slot as the
    // coroutines.
    const auto plain = [self](void (TreasuryScreen::*action)()) {
        return [self, action]() -> QCoro::Task<void> {
            if (self)
                (self.data()->*action)();
            return noWork();
        };
    };
    const auto stepping = [self](S::TreasuryStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->goTo(to, false) : noWork(); };
    };
    const auto listing = [self](bool searching) {
        return [self, searching]() -> QCoro::Task<void> {
            if (self)
                self->openList(searching);
            return noWork();
        };
    };
    const auto file = [self]() -> QCoro::Task<QByteArray> { return self->savedPdf(); };
    using D = DocumentCommand;
    SharedCommands made{
        .view = documentCommand(D::view, notBusy, listing(false)),
        .first = documentCommand(D::first, notBusy, stepping(S::TreasuryStep::first)),
        .previous = documentCommand(D::previous, notBusy, stepping(S::TreasuryStep::previous)),
        .next = documentCommand(D::next, notBusy, stepping(S::TreasuryStep::next)),
        .last = documentCommand(D::last, notBusy, stepping(S::TreasuryStep::last)),
        .preview = {.id = u"preview"_s,
                    .icon = u"doc.text.magnifyingglass"_s,
                    .key = functionKey(8),
                    .inToolbar = false},
        .print = {.id = u"print"_s, .icon = u"printer"_s, .key = functionKey(9)},
        .search = documentCommand(D::search, notBusy, listing(true)),
        .cancel = documentCommand(
            D::cancel, [self] { return self && self->isSettled() && self->isEditing; },
            task(&TreasuryScreen::cancelEditing)),
        .save = documentCommand(
            D::save,
            [self] {
                return self && self->isSettled() && self->isEditing && self->books->can(self->editRight);
            },
            task(&TreasuryScreen::saveDocument)),
        .remove = documentCommand(
            D::remove, [self] { return self && self->mayVoid(); }, task(&TreasuryScreen::voidSaved)),
        .edit = documentCommand(
            D::edit,
            [self] {
                // A new document that is not being edited may be taken up again; a saved one only
                // if it is not voided.
                return self && self->isSettled() && !self->isEditing &&
                       (!self->saved || self->isSavedEditable()) && self->books->can(self->editRight);
            },
            plain(&TreasuryScreen::edit)),
        .create = documentCommand(
            D::create, [self] { return self && self->isSettled() && self->books->can(self->editRight); },
            task(&TreasuryScreen::newDocument)),
        .approve = {.id = u"approve"_s,
                    .icon = u"checkmark"_s,
                    .inToolbar = books->company().requireApproval},
        .deleteCheque = {.id = u"deleteCheque"_s,
                         .icon = u"minus"_s,
                         .key = u"\b"_s,
                         .flags = commandModifier,
                         .also = functionKey(4),
                         .inToolbar = false},
        .entry = {.id = u"documentEntry"_s, .icon = u"book.closed"_s, .inToolbar = false},
        .history = {.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false},
        .refresh = {.id = u"refresh"_s,
                    .icon = u"arrow.clockwise"_s,
                    .key = functionKey(5),
                    .inToolbar = false},
    };
    // The commands filled in above with just their id, icon, key and place get their conditions
    // and actions from here on.
    made.preview.isEnabled = printable;
    made.preview.run = [self, file]() -> QCoro::Task<void> { return self ? self->preview(file) : noWork(); };
    made.print.isEnabled = printable;
    made.print.run = [self, file]() -> QCoro::Task<void> {
        return self ? self->print(file, false) : noWork();
    };
    made.approve.isEnabled = [self] { return self && self->mayApprove(); };
    made.approve.run = task(&TreasuryScreen::approveSaved);
    made.deleteCheque.isEnabled = [self] { return self && self->isEditing; };
    made.deleteCheque.run = plain(&TreasuryScreen::deleteLine);
    // mayPrint stands first because it proves that saved is set before its status is read. Only a
    // posted document offers its entry, so one still waiting for approval does not.
    made.entry.isEnabled = [self] {
        return self && self->mayPrint() && self->saved->status == S::TreasuryStatus::posted &&
               self->books->can(u"reports.view"_s);
    };
    made.entry.run = plain(&TreasuryScreen::openEntry);
    made.history.isEnabled = [self] { return self && self->mayPrint() && self->books->can(u"audit.view"_s); };
    made.history.run = plain(&TreasuryScreen::openHistory);
    made.refresh.isEnabled = notBusy;
    made.refresh.run = task(&TreasuryScreen::reload);
    return made;
}

template <class View, class Draft> QCoro::Task<bool> TreasuryScreen<View, Draft>::mayDiscard() {
    // A draft emptied again has nothing to lose, so no question is asked although isChanged is
    // still set.
    if (!isChanged || draft.isEmpty())
        co_return true;
    const bool discard = co_await askConfirm(unsavedQuestion(), t(u"action.discard"));
    co_return discard;
}

template <class View, class Draft>
QCoro::Task<void> TreasuryScreen<View, Draft>::goTo(S::TreasuryStep direction, bool quiet) {
    // Tested before the question, so that a busy screen does not ask the user about changes for a
    // step it would not take.
    if (isBusy)
        co_return;
    QPointer<TreasuryScreen> self(this);
    const bool goOn = co_await mayDiscard();
    if (!self || !goOn)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, direction, quiet] { return step(direction, quiet); };
    co_await runBusy(std::move(job));
}

template <class View, class Draft>
QCoro::Task<void> TreasuryScreen<View, Draft>::step(S::TreasuryStep direction, bool quiet) {
    QPointer<TreasuryScreen> self(this);
    // With nothing saved there is no starting point, and neighbour is asked with the direction
    // alone, as cancelEditing does when it goes to the last document after a new one is given up.
    const std::optional<QString> from = saved ? std::optional<QString>(saved->id) : std::nullopt;
    const std::optional<View> found = co_await readStep(QPointer<QWidget>(this), neighbour(direction, from),
                                                        quiet, u"client.noMoreVouchers"_s);
    // When no document is found, what is on the screen stays, the draft included.
    if (!self || !found)
        co_return;
    show(*found);
    showDraft();
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::focusDateOnShow() {
    if (!isEditing || editedField())
        return;
    QTimer::singleShot(0, this, [self = QPointer<TreasuryScreen>(this)] {
        // The state is tested again when the timer fires: by then editing may have ended, the
        // screen may be hidden, or the user may be typing in another field.
        if (!self || !self->isEditing || self->editedField() || !self->isVisible())
            return;
        // Focus already inside the screen or its bar is left where it is. Focus elsewhere in the
        // window, or none at all, moves to the date field.
        const QWidget *focus = self->window()->focusWidget();
        const QWidget *bar = self->app ? self->app->barOf(self) : nullptr;
        if (focus && (self->isAncestorOf(focus) || (bar && bar->isAncestorOf(focus))))
            return;
        self->focusField(self->dateField);
    });
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::openOnFirstShow() {
    // The exchange sets the flag and returns its old value, so a later show stops here.
    if (std::exchange(hasShown, true))
        return;
    QPointer<TreasuryScreen> self(this);
    // Set before openHolding starts the work, so the commands that need a settled screen are held
    // back from the start. A rebuilt copy has its document from copyStateTo and does not wait.
    readsOpening = !isRebuilt;
    openHolding(
        this, !isRebuilt, [self] { return self ? self->open() : noWork(); },
        [self] {
            if (self)
                self->showStatus();
        });
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::open() {
    // Declared first, so it is destroyed after the other locals on every way out, the early return
    // for a deleted screen included.
    const OpeningEnds ends(this);
    QPointer<TreasuryScreen> self(this);
    // Worked out before the read, because the read may set saved. With startsNew the newest
    // document is not asked for but fresh stays true, so a new document starts below. Without it,
    // a document that was found sets saved, and the screen goes on to showDraft.
    const bool fresh = !isRebuilt && !saved && !isChanged;
    std::function<QCoro::Task<void>()> job = [this, fresh] { return openingJob(fresh && !startsNew); };
    const OpeningRead read = co_await runOpeningRead(this, std::move(job));
    if (!self)
        co_return;
    readsOpening = false;
    if (fresh && !saved) {
        co_await newDocument();
    } else {
        showDraft();
        // A prepared document is the user's own, and still gets its proposed number.
        if (!isRebuilt && !saved && !suggested)
            co_await newStarted();
    }
    // Reported last on purpose: newDocument clears both the message and missedNewest, so setting
    // either one earlier would lose it. The flag lets a later reload try again for the newest
    // document.
    if (self && read.failure) {
        missedNewest = fresh && !startsNew;
        ScreenController::show(read.failure);
    }
}

template <class View, class Draft>
QCoro::Task<void> TreasuryScreen<View, Draft>::openingJob(bool readsNewest) {
    QPointer<TreasuryScreen> self(this);
    // The newest needs nothing the kind's own reads bring: both go at once.
    Started<View> newest;
    if (readsNewest)
        newest = neighbour(S::TreasuryStep::last, std::nullopt);
    // When this throws, the newest document is not shown even if its answer has arrived, and
    // open() falls back to a new one.
    co_await openingReads();
    if (self && readsNewest)
        co_await showNewest(std::move(newest));
}

template <class View, class Draft>
QCoro::Task<void> TreasuryScreen<View, Draft>::showNewest(Started<View> newest) {
    QPointer<TreasuryScreen> self(this);
    // None of the kind yet: a new one starts.
    const std::optional<View> last =
        co_await readStep(QPointer<QWidget>(this), newest.answer(), true, u"client.noMoreVouchers"_s);
    // Without a document saved stays empty; open() and reloadAll() test that afterwards and start
    // a new one.
    if (self && last)
        show(*last);
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::newDocument() {
    QPointer<TreasuryScreen> self(this);
    const bool goOn = co_await mayDiscard();
    if (!self || !goOn)
        co_return;
    missedNewest = false; // the user's own new document: F5 keeps it
    saved.reset();
    // The number proposed for an earlier new document must not stay on this one.
    suggested.reset();
    isChanged = false;
    isEditing = true;
    // The flags are set and the draft started before showDraft, which puts the finished state on
    // the screen; the focus comes after that.
    startDraft();
    clearMessage();
    openAtTop(this);
    showDraft();
    focusField(dateField);
    // Awaited last, so the empty document is already there to type into while this runs.
    co_await newStarted();
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<TreasuryScreen> self(this);
    const bool goOn = co_await mayDiscard();
    // isEditing is tested a second time because editing may have ended while the question was
    // open.
    if (!self || !goOn || !isEditing)
        co_return;
    // What was said about the edit (a refusal of its save, input not applied) goes with it.
    if (saved) {
        clearMessage();
        openAtTop(this);
        // Goes back to the view already held, without asking the server.
        show(*saved);
        showDraft();
        co_return;
    }
    // The user has already agreed to discard. Cleared here, because goTo calls mayDiscard too and
    // would put the same question again.
    isChanged = false;
    co_await goTo(S::TreasuryStep::last, true);
    // No last document was found to show, so the screen starts a new one rather than keep the
    // abandoned draft.
    if (self && !saved)
        co_await newDocument();
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::voidSaved() {
    if (!mayVoid())
        co_return;
    QPointer<TreasuryScreen> self(this);
    // Only a posted document hands its day to the question; with another status the question gets
    // none.
    const std::optional<kit::Day> posted =
        saved->status == S::TreasuryStatus::posted ? kit::Day::fromIso(saved->date) : std::nullopt;
    const std::optional<VoidReason> reason =
        co_await askVoidReason(this, u"voucher"_s, QString::number(saved->number), posted);
    // An empty reason means the question was not answered, and nothing is voided. saved is tested
    // again because the document may have changed while the question was open.
    if (!self || !reason || !saved)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, why = *reason] {
        return voidJob(why.reason, why.reversalDay);
    };
    co_await runBusy(std::move(job));
}

template <class View, class Draft>
QCoro::Task<void> TreasuryScreen<View, Draft>::voidJob(QString reason, std::optional<kit::Day> on) {
    if (!saved)
        co_return;
    QPointer<TreasuryScreen> self(this);
    // If the server refuses, the exception leaves before show, and the screen keeps the document
    // as it was.
    View answer = co_await voidOnServer(*saved, std::move(reason), std::move(on));
    if (!self)
        co_return;
    show(answer);
    showDraft();
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::approveSaved() {
    // The condition is tested here as well as in the command, so a call made any other way is held
    // to the same rule.
    if (!mayApprove())
        co_return;
    std::function<QCoro::Task<void>()> job = [this] { return approveJob(); };
    co_await runBusy(std::move(job));
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::approveJob() {
    if (!saved)
        co_return;
    QPointer<TreasuryScreen> self(this);
    // The answer replaces the document on the screen, so the new status decides at once which
    // commands are enabled.
    View answer = co_await approveOnServer(*saved);
    if (!self)
        co_return;
    show(answer);
    showDraft();
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::edit() {
    if (isBusy || isEditing || (saved && !isSavedEditable()) || !books->can(editRight))
        return;
    // Set before showDraft, so the fields are filled with the screen already in its editing state,
    // and before the focus goes to the date.
    isEditing = true;
    showDraft();
    focusField(dateField);
    editingStarted();
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::openEntry() {
    if (saved)
        ui::openMovements(this, saved->id, saved->date);
}

template <class View, class Draft> void TreasuryScreen<View, Draft>::openHistory() {
    // Besides a saved document this needs the shell with books open; without them nothing happens.
    if (!saved || !app || !app->openBooks())
        return;
    ui::openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false),
                historyTitle());
}

template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::reload() {
    std::function<QCoro::Task<void>()> job = [this] { return reloadAll(); };
    co_await runBusy(std::move(job));
}

// Reads the books again first, then what the kind needs, and the document last. The document part
// has three ways: the newest one if the opening missed it, the saved one if it is not being
// edited, and otherwise reloadTyped, so that a draft in work is not replaced by the server's copy.
template <class View, class Draft> QCoro::Task<void> TreasuryScreen<View, Draft>::reloadAll() {
    QPointer<TreasuryScreen> self(this);
    co_await books->refresh();
    if (!self)
        co_return;
    co_await reloadOwn();
    if (!self)
        co_return;
    // The opening could not read the newest document: it is read now, as the opening would have, over the
    // new document started in its place while nothing was typed into it.
    if (missedNewest && !saved && !isChanged) {
        co_await showNewest(neighbour(S::TreasuryStep::last, std::nullopt));
        if (!self)
            co_return;
        // Reached only when the read did not throw; after another failure the flag stays set, and
        // the next reload tries again.
        missedNewest = false;
        if (saved)
            showDraft();
        else
            co_await newDocument();
        co_return;
    }
    if (!isEditing && saved) {
        // Asked for by id, so the same document comes back with whatever has changed on the server
        // since.
        View again = co_await savedAgain(saved->id);
        if (!self)
            co_return;
        show(again);
        showDraft();
        co_return;
    }
    co_await reloadTyped();
}

// The method bodies are in this source file, so other sources can link only against the pairs
// instantiated here. A further kind of document needs its own line.
template class TreasuryScreen<S::OperationView, kit::OperationDraft>;
template class TreasuryScreen<S::VoucherView, kit::VoucherDraft>;

} // namespace ui
