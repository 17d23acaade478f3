// The stockreports family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "AccountingUI/stockreports/StockReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// The three stock reports differ only in their layout.
ScreenController *stockReport(const Books &books, ScreenKind kind) {
    using L = Components::Schemas::StockLayout;
    const L layout = kind == ScreenKind::stockAsOf       ? L::asOf
                     : kind == ScreenKind::stockDetailed ? L::detailed
                                                         : L::items;
    return new StockReportController(books, layout, kit::StockOptions(), books->reportFilter());
}

ScreenController *itemMerge(const Books &books, ScreenKind kind) {
    return new ItemMergeController(books, kind == ScreenKind::itemCodeMove);
}

} // namespace

void addStockReportsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Stock reports, an item's movement, merging items and moving codes.
        {ScreenKind::stockItems, stockReport},
        {ScreenKind::stockAsOf, stockReport},
        {ScreenKind::stockDetailed, stockReport},
        {ScreenKind::itemMovement,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ItemMovementController(books, std::nullopt, kit::ItemMovementOptions(),
                                               books->reportFilter());
         }},
        {ScreenKind::itemMerge, itemMerge},
        {ScreenKind::itemCodeMove, itemMerge},
    });
}

} // namespace ui
