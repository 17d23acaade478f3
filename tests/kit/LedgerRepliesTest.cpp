// What the books' ledger methods give back: the lists reloaded after a change, refusals with their code, only
// the documented success, results as the server sent them, the salesmen and a chart file under its limit.
#include "kit/LedgerRows.h"

using namespace ledger_testing;

namespace {

// Takes the pointer by value, so that the coroutine's frame holds a share of the books for as long
// as the reload is suspended. With a reference the books could go before it ends.
QCoro::Task<void> refreshed(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->refresh();
}

// Covers three outcomes of a change: taken and the lists reloaded, taken but the reload failed,
// and nothing to reload. The account id in the cached list, acc-A, acc-B or acc-C, tells which
// reload the books last accepted.
TEST_F(LedgerTest, ChangesReloadTheListsAndAFailedReloadStillReportsTheChange) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // The first set is loaded into the cache; the second is only laid ready, so acc-B can appear
    // only if the merge itself reloads.
    serveReference("A");
    run(refreshed(opened));
    serveReference("B");
    replyJson("POST /accounts/a1/merge", R"({"documents":42})");
    replyJson("POST /accounts", R"({"id":"n","code":"9","nameAr":"x","type":"general","class":"assets",)"
                                R"("isGroup":false,"isActive":true})");
    // The delete must be answered 204 to count as done; a 200 would be refused, as
    // OnlyTheDocumentedSuccessIsAccepted shows.
    reply("DELETE /accounts/a1", ScriptedReply::empty(204));
    replyJson("POST /cost-centres", R"({"id":"cc","code":"1","nameAr":"x","isActive":true})");
    replyJson("POST /accounts/import", R"({"saved":true,"rows":3,"new":3,"unchanged":0,"errors":[]})");

    // Drops the requests of the first load, so that the merge is the first one recorded.
    server.clear();
    const kit::Changed<qint64> merged = run(opened->merge(QStringLiteral("a1"), QStringLiteral("a2")));
    EXPECT_EQ(merged.value, 42);
    EXPECT_TRUE(merged.listsCurrent());
    EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-B")) << "reloaded before the count came back";
    const std::vector<std::string> order = sent();
    // Guards the two indexes below. Only the change and the first read after it are pinned, not
    // the order of the other reads.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "POST /accounts/a1/merge");
    EXPECT_EQ(order[1], "GET /accounts");

