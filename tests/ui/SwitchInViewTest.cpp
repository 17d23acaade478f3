// A live language switch makes again only what is in view: the tab shown takes the fresh copy of its top
// screen at once, every other screen keeps what it has (a typed draft) until it comes into view, the tab
// row titles every tab in the new language meanwhile, and the server is asked nothing for a tab out of
// view. Closing a tab still built the old way, the tab memory and a restart, the entries under the top of
// a trail, and the lock view through a switch made while the program is locked.
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/StartPage.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/KeptTyping.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/shell/LockView.h"
#include "ui/InvoiceSupport.h"
#include "ui/ShellSupport.h"
#include "ui/ShellTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;

namespace {

const QString typed = u"Rent for March"_s;

} // namespace

class SwitchInViewTest : public ShellFixture {
protected:
    SwitchInViewTest() : ShellFixture(u"switchInView"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.companyReplies["/journals/next-number"] = "12";
    }

    // A switch made while the screen in view still loads (a copy a first switch made) waits for it.
    void switchLanguage() {
        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before.other());
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
    }
    // A kind opened from the menu in a tab of its own, once it has loaded; the requests it sent.
    size_t open(ui::ScreenKind kind) {
        const size_t before = asked();
        if (!app->tab->trail.isEmpty())
            press(Qt::Key_T, Qt::ControlModifier);
        app->makeScreen(kind);
        ui::ScreenController *screen = app->topScreen();
        EXPECT_TRUE(screen);
        spinUntil([&] { return screen && !screen->isBusy; }, 5000);
        letRequestsLand();
        return asked() - before;
    }
    // A new journal entry with a description typed into it, then the focus taken away as a tab switch
    // takes it.
    ui::JournalEntryController *entryWithDraft() {
        open(ui::ScreenKind::journal);
        auto *entry = qobject_cast<ui::JournalEntryController *>(app->topScreen());
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        spinUntil([&] { return entry->numberField->text() == u"12"; }, 3000);
        QTest::mouseClick(entry->descriptionField, Qt::LeftButton);
        typeText(entry->descriptionField, typed);
        return entry;
    }
    void expectInUse(QWidget *view) {
        ASSERT_TRUE(view);
        EXPECT_EQ(view->layoutDirection(), ui::interfaceDirection());
    }
};

