// The backups screen over the loopback server: a backup made at once and saved, a copy cut half way,
// the plan's days, and restoring through the shell.
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/framework/FilePanel.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "support/Printing.h"
#include "ui/AnswerSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Scripted replies are keyed by method, a space and this path, and the tests also compare it with
// a request's path, so one spelling serves both.
const std::string backups = "/api/v1/workspaces/w1/backups";

// A file that can't be opened reads as "(none)", so a missing file fails a comparison differently
// from an empty one.
QString contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : u"(none)"_s;
}

// A shell that counts the reopenings a restore asks for.
class RestoringShell : public ScreenStack {
public:
    // Counts up and is never set back within a test, so a test that expects both no reopening and
    // one must check the refusal first.
    int reopened = 0;
    void reopenAfterRestore() override { ++reopened; }
};

} // namespace

// Members are destroyed in reverse order, so the shell goes while the server and session in data
// still stand.
class BackupsTest : public BothLanguages {
protected:
    ReportBooks data;
    RestoringShell shell;
    std::shared_ptr<kit::CompanyBooks> admin;
    QTemporaryDir folder;

    void SetUp() override {
        BothLanguages::SetUp();
        // A copy: setting isAdmin here leaves the workspace held by data.books as it was. The
        // admin books share its session and company.
        Components::Schemas::WorkspaceInfo workspace = data.books->workspace();
        workspace.isAdmin = true;
        admin = std::make_shared<kit::CompanyBooks>(data.session, workspace, data.books->company(), std::nullopt);
        // Both replies must be in place before a screen opens. The list puts b2 on row 0, stored
        // away, and b1 on row 1, not away; the tests count on that order.
        data.reply("GET " + backups + "/plan",
                   ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})"));
        data.reply("GET " + backups,
                   ScriptedReply::json(200, R"([{"name":"b2.dump","at":"2025-03-02T08:00:00Z","bytes":2048,"isAway":true},)"
                                            R"({"name":"b1.dump","at":"2025-03-01T08:00:00Z","bytes":5,"isAway":false}])"));
    }

    // Returns with the first load possibly still running. A test that needs rows calls settled()
    // next; the copy test leaves that out on purpose.
    BackupsController *open(bool external) {
        auto *screen = new BackupsController(admin, external);
        shell.push(screen);
        showWindow(screen, {1000, 420});
        return screen;
    }
    // Not being busy isn't enough, as that could also hold before the load has begun, so rows must
    // have come too. A list scripted empty would use up the whole wait.
    void settled(BackupsController *screen) {
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        settleEvents();
    }
    bool wasSent(const std::string &line) const {
        for (const RecordedRequest &r : data.server.requests())
            if (r.method + " " + r.target == line)
                return true;
        return false;
    }
};

