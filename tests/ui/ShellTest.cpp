// The application shell as a user meets it: the login window, the company picker, the main window with
// its tabs, the close-tabs check, the lock, the tab memory, a language switch, and a backup restored.
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/accounts/AccountsController.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/frame/Colours.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/salesreports/CustomerPricesController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/AppearanceSettings.h"
#include "AccountingUI/shell/Brand.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/DeleteAccountSheet.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "ShellSupport.h"
#include "UiSupport.h"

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
using namespace Qt::Literals::StringLiterals;
using ui::AppController;

namespace {

// A screen with a title, an unsaved flag and a fresh copy that counts its generation.
class TestScreen : public ui::ScreenController {
public:
    explicit TestScreen(QString title, bool unsaved = false, int generation = 0)
        : title(std::move(title)), unsaved(unsaved), generation(generation) {}
    QString title;
    bool unsaved;
    int generation;
    QString screenTitle() const override { return title; }
    bool hasUnsavedChanges() const override { return unsaved; }
    ScreenController *freshCopy() override { return new TestScreen(title, unsaved, generation + 1); }
    std::optional<ui::Place> shown;
    std::optional<ui::Place> place() const override { return shown; }
};

// A screen that shows one saved record of a document kind.
TestScreen *recordScreen(const QString &type, const QString &id) {
    auto *screen = new TestScreen(type + u" "_s + id);
    ui::Place place;
    place.type = type;
    place.id = id;
    screen->shown = place;
    return screen;
}

QCoro::Task<std::optional<QString>> answered(QString path) {
    co_return path;
}

template <class Sheet> Sheet *waitForSheet(QWidget *host) {
    Sheet *sheet = nullptr;
    testing_support::spinUntil(
        [&] {
            sheet = host ? host->findChild<Sheet *>() : nullptr;
            return sheet && sheet->isVisible();
        },
        3000);
    return sheet;
}

QAction *menuAction(QMenuBar *bar, const QString &title) {
    for (QAction *top : bar->actions())
        if (top->menu())
            for (QAction *action : top->menu()->actions())
                if (action->text() == title)
                    return action;
    return nullptr;
}

ui::Alert *waitForAlert() {
    ui::Alert *alert = nullptr;
    testing_support::spinUntil(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = w->findChild<ui::Alert *>(); found && found->isVisible())
                    alert = found;
            return alert != nullptr;
        },
        3000);
    return alert;
}

void clickRow(ui::CompanyPicker *view, int row) {
    QTableWidget *table = view->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(row, 0)).center());
}

QStringList menuTitles(QMenuBar *bar) {
    QStringList titles;
    for (QAction *action : bar->actions())
        if (action->menu())
            titles.append(action->text());
    return titles;
}

// The background a widget's texts are drawn on: its own when it fills it, else that of the nearest parent
// that does.
QColor backgroundOf(const QWidget *widget) {
    while (widget && !widget->isWindow() && !widget->autoFillBackground())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}

// The labels, tool buttons, text fields and menu bars of the window whose text hardly stands out from its
// background.
QStringList faintTexts(QWidget *window) {
    QStringList faint;
    QList<QWidget *> widgets{window};
    widgets.append(window->findChildren<QWidget *>());
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        QString text;
        QColor ink;
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            text = label->text();
            ink = label->palette().color(QPalette::WindowText);
        } else if (auto *button = qobject_cast<QToolButton *>(widget); button && !button->text().isEmpty()) {
            text = button->text();
            ink = button->palette().color(QPalette::ButtonText);
        } else if (auto *field = qobject_cast<QLineEdit *>(widget); field && !field->text().isEmpty()) {
            text = field->text();
            ink = field->palette().color(QPalette::Text);
            // A field without a fill of its own shows what lies under it.
            if (const QColor base = field->palette().color(QPalette::Base); base.alpha() == 255) {
                if (std::abs(ink.lightnessF() - base.lightnessF()) < 0.25)
                    faint.append(text);
                continue;
            }
        } else if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
            text = u"menu bar"_s;
            ink = bar->palette().color(QPalette::ButtonText);
        } else {
            continue;
        }
        if (!widget->isEnabled())
            ink = widget->palette().color(QPalette::Disabled, QPalette::WindowText);
        if (std::abs(ink.lightnessF() - backgroundOf(widget).lightnessF()) < 0.25)
            faint.append(text);
    }
    return faint;
}

// Opens a menu of the bar by a click on its title and clicks one of its entries, as a user does.
void pickFromMenu(QMenuBar *bar, const QString &title, const QString &entry) {
    QAction *top = nullptr;
    for (QAction *action : bar->actions())
        if (action->menu() && action->text() == title)
            top = action;
    ASSERT_TRUE(top) << title.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu *menu = top->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << title.toStdString();
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            item = action;
    ASSERT_TRUE(item && item->isEnabled()) << entry.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settleEvents();
}

class ShellTest : public BothLanguages {
protected:
    ShellServer server;
    QSettings settings{u"AccountingClientTests"_s, u"shell"_s};
    std::unique_ptr<AppController> app;
    int ends = 0;

