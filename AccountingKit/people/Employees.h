// What the personnel cards edit: an employee's card with its pay held apart, and the input that edits a
// saved staff action.
#pragma once

#include "employees/Records.h"

namespace kit {

// The employee card's draft. While it is edited the card's own `pay` is carried along untouched; the card
// that is sent takes `pay` in its place.
struct EmployeeDraft {
    Components::Schemas::EmployeeCard card;
    Components::Schemas::EmployeePay pay;

    // Every field absent: the card shows no employee.
    EmployeeDraft() = default;
    // The employee's card, and its pay or an empty one.
    explicit EmployeeDraft(const Components::Schemas::EmployeeView &view);

    // Always with a pay object, possibly with every field absent.
    Components::Schemas::EmployeeCard cardToSend() const;

    bool operator==(const EmployeeDraft &) const = default;
};

// The saved action's fields, its amount and details present.
Components::Schemas::StaffActionInput input(const Components::Schemas::StaffActionView &view);

} // namespace kit
