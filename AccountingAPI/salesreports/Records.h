// The sales and purchase reports: their kinds, the documents they cover and their sort keys, the goods
// of a report, from which the stock voucher and invoice drafts take their lines, the users a report can
// be narrowed to, and the dashboard of one day.
#pragma once

#include "core/Record.h"
#include "records/Invoicing.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(InvoiceReport, invoices, lines, items, classes, netSales, classDays, partyYear, itemYear, monthDays,
         yearMonths, users, losses, profit, custody, salesmen, salesmanYear, taxForm, taxDays, taxInvoices,
         taxStatement, cashSummary, removedLines, removedItems, pointOfSale, bonusList, itemLines)
API_ENUM(ReportedPaper, purchase, sale, saleReturn, purchaseReturn, stockDisposal, stockCount, stockIn,
         stockOut, quotation, supplierOrder, null)
API_ENUM(InvoiceReportSort, date, number, party, amount, item, code, quantity, user, supervisor, null)

struct ReportedGood {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString bonus;
    QString price;
    QString discountAmount;
    QString costPrice;
    QString salePrice;
    QString taxPercent;
    bool isStored = false;
    API_FIELDS(ReportedGood, itemId, code, name, nameEn, unit, quantity, bonus, price, discountAmount,
               costPrice, salePrice, taxPercent, isStored)
};

struct ReportUser {
    QString id; // the report query's `userId`
    QString name;
    API_FIELDS(ReportUser, id, name)
};

// Amounts are decimal texts.
struct DashboardSum {
    qint32 count = 0;
    QString total;
    QString discount;
    QString tax;
    QString largest;
    API_FIELDS(DashboardSum, count, total, discount, tax, largest)
};

struct DashboardInvoices {
    InvoiceKind kind{};
    DashboardSum all;
    DashboardSum day;
    DashboardSum month;
    DashboardSum year;
    QList<QString> months; // January first; the server may send more than twelve
    API_FIELDS(DashboardInvoices, kind, all, day, month, year, months)
};

struct PaperSum {
    QString _type; // a text key fragment chosen by the server
    qint32 count = 0;
    QString total;
    QString ofDay;
    QString ofMonth;
    QString ofYear;
    API_FIELDS(PaperSum, _type, count, total, ofDay, ofMonth, ofYear)
};

struct DashboardView {
    QString day;
    QList<DashboardInvoices> invoices;
    QList<PaperSum> papers;
    std::optional<qint32> itemCount = std::nullopt;
    std::optional<qint32> atReorderLevel = std::nullopt;
    API_FIELDS(DashboardView, day, invoices, papers, itemCount, atReorderLevel)
};

} // namespace Components::Schemas
