// Stock report operations: the costing method, item quantities and the stock of one item, the stock report
// as a table and as a file, the order-by-sales file and the movement of one item.
#pragma once

#include "core/Operation.h"
#include "items/Operations.h"
#include "records/ReportFiles.h"
#include "stockreports/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

using StockItemPath = ItemPath;

// One "itemIds" item per id, in the order given.
struct ItemQuantitiesQuery {
    // With the ids "a" and "b" the query holds "itemIds" twice, first for "a" and then for "b"; an
    // empty list adds no item. Each ItemQuantities in the reply carries its own itemId, by which
    // it can be matched to the id asked for.
    QList<QString> itemIds;
    API_FIELDS(ItemQuantitiesQuery, itemIds)
};

// The report's selection, in the order the items are sent; absent items are left out, a false flag is sent.
struct StockReportQuery {
    // Each member starts absent, so a query left as it was made sends no selection at all.
    std::optional<QString> text = std::nullopt;
    std::optional<QString> supplierId = std::nullopt;
    std::optional<QString> unitId = std::nullopt;
    std::optional<QString> originId = std::nullopt;
    std::optional<QString> typeId = std::nullopt;
    std::optional<QString> groupId = std::nullopt;
    std::optional<QString> family1Id = std::nullopt;
    std::optional<QString> family2Id = std::nullopt;
    std::optional<QString> colourId = std::nullopt;
    std::optional<S::ItemKind> kind = std::nullopt;
    // The two ends of a range are items of their own, so a range may be left open by setting only
    // one of them.
    std::optional<QString> purchaseFrom = std::nullopt;
    std::optional<QString> purchaseTo = std::nullopt;
    std::optional<QString> saleFrom = std::nullopt;
    std::optional<QString> saleTo = std::nullopt;
    // Kept as text like the figures in the records, so "7.50" doesn't pass through a
    // floating-point number or lose its last zero.
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<QString> location = std::nullopt;
    std::optional<QString> foreignNumber = std::nullopt;
    // These flags have three states: absent leaves the item out, while true and false are both
    // sent. A plain bool couldn't tell "don't select by this" from "select those where it is
    // false".
    std::optional<bool> isActive = std::nullopt;
    std::optional<bool> belowCost = std::nullopt;
    std::optional<bool> hasMoreCodes = std::nullopt;
    std::optional<bool> isScale = std::nullopt;
    std::optional<bool> hasDiscount = std::nullopt;
    std::optional<bool> hasOffer = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    // The stores are two single items rather than a list, so the selection can name two at most.
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> store2Id = std::nullopt;
    // std::nullopt and StockShow::null are different requests: the first leaves the item out, the
    // second sends the text "null". The same holds for sort below.
    std::optional<S::StockShow> show = std::nullopt;
    std::optional<QString> stockFrom = std::nullopt;
    std::optional<QString> stockTo = std::nullopt;
    std::optional<QString> idleFrom = std::nullopt;
    std::optional<QString> idleTo = std::nullopt;
    std::optional<bool> reorderReached = std::nullopt;
    std::optional<bool> zeroCost = std::nullopt;
    std::optional<S::StockSort> sort = std::nullopt;
    // The order here is the order sent, and the macro learns of the members only from this list,
    // so a new member has to be named here too, at its place in the order.
    API_FIELDS(StockReportQuery, text, supplierId, unitId, originId, typeId, groupId, family1Id, family2Id,
               colourId, kind, purchaseFrom, purchaseTo, saleFrom, saleTo, taxPercent, location,
               foreignNumber, isActive, belowCost, hasMoreCodes, isScale, hasDiscount, hasOffer, from, to,
               storeId, store2Id, show, stockFrom, stockTo, idleFrom, idleTo, reorderReached, zeroCost, sort)
};

// The file's layout comes first, then the report's selection, then the file's format and language.
struct StockReportFileQuery {
    // Not optional, so a layout is part of every request; the braces only give a defined starting
    // value, and the caller has to choose the layout wanted.
    S::StockLayout layout{};
    // The very type that the StockReport operation takes, so table and file can be given one
    // selection. With only storeId set, the items are layout, storeId, format and language, in
    // that order.
    StockReportQuery report{};
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(StockReportFileQuery, layout, report, format, language)
};

using OrderBySalesFileQuery = JournalFileQuery;

// Serves both the JSON report and, wrapped in ReportFileQuery below, the file, so a member added
// here reaches both requests.
struct ItemMovementQuery {
    // The one required member. It travels in the query because the movement path has places for
    // the workspace and company only, unlike ItemStock, whose path ends in the item.
    QString itemId;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> author = std::nullopt;
    API_FIELDS(ItemMovementQuery, itemId, from, to, storeId, accountId, salesmanId, costCentreId, author)
};

using ItemMovementFileQuery = ReportFileQuery<ItemMovementQuery>;

} // namespace Operations

// The costing method
API_OPERATION(StockSettings, "stockSettings", get, "/api/v1/workspaces/{}/companies/{}/stock/settings",
              CompanyPath, NoQuery, NoBody, JsonOk<S::StockSettingsInfo>)
API_OPERATION(SaveStockSettings, "saveStockSettings", put,
              "/api/v1/workspaces/{}/companies/{}/stock/settings", CompanyPath, NoQuery,
              JsonBody<S::StockSettingsInfo>, NoContentReply)

// Quantities
API_OPERATION(ItemQuantities, "itemQuantities", get, "/api/v1/workspaces/{}/companies/{}/stock/quantities",
              CompanyPath, ItemQuantitiesQuery, NoBody, JsonOk<QList<S::ItemQuantities>>)
API_OPERATION(ItemStock, "itemStock", get, "/api/v1/workspaces/{}/companies/{}/stock/items/{}", StockItemPath,
              NoQuery, NoBody, JsonOk<S::ItemStock>)

// The stock report
API_OPERATION(StockReport, "stockReport", get, "/api/v1/workspaces/{}/companies/{}/stock/report", CompanyPath,
              StockReportQuery, NoBody, JsonOk<S::StockReport>)
API_OPERATION(StockReportFile, "stockReportFile", get, "/api/v1/workspaces/{}/companies/{}/stock/report/file",
              CompanyPath, StockReportFileQuery, NoBody, FileOk)

// A file that posts its request as JSON
API_OPERATION(OrderBySalesFile, "orderBySalesFile", post,
              "/api/v1/workspaces/{}/companies/{}/stock/order-by-sales/file", CompanyPath,
              OrderBySalesFileQuery, JsonBody<S::OrderBySales>, FileOk)

// The movement of one item
API_OPERATION(ItemMovement, "itemMovement", get, "/api/v1/workspaces/{}/companies/{}/stock/movement",
              CompanyPath, ItemMovementQuery, NoBody, JsonOk<S::MovementReport>)
API_OPERATION(ItemMovementFile, "itemMovementFile", get,
              "/api/v1/workspaces/{}/companies/{}/stock/movement/file", CompanyPath, ItemMovementFileQuery,
              NoBody, FileOk)
