// The report base as a user meets it: the filter bar and its keys, the guarded reload, the file commands
// after a fresh read of the bar, finding an account's row, and the statement of a row for a period.
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StatementController.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// Stands in for a slow server: a load that has reached its wait resumes when open() is called. The
// signal is not remembered, so opening the gate before a load waits on it releases nothing.
// Because the class has Q_OBJECT inside a .cpp file, the build needs the ReportTest.moc include at
// the end.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Wraps ready data in a task, so that file() below can stay a plain function. The array is taken
// by value because the coroutine's frame must own it; a reference could outlive the caller's
// temporary.
QCoro::Task<QByteArray> bytes(QByteArray data) {
    co_return data;
}

// A report of accounts: its rows and keys are given by the test, its loads wait for a gate when one is set.
class AccountsReport : public ReportController {
public:
    AccountsReport(std::shared_ptr<kit::CompanyBooks> books, kit::ReportFilter filter)
        : ReportController(std::move(books), std::move(filter)),
          table({{u"account.code"_s, {}, Grid::Kind::code, 120},
                 {u"journal.accountName"_s, {}, Grid::Kind::text, 260},
                 {u"report.balance"_s, {}, Grid::Kind::amount, 120}}) {}

    Grid table;
    // The rows the next successful load puts into the table. Setting them shows nothing by itself;
    // the table changes when fill() reaches its end.
    QList<Grid::Row> next;
    // One key per row, matched by position: keys[2] belongs to rows[2]. An empty optional marks a
    // row that stands for no account, such as the total.
    QList<std::optional<QString>> keys;
    // Every filter load() was called with, in order. Waiting and failing loads are counted too, so
    // its size tells how often the report asked for data.
    QList<kit::ReportFilter> loads;
    QList<S::ReportFormat> files;
    // Not owned; null means that a load runs through without waiting. It must stay alive while a
    // load is waiting on it.
    Gate *gate = nullptr;
    // The error code each load throws while this is set. It stays in force until it is reset.
    std::optional<QString> fails;
    bool exports = true;

    Grid &grid() override { return table; }
    QList<std::optional<QString>> rowKeys() const override { return keys; }
    bool mayExport() const override { return exports; }
    QString screenTitle() const override { return u"Balances"_s; }
    // Hands over a new report that the caller owns. The rows and keys go along so that the copy
    // can load; the gate, the error and the recorded lists do not, so a copy's loads begin at zero
    // and count its own calls.
    ReportController *makeCopy() override {
        auto *copy = new AccountsReport(books, filter);
        copy->next = next;
        copy->keys = keys;
        return copy;
    }
    // The filter is recorded before fill() gets the chance to wait or throw. That order lets a
    // test tell "no load was started" from "a load was started and has not finished".
    QCoro::Task<void> load(kit::ReportFilter filter) override {
        loads.append(filter);
        return fill();
    }
    // The same bytes are served for either format, so the spreadsheet saved in the file test
    // rightly holds the PDF text. What matters there is that the bytes arrive unchanged and that
    // the format was recorded.
    QCoro::Task<QByteArray> file(S::ReportFormat format) override {
        files.append(format);
        return bytes("%PDF-1.4 report");
    }

private:
    QCoro::Task<void> fill() {
        // The report may be deleted while the coroutine waits for the gate. The guarded pointer
        // turns null then, and it must be asked before any member is read again after the wait.
        QPointer<AccountsReport> self(this);
        if (gate)
            co_await qCoro(gate, &Gate::opened);
        if (!self)
            co_return;
        // Thrown before the rows are touched, so a failed load leaves the former rows in the
        // table. The test of a failed load counts on this when it still finds four rows.
        if (fails)
            throw kit::ServerError(*fails);
        table.rows = next;
        table.reload();
    }
};

// The tests address these rows by number: 0 is the group (400 + 500 = 900), 1 is Cash, 2 is the
// bank and 3 is the total. Lists of keys set beside them must keep this order.
QList<Grid::Row> balanceRows() {
    return {{{u"1"_s, u"Assets"_s, u"900.000"_s}, true},
            {{u"1.1"_s, u"Cash"_s, u"400.000"_s}},
            {{u"1.2"_s, u"Arab Bank"_s, u"500.000"_s}},
            {{u""_s, u"Total"_s, u"900.000"_s}, true}};
}

