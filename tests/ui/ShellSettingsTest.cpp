// The shell's own sheets and entries: the settings window, a password change, the deletion of the own
// account, quit and about, the two exports, and the brand's drawing.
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

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace ui_testing;
using namespace shell_testing;
using namespace Qt::Literals::StringLiterals;
using ui::AppController;

// Each choice is checked in the stored settings right after the click, with no confirming step
// between. The appearance is also checked where it takes effect, in the brand's colours.
TEST_P(ShellTest, TheSettingsWindowWritesItsChoicesAtOnce) {
    ui::AppearanceSettings &settingsWindow = *app->appearance;
    // Replaces the system's printer list, so the result does not depend on the machine. The stored
    // printer is deliberately not in it.
    settingsWindow.printerNames = [] { return QStringList{u"Front desk"_s}; };
    settings.setValue(u"receiptPrinter"_s, u"Old counter"_s);
    settingsWindow.show();
    QWidget *panel = settingsWindow.panel();
    ASSERT_TRUE(panel);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((panel->geometry().center() - middle).manhattanLength(), 12) << "it opens centred";
    EXPECT_TRUE(settingsWindow.lightButton()->isChecked());
    // The three entries are the choice to ask each time, the one listed printer and the stored one
    // that is no longer listed.
    EXPECT_EQ(settingsWindow.printers()->count(), 3) << "a printer no longer listed still shows";
    EXPECT_EQ(settingsWindow.printers()->currentText(), u"Old counter"_s);
    saveScreenshot(panel, u"settings"_s);

    QTest::mouseClick(settingsWindow.narrow(), Qt::LeftButton);
    EXPECT_TRUE(settings.value(u"narrowReceipt"_s).toBool());
    // Writing one choice must not lose another: the stored printer survives although the system
    // does not list it.
    EXPECT_EQ(settings.value(u"receiptPrinter"_s).toString(), u"Old counter"_s);
    // Index 0 is the choice to ask each time. Setting it from code emits no activated signal,
    // which a user's pick would send, and changeReceipt() is called by hand here.
    settingsWindow.printers()->setCurrentIndex(0);
    settingsWindow.changeReceipt();
    EXPECT_FALSE(settings.contains(u"receiptPrinter"_s)) << "ask each time removes the printer";

    QTest::mouseClick(settingsWindow.darkButton(), Qt::LeftButton);
    EXPECT_TRUE(settings.value(u"darkMode"_s).toBool());
    // The wordmark is created after the switch, so this checks the colour a new widget picks up,
    // not the repainting of an existing one.
    EXPECT_EQ(ui::Wordmark(u"Accounting"_s).palette().color(QPalette::WindowText), ui::Palette::lightCyan);
    EXPECT_TRUE(ui::isDarkAppearance());
    EXPECT_EQ(ui::Brand::accent(), ui::Palette::lightCyan);
    EXPECT_EQ(ui::Brand::wordmarkColour(), ui::Palette::lightCyan);
    saveScreenshot(panel, u"settings-dark"_s);
    // The appearance applies to the whole program, so going back to light also leaves it that way
    // for whatever runs next.
    QTest::mouseClick(settingsWindow.lightButton(), Qt::LeftButton);
    EXPECT_FALSE(ui::isDarkAppearance());
    // In the light appearance the accent and the wordmark have different colours, while in the
    // dark one they share the same.
    EXPECT_EQ(ui::Brand::accent(), ui::Palette::darkTeal);
    EXPECT_EQ(ui::Brand::wordmarkColour(), ui::Palette::teal);
    EXPECT_EQ(ui::Wordmark(u"Accounting"_s).palette().color(QPalette::WindowText), ui::Palette::teal);
}

