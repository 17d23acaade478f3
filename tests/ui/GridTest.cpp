#include "AccountingUI/framework/Grid.h"
#include "ui/FocusTyping.h"
#include "ui/GridShown.h"
#include "ui/GridSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "records/Tables.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;


TEST(GridTest, ReloadKeepsTheSelectedRowWhereItCan) {
    Shown s;
    s.grid.rows = numberedRows(10);
    s.grid.reload();
    EXPECT_EQ(s.grid.selectedRow(), 0); // nothing selected picks the first row
    s.grid.reveal(7);
    s.grid.rows = numberedRows(3);
    s.grid.reload();
    EXPECT_EQ(s.grid.selectedRow(), 2);
    EXPECT_EQ(s.grid.wanted, 2);
    s.grid.rows.clear();
    s.grid.reload();
    EXPECT_EQ(s.grid.selectedRow(), -1);
    EXPECT_EQ(s.grid.wanted, 2);
}

// A screen may keep the rows it hands over: painting, selecting and folding read them without copying.
TEST(GridTest, RowsHandedOverAreReadWithoutCopying) {
    Shown s;
    QList<Grid::Row> kept = numberedRows(50);
    kept[3].isStrong = true;
    kept[4].isOpen = false;
    s.grid.setOnFold([](int, bool) {});
    s.grid.rows = kept;
    s.grid.reload();
    s.grid.reveal(4);
    QTest::keyClick(s.grid.table(), Qt::Key_Right);
    QTest::keyClick(s.grid.table(), Qt::Key_Left);
    const QRect foldCell = s.grid.table()->visualRect(s.grid.table()->model()->index(4, 0));
    QTest::mouseClick(s.grid.table()->viewport(), Qt::LeftButton, {}, foldCell.center());
    const QImage painted = s.window.grab().toImage();
    EXPECT_FALSE(painted.isNull());
    EXPECT_EQ(s.grid.rows.constData(), kept.constData());
}

TEST(GridTest, AGridRevealedOutsideAWindowSelectsTheRowAgainWhenShown) {
    QWidget window;
    Grid grid(accountColumns(), &window);
    (new QVBoxLayout(&window))->addWidget(grid.scroll());
    grid.rows = numberedRows(8);
    grid.reload();
    grid.reveal(5);
    grid.table()->clearSelection();
    showWindow(&window, {600, 200});
    EXPECT_EQ(grid.selectedRow(), 5);
}

TEST(GridTest, HeadersAndMinimumWidthsFollowTheColumns) {
    Grid grid(
        {{u"Title"_s, u"Sub"_s, Grid::Kind::code, 60, true}, {u"Wide"_s, {}, Grid::Kind::code, 130, true}});
    EXPECT_EQ(grid.table()->model()->headerData(0, Qt::Horizontal).toString(), u"Title - Sub"_s);
    grid.table()->horizontalHeader()->resizeSection(0, 20);
    grid.table()->horizontalHeader()->resizeSection(1, 20);
    EXPECT_EQ(grid.table()->horizontalHeader()->sectionSize(0), 60);
    EXPECT_EQ(grid.table()->horizontalHeader()->sectionSize(1), 95);
}

TEST(GridTest, AShortRowIsPaddedInsteadOfReadPastItsEnd) {
    Grid grid(accountColumns());
    grid.rows = {{{u"1"_s}, false, 0, {}}};
    grid.reload();
    EXPECT_EQ(grid.cell(0, 2), QString());
    EXPECT_EQ(grid.table()->model()->index(0, 2).data().toString(), QString());
}

class GridLanguageTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GridLanguageTest);

