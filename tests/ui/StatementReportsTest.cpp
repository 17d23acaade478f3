// The reports of balances as a user meets them: the account statement's ages and place, the trial balance,
// the financial statements in both layouts, the cash flow and the party reports, over the loopback server;
// and every account report kind as the screen factory makes it.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/reports/CashFlowController.h"
#include "AccountingUI/reports/FinancialStatementsController.h"
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "support/HeldReplies.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// The closing balance and the tail are the parts that vary; the single line of 100 stays as it is.
// The tail is raw JSON placed after the lines array, so it must either be empty or begin with a
// comma, as ,"ages":["70","30","0"] does.
std::string statementReply(const char *closing, const char *extra) {
    return std::string(R"({"accountId":"a11","from":"2024-01-01","to":"2024-06-30","openingBalance":"0",)"
                       R"("totalDebit":"100","totalCredit":"0","closingBalance":")") +
           closing +
           R"(","lines":[{"date":"2024-02-01","sourceType":"journal","sourceId":"j1",)"
           R"("sourceNumber":"5","isReversal":false,"currency":"JOD","currencyDebit":"100",)"
           R"("currencyCredit":"0","debit":"100","credit":"0","balance":"100"}])" +
           extra + "}";
}

// Passed as the tail of statementReply, hence the leading comma. The five figures differ where
// they can, 60, 10 and 50, so that a figure shown under the wrong name is noticed.
const char *cheques =
    R"(,"cheques":{"all":"60","collected":"10","notCollected":"50","returned":"0","stopped":"0"})";

// A reply's rows of `count` accounts, row `at` of them the one that `special` writes instead.
std::string manyRows(int count, int at, const std::string &special,
                     const std::function<std::string(int)> &plain) {
    // Commas go before each row but the first, so the result fits between the brackets of an
    // array. The special row replaces a plain one and does not add to the count: with 250 and 230
    // there are still 250 rows. A position outside the range leaves the special row out.
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += (i ? "," : "") + (i == at ? special : plain(i));
    return rows;
}

// Finds the account's row by its code in the search sheet (F1), as a user types it, then opens the row with
// Return: the row is selected and focused, and its statement's period is asked for.
void findAndOpen(ReportController &screen, const QString &code, int row, const QString &shot) {
    Grid &table = screen.grid();
    runCommand(screen.commands(), u"search"_s);
    auto *picker = openSheet<AccountPicker>(screen);
    // A failed ASSERT leaves this helper only, and the test that called it runs on.
    ASSERT_TRUE(picker);
    typeText(picker->tree.searchField, code);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Return);
    settleEvents();
    // The picker finds an account of the books, and the report then has to select the row holding
    // that account's id. The code printed in the row may be a different one.
    EXPECT_EQ(table.selectedRow(), row);
    EXPECT_EQ(screen.window()->focusWidget(), table.table());
    // The selected row's key, read alone, is the one of all the keys, the totals row's none.
    const QList<std::optional<QString>> keys = screen.rowKeys();
    // QList::value gives an empty optional beyond the end, so at the last two positions rowKey
    // must also answer with none. The first and the selected row prove that reading one key agrees
    // with reading them all.
    for (const int at : {0, row, int(keys.size()), int(keys.size()) + 1})
        EXPECT_EQ(screen.rowKey(at), keys.value(at)) << at;
    EXPECT_TRUE(command(screen, u"statement"_s)->isEnabled());
    saveScreenshot(&screen, shot);
    // The key goes to the table, which must already hold the focus after the search; the form that
    // opens is the proof that the row's account was taken.
    QTest::keyClick(table.table(), Qt::Key_Return);
    auto *form = openSheet<PeriodForm>(screen);
    ASSERT_TRUE(form) << "the row offers its account's statement";
    QTest::keyClick(form->fromField, Qt::Key_Escape);
}

// The texts of the statement's ages and cheques lines, band by band.
QStringList bandTexts(const StatementController &screen) {
    // findChildren also lists labels that are hidden, so these texts do not tell whether the line
    // can be seen; that is asked of ageLine itself.
    QStringList texts;
    for (const QLabel *band : screen.ageLine->findChildren<QLabel *>())
        texts.append(band->text());
    return texts;
}

// The tests build their screens as locals, mostly pointing at this stack through app. As a member
// of the fixture it outlives them, and inside each test the server is declared before the screen
// for the same reason.
class StatementReportsTest : public BothLanguages {
protected:
    ScreenStack host;
};

} // namespace

TEST_P(StatementReportsTest, TheStatementShowsItsAgesAndChequesAndKeepsItsPlace) {
    ReportBooks server;
    const std::string path = "GET " + ReportBooks::base + "/reports/account-statement";
    server.reply(path, testing_support::ScriptedReply::json(
                           200, statementReply("100", R"(,"ages":["70","30","0"])") + std::string()));
    // With no account given, the screen opens with the focus in the account field and has no
    // place: a place needs an account to name.
    StatementController screen(server.books, std::nullopt, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    int changes = 0;
    // Counts the screen's calls to its host. Choosing an account has to cause at least one,
    // without a load.
    screen.onChange = [&] { ++changes; };
    showWindow(&screen, {1150, 480});
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.accountField);
    EXPECT_EQ(screen.place(), std::nullopt);
    saveScreenshot(&screen, u"statement-empty"_s);

    // F1: the picker fills the field, the title and the place follow before any load.
    runCommand(screen.commands(), u"search"_s);
    auto *picker = openSheet<AccountPicker>(screen);
    ASSERT_TRUE(picker);
    typeText(picker->tree.searchField, u"1.1"_s);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&screen));
    EXPECT_EQ(screen.accountField->account()->id, u"a11"_s);
    EXPECT_GT(changes, 0);
    // After the choice the focus moves on to the start of the period, the next thing a user would
    // fill in.
    EXPECT_EQ(screen.window()->focusWidget(), screen.fromField);
    EXPECT_EQ(
        screen.place(),
        (Place{.type = u"statement"_s, .id = u"a11"_s, .from = u"2024-01-01"_s, .to = u"2024-06-30"_s}));
    // Choosing an account asks the server for nothing; the first request is the one that refresh
    // sends.
    EXPECT_TRUE(server.sent().empty());

    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    // The reply holds one line, and the table puts the opening balance in a row before it. That
    // row is dated the day before the period starts, so a period from 2024-01-01 shows 31/12/2023.
    ASSERT_EQ(screen.table.rows.size(), 2);
    EXPECT_EQ(screen.table.rows[0].cells[0], u"31/12/2023"_s);
    kit::Texts &t = kit::Texts::shared();
    // Three ages in the reply give a heading and three bands. An age of zero is still shown, as
    // 0.000, where a zero in a report's column is often left empty.
    const QStringList ages{t(u"report.ages") + u':', t(u"report.age1") + u": 70.000"_s,
                           t(u"report.age2") + u": 30.000"_s, t(u"report.age3") + u": 0.000"_s};
    EXPECT_EQ(bandTexts(screen), ages);
    EXPECT_TRUE(screen.ageLine->isVisible());
    saveScreenshot(&screen, u"statement-ages"_s);

    // A zero closing balance shows no ages; the cheques line stays.
    server.reply(path, testing_support::ScriptedReply::json(200, statementReply("0", cheques)));
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_EQ(bandTexts(screen), (QStringList{t(u"report.cheques.all") + u": 60.000"_s,
                                              t(u"report.cheques.collected") + u": 10.000"_s,
                                              t(u"report.cheques.notCollected") + u": 50.000"_s,
                                              t(u"report.cheques.returned") + u": 0.000"_s,
                                              t(u"report.cheques.stopped") + u": 0.000"_s}));

    // Ages off: no ages line, and the files are asked without ages.
    server.reply(path, testing_support::ScriptedReply::json(200, statementReply("100", R"(,"ages":["70"])")));
    // The reply scripted above still carries an age, so it is the switch, and not a lack of data,
    // that must hide the line.
    QTest::mouseClick(screen.withAges, Qt::LeftButton);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_FALSE(screen.ageLine->isVisible());
    runCommand(screen.commands(), u"preview"_s);
    // The preview fetches its file in the background, so the last request is looked at only once
    // it is the file's. Reading back() is fine here as the loads above have already been recorded.
    testing_support::spinUntil([&] { return server.sent().back().find("/file") != std::string::npos; }, 3000);
    idle(screen);
    EXPECT_NE(server.sent().back().find("ages=false"), std::string::npos) << server.sent().back();

    // A language change rebuilds it loaded, with its account and switch.
    std::unique_ptr<ScreenController> copy(screen.freshCopy());
    auto *rebuilt = qobject_cast<StatementController *>(copy.get());
    ASSERT_TRUE(rebuilt);
    testing_support::spinUntil([&] { return rebuilt->statement.has_value(); }, 3000);
    EXPECT_EQ(rebuilt->accountField->account()->id, u"a11"_s);
    EXPECT_FALSE(rebuilt->withAges->isChecked());
    EXPECT_EQ(rebuilt->place(), screen.place());
}

