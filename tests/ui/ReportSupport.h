// Open books of a small company on the loopback server for the report and import widget tests: a chart
// with groups, two branches, one cost centre and a reporting currency; other replies are scripted per path.
// What every test shares is compiled once, in ReportSupport.cpp.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/Screen.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"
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
#include <memory>
#include <optional>

#include <map>
#include <mutex>
#include <string>

namespace kit_testing {
class AuthServer;
}

namespace ui_testing {

using RequestHandler =
    std::function<std::optional<testing_support::ScriptedReply>(const testing_support::RecordedRequest &)>;

class ReportBooks {
public:
    testing_support::LoopbackServer server;
    std::unique_ptr<kit_testing::AuthServer> auth;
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

    explicit ReportBooks(bool withCentres = true, QList<QString> permissions = {});
    static Setup plain(bool withCentres, QList<QString> permissions);
    explicit ReportBooks(const Setup &setup);

    // The server's thread reads the answers below: it stops before they go.
    ~ReportBooks();
    ReportBooks(const ReportBooks &) = delete;
    ReportBooks &operator=(const ReportBooks &) = delete;

    // The reply to "METHOD path" (the path without its query).
    void reply(const std::string &key, testing_support::ScriptedReply scripted);
    // Answers before the scripted ones when it gives a reply; runs on the server's thread.
    void onRequest(RequestHandler handler);
    // The requests after the books opened, as "METHOD target" below the company.
    std::vector<std::string> sent() const;

private:
    testing_support::ScriptedReply answer(const testing_support::RecordedRequest &request);

    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::map<std::string, testing_support::ScriptedReply> scriptedReplies;
    RequestHandler custom;
};

// A handler that reads the test's own locals, set for as long as it lives. Declared after them, it goes
// first: from then on the server's thread no longer calls it, and a call under way has ended (the books
// call their handler under their lock), so a request that comes late cannot read what is gone.
class Answering {
public:
    Answering(ReportBooks &books, RequestHandler handler) : books(books) {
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
    std::shared_ptr<kit::CompanyBooks> openBooks() const override;
    ~ScreenStack() override;
    void goBack() override;
    void push(ui::ScreenController *screen) override;
    void showDocument(const QString &kind, const QString &id) override;
    // The newest matching screen comes forward; the ones above it stay, for the test to see.
    int broughtForward = 0;
    bool bringForward(const std::function<bool(const ui::ScreenController *)> &matches) override;
};

// Binds the screen's command keys to its window, as the shell binds them.
void bindCommandKeys(ui::ScreenController &screen);

// The last body sent with the method, as compact JSON; the query of the last request of the path.
std::string lastSentBody(const ReportBooks &data, const std::string &method);
// The JSON text in the compact form the last body is compared in.
std::string compact(const char *json);
// Whether the server saw the request "METHOD target" (below the company).
bool wasSent(const ReportBooks &data, const std::string &line);
std::string lastSentQuery(const ReportBooks &data, const std::string &path);

// The alert the screen shows once it is up; none after the time out.
ui::Alert *shownAlert(QWidget &screen);
// Clicks the alert's destructive button or Cancel; the screen's window then takes the keys again.
void answerAlert(QWidget &screen, bool destructive);

kit::Day day(const char *iso);

kit::ReportFilter period(const char *from, const char *to, std::optional<QString> branch = std::nullopt,
                         std::optional<QString> centre = std::nullopt);

std::optional<ui::Command> command(ui::ScreenController &screen, const QString &id);

// Waits until the screen's job ended and its window was laid out (settleScreen).
void idle(ui::ScreenController &screen);

// What a screen asks the user: each question kept in `asked` and answered from `answers` in turn (no once
// none is left).
std::function<QCoro::Task<bool>(QString, QString)> keptQuestions(QStringList &asked, QList<bool> &answers);

// Runs the screen's command to its end; the command must be there and enabled.
void runToEnd(ui::ScreenController &screen, const QString &id);

void retype(QLineEdit *field, const QString &text);

// A double click on a row of the grid, as the mouse gives it.
void doubleClickRow(ui::Grid &grid, int row);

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
