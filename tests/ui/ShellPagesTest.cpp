// The tab shell, the start page, the password form and the search palette's hits and document search.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/StartPage.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"
#include "support/HeldReplies.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <atomic>

using namespace ui;
using namespace ui_testing;
using namespace testing_support;
using namespace Qt::Literals::StringLiterals;

namespace {

// Prefix of the paths the scripted handlers compare a request with, so a request for another
// workspace or company falls through to their default reply.
const std::string company = "/api/v1/workspaces/w1/companies/c1";

// Runs the event loop until the condition holds or the time is up, then evaluates it once more.
// The result is therefore the state at the end, so a condition passed here should stay true once
// reached.
bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    spinUntil(done, timeoutMs);
    return done();
}

// A screen that carries nothing but a command list, enough to feed the shell's top bar.
// freshCopy() hands out a new object holding a copy of the same list.
class CommandScreen : public ScreenController {
public:
    explicit CommandScreen(CommandList list) : list(std::move(list)) {}
    CommandList list;
    CommandList commands() override { return list; }
    ScreenController *freshCopy() override { return new CommandScreen(list); }
};

// The enabled state is captured by value when the command is made, so a command built with false
// stays disabled for its whole life.
Command command(const char *id, bool enabled = true) {
    return Command{
        .id = QString::fromLatin1(id), .icon = u"printer"_s, .isEnabled = [enabled] { return enabled; }};
}

// Flattens the buttons to their ids. An entry without a value is a separator and becomes "|", so
// one comparison covers order, separators and missing commands together.
QStringList idsOf(const ShellState::Buttons &buttons) {
    QStringList ids;
    for (const auto &button : buttons)
        ids.append(button ? button->id : u"|"_s);
    return ids;
}

// Answers the books' reads with the chart of accounts given, the user's defaults and the currency, and an
// empty list for anything else.
void serveAccounts(OpenBooks &open, std::string accounts) {
    // The handler runs for later requests, after this function has returned, which is why the
    // chart is moved into the closure instead of being referenced.
    open.auth.onAuthorised([accounts = std::move(accounts)](const RecordedRequest &request) {
        if (request.path == company + "/accounts")
            return ScriptedReply::json(200, accounts);
        if (request.path == company + "/user-defaults/mine")
            return ScriptedReply::json(200, R"({"userId":"u1"})");
        if (request.path == company + "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        return ScriptedReply::json(200, "[]");
    });
}

// The test framework builds a new fixture for each test and language, so replies scripted and
// requests recorded in one run do not reach the next.
class ShellPagesTest : public BothLanguages {
protected:
    OpenBooks open;
};

} // namespace