// The settings asked for over the program's window at the smallest size, away from the screen's centre: the
// panel opens centred over the window, whole on the screen; moved past the screen's edge and asked for
// again, it comes back whole where it was left.
TEST_P(ShellTest, TheSettingsOpenOverTheProgramsWindowWholeInView) {
    openCompany();
    ASSERT_TRUE(app->main);
    const QRect room = app->main->screen()->availableGeometry();
    app->main->resize(900, 560);
    // In the corner, the window's centre lies away from the screen's centre on a larger screen, so
    // the two possible places to centre the panel can be told apart.
    app->main->move(room.topLeft());
    settleLayout(app->main);
    app->runEntry(u"1.01"_s);
    QWidget *panel = app->appearance->panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QRect over = app->main->frameGeometry();
    // The sum of the horizontal and vertical distance may be up to 24 pixels, which leaves room
    // for rounding and window frames.
    EXPECT_LE((panel->frameGeometry().center() - over.center()).manhattanLength(), 24)
        << "centred over the window, not the screen";
    EXPECT_TRUE(over.contains(panel->frameGeometry())) << "over the program's window";
    EXPECT_TRUE(room.contains(panel->frameGeometry())) << "whole in view";
    panel->close();

    // The closed panel is kept and moved while hidden. Its corner is put 100 pixels from the right
    // edge and 50 from the bottom, so most of it would be off the screen if shown there.
    panel->move(room.right() - 100, room.bottom() - 50);
    app->runEntry(u"1.01"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(room.contains(panel->frameGeometry())) << "back whole in view";
}

// The settings left at the far corner of the program's window, closed by Escape, the window made smaller, the
// settings asked for again: they open within the window, not partly outside it where they were left.
TEST_P(ShellTest, TheSettingsReopenWithinTheProgramsWindowAfterItShrank) {
    openCompany();
    ASSERT_TRUE(app->main);
    const QRect room = app->main->screen()->availableGeometry();
    app->main->move(room.topLeft());
    app->main->resize(1240, 780);
    settleLayout(app->main);
    app->runEntry(u"1.01"_s);
    QWidget *panel = app->appearance->panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QRect large = app->main->frameGeometry();
    const QSize frame = panel->frameGeometry().size();
    // Leaves a gap of about 8 pixels to the far corner. Leaving frames aside, a panel 400 wide in
    // a window ending at x 1239 starts at 831 and ends at 1230, which is well outside once the
    // window is 900 wide.
    panel->move(large.right() - frame.width() - 8, large.bottom() - frame.height() - 8);
    // Guards the setup: if the panel did not fit inside the large window, the check after
    // shrinking would say nothing about the shrinking.
    ASSERT_TRUE(large.contains(panel->frameGeometry()));
    QTest::keyClick(panel, Qt::Key_Escape);
    testing_support::spinUntil([&] { return !panel->isVisible(); }, 3000);
    ASSERT_FALSE(panel->isVisible()) << "Escape closes the settings";

    // The window shrinks while the settings are hidden, so the place has to be corrected when they
    // open again, not by following the resize.
    app->main->resize(900, 560);
    settleLayout(app->main);
    app->runEntry(u"1.01"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QRect small = app->main->frameGeometry();
    EXPECT_TRUE(small.contains(panel->frameGeometry()))
        << "within the window: " << panel->frameGeometry().x() << "," << panel->frameGeometry().y() << " "
        << small.width() << "x" << small.height();
    EXPECT_TRUE(room.contains(panel->frameGeometry())) << "whole in view";
    saveScreenshot(panel, u"settings-within-a-smaller-window"_s);
}

// Two refused changes must leave the session, the window and the form as they are. The accepted
// one logs out, closes the main window and brings up the login window with a note.
TEST_P(ShellTest, APasswordChangeEndsTheOldSessionBeforeTheLoginWindowAsksAgain) {
    openCompany();
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    app->runEntry(u"1.13"_s);
    auto *form = waitForSheet<ui::PasswordForm>(app->main);
    ASSERT_TRUE(form);
    app->runEntry(u"1.13"_s);  // a sheet is open: nothing more
    app->runEntry(u"10.03"_s); // nor the lock
    settleEvents();
    EXPECT_EQ(app->main->findChildren<ui::PasswordForm *>().size(), 1);
    EXPECT_FALSE(app->isLocked);
    saveScreenshot(form, u"password-change"_s);

    // The first row has the right current password but a repetition that differs; the second
    // repeats correctly but has a wrong current password. Each row thus fails for one reason only.
    const struct {
        const char16_t *current, *replacement, *again, *error;
    } refused[] = {
        {u"secret", u"fresh", u"fresh!", u"error.client.passwordsDiffer"},
        {u"wrong", u"fresh", u"fresh", u"error.auth.wrongPassword"},
    };
    for (const auto &c : refused) {
        // Key clicks add to what a field already holds, so the text of the previous row has to go
        // first.
        for (QLineEdit *field : {form->currentField(), form->newField(), form->againField()})
            field->clear();
        QTest::keyClicks(form->currentField(), QString::fromUtf16(c.current));
        QTest::keyClicks(form->newField(), QString::fromUtf16(c.replacement));
        QTest::keyClicks(form->againField(), QString::fromUtf16(c.again));
        QTest::keyClick(form->againField(), Qt::Key_Return);
        // The refusal can come from the server, so the message is read once the form is no longer
        // busy.
        testing_support::spinUntil([&] { return !form->isBusy(); }, 5000);
        EXPECT_EQ(form->error(), kit::text(c.error));
        EXPECT_TRUE(app->main) << "a refused change keeps everything open";
    }
    // Counted before the successful change, so the one logout found later belongs to that change.
    EXPECT_EQ(server.logouts, 0);

    // The new password is still in its field from the last refused row, so just the current one
    // and the repetition are typed again.
    form->currentField()->clear();
    QTest::keyClicks(form->currentField(), u"secret"_s);
    form->againField()->clear();
    QTest::keyClicks(form->againField(), u"fresh"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return login() != nullptr; }, 5000);
    ASSERT_TRUE(login()) << form->error().toStdString() << " busy " << form->isBusy();
    EXPECT_EQ(server.logouts, 1) << "the old session was logged out first";
    EXPECT_FALSE(app->session);
    EXPECT_FALSE(app->main);
    // The note has to be filled and also not hidden; its text alone would not show that the user
    // can read it.
    EXPECT_EQ(login()->noteLine()->text(), kit::text(u"password.changed"));
    EXPECT_FALSE(login()->noteLine()->isHidden());
}

// Deleting needs a loaded plan, a password that is not empty, a successor for each workspace with
// candidates, and consent to archiving if a workspace has none. Password text is not trimmed, so
// two blanks count as a password.
TEST(DeleteAccountRules, WhatTheConfirmationNeedsAndWhatIsSent) {
    using Plan = ui::DeleteAccountSheet::Plan;
    // One workspace has a candidate to take over and the other has none. These are the two kinds
    // the rules tell apart.
    Components::Schemas::DeletionWorkspace shared{u"w1"_s, u"One"_s, {{u"u2"_s, u"Lina"_s, u"lina"_s}}};
    Components::Schemas::DeletionWorkspace alone{u"w2"_s, u"Two"_s, {}};
    const QHash<QString, QString> chosen{{u"w1"_s, u"u2"_s}};
    // Each row changes one condition. A successor entry with an empty user id counts as no choice,
    // and the consent is needed only if a workspace without candidates is in the plan: the shared
    // one alone passes without it.
    const struct {
        std::optional<Plan> plan;
        QHash<QString, QString> choices;
        bool archive;
        const char16_t *password;
        bool allowed;
    } cases[] = {
        {std::nullopt, {}, true, u"pw", false},
        {Plan{}, {}, false, u"pw", true},
        {Plan{}, {}, false, u"", false},
        {Plan{}, {}, false, u"  ", true},
        {Plan{shared}, {}, true, u"pw", false},
        {Plan{shared}, {{u"w1"_s, QString()}}, true, u"pw", false},
        {Plan{shared}, chosen, false, u"pw", true},
        {Plan{alone}, {}, false, u"pw", false},
        {Plan{alone}, {}, true, u"pw", true},
        {Plan{shared, alone}, chosen, false, u"pw", false},
        {Plan{shared, alone}, chosen, true, u"pw", true},
    };
    // A plan not yet loaded is reported as -1 in a failure message, which keeps it apart from a
    // loaded plan with no workspaces.
    for (const auto &c : cases)
        EXPECT_EQ(
            ui::DeleteAccountSheet::canDelete(c.plan, c.choices, c.archive, QString::fromUtf16(c.password)),
            c.allowed)
            << (c.plan ? c.plan->size() : -1) << " " << c.archive;
    // One plan is split in two by whether a workspace has candidates: w1 is transferred to the
    // chosen u2 and w2 goes to the archived list, whatever their order in the plan.
    const Plan plan{alone, shared};
    ASSERT_EQ(ui::DeleteAccountSheet::transfers(plan, chosen).size(), 1);
    EXPECT_EQ(ui::DeleteAccountSheet::transfers(plan, chosen)[0].userId, u"u2"_s);
    EXPECT_EQ(ui::DeleteAccountSheet::archived(plan), QList<QString>{u"w2"_s});
}

// The conditions are met one after another, and the button is checked after each, so it is clear
// which one releases it. The first attempt is refused by the server and the second goes through.
TEST_P(ShellTest, DeletingTheOwnAccountNeedsASuccessorTheConsentAndThePassword) {
    server.deletionPlan =
        R"([{"id":"w1","name":"النور","candidates":[{"id":"u2","displayName":"Lina Haddad",)"
        R"("username":"lina"}]},{"id":"w2","name":"Rayyan","candidates":[]}])";
    signIn();
    // The remembered login name, which must be gone once the account no longer exists.
    QSettings().setValue(u"username"_s, u"sam"_s);
    QAction *entry = menuAction(app->plain->menuBar(), kit::text(u"deletion.title"));
    ASSERT_TRUE(entry);
    entry->trigger();
    auto *sheet = waitForSheet<ui::DeleteAccountSheet>(app->plain);
    ASSERT_TRUE(sheet);
    // The plan is fetched after the sheet opens, and the picker and the consent box depend on it,
    // so they are looked up after it has arrived.
    testing_support::spinUntil([&] { return sheet->plan().has_value(); }, 5000);
    ASSERT_TRUE(sheet->plan());
    QComboBox *successor = sheet->successorPicker(u"w1"_s);
    ASSERT_TRUE(successor);
    EXPECT_FALSE(sheet->successorPicker(u"w2"_s)) << "nobody can take over w2";
    ASSERT_TRUE(sheet->consentBox());

    // The sheet cannot tell that this password is wrong. It counts as filled in, and the error
    // appears after the request is sent.
    QTest::keyClicks(sheet->passwordField(), u"wrong"_s);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->consentBox()->setFocus();
    QTest::keyClick(sheet->consentBox(), Qt::Key_Space);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << "w1 still needs its administrator";
    successor->setFocus();
    // The picker starts without a successor, so the user has to choose one on purpose even if
    // there is a single candidate.
    QTest::keyClick(successor, Qt::Key_Down);
    EXPECT_EQ(successor->currentData().toString(), u"u2"_s);
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    saveScreenshot(sheet, u"account-deletion"_s);

    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // A refusal clears just the password. The second attempt below therefore types nothing but
    // that and relies on the other choices having stayed.
    testing_support::spinUntil([&] { return !sheet->isBusy(); }, 5000);
    EXPECT_EQ(sheet->error(), kit::text(u"error.auth.wrongPassword"));
    EXPECT_TRUE(sheet->passwordField()->text().isEmpty());
    EXPECT_EQ(successor->currentData().toString(), u"u2"_s) << "the choices stay";
    EXPECT_TRUE(sheet->consentBox()->isChecked());
    EXPECT_TRUE(sheet->refreshButton()->isVisible());

    QTest::keyClicks(sheet->passwordField(), u"secret"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return login() != nullptr; }, 5000);
    ASSERT_TRUE(login());
    EXPECT_EQ(login()->noteLine()->text(), kit::text(u"deletion.done"));
    EXPECT_FALSE(QSettings().contains(u"username"_s));
    // The body is searched as plain text, so the spacing and the order of the keys matter: w2 goes
    // to the closed workspaces and w1 to its successor u2.
    EXPECT_NE(server.deletion.find(R"("closeWorkspaces":["w2"])"), std::string::npos) << server.deletion;
    EXPECT_NE(server.deletion.find(R"({"userId":"u2","workspaceId":"w1"})"), std::string::npos)
        << server.deletion;
}

