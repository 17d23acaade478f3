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

// Merges one entry per screen kind into the shared table, leaving entries for other kinds in
// place; a kind already present would get the maker given here. A further screen of this family
// needs its own kind and a line in this list.
void addSchedulingMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Work schedule.
        {ScreenKind::workShifts, screenOf<WorkShiftsController>},
        {ScreenKind::workHolidays, screenOf<WorkHolidaysController>},
        {ScreenKind::shiftAssignments, screenOf<ShiftAssignmentsController>},
        {ScreenKind::scheduleRoster, screenOf<ScheduleRosterController>},
    });
}

} // namespace ui
