// "Save anyway" approves what its question was about: the request the server refused. Typing may have gone
// on while that request was on its way; the draft as it stands when the user confirms carries the approval
// only when it sends what was refused, up to the notes, which none of the server's checks weighs. Anything
// else typed (another cheque, a higher amount) goes again without the approval, so that the server asks
// about what is sent. Either way the draft keeps its request id: the refusal made no document.
#pragma once

#include "invoices/Records.h"
#include "treasury/Records.h"

namespace ui {

// Whether the approval of `refused` covers `now`, both built from one draft without the approval.
bool approvesAsAsked(Components::Schemas::VoucherInput refused, Components::Schemas::VoucherInput now);
bool approvesAsAsked(Components::Schemas::InvoiceInput refused, Components::Schemas::InvoiceInput now);

} // namespace ui
