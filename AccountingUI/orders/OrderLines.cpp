// The order's lines: each kind's columns, the cell texts, what a typed value does, an item put on a line
// with the server's figures for this order, the line problem and the running sums of the totals row.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingUI/framework/ItemCells.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// A delivery leaves the switch by break and takes the last list, which has no price, tax or total
// column. A supplier order has no line number column, but adds the quantity available and the
// expiry day.
QList<LineColumn> OrderController::columns() const {
    switch (kind) {
    case S::OrderKind::quotation:
        return {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::price, C::tax, C::total};
    case S::OrderKind::supplierOrder:
        return {C::code,     C::name,  C::available, C::expires, C::unit,
                C::quantity, C::bonus, C::price,     C::tax,     C::total};
    case S::OrderKind::delivery:
        break;
    }
    return {C::line, C::code, C::name, C::unit, C::quantity, C::notes};
}

// These are a subset of columns() for the same kind, so the two lists must change together.
// C::code is listed here although setValue() does nothing with it: an item reaches a line through
// enter().
QList<LineColumn> OrderController::editableColumns() const {
    switch (kind) {
    case S::OrderKind::quotation:
        return {C::code, C::quantity, C::bonus, C::price, C::tax};
    case S::OrderKind::supplierOrder:
        return {C::code, C::expires, C::quantity, C::bonus, C::price, C::tax};
    case S::OrderKind::delivery:
        break;
    }
    return {C::code, C::quantity, C::notes};
}

QString OrderController::headerKey(LineColumn column) const {
    switch (column) {
    case C::code:
    case C::name:
        return u"item."_s + rawValue(column);
    case C::unit:
        return kind == S::OrderKind::supplierOrder ? u"order.packing"_s : u"item.unit"_s;
    case C::expires:
        return u"order.expiresOn"_s;
    case C::price:
        return isQuotation() ? u"item.salePrice"_s : u"invoice.price"_s;
    case C::available:
    case C::quantity:
    case C::bonus:
    case C::tax:
    case C::total:
    case C::notes:
        return u"invoice."_s + rawValue(column);
    default:
        return LinesController::headerKey(column);
    }
}

// The order of the checks matters. The line number comes before the test for an empty line, so a
// blank line still shows its number while its other cells stay blank. The shared item cells are
// asked next, and the switch sees a column just when itemCell() has no answer for it.
QString OrderController::text(LineColumn column, int row) const {
    if (row < 0 || row >= draft.goods.lines.size())
        return {};
    if (column == C::line)
        return QString::number(row + 1);
    const kit::InvoiceDraft::Line &line = draft.goods.lines[row];
    if (line.isEmpty())
        return {};
    if (const std::optional<QString> cell = itemCell(line, column, t))
        return *cell;
    switch (column) {
    case C::available:
        return line.available ? kit::Amount::show(*line.available) : QString();
    case C::expires:
        return line.expiresOn ? line.expiresOn->shown() : QString();
    case C::price:
        return kit::Amount::show(line.price);
    case C::tax:
        // An untaxed order shows 0 whatever percent its lines hold. On a taxed one the order's
        // percent hides the line's: with 15 on the order and 5 on the line the cell shows 15,
        // while the line still holds 5.
        if (draft.goods.treatment != S::TaxTreatment::taxed)
            return u"0"_s;
        return kit::Amount::api(draft.goods.taxPercent.value_or(line.taxPercent));
    case C::total:
        return kit::Amount::show(line.total());
    case C::notes:
        return line.notes;
    default:
        return {};
    }
}

// The row must exist, as at() does no graceful handling of an index out of range.
LineIdentity OrderController::lineID(int row) const {
    const kit::InvoiceDraft::Line &line = draft.goods.lines.at(row);
    return {line.id, line.itemId, line.code};
}

// A row equal to the size makes putLine() append instead of replace.
void OrderController::appendLine() {
    putLine(draft.goods.lines.size(), kit::InvoiceDraft::Line());
}

// The line keeps its place and becomes an empty one, so the lines below it are not renumbered.
// removeLine() is the one that closes the gap.
void OrderController::clearLine(int row) {
    putLine(row, kit::InvoiceDraft::Line());
}

void OrderController::removeLine(int row) {
    takeLine(row);
}

// The value goes into a copy of the line, which putLine() stores at the end. A text that is
// refused throws before that, so the draft and the running sums stay as they were.
void OrderController::setValue(const QString &typed, LineColumn column, int row) {
    // While the screen shows another order, a cell that loses the keys keeps its text out of it.
    if (isQuiet || row < 0 || row >= draft.goods.lines.size())
        return;
    kit::InvoiceDraft::Line line = draft.goods.lines[row];
    switch (column) {
    case C::expires:
        // A text in which digits() finds nothing clears the expiry day and is not an error.
        // Anything else must read as a day.
        if (kit::Day::digits(typed).isEmpty()) {
            line.expiresOn.reset();
        } else {
            const std::optional<kit::Day> day = kit::Day::fromTyped(typed);
            if (!day)
                throw kit::ServerError(u"client.dateInvalid"_s);
            line.expiresOn = day;
        }
        break;
    case C::notes:
        line.notes = typed;
        break;
    case C::quantity:
    case C::bonus:
    case C::price:
    case C::tax: {
        const std::optional<kit::Decimal> value = kit::Amount::parse(typed);
        if (!value)
            throw figureInvalid(column);
        if (column == C::quantity) {
            line.quantity = *value;
        } else if (column == C::bonus) {
            line.bonus = *value;
        } else if (column == C::price) {
            line.price = *value;
        } else {
            // A percent of exactly 100 is accepted, and anything above it is refused.
            if (*value > kit::Decimal(100))
                throw kit::ServerError(u"invoice.taxInvalid"_s);
            // The cell shows the order's percent when it has one: passing through keeps the line's own.
            if (typed == text(column, row))
                return;
            line.taxPercent = *value;
        }
        break;
    }
    default:
        return;
    }
    putLine(row, std::move(line));
}

