/*
 * Answers the shell's HTTP requests from strings held in memory and drives a real application
 * window against them. Each request enters through one handler, which works through the sign-in
 * paths, then the workspace paths, then the paths below a company, with overrides set by a test
 * looked at before the built-in answers. Password, backups and deletion state live in the server
 * object, so one request can change what a later one gets. The free functions sign in, open
 * screens and read shortcuts by sending real clicks and keys, waiting in bounded event loops. The
 * fixture joins both, and its controller goes before the server it talks to.
 */
#include "ui/ShellSupport.h"

#include "ui/AdminSupport.h"

#include <QDialog>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>

namespace ui_testing {

ShellServer::ShellServer() {
    server.setHandler([this](const testing_support::RecordedRequest &request) { return answer(request); });
}

ShellServer::~ShellServer() {
    server.stop();
}

std::string ShellServer::year(const std::string &id, const std::string &name, const std::string &start,
                              const std::string &end) {
    // The arguments are pasted in as they are, so each must already be valid inside a JSON string.
    return R"({"id":")" + id + R"(","name":")" + name + R"(","startDate":")" + start + R"(","endDate":")" +
           end + R"(","isLocked":false,"isClosed":false,"periods":[]})";
}

std::string ShellServer::company(const std::string &id, const std::string &code, const std::string &nameAr,
                                 const std::string &nameEn, const std::string &permissions) {
    // `permissions` goes in without quotes because it is itself a JSON array. It stays the last
    // field, so the text ends in "]}", which grant() searches for.
    return R"({"id":")" + id + R"(","code":")" + code + R"(","nameAr":")" + nameAr + R"(","nameEn":")" +
           nameEn + R"(","baseCurrency":"JOD","requireApproval":false,"permissions":)" + permissions + "}";
}

void ShellServer::grant(const std::string &permissions) {
    // The companies after the first stay as they are.
    std::string &all = companies["w1"];
    // The first "]}" closes the first company, so with two companies the part kept starts at the
    // comma before the second. For a list of "[]" nothing is found, npos + 2 wraps round to 1, and
    // the "]" kept closes the new list.
    all = '[' + company("c1", "01", "شركة النور للتجارة", "Al Noor Trading", permissions) +
          all.substr(all.find("]}") + 2);
}

