// The preview and export commands of the screens, each run by its id against the loopback server: the
// request it makes, and where the file goes (a preview on the same tab, or the place the panel chose).
#include "AccountingUI/framework/FileCommands.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/ReportFields.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for an answered save dialog. The path is taken by value, so it lives in the
// coroutine's own frame and not in the caller's.
QCoro::Task<std::optional<QString>> at(QString path) {
    co_return path;
}
// A load with nothing to fetch, so Parties sends no request of its own when it is shown or
// refreshed.
QCoro::Task<void> loaded() {
    co_return;
}

// The smallest report that can be shown: an empty grid and a load that ends at once. makeCopy
// starts a second report from the same books and the filter held at that moment.
class Parties : public ReportController {
public:
    using ReportController::ReportController;
    // Held by value because grid() hands out a reference to it, which stays valid as long as the
    // report does.
    Grid table;
    Grid &grid() override { return table; }
    QCoro::Task<void> load(kit::ReportFilter) override { return loaded(); }
    ReportController *makeCopy() override { return new Parties(books, filter); }
};

// The loopback server records requests, the host collects pushed screens and the temporary folder
// receives saved files. The tests read these three places to see what a command did.
class FileCommandsTest : public BothLanguages {
protected:
    ReportBooks server;
    ScreenStack host;
    QTemporaryDir folder;

    void SetUp() override {
        BothLanguages::SetUp();
        // Spreadsheet requests get this small PDF body too, since the tests check that a file was
        // written and not what is in it. For other paths the handler returns nullopt.
        server.onRequest(
            [](const testing_support::RecordedRequest &r) -> std::optional<testing_support::ScriptedReply> {
                if (r.method == "GET" && r.path.size() > 5 &&
                    (r.path.ends_with("/file") || r.path.ends_with("/opening-sheet") ||
                     r.path.ends_with("/statements")))
                    return testing_support::ScriptedReply::file("application/pdf", "%PDF-1.4 " + r.path);
                return std::nullopt;
            });
    }

    std::string language() const { return arabic() ? "ar" : "en"; }
};

} // namespace