TEST_P(BackupsTest, TheCopyKindMakesABackupAfterTheLoadAndACutCopyKeepsTheOldFile) {
    const QString target = folder.filePath(u"copy.dump"_s);
    {
        // The inner block closes the file, so "old" is on disk before any copy is tried.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    data.reply("POST " + backups,
               ScriptedReply::json(200, R"({"name":"b3.dump","at":"2025-03-03T08:00:00Z","bytes":6,"isAway":false})"));
    BackupsController *screen = open(true);
    QStringList suggested;
    // Stands in for the user's choice of place: it records the name offered and always answers
    // with the same target, which already exists.
    screen->askPlace = [&](QString name) {
        suggested.append(name);
        return chosenPath(target);
    };
    // Asked for while the first load runs: made once the load is done.
    const Answering answering(data, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // The new list is given only once the POST has been recorded. Until then this falls
        // through to the list from SetUp, so b3 can appear only through a reload after the backup
        // is made.
        if (r.method == "GET" && r.path == backups && wasSent("POST " + backups))
            return ScriptedReply::json(200, R"([{"name":"b3.dump","at":"2025-03-03T08:00:00Z","bytes":6,"isAway":false},)"
                                            R"({"name":"b1.dump","at":"2025-03-01T08:00:00Z","bytes":5,"isAway":false}])");
        if (r.path == backups + "/b3.dump") {
            ScriptedReply cut = ScriptedReply::file("application/octet-stream", "newnew");
            // Three of the six bytes arrive. Had they been written straight over the target it
            // would read "new", which is why the check below for "old" tells the two apart.
            cut.dropAfter = 3;
            return cut;
        }
        return std::nullopt;
    });
    auto made = start(screen->makeBackup());
    made.result();
    settleEvents();
    EXPECT_EQ(suggested, QStringList{u"b3.dump"_s});
    EXPECT_EQ(screen->grid.selectedRow(), 0);
    EXPECT_EQ(contents(target), u"old"_s) << "a cut copy leaves the old file";
    EXPECT_FALSE(screen->message->text().isEmpty());
    // The text must be something other than the success message; the exact wording of a dropped
    // connection isn't pinned.
    EXPECT_NE(screen->message->text(), kit::text(u"backup.done", {{u"file"_s, ui::leftToRight(target)}}));

    // Whole, the copy replaces it and names the file.
    const Answering answeringWhole(data, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // The first answering object is still alive and would cut b3 again, so this later one has
        // to be asked before it. Its whole reply gives "newnew".
        if (r.path == backups + "/b3.dump")
            return ScriptedReply::file("application/octet-stream", "newnew");
        return std::nullopt;
    });
    auto copied = start(screen->saveCopy());
    copied.result();
    EXPECT_EQ(contents(target), u"newnew"_s);
    EXPECT_EQ(screen->message->text(), kit::text(u"backup.done", {{u"file"_s, ui::leftToRight(target)}}));
    saveScreenshot(screen, u"backup-saved"_s);
}

TEST_P(BackupsTest, RowsThePlanHintAndThePlacesOfEachBackup) {
    BackupsController *screen = open(false);
    settled(screen);
    // Stops the test here if rows are missing, since the lines below index rows 0 and 1.
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_EQ(screen->grid.rows[0].cells[1], u"b2.dump"_s);
    // Sizes in the language's unit names; the place column shows its longest text whole.
    EXPECT_EQ(screen->grid.rows[0].cells[2], arabic() ? u"2.0 كيلوبايت"_s : u"2.0 kB"_s);
    EXPECT_EQ(screen->grid.rows[1].cells[2], arabic() ? u"5 بايت"_s : u"5 bytes"_s);
    const QFontMetrics metrics(screen->grid.table()->font());
    // All three texts are measured, though the two rows show only the first two, so the width
    // can't depend on what is listed.
    for (const char16_t *key : {u"backup.away", u"backup.waiting", u"backup.onServer"})
        EXPECT_GT(screen->grid.table()->columnWidth(3), metrics.horizontalAdvance(kit::text(key)) + 8);
    EXPECT_EQ(screen->grid.rows[0].cells[3], kit::text(u"backup.away"));
    EXPECT_EQ(screen->grid.rows[1].cells[3], kit::text(u"backup.waiting"));
    // The expected text comes from the same function the screen offers, so this checks the moment,
    // 08:00 UTC, and not its format.
    EXPECT_EQ(screen->grid.rows[1].cells[0], BackupsController::shownMoment(QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC)));
    EXPECT_EQ(screen->daysField->text(), u"7"_s);
    EXPECT_EQ(screen->message->text(), kit::text(u"backup.hintAway"));
    saveScreenshot(screen, u"backups"_s);

    // A failed reload keeps its error instead of the hint.
    data.reply("GET " + backups + "/plan", ScriptedReply::error(500, "server.error"));
    // Only the plan's reply fails now; the list still answers. The error must outlast that
    // success, and both rows stay.
    auto again = start(screen->reload());
    again.result();
    EXPECT_EQ(screen->message->text(), kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"server.error"_s))));
    EXPECT_EQ(screen->grid.rows.size(), 2);
}

