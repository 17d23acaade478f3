// The application shell: signs the user in, opens a company in the main window, runs its tabs and their
// screen stacks, the menu bar, the tab memory and the screen factory. Everything runs on the GUI thread;
// views and screens point back to it weakly.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/shell/ScreenFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QMainWindow;
class QMenuBar;
class QSettings;

namespace ui {

class AppearanceSettings;
class MainWindow;
class ScreenController;

class AppController : public AppHost {
    Q_OBJECT

public:
    // The settings store is the standard one unless a test gives its own.
    explicit AppController(QSettings *defaults = nullptr, QObject *parent = nullptr);
    ~AppController() override;

    kit::Texts &t;
    QSettings *const defaults;

    // The launch: binds the tab memory, builds the menu, shows the login window, follows the language.
    void start();

    // Windows and the signed-in state.
    QPointer<QMainWindow> plain;
    QList<Tab *> tabs;
    QPointer<Tab> tab;
    QPointer<MainWindow> main;
    QPointer<FrameController> frame;
    bool isLocked = false;
    std::optional<TabMemory> memory;
    QList<Place> closed;
    bool isRestoring = false;
    std::shared_ptr<kit::Session> session;
    std::shared_ptr<kit::CompanyBooks> books;
    AppearanceSettings *const appearance;
    kit::Language shownLanguage;

    ScreenController *topScreen() const;

    void showLogin(std::optional<QString> note = std::nullopt);
    void signedIn(std::shared_ptr<kit::Session> signedIn);
    void showCompanyPicker();
    QCoro::Task<void> openFromPicker(std::shared_ptr<kit::CompanyBooks> opened);
    // A company just made: opened on its first-steps checklist, with no remembered tabs.
    QCoro::Task<void> beginNewCompany(std::shared_ptr<kit::CompanyBooks> made);
    void openCompany(std::shared_ptr<kit::CompanyBooks> opened);
    // The company again with freshly refreshed books (after a backup restore): the open tabs are asked
    // first, and a refusal keeps them. Answers whether it opened.
    QCoro::Task<bool> reopenCompany(std::shared_ptr<kit::CompanyBooks> refreshed);
    void reopenAfterRestore() override;
    QCoro::Task<void> reopenRestored();
    void escape();
    QCoro::Task<bool> logout();
    // The quit command: saves the tab memory, asks every tab, then ends the event loop.
    QCoro::Task<bool> quit();
    // Ends the event loop, after quitting or closing the main window by its title bar; tests replace it.
    std::function<void()> endProgram = [] { QCoreApplication::quit(); };
    // How long a close, a quit, a log-out or a language switch waits for a save on its way before it goes on
    // without it (the close asking first): an answer that trickles in is not waited for forever. Tests
    // shorten it.
    std::chrono::milliseconds saveWaitsFor{3000};
    void defaultsChanged();

    // The menu bar of the window shown, rebuilt from scratch.
    void buildMenu();
    // Builds the menu bar again when its Screen menu was built for another top screen, or for commands the
    // top screen no longer has (a screen whose commands come with a reply).
    void followMenu();
    QMenuBar *menuBar() const;
    // Enables the items of the menu bar for the state of this moment.
    void validateMenu();
    bool isAllowed(const QString &code) const override;
    bool isOpen() const override { return books && !isLocked; }
    bool holdsQuestions(const ScreenController *screen) const override;
    QWidget *barOf(const ScreenController *screen) const override;
    bool keysAwayTo(const ScreenController *screen, QWidget *to) override;
    std::shared_ptr<kit::CompanyBooks> openBooks() const override { return books; }

    // Tabs and their stacks.
    Tab *newTab() override;
    void select(Tab *target) override;
    void rememberFocus(Tab *target);
    // The focus back where the user left it on the tab's top screen, or on the copy made in its place.
    void focusBackOn(Tab *target);
    // The widget that had the keys as a screen was pushed over the entry, or the one in its place on the
    // tab's bar, which was made again meanwhile.
    static QWidget *focusOf(const Tab &target, const Tab::Entry &entry);
    // The widget that had the keys is forgotten where it goes with the screen made again in the language in
    // force (its copy takes them from the spot); one of the window's own (its tab strip, its top bar) keeps
    // them through the switch.
    static void forgetScreenFocus(const Tab &target, Tab::Entry &entry);
    void push(ScreenController *screen) override { push(screen, std::nullopt); }
    void push(ScreenController *screen, std::optional<ScreenKind> kind, Tab *into = nullptr);
    void refreshTab(Tab *target);
    void refreshFrame();
    QCoro::Task<bool> mayCloseAllTabs();
    QCoro::Task<bool> mayLeave(QPointer<Tab> target, int depth);
    void truncate(Tab *target, int depth);
    QCoro::Task<void> closeTab(QPointer<Tab> target);
    void removeTab(Tab *target);
    void selectTab(const QString &key) override;
    void closeTab(const QString &key) override;
    void moveTab(const QString &key, const QString &before) override;
    void cycleTabs(int step);
    void newOwnTab();
    void toggleSidebar() override;
    void search() override;
    void openHit(const SearchHit &hit) override;