// The server and the host belong to the fixture and the reports are locals of each test, so a
// report is destroyed before the books and the host it points to.
class ReportTest : public BothLanguages {
protected:
    ReportBooks server;
    ScreenStack host;
};

} // namespace

TEST_P(ReportTest, TheBarIsCheckedAndReadWithItsKeysAndTheGridTakesTheKeysAfterALoad) {
    // An inactive branch is offered too; a cost centre the books lack leaves "all" chosen.
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30", u"b2"_s, u"gone"_s));
    report.app = &host;
    report.next = balanceRows();
    showWindow(&report, {980, 420});
    // Three entries are "all" and the two branches. Index 2 is therefore b2, the inactive one
    // asked for by the filter, and index 1, chosen further down, is b1.
    ASSERT_EQ(report.branches->count(), 3);
    EXPECT_EQ(report.branches->currentIndex(), 2);
    EXPECT_EQ(report.centres->currentIndex(), 0);
    EXPECT_TRUE(report.centres->isVisible());
    EXPECT_FALSE(report.inReporting->isVisible()) << "the switch is the screen's choice";
    EXPECT_TRUE(report.loads.isEmpty()) << "the base starts no load of its own";

    // A day that does not exist: beep, the message, the focus stays, nothing loads.
    retype(report.fromField, u"31022025"_s);
    QTest::keyClick(report.fromField, Qt::Key_Return);
    EXPECT_EQ(report.message->text(), kit::text(u"error.client.dateInvalid"));
    EXPECT_EQ(QApplication::focusWidget(), report.fromField);
    EXPECT_TRUE(report.loads.isEmpty());

    // In the Arabic run the same day is typed in Arabic-Indic digits. Both spellings must read as
    // 1 March 2025, which the expected filter below confirms.
    retype(report.fromField, arabic() ? u"٠١٠٣٢٠٢٥"_s : u"01032025"_s);
    QTest::keyClick(report.fromField, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), report.toField);
    // Arriving by key selects the whole text, so that the next digit typed replaces the old day
    // instead of being added to it.
    EXPECT_EQ(report.toField->selectedText(), report.toField->text());
    EXPECT_EQ(report.message->text(), QString());
    QTest::keyClick(report.toField, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), report.fromField);
    QTest::keyClick(report.fromField, Qt::Key_Tab);

    // Changing a choice starts no load: the single load counted below comes from Return in the
    // last field, and it carries both choices together with the typed day.
    report.branches->setCurrentIndex(1);
    report.centres->setCurrentIndex(1);
    QTest::keyClick(report.toField, Qt::Key_Return); // the last field: read and reload
    idle(report);
    kit::ReportFilter expected = period("2025-03-01", "2025-06-30", u"b1"_s, u"c9"_s);
    ASSERT_EQ(report.loads.size(), 1);
    EXPECT_EQ(report.loads[0], expected);
    EXPECT_EQ(report.filter, expected);
    // After a successful load the keyboard goes on in the rows, with the first one selected, so
    // the arrows work without a click.
    EXPECT_EQ(QApplication::focusWidget(), report.table.table());
    EXPECT_EQ(report.table.selectedRow(), 0);
    saveScreenshot(&report, u"report-base"_s);

    // "All" reads as no branch; Escape in a field goes back one screen.
    report.branches->setCurrentIndex(0);
    report.toField->setFocus();
    runCommand(report.commands(), u"refresh"_s);
    idle(report);
    EXPECT_EQ(report.filter.branchId, std::nullopt);
    QTest::keyClick(report.toField, Qt::Key_Escape);
    EXPECT_EQ(host.backs, 1);

    // An empty entry in commands() is a separator and is written as a dash here. The comparison
    // thus fixes the order and the grouping as well as the commands themselves.
    QStringList ids;
    for (const auto &c : report.commands())
        ids.append(c ? c->id : u"-"_s);
    EXPECT_EQ(ids, (QStringList{u"refresh"_s, u"search"_s, u"-"_s, u"excel"_s, u"preview"_s, u"print"_s,
                                u"-"_s, u"statement"_s, u"-"_s, u"close"_s}));
}

