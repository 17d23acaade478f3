/*
 * Takes two item codes and, after a question, has the server merge the first item into the second
 * or, with `onlyCode`, move one code to the second item. Index 0 or 1 selects the field, name
 * label, finder and found item that belong together. Typing runs `edited`, which drops the found
 * item; Enter, Tab or a picked suggestion runs `entered`, and `findItem` fills `items` again.
 * `transfer` goes ahead only when both items are there, and empties the form after success.
 */
#include "AccountingUI/stockreports/ItemMergeController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CloseCommand.h"
#include "AccountingUI/framework/ItemFinder.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

ItemMergeController::ItemMergeController(std::shared_ptr<kit::CompanyBooks> openBooks, bool codeOnly,
                                         QWidget *parent)
    : ScreenController(parent), books(std::move(openBooks)), onlyCode(codeOnly), from(new QLineEdit),
      to(new QLineEdit), names{new ElidedLabel, new ElidedLabel}, finders{new ItemFinder(books, this),
                                                                          new ItemFinder(books, this)},
      done(new QLabel) {
    QPointer<ItemMergeController> self(this);
    for (int i = 0; i < 2; ++i) {
        QLineEdit *each = field(i);
        each->setFixedWidth(220);
        keepLeftToRight(each);
        each->installEventFilter(this);
        // `textEdited` fires for the user's typing but not for `setText` or `clear`. With
        // `textChanged`, the code that `findItem` writes into the field would run `edited` and
        // drop the found item.
        connect(each, &QLineEdit::textEdited, this, [self, i] {
            if (self)
                self->edited(i);
        });
        finders[i]->onPick = [self, i] {
            if (self)
                self->entered(i);
        };
        QPointer<ItemFinder> held(finders[i]);
        finders[i]->popup->onClick = [held] {
            if (held)
                held->picked();
        };
    }
    auto *warning = new QLabel(t(onlyCode ? u"itemMerge.codeWarning" : u"itemMerge.warning"));
    warning->setWordWrap(true);
    auto *fields = new QWidget;
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QList<QString> captions = {onlyCode ? t(u"itemMerge.code") : t(u"itemMerge.from"),
                                     t(u"itemMerge.to")};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(captions[i]);
        caption->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(caption, i, 0);
        grid->addWidget(field(i), i, 1);
        grid->addWidget(names[i], i, 2);
    }
    grid->setColumnStretch(2, 1);
    setTone(done, Tone::good);
    auto *notes = new QWidget;
    auto *notesRow = new QHBoxLayout(notes);
    notesRow->setContentsMargins(0, 0, 0, 0);
    notesRow->setSpacing(8);
    // The confirmation starts on the reading side, where the message line would.
    notesRow->addWidget(done);
    notesRow->addWidget(message, 1);
    // The fields stay at the top; the room below is empty.
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(makeFormStack({warning, fields, notes, spacer}));
}

QString ItemMergeController::screenTitle() const {
    return t(onlyCode ? u"map.3.04" : u"map.3.03");
}

CommandList ItemMergeController::commands() {
    QPointer<ItemMergeController> self(this);
    Command send{.id = u"transfer"_s, .icon = u"arrow.triangle.merge"_s};
    send.isEnabled = [self] {
        return self && !self->isBusy && self->items[0] && self->items[1] &&
               self->books->can(u"items.manage"_s);
    };
    // A task is returned even when the screen is gone, so the caller has something to await.
    send.run = [self]() -> QCoro::Task<void> { return self ? self->transfer() : noWork(); };
    const Command close = closeCommand(this);
    return {send, close};
}

// After a change the found item no longer matches the text, so it is dropped, which disables the
// command. `code` may keep its old value: `transfer` reads it only with `items[0]` filled, and
// `findItem` sets both together.
void ItemMergeController::edited(int index) {
    names[index]->clear();
    done->clear();
    items[index].reset();
    // The code to move is typed whole: it gets no suggestions.
    if (!(onlyCode && index == 0))
        finders[index]->textChanged(field(index));
    if (onChange)
        onChange();
}

