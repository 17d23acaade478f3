// The cheque register, cheque operation and instalment plan operations over the loopback server: the
// request each one sends and the case each reply becomes, the bare number of the next operation, and the
// bodies that carry the version of the document they change (the queries are in
// ChequesAndPlansQueriesTest.cpp).
#include "ChequesAndPlansRows.h"

using namespace cheques_testing;

namespace {

TEST_F(ChequesAndPlansTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The register
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listCheques, Ops::ListCheques::Input{.path = company});
    };
    const Call due = [](api::Client c) {
        return caseOf(c, &api::Client::dueCheques,
                      Ops::DueCheques::Input{.path = company, .query = {QStringLiteral("2024-06-30")}});
    };
    const Call month = [](api::Client c) {
        return caseOf(c, &api::Client::chequeMonth,
                      Ops::ChequeMonth::Input{.path = company, .query = {2024, 3}});
    };
    const Call history = [](api::Client c) {
        return caseOf(c, &api::Client::chequeHistory, Ops::ChequeHistory::Input{.path = cheque});
    };
    // Files
    const Call registerFile = [](api::Client c) {
        return caseOf(c, &api::Client::chequesFile,
                      Ops::ChequesFile::Input{
                          .path = company,
                          .query = {.format = S::ReportFormat::xlsx, .language = S::FileLanguage::ar}});
    };
    const Call monthFile = [](api::Client c) {
        return caseOf(c, &api::Client::chequeMonthFile,
                      Ops::ChequeMonthFile::Input{
                          .path = company, .query = {{2024, 12}, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    const Call historyFile = [](api::Client c) {
        return caseOf(c, &api::Client::chequeHistoryFile,
                      Ops::ChequeHistoryFile::Input{.path = cheque,
                                                    .query = {S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    const Call operationFile = [](api::Client c) {
        return caseOf(c, &api::Client::chequeOperationFile,
                      Ops::ChequeOperationFile::Input{.path = operation,
                                                      .query = {S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    // Browsing the operations
    const Call operations = [](api::Client c) {
        return caseOf(
            c, &api::Client::listChequeOperations,
            Ops::ListChequeOperations::Input{
                .path = company, .query = {.kind = S::OperationKind::_return, .page = 1, .pageSize = 100}});
    };
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextChequeOperationNumber,
            Ops::NextChequeOperationNumber::Input{
                .path = company, .query = {S::OperationKind::clearingDeposit, QStringLiteral("2024-04-01")}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepChequeOperation,
                      Ops::StepChequeOperation::Input{
                          .path = company, .query = {S::OperationKind::stop, S::TreasuryStep::last}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getChequeOperation, Ops::GetChequeOperation::Input{.path = operation});
    };
    // Saving, approving and voiding
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createChequeOperation,
                      Ops::CreateChequeOperation::Input{.path = company, .body = {operationInput}});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateChequeOperation,
                      Ops::UpdateChequeOperation::Input{.path = operation, .body = {{2, operationInput}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveChequeOperation,
                      Ops::ApproveChequeOperation::Input{.path = operation, .body = {{2}}});
    };
    const Call voidIt = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidChequeOperation,
            Ops::VoidChequeOperation::Input{.path = operation, .body = {{2, QStringLiteral("typo")}}});
    };
    // One plan
    const Call createPlan = [](api::Client c) {
        return caseOf(c, &api::Client::createPaymentPlan,
                      Ops::CreatePaymentPlan::Input{
                          .path = company, .query = {S::PlanKind::loan}, .body = {planInput}});
    };
    const Call getPlan = [](api::Client c) {
        return caseOf(c, &api::Client::getPaymentPlan, Ops::GetPaymentPlan::Input{.path = plan});
    };
    const Call updatePlan = [](api::Client c) {
        return caseOf(c, &api::Client::updatePaymentPlan,
                      Ops::UpdatePaymentPlan::Input{.path = plan, .body = {{5, planInput}}});
    };
    const Call deletePlan = [](api::Client c) {
        return caseOf(c, &api::Client::deletePaymentPlan, Ops::DeletePaymentPlan::Input{.path = plan});
    };
    const Call stepPlan = [](api::Client c) {
        return caseOf(
            c, &api::Client::stepPaymentPlan,
            Ops::StepPaymentPlan::Input{
                .path = company, .query = {S::PlanKind::customer, S::PlanStep::next, QStringLiteral("p 4")}});
    };
    // The schedule, the printed plan, the plans file and the import
    const Call schedule = [](api::Client c) {
        return caseOf(
            c, &api::Client::schedulePayments,
            Ops::SchedulePayments::Input{
                .path = company, .query = {QStringLiteral("1500"), QStringLiteral("2024-02-15"), 12}});
    };
    const Call print = [](api::Client c) {
        return caseOf(c, &api::Client::printPaymentPlan,
                      Ops::PrintPaymentPlan::Input{.path = plan, .query = {S::FileLanguage::ar}});
    };
    const Call plansFile = [](api::Client c) {
        return caseOf(c, &api::Client::paymentPlansFile,
                      Ops::PaymentPlansFile::Input{
                          .path = company,
                          .query = {S::PlanKind::customer, S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importPaymentPlans,
                      Ops::ImportPaymentPlans::Input{
                          .path = company, .query = {S::PlanKind::loan, true}, .body = {bytes(planSheet)}});
    };
    // The plan reports
    const Call report = [](api::Client c) {
        return caseOf(
            c, &api::Client::planReport,
            Ops::PlanReport::Input{.path = {company.workspaceId, company.companyId, S::PlanReport::due},
                                   .query = {.language = S::FileLanguage::ar}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::planReportFile,
                      Ops::PlanReportFile::Input{
                          .path = {company.workspaceId, company.companyId, S::PlanReport::loanPayments},
                          .query = {.format = S::ReportFormat::pdf, .language = S::FileLanguage::en}});
    };

    const ScriptedReply view = ScriptedReply::json(200, operationJson);
    const ScriptedReply planView = ScriptedReply::json(200, planJson);
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    const std::string version = R"({"version":2})";
    const std::string voidBody = R"({"version":2,"reason":"typo"})";
    const std::string updateBody = R"({"version":2,"operation":)" + operationInputJson + "}";
    const std::string planUpdateBody = R"({"version":5,"plan":)" + planInputJson + "}";
    checkOperations({
        row("list", list, "GET", "/cheques", std::nullopt, ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 204", list, "GET", "/cheques", std::nullopt, ScriptedReply::empty(204),
            "undocumented"),
        row("due", due, "GET", "/cheques/due?until=2024-06-30", std::nullopt,
            ScriptedReply::json(200, dueJson), "ok"),
        row("month", month, "GET", "/cheques/month?year=2024&month=3", std::nullopt,
            ScriptedReply::json(200, monthJson), "ok"),
        row("history", history, "GET", "/cheques/q%231", std::nullopt, ScriptedReply::json(200, historyJson),
            "ok"),
        row("history of an unknown cheque", history, "GET", "/cheques/q%231", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        fileRow(
            "register file", registerFile, "/cheques/file?format=xlsx&language=ar",
            ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "PK"),
            "ok"),
        fileRow("month file", monthFile, "/cheques/month/file?year=2024&month=12&format=pdf&language=en", pdf,
                "ok"),
        fileRow("history file", historyFile, "/cheques/q%231/file?format=csv&language=ar",
                ScriptedReply::file("text/csv", "a,b"), "ok"),
        fileRow("history file answered 418", historyFile, "/cheques/q%231/file?format=csv&language=ar",
                ScriptedReply::error(418, "teapot"), "undocumented"),
        fileRow("operation file", operationFile, "/cheque-operations/o%3F4/file?format=pdf&language=en", pdf,
                "ok"),
        fileRow("operation file refused", operationFile,
                "/cheque-operations/o%3F4/file?format=pdf&language=en",
                ScriptedReply::error(403, "forbidden"), "forbidden"),
        row("operations", operations, "GET", "/cheque-operations?kind=return&page=1&pageSize=100",
            std::nullopt, ScriptedReply::json(200, operationPageJson), "ok"),
        row("next number", nextNumber, "GET",
            "/cheque-operations/next-number?kind=clearingDeposit&date=2024-04-01", std::nullopt,
            ScriptedReply::json(200, "12"), "ok"),
        row("step", step, "GET", "/cheque-operations/step?kind=stop&go=last", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/cheque-operations/step?kind=stop&go=last", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("get", get, "GET", "/cheque-operations/o%3F4", std::nullopt, view, "ok"),
        row("get answered 402", get, "GET", "/cheque-operations/o%3F4", std::nullopt,
            ScriptedReply::error(402, "x"), "undocumented"),
        row("create", create, "POST", "/cheque-operations", operationInputJson, view, "ok"),
        row("create answered 201", create, "POST", "/cheque-operations", operationInputJson,
            ScriptedReply::json(201, operationJson), "undocumented"),
        row("update", update, "PUT", "/cheque-operations/o%3F4", updateBody, view, "ok"),
        row("update of a changed operation", update, "PUT", "/cheque-operations/o%3F4", updateBody,
            ScriptedReply::error(409, "operation.changed"), "conflict"),
        row("approve", approve, "POST", "/cheque-operations/o%3F4/approve", version, view, "ok"),
        row("approve answered 204", approve, "POST", "/cheque-operations/o%3F4/approve", version,
            ScriptedReply::empty(204), "undocumented"),
        row("void", voidIt, "POST", "/cheque-operations/o%3F4/void", voidBody, view, "ok"),
        row("void refused", voidIt, "POST", "/cheque-operations/o%3F4/void", voidBody,
            ScriptedReply::error(422, "cheque.moved"), "unprocessableContent"),
        row("create plan", createPlan, "POST", "/payment-plans?kind=loan", planInputJson, planView, "ok"),
        row("create plan answered 201", createPlan, "POST", "/payment-plans?kind=loan", planInputJson,
            ScriptedReply::json(201, planJson), "undocumented"),
        row("get plan", getPlan, "GET", "/payment-plans/p%204", std::nullopt, planView, "ok"),
        row("update plan", updatePlan, "PUT", "/payment-plans/p%204", planUpdateBody, planView, "ok"),
        row("update plan refused", updatePlan, "PUT", "/payment-plans/p%204", planUpdateBody,
            ScriptedReply::error(409, "plan.changed"), "conflict"),
        row("delete plan", deletePlan, "DELETE", "/payment-plans/p%204", std::nullopt,
            ScriptedReply::empty(204), "noContent"),
        row(
            "delete plan answered 204 with a text body", deletePlan, "DELETE", "/payment-plans/p%204",
            std::nullopt,
            [] {
                ScriptedReply r = ScriptedReply::file("text/html", "<p>gone</p>");
                r.status = 204;
                return r;
            }(),
            "noContent"),
        row("delete plan answered 200", deletePlan, "DELETE", "/payment-plans/p%204", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("step plan", stepPlan, "GET", "/payment-plans/step?kind=customer&go=next&from=p%204",
            std::nullopt, planView, "ok"),
        row("schedule", schedule, "GET", "/payment-plans/schedule?total=1500&startsOn=2024-02-15&count=12",
            std::nullopt, ScriptedReply::json(200, R"([{"dueOn":"2024-02-15","amount":"125"}])"), "ok"),
        row("schedule, nothing to spread", schedule, "GET",
            "/payment-plans/schedule?total=1500&startsOn=2024-02-15&count=12", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        fileRow("print", print, "/payment-plans/p%204/file?language=ar", pdf, "ok"),
        fileRow("print answered 302", print, "/payment-plans/p%204/file?language=ar",
                ScriptedReply::empty(302), "undocumented"),
        fileRow("plans file", plansFile, "/payment-plans/file?kind=customer&format=xlsx&language=en",
                ScriptedReply::file("text/csv", "a"), "ok"),
        uploading(row("import", import, "POST", "/payment-plans/import?kind=loan&checkOnly=true",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  planSheet),
        uploading(row("import refused", import, "POST", "/payment-plans/import?kind=loan&checkOnly=true",
                      std::nullopt, ScriptedReply::error(400, "import.badSheet"), "badRequest"),
                  planSheet),
        row("report", report, "GET", "/plan-reports/due?language=ar", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        row("report failing on the server", report, "GET", "/plan-reports/due?language=ar", std::nullopt,
            ScriptedReply::error(500, "internal"), "internalServerError"),
        fileRow("report file", reportFile, "/plan-reports/loanPayments/file?format=pdf&language=en", pdf,
                "ok"),
        fileRow("report file, too many requests", reportFile,
                "/plan-reports/loanPayments/file?format=pdf&language=en",
                ScriptedReply::error(429, "slowDown"), "tooManyRequests"),
    });
}

} // namespace