    void SetUp() override {
        BothLanguages::SetUp();
        settings.clear();
        QSettings().remove(u"server"_s);
        QSettings().remove(u"username"_s);
        app = std::make_unique<AppController>(&settings);
        app->endProgram = [this] { ++ends; };
    }
    void TearDown() override {
        app.reset();
        settleEvents();
        BothLanguages::TearDown();
    }

    ui::LoginView *login() const { return app->plain ? app->plain->findChild<ui::LoginView *>() : nullptr; }
    ui::CompanyPicker *picker() const {
        return app->plain ? app->plain->findChild<ui::CompanyPicker *>() : nullptr;
    }

    void signIn() {
        app->start();
        ui::LoginView *view = login();
        ASSERT_TRUE(view);
        view->serverField()->setText(server.server.url().toString());
        view->usernameField()->setText(u"sam"_s);
        view->passwordField()->setText(u"secret"_s);
        QTest::mouseClick(view->signInButton(), Qt::LeftButton);
        testing_support::spinUntil([&] { return picker() && !picker()->isBusy(); }, 5000);
        ASSERT_TRUE(picker()) << (login() ? login()->error().value_or(QString()).toStdString() : "");
    }

    void openCompany() {
        signIn();
        ui::CompanyPicker *view = picker();
        clickRow(view, 0);
        QTest::keyClick(view->table(), Qt::Key_Return);
        testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
        ASSERT_TRUE(app->main);
        settleEvents();
    }
};