TEST_P(BackupsTest, ThePlanTakesWholeNumbersWithinItsBoundsAndRefusesOtherText) {
    BackupsController *screen = open(false);
    settled(screen);
    data.reply("PUT " + backups + "/plan", ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})"));
    struct Case {
        QString typed;
        std::optional<std::string> sent; // none: nothing goes out
    };
    // 007 goes out as 7, while 250 and -5 are brought to the nearest bound, 100 and -1. Text with
    // a letter and an empty field send nothing.
    for (const Case &c : {Case{u"007"_s, R"({"days":7})"}, Case{u" 7 "_s, std::nullopt}, Case{u"250"_s, R"({"days":100})"},
                          Case{u"-5"_s, R"({"days":-1})"}, Case{u"7a"_s, std::nullopt}, Case{QString(), std::nullopt}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // Drops the requests of the load and of the case before, so the count below is this case's
        // own. The PUT reply set above still answers.
        data.server.clear();
        screen->daysField->setFocus();
        screen->daysField->selectAll();
        // Empties the field by key even for the empty case, where nothing is typed afterwards.
        QTest::keyClick(screen->daysField, Qt::Key_Backspace);
        typeText(screen->daysField, c.typed);
        QTest::keyClick(screen->daysField, Qt::Key_Return);
        // When nothing should go out the condition can't come true, so the full 200 is spent
        // giving a stray request time to show.
        testing_support::spinUntil([&] { return !screen->isBusy && !data.server.requests().empty(); }, c.sent ? 3000 : 200);
        settleEvents();
        const std::vector<RecordedRequest> sent = data.server.requests();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            // Compared as parsed JSON, so spacing in the body doesn't matter.
            EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(sent[0].body)),
                      QJsonDocument::fromJson(QByteArray::fromStdString(*c.sent)));
            EXPECT_EQ(screen->message->text(), kit::text(u"backup.saved"));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // " 7 " is left out: it sends nothing, yet no refusal is expected of it.
        if (c.typed.trimmed() != u"7"_s && !c.sent) {
            EXPECT_EQ(screen->message->text(),
                      kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.daysInvalid"_s))));
        }
    }
    saveScreenshot(screen, u"backups-days-refused"_s);
}

TEST_P(BackupsTest, RestoreAsksThenHasTheShellReopenTheCompany) {
    BackupsController *screen = open(false);
    settled(screen);
    // Puts the grid on b1, the backup whose restore path is scripted and checked below.
    screen->grid.reveal(1);
    // Button 0 declines and button 1 accepts. The declined round comes first because the counter
    // must still be 0 then, and the button's index doubles as the expected count.
    for (const int button : {0, 1}) {
        data.server.clear();
        data.reply("POST " + backups + "/b1.dump/restore", ScriptedReply::empty(204));
        ASSERT_TRUE(runCommand(screen->commands(), u"restore"_s));
        Alert *alert = shownChild<Alert>(*screen);
        ASSERT_TRUE(alert);
        // The question must name the backup by its moment as the grid shows it.
        EXPECT_TRUE(alert->messageLabel()->text().contains(screen->grid.rows[1].cells[0]));
        if (button)
            saveScreenshot(alert, u"backup-restore-question"_s);
        QTest::mouseClick(alert->buttons()[button], Qt::LeftButton);
        testing_support::spinUntil([&] { return shell.reopened > 0; }, button ? 3000 : 200);
        EXPECT_EQ(wasSent("POST " + backups + "/b1.dump/restore"), button == 1);
        EXPECT_EQ(shell.reopened, button);
    }
}

// TEST_P only defines the test bodies; this supplies the languages they run in, which arabic()
// tells apart.
UI_BOTH_LANGUAGES(BackupsTest);
