#include "AccountingUI/framework/MessageLine.h"

#include "AccountingUI/framework/keys/FocusInView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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

// Whether the event is a key the user pressed: one that types or moves, or a shortcut's key (its press
// comes only as the override asked before the shortcut runs). Shift or Ctrl held alone, for a sideways
// wheel or the shortcut to come, is no key yet.
bool isUserKey(const QEvent *event) {
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
           !holdsOnlyAModifier(static_cast<const QKeyEvent *>(event));
}

// What the user does: it ends the line's following, which would otherwise pull the view from under them.
bool isUserInput(const QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return isUserKey(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// The scroll areas around the widget that scroll it, innermost first.
QList<QScrollArea *> areasAround(const QWidget *widget) {
    QList<QScrollArea *> areas;
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(outer);
            area && area->widget() && area->widget()->isAncestorOf(widget))
            areas.append(area);
    return areas;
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
// view, else it is scrolled past, and the next row cut then in turn; `value` when neither can be.
int wholeRowsAt(const QWidget *content, int value, int least, int most) {
    const QList<std::pair<int, int>> spans = fieldSpans(content);
    for (;;) {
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
        // Down: the row scrolled out, a little room above the next one; always further down than `value`.
        int next = cutBottom + edgeRoom;
        for (const auto &[top, bottom] : spans)
            if (top >= cutBottom)
                next = std::min(next, top);
        const int down = std::max(cutBottom, next - edgeRoom);
        if (down < least || down > most)
            return value;
        value = down;
    }
}

// Lays out what the scroll area shows and the area itself now, deepest first, as the next turns would: what
// is measured then is what will be shown. Only the layouts asked for already run, and only there.
void layOut(QScrollArea *area) {
    const QList<QWidget *> inside = area->widget()->findChildren<QWidget *>();
    for (auto widget = inside.crbegin(); widget != inside.crend(); ++widget)
        QCoreApplication::sendPostedEvents(*widget, QEvent::LayoutRequest);
    for (QWidget *outer : {area->widget(), area->viewport(), static_cast<QWidget *>(area)})
        QCoreApplication::sendPostedEvents(outer, QEvent::LayoutRequest);
}

// The line may have scrolled the field the user is typing into out of view (a refused save said at the
// foot of a long card): the key brings it back before it lands. The key comes to the line's window first,
// then to its focused field.
void revealTyped(const QWidget *line, const QObject *receiver) {
    const QList<QScrollArea *> areas = areasAround(line);
    QWidget *typed = line->window()->focusWidget();
    if (!typed || areas.isEmpty() || !areas.back()->widget()->isAncestorOf(typed) ||
        (receiver != typed && receiver != line->window()->windowHandle()))
        return;
    for (QScrollArea *area : areasAround(typed))
        area->ensureWidgetVisible(typed, edgeRoom, edgeRoom);
}

} // namespace

MessageLine::MessageLine(QWidget *parent) : QLabel(parent) {
    watchParent();
}

QSize MessageLine::sizeHint() const {
    QSize size = QLabel::sizeHint();
    if (text().isEmpty())
        size.setHeight(heightForWidth(size.width()));
    return size;
}

QSize MessageLine::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (text().isEmpty())
        size.setHeight(heightForWidth(size.width()));
    return size;
}

int MessageLine::heightForWidth(int width) const {
    if (!text().isEmpty())
        return QLabel::heightForWidth(width);
    // With the room it keeps under itself, which holds the view where it was on a whole row.
    const QMargins margins = contentsMargins();
    return fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin();
}

void MessageLine::reveal(QWidget *field) {
    said = text();
    about = field;
    stopFollowing();
    if (said.isEmpty())
        return;
    following = true;
    startWatching();
    follow();
}

void MessageLine::leaveInPlace() {
    said = text();
    about = nullptr;
    stopFollowing();
}

// The widgets between the line and the outermost scroll area, and that area's viewport, whose size leaves
// the room of the view, each watched by itself; the application brings the user's key, click or wheel
// that ends the following. Only while the line is shown: out of view it has nothing to follow.
void MessageLine::startWatching() {
    if (watching || !following || !isVisible())
        return;
    const QList<QScrollArea *> areas = areasAround(this);
    if (areas.isEmpty())
        return;
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget()) {
        watched.append(outer);
        outer->installEventFilter(this);
        if (outer == areas.back()->viewport())
            break;
    }
    qApp->installEventFilter(this);
    watching = true;
}

