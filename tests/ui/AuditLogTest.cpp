// The audit log over the loopback server: pages of the company's log and the changes of an entry, the
// workspace's access log paged across entries that share a moment, a newer search replacing one that
// still waits for its answer, logs shorter than a page and servers that page otherwise.
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/framework/Layout.h"
#include "support/HeldReplies.h"
#include "ui/ReportSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

const std::string companyLog = ReportBooks::base + "/audit";
const std::string accessLog = "/api/v1/workspaces/w1/audit";

std::string entryJson(qint64 id, const QDateTime &at, const std::string &action = "journal.posted",
                      const std::string &changes = "[]") {
    return R"({"id":)" + std::to_string(id) + R"(,"at":")" + at.toString(Qt::ISODateWithMs).toStdString() +
           R"(","userName":"Sam Carter","action":")" + action + R"(","entityType":"journal","entityId":"j)" +
           std::to_string(id) + R"(","subject":"Entry )" + std::to_string(id) +
           R"(","device":"Office PC","address":"10.0.0.)" + std::to_string(id % 250) + R"(","changes":)" +
           changes + "}";
}

// Entries newest first from `first` down, one minute apart, the last `shared` of them at one moment.
std::string page(qint64 first, int count, const QDateTime &logStart, int shared = 0) {
    std::string body = "[";
    for (int i = 0; i < count; ++i) {
        const int step = std::min(i, count - shared);
        body += i ? "," : "";
        body += entryJson(first - i, logStart.addSecs(-60 * step));
    }
    return body + "]";
}

QString item(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromStdString(request.query)).queryItemValue(name, QUrl::FullyDecoded);
}

std::vector<RecordedRequest> asked(const ReportBooks &books, const std::string &path) {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest &r : books.server.requests())
        if (r.path == path)
            found.push_back(r);
    return found;
}

// Entries newest first from `first` down, the first `shared` of them at `at`, the others a minute apart
// before.
std::string sharedFirst(qint64 first, int count, const QDateTime &at, int shared) {
    std::string body = "[";
    for (int i = 0; i < count; ++i) {
        body += i ? "," : "";
        body += entryJson(first - i, at.addSecs(-60 * std::max(0, i - shared + 1)));
    }
    return body + "]";
}

const QDateTime logStart(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);

// A company whose user reads its log and, as an administrator of the workspace, the access log.
ReportBooks::Setup auditSetup(bool access) {
    ReportBooks::Setup setup;
    setup.permissions = {u"audit.view"_s};
    setup.isAdmin = access;
    return setup;
}

// The log screen pushed on `host` and shown, once its first `first` entries are.
LogController *shownOn(ScreenStack &host, LogController *screen, qsizetype first) {
    host.push(screen);
    showWindow(screen, {1240, 700});
    spinUntil([&] { return screen->entries.size() == first && !screen->isBusy; }, 5000);
    idle(*screen);
    return screen;
}

// The company's log or the access log, opened over `books` with no user list, once its first `first`
// entries are shown.
LogController *shownLog(ReportBooks &books, ScreenStack &host, bool access, qsizetype first) {
    books.reply("GET " + ReportBooks::base + "/audit/users", ScriptedReply::json(200, "[]"));
    books.reply("GET /api/v1/workspaces/w1/users", ScriptedReply::json(200, "[]"));
    return shownOn(
        host,
        new LogController(books.books,
                          kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, std::nullopt, access),
                          QString()),
        first);
}

// One of the two logs over books of its own, with the stack its screens are shown in.
struct OneLog {
    explicit OneLog(bool access) : books(auditSetup(access)), path(access ? accessLog : companyLog) {
        host.books = books.books;
    }
    ReportBooks books;
    ScreenStack host;
    const std::string path;
};

} // namespace

class AuditLogTest : public BothLanguages {};
UI_BOTH_LANGUAGES(AuditLogTest);