// Ages of billions at the width a window of 900 leaves the tab beside the sidebar: every band, its name
// and figure, is read whole within the screen; the line goes on below where the next band has no room.
TEST_P(StatementReportsTest, EveryAgeBandOfBillionsIsWholeAtANarrowTab) {
    ReportBooks server;
    server.reply("GET " + ReportBooks::base + "/reports/account-statement",
                 testing_support::ScriptedReply::json(
                     200, statementReply("9962439766.74", R"(,"ages":["2462439766.74","2500000000.5",)"
                                                          R"("2000000000","3000000000"])")));
    StatementController screen(server.books, std::nullopt, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    showWindow(&screen, {676, 480});
    settleEvents();
    runCommand(screen.commands(), u"search"_s);
    auto *picker = openSheet<AccountPicker>(screen);
    ASSERT_TRUE(picker);
    typeText(picker->tree.searchField, u"1.1"_s);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Return);
    settleEvents();
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    // The label widths are measured next, so the layout has to be finished first; otherwise the
    // sizes from before the load would be compared.
    settleLayout(&screen);
    kit::Texts &t = kit::Texts::shared();
    const QStringList bands{
        t(u"report.age1") + u": 2,462,439,766.740"_s, t(u"report.age2") + u": 2,500,000,000.500"_s,
        t(u"report.age3") + u": 2,000,000,000.000"_s, t(u"report.age4") + u": 3,000,000,000.000"_s};
    for (const QString &band : bands) {
        SCOPED_TRACE(band.toStdString());
        const QLabel *shown = nullptr;
        // All labels of the screen are searched, not just those of the ages line, and the text
        // must match in full, so a band that shares its label with another is not found.
        for (const QLabel *label : screen.findChildren<QLabel *>())
            if (label->isVisible() && label->text() == band)
                shown = label;
        ASSERT_TRUE(shown) << "the band has a label of its own";
        // A label narrower than its text would cut the text without any sign in text(), hence the
        // comparison of the room inside it with the width the font needs.
        EXPECT_GE(shown->contentsRect().width(), shown->fontMetrics().horizontalAdvance(band)) << "not cut";
        EXPECT_TRUE(textInView(shown));
        // The label's own rectangle is relative to its parent, so its corner is first mapped to
        // the screen's coordinates.
        const QRect inScreen(shown->mapTo(&screen, QPoint()), shown->size());
        EXPECT_TRUE(screen.rect().contains(inScreen)) << "within the screen";
    }
    saveScreenshot(&screen, u"statement-ages-narrow"_s);
}

TEST_P(StatementReportsTest, ASlowStatementSaysItIsLoadingAndItsReferencesAndDescriptionsFit) {
    ReportBooks server;
    const QString reference = u"INV-2024-000123"_s;
    const QString description = u"Quarterly rent for the warehouse in the industrial zone"_s;
    // Three times the ordinary description, to be wider than the column is allowed to grow.
    const QString endless = description + u", "_s + description + u", "_s + description;
    auto reply = testing_support::ScriptedReply::json(
        200, R"({"accountId":"a11","from":"2024-01-01","to":"2024-06-30","openingBalance":"0",)"
             R"("totalDebit":"100","totalCredit":"0","closingBalance":"100","lines":[)"
             R"({"date":"2024-02-01","sourceType":"journal","sourceId":"j1","sourceNumber":"5",)"
             R"("reference":")" +
                 reference.toStdString() + R"(","description":")" + description.toStdString() +
                 R"(","isReversal":false,"currency":"JOD","currencyDebit":"100","currencyCredit":"0",)"
                 R"("debit":"100","credit":"0","balance":"100"},)"
                 R"({"date":"2024-02-02","sourceType":"journal","sourceId":"j2","sourceNumber":"6",)"
                 R"("description":")" +
                 endless.toStdString() +
                 R"(","isReversal":false,"currency":"JOD","currencyDebit":"0","currencyCredit":"0",)"
                 R"("debit":"0","credit":"0","balance":"100"}]})");
    // The answer is held back until the test has seen the table say it is loading.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    reply.held = [gate] { gate->pass(); };
    server.reply("GET " + ReportBooks::base + "/reports/account-statement", reply);
    std::optional<S::AccountInfo> cash;
    // The account is taken from the books and handed to the constructor, so that refresh can load
    // at once with no search before it.
    for (const S::AccountInfo &account : server.books->accounts())
        if (account.id == u"a11")
            cash = account;
    StatementController screen(server.books, cash, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    // Room for every column at its texts' width: short of it a description cut anyway gives way to the
    // figures.
    showWindow(&screen, {1450, 480});
    settleEvents();
    QHeaderView *header = screen.table.table()->horizontalHeader();
    // Widths before any rows are loaded, kept to show later that both columns grew to fit their
    // texts.
    const int referenceWidth = header->sectionSize(2), descriptionWidth = header->sectionSize(6);

    // While the reply is on its way the table says it is loading, not that there is nothing.
    runCommand(screen.commands(), u"refresh"_s);
    testing_support::spinUntil(
        [&] { return screen.table.busyNotice() && screen.table.busyNotice()->isVisible(); }, 3000);
    ASSERT_TRUE(screen.table.busyNotice() && screen.table.busyNotice()->isVisible());
    EXPECT_TRUE(screen.isBusy);
    saveScreenshot(&screen, u"statement-loading"_s);
    // The gate is opened only after the notice has been seen. An answer that came sooner could
    // take the notice away before the checks.
    gate->open();
    idle(screen);
    EXPECT_FALSE(screen.table.busyNotice()->isVisible());
    // Two lines from the reply, with the opening balance in front.
    ASSERT_EQ(screen.table.rows.size(), 3);

    // The reference and an ordinary description show whole; a description past the cap is cut, with
    // its whole text in the tooltip.
    const QFontMetrics metrics(screen.table.table()->font());
    EXPECT_GE(header->sectionSize(2), metrics.horizontalAdvance(reference) + 6);
    EXPECT_GT(header->sectionSize(2), referenceWidth);
    EXPECT_GT(header->sectionSize(6), descriptionWidth);
    // The two bounds hold the column between one whole description and three of them in a row, so
    // it has grown for the ordinary text but stopped short of the endless one.
    EXPECT_LT(header->sectionSize(6), metrics.horizontalAdvance(endless));
    EXPECT_GE(header->sectionSize(6), metrics.horizontalAdvance(description) + 6);
    saveScreenshot(&screen, u"statement-fitted"_s);
}

