// The books' orders, sales routes, exchanges, sale-button pages, sales papers and serial numbers, each by
// the request it sends; the serial numbers' text and the dashboard's months.
#include "kit/TradeRows.h"

using namespace trade_testing;

namespace {

// Each row holds a name, a call, and the HTTP method, path with query and body that call has to
// send. The lambdas take the books as auto, so one row type serves all the overloads of order()
// and save(). A row with an empty last string expects no body.
TEST_F(TradeBooksTest, OrderMethodsSendTheirRequests) {
    // The bare search in the first row shows which keys go out when nothing is chosen: only kind,
    // page and pageSize. This one sets the criteria, so a key that was dropped, renamed or moved
    // shows up as a different query string.
    kit::OrderSearch every;
    every.number = 7;
    every.from = isoDay("2024-01-01");
    every.to = isoDay("2024-01-31");
    // The name is filled in on purpose: the expected query has accountId=a1 and no trace of the
    // name, so only the id may leave the account.
    every.account = accountOf("a1", "not sent");
    every.salesman = accountOf("s1");
    // False is a criterion of its own and is sent as isConverted=false. Left unset, as in the bare
    // search, the key is missing altogether.
    every.isConverted = false;
    // The text must go out just as typed: both blanks stay as %20, and the Arabic digits are not
    // turned into 1 and 2 but sent as their UTF-8 bytes, %D9%A1 and %D9%A2.
    every.text = u" ١٢ "_s;
    S::OrderInput order;
    order.date = u"2024-06-01"_s;
    // A fixed id lets the whole body be compared with a constant string.
    order.clientRequestId = u"REQ"_s;
    // The empty list of lines is written as [], while optional fields that were not set do not
    // appear at all. The same text is used bare for a new order and wrapped beside the version for
    // a changed one.
    const std::string orderJson = R"({"date":"2024-06-01","lines":[],"clientRequestId":"REQ"})";
    // Passing a held view turns save() from a POST into a PUT: its id goes into the path and its
    // version, 3, into the body. voidOrder() takes both from it in the same way.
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
             // Without an order to step from, the from key is left out; the row after this one
             // passes o1 and gets from=o1.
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

// Routes, exchanges and button pages follow one pattern: save() posts the bare input when the
// optional view is empty, and otherwise puts it under the view's id, wrapped with the version. The
// wrapping key differs by type (route, exchange, page), so each type needs its own row.
TEST_F(TradeBooksTest, SalesPaperMethodsSendTheirRequests) {
    // Zero and the empty customer list are values here, not gaps: the body must carry "number":0
    // and "customerIds":[].
    const S::SalesRouteInput route{u"s1"_s, 0, {}};
    const std::string routeJson = R"({"salesmanId":"s1","number":0,"customerIds":[]})";
    // The two empty lists at the end are the old and the new goods, and both must be sent as []
    // under their own keys.
    const S::ExchangeInput exchange{u"2024-06-01"_s, u"a1"_s, u"s1"_s, {}, {}};
    const std::string exchangeJson =
        R"({"date":"2024-06-01","customerId":"a1","salesmanId":"s1","old":[],"new":[]})";
    const S::ButtonPageInput page{u"Drinks"_s, {}};
    const std::string pageJson = R"({"name":"Drinks","buttons":[]})";
    // The typed empty optionals stand for nothing saved yet. The file rows use a different format
    // for each kind of paper, so a format fixed inside one method would not pass unseen.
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
             // A text of one blank is still a text and goes out as text=%20; the row before passes
             // {} and gets no text key.
             return ended(b.salesPapers(S::SalesPaper::buttonPages, isoDay("2024-01-01"),
                                        isoDay("2024-01-31"), u" "_s));
         },
         "GET", "/sales-papers/buttonPages?from=2024-01-01&to=2024-01-31&text=%20&language=ar", ""},
        {"the papers' file",
         [](auto &b) {
             // The two ends of the period are independent: with only the last day given, to is
             // sent and from is left out. The format comes before the language, as in the other
             // file requests.
             return ended(b.salesPapersFile(S::SalesPaper::exchanges, std::nullopt, isoDay("2024-01-31"),
                                            u"x"_s, S::ReportFormat::pdf));
         },
         "GET", "/sales-papers/exchanges/file?to=2024-01-31&text=x&format=pdf&language=ar", ""},
    };
    checkRequests(rows, *books());
}

// A delete answered with 200 instead of 204 is no sure delete: it may have been made.
TEST_F(TradeBooksTest, ADeleteNeedsNoContent) {
    // The body is valid JSON, so it is the success status with content that has to be turned down,
    // not an unreadable answer.
    replyJson("DELETE /exchanges/e1", "{}");
    const std::exception_ptr error = failure(books()->deleteExchange(u"e1"_s));
    const auto *unexpected = api::errorAs<kit::ServerError>(error);
    // Stops the test here if the error is of another type, since the next line reads through the
    // pointer.
    ASSERT_TRUE(unexpected);
    // The code tells the caller that the outcome is not known, which is different from a refusal
    // by the server.
    EXPECT_EQ(unexpected->code, u"client.unanswered"_s);
}

TEST_F(TradeBooksTest, SerialMethodsSendTheirRequests) {
    // The first number has an empty code and the second has none. The body must keep the two
    // apart, as "code":"" and as no code key, or a save would change what the server holds.
    const QList<S::SerialInput> serials = {{u"i1"_s, {{u"A-1"_s, u""_s}, {u"A-2"_s}}}};
    // The slash in d/1 has to become %2F, or it would split the id into two path segments. Saving
    // no serials still sends a body, [], and a file to be read goes out as its raw text and not as
    // JSON.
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
             // Only the number is given, so the text key is missing; the row before sets both,
             // with a blank number sent as %20.
             return ended(b.serialReportFile(u"A"_s, {}, S::SerialShow::available, S::ReportFormat::xlsx));
         },
         "GET", "/stock/serials/report/file?number=A&show=available&format=xlsx&language=ar", ""},
    };
    checkRequests(rows, *books());
}

