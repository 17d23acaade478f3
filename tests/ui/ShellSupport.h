// A scripted server for the shell's widget tests: sign-in checks the password, the signed-in user has two
// workspaces, and each company has its fiscal years and an empty set of reference data.
#pragma once

#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "support/Async.h"
#include "support/HeldReplies.h"
#include "support/LoopbackServer.h"
#include "ui/UiSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ui_testing {

using testing_support::ServerGate;

class ShellServer {
public:
    testing_support::LoopbackServer server;
    std::string password = "secret";
    // Paths (after the workspace prefix) that fail with a 500.
    std::string failing;
    // The account deletion plan; the deletion itself checks the password.
    std::string deletionPlan = "[]";
    // The company's chart of accounts.
    std::string accounts = "[]";
    // The statement of any account.
    std::string statement = R"({"accountId":"a1","from":"2026-01-01","to":"2026-12-31","openingBalance":"0",)"
                            R"("totalDebit":"0","totalCredit":"0","closingBalance":"0","lines":[]})";
    // The workspace's backups; a new one is added first, a restore answers once `held` lets it go.
    std::string backups = R"([{"name":"b1.dump","at":"2026-03-01T08:00:00Z","bytes":2048,"isAway":false}])";
    std::function<void()> restoreHeld;
    // What the two exported files hold.
    std::string scaleFile = "code,name\n1,Bread\n";
    std::string priceFile = "code,price\n1,0.500\n";
    // Further JSON answers of the company, by the path below it ("/orders", "/orders/o1").
    std::map<std::string, std::string> companyReplies;
    // Answers below a company that differ by the page asked (the query's "page" and "pageSize", 0 when
    // none), by the path below it; looked at before companyReplies. Set and removed while requests are on
    // their way, so under a lock of their own.
    void servePages(const std::string &path, std::function<std::string(int page, int pageSize)> pages);
    void stopPages(const std::string &path);
    // Runs before each sign-in's answer goes out (the lock's password check too), on the server's thread.
    std::function<void()> loginHeld;
    // Runs before each answer below a company goes out, on the server's thread: a test holds them back.
    std::function<void(const testing_support::RecordedRequest &)> companyHeld;
    // Every read of a newest or neighbouring record (a path ending "/step") breaks off in its first byte, as
    // when the server is out of reach for it alone; every other request is answered.
    std::atomic<bool> stepsCut = false;

    ShellServer();
    // A request still in flight reads the members below the server, which go first.
    ~ShellServer();

    static std::string year(const std::string &id, const std::string &name, const std::string &start,
                            const std::string &end);
    // A company whose user holds `permissions` (a JSON array), by default what most shell tests need.
    static std::string company(const std::string &id, const std::string &code, const std::string &nameAr,
                               const std::string &nameEn, const std::string &permissions = basicPermissions);
    static constexpr const char *basicPermissions =
        R"(["journals.view","items.view","sales.view","reports.view","accounts.view"])";
    // The first workspace's first company, its user holding `permissions`.
    void grant(const std::string &permissions);

    // Companies of each workspace and years of each company, as JSON arrays.
    std::map<std::string, std::string> companies = {
        {"w1", '[' + company("c1", "01", "شركة النور للتجارة", "Al Noor Trading") + "," +
                   company("c2", "07", "مخابز الشام", "Levant Bakeries") + "]"},
        {"w2", '[' + company("c3", "A3", "مكتب الريان", "Rayyan Office") + "]"},
    };
    std::map<std::string, std::string> years = {
        {"c1", '[' + year("y26", "2026", "2026-01-01", "2026-12-31") + "," +
                   year("y25", "2025", "2025-01-01", "2025-12-31") + "]"},
        {"c2", "[]"},
        {"c3", '[' + year("y3", "2024", "2024-01-01", "2024-12-31") + "]"},
    };

private:
    testing_support::ScriptedReply answer(const testing_support::RecordedRequest &request);
    // The answer below a company, by the path after its id.
    testing_support::ScriptedReply companyAnswer(const std::string &companyId, const std::string &tail,
                                                 const std::string &query);

    std::mutex mutex;
    int issued = 0;
    std::mutex pagesMutex;
    std::map<std::string, std::function<std::string(int page, int pageSize)>> companyPages;

public:
    std::atomic<int> logouts = 0;
    // The body of the accepted account deletion.
    std::string deletion;
};

// Signs the started shell in to the server by its login window and opens the first company of the picker
// with the keys; the main window shows once it returns.
void openFirstCompany(ui::AppController &app, const ShellServer &server);

// The screen of a kind as the factory builds it, after the read its kind needs; not shown.
ui::ScreenController *builtScreen(const std::shared_ptr<kit::CompanyBooks> &books, ui::ScreenKind kind);

// Opens a screen of `kind` in a tab of its own (the tab in view while it is empty) and answers the screen on
// top: none yet for a kind made once its record is read, none for a kind refused to the user.
ui::ScreenController *openInOwnTab(ui::AppController &app, ui::ScreenKind kind);

// Opens every built kind of screen, each in a tab of its own, and hands each to `check` once its load has
// ended and been laid out; kinds refused to the user are passed over. A file panel a kind opens (an import
// asks for its file first) is answered after the check.
void forEachBuiltScreen(ui::AppController &app,
                        const std::function<void(ui::ScreenKind, ui::ScreenController *)> &check);

// The first key of the screen's command while it is enabled; none otherwise.
std::optional<QKeySequence> enabledKey(ui::ScreenController *screen, const QString &id);
// Presses the first chord of the keys at the window's focused widget (the window when none has the focus).
void pressKeys(QWidget *window, const QKeySequence &keys);

// Every key sequence of the menus, visible or hidden, with the titles of the actions that answer it.
void collectMenuKeys(const QList<QAction *> &actions, QMap<QString, QStringList> &keys);

// The keys no menu lists are actions of the bar's window.
QMap<QString, QStringList> menuKeys(QMenuBar *bar);

// The whole shell over the scripted server, with settings of its own under `name`, cleared first.
class ShellFixture : public BothLanguages {
protected:
    explicit ShellFixture(const QString &name);
    ~ShellFixture() override;

    ShellServer server;
    QSettings settings;
    std::unique_ptr<ui::AppController> app;

    void SetUp() override;
    void TearDown() override;
    void openCompany() { openFirstCompany(*app, server); }
    // The titles of the menu actions that answer the keys.
    QStringList answering(const QKeySequence &keys) const;
    // How many requests the server has had.
    size_t asked() const { return server.server.requestCount(); }
    // Every request the work before has sent has arrived: none for `quietMs` more.
    void letRequestsLand(int quietMs = 300);
    // A key pressed on the active main window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
};

} // namespace ui_testing