    // The server took each change; the failed reload leaves the lists as they were and says so.
    struct Row {
        std::string name;
        std::function<std::exception_ptr(const kit::CompanyBooks &)> change;
    };
    // These use run() and not ended(), because the call has to return normally: the error of the
    // reload sits in `refreshFailure` beside the value. Reporting it as a failed call would invite
    // the user to make the change twice.
    const std::vector<Row> rows = {
        {"merge",
         [](auto &b) { return run(b.merge(QStringLiteral("a1"), QStringLiteral("a2"))).refreshFailure; }},
        {"create", [](auto &b) { return run(b.createAccount(S::AccountInput())).refreshFailure; }},
        {"delete", [](auto &b) { return run(b.deleteAccount(QStringLiteral("a1"))).refreshFailure; }},
        {"cost centre", [](auto &b) { return run(b.saveCostCentre(S::CostCentreInput())).refreshFailure; }},
        {"import", [](auto &b) { return run(b.importAccounts("a", false)).refreshFailure; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the cache back to acc-A, since each row needs a known state to compare with.
        serveReference("A");
        run(refreshed(opened));
        serveReference("C");
        // Only the branches are refused. The accounts are still served as acc-C, so finding acc-A
        // afterwards shows that the lists are replaced together or not at all.
        fail("GET /branches");
        const std::exception_ptr failure = row.change(*opened);
        const auto *refusal = api::errorAs<kit::ServerError>(failure);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code, QStringLiteral("auth.forbidden"));
        EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-A"));
        // Lifts the refusal, or the load at the start of the next row would fail. A request's key
        // always holds a method and a space, so the empty string matches none.
        fail("");
    }

    // A change the server refused reloads nothing; an unsaved import neither.
    server.clear();
    // No reply is set for zz, so the server answers 404 and the change ends with an error.
    EXPECT_TRUE(ended(opened->changeAccount(QStringLiteral("zz"), S::AccountChange())));
    // Replaces the earlier reply that said `saved`. The call now succeeds, yet it must not reload,
    // as nothing was written.
    replyJson("POST /accounts/import", R"({"saved":false,"rows":3,"new":0,"unchanged":0,"errors":[]})");
    const kit::Changed<S::ImportResult> checked = run(opened->importAccounts("a", true));
    EXPECT_FALSE(checked.value.saved);
    // The whole list is compared, so a single read after either call would fail the test.
    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT /accounts/zz", "POST /accounts/import?checkOnly=true"}));
}

// The code and the arguments have to survive the way up, because callers tell refusals apart by
// the code and fill the message from the arguments.
TEST_F(LedgerTest, ARefusalReachesTheCallerWithItsCodeAndArguments) {
    reply("GET /accounts/a1/balance",
          ScriptedReply::json(409, R"({"code":"account.locked","args":{"until":"2024-06-30"}})"));
    const std::exception_ptr error = ended(books()->balance(QStringLiteral("a1")));
    const auto *refusal = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(refusal) << "not the client's wrapper";
    EXPECT_EQ(refusal->code, QStringLiteral("account.locked"));
    EXPECT_EQ(refusal->args,
              (QMap<QString, QString>{{QStringLiteral("until"), QStringLiteral("2024-06-30")}}));
}

// Every reply here has a status in the 200 range, but not the one its operation expects. What the
// caller gets depends on whether the call writes or reads.
TEST_F(LedgerTest, OnlyTheDocumentedSuccessIsAccepted) {
    reply("DELETE /account-lists/e1", ScriptedReply::json(200, "{}"));
    reply("PUT /movement-lock", ScriptedReply::json(200, "{}"));
    reply("DELETE /accounts/a1", ScriptedReply::json(200, "{}"));
    reply("GET /accounts/places", ScriptedReply::empty(204));
    struct Row {
        std::string name;
        BooksCall call;
        const char *expected; // none: a write, which may have been made
    };
    const std::vector<Row> rows = {
        {"entry delete", [](auto &b) { return ended(b.deleteListEntry(QStringLiteral("e1"))); }, nullptr},
        {"lock", [](auto &b) { return ended(b.closeUntil(std::nullopt)); }, nullptr},
        {"account delete", [](auto &b) { return ended(b.deleteAccount(QStringLiteral("a1"))); }, nullptr},
        {"places", [](auto &b) { return ended(b.places()); }, "ok"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        const std::exception_ptr error = row.call(*books());
        // The wrong status must not pass for a change that was made: the account delete would
        // otherwise go on to read the lists.
        EXPECT_EQ(server.requestCount(), 1u) << "nothing reloaded after a wrong answer";
        // After a write the outcome is unknown, so the error is client.unanswered and not a plain
        // refusal.
        if (!row.expected) {
            const auto *mayBeMade = api::errorAs<kit::ServerError>(error);
            ASSERT_TRUE(mayBeMade);
            EXPECT_EQ(mayBeMade->code, QStringLiteral("client.unanswered"));
            continue;
        }
        // A read changes nothing, so it simply reports the status it expected, and the user sees
        // the general text for a bad reply.
        const auto *unexpected = api::errorAs<api::UnexpectedResponseStatus>(error);
        ASSERT_TRUE(unexpected);
        EXPECT_EQ(unexpected->expectedStatus, QString::fromLatin1(row.expected));
        EXPECT_EQ(kit::Texts::shared().error(error), kit::Texts::shared()(u"error.client.badReply"));
    }
}

TEST_F(LedgerTest, ResultsComeBackAsTheServerSentThem) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // Four entries become two links: salesTax has no account and is left out, and of the two for
    // banks the first, a2, is kept.
    replyJson("GET /default-accounts",
              R"([{"key":"mainCash","accountId":"a1"},{"key":"salesTax"},)"
              R"({"key":"banks","accountId":"a2"},{"key":"banks","accountId":"a3"}])");
    EXPECT_EQ(run(opened->accountLinks()),
              (QMap<S::DefaultAccountKey, QString>{{S::DefaultAccountKey::mainCash, QStringLiteral("a1")},
                                                   {S::DefaultAccountKey::banks, QStringLiteral("a2")}}));
    // The body is a bare JSON number, not an object.
    replyJson("GET /journals/next-number", "17");
    EXPECT_EQ(run(opened->nextJournalNumber(isoDay("2024-01-01"))), 17);
    // This path lies outside the company, so the reply's key is the full path.
    replyJson("GET /api/v1/workspaces/w1/currencies",
              R"([{"code":"USD","nameAr":"دولار","nameEn":"Dollar"}])");
    const QList<S::CurrencyInfo> currencies = run(opened->currencies());
    ASSERT_EQ(currencies.size(), 1);
    EXPECT_EQ(currencies[0].nameEn, QStringLiteral("Dollar"));
    EXPECT_FALSE(opened->isAdmin());
    EXPECT_TRUE(books(std::nullopt, true)->isAdmin());
    // One request for each of the three reads above; opening the second books sent none.
    EXPECT_EQ(server.requestCount(), 3u) << "the getters ask nothing";
}

TEST_F(LedgerTest, SalesmenAreTheCachedSalesmanAccountsThatAreNoHeadings) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // Nothing has been loaded yet, so the list is empty and no request is needed to say so.
    EXPECT_TRUE(opened->salesmen().isEmpty());
    serveReference("A");
    // Must come after serveReference(), which sets a reply under the same key and would overwrite
    // this one.
    replyJson(
        "GET /accounts",
        R"([{"id":"s1","code":"1","nameAr":"a","type":"salesman","class":"assets","isGroup":false,"isActive":true},)"
        R"({"id":"s2","code":"2","nameAr":"b","type":"salesman","class":"assets","isGroup":false,"isActive":false},)"
        R"({"id":"h","code":"3","nameAr":"c","type":"salesman","class":"assets","isGroup":true,"isActive":true},)"
        R"({"id":"c","code":"4","nameAr":"d","type":"customer","class":"assets","isGroup":false,"isActive":true}])");
    run(refreshed(opened));
    QList<QString> ids;
    for (const S::AccountInfo &a : opened->salesmen())
        ids.append(a.id);
    // s2 stays although it is inactive; h is left out as a heading and c as a customer.
    EXPECT_EQ(ids, (QList<QString>{QStringLiteral("s1"), QStringLiteral("s2")}));
}

