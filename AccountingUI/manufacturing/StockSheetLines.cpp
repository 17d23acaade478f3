// The stock sheet's two line editors: rows made from the draft's lines, typed rows turned back into lines
// through the lines the screen knows, and a confirmed row completed from its item's material.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Lookups.h"
#include "AccountingUI/manufacturing/StockSheetController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

using K = CardField::Kind;

// A figure that reads as zero, or not at all, shows empty.
QString unlessZero(const QString &figure) {
    return kit::Amount::api(figure).isZero() ? QString() : figure;
}

// Only an empty cell takes the default; anything typed passes through unchanged.
QString orDefault(const QString &cell, const QString &otherwise) {
    return cell.isEmpty() ? otherwise : cell;
}

} // namespace

// The cells stand at fixed places: code, name, unit and quantity at 0 to 3, then used, surplus and
// wastage at 4 to 6 for an in line, or wastage alone at 4 for an out line. lineFrom() reads by
// these indexes and makeLinesEditor() declares its columns in this order, so the three must change
// together.
QStringList StockSheetController::rowFor(const S::StockSheetLineView &line, bool isOut) const {
    QStringList row{line.code, t.name(line.name, line.nameEn), line.unit.value_or(QString()), line.quantity};
    if (!isOut)
        row << unlessZero(line.used) << unlessZero(line.surplus);
    row << unlessZero(line.wastage);
    return row;
}

// Works on its own copy of the known line and takes nothing but figures from the row, so a changed
// name or unit cell has no effect. An in row with "5", "", "2", "" from index 3 on gives quantity
// 5, used 0, surplus 2 and wastage 0.
S::StockSheetLineView StockSheetController::lineFrom(S::StockSheetLineView line, const QStringList &row,
                                                     bool isOut) {
    // An empty quantity becomes 1, while the other figures fall back to 0. value() gives an empty
    // string past the end, so a short row works too.
    line.quantity = orDefault(row.value(3), u"1"_s);
    if (isOut) {
        // Both editors share `known`, so the line may come from the in list with these figures
        // set; an out row has no cells to replace them.
        line.used = u"0"_s;
        line.surplus = u"0"_s;
        line.wastage = orDefault(row.value(4), u"0"_s);
    } else {
        line.used = orDefault(row.value(4), u"0"_s);
        line.surplus = orDefault(row.value(5), u"0"_s);
        line.wastage = orDefault(row.value(6), u"0"_s);
    }
    return line;
}

QCoro::Task<QStringList> StockSheetController::completeRow(QStringList row, bool isOut) {
    QPointer<StockSheetController> self(this);
    // Keeps the books alive across both awaits, during which the screen may be destroyed.
    const std::shared_ptr<kit::CompanyBooks> held = books;
    const S::ItemView item = co_await lookUpItem(row.value(0), held);
    const S::RecipeLineView material = co_await held->recipeMaterial(item.id);
    if (!self)
        throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
    const S::ProductionItem &of = material.item;
    const S::StockSheetLineView line{of.id,  of.code, of.name, of.nameEn, of.unit,
                                     u"1"_s, u"0"_s,  u"0"_s,  u"0"_s};
    // The editor's write-back drops rows whose code is not in `known`, so the line has to be
    // entered here before the completed row is stored.
    self->known.insert(line.code, line);
    co_return self->rowFor(lineFrom(line, row, isOut), isOut);
}

std::shared_ptr<RowsEditor> StockSheetController::makeLinesEditor(const QString &title, bool isOut) {
    QList<RowsEditor::Column> columns = {
        {u"item.code"_s, K::code, 110, false,
         [held = books](QString typed) { return itemsFirstPage(std::move(typed), held); }},
        {u"item.name"_s, K::text, 260, true},
        {u"item.unit"_s, K::text, 80, true},
        {u"production.quantity"_s, K::amount, 105}};
    if (!isOut)
        columns << RowsEditor::Column{u"stockSheet.used"_s, K::amount, 105}
                << RowsEditor::Column{u"stockSheet.surplus"_s, K::amount, 105};
    columns << RowsEditor::Column{u"stockSheet.wastage"_s, K::amount, 105};
    // The pointer to member picks the draft's list once, so the same two lambdas below serve the
    // in and the out lines.
    QList<S::StockSheetLineView> kit::StockSheetDraft::*lines =
        isOut ? &kit::StockSheetDraft::outs : &kit::StockSheetDraft::ins;
    auto editor = std::make_shared<RowsEditor>(
        title, std::move(columns),
        [this, lines, isOut] {
            QList<QStringList> rows;
            for (const S::StockSheetLineView &line : std::as_const(draft.*lines)) {
                known.insert(line.code, line);
                rows.append(rowFor(line, isOut));
            }
            return rows;
        },
        [this, lines, isOut](QList<QStringList> rows) {
            QList<S::StockSheetLineView> kept;
            for (const QStringList &row : rows) {
                const auto line = known.constFind(row.value(0));
                // A row with an unknown code, such as one not completed yet, leaves no line: of
                // the rows A, X and B with X unknown, the draft keeps two.
                if (line != known.cend())
                    kept.append(lineFrom(*line, row, isOut));
            }
            draft.*lines = std::move(kept);
        });
    QPointer<StockSheetController> self(this);
    // A plain lambda that hands on completeRow()'s task, not a coroutine itself, so its captures
    // are not needed once the call has returned.
    editor->complete = [self, isOut](QStringList row) -> QCoro::Task<QStringList> {
        if (!self)
            throw kit::ServerError(u"item.unknown"_s, {{u"code"_s, row.value(0)}});
        return self->completeRow(std::move(row), isOut);
    };
    editor->isTall = true;
    return editor;
}

std::optional<QString> StockSheetController::selectedItemId() const {
    const QList<RowsEditor *> editors = collectEditors(pages);
    // The first editor found is read as the in lines and the second as the out lines, so the pages
    // must hold them in that order. If both have a usable selection, the in line wins.
    for (qsizetype i = 0; i < editors.size() && i < 2; ++i) {
        const QList<S::StockSheetLineView> &lines = i == 0 ? draft.ins : draft.outs;
        const int row = editors[i]->grid.selectedRow();
        if (row >= 0 && row < editors[i]->rows.size() && row < lines.size())
            return lines[row].itemId;
    }
    return std::nullopt;
}

void StockSheetController::openSelectedItem() {
    const std::optional<QString> id = selectedItemId();
    if (id && app && app->openBooks())
        app->showDocument(u"item"_s, *id);
}

} // namespace ui