TEST_P(GridLanguageTest, ArrowsFoldTowardsTheStartAndUnfoldTowardsTheEnd) {
    Shown s;
    QList<std::pair<int, bool>> asked;
    s.grid.setOnFold([&](int row, bool open) { asked.append({row, open}); });
    s.grid.rows = {{{u"1"_s, u"Assets"_s, u"9,000.000"_s}, true, 0, false},
                   {{u"11"_s, u"Cash"_s, u"-1,500.250"_s}, false, 1, true},
                   {{u"111"_s, u"Main box"_s, u""_s}, false, 2, std::nullopt}};
    s.grid.reload();
    const Qt::Key unfold = arabic() ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key fold = arabic() ? Qt::Key_Right : Qt::Key_Left;
    QTest::keyClick(s.grid.table(), unfold); // row 0 is folded: unfold it
    QTest::keyClick(s.grid.table(), fold);   // already folded: nothing asked
    s.grid.reveal(1);
    QTest::keyClick(s.grid.table(), fold); // row 1 is open: fold it
    EXPECT_EQ(asked, (QList<std::pair<int, bool>>{{0, true}, {1, false}}));

    const QChar folded(arabic() ? 0x25C2 : 0x25B8);
    EXPECT_EQ(s.grid.shownText(0, 0), QString(folded) + u" 1"_s);
    EXPECT_EQ(s.grid.shownText(1, 0), QString(QChar(0x25BE)) + u" 11"_s);
    EXPECT_EQ(s.grid.shownText(2, 0), u"   111"_s);
    saveScreenshot(&s.window, u"grid-tree"_s);
}

TEST_P(GridLanguageTest, NumbersReadLeftToRightOnTheirSideAndCutTextsShowWholeInTheirTooltip) {
    Shown s;
    const QString longName = u"A description far longer than the room its column has in the grid"_s;
    s.grid.rows = {{{u"-5"_s, longName, u"-1,250.500"_s}, false, 0, {}},
                   {{u"7"_s, u"Cash"_s, u"3.000"_s}, false, 0, {}}};
    s.grid.reload();
    settleLayout(s.grid.table());
    QWidget *viewport = s.grid.table()->viewport();
    const QImage shown = viewport->grab().toImage();
    const auto cellRect = [&](int row, int column) {
        return s.grid.table()->visualRect(s.grid.table()->model()->index(row, column));
    };
    // A negative code and amount begin with their minus, low and flat, never with the digit; a code sits
    // on the reading side, an amount on the right in both languages.
    for (const int column : {0, 2}) {
        const QRect cell = cellRect(0, column);
        const QRect ink = inkBounds(shown, cell.adjusted(1, 1, -2, -1));
        ASSERT_FALSE(ink.isEmpty()) << column;
        const QRect lead = inkBounds(shown, QRect(ink.left(), ink.top(), 2, ink.height()));
        EXPECT_LT(lead.height(), ink.height() / 2) << "column " << column << " begins with its minus";
        const bool right = column == 2 || arabic();
        EXPECT_EQ(ink.center().x() > cell.center().x(), right) << column;
    }

    // Sized to its texts within a cap, never narrower than its own width; the words take the room left.
    s.grid.fitToContents(1, 300);
    s.grid.fitToContents(0, 200);
    EXPECT_EQ(s.grid.table()->columnWidth(1), 300 + (viewport->width() - 120 - 300 - 130));
    EXPECT_EQ(s.grid.table()->columnWidth(0), 120);
    settle(s);

    const auto tipAt = [&](int row, int column) {
        const QPoint at = cellRect(row, column).center();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0, 1), longName);
    QToolTip::hideText();
    testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
    EXPECT_EQ(tipAt(1, 1), QString()) << "a text shown whole has no tooltip";
    saveScreenshot(&s.window, u"grid-numbers"_s);
}

// A text cell takes its text's own direction: a Latin name in Arabic keeps its final full stop at its end,
// an Arabic name in English its own order; codes and amounts read left to right, words without letters
// follow the layout.
TEST(GridTest, ATextCellIsWrittenInItsOwnDirection) {
    using K = Grid::Kind;
    struct Case {
        K kind;
        Qt::LayoutDirection layout;
        QString text;
        Qt::LayoutDirection written;
    };
    for (const Case &c : {Case{K::text, Qt::RightToLeft, u"Al-Otaibi Trading Est."_s, Qt::LeftToRight},
                          Case{K::text, Qt::LeftToRight, u"مؤسسة العتيبي."_s, Qt::RightToLeft},
                          Case{K::text, Qt::RightToLeft, u"شركة Noor"_s, Qt::RightToLeft},
                          Case{K::text, Qt::RightToLeft, u"12/03/2026"_s, Qt::RightToLeft},
                          Case{K::code, Qt::RightToLeft, u"مخزن"_s, Qt::LeftToRight},
                          Case{K::amount, Qt::RightToLeft, u"-5.000"_s, Qt::LeftToRight}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Grid::writing(c.kind, c.layout, c.text), c.written);
    }
}

