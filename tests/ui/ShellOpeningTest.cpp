// What the shell opens and brings forward: screens refused or reused, records shown in another tab, the
// company opened again or new, the top bar, a statement, a backup restored, and every built screen.
#include "AccountingUI/accounts/AccountsController.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/salesreports/CustomerPricesController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/AppearanceSettings.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/DeleteAccountSheet.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"
#include "ui/ShellSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace ui_testing;
using namespace shell_testing;
using namespace Qt::Literals::StringLiterals;
using ui::AppController;

TEST_P(ShellTest, ScreensStillToComeAreRefusedAndAKindOpenAtATabBottomIsReused) {
    openCompany();
    // The subtraction balances only while the two maker tables share no kind. A kind with an entry
    // in both would be taken off twice, so the right side would come out one short.
    EXPECT_EQ(ui::kindsToCome().size(),
              ui::allScreenKinds().size() - ui::screenMakers().size() - ui::readingMakers().size());
    EXPECT_FALSE(ui::kindsToCome().contains(ui::ScreenKind::statement));
    // A dotted document type yields the part up to and including its dot, so "staff.advance" gives
    // "staff.". A type with no dot gives an empty row, whether or not dotted types begin with it.
    EXPECT_TRUE(ui::documentRow(u"staff.advance"_s) == u"staff."_s);
    EXPECT_TRUE(ui::documentRow(u"staff"_s).isEmpty());
    EXPECT_TRUE(ui::documentRow(u"invoice"_s).isEmpty());
    // This document type opens no screen here, so the call must leave the trail as empty as it
    // was.
    app->openDocument(u"journal"_s, u"j1"_s);
    EXPECT_EQ(app->tab->trail.size(), 0);

    ui::Tab *first = app->tab;
    // The kind is given along with the screen when it is pushed, so a plain test screen can stand
    // in for the journal. The second tab is left empty on purpose: building the journal there
    // would be the easy answer, and the checks below tell that apart from going back to the first
    // tab.
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->makeScreen(ui::ScreenKind::journal);
    settleEvents();
    EXPECT_EQ(app->tab.data(), first) << "the tab showing the kind comes forward";
    EXPECT_EQ(app->tabs.size(), 2);
}

TEST_P(ShellTest, AnAssetShownInAnotherTabComesForwardWithoutBeingReadAgain) {
    openCompany();
    ui::Tab *first = app->tab;
    Components::Schemas::AssetView asset;
    asset.id = u"s1"_s;
    asset.card.code = u"A-1"_s;
    asset.card.cost = u"0"_s;
    // The asset is handed to its controller ready made, so the screen shows s1 although the server
    // was never asked for it. Opening the document "asset" with that id must then find this screen
    // by its record.
    app->push(new ui::AssetController(app->books, asset), ui::ScreenKind::asset);
    ui::Tab *second = app->newTab();
    app->select(second);
    settleEvents();
    // The count is taken after the events have settled, so requests still on their way from
    // opening the company are not mistaken for a second reading of the asset.
    const std::size_t before = server.server.requests().size();
    app->openDocument(u"asset"_s, u"s1"_s);
    settleEvents();
    EXPECT_EQ(app->tab.data(), first);
    EXPECT_EQ(server.server.requests().size(), before) << "the shown asset is not read again";
}

TEST_P(ShellTest, TheItemCardsOpenersBringTheListForwardAndTakeTheLabelLines) {
    openCompany();
    app->openItemList();
    auto *list = qobject_cast<ui::ItemListController *>(app->topScreen());
    ASSERT_TRUE(list);
    app->push(new TestScreen(u"Card"_s), std::nullopt);
    // The trail holds the list with the card above it. Asking for the list again must cut the card
    // away and give back the same controller, so the trail goes from two entries to one instead of
    // growing to three.
    app->openItemList();
    settleEvents();
    EXPECT_EQ(app->topScreen(), list) << "the list already on the tab comes forward";
    EXPECT_EQ(app->tab->trail.size(), 1);

    ui::LabelSheetLine line;
    line.itemId = u"i1"_s;
    line.code = u"100"_s;
    line.count = 4;
    app->openLabels({line});
    auto *labels = qobject_cast<ui::LabelsController *>(app->topScreen());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->lines.size(), 2) << "the line handed over, then an empty one";
    EXPECT_EQ(labels->lines[0].count, 4);
    EXPECT_EQ(app->tab->trail.size(), 2);
}

