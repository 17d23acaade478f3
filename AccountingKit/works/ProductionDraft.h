// The editable production order: a quantity of one item made from material rows and charged with expense
// rows. Quantities and costs are exact decimals; where a figure rounds, it rounds to 3 decimals, halves
// away from zero. None of the totals is sent: the saved production carries the server's own.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "manufacturing/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct MaterialRow {
    Components::Schemas::ProductionItem item;
    Decimal perUnit;  // for one unit made, waste not included
    Decimal quantity; // for the whole production, waste included
    Decimal damage;   // waste in percent, on top of the need
    Decimal cost;     // of one unit of the material

    MaterialRow(Components::Schemas::ProductionItem item, Decimal perUnit, Decimal quantity, Decimal damage,
                Decimal cost);

    // quantity × cost, rounded.
    Decimal total() const;
    // Keeps the row consistent with the quantity made: by total, the per-unit need follows the quantity
    // (0 when nothing is made); otherwise the quantity follows the per-unit need.
    void follow(const Decimal &made, bool byTotal);

    bool operator==(const MaterialRow &) const = default;
};

struct ExpenseRow {
    QString accountId;
    Decimal debit;
    Decimal credit;
    QString notes; // empty when there are none

    bool operator==(const ExpenseRow &) const = default;
};

class ProductionDraft {
public:
    QString date; // ISO day text
    std::optional<qint32> number;
    std::optional<Components::Schemas::ProductionItem> item; // the product; through make()
    Decimal quantity{1};                                     // made; through make()
    QString materialStoreId;
    QString storeId; // where the product goes
    std::optional<QString> notes;
    QList<MaterialRow> materials;
    QList<ExpenseRow> expenses;
    // Sent with every save of this draft, so that a save repeated after a lost reply is not a second
    // production; a draft made from the saved production has a new one.
    QString requestId;

    // A new order of one unit, without product, rows or notes, on that day and in those stores.
    ProductionDraft(const Day &date, QString materialStoreId, QString storeId);
    // A saved order; its id, version, status, author and totals stay with the view. No row is followed.
    explicit ProductionDraft(const Components::Schemas::ProductionView &view);

    // Whether the rows' total quantities are the entered figures (their per-unit needs follow) rather than
    // their per-unit needs. Changing it follows every row.
    bool byTotal() const { return isByTotal; }
    void setByTotal(bool byTotal);

    // Sets the product and the quantity made. Another product with a recipe replaces the material rows by
    // its recipe's lines, without waste, their quantities from the per-unit needs; the same product, or
    // one without a recipe, keeps the rows, which follow the new quantity.
    void make(std::optional<Components::Schemas::ProductionItem> product, const Decimal &made,
              const QList<Components::Schemas::RecipeLineView> &recipe);
    // Follows every material row with the quantity made.
    void follow();

    Decimal materialsTotal() const; // the rows' rounded totals, added
    Decimal expensesTotal() const;  // the debits; credits do not count
    Decimal total() const;
    Decimal unitCost() const; // rounded; 0 unless something is made

    // The record the saving operations send, with the draft's request identifier. Without a product it
    // throws ServerError "production.itemUnknown"; everything else is the server's to judge.
    Components::Schemas::ProductionInput input() const;

    bool operator==(const ProductionDraft &) const = default;

private:
    bool isByTotal = false;
};

} // namespace kit
