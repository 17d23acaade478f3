// The cheque register and cheque operation operations over the loopback server: the request each one sends
// and the case each reply becomes (the instalment plans' are in PaymentPlansTest.cpp; the queries, the next
// number and the versioned bodies in ChequesAndPlansQueriesTest.cpp).
#include "ChequesAndPlansRows.h"

using namespace cheques_testing;

namespace {

// A call takes a client, sends one operation and gives the name of the case its reply became. It
// knows nothing of the reply, so one call can serve several rows with different replies. The calls
// capture nothing and use the shared identifiers, whose ids need escaping, so the table also shows
// where each id lands in the path.
TEST_F(ChequesAndPlansTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The register
    const Call list = [](api::Client c) {
        // No query is given, so the target must be the bare path without a question mark.
        return caseOf(c, &api::Client::listCheques, Ops::ListCheques::Input{.path = company});
    };
    const Call due = [](api::Client c) {
        return caseOf(c, &api::Client::dueCheques,
                      Ops::DueCheques::Input{.path = company, .query = {QStringLiteral("2024-06-30")}});
    };
    // Year and month are integers: March goes out as month=3, without a leading zero.
    const Call month = [](api::Client c) {
        return caseOf(c, &api::Client::chequeMonth,
                      Ops::ChequeMonth::Input{.path = company, .query = {2024, 3}});
    };
    // The history is the reply to a GET of the cheque itself; its target ends with the cheque's
    // id, with no further segment.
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
    // The month's own query is nested as the first member, so year and month come before format
    // and language.
    const Call monthFile = [](api::Client c) {
        return caseOf(c, &api::Client::chequeMonthFile,
                      Ops::ChequeMonthFile::Input{
                          .path = company, .query = {{2024, 12}, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    // Here the id sits in the middle of the path, before /file, so escaping matters on both sides:
    // a raw # would drop the rest of the target.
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
    // The kind and the date both go into the query; the reply is a bare number and not an object.
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextChequeOperationNumber,
            Ops::NextChequeOperationNumber::Input{
                .path = company, .query = {S::OperationKind::clearingDeposit, QStringLiteral("2024-04-01")}});
    };
    // No starting operation is given, so the query ends after go=last.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepChequeOperation,
                      Ops::StepChequeOperation::Input{
                          .path = company, .query = {S::OperationKind::stop, S::TreasuryStep::last}});
    };
    // Also used for a status the operation has no case for, to show that such a reply is still
    // reported and not lost.
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getChequeOperation, Ops::GetChequeOperation::Input{.path = operation});
    };
    // Saving, approving and voiding
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createChequeOperation,
                      Ops::CreateChequeOperation::Input{.path = company, .body = {operationInput}});
    };
    // The 2 is the version the change is based on, and the server may answer it with a conflict,
    // as one row shows.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateChequeOperation,
                      Ops::UpdateChequeOperation::Input{.path = operation, .body = {{2, operationInput}}});
    };
    // The inner braces build the JSON payload and the outer ones the body around it; the payload
    // has the version as its one value.
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveChequeOperation,
                      Ops::ApproveChequeOperation::Input{.path = operation, .body = {{2}}});
    };
    // Named so because void is a keyword. No reversal day is passed, so the body expected below
    // has just the version and the reason.
    const Call voidIt = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidChequeOperation,
            Ops::VoidChequeOperation::Input{.path = operation, .body = {{2, QStringLiteral("typo")}}});
    };
    // One plan
    const ScriptedReply view = ScriptedReply::json(200, operationJson);
    // Shared by the month's file and the operation's file; the rows turn on the content type and
    // the status, as the four bytes are no complete document.
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    const std::string version = R"({"version":2})";
    const std::string voidBody = R"({"version":2,"reason":"typo"})";
    // Wraps the same text that a create sends bare: a create has no version yet, while an update
    // puts the version beside the operation.
    const std::string updateBody = R"({"version":2,"operation":)" + operationInputJson + "}";
    // A row gives its name, call, method, target, expected body, reply and expected case; nullopt
    // stands for a request without a body. A status that an operation doesn't declare becomes
    // undocumented, even when it means success: a list answered 204 or a create answered 201 is
    // not ok. Declared refusals get a case of their own, as 404 gives notFound, 409 conflict and
    // 422 unprocessableContent. The rows of file downloads use fileRow, which supplies the method
    // and the missing body.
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
    });
}

} // namespace
