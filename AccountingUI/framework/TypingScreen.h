// A document screen that runs its own keyboard cycle through its header fields and table cells (the
// treasury vouchers, the cheque operations): each field's keys and the focus leaving it come here; the
// screen says where a step goes, how a field's text is taken and what its other keys do.
#pragma once

#include "AccountingUI/framework/Screen.h"

#include <exception>
#include <optional>

class QLineEdit;

namespace ui {

// The step a key takes through a form's fields: Return, Enter and Tab one forward, Shift+Tab and Backtab
// one back; none for another key.
std::optional<int> fieldStep(int key, Qt::KeyboardModifiers modifiers);

class TypingScreen : public ScreenController {
    Q_OBJECT

public:
    using ScreenController::ScreenController;

    bool isEditing = true;

    // The field being typed into, none while the focus is elsewhere.
    virtual QLineEdit *editedField() const = 0;
    // Takes the field's text into the draft; a ServerError refuses it.
    virtual void commit(QLineEdit *field) = 0;
    // commit() as the screen's edits run it; a screen that can tell its draft changed marks itself
    // changed here, since a row picked from a list changes the draft with no key typed.
    virtual void takeField(QLineEdit *field) { commit(field); }
    // The focus left the field; `ends` when that ended its typing (focusLeavingEndsTyping): a text that is
    // refused then goes back to the draft's, else it stays as typed.
    virtual void textEnded(QLineEdit *field, bool ends) = 0;
    // The field a step away in the screen's order takes the focus, once the edited one is taken.
    virtual void moveFocus(int step) = 0;
    virtual void closePopups() = 0;
    // True when the screen took the key. Here an account field's own keys go to it first, and Return,
    // Enter, Tab and Backtab move the focus; a screen adds its arrows and Escape.
    virtual bool handleKey(QLineEdit *field, int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The line edit of this screen that holds its window's focus: where the window sends the keys, even
    // while the application names no active window (as after a dialog closed).
    QLineEdit *focusedField() const;
    // The field takes the focus in its window, its text selected.
    void focusField(QLineEdit *field);
    // A draft refused as a whole, as a save reads it: `refuse`, with a beep.
    void refuseDraft(const std::exception_ptr &error);
    void focusRefused(QLineEdit *field) override { focusField(field); }
    // Takes the field being typed before anything reads the draft; false, with the refusal shown, when
    // its text does not pass.
    bool takeEdited();
    // The totals shown again: after a field was taken, or the draft changed.
    virtual void fieldTaken() {}
};

} // namespace ui
