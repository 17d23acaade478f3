// The 27 item operations over the loopback server: the request each one sends and the case each reply
// becomes; then the versioned update, the free-form lists carried back, the picture's replies, an import
// with row errors, the queries' order and the records' reading rules.
#include "core/Pipeline.h"
#include "items/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <QJsonArray>

using namespace testing_support;
using namespace Qt::StringLiterals;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class ItemsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::ItemPath item{company.workspaceId, company.companyId, QStringLiteral("i#7")};
const Ops::ItemListEntryPath entry{company.workspaceId, company.companyId, QStringLiteral("e?2")};
const Ops::StorePath store{company.workspaceId, company.companyId, QStringLiteral("s 3")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string cardJson = R"({"code":"A1","name":"Bolt","prices":{"sale":"1.50"},"kind":"ready",)"
                             R"("lists":[{"a":1,"b":[true,null,{"c":"d"}],"e":{"f":2.5}}]})";
const std::string viewJson = R"({"id":"i#7","number":7,"version":3,"card":)" + cardJson +
                             R"(,"codes":[{"kind":"barcode","code":"622"}],"purchaseWithTax":"1.15"})";
const std::string pageJson = R"({"totalCount":1,"items":[{"id":"i#7","version":3,"code":"A1","name":"Bolt",)"
                             R"("isActive":true,"prices":{}}]})";
const std::string listEntryJson = R"({"id":"e?2","kind":"type","name":"Tools"})";
const std::string storeJson = R"({"id":"s 3","number":2,"nameAr":"Main","branchId":"b1","isActive":true})";
const std::string importJson =
    R"({"saved":false,"rows":3,"new":1,"unchanged":1,"errors":[{"row":3,"code":"item.unknown",)"
    R"("args":{"code":"Z9"}}]})";

S::ItemInput itemInput() {
    S::ItemInput input;
    input.card.code = QStringLiteral("A1");
    input.card.name = QStringLiteral("Bolt");
    input.card.prices.sale = QStringLiteral("1.50");
    input.codes = QList<S::ItemCodeInfo>{};
    return input;
}
const std::string inputJson = R"({"card":{"code":"A1","name":"Bolt","prices":{"sale":"1.50"}},"codes":[]})";

const RowsUnder row(prefix);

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

TEST_F(ItemsOperationsTest, QueriesSendPresentItemsInTheirOrder) {
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"every listing item",
         sentQuery(server, client(), &api::Client::listItems,
                   Ops::ListItems::Input{.path = company,
                                         .query = {QStringLiteral("bolts & nuts=براغي"), QStringLiteral("e1"),
                                                   QStringLiteral("a1"), false, 2, 500}}),
         "text=bolts%20%26%20nuts%3D%D8%A8%D8%B1%D8%A7%D8%BA%D9%8A&listId=e1&supplierId=a1&isActive=false"
         "&page=2&pageSize=500"},
        {"an empty listing query",
         sentQuery(server, client(), &api::Client::listItems, Ops::ListItems::Input{.path = company}), ""},
        {"step with nothing to start from",
         sentQuery(server, client(), &api::Client::stepItem,
                   Ops::StepItem::Input{.path = company, .query = {S::ItemStep::last}}),
         "go=last"},
        {"item lists of one kind",
         sentQuery(server, client(), &api::Client::listItemLists,
                   Ops::ListItemLists::Input{.path = company, .query = {S::ItemListKind::family2}}),
         "kind=family2"},
        {"an import with no check flag",
         sentQuery(server, client(), &api::Client::importItems,
                   Ops::ImportItems::Input{.path = company, .body = {bytes("x")}}),
         ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
    // Every step goes out as its wire text.
    QStringList steps;
    for (const S::ItemStep step : api::allCases<S::ItemStep>())
        steps.append(api::wire(step));
    EXPECT_EQ(steps.join(QLatin1Char(',')), QStringLiteral("first,previous,next,last"));
    EXPECT_EQ(api::fromWire<S::ItemStep>(u"Last"), std::nullopt);
}

// An update carries the version it was made over, and the reply's version is the one the next update sends.
TEST_F(ItemsOperationsTest, UpdateSendsTheVersionItWasMadeOver) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    const S::ItemView read =
        run(outputOf(client(), &api::Client::getItem, Ops::GetItem::Input{.path = item})).ok().body.json;
    server.enqueue(ScriptedReply::json(
        200, std::string(viewJson).replace(viewJson.find("\"version\":3"), 11, "\"version\":4")));
    const S::ItemView saved =
        run(outputOf(client(), &api::Client::updateItem,
                     Ops::UpdateItem::Input{.path = item, .body = {{read.version, {read.card, read.codes}}}}))
            .ok()
            .body.json;
    const QJsonObject sent = api::parseJson(QByteArray::fromStdString(server.lastRequest().body)).toObject();
    EXPECT_EQ(sent.value(QLatin1StringView("version")), 3);
    EXPECT_EQ(saved.version, 4);
    // The card went back inside "item", with its codes beside it.
    EXPECT_EQ(sent.value(QLatin1StringView("item")).toObject().keys(), (QStringList{"card", "codes"}));
}

