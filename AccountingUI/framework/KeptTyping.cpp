/*
 * Two things are done here for a line edit whose typing is interrupted. KeptTyping copies text,
 * cursor and selection when constructed and puts them back on request. The free functions decide
 * whether a focus change ends the typing, and share a static list of the fields where it did not.
 * A field's popup is hidden meanwhile, with a note of its text and highlight stored as a property
 * on the field. typingEndsAsFocusLeaves makes both records, and bringSuggestionsBack undoes them
 * when called for the same field.
 */
#include "AccountingUI/framework/KeptTyping.h"

#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FocusInView.h"
#include "AccountingUI/framework/SuggestingField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace ui {

// A null field leaves the defaults in place, and restore and giveBack then do nothing, as they do
// once the field has been destroyed.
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
    // The saved positions hold only for the same text. With "1234" saved with start 1 and length
    // 2, "23" is selected again; if the field now shows "1,234.00", all of it is selected instead.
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

namespace {

// The fields whose focus was put away without ending their typing, each till the focus comes back to it or
// leaves it by the user's move: a few at most, one a screen.
QList<QPointer<QLineEdit>> &keptAway() {
    static QList<QPointer<QLineEdit>> fields;
    return fields;
}

void keepAway(QLineEdit *field, bool kept) {
    QList<QPointer<QLineEdit>> &fields = keptAway();
    // Entries of destroyed fields are dropped on each call, and the field itself is removed before
    // it is appended, so it is listed once at most.
    fields.removeIf([field](const QPointer<QLineEdit> &each) { return !each || each == field; });
    if (kept)
        fields.append(field);
}

} // namespace

bool holdsUntakenTyping(const QWidget *screen, const QLineEdit *edited) {
    if (holdsUntakenTyping(edited))
        return true;
    return screen && std::ranges::any_of(keptAway(), [screen](const QPointer<QLineEdit> &field) {
               return field && screen->isAncestorOf(field) && holdsUntakenTyping(field);
           });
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
    // Null when no widget of the application has the focus. That case and a focus in another
    // window both count as an interruption, so the typing goes on.
    const QWidget *next = QApplication::focusWidget();
    return next && next->window() == field.window();
}

namespace {

// The text a field's suggestions were put away for and the one highlighted, on the field.
constexpr const char *suggestionsAway = "suggestionsPutAwayFor";

} // namespace

namespace {

QString highlightedIn(ChoicePopup &popup) {
    const QModelIndexList rows = popup.table()->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.front().row();
    return row >= 0 && row < popup.items().size() ? popup.items()[row].id : QString();
}

} // namespace

// Nothing means no popup is showing; an empty string means one is showing with no row highlighted.
std::optional<QString> shownSuggestion(QLineEdit *field) {
    auto *suggesting = dynamic_cast<SuggestingField *>(field);
    if (!suggesting || !suggesting->choicePopup()->isVisible())
        return std::nullopt;
    return highlightedIn(*suggesting->choicePopup());
}

void suggestAgain(QLineEdit *field, const QString &highlighted) {
    auto *suggesting = dynamic_cast<SuggestingField *>(field);
    if (!suggesting)
        return;
    suggesting->suggest();
    ChoicePopup *popup = suggesting->choicePopup();
    if (!popup->isVisible() || highlighted.isEmpty())
        return;
    // Searched by id, since suggesting again may give the rows in another order or without the
    // earlier one.
    for (qsizetype row = 0; row < popup->items().size(); ++row)
        if (popup->items()[row].id == highlighted) {
            popup->select(int(row));
            return;
        }
}

bool typingEndsAsFocusLeaves(const QFocusEvent &event, QLineEdit *field, const QWidget *left) {
    // When `left` is given, its visibility and window are tested in place of the field's, but the
    // field is still the one recorded.
    const bool ends = focusLeavingEndsTyping(event, left ? *left : *field);
    keepAway(field, !ends);
    if (!ends)
        putSuggestionsAway(field);
    return ends;
}

void putSuggestionsAway(QLineEdit *field) {
    if (auto *suggesting = dynamic_cast<SuggestingField *>(field))
        putSuggestionsAway(field, suggesting->choicePopup());
}

void putSuggestionsAway(QLineEdit *field, ChoicePopup *popup) {
    if (!field || !popup || !popup->isVisible())
        return;
    const QString highlighted = highlightedIn(*popup);
    popup->hide();
    field->setProperty(suggestionsAway, QStringList{field->text(), highlighted});
}

void bringSuggestionsBack(QLineEdit *field) {
    keepAway(field, false);
    const QStringList away = field->property(suggestionsAway).toStringList();
    if (away.isEmpty())
        return;
    // Cleared before suggesting, so one note brings the popup back once at most, and a note for a
    // text that has since changed is dropped.
    field->setProperty(suggestionsAway, QVariant());
    if (away.size() == 2 && away.front() == field->text())
        suggestAgain(field, away.back());
}

} // namespace ui
