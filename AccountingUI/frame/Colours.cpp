/*
 * Works out the frame's colours at each call, from the appearance and the application's palette
 * where they depend on them, so a colour kept by a caller does not follow a later change.
 */
#include "AccountingUI/frame/Colours.h"

#include <QApplication>
#include <QPalette>

namespace ui {

QColor accentColour() {
    return isDarkAppearance() ? QColor(0x22, 0xD3, 0xEE) : QColor(0x0E, 0x74, 0x90);
}

QColor barColour() {
    return isDarkAppearance() ? QApplication::palette().color(QPalette::Window) : QColor(0xF8, 0xFA, 0xFC);
}

QColor panelColour() {
    return isDarkAppearance() ? QApplication::palette().color(QPalette::Base) : QColor(Qt::white);
}

QColor chartColour() {
    return QColor(0x08, 0x91, 0xB2);
}

QColor separatorColour() {
    return QApplication::palette().color(QPalette::Mid);
}

// Scales the alpha the colour already has: 0.5 faded by 0.5 gives 0.25.
QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

} // namespace ui
