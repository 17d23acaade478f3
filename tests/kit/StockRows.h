// The stock books tests' fixture and table runner, shared by their two units.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/stock/ItemCards.h"
#include "core/Coding.h"
#include "items/Operations.h"
#include "kit/BooksRows.h"
#include "support/ApiFixture.h"
#include "support/Printing.h"

namespace stock_books_testing {

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

// The tests rely on the id i1 and version 7 in their expected requests, so a change here has to be
// made there as well.
inline const std::string viewJson =
    R"({"id":"i1","number":1,"version":7,"card":{"code":"A1","name":"Bolt","prices":{}},)"
    R"("codes":[],"purchaseWithTax":"1"})";

// One table row, filled by position. A missing body means the body isn't compared, not that it
// must be empty.
struct Row {
    const char *name;
    std::function<QCoro::Task<void>(Books)> call;
    ScriptedReply reply;
    std::string method;
    std::string target; // below the company
    std::optional<std::string> body = std::nullopt;
    std::string accept = "application/json";
};

class StockBooksTest : public BooksFixture {
protected:
    // Runs each row against books() with that row's reply and compares the one request recorded.
    void check(const std::vector<Row> &rows) {
        for (const Row &r : rows) {
            SCOPED_TRACE(r.name);
            auth.onAuthorised([reply = r.reply](const RecordedRequest &) { return reply; });
            // Cleared for every row, so the count and the last request belong to this call alone.
            server.clear();
            const auto outcome = settle(r.call(books()));
            // A failed call is reported with its message and the next row still runs.
            if (outcome->error) {
                try {
                    std::rethrow_exception(outcome->error);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "failed: " << e.what();
                }
                continue;
            }
            // A wrong number of requests ends the whole table, since there may be no request to
            // compare.
            ASSERT_EQ(server.requestCount(), 1u);
            const RecordedRequest sent = server.lastRequest();
            EXPECT_EQ(sent.method, r.method);
            EXPECT_EQ(sent.target, base + r.target);
            EXPECT_EQ(sent.header("Accept"), r.accept);
            if (r.body) {
                EXPECT_TRUE(sameJson(sent.body, *r.body)) << sent.body;
            }
        }
    }
};

inline kit::Day day(const char16_t *iso) {
    // The text must be a valid date, because the result is dereferenced unchecked.
    return *kit::Day::fromIso(iso);
}

} // namespace stock_books_testing
