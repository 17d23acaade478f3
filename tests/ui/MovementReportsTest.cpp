// The reports of posted lines as a user meets them: movements with the closing of movements, the expense
// analysis of a year and the voucher and collections report, over the loopback server.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/reports/ExpensesController.h"
#include "AccountingUI/reports/MovementsController.h"
#include "AccountingUI/reports/VoucherReportController.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <atomic>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

const std::string movementsPath = ReportBooks::base + "/reports/movements";

// Each line tries something else: an ordinary debit, a reversal with no description, zero amounts
// and a cost centre, and a date that is no day. The debit of 150 is the 100 and 50 of the first
// and third lines.
std::string movementLines() {
    return R"({"debit":"150","credit":"0","expense":"0","revenue":"0","lines":[)"
           R"({"date":"2024-02-01","sourceType":"journal","sourceId":"j1","sourceNumber":"5","isReversal":false,)"
           R"("accountId":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","debit":"100","credit":"0",)"
           R"("expense":"0","revenue":"0","description":"Opening cash"},)"
           R"({"date":"2024-02-03","sourceType":"salesInvoice","sourceId":"s2","sourceNumber":"17","isReversal":true,)"
           R"("accountId":"a12","code":"1.2","nameAr":"البنك العربي","nameEn":"Arab Bank","debit":"0","credit":"0",)"
           R"("expense":"0","revenue":"0","costCentreId":"c9"},)"
           R"({"date":"someday","sourceType":"paymentVoucher","sourceId":"p3","sourceNumber":"8","isReversal":false,)"
           R"("accountId":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers","debit":"50","credit":"0",)"
           R"("expense":"0","revenue":"0"}]})";
}

// Saves files where the save panel would.
void savesInto(ScreenController &screen, QTemporaryDir &folder) {
    // The folder is held by reference and must still exist whenever the screen saves.
    screen.askSavePath = [&folder](FileType, QString suggested) -> QCoro::Task<std::optional<QString>> {
        // The path goes in as a parameter, which the coroutine copies into its own frame. Had the
        // inner lambda captured it, the text would be gone with the temporary lambda while the
        // coroutine could still need it.
        return [](QString path) -> QCoro::Task<std::optional<QString>> { co_return path; }(folder.filePath(suggested));
    };
}

class MovementReportsTest : public BothLanguages {
protected:
    // Stands in for the application's window and records which documents the screens ask it to
    // open.
    ScreenStack host;
};

} // namespace

// The filter is worked out by a static function, so these rules are checked without a screen or a
// server.
TEST(MovementsQuery, TheClosingUseNarrowsThePeriodToTheLinesChosen) {
    struct Case {
        const char *closedUntil; // empty: no closing day
        // True asks for the closed lines, false for the open ones, and no value for both.
        std::optional<bool> isClosed;
        const char *from, *to;   // what is asked for; empty: nothing
    };
    // Closed lines end at the closing day and open ones start the day after it, so a closing on 31
    // March splits the half year into 1 January to 31 March and 1 April to 30 June. A closing on
    // the last day of the period leaves no open line, and one before its first day leaves no
    // closed line and every line open. Without a closing day nothing is closed.
    const Case cases[] = {
        {"2024-03-31", true, "2024-01-01", "2024-03-31"},
        {"2024-03-31", false, "2024-04-01", "2024-06-30"},
        {"2024-03-31", std::nullopt, "2024-01-01", "2024-06-30"},
        {"2024-06-30", false, "", ""},
        {"2023-12-31", false, "2024-01-01", "2024-06-30"},
        {"2023-12-31", true, "", ""},
        {"", true, "", ""},
        {"", false, "2024-01-01", "2024-06-30"},
    };
    for (const Case &c : cases) {
        // Only the first character is looked at: an empty text means that there is no closing day,
        // and it must not reach day().
        const std::optional<kit::Day> until =
            *c.closedUntil ? std::optional(day(c.closedUntil)) : std::optional<kit::Day>();
        const std::optional<kit::ReportFilter> asked =
            MovementsController::queryFilter(period("2024-01-01", "2024-06-30", u"b1"_s), true, c.isClosed, until);
        // No filter means that there is nothing to ask the server for, which differs from a filter
        // for the whole period.
        if (!*c.from) {
            EXPECT_FALSE(asked) << c.closedUntil;
            continue;
        }
        ASSERT_TRUE(asked) << c.closedUntil;
        // Comparing whole filters also shows that the branch survives the narrowing.
        EXPECT_EQ(*asked, period(c.from, c.to, u"b1"_s)) << c.closedUntil;
    }
    // One day, the day after the closing day, is a period; outside the closing use nothing narrows.
    EXPECT_EQ(MovementsController::queryFilter(period("2024-04-01", "2024-04-01"), true, false, day("2024-03-31")),
              period("2024-04-01", "2024-04-01"));
    // In the closing use the same choice without a closing day gives no filter at all; here the
    // period comes back whole.
    EXPECT_EQ(MovementsController::queryFilter(period("2024-01-01", "2024-06-30"), false, true, std::nullopt),
              period("2024-01-01", "2024-06-30"));
}

