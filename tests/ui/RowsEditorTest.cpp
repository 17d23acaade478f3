/*
 * Drives a row editor in a real window with clicks and keys and checks what reaches the rows, the
 * grid and the row form. The editor keeps no list of the test's own: it reads the rows through one
 * callback and hands the whole changed list back through another. A confirmed form passes its own
 * checks, then the completing coroutine, then that second callback, and the grid is redrawn with
 * its totals line. Tests that set rows or flags directly must call reload, updateButtons or
 * updateFixedRows afterwards to see the effect.
 */
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Screen.h"
#include "ui/GridSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

using K = CardField::Kind;

// The rows the editor reads and replaces, the number of change notices it sent, and the searched
// texts in the order they were asked.
struct Lines {
    QList<Values> rows;
    int changes = 0;
    QStringList searched;
};

// The text is logged before the throw, so a test can wait for a search that fails. Other texts all
// get the same two items, so a result alone does not tell which search produced it.
QCoro::Task<QList<Choice>> findItems(QStringList *searched, QString text) {
    searched->append(text);
    if (text == u"boom")
        throw kit::ServerError(u"server.error"_s);
    co_return QList<Choice>{{u"1"_s, u"A1"_s, u"Oil filter"_s, {}}, {u"2"_s, u"A2"_s, u"Air filter"_s, {}}};
}

// Runs between the form's own checks and the storing of the row. A throw here leaves the stored
// row as it was and the form open with the error.
QCoro::Task<Values> priced(Values values) {
    if (values[0] == u"bad")
        throw kit::ServerError(u"server.error"_s);
    values[3] = u"9.5"_s; // a shown-only column the card fills in
    co_return values;
}

// The callbacks capture this, so a fixture must stay where it was built. The editor is declared
// last and is therefore released before the screen and the lines it points to.
struct Fixture {
    Lines lines;
    PlainScreen screen;
    std::shared_ptr<RowsEditor> editor;

    Fixture() {
        // A row holds four values but the grid shows three: width 0 takes the third out, so cell 2
        // of a grid row is value 3.
        QList<RowsEditor::Column> columns = {
            {u"item.code"_s, K::code, 120, false,
             [this](QString text) { return findItems(&lines.searched, text); }},
            {u"report.from"_s, K::day, 110},
            {u"action.statement"_s, K::amount, 0},
            {u"action.show"_s, K::amount, 100, true},
        };
        editor = std::make_shared<RowsEditor>(
            u"journal.voidReason"_s, columns, [this] { return lines.rows; },
            [this](QList<Values> rows) { lines.rows = std::move(rows); },
            [](const QList<Values> &rows) {
                double sum = 0;
                for (const Values &row : rows)
                    sum += row[3].toDouble();
                return Values{u""_s, u""_s, u""_s, QString::number(sum)};
            });
        editor->owner = &screen;
        editor->onChange = [this] { ++lines.changes; };
        editor->complete = priced;
        auto *layout = new QVBoxLayout(&screen);
        layout->addWidget(editor->makeView());
        applyLayoutDirection(&screen);
        showWindow(&screen, {700, 300});
    }

    // Closed forms may still be children of the screen, so visibility decides which one counts.
    // The result is null after three seconds without one, hence the assert after each call.
    RowForm *form() {
        RowForm *found = nullptr;
        testing_support::spinUntil(
            [&] {
                for (RowForm *f : screen.findChildren<RowForm *>())
                    if (f->isVisible())
                        found = f;
                return found != nullptr;
            },
            3000);
        return found;
    }
    // The state is asked again after the wait, so a timeout returns false.
    bool formGone() {
        testing_support::spinUntil([&] { return !presentsSheet(&screen); }, 3000);
        return !presentsSheet(&screen);
    }
};

class RowsEditorTest : public BothLanguages {};

} // namespace

