// The fixed-asset card's commands and the flow of assets through it: the first load, stepping, new, edit,
// cancel, save, delete, history, Escape and the rebuild after a language switch. Every asset the server
// returns carries its figures as of the books' working day.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/OpeningRead.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Moves the card between stored assets, a new one and none, on the state kept in card, saved,
// isEditing and isChanged. Stepping, new and cancel first ask through mayDiscard whether typed
// changes may go. Stepping, saving and deleting then hand their server call to runBusy as a job,
// which takes the answer in with show and puts it on screen with refreshFields. The screen can be
// destroyed during a co_await, so a coroutine that goes on to use members holds a QPointer and
// tests it after waking. A notFound answer is told apart because a register without assets is a
// normal state.
bool isNotFound(const kit::ServerError &error) {
    return error.code == u"notFound";
}

} // namespace

// The lambdas hold a QPointer, so a command asked after its screen is gone reads as disabled and
// runs nothing. The run lambdas are not coroutines themselves: they pass on the task of a member
// coroutine, so no suspended frame depends on their captures.
CommandList AssetController::commands() {
    QPointer<AssetController> self(this);
    const auto notBusy = [self] { return self && !self->isBusy; };
    const auto manages = [self] { return self && !self->isBusy && self->books->can(u"assets.manage"_s); };
    // Edit and delete need a stored asset that is not being edited, so neither is offered over an
    // open draft.
    const auto onSaved = [self] {
        return self && !self->isBusy && self->books->can(u"assets.manage"_s) && !self->isEditing &&
               self->saved.has_value();
    };
    // Stepping stays enabled during an edit, since go asks about unsaved changes itself; the same
    // holds for new and newRecord.
    const auto step = [self](S::AssetStep to) {
        return [self, to]() -> QCoro::Task<void> { return self ? self->go(to, false) : noWork(); };
    };
    const auto openList = [self]() -> QCoro::Task<void> {
        if (self)
            self->openRegister();
        return noWork();
    };
    using D = DocumentCommand;
    Command view = documentCommand(D::view, notBusy, openList);
    view.key = functionKey(5);
    Command history{.id = u"history"_s, .icon = u"clock.arrow.circlepath"_s, .inToolbar = false};
    // The log is filtered by the asset's id, so a card not yet stored has no history. The right
    // asked for is audit.view, not assets.manage.
    history.isEnabled = [self] {
        return self && !self->isBusy && self->saved && self->books->can(u"audit.view"_s);
    };
    history.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->openHistory();
        return noWork();
    };
    return {
        view,
        documentCommand(D::first, notBusy, step(S::AssetStep::first)),
        documentCommand(D::previous, notBusy, step(S::AssetStep::previous)),
        documentCommand(D::next, notBusy, step(S::AssetStep::next)),
        documentCommand(D::last, notBusy, step(S::AssetStep::last)),
        std::nullopt,
        documentCommand(D::search, notBusy, openList),
        documentCommand(
            D::cancel, [self] { return self && !self->isBusy && self->isEditing; },
            [self]() -> QCoro::Task<void> { return self ? self->cancelEditing() : noWork(); }),
        documentCommand(
            D::save, [manages, self] { return manages() && self->isEditing; },
            [self]() -> QCoro::Task<void> { return self ? self->saveCard() : noWork(); }),
        documentCommand(D::remove, onSaved,
                        [self]() -> QCoro::Task<void> { return self ? self->deleteCard() : noWork(); }),
        documentCommand(D::edit, onSaved,
                        [self]() -> QCoro::Task<void> {
                            if (self)
                                self->edit();
                            return noWork();
                        }),
        documentCommand(D::create, manages,
                        [self]() -> QCoro::Task<void> { return self ? self->newRecord() : noWork(); }),
        history,
    };
}

// Asks only when an edit is open and something in it was changed; otherwise the answer is yes at
// once. The card itself is left as it is, so a caller that goes on must reset or replace it, and
// must test that the screen still exists.
QCoro::Task<bool> AssetController::mayDiscard() {
    if (!(isEditing && isChanged))
        co_return true;
    const bool discard = co_await confirmDestructive(this, t(u"asset.unsaved"), t(u"action.discard"));
    co_return discard;
}

