// A sheet within the window it opens over (the smallest is 900x560): no larger than the window's frame on its
// screen, and kept over the window. SheetBody fits a form sheet's scrolling fields with it; a sheet of
// another kind says how it gives way (a picture or a preview smaller, a grid narrower) and is fitted the
// same.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QDialog;
class QScreen;
class QWidget;

namespace ui {

// The room of a sheet: the frame of the window it opens over, its title bar too (a window manager centres a
// sheet over the whole of it), within its screen's available area; the screen's area alone while the window
// is hidden; empty when there is neither.
QRect sheetRoom(const QWidget *sheet);
// The same room for a window of its own placed over `window` (the settings), on `screen`: whatever stands
// over the program's window stays within it, however small the window was made since.
QRect roomOver(const QWidget *window, const QScreen *screen);

// How far a frame placed at `placed` must move to lie within the room; one larger than the room keeps its
// top and its leading edge (`sheet`'s reading side) at the room's.
QPoint shiftWithin(const QWidget *sheet, const QRect &placed, const QRect &room);

// What the sheet's frame adds to its own size (its title bar and borders, under a window manager): its own
// once known, else its window's.
QSize sheetFrameExtra(const QWidget *sheet);

// Moves the sheet so that its frame lies within the room; one larger than the room keeps its top and its
// leading edge at the room's.
void keepSheetWithin(QWidget *sheet, const QRect &room);

class SheetFit : public QObject {
public:
    // `size` is handed the most the sheet's own size may be, and sizes the sheet within it. It is called as
    // the sheet is shown, when the sheet is then centred over its window for that size, again once the
    // window manager has framed it (once: a sheet the user moves stays where it is put), and as its window
    // is resized, the sheet then moved back within it.
    SheetFit(QDialog *sheet, std::function<void(QSize most)> size);

    // Sizes the sheet again (its content changed) and, once it shows, keeps it within its window.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect follow(); // the room, watching the window it belongs to
    // Fits the sheet again when it is first seen framed after it shows.
    void fitOnceFramed();

    QDialog *const sheet;
    const std::function<void(QSize)> size;
    QPointer<QWidget> watchedWindow;
    bool awaitingFrame = false; // shown, its own frame not yet seen
};

// Fits a sheet whose layout lets a part of it give way: at its size hint where there is room, else at the
// most there is, no smaller than its layout's least.
SheetFit *fitToWindow(QDialog *sheet);

} // namespace ui