TEST_P(ReportTest, AReadWhileALoadRunsNeitherLoadsNorChangesTheFilter) {
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30"));
    report.next = balanceRows();
    showWindow(&report, {980, 420});
    Gate gate;
    report.gate = &gate;
    // The load starts and stops at the gate, which leaves the report busy for as long as the test
    // needs. Nothing here may wait for idleness before gate.open(), since the load could not end.
    runCommand(report.commands(), u"refresh"_s);
    ASSERT_TRUE(report.isBusy);
    // These four would each read the bar and load again, so they are off during a load. Search and
    // close need no new data and stay on.
    for (const QString &id : {u"refresh"_s, u"excel"_s, u"preview"_s, u"print"_s})
        EXPECT_FALSE(command(report, id)->isEnabled()) << id.toStdString();
    EXPECT_TRUE(command(report, u"search"_s)->isEnabled());
    EXPECT_TRUE(command(report, u"close"_s)->isEnabled());

    // Another day typed meanwhile: refused at once, and the filter stays the one being loaded.
    retype(report.toField, u"31122025"_s);
    // The task is finished on return, with false as its answer: a busy report refuses without
    // waiting for the load. The field now says 31 December while the filter still says 30 June,
    // the period whose rows are on their way.
    auto second = start(report.readFilterBar());
    EXPECT_TRUE(second.done());
    EXPECT_FALSE(second.result());
    EXPECT_EQ(report.filter.to, day("2025-06-30"));
    gate.open();
    idle(report);
    EXPECT_EQ(report.loads.size(), 1);
    EXPECT_EQ(report.table.rows.size(), 4);

    // A failed load: its error in red, and the filter holds what was read.
    report.gate = nullptr;
    report.fails = u"server.error"_s;
    // This refresh reads the 31 December still standing in the field. The filter is taken over
    // before the load starts and is not put back when the load throws, so filter and rows may
    // differ after an error.
    runCommand(report.commands(), u"refresh"_s);
    idle(report);
    EXPECT_EQ(report.message->text(), kit::text(u"error.server.error"));
    EXPECT_EQ(report.filter.to, day("2025-12-31"));
    EXPECT_EQ(report.table.rows.size(), 4);
    EXPECT_FALSE(report.isBusy);
    // The report is no longer busy here, so the command can be off solely because mayExport() now
    // says no.
    report.exports = false;
    EXPECT_FALSE(command(report, u"excel"_s)->isEnabled());
}

TEST_P(ReportTest, FileCommandsReadTheBarFirstAndMakeNothingFromAWrongOne) {
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30"));
    report.app = &host;
    report.next = balanceRows();
    showWindow(&report, {980, 420});
    QTemporaryDir folder;
    int panels = 0;
    // The outer lambda is no coroutine, so its counting and checks run at the moment of the call.
    // The inner one is a coroutine and takes the path as a parameter: a parameter is copied into
    // the coroutine's frame, whereas a capture would vanish with the temporary closure.
    report.askSavePath = [&](FileType type, QString suggested) -> QCoro::Task<std::optional<QString>> {
        ++panels;
        EXPECT_EQ(type, FileType::spreadsheet);
        EXPECT_EQ(suggested, u"Balances.xlsx"_s);
        return [](QString path) -> QCoro::Task<std::optional<QString>> {
            co_return path;
        }(folder.filePath(suggested));
    };

    // A text that is no day stops the command before the save panel and before the file is
    // fetched, so the user is not asked where to save something that will not be made.
    retype(report.toField, u"99"_s);
    runCommand(report.commands(), u"excel"_s);
    idle(report);
    EXPECT_EQ(panels, 0);
    EXPECT_TRUE(report.files.isEmpty());
    EXPECT_EQ(report.message->text(), kit::text(u"error.client.dateInvalid"));

    retype(report.toField, u"30062025"_s);
    runCommand(report.commands(), u"excel"_s);
    // The file is written after the panel's answer and the fetch, some turns of the event loop
    // later. Waiting for the file itself comes first; idle() then lets the rest of the command
    // end.
    testing_support::spinUntil([&] { return QFile::exists(folder.filePath(u"Balances.xlsx"_s)); }, 3000);
    idle(report);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(report.loads.size(), 1) << "the report reloads before its file";
    QFile written(folder.filePath(u"Balances.xlsx"_s));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 report"));

    // The preview follows the same path as the spreadsheet: read the bar, load, fetch. Hence the
    // second load, and a PDF as the second recorded format, although nothing in the bar has
    // changed.
    runCommand(report.commands(), u"preview"_s);
    idle(report);
    EXPECT_EQ(report.loads.size(), 2);
    EXPECT_EQ(report.files, (QList<S::ReportFormat>{S::ReportFormat::xlsx, S::ReportFormat::pdf}));
    ASSERT_EQ(host.pushed.size(), 1);
    auto *preview = qobject_cast<PreviewController *>(host.pushed[0].data());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title(), u"Balances"_s);
}

