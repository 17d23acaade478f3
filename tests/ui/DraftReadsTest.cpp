// The reads a save waits for: only those of the current round hold it, and the wait ends with them, with a
// newer round's or with the screen.
#include "ui/UiSupport.h"

#include "AccountingUI/framework/DraftReads.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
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

// The wait wakes on what moved it, not on a timer of its own: the events posted as the read ends (a newer
// round begins, the screen goes) resume it, delivered alone, with no timer given its turn.
TEST(DraftReadsTest, TheWaitWakesOnTheMoveItselfNotOnATimer) {
    struct Case {
        const char *name;
        std::function<void(std::unique_ptr<DraftReads> &, std::optional<DraftReads::Run> &)> move;
    };
    const Case cases[] = {
        {"the read ends", [](auto &, auto &read) { read.reset(); }},
        {"a newer round", [](auto &reads, auto &) { reads->renew(); }},
        {"the screen goes", [](auto &reads, auto &) { reads.reset(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto reads = std::make_unique<DraftReads>();
        std::optional<DraftReads::Run> read(reads->run());
        auto waiting = start(reads->landed());
        QCoreApplication::sendPostedEvents();
        ASSERT_FALSE(waiting.done()) << "the read is on its way";
        c.move(reads, read);
        // sendPostedEvents runs no timer; the resumption of a wait may post one more event in turn.
        for (int pass = 0; pass < 3 && !waiting.done(); ++pass)
            QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(waiting.done());
    }
}