// The client reads nothing in `lists`: what the server sent goes back with the same members and values, an
// empty list as an empty array, an absent one not at all.
TEST_F(ItemsOperationsTest, FreeFormListsGoBackAsTheyCame) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    const S::ItemView read =
        run(outputOf(client(), &api::Client::getItem, Ops::GetItem::Input{.path = item})).ok().body.json;
    server.enqueue(ScriptedReply::json(200, viewJson));
    run(outputOf(client(), &api::Client::updateItem,
                 Ops::UpdateItem::Input{.path = item, .body = {{read.version, {read.card, read.codes}}}}));
    const QJsonObject sentCard = api::parseJson(QByteArray::fromStdString(server.lastRequest().body))
                                     .toObject()
                                     .value(QLatin1StringView("item"))
                                     .toObject()
                                     .value(QLatin1StringView("card"))
                                     .toObject();
    const QJsonObject receivedCard = api::parseJson(QByteArray::fromStdString(cardJson)).toObject();
    EXPECT_EQ(sentCard, receivedCard);
    EXPECT_EQ(QJsonDocument(sentCard).toJson(QJsonDocument::Compact),
              QJsonDocument(receivedCard).toJson(QJsonDocument::Compact));

    const auto card = [](const char *lists) {
        return api::decodeJson<S::ItemCard>(QByteArray(R"({"code":"c","name":"n","prices":{})") + lists +
                                            "}");
    };
    EXPECT_EQ(api::toJson(card(R"(,"lists":[])")).toObject().value(QLatin1StringView("lists")), QJsonArray());
    EXPECT_FALSE(api::toJson(card("")).toObject().contains(QLatin1StringView("lists")));
    EXPECT_EQ(api::toJson(card("")).toObject().keys(), (QStringList{"code", "name", "prices"}));
    EXPECT_THROW(card(R"(,"lists":[1])"), api::DecodingError);
}

