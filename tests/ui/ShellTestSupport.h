// The shell tests' fixture, shared by their units: a started shell over the scripted server, screens that
// stand in for real ones, and the menus, alerts and colours the tests look at.
#pragma once

#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QColor>
#include <QMenuBar>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>

namespace shell_testing {

// A screen with a title, an unsaved flag and a fresh copy that counts its generation.
class TestScreen : public ui::ScreenController {
public:
    explicit TestScreen(QString title, bool unsaved = false, int generation = 0);
    ~TestScreen() override;
    QString title;
    bool unsaved;
    int generation;
    QString screenTitle() const override;
    bool hasUnsavedChanges() const override;
    ScreenController *freshCopy() override;
    std::optional<ui::Place> shown;
    std::optional<ui::Place> place() const override;
};

// A screen that shows one saved record of a document kind.
TestScreen *recordScreen(const QString &type, const QString &id);

QCoro::Task<std::optional<QString>> answered(QString path);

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

QAction *menuAction(QMenuBar *bar, const QString &title);

// A question shown anywhere, none while none is.
ui::Alert *shownAlert();
// The question shown once one is, none after three seconds without one.
ui::Alert *waitForAlert();

void clickRow(ui::CompanyPicker *view, int row);

QStringList menuTitles(QMenuBar *bar);

// The background a widget's texts are drawn on: its own when it fills it, else that of the nearest parent
// that does.
QColor backgroundOf(const QWidget *widget);

// The labels, tool buttons, text fields and menu bars of the window whose text hardly stands out from its
// background.
QStringList faintTexts(QWidget *window);

// Opens a menu of the bar by a click on its title and clicks one of its entries, as a user does.
void pickFromMenu(QMenuBar *bar, const QString &title, const QString &entry);

class ShellTest : public ui_testing::BothLanguages {
protected:
    ShellTest();
    ~ShellTest() override;

    ui_testing::ShellServer server;
    QSettings settings;
    std::unique_ptr<ui::AppController> app;
    int ends = 0;

    void SetUp() override;
    void TearDown() override;

    ui::LoginView *login() const;
    ui::CompanyPicker *picker() const;

    void signIn();
    void openCompany();
};

} // namespace shell_testing