TEST_P(ShellTest, AnItemsMovementOpensOnTheTabForAUserWhoMaySeeStock) {
    std::string stock = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    // The 15 characters replaced are the text "permissions":[ itself, written back with one more
    // permission behind it. The added entry ends in a comma, so the company's own list must not be
    // empty or the JSON would break. This is done before the company is opened, so the books
    // opened carry the permission.
    stock.replace(stock.find(R"("permissions":[)"), 15, R"("permissions":["stock.view",)");
    server.companies["w1"] = "[" + stock + "]";
    openCompany();
    app->openItemMovement(u"i1"_s);
    auto *movement = qobject_cast<ui::ItemMovementController *>(app->topScreen());
    ASSERT_TRUE(movement);
    // This server has no such item: the report says so and loads nothing.
    testing_support::spinUntil([&] { return !movement->message->text().isEmpty(); }, 5000);
    EXPECT_FALSE(movement->message->text().isEmpty());
    EXPECT_FALSE(movement->report);
}

TEST_P(ShellTest, AnOpenRecordIsBroughtForwardAndEscapeClosesALoneScreensTab) {
    openCompany();
    ui::Tab *first = app->tab;
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    // The record's screen is pushed without a kind, so it can be found again only by its document
    // type and id. With the journal below and another screen above, it is the second of three on
    // the first tab.
    app->push(recordScreen(u"salesInvoice"_s, u"i1"_s), std::nullopt);
    app->push(new TestScreen(u"Above"_s), std::nullopt);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->push(new TestScreen(u"Accounts"_s), ui::ScreenKind::accounts);

    app->openDocument(u"salesInvoice"_s, u"i1"_s);
    settleEvents();
    EXPECT_EQ(app->tab.data(), first);
    EXPECT_EQ(first->trail.size(), 2) << "cut back to the record's screen";
    // A type that no screen opens must change nothing: the trail stays at two entries and no tab
    // is added.
    app->openDocument(u"laterPaper"_s, u"q2"_s); // no screen opens it
    settleEvents();
    EXPECT_EQ(first->trail.size(), 2);
    EXPECT_EQ(app->tabs.size(), 2);

    // The only screen of one of two tabs: Escape closes the tab and remembers its place.
    app->select(second);
    // The key is sent to the main window while the focus is on the tab's single screen. There is
    // no screen below to go back to, so Escape takes the whole tab away.
    second->trail.last().screen.data()->setFocus();
    QTest::keyClick(app->main, Qt::Key_Escape);
    settleEvents();
    EXPECT_EQ(app->tabs.size(), 1);
    EXPECT_EQ(app->tab.data(), first);
    ASSERT_FALSE(app->closed.isEmpty());
    EXPECT_EQ(app->closed.last().kind, ui::rawValue(ui::ScreenKind::accounts));
}

TEST_P(ShellTest, OpeningTheCompanyAgainAsksTheOpenTabsFirst) {
    openCompany();
    app->push(new TestScreen(u"Draft"_s, true), ui::ScreenKind::journal);
    const QPointer<ui::MainWindow> before = app->main;
    // The task is started and kept rather than waited for, because it cannot finish until the
    // question is answered by the click below. Its result is read only after that click.
    auto cancelled = start(app->reopenCompany(app->books));
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons().at(0), Qt::LeftButton); // keep the draft
    EXPECT_FALSE(cancelled.result());
    EXPECT_EQ(app->main, before);
    EXPECT_EQ(app->tab->trail.size(), 1);

    // Keeping the draft left the screen and its unsaved state as they were, so a second attempt
    // has to ask again. This time discarding lets the company open afresh, with another main
    // window and an empty trail.
    auto reopened = start(app->reopenCompany(app->books));
    alert = waitForAlert();
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton); // discard
    EXPECT_TRUE(reopened.result());
    EXPECT_NE(app->main, before);
    EXPECT_TRUE(app->tab->trail.isEmpty());
}