// Each entry goes back as the text the server sent, byte for byte: digits past a double's, its spacing, the
// order and repeats of its members, its escapes; only an entry made anew is written by the client.
TEST_F(ItemsOperationsTest, FreeFormListEntriesGoBackByteForByte) {
    const std::vector<std::string> entries = {
        R"({"rate":0.12345678901234567890,"big":12345678901234567890})",
        R"({ "b" : [ 1 ,2.50, -1.50E+3 ],"a" : "\/ a/b \u00e9 \" é" })",
        R"({"same":1,"same":2,"deep":{"x":[{"y":1.000}]}})",
        R"({})",
    };
    std::string lists;
    for (const std::string &entry : entries)
        lists += (lists.empty() ? "" : " ,\n ") + entry;
    const std::string served =
        R"({"id":"i#7","number":7,"version":3,"card":{"lists": [ )" + lists +
        R"( ] ,"code":"A1","name":"Bolt/1","prices":{}},"codes":[],"purchaseWithTax":"1"})";
    server.enqueue(ScriptedReply::json(200, served));
    const S::ItemView read =
        run(outputOf(client(), &api::Client::getItem, Ops::GetItem::Input{.path = item})).ok().body.json;
    ASSERT_TRUE(read.card.lists);
    ASSERT_EQ(read.card.lists->size(), qsizetype(entries.size()));

    // The second entry changed by the client; the others untouched.
    S::ItemCard card = read.card;
    (*card.lists)[1] = api::RawObject(QJsonObject{{u"a"_s, u"b"_s}});
    server.enqueue(ScriptedReply::json(200, served));
    run(outputOf(client(), &api::Client::updateItem,
                 Ops::UpdateItem::Input{.path = item, .body = {{read.version, {card, read.codes}}}}));
    const std::string sent = server.lastRequest().body;
    for (std::size_t i = 0; i < entries.size(); ++i) // each ends where its text ends, no space after it
        EXPECT_EQ(sent.find(entries[i] + (i + 1 < entries.size() ? ",\n" : "\n")) != std::string::npos,
                  i != 1)
            << entries[i] << "\n"
            << sent;
    const QJsonObject sentCard = api::parseJson(QByteArray::fromStdString(sent))
                                     .toObject()
                                     .value(u"item"_s)
                                     .toObject()
                                     .value(u"card"_s)
                                     .toObject();
    EXPECT_EQ(sentCard.value(u"lists"_s).toArray().at(1), (QJsonObject{{u"a"_s, u"b"_s}}));
    EXPECT_EQ(sentCard.value(u"name"_s), u"Bolt/1"_s);
    EXPECT_NE(sent.find(R"("Bolt\/1")"), std::string::npos) << "the rest of the body is written as before";
}

// Only a 404 stands for "no picture", whatever it carries; a picture over the books' cap fails when read.
TEST_F(ItemsOperationsTest, PictureRepliesAndTheirCap) {
    const auto picture = [&] {
        return outputOf(client(), &api::Client::itemPicture, Ops::ItemPicture::Input{.path = item});
    };
    struct Row {
        const char *name;
        ScriptedReply reply;
        std::string outcome; // a case name, or "fails"
    };
    const std::vector<Row> rows = {
        {"octet stream", ScriptedReply::file("application/octet-stream", "\x89PNG"), "ok"},
        {"JSON", ScriptedReply::json(200, "{}"), "fails"},
        {"404 without a body", ScriptedReply::empty(404), "notFound"},
        {"404 with an error body", ScriptedReply::error(404, "notFound"), "notFound"},
        {"500", ScriptedReply::error(500, "server.error"), "internalServerError"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        server.enqueue(r.reply);
        const auto outcome = settle(picture());
        if (r.outcome == "fails") {
            EXPECT_TRUE(outcome->error);
            continue;
        }
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(outcome->value->caseName().toStdString(), r.outcome);
    }

    server.enqueue(
        ScriptedReply::file("application/octet-stream", std::string(api::items::pictureMaxBytes, 'p')));
    const api::ByteStream full = run(picture()).ok().body.binary;
    EXPECT_EQ(run(full.collect(api::items::pictureMaxBytes)).size(), api::items::pictureMaxBytes);
    server.enqueue(
        ScriptedReply::file("application/octet-stream", std::string(api::items::pictureMaxBytes + 1, 'p')));
    const api::ByteStream over = run(picture()).ok().body.binary;
    const std::exception_ptr tooLong = failure(over.collect(api::items::pictureMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooLong), nullptr);
}

TEST_F(ItemsOperationsTest, AnImportReportsItsRowErrors) {
    server.enqueue(ScriptedReply::json(200, importJson));
    const S::ImportResult result =
        run(outputOf(client(), &api::Client::importItems,
                     Ops::ImportItems::Input{.path = company, .query = {true}, .body = {bytes("rows")}}))
            .ok()
            .body.json;
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result._new, 1);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_EQ(result.errors.first().row, 3);
    EXPECT_EQ(result.errors.first().args.additionalProperties.value(QStringLiteral("code")),
              QStringLiteral("Z9"));
    // An import answered with something other than JSON is no result.
    server.enqueue(ScriptedReply::file("text/csv", "saved"));
    EXPECT_TRUE(settle(outputOf(client(), &api::Client::importItems,
                                Ops::ImportItems::Input{.path = company, .body = {bytes("rows")}}))
                    ->error);
}

