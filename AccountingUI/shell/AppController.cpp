#include "AccountingUI/shell/AppParts.h"

#include "AccountingUI/framework/NextSignal.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "core/CodingMemory.h"

#include <QPixmapCache>
#include <QTimer>

namespace ui {

// ---- start-up ----

AppController::AppController(QSettings *settings, QObject *parent)
    : AppHost(parent), t(kit::Texts::shared()), defaults(settings ? settings : new QSettings(this)),
      appearance(new AppearanceSettings(defaults, this)), shownLanguage(t.language()) {
    installSheetOpeners();
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(0);
    connect(&saveTimer, &QTimer::timeout, this, &AppController::saveTabs);
    switchTimer.setSingleShot(true);
    switchTimer.setInterval(0);
    connect(&switchTimer, &QTimer::timeout, this, &AppController::switchWhenWhole);
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(0);
    connect(&updateTimer, &QTimer::timeout, this, [this] {
        if (tab && !isLocked)
            refreshTab(tab);
    });
}

AppController::~AppController() {
    qApp->removeEventFilter(this);
    switchWaits.reset();
    saveTimer.stop();
    updateTimer.stop();
    // Out of the list before they go: a screen taken apart with them may still tell of a change (a field
    // giving up the keys as its window hides), and no tab half gone may be looked at then.
    const auto closing = std::exchange(tabs, {});
    for (Tab *each : std::as_const(closing))
        delete each;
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
    InputGate::watch([self = QPointer<AppController>(this)](ScreenController *screen) {
        if (!self || screen != self->topScreen())
            return;
        self->sayIfSwitchWaits();
        // A wait begun or ended changes how the toolbar and the menu show the screen's commands
        // (ShownCommands.h): shown again once the gate has settled.
        QTimer::singleShot(0, self, [self, tab = self->tab] {
            if (self && tab && tab == self->tab)
                self->refreshTab(tab);
        });
    });
    InputGate::runCommandsWith(
        [self = QPointer<AppController>(this)](ScreenController *screen, const QString &id) {
            if (self && self->topScreen() == screen)
                self->runCommandJob(id, true);
        });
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
    setLocked(false);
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
    setLocked(false);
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
    // What is given the lock view is the lock view's: its Escape reaches no screen, now or once unlocked.
    if (isLocked)
        return;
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

QCoro::Task<bool> AppController::mayEndAllTabs() {
    QPointer<AppController> self(this);
    // A second quit or close while the first asks (the check refuses it) leaves the first's hold and its tab
    // in view alone.
    if (isMemoryHeld) {
        // The first ends the program once the save it waits for ends: said so, not "try again".
        if (refusesLeave(u"client.endWaits"_s))
            co_return false;
        const bool agreed = co_await mayCloseAllTabs();
        if (!self || !agreed)
            co_return false;
        writeTabs(tabInViewAtEnd);
        defaults->sync();
        co_return true;
    }
    // Saved now too, should the program end otherwise while the questions wait; then held while they bring
    // tabs forward.
    saveTimer.stop();
    saveTabs();
    isMemoryHeld = true;
    tabInViewAtEnd = tab;
    const bool agreed = co_await mayCloseAllTabs();
    if (!self)
        co_return false;
    isMemoryHeld = false;
    if (agreed) {
        // Each tab as it stands now (a save the check waited for has its document), the tab in view when
        // asked selected; on disk at once, should the program die while its windows are torn down.
        writeTabs(tabInViewAtEnd);
        defaults->sync();
    } else
        scheduleSave(); // the program goes on with the tab of the refusal in view
    tabInViewAtEnd = nullptr;
    co_return agreed;
}

QCoro::Task<bool> AppController::quit() {
    QPointer<AppController> self(this);
    const bool agreed = co_await mayEndAllTabs();
    if (!self || !agreed)
        co_return false;
    // Qt's quit closes every window first, and the main window would ask its tabs again.
    if (main)
        closeMainNow();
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
    const bool agreed = co_await mayEndAllTabs();
    if (!self || !agreed || !main)
        co_return;
    const QPointer<MainWindow> closing = closeMainNow();
    // The main window was the last one: the program ends, as it does when any last window closes.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool another = std::any_of(windows.begin(), windows.end(), [&](const QWidget *window) {
        return window != closing.data() && window->isVisible() && window->windowType() != Qt::ToolTip &&
               window->windowType() != Qt::Popup;
    });
    if (!another && endProgram)
        endProgram();
}

