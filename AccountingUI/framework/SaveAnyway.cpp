/*
 * Decides whether an approval asked for one voucher or invoice still fits the draft as it stands
 * now: both lose their approval flag and notes, and any other difference answers no.
 */
#include "AccountingUI/framework/SaveAnyway.h"

namespace ui {

namespace S = Components::Schemas;

namespace {

// What the approval does not weigh: the flag itself and the notes.
void unweighed(S::VoucherInput &input) {
    input.allowRepeatedCheques.reset();
    input.notes.reset();
    if (input.lines)
        for (S::VoucherLineInput &line : *input.lines)
            line.notes.reset();
}

void unweighed(S::InvoiceInput &input) {
    input.allowOverLimit.reset();
    input.notes.reset();
    if (input.expenses)
        for (S::InvoiceExpenseInput &expense : *input.expenses)
            expense.notes.reset();
}

// Both inputs are copies, so the resets never reach the drafts the callers hold.
template <class Input> bool sameUnderApproval(Input refused, Input now) {
    unweighed(refused);
    unweighed(now);
    return refused == now;
}

} // namespace

bool approvesAsAsked(S::VoucherInput refused, S::VoucherInput now) {
    return sameUnderApproval(std::move(refused), std::move(now));
}

bool approvesAsAsked(S::InvoiceInput refused, S::InvoiceInput now) {
    return sameUnderApproval(std::move(refused), std::move(now));
}

} // namespace ui
