// A cell the table's edge cuts, after a sideways scroll: what the window shows of a grid or a table of typed
// cells, and of its headings, is what painting them whole gives, whichever way it scrolled, in both
// directions of writing.
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Lines.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class CutCellsTest : public BothLanguages {};

// A part of the window as the window shows it: under the offscreen platform the screen reads the window's
// backing store, where a scroll moved the painted pixels.
QImage onScreen(QWidget *viewport) {
    QWidget *window = viewport->window();
    const QPoint at = viewport->mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage paintedWhole(QWidget *viewport) {
    return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QStringList balances{u"987,654,321.125"_s, u"-13,110,000.000"_s, u"2,137,256,852.000"_s,
                           u"2,610,902,640.500"_s};

// A typed cells table as the lines screens set one up, its cells read only.
class ShownCells : public ui::CellDelegate {
public:
    using CellDelegate::CellDelegate;

protected:
    Qt::LayoutDirection writing(const QModelIndex &, Qt::LayoutDirection) const override {
        return Qt::LeftToRight;
    }
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &) const override {
        return new QLineEdit(parent);
    }
    QString editedText(const QModelIndex &index) const override { return index.data().toString(); }
    void typed(QLineEdit *) const override {}
    void ended(QLineEdit *) const override {}
    bool keyPressed(QLineEdit *, int, Qt::KeyboardModifiers) const override { return false; }
};

struct Step {
    const char *name;
    std::function<void(QAbstractItemView *)> scroll;
};

// Forth and back by the bar, the wheel and the keys, each leaving cells cut at both edges.
QList<Step> steps(bool keys) {
    QList<Step> all{
        {"the bar a step on", [](QAbstractItemView *t) { t->horizontalScrollBar()->setValue(70); }},
        {"the bar a step back", [](QAbstractItemView *t) { t->horizontalScrollBar()->setValue(25); }},
        {"the wheel on", [](QAbstractItemView *t) { turnWheel(t->horizontalScrollBar(), -1); }},
        {"the wheel back", [](QAbstractItemView *t) { turnWheel(t->horizontalScrollBar(), 1); }},
    };
    if (keys) {
        all.append({"the keys to the last column", [](QAbstractItemView *t) {
                        for (int i = 0; i < 3; ++i)
                            QTest::keyClick(t, QGuiApplication::layoutDirection() == Qt::RightToLeft
                                                   ? Qt::Key_Left
                                                   : Qt::Key_Right);
                    }});
        all.append({"the keys back to the first", [](QAbstractItemView *t) {
                        for (int i = 0; i < 3; ++i)
                            QTest::keyClick(t, QGuiApplication::layoutDirection() == Qt::RightToLeft
                                                   ? Qt::Key_Right
                                                   : Qt::Key_Left);
                    }});
    }
    return all;
}

void scrollAndCompare(QWidget &window, QAbstractItemView *table, bool keys) {
    showWindow(&window, {420, 260});
    table->setFocus();
    settleLayout(&window);
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 100) << "the columns are wider than the view";
    for (const Step &step : steps(keys)) {
        SCOPED_TRACE(step.name);
        const int before = table->horizontalScrollBar()->value();
        step.scroll(table);
        EXPECT_NE(table->horizontalScrollBar()->value(), before) << "the step scrolls";
        // The paint after the scroll comes with the next update: wait for it to show what the table paints,
        // its cells and its headings.
        for (QWidget *part : {table->viewport(), qobject_cast<QTableView *>(table)->horizontalHeader()->viewport()}) {
            testing_support::spinUntil([&] { return onScreen(part) == paintedWhole(part); }, 1500);
            EXPECT_TRUE(onScreen(part) == paintedWhole(part))
                << "the window shows stale pieces of cut " << (part == table->viewport() ? "cells" : "headings");
        }
    }
}

// A figure the edge cuts, though its column holds it, is whole in its tip: the cell of row 0, column 2,
// which the table's edge cuts once scrolled back to its start.
void expectWholeTipOfCutCell(QAbstractItemView *table, const QString &whole) {
    const QModelIndex cell = table->model()->index(0, 2);
    const QRect visible = table->visualRect(cell) & table->viewport()->rect();
    ASSERT_LT(visible.width(), table->visualRect(cell).width()) << "the edge cuts the cell";
    QHelpEvent help(QEvent::ToolTip, visible.center(), table->viewport()->mapToGlobal(visible.center()));
    QApplication::sendEvent(table->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();
    testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
}

} // namespace

UI_BOTH_LANGUAGES(CutCellsTest);

