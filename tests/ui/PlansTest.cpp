// The instalment plan card and the plans report over the loopback server: both plan kinds, the schedule by
// count or by instalment, a loan line's paid data kept, the four report kinds and the options sheet.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/plans/PlanController.h"
#include "AccountingUI/plans/PlanReportController.h"
#include "AccountingUI/plans/PlanReportOptionsView.h"
#include "core/Coding.h"
#include "ui/AnswerSupport.h"
#include "ui/CardSupport.h"
#include "ui/FitSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// Scripted replies are keyed by the HTTP method, a space and the path, so the tests put "GET " or
// "PUT " before this string and an ending such as "/schedule" or "/p7" after it.
const std::string plans = ReportBooks::base + "/payment-plans";

// The figures agree with each other: 1200 less 200 down leaves 1000, which is two lines of 500
// with 100 paid on the first, so 900 is still open. The second line carries neither paid nor
// paidOn, which makes it the case for missing payment data.
const char *customerPlan =
    R"({"id":"p1","kind":"customer","number":5,"version":2,"date":"2026-01-10","accountId":"a11",)"
    R"("amount":"1200","downPayment":"200","rest":"1000","mobile":"0790000000","count":2,"paid":"100",)"
    R"("lateAmount":"150","lateCount":1,"lines":[{"dueOn":"2026-02-01","amount":"500","paid":"100",)"
    R"("paidOn":"2026-02-03"},{"dueOn":"2026-03-01","amount":"500"}]})";

// The view's own startsOn (2030) and count (9) disagree with its two lines, the first due on
// 2026-02-01. A draft filled from the view can therefore be told from one filled from the lines.
const char *loanPlan =
    R"({"id":"p7","kind":"loan","number":3,"version":4,"date":"2026-01-05","accountId":"a12","amount":"900",)"
    R"("downPayment":"0","rest":"900","startsOn":"2030-01-01","count":9,"paid":"300","lateAmount":"0",)"
    R"("lateCount":0,"lines":[{"dueOn":"2026-02-01","amount":"300","paid":"300","paidOn":"2026-02-02",)"
    R"("notes":"first"},{"dueOn":"2026-03-01","amount":"600"}]})";

template <class T> T parsed(const char *json) {
    return api::decodeJson<T>(QByteArray(json));
}

// Tab moves the focus out of the field, which is when a line edit reports that editing has
// finished; the events are then settled so that the draft and the fields derived from it can be
// read. A field that is not found fails the test, but ASSERT only leaves this helper and the
// caller carries on.
void typeInto(PlanController &card, const QString &label, const QString &text) {
    CardField *field = fieldOf(card, label);
    ASSERT_TRUE(field) << label.toStdString();
    retype(field->lineEdit(), text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
    settleEvents();
}

// Each test calls open() once, after setting whatever the chart needs, and then works on the card
// it returns. Members are destroyed in reverse order, so the shell goes before the server and
// books held in data.
class PlanCardTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Has to be set before open(), which copies it into the setup the books are built from. The
    // leading comma lets the text follow the accounts already in the JSON array; left empty, it
    // adds nothing.
    std::string moreAccounts; // further accounts of the chart, each with a leading comma

    // Without a saved plan the card starts as a new one in editing. The order matters: the books
    // exist first, then the replies are scripted, then the card is made, pushed and shown. A card
    // still busy after 3 seconds is returned as it is, so the test's own checks have to catch it.
    PlanController *open(S::PlanKind kind, std::optional<S::PaymentPlanView> saved,
                         QList<QString> permissions = {u"instalments.manage"_s}, QSize window = {1100, 640}) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.moreAccounts = moreAccounts;
        data = std::make_unique<ReportBooks>(setup);
        // Scripted before the card exists, so a request sent while the card opens already meets
        // this answer.
        data->reply("GET " + plans + "/step", ScriptedReply::error(404, "notFound"));
        shell.books = data->books;
        auto *card = new PlanController(data->books, kind, std::move(saved));
        shell.push(card);
        bindCommandKeys(*card);
        showWindow(card, window);
        idle(*card);
        testing_support::spinUntil([&] { return !card->isBusy; }, 3000);
        settleEvents();
        return card;
    }
};

} // namespace