TEST_P(ShellTest, StartsAtTheLoginWindowWithOnlyTheFiveMenus) {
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
    EXPECT_FALSE(view->signInButton()->isEnabled());
    saveScreenshot(app->plain, u"login"_s);

    // The prominent button is grey while disabled and the brand's colour once it can be pressed.
    const auto saturation = [&] {
        const QImage face = view->signInButton()->grab().toImage();
        return face.pixelColor(8, face.height() / 2).hsvSaturationF();
    };
    EXPECT_LT(saturation(), 0.2);
    view->serverField()->setText(server.server.url().toString());
    QTest::keyClicks(view->passwordField(), u"secret"_s);
    ASSERT_TRUE(view->signInButton()->isEnabled());
    EXPECT_GT(saturation(), 0.5);
}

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
    EXPECT_FALSE(QSettings().contains(u"server"_s));
    EXPECT_FALSE(QSettings().contains(u"username"_s));
    const auto requests = server.server.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const auto &r) { return r.path == "/api/v1/auth/login"; }),
              1)
        << "the second Return was ignored";
    saveScreenshot(app->plain, u"login-error"_s);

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
    ASSERT_TRUE(view->error());
    QTest::keyClicks(view->passwordField(), u"abc"_s);
    // A user name, an address, a password's dots and an error code the texts do not know: Latin all, on
    // the side the interface reads from.
    const auto readingSide = [](QWidget *widget, QRect area = {}) {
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
    testing_support::spinUntil([&] { return picker() && !picker()->isBusy(); }, 5000);
    ASSERT_TRUE(picker());
    QTableWidget *table = picker()->table();
    ASSERT_EQ(table->item(3, 2)->text(), u"Rayyan"_s);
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
    auto *menu = qobject_cast<QMenu *>(settingsItem->parent());
    ASSERT_TRUE(menu);
    menu->popup(app->plain->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    saveScreenshot(menu, u"menu-application"_s);
    // The key is drawn on the trailing side of its item; "Ctrl+," ends in the comma, a mark low on the
    // line, where ",+Ctrl" would end in the tall "l".
    const QImage shown = menu->grab().toImage();
    const QRect item = menu->actionGeometry(settingsItem).adjusted(2, 2, -2, -2);
    // The key is the run of ink nearest the trailing edge, set apart from the title by a wide gap.
    QList<std::pair<int, int>> runs;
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
    ASSERT_GE(runs.size(), 2);
    const auto [from, to] = arabic() ? runs.first() : runs.last();
    const QRect key = inkBounds(shown, QRect(from, item.top(), to - from + 1, item.height()));
    ASSERT_FALSE(key.isEmpty());
    const QRect last = inkBounds(shown, QRect(key.right() - 1, key.top(), 2, key.height()));
    const QRect first = inkBounds(shown, QRect(key.left(), key.top(), 2, key.height()));
    EXPECT_GT(last.top(), key.top() + key.height() / 2) << "the comma ends the key";
    EXPECT_LT(first.top(), key.top() + key.height() / 3) << "the C begins it";
    menu->close();
    QApplication::setActiveWindow(app->plain);
    settleEvents();

    // Tab to each button: its face changes, the flat language button's and the filled sign-in button's.
    view->usernameField()->setText(u"sam"_s);
    view->passwordField()->setText(u"secret"_s);
    ASSERT_TRUE(view->signInButton()->isEnabled());
    const auto changed = [](const QImage &a, const QImage &b) {
        int different = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                if (a.pixelColor(x, y) != b.pixelColor(x, y))
                    ++different;
        return different;
    };
    for (QPushButton *button : {view->languageButton(), view->signInButton()}) {
        view->passwordField()->setFocus(Qt::OtherFocusReason);
        settleEvents();
        const QImage before = button->grab().toImage();
        for (int i = 0; i < 4 && QApplication::focusWidget() && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button) << button->text().toStdString();
        const QImage focused = button->grab().toImage();
        EXPECT_GT(changed(before, focused), button->width()) << button->text().toStdString();
        saveScreenshot(app->plain,
                       button == view->languageButton() ? u"login-focus-flat"_s : u"login-focus"_s);
    }
}

TEST_P(ShellTest, AddressesThatCannotBeTriedAreRefusedBeforeAnythingIsSent) {
    app->start();
    ui::LoginView *view = login();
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
        EXPECT_EQ(view->error(), kit::text(c.error)) << QString::fromUtf16(c.address).toStdString();
        EXPECT_FALSE(view->isBusy());
    }
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST_P(ShellTest, ThePickerListsEveryYearOfEveryCompanyAndOpensTheChosenOne) {
    signIn();
    ui::CompanyPicker *view = picker();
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
    EXPECT_EQ(app->main->windowTitle(),
              kit::text(u"main.title") + u" - "_s + kit::text(u"app.name") + u"[*]"_s);
    const QStringList menus = menuTitles(app->main->menuBar());
    EXPECT_TRUE(menus.contains(kit::text(u"map.1"))) << "the company menus are there";
    EXPECT_FALSE(menus.contains(kit::text(u"menu.screen"))) << "no screen on the start page";
    ui_testing::showWindow(app->main, QSize(1240, 780));
    saveScreenshot(app->main, u"main"_s);
}

TEST_P(ShellTest, AFailingWorkspaceIsNamedAndTheOthersStillLoad) {
    server.failing = "w1/companies/c2/fiscal-years";
    signIn();
    ui::CompanyPicker *view = picker();
    EXPECT_EQ(view->choices().size(), 3) << "c1's two years, then c3";
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(view->error()->startsWith(u"النور: "_s));
}

TEST(CompanyPickerRules, PreselectionAndTheNextCompanyCode) {
    using Choice = ui::CompanyPicker::Choice;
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
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2025-07-01"_s), 1) << "the first year holding today";
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2025-12-31"_s), 1) << "both ends count";
    EXPECT_EQ(ui::CompanyPicker::preselected(rows, u"2030-01-01"_s), 0);
    EXPECT_EQ(ui::CompanyPicker::preselected({}, u"2030-01-01"_s), std::nullopt);

    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w1"_s), u"08"_s);
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w2"_s), u"100000000000000000000"_s)
        << "long digit codes do not overflow";
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode(rows, u"w9"_s), u"01"_s);
    EXPECT_EQ(ui::CompanyPicker::nextCompanyCode({choice("w1", "+4", std::nullopt)}, u"w1"_s), u"05"_s);

    // The pair of ids tells rows apart even where the joined texts would clash.
    Choice a = choice("w1", "c1", {{"2y", "x"}});
    Choice b = choice("w1", "c12", {{"y", "x"}});
    a.year->id = u"2y"_s;
    b.year->id = u"y"_s;
    EXPECT_NE(a.id(), b.id());

    const auto workspaces = QList<Components::Schemas::WorkspaceInfo>{rows[0].workspace, rows[4].workspace};
    EXPECT_EQ(ui::CompanyPicker::newCompanyWorkspace(rows, 0, workspaces)->id, u"w2"_s)
        << "a selected workspace the user does not administer gives the first administered one";
    EXPECT_EQ(ui::CompanyPicker::newCompanyWorkspace(rows, 4, workspaces)->id, u"w2"_s);
    EXPECT_FALSE(ui::CompanyPicker::newCompanyWorkspace(rows, 0, {rows[0].workspace}));
}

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

    auto quitting = start(app->quit());
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(app->tab.data(), second) << "the unsaved tab is brought forward";
    EXPECT_EQ(second->trail.size(), 1) << "the screen above the unsaved one is dropped";
    saveScreenshot(app->main, u"quit-question"_s);
    QTest::mouseClick(alert->buttons().at(0), Qt::LeftButton); // Cancel
    EXPECT_FALSE(quitting.result());
    EXPECT_TRUE(app->main);
    EXPECT_EQ(app->tabs.size(), 2);
}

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
    EXPECT_TRUE(settings.contains(u"frames/main"_s));
    EXPECT_FALSE(app->appearance->panel() && app->appearance->panel()->isVisible());
    EXPECT_EQ(ends, 1) << "with no window left the program ends";
    EXPECT_TRUE(app->books) << "the books stay until the next sign-in or picker";
}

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
            EXPECT_EQ(backgroundOf(window).lightnessF() < 0.5, dark);
            EXPECT_EQ(faintTexts(window), QStringList()) << (dark ? "dark" : "light");
        }
        EXPECT_EQ(backgroundOf(statement->table.table()->viewport()).lightnessF() < 0.5, dark);
        if (dark)
            saveScreenshot(app->main, u"main-dark"_s);
    }
}