// Three tabs: a journal entry with a typed description and an item card out of view, the journal list in
// view. Each round switches once or twice from the list's tab, then brings the entry's tab into view.
TEST_P(SwitchInViewTest, OnlyTheTabInViewIsMadeAgainAndAHiddenOneTakesItsCopyWhenShown) {
    openCompany();
    app->main->resize(1240, 780);
    ui::Tab *drafted = app->tab;
    ASSERT_TRUE(entryWithDraft());
    ASSERT_GT(open(ui::ScreenKind::item), 0u) << "the item card reads its stores and lists when made";
    ui::Tab *card = app->tab;
    const size_t listAsks = open(ui::ScreenKind::journals);
    ui::Tab *list = app->tab;
    ASSERT_EQ(app->tabs, (QList<ui::Tab *>{drafted, card, list}));

    for (const int switches : {1, 2}) {
        SCOPED_TRACE(switches);
        ASSERT_EQ(app->tab, list);
        const QPointer<ui::ScreenController> hidden = drafted->trail.last().screen;
        const QPointer<ui::ScreenController> hiddenCard = card->trail.last().screen;
        const QPointer<ui::ScreenController> inView = list->trail.last().screen;
        const size_t before = asked();
        for (int i = 0; i < switches; ++i)
            switchLanguage();
        ui::ScreenController *copy = list->trail.last().screen;
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, inView.data()) << "the screen in view is made again";
        expectInUse(copy);
        spinUntil([&] { return !copy->isBusy; }, 5000);
        letRequestsLand();
        EXPECT_EQ(asked() - before, listAsks * switches) << "only the list in view read the server again";
        EXPECT_EQ(drafted->trail.last().screen, hidden.data());
        EXPECT_EQ(card->trail.last().screen, hiddenCard.data());

        // The tab row reads the new language for the tabs out of view too.
        const QList<ui::FrameState::Item> &items = app->frame->state->items();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0].title, kit::text(u"journal.title"));
        EXPECT_EQ(app->frame->tabRow()->strip()->tabText(0), kit::text(u"journal.title"));
        std::unique_ptr<ui::ScreenController> madeNow(
            ui::screenMakers().value(ui::ScreenKind::item)(app->books, ui::ScreenKind::item));
        EXPECT_EQ(items[1].title, madeNow->screenTitle());
        madeNow.reset();
        letRequestsLand();

        // Ctrl+Tab round to the entry: it shows the language in use, with its draft as typed.
        const size_t shownBefore = asked();
        press(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(app->tab, drafted);
        auto *entry = qobject_cast<ui::JournalEntryController *>(drafted->trail.last().screen);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry == hidden.data(), switches == 2) << "built in the language in use, it stays";
        expectInUse(entry);
        expectInUse(drafted->shell);
        // Put away by the switch of tabs, the description is still the user's typing, taken once left.
        EXPECT_TRUE(ui::holdsUntakenTyping(entry->descriptionField));
        EXPECT_EQ(entry->descriptionField->text(), typed);
        EXPECT_EQ(entry->descriptionField->font().families(), QApplication::font().families());
        for (QWidget *view : drafted->shell->findChildren<QWidget *>()) {
            if (!view->isWindow())
                continue;
            // a popup within the tab
            EXPECT_EQ(view->font().families(), QApplication::font().families())
                << view->metaObject()->className();
        }
        EXPECT_EQ(drafted->shell->font().families(), QApplication::font().families());
        EXPECT_TRUE(entry->hasUnsavedChanges());
        EXPECT_EQ(app->main->windowTitle(), kit::text(u"journal.title") + u"[*]"_s);
        const auto back = drafted->shell->findChild<QToolButton *>(u"back"_s);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text(), kit::text(u"action.back"));
        spinUntil([&] { return !entry->isBusy; }, 5000);
        letRequestsLand();
        EXPECT_LE(asked() - shownBefore, 1u) << "at most the entry's next number";
        saveScreenshot(app->main, u"switch-hidden-shown-%1"_s.arg(switches));
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The entry out of view through one more switch, then closed by its tab's close button: it comes
    // into view as made in the language in use to ask about its draft, and goes once discarded.
    ASSERT_EQ(app->tab, list);
    switchLanguage();
    const QPointer<ui::ScreenController> stale = drafted->trail.last().screen;
    // Hovered, the unsaved tab's mark turns into its close button; the pointer first goes elsewhere.
    ui::TabStrip *strip = app->frame->tabRow()->strip();
    QTest::mouseMove(strip, strip->tabRect(2).center());
    QTest::mouseMove(strip, strip->tabRect(0).center());
    spinUntil([&] { return app->frame->tabRow()->markOf(0) == u"close"; }, 3000);
    QToolButton *close = app->frame->tabRow()->closeButton(0);
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    ui::Alert *alert = shell_testing::waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(app->tab, drafted);
    EXPECT_NE(drafted->trail.last().screen, stale.data());
    expectInUse(drafted->trail.last().screen);
    EXPECT_EQ(alert->messageLabel()->text(), kit::text(u"journal.unsaved"));
    EXPECT_EQ(alert->layoutDirection(), ui::interfaceDirection());
    ASSERT_EQ(alert->buttons().size(), 2);
    EXPECT_EQ(alert->buttons()[1]->text(), kit::text(u"action.discard"));
    saveScreenshot(alert, u"switch-close-stale"_s);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    spinUntil([&] { return app->tabs.size() == 2; }, 3000);
    EXPECT_EQ(app->tabs, (QList<ui::Tab *>{card, list}));
}

