#include "ui/GridSupport.h"

#include "AccountingUI/framework/Grid.h"

#include <QHeaderView>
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
        if (table->isColumnHidden(column) || width == 0)
            continue;
        if (width < top->sectionSizeHint(column))
            cut.append(u"heading %1 '%2'"_s.arg(column).arg(ui::Grid::headerText(grid.columns()[column])));
        for (int row = 0; row < std::min(int(grid.rows.size()), rows); ++row) {
            const QString text = grid.shownText(row, column);
            const QFontMetrics &metrics = grid.isStrong(row) ? strong : regular;
            // The cell's own inset on each side, as the grid paints it.
            if (!text.isEmpty() && metrics.horizontalAdvance(text) + grid.indent(row, column) + 6 > width)
                cut.append(u"row %1 column %2 '%3'"_s.arg(row).arg(column).arg(text));
        }
    }
    return cut;
}

void dragColumnEdge(QHeaderView *header, int column, int by) {
    const bool rtl = header->isRightToLeft();
    const int left = header->sectionViewportPosition(column);
    const QPoint edge(rtl ? left + 1 : left + header->sectionSize(column) - 2, header->height() / 2);
    const QPoint released = edge + QPoint(rtl ? -by : by, 0);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(header->viewport(), edge + (released - edge) * step / 4);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, released);
}

} // namespace ui_testing
