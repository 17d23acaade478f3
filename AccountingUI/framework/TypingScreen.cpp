/*
 * Routes the keys and focus changes of a form's line edits into the screen's own steps. A key
 * press seen by the event filter goes to handleKey, which either consumes it or lets the field
 * have it; focus events are acted on but still passed to the base class. Before the draft is read,
 * takeEdited pushes the text still being typed through takeField, so that a refusal stops the
 * caller.
 */
#include "AccountingUI/framework/TypingScreen.h"

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/KeptTyping.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

std::optional<int> fieldStep(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return +1;
    case Qt::Key_Tab:
        // Shift counts for Tab alone: Shift+Return still steps forward.
        return modifiers & Qt::ShiftModifier ? -1 : +1;
    case Qt::Key_Backtab:
        return -1;
    default:
        return std::nullopt;
    }
}

bool TypingScreen::handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    if (auto *account = qobject_cast<AccountField *>(field); account && account->doCommand(key))
        return true;
    const std::optional<int> step = fieldStep(key, modifiers);
    if (step)
        moveFocus(*step);
    // A key that names a step is consumed even if moveFocus finds nowhere to go, so the field
    // never sees it.
    return step.has_value();
}

bool TypingScreen::eventFilter(QObject *object, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(object);
    if (field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleKey(field, key->key(), key->modifiers()))
            return true;
    }
    if (field && event->type() == QEvent::FocusIn)
        bringSuggestionsBack(field);
    if (field && event->type() == QEvent::FocusOut) {
        // A suggestion is taken by the user's move alone, never as the focus is put away; a question over
        // the window takes nothing.
        const bool ends = typingEndsAsFocusLeaves(*static_cast<QFocusEvent *>(event), field);
        // The second test can hold while `ends` is false; textEnded then runs with false, and a
        // refused text stays as typed.
        if (ends || focusLeavingTakesTyping(*static_cast<QFocusEvent *>(event), *field))
            textEnded(field, ends);
    }
    return ScreenController::eventFilter(object, event);
}

void TypingScreen::hideEvent(QHideEvent *event) {
    closePopups();
    ScreenController::hideEvent(event);
}

QLineEdit *TypingScreen::focusedField() const {
    auto *field = qobject_cast<QLineEdit *>(window()->focusWidget());
    // The window's focus may lie in a line edit outside this screen, which counts as none.
    return field && isAncestorOf(field) ? field : nullptr;
}

void TypingScreen::focusField(QLineEdit *field) {
    if (!field)
        return;
    if (!field->window()->isActiveWindow())
        field->window()->activateWindow();
    focusInView(field, Qt::OtherFocusReason);
    field->selectAll();
}

void TypingScreen::refuseDraft(const std::exception_ptr &error) {
    refuse(error);
    QApplication::beep();
}

bool TypingScreen::takeEdited() {
    QLineEdit *field = editedField();
    // Nothing to take counts as success, so the caller goes on.
    if (!field || !isEditing)
        return true;
    // The field stays where the user was: a save refused next leaves it to be typed on.
    const KeptTyping typing(field);
    try {
        takeField(field);
    } catch (...) {
        report(std::current_exception(), field);
        return false;
    }
    // Reached only when the text passed: after a refusal the totals are left as they were.
    fieldTaken();
    typing.restore();
    return true;
}

} // namespace ui
