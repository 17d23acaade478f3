// The twenty-three operations of employees, payroll, sections and staff actions over the loopback server:
// the request each one sends and the case each reply becomes. The long report query, the file answers and
// the sections' and the list's records are in EmployeesRepliesTest.cpp.
#include "api/EmployeesRows.h"

using namespace employees_testing;

namespace {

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

} // namespace
