// The books' treasury methods: the cheque register and cheque operations, receipt and payment vouchers,
// instalment plans and their reports, each by the request it sends; the whole register read page by page;
// the printed plan's file type; a draft rebuilt from a saved operation.
#include "kit/LedgerFixture.h"

#include "AccountingKit/drafts/OperationDraft.h"
#include "core/Coding.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace testing_support;
using namespace kit_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// How long a call that reads a whole cheque register may take before the test gives up on it.
constexpr int registerWatchdogMs = 60000;

using kit::ChequeWork;

// Stands for an operation the server has already answered. Only the id and version are set,
// because changing, approving and voiding send nothing else from it.
S::OperationView operationView(const char *id, qint32 version) {
    S::OperationView view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}
S::VoucherView voucherView(const char *id, qint32 version) {
    S::VoucherView view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}
S::PaymentPlanView planView(const char *id, qint32 version) {
    S::PaymentPlanView view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}
S::AccountInfo accountOf(const char *id) {
    S::AccountInfo account;
    account.id = QString::fromLatin1(id);
    return account;
}
// The parsed value is used without a check, so pass only text that is a valid number.
kit::Decimal dec(const char *text) {
    return *kit::Decimal::fromString(QString::fromLatin1(text));
}

// The inputs stand at namespace scope, so the lambdas in the rows can use them without a capture;
// the held views are local to a test and are captured by value.
const S::OperationInput operationInput{.kind = S::OperationKind::stop,
                                       .date = u"2024-06-01"_s,
                                       .branchId = u"b1"_s,
                                       .lines = {{u"q1"_s}},
                                       .clientRequestId = u"REQ"_s};
// Only the fields set above appear, in the order the kit writes them. A new optional field that is
// written even when unset would break this text and each row built from it.
const std::string operationJson =
    R"({"kind":"stop","date":"2024-06-01","branchId":"b1","lines":[{"chequeId":"q1"}],"clientRequestId":"REQ"})";
// Positional values: the day, the branch, the party's account and the total. The total is text and
// stays text in the JSON, "10" and not 10.
const S::VoucherInput voucherInput{u"2024-06-01"_s, u"b1"_s, u"p1"_s, u"10"_s};
const std::string voucherJson = R"({"date":"2024-06-01","branchId":"b1","partyAccountId":"p1","total":"10"})";
const S::PaymentPlanInput planInput{u"2024-06-01"_s, u"p1"_s, u"1500"_s};
const std::string planJson = R"({"date":"2024-06-01","accountId":"p1","amount":"1500"})";

class TreasuryBooksTest : public LedgerTest {};

