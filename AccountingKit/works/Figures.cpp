/*
 * Reads figures kept as text by trying a plain decimal first and a typed amount second. Totals go
 * through figureOf and request texts through wireFigure; the two must keep the same order of
 * attempts, or a total could differ from what is sent.
 */
#include "AccountingKit/works/Figures.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

namespace kit::works {

std::optional<Decimal> figureOf(QStringView text) {
    if (const std::optional<Decimal> plain = Decimal::fromString(text))
        return plain;
    return Amount::parse(text);
}

Decimal figureOrZero(QStringView text) {
    return figureOf(text).value_or(Decimal());
}

std::optional<QString> wireFigure(const QString &text) {
    // Returned untouched, so the server's own digits and trailing zeros survive a round trip.
    if (Decimal::fromString(text))
        return text;
    const std::optional<Decimal> typed = Amount::parse(text);
    if (!typed)
        return std::nullopt;
    return Amount::api(*typed);
}

QString lineFigure(const QString &text, qsizetype index, const QString &code) {
    std::optional<QString> sent = wireFigure(text);
    if (!sent)
        throw ServerError(code, drafts::lineArgument(index));
    return *std::move(sent);
}

} // namespace kit::works
