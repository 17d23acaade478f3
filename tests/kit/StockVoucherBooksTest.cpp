// The stock books over the recording loopback server: the request each voucher and report method sends,
// the picture's cases, the user's defaults saved while the reload fails and the numbers refused before
// sending (the store a document preselects and the item card helpers are in StockBooksTest.cpp).
#include "kit/StockRows.h"

using namespace stock_books_testing;

namespace {

// The rows are run by check() as for the items: one call, one request, compared by method, full
// target, Accept header and, where given, body. The target is compared as plain text, so the order
// of the query parameters matters too.
TEST_F(StockBooksTest, VoucherAndReportMethodsSendTheirRequests) {
    // One reply serves the rows that answer a voucher. Its kind is "in" even where the row asks
    // for an out voucher, which does no harm because the table looks at the request only.
    const std::string voucherJson =
        R"({"id":"v1","version":2,"kind":"in","status":"posted","date":"2024-03-01","number":5,"storeId":"s1",)"
        R"("valuation":"purchase","total":"0","tax":"0","totalWithTax":"0","author":"sam",)"
        R"("createdAt":"2024-03-01T09:00:00.000Z","lines":[]})";
    const ScriptedReply voucher = ScriptedReply::json(200, voucherJson);
    // Gives the changed and voided rows their id v1 for the path and version 2 for the body.
    const S::StockVoucherView over =
        api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(voucherJson));
    // The fields left unset here must be missing from the body, as the expected text beside it
    // shows.
    const S::StockVoucherInput input{QStringLiteral("2024-03-01"), QStringLiteral("s1"), {}};
    const std::string inputJson = R"({"date":"2024-03-01","storeId":"s1","lines":[]})";
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    // Filters of different kinds, each with its own form in the query: the entry of the type list
    // becomes typeId=t1, the amount 1.5 keeps its decimals, and the Arabic digits of the text are
    // sent as 456.
    kit::StockOptions chosen;
    chosen.onlyActive = true;
    chosen.lists.insert(S::ItemListKind::_type, QStringLiteral("t1"));
    chosen.purchaseFrom = *kit::Amount::parse(u"1.5");
    chosen.text = QStringLiteral("٤٥٦");
    kit::ItemMovementOptions movement;
    // Differs from the i1 passed to itemMovement() on purpose: the item given as an argument has
    // to win over the one in the options.
    movement.itemId = QStringLiteral("other");
    // A single space is sent as %20; it is neither trimmed nor treated as no author.
    movement.author = QStringLiteral(" ");
    const std::string plainReport = "show=all&sort=code";
    // The flags are sent even when false, unlike the filters that are left out when unset. They
    // are kept in two pieces because the days and the choice of what to show come between them in
    // the query.
    const std::string flags = "belowCost=false&hasMoreCodes=false&isScale=false&hasDiscount=false";
    const std::string lastFlags = "reorderReached=false&zeroCost=false";
    check({
        {"first page of a kind",
         [](Books b) { return done(b->stockVouchers(S::StockVoucherKind::count, {}, 1)); },
         ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})"), "GET",
         "/stock/vouchers?kind=count&page=1&pageSize=100"},
        {"one voucher", [](Books b) { return done(b->stockVoucher(QStringLiteral("v1"))); }, voucher, "GET",
         "/stock/vouchers/v1"},
        {"the first voucher",
         [](Books b) {
             // The first voucher needs no starting point, so the step is sent without the id of a
             // current one.
             return done(b->stockVoucher(S::StockVoucherKind::out, S::StockStep::first, std::nullopt));
         },
         voucher, "GET", "/stock/vouchers/step?kind=out&go=first"},
        {"next number",
         [](Books b) { return done(b->nextStockNumber(S::StockVoucherKind::_in, day(u"2024-03-05"))); },
         ScriptedReply::json(200, "6"), "GET", "/stock/vouchers/next-number?kind=in&date=2024-03-05"},
        {"new voucher",
         [input](Books b) { return done(b->save(input, S::StockVoucherKind::_in, std::nullopt)); }, voucher,
         "POST", "/stock/vouchers?kind=in", inputJson},
        {"changed voucher",
         [input, over](Books b) { return done(b->save(input, S::StockVoucherKind::_in, over)); }, voucher,
         "PUT", "/stock/vouchers/v1", R"({"version":2,"voucher":)" + inputJson + "}"},
        {"voided with no reason", [over](Books b) { return done(b->voidStock(over, QString())); }, voucher,
         "POST", "/stock/vouchers/v1/void", R"({"version":2,"reason":""})"},
        {"sheet", [](Books b) { return done(b->stockSheet(S::StockVoucherKind::count)); }, pdf, "GET",
         "/stock/vouchers/sheet?kind=count&language=ar", std::nullopt, fileAccept},
        {"lines read", [](Books b) { return done(b->readStockLines("PK")); },
         ScriptedReply::json(200, R"({"lines":[],"errors":[]})"), "POST", "/stock/vouchers/read-lines"},
        {"voucher file",
         [](Books b) { return done(b->stockVoucherFile(QStringLiteral("v1"), S::ReportFormat::csv)); }, pdf,
         "GET", "/stock/vouchers/v1/file?format=csv&language=ar", std::nullopt, fileAccept},
        {"quantities",
         [](Books b) {
             // The ids are repeated under one key in the order given, b before a, and aren't
             // sorted.
             return done(b->itemQuantities({QStringLiteral("b"), QStringLiteral("a")}));
         },
         ScriptedReply::json(200, "[]"), "GET", "/stock/quantities?itemIds=b&itemIds=a"},
        {"costing method", [](Books b) { return done(b->costMethod()); },
         ScriptedReply::json(200, R"({"costMethod":"average"})"), "GET", "/stock/settings"},
        {"new costing method", [](Books b) { return done(b->use(S::CostMethod::firstInFirstOut)); },
         ScriptedReply::empty(204), "PUT", "/stock/settings", R"({"costMethod":"firstInFirstOut"})"},
        {"report with the default options",
         [](Books b) { return done(b->stockReport({}, std::nullopt, std::nullopt)); },
         ScriptedReply::json(200, R"({"count":0,"totalQuantity":"0","totalValue":"0","rows":[]})"), "GET",
         "/stock/report?" + flags + "&show=all&" + lastFlags + "&sort=code"},
        {"report with options and days",
         [chosen](Books b) { return done(b->stockReport(chosen, day(u"2024-01-01"), std::nullopt)); },
         ScriptedReply::json(200, R"({"count":0,"totalQuantity":"0","totalValue":"0","rows":[]})"), "GET",
         "/stock/report?text=456&typeId=t1&purchaseFrom=1.5&isActive=true&" + flags +
             "&from=2024-01-01&show=all&" + lastFlags + "&sort=code"},
        {"report file",
         [](Books b) {
             // The file takes the same query as the report, with the layout put in front and the
             // format and language added at the end.
             return done(b->stockReportFile(S::StockLayout::items, {}, std::nullopt, std::nullopt,
                                            S::ReportFormat::pdf));
         },
         pdf, "GET",
         "/stock/report/file?layout=items&" + flags + "&show=all&" + lastFlags +
             "&sort=code&format=pdf&language=ar",
         std::nullopt, fileAccept},
        {"order by sales",
         [](Books b) {
             // The first two texts bound the range as from and to; the empty third part is still
             // written as an empty array.
             return done(
                 b->orderBySalesFile({QStringLiteral("a"), QStringLiteral("b"), {}}, S::ReportFormat::xlsx));
         },
         pdf, "POST", "/stock/order-by-sales/file?format=xlsx&language=ar",
         R"({"from":"a","to":"b","items":[]})", fileAccept},
        {"movement of the item given",
         [movement](Books b) {
             // Only the end day is given, so the query has "to" and no "from".
             return done(b->itemMovement(QStringLiteral("i1"), movement, std::nullopt, day(u"2024-02-01")));
         },
         ScriptedReply::json(200,
                             R"({"itemId":"i1","code":"A1","name":"Bolt","carriedForward":"0","totalIn":"0",)"
                             R"("totalOut":"0","balance":"0","rows":[]})"),
         "GET", "/stock/movement?itemId=i1&to=2024-02-01&author=%20"},
        {"movement file",
         [](Books b) {
             return done(b->itemMovementFile(QStringLiteral("i1"), {}, std::nullopt, std::nullopt,
                                             S::ReportFormat::csv));
         },
         pdf, "GET", "/stock/movement/file?itemId=i1&format=csv&language=ar", std::nullopt, fileAccept},
    });
    // The costing method is read out of the settings.
    auth.onAuthorised([](const RecordedRequest &) {
        return ScriptedReply::json(200, R"({"costMethod":"firstInFirstOut"})");
    });
    // The table drops return values, so this checks that the method is unwrapped from the settings
    // object.
    EXPECT_EQ(run(valueOf(books()->costMethod())), S::CostMethod::firstInFirstOut);
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    // Changing the method is answered by a 204 without content, so a 200 has to fail even though
    // it is a success status.
    EXPECT_TRUE(failure(done(books()->use(S::CostMethod::average))));
}

