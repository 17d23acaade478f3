// The records of stock vouchers (stock in and out, transfers, counts, disposals) and of the serial numbers
// that documents move: as the client sends them, as the server returns them, their list pages and the
// lines read from a sheet.
//
// They hold data only; decimal and day texts are kept as they travel. Optional fields start absent, so
// that initialisers may leave them out.
#pragma once

#include "core/Record.h"
#include "records/DecimalText.h"
#include "records/DocumentState.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Components::Schemas {
using ::api::qHash;

// `_in` travels as "in".
API_ENUM(StockVoucherKind, _in, out, transfer, count, disposal)
API_ENUM(StockStatus, posted, voided)
// Line amounts at cost price or at sale price.
API_ENUM(StockValuation, purchase, sale)
using StockStep = InvoiceStep;

struct StockLineInput {
    QString itemId;
    QString quantity; // on a count line: counted less bonus less on hand, possibly zero or below
    QString costPrice;
    QString salePrice;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> bonus = std::nullopt;
    std::optional<QString> actual = std::nullopt; // the counted quantity, on count lines only
    API_FIELDS(StockLineInput, itemId, quantity, costPrice, salePrice, code, bonus, actual)
};

// The kind travels as a query item, not in the body.
struct StockVoucherInput {
    QString date;
    QString storeId;
    QList<StockLineInput> lines;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> toStoreId = std::nullopt; // transfers only
    std::optional<QString> partyAccountId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<StockValuation> valuation = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> orderId = std::nullopt;
    std::optional<QString> invoiceId = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    API_FIELDS(StockVoucherInput, date, storeId, lines, number, toStoreId, partyAccountId, salesmanId,
               costCentreId, valuation, notes, orderId, invoiceId, clientRequestId)
};

// The new contents travel whole under "voucher", beside the version that was edited.
struct StockVoucherUpdate {
    qint32 version = 0;
    StockVoucherInput voucher;
    API_FIELDS(StockVoucherUpdate, version, voucher)
};

// The version of the voucher being voided and the reason.
using StockVoid = InvoiceVoid;

struct StockLineView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString bonus;
    std::optional<QString> actual = std::nullopt;
    QString costPrice;
    QString costWithTax;
    QString salePrice;
    QString taxPercent;
    QString total;
    API_FIELDS(StockLineView, itemId, code, name, nameEn, unit, quantity, bonus, actual, costPrice,
               costWithTax, salePrice, taxPercent, total)
};

struct StockVoucherView {
    QString id;
    qint32 version = 0;
    StockVoucherKind kind{};
    StockStatus status{};
    QString date;
    qint32 number = 0;
    QString storeId;
    std::optional<QString> toStoreId = std::nullopt;
    std::optional<AccountName> party = std::nullopt;
    std::optional<AccountName> salesman = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    StockValuation valuation{};
    std::optional<QString> notes = std::nullopt;
    QString total;
    QString tax;
    QString totalWithTax;
    std::optional<RowLink> became = std::nullopt; // present once converted
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    QList<StockLineView> lines;
    API_FIELDS(StockVoucherView, id, version, kind, status, date, number, storeId, toStoreId, party, salesman,
               costCentreId, valuation, notes, total, tax, totalWithTax, became, voidReason, author,
               createdAt, voidedAt, lines)
};

struct StockVoucherSummary {
    QString id;
    StockVoucherKind kind{};
    StockStatus status{};
    QString date;
    qint32 number = 0;
    QString storeId;
    std::optional<QString> toStoreId = std::nullopt;
    std::optional<AccountName> party = std::nullopt;
    QString total;
    bool isConverted = false;
    std::optional<QString> notes = std::nullopt;
    QString author;
    API_FIELDS(StockVoucherSummary, id, kind, status, date, number, storeId, toStoreId, party, total,
               isConverted, notes, author)
};

struct StockVoucherPage {
    qint32 totalCount = 0;
    QString totalAmount;
    QList<StockVoucherSummary> items;
    API_FIELDS(StockVoucherPage, totalCount, totalAmount, items)
};

struct StockLinesFile {
    QList<StockLineView> lines;
    QList<RowError> errors;
    API_FIELDS(StockLinesFile, lines, errors)
};

// A standing voucher reads as posted.
inline ::api::DocumentState documentState(const StockVoucherSummary &row) {
    return ::api::documentState(row.status == StockStatus::voided, row.isConverted);
}
inline ::api::DocumentState documentState(const StockVoucherView &voucher) {
    return ::api::documentState(voucher.status == StockStatus::voided, voucher.became.has_value());
}

// ---------------------------------------------------------------------------------------------------------
// Serial numbers

API_ENUM(SerialShow, available, gone, all)

struct SerialNumber {
    QString number;
    std::optional<QString> code = std::nullopt;
    API_FIELDS(SerialNumber, number, code)
};

// An item counts as incomplete while it has fewer serial numbers than its quantity, so a quantity that is
// no decimal fails the reply rather than read as nothing to number.
struct SerialItem {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    ::api::DecimalText quantity;
    bool isIn = false; // comes in on the document, rather than goes out
    QList<SerialNumber> serials;
    API_FIELDS(SerialItem, itemId, code, name, nameEn, quantity, isIn, serials)
};

struct SerialInput {
    QString itemId;
    QList<SerialNumber> serials;
    API_FIELDS(SerialInput, itemId, serials)
};

// A row without an item code belongs to the item chosen in the sheet.
struct SerialRow {
    std::optional<QString> itemCode = std::nullopt;
    QString number;
    std::optional<QString> code = std::nullopt;
    API_FIELDS(SerialRow, itemCode, number, code)
};

} // namespace Components::Schemas