TEST_F(LedgerTest, AChartFileIsReadUnderItsLimit) {
    QTemporaryDir folder;
    const QString fits = folder.filePath(QStringLiteral("fits.csv"));
    const QString large = folder.filePath(QStringLiteral("large.csv"));
    {
        // The block closes both files at its end, so what was written has left the buffer before
        // the import reads it.
        QFile file(fits);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code,name\n1,cash\n");
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit, reached by setting the size without writing the content.
        ASSERT_TRUE(big.resize(kit::chartImportMaxBytes + 1));
    }
    replyJson("POST /accounts/import", R"({"saved":false,"rows":1,"new":0,"unchanged":0,"errors":[]})");
    run(books()->importAccountsFrom(fits, true));
    // The file's bytes are sent as they are, line ends included.
    EXPECT_EQ(server.lastRequest().body, "code,name\n1,cash\n");

    // From here on no request may be sent, so the count at the end covers all three refused files.
    server.clear();
    const std::exception_ptr tooLarge = ended(books()->importAccountsFrom(large, true));
    const auto *refusal = api::errorAs<kit::ServerError>(tooLarge);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, QStringLiteral("client.fileTooLarge"));
    EXPECT_EQ(refusal->args.value(QStringLiteral("size")), QStringLiteral("20"));
    const std::exception_ptr missing =
        ended(books()->importAccountsFrom(folder.filePath(QStringLiteral("none")), true));
    const auto *unreadable = api::errorAs<kit::ServerError>(missing);
    ASSERT_TRUE(unreadable);
    // A missing file gets the same code as one that opens but cannot be read.
    EXPECT_EQ(unreadable->code, QStringLiteral("client.fileUnreadable"));
    // A file that opens but whose first read fails (this process's memory, unmapped at its start) sends
    // nothing either, rather than an empty chart.
    const std::exception_ptr failedRead =
        ended(books()->importAccountsFrom(QStringLiteral("/proc/self/mem"), true));
    const auto *unread = api::errorAs<kit::ServerError>(failedRead);
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->code, QStringLiteral("client.fileUnreadable"));
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
