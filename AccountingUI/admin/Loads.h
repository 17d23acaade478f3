// What the log and the archive share of their searches: the screen busy while any load runs, only the
// newest search's answers shown, the keys of the filter bar and the check of the period typed into it.
#pragma once

#include "AccountingUI/framework/Screen.h"

#include <QList>
#include <QPointer>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

class DateField;
class Grid;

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

    // The answer of a load for search `asked` (the newest, or the one an older page belongs to), the screen
    // busy meanwhile; none when it failed (reported), a newer search came meanwhile, or the screen went.
    template <class Answer>
    QCoro::Task<std::optional<Answer>> answerTo(quint64 asked, std::function<QCoro::Task<Answer>()> load) {
        QPointer<ScreenController> alive(screen);
        begin();
        std::exception_ptr failure;
        std::optional<Answer> answer;
        try {
            Answer got = co_await load();
            answer = std::move(got);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return std::nullopt;
        end();
        if (!isNewest(asked)) {
            screen->dropDoneWords();
            co_return std::nullopt;
        }
        report(failure);
        co_return answer;
    }
    // A job on the selected row (no search of its own), the screen busy meanwhile and a failure reported.
    QCoro::Task<void> run(std::function<QCoro::Task<void>()> job);
    // The search; once it has shown its rows the table takes the keys.
    QCoro::Task<void> focusAfter(std::function<QCoro::Task<bool>()> search);
    // On the screen's first show only: `start` runs, and the table takes the keys when no field has them.
    void firstShown(const std::function<void()> &start);

private:
    void changed();

    ScreenController *screen;
    Grid *grid;
    quint64 newest = 0;
    int running = 0;
    bool started = false;
};

// A key in one of the filter bar's fields, in their order: Escape leaves the screen, Return or Enter moves on
// to the next field, and from the last runs the search. False for any other key.
bool filterBarKey(ScreenController &screen, const QList<QWidget *> &fields, QWidget *field, int key,
                  const std::function<void()> &search);

// The table takes the keys when no field of the window has them.
void focusWhenNoneHas(QWidget *table);

// False, with "client.dateInvalid" on the message line and a beep, when a field holds digits that make no
// day; an empty field (the mask alone) is no bound.
bool checkDays(ScreenController &screen, const QList<DateField *> &fields);

} // namespace ui
