// The workshop's service sheets, recalls and maintenance reports over the loopback server: the request each
// operation sends and the case each reply becomes; and the replies that must not be read.
#include "api/WorkshopRows.h"

using namespace workshop_testing;

namespace {

// Checks the operations by table: a lambda per operation takes a client and makes the call, and a
// row pairs it with the method, target and body it must send, the scripted reply and the name of
// the case expected back. The first two tests hand such tables to checkOperations. The last one
// works without a table, queueing a reply on the fixture's server just before the call that
// consumes it, so the order of those pairs matters. The expected bodies are written out by hand,
// so a renamed or reordered field shows as a difference.
TEST_F(WorkshopOperationsTest, ServiceSheetsAreClosedByTheirVersionAndPrinted) {
    const Ops::ServiceSheetPath sheet{company.workspaceId, company.companyId, id};
    // Two fields are given and the expected body has just those two keys, so anything else the
    // input type can hold must stay out of the JSON when it is not set.
    const S::ServiceSheetInput input{QStringLiteral("2024-03-05"), QStringLiteral("a7")};
    const std::string inputJson = R"({"date":"2024-03-05","customerId":"a7"})";
    const Call create = [input](api::Client c) {
        return caseOf(c, &api::Client::createServiceSheet,
                      Ops::CreateServiceSheet::Input{.path = company, .body = {input}});
    };
    // Gives a direction and no starting sheet, so the query must be go=last with no empty from
    // item after it. The recalls' step below covers the form with a start.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepServiceSheet,
                      Ops::StepServiceSheet::Input{.path = company, .query = {S::MaintenanceStep::last}});
    };
    const Call get = [sheet](api::Client c) {
        return caseOf(c, &api::Client::getServiceSheet, Ops::GetServiceSheet::Input{.path = sheet});
    };
    // The braces hold the version first and the sheet second, which gives
    // {"version":5,"sheet":{...}}. The sheet part is the same inputJson that create sends bare, so
    // the two bodies differ just by this wrapper.
    const Call update = [sheet, input](api::Client c) {
        return caseOf(c, &api::Client::updateServiceSheet,
                      Ops::UpdateServiceSheet::Input{.path = sheet, .body = {{5, input}}});
    };
    const Call remove = [sheet](api::Client c) {
        return caseOf(c, &api::Client::deleteServiceSheet, Ops::DeleteServiceSheet::Input{.path = sheet});
    };
    const Call print = [sheet](api::Client c) {
        return caseOf(c, &api::Client::printServiceSheet,
                      Ops::PrintServiceSheet::Input{.path = sheet, .query = {S::FileLanguage::en}});
    };
    // Closing sends the version alone, without the sheet's contents; the path already says which
    // sheet is meant.
    const Call close = [sheet](api::Client c) {
        return caseOf(c, &api::Client::closeServiceSheet,
                      Ops::CloseServiceSheet::Input{.path = sheet, .body = {{5}}});
    };
    // One reply serves create, step, get, update and close, since these five answer with a sheet.
    // These rows check the case chosen, not the values of the fields.
    const ScriptedReply view = ScriptedReply::json(200, sheetJson);
    // The three close rows send the same request and differ in the reply alone: 200 gives ok, 409
    // gives conflict and 204 gives undocumented. The delete row gets noContent from the same 204,
    // so the case depends on what the operation documents and not on the status by itself.
    checkOperations({
        row("create", create, "POST", "/service-sheets", inputJson, view, "ok"),
        row("step", step, "GET", "/service-sheets/step?go=last", std::nullopt, view, "ok"),
        row("get", get, "GET", "/service-sheets/d%231", std::nullopt, view, "ok"),
        row("update", update, "PUT", "/service-sheets/d%231", R"({"version":5,"sheet":)" + inputJson + "}",
            view, "ok"),
        row("delete", remove, "DELETE", "/service-sheets/d%231", std::nullopt, ScriptedReply::empty(204),
            "noContent"),
        fileRow("print", print, "/service-sheets/d%231/file?language=en", pdf, "ok"),
        row("close", close, "POST", "/service-sheets/d%231/close", R"({"version":5})", view, "ok"),
        row("close of a changed sheet", close, "POST", "/service-sheets/d%231/close", R"({"version":5})",
            ScriptedReply::error(409, "changed"), "conflict"),
        row("close answered 204", close, "POST", "/service-sheets/d%231/close", R"({"version":5})",
            ScriptedReply::empty(204), "undocumented"),
    });
}

