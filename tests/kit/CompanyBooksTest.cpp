// The open company's core: reloading its reference data, the working day, the default report filter, the
// permission test, the cheques falling due, and the stores and item lists read afresh on every call.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "kit/BooksFixture.h"
#include "support/Async.h"
#include "support/Printing.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

// It must name the same workspace and company as the fixture's books, since the handlers cut its
// length off each request's path.
const std::string base = "/api/v1/workspaces/w1/companies/c1";

// The coroutine holds its own share of the books, so they live until the reload has finished even
// if the caller lets go of them.
QCoro::Task<void> refreshed(std::shared_ptr<kit::CompanyBooks> books) {
    co_await books->refresh();
}

QCoro::Task<S::DueCheques> dueBy(std::shared_ptr<kit::CompanyBooks> books, kit::Day until) {
    S::DueCheques due = co_await books->dueCheques(until);
    co_return due;
}

// For literals that are real days: the result of the parse is dereferenced without a check.
kit::Day day(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

// The dates are passed on as plain text, so a test can give a year whose start or end is no day at
// all.
S::FiscalYearInfo year(const char *start, const char *end) {
    S::FiscalYearInfo y;
    y.id = QStringLiteral("y1");
    y.startDate = QString::fromLatin1(start);
    y.endDate = QString::fromLatin1(end);
    return y;
}

// The replies of one reload, by path below the company; `tag` marks every record so that two loads differ.
std::map<std::string, std::string> referenceReplies(const std::string &tag, const std::string &currency) {
    // With tag "A" the ids are acc-A, br-A, cc-A and u-A. The keys are the five paths a reload
    // asks for, and a test that changes one reply replaces the value under its key.
    return {
        {"/accounts", R"([{"id":"acc-)" + tag +
                          R"(","code":"1","nameAr":"أصول","type":"general","class":"assets",)"
                          R"("isGroup":true,"isActive":true}])"},
        {"/branches", R"([{"id":"br-)" + tag + R"(","code":"01","nameAr":"الرئيسي","isActive":true}])"},
        {"/cost-centres", R"([{"id":"cc-)" + tag + R"(","code":"9","nameAr":"مركز","isActive":false}])"},
        {"/user-defaults/mine", R"({"userId":"u-)" + tag + R"(","storeId":"st1"})"},
        {"/currency-settings", R"({"baseCurrency":"JOD","reportingCurrency":")" + currency + R"("})"},
    };
}

class CompanyBooksTest : public BooksFixture {
protected:
    // Serves one reload; the request to `failing` (a path below the company) is refused.
    void serve(std::map<std::string, std::string> replies, const std::string &failing = {}) {
        // The replies are captured by value because the handler is called after serve has
        // returned. The refused path is tested first, so it wins over a reply the map may hold for
        // it. A path that is not in the map gets a 404, so a request the test did not foresee
        // makes the reload fail.
        auth.onAuthorised([replies, failing](const RecordedRequest &request) {
            const std::string below = request.path.substr(base.size());
            if (below == failing)
                return ScriptedReply::error(403, "auth.forbidden");
            const auto found = replies.find(below);
            return found == replies.end() ? ScriptedReply::error(404, "notFound")
                                          : ScriptedReply::json(200, found->second);
        });
    }
};

