/*
 * Runs a company's books against a loopback server and gives widget tests the means to drive a
 * screen and read what it sent. Building ReportBooks prepares the JSON answers, installs the
 * handler, logs in, loads the books and then clears the recorded requests, in that order. After
 * that a request is offered to the test's handler, then the scripted replies, then the prepared
 * answers, under one mutex because the server's thread does the asking. ScreenStack takes the
 * shell's place and records what screens ask of it, while the free functions press keys, run
 * commands and search the recorded requests.
 */
#include "ui/ReportSupport.h"

#include "kit/AuthServer.h"
#include "AccountingUI/framework/Prompts.h"

namespace ui_testing {

ReportBooks::ReportBooks(bool withCentres, QList<QString> permissions)
    : ReportBooks(plain(withCentres, std::move(permissions))) {}

ReportBooks::Setup ReportBooks::plain(bool withCentres, QList<QString> permissions) {
    Setup setup;
    setup.withCentres = withCentres;
    setup.permissions = std::move(permissions);
    return setup;
}

// The server is declared before `auth`, so it already exists when it is passed on here.
ReportBooks::ReportBooks(const Setup &setup) : auth(std::make_unique<kit_testing::AuthServer>(server)) {
    const bool withCentres = setup.withCentres;
    const std::string account = R"({"id":"%1","code":"%2","nameAr":"%3","nameEn":"%4","type":"general",)"
                                R"("class":"assets","isGroup":%5,"isActive":true})";
    // Fills the template in one pass. The call for a11 gives id "a11", code "1.1", both names and
    // isGroup false; a1 and a2 are the groups.
    const auto make = [&](const char *id, const char *code, const char *ar, const char *en, bool group) {
        return QString::fromStdString(account)
            .arg(QString::fromLatin1(id), QString::fromLatin1(code), QString::fromUtf8(ar),
                 QString::fromUtf8(en), group ? QStringLiteral("true") : QStringLiteral("false"))
            .toStdString();
    };
    // The extra accounts are pasted straight after the last object with nothing between, hence the
    // leading comma they must bring along; an empty string leaves the list valid.
    answers["GET " + base + "/accounts"] =
        "[" + make("a1", "1", "الأصول", "Assets", true) + "," + make("a11", "1.1", "الصندوق", "Cash", false) +
        "," + make("a12", "1.2", "البنك العربي", "Arab Bank", false) + "," +
        make("a2", "2", "الخصوم", "Liabilities", true) + "," +
        make("a21", "2.1", "الموردون", "Suppliers", false) + setup.moreAccounts + "]";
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
    // Installed once the answers are filled, because requests from the login onwards may read
    // them.
    auth->onAuthorised([this](const testing_support::RecordedRequest &request) { return answer(request); });
    session = testing_support::run(
        kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
    Components::Schemas::WorkspaceInfo workspace;
    // The ids w1 and c1 are the ones written into `base`, under which the answers are keyed;
    // change them together.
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
    // Forgets the login and the loading, so that a test finds just its own requests.
    server.clear();
}

ReportBooks::~ReportBooks() {
    server.stop();
}

// Scripting a key again replaces its earlier reply. A reply stays for repeated requests; it is not
// used up.
void ReportBooks::reply(const std::string &key, testing_support::ScriptedReply scripted) {
    std::lock_guard lock(mutex);
    scriptedReplies[key] = std::move(scripted);
}

// Waits for a handler call under way to end, as that call holds the same mutex. A null handler
// takes the current one away.
void ReportBooks::onRequest(RequestHandler handler) {
    std::lock_guard lock(mutex);
    custom = std::move(handler);
}

std::vector<std::string> ReportBooks::sent() const {
    std::vector<std::string> lines;
    // Leaves out token refreshes, which are not a screen's doing. The prefix goes only from
    // targets that start with it: "/api/v1/workspaces/w1/companies/c1/branches" becomes
    // "/branches", while others are kept whole.
    for (const testing_support::RecordedRequest &r : server.requests())
        if (r.path != "/api/v1/auth/refresh")
            lines.push_back(r.method + " " + r.target.substr(r.target.rfind(base, 0) == 0 ? base.size() : 0));
    return lines;
}

testing_support::ScriptedReply ReportBooks::answer(const testing_support::RecordedRequest &request) {
    // Held while the test's handler runs, so a handler must not call reply or onRequest: the mutex
    // is not recursive and would lock up.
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
    // A path nobody scripted gets a 404 and not silence, so the screen's request still ends.
    return testing_support::ScriptedReply::error(404, "notFound");
}

std::shared_ptr<kit::CompanyBooks> ScreenStack::openBooks() const {
    return books;
}

// A screen deleted earlier has left a null QPointer, and deleting null does nothing, so no screen
// is deleted twice.
ScreenStack::~ScreenStack() {
    for (const QPointer<ui::ScreenController> &screen : std::as_const(pushed))
        delete screen.data();
}

void ScreenStack::goBack() {
    ++backs;
}

void ScreenStack::push(ui::ScreenController *screen) {
    screen->app = this;
    pushed.append(screen);
}

void ScreenStack::showDocument(const QString &kind, const QString &id) {
    opened.append(kind + u' ' + id);
}

// Searches from the newest and passes over screens already deleted. Nothing is raised or removed;
// the hit is just counted.
bool ScreenStack::bringForward(const std::function<bool(const ui::ScreenController *)> &matches) {
    for (qsizetype at = pushed.size() - 1; at >= 0; --at)
        if (pushed[at] && matches(pushed[at])) {
            ++broughtForward;
            return true;
        }
    return false;
}

void bindCommandKeys(ui::ScreenController &screen) {
    for (const std::optional<ui::Command> &each : screen.commands()) {
        if (!each)
            continue;
        for (const QKeySequence &sequence : each->sequences()) {
            // A child of the screen, so it goes with it. Binding the same screen twice would make
            // its shortcuts ambiguous, and Qt then triggers neither action.
            auto *action = new QAction(&screen);
            action->setShortcut(sequence);
            action->setShortcutContext(Qt::WindowShortcut);
            screen.addAction(action);
            // Keeps the command's id and not the command, and asks the screen for its commands
            // again at the key press, so the state of that moment counts.
            QObject::connect(action, &QAction::triggered, &screen,
                             [target = &screen, id = each->id] { ui::runCommand(target->commands(), id); });
        }
    }
}

// The body is parsed and written again, which drops white space and sorts the keys; expected text
// put through compact then matches whatever its key order. No request gives an empty string.
std::string lastSentBody(const ReportBooks &data, const std::string &method) {
    std::string body;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method)
            body = request.body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(body))
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

std::string compact(const char *json) {
    return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact).toStdString();
}

