#include "AccountingUI/framework/SheetBody.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace ui {

SheetBody::SheetBody(QDialog *owner, QWidget *content) : QScrollArea(owner), sheet(owner) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus); // the fields take the keys, the body never
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    // The fields stand on the sheet's own ground.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    sheet->installEventFilter(this);
    content->installEventFilter(this);
    // A field the focus goes to, by a key or by the sheet (a refused one), comes into view.
    following = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now);
    });
}

SheetBody::~SheetBody() {
    // The fields go after this: their focus moving and their layout ending reach no half-gone body.
    disconnect(following);
    if (QWidget *content = widget())
        content->removeEventFilter(this);
}

int SheetBody::contentWidth() const {
    if (isVisible())
        return viewport()->width();
    int width = sheet->width() - 2 * frameWidth();
    if (const QLayout *stack = sheet->layout())
        width -= stack->contentsMargins().left() + stack->contentsMargins().right();
    return width;
}

QSize SheetBody::sizeHint() const {
    const QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    QSize hint = content->sizeHint();
    if (const int width = contentWidth(); content->hasHeightForWidth() && width > 0)
        hint.setHeight(content->heightForWidth(width));
    hint.setHeight(std::max(hint.height(), content->minimumSizeHint().height()));
    // Cut to the room there is, the body shows its scroll bar beside the fields, not over them.
    if (hint.height() + 2 * frameWidth() > maximumHeight())
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    const int frame = 2 * frameWidth();
    return hint + QSize(frame, frame);
}

int SheetBody::heightBeside() const {
    // The body is one item of the sheet's column; the others keep their whole heights.
    const QLayout *stack = sheet->layout();
    if (!stack)
        return 0;
    const QMargins margins = stack->contentsMargins();
    const int width = sheet->width() - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    int shown = 0;
    for (int at = 0; at < stack->count(); ++at) {
        QLayoutItem *item = stack->itemAt(at);
        if (item->widget() == this || item->isEmpty())
            continue;
        height += item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        ++shown;
    }
    return height + shown * std::max(0, stack->spacing());
}

void SheetBody::fit() {
    const QRect room = fitSize();
    if (!sheet->isVisible() || room.isEmpty() || !watchedWindow)
        return;
    // A sheet grown with its message stays over its window.
    const QRect placed = sheet->frameGeometry();
    int by = std::min(0, room.bottom() - placed.bottom());
    by = std::max(by, room.top() - placed.top());
    if (by != 0)
        sheet->move(sheet->pos() + QPoint(0, by));
}

QRect SheetBody::fitSize() {
    QWidget *window = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    if (window != watchedWindow) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = window;
        if (window)
            window->installEventFilter(this);
    }
    QRect room;
    if (const QScreen *screen = (window ? window : sheet)->screen())
        room = screen->availableGeometry();
    // The window with its title bar: a window manager centres a sheet over the whole of it.
    if (window && window->isVisible())
        room = room.isEmpty() ? window->frameGeometry() : room & window->frameGeometry();
    if (room.isEmpty())
        return room;
    // The sheet's frame (its title bar, under a window manager): its own once known, else its window's.
    int frame = sheet->frameGeometry().height() - sheet->height();
    if (frame <= 0 && window)
        frame = std::max(0, window->frameGeometry().height() - window->height());
    updateGeometry();
    setMaximumHeight(std::max(minimumSizeHint().height(), room.height() - frame - heightBeside()));
    resizeSheet();
    return room;
}

void SheetBody::resizeSheet() {
    QLayout *stack = sheet->layout();
    if (!stack)
        return;
    stack->activate(); // a sheet of a fixed size takes the body's new height at once
    const int wanted = stack->hasHeightForWidth() ? stack->totalHeightForWidth(sheet->width())
                                                  : stack->totalSizeHint().height();
    sheet->resize(sheet->width(), wanted);
}

bool SheetBody::eventFilter(QObject *watched, QEvent *event) {
    if (watched == sheet && event->type() == QEvent::Show) {
        // Before the dialog centres itself over its window, which it does for the size it has then.
        fitSize();
    } else if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry(); // the sheet's column reads the body's new size hint
    } else if (watched == watchedWindow && event->type() == QEvent::Resize && sheet->isVisible()) {
        fit();
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ui
