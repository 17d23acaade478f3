// The application shell's first windows as a user meets them: the login window and the company picker.
// The shell's other tests are in its other units (Shell*Test.cpp), on the fixture of ShellTestSupport.h.
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/accounts/AccountsController.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/frame/MenuMap.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"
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
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using namespace ui_testing;
using namespace shell_testing;
using namespace Qt::Literals::StringLiterals;
using ui::AppController;

TEST_P(ShellTest, StartsAtTheLoginWindowWithOnlyTheFiveMenus) {
    // Stored before start(), so the login window opens with a remembered user and the focus check
    // below has one to work on.
    QSettings().setValue(u"username"_s, u"sam"_s);
    app->start();
    ui::LoginView *view = login();
    ASSERT_TRUE(view);
    EXPECT_EQ(app->plain->windowTitle(), kit::text(u"login.title"));
    EXPECT_EQ(view->layoutDirection(), arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(menuTitles(app->plain->menuBar()),
              (QStringList{kit::text(u"app.name"), kit::text(u"menu.session"), kit::text(u"menu.edit"),
                           kit::text(u"menu.view"), kit::text(u"menu.window")}));
    settleEvents();
    EXPECT_EQ(QApplication::focusWidget(), view->passwordField()) << "a remembered user goes to the password";
    // Nothing has been typed as a password yet, so the form is incomplete.
    EXPECT_FALSE(view->signInButton()->isEnabled());
    saveScreenshot(app->plain, u"login"_s);

    // The prominent button is grey while disabled and the brand's colour once it can be pressed.
    const auto saturation = [&] {
        // The button is grabbed anew on each call, so the same lambda measures it before and after
        // it becomes enabled. The point lies near the left edge at mid-height, away from the
        // centred caption. Grey has a saturation near 0, and the gap between the two limits, 0.2
        // and 0.5, leaves room for small differences of shade.
        const QImage face = view->signInButton()->grab().toImage();
        return face.pixelColor(8, face.height() / 2).hsvSaturationF();
    };
    EXPECT_LT(saturation(), 0.2);
    view->serverField()->setText(server.server.url().toString());
    QTest::keyClicks(view->passwordField(), u"secret"_s);
    ASSERT_TRUE(view->signInButton()->isEnabled());
    EXPECT_GT(saturation(), 0.5);
}

// Half of the password is typed before the switch and half after it, so the final "secret" shows
// that the field kept both its text and its caret. arabic() goes on naming the language the test
// began in, which is why the expectations after the click are the reverse of those at the start.
TEST_P(ShellTest, SwitchingTheLanguageOnTheLoginWindowKeepsTheFocusAndRetitlesIt) {
    QSettings().setValue(u"username"_s, u"sam"_s);
    app->start();
    settleEvents();
    ui::LoginView *view = login();
    ASSERT_TRUE(view);
    QTest::keyClicks(view->passwordField(), u"sec"_s);
    QTest::mouseClick(view->languageButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(kit::Texts::shared().language(), arabic() ? kit::Language::en : kit::Language::ar);
    EXPECT_EQ(QApplication::focusWidget(), view->passwordField());
    EXPECT_EQ(app->plain->windowTitle(), kit::text(u"login.title"));
    EXPECT_EQ(view->layoutDirection(), arabic() ? Qt::LeftToRight : Qt::RightToLeft);
    QTest::keyClicks(view->passwordField(), u"ret"_s);
    EXPECT_EQ(view->passwordField()->text(), u"secret"_s);
}

TEST_P(ShellTest, AFailedSignInKeepsWhatWasTypedButThePasswordAndRemembersNothing) {
    app->start();
    settleEvents();
    ui::LoginView *view = login();
    view->serverField()->setText(server.server.url().toString());
    QTest::keyClicks(view->usernameField(), u"sam"_s);
    // Return in the user name field moves on to the password and does not yet submit.
    QTest::keyClick(view->usernameField(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), view->passwordField());
    QTest::keyClicks(view->passwordField(), u"wrong"_s);
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    EXPECT_TRUE(view->isBusy());
    QTest::keyClick(view->passwordField(), Qt::Key_Return); // ignored while busy
    testing_support::spinUntil([&] { return !view->isBusy(); }, 5000);
    EXPECT_EQ(view->error(), kit::text(u"error.auth.invalidCredentials"));
    EXPECT_TRUE(view->passwordField()->text().isEmpty());
    EXPECT_EQ(view->usernameField()->text(), u"sam"_s);
    // The address and the user name are stored after a successful sign-in only; the end of this
    // test finds both there.
    EXPECT_FALSE(QSettings().contains(u"server"_s));
    EXPECT_FALSE(QSettings().contains(u"username"_s));
    const auto requests = server.server.requests();
    // Counted here because the successful sign-in further down sends another login request. A
    // second Return that got through would make this 2.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const auto &r) { return r.path == "/api/v1/auth/login"; }),
              1)
        << "the second Return was ignored";
    saveScreenshot(app->plain, u"login-error"_s);
    // A live switch words the error again, there and back.
    for (int i = 0; i < 2; ++i) {
        // Two clicks bring the interface back to the language it started in. kit::text() is
        // evaluated after each click, so the expected wording is that of the language just chosen,
        // and the label is compared separately from the view's own error value.
        QTest::mouseClick(view->languageButton(), Qt::LeftButton);
        EXPECT_EQ(view->error(), kit::text(u"error.auth.invalidCredentials"));
        EXPECT_EQ(view->errorView()->text(), view->error());
    }

    // The failed attempt emptied this field, so these keys make up the whole password. The address
    // and the user name are still in place from the first attempt.
    QTest::keyClicks(view->passwordField(), u"secret"_s);
    QTest::mouseClick(view->signInButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return picker() != nullptr; }, 5000);
    ASSERT_TRUE(picker());
    EXPECT_EQ(QSettings().value(u"server"_s).toString(), server.server.url().toString());
    EXPECT_EQ(QSettings().value(u"username"_s).toString(), u"sam"_s);
    EXPECT_EQ(app->plain->windowTitle(), kit::text(u"picker.title"));
}

