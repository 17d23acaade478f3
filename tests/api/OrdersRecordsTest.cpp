// The records of orders, customer prices and item offers: the two meanings of "tax", the order views, the
// full customer-price list, the offers' changes and how a row's state reads.
#include "OrdersRows.h"

using namespace orders_testing;

namespace {

// "tax" is the treatment going out and the amount coming back, where the treatment is "taxTreatment".
TEST_F(OrdersTest, TaxIsTheTreatmentSentAndTheAmountRead) {
    EXPECT_EQ(api::toJson(orderInput()).toObject().value(QLatin1StringView("tax")),
              QStringLiteral("zeroRated"));
    // Optional fields that were not set are left out rather than written as null, while the
    // required list of lines is written even when empty.
    EXPECT_EQ(api::toJson(S::OrderInput{QStringLiteral("2024-03-01"), {}}).toObject(),
              api::parseJson(R"({"date":"2024-03-01","lines":[]})").toObject());

    // The reply is queued before the call that will receive it. ok() then throws if the reply
    // became another case, so the record below was read from a real 200 answer.
    server.enqueue(ScriptedReply::json(200, orderViewJson));
    const S::OrderView view =
        run(outputOf(client(), &api::Client::getOrder, Ops::GetOrder::Input{.path = order})).ok().body.json;
    EXPECT_EQ(view.tax, QStringLiteral("15.000"));
    EXPECT_EQ(view.taxTreatment, S::TaxTreatment::taxed);
    EXPECT_EQ(view.party->code, QStringLiteral("2101"));

    // Each record refuses the other's meaning of the key.
    EXPECT_THROW(api::decodeJson<S::OrderInput>(R"({"date":"d","lines":[],"tax":"15.000"})"),
                 api::DecodingError);
    // The text decodes as it stands, as shown above, and one key is replaced. The failure can
    // therefore come from nothing but an amount standing where a treatment belongs.
    QJsonObject treatmentAsAmount = api::parseJson(QByteArray::fromStdString(orderViewJson)).toObject();
    treatmentAsAmount.insert(QLatin1StringView("taxTreatment"), QStringLiteral("15.000"));
    EXPECT_THROW(api::decodeJson<S::OrderView>(QJsonDocument(treatmentAsAmount).toJson()),
                 api::DecodingError);
}

TEST_F(OrdersTest, OrderViewsReadByTheirRules) {
    using namespace reply_edits;
    // Each row changes one key of a reply that is otherwise readable. std::nullopt means the
    // edited reply must still be read; a text is the path at which decoding must fail, with a dot
    // between levels, as in "became.type". The number rows sit on either side of the 32-bit limit:
    // 2147483647 is read and 2147483648 is refused, the latter written as a double because it does
    // not fit an int.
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
            // These checks must hold for the accepted edits, so they lean on keys whose meaning no
            // such edit changes. The time with ".000Z" and the one without a fraction give the
            // same instant, and a null voidedAt reads like a missing one.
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
    // Two lines were sent and one comes back, because the result is what the reply holds and not
    // an echo of the request.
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
    // The errors key is required even when there is nothing to report; offerFileJson shows the
    // accepted form, an empty list.
    EXPECT_THROW(api::decodeJson<S::CustomerPriceFile>(R"({"prices":[]})"), api::DecodingError);
    const auto file = api::decodeJson<S::CustomerPriceFile>(QByteArray::fromStdString(priceFileJson));
    EXPECT_EQ(file.prices.first().nameEn, std::nullopt);
    // The arguments of an error have no fixed fields, so their keys land in a map. This "code" is
    // the argument Z9, distinct from the error's own code, item.unknown.
    EXPECT_EQ(file.errors.first().args.additionalProperties.value(QStringLiteral("code")),
              QStringLiteral("Z9"));
}

TEST_F(OrdersTest, OfferRecordsReadAndWriteByTheirRules) {
    // No id was passed to offer(), and the written object has no id key at all.
    EXPECT_EQ(api::toJson(offer("i1", "12")).toObject(),
              api::parseJson(R"({"itemId":"i1","quantity":"12","price":"8","startDate":"2024-03-01",)"
                             R"("endDate":"2024-03-31"})")
                  .toObject());
    // Both lists are written even when one is empty, so a change that only removes offers still
    // sends "offers":[].
    EXPECT_EQ(api::toJson(S::OfferChanges{{}, {QStringLiteral("f1")}}).toObject(),
              api::parseJson(R"({"offers":[],"removed":["f1"]})").toObject());
    const auto views = api::decodeJson<QList<S::OfferView>>(QByteArray::fromStdString(offersJson));
    // ASSERT ends the test here on a wrong size, since at(1) below would otherwise index past the
    // end.
    ASSERT_EQ(views.size(), 2);
    // The two offers complement each other: the first has an id and no cost, the second a cost and
    // no id. Their order in offersJson therefore matters.
    EXPECT_EQ(views.at(1).id, std::nullopt);
    EXPECT_EQ(views.at(0).cost, std::nullopt);
    EXPECT_THROW(api::decodeJson<S::OfferFile>(R"({"offers":[]})"), api::DecodingError);
    // Zero is an ordinary count, the answer when no offer was extended.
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
    // The four rows cover both statuses with and without conversion. The first row is the one that
    // settles precedence, as both conditions hold there.
    const std::vector<Row> rows = {
        {S::OrderStatus::voided, true, State::voided},
        {S::OrderStatus::voided, false, State::voided},
        {S::OrderStatus::open, true, State::converted},
        {S::OrderStatus::open, false, State::standing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(api::wire(r.status).toStdString() + (r.converted ? ", converted" : ""));
        // A summary tells conversion by a flag, while a whole order tells it by the presence of
        // its `became` link. Both records are built from the same row so that the two overloads of
        // documentState cannot drift apart.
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
    // The order in orderPageJson is voided and also has isConverted true, so the precedence is
    // checked on a decoded reply too.
    EXPECT_EQ(S::documentState(page.items.first()), State::voided);
}

} // namespace