// A question a screen out of view asks in a sheet (a job of its that ended meanwhile) is answered first:
// the screen keeps the sheet through a switch and when its tab is shown, and takes its fresh copy, with
// its draft, once the sheet is answered.
TEST_P(SwitchInViewTest, AScreenWithASheetOpenIsMadeAgainOnceTheSheetIsAnswered) {
    openCompany();
    app->main->resize(1240, 780);
    ui::Tab *drafted = app->tab;
    const QPointer<ui::JournalEntryController> entry = entryWithDraft();
    ASSERT_TRUE(entry);
    open(ui::ScreenKind::journals);
    Started<bool> asked = start(ui::confirmDestructive(entry, u"?"_s, kit::text(u"action.discard")));
    ui::Alert *alert = shell_testing::waitForAlert();
    ASSERT_TRUE(alert);
    switchLanguage();
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(app->tab, drafted);
    EXPECT_EQ(drafted->trail.last().screen, entry.data()) << "the sheet is answered first";
    ASSERT_TRUE(alert->isVisible());
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    EXPECT_FALSE(asked.result());
    spinUntil([&] { return drafted->trail.last().screen != entry.data(); }, 3000);
    auto *copy = qobject_cast<ui::JournalEntryController *>(drafted->trail.last().screen);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, entry.data());
    expectInUse(copy);
    EXPECT_EQ(copy->draft.description, typed);
    EXPECT_EQ(drafted->shell->shown(), copy);
}

// The card's tab, out of view through a switch, is remembered as it is and reopens at the next start in
// the language then in use.
TEST_P(SwitchInViewTest, TheTabMemoryKeepsTabsOutOfViewThroughASwitchAndARestart) {
    openCompany();
    open(ui::ScreenKind::item);
    ui::Tab *card = app->tab;
    open(ui::ScreenKind::journals);
    const ui::TabMemory::Saved before = ui::TabMemory::collect(app->tabs, app->tab);
    ASSERT_EQ(before.tabs.size(), 2);
    const QPointer<ui::ScreenController> hidden = card->trail.last().screen;
    switchLanguage();
    app->saveTabs();
    EXPECT_EQ(card->trail.last().screen, hidden.data());
    EXPECT_EQ(ui::TabMemory::collect(app->tabs, app->tab), before);
    ASSERT_EQ(ui::TabMemory(&settings).load(*app->books), before);

    const kit::Language inUse = kit::Texts::shared().language();
    app.reset();
    settleEvents();
    app = std::make_unique<ui::AppController>(&settings);
    openCompany();
    spinUntil([&] { return app->tabs.size() == 2 && app->topScreen(); }, 5000);
    ASSERT_EQ(app->tabs.size(), 2);
    EXPECT_EQ(ui::TabMemory::collect(app->tabs, app->tab), before);
    EXPECT_EQ(kit::Texts::shared().language(), inUse);
    for (ui::Tab *each : std::as_const(app->tabs)) {
        app->select(each);
        expectInUse(each->trail.last().screen);
        EXPECT_EQ(each->title, each->trail.last().screen->screenTitle());
    }
}

// The start page in view is made again in the new language and asks for the day's cheques once.
TEST_P(SwitchInViewTest, TheStartPageAsksForTheDueChequesOnceASwitch) {
    server.grant(R"(["journals.view","treasury.view","accounts.view","reports.view"])");
    server.companyReplies["/cheques/due"] = R"({"issuedOutstanding":{"count":0,"amount":"0"},)"
                                            R"("receivedInSafe":{"count":3,"amount":"1500.5"},)"
                                            R"("receivedUnderCollection":{"count":2,"amount":"12000"}})";
    const auto asks = [this] {
        const std::vector<testing_support::RecordedRequest> requests = server.server.requests();
        return std::count_if(requests.begin(), requests.end(), [](const testing_support::RecordedRequest &r) {
            return r.path == "/api/v1/workspaces/w1/companies/c1/cheques/due";
        });
    };
    openCompany();
    spinUntil([&] { return asks() == 1; }, 5000);
    letRequestsLand();
    ASSERT_EQ(asks(), 1);
    switchLanguage();
    letRequestsLand();
    EXPECT_EQ(asks(), 2) << "one start page made again, one request";
    auto *page = app->main->findChild<ui::StartPage *>();
    ASSERT_TRUE(page);
    spinUntil([&] { return page->isLoaded(); }, 5000);
    expectInUse(page);
    saveScreenshot(app->main, u"start-page-switched"_s);
}