TEST(GridTest, FittingFindsTheLongestTextFarDownAManyRowGrid) {
    const QString longest = u"The longest description of all, far past the first rows"_s;
    // Room for every column: no column gives way, each stands as fitted.
    const auto fitted = [&](QList<Grid::Row> rows) {
        Shown s(accountColumns(), {1400, 300});
        s.grid.rows = std::move(rows);
        s.grid.reload();
        s.grid.fitToContents(1, 800);
        waitForFitting(s.grid);
        return s.grid.table()->columnWidth(1);
    };
    // Thousands of shorter names, the longest in the first row.
    QList<Grid::Row> first = numberedRows(20000);
    first[0].cells[1] = longest;
    const int alone = fitted(first);
    EXPECT_GT(alone, 260);
    // The same, the longest in a row nobody sees at first.
    QList<Grid::Row> many = numberedRows(20000);
    many[17321].cells[1] = longest;
    many[9000].cells[1] = longest.left(40);
    EXPECT_EQ(fitted(many), alone);
    // Columns fitted together are measured in one pass, each as it would be alone.
    many[12000].cells[0] = u"1000-2000-3000-4000"_s;
    const auto widths = [&](const QList<Grid::Fit> &fits) {
        Shown s(accountColumns(), {1400, 300});
        s.grid.rows = many;
        s.grid.reload();
        s.grid.fitToContents(fits);
        waitForFitting(s.grid);
        return std::pair{s.grid.table()->columnWidth(0), s.grid.table()->columnWidth(1)};
    };
    const auto together = widths({{0, 300}, {1, 800}});
    EXPECT_GT(together.first, 120) << "the long code far down widens its column";
    EXPECT_EQ(together, std::pair(widths({{0, 300}}).first, widths({{1, 800}}).second));
    // Only the first rows and the longest are measured, whatever the number of rows.
    Shown s;
    s.grid.rows = std::move(many);
    const QList<int> sample = s.grid.fitSample(1, 7);
    EXPECT_EQ(sample.size(), Grid::fitFirstRows + Grid::fitLongestRows);
    EXPECT_TRUE(sample.contains(17321));
    EXPECT_TRUE(sample.contains(9000));
    EXPECT_TRUE(sample.contains(0));
}

// Rows that carry no texts (a long report's) are fitted as rows that carry them: the longest text far
// down is found by its length, and only the rows measured are formatted.
TEST(GridTest, FittingFindsTheLongestTextOfServedRows) {
    const QString longest = u"The longest description of all, far past the first rows"_s;
    QList<Grid::Row> eager = numberedRows(20000);
    eager[17321].cells[1] = longest;
    const auto fitted = [&](bool served) {
        Shown s;
        int formatted = 0;
        if (served) {
            s.grid.cellSource = [&](int row, int column) {
                formatted += column == 1; // the fitted column; the others are fitted from their own sample
                return eager[row].cells[column];
            };
            s.grid.lengthSource = [&](int row, int column) { return eager[row].cells[column].size(); };
            s.grid.rows = QList<Grid::Row>(eager.size());
        } else {
            s.grid.rows = eager;
        }
        s.grid.reload();
        s.grid.fitToContents(1, 800);
        waitForFitting(s.grid);
        EXPECT_LE(formatted, Grid::fitFirstRows + Grid::fitLongestRows + 200)
            << "only the sample and the shown";
        EXPECT_EQ(s.grid.texts(17321), eager[17321].cells);
        return s.grid.table()->columnWidth(1);
    };
    const int width = fitted(false);
    EXPECT_GT(width, 260);
    EXPECT_EQ(fitted(true), width);
}