void MessageLine::stopWatching() {
    if (!watching)
        return;
    watching = false;
    qApp->removeEventFilter(this);
    // The parent's filter stays: its layout takes every text set on the line.
    for (const QPointer<QObject> &outer : std::as_const(watched))
        if (outer && outer != place)
            outer->removeEventFilter(this);
    watched.clear();
}

// A text set through the label (a QLabel * knows no other) reaches the layout of the line's parent first.
void MessageLine::noticeText() {
    if (text() != said)
        reveal();
}

void MessageLine::watchParent() {
    if (place == parentWidget())
        return;
    if (place)
        place->removeEventFilter(this);
    place = parentWidget();
    if (place)
        place->installEventFilter(this);
}

void MessageLine::stopFollowing() {
    following = false;
    stopWatching();
}

// One pass once the events of this turn have run: whatever moved the line moves it again in the next.
void MessageLine::follow() {
    if (pending || !following)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this] {
        pending = false;
        bringIntoView();
    });
}

bool MessageLine::event(QEvent *event) {
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        watchParent();
        break;
    case QEvent::Show:
        noticeText();
        startWatching();
        follow();
        break;
    case QEvent::Hide:
        stopWatching();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        follow();
        break;
    default:
        break;
    }
    return handled;
}

bool MessageLine::eventFilter(QObject *object, QEvent *event) {
    if (watching && isUserInput(event)) {
        stopFollowing();
        if (isUserKey(event))
            revealTyped(this, object);
    } else if (object == place && event->type() == QEvent::LayoutRequest) {
        noticeText();
        follow();
    } else if (watching &&
               (event->type() == QEvent::Resize || (event->type() == QEvent::Move && !isScrolled(object))) &&
               watched.contains(object)) {
        // The content a bar scrolls moves with the bar only.
        follow();
    }
    return QLabel::eventFilter(object, event);
}

void MessageLine::bringIntoView() {
    if (!following || text().isEmpty() || !isVisible())
        return;
    const QList<QScrollArea *> areas = areasAround(this);
    if (areas.isEmpty())
        return;
    layOut(areas.back());
    // The text's box in the line: the height of its lines, from the reading start as wide as it is written.
    const QRect box = contentsRect();
    const int written = std::min(box.width(), fontMetrics().horizontalAdvance(text()));
    const QRect words(isRightToLeft() ? box.right() + 1 - written : box.left(), box.top(), written,
                      box.height());
    int room = 0;
    for (QScrollArea *area : areas) {
        QWidget *content = area->widget();
        const QRect shown = words.translated(mapTo(content, QPoint(0, 0)));
        // Up or down, with a little room around it, the view starting on a whole row of fields; a row cut at
        // the end of the range is scrolled past, in the room the line keeps under itself.
        QScrollBar *bar = area->verticalScrollBar();
        const int top = shown.top() - edgeRoom;
        const int bottom = shown.bottom() + 1 + edgeRoom;
        const int height = area->viewport()->height();
        int least = bottom - height;
        int most = top;
        // The field the text is about stays in view (a table's headings down to the row being typed): the
        // line comes into view with it. Where the view cannot
        // hold both, coming nearer would only take the page from the field (the header above the lines being
        // typed) with the line still out of view: the view stays where the field shows.
        if (const QWidget *typed = about.data();
            typed && typed->isVisible() && content->isAncestorOf(typed)) {
            const int fieldTop = typed->mapTo(content, QPoint(0, 0)).y() - edgeRoom;
            const int fieldLeast = fieldTop + keysLandIn(typed).height() + 2 * edgeRoom - height;
            if (fieldLeast <= fieldTop) {
                least = std::max(least, fieldLeast);
                most = std::min(most, fieldTop);
                if (least > most)
                    least = most = std::clamp(bar->value(), fieldLeast, fieldTop);
            }
        }
        const int value = wholeRowsAt(content, std::min(most, std::max(bar->value(), least)), least, most);
        room = std::max(room, roomBelow + value - bar->maximum());
        bar->setValue(value);
        // Sideways, counted from the reading start: its first words when it is wider than the view.
        QScrollBar *across = area->horizontalScrollBar();
        const int start = area->isRightToLeft() ? content->width() - shown.right() - 1 : shown.left();
        const int width = area->viewport()->width();
        across->setValue(
            std::min(start - edgeRoom, std::max(across->value(), start + shown.width() + edgeRoom - width)));
    }
    keepRoomBelow(room);
}

void MessageLine::keepRoomBelow(int height) {
    height = std::max(0, height);
    if (height == roomBelow)
        return;
    roomBelow = height;
    QMargins margins = contentsMargins();
    margins.setBottom(height);
    setContentsMargins(margins);
}

} // namespace ui
