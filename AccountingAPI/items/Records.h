// The records of items, their codes, the item lists and the stores, as the server returns and takes them;
// the listing, label orders and the bulk changes. Prices and quantities stay the text the server wrote; the
// drafts read them with Amount::api.
#pragma once

#include "core/RawJson.h"
#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(ItemCodeKind, main, barcode, original, foreign)
API_ENUM(ItemMeasure, scale, piece)
API_ENUM(ItemStep, first, previous, next, last)
// The item field a bulk change sets: a list entry, or an amount for the reorder level and the discount.
API_ENUM(ItemsChangeOf, reorderLevel, group, _type, origin, family1, family2, colour, discount)

struct ItemPrices {
    std::optional<QString> purchase = std::nullopt;
    std::optional<QString> sale = std::nullopt;
    std::optional<QString> wholesale = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<QString> reorderLevel = std::nullopt;
    API_FIELDS(ItemPrices, purchase, sale, wholesale, taxPercent, reorderLevel)
};

struct ItemCard {
    QString code;
    QString name;
    ItemPrices prices;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<ItemKind> kind = std::nullopt;
    std::optional<bool> isActive = std::nullopt;
    std::optional<QString> unitId = std::nullopt;
    std::optional<QString> groupId = std::nullopt;
    std::optional<QString> originId = std::nullopt;
    std::optional<QString> typeId = std::nullopt;
    std::optional<QString> family1Id = std::nullopt;
    std::optional<QString> family2Id = std::nullopt;
    std::optional<QString> colourId = std::nullopt;
    std::optional<QString> supplier1Id = std::nullopt;
    std::optional<QString> supplier2Id = std::nullopt;
    std::optional<bool> isTaxExempt = std::nullopt;
    std::optional<bool> taxBySalePrice = std::nullopt;
    std::optional<QString> discountPercent = std::nullopt;
    std::optional<QString> offer1 = std::nullopt;
    std::optional<QString> offer2 = std::nullopt;
    std::optional<QString> location = std::nullopt;
    std::optional<QString> location2 = std::nullopt;
    std::optional<ItemMeasure> measure = std::nullopt;
    std::optional<QString> originalNumber = std::nullopt;
    std::optional<QString> foreignNumber = std::nullopt;
    std::optional<QString> serialNumber = std::nullopt;
    std::optional<QString> bagPrice = std::nullopt;
    std::optional<QString> points = std::nullopt;
    std::optional<QString> packing = std::nullopt;
    std::optional<bool> hasSerials = std::nullopt;
    std::optional<bool> isMiscellaneous = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    // Carried back as received, each entry byte for byte; the client reads nothing in them.
    std::optional<QList<api::RawObject>> lists = std::nullopt;
    API_FIELDS(ItemCard, code, name, prices, nameEn, kind, isActive, unitId, groupId, originId, typeId,
               family1Id, family2Id, colourId, supplier1Id, supplier2Id, isTaxExempt, taxBySalePrice,
               discountPercent, offer1, offer2, location, location2, measure, originalNumber, foreignNumber,
               serialNumber, bagPrice, points, packing, hasSerials, isMiscellaneous, notes, lists)
};

struct ItemCodeInfo {
    ItemCodeKind kind{};
    QString code;
    std::optional<QString> description = std::nullopt;
    std::optional<QString> unitId = std::nullopt;
    std::optional<QString> quantity = std::nullopt; // the pieces one use of the code stands for; absent is 1
    std::optional<QString> salePrice = std::nullopt;
    std::optional<QString> wholesalePrice = std::nullopt;
    API_FIELDS(ItemCodeInfo, kind, code, description, unitId, quantity, salePrice, wholesalePrice)
};

struct ItemInput {
    ItemCard card;
    std::optional<QList<ItemCodeInfo>> codes = std::nullopt;
    API_FIELDS(ItemInput, card, codes)
};

struct ItemUpdate {
    qint32 version = 0;
    ItemInput item;
    API_FIELDS(ItemUpdate, version, item)
};

struct ItemView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    ItemCard card;
    QList<ItemCodeInfo> codes;
    QString purchaseWithTax;
    std::optional<QString> profitPercent = std::nullopt;
    API_FIELDS(ItemView, id, number, version, card, codes, purchaseWithTax, profitPercent)
};

// One row of the item listing.
struct ItemSummary {
    QString id;
    qint32 version = 0;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    bool isActive = false;
    ItemPrices prices;
    API_FIELDS(ItemSummary, id, version, code, name, nameEn, unit, isActive, prices)
};

struct ItemPage {
    qint32 totalCount = 0;
    QList<ItemSummary> items;
    API_FIELDS(ItemPage, totalCount, items)
};

struct NextItemCode {
    QString code;
    API_FIELDS(NextItemCode, code)
};

// Moves one code to the item `to` (an item id).
struct ItemCodeMove {
    QString code;
    QString to;
    API_FIELDS(ItemCodeMove, code, to)
};

struct LabelLine {
    QString itemId;
    QString code;
    qint32 count = 0;
    QString salePrice;
    API_FIELDS(LabelLine, itemId, code, count, salePrice)
};

struct LabelOrder {
    QList<LabelLine> lines;
    std::optional<bool> isSign = std::nullopt; // true: signs; false: labels
    std::optional<QString> widthMm = std::nullopt;
    std::optional<QString> heightMm = std::nullopt;
    API_FIELDS(LabelOrder, lines, isSign, widthMm, heightMm)
};

// The prices an item is to have, in full, over the version last read.
struct ItemRepricing {
    QString id;
    qint32 version = 0;
    ItemPrices prices;
    API_FIELDS(ItemRepricing, id, version, prices)
};

// Sets one field of the listed items: `entryId` for a list field (none: no entry chosen), `value` for the
// reorder level and the discount.
struct ItemsChange {
    QList<QString> itemIds;
    ItemsChangeOf what{};
    std::optional<QString> entryId = std::nullopt;
    std::optional<QString> value = std::nullopt;
    API_FIELDS(ItemsChange, itemIds, what, entryId, value)
};

struct ItemsChanged {
    qint32 count = 0;
    API_FIELDS(ItemsChanged, count)
};

// One discount for the items filed under the list entry `listId`.
struct ItemDiscount {
    QString listId;
    QString percent;
    API_FIELDS(ItemDiscount, listId, percent)
};

// Item ids, not codes.
struct ItemMerge {
    QString from;
    QString to;
    API_FIELDS(ItemMerge, from, to)
};

// One entry of an item list (a unit, a group, a colour...).
struct ItemListInfo {
    QString id;
    ItemListKind kind{};
    std::optional<QString> number = std::nullopt;
    QString name;
    API_FIELDS(ItemListInfo, id, kind, number, name)
};

// The kind of a new entry travels in the query; an existing entry keeps its kind.
struct ItemListInput {
    QString name;
    std::optional<QString> number = std::nullopt;
    API_FIELDS(ItemListInput, name, number)
};

struct StoreInfo {
    QString id;
    qint32 number = 0;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    QString branchId;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    bool isActive = false;
    API_FIELDS(StoreInfo, id, number, nameAr, nameEn, branchId, costCentreId, cashAccountId, isActive)
};

// Always the whole store: a key left out clears that field.
struct StoreInput {
    QString nameAr;
    QString branchId;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    std::optional<bool> isActive = std::nullopt;
    API_FIELDS(StoreInput, nameAr, branchId, nameEn, costCentreId, cashAccountId, isActive)
};

} // namespace Components::Schemas