    // Navigation within a tab.
    void goBack() override;
    void popTo(int depth) override;
    // Cuts the tab back to the depth unless a sheet is open over its top screen or a screen above the depth
    // refuses; answers whether it was cut.
    QCoro::Task<bool> popToJob(QPointer<Tab> target, int depth);
    void showTop(Tab *target);
    void attach(ScreenController *screen);
    // The failure on the top screen of the tab the work started from.
    void showError(const std::exception_ptr &error, Tab *from = nullptr);

    // The screen factory and record opening.
    void makeScreen(ScreenKind kind);
    // Brings forward a screen showing the record, or loads it onto the tab (the current one by default).
    void openDocument(const QString &kind, const QString &id, Tab *into = nullptr);
    void showDocument(const QString &kind, const QString &id) override { openDocument(kind, id); }
    // A new stock voucher screen on the draft, on the current tab.
    void openStockVoucher(const kit::StockDraft &draft) override;
    // The invoice screens: a new screen of the draft's kind editing it, and a sale made from a saved
    // stock-out voucher.
    void openSalesInvoice(const kit::InvoiceDraft &draft) override;
    QCoro::Task<void> openSale(QString stockVoucherId) override;
    // A screen of the document kind's row showing the saved record, looked for from the tab (first)
    // through every tab, each from its top down; found, its tab comes forward and is cut back to it.
    bool showExistingDocument(const QString &row, const QString &id, Tab *from = nullptr);
    bool bringForward(const std::function<bool(const ScreenController *)> &matches) override;
    // The item card's openers: an item list already on the tab comes forward, else a new one opens; the
    // labels sheet opens with the lines given.
    void openItemList() override;
    void openLabels(const QList<LabelSheetLine> &lines) override;
    void openCustomerPrices(const Components::Schemas::AccountInfo &account) override;
    // The offers of an item: one already on the tab comes forward, else a new one is pushed.
    void openOffers(const QString &itemId) override;
    // A new order screen of the draft's kind editing the draft, on the current tab.
    void openOrder(const kit::OrderDraft &draft) override;
    void openKind(const QString &kind) override;
    // The invoice list of the kind on the current tab.
    void openInvoiceList(Components::Schemas::InvoiceKind kind, bool editSearch, bool heldOnly) override;
    // The order list of the kind on the current tab.
    void openOrderList(Components::Schemas::OrderKind kind, bool editSearch) override;
    // The movement report of one item, pushed on the current tab, loaded and given the keys.
    void openItemMovement(const QString &itemId) override;
    // The recipe of the item: the one on the current tab comes forward, else a new one is pushed.
    void openRecipe(const Components::Schemas::ItemView &item) override;

    // Menu entries and screen commands.
    void runEntry(const QString &code) override;
    void runCommand(const QString &id) override;

    // The shell's own entries. Each sheet needs every tab's consent first and opens on the main window, or
    // on the plain window without one, unless that window already shows a sheet.
    QCoro::Task<void> changePassword();
    QCoro::Task<void> deleteMyAccount();
    // Asks first, then quits through the close-tabs check.
    QCoro::Task<void> askToQuit();
    void showAbout();
    // The scale items ("10.05") or price check ("10.26") file, saved where the user chooses; the top
    // screen carries the busy state and the messages.
    QCoro::Task<void> exportFile(QString code);
    // The window a sheet of the shell opens on: the main window, else the plain one.
    QWidget *sheetHost() const;

    // The program lock.
    void lock();
    QCoro::Task<bool> unlock(QString password);

    // The tab memory.
    void scheduleSave();
    void saveTabs();
    // Saves them now, held or not, with `selected` (none: the current tab) as the tab in view.
    void writeTabs(const Tab *selected);
    void restoreTabs();
    void reopenTab();

