// Sales and purchase report operations: a report of a kind as a table or a rendered file, the goods behind
// it and the users it can be narrowed to; the dashboard of one day.
#pragma once

#include "core/Operation.h"
#include "records/Invoicing.h"
#include "records/ReportFiles.h"
#include "records/Shared.h"
#include "records/Tables.h"
#include "salesreports/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Fills the three {} of the invoice report routes, and the fields stand in the order of those
// placeholders: workspace, company, kind of report. The table, the file and the goods share this
// type, so a change here alters three routes at once.
struct InvoiceReportPath {
    QString workspaceId;
    QString companyId;
    // The kind of report is part of the address, not of the query. It is the enum
    // S::InvoiceReport, a different thing from the operation InvoiceReport declared below. The
    // braces only give it a definite starting value; the caller has to choose the kind.
    S::InvoiceReport report{};
    API_FIELDS(InvoiceReportPath, workspaceId, companyId, report)
};

// The criteria every invoice report operation takes, in the order the server lists them; an absent one
// sends no item.
struct InvoiceReportCriteria {
    // ReportedPaper has an enumerator `null` of its own. That is a present value, while
    // std::nullopt leaves the item out, so the two must not be swapped. `sort` has the same pair.
    std::optional<S::ReportedPaper> kind = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<qint32> year = std::nullopt;
    std::optional<qint32> month = std::nullopt;
    std::optional<S::ItemListKind> by = std::nullopt;
    std::optional<S::PaymentMode> paymentMode = std::nullopt;
    // Each end of a range is a separate optional, so a range can be open: numberFrom = 100 with
    // numberTo absent sends the lower end alone.
    std::optional<qint32> numberFrom = std::nullopt;
    std::optional<qint32> numberTo = std::nullopt;
    // Decimal text and not a double, so the digits typed reach the server without binary rounding.
    std::optional<QString> amountFrom = std::nullopt;
    std::optional<QString> amountTo = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    // Takes the `id` of a ReportUser, as listed by the invoiceReportUsers operation.
    std::optional<QString> userId = std::nullopt;
    std::optional<QString> author = std::nullopt;
    std::optional<QString> city = std::nullopt;
    std::optional<QString> governorate = std::nullopt;
    std::optional<S::TradeArea> area = std::nullopt;
    std::optional<S::TaxTreatment> tax = std::nullopt;
    // The optional flags have three states: absent sends no item, while false is a value like
    // true. Use std::nullopt, not false, for "do not filter".
    std::optional<bool> pricesIncludeTax = std::nullopt;
    std::optional<bool> isWholesale = std::nullopt;
    std::optional<bool> hasNotes = std::nullopt;
    std::optional<bool> hasDiscount = std::nullopt;
    std::optional<bool> hasLineDiscount = std::nullopt;
    // A separate item from costCentreId; nothing in this struct ties the two together.
    std::optional<bool> withoutCostCentre = std::nullopt;
    std::optional<bool> held = std::nullopt;
    std::optional<bool> isConverted = std::nullopt;
    std::optional<QString> itemId = std::nullopt;
    std::optional<QString> itemText = std::nullopt;
    std::optional<QString> supplierId = std::nullopt;
    std::optional<QString> unitId = std::nullopt;
    std::optional<QString> originId = std::nullopt;
    std::optional<QString> typeId = std::nullopt;
    std::optional<QString> groupId = std::nullopt;
    std::optional<QString> family1Id = std::nullopt;
    std::optional<QString> family2Id = std::nullopt;
    std::optional<QString> colourId = std::nullopt;
    std::optional<QString> taxPercent = std::nullopt;
    std::optional<bool> taxExempt = std::nullopt;
    std::optional<bool> withoutTaxedBySale = std::nullopt;
    std::optional<bool> withTax = std::nullopt;
    std::optional<S::InvoiceReportSort> sort = std::nullopt;
    std::optional<bool> descending = std::nullopt;
    std::optional<QString> supervisor = std::nullopt;
    // Keep this list in step with the members above and in the server's order: a new criterion
    // goes in both places, at the position the server gives it.
    API_FIELDS(InvoiceReportCriteria, kind, from, to, year, month, by, paymentMode, numberFrom, numberTo,
               amountFrom, amountTo, storeId, accountId, salesmanId, costCentreId, userId, author, city,
               governorate, area, tax, pricesIncludeTax, isWholesale, hasNotes, hasDiscount, hasLineDiscount,
               withoutCostCentre, held, isConverted, itemId, itemText, supplierId, unitId, originId, typeId,
               groupId, family1Id, family2Id, colourId, taxPercent, taxExempt, withoutTaxedBySale, withTax,
               sort, descending, supervisor)
};

// The query of the table form. The criteria are nested so that the table, the file and the goods
// share one definition; a criterion added there reaches all three operations. The file wraps the
// same criteria in ReportFileQuery instead.
struct InvoiceReportQuery {
    InvoiceReportCriteria criteria{};
    // Not optional, unlike the criteria before it, so a table request has no way to leave the
    // language open.
    S::FileLanguage language{};
    API_FIELDS(InvoiceReportQuery, criteria, language)
};

// The one item is a plain text, so it has no absent state; set it before sending, since a
// default-made query holds an empty day.
struct DashboardQuery {
    QString day; // ISO day, always sent
    API_FIELDS(DashboardQuery, day)
};

} // namespace Operations

// The arguments read: operation type, operation name, HTTP method, route, path record, query
// record, body, reply. One route serves each kind of report because the kind fills the last {},
// and the reply is a TableView whichever kind is asked for.
API_OPERATION(InvoiceReport, "invoiceReport", get, "/api/v1/workspaces/{}/companies/{}/invoice-reports/{}",
              InvoiceReportPath, InvoiceReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(InvoiceReportFile, "invoiceReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/invoice-reports/{}/file", InvoiceReportPath,
              ReportFileQuery<InvoiceReportCriteria>, NoBody, FileOk)
// The same criteria and nothing after them: no language.
API_OPERATION(InvoiceReportGoods, "invoiceReportGoods", get,
              "/api/v1/workspaces/{}/companies/{}/invoice-reports/{}/goods", InvoiceReportPath,
              InvoiceReportCriteria, NoBody, JsonOk<QList<S::ReportedGood>>)
API_OPERATION(InvoiceReportUsers, "invoiceReportUsers", get,
              "/api/v1/workspaces/{}/companies/{}/invoice-report-users", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::ReportUser>>)
API_OPERATION(Dashboard, "dashboard", get, "/api/v1/workspaces/{}/companies/{}/dashboard", CompanyPath,
              DashboardQuery, NoBody, JsonOk<S::DashboardView>)