namespace {

QJsonObject bodyOf(const testing_support::RecordedRequest &request) {
    // A body that is not a JSON object parses to an empty one, whose fields then read as empty
    // strings.
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

} // namespace

testing_support::ScriptedReply ShellServer::answer(const testing_support::RecordedRequest &request) {
    using testing_support::ScriptedReply;
    // Held for the whole answer, companyAnswer() included, so requests change and read the
    // password, the counter and the backups one at a time. The hold functions are only attached to
    // the reply here, not called.
    std::lock_guard lock(mutex);
    const std::string &path = request.path;
    if (path == "/api/v1/auth/login") {
        ScriptedReply reply = ScriptedReply::error(401, "auth.invalidCredentials");
        // Looks for the password with its quotes anywhere in the body, so "secret" does not match
        // inside "secret2". The user name is not checked.
        if (request.body.find("\"" + password + "\"") != std::string::npos) {
            // Numbers the access tokens a1, a2 and so on, so each accepted sign-in gets a new one
            // while the refresh token stays "r".
            ++issued;
            reply =
                ScriptedReply::json(200, R"({"accessToken":"a)" + std::to_string(issued) +
                                             R"(","expiresAt":"2100-01-01T00:00:00Z","refreshToken":"r"})");
        }
        // Set after the outcome is known, so a refused sign-in is held back just like an accepted
        // one.
        if (loginHeld)
            reply.held = loginHeld;
        return reply;
    }
    if (path == "/api/v1/auth/logout") {
        ++logouts;
        return ScriptedReply::empty(204);
    }
    if (path == "/api/v1/auth/password") {
        QJsonObject sent = bodyOf(request);
        if (sent.value(u"currentPassword").toString().toStdString() != password)
            return ScriptedReply::error(400, "auth.wrongPassword");
        // Later sign-ins, password changes and account deletions are checked against the new
        // password.
        password = sent.value(u"newPassword").toString().toStdString();
        return ScriptedReply::empty(204);
    }
    if (path == "/api/v1/auth/deletion-plan")
        return ScriptedReply::json(200, deletionPlan);
    if (path == "/api/v1/auth/delete-account") {
        QJsonObject sent = bodyOf(request);
        if (sent.value(u"currentPassword").toString().toStdString() != password)
            return ScriptedReply::error(400, "auth.wrongPassword");
        sent.remove(u"currentPassword");
        // Keeps what was sent apart from the password. QJsonObject orders its keys, so a test can
        // compare this compact text whatever order the client wrote them in.
        deletion = QJsonDocument(sent).toJson(QJsonDocument::Compact).toStdString();
        return ScriptedReply::empty(204);
    }
    if (path == "/api/v1/auth/me")
        return ScriptedReply::json(
            200, R"({"id":"u1","username":"sam","displayName":"Sam Carter","language":"ar",)"
                 R"("isPlatformAdmin":false,"workspaces":[)"
                 R"({"id":"w1","code":"W1","name":"النور","status":"ready","isAdmin":false},)"
                 R"({"id":"w2","code":"W2","name":"Rayyan","status":"ready","isAdmin":true}]})");
    const std::string prefix = "/api/v1/workspaces/";
    if (path.rfind(prefix, 0) == 0) {
        const std::string rest = path.substr(prefix.size());
        // `failing` must equal the whole rest of the path, workspace id included, such as
        // "w1/companies". It is tested before the other workspace answers, so it wins over them
        // and companyHeld is not attached.
        if (!failing.empty() && rest == failing)
            return ScriptedReply::error(500, "server.error");
        const std::size_t slash = rest.find('/');
        // For "w1/companies/c1/accounts" the workspace is "w1" and `below` is
        // "/companies/c1/accounts". Without a slash the whole rest is the workspace and `below` is
        // empty.
        const std::string workspace = rest.substr(0, slash);
        const std::string below = slash == std::string::npos ? "" : rest.substr(slash);
        if (below == "/companies")
            return ScriptedReply::json(200, companies[workspace]);
        if (below == "/backups/plan")
            return ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":false})");
        if (below == "/backups" && request.method == "GET")
            return ScriptedReply::json(200, backups);
        if (below == "/backups" && request.method == "POST") {
            const std::string made =
                R"({"name":"b2.dump","at":"2026-03-02T08:00:00Z","bytes":4096,"isAway":false})";
            // substr(1) drops the old opening bracket so that the new entry can go before the
            // rest. An empty list is handled apart, as the comma would otherwise stand right
            // before the closing bracket.
            backups = backups == "[]" ? "[" + made + "]" : "[" + made + "," + backups.substr(1);
            return ScriptedReply::json(200, made);
        }
        // "/backups/" and "/restore" take 17 characters together, so a longer path has a name
        // between them. The size test also keeps out "/backups/restore", where both would share
        // one slash, and must come before the subtraction.
        if (below.rfind("/backups/", 0) == 0 && below.size() > 17 &&
            below.compare(below.size() - 8, 8, "/restore") == 0) {
            ScriptedReply restored = ScriptedReply::empty(204);
            restored.held = restoreHeld;
            return restored;
        }
        const std::string companyPrefix = "/companies/";
        if (below.rfind(companyPrefix, 0) == 0) {
            // Splits once more: "/companies/c1/reports/account-statement" gives the id "c1" and
            // the tail "/reports/account-statement".
            const std::string after = below.substr(companyPrefix.size());
            const std::size_t cut = after.find('/');
            const std::string companyId = after.substr(0, cut);
            const std::string tail = cut == std::string::npos ? "" : after.substr(cut);
            ScriptedReply reply = companyAnswer(companyId, tail, request.query);
            // The function and the request are both copied into the closure, because it runs after
            // this call has returned and the reference to the request may no longer hold.
            if (companyHeld)
                reply.held = [held = companyHeld, request] { held(request); };
            return reply;
        }
    }
    // Also reached by workspace paths that matched none of the branches above.
    return ScriptedReply::error(404, "notFound");
}

void ShellServer::servePages(const std::string &path, std::function<std::string(int, int)> pages) {
    std::lock_guard lock(pagesMutex);
    // A second call for the same path replaces the first function.
    companyPages[path] = std::move(pages);
}

void ShellServer::stopPages(const std::string &path) {
    std::lock_guard lock(pagesMutex);
    // A request that has already copied the function still finishes with it; removing a path that
    // is not there does nothing.
    companyPages.erase(path);
}

