#include "AccountingKit/works/SheetDrafts.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/Figures.h"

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
    const std::optional<QString> sent = works::wireFigure(quantity);
    if (!sent)
        throw ServerError(QStringLiteral("client.amountInvalid"));
    cells.removeIf(
        [&](const S::MaterialSheetCell &cell) { return cell.groupId == groupId && cell.itemId == itemId; });
    if (!works::figureOrZero(*sent).isZero())
        cells.append({groupId, itemId, *sent});
}

Decimal MaterialSheetDraft::total(QStringView itemId) const {
    Decimal sum;
    for (const S::MaterialSheetCell &cell : cells)
        if (cell.itemId == itemId)
            sum += works::figureOrZero(cell.quantity);
    return sum;
}

StockSheetDraft::StockSheetDraft(const Day &date) : date(date.iso()) {}

StockSheetDraft::StockSheetDraft(const S::StockSheetView &view)
    : date(view.date), packedOn(view.packedOn), number(view.number), ins(view._in), outs(view.out) {}

S::StockSheetInput StockSheetDraft::input() const {
    S::StockSheetInput sent;
    sent.date = date;
    const QString inCode = QStringLiteral("client.inLineFigureInvalid");
    for (qsizetype i = 0; i < ins.size(); ++i) {
        const S::StockSheetLineView &line = ins[i];
        sent._in.append({line.itemId, works::lineFigure(line.quantity, i, inCode),
                         works::lineFigure(line.used, i, inCode), works::lineFigure(line.surplus, i, inCode),
                         works::lineFigure(line.wastage, i, inCode)});
    }
    const QString outCode = QStringLiteral("client.outLineFigureInvalid");
    for (qsizetype i = 0; i < outs.size(); ++i) {
        const S::StockSheetLineView &line = outs[i];
        sent.out.append({line.itemId, works::lineFigure(line.quantity, i, outCode),
                         works::lineFigure(line.wastage, i, outCode)});
    }
    sent.packedOn = packedOn;
    sent.number = number;
    return sent;
}

} // namespace kit