// Rows made empty again for a report shown anew keep their storage and carry nothing over from the rows
// before: not a totals row, a carried one or a row in the middle that carried texts, strength, a level or
// a fold, whether the count stays, falls or grows; a copy of the rows held elsewhere keeps its own.
TEST(GridTest, RowsEmptiedAgainCarryNothingOverFromTheRowsBefore) {
    const Grid::Row totals{{u"1"_s, u"Totals"_s, u"5.000"_s}, true, 2, false};
    // A group row folded shut with nothing else of its own: no texts, strength or level.
    const Grid::Row foldOnly{{}, false, 0, false};
    struct Case {
        const char *what;
        int before;
        int after;
        int marked;
        bool held;
        Grid::Row mark;
    };
    const Case cases[] = {
        {"the same count, a row in the middle", 500, 500, 250, false, totals},
        {"the same count, the first row", 500, 500, 0, false, totals},
        {"the same count, the last row", 500, 500, 499, false, totals},
        {"fewer rows", 500, 300, 150, false, totals},
        {"more rows", 300, 500, 299, false, totals},
        {"a copy held elsewhere", 500, 500, 250, true, totals},
        {"a row carrying only its fold", 500, 500, 250, false, foldOnly},
        {"a row carrying only its fold, fewer rows", 500, 300, 150, false, foldOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shown s;
        s.grid.cellSource = [](int row, int column) { return u"served %1.%2"_s.arg(row).arg(column); };
        s.grid.emptyRows(c.before);
        s.grid.rows[c.marked] = c.mark;
        s.grid.reload();
        const QList<Grid::Row> held = c.held ? s.grid.rows : QList<Grid::Row>();
        const Grid::Row *storage = s.grid.rows.constData();
        s.grid.emptyRows(c.after);
        s.grid.reload();
        ASSERT_EQ(s.grid.rows.size(), c.after);
        if (!c.held && c.after <= c.before) {
            EXPECT_EQ(s.grid.rows.constData(), storage) << "the rows' storage is kept";
        }
        int carrying = 0;
        for (int row = 0; row < c.after; ++row) {
            const Grid::Row &shown = std::as_const(s.grid.rows)[row];
            carrying +=
                !shown.cells.isEmpty() || s.grid.isStrong(row) || s.grid.level(row) != 0 || shown.isOpen;
        }
        EXPECT_EQ(carrying, 0);
        if (c.marked < c.after) {
            EXPECT_EQ(s.grid.texts(c.marked),
                      (QStringList{u"served %1.0"_s.arg(c.marked), u"served %1.1"_s.arg(c.marked),
                                   u"served %1.2"_s.arg(c.marked)}));
        }
        if (c.held) {
            EXPECT_EQ(held[c.marked].cells, c.mark.cells);
        }
    }
}

// A column whose texts all show at one length (days) is fitted from its first rows alone, to the width
// a search of every row gives it; the other columns fitted with it are still searched.
TEST(GridTest, AColumnOfOneLengthIsFittedFromItsFirstRows) {
    QList<Grid::Row> days = numberedRows(600);
    for (int i = 0; i < days.size(); ++i)
        days[i].cells[0] =
            kit::Day::fromIso(
                u"2025-%1-%2"_s.arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i % 28 + 1, 2, 10, QChar(u'0')))
                ->shown();
    days[450].cells[1] = u"A name far longer than any of the first rows shows"_s;
    const auto fitted = [&](bool uniform) {
        QList<Grid::Column> columns = accountColumns();
        columns[0].width = 20;
        columns[0].isUniform = uniform;
        Shown s(columns, {900, 300});
        int dayLengths = 0;
        s.grid.cellSource = [&](int row, int column) { return days[row].cells[column]; };
        s.grid.lengthSource = [&](int row, int column) {
            dayLengths += column == 0;
            return days[row].cells[column].size();
        };
        s.grid.rows = QList<Grid::Row>(days.size());
        s.grid.reload();
        dayLengths = 0;
        s.grid.fitToContents({{0, 300}, {1, 800}});
        waitForFitting(s.grid);
        EXPECT_EQ(dayLengths == 0, uniform);
        return std::pair{s.grid.table()->columnWidth(0), s.grid.table()->columnWidth(1)};
    };
    const auto searched = fitted(false);
    EXPECT_GT(searched.first, 20);
    EXPECT_EQ(fitted(true), searched);
}

