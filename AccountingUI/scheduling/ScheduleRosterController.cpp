/*
 * Lists a period's roster days and lets the user choose another period or employee. The screen's
 * start, end and employee are the whole query: load() reads them, and confirming the period sheet
 * overwrites them and reloads. Each load also fetches the people the sheet offers. The coroutines
 * that wait on the books or act for the sheet are free functions holding a guarded pointer, so
 * they can outlast the screen.
 */
#include "AccountingUI/scheduling/ScheduleRosterController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/scheduling/SchedulePeriodForm.h"
#include "AccountingUI/scheduling/ScheduleTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// Takes its arguments by value, so they live in the coroutine and stay valid if the screen is
// destroyed during either wait.
QCoro::Task<QList<S::RosterDay>> loading(std::shared_ptr<kit::CompanyBooks> books,
                                         QPointer<ScheduleRosterController> screen, kit::Day from,
                                         kit::Day to, std::optional<QString> employee) {
    QList<S::SchedulePerson> people = co_await books->listSchedulePeople();
    // Stored before the roster is asked for, so the sheet has its people even if the second call
    // fails.
    if (screen)
        screen->people = std::move(people);
    QList<S::RosterDay> days = co_await books->scheduleRoster(from, to, std::move(employee));
    co_return days;
}

QCoro::Task<void> takingPeriod(QPointer<ScheduleRosterController> screen, SchedulePeriodForm::Chosen chosen) {
    if (!screen)
        co_return;
    // The three members are set before the reload because load() reads them.
    screen->employee = chosen.employee;
    screen->start = chosen.start;
    screen->end = chosen.end;
    screen->closeSheetAndReload();
}

} // namespace

ScheduleRosterController::ScheduleRosterController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                   QWidget *parent)
    : ListController(std::move(openBooks), rosterColumns(), parent), start(books->workingDay()),
      end(start.addingDays(6)) {}

QList<Grid::Column> ScheduleRosterController::rosterColumns() {
    return {
        {u"field.date"_s, {}, Grid::Kind::text, 110},      {u"employee.name"_s, {}, Grid::Kind::text, 170},
        {u"field.shiftName"_s, {}, Grid::Kind::text, 120}, {u"field.dayType"_s, {}, Grid::Kind::text, 140},
        {u"field.startTime"_s, {}, Grid::Kind::text, 90},  {u"field.endDate"_s, {}, Grid::Kind::text, 110},
        {u"field.endTime"_s, {}, Grid::Kind::text, 90},    {u"field.minutes"_s, {}, Grid::Kind::text, 130}};
}

QString ScheduleRosterController::screenTitle() const {
    return t(u"map.8.04.04");
}

ScreenController *ScheduleRosterController::freshCopy() {
    // Only the books are passed on, so the copy opens on the default week for every employee.
    return new ScheduleRosterController(books);
}

CommandList ScheduleRosterController::commands() {
    QPointer<ScheduleRosterController> self(this);
    Command search{.id = u"search"_s, .icon = u"magnifyingglass"_s};
    search.isEnabled = [self] { return self && !self->isBusy; };
    search.run = [self]() -> QCoro::Task<void> {
        if (self)
            self->choosePeriod();
        // The command is finished once the sheet is open; the reload comes later, from the sheet's
        // save function.
        return noWork();
    };
    // This relies on the base list starting with those two commands; a change to their order there
    // has to be matched here.
    CommandList list = ListController::commands().mid(2); // neither new nor edit
    list.prepend(search);
    return list;
}

QCoro::Task<QList<S::RosterDay>> ScheduleRosterController::load() {
    return loading(books, QPointer<ScheduleRosterController>(this), start, end, employee);
}

// The numbers follow the order of rosterColumns(), so a column added or moved there needs the same
// change here.
QString ScheduleRosterController::cellText(const S::RosterDay &day, int column) const {
    switch (column) {
    case 0:
        return scheduleDay(day.date);
    case 1:
        return schedulePerson(t, day.code, day.nameAr, day.nameEn);
    case 2:
        return day.shiftName;
    case 3:
        // A holiday's own text takes the place of the word for the day type.
        return day.holiday ? *day.holiday : scheduleWord(t, day.dayType);
    case 4:
        return day.startTime.value_or(QString());
    case 5:
        return scheduleDay(day.endDate);
    case 6:
        return day.endTime.value_or(QString());
    case 7:
        return QString::number(day.minutes);
    default:
        return {};
    }
}

// A roster day has no id of its own: the employee on the day.
QString ScheduleRosterController::identity(const S::RosterDay &day) const {
    return day.employeeId + u' ' + day.date;
}

void ScheduleRosterController::choosePeriod() {
    const QString title = t(u"map.8.04.04");
    // Keeps a second sheet from opening over one already shown.
    if (presentsSheet(this))
        return;
    QPointer<ScheduleRosterController> self(this);
    // The sheet starts from the period and employee now in force. Before the first load has
    // brought the people, its picker holds only "—" and the employee already chosen, if there is
    // one.
    SchedulePeriodForm::Setup setup{.title = title,
                                    .button = u"action.search"_s,
                                    .people = people,
                                    .shifts = std::nullopt,
                                    .employee = employee,
                                    .shift = std::nullopt,
                                    .start = start,
                                    .end = end,
                                    .mostDays = mostDays};
    // The sheet may call this after the screen has gone; takingPeriod() then does nothing.
    SchedulePeriodForm::Save save = [self](SchedulePeriodForm::Chosen chosen) {
        return takingPeriod(self, std::move(chosen));
    };
    auto *form = new SchedulePeriodForm(this, std::move(setup), std::move(save),
                                        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

} // namespace ui