// Covers the register, its month and history views, and the operations on cheques. Two kinds of
// row matter most: those that leave an argument out, and those that pass an empty or blank one,
// since the two must not send the same query.
TEST_F(TreasuryBooksTest, ChequeMethodsSendTheirRequests) {
    // The day given to the constructor is the end of the due period and is sent as dueTo; the from
    // member set below becomes dueFrom.
    kit::ChequeSearch every(S::ChequeDirection::issued, S::ChequeState::open, isoDay("2024-12-31"));
    every.number = u" "_s;
    every.from = isoDay("2024-01-01");
    // The account and the bank are whole account objects here, but only their ids are sent, as
    // accountId and bankId.
    every.account = accountOf("a9");
    every.bank = accountOf("a5");
    // The amount loses its closing zero on the way: 1.50 is sent as amountFrom=1.5, and the whole
    // number 1000 goes without a decimal point.
    every.amountFrom = dec("1.50");
    every.amountTo = dec("1000");
    every.drawer = u"Ali"_s;
    every.voucherNumber = 7;
    // The voucher's days are a period apart from the due days and have their own keys. The dates
    // differ from those above, so a mix-up of the two would show.
    every.voucherFrom = isoDay("2024-02-01");
    every.voucherTo = isoDay("2024-02-29");
    // A branch that is set but empty is sent as branchId= with nothing after it. In the bare
    // search the branch is unset and the key is missing.
    every.branchId = QString();
    every.costCentreId = u"cc1"_s;
    every.userId = u"u1"_s;
    every.collectorId = u"a4"_s;
    // The sort is sent in any case: the bare search gets sort=dueDate by default, so another value
    // is needed to show that the choice is passed on.
    every.sort = S::ChequeSort::amount;
    // The page and the file of the register must send the same criteria, so both rows share this
    // text and differ only in what follows it. Keys stand in the order they are sent, which is not
    // the order of the lines above.
    const std::string everySent =
        "direction=issued&state=open&dueFrom=2024-01-01&dueTo=2024-12-31&accountId=a9&bankId=a5&number=%20"
        "&amountFrom=1.5&amountTo=1000&drawer=Ali&voucherNumber=7&voucherFrom=2024-02-01&voucherTo=2024-02-29"
        "&branchId=&costCentreId=cc1&sort=amount&userId=u1&collectorId=a4";
    // The blank in the id has to be encoded in the path, so the rows for this operation expect
    // o%201.
    const S::OperationView held = operationView("o 1", 7);
    // Voiding shows two ways of giving nothing: an empty reason is still sent as "reason":"",
    // while a missing day leaves reversalDate out. ChequeWork::_return carries an underscore
    // because return is a C++ keyword; the query says kind=return.
    const std::vector<SentRequest> rows = {
        {"a page of a bare search", [](auto &b) { return ended(b.chequePage({}, 1, 1)); }, "GET",
         "/cheques?sort=dueDate&page=1&pageSize=1", ""},
        {"a page of every criterion", [every](auto &b) { return ended(b.chequePage(every, 3, 100)); }, "GET",
         "/cheques?" + everySent + "&page=3&pageSize=100", ""},
        {"the register file", [every](auto &b) { return ended(b.chequesFile(every, S::ReportFormat::xlsx)); },
         "GET", "/cheques/file?" + everySent + "&format=xlsx&language=ar", ""},
        {"a month", [](auto &b) { return ended(b.chequeMonth(2024, 2)); }, "GET",
         "/cheques/month?year=2024&month=2", ""},
        {"a month's file", [](auto &b) { return ended(b.chequeMonthFile(2024, 12, S::ReportFormat::pdf)); },
         "GET", "/cheques/month/file?year=2024&month=12&format=pdf&language=ar", ""},
        {"a history", [](auto &b) { return ended(b.history(u"q/1"_s)); }, "GET", "/cheques/q%2F1", ""},
        {"a history's file", [](auto &b) { return ended(b.historyFile(u"q1"_s, S::ReportFormat::csv)); },
         "GET", "/cheques/q1/file?format=csv&language=ar", ""},
        {"the authors", [](auto &b) { return ended(b.voucherAuthors()); }, "GET", "/vouchers/authors", ""},
        {"a new operation", [](auto &b) { return ended(b.save(operationInput, std::nullopt)); }, "POST",
         "/cheque-operations", operationJson},
        {"a changed operation", [held](auto &b) { return ended(b.save(operationInput, held)); }, "PUT",
         "/cheque-operations/o%201", R"({"version":7,"operation":)" + operationJson + "}"},
        {"approve", [held](auto &b) { return ended(b.approve(held)); }, "POST",
         "/cheque-operations/o%201/approve", R"({"version":7})"},
        {"void without a day",
         [held](auto &b) { return ended(b.voidOperation(held, u"typo"_s, std::nullopt)); }, "POST",
         "/cheque-operations/o%201/void", R"({"version":7,"reason":"typo"})"},
        {"void reversed on a day",
         [held](auto &b) { return ended(b.voidOperation(held, QString(), isoDay("2024-06-30"))); }, "POST",
         "/cheque-operations/o%201/void", R"({"version":7,"reason":"","reversalDate":"2024-06-30"})"},
        {"one operation", [](auto &b) { return ended(b.operation(u"o1"_s)); }, "GET", "/cheque-operations/o1",
         ""},
        {"the last return",
         [](auto &b) { return ended(b.operation(ChequeWork::_return, S::TreasuryStep::last, std::nullopt)); },
         "GET", "/cheque-operations/step?kind=return&go=last", ""},
        {"the deposit before one",
         [](auto &b) { return ended(b.operation(ChequeWork::deposit, S::TreasuryStep::previous, u"o1"_s)); },
         "GET", "/cheque-operations/step?kind=deposit&go=previous&from=o1", ""},
        {"the next deposit number",
         [](auto &b) { return ended(b.nextOperationNumber(ChequeWork::deposit, isoDay("2024-06-01"))); },
         "GET", "/cheque-operations/next-number?kind=deposit&date=2024-06-01", ""},
        {"a page of endorsements",
         [](auto &b) {
             // No number and no days, so only the kind and the paging are sent. The caller chooses
             // the page, but the size of 100 comes from the method itself.
             return ended(b.operations(ChequeWork::endorsement, std::nullopt, std::nullopt, std::nullopt, 1));
         },
         "GET", "/cheque-operations?kind=endorsement&page=1&pageSize=100", ""},
        {"a page of stops by number and days",
         [](auto &b) {
             // The same call with its filters given: they stand between the kind and the page, and
             // page 2 shows that the page argument is passed on.
             return ended(b.operations(ChequeWork::stop, 12, isoDay("2024-01-01"), isoDay("2024-01-31"), 2));
         },
         "GET", "/cheque-operations?kind=stop&number=12&from=2024-01-01&to=2024-01-31&page=2&pageSize=100",
         ""},
        {"an operation's file", [](auto &b) { return ended(b.operationFile(u"o1"_s, S::ReportFormat::pdf)); },
         "GET", "/cheque-operations/o1/file?format=pdf&language=ar", ""},
    };
    checkRequests(rows, *books());
}

