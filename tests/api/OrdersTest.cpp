// The eighteen operations of orders, customer prices and item offers over the loopback server: the request
// each one sends and the case each reply becomes; then the queries' order, the two meanings of "tax", the
// full customer-price list, the offers' changes and how a row's state reads.
#include "core/Pipeline.h"
#include "orders/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class OrdersTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::OrderPath order{company.workspaceId, company.companyId, QStringLiteral("o#7")};
const Ops::CustomerPricesPath customer{company.workspaceId, company.companyId, QStringLiteral("a?9")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string orderViewJson =
    R"({"id":"o#7","version":4,"kind":"quotation","status":"open","date":"2024-03-01","number":17,)"
    R"("paymentMode":"credit","party":{"id":"a1","code":"2101","nameAr":"Customer"},)"
    R"("taxTreatment":"taxed","pricesIncludeTax":false,"total":"100.000","discount":"0",)"
    R"("discountIsPercent":false,"discountAmount":"0","net":"100.000","tax":"15.000","grandTotal":"115.000",)"
    R"("author":"sam","createdAt":"2024-03-01T09:00:00.000Z","lines":[{"itemId":"i1","code":"A1",)"
    R"("name":"Bolt","quantity":"10","bonus":"0","price":"10","taxPercent":"15","total":"100.000",)"
    R"("purchasePrice":"7","salePrice":"10","taxBySalePrice":true}]})";
const std::string orderPageJson =
    R"({"totalCount":1,"grandTotal":"115.000","items":[{"id":"o1","kind":"delivery","status":"voided",)"
    R"("date":"2024-03-01","number":1,"net":"100","tax":"15","grandTotal":"115","isConverted":true,)"
    R"("author":"sam"}]})";
const std::string profitJson = R"({"net":"100","cost":"70","profit":"30","percent":"30",)"
                               R"("lines":[{"code":"A1","name":"Bolt","pieces":"10","net":"100","cost":"70",)"
                               R"("profit":"30"}]})";
const std::string pricesJson =
    R"([{"itemId":"i1","code":"A1","name":"Bolt","price":"9.5","discount":"0","discountIsPercent":false,)"
    R"("salePrice":"10"}])";
const std::string priceFileJson =
    R"({"prices":)" + pricesJson + R"(,"errors":[{"row":4,"code":"item.unknown","args":{"code":"Z9"}}]})";
const std::string offersJson =
    R"([{"id":"f1","itemId":"i1","code":"A1","name":"Bolt","quantity":"12","price":"8","startDate":"2024-03-01",)"
    R"("endDate":"2024-03-31","purchasePrice":"7","salePrice":"10"},{"itemId":"i2","code":"B2","name":"Nut",)"
    R"("quantity":"6","price":"1","startDate":"2024-03-01","endDate":"2024-03-31","purchasePrice":"0.5",)"
    R"("cost":"0.6","salePrice":"1.2"}])";
const std::string offerFileJson = R"({"offers":)" + offersJson + R"(,"errors":[]})";

S::OrderInput orderInput() {
    S::OrderInput input{QStringLiteral("2024-03-01"), {{QStringLiteral("i1"), QStringLiteral("10")}}};
    input.partyAccountId = QStringLiteral("a1");
    input.tax = S::TaxTreatment::zeroRated;
    input.clientRequestId = QStringLiteral("0b9d1f3e-5a47-4c2a-9d61-8f0e2b7c4a10");
    return input;
}
const std::string orderInputJson =
    R"({"date":"2024-03-01","lines":[{"itemId":"i1","quantity":"10"}],"partyAccountId":"a1",)"
    R"("tax":"zeroRated","clientRequestId":"0b9d1f3e-5a47-4c2a-9d61-8f0e2b7c4a10"})";

S::OfferInput offer(const char *itemId, const char *quantity, std::optional<QString> id = std::nullopt) {
    return {QString::fromLatin1(itemId),  QString::fromLatin1(quantity), QStringLiteral("8"),
            QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),  std::move(id)};
}

const RowsUnder row(prefix);

