#include "AccountingUI/framework/GiveWay.h"

#include "AccountingUI/framework/Grid.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

using Reads = Yielding::Reads;

int lastShown(const QList<Yielding> &columns) {
    for (qsizetype column = columns.size() - 1; column >= 0; --column)
        if (columns[column].shown)
            return int(column);
    return -1;
}

// Whether the column gives way as words do: a code cut anyway, or the last column but a figure's or one
// typed into, which past the table's edge would show a bare ellipsis.
bool asWords(const Yielding &column, bool last) {
    return column.reads == Reads::words || column.cutAnyway ||
           (last && column.reads != Reads::figure && !column.typed);
}

// A figure or code column typed into keeps the width its screen gave; so does a column not yet measured
// (an empty table), but for the last, which would run past the table's edge.
bool keeps(const Yielding &column, bool last) {
    const bool words = asWords(column, last);
    return !column.shown || column.held || (!words && column.typed) || (column.texts < 0 && !(words && last));
}

int silentRoomOf(const Yielding &column) {
    if (!column.shown || column.held || !column.silent || column.typed || column.texts < 0)
        return 0;
    const int whole = std::max(column.heading, column.texts);
    return std::max(0, std::min(column.width, whole) - column.headingCut);
}

} // namespace

QList<int> silentRoom(const QList<Yielding> &columns) {
    QList<int> silent(columns.size(), 0);
    for (qsizetype column = 0; column < columns.size(); ++column)
        silent[column] = silentRoomOf(columns[column]);
    return silent;
}

QList<int> giveWay(int lacking, const QList<Yielding> &columns, bool wordsToHeadings) {
    QList<int> cuts(columns.size(), 0);
    if (lacking <= 0)
        return cuts;
    QList<int> empty(columns.size(), 0), names(columns.size(), 0), headed(columns.size(), 0);
    const QList<int> silent = silentRoom(columns);
    const int last = lastShown(columns);
    for (int column = 0; column < columns.size(); ++column) {
        const Yielding &each = columns[column];
        if (keeps(each, column == last))
            continue;
        const int texts = std::max(0, each.texts);
        const int whole = std::max(each.heading, texts);
        empty[column] = std::max(0, each.width - whole);
        if (silent[column] > 0)
            continue;
        const int named = std::min(each.width, whole);
        if (!asWords(each, column == last)) {
            headed[column] = std::max(0, named - std::max(texts, each.headingCut));
            continue;
        }
        const int least = wordsToHeadings ? std::min(each.heading, named)
                                          : std::min(std::max(each.heading, each.letters), named);
        names[column] = std::max(0, named - least);
        if (!wordsToHeadings)
            headed[column] = std::max(0, least - std::min(each.letters, least));
    }
    int taken = takeShares(lacking, empty, cuts);
    taken += takeShares(lacking - taken, silent, cuts);
    taken += takeShares(lacking - taken, names, cuts);
    takeShares(lacking - taken, headed, cuts);
    return cuts;
}

int takeShares(int lacking, const QList<int> &spare, QList<int> &cuts) {
    qint64 spares = 0;
    for (const int each : spare)
        spares += each;
    const int cut = int(std::min<qint64>(lacking, spares));
    if (cut <= 0)
        return 0;
    QList<int> shares(spare.size(), 0);
    int taken = 0;
    for (qsizetype column = 0; column < spare.size(); ++column) {
        shares[column] = int(qint64(cut) * spare[column] / spares);
        taken += shares[column];
    }
    // What the rounding left goes to the columns that still have some to give.
    for (qsizetype column = 0; column < spare.size() && taken < cut; ++column) {
        const int more = std::min(cut - taken, spare[column] - shares[column]);
        shares[column] += more;
        taken += more;
    }
    for (qsizetype column = 0; column < spare.size(); ++column)
        cuts[column] += shares[column];
    return taken;
}

int headingLetters(const QFontMetrics &metrics, const QString &heading, int whole) {
    // The heading's own margins, and its first letters with the ellipsis after them.
    const int around = whole - metrics.horizontalAdvance(heading);
    const QString start = heading.left(Grid::silentHeadingLetters).trimmed() + QChar(0x2026);
    return std::min(whole, around + metrics.horizontalAdvance(start) + 2);
}

int fewLetters(const QWidget *table) {
    return table->fontMetrics().averageCharWidth() * Grid::leastNameLetters + Grid::textRoom();
}

bool saysSomething(const QString &text, bool figure) {
    if (!figure)
        return !text.isEmpty();
    for (const QChar c : text)
        if (c.isLetter() || (c.isDigit() && c.digitValue() != 0))
            return true;
    return false;
}

QString zeroShown(const QFontMetrics &metrics, const QString &text, int width) {
    // Cut as the painting cuts it: a text whose rounded advance is the room's may still be cut by its
    // fraction.
    if (text.isEmpty() || metrics.horizontalAdvance(text) < width ||
        metrics.elidedText(text, Qt::ElideRight, width) == text)
        return text;
    QChar zero;
    for (const QChar c : text) {
        if (c.isLetter() || (c.isDigit() && c.digitValue() != 0))
            return text;
        if (c.isDigit() && zero.isNull())
            zero = c;
    }
    return zero.isNull() ? text : QString(zero);
}

} // namespace ui
