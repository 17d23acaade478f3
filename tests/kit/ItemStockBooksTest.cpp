// The stock of one item through the open company: the request it sends and the reply it reads, and a
// refusal reaching the caller as the server's error; the stores' permission question.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "kit/BooksFixture.h"
#include "support/ApiFixture.h"
#include "support/Printing.h"

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

// Both arguments are held by value in the coroutine's frame, so they stay valid while the request
// suspends it, even if the caller passed temporaries.
QCoro::Task<S::ItemStock> stockOf(std::shared_ptr<kit::CompanyBooks> books, QString itemId) {
    S::ItemStock stock = co_await books->itemStock(std::move(itemId));
    co_return stock;
}

class ItemStockBooksTest : public BooksFixture {};

TEST_F(ItemStockBooksTest, ReadsTheStockOfOneItem) {
    // Store number 2 comes before number 1 in this reply, which lets the check on the first store
    // show that the reply's order is kept and not sorted by number.
    auth.onAuthorised([](const RecordedRequest &) {
        return ScriptedReply::json(200, R"({"itemId": "i 1", "available": "12.50", "cost": "3",
            "stores": [{"storeId": "s2", "number": 2, "quantity": "10.5"},
                       {"storeId": "s1", "number": 1, "quantity": "2"}]})");
    });
    const S::ItemStock stock = run(stockOf(books(), QStringLiteral("i 1")));
    // Quantities stay text, digit for digit: 12.50 keeps its last zero.
    EXPECT_EQ(stock.available, QStringLiteral("12.50"));
    EXPECT_EQ(stock.cost, QStringLiteral("3"));
    ASSERT_EQ(stock.stores.size(), 2);
    EXPECT_EQ(stock.stores[0], (S::StoreQuantity{QStringLiteral("s2"), 2, QStringLiteral("10.5")}));
    const std::vector<RecordedRequest> sent = server.requests();
    // A single request brings the item and its stores together; stopping here on another count
    // also keeps sent[0] from reading an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    // The space in the id has to be escaped within the path: "i 1" becomes i, %20 and 1.
    EXPECT_EQ(sent[0].target, "/api/v1/workspaces/w1/companies/c1/stock/items/i%201");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");

    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(404, "item.notFound"); });
    const std::exception_ptr error = failure(stockOf(books(), QStringLiteral("gone")));
    const auto *refused = api::errorAs<kit::ServerError>(error);
    // Null would mean that the failure was not a ServerError, and the next line reads through this
    // pointer.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->code, QStringLiteral("item.notFound"));
}

// The journal and voucher screens ask the company's permissions through their stores.
TEST_F(ItemStockBooksTest, StoresAnswerPermissionsExactly) {
    const std::shared_ptr<kit::CompanyBooks> open = books(std::nullopt, {QStringLiteral("journals.edit")});
    const kit::JournalStore &journals = *open;
    const kit::VoucherStore &vouchers = *open;
    EXPECT_TRUE(journals.can(QStringLiteral("journals.edit")));
    EXPECT_FALSE(journals.can(QStringLiteral("Journals.edit")));
    EXPECT_FALSE(vouchers.can(QStringLiteral("treasury.vouchers")));
    EXPECT_FALSE(static_cast<const kit::JournalStore &>(*books()).can(QStringLiteral("journals.edit")));
}

} // namespace
