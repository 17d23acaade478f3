// The stock report with its rows and the choices that steer it, the costing method, the stock of items,
// the order-by-sales request and the movement of one item. Figures stay the text the server wrote.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

// Which items the report shows by their stock, and the order of its rows. `null` is a case of its own,
// sent as the text "null".
API_ENUM(StockShow, all, notZero, positive, negative, zero, null)
API_ENUM(StockSort, code, name, available, null)

struct StockRow {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString reorderLevel;
    QString purchasePrice;
    QString purchaseWithTax;
    QString cost;
    QString salePrice;
    QString wholesalePrice;
    QString taxPercent;
    QString carriedForward;
    QString counted;
    QString purchased;
    QString _in;
    QString totalIn;
    QString sold;
    QString out;
    QString disposed;
    QString totalOut;
    QString available;
    QString laterIn;
    QString laterOut;
    QString current;
    QString value;
    std::optional<AccountName> supplier = std::nullopt;
    API_FIELDS(StockRow, itemId, code, name, nameEn, unit, reorderLevel, purchasePrice, purchaseWithTax, cost,
               salePrice, wholesalePrice, taxPercent, carriedForward, counted, purchased, _in, totalIn, sold,
               out, disposed, totalOut, available, laterIn, laterOut, current, value, supplier)
};

struct StoreQuantity {
    QString storeId;
    qint32 number = 0;
    QString quantity;
    API_FIELDS(StoreQuantity, storeId, number, quantity)
};

// How much of one item there is, in all and in each store (in the server's order).
struct ItemStock {
    QString itemId;
    QString available;
    std::optional<QString> cost = std::nullopt;
    QList<StoreQuantity> stores;
    API_FIELDS(ItemStock, itemId, available, cost, stores)
};

// How the server values the company's stock.
API_ENUM(CostMethod, average, firstInFirstOut)

struct StockSettingsInfo {
    CostMethod costMethod{};
    API_FIELDS(StockSettingsInfo, costMethod)
};

// One item's quantities, as the item finder lists them; the same shape as ItemStock.
struct ItemQuantities {
    QString itemId;
    QString available;
    std::optional<QString> cost = std::nullopt;
    QList<StoreQuantity> stores;
    API_FIELDS(ItemQuantities, itemId, available, cost, stores)
};

// The layout of the stock report file.
API_ENUM(StockLayout, items, asOf, detailed)

struct StockReport {
    qint32 count = 0; // as the server counts; not checked against the rows
    QString totalQuantity;
    QString totalValue;
    QList<StockRow> rows;
    API_FIELDS(StockReport, count, totalQuantity, totalValue, rows)
};

struct RequiredItem {
    QString itemId;
    QString required;
    API_FIELDS(RequiredItem, itemId, required)
};

// The items to order over a period of sales, from up to two stores.
struct OrderBySales {
    QString from;
    QString to;
    QList<RequiredItem> items;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> store2Id = std::nullopt;
    API_FIELDS(OrderBySales, from, to, items, storeId, store2Id)
};

// The kind of one movement of an item; an unknown text fails the reply rather than read as another move.
API_ENUM(StockMove, count, purchase, purchaseReturn, _in, transferIn, sale, saleReturn, out, transferOut,
         disposal, made, used)

struct MovementRow {
    QString documentType;
    QString documentId;
    StockMove move{};
    QString date;
    qint32 number = 0;
    QString _in;
    QString out;
    QString balance;
    QString unitPrice;
    std::optional<AccountName> party = std::nullopt;
    QString storeId;
    std::optional<AccountName> costCentre = std::nullopt;
    API_FIELDS(MovementRow, documentType, documentId, move, date, number, _in, out, balance, unitPrice, party,
               storeId, costCentre)
};

struct MovementReport {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString carriedForward;
    QString totalIn;
    QString totalOut;
    QString balance;
    QList<MovementRow> rows;
    API_FIELDS(MovementReport, itemId, code, name, nameEn, carriedForward, totalIn, totalOut, balance, rows)
};

} // namespace Components::Schemas
