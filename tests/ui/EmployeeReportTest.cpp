// The HR and payroll reports over the loopback server: the bar as typed, the table as shown, rows opened,
// payslips of the month last read, the options sheet, the payroll rates and the employee import.
#include "AccountingUI/hr/EmployeeReportController.h"

#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/hr/EmployeeReportForms.h"
#include "ui/AnswerSupport.h"
#include "ui/GridSupport.h"
#include "ui/HrSupport.h"

#include <QComboBox>
#include <QFile>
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

// Ends in a slash because the report kind's wire name is appended directly, which gives paths such
// as employee-reports/payroll.
const std::string reports = ReportBooks::base + "/employee-reports/";

// Eight columns. The first row has a link and a zero net; the second has no link, a day and an
// amount that cannot be read, and a ninth cell beyond the columns. The totals hold a zero too,
// which is treated differently from the one in the row.
const char *payrollTable =
    R"({"title":"payroll","columns":[{"title":"No.","kind":"code","width":6},{"title":"Name","kind":"text","width":20},)"
    R"({"title":"Section","kind":"text","width":12},{"title":"Job","kind":"text","width":12},)"
    R"({"title":"Days","kind":"code","width":5},{"title":"Hired","kind":"date","width":10},)"
    R"({"title":"Salary","kind":"amount","width":10},{"title":"Net","kind":"amount","width":10}],)"
    R"("rows":[{"cells":["3.1","سامر","المحاسبة","محاسب","30","2020-01-01","850","0.000"],"isStrong":false,)"
    R"("link":{"type":"employee","id":"e1"}},)"
    R"({"cells":["3.2","ليلى","","","30","not a day","abc","1200.5","extra"],"isStrong":false}],)"
    R"("totals":["","","","","","","0","1200.5"]})";

// A small table of three columns with a linked row. The tests also serve it for payroll and
// personal reports where the contents do not matter, so its title need not match the kind opened.
const char *advancesTable =
    R"({"title":"advances","columns":[{"title":"No.","kind":"code","width":5},{"title":"Date","kind":"date","width":10},)"
    R"({"title":"Amount","kind":"amount","width":8}],)"
    R"("rows":[{"cells":["7","2025-03-04","250"],"isStrong":false,"link":{"type":"staff.advance","id":"x7"}}],)"
    R"("totals":["","","250"]})";

// Gives the last request line that starts with `begins`, or an empty text when there is none,
// which callers use to show that nothing was sent. rfind with position 0 can match only at the
// start, so it works as a prefix test. The lines leave out the base path that the registered
// replies carry, so callers begin with "GET /employee-reports/" directly.
std::string lastTarget(const ReportBooks &data, const std::string &begins) {
    std::string found;
    for (const std::string &line : data.sent())
        if (line.rfind(begins, 0) == 0)
            found = line;
    return found;
}

} // namespace

// Fixture for the report screens. The shell is kept through the whole test while each open() makes
// new data, so the shell's record of opened documents runs on across several screens.
class EmployeeReportTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Builds the screen directly and returns once it has a table and its sections. The report
    // reply is registered for the wire name of `kind` alone, so a screen asking for another report
    // would not get this table. The default width matters: at 1200 the wide payroll table has to
    // hide columns.
    EmployeeReportController *open(S::EmployeeReport kind,
                                   QList<QString> permissions = {u"employees.manage"_s},
                                   const char *table = payrollTable, QSize size = {1200, 500}) {
        data = std::make_unique<ReportBooks>(staffCompany(std::move(permissions)));
        data->reply(
            "GET " + ReportBooks::base + "/employee-sections",
            ScriptedReply::json(
                200,
                R"([{"id":"s1","number":1,"employees":2,"section":{"nameAr":"المحاسبة","nameEn":"Accounts"}}])"));
        data->reply("GET " + reports + api::wire(kind).toStdString(), ScriptedReply::json(200, table));
        auto *screen = new EmployeeReportController(data->books, kind);
        shell.books = data->books;
        shell.push(screen);
        showWindow(screen, size);
        // The table and the sections come from separate reads, so there are two waits. A set table
        // is not enough by itself, as the commands used next need a screen that is no longer busy.
        testing_support::spinUntil([&] { return screen->table.has_value() && !screen->isBusy; }, 5000);
        testing_support::spinUntil([&] { return !screen->sections.isEmpty(); }, 3000);
        return screen;
    }
};