TEST_P(AuditLogTest, PagesOfTheCompanyLogAndTheChangesOfAnEntry) {
    ReportBooks::Setup setup;
    setup.permissions = {u"audit.view"_s, u"journals.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    const std::string changes =
        R"([{"field":"date","before":"2026-03-01","after":"2026-03-05"},)"
        R"({"field":"account","list":"lines","line":2,"before":"audit.view","after":"plain"},)"
        R"({"field":"debit","list":"lines","after":"250"}])";
    std::string first = page(200, 100, logStart);
    first.replace(1, entryJson(200, logStart).size(), entryJson(200, logStart, "journal.posted", changes));
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == companyLog)
            return ScriptedReply::json(200, r.query.find("before=") == std::string::npos ? first : "[]");
        if (r.path == companyLog + "/users")
            return ScriptedReply::json(
                200,
                R"([{"userId":"u1","userName":"Sam Carter","count":3,"lastAt":"2026-03-05T09:00:00Z"}])");
        return std::nullopt;
    });
    auto *screen = new LogController(
        books.books, kit::LogFilter(day("2026-03-01"), day("2026-03-05"), std::nullopt, std::nullopt, false),
        QString());
    host.push(screen);
    showWindow(screen, {1240, 700});
    spinUntil([&] { return screen->entries.size() == 100 && screen->person->count() == 2; }, 5000);
    idle(*screen);
    ASSERT_EQ(screen->entries.size(), 100);
    EXPECT_FALSE(screen->companyScope->isVisible()) << "only a workspace administrator switches logs";
    EXPECT_EQ(screen->count->text(), kit::text(u"log.moreExist", {{u"count"_s, u"100"_s}}));
    EXPECT_EQ(screen->grid.rows[0].cells[2],
              kit::text(u"logVerb.posted") + u" - "_s + kit::text(u"documentType.journal"));
    EXPECT_EQ(screen->grid.rows[0].cells[0], LogController::moment(logStart));
    ASSERT_EQ(screen->changes.rows.size(), 3);
    // Field names through the "field." texts where they have one.
    const auto field = [](const QString &name) {
        return kit::Texts::shared().find(u"field."_s + name).value_or(name);
    };
    EXPECT_EQ(screen->changes.rows[0].cells,
              (QStringList{field(u"date"_s), QString(), u"01/03/2026"_s, u"05/03/2026"_s}));
    EXPECT_EQ(screen->changes.rows[1].cells, (QStringList{field(u"account"_s), field(u"lines"_s) + u" 2"_s,
                                                          kit::text(u"permission.audit.view"), u"plain"_s}));
    EXPECT_EQ(screen->changes.rows[2].cells[1], field(u"lines"_s) + u' ');
    const RecordedRequest firstAsked = asked(books, companyLog).front();
    EXPECT_FALSE(item(firstAsked, u"from"_s).isEmpty());
    saveScreenshot(screen, u"audit-log"_s);

    // Escape in the search field leaves; Return there reloads and gives the entries the keys.
    ASSERT_TRUE(command(*screen, u"older"_s)->isEnabled());
    ASSERT_TRUE(command(*screen, u"excel"_s)->isEnabled());
    command(*screen, u"older"_s)->run();
    idle(*screen);
    EXPECT_EQ(screen->entries.size(), 100);
    EXPECT_EQ(screen->count->text(), kit::text(u"log.shown", {{u"count"_s, u"100"_s}}));
    EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled());
    EXPECT_EQ(item(asked(books, companyLog).back(), u"before"_s), u"101"_s);

    screen->textField->setFocus();
    typeText(screen->textField, u"  Entry  "_s);
    QTest::keyClick(screen->textField, Qt::Key_Return);
    spinUntil([&] { return asked(books, companyLog).size() == 3 && !screen->isBusy; }, 5000);
    EXPECT_EQ(item(asked(books, companyLog).back(), u"text"_s), u"Entry"_s);
    spinUntil([&] { return QApplication::focusWidget() == screen->grid.table(); }, 3000);
    EXPECT_EQ(QApplication::focusWidget(), screen->grid.table());

    // The selected journal opens; Escape in a field goes back.
    command(*screen, u"openDocument"_s)->run();
    EXPECT_EQ(host.opened, QStringList{u"journal j200"_s});
    screen->fromField->setFocus();
    QTest::keyClick(screen->fromField, Qt::Key_Escape);
    EXPECT_EQ(host.backs, 1);
}