// The kind is an argument of save() even for a voucher already held, but only the POST puts it in
// the query. The change row passes payment to show that it has no effect on the request.
TEST_F(TreasuryBooksTest, VoucherMethodsSendTheirRequests) {
    const S::VoucherView held = voucherView("v1", 7);
    // Number, days, account and a blank text together; as in the register, the blank is a search
    // text and is sent as %20.
    kit::VoucherSearch search;
    search.number = 5;
    search.from = isoDay("2024-01-01");
    search.to = isoDay("2024-01-31");
    search.account = accountOf("a9");
    search.text = u" "_s;
    // Options that are false are written out and not dropped: small=false for the file, three of
    // them for the cheque paper, and checkOnly=false for an import that saves. The imported rows
    // are sent as they are, not wrapped in JSON.
    const std::vector<SentRequest> rows = {
        {"a new receipt",
         [](auto &b) { return ended(b.save(voucherInput, S::VoucherKind::receipt, std::nullopt)); }, "POST",
         "/vouchers?kind=receipt", voucherJson},
        {"a changed voucher sends no kind",
         [held](auto &b) { return ended(b.save(voucherInput, S::VoucherKind::payment, held)); }, "PUT",
         "/vouchers/v1", R"({"version":7,"voucher":)" + voucherJson + "}"},
        {"approve", [held](auto &b) { return ended(b.approve(held)); }, "POST", "/vouchers/v1/approve",
         R"({"version":7})"},
        {"void", [held](auto &b) { return ended(b.voidVoucher(held, u"x"_s, std::nullopt)); }, "POST",
         "/vouchers/v1/void", R"({"version":7,"reason":"x"})"},
        {"one voucher", [](auto &b) { return ended(b.voucher(u"v1"_s)); }, "GET", "/vouchers/v1", ""},
        {"the last payment",
         [](auto &b) {
             // With no voucher to start from, the step request has a kind and a direction but no
             // from key.
             return ended(b.voucher(S::VoucherKind::payment, S::TreasuryStep::last, std::nullopt));
         },
         "GET", "/vouchers/step?kind=payment&go=last", ""},
        {"the next number",
         [](auto &b) { return ended(b.nextVoucherNumber(S::VoucherKind::receipt, isoDay("2024-06-01"))); },
         "GET", "/vouchers/next-number?kind=receipt&date=2024-06-01", ""},
        {"a voucher's file",
         [](auto &b) { return ended(b.voucherFile(u"v1"_s, S::ReportFormat::pdf, false)); }, "GET",
         "/vouchers/v1/file?format=pdf&language=ar&small=false", ""},
        {"cheque paper, nothing chosen", [](auto &b) { return ended(b.chequePaper(u"v1"_s, {})); }, "GET",
         "/vouchers/v1/cheques/paper?onItsDate=false&firstPayeeOnly=false&withNotes=false", ""},
        {"a bare list", [](auto &b) { return ended(b.vouchers(S::VoucherKind::receipt, {}, 1)); }, "GET",
         "/vouchers?kind=receipt&page=1&pageSize=100", ""},
        {"a searched list",
         [search](auto &b) { return ended(b.vouchers(S::VoucherKind::payment, search, 2)); }, "GET",
         "/vouchers?kind=payment&number=5&from=2024-01-01&to=2024-01-31&accountId=a9&text=%20&page=2&"
         "pageSize=100",
         ""},
        {"the sheet", [](auto &b) { return ended(b.voucherSheet(S::VoucherKind::payment)); }, "GET",
         "/vouchers/sheet?kind=payment&language=ar", ""},
        {"an import that saves",
         [](auto &b) { return ended(b.importVouchers(S::VoucherKind::receipt, u"b 1"_s, "rows", false)); },
         "POST", "/vouchers/import?kind=receipt&branchId=b%201&checkOnly=false", "rows"},
    };
    checkRequests(rows, *books());
}