TEST_P(ShellTest, LatinTextsSitOnTheReadingSideAndFollowASwitch) {
    QSettings().setValue(u"username"_s, u"sam"_s);
    app->start();
    ui::LoginView *view = login();
    ASSERT_TRUE(view);
    view->serverField()->setText(server.server.url().toString());
    QTest::keyClicks(view->passwordField(), u"wrong"_s);
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    testing_support::spinUntil([&] { return !view->isBusy(); }, 5000);
    // Without an error there would be no text in the error view to measure below.
    ASSERT_TRUE(view->error());
    // The failed sign-in cleared the password, and an empty field shows no dots to measure.
    QTest::keyClicks(view->passwordField(), u"abc"_s);
    // A user name, an address, a password's dots and an error code the texts do not know: Latin all, on
    // the side the interface reads from.
    const auto readingSide = [](QWidget *widget, QRect area = {}) {
        // The centre of the ink is compared with the middle, 0.5: a value of 0.2 passes in English
        // and fails in Arabic. A negative centre fails in both, so it cannot pass for the left
        // side. The language is read on each call, so the same check holds after a switch.
        const double centre = inkCentre(widget, area);
        return kit::Texts::shared().language().isRightToLeft() ? centre > 0.5 : centre >= 0 && centre < 0.5;
    };
    const auto check = [&](const char *when) {
        EXPECT_TRUE(readingSide(view->usernameField())) << when;
        EXPECT_TRUE(readingSide(view->serverField())) << when;
        EXPECT_TRUE(readingSide(view->passwordField())) << when;
        EXPECT_TRUE(readingSide(view->errorView())) << when;
    };
    check("as opened");
    QTest::mouseClick(view->languageButton(), Qt::LeftButton);
    settleEvents();
    check("after a switch");
    QTest::mouseClick(view->languageButton(), Qt::LeftButton);
    settleEvents();

    view->passwordField()->clear();
    QTest::keyClicks(view->passwordField(), u"secret"_s);
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
    // Waiting for the picker alone is not enough, as its table is read next and must have finished
    // loading.
    testing_support::spinUntil([&] { return picker() && !picker()->isBusy(); }, 5000);
    ASSERT_TRUE(picker());
    QTableWidget *table = picker()->table();
    ASSERT_EQ(table->item(3, 2)->text(), u"Rayyan"_s);
    // The workspace name is Latin in both languages. The cell is measured two pixels in from each
    // edge, so that its borders do not count as ink.
    EXPECT_TRUE(
        readingSide(table->viewport(), table->visualItemRect(table->item(3, 2)).adjusted(2, 2, -2, -2)));
}

