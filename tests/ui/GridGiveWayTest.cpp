// Short of room, the columns of a grid give way as a reader needs: room past their texts first, columns
// showing nothing next, words to their heading or a few letters, headings cut before their figures, and only
// then does the table scroll; widths follow the rows shown now.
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

namespace {

class GridGiveWayTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GridGiveWayTest);

} // namespace

// Short of room every column first gives up what it has past its texts and heading (the codes', a count's),
// and only then do names cut anyway give way, so that the figures stand in view whole before the table
// scrolls sideways; a typed column keeps its room for what is typed, a figure column what its widest figure
// needs, and every heading stays whole.
TEST_P(GridGiveWayTest, ShortOfRoomTheColumnsGiveUpTheirEmptyRoomBeforeTheNamesAreCut) {
    const QString name = arabic() ? u"مؤسسة الشمال التجارية للمقاولات والتوريدات العامة والخدمات الهندسية"_s
                                  : u"Northern Trading Establishment for Contracting and General Supplies"_s;
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 120, true},
                                      {u"Name"_s, {}, Grid::Kind::text, 260, true},
                                      {u"Count"_s, {}, Grid::Kind::amount, 92, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 92, true},
                                      {u"Quantity"_s, {}, Grid::Kind::amount, 100, true, true}};
    Shown s(columns, {1400, 300});
    s.grid.rows = {{{u"3.1.901"_s, name, u"3"_s, u"987,654,321.125"_s, u"1.000"_s}, false, 0, {}},
                   {{u"3.1.902"_s, name + u" 2"_s, u"12"_s, u"998,877,665.500"_s, u"2.000"_s}, false, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    ASSERT_EQ(table->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(table->fontMetrics().horizontalAdvance(name), Grid::textCap) << "the names are cut anyway";
    // With room for all, the names stand at their cap and every other column at its own width or its
    // figures'.
    QList<int> wide;
    for (int column = 0; column < columns.size(); ++column)
        wide.append(top->sectionSize(column));
    const int others = wide[0] + wide[2] + wide[3] + wide[4];
    const int frame = s.window.width() - table->viewport()->width();
    const struct {
        const char *name;
        int short_; // what the table lacks of room for every column at its width
        bool scrolls;
    } cases[] = {{"a little short", 20, false},
                 {"short by more than the room past the texts", 200, false},
                 {"short of room for the figures", 420, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const int viewport = Grid::textCap + others - each.short_;
        s.window.resize(viewport + frame, 300);
        settle(s);
        ASSERT_EQ(table->viewport()->width(), viewport);
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, each.scrolls);
        // Short of room for the figures, the count's heading gives way before its figures do.
        for (const QString &cut : cutCells(s.grid))
            EXPECT_TRUE((cut.startsWith(u"row "_s) && cut.contains(u" column 1 "_s)) ||
                        (each.scrolls && cut.startsWith(u"heading 2 "_s)))
                << cut.toStdString();
        EXPECT_EQ(top->sectionSize(4), 100) << "the typed column keeps its room";
        if (each.scrolls)
            continue;
        const int at = table->columnViewportPosition(3);
        EXPECT_GE(at, 0) << "the balances stand in view";
        EXPECT_LE(at + table->columnWidth(3), viewport) << "the balances stand in view";
        if (each.short_ < 100)
            EXPECT_EQ(top->sectionSize(1), Grid::textCap) << "a name loses letters while room stands empty";
        else
            EXPECT_GT(top->sectionSize(1), viewport - others) << "the codes and counts kept their room";
        saveScreenshot(&s.window, u"grid-short-of-room-"_s + QString::number(each.short_));
    }
}

// Still short of room once a column of names cut anyway stands at its heading, the names give way below it,
// down to a few letters, before the table scrolls sideways: their heading ends in an ellipsis and shows
// whole in its tip, while every figure and every figure's heading stays whole. Only with the names at their
// few letters does the table scroll.
TEST_P(GridGiveWayTest, NamesCutAnywayGiveWayBelowTheirHeadingBeforeTheTableScrolls) {
    const QString name = arabic() ? u"مؤسسة الشمال التجارية للمقاولات والتوريدات العامة والخدمات الهندسية"_s
                                  : u"Northern Trading Establishment for Contracting and General Supplies"_s;
    const QString heading = arabic() ? u"اسم الحساب كما في دليل الحسابات"_s : u"Account name in the chart"_s;
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 80, true},
                                      {heading, {}, Grid::Kind::text, 260, true},
                                      {u"Debit"_s, {}, Grid::Kind::amount, 92, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 92, true}};
    Shown s(columns, {1400, 300});
    s.grid.rows = {{{u"3.1.901"_s, name, u"987,654,321.125"_s, u"998,877,665.500"_s}, false, 0, {}},
                   {{QString(), u"Total"_s, u"987,654,321.125"_s, u"998,877,665.500"_s}, true, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    const int few = table->fontMetrics().averageCharWidth() * Grid::leastNameLetters + Grid::textRoom();
    const int headingWidth = top->sectionSizeHint(1);
    ASSERT_GT(table->fontMetrics().horizontalAdvance(name), Grid::textCap) << "the names are cut anyway";
    ASSERT_GT(headingWidth, few + 20) << "the heading is wider than a few letters";
    // What the other columns need at the least: in a window far too narrow they stand at their codes,
    // figures and headings.
    const int frame = s.window.width() - table->viewport()->width();
    s.window.resize(200 + frame, 300);
    settle(s);
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 0);
    const int others = top->sectionSize(0) + top->sectionSize(2) + top->sectionSize(3);
    const auto tip = [&] {
        const QPoint at(top->sectionViewportPosition(1) + top->sectionSize(1) / 2, top->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, top->viewport()->mapToGlobal(at));
        QApplication::sendEvent(top->viewport(), &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
        return shown;
    };
    const struct {
        const char *name;
        int names; // the room the table leaves the names
        bool headingWhole, scrolls;
    } cases[] = {{"room for the heading", headingWidth + 10, true, false},
                 {"room for less than the heading", (headingWidth + few) / 2, false, false},
                 {"room for fewer than a few letters", few - 20, false, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const int viewport = others + each.names;
        s.window.resize(viewport + frame, 300);
        settle(s);
        ASSERT_EQ(table->viewport()->width(), viewport);
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, each.scrolls);
        for (const QString &cut : cutCells(s.grid))
            EXPECT_TRUE(cut.contains(u" column 1 "_s) || cut.startsWith(u"heading 1 "_s))
                << cut.toStdString();
        for (const int figure : {2, 3})
            EXPECT_GE(top->sectionSize(figure), top->sectionSizeHint(figure)) << "heading " << figure;
        EXPECT_EQ(top->sectionSize(1) >= headingWidth, each.headingWhole) << top->sectionSize(1);
        EXPECT_GE(top->sectionSize(1), few) << "the names keep a few letters";
        EXPECT_EQ(tip(), each.headingWhole ? QString() : heading);
        if (!each.scrolls) {
            const int at = table->columnViewportPosition(3);
            EXPECT_GE(at, 0) << "the balances stand in view";
            EXPECT_LE(at + table->columnWidth(3), viewport) << "the balances stand in view";
        }
        saveScreenshot(&s.window, u"grid-names-below-their-heading-"_s + QString::number(&each - cases));
    }
}

// Short of room a column whose every value is empty or zero (an opening balance nobody has, a discount
// never given) gives way down to a few letters of its heading, whole in its tip, before a name loses a
// letter; a column with one figure in it keeps its room, and the names give way instead.
TEST_P(GridGiveWayTest, ColumnsShowingNothingGiveTheirRoomBeforeTheNamesAreCut) {
    const QString name = arabic() ? u"مؤسسة الشمال التجارية للمقاولات والتوريدات العامة والخدمات الهندسية"_s
                                  : u"Northern Trading Establishment for Contracting and General Supplies"_s;
    const QString heading = arabic() ? u"الرصيد الافتتاحي المدين"_s : u"Opening debit balance"_s;
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 80, true},
                                      {u"Name"_s, {}, Grid::Kind::text, 260, true},
                                      {heading, {}, Grid::Kind::amount, 168, true},
                                      {u"Opening credit"_s, {}, Grid::Kind::amount, 168, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 92, true}};
    const struct {
        const char *name;
        QString opening; // the second row's opening debit; the others show nothing there
        bool givesWay;
    } cases[] = {{"one figure", u"1,250.000"_s, false},
                 {"all empty", QString(), true},
                 {"all zero", u"0.000"_s, true}};
    constexpr int viewport = 640;
    int namesBeside = 0; // the names' width beside an opening debit that shows a figure
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        Shown s(columns, {1600, 300});
        s.grid.rows = {
            {{u"1.1.1.1"_s, name, QString(), u"0.000"_s, u"987,654,321.125"_s}, false, 4, {}},
            {{u"1.1.1.2"_s, name, each.opening, QString(), u"998,877,665.500"_s}, false, 4, {}},
            {{QString(), u"Total"_s, u"0.000"_s, u"0.000"_s, u"1,986,531,986.625"_s}, true, 0, {}}};
        s.grid.reload();
        settle(s);
        QTableView *table = s.grid.table();
        QHeaderView *top = table->horizontalHeader();
        ASSERT_GT(table->fontMetrics().horizontalAdvance(name), Grid::textCap) << "the names are cut anyway";
        const int frame = s.window.width() - table->viewport()->width();
        s.window.resize(viewport + frame, 300);
        settle(s);
        ASSERT_EQ(table->viewport()->width(), viewport);
        // Three letters of a heading and an ellipsis, within the heading's margins.
        const QFontMetrics headings(top->font());
        const auto lettersOf = [&](int column) {
            const QString text = Grid::headerText(columns[column]);
            return top->sectionSizeHint(column) - headings.horizontalAdvance(text) +
                   headings.horizontalAdvance(text.left(Grid::silentHeadingLetters).trimmed() +
                                              QChar(0x2026)) +
                   2;
        };
        const int letters = std::max(lettersOf(2), lettersOf(3));
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";
        EXPECT_EQ(top->sectionSize(2) <= letters, each.givesWay)
            << "the opening debit " << top->sectionSize(2);
        EXPECT_LE(top->sectionSize(3), letters) << "the opening credit shows nothing";
        EXPECT_GE(top->sectionSize(4), top->sectionSizeHint(4)) << "the balance stays whole";
        const int at = table->columnViewportPosition(4);
        EXPECT_GE(at, 0) << "the balances stand in view";
        EXPECT_LE(at + table->columnWidth(4), viewport) << "the balances stand in view";
        if (!each.givesWay) {
            namesBeside = top->sectionSize(1);
            EXPECT_GE(top->sectionSize(2), top->sectionSizeHint(2)) << "a figure's column keeps its heading";
        } else {
            EXPECT_GE(top->sectionSize(1), namesBeside + top->sectionSizeHint(2) - letters - 4)
                << "the names take the room the opening debit gave";
            const QPoint middle(top->sectionViewportPosition(2) + top->sectionSize(2) / 2, top->height() / 2);
            QHelpEvent help(QEvent::ToolTip, middle, top->viewport()->mapToGlobal(middle));
            QApplication::sendEvent(top->viewport(), &help);
            EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), heading)
                << "the heading in its tip";
            QToolTip::hideText();
            testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
        }
        saveScreenshot(&s.window, u"grid-showing-nothing-gives-way-"_s + QString::number(&each - cases));
    }
}