// Goes from an empty shell to one showing a screen and back. RecordingApp writes down each call as
// text, so the clicks on commands, crumbs and the back button can be checked as one ordered list.
TEST_P(ShellPagesTest, TheShellsTopBarForwardsToTheApplication) {
    RecordingApp app(open.books());
    ShellController shell(app.books, &app);
    showWindow(&shell, QSize(1000, 700));
    EXPECT_FALSE(shell.top()->isVisible()); // no screen: no top bar, the start page fills the shell
    EXPECT_TRUE(qobject_cast<StartPage *>(shell.shown()));
    EXPECT_EQ(shell.shown()->height(), shell.height());

    // In a command list, an optional without a value marks a separator.
    const std::optional<Command> separator;
    CommandScreen screen({command("preview"), separator, command("print", false), separator,
                          Command{.id = u"hidden"_s, .inToolbar = false}});
    // The command with inToolbar false drops out, and the separator before it goes too, since
    // nothing follows it: the list gives "preview | print", not "preview | print |".
    EXPECT_EQ(idsOf(ShellState::buttonsOf(&screen)), (QStringList{u"preview"_s, u"|"_s, u"print"_s}));
    CommandScreen leading({separator, command("a")});
    // A separator at the front is kept by buttonsOf(), unlike one left at the end.
    EXPECT_EQ(idsOf(ShellState::buttonsOf(&leading)), (QStringList{u"|"_s, u"a"_s}));

    // Of the three titles, the first two become the links crumb0 and crumb1, and the last becomes
    // the plain label lastCrumb.
    shell.state->set({u"Journal entries"_s, u"Journal 12"_s, u"Statement"_s}, ShellState::buttonsOf(&screen));
    shell.show(&screen);
    settleLayout(&shell);
    EXPECT_TRUE(shell.top()->isVisible());
    const QList<QAction *> shownCommands = shell.top()->commandBar()->actions();
    // Two separators went into the command list, and one is left in the bar itself, matching the
    // list from buttonsOf().
    EXPECT_EQ(std::count_if(shownCommands.begin(), shownCommands.end(),
                            [](const QAction *action) { return action->isSeparator(); }),
              1);
    auto *print = shell.top()->findChild<QToolButton *>(u"command.print"_s);
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->isEnabled());
    // A click on a disabled button must do nothing. It comes first, so a stray "runCommand print"
    // would show at the head of the recorded calls.
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(shell.top()->findChild<QToolButton *>(u"command.preview"_s), Qt::LeftButton);
    QTest::mouseClick(shell.top()->findChild<QToolButton *>(u"crumb1"_s), Qt::LeftButton);
    QTest::mouseClick(shell.top()->findChild<QToolButton *>(u"crumb0"_s), Qt::LeftButton);
    QTest::mouseClick(shell.top()->findChild<QToolButton *>(u"back"_s), Qt::LeftButton);
    // A crumb passes on its own index, so crumb1 asks for "popTo 1" and crumb0 for "popTo 0". The
    // full list also proves that no click forwards twice.
    EXPECT_EQ(app.calls, (QStringList{u"runCommand preview"_s, u"popTo 1"_s, u"popTo 0"_s, u"goBack"_s}));
    EXPECT_EQ(shell.top()->findChild<QLabel *>(u"lastCrumb"_s)->text(), u"Statement"_s);
    EXPECT_EQ(shell.top()->findChild<QToolButton *>(u"crumb3"_s), nullptr); // the last is no link
    saveScreenshot(&shell, u"shell"_s);

    shell.show(nullptr); // the screen is the tab's: taken out, not deleted
    EXPECT_EQ(screen.parent(), nullptr);

    // Escape is tested on a bare window with no child to take the key first, so the press has to
    // come through onEscape exactly once.
    MainWindow window;
    int escapes = 0;
    window.onEscape = [&escapes] { ++escapes; };
    showWindow(&window, QSize(400, 300));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
}

// Covers three outcomes: no permission, a served summary and a server error. isLoaded() becomes
// true in each of them, so it means that loading has ended, not that there are cheques to show.
TEST_P(ShellPagesTest, TheStartPageShowsTodaysChequesToTreasuryUsers) {
    {
        // Has the permission but is not shown. It stays unloaded and sends nothing, because
        // loading starts with showing the page, not with constructing it.
        StartPage hidden(open.books({u"treasury.view"_s}));
        StartPage page(open.books());
        showWindow(&page, QSize(600, 400));
        // Without the permission the page still reports itself loaded, though it asked the server
        // for nothing and holds no cheques.
        EXPECT_TRUE(waitFor([&page] { return page.isLoaded(); }, 2000));
        EXPECT_FALSE(page.cheques());
        EXPECT_FALSE(hidden.isLoaded());
        EXPECT_TRUE(open.server.requests().empty()); // neither the refused one nor the one never shown
    }
    open.auth.onAuthorised([](const RecordedRequest &request) {
        if (request.path == company + "/cheques/due")
            return ScriptedReply::json(200, R"({"issuedOutstanding":{"count":0,"amount":"0"},)"
                                            R"("receivedInSafe":{"count":3,"amount":"1500.5"},)"
                                            R"("receivedUnderCollection":{"count":2,"amount":"12000"}})");
        return ScriptedReply::error(404, "notFound");
    });
    StartPage page(open.books({u"treasury.view"_s}));
    showWindow(&page, QSize(1000, 640));
    ASSERT_TRUE(waitFor([&page] { return page.isLoaded(); }, 5000));
    settleLayout(&page);
    // The card's content depends on these figures, so the test stops here if they are missing.
    ASSERT_TRUE(page.cheques());
    EXPECT_TRUE(page.card()->isVisible());
    EXPECT_EQ(page.card()->pos(), QPoint(12, 12)); // top left in both languages
    QStringList texts;
    for (QLabel *label : page.card()->findChildren<QLabel *>())
        texts.append(label->text());
    // Amounts arrive as plain decimal strings and are shown with grouping and three decimals:
    // "12000" becomes 12,000.000 and "1500.5" becomes 1,500.500. The digits are the same in both
    // languages.
    EXPECT_TRUE(texts.contains(u"12,000.000"_s));
    EXPECT_TRUE(texts.contains(u"1,500.500"_s));
    EXPECT_TRUE(texts.contains(u"0.000"_s));
    ASSERT_FALSE(open.server.requests().empty());
    // The request has to carry today's date as its limit. Only the presence of the parameter is
    // checked, so others may stand beside it.
    EXPECT_NE(open.server.requests().back().query.find("until=" + kit::Day::today().iso().toStdString()),
              std::string::npos);
    // The bars scale with the page.
    EXPECT_DOUBLE_EQ(StartPage::bars(QSizeF(1000, 500))[0].left(), 60);
    EXPECT_DOUBLE_EQ(StartPage::bars(QSizeF(1000, 500))[4].top(), 200);
    saveScreenshot(&page, u"start-page"_s);

    // Replaces the earlier handler, so the next page meets a failing server. The failure leaves
    // the card hidden instead of showing it with zeros.
    open.auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(500, "server.error"); });
    StartPage failed(open.books({u"treasury.view"_s}));
    showWindow(&failed, QSize(600, 400));
    ASSERT_TRUE(waitFor([&failed] { return failed.isLoaded(); }, 5000));
    EXPECT_FALSE(failed.cheques());
    EXPECT_FALSE(failed.card()->isVisible());
}

