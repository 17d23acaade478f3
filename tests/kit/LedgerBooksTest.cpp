// The books' ledger methods: account lists, merging and the movement lock, currencies, accounts, parties
// and default accounts, and journal entries, each by the request it sends and what it gives back.
#include "kit/LedgerFixture.h"

#include "core/Coding.h"
#include "core/Operation.h"

#include <QTemporaryDir>

using namespace testing_support;
using namespace kit_testing;

namespace {

using K = S::AccountListKind;

S::JournalView entry(const char *id, qint32 version) {
    S::JournalView view;
    view.id = QString::fromLatin1(id);
    view.version = version;
    return view;
}

S::JournalInput journalInput() {
    S::JournalInput input;
    input.date = QStringLiteral("2024-05-01");
    input.branchId = QStringLiteral("b1");
    input.number = 12;
    return input;
}

TEST_F(LedgerTest, ListsLockAndCurrenciesSendTheirRequests) {
    S::AccountListInput area{
        .name = QStringLiteral("وسط"), .nameEn = std::nullopt, .governorateId = QStringLiteral("g1")};
    const std::vector<SentRequest> rows = {
        {"all lists", [](auto &b) { return ended(b.accountLists()); }, "GET", "/account-lists", ""},
        {"one kind", [](auto &b) { return ended(b.accountLists(K::accountGroup)); }, "GET",
         "/account-lists?kind=accountGroup", ""},
        {"new entry", [area](auto &b) { return ended(b.saveListEntry(area, K::area)); }, "POST",
         "/account-lists?kind=area", R"({"name":"وسط","governorateId":"g1"})"},
        {"entry update sends no kind",
         [area](auto &b) { return ended(b.saveListEntry(area, K::bank, QStringLiteral("e 1"))); }, "PUT",
         "/account-lists/e%201", R"({"name":"وسط","governorateId":"g1"})"},
        {"entry delete", [](auto &b) { return ended(b.deleteListEntry(QStringLiteral("e1"))); }, "DELETE",
         "/account-lists/e1", ""},
        {"lock read", [](auto &b) { return ended(b.closedUntil()); }, "GET", "/movement-lock", ""},
        {"lock", [](auto &b) { return ended(b.closeUntil(isoDay("2024-06-30"))); }, "PUT", "/movement-lock",
         R"({"closedUntil":"2024-06-30"})"},
        {"unlock", [](auto &b) { return ended(b.closeUntil(std::nullopt)); }, "PUT", "/movement-lock", "{}"},
        {"settings", [](auto &b) { return ended(b.currencySettings()); }, "GET", "/currency-settings", ""},
        {"all rates", [](auto &b) { return ended(b.exchangeRates()); }, "GET", "/exchange-rates", ""},
        {"rates of one", [](auto &b) { return ended(b.exchangeRates(QStringLiteral("USD"))); }, "GET",
         "/exchange-rates?currency=USD", ""},
        {"rate delete", [](auto &b) { return ended(b.deleteExchangeRate(QStringLiteral("r1"))); }, "DELETE",
         "/exchange-rates/r1", ""},
        {"preview", [](auto &b) { return ended(b.revaluationPreview(isoDay("2024-12-31"))); }, "GET",
         "/revaluation?date=2024-12-31", ""},
        {"revaluations", [](auto &b) { return ended(b.revaluations()); }, "GET", "/revaluations", ""},
        {"post", [](auto &b) { return ended(b.postRevaluation(isoDay("2024-12-31"))); }, "POST",
         "/revaluations", R"({"date":"2024-12-31"})"},
        {"void", [](auto &b) { return ended(b.voidRevaluation(QStringLiteral("v1"))); }, "POST",
         "/revaluations/v1/void", ""},
    };
    checkRequests(rows, *books());
}

TEST_F(LedgerTest, AccountsPartiesAndLinksSendTheirRequests) {
    S::AccountInput account;
    account.code = QStringLiteral("1.2");
    account.nameAr = QStringLiteral("صندوق");
    S::AccountChange change;
    change.nameAr = QStringLiteral("بنك");
    change._type = S::AccountType::bank;
    change.isActive = true;
    const QMap<S::DefaultAccountKey, std::optional<QString>> links = {
        {S::DefaultAccountKey::mainCash, QStringLiteral("a1")},
        {S::DefaultAccountKey::salesTax, std::nullopt}};
    const std::vector<SentRequest> rows = {
        {"create", [account](auto &b) { return ended(b.createAccount(account)); }, "POST", "/accounts",
         R"({"code":"1.2","nameAr":"صندوق","type":"general","isGroup":false})"},
        {"change", [change](auto &b) { return ended(b.changeAccount(QStringLiteral("a1"), change)); }, "PUT",
         "/accounts/a1", R"({"nameAr":"بنك","type":"bank","isActive":true})"},
        {"delete", [](auto &b) { return ended(b.deleteAccount(QStringLiteral("a1"))); }, "DELETE",
         "/accounts/a1", ""},
        {"balance", [](auto &b) { return ended(b.balance(QStringLiteral("a1"))); }, "GET",
         "/accounts/a1/balance", ""},
        {"branches", [](auto &b) { return ended(b.partyBranches(QStringLiteral("a1"))); }, "GET",
         "/accounts/a1/branches", ""},
        {"branch without code",
         [](auto &b) {
             return ended(b.addPartyBranch(QStringLiteral("فرع"), std::nullopt, QStringLiteral("a1")));
         },
         "POST", "/accounts/a1/branches", R"({"name":"فرع"})"},
        {"branch with code",
         [](auto &b) {
             return ended(b.addPartyBranch(QStringLiteral("فرع"), QStringLiteral("7"), QStringLiteral("a1")));
         },
         "POST", "/accounts/a1/branches", R"({"name":"فرع","code":"7"})"},
        {"branch delete",
         [](auto &b) { return ended(b.deletePartyBranch(QStringLiteral("pb1"), QStringLiteral("a1"))); },
         "DELETE", "/accounts/a1/branches/pb1", ""},
        {"details", [](auto &b) { return ended(b.details(QStringLiteral("a1"))); }, "GET",
         "/accounts/a1/details", ""},
        {"places", [](auto &b) { return ended(b.places()); }, "GET", "/accounts/places", ""},
        {"currencies of the workspace", [](auto &b) { return ended(b.currencies()); }, "GET",
         "/api/v1/workspaces/w1/currencies", ""},
        {"chart file", [](auto &b) { return ended(b.accountsFile(S::ReportFormat::xlsx)); }, "GET",
         "/accounts/file?format=xlsx&language=ar", ""},
        {"import, saving", [](auto &b) { return ended(b.importAccounts("a,b", false)); }, "POST",
         "/accounts/import?checkOnly=false", "a,b"},
        {"import, checking only", [](auto &b) { return ended(b.importAccounts("a,b", true)); }, "POST",
         "/accounts/import?checkOnly=true", "a,b"},
        {"links", [](auto &b) { return ended(b.accountLinks()); }, "GET", "/default-accounts", ""},
        {"links saved", [links](auto &b) { return ended(b.saveAccountLinks(links)); }, "PUT",
         "/default-accounts", R"([{"key":"mainCash","accountId":"a1"},{"key":"salesTax"}])"},
        {"no links", [](auto &b) { return ended(b.saveAccountLinks({})); }, "PUT", "/default-accounts", "[]"},
        {"merge", [](auto &b) { return ended(b.merge(QStringLiteral("a1"), QStringLiteral("a2"))); }, "POST",
         "/accounts/a1/merge", R"({"intoAccountId":"a2"})"},
    };
    checkRequests(rows, *books());
}

TEST_F(LedgerTest, JournalMethodsSendTheirRequests) {
    kit::JournalSearch full;
    full.number = 5;
    full.year = 2024;
    full.month = 3;
    full.date = isoDay("2024-03-09");
    full.author = S::Author{QStringLiteral("u1"), QStringLiteral("Sam")};
    full.total = kit::Decimal::fromString(u"1250.50");
    full.text = QStringLiteral("rent & water");
    const std::vector<SentRequest> rows = {
        {"create", [](auto &b) { return ended(b.saveJournal(journalInput(), std::nullopt)); }, "POST",
         "/journals", R"({"date":"2024-05-01","branchId":"b1","lines":[],"number":12})"},
        {"update carries the version read",
         [](auto &b) { return ended(b.saveJournal(journalInput(), entry("j1", 4))); }, "PUT", "/journals/j1",
         R"({"version":4,"journal":{"date":"2024-05-01","branchId":"b1","lines":[],"number":12}})"},
        {"approve", [](auto &b) { return ended(b.approve(entry("j1", 4))); }, "POST", "/journals/j1/approve",
         R"({"version":4})"},
        {"post", [](auto &b) { return ended(b.post(entry("j1", 5))); }, "POST", "/journals/j1/post",
         R"({"version":5})"},
        {"void",
         [](auto &b) { return ended(b.voidJournal(entry("j1", 6), QStringLiteral("خطأ"), std::nullopt)); },
         "POST", "/journals/j1/void", R"({"version":6,"reason":"خطأ"})"},
        {"void and reverse",
         [](auto &b) {
             return ended(b.voidJournal(entry("j1", 6), QStringLiteral("x"), isoDay("2024-07-01")));
         },
         "POST", "/journals/j1/void", R"({"version":6,"reason":"x","reversalDate":"2024-07-01"})"},
        {"one", [](auto &b) { return ended(b.journal(QStringLiteral("j1"))); }, "GET", "/journals/j1", ""},
        {"first, no year", [](auto &b) { return ended(b.journal(S::JournalStep::first, std::nullopt)); },
         "GET", "/journals/step?go=first", ""},
        {"next from one",
         [](auto &b) { return ended(b.journal(S::JournalStep::next, QStringLiteral("j1"))); }, "GET",
         "/journals/step?go=next&from=j1", ""},
        {"number", [](auto &b) { return ended(b.nextJournalNumber(isoDay("2024-05-01"))); }, "GET",
         "/journals/next-number?date=2024-05-01", ""},
        {"authors", [](auto &b) { return ended(b.journalAuthors()); }, "GET", "/journals/authors", ""},
        {"empty search", [](auto &b) { return ended(b.journals(kit::JournalSearch(), 1)); }, "GET",
         "/journals?page=1&pageSize=100", ""},
        {"full search", [full](auto &b) { return ended(b.journals(full, 3)); }, "GET",
         "/journals?number=5&year=2024&month=3&from=2024-03-09&to=2024-03-09&authorId=u1&total=1250.5"
         "&text=rent%20%26%20water&page=3&pageSize=100",
         ""},
        {"file", [](auto &b) { return ended(b.journalFile(QStringLiteral("j1"), S::ReportFormat::pdf)); },
         "GET", "/journals/j1/file?format=pdf&language=ar", ""},
        {"lines read from a file", [](auto &b) { return ended(b.readJournalLines("a,b")); }, "POST",
         "/journals/read-lines", "a,b"},
    };
    checkRequests(rows, *books());

    // Within the open year the step stays inside it.
    S::FiscalYearInfo year;
    year.startDate = QStringLiteral("2024-01-01");
    year.endDate = QStringLiteral("2024-12-31");
    checkRequests(
        {{"first, in a year", [](auto &b) { return ended(b.journal(S::JournalStep::first, std::nullopt)); },
          "GET", "/journals/step?go=first&since=2024-01-01&until=2024-12-31", ""}},
        *books(year));
    EXPECT_TRUE(kit::JournalSearch().isEmpty());
    kit::JournalSearch blank;
    blank.text = QStringLiteral(" ");
    EXPECT_FALSE(blank.isEmpty());
}

QCoro::Task<void> refreshed(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->refresh();
}

TEST_F(LedgerTest, ChangesReloadTheListsAndAFailedReloadStillReportsTheChange) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    serveReference("A");
    run(refreshed(opened));
    serveReference("B");
    replyJson("POST /accounts/a1/merge", R"({"documents":42})");
    replyJson("POST /accounts", R"({"id":"n","code":"9","nameAr":"x","type":"general","class":"assets",)"
                                R"("isGroup":false,"isActive":true})");
    reply("DELETE /accounts/a1", ScriptedReply::empty(204));
    replyJson("POST /cost-centres", R"({"id":"cc","code":"1","nameAr":"x","isActive":true})");
    replyJson("POST /accounts/import", R"({"saved":true,"rows":3,"new":3,"unchanged":0,"errors":[]})");

