/*
 * Shows and edits one material sheet as a grid of fixed shape. opened starts the reads, and the
 * frame it gets sets the order of groups and materials that rows, setRows, totals and makePages
 * share, so a cell finds its group and material by position alone. An edit travels from the table
 * through setRows into the draft, and the totals are worked out from that draft, not from the
 * table.
 */
#include "AccountingUI/manufacturing/MaterialSheetController.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/Started.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/StockSheetController.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

// A given view fills the draft; without one it starts on the books' working day. openBooks is
// copied into the base, not moved: the argument beside it still reads the working day through it,
// and C++ sets no order between the two.
MaterialSheetController::MaterialSheetController(std::shared_ptr<kit::CompanyBooks> openBooks,
                                                 S::MaterialSheetFrame sheetFrame,
                                                 std::optional<S::MaterialSheetView> view, QWidget *parent)
    : SheetCard(openBooks, view,
                view ? kit::MaterialSheetDraft(*view)
                     : kit::MaterialSheetDraft(openBooks->workingDay(), std::nullopt),
                parent),
      frame(std::move(sheetFrame)) {}

QCoro::Task<ScreenController *> MaterialSheetController::opened(std::shared_ptr<kit::CompanyBooks> books,
                                                                std::optional<QString> sheetId) {
    // The sheet needs nothing its frame brings: both asked at once.
    Started<S::MaterialSheetFrame> frameRead = books->materialSheetFrame();
    // Stays without a request for a new sheet, so its answer may be awaited only under the same
    // sheetId test.
    Started<S::MaterialSheetView> shownRead;
    if (sheetId)
        shownRead = books->materialSheet(*sheetId);
    S::MaterialSheetFrame frame = co_await frameRead.answer();
    std::optional<S::MaterialSheetView> shown;
    if (sheetId) {
        S::MaterialSheetView view = co_await shownRead.answer();
        shown = std::move(view);
    }
    co_return new MaterialSheetController(books, std::move(frame), std::move(shown));
}

QList<QStringList> MaterialSheetController::rows() const {
    QList<QStringList> shown;
    shown.reserve(frame.groups.size());
    for (const S::ItemListName &group : frame.groups) {
        QStringList row;
        // The group's name takes column 0, so material m stands in column m + 1: three materials
        // make a row of four cells.
        row.reserve(frame.items.size() + 1);
        row.append(group.name);
        for (const S::ProductionItem &item : frame.items)
            row.append(draft.cell(group.id, item.id));
        shown.append(std::move(row));
    }
    return shown;
}

void MaterialSheetController::setRows(const QList<QStringList> &rows) {
    // The shorter list sets the limit. With five groups and three rows only groups 0 to 2 are
    // written, and rows beyond the last group are ignored.
    const qsizetype count = std::min(frame.groups.size(), rows.size());
    for (qsizetype g = 0; g < count; ++g) {
        const QString &group = frame.groups[g].id;
        const QStringList &row = rows[g];
        for (qsizetype m = 0; m < frame.items.size(); ++m) {
            const QString &item = frame.items[m].id;
            // Steps over the group's name in column 0. value() gives empty text for a cell the row
            // does not have, where an index would run out of range.
            const QString typed = row.value(m + 1);
            if (typed != draft.cell(group, item))
                draft.setCell(group, item, typed);
        }
    }
}

QStringList MaterialSheetController::totals() const {
    // The label fills the group column, which keeps each total under the cells of its own
    // material.
    QStringList line{t(u"report.total")};
    line.reserve(frame.items.size() + 1);
    for (const S::ProductionItem &item : frame.items)
        line.append(kit::Amount::api(draft.total(item.id)));
    return line;
}

QString MaterialSheetController::screenTitle() const {
    const QString title = t(u"map.4.14");
    return saved ? title + u" ("_s + QString::number(saved->number) + u')' : title;
}

std::optional<Place> MaterialSheetController::place() const {
    return documentPlace(u"materialSheet"_s, saved ? std::optional(saved->id) : std::nullopt);
}

QList<CardPage> MaterialSheetController::makePages() {
    QList<RowsEditor::Column> columns{{u"materialSheet.group"_s, CardField::Kind::text, 240, true}};
    for (const S::ProductionItem &item : frame.items)
        // The material's name is its column's title; a title that is no text key shows as it stands.
        columns.append({t.name(item.name, item.nameEn), CardField::Kind::amount, 120});
    // The totals callback ignores the rows it is handed and asks the draft, so an edit counts only
    // once setRows has stored it.
    auto table = std::make_shared<RowsEditor>(
        u"materialSheet.group"_s, std::move(columns), [this] { return rows(); },
        [this](QList<QStringList> changed) { setRows(changed); },
        [this](const QList<QStringList> &) { return totals(); });
    // setRows matches rows to groups by position, so an added or removed row would put the
    // quantities after it under the wrong group.
    table->hasFixedRows = true;
    table->updateFixedRows();
    return {{{}, {{sheetNumberField(&draft.number), sheetDayField(&draft.date)}}, {table}}};
}

std::optional<kit::MaterialSheetDraft> MaterialSheetController::newDraft() {
    return kit::MaterialSheetDraft(books->workingDay(), std::nullopt);
}

QCoro::Task<S::MaterialSheetView> MaterialSheetController::neighbour(Direction direction) {
    std::optional<QString> from = saved ? std::optional(saved->id) : std::nullopt;
    S::MaterialSheetView found =
        co_await books->materialSheet(stepFor<S::ManufacturingStep>(direction), std::move(from));
    co_return found;
}

QCoro::Task<void> MaterialSheetController::remove(S::MaterialSheetView view) {
    co_await books->deleteMaterialSheet(view.id);
}

void MaterialSheetController::openList() {
    ManufacturingReportController::open(this, books, S::ManufacturingReport::materialSheets);
}

MaterialSheetController::CardController *MaterialSheetController::makeTwin() {
    // The twin gets the frame already read, with no second request, and starts from the saved
    // view: edits still in the draft are not handed on.
    return new MaterialSheetController(books, frame, saved);
}

} // namespace ui
