// The table of typed cells that the lines screens, the voucher's cheques and lines and the item prices
// stand on, in each of their ways of selecting, under real clicks and keys: a click opens the cell clicked
// at once, and a key the table itself gets goes into its current cell, never to a search of its rows that
// opens another line's cell.
#include "AccountingUI/framework/keys/CellTable.h"

#include "AccountingKit/Texts.h"
#include "ui/FocusTyping.h"
#include "ui/UiSupport.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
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
// then 52, 53 and so on); a field beside the table, as the fields around a lines table. On a page, the
// table stands on a page that scrolls, with room below it, as a lines table on a document at a small size.
struct Table {
    QStandardItemModel model;
    QWidget window;
    QLineEdit *const outside = new QLineEdit;
    QTableView *const table = new QTableView;
    QScrollArea *const page = new QScrollArea;
    QWidget *const below = new QWidget;
    const Selecting kind;

    explicit Table(const Selecting &selecting, int rows = 2, bool onPage = false) : kind(selecting) {
        addLine(u"12"_s, u"1 box"_s);
        addLine(u"34"_s, QString());
        for (int row = 2; row < rows; ++row)
            addLine(QString::number(50 + row), QString());
        auto *layout = new QVBoxLayout(&window);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(outside);
        column->addWidget(table);
        if (onPage) {
            table->setFixedHeight(150);
            below->setFixedHeight(400);
            column->addWidget(below);
            page->setWidgetResizable(true);
            page->setWidget(content);
            layout->addWidget(page);
        } else {
            layout->addWidget(content);
            // Not placed: owned by the window all the same, so that they go with it.
            page->setParent(&window);
            below->setParent(&window);
            page->hide();
            below->hide();
        }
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

        // A cell that takes no typing refuses the key there, with a note over it on a table of no screen:
        // no cell of its line opens, and the line keeps its code.
        t.outside->setFocus();
        testing_support::spinUntil([&] { return !t.table->indexWidget(t.at(1, 0)); }, 2000);
        EXPECT_EQ(t.at(1, 0).data().toString(), u"15"_s);
        QToolTip::hideText();
        t.leave(t.at(1, 1));
        t.table->setFocus();
        typeAtFocus(u"1"_s);
        EXPECT_EQ(QApplication::focusWidget(), t.table);
        EXPECT_EQ(t.table->currentIndex(), t.at(1, 1));
        EXPECT_EQ(t.editorOf(t.at(1, 0)), nullptr);
        EXPECT_EQ(t.at(1, 0).data().toString(), u"15"_s);
        EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);
        EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
        EXPECT_EQ(QToolTip::text(), kit::text(u"error.client.cellTakesNoTyping"));
    }
}

// After a click on the blank area of the table, below its rows or beside them, text goes into the new
// line a table takes, or is refused with a note; after a click on a cell, into that cell, as it comes.
TEST(CellTableTest, TextAfterAClickOnTheBlankAreaStartsANewLineOrIsRefused) {
    const struct {
        const char *name;
        void (*click)(QTableView *);
    } blanks[] = {{"below the rows", clickBelowRows}, {"beside the rows", clickBesideRows}};
    for (const auto &blank : blanks)
        for (const Selecting &kind : kinds) {
            for (const TextGesture &gesture : textGestures) {
                SCOPED_TRACE(std::string(blank.name) + ", " + kind.name + ", " + gesture.name);
                Table t(kind);
                t.table->setColumnWidth(0, 90);
                t.table->setColumnWidth(1, 90);
                QToolTip::hideText();
                t.leave(t.at(1, 0));
                blank.click(t.table);
                gesture.give(u"9"_s);
                EXPECT_EQ(QApplication::focusWidget(), t.table);
                EXPECT_EQ(t.editorOf(t.at(1, 0)), nullptr);
                EXPECT_EQ(t.at(1, 0).data().toString(), u"34"_s);
                EXPECT_EQ(t.at(0, 0).data().toString(), u"12"_s);
                EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
                EXPECT_EQ(QToolTip::text(), kit::text(u"typing.nowhere"));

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
                blank.click(t.table);
                gesture.give(u"78"_s);
                EXPECT_EQ(asked, 1);
                EXPECT_EQ(t.typedInto(t.at(2, 0)), u"78"_s);
                EXPECT_EQ(t.at(1, 0).data().toString(), u"34"_s);
            }
        }
}

// The table's current cell, open or not, taken out of view or cut: by the wheel over the table, by the
// page's wheel, by the table's sideways scroll, at the page's edge. Text for it brings it into view whole
// first and lands in it, never in a cell out of sight.
TEST(CellTableTest, TextForACellOutOfViewBringsItIntoViewFirst) {
    const struct {
        const char *name;
        bool onPage;
        std::function<void(Table &)> away;
    } ways[] = {
        {"the table's wheel", false, [](Table &t) { turnWheel(t.table->viewport(), -5); }},
        {"the page's wheel", true, [](Table &t) { turnWheel(t.below, -5); }},
        {"cut by the table's sideways scroll", false,
         [](Table &t) {
             // 42 points of the code cell show, its text out of sight.
             t.table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
             t.table->setColumnWidth(0, 330);
             t.table->setColumnWidth(1, 330);
             QScrollBar *bar = t.table->horizontalScrollBar();
             testing_support::spinUntil([bar] { return bar->maximum() >= 330 - 42; }, 2000);
             bar->setValue(330 - 42);
         }},
        {"cut at the page's edge", true,
         [](Table &t) {
             // The page scrolled until 8 points of the cell show at the view's top.
             QScrollBar *bar = t.page->verticalScrollBar();
             const QRect cell = t.table->visualRect(t.at(0, 0));
             const int top = t.table->viewport()->mapTo(t.page->widget(), cell.topLeft()).y();
             bar->setValue(top + cell.height() - 8);
         }},
    };
    for (const auto &way : ways)
        for (const Selecting &kind : kinds)
            for (const bool open : {false, true})
                for (const TextGesture &gesture : textGestures) {
                    SCOPED_TRACE(std::string(way.name) + ", " + kind.name +
                                 (open ? ", open, " : ", closed, ") + gesture.name);
                    Table t(kind, 40, way.onPage);
                    if (open) {
                        QTest::mouseClick(t.table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                          t.table->visualRect(t.at(0, 0)).center());
                        ASSERT_EQ(t.typedInto(t.at(0, 0)), u"12"_s);
                    } else {
                        t.leave(t.at(0, 0));
                        t.table->setFocus();
                    }
                    way.away(t);
                    const auto cellShows = [&] {
                        const QRect cell = t.table->visualRect(t.at(0, 0));
                        QWidget *viewport = t.table->viewport();
                        return t.table->viewport()->rect().contains(cell) &&
                               (!way.onPage ||
                                t.page->viewport()->rect().contains(
                                    QRect(viewport->mapTo(t.page->viewport(), cell.topLeft()), cell.size())));
                    };
                    testing_support::spinUntil([&] { return !cellShows(); }, 2000);
                    ASSERT_FALSE(cellShows());
                    gesture.give(u"9"_s);
                    EXPECT_EQ(t.typedInto(t.at(0, 0)), u"9"_s);
                    EXPECT_TRUE(wholeInView(t.editorOf(t.at(0, 0)))) << "the text landed in view";
                    for (int row = 1; row < t.model.rowCount(); ++row)
                        EXPECT_EQ(t.editorOf(t.at(row, 0)), nullptr) << row;
                }
}

} // namespace
