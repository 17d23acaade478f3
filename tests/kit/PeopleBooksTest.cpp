// The people books over the recording loopback server: the request each employee, staff action and payroll
// method sends. Their other tests are in PeopleReportsBooksTest.cpp, ScheduleBooksTest.cpp and
// RidingSchoolBooksTest.cpp, which share PeopleRows.h.
#include "kit/PeopleRows.h"

using namespace people_testing;

namespace {

// Each row gives a name, the call, the scripted reply, then the method and the path with its
// query, followed where needed by the body and the Accept header. A row that states the header but
// no body puts std::nullopt in the body's place.
TEST_F(PeopleBooksTest, EmployeeMethodsSendTheirRequests) {
    // The saved employee supplies both the id in the path, e1, and the version 7 in the body; the
    // card alone has neither.
    const S::EmployeeView over = read<S::EmployeeView>(employeeJson);
    S::SectionInput section{QStringLiteral("Sales")};
    // Written to the body as "extension", without the underscore of the member.
    section._extension = QStringLiteral("12");
    // Ids are escaped as path parts: "e 1" becomes e%201, and "s/1" becomes s%2F1, since a bare
    // slash would split the id into two parts of the path. The flag given to an import is sent as
    // checkOnly, false for employees and cost centres, true for staff actions. The employees file
    // asks for xlsx even though the scripted reply is a PDF.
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
    // Supplies the id x1 and the version 3 of the update. Where std::nullopt is passed in its
    // place, the same save is a POST with the kind in the query.
    const S::StaffActionView previous = read<S::StaffActionView>(actionJson);
    const S::StaffActionInput input{QStringLiteral("2024-03-01"), QStringLiteral("e1")};
    // Shared by both saves: a new action sends this object as the whole body, and a changed one
    // wraps it under "action" beside the version.
    const std::string inputJson = R"({"date":"2024-03-01","accountId":"e1"})";
    // Only one rate is set, and the expected body holds only that one: a rate left unset is
    // omitted, not sent as 0 or null.
    S::PayrollRates rates;
    rates.socialPercent = QStringLiteral("7.5");
    // Payslips take two optional filters. Without them the query has just year, month and
    // language; with them, accountId and sectionId come between the month and the language. The
    // paper and payslip rows also expect the file Accept header, while the JSON rows state none.
    checkRows({
        {"one action", [](Books b) { return done(b->staffAction(QStringLiteral("x1"))); },
         ScriptedReply::json(200, actionJson), "GET", "/staff-actions/x1"},
        {"first of a kind",
         [](Books b) {
             // The optional last argument is absent, so the query carries the kind and the step
             // alone.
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

} // namespace
