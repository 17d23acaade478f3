// A table whose cells are laid out within the part in view where its edge cuts them (keepToView) paints
// each cut for where the edge stands. A sideways scroll moves the painted pixels of what stays in view,
// and with them the ellipsis and glyphs of a cut made for the old position.
#pragma once

class QAbstractItemView;

namespace ui {

// After every sideways scroll (the bar, the wheel, the keys, a cell scrolled into view) the table's cells
// are painted afresh, in either direction of writing.
void repaintCutCellsOnScroll(QAbstractItemView *table);

} // namespace ui
