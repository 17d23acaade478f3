// Where the keys went on a screen, told apart from the widgets themselves: a screen's copy (made in the
// language in force) has widgets of its own, and the field or cell the user was typing into, with its
// caret, is found again on it by the place it holds among the screen's widgets.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace ui {

class ScreenController;

struct FocusSpot {
    // The focused widget (or the table of the open cell) as the class, name and rank among its siblings
    // of that class of each widget from the screen down.
    struct Step {
        QString className;
        QString name;
        int rank = 0;
        bool operator==(const Step &) const = default;
    };
    QList<Step> path;
    int row = -1; // the open cell's, when a table's cell was open
    int column = -1;
    // A table of typed cells focused with no cell open: its current cell, where its keys go.
    int currentRow = -1;
    int currentColumn = -1;
    bool newLine = false; // its text going into a new line (its blank area clicked)
    // The open cell's text as typed; a field's only where it holds typing the screen has not taken (or
    // refused), which its copy has not shown.
    std::optional<QString> text;
    bool typed = false;                // the open cell's text is typing its screen has not taken
    std::exception_ptr refusal;        // said beside the field, or the open cell
    std::optional<QString> suggestion; // its suggestions shown under it: the highlighted one's id
    std::optional<QString> shown;      // a field's text as it showed
    int caret = -1; // the text's caret and the other end of its selection; none where it has no text
    int anchor = -1;
    QPointer<const QWidget> takenOn; // the screen it was taken on; given to another, that is its copy
    bool operator==(const FocusSpot &) const = default;
};

// The place a widget holds on the screen, and the widget holding that place on the screen (a copy's own);
// none where the screen has no such place.
QList<FocusSpot::Step> placeOf(const QWidget *screen, const QWidget *widget);
QWidget *widgetAt(QWidget *screen, const QList<FocusSpot::Step> &place);

// The spot of the widget on the screen; none when the widget is not on it.
std::optional<FocusSpot> focusSpot(const QWidget *screen, const QWidget *focus);

// Gives the focus to the spot's widget on the screen, the open cell opened again with its text (a field
// with the text typed into it and its reason, its suggestions shown again), the caret where it was, as the
// focus given back after a tab switch: the view stays, the first key brings it into view. The screen, when
// still running its opening job, gives it once that has ended, so that what the job shows does not take the
// focus from the user. False when nothing on the screen stands in that place.
bool giveFocusTo(ScreenController *screen, const FocusSpot &spot);

// Gives the focus to the spot's widget on the screen at once, the open cell opened again, showing what the
// screen holds there now (the spot's typing is not put back): the caret where it was while the text is the
// one the spot saw, else the text selected whole, as a field just entered. None when nothing on the screen
// stands in that place.
QWidget *giveFocusNow(QWidget *screen, FocusSpot spot);

// Gives the focus back to the widget the spot was read from, still standing where it was (a tab or the
// program shown again): its caret and selection as the user left them, where its text still reads as it
// did; the focus's leaving took the selection away.
void giveFocusBack(QWidget *widget, const FocusSpot &spot);

// The spot given to the screen while its opening is still on its way, with what the user typed there
// meanwhile: where the keys are on it, whatever the opening did to its widgets. None once the opening has
// ended or the user took the keys elsewhere.
std::optional<FocusSpot> keptSpot(const ScreenController *screen);

} // namespace ui
