// The fiscal years screen with its three sheets, and the attachments archive searched page by page with its
// preview, over the loopback server.
#include "AccountingUI/admin/ArchiveController.h"
#include "AccountingUI/admin/AttachmentFiles.h"
#include "AccountingUI/admin/AttachmentPreview.h"
#include "AccountingUI/admin/YearForms.h"
#include "AccountingUI/admin/YearsController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/AdminSupport.h"
#include "ui/ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// The names and dates are joined in unescaped. The periods come as a finished JSON array, so a
// year without any passes "[]".
std::string yearJson(const char *id, const char *name, const char *from, const char *to, bool locked,
                     bool closed, const std::string &periods = "[]") {
    return std::string(R"({"id":")") + id + R"(","name":")" + name + R"(","startDate":")" + from +
           R"(","endDate":")" + to + R"(","isLocked":)" + (locked ? "true" : "false") + R"(,"isClosed":)" +
           (closed ? "true" : "false") + R"(,"periods":)" + periods + "}";
}

// The id is made from the number, so period 2 is "p2", the name the lock request below is matched
// by.
std::string periodJson(int number, const char *from, const char *to, bool locked) {
    return R"({"id":"p)" + std::to_string(number) + R"(","number":)" + std::to_string(number) +
           R"(,"startDate":")" + from + R"(","endDate":")" + to + R"(","isLocked":)" +
           (locked ? "true" : "false") + "}";
}

// The proposal cases need no more than the last day, so the other fields keep their defaults.
S::FiscalYearInfo yearEnding(const char *end) {
    S::FiscalYearInfo year;
    year.endDate = QString::fromLatin1(end);
    return year;
}

// The path must match in full. The query is held apart from it, so requests for different pages of
// one list are all found, in the order the server recorded them. The result is a copy, which later
// requests do not change.
std::vector<RecordedRequest> sentTo(const ReportBooks &books, const std::string &method,
                                    const std::string &path) {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest &r : books.server.requests())
        if (r.method == method && r.path == path)
            found.push_back(r);
    return found;
}

// Decodes percent escapes, so the value can be compared with the plain text. A parameter that was
// not sent gives an empty string.
QString item(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromStdString(request.query)).queryItemValue(name, QUrl::FullyDecoded);
}

// The size grows with the number, so each hit has its own: the first has 2048 + 1 = 2049 bytes.
std::string hitJson(int n, const std::string &name, const std::string &kind) {
    return R"({"attachment":)" + attachmentJson("h" + std::to_string(n), name, kind, 2048 + n) +
           R"(,"documentType":"journal","documentId":"j)" + std::to_string(n) + R"(","documentNumber":")" +
           std::to_string(n) +
           R"(","documentDate":"2026-03-05","accountId":"a11","accountCode":"1.1","accountName":"الصندوق"})";
}

} // namespace

// The proposal starts on the day after the last year's end and is named after the year it ends in:
// an end on 2026-06-30 gives 2026-07-01 to 2027-06-30, named 2027. A start in the middle of a
// month still ends with a month, so 2026-03-16 runs to 2027-02-28. With no years, an unreadable
// last date, or an end as late as 2200, the calendar year of today is offered instead.
TEST(YearsTest, TheNextYearIsProposedAfterTheLastOne) {
    const kit::Day today = day("2026-05-20");
    for (const auto &[years, name, from, to] :
         std::vector<std::tuple<QList<S::FiscalYearInfo>, QString, const char *, const char *>>{
             {{}, u"2026"_s, "2026-01-01", "2026-12-31"},
             {{yearEnding("2026-06-30")}, u"2027"_s, "2026-07-01", "2027-06-30"},
             {{yearEnding("2024-12-31"), yearEnding("2025-12-31")}, u"2026"_s, "2026-01-01", "2026-12-31"},
             {{yearEnding("2026-03-15")}, u"2027"_s, "2026-03-16", "2027-02-28"},
             {{yearEnding("2027-12-31"), yearEnding("not a day")}, u"2026"_s, "2026-01-01", "2026-12-31"},
             {{yearEnding("2200-12-31")}, u"2026"_s, "2026-01-01", "2026-12-31"}}) {
        const YearsController::Proposal offered = YearsController::proposal(years, today);
        EXPECT_EQ(offered, (YearsController::Proposal{name, day(from), day(to)})) << from;
    }
}

// Adds nothing to the base; it gives these tests a suite name of their own.
class YearsArchiveTest : public BothLanguages {};
UI_BOTH_LANGUAGES(YearsArchiveTest);

