#include "AccountingUI/shell/AppParts.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/EditKeys.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/ShownCommands.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>

namespace ui {

// ---- the menu bar ----

namespace {

// The name of the window actions that answer keys no menu lists.
const QString hiddenKeyName = QStringLiteral("hiddenKey");

// Escape on a menu of the bar closes it and gives the keys back to where they were, as a click away does.
// Qt would leave the bar holding the keys for its titles, with no title shown as holding them, until a
// second Escape: a key typed between went nowhere the user could see.
class MenuEscape : public QObject {
public:
    explicit MenuEscape(QMenuBar *bar) : QObject(bar) { setObjectName(name()); }
    static QString name() { return QStringLiteral("menuEscape"); }
    static MenuEscape *of(QMenuBar *bar) {
        if (auto *made =
                dynamic_cast<MenuEscape *>(bar->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly)))
            return made;
        return new MenuEscape(bar);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape ||
            static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return false;
        menu->hide();
        return true;
    }
};

// What a Screen menu shows of the commands: each one's id and keys, an empty text for a separator.
QStringList menuShapeOf(ScreenController *screen) {
    QStringList shape;
    if (!screen)
        return shape;
    for (const std::optional<Command> &command : screen->commands()) {
        if (!command) {
            shape.append(QString());
            continue;
        }
        QStringList keys{command->id};
        for (const QKeySequence &sequence : command->sequences())
            keys.append(sequence.toString(QKeySequence::PortableText));
        shape.append(keys.join(u' '));
    }
    return shape;
}

} // namespace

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
    // The menus and the hidden key actions of the last build go with it; clear() alone would only take
    // them off the bar, and every push would leave a whole menu tree behind. Later, as the entry that
    // started this rebuild may still be running.
    for (QAction *action : bar->actions()) {
        if (QMenu *menu = action->menu(); menu && menu->parent() == bar)
            menu->deleteLater();
        else if (action->parent() == bar)
            action->deleteLater();
    }
    // The hidden keys stop answering at once: two actions on one key answer neither.
    for (QAction *action : bar->findChildren<QAction *>(hiddenKeyName, Qt::FindDirectChildrenOnly)) {
        bar->window()->removeAction(action);
        action->setObjectName(QString());
        action->deleteLater();
    }
    bar->clear();
    validators.clear();
    menuScreen = isLocked ? nullptr : topScreen();
    menuCommands = menuShapeOf(menuScreen);
    const Qt::LayoutDirection direction = interfaceDirection();
    bar->setLayoutDirection(direction);
    QPointer<AppController> self(this);
    const auto addMenu = [&](const QString &key) {
        QMenu *menu = bar->addMenu(t(key));
        menu->setLayoutDirection(direction);
        menu->installEventFilter(MenuEscape::of(bar));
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
    // On the window, not the bar: an action of the bar without a menu shows as an empty slot in it.
    const auto hidden = [&](const QKeySequence &keys, std::function<void()> run) {
        auto *action = new QAction(bar);
        action->setObjectName(hiddenKeyName);
        action->setShortcut(keys);
        bar->window()->addAction(action); // answers its key without being listed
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
            self->appearance->show(self->sheetHost());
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
    QAction *close = item(signIn, u"menu.close"_s, keySequence(u"w"_s, commandModifier), [self] {
        if (self && self->tab && !self->isLocked)
            self->closeTab(QPointer<Tab>(self->tab));
    });
    when(close, signedIn);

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
            when(action, [entry = *command, shown = QPointer<ScreenController>(screen)] {
                return shown && showsEnabled(shown, entry);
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

    addEditCommands(addMenu(u"menu.edit"_s));

    if (books && !isLocked) {
        const bool onStartPage = topScreen() == nullptr;
        QSet<QString> listed;
        // A menu none of whose entries opens reads as shut.
        const auto shutWhenNoneOpens = [](QMenu *menu) {
            const QList<QAction *> inside = menu->actions();
            menu->menuAction()->setEnabled(std::any_of(inside.begin(), inside.end(), [](QAction *each) {
                return !each->isSeparator() && each->isEnabled();
            }));
        };
        const std::function<void(QMenu *, const QList<std::optional<MenuMap::Entry>> &)> fill =
            [&](QMenu *menu, const QList<std::optional<MenuMap::Entry>> &entries) {
                for (const std::optional<MenuMap::Entry> &entry : entries) {
                    if (!entry) {
                        menu->addSeparator();
                        continue;
                    }
                    const QString code = entry->id;
                    listed.insert(code);
                    if (!entry->isLeaf()) {
                        QMenu *sub = menu->addMenu(t(u"map."_s + code));
                        sub->setLayoutDirection(direction);
                        fill(sub, entry->children);
                        shutWhenNoneOpens(sub);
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
            shutWhenNoneOpens(menu);
        }
        // A quick key of a screen the menus do not list (the dashboard of the top bar) still opens it.
        for (auto quick = quickKeys().cbegin(); quick != quickKeys().cend(); ++quick) {
            const QKeySequence keys = keySequence(QString::number(*quick), commandModifier);
            if (listed.contains(quick.key()) || screenKeys.contains(keys))
                continue;
            hidden(keys, [self, code = quick.key()] {
                if (self && self->isAllowed(code))
                    self->runEntry(code);
            });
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
    QAction *language =
        item(view, u"action.language"_s, keySequence(u"l"_s, commandModifier | shiftModifier), [self] {
            if (self)
                self->switchLanguage();
        });
    // In the program's other windows too (About, Settings), as in the main window.
    language->setShortcutContext(Qt::ApplicationShortcut);
    markReachesUnderModals(language); // the switch waits for what stands over the screen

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

void AppController::followMenu() {
    if (!main || !menuBar())
        return;
    ScreenController *top = isLocked ? nullptr : topScreen();
    if (top != menuScreen.data() || menuShapeOf(top) != menuCommands)
        buildMenu();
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

// A screen replaced by its copy at a switch waits for what of it is on its way (a code's item, a save, a
// question or sheet); the window it stands in waits with it, so that no screen is shown in one language
// laid out in the other's direction, nor a question in one language over a screen in the other. The
// whole window (texts, menus, direction, the questions the screen asks meanwhile) switches once the
// screen in view, and the one the switch waited for, may be copied; a second switch meanwhile takes the
// first back. The lock view, all the user sees while locked, speaks the language asked for at once.
void AppController::switchLanguage() {
    const kit::Language wanted = switchWaits.value_or(t.language()).other();
    switchWaits = wanted == t.language() ? std::nullopt : std::optional(wanted);
    if (auto *view = qobject_cast<LockView *>(lockView))
        view->speak(wanted);
    switchWhenWhole();
    sayIfSwitchWaits();
}

void AppController::sayIfSwitchWaits() {
    if (!frame)
        return;
    // Else what the screen in view waits for, as input given it meanwhile is kept.
    const ScreenController *shown = topScreen();
    frame->statusLine()->say(switchWaits ? t(u"status.languageWaits")
                             : shown     ? InputGate::waitText(*shown)
                                         : QString());
}

void AppController::switchWhenWhole() {
    if (!switchWaits) {
        switchWaitsFor = nullptr;
        switchWaitsOn = CopyWait::none;
        switchKeeps.end(); // taken back: what was kept goes on to the screen
        return;
    }
    for (ScreenController *screen : {main ? topScreen() : nullptr, switchWaitsFor.data()}) {
        const CopyWait wait = copyWaitOf(screen);
        if (wait == CopyWait::none || wait == CopyWait::handing)
            continue;
        // A job (or an opening a command waits behind) still on its way after a moment (a save whose answer
        // hangs) is waited for no longer: the window switches, and the screen stays as it is, laid out its
        // own way, until its answer has come and its copy takes its place (`renewTop`).
        const bool job = wait == CopyWait::job || wait == CopyWait::opening;
        if (job && screen == switchWaitsFor && wait == switchWaitsOn &&
            std::chrono::milliseconds(switchWaited.elapsed()) >= saveWaitsFor) {
            keepBuiltDirection(screen);
            if (switchKeepsOn == screen)
                switchKeeps.end();
            continue;
        }
        if (screen != switchWaitsFor || wait != switchWaitsOn) {
            if (screen != switchWaitsFor)
                connect(screen, &QObject::destroyed, &switchTimer, qOverload<>(&QTimer::start));
            switchWaitsFor = screen;
            switchWaitsOn = wait;
            if (job) {
                switchWaited.start();
                QTimer::singleShot(saveWaitsFor, &switchTimer, qOverload<>(&QTimer::start));
            }
            // A code's item on its way takes the keys given for it on this screen (`afterLookUps`): those
            // given before the switch, which takes its wait in its turn among them, and leaves those given
            // after it to the copy. So does a job's answer (a step's record): what was kept behind it before
            // the switch meets this screen as the answer leaves it. Under the lock the screen is given
            // nothing.
            QPointer<AppController> self(this);
            // Taken in its turn, it is the turn of the screen in view then: one that took what was kept in
            // this one's place (the document an Escape kept went back to from its list) takes it there.
            const auto keepFor = [self] {
                ScreenController *shown = self ? self->topScreen() : nullptr;
                if (!self || !shown || !self->switchWaits || self->isLocked ||
                    (self->switchKeeps.isActive() && self->switchKeepsOn == shown))
                    return;
                self->switchKeeps = InputGate::wait(shown, InputGate::Why::language);
                self->switchKeepsOn = shown;
                // Taken in its turn, what came before it was given: the switch goes on now.
                QTimer::singleShot(0, self.data(), [self] {
                    if (self && self->switchWaits)
                        self->switchWhenWhole();
                });
            };
            if (!isLocked && screen == topScreen()) {
                if (wait == CopyWait::lookUps || (job && InputGate::holdsInput(*screen)))
                    InputGate::keepTurn(screen, keepFor);
                else
                    keepFor();
            }
            afterWait(screen, wait, [self] {
                if (!self)
                    return;
                self->switchWaitsOn = CopyWait::none;
                self->switchWhenWhole();
            });
        }
        return;
    }
    // Nor under a question or panel hung off the window itself (the close's question, a save panel): it goes
    // first. A screen's own sheet is its screen's to wait for, as above.
    const QWidget *modal = QApplication::activeModalWidget();
    if (main && modal && modal->window() != main->window() && !screenOf(modal->parentWidget())) {
        auto *cover = findChild<QTimer *>(u"switchCover"_s, Qt::FindDirectChildrenOnly);
        if (!cover) {
            cover = new QTimer(this);
            cover->setObjectName(u"switchCover"_s);
            cover->setSingleShot(true);
            connect(cover, &QTimer::timeout, this, &AppController::switchWhenWhole);
            connect(qApp, &QGuiApplication::focusWindowChanged, cover, [cover] { cover->start(0); });
        }
        cover->start(50);
        return;
    }
    useLanguage(*switchWaits); // the window, then the screen in view, made again (`defaultsChanged`)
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
        appearance->show(sheetHost());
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

namespace {

// The About window's texts and direction in the language in force.
void wordAbout(QDialog *about) {
    const kit::Texts &t = kit::Texts::shared();
    about->setWindowTitle(t(u"menu.about"));
    about->findChild<Wordmark *>()->setLabel(t(u"app.name"));
    about->findChild<QLabel *>(u"version"_s)
        ->setText(t(u"about.version", {{u"version"_s, QCoreApplication::applicationVersion()}}));
    about->findChild<QPushButton *>(u"close"_s)->setText(t(u"action.close"));
    applyLayoutDirection(about);
    about->adjustSize();
    about->setFixedSize(std::max(320, about->sizeHint().width()), about->sizeHint().height());
}

} // namespace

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
        // Left open across a language switch, it speaks the new language where it stands, sized once the
        // switch has given the application the new language's font.
        connect(
            &t, &kit::Texts::languageChanged, about,
            [shown = QPointer<QDialog>(about)] {
                if (shown && shown->isVisible())
                    wordAbout(shown);
            },
            Qt::QueuedConnection);
    }
    wordAbout(about);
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

QCoro::Task<void> AppController::runCommandJob(QString id, bool inItsTurn) {
    QPointer<ScreenController> screen = topScreen();
    if (!screen)
        co_return;
    std::optional<Command> found;
    for (const std::optional<Command> &command : screen->commands())
        if (command && command->id == id) {
            found = command;
            break;
        }
    const bool enabled = found && found->run && (!found->isEnabled || found->isEnabled());
    // While the screen keeps what the user gave, the command waits its turn after it, whether its key, the
    // toolbar or the menu ran it.
    QPointer<AppController> self(this);
    if (InputGate::keepCommand(
            screen,
            [self, screen, id] {
                if (self && screen && self->topScreen() == screen)
                    self->runCommandJob(id, true);
            },
            id, enabled))
        co_return;
    if (!enabled) {
        // Given while the screen waited, it meets a screen that does not offer it now: said, not lost unseen;
        // once however many were kept, in the language in force whenever it is worded.
        if (inItsTurn) {
            Command named;
            named.id = id;
            const auto word = [named] {
                return kit::Texts::shared().error(std::make_exception_ptr(
                    kit::ServerError(u"client.commandNotNow"_s, {{u"command"_s, named.caption()}})));
            };
            QApplication::beep();
            if (!screen->message->text().contains(word()))
                screen->sayAfter(word);
        }
        co_return;
    }
    const auto run = found->run;
    screen->commandRuns();
    co_await run();
}

} // namespace ui
