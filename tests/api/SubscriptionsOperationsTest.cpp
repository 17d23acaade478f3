// The riding school's subscriptions and daily sheets over the loopback server: the request each operation
// sends and the case each reply becomes, with the optional line of a printed sheet (the agreements, pictures,
// courses and reports are in SubscriptionsCoursesTest.cpp).
#include "api/SubscriptionsRows.h"

using namespace subscriptions_testing;

namespace {

// Each lambda ties one client method to a fixed input, and caseOf turns the reply into the name of
// its case; no request leaves until checkOperations is given the table below. The inputs take
// their paths from the shared header, whose identifiers hold characters that must be escaped, so a
// row on one subscription or one sheet checks the encoding of its path too.
TEST_F(SubscriptionsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The starting point holds a space and a slash on purpose: its row expects from=a%20b%2Fc, so
    // a value put into the query unescaped fails the comparison.
    const Call stepSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::stepSubscription,
                      Ops::StepSubscription::Input{
                          .path = company, .query = {S::SubscriptionStep::next, QStringLiteral("a b/c")}});
    };
    // The request asks for xlsx while its row answers with TEXT/CSV and still expects "ok": the
    // case follows the content type that arrives, whatever its letter case, and not the format
    // asked for.
    const Call subscriptionsFile = [](api::Client c) {
        return caseOf(c, &api::Client::subscriptionsFile,
                      Ops::SubscriptionsFile::Input{.path = company,
                                                    .query = {S::ReportFormat::xlsx, S::FileLanguage::ar}});
    };
    // The lone true becomes checkOnly=true. The body is raw bytes and not JSON, so the row gives
    // no JSON body and uploading() names the bytes expected, "PK".
    const Call importSubscriptions = [](api::Client c) {
        return caseOf(
            c, &api::Client::importSubscriptions,
            Ops::ImportSubscriptions::Input{.path = company, .query = {true}, .body = {bytes("PK")}});
    };
    const Call getSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::getSubscription, Ops::GetSubscription::Input{.path = subscription});
    };
    // The 3 is the version the edit is based on and goes beside the input, not inside it:
    // {"version":3,"subscription":{...}}.
    const Call updateSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::updateSubscription,
                      Ops::UpdateSubscription::Input{.path = subscription, .body = {{3, subscriptionInput}}});
    };
    // Two rows share this call: a 204 gives "noContent", and a 200 gives "undocumented" even
    // though it reports success.
    const Call deleteSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::deleteSubscription,
                      Ops::DeleteSubscription::Input{.path = subscription});
    };
    const Call printSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::printSubscription,
                      Ops::PrintSubscription::Input{.path = subscription, .query = {S::FileLanguage::en}});
    };
    const Call createSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::createSubscription,
                      Ops::CreateSubscription::Input{.path = company, .body = {subscriptionInput}});
    };
    // With no starting point given, the query is go=first alone; an unset value leaves out its key
    // instead of sending an empty from.
    const Call stepSheet = [](api::Client c) {
        return caseOf(c, &api::Client::stepDailySheet,
                      Ops::StepDailySheet::Input{.path = company, .query = {S::SubscriptionStep::first}});
    };
    const Call words = [](api::Client c) {
        return caseOf(c, &api::Client::dailySheetWords, Ops::DailySheetWords::Input{.path = company});
    };
    const Call getSheet = [](api::Client c) {
        return caseOf(c, &api::Client::getDailySheet, Ops::GetDailySheet::Input{.path = sheet});
    };
    const Call updateSheet = [](api::Client c) {
        return caseOf(c, &api::Client::updateDailySheet,
                      Ops::UpdateDailySheet::Input{.path = sheet, .body = {{1, sheetInput}}});
    };
    const Call deleteSheet = [](api::Client c) {
        return caseOf(c, &api::Client::deleteDailySheet, Ops::DeleteDailySheet::Input{.path = sheet});
    };
    // The values are positional, the line before the language, and give line=2&language=ar.
    const Call printSheet = [](api::Client c) {
        return caseOf(c, &api::Client::printDailySheet,
                      Ops::PrintDailySheet::Input{.path = sheet, .query = {2, S::FileLanguage::ar}});
    };
    // Naming only the language leaves the line unset, so the same operation sends language=en with
    // no line item, which is how the whole sheet is asked for.
    const Call printWholeSheet = [](api::Client c) {
        return caseOf(c, &api::Client::printDailySheet,
                      Ops::PrintDailySheet::Input{.path = sheet, .query = {.language = S::FileLanguage::en}});
    };
    const Call createSheet = [](api::Client c) {
        return caseOf(c, &api::Client::createDailySheet,
                      Ops::CreateDailySheet::Input{.path = company, .body = {sheetInput}});
    };
    // The replies are built once and shared by the rows; those that read, save, create or step
    // expect the same 200 with the full record.
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply subscriptionReply = ScriptedReply::json(200, subscriptionJson);
    const ScriptedReply sheetReply = ScriptedReply::json(200, sheetJson);
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    // The bytes only need to be a body under the right content type; nothing here parses them as a
    // PDF.
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    // A row holds its name, the call, the method, the path after the shared prefix, the JSON body
    // expected or nullopt for none, the scripted reply and the case expected. A status the
    // operation does not declare must come back as "undocumented" and not as a failed call: 200 to
    // a delete, 201 to a create, 405 to a read. The rows wrapped in accepting() also state the
    // Accept header, as a file operation asks for other types than JSON.
    checkOperations({
        row("step subscription", stepSubscription, "GET", "/subscriptions/step?go=next&from=a%20b%2Fc",
            std::nullopt, subscriptionReply, "ok"),
        accepting(row("subscriptions file", subscriptionsFile, "GET",
                      "/subscriptions/file?format=xlsx&language=ar", std::nullopt,
                      ScriptedReply::file("TEXT/CSV", "a,b"), "ok"),
                  fileAccept),
        uploading(row("import subscriptions", importSubscriptions, "POST",
                      "/subscriptions/import?checkOnly=true", std::nullopt, imported, "ok"),
                  "PK"),
        row("get subscription", getSubscription, "GET", "/subscriptions/s%237", std::nullopt,
            subscriptionReply, "ok"),
        row("update subscription", updateSubscription, "PUT", "/subscriptions/s%237",
            R"({"version":3,"subscription":)" + subscriptionBody + "}", subscriptionReply, "ok"),
        row("delete subscription", deleteSubscription, "DELETE", "/subscriptions/s%237", std::nullopt, none,
            "noContent"),
        row("delete subscription answered 200", deleteSubscription, "DELETE", "/subscriptions/s%237",
            std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("print subscription", printSubscription, "GET", "/subscriptions/s%237/file?language=en",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        row("create subscription", createSubscription, "POST", "/subscriptions", subscriptionBody,
            subscriptionReply, "ok"),
        row("create subscription answered 201", createSubscription, "POST", "/subscriptions",
            subscriptionBody, ScriptedReply::json(201, subscriptionJson), "undocumented"),
        row("step sheet", stepSheet, "GET", "/daily-sheets/step?go=first", std::nullopt, sheetReply, "ok"),
        row("words", words, "GET", "/daily-sheets/words", std::nullopt,
            ScriptedReply::json(200, R"({"horses":["Najm"],"arenas":[]})"), "ok"),
        row("get sheet", getSheet, "GET", "/daily-sheets/d%203", std::nullopt, sheetReply, "ok"),
        row("get sheet answered 405", getSheet, "GET", "/daily-sheets/d%203", std::nullopt,
            ScriptedReply::error(405, "method"), "undocumented"),
        row("update sheet", updateSheet, "PUT", "/daily-sheets/d%203",
            R"({"version":1,"sheet":)" + sheetBody + "}", sheetReply, "ok"),
        row("delete sheet", deleteSheet, "DELETE", "/daily-sheets/d%203", std::nullopt, none, "noContent"),
        accepting(row("print one ride", printSheet, "GET", "/daily-sheets/d%203/file?line=2&language=ar",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        accepting(row("print the whole sheet", printWholeSheet, "GET", "/daily-sheets/d%203/file?language=en",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        row("create sheet", createSheet, "POST", "/daily-sheets", sheetBody, sheetReply, "ok"),
    });
}

} // namespace
