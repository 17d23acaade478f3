// The widths of texts a table measured, kept while it asks for them again: a whole table changed for one
// typed figure, or the cells a scroll step paints again, measure only what is new.
#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>

class QFontMetrics;
class QWidget;

namespace ui {

// The widths kept are let go by age, a round of measuring at a time, never in the middle of one: past the
// bound (at least twice the largest round, so that a table showing more texts than the bound keeps a whole
// round of them), the rounds asked for longest ago go first, down to half of it.
class KeptWidths {
public:
    explicit KeptWidths(qsizetype bound) : bound(bound) {}

    // The width kept for the text, else what `measure` answers, kept.
    template <class Measure> int width(const QString &text, Measure &&measure) {
        auto found = kept.find(text);
        if (found == kept.end()) {
            found = kept.insert(text, {int(measure()), round});
            ++asked;
        } else if (found->round != round) {
            found->round = round;
            ++asked;
        }
        return found->width;
    }
    // The round ends; what was kept past the bound is let go then.
    void endRound();
    // Widths in another font are not these.
    void keepFor(const QFont &font);
    void clear();

private:
    struct Kept {
        int width;
        quint32 round;
    };
    QHash<QString, Kept> kept;
    qsizetype bound;
    quint32 round = 0;
    qsizetype asked = 0;   // texts asked for in this round
    qsizetype largest = 0; // texts of the largest round
    QFont font;
};

// The widths of the texts a view's cells paint, regular and strong, kept while the view is shown; a round
// is one paint of the view. Made as a child of the view's viewport, which it watches.
class PaintedWidths final : public QObject {
public:
    explicit PaintedWidths(QWidget *viewport);
    // elidedText's text, laid out only where the kept width does not show that the text fits whole.
    QString elided(const QFontMetrics &metrics, const QFont &font, bool strong, const QString &text,
                   int width, Qt::LayoutDirection direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeptWidths widths[2];
};

} // namespace ui