TEST_F(CompanyBooksTest, RefreshLoadsTheReferenceDataInTurn) {
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    EXPECT_TRUE(opened->accounts().isEmpty());
    EXPECT_TRUE(opened->branches().isEmpty());
    EXPECT_TRUE(opened->costCentres().isEmpty());
    EXPECT_FALSE(opened->mine());
    EXPECT_FALSE(opened->reportingCurrency());
    EXPECT_EQ(opened->userName(), QStringLiteral("Sam Carter")) << "the display name, not the user name";
    // The fixture clears the requests of the sign-in in SetUp, so a count of zero speaks for the
    // books alone.
    EXPECT_EQ(server.requestCount(), 0u) << "nothing is loaded at creation";

    serve(referenceReplies("A", "USD"));
    run(refreshed(opened));
    std::vector<std::string> paths;
    for (const RecordedRequest &r : server.requests())
        paths.push_back(r.method + " " + r.target);
    // Comparing the whole list fixes the order as well as the number of requests, and shows that
    // none of them carries a query.
    EXPECT_EQ(paths, (std::vector<std::string>{"GET " + base + "/accounts", "GET " + base + "/branches",
                                               "GET " + base + "/cost-centres",
                                               "GET " + base + "/user-defaults/mine",
                                               "GET " + base + "/currency-settings"}));
    ASSERT_EQ(opened->accounts().size(), 1);
    EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-A"));
    EXPECT_EQ(opened->branches()[0].id, QStringLiteral("br-A"));
    EXPECT_EQ(opened->costCentres()[0].id, QStringLiteral("cc-A"));
    EXPECT_EQ(opened->mine()->userId, QStringLiteral("u-A"));
    EXPECT_EQ(opened->mine()->storeId, QStringLiteral("st1"));
    EXPECT_EQ(opened->reportingCurrency(), QStringLiteral("USD"));

    // A company without a reporting currency clears it.
    std::map<std::string, std::string> without = referenceReplies("A", "");
    // The books still hold USD from the first load, so ending with none shows that the reload
    // overwrites the old value and does not just skip a missing one.
    without["/currency-settings"] = R"({"baseCurrency":"JOD"})";
    serve(without);
    run(refreshed(opened));
    EXPECT_EQ(opened->reportingCurrency(), std::nullopt);
}

// A reload puts the accounts, branches, cost centres and user defaults in place together, once all
// four have arrived, and the currency after them. When the cost centres are refused, the new
// accounts and branches have already been read, yet the books still show those of load A. When the
// currency is refused, the four are already those of load B. This keeps screens from mixing
// records of two loads.
TEST_F(CompanyBooksTest, AFailedReloadKeepsTheFirstFourTogether) {
    struct Row {
        std::string failing;
        bool referenceReplaced;
    };
    const std::vector<Row> rows = {
        {"/accounts", false},           {"/branches", false},         {"/cost-centres", false},
        {"/user-defaults/mine", false}, {"/currency-settings", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.failing);
        // New books for each row, loaded once in full, so that the second reload has something to
        // keep or replace.
        const std::shared_ptr<kit::CompanyBooks> opened = books();
        serve(referenceReplies("A", "USD"));
        run(refreshed(opened));

        serve(referenceReplies("B", "EUR"), row.failing);
        // The pointer taken from the error below points into it, so the error needs a name that
        // lives as long as the checks.
        const std::exception_ptr error = failure(refreshed(opened));
        const auto *refused = api::errorAs<kit::ServerError>(error);
        ASSERT_TRUE(refused) << "the client's wrapper is taken off";
        EXPECT_EQ(refused->code, QStringLiteral("auth.forbidden"));

        const QString tag = row.referenceReplaced ? QStringLiteral("B") : QStringLiteral("A");
        EXPECT_EQ(opened->accounts()[0].id, QStringLiteral("acc-") + tag);
        EXPECT_EQ(opened->branches()[0].id, QStringLiteral("br-") + tag);
        EXPECT_EQ(opened->costCentres()[0].id, QStringLiteral("cc-") + tag);
        EXPECT_EQ(opened->mine()->userId, QStringLiteral("u-") + tag);
        // USD stays in every row: the request for the currency is either refused itself or comes
        // after the one that was.
        EXPECT_EQ(opened->reportingCurrency(), QStringLiteral("USD"));
    }
}

