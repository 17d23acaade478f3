// The production order draft: rows following the quantity made, the recipe taken in, the totals, the saved
// order read back and the record it sends.
#include "AccountingKit/works/ProductionDraft.h"

#include "DraftsFixture.h"

#include <QJsonArray>

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::ExpenseRow;
using kit::MaterialRow;
using kit::ProductionDraft;

namespace {

// Code and name are built from the id, so two products with different ids differ in those fields
// as well.
S::ProductionItem product(const char *id) {
    const QString text = QString::fromLatin1(id);
    return {text, text.toUpper(), u"صنف "_s + text, std::nullopt, u"كغ"_s};
}

// Every row made here is for product m1, so such rows differ by their figures alone. The order is
// need per unit, quantity, waste in percent, cost of one.
MaterialRow row(const char *perUnit, const char *quantity, const char *damage = "0", const char *cost = "0") {
    return MaterialRow(product("m1"), dec(perUnit), dec(quantity), dec(damage), dec(cost));
}

S::RecipeLineView recipeLine(const char *id, const char *quantity, const char *cost) {
    return {product(id), QString::fromLatin1(quantity), QString::fromLatin1(cost)};
}

// The two stores end up in the sent record in the same places as a saved order's materialStoreId
// and storeId, in that order. Each call also draws a new request identifier.
ProductionDraft fresh() {
    return ProductionDraft(day("2024-06-01"), u"st1"_s, u"st2"_s);
}

// One relation ties the figures: quantity = per unit × made × (1 + waste ÷ 100). Per unit, 2 × 5 ×
// 1.1 gives 11; by total it is turned round, and 11 ÷ 5.5 gives 2.
TEST(ProductionDraftTest, ARowFollowsTheQuantityMade) {
    struct Row {
        const char *name;
        MaterialRow start;
        const char *made;
        bool byTotal;
        const char *perUnit;
        const char *quantity;
    };
    // The figure worked out is rounded to three decimals, the one it starts from is left alone: 10
    // ÷ 3 becomes 3.333, while 0.0005 stays and yields 0.001. By total the divisor is made × (1 +
    // waste ÷ 100). When that is zero or less, as with nothing made, a waste of -100 or -2 made,
    // the need per unit becomes 0 and the old 7 is not kept.
    const std::vector<Row> rows = {
        {"per unit, with waste", row("2", "0", "10"), "5", false, "2", "11"},
        {"by total, with waste", row("0", "11", "10"), "5", true, "2", "11"},
        {"by total, rounded", row("0", "10"), "3", true, "3.333", "10"},
        {"per unit, rounded half away from zero", row("0.0005", "0"), "1", false, "0.0005", "0.001"},
        {"negative figures go through the same rule", row("-0.0005", "0"), "1", false, "-0.0005", "-0.001"},
        {"by total, nothing made", row("7", "10"), "0", true, "0", "10"},
        {"by total, all wasted away", row("7", "10", "-100"), "5", true, "0", "10"},
        {"by total, less than nothing made", row("7", "10"), "-2", true, "0", "10"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        MaterialRow followed = r.start;
        followed.follow(dec(r.made), r.byTotal);
        EXPECT_EQ(followed.perUnit, dec(r.perUnit));
        EXPECT_EQ(followed.quantity, dec(r.quantity));
        // Waste and cost are inputs to the rule and must come through it untouched.
        EXPECT_EQ(followed.damage, r.start.damage);
        EXPECT_EQ(followed.cost, r.start.cost);
    }
}

TEST(ProductionDraftTest, TotalsAddRoundedRowsAndDebitsAlone) {
    ProductionDraft draft = fresh();
    // A new draft makes one piece, not none, and follows the need per unit.
    EXPECT_EQ(draft.quantity, dec("1"));
    EXPECT_FALSE(draft.byTotal());
    EXPECT_EQ(draft.total(), dec("0"));
    EXPECT_EQ(draft.unitCost(), dec("0"));

    // 0.1665 rounds to 0.167 on each row; the sum is not rounded again.
    draft.materials = {row("0", "0.333", "0", "0.5"), row("0", "0.333", "0", "0.5")};
    // Rounding only the sum would give 0.333, so the total must be built from the rows' rounded
    // totals.
    EXPECT_EQ(draft.materials.first().total(), dec("0.167"));
    EXPECT_EQ(draft.materialsTotal(), dec("0.334"));

    draft.materials = {row("0", "4", "0", "2.5")};
    // The material comes to 4 × 2.5 = 10. Of the expenses only the debit of 5 counts; the credit
    // of 50 is not taken off, which leaves a total of 15.
    draft.expenses = {ExpenseRow{u"a1"_s, dec("5"), dec("0"), QString()},
                      ExpenseRow{u"a2"_s, dec("0"), dec("50"), u"returned"_s}};
    EXPECT_EQ(draft.expensesTotal(), dec("5"));
    EXPECT_EQ(draft.total(), dec("15"));
    struct Row {
        const char *made;
        const char *unitCost;
    };
    // 15 ÷ 7 rounds to 2.143. A quantity of zero or less gives a unit cost of 0 instead of a
    // division.
    for (const Row r : {Row{"7", "2.143"}, Row{"1", "15"}, Row{"0", "0"}, Row{"-3", "0"}}) {
        SCOPED_TRACE(r.made);
        draft.quantity = dec(r.made);
        EXPECT_EQ(draft.unitCost(), dec(r.unitCost));
    }
}

TEST(ProductionDraftTest, ChangingTheRuleFollowsTheRowsButStoringItAgainDoesNot) {
    ProductionDraft draft = fresh();
    draft.quantity = dec("5");
    // By the rule this row would need 2 × 5 × 1.1 = 11, not 99. A new draft already goes per unit,
    // so setByTotal(false) changes nothing and the 99 must survive.
    draft.materials = {row("2", "99", "10")}; // inconsistent on purpose
    draft.setByTotal(false);
    EXPECT_EQ(draft.materials.first().quantity, dec("99"));

    draft.setByTotal(true);
    EXPECT_EQ(draft.materials.first().perUnit, dec("18")); // 99 ÷ 5.5
    // Followed again, 11 ÷ 5.5 would give 2. The need staying at 18 shows that storing the rule
    // already held does not recalculate the rows.
    draft.materials.first().quantity = dec("11");
    draft.setByTotal(true);
    EXPECT_EQ(draft.materials.first().perUnit, dec("18"));

    draft.setByTotal(false);
    EXPECT_EQ(draft.materials.first().quantity, dec("99")); // 18 × 5.5
}

TEST(ProductionDraftTest, MakeTakesTheRecipeOnlyForAnotherProduct) {
    // For 3 made, m2 needs 0.5 × 3 = 1.5 and m3 needs 1.2345 × 3 = 3.7035, rounded to 3.704. The
    // need per unit itself keeps its four decimals.
    const QList<S::RecipeLineView> recipe = {recipeLine("m2", "0.5", "4"), recipeLine("m3", "1.2345", "x")};
    // When this row is kept and followed for 3 made, per unit gives 2 × 3 × 1.1 = 6.6. By total
    // its quantity of 0 stays and the need per unit drops to 0.
    const QList<MaterialRow> kept = {row("2", "0", "10", "1")};
    struct Row {
        const char *name;
        std::optional<S::ProductionItem> before;
        std::optional<S::ProductionItem> after;
        QList<S::RecipeLineView> recipe;
        bool byTotal;
        QList<MaterialRow> rows; // after make(…, 3, recipe)
    };
    // The rows are replaced when the product changes and the recipe has lines; otherwise the
    // present rows follow the new quantity. Clearing the product counts as a change too.
    const std::vector<Row> rows = {
        {"same product: the rows follow, the recipe is not looked at",
         product("p1"),
         product("p1"),
         recipe,
         false,
         {row("2", "6.6", "10", "1")}},
        {"same product, by total", product("p1"), product("p1"), recipe, true, {row("0", "0", "10", "1")}},
        {"no product before or after",
         std::nullopt,
         std::nullopt,
         recipe,
         false,
         {row("2", "6.6", "10", "1")}},
        // Only a recipe replaces rows: without one, those typed by hand stay, following the quantity.
        {"another product without a recipe keeps the rows",
         product("p1"),
         product("p2"),
         {},
         false,
         {row("2", "6.6", "10", "1")}},
        {"a first product without a recipe keeps the rows",
         std::nullopt,
         product("p2"),
         {},
         true,
         {row("0", "0", "10", "1")}},
        {"the product removed keeps the rows",
         product("p1"),
         std::nullopt,
         {},
         false,
         {row("2", "6.6", "10", "1")}},
        // Recipe rows come without waste, their quantities from the need per unit even by total; a cost
        // that is no number counts as 0.
        {"another product with a recipe",
         product("p1"),
         product("p2"),
         recipe,
         true,
         {MaterialRow(product("m2"), dec("0.5"), dec("1.5"), dec("0"), dec("4")),
          MaterialRow(product("m3"), dec("1.2345"), dec("3.704"), dec("0"), dec("0"))}},
        {"a product chosen for the first time",
         std::nullopt,
         product("p2"),
         recipe,
         false,
         {MaterialRow(product("m2"), dec("0.5"), dec("1.5"), dec("0"), dec("4")),
          MaterialRow(product("m3"), dec("1.2345"), dec("3.704"), dec("0"), dec("0"))}},
        {"the product cleared",
         product("p1"),
         std::nullopt,
         {recipe.first()},
         false,
         {MaterialRow(product("m2"), dec("0.5"), dec("1.5"), dec("0"), dec("4"))}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ProductionDraft draft = fresh();
        draft.item = r.before;
        draft.materials = kept;
        draft.setByTotal(r.byTotal);
        // Switching to by total makes the rows follow at once, which would turn this row's need of
        // 2 into 0. Setting them again lets make() start from the same rows under either rule.
        draft.materials = kept;
        draft.expenses = {ExpenseRow{u"a1"_s, dec("5"), dec("0"), QString()}};
        draft.make(r.after, dec("3"), r.recipe);
        EXPECT_EQ(draft.item, r.after);
        EXPECT_EQ(draft.quantity, dec("3"));
        EXPECT_EQ(draft.byTotal(), r.byTotal);
        EXPECT_EQ(draft.materials, r.rows);
        // Expenses belong to the order and not to the recipe, so they stay even where the
        // materials are replaced.
        EXPECT_EQ(draft.expenses.size(), 1);
    }
}

S::ProductionView savedProduction() {
    S::ProductionView view;
    view.id = u"m1"_s;
    view.version = 3;
    view.status = S::ProductionStatus::posted;
    view.date = u"2024-06-01"_s;
    view.number = 41;
    view.item = product("p1");
    view.quantity = u"5.0"_s;
    view.materialStoreId = u"st1"_s;
    view.storeId = u"st2"_s;
    view.byTotal = true;
    view.notes = u"الدفعة الأولى"_s;
    view.author = u"sam"_s;
    // Rows are read as they were saved, even when they disagree with the rule.
    view.materials = {{product("m2"), u"2"_s, u"99"_s, u"10"_s, u"0.5"_s, u"49.5"_s}};
    // The figures arrive as text. A debit of "bad" is read as 0, and the absent note of the first
    // expense becomes an empty text in the draft.
    view.expenses = {{{u"a4"_s, u"5101"_s, u"كهرباء"_s, std::nullopt}, u"3"_s, u"0"_s, std::nullopt},
                     {{u"a5"_s, u"5102"_s, u"ماء"_s, std::nullopt}, u"bad"_s, u"1"_s, u"June"_s}};
    view.total = u"52.5"_s;
    return view;
}

TEST(ProductionDraftTest, SavedOrderSendsWhatItHolds) {
    const ProductionDraft draft(savedProduction());
    // The draft holds a number rather than the saved text "5.0", which is why the record below
    // sends "5".
    EXPECT_EQ(draft.quantity, dec("5"));
    EXPECT_TRUE(draft.byTotal());
    EXPECT_EQ(draft.materials,
              (QList<MaterialRow>{MaterialRow(product("m2"), dec("2"), dec("99"), dec("10"), dec("0.5"))}));
    EXPECT_EQ(draft.expenses, (QList<ExpenseRow>{{u"a4"_s, dec("3"), dec("0"), QString()},
                                                 {u"a5"_s, dec("0"), dec("1"), u"June"_s}}));

    // Of a material only the product's id, the need, the quantity and the waste are sent; the
    // cost, like the order's total, is not. The quantity of 99 goes out as saved, since neither
    // reading nor sending applies the rule.
    S::ProductionInput expected{u"2024-06-01"_s, u"p1"_s,  u"5"_s,
                                u"st1"_s,        u"st2"_s, {{u"m2"_s, u"2"_s, u"99"_s, u"10"_s}}};
    // An expense's note that was absent in the view and empty in the draft is sent as absent
    // again.
    expected.expenses = QList<S::ProductionExpenseInput>{{u"a4"_s, u"3"_s, u"0"_s, std::nullopt},
                                                         {u"a5"_s, u"0"_s, u"1"_s, u"June"_s}};
    expected.byTotal = true;
    expected.number = 41;
    expected.notes = u"الدفعة الأولى"_s;
    // The identifier differs from draft to draft, so the expected record has to borrow it from the
    // draft under test.
    expected.clientRequestId = draft.requestId;
    EXPECT_EQ(draft.input(), expected);
}

TEST(ProductionDraftTest, ANewOrderSendsOnlyOnceItHasAProduct) {
    ProductionDraft draft = fresh();
    draft.materials = {row("1", "2")};
    // With no product, input() raises an error instead of making a record. Having materials does
    // not help.
    EXPECT_EQ(raised([&] { draft.input(); }), kit::ServerError(u"production.itemUnknown"_s));

    draft.make(product("p1"), dec("2"), {});
    draft.materials = {row("1", "2")};
    // A new order sends no number, unlike the saved one above, which sends its 41.
    S::ProductionInput expected{u"2024-06-01"_s, u"p1"_s,  u"2"_s,
                                u"st1"_s,        u"st2"_s, {{u"m1"_s, u"1"_s, u"2"_s, u"0"_s}}};
    expected.expenses = QList<S::ProductionExpenseInput>{};
    expected.byTotal = false;
    expected.clientRequestId = draft.requestId;
    const S::ProductionInput sent = draft.input();
    EXPECT_EQ(sent, expected);
    // Present and empty: the server is told there are no expenses, and the notes stay as held.
    EXPECT_EQ(api::toJson(sent).toObject().value(u"expenses"_s), QJsonValue(QJsonArray()));
    draft.notes = QString();
    EXPECT_EQ(draft.input().notes, QString());
}

// Every save of one draft carries the same request identifier, so that a save repeated after a lost reply
// is recognised rather than made twice; the draft of the saved production, and any other new draft, has
// its own.
TEST(ProductionDraftTest, ADraftKeepsItsRequestIdentifierForEverySave) {
    ProductionDraft draft = fresh();
    draft.make(product("p1"), dec("2"), {});
    const QString first = *draft.input().clientRequestId;
    EXPECT_EQ(first.size(), 36);
    draft.quantity = dec("3");
    // Editing the draft between two saves does not renew the identifier.
    EXPECT_EQ(draft.input().clientRequestId, first);
    // A copy takes the identifier along, so it stands for the same save and is no way to begin a
    // second order. A new draft has to be constructed for that.
    const ProductionDraft copy = draft;
    EXPECT_EQ(copy.input().clientRequestId, first);

    const ProductionDraft saved(savedProduction());
    EXPECT_NE(saved.requestId, first);
    // Two drafts of one saved order get different identifiers: it is made when the draft is
    // constructed, not read from the view.
    EXPECT_NE(ProductionDraft(savedProduction()).requestId, saved.requestId);
    EXPECT_NE(fresh().requestId, fresh().requestId);
}

} // namespace