TEST_P(YearsArchiveTest, YearsFoldLockAndOpenTheirThreeSheets) {
    ReportBooks::Setup setup;
    setup.permissions = {u"fiscal.manage"_s, u"fiscal.close"_s};
    // The text starts with a comma because it is appended to a list of accounts that already has
    // entries. One capital account is active and the other is not, so the closing sheet has one to
    // offer and one to leave out.
    setup.moreAccounts =
        R"(,{"id":"c1","code":"3.1","nameAr":"الأرباح المدورة","nameEn":"Retained earnings","type":"general",)"
        R"("class":"capital","isGroup":false,"isActive":true})"
        R"(,{"id":"c2","code":"3.2","nameAr":"رأس مال قديم","type":"general","class":"capital","isGroup":false,"isActive":false})";
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    // Read and written by the answering function, which may run on the server's thread. It is
    // declared before that function's holder and so outlives it.
    std::atomic<bool> locked = false;
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.method == "GET" && r.path == ReportBooks::base + "/fiscal-years")
            return ScriptedReply::json(
                200, "[" + yearJson("y25", "2025", "2025-01-01", "2025-12-31", true, true) + "," +
                         yearJson("y26", "2026", "2026-01-01", "2026-12-31", false, false,
                                  "[" + periodJson(3, "2026-03-01", "2026-03-31", false) + "," +
                                      periodJson(1, "2026-01-01", "2026-01-31", true) + "," +
                                      periodJson(2, "2026-02-01", "2026-02-28", locked.load()) + "]") +
                         "]");
        if (r.method == "PUT" && r.path == ReportBooks::base + "/fiscal-years/y26/periods/p2/lock") {
            locked = true;
            return ScriptedReply::empty(204);
        }
        return std::nullopt;
    });
    // The account linked for profit and loss is a21, which the closing sheet must choose by
    // itself.
    books.reply("GET " + ReportBooks::base + "/default-accounts",
                ScriptedReply::json(200, R"([{"key":"profitAndLoss","accountId":"a21"}])"));
    auto *screen = new YearsController(books.books);
    host.push(screen);
    showWindow(screen, {900, 420});
    // Five lines are the two years and the three periods of 2026. Row 0 is 2025, row 1 is 2026,
    // and rows 2 to 4 are its periods 1 to 3; the row numbers below rest on this.
    spinUntil([&] { return screen->lines.size() == 5 && !screen->isBusy; }, 5000);
    idle(*screen);
    ASSERT_EQ(screen->grid.rows.size(), 5) << "only the last year shows its periods";
    EXPECT_EQ(screen->grid.rows[0].cells[3], kit::text(u"year.closed"));
    EXPECT_EQ(screen->grid.rows[0].isOpen, false);
    EXPECT_EQ(screen->grid.rows[2].cells[0], kit::text(u"year.period", {{u"number"_s, u"1"_s}}));
    EXPECT_EQ(screen->grid.rows[2].cells[3], kit::text(u"year.locked"));
    EXPECT_EQ(screen->grid.rows[4].cells[0], kit::text(u"year.period", {{u"number"_s, u"3"_s}}));
    saveScreenshot(screen, u"years"_s);

    // Period 2 locked by the command: it stays the selected row after the reload.
    screen->grid.reveal(3);
    // The selected row is a period, and closing applies to a whole year.
    EXPECT_FALSE(command(*screen, u"closeYear"_s)->isEnabled());
    ASSERT_TRUE(command(*screen, u"lock"_s)->isEnabled());
    EXPECT_FALSE(command(*screen, u"unlock"_s)->isEnabled());
    // Runs the command to its end, including the request. The reload then builds the rows again,
    // so the selection has to be restored and does not simply stay.
    testing_support::run(command(*screen, u"lock"_s)->run());
    idle(*screen);
    EXPECT_EQ(screen->grid.selectedRow(), 3);
    EXPECT_EQ(screen->grid.rows[3].cells[3], kit::text(u"year.locked"));

    // The closed year: no lock, but reopened with a reason.
    screen->grid.reveal(0);
    EXPECT_FALSE(command(*screen, u"lock"_s)->isEnabled());
    ASSERT_TRUE(command(*screen, u"reopenYear"_s)->isEnabled());
    // Started without waiting for its end, since the sheet it opens stays until the test answers
    // it.
    command(*screen, u"reopenYear"_s)->run();
    auto *reopen = openSheet<ReopenYearForm>(*screen);
    ASSERT_TRUE(reopen);
    saveScreenshot(reopen, u"year-reopen"_s);
    QTest::keyClick(reopen, Qt::Key_Escape);
    // The next sheet may be opened once this one is gone, so its closing is awaited and not
    // assumed.
    spinUntil([&] { return !presentsSheet(screen); }, 3000);

    // Closing the open year: the linked account is no capital account but offered and chosen; an inactive one
    // is not offered.
    screen->grid.reveal(1);
    command(*screen, u"closeYear"_s)->run();
    auto *close = openSheet<CloseYearForm>(*screen);
    ASSERT_TRUE(close);
    // The three entries are the empty choice at index 0, the active capital account c1 and the
    // linked a21. The inactive c2 would make it four.
    EXPECT_EQ(close->account->count(), 3);
    EXPECT_EQ(close->account->currentData().toString(), u"a21"_s);
    saveScreenshot(close, u"year-close"_s);
    // Index 0 carries no account, so confirming must be refused with a message while the sheet
    // stays open.
    close->account->setCurrentIndex(0);
    QTest::mouseClick(close->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !close->isBusy(); }, 3000);
    EXPECT_EQ(close->error(), kit::text(u"error.client.chooseAccount"));
    QTest::keyClick(close, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);

    // A new year after the last: cleared first day refused.
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    auto *fresh = openSheet<YearForm>(*screen);
    ASSERT_TRUE(fresh);
    // The last year ends on 2026-12-31, so the form is filled with the whole of 2027.
    EXPECT_EQ(fresh->nameField->text(), u"2027"_s);
    EXPECT_EQ(fresh->fromField->day(), day("2027-01-01"));
    EXPECT_EQ(fresh->toField->day(), day("2027-12-31"));
    saveScreenshot(fresh, u"year-new"_s);
    // An empty first day is refused by the form itself; the check at the end shows that no year
    // was posted.
    fresh->fromField->setText(QString());
    QTest::mouseClick(fresh->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !fresh->isBusy(); }, 3000);
    EXPECT_EQ(fresh->error(), kit::text(u"error.client.dateInvalid"));
    EXPECT_TRUE(sentTo(books, "POST", ReportBooks::base + "/fiscal-years").empty());
}