TEST_P(ShellTest, ANewCompanyOpensOnItsChecklistAndCtrlWOrEscapeClosesTheSettingsWindowOnly) {
    signIn();
    const ui::CompanyPicker::Choice row = picker()->choices().at(0);
    // The books are built from the first row's workspace, company and year and handed to the
    // picker directly, as for a company just made. This way of opening leads to the checklist,
    // which is pushed without a screen kind.
    auto made = std::make_shared<kit::CompanyBooks>(app->session, row.workspace, row.company, row.year);
    auto opening = start(picker()->begin(made));
    testing_support::spinUntil([&] { return app->main != nullptr; }, 5000);
    ASSERT_TRUE(app->main);
    ASSERT_EQ(app->tabs.size(), 1);
    ASSERT_EQ(app->tab->trail.size(), 1);
    EXPECT_TRUE(qobject_cast<ui::FirstStepsController *>(app->topScreen()));
    EXPECT_FALSE(app->tab->trail[0].kind);

    // Each key closes the window as a settings window closes, from the window or from its printer list.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool onList;
    } closings[] = {{Qt::Key_W, Qt::ControlModifier, false},
                    {Qt::Key_Escape, Qt::NoModifier, false},
                    {Qt::Key_Escape, Qt::NoModifier, true}};
    for (const auto &closing : closings) {
        SCOPED_TRACE(QKeySequence(closing.key | closing.modifiers).toString().toStdString() +
                     (closing.onList ? " on the printer list" : ""));
        // The panel is shown again on each pass because the key of the pass before has closed it.
        app->appearance->show();
        QWidget *panel = app->appearance->panel();
        // In Qt a widget holds the keyboard focus only while its window is the active one, so the
        // panel is activated before the focus goes to the printer list.
        QApplication::setActiveWindow(panel);
        ASSERT_TRUE(panel->isVisible());
        QWidget *target = panel;
        if (closing.onList) {
            target = app->appearance->printers();
            target->setFocus(Qt::OtherFocusReason);
        }
        QTest::keyClick(target, closing.key, closing.modifiers);
        // The panel may close a little after the key press, so the test waits for it. The trail is
        // checked afterwards because the same keys could otherwise have reached the main window
        // and closed the checklist as well.
        testing_support::spinUntil([&] { return !panel->isVisible(); }, 2000);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(app->tab->trail.size(), 1) << "the tab keeps its screen";
    }
}

TEST_P(ShellTest, TheTopBarsButtonsFollowTheScreenAfterEveryKey) {
    openCompany();
    bool ready = false;
    class CommandScreen : public TestScreen {
    public:
        using TestScreen::TestScreen;
        bool *ready = nullptr;
        ui::CommandList commands() override {
            ui::Command save;
            save.id = u"save"_s;
            // The lambda copies the pointer, not the value it points to, so each call reads the
            // flag as it stands then. The pointer is copied when commands() runs, so the test must
            // set it before pushing the screen; a null one would be dereferenced.
            save.isEnabled = [flag = ready] { return *flag; };
            return {save};
        }
    };
    auto *screen = new CommandScreen(u"Card"_s);
    screen->ready = &ready;
    app->push(screen, ui::ScreenKind::journal);
    ASSERT_EQ(app->tab->shell->state->commands().size(), 1);
    EXPECT_FALSE(app->tab->shell->state->commands()[0]->isEnabled);
    ready = true; // changed without telling anyone, as a typed field does
    screen->setFocus();
    // The letter itself does not touch the flag. It only gives the shell a key press after which
    // it has to ask every command again whether it is enabled.
    QTest::keyClick(screen, Qt::Key_A);
    settleEvents();
    EXPECT_TRUE(app->tab->shell->state->commands()[0]->isEnabled);
}

