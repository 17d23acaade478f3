// The books' ledger methods: account lists, merging and the movement lock, currencies, accounts, parties
// and default accounts, and journal entries, each by the request it sends. What they give back is in
// LedgerRepliesTest.cpp.
#include "kit/LedgerRows.h"

using namespace ledger_testing;

namespace {

// Each row holds a call and the method, target and body it must send. The table pins where a value
// travels, in the path, the query or the body, and what happens to a value that is not given.
TEST_F(LedgerTest, ListsLockAndCurrenciesSendTheirRequests) {
    // The missing English name must be left out of the body, not sent as null, so only `name` and
    // `governorateId` are expected.
    S::AccountListInput area{
        .name = QStringLiteral("وسط"), .nameEn = std::nullopt, .governorateId = QStringLiteral("g1")};
    // The kind goes into the query of a new entry only; an update is addressed by its id, whose
    // space becomes %20. Unlocking still sends a JSON object, but one without `closedUntil`, while
    // voiding a revaluation sends no body at all.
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
    // The temporary pointer from books() lives until this whole statement ends, so the reference
    // stays valid while the rows run.
    checkRequests(rows, *books());
}

// Several of these calls reload the lists once they succeed. No reply is set up here, so each gets
// a 404 and stops after its own request, which keeps the count at the one request that
// checkRequests demands. A reply added for one of those changes would break that count.
TEST_F(LedgerTest, AccountsPartiesAndLinksSendTheirRequests) {
    // Only the code and the Arabic name are set; the type `general` and the false `isGroup` in the
    // expected body are the defaults of the input.
    S::AccountInput account;
    account.code = QStringLiteral("1.2");
    account.nameAr = QStringLiteral("صندوق");
    S::AccountChange change;
    change.nameAr = QStringLiteral("بنك");
    // The member has a leading underscore, but its key in the body is plain `type`.
    change._type = S::AccountType::bank;
    change.isActive = true;
    // A key without an account is still sent, as an entry with no `accountId`, so it differs from
    // a key missing from the map. The map is walked in key order, which fixes the order of the
    // expected array.
    const QMap<S::DefaultAccountKey, std::optional<QString>> links = {
        {S::DefaultAccountKey::mainCash, QStringLiteral("a1")},
        {S::DefaultAccountKey::salesTax, std::nullopt}};
    // The currencies belong to the workspace, so their target is the full path and not one below
    // the company. The imports send the file's bytes unchanged: "a,b" is not JSON and is compared
    // byte for byte. Saving no links sends an empty array, not an empty body.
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
             // The account id is the last argument but comes first in the path. Without a code the
             // key is left out of the body.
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

// The journal calls: saving and the steps of an entry's life, moving between entries, searching,
// and files. The calls that change a saved entry take the entry itself, which gives both the id
// for the path and the version for the body.
TEST_F(LedgerTest, JournalMethodsSendTheirRequests) {
    kit::JournalSearch full;
    full.number = 5;
    full.year = 2024;
    full.month = 3;
    // A single day is sent as a range that starts and ends on it: `from` and `to` are both
    // 2024-03-09. The year and month go along beside it.
    full.date = isoDay("2024-03-09");
    // Only the id reaches the query, as authorId=u1; the name is not sent.
    full.author = S::Author{QStringLiteral("u1"), QStringLiteral("Sam")};
    // The trailing zero does not survive: the query says total=1250.5.
    full.total = kit::Decimal::fromString(u"1250.50");
    // The ampersand must be sent as %26, since a bare one would end the text and start another
    // query parameter.
    full.text = QStringLiteral("rent & water");
    // Without a saved entry saveJournal() posts the bare journal; with one it puts the journal
    // inside an object beside the version. An empty search still sends the page and its size.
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
             // The day given here is what adds `reversalDate`; the row above passes none and its
             // body has no such key.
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
    // These books have no fiscal year, so the step targets in the table carry no `since` or
    // `until`.
    checkRequests(rows, *books());

    // Within the open year the step stays inside it.
    S::FiscalYearInfo year;
    // The first and last day of the year become `since` and `until` of the step, both inclusive of
    // the text as given here.
    year.startDate = QStringLiteral("2024-01-01");
    year.endDate = QStringLiteral("2024-12-31");
    // The same call as in the table, now on books opened with a year: only the query differs. The
    // runner clears the recorded requests before each row, so the earlier ones do not count.
    checkRequests(
        {{"first, in a year", [](auto &b) { return ended(b.journal(S::JournalStep::first, std::nullopt)); },
          "GET", "/journals/step?go=first&since=2024-01-01&until=2024-12-31", ""}},
        *books(year));
    EXPECT_TRUE(kit::JournalSearch().isEmpty());
    kit::JournalSearch blank;
    // A space counts as text: isEmpty() does not trim, so this search is not an empty one.
    blank.text = QStringLiteral(" ");
    EXPECT_FALSE(blank.isEmpty());
}

} // namespace