TEST_P(YearsArchiveTest, TheArchiveSearchesInPagesAndPreviewsAPdfAndAPicture) {
    ReportBooks::Setup setup;
    setup.permissions = {u"attachments.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    const QByteArray pdf = pdfBytes();
    const QByteArray png = pictureBytes();
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == ReportBooks::base + "/attachments") {
            const int page = item(r, u"page"_s).toInt();
            // 250 hits make two full pages of 100 and a last one of 50. The numbers run on across
            // the pages: page 2 starts with (2 - 1) * 100 + 0 + 1 = 101.
            const int count = page < 3 ? 100 : 50;
            std::string body = R"({"total":250,"items":[)";
            for (int i = 0; i < count; ++i) {
                const int n = (page - 1) * 100 + i + 1;
                body += i ? "," : "";
                // The second hit is the odd one: its name climbs out of its folder and ends in
                // .desktop, while its kind says png. The tests of opening and saving below use it.
                body += hitJson(n, n == 2 ? "../run.desktop" : "scan " + std::to_string(n) + ".pdf",
                                n == 2 ? "png" : "pdf");
            }
            return ScriptedReply::json(200, body + "]}");
        }
        // Must come before the general attachment route, whose prefix matches this path too and
        // would answer with the PDF. Both files go out under the same neutral content type, so the
        // header does not tell the picture from the PDF.
        if (r.path.rfind(ReportBooks::base + "/attachments/h2/file", 0) == 0)
            return ScriptedReply::file("application/octet-stream", png.toStdString());
        if (r.path.rfind(ReportBooks::base + "/attachments/", 0) == 0)
            return ScriptedReply::file("application/octet-stream", pdf.toStdString());
        return std::nullopt;
    });
    kit::AttachmentFilter filter(day("2026-01-01"), day("2026-03-31"));
    auto *screen = new ArchiveController(books.books, filter);
    host.push(screen);
    showWindow(screen, {1500, 640});
    // Nothing has been selected by the test yet: the first hit is previewed as soon as the list
    // arrives. Waiting for the rows alone could end before the file has loaded.
    spinUntil([&] { return screen->found.size() == 100 && screen->preview->showsPdf(); }, 8000);
    idle(*screen);
    ASSERT_EQ(screen->found.size(), 100);
    EXPECT_TRUE(screen->preview->showsPdf());
    EXPECT_EQ(screen->count->text(),
              kit::text(u"archive.shown", {{u"count"_s, u"100"_s}, {u"total"_s, u"250"_s}}));
    EXPECT_EQ(screen->grid.rows[0].cells[1], kit::text(u"documentType.journal"));
    // The account's name comes from the hit itself and is therefore Arabic in both languages.
    EXPECT_EQ(screen->grid.rows[0].cells[3], u"1.1 الصندوق"_s);
    EXPECT_EQ(screen->grid.rows[0].cells[5], sizeText(2049));
    saveScreenshot(screen, u"archive-pdf"_s);

    // The picture, chosen with the arrow key.
    QTest::keyClick(screen->grid.table(), Qt::Key_Down);
    spinUntil([&] { return screen->preview->showsPicture(); }, 5000);
    EXPECT_TRUE(screen->preview->showsPicture());
    saveScreenshot(screen, u"archive-picture"_s);

    // Its hostile name opens and saves as a plain name of the program's choosing.
    QList<QUrl> opened;
    // The launcher is shared by the whole program. Replacing it records the address and keeps the
    // test from starting a real viewer.
    attachmentLauncher() = [&opened](const QUrl &url) {
        opened.append(url);
        return true;
    };
    testing_support::run(command(*screen, u"openFile"_s)->run());
    // The recorder holds a reference to a local list, so it must be replaced before the test ends,
    // or a later launch would write to a list that is gone. The replacement refuses each address.
    attachmentLauncher() = [](const QUrl &) { return false; };
    ASSERT_EQ(opened.size(), 1);
    // "../run.desktop" becomes "run.png": the folder part is dropped and the ending comes from the
    // kind, not from the name.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), u"run.png"_s);
    QDir(QFileInfo(opened[0].toLocalFile()).absolutePath()).removeRecursively(); // copies outlive the program
    QTemporaryDir folder;
    QString offered;
    // Stands in for the file dialog and answers with a path in the temporary folder. The captures
    // live in the stored function object, so it must stay in place while the coroutine runs. The
    // suggested name is recorded and used unchanged.
    screen->askCopyPath = [&](QString suggested, QString) -> QCoro::Task<std::optional<QString>> {
        offered = suggested;
        co_return folder.filePath(suggested);
    };
    testing_support::run(command(*screen, u"saveFile"_s)->run());
    idle(*screen);
    EXPECT_EQ(offered, u"run.png"_s);
    QFile saved(folder.filePath(u"run.png"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal those served, so the file passes through unaltered.
    EXPECT_EQ(saved.readAll(), png);
    // One request serves the preview, the opening and the saving together.
    EXPECT_EQ(sentTo(books, "GET", ReportBooks::base + "/attachments/h2/file").size(), 1u)
        << "the file shown is not fetched again";

    // Paging: the page after those received, then nothing more to ask.
    testing_support::run(command(*screen, u"older"_s)->run());
    idle(*screen);
    EXPECT_EQ(screen->found.size(), 200);
    testing_support::run(command(*screen, u"older"_s)->run());
    idle(*screen);
    EXPECT_EQ(screen->found.size(), 250);
    // 250 received of a total of 250 leaves no older page to ask for.
    EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled());
    std::vector<RecordedRequest> pages = sentTo(books, "GET", ReportBooks::base + "/attachments");
    // One request per page. The second and third must ask for the pages in turn, and the first
    // shows that the filter's first day is sent along.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(item(pages[1], u"page"_s), u"2"_s);
    EXPECT_EQ(item(pages[2], u"page"_s), u"3"_s);
    EXPECT_EQ(item(pages[0], u"from"_s), u"2026-01-01"_s);
    EXPECT_EQ(screen->grid.selectedRow(), 1) << "paging keeps the selection";

    // A date with digits that make no day stops the search before any request.
    retype(screen->fromField, u"31022026"_s);
    QTest::keyClick(screen->textField, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(screen->message->text(), kit::text(u"error.client.dateInvalid"));
    // Still the three requests from the paging, so the refused search sent nothing.
    EXPECT_EQ(sentTo(books, "GET", ReportBooks::base + "/attachments").size(), 3u);
    screen->fromField->setFocus();
    QTest::keyClick(screen->fromField, Qt::Key_Escape);
    // Escape leaves the screen even from a field with a refused date, and goes back one step.
    EXPECT_EQ(host.backs, 1);
}

// At the smallest window the preview stands under the grid, which then shows its columns up to the file's
// name whole; at a large window it stands beside the grid.
TEST_P(YearsArchiveTest, TheArchivesPreviewGoesUnderTheGridWhereBesideItTheNamesWouldBeCut) {
    ReportBooks::Setup setup;
    setup.permissions = {u"attachments.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == ReportBooks::base + "/attachments")
            return ScriptedReply::json(200,
                                       R"({"total":1,"items":[)" + hitJson(1, "receipt.pdf", "pdf") + "]}");
        return std::nullopt;
    });
    auto *screen =
        new ArchiveController(books.books, kit::AttachmentFilter(day("2026-01-01"), day("2026-03-31")));
    host.push(screen);
    // Tall enough for the grid and the preview one above the other, as the tab scrolls for them.
    for (const QSize size : {QSize(876, 1000), QSize(1500, 640)}) {
        SCOPED_TRACE(size.width());
        showWindow(screen, size);
        spinUntil([&] { return screen->found.size() == 1 && !screen->isBusy; }, 5000);
        // In the second round the wait above is met at once, since the hit is already there. The
        // layout has to settle before any position is measured.
        settleLayout(screen);
        ASSERT_EQ(screen->found.size(), 1);
        QTableView *table = screen->grid.table();
        // Both rectangles are mapped to the screen's coordinates; positions relative to different
        // parents could not be compared.
        const QRect preview(screen->preview->mapTo(screen, QPoint()), screen->preview->size());
        const QRect grid(table->mapTo(screen, QPoint()), table->size());
        // QRect's bottom is the last row of pixels inside it, so a preview directly below the grid
        // starts one higher. The overlap check further down covers the case where both share that
        // row.
        const bool under = preview.top() >= grid.bottom();
        // The width of 876 must give the stacked layout and 1500 the side by side one.
        EXPECT_EQ(under, size.width() < 1000);
        EXPECT_FALSE(preview.intersects(grid));
        // The file's name within the table's view.
        const int nameAt = table->columnViewportPosition(4);
        EXPECT_GE(nameAt, 0) << "the file's column runs out of the table's view";
        EXPECT_LE(nameAt + table->columnWidth(4), table->viewport()->width());
        saveScreenshot(screen, u"archive-"_s + (under ? u"under"_s : u"beside"_s));
    }
}