// The steps share one draft, and each schedule depends on what the steps before it left filled.
// Typing a count clears the instalment and the other way round, while a schedule that comes back
// leaves both filled, here 4 and 250.
TEST_P(PlanCardTest, ANewCustomerPlanIsRefusedWithoutAnAccountAndSchedulesByCountOrByInstalment) {
    PlanController *card = open(S::PlanKind::customer, std::nullopt);
    ASSERT_TRUE(card->isEditing);
    EXPECT_EQ(fieldOf(*card, u"plan.date"_s)->lineEdit()->text(), data->books->workingDay().shown());
    // A new draft's amount is the text "0", not an empty string.
    EXPECT_EQ(card->draft.plan.amount, u"0"_s);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    // Preview is off for a plan that has not been saved; the saved plan in the next test has it
    // on.
    EXPECT_FALSE(command(*card, u"preview"_s)->isEnabled());
    saveScreenshot(card, u"plan-customer-new"_s);
    // Saving the untouched plan stops at the first thing missing, the account. The refusal is made
    // in the client, so no POST body is recorded.
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("client.chooseAccount"));
    EXPECT_TRUE(lastSentBody(*data, "POST").empty()) << "nothing is sent";

    // The rest follows both amounts: 1200 less 200 is 1000, shown with grouping and three
    // decimals.
    typeInto(*card, u"plan.invoiceAmount"_s, u"1200"_s);
    typeInto(*card, u"plan.downPayment"_s, u"200"_s);
    EXPECT_EQ(fieldOf(*card, u"plan.rest"_s)->lineEdit()->text(), u"1,000.000"_s);
    // Eight digits are read as day, month and year, so this is 1 February 2026, the first due day
    // of the schedule scripted below.
    typeInto(*card, u"plan.startsOn"_s, u"01022026"_s);
    // The count goes in first and the instalment second, so that the later entry is seen to win
    // over the earlier one.
    typeInto(*card, u"plan.count"_s, u"4"_s);
    typeInto(*card, u"plan.instalment"_s, u"250"_s);
    EXPECT_FALSE(card->draft.count) << "an instalment clears the count";
    EXPECT_TRUE(fieldOf(*card, u"plan.count"_s)->lineEdit()->text().isEmpty());

    // Four lines of 250 add up to the rest of 1000.
    data->reply("GET " + plans + "/schedule",
                ScriptedReply::json(
                    200, R"([{"dueOn":"2026-02-01","amount":"250"},{"dueOn":"2026-03-01","amount":"250"},)"
                         R"({"dueOn":"2026-04-01","amount":"250"},{"dueOn":"2026-05-01","amount":"250"}])"));
    // The draft has no lines yet, so this first schedule runs without asking whether to replace
    // them.
    command(*card, u"schedule"_s)->run();
    idle(*card);
    // The total sent is the rest, 1000, and not the invoice amount of 1200, and it goes without
    // grouping or decimals. Here "amount" is the instalment; the cleared count is left out of the
    // query altogether.
    std::string query = lastSentQuery(*data, plans + "/schedule");
    EXPECT_NE(query.find("total=1000"), std::string::npos) << query;
    EXPECT_NE(query.find("amount=250"), std::string::npos) << query;
    EXPECT_EQ(query.find("count="), std::string::npos) << query;
    // The count comes back from the schedule: four lines were returned, so the draft takes "4" and
    // keeps the instalment beside it.
    EXPECT_EQ(card->draft.count, u"4"_s);
    EXPECT_EQ(card->draft.part, u"250"_s);
    ASSERT_EQ(card->pages[0].editors[0]->rows.size(), 4);

    // Both are filled now: the next schedule goes by count, after asking to replace the lines.
    command(*card, u"schedule"_s)->run();
    answerAlert(*card, true);
    idle(*card);
    query = lastSentQuery(*data, plans + "/schedule");
    EXPECT_NE(query.find("count=4"), std::string::npos) << query;
    EXPECT_EQ(query.find("amount="), std::string::npos) << query;

    typeInto(*card, u"plan.count"_s, u"6"_s);
    EXPECT_EQ(card->draft.count, u"6"_s);
    EXPECT_FALSE(card->draft.part) << "a count clears the instalment";
    // Clearing the date field is followed by an empty entry and Tab, so that the card takes the
    // empty day over into its draft.
    fieldOf(*card, u"plan.startsOn"_s)->dateField()->clear();
    typeInto(*card, u"plan.startsOn"_s, QString());
    EXPECT_FALSE(card->draft.startsOn);
    command(*card, u"schedule"_s)->run();
    idle(*card);
    // The scripted schedule reply is still the successful one, so this message comes from the
    // card's own check of the start day. It also comes without an answered question, although
    // there are lines to replace.
    EXPECT_EQ(card->message->text(), errorText("plan.scheduleInvalid"));
}

