#include "AccountingUI/framework/SheetFit.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

QWidget *windowOf(const QWidget *sheet) {
    return sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
}

// How far a span must move to lie within the room's span; one longer than the room starts where it does.
int shiftInto(int start, int end, int roomStart, int roomEnd) {
    return std::max(std::min(0, roomEnd - end), roomStart - start);
}

// Whether the window manager has framed the sheet: its frame is known.
bool framed(const QWidget *sheet) {
    return sheet->frameGeometry().height() > sheet->height();
}

} // namespace

QPoint shiftWithin(const QWidget *sheet, const QRect &placed, const QRect &room) {
    int across = 0;
    if (placed.width() > room.width() && sheet->layoutDirection() == Qt::RightToLeft)
        across = room.right() - placed.right(); // its reading side in view
    else
        across = shiftInto(placed.left(), placed.right(), room.left(), room.right());
    return {across, shiftInto(placed.top(), placed.bottom(), room.top(), room.bottom())};
}

namespace {

// Centres the sheet over its window for the size it has now, within the room. Done before it shows, so that
// the dialog, and the window manager with it, take this place instead of one for the size it had before.
void placeSheet(QWidget *sheet, const QRect &room) {
    const QWidget *window = windowOf(sheet);
    if (!window || !window->isVisible())
        return;
    QRect placed(QPoint(), sheet->size() + sheetFrameExtra(sheet));
    placed.moveCenter(window->frameGeometry().center());
    sheet->move(placed.topLeft() + shiftWithin(sheet, placed, room));
}

} // namespace

QRect roomOver(const QWidget *window, const QScreen *screen) {
    QRect room;
    if (screen)
        room = screen->availableGeometry();
    if (window && window->isVisible())
        room = room.isEmpty() ? window->frameGeometry() : room & window->frameGeometry();
    return room;
}

QRect sheetRoom(const QWidget *sheet) {
    const QWidget *window = windowOf(sheet);
    return roomOver(window, (window ? window : sheet)->screen());
}

QSize sheetFrameExtra(const QWidget *sheet) {
    QSize extra = sheet->frameGeometry().size() - sheet->size();
    if (const QWidget *window = windowOf(sheet); window && (extra.width() <= 0 || extra.height() <= 0)) {
        const QSize own = window->frameGeometry().size() - window->size();
        if (extra.width() <= 0)
            extra.setWidth(own.width());
        if (extra.height() <= 0)
            extra.setHeight(own.height());
    }
    return extra.expandedTo(QSize(0, 0));
}

void keepSheetWithin(QWidget *sheet, const QRect &room) {
    if (const QPoint by = shiftWithin(sheet, sheet->frameGeometry(), room); !by.isNull())
        sheet->move(sheet->pos() + by);
}

SheetFit::SheetFit(QDialog *owner, std::function<void(QSize)> sizing)
    : QObject(owner), sheet(owner), size(std::move(sizing)) {
    sheet->installEventFilter(this);
}

QRect SheetFit::follow() {
    QWidget *window = windowOf(sheet);
    if (window != watchedWindow) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = window;
        if (window)
            window->installEventFilter(this);
    }
    return sheetRoom(sheet);
}

void SheetFit::fit() {
    const QRect room = follow();
    if (room.isEmpty())
        return;
    size(room.size() - sheetFrameExtra(sheet));
    if (sheet->isVisible() && watchedWindow)
        keepSheetWithin(sheet, room);
}

void SheetFit::fitOnceFramed() {
    if (!awaitingFrame || !sheet->isVisible() || !framed(sheet))
        return;
    awaitingFrame = false;
    fit();
}

bool SheetFit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == sheet) {
        switch (event->type()) {
        case QEvent::Show:
            // Sized and placed before it is mapped: the dialog and the window manager keep that place.
            if (const QRect room = follow(); !room.isEmpty()) {
                size(room.size() - sheetFrameExtra(sheet));
                placeSheet(sheet, room);
            }
            // Placed for the frame its window has, a sheet as large as its room may stand past it once the
            // window manager has given it a frame of its own: fitted again to that frame then, once, as the
            // manager moves it into its frame; the user's own moves after that are left alone. A sheet
            // shown again may have its frame already.
            awaitingFrame = true;
            QTimer::singleShot(0, this, [this] { fitOnceFramed(); });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            fitOnceFramed();
            break;
        case QEvent::Hide:
            awaitingFrame = false;
            break;
        default:
            break;
        }
    } else if (watched == watchedWindow && event->type() == QEvent::Resize && sheet->isVisible()) {
        fit();
    }
    return QObject::eventFilter(watched, event);
}

SheetFit *fitToWindow(QDialog *sheet) {
    return new SheetFit(sheet, [sheet](QSize most) {
        QSize least = sheet->minimumSizeHint();
        if (QLayout *layout = sheet->layout()) {
            layout->activate();
            least = least.expandedTo(layout->totalMinimumSize());
        }
        sheet->resize(sheet->sizeHint().boundedTo(most).expandedTo(least));
    });
}

} // namespace ui
