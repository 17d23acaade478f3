// The item operations that change many items at once, the picture's, the free-form lists' and the stores'
// over the loopback server: the request each one sends and the case each reply becomes.
#include "api/ItemsRows.h"

using namespace items_testing;

namespace {

// The table covers operations with a JSON body, with raw bytes and with no body at all. The plain
// rows state their body as JSON or as absent, while accepting and uploading wrap a row to add the
// expected Accept header or the expected bytes.
TEST_F(ItemsOperationsTest, EveryChangePictureListAndStoreOperationSendsItsRequestAndReadsItsReply) {
    const Call reprice = [](api::Client c) {
        // The second item sets no price. It must still be sent with its id and version and an
        // empty "prices":{}, and the whole body is a bare array, not an object round a list.
        QList<S::ItemRepricing> body{{QStringLiteral("i1"), 3, {.sale = QStringLiteral("2")}},
                                     {QStringLiteral("i2"), 5, {}}};
        return caseOf(c, &api::Client::repriceItems,
                      Ops::RepriceItems::Input{.path = company, .body = {body}});
    };
    const Call change = [](api::Client c) {
        // The enumerator has an underscore only in C++; the row expects "what":"type" on the wire.
        // The fields are filled by position: the item ids, what to change, then the entry.
        S::ItemsChange body{
            {QStringLiteral("i1"), QStringLiteral("i2")}, S::ItemsChangeOf::_type, QStringLiteral("e1")};
        return caseOf(c, &api::Client::changeItems, Ops::ChangeItems::Input{.path = company, .body = {body}});
    };
    // Filled by position as listId and percent. The percentage is text, so "12.5" is written in
    // quotes.
    const Call discount = [](api::Client c) {
        return caseOf(c, &api::Client::discountItems,
                      Ops::DiscountItems::Input{.path = company,
                                                .body = {{QStringLiteral("e1"), QStringLiteral("12.5")}}});
    };
    // Order matters and the compiler cannot check it, as both values are strings: the first is
    // written as "from" and the second as "to". Swapped, the merge would run the other way.
    const Call merge = [](api::Client c) {
        return caseOf(
            c, &api::Client::mergeItems,
            Ops::MergeItems::Input{.path = company, .body = {{QStringLiteral("i1"), QStringLiteral("i2")}}});
    };
    // This reply is a file, so its rows also expect a binary Accept header. The 404 row has an
    // empty body and must still become "notFound", without an error record to read.
    const Call picture = [](api::Client c) {
        return caseOf(c, &api::Client::itemPicture, Ops::ItemPicture::Input{.path = item});
    };
    const Call savePicture = [](api::Client c) {
        // The escape ends at P, which is not a hexadecimal digit, so this is the byte 0x89
        // followed by three letters. That byte cannot begin a UTF-8 character, so the upload would
        // change if it were handled as text.
        return caseOf(c, &api::Client::saveItemPicture,
                      Ops::SaveItemPicture::Input{.path = item, .body = {bytes("\x89PNG")}});
    };
    // Removing is the save operation with its body left unset. The row expects a PUT that carries
    // zero bytes, not a DELETE.
    const Call removePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveItemPicture, Ops::SaveItemPicture::Input{.path = item});
    };
    const Call lists = [](api::Client c) {
        return caseOf(c, &api::Client::listItemLists, Ops::ListItemLists::Input{.path = company});
    };
    // The kind goes into the query as kind=type, again without the underscore. The number is left
    // unset, so the body holds the name alone.
    const Call createList = [](api::Client c) {
        return caseOf(c, &api::Client::createItemList,
                      Ops::CreateItemList::Input{.path = company,
                                                 .query = {S::ItemListKind::_type},
                                                 .body = {{QStringLiteral("Tools")}}});
    };
    // Unlike create, this sends a number too, as the text "4", and no kind in the query. The
    // identifier in the path holds a question mark, escaped as e%3F2.
    const Call updateList = [](api::Client c) {
        return caseOf(c, &api::Client::updateItemList,
                      Ops::UpdateItemList::Input{.path = entry,
                                                 .body = {{QStringLiteral("Tools"), QStringLiteral("4")}}});
    };
    // Sends no body and is answered by an empty 204, so a 200 with a JSON body counts as
    // undocumented.
    const Call deleteList = [](api::Client c) {
        return caseOf(c, &api::Client::deleteItemList, Ops::DeleteItemList::Input{.path = entry});
    };
    const Call stores = [](api::Client c) {
        return caseOf(c, &api::Client::listStores, Ops::ListStores::Input{.path = company});
    };
    // Filled by position: name, branch, three optional values left out, and the active flag. The
    // unset ones leave no key, but false is written, which gives the three keys of storeBody.
    const S::StoreInput storeInput{QStringLiteral("Main"), QStringLiteral("b1"), std::nullopt,
                                   std::nullopt,           std::nullopt,         false};
    // Captures the input by copy, so the call holds its own record and does not refer to a local
    // variable.
    const Call createStore = [storeInput](api::Client c) {
        return caseOf(c, &api::Client::createStore,
                      Ops::CreateStore::Input{.path = company, .body = {storeInput}});
    };
    // Sends the same record as create. Only the method and the path differ: PUT to /stores/s%203,
    // where the space in the identifier is escaped.
    const Call updateStore = [storeInput](api::Client c) {
        return caseOf(c, &api::Client::updateStore,
                      Ops::UpdateStore::Input{.path = store, .body = {storeInput}});
    };
    // This one reply means success for reprice, merge, save picture and delete entry, but is
    // undocumented for discount, picture and create store.
    const ScriptedReply none = ScriptedReply::empty(204);
    // Has to match storeInput key for key; both the create rows and the update rows compare
    // against it.
    const std::string storeBody = R"({"nameAr":"Main","branchId":"b1","isActive":false})";
    // The success status belongs to the operation. Reprice answered 204 is "noContent" and
    // answered 200 is "undocumented", while create entry is "ok" at 200 and "undocumented" at 201.
    // An empty list of item lists is still "ok".
    checkOperations({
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