// The same form serves two uses: without a name it changes the user's own password and asks for
// the current one, and with a name it sets someone else's and has no current field.
TEST_P(ShellPagesTest, ThePasswordFormChecksTheRepetitionBeforeSaving) {
    QWidget owner;
    showWindow(&owner, QSize(600, 400));
    QStringList saved;
    // Stands in for the real save and records "current>new", so the size of the list tells whether
    // the form let a case through. The strings are taken by value, which keeps them alive in the
    // coroutine's own frame.
    auto save = [&saved](QString current, QString replacement) -> QCoro::Task<void> {
        saved.append(current + u'>' + replacement);
        co_return;
    };
    PasswordForm own(&owner, std::nullopt, save, [] {});
    EXPECT_EQ(own.fields()->rowCount(), 3);
    own.open();
    settleEvents();
    EXPECT_TRUE(own.findChildren<QLabel *>().first()->text() == kit::Texts::shared()(u"map.1.13"));
    typeText(own.currentField(), u"old"_s);
    struct Case {
        QString typed, again;
        QString refusal; // empty: saved
    };
    // A trailing space and a different letter case both count as a difference. Two empty fields
    // match each other, so they need a refusal of their own. The accepted pair comes last and has
    // to clear the message left by the case before it.
    for (const Case &c : {Case{u"New1"_s, u"New1 "_s, u"error.client.passwordsDiffer"_s},
                          Case{u"New1"_s, u"new1"_s, u"error.client.passwordsDiffer"_s},
                          Case{QString(), QString(), u"error.client.passwordEmpty"_s},
                          Case{u"New1"_s, u"New1"_s, QString()}}) {
        own.newField()->setText(c.typed);
        own.againField()->setText(c.again);
        // The count is taken before the click, so each case is judged by what it adds: one entry
        // if saved, none if refused.
        const auto before = saved.size();
        QTest::mouseClick(own.confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&own] { return !own.isBusy(); }, 2000));
        EXPECT_EQ(own.error(), c.refusal.isEmpty() ? QString() : kit::Texts::shared()(c.refusal));
        EXPECT_EQ(saved.size(), before + (c.refusal.isEmpty() ? 1 : 0)) << c.typed.toStdString();
    }
    // The current password was typed once, before the loop, so finding it here also shows that the
    // three refusals left that field alone.
    EXPECT_EQ(saved.last(), u"old>New1"_s);
    saveScreenshot(&own, u"password-form"_s);
    // Makes the later check meaningful: the undo history has to exist first, or finding it gone
    // after done() would prove nothing.
    EXPECT_TRUE(own.currentField()->isUndoAvailable());
    own.done(QDialog::Accepted);
    // Nothing typed stays behind, not even in a field's undo history.
    EXPECT_TRUE(own.currentField()->text().isEmpty());
    EXPECT_TRUE(own.newField()->text().isEmpty());
    EXPECT_FALSE(own.currentField()->isUndoAvailable());

    // With a name given there are two rows instead of three, and currentField() returns null, so a
    // caller has to check it before use.
    PasswordForm other(&owner, u"Mona Adel"_s, save, [] {});
    EXPECT_EQ(other.fields()->rowCount(), 2);
    EXPECT_EQ(other.currentField(), nullptr);
    EXPECT_TRUE(other.findChildren<QLabel *>().first()->text().endsWith(u" - Mona Adel"_s));
}

