// The shell's main window as a user meets it: the close-tabs check, the appearance, the smallest window,
// the lock, the tab memory and a language switch.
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
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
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
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace ui_testing;
using namespace shell_testing;
using namespace Qt::Literals::StringLiterals;
using ui::AppController;

namespace {

// Quits by Ctrl+Q (or closes the main window as its title bar's button does), the program's end closing every
// window, and discards at each question: the tabs asked about, in order.
QList<ui::Tab *> quitDiscardingEach(AppController &app, int &ends, bool byTitleBar = false) {
    // The hook stays on the controller after this helper returns and holds the counter by
    // reference, so the counter must outlive any later end of that controller. Closing the visible
    // windows plays the part of Qt's quit, which would send close events to windows whose tabs
    // have already agreed.
    app.endProgram = [&ends] {
        ++ends;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->close();
    };
    settleEvents();
    // Qt matches a window's shortcuts against the active window, so without this the Ctrl+Q below
    // could go unanswered when another window was last in front.
    QApplication::setActiveWindow(app.main);
    if (byTitleBar)
        app.main->close();
    else
        QTest::keyClick(app.main, Qt::Key_Q, Qt::ControlModifier);
    QList<ui::Tab *> asked;
    // Four rounds leave room for questions beyond the two the callers expect: a tab asked again
    // shows up in the returned list and fails the comparison there, while the loop still ends. The
    // usual way out is the wait without an alert, so each call spends about three seconds after
    // its last question.
    for (int i = 0; i < 4; ++i) {
        ui::Alert *alert = waitForAlert();
        if (!alert)
            break;
        // Each question brings its own tab forward, so the tab in view while the alert is up is
        // the one asked about. It is noted before the answer, which lets the quit go on to the
        // next tab.
        asked.append(app.tab.data());
        settleEvents(); // a save the question's tab scheduled has its pass
        QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton); // Discard
        // The next round looks for any visible alert, so this one has to be hidden first or it
        // would be counted a second time.
        testing_support::spinUntil([&] { return !alert->isVisible(); }, 3000);
        settleEvents();
    }
    return asked;
}

} // namespace

// The unsaved screen is hidden twice over: its tab is in the background and another screen lies
// above it. The quit has to select that tab and cut its trail from two entries to one before it
// asks, so the user sees what would be lost.
TEST_P(ShellTest, QuittingAsksAnUnsavedBackgroundTabAndCancelKeepsEverything) {
    openCompany();
    ui::Tab *first = app->tab;
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->push(new TestScreen(u"Draft"_s, true), std::nullopt);
    app->push(new TestScreen(u"Above"_s), std::nullopt);
    app->select(first);
    settleEvents();

    // The quit is a coroutine that waits for the answer to its question. It is started and held
    // here, so that the test can go on to find the alert and click it, and its result is read
    // after the click.
    auto quitting = start(app->quit());
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(app->tab.data(), second) << "the unsaved tab is brought forward";
    EXPECT_EQ(second->trail.size(), 1) << "the screen above the unsaved one is dropped";
    saveScreenshot(app->main, u"quit-question"_s);
    QTest::mouseClick(alert->buttons().at(0), Qt::LeftButton); // Cancel
    // False tells the caller that the quit was declined. The trail stays cut as it was for the
    // question, but the window and both tabs remain.
    EXPECT_FALSE(quitting.result());
    EXPECT_TRUE(app->main);
    EXPECT_EQ(app->tabs.size(), 2);
}

// Qt's quit closes every window before the event loop ends: the tabs that agreed are not asked again.
TEST_P(ShellTest, QuittingAsksEachUnsavedScreenOnce) {
    openCompany();
    app->push(new TestScreen(u"Journal"_s, true), ui::ScreenKind::journal);
    ui::Tab *journal = app->tab;
    app->select(app->newTab());
    app->push(new TestScreen(u"Plan"_s, true), std::nullopt);
    ui::Tab *plan = app->tab;
    // The plan is in view at the quit and the journal comes before it in the bar, so an order by
    // the bar alone would give journal, plan. A further question from the closing windows would
    // make the list longer than two.
    const QList<ui::Tab *> asked = quitDiscardingEach(*app, ends);
    EXPECT_EQ(asked, (QList<ui::Tab *>{plan, journal})) << "the current tab first, each screen once";
    EXPECT_EQ(ends, 1);
}