// Covers the recalls, including an upload and a file, and the two report operations, whose queries
// mix present and absent items.
TEST_F(WorkshopOperationsTest, RecallsAndTheMaintenanceReports) {
    const Ops::RecallPath recall{company.workspaceId, company.companyId, id};
    // The vehicle list is empty but still travels, as "vehicles":[]. An empty list is a value,
    // unlike an optional field that is not set, which is left out.
    const S::RecallInput input{QStringLiteral("2024-03-05"), {}};
    const Call create = [input](api::Client c) {
        return caseOf(c, &api::Client::createRecall,
                      Ops::CreateRecall::Input{.path = company, .body = {input}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepRecall,
                      Ops::StepRecall::Input{.path = company,
                                             .query = {S::MaintenanceStep::next, QStringLiteral("rc1")}});
    };
    // The body is raw bytes, not JSON. For that reason its row gives no expected JSON body and
    // passes "PK" through uploading instead.
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importRecall,
                      Ops::ImportRecall::Input{.path = company, .query = {}, .body = {bytes("PK")}});
    };
    const Call get = [recall](api::Client c) {
        return caseOf(c, &api::Client::getRecall, Ops::GetRecall::Input{.path = recall});
    };
    // The version 2 is written beside the recall and not inside it: {"version":2,"recall":{...}}.
    const Call update = [recall, input](api::Client c) {
        return caseOf(c, &api::Client::updateRecall,
                      Ops::UpdateRecall::Input{.path = recall, .body = {{2, input}}});
    };
    const Call remove = [recall](api::Client c) {
        return caseOf(c, &api::Client::deleteRecall, Ops::DeleteRecall::Input{.path = recall});
    };
    // Two enumerations in one query: they must come out as their wire names, format=pdf before
    // language=ar.
    const Call file = [recall](api::Client c) {
        return caseOf(
            c, &api::Client::recallFile,
            Ops::RecallFile::Input{.path = recall, .query = {S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    // The kind of report is a path parameter, so the enumerator becomes a segment of the target,
    // /maintenance-reports/serviceSheets, and is absent from the query.
    const Ops::MaintenanceReportPath sheets{company.workspaceId, company.companyId,
                                            S::MaintenanceReport::serviceSheets};
    // The second value, the end date, is not set and so disappears from the query: from=2024-01-01
    // is followed directly by text=oil. The flag is set to false and must still be sent as
    // onlyOpen=false, because false and absent are different things.
    const Call report = [sheets](api::Client c) {
        return caseOf(
            c, &api::Client::maintenanceReport,
            Ops::MaintenanceReport::Input{.path = sheets,
                                          .query = {QStringLiteral("2024-01-01"), std::nullopt,
                                                    QStringLiteral("oil"), false, S::FileLanguage::en}});
    };
    // The opposite mix to the report above: no start date and no text, but an end date and a true
    // flag. Between them the two calls show both dates present and absent, and both values of the
    // flag.
    const Call reportFile = [sheets](api::Client c) {
        return caseOf(c, &api::Client::maintenanceReportFile,
                      Ops::MaintenanceReportFile::Input{.path = sheets,
                                                        .query = {std::nullopt, QStringLiteral("2024-03-31"),
                                                                  std::nullopt, true, S::ReportFormat::csv,
                                                                  S::FileLanguage::ar}});
    };
    const ScriptedReply view = ScriptedReply::json(200, recallJson);
    // The failing report repeats the request of the row before it, so the 503 alone accounts for
    // the change from ok to undocumented. An unlisted status is a case of its own here and not an
    // exception. The report's file is CSV where the recall's is PDF, so the file rows cover two
    // content types.
    checkOperations({
        row("create", create, "POST", "/recalls", R"({"date":"2024-03-05","vehicles":[]})", view, "ok"),
        row("step", step, "GET", "/recalls/step?go=next&from=rc1", std::nullopt, view, "ok"),
        uploading(row("import", import, "POST", "/recalls/import", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "PK"),
        row("get", get, "GET", "/recalls/d%231", std::nullopt, view, "ok"),
        row("update", update, "PUT", "/recalls/d%231",
            R"({"version":2,"recall":{"date":"2024-03-05","vehicles":[]}})", view, "ok"),
        row("delete", remove, "DELETE", "/recalls/d%231", std::nullopt, ScriptedReply::empty(204),
            "noContent"),
        fileRow("file", file, "/recalls/d%231/file?format=pdf&language=ar", pdf, "ok"),
        row("report", report, "GET",
            "/maintenance-reports/serviceSheets?from=2024-01-01&text=oil&onlyOpen=false&language=en",
            std::nullopt, ScriptedReply::json(200, tableJson), "ok"),
        row("report failing", report, "GET",
            "/maintenance-reports/serviceSheets?from=2024-01-01&text=oil&onlyOpen=false&language=en",
            std::nullopt, ScriptedReply::empty(503), "undocumented"),
        fileRow("report file", reportFile,
                "/maintenance-reports/serviceSheets/file?to=2024-03-31&onlyOpen=true&format=csv&language=ar",
                ScriptedReply::file("text/csv", "a"), "ok"),
    });
}

// The status is 200 throughout, so it is the content that decides whether a call fails. The final
// read uses the unaltered job card, which shows that the failure before it comes from the changed
// type and not from some other part of that JSON.
TEST_F(WorkshopOperationsTest, RepliesThatMustNotBeRead) {
    const api::Client c = client();
    // A customer without its motorcycles, an unknown job type, a report answered as a file.
    server.enqueue(ScriptedReply::json(200, R"([{"id":"wc1","number":4,"version":2,"name":"Samer"}])"));
    // A required list that is missing must fail the call; it must not be read as an empty list.
    // The item is otherwise a valid customer.
    EXPECT_TRUE(failure(c.listWorkshopCustomers(Ops::ListWorkshopCustomers::Input{.path = company})));
    // Works on a copy, because the unaltered text is needed again at the end of the test.
    std::string unknownType = jobCardJson;
    // The 10 is the length of "internal" with its two quotes, 8 + 2. Searching with the quotes
    // makes sure that a whole JSON string is matched. Only the capital letter differs afterwards,
    // so enumeration names must be compared with their case.
    unknownType.replace(unknownType.find("\"internal\""), 10, "\"Internal\"");
    server.enqueue(ScriptedReply::json(200, unknownType));
    EXPECT_TRUE(
        failure(c.getJobCard(Ops::GetJobCard::Input{.path = {company.workspaceId, company.companyId, id}})));
    // The report operation expects a JSON table, so a PDF body under status 200 must be refused by
    // its content type.
    server.enqueue(pdf);
    EXPECT_TRUE(failure(c.maintenanceReport(Ops::MaintenanceReport::Input{
        .path = {company.workspaceId, company.companyId, S::MaintenanceReport::recalls}})));
    // The internal job type travels as "internal".
    server.enqueue(ScriptedReply::json(200, jobCardJson));
    // Held by value, so that the view outlives the output it is taken from.
    const S::JobCardView read =
        run(c.getJobCard(Ops::GetJobCard::Input{.path = {company.workspaceId, company.companyId, id}}))
            .ok()
            .body.json;
    // The enumerator carries an underscore that the wire name does not, so this checks the mapping
    // between the two.
    EXPECT_EQ(read._type, S::JobType::_internal);
    // The motorcycle comes from customerJson nested in the card, so nested objects and their lists
    // are read too.
    EXPECT_EQ(read.customer.motorcycles.size(), 1);
}

} // namespace
