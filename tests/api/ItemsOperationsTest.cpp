// The item cards' operations over the loopback server (the list, a card, its codes, the files and the
// imports): the request each one sends and the case each reply becomes. The changes of many items, the
// picture, the lists and the stores are in ItemsChangesTest.cpp; the queries' order, the versioned update and
// the free-form lists in ItemsListsTest.cpp; the picture's replies, an import with row errors and the
// records' reading rules in ItemsRepliesTest.cpp.
#include "api/ItemsRows.h"

using namespace items_testing;

namespace {

// Sends item requests to a scripted server and checks two things per row: the request that went
// out and the name of the case its reply became. A lambda fixes an operation's input once, and the
// rows reuse it with different replies, so one request can be seen ending as "ok", as a documented
// error or as "undocumented". `accepting` adds to a row the list of media types for operations
// that return files, and `uploading` adds the raw bytes of an import. `checkOperations` takes the
// finished table, so a new case is a new row, not new control flow.
TEST_F(ItemsOperationsTest, TheScaleFileIsAskedForByFormatAndLanguage) {
    // The target is written out in full here, company included. The identifiers "w 1" and "c/1"
    // appear as `w%201` and `c%2F1`; a slash left as it is would split the company into two path
    // segments.
    const std::string target =
        "/api/v1/workspaces/w%201/companies/c%2F1/items/scale-file?format=csv&language=en";
    // JSON stands in the list beside the three file types because an error reply to a file request
    // is still JSON, as in the 404 row below.
    const std::string fileAccept =
        "application/json, application/pdf, "
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, text/csv";
    const OperationCall scale = [](api::Client c) {
        return caseOf(c, &api::Client::scaleItemsFile,
                      Ops::ScaleItemsFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::en}});
    };
    // Both rows send the same request and differ only in the reply. The 404 carries the code
    // "company.notFound", while other 404 rows in this unit carry "notFound", and both end in the
    // same case.
    checkOperations({
        accepting(operationRow("scale file", scale, "GET", target, std::nullopt,
                               ScriptedReply::file("text/csv", "1,Bread"), "ok"),
                  fileAccept),
        accepting(operationRow("scale file of no company", scale, "GET", target, std::nullopt,
                               ScriptedReply::error(404, "company.notFound"), "notFound"),
                  fileAccept),
    });
}

