// The item card's record actions: a new item, editing the shown one, cancelling, saving (with the
// below-cost warning), deleting, and adding or removing its picture.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/stock/ItemCards.h"
#include "AccountingUI/framework/AnotherDocument.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/PicturePick.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ListField.h"
#include "items/Operations.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

// Starts an unsaved item: asks before dropping changes, puts an empty draft on the card and opens
// it for typing at once, and only then asks the store for the next free code. The user can already
// type while that answer is on its way.
QCoro::Task<void> ItemController::newRecord() {
    QPointer<ItemController> self(this);
    if (isEditing && isChanged) {
        const QString question = t(u"item.unsaved");
        const QString button = t(u"action.discard");
        const bool discard = co_await confirmDestructive(this, question, button);
        if (!self || !discard)
            co_return;
    }
    // An empty saved is what marks the draft as a new item: save() passes it to the store as the
    // version being replaced, and here there is none.
    saved.reset();
    card = kit::emptyCard(QString());
    codes.clear();
    isChanged = false;
    isEditing = true;
    // books is null when the store is not a CompanyBooks; the tax percent then stays as
    // emptyCard() gave it.
    if (books) {
        const std::optional<QString> &percent = books->company().defaultTaxPercent;
        if (percent)
            card.prices.taxPercent = *percent;
    }
    clearMessage();
    openAtTop(this);
    // Needs isEditing already set, because the redraw makes the fields writable or read-only by
    // it.
    refreshFields();
    focusInView(nameField, Qt::OtherFocusReason);
    nameField->selectAll();
    // The local shared pointer keeps the store alive through the wait, even if the controller is
    // deleted meanwhile.
    const std::shared_ptr<kit::ItemStore> open = store;
    QString next;
    try {
        next = co_await open->nextItemCode();
    } catch (...) {
        co_return; // the code stays empty
    }
    // Only while the card is still the new item the question was for, its code untouched.
    if (!self || saved || !isEditing || !card.code.isEmpty() || !codeField->text().isEmpty())
        co_return;
    // isChanged is left alone here, so the offered code by itself does not raise the question
    // about unsaved changes.
    card.code = next;
    showField(codeField);
}

// Turns the shown item into an editable draft. Nothing is copied, since show() has already filled
// card and codes from the stored view.
void ItemController::edit() {
    if (isEditing || !saved)
        return;
    isEditing = true;
    refreshFields();
    focusInView(nameField, Qt::OtherFocusReason);
    nameField->selectAll();
}

QCoro::Task<void> ItemController::cancelEditing() {
    // A save on its way ends the editing itself: nothing to ask or to show again meanwhile.
    if (!isEditing || isBusy)
        co_return;
    QPointer<ItemController> self(this);
    if (isChanged) {
        const QString question = t(u"item.unsaved");
        const QString button = t(u"action.discard");
        const bool discard = co_await confirmDestructive(this, question, button);
        if (!self || !discard)
            co_return;
    }
    isChanged = false;
    // A cancelled new item has no stored version to return to, so the card steps quietly to the
    // last item. If that finds one, step() has redrawn the card; if not, saved is still empty and
    // the blank card is redrawn here.
    if (!saved) {
        isEditing = false;
        card = kit::emptyCard(QString());
        codes.clear();
        co_await go(S::ItemStep::last, true);
        if (self && !saved)
            refreshFields();
        co_return;
    }
    // What was said about the edit (a refusal of its save) goes with it.
    clearMessage();
    openAtTop(this);
    // Puts the stored values back over the draft and ends the editing, but changes state only;
    // refreshFields() then brings the fields into line.
    show(*saved);
    refreshFields();
}

// Saves in stages: settle a list field with an unknown entry, commit the typed texts into card,
// run save() as a busy job, then compare the stored prices. Each stage can end the attempt with
// the card still in editing.
QCoro::Task<void> ItemController::saveCard() {
    if (!isEditing || isBusy)
        co_return;
    QPointer<ItemController> self(this);
    QLineEdit *field = editedField();
    // commit() is tried here only if the text differs from what showField() last put in the field.
    // An untouched list entry therefore never leads to the question about adding it.
    if (auto *list = qobject_cast<ListField *>(field);
        list && shownTexts.value(field) != field->text() && !list->commit()) {
        // After the entry is added the whole save starts again from the top, in a later turn of
        // the event loop, so the callback has returned before the next attempt begins. The inner
        // check covers a controller deleted in between.
        askToAdd(list, [self] {
            QTimer::singleShot(0, self.data(), [self] {
                if (self)
                    self->saveCard();
            });
        });
        co_return;
    }
    // The field being typed into, then any field left with a refused text: nothing is sent until each
    // reads.
    QList<QLineEdit *> pending = refused.keys();
    // A focused field that was also refused is in the list twice. keys() returned a separate list,
    // so entries leaving refused during the loop do not disturb it.
    if (field)
        pending.prepend(field);
    // Taking the text shows it again from its start: the field stays where the user was, so that typing
    // after a refused save goes on there.
    const KeptTyping typing(field);
    for (QLineEdit *check : pending) {
        try {
            commit(check);
        } catch (...) {
            // The first text that cannot be read stops the save and gets the focus with its text
            // selected; the fields after it are not tried until the next attempt.
            showError(std::current_exception(), true);
            check->setFocus(Qt::OtherFocusReason);
            check->selectAll();
            co_return;
        }
    }
    typing.restore();
    std::function<QCoro::Task<void>()> job = [this] { return save(); };
    const bool stored = co_await runBusy(std::move(job));
    if (!self || !stored || !saved)
        co_return;
    // The item is already stored at this point, so this only informs. A sale price of 8 against a
    // purchase price of 10 gives the message; 10 against 10 does not, and neither does a sale
    // price of 0, which the outer test leaves out.
    const kit::Decimal zero = kit::Amount::api(u"0");
    const kit::Decimal salePrice = kit::Amount::api(saved->card.prices.sale.value_or(u"0"_s));
    if (zero < salePrice) {
        const kit::Decimal purchasePrice = kit::Amount::api(saved->card.prices.purchase.value_or(u"0"_s));
        if (salePrice < purchasePrice)
            message->setText(t(u"item.belowCost"));
    }
}

