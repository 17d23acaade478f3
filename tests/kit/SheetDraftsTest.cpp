// The material sheet's cells and item totals, and the stock sheet's record.
#include "AccountingKit/works/SheetDrafts.h"

#include "AccountingKit/ServerError.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::MaterialSheetDraft;
using kit::StockSheetDraft;

namespace {

// The texts are read as Latin-1, so cells with Arabic digits have to be built from UTF-16 literals
// instead.
S::MaterialSheetCell cell(const char *group, const char *item, const char *quantity) {
    return {QString::fromLatin1(group), QString::fromLatin1(item), QString::fromLatin1(quantity)};
}

// Setting a cell drops each cell of the same group and item, then appends the new one unless it is
// blank or zero. From g1/i1 = 1, g1/i2 = 7, g1/i1 = 2, writing 5 leaves g1/i2 = 7, g1/i1 = 5.
TEST(MaterialSheetDraftTest, WritingACellReplacesEveryCellOfItsPair) {
    struct Row {
        const char *name;
        QList<S::MaterialSheetCell> before;
        QString written; // into (g1, i1)
        QList<S::MaterialSheetCell> after;
    };
    // A plain text keeps its decimals, so "2.50" stays "2.50", while Arabic digits and grouping
    // are rewritten: the Eastern Arabic 1,250 is stored as "1250". Zero is judged by value, so
    // "0.000" and the Arabic 0.0 clear the cell just as "0" does.
    const std::vector<Row> rows = {
        {"into an empty sheet", {}, u"2.5"_s, {cell("g1", "i1", "2.5")}},
        {"the text kept as typed", {}, u"2.50"_s, {cell("g1", "i1", "2.50")}},
        {"a changed cell moves to the end",
         {cell("g1", "i1", "1"), cell("g2", "i1", "4")},
         u"3"_s,
         {cell("g2", "i1", "4"), cell("g1", "i1", "3")}},
        {"two saved cells of the pair give way to one",
         {cell("g1", "i1", "1"), cell("g1", "i2", "7"), cell("g1", "i1", "2")},
         u"5"_s,
         {cell("g1", "i2", "7"), cell("g1", "i1", "5")}},
        {"zero clears", {cell("g1", "i1", "1")}, u"0"_s, {}},
        {"zero with decimals clears", {cell("g1", "i1", "1")}, u"0.000"_s, {}},
        {"blank clears", {cell("g1", "i1", "1"), cell("g2", "i1", "4")}, QString(), {cell("g2", "i1", "4")}},
        {"a negative quantity is kept", {}, u"-1"_s, {cell("g1", "i1", "-1")}},
        // Typed in Arabic digits or with grouping: kept, in the server's form.
        {"Arabic digits and separator", {}, u"\u0662\u066B\u0665"_s, {cell("g1", "i1", "2.5")}},
        {"Eastern Arabic digits with grouping",
         {},
         u"\u06F1,\u06F2\u06F5\u06F0"_s,
         {cell("g1", "i1", "1250")}},
        {"Arabic zero clears", {cell("g1", "i1", "1")}, u"\u0660\u066B\u0660"_s, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        MaterialSheetDraft draft(day("2024-06-02"), 8);
        draft.cells = r.before;
        draft.setCell(u"g1"_s, u"i1"_s, r.written);
        EXPECT_EQ(draft.cells, r.after);
    }
}

// A text that reads as no number is refused, never taken for a zero that clears the cell.
TEST(MaterialSheetDraftTest, ATextThatIsNoNumberIsRefused) {
    // The last text is the Arabic form of 1.2.3: translating the digits must not let a second
    // decimal separator through.
    for (const QString &typed :
         {u"abc"_s, u"5%"_s, u"1 2"_s, u"1.2.3"_s, u"\u0661\u066B\u0662\u066B\u0663"_s}) {
        SCOPED_TRACE(typed.toStdString());
        MaterialSheetDraft draft(day("2024-06-02"), 8);
        draft.cells = {cell("g1", "i1", "1")};
        try {
            draft.setCell(u"g1"_s, u"i1"_s, typed);
            ADD_FAILURE() << "no error";
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, u"client.amountInvalid"_s);
        }
        // The text has to be read before the old cell is removed, or a refused entry would lose
        // the quantity already there.
        EXPECT_EQ(draft.cells, (QList<S::MaterialSheetCell>{cell("g1", "i1", "1")}));
    }
}

TEST(MaterialSheetDraftTest, ReadingAndTotalsGoByPairAndItem) {
    S::MaterialSheetView view;
    view.id = u"ms1"_s;
    view.version = 2;
    view.number = 8;
    view.date = u"2024-06-02"_s;
    // Holds the awkward cases a saved sheet may bring: a pair that occurs twice, a quantity that
    // is no number and one in Arabic digits. The draft must take them over as they are, without
    // merging or rewriting.
    view.cells = {cell("g1", "i1", "1.5"),  cell("g2", "i1", "2"),
                  cell("g1", "i1", "9"),    cell("g1", "i2", "x"),
                  cell("g2", "i2", "2.50"), {u"g3"_s, u"i2"_s, u"\u0661\u066B\u0665"_s}};
    const MaterialSheetDraft draft(view);
    EXPECT_EQ(draft.date, view.date);
    EXPECT_EQ(draft.number, 8);
    EXPECT_EQ(draft.cells, view.cells);

    EXPECT_EQ(draft.cell(u"g1", u"i1"), u"1.5"_s); // the first of the pair
    EXPECT_EQ(draft.cell(u"g2", u"i1"), u"2"_s);
    EXPECT_EQ(draft.cell(u"g3", u"i1"), QString());
    EXPECT_EQ(draft.cell(u"g1", u"i3"), QString());

    // 1.5 + 2 + 9: the total adds both cells of g1/i1, although reading that pair shows only the
    // first.
    EXPECT_EQ(draft.total(u"i1"), dec("12.5"));
    EXPECT_EQ(draft.total(u"i2"), dec("4")); // "x" counts 0; the Arabic 1.5 counts
    EXPECT_EQ(draft.total(u"i3"), dec("0"));

    const MaterialSheetDraft fresh(day("2024-06-02"), std::nullopt);
    EXPECT_EQ(fresh.number, std::nullopt);
    EXPECT_TRUE(fresh.cells.isEmpty());
}

// Cells and totals are found through an index of the list: reads after writes, copies and a list put in
// place from outside all see the cells as they are.
TEST(MaterialSheetDraftTest, ReadsFollowEveryChangeOfTheCells) {
    MaterialSheetDraft draft(day("2024-06-02"), std::nullopt);
    draft.cells = {cell("g1", "i1", "1"), cell("g2", "i1", "2"), cell("g1", "i2", "3")};
    // Reading before the first write matters: anything remembered from this read is out of date
    // after the writes below.
    EXPECT_EQ(draft.total(u"i1"), dec("3"));
    // Removing the first cell moves the others up one place, so g1/i2 goes from position 2 to 1; a
    // remembered position would now find the wrong cell.
    draft.setCell(u"g1"_s, u"i1"_s, u"0"_s);
    draft.setCell(u"g2"_s, u"i2"_s, u"4"_s);
    EXPECT_EQ(draft.cell(u"g1", u"i2"), u"3"_s) << "a cell after the removed one";
    EXPECT_EQ(draft.cell(u"g2", u"i2"), u"4"_s);
    EXPECT_EQ(draft.total(u"i1"), dec("2"));
    // 3 from g1/i2 and 4 from the new g2/i2.
    EXPECT_EQ(draft.total(u"i2"), dec("7"));

    const MaterialSheetDraft before = draft;
    // The rewritten cell moves to the end, leaving g1/i2, g2/i2, g2/i1 in that order.
    draft.setCell(u"g2"_s, u"i1"_s, u"5"_s);
    EXPECT_EQ(before.cell(u"g2", u"i1"), u"2"_s) << "a copy keeps its own cells";
    EXPECT_EQ(draft.cell(u"g2", u"i1"), u"5"_s);

    // The list is changed directly here, without setCell. Position 0 is g1/i2 by now, so its
    // quantity goes from 3 to 8, and the next read must notice.
    draft.cells[0].quantity = u"8"_s;
    draft.cells.append(cell("g3", "i3", "6"));
    EXPECT_EQ(draft.cell(u"g1", u"i2"), u"8"_s);
    EXPECT_EQ(draft.total(u"i3"), dec("6"));
    draft.cells = {};
    EXPECT_EQ(draft.cell(u"g1", u"i2"), QString());
    EXPECT_EQ(draft.total(u"i2"), dec("0"));
}

// The fields are filled by position, so the order of this list must follow the order in which the
// view declares them. Code, names and unit are derived or fixed; only the id and the four figures
// vary.
S::StockSheetLineView line(const char *item, const char *quantity, const char *used, const char *surplus,
                           const char *wastage) {
    const QString id = QString::fromLatin1(item);
    return {id,
            id.toUpper(),
            u"صنف "_s + id,
            u"Item "_s + id,
            u"كغ"_s,
            QString::fromLatin1(quantity),
            QString::fromLatin1(used),
            QString::fromLatin1(surplus),
            QString::fromLatin1(wastage)};
}

TEST(StockSheetDraftTest, InputSendsEachListsOwnFiguresAsHeld) {
    EXPECT_EQ(StockSheetDraft(day("2024-06-03")).input(), (S::StockSheetInput{u"2024-06-03"_s, {}, {}}));

    S::StockSheetView view;
    view.id = u"ss1"_s;
    view.version = 1;
    view.number = 12;
    view.date = u"2024-06-03"_s;
    view.packedOn = u"2024-06-01"_s;
    // "10.0" shows that a figure already in the server's form is sent with its decimals, not
    // shortened to "10".
    view._in = {line("i1", "10.0", "8", "1", "1"), line("i2", "3", "3", "0", "0")};
    view.out = {line("i9", "5", "4", "2", "0.5")};
    // The groups have no counterpart in the expected input below.
    view.groups = {{u"الصباح"_s, u"3"_s}};
    const StockSheetDraft draft(view);
    EXPECT_EQ(draft.ins, view._in);
    EXPECT_EQ(draft.outs, view.out);

    // An in line sends its item and four figures, an out line only item, quantity and wastage: for
    // i9 that is 5 and 0.5, without its 4 and 2.
    S::StockSheetInput expected{
        u"2024-06-03"_s,
        {{u"i1"_s, u"10.0"_s, u"8"_s, u"1"_s, u"1"_s}, {u"i2"_s, u"3"_s, u"3"_s, u"0"_s, u"0"_s}},
        // An out line's used and surplus stay behind.
        {{u"i9"_s, u"5"_s, u"0.5"_s}}};
    expected.packedOn = u"2024-06-01"_s;
    expected.number = 12;
    EXPECT_EQ(draft.input(), expected);
}

// Typed figures go in the server's form; one that does not read is refused, naming its list and line.
TEST(StockSheetDraftTest, TypedFiguresAreReadOrRefused) {
    StockSheetDraft draft(day("2024-06-03"));
    draft.ins = {line("i1", "10", "8", "1", "1")};
    draft.ins[0].quantity = u"\u0661\u0660\u066B\u0665"_s;
    draft.outs = {line("i9", "5", "abc", "x", "0.5"), line("i8", "1", "0", "0", "0")};
    // This also proves that the draft is accepted as it stands, so each refusal below comes from
    // the one figure that its row spoils.
    const S::StockSheetInput sent = draft.input(); // an out line's used and surplus are never read
    EXPECT_EQ(sent._in.first().quantity, u"10.5"_s);
    struct Row {
        const char *name;
        bool in;
        // Counted from 0, while the error names lines from 1: the out line at index 1 is reported
        // as line "2".
        qsizetype index;
        // A pointer to member lets each row choose which figure to spoil, so one loop covers both
        // lists.
        QString S::StockSheetLineView::*field;
        const char *code;
        const char *line;
    };
    const std::vector<Row> rows = {
        {"an in line's used", true, 0, &S::StockSheetLineView::used, "client.inLineFigureInvalid", "1"},
        {"an in line's wastage", true, 0, &S::StockSheetLineView::wastage, "client.inLineFigureInvalid", "1"},
        {"an out line's quantity", false, 1, &S::StockSheetLineView::quantity, "client.outLineFigureInvalid",
         "2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Works on a copy, so the figure spoiled by one row cannot cause the refusal expected by
        // the next.
        StockSheetDraft bad = draft;
        (r.in ? bad.ins : bad.outs)[r.index].*r.field = u"1,2,3x"_s;
        try {
            bad.input();
            ADD_FAILURE() << "no error";
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(error.code, QString::fromLatin1(r.code));
            EXPECT_EQ(error.args.value(u"line"_s), QString::fromLatin1(r.line));
        }
    }
}

} // namespace