// The server's plan is left as the fixture sets it, with no workspaces, so a password is enough to
// enable the button and Escape must still send nothing.
TEST_P(ShellTest, EscapeInTheDeletionSheetCancelsIt) {
    signIn();
    app->deleteMyAccount();
    auto *sheet = waitForSheet<ui::DeleteAccountSheet>(app->plain);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil([&] { return !sheet->isBusy(); }, 5000);
    EXPECT_FALSE(sheet->consentBox()) << "an empty plan shows neither section";
    QTest::keyClicks(sheet->passwordField(), u"x"_s);
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    QTest::keyClick(sheet->passwordField(), Qt::Key_Escape);
    settleEvents();
    EXPECT_FALSE(app->plain->findChild<ui::DeleteAccountSheet *>());
    EXPECT_TRUE(picker()) << "nothing else changed";
}

// Both entries open a window of their own, and the main window has to survive the declined
// question for the second half to work.
TEST_P(ShellTest, TheQuitEntryAsksAndAboutShowsTheVersion) {
    openCompany();
    app->runEntry(u"1.17"_s);
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), kit::text(u"main.quitQuestion"));
    ASSERT_EQ(alert->buttons().size(), 2);
    // The second button carries the same text as the menu entry and is the one that quits; Escape
    // stands for the other.
    EXPECT_EQ(alert->buttons().at(1)->text(), kit::text(u"map.1.17"));
    QTest::keyClick(alert, Qt::Key_Escape);
    settleEvents();
    EXPECT_TRUE(app->main) << "declining keeps the program running";

    // The version belongs to the whole application, so the earlier value is kept and put back at
    // the end.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(u"2.4.1"_s);
    QApplication::setActiveWindow(app->main); // the alert was the active window
    QTest::keyClick(app->main, Qt::Key_F1);   // "10.01" on the start page
    QWidget *about = nullptr;
    // The about window is not handed back by the application, so it is searched for by title among
    // the visible top-level windows until it turns up or three seconds have passed.
    testing_support::spinUntil(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == kit::text(u"menu.about"))
                    about = w;
            return about != nullptr;
        },
        3000);
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->findChild<QLabel *>(u"version"_s)->text().contains(u"2.4.1"_s));
    saveScreenshot(about, u"about"_s);
    about->close();
    QCoreApplication::setApplicationVersion(version);
}