namespace {

// A screen whose further commands come once a reply has been read, as those of a screen that depend on
// what it loads.
class LateCommandsScreen : public TestScreen {
public:
    using TestScreen::TestScreen;
    // This is a plain flag that tells nobody when it changes. The further command is offered only
    // the next time commands() is called, so the menu depends on the shell asking again.
    bool loaded = false;
    bool copied = false;
    ui::CommandList commands() override {
        ui::CommandList list{ui::Command{.id = u"refresh"_s, .icon = u"arrow.clockwise"_s}};
        if (loaded) {
            ui::Command copying{.id = u"copyRole"_s, .icon = u"plus.square.on.square"_s};
            // The command holds a pointer into this screen, so it may be run only while the screen
            // lives. The flag it sets shows that the command really ran, and since nothing is left
            // to wait for it returns an empty task.
            copying.run = [flag = &copied] {
                *flag = true;
                return ui::noWork();
            };
            list.append(copying);
        }
        return list;
    }
};

// The parameters are taken by value because a coroutine keeps its own copies across the wait. The
// shared pointer keeps the books alive until the reply has come, while the QPointer turns null if
// the screen is deleted meanwhile, which is why it is tested after the co_await.
QCoro::Task<void> readThenOffer(std::shared_ptr<kit::CompanyBooks> books,
                                QPointer<LateCommandsScreen> screen) {
    co_await books->stores();
    if (screen)
        screen->loaded = true;
}

// The texts are those of the entries directly in the Screen menu, in order, with nothing left out,
// so a comparison with the result also catches an extra entry. Without such a menu the list is
// empty.
QStringList screenMenuOf(QMenuBar *bar) {
    QStringList texts;
    for (QAction *top : bar->actions())
        if (top->menu() && top->text() == kit::text(u"menu.screen"))
            for (QAction *action : top->menu()->actions())
                texts.append(action->text());
    return texts;
}

} // namespace

// The Screen menu follows the top screen's commands as they come, without the tab being left.
TEST_P(ShellTest, AScreenWhoseCommandsComeWithAReplyGetsThemInItsScreenMenu) {
    openCompany();
    auto *screen = new LateCommandsScreen(u"Roles"_s);
    app->push(screen, ui::ScreenKind::journal);
    QMenuBar *bar = app->main->menuBar();
    EXPECT_EQ(screenMenuOf(bar), QStringList{kit::text(u"action.refresh")});
    // The lambda is not a coroutine itself: it passes its captures on to one, which copies them
    // into its own frame. The wait therefore does not depend on how long the lambda lives.
    std::function<QCoro::Task<void>()> job = [books = app->openBooks(), shown = QPointer(screen)] {
        return readThenOffer(books, shown);
    };
    EXPECT_TRUE(start(screen->runBusy(std::move(job))).result());
    ASSERT_TRUE(screen->loaded);
    EXPECT_EQ(screenMenuOf(bar), (QStringList{kit::text(u"action.refresh"), kit::text(u"action.copyRole")}));
    // Seeing the text in the menu is not enough. Picking the entry and finding the flag set shows
    // that it is tied to the new command.
    pickFromMenu(bar, kit::text(u"menu.screen"), kit::text(u"action.copyRole"));
    EXPECT_TRUE(screen->copied);
    saveScreenshot(app->main, u"late-screen-menu"_s);
}

