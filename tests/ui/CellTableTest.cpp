// The table of typed cells that the lines screens, the voucher's cheques and lines and the item prices
// stand on, in each of their ways of selecting, under real clicks and keys: a click opens the cell clicked
// at once, and a key the table itself gets goes into its current cell, never to a search of its rows that
// opens another line's cell.
#include "AccountingUI/framework/CellTable.h"
#include "ui/FocusTyping.h"
#include "ui/UiSupport.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Selecting {
    const char *name;
    QAbstractItemView::SelectionBehavior behavior;
    QAbstractItemView::SelectionMode mode;
};

// The lines select rows, the prices one cell, the voucher's tables nothing.
const Selecting kinds[] = {{"rows", QAbstractItemView::SelectRows, QAbstractItemView::SingleSelection},
                           {"cells", QAbstractItemView::SelectItems, QAbstractItemView::SingleSelection},
                           {"nothing", QAbstractItemView::SelectItems, QAbstractItemView::NoSelection}};

// Lines of a code that takes typing and a name that does not (two unless more are asked for: 12 and 34,
// then 52, 53 and so on); a field beside the table, as the fields around a lines table.
struct Table {
    QStandardItemModel model;
    QWidget window;
    QLineEdit *const outside = new QLineEdit;
    QTableView *const table = new QTableView;
    const Selecting kind;

    explicit Table(const Selecting &selecting, int rows = 2) : kind(selecting) {
        addLine(u"12"_s, u"1 box"_s);
        addLine(u"34"_s, QString());
        for (int row = 2; row < rows; ++row)
            addLine(QString::number(50 + row), QString());
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(outside);
        layout->addWidget(table);
        table->setModel(&model);
        table->setSelectionBehavior(kind.behavior);
        table->setSelectionMode(kind.mode);
        setUpCellTable(table);
        showWindow(&window, {420, 240});
    }

    QModelIndex at(int row, int column) const { return model.index(row, column); }

    void addLine(const QString &code, const QString &name) {
        auto *typed = new QStandardItem(code);
        auto *shown = new QStandardItem(name);
        shown->setEditable(false);
        model.appendRow({typed, shown});
    }
    // The editor of the cell, when one is open.
    QLineEdit *editorOf(const QModelIndex &cell) const {
        return qobject_cast<QLineEdit *>(table->indexWidget(cell));
    }

    // The cell is left as a Tab through it leaves it: current (and selected where the table selects),
    // closed, the focus outside the table.
    void leave(const QModelIndex &cell) {
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::NoUpdate;
        if (kind.mode != QAbstractItemView::NoSelection)
            how = QItemSelectionModel::ClearAndSelect |
                  (kind.behavior == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                  : QItemSelectionModel::NoUpdate);
        table->selectionModel()->setCurrentIndex(cell, how);
        outside->setFocus();
        testing_support::spinUntil([&] { return !table->indexWidget(cell) && outside->hasFocus(); }, 2000);
        ASSERT_EQ(table->indexWidget(cell), nullptr);
        waitUntilIdle();
    }

    // The text of the cell's open editor, when the keys go to it.
    std::optional<QString> typedInto(const QModelIndex &cell) const {
        auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(cell));
        if (!editor || QApplication::focusWidget() != editor)
            return std::nullopt;
        return editor->text();
    }
};

TEST(CellTableTest, AClickOnTheCurrentCellOpensItForTheKeysTypedAtOnce) {
    for (const Selecting &kind : kinds) {
        SCOPED_TRACE(kind.name);
        Table t(kind);
        t.leave(t.at(1, 0));
        QTest::mouseClick(t.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          t.table->visualRect(t.at(1, 0)).center());
        // The cell is open before any key: a key that is no character reaches it as well.
        keyAtFocus(Qt::Key_Backspace);
        EXPECT_EQ(t.typedInto(t.at(1, 0)), QString());
        typeAtFocus(u"13"_s);
        EXPECT_EQ(t.typedInto(t.at(1, 0)), u"13"_s);
        EXPECT_EQ(t.table->indexWidget(t.at(0, 0)), nullptr);
        t.outside->setFocus();
        testing_support::spinUntil([&] { return !t.table->indexWidget(t.at(1, 0)); }, 2000);
        EXPECT_EQ(t.at(1, 0).data().toString(), u"13"_s);
        EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);
    }
}