// Follows a payroll from its first read to the payslip preview: the month asked for, the cells as
// shown, opening a row, and the payslips of the month the table belongs to.
TEST_P(EmployeeReportTest, PayrollOpensOnTheWorkingMonthAndShowsTheTable) {
    EmployeeReportController *screen = open(S::EmployeeReport::payroll);
    const kit::Day working = data->books->workingDay();
    EXPECT_EQ(screen->yearField->text(), QString::number(working.year()));
    // The box counts from zero and the calendar from one, so March, month 3, is index 2.
    EXPECT_EQ(screen->month->currentIndex(), working.month() - 1);
    EXPECT_NE(
        lastTarget(*data, "GET /employee-reports/payroll")
            .find("year=" + std::to_string(working.year()) + "&month=" + std::to_string(working.month())),
        std::string::npos)
        << lastTarget(*data, "GET /employee-reports/payroll");
    // Two rows from the server and the totals, which the screen adds as a last row.
    ASSERT_EQ(screen->shown.rows.size(), 3);
    // A zero amount shows empty in a row but not in the totals; a day that is no day and an amount that is no
    // number show empty; cells past the last column go.
    EXPECT_EQ(screen->shown.texts(0), (QStringList{u"3.1"_s, u"سامر"_s, u"المحاسبة"_s, u"محاسب"_s, u"30"_s,
                                                   u"01/01/2020"_s, u"850.000"_s, QString()}));
    // From "1200.5" the last cell becomes 1,200.500, and "extra", the ninth cell, is gone.
    EXPECT_EQ(screen->shown.texts(1), (QStringList{u"3.2"_s, u"ليلى"_s, QString(), QString(), u"30"_s,
                                                   QString(), QString(), u"1,200.500"_s}));
    // The last two of the eight columns, salary and net, where the total "0" stays visible as
    // 0.000.
    EXPECT_EQ(screen->shown.texts(2).mid(6), (QStringList{u"0.000"_s, u"1,200.500"_s}));
    EXPECT_TRUE(screen->shown.rows[2].isStrong);
    // Narrower than the whole table: the third, fifth and sixth columns go, the fourth always.
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(screen->shown.table()->isColumnHidden(column), column >= 2 && column <= 5) << column;
    saveScreenshot(screen, u"employee-report-payroll"_s);

    // A row opens its record through the shell; the totals row opens nothing and has no payslip.
    screen->shown.reveal(0);
    QTest::keyClick(screen->shown.table(), Qt::Key_Return);
    // The shell notes the type and the id from the row's link, here "employee" and "e1".
    EXPECT_EQ(shell.opened, QStringList{u"employee e1"_s});
    EXPECT_TRUE(command(*screen, u"payslip"_s)->isEnabled());
    screen->shown.reveal(2);
    QTest::keyClick(screen->shown.table(), Qt::Key_Return);
    // The count is still one, so Return on the totals added nothing to the list.
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_FALSE(command(*screen, u"payslip"_s)->isEnabled());

    // The payslips are of the month last read, whatever the bar shows since; only in the preview.
    screen->yearField->setText(u"2020"_s);
    data->reply("GET " + ReportBooks::base + "/payslips",
                ScriptedReply::file("application/pdf", "%PDF-1.4 slips"));
    ASSERT_TRUE(runCommand(screen->commands(), u"payslips"_s));
    idle(*screen);
    // The request holds the year of the table and not the 2020 now standing in the bar.
    EXPECT_NE(lastTarget(*data, "GET /payslips").find("year=" + std::to_string(working.year())),
              std::string::npos);
    auto *preview = qobject_cast<PreviewController *>(shell.pushed.last().data());
    ASSERT_TRUE(preview);
    const QString month = QString::number(working.month()), year = QString::number(working.year());
    EXPECT_EQ(preview->screenTitle(), kit::text(u"payroll.slip") + u' ' + month + u'/' + year);
    // The slash between month and year cannot stand in a file name, so a title ending in 3/2025
    // gives a name ending in 3_2025.pdf.
    EXPECT_EQ(safeFileName(preview->screenTitle(), FileType::pdf),
              kit::text(u"payroll.slip") + u' ' + month + u'_' + year + u".pdf"_s);
    // The preview keeps the bytes exactly as served.
    EXPECT_EQ(preview->data, QByteArray("%PDF-1.4 slips"));
    // The copy the shell shows after a language switch is titled in the new language.
    const kit::Language other = GetParam().other();
    useLanguage(other);
    // Made after the switch, because the copy takes its title from the language in force at that
    // time. The expected text names the other language outright.
    const std::unique_ptr<ScreenController> copy(preview->freshCopy());
    EXPECT_EQ(copy->screenTitle(),
              kit::Texts::shared().text(u"payroll.slip", other) + u' ' + month + u'/' + year);
    // The language is shared state, so the test goes back to the one it was started with.
    useLanguage(GetParam());
}

