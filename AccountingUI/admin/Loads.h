// What the log and the archive share of their searches: the screen busy while any load runs, only the
// newest search's answers shown, and the check of the period typed into the filter bar.
#pragma once

#include <QList>
#include <QtGlobal>

#include <exception>

class QWidget;

namespace ui {

class DateField;
class Grid;
class ScreenController;

class Loads {
public:
    Loads(ScreenController *screen, Grid *grid) : screen(screen), grid(grid) {}

    // A new search: the answers of those before it no longer show.
    quint64 newSearch() { return ++newest; }
    quint64 search() const { return newest; }
    bool isNewest(quint64 asked) const { return asked == newest; }

    void begin();
    void end();
    // A failure on the message line with a beep; a success empties the line.
    void report(const std::exception_ptr &failure);

private:
    void changed();

    ScreenController *screen;
    Grid *grid;
    quint64 newest = 0;
    int running = 0;
};

// The table takes the keys when no field of the window has them.
void focusWhenNoneHas(QWidget *table);

// False, with "client.dateInvalid" on the message line and a beep, when a field holds digits that make no
// day; an empty field (the mask alone) is no bound.
bool checkDays(ScreenController &screen, const QList<DateField *> &fields);

} // namespace ui
