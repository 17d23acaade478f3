// Work schedule operations: the people and the roster, the sheet and its import, and the work shifts,
// holidays and shift assignments (list, create, update, delete by version).
#pragma once

#include "accounts/Operations.h"
#include "core/Operation.h"
#include "journals/Operations.h"
#include "records/Tables.h"
#include "scheduling/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// A shift, holiday or assignment.
struct ScheduleEntryPath {
    // The fields follow the order of the {} in the routes: workspace, company, entry. All three
    // are plain texts, so swapping two of them compiles and addresses something else.
    QString workspaceId;
    QString companyId;
    // The `id` of a WorkShiftView, WorkHolidayView or AssignmentView, or the one a SavedAssignment
    // answers. The type does not tell these apart; the operation chosen decides which kind of
    // entry the id is looked up as.
    QString id;
    API_FIELDS(ScheduleEntryPath, workspaceId, companyId, id)
};

// Asks for the roster of a span of days. The reply is a flat list with one RosterDay for an
// employee on a day, so two employees over three days can take up to six rows.
struct ScheduleRosterQuery {
    // Both days are required texts with no default and no check here; the caller supplies them in
    // the form the server expects.
    QString from;
    QString to;
    // When absent, the request names no employee, and the rows are told apart by
    // RosterDay::employeeId.
    std::optional<QString> employeeId = std::nullopt;
    API_FIELDS(ScheduleRosterQuery, from, to, employeeId)
};

// No format: the server picks the sheet's file type and the reply names it.
using ScheduleSheetQuery = OpeningSheetQuery;
using ImportScheduleQuery = ChartImportQuery;

// Always sent, 0 included.
struct ScheduleVersionQuery {
    // Take it from the latest view or save reply of the entry. If an update answered version 4,
    // the delete has to send 4 and not the 3 read before it. Updates differ: they carry the
    // version as an optional member of the JSON body.
    qint32 version = 0;
    API_FIELDS(ScheduleVersionQuery, version)
};

// Only the assignments can be narrowed when listed; the lists of shifts and holidays take no
// query.
struct ShiftAssignmentsQuery {
    // std::nullopt sends no item. An empty text is still a present value, so clear the filter by
    // resetting the optional.
    std::optional<QString> employeeId = std::nullopt;
    API_FIELDS(ShiftAssignmentsQuery, employeeId)
};

} // namespace Operations

// Operations on the company as a whole use CompanyPath, those on one entry ScheduleEntryPath. In
// the deletes below, the method is spelt `delete_` because `delete` is a C++ keyword. Creating or
// updating a shift or holiday answers its full view, but saving an assignment answers only a
// SavedAssignment, so the employee and shift names have to come from listing the assignments
// again.
API_OPERATION(ListSchedulePeople, "listSchedulePeople", get,
              "/api/v1/workspaces/{}/companies/{}/scheduling/people", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::SchedulePerson>>)
API_OPERATION(ScheduleRoster, "scheduleRoster", get, "/api/v1/workspaces/{}/companies/{}/scheduling/roster",
              CompanyPath, ScheduleRosterQuery, NoBody, JsonOk<QList<S::RosterDay>>)
API_OPERATION(ScheduleSheet, "scheduleSheet", get, "/api/v1/workspaces/{}/companies/{}/scheduling/sheet",
              CompanyPath, ScheduleSheetQuery, NoBody, FileOk)
API_OPERATION(ImportSchedule, "importSchedule", post, "/api/v1/workspaces/{}/companies/{}/scheduling/import",
              CompanyPath, ImportScheduleQuery, BinaryBody, JsonOk<S::ImportResult>)

// Work shifts
API_OPERATION(ListWorkShifts, "listWorkShifts", get, "/api/v1/workspaces/{}/companies/{}/scheduling/shifts",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::WorkShiftView>>)
API_OPERATION(CreateWorkShift, "createWorkShift", post,
              "/api/v1/workspaces/{}/companies/{}/scheduling/shifts", CompanyPath, NoQuery,
              JsonBody<S::WorkShiftInput>, JsonOk<S::WorkShiftView>)
API_OPERATION(UpdateWorkShift, "updateWorkShift", put,
              "/api/v1/workspaces/{}/companies/{}/scheduling/shifts/{}", ScheduleEntryPath, NoQuery,
              JsonBody<S::WorkShiftInput>, JsonOk<S::WorkShiftView>)
API_OPERATION(DeleteWorkShift, "deleteWorkShift", delete_,
              "/api/v1/workspaces/{}/companies/{}/scheduling/shifts/{}", ScheduleEntryPath,
              ScheduleVersionQuery, NoBody, NoContentReply)

// Work holidays
API_OPERATION(ListWorkHolidays, "listWorkHolidays", get,
              "/api/v1/workspaces/{}/companies/{}/scheduling/holidays", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::WorkHolidayView>>)
API_OPERATION(CreateWorkHoliday, "createWorkHoliday", post,
              "/api/v1/workspaces/{}/companies/{}/scheduling/holidays", CompanyPath, NoQuery,
              JsonBody<S::WorkHolidayInput>, JsonOk<S::WorkHolidayView>)
API_OPERATION(UpdateWorkHoliday, "updateWorkHoliday", put,
              "/api/v1/workspaces/{}/companies/{}/scheduling/holidays/{}", ScheduleEntryPath, NoQuery,
              JsonBody<S::WorkHolidayInput>, JsonOk<S::WorkHolidayView>)
API_OPERATION(DeleteWorkHoliday, "deleteWorkHoliday", delete_,
              "/api/v1/workspaces/{}/companies/{}/scheduling/holidays/{}", ScheduleEntryPath,
              ScheduleVersionQuery, NoBody, NoContentReply)

// Shift assignments
API_OPERATION(ListShiftAssignments, "listShiftAssignments", get,
              "/api/v1/workspaces/{}/companies/{}/scheduling/assignments", CompanyPath, ShiftAssignmentsQuery,
              NoBody, JsonOk<QList<S::AssignmentView>>)
API_OPERATION(CreateShiftAssignment, "createShiftAssignment", post,
              "/api/v1/workspaces/{}/companies/{}/scheduling/assignments", CompanyPath, NoQuery,
              JsonBody<S::ShiftAssignmentInput>, JsonOk<S::SavedAssignment>)
API_OPERATION(UpdateShiftAssignment, "updateShiftAssignment", put,
              "/api/v1/workspaces/{}/companies/{}/scheduling/assignments/{}", ScheduleEntryPath, NoQuery,
              JsonBody<S::ShiftAssignmentInput>, JsonOk<S::SavedAssignment>)
API_OPERATION(DeleteShiftAssignment, "deleteShiftAssignment", delete_,
              "/api/v1/workspaces/{}/companies/{}/scheduling/assignments/{}", ScheduleEntryPath,
              ScheduleVersionQuery, NoBody, NoContentReply)
