/*
 * Reduces names and typed text to a common form so that spelling variants match in a search. Names
 * lose their vowel marks first, then each remaining character is composed and folded to its plain
 * letter, and the whole is lower-cased. Text meant for codes takes a separate path that only
 * converts digits and trims the ends.
 */
#include "AccountingKit/Folding.h"

#include "AccountingKit/Formats.h"

#include <QTextBoundaryFinder>

namespace kit {

namespace {

bool dropped(char16_t c) {
    return c == 0x0640 || (c >= 0x064B && c <= 0x0652);
}

std::optional<char16_t> plainLetter(char16_t c) {
    switch (c) {
    case 0x0623:
    case 0x0625:
    case 0x0622:
    case 0x0671:
        return 0x0627;
    case 0x0629:
        return 0x0647;
    case 0x0649:
    case 0x0626:
        return 0x064A;
    case 0x0624:
        return 0x0648;
    default:
        return std::nullopt;
    }
}

bool horizontalSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString normalizedForSearch(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    // Marks go before the text is split into characters: in alef, fatha, combining hamza, the
    // fatha would otherwise keep the cluster from composing to the single letter that plainLetter
    // knows.
    for (QChar c : text)
        if (!dropped(c.unicode()))
            kept.append(c);

    // Letter by letter, each letter with its combining marks, so that alef followed by a combining hamza
    // folds as the precomposed alef with hamza does.
    QString folded;
    folded.reserve(kept.size());
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, kept);
    qsizetype start = 0;
    while (letters.toNextBoundary() >= 0) {
        const qsizetype end = letters.position();
        const QString letter = kept.mid(start, end - start);
        const QString composed =
            letter.size() == 1 ? letter : letter.normalized(QString::NormalizationForm_C);
        const std::optional<char16_t> plain =
            composed.size() == 1 ? plainLetter(composed.front().unicode()) : std::nullopt;
        if (plain)
            folded.append(QChar(*plain));
        else
            folded.append(letter);
        start = end;
    }
    return folded.toLower();
}

// " ١٢ " becomes "12"; text of blanks alone becomes empty, since the two ends stop where they
// meet.
QString preparedSearchText(QStringView text) {
    const QString latin = Digits::latin(text);
    qsizetype first = 0;
    qsizetype last = latin.size();
    while (first < last && horizontalSpace(latin.at(first)))
        ++first;
    while (last > first && horizontalSpace(latin.at(last - 1)))
        --last;
    return latin.mid(first, last - first);
}

} // namespace kit
