// The lines screen base under real keys and clicks: the Tab, Return and arrow cycle through the cells and
// the fields around the table, the item lookup that finishes before the focus moves, refused values,
// Escape and deleting lines.
#include "AccountingUI/framework/Prompts.h"
#include "ui/FitSupport.h"
#include "ui/FocusTyping.h"
#include "ui/LinesSupport.h"
#include "ui/UiSupport.h"

#include "AccountingUI/framework/Layout.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using C = LineColumn;

class CountingHost : public ScreenHost {
public:
    int backs = 0;
    void goBack() override { ++backs; }
    void push(ScreenController *screen) override { delete screen; }
};

void key(QWidget *widget, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_TRUE(widget);
    QTest::keyClick(widget, pressed, modifiers);
}

QString errorText(const char *code, QMap<QString, QString> args = {}) {
    return kit::Texts::shared().error(
        std::make_exception_ptr(kit::ServerError(QString::fromLatin1(code), args)));
}

TEST(LineColumnTest, EveryColumnHasItsRawValueWidthAndAlignment) {
    struct Row {
        C column;
        const char *raw;
        int width;
        int least;
        Grid::Kind kind;
    };
    using K = Grid::Kind;
    for (const Row &row : std::vector<Row>{{C::line, "line", 34, 34, K::code},
                                           {C::code, "code", 130, 55, K::code},
                                           {C::name, "name", 260, 160, K::text},
                                           {C::unit, "unit", 70, 55, K::text},
                                           {C::quantity, "quantity", 90, 55, K::amount},
                                           {C::expires, "expires", 90, 55, K::amount},
                                           {C::notes, "notes", 220, 55, K::text},
                                           {C::centre, "centre", 90, 55, K::code},
                                           {C::account, "account", 130, 55, K::code},
                                           {C::description, "description", 300, 55, K::text},
                                           {C::debit, "debit", 130, 55, K::amount},
                                           {C::branch, "branch", 90, 55, K::code},
                                           {C::costCentre, "costCentre", 110, 55, K::code}}) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(rawValue(row.column), QString::fromLatin1(row.raw));
        EXPECT_EQ(columnWidth(row.column), row.width);
        EXPECT_EQ(minimumWidth(row.column), row.least);
        EXPECT_EQ(kindOf(row.column), row.kind);
        EXPECT_EQ(isNumeric(row.column), row.kind == K::amount);
    }
    for (int i = 0; i <= int(C::costCentre); ++i)
        EXPECT_EQ(lineColumn(rawValue(C(i))), C(i));
    EXPECT_EQ(lineColumn(u"Code"), std::nullopt);
    EXPECT_EQ(lineColumn(u""), std::nullopt);
}

class LinesCycleTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LinesCycleTest);

TEST_P(LinesCycleTest, TabRunsThroughTheCellsAppendsALineAndLeavesOnAnEmptyOne) {
    LinesWindow w;
    QAbstractItemModel *model = w.screen.table->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"#"_s);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), kit::text(u"stock.code"));
    const auto aligned = [&](int column) {
        return model->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(aligned(2), Qt::AlignAbsolute | (arabic() ? Qt::AlignRight : Qt::AlignLeft)); // the name
    EXPECT_EQ(aligned(4), Qt::AlignAbsolute | Qt::AlignRight);                              // the quantity

    // The field above the table hands the focus to the first line's code cell.
    w.screen.reference->setFocus();
    key(w.screen.reference, Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::code, 0));
    typeText(w.focused(), u"\u0661\u0662"_s);
    key(w.focused(), Qt::Key_Tab);
    // The focus stays in the code cell while the item is looked up.
    EXPECT_EQ(w.focusedCell(), (CellPosition{C::code, 0}));
    EXPECT_EQ(w.finder->running, 1);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i12"_s);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"12"_s);
    EXPECT_TRUE(w.screen.isChanged);
    auto *quantity = qobject_cast<QLineEdit *>(w.focused());
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(quantity->text(), u"1.000"_s);

    // Arabic-Indic digits are numbers like any others.
    typeText(w.focused(), u"\u0663"_s);
    key(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::price, 0));
    EXPECT_EQ(w.screen.draft.lines[0].quantity, kit::Decimal(3));
    EXPECT_EQ(model->index(0, 7).data().toString(), u"13.500"_s);
    key(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::discount, 0));
    typeText(w.focused(), u"10%"_s);
    // Tab past the last cell of the last line appends a line.
    key(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::code, 1));
    EXPECT_EQ(w.screen.lineCount(), 2);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 7).data().toString(), u"12.150"_s);
    saveScreenshot(&w.screen, u"lines"_s);

    // On an empty line Tab leaves for the field below the table, and Shift-Tab comes back.
    key(w.focused(), Qt::Key_Tab);
    EXPECT_EQ(w.focused(), w.screen.notes);
    key(w.focused(), Qt::Key_Backtab);
    ASSERT_TRUE(w.reaches(C::code, 1));
    // Backwards from the first cell of a line to the last cell of the line before, then above the table.
    key(w.focused(), Qt::Key_Backtab);
    ASSERT_TRUE(w.reaches(C::discount, 0));
    key(w.focused(), Qt::Key_Up);
    EXPECT_EQ(w.focusedCell(), (CellPosition{C::discount, 0}));
    key(w.focused(), Qt::Key_Down);
    ASSERT_TRUE(w.reaches(C::discount, 1));
    key(w.focused(), Qt::Key_Down);
    EXPECT_EQ(w.focusedCell(), (CellPosition{C::discount, 1}));
    key(w.focused(), Qt::Key_Up);
    ASSERT_TRUE(w.reaches(C::discount, 0));
    QTest::keyClick(w.focused(), Qt::Key_Backtab);
    QTest::keyClick(w.focused(), Qt::Key_Backtab);
    QTest::keyClick(w.focused(), Qt::Key_Backtab);
    ASSERT_TRUE(w.reaches(C::code, 0));
    key(w.focused(), Qt::Key_Backtab);
    EXPECT_EQ(w.focused(), w.screen.reference);
}