TEST_P(ReportTest, SearchFindsTheRowOfTheChosenAccountOrSaysItIsNotInTheReport) {
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30"));
    report.next = balanceRows();
    // Search goes from the chosen account's id to a position in this list and selects the row
    // there: a12 stands at position 2, so row 2 is expected below.
    report.keys = {u"a1"_s, u"a11"_s, u"a12"_s, std::nullopt};
    showWindow(&report, {980, 420});
    runCommand(report.commands(), u"refresh"_s);
    idle(report);

    runCommand(report.commands(), u"search"_s);
    auto *picker = openSheet<AccountPicker>(report);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tree.shown.size(), 5) << "active accounts, groups included";
    // The account is looked for by its name in the language of the run. Typing alone already
    // selects the match, so Return can confirm it without a step into the list.
    typeText(picker->tree.searchField, arabic() ? u"البنك"_s : u"Bank"_s);
    ASSERT_EQ(picker->tree.selected()->id, u"a12"_s);
    saveScreenshot(picker, u"account-picker"_s);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&report));
    EXPECT_EQ(report.table.selectedRow(), 2);
    // The window's own focus widget is asked, not the application's. It is known even when the
    // window is not the active one, as may be the case just after a sheet closes.
    EXPECT_EQ(report.window()->focusWidget(), report.table.table());
    EXPECT_EQ(report.selectedKey(), u"a12"_s);

    // An account the report does not list: the selection stays.
    runCommand(report.commands(), u"search"_s);
    picker = openSheet<AccountPicker>(report);
    ASSERT_TRUE(picker);
    typeText(picker->tree.searchField, u"2.1"_s);
    // This time Return is pressed in the list of accounts and not in the search field; both
    // confirm the choice. The account exists in the books but its id is not among the report's
    // keys.
    QTest::keyClick(picker->tree.grid.table(), Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(report.message->text(), kit::text(u"error.client.notInReport"));
    EXPECT_EQ(report.table.selectedRow(), 2);

    // Escape cancels.
    runCommand(report.commands(), u"search"_s);
    picker = openSheet<AccountPicker>(report);
    ASSERT_TRUE(picker);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&report));
}

