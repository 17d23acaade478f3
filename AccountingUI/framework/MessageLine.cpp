#include "AccountingUI/framework/MessageLine.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace ui {

namespace {

// The room kept between the line and the edge of the view.
constexpr int edgeRoom = 8;

// Whether the widget is what a scroll area moves as it scrolls: its place changes with the bar only.
bool isScrolled(const QObject *object) {
    const auto *widget = qobject_cast<const QWidget *>(object);
    const QWidget *viewport = widget ? widget->parentWidget() : nullptr;
    const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == widget;
}

// The heights taken by what a user reads or types into on the content of a scroll area, top to bottom,
// each the span [top, bottom) of one view; what a view of its own scrolls (a table's cells) is left out.
QList<std::pair<int, int>> fieldSpans(const QWidget *content) {
    QList<std::pair<int, int>> spans;
    for (const QWidget *widget : content->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(content) || widget->isWindow())
            continue;
        const bool field =
            qobject_cast<const QLabel *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
            qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractButton *>(widget) ||
            qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabBar *>(widget);
        if (!field)
            continue;
        bool inOwnView = false;
        for (const QWidget *outer = widget->parentWidget(); outer && outer != content && !inOwnView;
             outer = outer->parentWidget())
            inOwnView = qobject_cast<const QAbstractScrollArea *>(outer) != nullptr;
        if (inOwnView)
            continue;
        const int top = widget->mapTo(content, QPoint(0, 0)).y();
        spans.append({top, top + widget->height()});
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}

// The scroll value at which the top of the view cuts no field, nearest `value` within [least, most] (the
// values at which the line stays in view): the row cut at `value` is shown whole when that leaves the line in
// view, else it is scrolled past; `value` when neither can be.
int wholeRowsAt(const QWidget *content, int value, int least, int most) {
    const QList<std::pair<int, int>> spans = fieldSpans(content);
    // A row moved past may leave the next one cut: a few steps at most.
    for (int step = 0; step < 4; ++step) {
        int cutTop = value;
        int cutBottom = value;
        for (const auto &[top, bottom] : spans)
            if (top < value && bottom > value) {
                cutTop = std::min(cutTop, top);
                cutBottom = std::max(cutBottom, bottom);
            }
        if (cutTop == value)
            return value;
        // Up: the whole row and a little room above it, short of the row before it.
        int above = 0;
        for (const auto &[top, bottom] : spans)
            if (bottom <= cutTop)
                above = std::max(above, bottom);
        const int up = std::max({0, above, cutTop - edgeRoom});
        if (up >= least && up <= most)
            return up;
        // Down: the row scrolled out, a little room above the next one.
        int next = cutBottom + edgeRoom;
        for (const auto &[top, bottom] : spans)
            if (top >= cutBottom)
                next = std::min(next, top);
        const int down = std::max(cutBottom, next - edgeRoom);
        if (down < least || down > most)
            return value;
        value = down;
    }
    return value;
}

// Runs the layouts the last change asked for, and those they ask of the widgets around them in turn, one
// level of nesting a round, up to the scroll areas, whose ranges follow.
void flushLayouts() {
    for (int depth = 0; depth < 10; ++depth)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

void MessageLine::setText(const QString &text) {
    QLabel::setText(text);
    reveal();
}

void MessageLine::reveal() {
    if (text().isEmpty()) {
        stopWatching();
        setRoomBelow(nullptr, 0);
        return;
    }
    following = 8;
    scrolled = false;
    watchPlace();
    QTimer::singleShot(0, this, [this] { scrollIntoView(4); });
}

// The line's place in a scroll area changes with the size and place of each widget between it and the
// area (a row of a card that moves down as a page above it grows) and with the room the area leaves (a
// bar that shows below): each of them is watched while the line follows.
void MessageLine::watchPlace() {
    stopWatching();
    QWidget *outermost = nullptr;
    for (QWidget *outer = parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(outer);
            area && area->widget() && area->widget()->isAncestorOf(this))
            outermost = area->viewport();
    if (!outermost)
        return;
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget()) {
        outer->installEventFilter(this);
        watched.append(outer);
        if (outer == outermost)
            break;
    }
}

void MessageLine::stopWatching() {
    for (const QPointer<QWidget> &widget : std::as_const(watched))
        if (widget)
            widget->removeEventFilter(this);
    watched.clear();
}

// One pass on the next turn for whatever moved in this one: a screen still laying itself out (a load that
// ended, a line that wraps, a page that grows) moves the line that spoke; later moves (the window resized
// by the user) leave the view where it is.
void MessageLine::follow() {
    if (pending || following <= 0 || text().isEmpty())
        return;
    --following;
    pending = true;
    QTimer::singleShot(0, this, [this] {
        pending = false;
        scrollIntoView(4);
        if (following <= 0)
            stopWatching();
    });
}

bool MessageLine::event(QEvent *event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        follow();
    return handled;
}

bool MessageLine::eventFilter(QObject *object, QEvent *event) {
    // The content a bar scrolls moves with the bar: the user scrolling away is left alone.
    if (event->type() == QEvent::Resize || (event->type() == QEvent::Move && !isScrolled(object)))
        follow();
    return QLabel::eventFilter(object, event);
}

void MessageLine::scrollIntoView(int tries) {
    if (text().isEmpty() || !isVisible())
        return;
    // The line's new height first reaches the screen and the scroll areas around it.
    flushLayouts();
    bool shown = true;
    // Only up or down: a line as wide as its screen would pull the view sideways.
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(outer);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        // The span the line takes with a little room around it, and the height of the view.
        const auto span = [&] {
            const int top = mapTo(area->widget(), QPoint(0, 0)).y() - edgeRoom;
            return std::tuple{top, top + height() + 2 * edgeRoom, area->viewport()->height()};
        };
        // The room kept under the line changes the layout it is measured in: a few rounds at most.
        for (int round = 0; round < 3; ++round) {
            const auto [top, bottom, room] = span();
            int value = std::min(top, std::max(bar->value(), bottom - room));
            if (value == bar->value() && !scrolled)
                break;
            scrolled = true;
            // Scrolled to the line, the view starts on a whole row of fields, never half way through one.
            // A row cut at the end of the range is scrolled past: the screen keeps the room under it that
            // this takes.
            value = wholeRowsAt(area->widget(), value, bottom - room, top);
            if (value > bar->maximum() && round < 2) {
                QWidget *screen = this;
                while (screen->parentWidget() && screen->parentWidget() != area->widget())
                    screen = screen->parentWidget();
                setRoomBelow(screen, (padded == screen ? roomBelow : 0) + value - bar->maximum());
                flushLayouts();
                continue;
            }
            bar->setValue(value);
            break;
        }
        const auto [top, bottom, room] = span();
        shown = shown && top >= bar->value() && bottom <= bar->value() + room;
    }
    // A scroll range the area has not widened yet: once more after its own layout.
    if (!shown && tries > 1)
        QTimer::singleShot(0, this, [this, tries] { scrollIntoView(tries - 1); });
}

void MessageLine::setRoomBelow(QWidget *screen, int height) {
    if (padded && (padded != screen || height <= 0)) {
        padded->setContentsMargins(paddedMargins);
        padded = nullptr;
        roomBelow = 0;
    }
    if (!screen || height <= 0 || (screen == padded && height == roomBelow))
        return;
    if (!padded) {
        padded = screen;
        paddedMargins = screen->contentsMargins();
    }
    roomBelow = height;
    screen->setContentsMargins(paddedMargins + QMargins(0, 0, 0, height));
}

} // namespace ui