// Besides the fields, this takes the lines through the three conversions: rowsOf makes text cells,
// totalsOf adds the columns up, and linesOf turns the cells back into plan lines.
TEST_P(PlanCardTest, ASavedCustomerPlanShowsItsFiguresAndLines) {
    PlanController *card = open(S::PlanKind::customer, parsed<S::PaymentPlanView>(customerPlan));
    EXPECT_EQ(card->screenTitle(), kit::text(u"plan.customer"_s) + u" 5"_s);
    EXPECT_EQ(fieldOf(*card, u"plan.lateAmount"_s)->lineEdit()->text(), u"150.000"_s);
    EXPECT_EQ(fieldOf(*card, u"plan.lateCount"_s)->lineEdit()->text(), u"1"_s);
    // The figures shown stand as the typed amounts do: at the right, read left to right.
    EXPECT_EQ(notAsFigures(*card, {u"plan.rest"_s, u"plan.lateAmount"_s, u"plan.lateCount"_s}),
              QStringList());
    EXPECT_EQ(card->draft.count, u"2"_s);
    // On a customer plan, column 2 is what was paid and column 3 what is left. The first row gives
    // 500 less 100, so 400; the second has no payment and shows "0" paid with 500 left, which
    // brings the total to 900.
    const QList<QStringList> rows = PlanController::rowsOf(S::PlanKind::customer, card->draft.lines());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][3], u"400"_s) << "left is the amount less what was paid";
    EXPECT_EQ(rows[1][2], u"0"_s);
    EXPECT_EQ(PlanController::totalsOf(S::PlanKind::customer, rows)[3], u"900"_s);
    // The way back is not an exact copy: the missing payment returns as the text "0", while the
    // missing payment day stays empty.
    const QList<S::PlanLine> back = PlanController::linesOf(S::PlanKind::customer, rows);
    EXPECT_EQ(back[1].paid, u"0"_s);
    EXPECT_FALSE(back[1].paidOn.has_value());
    EXPECT_TRUE(command(*card, u"preview"_s)->isEnabled());
    saveScreenshot(card, u"plan-customer"_s);
}

TEST_P(PlanCardTest, ALongCustomerNameKeepsMoreThanItsFirstWordInANarrowWindow) {
    // Assigned before open(), as the chart is built there. The account has a long name in both
    // languages, so the label is short of room whichever one is shown.
    moreAccounts =
        R"(,{"id":"a31","code":"1.3","nameAr":"مؤسسة عبد الرحمن بن إبراهيم الخطيب للتجارة العامة والمقاولات",)"
        R"("nameEn":"Abdulrahman Ibrahim Al-Khatib General Trading and Contracting Co","type":"general",)"
        R"("class":"assets","isGroup":false,"isActive":true})";
    // The saved plan is moved to the added account; its amounts and lines stay the same.
    S::PaymentPlanView saved = parsed<S::PaymentPlanView>(customerPlan);
    saved.accountId = u"a31"_s;
    PlanController *card = open(S::PlanKind::customer, saved, {u"instalments.manage"_s}, {880, 480});
    const auto *name =
        qobject_cast<const ElidedLabel *>(fieldOf(*card, u"plan.customerName"_s)->accountField()->nameLabel);
    ASSERT_TRUE(name);
    // Both names are over 55 characters, so this stops the test if the label shows some other or
    // no account, which would make the check of the cut meaningless.
    ASSERT_GT(name->text().size(), 55) << name->text().toStdString();
    saveScreenshot(card, u"plan-customer-long-name"_s);
    // Read whole, or cut after more than its first word with its ellipsis.
    const QString shown = name->shownText();
    const qsizetype firstWord = name->text().indexOf(u' ');
    // The 2 stands for the blank and the ellipsis after the first word. "Abdulrahman" has 11
    // letters, so "Abdulrahman …", at 13 characters, still fails and at least 14 are needed.
    EXPECT_TRUE(shown == name->text() || shown.size() > firstWord + 2)
        << shown.toStdString() << " of " << name->text().toStdString();
    EXPECT_EQ(namesCutWithoutEllipsis(card), QStringList());
}

