#include "AccountingUI/framework/CutCells.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace ui {

namespace {

// The columns a sideways step of `moved` pixels (where the columns stand now against where they stood)
// left painted for a cut that no longer holds: a column in view before and after whose part in view is
// another part of it, over the height given. A column that was out of view is wholly in the strip Qt
// paints, and one in view whole both times moved with its pixels as they are. A part is laid out as cut
// within `edge` of the view's sides (a heading's label keeps its margin from them), and what is painted
// again reaches `spill` past the column's sides (a heading paints its line a point past its own).
QRegion recut(const QHeaderView *top, int width, int moved, int height, int edge = 0, int spill = 0) {
    QRegion stale;
    for (int column = 0; column < top->count(); ++column) {
        const int w = top->sectionSize(column);
        if (w <= 0 || top->isSectionHidden(column))
            continue;
        const int x = top->sectionViewportPosition(column);
        // The part of the column within [inset, width - inset), from its left edge, for its left edge at
        // `at`.
        const auto part = [&](int at, int inset) {
            return std::pair(std::max(0, inset - at), std::min(w, width - inset - at));
        };
        const auto [from, to] = part(x, 0);
        const auto [fromBefore, toBefore] = part(x - moved, 0);
        const bool laidAgain = part(x, edge) != part(x - moved, edge);
        if (to > from && toBefore > fromBefore && (laidAgain || from != fromBefore || to != toBefore))
            stale += QRect(x + from - spill, 0, to - from + 2 * spill, height);
    }
    return stale;
}

// Qt's headings paint every section between the first and the last point of what is to be painted, so
// that the strip a sideways step uncovers at one side and a heading it cut at the other paint every heading
// between them, all but clipped away. A paint of several parts is painted a part at a time: each part's
// headings are painted whole, as in one paint, clipped to all the parts.
class HeadingsByPart final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || painting)
            return false;
        const QRegion region = static_cast<QPaintEvent *>(event)->region();
        if (region.rectCount() < 2)
            return false;
        painting = true;
        for (const QRect &part : region) {
            QPaintEvent partly(part);
            QCoreApplication::sendEvent(watched, &partly);
        }
        painting = false;
        return true;
    }

private:
    bool painting = false;
};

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
    top->viewport()->installEventFilter(new HeadingsByPart(top->viewport()));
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
                         const int margin = top->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
                         headings->update(
                             recut(top, headings->width(), moved, headings->height(), margin + 1, 1));
                     });
}

} // namespace ui