TEST_P(LinesCycleTest, CodesAndFiguresReadLeftToRightOnTheirSideShownAndTyped) {
    LinesWindow w;
    w.finder->items.insert(u"-5"_s, catalogueItem(u"i5"_s, u"-5"_s, u"Lamp oil"_s, u"2"_s));
    w.screen.reference->setFocus();
    key(w.screen.reference, Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::code, 0));
    // The code's editor writes left to right on the reading side, as the shown cell does.
    auto *code = qobject_cast<QLineEdit *>(w.focused());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(code->alignment() & Qt::AlignHorizontal_Mask, readingSide());
    typeText(code, u"-5"_s);
    key(code, Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i5"_s);
    typeText(w.focused(), u"2"_s);
    key(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::price, 0));
    settleLayout(&w.screen);

    // A negative code begins with its minus, low and flat, never with the digit ("5-"); the code and the
    // line number sit on the reading side, the quantity on the right in both languages.
    QAbstractItemModel *model = w.screen.table->model();
    const QImage shown = w.screen.table->viewport()->grab().toImage();
    struct Case {
        int column;
        QString text;
        bool right;
    };
    for (const Case &c : {Case{0, u"1"_s, arabic()}, Case{1, u"-5"_s, arabic()}, Case{4, u"2.000"_s, true}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(model->index(0, c.column).data().toString(), c.text);
        const QRect cell = w.screen.table->visualRect(model->index(0, c.column));
        const QRect ink = inkBounds(shown, cell.adjusted(1, 1, -2, -1));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(ink.center().x() > cell.center().x(), c.right);
        if (c.text.startsWith(u'-')) {
            const QRect lead = inkBounds(shown, QRect(ink.left(), ink.top(), 2, ink.height()));
            EXPECT_LT(lead.height(), ink.height() / 2) << "begins with its minus";
        }
    }
    saveScreenshot(&w.screen, u"lines-codes"_s);
}

TEST_P(LinesCycleTest, ASecondLookupWaitsForTheFirstAndLeavingACellLooksItUp) {
    LinesWindow w;
    w.finder->pauseMs = 150;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"34"_s);
    key(code, Qt::Key_Tab);
    key(code, Qt::Key_Return);
    // The Return typed while the code was looked up goes on from the quantity, where the Tab went.
    ASSERT_TRUE(w.reaches(C::price, 0));
    testing_support::spinUntil([&] { return w.finder->running == 0; }, 1000);
    EXPECT_EQ(w.finder->asked, QStringList{u"34"_s});
    EXPECT_EQ(w.finder->mostRunning, 1);
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i34"_s);

    // Leaving a code cell with the mouse looks its text up as well.
    w.finder->pauseMs = 10;
    code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    code->selectAll();
    typeText(code, u"12"_s);
    QTest::mouseClick(w.screen.reference, Qt::LeftButton);
    testing_support::spinUntil([&] { return w.screen.draft.lines[0].itemId == u"i12"_s; }, 2000);
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i12"_s);
    EXPECT_EQ(w.screen.table->model()->index(0, 1).data().toString(), u"12"_s);
    // Emptying the code empties the line, which then leaves the table.
    code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    code->selectAll();
    QTest::keyClick(code, Qt::Key_Backspace);
    key(code, Qt::Key_Tab);
    testing_support::spinUntil([&] { return w.focused() == w.screen.notes; }, 2000);
    EXPECT_EQ(w.focused(), w.screen.notes);
    EXPECT_TRUE(w.screen.draft.lines[0].isEmpty());
    EXPECT_EQ(w.screen.lineCount(), 1);
}

