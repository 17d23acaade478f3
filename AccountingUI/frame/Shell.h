// The shell of one tab: a top bar with the trail of crumbs and the top screen's toolbar buttons, over a
// body that shows the top screen or, with none, the start page. The application shell fills its state and
// decides everything; the shell lays out, draws and forwards clicks. MainWindow hands Escape to the shell.
#pragma once

#include "AccountingKit/Texts.h"

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QHBoxLayout;
class QToolBar;
class QVBoxLayout;

namespace kit {
class CompanyBooks;
}

namespace ui {

class AppHost;
class ScreenController;

class ShellState : public QObject {
    Q_OBJECT

public:
    struct Button {
        QString id;   // the command's identifier
        QString icon; // its symbol name
        bool isEnabled = true;
        bool operator==(const Button &) const = default;
    };
    using Buttons = QList<std::optional<Button>>; // an absent element is a separator

    using QObject::QObject;

    const QStringList &trail() const { return titles; }
    const Buttons &commands() const { return buttons; }
    // Tells the views only when the trail or the commands changed, once for both.
    void set(const QStringList &trail, const Buttons &commands);

    // The top screen's toolbar commands as buttons, separators kept but none at the end.
    static Buttons buttonsOf(const ScreenController *screen);

Q_SIGNALS:
    void changed();

private:
    QStringList titles;
    Buttons buttons;
};

// The crumbs, the back button and the command buttons; nothing at all (no height) with an empty trail.
// The crumbs are built again when the trail or the language changes, the buttons when the commands, their
// icons or the language do; a change of enabled states alone is set on the actions the bar has, so that a
// busy job leaves every button in place, the one clicked included.
class ShellTop : public QWidget {
    Q_OBJECT

public:
    ShellTop(ShellState *state, QPointer<AppHost> app, QWidget *parent = nullptr);

    // Follows the state: what changed is built again, enabled states are set in place.
    void rebuild();
    // The command buttons; what does not fit the width waits behind its overflow button.
    QToolBar *commandBar() const { return buttons; }
    // The button of that name that can take the keys (enabled, not hidden), built again or not; none else.
    QWidget *buttonNamed(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Out of view the bar waits to be shown before it takes the new language.
    void languageChanged();
    // What a part of the bar was built from: the trail or the commands' ids and icons, in a language.
    using Shape = std::pair<QStringList, QString>;
    static QStringList shapeOf(const ShellState::Buttons &commands);
    void buildCrumbs(const QStringList &trail);
    void buildButtons(const ShellState::Buttons &commands);
    void updateEnabled(const ShellState::Buttons &commands);
    // The keys were on the bar (on the button named so) as it was built again: they stay on it.
    void keepKeys(const QString &name);
    bool takesKeys(QWidget *widget) const;

    ShellState *state;
    QPointer<AppHost> app;
    QHBoxLayout *crumbs;
    QToolBar *buttons;
    std::optional<Shape> crumbsBuilt; // none until built, and while a build is undone
    std::optional<Shape> buttonsBuilt;
    QList<QPointer<QAction>> actions; // the action of each of the commands built, none for a separator
    bool rebuilding = false;
    bool again = false;
    bool stale = false; // built before a language switch made while it was out of view
};

class ShellController : public QWidget {
    Q_OBJECT

public:
    ShellController(std::shared_ptr<kit::CompanyBooks> books, QPointer<AppHost> app,
                    QWidget *parent = nullptr);
    ~ShellController() override;

    ShellState *const state;
    const std::shared_ptr<kit::CompanyBooks> books;
    const QPointer<AppHost> app;
    QWidget *const body;

    // Shows the screen in the body, or a new start page when there is none. The screen stays the tab's:
    // a screen taken out of the body is only detached.
    void show(ScreenController *screen);
    QWidget *shown() const { return current; }
    ShellTop *top() const { return bar; }
    // A start page made in another language than the one now in use is made again.
    void renewStartPage();

private:
    ShellTop *bar;
    QVBoxLayout *bodyLayout;
    QPointer<QWidget> current;
    bool ownsCurrent = false;
    kit::Language pageLanguage; // of the start page shown
};

// The one main window of an open company.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;
    // Escape that nobody inside took: one screen back in the current tab.
    std::function<void()> onEscape;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
};

} // namespace ui