TEST_P(StatementReportsTest, TheTrialBalanceShowsLevelsHidesTheOpeningAndTotals) {
    ReportBooks server;
    server.reply(
        "GET " + ReportBooks::base + "/reports/trial-balance",
        testing_support::ScriptedReply::json(
            200, R"({"from":"2024-01-01","to":"2024-06-30","openingDebit":"0","openingCredit":"0",)"
                 R"("debit":"400","credit":"400","closingDebit":"0","closingCredit":"0","rows":[)"
                 R"({"accountId":"a1","code":"1","nameAr":"الأصول","nameEn":"Assets","level":1,)"
                 R"("isGroup":true,"openingDebit":"0","openingCredit":"0","debit":"400","credit":"0",)"
                 R"("closingDebit":"400","closingCredit":"0"},)"
                 R"({"accountId":"a11","code":"1.1.01.0012","nameAr":"الصندوق","nameEn":"Cash","level":3,)"
                 R"("isGroup":false,"openingDebit":"0","openingCredit":"0","debit":"0","credit":"0",)"
                 R"("closingDebit":"0","closingCredit":"0"}]})"));
    TrialBalanceController screen(server.books, period("2024-01-01", "2024-06-30"), {});
    screen.app = &host;
    showWindow(&screen, {1200, 460});
    settleEvents();
    // With no choices passed in, the level starts at 6.
    EXPECT_EQ(screen.level->currentText(), u"6"_s);
    EXPECT_EQ(QApplication::focusWidget(), screen.fromField);
    saveScreenshot(&screen, u"trial-balance-empty"_s);

    // The index counts from zero, so 2 picks level 3, which is what the request below must carry.
    screen.level->setCurrentIndex(2);
    QTest::mouseClick(screen.hideOpening, Qt::LeftButton);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    // Neither the level nor the switch has caused a request of its own: the one recorded is the
    // refresh, with both choices already made.
    ASSERT_EQ(server.sent().size(), 1u);
    EXPECT_EQ(server.sent()[0],
              "GET /reports/trial-balance?from=2024-01-01&to=2024-06-30&inReportingCurrency=false"
              "&level=3&showZero=false&hideZeroClosing=false")
        << "hiding the opening is the screen's";
    // Columns 2 and 3 are the opening debit and credit. The reply still brings their figures, and
    // the screen merely hides them.
    EXPECT_TRUE(screen.table.table()->isColumnHidden(2));
    EXPECT_TRUE(screen.table.table()->isColumnHidden(3));
    EXPECT_EQ(screen.table.table()->horizontalHeader()->sectionSize(2), 0) << "no gap where they were";
    ASSERT_EQ(screen.table.rows.size(), 3);
    // A group's row is strong. Levels count from 1 in the reply and from 0 in the table, so the
    // cash account's 3 becomes 2.
    EXPECT_TRUE(screen.table.isStrong(0));
    EXPECT_EQ(screen.table.level(0), 0);
    EXPECT_FALSE(screen.table.isStrong(1));
    EXPECT_EQ(screen.table.level(1), 2);
    EXPECT_EQ(screen.table.texts(1)[4], QString()) << "a zero movement shows empty";
    // The code column fits the longest code, indented at its level.
    const QFontMetrics metrics(screen.table.table()->font());
    // The indent has to be added because the code does not start at the cell's edge: a column as
    // wide as the bare text would cut the deeper rows.
    EXPECT_GE(screen.table.table()->columnWidth(0),
              metrics.horizontalAdvance(u"1.1.01.0012"_s) + screen.table.indent(1, 0));
    // The totals row comes from the figures beside the rows in the reply. Unlike the accounts'
    // rows it writes its zeros out, and it keeps a text in the hidden opening columns too.
    EXPECT_EQ(screen.table.texts(2),
              (QStringList{QString(), kit::text(u"report.total"), u"0.000"_s, u"0.000"_s, u"400.000"_s,
                           u"400.000"_s, u"0.000"_s, u"0.000"_s}));
    saveScreenshot(&screen, u"trial-balance"_s);

    // The file carries the hidden opening; the totals row opens nothing.
    runCommand(screen.commands(), u"preview"_s);
    // One request was the load, so the wait is for two more, and the last of them has to be the
    // file's.
    testing_support::spinUntil([&] { return server.sent().size() >= 3; }, 3000);
    idle(screen);
    EXPECT_NE(server.sent().back().find("hideOpening=true"), std::string::npos) << server.sent().back();
    // The row with index 2 is the total. It has no account, so there is no statement to open from
    // it.
    screen.table.reveal(2);
    EXPECT_FALSE(command(screen, u"statement"_s)->isEnabled());

    QTest::mouseClick(screen.hideOpening, Qt::LeftButton);
    // The click alone is not relied on to bring the columns back; they are checked after a new
    // load.
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_FALSE(screen.table.table()->isColumnHidden(2));

    std::unique_ptr<ScreenController> copy(screen.freshCopy());
    auto *rebuilt = qobject_cast<TrialBalanceController *>(copy.get());
    ASSERT_TRUE(rebuilt);
    testing_support::spinUntil([&] { return rebuilt->trial.has_value(); }, 3000);
    // The copy must carry over the chosen level 3 and not start again at 6.
    EXPECT_EQ(rebuilt->level->currentText(), u"3"_s);
}

