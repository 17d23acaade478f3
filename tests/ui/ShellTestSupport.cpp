/*
 * Drives an AppController against a test server the way a user would, and reads back what its
 * windows show. The fixture builds a fresh controller for each test; signIn() takes it from the
 * login window to the picker, and openCompany() goes on from there to the main window. The free
 * functions find menu entries, alerts and rows among live widgets, click them with simulated mouse
 * events, and list texts too faint to read. TestScreen is a simple screen whose title, unsaved
 * state and place are set by the test.
 */
#include "ui/ShellTestSupport.h"

#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using ui::AppController;

namespace shell_testing {

TestScreen::TestScreen(QString title, bool unsaved, int generation)
    : title(std::move(title)), unsaved(unsaved), generation(generation) {}
TestScreen::~TestScreen() = default;
QString TestScreen::screenTitle() const {
    return title;
}
bool TestScreen::hasUnsavedChanges() const {
    return unsaved;
}
// The generation goes up by one with each copy, so a test can tell a reopened screen from the
// first. The place in shown is not passed on.
ui::ScreenController *TestScreen::freshCopy() {
    return new TestScreen(title, unsaved, generation + 1);
}
std::optional<ui::Place> TestScreen::place() const {
    return shown;
}

// The title is the type and the id joined by a space, and place() then reports the same record.
// The screen has no parent, so the caller has to see to its ownership.
TestScreen *recordScreen(const QString &type, const QString &id) {
    auto *screen = new TestScreen(type + u" "_s + id);
    ui::Place place;
    place.type = type;
    place.id = id;
    screen->shown = place;
    return screen;
}

// The path is taken by value, so the coroutine keeps its own copy. Nothing is awaited, so the
// answer is ready at once.
QCoro::Task<std::optional<QString>> answered(QString path) {
    co_return path;
}

// Looks only at the direct entries of the bar's menus, not in submenus, and gives null when no
// text matches exactly.
QAction *menuAction(QMenuBar *bar, const QString &title) {
    for (QAction *top : bar->actions())
        if (top->menu())
            for (QAction *action : top->menu()->actions())
                if (action->text() == title)
                    return action;
    return nullptr;
}

ui::Alert *shownAlert() {
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *alert = qobject_cast<ui::Alert *>(widget); alert && alert->isVisible())
            return alert;
    return nullptr;
}

// The predicate also stores the alert it finds; the result stays null if none appears in time.
ui::Alert *waitForAlert() {
    ui::Alert *alert = nullptr;
    testing_support::spinUntil([&] { return (alert = shownAlert()) != nullptr; }, 3000);
    return alert;
}

void clickRow(ui::CompanyPicker *view, int row) {
    QTableWidget *table = view->table();
    // Item rectangles are in the viewport's coordinates, so the click goes there and not to the
    // table. The row must be scrolled into view.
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

// Climbs to the nearest widget that fills its own background, or to the window: a label on a
// filled card gives the card's colour.
QColor backgroundOf(const QWidget *widget) {
    while (widget && !widget->isWindow() && !widget->autoFillBackground())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}

QStringList faintTexts(QWidget *window) {
    QStringList faint;
    // findChildren() leaves out the window itself, so it is put in first.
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
                // Already judged against its own fill, so the check against the background behind
                // it is skipped.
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
        // Lightness runs from 0 to 1: ink at 0.6 on 0.8 differs by 0.2 and is listed, ink at 0.3
        // is not.
        if (std::abs(ink.lightnessF() - backgroundOf(widget).lightnessF()) < 0.25)
            faint.append(text);
    }
    return faint;
}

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
    // A disabled entry fails here, since a click on it would do nothing.
    ASSERT_TRUE(item && item->isEnabled()) << entry.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settleEvents();
}

ShellTest::ShellTest() : settings(u"AccountingClientTests"_s, u"shell"_s) {}

ShellTest::~ShellTest() = default;

void ShellTest::SetUp() {
    BothLanguages::SetUp();
    settings.clear();
    QSettings().remove(u"server"_s);
    QSettings().remove(u"username"_s);
    app = std::make_unique<AppController>(&settings);
    // Counts requests to end the program instead of carrying them out, which would stop the test
    // run.
    app->endProgram = [this] { ++ends; };
}

void ShellTest::TearDown() {
    // The controller goes first, while the settings it points to still exist; events are then
    // settled before the base class cleans up.
    app.reset();
    settleEvents();
    BothLanguages::TearDown();
}

ui::LoginView *ShellTest::login() const {
    return app->plain ? app->plain->findChild<ui::LoginView *>() : nullptr;
}

ui::CompanyPicker *ShellTest::picker() const {
    return app->plain ? app->plain->findChild<ui::CompanyPicker *>() : nullptr;
}

void ShellTest::signIn() {
    app->start();
    ui::LoginView *view = login();
    // A failed ASSERT returns from this function only, so the calling test carries on and must
    // check picker() itself where it matters.
    ASSERT_TRUE(view);
    view->serverField()->setText(server.server.url().toString());
    view->usernameField()->setText(u"sam"_s);
    view->passwordField()->setText(u"secret"_s);
    QTest::mouseClick(view->signInButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return picker() && !picker()->isBusy(); }, 5000);
    ASSERT_TRUE(picker()) << (login() ? login()->error().value_or(QString()).toStdString() : "");
}

void ShellTest::openCompany() {
    signIn();
    ui::CompanyPicker *view = picker();
    clickRow(view, 0);
    QTest::keyClick(view->table(), Qt::Key_Return);
    testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
    ASSERT_TRUE(app->main);
    settleLayout(app->main);
}

} // namespace shell_testing