// Quitting remembers the tabs as they stand at quit: each question brings its tab forward, yet the restart
// selects the tab that was in view, not the tab of the last question.
TEST_P(ShellTest, QuittingRemembersTheTabInViewNotTheTabOfTheLastQuestion) {
    // Six kinds make six tabs, since a screen pushed with a kind gets a tab of its own here, the
    // first one taking the tab the company opened with. Tabs 1 and 3 start out unsaved.
    const QList<ui::ScreenKind> kinds{ui::ScreenKind::journal, ui::ScreenKind::accounts,
                                      ui::ScreenKind::journal, ui::ScreenKind::accounts,
                                      ui::ScreenKind::journal, ui::ScreenKind::accounts};
    openCompany();
    for (int i = 0; i < kinds.size(); ++i)
        app->push(new TestScreen(u"Screen %1"_s.arg(i), i == 1 || i == 3), kinds[i]);
    // Ctrl+Q, then, signed in again to the remembered tabs, the title bar's close.
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar ? "closed by the title bar" : "quit");
        if (byTitleBar) {
            // The counter belongs to the fixture and still holds the first round's end, so it is
            // set back for the second round to expect one again.
            ends = 0;
            // The reopened tabs hold screens made from the memory, with nothing unsaved. A draft
            // without a kind is laid over tabs 1 and 3, in the given tab rather than the one in
            // view, so that the second round has its two questions as well.
            for (const int draft : {1, 3})
                app->push(new TestScreen(u"Draft %1"_s.arg(draft), true), std::nullopt, app->tabs.at(draft));
        }
        ASSERT_EQ(app->tabs.size(), kinds.size());
        // Tab 4 holds no draft, so whichever question comes last leaves another tab in view. A
        // memory written after the questions would then say 1 or 3 instead of 4.
        ui::Tab *inView = app->tabs.at(4);
        app->select(inView);
        settleEvents();
        // The memory is read for these books after the quit, so the test keeps a share of its own
        // and does not depend on how long the controller holds them.
        const std::shared_ptr<kit::CompanyBooks> books = app->books;
        // Collected before the quit from the tabs as they stand, this is the value the saved
        // memory has to equal, tabs and selection alike.
        const ui::TabMemory::Saved atQuit = ui::TabMemory::collect(app->tabs, inView);
        ASSERT_EQ(atQuit.selected, 4);

        const QList<ui::Tab *> asked = quitDiscardingEach(*app, ends, byTitleBar);
        ASSERT_EQ(asked.size(), 2) << "each draft asked once";
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ui::TabMemory(&settings).load(*books), atQuit);

        // Signed in again, the tab in view at quit is selected.
        app.reset();
        settleEvents();
        // The old controller was reset first on purpose: assigning straight away would build the
        // new one while the old one still lived, since the right side is made before the pointer
        // lets go of what it holds. Two controllers would then share the same settings.
        app = std::make_unique<AppController>(&settings);
        openCompany();
        // The tabs come back after the company has opened, not within the call. Both conditions
        // are waited for, because the full count of tabs does not yet mean that the selected one
        // has its screen.
        testing_support::spinUntil([&] { return app->tabs.size() == kinds.size() && app->topScreen(); },
                                   5000);
        ASSERT_EQ(app->tabs.size(), kinds.size());
        EXPECT_EQ(app->tabs.indexOf(app->tab.data()), 4);
    }
}

