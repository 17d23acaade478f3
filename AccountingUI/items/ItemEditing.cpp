// How typing reaches the item card: a field's text is taken into the card when the field is left, the
// keys move along the fields, a list value the company lacks may be added on the spot, and the flags, the
// kind, the measure and the codes editor write into the card at once.
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/stock/ItemCards.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/TypingScreen.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ListField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace S = Components::Schemas;

namespace {

kit::ServerError amountInvalid() {
    return kit::ServerError(u"client.amountInvalid"_s);
}

// Parses typed text and returns it in the form the server takes. Unreadable text throws before
// anything is returned, so a caller that assigns the result keeps its old value.
QString amountText(const QString &typed) {
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        throw amountInvalid();
    return kit::Amount::api(*value);
}

// Only text of no characters counts as no value. Spaces are not trimmed here, so a field holding a
// single space is stored as that space.
std::optional<QString> plainText(const QString &typed) {
    return typed.isEmpty() ? std::nullopt : std::optional(typed);
}

// The entry of `kind` the server holds under `name`, the same case first.
std::optional<S::ItemListInfo> entryNamed(const QList<S::ItemListInfo> &all, S::ItemListKind kind,
                                          const QString &name) {
    // The exact pass runs through the whole list before the loose one starts. With entries "Red"
    // and "red" in that order, "red" finds the second, while "RED" finds the first.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const S::ItemListInfo &entry : all)
            if (entry.kind == kind && kit::drafts::trimmedSpaces(entry.name).compare(name, sensitivity) == 0)
                return entry;
    return std::nullopt;
}

// Everything is passed by value or shared pointer, so the store and the result holder live as long
// as this coroutine does, even when the card that started it is gone. On success `into` holds an
// entry; otherwise an exception leaves here.
QCoro::Task<void> addEntry(std::shared_ptr<kit::ItemStore> open, S::ItemListKind kind, QString name,
                           std::shared_ptr<std::optional<S::ItemListInfo>> into) {
    S::ItemListInput input{name, std::nullopt};
    std::exception_ptr refused;
    try {
        *into = co_await open->addToList(kind, std::move(input));
        co_return;
    } catch (const kit::ServerError &error) {
        // Only a status from 400 to 499 counts as a refusal worth looking into. Any other error
        // goes straight to the caller, without a second request.
        if (error.status < 400 || error.status >= 500)
            throw;
        // The refusal is kept for later because a coroutine may not co_await inside a catch
        // handler, and the lookup below has to wait for the server.
        refused = std::current_exception();
    }
    // Refused, perhaps because another user added the entry since the card read its lists: that entry is
    // what the user asked for.
    QList<S::ItemListInfo> all;
    try {
        all = co_await open->itemLists();
    } catch (...) {
        // When the lists cannot be read either, the user is told of the first refusal, which
        // concerns what they did, and not of this second failure.
        std::rethrow_exception(refused);
    }
    *into = entryNamed(all, kind, name);
    if (!*into)
        std::rethrow_exception(refused);
}

} // namespace

QLineEdit *ItemController::editedField() const {
    // The focus of the card's own window: the application's follows window activation and may name none.
    auto *focused = qobject_cast<QLineEdit *>(window()->focusWidget());
    // The computed fields withTax and profit can hold the focus too, but they are not among the
    // entry fields, so they give null here and no key moves or commits from them.
    return focused && allFields().contains(focused) ? focused : nullptr;
}

// Runs on each keystroke, but takes nothing into the card: it marks the card as changed and
// refreshes what depends on the text. The value itself arrives with commit().
void ItemController::textChanged(QLineEdit *field) {
    if (filling)
        return;
    clearMessage();
    if (auto *account = qobject_cast<AccountField *>(field))
        account->suggest();
    else if (auto *list = qobject_cast<ListField *>(field))
        list->suggest();
    isChanged = true;
    showComputed();
    changed();
}

// A blank field gives an empty string, which commit() turns into no value. Bag price, points and
// packing go through here; the other amounts go to amountText() even when blank.
QString ItemController::optionalAmount(QLineEdit *field) const {
    return kit::drafts::trimmedSpaces(field->text()).isEmpty() ? QString() : amountText(field->text());
}