TEST_P(ShellTest, AtTheSmallestWindowLongTextsEndInAnEllipsisAndNeverRunUnderTheirNeighbours) {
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
    settleEvents();
    EXPECT_EQ(app->main->size(), QSize(900, 560));

    auto *heading = app->main->findChild<QLabel *>(u"title"_s);
    auto *search = app->main->findChild<QToolButton *>(u"searchField"_s);
    ASSERT_TRUE(heading && search);
    const QRect headingBox(heading->mapTo(app->main, QPoint()), heading->size());
    const QRect searchBox(search->mapTo(app->main, QPoint()), search->size());
    EXPECT_FALSE(headingBox.intersects(searchBox)) << "the company's name stays between its spacers";
    EXPECT_EQ(heading->toolTip(), heading->text());

    // Every label of one line too narrow for its text ends in an ellipsis and tells the whole text.
    QStringList clipped;
    for (QLabel *label : app->main->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width())
            continue;
        auto *elided = qobject_cast<ui::ElidedLabel *>(label);
        if (!elided || elided->shownText() == label->text() || elided->toolTip() != label->text())
            clipped.append(label->text());
    }
    EXPECT_EQ(clipped, QStringList());
    saveScreenshot(app->main, u"smallest-window"_s);
}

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

    QTest::keyClicks(lock->passwordField(), u"secret"_s);
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !app->isLocked; }, 5000);
    EXPECT_FALSE(app->isLocked);
    EXPECT_EQ(app->main->centralWidget(), app->frame.data());
    EXPECT_EQ(app->main->windowTitle(), u"Journal[*]"_s);
}

// F6 belongs to the top screen where one of its commands takes it: over a sale screen (here one the shell
// opened on a draft another screen made) F6 is the sale's hold and the lock's menu entry shows no key, so
// the key is never ambiguous; once the sale is gone F6 locks again.
TEST_P(ShellTest, F6HoldsOnASaleScreenAndLocksElsewhere) {
    openCompany();
    const auto lockKeys = [&] {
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

    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    settleEvents();
    EXPECT_EQ(lockKeys(), QKeySequence(Qt::Key_F6));
    QTest::keyClick(app->main, Qt::Key_F6);
    EXPECT_TRUE(app->isLocked);
}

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
    EXPECT_EQ(app->closed.last().kind, ui::rawValue(ui::ScreenKind::accounts));
    QTest::keyClick(app->main, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(app->closed.size(), 1);
    EXPECT_EQ(app->closed.last().kind, ui::rawValue(ui::ScreenKind::journal));
}

TEST_P(ShellTest, ALanguageSwitchRebuildsEveryScreenOfEveryTab) {
    openCompany();
    QList<ui::Tab *> made{app->tab};
    app->push(new TestScreen(u"One"_s), ui::ScreenKind::journal);
    app->push(new TestScreen(u"Two"_s), std::nullopt);
    for (int i = 0; i < 2; ++i) {
        made.append(app->newTab());
        app->select(made.last());
        app->push(new TestScreen(u"Tab %1"_s.arg(i)), std::nullopt);
    }
    QPointer<ui::ScreenController> old = made[0]->trail[0].screen;
    made[0]->trail[0].focus = app->main;
    app->runEntry(u"language"_s);
    settleEvents();
    EXPECT_EQ(kit::Texts::shared().language(), arabic() ? kit::Language::en : kit::Language::ar);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old) << "the old screen is gone";
    EXPECT_EQ(made[0]->trail.size(), 2);
    EXPECT_EQ(made[0]->trail[0].kind, ui::ScreenKind::journal);
    EXPECT_FALSE(made[0]->trail[0].focus);
    for (ui::Tab *each : made)
        for (const ui::Tab::Entry &entry : each->trail)
            EXPECT_EQ(static_cast<TestScreen *>(entry.screen.data())->generation, 1);
    EXPECT_EQ(QGuiApplication::layoutDirection(), arabic() ? Qt::LeftToRight : Qt::RightToLeft);
    EXPECT_TRUE(menuTitles(app->main->menuBar()).contains(kit::text(u"menu.window")));
}