TEST_P(ShellTest, MenuKeysReadAsTypedAndButtonsShowTheKeyboardFocus) {
    app->start();
    ui::LoginView *view = login();
    ASSERT_TRUE(view);
    QAction *settingsItem = menuAction(app->plain->menuBar(), kit::text(u"menu.settings"));
    ASSERT_TRUE(settingsItem);
    ASSERT_EQ(settingsItem->shortcut().toString(QKeySequence::NativeText), u"Ctrl+,"_s);
    // The item's parent is the menu that holds it, which is opened directly here instead of
    // through the bar.
    auto *menu = qobject_cast<QMenu *>(settingsItem->parent());
    ASSERT_TRUE(menu);
    menu->popup(app->plain->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    saveScreenshot(menu, u"menu-application"_s);
    // The key is drawn on the trailing side of its item; "Ctrl+," ends in the comma, a mark low on the
    // line, where ",+Ctrl" would end in the tall "l".
    const QImage shown = menu->grab().toImage();
    // The inset keeps the item's frame out of the ink measured below.
    const QRect item = menu->actionGeometry(settingsItem).adjusted(2, 2, -2, -2);
    // The key is the run of ink nearest the trailing edge, set apart from the title by a wide gap.
    QList<std::pair<int, int>> runs;
    // Walks the item column by column and gathers inked columns into runs of first and last x. A
    // gap of up to 7 blank columns, as between letters, stays within a run; 8 or more begin a new
    // one. Ink at 10-14, 18-40 and 60-90 thus gives the runs 10-40 and 60-90, since the gaps are 3
    // and 19 columns wide.
    for (int x = item.left(), blank = 99; x <= item.right(); ++x) {
        if (inkBounds(shown, QRect(x, item.top(), 1, item.height())).isEmpty()) {
            ++blank;
            continue;
        }
        if (blank >= 8 || runs.isEmpty())
            runs.append({x, x});
        runs.last().second = x;
        blank = 0;
    }
    // The title and the key must be separate runs; with a single one, the title would be measured
    // as part of the key.
    ASSERT_GE(runs.size(), 2);
    // The trailing edge is the left one in Arabic, so the key is the first run there and the last
    // run in English.
    const auto [from, to] = arabic() ? runs.first() : runs.last();
    const QRect key = inkBounds(shown, QRect(from, item.top(), to - from + 1, item.height()));
    ASSERT_FALSE(key.isEmpty());
    // QRect::right() is the last column inside the rectangle, so starting one before it with a
    // width of 2 covers exactly the last two columns of the key.
    const QRect last = inkBounds(shown, QRect(key.right() - 1, key.top(), 2, key.height()));
    const QRect first = inkBounds(shown, QRect(key.left(), key.top(), 2, key.height()));
    // For a key whose ink starts at 10 and is 12 high, the ink at its right end must start below
    // 16 and the ink at its left end above 14. The reversed order would put the tall "l" on the
    // right and fail the first of these.
    EXPECT_GT(last.top(), key.top() + key.height() / 2) << "the comma ends the key";
    EXPECT_LT(first.top(), key.top() + key.height() / 3) << "the C begins it";
    menu->close();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // window is activated again before the Tab steps rely on it.
    QApplication::setActiveWindow(app->plain);
    settleEvents();

    // Tab to each button: its face changes, the flat language button's and the filled sign-in button's.
    view->usernameField()->setText(u"sam"_s);
    view->passwordField()->setText(u"secret"_s);
    // Tab passes over a disabled button, so the sign-in button has to be enabled before it can be
    // reached.
    ASSERT_TRUE(view->signInButton()->isEnabled());
    // Counts the pixels that differ within the area both images share, so two grabs of unequal
    // size never read out of range.
    const auto changed = [](const QImage &a, const QImage &b) {
        int different = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                if (a.pixelColor(x, y) != b.pixelColor(x, y))
                    ++different;
        return different;
    };
    // Each round starts again from the password field, so that the first picture shows the button
    // without the focus.
    for (QPushButton *button : {view->languageButton(), view->signInButton()}) {
        view->passwordField()->setFocus(Qt::OtherFocusReason);
        settleLayout(button);
        const QImage before = button->grab().toImage();
        // Four Tabs at most, so a button missing from the tab order fails the assertion below
        // instead of looping for ever. The null check stops the loop if nothing has the focus.
        for (int i = 0; i < 4 && QApplication::focusWidget() && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button) << button->text().toStdString();
        const QImage focused = button->grab().toImage();
        // More than one row's worth of pixels must change: a button 120 wide needs at least 121. A
        // few stray pixels do not count as a visible focus mark.
        EXPECT_GT(changed(before, focused), button->width()) << button->text().toStdString();
        saveScreenshot(app->plain,
                       button == view->languageButton() ? u"login-focus-flat"_s : u"login-focus"_s);
    }
}

TEST_P(ShellTest, AddressesThatCannotBeTriedAreRefusedBeforeAnythingIsSent) {
    app->start();
    ui::LoginView *view = login();
    // The first three addresses have an unsupported scheme, no scheme and no host, and share one
    // error. The last is well formed but uses plain http to a named host, and gets an error of its
    // own.
    const struct {
        const char16_t *address;
        const char16_t *error;
    } cases[] = {
        {u"ftp://127.0.0.1:8080", u"error.client.offline"},
        {u"127.0.0.1:8080", u"error.client.offline"},
        {u"http://", u"error.client.offline"},
        {u"http://accounts.example.com", u"error.client.insecureServer"},
    };
    for (const auto &c : cases) {
        view->serverField()->setText(QString::fromUtf16(c.address));
        view->usernameField()->setText(u"   "_s); // spaces count as typed
        view->passwordField()->setText(u"secret"_s);
        EXPECT_TRUE(view->signInButton()->isEnabled());
        QTest::mouseClick(view->signInButton(), Qt::LeftButton);
        // Read straight after the click with no wait in between, so the refusal has to happen
        // within the click itself.
        EXPECT_EQ(view->error(), kit::text(c.error)) << QString::fromUtf16(c.address).toStdString();
        EXPECT_FALSE(view->isBusy());
    }
    // The count covers all four rounds.
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST_P(ShellTest, ThePickerListsEveryYearOfEveryCompanyAndOpensTheChosenOne) {
    signIn();
    ui::CompanyPicker *view = picker();
    // The first company has two years, the second none and the third a single row: 2 + 1 + 1 = 4,
    // as a company without years still takes a row.
    ASSERT_EQ(view->choices().size(), 4);
    // A leading mark of the interface's direction keeps "code - name" in that order whatever the name's
    // script (an Arabic-only name in English would otherwise come first).
    EXPECT_EQ(view->table()->item(0, 0)->text(),
              arabic() ? u"\u200F01 - شركة النور للتجارة"_s : u"\u200E01 - Al Noor Trading"_s);
    EXPECT_EQ(view->table()->item(0, 1)->text(), u"2026"_s);
    EXPECT_EQ(view->table()->item(2, 1)->text(), QString()) << "a company without years has one empty row";
    EXPECT_EQ(view->table()->item(3, 2)->text(), u"Rayyan"_s);
    EXPECT_TRUE(view->selection().has_value());
    // The company's names get the room the short workspace names leave; a cut one shows in its tooltip.
    QTableWidget *table = view->table();
    EXPECT_EQ(table->columnWidth(1), 70);
    EXPECT_GT(table->columnWidth(0), 2 * table->columnWidth(2));
    EXPECT_EQ(table->item(0, 0)->toolTip(), table->item(0, 0)->text());
    saveScreenshot(app->plain, u"picker"_s);

    // The row without a year opens books without one.
    clickRow(view, 2);
    QTest::mouseClick(view->openButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return app->main != nullptr; }, 5000);
    ASSERT_TRUE(app->books);
    EXPECT_EQ(app->books->company().id, u"c2"_s);
    EXPECT_FALSE(app->books->year());
    EXPECT_FALSE(app->plain) << "opening a company closes the plain window";
    EXPECT_EQ(app->tabs.size(), 1);
    // Qt shows its mark for unsaved changes where "[*]" stands in a title. windowTitle() returns
    // the placeholder as it was set, so it belongs to the expected text.
    EXPECT_EQ(app->main->windowTitle(),
              kit::text(u"main.title") + u" - "_s + kit::text(u"app.name") + u"[*]"_s);
    const QStringList menus = menuTitles(app->main->menuBar());
    EXPECT_TRUE(menus.contains(kit::text(u"map.1"))) << "the company menus are there";
    EXPECT_FALSE(menus.contains(kit::text(u"menu.screen"))) << "no screen on the start page";
    ui_testing::showWindow(app->main, QSize(1240, 780));
    saveScreenshot(app->main, u"main"_s);
}

TEST_P(ShellTest, AFailingWorkspaceIsNamedAndTheOthersStillLoad) {
    // Set before signing in, because the picker loads the years as part of that step.
    server.failing = "w1/companies/c2/fiscal-years";
    signIn();
    ui::CompanyPicker *view = picker();
    // Only the company whose years could not be read is missing: the usual four rows less its one.
    EXPECT_EQ(view->choices().size(), 3) << "c1's two years, then c3";
    ASSERT_TRUE(view->error());
    const QString named = u"\u2068النور\u2069: "_s; // the name set apart, as it may be of either script
    EXPECT_EQ(view->error(), named + kit::text(u"error.server.error"));
    // Worded again by a live switch.
    QApplication::setActiveWindow(app->plain);
    // Shortcuts are matched for the active window, hence the activation just before this key.
    QTest::keyClick(app->plain, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(kit::Texts::shared().language(), arabic() ? kit::Language::en : kit::Language::ar);
    EXPECT_EQ(view->error(), named + kit::text(u"error.server.error"));
    const QList<QLabel *> labels = view->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        return label->isVisible() && label->text() == view->error();
    })) << "the error line shows it";
    // Changing a label's text posts a layout request. Delivering it now lets the error line take
    // its new size before the picture is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    saveScreenshot(app->plain, u"picker-error-switched"_s);
}

