// The sales and purchase report through the books: the query its options, period and cost centre make,
// and the table it reads back.
#include "kit/LedgerFixture.h"

using namespace testing_support;
using namespace kit_testing;

namespace {

const std::string flags = "hasNotes=false&hasDiscount=false&hasLineDiscount=false&withoutCostCentre=false&"
                          "held=false";

TEST_F(LedgerTest, InvoiceReportSendsItsCriteriaInOrder) {
    kit::Texts::shared().use(kit::Language::ar);
    kit::InvoiceReportOptions full;
    full.kind = S::ReportedPaper::purchaseReturn;
    full.amountFrom = kit::Decimal();
    full.account = S::AccountInfo{};
    full.account->id = QStringLiteral("A1");
    full.account->code = QStringLiteral("not sent");
    full.supervisor = QStringLiteral(" ");
    full.itemText = QStringLiteral("\u0663\u0664");
    full.itemId = QStringLiteral("i 9");
    full.lists[S::ItemListKind::colour] = QStringLiteral("red");
    full.isConverted = false;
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
    };
    checkRequests(rows, *books());
}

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
