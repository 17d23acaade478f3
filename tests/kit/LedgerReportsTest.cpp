// The report methods of the books: the query each sends from the filter and its options, the file
// language, and the file bytes under their limit.
#include "kit/LedgerFixture.h"

#include "core/Http.h"
#include "journals/Operations.h"

using namespace testing_support;
using namespace kit_testing;

namespace {

using F = S::ReportFormat;

// Fixing the day at 15 March 2025 keeps the tests free of the real clock. The filter then runs
// from 1 January to 28 February 2025, the two dates that `period` spells out, with no branch, no
// cost centre and inReportingCurrency false.
kit::ReportFilter plainFilter() {
    kit::ReportFilter filter = kit::ReportFilter::standardOn(isoDay("2025-03-15"));
    return filter;
}

// Takes the dates of plainFilter and fills in the three fields it leaves at their defaults, so a
// row using this filter differs from a plain one in the branch, the cost centre and the currency
// flag, and never in the period.
kit::ReportFilter fullFilter() {
    kit::ReportFilter filter = plainFilter();
    filter.branchId = QStringLiteral("b1");
    filter.costCentreId = QStringLiteral("cc1");
    filter.inReportingCurrency = true;
    return filter;
}

// Must agree with the day fixed in plainFilter: moving that day to April, say, would change `to`,
// and the rows built from this text would no longer match.
const std::string period = "from=2025-01-01&to=2025-02-28";

TEST(ReportFilterTest, TheDefaultPeriodEndsWithTheLastWholeMonth) {
    struct Row {
        const char *today;
        const char *from;
        const char *to;
    };
    // On 15 March the last whole month is February, so the period is January to February of the
    // same year. In January no month of the year is whole yet, so the whole year before is taken;
    // 31 January gives the same as 1 January, because the running month does not count even on its
    // last day. The last row checks that February ends on the 29th in a leap year.
    for (const Row &row : std::vector<Row>{{"2025-03-15", "2025-01-01", "2025-02-28"},
                                           {"2025-01-01", "2024-01-01", "2024-12-31"},
                                           {"2025-01-31", "2024-01-01", "2024-12-31"},
                                           {"2024-03-01", "2024-01-01", "2024-02-29"}}) {
        SCOPED_TRACE(row.today);
        const kit::ReportFilter filter = kit::ReportFilter::standardOn(isoDay(row.today));
        EXPECT_EQ(filter.from, isoDay(row.from));
        EXPECT_EQ(filter.to, isoDay(row.to));
        // An unset branch or cost centre is nullopt, not an empty text; that is what keeps
        // branchId and costCentreId out of the queries in the tests below.
        EXPECT_EQ(filter.branchId, std::nullopt);
        EXPECT_EQ(filter.costCentreId, std::nullopt);
        EXPECT_FALSE(filter.inReportingCurrency);
    }
}

TEST_F(LedgerTest, AccountReportsSendTheirQueries) {
    kit::TrialBalanceOptions options;
    // Differs from the default of 6, which the row with default options shows being sent even when
    // nobody chose a level.
    options.level = 3;
    options.showZero = true;
    // The screen report and its file take the same options but differ here: the query of
    // trialBalance leaves hideOpening out, while that of trialBalanceFile carries
    // hideOpening=true.
    options.hideOpening = true;
    options.underAccountId = QStringLiteral("a9");
    // A row holds a label, a call on the books, the HTTP method, the path with its query, and the
    // body, which is empty for the GET requests. Optional parameters such as underAccountId are
    // left out when unset, while flags go out as true or false even at their defaults.
    const std::vector<SentRequest> rows = {
        {"statement", [](auto &b) { return ended(b.statement(QStringLiteral("a1"), plainFilter())); }, "GET",
         "/reports/account-statement?accountId=a1&" + period + "&inReportingCurrency=false", ""},
        {"statement, whole filter",
         [](auto &b) { return ended(b.statement(QStringLiteral("a1"), fullFilter())); }, "GET",
         "/reports/account-statement?accountId=a1&" + period +
             "&branchId=b1&costCentreId=cc1&inReportingCurrency=true",
         ""},
        {"statement file",
         [](auto &b) {
             // The two booleans go out as ages and items. The language is no argument of the call:
             // it follows the interface language, which is why the file queries here end in
             // language=ar while those of the screen reports name no language.
             return ended(b.statementFile(QStringLiteral("a1"), plainFilter(), false, false, F::pdf));
         },
         "GET",
         "/reports/account-statement/file?accountId=a1&" + period +
             "&inReportingCurrency=false&ages=false&items=false&format=pdf&language=ar",
         ""},
        {"trial balance, default options",
         [](auto &b) { return ended(b.trialBalance(plainFilter(), kit::TrialBalanceOptions())); }, "GET",
         "/reports/trial-balance?" + period +
             "&inReportingCurrency=false&level=6&showZero=false&hideZeroClosing=false",
         ""},
        {"trial balance never sends hideOpening",
         [options](auto &b) { return ended(b.trialBalance(plainFilter(), options)); }, "GET",
         "/reports/trial-balance?" + period +
             "&inReportingCurrency=false&level=3&showZero=true&hideZeroClosing=false&underAccountId=a9",
         ""},
        {"trial balance file",
         [options](auto &b) { return ended(b.trialBalanceFile(fullFilter(), options, F::csv)); }, "GET",
         "/reports/trial-balance/file?" + period +
             "&branchId=b1&costCentreId=cc1&inReportingCurrency=true&level=3&showZero=true&hideZeroClosing="
             "false"
             "&underAccountId=a9&hideOpening=true&format=csv&language=ar",
         ""},
        {"cost centre",
         [](auto &b) {
             // Without an id the cost centre is created, by POST to the collection. The third
             // value is unset and leaves no key in the JSON, while the fourth goes out as
             // isActive.
             return ended(
                 b.saveCostCentre({QStringLiteral("7"), QStringLiteral("مركز"), std::nullopt, true}));
         },
         "POST", "/cost-centres", R"({"code":"7","nameAr":"مركز","isActive":true})"},
        {"cost centre update",
         [](auto &b) {
             // The id as second argument turns the same call into a PUT on that cost centre. With
             // isActive unset the key is missing from the body, not sent as null or false, so the
             // request says nothing about that state.
             return ended(
                 b.saveCostCentre({QStringLiteral("7"), QStringLiteral("مركز"), std::nullopt, std::nullopt},
                                  QStringLiteral("cc1")));
         },
         "PUT", "/cost-centres/cc1", R"({"code":"7","nameAr":"مركز"})"},
    };
    checkRequests(rows, *books());
}

TEST_F(LedgerTest, MovementAndExpenseReportsSendTheirQueries) {
    kit::MovementOptions costCentres;
    // Of the three flags set here just this one reaches the query. isClosing and isClosed get
    // opposite values, so neither a true nor a false one may slip into the address.
    costCentres.onlyCostCentres = true;
    costCentres.isClosing = true;
    costCentres.isClosed = false;
    // Leaves onlyCostCentres alone, to show that its default still goes out as false next to the
    // options that were chosen.
    kit::MovementOptions full;
    full.type = QStringLiteral("salesInvoice");
    full.accountId = QStringLiteral("a1");
    // The enumerator carries an underscore, but the value sent is order=type.
    full.order = S::MovementOrder::_type;
    full.documentId = QStringLiteral("d1");
    // A document number is not tidied up: " 12/3" keeps its leading space as %20, and its slash
    // becomes %2F so that it stays inside the value. A null text still sends number= with nothing
    // after it. The expense report takes its year from the argument, so the filter gives it the
    // branch and the cost centre but neither the dates nor inReportingCurrency.
    const std::vector<SentRequest> rows = {
        {"defaults", [](auto &b) { return ended(b.movements(plainFilter(), kit::MovementOptions())); }, "GET",
         "/reports/movements?" + period + "&order=date&onlyCostCentres=false", ""},
        {"cost centres; lock choices never sent",
         [costCentres](auto &b) { return ended(b.movements(fullFilter(), costCentres)); }, "GET",
         "/reports/movements?" + period + "&branchId=b1&costCentreId=cc1&order=date&onlyCostCentres=true",
         ""},
        {"file", [full](auto &b) { return ended(b.movementsFile(plainFilter(), full, F::xlsx)); }, "GET",
         "/reports/movements/file?" + period +
             "&type=salesInvoice&accountId=a1&order=type&onlyCostCentres=false&documentId=d1&format=xlsx&"
             "language=ar",
         ""},
        {"document number as typed", [](auto &b) { return ended(b.findDocuments(QStringLiteral(" 12/3"))); },
         "GET", "/reports/documents?number=%2012%2F3", ""},
        {"empty document number", [](auto &b) { return ended(b.findDocuments(QString())); }, "GET",
         "/reports/documents?number=", ""},
        {"expenses take no days", [](auto &b) { return ended(b.expenses(2024, fullFilter())); }, "GET",
         "/reports/expenses?year=2024&branchId=b1&costCentreId=cc1", ""},
        {"expenses file", [](auto &b) { return ended(b.expensesFile(2024, plainFilter(), F::pdf)); }, "GET",
         "/reports/expenses/file?year=2024&format=pdf&language=ar", ""},
    };
    checkRequests(rows, *books());
}

TEST_F(LedgerTest, VoucherReportsSendTheirQueries) {
    kit::VoucherReportOptions collection;
    collection.kind = S::VoucherKind::receipt;
    // Appears in the file query as isCollection=true but in no query of the screen report; the
    // default of false is likewise sent for the file alone.
    collection.isCollection = true;
    collection.numberFrom = 10;
    collection.numberTo = 20;
    // The amounts are optional decimals, sent as plain digits: 100 without a fraction and 2500.75
    // with its two places. Left unset, as in the default rows, they are missing from the query.
    collection.amountFrom = kit::Decimal(100);
    collection.amountTo = kit::Decimal::fromString(u"2500.75");
    collection.author = QStringLiteral("sam");
    collection.accountId = QStringLiteral("a1");
    collection.salesmanId = QStringLiteral("s1");
    collection.governorate = QStringLiteral("g");
    collection.city = QStringLiteral("c");
    collection.sort = S::VoucherSort::amount;
    // Shared by the report and its file, so both rows expect the same choices. The file row cuts
    // "/vouchers/report" off the front and puts what is left, from "?kind=receipt" on, behind
    // "/vouchers/report/file"; this text must therefore keep starting with that path.
    const std::string chosen = "/vouchers/report?kind=receipt&numberFrom=10&numberTo=20&" + period +
                               "&amountFrom=100&amountTo=2500.75&author=sam&accountId=a1&governorate=g&city=c"
                               "&branchId=b1&salesmanId=s1&costCentreId=cc1&sort=amount";
    // The default rows show which choices have a value of their own, kind=payment and sort=number;
    // number ranges, amounts, texts and ids are left out until they are set.
    const std::vector<SentRequest> rows = {
        {"defaults",
         [](auto &b) { return ended(b.voucherReport(plainFilter(), kit::VoucherReportOptions())); }, "GET",
         "/vouchers/report?kind=payment&" + period + "&sort=number", ""},
        {"every option; never the collection flag",
         [collection](auto &b) { return ended(b.voucherReport(fullFilter(), collection)); }, "GET", chosen,
         ""},
        {"file of the plain report",
         [](auto &b) {
             return ended(b.voucherReportFile(plainFilter(), kit::VoucherReportOptions(), F::pdf));
         },
         "GET",
         "/vouchers/report/file?kind=payment&" + period +
             "&sort=number&isCollection=false&format=pdf&language=ar",
         ""},
        {"file of the collection",
         [collection](auto &b) { return ended(b.voucherReportFile(fullFilter(), collection, F::csv)); },
         "GET",
         "/vouchers/report/file" + chosen.substr(std::string("/vouchers/report").size()) +
             "&isCollection=true&format=csv&language=ar",
         ""},
    };
    checkRequests(rows, *books());
    // The two texts differ in their trailing zero but mean the same amount. Options holding them
    // must be equal, so that writing an amount differently does not count as another choice.
    kit::VoucherReportOptions one;
    one.amountFrom = kit::Decimal::fromString(u"1.5");
    kit::VoucherReportOptions other;
    other.amountFrom = kit::Decimal::fromString(u"1.50");
    EXPECT_EQ(one, other);
}

TEST_F(LedgerTest, StatementsSendTheirQueries) {
    // One set of options serves all the statements, and each report picks its own from it. Income
    // takes level, showZero, closingStock and stockFromItems; the balance sheet adds
    // hideZeroClosing, hideOpening and underAccountId; the IFRS reports take closingStockBefore
    // and showAccounts but neither level nor showZero.
    kit::StatementOptions options;
    options.level = 2;
    // A stock of zero is a real choice and must go out as closingStock=0. It differs from an unset
    // one, which leaves the parameter out as in the default rows; testing the amount for zero
    // would mix up the two.
    options.closingStock = kit::Decimal(0);
    // Written with a trailing zero on purpose: the IFRS queries expect closingStockBefore=1500.25,
    // so the amount is sent in its shortest form.
    options.closingStockBefore = kit::Decimal::fromString(u"1500.250");
    options.stockFromItems = true;
    options.hideZeroClosing = true;
    options.underAccountId = QStringLiteral("a9");
    options.showAccounts = true;
    // What plainFilter adds to a statement's query. Rows with fullFilter can't use it, because the
    // branch and the cost centre go between the dates and the currency flag.
    const std::string plain = period + "&inReportingCurrency=false";
    const std::vector<SentRequest> rows = {
        {"income, defaults",
         [](auto &b) { return ended(b.incomeStatement(plainFilter(), kit::StatementOptions())); }, "GET",
         "/reports/income-statement?" + plain + "&level=6&showZero=false&stockFromItems=false", ""},
        {"income sends none of the balance sheet's",
         [options](auto &b) { return ended(b.incomeStatement(plainFilter(), options)); }, "GET",
         "/reports/income-statement?" + plain + "&level=2&showZero=false&closingStock=0&stockFromItems=true",
         ""},
        {"income file",
         [](auto &b) { return ended(b.incomeStatementFile(fullFilter(), kit::StatementOptions(), F::pdf)); },
         "GET",
         "/reports/income-statement/file?" + period +
             "&branchId=b1&costCentreId=cc1&inReportingCurrency=true&level=6&showZero=false&stockFromItems="
             "false"
             "&format=pdf&language=ar",
         ""},
        {"balance sheet", [options](auto &b) { return ended(b.balanceSheet(plainFilter(), options)); }, "GET",
         "/reports/balance-sheet?" + plain +
             "&level=2&showZero=false&closingStock=0&stockFromItems=true&hideZeroClosing=true&hideOpening="
             "false"
             "&underAccountId=a9",
         ""},
        {"balance sheet file",
         [](auto &b) { return ended(b.balanceSheetFile(plainFilter(), kit::StatementOptions(), F::csv)); },
         "GET",
         "/reports/balance-sheet/file?" + plain +
             "&level=6&showZero=false&stockFromItems=false&hideZeroClosing=false&hideOpening=false&format="
             "csv&language=ar",
         ""},
        {"IFRS income", [options](auto &b) { return ended(b.ifrsIncomeStatement(plainFilter(), options)); },
         "GET",
         "/reports/income-statement/ifrs?" + plain +
             "&closingStock=0&closingStockBefore=1500.25&stockFromItems=true&showAccounts=true",
         ""},
        {"IFRS income file",
         [](auto &b) {
             // With default options the IFRS file names just stockFromItems and showAccounts
             // before the format: the two stock amounts are unset and therefore missing.
             return ended(b.ifrsIncomeStatementFile(plainFilter(), kit::StatementOptions(), F::pdf));
         },
         "GET",
         "/reports/income-statement/ifrs/file?" + plain +
             "&stockFromItems=false&showAccounts=false&format=pdf&language=ar",
         ""},
        {"IFRS balance sheet",
         [](auto &b) { return ended(b.ifrsBalanceSheet(plainFilter(), kit::StatementOptions())); }, "GET",
         "/reports/balance-sheet/ifrs?" + plain + "&stockFromItems=false&showAccounts=false", ""},
        {"IFRS balance sheet file",
         [options](auto &b) { return ended(b.ifrsBalanceSheetFile(plainFilter(), options, F::xlsx)); }, "GET",
         "/reports/balance-sheet/ifrs/file?" + plain +
             "&closingStock=0&closingStockBefore=1500.25&stockFromItems=true&showAccounts=true&format=xlsx&"
             "language=ar",
         ""},
        {"cash flow takes no stock", [](auto &b) { return ended(b.cashFlow(fullFilter())); }, "GET",
         "/reports/cash-flow?" + period + "&branchId=b1&costCentreId=cc1&inReportingCurrency=true", ""},
        {"cash flow file", [](auto &b) { return ended(b.cashFlowFile(plainFilter(), F::pdf)); }, "GET",
         "/reports/cash-flow/file?" + plain + "&format=pdf&language=ar", ""},
    };
    checkRequests(rows, *books());
    kit::StatementOptions ifrs;
    // The flag alone makes two sets of options unequal, so switching between the ordinary and the
    // IFRS statement counts as a change even when nothing else differs.
    ifrs.isIfrs = true;
    EXPECT_NE(ifrs, kit::StatementOptions());
    // The copy differs from the original just in how one amount is written, 1500.25 against
    // 1500.250, so the comparison depends on that field.
    EXPECT_EQ(options, [&] {
        kit::StatementOptions same = options;
        same.closingStockBefore = kit::Decimal::fromString(u"1500.25");
        return same;
    }()) << "decimals compare by value";
}

TEST_F(LedgerTest, PartyReportsSendTheirQueries) {
    kit::PartyOptions options;
    options.side = S::PartySide::receivable;
    options.type = S::AccountType::customer;
    // Not optional, unlike the amounts of the voucher report: fromString may yield nothing, hence
    // the dereference, and the default goes out as moreThan=0. The amount 250.50 is sent as 250.5.
    options.moreThan = *kit::Decimal::fromString(u"250.50");
    options.order = S::PartyOrder::name;
    // The default is true. The flag is sent with the two files of balances and of statements, but
    // not with the balances on screen nor with the movements.
    options.ages = false;
    options.salesmanId = QStringLiteral("s1");
    // Goes out percent-encoded as UTF-8: five code points, one of them the doubling mark, of two
    // bytes each, which gives the ten escapes from %D8%B9 to %D9%86 in the texts below.
    options.city = QStringLiteral("عمّان");
    options.governorate = QStringLiteral("g");
    options.groupId = QStringLiteral("gr");
    options.statusId = QStringLiteral("st");
    const std::string chosen = "&side=receivable&type=customer&moreThan=250.5&order=name&salesmanId=s1&city=%"
                               "D8%B9%D9%85%D9%91%D8%A7%D9%86"
                               "&governorate=g&groupId=gr&statusId=st";
    // The same choices as `chosen` without moreThan, which the movement report leaves out even
    // though the options hold an amount.
    const std::string chosenWithoutAmount =
        "&side=receivable&type=customer&order=name&salesmanId=s1&city=%D8%B9%D9%85%D9%91%D8%A7%D9%86"
        "&governorate=g&groupId=gr&statusId=st";
    // Balances are asked for on one day: the filter's end, 2025-02-28, goes out as date and its
    // start is dropped. Statements and movements take the whole period. None of them sends
    // inReportingCurrency, not even with fullFilter, where it is true.
    const std::vector<SentRequest> rows = {
        {"balances, defaults",
         [](auto &b) { return ended(b.partyBalances(fullFilter(), kit::PartyOptions())); }, "GET",
         "/reports/"
         "party-balances?date=2025-02-28&branchId=b1&costCentreId=cc1&side=both&moreThan=0&order=code",
         ""},
        {"balances", [options](auto &b) { return ended(b.partyBalances(plainFilter(), options)); }, "GET",
         "/reports/party-balances?date=2025-02-28" + chosen, ""},
        {"balances file",
         [](auto &b) { return ended(b.partyBalancesFile(plainFilter(), kit::PartyOptions(), F::pdf)); },
         "GET",
         "/reports/party-balances/"
         "file?date=2025-02-28&side=both&moreThan=0&order=code&ages=true&format=pdf&language=ar",
         ""},
        {"statements file has no format",
         [options](auto &b) { return ended(b.partyStatementsFile(plainFilter(), options)); }, "GET",
         "/reports/party-balances/statements?" + period + chosen + "&ages=false&language=ar", ""},
        {"movements never send the amount",
         [options](auto &b) { return ended(b.partyMovements(plainFilter(), options)); }, "GET",
         "/reports/party-movements?" + period + chosenWithoutAmount, ""},
        {"movements file",
         [](auto &b) { return ended(b.partyMovementsFile(plainFilter(), kit::PartyOptions(), F::xlsx)); },
         "GET", "/reports/party-movements/file?" + period + "&side=both&order=code&format=xlsx&language=ar",
         ""},
    };
    checkRequests(rows, *books());
}

TEST_F(LedgerTest, FilesAreInTheInterfaceLanguageAndComeBackAsSent) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // A spreadsheet although a PDF was asked for: returned as it came.
    reply(
        "GET /reports/cash-flow/file",
        ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "PK sheet"));
    // Set after the books were opened, and the next file request already follows it: the language
    // is read for each call, not kept from the opening.
    kit::Texts::shared().use(kit::Language::en);
    EXPECT_EQ(run(opened->cashFlowFile(plainFilter(), F::pdf)), QByteArray("PK sheet"));
    // Taken before the second download, after which lastRequest gives the Arabic one.
    const RecordedRequest english = server.lastRequest();
    EXPECT_NE(english.query.find("language=en"), std::string::npos);
    // JSON stands beside the three file types, and the list is not narrowed to the format asked
    // for, so a reply of another kind than the PDF is still acceptable.
    EXPECT_EQ(english.header("Accept"), "application/json, application/pdf, "
                                        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, "
                                        "text/csv");
    kit::Texts::shared().use(kit::Language::ar);
    run(opened->cashFlowFile(plainFilter(), F::pdf));
    EXPECT_NE(server.lastRequest().query.find("language=ar"), std::string::npos);

    // Past 200 MiB the file is refused with the text of a file too large, as every capped download is.
    ScriptedReply huge = ScriptedReply::file("application/pdf", "");
    // No byte of the body is sent, so the refusal has to come from the declared length, and the
    // test needs no 200 MiB of data.
    huge.dropAfter = 0;
    // One byte past the limit: 200 × 1024 × 1024 is 209,715,200.
    huge.declaredLength = 209'715'201;
    reply("GET /journals/j1/file", huge);
    // Held in a variable because tooLarge points into the error it keeps alive.
    const std::exception_ptr error = ended(opened->journalFile(QStringLiteral("j1"), F::pdf));
    const auto *tooLarge = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->code, QStringLiteral("client.fileTooLarge"));
    // The limit is passed to the message as a text in MiB, not as a number of bytes.
    EXPECT_EQ(tooLarge->args.value(QStringLiteral("size")), QStringLiteral("200"));
}

// On a server of its own: the refused huge file above may be asked again by the network stack
// after its first connection closes, and that late request must not count here.
TEST_F(LedgerTest, NumbersOutOf32BitsFailBeforeAnythingIsSent) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // Whatever opening the books sent must not count, since the test ends by expecting no request
    // at all.
    server.clear();
    kit::TrialBalanceOptions deep;
    // The low 32 bits of this number are zero, so a plain cast to 32 bits would quietly turn it
    // into level 0. The year below, 2 to the power 33, would become 0 in the same way.
    deep.level = qint64(1) << 40;
    const std::exception_ptr level = ended(opened->trialBalance(plainFilter(), deep));
    const std::exception_ptr year = ended(opened->expenses(qint64(1) << 33, plainFilter()));
    // A negative number, so the lower end of the 32-bit range is checked as well as the upper one.
    const std::exception_ptr page = ended(opened->journals(kit::JournalSearch(), -(qint64(1) << 40)));
    for (const std::exception_ptr &refused : {level, year, page}) {
        const auto *error = api::errorAs<kit::ServerError>(refused);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, QStringLiteral("client.numberTooLarge"));
    }
    // Shows that the numbers are refused on this side: an error code alone could also have come
    // back from the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
