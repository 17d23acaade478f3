// The order in which a table's columns give way short of room, one for the grids and the tables of lines:
// the columns a user reads first (codes, figures, balances, totals) stay whole, and the others give way, each
// stage by each column's share of what it can give:
// - every column gives up what it has past its widest text and heading (a day's, a count's, a small
//   figure's or an empty figure's column wider than what it shows), so that nothing is cut while room
//   stands empty;
// - a column whose every value is empty or zero shows nothing a cut would hide: it gives way down to a few
//   letters of its heading, whole in its tip;
// - a column of words (a name, a description, a store) gives way down to its heading or a few letters,
//   whichever is wider, its texts cut with an ellipsis and whole in their tips;
// - then the headings give way: a column of words' down to a few letters, a figure's or a code's down to
//   its widest text, each cut with an ellipsis and whole in its tip.
// A figure or code column never gives up what its widest text needs, nor one typed into its room for
// typing; only then does the table scroll sideways. A code cut anyway, and the last column, a text's or a
// code's, are words for this: past the table's edge the last would show a bare ellipsis.
#pragma once

#include <QList>

class QFontMetrics;
class QString;
class QWidget;

namespace ui {

// A column as its giving way sees it, in points.
struct Yielding {
    enum class Reads { words, code, figure };
    Reads reads = Reads::words;
    int width = 0;      // what it stands at with room
    int texts = -1;     // what its widest text needs; -1: not measured yet (an empty table)
    int heading = 0;    // its heading whole
    int headingCut = 0; // its heading cut to its first few letters and an ellipsis
    int letters = 0;    // the least a name keeps: a few letters past the indent of its deepest row
    bool typed = false; // typed into: a figure's or code's keeps its width
    bool cutAnyway = false;
    bool silent = false; // every value is empty or zero
    bool held = false;   // sized by the user: keeps its width
    bool shown = true;
};

// What each column gives up where the columns are `lacking` points wider than the table. With
// `wordsToHeadings` (a card's table of works and parts) the words give way down to their headings only.
QList<int> giveWay(int lacking, const QList<Yielding> &columns, bool wordsToHeadings = false);

// The room each column showing nothing has past a few letters of its heading.
QList<int> silentRoom(const QList<Yielding> &columns);

// Takes up to `lacking` points from the columns, each by its share of what it has to give (`spare`), into
// `cuts`; answers what it took.
int takeShares(int lacking, const QList<int> &spare, QList<int> &cuts);

// The width a heading of `whole` points takes cut to its first few letters and an ellipsis: fewer letters
// ("O…", "1…" of 121–180 days) read as another word or figure.
int headingLetters(const QFontMetrics &metrics, const QString &heading, int whole);

// The least a column of names keeps in the table's font: a few letters and its cell's room.
int fewLetters(const QWidget *table);

// Whether a cell's text says anything: a figure of zero says no more than an empty cell.
bool saysSomething(const QString &text, bool figure);

// A figure of zero that `width` points would cut as its one zero digit ("0" of "0.000", in the figure's own
// digits): a cut zero reads as a cut fraction ("0.…"). Any other text, and a zero that fits, as it is.
QString zeroShown(const QFontMetrics &metrics, const QString &text, int width);

} // namespace ui