// Where the arrow of a pixmap points: the side where its strokes meet, whose outer column spans the fewest
// rows.
Qt::Edge arrowPoint(const QImage &image) {
    QList<int> spans;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() > 96) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        if (top >= 0)
            spans.append(bottom - top);
    }
    return !spans.isEmpty() && spans.first() < spans.last() ? Qt::LeftEdge : Qt::RightEdge;
}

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
    std::sort(kinds.begin(), kinds.end());
    for (ui::ScreenKind kind : std::as_const(kinds)) {
        if (!app->tab->trail.isEmpty())
            app->select(app->newTab());
        app->makeScreen(kind);
        settleEvents();
    }
    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    auto *loaded = qobject_cast<ui::StatementController *>(app->topScreen());
    ASSERT_TRUE(loaded);
    testing_support::spinUntil([&] { return loaded->statement.has_value() && !loaded->isBusy; }, 5000);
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
    for (qsizetype i = 0; i < app->tabs.size(); ++i) {
        ui::Tab *each = app->tabs[i];
        app->select(each);
        ui::ScreenController *copy = each->trail.last().screen;
        ASSERT_TRUE(copy);
        EXPECT_FALSE(before[i]) << "the screen of tab " << i << " is a new one";
        testing_support::spinUntil([&] { return !copy->isBusy; }, 5000);
        settleEvents();
        EXPECT_EQ(copy->layoutDirection(), direction);
        for (QLabel *arrow : each->shell->findChildren<QLabel *>(u"onward"_s))
            EXPECT_EQ(arrowPoint(arrow->pixmap().toImage()), arabic() ? Qt::RightEdge : Qt::LeftEdge);

        // The same screen opened now, in a window of its own.
        std::unique_ptr<ui::ScreenController> fresh;
        auto *statement = qobject_cast<ui::StatementController *>(copy);
        if (const std::optional<ui::ScreenKind> kind = each->trail.last().kind) {
            if (ui::readingMakers().contains(*kind))
                fresh.reset(testing_support::run(ui::readingMakers().value(*kind)(app->books, *kind)));
            else
                fresh.reset(ui::screenMakers().value(*kind)(app->books, *kind));
        } else {
            ASSERT_TRUE(statement);
            EXPECT_TRUE(statement->statement.has_value()) << "the statement loads again at once";
            EXPECT_FALSE(statement->withAges->isChecked());
            auto *made = static_cast<ui::StatementController *>(
                ui::statementMaker()(app->books, *statement->accountField->account(), statement->filter));
            made->withAges->setChecked(false);
            fresh.reset(made);
            EXPECT_TRUE(testing_support::run(made->readFilterBar()));
        }
        EXPECT_EQ(typeid(*fresh), typeid(*copy));
        showWindow(fresh.get(), copy->size());
        // A new screen reads the server as the copy did; its answer may take a while on a busy machine.
        testing_support::spinUntil([&] { return !fresh->isBusy; }, 5000);
        settleEvents();
        EXPECT_EQ(shownTexts(copy).join(u'\n').toStdString(),
                  shownTexts(fresh.get()).join(u'\n').toStdString())
            << "tab " << i;
        EXPECT_EQ(copy->screenTitle(), fresh->screenTitle());
        saveScreenshot(app->main, u"language-switch-%1"_s.arg(i));
    }
}

TEST_P(ShellTest, TheBackChevronAndTheCrumbArrowsPointTheReadingWayBeforeAndAfterASwitch) {
    openCompany();
    app->push(new TestScreen(u"One"_s), ui::ScreenKind::journal);
    app->push(new TestScreen(u"Two"_s), std::nullopt);
    ui::Tab *first = app->tab;
    app->select(app->newTab());
    app->push(new TestScreen(u"Three"_s), std::nullopt);
    for (int pass = 0; pass < 2; ++pass) {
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
            ASSERT_FALSE(arrows.isEmpty());
            for (QLabel *arrow : arrows)
                EXPECT_EQ(arrowPoint(arrow->pixmap().toImage()), rightToLeft ? Qt::LeftEdge : Qt::RightEdge)
                    << "pass " << pass;
        }
        if (pass == 0)
            app->runEntry(u"language"_s);
    }
}

TEST_P(ShellTest, ScreensStillToComeAreRefusedAndAKindOpenAtATabBottomIsReused) {
    openCompany();
    EXPECT_EQ(ui::kindsToCome().size(),
              ui::allScreenKinds().size() - ui::screenMakers().size() - ui::readingMakers().size());
    EXPECT_FALSE(ui::kindsToCome().contains(ui::ScreenKind::statement));
    EXPECT_TRUE(ui::documentRow(u"staff.advance"_s) == u"staff."_s);
    EXPECT_TRUE(ui::documentRow(u"staff"_s).isEmpty());
    EXPECT_TRUE(ui::documentRow(u"invoice"_s).isEmpty());
    app->openDocument(u"journal"_s, u"j1"_s);
    EXPECT_EQ(app->tab->trail.size(), 0);

    ui::Tab *first = app->tab;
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
    app->push(new ui::AssetController(app->books, asset), ui::ScreenKind::asset);
    ui::Tab *second = app->newTab();
    app->select(second);
    settleEvents();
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

TEST_P(ShellTest, TheSettingsWindowWritesItsChoicesAtOnce) {
    ui::AppearanceSettings &settingsWindow = *app->appearance;
    settingsWindow.printerNames = [] { return QStringList{u"Front desk"_s}; };
    settings.setValue(u"receiptPrinter"_s, u"Old counter"_s);
    settingsWindow.show();
    QWidget *panel = settingsWindow.panel();
    ASSERT_TRUE(panel);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((panel->geometry().center() - middle).manhattanLength(), 12) << "it opens centred";
    EXPECT_TRUE(settingsWindow.lightButton()->isChecked());
    EXPECT_EQ(settingsWindow.printers()->count(), 3) << "a printer no longer listed still shows";
    EXPECT_EQ(settingsWindow.printers()->currentText(), u"Old counter"_s);
    saveScreenshot(panel, u"settings"_s);

    QTest::mouseClick(settingsWindow.narrow(), Qt::LeftButton);
    EXPECT_TRUE(settings.value(u"narrowReceipt"_s).toBool());
    EXPECT_EQ(settings.value(u"receiptPrinter"_s).toString(), u"Old counter"_s);
    settingsWindow.printers()->setCurrentIndex(0);
    settingsWindow.changeReceipt();
    EXPECT_FALSE(settings.contains(u"receiptPrinter"_s)) << "ask each time removes the printer";

    QTest::mouseClick(settingsWindow.darkButton(), Qt::LeftButton);
    EXPECT_TRUE(settings.value(u"darkMode"_s).toBool());
    EXPECT_EQ(ui::Wordmark(u"Accounting"_s).palette().color(QPalette::WindowText), ui::Palette::lightCyan);
    EXPECT_TRUE(ui::isDarkAppearance());
    EXPECT_EQ(ui::Brand::accent(), ui::Palette::lightCyan);
    EXPECT_EQ(ui::Brand::wordmarkColour(), ui::Palette::lightCyan);
    saveScreenshot(panel, u"settings-dark"_s);
    QTest::mouseClick(settingsWindow.lightButton(), Qt::LeftButton);
    EXPECT_FALSE(ui::isDarkAppearance());
    EXPECT_EQ(ui::Brand::accent(), ui::Palette::darkTeal);
    EXPECT_EQ(ui::Brand::wordmarkColour(), ui::Palette::teal);
    EXPECT_EQ(ui::Wordmark(u"Accounting"_s).palette().color(QPalette::WindowText), ui::Palette::teal);
}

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

    const struct {
        const char16_t *current, *replacement, *again, *error;
    } refused[] = {
        {u"secret", u"fresh", u"fresh!", u"error.client.passwordsDiffer"},
        {u"wrong", u"fresh", u"fresh", u"error.auth.wrongPassword"},
    };
    for (const auto &c : refused) {
        for (QLineEdit *field : {form->currentField(), form->newField(), form->againField()})
            field->clear();
        QTest::keyClicks(form->currentField(), QString::fromUtf16(c.current));
        QTest::keyClicks(form->newField(), QString::fromUtf16(c.replacement));
        QTest::keyClicks(form->againField(), QString::fromUtf16(c.again));
        QTest::keyClick(form->againField(), Qt::Key_Return);
        testing_support::spinUntil([&] { return !form->isBusy(); }, 5000);
        EXPECT_EQ(form->error(), kit::text(c.error));
        EXPECT_TRUE(app->main) << "a refused change keeps everything open";
    }
    EXPECT_EQ(server.logouts, 0);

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
    EXPECT_EQ(login()->noteLine()->text(), kit::text(u"password.changed"));
    EXPECT_FALSE(login()->noteLine()->isHidden());
}

