// The instalment plan operations over the loopback server: the request each one sends and the case each
// reply becomes.
#include "ChequesAndPlansRows.h"

using namespace cheques_testing;

namespace {

// Each lambda fixes one operation's typed input and leaves the client open, so the table at the
// end can run the same call against several scripted replies. A row gives its label, the call, the
// method, the path with its query, the expected JSON body or std::nullopt, the reply to serve and
// the name of the case that must come out.
TEST_F(ChequesAndPlansTest, EveryPlanOperationSendsItsRequestAndReadsItsReply) {
    const Call createPlan = [](api::Client c) {
        return caseOf(c, &api::Client::createPaymentPlan,
                      Ops::CreatePaymentPlan::Input{
                          .path = company, .query = {S::PlanKind::loan}, .body = {planInput}});
    };
    const Call getPlan = [](api::Client c) {
        return caseOf(c, &api::Client::getPaymentPlan, Ops::GetPaymentPlan::Input{.path = plan});
    };
    const Call updatePlan = [](api::Client c) {
        // The outer braces fill the body and the inner ones the update record, which holds the
        // version first and the plan second. The 5 here has to agree with the 5 in planUpdateBody,
        // or both update rows fail.
        return caseOf(c, &api::Client::updatePaymentPlan,
                      Ops::UpdatePaymentPlan::Input{.path = plan, .body = {{5, planInput}}});
    };
    const Call deletePlan = [](api::Client c) {
        return caseOf(c, &api::Client::deletePaymentPlan, Ops::DeletePaymentPlan::Input{.path = plan});
    };
    const Call stepPlan = [](api::Client c) {
        // The starting plan travels in the query here, not in the path. Its text holds a space so
        // that the expected from=p%204 proves query values are escaped too.
        return caseOf(
            c, &api::Client::stepPaymentPlan,
            Ops::StepPaymentPlan::Input{
                .path = company, .query = {S::PlanKind::customer, S::PlanStep::next, QStringLiteral("p 4")}});
    };
    // The schedule, the printed plan, the plans file and the import
    const Call schedule = [](api::Client c) {
        // The three query values are positional: total, first day, count. The amount in the
        // scripted reply follows from them, 1500 over 12 payments being 125.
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
        // The sheet goes up as raw bytes, so the import rows expect no JSON body and are wrapped
        // in uploading, which is given the same planSheet. The true becomes checkOnly=true in the
        // expected query.
        return caseOf(c, &api::Client::importPaymentPlans,
                      Ops::ImportPaymentPlans::Input{
                          .path = company, .query = {S::PlanKind::loan, true}, .body = {bytes(planSheet)}});
    };
    // The plan reports
    const Call report = [](api::Client c) {
        // The report name is a path parameter, which is why this input builds its path from the
        // company's two ids plus the report. Naming just .language leaves the other query fields
        // unset, and the expected target shows that unset fields write nothing.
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
    const ScriptedReply planView = ScriptedReply::json(200, planJson);
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    // Built from planInputJson so that the expected update body follows any change made to the
    // shared plan text.
    const std::string planUpdateBody = R"({"version":5,"plan":)" + planInputJson + "}";
    // A success status the operation does not document is a case, not an error: create answered
    // 201, delete answered 200 and print answered 302 all come out as undocumented. The plans file
    // row asks for xlsx and is served text/csv, and still counts as ok, so the format asked for
    // does not restrict the type accepted.
    checkOperations({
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
                // Starts from a file reply to get a content type and a body, then overwrites the
                // status with 204. The row expects noContent, so the status alone must decide the
                // case, whatever type or text comes with it.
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
