#include "AccountingUI/framework/KeptTyping.h"

#include "AccountingUI/framework/FocusInView.h"

#include <QApplication>
#include <QLineEdit>

namespace ui {

KeptTyping::KeptTyping(QLineEdit *typed) : field(typed) {
    if (!typed)
        return;
    text = typed->text();
    cursor = typed->cursorPosition();
    selectionStart = typed->selectionStart();
    selectionLength = int(typed->selectedText().size());
}

void KeptTyping::restore() const {
    if (field && field->hasFocus())
        put();
}

void KeptTyping::giveBack() const {
    if (!field)
        return;
    if (!field->window()->isActiveWindow() && !QApplication::activeModalWidget())
        field->window()->activateWindow();
    giveFocusBack(field);
    put();
}

void KeptTyping::put() const {
    if (field->text() != text)
        field->selectAll();
    else if (selectionStart >= 0 && selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    else
        field->setCursorPosition(cursor);
}

} // namespace ui