bool wasSent(const ReportBooks &data, const std::string &line) {
    const std::vector<std::string> lines = data.sent();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string lastSentQuery(const ReportBooks &data, const std::string &path) {
    std::string query;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.path == path)
            query = request.query;
    return query;
}

ui::Alert *shownAlert(QWidget &screen) {
    ui::Alert *alert = nullptr;
    testing_support::spinUntil(
        [&] {
            // Looked up anew at each turn, since the alert may not exist yet when the wait begins.
            alert = screen.findChild<ui::Alert *>();
            return alert && alert->isVisible();
        },
        3000);
    return alert;
}

void answerAlert(QWidget &screen, bool destructive) {
    ui::Alert *alert = shownAlert(screen);
    ASSERT_TRUE(alert);
    // Relies on the order of the buttons: 0 is Cancel, 1 the destructive one.
    QTest::mouseClick(alert->buttons()[destructive ? 1 : 0], Qt::LeftButton);
    settleEvents();
    QApplication::setActiveWindow(screen.window());
    settleEvents();
}

// The text must be a day that fromIso can read, such as "2026-03-15", as the result is
// dereferenced at once.
kit::Day day(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

kit::ReportFilter period(const char *from, const char *to, std::optional<QString> branch,
                         std::optional<QString> centre) {
    kit::ReportFilter filter;
    filter.from = day(from);
    filter.to = day(to);
    filter.branchId = std::move(branch);
    filter.costCentreId = std::move(centre);
    return filter;
}

std::optional<ui::Command> command(ui::ScreenController &screen, const QString &id) {
    for (const auto &c : screen.commands())
        if (c && c->id == id)
            return c;
    return std::nullopt;
}

void idle(ui::ScreenController &screen) {
    settleScreen(screen);
}

// Both lists are held by reference and must outlive the function. With answers {true, false},
// three questions get yes, no and no, and the list ends up empty.
std::function<QCoro::Task<bool>(QString, QString)> keptQuestions(QStringList &asked, QList<bool> &answers) {
    return [&asked, &answers](QString message, QString) -> QCoro::Task<bool> {
        asked.append(message);
        const bool yes = answers.isEmpty() ? false : answers.takeFirst();
        co_return yes;
    };
}

void runToEnd(ui::ScreenController &screen, const QString &id) {
    const std::optional<ui::Command> found = command(screen, id);
    ASSERT_TRUE(found) << id.toStdString();
    ASSERT_TRUE(found->isEnabled()) << id.toStdString();
    // result() returns when the command's task has finished; idle then lets the screen settle.
    auto running = start(found->run());
    running.result();
    idle(screen);
}

void retype(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    // Empties the field by a real key first, so the new text is typed into an empty field.
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

void doubleClickRow(ui::Grid &grid, int row) {
    QWidget *rows = grid.table()->viewport();
    // visualRect is in the viewport's coordinates, so the events go to the viewport and not to the
    // table. The row has to be in view for the point to fall on it.
    const QPoint at = grid.table()->visualRect(grid.table()->model()->index(row, 1)).center();
    QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(rows, &twice);
}

} // namespace ui_testing
