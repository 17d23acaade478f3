#include "AccountingUI/framework/CutCells.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace ui {

void repaintCutCellsOnScroll(QAbstractItemView *table) {
    // Qt scrolls the viewport's pixels first and paints only what comes into view: the whole view is
    // painted instead, the cells the old edges cut among it.
    QWidget *viewport = table->viewport();
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, viewport,
                     [viewport] { viewport->update(); });
    // Its headings are cut where the edge stands, as its cells are.
    if (auto *columns = qobject_cast<QTableView *>(table)) {
        QWidget *headings = columns->horizontalHeader()->viewport();
        QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, headings,
                         [headings] { headings->update(); });
    }
}

} // namespace ui