TEST_P(RowsEditorTest, ANewLineIsTypedCheckedCompletedAndShownWithTheTotals) {
    Fixture f;
    EXPECT_FALSE(f.editor->add->isEnabled());
    // The flag is followed by updateButtons so that the add button is enabled; a click on a
    // disabled button would do nothing.
    f.editor->isEditing = true;
    f.editor->updateButtons();
    QTest::mouseClick(f.editor->add, Qt::LeftButton);
    RowForm *form = f.form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->values, Values(4));
    EXPECT_TRUE(form->input(2));  // out of the grid, still typed in the form
    EXPECT_FALSE(form->input(3)); // shown only
    typeText(form->input(0), u" A9 "_s);
    form->dayInput(1)->setFocus();
    // The six digits stay in the input after the refusal, so typing 24 later completes them to
    // 01032024, which is stored as 2024-03-01.
    typeText(form->dayInput(1), u"010320"_s); // half a day
    typeText(form->input(2), u"1,500"_s);
    saveScreenshot(form, u"row-form"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(), kit::text(u"error.client.dateInvalid"));
    EXPECT_TRUE(f.lines.rows.isEmpty());
    typeText(form->dayInput(1), u"24"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(f.formGone());
    ASSERT_EQ(f.lines.rows.size(), 1);
    // The code lost its outer spaces, the amount its comma, and the last value came from the
    // completion.
    EXPECT_EQ(f.lines.rows[0], (Values{u"A9"_s, u"2024-03-01"_s, u"1500"_s, u"9.5"_s}));
    // The refused attempt before it sent no notice.
    EXPECT_EQ(f.lines.changes, 1);
    ASSERT_EQ(f.editor->grid.rows.size(), 2);
    EXPECT_EQ(f.editor->grid.rows[0].cells, (QStringList{u"A9"_s, u"01/03/2024"_s, u"9.500"_s}));
    EXPECT_TRUE(f.editor->grid.rows[1].isStrong);
    saveScreenshot(&f.screen, u"rows-editor"_s);

    // The totals line can be neither opened nor removed; a second sheet never opens over the first.
    f.editor->grid.reveal(1);
    QTest::mouseClick(f.editor->remove, Qt::LeftButton);
    EXPECT_EQ(f.lines.rows.size(), 1);
    f.editor->openRow(0);
    form = f.form();
    ASSERT_TRUE(form);
    f.editor->openRow(0);
    const auto forms = f.screen.findChildren<RowForm *>();
    // The form closed earlier may still be among the children, so just the visible ones are
    // counted.
    EXPECT_EQ(std::count_if(forms.cbegin(), forms.cend(), [](RowForm *r) { return r->isVisible(); }), 1);
    EXPECT_EQ(form->input(2)->text(), u"1500"_s); // the stored text, not the grid's
    // This code passes the form's own checks and fails in the completion, so the error is the
    // server's.
    form->input(0)->setText(u"bad"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(), kit::text(u"error.server.error"));
    EXPECT_EQ(f.lines.rows[0][0], u"A9"_s);
    // The code is still the refused one, yet the amount's error appears: the form checks its
    // inputs before it calls the completion.
    form->input(2)->setText(u"1x"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(), kit::text(u"error.client.amountInvalid"));
    QTest::keyClick(form, Qt::Key_Escape);
    ASSERT_TRUE(f.formGone());

    f.editor->grid.reveal(0);
    QTest::mouseClick(f.editor->remove, Qt::LeftButton);
    EXPECT_TRUE(f.lines.rows.isEmpty());
    EXPECT_TRUE(f.editor->grid.rows.isEmpty()); // no totals line without lines
}

TEST_P(RowsEditorTest, SuggestionsFollowTheLastTextAfterTheirPause) {
    Fixture f;
    f.editor->isEditing = true;
    f.editor->addRow();
    RowForm *form = f.form();
    ASSERT_TRUE(form);
    QLineEdit *code = form->input(0);
    typeText(code, u"fil"_s);
    EXPECT_TRUE(f.lines.searched.isEmpty()); // not per keystroke
    // Waits for the results, because the log is filled before they arrive.
    testing_support::spinUntil([&] { return !form->found.isEmpty(); }, 2000);
    EXPECT_EQ(f.lines.searched, QStringList{u"fil"_s});
    EXPECT_EQ(form->found.size(), 2);
    EXPECT_TRUE(form->suggestionList(0)->isVisible());
    saveScreenshot(form, u"row-form-suggestions"_s);

    // A failing search leaves them; picking one puts its code in and hides them.
    code->setText(u"boom"_s);
    // The old results are still there, so the log is the sign that the failing search has run;
    // settling then lets its error be handled.
    testing_support::spinUntil([&] { return f.lines.searched.contains(u"boom"_s); }, 2000);
    settleEvents();
    EXPECT_EQ(form->found.size(), 2);
    QList<QPushButton *> links = form->suggestionList(0)->findChildren<QPushButton *>();
    ASSERT_EQ(links.size(), 2);
    // Picking hides the list that holds the link, so the link must outlive its own click handler.
    EXPECT_TRUE(clickOutlived(links[1])) << "the link went within its own click";
    EXPECT_EQ(code->text(), u"A2"_s);
    EXPECT_TRUE(form->found.isEmpty());
    QTest::qWait(200);                  // past the pause of 150 ms before a search
    EXPECT_TRUE(form->found.isEmpty()); // the exact code found keeps the list hidden
    EXPECT_FALSE(form->suggestionList(0)->isVisible());
}