QCoro::Task<bool> ItemMergeController::findItem(int index) {
    if (items[index])
        co_return true;
    QPointer<ItemMergeController> self(this);
    QLineEdit *edit = field(index);
    const QString typed = edit->text();
    const QString text = kit::drafts::trimmedSpaces(typed);
    std::optional<S::ItemView> found;
    // The error is kept rather than shown in the handler, because the screen may have gone during
    // the wait; one check of `self` below then covers success and failure.
    std::exception_ptr failure;
    try {
        if (onlyCode && index == 0)
            found = co_await books->itemByCode(text);
        else
            found = co_await finders[index]->lookUp(QPointer<QLineEdit>(edit), typed);
    } catch (const kit::ServerError &error) {
        failure = error.code == u"notFound"_s
                      ? std::make_exception_ptr(kit::ServerError(u"item.unknown"_s, {{u"code"_s, typed}}))
                      : std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (failure) {
        show(failure);
        QApplication::beep();
        co_return false;
    }
    // An item can be found by a code other than the one on its card. If 75 is typed and the card
    // says 120, the code to move is 75; in the other cases the field is rewritten to 120.
    if (onlyCode && index == 0)
        code = text; // the field keeps the code as typed
    else
        edit->setText(found->card.code);
    // The name must be read before `found` is moved into `items`.
    names[index]->setText(t.name(found->card.name, found->card.nameEn));
    items[index] = std::move(found);
    clearMessage();
    if (onChange)
        onChange();
    co_return true;
}

// Callers may drop the returned task: a QCoro task starts at once and runs on without its handle.
// Focus moves on only after the first item was found; on failure it stays for a correction.
QCoro::Task<void> ItemMergeController::entered(int index) {
    QPointer<ItemMergeController> self(this);
    const bool found = co_await findItem(index);
    if (found && self && index == 0) {
        to->setFocus(Qt::TabFocusReason);
        to->selectAll();
    }
}

QCoro::Task<void> ItemMergeController::transfer() {
    if (!items[0] || !items[1])
        co_return;
    // One item into itself, or a code onto the item that has it, is refused before anything is asked.
    if (items[0]->id == items[1]->id) {
        show(std::make_exception_ptr(kit::ServerError(u"client.sameItem"_s)));
        QApplication::beep();
        co_return;
    }
    QPointer<ItemMergeController> self(this);
    // For an item with code 120 and name Bolt the question says `120 Bolt`; a code to move stands
    // alone.
    const QString toText = items[1]->card.code + u' ' + names[1]->text();
    const QString fromText = onlyCode ? code : items[0]->card.code + u' ' + names[0]->text();
    const QString key = onlyCode ? u"itemMerge.codeQuestion"_s : u"itemMerge.question"_s;
    QString question = t(key, {{u"from"_s, fromText}, {u"to"_s, toText}});
    QString button = t(u"action.transfer");
    const bool confirmed = co_await confirmDestructive(this, std::move(question), std::move(button));
    if (!confirmed || !self)
        co_return;
    const std::shared_ptr<kit::CompanyBooks> open = books;
    // The job holds its own copies and nothing of the screen, so it does not depend on fields or
    // items that may change or go while it runs.
    const QString codeMoved = code, fromId = items[0]->id, intoId = items[1]->id;
    const std::function<QCoro::Task<void>()> job = [open, codeOnly = onlyCode, codeMoved, fromId, intoId] {
        return codeOnly ? open->moveItemCode(codeMoved, intoId) : open->mergeItems(fromId, intoId);
    };
    const bool moved = co_await runBusy(job);
    if (!moved || !self)
        co_return;
    // Clearing a field from code does not run `edited`, so the names and items have to be emptied
    // here as well.
    for (int i = 0; i < 2; ++i) {
        field(i)->clear();
        names[i]->clear();
        items[i].reset();
    }
    code.clear();
    done->setText(t(u"itemMerge.done"));
    from->setFocus(Qt::OtherFocusReason);
    if (onChange)
        onChange();
}

bool ItemMergeController::eventFilter(QObject *watched, QEvent *event) {
    const int index = watched == from ? 0 : watched == to ? 1 : -1;
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The finder sees the key first, so that it can use it for its suggestions before Enter or
        // Tab counts as leaving the field.
        if (finders[index]->doCommand(key->key()))
            return true;
        // Enter on the keypad carries `KeypadModifier`; without this mask it would fail the test
        // for no modifiers below. Shift+Enter still fails it and goes on to the base class.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool step =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
        if (step && modifiers == Qt::NoModifier) {
            entered(index);
            // Swallowing the key keeps Tab from moving the focus itself; `entered` moves it once
            // the first item is known.
            return true;
        }
    }
    return ScreenController::eventFilter(watched, event);
}

void ItemMergeController::showEvent(QShowEvent *event) {
    ScreenController::showEvent(event);
    QPointer<ItemMergeController> self(this);
    // The zero timer lets the current event finish first. By then the screen may be hidden again,
    // or another widget may have the focus, which is then left alone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->from->setFocus(Qt::OtherFocusReason);
    });
}

void ItemMergeController::hideEvent(QHideEvent *event) {
    for (ItemFinder *each : finders)
        each->cancel();
    ScreenController::hideEvent(event);
}

} // namespace ui