// A code typed into the account filter and left with Tab is taken at once: its name shows, the list of
// choices closes and the archive is searched for it; a second code typed over it replaces it the same way.
TEST_P(YearsArchiveTest, TheAccountFilterTakesATypedCodeWithTabAndSearches) {
    ReportBooks::Setup setup;
    setup.permissions = {u"attachments.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == ReportBooks::base + "/attachments")
            return ScriptedReply::json(200,
                                       R"({"total":1,"items":[)" + hitJson(1, "receipt.pdf", "pdf") + "]}");
        return std::nullopt;
    });
    auto *screen =
        new ArchiveController(books.books, kit::AttachmentFilter(day("2026-01-01"), day("2026-03-31")));
    host.push(screen);
    showWindow(screen, {1500, 640});
    spinUntil([&] { return screen->found.size() == 1 && !screen->isBusy; }, 5000);
    // Reads the server's record anew at each call, so a stored result would not see later
    // searches.
    const auto searches = [&] { return sentTo(books, "GET", ReportBooks::base + "/attachments"); };
    ASSERT_EQ(searches().size(), 1u);

    // Each left as a user leaves it: with Tab, then with a click on the table.
    const struct {
        // The names are given in both languages because the label shows the one that fits the run.
        // The third entry goes back to the first account after the second, so it is a real change
        // of the filter and a new search is due.
        QString code, id, ar, en;
        bool click;
    } typed[] = {{u"1.1"_s, u"a11"_s, u"الصندوق"_s, u"Cash"_s, false},
                 {u"1.2"_s, u"a12"_s, u"البنك العربي"_s, u"Arab Bank"_s, false},
                 {u"1.1"_s, u"a11"_s, u"الصندوق"_s, u"Cash"_s, true}};
    // Starts at one for the search made when the screen opened.
    size_t asked = 1;
    for (const auto &each : typed) {
        SCOPED_TRACE(each.code.toStdString());
        screen->account->setFocus(Qt::OtherFocusReason);
        // With the old code selected, typing replaces it instead of adding to it.
        screen->account->selectAll();
        typeText(screen->account, each.code);
        // The list must have been open, or finding it closed afterwards would prove nothing.
        ASSERT_TRUE(screen->account->popup->isVisible());
        if (each.click)
            QTest::mouseClick(screen->grid.table()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        else
            QTest::keyClick(screen->account, Qt::Key_Tab);
        spinUntil([&] { return searches().size() > asked && !screen->isBusy; }, 5000);
        // The wait ends at the first new search; the exact count then fails if leaving the field
        // had already started two.
        ASSERT_EQ(searches().size(), asked + 1) << "leaving the field applies the filter";
        ++asked;
        EXPECT_EQ(item(searches().back(), u"accountId"_s), each.id);
        EXPECT_FALSE(screen->account->popup->isVisible());
        EXPECT_EQ(screen->account->nameLabel->text(), kit::Texts::shared().name(each.ar, each.en));
        EXPECT_FALSE(screen->account->hasFocus());
    }
}