TEST_P(AuditLogTest, TheAccessLogPagesOnAcrossEntriesOfOneMoment) {
    ReportBooks::Setup setup;
    setup.permissions = {u"audit.view"_s};
    setup.isAdmin = true;
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    // The first page ends with three entries of one moment; paging by that moment brings them again.
    const QDateTime shared = logStart.addSecs(-60 * 97);
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != accessLog)
            return std::nullopt;
        const QString until = item(r, u"until"_s);
        if (until.isEmpty())
            return ScriptedReply::json(200, page(300, 100, logStart, 3));
        if (QDateTime::fromString(until, Qt::ISODateWithMs) == shared)
            return ScriptedReply::json(200, sharedFirst(203, 100, shared, 3));
        return ScriptedReply::json(200, page(103, 50, shared.addSecs(-3600)));
    });
    books.reply("GET " + ReportBooks::base + "/audit/users", ScriptedReply::json(200, "[]"));
    books.reply("GET /api/v1/workspaces/w1/users", ScriptedReply::json(200, "[]"));
    auto *screen = new LogController(
        books.books, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true), QString());
    host.push(screen);
    showWindow(screen, {1240, 700});
    spinUntil([&] { return screen->entries.size() == 100 && !screen->isBusy; }, 5000);
    idle(*screen);
    EXPECT_TRUE(screen->accessScope->isVisible());
    EXPECT_TRUE(screen->accessScope->isChecked());
    EXPECT_EQ(screen->verb->count(), kit::LogFilter::accessVerbs.size() + 1);
    EXPECT_FALSE(command(*screen, u"excel"_s)->isEnabled()) << "the files are the company log's";
    saveScreenshot(screen, u"access-log"_s);

    command(*screen, u"older"_s)->run();
    idle(*screen);
    EXPECT_EQ(screen->entries.size(), 197) << "the three entries already shown are not shown twice";
    EXPECT_TRUE(screen->mayHaveMore) << "the server's page was full";
    EXPECT_EQ(screen->entries[100].id, 200);
    command(*screen, u"older"_s)->run();
    idle(*screen);
    EXPECT_EQ(screen->entries.size(), 247);
    EXPECT_FALSE(screen->mayHaveMore);
    QSet<qint64> ids;
    for (const S::AuditInfo &entry : screen->entries)
        ids.insert(entry.id);
    EXPECT_EQ(ids.size(), 247);
    EXPECT_EQ(screen->grid.rows.size(), 247);

    // The company's log again: its own verbs.
    QTest::mouseClick(screen->companyScope, Qt::LeftButton);
    EXPECT_FALSE(screen->filter.isAccess);
    EXPECT_EQ(screen->verb->count(), kit::LogFilter::verbs.size() + 1);
}

TEST_P(AuditLogTest, ANewerSearchReplacesOneStillWaitingAndAFailedOneKeepsTheFilterShown) {
    ReportBooks::Setup setup;
    setup.permissions = {u"audit.view"_s};
    ReportBooks books(setup);
    ScreenStack host;
    host.books = books.books;
    testing_support::ServerGate gate(false);
    // Whatever the test's end, the held answer goes before the server stops.
    struct Release {
        testing_support::ServerGate &gate;
        ~Release() { gate.open(); }
    } guard{gate};
    const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != companyLog)
            return std::nullopt;
        const QString text = item(r, u"text"_s);
        if (text.isEmpty()) {
            ScriptedReply late = ScriptedReply::json(200, page(200, 100, logStart));
            late.held = [&gate] { gate.pass(); };
            return late;
        }
        if (text == u"bad")
            return ScriptedReply::error(500, "server.failed");
        return ScriptedReply::json(200, "[" + entryJson(7, logStart) + "]");
    });
    books.reply("GET " + ReportBooks::base + "/audit/users", ScriptedReply::json(200, "[]"));
    auto *screen = new LogController(
        books.books, kit::LogFilter(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false),
        QString());
    host.push(screen);
    showWindow(screen, {1240, 700});
    spinUntil([&] { return asked(books, companyLog).size() == 1; }, 5000);
    screen->textField->setFocus();
    typeText(screen->textField, u"seven"_s);
    QTest::keyClick(screen->textField, Qt::Key_Return);
    spinUntil([&] { return screen->entries.size() == 1; }, 5000);
    gate.open();
    spinUntil([&] { return !screen->isBusy; }, 5000);
    settleEvents();
    ASSERT_EQ(screen->entries.size(), 1) << "the answer to the earlier search is dropped";
    EXPECT_EQ(screen->entries[0].id, 7);
    EXPECT_EQ(screen->filter.text, u"seven"_s);

    retype(screen->textField, u"bad"_s);
    QTest::keyClick(screen->textField, Qt::Key_Return);
    spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 5000);
    EXPECT_EQ(screen->filter.text, u"seven"_s) << "the filter stays that of the entries shown";
    EXPECT_EQ(screen->entries.size(), 1);
}

