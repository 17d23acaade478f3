// Saving item offers sends only what changed, and refuses a change it could not carry out faithfully.
#include "AccountingKit/trade/OfferChanges.h"
#include "AccountingKit/ServerError.h"

#include "support/Printing.h"

#include <gtest/gtest.h>

namespace S = Components::Schemas;

namespace {

// Builds a saved offer in which only the id, the code and the quantity vary. The item id follows
// the code, so A1 gives item-A1.
S::OfferView saved(std::optional<QString> id, const char *code, const char *quantity) {
    S::OfferView view;
    view.id = std::move(id);
    view.itemId = QStringLiteral("item-") + QString::fromLatin1(code);
    view.code = QString::fromLatin1(code);
    view.name = QStringLiteral("Bolt");
    view.quantity = QString::fromLatin1(quantity);
    view.price = QStringLiteral("8");
    view.startDate = QStringLiteral("2024-03-01");
    view.endDate = QStringLiteral("2024-03-31");
    view.purchasePrice = QStringLiteral("7");
    view.salePrice = QStringLiteral("10");
    return view;
}

// Goes through kit::offerInput, so the result differs from the unchanged line of the same offer in
// its quantity alone.
S::OfferInput edited(const S::OfferView &view, const char *quantity) {
    S::OfferInput input = kit::offerInput(view);
    input.quantity = QString::fromLatin1(quantity);
    return input;
}

const S::OfferView f1 = saved(QStringLiteral("f1"), "A1", "12");
const S::OfferView f2 = saved(QStringLiteral("f2"), "B2", "6");
const S::OfferView bare = saved(std::nullopt, "C3", "4"); // saved, but the server gave it no id
// An offer for an item that no saved offer has, so it cannot be matched to one.
const S::OfferInput fresh{QStringLiteral("item-D4"), QStringLiteral("2"), QStringLiteral("1"),
                          QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")};

TEST(OfferChangesTest, OnlyChangedOffersAndRemovedIdsAreSent) {
    using kit::offerInput;
    struct Row {
        const char *name;
        QList<S::OfferView> saved;
        QList<S::OfferInput> lines;
        // Holds the offers to send first, then the ids to remove. Both are empty when nothing has
        // to be saved.
        S::OfferChanges sent;
    };
    // Lines are matched by content, not by position. Raising f1 from 12 to 20 sends that line and
    // leaves f1 out of the removed ids, since the offer is still there. One saved offer accounts
    // for one line only, so the second copy of bare is sent as new.
    const std::vector<Row> rows = {
        {"nothing changed", {f1, f2, bare}, {offerInput(f1), offerInput(f2), offerInput(bare)}, {}},
        {"lines in another order", {f1, f2}, {offerInput(f2), offerInput(f1)}, {}},
        {"a new offer", {f1}, {offerInput(f1), fresh}, {{fresh}, {}}},
        {"a changed offer keeps its id and is not removed",
         {f1, f2},
         {edited(f1, "20"), offerInput(f2)},
         {{edited(f1, "20")}, {}}},
        {"a removed offer", {f1, f2, bare}, {offerInput(bare), offerInput(f2)}, {{}, {QStringLiteral("f1")}}},
        {"everything removed", {f1, f2}, {}, {{}, {QStringLiteral("f1"), QStringLiteral("f2")}}},
        {"a second line like a saved offer is new",
         {bare},
         {offerInput(bare), offerInput(bare)},
         {{offerInput(bare)}, {}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kit::offerChanges(r.saved, r.lines), r.sent);
    }
}

// Sent again without an id, a changed offer would stand beside the old one; a removed one would stay.
TEST(OfferChangesTest, ASavedOfferWithoutIdCanBeNeitherChangedNorRemoved) {
    struct Row {
        const char *name;
        QList<S::OfferView> saved;
        QList<S::OfferInput> lines;
    };
    // An exact copy of bare. Two saved offers against one equal line leave one over, and without
    // an id the removal cannot say which offer it means.
    const S::OfferView twin = bare;
    // In the first row the quantity goes from 4 to 5, so the saved offer no longer has an equal
    // line and there is no id to tie the two together.
    const std::vector<Row> rows = {
        {"changed", {f1, bare}, {kit::offerInput(f1), edited(bare, "5")}},
        {"removed", {f1, bare}, {kit::offerInput(f1), fresh}},
        {"one of two alike removed", {bare, twin}, {kit::offerInput(bare)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        try {
            kit::offerChanges(r.saved, r.lines);
            // Reached only when offerChanges returns without throwing.
            ADD_FAILURE() << "sent";
        } catch (const kit::ServerError &e) {
            // The error carries the item code of the offer concerned, which is C3 in each row
            // because only bare and its twin lack an id.
            EXPECT_EQ(e, kit::ServerError(QStringLiteral("client.offerWithoutId"),
                                          {{QStringLiteral("code"), QStringLiteral("C3")}}));
        }
    }
}

} // namespace