TEST_P(MovementReportsTest, MovementsShowTheLinesAndOpenTheirDocuments) {
    ReportBooks server;
    server.reply("GET " + movementsPath, testing_support::ScriptedReply::json(200, movementLines()));
    // The server is declared first and so outlives the screen, which works on its books.
    MovementsController screen(server.books, {}, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    showWindow(&screen, {1100, 460});
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.accountField) << "nothing loaded: the account takes the keys";
    EXPECT_EQ(screen.screenTitle(), kit::text(u"map.5.04"));
    saveScreenshot(&screen, u"movements-empty"_s);

    // A code that names no account stops before anything is asked.
    retype(screen.accountField, u"9.9"_s);
    QTest::keyClick(screen.accountField, Qt::Key_Return);
    EXPECT_EQ(screen.accountField->nameLabel->text(), kit::text(u"error.account.unknown")) << "said beside the field";
    // Empty also because opening this screen loads nothing by itself.
    EXPECT_TRUE(server.sent().empty());

    // 1.1 is the code of account a11, and it is the id that the query below carries. A known code
    // lets Return move on to the first day.
    retype(screen.accountField, u"1.1"_s);
    QTest::keyClick(screen.accountField, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.fromField);
    // Index 1 orders by number. Changing it here must not load, as one request in all is expected
    // after the last Return.
    screen.order->setCurrentIndex(1);
    QTest::keyClick(screen.fromField, Qt::Key_Return);
    QTest::keyClick(screen.toField, Qt::Key_Return); // past the last field: the report loads
    idle(screen);
    ASSERT_EQ(server.sent().size(), 1u);
    EXPECT_EQ(server.sent()[0], "GET /reports/movements?from=2024-01-01&to=2024-06-30&accountId=a11&order=number"
                                "&onlyCostCentres=false");

    // The totals stand in labels of their own, not in the grid, so the rows are just the three
    // lines.
    ASSERT_EQ(screen.table.rows.size(), 3);
    const QStringList first = screen.table.texts(0);
    EXPECT_EQ(first[0], u"100.000"_s);
    EXPECT_EQ(first[1], QString()) << "a zero credit shows empty";
    EXPECT_EQ(first[3], kit::text(u"documentType.journal"));
    EXPECT_EQ(first[4], u"01/02/2024"_s);
    // The word for a reversal is followed by a space and then the description, so an empty
    // description leaves the trailing space.
    EXPECT_EQ(screen.table.cell(1, 6), kit::text(u"report.reversal") + u' ') << "a reversal without words";
    // The third line's date cannot be read, and its cell stays blank instead of repeating the raw
    // text.
    EXPECT_EQ(screen.table.cell(2, 4), QString()) << "a text that is no day";
    EXPECT_EQ(screen.totals[0].value->text(), u"150.000"_s);
    EXPECT_EQ(screen.totals[1].value->text(), u"0.000"_s) << "a zero total is shown";
    // Outside the closing use the command is not offered at all, which is more than being
    // disabled.
    EXPECT_EQ(command(screen, u"closeUntil"_s), std::nullopt);
    saveScreenshot(&screen, u"movements"_s);

    screen.table.reveal(1);
    EXPECT_TRUE(command(screen, u"statement"_s)->isEnabled());
    // The key is the account of the line, used for its statement, and not the document the line
    // came from.
    EXPECT_EQ(screen.selectedKey(), u"a12"_s);
    doubleClickRow(screen.table, 2);
    // Built from the source type and source id of the line, so the journal or voucher opens and
    // not the account.
    EXPECT_EQ(host.opened, QStringList{u"paymentVoucher p3"_s});

    // A language change rebuilds it loaded.
    std::unique_ptr<ScreenController> copy(screen.freshCopy());
    // The copy belongs to the unique_ptr; the cast only gives access to its fields and is null for
    // another kind of screen.
    auto *rebuilt = qobject_cast<MovementsController *>(copy.get());
    ASSERT_TRUE(rebuilt);
    // The copy is neither shown nor told to refresh: it loads by itself because the first screen
    // had loaded.
    testing_support::spinUntil([&] { return rebuilt->movements.has_value(); }, 3000);
    EXPECT_EQ(server.sent().back(), server.sent()[0]);
    EXPECT_EQ(rebuilt->table.rows.size(), 3);
}

