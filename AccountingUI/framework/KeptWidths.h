// The widths of texts a table measured, kept while it asks for them again: a whole table changed for one
// typed figure, or the cells a scroll step paints again, measure only what is new. A view's cells keep the
// layouts of the texts they paint the same way.
#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QStaticText>
#include <QString>

#include <algorithm>
#include <vector>

class QFontMetrics;
class QPainter;
class QRect;
class QWidget;

namespace ui {

// What is kept for each text is let go by age, a round of asking at a time, never in the middle of one:
// past the bound (at least twice the largest round, so that a table showing more texts than the bound keeps
// a whole round of them), the rounds asked for longest ago go first, down to half of it.
template <class Value> class KeptForTexts {
public:
    explicit KeptForTexts(qsizetype bound) : bound(bound) {}

    // What is kept for the text, else what `make` answers, kept. Good until the next text is asked for.
    template <class Make> Value &kept(const QString &text, Make &&make) {
        auto found = values.find(text);
        if (found == values.end()) {
            found = values.insert(text, {Value(make()), round});
            ++asked;
        } else if (found->round != round) {
            found->round = round;
            ++asked;
        }
        return found->value;
    }
    // The round ends; what was kept past the bound is let go then.
    void endRound() {
        largest = std::max(largest, asked);
        const qsizetype most = std::max(bound, 2 * largest);
        if (values.size() > most) {
            // The oldest rounds go until half the bound is left; the round that just ended stays whole.
            std::vector<quint32> rounds;
            rounds.reserve(std::size_t(values.size()));
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                rounds.push_back(it->round);
            const auto cut = rounds.begin() + (values.size() - std::max<qsizetype>(1, most / 2));
            std::nth_element(rounds.begin(), cut, rounds.end());
            const quint32 last = *cut;
            values.removeIf([&](typename QHash<QString, Kept>::iterator it) {
                return last != round ? it->round <= last : it->round < last;
            });
        }
        ++round;
        asked = 0;
    }
    // What was kept in another font does not hold in this one.
    void keepFor(const QFont &shown) {
        if (shown == font)
            return;
        clear();
        font = shown;
    }
    void clear() {
        values.clear();
        asked = 0;
    }

private:
    struct Kept {
        Value value;
        quint32 round;
    };
    QHash<QString, Kept> values;
    qsizetype bound;
    quint32 round = 0;
    qsizetype asked = 0;   // texts asked for in this round
    qsizetype largest = 0; // texts of the largest round
    QFont font;
};

class KeptWidths : public KeptForTexts<int> {
public:
    using KeptForTexts::KeptForTexts;
    // The width kept for the text, else what `measure` answers, kept.
    template <class Measure> int width(const QString &text, Measure &&measure) {
        return kept(text, std::forward<Measure>(measure));
    }
};

// The texts a view's cells paint, regular and strong, kept while the view is shown: their widths, and the
// layouts of those drawn, so that a cell painted again (a scroll step, a row that changed beside it) lays
// out no text it laid out before. A round is one paint of the view. Made as a child of the view's
// viewport, which it watches.
class PaintedWidths final : public QObject {
public:
    explicit PaintedWidths(QWidget *viewport);
    // The widths a view's viewport keeps, if it keeps them.
    static PaintedWidths *of(const QWidget *viewport);
    // elidedText's text, laid out only where the kept width does not show that the text fits whole.
    QString elided(const QFontMetrics &metrics, const QFont &font, bool strong, const QString &text,
                   int width, Qt::LayoutDirection direction);
    // What drawText(area, alignment, elidedText(…)) draws, in the painter's font, pen and direction, from
    // the layout kept of the text shown.
    void draw(QPainter *painter, const QRect &area, Qt::Alignment alignment, const QFontMetrics &metrics,
              bool strong, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Painted {
        // QFontMetrics rounds the advance QFontMetricsF gives.
        explicit Painted(qreal advance) : width(qRound(advance)), advance(advance) {}
        int width;
        qreal advance;
        QStaticText laid;
        Qt::LayoutDirection laidIn = Qt::LayoutDirectionAuto; // none laid while Auto
        // The text as cut to the last few widths asked for: a column an edge cuts is cut to another width
        // at every sideways step, and to the same ones again on the way back.
        struct Cut {
            int width;
            Qt::LayoutDirection direction;
            QString shown;
        };
        std::vector<Cut> cuts;
        std::size_t nextCut = 0; // the one replaced once they are all kept
    };
    static constexpr std::size_t keptCuts = 4;
    KeptForTexts<Painted> texts[2];
};

} // namespace ui
