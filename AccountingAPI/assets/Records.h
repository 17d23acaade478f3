// The records of fixed assets: the card a user keeps, the server's view of it with its depreciation, the
// register with its totals and the depreciation entry of a month. Amounts and days stay the server's text.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// The order of the register; `null` is an ordinary case whose wire text is "null".
API_ENUM(AssetSort, code, name, purchaseDate, assetType, location, cost, lifeYears, yearly, monthly, employee,
         null)
API_ENUM(AssetStep, first, previous, next, last)

struct AssetCard {
    QString code;
    QString name;
    QString purchaseDate;
    QString cost;
    std::optional<qint32> lifeYears = std::nullopt;
    std::optional<QString> assetType = std::nullopt;
    std::optional<QString> supplier = std::nullopt;
    std::optional<QString> location = std::nullopt;
    std::optional<QString> employee = std::nullopt;
    std::optional<QString> assetAccountId = std::nullopt;
    std::optional<QString> expenseAccountId = std::nullopt;
    std::optional<QString> accumulatedAccountId = std::nullopt;
    std::optional<QString> soldOn = std::nullopt; // absent while the asset is held
    API_FIELDS(AssetCard, code, name, purchaseDate, cost, lifeYears, assetType, supplier, location, employee,
               assetAccountId, expenseAccountId, accumulatedAccountId, soldOn)
};

struct AssetUpdate {
    qint32 version = 0; // of the view the edit started from
    AssetCard card;
    API_FIELDS(AssetUpdate, version, card)
};

// The depreciation figures are reckoned up to the day the request named.
struct AssetView {
    QString id;
    qint32 number = 0;
    qint32 version = 0;
    AssetCard card;
    QString yearly;
    QString monthly;
    QString accumulated;
    QString net;
    API_FIELDS(AssetView, id, number, version, card, yearly, monthly, accumulated, net)
};

struct AssetTotals {
    QString cost;
    QString yearly;
    QString monthly;
    QString accumulated;
    QString net;
    API_FIELDS(AssetTotals, cost, yearly, monthly, accumulated, net)
};

struct AssetReport {
    QList<AssetView> rows;
    AssetTotals totals;
    API_FIELDS(AssetReport, rows, totals)
};

struct DepreciationLine {
    QString accountId;
    QString debit;
    QString credit;
    API_FIELDS(DepreciationLine, accountId, debit, credit)
};

struct Depreciation {
    QString month; // worded by the server
    QList<DepreciationLine> lines;
    API_FIELDS(Depreciation, month, lines)
};

} // namespace Components::Schemas