// The employee card is made once the company's sections are read, after the restore has ended: it lands
// on its own tab and the remembered selection stays.
TEST_P(SwitchInViewTest, ARestartSelectsTheRememberedTabThoughACardIsMadeAfterARead) {
    server.grant(R"(["journals.view","employees.view","accounts.view","reports.view"])");
    openCompany();
    app->makeScreen(ui::ScreenKind::employee);
    spinUntil([&] { return app->topScreen() != nullptr; }, 5000);
    ASSERT_TRUE(app->topScreen());
    letRequestsLand();
    open(ui::ScreenKind::journals);
    ASSERT_EQ(app->tabs.size(), 2);
    app->saveTabs();
    const ui::TabMemory::Saved before =
        ui::TabMemory(&settings).load(*app->books).value_or(ui::TabMemory::Saved{});
    ASSERT_EQ(before.tabs.size(), 2);
    ASSERT_EQ(before.selected, 1) << "the journal list's tab was in view";

    app.reset();
    settleEvents();
    app = std::make_unique<ui::AppController>(&settings);
    openCompany();
    spinUntil([&] { return app->tabs.size() == 2 && !app->tabs[0]->trail.isEmpty(); }, 5000);
    ASSERT_EQ(app->tabs.size(), 2);
    ASSERT_FALSE(app->tabs[0]->trail.isEmpty()) << "the card came";
    EXPECT_EQ(app->tabs[0]->trail.first().kind, ui::ScreenKind::employee);
    letRequestsLand();
    EXPECT_EQ(app->tab.data(), app->tabs[1]) << "the tab that was in view is in view again";
    EXPECT_EQ(app->frame->state->selected(), app->tabs[1]->key);
}

// A journal entry pushed over the journal list: a switch makes again the entry in view only; the list
// under it takes its copy when Back brings it to the top, and reads its rows again then.
TEST_P(SwitchInViewTest, AnEntryUnderTheTopIsMadeAgainWhenItComesToTheTop) {
    openCompany();
    app->main->resize(1240, 780);
    open(ui::ScreenKind::journals);
    ui::Tab *tab = app->tab;
    const QPointer<ui::ScreenController> under = tab->trail.last().screen;
    app->push(new ui::JournalEntryController(app->books), std::nullopt);
    ui::ScreenController *top = app->topScreen();
    spinUntil([&] { return !top->isBusy; }, 5000);
    letRequestsLand();

    const size_t before = asked();
    switchLanguage();
    ASSERT_EQ(tab->trail.size(), 2);
    EXPECT_NE(tab->trail.last().screen, top);
    expectInUse(tab->trail.last().screen);
    EXPECT_EQ(tab->trail.first().screen, under.data()) << "out of view, it waits";
    spinUntil([&] { return !tab->trail.last().screen->isBusy; }, 5000);
    letRequestsLand();
    const size_t afterSwitch = asked();

    QToolButton *back = tab->shell->findChild<QToolButton *>(u"back"_s);
    ASSERT_TRUE(back);
    QTest::mouseClick(back, Qt::LeftButton);
    spinUntil([&] { return tab->trail.size() == 1; }, 3000);
    ASSERT_EQ(tab->trail.size(), 1);
    ui::ScreenController *list = tab->trail.first().screen;
    EXPECT_NE(list, under.data());
    expectInUse(list);
    EXPECT_EQ(list->parentWidget() ? list->parentWidget()->layoutDirection() : Qt::LayoutDirectionAuto,
              ui::interfaceDirection());
    spinUntil([&] { return !list->isBusy; }, 5000);
    letRequestsLand();
    EXPECT_GT(asked(), afterSwitch) << "the list reads its rows as it is made again";
    EXPECT_GE(afterSwitch, before);
    saveScreenshot(app->main, u"switch-under-top"_s);
}

