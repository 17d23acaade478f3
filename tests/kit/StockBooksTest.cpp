// The stock books over the recording loopback server: the request each store and item method sends, the
// store a document preselects and the item card helpers (the vouchers, reports, pictures, defaults and
// refusals are in StockVoucherBooksTest.cpp).
#include "kit/StockRows.h"

using namespace stock_books_testing;

namespace {

// Every row names one call on the books, the reply the server is to give and the request that must
// arrive; check() in the shared fixture runs them one by one. A row's call returns a plain task
// without a value, so the table proves only what was sent and that the reply was accepted. The
// values the methods hand back are therefore tested separately after the table.
TEST_F(StockBooksTest, StoreAndItemMethodsSendTheirRequests) {
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply changed = ScriptedReply::json(200, R"({"count":3})");
    const ScriptedReply entry = ScriptedReply::json(200, R"({"id":"e9","kind":"colour","name":"Red"})");
    // Both import rows share this reply. They leave the expected body unset, so check() compares
    // their method, target and Accept header but not the uploaded rows.
    const ScriptedReply imported =
        ScriptedReply::json(200, R"({"saved":false,"rows":1,"new":0,"unchanged":1,"errors":[]})");
    // Decoded from the same text the view reply sends, so its id i1 and version 7 are what the
    // changed item row expects: the id in the path and the version beside the item in the body.
    S::ItemView over = api::decodeJson<S::ItemView>(QByteArray::fromStdString(viewJson));
    // Nothing but the code is chosen here, so the new item row also pins how an untouched card is
    // written: an empty prices object, kind ready, active, measure scale, and no keys for the
    // fields left unset.
    S::ItemInput input{kit::emptyCard(QStringLiteral("A1")), QList<S::ItemCodeInfo>{}};
    const std::string inputJson =
        R"({"card":{"code":"A1","name":"","prices":{},"kind":"ready","isActive":true,"measure":"scale"},"codes":[]})";
    // The rows don't depend on one another, so they can be added or moved freely. Digits typed in
    // Arabic or Eastern form go out as 0 to 9 in search text and in codes, but ids stay as they
    // are: the code moved row sends ٧٨ as 78 and keeps i٢. Ids placed in a path are
    // percent-encoded, so i/1 becomes i%2F1 and can't split the path.
    check({
        {"stores", [](Books b) { return done(b->stores()); }, ScriptedReply::json(200, "[]"), "GET",
         "/stores"},
        {"new store",
         [](Books b) {
             // With no id as the second argument save() creates the store by a POST to the
             // collection; with an id, as in the next row, it changes that store by a PUT to its
             // own path. The body is the same in both.
             return done(b->save(S::StoreInput{QStringLiteral("Main"), QStringLiteral("b1")}, std::nullopt));
         },
         ScriptedReply::json(200,
                             R"({"id":"s1","number":1,"nameAr":"Main","branchId":"b1","isActive":true})"),
         "POST", "/stores", R"({"nameAr":"Main","branchId":"b1"})"},
        {"changed store",
         [](Books b) {
             // The space in the id is deliberate: it has to arrive as %20 in the path.
             return done(
                 b->save(S::StoreInput{QStringLiteral("Main"), QStringLiteral("b1")}, QStringLiteral("s 1")));
         },
         ScriptedReply::json(200,
                             R"({"id":"s 1","number":1,"nameAr":"Main","branchId":"b1","isActive":true})"),
         "PUT", "/stores/s%201", R"({"nameAr":"Main","branchId":"b1"})"},
        {"everyone's defaults", [](Books b) { return done(b->userDefaults()); },
         ScriptedReply::json(200, "[]"), "GET", "/user-defaults"},
        {"a search in Arabic digits",
         [](Books b) { return done(b->items({QStringLiteral("زيت ١٢٣")}, 2, 50)); },
         ScriptedReply::json(200, R"({"totalCount":0,"items":[]})"), "GET",
         "/items?text=%D8%B2%D9%8A%D8%AA%20123&page=2&pageSize=50"},
        {"an empty search", [](Books b) { return done(b->items({}, 1, 8)); },
         ScriptedReply::json(200, R"({"totalCount":0,"items":[]})"), "GET", "/items?page=1&pageSize=8"},
        {"one item", [](Books b) { return done(b->item(QStringLiteral("i/1"))); }, view, "GET",
         "/items/i%2F1"},
        {"the last item", [](Books b) { return done(b->item(S::ItemStep::last, std::nullopt)); }, view, "GET",
         "/items/step?go=last"},
        {"by a code in Eastern digits", [](Books b) { return done(b->itemByCode(QStringLiteral("۴۵"))); },
         view, "GET", "/items/by-code?code=45"},
        {"by an empty code", [](Books b) { return done(b->itemByCode(QString())); }, view, "GET",
         "/items/by-code?code="},
        {"next code", [](Books b) { return done(b->nextItemCode()); },
         ScriptedReply::json(200, R"({"code":"A2"})"), "GET", "/items/next-code"},
        {"new item", [input](Books b) { return done(b->save(input, std::nullopt)); }, view, "POST", "/items",
         inputJson},
        {"changed item", [input, over](Books b) { return done(b->save(input, over)); }, view, "PUT",
         "/items/i1", R"({"version":7,"item":)" + inputJson + "}"},
        {"deleted item", [](Books b) { return done(b->deleteItem(QStringLiteral("i1"))); }, none, "DELETE",
         "/items/i1"},
        {"no repricing", [](Books b) { return done(b->reprice({})); }, none, "PUT", "/items/prices", "[]"},
        {"items file", [](Books b) { return done(b->itemsFile(S::ReportFormat::xlsx)); },
         ScriptedReply::file("application/pdf", "%PDF"), "GET", "/items/file?format=xlsx&language=ar",
         std::nullopt, fileAccept},
        {"labels",
         [](Books b) {
             // An empty selection is still written as an empty array, and the sign flag travels in
             // the body while the language goes in the query.
             return done(b->itemLabels({{}, true}));
         },
         ScriptedReply::file("application/pdf", "%PDF"), "POST", "/items/labels?language=ar",
         R"({"lines":[],"isSign":true})", fileAccept},
        {"import items", [](Books b) { return done(b->importItems("rows", false)); }, imported, "POST",
         "/items/import?checkOnly=false"},
        {"import prices", [](Books b) { return done(b->importItemPrices("rows", true)); }, imported, "POST",
         "/items/prices/import?checkOnly=true"},
        {"discount",
         [](Books b) { return done(b->discount(QStringLiteral("e1"), *kit::Amount::parse(u"12.5"))); },
         changed, "POST", "/items/discount", R"({"listId":"e1","percent":"12.5"})"},
        {"change with nothing chosen",
         [](Books b) {
             // The two trailing arguments are both absent, and the expected body then has neither
             // of their keys.
             return done(
                 b->change({QStringLiteral("i1")}, S::ItemsChangeOf::colour, std::nullopt, std::nullopt));
         },
         changed, "POST", "/items/change", R"({"itemIds":["i1"],"what":"colour"})"},
        {"change of the reorder level",
         [](Books b) {
             // Only the last argument is given, and it arrives under "value" as the text "5",
             // since amounts are written as strings and not as JSON numbers.
             return done(b->change({QStringLiteral("i1")}, S::ItemsChangeOf::reorderLevel, std::nullopt,
                                   *kit::Amount::parse(u"5")));
         },
         changed, "POST", "/items/change", R"({"itemIds":["i1"],"what":"reorderLevel","value":"5"})"},
        {"merge", [](Books b) { return done(b->mergeItems(QStringLiteral("i1"), QStringLiteral("i2"))); },
         none, "POST", "/items/merge", R"({"from":"i1","to":"i2"})"},
        {"code moved",
         [](Books b) { return done(b->moveItemCode(QStringLiteral("٧٨"), QStringLiteral("i٢"))); }, none,
         "POST", "/items/move-code", R"({"code":"78","to":"i٢"})"},
        {"item lists", [](Books b) { return done(b->itemLists()); }, ScriptedReply::json(200, "[]"), "GET",
         "/item-lists"},
        {"new entry",
         [](Books b) { return done(b->addToList(S::ItemListKind::colour, {QStringLiteral("Red")})); }, entry,
         "POST", "/item-lists?kind=colour", R"({"name":"Red"})"},
        {"changed entry",
         [](Books b) {
             // The second field of the entry appears as "number"; the new entry row above leaves
             // it out and expects a body with the name alone. The id goes in the path and not in
             // the body.
             return done(b->changeList(QStringLiteral("e9"), {QStringLiteral("Red"), QStringLiteral("4")}));
         },
         entry, "PUT", "/item-lists/e9", R"({"name":"Red","number":"4"})"},
        {"deleted entry", [](Books b) { return done(b->deleteFromList(QStringLiteral("e9"))); }, none,
         "DELETE", "/item-lists/e9"},
    });
    // What the methods hand back.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::json(200, R"({"code":"A2"})"); });
    // The code is taken out of its wrapping object, so the caller gets the bare text.
    EXPECT_EQ(run(valueOf(books()->nextItemCode())), QStringLiteral("A2"));
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::json(200, R"({"count":3})"); });
    // Likewise the bare count, 3, and not the object around it.
    EXPECT_EQ(run(valueOf(books()->discount(QStringLiteral("e1"), *kit::Amount::parse(u"1")))), 3);
    // A 200 where a 204 is documented fails.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    EXPECT_TRUE(failure(done(books()->deleteFromList(QStringLiteral("e9")))));
}

