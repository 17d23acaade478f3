#include "AccountingUI/framework/TypedNumber.h"

#include "AccountingKit/Formats.h"

#include <limits>

namespace ui {

std::optional<qint32> typedWholeNumber(const QString &typed) {
    const QString text = kit::Digits::latin(typed);
    const qsizetype at = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    for (qsizetype each = at; each < text.size(); ++each)
        if (text[each] < u'0' || text[each] > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(number);
}

} // namespace ui