// The archive made again after a language switch asks for the account filter applied, also when a code
// typed over it was refused: the copy's list is the account's, under a field that reads as the user left it.
TEST_P(YearsArchiveTest, ItsCopyAfterASwitchKeepsTheAppliedAccount) {
    ReportBooks::Setup setup;
    setup.permissions = {u"attachments.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == ReportBooks::base + "/attachments")
            return ScriptedReply::json(200,
                                       R"({"total":1,"items":[)" + hitJson(1, "receipt.pdf", "pdf") + "]}");
        return std::nullopt;
    });
    const auto searches = [&] { return sentTo(books, "GET", ReportBooks::base + "/attachments"); };
    // Both rounds use the same server record, so searches are counted from a value taken within
    // the round and not from zero.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a code refused over it" : "as applied");
        auto *screen =
            new ArchiveController(books.books, kit::AttachmentFilter(day("2026-01-01"), day("2026-03-31")));
        host.push(screen);
        showWindow(screen, {1500, 640});
        spinUntil([&] { return screen->found.size() == 1 && !screen->isBusy; }, 5000);
        // Taken before the code is typed, so the wait below ends with the filtered search and not
        // with the opening one.
        size_t asked = searches().size();
        screen->account->setFocus(Qt::OtherFocusReason);
        typeText(screen->account, u"1.1"_s);
        QTest::keyClick(screen->account, Qt::Key_Tab);
        spinUntil([&] { return searches().size() > asked && !screen->isBusy; }, 5000);
        ASSERT_EQ(item(searches().back(), u"accountId"_s), u"a11"_s);
        // 8.8 belongs to no account. The field shows it as refused, while a11 remains the filter
        // that was last applied; the copy has to carry both.
        if (refused) {
            screen->account->setFocus(Qt::OtherFocusReason);
            screen->account->selectAll();
            typeText(screen->account, u"8.8"_s);
            QTest::keyClick(screen->account, Qt::Key_Tab);
            ASSERT_TRUE(screen->account->isRefused());
        }
        // Measured again just before the switch, so that exactly one further search can be the
        // copy's.
        asked = searches().size();

        useLanguage(arabic() ? kit::Language::en : kit::Language::ar);
        // The copy is made while the old screen still exists, because it takes over that screen's
        // state. The old one is deleted before the copy is shown, so it cannot add a search of its
        // own to the count.
        auto *copy = qobject_cast<ArchiveController *>(screen->freshCopy());
        ASSERT_TRUE(copy);
        delete screen;
        host.push(copy);
        showWindow(copy, {1500, 640});
        spinUntil([&] { return searches().size() > asked && !copy->isBusy; }, 5000);
        ASSERT_EQ(searches().size(), asked + 1);
        EXPECT_EQ(item(searches().back(), u"accountId"_s), u"a11"_s) << "the copy lists the account's";
        // The text and its refusal are kept as they were, although the search just checked used
        // a11 in both rounds.
        EXPECT_EQ(copy->account->text(), refused ? u"8.8"_s : u"1.1"_s);
        EXPECT_EQ(copy->account->isRefused(), refused);
        saveScreenshot(copy, refused ? u"archive-copy-refused"_s : u"archive-copy"_s);
        // The copy goes and the run's own language returns, so the second round starts under the
        // same conditions as the first.
        delete copy;
        useLanguage(GetParam());
    }
}