// ownStore() takes the user's default store if it is in the given list and active, otherwise the
// first active store in list order, otherwise none.
TEST_F(StockBooksTest, TheStoreADocumentPreselects) {
    // The fields are filled by position, so a field added to or moved within StoreInfo shifts
    // these values. Only the id and the active flag matter to the choice.
    const auto store = [](const char *id, bool active) {
        return S::StoreInfo{QString::fromLatin1(id),
                            1,
                            QStringLiteral("n"),
                            std::nullopt,
                            QStringLiteral("b"),
                            std::nullopt,
                            std::nullopt,
                            active};
    };
    // One handler serves the whole refresh, so it picks the reply by the end of the path: the
    // defaults and the currency settings are objects, and whatever else is asked for is answered
    // with an empty list.
    auth.onAuthorised([](const RecordedRequest &request) {
        if (request.path.ends_with("/user-defaults/mine"))
            return ScriptedReply::json(200, R"({"userId":"u1","storeId":"D"})");
        if (request.path.ends_with("/currency-settings"))
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        return ScriptedReply::json(200, "[]");
    });
    // The same books are kept for the refresh and the cases, because the defaults that refresh()
    // loads are held by them.
    const Books open = books();
    run(done(open->refresh()));
    // Stops here if the defaults didn't load. Without them four of the five cases would still
    // pass, since only "the default after another" needs D to be known.
    ASSERT_TRUE(open->mine());
    struct Case {
        const char *name;
        QList<S::StoreInfo> stores;
        std::optional<QString> chosen;
    };
    // D is the default throughout. In the first case it is inactive, so B is taken as the first
    // active store; in the second it wins although the active B stands before it.
    const std::vector<Case> cases = {
        {"the default inactive",
         {store("D", false), store("B", true), store("C", true)},
         QStringLiteral("B")},
        {"the default after another", {store("B", true), store("D", true)}, QStringLiteral("D")},
        {"the default missing", {store("B", false), store("C", true)}, QStringLiteral("C")},
        {"nothing active", {store("D", false)}, std::nullopt},
        {"no stores", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<S::StoreInfo> chosen = open->ownStore(c.stores);
        // Compared as optionals, so a case that expects no store is checked without dereferencing
        // an empty result.
        EXPECT_EQ(chosen ? std::optional<QString>(chosen->id) : std::nullopt, c.chosen);
    }
    // Without defaults the first active store.
    EXPECT_EQ(books()->ownStore({store("B", false), store("C", true)})->id, QStringLiteral("C"));
}

TEST(ItemCardsTest, EmptyCardAndListEntries) {
    S::ItemCard card = kit::emptyCard(QStringLiteral("A 1"));
    // Compared as JSON objects, so the order of keys is irrelevant but an extra or missing key
    // fails.
    EXPECT_EQ(api::toJson(card).toObject(),
              api::parseJson(
                  R"({"code":"A 1","name":"","prices":{},"kind":"ready","isActive":true,"measure":"scale"})")
                  .toObject());
    // listEntry() gives a reference to the card's field for a kind. Each kind writes its own
    // position in allCases(), so the ids below show which field it reached: unit 0, type 3, colour
    // 6. Adding or reordering kinds changes these numbers.
    int index = 0;
    for (const S::ItemListKind kind : api::allCases<S::ItemListKind>())
        kit::listEntry(card, kind) = QString::number(index++);
    EXPECT_EQ(card.unitId, QStringLiteral("0"));
    EXPECT_EQ(card.typeId, QStringLiteral("3"));
    EXPECT_EQ(card.colourId, QStringLiteral("6"));
    kit::listEntry(card, S::ItemListKind::colour) = std::nullopt;
    EXPECT_EQ(card.colourId, std::nullopt);
    // Clearing the colour must leave the other entries alone, and filling entries leaves the
    // card's separate lists field unset.
    EXPECT_EQ(card.family2Id, QStringLiteral("5"));
    EXPECT_EQ(card.lists, std::nullopt);
}

} // namespace
