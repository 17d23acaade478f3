#include "AccountingUI/framework/TypingScreen.h"

#include "AccountingUI/framework/AccountField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

bool TypingScreen::handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers) {
    if (auto *account = qobject_cast<AccountField *>(field); account && account->doCommand(key))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveFocus(+1);
        return true;
    case Qt::Key_Tab:
        moveFocus(modifiers & Qt::ShiftModifier ? -1 : +1);
        return true;
    case Qt::Key_Backtab:
        moveFocus(-1);
        return true;
    default:
        return false;
    }
}

bool TypingScreen::eventFilter(QObject *object, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(object);
    if (field && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleKey(field, key->key(), key->modifiers()))
            return true;
    }
    if (field && event->type() == QEvent::FocusOut)
        textEnded(field);
    return ScreenController::eventFilter(object, event);
}

void TypingScreen::hideEvent(QHideEvent *event) {
    closePopups();
    ScreenController::hideEvent(event);
}

QLineEdit *TypingScreen::focusedField() const {
    auto *field = qobject_cast<QLineEdit *>(window()->focusWidget());
    return field && isAncestorOf(field) ? field : nullptr;
}

void TypingScreen::focusField(QLineEdit *field) {
    if (!field)
        return;
    if (!field->window()->isActiveWindow())
        field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void TypingScreen::report(const std::exception_ptr &error) {
    ScreenController::show(error);
    QApplication::beep();
}

bool TypingScreen::takeEdited() {
    QLineEdit *field = editedField();
    if (!field || !isEditing)
        return true;
    try {
        commit(field);
    } catch (...) {
        report(std::current_exception());
        return false;
    }
    fieldTaken();
    return true;
}

} // namespace ui
