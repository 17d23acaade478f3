/*
 * Converts between a saved order, its editable draft, the record that is sent and the invoice made
 * from it. Lines, party, store, tax and discount live in `goods`, an invoice draft, so the
 * constructors and input() mostly read and write through it, while the order's own texts sit
 * beside it. input() checks the date, the store and the lines before it fills the record.
 * invoice() joins two sources: the draft on screen for what the user sees, and the saved view for
 * the order's identity and tax flags.
 */
#include "AccountingKit/drafts/OrderDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

using drafts::trimmedOrAbsent;

S::InvoiceKind invoiceKind(S::OrderKind kind) {
    return kind == S::OrderKind::supplierOrder ? S::InvoiceKind::purchase : S::InvoiceKind::sale;
}

// The order kind also fixes the kind of the inner invoice draft, so the two must not be changed
// apart from each other.
OrderDraft::OrderDraft(S::OrderKind kind, std::optional<Day> date, std::optional<S::StoreInfo> store)
    : kind(kind), goods(invoiceKind(kind), std::move(date), std::move(store)) {}

OrderDraft::OrderDraft(const S::OrderView &view, const QList<S::StoreInfo> &stores,
                       const QList<S::AccountInfo> &accounts, const QList<S::CostCentreInfo> &costCentres)
    : OrderDraft(view.kind, Day::fromIso(view.date), drafts::withId(stores, view.storeId)) {
    goods.number = view.number;
    goods.payment = view.paymentMode;
    goods.notes = view.notes.value_or(QString());
    goods.party = drafts::accountOf(view.party, accounts);
    goods.salesman = drafts::accountOf(view.salesman, accounts);
    goods.costCentre = drafts::withId(costCentres, view.costCentreId);
    goods.treatment = view.taxTreatment;
    // An absent percent leaves the value the new draft started with; it is not turned into 0.
    if (view.taxPercent)
        goods.taxPercent = Amount::api(*view.taxPercent);
    goods.pricesIncludeTax = view.pricesIncludeTax;
    goods.discount = Discount(Amount::api(view.discount), view.discountIsPercent);
    goods.lines.clear();
    for (const S::OrderLineView &line : view.lines)
        goods.lines.append(InvoiceDraft::Line(line));
    attention = view.attention.value_or(QString());
    subject = view.subject.value_or(QString());
    invoiceNumber = view.invoiceNumber.value_or(QString());
    paymentTerms = view.paymentTerms.value_or(QString());
    deliveryTime = view.deliveryTime.value_or(QString());
    validity = view.validity.value_or(QString());
}

// The kind and `invoiceId` do not count as content; `goods` decides for its own fields.
bool OrderDraft::isEmpty() const {
    return goods.isEmpty() && attention.isEmpty() && subject.isEmpty() && invoiceNumber.isEmpty() &&
           paymentTerms.isEmpty() && deliveryTime.isEmpty() && validity.isEmpty();
}