// The question comes before runBusy, so the screen does not count as busy while the user decides.
// Code already running inside a job cannot step through here, because the busy test returns at
// once; deleteJob calls showLast directly for that reason.
QCoro::Task<void> AssetController::go(S::AssetStep step, bool quiet) {
    if (isBusy)
        co_return;
    QPointer<AssetController> self(this);
    const bool discard = co_await mayDiscard();
    if (!discard || !self)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, step, quiet] { return stepJob(step, quiet); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> AssetController::stepJob(S::AssetStep step, bool quiet) {
    QPointer<AssetController> self(this);
    // The step counts from the stored asset on the card; with none stored no id is sent.
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    const std::optional<S::AssetView> found =
        co_await readStep(QPointer<QWidget>(this), books->asset(step, std::move(from), books->workingDay()),
                          quiet, u"client.noMoreItems"_s);
    // Without a result the card stays exactly as it was, an open draft included.
    if (!self || !found)
        co_return;
    show(*found);
    refreshFields();
}

// Nothing is sent to the server here. The record exists only in card until saveJob stores it, and
// the empty saved is what marks it as new.
QCoro::Task<void> AssetController::newRecord() {
    QPointer<AssetController> self(this);
    const bool discard = co_await mayDiscard();
    if (!discard || !self)
        co_return;
    saved.reset();
    card = emptyCard();
    isChanged = false;
    isEditing = true;
    clearMessage();
    openAtTop(this);
    // The refresh comes before the focus: it takes the focus from the field being edited and makes
    // the fields writable according to isEditing.
    refreshFields();
    focusControl(codeField);
}

// Only the mode changes: card already equals the stored asset, and isChanged stays false until
// something is typed or chosen, so the computed figures remain visible.
void AssetController::edit() {
    if (isEditing || !saved)
        return;
    isEditing = true;
    refreshFields();
    focusControl(nameField);
}

QCoro::Task<void> AssetController::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<AssetController> self(this);
    const bool discard = co_await mayDiscard();
    if (!discard || !self)
        co_return;
    // Cleared before go is called below, so that its own mayDiscard does not put the same question
    // a second time.
    isChanged = false;
    clearMessage();
    if (!saved) {
        // A cancelled new record has nothing to return to, so the last asset is shown instead. If
        // that read brings none, saved is still empty and the fields are refreshed here to show
        // the empty card.
        isEditing = false;
        card = emptyCard();
        co_await go(S::AssetStep::last, true);
        if (self && !saved)
            refreshFields();
        co_return;
    }
    openAtTop(this);
    show(*saved);
    refreshFields();
}

// Text reaches card when a field is left, so the field still holding the cursor has to be
// committed first; without that, its latest typing would be missing from what is sent.
QCoro::Task<void> AssetController::saveCard() {
    if (!isEditing || isBusy)
        co_return;
    if (QLineEdit *field = editedField()) {
        // Taking the text shows it again: the field stays where the user was, so that typing after a
        // refused save goes on there.
        const KeptTyping typing(field);
        if (!commitShown(field))
            co_return;
        typing.restore();
    }
    // A text refused when the focus left it still stands in its field: it is corrected or reverted first.
    if (!refused.isEmpty()) {
        // A refused field that cannot be edited at the moment gets no focus; its error is still
        // shown.
        QLineEdit *field = editableControls().contains(refused.firstKey()) ? refused.firstKey() : nullptr;
        ScreenController::show(refused.first());
        QApplication::beep();
        if (field)
            focusControl(field);
        co_return;
    }
    std::function<QCoro::Task<void>()> job = [this] { return saveJob(); };
    co_await runBusy(std::move(job));
}

// A purchase date may be empty while the card is being filled in, and so may the sale date after
// "sold" is chosen. Both are enforced only here, before anything is sent.
QCoro::Task<void> AssetController::saveJob() {
    if (card.purchaseDate.isEmpty() || (sold->isChecked() && !card.soldOn))
        throw kit::ServerError(u"client.dateInvalid"_s);
    QPointer<AssetController> self(this);
    S::AssetCard sent = card;
    // The stored view goes along with the new card; it is empty for a new asset. Both are copies,
    // so card and saved stay intact if the call throws, and the edit remains open.
    std::optional<S::AssetView> over = saved;
    const S::AssetView stored = co_await books->save(std::move(sent), std::move(over), books->workingDay());
    if (!self)
        co_return;
    show(stored);
    refreshFields();
}