// Runs both exports to the end, then makes one fail. In each case the outcome is read from the
// screen on top, which supplies the path and shows the error.
TEST_P(ShellTest, TheTwoExportsSaveTheServersFileOnTheTopScreen) {
    openCompany();
    QTemporaryDir folder;
    auto *screen = new TestScreen(u"Items"_s);
    QString suggested;
    // Takes the place of the save dialog: it notes the suggested name and answers at once with a
    // path in the temporary folder.
    screen->askSavePath = [&](ui::FileType, QString name) {
        suggested = name;
        return answered(folder.filePath(name));
    };
    app->push(screen, ui::ScreenKind::item);
    const struct {
        const char16_t *code;
        std::string content;
    } cases[] = {{u"10.05", server.scaleFile}, {u"10.26", server.priceFile}};
    for (const auto &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        app->runEntry(code);
        // Saving is asynchronous, so the test waits until the screen is idle again and the file is
        // there.
        testing_support::spinUntil(
            [&] { return !screen->isBusy && QFile::exists(folder.filePath(suggested)); }, 5000);
        // The suggested name is the entry's own title, made fit for a file name and given the CSV
        // ending, so it differs by language.
        EXPECT_EQ(suggested, ui::safeFileName(kit::text(u"map."_s + code), ui::FileType::csv));
        QFile file(folder.filePath(suggested));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The whole file is compared with what the server sent, so an added or changed byte would
        // fail the test.
        EXPECT_EQ(file.readAll().toStdString(), c.content);
        EXPECT_TRUE(screen->message->text().isEmpty());
    }
    // From here on the server refuses this one path; the other export is not affected.
    server.failing = "w1/companies/c1/price-check-file";
    suggested.clear();
    // The file from the successful round has the same name. It has to be removed, or its presence
    // would look like something the failed export had written.
    QFile::remove(folder.filePath(ui::safeFileName(kit::text(u"map.10.26"), ui::FileType::csv)));
    app->runEntry(u"10.26"_s);
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 5000);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.server.error"));
    EXPECT_FALSE(QFile::exists(folder.filePath(suggested)));
}