S::OrderInput OrderDraft::input() const {
    if (!goods.date)
        throw ServerError(u"client.dateInvalid"_s);
    // Only a delivery must name a store. Other kinds send one when it is set and leave it out when
    // it is not.
    if (kind == S::OrderKind::delivery && !goods.store)
        throw ServerError(u"invoice.storeUnknown"_s);
    QList<S::OrderLineInput> lines;
    for (qsizetype i = 0; i < goods.lines.size(); ++i) {
        const InvoiceDraft::Line &line = goods.lines[i];
        if (line.isEmpty())
            continue;
        // The bonus counts as goods: quantity 0 with bonus 2 passes, 0 with 0 does not. The index
        // in the error is the position in the draft, counting skipped lines, so a bad line after
        // one empty line is reported with index 1.
        if (!(line.quantity + line.bonus > Decimal(0))) {
            // A supplier order leaves out what is not ordered.
            if (kind == S::OrderKind::supplierOrder)
                continue;
            throw ServerError(u"invoice.quantityInvalid"_s, drafts::lineArgument(i));
        }
        S::OrderLineInput in;
        // Relies on a line that is not empty naming an item.
        in.itemId = *line.itemId;
        in.quantity = Amount::api(line.quantity);
        in.price = Amount::api(line.price);
        in.code = line.code;
        in.bonus = Amount::api(line.bonus);
        in.taxPercent = Amount::api(line.taxPercent);
        if (line.expiresOn)
            in.expiresOn = line.expiresOn->iso();
        in.notes = trimmedOrAbsent(line.notes);
        lines.append(in);
    }
    // A supplier order whose lines all have zero quantity and bonus ends here as well, since each
    // was skipped above.
    if (lines.isEmpty())
        throw ServerError(u"invoice.noLines"_s);

    S::OrderInput in;
    in.number = drafts::wireNumber(goods.number);
    in.date = goods.date->iso();
    in.lines = lines;
    if (goods.store)
        in.storeId = goods.store->id;
    in.invoiceNumber = trimmedOrAbsent(invoiceNumber);
    in.paymentMode = goods.payment;
    if (goods.party)
        in.partyAccountId = goods.party->id;
    in.attention = trimmedOrAbsent(attention);
    in.subject = trimmedOrAbsent(subject);
    if (goods.salesman)
        in.salesmanId = goods.salesman->id;
    if (goods.costCentre)
        in.costCentreId = goods.costCentre->id;
    in.tax = goods.treatment;
    if (goods.taxPercent)
        in.taxPercent = Amount::api(*goods.taxPercent);
    in.pricesIncludeTax = goods.pricesIncludeTax;
    in.discount = Amount::api(goods.discount.value);
    in.discountIsPercent = goods.discount.isPercent;
    in.paymentTerms = trimmedOrAbsent(paymentTerms);
    in.deliveryTime = trimmedOrAbsent(deliveryTime);
    in.validity = trimmedOrAbsent(validity);
    in.notes = trimmedOrAbsent(goods.notes);
    in.invoiceId = invoiceId;
    in.clientRequestId = goods.requestId;
    return in;
}

// The date comes from `on` and not from the order. The kind is taken from the saved view, the
// header and lines from `shown`.
InvoiceDraft OrderDraft::invoice(const S::OrderView &view, const OrderDraft &shown, std::optional<Day> on) {
    InvoiceDraft made(invoiceKind(view.kind), std::move(on), shown.goods.store);
    made.orderId = view.id;
    made.payment = shown.goods.payment;
    made.party = shown.goods.party;
    made.salesman = shown.goods.salesman;
    made.costCentre = shown.goods.costCentre;
    made.notes = shown.goods.notes;
    made.treatment = shown.goods.treatment;
    made.taxPercent = shown.goods.taxPercent;
    made.pricesIncludeTax = shown.goods.pricesIncludeTax;
    made.discount = shown.goods.discount;
    // Every line the screen shows is kept, and takes the saved line of the same item (each saved line
    // once, in order) for what only the server knows of it; pairing by position would drop typed lines
    // and shift flags onto other items.
    made.lines.clear();
    // Marks saved lines already paired. With two shown lines of one item, the first takes the
    // first saved line of that item and the second takes the next; a third finds none.
    QList<bool> used(view.lines.size(), false);
    for (const InvoiceDraft::Line &line : shown.goods.lines) {
        if (line.isEmpty())
            continue;
        InvoiceDraft::Line kept = line;
        // Notes, expiry day and availability do not pass to the invoice. The tax flag starts as
        // false and stays so for a line without a saved partner, such as one typed after the save.
        kept.notes.clear();
        kept.expiresOn.reset();
        kept.available.reset();
        kept.isTaxedBySale = false;
        for (qsizetype i = 0; i < view.lines.size(); ++i)
            if (!used[i] && view.lines[i].itemId == *line.itemId) {
                used[i] = true;
                kept.isTaxedBySale = view.lines[i].taxBySalePrice;
                break;
            }
        // The invoice of a delivery order is priced at the line's sale figure, replacing the price
        // shown on the order.
        if (view.kind == S::OrderKind::delivery)
            kept.price = kept.sale;
        made.lines.append(kept);
    }
    return made;
}

} // namespace kit
