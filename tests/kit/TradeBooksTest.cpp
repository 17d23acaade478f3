// The books' trade methods, each by the request it sends: invoices, customer prices and offers; what a
// refusal, another success status or a number too large for its query item does to a call (orders, sales
// papers and serial numbers are in TradePapersBooksTest.cpp).
#include "kit/TradeRows.h"

using namespace trade_testing;

namespace {

// Checks the requests that trade calls produce and how replies come back as results or errors.
// Tables of SentRequest rows pair a call with its expected HTTP method, encoded target and body,
// and checkRequests takes them together with books(). Other tests script a reply first, then start
// the call through run for its result or failure for its error, so the script has to come before
// the call. Where a call must be refused locally, server.requests() has to stay empty. The closing
// test compares two filters directly, without the fixture.
TEST_F(TradeBooksTest, InvoiceMethodsSendTheirRequests) {
    kit::InvoiceSearch every;
    every.number = 12;
    // A lone space is a real criterion here: it is neither trimmed nor dropped, and arrives as
    // reference=%20.
    every.reference = u" "_s;
    every.from = isoDay("2024-01-01");
    every.to = isoDay("2024-01-31");
    // A null string that has been set is not the same as a criterion left unset: it is sent as an
    // empty "storeId=", while the bare search has no storeId item at all.
    every.storeId = QString();
    // The id alone travels, as accountId=a%201; the second text must not show up anywhere in the
    // expected target.
    every.account = accountOf("a 1", "not sent");
    every.salesman = accountOf("s1");
    every.payment = S::PaymentMode::card;
    every.status = S::InvoiceStatus::waiting;
    // The ampersand has to be encoded as x%26y, or the server would read "y" as the start of
    // another query item.
    every.text = u"x&y"_s;
    S::InvoiceInput invoice;
    invoice.date = u"2024-06-01"_s;
    invoice.storeId = u"st1"_s;
    invoice.lines = {{u"i1"_s, u"2"_s, u"5.5"_s}};
    invoice.clientRequestId = u"REQ"_s;
    // The body is compared as text, so the order of the keys matters. Quantity and price stay JSON
    // strings, and fields of the input that were not filled in are absent rather than null. The
    // same text serves the new invoice as the whole body and the changed one nested under
    // "invoice".
    const std::string invoiceJson = R"({"date":"2024-06-01","storeId":"st1",)"
                                    R"("lines":[{"itemId":"i1","quantity":"2","price":"5.5"}],)"
                                    R"("clientRequestId":"REQ"})";
    // An invoice already held supplies two things: its id for the path, where v/1 becomes v%2F1 so
    // that the slash does not split the segment, and its version 4 for the body. Handing it to
    // save turns the POST with a kind into a PUT whose target carries no kind.
    const auto held = viewOf<S::InvoiceView>("v/1", 4);
    // Each row gives a name, the call, the HTTP method, the target and the body, with "" where no
    // body is expected. The calls have different result types; passing them through ended lets
    // them share one row type. Lambdas capture their inputs by value, so each row keeps its own
    // copy.
    const std::vector<SentRequest> rows = {
        {"a bare search", [](auto &b) { return ended(b.invoices(S::InvoiceKind::sale, {}, 1)); }, "GET",
         "/invoices?kind=sale&page=1&pageSize=100", ""},
        {"every criterion",
         [every](auto &b) { return ended(b.invoices(S::InvoiceKind::purchaseReturn, every, 3)); }, "GET",
         "/invoices?kind=purchaseReturn&number=12&reference=%20&from=2024-01-01&to=2024-01-31&storeId=&"
         "accountId=a%201&salesmanId=s1&paymentMode=card&status=waiting&text=x%26y&page=3&pageSize=100",
         ""},
        {"one invoice", [](auto &b) { return ended(b.invoice(u"v/1"_s)); }, "GET", "/invoices/v%2F1", ""},
        {"the first",
         [](auto &b) {
             // With neither a starting invoice nor a status, the step sends just kind and go; the
             // two empty optionals leave no empty items behind.
             return ended(b.invoice(S::InvoiceKind::sale, S::InvoiceStep::first, std::nullopt, std::nullopt));
         },
         "GET", "/invoices/step?kind=sale&go=first", ""},
        {"the next held one",
         [](auto &b) {
             // The starting invoice goes out as from=v1 and the status as status=held, both after
             // kind and go.
             return ended(
                 b.invoice(S::InvoiceKind::purchase, S::InvoiceStep::next, u"v1"_s, S::InvoiceStatus::held));
         },
         "GET", "/invoices/step?kind=purchase&go=next&from=v1&status=held", ""},
        {"the next number",
         [](auto &b) { return ended(b.nextInvoiceNumber(S::InvoiceKind::sale, isoDay("2024-06-01"))); },
         "GET", "/invoices/next-number?kind=sale&date=2024-06-01", ""},
        {"a new invoice",
         [invoice](auto &b) { return ended(b.save(invoice, S::InvoiceKind::saleReturn, std::nullopt)); },
         "POST", "/invoices?kind=saleReturn", invoiceJson},
        {"a changed invoice",
         [invoice, held](auto &b) { return ended(b.save(invoice, S::InvoiceKind::saleReturn, held)); }, "PUT",
         "/invoices/v%2F1", R"({"version":4,"invoice":)" + invoiceJson + "}"},
        {"approve", [held](auto &b) { return ended(b.approve(held)); }, "POST", "/invoices/v%2F1/approve",
         R"({"version":4})"},
        {"void", [held](auto &b) { return ended(b.voidInvoice(held, u"typo"_s)); }, "POST",
         "/invoices/v%2F1/void", R"({"version":4,"reason":"typo"})"},
        {"the lines sheet", [](auto &b) { return ended(b.invoiceLinesSheet()); }, "GET",
         "/invoices/lines-sheet?language=ar", ""},
        {"reading lines", [](auto &b) { return ended(b.readInvoiceLines(S::InvoiceKind::sale, "a,b\n")); },
         "POST", "/invoices/read-lines?kind=sale", "a,b\n"},
        {"the file with prices",
         [](auto &b) { return ended(b.invoiceFile(u"v1"_s, S::ReportFormat::pdf, false)); }, "GET",
         "/invoices/v1/file?withoutPrices=false&format=pdf&language=ar", ""},
        {"the file without prices",
         [](auto &b) { return ended(b.invoiceFile(u"v1"_s, S::ReportFormat::xlsx, true)); }, "GET",
         "/invoices/v1/file?withoutPrices=true&format=xlsx&language=ar", ""},
        {"a wide receipt", [](auto &b) { return ended(b.receipt(u"v1"_s, std::nullopt, false, false)); },
         "GET", "/invoices/v1/receipt?isGift=false&roll=wide&language=ar", ""},
        {"a narrow gift receipt", [](auto &b) { return ended(b.receipt(u"v1"_s, dec("20.50"), true, true)); },
         "GET", "/invoices/v1/receipt?received=20.5&isGift=true&roll=narrow&language=ar", ""},
        {"the profit", [](auto &b) { return ended(b.invoiceProfit(u"v1"_s)); }, "GET", "/invoices/v1/profit",
         ""},
        {"the party", [](auto &b) { return ended(b.invoiceParty(u"a1"_s)); }, "GET", "/invoices/party/a1",
         ""},
        {"an item on a day",
         [](auto &b) {
             // The day is the one fact given besides the item, so date is the whole query; code,
             // store, account and invoice are left out.
             return ended(b.invoiceItem(u"i1"_s, std::nullopt, std::nullopt, isoDay("2024-06-01"),
                                        std::nullopt, std::nullopt));
         },
         "GET", "/invoices/item/i1?date=2024-06-01", ""},
        {"an item with every fact",
         [](auto &b) {
             // The arguments do not follow the order of the query: the code comes second in the
             // call but after storeId and date in the target. "012" stays text and keeps its
             // leading zero, and the last argument, v1, is sent as "without".
             return ended(b.invoiceItem(u"i1"_s, u"012"_s, u"st1"_s, isoDay("2024-06-01"), u"a1"_s, u"v1"_s));
         },
         "GET", "/invoices/item/i1?storeId=st1&date=2024-06-01&code=012&accountId=a1&without=v1", ""},
        {"the attachments", [](auto &b) { return ended(b.invoiceAttachments(u"v1"_s)); }, "GET",
         "/invoices/v1/attachments", ""},
        {"an added attachment",
         [](auto &b) { return ended(b.addInvoiceAttachment(u"v1"_s, "scan", u"a b.pdf"_s, std::nullopt)); },
         "POST", "/invoices/v1/attachments?fileName=a%20b.pdf", "scan"},
        {"an attachment's file", [](auto &b) { return ended(b.invoiceAttachment(u"v1"_s, u"t1"_s)); }, "GET",
         "/invoices/v1/attachments/t1/file", ""},
        {"a removed attachment", [](auto &b) { return ended(b.removeInvoiceAttachment(u"v1"_s, u"t1"_s)); },
         "DELETE", "/invoices/v1/attachments/t1", ""},
    };
    checkRequests(rows, *books());
}

// The language comes from the shared kit::Texts at the time of the call, not from an argument.
// Other tests here expect language=ar, so the English chosen here must not last into them.
TEST_F(TradeBooksTest, FilesFollowTheInterfaceLanguage) {
    kit::Texts::shared().use(kit::Language::en);
    const std::vector<SentRequest> rows = {
        {"the lines sheet", [](auto &b) { return ended(b.invoiceLinesSheet()); }, "GET",
         "/invoices/lines-sheet?language=en", ""},
        {"a receipt", [](auto &b) { return ended(b.receipt(u"v1"_s, std::nullopt, false, true)); }, "GET",
         "/invoices/v1/receipt?isGift=false&roll=narrow&language=en", ""},
    };
    checkRequests(rows, *books());
}

// A refusal reaches the caller as the server's own error, code and arguments intact.
TEST_F(TradeBooksTest, ARefusalArrivesUnwrappedWithItsArguments) {
    // Replies are keyed by method and path without the query: the save below goes to
    // /invoices?kind=sale and still meets this one.
    reply("POST /invoices",
          ScriptedReply::json(409, R"({"code":"invoice.quantityInvalid","args":{"line":"2"}})"));
    const std::exception_ptr error = failure(books()->save({}, S::InvoiceKind::sale, std::nullopt));
    const std::optional<kit::ServerError> refused = serverError(error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, kit::ServerError(u"invoice.quantityInvalid"_s, {{u"line"_s, u"2"_s}}));
}

// Another success status is no answer: the call fails naming the case it expected.
TEST_F(TradeBooksTest, AnotherSuccessStatusFailsNamingOk) {
    // A 204 is a success without content, so neither the invoice nor the file has anything to
    // return. Both calls finish before the first check, since the list is built before the loop
    // starts.
    reply("GET /invoices/v1", ScriptedReply::empty(204));
    reply("GET /invoices/v1/file", ScriptedReply::empty(204));
    for (const std::exception_ptr &error :
         {failure(books()->invoice(u"v1"_s)),
          failure(books()->invoiceFile(u"v1"_s, S::ReportFormat::pdf, false))}) {
        const auto *unexpected = api::errorAs<api::UnexpectedResponseStatus>(error);
        ASSERT_TRUE(unexpected);
        EXPECT_EQ(unexpected->expectedStatus, u"ok"_s);
    }
}

// The reply is the lowest 32-bit integer, which has to reach the 64-bit result with its sign and
// value unchanged.
TEST_F(TradeBooksTest, TheNextInvoiceNumberIsWidened) {
    replyJson("GET /invoices/next-number", "-2147483648");
    EXPECT_EQ(run(books()->nextInvoiceNumber(S::InvoiceKind::sale, isoDay("2024-06-01"))), -2147483648LL);
}

// Numbers that do not fit their 32-bit item are refused before anything is sent, never cut down.
TEST_F(TradeBooksTest, NumbersPast32BitsAreRefused) {
    // This is 2147483648, one more than a signed 32-bit integer can hold. The cast comes before
    // the shift so that the shift is done in 64 bits.
    const qint64 huge = qint64(1) << 31;
    kit::InvoiceSearch search;
    search.number = huge;
    kit::OrderSearch orderSearch;
    orderSearch.number = huge;
    // Building this list runs all four calls. The invoice page tries the lower end with -huge - 1
    // = -2147483649, one below the 32-bit minimum; the other three go one past the maximum.
    const std::vector<std::pair<const char *, std::exception_ptr>> refused = {
        {"invoice number", failure(books()->invoices(S::InvoiceKind::sale, search, 1))},
        {"invoice page", failure(books()->invoices(S::InvoiceKind::sale, {}, -huge - 1))},
        {"order number", failure(books()->orders(S::OrderKind::delivery, orderSearch, 1))},
        {"order page", failure(books()->orders(S::OrderKind::delivery, {}, huge))},
    };
    for (const auto &[name, error] : refused) {
        SCOPED_TRACE(name);
        // Inside the loop this name hides the fixture's server; the check after the loop is on the
        // fixture's again.
        const auto server = serverError(error);
        ASSERT_TRUE(server);
        EXPECT_EQ(server->code, u"client.numberTooLarge"_s);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TradeBooksTest, AttachmentsAreCapped) {
    // The content is 20 × 1024 × 1024 + 1 = 20971521 bytes, one byte over 20 MiB.
    const std::exception_ptr tooLarge = failure(
        books()->addInvoiceAttachment(u"v1"_s, QByteArray(20'971'521, 'x'), std::nullopt, std::nullopt));
    ASSERT_TRUE(serverError(tooLarge));
    EXPECT_EQ(serverError(tooLarge)->code, u"client.fileTooLarge"_s);
    // This has to be checked before the download below, which does send a request.
    EXPECT_TRUE(server.requests().empty());

    // A scan labelled with its own type is still the file.
    reply("GET /invoices/v1/attachments/t1/file", ScriptedReply::file("image/jpeg", "JPEG"));
    EXPECT_EQ(run(books()->invoiceAttachment(u"v1"_s, u"t1"_s)), QByteArray("JPEG"));
}

TEST_F(TradeBooksTest, PriceAndOfferMethodsSendTheirRequests) {
    // The constructor takes the item id, which is encoded in the query as itemId=i%201.
    kit::OfferFilter every(u"i 1"_s);
    every.code = u"012"_s;
    every.name = u"tea"_s;
    every.startFrom = isoDay("2024-01-01");
    every.startTo = isoDay("2024-01-31");
    every.endFrom = isoDay("2024-02-01");
    every.endTo = isoDay("2024-02-29");
    // Decimals are sent without trailing zeros, so 2.50 is expected as quantityFrom=2.5.
    every.quantityFrom = dec("2.50");
    every.quantityTo = dec("10");
    // Searching, extending and the file share this criteria text; what is particular to a call,
    // such as until or format, follows it.
    const std::string everySent = "itemId=i%201&code=012&name=tea&startFrom=2024-01-01&startTo=2024-01-31&"
                                  "endFrom=2024-02-01&endTo=2024-02-29&quantityFrom=2.5&quantityTo=10";
    // Set but null texts are not all treated alike: the item id is still sent as "itemId=", while
    // the code and the name are left out of the query.
    kit::OfferFilter blankTexts;
    blankTexts.itemId = QString();
    blankTexts.code = QString();
    blankTexts.name = QString();
    // The empty optional in the middle leaves no key in the JSON, so the body holds just itemId
    // and price.
    const QList<S::CustomerPriceInput> prices = {{u"i1"_s, std::nullopt, u"4.5"_s}};
    const QList<S::OfferInput> offers = {{u"i1"_s, u"5"_s, u"9"_s, u"2024-01-01"_s, u"2024-12-31"_s}};
    const std::vector<SentRequest> rows = {
        {"the dashboard", [](auto &b) { return ended(b.dashboard(isoDay("2024-06-01"))); }, "GET",
         "/dashboard?day=2024-06-01", ""},
        {"a customer's prices", [](auto &b) { return ended(b.customerPrices(u"a/1"_s)); }, "GET",
         "/customer-prices/a%2F1", ""},
        {"their file", [](auto &b) { return ended(b.customerPricesFile(u"a1"_s, S::ReportFormat::csv)); },
         "GET", "/customer-prices/a1/file?format=csv&language=ar", ""},
        {"reading them", [](auto &b) { return ended(b.readCustomerPrices(u"a1"_s, "sheet")); }, "POST",
         "/customer-prices/a1/read", "sheet"},
        {"saving them", [prices](auto &b) { return ended(b.saveCustomerPrices(u"a1"_s, prices)); }, "PUT",
         "/customer-prices/a1", R"([{"itemId":"i1","price":"4.5"}])"},
        {"every offer", [](auto &b) { return ended(b.offers(kit::OfferFilter())); }, "GET", "/item-offers",
         ""},
        {"offers by every criterion", [every](auto &b) { return ended(b.offers(every)); }, "GET",
         "/item-offers?" + everySent, ""},
        {"empty texts", [blankTexts](auto &b) { return ended(b.offers(blankTexts)); }, "GET",
         "/item-offers?itemId=", ""},
        {"saving offers", [offers](auto &b) { return ended(b.saveOffers(offers, {u"o1"_s})); }, "POST",
         "/item-offers",
         R"({"offers":[{"itemId":"i1","quantity":"5","price":"9","startDate":"2024-01-01",)"
         R"("endDate":"2024-12-31"}],"removed":["o1"]})"},
        {"only removing offers",
         [](auto &b) {
             // With nothing to save, "offers" is still sent as an empty array beside the removed
             // ids.
             return ended(b.saveOffers({}, {u"o1"_s, u"o2"_s}));
         },
         "POST", "/item-offers", R"({"offers":[],"removed":["o1","o2"]})"},
        {"extending every offer",
         [](auto &b) { return ended(b.extendOffers(kit::OfferFilter(), isoDay("2024-12-31"))); }, "POST",
         "/item-offers/extend?until=2024-12-31", ""},
        {"extending some", [every](auto &b) { return ended(b.extendOffers(every, isoDay("2024-12-31"))); },
         "POST", "/item-offers/extend?" + everySent + "&until=2024-12-31", ""},
        {"the offers' file", [every](auto &b) { return ended(b.offersFile(every, S::ReportFormat::pdf)); },
         "GET", "/item-offers/file?" + everySent + "&format=pdf&language=ar", ""},
        {"reading offers", [](auto &b) { return ended(b.readOffers("sheet")); }, "POST", "/item-offers/read",
         "sheet"},
    };
    checkRequests(rows, *books());
}

// Customer prices are saved only when the server answers with the saved list: another success status is
// an error like it is for offers, never a sure save: the change may have been made.
TEST_F(TradeBooksTest, SavingPricesOrOffersNeedsTheOkAnswer) {
    // A 200 with the saved list is the one answer that counts as success, and failure then gives a
    // null exception pointer. The list saved is empty while the reply holds a row, so the reply is
    // not required to match what was sent.
    replyJson("PUT /customer-prices/a1",
              R"([{"itemId":"i1","code":"A","name":"tea","price":"4.5","discount":"0",)"
              R"("discountIsPercent":false,"salePrice":"4.5"}])");
    EXPECT_FALSE(failure(books()->saveCustomerPrices(u"a1"_s, {})));
    reply("PUT /customer-prices/a1", ScriptedReply::empty(204));
    reply("POST /item-offers", ScriptedReply::empty(204));
    for (const std::exception_ptr &error :
         {failure(books()->saveCustomerPrices(u"a1"_s, {})), failure(books()->saveOffers({}, {}))}) {
        // Unlike the invoice reads above, which end in UnexpectedResponseStatus, these saves turn
        // the 204 into a ServerError with a code of its own, so a caller can tell an unsure save
        // from a refused one.
        const auto *unexpected = api::errorAs<kit::ServerError>(error);
        ASSERT_TRUE(unexpected);
        EXPECT_EQ(unexpected->code, u"client.unanswered"_s);
    }
}

// Zero is a valid count and not an error, and 2147483647, the largest signed 32-bit value, comes
// through whole. Each text serves both as the number in the reply and, parsed, as the expected
// result.
TEST_F(TradeBooksTest, ExtendingGivesTheServersCount) {
    for (const char *count : {"0", "2147483647"}) {
        replyJson("POST /item-offers/extend", std::string(R"({"count":)") + count + "}");
        EXPECT_EQ(run(books()->extendOffers(kit::OfferFilter(), isoDay("2024-12-31"))),
                  QByteArray(count).toLongLong());
    }
}

// Equality follows the number and not its written scale, so 1.0 and 1.00 make equal filters.
TEST(OfferFilterTest, DecimalsCompareByValue) {
    kit::OfferFilter one;
    kit::OfferFilter other;
    one.quantityTo = dec("1.0");
    other.quantityTo = dec("1.00");
    EXPECT_EQ(one, other);
    // A null code that has been set differs from one never set, so the filters stop being equal
    // even though neither holds any text.
    other.code = QString();
    EXPECT_NE(one, other);
}

} // namespace
