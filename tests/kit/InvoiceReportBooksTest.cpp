// The sales and purchase report through the books: the query its options, period and cost centre make,
// and the table it reads back.
#include "kit/LedgerFixture.h"

using namespace testing_support;
using namespace kit_testing;

namespace {

// These switches are written even when they are false, in this order, so each expected target that
// carries report options holds the whole run. The table below leaves all of them unset; a row that
// set one could not reuse this string.
const std::string flags = "hasNotes=false&hasDiscount=false&hasLineDiscount=false&withoutCostCentre=false&"
                          "held=false";

TEST_F(LedgerTest, InvoiceReportSendsItsCriteriaInOrder) {
    // The language sits in a shared object that another test here switches to English, so it is
    // set before the rows that expect language=ar.
    kit::Texts::shared().use(kit::Language::ar);
    kit::InvoiceReportOptions full;
    full.kind = S::ReportedPaper::purchaseReturn;
    // A default Decimal is zero, and a zero that has been set is still a criterion: it goes out as
    // amountFrom=0, while the start options send no amountFrom at all.
    full.amountFrom = kit::Decimal();
    // Of the account just the id reaches the query, as accountId=A1; the code set below must not
    // show up in a target.
    full.account = S::AccountInfo{};
    full.account->id = QStringLiteral("A1");
    full.account->code = QStringLiteral("not sent");
    // A blank is neither trimmed away nor taken as unset: the single space arrives as
    // supervisor=%20.
    full.supervisor = QStringLiteral(" ");
    // Arabic-Indic three and four; the query carries them as the digits 34.
    full.itemText = QStringLiteral("\u0663\u0664");
    full.itemId = QStringLiteral("i 9");
    full.lists[S::ItemListKind::colour] = QStringLiteral("red");
    // False is not the same as unset: isConverted=false is sent for these options, and the start
    // options leave the name out.
    full.isConverted = false;
    // This null is a value of the enumeration, sent as sort=null; with no sort chosen the
    // parameter is missing.
    full.sort = S::InvoiceReportSort::null;
    const kit::Day from = isoDay("2024-01-01");
    const std::vector<SentRequest> rows = {
        {"start options",
         [](auto &b) { return ended(b.invoiceReport(S::InvoiceReport::items, {}, {}, {}, {})); }, "GET",
         "/invoice-reports/items?kind=sale&by=type&" + flags +
             "&taxExempt=false&withoutTaxedBySale=false&withTax=false&descending=false&language=ar",
         ""},
        {"set criteria",
         [&](auto &b) {
             // With a first day and no last day, only from is written, right after the kind; in
             // the goods row the same day, passed one place later, becomes to instead.
             return ended(b.invoiceReport(S::InvoiceReport::itemLines, full, from, {}, QStringLiteral("cc")));
         },
         "GET",
         "/invoice-reports/itemLines?kind=purchaseReturn&from=2024-01-01&by=type&amountFrom=0&accountId=A1&"
         "costCentreId=cc&" +
             flags +
             "&isConverted=false&itemId=i%209&itemText=34&colourId=red&taxExempt=false&withoutTaxedBySale="
             "false&"
             "withTax=false&sort=null&descending=false&supervisor=%20&language=ar",
         ""},
        {"the goods, without a language",
         [&](auto &b) { return ended(b.invoiceReportGoods(S::InvoiceReport::items, full, {}, from, {})); },
         "GET",
         "/invoice-reports/items/goods?kind=purchaseReturn&to=2024-01-01&by=type&amountFrom=0&accountId=A1&" +
             flags +
             "&isConverted=false&itemId=i%209&itemText=34&colourId=red&taxExempt=false&withoutTaxedBySale="
             "false&withTax=false&sort=null&descending=false&supervisor=%20",
         ""},
        {"the file, its format then the language",
         [](auto &b) {
             return ended(b.invoiceReportFile(S::InvoiceReport::items, {}, {}, {}, {}, S::ReportFormat::csv));
         },
         "GET",
         "/invoice-reports/items/file?kind=sale&by=type&" + flags +
             "&taxExempt=false&withoutTaxedBySale=false&withTax=false&descending=false&format=csv&language=ar",
         ""},
        {"the users", [](auto &b) { return ended(b.reportUsers()); }, "GET", "/invoice-report-users", ""},
    };
    checkRequests(rows, *books());
}

// The options of the main bar never count as more; every other criterion does as soon as it is set, even to
// a blank or to false.
TEST(InvoiceReportOptionsTest, MoreIsAnyCriterionOutsideTheMainBar) {
    using Change = std::function<void(kit::InvoiceReportOptions &)>;
    const std::vector<std::pair<const char *, Change>> bar = {
        {"item text", [](auto &o) { o.itemText = QStringLiteral("tea"); }},
        {"store", [](auto &o) { o.storeId = QStringLiteral("s1"); }},
        {"salesman", [](auto &o) { o.salesmanId = QStringLiteral("m1"); }},
        {"user", [](auto &o) { o.userId = QStringLiteral("u1"); }},
        {"year and month", [](auto &o) { o.year = 2024, o.month = 5; }},
        {"sort", [](auto &o) { o.sort = S::InvoiceReportSort::amount, o.descending = true; }},
        {"kind, grouping, tax", [](auto &o) {
             o.kind = S::ReportedPaper::purchase, o.by = S::ItemListKind::group, o.withTax = true;
         }},
    };
    const std::vector<std::pair<const char *, Change>> more = {
        {"item", [](auto &o) { o.itemId = QStringLiteral("i1"); }},
        {"a blank city", [](auto &o) { o.city = QStringLiteral(" "); }},
        {"not converted", [](auto &o) { o.isConverted = false; }},
        {"a list entry", [](auto &o) { o.lists[S::ItemListKind::colour] = QStringLiteral("red"); }},
        {"a zero amount", [](auto &o) { o.amountFrom = kit::Decimal(); }},
        {"held", [](auto &o) { o.held = true; }},
    };
    EXPECT_FALSE(kit::InvoiceReportOptions().hasMore());
    for (const auto &[name, change] : bar) {
        // Fresh options for each entry, so a criterion set by one cannot carry over and decide the
        // answer for the next.
        kit::InvoiceReportOptions options;
        change(options);
        EXPECT_FALSE(options.hasMore()) << name;
    }
    for (const auto &[name, change] : more) {
        kit::InvoiceReportOptions options;
        change(options);
        EXPECT_TRUE(options.hasMore()) << name;
    }
}

TEST_F(LedgerTest, ANumberPast32BitsFailsTheReportBeforeAnythingIsSent) {
    kit::InvoiceReportOptions options;
    // The cast comes before the shift because shifting a 32-bit int by 32 is undefined. The
    // result, 4294967296, is one past the largest unsigned 32-bit number.
    options.numberTo = qint64(1) << 32;
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // The company is opened first and the record wiped after, so that a request made while opening
    // could not count against the zero expected at the end.
    server.clear();
    const std::exception_ptr refused = ended(opened->invoiceReport(S::InvoiceReport::items, options, {}, {}, {}));
    const auto *error = api::errorAs<kit::ServerError>(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QStringLiteral("client.numberTooLarge"));
    EXPECT_EQ(server.requestCount(), 0u);
}

// The books are taken by value so the coroutine's frame holds its own share of them while it is
// suspended; a reference could outlive the temporary that books() returns.
QCoro::Task<S::TableView> itemLines(std::shared_ptr<kit::CompanyBooks> books) {
    kit::InvoiceReportOptions options;
    S::TableView table = co_await books->invoiceReport(S::InvoiceReport::itemLines, std::move(options),
                                                       std::nullopt, std::nullopt, std::nullopt);
    co_return table;
}

TEST_F(LedgerTest, InvoiceReportReadsTheTableInTheInterfaceLanguage) {
    kit::Texts::shared().use(kit::Language::en);
    replyJson("GET /invoice-reports/itemLines",
              R"({"title":"Lines","columns":[{"title":"Date","kind":"date","width":10}],)"
              R"("rows":[{"cells":["2024-05-01"],"isStrong":false}],"totals":["x"]})");
    const S::TableView table = run(itemLines(books()));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0].cells, QList<QString>{QStringLiteral("2024-05-01")});
    EXPECT_EQ(table.totals, QList<QString>{QStringLiteral("x")});
    EXPECT_NE(server.lastRequest().target.find("&language=en"), std::string::npos);
}

} // namespace