// Ties a server refusal to the field that caused it; a null result means that no single field is
// to blame.
QLineEdit *ItemController::refusedField(const kit::ServerError &error) const {
    return error.code == u"item.codeTaken" ? codeField : nullptr;
}

// Sends copies of the draft and of the stored view it was based on, then takes the store's answer
// as the new stored view. If the store throws, show() is not reached, so the draft and the editing
// state survive for another try.
QCoro::Task<void> ItemController::save() {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    S::ItemInput input{card, codes};
    std::optional<S::ItemView> over = saved;
    S::ItemView view = co_await open->save(std::move(input), std::move(over));
    if (!self)
        co_return;
    show(view);
    refreshFields();
}

QCoro::Task<void> ItemController::confirmDelete() {
    if (!saved)
        co_return;
    QPointer<ItemController> self(this);
    const QString question = t(u"item.deleteQuestion");
    const QString button = t(u"action.delete");
    const bool confirmed = co_await confirmDestructive(this, question, button);
    // saved is tested again because the card may have changed while the question was open.
    if (!self || !confirmed || !saved)
        co_return;
    std::function<QCoro::Task<void>()> job = [this, id = saved->id] { return remove(id); };
    co_await runBusy(std::move(job));
}

// Deletes the item and moves the card to the last one left.
QCoro::Task<void> ItemController::remove(QString itemId) {
    QPointer<ItemController> self(this);
    const std::shared_ptr<kit::ItemStore> open = store;
    co_await open->deleteItem(std::move(itemId));
    if (!self)
        co_return;
    saved.reset();
    card = kit::emptyCard(QString());
    codes.clear();
    std::optional<S::ItemView> last;
    try {
        last = co_await open->item(S::ItemStep::last, std::nullopt);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const auto *server = api::errorAs<kit::ServerError>(error);
        // notFound means that no item is left: last stays empty and the blank card is drawn. Other
        // errors go on to whoever runs the job.
        if (!server || server->code != u"notFound"_s)
            throw;
    }
    if (!self)
        co_return;
    if (last)
        show(*last);
    refreshFields();
}

QCoro::Task<void> ItemController::addPicture() {
    if (!saved || isEditing)
        co_return;
    QPointer<ItemController> self(this);
    // Read under the server's picture limit.
    QCoro::Task<std::optional<QByteArray>> picking =
        pickPicture(this, askPicturePath, api::items::pictureMaxBytes);
    std::optional<QByteArray> bytes = co_await std::move(picking);
    // Stopping without bytes matters: setPicture() takes an empty optional as the order to remove
    // the picture.
    if (!self || !bytes)
        co_return;
    co_await setPicture(std::move(bytes));
}

QCoro::Task<void> ItemController::deletePicture() {
    QPointer<ItemController> self(this);
    const QString question = t(u"item.deletePictureQuestion");
    const QString button = t(u"action.delete");
    const bool confirmed = co_await confirmDestructive(this, question, button);
    if (!self || !confirmed)
        co_return;
    co_await setPicture(std::nullopt);
}

// Common path for storing (bytes given) and removing (no bytes). It tests saved and isEditing
// itself, since both callers have waited for the user in the meantime.
QCoro::Task<void> ItemController::setPicture(std::optional<QByteArray> bytes) {
    if (!saved || isEditing)
        co_return;
    QPointer<ItemController> self(this);
    std::function<QCoro::Task<void>()> job = [this, bytes, id = saved->id] {
        return storePicture(bytes, id);
    };
    const bool stored = co_await runBusy(std::move(job));
    if (self && stored) {
        ++shownRun;
        // Called directly because readShown() would skip the read: pictureFor still names this
        // item although its picture has just changed.
        loadPicture();
    }
}

// Both arguments are taken by value, so the coroutine owns them for as long as it is suspended.
QCoro::Task<void> ItemController::storePicture(std::optional<QByteArray> bytes, QString itemId) {
    const std::shared_ptr<kit::ItemStore> open = store;
    co_await open->savePicture(std::move(bytes), std::move(itemId));
}

} // namespace ui
