// Texts the invoice and order screens share: a percentage, and where an electronic document stands.
#pragma once

#include "AccountingKit/Decimal.h"
#include "records/Invoicing.h"

#include <QString>

#include <optional>

namespace ui {

// One fraction digit, no grouping, Latin digits in either language, then "%": 12.34 gives "12.3%".
QString percentText(const kit::Decimal &value);

// The state's name: "electronic.state." and the state, or "none" for an invoice not sent yet. The
// document's explanation is kit::electronicStateText.
QString electronicStateName(const std::optional<Components::Schemas::ElectronicView> &view);

} // namespace ui