// These rules are static functions over plain rows, so the test needs no window, server or
// language.
TEST(CompanyPickerRules, PreselectionAndTheNextCompanyCode) {
    using Choice = ui::CompanyPicker::Choice;
    // Builds one picker row. The company's id is the same as its code, the year's id is its start
    // date, and a missing span leaves a company without years. Only w2 is administered by the
    // user, which the workspace checks at the end depend on.
    const auto choice = [](const char *workspace, const char *code,
                           std::optional<std::pair<const char *, const char *>> span) {
        Choice c;
        c.workspace.id = QString::fromLatin1(workspace);
        c.workspace.isAdmin = c.workspace.id == u"w2";
        c.company.id = QString::fromLatin1(code);
        c.company.code = QString::fromLatin1(code);
        if (span) {
            c.year.emplace();
            c.year->id = QString::fromLatin1(span->first);
            c.year->startDate = QString::fromLatin1(span->first);
            c.year->endDate = QString::fromLatin1(span->second);
        }
        return c;
    };
    const QList<Choice> rows = {
        choice("w1", "1", {{"2024-01-01", "2024-12-31"}}),
        choice("w1", "07", {{"2025-06-01", "2026-05-31"}}),
        choice("w1", "07", {{"2025-01-01", "2025-12-31"}}),
        choice("w1", "A3", std::nullopt),
        choice("w2", "99999999999999999999", std::nullopt),
    };
    // This day lies in the years of rows 1 and 2, which overlap; the earlier row wins.
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2025-07-01"_s), 1) << "the first year holding today";
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2025-12-31"_s), 1) << "both ends count";
    // No year holds this day, so the choice falls back to the first row.
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2030-01-01"_s), 0);
    // With no rows there is nothing to fall back to, so the result is empty instead of index 0.
    EXPECT_EQ(ui::CompanyPicker::preselected({}, u"2030-01-01"_s), std::nullopt);

    // Among "1", "07" and "A3" the highest number is 7, as a code with a letter is not counted.
    // The next is 8, padded to two digits.
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w1"_s), u"08"_s);
    // Twenty nines exceed the largest unsigned 64-bit number, so the sum must be done on digits or
    // a wider type: it gives 1 followed by twenty zeros.
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w2"_s), u"100000000000000000000"_s)
        << "long digit codes do not overflow";
    // A workspace without companies starts its codes at 01.
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w9"_s), u"01"_s);
    // A code with a leading sign still counts as its number: 4 + 1 = 5.
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode({choice("w1", "+4", std::nullopt)}, u"w1"_s), u"05"_s);

    // The pair of ids tells rows apart even where the joined texts would clash.
    Choice a = choice("w1", "c1", {{"2y", "x"}});
    Choice b = choice("w1", "c12", {{"y", "x"}});
    // Joined without a separator, "c1" with "2y" and "c12" with "y" would both read "c12y".
    a.year->id = u"2y"_s;
    b.year->id = u"y"_s;
    EXPECT_NE(a.id(), b.id());

    const auto workspaces = QList<Components::Schemas::WorkspaceInfo>{rows[0].workspace, rows[4].workspace};
    EXPECT_EQ(ui::CompanyPicker::newCompanyWorkspace(rows, 0, workspaces)->id, u"w2"_s)
        << "a selected workspace the user does not administer gives the first administered one";
    // Here the selected row's own workspace is administered, so it is the one used.
    EXPECT_EQ(ui::CompanyPicker::newCompanyWorkspace(rows, 4, workspaces)->id, u"w2"_s);
    // Without any administered workspace there is none to create a company in, and the result is
    // empty.
    EXPECT_FALSE(ui::CompanyPicker::newCompanyWorkspace(rows, 0, {rows[0].workspace}));
}

