// The criteria of the order, stock voucher and voucher lists, the stock report's and an item movement's
// options, and the choices of printing a voucher's cheques. A screen keeps one, edits it in a sheet and
// reloads when the edited value differs.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "records/Shared.h"
#include "stockreports/Records.h"

#include <QMap>
#include <QString>

#include <optional>

namespace kit {

struct OrderSearch {
    std::optional<qint64> number;
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<Components::Schemas::AccountInfo> account;
    std::optional<Components::Schemas::AccountInfo> salesman;
    std::optional<bool> isConverted; // none: both
    QString text;

    bool isEmpty() const { return *this == OrderSearch(); } // blank text is a search
    bool operator==(const OrderSearch &) const = default;
};

struct StockVoucherSearch {
    std::optional<qint64> number;
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<QString> storeId;
    std::optional<Components::Schemas::AccountInfo> account;
    QString text;

    bool isEmpty() const { return *this == StockVoucherSearch(); }
    bool operator==(const StockVoucherSearch &) const = default;
};

struct StockOptions {
    QString text;
    std::optional<Components::Schemas::AccountInfo> supplier;
    QMap<Components::Schemas::ItemListKind, QString> lists; // the chosen entry of a list, by kind
    std::optional<Components::Schemas::ItemKind> kind;
    std::optional<Decimal> purchaseFrom;
    std::optional<Decimal> purchaseTo;
    std::optional<Decimal> saleFrom;
    std::optional<Decimal> saleTo;
    std::optional<Decimal> stockFrom;
    std::optional<Decimal> stockTo;
    std::optional<Decimal> taxPercent;
    QString location;
    QString foreignNumber;
    std::optional<Day> idleFrom;
    std::optional<Day> idleTo;
    bool onlyActive = false;
    bool belowCost = false;
    bool hasMoreCodes = false;
    bool isScale = false;
    bool hasDiscount = false;
    bool reorderReached = false;
    bool zeroCost = false;
    std::optional<QString> storeId;
    std::optional<QString> store2Id;
    Components::Schemas::StockShow show = Components::Schemas::StockShow::all;
    Components::Schemas::StockSort sort = Components::Schemas::StockSort::code;

    // Set beyond the text, the store, what is shown and the order: the sheet of further options is in use.
    bool hasMore() const;
    bool operator==(const StockOptions &) const = default;
};

struct ItemMovementOptions {
    std::optional<QString> itemId;
    std::optional<QString> storeId;
    std::optional<QString> accountId;
    std::optional<QString> salesmanId;
    std::optional<QString> costCentreId;
    QString author;
    bool operator==(const ItemMovementOptions &) const = default;
};

struct VoucherSearch {
    std::optional<qint64> number;
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<Components::Schemas::AccountInfo> account;
    QString text;

    bool isEmpty() const { return *this == VoucherSearch(); }
    bool operator==(const VoucherSearch &) const = default;
};

struct ChequeChoices {
    bool onItsDate = false;
    bool firstPayeeOnly = false;
    bool withNotes = false;
    bool operator==(const ChequeChoices &) const = default;
};

inline bool StockOptions::hasMore() const {
    StockOptions plain;
    plain.text = text;
    plain.storeId = storeId;
    plain.show = show;
    plain.sort = sort;
    return *this != plain;
}

} // namespace kit