// The item, the text and the id are taken by value because the coroutine goes on after a wait,
// when the caller's own may be gone. The new line is built from the item first, then given the
// server's figures, and is stored only if the line with this id is still there.
QCoro::Task<void> OrderController::enter(S::ItemView item, QString typed, QUuid id) {
    const S::InvoiceKind invoice =
        kind == S::OrderKind::supplierOrder ? S::InvoiceKind::purchase : S::InvoiceKind::sale;
    kit::InvoiceDraft::Line made(item, typed, units, invoice, false);
    made.isTaxedBySale = false;
    QPointer<OrderController> self(this);
    // A delivery shows no price, so the server is not asked for it. Without an order date there is
    // no day to ask the figures for, and the line keeps those of the item.
    if (!isDelivery() && draft.goods.date) {
        // The customer's own price on a quotation, the quantity at hand on a supplier order; without an
        // answer the line keeps the card's figures.
        std::optional<QString> customer;
        if (isQuotation() && draft.goods.party)
            customer = draft.goods.party->id;
        const QString itemId = item.id;
        const std::optional<QString> code = made.code;
        const kit::Day on = *draft.goods.date;
        std::optional<S::InvoiceItem> found;
        try {
            S::InvoiceItem answer =
                co_await books->invoiceItem(itemId, code, std::nullopt, on, customer, std::nullopt);
            found = std::move(answer);
        } catch (...) {
        }
        // The screen may have been destroyed during the wait. This check must come before the next
        // use of a member, kind included.
        if (!self)
            co_return;
        // A supplier order takes the available quantity alone, and an answer without one clears
        // it. The price in the answer is used just for a quotation, and an answer without a price
        // leaves the item's own.
        if (found && kind == S::OrderKind::supplierOrder)
            made.available =
                found->available ? std::optional(kit::Amount::api(*found->available)) : std::nullopt;
        else if (found && found->price)
            made.price = kit::Amount::api(*found->price);
    }
    // The line is found again by its identity: lines may have come and gone meanwhile.
    const std::optional<int> at = row(id);
    // Editing may have ended or the line may have been removed during the wait, and then the
    // result is dropped.
    if (!isEditing || !at)
        co_return;
    // This refers to the line inside the list, so what must survive is copied out before putLine()
    // overwrites it. Keeping the id lets a later lookup by identity still find the line, and the
    // typed quantity, bonus, notes and expiry day outlast a change of item.
    const kit::InvoiceDraft::Line &old = draft.goods.lines[*at];
    made.id = old.id;
    made.quantity = old.quantity;
    made.bonus = old.bonus;
    made.notes = old.notes;
    made.expiresOn = old.expiresOn;
    if (isDelivery())
        made.price = kit::Decimal(0);
    putLine(*at, std::move(made));
}

std::optional<kit::ServerError> OrderController::lineProblem(int row) const {
    if (row < 0 || row >= draft.goods.lines.size())
        return std::nullopt;
    if (const std::optional<qsizetype> other = draft.goods.other(draft.goods.lines[row]))
        return kit::ServerError(u"client.itemTwice"_s, {{u"line"_s, QString::number(*other + 1)}});
    return std::nullopt;
}

// ---- Running sums

void OrderController::putLine(qsizetype row, kit::InvoiceDraft::Line line) {
    // Lines are replaced and added here, and removed in takeLine(), so that each of these changes
    // is also reported to the running sums. A direct write to the list would leave them unaware of
    // it.
    QList<kit::InvoiceDraft::Line> &lines = draft.goods.lines;
    if (row < lines.size())
        lines[row] = std::move(line);
    else
        lines.append(std::move(line));
    // The size is read after a possible append. With three lines, row 3 appends and reports index
    // 3; a row of 7 also appends one line and reports 3, the index it really got.
    running.changed(std::min(row, lines.size() - 1));
}

// The row must exist. The sums are told after the removal, with the index the line had before it.
void OrderController::takeLine(qsizetype row) {
    draft.goods.lines.removeAt(row);
    running.removed(row);
}

kit::InvoiceDraft::Sums OrderController::lineSums() const {
    return running.totals(draft.goods);
}

// The result of totals() is dropped on purpose: the call passes the current goods to the running
// sums before their quantity is read.
kit::Decimal OrderController::lineQuantity() const {
    running.totals(draft.goods);
    return running.quantity();
}

void OrderController::showTotals() {
    const kit::InvoiceDraft::Sums sums = lineSums();
    total->setText(kit::Amount::show(sums.total));
    discount->setText(kit::Amount::show(sums.discount));
    net->setText(kit::Amount::show(sums.net));
    tax->setText(kit::Amount::show(sums.tax));
    grandTotal->setText(kit::Amount::show(sums.grandTotal()));
    quantities->setText(kit::Amount::show(lineQuantity()));
}

} // namespace ui