// Rows changed in place are measured alone, however many rows the grid has: a longer text widens its
// column and the other rows are not read; a longer figure typed into a cell widens its column too.
TEST(GridTest, ChangedRowsAreMeasuredAlone) {
    QList<Grid::Column> columns = accountColumns();
    columns[2].isTyped = true;
    Shown s(columns, {520, 300});
    QList<Grid::Row> source = numberedRows(1000);
    QSet<int> read;
    s.grid.cellSource = [&](int row, int column) {
        read.insert(row);
        return source[row].cells[column];
    };
    s.grid.setOnType([&](int row, const QString &typed) -> std::optional<QString> {
        source[row].cells[2] = typed;
        return typed;
    });
    s.grid.rows = QList<Grid::Row>(source.size());
    s.grid.reload();
    waitForFitting(s.grid);
    QHeaderView *top = s.grid.table()->horizontalHeader();
    const int code = top->sectionSize(0), balance = top->sectionSize(2);
    const QFontMetrics metrics(s.grid.table()->font());

    const QString name = u"A name longer than any the column was fitted to"_s;
    ASSERT_LT(top->sectionSize(1), metrics.horizontalAdvance(name) + 6);
    source[700].cells[1] = name;
    read.clear();
    s.grid.refresh({700});
    EXPECT_EQ(read, QSet<int>{700});
    EXPECT_GE(top->sectionSize(1), metrics.horizontalAdvance(name) + 6);
    // Short of room for the longer name, the codes' column gives up what it has past its codes and heading;
    // the typed balances keep their room.
    EXPECT_LE(top->sectionSize(0), code);
    EXPECT_GE(top->sectionSize(0),
              std::max(metrics.horizontalAdvance(u"1999"_s) + Grid::textRoom(), top->sectionSizeHint(0)));
    EXPECT_EQ(top->sectionSize(2), balance);

    ASSERT_LT(balance, metrics.horizontalAdvance(u"123456789012345678"_s) + 6);
    s.grid.reveal(3);
    QTest::keyClick(s.grid.table(), '1'); // a digit begins typing into the cell
    ASSERT_NE(QApplication::focusWidget(), s.grid.table());
    QTest::keyClicks(QApplication::focusWidget(), u"23456789012345678"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(source[3].cells[2], u"123456789012345678"_s);
    EXPECT_GE(top->sectionSize(2), metrics.horizontalAdvance(u"123456789012345678"_s) + 6);
}

// A grid that takes typing: a click on a typed cell opens it for the keys that follow at once (a first key
// that is no digit included), and a letter typed on the table moves to no other row, whose cell the next
// digit would open.
TEST(GridTest, TypingStaysOnTheRowClickedOrSelected) {
    QList<Grid::Column> columns = accountColumns();
    columns[2].isTyped = true;
    Shown s(columns);
    for (const char *code : {"A1", "B2", "C3"})
        s.grid.rows.append({{QString::fromLatin1(code), u"Part"_s, u"1"_s}, false, 0, {}});
    s.grid.reload();
    QStringList typed(3);
    s.grid.setOnType([&](int row, const QString &text) -> std::optional<QString> {
        typed[row] = text;
        return text;
    });
    QTableView *table = s.grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 2)).center());
    typeAtFocus(u".5"_s);
    keyAtFocus(Qt::Key_Return);
    EXPECT_EQ(typed, (QStringList{QString(), u".5"_s, QString()}));

    keyAtFocus(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), table);
    s.grid.reveal(0);
    typeAtFocus(u"c4"_s);
    keyAtFocus(Qt::Key_Return);
    EXPECT_EQ(typed, (QStringList{u"4"_s, u".5"_s, QString()}));
    EXPECT_EQ(s.grid.selectedRow(), 1);
}