QCoro::Task<void> AssetController::deleteCard() {
    if (!saved || isBusy)
        co_return;
    QPointer<AssetController> self(this);
    // Copied before the question, so the asset deleted is the one that was on the card when the
    // user was asked.
    const QString id = saved->id;
    const bool confirmed = co_await confirmDestructive(this, t(u"asset.deleteQuestion"), t(u"action.delete"));
    if (!confirmed || !self)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, id] { return deleteJob(id); };
    co_await runBusy(std::move(job));
}

QCoro::Task<void> AssetController::deleteJob(QString id) {
    QPointer<AssetController> self(this);
    co_await books->deleteAsset(std::move(id));
    if (!self)
        co_return;
    // Deleted is deleted: the card is empty even when the next asset cannot be read.
    saved.reset();
    card = emptyCard();
    isEditing = false;
    isChanged = false;
    // The failure is held back so that refreshFields runs in either case; otherwise the deleted
    // asset's texts would remain on screen. It is then thrown on to whoever runs the job.
    std::exception_ptr failure;
    try {
        co_await showLast();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        refreshFields();
    if (failure)
        std::rethrow_exception(failure);
}

void AssetController::openHistory() {
    if (!saved || !app)
        return;
    openLog(this, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, saved->id, false), screenTitle());
}

// Does nothing when the card already has content: opened with a given asset, already being edited,
// or carried over by freshCopy. For a rebuilt card a read here would replace the user's draft with
// the last asset.
QCoro::Task<void> AssetController::loadFirst() {
    if (isRebuilt || saved || isEditing)
        co_return;
    QPointer<AssetController> self(this);
    std::function<QCoro::Task<void>()> job = [this] { return showLast(); };
    const OpeningRead read = co_await runOpeningRead(this, std::move(job));
    if (!self)
        co_return;
    // With no asset to show, a user who may manage assets lands directly in a new record; others
    // see the empty card.
    if (!saved && !isEditing && books->can(u"assets.manage"_s))
        co_await newRecord();
    else
        refreshFields();
    // Shown last, because newRecord clears the message and would wipe the error away.
    if (self && read.failure)
        ScreenController::show(read.failure);
}

// Sets the state only; loadFirst and deleteJob refresh the fields afterwards. It starts no job of
// its own, as both call it from within one.
QCoro::Task<void> AssetController::showLast() {
    QPointer<AssetController> self(this);
    try {
        const S::AssetView last =
            co_await books->asset(S::AssetStep::last, std::nullopt, books->workingDay());
        if (self)
            show(last);
    } catch (const kit::ServerError &error) {
        // No asset at all is no error here.
        if (!isNotFound(error))
            throw;
    }
}

// A register already open is brought to the front, so a second one is not pushed beside it.
void AssetController::openRegister() {
    if (!app)
        return;
    if (app->bringForward([](const ScreenController *screen) {
            return qobject_cast<const AssetReportController *>(screen) != nullptr;
        }))
        return;
    app->push(AssetReportController::standard(books));
}

// A new record that nobody has touched counts as no edit, so Escape goes to the base class instead
// of being spent on cancelling it. In other edits the first Escape cancels the edit. The task is
// not awaited: a QCoro task starts running when it is called.
void AssetController::cancelOperation() {
    if (isEditing && !saved && !isChanged) {
        ScreenController::cancelOperation();
        return;
    }
    if (isEditing) {
        cancelEditing();
        return;
    }
    ScreenController::cancelOperation();
}

// Text still in the focused field is committed first, because the copy takes over card and not the
// contents of the fields.
ScreenController *AssetController::freshCopy() {
    if (QLineEdit *field = editedField(); field && isEditing)
        commitShown(field);
    auto *copy = new AssetController(books, std::nullopt);
    copy->card = card;
    copy->saved = saved;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    copy->isRebuilt = true;
    // The choice is copied separately: "sold" may be chosen with no date yet, and card.soldOn
    // alone would then turn it back to "exists". refreshFields keeps this mark while the copied
    // edit counts as changed.
    copy->markSale(sold->isChecked());
    return copy;
}

} // namespace ui