TEST_P(MovementReportsTest, CostCentreMovementsShowTheCentreAndItsAmounts) {
    ReportBooks server;
    server.reply("GET " + movementsPath, testing_support::ScriptedReply::json(200, movementLines()));
    kit::MovementOptions options;
    options.onlyCostCentres = true;
    MovementsController screen(server.books, options, period("2024-01-01", "2024-06-30"));
    showWindow(&screen, {1300, 460});
    // No account is chosen, so the query has no accountId, and the order is left at its first
    // entry, the date.
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_EQ(screen.screenTitle(), kit::text(u"map.2.26.02"));
    EXPECT_EQ(server.sent().back(), "GET /reports/movements?from=2024-01-01&to=2024-06-30&order=date&onlyCostCentres=true");
    ASSERT_EQ(screen.table.rows.size(), 3);
    // This use has its own columns: the day comes first here, whereas the account's movements
    // begin with the debit.
    EXPECT_EQ(screen.table.cell(0, 0), u"01/02/2024"_s);
    // The second line is the only one with a cost centre. Its id, c9, is shown as the centre's
    // name in the current language, and a line without a centre leaves the cell empty.
    EXPECT_EQ(screen.table.cell(1, 6), kit::Texts::shared().name(u"المبيعات"_s, u"Sales"_s));
    EXPECT_EQ(screen.table.cell(0, 6), QString());
    EXPECT_EQ(screen.totals.size(), 4);
    EXPECT_EQ(screen.totals[3].value->text(), u"0.000"_s);
    saveScreenshot(&screen, u"movements-centres"_s);
}

