// The stock reports' long ordered query, the exploded item list, and the records' reading rules (the
// twelve moves, the key "in", the costing methods).
#include "api/StockReportsRows.h"

using namespace stock_reports_testing;

namespace {

// Every item of the report goes out once, in its fixed place, whatever order the caller set them in; a false
// flag is sent, an absent one is not; the file puts its layout first and its format and language last.
TEST_F(StockReportsOperationsTest, TheReportsLongQueryKeepsItsOrder) {
    // The members are set roughly from last to first, so a query built in the order of assignment
    // would not match the expected text.
    Ops::StockReportQuery every;
    every.sort = S::StockSort::available; // set first, sent last
    // The flag is optional, so false is a choice of its own and differs from unset: it must go out
    // as zeroCost=false.
    every.zeroCost = false;
    every.reorderReached = true;
    every.idleTo = QStringLiteral("2024-02-29");
    every.idleFrom = QStringLiteral("2024-02-01");
    every.stockTo = QStringLiteral("100");
    every.stockFrom = QStringLiteral("-5");
    every.show = S::StockShow::notZero;
    every.store2Id = QStringLiteral("s2");
    every.storeId = QStringLiteral("s1");
    every.to = QStringLiteral("2024-03-31");
    every.from = QStringLiteral("2024-03-01");
    every.hasOffer = false;
    every.hasDiscount = true;
    every.isScale = false;
    every.hasMoreCodes = true;
    every.belowCost = false;
    every.isActive = true;
    // A space in a query value is sent as %20, not as a plus sign, which gives F%209.
    every.foreignNumber = QStringLiteral("F 9");
    every.location = QStringLiteral("A/3");
    every.taxPercent = QStringLiteral("15");
    every.saleTo = QStringLiteral("9.5");
    every.saleFrom = QStringLiteral("1");
    every.purchaseTo = QStringLiteral("8");
    every.purchaseFrom = QStringLiteral("0.5");
    every.kind = S::ItemKind::rawMaterial;
    every.colourId = QStringLiteral("co");
    every.family2Id = QStringLiteral("f2");
    every.family1Id = QStringLiteral("f1");
    every.groupId = QStringLiteral("g");
    every.typeId = QStringLiteral("t");
    every.originId = QStringLiteral("o");
    every.unitId = QStringLiteral("u");
    every.supplierId = QStringLiteral("a1");
    // An unescaped & would end the value and start a new key, so it has to go out as %26.
    every.text = QStringLiteral("bolts & nuts");
    // Adjacent literals are joined without anything between them, so each & must be written out;
    // "f2" on its own line completes family2Id=. The text is compared whole, so a missing, extra,
    // misplaced or wrongly escaped item fails the test.
    const std::string everyItem =
        "text=bolts%20%26%20nuts&supplierId=a1&unitId=u&originId=o&typeId=t&groupId=g&family1Id=f1&family2Id="
        "f2"
        "&colourId=co&kind=rawMaterial&purchaseFrom=0.5&purchaseTo=8&saleFrom=1&saleTo=9.5&taxPercent=15"
        "&location=A%2F3&foreignNumber=F%209&isActive=true&belowCost=false&hasMoreCodes=true&isScale=false"
        "&hasDiscount=true&hasOffer=false&from=2024-03-01&to=2024-03-31&storeId=s1&store2Id=s2&show=notZero"
        "&stockFrom=-5&stockTo=100&idleFrom=2024-02-01&idleTo=2024-02-29&reorderReached=true&zeroCost=false"
        "&sort=available";
    EXPECT_EQ(sentQuery(server, client(), &api::Client::stockReport,
                        Ops::StockReport::Input{.path = company, .query = every}),
              everyItem);
    // The same filters are reused, so the expected text is the report's own query with the layout
    // put before it and the format and language after it.
    EXPECT_EQ(sentQuery(server, client(), &api::Client::stockReportFile,
                        Ops::StockReportFile::Input{.path = company,
                                                    .query = {S::StockLayout::detailed, every,
                                                              S::ReportFormat::xlsx, S::FileLanguage::ar}}),
              "layout=detailed&" + everyItem + "&format=xlsx&language=ar");

    // The sent text is filled in while the list of rows is being built, so all these requests have
    // gone out before the loop below starts. The trace there names a failed comparison, not a
    // request that failed earlier.
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    // An empty query is expected both for unset filters and for an empty list of ids, which must
    // not leave a bare itemIds= behind. Ids keep the caller's order, b before a, and are not
    // sorted. The movement's eight values are given by position, so moving a member of that query
    // would put values under the wrong keys.
    const std::vector<Row> rows = {
        {"a report with nothing chosen",
         sentQuery(server, client(), &api::Client::stockReport, Ops::StockReport::Input{.path = company}),
         ""},
        {"a file with nothing chosen",
         sentQuery(server, client(), &api::Client::stockReportFile,
                   Ops::StockReportFile::Input{
                       .path = company,
                       .query = {S::StockLayout::items, {}, S::ReportFormat::pdf, S::FileLanguage::en}}),
         "layout=items&format=pdf&language=en"},
        {"ids in their order",
         sentQuery(server, client(), &api::Client::itemQuantities,
                   Ops::ItemQuantities::Input{.path = company,
                                              .query = {{QStringLiteral("b"), QStringLiteral("a")}}}),
         "itemIds=b&itemIds=a"},
        {"no ids",
         sentQuery(server, client(), &api::Client::itemQuantities,
                   Ops::ItemQuantities::Input{.path = company}),
         ""},
        {"every movement item",
         sentQuery(server, client(), &api::Client::itemMovement,
                   Ops::ItemMovement::Input{.path = company,
                                            .query = {QStringLiteral("i 1"), QStringLiteral("2024-01-01"),
                                                      QStringLiteral("2024-01-31"), QStringLiteral("s1"),
                                                      QStringLiteral("a1"), QStringLiteral("m1"),
                                                      QStringLiteral("cc"), QStringLiteral("sam")}}),
         "itemId=i%201&from=2024-01-01&to=2024-01-31&storeId=s1&accountId=a1&salesmanId=m1&costCentreId=cc"
         "&author=sam"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

TEST_F(StockReportsOperationsTest, RecordsReadByTheirRules) {
    {
        SCOPED_TRACE("movement");
        // Applies a change inside the rows list, so a fault it causes is reported under rows[0]
        // and not at the top of the report.
        const auto firstRow = [](Change change) { return inside("rows", std::move(change)); };
        // The third value is the path the error must name, or std::nullopt where the edited report
        // must read. The JSON key is "in" although the C++ case is `_in`: a row carrying "_in"
        // instead is refused for its missing "in". Texts of moves match by exact letter case, so
        // "In" fails.
        expectReading<S::MovementReport>(
            QByteArray::fromStdString(movementJson),
            {
                {"as it is", asItIs(), std::nullopt},
                {"no rows", set("rows", QJsonArray()), std::nullopt},
                {"a move in other letter case", firstRow(set("move", QStringLiteral("In"))), "rows[0].move"},
                {"a move of no kind", firstRow(set("move", QStringLiteral("returned"))), "rows[0].move"},
                {"the quantity under its own name",
                 firstRow(both(drop("in"), set("_in", QStringLiteral("1")))), "rows[0].in"},
                {"no unit price", firstRow(drop("unitPrice")), "rows[0].unitPrice"},
                {"a number past 32 bits", firstRow(set("number", 2147483648.0)), "rows[0].number"},
                {"no name in English", drop("nameEn"), std::nullopt},
            });
    }
    {
        SCOPED_TRACE("report");
        // The count is not checked against the rows: a count of 9 with an empty list still reads.
        // Costs must be text, so the number 1 is refused.
        expectReading<S::StockReport>(
            QByteArray::fromStdString(reportJson),
            {
                {"as it is", asItIs(), std::nullopt},
                {"rows fewer than the count", both(set("count", 9), set("rows", QJsonArray())), std::nullopt},
                {"a cost as a number", inside("rows", set("cost", 1)), "rows[0].cost"},
                {"a supplier null", inside("rows", set("supplier", QJsonValue::Null)), std::nullopt},
                {"a count past 32 bits", set("count", 2147483648.0), "count"},
            });
    }
    {
        SCOPED_TRACE("quantities");
        // quantitiesJson is a list of one item. Cutting its first and last characters, the square
        // brackets, leaves the bare object, which works only while the list holds exactly one item
        // and has no space around it.
        const QByteArray one = QByteArray::fromStdString(quantitiesJson).mid(1).chopped(1);
        expectReading<S::ItemQuantities>(
            one, {
                     {"as it is", asItIs(), std::nullopt},
                     {"a cost null", set("cost", QJsonValue::Null), std::nullopt},
                     {"no stores", drop("stores"), "stores"},
                     {"a fractional store number", inside("stores", set("number", 1.5)), "stores[0].number"},
                 });
    }
    // Each move reads only as its own text; "in" is the case `_in` and is written back under "in".
    QStringList moves;
    // Joining all cases fixes both their texts and their order, so adding, renaming or moving a
    // case fails here until the expected list is changed too.
    for (const S::StockMove move : api::allCases<S::StockMove>())
        moves.append(api::wire(move));
    EXPECT_EQ(moves.join(QLatin1Char(',')), QStringLiteral("count,purchase,purchaseReturn,in,transferIn,sale,"
                                                           "saleReturn,out,transferOut,disposal,made,used"));
    const auto report = api::decodeJson<S::MovementReport>(QByteArray::fromStdString(movementJson));
    EXPECT_EQ(report.rows.first().move, S::StockMove::_in);
    // This is the row's quantity key, apart from the move whose text is also "in"; both appear in
    // the same row.
    EXPECT_TRUE(api::toJson(report.rows.first()).toObject().contains(QLatin1StringView("in")));
    // contains() is true for a key holding null as well, so this shows that the absent English
    // name is left out and not written as null.
    EXPECT_FALSE(api::toJson(report).toObject().contains(QLatin1StringView("nameEn")));
    // The method's text must match in letter case, and the next line shows that it has no default
    // when the key is missing.
    EXPECT_THROW(api::decodeJson<S::StockSettingsInfo>(R"({"costMethod":"Average"})"), api::DecodingError);
    EXPECT_THROW(api::decodeJson<S::StockSettingsInfo>(R"({})"), api::DecodingError);
    // Writing and reading agree on the list: an empty one is written as "items":[], and a missing
    // one is refused below instead of being taken as empty.
    EXPECT_EQ(api::toJson(S::OrderBySales{QStringLiteral("a"), QStringLiteral("b"), {}}).toObject(),
              api::parseJson(R"({"from":"a","to":"b","items":[]})").toObject());
    EXPECT_THROW(api::decodeJson<S::OrderBySales>(R"({"from":"a","to":"b"})"), api::DecodingError);
}

} // namespace