TEST_F(ItemsOperationsTest, RecordsReadByTheirRules) {
    struct Row {
        const char *name;
        std::function<void()> read;
        std::optional<QString> failingAt; // absent: reads
    };
    const auto view = [](const std::string &from, const std::string &to) {
        return [=] {
            std::string text = viewJson;
            text.replace(text.find(from), from.size(), to);
            api::decodeJson<S::ItemView>(QByteArray::fromStdString(text));
        };
    };
    const auto page = [](const char *text) { return [=] { api::decodeJson<S::ItemPage>(text); }; };
    const std::vector<Row> rows = {
        {"a view as sent", view("", ""), std::nullopt},
        {"a price sent as a number", view(R"("sale":"1.50")", R"("sale":1.5)"), "card.prices.sale"},
        {"a kind outside the four", view(R"("kind":"ready")", R"("kind":"finished")"), "card.kind"},
        {"a kind in other letter case", view(R"("kind":"ready")", R"("kind":"Ready")"), "card.kind"},
        {"a null kind", view(R"("kind":"ready")", R"("kind":null)"), std::nullopt},
        {"a measure with a capital", view(R"("kind":"ready")", R"("measure":"Piece")"), "card.measure"},
        {"a card without prices", view(R"("prices":{"sale":"1.50"},)", ""), "card.prices"},
        {"a code kind unknown", view(R"("kind":"barcode")", R"("kind":"qr")"), "codes[0].kind"},
        {"a view without its purchase with tax", view(R"(,"purchaseWithTax":"1.15")", ""), "purchaseWithTax"},
        {"a number past 32 bits", view(R"("number":7)", R"("number":2147483648)"), "number"},
        {"an empty page", page(R"({"totalCount":0,"items":[]})"), std::nullopt},
        {"a page without items", page(R"({"totalCount":0})"), "items"},
        {"a row without prices",
         page(R"({"totalCount":1,"items":[{"id":"i","version":1,"code":"c","name":"n","isActive":true}]})"),
         "items[0].prices"},
        {"a change count null", [] { api::decodeJson<S::ItemsChanged>(R"({"count":null})"); }, "count"},
        {"a next code without its code", [] { api::decodeJson<S::NextItemCode>(R"({"next":"A2"})"); },
         "code"},
        {"a label count past 32 bits",
         [] {
             api::decodeJson<S::LabelLine>(R"({"itemId":"i","code":"c","count":2147483648,"salePrice":"1"})");
         },
         "count"},
        {"an entry kind outside the seven",
         [] { api::decodeJson<S::ItemListInfo>(R"({"id":"e","kind":"size","name":"n"})"); }, "kind"},
        {"a store without its active flag",
         [] { api::decodeJson<S::StoreInfo>(R"({"id":"s","number":1,"nameAr":"n","branchId":"b"})"); },
         "isActive"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            r.read();
            EXPECT_FALSE(r.failingAt) << "read, expected to fail at " << r.failingAt->toStdString();
        } catch (const api::DecodingError &e) {
            ASSERT_TRUE(r.failingAt) << e.what();
            EXPECT_EQ(e.path, *r.failingAt);
        }
    }
    // Optional keys without a value are left out of what is written; false is a value.
    EXPECT_EQ(api::toJson(S::LabelOrder{}).toObject(), api::parseJson(R"({"lines":[]})").toObject());
    EXPECT_EQ(api::toJson(S::ItemsChange{{QStringLiteral("i1")}, S::ItemsChangeOf::group}).toObject(),
              api::parseJson(R"({"itemIds":["i1"],"what":"group"})").toObject());
    EXPECT_EQ(api::toJson(S::ItemListInput{QStringLiteral("Box")}).toObject(),
              api::parseJson(R"({"name":"Box"})").toObject());
    EXPECT_EQ(api::decodeJson<S::LabelOrder>(R"({"lines":[],"isSign":null})").isSign, std::nullopt);
    // A decimal text keeps its characters; notes absent and notes empty are two cards.
    const auto read = api::decodeJson<S::ItemView>(QByteArray::fromStdString(viewJson));
    EXPECT_EQ(read.card.prices.sale, QStringLiteral("1.50"));
    S::ItemCard empty = read.card;
    empty.notes = QString();
    EXPECT_NE(empty, read.card);
}

} // namespace
