// Records and enumerations that several areas share: account references, audit entries, attachments,
// profit, voiding, stepping, and the small kinds of accounts, items, payments and tax.
#pragma once

#include "core/ApiError.h"
#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// Also the type filter of the party reports, through PartyCriteria, so a change to these names
// reaches their queries too.
API_ENUM(AccountType, general, customer, bank, supplier, employee, salesman)
API_ENUM(AttachmentKind, pdf, png, jpeg, heic, tiff)
API_ENUM(CustomerTax, inclusive, notSubject, zeroRated, exempt, exporter, variable, exclusive)
API_ENUM(IfrsLine, byHeading, propertyPlantEquipment, intangibleAssets, otherNonCurrentAssets, inventories,
         receivables, otherCurrentAssets, cash, shareCapital, reserves, retainedEarnings, longTermLoans,
         otherNonCurrentLiabilities, payables, shortTermLoans, incomeTaxPayable, otherCurrentLiabilities,
         revenue, costOfSales, otherOperatingIncome, employeeCosts, depreciation, sellingExpenses,
         administrativeExpenses, creditLosses, otherOperatingExpenses, investmentIncome, financeCosts,
         incomeTax, null)
API_ENUM(InvoiceStep, first, previous, next, last)
API_ENUM(ItemKind, ready, rawMaterial, packing, service)
API_ENUM(ItemListKind, unit, group, origin, _type, family1, family2, colour)
API_ENUM(PaymentMode, cash, credit, card)
API_ENUM(TaxTreatment, taxed, notSubject, zeroRated, exempt, exported)

struct AccountName {
    // The id identifies the account, while code and the names are there to be shown; nameEn can be
    // absent, so fall back on nameAr.
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    API_FIELDS(AccountName, id, code, nameAr, nameEn)
};

struct AttachmentView {
    QString id;
    QString fileName;
    AttachmentKind kind{};
    // 64 bits wide, because a 32-bit count would end at 2,147,483,647 bytes.
    qint64 bytes = 0;
    QString sha256;
    std::optional<QString> note;
    QDateTime addedAt;
    QString addedBy;
    // A removed attachment can still be described by this record, so a list of views may hold
    // removed ones: test this before treating an entry as current. The type does not tie removedAt
    // to removedBy, so check each before reading it.
    std::optional<QDateTime> removedAt;
    std::optional<QString> removedBy;
    API_FIELDS(AttachmentView, id, fileName, kind, bytes, sha256, note, addedAt, addedBy, removedAt,
               removedBy)
};

struct LogChange {
    QString field;
    std::optional<QString> list;
    // Test for presence rather than for a non-zero number: a line of 0 is present, and differs
    // from no line at all.
    std::optional<qint32> line;
    // An absent text is not an empty one: a change from nothing to "" has no before and an empty
    // after.
    std::optional<QString> before;
    std::optional<QString> after;
    API_FIELDS(LogChange, field, list, line, before, after)
};

struct AuditInfo {
    // A number, unlike the text ids of the user and the entity. Passing it through a double would
    // round large values: 9,007,199,254,740,993 becomes 9,007,199,254,740,992.
    qint64 id = 0;
    QDateTime at;
    // An entry can lack a user id and still carry a userName, so don't use the id as a key without
    // testing it.
    std::optional<QString> userId;
    QString userName;
    QString action;
    QString entityType;
    QString entityId;
    std::optional<QString> subject;
    std::optional<QString> reason;
    std::optional<QString> requestId;
    std::optional<QString> device;
    std::optional<QString> address;
    // Before and after exist at two levels: here for the entry, and in each LogChange for a single
    // field.
    std::optional<QString> before;
    std::optional<QString> after;
    QList<LogChange> changes;
    API_FIELDS(AuditInfo, id, at, userId, userName, action, entityType, entityId, subject, reason, requestId,
               device, address, before, after, changes)
};

struct InvoiceProfitLine {
    QString code;
    QString name;
    std::optional<QString> nameEn;
    QString pieces;
    QString net;
    QString cost;
    QString profit;
    API_FIELDS(InvoiceProfitLine, code, name, nameEn, pieces, net, cost, profit)
};

struct InvoiceProfit {
    QString net;
    QString cost;
    QString profit;
    // Can be absent although net, cost and profit are not; show that differently from "0".
    std::optional<QString> percent;
    QList<InvoiceProfitLine> lines;
    API_FIELDS(InvoiceProfit, net, cost, profit, percent, lines)
};

struct InvoiceVoid {
    // Starts at 0, so a body whose version was never set still holds a valid-looking number; fill
    // it in explicitly.
    qint32 version = 0;
    QString reason;
    API_FIELDS(InvoiceVoid, version, reason)
};

} // namespace Components::Schemas