TEST_P(ShellTest, AnAccountHitAndARememberedStatementOpenTheStatement) {
    server.accounts = R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    signIn();
    const ui::CompanyPicker::Choice row = picker()->choices().at(0);
    // These books name the same session, workspace, company and year as the row opened below, so
    // what is saved for them is what the shell finds when it brings back its tabs. Both must be in
    // place before the row is opened.
    const kit::CompanyBooks same(app->session, row.workspace, row.company, row.year);
    // Two statements are remembered, but the server's list of accounts holds only a1. The one for
    // "gone" has no account to show, so one tab is expected and not two, and it must keep the
    // remembered February period.
    ui::TabMemory(&settings).save(
        {{ui::Place{std::nullopt, u"statement"_s, u"a1"_s, u"2026-02-01"_s, u"2026-02-28"_s},
          ui::Place{std::nullopt, u"statement"_s, u"gone"_s, std::nullopt, std::nullopt}},
         0},
        same);
    clickRow(picker(), 0);
    QTest::keyClick(picker()->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && !app->tabs.isEmpty(); }, 5000);
    settleEvents();
    ASSERT_EQ(app->tabs.size(), 1) << "the statement of an account no longer there leaves no tab";
    auto *statement = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->filter.from.iso(), u"2026-02-01"_s);
    EXPECT_EQ(statement->filter.to.iso(), u"2026-02-28"_s);

    // The only account on the list is a1, whose statement the first tab already shows. A search
    // hit still opens a second tab for it, unlike a record opened by its document type.
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    settleEvents();
    ASSERT_EQ(app->tabs.size(), 2) << "the hit opens a tab of its own";
    EXPECT_TRUE(qobject_cast<ui::StatementController *>(app->topScreen()));
    EXPECT_FALSE(app->tab->trail[0].kind);
}

// A counter's sale the tab memory kept comes back on the counter, as written now and as written before the
// counter had a place type of its own, and the memory then keeps it as the counter's; a sale opened on the
// sales screen comes back there.
TEST_P(ShellTest, ARememberedCounterSaleComesBackOnTheCounter) {
    server.grant(R"(["sales.view","items.view","accounts.view","reports.view"])");
    signIn();
    const ui::CompanyPicker::Choice row = picker()->choices().at(0);
    const kit::CompanyBooks same(app->session, row.workspace, row.company, row.year);
    clickRow(picker(), 0);
    QTest::keyClick(picker()->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->books; }, 5000);
    ASSERT_TRUE(app->main && app->books);
    // The kind settles where a sale comes back, not the type. The second and third rows share the
    // type salesInvoice, yet only the one whose kind is quickSale returns to the counter, and it
    // is written back with the type quickSale.
    const struct {
        const char *name;
        QString kind;
        QString type;
        bool isQuick;
    } cases[] = {
        {"the counter's", u"quickSale"_s, u"quickSale"_s, true},
        {"kept as a sales invoice", u"quickSale"_s, u"salesInvoice"_s, true},
        {"the sales screen's", u"sales"_s, u"salesInvoice"_s, false},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass has its own invoice, n1 to n3. If an earlier pass's invoice were still on top
        // when the wait ends, the check of the saved id would show it.
        const std::string id = "n" + std::to_string(++number);
        server.companyReplies["/invoices/" + id] = ui_testing::savedInvoice(id, "sale", 26 + number);
        ui::TabMemory(&settings).save(
            {{ui::Place{c.kind, c.type, QString::fromStdString(id), std::nullopt, std::nullopt}}, 0}, same);
        app->restoreTabs();
        // The top screen is looked up afresh at every call, because restoring the tabs replaces it
        // while the test waits. A pointer taken once could belong to a screen no longer shown.
        const auto invoiceInView = [this] { return qobject_cast<ui::InvoiceController *>(app->topScreen()); };
        testing_support::spinUntil([&] { return invoiceInView() && invoiceInView()->saved; }, 5000);
        ui::InvoiceController *reopened = invoiceInView();
        ASSERT_TRUE(reopened && reopened->saved);
        EXPECT_EQ(reopened->saved->id, QString::fromStdString(id));
        EXPECT_EQ(reopened->isQuick, c.isQuick);
        EXPECT_EQ(app->tab->trail.first().kind,
                  c.isQuick ? ui::ScreenKind::quickSale : ui::ScreenKind::sales);
        // The tabs are saved and read back to see what the shell writes by itself, in place of the
        // entry the test put there. Only the last tab is looked at, so any written before it do
        // not matter.
        app->saveTabs();
        const std::optional<ui::TabMemory::Saved> written = ui::TabMemory(&settings).load(same);
        ASSERT_TRUE(written && !written->tabs.isEmpty());
        EXPECT_EQ(written->tabs.back().type, c.isQuick ? u"quickSale"_s : u"salesInvoice"_s);
        EXPECT_EQ(written->tabs.back().kind, c.kind);
    }
}