// Only the notes of the first line are changed, and the check is made on the body sent, because
// the payment has to survive the trip through the editor's text cells and back.
TEST_P(PlanCardTest, ALoanLineKeepsWhatWasPaidAcrossAnEdit) {
    PlanController *card = open(S::PlanKind::loan, parsed<S::PaymentPlanView>(loanPlan));
    EXPECT_EQ(card->screenTitle(), kit::text(u"plan.loan"_s) + u" 3"_s);
    EXPECT_FALSE(fieldOf(*card, u"plan.downPayment"_s)) << "a loan has no down payment";
    EXPECT_EQ(card->draft.startsOn, u"2026-02-01"_s) << "the lines, not the view, give the first due day";
    saveScreenshot(card, u"plan-loan"_s);

    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    RowsEditor &lines = *card->pages[0].editors[0];
    QList<QStringList> rows = lines.get();
    ASSERT_EQ(rows.size(), 2);
    // On a loan, column 2 holds the notes, whereas on a customer plan the same column holds the
    // paid amount.
    rows[0][2] = u"first payment"_s;
    lines.set(rows);
    // The rows were put in by code and not typed, so the card is told of the change before F2
    // saves it.
    card->markChanged();
    // The reply repeats the plan with its old notes, so the card's contents after saving say
    // nothing about the edit; only the request body does.
    data->reply("PUT " + plans + "/p7", ScriptedReply::json(200, loanPlan));
    QTest::keyClick(card, Qt::Key_F2);
    idle(*card);
    // The first line must carry its paid amount and day along with the new notes, and the plan the
    // version it was read with, 4.
    const std::string body = lastSentBody(*data, "PUT");
    EXPECT_NE(body.find(R"("paid":"300")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("paidOn":"2026-02-02")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("notes":"first payment")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("version":4)"), std::string::npos) << body;
}

TEST_P(PlanCardTest, AFailedScheduleKeepsTheLinesAndAPageThatIsNoPdfIsRefused) {
    PlanController *card = open(S::PlanKind::customer, parsed<S::PaymentPlanView>(customerPlan));
    // The page comes as the server typed it: anything but a PDF is neither shown nor printed.
    data->reply("GET " + plans + "/p1/file", ScriptedReply::file("text/csv", "no,amount\n"));
    const qsizetype before = shell.pushed.size();
    // The message is cleared before each key. Otherwise the wait after F9 would end at once on the
    // text F8 left behind, and the second key would go unchecked.
    for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F9}) {
        card->clearMessage();
        QTest::keyClick(card, key);
        testing_support::spinUntil([&] { return !card->message->text().isEmpty() && !card->isBusy; }, 3000);
        EXPECT_EQ(card->message->text(), errorText("client.notPdf")) << key;
    }
    EXPECT_EQ(shell.pushed.size(), before) << "no preview opens";

    // A refused schedule leaves the lines and the count as they were.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    data->reply("GET " + plans + "/schedule", ScriptedReply::error(422, "plan.scheduleInvalid"));
    command(*card, u"schedule"_s)->run();
    // The plan already has lines, so the question about replacing them has to be accepted before
    // the request goes out.
    answerAlert(*card, true);
    testing_support::spinUntil([&] { return !card->isBusy; }, 3000);
    EXPECT_EQ(card->message->text(), errorText("plan.scheduleInvalid"));
    EXPECT_FALSE(lastSentQuery(*data, plans + "/schedule").empty()) << "the server was asked";
    EXPECT_TRUE(card->isEditing);
    // The two lines and the count of 2 are replaced only by a schedule that arrives, so a refusal
    // leaves the user's editing as it was.
    EXPECT_EQ(card->draft.count, u"2"_s);
    EXPECT_EQ(card->pages[0].editors[0]->rows.size(), 2);
    EXPECT_EQ(card->draft.lines().size(), 2);
}

