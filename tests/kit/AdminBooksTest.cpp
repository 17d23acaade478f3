// The administration books over the recording loopback server: the request of every method; what the books
// make of the replies (members, years, log pages and users, attachments of each family). Backups and
// electronic invoicing are in BackupBooksTest.cpp, the creation of a company in NewCompanyBooksTest.cpp.
#include "kit/AdminRows.h"

using namespace admin_testing;

namespace {

// Each row gives a name, a call on the books, and the method, path and body that call must send,
// with an empty text where no body is expected. Paths that start with workspaceBase belong to the
// workspace; the others are written relative to the company.
TEST_F(LedgerTest, EveryAdministrationMethodSendsItsRequest) {
    // The language is shared state and must be set before the calls run, because the day total
    // request carries it as language=en.
    kit::Texts::shared().use(kit::Language::en);
    const kit::Day day = isoDay("2024-03-05");
    kit::LogFilter company(isoDay("2024-03-01"), isoDay("2024-03-31"), QStringLiteral("u1"), std::nullopt,
                           false);
    // A text of one blank counts as a filter and is sent as text=%20. It is neither trimmed nor
    // treated as unset.
    company.text = QStringLiteral(" ");
    // The last argument selects the access log, which is asked from the workspace's path instead
    // of the company's. The unset dates and user are left out of its query.
    kit::LogFilter access(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("e1"), true);
    access.verb = QStringLiteral("login");
    // The moment is given in UTC, so the until value in the access log row reads 08:00 in whatever
    // time zone the test runs.
    const QDateTime at(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC);
    kit::AttachmentFilter archive(isoDay("2024-01-01"), std::nullopt);
    // A null string is still a set value. It must appear as an empty documentType= in the query,
    // whereas the unset end date does not appear at all.
    archive.documentType = QString();
    archive.withRemoved = true;
    // The unset members are left out of the JSON, but the empty permission list is sent as [],
    // both for a new role and for a replaced one.
    const S::RoleInput role{
        QStringLiteral("Sales"), {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    // Of the backup only the id reaches the request, as b%207 in the path.
    const S::BackupInfo backup{QStringLiteral("b 7"), at, 3, false};
    // The log filter holds local days while the server is asked for moments, so the expected text
    // is computed from the machine's own time zone. At three hours ahead of UTC, 1 March 00:00
    // becomes 2024-02-29T21:00:00.000Z. The colons are then escaped as they stand in the query.
    const std::string from = QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::systemTimeZone())
                                 .toUTC()
                                 .toString(Qt::ISODateWithMs)
                                 .replace(u":"_qs, u"%3A"_qs)
                                 .toStdString();
    // The end is midnight after the last day, 1 April for a filter up to 31 March, so that entries
    // made during the last day are still inside the range.
    const std::string to = QDateTime(QDate(2024, 4, 1), QTime(0, 0), QTimeZone::systemTimeZone())
                               .toUTC()
                               .toString(Qt::ISODateWithMs)
                               .replace(u":"_qs, u"%3A"_qs)
                               .toStdString();
    // The two logs continue in different ways from the same last entry. The company log passes its
    // id as before=7, while the access log passes its moment as until. Values go out as given,
    // too: a plan of -1 days is not corrected, and false flags such as locked and onlyUnsent are
    // written out.
    std::vector<SentRequest> rows = {
        // Users, roles and the catalogue
        {"users", [](auto &b) { return ended(b.users()); }, "GET", workspaceBase + "/users", ""},
        {"roles", [](auto &b) { return ended(b.roles()); }, "GET", workspaceBase + "/roles", ""},
        {"permissions", [](auto &b) { return ended(b.permissions()); }, "GET", workspaceBase + "/permissions",
         ""},
        {"create user",
         [](auto &b) {
             // The blanks around the password belong to it and must reach the server untouched.
             return ended(b.create(S::NewUser{u"sam"_s, u"Sam"_s, u" pw "_s}));
         },
         "POST", workspaceBase + "/users", R"({"username":"sam","displayName":"Sam","password":" pw "})"},
        {"change user, both flags",
         [](auto &b) {
             // The slash in the id has to be escaped as u%2F1, or it would split the path into one
             // more segment. Both flags are false and must still be sent, since leaving them out
             // would not say that they are to be switched off.
             return ended(b.change(u"u/1"_s, {false, false}));
         },
         "PUT", workspaceBase + "/users/u%2F1", R"({"isActive":false,"isAdmin":false})"},
        {"reset password, as typed", [](auto &b) { return ended(b.resetPassword(u"u1"_s, u" pw "_s)); },
         "PUT", workspaceBase + "/users/u1/password", R"({"password":" pw "})"},
        {"new role", [&](auto &b) { return ended(b.save(role, std::nullopt)); }, "POST",
         workspaceBase + "/roles", R"({"name":"Sales","permissions":[]})"},
        {"role replaced", [&](auto &b) { return ended(b.save(role, u"r1"_s)); }, "PUT",
         workspaceBase + "/roles/r1", R"({"name":"Sales","permissions":[]})"},
        {"role deleted", [](auto &b) { return ended(b.deleteRole(u"r1"_s)); }, "DELETE",
         workspaceBase + "/roles/r1", ""},
        {"no roles", [](auto &b) { return ended(b.setRoles({}, u"u1"_s)); }, "PUT", "/members/u1",
         R"({"roleIds":[]})"},
        // Fiscal years
        {"years", [](auto &b) { return ended(b.years()); }, "GET", "/fiscal-years", ""},
        {"create year",
         [](auto &b) { return ended(b.createYear(u"2026"_s, isoDay("2026-01-01"), isoDay("2026-12-31"))); },
         "POST", "/fiscal-years", R"({"name":"2026","startDate":"2026-01-01","endDate":"2026-12-31"})"},
        {"unlock period", [](auto &b) { return ended(b.setLock(false, u"y1"_s, u"p1"_s)); }, "PUT",
         "/fiscal-years/y1/periods/p1/lock", R"({"locked":false})"},
        {"close year", [](auto &b) { return ended(b.close(u"y1"_s, u"a9"_s)); }, "POST",
         "/fiscal-years/y1/close", R"({"resultAccountId":"a9"})"},
        {"reopen year", [](auto &b) { return ended(b.reopen(u"y1"_s, u"late"_s)); }, "POST",
         "/fiscal-years/y1/reopen", R"({"reason":"late"})"},
        // Logs
        {"company log, first page", [&](auto &b) { return ended(b.log(company, std::nullopt)); }, "GET",
         "/audit?userId=u1&from=" + from + "&to=" + to + "&text=%20", ""},
        {"company log, next page", [&](auto &b) { return ended(b.log(company, entry(7, at))); }, "GET",
         "/audit?userId=u1&from=" + from + "&to=" + to + "&text=%20&before=7", ""},
        {"access log, next page: the workspace's, paged by moment",
         [&](auto &b) { return ended(b.log(access, entry(7, at))); }, "GET",
         workspaceBase + "/audit?entityId=e1&verb=login&until=2024-03-02T08%3A00%3A00.000Z", ""},
        // The archive
        {"archive", [&](auto &b) { return ended(b.archive(archive, 2)); }, "GET",
         "/attachments?from=2024-01-01&documentType=&removed=true&page=2&pageSize=100", ""},
        {"archive, nothing set",
         [](auto &b) { return ended(b.archive(kit::AttachmentFilter(std::nullopt, std::nullopt), 1)); },
         "GET", "/attachments?page=1&pageSize=100", ""},
        // Backups
        {"backups", [](auto &b) { return ended(b.backups()); }, "GET", workspaceBase + "/backups", ""},
        {"make backup", [](auto &b) { return ended(b.makeBackup()); }, "POST", workspaceBase + "/backups",
         ""},
        {"plan", [](auto &b) { return ended(b.backupPlan()); }, "GET", workspaceBase + "/backups/plan", ""},
        {"set plan, -1 as given", [](auto &b) { return ended(b.setBackupPlan(-1)); }, "PUT",
         workspaceBase + "/backups/plan", R"({"days":-1})"},
        {"restore", [&](auto &b) { return ended(b.restore(backup)); }, "POST",
         workspaceBase + "/backups/b%207/restore", ""},
        // Electronic invoicing
        {"registration", [](auto &b) { return ended(b.taxRegistration()); }, "GET",
         "/electronic-invoices/registration", ""},
        {"electronic invoices, all",
         [&](auto &b) { return ended(b.electronicInvoices(day, isoDay("2024-03-31"), false)); }, "GET",
         "/electronic-invoices?from=2024-03-05&to=2024-03-31&onlyUnsent=false", ""},
        {"send invoice", [](auto &b) { return ended(b.sendElectronic(u"v1"_s)); }, "POST",
         "/electronic-invoices/send", R"({"invoiceId":"v1"})"},
        {"day total, in English", [&](auto &b) { return ended(b.electronicTotal(day)); }, "GET",
         "/electronic-invoices/day-total?date=2024-03-05&language=en", ""},
        {"send day total", [&](auto &b) { return ended(b.sendElectronicTotal(day)); }, "POST",
         "/electronic-invoices/day-total", R"({"date":"2024-03-05"})"},
    };
    // Each document kind reaches its own family only.
    for (const auto &[kind, collection] : families) {
        // The calls are stored in the rows and run after this loop has ended, so each keeps its
        // own copy of the kind. A plain constant is captured because older C++ standards do not
        // allow capturing a structured binding.
        const kit::AttachedDocument k = kind;
        rows.push_back({collection + " list", [k](auto &b) { return ended(b.attachments(k, u"d1"_s)); },
                        "GET", collection + "/d1/attachments", ""});
        // The null strings are treated differently: the file name is still sent, as an empty
        // fileName=, while the note disappears from the query. The content itself is the whole
        // request body, with no form around it.
        rows.push_back({collection + " add, an empty note left out",
                        [k](auto &b) { return ended(b.attach("%PDF", QString(), QString(), k, u"d1"_s)); },
                        "POST", collection + "/d1/attachments?fileName=", "%PDF"});
        // A blank note is not an empty one and is sent as note=%20. The blank in the file name is
        // escaped in the same way.
        rows.push_back({collection + " add, a blank note sent",
                        [k](auto &b) { return ended(b.attach("%PDF", u"a b.pdf"_s, u" "_s, k, u"d1"_s)); },
                        "POST", collection + "/d1/attachments?fileName=a%20b.pdf&note=%20", "%PDF"});
        // Reading the content adds /file to the attachment's path; removing it, below, addresses
        // the attachment itself.
        rows.push_back({collection + " content",
                        [k](auto &b) { return ended(b.attachment(k, u"d1"_s, u"a1"_s)); }, "GET",
                        collection + "/d1/attachments/a1/file", ""});
        rows.push_back({collection + " remove",
                        [k](auto &b) { return ended(b.removeAttachment(k, u"d1"_s, u"a1"_s)); }, "DELETE",
                        collection + "/d1/attachments/a1", ""});
    }
    // The filters, the role and the backup are captured by reference in the rows, so the requests
    // have to be made here, while those locals still exist.
    checkRequests(rows, *books());
}

// The books are taken by value, so the coroutine holds its own handle while it is suspended. The
// helpers below do the same and let a test pass a temporary.
QCoro::Task<QMap<QString, QList<QString>>> membersOf(Books books) {
    QMap<QString, QList<QString>> members = co_await books->members();
    co_return members;
}
QCoro::Task<QList<S::FiscalYearInfo>> yearsOf(Books books) {
    QList<S::FiscalYearInfo> years = co_await books->years();
    co_return years;
}
QCoro::Task<QList<kit::CompanyBooks::LogUser>> logUsersOf(Books books) {
    QList<kit::CompanyBooks::LogUser> users = co_await books->logUsers();
    co_return users;
}
// The filter and the last entry are moved on into the call, since nothing here needs them
// afterwards. Just the entries of the page are returned, as the tests compare nothing else.
QCoro::Task<QList<S::AuditInfo>> pageOf(Books books, kit::LogFilter filter, std::optional<S::AuditInfo> after,
                                        QSet<qint64> shown) {
    kit::CompanyBooks::LogPage page =
        co_await books->log(std::move(filter), std::move(after), std::move(shown));
    co_return page.entries;
}

TEST_F(LedgerTest, RepliesBecomeWhatTheScreensShow) {
    // A user listed twice keeps the first entry; a member without roles has an empty list.
    replyJson("GET /members", R"([{"userId":"u1","roleIds":["r1"]},{"userId":"u2","roleIds":[]},)"
                              R"({"userId":"u1","roleIds":["r9"]}])");
    // Three entries name two users. The second entry for u1, with r9, must neither replace r1 nor
    // be merged with it.
    const auto members = run(membersOf(books()));
    EXPECT_EQ(members.size(), 2);
    EXPECT_EQ(members.value(u"u1"_s), QList<QString>{u"r1"_s});
    // Looking up a missing user would give an empty list too, so the presence of u2 is checked
    // before its emptiness.
    EXPECT_TRUE(members.contains(u"u2"_s) && members.value(u"u2"_s).isEmpty());

    // Years by their first day; equal days keep the server's order.
    const auto year = [](const char *id, const char *start) {
        // Names and end dates are the same in each year, which leaves the first day as the one
        // thing that can order them apart from the server's order.
        return std::string(R"({"id":")") + id + R"(","name":"x","startDate":")" + start +
               R"(","endDate":"x","isLocked":false,"isClosed":false,"periods":[]})";
    };
    // The years arrive as y25, y23, a24, b24. Sorting by first day moves y23 to the front and y25
    // to the end, and the sort must be stable for a24 to stay before b24.
    replyJson("GET /fiscal-years", '[' + year("y25", "2025-01-01") + "," + year("y23", "2023-01-01") + "," +
                                       year("a24", "2024-01-01") + "," + year("b24", "2024-01-01") + "]");
    QList<QString> order;
    for (const S::FiscalYearInfo &y : run(yearsOf(books())))
        order.append(y.id);
    EXPECT_EQ(order, (QList<QString>{u"y23"_s, u"a24"_s, u"b24"_s, u"y25"_s}));