// A long trial balance keeps its records: each row's texts, strength and level come when the grid paints or
// reads them, and the code column still fits a long code deep down at its level.
TEST_P(StatementReportsTest, ALongTrialBalanceServesItsRowsAndOpensOneFromTheKeyboard) {
    ReportBooks server;
    // The piece ends with the brace that closes a row, so it must come last in each row that uses
    // it.
    const std::string amounts = R"("openingDebit":"0","openingCredit":"0","debit":"1250.5","credit":"0",)"
                                R"("closingDebit":"1250.5","closingCredit":"0"})";
    // Each tenth account is a group at level 1 and the rest are plain accounts at level 3. This
    // makes row 220 a strong one at the margin; row 230 would be the same, but the cash account
    // takes its place.
    const auto plain = [&](int i) {
        const std::string n = std::to_string(i);
        return R"({"accountId":"x)" + n + R"(","code":"9.)" + n + R"(","nameAr":"حساب )" + n +
               R"(","nameEn":"Account )" + n + R"(","level":)" + (i % 10 ? "3" : "1") + R"(,"isGroup":)" +
               (i % 10 ? "false" : "true") + "," + amounts;
    };
    const std::string cash = R"({"accountId":"a11","code":"1.1.01.0012.000345","nameAr":"الصندوق الرئيسي",)"
                             R"("nameEn":"Main cash","level":4,"isGroup":false,)" +
                             amounts;
    // The totals agree with the rows: 250 accounts, cash included, of 1250.5 each make 312625.
    server.reply(
        "GET " + ReportBooks::base + "/reports/trial-balance",
        testing_support::ScriptedReply::json(
            200, R"({"from":"2024-01-01","to":"2024-06-30","openingDebit":"0","openingCredit":"0",)"
                 R"("debit":"312625","credit":"0","closingDebit":"312625","closingCredit":"0","rows":[)" +
                     manyRows(250, 230, cash, plain) + "]}"));
    TrialBalanceController screen(server.books, period("2024-01-01", "2024-06-30"), {});
    screen.app = &host;
    showWindow(&screen, {1200, 460});
    settleEvents();
    // Return in a date field loads the report, with no command run.
    QTest::keyClick(screen.toField, Qt::Key_Return);
    idle(screen);

    ASSERT_EQ(screen.table.rows.size(), 251);
    // With this many rows the cells stay empty and the texts are made on request, so the checks
    // below go through texts(), isStrong() and level().
    EXPECT_TRUE(screen.table.rows[230].cells.isEmpty()) << "a served row carries no texts";
    // The name follows the language of the run, and the zero amounts come out as empty texts, as
    // they do in a short report.
    EXPECT_EQ(screen.table.texts(230),
              (QStringList{u"1.1.01.0012.000345"_s, arabic() ? u"الصندوق الرئيسي"_s : u"Main cash"_s,
                           QString(), QString(), u"1,250.500"_s, QString(), u"1,250.500"_s, QString()}));
    EXPECT_EQ(screen.table.level(230), 3);
    EXPECT_FALSE(screen.table.isStrong(230));
    EXPECT_TRUE(screen.table.isStrong(220));
    EXPECT_EQ(screen.table.level(220), 0);
    EXPECT_EQ(screen.table.texts(250)[1], kit::text(u"report.total"));
    EXPECT_EQ(screen.table.texts(250)[2], u"0.000"_s) << "the totals show their zeros";
    const QFontMetrics metrics(screen.table.table()->font());
    // The one long code lies at row 230, far below what the window shows, so a width taken from
    // the visible rows alone would be too small.
    EXPECT_GE(screen.table.table()->columnWidth(0),
              metrics.horizontalAdvance(u"1.1.01.0012.000345"_s) + screen.table.indent(230, 0));

    // F1 finds the account's row far down; Return there asks for the statement's period.
    findAndOpen(screen, u"1.1"_s, 230, u"trial-balance-long"_s);
}

