// The coding rules of the production, recipe, material sheet and stock sheet records worth showing: what a
// reply must hold to be read (and where it fails), which keys a sent record carries ("in", never "_in"),
// which texts the enumerations take, and that every key survives a round trip.
#include "core/Coding.h"
#include "manufacturing/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;
using namespace reply_edits;

namespace {

// The item carries the optional nameEn and unit while the material's item leaves them out, so both
// forms are read. The amounts agree with each other: 5 made at 2 per unit is 10, with 10 percent
// damage 11; 11 at 0.5 costs 5.5; with 3 of expenses the total is 8.5, and 8.5 over 5 is 1.7. Keep
// them in step when changing one.
const char *const productionJson =
    R"({"id":"m1","version":3,"status":"waiting","date":"2024-06-01","number":41,)"
    R"("item":{"id":"i9","code":"9001","name":"كعك","nameEn":"Cake","unit":"علبة"},"quantity":"5",)"
    R"("materialStoreId":"st1","storeId":"st2","byTotal":false,"notes":"الدفعة الأولى","author":"sam",)"
    R"("materials":[{"item":{"id":"i1","code":"1001","name":"طحين"},"perUnit":"2","quantity":"11",)"
    R"("damagePercent":"10","cost":"0.5","total":"5.5"}],)"
    R"("expenses":[{"account":{"id":"a4","code":"5101","nameAr":"كهرباء","nameEn":"Power"},)"
    R"("debit":"3","credit":"0","notes":"June"}],)"
    R"("materialsTotal":"5.5","expensesTotal":"3","total":"8.5","unitCost":"1.7"})";

// Two groups and two items could fill four cells, but just two are listed: cells holds the filled
// ones. The quantity "2.50" keeps its last zero on purpose, since passing it through a number
// would turn it into 2.5 and the round trip would show it.
const char *const materialSheetJson =
    R"({"id":"ms1","version":2,"number":8,"date":"2024-06-02",)"
    R"("groups":[{"id":"g1","name":"الفرع الأول"},{"id":"g2","name":"الفرع الثاني"}],)"
    R"("items":[{"id":"i1","code":"1001","name":"طحين","unit":"كغ"},{"id":"i2","code":"1002","name":"سكر"}],)"
    R"("cells":[{"groupId":"g1","itemId":"i1","quantity":"2.50"},{"groupId":"g2","itemId":"i1","quantity":"1"}]})";

// The in line has every optional text, the out line has neither nameEn nor unit. The four amounts
// are present in both, because a line that is read must have them even when they are "0".
const char *const stockSheetJson =
    R"({"id":"ss1","version":1,"number":12,"date":"2024-06-03","packedOn":"2024-06-01",)"
    R"("in":[{"itemId":"i1","code":"1001","name":"طحين","nameEn":"Flour","unit":"كغ","quantity":"10",)"
    R"("used":"8","surplus":"1","wastage":"1"}],)"
    R"("out":[{"itemId":"i9","code":"9001","name":"كعك","quantity":"5","used":"0","surplus":"0",)"
    R"("wastage":"0.5"}],"groups":[{"name":"الصباح","quantity":"3"}]})";

// Each row gives a name, an edit to the sample and the path where reading must fail, or nullopt
// where it must succeed. Paths join keys with dots and put list positions in brackets, counted
// from zero, as in materials[0].quantity.
TEST(ManufacturingRecordsTest, RepliesReadByTheirRules) {
    {
        SCOPED_TRACE("production");
        // Notes may be missing or null, but author must hold a text. The number is a signed 32-bit
        // one: 2147483647 is the last that fits, and the next, written as a double because an int
        // cannot hold it, fails. Nothing is converted between kinds, so byTotal as the text
        // "false" and a quantity as the number 5 both fail. The status must match a known name
        // exactly, which rules out "approved" and "Posted".
        expectReading<S::ProductionView>(
            productionJson,
            {
                {"as it is", asItIs(), std::nullopt},
                {"an unknown key", set("branchId", u"b1"_s), std::nullopt},
                {"no notes", drop("notes"), std::nullopt},
                {"notes null", set("notes", QJsonValue::Null), std::nullopt},
                {"the largest number", set("number", 2147483647), std::nullopt},
                {"number past 32 bits", set("number", 2147483648.0), u"number"_s},
                {"author null", set("author", QJsonValue::Null), u"author"_s},
                {"approved", set("status", u"approved"_s), u"status"_s},
                {"Posted", set("status", u"Posted"_s), u"status"_s},
                {"byTotal as text", set("byTotal", u"false"_s), u"byTotal"_s},
                {"a material quantity as a number", inside("materials", set("quantity", 5)),
                 u"materials[0].quantity"_s},
                {"an expense without credit", inside("expenses", drop("credit")), u"expenses[0].credit"_s},
                {"an expense account without its code", inside("expenses", inside("account", drop("code"))),
                 u"expenses[0].account.code"_s},
            });
        // The same key follows two rules: credit may be left out of an expense that is sent, but
        // an expense that comes back without it fails, as the row above shows.
        expectReading<S::ProductionExpenseInput>(
            R"({"accountId":"a4","debit":"3"})",
            {{"an expense input without credit", asItIs(), std::nullopt}});
    }
    {
        SCOPED_TRACE("material sheet");
        // An empty list and a missing one differ: cells may be [] but the key must be there. The
        // last argument of inside picks the element to edit, so 1 breaks the second cell and the
        // path says cells[1]; without it the first element is edited.
        expectReading<S::MaterialSheetView>(
            materialSheetJson,
            {
                {"as it is", asItIs(), std::nullopt},
                {"no filled cells", set("cells", QJsonArray()), std::nullopt},
                {"cells missing", drop("cells"), u"cells"_s},
                {"number past 32 bits", set("number", 2147483648.0), u"number"_s},
                {"a cell without its group", inside("cells", drop("groupId"), 1), u"cells[1].groupId"_s},
            });
        expectReading<S::MaterialSheetFrame>(R"({"nextNumber":9,"groups":[],"items":[]})",
                                             {
                                                 {"an empty frame", asItIs(), std::nullopt},
                                                 {"a frame without items", drop("items"), u"items"_s},
                                             });
    }
    {
        SCOPED_TRACE("stock sheet");
        // A null counts as absent for an optional text such as unit, but fails for a required
        // amount such as used. The function both makes two edits to the same line, so one row
        // covers a missing nameEn together with a null unit.
        expectReading<S::StockSheetView>(
            stockSheetJson,
            {
                {"as it is", asItIs(), std::nullopt},
                {"an unknown key", set("storeId", u"st1"_s), std::nullopt},
                {"no packing day", drop("packedOn"), std::nullopt},
                {"a line without English name or unit",
                 inside("in", both(drop("nameEn"), set("unit", QJsonValue::Null))), std::nullopt},
                {"a line used null", inside("in", set("used", QJsonValue::Null)), u"in[0].used"_s},
                {"an out line without wastage", inside("out", drop("wastage")), u"out[0].wastage"_s},
                {"in lines missing", drop("in"), u"in"_s},
                {"a group quantity as a number", inside("groups", set("quantity", 3)),
                 u"groups[0].quantity"_s},
            });
    }
    // With a list at the root the path starts with the position itself. The first line is complete
    // and the second lacks its cost, so the error names [1].cost, and the good line does not
    // rescue the list. ADD_FAILURE is reached only when nothing was thrown.
    try {
        api::decodeJson<QList<S::RecipeLineView>>(
            R"([{"item":{"id":"i1","code":"1001","name":"طحين"},"quantity":"2","cost":"0.5"},)"
            R"({"item":{"id":"i2","code":"1002","name":"سكر"},"quantity":"1"}])");
        ADD_FAILURE() << "a recipe with one bad line read";
    } catch (const api::DecodingError &e) {
        EXPECT_EQ(e.path, u"[1].cost"_s);
    }
}

// What the client sends: absent optional fields leave their keys out; the in list goes under "in".
TEST(ManufacturingRecordsTest, SentRecordsCarryOnlyTheirPresentFields) {
    // The fields are filled by position, and both stores are plain texts, so swapping them would
    // still compile. Their different ids, st1 and st2, make the expected JSON catch it.
    const S::ProductionInput bare{u"2024-06-01"_s, u"i9"_s, u"5"_s, u"st1"_s, u"st2"_s, {}};
    // The two lists are in and then out. Their lines hold an item and a quantity alone, leaving
    // used, surplus and wastage unset, so those keys must not appear in the update row below.
    S::StockSheetInput numbered{u"2024-06-03"_s, {{u"i1"_s, u"10"_s}}, {{u"i9"_s, u"5"_s}}};
    numbered.packedOn = u"2024-06-01"_s;
    numbered.number = 12;
    // An empty list is a present field and goes out as [], as materials, cells, in and out show.
    // An unset optional field leaves no key at all, not even a null.
    const std::vector<reply_edits::Written> rows = {
        {"production with its required fields alone", api::toJson(bare),
         R"({"date":"2024-06-01","itemId":"i9","quantity":"5","materialStoreId":"st1","storeId":"st2",)"
         R"("materials":[]})"},
        {"expense with a debit alone", api::toJson(S::ProductionExpenseInput{u"a4"_s, u"3"_s}),
         R"({"accountId":"a4","debit":"3"})"},
        {"production update", api::toJson(S::ProductionUpdate{3, bare}),
         R"({"version":3,"production":{"date":"2024-06-01","itemId":"i9","quantity":"5",)"
         R"("materialStoreId":"st1","storeId":"st2","materials":[]}})"},
        {"approval", api::toJson(S::ProductionApproval{3}), R"({"version":3})"},
        {"void", api::toJson(S::ProductionVoid{3, u"twice"_s}), R"({"version":3,"reason":"twice"})"},
        {"material sheet without a number", api::toJson(S::MaterialSheetInput{u"2024-06-02"_s, {}}),
         R"({"date":"2024-06-02","cells":[]})"},
        {"stock sheet without packing day or number",
         api::toJson(S::StockSheetInput{u"2024-06-03"_s, {}, {}}),
         R"({"date":"2024-06-03","in":[],"out":[]})"},
        {"stock sheet update with lines of item and quantity alone",
         api::toJson(S::StockSheetUpdate{1, numbered}),
         R"({"version":1,"sheet":{"date":"2024-06-03","in":[{"itemId":"i1","quantity":"10"}],)"
         R"("out":[{"itemId":"i9","quantity":"5"}],"packedOn":"2024-06-01","number":12}})"},
        {"recipe line", api::toJson(S::RecipeLineInput{u"i1"_s, u"2"_s}),
         R"({"itemId":"i1","quantity":"2"})"},
    };
    reply_edits::expectWritten(rows);
}

// Reading ignores unknown keys, so a field forgotten in a record's coding would go unnoticed
// there. Writing the record back shows it, because the key is then gone. A new field is covered
// only once its key is added to the sample here.
TEST(ManufacturingRecordsTest, EveryKeySurvivesARoundTrip) {
    expectRoundTrip<S::ProductionView>(productionJson);
    // The empty notes are deliberate: an empty text is a value and must come back as "", not be
    // dropped like an unset field.
    expectRoundTrip<S::ProductionInput>(
        R"({"date":"2024-06-01","itemId":"i9","quantity":"5","materialStoreId":"st1","storeId":"st2",)"
        R"("materials":[{"itemId":"i1","perUnit":"2","quantity":"11","damagePercent":"10"}],)"
        R"("expenses":[{"accountId":"a4","debit":"3","credit":"0","notes":"n"}],"byTotal":true,"number":41,)"
        R"("notes":"","clientRequestId":"r1"})");
    expectRoundTrip<S::RecipeLineView>(
        R"({"item":{"id":"i1","code":"1001","name":"طحين","nameEn":"Flour","unit":"كغ"},"quantity":"2","cost":"0.5"})");
    expectRoundTrip<S::MaterialSheetView>(materialSheetJson);
    expectRoundTrip<S::MaterialSheetFrame>(
        R"({"nextNumber":9,"groups":[{"id":"g1","name":"n"}],"items":[{"id":"i1","code":"c","name":"n"}]})");
    expectRoundTrip<S::MaterialSheetInput>(
        R"({"date":"2024-06-02","cells":[{"groupId":"g1","itemId":"i1","quantity":"2"}],"number":8})");
    expectRoundTrip<S::StockSheetView>(stockSheetJson);
    // The in line carries all three optional amounts and the out line wastage alone, so each must
    // be kept or left out by itself.
    expectRoundTrip<S::StockSheetInput>(
        R"({"date":"2024-06-03","in":[{"itemId":"i1","quantity":"10","used":"8","surplus":"1","wastage":"1"}],)"
        R"("out":[{"itemId":"i9","quantity":"5","wastage":"0.5"}],"packedOn":"2024-06-01","number":12})");
}

// The first four lines fix the complete list of names and their order, so adding, renaming or
// moving a case fails here until the text is changed with it.
TEST(ManufacturingRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(wires<S::ProductionStatus>(), u"waiting,posted,voided"_s);
    EXPECT_EQ(wires<S::ProductionSort>(), u"number,date,item"_s);
    EXPECT_EQ(wires<S::ManufacturingReport>(), u"productions,output,materialSheets,stockSheets"_s);
    EXPECT_EQ(wires<S::ManufacturingStep>(), u"first,previous,next,last"_s);
    // Matching is exact, with no leniency for case, a missing plural or underscores. An unknown
    // name gives nullopt from fromWire, but decodeJson turns it into a DecodingError.
    EXPECT_EQ(api::fromWire<S::ProductionSort>(u"date"), S::ProductionSort::date);
    EXPECT_EQ(api::fromWire<S::ProductionSort>(u"Date"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::ManufacturingReport>(u"materialSheet"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::ManufacturingReport>(u"material_sheets"), std::nullopt);
    EXPECT_THROW(api::decodeJson<S::ManufacturingStep>(R"("First")"), api::DecodingError);
    EXPECT_EQ(api::decodeJson<S::ManufacturingReport>(R"("materialSheets")"),
              S::ManufacturingReport::materialSheets);
}

} // namespace
