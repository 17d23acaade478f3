#include "AccountingUI/shell/AppController.h"

#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/MenuMap.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Keys.h"
#include "AccountingUI/framework/LabelLines.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/shell/AppearanceSettings.h"
#include "AccountingUI/shell/Brand.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/DeleteAccountSheet.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/stock/StockVoucherController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// The quick keys Ctrl+1 to Ctrl+9, by menu code.
const QHash<QString, int> &quickKeys() {
    static const QHash<QString, int> keys = {{u"1.09"_s, 1}, {u"3.01"_s, 2}, {u"2.01"_s, 3},
                                             {u"2.15"_s, 4}, {u"6.01"_s, 5}, {u"6.02"_s, 6},
                                             {u"5.01"_s, 7}, {u"4.02"_s, 8}, {u"dashboard"_s, 9}};
    return keys;
}

// The menu codes that run the shell's own entries rather than screens.
const QSet<QString> &ownEntries() {
    static const QSet<QString> own = {u"1.01"_s, u"1.04"_s,  u"1.13"_s, u"1.15"_s,
                                      u"1.17"_s, u"10.01"_s, u"10.03"_s};
    return own;
}

// A sheet open anywhere in the window: its own or one of its screens'.
bool showsSheet(const QWidget *window) {
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog *d) { return d->isVisible(); });
}

void centre(QWidget *window) {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QString mainTitle(const kit::Texts &t) {
    return t(u"main.title") + u" - "_s + t(u"app.name");
}

} // namespace

// ---- start-up ----

AppController::AppController(QSettings *settings, QObject *parent)
    : AppHost(parent), t(kit::Texts::shared()), defaults(settings ? settings : new QSettings(this)),
      appearance(new AppearanceSettings(defaults, this)), shownLanguage(t.language()) {
    installSheetOpeners();
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(0);
    connect(&saveTimer, &QTimer::timeout, this, &AppController::saveTabs);
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(0);
    connect(&updateTimer, &QTimer::timeout, this, [this] {
        if (tab && !isLocked)
            refreshTab(tab);
    });
}

AppController::~AppController() {
    qApp->removeEventFilter(this);
    saveTimer.stop();
    updateTimer.stop();
    for (Tab *each : std::as_const(tabs))
        delete each;
    tabs.clear();
    // A window being destroyed is no MainWindow any more: its last events must not reach the filter, which
    // looks at it as one.
    if (main)
        main->removeEventFilter(this);
    delete main.data();
    delete plain.data();
    delete about.data();
}

void AppController::start() {
    memory.emplace(defaults);
    qApp->installEventFilter(this);
    connect(&t, &kit::Texts::languageChanged, this, &AppController::defaultsChanged);
    showLogin();
}

ScreenController *AppController::topScreen() const {
    if (!tab || tab->trail.isEmpty())
        return nullptr;
    return tab->trail.last().screen;
}

// ---- sign-in and company opening ----

void AppController::showLogin(std::optional<QString> note) {
    saveTimer.stop();
    saveTabs();
    session.reset();
    books.reset();
    auto *window = new QMainWindow();
    auto *view = new LoginView(std::move(note), window);
    QPointer<AppController> self(this);
    view->done = [self](std::shared_ptr<kit::Session> signedIn) {
        if (self)
            self->signedIn(std::move(signedIn));
    };
    window->setCentralWidget(view);
    showPlainWindow(window, t(u"login.title"));
    buildMenu();
}

void AppController::showPlainWindow(QMainWindow *window, const QString &title) {
    const QPointer<QMainWindow> previous = plain;
    keepColour(window, QPalette::Window, Brand::windowBackground);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->adjustSize();
    window->setFixedSize(window->sizeHint());
    centre(window);
    plain = window;
    window->show();
    window->raise();
    window->activateWindow();
    if (previous && previous != window) {
        previous->hide();
        previous->deleteLater();
    }
    closeMainWindow();
}

void AppController::closeMainWindow() {
    const QList<Tab *> dropped = tabs;
    tabs.clear();
    tab = nullptr;
    isLocked = false;
    lockView = nullptr;
    const QPointer<MainWindow> old = main;
    main = nullptr;
    frame = nullptr;
    for (Tab *each : dropped)
        each->deleteLater();
    if (old) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
}

void AppController::signedIn(std::shared_ptr<kit::Session> signedIn) {
    session = std::move(signedIn);
    showCompanyPicker();
}

void AppController::showCompanyPicker() {
    if (!session) {
        showLogin();
        return;
    }
    saveTimer.stop();
    saveTabs();
    books.reset();
    auto *window = new QMainWindow();
    auto *view = new CompanyPicker(session, window);
    QPointer<AppController> self(this);
    view->open = [self](std::shared_ptr<kit::CompanyBooks> opened) {
        return openIfThere(self, std::move(opened), false);
    };
    view->begin = [self](std::shared_ptr<kit::CompanyBooks> made) {
        return openIfThere(self, std::move(made), true);
    };
    view->logout = [self] {
        if (self)
            self->logout();
    };
    window->setCentralWidget(view);
    showPlainWindow(window, t(u"picker.title"));
    buildMenu();
}

// Coroutines are functions, not capturing lambdas (g++ 12).
QCoro::Task<void> AppController::openIfThere(QPointer<AppController> self,
                                             std::shared_ptr<kit::CompanyBooks> opened, bool isNew) {
    if (self && isNew)
        co_await self->beginNewCompany(std::move(opened));
    else if (self)
        co_await self->openFromPicker(std::move(opened));
}

QCoro::Task<void> AppController::unlockChecked(QPointer<AppController> self,
                                               std::shared_ptr<kit::Session> signedIn, QString password) {
    co_await signedIn->check(password);
    if (self)
        co_await self->unlock(QString());
}

QCoro::Task<void> AppController::openFromPicker(std::shared_ptr<kit::CompanyBooks> opened) {
    QPointer<AppController> self(this);
    co_await opened->refresh();
    if (!self)
        co_return;
    openCompany(opened);
    restoreTabs();
}

QCoro::Task<void> AppController::beginNewCompany(std::shared_ptr<kit::CompanyBooks> made) {
    QPointer<AppController> self(this);
    co_await made->refresh();
    if (!self)
        co_return;
    openCompany(made);
    // The checklist's steps open no screens of their own until those screens exist.
    push(new FirstStepsController(made), std::nullopt);
}

