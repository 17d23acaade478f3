#include "AccountingUI/framework/DocumentController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/framework/keys/UnlockedFocus.h"

#include <QLineEdit>
#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// After New started another document: the line saying that input given while the screen waited was not
// applied goes (a fresh copy would carry it on).
void forgetNotApplied(ScreenController *screen) {
    static const QStringList refusals{u"client.typingWhileOpening"_s, u"client.typingWhileFailedOpening"_s,
                                      u"client.givenWhileWaiting"_s};
    const QString said = screen->message->text();
    for (const QString &code : refusals)
        if (said == screen->t.error(kit::ServerError(code))) {
            screen->clearMessage();
            return;
        }
}

} // namespace

DocumentController::DocumentController(std::shared_ptr<kit::CompanyBooks> openBooks, QWidget *parent)
    : LinesController(std::move(openBooks), nullptr, parent) {
    askConfirm = [this](QString question, QString destructive) {
        return confirmDestructive(this, std::move(question), std::move(destructive));
    };
}

DocumentController::~DocumentController() = default;

bool DocumentController::hasUnsavedChanges() const {
    // A code whose item is on its way is a line typed, which the draft holds only once the item has come;
    // so is the text of the field being typed into, taken only once the field is left.
    return isChanged &&
           (!isDraftEmpty() || isLookingUp() || (isEditing && holdsUntakenTyping(this, editedField())));
}

void DocumentController::cancelOperation() {
    if (isEditing && (hasSavedDocument() || !isDraftEmpty())) {
        cancelEditing();
        return;
    }
    LinesController::cancelOperation();
}

CommandList DocumentController::offered(CommandList commands) const {
    const QPointer<const DocumentController> self(this);
    for (std::optional<Command> &command : commands)
        if (command && command->id != u"view"_s)
            command->isEnabled = [self, enabled = std::move(command->isEnabled)] {
                return self && !self->notOpened.isShut() && (!enabled || enabled());
            };
    return commands;
}

void DocumentController::openLineItem() {
    if (const std::optional<QString> id = currentItemId(); id && app)
        app->showDocument(u"item"_s, *id);
}

void DocumentController::showLineItemMovement() {
    if (const std::optional<QString> id = currentItemId(); id && app)
        app->openItemMovement(*id);
}

QCoro::Task<bool> DocumentController::mayDiscard() {
    if (!hasUnsavedChanges())
        co_return true;
    const bool discard = co_await askConfirm(unsavedQuestion(), t(u"action.discard"));
    co_return discard;
}

QCoro::Task<void> DocumentController::runAfterDiscard(std::function<QCoro::Task<void>()> job) {
    if (isBusy)
        co_return;
    QPointer<DocumentController> self(this);
    const bool discard = co_await mayDiscard();
    if (!self || !discard)
        co_return;
    co_await runBusy(std::move(job));
}

QCoro::Task<void> DocumentController::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<DocumentController> self(this);
    const bool discard = co_await mayDiscard();
    if (!self || !discard || !isEditing)
        co_return;
    // What was said about the edit (a refusal of its save, input not applied) goes with it.
    if (hasSavedDocument()) {
        clearMessage();
        openAtTop(this);
        showSavedAgain();
        co_return;
    }
    isChanged = false;
    isEditing = false;
    // What is given while the last document is read is meant for what the screen shows next.
    letGoOfKeys();
    InputGate::Wait waiting = InputGate::wait(this, InputGate::Why::opening);
    co_await showLastQuietly();
    if (self && !hasSavedDocument())
        co_await startNew();
}

QCoro::Task<void> DocumentController::askVoid(QString prefix, QString number, std::function<bool()> voidable,
                                              bool posted) {
    if (!voidable())
        co_return;
    QPointer<DocumentController> self(this);
    const std::optional<VoidReason> answer =
        co_await askVoidReason(this, prefix, number, std::nullopt, posted);
    if (!self || !answer || !voidable())
        co_return;
    const QString reason = answer->reason;
    const std::function<QCoro::Task<void>()> run = [self, reason]() -> QCoro::Task<void> {
        return self ? self->voidJob(reason) : noWork();
    };
    co_await runBusy(run);
}

