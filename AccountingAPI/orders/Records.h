// The records of orders (quotations, supplier orders and deliveries), item offers and a customer's own
// prices: as the client sends them, as the server returns them, and their list pages and read files.
//
// They hold data only; decimal and day texts are kept as they travel. Optional fields start absent, so
// that initialisers may leave them out.
#pragma once

#include "core/Record.h"
#include "records/DocumentState.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Components::Schemas {
using ::api::qHash;

// quotation and delivery: the party is a customer; supplierOrder: a supplier.
API_ENUM(OrderKind, quotation, supplierOrder, delivery)
API_ENUM(OrderStatus, open, voided)

struct OrderLineInput {
    QString itemId;
    QString quantity;
    std::optional<QString> price = std::nullopt;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> bonus = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<QString> expiresOn = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(OrderLineInput, itemId, quantity, price, code, bonus, taxPercent, expiresOn, notes)
};

// "tax" is the tax treatment here; the view returns the treatment as "taxTreatment" and the tax amount as
// "tax". The party and the salesman go as account identifiers and come back named.
struct OrderInput {
    QString date;
    QList<OrderLineInput> lines;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> invoiceNumber = std::nullopt;
    std::optional<PaymentMode> paymentMode = std::nullopt;
    std::optional<QString> partyAccountId = std::nullopt;
    std::optional<QString> attention = std::nullopt;
    std::optional<QString> subject = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<TaxTreatment> tax = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<bool> pricesIncludeTax = std::nullopt;
    std::optional<QString> discount = std::nullopt;
    std::optional<bool> discountIsPercent = std::nullopt;
    std::optional<QString> paymentTerms = std::nullopt;
    std::optional<QString> deliveryTime = std::nullopt;
    std::optional<QString> validity = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> invoiceId = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    API_FIELDS(OrderInput, date, lines, number, storeId, invoiceNumber, paymentMode, partyAccountId,
               attention, subject, salesmanId, costCentreId, tax, taxPercent, pricesIncludeTax, discount,
               discountIsPercent, paymentTerms, deliveryTime, validity, notes, invoiceId, clientRequestId)
};

// The new contents travel whole under "order", beside the version that was edited.
struct OrderUpdate {
    qint32 version = 0;
    OrderInput order;
    API_FIELDS(OrderUpdate, version, order)
};

struct OrderLineView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString bonus;
    QString price;
    QString taxPercent;
    std::optional<QString> expiresOn = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    QString total;
    std::optional<QString> available = std::nullopt;
    QString purchasePrice;
    QString salePrice;
    bool taxBySalePrice = false;
    API_FIELDS(OrderLineView, itemId, code, name, nameEn, unit, quantity, bonus, price, taxPercent, expiresOn,
               notes, total, available, purchasePrice, salePrice, taxBySalePrice)
};

struct OrderView {
    QString id;
    qint32 version = 0;
    OrderKind kind{};
    OrderStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> invoiceNumber = std::nullopt;
    PaymentMode paymentMode{};
    std::optional<AccountName> party = std::nullopt;
    std::optional<QString> attention = std::nullopt;
    std::optional<QString> subject = std::nullopt;
    std::optional<AccountName> salesman = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    TaxTreatment taxTreatment{};
    std::optional<QString> taxPercent = std::nullopt;
    bool pricesIncludeTax = false;
    std::optional<QString> paymentTerms = std::nullopt;
    std::optional<QString> deliveryTime = std::nullopt;
    std::optional<QString> validity = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    QString total;
    QString discount;
    bool discountIsPercent = false;
    QString discountAmount;
    QString net;
    QString tax; // the amount
    QString grandTotal;
    std::optional<RowLink> became = std::nullopt; // present once converted
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    QList<OrderLineView> lines;
    API_FIELDS(OrderView, id, version, kind, status, date, number, storeId, invoiceNumber, paymentMode, party,
               attention, subject, salesman, costCentreId, taxTreatment, taxPercent, pricesIncludeTax,
               paymentTerms, deliveryTime, validity, notes, total, discount, discountIsPercent,
               discountAmount, net, tax, grandTotal, became, voidReason, author, createdAt, voidedAt, lines)
};

struct OrderSummary {
    QString id;
    OrderKind kind{};
    OrderStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<AccountName> party = std::nullopt;
    std::optional<QString> subject = std::nullopt;
    QString net;
    QString tax;
    QString grandTotal;
    bool isConverted = false;
    std::optional<QString> notes = std::nullopt;
    QString author;
    API_FIELDS(OrderSummary, id, kind, status, date, number, party, subject, net, tax, grandTotal,
               isConverted, notes, author)
};

struct OrderPage {
    qint32 totalCount = 0;
    QString grandTotal;
    QList<OrderSummary> items;
    API_FIELDS(OrderPage, totalCount, grandTotal, items)
};

inline ::api::DocumentState documentState(const OrderSummary &row) {
    return ::api::documentState(row.status == OrderStatus::voided, row.isConverted);
}
inline ::api::DocumentState documentState(const OrderView &order) {
    return ::api::documentState(order.status == OrderStatus::voided, order.became.has_value());
}

// ---------------------------------------------------------------------------------------------------------
// A customer's own prices

struct CustomerPriceInput {
    QString itemId;
    std::optional<QString> code = std::nullopt;
    QString price;
    std::optional<QString> discount = std::nullopt; // a percentage of price when discountIsPercent
    std::optional<bool> discountIsPercent = std::nullopt;
    API_FIELDS(CustomerPriceInput, itemId, code, price, discount, discountIsPercent)
};

struct CustomerPriceView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString price;
    QString discount;
    bool discountIsPercent = false;
    QString salePrice;
    API_FIELDS(CustomerPriceView, itemId, code, name, nameEn, price, discount, discountIsPercent, salePrice)
};

struct CustomerPriceFile {
    QList<CustomerPriceView> prices;
    QList<RowError> errors;
    API_FIELDS(CustomerPriceFile, prices, errors)
};

// ---------------------------------------------------------------------------------------------------------
// Item offers

struct OfferInput {
    QString itemId;
    QString quantity;
    QString price;
    QString startDate;
    QString endDate;
    std::optional<QString> id = std::nullopt; // the saved offer this changes; absent for a new one
    std::optional<QString> code = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    API_FIELDS(OfferInput, itemId, quantity, price, startDate, endDate, id, code, costCentreId)
};

// Unlike orders, an offer may come without an identifier.
struct OfferView {
    std::optional<QString> id = std::nullopt;
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString quantity;
    QString price;
    QString startDate;
    QString endDate;
    std::optional<QString> costCentreId = std::nullopt;
    QString purchasePrice;
    std::optional<QString> cost = std::nullopt;
    QString salePrice;
    API_FIELDS(OfferView, id, itemId, code, name, nameEn, quantity, price, startDate, endDate, costCentreId,
               purchasePrice, cost, salePrice)
};

// New offers (without id) and changed ones (with id), and the ids of saved offers to delete; both lists
// are always written.
struct OfferChanges {
    QList<OfferInput> offers;
    QList<QString> removed;
    API_FIELDS(OfferChanges, offers, removed)
};

struct OfferFile {
    QList<OfferView> offers;
    QList<RowError> errors;
    API_FIELDS(OfferFile, offers, errors)
};

struct OffersExtended {
    qint32 count = 0;
    API_FIELDS(OffersExtended, count)
};

} // namespace Components::Schemas