// The gradient is checked through its end points and colours, and the panel by drawing it and
// reading single pixels.
TEST(BrandDrawing, TheGradientRunsFromTheLeadingEdgeAndThePanelIsOnlyAnOutline) {
    const QRectF rect(10, 20, 200, 40);
    const QLinearGradient ltr = ui::Brand::gradient(rect, Qt::LeftToRight);
    // The line runs at half the height, 20 + 40 / 2 = 40, from the left edge at 10 to the right
    // edge at 10 + 200 = 210.
    EXPECT_EQ(ltr.start(), QPointF(10, 40));
    EXPECT_EQ(ltr.finalStop(), QPointF(210, 40));
    ASSERT_EQ(ltr.stops().size(), 2);
    EXPECT_EQ(ltr.stops().front().second, ui::Palette::nightTeal);
    EXPECT_EQ(ltr.stops().back().second, ui::Palette::teal);
    // Right to left swaps the end points, so the first colour sits at the reading start in both
    // directions.
    const QLinearGradient rtl = ui::Brand::gradient(rect, Qt::RightToLeft);
    EXPECT_EQ(rtl.start(), QPointF(210, 40));
    EXPECT_EQ(rtl.finalStop(), QPointF(10, 40));

    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ui::drawBrandPanel(painter, QRectF(0, 0, 120, 80));
    // Painting is finished before the pixels are read, so everything drawn is in the image.
    painter.end();
    // The centre of the 120 by 80 image keeps its white filling, while the middle of the top edge
    // must not.
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::white)) << "nothing inside";
    EXPECT_NE(image.pixelColor(60, 0), QColor(Qt::white)) << "the edge is drawn";
}