// Leaving the code out gives a number without a code, while "" gives one whose code is present and
// empty. The tests below depend on that difference.
S::SerialNumber serial(const char *number, std::optional<const char *> code = std::nullopt) {
    S::SerialNumber made{QString::fromUtf8(number)};
    if (code)
        made.code = QString::fromUtf8(*code);
    return made;
}

TEST(SerialTextTest, ReadsTypedLines) {
    // Seven typed lines give five numbers: the empty line and the one with a code but no number
    // are skipped. Blanks around both parts go, including the return, the line separator, the
    // no-break blanks and the vertical tab.
    const QString typed =
        u"  A-100 \t B7\nA-101\n\nA-102\t\n\tC9\nA-103\tX\tY\r\nA-100\u2028\u00a0\u00a0\v"_s;
    const QList<S::SerialNumber> read = kit::SerialText::read(typed);
    // Only the first tab divides number from code, so A-103 gets the code "X\tY". A tab with
    // nothing after it gives no code, as for A-102, and the repeated A-100 is kept, not merged.
    const QList<S::SerialNumber> expected = {serial("A-100", "B7"), serial("A-101"), serial("A-102"),
                                             serial("A-103", "X\tY"), serial("A-100")};
    EXPECT_EQ(read, expected);
    // Writing gives the tidy form: a tab only where there is a code, and no line end after the
    // last number.
    EXPECT_EQ(kit::SerialText::write(read), u"A-100\tB7\nA-101\nA-102\nA-103\tX\tY\nA-100"_s);
    EXPECT_EQ(kit::SerialText::write({}), QString());
}

// What the server sent comes back unchanged when the text was not edited, and only edited lines are
// trimmed: an empty code or blanks the server holds are not lost by opening the sheet.
TEST(SerialTextTest, AnUneditedTextGivesTheSameNumbers) {
    // These are the values a plain read would alter: an empty code, blanks around a number, a
    // blank before a code, and a line that occurs twice.
    const QList<S::SerialNumber> shown = {serial("A-1", ""), serial(" B-2 "), serial("C-3", " x"),
                                          serial("A-1", "")};
    const QString text = kit::SerialText::write(shown);
    // An empty code leaves its tab behind, as in "A-1\t", so the text still differs from that of a
    // number without a code.
    EXPECT_EQ(text, u"A-1\t\n B-2 \nC-3\t x\nA-1\t"_s);
    // Given the shown numbers, read() returns them for lines that still match. Without them
    // "A-1\t" would lose its empty code and " B-2 " its blanks.
    EXPECT_EQ(kit::SerialText::read(text, shown), shown);

    // The added line matches nothing shown, so it is trimmed to D-4 and its blank code is dropped,
    // while the four lines before it stay as they were.
    const QList<S::SerialNumber> edited = kit::SerialText::read(text + u"\n D-4 \t "_s, shown);
    EXPECT_EQ(edited, shown + QList<S::SerialNumber>{serial("D-4")});
    // One more blank after B-2 makes that line an edited one, so it is trimmed. Its neighbours
    // still match and keep the empty code and the blank before x; the fourth number is gone
    // because its line is.
    const QList<S::SerialNumber> oneChanged = kit::SerialText::read(u"A-1\t\n B-2  \nC-3\t x"_s, shown);
    EXPECT_EQ(oneChanged, (QList<S::SerialNumber>{serial("A-1", ""), serial("B-2"), serial("C-3", " x")}));
}

TEST(SerialTextTest, AnItemIsIncompleteBelowItsQuantity) {
    struct Row {
        const char *quantity;
        int numbers;
        bool incomplete;
    };
    // A broken quantity needs the next whole count: for 2.5, two numbers are too few and three are
    // enough. A quantity that is not a number asks for none, so x with no serials is not
    // incomplete.
    for (const Row &row : {Row{"3", 2, true}, Row{"3", 3, false}, Row{"2.5", 2, true}, Row{"2.5", 3, false},
                           Row{"x", 0, false}, Row{"0", 0, false}}) {
        S::SerialItem item;
        item.quantity.text = QString::fromLatin1(row.quantity);
        // The same number is repeated as often as the row says, so the count alone decides here,
        // not whether the numbers differ.
        item.serials = QList<S::SerialNumber>(row.numbers, serial("N"));
        EXPECT_EQ(kit::isIncomplete(item), row.incomplete) << row.quantity << " " << row.numbers;
    }
}

} // namespace

TEST(DashboardMonthsTest, AtMostTwelveStandAgainstMonthNames) {
    // The rows lie on both sides of the limit: 12 is charted whole, 13 loses one month and 40
    // loses 28. Zero must give an empty list.
    const struct {
        qsizetype sent;
        qsizetype charted;
    } cases[] = {{0, 0}, {5, 5}, {12, 12}, {13, 12}, {40, 12}};
    // The months are named 1, 2, 3 and so on, so the comparison also shows which ones are kept: of
    // 13 sent, 1 to 12 stay and 13 is dropped.
    for (const auto &c : cases) {
        Components::Schemas::DashboardInvoices invoices;
        for (qsizetype i = 0; i < c.sent; ++i)
            invoices.months.append(QString::number(i + 1));
        const QList<QString> charted = kit::chartedMonths(invoices);
        EXPECT_EQ(charted, invoices.months.first(c.charted)) << c.sent << " sent";
    }
}