TEST_F(CompanyBooksTest, WorkingDayAndReportFilterFollowTheOpenYear) {
    struct Row {
        std::string name;
        std::optional<S::FiscalYearInfo> open;
        const char *today;
        const char *workingDay;
        const char *from; // the filter's period
        const char *to;
    };
    const S::FiscalYearInfo y2024 = year("2024-01-01", "2024-12-31");
    // Inside the open year the working day is today, and outside it, before or after, the year's
    // last day. The period runs from the year's start to the end of the month before today:
    // 2024-06-15 gives 2024-01-01 to 2024-05-31. In the first month no full month has passed, so
    // it is the whole year before. Outside the year it is the whole open year, which is why
    // 2024-12-31 ends in November but 2025-03-10 ends in December.
    const std::vector<Row> rows = {
        {"within the year", y2024, "2024-06-15", "2024-06-15", "2024-01-01", "2024-05-31"},
        {"on its first day", y2024, "2024-01-01", "2024-01-01", "2023-01-01", "2023-12-31"},
        {"on its last day", y2024, "2024-12-31", "2024-12-31", "2024-01-01", "2024-11-30"},
        {"after it ended", y2024, "2025-03-10", "2024-12-31", "2024-01-01", "2024-12-31"},
        {"before it began", y2024, "2023-12-01", "2024-12-31", "2024-01-01", "2024-12-31"},
        {"no year", std::nullopt, "2025-03-15", "2025-03-15", "2025-01-01", "2025-02-28"},
        {"no year, in January", std::nullopt, "2025-01-20", "2025-01-20", "2024-01-01", "2024-12-31"},
        {"an end that is no day", year("2024-01-01", "2024-13-01"), "2025-03-10", "2025-03-10", "2025-01-01",
         "2025-02-28"},
        {"a start that is no day", year("first", "2024-12-31"), "2025-03-10", "2024-12-31", "2025-01-01",
         "2025-02-28"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<kit::CompanyBooks> opened = books(row.open);
        // Today is handed in, so the rows do not depend on the clock. In the last two rows an
        // unreadable end counts as no open year. An unreadable start still lets the working day
        // fall back to the year's end, while the period goes by the calendar year of today,
        // 2025-01-01 to 2025-02-28.
        EXPECT_EQ(opened->workingDayOn(day(row.today)).iso(), QString::fromLatin1(row.workingDay));
        const kit::ReportFilter filter = opened->reportFilterOn(day(row.today));
        EXPECT_EQ(filter.from.iso(), QString::fromLatin1(row.from));
        EXPECT_EQ(filter.to.iso(), QString::fromLatin1(row.to));
        EXPECT_EQ(filter.branchId, std::nullopt);
        EXPECT_EQ(filter.costCentreId, std::nullopt);
        EXPECT_FALSE(filter.inReportingCurrency);
    }
    // The forms without a day go by the clock. With no open year the books' filter is the same as
    // a filter made on its own.
    EXPECT_EQ(books()->workingDay(), kit::Day::today());
    EXPECT_EQ(books()->reportFilter(), kit::ReportFilter());
}

TEST_F(CompanyBooksTest, PermissionsMatchExactly) {
    const std::shared_ptr<kit::CompanyBooks> granted =
        books(std::nullopt, {QStringLiteral("accounts.manage"), QStringLiteral("treasury.view")});
    EXPECT_TRUE(granted->can(QStringLiteral("accounts.manage")));
    EXPECT_TRUE(granted->can(QStringLiteral("treasury.view")));
    // Another case, a longer key, a bare prefix and wildcards are all refused: a key is compared
    // whole, and a star has no special meaning.
    for (const char *key : {"Accounts.manage", "accounts.manage.all", "accounts", "accounts.*", "*", ""})
        EXPECT_FALSE(granted->can(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(books()->can(QStringLiteral("accounts.manage")));
}

TEST_F(CompanyBooksTest, DueChequesAsksUpToTheDay) {
    auth.onAuthorised([](const RecordedRequest &) {
        return ScriptedReply::json(200, R"({"issuedOutstanding":{"count":2,"amount":"150.500"},)"
                                        R"("receivedInSafe":{"count":0,"amount":"0"},)"
                                        R"("receivedUnderCollection":{"count":1,"amount":"20"}})");
    });
    const S::DueCheques due = run(dueBy(books(), day("2024-06-30")));
    // The handler gives the same reply whatever the path, so this line is what checks the request.
    EXPECT_EQ(server.lastRequest().target, base + "/cheques/due?until=2024-06-30");
    EXPECT_EQ(due.issuedOutstanding.count, 2);
    // The amount stays the server's text, with its last zero, and is not turned into a number on
    // the way.
    EXPECT_EQ(due.issuedOutstanding.amount, QStringLiteral("150.500"));
    EXPECT_EQ(due.receivedUnderCollection.count, 1);

    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(404, "notFound"); });
    const std::exception_ptr failed = failure(dueBy(books(), day("2024-06-30")));
    const auto *error = api::errorAs<kit::ServerError>(failed);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QStringLiteral("notFound"));
}

} // namespace

