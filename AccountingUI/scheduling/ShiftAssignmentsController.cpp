/*
 * Lists shift assignments and edits one of them in a period sheet. Loading fetches employees,
 * shifts and assignments in turn and keeps the first two on the screen, from where open() copies
 * them into the sheet's setup. Saving runs from the sheet through savingAssignment, which checks
 * the choices, sends them with the id and version caught when the sheet opened, and then has the
 * screen close the sheet and reload.
 */
#include "AccountingUI/scheduling/ShiftAssignmentsController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/scheduling/SchedulePeriodForm.h"
#include "AccountingUI/scheduling/ScheduleTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

// The parameters live in the coroutine's frame: books stays alive through every await, while
// screen turns null once the widget is destroyed.
QCoro::Task<QList<S::AssignmentView>> loading(std::shared_ptr<kit::CompanyBooks> books,
                                              QPointer<ShiftAssignmentsController> screen) {
    QList<S::SchedulePerson> people = co_await books->listSchedulePeople();
    // Tested again after each await, since the screen may go while a reply is pending. The lists
    // are stored one by one: should a later request throw, those already stored stay replaced.
    if (screen)
        screen->people = std::move(people);
    QList<S::WorkShiftView> shifts = co_await books->listWorkShifts();
    if (screen)
        screen->shifts = std::move(shifts);
    QList<S::AssignmentView> assignments = co_await books->listShiftAssignments();
    co_return assignments;
}

// The checks after the period's: an employee, then a shift; nothing is sent before all pass.
QCoro::Task<void> savingAssignment(std::shared_ptr<kit::CompanyBooks> books,
                                   QPointer<ShiftAssignmentsController> screen,
                                   SchedulePeriodForm::Chosen chosen, std::optional<QString> over,
                                   qint32 version) {
    // Thrown inside the coroutine, so the refusal reaches whoever awaits the save, the same way as
    // an error from the server call.
    if (!chosen.employee)
        throw kit::ServerError(u"schedule.employee"_s);
    if (!chosen.shift)
        throw kit::ServerError(u"schedule.unknownShift"_s);
    S::ShiftAssignmentInput input{.employeeId = *chosen.employee,
                                  .shiftId = *chosen.shift,
                                  .startDate = chosen.start.iso(),
                                  .endDate = chosen.end.iso(),
                                  .version = version};
    // A reply that could not be read still saved the assignment: the reload shows it with its version.
    const std::optional<S::SavedAssignment> saved = co_await books->save(std::move(input), std::move(over));
    Q_UNUSED(saved);
    // Not reached when the save throws, so a failed save does not close the sheet from here.
    if (screen)
        screen->closeSheetAndReload();
}

} // namespace

ShiftAssignmentsController::ShiftAssignmentsController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                       QWidget *parent)
    : ScheduleList(std::move(openBooks), assignmentColumns(), parent) {}

QList<Grid::Column> ShiftAssignmentsController::assignmentColumns() {
    return {{u"employee.number"_s, {}, Grid::Kind::text, 110},
            {u"employee.name"_s, {}, Grid::Kind::text, 200},
            {u"field.shiftName"_s, {}, Grid::Kind::text, 170},
            {u"field.startDate"_s, {}, Grid::Kind::text, 120},
            {u"field.endDate"_s, {}, Grid::Kind::text, 120}};
}

QString ShiftAssignmentsController::screenTitle() const {
    return t(u"map.8.04.03");
}

ScreenController *ShiftAssignmentsController::freshCopy() {
    // The copy shares the books but begins with empty people and shifts; its own load() fills
    // them.
    return new ShiftAssignmentsController(books);
}

QCoro::Task<QList<S::AssignmentView>> ShiftAssignmentsController::load() {
    return loading(books, QPointer<ShiftAssignmentsController>(this));
}

Grid::Row ShiftAssignmentsController::gridRow(const S::AssignmentView &assignment) const {
    // Cells stand in the order of assignmentColumns(), so a column added or moved there needs the
    // same change here.
    return {{assignment.code, t.name(assignment.nameAr, assignment.nameEn), assignment.shiftName,
             scheduleDay(assignment.startDate), scheduleDay(assignment.endDate)},
            false,
            0,
            std::nullopt};
}

void ShiftAssignmentsController::open(const std::optional<S::AssignmentView> &assignment) {
    const QString title = t(u"map.8.04.03");
    // One sheet at a time: the cancel callback below dismisses all sheets, not a particular one.
    if (presentsSheet(this))
        return;
    QPointer<ShiftAssignmentsController> self(this);
    // Captured by the save in place of this, so that saving needs no living screen to reach the
    // books.
    const std::shared_ptr<kit::CompanyBooks> open = books;
    SchedulePeriodForm::Setup setup{.title = title, .people = people, .shifts = shifts};
    // A new assignment starts as a single day, the working day at both ends. The same day stands
    // in for a stored date that does not parse.
    const kit::Day working = books->workingDay();
    setup.start = working;
    setup.end = working;
    // For a new assignment no id and version 0 are sent; an existing one sends its own id and
    // version.
    std::optional<QString> over;
    qint32 version = 0;
    if (assignment) {
        over = assignment->id;
        version = assignment->version;
        setup.employee = assignment->employeeId;
        setup.shift = assignment->shiftId;
        setup.start = kit::Day::fromIso(assignment->startDate).value_or(working);
        setup.end = kit::Day::fromIso(assignment->endDate).value_or(working);
        // An employee or shift the last load no longer offers stays chosen under its own name.
        const auto hasPerson = [&](const S::SchedulePerson &each) {
            return each.id == assignment->employeeId;
        };
        // Appended to the setup's copy, so the screen's own list stays as loaded.
        if (std::none_of(setup.people.begin(), setup.people.end(), hasPerson))
            setup.people.append(
                {assignment->employeeId, assignment->code, assignment->nameAr, assignment->nameEn});
        const auto hasShift = [&](const S::WorkShiftView &each) { return each.id == assignment->shiftId; };
        if (std::none_of(setup.shifts->begin(), setup.shifts->end(), hasShift)) {
            // Only the id and the name are filled in; the other fields keep their defaults.
            S::WorkShiftView gone;
            gone.id = assignment->shiftId;
            gone.name = assignment->shiftName;
            setup.shifts->append(gone);
        }
    }
    // Everything is captured by value, because the form calls this after open() has returned. The
    // id is copied at each call, so another try after an error sends the same one.
    SchedulePeriodForm::Save save = [open, self, over, version](SchedulePeriodForm::Chosen chosen) {
        return savingAssignment(open, self, std::move(chosen), over, version);
    };
    auto *form = new SchedulePeriodForm(this, std::move(setup), std::move(save),
                                        [self] { dismissAllSheets(QPointer<QWidget>(self.data())); });
    form->open();
}

QCoro::Task<void> ShiftAssignmentsController::remove(S::AssignmentView assignment) {
    return books->deleteShiftAssignment(assignment.id, assignment.version);
}

} // namespace ui