// A page put under the rows shown is measured by its own rows, however long the list above it: a longer
// name among its first rows or far down a long page widens its column, and no row shown before is read
// again but those the table paints.
TEST(GridTest, AnAppendedPageIsMeasuredByItsOwnRows) {
    constexpr int shown = 5000;
    struct Page {
        int size;
        int longAt;
    };
    for (const Page page : {Page{100, 40}, Page{1000, 700}}) {
        SCOPED_TRACE(page.size);
        Shown s(accountColumns(), {520, 300});
        QList<Grid::Row> source = numberedRows(shown + page.size);
        QSet<int> read;
        s.grid.cellSource = [&](int row, int column) {
            read.insert(row);
            return source[row].cells[column];
        };
        s.grid.lengthSource = [&](int row, int column) {
            read.insert(row);
            return source[row].cells[column].size();
        };
        s.grid.rows = QList<Grid::Row>(shown);
        s.grid.reload();
        waitForFitting(s.grid);
        QHeaderView *top = s.grid.table()->horizontalHeader();
        const QString name = u"A name longer than any the column was fitted to"_s;
        const int wanted = QFontMetrics(s.grid.table()->font()).horizontalAdvance(name) + 6;
        ASSERT_LT(top->sectionSize(1), wanted);
        source[shown + page.longAt].cells[1] = name;

        read.clear();
        s.grid.append(QList<Grid::Row>(page.size));
        waitForFitting(s.grid);
        settleLayout(&s.window);
        EXPECT_GE(top->sectionSize(1), wanted);
        const int painted = s.grid.table()->rowAt(s.grid.table()->viewport()->height() - 1);
        ASSERT_GE(painted, 0);
        QList<int> again;
        for (const int row : std::as_const(read))
            if (row > painted && row < shown)
                again.append(row);
        EXPECT_TRUE(again.isEmpty()) << again.size() << " rows shown before were read again";
    }
}

TEST(GridTest, ALoadThatOutlastsAMomentSaysSoOverTheTable) {
    Shown s;
    s.grid.setBusy(true);
    EXPECT_FALSE(s.grid.busyNotice() && s.grid.busyNotice()->isVisible()) << "a quick load never flickers";
    testing_support::spinUntil([&] { return s.grid.busyNotice() && s.grid.busyNotice()->isVisible(); }, 2000);
    ASSERT_TRUE(s.grid.busyNotice() && s.grid.busyNotice()->isVisible());
    EXPECT_EQ(s.grid.busyNotice()->geometry(), s.grid.table()->viewport()->rect());
    s.grid.setBusy(false);
    EXPECT_FALSE(s.grid.busyNotice()->isVisible());
}