UI_BOTH_LANGUAGES(PlanCardTest);

namespace {

// The first row holds a day that does not exist, an amount that is no number and a fifth cell for
// four columns. The second has an empty amount and no link. The totals come apart from the rows
// and are shown as a row of their own.
const char *planTable =
    R"({"title":"","columns":[{"title":"No.","kind":"code","width":6},{"title":"Customer","kind":"text","width":10},)"
    R"({"title":"Due","kind":"date","width":10},{"title":"Amount","kind":"amount","width":5}],)"
    R"("rows":[{"cells":["5","Ali","2026-02-30","abc","extra"],"isStrong":false,"link":{"type":"customerPlan","id":"p1"}},)"
    R"({"cells":["6","Huda","2026-03-01",""],"isStrong":false}],"totals":["","","","1000"]})";

class PlanReportTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // A test may call this more than once: each call makes new books and a new server, while
    // screens pushed earlier remain in the shell.
    PlanReportController *open(S::PlanReport kind, QList<QString> permissions = {}) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        // Matched by a part of the path, so the four report kinds get the same table. A request
        // that does not match is left to the other scripted answers.
        data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path.find("/plan-reports/") != std::string::npos)
                return ScriptedReply::json(200, planTable);
            return std::nullopt;
        });
        shell.books = data->books;
        auto *screen = new PlanReportController(data->books, kind, kit::PlanReportOptions());
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1000, 480});
        // The table arrives with the server's reply, after the window is shown, so its columns and
        // rows cannot be read before this.
        testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
        idle(*screen);
        return screen;
    }
};

// Entries that hold no command are skipped, so the comparison covers the ids and their order but
// not where those empty entries stand.
QStringList moreIds(PlanReportController &screen) {
    QStringList ids;
    for (const std::optional<Command> &each : screen.moreCommands())
        if (each)
            ids.append(each->id);
    return ids;
}

} // namespace

