/*
 * Shuts a screen's input and opens it again, undoing just what it changed: the widgets it disabled
 * and the message line's move. Both calls swap one flag first, so a second shut cannot overwrite
 * what the first one saved.
 */
#include "AccountingUI/framework/NotOpened.h"

#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/Screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace ui {

namespace {

bool takesInput(const QWidget *widget) {
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}

QBoxLayout *lineLayout(const ScreenController *screen) {
    QWidget *place = screen->message->parentWidget();
    return place ? qobject_cast<QBoxLayout *>(place->layout()) : nullptr;
}

} // namespace

void NotOpened::shut(ScreenController *screen) {
    if (std::exchange(shutNow, true))
        return;
    // A widget disabled in its own right has WA_ForceDisabled and is passed over, so that open
    // does not enable it; one disabled only through its parent lacks it and is still taken.
    for (QWidget *widget : screen->findChildren<QWidget *>())
        if (takesInput(widget) && !widget->testAttribute(Qt::WA_ForceDisabled)) {
            widget->setEnabled(false);
            disabled.append(widget);
        }
    // Index 0 is the top already and -1 means not in this layout: neither moves, and lineAt stays
    // -1 for open. From row 3, lineAt becomes 3, and taking the line out first in open makes 3 its
    // old place again.
    if (QBoxLayout *rows = lineLayout(screen); rows && rows->indexOf(screen->message) > 0) {
        lineAt = rows->indexOf(screen->message);
        rows->removeWidget(screen->message);
        rows->insertWidget(0, screen->message);
    }
    screen->message->reveal();
}

void NotOpened::open(ScreenController *screen) {
    if (!std::exchange(shutNow, false))
        return;
    // The list is emptied as it is read; a widget deleted since then reads as null.
    for (const QPointer<QWidget> &widget : std::exchange(disabled, {}))
        if (widget)
            widget->setEnabled(true);
    if (QBoxLayout *rows = lineLayout(screen); rows && lineAt > 0) {
        rows->removeWidget(screen->message);
        rows->insertWidget(lineAt, screen->message);
    }
    lineAt = -1;
}

} // namespace ui