TEST_P(ReportTest, TheStatementOfARowOpensForTheChosenPeriodAlreadyLoaded) {
    // The figures follow from each other: 100 at the opening, less a credit of 80 gives 20, plus a
    // debit of 50 gives 70. The first line has a cost centre but no description, the second the
    // reverse, so both gaps are covered.
    server.reply("GET " + ReportBooks::base + "/reports/account-statement",
                 testing_support::ScriptedReply::json(
                     200,
                     R"({"accountId":"a11","from":"2025-02-01","to":"2025-02-01","openingBalance":"100",)"
                     R"("totalDebit":"50","totalCredit":"80","closingBalance":"70","lines":[)"
                     R"({"date":"2025-02-01","sourceType":"journal","sourceId":"j7","sourceNumber":"12",)"
                     R"("isReversal":true,"costCentreId":"c9","currency":"JOD","currencyDebit":"0",)"
                     R"("currencyCredit":"80","debit":"0","credit":"80","balance":"20"},)"
                     R"({"date":"2025-02-01","sourceType":"journal","sourceId":"j8","sourceNumber":"13",)"
                     R"("description":"Cash sale","isReversal":false,"currency":"JOD","currencyDebit":"50",)"
                     R"("currencyCredit":"0","debit":"50","credit":"0","balance":"70"}]})"));
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30", u"b1"_s));
    report.app = &host;
    report.next = balanceRows();
    report.keys = {u"a1"_s, u"a11"_s, u"a12"_s, std::nullopt};
    showWindow(&report, {980, 420});
    runCommand(report.commands(), u"refresh"_s);
    idle(report);

    // A row without a key: no command; a group account: the message.
    report.table.reveal(3);
    EXPECT_FALSE(command(report, u"statement"_s)->isEnabled());
    report.table.reveal(0);
    runCommand(report.commands(), u"statement"_s);
    EXPECT_EQ(report.message->text(), kit::text(u"error.client.chooseSubAccount"));
    EXPECT_FALSE(presentsSheet(&report));

    report.table.reveal(1);
    runCommand(report.commands(), u"statement"_s);
    auto *form = openSheet<PeriodForm>(report);
    ASSERT_TRUE(form);
    EXPECT_EQ(report.message->text(), QString());
    // The sheet starts from the report's own period, so that a user who wants the same days just
    // confirms.
    EXPECT_EQ(form->fromField->text(), u"01/01/2025"_s);
    saveScreenshot(form, u"period-form"_s);

    // The checks of the sheet, which stays open with its days.
    struct Case {
        QString from, to, error;
    };
    // The cases are 31 February without a year, a missing end, and an end one day before its
    // start. The first two fail as days; the third has two good days and fails as a range, with
    // another message.
    for (const Case &c : {Case{u"3102"_s, u"28022025"_s, kit::text(u"error.client.dateInvalid")},
                          Case{u"01022025"_s, u""_s, kit::text(u"error.client.dateInvalid")},
                          Case{u"02022025"_s, u"01022025"_s, kit::text(u"error.report.rangeInvalid")}}) {
        retype(form->fromField, c.from);
        retype(form->toField, c.to);
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(form->error(), c.error) << c.from.toStdString() << " " << c.to.toStdString();
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_TRUE(host.pushed.isEmpty());
    retype(form->fromField, u"01022025"_s);
    retype(form->toField, u"01022025"_s);
    QTest::keyClick(form->toField, Qt::Key_Return); // one day is a period
    settleEvents();
    EXPECT_FALSE(presentsSheet(&report));
    ASSERT_EQ(host.pushed.size(), 1);
    auto *statement = qobject_cast<StatementController *>(host.pushed[0].data());
    ASSERT_TRUE(statement);
    showWindow(statement, {1100, 460});
    idle(*statement);
    // The sheet supplies the two days and the report's filter the branch. No cost centre was
    // chosen, so the request has no parameter for one.
    EXPECT_EQ(server.sent().back(),
              "GET /reports/account-statement?accountId=a11&from=2025-02-01&to=2025-02-01"
              "&branchId=b1&inReportingCurrency=false");
    EXPECT_EQ(statement->filter, period("2025-02-01", "2025-02-01", u"b1"_s)) << "only the period changes";
    EXPECT_EQ(report.filter, period("2025-01-01", "2025-06-30", u"b1"_s)) << "the report keeps its own";
    // Two lines and the opening balance before them make three rows. The opening row bears the day
    // before the period: a start on 1 February gives 31 January.
    ASSERT_EQ(statement->table.rows.size(), 3);
    EXPECT_EQ(statement->table.cell(0, 0), u"31/01/2025"_s);
    EXPECT_EQ(statement->table.cell(1, 4), QString()) << "a zero debit shows empty";
    // The word for a reversal is put before the description. This line has no description, so the
    // word and its separating space are all that is left.
    EXPECT_EQ(statement->table.cell(1, 6), kit::text(u"report.reversal") + u' ');
    EXPECT_EQ(statement->table.cell(1, 8), kit::Texts::shared().name(u"المبيعات"_s, u"Sales"_s));
    // The sign is told by a word, not a minus: 50 debit less 80 credit is 30 on the credit side.
    // The closing balance of 70 is above zero and reads as debit.
    EXPECT_EQ(statement->period.value->text(), u"30.000 "_s + kit::text(u"journal.credit"));
    EXPECT_EQ(statement->closing.value->text(), u"70.000 "_s + kit::text(u"journal.debit"));
    EXPECT_TRUE(statement->screenTitle().endsWith(kit::Texts::shared().name(u"الصندوق"_s, u"Cash"_s)));
    saveScreenshot(statement, u"statement"_s);

    // Opening the opening row does nothing; a line opens its document.
    statement->table.onOpen(0);
    QTest::keyClick(statement->table.table(), Qt::Key_Down);
    QTest::keyClick(statement->table.table(), Qt::Key_Return);
    EXPECT_EQ(host.opened, QStringList{u"journal j7"_s});

    // The sheet cancelled: nothing opens.
    runCommand(report.commands(), u"statement"_s);
    form = openSheet<PeriodForm>(report);
    ASSERT_TRUE(form);
    QTest::keyClick(form->fromField, Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&report));
    EXPECT_EQ(host.pushed.size(), 1);
}

