// The rows of the stock report and the choices that steer it, and the stock of one item. Figures stay the
// text the server wrote.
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

} // namespace Components::Schemas