TEST_P(ShellTest, ABackupOpenedFromTheMenuIsMadeAndARestoreReopensTheCompany) {
    signIn();
    clickRow(picker(), 3); // the workspace this user administers
    QTest::keyClick(picker()->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
    ASSERT_TRUE(app->main);
    settleEvents();
    // The path has to match in full, so a POST to "/backups" does not count one to
    // "/backups/b1.dump/restore". The requests are fetched once into a local list, so that both
    // ends of the search belong to the same list.
    const auto sent = [&](const std::string &method, const std::string &path) {
        const auto requests = server.server.requests();
        return std::count_if(requests.begin(), requests.end(), [&](const auto &r) {
            return r.method == method && r.path == "/api/v1/workspaces/w2" + path;
        });
    };

    // Opened from the menu, the screen makes a backup at once and selects it.
    pickFromMenu(app->main->menuBar(), kit::text(u"map.1"), kit::text(u"map.1.09"));
    auto *backups = qobject_cast<ui::BackupsController *>(app->topScreen());
    ASSERT_TRUE(backups);
    testing_support::spinUntil([&] { return !backups->isBusy && backups->grid.rows.size() == 2; }, 5000);
    settleEvents(); // the bar's new buttons show on a queued call
    ASSERT_EQ(backups->grid.rows.size(), 2);
    EXPECT_EQ(sent("POST", "/backups"), 1);
    EXPECT_EQ(backups->grid.selectedRow(), 0);
    EXPECT_EQ(backups->message->text(), kit::text(u"backup.done", {{u"file"_s, ui::leftToRight(u"b2.dump"_s)}}));
    saveScreenshot(app->main, u"shell-backups"_s);
    QStringList titles, bare;
    for (const std::optional<ui::Command> &command : backups->commands())
        if (command)
            titles.append(kit::text(u"action."_s + command->id));
    // Each visible button strikes its text off the expected titles, so what remains are commands
    // without a button. The order of the conditions matters: a hidden button must not strike
    // anything off, and the icon is looked at only for a button that matched a command.
    for (QToolButton *button : app->main->findChildren<QToolButton *>())
        if (button->isVisible() && titles.removeOne(button->text()) && button->icon().isNull())
            bare.append(button->text());
    EXPECT_EQ(titles, QStringList()) << "every command has its button";
    EXPECT_EQ(bare, QStringList()) << "every command shows its icon";

    // The older backup, chosen by a click and restored from the screen's menu after the question.
    QTableView *table = backups->grid.table();
    // The rectangle of a cell is given in the viewport's coordinates, so the click goes to the
    // viewport and not to the table. Row 1 is the older backup, below the new one that was
    // selected by itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 1)).center());
    ASSERT_EQ(backups->grid.selectedRow(), 1);
    // The gate starts closed and holds back the server's answer to the restore. Without it the
    // busy state and its message could pass before the test looks. The server's callback shares
    // ownership of the gate, so it lives as long as the callback.
    const auto gate = std::make_shared<ServerGate>(false);
    server.restoreHeld = [gate] { gate->pass(); };
    pickFromMenu(app->main->menuBar(), kit::text(u"menu.screen"), kit::text(u"action.restore"));
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(),
              kit::text(u"backup.restoreQuestion",
                        {{u"at"_s, ui::BackupsController::shownMoment(
                                       QDateTime::fromString(u"2026-03-01T08:00:00Z"_s, Qt::ISODate))}}));
    saveScreenshot(alert, u"shell-restore-question"_s);
    // The old window and the number of account readings are noted before the answer is clicked, so
    // that the later checks can tell a newly built window and a fresh reading from those already
    // there.
    const QPointer<ui::MainWindow> before = app->main;
    const int readsBefore = int(sent("GET", "/companies/c3/accounts"));
    QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton);
    // Once the request has arrived, its answer is still held, so the screen must be busy. The
    // backups screen is looked at only until the gate opens, because the restore then replaces the
    // window it stands in.
    testing_support::spinUntil([&] { return sent("POST", "/backups/b1.dump/restore") == 1; }, 5000);
    settleEvents();
    EXPECT_EQ(backups->message->text(), kit::text(u"backup.restoring"));
    EXPECT_TRUE(backups->isBusy);
    saveScreenshot(app->main, u"shell-restoring"_s);

    // Once restored, the company's data is read again and it opens afresh on an empty tab.
    gate->open();
    testing_support::spinUntil([&] { return app->main && app->main != before && app->main->isVisible(); },
                               5000);
    ASSERT_TRUE(app->main);
    ASSERT_NE(app->main, before);
    settleEvents();
    EXPECT_GT(sent("GET", "/companies/c3/accounts"), readsBefore);
    EXPECT_EQ(app->tabs.size(), 1);
    EXPECT_EQ(app->topScreen(), nullptr) << "the backups screen is not brought back";
    EXPECT_EQ(sent("POST", "/backups"), 1) << "reopening makes no second backup";
    EXPECT_EQ(sent("POST", "/backups/b1.dump/restore"), 1);
    EXPECT_EQ(app->books->company().id, u"c3"_s);
    saveScreenshot(app->main, u"shell-restored"_s);
}

