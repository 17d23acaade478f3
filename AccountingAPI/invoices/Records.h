// The records of sales and purchase invoices and their returns: an invoice as the server returns it and
// as the client sends it, one page of the invoice list, what the server tells about a party or an item
// while an invoice is entered, and the lines read from an uploaded sheet.
//
// They hold data only: amounts stay the text the server wrote, and totals, numbering and checks are the
// server's business. Optional fields start absent, so that initialisers may leave them out.
#pragma once

#include "core/Record.h"
#include "journals/Records.h"
#include "records/Invoicing.h"
#include "records/Shared.h"
#include "records/Tables.h"

namespace Components::Schemas {
using ::api::qHash;

// The paper roll a receipt is laid out for. `null` is a case of its own, sent as the text "null".
API_ENUM(ReceiptRoll, wide, narrow, null)

struct InvoiceLineView {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString bonus;
    QString price;
    std::optional<QString> salePrice = std::nullopt;
    QString discount;
    bool discountIsPercent = false;
    QString discountAmount;
    QString taxPercent;
    QString total;
    QString net;
    QString tax;
    std::optional<QString> unitCost = std::nullopt;
    API_FIELDS(InvoiceLineView, itemId, code, name, nameEn, unit, quantity, bonus, price, salePrice, discount,
               discountIsPercent, discountAmount, taxPercent, total, net, tax, unitCost)
};

struct InvoiceExpenseView {
    AccountName account;
    QString debit;
    QString credit;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(InvoiceExpenseView, account, debit, credit, notes)
};

struct InvoiceView {
    QString id;
    qint32 version = 0;
    InvoiceKind kind{};
    InvoiceStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<QString> reference = std::nullopt;
    QString storeId;
    std::optional<QString> costCentreId = std::nullopt;
    PaymentMode paymentMode{};
    std::optional<AccountName> party = std::nullopt;
    std::optional<QString> partyName = std::nullopt;
    std::optional<AccountName> salesman = std::nullopt;
    std::optional<AccountName> cashAccount = std::nullopt;
    std::optional<AccountName> cardAccount = std::nullopt;
    QString cashAmount;
    std::optional<QString> received = std::nullopt;
    QString change;
    TradeArea area{};
    TaxTreatment taxTreatment{};
    std::optional<QString> taxPercent = std::nullopt;
    bool pricesIncludeTax = false;
    bool isWholesale = false;
    bool rememberPrices = false;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> originalId = std::nullopt;
    std::optional<qint32> originalNumber = std::nullopt;
    QString total;
    QString lineDiscounts;
    QString discount;
    bool discountIsPercent = false;
    QString discountAmount;
    QString net;
    QString tax;
    QString grandTotal;
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> postedAt = std::nullopt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    std::optional<ElectronicView> electronic = std::nullopt;
    QList<InvoiceLineView> lines;
    QList<InvoiceExpenseView> expenses;
    API_FIELDS(InvoiceView, id, version, kind, status, date, number, reference, storeId, costCentreId,
               paymentMode, party, partyName, salesman, cashAccount, cardAccount, cashAmount, received,
               change, area, taxTreatment, taxPercent, pricesIncludeTax, isWholesale, rememberPrices, notes,
               originalId, originalNumber, total, lineDiscounts, discount, discountIsPercent, discountAmount,
               net, tax, grandTotal, voidReason, author, createdAt, postedAt, voidedAt, electronic, lines,
               expenses)
};

struct InvoiceSummary {
    QString id;
    InvoiceKind kind{};
    InvoiceStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<QString> reference = std::nullopt;
    QString storeId;
    PaymentMode paymentMode{};
    std::optional<AccountName> party = std::nullopt;
    std::optional<QString> partyName = std::nullopt;
    QString total;
    QString discountAmount;
    QString net;
    QString tax;
    QString grandTotal;
    std::optional<QString> notes = std::nullopt;
    QString author;
    QDateTime createdAt;
    API_FIELDS(InvoiceSummary, id, kind, status, date, number, reference, storeId, paymentMode, party,
               partyName, total, discountAmount, net, tax, grandTotal, notes, author, createdAt)
};

// One page of the list, with the count and sums of every matching invoice.
struct InvoicePage {
    qint32 totalCount = 0;
    QString net;
    QString tax;
    QString grandTotal;
    QList<InvoiceSummary> items;
    API_FIELDS(InvoicePage, totalCount, net, tax, grandTotal, items)
};

struct InvoiceLineInput {
    QString itemId;
    QString quantity;
    QString price;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> bonus = std::nullopt;
    std::optional<QString> discount = std::nullopt;
    std::optional<bool> discountIsPercent = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<QString> salePrice = std::nullopt; // purchases and purchase returns only
    API_FIELDS(InvoiceLineInput, itemId, quantity, price, code, bonus, discount, discountIsPercent,
               taxPercent, salePrice)
};

struct InvoiceExpenseInput {
    QString accountId;
    QString debit;
    QString credit;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(InvoiceExpenseInput, accountId, debit, credit, notes)
};

// An invoice as the client writes it. The kind is not part of it: creating sends it in the query. The tax
// treatment travels as "tax" here, where the view names it "taxTreatment".
struct InvoiceInput {
    QString date;
    QString storeId;
    QList<InvoiceLineInput> lines;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> reference = std::nullopt;
    std::optional<PaymentMode> paymentMode = std::nullopt;
    std::optional<QString> partyAccountId = std::nullopt;
    std::optional<QString> partyName = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<QString> cashAmount = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    std::optional<QString> cardAccountId = std::nullopt;
    std::optional<TradeArea> area = std::nullopt;
    std::optional<TaxTreatment> tax = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<bool> pricesIncludeTax = std::nullopt;
    std::optional<QString> discount = std::nullopt;
    std::optional<bool> discountIsPercent = std::nullopt;
    std::optional<bool> isWholesale = std::nullopt;
    std::optional<bool> rememberPrices = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> originalId = std::nullopt;
    std::optional<QList<InvoiceExpenseInput>> expenses = std::nullopt;
    std::optional<bool> hold = std::nullopt;
    // True only on the save the user confirmed after the server refused the credit limit.
    std::optional<bool> allowOverLimit = std::nullopt;
    std::optional<QString> orderId = std::nullopt;
    std::optional<QString> stockVoucherId = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt; // the same on every save of one draft
    std::optional<QString> received = std::nullopt;
    API_FIELDS(InvoiceInput, date, storeId, lines, number, reference, paymentMode, partyAccountId, partyName,
               salesmanId, costCentreId, cashAmount, cashAccountId, cardAccountId, area, tax, taxPercent,
               pricesIncludeTax, discount, discountIsPercent, isWholesale, rememberPrices, notes, originalId,
               expenses, hold, allowOverLimit, orderId, stockVoucherId, clientRequestId, received)
};

// The new contents travel whole under "invoice", beside the version that was edited.
struct InvoiceUpdate {
    qint32 version = 0;
    InvoiceInput invoice;
    API_FIELDS(InvoiceUpdate, version, invoice)
};

// Approving sends the version alone, as the journals do.
using InvoiceVersion = VersionRequest;

struct InvoiceParty {
    std::optional<CustomerTax> tax = std::nullopt;
    std::optional<AccountName> salesman = std::nullopt;
    std::optional<QString> mobile = std::nullopt;
    std::optional<QString> address = std::nullopt;
    std::optional<QString> taxNumber = std::nullopt;
    std::optional<QString> creditLimit = std::nullopt;
    QString balance;
    std::optional<bool> paysCash = std::nullopt;
    API_FIELDS(InvoiceParty, tax, salesman, mobile, address, taxNumber, creditLimit, balance, paysCash)
};

// The price of an item from a quantity on.
struct OfferPrice {
    QString quantity;
    QString price;
    API_FIELDS(OfferPrice, quantity, price)
};

struct InvoiceItem {
    std::optional<QString> available = std::nullopt;
    std::optional<QString> price = std::nullopt;
    QString discount;
    bool discountIsPercent = false;
    QList<OfferPrice> offers;
    API_FIELDS(InvoiceItem, available, price, discount, discountIsPercent, offers)
};

struct InvoiceLinesFile {
    QList<InvoiceLineView> lines;
    QList<RowError> errors;
    API_FIELDS(InvoiceLinesFile, lines, errors)
};

// Electronic invoicing: the company's registration with the tax authority's service, the invoices of a
// period with their electronic state, and the total of one day's sales.

API_ENUM(Taxpayer, salesTax, incomeTax)

// The secret is write-only: sent only when a new one is given, never read back.
struct TaxRegistrationInput {
    Taxpayer taxpayer{};
    QString sellerName;
    QString taxNumber;
    QString incomeSource;
    QString clientId;
    std::optional<QString> secret = std::nullopt;
    QString startDate; // ISO day
    bool sendsOnSave = false;
    API_FIELDS(TaxRegistrationInput, taxpayer, sellerName, taxNumber, incomeSource, clientId, secret,
               startDate, sendsOnSave)
};

// The registration as the server holds it: whether it keeps a secret, never the secret.
struct TaxRegistrationView {
    Taxpayer taxpayer{};
    QString sellerName;
    QString taxNumber;
    QString incomeSource;
    QString clientId;
    bool hasSecret = false;
    QString startDate;
    bool sendsOnSave = false;
    API_FIELDS(TaxRegistrationView, taxpayer, sellerName, taxNumber, incomeSource, clientId, hasSecret,
               startDate, sendsOnSave)
};

struct TaxRegistrationAnswer {
    std::optional<TaxRegistrationView> registration = std::nullopt; // absent: not registered yet
    API_FIELDS(TaxRegistrationAnswer, registration)
};

// One invoice of the list, or a day's total when it has no invoice.
struct ElectronicRow {
    std::optional<QString> invoiceId = std::nullopt;
    InvoiceKind kind{};
    QString date;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> party = std::nullopt;
    std::optional<PaymentMode> paymentMode = std::nullopt;
    QString net;
    QString tax;
    QString grandTotal;
    std::optional<ElectronicView> electronic = std::nullopt;
    API_FIELDS(ElectronicRow, invoiceId, kind, date, number, party, paymentMode, net, tax, grandTotal,
               electronic)
};

struct SendInvoice {
    QString invoiceId;
    API_FIELDS(SendInvoice, invoiceId)
};

struct DayTotalLine {
    QString percent;
    QString name;
    QString net;
    QString tax;
    API_FIELDS(DayTotalLine, percent, name, net, tax)
};

struct DayTotal {
    QString date;
    qint32 count = 0;
    qint32 others = 0;
    QList<DayTotalLine> lines;
    QString net;
    QString tax;
    QString grandTotal;
    API_FIELDS(DayTotal, date, count, others, lines, net, tax, grandTotal)
};

struct SendDay {
    QString date;
    API_FIELDS(SendDay, date)
};

} // namespace Components::Schemas