// Covers plans, their schedules, files and imports, and the reports on them. A plan is deleted by
// its id alone, so unlike a change it sends no version.
TEST_F(TreasuryBooksTest, PlanMethodsSendTheirRequests) {
    const S::PaymentPlanView held = planView("p1", 7);
    kit::PlanReportOptions every;
    // Each period or amount is a pair whose two ends are optional. Some pairs below are given
    // whole and others by one end only, to show that an end left unset sends no key.
    every.date = {isoDay("2024-01-01"), isoDay("2024-12-31")};
    // Only the last day is set, so chequeTo is sent without chequeFrom; the start and paid periods
    // show the opposite case.
    every.cheque.to = isoDay("2024-03-01");
    every.start.from = isoDay("2024-02-01");
    every.due = {isoDay("2024-04-01"), isoDay("2024-04-30")};
    every.paid.from = isoDay("2024-05-01");
    // Both ends pass through Decimal and come out in their shortest form: 1.0 is sent as 1, and
    // the guarantee's 500.250 as 500.25.
    every.amount = {dec("1.0"), dec("2")};
    every.guarantee.to = dec("500.250");
    // A number below zero is neither refused nor cut off here; it is sent as numberFrom=-5.
    every.numberFrom = -5;
    every.numberTo = 9;
    every.chequeNumber = u" "_s;
    every.text = u"Omar"_s;
    // Finished plans and the sort are sent even when untouched, as showFinished=false and
    // sort=number in the default report, so both are set to something else here.
    every.showFinished = true;
    every.sort = S::PlanReportSort::name;
    // The keys follow the order of the request, where numbers and amounts come between the
    // periods, and not the order of the lines above.
    const std::string everySent =
        "from=2024-01-01&to=2024-12-31&numberFrom=-5&numberTo=9&amountFrom=1&amountTo=2&guaranteeTo=500.25"
        "&chequeNumber=%20&chequeTo=2024-03-01&startFrom=2024-02-01&dueFrom=2024-04-01&dueTo=2024-04-30"
        "&paidFrom=2024-05-01&text=Omar&showFinished=true&sort=name";
    const std::vector<SentRequest> rows = {
        {"one plan", [](auto &b) { return ended(b.paymentPlan(u"p1"_s)); }, "GET", "/payment-plans/p1", ""},
        {"the first loan",
         [](auto &b) { return ended(b.paymentPlan(S::PlanKind::loan, S::PlanStep::first, std::nullopt)); },
         "GET", "/payment-plans/step?kind=loan&go=first", ""},
        {"the next plan",
         [](auto &b) { return ended(b.paymentPlan(S::PlanKind::customer, S::PlanStep::next, u"p1"_s)); },
         "GET", "/payment-plans/step?kind=customer&go=next&from=p1", ""},
        {"a schedule by neither",
         [](auto &b) {
             // Neither a count nor an amount is given, so the request has just the total and the
             // first day, and no empty keys for the other two.
             return ended(b.schedule(dec("1249.5"), isoDay("2024-07-01"), std::nullopt, std::nullopt));
         },
         "GET", "/payment-plans/schedule?total=1249.5&startsOn=2024-07-01", ""},
        {"a schedule by count",
         [](auto &b) { return ended(b.schedule(dec("1200"), isoDay("2024-07-01"), 12, std::nullopt)); },
         "GET", "/payment-plans/schedule?total=1200&startsOn=2024-07-01&count=12", ""},
        {"a schedule by amount, sent as typed",
         [](auto &b) {
             // The amount is a string and skips Decimal, so 100.0 keeps its zero. The total is a
             // Decimal and would lose it.
             return ended(b.schedule(dec("1200"), isoDay("2024-07-01"), std::nullopt, u"100.0"_s));
         },
         "GET", "/payment-plans/schedule?total=1200&startsOn=2024-07-01&amount=100.0", ""},
        {"a new loan", [](auto &b) { return ended(b.save(planInput, S::PlanKind::loan, std::nullopt)); },
         "POST", "/payment-plans?kind=loan", planJson},
        {"a changed plan sends no kind",
         [held](auto &b) { return ended(b.save(planInput, S::PlanKind::loan, held)); }, "PUT",
         "/payment-plans/p1", R"({"version":7,"plan":)" + planJson + "}"},
        {"delete", [](auto &b) { return ended(b.deletePaymentPlan(u"p1"_s)); }, "DELETE", "/payment-plans/p1",
         ""},
        {"the printed plan", [](auto &b) { return ended(b.paymentPlanPage(u"p1"_s)); }, "GET",
         "/payment-plans/p1/file?language=ar", ""},
        {"the plans file", [](auto &b) { return ended(b.paymentPlansFile(S::PlanKind::customer)); }, "GET",
         "/payment-plans/file?kind=customer&format=xlsx&language=ar", ""},
        {"an import that saves",
         [](auto &b) { return ended(b.importPaymentPlans(S::PlanKind::loan, "rows", false)); }, "POST",
         "/payment-plans/import?kind=loan&checkOnly=false", "rows"},
        {"a report by default options", [](auto &b) { return ended(b.planReport(S::PlanReport::due, {})); },
         "GET", "/plan-reports/due?showFinished=false&sort=number&language=ar", ""},
        {"a report of every option",
         [every](auto &b) { return ended(b.planReport(S::PlanReport::loans, every)); }, "GET",
         "/plan-reports/loans?" + everySent + "&language=ar", ""},
        {"a report file",
         [](auto &b) {
             return ended(b.planReportFile(S::PlanReport::loanPayments, {}, S::ReportFormat::csv));
         },
         "GET", "/plan-reports/loanPayments/file?showFinished=false&sort=number&format=csv&language=ar", ""},
    };
    checkRequests(rows, *books());

    // The interface language goes with every file.
    kit::Texts::shared().use(kit::Language::en);
    // Forgets the requests of the rows above, so that the last one recorded is the one made in
    // English.
    server.clear();
    // What the call returns does not matter here, only the query it sent.
    ended(books()->paymentPlansFile(S::PlanKind::loan));
    EXPECT_EQ(server.lastRequest().query, "kind=loan&format=xlsx&language=en");
}

