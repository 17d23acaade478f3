// The nine stock report operations over the loopback server: the request each one sends and the case each
// reply becomes; then the report's long ordered query, the exploded item list, and the records' reading
// rules (the twelve moves, the key "in", the costing methods).
#include "core/Pipeline.h"
#include "stockreports/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

using namespace testing_support;
using namespace reply_edits;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class StockReportsOperationsTest : public ApiFixture {};

using Call = OperationCall;

const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/stock";

const std::string quantitiesJson =
    R"([{"itemId":"i1","available":"4","cost":"2.5","stores":[{"storeId":"s1","number":1,"quantity":"4"}]}])";
const std::string rowJson =
    R"({"itemId":"i1","code":"A1","name":"Bolt","reorderLevel":"0","purchasePrice":"1","purchaseWithTax":"1.15",)"
    R"("cost":"1","salePrice":"2","wholesalePrice":"1.5","taxPercent":"15","carriedForward":"0","counted":"0",)"
    R"("purchased":"10","in":"0","totalIn":"10","sold":"4","out":"0","disposed":"0","totalOut":"4",)"
    R"("available":"6","laterIn":"0","laterOut":"0","current":"6","value":"6"})";
const std::string reportJson = R"({"count":1,"totalQuantity":"6","totalValue":"6","rows":[)" + rowJson + "]}";
const std::string movementJson =
    R"({"itemId":"i1","code":"A1","name":"Bolt","carriedForward":"0","totalIn":"10","totalOut":"4",)"
    R"("balance":"6","rows":[{"documentType":"invoice","documentId":"d1","move":"in","date":"2024-03-01",)"
    R"("number":5,"in":"10","out":"0","balance":"10","unitPrice":"1","party":null,"storeId":"s1"}]})";

const RowsUnder row(prefix);

TEST_F(StockReportsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call settings = [](api::Client c) {
        return caseOf(c, &api::Client::stockSettings, Ops::StockSettings::Input{.path = company});
    };
    const Call saveSettings = [](api::Client c) {
        return caseOf(c, &api::Client::saveStockSettings,
                      Ops::SaveStockSettings::Input{.path = company, .body = {{S::CostMethod::average}}});
    };
    const Call quantities = [](api::Client c) {
        return caseOf(c, &api::Client::itemQuantities,
                      Ops::ItemQuantities::Input{.path = company,
                                                 .query = {{QStringLiteral("a b"), QStringLiteral("c")}}});
    };
    const Call stock = [](api::Client c) {
        return caseOf(
            c, &api::Client::itemStock,
            Ops::ItemStock::Input{.path = {company.workspaceId, company.companyId, QStringLiteral("i#1")}});
    };
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::stockReport,
                      Ops::StockReport::Input{.path = company, .query = {.show = S::StockShow::null}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::stockReportFile,
                      Ops::StockReportFile::Input{
                          .path = company,
                          .query = {S::StockLayout::asOf, {}, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    const Call orderFile = [](api::Client c) {
        const S::OrderBySales order{QStringLiteral("2024-01-01"),
                                    QStringLiteral("2024-01-31"),
                                    {{QStringLiteral("i1"), QStringLiteral("3")}}};
        return caseOf(c, &api::Client::orderBySalesFile,
                      Ops::OrderBySalesFile::Input{.path = company,
                                                   .query = {S::ReportFormat::xlsx, S::FileLanguage::ar},
                                                   .body = {order}});
    };
    const Call movement = [](api::Client c) {
        return caseOf(c, &api::Client::itemMovement,
                      Ops::ItemMovement::Input{.path = company, .query = {.itemId = QStringLiteral("i1")}});
    };
    const Call movementFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::itemMovementFile,
            Ops::ItemMovementFile::Input{
                .path = company,
                .query = {{.itemId = QStringLiteral("i1")}, S::ReportFormat::csv, S::FileLanguage::ar}});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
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

// Every item of the report goes out once, in its fixed place, whatever order the caller set them in; a false
// flag is sent, an absent one is not; the file puts its layout first and its format and language last.
TEST_F(StockReportsOperationsTest, TheReportsLongQueryKeepsItsOrder) {
    Ops::StockReportQuery every;
    every.sort = S::StockSort::available; // set first, sent last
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
    every.text = QStringLiteral("bolts & nuts");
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
    EXPECT_EQ(sentQuery(server, client(), &api::Client::stockReportFile,
                        Ops::StockReportFile::Input{.path = company,
                                                    .query = {S::StockLayout::detailed, every,
                                                              S::ReportFormat::xlsx, S::FileLanguage::ar}}),
              "layout=detailed&" + everyItem + "&format=xlsx&language=ar");

    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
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
        const auto firstRow = [](Change change) { return inside("rows", std::move(change)); };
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
    for (const S::StockMove move : api::allCases<S::StockMove>())
        moves.append(api::wire(move));
    EXPECT_EQ(moves.join(QLatin1Char(',')), QStringLiteral("count,purchase,purchaseReturn,in,transferIn,sale,"
                                                           "saleReturn,out,transferOut,disposal,made,used"));
    const auto report = api::decodeJson<S::MovementReport>(QByteArray::fromStdString(movementJson));
    EXPECT_EQ(report.rows.first().move, S::StockMove::_in);
    EXPECT_TRUE(api::toJson(report.rows.first()).toObject().contains(QLatin1StringView("in")));
    EXPECT_FALSE(api::toJson(report).toObject().contains(QLatin1StringView("nameEn")));
    EXPECT_THROW(api::decodeJson<S::StockSettingsInfo>(R"({"costMethod":"Average"})"), api::DecodingError);
    EXPECT_THROW(api::decodeJson<S::StockSettingsInfo>(R"({})"), api::DecodingError);
    EXPECT_EQ(api::toJson(S::OrderBySales{QStringLiteral("a"), QStringLiteral("b"), {}}).toObject(),
              api::parseJson(R"({"from":"a","to":"b","items":[]})").toObject());
    EXPECT_THROW(api::decodeJson<S::OrderBySales>(R"({"from":"a","to":"b"})"), api::DecodingError);
}

} // namespace
