#include "AccountingUI/framework/CutCells.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace ui {

void repaintCutCellsOnScroll(QAbstractItemView *table) {
    // Qt scrolls the viewport's pixels first and paints only what comes into view: the whole view is
    // painted instead, the cells the old edges cut among it.
    QWidget *viewport = table->viewport();
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, viewport,
                     [viewport] { viewport->update(); });
}

} // namespace ui
