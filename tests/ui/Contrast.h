// How far colours stand apart for the eye, as the appearance tests measure an edge against its ground.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace ui_testing {

// How far apart two colours stand for the eye: 1 for the same, 21 for black on white.
inline double contrast(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The most that any pixel of the area stands out from the colour.
inline double strongestContrast(const QImage &picture, const QRect &area, const QColor &ground) {
    double most = 1;
    for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x)
            most = std::max(most, contrast(picture.pixelColor(x, y), ground));
    return most;
}

} // namespace ui_testing
