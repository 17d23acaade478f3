// The scheduling family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "AccountingUI/scheduling/ShiftAssignmentsController.h"
#include "AccountingUI/scheduling/WorkHolidaysController.h"
#include "AccountingUI/scheduling/WorkShiftsController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

using Books = std::shared_ptr<kit::CompanyBooks>;

void addSchedulingMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Work schedule.
        {ScreenKind::workShifts,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new WorkShiftsController(books);
         }},
        {ScreenKind::workHolidays,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new WorkHolidaysController(books);
         }},
        {ScreenKind::shiftAssignments,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ShiftAssignmentsController(books);
         }},
        {ScreenKind::scheduleRoster,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ScheduleRosterController(books);
         }},
    });
}

} // namespace ui