TEST_P(MovementReportsTest, TheClosingUseLoadsItselfAndClosesUnderTheBusyFlag) {
    ReportBooks::Setup manager;
    manager.permissions = {u"fiscal.manage"_s};
    ReportBooks server(manager);
    // Holds the closing day as ready JSON, quotes included, so that "null" fits the same place. It
    // is shared with the handler, which keeps it alive, and the mutex guards it against requests
    // handled on another thread.
    auto closed = std::make_shared<std::string>("\"2024-03-31\"");
    auto mutex = std::make_shared<std::mutex>();
    server.onRequest([closed, mutex](const testing_support::RecordedRequest &request)
                         -> std::optional<testing_support::ScriptedReply> {
        // Other requests are passed over, so the movements still get the reply set below.
        if (request.path != ReportBooks::base + "/movement-lock")
            return std::nullopt;
        std::lock_guard lock(*mutex);
        // A body with 30 June closes up to that day, and any other body clears the closing day.
        if (request.method == "PUT") {
            *closed = request.body.find("2024-06-30") != std::string::npos ? "\"2024-06-30\"" : "null";
            testing_support::ScriptedReply reply = testing_support::ScriptedReply::empty(204);
            // Without the delay the close could be over before the test looks at the busy flag.
            reply.delayMs = 300;
            return reply;
        }
        return testing_support::ScriptedReply::json(200, R"({"closedUntil":)" + *closed + "}");
    });
    server.reply("GET " + movementsPath, testing_support::ScriptedReply::json(200, movementLines()));
    kit::MovementOptions options;
    options.isClosing = true;
    options.isClosed = true;
    MovementsController screen(server.books, options, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    // There is nothing to open until the closing day has been read; the same command is checked as
    // enabled after the load.
    EXPECT_FALSE(command(screen, u"openAll"_s)->isEnabled()) << "no closing day read yet";
    showWindow(&screen, {1100, 500});
    testing_support::spinUntil([&] { return screen.movements.has_value(); }, 3000);
    idle(screen);
    EXPECT_EQ(screen.screenTitle(), kit::text(u"map.5.05"));
    // The order matters: the closing day must be known first, because it cuts the closed lines off
    // at 31 March although the period runs to 30 June.
    EXPECT_EQ(server.sent(), (std::vector<std::string>{
                                 "GET /movement-lock",
                                 "GET /reports/movements?from=2024-01-01&to=2024-03-31&order=date&onlyCostCentres=false"}));
    EXPECT_EQ(screen.until->text(), u"31/03/2024"_s);
    EXPECT_TRUE(command(screen, u"openAll"_s)->isEnabled());
    saveScreenshot(&screen, u"movements-closing"_s);

    // With the open lines chosen, the same closing day now moves the start of the query to 1
    // April.
    screen.state->setCurrentIndex(2); // the open lines
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_EQ(server.sent().back(),
              "GET /reports/movements?from=2024-04-01&to=2024-06-30&order=date&onlyCostCentres=false");

    runCommand(screen.commands(), u"closeUntil"_s);
    auto *form = openSheet<CloseUntilForm>(screen);
    ASSERT_TRUE(form);
    // The form starts from the closing day in force.
    EXPECT_EQ(form->dayField->text(), u"31/03/2024"_s);
    saveScreenshot(form, u"close-until"_s);
    retype(form->dayField, u"30062024"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // First the rise of the flag is awaited, then its fall. Waiting only for the fall could end
    // before the close has begun.
    testing_support::spinUntil([&] { return screen.isBusy; }, 2000);
    EXPECT_TRUE(screen.isBusy) << "the close runs under the busy flag";
    EXPECT_FALSE(command(screen, u"refresh"_s)->isEnabled());
    // The sheet must be gone as well, since the checks that follow are about the screen beneath
    // it.
    testing_support::spinUntil([&] { return !presentsSheet(&screen) && !screen.isBusy; }, 3000);
    idle(screen);
    // Closed through the period's end: no open line is left to ask for.
    EXPECT_EQ(screen.until->text(), u"30/06/2024"_s);
    // The closing day is read again after the change. The open lines would now start on 1 July,
    // past the end of the period, so no report request follows.
    EXPECT_EQ(server.sent().back(), "GET /movement-lock");
    // The lines loaded earlier must go too, or the screen would show closed lines as open. The
    // totals turn blank and not zero, as nothing was asked for.
    EXPECT_FALSE(screen.movements);
    EXPECT_TRUE(screen.table.rows.isEmpty());
    EXPECT_EQ(screen.totals[0].value->text(), QString());

    QTemporaryDir folder;
    savesInto(screen, folder);
    // The export uses the same filter as the table. With no filter left it ends in a message
    // before any file is requested.
    runCommand(screen.commands(), u"excel"_s);
    idle(screen);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.nothingToShow"));
    EXPECT_EQ(server.sent().back(), "GET /movement-lock") << "no file is asked for";
    saveScreenshot(&screen, u"movements-closing-empty"_s);
}

TEST(ExpenseYear, OnlyAWholeYearFrom1900To2200Reads) {
    struct Case {
        QString typed;
        std::optional<int> year;
    };
    // Both limits are themselves accepted. Arabic digits and spaces around them are read, while a
    // letter among the digits or an empty text gives no year.
    for (const Case &c : {Case{u"1899"_s, {}}, Case{u"2201"_s, {}}, Case{u"20x4"_s, {}}, Case{u""_s, {}},
                          Case{u"1900"_s, 1900}, Case{u"2200"_s, 2200}, Case{u" ٢٠٢٤ "_s, 2024}})
        EXPECT_EQ(ExpensesController::readYear(c.typed), c.year) << c.typed.toStdString();
}

TEST_P(MovementReportsTest, ExpensesOfAYearByMonthWithTheirTotals) {
    ReportBooks server;
    // Twelve amounts from January to December: 12.5 in February and 7 in December make the 19.5 of
    // the row. The same months serve as the totals row, whose grand total is sent as zero on
    // purpose to try how a zero is shown.
    std::string months = R"("0","12.5","0","0","0","0","0","0","0","0","0","7")";
    server.reply("GET " + ReportBooks::base + "/reports/expenses",
                 testing_support::ScriptedReply::json(
                     200, R"({"year":2024,"rows":[{"accountId":"a12","code":"1.2","nameAr":"البنك العربي",)"
                          R"("nameEn":"Arab Bank","months":[)" + months + R"(],"total":"19.5"}],"months":[)" +
                              months + R"(],"total":"0"})"));
    // Only the year of the period fills the field, while the branch goes into the query.
    ExpensesController screen(server.books, u"map.2.19"_s, period("2024-01-01", "2024-05-31", u"b1"_s));
    screen.app = &host;
    showWindow(&screen, {1400, 420});
    settleEvents();
    EXPECT_EQ(screen.yearField->text(), u"2024"_s);
    EXPECT_EQ(QApplication::focusWidget(), screen.yearField);
    EXPECT_EQ(screen.screenTitle(), kit::text(u"map.2.19"));
    saveScreenshot(&screen, u"expenses-empty"_s);

    retype(screen.yearField, u"1899"_s);
    QTest::keyClick(screen.yearField, Qt::Key_Return);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.dateInvalid"));
    // A refused year stops before the request, and opening the screen sent none either.
    EXPECT_TRUE(server.sent().empty());

    retype(screen.yearField, u"٢٠٢٤"_s);
    QTest::keyClick(screen.yearField, Qt::Key_Return);
    idle(screen);
    ASSERT_EQ(server.sent().size(), 1u);
    // The Arabic digits typed are sent as a plain number, and the year replaces the first and last
    // day.
    EXPECT_EQ(server.sent()[0], "GET /reports/expenses?year=2024&branchId=b1");
    // One account and the totals row under it.
    ASSERT_EQ(screen.table.rows.size(), 2);
    // Cell 0 holds the account, cells 1 to 12 the months and cell 13 the total, so cell 2 is
    // February.
    EXPECT_EQ(screen.table.rows[0].cells[1], QString()) << "a month without expense";
    EXPECT_EQ(screen.table.rows[0].cells[2], u"12.500"_s);
    EXPECT_EQ(screen.table.rows[0].cells[13], u"19.500"_s);
    EXPECT_TRUE(screen.table.rows[1].isStrong);
    EXPECT_EQ(screen.table.rows[1].cells[13], QString()) << "a zero grand total shows empty";
    saveScreenshot(&screen, u"expenses"_s);

    // The total row has no statement; an account's statement is offered for the year.
    screen.table.reveal(1);
    EXPECT_FALSE(command(screen, u"statement"_s)->isEnabled());
    screen.table.reveal(0);
    runCommand(screen.commands(), u"statement"_s);
    auto *form = openSheet<PeriodForm>(screen);
    ASSERT_TRUE(form);
    // The statement is offered for the whole year shown, although the period the screen was opened
    // with ended on 31 May.
    EXPECT_EQ(form->fromField->text(), u"01/01/2024"_s);
    EXPECT_EQ(form->toField->text(), u"31/12/2024"_s);
    // The sheet is closed first so that the export below runs on the screen itself.
    QTest::keyClick(form->fromField, Qt::Key_Escape);
    settleEvents();

    QTemporaryDir folder;
    savesInto(screen, folder);
    runCommand(screen.commands(), u"excel"_s);
    // The file is not the request that directly follows the first load, so waiting for two could
    // stop short of it.
    testing_support::spinUntil([&] { return server.sent().size() >= 3; }, 3000);
    idle(screen);
    // The file is asked for with the filter of the table, and its language follows the language of
    // the run.
    EXPECT_EQ(server.sent().back(), "GET /reports/expenses/file?year=2024&branchId=b1&format=xlsx&language=" +
                                        std::string(arabic() ? "ar" : "en"));
}

TEST(VoucherNumbers, AWholeNumberFromOneWithin32Bits) {
    struct Case {
        QString typed;
        std::optional<qint64> number;
    };
    // One is the least and 2147483647 the greatest number accepted. The result type is wider than
    // 32 bits, so the limit is a rule of the reader and not of the type. A plus sign and Arabic
    // digits are read.
    for (const Case &c : {Case{u"0"_s, {}}, Case{u"-3"_s, {}}, Case{u"seven"_s, {}}, Case{u"2147483648"_s, {}},
                          Case{u"+7"_s, 7}, Case{u"٤٢"_s, 42}, Case{u"2147483647"_s, 2147483647}})
        EXPECT_EQ(VoucherReportController::readNumber(c.typed), c.number) << c.typed.toStdString();
}

TEST_P(MovementReportsTest, TheVoucherReportChecksItsFieldsAndOpensAVoucher) {
    ReportBooks server;
    // The whole 300 is cash, which leaves the other amount and the cheques at zero to show how
    // zeros look in the row and in the totals.
    server.reply("GET " + ReportBooks::base + "/vouchers/report",
                 testing_support::ScriptedReply::json(
                     200, R"({"total":"300","cashAmount":"300","otherAmount":"0","chequesAmount":"0","rows":[)"
                          R"({"id":"v1","kind":"payment","status":"posted","date":"2024-02-10","number":7,)"
                          R"("manualNumber":"M-7","party":{"id":"a21","code":"2.1","nameAr":"الموردون",)"
                          R"("nameEn":"Suppliers"},"total":"300","cashAmount":"300","otherAmount":"0",)"
                          R"("chequesAmount":"0","author":"sam"}]})"));
    VoucherReportController screen(server.books, {}, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    showWindow(&screen, {1300, 480});
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.numberFrom);
    saveScreenshot(&screen, u"voucher-report-empty"_s);

    // Each field is checked as the keys leave it; a wrong one keeps the focus and asks nothing.
    for (const QString &wrong : {u"0"_s, u"2147483648"_s, u"x"_s}) {
        retype(screen.numberTo, wrong);
        // Return normally moves on to the next field, so the focus staying here is part of the
        // refusal.
        QTest::keyClick(screen.numberTo, Qt::Key_Return);
        EXPECT_EQ(screen.message->text(), kit::text(u"error.client.numberInvalid")) << wrong.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), screen.numberTo);
    }
    // The last wrong text has to go, or it would stop the refresh further down.
    retype(screen.numberTo, u""_s);
    retype(screen.numberFrom, u"+7"_s);
    retype(screen.amountFrom, u"1234.5"_s);
    QTest::keyClick(screen.amountFrom, Qt::Key_Tab);
    // Leaving the field rewrites a valid amount in the display format. The query below still
    // carries the plain 1234.5.
    EXPECT_EQ(screen.amountFrom->text(), kit::Amount::show(*kit::Amount::parse(u"1234.5")));
    retype(screen.amountTo, u"12a"_s);
    QTest::keyClick(screen.amountTo, Qt::Key_Tab);
    // Tab checks a field just as Return does.
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.amountInvalid"));
    retype(screen.amountTo, u""_s);
    retype(screen.author, u"  sam  "_s);
    // Index 1 is the receipt vouchers, and index 2 of the order is the date.
    screen.kind->setCurrentIndex(1);
    screen.sort->setCurrentIndex(2);
    // The places are asked for as the screen opens; under load the request may still be on its way.
    testing_support::spinUntil([&] { return !server.sent().empty(); }, 5000);
    // This is the only request so far, so none of the refused fields and none of the choices set
    // above caused a load.
    EXPECT_EQ(server.sent(), std::vector<std::string>{"GET /accounts/places"});
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    ASSERT_EQ(server.sent().size(), 2u);
    // The upper number and upper amount are empty and so left out, the plus sign is dropped and
    // the author is trimmed.
    EXPECT_EQ(server.sent()[1], "GET /vouchers/report?kind=receipt&numberFrom=7&from=2024-01-01&to=2024-06-30"
                                "&amountFrom=1234.5&author=sam&sort=date");
    EXPECT_EQ(screen.numberFrom->text(), u"+7"_s) << "the number stays as typed";

    ASSERT_EQ(screen.table.rows.size(), 1);
    // The cells are worked out when needed, so the expected texts are read through texts() and not
    // from the row.
    EXPECT_TRUE(screen.table.rows[0].cells.isEmpty()) << "the grid formats the rows it shows";
    // The two blanks are the zero amounts of the other means and the cheques.
    EXPECT_EQ(screen.table.texts(0),
              (QStringList{u"2.1"_s, kit::Texts::shared().name(u"الموردون"_s, u"Suppliers"_s), u"300.000"_s,
                           u"300.000"_s, QString(), QString(), u"10/02/2024"_s, u"7"_s, u"M-7"_s}));
    // The first total is the count of vouchers, not an amount.
    EXPECT_EQ(screen.totals[0].value->text(), u"1"_s);
    EXPECT_EQ(screen.totals[3].value->text(), u"0.000"_s);
    EXPECT_EQ(screen.governorate->count(), 1) << "the places failed: all alone";
    saveScreenshot(&screen, u"voucher-report"_s);

    doubleClickRow(screen.table, 0);
    // The voucher's kind, payment, decides the document type, and the id is the voucher's own.
    EXPECT_EQ(host.opened, QStringList{u"paymentVoucher v1"_s});
    QTest::keyClick(screen.table.table(), Qt::Key_Return);
    EXPECT_EQ(host.opened, (QStringList{u"paymentVoucher v1"_s, u"paymentVoucher v1"_s}))
        << "Return opens too";
    screen.table.reveal(0);
    // The key for the statement is the party's account, although opening the row leads to the
    // voucher.
    EXPECT_EQ(screen.selectedKey(), u"a21"_s);
}