void AppController::openCompany(std::shared_ptr<kit::CompanyBooks> opened) {
    const QPointer<MainWindow> previous = main;
    const QList<Tab *> dropped = tabs;
    session = opened->session();
    books = std::move(opened);
    tabs.clear();
    tab = nullptr;
    isLocked = false;
    lockView = nullptr;
    closed.clear();
    for (Tab *each : dropped)
        each->deleteLater();

    auto *window = new MainWindow();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *content = new FrameController(books, QPointer<AppHost>(this), window);
    content->applyDirection();
    window->setCentralWidget(content);
    window->resize(1240, 780);
    window->setMinimumSize(900, 560);
    QPointer<AppController> self(this);
    window->onEscape = [self] {
        if (self)
            self->escape();
    };
    window->setWindowTitle(mainTitle(t) + u"[*]"_s);
    keepColour(window, QPalette::Window, Brand::windowBackground);
    window->installEventFilter(this);
    main = window;
    frame = content;
    if (!memory || !window->restoreGeometry(defaults->value(u"frames/main"_s).toByteArray()))
        centre(window);
    window->show();
    select(newTab());

    if (plain) {
        plain->hide();
        plain->deleteLater();
        plain = nullptr;
    }
    if (previous) {
        previous->removeEventFilter(this);
        previous->hide();
        previous->deleteLater();
    }
    buildMenu();
}

QCoro::Task<bool> AppController::reopenCompany(std::shared_ptr<kit::CompanyBooks> refreshed) {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed)
        co_return false;
    openCompany(std::move(refreshed));
    co_return true;
}

void AppController::reopenAfterRestore() {
    reopenRestored();
}

QCoro::Task<void> AppController::reopenRestored() {
    const std::shared_ptr<kit::CompanyBooks> open = books;
    if (!open)
        co_return;
    QPointer<AppController> self(this);
    bool refreshed = true;
    try {
        co_await open->refresh();
    } catch (...) {
        refreshed = false;
    }
    if (!self)
        co_return;
    if (!refreshed) {
        showCompanyPicker();
        co_return;
    }
    co_await reopenCompany(open);
}

void AppController::escape() {
    if (ScreenController *screen = topScreen())
        screen->cancelOperation();
}

QCoro::Task<bool> AppController::logout() {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed)
        co_return false;
    if (session)
        logoutJob();
    showLogin();
    co_return true;
}

QCoro::Task<void> AppController::logoutJob() {
    const std::shared_ptr<kit::Session> leaving = session;
    co_await leaving->logout();
}

QCoro::Task<bool> AppController::quit() {
    QPointer<AppController> self(this);
    saveTimer.stop();
    saveTabs();
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed)
        co_return false;
    if (endProgram)
        endProgram();
    co_return true;
}

QCoro::Task<void> AppController::quitJob() {
    co_await quit();
}

bool AppController::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease) && main &&
        !updateTimer.isActive()) {
        // After every key and click in the main window the current tab's buttons are tested again, once.
        if (const auto *widget = qobject_cast<const QWidget *>(watched);
            widget && widget->window() == main.data())
            updateTimer.start();
    }
    if (watched == main.data() && type == QEvent::Close && !closingMain) {
        // Closing the main window passes the close-tabs check first.
        event->ignore();
        closeMainJob();
        return true;
    }
    return AppHost::eventFilter(watched, event);
}

QCoro::Task<void> AppController::closeMainJob() {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed || !main)
        co_return;
    defaults->setValue(u"frames/main"_s, main->saveGeometry());
    const QPointer<MainWindow> closing = main;
    saveTimer.stop();
    closeMainWindow();
    buildMenu();
    if (QWidget *panel = appearance->panel())
        panel->close();
    closingMain = true;
    closing->close();
    closingMain = false;
    // The main window was the last one: the program ends, as it does when any last window closes.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool another = std::any_of(windows.begin(), windows.end(), [&](const QWidget *window) {
        return window != closing.data() && window->isVisible() && window->windowType() != Qt::ToolTip &&
               window->windowType() != Qt::Popup;
    });
    if (!another && endProgram)
        endProgram();
}

void AppController::defaultsChanged() {
    if (shownLanguage == t.language())
        return;
    shownLanguage = t.language();
    useLanguage(shownLanguage); // direction and fonts, whoever switched
    appearance->refreshTexts();
    buildMenu();
    if (main && main->focusWidget())
        main->focusWidget()->clearFocus();
    if (frame)
        frame->applyDirection();
    for (Tab *each : std::as_const(tabs)) {
        for (Tab::Entry &entry : each->trail) {
            ScreenController *old = entry.screen;
            if (!old)
                continue;
            ScreenController *fresh = old->freshCopy();
            if (fresh != old)
                old->deleteLater();
            entry.screen = fresh;
            entry.focus = nullptr;
            attach(fresh);
        }
        if (isLocked) {
            if (main)
                main->setWindowTitle(mainTitle(t) + u"[*]"_s);
        } else {
            showTop(each);
        }
    }
    if (tab && !isLocked && frame)
        frame->show(tab->shell);
    if (plain)
        plain->setWindowTitle(t(session ? u"picker.title" : u"login.title"));
}

// ---- the menu bar ----

QMenuBar *AppController::menuBar() const {
    if (main)
        return main->menuBar();
    if (plain)
        return plain->menuBar();
    return nullptr;
}

