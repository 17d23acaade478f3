// Open books of a small company on the loopback server for the report and import widget tests: a chart
// with groups, two branches, one cost centre and a reporting currency; other replies are scripted per path.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "kit/AuthServer.h"
#include "support/Async.h"
#include "ui/UiSupport.h"

#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QList>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

#include <map>
#include <mutex>
#include <string>

namespace ui_testing {

class ReportBooks {
public:
    testing_support::LoopbackServer server;
    kit_testing::AuthServer auth{server};
    std::shared_ptr<kit::Session> session;
    std::shared_ptr<kit::CompanyBooks> books;

    static inline const std::string base = "/api/v1/workspaces/w1/companies/c1";

    // What a company may differ in from the standard one.
    struct Setup {
        bool withCentres = true;
        std::string moreAccounts; // further account objects of the chart, each with a leading comma
        QList<QString> permissions;
        bool requireApproval = false;
        bool isAdmin = false; // administers the workspace
        std::string branches; // the branches' JSON list instead of the two standard ones
        std::optional<bool> cashByDefault;
        QString companyName; // the company's Arabic name
    };

    explicit ReportBooks(bool withCentres = true, QList<QString> permissions = {})
        : ReportBooks(plain(withCentres, std::move(permissions))) {}
    static Setup plain(bool withCentres, QList<QString> permissions) {
        Setup setup;
        setup.withCentres = withCentres;
        setup.permissions = std::move(permissions);
        return setup;
    }

    explicit ReportBooks(const Setup &setup) {
        const bool withCentres = setup.withCentres;
        const std::string account = R"({"id":"%1","code":"%2","nameAr":"%3","nameEn":"%4","type":"general",)"
                                    R"("class":"assets","isGroup":%5,"isActive":true})";
        const auto make = [&](const char *id, const char *code, const char *ar, const char *en, bool group) {
            return QString::fromStdString(account)
                .arg(QString::fromLatin1(id), QString::fromLatin1(code), QString::fromUtf8(ar),
                     QString::fromUtf8(en), group ? QStringLiteral("true") : QStringLiteral("false"))
                .toStdString();
        };
        answers["GET " + base + "/accounts"] = "[" + make("a1", "1", "الأصول", "Assets", true) + "," +
                                               make("a11", "1.1", "الصندوق", "Cash", false) + "," +
                                               make("a12", "1.2", "البنك العربي", "Arab Bank", false) + "," +
                                               make("a2", "2", "الخصوم", "Liabilities", true) + "," +
                                               make("a21", "2.1", "الموردون", "Suppliers", false) +
                                               setup.moreAccounts + "]";
        answers["GET " + base + "/branches"] =
            !setup.branches.empty()
                ? setup.branches
                : R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي","nameEn":"Head office","isActive":true},)"
                  R"({"id":"b2","code":"02","nameAr":"فرع إربد","nameEn":"Irbid","isActive":false}])";
        answers["GET " + base + "/cost-centres"] =
            withCentres ? R"([{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales","isActive":true}])"
                        : "[]";
        answers["GET " + base + "/user-defaults/mine"] = R"({"userId":"u1"})";
        answers["GET " + base + "/currency-settings"] = R"({"baseCurrency":"JOD","reportingCurrency":"USD"})";
        auth.onAuthorised(
            [this](const testing_support::RecordedRequest &request) { return answer(request); });
        session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
        Components::Schemas::WorkspaceInfo workspace;
        workspace.id = QStringLiteral("w1");
        workspace.isAdmin = setup.isAdmin;
        Components::Schemas::CompanyInfo company;
        company.id = QStringLiteral("c1");
        company.permissions = setup.permissions;
        company.baseCurrency = QStringLiteral("JOD");
        company.requireApproval = setup.requireApproval;
        company.cashByDefault = setup.cashByDefault;
        company.nameAr = setup.companyName;
        books = std::make_shared<kit::CompanyBooks>(session, workspace, company, std::nullopt);
        testing_support::run(books->refresh());
        server.clear();
    }

    // The server's thread reads the answers below: it stops before they go.
    ~ReportBooks() { server.stop(); }
    ReportBooks(const ReportBooks &) = delete;
    ReportBooks &operator=(const ReportBooks &) = delete;

    // The reply to "METHOD path" (the path without its query).
    void reply(const std::string &key, testing_support::ScriptedReply scripted) {
        std::lock_guard lock(mutex);
        scriptedReplies[key] = std::move(scripted);
    }
    // Answers before the scripted ones when it gives a reply; runs on the server's thread.
    void onRequest(
        std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
            handler) {
        std::lock_guard lock(mutex);
        custom = std::move(handler);
    }
    // The requests after the books opened, as "METHOD target" below the company.
    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        for (const testing_support::RecordedRequest &r : server.requests())
            if (r.path != "/api/v1/auth/refresh")
                lines.push_back(r.method + " " +
                                r.target.substr(r.target.rfind(base, 0) == 0 ? base.size() : 0));
        return lines;
    }

