#include "AccountingUI/framework/KeptWidths.h"

#include "AccountingUI/framework/Layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// A paint of a large window asks for some hundreds of texts.
constexpr qsizetype paintedTexts = 1000;

} // namespace

void KeptWidths::endRound() {
    largest = std::max(largest, asked);
    const qsizetype most = std::max(bound, 2 * largest);
    if (kept.size() > most) {
        // The oldest rounds go until half the bound is left; the round that just ended stays whole.
        std::vector<quint32> rounds;
        rounds.reserve(std::size_t(kept.size()));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            rounds.push_back(it->round);
        const auto cut = rounds.begin() + (kept.size() - std::max<qsizetype>(1, most / 2));
        std::nth_element(rounds.begin(), cut, rounds.end());
        const quint32 last = *cut;
        kept.removeIf([&](QHash<QString, Kept>::iterator it) {
            return last != round ? it->round <= last : it->round < last;
        });
    }
    ++round;
    asked = 0;
}

void KeptWidths::keepFor(const QFont &shown) {
    if (shown == font)
        return;
    clear();
    font = shown;
}

void KeptWidths::clear() {
    kept.clear();
    asked = 0;
}

PaintedWidths::PaintedWidths(QWidget *viewport)
    : QObject(viewport), widths{KeptWidths(paintedTexts), KeptWidths(paintedTexts)} {
    viewport->installEventFilter(this);
}

QString PaintedWidths::elided(const QFontMetrics &metrics, const QFont &font, bool strong,
                              const QString &text, int width, Qt::LayoutDirection direction) {
    KeptWidths &kept = widths[strong ? 1 : 0];
    kept.keepFor(font);
    // The advance is rounded: a text a point narrower than the room fits whatever its fraction.
    if (kept.width(text, [&] { return metrics.horizontalAdvance(text); }) < width)
        return text;
    return elidedText(metrics, text, width, direction);
}

bool PaintedWidths::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        for (KeptWidths &kept : widths)
            kept.endRound();
    } else if (event->type() == QEvent::Hide) {
        // A table out of view (a tab in the back) keeps nothing.
        for (KeptWidths &kept : widths)
            kept.clear();
    }
    return false;
}

} // namespace ui
