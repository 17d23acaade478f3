/*
 * Keeps a production order's material rows in step with the quantity made and turns the order into
 * the record that is sent. A draft starts new or from a saved view; after that, make() and a
 * change of mode through setByTotal() run MaterialRow::follow, where perUnit and quantity are
 * derived from each other. Writing to the public fields recomputes nothing, so such a change needs
 * a call to follow(). The totals are computed on each call from the rows as they stand, and
 * input() sends the rows without following them first.
 */
#include "AccountingKit/works/ProductionDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

MaterialRow::MaterialRow(S::ProductionItem item, Decimal perUnit, Decimal quantity, Decimal damage,
                         Decimal cost)
    : item(std::move(item)), perUnit(perUnit), quantity(quantity), damage(damage), cost(cost) {}

Decimal MaterialRow::total() const {
    return Amount::round(quantity * cost);
}

void MaterialRow::follow(const Decimal &made, bool byTotal) {
    // Waste enlarges the need: 10 made with 5 percent damage is a gross of 10.5, so a perUnit of 2
    // gives a quantity of 21.
    const Decimal gross = made * (damage / Decimal(100) + Decimal(1));
    // Just one of the two figures is written, because rounding keeps them from being exact
    // inverses: a quantity of 1 over a gross of 3 gives a perUnit of 0.333, which would come back
    // as 0.999.
    if (!byTotal)
        quantity = Amount::round(perUnit * gross);
    else if (gross > Decimal(0))
        perUnit = Amount::round(quantity / gross);
    else
        perUnit = Decimal(0);
}

ProductionDraft::ProductionDraft(const Day &date, QString materialStoreId, QString storeId)
    : date(date.iso()), materialStoreId(std::move(materialStoreId)), storeId(std::move(storeId)),
      requestId(drafts::newRequestId()) {}

ProductionDraft::ProductionDraft(const S::ProductionView &view)
    : date(view.date), number(view.number), item(view.item), quantity(Amount::api(view.quantity)),
      materialStoreId(view.materialStoreId), storeId(view.storeId), notes(view.notes),
      requestId(drafts::newRequestId()), isByTotal(view.byTotal) {
    for (const S::ProductionMaterialView &row : view.materials)
        materials.append(MaterialRow(row.item, Amount::api(row.perUnit), Amount::api(row.quantity),
                                     Amount::api(row.damagePercent), Amount::api(row.cost)));
    for (const S::ProductionExpenseView &row : view.expenses)
        expenses.append(
            {row.account.id, Amount::api(row.debit), Amount::api(row.credit), row.notes.value_or(QString())});
}

void ProductionDraft::setByTotal(bool byTotal) {
    if (byTotal == isByTotal)
        return;
    // Set before follow(), which reads the mode to choose the figure to rewrite.
    isByTotal = byTotal;
    follow();
}

void ProductionDraft::make(std::optional<S::ProductionItem> product, const Decimal &made,
                           const QList<S::RecipeLineView> &recipe) {
    // Decided before item is overwritten below. No product before and none now also counts as the
    // same; the ids are read only when both are present.
    const bool same = product.has_value() == item.has_value() && (!product || product->id == item->id);
    item = std::move(product);
    quantity = made;
    // Only a recipe replaces the rows: without one, those typed by hand stay for the product now made.
    if (same || recipe.isEmpty()) {
        follow();
        return;
    }
    materials.clear();
    for (const S::RecipeLineView &line : recipe) {
        // The quantity of 0 is a placeholder that follow() fills: a need of 2 with 5 made becomes
        // 10. Following by total here would instead derive a need of 0 from it.
        MaterialRow row(line.item, Amount::api(line.quantity), Decimal(0), Decimal(0),
                        Amount::api(line.cost));
        // A recipe gives the need per unit, whichever figure the rows keep.
        row.follow(quantity, false);
        materials.append(row);
    }
}

void ProductionDraft::follow() {
    for (MaterialRow &row : materials)
        row.follow(quantity, isByTotal);
}

Decimal ProductionDraft::materialsTotal() const {
    // Rows are rounded before they are added: three rows of 0.3334 come to 0.999, not 1.000.
    Decimal sum;
    for (const MaterialRow &row : materials)
        sum += row.total();
    return sum;
}

Decimal ProductionDraft::expensesTotal() const {
    return drafts::sumOf(expenses, &ExpenseRow::debit);
}

Decimal ProductionDraft::total() const {
    return materialsTotal() + expensesTotal();
}

Decimal ProductionDraft::unitCost() const {
    if (!(quantity > Decimal(0)))
        return Decimal(0);
    return Amount::round(total() / quantity);
}

S::ProductionInput ProductionDraft::input() const {
    if (!item)
        throw ServerError(u"production.itemUnknown"_s);
    S::ProductionInput sent;
    sent.date = date;
    sent.itemId = item->id;
    sent.quantity = Amount::api(quantity);
    sent.materialStoreId = materialStoreId;
    sent.storeId = storeId;
    for (const MaterialRow &row : materials)
        sent.materials.append(
            {row.item.id, Amount::api(row.perUnit), Amount::api(row.quantity), Amount::api(row.damage)});
    QList<S::ProductionExpenseInput> sentExpenses;
    for (const ExpenseRow &row : expenses)
        sentExpenses.append(
            {row.accountId, Amount::api(row.debit), Amount::api(row.credit), drafts::nonEmpty(row.notes)});
    sent.expenses = std::move(sentExpenses);
    sent.byTotal = isByTotal;
    sent.number = number;
    sent.notes = notes;
    sent.clientRequestId = requestId;
    return sent;
}

} // namespace kit