    server.clear();
    const kit::Changed<qint64> merged = run(opened->merge(QStringLiteral("a1"), QStringLiteral("a2")));
    EXPECT_EQ(merged.value, 42);
    EXPECT_TRUE(merged.listsCurrent());
    EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-B")) << "reloaded before the count came back";
    const std::vector<std::string> order = sent();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "POST /accounts/a1/merge");
    EXPECT_EQ(order[1], "GET /accounts");

    // The server took each change; the failed reload leaves the lists as they were and says so.
    struct Row {
        std::string name;
        std::function<std::exception_ptr(const kit::CompanyBooks &)> change;
    };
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
        serveReference("A");
        run(refreshed(opened));
        serveReference("C");
        fail("GET /branches");
        const std::exception_ptr failure = row.change(*opened);
        const auto *refusal = api::errorAs<kit::ServerError>(failure);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code, QStringLiteral("auth.forbidden"));
        EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-A"));
        fail("");
    }

    // A change the server refused reloads nothing; an unsaved import neither.
    server.clear();
    EXPECT_TRUE(ended(opened->changeAccount(QStringLiteral("zz"), S::AccountChange())));
    replyJson("POST /accounts/import", R"({"saved":false,"rows":3,"new":0,"unchanged":0,"errors":[]})");
    const kit::Changed<S::ImportResult> checked = run(opened->importAccounts("a", true));
    EXPECT_FALSE(checked.value.saved);
    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT /accounts/zz", "POST /accounts/import?checkOnly=true"}));
}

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
        EXPECT_EQ(server.requestCount(), 1u) << "nothing reloaded after a wrong answer";
        if (!row.expected) {
            const auto *mayBeMade = api::errorAs<kit::ServerError>(error);
            ASSERT_TRUE(mayBeMade);
            EXPECT_EQ(mayBeMade->code, QStringLiteral("client.unanswered"));
            continue;
        }
        const auto *unexpected = api::errorAs<api::UnexpectedResponseStatus>(error);
        ASSERT_TRUE(unexpected);
        EXPECT_EQ(unexpected->expectedStatus, QString::fromLatin1(row.expected));
        EXPECT_EQ(kit::Texts::shared().error(error), kit::Texts::shared()(u"error.client.badReply"));
    }
}

