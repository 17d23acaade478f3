// The 27 item operations over the loopback server: the request each one sends and the case each reply
// becomes. The queries' order, the versioned update and the free-form lists are in ItemsListsTest.cpp; the
// picture's replies, an import with row errors and the records' reading rules in ItemsRepliesTest.cpp.
#include "api/ItemsRows.h"

using namespace items_testing;

namespace {

TEST_F(ItemsOperationsTest, TheScaleFileIsAskedForByFormatAndLanguage) {
    const std::string target =
        "/api/v1/workspaces/w%201/companies/c%2F1/items/scale-file?format=csv&language=en";
    const std::string fileAccept =
        "application/json, application/pdf, "
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, text/csv";
    const OperationCall scale = [](api::Client c) {
        return caseOf(c, &api::Client::scaleItemsFile,
                      Ops::ScaleItemsFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::en}});
    };
    checkOperations({
        accepting(operationRow("scale file", scale, "GET", target, std::nullopt,
                               ScriptedReply::file("text/csv", "1,Bread"), "ok"),
                  fileAccept),
        accepting(operationRow("scale file of no company", scale, "GET", target, std::nullopt,
                               ScriptedReply::error(404, "company.notFound"), "notFound"),
                  fileAccept),
    });
}

TEST_F(ItemsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listItems,
                      Ops::ListItems::Input{.path = company, .query = {.page = 1, .pageSize = 50}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getItem, Ops::GetItem::Input{.path = item});
    };
    const Call step = [](api::Client c) {
        return caseOf(
            c, &api::Client::stepItem,
            Ops::StepItem::Input{.path = company, .query = {S::ItemStep::next, QStringLiteral("i#7")}});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createItem,
                      Ops::CreateItem::Input{.path = company, .body = {itemInput()}});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateItem,
                      Ops::UpdateItem::Input{.path = item, .body = {{3, itemInput()}}});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::deleteItem, Ops::DeleteItem::Input{.path = item});
    };
    const Call nextCode = [](api::Client c) {
        return caseOf(c, &api::Client::nextItemCode, Ops::NextItemCode::Input{.path = company});
    };
    const Call byCode = [](api::Client c) {
        return caseOf(c, &api::Client::itemByCode,
                      Ops::ItemByCode::Input{.path = company, .query = {QStringLiteral("A 1&x=y")}});
    };
    const Call moveCode = [](api::Client c) {
        return caseOf(c, &api::Client::moveItemCode,
                      Ops::MoveItemCode::Input{.path = company,
                                               .body = {{QStringLiteral("622"), QStringLiteral("i2")}}});
    };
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
    const Call labels = [](api::Client c) {
        S::LabelOrder order{{{QStringLiteral("i#7"), QStringLiteral("A1"), 2, QStringLiteral("1.5")}},
                            false,
                            QStringLiteral("50"),
                            QStringLiteral("25")};
        return caseOf(
            c, &api::Client::itemLabels,
            Ops::ItemLabels::Input{.path = company, .query = {S::FileLanguage::ar}, .body = {order}});
    };
    const Call importItems = [](api::Client c) {
        return caseOf(
            c, &api::Client::importItems,
            Ops::ImportItems::Input{.path = company, .query = {true}, .body = {bytes("PK\x03\x04")}});
    };
    const Call importPrices = [](api::Client c) {
        return caseOf(
            c, &api::Client::importItemPrices,
            Ops::ImportItemPrices::Input{.path = company, .query = {false}, .body = {bytes("a,b")}});
    };
    const Call reprice = [](api::Client c) {
        QList<S::ItemRepricing> body{{QStringLiteral("i1"), 3, {.sale = QStringLiteral("2")}},
                                     {QStringLiteral("i2"), 5, {}}};
        return caseOf(c, &api::Client::repriceItems,
                      Ops::RepriceItems::Input{.path = company, .body = {body}});
    };
    const Call change = [](api::Client c) {
        S::ItemsChange body{
            {QStringLiteral("i1"), QStringLiteral("i2")}, S::ItemsChangeOf::_type, QStringLiteral("e1")};
        return caseOf(c, &api::Client::changeItems, Ops::ChangeItems::Input{.path = company, .body = {body}});
    };
    const Call discount = [](api::Client c) {
        return caseOf(c, &api::Client::discountItems,
                      Ops::DiscountItems::Input{.path = company,
                                                .body = {{QStringLiteral("e1"), QStringLiteral("12.5")}}});
    };
    const Call merge = [](api::Client c) {
        return caseOf(
            c, &api::Client::mergeItems,
            Ops::MergeItems::Input{.path = company, .body = {{QStringLiteral("i1"), QStringLiteral("i2")}}});
    };
    const Call picture = [](api::Client c) {
        return caseOf(c, &api::Client::itemPicture, Ops::ItemPicture::Input{.path = item});
    };
    const Call savePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveItemPicture,
                      Ops::SaveItemPicture::Input{.path = item, .body = {bytes("\x89PNG")}});
    };
    const Call removePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveItemPicture, Ops::SaveItemPicture::Input{.path = item});
    };
    const Call lists = [](api::Client c) {
        return caseOf(c, &api::Client::listItemLists, Ops::ListItemLists::Input{.path = company});
    };
    const Call createList = [](api::Client c) {
        return caseOf(c, &api::Client::createItemList,
                      Ops::CreateItemList::Input{.path = company,
                                                 .query = {S::ItemListKind::_type},
                                                 .body = {{QStringLiteral("Tools")}}});
    };
    const Call updateList = [](api::Client c) {
        return caseOf(c, &api::Client::updateItemList,
                      Ops::UpdateItemList::Input{.path = entry,
                                                 .body = {{QStringLiteral("Tools"), QStringLiteral("4")}}});
    };
    const Call deleteList = [](api::Client c) {
        return caseOf(c, &api::Client::deleteItemList, Ops::DeleteItemList::Input{.path = entry});
    };
    const Call stores = [](api::Client c) {
        return caseOf(c, &api::Client::listStores, Ops::ListStores::Input{.path = company});
    };
    const S::StoreInput storeInput{QStringLiteral("Main"), QStringLiteral("b1"), std::nullopt,
                                   std::nullopt,           std::nullopt,         false};
    const Call createStore = [storeInput](api::Client c) {
        return caseOf(c, &api::Client::createStore,
                      Ops::CreateStore::Input{.path = company, .body = {storeInput}});
    };
    const Call updateStore = [storeInput](api::Client c) {
        return caseOf(c, &api::Client::updateStore,
                      Ops::UpdateStore::Input{.path = store, .body = {storeInput}});
    };

    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    const std::string storeBody = R"({"nameAr":"Main","branchId":"b1","isActive":false})";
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
        row("reprice", reprice, "PUT", "/items/prices",
            R"([{"id":"i1","version":3,"prices":{"sale":"2"}},{"id":"i2","version":5,"prices":{}}])", none,
            "noContent"),
        row("reprice of a stale version", reprice, "PUT", "/items/prices",
            R"([{"id":"i1","version":3,"prices":{"sale":"2"}},{"id":"i2","version":5,"prices":{}}])",
            ScriptedReply::error(409, "item.changed"), "conflict"),
        row("reprice answered 200", reprice, "PUT", "/items/prices",
            R"([{"id":"i1","version":3,"prices":{"sale":"2"}},{"id":"i2","version":5,"prices":{}}])",
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("change", change, "POST", "/items/change",
            R"({"itemIds":["i1","i2"],"what":"type","entryId":"e1"})",
            ScriptedReply::json(200, R"({"count":2})"), "ok"),
        row("discount", discount, "POST", "/items/discount", R"({"listId":"e1","percent":"12.5"})",
            ScriptedReply::json(200, R"({"count":4,"more":true})"), "ok"),
        row("discount answered 204", discount, "POST", "/items/discount",
            R"({"listId":"e1","percent":"12.5"})", none, "undocumented"),
        row("merge", merge, "POST", "/items/merge", R"({"from":"i1","to":"i2"})", none, "noContent"),
        row("merge answered 200", merge, "POST", "/items/merge", R"({"from":"i1","to":"i2"})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("merge answered 405", merge, "POST", "/items/merge", R"({"from":"i1","to":"i2"})",
            ScriptedReply::error(405, "method"), "undocumented"),
        accepting(row("picture", picture, "GET", "/items/i%237/picture", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "\x89PNG"), "ok"),
                  binaryAccept),
        accepting(row("no picture", picture, "GET", "/items/i%237/picture", std::nullopt,
                      ScriptedReply::empty(404), "notFound"),
                  binaryAccept),
        accepting(row("picture answered 204", picture, "GET", "/items/i%237/picture", std::nullopt, none,
                      "undocumented"),
                  binaryAccept),
        uploading(
            row("save picture", savePicture, "PUT", "/items/i%237/picture", std::nullopt, none, "noContent"),
            "\x89PNG"),
        uploading(row("remove the picture: zero bytes", removePicture, "PUT", "/items/i%237/picture",
                      std::nullopt, none, "noContent"),
                  ""),
        uploading(row("save picture of no item", savePicture, "PUT", "/items/i%237/picture", std::nullopt,
                      ScriptedReply::error(404, "notFound"), "notFound"),
                  "\x89PNG"),
        uploading(row("save picture answered 200", savePicture, "PUT", "/items/i%237/picture", std::nullopt,
                      ScriptedReply::json(200, "{}"), "undocumented"),
                  "\x89PNG"),
        row("item lists", lists, "GET", "/item-lists", std::nullopt,
            ScriptedReply::json(200, "[" + listEntryJson + "]"), "ok"),
        row("no item lists", lists, "GET", "/item-lists", std::nullopt, ScriptedReply::json(200, "[]"), "ok"),
        row("create entry", createList, "POST", "/item-lists?kind=type", R"({"name":"Tools"})",
            ScriptedReply::json(200, listEntryJson), "ok"),
        row("create entry answered 201", createList, "POST", "/item-lists?kind=type", R"({"name":"Tools"})",
            ScriptedReply::json(201, listEntryJson), "undocumented"),
        row("update entry", updateList, "PUT", "/item-lists/e%3F2", R"({"name":"Tools","number":"4"})",
            ScriptedReply::json(200, listEntryJson), "ok"),
        row("update no entry", updateList, "PUT", "/item-lists/e%3F2", R"({"name":"Tools","number":"4"})",
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("delete entry", deleteList, "DELETE", "/item-lists/e%3F2", std::nullopt, none, "noContent"),
        row("delete entry answered 200", deleteList, "DELETE", "/item-lists/e%3F2", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("stores", stores, "GET", "/stores", std::nullopt, ScriptedReply::json(200, "[" + storeJson + "]"),
            "ok"),
        row("create store", createStore, "POST", "/stores", storeBody, ScriptedReply::json(200, storeJson),
            "ok"),
        row("create store answered 201", createStore, "POST", "/stores", storeBody,
            ScriptedReply::json(201, storeJson), "undocumented"),
        row("create store answered 204", createStore, "POST", "/stores", storeBody, none, "undocumented"),
        row("update store", updateStore, "PUT", "/stores/s%203", storeBody,
            ScriptedReply::json(200, storeJson), "ok"),
        row("update no store", updateStore, "PUT", "/stores/s%203", storeBody,
            ScriptedReply::error(404, "notFound"), "notFound"),
    });
}

} // namespace
