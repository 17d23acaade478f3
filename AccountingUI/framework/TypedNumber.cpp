/*
 * Reads typed text as whole numbers, amounts or document numbers. The two search readers return
 * nullopt for an empty field and throw a ServerError for text they cannot read, while the other
 * two return nullopt in both cases. The search number takes its sign and range rules from
 * typedWholeNumber.
 */
#include "AccountingUI/framework/TypedNumber.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ui {

std::optional<qint32> typedWholeNumber(const QString &typed) {
    const QString text = kit::Digits::latin(typed);
    const qsizetype at = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    // toLongLong skips surrounding whitespace, so "12 " would pass without this check.
    for (qsizetype each = at; each < text.size(); ++each)
        if (text[each] < u'0' || text[each] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // "2147483648" fits qlonglong but not qint32, so it gives nullopt instead of wrapping in the
    // cast.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(number);
}

std::optional<qint64> typedSearchNumber(const QString &typed, QStringView invalid) {
    const QString plain = kit::drafts::trimmedSpaces(kit::Digits::latin(typed));
    if (plain.isEmpty())
        return std::nullopt;
    // Eight characters or more is no document number, whatever it reads as.
    const std::optional<qint32> number = plain.size() < 8 ? typedWholeNumber(plain) : std::nullopt;
    // A sign is accepted, so "-12" gives -12, while "12a" and "12345678" throw.
    if (!number)
        throw kit::ServerError(invalid.toString());
    return *number;
}

std::optional<kit::Decimal> typedSearchAmount(const QString &typed) {
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
    if (!value)
        throw kit::ServerError(u"client.amountInvalid"_s);
    return value;
}

std::optional<qint64> typedDocumentNumber(const QString &typed) {
    const QString digits = kit::drafts::trimmedSpaces(kit::Digits::latin(typed));
    // At most seven digits cannot overflow, so the conversion below needs no ok flag.
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = digits.toLongLong();
    // "0042" gives 42, but "000" gives nullopt.
    return value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace ui
