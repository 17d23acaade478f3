/*
 * Turns a standard edit command into a key press and release sent straight to the focused widget.
 */
#include "AccountingUI/framework/EditKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

void pressAtFocus(QKeySequence::StandardKey standard) {
    QWidget *focus = QApplication::focusWidget();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    if (!focus || bindings.isEmpty() || bindings.first().isEmpty())
        return;
    // Only the first chord of the first binding is pressed, such as Ctrl+V where paste also has
    // Shift+Insert.
    const QKeyCombination chord = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, chord.key(), chord.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, chord.key(), chord.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
}

} // namespace ui
