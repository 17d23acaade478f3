/*
 * Builds an editable stock voucher from blank fields, a saved voucher, listed stock or reported
 * goods, works out its amounts and turns it into the record to send. The other constructors
 * delegate to the one taking kind, date and store, which issues the request id, and then replace
 * the blank line a draft starts with. Totals and tax are computed from the lines on demand, so
 * they need no refresh after an edit. A counted line's quantity is different: it is stored, and
 * follows the count when count() runs.
 */
#include "AccountingKit/drafts/StockDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/drafts/InvoiceDraft.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

using drafts::amountOr;

// The item's prices are multiplied by the pieces of the picked code: a purchase price of 2.5 with
// 12 pieces gives a cost of 30. Quantity stays zero, which input() refuses on a line without a
// count.
StockDraft::Line::Line(const S::ItemView &item, QStringView typedCode, const QList<S::ItemListInfo> &units) {
    const drafts::PickedCode picked = drafts::pickedCode(item, typedCode, units);
    const S::ItemCodeInfo *entry = picked.barcode;
    const Decimal &factor = picked.pieces;
    code = picked.code;
    itemId = item.id;
    name = item.card.name;
    nameEn = item.card.nameEn;
    unit = picked.unit;
    const S::ItemPrices &prices = item.card.prices;
    cost = Amount::round(amountOr(prices.purchase) * factor);
    // A price above zero on the barcode entry is taken as it stands, not multiplied by the pieces.
    // With no entry, or no such price, the item's sale price times the pieces applies.
    const Decimal own = entry ? amountOr(entry->salePrice) : Decimal(0);
    sale = own > Decimal(0) ? own : Amount::round(amountOr(prices.sale) * factor);
    taxPercent = item.card.isTaxExempt == true ? Decimal(0) : amountOr(prices.taxPercent);
    pieces = factor;
}

StockDraft::Line::Line(const S::StockLineView &line) {
    drafts::takeItem(*this, line);
    quantity = Amount::api(line.quantity);
    bonus = Amount::api(line.bonus);
    cost = Amount::api(line.costPrice);
    sale = Amount::api(line.salePrice);
    taxPercent = Amount::api(line.taxPercent);
    // The book stock is worked back as the inverse of count(): counted 10, bonus 1 and quantity -3
    // give 12 on hand. Quantity and bonus must be read before this.
    if (line.actual) {
        actual = Amount::api(*line.actual);
        onHand = *actual - bonus - quantity;
    }
}

// Set onHand and bonus first: a later change to either reaches the quantity only through another
// call. Counting 8 with 10 on hand and no bonus gives -2. Without a count or a known book stock
// the quantity becomes zero.
void StockDraft::Line::count(std::optional<Decimal> counted) {
    actual = counted;
    quantity = actual && onHand ? Amount::round(*actual - bonus - *onHand) : Decimal(0);
}

// Rounds per unit, so this times the quantity can differ slightly from total() plus tax(), which
// round the whole line.
Decimal StockDraft::Line::costWithTax() const {
    return Amount::round(cost * (Decimal(1) + taxPercent / Decimal(100)));
}

StockDraft::StockDraft(S::StockVoucherKind kind, std::optional<Day> date, std::optional<S::StoreInfo> store)
    : kind(kind), date(std::move(date)), store(std::move(store)), requestId(drafts::newRequestId()) {}

StockDraft::StockDraft(const S::StockVoucherView &view, const QList<S::StoreInfo> &stores,
                       const QList<S::AccountInfo> &accounts, const QList<S::CostCentreInfo> &costCentres)
    : StockDraft(view.kind, Day::fromIso(view.date), drafts::withId(stores, std::optional(view.storeId))) {
    valuation = view.valuation;
    number = view.number;
    toStore = drafts::withId(stores, view.toStoreId);
    party = drafts::accountOf(view.party, accounts);
    salesman = drafts::accountOf(view.salesman, accounts);
    costCentre = drafts::withId(costCentres, view.costCentreId);
    notes = view.notes.value_or(QString());
    // Drops the starting blank line, so that the draft holds just the saved lines, in their order.
    lines.clear();
    for (const S::StockLineView &line : view.lines)
        lines.append(Line(line));
}

