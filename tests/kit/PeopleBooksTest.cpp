// The people books over the recording loopback server: the request each method sends, family by family;
// then the saves whose reply is dropped, the version a schedule update must carry, the type that comes
// with a file, the agreement pictures, the 32-bit refusals, the employees among the accounts and the report
// options.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "core/Coding.h"
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "kit/BooksRows.h"
#include "support/ApiFixture.h"

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

const std::string subscriptionJson =
    R"({"id":"s7","number":12,"version":7,"accountId":"a9","date":"2024-05-01","phone":"079","price":"150",)"
    R"("paid":"100","left":"50","level":"advanced","sessions":[],"isFinished":false})";
const std::string sheetJson = R"({"id":"d3","number":4,"version":4,"date":"2024-05-10","rides":[]})";
const std::string agreementJson =
    R"({"id":"g5","number":2,"version":6,"accountId":"a9","date":"2024-04-01","pictures":[1]})";
const std::string actionJson =
    R"({"id":"x1","kind":"advance","number":7,"version":3,"date":"2024-03-01","accountId":"e1","amount":"300",)"
    R"("details":{}})";
const std::string employeeJson = R"({"accountId":"e1","code":"5101","nameAr":"سعاد","version":7,"card":{}})";
const std::string importJson = R"({"saved":false,"rows":1,"new":0,"unchanged":0,)"
                               R"("errors":[{"row":1,"code":"row.bad","args":{}}]})";
const std::string tableJson = R"({"title":"T","columns":[],"rows":[]})";
const std::string shiftJson =
    R"({"id":"sh1","name":"Day","startTime":"08:00","endTime":"16:00","workDays":"12345",)"
    R"("breakMinutes":30,"version":4,"overnight":false,"minutes":450})";
const std::string holidayJson = R"({"id":"h1","date":"2024-05-01","name":"Labour","version":1})";

class PeopleBooksTest : public BooksRowsFixture {};