void AppController::buildMenu() {
    QMenuBar *bar = menuBar();
    if (!bar)
        return;
    bar->clear();
    validators.clear();
    const Qt::LayoutDirection direction = interfaceDirection();
    bar->setLayoutDirection(direction);
    QPointer<AppController> self(this);
    const auto addMenu = [&](const QString &key) {
        QMenu *menu = bar->addMenu(t(key));
        menu->setLayoutDirection(direction);
        QObject::connect(menu, &QMenu::aboutToShow, this, &AppController::validateMenu);
        return menu;
    };
    // Enabled while the test holds; tested again whenever a menu opens and the tabs change.
    const auto when = [&](QAction *action, std::function<bool()> test) {
        validators.append({action, std::move(test)});
    };
    const auto signedIn = [self] { return self && self->session && !self->isLocked; };
    const auto working = [self] { return self && self->books && !self->isLocked; };
    // A key the top screen's commands use is theirs: a menu entry of the shell with the same key shows none.
    QSet<QKeySequence> screenKeys;
    if (ScreenController *screen = topScreen(); screen && !isLocked)
        for (const std::optional<Command> &command : screen->commands())
            if (command)
                for (const QKeySequence &keys : command->sequences())
                    screenKeys.insert(keys);
    bool addingScreen = false;
    const auto item = [&](QMenu *menu, const QString &key, QKeySequence keys, std::function<void()> run) {
        QAction *action = menu->addAction(t(key));
        if (addingScreen || !screenKeys.contains(keys))
            action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    const auto hidden = [&](const QKeySequence &keys, std::function<void()> run) {
        auto *action = new QAction(bar);
        action->setShortcut(keys);
        action->setVisible(true);
        bar->addAction(action); // answers its key without being listed
        QObject::connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    };

    QMenu *application = addMenu(u"app.name"_s);
    item(application, u"menu.about"_s, {}, [self] {
        if (self)
            self->showAbout();
    });
    application->addSeparator();
    item(application, u"menu.settings"_s, keySequence(u","_s, commandModifier), [self] {
        if (self)
            self->appearance->show();
    });
    application->addSeparator();
    item(application, u"menu.quit"_s, keySequence(u"q"_s, commandModifier), [self] {
        if (self)
            self->quitJob();
    });

    QMenu *signIn = addMenu(u"menu.session"_s);
    when(item(signIn, u"action.changeCompany"_s, keySequence(u"o"_s, commandModifier),
              [self] {
                  if (self)
                      self->runEntry(u"1.04"_s);
              }),
         signedIn);
    // Logging out stays possible while locked.
    when(item(signIn, u"action.logout"_s, {},
              [self] {
                  if (self)
                      self->logout();
              }),
         [self] { return self && self->session; });
    signIn->addSeparator();
    when(item(signIn, u"deletion.title"_s, {},
              [self] {
                  if (self)
                      self->deleteMyAccount();
              }),
         signedIn);
    signIn->addSeparator();
    when(item(signIn, u"menu.newTab"_s, keySequence(u"t"_s, commandModifier),
              [self] {
                  if (self)
                      self->newOwnTab();
              }),
         working);
    when(item(signIn, u"menu.reopenTab"_s, keySequence(u"t"_s, commandModifier | shiftModifier),
              [self] {
                  if (self)
                      self->reopenTab();
              }),
         [self, working] { return working() && !self->closed.isEmpty(); });
    when(item(signIn, u"menu.close"_s, keySequence(u"w"_s, commandModifier),
              [self] {
                  if (self && self->tab && !self->isLocked)
                      self->closeTab(QPointer<Tab>(self->tab));
              }),
         signedIn);

    if (ScreenController *screen = topScreen(); screen && !isLocked) {
        QMenu *commands = addMenu(u"menu.screen"_s);
        addingScreen = true;
        const CommandList list = screen->commands();
        for (const std::optional<Command> &command : list) {
            if (!command) {
                commands->addSeparator();
                continue;
            }
            const QString id = command->id;
            QAction *action =
                item(commands, u"action."_s + id, keySequence(command->key, command->flags), [self, id] {
                    if (self)
                        self->runCommand(id);
                });
            const auto enabled = command->isEnabled;
            when(action, [enabled, shown = QPointer<ScreenController>(screen)] {
                return shown && (!enabled || enabled());
            });
        }
        for (const std::optional<Command> &command : list) {
            if (!command)
                continue;
            const QString id = command->id;
            const QList<QKeySequence> keys = command->sequences();
            for (qsizetype i = 1; i < keys.size(); ++i)
                hidden(keys[i], [self, id] {
                    if (self)
                        self->runCommand(id);
                });
        }
        addingScreen = false;
    }

    QMenu *edit = addMenu(u"menu.edit"_s);
    const auto editAction = [&](const QString &key, QKeySequence::StandardKey standard, const char *slot) {
        QAction *action = edit->addAction(t(key));
        action->setShortcut(standard);
        action->setShortcutContext(Qt::WidgetShortcut); // the focused field handles its own keys
        QObject::connect(action, &QAction::triggered, this, [slot] {
            if (QWidget *focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, slot);
        });
    };
    editAction(u"menu.undo"_s, QKeySequence::Undo, "undo");
    editAction(u"menu.redo"_s, QKeySequence::Redo, "redo");
    edit->addSeparator();
    editAction(u"menu.cut"_s, QKeySequence::Cut, "cut");
    editAction(u"menu.copy"_s, QKeySequence::Copy, "copy");
    editAction(u"menu.paste"_s, QKeySequence::Paste, "paste");
    editAction(u"menu.selectAll"_s, QKeySequence::SelectAll, "selectAll");

    if (books && !isLocked) {
        const bool onStartPage = topScreen() == nullptr;
        const std::function<void(QMenu *, const QList<std::optional<MenuMap::Entry>> &)> fill =
            [&](QMenu *menu, const QList<std::optional<MenuMap::Entry>> &entries) {
                for (const std::optional<MenuMap::Entry> &entry : entries) {
                    if (!entry) {
                        menu->addSeparator();
                        continue;
                    }
                    const QString code = entry->id;
                    if (!entry->isLeaf()) {
                        QMenu *sub = menu->addMenu(t(u"map."_s + code));
                        sub->setLayoutDirection(direction);
                        fill(sub, entry->children);
                        continue;
                    }
                    QKeySequence keys;
                    if (const auto quick = quickKeys().find(code); quick != quickKeys().end())
                        keys = keySequence(QString::number(*quick), commandModifier);
                    if (const auto function = MenuMap::functionKeys().find(code);
                        onStartPage && function != MenuMap::functionKeys().end())
                        keys = keySequence(functionKey(*function), noModifier);
                    if (code == u"10.03")
                        keys = keySequence(functionKey(6), noModifier);
                    QAction *action = item(menu, u"map."_s + code, keys, [self, code] {
                        if (self)
                            self->runEntry(code);
                    });
                    action->setEnabled(isAllowed(code));
                }
            };
        for (const MenuMap::Entry &top : MenuMap::entries()) {
            QMenu *menu = addMenu(u"map."_s + top.id);
            fill(menu, top.children);
        }
    }

    QMenu *view = addMenu(u"menu.view"_s);
    when(item(view, u"menu.search"_s, keySequence(u"k"_s, commandModifier),
              [self] {
                  if (self)
                      self->search();
              }),
         working);
    when(item(view, u"menu.sidebar"_s, keySequence(u"b"_s, commandModifier),
              [self] {
                  if (self)
                      self->toggleSidebar();
              }),
         working);
    view->addSeparator();
    item(view, u"action.language"_s, keySequence(u"l"_s, commandModifier | shiftModifier), [self] {
        if (self)
            self->switchLanguage();
    });

    QMenu *windows = addMenu(u"menu.window"_s);
    item(windows, u"menu.minimize"_s, keySequence(u"m"_s, commandModifier), [] {
        if (QWidget *window = QApplication::activeWindow())
            window->showMinimized();
    });
    windows->addSeparator();
    const auto severalTabs = [self] { return self && !self->isLocked && self->tabs.size() >= 2; };
    when(item(windows, u"menu.nextTab"_s, keySequence(u"\t"_s, controlModifier),
              [self] {
                  if (self)
                      self->cycleTabs(+1);
              }),
         severalTabs);
    when(item(windows, u"menu.previousTab"_s, keySequence(u"\t"_s, controlModifier | shiftModifier),
              [self] {
                  if (self)
                      self->cycleTabs(-1);
              }),
         severalTabs);
    hidden(keySequence(u"]"_s, commandModifier | shiftModifier), [self] {
        if (self)
            self->cycleTabs(+1);
    });
    hidden(keySequence(u"["_s, commandModifier | shiftModifier), [self] {
        if (self)
            self->cycleTabs(-1);
    });
    validateMenu();
}

void AppController::validateMenu() {
    for (const auto &[action, test] : std::as_const(validators))
        if (action)
            action->setEnabled(test());
}

bool AppController::isAllowed(const QString &code) const {
    if (!books || isLocked)
        return false;
    if (code == u"10.05")
        return books->can(u"items.view"_s);
    if (code == u"10.26")
        return books->can(u"sales.view"_s);
    if (const std::optional<ScreenKind> kind = screenKindOfCode(code))
        return ui::isAllowed(*kind, *books);
    return ownEntries().contains(code);
}

void AppController::switchLanguage() {
    useLanguage(t.language() == kit::Language::ar ? kit::Language::en : kit::Language::ar);
}

// ---- tabs ----

Tab *AppController::newTab() {
    if (!books || !main)
        return nullptr;
    auto *shell = new ShellController(books, QPointer<AppHost>(this));
    auto *made = new Tab(main, shell);
    made->title = t(u"main.title");
    tabs.append(made);
    refreshFrame();
    scheduleSave();
    return made;
}

void AppController::newOwnTab() {
    if (!books || !main || isLocked)
        return;
    if (Tab *made = newTab()) {
        made->isOwn = true;
        select(made);
    }
}

void AppController::select(Tab *target) {
    if (!target || !tabs.contains(target))
        return;
    if (tab && tab != target)
        rememberFocus(tab);
    const bool changed = tab != target;
    tab = target;
    if (!isLocked && frame) {
        frame->show(target->shell);
        refreshTab(target);
        if (changed && !target->trail.isEmpty()) {
            QWidget *focus = target->trail.last().focus;
            if (focus && focus->window() == main.data())
                focus->setFocus(Qt::OtherFocusReason);
        }
    }
    if (main) {
        main->raise();
        main->activateWindow();
    }
    refreshFrame();
    if (changed) {
        buildMenu();
        scheduleSave();
    }
}

void AppController::rememberFocus(Tab *target) {
    if (target != tab.data() || target->trail.isEmpty() || isLocked || !main)
        return;
    QWidget *focus = main->focusWidget();
    target->trail.last().focus = focus;
    if (focus)
        focus->clearFocus();
}

Tab *AppController::target(Tab *into) const {
    Tab *chosen = into ? into : tab.data();
    return chosen && tabs.contains(chosen) ? chosen : nullptr;
}

void AppController::push(ScreenController *screen, std::optional<ScreenKind> kind, Tab *into) {
    Tab *onto = target(into);
    if (!onto || !screen) {
        if (screen && !screen->parent())
            screen->deleteLater(); // nowhere to go
        return;
    }
    std::optional<ScreenKind> entryKind = kind;
    if (!kind) {
        rememberFocus(onto);
        if (onto->trail.isEmpty())
            entryKind = onto->kindToCome;
    } else {
        if (!onto->trail.isEmpty())
            onto = newTab();
        if (!onto)
            return;
        rememberFocus(onto);
    }
    onto->trail.append({screen, entryKind, nullptr});
    onto->isOwn = false;
    onto->kindToCome.reset();
    onto->isWaiting = false;
    showTop(onto);
    if (kind && !isRestoring)
        select(onto);
    scheduleSave();
}

void AppController::refreshTab(Tab *target) {
    if (isLocked || !target)
        return;
    QStringList titles;
    bool unsaved = false;
    for (const Tab::Entry &entry : std::as_const(target->trail)) {
        if (!entry.screen)
            continue;
        titles.append(entry.screen->screenTitle());
        unsaved = unsaved || entry.screen->hasUnsavedChanges();
    }
    if (target->shell) {
        target->shell->state->setTrail(titles);
        target->shell->state->setCommands(
            ShellState::buttonsOf(target->trail.isEmpty() ? nullptr : target->trail.last().screen));
    }
    const QString title = titles.isEmpty() ? t(u"main.title") : titles.last();
    if (title != target->title || unsaved != target->isUnsaved) {
        target->title = title;
        target->isUnsaved = unsaved;
        scheduleSave();
    }
    if (target == tab.data() && main) {
        const QString windowTitle = (titles.isEmpty() ? mainTitle(t) : titles.last()) + u"[*]"_s;
        if (main->windowTitle() != windowTitle)
            main->setWindowTitle(windowTitle);
        if (main->isWindowModified() != unsaved)
            main->setWindowModified(unsaved);
    }
    refreshFrame();
}

void AppController::refreshFrame() {
    validateMenu();
    if (!frame)
        return;
    QList<FrameState::Item> items;
    for (const Tab *each : std::as_const(tabs))
        items.append({each->key, each->title, each->isUnsaved});
    frame->state->setItems(items);
    frame->state->setSelected(tab ? std::optional(tab->key) : std::nullopt);
    std::optional<QString> base;
    if (!isLocked && tab && !tab->trail.isEmpty() && tab->trail.first().kind)
        base = mapCode(*tab->trail.first().kind);
    frame->state->setBase(base);
}

void AppController::toggleSidebar() {
    if (books && !isLocked && frame)
        frame->setSidebar(!frame->state->isSidebarOpen());
}

void AppController::search() {
    if (!books || !frame || isLocked)
        return;
    QPointer<AppController> self(this);
    frame->toggleSearch(SearchHits(books, this), [self](const SearchHit &hit) {
        if (self)
            self->openHit(hit);
    });
}

QCoro::Task<bool> AppController::mayCloseAllTabs() {
    QPointer<AppController> self(this);
    QList<QPointer<Tab>> order;
    if (tab)
        order.append(tab);
    for (Tab *each : std::as_const(tabs))
        if (each != tab.data())
            order.append(each);
    for (const QPointer<Tab> &each : order) {
        if (!each)
            continue;
        const bool agreed = co_await mayLeave(each, 0);
        if (!self)
            co_return false;
        if (!agreed)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> AppController::mayLeave(QPointer<Tab> target, int depth) {
    QPointer<AppController> self(this);
    if (!target)
        co_return true;
    const int stop = std::min<int>(depth, static_cast<int>(target->trail.size()));
    for (int i = static_cast<int>(target->trail.size()) - 1; target && i >= stop; --i) {
        if (i >= target->trail.size())
            continue;
        QPointer<ScreenController> screen = target->trail[i].screen;
        if (!screen)
            continue;
        if (screen->hasUnsavedChanges()) {
            select(target);
            if (i + 1 < target->trail.size())
                truncate(target, i + 1);
            if (screen->hasUnsavedChanges()) {
                const bool discard =
                    co_await confirmDestructive(main ? static_cast<QWidget *>(main.data()) : screen.data(),
                                                screen->unsavedQuestion(), t(u"action.discard"));
                if (!self || !target)
                    co_return false;
                if (!discard)
                    co_return false;
            }
        }
        if (!screen)
            continue;
        const bool leaves = co_await screen->mayLeave();
        if (!self || !target)
            co_return false;
        if (!leaves) {
            select(target);
            co_return false;
        }
    }
    co_return true;
}

void AppController::truncate(Tab *target, int depth) {
    if (!target || depth < 0)
        return;
    while (target->trail.size() > depth) {
        const Tab::Entry entry = target->trail.takeLast();
        if (entry.screen)
            entry.screen->deleteLater();
    }
    showTop(target);
    if (!target->trail.isEmpty()) {
        QWidget *focus = target->trail.last().focus;
        if (focus && target->window && focus->window() == target->window.data())
            focus->setFocus(Qt::OtherFocusReason);
    }
    scheduleSave();
}

QCoro::Task<void> AppController::closeTab(QPointer<Tab> target) {
    QPointer<AppController> self(this);
    if (!target || !tabs.contains(target.data()))
        co_return;
    if (tabs.size() == 1) {
        const std::optional<Place> place = target->place();
        if (target->trail.isEmpty())
            co_return;
        const bool unwound = co_await popToJob(target, 0);
        if (self && unwound && place)
            closed.append(*place);
        co_return;
    }
    const bool agreed = co_await mayLeave(target, 0);
    if (!self || !target || !agreed)
        co_return;
    removeTab(target);
}

void AppController::removeTab(Tab *target) {
    const qsizetype at = tabs.indexOf(target);
    if (at < 0)
        return;
    if (const std::optional<Place> place = target->place())
        closed.append(*place);
    tabs.removeAt(at);
    const bool wasCurrent = target == tab.data();
    if (wasCurrent)
        tab = nullptr;
    target->deleteLater();
    if (wasCurrent && !tabs.isEmpty())
        select(tabs[std::max<qsizetype>(0, at - 1)]);
    refreshFrame();
    scheduleSave();
}

void AppController::selectTab(const QString &key) {
    if (isLocked)
        return;
    for (Tab *each : std::as_const(tabs))
        if (each->key == key) {
            select(each);
            return;
        }
}

void AppController::closeTab(const QString &key) {
    if (isLocked)
        return;
    for (Tab *each : std::as_const(tabs))
        if (each->key == key) {
            closeTab(QPointer<Tab>(each));
            return;
        }
}

void AppController::moveTab(const QString &key, const QString &before) {
    if (key == before)
        return;
    const auto found = std::find_if(tabs.begin(), tabs.end(), [&](Tab *each) { return each->key == key; });
    if (found == tabs.end())
        return;
    Tab *moved = *found;
    tabs.erase(found);
    const auto place = std::find_if(tabs.begin(), tabs.end(), [&](Tab *each) { return each->key == before; });
    tabs.insert(place, moved);
    refreshFrame();
    scheduleSave();
}

void AppController::cycleTabs(int step) {
    if (isLocked || !tab || tabs.size() < 2)
        return;
    const qsizetype n = tabs.size();
    const qsizetype i = tabs.indexOf(tab.data());
    select(tabs[(i + step + n) % n]);
}

void AppController::openHit(const SearchHit &hit) {
    if (!books || isLocked)
        return;
    if (hit.kind == SearchHit::Kind::screen) {
        runEntry(hit.code);
        return;
    }
    if (hit.kind == SearchHit::Kind::document) {
        if (tab && !tab->trail.isEmpty())
            select(newTab());
        openDocument(hit.document._type, hit.document.id);
        return;
    }
    if (!statementMaker() || !ui::isAllowed(ScreenKind::statement, *books))
        return; // the palette offers no accounts then
    if (tab && !tab->trail.isEmpty())
        select(newTab());
    openStatement(statementMaker()(books, hit.account, books->reportFilter()), nullptr);
}

// ---- navigation ----

void AppController::goBack() {
    if (tab && !tab->trail.isEmpty())
        backJob(tab);
}

QCoro::Task<void> AppController::backJob(QPointer<Tab> target) {
    const int n = static_cast<int>(target->trail.size());
    if (n > 1 || tabs.size() == 1) {
        co_await popToJob(target, n - 1);
        co_return;
    }
    // The only screen of one of several tabs: the tab closes, unless a sheet is open over the screen.
    if (presentsSheet(target->trail.last().screen))
        co_return;
    co_await closeTab(target);
}

void AppController::popTo(int depth) {
    if (tab)
        popToJob(tab, depth);
}

QCoro::Task<bool> AppController::popToJob(QPointer<Tab> target, int depth) {
    QPointer<AppController> self(this);
    if (!target || depth < 0 || depth >= target->trail.size())
        co_return false;
    if (presentsSheet(target->trail.last().screen))
        co_return false; // the sheet is answered first
    const bool agreed = co_await mayLeave(target, depth);
    if (!self || !target || !agreed)
        co_return false;
    truncate(target, depth);
    co_return true;
}

void AppController::showTop(Tab *target) {
    if (!target)
        return;
    ScreenController *screen = target->trail.isEmpty() ? nullptr : target->trail.last().screen.data();
    if (screen)
        attach(screen);
    if (isLocked)
        return;
    if (target == tab.data() && main && main->focusWidget())
        main->focusWidget()->clearFocus();
    if (target->shell)
        target->shell->show(screen);
    refreshTab(target);
    if (target == tab.data())
        buildMenu();
}

void AppController::attach(ScreenController *screen) {
    if (!screen)
        return;
    screen->app = this;
    QPointer<AppController> self(this);
    QPointer<ScreenController> shown(screen);
    screen->onChange = [self, shown] {
        if (!self || !shown)
            return;
        for (Tab *each : std::as_const(self->tabs))
            if (!each->trail.isEmpty() && each->trail.last().screen == shown) {
                self->refreshTab(each);
                return;
            }
    };
}

void AppController::showError(const std::exception_ptr &error, Tab *from) {
    Tab *onto = target(from);
    if (!onto)
        return;
    if (onto->trail.isEmpty()) {
        onto->kindToCome.reset();
        onto->isWaiting = false;
        if (tabs.size() > 1) {
            removeTab(onto);
            return;
        }
    }
    if (ScreenController *screen = onto->trail.isEmpty() ? nullptr : onto->trail.last().screen.data())
        screen->show(error);
    QApplication::beep();
}

// ---- the screen factory and record opening ----

void AppController::makeScreen(ScreenKind kind) {
    if (!books || !ui::isAllowed(kind, *books))
        return;
    makeScreenJob(kind);
}

QCoro::Task<void> AppController::makeScreenJob(ScreenKind kind) {
    QPointer<AppController> self(this);
    // A tab that shows the kind at the bottom of its trail is brought forward, unless the user opened the
    // current one empty.
    if (!(tab && tab->isOwn)) {
        for (Tab *each : std::as_const(tabs)) {
            if (each->trail.isEmpty() || each->trail.first().kind != kind)
                continue;
            QPointer<Tab> found(each);
            if (found == tab) {
                co_await popToJob(found, 1);
            } else {
                select(found);
            }
            if (self)
                startOpened(kind, topScreen());
            co_return;
        }
    }
    const auto maker = screenMakers().find(kind);
    if (maker == screenMakers().end()) {
        const auto reading = readingMakers().find(kind);
        if (reading != readingMakers().end())
            co_await readScreenJob(QPointer<Tab>(target()), *reading, books, kind, true);
        else
            QApplication::beep(); // still to come
        co_return;
    }
    if (!self)
        co_return;
    ScreenController *made = (*maker)(books, kind);
    push(made, kind, target());
    if (topScreen() == made)
        startOpened(kind, made);
}

void AppController::openStockVoucher(const kit::StockDraft &draft) {
    if (!books) {
        QApplication::beep();
        return;
    }
    push(new StockVoucherController(books, draft.kind, std::nullopt, draft));
}

void AppController::openDocument(const QString &kind, const QString &id, Tab *into) {
    const QString row = documentRow(kind);
    if (row.isEmpty()) {
        QApplication::beep(); // no such document kind
        return;
    }
    if (!books)
        return;
    Tab *onto = target(into);
    if (showExistingDocument(row, id, onto))
        return;
    const auto loader = documentLoaders().find(row);
    if (loader == documentLoaders().end()) {
        if (!isRestoring)
            QApplication::beep(); // its screen is still to come
        if (onto && onto->isWaiting)
            dropWaiting(onto);
        return;
    }
    openDocumentJob(QPointer<Tab>(onto), *loader, books, kind, id);
}

QCoro::Task<void> AppController::openDocumentJob(QPointer<Tab> onto, DocumentLoader load,
                                                 std::shared_ptr<kit::CompanyBooks> held, QString kind,
                                                 QString id) {
    QPointer<AppController> self(this);
    ScreenController *screen = nullptr;
    std::exception_ptr failure;
    try {
        screen = co_await load(held, kind, id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        delete screen;
        co_return;
    }
    if (failure) {
        showError(failure, onto);
        co_return;
    }
    if (!onto) {
        delete screen; // the tab closed while the record loaded
        co_return;
    }
    push(screen, std::nullopt, onto);
}

QCoro::Task<void> AppController::readScreenJob(QPointer<Tab> onto, ReadingMaker make,
                                               std::shared_ptr<kit::CompanyBooks> held, ScreenKind kind,
                                               bool follow) {
    QPointer<AppController> self(this);
    ScreenController *screen = nullptr;
    std::exception_ptr failure;
    try {
        screen = co_await make(held, kind);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        delete screen;
        co_return;
    }
    if (failure) {
        showError(failure, onto); // on the current screen; nothing opens
        co_return;
    }
    if (!onto) {
        delete screen; // the tab closed while the screen read
        co_return;
    }
    push(screen, kind, onto);
    if (follow && topScreen() == screen)
        startOpened(kind, screen);
}

void AppController::dropWaiting(Tab *waiting) {
    waiting->kindToCome.reset();
    waiting->isWaiting = false;
    if (waiting->trail.isEmpty() && tabs.size() > 1)
        removeTab(waiting);
}

bool AppController::showExistingDocument(const QString &row, const QString &id, Tab *from) {
    Tab *onto = target(from);
    if (!onto)
        return false;
    QList<Tab *> order{onto};
    for (Tab *each : std::as_const(tabs))
        if (each != onto)
            order.append(each);
    for (Tab *each : order) {
        for (qsizetype at = each->trail.size() - 1; at >= 0; --at) {
            const ScreenController *screen = each->trail[at].screen;
            const std::optional<Place> place = screen ? screen->place() : std::nullopt;
            if (!place || !place->type || !place->id || *place->id != id || documentRow(*place->type) != row)
                continue;
            const QPointer<Tab> found(each);
            if (each != onto) {
                select(each);
                if (onto->trail.isEmpty())
                    dropWaiting(onto);
            }
            if (found && at + 1 < found->trail.size())
                popToJob(found, static_cast<int>(at) + 1);
            return true;
        }
    }
    return false;
}

void AppController::openItemList() {
    if (!books || isLocked)
        return;
    if (!bringForward(&isItemList))
        push(itemListScreen(books));
}

void AppController::openLabels(const QList<LabelSheetLine> &lines) {
    if (books && !isLocked)
        push(labelsScreen(books, lines));
}

bool AppController::bringForward(const std::function<bool(const ScreenController *)> &matches) {
    Tab *onto = target();
    if (!onto)
        return false;
    for (qsizetype at = onto->trail.size() - 1; at >= 0; --at) {
        if (!onto->trail[at].screen || !matches(onto->trail[at].screen))
            continue;
        if (at + 1 < onto->trail.size())
            popToJob(QPointer<Tab>(onto), static_cast<int>(at) + 1);
        return true;
    }
    return false;
}

// ---- menu entries and commands ----

void AppController::runEntry(const QString &code) {
    if (isLocked)
        return;
    if (code == u"language") {
        switchLanguage();
        return;
    }
    if (code == u"1.15" || code == u"logoff") {
        logout();
        return;
    }
    if (code == u"1.01") {
        appearance->show();
        return;
    }
    if (code == u"1.04") {
        changeCompany();
        return;
    }
    if (code == u"1.13") {
        changePassword();
        return;
    }
    if (code == u"1.17") {
        askToQuit();
        return;
    }
    if (code == u"10.01") {
        showAbout();
        return;
    }
    if (code == u"10.03") {
        lock();
        return;
    }
    if (code == u"10.05" || code == u"10.26") {
        exportFile(code);
        return;
    }
    // A fixed code never opens a screen; the rest are screen kinds.
    if (const std::optional<ScreenKind> kind = screenKindOfCode(code))
        makeScreen(*kind);
}

QWidget *AppController::sheetHost() const {
    if (main)
        return main.data();
    return plain.data();
}

QCoro::Task<void> AppController::changePassword() {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed || !session)
        co_return;
    QWidget *host = sheetHost();
    if (!host || showsSheet(host))
        co_return;
    host->raise();
    host->activateWindow();
    const std::shared_ptr<kit::Session> signedIn = session;
    const QPointer<QWidget> hostRef(host);
    auto *form = new PasswordForm(
        host, std::nullopt,
        [self, signedIn, hostRef](QString current, QString replacement) {
            return passwordSaved(self, signedIn, hostRef, std::move(current), std::move(replacement));
        },
        [hostRef] { dismissAllSheets(hostRef); });
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
}

QCoro::Task<void> AppController::passwordSaved(QPointer<AppController> self,
                                               std::shared_ptr<kit::Session> signedIn, QPointer<QWidget> host,
                                               QString current, QString replacement) {
    co_await signedIn->changePassword(current, replacement);
    // The old session ends at the server before the login window asks for the new password.
    co_await signedIn->logout();
    dismissAllSheets(host);
    if (self)
        self->showLogin(u"password.changed"_s);
}

QCoro::Task<void> AppController::deleteMyAccount() {
    if (isLocked)
        co_return;
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (!self || !agreed || !session || isLocked)
        co_return;
    QWidget *host = sheetHost();
    if (!host || showsSheet(host))
        co_return;
    const QPointer<QWidget> hostRef(host);
    auto *sheet = new DeleteAccountSheet(
        host, session, [hostRef] { dismissAllSheets(hostRef); },
        [self, hostRef] {
            if (self)
                self->accountDeleted(hostRef);
            else
                dismissAllSheets(hostRef);
        });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void AppController::accountDeleted(QPointer<QWidget> host) {
    dismissAllSheets(host);
    QSettings().remove(u"username"_s);
    showLogin(u"deletion.done"_s);
}

QCoro::Task<void> AppController::askToQuit() {
    QPointer<AppController> self(this);
    QWidget *host = sheetHost();
    const bool confirmed = co_await confirmDestructive(host, t(u"main.quitQuestion"), t(u"map.1.17"));
    if (self && confirmed)
        co_await quit();
}

void AppController::showAbout() {
    if (!about) {
        about = new QDialog(nullptr, Qt::Dialog);
        about->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *stack = new QVBoxLayout(about);
        stack->setContentsMargins(28, 24, 28, 20);
        stack->setSpacing(10);
        stack->addWidget(new Wordmark(QString(), about), 0, Qt::AlignHCenter);
        auto *version = new QLabel(about);
        version->setObjectName(u"version"_s);
        version->setAlignment(Qt::AlignCenter);
        stack->addWidget(version);
        auto *close = new QPushButton(about);
        close->setObjectName(u"close"_s);
        close->setDefault(true);
        connect(close, &QPushButton::clicked, about, &QDialog::close);
        auto *closing = new QShortcut(keySequence(u"w"_s, commandModifier), about);
        connect(closing, &QShortcut::activated, about, &QDialog::close);
        stack->addWidget(close, 0, Qt::AlignHCenter);
    }
    about->setWindowTitle(t(u"menu.about"));
    about->findChild<Wordmark *>()->setLabel(t(u"app.name"));
    about->findChild<QLabel *>(u"version"_s)
        ->setText(t(u"about.version", {{u"version"_s, QCoreApplication::applicationVersion()}}));
    about->findChild<QPushButton *>(u"close"_s)->setText(t(u"action.close"));
    applyLayoutDirection(about);
    about->adjustSize();
    about->setFixedSize(std::max(320, about->sizeHint().width()), about->sizeHint().height());
    centre(about);
    about->show();
    about->raise();
    about->activateWindow();
}

QCoro::Task<void> AppController::exportFile(QString code) {
    if (!isAllowed(code))
        co_return;
    const std::shared_ptr<kit::CompanyBooks> held = books;
    QPointer<ScreenController> screen = topScreen();
    if (!held || !screen)
        co_return;
    const bool scale = code == u"10.05";
    ScreenController::Produce produce = [held, scale] {
        return scale ? held->scaleItemsFile() : held->priceCheckFile();
    };
    co_await screen->exportFile(FileType::csv, false, t(u"map."_s + code), std::move(produce));
}

QCoro::Task<void> AppController::changeCompany() {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayCloseAllTabs();
    if (self && agreed)
        showCompanyPicker();
}

void AppController::runCommand(const QString &id) {
    if (isLocked)
        return;
    runCommandJob(id);
}

QCoro::Task<void> AppController::runCommandJob(QString id) {
    QPointer<ScreenController> screen = topScreen();
    if (!screen)
        co_return;
    for (const std::optional<Command> &command : screen->commands()) {
        if (!command || command->id != id)
            continue;
        if ((command->isEnabled && !command->isEnabled()) || !command->run)
            co_return;
        const auto run = command->run;
        co_await run();
        co_return;
    }
}

// ---- the program lock ----

void AppController::lock() {
    if (!session || !tab || !main || isLocked || showsSheet(main)) {
        QApplication::beep();
        return;
    }
    rememberFocus(tab);
    isLocked = true;
    QPointer<AppController> self(this);
    const std::shared_ptr<kit::Session> signedIn = session;
    auto check = [self, signedIn](QString password) {
        return unlockChecked(self, signedIn, std::move(password));
    };
    auto leave = [self] {
        if (self)
            self->logout();
    };
    auto *view = new LockView(session->me.displayName, check, leave);
    const QRect geometry = main->geometry();
    QWidget *content = main->takeCentralWidget();
    content->hide();
    content->setParent(view); // kept, hidden, until unlocking
    main->setCentralWidget(view);
    lockView = view;
    main->setGeometry(geometry);
    main->setWindowTitle(mainTitle(t) + u"[*]"_s);
    main->setWindowModified(false);
    if (frame)
        frame->refreshBars();
    buildMenu();
}

QCoro::Task<bool> AppController::unlock(QString) {
    if (!isLocked)
        co_return false;
    isLocked = false;
    if (main && frame) {
        const QRect geometry = main->geometry();
        frame->setParent(nullptr);
        QWidget *view = main->takeCentralWidget();
        main->setCentralWidget(frame);
        frame->QWidget::show();
        if (view)
            view->deleteLater();
        main->setGeometry(geometry);
    }
    lockView = nullptr;
    for (Tab *each : std::as_const(tabs))
        showTop(each);
    if (tab) {
        if (frame)
            frame->show(tab->shell);
        refreshTab(tab);
        if (frame)
            frame->refreshBars();
        if (!tab->trail.isEmpty() && tab->trail.last().focus && main &&
            tab->trail.last().focus->window() == main.data())
            tab->trail.last().focus->setFocus(Qt::OtherFocusReason);
    }
    buildMenu();
    co_return true;
}

// ---- the tab memory ----

void AppController::scheduleSave() {
    if (!memory)
        return;
    saveTimer.start(); // restarted by every change: one save in the next pass
}

void AppController::saveTabs() {
    if (!memory || !books || !tab || isRestoring)
        return;
    memory->save(TabMemory::collect(tabs, tab), *books);
    if (main)
        defaults->setValue(u"frames/main"_s, main->saveGeometry());
    ++saveCount;
}

void AppController::restoreTabs() {
    if (!books || !memory)
        return;
    const std::optional<TabMemory::Saved> saved = memory->load(*books);
    if (!saved || saved->tabs.isEmpty())
        return;
    const TabMemory::Saved reopen = TabMemory::toReopen(*saved);
    isRestoring = true;
    QList<QPointer<Tab>> opened;
    for (const Place &place : reopen.tabs) {
        Tab *into = (tab && tab->trail.isEmpty() && !tab->isWaiting) ? tab.data() : newTab();
        if (!into)
            break;
        into->isOwn = true;
        openPlace(place, into);
        opened.append(into);
    }
    isRestoring = false;
    if (opened.isEmpty())
        return;
    const qsizetype at = reopen.selected >= 0 && reopen.selected < opened.size() ? reopen.selected : 0;
    if (opened[at])
        select(opened[at]);
}

void AppController::openPlace(const Place &place, Tab *into) {
    const std::optional<ScreenKind> kind = place.kind ? screenKind(*place.kind) : std::nullopt;
    if (place.type && place.id) {
        into->kindToCome = kind;
        into->isWaiting = true;
        if (*place.type == u"statement")
            reopenStatement(place, into);
        else
            openDocument(*place.type, *place.id, into); // the record lands on this tab
        return;
    }
    if (!kind || !books || !ui::isAllowed(*kind, *books))
        return;
    const auto maker = screenMakers().find(*kind);
    if (maker == screenMakers().end()) {
        const auto reading = readingMakers().find(*kind);
        if (reading == readingMakers().end())
            return; // still to come: the tab stays on its start page
        into->kindToCome = kind;
        into->isWaiting = true;
        readScreenJob(QPointer<Tab>(into), *reading, books, *kind, false);
        return;
    }
    // Pushed without follow-ups: reopening runs nothing that acts (no dialog, no backup).
    push((*maker)(books, *kind), kind, into);
}

void AppController::reopenStatement(const Place &place, Tab *into) {
    QList<Components::Schemas::AccountInfo> accounts;
    if (books)
        accounts = books->accounts();
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const auto &each) { return each.id == *place.id; });
    if (!books || !ui::isAllowed(ScreenKind::statement, *books) || account == accounts.end() ||
        !statementMaker()) {
        dropWaiting(into);
        return;
    }
    kit::ReportFilter filter = books->reportFilter();
    const std::optional<kit::Day> from = place.from ? kit::Day::fromIso(*place.from) : std::nullopt;
    const std::optional<kit::Day> to = place.to ? kit::Day::fromIso(*place.to) : std::nullopt;
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    openStatement(statementMaker()(books, *account, filter), into);
}

void AppController::openStatement(ScreenController *statement, Tab *into) {
    const QPointer<ScreenController> shown(statement);
    push(statement, std::nullopt, into);
    // Read its bar and load, then the table takes the keys.
    if (auto *report = qobject_cast<ReportController *>(shown.data()))
        report->refreshAndFocus();
}

void AppController::reopenTab() {
    if (!books || !main || isLocked || closed.isEmpty())
        return;
    const Place place = closed.takeLast();
    Tab *into = (tab && tab->trail.isEmpty() && !tab->isWaiting) ? tab.data() : newTab();
    if (!into)
        return;
    into->isOwn = true;
    openPlace(place, into);
    select(into);
}

} // namespace ui