namespace {

// A line of a listed row or good: its item, prices and rate; quantities are the caller's.
template <class Record>
StockDraft::Line listedLine(const Record &record, const QString &cost, const QString &sale) {
    // Cost is an argument because stock rows and reported goods name that field differently.
    StockDraft::Line line;
    drafts::takeItem(line, record);
    line.cost = Amount::api(cost);
    line.sale = Amount::api(sale);
    line.taxPercent = Amount::api(record.taxPercent);
    return line;
}

} // namespace

StockDraft::StockDraft(const QList<S::StockRow> &rows, S::StockVoucherKind kind, std::optional<Day> date,
                       std::optional<S::StoreInfo> store)
    : StockDraft(kind, std::move(date), std::move(store)) {
    // Stock out takes just the rows with something available; other kinds take all rows. The size
    // check comes after this filter, so skipped rows don't count towards the limit.
    QList<S::StockRow> taken;
    for (const S::StockRow &row : rows)
        if (kind != S::StockVoucherKind::out || Amount::api(row.available) > Decimal(0))
            taken.append(row);
    drafts::checkListed(taken.size());
    lines.clear();
    for (const S::StockRow &row : std::as_const(taken)) {
        Line line = listedLine(row, row.purchasePrice, row.salePrice);
        const Decimal available = Amount::api(row.available);
        if (kind == S::StockVoucherKind::out) {
            line.quantity = available;
        } else if (kind == S::StockVoucherKind::count) {
            // onHand has to be set before count(), which would otherwise leave the quantity at
            // zero.
            line.onHand = available;
            // The count starts at the book stock, so nothing moves until it is edited. Negative
            // stock starts at a count of zero: with -4 available the quantity becomes 0 - 0 - (-4)
            // = 4, which brings the books up to zero.
            line.count(available.isNegative() ? Decimal(0) : available);
        }
        lines.append(line);
    }
}

StockDraft::StockDraft(const QList<S::ReportedGood> &goods, S::StockVoucherKind kind, std::optional<Day> date,
                       std::optional<S::StoreInfo> store)
    : StockDraft(kind, std::move(date), std::move(store)) {
    // Goods that are not stored are left out before the size check, so a list made up of them
    // alone counts as empty.
    QList<S::ReportedGood> taken;
    for (const S::ReportedGood &good : goods)
        if (good.isStored)
            taken.append(good);
    drafts::checkListed(taken.size());
    lines.clear();
    for (const S::ReportedGood &good : std::as_const(taken)) {
        Line line = listedLine(good, good.costPrice, good.salePrice);
        line.quantity = Amount::api(good.quantity);
        line.bonus = Amount::api(good.bonus);
        lines.append(line);
    }
}

// Bonus pieces add nothing to the amount. On a count the result may be negative: -3 at a cost of
// 2.5 gives -7.5.
Decimal StockDraft::total(const Line &line) const {
    return Amount::round(line.quantity * (valuation == S::StockValuation::sale ? line.sale : line.cost));
}

// Adds amounts already rounded, so the sum agrees with the lines: two lines of 0.0005 count as
// 0.001 each and give 0.002.
Decimal StockDraft::total() const {
    Decimal sum;
    for (const Line &line : lines)
        sum += total(line);
    return sum;
}

// Works on the rounded line amount and follows the valuation: 19.99 at 15 percent is 2.9985,
// rounded to 2.999.
Decimal StockDraft::tax(const Line &line) const {
    return Amount::round(total(line) * line.taxPercent / Decimal(100));
}