testing_support::ScriptedReply ShellServer::companyAnswer(const std::string &companyId,
                                                          const std::string &tail, const std::string &query) {
    using testing_support::ScriptedReply;
    // More than five characters are needed, so a bare "/step" does not count, and the subtraction
    // cannot wrap for a short tail.
    const bool step = tail.size() > 5 && tail.compare(tail.size() - 5, 5, "/step") == 0;
    // Comes first, so a cut read wins over paged and scripted replies for the same path.
    if (step && stepsCut) {
        ScriptedReply cut = ScriptedReply::json(200, R"({"id":"x"})");
        cut.dropAfter = 1;
        return cut;
    }
    // The function is copied out under the lock and called after it is released, so it may itself
    // call servePages() or stopPages() without locking the mutex twice.
    std::function<std::string(int, int)> pages;
    {
        std::lock_guard lock(pagesMutex);
        if (const auto paged = companyPages.find(tail); paged != companyPages.end())
            pages = paged->second;
    }
    if (pages) {
        const auto item = [&query](const std::string &name) {
            // A match counts only at the start of the query or after '&', so "page" is not read
            // out of "homepage=3". For "pageSize=50&page=2" the search finds "page=" at 12 and
            // atoi gives 2; it stops at the first character that is no digit.
            for (std::size_t at = query.find(name + "="); at != std::string::npos;
                 at = query.find(name + "=", at + 1))
                if (at == 0 || query[at - 1] == '&')
                    return std::atoi(query.c_str() + at + name.size() + 1);
            return 0;
        };
        return ScriptedReply::json(200, pages(item("page"), item("pageSize")));
    }
    // Looked up before the fixed answers below, so a test can replace any of them, step reads
    // included. The key holds no company id, so an entry serves every company.
    if (const auto reply = companyReplies.find(tail); reply != companyReplies.end())
        return ScriptedReply::json(200, reply->second);
    if (tail == "/accounts")
        return ScriptedReply::json(200, accounts);
    if (tail == "/reports/account-statement")
        return ScriptedReply::json(200, statement);
    if (tail == "/items/scale-file")
        return ScriptedReply::file("text/csv", scaleFile);
    // The two parts take 18 characters, so a longer tail has an id between them;
    // "/attachments/file" falls through.
    if (tail.rfind("/attachments/", 0) == 0 && tail.size() > 18 &&
        tail.compare(tail.size() - 5, 5, "/file") == 0)
        return ScriptedReply::file("application/pdf", pdfBytes().toStdString());
    if (tail == "/price-check-file")
        return ScriptedReply::file("text/csv", priceFile);
    if (tail == "/fiscal-years")
        return ScriptedReply::json(200, years[companyId]);
    if (tail == "/user-defaults/mine")
        return ScriptedReply::json(200, R"({"userId":"u1"})");
    // a company without records of any kind yet: every step read (journal entries, vouchers, items,
    // invoices, orders, cards, manufacturing sheets...) finds none
    if (step)
        return ScriptedReply::error(404, "notFound");
    // a sheet frame of one group by one material
    if (tail == "/material-sheets/frame")
        return ScriptedReply::json(200, R"({"nextNumber":1,"groups":[{"id":"g1","name":"A"}],)"
                                        R"("items":[{"id":"m1","code":"1","name":"M"}]})");
    if (tail == "/currency-settings")
        return ScriptedReply::json(200, R"({"baseCurrency":"JOD","reportingCurrency":"JOD"})");
    // Any other path reads as an empty list rather than an error, whatever the company id.
    return ScriptedReply::json(200, "[]");
}

void openFirstCompany(ui::AppController &app, const ShellServer &server) {
    app.start();
    auto *login = app.plain ? app.plain->findChild<ui::LoginView *>() : nullptr;
    // A failed ASSERT leaves only this function, so a caller that must not go on has to check for
    // the failure itself.
    ASSERT_TRUE(login);
    login->serverField()->setText(server.server.url().toString());
    login->usernameField()->setText(QStringLiteral("sam"));
    // Must match the server's password, so a test that changes it before this call is refused at
    // sign-in.
    login->passwordField()->setText(QStringLiteral("secret"));
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    ui::CompanyPicker *picker = nullptr;
    testing_support::spinUntil(
        [&] {
            // Looked up afresh on each turn, since the picker appears only after the sign-in is
            // answered, and waited for until it is no longer busy so that its rows can be clicked.
            picker = app.plain ? app.plain->findChild<ui::CompanyPicker *>() : nullptr;
            return picker && !picker->isBusy();
        },
        5000);
    ASSERT_TRUE(picker);
    QTableWidget *table = picker->table();
    // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport and
    // not to the table. It picks the first row, which Return then opens.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, 0)).center());
    QTest::keyClick(table, Qt::Key_Return);
    testing_support::spinUntil([&] { return app.main && app.main->isVisible(); }, 5000);
    ASSERT_TRUE(app.main);
    settleLayout(app.main);
}

ui::ScreenController *builtScreen(const std::shared_ptr<kit::CompanyBooks> &books, ui::ScreenKind kind) {
    // The kind must be in one of the two tables. The first makes the screen at once; the second
    // gives a task that is run to its end here.
    return ui::screenMakers().contains(kind)
               ? ui::screenMakers().value(kind)(books, kind)
               : testing_support::run(ui::readingMakers().value(kind)(books, kind));
}

ui::ScreenController *openInOwnTab(ui::AppController &app, ui::ScreenKind kind) {
    // As Ctrl+T does: a tab the user opened takes the kind even where another tab shows it already, which
    // would otherwise come forward in its place.
    if (!app.tab->trail.isEmpty())
        app.newOwnTab();
    app.makeScreen(kind);
    return app.topScreen();
}