TEST_P(CutCellsTest, AGridShowsWhatItPaintsAfterASidewaysScroll) {
    using K = ui::Grid::Kind;
    QWidget window;
    ui::Grid grid({{u"Debit"_s, {}, K::amount, 150, true},
                   {u"Credit"_s, {}, K::amount, 150, true},
                   {u"Balance"_s, {}, K::amount, 150, true},
                   {u"Party"_s, {}, K::text, 150, true}},
                  &window);
    for (int r = 0; r < 8; ++r)
        grid.rows.append({{balances[r % 4], balances[(r + 1) % 4], balances[(r + 2) % 4],
                           u"Al-Otaibi Trading Establishment %1"_s.arg(r)},
                          false,
                          0,
                          {}});
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid.scroll());
    grid.reload();
    scrollAndCompare(window, grid.table(), true);
    saveScreenshot(&window, u"grid-scrolled-sideways"_s);

    expectWholeTipOfCutCell(grid.table(), grid.shownText(0, 2));
}

TEST_P(CutCellsTest, ATableOfTypedCellsShowsWhatItPaintsAfterASidewaysScroll) {
    QWidget window;
    QStandardItemModel model(8, 4);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            model.setItem(r, c, new QStandardItem(balances[(r + c) % 4]));
    auto *table = new ui::LinesTable;
    table->setModel(&model);
    table->setItemDelegate(new ShownCells(table));
    ui::setUpCellTable(table);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int c = 0; c < 4; ++c)
        table->horizontalHeader()->resizeSection(c, 150);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    ui::applyLayoutDirection(&window);
    scrollAndCompare(window, table, false);
    expectWholeTipOfCutCell(table, balances[2]);
}

namespace {

// A wheel turned over the middle of the table's rows with the modifiers held, as the window hands it on.
void wheelOver(QAbstractItemView *table, QPoint angle, Qt::KeyboardModifiers modifiers) {
    QWidget *viewport = table->viewport();
    const QPoint at = viewport->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(viewport, &wheel);
}

} // namespace

// Shift or Alt held with the wheel scrolls a table with a sideways range sideways, as a sideways wheel
// does, and leaves its rows where they were; a table without that range pages its rows as ever.
TEST_P(CutCellsTest, ShiftOrAltWithTheWheelScrollsATableSideways) {
    using K = ui::Grid::Kind;
    QWidget window;
    ui::Grid grid({{u"Debit"_s, {}, K::amount, 150, true},
                   {u"Credit"_s, {}, K::amount, 150, true},
                   {u"Balance"_s, {}, K::amount, 150, true},
                   {u"Party"_s, {}, K::text, 150, true}},
                  &window);
    for (int r = 0; r < 60; ++r)
        grid.rows.append(
            {{balances[r % 4], balances[(r + 1) % 4], balances[(r + 2) % 4],
              u"Party %1 of the northern trading district"_s.arg(r)},
             false,
             0,
             {}});
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid.scroll());
    grid.reload();
    showWindow(&window, {420, 260});
    settleLayout(&window);
    QTableView *table = grid.table();
    QScrollBar *sideways = table->horizontalScrollBar(), *down = table->verticalScrollBar();
    ASSERT_GT(sideways->maximum(), 200);
    ASSERT_GT(down->maximum(), 200);
    const auto place = [&] { return QPoint(sideways->value(), down->value()); };
    const auto from = [&](QPoint at) {
        sideways->setValue(at.x());
        down->setValue(at.y());
    };
    const QPoint middle(sideways->maximum() / 2, down->maximum() / 2);
    // Where a sideways wheel takes the table, each way.
    QPoint sidewaysOn, sidewaysBack;
    from(middle);
    wheelOver(table, {-120, 0}, Qt::NoModifier);
    sidewaysOn = place();
    from(middle);
    wheelOver(table, {120, 0}, Qt::NoModifier);
    sidewaysBack = place();
    ASSERT_NE(sidewaysOn, middle);
    ASSERT_NE(sidewaysBack, middle);

    struct Case {
        const char *name;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        QPoint *to;
    };
    const Case cases[] = {
        {"Shift, the wheel towards the user", {0, -120}, Qt::ShiftModifier, &sidewaysOn},
        {"Shift, the wheel away", {0, 120}, Qt::ShiftModifier, &sidewaysBack},
        {"Alt, the wheel towards the user", {0, -120}, Qt::AltModifier, &sidewaysOn},
        {"Alt, the wheel away", {0, 120}, Qt::AltModifier, &sidewaysBack},
    };
    for (const Case &c : cases) {
        from(middle);
        wheelOver(table, c.angle, c.modifiers);
        EXPECT_EQ(place(), *c.to) << c.name;
    }

    // Narrowed columns leave no sideways range: Shift pages the rows.
    for (int column = 0; column < 4; ++column)
        table->horizontalHeader()->resizeSection(column, 60);
    settleLayout(&window);
    ASSERT_EQ(sideways->maximum(), 0);
    down->setValue(0);
    wheelOver(table, {0, -120}, Qt::ShiftModifier);
    EXPECT_GT(down->value(), 0);
}
