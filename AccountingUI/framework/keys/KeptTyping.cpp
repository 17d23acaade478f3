#include "AccountingUI/framework/keys/KeptTyping.h"

#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SuggestingField.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <memory>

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
    giveFocusBack(field);
    put();
}

void KeptTyping::put() const {
    // A date shows every day in one form (__/__/____): its caret keeps its place in the day it gave way to,
    // as in any field shown as typed.
    if (field->text() != text && !qobject_cast<const DateField *>(field.data()))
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

bool keepsTyping(const QWidget *field, const QWidget *typing) {
    if (!field || field != typing)
        return false;
    const auto *line = qobject_cast<const QLineEdit *>(field);
    return !line || line->isModified();
}

namespace {

// Keeps the selection of a field the screen filled as the focus came to it through the click that brought
// the focus: that click's press, moves and release are the field's entry, not a place for the caret. It
// goes once the click has ended, or at once when the focus came another way, or was there already.
class SelectedThroughClick : public QObject {
public:
    explicit SelectedThroughClick(QLineEdit *field) : QObject(field) {
        setObjectName(name());
        field->installEventFilter(this);
        // A click that enters the field gives its press in the same turn as the focus.
        QTimer::singleShot(0, this, [this] {
            if (!pressed)
                deleteLater();
        });
    }
    static QString name() { return QStringLiteral("selectedThroughClick"); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            entering = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            if (!entering)
                deleteLater();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!entering || pressed) {
                deleteLater();
                return false;
            }
            pressed = true;
            return true;
        case QEvent::MouseMove:
            return pressed;
        case QEvent::MouseButtonRelease:
            if (pressed)
                deleteLater();
            return pressed;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::FocusOut:
            deleteLater();
            return false;
        default:
            return false;
        }
    }

private:
    bool entering = false;
    bool pressed = false;
};

} // namespace

void selectIfEntered(QWidget *field, const QString &before) {
    auto *line = qobject_cast<QLineEdit *>(field);
    if (!line || !line->hasFocus() || line->text() == before)
        return;
    line->selectAll();
    if (!line->findChild<QObject *>(SelectedThroughClick::name(), Qt::FindDirectChildrenOnly))
        new SelectedThroughClick(line);
}

namespace {
bool typedAway(const QWidget *field);
} // namespace

bool showUnlessTyped(QWidget *field, const QWidget *typing, const std::function<void()> &show) {
    if (keepsTyping(field, typing) || typedAway(field))
        return false;
    const QString before = textShownIn(field);
    show();
    selectIfEntered(field, before);
    return true;
}

QString textShownIn(const QWidget *field) {
    const auto *line = qobject_cast<const QLineEdit *>(field);
    return line ? line->text() : QString();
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
    fields.removeIf([field](const QPointer<QLineEdit> &each) { return !each || each == field; });
    if (kept)
        fields.append(field);
}

// Typing in a field whose focus was put away without ending it (the lock, a tab switch): still the user's.
bool typedAway(const QWidget *field) {
    const auto *line = qobject_cast<const QLineEdit *>(field);
    return line && line->isModified() &&
           std::ranges::any_of(keptAway(), [line](const QPointer<QLineEdit> &each) { return each == line; });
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
    const QWidget *next = QApplication::focusWidget();
    return next && next->window() == field.window();
}

bool focusLeavingTakesTyping(const QFocusEvent &event, const QWidget &field) {
    // The question's window takes the focus as it opens, before Qt counts it as modal.
    const QWidget *next = QApplication::focusWidget();
    if (!next && event.reason() != Qt::ActiveWindowFocusReason)
        return false;
    const QWidget *window = next ? next->window() : QApplication::activeModalWidget();
    return !qobject_cast<const Alert *>(window) || window == field.window();
}

namespace {

// The suggestions put away from a field, kept on it: the text they were for, the one highlighted, and the
// list as it stood where another shows it (a screen under its open cell), to be shown again as it was.
class SuggestionsAway : public QObject {
public:
    explicit SuggestionsAway(QLineEdit *field) : QObject(field) { setObjectName(name()); }
    static QString name() { return QStringLiteral("suggestionsPutAway"); }
    static SuggestionsAway *of(const QLineEdit *field) {
        return dynamic_cast<SuggestionsAway *>(
            field->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }

    QString text;
    QString highlighted;
    QPointer<ChoicePopup> popup;
    QList<Choice> items;
    QStringList titles;
};

QString highlightedIn(ChoicePopup &popup) {
    const QModelIndexList rows = popup.table()->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.front().row();
    return row >= 0 && row < popup.items().size() ? popup.items()[row].id : QString();
}

void highlight(ChoicePopup &popup, const QString &id) {
    if (!popup.isVisible() || id.isEmpty())
        return;
    for (qsizetype row = 0; row < popup.items().size(); ++row)
        if (popup.items()[row].id == id) {
            popup.select(int(row));
            return;
        }
}

} // namespace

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
    highlight(*suggesting->choicePopup(), highlighted);
}

bool typingEndsAsFocusLeaves(const QFocusEvent &event, QLineEdit *field, const QWidget *left) {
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
    SuggestionsAway *away = SuggestionsAway::of(field);
    if (!away)
        away = new SuggestionsAway(field);
    away->text = field->text();
    away->highlighted = highlightedIn(*popup);
    away->popup = popup;
    away->items = popup->items();
    away->titles = popup->titles();
    popup->hide();
}

void bringSuggestionsBack(QLineEdit *field) {
    keepAway(field, false);
    std::unique_ptr<SuggestionsAway> away(SuggestionsAway::of(field));
    if (!away || away->text != field->text())
        return;
    if (dynamic_cast<SuggestingField *>(field)) {
        suggestAgain(field, away->highlighted);
    } else if (away->popup) {
        away->popup->show(away->items, away->titles, field);
        highlight(*away->popup, away->highlighted);
    }
}

} // namespace ui