TEST_P(FileCommandsTest, EachRowAsksForItsFileAndShowsOrSavesIt) {
    PlainScreen screen;
    screen.app = &host;
    // Answers the save question without a dialog: the proposed name is kept and placed in the
    // temporary folder.
    screen.askSavePath = [this](FileType, QString suggested) { return at(folder.filePath(suggested)); };
    showWindow(&screen, {600, 300});
    const auto books = server.books;
    bool enabled = true;
    // Captures the flag by reference, so setting it to false after the loop disables commands that
    // use this condition.
    const auto when = [&enabled] { return enabled; };
    kit::LogFilter log(kit::Day::fromIso(u"2025-01-01"_s), std::nullopt, std::nullopt, std::nullopt, false);
    struct Row {
        const char *name;
        Command command;
        std::string request; // below the company
        bool previews;
        bool toolbar;
    };
    const std::string lang = "language=" + language();
    // The audit rows end at the question mark, so their query is not pinned; the other rows also
    // fix the format or the language.
    const std::vector<Row> rows = {
        {"chart preview", accountsPreview(&screen, books), "/accounts/file?format=pdf&" + lang, true, true},
        {"chart spreadsheet", accountsExcel(&screen, books), "/accounts/file?format=xlsx&" + lang, false,
         true},
        {"journal preview",
         journalPreview(
             &screen, books, [] { return u"j1"_s; }, when),
         "/journals/j1/file?format=pdf&" + lang, true, true},
        {"journal spreadsheet",
         journalExcel(
             &screen, books, [] { return u"j1"_s; }, when),
         "/journals/j1/file?format=xlsx&" + lang, false, false},
        {"empty journal sheet", journalEmptySheet(&screen, books, when), "/journals/opening-sheet?" + lang,
         false, false},
        {"audit preview",
         logPreview(
             &screen, books, [log] { return log; }, when),
         "/audit/file?", true, true},
        {"audit spreadsheet",
         logExcel(
             &screen, books, [log] { return log; }, when),
         "/audit/file?", false, true},
        {"items preview", itemsPreview(&screen, books), "/items/file?format=pdf&" + lang, true, true},
        {"items spreadsheet", itemsExcel(&screen, books), "/items/file?format=xlsx&" + lang, false, true},
    };
    // QFile::remove at the end of each pass both tests for the file and clears it. Were it left
    // behind, a later preview row would find a file it did not write.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, so the count and the last request below belong to this command
        // alone.
        server.server.clear();
        const qsizetype pushed = host.pushed.size();
        ASSERT_TRUE(runCommand({row.command}, row.command.id));
        // Both conditions are needed: the screen may not be busy before the work starts, and a
        // request is counted before its reply has been handled.
        testing_support::spinUntil([&] { return server.server.requestCount() > 0 && !screen.isBusy; }, 5000);
        settleEvents();
        ASSERT_FALSE(server.sent().empty());
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(server.sent().back().rfind("GET " + row.request, 0), 0u) << server.sent().back();
        EXPECT_EQ(screen.message->text(), QString());
        // The host keeps the screens of earlier rows, hence the comparison with the count taken
        // before the command.
        EXPECT_EQ(host.pushed.size(), pushed + (row.previews ? 1 : 0));
        EXPECT_EQ(row.command.inToolbar, row.toolbar);
        // The screen has no title: the panel proposes "file".
        EXPECT_EQ(QFile::remove(folder.filePath(u"file.xlsx"_s)), !row.previews);
    }
    // A row that may not run does nothing.
    enabled = false;
    server.server.clear();
    EXPECT_FALSE(runCommand({journalPreview(
                                &screen, books, [] { return u"j1"_s; }, when)},
                            u"preview"_s));
    settleEvents();
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST_P(FileCommandsTest, AllStatementsAskAPeriodAndPreviewThePartiesOfTheReportForIt) {
    Parties report(server.books, kit::ReportFilter::standardOn(*kit::Day::fromIso(u"2025-05-10"_s)));
    report.app = &host;
    showWindow(&report, {800, 400});
    kit::PartyOptions options;
    options.ages = false;
    const Command all = allStatements(
        &report, [options] { return options; }, alwaysEnabled);
    EXPECT_EQ(all.key, QString());
    ASSERT_TRUE(runCommand({all}, u"allStatements"_s));
    PeriodForm *form = nullptr;
    // Looks for a visible form, since a child of that type could exist without being shown yet.
    testing_support::spinUntil(
        [&] {
            for (PeriodForm *each : report.findChildren<PeriodForm *>())
                if (each->isVisible())
                    form = each;
            return form != nullptr;
        },
        3000);
    ASSERT_TRUE(form);
    // Run again while the form is still open; the count of forms below must stay at one.
    runCommand({all}, u"allStatements"_s);
    settleEvents();
    EXPECT_EQ(report.findChildren<PeriodForm *>().size(), 1) << "one sheet at a time";
    saveScreenshot(form, u"all-statements"_s);
    form->fromField->setDay(kit::Day::fromIso(u"2025-02-01"_s));
    form->toField->setDay(kit::Day::fromIso(u"2025-02-28"_s));
    // Return in the last field submits the form, so both days have to be set before it.
    QTest::keyClick(form->toField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !host.pushed.isEmpty(); }, 5000);
    ASSERT_EQ(host.pushed.size(), 1);
    ASSERT_FALSE(server.sent().empty());
    const std::string sent = server.sent().back();
    // The parameters are then searched one by one, so their order in the query does not matter.
    EXPECT_EQ(sent.rfind("GET /reports/party-balances/statements?", 0), 0u) << sent;
    EXPECT_NE(sent.find("from=2025-02-01"), std::string::npos) << sent;
    EXPECT_NE(sent.find("to=2025-02-28"), std::string::npos) << sent;
    EXPECT_NE(sent.find("ages=false"), std::string::npos) << sent;
    // The form asked for 2025-02-01, yet the filter still starts on 2025-01-01: the chosen period
    // goes to the statements and not back into the report.
    EXPECT_EQ(report.filter.from, *kit::Day::fromIso(u"2025-01-01"_s)) << "the report keeps its own period";
}

UI_BOTH_LANGUAGES(FileCommandsTest);
