// The workspace administration replies read and those that must fail; the access log's filters and paging
// mark; and a backup's download read as it streams in.
#include "WorkspaceAdminRows.h"

using namespace workspace_testing;

namespace {

// Feeds scripted replies to the client and looks at what comes out: typed values in the first
// test, failures in the second. The other two tests check the query built from the audit filters,
// and a large body read chunk by chunk. The tests share the fixture's server, on which a reply has
// to be queued before the call that reads it. Where a test loops over rows, it clears the server
// first so that one row cannot affect the next.
TEST_F(WorkspaceAdminTest, RepliesReadEveryFieldAndLeaveAbsentOnesAbsent) {
    // The first role carries canViewOthersSales as null and leaves other optional fields out; the
    // second is roleJson. Together they show that null and absence both read as no value.
    server.enqueue(ScriptedReply::json(
        200, R"([{"id":"r1","name":"Admins","isAdministrator":true,"permissions":["a.b","c.d"],)"
             R"("canViewOthersSales":null,"maxDiscountPercent":"007.50"},)" +
                 roleJson + "]"));
    const auto roles =
        run(outputOf(client(), &api::Client::listRoles, Ops::ListRoles::Input{.path = workspace}))
            .ok()
            .body.json;
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(roles.size(), 2);
    // The discount stays the text "007.50" with its leading zeros. Had it passed through a number,
    // it would have come back as 7.5.
    EXPECT_EQ(roles[0], (S::RoleInfo{QStringLiteral("r1"),
                                     QStringLiteral("Admins"),
                                     true,
                                     {QStringLiteral("a.b"), QStringLiteral("c.d")},
                                     std::nullopt,
                                     std::nullopt,
                                     std::nullopt,
                                     QStringLiteral("007.50")}));
    EXPECT_EQ(roles[1].canEditSalePrice, std::nullopt);

    server.enqueue(ScriptedReply::json(200, "[" + backupJson + "]"));
    const auto backups =
        run(outputOf(client(), &api::Client::listBackups, Ops::ListBackups::Input{.path = workspace}))
            .ok()
            .body.json;
    ASSERT_EQ(backups.size(), 1);
    // The size 5000000000 does not fit in 32 bits, whose unsigned limit is 4294967295, so it must
    // be read as a 64-bit integer. The trailing Z of the moment must give a UTC time, 09:00 on 1
    // March.
    EXPECT_EQ(backups[0],
              (S::BackupInfo{QStringLiteral("b7"), QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC),
                             5000000000LL, true}));

    // planJson also holds a key named later that the type does not have. The read must still
    // succeed, so that a server may add fields without breaking the client.
    server.enqueue(ScriptedReply::json(200, planJson));
    EXPECT_EQ(run(outputOf(client(), &api::Client::backupPlan, Ops::BackupPlan::Input{.path = workspace}))
                  .ok()
                  .body.json,
              (S::BackupPlan{3, true, false}));

    // The company has no nameEn and is accepted, whereas the currency without one in the next test
    // must fail: the field is optional in one type and required in the other.
    server.enqueue(ScriptedReply::json(200, R"([{"id":"c1","code":"01","nameAr":"شركة","baseCurrency":"JOD",)"
                                            R"("requireApproval":false,"permissions":[]}])"));
    const auto companies =
        run(outputOf(client(), &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace}))
            .ok()
            .body.json;
    ASSERT_EQ(companies.size(), 1);
    EXPECT_EQ(companies[0].nameEn, std::nullopt);

    // The catalogue keeps the server's order.
    server.enqueue(ScriptedReply::json(200, R"(["z.last","a.first"])"));
    // The two names are given in reverse alphabetical order, so a client that sorted them would
    // fail here.
    EXPECT_EQ(
        run(outputOf(client(), &api::Client::listPermissions, Ops::ListPermissions::Input{.path = workspace}))
            .ok()
            .body.json,
        (QList<QString>{QStringLiteral("z.last"), QStringLiteral("a.first")}));
}