private:
    testing_support::ScriptedReply answer(const testing_support::RecordedRequest &request) {
        std::lock_guard lock(mutex);
        if (custom)
            if (std::optional<testing_support::ScriptedReply> reply = custom(request))
                return *reply;
        const std::string key = request.method + " " + request.path;
        if (const auto it = scriptedReplies.find(key); it != scriptedReplies.end())
            return it->second;
        if (const auto it = answers.find(key); it != answers.end())
            return testing_support::ScriptedReply::json(200, it->second);
        if (request.path == "/api/v1/auth/me")
            return testing_support::ScriptedReply::json(200, kit_testing::meJson);
        return testing_support::ScriptedReply::error(404, "notFound");
    }

    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::map<std::string, testing_support::ScriptedReply> scriptedReplies;
    std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
        custom;
};

// A handler that reads the test's own locals, set for as long as it lives. Declared after them, it goes
// first: from then on the server's thread no longer calls it, and a call under way has ended (the books
// call their handler under their lock), so a request that comes late cannot read what is gone.
class Answering {
public:
    Answering(
        ReportBooks &books,
        std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>
            handler)
        : books(books) {
        books.onRequest(std::move(handler));
    }
    ~Answering() { books.onRequest(nullptr); }
    Answering(const Answering &) = delete;
    Answering &operator=(const Answering &) = delete;

private:
    ReportBooks &books;
};

// A shell that keeps the screens pushed on it and the documents it was asked to open.
class ScreenStack : public ui::ScreenHost {
public:
    QList<QPointer<ui::ScreenController>> pushed;
    QStringList opened;
    int backs = 0;
    std::shared_ptr<kit::CompanyBooks> books; // what the shell has open
    std::shared_ptr<kit::CompanyBooks> openBooks() const override { return books; }
    ~ScreenStack() override {
        for (const QPointer<ui::ScreenController> &screen : std::as_const(pushed))
            delete screen.data();
    }
    void goBack() override { ++backs; }
    void push(ui::ScreenController *screen) override {
        screen->app = this;
        pushed.append(screen);
    }
    void showDocument(const QString &kind, const QString &id) override { opened.append(kind + u' ' + id); }
    // The newest matching screen comes forward; the ones above it stay, for the test to see.
    int broughtForward = 0;
    bool bringForward(const std::function<bool(const ui::ScreenController *)> &matches) override {
        for (qsizetype at = pushed.size() - 1; at >= 0; --at)
            if (pushed[at] && matches(pushed[at])) {
                ++broughtForward;
                return true;
            }
        return false;
    }
};

// Binds the screen's command keys to its window, as the shell binds them.
inline void bindCommandKeys(ui::ScreenController &screen) {
    for (const std::optional<ui::Command> &each : screen.commands()) {
        if (!each)
            continue;
        for (const QKeySequence &sequence : each->sequences()) {
            auto *action = new QAction(&screen);
            action->setShortcut(sequence);
            action->setShortcutContext(Qt::WindowShortcut);
            screen.addAction(action);
            QObject::connect(action, &QAction::triggered, &screen,
                             [target = &screen, id = each->id] { ui::runCommand(target->commands(), id); });
        }
    }
}