// Serves the same three columns first as a payroll and then as advances. Hiding is meant for the
// wide payroll, so a payroll without those columns must not lose the few it has.
TEST_P(EmployeeReportTest, APayrollOfFewColumnsShowsWholeAndOtherKindsHideNothing) {
    EmployeeReportController *screen = open(S::EmployeeReport::payroll, {}, advancesTable);
    ASSERT_EQ(screen->shown.columns().size(), 3);
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(screen->shown.table()->isColumnHidden(column));
    EXPECT_FALSE(command(*screen, u"payrollRates"_s)->isEnabled()) << "no right";
    screen = open(S::EmployeeReport::advances, {}, advancesTable);
    EXPECT_EQ(screen->shown.texts(0), (QStringList{u"7"_s, u"04/03/2025"_s, u"250.000"_s}));
    screen->shown.reveal(0);
    QTest::keyClick(screen->shown.table(), Qt::Key_Return);
    // Both screens were pushed on one shell, so the check looks at the last document opened.
    EXPECT_EQ(shell.opened.last(), u"staff.advance x7"_s);
    saveScreenshot(screen, u"employee-report-advances"_s);
}

// Five-digit salaries and seven-digit totals, in a payroll of its many amount columns: every figure and
// heading shows whole.
TEST_P(EmployeeReportTest, APayrollsFiguresAndHeadingsShowWhole) {
    // Ten columns, four of them amounts, in the same window width as the other tests. The widest
    // figure is the total net, shown with grouping and three decimals as 1,228,899.750.
    const std::string table =
        R"({"title":"payroll","columns":[{"title":"No.","kind":"code","width":6},{"title":"Name","kind":"text","width":20},)"
        R"({"title":"Section","kind":"text","width":12},{"title":"Job","kind":"text","width":12},)"
        R"({"title":"Days","kind":"code","width":5},{"title":"Hired","kind":"date","width":10},)"
        R"({"title":"Salary","kind":"amount","width":10},{"title":"Allowances","kind":"amount","width":10},)"
        R"({"title":"Deductions","kind":"amount","width":10},{"title":"Net","kind":"amount","width":10}],)"
        R"("rows":[{"cells":["3.1","سامر","المحاسبة","محاسب","30","2020-01-01","18500","2250.5","1850.75","18899.75"],)"
        R"("isStrong":false}],)"
        R"("totals":["","","","","","","1218500","102250.5","91850.75","1228899.75"]})";
    EmployeeReportController *screen = open(S::EmployeeReport::payroll, {}, table.c_str(), {1200, 500});
    ASSERT_EQ(screen->shown.rows.size(), 2);
    EXPECT_EQ(screen->shown.texts(0).value(6), u"18,500.000"_s);
    // The column widths have to be laid out before the cells are measured.
    settleEvents();
    // Comparing with an empty list, and not just a count, makes a failure print the entries that
    // were cut.
    EXPECT_EQ(cutCells(screen->shown), QStringList());
    saveScreenshot(screen, u"employee-report-payroll-figures"_s);
}

