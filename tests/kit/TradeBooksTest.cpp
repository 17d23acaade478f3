// The books' trade methods, each by the request it sends: invoices, customer prices and offers, orders,
// sales routes, exchanges, sale-button pages, sales papers and serial numbers; what a refusal, another
// success status or a number too large for its query item does to a call.
#include "kit/LedgerFixture.h"

#include "AccountingKit/trade/Dashboard.h"
#include "AccountingKit/trade/Serials.h"
#include "core/Operation.h"

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

S::AccountInfo accountOf(const char *id, const char *name = "") {
    S::AccountInfo account;
    account.id = QString::fromLatin1(id);
    account.nameAr = QString::fromUtf8(name);
    return account;
}
kit::Decimal dec(const char *text) {
    return *kit::Decimal::fromString(QString::fromLatin1(text));
}
template <class View> View viewOf(const char *id, qint32 version) {
    View view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}

// A copy, so that it outlives the error it came from, which is often a temporary.
std::optional<kit::ServerError> serverError(const std::exception_ptr &error) {
    const kit::ServerError *found = api::errorAs<kit::ServerError>(error);
    return found ? std::optional<kit::ServerError>(*found) : std::nullopt;
}

class TradeBooksTest : public LedgerTest {};

TEST_F(TradeBooksTest, InvoiceMethodsSendTheirRequests) {
    kit::InvoiceSearch every;
    every.number = 12;
    every.reference = u" "_s;
    every.from = isoDay("2024-01-01");
    every.to = isoDay("2024-01-31");
    every.storeId = QString();
    every.account = accountOf("a 1", "not sent");
    every.salesman = accountOf("s1");
    every.payment = S::PaymentMode::card;
    every.status = S::InvoiceStatus::waiting;
    every.text = u"x&y"_s;
    S::InvoiceInput invoice;
    invoice.date = u"2024-06-01"_s;
    invoice.storeId = u"st1"_s;
    invoice.lines = {{u"i1"_s, u"2"_s, u"5.5"_s}};
    invoice.clientRequestId = u"REQ"_s;
    const std::string invoiceJson = R"({"date":"2024-06-01","storeId":"st1",)"
                                    R"("lines":[{"itemId":"i1","quantity":"2","price":"5.5"}],)"
                                    R"("clientRequestId":"REQ"})";
    const auto held = viewOf<S::InvoiceView>("v/1", 4);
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
             return ended(b.invoice(S::InvoiceKind::sale, S::InvoiceStep::first, std::nullopt, std::nullopt));
         },
         "GET", "/invoices/step?kind=sale&go=first", ""},
        {"the next held one",
         [](auto &b) {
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
             return ended(b.invoiceItem(u"i1"_s, std::nullopt, std::nullopt, isoDay("2024-06-01"),
                                        std::nullopt, std::nullopt));
         },
         "GET", "/invoices/item/i1?date=2024-06-01", ""},
        {"an item with every fact",
         [](auto &b) {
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
    reply("POST /invoices",
          ScriptedReply::json(409, R"({"code":"invoice.quantityInvalid","args":{"line":"2"}})"));
    const std::exception_ptr error = failure(books()->save({}, S::InvoiceKind::sale, std::nullopt));
    const std::optional<kit::ServerError> refused = serverError(error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, kit::ServerError(u"invoice.quantityInvalid"_s, {{u"line"_s, u"2"_s}}));
}

// Another success status is no answer: the call fails naming the case it expected.
TEST_F(TradeBooksTest, AnotherSuccessStatusFailsNamingOk) {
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

TEST_F(TradeBooksTest, TheNextInvoiceNumberIsWidened) {
    replyJson("GET /invoices/next-number", "-2147483648");
    EXPECT_EQ(run(books()->nextInvoiceNumber(S::InvoiceKind::sale, isoDay("2024-06-01"))), -2147483648LL);
}

// Numbers that do not fit their 32-bit item are refused before anything is sent, never cut down.
TEST_F(TradeBooksTest, NumbersPast32BitsAreRefused) {
    const qint64 huge = qint64(1) << 31;
    kit::InvoiceSearch search;
    search.number = huge;
    kit::OrderSearch orderSearch;
    orderSearch.number = huge;
    const std::vector<std::pair<const char *, std::exception_ptr>> refused = {
        {"invoice number", failure(books()->invoices(S::InvoiceKind::sale, search, 1))},
        {"invoice page", failure(books()->invoices(S::InvoiceKind::sale, {}, -huge - 1))},
        {"order number", failure(books()->orders(S::OrderKind::delivery, orderSearch, 1))},
        {"order page", failure(books()->orders(S::OrderKind::delivery, {}, huge))},
    };
    for (const auto &[name, error] : refused) {
        SCOPED_TRACE(name);
        const auto server = serverError(error);
        ASSERT_TRUE(server);
        EXPECT_EQ(server->code, u"client.numberTooLarge"_s);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TradeBooksTest, AttachmentsAreCapped) {
    const std::exception_ptr tooLarge = failure(
        books()->addInvoiceAttachment(u"v1"_s, QByteArray(20'971'521, 'x'), std::nullopt, std::nullopt));
    ASSERT_TRUE(serverError(tooLarge));
    EXPECT_EQ(serverError(tooLarge)->code, u"client.fileTooLarge"_s);
    EXPECT_TRUE(server.requests().empty());

    // A scan labelled with its own type is still the file.
    reply("GET /invoices/v1/attachments/t1/file", ScriptedReply::file("image/jpeg", "JPEG"));
    EXPECT_EQ(run(books()->invoiceAttachment(u"v1"_s, u"t1"_s)), QByteArray("JPEG"));
}

TEST_F(TradeBooksTest, PriceAndOfferMethodsSendTheirRequests) {
    kit::OfferFilter every(u"i 1"_s);
    every.code = u"012"_s;
    every.name = u"tea"_s;
    every.startFrom = isoDay("2024-01-01");
    every.startTo = isoDay("2024-01-31");
    every.endFrom = isoDay("2024-02-01");
    every.endTo = isoDay("2024-02-29");
    every.quantityFrom = dec("2.50");
    every.quantityTo = dec("10");
    const std::string everySent = "itemId=i%201&code=012&name=tea&startFrom=2024-01-01&startTo=2024-01-31&"
                                  "endFrom=2024-02-01&endTo=2024-02-29&quantityFrom=2.5&quantityTo=10";
    kit::OfferFilter blankTexts;
    blankTexts.itemId = QString();
    blankTexts.code = QString();
    blankTexts.name = QString();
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
    replyJson("PUT /customer-prices/a1",
              R"([{"itemId":"i1","code":"A","name":"tea","price":"4.5","discount":"0",)"
              R"("discountIsPercent":false,"salePrice":"4.5"}])");
    EXPECT_FALSE(failure(books()->saveCustomerPrices(u"a1"_s, {})));
    reply("PUT /customer-prices/a1", ScriptedReply::empty(204));
    reply("POST /item-offers", ScriptedReply::empty(204));
    for (const std::exception_ptr &error :
         {failure(books()->saveCustomerPrices(u"a1"_s, {})), failure(books()->saveOffers({}, {}))}) {
        const auto *unexpected = api::errorAs<kit::ServerError>(error);
        ASSERT_TRUE(unexpected);
        EXPECT_EQ(unexpected->code, u"client.unanswered"_s);
    }
}

TEST_F(TradeBooksTest, ExtendingGivesTheServersCount) {
    for (const char *count : {"0", "2147483647"}) {
        replyJson("POST /item-offers/extend", std::string(R"({"count":)") + count + "}");
        EXPECT_EQ(run(books()->extendOffers(kit::OfferFilter(), isoDay("2024-12-31"))),
                  QByteArray(count).toLongLong());
    }
}

TEST(OfferFilterTest, DecimalsCompareByValue) {
    kit::OfferFilter one;
    kit::OfferFilter other;
    one.quantityTo = dec("1.0");
    other.quantityTo = dec("1.00");
    EXPECT_EQ(one, other);
    other.code = QString();
    EXPECT_NE(one, other);
}

TEST_F(TradeBooksTest, OrderMethodsSendTheirRequests) {
    kit::OrderSearch every;
    every.number = 7;
    every.from = isoDay("2024-01-01");
    every.to = isoDay("2024-01-31");
    every.account = accountOf("a1", "not sent");
    every.salesman = accountOf("s1");
    every.isConverted = false;
    every.text = u" ١٢ "_s;
    S::OrderInput order;
    order.date = u"2024-06-01"_s;
    order.clientRequestId = u"REQ"_s;
    const std::string orderJson = R"({"date":"2024-06-01","lines":[],"clientRequestId":"REQ"})";
    const auto held = viewOf<S::OrderView>("o1", 3);
    const std::vector<SentRequest> rows = {
        {"a bare search", [](auto &b) { return ended(b.orders(S::OrderKind::quotation, {}, 1)); }, "GET",
         "/orders?kind=quotation&page=1&pageSize=100", ""},
        {"every criterion", [every](auto &b) { return ended(b.orders(S::OrderKind::delivery, every, 2)); },
         "GET",
         "/orders?kind=delivery&number=7&from=2024-01-01&to=2024-01-31&accountId=a1&salesmanId=s1&"
         "isConverted=false&text=%20%D9%A1%D9%A2%20&page=2&pageSize=100",
         ""},
        {"one order", [](auto &b) { return ended(b.order(u"o1"_s)); }, "GET", "/orders/o1", ""},
        {"the last",
         [](auto &b) {
             return ended(b.order(S::OrderKind::supplierOrder, S::InvoiceStep::last, std::nullopt));
         },
         "GET", "/orders/step?kind=supplierOrder&go=last", ""},
        {"the one before",
         [](auto &b) { return ended(b.order(S::OrderKind::quotation, S::InvoiceStep::previous, u"o1"_s)); },
         "GET", "/orders/step?kind=quotation&go=previous&from=o1", ""},
        {"the next number",
         [](auto &b) { return ended(b.nextOrderNumber(S::OrderKind::delivery, isoDay("2024-06-01"))); },
         "GET", "/orders/next-number?kind=delivery&date=2024-06-01", ""},
        {"a new order",
         [order](auto &b) { return ended(b.save(order, S::OrderKind::quotation, std::nullopt)); }, "POST",
         "/orders?kind=quotation", orderJson},
        {"a changed order",
         [order, held](auto &b) { return ended(b.save(order, S::OrderKind::quotation, held)); }, "PUT",
         "/orders/o1", R"({"version":3,"order":)" + orderJson + "}"},
        {"void", [held](auto &b) { return ended(b.voidOrder(held, u" late "_s)); }, "POST", "/orders/o1/void",
         R"({"version":3,"reason":" late "})"},
        {"the file", [](auto &b) { return ended(b.orderFile(u"o1"_s, S::ReportFormat::pdf, false)); }, "GET",
         "/orders/o1/file?withoutCodes=false&format=pdf&language=ar", ""},
        {"the profit", [](auto &b) { return ended(b.orderProfit(u"o1"_s)); }, "GET", "/orders/o1/profit", ""},
    };
    checkRequests(rows, *books());
}

TEST_F(TradeBooksTest, SalesPaperMethodsSendTheirRequests) {
    const S::SalesRouteInput route{u"s1"_s, 0, {}};
    const std::string routeJson = R"({"salesmanId":"s1","number":0,"customerIds":[]})";
    const S::ExchangeInput exchange{u"2024-06-01"_s, u"a1"_s, u"s1"_s, {}, {}};
    const std::string exchangeJson =
        R"({"date":"2024-06-01","customerId":"a1","salesmanId":"s1","old":[],"new":[]})";
    const S::ButtonPageInput page{u"Drinks"_s, {}};
    const std::string pageJson = R"({"name":"Drinks","buttons":[]})";
    const std::vector<SentRequest> rows = {
        {"a route", [](auto &b) { return ended(b.salesRoute(u"r1"_s)); }, "GET", "/sales-routes/r1", ""},
        {"the first route", [](auto &b) { return ended(b.salesRoute(S::InvoiceStep::first, std::nullopt)); },
         "GET", "/sales-routes/step?go=first", ""},
        {"the next route", [](auto &b) { return ended(b.salesRoute(S::InvoiceStep::next, u"r1"_s)); }, "GET",
         "/sales-routes/step?go=next&from=r1", ""},
        {"a new route", [route](auto &b) { return ended(b.save(route, std::optional<S::SalesRouteView>())); },
         "POST", "/sales-routes", routeJson},
        {"a changed route",
         [route](auto &b) { return ended(b.save(route, viewOf<S::SalesRouteView>("r1", 2))); }, "PUT",
         "/sales-routes/r1", R"({"version":2,"route":)" + routeJson + "}"},
        {"a deleted route", [](auto &b) { return ended(b.deleteSalesRoute(u"r1"_s)); }, "DELETE",
         "/sales-routes/r1", ""},
        {"a route's file", [](auto &b) { return ended(b.salesRouteFile(u"r1"_s, S::ReportFormat::xlsx)); },
         "GET", "/sales-routes/r1/file?format=xlsx&language=ar", ""},
        {"an exchange", [](auto &b) { return ended(b.exchange(u"e1"_s)); }, "GET", "/exchanges/e1", ""},
        {"the last exchange", [](auto &b) { return ended(b.exchange(S::InvoiceStep::last, std::nullopt)); },
         "GET", "/exchanges/step?go=last", ""},
        {"a new exchange",
         [exchange](auto &b) { return ended(b.save(exchange, std::optional<S::ExchangeView>())); }, "POST",
         "/exchanges", exchangeJson},
        {"a changed exchange",
         [exchange](auto &b) { return ended(b.save(exchange, viewOf<S::ExchangeView>("e1", 5))); }, "PUT",
         "/exchanges/e1", R"({"version":5,"exchange":)" + exchangeJson + "}"},
        {"a deleted exchange", [](auto &b) { return ended(b.deleteExchange(u"e1"_s)); }, "DELETE",
         "/exchanges/e1", ""},
        {"an exchange's file", [](auto &b) { return ended(b.exchangeFile(u"e1"_s, S::ReportFormat::pdf)); },
         "GET", "/exchanges/e1/file?format=pdf&language=ar", ""},
        {"the button pages", [](auto &b) { return ended(b.buttonPages()); }, "GET", "/button-pages", ""},
        {"a button page", [](auto &b) { return ended(b.buttonPage(u"p1"_s)); }, "GET", "/button-pages/p1",
         ""},
        {"the page before", [](auto &b) { return ended(b.buttonPage(S::InvoiceStep::previous, u"p1"_s)); },
         "GET", "/button-pages/step?go=previous&from=p1", ""},
        {"a new page", [page](auto &b) { return ended(b.save(page, std::optional<S::ButtonPageView>())); },
         "POST", "/button-pages", pageJson},
        {"a changed page",
         [page](auto &b) { return ended(b.save(page, viewOf<S::ButtonPageView>("p1", 1))); }, "PUT",
         "/button-pages/p1", R"({"version":1,"page":)" + pageJson + "}"},
        {"a deleted page", [](auto &b) { return ended(b.deleteButtonPage(u"p1"_s)); }, "DELETE",
         "/button-pages/p1", ""},
        {"a page's file", [](auto &b) { return ended(b.buttonPageFile(u"p1"_s, S::ReportFormat::csv)); },
         "GET", "/button-pages/p1/file?format=csv&language=ar", ""},
        {"papers of no period",
         [](auto &b) { return ended(b.salesPapers(S::SalesPaper::routes, std::nullopt, std::nullopt, {})); },
         "GET", "/sales-papers/routes?language=ar", ""},
        {"papers of a period",
         [](auto &b) {
             return ended(b.salesPapers(S::SalesPaper::buttonPages, isoDay("2024-01-01"),
                                        isoDay("2024-01-31"), u" "_s));
         },
         "GET", "/sales-papers/buttonPages?from=2024-01-01&to=2024-01-31&text=%20&language=ar", ""},
        {"the papers' file",
         [](auto &b) {
             return ended(b.salesPapersFile(S::SalesPaper::exchanges, std::nullopt, isoDay("2024-01-31"),
                                            u"x"_s, S::ReportFormat::pdf));
         },
         "GET", "/sales-papers/exchanges/file?to=2024-01-31&text=x&format=pdf&language=ar", ""},
    };
    checkRequests(rows, *books());
}

// A delete answered with 200 instead of 204 is no sure delete: it may have been made.
TEST_F(TradeBooksTest, ADeleteNeedsNoContent) {
    replyJson("DELETE /exchanges/e1", "{}");
    const std::exception_ptr error = failure(books()->deleteExchange(u"e1"_s));
    const auto *unexpected = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(unexpected);
    EXPECT_EQ(unexpected->code, u"client.unanswered"_s);
}

TEST_F(TradeBooksTest, SerialMethodsSendTheirRequests) {
    const QList<S::SerialInput> serials = {{u"i1"_s, {{u"A-1"_s, u""_s}, {u"A-2"_s}}}};
    const std::vector<SentRequest> rows = {
        {"a document's numbers", [](auto &b) { return ended(b.serials(u"d/1"_s)); }, "GET",
         "/stock/serials/d%2F1", ""},
        {"saving them", [serials](auto &b) { return ended(b.saveSerials(serials, u"d1"_s)); }, "PUT",
         "/stock/serials/d1", R"([{"itemId":"i1","serials":[{"number":"A-1","code":""},{"number":"A-2"}]}])"},
        {"saving none", [](auto &b) { return ended(b.saveSerials({}, u"d1"_s)); }, "PUT", "/stock/serials/d1",
         "[]"},
        {"reading a file", [](auto &b) { return ended(b.readSerials("A-1\n")); }, "POST",
         "/stock/serials/read", "A-1\n"},
        {"the report", [](auto &b) { return ended(b.serialReport({}, {}, S::SerialShow::all)); }, "GET",
         "/stock/serials/report?show=all&language=ar", ""},
        {"the report of a number",
         [](auto &b) { return ended(b.serialReport(u" "_s, u"tea"_s, S::SerialShow::gone)); }, "GET",
         "/stock/serials/report?number=%20&text=tea&show=gone&language=ar", ""},
        {"the report's file",
         [](auto &b) {
             return ended(b.serialReportFile(u"A"_s, {}, S::SerialShow::available, S::ReportFormat::xlsx));
         },
         "GET", "/stock/serials/report/file?number=A&show=available&format=xlsx&language=ar", ""},
    };
    checkRequests(rows, *books());
}

S::SerialNumber serial(const char *number, std::optional<const char *> code = std::nullopt) {
    S::SerialNumber made{QString::fromUtf8(number)};
    if (code)
        made.code = QString::fromUtf8(*code);
    return made;
}

TEST(SerialTextTest, ReadsTypedLines) {
    const QString typed =
        u"  A-100 \t B7\nA-101\n\nA-102\t\n\tC9\nA-103\tX\tY\r\nA-100\u2028\u00a0\u00a0\v"_s;
    const QList<S::SerialNumber> read = kit::SerialText::read(typed);
    const QList<S::SerialNumber> expected = {serial("A-100", "B7"), serial("A-101"), serial("A-102"),
                                             serial("A-103", "X\tY"), serial("A-100")};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(kit::SerialText::write(read), u"A-100\tB7\nA-101\nA-102\nA-103\tX\tY\nA-100"_s);
    EXPECT_EQ(kit::SerialText::write({}), QString());
}

// What the server sent comes back unchanged when the text was not edited, and only edited lines are
// trimmed: an empty code or blanks the server holds are not lost by opening the sheet.
TEST(SerialTextTest, AnUneditedTextGivesTheSameNumbers) {
    const QList<S::SerialNumber> shown = {serial("A-1", ""), serial(" B-2 "), serial("C-3", " x"),
                                          serial("A-1", "")};
    const QString text = kit::SerialText::write(shown);
    EXPECT_EQ(text, u"A-1\t\n B-2 \nC-3\t x\nA-1\t"_s);
    EXPECT_EQ(kit::SerialText::read(text, shown), shown);

    const QList<S::SerialNumber> edited = kit::SerialText::read(text + u"\n D-4 \t "_s, shown);
    EXPECT_EQ(edited, shown + QList<S::SerialNumber>{serial("D-4")});
    const QList<S::SerialNumber> oneChanged = kit::SerialText::read(u"A-1\t\n B-2  \nC-3\t x"_s, shown);
    EXPECT_EQ(oneChanged, (QList<S::SerialNumber>{serial("A-1", ""), serial("B-2"), serial("C-3", " x")}));
}

TEST(SerialTextTest, AnItemIsIncompleteBelowItsQuantity) {
    struct Row {
        const char *quantity;
        int numbers;
        bool incomplete;
    };
    for (const Row &row : {Row{"3", 2, true}, Row{"3", 3, false}, Row{"2.5", 2, true}, Row{"2.5", 3, false},
                           Row{"x", 0, false}, Row{"0", 0, false}}) {
        S::SerialItem item;
        item.quantity.text = QString::fromLatin1(row.quantity);
        item.serials = QList<S::SerialNumber>(row.numbers, serial("N"));
        EXPECT_EQ(kit::isIncomplete(item), row.incomplete) << row.quantity << " " << row.numbers;
    }
}

} // namespace

TEST(DashboardMonthsTest, AtMostTwelveStandAgainstMonthNames) {
    const struct {
        qsizetype sent;
        qsizetype charted;
    } cases[] = {{0, 0}, {5, 5}, {12, 12}, {13, 12}, {40, 12}};
    for (const auto &c : cases) {
        Components::Schemas::DashboardInvoices invoices;
        for (qsizetype i = 0; i < c.sent; ++i)
            invoices.months.append(QString::number(i + 1));
        const QList<QString> charted = kit::chartedMonths(invoices);
        EXPECT_EQ(charted, invoices.months.first(c.charted)) << c.sent << " sent";
    }
}
