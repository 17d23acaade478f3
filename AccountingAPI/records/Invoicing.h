// What classifies an invoice, and the state of its electronic document: shared by the invoices area and
// the sales reports and electronic-invoicing operations.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(InvoiceKind, purchase, purchaseReturn, sale, saleReturn)
API_ENUM(InvoiceStatus, held, waiting, posted, voided)
API_ENUM(TradeArea, local, abroad)

API_ENUM(ElectronicState, waiting, unanswered, refused, sent)

// Where the copy sent to the electronic-invoicing service stands; a snapshot taken by the server.
struct ElectronicView {
    ElectronicState state{};
    QString number;
    bool isTotal = false; // the document of a day's total rather than of one invoice
    std::optional<QString> qrCode = std::nullopt;
    std::optional<QString> message = std::nullopt;
    std::optional<QString> problem = std::nullopt; // an error code, shown through the error texts
    std::optional<QDateTime> sentAt = std::nullopt;
    API_FIELDS(ElectronicView, state, number, isTotal, qrCode, message, problem, sentAt)

    // A refused document binds nothing: its invoice may still be voided.
    bool isBinding() const { return state != ElectronicState::refused; }
};

} // namespace Components::Schemas
