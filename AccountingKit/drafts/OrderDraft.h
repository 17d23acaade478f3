// The editable quotation, supplier order or delivery order. Its goods and most of its header are an invoice
// draft, so lines, discounts and totals work as on an invoice; the order adds its own texts.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"
#include "orders/Records.h"

namespace kit {

struct StockDraft;

// The invoice an order of that kind becomes: purchases for supplier orders, sales otherwise.
Components::Schemas::InvoiceKind invoiceKind(Components::Schemas::OrderKind kind);

struct OrderDraft {
    Components::Schemas::OrderKind kind{};
    InvoiceDraft goods;
    QString attention;
    QString subject;
    QString invoiceNumber;
    QString paymentTerms;
    QString deliveryTime;
    QString validity;
    std::optional<QString> invoiceId; // the saved invoice a quotation was made from

    OrderDraft(Components::Schemas::OrderKind kind, std::optional<Day> date,
               std::optional<Components::Schemas::StoreInfo> store);
    OrderDraft(const Components::Schemas::OrderView &view,
               const QList<Components::Schemas::StoreInfo> &stores,
               const QList<Components::Schemas::AccountInfo> &accounts,
               const QList<Components::Schemas::CostCentreInfo> &costCentres);

    bool isEmpty() const;

    // The record the saving operations send; raises the first failed check as a ServerError and changes
    // nothing.
    Components::Schemas::OrderInput input() const;

    // The invoice of a saved order, from the lines the screen shows for it.
    static InvoiceDraft invoice(const Components::Schemas::OrderView &view, const OrderDraft &shown,
                                std::optional<Day> on);

    // The stock voucher of a saved order, from its saved lines.
    static StockDraft voucher(const Components::Schemas::OrderView &view, const OrderDraft &shown,
                              std::optional<Day> on);

    bool operator==(const OrderDraft &) const = default;
};

} // namespace kit