namespace {

// Both reads are started before either is awaited, so their requests can be under way together.
// Awaiting the first before starting the second would only test one call after another. The
// function is taken by value because it holds the books, which must outlive both reads. The pair
// is in the order of the calls, not of the replies.
template <class T> QCoro::Task<std::pair<T, T>> twoAtOnce(std::function<QCoro::Task<T>()> read) {
    QCoro::Task<T> first = read();
    QCoro::Task<T> second = read();
    T one = co_await std::move(first);
    T other = co_await std::move(second);
    co_return std::pair<T, T>{std::move(one), std::move(other)};
}

} // namespace

// The books keep no copy of the stores or the item lists: every call asks the server, two at once as well
// as one after the other, so each screen offers what the server holds as it opens.
TEST_F(CompanyBooksTest, EveryCallForTheStoresOrTheItemListsAsksTheServer) {
    // The counts and their lock are shared with the handler, which stays installed in the fixture
    // after the test's own variables are gone.
    std::shared_ptr<std::map<std::string, int>> reads = std::make_shared<std::map<std::string, int>>();
    std::shared_ptr<std::mutex> guard = std::make_shared<std::mutex>();
    auth.onAuthorised([reads, guard](const RecordedRequest &request) {
        const std::string below = request.path.substr(kit_testing::base.size());
        int n = 0;
        {
            const std::lock_guard<std::mutex> lock(*guard);
            // The count is raised and read under one lock, so two requests that arrive together
            // get different numbers.
            n = ++(*reads)[below];
        }
        // The number goes into the id, so st1, st2 and st3 tell which read a list came from.
        const std::string tag = std::to_string(n);
        if (below == "/stores")
            return ScriptedReply::json(200,
                                       R"([{"id":"st)" + tag +
                                           R"(","number":1,"nameAr":"م","branchId":"br","isActive":true}])");
        if (below == "/item-lists")
            return ScriptedReply::json(200, R"([{"id":"u)" + tag +
                                                R"(","kind":"unit","number":"1","name":"kg"}])");
        return ScriptedReply::error(404, "notFound");
    });
    const auto readsOf = [&](const std::string &below) {
        const std::lock_guard<std::mutex> lock(*guard);
        return (*reads)[below];
    };
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    // Which of the two calls gets st1 and which st2 is not fixed, so the test compares the two
    // lists with each other and not with given ids.
    const auto stores = run(twoAtOnce<QList<S::StoreInfo>>([opened] { return opened->stores(); }));
    const auto lists = run(twoAtOnce<QList<S::ItemListInfo>>([opened] { return opened->itemLists(); }));
    EXPECT_EQ(readsOf("/stores"), 2);
    EXPECT_EQ(readsOf("/item-lists"), 2);
    const QList<S::StoreInfo> storesLater = run(opened->stores());
    const QList<S::ItemListInfo> listsLater = run(opened->itemLists());
    EXPECT_EQ(readsOf("/stores"), 3);
    EXPECT_EQ(readsOf("/item-lists"), 3);
    ASSERT_EQ(storesLater.size(), 1);
    // The third read gives st3. A list kept from the first two calls would show st1 or st2.
    EXPECT_EQ(storesLater[0].id, QStringLiteral("st3")) << "what the server holds now";
    ASSERT_EQ(listsLater.size(), 1);
    EXPECT_EQ(listsLater[0].id, QStringLiteral("u3"));
    // Had the second caller been handed the read already under way, both lists would carry the
    // same id.
    EXPECT_NE(stores.first, stores.second);
    EXPECT_NE(lists.first, lists.second);
}

// A read that fails leaves nothing behind: the next caller reads again.
TEST_F(CompanyBooksTest, AFailedReadOfTheStoresIsReadAgainNextTime) {
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);
    auth.onAuthorised([reads](const RecordedRequest &) {
        // The first request alone is refused. The counter is atomic because the handler may run on
        // another thread than the test.
        if (++*reads == 1)
            return ScriptedReply::error(500, "server.error");
        return ScriptedReply::json(
            200, R"([{"id":"st1","number":1,"nameAr":"م","branchId":"br","isActive":true}])");
    });
    const std::shared_ptr<kit::CompanyBooks> opened = books();
    EXPECT_TRUE(failure(opened->stores()));
    EXPECT_EQ(run(opened->stores()).size(), 1);
    EXPECT_EQ(run(opened->stores()).size(), 1);
    // One refused read and two good ones make 3. The failed call did not ask again by itself, and
    // the first good list was not kept for the last call.
    EXPECT_EQ(reads->load(), 3) << "each call asks the server";
}
