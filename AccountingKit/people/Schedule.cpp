// The work schedule of the open company: work shifts, holidays and shift assignments. The people who can
// be scheduled, the roster of a period and the schedule sheet with its import are in ScheduleSheet.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "scheduling/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

// A change without the version it was read at could undo someone else's change unseen.
template <class Input> void checkVersioned(const Input &input, const std::optional<QString> &over) {
    // Applies to updates only: without `over` the input passes whether or not it carries a
    // version, since a new record has none to compare.
    if (over && !input.version)
        throw ServerError(QStringLiteral("client.versionMissing"));
}

// Creates without `over`, otherwise updates the record it names. The reply's record carries the id and
// version the next save needs; none when the reply could not be read, though the save was made.
template <class Record, class Input, class CreateIn, class CreateOut, class UpdateIn, class UpdateOut>
QCoro::Task<std::optional<Record>> saveEntry(api::Client client, api::CompanyPath path, Input input,
                                             std::optional<QString> over,
                                             QCoro::Task<CreateOut> (api::Client::*create)(CreateIn) const,
                                             QCoro::Task<UpdateOut> (api::Client::*update)(UpdateIn) const) {
    // Checked first and inside the coroutine, so a refused update sends nothing and its error
    // reaches the caller through the awaited task.
    checkVersioned(input, over);
    // The presence of `over` alone decides between the two calls; a version in the input plays no
    // part in the choice. With `over` empty the create is sent, with "h1" in it the update is sent
    // to the workspace, the company and "h1".
    if (!over) {
        CreateIn request{.path = std::move(path), .body = {std::move(input)}};
        std::optional<Record> saved = co_await savedRecord(client, create, std::move(request));
        co_return saved;
    }
    // The record's id goes into the path, while the version checked above travels inside the body
    // with the rest of the input.
    UpdateIn request{.path = {path.workspaceId, path.companyId, *over}, .body = {std::move(input)}};
    std::optional<Record> saved = co_await savedRecord(client, update, std::move(request));
    co_return saved;
}

// DeleteIn must be named by the caller, because it appears only as the result and cannot be
// deduced. The version goes in the query here, unlike in an update, whose version is part of the
// body.
template <class DeleteIn> DeleteIn deleteInput(const api::CompanyPath &path, QString id, qint32 version) {
    return {.path = {path.workspaceId, path.companyId, std::move(id)}, .query = {version}};
}

} // namespace

// A plain function rather than a coroutine: path() and the client are read at the moment of the
// call, and the returned task is askOk's own. The other lists below work the same way.
QCoro::Task<QList<S::WorkShiftView>> CompanyBooks::listWorkShifts() const {
    Ops::ListWorkShifts::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listWorkShifts, std::move(input));
}

QCoro::Task<QList<S::WorkHolidayView>> CompanyBooks::listWorkHolidays() const {
    Ops::ListWorkHolidays::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listWorkHolidays, std::move(input));
}

QCoro::Task<QList<S::AssignmentView>> CompanyBooks::listShiftAssignments() const {
    Ops::ListShiftAssignments::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listShiftAssignments, std::move(input));
}

// The overload is picked by the input's type. Only the record type is spelled out for saveEntry,
// since the request types follow from the two member pointers. An empty result means the save was
// made but its record could not be read, so the caller has no new id or version and has to read
// the shift again before editing it.
QCoro::Task<std::optional<S::WorkShiftView>> CompanyBooks::save(S::WorkShiftInput input,
                                                                std::optional<QString> over) const {
    return calling(saveEntry<S::WorkShiftView>(owner->client, path(), std::move(input), std::move(over),
                                               &api::Client::createWorkShift, &api::Client::updateWorkShift));
}

// The version is a plain number, so a delete cannot be asked for without one; the check that an
// update needs at run time is not needed here.
QCoro::Task<void> CompanyBooks::deleteWorkShift(QString shiftId, qint32 version) const {
    return askNoContent(owner->client, &api::Client::deleteWorkShift,
                        deleteInput<Ops::DeleteWorkShift::Input>(path(), std::move(shiftId), version));
}

QCoro::Task<std::optional<S::WorkHolidayView>> CompanyBooks::save(S::WorkHolidayInput input,
                                                                  std::optional<QString> over) const {
    return calling(saveEntry<S::WorkHolidayView>(owner->client, path(), std::move(input), std::move(over),
                                                 &api::Client::createWorkHoliday,
                                                 &api::Client::updateWorkHoliday));
}

QCoro::Task<void> CompanyBooks::deleteWorkHoliday(QString holidayId, qint32 version) const {
    return askNoContent(owner->client, &api::Client::deleteWorkHoliday,
                        deleteInput<Ops::DeleteWorkHoliday::Input>(path(), std::move(holidayId), version));
}

// The record that comes back is a SavedAssignment, not the AssignmentView that
// listShiftAssignments gives, so it cannot simply take the place of a listed entry.
QCoro::Task<std::optional<S::SavedAssignment>> CompanyBooks::save(S::ShiftAssignmentInput input,
                                                                  std::optional<QString> over) const {
    return calling(saveEntry<S::SavedAssignment>(owner->client, path(), std::move(input), std::move(over),
                                                 &api::Client::createShiftAssignment,
                                                 &api::Client::updateShiftAssignment));
}

QCoro::Task<void> CompanyBooks::deleteShiftAssignment(QString assignmentId, qint32 version) const {
    return askNoContent(
        owner->client, &api::Client::deleteShiftAssignment,
        deleteInput<Ops::DeleteShiftAssignment::Input>(path(), std::move(assignmentId), version));
}

} // namespace kit
