// The twenty-three operations of employees, payroll, sections and staff actions over the loopback server:
// the request each one sends and the case each reply becomes; then the long report query, the sections'
// and the list's records, and the rates kept as the texts they are.
#include "core/Pipeline.h"
#include "employees/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class EmployeesOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::EmployeePath employee{company.workspaceId, company.companyId, QStringLiteral("e#1")};
const Ops::SectionPath section{company.workspaceId, company.companyId, QStringLiteral("s?1")};
const Ops::StaffActionPath action{company.workspaceId, company.companyId, QStringLiteral("a 7")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string viewJson =
    R"({"accountId":"e#1","code":"5101","nameAr":"سعاد","version":4,"card":{"gender":"null","extension":"12"}})";
const std::string summariesJson =
    R"([{"accountId":"e1","code":"5101","nameAr":"سعاد","hasLeft":false},)"
    R"({"accountId":"e2","code":"5102","nameAr":"سامي","nameEn":"Sami","jobTitle":"Clerk","sectionId":"s1",)"
    R"("hasLeft":true}])";
const std::string importJson = R"({"saved":false,"rows":3,"new":1,"unchanged":1,)"
                               R"("errors":[{"row":3,"code":"employee.unknown","args":{"code":"9"}}]})";
const std::string tableJson = R"({"title":"Payroll","columns":[{"title":"Name","kind":"text","width":200}],)"
                              R"("rows":[{"cells":["Suad"],"isStrong":false}]})";
const std::string sectionsJson =
    R"([{"id":"s1","number":1,"section":{"nameAr":"المبيعات","extension":"12","staffCount":0},"employees":4}])";
const std::string actionJson =
    R"({"id":"a 7","kind":"leave","number":7,"version":2,"date":"2024-03-01","accountId":"e1","amount":"0",)"
    R"("details":{"charge":"null"}})";

S::StaffActionInput leaveInput() {
    S::StaffActionDetails details;
    details.charge = S::LeaveCharge::leave;
    details.days = QStringLiteral("2");
    return {QStringLiteral("2024-03-01"), QStringLiteral("e1"), std::nullopt, std::nullopt, details};
}
// A new leave goes without an amount.
const std::string leaveJson =
    R"({"date":"2024-03-01","accountId":"e1","details":{"days":"2","charge":"leave"}})";

S::EmployeeCard card() {
    S::EmployeeCard card;
    card.gender = S::Gender::null;
    card._extension = QStringLiteral("12");
    card.pay = S::EmployeePay{QStringLiteral("450.000")};
    return card;
}
const std::string cardJson = R"({"gender":"null","extension":"12","pay":{"salary":"450.000"}})";

S::SectionInput sectionInput() {
    S::SectionInput input{QStringLiteral("المبيعات")};
    input.staffCount = 0;
    input._extension = QStringLiteral("12");
    return input;
}
const std::string sectionJson = R"({"nameAr":"المبيعات","staffCount":0,"extension":"12"})";

const RowsUnder row(prefix);

TEST_F(EmployeesOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getEmployee, Ops::GetEmployee::Input{.path = employee});
    };
    const Call save = [](api::Client c) {
        return caseOf(c, &api::Client::saveEmployee,
                      Ops::SaveEmployee::Input{.path = employee, .body = {{4, card()}}});
    };
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listEmployees, Ops::ListEmployees::Input{.path = company});
    };
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::employeesFile,
            Ops::EmployeesFile::Input{.path = company, .query = {S::ReportFormat::csv, S::FileLanguage::en}});
    };
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importEmployees,
                      Ops::ImportEmployees::Input{.path = company, .query = {true}, .body = {bytes("PK")}});
    };
    const Call importUnchecked = [](api::Client c) {
        return caseOf(c, &api::Client::importEmployees,
                      Ops::ImportEmployees::Input{.path = company, .body = {bytes("")}});
    };
    const Call custody = [](api::Client c) {
        return caseOf(c, &api::Client::custodyPaper,
                      Ops::CustodyPaper::Input{.path = employee, .query = {S::FileLanguage::ar}});
    };
    const Call rates = [](api::Client c) {
        return caseOf(c, &api::Client::payrollRates, Ops::PayrollRates::Input{.path = company});
    };
    const Call saveRates = [](api::Client c) {
        return caseOf(c, &api::Client::savePayrollRates,
                      Ops::SavePayrollRates::Input{.path = company, .body = {{QStringLiteral("7.5")}}});
    };
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::employeeReport,
                      Ops::EmployeeReport::Input{
                          .path = {company.workspaceId, company.companyId, S::EmployeeReport::personal},
                          .query = {.language = S::FileLanguage::ar}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::employeeReportFile,
                      Ops::EmployeeReportFile::Input{
                          .path = {company.workspaceId, company.companyId, S::EmployeeReport::payroll},
                          .query = {{.sort = S::EmployeeReportSort::null},
                                    S::ReportFormat::xlsx,
                                    S::FileLanguage::en}});
    };
    const Call payslips = [](api::Client c) {
        return caseOf(c, &api::Client::payslips,
                      Ops::Payslips::Input{.path = company,
                                           .query = {2024, 3, QStringLiteral("e1"), QStringLiteral("s 1"),
                                                     S::FileLanguage::ar}});
    };
    const Call sections = [](api::Client c) {
        return caseOf(c, &api::Client::listEmployeeSections,
                      Ops::ListEmployeeSections::Input{.path = company});
    };
    const Call createSection = [](api::Client c) {
        return caseOf(c, &api::Client::createEmployeeSection,
                      Ops::CreateEmployeeSection::Input{.path = company, .body = {sectionInput()}});
    };
    const Call updateSection = [](api::Client c) {
        return caseOf(c, &api::Client::updateEmployeeSection,
                      Ops::UpdateEmployeeSection::Input{.path = section, .body = {sectionInput()}});
    };
    const Call deleteSection = [](api::Client c) {
        return caseOf(c, &api::Client::deleteEmployeeSection,
                      Ops::DeleteEmployeeSection::Input{.path = section});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createStaffAction,
                      Ops::CreateStaffAction::Input{
                          .path = company, .query = {S::StaffActionKind::leave}, .body = {leaveInput()}});
    };
    const Call fetch = [](api::Client c) {
        return caseOf(c, &api::Client::getStaffAction, Ops::GetStaffAction::Input{.path = action});
    };
    const Call step = [](api::Client c) {
        return caseOf(
            c, &api::Client::stepStaffAction,
            Ops::StepStaffAction::Input{
                .path = company,
                .query = {S::StaffActionKind::overtime, S::StaffActionStep::next, QStringLiteral("a 7")}});
    };
    const Call stepFirst = [](api::Client c) {
        return caseOf(c, &api::Client::stepStaffAction,
                      Ops::StepStaffAction::Input{
                          .path = company, .query = {S::StaffActionKind::bonus, S::StaffActionStep::first}});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateStaffAction,
                      Ops::UpdateStaffAction::Input{.path = action, .body = {{2, leaveInput()}}});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::deleteStaffAction, Ops::DeleteStaffAction::Input{.path = action});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::staffActionSheet,
                      Ops::StaffActionSheet::Input{
                          .path = company, .query = {S::StaffActionKind::leave, S::FileLanguage::en}});
    };
    const Call importActions = [](api::Client c) {
        return caseOf(c, &api::Client::importStaffActions,
                      Ops::ImportStaffActions::Input{.path = company,
                                                     .query = {S::StaffActionKind::advance, false},
                                                     .body = {bytes("PK")}});
    };
    const Call paper = [](api::Client c) {
        return caseOf(c, &api::Client::staffActionPaper,
                      Ops::StaffActionPaper::Input{.path = action, .query = {S::FileLanguage::ar}});
    };

    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply actionReply = ScriptedReply::json(200, actionJson);
    const ScriptedReply ratesReply = ScriptedReply::json(200, R"({"socialPercent":"7.5","extra":1})");
    const std::string saveBody = R"({"version":4,"card":)" + cardJson + "}";
    const std::string updateBody = R"({"version":2,"action":)" + leaveJson + "}";
    checkOperations({
        row("get", get, "GET", "/employees/e%231", std::nullopt, view, "ok"),
        row("get not found", get, "GET", "/employees/e%231", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("save", save, "PUT", "/employees/e%231", saveBody, view, "ok"),
        row("save conflict", save, "PUT", "/employees/e%231", saveBody,
            ScriptedReply::error(409, "employee.changed"), "conflict"),
        row("save answered 201", save, "PUT", "/employees/e%231", saveBody,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("list", list, "GET", "/employees", std::nullopt, ScriptedReply::json(200, summariesJson), "ok"),
        row("empty list", list, "GET", "/employees", std::nullopt, ScriptedReply::json(200, "[]"), "ok"),
        accepting(row("file", file, "GET", "/employees/file?format=csv&language=en", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("file answered 418", file, "GET", "/employees/file?format=csv&language=en",
                      std::nullopt, ScriptedReply::error(418, "teapot"), "undocumented"),
                  fileAccept),
        uploading(row("import, checking only", import, "POST", "/employees/import?checkOnly=true",
                      std::nullopt, imported, "ok"),
                  "PK"),
        uploading(row("import of an empty file, no switch", importUnchecked, "POST", "/employees/import",
                      std::nullopt, imported, "ok"),
                  ""),
        uploading(row("import answered 413", importUnchecked, "POST", "/employees/import", std::nullopt,
                      ScriptedReply::error(413, "tooLarge"), "undocumented"),
                  ""),
        accepting(row("custody paper", custody, "GET", "/employees/e%231/custody/paper?language=ar",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        row("rates", rates, "GET", "/payroll-rates", std::nullopt, ratesReply, "ok"),
        row("save rates", saveRates, "PUT", "/payroll-rates", R"({"socialPercent":"7.5"})", ratesReply, "ok"),
        row("save rates answered 204", saveRates, "PUT", "/payroll-rates", R"({"socialPercent":"7.5"})", none,
            "undocumented"),
        row("save rates refused", saveRates, "PUT", "/payroll-rates", R"({"socialPercent":"7.5"})",
            ScriptedReply::error(422, "client.amountInvalid"), "unprocessableContent"),
        row("report", report, "GET", "/employee-reports/personal?language=ar", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        row("report answered 402", report, "GET", "/employee-reports/personal?language=ar", std::nullopt,
            ScriptedReply::error(402, "pay"), "undocumented"),
        accepting(row("report file", reportFile, "GET",
                      "/employee-reports/payroll/file?sort=null&format=xlsx&language=en", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        accepting(row("payslips", payslips, "GET",
                      "/payslips?year=2024&month=3&accountId=e1&sectionId=s%201&language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        row("sections", sections, "GET", "/employee-sections", std::nullopt,
            ScriptedReply::json(200, sectionsJson), "ok"),
        row("sections answered 204", sections, "GET", "/employee-sections", std::nullopt, none,
            "undocumented"),
        row("create section", createSection, "POST", "/employee-sections", sectionJson, none, "noContent"),
        row("create section answered 200", createSection, "POST", "/employee-sections", sectionJson,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("update section", updateSection, "PUT", "/employee-sections/s%3F1", sectionJson, none,
            "noContent"),
        row("delete section", deleteSection, "DELETE", "/employee-sections/s%3F1", std::nullopt, none,
            "noContent"),
        row("delete section answered 503", deleteSection, "DELETE", "/employee-sections/s%3F1", std::nullopt,
            ScriptedReply::error(503, "down"), "undocumented"),
        row("create", create, "POST", "/staff-actions?kind=leave", leaveJson, actionReply, "ok"),
        row("create answered 201", create, "POST", "/staff-actions?kind=leave", leaveJson,
            ScriptedReply::json(201, actionJson), "undocumented"),
        row("fetch", fetch, "GET", "/staff-actions/a%207", std::nullopt, actionReply, "ok"),
        row("step", step, "GET", "/staff-actions/step?kind=overtime&go=next&from=a%207", std::nullopt,
            actionReply, "ok"),
        row("step to the first", stepFirst, "GET", "/staff-actions/step?kind=bonus&go=first", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("update", update, "PUT", "/staff-actions/a%207", updateBody, actionReply, "ok"),
        row("update conflict", update, "PUT", "/staff-actions/a%207", updateBody,
            ScriptedReply::error(409, "staffAction.changed"), "conflict"),
        row("delete", remove, "DELETE", "/staff-actions/a%207", std::nullopt, none, "noContent"),
        row("delete answered 200", remove, "DELETE", "/staff-actions/a%207", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("sheet", sheet, "GET", "/staff-actions/sheet?kind=leave&language=en", std::nullopt,
                      ScriptedReply::file("text/csv; charset=utf-8", "a,b"), "ok"),
                  fileAccept),
        uploading(row("import actions", importActions, "POST",
                      "/staff-actions/import?kind=advance&checkOnly=false", std::nullopt, imported, "ok"),
                  "PK"),
        accepting(row("paper", paper, "GET", "/staff-actions/a%207/paper?language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("paper answered 201", paper, "GET", "/staff-actions/a%207/paper?language=ar",
                      std::nullopt, ScriptedReply::json(201, "{}"), "undocumented"),
                  fileAccept),
    });
}

TEST_F(EmployeesOperationsTest, TheReportQuerySendsPresentCriteriaInTheirOrder) {
    const Ops::EmployeeReportPath payroll{company.workspaceId, company.companyId, S::EmployeeReport::payroll};
    Ops::EmployeeReportCriteria every{2024,
                                      3,
                                      QStringLiteral("2024-03-01"),
                                      QStringLiteral("2024-03-31"),
                                      1,
                                      9,
                                      QStringLiteral("10.5"),
                                      QStringLiteral("99"),
                                      QStringLiteral("e1"),
                                      QStringLiteral("s1"),
                                      QStringLiteral("a & b"),
                                      QStringLiteral("sam"),
                                      QStringLiteral("annual"),
                                      QStringLiteral("JO"),
                                      S::Gender::null,
                                      QStringLiteral("r"),
                                      QStringLiteral("Amman"),
                                      QStringLiteral("single"),
                                      QStringLiteral("+962"),
                                      QStringLiteral("99"),
                                      QStringLiteral("Street 1"),
                                      S::EmployeeReportSort::name};
    const std::string everyItem =
        "year=2024&month=3&from=2024-03-01&to=2024-03-31&numberFrom=1&numberTo=9&amountFrom=10.5&amountTo=99"
        "&accountId=e1&sectionId=s1&text=a%20%26%20b&author=sam&typeName=annual&nationality=JO&gender=null"
        "&religion=r&birthPlace=Amman&maritalStatus=single&phone=%2B962&nationalNumber=99&address=Street%201"
        "&sort=name";
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"every criterion, then the language",
         sentQuery(server, client(), &api::Client::employeeReport,
                   Ops::EmployeeReport::Input{.path = payroll, .query = {every, S::FileLanguage::en}}),
         everyItem + "&language=en"},
        {"the file's format goes between the criteria and the language",
         sentQuery(server, client(), &api::Client::employeeReportFile,
                   Ops::EmployeeReportFile::Input{
                       .path = payroll, .query = {every, S::ReportFormat::pdf, S::FileLanguage::ar}}),
         everyItem + "&format=pdf&language=ar"},
        {"a subset keeps the declared order",
         sentQuery(server, client(), &api::Client::employeeReport,
                   Ops::EmployeeReport::Input{
                       .path = payroll,
                       .query = {{.year = 2024, .sectionId = QStringLiteral("s1")}, S::FileLanguage::ar}}),
         "year=2024&sectionId=s1&language=ar"},
        {"payslips of everyone",
         sentQuery(
             server, client(), &api::Client::payslips,
             Ops::Payslips::Input{.path = company,
                                  .query = {.year = 2024, .month = 12, .language = S::FileLanguage::en}}),
         "year=2024&month=12&language=en"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

TEST_F(EmployeesOperationsTest, AFileAnswerMustBeAFileOfTheThreeTypes) {
    const Ops::StaffActionSheet::Input sheet{.path = company,
                                             .query = {S::StaffActionKind::leave, S::FileLanguage::en}};
    server.enqueue(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::staffActionSheet, sheet)));

    ScriptedReply untyped = ScriptedReply::file("application/pdf", "%PDF");
    untyped.contentType.reset();
    server.enqueue(untyped);
    const auto output = run(outputOf(client(), &api::Client::staffActionSheet, sheet));
    EXPECT_EQ(output.ok().body.kind(), api::FileBody::Kind::pdf);
}

using namespace reply_edits;

TEST(EmployeeListRecordsTest, SectionsSummariesAndRatesReadByTheirRules) {
    const QByteArray section =
        R"({"id":"s1","number":1,"section":{"nameAr":"المبيعات","nameEn":"Sales","managerId":"e1",)"
        R"("staffCount":3,"extension":"12","phone1":"1","phone2":"2","location":"L"},"employees":4})";
    expectReading<S::SectionView>(
        section, {
                     {"as it is", asItIs(), std::nullopt},
                     {"English name null", inside("section", set("nameEn", QJsonValue::Null)), std::nullopt},
                     {"an unknown key inside", inside("section", set("floor", 2)), std::nullopt},
                     {"no employee count", drop("employees"), QStringLiteral("employees")},
                     {"number a fraction", set("number", 1.5), QStringLiteral("number")},
                     {"Arabic name null", inside("section", set("nameAr", QJsonValue::Null)),
                      QStringLiteral("section.nameAr")},
                 });
    // The extension travels as "extension"; the member's own spelling is someone else's key.
    EXPECT_EQ(api::decodeJson<S::SectionInput>(R"({"nameAr":"x","_extension":"9"})")._extension,
              std::nullopt);
    expectRoundTrip<S::SectionView>(section);

    const QByteArray summary = R"({"accountId":"e1","code":"5101","nameAr":"سعاد","hasLeft":false})";
    expectReading<S::EmployeeSummary>(
        summary, {
                     {"as it is", asItIs(), std::nullopt},
                     {"left null", set("hasLeft", QJsonValue::Null), QStringLiteral("hasLeft")},
                 });

    expectReading<S::PayrollRates>(
        R"({"socialPercent":"7.5","overtimeFactor":"1.25","dayOffFactor":"2"})",
        {
            {"as it is", asItIs(), std::nullopt},
            {"a factor null", set("overtimeFactor", QJsonValue::Null), std::nullopt},
            {"a factor as a number", set("overtimeFactor", 1.5), QStringLiteral("overtimeFactor")},
        });
    EXPECT_EQ(api::toJson(S::PayrollRates()).toObject(), QJsonObject());
    EXPECT_EQ(wires<S::EmployeeReport>(), QStringLiteral("personal,payroll,advances,deductions,commissions,"
                                                         "overtime,injuries,penalties,leave,bonuses"));
    EXPECT_EQ(wires<S::EmployeeReportSort>(), QStringLiteral("number,date,employee,name,null"));
    EXPECT_EQ(api::fromWire<S::EmployeeReport>(u"Payroll"), std::nullopt);
}

} // namespace
