// The documents made from another kind of document: a quotation or a stock-out voucher from an invoice,
// an invoice from a stock voucher, and a stock voucher from an order.
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/OrderDraft.h"
#include "AccountingKit/drafts/StockDraft.h"

namespace S = Components::Schemas;

namespace kit {

// The result is an OrderDraft whose `goods` is itself an InvoiceDraft, so most header fields and
// lines copy across directly. Neither the store nor the cash and card accounts are copied.
OrderDraft InvoiceDraft::quotation(const QString &id, std::optional<Day> on) const {
    OrderDraft made(S::OrderKind::quotation, std::move(on), std::nullopt);
    made.invoiceId = id;
    InvoiceDraft &goods = made.goods;
    goods.payment = payment;
    goods.party = party;
    goods.salesman = salesman;
    goods.costCentre = costCentre;
    goods.notes = notes;
    goods.treatment = treatment;
    goods.taxPercent = taxPercent;
    goods.pricesIncludeTax = pricesIncludeTax;
    goods.lines.clear();
    for (const Line &line : lines)
        if (!line.isEmpty()) {
            Line kept = line;
            kept.discount = Discount();
            goods.lines.append(kept);
        }
    // An order has no line discounts: with any, the whole discount moves to the order as an amount.
    const Sums figures = sums();
    // For one line of 100 with 5 off and 10% off the invoice, sums() gives 5 and 9.5, so the order
    // gets an amount of 14.5 on 100 and still comes to 85.5. Without line discounts the original
    // discount is kept, so a percentage stays a percentage.
    goods.discount =
        figures.lineDiscounts.isZero() ? discount : Discount(figures.lineDiscounts + figures.discount);
    return made;
}

StockDraft InvoiceDraft::stockOut(const QString &id, std::optional<Day> on,
                                  const QMap<QString, S::ItemView> &items) const {
    StockDraft made(S::StockVoucherKind::out, std::move(on), store);
    made.invoiceId = id;
    made.party = party;
    made.salesman = salesman;
    made.costCentre = costCentre;
    made.notes = notes;
    made.lines.clear();
    for (const Line &line : lines) {
        if (line.isEmpty())
            continue;
        // `itemId` is dereferenced here, so isEmpty() must have ruled out lines without an item.
        const auto item = items.constFind(*line.itemId);
        // Services have no stock to move, and an item missing from `items` has no card to build a
        // line from. Both are passed over without an error, so the voucher may end up with no
        // lines.
        if (item == items.constEnd() || item->card.kind == S::ItemKind::service)
            continue;
        StockDraft::Line stock(*item, line.code, {});
        // The line was built with an empty unit list, so the unit's name is taken from the
        // invoice.
        stock.unit = line.unit;
        stock.quantity = line.quantity;
        stock.bonus = line.bonus;
        // The price charged on the invoice, not the line's `sale` figure.
        stock.sale = line.price;
        stock.taxPercent = line.taxPercent;
        made.lines.append(stock);
    }
    return made;
}

std::optional<InvoiceDraft> StockDraft::invoice(const QString &id, std::optional<Day> on) const {
    // Calls the overload that maps a voucher kind to an invoice kind; a kind without a counterpart
    // gives no draft.
    const std::optional<S::InvoiceKind> invoiceKind = invoice(kind);
    if (!invoiceKind)
        return std::nullopt;
    InvoiceDraft made(*invoiceKind, std::move(on), store);
    made.stockVoucherId = id;
    made.party = party;
    made.salesman = salesman;
    made.costCentre = costCentre;
    made.notes = notes;
    // Only a stock-out voucher passes its number on as the reference, and only once it has one.
    if (kind == S::StockVoucherKind::out && number)
        made.reference = QString::number(*number);
    made.lines.clear();
    for (const Line &line : lines) {
        if (line.isEmpty())
            continue;
        InvoiceDraft::Line sold;
        sold.itemId = line.itemId;
        sold.code = line.code;
        sold.name = line.name;
        sold.nameEn = line.nameEn;
        sold.unit = line.unit;
        sold.quantity = line.quantity;
        sold.bonus = line.bonus;
        sold.taxPercent = line.taxPercent;
        sold.price = line.sale;
        sold.sale = line.sale;
        made.lines.append(sold);
    }
    return made;
}

StockDraft OrderDraft::voucher(const S::OrderView &view, const OrderDraft &shown, std::optional<Day> on) {
    const bool isSupplierOrder = view.kind == S::OrderKind::supplierOrder;
    // Goods of a supplier order come in; those of any other order kind go out.
    StockDraft made(isSupplierOrder ? S::StockVoucherKind::_in : S::StockVoucherKind::out, std::move(on),
                    shown.goods.store);
    made.orderId = view.id;
    made.party = shown.goods.party;
    made.salesman = shown.goods.salesman;
    made.costCentre = shown.goods.costCentre;
    made.notes = shown.goods.notes;
    made.lines.clear();
    // The header comes from the draft as shown, but the lines come from the saved view, so line
    // changes not yet saved are not carried over.
    for (const S::OrderLineView &saved : view.lines) {
        StockDraft::Line line;
        drafts::takeItem(line, saved);
        line.quantity = Amount::api(saved.quantity);
        line.bonus = Amount::api(saved.bonus);
        line.taxPercent = Amount::api(saved.taxPercent);
        // A line's `price` means different things by order kind: on a supplier order it is the
        // cost, on a quotation the sale price. The figure it does not supply comes from the line's
        // purchase or sale price.
        line.cost = Amount::api(isSupplierOrder ? saved.price : saved.purchasePrice);
        line.sale = Amount::api(view.kind == S::OrderKind::quotation ? saved.price : saved.salePrice);
        made.lines.append(line);
    }
    return made;
}

} // namespace kit