    // Where the tab memory is saved; counts the saves, for tests.
    int saveCount = 0;

private:
    void showPlainWindow(QMainWindow *window, const QString &title);
    void closeMainWindow();
    void switchLanguage();
    QCoro::Task<void> changeCompany();
    QCoro::Task<void> logoutJob();
    QCoro::Task<void> quitJob();
    QCoro::Task<void> makeScreenJob(ScreenKind kind);
    QCoro::Task<void> backJob(QPointer<Tab> target);
    QCoro::Task<void> closeMainJob();
    // Asks every tab before the program or its window ends; once they agreed, the tab memory keeps each tab
    // as it then stands, the tab in view when asked selected.
    QCoro::Task<bool> mayEndAllTabs();
    // The main window closed once its tabs agreed, its frame saved; answers the window, deleted later.
    QPointer<MainWindow> closeMainNow();
    // `inItsTurn`: kept while the screen waited and given now, when one it no longer offers is said.
    QCoro::Task<void> runCommandJob(QString id, bool inItsTurn = false);
    static QCoro::Task<void> openIfThere(QPointer<AppController> self,
                                         std::shared_ptr<kit::CompanyBooks> opened, bool isNew);
    static QCoro::Task<void> unlockChecked(QPointer<AppController> self,
                                           std::shared_ptr<kit::Session> signedIn, QString password);
    static QCoro::Task<void> passwordSaved(QPointer<AppController> self,
                                           std::shared_ptr<kit::Session> signedIn, QPointer<QWidget> host,
                                           QString current, QString replacement);
    void accountDeleted(QPointer<QWidget> host);
    void openPlace(const Place &place, Tab *into);
    void reopenStatement(const Place &place, Tab *into);
    void openStatement(ScreenController *statement, Tab *into);
    QCoro::Task<void> openDocumentJob(QPointer<Tab> onto, DocumentLoader load,
                                      std::shared_ptr<kit::CompanyBooks> held, QString kind, QString id);
    // A kind whose screen reads the server before it is built; `follow` runs what the kind does once shown.
    QCoro::Task<void> readScreenJob(QPointer<Tab> onto, ReadingMaker make,
                                    std::shared_ptr<kit::CompanyBooks> held, ScreenKind kind, bool follow);
    // A tab that waited for a screen which will not come: no longer waiting, and gone when it is empty
    // and other tabs are open.
    void dropWaiting(Tab *waiting);
    // The tab in view takes the fresh copy of a top screen built in another language (or a new start
    // page); a tab out of view keeps its screens until it comes into view. Answers whether it did.
    bool renewTop(Tab *target);
    // What the copy of a screen waits for, as renewTop looks: nothing, the question the screen hands over to
    // its copy (made at once), or something of the screen on its way that ends on it.
    enum class CopyWait { none, handing, sheet, lookUps, errands, job, opening };
    CopyWait copyWaitOf(ScreenController *screen) const;
    // Runs `then` on a later turn once the screen's wait has ended; not once the screen has gone.
    void afterWait(ScreenController *screen, CopyWait wait, std::function<void()> then);
    // The switch asked for, made once no screen it waits for has anything on its way (`switchLanguage`).
    void switchWhenWhole();
    // The status line says so while a switch asked for waits.
    void sayIfSwitchWaits();
    // The tab's title and unsaved mark from its top screen, without touching its shell; answers whether
    // either changed.
    bool retitle(Tab *target);
    Tab *target(Tab *into = nullptr) const;
    // The leave check of mayLeave, each screen waited for while a job of its runs.
    QCoro::Task<bool> leaveJob(QPointer<Tab> target, int depth);
    // How the leave check's wait for the job of the screen at `depth` ended: the job ended (or, for a check
    // begun locked, holds its question for the unlock); or, still on its way after `saveWaitsFor`, the user
    // chose to leave without its answer, or to stay.
    enum class JobLeft { ended, without, stays };
    QCoro::Task<JobLeft> untilJobLeft(QPointer<Tab> target, int depth, bool startedLocked);
    // While a leave check runs, another is refused: `why` ("client.…") on the lock view or the top screen,
    // and a beep. Answers whether it was refused.
    bool refusesLeave(const QString &why);
    // Ends once the program is unlocked: true, the main window still there; false when the lock ended
    // with it (a log-out) or the shell went.
    QCoro::Task<bool> untilUnlocked();
    void setLocked(bool locked);
    // The lock view's log-out.
    static QCoro::Task<void> leaveLocked(QPointer<AppController> self);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTimer saveTimer;
    QTimer updateTimer; // the current tab refreshed after the main window handled input
    QPointer<QDialog> about;
    QList<std::pair<QPointer<QAction>, std::function<bool()>>> validators;
    // What the Screen menu was built from: the top screen (none without one) and its commands.
    QPointer<ScreenController> menuScreen;
    QStringList menuCommands;
    QWidget *lockView = nullptr;
    // The language a switch waits to show, with the screen it waits for and what for.
    std::optional<kit::Language> switchWaits;
    QPointer<ScreenController> switchWaitsFor;
    CopyWait switchWaitsOn = CopyWait::none;
    QElapsedTimer switchWaited; // since the switch began to wait for a job of that screen
    // While the switch waits for a payment, a question or a job of that screen, what the user gives it after
    // the switch is kept for its copy, which meets it as it would once the switch was made.
    InputGate::Wait switchKeeps;
    QPointer<ScreenController> switchKeepsOn;
    QTimer switchTimer;
    bool closingMain = false;
    int leaving = 0;       // leave checks running
    int leavingLocked = 0; // of them, begun while locked: the lock view's own log-out
    // The screen the lock view's log-out asks whether it may go: its own question shows over the lock.
    QPointer<const ScreenController> leaveAsked;
    // Quitting: no scheduled save writes the tab memory while the questions bring tabs forward; the quit
    // saves it once they agreed, with the tab in view when they began selected.
    bool isMemoryHeld = false;
    QPointer<Tab> tabInViewAtEnd;
};

} // namespace ui
