// The order's lines: each kind's columns, the cell texts and the totals row.
#include "AccountingUI/orders/OrderController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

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

QString OrderController::text(LineColumn column, int row) const {
    if (row < 0 || row >= draft.goods.lines.size())
        return {};
    if (column == C::line)
        return QString::number(row + 1);
    const kit::InvoiceDraft::Line &line = draft.goods.lines[row];
    if (line.isEmpty())
        return {};
    const auto unlessZero = [](const kit::Decimal &value) {
        return value.isZero() ? QString() : kit::Amount::show(value);
    };
    switch (column) {
    case C::code:
        return line.code;
    case C::name:
        return t.name(line.name, line.nameEn);
    case C::unit:
        return line.unit;
    case C::available:
        return line.available ? kit::Amount::show(*line.available) : QString();
    case C::expires:
        return line.expiresOn ? line.expiresOn->shown() : QString();
    case C::quantity:
        return unlessZero(line.quantity);
    case C::bonus:
        return unlessZero(line.bonus);
    case C::price:
        return kit::Amount::show(line.price);
    case C::tax:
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

LineIdentity OrderController::lineID(int row) const {
    const kit::InvoiceDraft::Line &line = draft.goods.lines.at(row);
    return {line.id, line.itemId, line.code};
}

void OrderController::showTotals() {
    const kit::InvoiceDraft::Sums sums = draft.goods.sums();
    total->setText(kit::Amount::show(sums.total));
    discount->setText(kit::Amount::show(sums.discount));
    net->setText(kit::Amount::show(sums.net));
    tax->setText(kit::Amount::show(sums.tax));
    grandTotal->setText(kit::Amount::show(sums.grandTotal()));
    quantities->setText(kit::Amount::show(draft.goods.quantity()));
}

} // namespace ui