// A new sale saved by Ctrl+S, then the program quit while the server still takes it, by Ctrl+Q or the
// title bar's close, once or twice (as a user does when a close seems to do nothing; the second says the
// program closes once the save ends): the memory keeps the saved invoice's tab, on disk by the time the
// program ends (before its windows are torn down), and the next start selects the tab in view at the quit,
// not that of the question.
TEST_P(ShellTest, AQuitDuringASaveRemembersTheSavedDocumentAndTheTabInView) {
    server.grant(R"(["sales.view","sales.manage","items.view","journals.view"])");
    server.companyReplies["/stores"] =
        R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";
    server.companyReplies["/item-lists"] = R"([{"id":"u1","kind":"unit","name":"حبة"}])";
    server.companyReplies["/items/by-code"] = stockItem("i1", "A1", "مسامير", "Nails");
    // This path answers the create, and the one with the id answers the reading of the saved
    // invoice after the restart. The test types no id into the sale, so the n1 looked for in the
    // memory has to come from the create's reply.
    server.companyReplies["/invoices"] = savedInvoice("n1", "sale", 27);
    server.companyReplies["/invoices/n1"] = savedInvoice("n1", "sale", 27);
    server.companyReplies["/stock/serials/n1"] = "[]";
    // The flag and the gate are shared by copy with the hook, which the server keeps beyond this
    // test's body and runs on its own thread. The flag is atomic for the same reason: one thread
    // sets it while the other waits on it.
    const auto gate = std::make_shared<ServerGate>();
    const auto reached = std::make_shared<std::atomic<bool>>(false);
    server.companyHeld = [gate, reached](const testing_support::RecordedRequest &request) {
        if (request.method == "POST" && request.path.ends_with("/invoices")) {
            *reached = true;
            // This blocks while the gate is shut. The flag is set before it, or the test would
            // wait for a create that could not report itself until the gate opened. Other requests
            // pass, so the screens can load meanwhile.
            gate->pass();
        }
    };
    enum class Ask { quit, close };
    const QList<QList<Ask>> cases{
        {Ask::quit}, {Ask::quit, Ask::quit}, {Ask::quit, Ask::close}, {Ask::close, Ask::quit}};
    for (const QList<Ask> &asks : cases) {
        std::string name;
        for (const Ask ask : asks)
            name += ask == Ask::quit ? " Ctrl+Q" : " close";
        SCOPED_TRACE(name);
        // Without this the next controller would reopen the tabs of the case before, and the
        // counts of two tabs and the index 1 below would no longer hold.
        settings.clear();
        app = std::make_unique<AppController>(&settings);
        int ended = 0;
        std::optional<ui::TabMemory::Saved> onDisk;
        app->endProgram = [&] {
            ++ended;
            // What a process started now would read: the file as it is on disk, read by settings of its own.
            QTemporaryDir copied;
            const QString copy = copied.filePath(u"settings.conf"_s);
            // The file is copied under another name because QSettings objects on the same file in
            // one process share their values, written out or not. Read under its own name, it
            // would also show changes that have not reached the disk. The reading comes before the
            // windows close, so a save made during their teardown would be missed here and fail
            // the checks below.
            QFile::copy(settings.fileName(), copy);
            QSettings fresh(copy, QSettings::IniFormat);
            onDisk = ui::TabMemory(&fresh).load(*app->books);
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->close();
        };
        openCompany();
        // A draft in the first tab; in the second, in view, the sale.
        app->push(new TestScreen(u"Draft"_s, true), ui::ScreenKind::journal);
        ui::Tab *draft = app->tab;
        // The draft stands in tab 0 and the sale in tab 1, in view. The question about the draft
        // later moves the view to 0, so a remembered 1 can only be the selection as it was at the
        // quit.
        auto *sale = qobject_cast<ui::InvoiceController *>(openInOwnTab(*app, ui::ScreenKind::sales));
        ASSERT_TRUE(sale);
        settleScreen(*sale);
        QLineEdit *code = sale->textField(ui::LineColumn::code, 0);
        ASSERT_TRUE(code);
        code->setFocus();
        typeAndPress(u"A1"_s);
        // The typing helper takes no target and writes where the focus is, so the 5 has to wait
        // until the quantity cell of the first line has been reached. Typed too soon it would land
        // in another field.
        ASSERT_TRUE(reaches(*sale, ui::LineColumn::quantity, 0));
        typeAndPress(u"5"_s);
        ASSERT_TRUE(sale->hasUnsavedChanges());

        // The gate is shut just before the save, after the screen has loaded and the item was
        // found, and the flag is cleared because all four cases share it. A flag left true from
        // the case before would end the wait below at once.
        gate->shut();
        *reached = false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // The quit must come while the server holds the create. Waiting for the request to arrive
        // makes sure of that; otherwise a quick Ctrl+Q could come before the save was under way.
        testing_support::spinUntil([&] { return bool(*reached); }, 5000);
        ASSERT_TRUE(*reached) << "the create is on its way";
        for (const Ask ask : asks) {
            if (ask == Ask::quit)
                QTest::keyClick(app->main, Qt::Key_Q, Qt::ControlModifier);
            else
                app->main->close();
        }
        if (asks.size() > 1) {
            EXPECT_EQ(sale->message->text(), kit::text(u"error.client.endWaits"))
                << "the second says what comes";
        }
        // With the create still held, no ask may have ended the program, neither the first nor a
        // second one. The end is expected once, after the gate opens and the draft is answered.
        EXPECT_EQ(ended, 0);
        gate->open();
        ui::Alert *alert = waitForAlert();
        ASSERT_TRUE(alert) << "the draft is asked about once the sale saved";
        EXPECT_EQ(app->tab.data(), draft);
        QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton); // Discard
        testing_support::spinUntil([&] { return ended > 0; }, 5000);
        ASSERT_EQ(ended, 1);

        // The memory as this process sees it and the copy read from disk at the end are held to
        // the same: two tabs, the second with the invoice's id, selected. The first alone could
        // pass with values that were not yet written.
        for (const std::optional<ui::TabMemory::Saved> &kept :
             {ui::TabMemory(&settings).load(*app->books), onDisk}) {
            ASSERT_TRUE(kept);
            ASSERT_EQ(kept->tabs.size(), 2);
            EXPECT_EQ(kept->tabs[1].type, u"salesInvoice"_s);
            EXPECT_EQ(kept->tabs[1].id, u"n1"_s);
            EXPECT_EQ(kept->selected, 1);
        }

        // Started again, the sale's tab shows the saved invoice, selected.
        app.reset();
        settleEvents();
        app = std::make_unique<AppController>(&settings);
        openCompany();
        // Looked up afresh on each turn, since tabs, screens and the loaded invoice arrive one
        // after another. It gives null until the second tab has an invoice screen whose record has
        // come, and so guards the index and the empty trail on the way.
        const auto reopenedSale = [&]() -> ui::InvoiceController * {
            if (app->tabs.size() != 2 || app->tabs[1]->trail.isEmpty())
                return nullptr;
            auto *invoice = qobject_cast<ui::InvoiceController *>(app->tabs[1]->trail.last().screen.data());
            return invoice && invoice->saved ? invoice : nullptr;
        };
        testing_support::spinUntil([&] { return reopenedSale() != nullptr; }, 5000);
        const ui::InvoiceController *reopened = reopenedSale();
        EXPECT_TRUE(reopened && reopened->saved->id == u"n1"_s)
            << "the saved invoice reopened in the sale's tab";
        EXPECT_EQ(app->tabs.indexOf(app->tab.data()), 1);
        // Let go here so that the next case clears the settings and builds its controller with
        // nothing of this one still at work on them.
        app.reset();
        settleEvents();
    }
}