TEST(DeleteAccountRules, WhatTheConfirmationNeedsAndWhatIsSent) {
    using Plan = ui::DeleteAccountSheet::Plan;
    Components::Schemas::DeletionWorkspace shared{u"w1"_s, u"One"_s, {{u"u2"_s, u"Lina"_s, u"lina"_s}}};
    Components::Schemas::DeletionWorkspace alone{u"w2"_s, u"Two"_s, {}};
    const QHash<QString, QString> chosen{{u"w1"_s, u"u2"_s}};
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
    for (const auto &c : cases)
        EXPECT_EQ(
            ui::DeleteAccountSheet::canDelete(c.plan, c.choices, c.archive, QString::fromUtf16(c.password)),
            c.allowed)
            << (c.plan ? c.plan->size() : -1) << " " << c.archive;
    const Plan plan{alone, shared};
    ASSERT_EQ(ui::DeleteAccountSheet::transfers(plan, chosen).size(), 1);
    EXPECT_EQ(ui::DeleteAccountSheet::transfers(plan, chosen)[0].userId, u"u2"_s);
    EXPECT_EQ(ui::DeleteAccountSheet::archived(plan), QList<QString>{u"w2"_s});
}

TEST_P(ShellTest, DeletingTheOwnAccountNeedsASuccessorTheConsentAndThePassword) {
    server.deletionPlan =
        R"([{"id":"w1","name":"النور","candidates":[{"id":"u2","displayName":"Lina Haddad",)"
        R"("username":"lina"}]},{"id":"w2","name":"Rayyan","candidates":[]}])";
    signIn();
    QSettings().setValue(u"username"_s, u"sam"_s);
    QAction *entry = menuAction(app->plain->menuBar(), kit::text(u"deletion.title"));
    ASSERT_TRUE(entry);
    entry->trigger();
    auto *sheet = waitForSheet<ui::DeleteAccountSheet>(app->plain);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil([&] { return sheet->plan().has_value(); }, 5000);
    ASSERT_TRUE(sheet->plan());
    QComboBox *successor = sheet->successorPicker(u"w1"_s);
    ASSERT_TRUE(successor);
    EXPECT_FALSE(sheet->successorPicker(u"w2"_s)) << "nobody can take over w2";
    ASSERT_TRUE(sheet->consentBox());

    QTest::keyClicks(sheet->passwordField(), u"wrong"_s);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    sheet->consentBox()->setFocus();
    QTest::keyClick(sheet->consentBox(), Qt::Key_Space);
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << "w1 still needs its administrator";
    successor->setFocus();
    QTest::keyClick(successor, Qt::Key_Down);
    EXPECT_EQ(successor->currentData().toString(), u"u2"_s);
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    saveScreenshot(sheet, u"account-deletion"_s);

    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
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
    EXPECT_NE(server.deletion.find(R"("closeWorkspaces":["w2"])"), std::string::npos) << server.deletion;
    EXPECT_NE(server.deletion.find(R"({"userId":"u2","workspaceId":"w1"})"), std::string::npos)
        << server.deletion;
}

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

