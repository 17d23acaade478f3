// The reads a save waits for: only those of the current round hold it, and the wait ends with them, with a
// newer round's or with the screen.
#include "ui/UiSupport.h"

#include "AccountingUI/framework/DraftReads.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ui;
using namespace ui_testing;
using testing_support::spinUntil;

TEST(DraftReadsTest, AWaitHoldsForTheCurrentRoundsReadsOnly) {
    auto reads = std::make_unique<DraftReads>();
    std::optional<DraftReads::Run> older(reads->run());
    reads->renew();
    EXPECT_FALSE(reads->isReading()) << "the older read's answer will be dropped";
    auto first = start(reads->landed());
    spinUntil([&] { return first.done(); }, 2000);
    EXPECT_TRUE(first.done()) << "a read of an ended round holds no wait";

    std::optional<DraftReads::Run> current(reads->run());
    auto second = start(reads->landed());
    // A newer round begins while it waits, with a read of its own: the wait follows it.
    reads->renew();
    std::optional<DraftReads::Run> newer(reads->run());
    current.reset();
    older.reset();
    spinUntil([&] { return second.done(); }, 300);
    EXPECT_FALSE(second.done()) << "the newer round's read is on its way";
    newer.reset();
    spinUntil([&] { return second.done(); }, 2000);
    EXPECT_TRUE(second.done()) << "the wait ends with the current round's read";

    // A round begun with no read of its own ends the wait; so does the screen's end.
    std::optional<DraftReads::Run> ended(reads->run());
    auto third = start(reads->landed());
    reads->renew();
    spinUntil([&] { return third.done(); }, 2000);
    EXPECT_TRUE(third.done());
    std::optional<DraftReads::Run> last(reads->run());
    auto fourth = start(reads->landed());
    reads.reset();
    spinUntil([&] { return fourth.done(); }, 2000);
    EXPECT_TRUE(fourth.done()) << "the screen went";
}