TEST_P(StatementReportsTest, LeavingTheAccountByAClickChecksItAsTabDoes) {
    ReportBooks server;
    StatementController screen(server.books, std::nullopt, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    int changes = 0;
    screen.onChange = [&] { ++changes; };
    showWindow(&screen, {1150, 480});
    settleEvents();
    ASSERT_EQ(QApplication::focusWidget(), screen.accountField);
    typeText(screen.accountField, u"9.9"_s); // no such account
    // A mouse click takes the focus away without a Tab key press, so the check of the code has to
    // hang on leaving the field and not on the key.
    QTest::mouseClick(screen.toField, Qt::LeftButton);
    EXPECT_EQ(screen.accountField->nameLabel->text(), kit::text(u"error.account.unknown"))
        << "the unknown code is said at once, beside the field";
    screen.accountField->setFocus();
    // Selecting all makes the valid code replace the unknown 9.9 instead of being added to it.
    screen.accountField->selectAll();
    typeText(screen.accountField, u"1.1"_s);
    // Counted again at this point so that changes caused by the unknown code do not pass for those
    // of the valid one.
    const int before = changes;
    QTest::mouseClick(screen.toField, Qt::LeftButton);
    ASSERT_TRUE(screen.accountField->account());
    EXPECT_EQ(screen.accountField->account()->id, u"a11"_s);
    // The error was said beside the field, and nothing of it may be left in the screen's message
    // once the code is right.
    EXPECT_TRUE(screen.message->text().isEmpty());
    EXPECT_GT(changes, before) << "the title names the account";
}

// These are pure functions, so the test needs no server, window or language. A larger credit is a
// profit and a larger debit a loss: 10 against 25 under "gross" gives report.grossProfit, 25
// against 10 under "net" gives report.netLoss. The sides are compared as amounts and not as texts,
// so 7.5 and 7.500 are even.
TEST(FinancialResults, TheSideOfTheNetResultNamesTheRow) {
    struct Case {
        const char *debit, *credit, *word;
        QString key;
    };
    for (const Case &c :
         {Case{"10", "25", "gross", u"report.grossProfit"_s}, Case{"25", "10", "net", u"report.netLoss"_s},
          Case{"7.5", "7.500", "gross", u"report.grossEven"_s}}) {
        S::FinancialRow row;
        row.netDebit = QString::fromLatin1(c.debit);
        row.netCredit = QString::fromLatin1(c.credit);
        EXPECT_EQ(FinancialStatementsController::resultKey(QString::fromLatin1(c.word), row), c.key);
    }
    S::IfrsStatement statement;
    // With an end and no start, the comparison is a single day; with both, it is written as a
    // range.
    statement.beforeTo = u"2023-12-31"_s;
    EXPECT_EQ(FinancialStatementsController::comparisonPeriod(statement), u"31/12/2023"_s);
    statement.beforeFrom = u"2023-01-01"_s;
    EXPECT_EQ(FinancialStatementsController::comparisonPeriod(statement), u"01/01/2023 - 31/12/2023"_s);
}

TEST_P(StatementReportsTest, TheIncomeStatementInBothLayouts) {
    ReportBooks server;
    server.reply(
        "GET " + ReportBooks::base + "/reports/income-statement",
        testing_support::ScriptedReply::json(
            200, R"({"from":"2024-01-01","to":"2024-06-30","income":"900","costOfSales":"400",)"
                 R"("grossResult":"500","expenses":"600","netResult":"-100","rows":[)"
                 R"({"kind":"account","accountId":"a1","code":"4","nameAr":"الإيرادات","nameEn":"Revenue",)"
                 R"("level":1,"isGroup":true,"debit":"0","credit":"900","netDebit":"0","netCredit":"900"},)"
                 R"({"kind":"costOfSales","level":1,"isGroup":false,"debit":"400","credit":"0",)"
                 R"("netDebit":"400","netCredit":"0"},)"
                 R"({"kind":"grossResult","level":1,"isGroup":false,"debit":"0","credit":"0",)"
                 R"("netDebit":"0","netCredit":"500"},)"
                 R"({"kind":"netResult","level":1,"isGroup":false,"debit":"0","credit":"0",)"
                 R"("netDebit":"100","netCredit":"0"}]})"));
    // The reply's delay in milliseconds, zero at first. The test changes it while the server's
    // handler reads it, so it is atomic and shared by both.
    auto gate = std::make_shared<std::atomic<int>>(0);
    server.onRequest([gate](const testing_support::RecordedRequest &request)
                         -> std::optional<testing_support::ScriptedReply> {
        // Every path but the IFRS one is passed over, which leaves the chart layout to the reply
        // scripted above.
        if (request.path != ReportBooks::base + "/reports/income-statement/ifrs")
            return std::nullopt;
        testing_support::ScriptedReply reply = testing_support::ScriptedReply::json(
            200,
            R"({"from":"2024-01-01","to":"2024-06-30","beforeTo":"2023-06-30","rows":[)"
            R"({"kind":"title","title":"grossProfit","amount":"0","before":"12"},)"
            R"({"kind":"line","line":"revenue","amount":"900"},)"
            R"({"kind":"account","accountId":"a12","code":"1.2","nameAr":"البنك العربي","nameEn":"Arab Bank",)"
            R"("amount":"900","before":"0"}]})");
        reply.delayMs = gate->load();
        return reply;
    });
    FinancialStatementsController screen(server.books, FinancialStatementsController::Kind::income,
                                         period("2024-01-01", "2024-06-30"), {});
    screen.app = &host;
    showWindow(&screen, {1250, 480});
    settleEvents();
    EXPECT_EQ(screen.level->currentText(), u"6"_s);
    EXPECT_FALSE(screen.hideOpening->isVisible()) << "a balance sheet option";
    saveScreenshot(&screen, u"income-statement-empty"_s);

    // Before the first load a layout choice asks nothing.
    screen.layout->setCurrentIndex(1);
    // Qt emits activated only for a user's own choice and not for setCurrentIndex, so the test
    // emits it to have the screen react.
    Q_EMIT screen.layout->activated(1);
    settleEvents();
    EXPECT_TRUE(server.sent().empty());
    EXPECT_TRUE(screen.ifrsTable.table()->isVisible());
    screen.layout->setCurrentIndex(0);
    Q_EMIT screen.layout->activated(0);

    // An amount that cannot be read stops the refresh before anything is sent, and the message
    // says why.
    retype(screen.stockField, u"abc"_s);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.amountInvalid"));
    EXPECT_TRUE(server.sent().empty());
    // Blanks alone count as no amount: the field is cleared and closingStock is left out of the
    // request, not sent empty.
    retype(screen.stockField, u"  "_s);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_EQ(screen.stockField->text(), QString());
    ASSERT_EQ(server.sent().size(), 1u);
    EXPECT_EQ(server.sent()[0].find("closingStock"), std::string::npos) << server.sent()[0];
    // The table has just the reply's four rows. The results arrive as rows of their own, so no
    // totals row is added to them.
    ASSERT_EQ(screen.table.rows.size(), 4);
    EXPECT_EQ(screen.table.texts(0)[1], kit::Texts::shared().name(u"الإيرادات"_s, u"Revenue"_s));
    EXPECT_TRUE(screen.table.rows[0].isStrong);
    EXPECT_EQ(screen.table.texts(1)[1], kit::text(u"report.costOfSales"));
    // The cost of sales is strong even though its row is no group: its kind decides here.
    EXPECT_TRUE(screen.table.rows[1].isStrong);
    // The two result rows are named by their net sides: 500 on the credit side reads gross profit,
    // and 100 on the debit side reads net loss.
    EXPECT_EQ(screen.table.texts(2)[1], kit::text(u"report.grossProfit"));
    EXPECT_EQ(screen.table.texts(3)[1], kit::text(u"report.netLoss"));
    EXPECT_EQ(screen.table.texts(3)[2], QString()) << "a zero chart amount shows empty";
    saveScreenshot(&screen, u"income-statement"_s);

    // Loaded: the IFRS layout asks again, and names the comparison period.
    screen.layout->setCurrentIndex(1);
    Q_EMIT screen.layout->activated(1);
    // No refresh is run here. Since the report is loaded, the choice of layout has to ask by
    // itself.
    testing_support::spinUntil([&] { return screen.ifrsTable.rows.size() == 3; }, 3000);
    idle(screen);
    EXPECT_EQ(screen.ifrsTable.columns()[2].title, u"report.before"_s);
    EXPECT_EQ(screen.ifrsTable.rows[0].cells,
              (QStringList{kit::text(u"ifrsTitle.grossProfit"), u"0.000"_s, u"12.000"_s}))
        << "an IFRS zero is shown, an absent amount is not";
    // The revenue line has no figure for the earlier period, so its cell is empty, whereas the
    // account below it with a figure of "0" has one to show.
    EXPECT_EQ(screen.ifrsTable.rows[1].cells[2], QString());
    EXPECT_EQ(screen.ifrsTable.rows[1].level, 1);
    // An account's code and name share one cell in this layout, with two spaces between them.
    EXPECT_EQ(screen.ifrsTable.rows[2].cells[0],
              u"1.2  "_s + kit::Texts::shared().name(u"البنك العربي"_s, u"Arab Bank"_s));
    // The reply names only the end of the comparison period, so the message shows one date.
    EXPECT_EQ(screen.message->text(), kit::text(u"report.comparedWith", {{u"period"_s, u"30/06/2023"_s}}));
    EXPECT_FALSE(screen.table.table()->isVisible());
    // Titles and statement lines have no account, so of the three rows only the last has a key and
    // can open a statement.
    EXPECT_EQ(screen.rowKeys(), (QList<std::optional<QString>>{std::nullopt, std::nullopt, u"a12"_s}));
    saveScreenshot(&screen, u"income-statement-ifrs"_s);

    // A layout chosen while a load runs: the load ends, then the layout shown is asked for.
    gate->store(400);
    runCommand(screen.commands(), u"refresh"_s);
    ASSERT_TRUE(screen.isBusy);
    const size_t before = server.sent().size();
    screen.layout->setCurrentIndex(0);
    Q_EMIT screen.layout->activated(0);
    testing_support::spinUntil([&] { return server.sent().size() == before + 1; }, 3000);
    idle(screen);
    // The question mark matters: it tells the chart layout's request from the IFRS one, where the
    // same path goes on with /ifrs.
    EXPECT_NE(server.sent().back().find("/reports/income-statement?"), std::string::npos)
        << server.sent().back();
    EXPECT_TRUE(screen.table.table()->isVisible());
}

TEST_P(StatementReportsTest, TheBalanceSheetTotalsAndItsUnderAccount) {
    ReportBooks server;
    server.reply(
        "GET " + ReportBooks::base + "/reports/balance-sheet",
        testing_support::ScriptedReply::json(
            200, R"({"from":"2024-01-01","to":"2024-06-30","debit":"0","credit":"0","netResult":"0",)"
                 R"("rows":[{"kind":"closingStock","accountId":"a12","code":"1.2","nameAr":"البنك العربي",)"
                 R"("level":2,"isGroup":false,"debit":"0","credit":"0","netDebit":"5","netCredit":"0"}]})"));
    FinancialStatementsController screen(server.books, FinancialStatementsController::Kind::balanceSheet,
                                         period("2024-01-01", "2024-06-30"), {});
    showWindow(&screen, {1250, 480});
    EXPECT_EQ(screen.table.columns().size(), 4);
    // The field takes an account's code, while the request must carry its id: code 1 is sent as
    // a1.
    retype(screen.under().field, u"1"_s);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    ASSERT_EQ(server.sent().size(), 1u);
    EXPECT_NE(server.sent()[0].find("underAccountId=a1"), std::string::npos) << server.sent()[0];
    ASSERT_EQ(screen.table.rows.size(), 2);
    // The kind alone does not make this row strong, as it belongs to an account that is no group.
    // The cost of sales in the income statement, which has no account, is strong.
    EXPECT_FALSE(screen.table.rows[0].isStrong) << "a closing stock of a plain account";
    EXPECT_EQ(screen.table.rows[0].level, 1);
    // The totals are the reply's own debit and credit, both zero, and are not added up from the
    // rows, where a net debit of 5 stands.
    EXPECT_EQ(screen.table.texts(1),
              (QStringList{QString(), kit::text(u"report.total"), u"0.000"_s, u"0.000"_s}));
    EXPECT_TRUE(screen.table.rows[1].isStrong);
    saveScreenshot(&screen, u"balance-sheet"_s);
    screen.table.reveal(1);
    EXPECT_FALSE(command(screen, u"statement"_s)->isEnabled());
}

TEST_P(StatementReportsTest, TheCashFlowLaysOutItsSections) {
    ReportBooks server;
    // The investing line comes before the operating one, so the order of the sections on screen
    // cannot simply be the order of the reply. The figures agree: 40 less 15 is a net change of
    // 25, and the opening 100 becomes 125.
    server.reply(
        "GET " + ReportBooks::base + "/reports/cash-flow",
        testing_support::ScriptedReply::json(
            200,
            R"({"from":"2024-01-01","to":"2024-06-30","netProfit":"0","operating":"40",)"
            R"("investing":"-15","financing":"0","openingCash":"100","netChange":"25","closingCash":"125",)"
            R"("lines":[{"section":"investing","accountId":"a12","code":"1.2","nameAr":"البنك العربي",)"
            R"("nameEn":"Arab Bank","amount":"-15"},{"section":"operating","nameAr":"أخرى","amount":"40"}]})"));
    CashFlowController screen(server.books, period("2024-01-01", "2024-06-30"));
    screen.app = &host;
    showWindow(&screen, {900, 560});
    saveScreenshot(&screen, u"cash-flow-empty"_s);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    kit::Texts &t = kit::Texts::shared();
    QStringList titles;
    for (const Grid::Row &row : screen.table.rows)
        titles.append(row.cells[1]);
    // Each section has a heading, its lines and a total under the same title as the heading. The
    // net profit opens the operating section, financing keeps its heading and total with no lines
    // between, and the three cash figures close the table: twelve rows in all.
    EXPECT_EQ(titles,
              (QStringList{t(u"cashFlow.operating"), t(u"cashFlow.netProfit"), t.name(u"أخرى"_s, {}),
                           t(u"cashFlow.operating"), t(u"cashFlow.investing"),
                           t.name(u"البنك العربي"_s, u"Arab Bank"_s), t(u"cashFlow.investing"),
                           t(u"cashFlow.financing"), t(u"cashFlow.financing"), t(u"cashFlow.openingCash"),
                           t(u"cashFlow.netChange"), t(u"cashFlow.closingCash")}));
    EXPECT_EQ(screen.table.texts(1)[2], QString()) << "a zero net profit shows empty";
    // The expected text goes through the same formatting as the screen, so the test does not fix
    // how a negative amount is written.
    EXPECT_EQ(screen.table.texts(5)[2], kit::Amount::show(kit::Amount::api(u"-15")));
    // Row 3 is the total of the operating section, while row 9, the opening cash, is an ordinary
    // line.
    EXPECT_TRUE(screen.table.rows[3].isStrong);
    EXPECT_FALSE(screen.table.rows[9].isStrong);
    EXPECT_EQ(screen.rowKeys()[5], u"a12"_s);
    EXPECT_EQ(screen.rowKeys()[2], std::nullopt) << "a line without an account";
    saveScreenshot(&screen, u"cash-flow"_s);
    screen.table.reveal(2);
    EXPECT_FALSE(command(screen, u"statement"_s)->isEnabled());
    // Row 5 is the bank's line, the one row whose account can be opened; a double click must do
    // what the statement command does.
    doubleClickRow(screen.table, 5);
    auto *form = openSheet<PeriodForm>(screen);
    ASSERT_TRUE(form) << "a line's account offers its statement";
    QTest::keyClick(form->fromField, Qt::Key_Escape);
}

TEST_P(StatementReportsTest, PartyBalancesWithAgesAndARebuiltCopyWaitsForItsChoices) {
    ReportBooks server;
    // Two groups share their names in both languages and differ in the id alone, so a choice kept
    // or sent by name could not tell them apart.
    server.reply("GET " + ReportBooks::base + "/account-lists",
                 testing_support::ScriptedReply::json(
                     200, R"([{"id":"g1","kind":"accountGroup","name":"كبار","nameEn":"Key"},)"
                          R"({"id":"g2","kind":"accountGroup","name":"كبار","nameEn":"Key"},)"
                          R"({"id":"s1","kind":"balanceStatus","name":"متأخر","nameEn":"Late"}])"));
    server.reply("GET " + ReportBooks::base + "/reports/party-balances",
                 testing_support::ScriptedReply::json(
                     200,
                     R"({"date":"2024-06-30","debit":"80","credit":"0","ages":["80","0","0","0","0","0"],)"
                     R"("rows":[{"accountId":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers",)"
                     R"("debit":"80","credit":"0","ages":["80","0","0","0","0","0"]}]})"));
    PartiesController screen(server.books, PartiesController::Kind::balances,
                             period("2024-01-01", "2024-06-30"), {});
    screen.app = &host;
    showWindow(&screen, {1300, 500});
    // The lists arrive in the background, and until then there is no second group to select by its
    // index.
    testing_support::spinUntil([&] { return screen.choicesFilled; }, 3000);
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), screen.toField);
    EXPECT_FALSE(screen.fromField->isVisible()) << "balances are of one day";
    // The two groups come after one first item, so index 2 further down is the group g2.
    EXPECT_EQ(screen.group->count(), 3) << "equal names stay two items";
    EXPECT_FALSE(command(screen, u"allStatements"_s)->isEnabled());
    saveScreenshot(&screen, u"party-balances-empty"_s);

    retype(screen.moreThanField, u"x1"_s);
    // Return in this field asks for a load, and the amount is checked first: the message is there
    // at once, before any wait.
    QTest::keyClick(screen.moreThanField, Qt::Key_Return);
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.amountInvalid"));
    retype(screen.moreThanField, u"5"_s);
    screen.group->setCurrentIndex(2);
    screen.type->setCurrentIndex(1);
    QTest::keyClick(screen.moreThanField, Qt::Key_Return);
    QTest::keyClick(screen.toField, Qt::Key_Return);
    idle(screen);
    const std::string asked = server.sent().back();
    EXPECT_NE(asked.find("groupId=g2"), std::string::npos) << asked;
    EXPECT_NE(asked.find("type=customer"), std::string::npos) << asked;
    EXPECT_NE(asked.find("moreThan=5"), std::string::npos) << asked;
    ASSERT_EQ(screen.table.rows.size(), 2);
    EXPECT_EQ(screen.table.texts(0)[2], QString()) << "no phone";
    // Column 6 is the second of the six ages, which run from column 5 to column 10.
    EXPECT_EQ(screen.table.texts(1)[6], QString()) << "a zero age of the totals shows empty";
    EXPECT_TRUE(screen.table.isStrong(1));
    // The count is of parties, so the totals row is not part of it: two rows, one party.
    EXPECT_EQ(screen.count.value->text(), u"1"_s);
    EXPECT_TRUE(command(screen, u"allStatements"_s)->isEnabled());
    EXPECT_FALSE(screen.table.table()->isColumnHidden(5));
    saveScreenshot(&screen, u"party-balances"_s);

    // The switch is followed by a new load, and the first and last age columns are then checked,
    // the two ends of the range to be hidden.
    QTest::mouseClick(screen.ages, Qt::LeftButton);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    EXPECT_TRUE(screen.table.table()->isColumnHidden(5));
    EXPECT_TRUE(screen.table.table()->isColumnHidden(10));

    // The copy loads only once its lists hold the group it carries.
    const size_t before = server.sent().size();
    std::unique_ptr<ScreenController> copy(screen.freshCopy());
    auto *rebuilt = qobject_cast<PartiesController *>(copy.get());
    ASSERT_TRUE(rebuilt);
    testing_support::spinUntil([&] { return rebuilt->isLoaded; }, 3000);
    // The wait ends at its time limit too, so whether the copy really loaded has to be asserted on
    // its own.
    ASSERT_TRUE(rebuilt->isLoaded);
    const std::vector<std::string> sent = server.sent();
    EXPECT_NE(sent.back().find("groupId=g2"), std::string::npos) << sent.back();
    EXPECT_NE(sent.back().find("type=customer"), std::string::npos) << sent.back();
    // The copy asks for the lists first. Had it loaded before they came, its group box would have
    // had no item for g2, and the request would have lost the group.
    EXPECT_EQ(sent[before], "GET /account-lists");
}