void ItemController::commit(QLineEdit *field) {
    // The text the card last gave the field stands for the card's own value, even one the cached chart
    // or lists lack (a supplier, a list entry): passing through changes nothing.
    if (shownTexts.contains(field) && shownTexts.value(field) == field->text()) {
        // A field put back to its shown text is no longer refused, so reverting a bad entry frees
        // the save just as correcting it does.
        refused.remove(field);
        return;
    }
    const QString typed = field->text();
    // A throw from amountText() comes before the assignment and skips showField() at the end. The
    // card then keeps its old amount and the field keeps the typed text, for the user to correct.
    if (field == nameField)
        card.name = typed;
    else if (field == codeField)
        card.code = kit::drafts::trimmedSpaces(kit::Digits::latin(typed));
    else if (field == purchase)
        card.prices.purchase = amountText(typed);
    else if (field == sale)
        card.prices.sale = amountText(typed);
    else if (field == wholesale)
        card.prices.wholesale = amountText(typed);
    else if (field == tax)
        card.prices.taxPercent = amountText(typed);
    else if (field == reorder)
        card.prices.reorderLevel = amountText(typed);
    else if (field == discount)
        card.discountPercent = amountText(typed);
    else if (field == bagPrice || field == points || field == packing) {
        const QString value = optionalAmount(field);
        std::optional<QString> &into = field == bagPrice ? card.bagPrice
                                       : field == points ? card.points
                                                         : card.packing;
        into = value.isEmpty() ? std::nullopt : std::optional(value);
    } else if (field == supplier1 || field == supplier2) {
        auto *account = static_cast<AccountField *>(field);
        // The field must settle its own text first, so that account() answers for what is typed
        // now. No account there clears the supplier's id in the card.
        account->commit();
        const std::optional<QString> id =
            account->account() ? std::optional(account->account()->id) : std::nullopt;
        (field == supplier1 ? card.supplier1Id : card.supplier2Id) = id;
    } else if (auto *list = qobject_cast<ListField *>(field)) {
        if (!list->commit())
            throw kit::ServerError(u"client.listValueUnknown"_s);
        // listEntry() gives the card's own slot for this kind of list, so one assignment serves
        // all seven list fields. No chosen entry empties the slot.
        kit::listEntry(card, list->list) = list->chosen() ? std::optional(list->chosen()->id) : std::nullopt;
    } else if (field == nameEnField)
        card.nameEn = plainText(typed);
    else if (field == location)
        card.location = plainText(typed);
    else if (field == location2)
        card.location2 = plainText(typed);
    else if (field == offer1)
        card.offer1 = plainText(typed);
    else if (field == offer2)
        card.offer2 = plainText(typed);
    else if (field == original)
        card.originalNumber = plainText(typed);
    else if (field == foreign)
        card.foreignNumber = plainText(typed);
    else if (field == notes)
        card.notes = plainText(typed);
    else if (field == serial)
        card.serialNumber = plainText(typed);
    showField(field);
}

// Ends typing when the focus has already left the field. Unlike moveFocus(), it cannot keep the
// user there, so a refused text is remembered instead.
void ItemController::editingEnded(QLineEdit *field) {
    if (filling)
        return;
    if (isEditing) {
        try {
            commit(field);
        } catch (...) {
            // The text stays as typed, with its error, and the save waits until it is corrected or reverted.
            refused.insert(field, field->text());
            showError(std::current_exception(), false);
        }
    }
    // Also reached after a refusal and on a card that is only being viewed, so no suggestion list
    // stays open behind the focus.
    closePopups();
}

// Commits the field and then moves `step` places along allFields(). Text that is refused shows its
// error and keeps the focus where it is.
void ItemController::moveFocus(int step, QLineEdit *from) {
    QLineEdit *field = from ? from : editedField();
    if (!field)
        return;
    const QList<QLineEdit *> fields = allFields();
    const qsizetype at = fields.indexOf(field);
    if (at < 0)
        return;
    // A list value is tried here before commit(), which would only throw for an unknown one; here
    // the user is offered to add it. Unchanged text skips this, so passing over an entry missing
    // from the lists raises no question.
    if (auto *list = qobject_cast<ListField *>(field);
        list && isEditing && shownTexts.value(field) != field->text()) {
        if (!list->commit()) {
            // The answer comes after this call has returned, and the card or the field may be
            // deleted by then, so the callback holds both weakly.
            QPointer<ItemController> self(this);
            QPointer<ListField> held(list);
            askToAdd(list, [self, held, step] {
                if (self && held)
                    self->moveFocus(step, held);
            });
            return;
        }
    }
    if (isEditing) {
        try {
            commit(field);
        } catch (...) {
            showError(std::current_exception(), true);
            return;
        }
    }
    // There is no wrapping: from the last of 29 fields, 28 + 1 is 29 and the move stops. The field
    // has been committed by then, and the focus stays in it.
    const qsizetype target = at + step;
    if (target < 0 || target >= fields.size())
        return;
    fields[target]->setFocus(Qt::TabFocusReason);
    fields[target]->selectAll();
}

// Offers the key first to the account field, then to an open list popup, and last to the steps
// between fields. True means the key is used up.
bool ItemController::keyCommand(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    if (auto *account = qobject_cast<AccountField *>(field); account && account->doCommand(key))
        return true;
    if (auto *list = qobject_cast<ListField *>(field); list && list->popup->isVisible()) {
        if (key == Qt::Key_Escape) {
            list->popup->hide();
            return true;
        }
        // A key the open popup does not take falls through, and may still step to another field.
        if (list->popup->handleKey(key))
            return true;
    }
    // The arrows step too, the card's fields standing in one column.
    const std::optional<int> step = key == Qt::Key_Down ? 1
                                    : key == Qt::Key_Up ? -1
                                                        : fieldStep(key, modifiers);
    if (step)
        moveFocus(*step);
    // The key counts as used even when moveFocus() stayed put, so the line edit does not act on it
    // after a refused text.
    return step.has_value();
}

