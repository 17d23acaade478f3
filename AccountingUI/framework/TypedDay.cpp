/*
 * Looks for digits before asking the field for its day, since a null day alone cannot tell an
 * empty mask from a mistyped date.
 */
#include "AccountingUI/framework/TypedDay.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

std::optional<kit::Day> typedDay(const DateField *field) {
    if (kit::Day::digits(field->text()).isEmpty())
        return std::nullopt;
    if (std::optional<kit::Day> day = field->day())
        return day;
    throw kit::ServerError(u"client.dateInvalid"_s);
}

} // namespace ui
