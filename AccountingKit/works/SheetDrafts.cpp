/*
 * Looks up, edits and totals a material sheet's cells through a hash index kept beside the list,
 * and builds the record for a stock sheet. cell(), setCell() and total() call index() first, which
 * rebuilds the positions and drops the totals if the list is no longer the one indexed. setCell()
 * then normally patches list, positions and totals together, so an edit needs no rebuild. The
 * stock sheet has no cache; its input() walks both lists.
 */
#include "AccountingKit/works/SheetDrafts.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/Figures.h"

namespace S = Components::Schemas;

namespace kit {

MaterialSheetDraft::MaterialSheetDraft(const Day &date, std::optional<qint32> number)
    : date(date.iso()), number(number) {}

MaterialSheetDraft::MaterialSheetDraft(const S::MaterialSheetView &view)
    : date(view.date), number(view.number), cells(view.cells) {}

// Const, yet it writes the mutable cache, so even cell() and total() must not run on one draft
// from two threads at once.
void MaterialSheetDraft::index() const {
    if (cells.isSharedWith(indexed))
        return;
    indexed = cells;
    positions.clear();
    positions.reserve(cells.size());
    // From the end, so that the first cell of a pair is the one kept.
    for (qsizetype i = cells.size() - 1; i >= 0; --i)
        positions.insert(Pair(cells[i].groupId, cells[i].itemId), i);
    // Fewer positions than cells means a repeated pair: three cells, two of them for one pair,
    // leave two positions.
    pairRepeats = positions.size() != cells.size();
    totals.clear();
    hasTotals = false;
}

QString MaterialSheetDraft::cell(QStringView groupId, QStringView itemId) const {
    return cell(groupId.toString(), itemId.toString());
}

QString MaterialSheetDraft::cell(const QString &groupId, const QString &itemId) const {
    index();
    const auto at = positions.constFind(Pair(groupId, itemId));
    return at == positions.cend() ? QString() : cells[*at].quantity;
}

void MaterialSheetDraft::setCell(const QString &groupId, const QString &itemId, const QString &quantity) {
    // Read before anything is touched, so a refused text leaves cells and index as they were.
    const std::optional<QString> sent = works::wireFigure(quantity);
    if (!sent)
        throw ServerError(QStringLiteral("client.amountInvalid"));
    const bool isZero = works::figureOrZero(*sent).isZero();
    index();
    const Pair pair(groupId, itemId);
    if (pairRepeats) {
        // Only a saved sheet's own repeats take the long way, once: afterwards every pair is single.
        cells.removeIf([&](const S::MaterialSheetCell &cell) {
            return cell.groupId == groupId && cell.itemId == itemId;
        });
        if (!isZero)
            cells.append({groupId, itemId, *sent});
        // The index is not patched here: `indexed` still holds the old list, so the next index()
        // sees a changed list and rebuilds.
        return;
    }
    // Let go of the index's share first, so that the list changes in place instead of being copied.
    indexed = {};
    if (const auto at = positions.constFind(pair); at != positions.cend()) {
        const qsizetype removed = *at;
        // Subtracted before the removal, while the old text can still be read from its cell.
        if (hasTotals)
            totals[itemId] -= works::figureOrZero(cells[removed].quantity);
        cells.removeAt(removed);
        positions.erase(at);
        // Cells behind the removed one move up by one: with 2 removed, positions 3 and 4 become 2
        // and 3.
        for (qsizetype &position : positions)
            if (position > removed)
                --position;
    }
    if (!isZero) {
        // The size before the append is the position the new cell gets; a rewritten cell thus
        // moves to the end.
        positions.insert(pair, cells.size());
        cells.append({groupId, itemId, *sent});
        if (hasTotals)
            totals[itemId] += works::figureOrZero(*sent);
    }
    // Shares the list again, which marks the patched index as current; without this the next
    // lookup would rebuild it.
    indexed = cells;
}

Decimal MaterialSheetDraft::total(QStringView itemId) const {
    index();
    // The first request sums every item in one pass, and later ones are single lookups. An item
    // without cells gives zero.
    if (!hasTotals) {
        for (const S::MaterialSheetCell &cell : cells)
            totals[cell.itemId] += works::figureOrZero(cell.quantity);
        hasTotals = true;
    }
    return totals.value(itemId.toString());
}

StockSheetDraft::StockSheetDraft(const Day &date) : date(date.iso()) {}

StockSheetDraft::StockSheetDraft(const S::StockSheetView &view)
    : date(view.date), packedOn(view.packedOn), number(view.number), ins(view._in), outs(view.out) {}

S::StockSheetInput StockSheetDraft::input() const {
    S::StockSheetInput sent;
    sent.date = date;
    // Each list has its own code and counts its lines from its own start, so an error tells which
    // list it means. In lines are read first, so their errors come first.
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
