// The sales and purchase reports: their kinds, the documents they cover and their sort keys, and the goods
// of a report, from which the stock voucher and invoice drafts take their lines.
#pragma once

#include "core/Record.h"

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

} // namespace Components::Schemas
