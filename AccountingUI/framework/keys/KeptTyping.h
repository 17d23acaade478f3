// What a field being typed shows of its typing: its text, cursor and selection. A command that takes the
// field's value first (a save) shows the value again, which leaves the cursor at the end; the field gets
// back where the user was, so the next keys go on from there (over the selection, when there was one).
// Beside it, whether a field holds typing its screen has not taken yet.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QFocusEvent;
class QLineEdit;
class QWidget;

namespace ui {

class ChoicePopup;

class KeptTyping {
public:
    explicit KeptTyping(QLineEdit *field);
    // The text still as typed, or a date: cursor and selection as they were; shown otherwise (a figure
    // formatted): selected whole, as a field just entered.
    void restore() const;
    // After a question or sheet over the screen closed (keysComeBackAfterModals): the field takes the keys
    // back in its window, the view where the user left it (giveFocusBack), and is restored as above, though
    // its window is not active yet.
    void giveBack() const;

private:
    void put() const;

    QPointer<QLineEdit> field;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

// Text the user typed into the field since the screen last showed a value in it, which the screen takes
// only once the field is left: a draft that looks empty is not, while the field holds it.
bool holdsUntakenTyping(const QLineEdit *field);
// The same of a screen: the field being typed into (`edited`), or one of the screen's whose focus was put
// away without ending its typing (a tab switch, the lock), which holds it while the screen is out of view.
bool holdsUntakenTyping(const QWidget *screen, const QLineEdit *edited);

// Whether `field`, the one the keys are in (`typing`), keeps its text over a value the screen shows: only
// while the user has typed into it since the screen last showed one. A field the keys merely moved into
// holds nothing back, or leaving it would take its old text over what the screen set (a party's salesman,
// a proposed number).
bool keepsTyping(const QWidget *field, const QWidget *typing);
// After the screen showed a value in `field`, which showed `before`: the field the keys are in shows a new
// one selected whole, as a field just entered, so that typing replaces it. A field a click is entering
// this moment (the value came as the focus left the field before it: a default account after the cash
// amount) stays selected through that click, which would put the caret into a text the user never saw.
void selectIfEntered(QWidget *field, const QString &before);
// A value of the screen's own (a default, a late answer) shown in `field` by `show`: never over what the
// user typed there (keepsTyping, the keys being in `typing`, or put away with it by the lock or a tab
// switch), and selected whole where the keys are (selectIfEntered). False where the typing stood.
bool showUnlessTyped(QWidget *field, const QWidget *typing, const std::function<void()> &show);
// What a line edit shows (empty for another widget), to hand selectIfEntered.
QString textShownIn(const QWidget *field);

// Whether the focus leaving a field ends its typing, so that a value the field refuses gives way to the
// document's: the user's move to another place of the window does (Tab, Backtab, a click, a key, a command
// that focuses another field). A window deactivated, a popup or menu opened, the field hidden with its
// screen, or the focus put away with nothing taking it (a tab switch, the lock) does not: the text stays as
// typed, its reason beside it, and is taken or refused when the user comes back to it or saves. Nor does
// it take a suggestion shown under the field (putSuggestionsAway): only a text that passes as typed is taken.
bool focusLeavingEndsTyping(const QFocusEvent &event, const QWidget &field);

// Whether the focus leaving a field lets its screen take the text that passes: not for a question opened
// over the window (a close's, a discard's), which takes none of the typing, so that Cancel leaves the screen
// as it was and the field as typed; nor for the focus put away with nothing taking it (a tab switch, the
// lock, a language switch), which leaves the screen as it stood, so that what the user gives once back
// (an Escape, a step) meets the typing as it would have before.
bool focusLeavingTakesTyping(const QFocusEvent &event, const QWidget &field);

// The focus leaving a field being typed, as every screen takes it: whether that ends the typing
// (focusLeavingEndsTyping, asked of `left`, the widget the focus leaves, the field itself by default); where
// it does not, the field's suggestions are put away (putSuggestionsAway) before the screen tries its text.
bool typingEndsAsFocusLeaves(const QFocusEvent &event, QLineEdit *field, const QWidget *left = nullptr);

// The suggestions shown under a field whose focus is put away without ending its typing: hidden, none taken,
// and shown again for the same text as the focus comes back to the field, the one the user highlighted
// highlighted again.
// The list may be another's shown under the field (a screen's under its open cell): it comes back as it
// stood.
void putSuggestionsAway(QLineEdit *field);
void putSuggestionsAway(QLineEdit *field, ChoicePopup *popup);
void bringSuggestionsBack(QLineEdit *field);
// The suggestions shown under the field: the id of the one highlighted (empty for none); none while none
// show.
std::optional<QString> shownSuggestion(QLineEdit *field);
// Shows the field's suggestions for its text, `highlighted` highlighted where it is among them.
void suggestAgain(QLineEdit *field, const QString &highlighted);

} // namespace ui