void forEachBuiltScreen(ui::AppController &app,
                        const std::function<void(ui::ScreenKind, ui::ScreenController *)> &check) {
    // Those made at once, and those made once their record or frame is read.
    QList<ui::ScreenKind> kinds = ui::screenMakers().keys() + ui::readingMakers().keys();
    // Puts the kinds of both tables into one fixed order, instead of going table by table.
    std::sort(kinds.begin(), kinds.end());
    for (ui::ScreenKind kind : std::as_const(kinds)) {
        // Names the kind in any failure reported while its screen is checked.
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        ui::ScreenController *screen = openInOwnTab(app, kind);
        // Only a kind that reads first is worth waiting for. One refused to the user uses up the
        // three seconds and is then passed over, while other kinds without a screen are skipped at
        // once.
        if (!screen && ui::readingMakers().contains(kind)) {
            testing_support::spinUntil([&] { return app.topScreen() != nullptr; }, 3000);
            screen = app.topScreen();
        }
        if (!screen)
            continue;
        settleScreen(*screen);
        check(kind, screen);
        // A kind that starts by asking for a file (an import) is answered, so that its wait ends, and so is
        // any question or sheet a check left over the window (the counter's final payment after its save):
        // the next kind's window would give it the keys.
        for (QDialog *panel : app.main->findChildren<QDialog *>())
            if (panel->isVisible())
                panel->reject();
    }
}

void collectMenuKeys(const QList<QAction *> &actions, QMap<QString, QStringList> &keys) {
    for (QAction *action : actions) {
        // An action that opens a submenu is walked into and not listed itself.
        if (QMenu *menu = action->menu()) {
            collectMenuKeys(menu->actions(), keys);
            continue;
        }
        // Takes every shortcut of an action, not just the first. Two actions on the same keys end
        // up in one list, which is how a clash shows.
        for (const QKeySequence &sequence : action->shortcuts())
            if (!sequence.isEmpty())
                keys[sequence.toString(QKeySequence::PortableText)].append(action->text());
    }
}

QMap<QString, QStringList> menuKeys(QMenuBar *bar) {
    QMap<QString, QStringList> keys;
    collectMenuKeys(bar->actions(), keys);
    collectMenuKeys(bar->window()->actions(), keys);
    return keys;
}

ShellFixture::ShellFixture(const QString &name) : settings(QStringLiteral("AccountingClientTests"), name) {}

ShellFixture::~ShellFixture() = default;

void ShellFixture::SetUp() {
    BothLanguages::SetUp();
    // Cleared before the controller is given them, so it does not start from what an earlier test
    // stored.
    settings.clear();
    app = std::make_unique<ui::AppController>(&settings);
}

void ShellFixture::TearDown() {
    // The controller goes while the server and settings still exist, and the events it leaves
    // behind are worked off before the base class tears down.
    app.reset();
    settleEvents();
    BothLanguages::TearDown();
}

void ShellFixture::letRequestsLand(int quietMs) {
    size_t seen = asked();
    QElapsedTimer quiet;
    quiet.start();
    // Each new request restarts the quiet time: with 300 ms, requests at 0 and 200 ms end the wait
    // at about 500 ms. Ten seconds bound it when requests keep coming.
    testing_support::spinUntil(
        [&] {
            if (asked() != seen) {
                seen = asked();
                quiet.restart();
            }
            return quiet.elapsed() >= quietMs;
        },
        10000);
}

void ShellFixture::press(int key, Qt::KeyboardModifiers modifiers) {
    // Qt matches window shortcuts only in the active window, so it is activated before the key is
    // sent.
    QApplication::setActiveWindow(app->main);
    QTest::keyClick(app->main, Qt::Key(key), modifiers);
}

QStringList ShellFixture::answering(const QKeySequence &keys) const {
    // Both sides use the portable text, so the lookup does not depend on how the platform writes
    // its keys. Keys nobody answers give an empty list.
    return menuKeys(app->menuBar()).value(keys.toString(QKeySequence::PortableText));
}

std::optional<QKeySequence> enabledKey(ui::ScreenController *screen, const QString &id) {
    // Empty entries are passed over, and a command without an `isEnabled` function counts as
    // enabled. A disabled or keyless match does not end the search.
    for (const std::optional<ui::Command> &command : screen->commands())
        if (command && command->id == id && (!command->isEnabled || command->isEnabled()) &&
            !command->sequences().isEmpty())
            return command->sequences().front();
    return std::nullopt;
}

void pressKeys(QWidget *window, const QKeySequence &keys) {
    // focusWidget() gives the child that last had the focus even while the window is not active.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    // `keys` must not be empty. Of a sequence such as "Ctrl+K, S" only Ctrl+K is sent.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

} // namespace ui_testing