QCoro::Task<bool> DocumentController::beginNew() {
    QPointer<DocumentController> self(this);
    const bool discarding = hasUnsavedChanges();
    const bool discard = co_await mayDiscard();
    if (!self || !discard)
        co_return false;
    forgetSaved();
    suggested.reset();
    isChanged = false;
    isEditing = true;
    // What was said about the lines of a discarded document (a stock warning) is not about the new one; a
    // failure to read, or a refusal, over no unsaved change stays. Input refused as not applied was given
    // for what the screen showed before.
    if (discarding)
        clearMessage();
    else
        forgetNotApplied(this);
    openAtTop(this);
    co_return true;
}

DocumentController::StoresAndUnits DocumentController::startStoresAndUnits() {
    if (std::exchange(listsHanded, false))
        return {};
    return {books->stores(), books->itemLists()};
}

QCoro::Task<void> DocumentController::takeStoresAndUnits(StoresAndUnits reads) {
    if (!reads.stores.isStarted()) {
        isLoaded = true;
        co_return;
    }
    QPointer<DocumentController> self(this);
    QList<S::StoreInfo> read = co_await reads.stores.answer();
    if (!self)
        co_return;
    stores = std::move(read);
    QList<S::ItemListInfo> lists = co_await reads.lists.answer();
    if (!self)
        co_return;
    units.clear();
    for (const S::ItemListInfo &list : std::as_const(lists))
        if (list.kind == S::ItemListKind::unit)
            units.append(list);
    isLoaded = true;
}

QCoro::Task<bool> DocumentController::firstLoad(std::function<QCoro::Task<void>()> job) {
    if (isRebuilt && openingFailed && showsCarriedLine()) {
        notOpened.shut(this);
        if (onChange)
            onChange(); // the commands' state
        co_return false;
    }
    // A copy of a screen whose opening failed carries nothing of its own: read again, it opens what the
    // screen would have (the kind's last saved document where that one would).
    if (openingFailed)
        isRebuilt = false;
    QPointer<DocumentController> self(this);
    // Read again: what the failure took comes back first, so that what the read shows (a saved document's
    // fields read-only) is what stands after it.
    notOpened.open(this);
    if (!isBusy)
        co_await runBusy(std::move(job));
    if (!self)
        co_return false;
    openingFailed = !isLoaded;
    // The failure stays, with the key that reads again, over a screen that holds nothing open.
    if (openingFailed) {
        sayAfter([] { return kit::Texts::shared()(u"screen.tryAgain"); });
        notOpened.shut(this);
    }
    if (onChange)
        onChange(); // the commands' state
    co_return isLoaded;
}

std::function<QCoro::Task<void>()> DocumentController::listOrLoad(std::function<QCoro::Task<void>()> list,
                                                                  std::function<QCoro::Task<void>()> load) {
    QPointer<DocumentController> self(this);
    return [self, list, load]() -> QCoro::Task<void> {
        if (!self)
            return noWork();
        return self->isLoaded ? list() : load();
    };
}

std::optional<S::StoreInfo> DocumentController::storeForNew(const std::optional<S::StoreInfo> &last) const {
    if (last && last->isActive)
        return last;
    return books->ownStore(stores);
}

void DocumentController::letGoOfKeys() {
    isQuiet = true;
    closePopups();
    if (QWidget *focused = keysLettingGo(this, table); focused && focused != table) {
        focused->clearFocus();
        // Given back to the table, where they were: the page stays where the new state puts it (its top
        // for another document).
        giveFocusBack(table);
    }
    isQuiet = false;
}

void DocumentController::takeTypingForCopy() {
    if (QLineEdit *field = editedField()) {
        const std::optional<CellPosition> cell = cellPosition(field);
        putSuggestionsAway(field); // what passes as typed; a suggestion is the user's to take
        if (!cell || cell->column != LineColumn::code)
            commit(field, true);
    }
}

void DocumentController::carryInto(DocumentController *copy) const {
    copy->suggested = suggested;
    copy->isChanged = isChanged;
    copy->isEditing = isEditing;
    openingInto(*copy);
    copy->openingFailed = openingFailed;
    if (isLoaded) {
        copy->stores = stores;
        copy->units = units;
        copy->listsHanded = true;
    }
}

} // namespace ui