// The same state is closed twice, first declined and then agreed to, so the second round also
// shows that declining left a window that can be closed. The appearance window is open as well,
// because the program is to end with no window left at all.
TEST_P(ShellTest, ClosingTheMainWindowByItsTitleBarAsksTheTabsThenEndsTheProgram) {
    openCompany();
    ui::Tab *first = app->tab;
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->push(new TestScreen(u"Draft"_s, true), std::nullopt);
    app->select(first);
    app->appearance->show();
    settleEvents();

    for (bool agree : {false, true}) {
        // A guarded pointer, since agreeing destroys the window. After declining it must still
        // point to a visible one, and the check tests the pointer before it uses it.
        QPointer<QMainWindow> window(app->main);
        window->close(); // what the title bar's button does
        ui::Alert *alert = waitForAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(app->tab.data(), second) << "the unsaved tab is brought forward";
        saveScreenshot(window, u"close-question"_s);
        QTest::mouseClick(alert->buttons().at(agree ? 1 : 0), Qt::LeftButton);
        settleEvents();
        if (!agree) {
            EXPECT_TRUE(window && window->isVisible()) << "declining keeps the window";
            EXPECT_EQ(app->tabs.size(), 2);
            EXPECT_EQ(ends, 0);
        }
    }
    EXPECT_FALSE(app->main);
    EXPECT_TRUE(app->tabs.isEmpty());
    // The window's frame is kept under this key by the time the window is gone, for both the
    // window and its tabs have been taken down at this point.
    EXPECT_TRUE(settings.contains(u"frames/main"_s));
    EXPECT_FALSE(app->appearance->panel() && app->appearance->panel()->isVisible());
    EXPECT_EQ(ends, 1) << "with no window left the program ends";
    EXPECT_TRUE(app->books) << "the books stay until the next sign-in or picker";
}

// The windows stay open while the appearance is switched to dark and back to light, so a colour
// taken once and kept would show as text close to its new background or as a background of the
// wrong lightness.
TEST_P(ShellTest, SwitchingTheAppearanceRepaintsEveryOpenWindowAtOnce) {
    server.accounts = R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    openCompany();
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    auto *statement = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(statement);
    testing_support::spinUntil([&] { return statement->statement.has_value() && !statement->isBusy; }, 5000);
    ui::AppearanceSettings &settingsWindow = *app->appearance;
    // The search palette open over the screen, with a text typed.
    app->search();
    settleEvents();
    auto *palette = app->main->findChild<ui::SearchPalette *>();
    ASSERT_TRUE(palette);
    typeText(palette->field(), u"1.1"_s);
    settingsWindow.show();
    settleEvents();
    for (bool dark : {true, false}) {
        QTest::mouseClick(dark ? settingsWindow.darkButton() : settingsWindow.lightButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(ui::isDarkAppearance(), dark);
        for (QWidget *window : {static_cast<QWidget *>(app->main.data()), settingsWindow.panel()}) {
            // Lightness runs from 0 for black to 1 for white, and the middle parts the two
            // appearances: a background of 0.15 counts as dark and one of 0.95 as light.
            EXPECT_EQ(backgroundOf(window).lightnessF() < 0.5, dark);
            EXPECT_EQ(faintTexts(window), QStringList()) << (dark ? "dark" : "light");
        }
        // The table is looked at on its own, because the search for faint texts covers labels,
        // tool buttons, text fields and menu bars but no table cells, and a table's rows are
        // painted on its viewport.
        EXPECT_EQ(backgroundOf(statement->table.table()->viewport()).lightnessF() < 0.5, dark);
        if (dark)
            saveScreenshot(app->main, u"main-dark"_s);
    }
}

TEST_P(ShellTest, AtTheSmallestWindowLongTextsEndInAnEllipsisAndNeverRunUnderTheirNeighbours) {
    // The long names and figures are set before the company is opened, since signing in and
    // opening it read the companies and the accounts from the server.
    server.companies["w1"] =
        "[" +
        ShellServer::company("c1", "01", "شركة النور للتجارة العامة والمقاولات والاستيراد والتصدير المحدودة",
                             "Al Noor General Trading, Contracting, Import and Export Company Limited") +
        "]";
    server.accounts =
        R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق الرئيسي لفرع العاصمة والمحافظات الشمالية",)"
        R"("nameEn":"Main cash box of the capital branch and the northern governorates",)"
        R"("type":"general","class":"assets","isGroup":false,"isActive":true}])";
    server.statement =
        R"({"accountId":"a1","from":"2026-01-01","to":"2026-12-31","openingBalance":"123456789.125",)"
        R"("totalDebit":"987654321.5","totalCredit":"123456789.25","closingBalance":"987654321.375","lines":[]})";
    openCompany();
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    auto *statement = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(statement);
    testing_support::spinUntil([&] { return statement->statement.has_value() && !statement->isBusy; }, 5000);
    app->main->resize(900, 560);
    settleLayout(app->main);
    // Qt does not let a window become smaller than its minimum size, and long texts can raise that
    // minimum through the layout. An exact 900 by 560 shows that none of them pushed the window
    // wider.
    EXPECT_EQ(app->main->size(), QSize(900, 560));

    auto *heading = app->main->findChild<QLabel *>(u"title"_s);
    auto *search = app->main->findChild<QToolButton *>(u"searchField"_s);
    ASSERT_TRUE(heading && search);
    // The two widgets may have different parents, so both boxes are brought into the main window's
    // coordinates before they are compared.
    const QRect headingBox(heading->mapTo(app->main, QPoint()), heading->size());
    const QRect searchBox(search->mapTo(app->main, QPoint()), search->size());
    EXPECT_FALSE(headingBox.intersects(searchBox)) << "the company's name stays between its spacers";
    EXPECT_EQ(heading->toolTip(), heading->text());

    // Every label of one line too narrow for its text ends in an ellipsis and tells the whole text.
    QStringList clipped;
    for (QLabel *label : app->main->findChildren<QLabel *>()) {
        // Wrapped labels are passed over because they go on in a further line, so the width of
        // their text in one line says nothing about whether it fits.
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
            continue;
        // Measured against the contents rectangle, which leaves out the margins. A text 300 wide
        // fits in 300; at 301 the label has to shorten it.
        if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
            continue;
        auto *elided = qobject_cast<ui::ElidedLabel *>(label);
        // A label too narrow for its text fails in three ways: it cannot shorten at all, it still
        // shows the whole text and so is cut off, or its tool tip does not give the text in full.
        if (!elided || elided->shownText() == label->text() || elided->toolTip() != label->text())
            clipped.append(label->text());
    }
    EXPECT_EQ(clipped, QStringList());
    saveScreenshot(app->main, u"smallest-window"_s);
}

// The lock is tried by both ways of confirming, a refused password sent by Return and the right
// one sent by the button, and the work must come back as it was left.
TEST_P(ShellTest, TheLockHidesTheWorkUntilThePasswordIsConfirmed) {
    openCompany();
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    QTest::keyClick(app->main, Qt::Key_F6);
    ASSERT_TRUE(app->isLocked);
    auto *lock = app->main->findChild<ui::LockView *>();
    ASSERT_TRUE(lock);
    EXPECT_FALSE(menuTitles(app->main->menuBar()).contains(kit::text(u"menu.screen")));
    EXPECT_FALSE(menuTitles(app->main->menuBar()).contains(kit::text(u"map.1")));
    app->runEntry(u"1.04"_s);
    settleEvents();
    EXPECT_TRUE(app->main) << "entries are ignored while locked";
    ui_testing::showWindow(app->main, QSize(1240, 780));
    saveScreenshot(app->main, u"locked"_s);

    QTest::keyClicks(lock->passwordField(), u"nope"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    testing_support::spinUntil([&] { return !lock->isBusy(); }, 5000);
    EXPECT_TRUE(app->isLocked);
    EXPECT_TRUE(lock->error());

    // The field is not cleared here, so this also needs the refused text to be gone or replaced by
    // the typing: a leftover would make it "nopesecret".
    QTest::keyClicks(lock->passwordField(), u"secret"_s);
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !app->isLocked; }, 5000);
    EXPECT_FALSE(app->isLocked);
    // The frame itself is the window's central widget again, the same object and not a rebuilt
    // one. The [*] in the title is where Qt shows its mark for unsaved changes.
    EXPECT_EQ(app->main->centralWidget(), app->frame.data());
    EXPECT_EQ(app->main->windowTitle(), u"Journal[*]"_s);
}