// A server that answers pages of cheques numbered from `first`: `pageSize` rows a page whatever was asked,
// `count` cheques in all, and when `ignoresPage` always the first page.
struct Register {
    // The number of cheques there really are; their ids run from q0 to q(count - 1).
    int count = 0;
    // The default equals the 500 rows the books ask for. A smaller value plays a server with a
    // lower limit of its own.
    int pageSize = 500;
    bool ignoresPage = false;
    int reportedCount = -1; // the totalCount given, when it is not `count`
};

// The cheques differ in their id alone, which is enough because the tests tell them apart by it.
// The raw string is broken off inside the id to let the number in: 7 gives "q7".
std::string chequeJson(int n) {
    return R"({"id":"q)" + std::to_string(n) +
           R"(","voucherId":"v1","direction":"received","state":"open","number":"1","dueDate":"2024-07-01",)"
           R"("amount":"1","party":{"id":"p","code":"1","nameAr":"x"}})";
}

// Builds one page from the page number in the request. It is called afresh for each request and
// keeps nothing between calls, so the pages may be asked for in any order.
ScriptedReply registerPage(const Register &r, const RecordedRequest &request) {
    const QUrlQuery query(QString::fromStdString(request.query));
    // Pages count from 1. A request without a page would give 0 here and rows with negative
    // numbers, so the handler is only for paged requests.
    const int page = r.ignoresPage ? 1 : query.queryItemValue(u"page"_s).toInt();
    std::string items;
    // With 501 cheques, page 2 runs from 500 up to the smaller of 1000 and 501, which is one row.
    // Past the end the loop does not run: with 700 cheques, page 3 would start at 1000, so the
    // list stays empty.
    for (int n = (page - 1) * r.pageSize; n < std::min(page * r.pageSize, r.count); ++n) {
        items += items.empty() ? "" : ",";
        items += chequeJson(n);
    }
    // The default of -1 means that the server tells the truth. A reported count of 0 would be used
    // as it is.
    const int total = r.reportedCount < 0 ? r.count : r.reportedCount;
    return ScriptedReply::json(200, R"({"totalCount":)" + std::to_string(total) +
                                        R"(,"totalAmount":"0","items":[)" + items + "]}");
}

