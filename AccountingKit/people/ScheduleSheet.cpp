// The people who can be scheduled, the roster of a period, and the schedule sheet with its import.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "scheduling/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

QCoro::Task<QList<S::SchedulePerson>> CompanyBooks::listSchedulePeople() const {
    Ops::ListSchedulePeople::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listSchedulePeople, std::move(input));
}

// Both days are sent as ISO text. An absent `employeeId` stays absent in the query instead of
// becoming an empty text.
QCoro::Task<QList<S::RosterDay>> CompanyBooks::scheduleRoster(Day from, Day to,
                                                              std::optional<QString> employeeId) const {
    Ops::ScheduleRoster::Input input{.path = path(), .query = {from.iso(), to.iso(), std::move(employeeId)}};
    return askOk(owner->client, &api::Client::scheduleRoster, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::scheduleSheet() const {
    Ops::ScheduleSheet::Input input{.path = path(), .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::scheduleSheet, std::move(input)));
}

// The whole file is sent whether `checkOnly` is true or false; only the query item differs. Each
// call uses up its own `file`, so a caller that checks first and imports afterwards must keep the
// bytes and pass them again.
QCoro::Task<S::ImportResult> CompanyBooks::importSchedule(QByteArray file, bool checkOnly) const {
    Ops::ImportSchedule::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importSchedule, std::move(input));
}

} // namespace kit