// The last body sent with the method, as compact JSON; the query of the last request of the path.
inline std::string lastSentBody(const ReportBooks &data, const std::string &method) {
    std::string body;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method)
            body = request.body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .toJson(QJsonDocument::Compact)
        .toStdString();
}
// The JSON text in the compact form the last body is compared in.
inline std::string compact(const char *json) {
    return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact).toStdString();
}
// Whether the server saw the request "METHOD target" (below the company).
inline bool wasSent(const ReportBooks &data, const std::string &line) {
    const std::vector<std::string> lines = data.sent();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
inline std::string lastSentQuery(const ReportBooks &data, const std::string &path) {
    std::string query;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.path == path)
            query = request.query;
    return query;
}

// The alert the screen shows once it is up; none after the time out.
inline ui::Alert *shownAlert(QWidget &screen) {
    ui::Alert *alert = nullptr;
    testing_support::spinUntil(
        [&] {
            alert = screen.findChild<ui::Alert *>();
            return alert && alert->isVisible();
        },
        3000);
    return alert;
}
// Clicks the alert's destructive button or Cancel; the screen's window then takes the keys again.
inline void answerAlert(QWidget &screen, bool destructive) {
    ui::Alert *alert = shownAlert(screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[destructive ? 1 : 0], Qt::LeftButton);
    settleEvents();
    QApplication::setActiveWindow(screen.window());
    settleEvents();
}

inline kit::Day day(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

inline kit::ReportFilter period(const char *from, const char *to,
                                std::optional<QString> branch = std::nullopt,
                                std::optional<QString> centre = std::nullopt) {
    kit::ReportFilter filter;
    filter.from = day(from);
    filter.to = day(to);
    filter.branchId = std::move(branch);
    filter.costCentreId = std::move(centre);
    return filter;
}

inline std::optional<ui::Command> command(ui::ScreenController &screen, const QString &id) {
    for (const auto &c : screen.commands())
        if (c && c->id == id)
            return c;
    return std::nullopt;
}

// Waits until the screen's job ended and its events ran.
inline void idle(ui::ScreenController &screen) {
    testing_support::spinUntil([&] { return !screen.isBusy; }, 5000);
    settleEvents();
}

// What a screen asks the user: each question kept in `asked` and answered from `answers` in turn (no once
// none is left).
inline std::function<QCoro::Task<bool>(QString, QString)> keptQuestions(QStringList &asked,
                                                                        QList<bool> &answers) {
    return [&asked, &answers](QString message, QString) -> QCoro::Task<bool> {
        asked.append(message);
        const bool yes = answers.isEmpty() ? false : answers.takeFirst();
        co_return yes;
    };
}

// Runs the screen's command to its end; the command must be there and enabled.
inline void runToEnd(ui::ScreenController &screen, const QString &id) {
    const std::optional<ui::Command> found = command(screen, id);
    ASSERT_TRUE(found) << id.toStdString();
    ASSERT_TRUE(found->isEnabled()) << id.toStdString();
    auto running = start(found->run());
    running.result();
    idle(screen);
}

inline void retype(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

// A double click on a row of the grid, as the mouse gives it.
inline void doubleClickRow(ui::Grid &grid, int row) {
    QWidget *rows = grid.table()->viewport();
    const QPoint at = grid.table()->visualRect(grid.table()->model()->index(row, 1)).center();
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(rows, &twice);
}

// The screen's sheet of the type once it shows.
template <class Sheet> Sheet *openSheet(QWidget &screen) {
    Sheet *found = nullptr;
    testing_support::spinUntil(
        [&] {
            // A closed sheet lingers until its deferred delete.
            for (Sheet *sheet : screen.findChildren<Sheet *>())
                if (sheet->isVisible())
                    found = sheet;
            return found != nullptr;
        },
        3000);
    return found;
}

} // namespace ui_testing