UI_BOTH_LANGUAGES(ShellTest);

// A menu none of whose entries the user may open reads as shut, as its entries do; one with an entry to open
// stays open (a user who may only view: the staff menu's scheduling and staff reports).
TEST_P(ShellTest, AMenuWhoseEntriesAreAllShutIsShut) {
    signIn();
    clickRow(picker(), 0);
    QTest::keyClick(picker()->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
    ASSERT_TRUE(app->main);
    QStringList wrong;
    int shut = 0;
    // Compares a menu's own state with that of its entries and notes its title when they disagree.
    // It also counts the shut menus, for the last check of the test.
    const auto check = [&](QAction *action, QMenu *sub) {
        const QList<QAction *> inside = sub->actions();
        // Separators are enabled by default, so counting them would make a menu of shut entries
        // look open.
        const bool opens = std::any_of(inside.begin(), inside.end(), [](QAction *each) {
            return !each->isSeparator() && each->isEnabled();
        });
        if (action->isEnabled() != opens)
            wrong.append(sub->title());
        shut += opens ? 0 : 1;
        return opens;
    };
    // A std::function, because the lambda has to call itself by name to go down through submenus
    // of any depth.
    const std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (QMenu *sub = action->menu()) {
                walk(sub);
                check(action, sub);
            }
    };
    // The bar's menus of the screens too; the shell's own (the session, the window) are tested as they open.
    QSet<QString> screenMenus;
    for (const ui::MenuMap::Entry &top : ui::MenuMap::entries())
        screenMenus.insert(kit::text(u"map."_s + top.id));
    // Submenus are checked under every menu of the bar, but the top entry itself only for the
    // menus taken from the map.
    for (QAction *top : app->main->menuBar()->actions())
        if (QMenu *menu = top->menu()) {
            walk(menu);
            if (screenMenus.contains(menu->title()))
                check(top, menu);
        }
    EXPECT_EQ(wrong, QStringList());
    // Guards against a pass that proves nothing: if every menu had an entry to open, the rule for
    // shut menus would not have been tried.
    EXPECT_GT(shut, 0) << "the user may open no entry of some menus";
}
