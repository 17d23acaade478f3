// Keys typed as a keyboard types them: each goes to the widget holding the focus when it is pressed, so
// that a key which moves the focus sends the next ones where the user's would go.
#pragma once

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/keys/EditKeys.h"
#include "ui/UiSupport.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

namespace ui_testing {

inline void typeAtFocus(const QString &text) {
    for (const QChar c : text)
        typeText(QApplication::focusWidget(), QString(c));
}

inline void keyAtFocus(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// A click on the widget through its window, as the window system brings it: the window's press comes
// first, then the focus the press gives, then the widget's own press.
inline void clickThroughWindow(QWidget *widget) {
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

// Triggers the entry of the Edit menu named `entry`: the window's own menu where it has one, otherwise
// one built as the program builds its Edit menu.
inline void triggerEditCommand(const QString &entry) {
    QMenu built;
    QMenu *edit = nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(QApplication::activeWindow()); main && main->menuWidget())
        for (QAction *action : main->menuBar()->actions())
            if (action->menu() && action->text() == kit::text(u"menu.edit"))
                edit = action->menu();
    if (!edit) {
        ui::addEditCommands(&built);
        edit = &built;
    }
    for (QAction *action : edit->actions())
        if (action->text() == entry) {
            ASSERT_TRUE(action->isEnabled());
            action->trigger();
            return;
        }
    FAIL() << "no such entry in the Edit menu";
}

// The ways text reaches the widget that has the focus without being typed key by key into a field.
struct TextGesture {
    const char *name;
    void (*give)(const QString &text);
};
inline const TextGesture textGestures[] = {
    {"keys", [](const QString &text) { typeAtFocus(text); }},
    {"an input method's commit",
     [](const QString &text) {
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(QApplication::focusWidget(), &commit);
     }},
    {"a paste",
     [](const QString &text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
     }},
    {"the Edit menu's paste",
     [](const QString &text) {
         QGuiApplication::clipboard()->setText(text);
         triggerEditCommand(kit::text(u"menu.paste"));
     }},
};

// A point of the empty part of the table below its rows, under its second column.
inline QPoint belowRows(QTableView *table) {
    const int rows = table->model()->rowCount();
    const int y = rows ? table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1) + 12 : 12;
    EXPECT_LT(y, table->viewport()->height()) << "no room below the rows";
    return {table->columnViewportPosition(1) + table->columnWidth(1) / 2, y};
}

// A click on the empty part of the table below its rows, under its second column.
inline void clickBelowRows(QTableView *table) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, belowRows(table));
}

// A second click there soon after the first, as the window system brings it: Qt gives the widget a double
// click in place of its press.
inline void clickBelowRowsAgain(QTableView *table) {
    const QPoint at = belowRows(table);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click on the empty part of the table beside its rows, at the height of its first row (the table is
// wider than its columns).
inline void clickBesideRows(QTableView *table) {
    const int y = table->rowViewportPosition(0) + table->rowHeight(0) / 2;
    const QRect shown = table->viewport()->rect();
    // Beside the columns, on the side where the writing ends.
    const bool mirrored = table->isRightToLeft();
    for (int x = mirrored ? shown.left() + 6 : shown.right() - 6; shown.contains(x, y);
         x += mirrored ? 1 : -1)
        if (!table->indexAt(QPoint(x, y)).isValid()) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            return;
        }
    FAIL() << "no room beside the rows";
}

// Waits until the events of the moment ran out (the event loop is about to sleep): what runs in a user's
// pause between two gestures (a closed cell's own timers) has run.
inline void waitUntilIdle() {
    bool idle = false;
    const QMetaObject::Connection noted =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         [&idle] { idle = true; });
    testing_support::spinUntil([&idle] { return idle; }, 3000);
    QObject::disconnect(noted);
    ASSERT_TRUE(idle);
}

} // namespace ui_testing
