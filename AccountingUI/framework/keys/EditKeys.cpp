/*
 * Builds the edit commands of a menu and replays those that change a text as a key press and
 * release. The focused widget is looked up when a command is triggered, not when the menu is
 * built, so one set of actions serves whichever field has the focus.
 */
#include "AccountingUI/framework/keys/EditKeys.h"

#include "AccountingKit/Texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace ui {

void pressAtFocus(QKeySequence::StandardKey standard) {
    QWidget *focus = QApplication::focusWidget();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    if (!focus || bindings.isEmpty() || bindings.first().isEmpty())
        return;
    // Only the first chord of the platform's first binding is sent, even where several are bound.
    const QKeyCombination chord = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, chord.key(), chord.keyboardModifiers());
    // sendEvent delivers before it returns and takes no ownership, so the events can live on the
    // stack.
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, chord.key(), chord.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
}

void addEditCommands(QMenu *menu) {
    // A command that changes a text goes to the focused field as its key (`slot` none), so that what
    // watches the field's keys sees it.
    const auto editAction = [menu](const QString &key, QKeySequence::StandardKey standard, const char *slot) {
        QAction *action = menu->addAction(kit::text(key));
        action->setShortcut(standard);
        action->setShortcutContext(Qt::WidgetShortcut); // the focused field handles its own keys
        QObject::connect(action, &QAction::triggered, menu, [standard, slot] {
            if (!slot)
                pressAtFocus(standard);
            else if (QWidget *focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, slot);
        });
    };
    editAction(u"menu.undo"_s, QKeySequence::Undo, nullptr);
    editAction(u"menu.redo"_s, QKeySequence::Redo, nullptr);
    menu->addSeparator();
    editAction(u"menu.cut"_s, QKeySequence::Cut, nullptr);
    editAction(u"menu.copy"_s, QKeySequence::Copy, "copy");
    editAction(u"menu.paste"_s, QKeySequence::Paste, nullptr);
    editAction(u"menu.selectAll"_s, QKeySequence::SelectAll, "selectAll");
}

} // namespace ui