// Only a 404 means "no picture"; a picture the books could not read back is never sent.
TEST_F(StockBooksTest, PicturesAreNoneOnlyOnA404) {
    // Builds a new task on each use, so every check makes its own request and meets the reply
    // installed just before it.
    const auto picture = [&] { return valueOf(books()->picture(QStringLiteral("i1"))); };
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::empty(404); });
    EXPECT_EQ(run(picture()), std::nullopt);
    // A 404 that carries an error body means the same as an empty one: the status decides and not
    // the code.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(404, "notFound"); });
    EXPECT_EQ(run(picture()), std::nullopt);
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::empty(500); });
    // An empty 500 has no code to read, so the error falls back to server.error.
    const std::exception_ptr broken = failure(picture());
    // errorAs() gives null for an error of another type. This stops the test before the next line
    // would dereference it.
    ASSERT_NE(api::errorAs<kit::ServerError>(broken), nullptr);
    EXPECT_EQ(api::errorAs<kit::ServerError>(broken)->code, QStringLiteral("server.error"));
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(403, "auth.forbidden"); });
    const std::exception_ptr refused = failure(picture());
    // Where the server does send a code, as with this 403, it is passed on unchanged.
    EXPECT_EQ(api::errorAs<kit::ServerError>(refused)->code, QStringLiteral("auth.forbidden"));
    auth.onAuthorised([](const RecordedRequest &) {
        // One byte past the limit, so the refusal is tested right at its edge.
        return ScriptedReply::file("application/octet-stream",
                                   std::string(api::items::pictureMaxBytes + 1, 'p'));
    });
    const std::exception_ptr tooLong = failure(picture());
    EXPECT_EQ(api::errorAs<kit::ServerError>(tooLong)->code, QStringLiteral("client.fileTooLarge"));
    auth.onAuthorised(
        [](const RecordedRequest &) { return ScriptedReply::file("application/octet-stream", "\x89PNG"); });
    // The bytes come back unchanged; the first one, 0x89, isn't valid as the start of UTF-8 text,
    // so any decoding on the way would show.
    EXPECT_EQ(run(picture()), QByteArray("\x89PNG"));

    // Saving: none sends an empty body; one past the read cap is refused before anything is sent.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::empty(204); });
    server.clear();
    run(done(books()->savePicture(std::nullopt, QStringLiteral("i1"))));
    ASSERT_EQ(server.requestCount(), 1u);
    // The length header proves that removing a picture still sends a request, with a body of zero
    // bytes.
    EXPECT_EQ(server.lastRequest().header("Content-Length"), "0");
    server.clear();
    const std::exception_ptr tooLarge = failure(
        done(books()->savePicture(QByteArray(api::items::pictureMaxBytes + 1, 'p'), QStringLiteral("i1"))));
    EXPECT_EQ(api::errorAs<kit::ServerError>(tooLarge)->code, QStringLiteral("client.fileTooLarge"));
    // The error alone could also come from a reply, so the count shows that nothing left the
    // client.
    EXPECT_EQ(server.requestCount(), 0u);
    // A picture of exactly the limit goes through, which makes the limit inclusive.
    run(done(books()->savePicture(QByteArray(api::items::pictureMaxBytes, 'p'), QStringLiteral("i1"))));
    EXPECT_EQ(server.requestCount(), 1u);
}