TEST(CellTableTest, KeysOnTheTableGoToItsCurrentCellAndSearchNoRow) {
    for (const Selecting &kind : kinds) {
        SCOPED_TRACE(kind.name);
        Table t(kind);
        // Into the current cell, replacing its text, and not into the line whose code begins with the key.
        t.leave(t.at(1, 0));
        t.table->setFocus();
        typeAtFocus(u"15"_s);
        EXPECT_EQ(t.typedInto(t.at(1, 0)), u"15"_s);
        EXPECT_EQ(t.table->indexWidget(t.at(0, 0)), nullptr);

        // A cell that takes no typing refuses the key, and the current cell stays where it was.
        t.leave(t.at(1, 1));
        t.table->setFocus();
        typeAtFocus(u"1"_s);
        EXPECT_EQ(t.table->currentIndex(), t.at(1, 1));
        EXPECT_EQ(QApplication::focusWidget(), t.table);
        EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);
    }
}

// After a click below the rows, text goes into the new line a table takes, or nowhere; after a click on a
// cell, into that cell, as it comes.
TEST(CellTableTest, TextAfterAClickBelowTheRowsStartsANewLineOrIsRefused) {
    for (const Selecting &kind : kinds) {
        for (const TextGesture &gesture : textGestures) {
            SCOPED_TRACE(std::string(kind.name) + ", " + gesture.name);
            Table t(kind);
            t.leave(t.at(1, 0));
            clickBelowRows(t.table);
            gesture.give(u"9"_s);
            EXPECT_EQ(QApplication::focusWidget(), t.table);
            EXPECT_EQ(t.editorOf(t.at(1, 0)), nullptr);
            EXPECT_EQ(t.at(1, 0).data().toString(), u"34"_s);
            EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);

            QTest::mouseClick(t.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              t.table->visualRect(t.at(0, 0)).center());
            gesture.give(u"56"_s);
            EXPECT_EQ(t.typedInto(t.at(0, 0)), u"56"_s);

            int asked = 0;
            startNewLinesBelowRows(t.table, [&t, &asked] {
                ++asked;
                t.addLine(QString(), QString());
                return t.at(t.model.rowCount() - 1, 0);
            });
            t.leave(t.at(1, 0));
            clickBelowRows(t.table);
            gesture.give(u"78"_s);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(t.typedInto(t.at(2, 0)), u"78"_s);
            EXPECT_EQ(t.at(1, 0).data().toString(), u"34"_s);
        }
    }
}

// The wheel takes the table's current cell, open or not, out of view: text for it is refused.
TEST(CellTableTest, TextForACellScrolledOutOfViewIsRefused) {
    for (const Selecting &kind : kinds) {
        for (const bool open : {false, true}) {
            for (const TextGesture &gesture : textGestures) {
                SCOPED_TRACE(std::string(kind.name) + (open ? ", open, " : ", closed, ") + gesture.name);
                Table t(kind, 40);
                if (open) {
                    QTest::mouseClick(t.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      t.table->visualRect(t.at(0, 0)).center());
                    ASSERT_EQ(t.typedInto(t.at(0, 0)), u"12"_s);
                } else {
                    t.leave(t.at(0, 0));
                    t.table->setFocus();
                }
                turnWheel(t.table->viewport(), -5);
                testing_support::spinUntil(
                    [&] { return !t.table->viewport()->rect().intersects(t.table->visualRect(t.at(0, 0))); },
                    2000);
                gesture.give(u"9"_s);
                QLineEdit *editor = t.editorOf(t.at(0, 0));
                EXPECT_EQ(editor != nullptr, open);
                if (editor) {
                    EXPECT_EQ(editor->text(), u"12"_s);
                }
                EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);
                for (int row = 1; row < t.model.rowCount(); ++row)
                    EXPECT_EQ(t.editorOf(t.at(row, 0)), nullptr) << row;
            }
        }
    }
}

} // namespace