TEST_P(ShellTest, TheQuitEntryAsksAndAboutShowsTheVersion) {
    openCompany();
    app->runEntry(u"1.17"_s);
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), kit::text(u"main.quitQuestion"));
    ASSERT_EQ(alert->buttons().size(), 2);
    EXPECT_EQ(alert->buttons().at(1)->text(), kit::text(u"map.1.17"));
    QTest::keyClick(alert, Qt::Key_Escape);
    settleEvents();
    EXPECT_TRUE(app->main) << "declining keeps the program running";

    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(u"2.4.1"_s);
    QApplication::setActiveWindow(app->main); // the alert was the active window
    QTest::keyClick(app->main, Qt::Key_F1);   // "10.01" on the start page
    QWidget *about = nullptr;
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

TEST_P(ShellTest, TheTwoExportsSaveTheServersFileOnTheTopScreen) {
    openCompany();
    QTemporaryDir folder;
    auto *screen = new TestScreen(u"Items"_s);
    QString suggested;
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
        testing_support::spinUntil(
            [&] { return !screen->isBusy && QFile::exists(folder.filePath(suggested)); }, 5000);
        EXPECT_EQ(suggested, ui::safeFileName(kit::text(u"map."_s + code), ui::FileType::csv));
        QFile file(folder.filePath(suggested));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), c.content);
        EXPECT_TRUE(screen->message->text().isEmpty());
    }
    server.failing = "w1/companies/c1/price-check-file";
    suggested.clear();
    QFile::remove(folder.filePath(ui::safeFileName(kit::text(u"map.10.26"), ui::FileType::csv)));
    app->runEntry(u"10.26"_s);
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 5000);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.server.error"));
    EXPECT_FALSE(QFile::exists(folder.filePath(suggested)));
}

TEST_P(ShellTest, AnOpenRecordIsBroughtForwardAndEscapeClosesALoneScreensTab) {
    openCompany();
    ui::Tab *first = app->tab;
    app->push(new TestScreen(u"Journal"_s), ui::ScreenKind::journal);
    app->push(recordScreen(u"salesInvoice"_s, u"i1"_s), std::nullopt);
    app->push(new TestScreen(u"Above"_s), std::nullopt);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->push(new TestScreen(u"Accounts"_s), ui::ScreenKind::accounts);

    app->openDocument(u"salesInvoice"_s, u"i1"_s);
    settleEvents();
    EXPECT_EQ(app->tab.data(), first);
    EXPECT_EQ(first->trail.size(), 2) << "cut back to the record's screen";
    app->openDocument(u"laterPaper"_s, u"q2"_s); // no screen opens it
    settleEvents();
    EXPECT_EQ(first->trail.size(), 2);
    EXPECT_EQ(app->tabs.size(), 2);

    // The only screen of one of two tabs: Escape closes the tab and remembers its place.
    app->select(second);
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
    auto cancelled = start(app->reopenCompany(app->books));
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons().at(0), Qt::LeftButton); // keep the draft
    EXPECT_FALSE(cancelled.result());
    EXPECT_EQ(app->main, before);
    EXPECT_EQ(app->tab->trail.size(), 1);

    auto reopened = start(app->reopenCompany(app->books));
    alert = waitForAlert();
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton); // discard
    EXPECT_TRUE(reopened.result());
    EXPECT_NE(app->main, before);
    EXPECT_TRUE(app->tab->trail.isEmpty());
}

TEST_P(ShellTest, ANewCompanyOpensOnItsChecklistAndCtrlWClosesTheSettingsWindowOnly) {
    signIn();
    const ui::CompanyPicker::Choice row = picker()->choices().at(0);
    auto made = std::make_shared<kit::CompanyBooks>(app->session, row.workspace, row.company, row.year);
    auto opening = start(picker()->begin(made));
    testing_support::spinUntil([&] { return app->main != nullptr; }, 5000);
    ASSERT_TRUE(app->main);
    ASSERT_EQ(app->tabs.size(), 1);
    ASSERT_EQ(app->tab->trail.size(), 1);
    EXPECT_TRUE(qobject_cast<ui::FirstStepsController *>(app->topScreen()));
    EXPECT_FALSE(app->tab->trail[0].kind);

    app->appearance->show();
    QWidget *panel = app->appearance->panel();
    QApplication::setActiveWindow(panel);
    QTest::keyClick(panel, Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(app->tab->trail.size(), 1) << "the tab keeps its screen";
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
    QTest::keyClick(screen, Qt::Key_A);
    settleEvents();
    EXPECT_TRUE(app->tab->shell->state->commands()[0]->isEnabled);
}

TEST(BrandDrawing, TheGradientRunsFromTheLeadingEdgeAndThePanelIsOnlyAnOutline) {
    const QRectF rect(10, 20, 200, 40);
    const QLinearGradient ltr = ui::Brand::gradient(rect, Qt::LeftToRight);
    EXPECT_EQ(ltr.start(), QPointF(10, 40));
    EXPECT_EQ(ltr.finalStop(), QPointF(210, 40));
    ASSERT_EQ(ltr.stops().size(), 2);
    EXPECT_EQ(ltr.stops().front().second, ui::Palette::nightTeal);
    EXPECT_EQ(ltr.stops().back().second, ui::Palette::teal);
    const QLinearGradient rtl = ui::Brand::gradient(rect, Qt::RightToLeft);
    EXPECT_EQ(rtl.start(), QPointF(210, 40));
    EXPECT_EQ(rtl.finalStop(), QPointF(10, 40));

    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ui::drawBrandPanel(painter, QRectF(0, 0, 120, 80));
    painter.end();
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::white)) << "nothing inside";
    EXPECT_NE(image.pixelColor(60, 0), QColor(Qt::white)) << "the edge is drawn";
}