// The allowed years run from 1900 to 2200, both included, and the cases sit on each side of both
// ends. Spaces around the year, Arabic-Indic digits and a leading plus are accepted; a letter
// among the digits or a plus alone is not.
TEST_P(EmployeeReportTest, TheYearAsTyped) {
    // What the year field holds, and the year sent (none: refused; "-": no year at all).
    const std::vector<std::pair<QString, std::optional<const char *>>> cases = {
        {u"1900"_s, "1900"},       {u"2200"_s, "2200"},       {u"1899"_s, std::nullopt},
        {u"2201"_s, std::nullopt}, {u"20a5"_s, std::nullopt}, {u" ٢٠٢٥ "_s, "2025"},
        {u"+2024"_s, "2024"},      {u"+"_s, std::nullopt},    {QString(), "-"}};
    // Both kinds run all nine cases because they differ in one: advances may be read without a
    // year, while a payroll always needs its month.
    for (S::EmployeeReport kind : {S::EmployeeReport::advances, S::EmployeeReport::payroll}) {
        EmployeeReportController *screen = open(kind, {}, advancesTable);
        for (const auto &[typed, sent] : cases) {
            SCOPED_TRACE(typed.toStdString() + " " + api::wire(kind).toStdString());
            // Drops the earlier requests, so an empty target afterwards proves that this text sent
            // nothing.
            data->server.clear();
            screen->message->clear();
            retype(screen->yearField, typed);
            QTest::keyClick(screen->yearField, Qt::Key_Return);
            idle(*screen);
            // The "-" marks an empty field, which only the payroll refuses. The value is wrapped
            // in std::string because comparing two const char pointers would compare addresses and
            // not texts.
            const bool refused = !sent || (kind == S::EmployeeReport::payroll && std::string(*sent) == "-");
            const std::string target = lastTarget(*data, "GET /employee-reports/");
            if (refused) {
                EXPECT_EQ(screen->message->text(), kit::text(u"error.employee.monthInvalid"));
                EXPECT_TRUE(target.empty());
            } else if (std::string(*sent) == "-") {
                // Without a year the report is still read, and the parameter is left out instead
                // of being sent empty.
                EXPECT_EQ(target.find("year="), std::string::npos) << target;
            } else {
                EXPECT_NE(target.find(std::string("year=") + *sent), std::string::npos) << target;
            }
        }
    }
}

