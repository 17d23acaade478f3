// The program's widget style: Fusion, with the few standard icons it would read from image files drawn
// by the style instead, so that starting a window never makes Qt look for its image plugins.
#pragma once

class QStyle;

namespace ui {

// A new instance for QApplication::setStyle, which takes it.
QStyle *makeProgramStyle();
bool isProgramStyle(const QStyle *style);

} // namespace ui