TEST_P(PlanReportTest, EachKindShowsTheServersTableWithItsOwnCommands) {
    struct Case {
        S::PlanReport kind;
        const char *name;
        QStringList commands;
        bool finished;
    };
    // Only the customers report leads on to the due instalments, and the finished box is shown for
    // the two customer kinds but not for the loans.
    const QList<Case> cases = {
        {S::PlanReport::customers,
         "customers",
         {u"dueInstalments"_s, u"plansFile"_s, u"importExcel"_s},
         true},
        {S::PlanReport::due, "due", {u"plansFile"_s, u"importExcel"_s}, true},
        {S::PlanReport::loans, "loans", {u"plansFile"_s, u"importExcel"_s}, false},
        {S::PlanReport::loanPayments, "loanPayments", {u"plansFile"_s, u"importExcel"_s}, false},
    };
    // The name serves as the end of the report's path as well as the label of failures and
    // screenshots, so it has to match what the screen asks the server for.
    for (const Case &c : cases) {
        PlanReportController *screen = open(c.kind);
        EXPECT_EQ(moreIds(*screen), c.commands) << c.name;
        EXPECT_EQ(screen->finished->isVisible(), c.finished) << c.name;
        EXPECT_NE(lastSentQuery(*data, ReportBooks::base + "/plan-reports/" + c.name).find("sort=number"),
                  std::string::npos)
            << c.name;
        // A missing permission disables the command but does not remove it: the list compared
        // above still contains it.
        EXPECT_FALSE(command(*screen, u"importExcel"_s)->isEnabled()) << "without instalments.manage";
        saveScreenshot(screen, u"plan-report-"_s + QString::fromLatin1(c.name));
    }
    // The four screens of the loop are deleted and the list is emptied, so that the count of
    // pushed screens at the end covers only the report opened next and the one it opens.
    for (const QPointer<ScreenController> &screen : std::as_const(shell.pushed))
        delete screen.data();
    shell.pushed.clear();
    PlanReportController *screen = open(S::PlanReport::customers);
    const QList<Grid::Column> &columns = screen->shown.columns();
    ASSERT_EQ(columns.size(), 4);
    // A text column of width 10 becomes 84 wide, so the amount column's width of 5 would come out
    // below 100 and is raised to that minimum.
    EXPECT_EQ(columns[3].width, 100) << "an amount column is at least 100 wide";
    EXPECT_DOUBLE_EQ(columns[1].width, 84);
    EXPECT_EQ(columns[2].kind, Grid::Kind::code) << "a date column reads as a code";
    // The two rows of the server and the totals row after them.
    ASSERT_EQ(screen->shown.rows.size(), 3);
    // The fifth cell is dropped, 30 February turns into an empty cell and "abc" into 0.000, so bad
    // server data does not stop the row from being shown.
    EXPECT_EQ(screen->shown.rows[0].cells, (QStringList{u"5"_s, u"Ali"_s, QString(), u"0.000"_s}));
    EXPECT_EQ(screen->shown.rows[1].cells[2], u"01/03/2026"_s);
    EXPECT_TRUE(screen->shown.rows[1].cells[3].isEmpty()) << "an empty amount stays empty";
    // The totals row is made strong by the screen; both server rows came with isStrong false.
    EXPECT_TRUE(screen->shown.rows[2].isStrong);
    // The totals row has no link, so a double click on it opens nothing. The single entry in the
    // opened list comes from the first row.
    doubleClickRow(screen->shown, 2);
    doubleClickRow(screen->shown, 0);
    EXPECT_EQ(shell.opened, QStringList{u"customerPlan p1"_s});

    // "dueInstalments" twice brings the first due report forward.
    command(*screen, u"dueInstalments"_s)->run();
    command(*screen, u"dueInstalments"_s)->run();
    // The customers report and one due report; a second due screen would make it 3.
    EXPECT_EQ(shell.pushed.size(), 2);
    EXPECT_EQ(qobject_cast<PlanReportController *>(shell.pushed.last().data())->report, S::PlanReport::due);
}