TEST_F(OrdersTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listOrders,
            Ops::ListOrders::Input{.path = company, .query = {.kind = S::OrderKind::supplierOrder}});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createOrder,
                      Ops::CreateOrder::Input{
                          .path = company, .query = {S::OrderKind::quotation}, .body = {orderInput()}});
    };
    const Call nextNumber = [](api::Client c) {
        return caseOf(c, &api::Client::nextOrderNumber,
                      Ops::NextOrderNumber::Input{
                          .path = company, .query = {S::OrderKind::delivery, QStringLiteral("2024-03-01")}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepOrder,
                      Ops::StepOrder::Input{.path = company,
                                            .query = {S::OrderKind::quotation, S::InvoiceStep::previous,
                                                      QStringLiteral("o#7")}});
    };
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::orderFile,
            Ops::OrderFile::Input{.path = order, .query = {true, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Call fileWithCodes = [](api::Client c) {
        return caseOf(
            c, &api::Client::orderFile,
            Ops::OrderFile::Input{
                .path = order, .query = {.format = S::ReportFormat::xlsx, .language = S::FileLanguage::en}});
    };
    const Call profit = [](api::Client c) {
        return caseOf(c, &api::Client::orderProfit, Ops::OrderProfit::Input{.path = order});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getOrder, Ops::GetOrder::Input{.path = order});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateOrder,
                      Ops::UpdateOrder::Input{.path = order, .body = {{4, orderInput()}}});
    };
    const Call voidOrder = [](api::Client c) {
        return caseOf(c, &api::Client::voidOrder,
                      Ops::VoidOrder::Input{.path = order, .body = {{4, QStringLiteral("duplicate")}}});
    };
    const Call prices = [](api::Client c) {
        return caseOf(c, &api::Client::listCustomerPrices, Ops::ListCustomerPrices::Input{.path = customer});
    };
    const Call savePrices = [](api::Client c) {
        return caseOf(c, &api::Client::saveCustomerPrices, Ops::SaveCustomerPrices::Input{.path = customer});
    };
    const Call pricesFile = [](api::Client c) {
        return caseOf(c, &api::Client::customerPricesFile,
                      Ops::CustomerPricesFile::Input{.path = customer,
                                                     .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call readPrices = [](api::Client c) {
        return caseOf(c, &api::Client::readCustomerPrices,
                      Ops::ReadCustomerPrices::Input{.path = customer, .body = {bytes("PK\x03\x04")}});
    };
    const Call offers = [](api::Client c) {
        return caseOf(c, &api::Client::listOffers,
                      Ops::ListOffers::Input{.path = company, .query = {.itemId = QStringLiteral("i1")}});
    };
    const Call saveOffers = [](api::Client c) {
        return caseOf(
            c, &api::Client::saveOffers,
            Ops::SaveOffers::Input{.path = company,
                                   .body = {{{offer("i1", "12", QStringLiteral("f1")), offer("i3", "2")},
                                             {QStringLiteral("f2")}}}});
    };
    const Call extend = [](api::Client c) {
        return caseOf(c, &api::Client::extendOffers,
                      Ops::ExtendOffers::Input{.path = company, .query = {{}, QStringLiteral("2024-06-30")}});
    };
    const Call offersFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::offersFile,
            Ops::OffersFile::Input{
                .path = company,
                .query = {{.name = QStringLiteral("bolt")}, S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    const Call readOffers = [](api::Client c) {
        return caseOf(c, &api::Client::readOffers,
                      Ops::ReadOffers::Input{.path = company, .body = {bytes("PK\x03\x04")}});
    };

    const ScriptedReply view = ScriptedReply::json(200, orderViewJson);
    const std::string offerChanges =
        R"({"offers":[{"itemId":"i1","quantity":"12","price":"8","startDate":"2024-03-01",)"
        R"("endDate":"2024-03-31","id":"f1"},{"itemId":"i3","quantity":"2","price":"8",)"
        R"("startDate":"2024-03-01","endDate":"2024-03-31"}],"removed":["f2"]})";
    checkOperations({
        row("list orders", list, "GET", "/orders?kind=supplierOrder", std::nullopt,
            ScriptedReply::json(200, orderPageJson), "ok"),
        row("list answered 204", list, "GET", "/orders?kind=supplierOrder", std::nullopt,
            ScriptedReply::empty(204), "undocumented"),
        row("create", create, "POST", "/orders?kind=quotation", orderInputJson, view, "ok"),
        row("create answered 201", create, "POST", "/orders?kind=quotation", orderInputJson,
            ScriptedReply::json(201, orderViewJson), "undocumented"),
        row("create refused", create, "POST", "/orders?kind=quotation", orderInputJson,
            ScriptedReply::error(422, "order.noLines"), "unprocessableContent"),
        row("next number", nextNumber, "GET", "/orders/next-number?kind=delivery&date=2024-03-01",
            std::nullopt, ScriptedReply::json(200, "18"), "ok"),
        row("step", step, "GET", "/orders/step?kind=quotation&go=previous&from=o%237", std::nullopt, view,
            "ok"),
        row("step past the end", step, "GET", "/orders/step?kind=quotation&go=previous&from=o%237",
            std::nullopt, ScriptedReply::error(404, "notFound"), "notFound"),
        accepting(row("file without codes", file, "GET",
                      "/orders/o%237/file?withoutCodes=true&format=pdf&language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file with codes", fileWithCodes, "GET", "/orders/o%237/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        row("profit", profit, "GET", "/orders/o%237/profit", std::nullopt,
            ScriptedReply::json(200, profitJson), "ok"),
        row("get", get, "GET", "/orders/o%237", std::nullopt, view, "ok"),
        row("get answered 503", get, "GET", "/orders/o%237", std::nullopt, ScriptedReply::error(503, "down"),
            "undocumented"),
        row("update", update, "PUT", "/orders/o%237", R"({"version":4,"order":)" + orderInputJson + "}", view,
            "ok"),
        row("update conflict", update, "PUT", "/orders/o%237",
            R"({"version":4,"order":)" + orderInputJson + "}", ScriptedReply::error(409, "order.changed"),
            "conflict"),
        row("void", voidOrder, "POST", "/orders/o%237/void", R"({"version":4,"reason":"duplicate"})", view,
            "ok"),
        row("customer prices", prices, "GET", "/customer-prices/a%3F9", std::nullopt,
            ScriptedReply::json(200, pricesJson), "ok"),
        row("customer prices answered 402", prices, "GET", "/customer-prices/a%3F9", std::nullopt,
            ScriptedReply::error(402, "pay"), "undocumented"),
        row("save no customer prices", savePrices, "PUT", "/customer-prices/a%3F9", "[]",
            ScriptedReply::json(200, "[]"), "ok"),
        accepting(row("customer prices file", pricesFile, "GET",
                      "/customer-prices/a%3F9/file?format=xlsx&language=en", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        uploading(row("read customer prices", readPrices, "POST", "/customer-prices/a%3F9/read", std::nullopt,
                      ScriptedReply::json(200, priceFileJson), "ok"),
                  "PK\x03\x04"),
        row("offers", offers, "GET", "/item-offers?itemId=i1", std::nullopt,
            ScriptedReply::json(200, offersJson), "ok"),
        row("save offers", saveOffers, "POST", "/item-offers", offerChanges,
            ScriptedReply::json(200, offersJson), "ok"),
        row("save offers forbidden", saveOffers, "POST", "/item-offers", offerChanges,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
        row("extend every offer", extend, "POST", "/item-offers/extend?until=2024-06-30", std::nullopt,
            ScriptedReply::json(200, R"({"count":0})"), "ok"),
        accepting(row("offers file", offersFile, "GET", "/item-offers/file?name=bolt&format=csv&language=ar",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        uploading(row("read offers", readOffers, "POST", "/item-offers/read", std::nullopt,
                      ScriptedReply::json(200, offerFileJson), "ok"),
                  "PK\x03\x04"),
        uploading(row("read offers answered 204", readOffers, "POST", "/item-offers/read", std::nullopt,
                      ScriptedReply::empty(204), "undocumented"),
                  "PK\x03\x04"),
    });
}

TEST_F(OrdersTest, QueriesSendPresentItemsInTheirOrder) {
    const QString day = QStringLiteral("2024-03-05");
    EXPECT_EQ(sentQuery(server, client(), &api::Client::listOrders,
                        Ops::ListOrders::Input{.path = company,
                                               .query = {.kind = S::OrderKind::quotation,
                                                         .number = 12,
                                                         .from = day,
                                                         .to = day,
                                                         .accountId = QStringLiteral("a 1"),
                                                         .salesmanId = QStringLiteral("s1"),
                                                         .itemId = QStringLiteral("i1"),
                                                         .isConverted = false,
                                                         .text = QStringLiteral("bolts & nuts"),
                                                         .page = 2,
                                                         .pageSize = 100}}),
              "kind=quotation&number=12&from=2024-03-05&to=2024-03-05&accountId=a%201&salesmanId=s1"
              "&itemId=i1&isConverted=false&text=bolts%20%26%20nuts&page=2&pageSize=100");
    EXPECT_EQ(sentQuery(server, client(), &api::Client::stepOrder,
                        Ops::StepOrder::Input{.path = company,
                                              .query = {S::OrderKind::supplierOrder, S::InvoiceStep::last}}),
              "kind=supplierOrder&go=last");

    // The offers' filter leads every query that carries it, whatever order the caller filled it in.
    Ops::OfferFilterQuery some;
    some.quantityTo = QStringLiteral("50");
    some.endFrom = day;
    Ops::OfferFilterQuery every{
        QStringLiteral("i1"), QStringLiteral("A1"), QStringLiteral("Bolt"), day, day, day, day,
        QStringLiteral("1"),  QStringLiteral("50"), QStringLiteral("x")};
    const std::string everyItem = "itemId=i1&code=A1&name=Bolt&startFrom=2024-03-05&startTo=2024-03-05"
                                  "&endFrom=2024-03-05&endTo=2024-03-05&quantityFrom=1&quantityTo=50&on=x";
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    const auto listed = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(server, client(), &api::Client::listOffers,
                         Ops::ListOffers::Input{.path = company, .query = filter});
    };
    const auto extended = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(
            server, client(), &api::Client::extendOffers,
            Ops::ExtendOffers::Input{.path = company, .query = {filter, QStringLiteral("2024-12-31")}});
    };
    const auto rendered = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(server, client(), &api::Client::offersFile,
                         Ops::OffersFile::Input{
                             .path = company, .query = {filter, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    const std::vector<Row> rows = {
        {"list, no filter", listed({}), ""},
        {"list, two items", listed(some), "endFrom=2024-03-05&quantityTo=50"},
        {"list, every item", listed(every), everyItem},
        {"extend, no filter", extended({}), "until=2024-12-31"},
        {"extend, every item", extended(every), everyItem + "&until=2024-12-31"},
        {"file, no filter", rendered({}), "format=pdf&language=en"},
        {"file, two items", rendered(some), "endFrom=2024-03-05&quantityTo=50&format=pdf&language=en"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

// "tax" is the treatment going out and the amount coming back, where the treatment is "taxTreatment".
TEST_F(OrdersTest, TaxIsTheTreatmentSentAndTheAmountRead) {
    EXPECT_EQ(api::toJson(orderInput()).toObject().value(QLatin1StringView("tax")),
              QStringLiteral("zeroRated"));
    EXPECT_EQ(api::toJson(S::OrderInput{QStringLiteral("2024-03-01"), {}}).toObject(),
              api::parseJson(R"({"date":"2024-03-01","lines":[]})").toObject());

    server.enqueue(ScriptedReply::json(200, orderViewJson));
    const S::OrderView view =
        run(outputOf(client(), &api::Client::getOrder, Ops::GetOrder::Input{.path = order})).ok().body.json;
    EXPECT_EQ(view.tax, QStringLiteral("15.000"));
    EXPECT_EQ(view.taxTreatment, S::TaxTreatment::taxed);
    EXPECT_EQ(view.party->code, QStringLiteral("2101"));

    // Each record refuses the other's meaning of the key.
    EXPECT_THROW(api::decodeJson<S::OrderInput>(R"({"date":"d","lines":[],"tax":"15.000"})"),
                 api::DecodingError);
    QJsonObject treatmentAsAmount = api::parseJson(QByteArray::fromStdString(orderViewJson)).toObject();
    treatmentAsAmount.insert(QLatin1StringView("taxTreatment"), QStringLiteral("15.000"));
    EXPECT_THROW(api::decodeJson<S::OrderView>(QJsonDocument(treatmentAsAmount).toJson()),
                 api::DecodingError);
}

TEST_F(OrdersTest, OrderViewsReadByTheirRules) {
    using namespace reply_edits;
    expectReading<S::OrderView>(
        QByteArray::fromStdString(orderViewJson),
        {
            {"an unknown key", set("branchId", QStringLiteral("b1")), std::nullopt},
            {"voidedAt null", set("voidedAt", QJsonValue::Null), std::nullopt},
            {"created without a fraction", set("createdAt", QStringLiteral("2024-03-01T09:00:00Z")),
             std::nullopt},
            {"largest number", set("number", 2147483647), std::nullopt},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"kind in other letter case", set("kind", QStringLiteral("Quotation")), QStringLiteral("kind")},
            {"no author", drop("author"), QStringLiteral("author")},
            {"author null", set("author", QJsonValue::Null), QStringLiteral("author")},
            {"became without its type", set("became", api::parseJson(R"({"id":"i1"})")),
             QStringLiteral("became.type")},
        },
        [](const S::OrderView &view, const QJsonObject &) {
            EXPECT_EQ(view.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
            EXPECT_EQ(view.voidedAt, std::nullopt);
            EXPECT_EQ(view.became, std::nullopt);
        });
}

// The screen sends every line whole, a zero discount and a false flag included; the server keeps nothing
// that the list leaves out.
TEST_F(OrdersTest, CustomerPricesSaveTheWholeListWithEveryField) {
    const QList<S::CustomerPriceInput> lines = {
        {QStringLiteral("i1"), QStringLiteral("A1"), QStringLiteral("9.5"), QStringLiteral("0"), false},
        {QStringLiteral("i2"), QStringLiteral("B2"), QStringLiteral("20"), QStringLiteral("10"), true},
    };
    server.enqueue(ScriptedReply::json(200, pricesJson));
    const QList<S::CustomerPriceView> saved =
        run(outputOf(client(), &api::Client::saveCustomerPrices,
                     Ops::SaveCustomerPrices::Input{.path = customer, .body = {lines}}))
            .ok()
            .body.json;
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(
        sameJson(server.lastRequest().body,
                 R"([{"itemId":"i1","code":"A1","price":"9.5","discount":"0","discountIsPercent":false},)"
                 R"({"itemId":"i2","code":"B2","price":"20","discount":"10","discountIsPercent":true}])"))
        << server.lastRequest().body;

    // Reading: a price without its sale price fails the whole list; a file without its errors fails.
    EXPECT_THROW(api::decodeJson<QList<S::CustomerPriceView>>(
                     R"([{"itemId":"i1","code":"A1","name":"Bolt","price":"9","discount":"0",)"
                     R"("discountIsPercent":false}])"),
                 api::DecodingError);
    EXPECT_THROW(api::decodeJson<S::CustomerPriceFile>(R"({"prices":[]})"), api::DecodingError);
    const auto file = api::decodeJson<S::CustomerPriceFile>(QByteArray::fromStdString(priceFileJson));
    EXPECT_EQ(file.prices.first().nameEn, std::nullopt);
    EXPECT_EQ(file.errors.first().args.additionalProperties.value(QStringLiteral("code")),
              QStringLiteral("Z9"));
}

TEST_F(OrdersTest, OfferRecordsReadAndWriteByTheirRules) {
    EXPECT_EQ(api::toJson(offer("i1", "12")).toObject(),
              api::parseJson(R"({"itemId":"i1","quantity":"12","price":"8","startDate":"2024-03-01",)"
                             R"("endDate":"2024-03-31"})")
                  .toObject());
    EXPECT_EQ(api::toJson(S::OfferChanges{{}, {QStringLiteral("f1")}}).toObject(),
              api::parseJson(R"({"offers":[],"removed":["f1"]})").toObject());
    const auto views = api::decodeJson<QList<S::OfferView>>(QByteArray::fromStdString(offersJson));
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views.at(1).id, std::nullopt);
    EXPECT_EQ(views.at(0).cost, std::nullopt);
    EXPECT_THROW(api::decodeJson<S::OfferFile>(R"({"offers":[]})"), api::DecodingError);
    EXPECT_EQ(api::decodeJson<S::OffersExtended>(R"({"count":0})").count, 0);
}

// Voided outranks converted, and converted outranks standing, in rows and in whole orders alike.
TEST_F(OrdersTest, RowStateReadsVoidedThenConvertedThenStanding) {
    using State = api::DocumentState;
    struct Row {
        S::OrderStatus status;
        bool converted;
        State state;
    };
    const std::vector<Row> rows = {
        {S::OrderStatus::voided, true, State::voided},
        {S::OrderStatus::voided, false, State::voided},
        {S::OrderStatus::open, true, State::converted},
        {S::OrderStatus::open, false, State::standing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(api::wire(r.status).toStdString() + (r.converted ? ", converted" : ""));
        S::OrderSummary summary;
        summary.status = r.status;
        summary.isConverted = r.converted;
        EXPECT_EQ(S::documentState(summary), r.state);
        S::OrderView view;
        view.status = r.status;
        if (r.converted)
            view.became = S::RowLink{QStringLiteral("invoice"), QStringLiteral("v1")};
        EXPECT_EQ(S::documentState(view), r.state);
    }
    const auto page = api::decodeJson<S::OrderPage>(QByteArray::fromStdString(orderPageJson));
    EXPECT_EQ(S::documentState(page.items.first()), State::voided);
}

} // namespace
