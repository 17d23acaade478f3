#include "AccountingUI/framework/KeptWidths.h"

#include "AccountingUI/framework/Layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A paint of a large window asks for some hundreds of texts.
constexpr qsizetype paintedTexts = 1000;

const QString paintedName = QStringLiteral("paintedWidths");

} // namespace

PaintedWidths::PaintedWidths(QWidget *viewport)
    : QObject(viewport), texts{KeptForTexts<Painted>(paintedTexts), KeptForTexts<Painted>(paintedTexts)} {
    setObjectName(paintedName);
    viewport->installEventFilter(this);
}

PaintedWidths *PaintedWidths::of(const QWidget *viewport) {
    return viewport ? static_cast<PaintedWidths *>(
                          viewport->findChild<QObject *>(paintedName, Qt::FindDirectChildrenOnly))
                    : nullptr;
}

QString PaintedWidths::elided(const QFontMetrics &metrics, const QFont &font, bool strong,
                              const QString &text, int width, Qt::LayoutDirection direction) {
    KeptForTexts<Painted> &kept = texts[strong ? 1 : 0];
    kept.keepFor(font);
    Painted &painted = kept.kept(text, [&] { return Painted(QFontMetricsF(metrics).horizontalAdvance(text)); });
    // The advance is rounded: a text a point narrower than the room fits whatever its fraction.
    if (painted.width < width)
        return text;
    for (const Painted::Cut &cut : painted.cuts)
        if (cut.width == width && cut.direction == direction)
            return cut.shown;
    Painted::Cut cut{width, direction, elidedText(metrics, text, width, direction)};
    if (painted.cuts.size() < keptCuts) {
        painted.cuts.push_back(std::move(cut));
        return painted.cuts.back().shown;
    }
    Painted::Cut &replaced = painted.cuts[painted.nextCut];
    painted.nextCut = (painted.nextCut + 1) % keptCuts;
    replaced = std::move(cut);
    return replaced.shown;
}

void PaintedWidths::draw(QPainter *painter, const QRect &area, Qt::Alignment alignment,
                         const QFontMetrics &metrics, bool strong, const QString &text) {
    const Qt::LayoutDirection direction = painter->layoutDirection();
    const QString shown = elided(metrics, painter->font(), strong, text, area.width(), direction);
    if (shown.isEmpty())
        return;
    // A text that breaks or tabs is drawText's alone to lay out.
    if (std::any_of(shown.cbegin(), shown.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        })) {
        painter->drawText(area, int(alignment), shown);
        return;
    }
    Painted &kept = texts[strong ? 1 : 0].kept(
        shown, [&] { return Painted(QFontMetricsF(metrics).horizontalAdvance(shown)); });
    if (kept.laidIn != direction) {
        kept.laid.setText(shown);
        kept.laid.setTextFormat(Qt::PlainText);
        QTextOption option;
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        kept.laid.setTextOption(option);
        kept.laid.prepare(QTransform(), painter->font());
        kept.laidIn = direction;
    }
    // Placed as drawText places a line: by its advance across, centred on a whole point down.
    const Qt::Alignment side = QStyle::visualAlignment(direction, alignment);
    qreal x = area.x();
    if (side & Qt::AlignRight)
        x += area.width() - kept.advance;
    else if (side & Qt::AlignHCenter)
        x += (area.width() - kept.advance) / 2;
    const qreal height = kept.laid.size().height();
    qreal y = area.y();
    if (alignment & Qt::AlignBottom)
        y += area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y = std::round(y + (area.height() - height) / 2);
    // As drawText does, what is wider than the area (an edge leaving a cell a few points of room, too few
    // for its ellipsis) is cut at the area's sides, never drawn over the next cell: the cells a sideways
    // step paints again would otherwise differ from those a whole paint shows.
    if (kept.advance > area.width()) {
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        painter->drawStaticText(QPointF(x, y), kept.laid);
        painter->restore();
        return;
    }
    painter->drawStaticText(QPointF(x, y), kept.laid);
}

bool PaintedWidths::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        for (KeptForTexts<Painted> &kept : texts)
            kept.endRound();
    } else if (event->type() == QEvent::Hide) {
        // A table out of view (a tab in the back) keeps nothing.
        for (KeptForTexts<Painted> &kept : texts)
            kept.clear();
    }
    return false;
}

} // namespace ui