QPointer<MainWindow> AppController::closeMainNow() {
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
    return closing;
}

void AppController::defaultsChanged() {
    if (shownLanguage == t.language())
        return;
    shownLanguage = t.language();
    // Whoever switched, the language a switch waited for is shown.
    switchWaits.reset();
    switchWaitsFor = nullptr;
    switchWaitsOn = CopyWait::none;
    sayIfSwitchWaits();
    useLanguage(shownLanguage); // direction and fonts, whoever switched
    appearance->refreshTexts();
    buildMenu();
    // Editing ends, where it was kept for the copy; the lock view keeps its password field in focus. A copy
    // still opening may hold the spot with nothing focused yet: the keys are there all the same.
    if (tab && main && !isLocked && (main->focusWidget() || keptSpot(topScreen())))
        rememberFocus(tab);
    if (main && !isLocked && main->focusWidget())
        main->focusWidget()->clearFocus();
    if (frame)
        frame->applyDirection();
    // Only the screen in view is made again now: each other one keeps what it has (drafts, selection,
    // sheets) and takes its fresh copy when it comes into view (`renewTop`). With the tabs out of view
    // put aside (`putAside`), a switch costs little more with many tabs than with few and asks the server
    // nothing for them. The titles in the tab row read the new language at once: a screen words its
    // title when asked.
    bool retitled = false;
    for (Tab *each : std::as_const(tabs)) {
        for (Tab::Entry &entry : each->trail)
            forgetScreenFocus(*each, entry);
        retitled = retitle(each) || retitled;
    }
    if (retitled)
        scheduleSave();
    // The screens made again leave their old copies' memory, and the style its pieces drawn in the old
    // direction.
    api::giveBackWhenIdle(&QPixmapCache::clear);
    if (isLocked) {
        if (main)
            main->setWindowTitle(mainTitle(t) + u"[*]"_s);
    } else if (tab) {
        showTop(tab);
        if (frame)
            frame->show(tab->shell);
        focusBackOn(tab);
        switchKeeps.end(); // what was kept went on to the copy, or stays with a screen made anew in place
    }
    refreshFrame();
    if (plain)
        plain->setWindowTitle(t(session ? u"picker.title" : u"login.title"));
}

// ---- the program lock ----

void AppController::lock() {
    if (!session || !tab || !main || isLocked || showsSheet(main)) {
        QApplication::beep();
        return;
    }
    rememberFocus(tab);
    setLocked(true);
    QPointer<AppController> self(this);
    const std::shared_ptr<kit::Session> signedIn = session;
    auto check = [self, signedIn](QString password) {
        return unlockChecked(self, signedIn, std::move(password));
    };
    auto leave = [self] { leaveLocked(self); };
    auto *view = new LockView(session->me.displayName, check, leave);
    view->speak(switchWaits.value_or(t.language()));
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
    // A close or quit that waited for the lock goes on, on the next turn, over the window as it is again.
    setLocked(false);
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
        focusBackOn(tab);
    }
    buildMenu();
    co_return true;
}

QCoro::Task<void> AppController::leaveLocked(QPointer<AppController> self) {
    if (!self)
        co_return;
    const bool out = co_await self->logout();
    // Refused (a question's Cancel, a check that waits), the lock view takes the keys again.
    if (!out && self && self->isLocked)
        if (auto *view = qobject_cast<LockView *>(self->lockView))
            view->passwordField()->setFocus(Qt::OtherFocusReason);
}

void AppController::setLocked(bool locked) {
    if (isLocked == locked)
        return;
    isLocked = locked;
    Q_EMIT lockChanged();
}

QCoro::Task<bool> AppController::untilUnlocked() {
    QPointer<AppController> self(this);
    while (self && isLocked)
        co_await nextSignal(this, &AppController::lockChanged);
    if (!self)
        co_return false;
    co_return main != nullptr;
}

bool AppController::holdsQuestions(const ScreenController *screen) const {
    // Dropped with the main window (a log-out from the lock view), a screen's question is asked over
    // nothing; it waits until the screen goes.
    return !main || (isLocked && screen != leaveAsked.data());
}

QWidget *AppController::barOf(const ScreenController *screen) const {
    for (const Tab *each : std::as_const(tabs))
        if (!each->trail.isEmpty() && each->trail.last().screen == screen && each->shell)
            return each->shell->top();
    return nullptr;
}

} // namespace ui
