#include "AccountingUI/framework/KeptTyping.h"

#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FocusInView.h"
#include "AccountingUI/framework/SuggestingField.h"

#include <QApplication>
#include <QFocusEvent>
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

bool holdsUntakenTyping(const QLineEdit *field) {
    // Showing a value (setText) clears the mark that typing sets; what is typed away to blank is no value.
    return field && field->isModified() && !field->text().trimmed().isEmpty();
}

bool focusLeavingEndsTyping(const QFocusEvent &event, const QWidget &field) {
    switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    if (!field.isVisible())
        return false;
    const QWidget *next = QApplication::focusWidget();
    return next && next->window() == field.window();
}

namespace {

// The text a field's suggestions were put away for, on the field.
constexpr const char *suggestionsAway = "suggestionsPutAwayFor";

} // namespace

void putSuggestionsAway(QLineEdit *field) {
    auto *suggesting = dynamic_cast<SuggestingField *>(field);
    if (!suggesting || !suggesting->choicePopup()->isVisible())
        return;
    suggesting->choicePopup()->hide();
    field->setProperty(suggestionsAway, field->text());
}

void bringSuggestionsBack(QLineEdit *field) {
    const QVariant away = field->property(suggestionsAway);
    if (!away.isValid())
        return;
    field->setProperty(suggestionsAway, QVariant());
    if (auto *suggesting = dynamic_cast<SuggestingField *>(field);
        suggesting && away.toString() == field->text())
        suggesting->suggest();
}

} // namespace ui