// Long party balances keep their records: the grid asks for the texts of the rows it shows, the name column
// fits a long name deep down, and the search and Return reach a party there.
TEST_P(StatementReportsTest, LongPartyBalancesServeTheirRowsAndOpenOneFromTheKeyboard) {
    ReportBooks server;
    // Ends with the brace that closes a row, so a phone or any other field has to be put in before
    // it.
    const std::string figures = R"("debit":"80","credit":"0","ages":["80","0","0","0","0","0"]})";
    const auto plain = [&](int i) {
        const std::string n = std::to_string(i);
        return R"({"accountId":"p)" + n + R"(","code":"3.)" + n + R"(","nameAr":"عميل )" + n +
               R"(","nameEn":"Customer )" + n + R"(",)" + figures;
    };
    const QString longName = u"The Northern Trading and Contracting Company of the Valley"_s;
    const std::string supplier =
        R"({"accountId":"a21","code":"2.1","nameAr":"شركة الشمال للتجارة والمقاولات في الوادي",)"
        R"("nameEn":")" +
        longName.toStdString() + R"(","phone":"0791234567",)" + figures;
    // The totals agree with the rows: 200 parties of 80 each make 16000, all of it in the first
    // age.
    server.reply(
        "GET " + ReportBooks::base + "/reports/party-balances",
        testing_support::ScriptedReply::json(
            200, R"({"date":"2024-06-30","debit":"16000","credit":"0","ages":["16000","0","0","0","0","0"],)"
                 R"("rows":[)" +
                     manyRows(200, 180, supplier, plain) + "]}"));
    PartiesController screen(server.books, PartiesController::Kind::balances,
                             period("2024-01-01", "2024-06-30"), {});
    screen.app = &host;
    showWindow(&screen, {1100, 500}); // no room to spare for the names
    testing_support::spinUntil([&] { return screen.choicesFilled; }, 3000);
    settleEvents();
    QTest::keyClick(screen.toField, Qt::Key_Return);
    idle(screen);

    // The 200 parties and the totals row, which therefore has index 200.
    ASSERT_EQ(screen.table.rows.size(), 201);
    EXPECT_TRUE(screen.table.rows[180].cells.isEmpty()) << "a served row carries no texts";
    const QString name = arabic() ? u"شركة الشمال للتجارة والمقاولات في الوادي"_s : longName;
    // Only the debit and the first age have an amount. The credit and the other five ages are zero
    // and come out empty.
    EXPECT_EQ(screen.table.texts(180),
              (QStringList{u"2.1"_s, name, u"0791234567"_s, u"80.000"_s, QString(), u"80.000"_s, QString(),
                           QString(), QString(), QString(), QString()}));
    EXPECT_EQ(screen.table.texts(0)[2], QString()) << "no phone";
    EXPECT_EQ(screen.table.texts(200)[3], u"16,000.000"_s);
    EXPECT_TRUE(screen.table.isStrong(200));
    EXPECT_FALSE(screen.table.isStrong(180));
    EXPECT_EQ(screen.count.value->text(), u"200"_s);
    EXPECT_EQ(screen.rowKeys()[180], u"a21"_s);
    EXPECT_TRUE(command(screen, u"allStatements"_s)->isEnabled());
    const QFontMetrics metrics(screen.table.table()->font());
    // Whether the long name stays below the cap depends on the machine's font and on the language,
    // so each outcome has its own checks.
    if (metrics.horizontalAdvance(name) + 6 <= Grid::textCap) {
        EXPECT_GE(screen.table.table()->columnWidth(1), metrics.horizontalAdvance(name) + 6)
            << "the name column fits a long name far down";
    } else {
        // A name past the cap far down makes the names a column cut anyway, which gives way to the
        // figures once the columns showing nothing (the empty sides) gave theirs: the figures stand in view.
        const QTableView *table = screen.table.table();
        EXPECT_LE(table->columnWidth(1), Grid::textCap) << "the names keep their room";
        // Columns 3 and 5, the debit and the first age, are the ones with figures. Each one's
        // right edge must lie inside the viewport, so nobody has to scroll to read it.
        for (const int figure : {3, 5})
            EXPECT_LE(table->columnViewportPosition(figure) + table->columnWidth(figure),
                      table->viewport()->width())
                << "the figures of column " << figure << " run out of view";
    }

    findAndOpen(screen, u"2.1"_s, 180, u"party-balances-long"_s);
}

