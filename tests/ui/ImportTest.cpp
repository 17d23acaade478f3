// Importing a file through the screen base and its sheet, against the chart import of the loopback server:
// the check first, its findings, the real import on confirmation, and the ways it ends.
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ImportView.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;

namespace {

// A free coroutine taking its arguments by value: the books and the bytes live in its own frame
// while the request is on its way, whatever becomes of the caller's.
QCoro::Task<S::ImportResult> importChart(std::shared_ptr<kit::CompanyBooks> books, QByteArray file,
                                         bool checkOnly) {
    const kit::Changed<S::ImportResult> changed = co_await books->importAccounts(std::move(file), checkOnly);
    co_return changed.value;
}

// Wraps a ready value as a task that finishes without waiting, standing in for a file panel the
// user has answered; nullopt is a cancelled one.
QCoro::Task<std::optional<QString>> chosen(std::optional<QString> path) {
    co_return path;
}

QCoro::Task<void> followed() {
    co_return;
}

// The least screen that can import: a message line pushed to the bottom by the stretch, where
// refusals given without a sheet can be read.
class Chart : public ScreenController {
public:
    Chart() {
        auto *layout = new QVBoxLayout(this);
        layout->addStretch(1);
        layout->addWidget(message);
    }
    ScreenController *freshCopy() override { return new Chart; }
};

// The reply handler counts checks and imports apart, and the completion callback counts in
// `completed`, so a test can tell a request that was sent from an import the screen was told
// about. The counters run on through a whole test and are not reset between its rounds.
class ImportTest : public BothLanguages {
protected:
    ReportBooks server;
    Chart screen;
    QTemporaryDir folder;
    std::atomic<int> checks = 0, imports = 0;
    int completed = 0;

    // The check answers `check`, the import `saved`.
    void answer(std::string check,
                std::string saved = R"({"saved":true,"rows":3,"new":3,"unchanged":0,"errors":[]})",
                int delayMs = 0) {
        server.onRequest(
            [this, check, saved, delayMs](const RecordedRequest &r) -> std::optional<ScriptedReply> {
                // Any other path is left to the server's own answers.
                if (r.path != ReportBooks::base + "/accounts/import")
                    return std::nullopt;
                // The query must match exactly; a request with any other query, or none, counts as
                // a real import.
                const bool checking = r.query == "checkOnly=true";
                ++(checking ? checks : imports);
                const std::string &body = checking ? check : saved;
                // A text starting with a brace is sent as a 200 reply, anything else as the error
                // code of a 500: "server.error" makes that pass fail. The text must not be empty,
                // since its first character is read.
                ScriptedReply reply =
                    body.front() == '{' ? ScriptedReply::json(200, body) : ScriptedReply::error(500, body);
                reply.delayMs = delayMs;
                return reply;
            });
    }

    QString file(const QString &name, qint64 size = 0) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("code,name\n1.3,Safe\n");
        // Growing the file by its length alone reaches any size without writing that much; 0 keeps
        // just the two short lines.
        if (size)
            out.resize(size);
        return out.fileName();
    }

    void startImport(const QString &path) {
        screen.askImportPath = [path] { return chosen(path); };
        const std::shared_ptr<kit::CompanyBooks> books = server.books;
        // Neither lambda is a coroutine itself. Each hands its values to a free one, so no running
        // task depends on the captures of a lambda that may be gone by then.
        screen.importFile(
            [books](QByteArray bytes, bool checkOnly) { return importChart(books, bytes, checkOnly); },
            [this]() -> QCoro::Task<void> {
                ++completed;
                return followed();
            });
    }

    // A closed sheet lingers until its deferred delete.
    QList<ImportView *> shown() {
        QList<ImportView *> views;
        for (ImportView *view : screen.findChildren<ImportView *>())
            if (view->isVisible())
                views.append(view);
        return views;
    }
    ImportView *sheet() {
        ImportView *found = nullptr;
        // An empty list gives null from value(0), which keeps the wait going. After three seconds
        // null is returned, so callers assert the sheet before using it.
        testing_support::spinUntil(
            [&] {
                found = shown().value(0);
                return found != nullptr;
            },
            3000);
        return found;
    }
    void settled(ImportView *view) {
        // Running out of time is not reported here; the expectations after the call have to show
        // it.
        testing_support::spinUntil([&] { return !view->isBusy(); }, 5000);
        settleEvents();
    }
};

} // namespace