// A list's columns as a screen gives them, too narrow for seven-digit totals, a state of two words and long
// names: each widens to its texts and heading, and what the table has left goes to the words.
TEST_P(GridLanguageTest, ColumnsWidenToTheirTextsAndTheRoomLeftGoesToTheWords) {
    const QList<Grid::Column> columns{{u"invoice.date"_s, {}, Grid::Kind::code, 80, false},
                                      {u"invoice.customer"_s, {}, Grid::Kind::text, 120, false},
                                      {u"invoice.store"_s, {}, Grid::Kind::text, 90, false},
                                      {u"invoice.total"_s, {}, Grid::Kind::amount, 84, false},
                                      {u"invoice.grandTotal"_s, {}, Grid::Kind::amount, 84, false},
                                      {u"journal.status"_s, {}, Grid::Kind::text, 70, false}};
    Shown s(columns);
    s.window.resize(1300, 360);
    settle(s);
    const auto row = [](QString customer, QString total) {
        return Grid::Row{{u"15/03/2026"_s, customer, u"المستودع الرئيسي - الفرع الشمالي"_s, total,
                          u"1,322,500.000"_s, u"بانتظار الاعتماد"_s},
                         false,
                         0,
                         {}};
    };
    s.grid.rows = {row(u"مؤسسة العتيبي للتجارة والمقاولات"_s, u"1,150,000.000"_s),
                   row(u"Noor Trading Est."_s, u"950.000"_s)};
    s.grid.reload();
    settle(s);
    QHeaderView *top = s.grid.table()->horizontalHeader();
    EXPECT_EQ(cutCells(s.grid), QStringList());
    EXPECT_EQ(crowdedColumns(s.grid.table(), 1, 12), QStringList()) << "a figure beside a word reads apart";
    const auto widths = [&] {
        QList<int> all;
        for (int column = 0; column < columns.size(); ++column)
            all.append(top->sectionSize(column));
        return all;
    };
    const QList<int> wide = widths();
    int sum = 0;
    for (int column = 0; column < columns.size(); ++column) {
        EXPECT_GE(wide[column], int(columns[column].width)) << column;
        sum += wide[column];
    }
    EXPECT_EQ(sum, s.grid.table()->viewport()->width()) << "no empty band beside the columns";
    const int figure = QFontMetrics(s.grid.table()->font()).horizontalAdvance(u"1,322,500.000"_s);
    EXPECT_LT(wide[4], figure + 40) << "the room left goes to the words, not the figures";
    saveScreenshot(&s.window, u"grid-fitted"_s);

    // A narrow window leaves no room: the dates and figures keep their texts' widths, and the words (the
    // customer, the store, the state, the last) give way and are cut.
    s.window.resize(560, 360);
    settle(s);
    const auto wordsOnly = [&] {
        for (const QString &cut : cutCells(s.grid))
            EXPECT_TRUE(cut.contains(u" column 1 "_s) || cut.contains(u" column 2 "_s) ||
                        cut.contains(u" column 5 "_s) || cut.startsWith(u"heading "_s))
                << cut.toStdString();
    };
    wordsOnly();
    const int narrow = top->sectionSize(3);

    // A later page widens a column for a longer figure; a new table of fewer, shorter rows takes the
    // widths of what it shows, but a column dragged by its edge keeps its width through the next load.
    s.grid.append({row(u"Noor"_s, u"12,150,000.000"_s)});
    wordsOnly();
    const int longer = top->sectionSize(3);
    EXPECT_GT(longer, narrow);
    s.grid.rows = {row(u"Noor"_s, u"1.000"_s)};
    s.grid.reload();
    settle(s);
    EXPECT_LT(top->sectionSize(3), longer);
    dragColumnEdge(top, 1, 60);
    const int dragged = top->sectionSize(1);
    s.grid.rows = {row(u"Noor"_s, u"1.000"_s)};
    s.grid.reload();
    EXPECT_EQ(top->sectionSize(1), dragged);

    // Far down a long list, the longest figure is found once the table has been drawn.
    QList<Grid::Row> many(5000, row(u"Noor"_s, u"1.000"_s));
    many[4321].cells[4] = u"987,654,321,000.000"_s;
    s.grid.rows = std::move(many);
    s.grid.reload();
    settle(s);
    EXPECT_GE(top->sectionSize(4),
              QFontMetrics(s.grid.table()->font()).horizontalAdvance(u"987,654,321,000.000"_s) + 6);
}

// A column's edge dragged with the mouse lands where the button is let go, in either reading direction
// (right to left the trailing edge is the left one), and the columns beside it keep their widths, while
// the window is resized after too.
TEST_P(GridLanguageTest, AColumnDraggedByItsEdgeLandsWhereItIsReleased) {
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 100, true},
                                      {u"Name"_s, {}, Grid::Kind::text, 200, true},
                                      {u"Notes"_s, {}, Grid::Kind::text, 120, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 120, true}};
    for (const int by : {90, -60, 240}) {
        SCOPED_TRACE(by);
        Shown s(columns, {900, 300});
        s.grid.rows = numberedRows(5);
        for (Grid::Row &row : s.grid.rows)
            row.cells.insert(2, u"Note"_s);
        s.grid.reload();
        settle(s);
        QHeaderView *top = s.grid.table()->horizontalHeader();
        const int name = top->sectionSize(1), notes = top->sectionSize(2), code = top->sectionSize(0);
        ASSERT_GT(notes, 120) << "the room left is spread";
        dragColumnEdge(top, 1, by);
        EXPECT_EQ(top->sectionSize(1), name + by);
        // What the drag left queued, and a wider window after it, move no column.
        const int viewport = s.grid.table()->viewport()->width();
        s.window.resize(980, 300);
        testing_support::spinUntil([&] { return s.grid.table()->viewport()->width() > viewport; }, 2000);
        EXPECT_EQ(top->sectionSize(1), name + by) << "the dragged width stands";
        EXPECT_EQ(top->sectionSize(2), notes) << "the neighbour keeps its width";
        EXPECT_EQ(top->sectionSize(0), code);
        if (by == 90)
            saveScreenshot(&s.window, u"grid-dragged"_s);
    }
}

