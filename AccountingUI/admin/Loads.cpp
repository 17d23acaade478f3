/*
 * Counts the loads in flight for one screen and turns that count into the busy state of the screen
 * and its grid. begin and end must come in pairs, because the screen stays busy until the count is
 * back at zero. A coroutine whose screen was destroyed during the wait stops there, without end or
 * report. The free functions serve the filter fields and the keyboard focus.
 */
#include "AccountingUI/admin/Loads.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>

namespace ui {

void Loads::changed() {
    screen->setBusy(running > 0);
    grid->setBusy(screen->isBusy);
    if (screen->onChange)
        screen->onChange();
}

void Loads::begin() {
    ++running;
    changed();
}

void Loads::end() {
    --running;
    changed();
}

void Loads::report(const std::exception_ptr &failure) {
    screen->show(failure);
    if (failure)
        QApplication::beep();
}

QCoro::Task<void> Loads::run(std::function<QCoro::Task<void>()> job) {
    QPointer<ScreenController> alive(screen);
    begin();
    std::exception_ptr failure;
    try {
        co_await job();
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer lives in the coroutine's own frame, so it can be read even when the screen went
    // during the wait; `screen` and `grid` cannot.
    if (!alive)
        co_return;
    end();
    report(failure);
}

QCoro::Task<void> Loads::focusAfter(std::function<QCoro::Task<bool>()> search) {
    QPointer<ScreenController> alive(screen);
    const bool shown = co_await search();
    if (alive && shown)
        grid->table()->setFocus(Qt::OtherFocusReason);
}

void Loads::firstShown(const std::function<void()> &start) {
    if (started)
        return;
    started = true;
    start();
    focusWhenNoneHas(grid->table());
}

bool filterBarKey(ScreenController &screen, const QList<QWidget *> &fields, QWidget *field, int key,
                  const std::function<void()> &search) {
    if (key == Qt::Key_Escape) {
        if (screen.app)
            screen.app->goBack();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // With three fields, Return in the one at index 1 moves to index 2; there 2 + 1 is no longer
    // below 3 and the search runs. A field not in the list gives -1 and searches too.
    const qsizetype at = fields.indexOf(field);
    if (at >= 0 && at + 1 < fields.size())
        fields[at + 1]->setFocus(Qt::TabFocusReason);
    else
        search();
    return true;
}

void focusWhenNoneHas(QWidget *table) {
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == table->window())
        table->setFocus(Qt::OtherFocusReason);
}

bool checkDays(ScreenController &screen, const QList<DateField *> &fields) {
    for (DateField *field : fields)
        if (!kit::Day::digits(field->text()).isEmpty() && !field->day()) {
            screen.show(std::make_exception_ptr(kit::ServerError(QStringLiteral("client.dateInvalid"))));
            QApplication::beep();
            return false;
        }
    return true;
}

} // namespace ui
