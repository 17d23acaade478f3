#include "AccountingKit/works/WorksOptions.h"

#include "AccountingKit/ServerError.h"

namespace kit {

std::optional<Day> MaintenanceOptions::periodEnd(QStringView typed) {
    // An empty field, or its mask with nothing typed into it.
    QString left = typed.toString();
    left.remove(u'_').remove(u'/');
    if (left.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Day> day = Day::fromTyped(typed);
    if (!day)
        throw ServerError(QStringLiteral("client.dateInvalid"));
    return day;
}

} // namespace kit