TEST_P(ShellTest, AnAccountHitAndARememberedStatementOpenTheStatement) {
    server.accounts = R"([{"id":"a1","code":"1.1.2.1","nameAr":"الصندوق","nameEn":"Cash","type":"general",)"
                      R"("class":"assets","isGroup":false,"isActive":true}])";
    signIn();
    const ui::CompanyPicker::Choice row = picker()->choices().at(0);
    const kit::CompanyBooks same(app->session, row.workspace, row.company, row.year);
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

    app->openHit(ui::SearchHit::ofAccount(app->books->accounts().at(0)));
    settleEvents();
    ASSERT_EQ(app->tabs.size(), 2) << "the hit opens a tab of its own";
    EXPECT_TRUE(qobject_cast<ui::StatementController *>(app->topScreen()));
    EXPECT_FALSE(app->tab->trail[0].kind);
}

UI_BOTH_LANGUAGES(ShellTest);

} // namespace

TEST_P(ShellTest, ABackupOpenedFromTheMenuIsMadeAndARestoreReopensTheCompany) {
    signIn();
    clickRow(picker(), 3); // the workspace this user administers
    QTest::keyClick(picker()->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
    ASSERT_TRUE(app->main);
    settleEvents();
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
    EXPECT_EQ(backups->message->text(), kit::text(u"backup.done", {{u"file"_s, u"b2.dump"_s}}));
    saveScreenshot(app->main, u"shell-backups"_s);
    QStringList titles, bare;
    for (const std::optional<ui::Command> &command : backups->commands())
        if (command)
            titles.append(kit::text(u"action."_s + command->id));
    for (QToolButton *button : app->main->findChildren<QToolButton *>())
        if (button->isVisible() && titles.removeOne(button->text()) && button->icon().isNull())
            bare.append(button->text());
    EXPECT_EQ(titles, QStringList()) << "every command has its button";
    EXPECT_EQ(bare, QStringList()) << "every command shows its icon";

    // The older backup, chosen by a click and restored from the screen's menu after the question.
    QTableView *table = backups->grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 1)).center());
    ASSERT_EQ(backups->grid.selectedRow(), 1);
    const auto release = std::make_shared<std::atomic<bool>>(false);
    server.restoreHeld = [release] {
        for (int i = 0; i < 500 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    pickFromMenu(app->main->menuBar(), kit::text(u"menu.screen"), kit::text(u"action.restore"));
    ui::Alert *alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(),
              kit::text(u"backup.restoreQuestion",
                        {{u"at"_s, ui::BackupsController::shownMoment(
                                       QDateTime::fromString(u"2026-03-01T08:00:00Z"_s, Qt::ISODate))}}));
    saveScreenshot(alert, u"shell-restore-question"_s);
    const QPointer<ui::MainWindow> before = app->main;
    const int readsBefore = int(sent("GET", "/companies/c3/accounts"));
    QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton);
    testing_support::spinUntil([&] { return sent("POST", "/backups/b1.dump/restore") == 1; }, 5000);
    settleEvents();
    EXPECT_EQ(backups->message->text(), kit::text(u"backup.restoring"));
    EXPECT_TRUE(backups->isBusy);
    saveScreenshot(app->main, u"shell-restoring"_s);

    // Once restored, the company's data is read again and it opens afresh on an empty tab.
    *release = true;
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
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        QStringList squeezed;
        for (QWidget *widget : screen->findChildren<QWidget *>()) {
            // A cell's editor takes its row's height.
            if (!widget->isVisible() || widget->window() != app->main || isCellEditor(widget))
                continue;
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
        // window and at a large one.
        auto *scroll = app->main->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(scroll);
        for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
            app->main->resize(size);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            scroll->verticalScrollBar()->setValue(0);
            // A screen whose own reply comes late may speak over the line meanwhile: it speaks again then.
            const QString said = kit::text(u"error.client.dateInvalid");
            const auto spoken = [&] { return screen->message->text() == said && textInView(screen->message); };
            for (int tries = 0; tries < 3 && !spoken(); ++tries) {
                screen->show(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s)));
                testing_support::spinUntil(
                    [&] { return spoken() || screen->message->text() != said; }, 2000);
            }
            EXPECT_TRUE(spoken()) << size.width() << 'x' << size.height();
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
    app->openCustomerPrices(prices->account);
    settleEvents();
    EXPECT_EQ(app->topScreen(), prices);
    EXPECT_EQ(app->tab->trail.size(), 2);
    Components::Schemas::AccountInfo other = prices->account;
    other.id = u"p2"_s;
    app->openCustomerPrices(other);
    settleEvents();
    EXPECT_NE(app->topScreen(), prices);
    EXPECT_EQ(app->tab->trail.size(), 3);
}