// Screens are matched by title and accounts by code or name, both limited by permission. The
// served chart has a heading (a1), a usable account (a2) and an inactive one without an English
// name (a3).
TEST_P(ShellPagesTest, SearchHitsListAllowedScreensAndAccounts) {
    serveAccounts(open, R"([{"id":"a1","code":"1","nameAr":"الأصول","nameEn":"Assets","type":"general",)"
                        R"("class":"assets","isGroup":true,"isActive":true},)"
                        R"({"id":"a2","code":"1.2","nameAr":"الصندوق","nameEn":"Cash box","type":"general",)"
                        R"("class":"assets","isGroup":false,"isActive":true},)"
                        R"({"id":"a3","code":"1.3","nameAr":"صندوق قديم","type":"general",)"
                        R"("class":"assets","isGroup":false,"isActive":false}])");
    auto books = open.books({u"accounts.view"_s, u"reports.view"_s});
    // Fetches the served chart, which the account lookups below depend on.
    run(books->refresh());
    RecordingApp app(books);
    const SearchHits hits(books, &app);
    // Under these two permissions the codes 1.07, 6.01 and 2 stay out of the list while 2.15 gets
    // in.
    EXPECT_FALSE(hits.screenCodes.contains(u"1.07"_s));
    EXPECT_FALSE(hits.screenCodes.contains(u"6.01"_s));
    EXPECT_FALSE(hits.screenCodes.contains(u"2"_s));
    EXPECT_TRUE(hits.screenCodes.contains(u"2.15"_s));
    // Text of nothing but blanks counts as no search and finds nothing, instead of matching
    // everything.
    EXPECT_TRUE(hits.hits(u"  \t"_s).isEmpty());
    // Found by either language's title, and accounts by code or name, without headings or inactive ones.
    EXPECT_TRUE(hits.hits(u"ميزان"_s).contains(SearchHit::screen(u"2.15"_s)));
    EXPECT_TRUE(hits.hits(u"trial"_s).contains(SearchHit::screen(u"2.15"_s)));
    // The word occurs in the names of both a2 and a3. One result therefore proves that the
    // inactive a3 was filtered out.
    const QList<SearchHit> boxes = hits.hits(u"صندوق"_s);
    ASSERT_EQ(boxes.size(), 1);
    // An account hit's id is the letter "a" followed by the account's own id, so "a" and "a2" give
    // "aa2".
    EXPECT_EQ(boxes[0].id(), u"aa2"_s);
    EXPECT_TRUE(hits.hits(u"١"_s).contains(boxes[0])); // Arabic-Indic digits reach the searches

    RecordingApp locked(books);
    locked.locked = true;
    // A locked program offers no screens, although the books and their permissions are the same as
    // above.
    EXPECT_TRUE(SearchHits(books, &locked).screenCodes.isEmpty());
    // These books hold just one of the two permissions and have not been refreshed. The accounts
    // pointer is then null, so code that reads it must check first.
    EXPECT_EQ(SearchHits(open.books({u"accounts.view"_s}), &app).accounts, nullptr);

    struct Case {
        QString text;
        bool number;
    };
    // A document number is one to nine digits, or two groups of digits around a single slash.
    // Outer blanks are ignored: " 12 " passes. Ten digits, a slash at either end, a hyphen or a
    // second slash fail, and so do Arabic-Indic digits, since this check does not convert them.
    for (const Case &c :
         {Case{u"2024/15"_s, true}, Case{u" 12 "_s, true}, Case{u"123456789"_s, true},
          Case{u"1234567890"_s, false}, Case{u"12/"_s, false}, Case{u"/12"_s, false}, Case{u"12-15"_s, false},
          Case{u"1/2/3"_s, false}, Case{u"١٢"_s, false}, Case{QString(), false}})
        EXPECT_EQ(SearchHits::isDocumentNumber(c.text), c.number) << c.text.toStdString();
}