// cheques() asks for page after page and ends when it holds as many cheques as the server counted,
// or when a page comes back empty. A page that repeats what is already held makes it fail instead
// of returning a part as the whole.
TEST_F(TreasuryBooksTest, TheWholeRegisterIsReadToItsCount) {
    struct Row {
        const char *name;
        Register server;
        qsizetype cheques; // -1: the read fails as incomplete
        size_t requests;
    };
    // A full page does not by itself call for another: 500 of 500 takes one request, 501 takes
    // two. A short page does not end the reading either: a server giving 100 at a time sends 100,
    // 100 and 50, three requests for 250 cheques.
    const std::vector<Row> rows = {
        {"nothing", {0}, 0, 1},
        {"one short page", {3}, 3, 1},
        {"exactly one full page", {500}, 500, 1},
        {"a page and a row", {501}, 501, 2},
        {"a server paging by 100", {250, 100}, 250, 3},
        // Its second page brings nothing new: a short register would pass for the whole of it.
        {"a server that ignores the page", {1200, 500, true}, -1, 2},
        {"a count above what is there ends at an empty page", {700, 500, false, 5000}, 700, 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The handler stays installed after this statement, so it holds its own copy and not a
        // reference to the row.
        const Register answered = r.server;
        auth.onAuthorised(
            [answered](const RecordedRequest &request) { return registerPage(answered, request); });
        // The count of requests below must be that of this row alone.
        server.clear();
        // One call reads up to three pages of up to 1200 cheques: on a loaded machine that outlasts the usual
        // watchdog.
        const auto outcome =
            settle(books()->cheques(kit::ChequeSearch(S::ChequeDirection::received)), registerWatchdogMs);
        // Checked before the outcome, since it holds for failed reads too: the server that ignores
        // the page is given up after its second answer, not asked on to the page limit.
        ASSERT_EQ(server.requestCount(), r.requests);
        if (r.cheques < 0) {
            // The error is a typed one, so the screen can name both figures from its arguments.
            const auto *incomplete = api::errorAs<kit::ServerError>(outcome->error);
            ASSERT_TRUE(incomplete);
            EXPECT_EQ(incomplete->code, u"client.chequesIncomplete"_s);
            // 500 is what was held after two equal pages, each cheque counted once, and 1200 is
            // what the server reported. Both are written out for the one failing row in the table;
            // another one would need figures of its own.
            EXPECT_EQ(incomplete->args.value(u"count"_s), u"500"_s);
            EXPECT_EQ(incomplete->args.value(u"total"_s), u"1200"_s);
            // A failed read has no list, so the checks below do not apply to it.
            continue;
        }
        // Must hold before the value is read on the next line.
        ASSERT_FALSE(outcome->error);
        const QList<S::ChequeView> found = *outcome->value;
        EXPECT_EQ(found.size(), r.cheques);
        const std::vector<RecordedRequest> requests = server.requests();
        // The first request asks for page 1. The size asked for stays at 500 even after a server
        // has answered with 100 rows, and the direction is repeated with each page.
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].query,
                      "direction=received&sort=dueDate&page=" + std::to_string(i + 1) + "&pageSize=500");
        // A set drops repeated ids, so equal sizes mean that no cheque was listed twice.
        QSet<QString> ids;
        for (const S::ChequeView &cheque : found)
            ids.insert(cheque.id);
        EXPECT_EQ(ids.size(), found.size()) << "each cheque once";
    }
}

