// A day typed into a search form's date field.
#pragma once

#include "AccountingKit/Formats.h"

#include <optional>

namespace ui {

class DateField;

// No digit at all (the mask alone) is no day; digits that make no day are refused ("client.dateInvalid")
// rather than read as none: the user meant one.
std::optional<kit::Day> typedDay(const DateField *field);

} // namespace ui