// The reply for "12" is forced to arrive after the one for "123", so a palette that simply showed
// the latest arrival would end up with the wrong document.
TEST_P(ShellPagesTest, ThePaletteAsksForDocumentsAfterAPauseAndDropsLateAnswers) {
    // Written by the server's handler and read by the test while it waits, hence atomic.
    std::atomic<int> asked{0};
    // The answer for "12" is held back until the test lets it go, once the answer for "123" shows.
    testing_support::ServerGate gate(false);
    std::atomic<bool> lateSent{false};
    open.auth.onAuthorised([&](const RecordedRequest &request) {
        if (request.path != company + "/reports/documents")
            return ScriptedReply::json(200, "[]");
        ++asked;
        // The whole query is compared, so a search for "1" or "123" gets the other reply. A
        // wrongly sent early request would thus be noticed in the count as well as in the results.
        const bool first = request.query == "number=12";
        ScriptedReply reply = ScriptedReply::json(
            200, first ? R"([{"type":"journal","id":"j12","number":"12","date":"2025-02-01","amount":"0",)"
                         R"("isVoided":false}])"
                       : R"([{"type":"journal","id":"j123","number":"123","date":"2025-02-03",)"
                         R"("amount":"250.5","isVoided":true}])");
        if (first)
            reply.held = [&gate, &lateSent] {
                gate.pass();
                lateSent = true;
            };
        return reply;
    });
    auto books = open.books({u"reports.view"_s});
    RecordingApp app(books);
    QList<SearchHit> chosen;
    int closes = 0;
    SearchPalette palette(
        SearchHits(books, &app), [&chosen](const SearchHit &hit) { chosen.append(hit); },
        [&closes] { ++closes; });
    showWindow(&palette, QSize(900, 560));
    EXPECT_TRUE(palette.field()->hasFocus());

    // Typing quickly asks once, for the whole number.
    typeText(palette.field(), u"1"_s);
    // Follows "1" within the pause, so the pause starts over and a single request for "12" goes
    // out instead of one for each key.
    typeText(palette.field(), u"2"_s);
    EXPECT_TRUE(waitFor([&] { return asked.load() == 1; }, 3000)); // "12" is on its way, slowly
    typeText(palette.field(), u"3"_s);
    // The reply for "12" is still held at this point, so a document shown here can only come from
    // the request for "123".
    EXPECT_TRUE(waitFor([&palette] { return !palette.results().isEmpty(); }, 3000));
    // The answer for "12" arrives late and is dropped.
    gate.open();
    EXPECT_TRUE(waitFor([&] { return lateSent.load(); }, 3000));
    QTest::qWait(100);
    // One result, not two: the late answer neither replaces the shown hit nor is added to it.
    ASSERT_EQ(palette.results().size(), 1);
    // A document hit's id joins the letter "d", the type and the document's id: "d", "journal" and
    // "j123".
    EXPECT_EQ(palette.results()[0].id(), u"djournalj123"_s);
    EXPECT_EQ(asked.load(), 2);
    saveScreenshot(&palette, u"palette-documents"_s);

    QTest::keyClick(palette.field(), Qt::Key_Down);
    // Results arrive without the first row being passed over: one press of Down lands on index 0,
    // and Return then hands that row to the choose callback.
    EXPECT_EQ(palette.selected(), 0);
    QTest::keyClick(palette.field(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    QTest::keyClick(palette.field(), Qt::Key_Escape);
    // The close callback has run once after Return and Escape together.
    EXPECT_EQ(closes, 1);

    // Without the permission nothing is ever sent.
    auto plain = open.books({u"accounts.view"_s});
    // The permission comes from the books given to SearchHits, not from the application, whose own
    // books may view reports. Both callbacks are left empty.
    SearchPalette quiet(SearchHits(plain, &app), {}, {});
    showWindow(&quiet, QSize(900, 560));
    // Valid as a document number, so the missing permission is what holds the request back, not
    // the text.
    typeText(quiet.field(), u"77"_s);
    QTest::qWait(SearchPalette::documentPauseMs + 50); // past the pause: it would have asked by now
    EXPECT_EQ(asked.load(), 2);
    EXPECT_TRUE(quiet.findChild<QLabel *>(u"none"_s)->isVisible());
    QTest::keyClick(quiet.field(), Qt::Key_Return); // no results: nothing happens
}

// The panel ends with its last row, however many rows it holds, and its shadow fades from the panel's edge:
// no band of one grey under the results.
TEST_P(ShellPagesTest, ThePalettesPanelEndsWithItsLastRowAndItsShadowFadesFromItsEdge) {
    auto books = open.books({u"accounts.view"_s, u"reports.view"_s});
    RecordingApp app(books);
    SearchPalette palette(SearchHits(books, &app), {}, {});
    showWindow(&palette, QSize(900, 560));
    // Mean brightness of a pixel. Subtracting it from the backdrop's gives the depth of the
    // shadow, which is positive where the pixel is darker.
    const auto grey = [](QRgb pixel) { return (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0; };
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        // One palette is reused for each text and both appearances, so every list has to replace
        // the one before it. The last text finds nothing, which covers the panel without rows.
        for (const QString &text : {u"a"_s, u"trial"_s, u"ميزان"_s, u"zzzz"_s}) {
            SCOPED_TRACE(text.toStdString());
            // Clears the field through the keyboard, as a user would, so the palette reacts to the
            // emptied field before the next text is typed.
            palette.field()->selectAll();
            QTest::keyClick(palette.field(), Qt::Key_Backspace);
            typeText(palette.field(), text);
            settleLayout(&palette);
            const QRect panel = palette.panel()->geometry();
            // Stays at -1 if there is no row. Otherwise it is the bottom pixel of the lowest row,
            // counted as QRect::bottom() counts: a row at y 100 that is 30 high ends at 129.
            int lastRow = -1;
            for (const QLabel *title : palette.findChildren<QLabel *>(u"title"_s))
                lastRow = std::max(lastRow, title->parentWidget()->mapTo(&palette, QPoint(0, 0)).y() +
                                                title->parentWidget()->height() - 1);
            EXPECT_EQ(lastRow < 0, palette.results().isEmpty());
            if (lastRow >= 0) {
                EXPECT_LE(panel.bottom() - lastRow, 6) << "the panel runs on under its last row";
            }
            const QImage picture = palette.grab().toImage();
            const int x = panel.center().x();
            // The lowest pixel of the same column serves as the reference for a spot the shadow
            // does not reach.
            const double backdrop = grey(picture.pixel(x, picture.height() - 1));
            const double under = backdrop - grey(picture.pixel(x, panel.bottom() + 1));
            const double further = backdrop - grey(picture.pixel(x, panel.bottom() + 9));
            EXPECT_GT(under, 0) << "a shadow under the panel";
            // Eight pixels further down, the shadow must have lost at least a quarter of its
            // depth: if it is 20 deep at the edge, at most 15 may remain.
            EXPECT_LE(further, under * 0.75) << "a band " << under << " deep still " << further << " deep";
            // What the window shows under the panel, once painted, is what a fresh drawing gives: a
            // shorter list leaves nothing of the longer one's shadow behind.
            const auto shown = [&] {
                // Reads what is on the screen, whereas grab() above renders the palette afresh.
                // Comparing the two finds pixels that were not repainted.
                return palette.screen()
                    ->grabWindow(palette.winId())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            };
            const auto column = [&](const QImage &image) {
                QList<QRgb> pixels;
                // The top byte is forced to opaque, because RGB32 pixels carry no meaningful alpha
                // and a difference there would spoil the comparison.
                for (int y = panel.bottom() + 1; y < image.height(); ++y)
                    pixels.append(image.pixel(x, y) | 0xff000000u);
                return pixels;
            };
            const QList<QRgb> drawn = column(picture.convertToFormat(QImage::Format_RGB32));
            // Painting reaches the screen some time after the layout has settled, so the
            // comparison is repeated for up to two seconds.
            EXPECT_TRUE(waitFor([&] { return column(shown()) == drawn; }, 2000))
                << "the window keeps an earlier shadow under the panel";
        }
    }
    // The field still holds the text without hits from the end of the loop, in the light
    // appearance.
    saveScreenshot(&palette, u"palette-none"_s);
    palette.field()->selectAll();
    QTest::keyClick(palette.field(), Qt::Key_Backspace);
    typeText(palette.field(), u"a"_s);
    settleLayout(&palette);
    saveScreenshot(&palette, u"palette-screens"_s);
}

// One very long hit among short ones: its name ends in an ellipsis within its row, and every row keeps its
// icon at the same inset and its code whole, the list no wider than its panel.
TEST_P(ShellPagesTest, ALongHitsNameEndsInAnEllipsisWithinItsRow) {
    serveAccounts(
        open,
        R"([{"id":"a1","code":"1.1.01","nameAr":"الصندوق","nameEn":"Cash box","type":"general",)"
        R"("class":"assets","isGroup":false,"isActive":true},)"
        R"({"id":"a2","code":"1.1.02","nameAr":"شركة الخليج العربي المتحدة للتجارة العامة والمقاولات )"
        R"(الإنشائية والصناعية والاستيراد والتصدير والتوكيلات التجارية المحدودة","nameEn":"Arabian Gulf United Trading, General Contracting, )"
        R"(Import & Export Company Limited","type":"general","class":"assets","isGroup":false,)"
        R"("isActive":true},)"
        R"({"id":"a3","code":"1.1.03","nameAr":"البنك العربي","nameEn":"Arab Bank","type":"general",)"
        R"("class":"assets","isGroup":false,"isActive":true}])");
    auto books = open.books({u"accounts.view"_s, u"reports.view"_s});
    run(books->refresh());
    RecordingApp app(books);
    SearchPalette palette(SearchHits(books, &app), {}, {});
    showWindow(&palette, QSize(900, 560));
    // The common start of the three codes, so the long name and both short ones are listed
    // together.
    typeText(palette.field(), u"1.1.0"_s);
    settleLayout(&palette);
    ASSERT_EQ(palette.results().size(), 3);
    const QList<ElidedLabel *> titles = palette.findChildren<ElidedLabel *>(u"title"_s);
    ASSERT_EQ(titles.size(), 3);
    // Panel and rows are both mapped to the palette's coordinates. Their own geometry is relative
    // to different parents and could not be compared.
    const QRect panel(palette.panel()->mapTo(&palette, QPoint()), palette.panel()->size());
    QList<int> iconEdges;
    for (ElidedLabel *title : titles) {
        QWidget *row = title->parentWidget();
        SCOPED_TRACE(title->text().toStdString());
        const QRect box(row->mapTo(&palette, QPoint()), row->size());
        EXPECT_TRUE(panel.contains(box)) << "the row runs past its panel";
        QStringList cut;
        for (QLabel *label : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label == title)
                continue;
            // The icon is recognised by its maximum width, so a change to that size has to be made
            // here too. Any other label beside the title must be at least as wide as its size
            // hint, or its text counts as cut.
            if (label->maximumWidth() == 18) // the icon
                iconEdges.append(
                    QStyle::visualRect(row->layoutDirection(), row->rect(), label->geometry()).left());
            else if (label->width() < label->sizeHint().width())
                cut.append(label->text());
        }
        EXPECT_EQ(cut, QStringList()) << "a code cut short";
        const bool elided = title->shownText() != title->text();
        // Only the long name has more than 40 characters, in either language, so the length tells
        // which title should be shortened.
        EXPECT_EQ(elided, title->text().size() > 40);
        // The full name is offered as a tooltip just where it is cut; a title that fits has an
        // empty one.
        EXPECT_EQ(title->toolTip(), elided ? title->text() : QString());
    }
    ASSERT_EQ(iconEdges.size(), 3);
    EXPECT_EQ(iconEdges.count(iconEdges.first()), 3) << "every icon at one inset";
    EXPECT_EQ(iconEdges.first(), 10);
    saveScreenshot(&palette, u"palette-long-hit"_s);
}

// Gives the parameterised tests above their languages; without it they would have no parameter to
// run with.
UI_BOTH_LANGUAGES(ShellPagesTest);