// Targets given to `row` start below the company, since `row` was built with `prefix`:
// "/items/i%237" stands for "/api/v1/workspaces/w%201/companies/c%2F1/items/i%237".
TEST_F(ItemsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // Only the two paging items are set, so the expected query has nothing for the text, list,
    // supplier and active filters.
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listItems,
                      Ops::ListItems::Input{.path = company, .query = {.page = 1, .pageSize = 50}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getItem, Ops::GetItem::Input{.path = item});
    };
    // The starting identifier "i#7" has to arrive as `from=i%237`. A bare `#` would begin the
    // URL's fragment, and the rest of the identifier would not reach the server.
    const Call step = [](api::Client c) {
        return caseOf(
            c, &api::Client::stepItem,
            Ops::StepItem::Input{.path = company, .query = {S::ItemStep::next, QStringLiteral("i#7")}});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createItem,
                      Ops::CreateItem::Input{.path = company, .body = {itemInput()}});
    };
    // The inner braces are the update record: version 3 first, then the item, giving
    // `{"version":3,"item":{...}}`. The same call serves the accepted update and the 409 for a
    // stale version.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateItem,
                      Ops::UpdateItem::Input{.path = item, .body = {{3, itemInput()}}});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::deleteItem, Ops::DeleteItem::Input{.path = item});
    };
    // The scripted reply holds a `hint` member beside `code`, and the row still expects "ok", so a
    // member the client does not know does not fail the reading.
    const Call nextCode = [](api::Client c) {
        return caseOf(c, &api::Client::nextItemCode, Ops::NextItemCode::Input{.path = company});
    };
    // The code contains a space, `&` and `=`. Unescaped, "A 1&x=y" would be read as a code "A 1"
    // and a second query item `x`; escaped, it stays one value, `A%201%26x%3Dy`.
    const Call byCode = [](api::Client c) {
        return caseOf(c, &api::Client::itemByCode,
                      Ops::ItemByCode::Input{.path = company, .query = {QStringLiteral("A 1&x=y")}});
    };
    const Call moveCode = [](api::Client c) {
        return caseOf(c, &api::Client::moveItemCode,
                      Ops::MoveItemCode::Input{.path = company,
                                               .body = {{QStringLiteral("622"), QStringLiteral("i2")}}});
    };
    // The request asks for xlsx, but its row answers with a PDF and expects "ok": the reply is
    // accepted by the type it arrives with, not by the format asked for.
    const Call exportFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::exportItems,
            Ops::ExportItems::Input{.path = company, .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call scale = [](api::Client c) {
        return caseOf(c, &api::Client::scaleItemsFile,
                      Ops::ScaleItemsFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    // The language travels in the query and the order in the body. In the expected JSON the count
    // is a number (2), the price and both sizes are texts ("1.5", "50", "25"), and `isSign` is
    // written because false is a present value.
    const Call labels = [](api::Client c) {
        S::LabelOrder order{{{QStringLiteral("i#7"), QStringLiteral("A1"), 2, QStringLiteral("1.5")}},
                            false,
                            QStringLiteral("50"),
                            QStringLiteral("25")};
        return caseOf(
            c, &api::Client::itemLabels,
            Ops::ItemLabels::Input{.path = company, .query = {S::FileLanguage::ar}, .body = {order}});
    };
    // The body is raw bytes, not JSON, so the row passes `std::nullopt` as its JSON body and hands
    // the bytes to `uploading`.
    const Call importItems = [](api::Client c) {
        return caseOf(
            c, &api::Client::importItems,
            Ops::ImportItems::Input{.path = company, .query = {true}, .body = {bytes("PK\x03\x04")}});
    };
    // A flag that is present and false is still sent, as `checkOnly=false`; only an absent flag
    // leaves the query.
    const Call importPrices = [](api::Client c) {
        return caseOf(
            c, &api::Client::importItemPrices,
            Ops::ImportItemPrices::Input{.path = company, .query = {false}, .body = {bytes("a,b")}});
    };
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    // The same empty 204 is the success of delete and move code ("noContent") and "undocumented"
    // for list, get and by code.
    const ScriptedReply none = ScriptedReply::empty(204);
    // A success status counts only where the operation documents it: create is "ok" on 200 but
    // "undocumented" on 201 with the very same body, and delete is "noContent" on 204 but
    // "undocumented" on 200.
    checkOperations({
        row("list", list, "GET", "/items?page=1&pageSize=50", std::nullopt,
            ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 204", list, "GET", "/items?page=1&pageSize=50", std::nullopt, none,
            "undocumented"),
        row("get", get, "GET", "/items/i%237", std::nullopt, view, "ok"),
        row("get of no item", get, "GET", "/items/i%237", std::nullopt, ScriptedReply::error(404, "notFound"),
            "notFound"),
        row("get answered 204", get, "GET", "/items/i%237", std::nullopt, none, "undocumented"),
        row("step", step, "GET", "/items/step?go=next&from=i%237", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/items/step?go=next&from=i%237", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("create", create, "POST", "/items", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "/items", inputJson, ScriptedReply::json(201, viewJson),
            "undocumented"),
        row("update", update, "PUT", "/items/i%237", R"({"version":3,"item":)" + inputJson + "}", view, "ok"),
        row("update of a stale version", update, "PUT", "/items/i%237",
            R"({"version":3,"item":)" + inputJson + "}", ScriptedReply::error(409, "item.changed"),
            "conflict"),
        row("delete", remove, "DELETE", "/items/i%237", std::nullopt, none, "noContent"),
        row("delete answered 200", remove, "DELETE", "/items/i%237", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("next code", nextCode, "GET", "/items/next-code", std::nullopt,
            ScriptedReply::json(200, R"({"code":"A2","hint":1})"), "ok"),
        row("by code", byCode, "GET", "/items/by-code?code=A%201%26x%3Dy", std::nullopt, view, "ok"),
        row("by an unknown code", byCode, "GET", "/items/by-code?code=A%201%26x%3Dy", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("by code answered 204", byCode, "GET", "/items/by-code?code=A%201%26x%3Dy", std::nullopt, none,
            "undocumented"),
        row("move code", moveCode, "POST", "/items/move-code", R"({"code":"622","to":"i2"})", none,
            "noContent"),
        row("move code answered 200", moveCode, "POST", "/items/move-code", R"({"code":"622","to":"i2"})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("export", exportFile, "GET", "/items/file?format=xlsx&language=en", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("export answered 418", exportFile, "GET", "/items/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::json(418, "{}"), "undocumented"),
                  fileAccept),
        accepting(row("scale file", scale, "GET", "/items/scale-file?format=csv&language=ar", std::nullopt,
                      ScriptedReply::file("text/csv", "1,Bread"), "ok"),
                  fileAccept),
        accepting(row("labels", labels, "POST", "/items/labels?language=ar",
                      R"({"lines":[{"itemId":"i#7","code":"A1","count":2,"salePrice":"1.5"}],"isSign":false,)"
                      R"("widthMm":"50","heightMm":"25"})",
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        uploading(row("import items, check only", importItems, "POST", "/items/import?checkOnly=true",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  "PK\x03\x04"),
        uploading(row("import prices", importPrices, "POST", "/items/prices/import?checkOnly=false",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  "a,b"),
        uploading(row("import prices refused", importPrices, "POST", "/items/prices/import?checkOnly=false",
                      std::nullopt, ScriptedReply::error(422, "import.badFile"), "unprocessableContent"),
                  "a,b"),
    });
}

} // namespace
