// The criteria of the order, stock voucher, voucher and cheque lists, the stock report's, an item
// movement's and the plan reports' options, and the choices of printing a voucher's cheques. A screen keeps
// one, edits it in a sheet and reloads when the edited value differs.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "cheques/Records.h"
#include "plans/Records.h"
#include "records/Invoicing.h"
#include "records/Shared.h"
#include "stockreports/Records.h"

#include <QMap>
#include <QString>

#include <optional>

namespace kit {

struct InvoiceSearch {
    std::optional<qint64> number;
    QString reference; // empty: any; spaces are a reference
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<QString> storeId;
    std::optional<Components::Schemas::AccountInfo> account; // only the ids travel
    std::optional<Components::Schemas::AccountInfo> salesman;
    std::optional<Components::Schemas::PaymentMode> payment;
    std::optional<Components::Schemas::InvoiceStatus> status;
    QString text;

    bool isEmpty() const { return *this == InvoiceSearch(); }
    bool operator==(const InvoiceSearch &) const = default;
};

// The offer list's criteria, also those of its file and of extending offers. A code or name that is set but
// empty is left out like an absent one, as in every other filter; the item is sent whenever it is set.
struct OfferFilter {
    std::optional<QString> itemId;
    std::optional<QString> code;
    std::optional<QString> name;
    std::optional<Day> startFrom;
    std::optional<Day> startTo;
    std::optional<Day> endFrom;
    std::optional<Day> endTo;
    std::optional<Decimal> quantityFrom;
    std::optional<Decimal> quantityTo;

    explicit OfferFilter(std::optional<QString> itemId = std::nullopt) : itemId(std::move(itemId)) {}
    bool operator==(const OfferFilter &) const = default; // decimals by value: 1.0 equals 1.00
};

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

// The cheque register's criteria; the register always sends its order, the rest only when set.
struct ChequeSearch {
    std::optional<Components::Schemas::ChequeDirection> direction;
    std::optional<Components::Schemas::ChequeState> state;
    QString number;          // empty: any
    std::optional<Day> from; // due days
    std::optional<Day> to;
    std::optional<Components::Schemas::AccountInfo> account;
    std::optional<Components::Schemas::AccountInfo> bank;
    std::optional<Decimal> amountFrom;
    std::optional<Decimal> amountTo;
    QString drawer; // empty: any
    std::optional<qint64> voucherNumber;
    std::optional<Day> voucherFrom;
    std::optional<Day> voucherTo;
    std::optional<QString> branchId;
    std::optional<QString> costCentreId;
    std::optional<QString> userId; // a voucher author
    std::optional<QString> collectorId;
    Components::Schemas::ChequeSort sort = Components::Schemas::ChequeSort::dueDate;

    ChequeSearch(std::optional<Components::Schemas::ChequeDirection> direction = std::nullopt,
                 std::optional<Components::Schemas::ChequeState> state = std::nullopt,
                 std::optional<Day> to = std::nullopt)
        : direction(direction), state(state), to(std::move(to)) {}
    bool operator==(const ChequeSearch &) const = default;
};

// The filter of the four plan reports.
struct PlanReportOptions {
    struct Days {
        std::optional<Day> from;
        std::optional<Day> to;
        bool operator==(const Days &) const = default;
    };
    struct Amounts {
        std::optional<Decimal> from;
        std::optional<Decimal> to;
        bool operator==(const Amounts &) const = default; // by value: 1.0 equals 1
    };
    Days date;
    Days cheque; // the guarantee's day
    Days start;
    Days due;
    Days paid;
    Amounts amount;
    Amounts guarantee;
    std::optional<qint64> numberFrom;
    std::optional<qint64> numberTo;
    QString chequeNumber; // the guarantee's number
    QString text;
    bool showFinished = false;
    Components::Schemas::PlanReportSort sort = Components::Schemas::PlanReportSort::number;

    // Set beyond the text, finished plans and the order: the sheet of further options is in use.
    bool hasMore() const;
    bool operator==(const PlanReportOptions &) const = default;
};

inline bool PlanReportOptions::hasMore() const {
    PlanReportOptions plain;
    plain.text = text;
    plain.showFinished = showFinished;
    plain.sort = sort;
    return *this != plain;
}

inline bool StockOptions::hasMore() const {
    StockOptions plain;
    plain.text = text;
    plain.storeId = storeId;
    plain.show = show;
    plain.sort = sort;
    return *this != plain;
}

} // namespace kit