// Each row carries one defect under status 200, and the call has to end in an error rather than in
// a case with a partly filled value.
TEST_F(WorkspaceAdminTest, RepliesThatMustFail) {
    // Has no expected case, unlike the rows of the operation tables: the one accepted result is a
    // failure.
    struct Bad {
        const char *name;
        Call call;
        ScriptedReply reply;
    };
    const Call currencies = [](api::Client c) {
        return caseOf(c, &api::Client::listCurrencies, Ops::ListCurrencies::Input{.path = workspace});
    };
    const Call companies = [](api::Client c) {
        return caseOf(c, &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace});
    };
    const Call roles = [](api::Client c) {
        return caseOf(c, &api::Client::listRoles, Ops::ListRoles::Input{.path = workspace});
    };
    const Call users = [](api::Client c) {
        return caseOf(c, &api::Client::listUsers, Ops::ListUsers::Input{.path = workspace});
    };
    const Call backups = [](api::Client c) {
        return caseOf(c, &api::Client::listBackups, Ops::ListBackups::Input{.path = workspace});
    };
    // The days sent do not matter here. The call is used because its reply is a plan, which the
    // two plan rows spoil.
    const Call plan = [](api::Client c) {
        return caseOf(c, &api::Client::setBackupPlan,
                      Ops::SetBackupPlan::Input{.path = workspace, .body = {{7}}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::downloadBackup,
                      Ops::DownloadBackup::Input{.path = {workspace.workspaceId, QStringLiteral("b7")}});
    };
    const Call audit = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkspaceAudit, Ops::ListWorkspaceAudit::Input{.path = workspace});
    };
    // A complete entry, placed first in its list so that the failure can come only from the entry
    // after it.
    const std::string entry = R"({"id":1,"at":"2024-03-01T09:00:00Z","userName":"Sam","action":"login",)"
                              R"("entityType":"user","entityId":"u1","changes":[]})";
    // The status is the right one and the body is valid JSON; what is wrong is the content type,
    // since a download must be binary.
    ScriptedReply jsonDownload = ScriptedReply::json(200, "{}");
    // Absent and null are separate rows for the currency's name, because a required field must
    // refuse both. Numbers are strict: "1" and 1.5 are no byte sizes, and 2147483648 is one more
    // than a signed 32-bit integer can hold. In the rows for the role's flag and the entry's user
    // name a good item comes first, so one bad item must fail the whole list and not be dropped
    // from it.
    const std::vector<Bad> rows = {
        {"a currency without its English name", currencies,
         ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار"}])")},
        {"a currency whose English name is null", currencies,
         ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار","nameEn":null}])")},
        {"a company without its base currency", companies,
         ScriptedReply::json(200, R"([{"id":"c1","code":"01","nameAr":"ش","requireApproval":false,)"
                                  R"("permissions":[]}])")},
        {"a role without its administrator flag", roles,
         ScriptedReply::json(200, "[" + roleJson + R"(,{"id":"r2","name":"X","permissions":[]}])")},
        {"a user whose active flag is a text", users,
         ScriptedReply::json(200, R"([{"id":"u1","username":"s","displayName":"S","isActive":"true",)"
                                  R"("isAdmin":false}])")},
        {"a backup without its away flag", backups,
         ScriptedReply::json(200, R"([{"name":"b","at":"2024-03-01T09:00:00Z","bytes":1}])")},
        {"a backup size as a text", backups,
         ScriptedReply::json(200,
                             R"([{"name":"b","at":"2024-03-01T09:00:00Z","bytes":"1","isAway":false}])")},
        {"a backup size with a fraction", backups,
         ScriptedReply::json(200,
                             R"([{"name":"b","at":"2024-03-01T09:00:00Z","bytes":1.5,"isAway":false}])")},
        {"a plan without its storage flag", plan, ScriptedReply::json(200, R"({"days":3,"isLate":false})")},
        {"a plan's days past 32 bits", plan,
         ScriptedReply::json(200, R"({"days":2147483648,"isLate":false,"hasStorage":false})")},
        {"a download labelled JSON", download, jsonDownload},
        {"an entry without its user's name", audit,
         ScriptedReply::json(200, "[" + entry +
                                      R"(,{"id":2,"at":"2024-03-01T09:00:00Z","action":"x",)"
                                      R"("entityType":"y","entityId":"z","changes":[]}])")},
        {"an entry whose moment is no date", audit,
         ScriptedReply::json(200, R"([{"id":1,"at":"yesterday","userName":"Sam","action":"login",)"
                                  R"("entityType":"user","entityId":"u1","changes":[]}])")},
        {"a list that is an object", audit, ScriptedReply::json(200, "{}")},
    };
    // The trace names the row in a failure message, as the expectation itself is the same for all
    // of them.
    for (const Bad &r : rows) {
        SCOPED_TRACE(r.name);
        server.clear();
        server.enqueue(r.reply);
        EXPECT_TRUE(failure(r.call(client())));
    }
}