// The unlock pressed while the server hangs shows that it checks: the button is not pressed again and the
// lock view's spinner runs, in its own room, moving nothing; it goes when the answer comes.
TEST_P(ShellTest, TheUnlockShowsThatItChecksWhileTheServerHangs) {
    openCompany();
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    QTest::keyClick(app->main, Qt::Key_F6);
    ASSERT_TRUE(app->isLocked);
    auto *lock = app->main->findChild<ui::LockView *>();
    ASSERT_TRUE(lock);
    // The window is shown because a child counts as visible only when its window is, and the
    // checks of the spinner below rest on that.
    ui_testing::showWindow(app->main, QSize(900, 560));
    auto *checking = lock->findChild<QProgressBar *>();
    ASSERT_TRUE(checking) << "the lock view has a sign of its check";
    EXPECT_FALSE(checking->isVisible());
    // Noted in the lock view's own coordinates before the check starts, to be compared once the
    // spinner runs.
    const QPoint unlockAt = lock->unlockButton()->mapTo(lock, QPoint());

    testing_support::ServerGate gate(false);
    // Declared after the gate, this is destroyed before it, so the gate still exists when it is
    // opened. It also covers an early return from a failed ASSERT, where the opening further down
    // is not reached.
    struct Opens {
        testing_support::ServerGate &gate;
        ~Opens() { gate.open(); }
    } opens{gate}; // whatever fails below, the server's thread is let go
    std::atomic<bool> asked = false;
    // Set after the company is opened, so that the fixture's own sign-in is not held at the gate.
    // The flag is raised before the wait, which tells the test that the request has arrived.
    server.loginHeld = [&gate, &asked] {
        asked = true;
        gate.pass();
    };
    QTest::keyClicks(lock->passwordField(), u"secret"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    testing_support::spinUntil([&] { return asked.load(); }, 5000);
    ASSERT_TRUE(asked.load());
    settleLayout(app->main);
    EXPECT_TRUE(lock->isBusy());
    EXPECT_TRUE(checking->isVisible()) << "checking, said while the server hangs";
    EXPECT_FALSE(lock->unlockButton()->isEnabled());
    EXPECT_EQ(lock->unlockButton()->mapTo(lock, QPoint()), unlockAt) << "nothing moves as it comes";
    saveScreenshot(app->main, u"locked-checking"_s);

    gate.open();
    testing_support::spinUntil([&] { return !app->isLocked; }, 5000);
    EXPECT_FALSE(app->isLocked);
    // The hook refers to the gate and the flag of this test, while the server belongs to the
    // fixture and lives on after the body, so it is taken off before they go.
    server.loginHeld = nullptr;
}

// F6 belongs to the top screen where one of its commands takes it: over a sale screen (here one the shell
// opened on a draft another screen made) F6 is the sale's hold and the lock's menu entry shows no key, so
// the key is never ambiguous; once the sale is gone F6 locks again.
TEST_P(ShellTest, F6HoldsOnASaleScreenAndLocksElsewhere) {
    openCompany();
    const auto lockKeys = [&] {
        // A rebuilt menu leaves its old one to be deleted later, and plain event processing can
        // leave such deletions waiting. Without sending them here the old tree's lock entry would
        // be found beside the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QKeySequence> found;
        for (QAction *action : app->main->menuBar()->findChildren<QAction *>())
            if (action->text() == kit::text(u"map.10.03"))
                found.append(action->shortcut());
        EXPECT_EQ(found.size(), 1) << "one menu tree, the last built";
        return found.isEmpty() ? QKeySequence(u"none"_s) : found.last();
    };
    EXPECT_EQ(lockKeys(), QKeySequence(Qt::Key_F6));

    kit::InvoiceDraft draft(Components::Schemas::InvoiceKind::sale, kit::Day::today(), std::nullopt);
    // The note serves as a mark: finding it in the opened screen shows that the very draft handed
    // over is being edited, not a new empty sale.
    draft.notes = u"from the stock report"_s;
    app->openSalesInvoice(draft);
    settleEvents();
    auto *sale = qobject_cast<ui::InvoiceController *>(app->topScreen());
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->kind, Components::Schemas::InvoiceKind::sale);
    EXPECT_TRUE(sale->isEditing);
    EXPECT_EQ(sale->draft.notes, u"from the stock report"_s);
    testing_support::spinUntil([&] { return !sale->isBusy; }, 5000);
    settleEvents();
    EXPECT_TRUE(lockKeys().isEmpty());
    QTest::keyClick(app->main, Qt::Key_F6);
    settleEvents();
    EXPECT_FALSE(app->isLocked);
    EXPECT_EQ(app->topScreen(), sale);

    // Another screen on top is enough to give the key back to the lock; the sale is neither saved
    // nor discarded for it.
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    settleEvents();
    EXPECT_EQ(lockKeys(), QKeySequence(Qt::Key_F6));
    QTest::keyClick(app->main, Qt::Key_F6);
    EXPECT_TRUE(app->isLocked);
}