// The sheet is opened on two kinds because its fields depend on the kind: two day ranges for the
// loan payments, five for the customers. The second sheet is then refused several times and
// accepted once, and the query shows what was taken.
TEST_P(PlanReportTest, TheOptionsSheetChecksNumbersAmountsAndDays) {
    PlanReportController *screen = open(S::PlanReport::loanPayments);
    QTest::keyClick(screen, Qt::Key_F1);
    auto *sheet = shownChild<PlanReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->dayRanges.size(), 2) << "the loan payments add the payment days";
    EXPECT_FALSE(sheet->typed.contains(u"guaranteeFrom"_s));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen)) << "cancel closes the sheet";

    screen = open(S::PlanReport::customers);
    // The name typed on the report itself goes into the same options as the sheet's values, and is
    // read from there at the end, without its blanks.
    retype(screen->name, u"  Ali "_s);
    QTest::keyClick(screen, Qt::Key_F1);
    sheet = shownChild<PlanReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->dayRanges.size(), 5);
    struct Case {
        QString numberFrom, numberTo, amountFrom;
        const char *error; // none when the sheet takes them
        QString refused;   // the field that takes the focus
    };
    // Numbers are checked before amounts: the first case has a bad amount too, yet the number is
    // reported. Eight digits are refused and seven are accepted, also in Arabic-Indic digits, and
    // so is a negative number, so the third case gets as far as its amount.
    const QList<Case> cases = {
        {u"12345678"_s, u""_s, u"x"_s, "employee.numberInvalid", u"numberFrom"_s},
        {u"1.5"_s, u""_s, u""_s, "employee.numberInvalid", u"numberFrom"_s},
        {u"١٢٣٤٥٦٧"_s, u"-5"_s, u"x"_s, "client.amountInvalid", u"amountFrom"_s},
        {u"1"_s, u"x"_s, u""_s, "employee.numberInvalid", u"numberTo"_s},
    };
    // Each case types all three fields again, so no value of the case before can cause the error.
    for (const Case &c : cases) {
        retype(sheet->typed[u"numberFrom"_s], c.numberFrom);
        retype(sheet->typed[u"numberTo"_s], c.numberTo);
        retype(sheet->typed[u"amountFrom"_s], c.amountFrom);
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(sheet->error(), errorText(c.error)) << c.numberFrom.toStdString();
        EXPECT_EQ(sheet->focusWidget(), sheet->typed[c.refused]) << c.refused.toStdString();
    }
    retype(sheet->typed[u"numberFrom"_s], u"١٢٣٤٥٦٧"_s);
    retype(sheet->typed[u"numberTo"_s], u"-5"_s);
    retype(sheet->typed[u"amountFrom"_s], u"1,500"_s);
    // Day and month without a year. The second range is the cheque days, as the query's chequeFrom
    // shows further down.
    typeText(sheet->dayRanges[1].first, u"0102"_s);
    // Return in a field confirms the sheet just as its button does.
    QTest::keyClick(sheet->typed[u"numberFrom"_s], Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(sheet->error(), errorText("client.dateInvalid")) << "a half-typed day is refused";
    EXPECT_EQ(sheet->focusWidget(), sheet->dayRanges[1].first) << "the half-typed day takes the focus";
    saveScreenshot(sheet, u"plan-report-options"_s);
    // Its text is selected: the whole day is typed again.
    typeText(sheet->dayRanges[1].first, u"01022026"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    idle(*screen);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // The Arabic-Indic digits become the plain number 1234567; the query carries it in Latin
    // digits, and "1,500" goes out as 1500 without its comma.
    EXPECT_EQ(screen->options.numberFrom, 1234567);
    EXPECT_EQ(screen->options.numberTo, -5);
    EXPECT_EQ(screen->options.text, u"Ali"_s) << "the name goes trimmed";
    // The button that opens the options changes its text once some are chosen, so the user can see
    // that the report is narrowed.
    EXPECT_EQ(screen->more->text(), kit::text(u"stock.moreChosen"_s));
    const std::string query = lastSentQuery(*data, ReportBooks::base + "/plan-reports/customers");
    EXPECT_NE(query.find("numberFrom=1234567"), std::string::npos) << query;
    EXPECT_NE(query.find("amountFrom=1500"), std::string::npos) << query;
    EXPECT_NE(query.find("chequeFrom=2026-02-01"), std::string::npos) << query;
}

// One command sends two requests to the same path: a check that saves nothing, then the import
// itself after the button is pressed.
TEST_P(PlanReportTest, TheImportChecksFirstThenSavesAndReloads) {
    PlanReportController *screen = open(S::PlanReport::loans, {u"instalments.manage"_s});
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"loans.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("number,amount\n1,900\n");
    sheet.close();
    // Stands in for the file dialog and gives the path at once. The path is copied into the
    // function, and the folder must live to the end of the test because its files go with it.
    screen->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };
    const std::string import = plans + "/import";
    data->onRequest([import](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != import)
            return std::nullopt;
        // The reply follows the request's own flag: saved is false for the check and true for the
        // import. There are no errors in it, so the import can go on.
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
    command(*screen, u"importExcel"_s)->run();
    auto *view = shownChild<ImportView>(*screen);
    ASSERT_TRUE(view);
    // The import button can be pressed only after the check has come back, so a click before this
    // wait would do nothing.
    testing_support::spinUntil([&] { return !view->isBusy() && view->importButton()->isEnabled(); }, 3000);
    std::string query = lastSentQuery(*data, import);
    EXPECT_NE(query.find("checkOnly=true"), std::string::npos) << query;
    EXPECT_NE(query.find("kind=loan"), std::string::npos) << "the plans of the report's kind";
    // Forgets the requests so far. The report was already read when the screen opened, and without
    // this the wait below would be met by that earlier read instead of the reload.
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil(
        [&] { return !lastSentQuery(*data, ReportBooks::base + "/plan-reports/loans").empty(); }, 3000);
    query = lastSentQuery(*data, import);
    EXPECT_NE(query.find("checkOnly=false"), std::string::npos) << query;
    EXPECT_FALSE(lastSentQuery(*data, ReportBooks::base + "/plan-reports/loans").empty())
        << "a saved import reads the report again";
}

UI_BOTH_LANGUAGES(PlanReportTest);