// Compares the query text exactly, so the order of the items, their escaping and the absence of
// unset ones are all checked at once.
TEST_F(WorkspaceAdminTest, AccessLogSendsPresentFiltersInOrderWithTheMomentMarkLast) {
    const QDateTime from(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC);
    // Has milliseconds, which must survive: 08:30:15.250 becomes 08%3A30%3A15.250Z with its colons
    // escaped. The two whole-day moments above must still be written with .000.
    const QDateTime until(QDate(2024, 3, 15), QTime(8, 30, 15, 250), Qt::UTC);
    struct Row {
        const char *name;
        Ops::WorkspaceAuditQuery query;
        std::string sent;
    };
    // In the second row the entity type, which lies between the user and the verb, is not set and
    // leaves no empty item behind: userId=u1&verb=login. The last row sets all nine fields by
    // position, so it also depends on the order in which the query type declares them.
    const std::vector<Row> rows = {
        {"nothing set: no query at all", {}, ""},
        {"the table's order, whatever the caller set first",
         {.userId = QStringLiteral("u1"), .verb = QStringLiteral("login")},
         "userId=u1&verb=login"},
        {"a space in the text", {.text = QStringLiteral("rent due")}, "text=rent%20due"},
        {"the paging mark alone", {.until = until}, "until=2024-03-15T08%3A30%3A15.250Z"},
        {"every item",
         {QStringLiteral("e1"), QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("login"), from,
          to, QStringLiteral("x"), QStringLiteral("R-1"), until},
         "entityId=e1&userId=u1&entityType=user&verb=login&from=2024-03-01T00%3A00%3A00.000Z"
         "&to=2024-04-01T00%3A00%3A00.000Z&text=x&requestId=R-1&until=2024-03-15T08%3A30%3A15.250Z"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const auto request = sentRequest(server, client(), &api::Client::listWorkspaceAudit,
                                         Ops::ListWorkspaceAudit::Input{.path = workspace, .query = r.query});
        // The request is dereferenced below, so the test must stop here if none arrived.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->query, r.sent);
        // With no filters the target must end at /audit, without a bare question mark.
        EXPECT_EQ(request->target, r.sent.empty() ? prefix + "/audit" : prefix + "/audit?" + r.sent);
    }

    // A page comes back as the server ordered it; optional fields of an entry stay absent.
    server.clear();
    // Entry 2 comes first although its moment, 1 March, is earlier than entry 1's, 2 March.
    // Sorting by rising id or by newest first would swap them, so the checks below would notice
    // either.
    server.enqueue(ScriptedReply::json(
        200, R"([{"id":2,"at":"2024-03-01T09:00:00Z","userName":"Sam","action":"login","entityType":"user",)"
             R"("entityId":"u1","changes":[]},{"id":1,"at":"2024-03-02T09:00:00Z","userName":"Ann",)"
             R"("action":"logout","entityType":"user","entityId":"u2","device":"desk","changes":[]}])"));
    const auto page = run(outputOf(client(), &api::Client::listWorkspaceAudit,
                                   Ops::ListWorkspaceAudit::Input{.path = workspace}))
                          .ok()
                          .body.json;
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].id, 2);
    EXPECT_EQ(page[0].userId, std::nullopt);
    // The device is given for the second entry alone, so a present optional field is checked
    // beside the absent userId of the first.
    EXPECT_EQ(page[1].device, std::optional<QString>(QStringLiteral("desk")));
}

// Reads a download to its end, returning the size of each chunk and appending the bytes to joined.
// The client and the input are taken by value, because a coroutine keeps its parameters in its own
// frame while it is suspended. The joined array belongs to the caller, must not be null and must
// live until the task has finished.
QCoro::Task<QList<qsizetype>> chunkSizes(api::Client client, Ops::DownloadBackup::Input input,
                                         QByteArray *joined) {
    const Ops::DownloadBackup::Output output = co_await client.downloadBackup(std::move(input));
    const api::ByteStream stream = output.ok().body.binary;
    QList<qsizetype> sizes;
    // The loop ends when next gives no value. It tests the optional and not the bytes, so an empty
    // chunk is recorded as 0 and does not end the read.
    while (std::optional<QByteArray> chunk = co_await stream.next()) {
        sizes.append(chunk->size());
        joined->append(*chunk);
    }
    co_return sizes;
}

// Checks that the body arrives in pieces and that the pieces add up to the file, byte for byte.
TEST_F(WorkspaceAdminTest, BackupDownloadIsHandedOverUnreadAndStreamsInChunks) {
    // 3145745 bytes: three mebibytes and 17 more, so the length is no round multiple of a likely
    // buffer size.
    std::string file(3 * 1024 * 1024 + 17, '\0');
    // The values run 0, 31, 62 and so on, wrapping at 251: byte 8 is 248 and byte 9 is 28. The
    // pattern repeats every 251 bytes, which does not divide a power-of-two block, so a lost or
    // swapped block of such a size changes the result. It also includes zero bytes and bytes above
    // 127, which text handling could damage.
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = char(i * 31 % 251);
    ScriptedReply reply = ScriptedReply::file("application/octet-stream", file);
    reply.chunked = true;
    server.enqueue(reply);

    QByteArray joined;
    const QList<qsizetype> sizes = run(chunkSizes(
        client(), Ops::DownloadBackup::Input{.path = {workspace.workspaceId, QStringLiteral("b7")}},
        &joined));
    EXPECT_GT(sizes.size(), 1);
    // More than one chunk is not enough by itself: sizes of 0 and 3145745 would pass that check
    // though the file came whole. This one refuses them.
    for (qsizetype size : sizes)
        EXPECT_LT(size, qsizetype(file.size()));
    EXPECT_EQ(joined, QByteArray::fromStdString(file));
}

} // namespace