// Such an overlap can arise when the register changes between two requests. The repeated row must
// be skipped without ending the reading, because the same page also brings new cheques.
TEST_F(TreasuryBooksTest, AChequeOnTwoPagesIsListedOnceAtItsFirstPlace) {
    auth.onAuthorised([](const RecordedRequest &request) {
        const int page = QUrlQuery(QString::fromStdString(request.query)).queryItemValue(u"page"_s).toInt();
        std::string items;
        // Page 1 gives q0 to q499 and page 2 gives q499 to q509, eleven rows of which ten are new.
        // From page 3 on the first part of the condition fails and the page is empty.
        for (int n = page == 1 ? 0 : 499; page <= 2 && n < (page == 1 ? 500 : 510); ++n) {
            items += items.empty() ? "" : ",";
            items += chequeJson(n);
        }
        // The count given is higher than the 510 cheques there are, so the reading can't stop
        // after page 2 and has to meet the empty page.
        return ScriptedReply::json(200, R"({"totalCount":1010,"totalAmount":"0","items":[)" + items + "]}");
    });
    // Page 2 repeats the last cheque of page 1; the count is not reached before the empty page 3.
    const QList<S::ChequeView> found = run(books()->cheques({}));
    EXPECT_EQ(server.requestCount(), 3u);
    // 500 and 11 rows less the repeated one. This must hold before the two positions below are
    // read.
    ASSERT_EQ(found.size(), 510);
    // The repeated cheque keeps the place it had on page 1, and the first new one follows it
    // directly, with no gap or second copy between them.
    EXPECT_EQ(found.at(499).id, u"q499"_s);
    EXPECT_EQ(found.at(500).id, u"q500"_s);
}

TEST_F(TreasuryBooksTest, ARegisterPastThePageLimitIsRefused) {
    // Each page brings one cheque with a new id, so the reading always gets further, never meets
    // an empty page and never reaches the count. Only the limit on pages can end it.
    auth.onAuthorised([](const RecordedRequest &request) {
        const QUrlQuery query(QString::fromStdString(request.query));
        const int page = query.queryItemValue(u"page"_s).toInt();
        return ScriptedReply::json(200, R"({"totalCount":2000000000,"totalAmount":"0","items":[)" +
                                            chequeJson(page) + "]}");
    });
    // A thousand requests one after another, each on a connection of its own: about 3 s on an idle machine,
    // many times that on a loaded one.
    const std::exception_ptr error = failure(books()->cheques({}), registerWatchdogMs);
    const auto *refused = api::errorAs<kit::ServerError>(error);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->code, u"client.chequesTooMany"_s);
    // This is the most the limit allows for, pages times the 500 rows asked for, and not the
    // number received: with one cheque a page, far fewer came.
    EXPECT_EQ(refused->args.value(u"count"_s), u"500000"_s);
    // The limit is exact: its last page is still asked for and no request is made after it. A
    // change of the constant also changes the 500000 above.
    EXPECT_EQ(server.requestCount(), size_t(kit::chequeRegisterMostPages));
}