TEST_P(StatementReportsTest, PartyMovementsByKindOfMovement) {
    ReportBooks server;
    // The fields that the totals and the party have in common, without braces or outer commas, so
    // the text can be put in the middle of an object.
    const std::string zeros =
        R"("opening":"0","receipts":"0","chequesInHand":"0","payments":"0",)"
        R"("returnedCheques":"0","journalDebit":"0","journalCredit":"0","endorsed":"0")";
    // The totals carry sales and no purchases, and the party the other way round. An absent figure
    // must give an empty cell, and the two columns cannot be mixed up unnoticed.
    server.reply(
        "GET " + ReportBooks::base + "/reports/party-movements",
        testing_support::ScriptedReply::json(
            200, R"({"from":"2024-01-01","to":"2024-06-30","total":{"accountId":"","code":"","nameAr":"",)" +
                     zeros +
                     R"(,"balance":"20","sales":"20"},"rows":[{"accountId":"a21","code":"2.1",)"
                     R"("nameAr":"الموردون","nameEn":"Suppliers",)" +
                     zeros + R"(,"balance":"20","purchases":"20"}]})"));
    PartiesController screen(server.books, PartiesController::Kind::movements,
                             period("2024-01-01", "2024-06-30"), {});
    showWindow(&screen, {1400, 500});
    EXPECT_FALSE(screen.moreThanField->isVisible());
    // For movements the command does not exist at all, while for balances it is there and disabled
    // until something is loaded.
    EXPECT_EQ(command(screen, u"allStatements"_s), std::nullopt);
    runCommand(screen.commands(), u"refresh"_s);
    idle(screen);
    ASSERT_EQ(screen.table.rows.size(), 2);
    EXPECT_EQ(screen.table.texts(0)[3], QString()) << "no sales";
    EXPECT_EQ(screen.table.texts(0)[4], u"20.000"_s);
    EXPECT_EQ(screen.table.texts(1)[3], u"20.000"_s);
    // Column 12 is the balance, far to the right of the sales in column 3, though both hold 20
    // here.
    EXPECT_EQ(screen.table.texts(1)[12], u"20.000"_s);
    saveScreenshot(&screen, u"party-movements"_s);
}

