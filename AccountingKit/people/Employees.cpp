#include "AccountingKit/people/Employees.h"

namespace S = Components::Schemas;

namespace kit {

EmployeeDraft::EmployeeDraft(const S::EmployeeView &view)
    : card(view.card), pay(view.card.pay.value_or(S::EmployeePay())) {}

S::EmployeeCard EmployeeDraft::cardToSend() const {
    S::EmployeeCard sent = card;
    sent.pay = pay;
    return sent;
}

S::StaffActionInput input(const S::StaffActionView &view) {
    return {view.date, view.accountId, view.amount, view.notes, view.details};
}

} // namespace kit