// Short of room the last column, a code's or a text's, takes what the columns before it leave, down to a few
// letters, its texts cut with an ellipsis, rather than running past the table's edge: the table scrolls
// sideways only once it stands at those few letters.
TEST_P(GridGiveWayTest, TheLastColumnTakesWhatTheOthersLeaveIt) {
    const QList<Grid::Column> columns{{u"Date"_s, {}, Grid::Kind::code, 90, true},
                                      {u"Document type"_s, {}, Grid::Kind::text, 130, true},
                                      {u"Account"_s, {}, Grid::Kind::text, 190, true},
                                      {u"Added at"_s, {}, Grid::Kind::code, 130, true}};
    Shown s(columns, {1400, 300});
    const QString account = arabic() ? u"1.1 الصندوق"_s : u"1.1 Cash"_s;
    s.grid.rows = {{{u"05/03/2026"_s, u"Journal"_s, account, u"05/03/2026 09:30:15 +03:00"_s}, false, 0, {}},
                   {{u"06/03/2026"_s, u"Receipt"_s, account, u"06/03/2026 11:45:02 +03:00"_s}, false, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    const int frame = s.window.width() - table->viewport()->width();
    // Far too narrow: the columns before the last stand at their texts.
    s.window.resize(200 + frame, 300);
    settle(s);
    const int others = top->sectionSize(0) + top->sectionSize(1) + top->sectionSize(2);
    const int few = table->fontMetrics().averageCharWidth() * Grid::leastNameLetters + Grid::textRoom();
    ASSERT_GT(table->fontMetrics().horizontalAdvance(u"05/03/2026 09:30:15 +03:00"_s), few + 10)
        << "the moments are cut";
    const int viewport = others + few + 10;
    s.window.resize(viewport + frame, 300);
    settle(s);
    ASSERT_EQ(table->viewport()->width(), viewport);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the last column runs past the table's edge";
    EXPECT_LE(table->columnViewportPosition(3) + table->columnWidth(3), viewport);
    EXPECT_GE(top->sectionSize(3), few) << "the last column keeps a few letters";
    // The words before it give way with it; the date stays whole.
    for (const QString &cut : cutCells(s.grid))
        EXPECT_FALSE(cut.contains(u" column 0 "_s) || cut.startsWith(u"heading 0 "_s)) << cut.toStdString();
    saveScreenshot(&s.window, u"grid-last-column-takes-what-is-left"_s);
}

// A heading the table's edge cuts ends in an ellipsis within the part in view, as the cells below it do: its
// letters stop short of the edge, and the dots stand at its text's end (the left one right to left).
TEST_P(GridGiveWayTest, AHeadingCutAtTheTablesEdgeEndsInAnEllipsis) {
    const QString debit = arabic() ? u"حركة الفترة كلها - مدين"_s : u"Movement of the period - Debit"_s;
    const QString credit = arabic() ? u"حركة الفترة كلها - دائن"_s : u"Movement of the period - Credit"_s;
    const QList<Grid::Column> columns{{u"Account"_s, {}, Grid::Kind::code, 200, true},
                                      {debit, {}, Grid::Kind::amount, 200, true},
                                      {credit, {}, Grid::Kind::amount, 200, true}};
    // Narrower than the columns, each at its figures or its heading.
    Shown s(columns, {240, 240});
    s.grid.rows = {{{u"1.2"_s, u"1,137,247,390.000"_s, u"3,137,247,390.000"_s}, false, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    QScrollBar *bar = table->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const bool rtl = table->isRightToLeft();
    for (const bool cutRight : {true, false}) {
        SCOPED_TRACE(cutRight ? "cut by the right-hand edge" : "cut by the left-hand edge");
        // A sideways place where a heading stands partly in view, cut on that side.
        int section = -1;
        QRect part;
        for (int value = bar->minimum(); value <= bar->maximum() && section < 0; ++value) {
            bar->setValue(value);
            for (int each = 1; each < 3 && section < 0; ++each) {
                const int position = top->sectionViewportPosition(each);
                const QRect whole(position, 0, top->sectionSize(each), top->height());
                part = whole & top->viewport()->rect();
                const bool cutThere = cutRight ? whole.right() > part.right() : whole.left() < part.left();
                if (cutThere && part.width() >= 60 && part.width() < top->sectionSizeHint(each) - 20)
                    section = each;
            }
        }
        ASSERT_GE(section, 0) << "no place cuts a heading there";
        const QImage painted = top->viewport()->grab().toImage();
        const QRect ink = inkBounds(painted, part.adjusted(1, 3, -1, -3));
        ASSERT_FALSE(ink.isEmpty());
        if (cutRight)
            EXPECT_LT(ink.right(), part.right() - 1) << "letters run into the edge";
        else
            EXPECT_GT(ink.left(), part.left() + 1) << "letters run into the edge";
        const QRect end =
            inkBounds(painted, QRect(rtl ? ink.left() : ink.right() - 3, ink.top(), 4, ink.height()));
        EXPECT_LT(end.height(), ink.height() / 2) << "the dots of an ellipsis end the heading";
        saveScreenshot(&s.window, u"grid-heading-cut-"_s + (cutRight ? u"right"_s : u"left"_s));
    }
}

// Short of room the columns read first stay whole: a store's or a description's column gives way down to
// its heading or a few letters, then a figure's heading down to its figures (cut with an ellipsis, whole in
// its tip), before a figure, a total or a code is cut and before a name loses its first letters.
TEST_P(GridGiveWayTest, ShortOfRoomTheStoreAndTheHeadingsGiveWayBeforeTheFigures) {
    const QString store = arabic() ? u"المستودع الرئيسي"_s : u"Main warehouse"_s;
    const QString heading = arabic() ? u"الرصيد الختامي للفترة كلها - مدين"_s : u"Closing balance - Debit"_s;
    const QList<Grid::Column> columns{{u"Number"_s, {}, Grid::Kind::code, 70, true},
                                      {u"Store"_s, {}, Grid::Kind::text, 100, true},
                                      {heading, {}, Grid::Kind::amount, 84, true},
                                      {u"Grand total"_s, {}, Grid::Kind::amount, 84, true}};
    Shown s(columns, {1400, 300});
    s.grid.rows = {{{u"100231"_s, store, u"987,654,321,012.125"_s, u"1,373,100,000.000"_s}, false, 0, {}},
                   {{u"100232"_s, store, u"887,654,321,012.125"_s, u"1,373,100,000.000"_s}, false, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    // What each text needs whole, as the grid measures it.
    const auto needs = [&](const QString &text) {
        return metrics.horizontalAdvance(text) + Grid::textRoom() + 2;
    };
    const int figure = needs(u"987,654,321,012.125"_s), total = needs(u"1,373,100,000.000"_s);
    const int few = metrics.averageCharWidth() * Grid::leastNameLetters + Grid::textRoom();
    const int least = std::max(top->sectionSizeHint(0), needs(u"100231"_s));
    ASSERT_GT(top->sectionSizeHint(2), figure + 10) << "the heading is wider than its figures";
    const int frame = s.window.width() - table->viewport()->width();
    const struct {
        const char *name;
        int viewport;
        bool storeWhole, headingWhole;
    } cases[] = {
        {"room for the store", least + needs(store) + top->sectionSizeHint(2) + total + 10, true, true},
        {"room for the figures and a few letters of the store",
         least + std::max(few, top->sectionSizeHint(1)) + figure + total + 4, false, false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        s.window.resize(each.viewport + frame, 300);
        settle(s);
        ASSERT_EQ(table->viewport()->width(), each.viewport);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the table scrolls sideways";
        for (const QString &cut : cutCells(s.grid))
            EXPECT_TRUE(cut.contains(u" column 1 "_s) || cut.startsWith(u"heading 0 "_s) ||
                        cut.startsWith(u"heading 2 "_s))
                << cut.toStdString();
        EXPECT_EQ(top->sectionSize(1) >= metrics.horizontalAdvance(store) + Grid::textRoom(),
                  each.storeWhole);
        EXPECT_EQ(top->sectionSize(2) >= top->sectionSizeHint(2), each.headingWhole);
        EXPECT_GE(top->sectionSize(1), std::min(few, metrics.horizontalAdvance(store) + Grid::textRoom()));
        EXPECT_GE(top->sectionSize(2), figure) << "the figures whole";
        EXPECT_GE(top->sectionSize(3), total) << "the grand total whole";
        saveScreenshot(&s.window, u"grid-store-and-headings-give-way-"_s + QString::number(&each - cases));
    }
}

// A column that shows nothing, given way, keeps three letters of its heading and an ellipsis, and its
// zeros read as zeros ("0"), not as cut fractions; with room for every column, a name cut anyway takes the
// room such columns have past those letters.
TEST_P(GridGiveWayTest, AColumnShowingNothingKeepsThreeLettersAndItsZerosReadAsZeros) {
    const QString name = arabic() ? u"مؤسسة الشمال التجارية للمقاولات والتوريدات العامة والخدمات الهندسية"_s
                                  : u"Northern Trading Establishment for Contracting and General Supplies"_s;
    const QString longer = name + u' ' + name; // cut anyway in either script
    const QString days = arabic() ? u"من 121 إلى 180 يوما"_s : u"121–180 days"_s;
    const QString discount = arabic() ? u"الخصم الممنوح"_s : u"Discount given"_s;
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 80, true},
                                      {u"Name"_s, {}, Grid::Kind::text, 260, true},
                                      {discount, {}, Grid::Kind::amount, 120, true},
                                      {days, {}, Grid::Kind::amount, 120, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 120, true}};
    Shown s(columns, {880, 300});
    s.grid.rows = {
        {{u"1.1.1.1"_s, longer, u"0.000000"_s, QString(), u"987,654,321.125"_s}, false, 0, {}},
        {{u"1.1.1.2"_s, longer + u" 2"_s, u"0.000000"_s, QString(), u"998,877,665.500"_s}, false, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    QHeaderView *top = table->horizontalHeader();
    const QFontMetrics metrics(table->font()), headings(top->font());
    const int margin = top->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    // Room for every column at its width, not for the names whole: they take what the silent columns
    // have past their letters, beyond the room left.
    const int left = table->viewport()->width() - 80 - 3 * 120;
    ASSERT_LT(left, metrics.horizontalAdvance(longer));
    EXPECT_GT(top->sectionSize(1), left + 40) << "the names take the silent columns' room";
    EXPECT_LT(top->sectionSize(2), 120);
    EXPECT_GE(top->sectionSize(4), metrics.horizontalAdvance(u"998,877,665.500"_s) + Grid::textRoom());
    const int frame = s.window.width() - table->viewport()->width();
    s.window.resize(560 + frame, 300);
    settle(s);
    for (const int column : {2, 3}) {
        SCOPED_TRACE(column);
        const QString heading = Grid::headerText(columns[column]);
        const QString shown =
            headings.elidedText(heading, Qt::ElideRight, top->sectionSize(column) - 2 * margin);
        EXPECT_GE(shown.chopped(1).trimmed().size(), 3) << shown.toStdString();
        EXPECT_LT(top->sectionSize(column), top->sectionSizeHint(column)) << "the column gives way";
    }
    // The zeros of the cut column are painted as one zero, centred on nothing cut.
    ASSERT_LT(top->sectionSize(2), metrics.horizontalAdvance(u"0.000000"_s) + Grid::textRoom());
    const QRect cell = table->visualRect(table->model()->index(0, 2));
    const QImage painted = table->viewport()->grab().toImage();
    const QRect ink = inkBounds(painted, cell.adjusted(1, 2, -2, -2));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.width(), metrics.horizontalAdvance(u"0"_s) + 1) << "a cut fraction";
    saveScreenshot(&s.window, u"grid-silent-three-letters"_s);
}

// However far a column of zeros gives way, each zero reads whole or as one zero, in an ordinary row and in
// the strong totals row: never as a cut fraction ("0.0…"), not even where its rounded width is the cell's
// room and its fraction is what the room lacks.
TEST_P(GridGiveWayTest, AZeroGivingWayReadsWholeOrAsOneZeroAtEveryWidth) {
    const QList<Grid::Column> columns{{u"Code"_s, {}, Grid::Kind::code, 80, true},
                                      {u"Name"_s, {}, Grid::Kind::text, 160, true},
                                      {u"Discount"_s, {}, Grid::Kind::amount, 84, true},
                                      {u"Balance"_s, {}, Grid::Kind::amount, 120, true}};
    Shown s(columns, {900, 300});
    s.grid.rows = {{{u"1.1.1.1"_s, u"Cash"_s, u"0.000"_s, u"987,654,321.125"_s}, false, 0, {}},
                   {{QString(), u"Total"_s, u"0.000"_s, u"987,654,321.125"_s}, true, 0, {}}};
    s.grid.reload();
    settle(s);
    QTableView *table = s.grid.table();
    const int frame = s.window.width() - table->viewport()->width();
    const int whole = QFontMetrics(table->font()).horizontalAdvance(u"0.000"_s) + Grid::textRoom();
    int widths = 0, still = 0;
    // Point by point once the zeros near their width, down to where they stand at their heading's three
    // letters.
    for (int room = table->viewport()->width();
         room > 200 && still<8; room -= table->columnWidth(2)> whole + 8 ? 8 : 1) {
        const int before = table->columnWidth(2);
        s.window.resize(room + frame, 300);
        settle(s);
        const QImage painted = table->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QFontMetrics metrics(table->model()->index(row, 2).data(Qt::FontRole).value<QFont>());
            const QRect cell = table->visualRect(table->model()->index(row, 2));
            const QRect ink = inkBounds(painted, cell.adjusted(1, 2, -2, -2));
            ASSERT_FALSE(ink.isEmpty()) << room;
            const bool one = ink.width() <= metrics.horizontalAdvance(u"0"_s) + 1;
            const bool whole = ink.width() >= metrics.horizontalAdvance(u"0.000"_s) - 2;
            EXPECT_TRUE(one || whole) << "row " << row << " in " << cell.width() << ": ink " << ink.width();
            if (!one && !whole)
                saveScreenshot(&s.window, u"grid-cut-zero"_s);
        }
        still = table->columnWidth(2) == before && before < whole ? still + 1 : 0;
        ++widths;
    }
    EXPECT_GT(widths, 20) << "the zeros were not swept from whole to one zero";
}

// Rows that make a new table are measured afresh: after long codes and figures, short ones give the
// widths a grid shown them first gives.
TEST_P(GridGiveWayTest, WidthsFollowTheRowsShownNow) {
    const auto rows = [](const QString &code, const QString &figure) {
        return QList<Grid::Row>{{{code, u"Cash"_s, figure}, false, 0, {}},
                                {{code, u"Bank"_s, figure}, false, 0, {}}};
    };
    Shown before(accountColumns(), {900, 300}), fresh(accountColumns(), {900, 300});
    before.grid.rows = rows(u"1.1.01.001.0001.000001"_s, u"987,654,321,012.125"_s);
    before.grid.reload();
    settle(before);
    before.grid.rows = rows(u"1.1"_s, u"12.500"_s);
    before.grid.reload();
    settle(before);
    fresh.grid.rows = rows(u"1.1"_s, u"12.500"_s);
    fresh.grid.reload();
    settle(fresh);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(before.grid.table()->columnWidth(column), fresh.grid.table()->columnWidth(column))
            << column;
}
