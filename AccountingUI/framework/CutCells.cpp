#include "AccountingUI/framework/CutCells.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegion>
#include <QScrollBar>
#include <QTableView>

namespace ui {

namespace {

// The columns a sideways step of `moved` pixels (where the columns stand now against where they stood)
// left painted for a cut that no longer holds: a column in view before and after whose part in view is
// another part of it, over the height given. A column that was out of view is wholly in the strip Qt
// paints, and one in view whole both times moved with its pixels as they are.
QRegion recut(const QHeaderView *top, int width, int moved, int height) {
    QRegion stale;
    for (int column = 0; column < top->count(); ++column) {
        const int w = top->sectionSize(column);
        if (w <= 0 || top->isSectionHidden(column))
            continue;
        const int x = top->sectionViewportPosition(column);
        // The part of the column in view, from its left edge, for the column's left edge at `at`.
        const auto part = [&](int at) { return std::pair(std::max(0, -at), std::min(w, width - at)); };
        const auto [from, to] = part(x);
        const auto [fromBefore, toBefore] = part(x - moved);
        if (to > from && toBefore > fromBefore && (from != fromBefore || to != toBefore))
            stale += QRect(x + from, 0, to - from, height);
    }
    return stale;
}

} // namespace

void repaintCutCellsOnScroll(QAbstractItemView *table) {
    // Qt scrolls the viewport's pixels first and paints only what comes into view. What else can be stale is
    // a column whose part in view the step changed, the one an edge cuts before the step or after it: that
    // part is painted again, over the view's height, its heading too, in either direction of writing.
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
                         // A larger offset moves the columns towards the reading's start.
                         const int moved = cells->isRightToLeft() ? offset - last : last - offset;
                         last = offset;
                         if (!moved)
                             return;
                         viewport->update(recut(top, viewport->width(), moved, viewport->height()));
                         QWidget *headings = top->viewport();
                         headings->update(recut(top, headings->width(), moved, headings->height()));
                     });
}

} // namespace ui
