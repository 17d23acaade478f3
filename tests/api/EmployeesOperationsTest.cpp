// The employees' and payroll operations over the loopback server: the request each one sends and the case
// each reply becomes. The payslips, sections and staff actions are in EmployeesStaffTest.cpp; the long report
// query, the file answers and the sections' and the list's records in EmployeesRepliesTest.cpp.
#include "api/EmployeesRows.h"

using namespace employees_testing;

namespace {

// Binds each client call to one fixed input, then runs a table of rows against a scripted server.
// Every lambda takes a client, calls one operation and hands back the name of the case its output
// holds. A row joins such a lambda to the verb, address and body that must arrive, the reply to
// play back and the case name to expect. The lambdas and shared replies come first because the
// rows at the end refer to them, and one lambda may serve several rows that differ in the scripted
// reply.
TEST_F(EmployeesOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The identifier is "e#1", so the address must end in "e%231"; a bare "#" would start a
    // fragment and cut the path short.
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getEmployee, Ops::GetEmployee::Input{.path = employee});
    };
    // The body pairs version 4 with the shared card and must match saveBody below, so a change to
    // either number or to card() has to be made on both sides.
    const Call save = [](api::Client c) {
        return caseOf(c, &api::Client::saveEmployee,
                      Ops::SaveEmployee::Input{.path = employee, .body = {{4, card()}}});
    };
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listEmployees, Ops::ListEmployees::Input{.path = company});
    };
    // The two query values are given by position, format before language, and arrive as
    // "format=csv&language=en".
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::employeesFile,
            Ops::EmployeesFile::Input{.path = company, .query = {S::ReportFormat::csv, S::FileLanguage::en}});
    };
    // The single query value is the checkOnly switch, here sent as "checkOnly=true". The body is
    // the file's raw bytes, which is why its row is wrapped in uploading() and gives no JSON body.
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importEmployees,
                      Ops::ImportEmployees::Input{.path = company, .query = {true}, .body = {bytes("PK")}});
    };
    // With no query given, the address must carry no "checkOnly" at all, which is different from
    // sending it as false. The zero-length body shows that an empty file still makes a valid
    // request.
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
    // One of the rates is filled in, so the body holds that key alone; the unset factors are left
    // out, not sent as null. The percentage travels as the text "7.5", not as a JSON number.
    const Call saveRates = [](api::Client c) {
        return caseOf(c, &api::Client::savePayrollRates,
                      Ops::SavePayrollRates::Input{.path = company, .body = {{QStringLiteral("7.5")}}});
    };
    // The report's kind is part of the path and becomes the segment "personal". Naming just the
    // language leaves every criterion unset, so the query is "language=ar" and nothing more.
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::employeeReport,
                      Ops::EmployeeReport::Input{
                          .path = {company.workspaceId, company.companyId, S::EmployeeReport::personal},
                          .query = {.language = S::FileLanguage::ar}});
    };
    // Here "null" is one of the sort's own values, with its own word on the wire, so it is sent as
    // "sort=null" where an unset sort would be left out. The criteria come before the format and
    // the language.
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::employeeReportFile,
                      Ops::EmployeeReportFile::Input{
                          .path = {company.workspaceId, company.companyId, S::EmployeeReport::payroll},
                          .query = {{.sort = S::EmployeeReportSort::null},
                                    S::ReportFormat::xlsx,
                                    S::FileLanguage::en}});
    };
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    // The "extra" key and the two absent factors are deliberate parts of the record: the rows that
    // use it still expect "ok", so unknown keys and missing factors must not fail the reading.
    const ScriptedReply ratesReply = ScriptedReply::json(200, R"({"socialPercent":"7.5","extra":1})");
    // Built from cardJson, the written form of card(), so the card's text is kept in one place.
    const std::string saveBody = R"({"version":4,"card":)" + cardJson + "}";
    // The status picks the case before the body counts: a save answered 201 carries the same
    // well-formed view as the 200 row, yet must come out as "undocumented". Which statuses have a
    // case differs by operation, so 422 is a named case for saving the rates while 413 is not one
    // for the import. Addresses are written after the shared prefix, and std::nullopt stands where
    // no JSON body is expected.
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
    });
}

} // namespace