TEST_P(LinesCycleTest, ReturnGoesToTheNextLineWhereTheScreenSaysSoAndTabSkipsWhatItSays) {
    LinesWindow w;
    w.screen.quickSale = true;
    w.screen.skipped = C::price;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"12"_s);
    key(code, Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    key(w.focused(), Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::discount, 0));
    key(w.focused(), Qt::Key_Backtab);
    ASSERT_TRUE(w.reaches(C::price, 0)); // only forwards skips
    typeText(w.focused(), u"5"_s);
    key(w.focused(), Qt::Key_Return);
    ASSERT_TRUE(w.reaches(C::code, 1));
    EXPECT_EQ(w.screen.lineCount(), 2);
    EXPECT_EQ(w.screen.draft.lines[0].price, kit::Decimal(5));

    // Without it Return moves on like Tab.
    w.screen.quickSale = false;
    QLineEdit *quantity = w.cell(C::quantity, 0);
    ASSERT_TRUE(quantity);
    key(quantity, Qt::Key_Return);
    ASSERT_TRUE(w.reaches(C::discount, 0));
    EXPECT_EQ(w.screen.lineCount(), 2);
}

TEST_P(LinesCycleTest, ACandidateClickedInThePopupBecomesTheLinesItem) {
    LinesWindow w;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"o"_s);
    ChoicePopup *popup = w.finder->popup;
    ASSERT_TRUE(popup->isVisible());
    QTableWidget *list = popup->table();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1, 1)).center());
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i34"_s);
    EXPECT_FALSE(popup->isVisible());
}

TEST_P(LinesCycleTest, RefusedValuesUnknownCodesAndEscape) {
    LinesWindow w;
    CountingHost host;
    w.screen.app = &host;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"99"_s);
    key(code, Qt::Key_Tab);
    // Said beside the code cell, where the user is.
    testing_support::spinUntil([&] { return !saidBeside(code).isEmpty(); }, 2000);
    EXPECT_EQ(saidBeside(code), errorText("item.unknown", {{u"code"_s, u"99"_s}}));
    EXPECT_TRUE(w.screen.message->text().isEmpty());
    EXPECT_EQ(w.focusedCell(), (CellPosition{C::code, 0}));
    EXPECT_TRUE(w.screen.draft.lines[0].isEmpty());

    code->selectAll();
    typeText(code, u"12"_s);
    key(code, Qt::Key_Return);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    EXPECT_TRUE(w.screen.message->text().isEmpty());

    // Tab on a refused value shows why and keeps the focus and the text.
    typeText(w.focused(), u"abc"_s);
    key(w.focused(), Qt::Key_Tab);
    EXPECT_EQ(w.screen.message->text(), errorText("client.amountInvalid"));
    EXPECT_EQ(w.focusedCell(), (CellPosition{C::quantity, 0}));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.focused())->text(), u"abc"_s);
    // Leaving it with the mouse puts the document's value back without a word.
    QTest::mouseClick(w.screen.reference, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(w.focused(), w.screen.reference);
    EXPECT_EQ(w.screen.table->model()->index(0, 4).data().toString(), u"1.000"_s);
    EXPECT_EQ(w.screen.draft.lines[0].quantity, kit::Decimal(1));

    // Escape undoes the typing and keeps the cell; a second Escape leaves the screen.
    QLineEdit *quantity = w.cell(C::quantity, 0);
    ASSERT_TRUE(quantity);
    typeText(quantity, u"7"_s);
    key(quantity, Qt::Key_Escape);
    EXPECT_EQ(quantity->text(), u"1.000"_s);
    EXPECT_EQ(w.focused(), quantity);
    EXPECT_EQ(host.backs, 0);
    key(quantity, Qt::Key_Escape);
    EXPECT_EQ(host.backs, 1);
    w.screen.app = nullptr;
}

