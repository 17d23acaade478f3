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
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <set>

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
    showWindow(&window, {330, 260});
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
        for (QWidget *part :
             {table->viewport(), qobject_cast<QTableView *>(table)->horizontalHeader()->viewport()}) {
            testing_support::spinUntil([&] { return onScreen(part) == paintedWhole(part); }, 1500);
            EXPECT_TRUE(onScreen(part) == paintedWhole(part))
                << "the window shows stale pieces of cut "
                << (part == table->viewport() ? "cells" : "headings");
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
    // The party first, so that the table's edge cuts the figures of column 2 at the start.
    ui::Grid grid({{u"Party"_s, {}, K::text, 150, true},
                   {u"Debit"_s, {}, K::amount, 150, true},
                   {u"Credit"_s, {}, K::amount, 150, true},
                   {u"Balance"_s, {}, K::amount, 150, true}},
                  &window);
    for (int r = 0; r < 8; ++r)
        grid.rows.append({{u"Al-Otaibi Trading Establishment %1"_s.arg(r), balances[r % 4],
                           balances[(r + 1) % 4], balances[(r + 2) % 4]},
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
    // The figures last: a last column of words would take only the room left.
    ui::Grid grid({{u"Party"_s, {}, K::text, 150, true},
                   {u"Debit"_s, {}, K::amount, 150, true},
                   {u"Credit"_s, {}, K::amount, 150, true},
                   {u"Balance"_s, {}, K::amount, 150, true}},
                  &window);
    for (int r = 0; r < 60; ++r)
        grid.rows.append({{u"Party %1 of the northern trading district"_s.arg(r), balances[r % 4],
                           balances[(r + 1) % 4], balances[(r + 2) % 4]},
                          false,
                          0,
                          {}});
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid.scroll());
    grid.reload();
    // Narrow enough that the names, given way, leave the figures wider than the view.
    showWindow(&window, {280, 260});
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
    window.resize(420, 260);
    for (int column = 0; column < 4; ++column)
        table->horizontalHeader()->resizeSection(column, 60);
    settleLayout(&window);
    ASSERT_EQ(sideways->maximum(), 0);
    down->setValue(0);
    wheelOver(table, {0, -120}, Qt::ShiftModifier);
    EXPECT_GT(down->value(), 0);
}

namespace {

// The paints that reach a widget and what they covered, from the last clear on.
class Paints : public QObject {
public:
    explicit Paints(QWidget *widget) { widget->installEventFilter(this); }
    void clear() {
        count = 0;
        region = {};
    }
    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// A report as the trial balance lays one out, its names of 60 letters, its figures of hundreds of millions.
struct Report {
    QWidget window;
    ui::Grid grid{{{u"Account"_s, {}, ui::Grid::Kind::code, 110, true},
                   {u"Account name"_s, {}, ui::Grid::Kind::text, 260, true},
                   {u"Opening"_s, u"Debit"_s, ui::Grid::Kind::amount, 115, true},
                   {u"Opening"_s, u"Credit"_s, ui::Grid::Kind::amount, 115, true},
                   {u"Movement"_s, u"Debit"_s, ui::Grid::Kind::amount, 115, true},
                   {u"Movement"_s, u"Credit"_s, ui::Grid::Kind::amount, 115, true},
                   {u"Closing"_s, u"Debit"_s, ui::Grid::Kind::amount, 115, true},
                   {u"Closing"_s, u"Credit"_s, ui::Grid::Kind::amount, 115, true}},
                  &window};

    Report() {
        const QStringList figures{u"987,654,321.125"_s, u"998,877,665.50"_s,  u"123,456,789.000"_s,
                                  u"456,789,123.75"_s,  u"700,000,000.005"_s, u"999,999,999.99"_s};
        const QString name = u"مؤسسة العتيبي للتجارة العامة والمقاولات والتوريدات الشمالية رقم %1"_s;
        for (int r = 0; r < 6; ++r) {
            QStringList cells{u"1.1.03.90%1"_s.arg(r), name.arg(r)};
            for (int c = 0; c < 6; ++c)
                cells.append(figures[(r + c) % 6]);
            grid.rows.append({cells, r == 5, 0, {}});
        }
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid.scroll());
        grid.reload();
        // Narrower than the columns by far, each at its widest text or heading.
        showWindow(&window, {540, 300});
        settleLayout(&window);
    }
};

// Where the bar's slider stands, in the bar.
QPoint sliderCentre(QScrollBar *bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.state |= QStyle::State_Horizontal;
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
        .center();
}

} // namespace

// The sideways bar dragged across a report and back, a few points at a time, one paint after each move or
// after several: at every step the window shows what painting the table and its headings whole gives.
TEST_P(CutCellsTest, AReportDraggedSidewaysShowsWhatItPaintsAtEveryStep) {
    struct Case {
        const char *name;
        int points;      // the pointer's move
        int movesAPaint; // moves before the window paints
    };
    const Case cases[] = {{"3 points a paint", 3, 1},
                          {"1 point a paint", 1, 1},
                          {"3 points twice a paint", 3, 2},
                          {"20 points a paint", 20, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        QTableView *table = report.grid.table();
        QScrollBar *bar = table->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 300) << "the columns are much wider than the view";
        QWidget *parts[] = {table->viewport(), table->horizontalHeader()->viewport()};
        Paints cells(parts[0]), headings(parts[1]);
        // Towards the end of the columns: left in Arabic, whose bar runs from the right.
        const int towardsEnd = table->isRightToLeft() ? -1 : 1;
        QPoint at = sliderCentre(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QStringList stale;
        int steps = 0;
        for (const int way : {towardsEnd, -towardsEnd}) {
            const int last = way == towardsEnd ? bar->maximum() : bar->minimum();
            while (bar->value() != last && steps < 2000) {
                for (int move = 0; move < c.movesAPaint; ++move) {
                    at.rx() += way * c.points;
                    QTest::mouseMove(bar, at);
                }
                ++steps;
                cells.clear();
                headings.clear();
                testing_support::spinUntil([&] { return cells.count > 0 && headings.count > 0; }, 2000);
                for (QWidget *part : parts)
                    if (onScreen(part) != paintedWhole(part))
                        stale.append(u"%1 at %2"_s.arg(part == parts[0] ? u"cells"_s : u"headings"_s)
                                         .arg(bar->value()));
            }
            EXPECT_EQ(bar->value(), last) << "the drag reaches the bar's end";
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        EXPECT_GT(steps, 10);
        EXPECT_EQ(stale, QStringList())
            << "stale pieces after " << stale.size() << " of " << steps << " steps";
    }
}

// The sections a header's style paints.
class CountedHeadings : public QProxyStyle {
public:
    CountedHeadings() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        if (const auto *heading = qstyleoption_cast<const QStyleOptionHeader *>(option);
            heading && element == CE_HeaderSection)
            painted.insert(heading->section);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable std::set<int> painted;
};

// A sideways step paints again only what it changed: the strip that came into view and the columns an edge
// cuts before or after it; a column in view whole both times keeps its pixels, and its heading is not
// painted where nothing of it is painted again.
TEST_P(CutCellsTest, ASidewaysStepPaintsOnlyTheColumnsItChanged) {
    CountedHeadings headingStyle;
    Report report;
    QTableView *table = report.grid.table();
    QScrollBar *bar = table->horizontalScrollBar();
    QHeaderView *top = table->horizontalHeader();
    QWidget *viewport = table->viewport();
    top->setStyle(&headingStyle);
    bar->setValue(bar->maximum() / 2);
    settleLayout(&report.window);
    const auto wholeColumns = [&] {
        QList<int> whole;
        for (int column = 0; column < top->count(); ++column) {
            const int x = top->sectionViewportPosition(column);
            if (x >= 0 && x + top->sectionSize(column) <= viewport->width())
                whole.append(column);
        }
        return whole;
    };
    Paints cells(viewport), headings(top->viewport());
    for (const int step : {3, -3}) {
        SCOPED_TRACE(step);
        const QList<int> before = wholeColumns();
        cells.clear();
        headings.clear();
        headingStyle.painted.clear();
        bar->setValue(bar->value() + step);
        testing_support::spinUntil([&] { return cells.count > 0 && headings.count > 0; }, 2000);
        ASSERT_GT(cells.count, 0);
        // The step uncovers a strip at one edge and cuts another column at the other: the headings between
        // have nothing painted again.
        ASSERT_GT(headings.region.rectCount(), 1);
        for (const int column : headingStyle.painted) {
            const QRect heading(top->sectionViewportPosition(column), 0, top->sectionSize(column),
                                top->height());
            EXPECT_TRUE(headings.region.intersects(heading))
                << "heading " << column << " painted for nothing";
        }
        const QList<int> after = wholeColumns();
        int kept = 0;
        for (const int column : before) {
            if (!after.contains(column))
                continue;
            ++kept;
            const QRect shown(top->sectionViewportPosition(column), 0, top->sectionSize(column),
                              viewport->height());
            EXPECT_FALSE(cells.region.intersects(shown)) << "column " << column << " painted again";
        }
        EXPECT_GT(kept, 0) << "a column stands whole in view before and after the step";
    }
}