    // Log users: the workspace's display name wins for an administrator; names in code point order.
    replyJson("GET /audit/users",
              R"([{"userId":"u1","userName":"old","count":1,"lastAt":"2024-03-01T09:00:00Z"},)"
              R"({"userId":"u2","userName":"سامي","count":1,"lastAt":"2024-03-01T09:00:00Z"},)"
              R"({"userId":"u3","userName":"bob","count":1,"lastAt":"2024-03-01T09:00:00Z"}])");
    replyJson("GET " + workspaceBase + "/users",
              R"([{"id":"u1","username":"a","displayName":"Zed","isActive":true,"isAdmin":false},)"
              R"({"id":"u4","username":"e","displayName":"e\u0301mile","isActive":true,"isAdmin":false}])");
    // Joining id and name into one text lets a single comparison check the order, the people and
    // the name chosen for each.
    const auto names = [](const QList<kit::CompanyBooks::LogUser> &users) {
        QList<QString> list;
        for (const auto &u : users)
            list.append(u.id + u'=' + u.name);
        return list;
    };
    // Without administrator rights the names come from the log alone: u1 stays old and u4, who has
    // no entries, is missing.
    EXPECT_EQ(names(run(logUsersOf(books()))), (QList<QString>{u"u3=bob"_s, u"u1=old"_s, u"u2=سامي"_s}));
    // For an administrator, u1 takes the display name Zed and u4 joins the list without having an
    // entry. Sorting comes after that: Zed moves before bob because capital Z has a lower code
    // point than small b, and the Arabic name comes last.
    EXPECT_EQ(names(run(logUsersOf(books(std::nullopt, true)))),
              (QList<QString>{u"u1=Zed"_s, u"u3=bob"_s, u"u4=e\u0301mile"_s, u"u2=سامي"_s}));