TEST_P(MovementReportsTest, CollectionsWantASalesmanAndShowTheCommission) {
    ReportBooks::Setup withSalesman;
    // The text begins with a comma because it continues a list of accounts. The type salesman is
    // what brings this account into the choice below.
    withSalesman.moreAccounts = R"(,{"id":"m1","code":"3.1","nameAr":"سامر","nameEn":"Samer","type":"salesman",)"
                                R"("class":"assets","isGroup":false,"isActive":true})";
    ReportBooks server(withSalesman);
    server.reply("GET " + ReportBooks::base + "/accounts/places",
                 testing_support::ScriptedReply::json(200, R"({"cities":["Irbid"],"governorates":["Amman"]})"));
    server.reply("GET " + ReportBooks::base + "/vouchers/report",
                 testing_support::ScriptedReply::json(
                     200, R"({"total":"100","cashAmount":"100","otherAmount":"0","chequesAmount":"0","rows":[)"
                          R"({"id":"v2","kind":"receipt","status":"posted","date":"2024-03-01","number":9,)"
                          R"("party":{"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"},"total":"100",)"
                          R"("cashAmount":"100","otherAmount":"0","chequesAmount":"0","author":"sam"}]})"));
    kit::VoucherReportOptions options;
    // Collections are the same controller with other fields and columns; the kind is then always
    // receipts.
    options.isCollection = true;
    VoucherReportController screen(server.books, options, period("2024-01-01", "2024-06-30"));
    showWindow(&screen, {1100, 460});
    settleEvents();
    EXPECT_EQ(screen.screenTitle(), kit::text(u"map.6.06"));
    EXPECT_EQ(QApplication::focusWidget(), screen.fromField);
    // One entry for no choice and the one salesman.
    ASSERT_EQ(screen.salesman->count(), 2);

    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    // A salesman is required here, so the refusal comes before the report is asked for.
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.chooseSalesman"));
    // The places are requested when the screen opens and may still be under way, independent of
    // the refused refresh.
    testing_support::spinUntil([&] { return !server.sent().empty(); }, 5000);
    EXPECT_EQ(server.sent(), std::vector<std::string>{"GET /accounts/places"}) << "nothing else is asked";

    screen.salesman->setCurrentIndex(1);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    // The kind is sent although the test never chose one: the collection option fixes it.
    EXPECT_EQ(server.sent().back(), "GET /vouchers/report?kind=receipt&from=2024-01-01&to=2024-06-30&salesmanId=m1"
                                    "&sort=number");
    ASSERT_EQ(screen.table.rows.size(), 1);
    EXPECT_EQ(screen.table.texts(0),
              (QStringList{u"01/03/2024"_s, u"9"_s, kit::Texts::shared().name(u"الصندوق"_s, u"Cash"_s),
                           u"100.000"_s, u"100.000"_s, QString(), QString()}))
        << "no cheques, no commission";
    // As in the other reports, a zero is blank in a row but written out in the totals.
    EXPECT_EQ(screen.totals.last().value->text(), u"0.000"_s);
    saveScreenshot(&screen, u"collections"_s);
}