// A change to the tabs schedules a save for the next pass of the event loop, and further changes
// in the same pass join it. With a count of 3 before, ten pushes leave it at 3, and the settled
// events make it 4, not 13.
TEST_P(ShellTest, ChangesInOnePassSaveTheTabsOnceAndClosedTabsReopenNewestFirst) {
    openCompany();
    settleEvents();
    const int before = app->saveCount;
    for (int i = 0; i < 10; ++i)
        app->push(new TestScreen(u"Screen %1"_s.arg(i)), std::nullopt);
    EXPECT_EQ(app->saveCount, before) << "nothing is saved within the pass";
    settleEvents();
    EXPECT_EQ(app->saveCount, before + 1);

    // Two closed tabs with places: the newest comes back first.
    ui::Tab *a = app->newTab();
    app->select(a);
    app->push(new TestScreen(u"A"_s), ui::ScreenKind::journal);
    ui::Tab *b = app->newTab();
    app->select(b);
    app->push(new TestScreen(u"B"_s), ui::ScreenKind::accounts);
    app->removeTab(a);
    app->removeTab(b);
    ASSERT_EQ(app->closed.size(), 2);
    // Closed tabs are appended, so the newest is the last: the journal's tab was removed first,
    // then the accounts'. Reopening takes from the end, which leaves the journal as the one
    // remaining.
    EXPECT_EQ(app->closed.last().kind, ui::rawValue(ui::ScreenKind::accounts));
    QTest::keyClick(app->main, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(app->closed.size(), 1);
    EXPECT_EQ(app->closed.last().kind, ui::rawValue(ui::ScreenKind::journal));
}

// Each screen is made again as it comes into view: the top of the tab in view at once, the others when
// their tab is shown or their entry comes to the top.
TEST_P(ShellTest, ALanguageSwitchRebuildsEveryScreenOfEveryTabAsItComesIntoView) {
    openCompany();
    // Three tabs are made: the first with two screens, one above the other, and two with a single
    // screen, the last of them in view. That gives the three cases told apart below: in view, on
    // top of a background tab, and beneath another screen.
    QList<ui::Tab *> made{app->tab};
    app->push(new TestScreen(u"One"_s), ui::ScreenKind::journal);
    app->push(new TestScreen(u"Two"_s), std::nullopt);
    for (int i = 0; i < 2; ++i) {
        made.append(app->newTab());
        app->select(made.last());
        app->push(new TestScreen(u"Tab %1"_s.arg(i)), std::nullopt);
    }
    QPointer<ui::ScreenController> old = made[0]->trail[0].screen;
    // Any widget will do as the remembered focus. What matters is that the switch forgets it,
    // since a focus kept from the old screen would not belong to the new one.
    made[0]->trail[0].focus = app->main;
    app->runEntry(u"language"_s);
    settleEvents();
    EXPECT_EQ(kit::Texts::shared().language(), arabic() ? kit::Language::en : kit::Language::ar);
    // Deletions asked for by the switch are carried out now, so that an old screen found alive
    // afterwards is really kept and not just waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto generation = [](const ui::Tab::Entry &entry) {
        // The cast holds because this test pushes no other type of screen. The generation is 0 for
        // a screen as pushed and 1 for its first fresh copy.
        return static_cast<TestScreen *>(entry.screen.data())->generation;
    };
    EXPECT_TRUE(old) << "out of view, the old screen waits";
    EXPECT_EQ(made[0]->trail.size(), 2);
    EXPECT_EQ(made[0]->trail[0].kind, ui::ScreenKind::journal);
    EXPECT_FALSE(made[0]->trail[0].focus);
    for (ui::Tab *each : made)
        EXPECT_EQ(generation(each->trail.last()), each == app->tab ? 1 : 0);
    for (ui::Tab *each : made) {
        app->select(each);
        EXPECT_EQ(generation(each->trail.last()), 1);
    }
    // Showing the tab renewed its top entry alone; the journal beneath it is still the first one.
    // Cutting the trail to one entry then brings it to the top, and its generation goes to 1.
    EXPECT_EQ(generation(made[0]->trail[0]), 0);
    app->select(made[0]);
    app->truncate(made[0], 1);
    EXPECT_EQ(generation(made[0]->trail[0]), 1) << "at the top, it is made again";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old) << "the old screen is gone";
    EXPECT_EQ(made[0]->trail[0].kind, ui::ScreenKind::journal);
    EXPECT_EQ(QGuiApplication::layoutDirection(), arabic() ? Qt::LeftToRight : Qt::RightToLeft);
    EXPECT_TRUE(menuTitles(app->main->menuBar()).contains(kit::text(u"menu.window")));
}