TEST_P(StatementReportsTest, EveryAccountReportKindOpensAndRebuildsItself) {
    ReportBooks server;
    const QList<std::pair<ScreenKind, QString>> kinds = {
        {ScreenKind::transactions, u"map.5.04"_s},
        {ScreenKind::costCentreReport, u"map.2.26.02"_s},
        {ScreenKind::closeMovements, u"map.5.05"_s},
        {ScreenKind::expenses, u"map.2.18"_s},
        {ScreenKind::branchExpenses, u"map.2.19"_s},
        {ScreenKind::centreExpenses, u"map.2.20"_s},
        {ScreenKind::voucherReport, u"map.6.04"_s},
        {ScreenKind::collections, u"map.6.06"_s},
        {ScreenKind::trialBalance, u"report.trialBalance"_s},
        {ScreenKind::incomeStatement, u"report.incomeStatement"_s},
        {ScreenKind::balanceSheet, u"report.balanceSheet"_s},
        {ScreenKind::cashFlow, u"report.cashFlow"_s},
        {ScreenKind::partyBalances, u"report.partyBalances"_s},
        {ScreenKind::partyMovements, u"report.partyMovements"_s},
        {ScreenKind::statement, u"report.accountStatement"_s}};
    // The screens are made and copied but never shown or loaded, so this covers the factory and
    // the titles and not the reports' contents. A new report kind has to be added to the list by
    // hand.
    for (const auto &[kind, title] : kinds) {
        // Asserted before the maker is looked up and called, so that a kind without one fails by
        // name.
        ASSERT_TRUE(screenMakers().contains(kind)) << title.toStdString();
        std::unique_ptr<ScreenController> screen(screenMakers()[kind](server.books, kind));
        EXPECT_EQ(screen->screenTitle(), kit::text(title));
        std::unique_ptr<ScreenController> copy(screen->freshCopy());
        EXPECT_NE(copy.get(), screen.get()) << title.toStdString();
        // The copy must be a different object that still names itself the same, which a copy made
        // as another kind of report would not.
        EXPECT_EQ(copy->screenTitle(), screen->screenTitle());
        // The expenses of a branch start at the first branch.
        if (kind == ScreenKind::branchExpenses) {
            // The branch is already in the filter of a screen just made, before a user has chosen
            // anything.
            EXPECT_EQ(qobject_cast<ReportController *>(screen.get())->filter.branchId, u"b1"_s);
        }
    }
}

UI_BOTH_LANGUAGES(StatementReportsTest);
