// What the job card and customer screens need of the workshop customer records: the texts shown for a
// customer and a motorcycle, the customer a typed text designates, and a saved customer as an input.
#pragma once

#include "workshop/Records.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kit::workshop {

// "Model - plate", or the model alone when there is no plate (an empty plate still adds " - ").
QString title(const Components::Schemas::Motorcycle &motorcycle);
// "12 - Name".
QString title(const Components::Schemas::WorkshopCustomerView &customer);

// The saved customer to edit and send again; the motorcycles keep their ids.
Components::Schemas::WorkshopCustomerInput input(const Components::Schemas::WorkshopCustomerView &customer);

// The customer a typed text designates (digits made Latin, blanks trimmed, letter case ignored): the first
// whose title or number equals it; else the only one whose name, phones, plates or VINs begin with it, or
// whose name is exactly the typed text. None for a blank text, no match or several.
std::optional<Components::Schemas::WorkshopCustomerView>
one(const QList<Components::Schemas::WorkshopCustomerView> &customers, const QString &typed);

} // namespace kit::workshop