TEST_P(ImportTest, ACheckedFileIsImportedOnConfirmationAndTheScreenFollowsOnce) {
    // The 300 ms delay holds for both replies. It keeps the check unanswered long enough to see
    // the sheet busy and to press Return too early.
    answer(R"({"saved":false,"rows":4,"new":3,"unchanged":1,"errors":[],"completed":2})",
           R"({"saved":true,"rows":4,"new":3,"unchanged":1,"errors":[]})", 300);
    showWindow(&screen, {700, 500});
    startImport(file(u"chart.csv"_s));
    ImportView *view = sheet();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isBusy()) << "busy from the first frame";
    EXPECT_FALSE(view->importButton()->isEnabled());
    // Pressed while the check is still out: it must neither import now nor be remembered and
    // import later, which the zero count below shows.
    QTest::keyClick(view, Qt::Key_Return);
    settled(view);
    EXPECT_EQ(checks.load(), 1);
    EXPECT_EQ(imports.load(), 0) << "Return waits for the check";
    EXPECT_EQ(view->summaryLine()->text(), kit::text(u"import.summary", {{u"rows"_s, u"4"_s},
                                                                         {u"count"_s, u"4"_s},
                                                                         {u"new"_s, u"3"_s},
                                                                         {u"unchanged"_s, u"1"_s},
                                                                         {u"errors"_s, u"0"_s}}));
    EXPECT_FALSE(view->rejectedRows()->isVisible());
    EXPECT_TRUE(view->importButton()->isEnabled());
    saveScreenshot(view, u"import-checked"_s);

    QTest::keyClick(view, Qt::Key_Return);
    // Waits on the callback's count rather than on the sheet, which closes on success and may be
    // deleted meanwhile.
    testing_support::spinUntil([&] { return completed > 0; }, 5000);
    settleEvents();
    EXPECT_EQ(imports.load(), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(presentsSheet(&screen));
    const std::vector<std::string> sent = server.sent();
    ASSERT_GE(sent.size(), 2u);
    // The positions matter: the check has to be the first request sent and the import the second,
    // with the rereading after both.
    EXPECT_EQ(sent[0], "POST /accounts/import?checkOnly=true");
    EXPECT_EQ(sent[1], "POST /accounts/import?checkOnly=false");
    EXPECT_GT(sent.size(), 2u) << "the saved chart is read again";
}

TEST_P(ImportTest, RejectedRowsAndNothingNewKeepTheImportShutAndCancelEndsIt) {
    struct Case {
        std::string check;
        int listed;
        bool completedLine;
    };
    showWindow(&screen, {700, 500});
    // Two separate reasons to keep the button shut: three new rows do not help while two others
    // are rejected, and a file without errors still has nothing to import when all its rows are
    // unchanged.
    for (const Case &c :
         {Case{R"({"saved":false,"rows":5,"new":3,"unchanged":0,"errors":[{"row":4,"code":"account.unknown",)"
               R"("args":{}},{"row":2,"code":"client.fileTooLarge","args":{"size":"9"}}]})",
               2, false},
          Case{R"({"saved":false,"rows":2,"new":0,"unchanged":2,"errors":[],"completed":0})", 0, false}}) {
        answer(c.check);
        startImport(file(u"chart.xlsx"_s));
        ImportView *view = sheet();
        ASSERT_TRUE(view);
        settled(view);
        EXPECT_FALSE(view->importButton()->isEnabled());
        EXPECT_EQ(view->rejectedRows()->isVisible(), c.listed > 0);
        // Asserted, not just expected, because the cells read below would be null in a shorter
        // table.
        ASSERT_EQ(view->rejectedRows()->rowCount(), c.listed);
        if (c.listed) {
            // In the reply's order, numbered by their own rows, with their texts.
            EXPECT_EQ(view->rejectedRows()->item(0, 0)->text(),
                      kit::text(u"import.row", {{u"row"_s, u"4"_s}}));
            EXPECT_EQ(view->rejectedRows()->item(1, 1)->text(),
                      kit::text(u"error.client.fileTooLarge", {{u"size"_s, u"9"_s}}));
            saveScreenshot(view, u"import-rejected"_s);
        }
        // The key must respect the disabled button too. Escape then closes the sheet, which the
        // next round needs, as an open one would block its import.
        QTest::keyClick(view, Qt::Key_Return);
        settleEvents();
        EXPECT_EQ(imports.load(), 0);
        QTest::keyClick(view, Qt::Key_Escape);
        settleEvents();
        EXPECT_FALSE(presentsSheet(&screen));
    }
    EXPECT_EQ(completed, 0);
}

