#include "AccountingKit/works/SheetDrafts.h"

namespace S = Components::Schemas;

namespace kit {

MaterialSheetDraft::MaterialSheetDraft(const Day &date, std::optional<qint32> number)
    : date(date.iso()), number(number) {}

MaterialSheetDraft::MaterialSheetDraft(const S::MaterialSheetView &view)
    : date(view.date), number(view.number), cells(view.cells) {}

QString MaterialSheetDraft::cell(QStringView groupId, QStringView itemId) const {
    for (const S::MaterialSheetCell &cell : cells)
        if (cell.groupId == groupId && cell.itemId == itemId)
            return cell.quantity;
    return QString();
}

void MaterialSheetDraft::setCell(const QString &groupId, const QString &itemId, const QString &quantity) {
    cells.removeIf(
        [&](const S::MaterialSheetCell &cell) { return cell.groupId == groupId && cell.itemId == itemId; });
    if (!Amount::api(quantity).isZero())
        cells.append({groupId, itemId, quantity});
}

Decimal MaterialSheetDraft::total(QStringView itemId) const {
    Decimal sum;
    for (const S::MaterialSheetCell &cell : cells)
        if (cell.itemId == itemId)
            sum += Amount::api(cell.quantity);
    return sum;
}

StockSheetDraft::StockSheetDraft(const Day &date) : date(date.iso()) {}

StockSheetDraft::StockSheetDraft(const S::StockSheetView &view)
    : date(view.date), packedOn(view.packedOn), number(view.number), ins(view._in), outs(view.out) {}

S::StockSheetInput StockSheetDraft::input() const {
    S::StockSheetInput sent;
    sent.date = date;
    for (const S::StockSheetLineView &line : ins)
        sent._in.append({line.itemId, line.quantity, line.used, line.surplus, line.wastage});
    for (const S::StockSheetLineView &line : outs)
        sent.out.append({line.itemId, line.quantity, line.wastage});
    sent.packedOn = packedOn;
    sent.number = number;
    return sent;
}

} // namespace kit