TEST_P(LinesCycleTest, DeletingAskedOnlyForALineWithAnItem) {
    LinesWindow w;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"12"_s);
    key(code, Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    w.screen.draft.lines.append(kit::InvoiceDraft::Line());
    w.screen.reloadTable();

    // An empty line goes without a question; the focus stays at its place, on the line now there.
    ASSERT_TRUE(w.cell(C::code, 1));
    auto emptyGone = start(w.screen.deleteLine());
    emptyGone.result();
    EXPECT_EQ(w.screen.lineCount(), 1);
    EXPECT_TRUE(w.reaches(C::code, 0));

    auto asked = start(w.screen.deleteLine());
    Alert *alert = shownChild<Alert>(w.screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), kit::text(u"stock.deleteLineQuestion"));
    saveScreenshot(alert, u"lines-delete"_s);
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    asked.result();
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i12"_s);

    ASSERT_TRUE(w.cell(C::price, 0));
    auto confirmed = start(w.screen.deleteLine());
    alert = shownChild<Alert>(w.screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    confirmed.result();
    // A document keeps one line: an empty one, its code cell focused.
    EXPECT_EQ(w.screen.lineCount(), 1);
    EXPECT_TRUE(w.screen.draft.lines[0].isEmpty());
    EXPECT_TRUE(w.reaches(C::code, 0)) << (w.focused() ? w.focused()->metaObject()->className() : "none");
    EXPECT_TRUE(w.screen.isChanged);
}

TEST_P(LinesCycleTest, CommitEditedTakesTheEditedValueOrRefusesIt) {
    LinesWindow w;
    QLineEdit *code = w.cell(C::code, 0);
    ASSERT_TRUE(code);
    typeText(code, u"34"_s);
    // A code still being typed is looked up before a save.
    EXPECT_TRUE(start(w.screen.commitEdited()).result());
    EXPECT_EQ(w.screen.draft.lines[0].itemId, u"i34"_s);
    QLineEdit *quantity = w.cell(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->selectAll();
    typeText(quantity, u"x"_s);
    EXPECT_FALSE(start(w.screen.commitEdited()).result());
    EXPECT_EQ(w.screen.message->text(), errorText("client.amountInvalid"));
    quantity->selectAll();
    typeText(quantity, u"\u0662\u066B\u0665"_s);
    EXPECT_TRUE(start(w.screen.commitEdited()).result());
    EXPECT_EQ(w.screen.draft.lines[0].quantity, *kit::Amount::parse(u"2.5"));
    EXPECT_EQ(quantity->text(), u"2.500"_s);
    // Nothing edited: nothing to refuse.
    QTest::mouseClick(w.screen.reference, Qt::LeftButton);
    w.screen.reference->clearFocus();
    EXPECT_TRUE(start(w.screen.commitEdited()).result());
}

// The cell a Tab went through stays current with its line selected; a click on it then opens it at once,
// so that the code typed right after the click is that line's, its first key included, and the line above
// keeps its item, quantity and price.
TEST_P(LinesCycleTest, AClickOnTheCellATabWentThroughTakesTheCodeTypedAtOnce) {
    LinesWindow w;
    w.finder->pauseMs = 10;
    w.finder->items.insert(u"13"_s, catalogueItem(u"i13"_s, u"13"_s, u"Brass hinge"_s, u"4"_s));
    ASSERT_TRUE(w.cell(C::code, 0));
    typeAtFocus(u"12"_s);
    keyAtFocus(Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 0));
    typeAtFocus(u"7"_s);
    keyAtFocus(Qt::Key_Tab);
    typeAtFocus(u"20"_s);
    keyAtFocus(Qt::Key_Tab);
    keyAtFocus(Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::code, 1));
    keyAtFocus(Qt::Key_Tab);
    ASSERT_EQ(w.focused(), w.screen.notes);
    typeAtFocus(u"5"_s);
    keyAtFocus(Qt::Key_Tab);
    const kit::InvoiceDraft::Line first = w.screen.draft.lines[0];
    ASSERT_EQ(first.itemId, u"i12"_s);

    QTableView *table = w.screen.table;
    const QModelIndex code = table->model()->index(1, 1);
    ASSERT_EQ(table->currentIndex(), code);
    ASSERT_TRUE(table->selectionModel()->isRowSelected(1, {}));
    waitUntilIdle(); // the user's pause before the click
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(code).center());
    typeAtFocus(u"13"_s);
    keyAtFocus(Qt::Key_Tab);
    ASSERT_TRUE(w.reaches(C::quantity, 1));
    EXPECT_EQ(w.screen.draft.lines[1].itemId, u"i13"_s);
    EXPECT_EQ(w.finder->asked, (QStringList{u"12"_s, u"13"_s}));
    EXPECT_TRUE(w.screen.draft.lines[0] == first);
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), u"12"_s);
    saveScreenshot(&w.screen, u"lines-clicked"_s);
}

} // namespace