// The user's own defaults saved while the reload fails are saved: the reload's failure is reported beside
// them, never as a failed save the user would repeat.
TEST_F(StockBooksTest, OwnDefaultsSavedWhileTheReloadFails) {
    // Lets the save succeed and makes every request other than a PUT fail, so only the reload is
    // hit.
    auth.onAuthorised([](const RecordedRequest &request) {
        if (request.method == "PUT")
            return ScriptedReply::empty(204);
        return ScriptedReply::error(500, "server.error");
    });
    // run() gets a value here and no exception, although the reload failed: the failure is found
    // in the result, through listsCurrent().
    const kit::Changed<void> saved =
        run(valueOf(books()->setDefaults(QStringLiteral("u1"), QStringLiteral("s1"), std::nullopt)));
    EXPECT_FALSE(saved.listsCurrent());
    // The save has to come first, as a reload before it would fetch the old defaults.
    EXPECT_EQ(server.requests().front().method, "PUT");
    server.clear();
    // Saving for u2 doesn't touch what these books hold, so there is no reload: one request is
    // sent and the lists still count as current, even though the handler would fail any read.
    const kit::Changed<void> other =
        run(valueOf(books()->setDefaults(QStringLiteral("u2"), QStringLiteral("s1"), std::nullopt)));
    EXPECT_TRUE(other.listsCurrent());
    EXPECT_EQ(server.requestCount(), 1u);
}