namespace {

// Where the arrow of a pixmap points: the side where its strokes meet, whose outer column spans the fewest
// rows.
Qt::Edge arrowPoint(const QImage &image) {
    // One number for each column that has strokes, from left to right. A chevron pointing left
    // might give 0, 4, 8, its strokes meeting in the first column and widest apart in the last, so
    // first is less than last and the answer is the left edge.
    QList<int> spans;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1, bottom = -1;
        // Pixels with an alpha of 96 or less are passed over, so the faint rims of smoothed
        // strokes do not widen a column's span. A column with none above that adds no number.
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() > 96) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        if (top >= 0)
            spans.append(bottom - top);
    }
    // The right edge is also the answer for an image without strokes and for equal outer spans.
    return !spans.isEmpty() && spans.first() < spans.last() ? Qt::LeftEdge : Qt::RightEdge;
}

} // namespace

// Each screen rebuilt by the switch is compared with one made from scratch in the new language,
// text by text. Any wording, number format or title carried over from the old language shows as a
// difference.
TEST_P(ShellTest, ALanguageSwitchShowsEveryOpenScreenAsIfItWereOpenedInTheNewLanguage) {
    server.accounts = R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    server.statement =
        R"({"accountId":"a1","from":"2026-01-01","to":"2026-12-31","openingBalance":"100",)"
        R"("totalDebit":"50","totalCredit":"0","closingBalance":"150","lines":[)"
        R"({"date":"2026-02-01","sourceType":"journal","sourceId":"j8","sourceNumber":"13",)"
        R"("description":"Cash sale","isReversal":false,"currency":"JOD","currencyDebit":"50",)"
        R"("currencyCredit":"0","debit":"50","credit":"0","balance":"150"}]})";
    openCompany();
    // One screen of each built kind in a tab of its own, then the loaded statement of an account.
    QList<ui::ScreenKind> kinds = ui::screenMakers().keys() + ui::readingMakers().keys();
    // Sorted so that a tab's number, used in the messages and the screenshot names, means the same
    // screen in each run, whatever order the makers' keys come in.
    std::sort(kinds.begin(), kinds.end());
    for (ui::ScreenKind kind : std::as_const(kinds)) {
        openInOwnTab(*app, kind);
        settleEvents();
    }
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    auto *loaded = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(loaded);
    testing_support::spinUntil([&] { return loaded->statement.has_value() && !loaded->isBusy; }, 5000);
    // A choice made by hand gives the rebuilt statement something to carry over. It is looked for
    // in the copy below and set on the fresh screen too, so that both show the same columns.
    loaded->withAges->setChecked(false);
    app->select(app->tabs.first()); // the others wait in the background
    settleEvents();
    QList<QPointer<ui::ScreenController>> before;
    for (ui::Tab *each : std::as_const(app->tabs))
        before.append(each->trail.last().screen);

    app->runEntry(u"language"_s);
    settleEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Qt::LayoutDirection direction = arabic() ? Qt::LeftToRight : Qt::RightToLeft;
    ASSERT_EQ(app->tabs.size(), before.size());
    // Before any is shown, each tab is titled as its screen is when opened in the new language.
    QStringList titles;
    // Read before any tab is selected, since selecting one makes its screen again. The titles of
    // background tabs thus have to be right while their old screens are still waiting.
    for (const ui::Tab *each : std::as_const(app->tabs))
        titles.append(each->title);
    for (qsizetype i = 0; i < app->tabs.size(); ++i) {
        ui::Tab *each = app->tabs[i];
        app->select(each);
        ui::ScreenController *copy = each->trail.last().screen;
        ASSERT_TRUE(copy);
        testing_support::spinUntil([&] { return !copy->isBusy; }, 5000);
        settleEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The guarded pointer has become null: the old screen was not merely replaced but deleted,
        // once the deferred deletions above were sent.
        EXPECT_FALSE(before[i]) << "the screen of tab " << i << " is a new one";
        EXPECT_EQ(copy->layoutDirection(), direction);
        for (QLabel *arrow : each->shell->findChildren<QLabel *>(u"onward"_s))
            EXPECT_EQ(arrowPoint(arrow->pixmap().toImage()), arabic() ? Qt::RightEdge : Qt::LeftEdge);

        // The same screen opened now, in a window of its own.
        std::unique_ptr<ui::ScreenController> fresh;
        auto *statement = qobject_cast<ui::StatementController *>(copy);
        // Screens opened by kind are made again by that kind's maker. Some makers read the server
        // first and are coroutines, so they are run to their end; the others give the screen at
        // once. The account's statement was opened from a search hit and has no kind, so it takes
        // the other branch.
        if (const std::optional<ui::ScreenKind> kind = each->trail.last().kind) {
            if (ui::readingMakers().contains(*kind))
                fresh.reset(testing_support::run(ui::readingMakers().value(*kind)(app->books, *kind)));
            else
                fresh.reset(ui::screenMakers().value(*kind)(app->books, *kind));
        } else {
            ASSERT_TRUE(statement);
            EXPECT_TRUE(statement->statement.has_value()) << "the statement loads again at once";
            EXPECT_FALSE(statement->withAges->isChecked());
            // Made from the copy's own account and filter, so that both cover the same period and
            // differ in nothing but how they came to be. The ages choice is set before the filter
            // bar is read.
            auto *made = static_cast<ui::StatementController *>(
                ui::statementMaker()(app->books, *statement->accountField->account(), statement->filter));
            made->withAges->setChecked(false);
            fresh.reset(made);
            EXPECT_TRUE(testing_support::run(made->readFilterBar()));
        }
        EXPECT_EQ(typeid(*fresh), typeid(*copy));
        // Shown at the copy's size, so that texts which depend on the room they have, such as
        // shortened ones, come out alike.
        showWindow(fresh.get(), copy->size());
        // A new screen reads the server as the copy did; its answer may take a while on a busy machine. A
        // document reads as opening until its opening has ended.
        testing_support::spinUntil([&] { return !fresh->isBusy && !ui::isOpening(*fresh); }, 5000);
        settleEvents();
        // Joined into one string with a line for each text, so a failure prints a readable
        // difference between the two screens.
        EXPECT_EQ(shownTexts(copy).join(u'\n').toStdString(),
                  shownTexts(fresh.get()).join(u'\n').toStdString())
            << "tab " << i;
        EXPECT_EQ(copy->screenTitle(), fresh->screenTitle());
        EXPECT_EQ(titles[i], fresh->screenTitle()) << "tab " << i << " out of view";
        saveScreenshot(app->main, u"language-switch-%1"_s.arg(i));
    }
}

