// The sixteen operations of the work schedule over the loopback server: the request each one sends and the
// case each reply becomes; then the records with the server's own figures read as given.
#include "core/Pipeline.h"
#include "scheduling/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class SchedulingOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Both ids contain a character that has to be escaped in a path: the space becomes %20 and the
// slash %2F, as the prefix below spells out.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// An unescaped # would start the URL's fragment and cut the id off, so the update and delete rows
// expect x%231 as the last segment.
const Ops::ScheduleEntryPath entry{company.workspaceId, company.companyId, QStringLiteral("x#1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/scheduling";

const std::string peopleJson = R"([{"id":"e1","code":"5101","nameAr":"سعاد","nameEn":null}])";
// The shift runs past midnight: from 22:00 on 1 March to 06:00 on 2 March is eight hours, hence
// 480 minutes and an endDate one day after the date.
const std::string rosterJson =
    R"([{"employeeId":"e1","code":"5101","nameAr":"سعاد","date":"2024-03-01","shiftName":"Night",)"
    R"("dayType":"work","startTime":"22:00","endDate":"2024-03-02","endTime":"06:00","minutes":480}])";
// The 450 minutes are the eight hours from 22:00 to 06:00, which is 480, less the break of 30.
// overnight and minutes occur in the reply alone; shiftBody, the matching request, has neither.
const std::string shiftJson =
    R"({"id":"x#1","name":"Night","startTime":"22:00","endTime":"06:00",)"
    R"("workDays":"12345","breakMinutes":30,"version":3,"overnight":true,"minutes":450})";
const std::string holidayJson = R"({"id":"x#1","date":"2024-05-01","name":"Labour day","version":1})";
const std::string assignmentJson =
    R"({"id":"x#1","employeeId":"e1","code":"5101","nameAr":"سعاد","shiftId":"x#1","shiftName":"Night",)"
    R"("startDate":"2024-03-01","endDate":"2024-03-31","version":2})";
const std::string importJson = R"({"saved":true,"rows":2,"new":2,"unchanged":0,"errors":[]})";

// Positional values: after the work days come the break of 30 and the version 3. The record and
// shiftBody describe the same shift and have to be changed together.
const S::WorkShiftInput shift{QStringLiteral("Night"),
                              QStringLiteral("22:00"),
                              QStringLiteral("06:00"),
                              QStringLiteral("12345"),
                              30,
                              3};
const std::string shiftBody =
    R"({"name":"Night","startTime":"22:00","endTime":"06:00","workDays":"12345","breakMinutes":30,"version":3})";
// The version is set to 0, and holidayBody expects "version":0. Zero must not be taken for a
// missing version.
const S::WorkHolidayInput holiday{QStringLiteral("2024-05-01"), QStringLiteral("Labour day"), 0};
const std::string holidayBody = R"({"date":"2024-05-01","name":"Labour day","version":0})";
// Gives no version, so assignmentBody has no such key. Together with the holiday above this covers
// both an unset version and one that is zero.
const S::ShiftAssignmentInput assignment{QStringLiteral("e1"), QStringLiteral("x#1"),
                                         QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")};
const std::string assignmentBody =
    R"({"employeeId":"e1","shiftId":"x#1","startDate":"2024-03-01","endDate":"2024-03-31"})";

// Built from the prefix, which therefore has to be defined above it. The row paths below begin
// after /scheduling.
const RowsUnder row(prefix);

// Defines a deferred call for each request shape and lets checkOperations run them against
// scripted replies. Updates and creations use the same body records, so what differs between them
// is the method and the path: creations go to the collection, updates to the entry with its
// escaped id.
TEST_F(SchedulingOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call people = [](api::Client c) {
        return caseOf(c, &api::Client::listSchedulePeople, Ops::ListSchedulePeople::Input{.path = company});
    };
    const Call roster = [](api::Client c) {
        return caseOf(
            c, &api::Client::scheduleRoster,
            Ops::ScheduleRoster::Input{
                .path = company, .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}});
    };
    // Adds the optional third query value to the roster request. The space in "e 1" must arrive as
    // %20, which shows that query values are escaped like path segments.
    const Call rosterOfOne = [](api::Client c) {
        return caseOf(
            c, &api::Client::scheduleRoster,
            Ops::ScheduleRoster::Input{.path = company,
                                       .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
                                                 QStringLiteral("e 1")}});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::scheduleSheet,
                      Ops::ScheduleSheet::Input{.path = company, .query = {S::FileLanguage::en}});
    };
    // The false flag has to be sent as checkOnly=false and not be left out. The body is raw bytes
    // and not JSON, so its row gives nullopt as the JSON body and states the expected "PK" through
    // uploading.
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importSchedule,
                      Ops::ImportSchedule::Input{.path = company, .query = {false}, .body = {bytes("PK")}});
    };
    const Call shifts = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkShifts, Ops::ListWorkShifts::Input{.path = company});
    };
    const Call createShift = [](api::Client c) {
        return caseOf(c, &api::Client::createWorkShift,
                      Ops::CreateWorkShift::Input{.path = company, .body = {shift}});
    };
    const Call updateShift = [](api::Client c) {
        return caseOf(c, &api::Client::updateWorkShift,
                      Ops::UpdateWorkShift::Input{.path = entry, .body = {shift}});
    };
    // Deletes at version 0. The version belongs to the request even when it is zero, so the row
    // expects ?version=0.
    const Call deleteShift = [](api::Client c) {
        return caseOf(c, &api::Client::deleteWorkShift,
                      Ops::DeleteWorkShift::Input{.path = entry, .query = {0}});
    };
    const Call holidays = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkHolidays, Ops::ListWorkHolidays::Input{.path = company});
    };
    const Call createHoliday = [](api::Client c) {
        return caseOf(c, &api::Client::createWorkHoliday,
                      Ops::CreateWorkHoliday::Input{.path = company, .body = {holiday}});
    };
    const Call updateHoliday = [](api::Client c) {
        return caseOf(c, &api::Client::updateWorkHoliday,
                      Ops::UpdateWorkHoliday::Input{.path = entry, .body = {holiday}});
    };
    // Deletes at version -1, which must go out unchanged as version=-1. The client passes the
    // number on and leaves the judgement to the server.
    const Call deleteHoliday = [](api::Client c) {
        return caseOf(c, &api::Client::deleteWorkHoliday,
                      Ops::DeleteWorkHoliday::Input{.path = entry, .query = {-1}});
    };
    const Call assignments = [](api::Client c) {
        return caseOf(c, &api::Client::listShiftAssignments,
                      Ops::ListShiftAssignments::Input{.path = company});
    };
    // The same operation as the call above with its optional filter set. Without the filter the
    // path ends in /assignments, with it ?employeeId=e1 follows.
    const Call assignmentsOfOne = [](api::Client c) {
        return caseOf(c, &api::Client::listShiftAssignments,
                      Ops::ListShiftAssignments::Input{.path = company, .query = {QStringLiteral("e1")}});
    };
    const Call createAssignment = [](api::Client c) {
        return caseOf(c, &api::Client::createShiftAssignment,
                      Ops::CreateShiftAssignment::Input{.path = company, .body = {assignment}});
    };
    const Call updateAssignment = [](api::Client c) {
        return caseOf(c, &api::Client::updateShiftAssignment,
                      Ops::UpdateShiftAssignment::Input{.path = entry, .body = {assignment}});
    };
    const Call deleteAssignment = [](api::Client c) {
        return caseOf(c, &api::Client::deleteShiftAssignment,
                      Ops::DeleteShiftAssignment::Input{.path = entry, .query = {2}});
    };

    // One reply serves two expectations: a 204 is the "noContent" case of the three deletions, but
    // "undocumented" for the creation of an assignment, which has to answer with a body.
    const ScriptedReply none = ScriptedReply::empty(204);
    // Creating or updating an assignment answers with just the id and the version, unlike shifts
    // and holidays, whose replies here are full views. assignmentJson is therefore used for the
    // list alone.
    const ScriptedReply saved = ScriptedReply::json(200, R"({"id":"x#1","version":3})");
    // The status has to match exactly. A created shift answered with 201 is "undocumented"
    // although the body is good, and so is a deletion answered with 200 instead of 204. The 503 is
    // an error reply without a case of its own, whereas 404, 409 and 422 lead to named ones. The
    // sheet rows carry fileAccept even when the reply is an error, because the request is the same
    // in both.
    checkOperations({
        row("people", people, "GET", "/people", std::nullopt, ScriptedReply::json(200, peopleJson), "ok"),
        row("people answered 503", people, "GET", "/people", std::nullopt, ScriptedReply::error(503, "down"),
            "undocumented"),
        row("roster", roster, "GET", "/roster?from=2024-03-01&to=2024-03-31", std::nullopt,
            ScriptedReply::json(200, rosterJson), "ok"),
        row("roster of one", rosterOfOne, "GET", "/roster?from=2024-03-01&to=2024-03-31&employeeId=e%201",
            std::nullopt, ScriptedReply::json(200, "[]"), "ok"),
        accepting(row("sheet", sheet, "GET", "/sheet?language=en", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        accepting(row("sheet not found", sheet, "GET", "/sheet?language=en", std::nullopt,
                      ScriptedReply::error(404, "notFound"), "notFound"),
                  fileAccept),
        uploading(row("import", import, "POST", "/import?checkOnly=false", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "PK"),
        row("shifts", shifts, "GET", "/shifts", std::nullopt, ScriptedReply::json(200, "[" + shiftJson + "]"),
            "ok"),
        row("create shift", createShift, "POST", "/shifts", shiftBody, ScriptedReply::json(200, shiftJson),
            "ok"),
        row("create shift answered 201", createShift, "POST", "/shifts", shiftBody,
            ScriptedReply::json(201, shiftJson), "undocumented"),
        row("update shift", updateShift, "PUT", "/shifts/x%231", shiftBody,
            ScriptedReply::json(200, shiftJson), "ok"),
        row("update shift conflict", updateShift, "PUT", "/shifts/x%231", shiftBody,
            ScriptedReply::error(409, "shift.changed"), "conflict"),
        row("delete shift at version 0", deleteShift, "DELETE", "/shifts/x%231?version=0", std::nullopt, none,
            "noContent"),
        row("delete shift answered 200", deleteShift, "DELETE", "/shifts/x%231?version=0", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("holidays", holidays, "GET", "/holidays", std::nullopt,
            ScriptedReply::json(200, "[" + holidayJson + "]"), "ok"),
        row("create holiday", createHoliday, "POST", "/holidays", holidayBody,
            ScriptedReply::json(200, holidayJson), "ok"),
        row("update holiday", updateHoliday, "PUT", "/holidays/x%231", holidayBody,
            ScriptedReply::json(200, holidayJson), "ok"),
        row("delete holiday", deleteHoliday, "DELETE", "/holidays/x%231?version=-1", std::nullopt, none,
            "noContent"),
        row("assignments", assignments, "GET", "/assignments", std::nullopt,
            ScriptedReply::json(200, "[" + assignmentJson + "]"), "ok"),
        row("assignments of one", assignmentsOfOne, "GET", "/assignments?employeeId=e1", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("create assignment", createAssignment, "POST", "/assignments", assignmentBody, saved, "ok"),
        row("create assignment answered 204", createAssignment, "POST", "/assignments", assignmentBody, none,
            "undocumented"),
        row("update assignment", updateAssignment, "PUT", "/assignments/x%231", assignmentBody, saved, "ok"),
        row("delete assignment", deleteAssignment, "DELETE", "/assignments/x%231?version=2", std::nullopt,
            none, "noContent"),
        row("delete assignment refused", deleteAssignment, "DELETE", "/assignments/x%231?version=2",
            std::nullopt, ScriptedReply::error(422, "assignment.used"), "unprocessableContent"),
    });
}

using namespace reply_edits;

// Works on the records without a server: decodes the good samples, then edits one field at a time
// and checks whether the reading still succeeds. Last come the written forms of the inputs and two
// round trips.
TEST(SchedulingRecordsTest, TheServersFiguresReadAsGivenAndBadOnesFail) {
    // The minutes must be the given 450. A client that worked them out from the start and end
    // times would get 480 and miss the break.
    const S::WorkShiftView view = api::decodeJson<S::WorkShiftView>(QByteArray::fromStdString(shiftJson));
    EXPECT_TRUE(view.overnight);
    EXPECT_EQ(view.minutes, 450);
    EXPECT_EQ(view.workDays, QStringLiteral("12345"));
    // Each entry names an edit of the good sample and what should follow: nullopt when the record
    // must still read, or the key that the failure is about. Empty work days are a value and an
    // unknown key is ignored. A fraction such as 7.5 may not be rounded into minutes, and the text
    // "true" does not count as a flag.
    expectReading<S::WorkShiftView>(
        QByteArray::fromStdString(shiftJson),
        {
            {"as it is", asItIs(), std::nullopt},
            {"no work days yet", set("workDays", QString()), std::nullopt},
            {"an unknown key", set("colour", QStringLiteral("red")), std::nullopt},
            {"no overnight", drop("overnight"), QStringLiteral("overnight")},
            {"minutes null", set("minutes", QJsonValue::Null), QStringLiteral("minutes")},
            {"minutes a fraction", set("minutes", 7.5), QStringLiteral("minutes")},
            {"overnight as text", set("overnight", QStringLiteral("true")), QStringLiteral("overnight")},
        });
    // rosterJson is an array with one day, so mid(1) and chopped(1) take off the two brackets and
    // leave the bare object. A day may lack its start, end and end date together, but not its
    // minutes. 2147483648 is one more than the largest signed 32-bit number, 2147483647, so it
    // must be refused and not wrap round to a negative figure.
    expectReading<S::RosterDay>(
        QByteArray::fromStdString(rosterJson).mid(1).chopped(1),
        {
            {"as it is", asItIs(), std::nullopt},
            {"no shift times", both(both(drop("startTime"), drop("endTime")), drop("endDate")), std::nullopt},
            {"minutes past 32 bits", set("minutes", 2147483648.0), QStringLiteral("minutes")},
            {"no minutes", drop("minutes"), QStringLiteral("minutes")},
        });
    // The sample has no nameEn, so this edit adds one as null: an optional name may be null as
    // well as missing. The shift's name is required.
    expectReading<S::AssignmentView>(QByteArray::fromStdString(assignmentJson),
                                     {
                                         {"English name null", set("nameEn", QJsonValue::Null), std::nullopt},
                                         {"no shift name", drop("shiftName"), QStringLiteral("shiftName")},
                                     });
    // A view must always have a version, so null is refused here. In the input records the version
    // is optional, as the next checks show.
    expectReading<S::WorkHolidayView>(
        QByteArray::fromStdString(holidayJson),
        {
            {"version null", set("version", QJsonValue::Null), QStringLiteral("version")},
        });
    // Absent versions and breaks stay out; 0 is a value.
    EXPECT_EQ(api::toJson(S::WorkShiftInput{QStringLiteral("Day"), QStringLiteral("08:00"),
                                            QStringLiteral("16:00"), QString()})
                  .toObject(),
              object(R"({"name":"Day","startTime":"08:00","endTime":"16:00","workDays":""})"));
    EXPECT_EQ(api::toJson(S::WorkHolidayInput{QStringLiteral("2024-05-01"), QStringLiteral("L")}).toObject(),
              object(R"({"date":"2024-05-01","name":"L"})"));
    // A round trip reads the text and writes it again, so the sample leaves nameEn out instead of
    // giving it as null, a form that the writer does not produce for an absent value.
    expectRoundTrip<S::SchedulePerson>(R"({"id":"e1","code":"5101","nameAr":"سعاد"})");
    expectRoundTrip<S::WorkShiftView>(QByteArray::fromStdString(shiftJson));
}

} // namespace
