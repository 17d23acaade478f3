// The list criteria and report options: when they count as empty, and when the stock report's and the plan
// reports' further options are in use.
#include "AccountingKit/drafts/Searches.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// A single field moved off its initial value is enough to make a search count as in use, however
// little that value would narrow the list.
TEST(SearchesTest, EmptyOnlyWhenEveryFieldIsAsMade) {
    EXPECT_TRUE(kit::OrderSearch().isEmpty());
    kit::OrderSearch order;
    // False is a filter in its own right here, so the field has to tell "not set" from "set to
    // false".
    order.isConverted = false;
    EXPECT_FALSE(order.isEmpty());

    kit::StockVoucherSearch stock;
    stock.text = u" "_s; // a blank is still a search
    EXPECT_FALSE(stock.isEmpty());
    EXPECT_TRUE(kit::StockVoucherSearch().isEmpty());

    kit::VoucherSearch voucher;
    EXPECT_TRUE(voucher.isEmpty());
    voucher.text = u" "_s;
    EXPECT_FALSE(voucher.isEmpty());

    EXPECT_EQ(kit::ChequeChoices(), (kit::ChequeChoices{false, false, false}));
    EXPECT_NE(kit::ChequeChoices(), (kit::ChequeChoices{false, false, true}));
}

TEST(SearchesTest, StockOptionsBeyondTheFirstSheet) {
    // Text, store, show and sort may all be set without hasMore() turning true; they form the base
    // for the cases below.
    kit::StockOptions options;
    options.text = u"x"_s;
    options.storeId = u"s1"_s;
    options.show = S::StockShow::positive;
    options.sort = S::StockSort::available;
    EXPECT_FALSE(options.hasMore());
    // Each case sets one further option, so an option that hasMore() leaves out fails by itself.
    // The blank location counts too: the text is not trimmed first.
    std::vector<std::function<void(kit::StockOptions &)>> more = {
        [](kit::StockOptions &o) { o.onlyActive = true; },
        [](kit::StockOptions &o) { o.lists[S::ItemListKind::colour] = u"red"_s; },
        [](kit::StockOptions &o) { o.idleTo = day("2024-01-01"); },
        [](kit::StockOptions &o) { o.store2Id = u"s2"_s; },
        [](kit::StockOptions &o) { o.location = u" "_s; },
    };
    for (const auto &change : more) {
        // A fresh copy per case keeps changes from adding up, otherwise the first one would make
        // the rest pass.
        kit::StockOptions changed = options;
        change(changed);
        EXPECT_TRUE(changed.hasMore());
    }
}

TEST(SearchesTest, PlanReportOptionsBeyondTheFirstSheet) {
    kit::PlanReportOptions options;
    options.text = u"Omar"_s;
    options.showFinished = true;
    options.sort = S::PlanReportSort::date;
    EXPECT_FALSE(options.hasMore());
    // One end of a range is enough, and a lower end of 0 is still a set end, not an absent one.
    std::vector<std::function<void(kit::PlanReportOptions &)>> more = {
        [](kit::PlanReportOptions &o) { o.due.to = day("2024-01-31"); },
        [](kit::PlanReportOptions &o) { o.guarantee.from = dec("0"); },
        [](kit::PlanReportOptions &o) { o.numberTo = 9; },
        [](kit::PlanReportOptions &o) { o.chequeNumber = u" "_s; },
    };
    for (const auto &change : more) {
        kit::PlanReportOptions changed = options;
        change(changed);
        EXPECT_TRUE(changed.hasMore());
    }
    // Amount ends compare by value.
    kit::PlanReportOptions one;
    kit::PlanReportOptions other;
    // 1.0 equals 1 and 2 equals 2.00, so options differing only in trailing zeros are the same.
    one.amount = {dec("1.0"), dec("2")};
    other.amount = {dec("1"), dec("2.00")};
    EXPECT_EQ(one, other);
}

} // namespace
