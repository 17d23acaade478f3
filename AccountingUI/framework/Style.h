// The program's widget style: Fusion, with the few standard icons it would read from image files drawn
// by the style instead, so that starting a window never makes Qt look for its image plugins.
#pragma once

class QStyle;

namespace ui {

// A table's texts keep this much more room at their column's trailing edge, where the next column's text
// begins: a figure filling its column, or set against that edge, would read as one with its neighbour
// ("Amount" beside "Drawn on").
constexpr int trailingGap = 8;

// A new instance for QApplication::setStyle, which takes it.
QStyle *makeProgramStyle();
bool isProgramStyle(const QStyle *style);

} // namespace ui
