// The nine stock report operations over the loopback server: the request each one sends and the case each
// reply becomes (the report's long ordered query, the exploded item list and the records' reading rules are
// in StockReportsQueriesTest.cpp).
#include "api/StockReportsRows.h"

using namespace stock_reports_testing;

namespace {

// Each Call takes a client, performs one operation and gives back the name of the case its reply
// became. The table below pairs these calls with scripted replies, so one call can serve several
// rows: the same request is checked against a good reply, a refusal and a status the operation
// does not document.
TEST_F(StockReportsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call settings = [](api::Client c) {
        return caseOf(c, &api::Client::stockSettings, Ops::StockSettings::Input{.path = company});
    };
    const Call saveSettings = [](api::Client c) {
        return caseOf(c, &api::Client::saveStockSettings,
                      Ops::SaveStockSettings::Input{.path = company, .body = {{S::CostMethod::average}}});
    };
    // The list goes out as a repeated key, not joined by commas, and the space is escaped:
    // itemIds=a%20b&itemIds=c.
    const Call quantities = [](api::Client c) {
        return caseOf(c, &api::Client::itemQuantities,
                      Ops::ItemQuantities::Input{.path = company,
                                                 .query = {{QStringLiteral("a b"), QStringLiteral("c")}}});
    };
    // A bare # would begin a URL fragment and cut the path short, so the identifier has to go out
    // as i%231.
    const Call stock = [](api::Client c) {
        return caseOf(
            c, &api::Client::itemStock,
            Ops::ItemStock::Input{.path = {company.workspaceId, company.companyId, QStringLiteral("i#1")}});
    };
    // StockShow::null is a real choice whose text is "null". It must be sent as show=null, unlike
    // an unset filter, which is left out.
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::stockReport,
                      Ops::StockReport::Input{.path = company, .query = {.show = S::StockShow::null}});
    };
    // The empty braces are the report's own filters with nothing chosen, so only layout, format
    // and language reach the query.
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::stockReportFile,
                      Ops::StockReportFile::Input{
                          .path = company,
                          .query = {S::StockLayout::asOf, {}, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    // The order travels in the body while format and language stay in the query. The required
    // quantity is text, so the body must carry "3" in quotes.
    const Call orderFile = [](api::Client c) {
        const S::OrderBySales order{QStringLiteral("2024-01-01"),
                                    QStringLiteral("2024-01-31"),
                                    {{QStringLiteral("i1"), QStringLiteral("3")}}};
        return caseOf(c, &api::Client::orderBySalesFile,
                      Ops::OrderBySalesFile::Input{.path = company,
                                                   .query = {S::ReportFormat::xlsx, S::FileLanguage::ar},
                                                   .body = {order}});
    };
    // Only the item is set; the movement's other filters stay unset and must not appear in the
    // query.
    const Call movement = [](api::Client c) {
        return caseOf(c, &api::Client::itemMovement,
                      Ops::ItemMovement::Input{.path = company, .query = {.itemId = QStringLiteral("i1")}});
    };
    // The movement's filters are nested as the first member, and that is why itemId comes before
    // format and language in the address.
    const Call movementFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::itemMovementFile,
            Ops::ItemMovementFile::Input{
                .path = company,
                .query = {{.itemId = QStringLiteral("i1")}, S::ReportFormat::csv, S::FileLanguage::ar}});
    };

    // One reply serves two rows with opposite results: 204 is the success of saving settings but
    // undocumented for reading them.
    const ScriptedReply none = ScriptedReply::empty(204);
    // A row gives its name, the call, the method, the address after the shared prefix, the
    // expected body or std::nullopt, the scripted reply and the expected case. The status must be
    // one the operation knows: 409 becomes "conflict" for saving and 404 "notFound" for the
    // report, while 402, 418 and 503 become "undocumented" even with a well-formed error body. The
    // file rows are also wrapped with fileAccept, the refused one included. Two of their replies
    // have another content type than the format asked for, such as text/csv for pdf, and still
    // count as "ok".
    checkOperations({
        row("settings", settings, "GET", "/settings", std::nullopt,
            ScriptedReply::json(200, R"({"costMethod":"firstInFirstOut","since":"2024"})"), "ok"),
        row("settings answered 204", settings, "GET", "/settings", std::nullopt, none, "undocumented"),
        row("save settings", saveSettings, "PUT", "/settings", R"({"costMethod":"average"})", none,
            "noContent"),
        row("save settings answered 200", saveSettings, "PUT", "/settings", R"({"costMethod":"average"})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("save settings refused", saveSettings, "PUT", "/settings", R"({"costMethod":"average"})",
            ScriptedReply::error(409, "stock.locked"), "conflict"),
        row("quantities", quantities, "GET", "/quantities?itemIds=a%20b&itemIds=c", std::nullopt,
            ScriptedReply::json(200, quantitiesJson), "ok"),
        row("no quantities", quantities, "GET", "/quantities?itemIds=a%20b&itemIds=c", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("quantities answered 503", quantities, "GET", "/quantities?itemIds=a%20b&itemIds=c", std::nullopt,
            ScriptedReply::error(503, "busy"), "undocumented"),
        row("item stock", stock, "GET", "/items/i%231", std::nullopt,
            ScriptedReply::json(200, R"({"itemId":"i1","available":"0","stores":[]})"), "ok"),
        row("report", report, "GET", "/report?show=null", std::nullopt, ScriptedReply::json(200, reportJson),
            "ok"),
        row("report of no company", report, "GET", "/report?show=null", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("report answered 402", report, "GET", "/report?show=null", std::nullopt,
            ScriptedReply::error(402, "pay"), "undocumented"),
        accepting(row("report file", reportFile, "GET", "/report/file?layout=asOf&format=pdf&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("order by sales", orderFile, "POST", "/order-by-sales/file?format=xlsx&language=ar",
                      R"({"from":"2024-01-01","to":"2024-01-31","items":[{"itemId":"i1","required":"3"}]})",
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("order by sales answered 503", orderFile, "POST",
                      "/order-by-sales/file?format=xlsx&language=ar",
                      R"({"from":"2024-01-01","to":"2024-01-31","items":[{"itemId":"i1","required":"3"}]})",
                      ScriptedReply::error(503, "busy"), "undocumented"),
                  fileAccept),
        row("movement", movement, "GET", "/movement?itemId=i1", std::nullopt,
            ScriptedReply::json(200, movementJson), "ok"),
        row("movement answered 418", movement, "GET", "/movement?itemId=i1", std::nullopt,
            ScriptedReply::json(418, "{}"), "undocumented"),
        accepting(row("movement file", movementFile, "GET", "/movement/file?itemId=i1&format=csv&language=ar",
                      std::nullopt, ScriptedReply::file("text/csv", "a"), "ok"),
                  fileAccept),
    });
}

} // namespace