TEST_P(ReportTest, TheStatementWantsAnAccountAndItsFieldOffersNoGroups) {
    ReportBooks bare(false);
    // No account is given, so the statement starts with nothing to show. Its books have no cost
    // centres, which hides both the choice in the bar and column 8, the one that held the centre's
    // name in the test above.
    StatementController statement(bare.books, std::nullopt, period("2025-01-01", "2025-03-31"));
    showWindow(&statement, {1100, 420});
    EXPECT_TRUE(statement.table.table()->isColumnHidden(8)) << "no cost centres";
    EXPECT_FALSE(statement.centres->isVisible());
    EXPECT_TRUE(statement.inReporting->isVisible()) << "the books have a reporting currency";
    EXPECT_FALSE(command(statement, u"excel"_s)->isEnabled());
    EXPECT_FALSE(command(statement, u"statementWithItems"_s)->isEnabled());
    // Disabled and absent are different states: the command to open a statement is missing from a
    // statement's own list, whereas the two above are listed and wait for an account.
    EXPECT_FALSE(command(statement, u"statement"_s).has_value());

    runCommand(statement.commands(), u"refresh"_s);
    idle(statement);
    EXPECT_EQ(statement.message->text(), kit::text(u"error.client.chooseAccount"));

    // A group's code is refused; a typed sub-account is taken from the popup.
    retype(statement.accountField, u"1"_s);
    EXPECT_TRUE(statement.accountField->popup->isVisible());
    EXPECT_EQ(statement.accountField->popup->items().size(), 2) << "1.1 and 1.2, not the group 1";
    QTest::keyClick(statement.accountField, Qt::Key_Escape);
    EXPECT_FALSE(statement.accountField->popup->isVisible());
    QTest::keyClick(statement.accountField, Qt::Key_Return);
    // Said beside the field, where its name stands; the message line says nothing.
    EXPECT_EQ(statement.accountField->nameLabel->text(), kit::text(u"error.client.chooseSubAccount"));
    EXPECT_EQ(statement.message->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), statement.accountField);
    retype(statement.accountField, u"1.2"_s);
    // Down picks the entry in the popup, and Tab both accepts it and moves on to the first day. A
    // refused text would have held the focus, as above.
    QTest::keyClick(statement.accountField, Qt::Key_Down);
    QTest::keyClick(statement.accountField, Qt::Key_Tab);
    EXPECT_EQ(statement.accountField->account()->id, u"a12"_s);
    EXPECT_EQ(QApplication::focusWidget(), statement.fromField);
    EXPECT_TRUE(command(statement, u"statementWithItems"_s)->isEnabled());
    saveScreenshot(&statement, u"statement-empty"_s);
}

TEST_P(ReportTest, AFreshCopyKeepsTheFilterAndLoadsAtOnceOnlyWhenTheReportHadLoaded) {
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30", u"b1"_s));
    report.next = balanceRows();
    // The copy belongs to the caller, so the smart pointer takes it at once. Its type must be the
    // report's own, since freshCopy() has to come through makeCopy() for the rows and keys to go
    // along.
    std::unique_ptr<ScreenController> unread(report.freshCopy());
    auto *first = dynamic_cast<AccountsReport *>(unread.get());
    ASSERT_TRUE(first);
    EXPECT_NE(first, &report);
    EXPECT_TRUE(first->loads.isEmpty()) << "a report never loaded stays empty";

    // Loaded, then typed into without a reload: the copy loads what the report showed.
    showWindow(&report, {980, 420});
    runCommand(report.commands(), u"refresh"_s);
    idle(report);
    // The field now says 31 March while the filter still says 30 June, because typing does not
    // read the bar. The copy is made from the filter, so it loads the period whose rows were on
    // the screen.
    retype(report.toField, u"31032025"_s);
    std::unique_ptr<ScreenController> read(report.freshCopy());
    auto *second = static_cast<AccountsReport *>(read.get());
    idle(*second);
    ASSERT_EQ(second->loads.size(), 1);
    EXPECT_EQ(second->loads[0], period("2025-01-01", "2025-06-30", u"b1"_s));
    EXPECT_EQ(second->table.rows.size(), balanceRows().size());
    EXPECT_EQ(second->branches->currentData().toString(), u"b1"_s);
}