// The fixture's test further down is covered as well, because GoogleTest pairs tests with their
// parameters only when the program starts.
UI_BOTH_LANGUAGES(MovementReportsTest);

namespace {

// A statement of one journal line for each id, in order.
std::string statementOfLines(const std::vector<std::string> &ids) {
    // The document number is the id without its first character, so "j2" becomes number 2. That
    // lets the tests recognise a document by the number shown in its row.
    std::string lines;
    for (const std::string &id : ids)
        lines +=
            std::string(lines.empty() ? "" : ",") +
            R"({"date":"2024-02-01","sourceType":"journal","sourceId":")" + id + R"(","sourceNumber":")" +
            id.substr(1) +
            R"(","isReversal":false,"currency":"JOD","currencyDebit":"1","currencyCredit":"0","debit":"1",)"
            R"("credit":"0","balance":"1"})";
    return R"({"accountId":"a11","from":"2024-01-01","to":"2024-06-30","openingBalance":"0","totalDebit":"0",)"
           R"("totalCredit":"0","closingBalance":"0","lines":[)" +
           lines + "]}";
}

// A voucher report of one voucher for each id, every one of the same party but the last.
std::string vouchersOfIds(const std::vector<std::string> &ids) {
    std::string rows;
    for (const std::string &id : ids) {
        // The ids must be distinct for only one voucher to count as the last. Sharing a party
        // among the others means that a selection restored by party would land on the wrong
        // voucher.
        const bool last = id == ids.back();
        // The number is written without quotes, so the id after its first character must consist
        // of digits.
        rows +=
            std::string(rows.empty() ? "" : ",") + R"({"id":")" + id +
            R"(","kind":"payment","status":"posted","date":"2024-02-10","number":)" + id.substr(1) +
            R"(,"party":{"id":")" + (last ? "a12" : "a21") + R"(","code":")" + (last ? "1.2" : "2.1") +
            R"(","nameAr":"الموردون","nameEn":"Suppliers"},"total":"1","cashAmount":"1","otherAmount":"0",)"
            R"("chequesAmount":"0","author":"sam"})";
    }
    return R"({"total":"1","cashAmount":"1","otherAmount":"0","chequesAmount":"0","rows":[)" + rows + "]}";
}

} // namespace