Decimal StockDraft::tax() const {
    Decimal sum;
    for (const Line &line : lines)
        sum += tax(line);
    return sum;
}

// On a count this is the net movement, so lines of 3 and -3 cancel out.
Decimal StockDraft::quantity() const {
    return drafts::sumOf(lines, &Line::quantity);
}

Decimal StockDraft::bonus() const {
    return drafts::sumOf(lines, &Line::bonus);
}

// Date, stores, cost centre and valuation don't make a draft non-empty. Neither does a line with
// figures but no item.
bool StockDraft::isEmpty() const {
    for (const Line &line : lines)
        if (!line.isEmpty())
            return false;
    return !party && !salesman && notes.isEmpty();
}

std::optional<qsizetype> StockDraft::other(const Line &line) const {
    return drafts::otherLine(lines, line);
}

S::StockVoucherInput StockDraft::input() const {
    if (!date)
        throw ServerError(u"client.dateInvalid"_s);
    if (!store)
        throw ServerError(u"stock.storeUnknown"_s);
    const bool isTransfer = kind == S::StockVoucherKind::transfer;
    // Must precede the comparison below, which reads toStore. A second store left on another kind
    // of voucher is neither checked nor sent.
    if (isTransfer && !toStore)
        throw ServerError(u"stock.secondStoreRequired"_s);
    if (isTransfer && toStore->id == store->id)
        throw ServerError(u"stock.sameStore"_s);
    QList<S::StockLineInput> taken;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The index counts blank lines too, so an error points at the line's place in the draft,
        // not among those sent.
        const Line &line = lines[i];
        if (line.isEmpty())
            continue;
        // A count may move nothing, or less than nothing.
        if (!line.actual && !(line.quantity > Decimal(0)))
            throw ServerError(u"stock.quantityInvalid"_s, drafts::lineArgument(i));
        S::StockLineInput in;
        in.itemId = *line.itemId;
        in.quantity = Amount::api(line.quantity);
        in.costPrice = Amount::api(line.cost);
        in.salePrice = Amount::api(line.sale);
        in.code = line.code;
        in.bonus = Amount::api(line.bonus);
        if (line.actual)
            in.actual = Amount::api(*line.actual);
        taken.append(in);
    }
    // Reached when each line is blank, since blank lines are skipped rather than refused.
    if (taken.isEmpty())
        throw ServerError(u"stock.noLines"_s);

    S::StockVoucherInput in;
    in.number = drafts::wireNumber(number);
    in.date = date->iso();
    in.storeId = store->id;
    in.lines = taken;
    if (isTransfer)
        in.toStoreId = toStore->id;
    if (party)
        in.partyAccountId = party->id;
    if (salesman)
        in.salesmanId = salesman->id;
    if (costCentre)
        in.costCentreId = costCentre->id;
    in.valuation = valuation;
    in.notes = drafts::typedOrAbsent(notes);
    in.orderId = orderId;
    in.invoiceId = invoiceId;
    // Calling input() again on the same draft sends the same id.
    in.clientRequestId = requestId;
    return in;
}

// A document may have several rows, and all of them are taken out. With a closing balance of 20
// and a count that moved 3 out, the result is 20 - (0 - 3) = 23.
Decimal StockDraft::stockWithout(const S::MovementReport &report, const std::optional<Document> &without) {
    Decimal stock = Amount::api(report.balance);
    if (without)
        for (const S::MovementRow &row : report.rows)
            if (row.documentId == without->id && row.documentType == without->type)
                stock -= Amount::api(row._in) - Amount::api(row.out);
    return stock;
}

std::optional<S::InvoiceKind> StockDraft::invoice(S::StockVoucherKind kind) {
    switch (kind) {
    case S::StockVoucherKind::out:
        return S::InvoiceKind::sale;
    case S::StockVoucherKind::_in:
        return S::InvoiceKind::saleReturn;
    default:
        return std::nullopt;
    }
}

} // namespace kit