TEST_P(ImportTest, AFailedPassIsShownInTheSheetAndAFailedImportMayBeTriedAgain) {
    showWindow(&screen, {700, 500});
    // Only the check fails here. Without its findings there is nothing to confirm, so the import
    // stays shut and cancelling is the one way on.
    answer("server.error");
    startImport(file(u"chart.csv"_s));
    ImportView *view = sheet();
    ASSERT_TRUE(view);
    settled(view);
    EXPECT_EQ(view->error(), kit::text(u"error.server.error"));
    EXPECT_FALSE(view->result().has_value());
    EXPECT_FALSE(view->importButton()->isEnabled());
    EXPECT_TRUE(view->cancelButton()->isEnabled());
    saveScreenshot(view, u"import-failed"_s);
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&screen));

    // Now the check passes with one new row and the import itself is refused.
    answer(R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})", "account.unknown");
    startImport(file(u"chart.csv"_s));
    // The first sheet may still be a child of the screen, but it is hidden, so the search finds
    // the new one.
    view = sheet();
    ASSERT_TRUE(view);
    settled(view);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    settled(view);
    EXPECT_EQ(view->error(), kit::text(u"error.account.unknown"));
    // The failed import must not clear or replace the result, since the button's second try rests
    // on it.
    EXPECT_EQ(view->result()->_new, 1) << "the check's findings stay";
    EXPECT_TRUE(view->importButton()->isEnabled());
    EXPECT_TRUE(presentsSheet(&screen));

    // While a sheet is up a second import starts nothing.
    const int before = checks;
    startImport(file(u"other.csv"_s));
    settleEvents();
    EXPECT_EQ(checks.load(), before);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(completed, 0);
}

TEST_P(ImportTest, AFilePastTheLimitIsRefusedOnTheMessageLineAndACancelledPanelDoesNothing) {
    showWindow(&screen, {700, 500});
    answer(R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    // One byte over the limit, the smallest size that must be refused. It is refused before any
    // sheet opens or request goes out.
    startImport(file(u"huge.csv"_s, importLimit + 1));
    settleEvents();
    EXPECT_FALSE(presentsSheet(&screen));
    EXPECT_EQ(screen.message->text(), kit::text(u"error.client.fileTooLarge", {{u"size"_s, u"20"_s}}));
    // A file whose reads fail (this process's memory) opens no sheet and sends nothing.
    startImport(u"/proc/self/mem"_s);
    settleEvents();
    EXPECT_FALSE(presentsSheet(&screen));
    screen.askImportPath = [] { return chosen(std::nullopt); };
    // The earlier refusal is wiped first, so that an empty line afterwards proves the cancelled
    // panel wrote nothing.
    screen.clearMessage();
    // Empty callbacks will do, because a cancelled choice must end before either is called.
    screen.importFile({}, {});
    settleEvents();
    EXPECT_FALSE(presentsSheet(&screen));
    EXPECT_EQ(screen.message->text(), QString());
    // Covers all three attempts: too large, unreadable and cancelled.
    EXPECT_EQ(checks.load(), 0);
}

UI_BOTH_LANGUAGES(ImportTest);