// Numbers the server takes in 32 bits are refused before sending, never narrowed.
TEST_F(StockBooksTest, NumbersPast32BitsAreRefusedBeforeSending) {
    // 2147483648, one more than the largest signed 32-bit number. The value is widened before the
    // shift, since shifting a plain int that far doesn't fit its type. Narrowed to 32 bits it
    // would turn negative.
    const qint64 huge = qint64(1) << 31;
    kit::StockVoucherSearch search;
    search.number = huge;
    // Held as functions and not as started tasks, so each call is made after the recording has
    // been cleared for it. The page size goes to the other end of the range: -2147483649 is one
    // below the smallest 32-bit number.
    const std::vector<std::pair<const char *, std::function<QCoro::Task<void>()>>> calls = {
        {"item page", [&] { return done(books()->items({}, huge, 50)); }},
        {"item page size", [&] { return done(books()->items({}, 1, -huge - 1)); }},
        {"voucher page", [&] { return done(books()->stockVouchers(S::StockVoucherKind::_in, {}, huge)); }},
        {"voucher number", [&] { return done(books()->stockVouchers(S::StockVoucherKind::_in, search, 1)); }},
    };
    for (const auto &[name, call] : calls) {
        SCOPED_TRACE(name);
        server.clear();
        // Any error counts as a refusal here; its code isn't compared.
        EXPECT_TRUE(failure(call()));
        // Zero requests is the real proof, since a call that was sent and then failed would also
        // have passed the line above.
        EXPECT_EQ(server.requestCount(), 0u);
    }
}

} // namespace