// The first tab has two screens, so its trail has a crumb arrow between entries as well as the way
// back. The first pass checks the language as started, the second the same tabs after the switch.
TEST_P(ShellTest, TheBackChevronAndTheCrumbArrowsPointTheReadingWayBeforeAndAfterASwitch) {
    openCompany();
    app->push(new TestScreen(u"One"_s), ui::ScreenKind::journal);
    app->push(new TestScreen(u"Two"_s), std::nullopt);
    ui::Tab *first = app->tab;
    app->select(app->newTab());
    app->push(new TestScreen(u"Three"_s), std::nullopt);
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass reads as the test's language does and the second the other way. Started
        // in Arabic it is true, then false; started in English it is false, then true.
        const bool rightToLeft = (pass == 0) == arabic();
        for (ui::Tab *each : {app->tab.data(), first}) {
            app->select(each);
            settleEvents();
            auto *back = each->shell->findChild<QToolButton *>(u"back"_s);
            ASSERT_TRUE(back);
            // Back points against the reading way, the arrows between crumbs along it.
            EXPECT_EQ(arrowPoint(back->icon().pixmap(16, 16).toImage()),
                      rightToLeft ? Qt::RightEdge : Qt::LeftEdge);
            const QList<QLabel *> arrows = each->shell->findChildren<QLabel *>(u"onward"_s);
            // Without this an empty list would pass, because the loop below would have nothing to
            // check.
            ASSERT_FALSE(arrows.isEmpty());
            for (QLabel *arrow : arrows)
                EXPECT_EQ(arrowPoint(arrow->pixmap().toImage()), rightToLeft ? Qt::LeftEdge : Qt::RightEdge)
                    << "pass " << pass;
        }
        if (pass == 0)
            app->runEntry(u"language"_s);
    }
}
