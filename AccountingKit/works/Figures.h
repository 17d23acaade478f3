// The figures of workshop and manufacturing lines, held as texts: what the server sent ("-1", "0.0005") or
// what the user typed (Arabic-Indic digits, the Arabic separators, grouping). One reading serves both, so
// that a typed figure never counts as 0 in a total while its text goes to the server.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kit::works {

// A plain decimal as the server writes it, or a typed amount; blank is 0; none for anything else.
std::optional<Decimal> figureOf(QStringView text);
// For a total: a figure that does not read counts as 0.
Decimal figureOrZero(QStringView text);
// The text that travels: a plain decimal as it stands ("2.50" stays "2.50"), a typed one in the server's
// form; none when it does not read.
std::optional<QString> wireFigure(const QString &text);
// The same for a figure of the line at `index`; one that does not read is refused with `code`, naming the
// line by its 1-based position.
QString lineFigure(const QString &text, qsizetype index,
                   const QString &code = QStringLiteral("client.lineFigureInvalid"));

} // namespace kit::works
