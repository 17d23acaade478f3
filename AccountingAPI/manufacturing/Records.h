// The records of manufacturing: productions with their material and expense lines, the recipes of
// products, material sheets (quantities by group and item) and stock sheets (an "in" and an "out" list),
// with the report kinds, the report order and the stepping direction.
//
// Days, quantities, amounts and percentages are kept as the texts they travel as; the drafts read them.
// Optional fields start absent, so that initialisers may leave them out.
#pragma once

#include "core/Record.h"
#include "invoices/Records.h"
#include "journals/Records.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(ProductionStatus, waiting, posted, voided)
// The row order of the manufacturing report.
API_ENUM(ProductionSort, number, date, item)
API_ENUM(ManufacturingReport, productions, output, materialSheets, stockSheets)
using ManufacturingStep = InvoiceStep;

// An item as every manufacturing record shows it: the product, a material, a recipe line's item, a column
// of a material sheet.
struct ProductionItem {
    QString id;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    API_FIELDS(ProductionItem, id, code, name, nameEn, unit)
};

struct ProductionMaterialInput {
    QString itemId;
    std::optional<QString> perUnit = std::nullopt;       // per unit made, before waste
    std::optional<QString> quantity = std::nullopt;      // for the whole production, waste included
    std::optional<QString> damagePercent = std::nullopt; // waste on top of the need
    API_FIELDS(ProductionMaterialInput, itemId, perUnit, quantity, damagePercent)
};

struct ProductionExpenseInput {
    QString accountId;
    std::optional<QString> debit = std::nullopt;
    std::optional<QString> credit = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(ProductionExpenseInput, accountId, debit, credit, notes)
};

struct ProductionInput {
    QString date;
    QString itemId;
    QString quantity;
    QString materialStoreId;
    QString storeId; // where the product goes
    QList<ProductionMaterialInput> materials;
    std::optional<QList<ProductionExpenseInput>> expenses = std::nullopt;
    // True when each material line's total quantity is the given figure and its per-unit need follows.
    std::optional<bool> byTotal = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    API_FIELDS(ProductionInput, date, itemId, quantity, materialStoreId, storeId, materials, expenses,
               byTotal, number, notes, clientRequestId)
};

struct ProductionUpdate {
    qint32 version = 0;
    ProductionInput production;
    API_FIELDS(ProductionUpdate, version, production)
};

// The version of the production being approved or voided, and the reason of a void.
using ProductionApproval = VersionRequest;
using ProductionVoid = InvoiceVoid;

struct ProductionMaterialView {
    ProductionItem item;
    QString perUnit;
    QString quantity;
    QString damagePercent;
    QString cost;  // of one unit of the material
    QString total; // quantity times cost
    API_FIELDS(ProductionMaterialView, item, perUnit, quantity, damagePercent, cost, total)
};

// An expense line as returned: its account, debit, credit and note, as on an invoice.
using ProductionExpenseView = InvoiceExpenseView;

struct ProductionView {
    QString id;
    qint32 version = 0;
    ProductionStatus status{};
    QString date;
    qint32 number = 0;
    ProductionItem item;
    QString quantity;
    QString materialStoreId;
    QString storeId;
    bool byTotal = false;
    std::optional<QString> notes = std::nullopt;
    QString author;
    QList<ProductionMaterialView> materials;
    QList<ProductionExpenseView> expenses;
    QString materialsTotal;
    QString expensesTotal;
    QString total;
    QString unitCost;
    API_FIELDS(ProductionView, id, version, status, date, number, item, quantity, materialStoreId, storeId,
               byTotal, notes, author, materials, expenses, materialsTotal, expensesTotal, total, unitCost)
};

// One material of a product's recipe, per unit of the product, with the cost of one unit of it.
struct RecipeLineView {
    ProductionItem item;
    QString quantity;
    QString cost;
    API_FIELDS(RecipeLineView, item, quantity, cost)
};

struct RecipeLineInput {
    QString itemId;
    QString quantity;
    API_FIELDS(RecipeLineInput, itemId, quantity)
};

// An item-list entry: a row of a material sheet.
struct ItemListName {
    QString id;
    QString name;
    API_FIELDS(ItemListName, id, name)
};

// The quantity of one item (the column) for one group (the row); only filled cells travel.
struct MaterialSheetCell {
    QString groupId;
    QString itemId;
    QString quantity;
    API_FIELDS(MaterialSheetCell, groupId, itemId, quantity)
};

// The layout of material sheets and the number the next one gets.
struct MaterialSheetFrame {
    qint32 nextNumber = 0;
    QList<ItemListName> groups;
    QList<ProductionItem> items;
    API_FIELDS(MaterialSheetFrame, nextNumber, groups, items)
};

struct MaterialSheetInput {
    QString date;
    QList<MaterialSheetCell> cells;
    std::optional<qint32> number = std::nullopt;
    API_FIELDS(MaterialSheetInput, date, cells, number)
};

struct MaterialSheetUpdate {
    qint32 version = 0;
    MaterialSheetInput sheet;
    API_FIELDS(MaterialSheetUpdate, version, sheet)
};

struct MaterialSheetView {
    QString id;
    qint32 version = 0;
    qint32 number = 0;
    QString date;
    QList<ItemListName> groups;
    QList<ProductionItem> items;
    QList<MaterialSheetCell> cells;
    API_FIELDS(MaterialSheetView, id, version, number, date, groups, items, cells)
};

// A line of either list of a stored stock sheet; out lines carry `used` and `surplus` too, unused.
struct StockSheetLineView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString used;
    QString surplus;
    QString wastage;
    API_FIELDS(StockSheetLineView, itemId, code, name, nameEn, unit, quantity, used, surplus, wastage)
};

struct StockSheetInLine {
    QString itemId;
    QString quantity;
    std::optional<QString> used = std::nullopt;
    std::optional<QString> surplus = std::nullopt;
    std::optional<QString> wastage = std::nullopt;
    API_FIELDS(StockSheetInLine, itemId, quantity, used, surplus, wastage)
};

struct StockSheetOutLine {
    QString itemId;
    QString quantity;
    std::optional<QString> wastage = std::nullopt;
    API_FIELDS(StockSheetOutLine, itemId, quantity, wastage)
};

// A named quantity the server reports with a stored sheet; never sent.
struct StockSheetGroup {
    QString name;
    QString quantity;
    API_FIELDS(StockSheetGroup, name, quantity)
};

// `_in` travels as "in".
struct StockSheetInput {
    QString date;
    QList<StockSheetInLine> _in;
    QList<StockSheetOutLine> out;
    std::optional<QString> packedOn = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    API_FIELDS(StockSheetInput, date, _in, out, packedOn, number)
};

struct StockSheetUpdate {
    qint32 version = 0;
    StockSheetInput sheet;
    API_FIELDS(StockSheetUpdate, version, sheet)
};

struct StockSheetView {
    QString id;
    qint32 version = 0;
    qint32 number = 0;
    QString date;
    std::optional<QString> packedOn = std::nullopt;
    QList<StockSheetLineView> _in;
    QList<StockSheetLineView> out;
    QList<StockSheetGroup> groups;
    API_FIELDS(StockSheetView, id, version, number, date, packedOn, _in, out, groups)
};

} // namespace Components::Schemas