// The statement's and the voucher report's refresh (From changed, then Return) keeps the document chosen,
// wherever the new rows put it, in view, and none where it is gone: Return never opens another voucher of
// the same party, nor another journal.
TEST_P(MovementReportsTest, ARefreshKeepsTheDocumentChosenNotItsRow) {
    ReportBooks server;
    // The statement needs an account that can hold lines, so the first one that is not a group is
    // taken.
    std::optional<S::AccountInfo> cash;
    for (const S::AccountInfo &account : server.books->accounts())
        if (!cash && !account.isGroup)
            cash = account;
    ASSERT_TRUE(cash);
    const std::vector<std::string> before = {"j1", "j2", "j3"};
    // Puts 61 lines before j1, so j2 moves from the second place to the 63rd of 64, far outside a
    // window this size.
    std::vector<std::string> many = {"j0"};
    for (int i = 100; i < 160; ++i)
        many.push_back("j" + std::to_string(i));
    many.insert(many.end(), {"j1", "j2", "j3"});
    const struct Case {
        const char *name;
        std::vector<std::string> after;
        // No value means that the document is gone and nothing may be selected.
        std::optional<QString> chosen; // the document selected after the refresh
    } cases[] = {
        {"a line comes before it", {"j0", "j1", "j2", "j3"}, u"2"_s},
        {"lines before it go", {"j2", "j3"}, u"2"_s},
        {"many lines come before it", many, u"2"_s},
        {"it goes", {"j1", "j3"}, std::nullopt},
    };
    // The record a screen's selected row stands for: the number its document shows.
    struct Report {
        const char *name;
        std::string path;
        std::function<std::string(const std::vector<std::string> &)> reply;
        // Gives a new screen that the caller owns.
        std::function<ReportController *()> make;
        // Where the grid shows the document number, which differs between the two reports.
        int numberColumn;
        int firstRow; // the statement's row 0 is its opening balance
    };
    const Report reports[] = {
        {"the statement", "/reports/account-statement", statementOfLines,
         [&]() -> ReportController * {
             return new StatementController(server.books, cash, period("2024-01-01", "2024-06-30"));
         },
         1, 1},
        {"the voucher report", "/vouchers/report", vouchersOfIds,
         [&]() -> ReportController * {
             return new VoucherReportController(server.books, {}, period("2024-01-01", "2024-06-30"));
         },
         7, 0},
    };
    for (const Report &kind : reports) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            // A new screen for every pair of report and case, so no selection is carried over; the
            // server is shared and gets its reply set anew for each refresh.
            std::unique_ptr<ReportController> screen(kind.make());
            screen->app = &host;
            showWindow(screen.get(), {1100, 460});
            // Serves the given documents and reloads the way a user does, by changing the first
            // day and pressing Return in the last field.
            const auto refresh = [&](const std::vector<std::string> &ids) {
                server.reply("GET " + ReportBooks::base + kind.path,
                             testing_support::ScriptedReply::json(200, kind.reply(ids)));
                retype(screen->fromField, u"02012024"_s);
                QTest::keyClick(screen->toField, Qt::Key_Return);
                testing_support::spinUntil(
                    [&] {
                        // The row count shows that the new reply has arrived. This works because
                        // each case has 4, 2 or 64 documents and never the 3 of the first load; a
                        // case with 3 would let the wait end on the old rows.
                        return !screen->isBusy &&
                               screen->grid().rows.size() == qsizetype(ids.size()) + kind.firstRow;
                    },
                    5000);
                settleLayout(screen.get());
            };
            refresh(before);
            QTableView *table = screen->grid().table();
            // The second document, j2, sits one below the first, so it is row 1 of the vouchers
            // and row 2 of the statement, after the opening balance.
            ASSERT_EQ(table->model()->index(kind.firstRow + 1, kind.numberColumn).data().toString(), u"2"_s);
            // A real click selects the row as a user would, without going through the grid's own
            // methods.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(kind.firstRow + 1, 0)).center());
            ASSERT_EQ(screen->grid().selectedRow(), kind.firstRow + 1);
            refresh(c.after);
            const int row = screen->grid().selectedRow();
            if (!c.chosen) {
                // In the vouchers j1 has the same party as the lost j2, and j3 now stands at its
                // old row. Neither may be taken for it.
                EXPECT_EQ(row, -1) << "no other document stands in its place";
                continue;
            }
            ASSERT_GE(row, 0);
            EXPECT_EQ(table->model()->index(row, kind.numberColumn).data().toString(), *c.chosen);
            // The row's first cell must lie wholly inside the viewport. With many lines this holds
            // only if the table scrolled after the refresh.
            EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0))))
                << "the document chosen is in view";
            // One picture for each report, named by the last word of its name: "statement" or
            // "report".
            if (c.after == many)
                saveScreenshot(screen.get(), u"refresh-keeps-document-"_s +
                                                 QString::fromLatin1(kind.name).split(u' ').last());
        }
    }
}