// Locked with a refused password, the language switched from the keyboard: the lock view reads the new
// language, its direction included, and its error line shows whole; unlocking shows the tab in view as
// made in that language, its draft kept.
TEST_P(SwitchInViewTest, TheLockViewFollowsASwitchAndUnlockingShowsFreshScreens) {
    openCompany();
    showWindow(app->main, QSize(1240, 780));
    ui::Tab *drafted = app->tab;
    ASSERT_TRUE(entryWithDraft());
    const QPointer<ui::ScreenController> before = drafted->trail.last().screen;
    press(Qt::Key_F6);
    ASSERT_TRUE(app->isLocked);
    auto *lock = app->main->findChild<ui::LockView *>();
    ASSERT_TRUE(lock);
    QTest::keyClicks(lock->passwordField(), u"nope"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    spinUntil([&] { return !lock->isBusy() && lock->error(); }, 5000);
    ASSERT_TRUE(lock->error());

    switchLanguage();
    ASSERT_TRUE(app->isLocked);
    EXPECT_EQ(drafted->trail.last().screen, before.data()) << "nothing is made behind the lock";
    expectInUse(lock);
    EXPECT_EQ(lock->passwordField()->placeholderText(), kit::text(u"login.password"));
    EXPECT_EQ(lock->unlockButton()->text(), kit::text(u"action.unlockProgram"));
    EXPECT_EQ(lock->logoutButton()->text(), kit::text(u"action.logout"));
    EXPECT_EQ(lock->error(), kit::text(u"error.auth.invalidCredentials"));
    EXPECT_EQ(app->main->windowTitle(),
              kit::text(u"main.title") + u" - "_s + kit::text(u"app.name") + u"[*]"_s);
    EXPECT_TRUE(lock->passwordField()->hasFocus());

    QLabel *line = nullptr;
    for (QLabel *label : lock->findChildren<QLabel *>())
        if (label->text() == lock->error())
            line = label;
    ASSERT_TRUE(line);
    spinUntil([&] { return line->isVisible() && line->height() >= line->heightForWidth(line->width()); },
              3000);
    EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the whole text, every line of it";
    EXPECT_TRUE(wholeInView(line));
    // The text is centred, in the direction of the language in use.
    const double centre = inkCentre(line);
    EXPECT_NEAR(centre, 0.5, 0.1);
    saveScreenshot(app->main, u"locked-after-switch"_s);

    QTest::keyClicks(lock->passwordField(), u"secret"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    spinUntil([&] { return !app->isLocked; }, 5000);
    ASSERT_FALSE(app->isLocked);
    auto *entry = qobject_cast<ui::JournalEntryController *>(drafted->trail.last().screen);
    ASSERT_TRUE(entry);
    EXPECT_NE(entry, before.data());
    expectInUse(entry);
    EXPECT_EQ(entry->draft.description, typed);
    EXPECT_EQ(app->main->windowTitle(), kit::text(u"journal.title") + u"[*]"_s);
    saveScreenshot(app->main, u"unlocked-after-switch"_s);
}

// Each screen that offers the company's stores and item lists reads them as it opens; after a switch every
// tab's copy, shown in turn, takes those of the screen it stands for and reads them no more.
TEST_P(SwitchInViewTest, EveryScreenReadsTheStoresAndItemListsAsItOpensAndItsCopyTakesThem) {
    server.grant(R"(["sales.view","purchases.view","stock.view","items.view","journals.view",)"
                 R"("accounts.view","reports.view"])");
    const auto reads = [this](const std::string &tail) {
        const std::vector<testing_support::RecordedRequest> requests = server.server.requests();
        return std::count_if(
            requests.begin(), requests.end(), [&](const testing_support::RecordedRequest &r) {
                return r.method == "GET" && r.path == "/api/v1/workspaces/w1/companies/c1" + tail;
            });
    };
    openCompany();
    app->main->resize(1240, 780);
    for (const ui::ScreenKind kind :
         {ui::ScreenKind::sales, ui::ScreenKind::purchases, ui::ScreenKind::stockIn, ui::ScreenKind::item}) {
        const auto storesBefore = reads("/stores");
        const auto listsBefore = reads("/item-lists");
        open(kind);
        EXPECT_EQ(reads("/item-lists"), listsBefore + 1) << "each screen reads the lists itself";
        if (kind != ui::ScreenKind::item) {
            EXPECT_EQ(reads("/stores"), storesBefore + 1) << "each document reads the stores itself";
        }
    }
    ASSERT_EQ(app->tabs.size(), 4);
    const auto stores = reads("/stores");
    const auto lists = reads("/item-lists");

    switchLanguage();
    for (int shown = 0; shown < 4; ++shown) {
        press(Qt::Key_Tab, Qt::ControlModifier);
        ui::ScreenController *copy = app->topScreen();
        ASSERT_TRUE(copy);
        expectInUse(copy);
        spinUntil([&] { return !copy->isBusy; }, 5000);
        letRequestsLand();
    }
    EXPECT_EQ(reads("/stores"), stores) << "every copy took the stores of the screen it stands for";
    EXPECT_EQ(reads("/item-lists"), lists);
}

UI_BOTH_LANGUAGES(SwitchInViewTest);