// A server whose pages hold 50 entries: the screen asks for older ones while the last page held as many
// as the first, through the Older command and by scrolling to the end, in both logs.
TEST_P(AuditLogTest, PagesOfTheServersOwnSizeReachTheOldestEntry) {
    for (const bool access : {false, true}) {
        SCOPED_TRACE(access ? "access log" : "company log");
        OneLog log(access);
        auto &[books, host, path] = log;
        // 65 entries, one minute apart, newest first; a page is the 50 after the one asked from.
        constexpr int all = 65;
        constexpr int served = 50;
        const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.path != path)
                return std::nullopt;
            qint64 newest = all;
            if (const QString before = item(r, u"before"_s); !before.isEmpty())
                newest = before.toLongLong() - 1;
            if (const QString until = item(r, u"until"_s); !until.isEmpty()) {
                // Paging by moment brings the entry of that moment again.
                const qint64 minutes = QDateTime::fromString(until, Qt::ISODateWithMs).secsTo(logStart) / 60;
                newest = all - minutes;
            }
            const int count = static_cast<int>(std::clamp<qint64>(newest, 0, served));
            return ScriptedReply::json(200, page(newest, count, logStart.addSecs(-60 * (all - newest))));
        });
        LogController *screen = shownLog(books, host, access, served);
        ASSERT_EQ(screen->entries.size(), served);
        // Until a second page answers, 50 may be the whole log: neither the count line nor Older claims more.
        EXPECT_EQ(screen->count->text(), kit::text(u"log.shown", {{u"count"_s, u"50"_s}}));
        EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled());

        // Scrolling to the end asks for the older entries.
        screen->grid.table()->setFocus();
        QTest::keyClick(screen->grid.table(), Qt::Key_End, Qt::ControlModifier);
        spinUntil([&] { return screen->entries.size() == all && !screen->isBusy; }, 5000);
        idle(*screen);
        EXPECT_EQ(screen->entries.size(), all);
        EXPECT_EQ(screen->entries.last().id, 1);
        EXPECT_EQ(screen->count->text(), kit::text(u"log.shown", {{u"count"_s, u"65"_s}}));
        EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled()) << "a shorter page was the last";
        const size_t asks = asked(books, path).size();
        QTest::keyClick(screen->grid.table(), Qt::Key_End, Qt::ControlModifier);
        settleEvents();
        EXPECT_EQ(asked(books, path).size(), asks) << "nothing more is asked";
        saveScreenshot(screen, access ? u"access-log-own-pages"_s : u"audit-log-own-pages"_s);
    }
}

// A log of three entries, shorter than any page the server is known to send, in both logs: the count line
// claims no older entries, Older is not offered, and the screen asks for none by itself with its last row
// in view; nor does a fresh copy (as a language switch makes), which asks for its first page only.
TEST_P(AuditLogTest, ALogShorterThanAPageClaimsNoOlderEntriesNorOffersThem) {
    for (const bool access : {false, true}) {
        SCOPED_TRACE(access ? "access log" : "company log");
        OneLog log(access);
        auto &[books, host, path] = log;
        const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.path != path)
                return std::nullopt;
            return ScriptedReply::json(200, page(3, 3, logStart));
        });
        LogController *screen = shownLog(books, host, access, 3);
        settleEvents();
        const QString three = kit::text(u"log.shown", {{u"count"_s, u"3"_s}});
        EXPECT_EQ(screen->count->text(), three);
        EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled()) << "the count line says all are shown";
        screen->grid.table()->setFocus();
        QTest::keyClick(screen->grid.table(), Qt::Key_End, Qt::ControlModifier);
        settleEvents();
        EXPECT_EQ(asked(books, path).size(), 1u) << "a list that fits its view asks for nothing by itself";
        saveScreenshot(screen, access ? u"access-log-short"_s : u"audit-log-short"_s);

        auto *copy = qobject_cast<LogController *>(screen->freshCopy());
        ASSERT_TRUE(copy);
        shownOn(host, copy, 3);
        EXPECT_EQ(copy->count->text(), three);
        EXPECT_FALSE(command(*copy, u"older"_s)->isEnabled());
        EXPECT_EQ(asked(books, path).size(), 2u) << "the copy asks for its first page only";
    }
}

// A server that ignores the paging answers every request with the same full page, in both logs: each entry
// is listed once, and the page that brought nothing new ends the paging, however often the end is reached.
TEST_P(AuditLogTest, AServerThatIgnoresThePagingListsEachEntryOnceAndStops) {
    for (const bool access : {false, true}) {
        SCOPED_TRACE(access ? "access log" : "company log");
        OneLog log(access);
        auto &[books, host, path] = log;
        const Answering answering(books, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.path != path)
                return std::nullopt;
            return ScriptedReply::json(200, page(300, 100, logStart));
        });
        LogController *screen = shownLog(books, host, access, 100);
        EXPECT_EQ(screen->count->text(), kit::text(u"log.moreExist", {{u"count"_s, u"100"_s}}));

        screen->grid.table()->setFocus();
        QTest::keyClick(screen->grid.table(), Qt::Key_End, Qt::ControlModifier);
        spinUntil([&] { return asked(books, path).size() == 2 && !screen->isBusy; }, 5000);
        idle(*screen);
        settleEvents();
        EXPECT_EQ(screen->entries.size(), 100);
        EXPECT_EQ(screen->grid.rows.size(), 100);
        EXPECT_EQ(screen->count->text(), kit::text(u"log.shown", {{u"count"_s, u"100"_s}}));
        EXPECT_FALSE(command(*screen, u"older"_s)->isEnabled());
        QTest::keyClick(screen->grid.table(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(screen->grid.table(), Qt::Key_End, Qt::ControlModifier);
        settleEvents();
        EXPECT_EQ(asked(books, path).size(), 2u) << "nothing more is asked";
    }
}