TEST_F(LedgerTest, ResultsComeBackAsTheServerSentThem) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    replyJson("GET /default-accounts",
              R"([{"key":"mainCash","accountId":"a1"},{"key":"salesTax"},)"
              R"({"key":"banks","accountId":"a2"},{"key":"banks","accountId":"a3"}])");
    EXPECT_EQ(run(opened->accountLinks()),
              (QMap<S::DefaultAccountKey, QString>{{S::DefaultAccountKey::mainCash, QStringLiteral("a1")},
                                                   {S::DefaultAccountKey::banks, QStringLiteral("a2")}}));
    replyJson("GET /journals/next-number", "17");
    EXPECT_EQ(run(opened->nextJournalNumber(isoDay("2024-01-01"))), 17);
    replyJson("GET /api/v1/workspaces/w1/currencies",
              R"([{"code":"USD","nameAr":"دولار","nameEn":"Dollar"}])");
    const QList<S::CurrencyInfo> currencies = run(opened->currencies());
    ASSERT_EQ(currencies.size(), 1);
    EXPECT_EQ(currencies[0].nameEn, QStringLiteral("Dollar"));
    EXPECT_FALSE(opened->isAdmin());
    EXPECT_TRUE(books(std::nullopt, true)->isAdmin());
    EXPECT_EQ(server.requestCount(), 3u) << "the getters ask nothing";
}

TEST_F(LedgerTest, SalesmenAreTheCachedSalesmanAccountsThatAreNoHeadings) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    EXPECT_TRUE(opened->salesmen().isEmpty());
    serveReference("A");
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
    EXPECT_EQ(ids, (QList<QString>{QStringLiteral("s1"), QStringLiteral("s2")}));
}

TEST_F(LedgerTest, AChartFileIsReadUnderItsLimit) {
    QTemporaryDir folder;
    const QString fits = folder.filePath(QStringLiteral("fits.csv"));
    const QString large = folder.filePath(QStringLiteral("large.csv"));
    {
        QFile file(fits);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("code,name\n1,cash\n");
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kit::chartImportMaxBytes + 1));
    }
    replyJson("POST /accounts/import", R"({"saved":false,"rows":1,"new":0,"unchanged":0,"errors":[]})");
    run(books()->importAccountsFrom(fits, true));
    EXPECT_EQ(server.lastRequest().body, "code,name\n1,cash\n");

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
