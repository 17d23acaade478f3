// The brand's colours of the frame, each in the light and the dark appearance where it has two.
#pragma once

#include "AccountingUI/framework/Appearance.h"

#include <QColor>

namespace ui {

QColor accentColour(); // the tint of bars and sheets, the highlight of a chosen row
QColor barColour();    // the frame's bars and the main window
QColor panelColour();  // the selected tab, the palette's panel, the start page's card
QColor chartColour();  // the start page's backdrop
QColor separatorColour();

// The colour at an opacity between 0 and 1.
QColor faded(QColor colour, double opacity);

} // namespace ui