TEST_F(PeopleBooksTest, EmployeeMethodsSendTheirRequests) {
    const S::EmployeeView over = read<S::EmployeeView>(employeeJson);
    S::SectionInput section{QStringLiteral("Sales")};
    section._extension = QStringLiteral("12");
    checkRows({
        {"employee", [](Books b) { return done(b->employee(QStringLiteral("e 1"))); },
         ScriptedReply::json(200, employeeJson), "GET", "/employees/e%201"},
        {"card saved over version 7", [over](Books b) { return done(b->save(S::EmployeeCard(), over)); },
         ScriptedReply::json(200, employeeJson), "PUT", "/employees/e1", R"({"version":7,"card":{}})"},
        {"employees file, always a spreadsheet", [](Books b) { return done(b->employeesFile()); },
         file("application/pdf"), "GET", "/employees/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"employee import, checking", [](Books b) { return done(b->importEmployees("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/employees/import?checkOnly=false"},
        {"staff action sheet", [](Books b) { return done(b->staffActionSheet(S::StaffActionKind::leave)); },
         file("text/csv"), "GET", "/staff-actions/sheet?kind=leave&language=ar", std::nullopt, fileAccept},
        {"staff action import",
         [](Books b) { return done(b->importStaffActions(S::StaffActionKind::bonus, "PK", true)); },
         ScriptedReply::json(200, importJson), "POST", "/staff-actions/import?kind=bonus&checkOnly=true"},
        {"cost centres file", [](Books b) { return done(b->costCentresFile()); }, file("application/pdf"),
         "GET", "/cost-centres/file?language=ar", std::nullopt, fileAccept},
        {"cost centres import", [](Books b) { return done(b->importCostCentres("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/cost-centres/import?checkOnly=false"},
        {"sections", [](Books b) { return done(b->employeeSections()); }, ScriptedReply::json(200, "[]"),
         "GET", "/employee-sections"},
        {"changed section", [section](Books b) { return done(b->save(section, QStringLiteral("s/1"))); },
         ScriptedReply::empty(204), "PUT", "/employee-sections/s%2F1",
         R"({"nameAr":"Sales","extension":"12"})"},
        {"section deleted", [](Books b) { return b->deleteEmployeeSection(QStringLiteral("s1")); },
         ScriptedReply::empty(204), "DELETE", "/employee-sections/s1"},
    });
}

TEST_F(PeopleBooksTest, StaffActionAndPayrollMethodsSendTheirRequests) {
    const S::StaffActionView previous = read<S::StaffActionView>(actionJson);
    const S::StaffActionInput input{QStringLiteral("2024-03-01"), QStringLiteral("e1")};
    const std::string inputJson = R"({"date":"2024-03-01","accountId":"e1"})";
    S::PayrollRates rates;
    rates.socialPercent = QStringLiteral("7.5");
    checkRows({
        {"one action", [](Books b) { return done(b->staffAction(QStringLiteral("x1"))); },
         ScriptedReply::json(200, actionJson), "GET", "/staff-actions/x1"},
        {"first of a kind",
         [](Books b) {
             return done(b->staffAction(S::StaffActionKind::bonus, S::StaffActionStep::first, std::nullopt));
         },
         ScriptedReply::json(200, actionJson), "GET", "/staff-actions/step?kind=bonus&go=first"},
        {"new action",
         [input](Books b) { return done(b->save(input, S::StaffActionKind::leave, std::nullopt)); },
         ScriptedReply::json(200, actionJson), "POST", "/staff-actions?kind=leave", inputJson},
        // The kind of an update is the saved action's own, whatever the caller passes.
        {"changed action",
         [input, previous](Books b) { return done(b->save(input, S::StaffActionKind::leave, previous)); },
         ScriptedReply::json(200, actionJson), "PUT", "/staff-actions/x1",
         R"({"version":3,"action":)" + inputJson + "}"},
        {"action deleted", [](Books b) { return b->deleteStaffAction(QStringLiteral("x1")); },
         ScriptedReply::empty(204), "DELETE", "/staff-actions/x1"},
        {"action paper", [](Books b) { return done(b->staffActionPaper(QStringLiteral("x1"))); },
         file("application/pdf"), "GET", "/staff-actions/x1/paper?language=ar", std::nullopt, fileAccept},
        {"custody paper", [](Books b) { return done(b->custodyPaper(QStringLiteral("e1"))); },
         file("application/pdf"), "GET", "/employees/e1/custody/paper?language=ar", std::nullopt, fileAccept},
        {"everyone's payslips",
         [](Books b) { return done(b->payslips(2024, 3, std::nullopt, std::nullopt)); },
         file("application/pdf"), "GET", "/payslips?year=2024&month=3&language=ar", std::nullopt, fileAccept},
        {"payslips of one employee in one section",
         [](Books b) { return done(b->payslips(2024, 3, QStringLiteral("e1"), QStringLiteral("s1"))); },
         file("application/pdf"), "GET", "/payslips?year=2024&month=3&accountId=e1&sectionId=s1&language=ar",
         std::nullopt, fileAccept},
        {"rates", [](Books b) { return done(b->payrollRates()); }, ScriptedReply::json(200, "{}"), "GET",
         "/payroll-rates"},
        {"rates saved", [rates](Books b) { return b->save(rates); }, ScriptedReply::json(200, "{}"), "PUT",
         "/payroll-rates", R"({"socialPercent":"7.5"})"},
    });
}

TEST_F(PeopleBooksTest, ReportOptionsBecomeTheirQuery) {
    kit::EmployeeReportOptions every;
    every.year = 2024;
    every.month = 3;
    every.from = day("2024-03-01");
    every.to = day("2024-03-31");
    every.numberFrom = 1;
    every.numberTo = 9;
    every.amountFrom = kit::Decimal::fromString(u"1.50");
    every.amountTo = kit::Decimal::fromString(u"99");
    every.accountId = QStringLiteral("e1");
    every.sectionId = QStringLiteral("s1");
    every.text = QStringLiteral(" ");
    every.gender = S::Gender::null;
    every.phone = QStringLiteral("079");
    every.sort = S::EmployeeReportSort::name;
    kit::SubscriptionOptions riders;
    riders.from = day("2024-01-01");
    riders.level = S::RiderLevel::advanced;
    checkRows({
        {"no criteria", [](Books b) { return done(b->employeeReport(S::EmployeeReport::payroll, {})); },
         ScriptedReply::json(200, tableJson), "GET", "/employee-reports/payroll?sort=number&language=ar"},
        {"every kind of criterion",
         [every](Books b) { return done(b->employeeReport(S::EmployeeReport::leave, every)); },
         ScriptedReply::json(200, tableJson), "GET",
         "/employee-reports/leave?year=2024&month=3&from=2024-03-01&to=2024-03-31&numberFrom=1&numberTo=9"
         "&amountFrom=1.5&amountTo=99&accountId=e1&sectionId=s1&text=%20&gender=null&phone=079&sort=name"
         "&language=ar"},
        {"the file adds its format before the language",
         [](Books b) {
             return done(b->employeeReportFile(S::EmployeeReport::bonuses, {}, S::ReportFormat::csv));
         },
         file("text/csv"), "GET", "/employee-reports/bonuses/file?sort=number&format=csv&language=ar",
         std::nullopt, fileAccept},
        {"no subscription criteria, finished ones left out",
         [](Books b) { return done(b->subscriptionReport(S::SubscriptionReport::dailySheets, {})); },
         ScriptedReply::json(200, tableJson), "GET",
         "/subscription-reports/dailySheets?showFinished=false&language=ar"},
        {"subscription criteria in the file",
         [riders](Books b) {
             return done(b->subscriptionReportFile(S::SubscriptionReport::subscriptions, riders,
                                                   S::ReportFormat::pdf));
         },
         file("application/pdf"), "GET",
         "/subscription-reports/subscriptions/"
         "file?from=2024-01-01&level=advanced&showFinished=false&format=pdf"
         "&language=ar",
         std::nullopt, fileAccept},
    });

    struct Case {
        const char *name;
        std::function<void(kit::EmployeeReportOptions &)> change;
        bool hasMore;
    };
    const std::vector<Case> cases = {
        {"nothing", [](kit::EmployeeReportOptions &) {}, false},
        {"the basic five",
         [](kit::EmployeeReportOptions &o) {
             o.year = 2024;
             o.month = 1;
             o.accountId = QStringLiteral("e1");
             o.sectionId = QStringLiteral("s1");
             o.sort = S::EmployeeReportSort::date;
         },
         false},
        {"a phone", [](kit::EmployeeReportOptions &o) { o.phone = QStringLiteral("079"); }, true},
        {"a gender", [](kit::EmployeeReportOptions &o) { o.gender = S::Gender::female; }, true},
        {"an amount of 0", [](kit::EmployeeReportOptions &o) { o.amountFrom = kit::Decimal(); }, true},
    };
    for (const Case &c : cases) {
        kit::EmployeeReportOptions options;
        c.change(options);
        EXPECT_EQ(options.hasMore(), c.hasMore) << c.name;
    }
    kit::EmployeeReportOptions a, b;
    a.amountFrom = kit::Decimal::fromString(u"1.50");
    b.amountFrom = kit::Decimal::fromString(u"1.5");
    EXPECT_EQ(a, b);
    b.text = QStringLiteral("x ");
    a.text = QStringLiteral("x");
    EXPECT_NE(a, b);
}

TEST_F(PeopleBooksTest, ScheduleMethodsSendTheirRequests) {
    const S::WorkShiftInput shift{QStringLiteral("Day"),
                                  QStringLiteral("08:00"),
                                  QStringLiteral("16:00"),
                                  QStringLiteral("12345"),
                                  30,
                                  4};
    const std::string shiftBody =
        R"({"name":"Day","startTime":"08:00","endTime":"16:00","workDays":"12345","breakMinutes":30,"version":4})";
    const S::WorkHolidayInput holiday{QStringLiteral("2024-05-01"), QStringLiteral("Labour"), 0};
    const S::ShiftAssignmentInput assignment{QStringLiteral("e1"), QStringLiteral("sh1"),
                                             QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 2};
    const std::string assignmentBody =
        R"({"employeeId":"e1","shiftId":"sh1","startDate":"2024-03-01","endDate":"2024-03-31","version":2})";
    const ScriptedReply saved = ScriptedReply::json(200, R"({"id":"as1","version":3})");
    checkRows({
        {"shifts", [](Books b) { return done(b->listWorkShifts()); }, ScriptedReply::json(200, "[]"), "GET",
         "/scheduling/shifts"},
        {"holidays", [](Books b) { return done(b->listWorkHolidays()); }, ScriptedReply::json(200, "[]"),
         "GET", "/scheduling/holidays"},
        {"every assignment", [](Books b) { return done(b->listShiftAssignments()); },
         ScriptedReply::json(200, "[]"), "GET", "/scheduling/assignments"},
        {"people", [](Books b) { return done(b->listSchedulePeople()); }, ScriptedReply::json(200, "[]"),
         "GET", "/scheduling/people"},
        {"roster of everyone",
         [](Books b) { return done(b->scheduleRoster(day("2024-03-01"), day("2024-03-01"), std::nullopt)); },
         ScriptedReply::json(200, "[]"), "GET", "/scheduling/roster?from=2024-03-01&to=2024-03-01"},
        {"roster of one",
         [](Books b) {
             return done(b->scheduleRoster(day("2024-03-01"), day("2024-03-31"), QStringLiteral("e1")));
         },
         ScriptedReply::json(200, "[]"), "GET",
         "/scheduling/roster?from=2024-03-01&to=2024-03-31&employeeId=e1"},
        {"new shift", [shift](Books b) { return done(b->save(shift, std::nullopt)); },
         ScriptedReply::json(200, shiftJson), "POST", "/scheduling/shifts", shiftBody},
        {"changed shift", [shift](Books b) { return done(b->save(shift, QStringLiteral("sh1"))); },
         ScriptedReply::json(200, shiftJson), "PUT", "/scheduling/shifts/sh1", shiftBody},
        {"shift deleted", [](Books b) { return b->deleteWorkShift(QStringLiteral("sh1"), 0); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/shifts/sh1?version=0"},
        {"new holiday", [holiday](Books b) { return done(b->save(holiday, std::nullopt)); },
         ScriptedReply::json(200, holidayJson), "POST", "/scheduling/holidays",
         R"({"date":"2024-05-01","name":"Labour","version":0})"},
        {"holiday deleted", [](Books b) { return b->deleteWorkHoliday(QStringLiteral("h1"), 3); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/holidays/h1?version=3"},
        {"changed assignment",
         [assignment](Books b) { return done(b->save(assignment, QStringLiteral("as1"))); }, saved, "PUT",
         "/scheduling/assignments/as1", assignmentBody},
        {"assignment deleted", [](Books b) { return b->deleteShiftAssignment(QStringLiteral("as1"), 2); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/assignments/as1?version=2"},
        {"sheet", [](Books b) { return done(b->scheduleSheet()); }, file("application/pdf"), "GET",
         "/scheduling/sheet?language=ar", std::nullopt, fileAccept},
        {"import", [](Books b) { return done(b->importSchedule("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/scheduling/import?checkOnly=false"},
    });

    // A save answers what the next one needs: the id a create was given and the version after it.
    answer(saved);
    const std::optional<S::SavedAssignment> created = run(valueOf(books()->save(assignment, std::nullopt)));
    EXPECT_EQ(created, (S::SavedAssignment{QStringLiteral("as1"), 3}));
}

TEST_F(PeopleBooksTest, RidingSchoolMethodsSendTheirRequests) {
    const S::SubscriptionView subscription = read<S::SubscriptionView>(subscriptionJson);
    const S::DailySheetView sheet = read<S::DailySheetView>(sheetJson);
    const S::AgreementView agreement = read<S::AgreementView>(agreementJson);
    const S::SubscriptionInput rider{QStringLiteral("a9"), QStringLiteral("2024-05-01")};
    const std::string riderJson = R"({"accountId":"a9","date":"2024-05-01"})";
    const S::DailySheetInput rides{QStringLiteral("2024-05-10")};
    const S::AgreementInput terms{QStringLiteral("a9"), QStringLiteral("2024-04-01")};
    const std::string termsJson = R"({"accountId":"a9","date":"2024-04-01"})";
    const S::CourseInput course{QStringLiteral("Jumping")};
    checkRows({
        {"subscription", [](Books b) { return done(b->subscription(QStringLiteral("s7"))); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/s7"},
        {"first subscription",
         [](Books b) { return done(b->subscription(S::SubscriptionStep::first, std::nullopt)); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/step?go=first"},
        {"next subscription",
         [](Books b) { return done(b->subscription(S::SubscriptionStep::next, QStringLiteral("s7"))); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/step?go=next&from=s7"},
        {"new subscription", [rider](Books b) { return done(b->save(rider, std::nullopt)); },
         ScriptedReply::json(200, subscriptionJson), "POST", "/subscriptions", riderJson},
        {"changed subscription",
         [rider, subscription](Books b) { return done(b->save(rider, subscription)); },
         ScriptedReply::json(200, subscriptionJson), "PUT", "/subscriptions/s7",
         R"({"version":7,"subscription":)" + riderJson + "}"},
        {"subscription deleted", [](Books b) { return b->deleteSubscription(QStringLiteral("s7")); },
         ScriptedReply::empty(204), "DELETE", "/subscriptions/s7"},
        {"subscription page", [](Books b) { return done(b->subscriptionPage(QStringLiteral("s7"))); },
         file("application/pdf"), "GET", "/subscriptions/s7/file?language=ar", std::nullopt, fileAccept},
        {"subscriptions file", [](Books b) { return done(b->subscriptionsFile()); }, file("text/csv"), "GET",
         "/subscriptions/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"subscriptions import of an empty file",
         [](Books b) { return done(b->importSubscriptions({}, false)); },
         ScriptedReply::json(200, importJson), "POST", "/subscriptions/import?checkOnly=false"},
        {"sheet", [](Books b) { return done(b->dailySheet(QStringLiteral("d3"))); },
         ScriptedReply::json(200, sheetJson), "GET", "/daily-sheets/d3"},
        {"last sheet", [](Books b) { return done(b->dailySheet(S::SubscriptionStep::last, std::nullopt)); },
         ScriptedReply::json(200, sheetJson), "GET", "/daily-sheets/step?go=last"},
        {"words", [](Books b) { return done(b->dailyWords()); },
         ScriptedReply::json(200, R"({"horses":[],"arenas":[]})"), "GET", "/daily-sheets/words"},
        {"new sheet", [rides](Books b) { return done(b->save(rides, std::nullopt)); },
         ScriptedReply::json(200, sheetJson), "POST", "/daily-sheets", R"({"date":"2024-05-10"})"},
        {"changed sheet", [rides, sheet](Books b) { return done(b->save(rides, sheet)); },
         ScriptedReply::json(200, sheetJson), "PUT", "/daily-sheets/d3",
         R"({"version":4,"sheet":{"date":"2024-05-10"}})"},
        {"sheet deleted", [](Books b) { return b->deleteDailySheet(QStringLiteral("d3")); },
         ScriptedReply::empty(204), "DELETE", "/daily-sheets/d3"},
        {"whole sheet printed",
         [](Books b) { return done(b->dailySheetPage(QStringLiteral("d3"), std::nullopt)); },
         file("application/pdf"), "GET", "/daily-sheets/d3/file?language=ar", std::nullopt, fileAccept},
        {"one ride printed", [](Books b) { return done(b->dailySheetPage(QStringLiteral("d3"), 3)); },
         file("application/pdf"), "GET", "/daily-sheets/d3/file?line=3&language=ar", std::nullopt,
         fileAccept},
        {"agreement", [](Books b) { return done(b->agreement(QStringLiteral("g5"))); },
         ScriptedReply::json(200, agreementJson), "GET", "/agreements/g5"},
        {"previous agreement",
         [](Books b) { return done(b->agreement(S::SubscriptionStep::previous, QStringLiteral("g5"))); },
         ScriptedReply::json(200, agreementJson), "GET", "/agreements/step?go=previous&from=g5"},
        {"new agreement", [terms](Books b) { return done(b->save(terms, std::nullopt)); },
         ScriptedReply::json(200, agreementJson), "POST", "/agreements", termsJson},
        {"changed agreement", [terms, agreement](Books b) { return done(b->save(terms, agreement)); },
         ScriptedReply::json(200, agreementJson), "PUT", "/agreements/g5",
         R"({"version":6,"agreement":)" + termsJson + "}"},
        {"agreement deleted", [](Books b) { return b->deleteAgreement(QStringLiteral("g5")); },
         ScriptedReply::empty(204), "DELETE", "/agreements/g5"},
        {"courses", [](Books b) { return done(b->courses()); }, ScriptedReply::json(200, "[]"), "GET",
         "/courses"},
        {"new course", [course](Books b) { return b->save(course, std::nullopt); },
         ScriptedReply::json(200, R"({"id":"k1","name":"Jumping"})"), "POST", "/courses",
         R"({"name":"Jumping"})"},
        {"changed course", [course](Books b) { return b->save(course, QStringLiteral("k1")); },
         ScriptedReply::json(200, R"({"id":"k1","name":"Jumping"})"), "PUT", "/courses/k1",
         R"({"name":"Jumping"})"},
        {"course deleted", [](Books b) { return b->deleteCourse(QStringLiteral("k1")); },
         ScriptedReply::empty(204), "DELETE", "/courses/k1"},
        {"courses file", [](Books b) { return done(b->coursesFile()); }, file("application/pdf"), "GET",
         "/courses/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"courses import", [](Books b) { return done(b->importCourses("PK", true)); },
         ScriptedReply::json(200, importJson), "POST", "/courses/import?checkOnly=true"},
    });
}

// The server has saved once it answers 200 with JSON: a reply the method would drop, or whose record cannot
// be read, must not make the user save, and so create, twice. A success that is no JSON (a proxy's page, no
// body) or has another status may not come from the server: the change may have been made, and the user is
// told so.
TEST_F(PeopleBooksTest, ASaveAnsweredWithAnUnreadableReplyIsSaved) {
    const S::WorkShiftInput shift{
        QStringLiteral("Day"), QStringLiteral("08:00"), QStringLiteral("16:00"), QString(), std::nullopt, 0};
    answer(ScriptedReply::json(200, R"({"socialPercent":7.5})"));
    EXPECT_FALSE(failure(books()->save(S::PayrollRates())));
    EXPECT_FALSE(failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)));
    const auto outcome = settle(valueOf(books()->save(shift, std::nullopt)));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(*outcome->value, std::nullopt) << "nothing to adopt: the list is reloaded";

    struct Case {
        const char *name;
        ScriptedReply reply;
    };
    const std::vector<Case> unknown = {
        {"a page", ScriptedReply::file("text/html", "<html>ok</html>")},
        {"no body", ScriptedReply::empty(200)},
        {"JSON that is no JSON", ScriptedReply::json(200, "{ok")},
        {"another success", ScriptedReply::empty(204)},
    };
    for (const Case &c : unknown) {
        SCOPED_TRACE(c.name);
        answer(c.reply);
        for (const std::exception_ptr &error :
             {failure(books()->save(S::PayrollRates())),
              failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)),
              failure(valueOf(books()->save(shift, std::nullopt)))}) {
            const std::optional<kit::ServerError> mayBeSaved = serverError(error);
            ASSERT_TRUE(mayBeSaved);
            EXPECT_EQ(mayBeSaved->code, QStringLiteral("client.unanswered"));
        }
    }
    answer(ScriptedReply::error(409, "course.exists"));
    const auto conflict =
        serverError(failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->code, QStringLiteral("course.exists"));
    // A staff action's reply is the record the card shows next: one that cannot be read is an error.
    answer(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(books()->save(S::StaffActionInput{}, S::StaffActionKind::bonus, std::nullopt)));
}

// A new section's create answers without its id: the books read the sections back and give the newest one
// holding exactly what was sent, so that the form's next save updates it instead of adding a second one.
TEST_F(PeopleBooksTest, ANewSectionIsReadBackForItsId) {
    const std::string sections =
        R"([{"id":"s1","number":1,"section":{"nameAr":"Sales"},"employees":0},)"
        R"({"id":"s3","number":3,"section":{"nameAr":"Sales"},"employees":0},)"
        R"({"id":"s4","number":4,"section":{"nameAr":"Sales","extension":"12"},"employees":0},)"
        R"({"id":"s2","number":2,"section":{"nameAr":"Stores"},"employees":2}])";
    auth.onAuthorised([sections](const RecordedRequest &request) {
        if (request.method != "GET")
            return ScriptedReply::empty(204);
        return ScriptedReply::json(200, sections);
    });
    const Books b = books();
    server.clear();
    const std::optional<QString> made =
        testing_support::run(valueOf(b->save(S::SectionInput{QStringLiteral("Sales")}, std::nullopt)));
    EXPECT_EQ(made, QStringLiteral("s3"));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].path, base + "/employee-sections");
    const std::optional<QString> lost =
        testing_support::run(valueOf(b->save(S::SectionInput{QStringLiteral("Other")}, std::nullopt)));
    EXPECT_EQ(lost, std::nullopt);
    EXPECT_EQ(testing_support::run(
                  valueOf(b->save(S::SectionInput{QStringLiteral("Sales")}, QStringLiteral("s1")))),
              QStringLiteral("s1"));
}

TEST_F(PeopleBooksTest, AScheduleUpdateAlwaysCarriesItsVersion) {
    answer(ScriptedReply::json(200, shiftJson));
    const S::WorkShiftInput unversioned{QStringLiteral("Day"), QStringLiteral("08:00"),
                                        QStringLiteral("16:00"), QStringLiteral("1")};
    const auto refused = serverError(failure(books()->save(unversioned, QStringLiteral("sh1"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.versionMissing"));
    EXPECT_TRUE(failure(books()->save(S::WorkHolidayInput{QStringLiteral("2024-05-01"), QStringLiteral("L")},
                                      QStringLiteral("h1"))));
    EXPECT_TRUE(server.requests().empty());
    // The reply's record carries the version the next update sends.
    S::WorkShiftInput versioned = unversioned;
    versioned.version = 3;
    const std::optional<S::WorkShiftView> saved =
        run(valueOf(books()->save(versioned, QStringLiteral("sh1"))));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->version, 4);
    EXPECT_EQ(saved->id, QStringLiteral("sh1"));
}

// A file comes with the type the server gave it, whatever format was asked for, so that it is never
// saved under another type's extension; the language is the interface's at the moment of the call.
TEST_F(PeopleBooksTest, FilesComeWithTheirType) {
    struct Case {
        const char *type;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"application/pdf", "application/pdf"},
        {"text/csv; charset=utf-8", "text/csv"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    for (const Case &c : cases) {
        answer(file(c.type, "bytes"));
        const kit::TypedFile got = run(valueOf(books()->subscriptionsFile()));
        EXPECT_EQ(got, (kit::TypedFile{QByteArray("bytes"), QString::fromLatin1(c.expected)})) << c.type;
    }
    ScriptedReply untyped = file("application/pdf", "%PDF");
    untyped.contentType.reset();
    answer(untyped);
    EXPECT_EQ(run(valueOf(books()->coursesFile())).contentType, QStringLiteral("application/pdf"));
    answer(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(books()->employeesFile()));

    kit::Texts::shared().use(kit::Language::en);
    answer(file("application/pdf"));
    server.clear();
    run(valueOf(books()->custodyPaper(QStringLiteral("e1"))));
    kit::Texts::shared().use(kit::Language::ar);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().query, "language=en");

    // Past the cap of rendered files: the user's error, not the offline text.
    ScriptedReply tooLong = file("application/pdf", "");
    tooLong.declaredLength = size_t(api::journals::renderedFileMaxBytes + 1);
    answer(tooLong);
    const auto large = serverError(failure(books()->payslips(2024, 1, std::nullopt, std::nullopt)));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->code, QStringLiteral("client.fileTooLarge"));
}

TEST_F(PeopleBooksTest, APictureIsMissingOnlyOnA404ThatNamesNoError) {
    struct Row {
        const char *name;
        ScriptedReply reply;
        std::optional<QByteArray> picture;
        std::optional<const char *> code;
    };
    ScriptedReply other = file("image/jpeg", "\xFF\xD8");
    const std::vector<Row> rows = {
        {"a picture", file("application/octet-stream", "\xFF\xD8"), QByteArray("\xFF\xD8"), {}},
        {"404 without a body", ScriptedReply::empty(404), std::nullopt, {}},
        {"404 naming a missing agreement", ScriptedReply::error(404, "agreement.notFound"), std::nullopt,
         "agreement.notFound"},
        {"500 without a body", ScriptedReply::empty(500), std::nullopt, "server.error"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        answer(r.reply);
        const auto outcome = settle(valueOf(books()->agreementPicture(QStringLiteral("g5"), 1)));
        if (r.code) {
            const auto error = serverError(outcome->error);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, QString::fromLatin1(*r.code));
            continue;
        }
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(*outcome->value, r.picture);
    }
    answer(other);
    EXPECT_TRUE(failure(books()->agreementPicture(QStringLiteral("g5"), 1)));
    answer(file("application/octet-stream", std::string(size_t(4'194'304), 'p')));
    EXPECT_EQ(run(valueOf(books()->agreementPicture(QStringLiteral("g5"), 1)))->size(), 4'194'304);
    ScriptedReply tooLarge = file("application/octet-stream", "");
    tooLarge.declaredLength = 4'194'305;
    answer(tooLarge);
    const auto large = serverError(failure(books()->agreementPicture(QStringLiteral("g5"), 1)));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->code, QStringLiteral("client.fileTooLarge"));

    // Only an explicit removal sends an empty body; an empty file read is refused before anything is sent.
    answer(ScriptedReply::empty(204));
    server.clear();
    const auto empty =
        serverError(failure(books()->saveAgreementPicture(QStringLiteral("g5"), 2, QByteArray())));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, QStringLiteral("client.fileUnreadable"));
    EXPECT_TRUE(server.requests().empty());
    run(books()->saveAgreementPicture(QStringLiteral("g5"), 2, QByteArray("\xFF\xD8")));
    run(books()->saveAgreementPicture(QStringLiteral("g5"), 2, std::nullopt));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    for (const RecordedRequest &r : sent) {
        EXPECT_EQ(r.method, "PUT");
        EXPECT_EQ(r.target, base + "/agreements/g5/pictures/2");
        EXPECT_EQ(r.header("Content-Type"), std::string("application/octet-stream"));
    }
    EXPECT_EQ(sent[0].body, "\xFF\xD8");
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(sent[1].header("Content-Length"), std::string("0"));
}

// Numbers that do not fit their 32-bit item are refused before anything is sent, never cut down.
TEST_F(PeopleBooksTest, NumbersPast32BitsAreRefused) {
    answer(file("application/pdf"));
    const qint64 huge = qint64(1) << 31;
    kit::EmployeeReportOptions options;
    options.numberTo = huge;
    const std::vector<std::pair<const char *, std::exception_ptr>> refused = {
        {"payslip year", failure(books()->payslips(huge, 1, std::nullopt, std::nullopt))},
        {"payslip month", failure(books()->payslips(2024, -huge - 1, std::nullopt, std::nullopt))},
        {"report number", failure(books()->employeeReport(S::EmployeeReport::advances, options))},
        {"printed line", failure(books()->dailySheetPage(QStringLiteral("d3"), huge))},
        {"picture number", failure(books()->agreementPicture(QStringLiteral("g5"), huge))},
    };
    for (const auto &[name, error] : refused) {
        const auto server = serverError(error);
        ASSERT_TRUE(server) << name;
        EXPECT_EQ(server->code, QStringLiteral("client.numberTooLarge")) << name;
    }
    EXPECT_TRUE(server.requests().empty());
}

// The employees are the chart's employee accounts in their order, inactive ones too, groups left out.
TEST_F(PeopleBooksTest, EmployeesAreTheEmployeeAccountsOfTheChart) {
    const auto account = [](const char *id, const char *type, bool group, bool active) {
        return std::string(R"({"id":")") + id + R"(","code":")" + id + R"(","nameAr":"x","type":")" + type +
               R"(","class":"assets","isGroup":)" + (group ? "true" : "false") + R"(,"isActive":)" +
               (active ? "true" : "false") + "}";
    };
    const std::string accounts =
        '[' + account("C", "customer", false, true) + "," + account("G", "employee", true, true) + "," +
        account("E1", "employee", false, false) + "," + account("S", "supplier", false, true) + "," +
        account("E2", "employee", false, true) + "]";
    auth.onAuthorised([accounts](const RecordedRequest &request) {
        const std::string below = request.path.substr(base.size());
        if (below == "/accounts")
            return ScriptedReply::json(200, accounts);
        if (below == "/user-defaults/mine")
            return ScriptedReply::json(200, R"({"userId":"u1"})");
        if (below == "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        return ScriptedReply::json(200, "[]");
    });
    const Books opened = books();
    EXPECT_TRUE(opened->employees().isEmpty());
    run(opened->refresh());
    QStringList ids;
    for (const S::AccountInfo &employee : opened->employees())
        ids.append(employee.id);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
}

} // namespace
