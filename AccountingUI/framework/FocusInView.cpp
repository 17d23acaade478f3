#include "AccountingUI/framework/FocusInView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// The room kept between the widget and the edge of the view.
constexpr int edgeRoom = 6;

// How far the view must move along one axis for the span [from, to) to show within [shownFrom, shownTo):
// none when it does; to the span's start (`fromStart`) or its end when it is longer than the view.
int shift(int from, int to, int shownFrom, int shownTo, bool fromStart) {
    if (to - from > shownTo - shownFrom)
        return fromStart ? from - shownFrom : to - shownTo;
    if (from < shownFrom)
        return from - shownFrom;
    if (to > shownTo)
        return to - shownTo;
    return 0;
}

// Whether the outermost scroll area around the widget is the one that shows `content`.
bool outermostShows(const QWidget *widget, const QWidget *content) {
    const QScrollArea *outermost = nullptr;
    // qobject_cast, not the area's own members: an area being destroyed is a plain widget by then.
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(outer))
            outermost = area;
    return outermost && outermost->widget() == content;
}

// The widget whose focus is being given back as the user left it: the view does not follow it.
QPointer<QWidget> givenBack;

// Brings a widget given its focus back into view with the first key or text that reaches it, before it
// lands; leaving the widget ends the watch.
class RevealOnTyping final : public QObject {
public:
    explicit RevealOnTyping(QWidget *widget) : QObject(widget) {
        setObjectName(name);
        widget->installEventFilter(this);
    }

    static constexpr const char *name = "revealOnTyping";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            showInView(static_cast<QWidget *>(watched));
            deleteLater();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }
};

// The part of the widget, from its top, that must show for its keys to land in view: a table's keys go to
// its current cell, which the table keeps in its own view, so its headings down to that cell's row (its
// first row when none is current) is enough; a page opening on its table stays at its top, filters in view.
QSize keysLandIn(const QWidget *widget) {
    const auto *table = qobject_cast<const QAbstractItemView *>(widget);
    if (!table)
        return widget->size();
    const QWidget *cells = table->viewport();
    QRect row = table->visualRect(table->currentIndex()) & cells->rect();
    if (row.isEmpty())
        row = QRect(0, 0, cells->width(), std::min(cells->height(), 2 * table->fontMetrics().height()));
    return {widget->width(), std::min(widget->height(), cells->mapTo(widget, row.bottomLeft()).y() + 1)};
}

} // namespace

void leaveKeysToFields(QScrollArea *area) {
    area->setFocusPolicy(Qt::NoFocus);
}

QMetaObject::Connection followFocus(QScrollArea *area) {
    leaveKeysToFields(area);
    const QPointer<QWidget> content = area->widget();
    return QObject::connect(qApp, &QApplication::focusChanged, area, [content](QWidget *, QWidget *now) {
        // A click focuses what is under the pointer: moving the view then would take the click elsewhere.
        if (!now || now == givenBack || !content || !content->isAncestorOf(now) ||
            QGuiApplication::mouseButtons() != Qt::NoButton || !outermostShows(now, content))
            return;
        showInView(now);
        // The focus often comes with a change of what the page shows (a new record's fields, a page
        // switched): once its layout has run, the widget is placed again.
        QTimer::singleShot(0, now, [now] {
            if (now->hasFocus())
                showInView(now);
        });
    });
}

void focusInView(QWidget *widget, Qt::FocusReason reason) {
    const bool had = widget->hasFocus();
    widget->setFocus(reason);
    if (had)
        showInView(widget);
}

void giveFocusBack(QWidget *widget) {
    givenBack = widget;
    widget->setFocus(Qt::OtherFocusReason);
    givenBack = nullptr;
    if (!widget->findChild<QObject *>(QLatin1String(RevealOnTyping::name), Qt::FindDirectChildrenOnly))
        new RevealOnTyping(widget);
}

void showInView(QWidget *widget) {
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(outer);
        QWidget *content = area ? area->widget() : nullptr;
        if (!content || !content->isAncestorOf(widget))
            continue;
        const QRect box = QRect(widget->mapTo(content, QPoint()), keysLandIn(widget))
                              .adjusted(-edgeRoom, -edgeRoom, edgeRoom, edgeRoom);
        // What the view shows of the content, in the content's own terms.
        const QRect shown(-content->pos(), area->viewport()->size());
        QScrollBar *down = area->verticalScrollBar();
        down->setValue(down->value() +
                       shift(box.top(), box.bottom() + 1, shown.top(), shown.bottom() + 1, true));
        // Sideways the bar counts from the reading start: right to left, its value grows to the left.
        const bool mirrored = area->isRightToLeft();
        const int across = shift(box.left(), box.right() + 1, shown.left(), shown.right() + 1, !mirrored);
        QScrollBar *side = area->horizontalScrollBar();
        side->setValue(side->value() + (mirrored ? -across : across));
    }
}

} // namespace ui
