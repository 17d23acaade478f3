/*
 * Holds an invoice while it is edited and turns it into the input that is sent. Drafts start blank
 * or from a saved invoice, stock rows or reported goods, and turned() makes one from another.
 * Lines work out their own gross, discount and total; sums() then spreads the invoice discount and
 * the tax over them, and cost() and profit() read its result. Figures shown during editing cap a
 * discount that is too large, whereas input() refuses it, throwing a ServerError at the first
 * problem it meets.
 */
#include "AccountingKit/drafts/InvoiceDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/trade/QuantityPrices.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

using drafts::amountOr;

namespace {

// Counts purchase returns too, unlike isTaxedBySale(), which accepts plain purchases only.
bool isPurchase(S::InvoiceKind kind) {
    return kind == S::InvoiceKind::purchase || kind == S::InvoiceKind::purchaseReturn;
}

// A pack's own price when it has one, else the item's price for as many pieces as the pack holds.
Decimal codePrice(const std::optional<QString> &own, const std::optional<QString> &item,
                  const Decimal &pieces) {
    // A pack price of zero counts as none. With no price of its own, a pack of 12 pieces at 0.5
    // each costs 6.
    const Decimal ownPrice = amountOr(own);
    if (ownPrice > Decimal(0))
        return ownPrice;
    return Amount::round(amountOr(item) * pieces);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Discount

std::optional<Discount> Discount::fromTyped(QStringView typed) {
    const QString text = drafts::trimmedSpaces(typed);
    // U+066A is the Arabic percent sign. Either sign is accepted at either end of the text, so
    // "10%" and "%10" read the same.
    const bool percent = text.endsWith(u'%') || text.startsWith(u'%') || text.endsWith(QChar(0x066A)) ||
                         text.startsWith(QChar(0x066A));
    auto isMark = [](QChar c) { return c == u'%' || c == QChar(0x066A) || c == u' '; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isMark(text.at(first)))
        ++first;
    while (last > first && isMark(text.at(last - 1)))
        --last;
    const std::optional<Decimal> value = Amount::parse(QStringView(text).sliced(first, last - first));
    // A percentage above 100 is refused at once. An amount has no limit here because its base is
    // not known yet; input() compares it with the line or the invoice.
    if (!value || (percent && *value > Decimal(100)))
        return std::nullopt;
    // A typed "0%" is stored as a plain zero, so it does not differ from having no discount.
    return Discount(*value, percent && !value->isZero());
}

QString Discount::shown() const {
    if (value.isZero())
        return QString();
    return isPercent ? Amount::api(value) + u'%' : Amount::show(value);
}

Decimal Discount::of(const Decimal &base) const {
    // A percentage follows its base, so 12.5% of 80 is 10. An amount ignores the base and may
    // exceed it, which is why callers cap or check the result.
    return isPercent ? Amount::round(base * value / Decimal(100)) : value;
}

// ---------------------------------------------------------------------------------------------------------
// Lines

InvoiceDraft::Line::Line(const S::ItemView &item, QStringView typedCode, const QList<S::ItemListInfo> &units,
                         S::InvoiceKind kind, bool isWholesale) {
    // The typed code decides the pack: a matching barcode brings its pieces, unit and own prices,
    // and anything else means one piece under the card's code. A barcode for 6 pieces without its
    // own price, on an item sold at 1.25, gives a retail price of 7.5.
    const drafts::PickedCode picked = drafts::pickedCode(item, typedCode, units);
    const S::ItemCodeInfo *entry = picked.barcode;
    const Decimal &packPieces = picked.pieces;
    code = picked.code;
    itemId = item.id;
    name = item.card.name;
    nameEn = item.card.nameEn;
    unit = picked.unit;

    const S::ItemPrices &card = item.card.prices;
    const Decimal retail = codePrice(entry ? entry->salePrice : std::nullopt, card.sale, packPieces);
    const Decimal wholesale =
        codePrice(entry ? entry->wholesalePrice : std::nullopt, card.wholesale, packPieces);
    // Both prices are kept, whichever one applies now, so that setWholesale() can switch the line
    // later without the item's card.
    prices = PackPrices{retail, wholesale};
    sale = retail;
    // Purchases and their returns start from the card's purchase price times the pieces; the
    // barcode's own prices do not enter into it.
    if (isPurchase(kind))
        price = Amount::round(amountOr(card.purchase) * packPieces);
    else
        price = isWholesale ? wholesale : retail;
    // An exempt item gets rate 0 whatever percentage its card holds.
    taxPercent = item.card.isTaxExempt == true ? Decimal(0) : amountOr(card.taxPercent);
    isTaxedBySale = item.card.taxBySalePrice == true;
    if (card.reorderLevel)
        reorderLevel = Amount::api(*card.reorderLevel);
    pieces = packPieces;
}

// Starts with the purchase price and leaves the quantity alone; the draft's constructor from stock
// rows adjusts both to the invoice kind.
InvoiceDraft::Line::Line(const S::StockRow &row) {
    drafts::takeItem(*this, row);
    price = Amount::api(row.purchasePrice);
    sale = Amount::api(row.salePrice);
    taxPercent = Amount::api(row.taxPercent);
    available = Amount::api(row.available);
}

InvoiceDraft::Line::Line(const S::InvoiceLineView &line) {
    drafts::takeItem(*this, line);
    quantity = Amount::api(line.quantity);
    bonus = Amount::api(line.bonus);
    price = Amount::api(line.price);
    taxPercent = Amount::api(line.taxPercent);
    sale = amountOr(line.salePrice);
    discount = Discount(Amount::api(line.discount), line.discountIsPercent);
    // The server keeps no flag for it: a line taxed on its sale price shows in its saved amounts.
    const Decimal tax = Amount::api(line.tax);
    const Decimal net = Amount::api(line.net);
    const Decimal rateBase = Decimal(100) + taxPercent;
    // First test: the saved tax must equal the tax contained in the sale price. At a sale price of
    // 11.6, quantity 10 and 16%, that is 116 * 16 / 116 = 16. A rate of -100 would divide by zero,
    // so it is excluded.
    if (!tax.isZero() && !rateBase.isZero() &&
        tax == Amount::round(sale * quantity * taxPercent / rateBase)) {
        // Second test: the saved tax must also differ from ordinary tax on the net. With a net of
        // 80, ordinary tax is 12.8 and the gap of 3.2 sets the flag. With a net of 100 both ways
        // give 16, so the line counts as ordinary. The margin of 0.01 absorbs rounding.
        Decimal gap = tax - net * taxPercent / Decimal(100);
        if (gap.isNegative())
            gap = -gap;
        isTaxedBySale = gap > Decimal::fromString(u"0.01").value();
    }
}

InvoiceDraft::Line::Line(const S::OrderLineView &line) {
    drafts::takeItem(*this, line);
    quantity = Amount::api(line.quantity);
    bonus = Amount::api(line.bonus);
    price = Amount::api(line.price);
    taxPercent = Amount::api(line.taxPercent);
    sale = Amount::api(line.salePrice);
    if (line.expiresOn)
        expiresOn = Day::fromIso(*line.expiresOn);
    notes = line.notes.value_or(QString());
    if (line.available)
        available = Amount::api(*line.available);
}

Decimal InvoiceDraft::Line::gross() const {
    return Amount::round(quantity * price);
}

// Left uncapped on purpose of the check in input(), which has to see a discount larger than the
// line.
Decimal InvoiceDraft::Line::rawDiscount() const {
    return discount.of(gross());
}

// Capped at the gross, so total() does not fall below zero while a discount is being typed.
Decimal InvoiceDraft::Line::discountAmount() const {
    return std::min(rawDiscount(), gross());
}

Decimal InvoiceDraft::Line::total() const {
    return gross() - discountAmount();
}

void InvoiceDraft::Line::take(const QList<S::OfferPrice> &given) {
    // Leaves the price as it is; useOffers() applies the offers. Call this while `price` is still
    // the regular one, because the next statement remembers it as the price to fall back to.
    offers = quantityPrices(given);
    priceWithoutOffer = price;
}

void InvoiceDraft::Line::typed(const Decimal &typedPrice) {
    price = typedPrice;
    // Without offers useOffers() passes the line over, so the typed price is not overwritten when
    // quantities change.
    offers.clear();
}

// Compares what the user enters. Names, unit, availability, offers and pack prices are left out,
// so a change in those alone does not make a line differ.
bool InvoiceDraft::Line::operator==(const Line &other) const {
    return id == other.id && itemId == other.itemId && code == other.code && quantity == other.quantity &&
           bonus == other.bonus && price == other.price && sale == other.sale && discount == other.discount &&
           taxPercent == other.taxPercent && notes == other.notes && expiresOn == other.expiresOn;
}

// Works in two passes, first adding up quantities per item and pack, then pricing each line that
// has offers. Without `item` it covers all lines. The result says whether a price changed. A
// wholesale draft keeps its prices.
bool InvoiceDraft::useOffers(const std::optional<QString> &item) {
    if (isWholesale)
        return false;
    // What is ordered of each item in each pack, counted once for the whole draft.
    QHash<QString, QList<std::pair<std::optional<Decimal>, Decimal>>> ordered;
    for (const Line &line : std::as_const(lines)) {
        if (!line.itemId || (item && *line.itemId != *item))
            continue;
        // Packs are counted apart. Two lines of 6 in the same pack make 12, so both reach an offer
        // that starts at 10, while 6 in another pack size of that item add nothing to them.
        auto &packs = ordered[*line.itemId];
        const auto pack = std::find_if(packs.begin(), packs.end(),
                                       [&line](const auto &each) { return each.first == line.pieces; });
        if (pack == packs.end())
            packs.append({line.pieces, line.quantity});
        else
            pack->second += line.quantity;
    }
    bool changed = false;
    for (Line &line : lines) {
        if (line.offers.isEmpty() || (item && line.itemId != item))
            continue;
        Decimal total;
        if (line.itemId)
            for (const auto &[pieces, quantity] : std::as_const(ordered[*line.itemId]))
                if (pieces == line.pieces)
                    total = quantity;
        // The same rule as the invoice entry's price: the largest offer quantity reached, whatever the order.
        const Decimal price = priceForQuantity(line.offers, total).value_or(line.priceWithoutOffer);
        // When the quantity drops below the smallest offer, the price returns to
        // priceWithoutOffer. The comparison is by bits, so going from 1.5 to 1.50 also counts as a
        // change.
        if (!drafts::identical(price, line.price)) {
            line.price = price;
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------------------------------------
// The draft

InvoiceDraft::InvoiceDraft(S::InvoiceKind kind, std::optional<Day> date, std::optional<S::StoreInfo> store)
    : kind(kind), date(std::move(date)), store(std::move(store)),
      remembersPrices(kind == S::InvoiceKind::sale), requestId(drafts::newRequestId()) {}

// Delegates to the blank constructor first, which gives this draft a new request identifier, and
// then replaces the defaults with the saved values. A store no longer in `stores` stays empty, and
// input() then refuses the draft until one is chosen.
InvoiceDraft::InvoiceDraft(const S::InvoiceView &view, const QList<S::StoreInfo> &stores,
                           const QList<S::AccountInfo> &accounts, const QList<S::CostCentreInfo> &costCentres)
    : InvoiceDraft(view.kind, Day::fromIso(view.date), drafts::withId(stores, std::optional(view.storeId))) {
    number = view.number;
    reference = view.reference.value_or(QString());
    costCentre = drafts::withId(costCentres, view.costCentreId);
    payment = view.paymentMode;
    party = drafts::accountOf(view.party, accounts);
    salesman = drafts::accountOf(view.salesman, accounts);
    cashAccount = drafts::accountOf(view.cashAccount, accounts);
    cardAccount = drafts::accountOf(view.cardAccount, accounts);
    partyName = view.partyName.value_or(QString());
    // In cash mode the saved cash amount is dropped, matching input(), which sends "0" in that
    // mode.
    cash = payment == S::PaymentMode::cash ? Decimal(0) : Amount::api(view.cashAmount);
    if (view.received)
        received = Amount::api(*view.received);
    area = view.area;
    treatment = view.taxTreatment;
    if (view.taxPercent)
        taxPercent = Amount::api(*view.taxPercent);
    pricesIncludeTax = view.pricesIncludeTax;
    isWholesale = view.isWholesale;
    remembersPrices = view.rememberPrices;
    isHeld = view.status == S::InvoiceStatus::held;
    discount = Discount(Amount::api(view.discount), view.discountIsPercent);
    notes = view.notes.value_or(QString());
    // The link needs both the identifier and the number; with only one of them the draft has no
    // original.
    if (view.originalId && view.originalNumber)
        original = Original{*view.originalId, *view.originalNumber};
    for (const S::InvoiceExpenseView &row : view.expenses)
        expenses.append(Expense(drafts::accountOf(row.account, accounts), Amount::api(row.debit),
                                Amount::api(row.credit), row.notes.value_or(QString())));
    lines.clear();
    for (const S::InvoiceLineView &line : view.lines)
        lines.append(Line(line));
}

InvoiceDraft::InvoiceDraft(const QList<S::StockRow> &rows, S::InvoiceKind kind, std::optional<Day> date,
                           std::optional<S::StoreInfo> store)
    : InvoiceDraft(kind, std::move(date), std::move(store)) {
    QList<S::StockRow> taken;
    // Only a purchase may list goods that are out of stock; for the other kinds a row without a
    // positive availability is left out.
    for (const S::StockRow &row : rows)
        if (kind == S::InvoiceKind::purchase || Amount::api(row.available) > Decimal(0))
            taken.append(row);
    // Counts the rows that remain, so a list whose rows were all dropped is refused as well.
    drafts::checkListed(taken.size());
    lines.clear();
    for (const S::StockRow &row : std::as_const(taken)) {
        Line line(row);
        // Line(row) set the purchase price, which is right for purchases and their returns; sales
        // and their returns use the sale price.
        if (isSale(kind))
            line.price = line.sale;
        // Except on a purchase, the line takes the whole available quantity.
        if (kind != S::InvoiceKind::purchase)
            line.quantity = Amount::api(row.available);
        lines.append(line);
    }
}

InvoiceDraft::InvoiceDraft(const QList<S::ReportedGood> &goods, S::InvoiceKind kind, std::optional<Day> date,
                           std::optional<S::StoreInfo> store)
    : InvoiceDraft(kind, std::move(date), std::move(store)) {
    drafts::checkListed(goods.size());
    lines.clear();
    for (const S::ReportedGood &good : goods) {
        Line line;
        drafts::takeItem(line, good);
        line.quantity = Amount::api(good.quantity);
        line.bonus = Amount::api(good.bonus);
        line.price = Amount::api(good.price);
        line.sale = Amount::api(good.salePrice);
        line.taxPercent = Amount::api(good.taxPercent);
        // Reported discounts are amounts, not percentages, whatever form they were first entered
        // in.
        line.discount = Discount(Amount::api(good.discountAmount));
        lines.append(line);
    }
}

InvoiceDraft InvoiceDraft::turned(S::InvoiceKind into, const QString &id, std::optional<Day> on) const {
    InvoiceDraft made(into, std::move(on), store);
    made.costCentre = costCentre;
    made.area = area;
    made.treatment = treatment;
    made.taxPercent = taxPercent;
    made.pricesIncludeTax = pricesIncludeTax;
    // True from a sale to its return, or from a purchase to its return; false between sales and
    // purchases. It decides whether the party, accounts and discounts still make sense in the new
    // document.
    const bool sameSide = isSale(into) == isSale(kind);
    if (sameSide) {
        made.payment = payment;
        made.party = party;
        made.partyName = partyName;
        made.salesman = salesman;
        made.cashAccount = cashAccount;
        made.cardAccount = cardAccount;
        made.isWholesale = isWholesale;
        made.discount = discount;
        // The link to the original shows its number, so a draft without a number passes none on.
        if (number)
            made.original = Original{id, *number};
    } else {
        // Replaces the area and treatment copied above, because those belonged to the other side's
        // trade. The draft-wide rate and the choice of prices with tax stay as copied.
        made.area = S::TradeArea::local;
        made.treatment = S::TaxTreatment::taxed;
    }
    made.lines.clear();
    for (const Line &line : lines) {
        if (line.isEmpty())
            continue;
        Line kept = line;
        if (!sameSide) {
            // On the other side the line keeps its item and quantity, but starts from the item's
            // sale price, without discount or bonus.
            kept.discount = Discount();
            kept.price = kept.sale;
            kept.bonus = Decimal(0);
        }
        made.lines.append(kept);
    }
    return made;
}

// Date, store, payment mode and salesman do not count as content. An expense row does, even a
// blank one, since only the length of that list is looked at.
bool InvoiceDraft::isEmpty() const {
    for (const Line &line : lines)
        if (!line.isEmpty())
            return false;
    if (party || !partyName.isEmpty() || !reference.isEmpty() || !notes.isEmpty())
        return false;
    return expenses.isEmpty();
}

bool InvoiceDraft::isTaxed() const {
    return treatment == S::TaxTreatment::taxed;
}

void InvoiceDraft::setNotTaxed(bool notTaxed) {
    // Switching back gives the taxed treatment, not the one held before, so a zero-rated or exempt
    // draft does not regain its state.
    treatment = notTaxed ? S::TaxTreatment::notSubject : S::TaxTreatment::taxed;
}

// Replaces the price of each line that knows its pack prices, including a typed or offer price.
// Lines from saved documents or stock rows have no pack prices and keep theirs. After a return to
// retail, offer prices come back with the next useOffers().
void InvoiceDraft::setWholesale(bool on) {
    isWholesale = on;
    for (Line &line : lines)
        if (line.prices)
            line.price = on ? line.prices->wholesale : line.prices->sale;
}

// Only the inclusive and exclusive settings touch `pricesIncludeTax`; the untaxed ones leave it as
// it was.
void InvoiceDraft::use(S::CustomerTax tax) {
    switch (tax) {
    case S::CustomerTax::inclusive:
        treatment = S::TaxTreatment::taxed;
        pricesIncludeTax = true;
        break;
    case S::CustomerTax::exclusive:
        treatment = S::TaxTreatment::taxed;
        pricesIncludeTax = false;
        break;
    case S::CustomerTax::notSubject:
        treatment = S::TaxTreatment::notSubject;
        break;
    case S::CustomerTax::zeroRated:
        treatment = S::TaxTreatment::zeroRated;
        break;
    case S::CustomerTax::exempt:
        treatment = S::TaxTreatment::exempt;
        break;
    case S::CustomerTax::exporter:
        treatment = S::TaxTreatment::exported;
        break;
    // A customer without a fixed treatment leaves the draft's own choice standing.
    case S::CustomerTax::variable:
        break;
    }
}

std::optional<qsizetype> InvoiceDraft::other(const Line &line) const {
    return drafts::otherLine(lines, line);
}

// ---------------------------------------------------------------------------------------------------------
// Totals

Decimal InvoiceDraft::taxPercentOf(const Line &line) const {
    // The treatment comes first: unless the draft is taxed the rate is 0, whatever the lines say.
    // Then the draft-wide percentage overrides the line's own.
    if (!isTaxed())
        return Decimal(0);
    return taxPercent ? *taxPercent : line.taxPercent;
}

bool InvoiceDraft::isTaxedBySale(const Line &line) const {
    // Applies to plain purchases only, and a draft-wide percentage turns it off.
    return isTaxed() && !taxPercent && kind == S::InvoiceKind::purchase && line.isTaxedBySale;
}

// Works in order: line totals, the invoice discount spread over them, tax per rate on what is
// left, then net and tax for each line. Each step uses the rounded shares of the one before, so
// the lines add up to the sums without a correction at the end.
InvoiceDraft::Sums InvoiceDraft::sums() const {
    Sums sums;
    QList<Decimal> totals;
    for (const Line &line : lines) {
        totals.append(line.total());
        sums.total += totals.last();
        sums.lineDiscounts += line.discountAmount();
    }
    // Capped like a line's discount, so the lines left after it do not fall below zero in total.
    sums.discount = std::min(discount.of(sums.total), sums.total);

    // Lines of 10 and 20 with 3 off take 1 and 2 of it, leaving 9 and 18 as the base for tax.
    const QList<Decimal> discountShares = drafts::spread(sums.discount, totals);
    QList<Decimal> after;
    for (qsizetype i = 0; i < lines.size(); ++i)
        after.append(totals[i] - discountShares[i]);

    QList<Decimal> tax(lines.size());
    // Tax is worked out on each rate's sum and then shared back over its lines.
    QList<Decimal> rates;
    for (const Line &line : lines) {
        const Decimal rate = taxPercentOf(line);
        // Zero rates need no group, because `tax` starts at zero. Lines taxed on their sale price
        // are kept out here and worked out one by one below.
        if (!rate.isZero() && !isTaxedBySale(line) && !rates.contains(rate))
            rates.append(rate);
    }
    for (const Decimal &rate : std::as_const(rates)) {
        QList<qsizetype> group;
        QList<Decimal> weights;
        Decimal base;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (taxPercentOf(lines[i]) == rate && !isTaxedBySale(lines[i])) {
                group.append(i);
                weights.append(after[i]);
                base += after[i];
            }
        // With 9 and 18 at 16%, prices without tax give 27 * 16 / 100 = 4.32, shared as 1.44 and
        // 2.88. If prices include the tax, 27 * 16 / 116 rounds to 3.724, shared as 1.241 and
        // 2.483.
        const Decimal divisor = pricesIncludeTax ? Decimal(100) + rate : Decimal(100);
        // A rate of -100 on prices with tax has no tax to take out.
        const Decimal groupTax = divisor.isZero() ? Decimal(0) : Amount::round(base * rate / divisor);
        const QList<Decimal> shares = drafts::spread(groupTax, weights);
        for (qsizetype k = 0; k < group.size(); ++k)
            tax[group[k]] = shares[k];
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        // The tax contained in the sale price times the quantity; the purchase price, the
        // discounts and the bonus do not affect it.
        if (isTaxedBySale(line)) {
            const Decimal divisor = Decimal(100) + line.taxPercent;
            tax[i] = divisor.isZero() ? Decimal(0)
                                      : Amount::round(line.sale * line.quantity * line.taxPercent / divisor);
        }
        // When prices include tax, the tax is taken out of the discounted total, so net plus tax
        // gives that total again. Otherwise the discounted total is the net already.
        const LineSums lineSums{pricesIncludeTax ? after[i] - tax[i] : after[i], tax[i]};
        // One entry per line, empty lines included, so an index into the draft's lines also fits
        // here; cost() relies on that.
        sums.lines.append(lineSums);
        sums.net += lineSums.net;
        sums.tax += lineSums.tax;
    }
    return sums;
}

Decimal InvoiceDraft::quantity() const {
    return drafts::sumOf(lines, &Line::quantity);
}

Decimal InvoiceDraft::bonus() const {
    return drafts::sumOf(lines, &Line::bonus);
}

Decimal InvoiceDraft::cost(qsizetype index, const Sums &sums) const {
    // `sums` must come from this draft in its present state. The check catches a wrong index, but
    // not figures computed before an edit.
    if (index < 0 || index >= lines.size() || index >= sums.lines.size())
        throw std::out_of_range("InvoiceDraft::cost: no line at that index in the draft and its sums");
    // Bonus pieces share the cost: a net of 100 for 8 bought and 2 free makes 10 each.
    const Decimal pieces = lines[index].quantity + lines[index].bonus;
    if (pieces.isZero())
        return Decimal(0);
    return Amount::round(sums.lines[index].net / pieces);
}

Decimal InvoiceDraft::priceWithTax(const Line &line) const {
    if (pricesIncludeTax)
        return line.price;
    // Takes the price before any discount: 10 at 16% becomes 11.6.
    return Amount::round(line.price * (Decimal(1) + taxPercentOf(line) / Decimal(100)));
}

std::optional<Decimal> InvoiceDraft::profitPercent(const Line &line) const {
    const Decimal paid = priceWithTax(line);
    if (paid.isZero())
        return std::nullopt;
    // Measured against the price paid with tax, not the sale price: 15 against 11.6 is about
    // 29.31%. A paid price of zero has no percentage.
    return (line.sale - paid) * Decimal(100) / paid;
}

InvoiceDraft::Profit InvoiceDraft::profit(const Sums &sums) const {
    Decimal atSale;
    // Counts the bought quantity only, so bonus pieces do not add to the profit shown.
    for (const Line &line : lines)
        atSale += Amount::round(line.sale * line.quantity);
    // Paid means net plus tax, with line and invoice discounts already taken off.
    const Decimal paid = sums.net + sums.tax;
    Profit profit{atSale - paid, std::nullopt};
    if (!paid.isZero())
        profit.percent = profit.amount * Decimal(100) / paid;
    return profit;
}

Decimal InvoiceDraft::expensesTotal() const {
    // Adds the debit side alone; credits are not subtracted.
    return drafts::sumOf(expenses, &Expense::debit);
}

// ---------------------------------------------------------------------------------------------------------
// Validation

S::InvoiceInput InvoiceDraft::input(bool allowOverLimit) const {
    // Date and store are checked first because they are dereferenced further down.
    if (!date)
        throw ServerError(u"client.dateInvalid"_s);
    if (!store)
        throw ServerError(u"invoice.storeUnknown"_s);
    QList<S::InvoiceLineInput> lineInputs;
    Decimal linesTotal;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        // Added before empty lines are skipped, so the total has the same base as the invoice
        // discount in sums().
        linesTotal += line.total();
        if (line.isEmpty())
            continue;
        // Quantity and bonus count together, so a line of free pieces alone is accepted. The row
        // named in the error counts empty lines too, unlike the expense rows below.
        if (!(line.quantity + line.bonus > Decimal(0)))
            throw ServerError(u"invoice.quantityInvalid"_s, drafts::lineArgument(i));
        // Uses the uncapped discount, since discountAmount() would hide the excess. A discount
        // equal to the gross is allowed.
        if (line.rawDiscount() > line.gross())
            throw ServerError(u"invoice.discountInvalid"_s);
        S::InvoiceLineInput in;
        in.itemId = *line.itemId;
        in.quantity = Amount::api(line.quantity);
        in.price = Amount::api(line.price);
        in.code = line.code;
        in.bonus = Amount::api(line.bonus);
        in.discount = Amount::api(line.discount.value);
        in.discountIsPercent = line.discount.isPercent;
        in.taxPercent = Amount::api(line.taxPercent);
        // Sale lines leave their sale price out of the input.
        if (isPurchase(kind))
            in.salePrice = Amount::api(line.sale);
        lineInputs.append(in);
    }
    if (lineInputs.isEmpty())
        throw ServerError(u"invoice.noLines"_s);
    // Checked again without the cap that sums() applies: 120 off lines worth 100 is refused,
    // although the draft shows a total of zero.
    if (discount.of(linesTotal) > linesTotal)
        throw ServerError(u"invoice.discountInvalid"_s);
    QList<S::InvoiceExpenseInput> expenseInputs;
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        const Expense &row = expenses[i];
        if (row.isEmpty())
            continue;
        // Named by its place among the rows that are sent: empty rows are dropped, so they do not count.
        if (!row.account)
            throw ServerError(u"client.lineAccount"_s, drafts::lineArgument(expenseInputs.size()));
        expenseInputs.append(S::InvoiceExpenseInput{row.account->id, Amount::api(row.debit),
                                                    Amount::api(row.credit),
                                                    drafts::trimmedOrAbsent(row.notes)});
    }

    S::InvoiceInput in;
    // Throws when the number does not fit in 32 bits; an absent number stays absent.
    in.number = drafts::wireNumber(number);
    in.date = date->iso();
    in.storeId = store->id;
    in.lines = lineInputs;
    in.reference = drafts::trimmedOrAbsent(reference);
    in.paymentMode = payment;
    // A chosen account wins over a typed name, which is then not sent.
    if (party)
        in.partyAccountId = party->id;
    else
        in.partyName = drafts::trimmedOrAbsent(partyName);
    if (salesman)
        in.salesmanId = salesman->id;
    if (costCentre)
        in.costCentreId = costCentre->id;
    // In cash mode `cash` is ignored, so an amount left from another mode does not travel.
    in.cashAmount = payment == S::PaymentMode::cash ? u"0"_s : Amount::api(cash);
    if (cashAccount)
        in.cashAccountId = cashAccount->id;
    // A card account left over from an earlier choice of mode is likewise held back.
    if (payment == S::PaymentMode::card && cardAccount)
        in.cardAccountId = cardAccount->id;
    in.area = area;
    in.tax = treatment;
    if (taxPercent)
        in.taxPercent = Amount::api(*taxPercent);
    in.pricesIncludeTax = pricesIncludeTax;
    in.discount = Amount::api(discount.value);
    in.discountIsPercent = discount.isPercent;
    in.isWholesale = isWholesale;
    in.rememberPrices = remembersPrices;
    in.notes = drafts::trimmedOrAbsent(notes);
    if (original)
        in.originalId = original->id;
    in.expenses = expenseInputs;
    in.hold = isHeld;
    in.allowOverLimit = allowOverLimit;
    in.orderId = orderId;
    in.stockVoucherId = stockVoucherId;
    // The identifier belongs to the draft and is not made anew per call, so a repeated send
    // carries the same one and can be recognised as a repeat.
    in.clientRequestId = requestId;
    if (received)
        in.received = Amount::api(*received);
    return in;
}

// ---------------------------------------------------------------------------------------------------------
// Kinds

bool isSale(S::InvoiceKind kind) {
    // Returns count as sales here, so a test for a plain sale must compare the kind itself.
    return kind == S::InvoiceKind::sale || kind == S::InvoiceKind::saleReturn;
}

QString area(S::InvoiceKind kind) {
    return isSale(kind) ? u"sales"_s : u"purchases"_s;
}

std::optional<S::InvoiceKind> returned(S::InvoiceKind kind) {
    switch (kind) {
    case S::InvoiceKind::sale:
        return S::InvoiceKind::saleReturn;
    case S::InvoiceKind::purchase:
        return S::InvoiceKind::purchaseReturn;
    // A return cannot be returned again, so it has no counterpart.
    default:
        return std::nullopt;
    }
}

} // namespace kit
