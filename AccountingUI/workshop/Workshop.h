// What the workshop's cards share: stepping through their records, the report their "view" brings
// forward, the yes/no choices of their forms and the plain text fields bound to a draft member.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "workshop/Records.h"

#include <optional>

namespace ui {

Components::Schemas::MaintenanceStep maintenanceStep(CardBase::Direction direction);
// The report of the kind in the current tab comes forward, or a new one is pushed; nothing without open
// books.
void showMaintenanceReport(ScreenController *from, const std::shared_ptr<kit::CompanyBooks> &books,
                           Components::Schemas::MaintenanceReport kind);
// "no" and "yes", after an empty entry when the answer may be none.
QList<CardField::Entry> yesNoEntries(bool withNone);
// The card's title key followed by the saved record's number.
QString numberedTitle(const QString &key, std::optional<qint32> number);

FieldRef makeField(const QString &label, CardField::Kind kind, CardField::Getter get, CardField::Setter set);
// A field that shows what the function gives and writes nothing.
FieldRef fixedField(const QString &label, std::function<QString()> shown);
// A field over an optional text of the draft: empty stores none.
template <class Draft>
FieldRef optionalText(const QString &label, CardField::Kind kind, Draft *draft,
                      std::optional<QString> Draft::*member) {
    return makeField(
        label, std::move(kind), [draft, member] { return draft->*member; },
        [draft, member](std::optional<QString> value) { draft->*member = std::move(value); });
}

} // namespace ui