bool ItemController::eventFilter(QObject *object, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(object);
    if (field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape cancels the whole operation only when no suggestion popup of this field is open.
        // With one open it goes on to keyCommand(), so the first press concerns the popup and not
        // the card.
        if (key->key() == Qt::Key_Escape &&
            !(qobject_cast<ListField *>(field) && static_cast<ListField *>(field)->popup->isVisible())) {
            if (auto *account = qobject_cast<AccountField *>(field);
                !account || !account->popup->isVisible()) {
                cancelOperation();
                return true;
            }
        }
        if (keyCommand(field, key->key(), key->modifiers()))
            return true;
    }
    if (field && event->type() == QEvent::FocusIn)
        bringSuggestionsBack(field);
    if (field && event->type() == QEvent::FocusOut) {
        // Only the user's move ends the edit: a sheet or question over the card, another window, a tab
        // switch or the lock leave the field as typed, no suggestion taken.
        if (typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), field))
            editingEnded(field);
    }
    return ScreenController::eventFilter(object, event);
}

QCoro::Task<void> ItemController::askToAdd(QPointer<ListField> field, std::function<void()> then) {
    QPointer<ItemController> self(this);
    // The name is read before the question appears, so the value added is the one the user was
    // asked about.
    const QString name = kit::drafts::trimmedSpaces(field->text());
    const QString question = t(u"itemList.addQuestion", {{u"name"_s, name}});
    const QString button = t(u"action.add");
    const bool add = co_await confirmDestructive(this, question, button);
    if (!self || !field)
        co_return;
    // Declining never calls `then`: the error shows, and the field takes the focus back with its
    // text selected, ready to be typed over.
    if (!add) {
        show(std::make_exception_ptr(kit::ServerError(u"client.listValueUnknown"_s)));
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        co_return;
    }
    co_await addListValue(field, name, std::move(then));
}

QCoro::Task<void> ItemController::addListValue(QPointer<ListField> field, QString name,
                                               std::function<void()> then) {
    // While another job runs nothing is added and `then` is not called; the typed text stays
    // uncommitted.
    if (isBusy)
        co_return;
    QPointer<ItemController> self(this);
    auto added = std::make_shared<std::optional<S::ItemListInfo>>();
    // The job captures the store and copies of its values, not the card, so it can finish and
    // write its result after the card has been closed.
    std::function<QCoro::Task<void>()> job = [open = store, kind = field->list, name, added] {
        return addEntry(open, kind, name, added);
    };
    co_await runBusy(std::move(job));
    // An empty holder means the entry was neither added nor found. The card is then left as it was
    // and the pending move does not happen.
    if (!self || !field || !*added)
        co_return;
    const QString addedId = (*added)->id;
    // addEntry() may return an entry that was there already, so the id is checked before
    // appending; otherwise the list would offer it twice.
    if (std::none_of(lists.cbegin(), lists.cend(),
                     [&](const S::ItemListInfo &had) { return had.id == addedId; }))
        lists.append(**added);
    // The field gets the new entries before it is shown again, so that it can find the name
    // belonging to the id the card now holds.
    field->setEntries(lists);
    kit::listEntry(card, field->list) = (*added)->id;
    isChanged = true;
    showComputed();
    changed();
    showField(field);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // Comes last, when card and field agree on the new value, because the callback from
    // moveFocus() commits this field again before it steps on.
    if (then)
        then();
}

void ItemController::checked() {
    if (filling)
        return;
    if (isBusy) {
        // No choice is taken while a job runs: the card's own value shows again.
        filling = true;
        // The `filling` flag around this call makes any signal from the controls being set back
        // return at the top of this method.
        showChoices();
        filling = false;
        return;
    }
    // One click reads every flag and both button groups, so a single handler serves them all, and
    // the card matches the controls whichever was clicked.
    card.taxBySalePrice = taxBySale->isChecked();
    card.isTaxExempt = exempt->isChecked();
    card.hasSerials = hasSerials->isChecked();
    card.isActive = active->isChecked();
    card.isMiscellaneous = miscellaneous->isChecked();
    // checkedId() is -1 when no button is checked, which becomes 0, the first kind. Otherwise the
    // id is the button's place in its row, cast to the enum: the third button gives ItemKind(2).
    card.kind = S::ItemKind(std::max(0, kinds->checkedId()));
    card.measure = S::ItemMeasure(std::max(0, measures->checkedId()));
    isChanged = true;
    showComputed();
    changed();
}

// The sheets close in each case. No list, or one equal to the card's own, leaves isChanged alone,
// so looking at the codes does not make the card ask for a save.
void ItemController::codesChanged(std::optional<QList<S::ItemCodeInfo>> changedCodes) {
    dismissAllSheets(this);
    if (!changedCodes || *changedCodes == codes)
        return;
    codes = std::move(*changedCodes);
    isChanged = true;
    showComputed();
    changed();
}

void ItemController::cancelOperation() {
    // A new card with nothing typed has neither a saved record nor a change to give up, so it
    // falls to the base class, as does a card not being edited.
    if (isEditing && (saved || isChanged)) {
        cancelEditing();
        return;
    }
    ScreenController::cancelOperation();
}

} // namespace ui