// Every built screen at the smallest window, in both languages: nothing typed into or read is squeezed below
// the height it needs (the screen scrolls instead), and the "entered by" name shows whole.
TEST_P(ShellTest, EveryBuiltScreenKeepsItsFieldsWholeAtTheSmallestWindow) {
    std::string rich = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    rich.replace(rich.find(R"("permissions":[)"), 15,
                 R"("permissions":["treasury.view","treasury.vouchers","company.settings","journals.edit",)");
    server.companies["w1"] = "[" + rich + "]";
    openCompany();
    app->main->resize(900, 560);
    forEachBuiltScreen(*app, [&](ui::ScreenKind kind, ui::ScreenController *screen) {
        // This holds on every pass only because the size is put back at the end of the one before.
        // It also fails if a screen forces the window to grow. A failed ASSERT leaves just this
        // lambda, so the remaining screens are still visited.
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        QStringList squeezed;
        // The search also reaches children that stand in a window of their own, such as the popup
        // list of a combo box, so the window is compared as well as the visibility.
        for (QWidget *widget : screen->findChildren<QWidget *>()) {
            // A cell's editor takes its row's height.
            if (!widget->isVisible() || widget->window() != app->main || isCellEditor(widget))
                continue;
            // Only line edits, combo boxes and buttons are measured. For example, one with a
            // minimum height of 24 may be 24 high even if its hint asks for 30, while one without
            // a minimum must reach the 30.
            const bool typed = qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget) ||
                               qobject_cast<QAbstractButton *>(widget);
            // What the widget asks for at least: its own minimum when it sets one (a fixed height), else its
            // hint.
            const int least =
                widget->minimumHeight() > 0 ? widget->minimumHeight() : widget->minimumSizeHint().height();
            if (typed && widget->height() < least)
                squeezed.append(QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                                widget->objectName() + u' ' + QString::number(widget->height()));
        }
        EXPECT_EQ(squeezed, QStringList());
        // A label of one line shows its whole text, or ends in an ellipsis and tells it in its tooltip.
        QStringList clipped;
        // Rich text is left out because its markup would be measured as if it were shown. For the
        // rest the width is compared in pixels: a text of 120 in a label 100 wide passes only in
        // an elided label whose tooltip holds the same text.
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                label->textFormat() == Qt::RichText)
                continue;
            if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
                continue;
            auto *elided = qobject_cast<ui::ElidedLabel *>(label);
            if (!elided || elided->toolTip() != label->text())
                clipped.append(label->text());
        }
        EXPECT_EQ(clipped, QStringList());
        // Nor is a view drawn over its neighbour.
        EXPECT_EQ(overlappingViews(screen), QStringList());
        saveScreenshot(app->main, u"smallest-"_s + ui::rawValue(kind));
        // The message line is in view once it speaks, the screen scrolled to it from its top, at this
        // window and at a large one; scrolled, the view starts on a whole row of fields.
        auto *scroll = app->main->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(scroll);
        for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
            app->main->resize(size);
            settleLayout(app->main);
            // Starting from the top makes the check mean something: a message found in view
            // further down was brought there by the screen's own scrolling. The layout is settled
            // first because the scroll range depends on it.
            scroll->verticalScrollBar()->setValue(0);
            const QString said = kit::text(u"error.client.dateInvalid");
            const auto spoken = [&] {
                return screen->message->text() == said && textInView(screen->message) &&
                       cutAtTheTop(screen).isEmpty();
            };
            // A screen whose own reply comes late may speak over the line meanwhile: it speaks again then.
            for (int tries = 0; tries < 3; ++tries) {
                screen->show(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s)));
                // The wait ends when the message is in view or when another text has taken its
                // place. Only the second leads to another try. If the text is still the right one
                // but out of view, the loop stops and the check below fails.
                testing_support::spinUntil([&] { return spoken() || screen->message->text() != said; }, 2000);
                if (screen->message->text() == said)
                    break;
            }
            EXPECT_TRUE(spoken()) << size.width() << 'x' << size.height();
            EXPECT_EQ(cutAtTheTop(screen), QStringList()) << size.width() << 'x' << size.height();
            // The line is emptied so that the next size, or the next screen, does not start with
            // the message already spoken.
            screen->clearMessage();
        }
        app->main->resize(900, 560);
    });
}