// Short of room a text column gives up the width it has past its texts, so that a figure column comes into
// view whole (a report's wide item column beside its amounts); a text longer than the room stays whole and
// the table scrolls, as before.
TEST_P(GridLanguageTest, AFigureColumnGetsItsFiguresWidthBeforeATextColumnsSpareRoom) {
    const QList<Grid::Column> columns{{u"Account"_s, {}, Grid::Kind::code, 110, true},
                                      {u"Item"_s, {}, Grid::Kind::text, 420, true},
                                      {u"Amount"_s, {}, Grid::Kind::amount, 150, true}};
    const struct {
        const char *name;
        QString item;
        bool cut;
    } cases[] = {{"short items", u"Operating activities"_s, false},
                 {"an item longer than the room", QString(28, u'W'), true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        Shown s(columns, {560, 300});
        s.grid.rows = {{{u"1.2"_s, each.item, u"3,137,247,390.000"_s}, false, 0, {}},
                       {{QString(), u"Total"_s, u"3,137,247,390.000"_s}, true, 0, {}}};
        s.grid.reload();
        settle(s);
        QTableView *table = s.grid.table();
        // An item longer than the room gives way, cut with its ellipsis, before the amounts leave the view.
        EXPECT_EQ(cutCells(s.grid),
                  each.cut ? QStringList{u"row 0 column 1 '%1'"_s.arg(each.item)} : QStringList());
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        const int at = table->columnViewportPosition(2);
        EXPECT_GE(at, 0) << "the amounts stand in view";
        EXPECT_LE(at + table->columnWidth(2), table->viewport()->width()) << "the amounts stand in view";
        saveScreenshot(&s.window, u"grid-figures-before-spare-room-"_s + QString::number(&each - cases));
        // Room again: the text column takes its own width back.
        s.window.resize(900, 300);
        settle(s);
        EXPECT_GE(table->columnWidth(1), 420);
    }
}

// The cells lay out each text once while the grid is shown and draw it again from that layout: a cell
// painted after its grid turned to the other direction of writing, made a row strong (another font) or
// selected another row shows what a grid built that way paints.
TEST(GridTest, ACellPaintedAgainShowsWhatAFreshGridPaints) {
    const auto rows = [](bool strong) {
        QList<Grid::Row> all;
        // A text with no letters is written in the grid's direction; the others in their own.
        all.append({{u"1001"_s, u"(12) - 5 / 3"_s, u"1,250.500"_s}, strong, 0, {}});
        all.append({{u"1002"_s, u"مؤسسة العتيبي"_s, u"-13,110.000"_s}, false, 0, {}});
        all.append({{u"1003"_s, u"Al-Otaibi Trading"_s, u"987,654.125"_s}, false, 0, {}});
        return all;
    };
    struct Step {
        const char *name;
        std::function<void(Shown &)> change;
    };
    const QList<Step> steps{
        {"the other direction of writing",
         [](Shown &s) {
             s.window.setLayoutDirection(
                 QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
         }},
        {"the first row strong",
         [&](Shown &s) {
             s.grid.rows = rows(true);
             s.grid.reload();
         }},
        {"the second row selected", [](Shown &s) { s.grid.reveal(1); }},
    };
    Shown painted;
    painted.grid.rows = rows(false);
    painted.grid.reload();
    painted.grid.reveal(2);
    settle(painted);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        // The grid painted before the change, then changed.
        painted.grid.table()->viewport()->repaint();
        steps[i].change(painted);
        settle(painted);
        // A grid built with every change so far, painted once.
        Shown fresh;
        fresh.grid.rows = rows(false);
        fresh.grid.reload();
        fresh.grid.reveal(2);
        for (qsizetype j = 0; j <= i; ++j)
            steps[j].change(fresh);
        settle(fresh);
        for (int column = 0; column < 3; ++column)
            fresh.grid.table()->setColumnWidth(column, painted.grid.table()->columnWidth(column));
        // Each grabbed as the window in front, as a selection shows there.
        const auto shown = [](Shown &s) {
            QApplication::setActiveWindow(&s.window);
            return s.grid.table()->viewport()->grab().toImage();
        };
        const QImage again = shown(painted);
        EXPECT_TRUE(again == shown(fresh));
    }
}