// The request for the printed plan names no format, so the type of the answer is the only sign of
// what the file is.
TEST_F(TreasuryBooksTest, ThePrintedPlanKeepsTheTypeItArrivedIn) {
    struct Row {
        // Empty plays an answer that gives no content type.
        std::optional<std::string> contentType;
        S::ReportFormat format;
    };
    // The three known types map to their formats, and an answer without a type is taken for a PDF.
    for (const Row &r : std::vector<Row>{
             {"text/csv", S::ReportFormat::csv},
             {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", S::ReportFormat::xlsx},
             {"application/pdf", S::ReportFormat::pdf},
             {std::nullopt, S::ReportFormat::pdf}}) {
        SCOPED_TRACE(r.contentType.value_or("(none)"));
        // The type given here is only a filler, replaced on the next line by that of the row.
        ScriptedReply served = ScriptedReply::file("", "a,b");
        served.contentType = r.contentType;
        reply("GET /payment-plans/p1/file", served);
        const kit::ServedFile file = run(books()->paymentPlanPage(u"p1"_s));
        // The bytes are the same in each row and look like CSV, so the format can only have come
        // from the content type, and the content must pass through untouched.
        EXPECT_EQ(file.bytes, "a,b");
        EXPECT_EQ(file.format, r.format);
    }
}

// A save answers the stored operation; the screen goes on with a draft of it, whose next save is another
// request over the new version.
TEST_F(TreasuryBooksTest, ASavedOperationGivesADraftForTheNextChange) {
    // The whole operation as the server would send it back: the account is a full object with its
    // Arabic name, and the line holds a full cheque. The draft has to be rebuilt from these, while
    // its input sends only ids.
    const std::string stored =
        R"({"id":"o1","version":1,"kind":"deposit","direction":"received","status":"waiting","date":"2024-06-01",)"
        R"("number":3,"branchId":"b1","account":{"id":"bank","code":"1201","nameAr":"مصرف"},"total":"100",)"
        R"("author":"sam","createdAt":"2024-06-01T09:00:00Z","lines":[{"lineNo":1,"cheque":)" +
        chequeJson(1) + "}]}";
    replyJson("POST /cheque-operations", stored);
    // The change gets the same stored answer, still at version 1. That does no harm, as only the
    // request of the second save is looked at.
    replyJson("PUT /cheque-operations/o1", stored);
    // Kept in a variable because both saves and the second draft, with its accounts and cost
    // centres, must come from the same books.
    const std::shared_ptr<kit::CompanyBooks> opened = books();

    kit::OperationDraft draft(ChequeWork::deposit, isoDay("2024-06-01"), u"b1"_s);
    // The id is the one in the stored answer above, so the first input and the saved operation
    // agree on the account.
    draft.account = accountOf("bank");
    S::ChequeView picked;
    picked.id = u"q1"_s;
    draft.add({picked});
    // Taken once and kept: this same input is saved, and its request id is compared with that of
    // the second draft.
    const S::OperationInput first = draft.input();
    const S::OperationView saved = run(opened->save(first, std::nullopt));

    // The draft is built from the server's answer and not from the first draft, so it starts from
    // what was really stored.
    kit::OperationDraft next(saved, opened->accounts(), opened->costCentres());
    next.notes = u"checked"_s;
    const S::OperationInput second = next.input();
    // A change must not go out under the id of the request that created the operation. The first
    // id is not in the stored answer either, so the new draft has to make its own.
    EXPECT_NE(second.clientRequestId, first.clientRequestId);
    run(opened->save(second, saved));
    // Read after the save has ended, so the last request is the change and not the creation.
    const RecordedRequest update = server.lastRequest();
    EXPECT_EQ(update.method, "PUT");
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(update.body)).object();
    // The version comes from the saved operation. A missing key would read as 0 and fail the
    // check.
    EXPECT_EQ(body.value(u"version"_s).toInt(), 1);
    // The request id belongs inside the operation, beside its other fields, and not next to the
    // version.
    EXPECT_EQ(body.value(u"operation"_s).toObject().value(u"clientRequestId"_s).toString(),
              second.clientRequestId);
    // Shows that the account survived the way from the stored object through the draft and back to
    // a bare id.
    EXPECT_EQ(body.value(u"operation"_s).toObject().value(u"accountId"_s).toString(), u"bank"_s);
}

} // namespace
