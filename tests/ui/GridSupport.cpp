/*
 * Measures how a grid's columns hold what they show, and drags a column's edge, for the grid
 * tests. The cut check compares text widths with column widths by font metrics, while the crowding
 * check grabs pictures of the heading and the table and measures the gaps between painted ink.
 * Both return one line per finding, so an empty list means nothing was found.
 */
#include "ui/GridSupport.h"

#include "AccountingUI/framework/Grid.h"
#include "ui/UiSupport.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ui_testing {

QStringList cutCells(const ui::Grid &grid, int rows) {
    QStringList cut;
    const QTableView *table = grid.table();
    const QHeaderView *top = table->horizontalHeader();
    QFont strongFont = table->font();
    strongFont.setWeight(QFont::DemiBold);
    const QFontMetrics regular(table->font()), strong(strongFont);
    for (int column = 0; column < grid.columns().size(); ++column) {
        const int width = table->columnWidth(column);
        // A column nobody sees cuts nothing; at width 0 its heading and texts would otherwise be
        // listed.
        if (table->isColumnHidden(column) || width == 0)
            continue;
        if (width < top->sectionSizeHint(column))
            cut.append(u"heading %1 '%2'"_s.arg(column).arg(ui::Grid::headerText(grid.columns()[column])));
        for (int row = 0; row < std::min(int(grid.rows.size()), rows); ++row) {
            const QString text = grid.shownText(row, column);
            // Strong rows are measured in the demibold font, whose advances can differ from the
            // regular one's.
            const QFontMetrics &metrics = grid.isStrong(row) ? strong : regular;
            // The cell's own insets, as the grid paints it.
            if (!text.isEmpty() &&
                metrics.horizontalAdvance(text) + grid.indent(row, column) + ui::Grid::textRoom() > width)
                cut.append(u"row %1 column %2 '%3'"_s.arg(row).arg(column).arg(text));
        }
    }
    return cut;
}

QStringList crowdedColumns(QTableView *table, int row, int least) {
    QHeaderView *top = table->horizontalHeader();
    QList<int> shown; // the sections from the left
    for (int section = 0; section < top->count(); ++section)
        if (!top->isSectionHidden(section) && top->sectionSize(section) > 0)
            shown.append(section);
    // Right to left, section 0 stands rightmost. In index order the gaps would come out negative
    // and count as crowded.
    std::sort(shown.begin(), shown.end(), [&](int a, int b) {
        return top->sectionViewportPosition(a) < top->sectionViewportPosition(b);
    });
    const QImage headings = top->viewport()->grab().toImage(), cells = table->viewport()->grab().toImage();
    QStringList crowded;
    const auto look = [&](const QString &what, const QImage &picture, const auto &place) {
        QRect before;
        int previous = -1;
        for (const int section : std::as_const(shown)) {
            // Inside the rules between the columns.
            const QRect ink = inkBounds(picture, place(section).adjusted(2, 1, -2, -1));
            // A blank cell is passed over and `before` stays, so the texts on either side of it
            // are compared with each other.
            if (ink.isEmpty())
                continue;
            // QRect's right() is the last column inside: ink ending at 99 and the next starting at
            // 107 leave 107 - 99 - 1 = 7.
            if (!before.isEmpty() && ink.left() - before.right() - 1 < least)
                crowded.append(u"%1 %2|%3 %4"_s.arg(what).arg(previous).arg(section).arg(ink.left() -
                                                                                         before.right() - 1));
            before = ink;
            previous = section;
        }
    };
    look(u"heading"_s, headings, [&](int section) {
        return QRect(top->sectionViewportPosition(section), 0, top->sectionSize(section), top->height());
    });
    // A row outside the model, such as -1, leaves only the headings checked.
    if (row >= 0 && row < table->model()->rowCount())
        look(u"row %1"_s.arg(row), cells,
             [&](int section) { return table->visualRect(table->model()->index(row, section)); });
    return crowded;
}

void dragColumnEdge(QHeaderView *header, int column, int by) {
    const bool rtl = header->isRightToLeft();
    const int left = header->sectionViewportPosition(column);
    // Pressed just inside the section: one 50 wide at 100 covers 100 to 149 and is taken at 148,
    // or at 101 right to left.
    const QPoint edge(rtl ? left + 1 : left + header->sectionSize(column) - 2, header->height() / 2);
    const QPoint released = edge + QPoint(rtl ? -by : by, 0);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    for (int step = 1; step <= 4; ++step) {
        // Multiplied before divided, so the fourth step lands exactly on `released`.
        QTest::mouseMove(header->viewport(), edge + (released - edge) * step / 4);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, released);
}

} // namespace ui_testing