TEST_P(ShellTest, TheChartOfAccountsOpensAnAccountsPricesOncePerTab) {
    server.accounts =
        R"([{"id":"p1","code":"1.3.1","nameAr":"محلات السلام","nameEn":"Salam Stores","type":"customer",)"
        R"("class":"assets","isGroup":false,"isActive":true},)"
        R"({"id":"p2","code":"1.3.2","nameAr":"مخازن الأمل","nameEn":"Amal Stores","type":"customer",)"
        R"("class":"assets","isGroup":false,"isActive":true}])";
    openCompany();
    app->makeScreen(ui::ScreenKind::accounts);
    auto *chart = qobject_cast<ui::AccountsController *>(app->topScreen());
    ASSERT_TRUE(chart);
    testing_support::spinUntil([&] { return !chart->isBusy && !chart->books->accounts().isEmpty(); }, 3000);
    // The chart is reloaded with the code 1.3.1 to be selected, which is account p1. The prices
    // command works on the selected account, so the wait for the accounts must come first.
    chart->tree.reload(u"1.3.1"_s);
    ASSERT_TRUE(chart->tree.selected());
    ASSERT_TRUE(ui::runCommand(chart->commands(), u"customerPrices"_s));
    settleEvents();
    auto *prices = qobject_cast<ui::CustomerPricesController *>(app->topScreen());
    ASSERT_TRUE(prices);
    EXPECT_EQ(prices->account.id, u"p1"_s);
    EXPECT_EQ(app->tab->trail.size(), 2);

    // The same account's prices come forward; another account's open beside them.
    app->push(new TestScreen(u"Other"_s), std::nullopt);
    // The trail is chart, prices and the other screen. Asking for the prices of p1 again cuts it
    // back to two entries and keeps the same controller.
    app->openCustomerPrices(prices->account);
    settleEvents();
    EXPECT_EQ(app->topScreen(), prices);
    EXPECT_EQ(app->tab->trail.size(), 2);
    // Only the id of the copy is changed, while its code and names stay those of p1. The prices
    // must therefore be told apart by id, and the new screen makes a third entry above the chart
    // and the first prices.
    Components::Schemas::AccountInfo other = prices->account;
    other.id = u"p2"_s;
    app->openCustomerPrices(other);
    settleEvents();
    EXPECT_NE(app->topScreen(), prices);
    EXPECT_EQ(app->tab->trail.size(), 3);
}