// Takes the bar first and then the options sheet: cancelled, refused bound by bound, accepted,
// reopened and emptied. The steps share one screen, so the options held after one step are what
// the next one starts from.
TEST_P(EmployeeReportTest, TheBarChoicesAndTheOptionsSheet) {
    EmployeeReportController *screen = open(S::EmployeeReport::advances, {}, advancesTable);
    // All, then the two sections' one, and the three employees.
    EXPECT_EQ(screen->section->count(), 2);
    EXPECT_EQ(screen->person->count(), 4);
    EXPECT_EQ(screen->sort->count(), 4);
    screen->person->setFocus();
    // One step down from "all" is the first employee, e1. The choice reloads the report by itself,
    // with no Return.
    QTest::keyClick(screen->person, Qt::Key_Down);
    idle(*screen);
    EXPECT_NE(lastTarget(*data, "GET /employee-reports/advances").find("accountId=e1"), std::string::npos);
    // The hint speaks for choices hidden in the sheet; an employee chosen in the bar is visible
    // already and does not raise it.
    EXPECT_TRUE(screen->more->text().isEmpty());

    // Cancelled, the sheet changes nothing and loads nothing.
    data->server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    auto *sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    // A field that does not belong to the report's kind is not built, and its pointer is null.
    EXPECT_TRUE(sheet->typeName == nullptr) << "advances have no type name";
    QTest::keyClick(sheet, Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
    EXPECT_TRUE(data->sent().empty());

    // Bounds as typed; the first bad one is reported and the sheet stays.
    // The refused field takes the focus.
    const std::vector<std::tuple<QString, QString, QString, QString, QString>> refused = {
        {u"12345678"_s, QString(), QString(), u"employee.numberInvalid"_s, u"numberFrom"_s},
        {u"1.5"_s, QString(), QString(), u"employee.numberInvalid"_s, u"numberFrom"_s},
        {QString(), u"-1x"_s, QString(), u"employee.numberInvalid"_s, u"numberTo"_s},
        {QString(), QString(), u"-5"_s, u"client.amountInvalid"_s, u"amountFrom"_s}};
    // Three typed bounds, the error key and the field that should take the focus. Numbers must be
    // whole and at most seven digits, so 12345678 and 1.5 fail. An amount of -5 fails for its
    // sign, though a number bound of -3 is accepted further down.
    for (const auto &[from, to, amount, error, field] : refused) {
        // The sheet is opened anew for each case and cancelled at its end, so no refused text
        // carries over to the next.
        ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
        sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
        ASSERT_TRUE(sheet);
        typeText(sheet->ranges[u"numberFrom"_s], from);
        typeText(sheet->ranges[u"numberTo"_s], to);
        typeText(sheet->ranges[u"amountFrom"_s], amount);
        QTest::keyClick(sheet, Qt::Key_Return);
        testing_support::spinUntil([&] { return !sheet->error().isEmpty(); }, 3000);
        EXPECT_EQ(sheet->error(), kit::text(u"error."_s + error)) << from.toStdString();
        EXPECT_EQ(sheet->focusWidget(), sheet->ranges[field]) << field.toStdString();
        QTest::keyClick(sheet, Qt::Key_Escape);
        settleEvents();
    }
    // A half-typed day refuses the show instead of dropping that end of the range.
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    // Four digits give a day and a month but no year, so this is not yet a date.
    typeText(sheet->from, u"0103"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    testing_support::spinUntil([&] { return !sheet->error().isEmpty(); }, 3000);
    EXPECT_EQ(sheet->error(), kit::text(u"error.client.dateInvalid"));
    EXPECT_EQ(sheet->focusWidget(), sheet->from);
    // The refused sheet is still open and is used again; the day has to be emptied, or it would be
    // refused once more.
    sheet->from->clear();
    // Four ways of reading: spaces are trimmed around Arabic-Indic digits, giving 12; -3 keeps its
    // sign; 1,500٫5 mixes a Latin grouping comma with the Arabic decimal mark and gives 1500.5;
    // blanks count as no amount. The upper number may lie below the lower one, as the two are not
    // compared.
    typeText(sheet->ranges[u"numberFrom"_s], u" ١٢ "_s);
    typeText(sheet->ranges[u"numberTo"_s], u"-3"_s);
    typeText(sheet->ranges[u"amountFrom"_s], u"1,500٫5"_s);
    typeText(sheet->ranges[u"amountTo"_s], u"  "_s);
    typeText(sheet->author, u"sam"_s);
    saveScreenshot(sheet, u"employee-report-options"_s);
    data->server.clear();
    QTest::keyClick(sheet, Qt::Key_Return);
    // The sheet closes and the report is read again; both must be over before the options and the
    // request are checked.
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    idle(*screen);
    EXPECT_EQ(screen->options.numberFrom, 12);
    EXPECT_EQ(screen->options.numberTo, -3);
    EXPECT_EQ(screen->options.amountFrom, kit::Decimal::fromString(u"1500.5"));
    // A blank amount is held as zero, not as a missing value.
    EXPECT_EQ(screen->options.amountTo, kit::Decimal(0));
    EXPECT_EQ(screen->more->text(), kit::text(u"stock.moreChosen"));
    EXPECT_NE(lastTarget(*data, "GET /employee-reports/advances").find("author=sam"), std::string::npos);

    // Reopened it shows the bounds held, amounts as shown; emptied, they go and so does the hint.
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    // The text is built from the option held, 1500.5, and not from what was typed, so it returns
    // with grouping and three decimals.
    EXPECT_EQ(sheet->ranges[u"amountFrom"_s]->text(), u"1,500.500"_s);
    for (QLineEdit *range : sheet->ranges)
        range->clear();
    sheet->author->clear();
    QTest::keyClick(sheet, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_TRUE(screen->more->text().isEmpty());

    // An invalid year opens no sheet.
    retype(screen->yearField, u"99"_s);
    // The command itself is available and runs; the refusal happens inside it, before a sheet is
    // made.
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
    EXPECT_EQ(screen->message->text(), kit::text(u"error.employee.monthInvalid"));
}

// Which fields the sheet builds depends on the kind of report: the personal one has gender and
// days but no ranges or author, while the payroll has none of these.
TEST_P(EmployeeReportTest, ThePersonalSheetAndThePayrollSheet) {
    EmployeeReportController *screen = open(S::EmployeeReport::personal, {}, advancesTable);
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    auto *sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->gender && sheet->from && sheet->ranges.isEmpty() && !sheet->author);
    EXPECT_EQ(sheet->personal.size(), 7);
    // Index 2 is female, which the option and the request below confirm.
    sheet->gender->setCurrentIndex(2);
    saveScreenshot(sheet, u"employee-report-options-personal"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(screen->options.gender, S::Gender::female);
    EXPECT_NE(lastTarget(*data, "GET /employee-reports/personal").find("gender=female"), std::string::npos);
    saveScreenshot(screen, u"employee-report-personal"_s);
    // The day shows whole, though the server's width for it is too narrow for the table's font.
    const QString day = screen->shown.cell(0, 1);
    // Fatal, because measuring the wrong text would make the width check meaningless.
    ASSERT_EQ(day, u"04/03/2025"_s);
    const int room = screen->shown.table()->columnWidth(1) - 8; // the cell's insets
    EXPECT_GE(room, screen->shown.table()->fontMetrics().horizontalAdvance(day));

    screen = open(S::EmployeeReport::payroll, {}, payrollTable);
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    sheet = visibleSheetOf<EmployeeReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(!sheet->from && !sheet->gender && sheet->ranges.isEmpty()) << "only the name";
    QTest::keyClick(sheet, Qt::Key_Escape);
}

// Opens the rates, refuses two bad entries, saves and checks that the report is read again, since
// its figures may depend on the rates.
TEST_P(EmployeeReportTest, TheRatesRoundTrip) {
    EmployeeReportController *screen = open(S::EmployeeReport::payroll);
    data->reply("GET " + ReportBooks::base + "/payroll-rates",
                ScriptedReply::json(200, R"({"overtimeFactor":"1.25"})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"payrollRates"_s));
    auto *form = visibleSheetOf<PayrollRatesForm>(*screen);
    ASSERT_TRUE(form);
    // The reply holds only overtimeFactor. A missing rate shows as 0.000, and 1.25 shows as 1.250.
    EXPECT_EQ(form->inputs[0]->text(), u"0.000"_s);
    EXPECT_EQ(form->inputs[1]->text(), u"1.250"_s);
    saveScreenshot(form, u"payroll-rates"_s);
    // One negative and one with four decimals; a rate may have three at most.
    for (const QString &bad : {u"-1"_s, u"1.2345"_s}) {
        retype(form->inputs[2], bad);
        QTest::keyClick(form, Qt::Key_Return);
        testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
        EXPECT_EQ(form->error(), kit::text(u"error.client.amountInvalid"));
        // Without this the wait in the next round would end at once on the old error.
        form->setError({});
    }
    // Arabic-Indic digits with the Arabic decimal mark, read as 7.5.
    retype(form->inputs[0], u"٧٫٥"_s);
    form->inputs[2]->clear();
    data->reply(
        "PUT " + ReportBooks::base + "/payroll-rates",
        ScriptedReply::json(200, R"({"socialPercent":"7.5","overtimeFactor":"1.25","dayOffFactor":"0"})"));
    // Clears the request log so that a payroll read found below can only be the one after the
    // save. The PUT reply registered just above has to survive this, as the save needs it.
    data->server.clear();
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    idle(*screen);
    // The three rates are sent together: the one typed, the one left untouched, which goes as 1.25
    // and not as the 1.250 shown, and the emptied one as "0".
    EXPECT_EQ(lastBody(*data, "PUT"),
              compact(R"({"socialPercent":"7.5","overtimeFactor":"1.25","dayOffFactor":"0"})"));
    EXPECT_FALSE(lastTarget(*data, "GET /employee-reports/payroll").empty()) << "the report reloads";
}

// Covers two file commands on one screen: an import, checked first and then saved, and the cards
// file, written under the type the server sends.
TEST_P(EmployeeReportTest, ImportThenReloadAndTheCardsFileUnderItsServedType) {
    EmployeeReportController *screen =
        open(S::EmployeeReport::personal, {u"employees.manage"_s}, advancesTable);
    // The folder and whatever is written in it are removed when the test ends.
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"staff.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("code,nameAr\n3.4,Four\n");
    // Closing writes out the buffered text before the import reads the file.
    sheet.close();
    // Stands in for the file dialog, which would wait for a user.
    screen->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };
    const std::string import = ReportBooks::base + "/employees/import";
    // The check and the real import share one method and path and differ in the query alone, so a
    // reply registered by path could not tell them apart. Returning nullopt leaves other requests
    // to the registered replies.
    data->onRequest([import](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != import)
            return std::nullopt;
        return ScriptedReply::json(200, r.query == "checkOnly=true"
                                            ? R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})"
                                            : R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    auto *view = visibleSheetOf<ImportView>(*screen);
    ASSERT_TRUE(view);
    // The import button becomes available once the check has come back without errors.
    testing_support::spinUntil([&] { return !view->isBusy() && view->importButton()->isEnabled(); }, 3000);
    saveScreenshot(view, u"employee-import"_s);
    // Removes the first load and the check from the log, so that the wait below sees the reload
    // and the first line left is the import.
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !lastTarget(*data, "GET /employee-reports/personal").empty(); },
                               3000);
    // The save has to come before the reload, or the report would be read without the new
    // employee.
    EXPECT_EQ(data->sent().front(), "POST /employees/import?checkOnly=false");

    // Asked as a spreadsheet, sent as CSV: written as CSV.
    data->reply("GET " + ReportBooks::base + "/employees/file",
                ScriptedReply::file("text/csv", "code\n3.1\n"));
    QString chosen = folder.filePath(u"cards.xlsx"_s);
    screen->askSavePath = [&](FileType, QString) { return chosenPath(chosen); };
    // The reload after the import must be finished before the next command is run.
    idle(*screen);
    ASSERT_TRUE(runCommand(screen->commands(), u"cardsFile"_s));
    // The chosen name loses its xlsx ending to the type served: cards.xlsx becomes cards.csv in
    // the same folder.
    const QString written = folder.filePath(u"cards.csv"_s);
    testing_support::spinUntil([&] { return QFile::exists(written) && !screen->isBusy; }, 3000);
    // Nothing may be left under the name first chosen, which would promise a spreadsheet but hold
    // CSV.
    EXPECT_FALSE(QFile::exists(chosen));
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("code\n3.1\n"));
}

// Runs the suite once in each language, which the texts and titles compared above depend on.
UI_BOTH_LANGUAGES(EmployeeReportTest);
