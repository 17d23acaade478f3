#include "AccountingUI/framework/CutCells.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegion>
#include <QScrollBar>
#include <QTableView>

namespace ui {

void repaintCutCellsOnScroll(QAbstractItemView *table) {
    // Qt scrolls the viewport's pixels first and paints only what comes into view. What else can be stale is
    // a column an edge cuts, before the step or after it: those columns are painted again, over the view's
    // height (the step's distance from the old edges, in either direction of writing).
    auto *cells = qobject_cast<QTableView *>(table);
    QWidget *viewport = table->viewport();
    if (!cells) {
        QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, viewport,
                         [viewport] { viewport->update(); });
        return;
    }
    QHeaderView *top = cells->horizontalHeader();
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, viewport,
                     [cells, viewport, top, last = top->offset()]() mutable {
                         const int offset = top->offset();
                         const int moved = offset - last;
                         last = offset;
                         const int width = viewport->width();
                         const bool mirrored = cells->isRightToLeft();
                         QRegion stale, staleHeadings;
                         // Along the reading: the edges now, then where the edges stood before the step.
                         // The headings are cut where the edges stand, as the cells are.
                         for (const int along : {0, width - 1, -moved, width - 1 - moved}) {
                             const int column = cells->columnAt(mirrored ? width - 1 - along : along);
                             if (column < 0)
                                 continue;
                             const int x = cells->columnViewportPosition(column);
                             const int w = cells->columnWidth(column);
                             stale += QRect(x, 0, w, viewport->height());
                             staleHeadings += QRect(x, 0, w, top->viewport()->height());
                         }
                         viewport->update(stale);
                         top->viewport()->update(staleHeadings);
                     });
}

} // namespace ui
