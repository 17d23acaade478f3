#include "AccountingUI/framework/KeptTyping.h"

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
    if (!field || !field->hasFocus())
        return;
    if (field->text() != text)
        field->selectAll();
    else if (selectionStart >= 0 && selectionLength > 0)
        field->setSelection(selectionStart, selectionLength);
    else
        field->setCursorPosition(cursor);
}

bool holdsUntakenTyping(const QLineEdit *field) {
    // Showing a value (setText) clears the mark that typing sets; what is typed away to blank is no value.
    return field && field->isModified() && !field->text().trimmed().isEmpty();
}

} // namespace ui
