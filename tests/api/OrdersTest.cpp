// The eighteen operations of orders, customer prices and item offers over the loopback server: the request
// each one sends and the case each reply becomes; then the queries' order (the records' rules are in
// OrdersRecordsTest.cpp).
#include "OrdersRows.h"

using namespace orders_testing;

namespace {

// The lambdas come first and the table after them. Each lambda sends one fixed request and returns
// the name of the case its reply became; the table pairs it with the expected request, a scripted
// reply and the expected name. Keeping the reply out of the lambda lets one call serve several
// rows, such as `list` with a 200 and with a 204.
TEST_F(OrdersTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The client is a parameter and nothing is captured, so a call can be stored and run later,
    // once the table is checked.
    const Call list = [](api::Client c) {
        // Only the kind is set. The other query items stay absent, and the expected path ends at
        // "?kind=supplierOrder" with no empty keys after it.
        return caseOf(
            c, &api::Client::listOrders,
            Ops::ListOrders::Input{.path = company, .query = {.kind = S::OrderKind::supplierOrder}});
    };
    // The kind travels in the query and the order in the body, so the expected body is exactly
    // orderInputJson, without a kind.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createOrder,
                      Ops::CreateOrder::Input{
                          .path = company, .query = {S::OrderKind::quotation}, .body = {orderInput()}});
    };
    // The reply to this one is a bare JSON number, 18, with no object around it.
    const Call nextNumber = [](api::Client c) {
        return caseOf(c, &api::Client::nextOrderNumber,
                      Ops::NextOrderNumber::Input{
                          .path = company, .query = {S::OrderKind::delivery, QStringLiteral("2024-03-01")}});
    };
    // The last item is the order to step from. Escaping applies in the query as it does in the
    // path, so "o#7" is sent as from=o%237. One row answers 404, and stepping past the end then
    // reads as the notFound case.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepOrder,
                      Ops::StepOrder::Input{.path = company,
                                            .query = {S::OrderKind::quotation, S::InvoiceStep::previous,
                                                      QStringLiteral("o#7")}});
    };
    // The leading true is withoutCodes, sent as "withoutCodes=true" ahead of the format and
    // language.
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::orderFile,
            Ops::OrderFile::Input{.path = order, .query = {true, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    // withoutCodes is left unset here, and the expected query has no such key instead of
    // "withoutCodes=false". The designated names are needed because the first member is skipped.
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
    // The 4 is the version, the same one orderViewJson carries. It stands beside the order in the
    // body, which becomes {"version":4,"order":{...}}, so the order's own fields are one level
    // deeper than in create. The 409 row sends the same body and must read as conflict.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateOrder,
                      Ops::UpdateOrder::Input{.path = order, .body = {{4, orderInput()}}});
    };
    // The body holds the version and the reason; the order itself is named by the path alone.
    const Call voidOrder = [](api::Client c) {
        return caseOf(c, &api::Client::voidOrder,
                      Ops::VoidOrder::Input{.path = order, .body = {{4, QStringLiteral("duplicate")}}});
    };
    const Call prices = [](api::Client c) {
        return caseOf(c, &api::Client::listCustomerPrices, Ops::ListCustomerPrices::Input{.path = customer});
    };
    // No body is given, so the default list is sent. The expected body is "[]" and not an absent
    // one, which is how an empty list of prices still reaches the server.
    const Call savePrices = [](api::Client c) {
        return caseOf(c, &api::Client::saveCustomerPrices, Ops::SaveCustomerPrices::Input{.path = customer});
    };
    const Call pricesFile = [](api::Client c) {
        return caseOf(c, &api::Client::customerPricesFile,
                      Ops::CustomerPricesFile::Input{.path = customer,
                                                     .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    // The upload is raw bytes, not JSON. Its row therefore gives std::nullopt as the JSON body and
    // checks the bytes through uploading().
    const Call readPrices = [](api::Client c) {
        return caseOf(c, &api::Client::readCustomerPrices,
                      Ops::ReadCustomerPrices::Input{.path = customer, .body = {bytes("PK\x03\x04")}});
    };
    const Call offers = [](api::Client c) {
        return caseOf(c, &api::Client::listOffers,
                      Ops::ListOffers::Input{.path = company, .query = {.itemId = QStringLiteral("i1")}});
    };
    // The first offer has an id and the second has none, so one request covers both shapes. The
    // second list holds the ids to remove; it is separate from the offers and is sent under
    // "removed".
    const Call saveOffers = [](api::Client c) {
        return caseOf(
            c, &api::Client::saveOffers,
            Ops::SaveOffers::Input{.path = company,
                                   .body = {{{offer("i1", "12", QStringLiteral("f1")), offer("i3", "2")},
                                             {QStringLiteral("f2")}}}});
    };
    // The empty braces are the filter. With nothing in it, the query carries "until" alone, and
    // the body is absent although the method is POST.
    const Call extend = [](api::Client c) {
        return caseOf(c, &api::Client::extendOffers,
                      Ops::ExtendOffers::Input{.path = company, .query = {{}, QStringLiteral("2024-06-30")}});
    };
    // The filter is a nested record inside the query, yet its items are sent flat: name=bolt comes
    // first, then the format and the language.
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

    // One reply serves the create, step, get, update and void rows, since all of them answer with
    // a whole order.
    const ScriptedReply view = ScriptedReply::json(200, orderViewJson);
    // The expected body for saveOffers, used by the accepted and the forbidden row alike: the
    // request must be the same whatever the answer. The "id" key follows "endDate" in the first
    // offer and is missing from the second.
    const std::string offerChanges =
        R"({"offers":[{"itemId":"i1","quantity":"12","price":"8","startDate":"2024-03-01",)"
        R"("endDate":"2024-03-31","id":"f1"},{"itemId":"i3","quantity":"2","price":"8",)"
        R"("startDate":"2024-03-01","endDate":"2024-03-31"}],"removed":["f2"]})";
    // Columns are the label, the call, the method, the path below the prefix, the JSON body or
    // std::nullopt, the scripted reply and the expected case. A status the operation does not
    // document becomes "undocumented" even when it signals success: 201 for create, 204 for list.
    // accepting() is for operations that return files, whose Accept list differs from the JSON
    // one. The "file with codes" row asks for xlsx and is answered with text/csv, and it is still
    // "ok", so the format asked for does not restrict the reply's type.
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

// Query items are compared as one exact text, so a changed order, a missing key or a different
// escape fails the test.
TEST_F(OrdersTest, QueriesSendPresentItemsInTheirOrder) {
    const QString day = QStringLiteral("2024-03-05");
    // Each item is set, and the expected text lists them in the order of the fields.
    // isConverted=false must appear, because a present false is a filter and differs from an
    // absent one. In the text the ampersand is sent as %26; left bare it would split "bolts &
    // nuts" into two items. Spaces are sent as %20, not as a plus sign.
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
    // The id to step from is left out, and so is its key; compare the "from=o%237" that the step
    // rows expect.
    EXPECT_EQ(sentQuery(server, client(), &api::Client::stepOrder,
                        Ops::StepOrder::Input{.path = company,
                                              .query = {S::OrderKind::supplierOrder, S::InvoiceStep::last}}),
              "kind=supplierOrder&go=last");

    // The offers' filter leads every query that carries it, whatever order the caller filled it in.
    Ops::OfferFilterQuery some;
    // quantityTo is assigned before endFrom, but the rows below expect endFrom first: the position
    // of the field decides, not the order of assignment.
    some.quantityTo = QStringLiteral("50");
    some.endFrom = day;
    // The values are positional and must follow the order of the fields. Four neighbouring dates
    // are equal, so it is the key names in everyItem that tell them apart.
    Ops::OfferFilterQuery every{
        QStringLiteral("i1"), QStringLiteral("A1"), QStringLiteral("Bolt"), day, day, day, day,
        QStringLiteral("1"),  QStringLiteral("50"), QStringLiteral("x")};
    // Kept as the filter's part alone, so that the row for extend can append "&until=2024-12-31"
    // to the same text.
    const std::string everyItem = "itemId=i1&code=A1&name=Bolt&startFrom=2024-03-05&startTo=2024-03-05"
                                  "&endFrom=2024-03-05&endTo=2024-03-05&quantityFrom=1&quantityTo=50&on=x";
    // `sent` holds the query already captured from the server, not a call still to be made.
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    // This helper and the next two put the same filter into three different operations, and each
    // returns the query text the server received. The list query is the filter itself, with
    // nothing after it.
    const auto listed = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(server, client(), &api::Client::listOffers,
                         Ops::ListOffers::Input{.path = company, .query = filter});
    };
    // The date is fixed, so "until" must follow the filter, or stand alone when the filter is
    // empty.
    const auto extended = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(
            server, client(), &api::Client::extendOffers,
            Ops::ExtendOffers::Input{.path = company, .query = {filter, QStringLiteral("2024-12-31")}});
    };
    // Format and language are fixed and come after the filter's items, with no stray ampersand in
    // front when there are none.
    const auto rendered = [&](Ops::OfferFilterQuery filter) {
        return sentQuery(server, client(), &api::Client::offersFile,
                         Ops::OffersFile::Input{
                             .path = company, .query = {filter, S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    // The requests are sent while this list is being built, one after another, since a braced list
    // is evaluated from left to right. The loop below merely compares texts. An empty filter on
    // the plain list gives an empty query, the one row where nothing at all is sent.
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
        // The rows share one assertion, so the label is what tells which of them failed.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

} // namespace