    // Access pages ask again from the last moment held: entries already shown go, the rest stay.
    const QDateTime at(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC);
    // Entries 7, 6 and 5 share one moment and entry 4 is a day older. A page asked for by moment
    // has to include that moment again, or entry 5 would be lost.
    replyJson("GET " + workspaceBase + "/audit",
              R"([{"id":7,"at":"2024-03-02T08:00:00Z","userName":"s","action":"login","entityType":"user",)"
              R"("entityId":"u1","changes":[]},{"id":6,"at":"2024-03-02T08:00:00Z","userName":"s",)"
              R"("action":"login","entityType":"user","entityId":"u1","changes":[]},{"id":5,)"
              R"("at":"2024-03-02T08:00:00Z","userName":"s","action":"logout","entityType":"user",)"
              R"("entityId":"u1","changes":[]},{"id":4,"at":"2024-03-01T08:00:00Z","userName":"s",)"
              R"("action":"login","entityType":"user","entityId":"u1","changes":[]}])");
    const kit::LogFilter access(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    QList<qint64> ids;
    // Entry 7 is the last one held and entry 6 is named as already shown, so both are dropped.
    // That leaves 5 and 4, in the server's order.
    for (const S::AuditInfo &e : run(pageOf(books(), access, entry(7, at), {6})))
        ids.append(e.id);
    EXPECT_EQ(ids, (QList<qint64>{5, 4}));
}

// The document and attachment ids are fixed, so the kind alone decides which family's path is
// asked.
QCoro::Task<QByteArray> contentOf(Books books, kit::AttachedDocument kind) {
    QByteArray bytes = co_await books->attachment(kind, u"d1"_s, u"a1"_s);
    co_return bytes;
}

TEST_F(LedgerTest, AttachmentsOfEveryFamilyDownloadInTheirOwnType) {
    for (const auto &[kind, collection] : families) {
        // Each family is tried with each of the three types, so that no kind of document depends
        // on one particular content type.
        for (const char *type : {"application/pdf", "image/png", "application/octet-stream"}) {
            SCOPED_TRACE(collection + " " + type);
            // The reply has to be in place before the download starts, and it is set anew for each
            // type on the same path.
            reply("GET " + collection + "/d1/attachments/a1/file", ScriptedReply::file(type, "bytes"));
            // Just the bytes come back from the call. They must be the same whatever type the
            // reply declared.
            EXPECT_EQ(run(contentOf(books(), kind)), QByteArray("bytes"));
        }
    }
}
} // namespace