// A changed line is measured alone: its longer text widens its column, and a column the user narrowed by
// its edge stays as it was left while other lines change.
TEST_P(RowsEditorTest, AChangedLineWidensItsColumnAndLeavesTheOthersStanding) {
    Fixture f;
    f.lines.rows = {{u"A1"_s, u"2024-01-01"_s, u"1"_s, u"2"_s},
                    {u"B2"_s, u"2024-01-02"_s, u"1"_s, u"3"_s},
                    {u"C3 and a code of some length"_s, u"2024-01-03"_s, u"1"_s, u"4"_s}};
    f.editor->isEditing = true;
    f.editor->updateButtons();
    f.editor->reload();
    QTableView *table = f.editor->grid.table();
    QHeaderView *top = table->horizontalHeader();
    // The drag is given as a distance: a column of 120 would be moved by -60 to end at 60.
    dragColumnEdge(top, 0, 60 - top->sectionSize(0));
    ASSERT_EQ(top->sectionSize(0), 60);
    const int day = top->sectionSize(1), amount = top->sectionSize(2);
    // An assert in a lambda leaves just the lambda, so the checks after each call must notice a
    // change that was not made.
    const auto change = [&](int row, int column, const QString &typed) {
        f.editor->grid.reveal(row);
        table->setFocus();
        // Return opens the current row, so the row is revealed and the table focused first.
        QTest::keyClick(table, Qt::Key_Return);
        RowForm *form = f.form();
        ASSERT_TRUE(form);
        QLineEdit *input = column == 1 ? form->dayInput(1) : form->input(column);
        input->setFocus();
        // Without the selection the typed text would be added to the old value.
        input->selectAll();
        typeText(input, typed);
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(f.formGone());
    };
    change(0, 1, u"05012024"_s);
    ASSERT_EQ(f.lines.rows[0][1], u"2024-01-05"_s);
    EXPECT_EQ(top->sectionSize(0), 60) << "the narrowed column stands, its long code cut";
    EXPECT_EQ(top->sectionSize(1), day);
    EXPECT_EQ(top->sectionSize(2), amount);

    const QString longer = u"B2-0042 a code longer than the column left"_s;
    change(1, 0, longer);
    EXPECT_GE(top->sectionSize(0), table->fontMetrics().horizontalAdvance(longer) + 6);
    EXPECT_EQ(top->sectionSize(1), day);
    saveScreenshot(&f.screen, u"rows-editor-changed"_s);
}

// A table narrower than its columns' widths, as a card's works and parts beside the open sidebar: the work's
// text gives up its room, and the value's column and every heading stay whole in view.
TEST_P(RowsEditorTest, ATextColumnGivesWayBeforeAFigureColumnIsCut) {
    PlainScreen screen;
    QList<Values> rows{{u"Changing the oil and the filters, and a look at the brakes"_s, u"12500"_s}};
    // The columns ask for 640 in a window of 460, so something has to give way. The rows are
    // captured by reference and declared first, so they outlive the editor.
    RowsEditor editor(
        u"service.works"_s, {{u"service.work"_s, K::text, 520}, {u"service.value"_s, K::amount, 120}},
        [&] { return rows; }, [](QList<Values>) {});
    editor.owner = &screen;
    auto *layout = new QVBoxLayout(&screen);
    layout->addWidget(editor.makeView());
    applyLayoutDirection(&screen);
    showWindow(&screen, {460, 300});
    editor.reload();
    settleLayout(&screen);
    QTableView *table = editor.grid.table();
    QHeaderView *top = table->horizontalHeader();
    const int view = table->viewport()->width();
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        const QString heading = table->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(top->sectionSize(column), top->fontMetrics().horizontalAdvance(heading))
            << "its heading is cut";
        // Both edges are checked, which holds whether the columns run from the left or from the
        // right.
        const int at = table->columnViewportPosition(column);
        EXPECT_GE(at, 0);
        EXPECT_LE(at + top->sectionSize(column), view) << "past the table's view";
    }
    saveScreenshot(&screen, u"rows-editor-narrow"_s);
}

TEST(RowsEditorTest, FixedRowsHideTheButtonsAndAReadOnlyEditorReportsTheOpenedLine) {
    Fixture f;
    f.lines.rows = {{u"A1"_s, u"2024-01-01"_s, u"1"_s, u"2"_s}};
    f.editor->reload();
    // No row has this number, so it shows that nothing was reported.
    int read = -1;
    f.editor->onRead = [&](int row) { read = row; };
    f.editor->openRow(1); // the totals line
    EXPECT_EQ(read, -1);
    f.editor->openRow(0);
    EXPECT_EQ(read, 0);
    EXPECT_FALSE(presentsSheet(&f.screen));
    f.editor->hasFixedRows = true;
    f.editor->isEditing = true;
    f.editor->updateFixedRows();
    EXPECT_FALSE(f.editor->add->isVisible());
    f.editor->grid.reveal(0);
    // Called directly because the buttons are hidden; editing is on, so it is the fixed rows that
    // make the method refuse.
    f.editor->removeRow();
    EXPECT_EQ(f.lines.rows.size(), 1);
}

UI_BOTH_LANGUAGES(RowsEditorTest);
