// Keys typed as a keyboard types them: each goes to the widget holding the focus when it is pressed, so
// that a key which moves the focus sends the next ones where the user's would go.
#pragma once

#include "ui/UiSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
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
