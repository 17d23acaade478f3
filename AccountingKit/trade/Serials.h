// Serial numbers as the plain text in which a user edits or pastes them, and whether an item of a document
// still lacks some.
#pragma once

#include "AccountingKit/Decimal.h"
#include "stock/Records.h"

#include <QList>
#include <QString>

namespace kit {

namespace SerialText {

// One line per number, a tab before its code when it has one (an empty code too), lines joined by a line
// feed.
QString write(const QList<Components::Schemas::SerialNumber> &serials);

// The numbers of the text, one per line; blank lines and lines with no number before their first tab are
// skipped, and each part is trimmed of blanks. A line exactly as `shown` wrote it gives that entry back
// unchanged, so that an edit that changes nothing sends nothing different: a present but empty code stays,
// and only the lines the user typed are trimmed.
QList<Components::Schemas::SerialNumber> read(const QString &text,
                                              const QList<Components::Schemas::SerialNumber> &shown = {});

} // namespace SerialText

// How many numbers the item takes: the quantity that moved, whichever way (a count that lowers the stock
// sends it below zero); a quantity that is no number counts as 0.
Decimal serialsWanted(const Components::Schemas::SerialItem &item);
// Fewer numbers than the item takes.
bool isIncomplete(const Components::Schemas::SerialItem &item);

} // namespace kit
