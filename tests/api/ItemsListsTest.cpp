// The item operations' queries in their order, the versioned update and the free-form lists carried back as
// they came.
#include "api/ItemsRows.h"

using namespace items_testing;

namespace {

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

} // namespace