TEST_P(ReportTest, TheUnderAccountFieldTakesGroupsAndShowsAllWhenEmpty) {
    struct Case {
        std::optional<QString> selected;
        QString shown;
    };
    AccountsReport report(server.books, period("2025-01-01", "2025-06-30"));
    // A known group shows its code. An id that the books lack is treated like no choice: the field
    // stays empty and its placeholder stands for all accounts.
    for (const Case &c : {Case{u"a1"_s, u"1"_s}, Case{u"nowhere"_s, u""_s}, Case{std::nullopt, u""_s}}) {
        UnderAccountField under(&report, c.selected);
        EXPECT_EQ(under.field->text(), c.shown);
        EXPECT_EQ(under.field->placeholderText(), kit::text(u"report.all"));
        EXPECT_EQ(under.views().size(), 3);
        // Taking the address twice shows that views() gives a reference to one stored list. Each
        // call names the same three widgets and does not build new ones.
        EXPECT_EQ(&under.views(), &under.views());
    }

    // In a bar: a group is a valid choice, and a clicked choice moves on to the period.
    class Under : public AccountsReport {
    public:
        using AccountsReport::AccountsReport;
        UnderAccountField under{this, std::nullopt};
        QList<QWidget *> filterViews() override { return under.views(); }
        // This order is the way of the keys through the bar: leaving the account field leads to
        // the first day, then to the last one, where Return loads.
        QList<QLineEdit *> inputFields() override { return {under.field, fromField, toField}; }
    };
    Under screen(server.books, period("2025-01-01", "2025-06-30"));
    screen.next = balanceRows();
    showWindow(&screen, {980, 420});
    retype(screen.under.field, u"2"_s);
    ASSERT_TRUE(screen.under.field->popup->isVisible());
    EXPECT_EQ(screen.under.field->popup->items().front().code, u"2"_s);
    QTest::keyClick(screen.under.field, Qt::Key_Return);
    EXPECT_EQ(screen.under.field->account()->id, u"a2"_s);
    EXPECT_EQ(QApplication::focusWidget(), screen.fromField);
    // No account has this code, so Tab does not leave the field. The error takes the place of the
    // account's name beside it, and the message line stays free.
    retype(screen.under.field, u"7"_s);
    QTest::keyClick(screen.under.field, Qt::Key_Tab);
    EXPECT_EQ(screen.under.field->nameLabel->text(), kit::text(u"error.account.unknown"));
    EXPECT_EQ(screen.message->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), screen.under.field);
    retype(screen.under.field, u"1.1"_s);
    // Calls what a click on the popup's entry would call, so no mouse position is needed. The
    // choice is accepted and the focus moves just as it does by keys.
    screen.under.field->popup->onClick();
    EXPECT_EQ(QApplication::focusWidget(), screen.fromField);
    EXPECT_EQ(screen.under.field->account()->id, u"a11"_s);
    saveScreenshot(&screen, u"report-under-account"_s);
}

TEST(ReportFields, TheChosenIdOfAFilterChoice) {
    QComboBox choice;
    // The first entry carries no data at all, which is how "all" is told from a branch: the answer
    // is an empty optional and not an empty id.
    choice.addItem(u"All"_s);
    choice.addItem(u"01 - Head office"_s, u"b1"_s);
    // A number as data could be turned into the text "7" by Qt. chosenString() must not do so,
    // because ids are texts and such a value would be sent as if it were one.
    choice.addItem(u"numbered"_s, 7);
    EXPECT_EQ(chosenString(&choice), std::nullopt);
    choice.setCurrentIndex(1);
    EXPECT_EQ(chosenString(&choice), u"b1"_s);
    choice.setCurrentIndex(2);
    EXPECT_EQ(chosenString(&choice), std::nullopt) << "an id that is no text";
    // Without entries the combo box has no current index, so there is no data to read. The
    // function must cope with that too, for example before a list is filled.
    choice.clear();
    EXPECT_EQ(chosenString(&choice), std::nullopt);
}

// Cases written with TEST_P run only for the parameters their suite is instantiated with. The
// plain TEST above is independent of the language and needs no such line.
UI_BOTH_LANGUAGES(ReportTest);

#include "ReportTest.moc"
