// How the screens explain where an invoice's electronic document stands.
#pragma once

#include "records/Invoicing.h"

#include <QString>

namespace kit {

// The document's explanation: its message when it has a non-empty one; else the error text of its problem
// code, whose placeholders stay unfilled and show as "…"; else nothing.
QString electronicStateText(const Components::Schemas::ElectronicView &view);

// Every "{name}" left in `text` replaced by "…": the text of an error shown without its arguments.
QString elidingPlaceholders(QString text);

} // namespace kit
