// The sales and purchase report as a table.
#include "AccountingKit/trade/InvoiceReports.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "salesreports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

using drafts::nonEmpty;
using drafts::wireNumber;

// A kind missing from the map gives no value, so that criterion is left out. QMap::value would
// give an empty string instead, which could not be told from an entry stored as empty.
std::optional<QString> listEntry(const InvoiceReportOptions &options, S::ItemListKind kind) {
    const auto found = options.lists.constFind(kind);
    if (found == options.lists.cend())
        return std::nullopt;
    return *found;
}

// Translates the screen's options into the query shared by the table, the goods and the file. The
// period and the cost centre come as separate arguments because the options do not hold them. A
// new option reaches the server only when it is copied here too.
Operations::InvoiceReportCriteria criteria(const InvoiceReportOptions &options,
                                           const std::optional<Day> &from, const std::optional<Day> &to,
                                           const std::optional<QString> &centre) {
    Operations::InvoiceReportCriteria sent;
    sent.kind = options.kind;
    // An open end of the period stays unset; from and to are independent, so a report can be
    // bounded on one side only.
    if (from)
        sent.from = from->iso();
    if (to)
        sent.to = to->iso();
    // The options hold 64-bit numbers and the query 32-bit ones. A year of 3000000000 is above
    // 2147483647, so it is refused here instead of being cut to another number.
    sent.year = wireNumber(options.year);
    sent.month = wireNumber(options.month);
    sent.by = options.by;
    sent.paymentMode = options.payment;
    sent.numberFrom = wireNumber(options.numberFrom);
    sent.numberTo = wireNumber(options.numberTo);
    sent.amountFrom = decimalText(options.amountFrom);
    sent.amountTo = decimalText(options.amountTo);
    sent.storeId = options.storeId;
    // The options keep the whole account so that a screen can show it, but the query takes its id
    // alone. The supplier below is treated the same way.
    if (options.account)
        sent.accountId = options.account->id;
    sent.salesmanId = options.salesmanId;
    sent.costCentreId = centre;
    sent.userId = options.userId;
    sent.author = nonEmpty(options.author);
    sent.city = nonEmpty(options.city);
    sent.governorate = nonEmpty(options.governorate);
    sent.area = options.area;
    sent.tax = options.tax;
    sent.pricesIncludeTax = options.pricesIncludeTax;
    sent.isWholesale = options.isWholesale;
    // These plain flags are assigned whether true or false. Optional ones such as isWholesale have
    // a third state, unset, which asks for neither side.
    sent.hasNotes = options.hasNotes;
    sent.hasDiscount = options.hasDiscount;
    sent.hasLineDiscount = options.hasLineDiscount;
    sent.withoutCostCentre = options.withoutCostCentre;
    sent.held = options.held;
    sent.isConverted = options.isConverted;
    sent.itemId = options.itemId;
    // The digits are converted before the test for emptiness, so "٢٥" goes as "25" and an empty
    // text sends nothing.
    sent.itemText = nonEmpty(Digits::latin(options.itemText));
    if (options.supplier)
        sent.supplierId = options.supplier->id;
    sent.unitId = listEntry(options, S::ItemListKind::unit);
    sent.originId = listEntry(options, S::ItemListKind::origin);
    sent.typeId = listEntry(options, S::ItemListKind::_type);
    sent.groupId = listEntry(options, S::ItemListKind::group);
    sent.family1Id = listEntry(options, S::ItemListKind::family1);
    sent.family2Id = listEntry(options, S::ItemListKind::family2);
    sent.colourId = listEntry(options, S::ItemListKind::colour);
    sent.taxPercent = decimalText(options.taxPercent);
    sent.taxExempt = options.taxExempt;
    sent.withoutTaxedBySale = options.withoutTaxedBySale;
    sent.withTax = options.withTax;
    sent.sort = options.sort;
    sent.descending = options.descending;
    sent.supervisor = nonEmpty(options.supervisor);
    return sent;
}

// One report request. The criteria are made inside the call, so that a number past 32 bits fails the call
// like any other refusal, before anything is sent.
struct ReportAsked {
    api::CompanyPath company;
    S::InvoiceReport report{};
    InvoiceReportOptions options; // the books' own copy: the caller may go on editing its options
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<QString> centre;

    // The report asked for is part of the address, not of the criteria, so the same criteria can
    // serve another report.
    Operations::InvoiceReportPath reportPath() const {
        return {company.workspaceId, company.companyId, report};
    }
    // Builds the criteria anew on each call and throws when a number does not fit. Call it inside
    // a coroutine body, as the three functions below do, so that the failure ends up in the task.
    Operations::InvoiceReportCriteria sent() const { return criteria(options, from, to, centre); }
};

// Takes the request by value, so the coroutine owns the options while it waits for the answer. The
// language goes beside the criteria in the query.
QCoro::Task<S::TableView> reportTable(api::Client client, ReportAsked asked, S::FileLanguage language) {
    Operations::InvoiceReport::Input input{.path = asked.reportPath(), .query = {asked.sent(), language}};
    S::TableView table = co_await okBody(client, &api::Client::invoiceReport, std::move(input));
    co_return table;
}

// The query here is the criteria alone, with neither a language nor a format.
QCoro::Task<QList<S::ReportedGood>> reportGoods(api::Client client, ReportAsked asked) {
    Operations::InvoiceReportGoods::Input input{.path = asked.reportPath(), .query = asked.sent()};
    QList<S::ReportedGood> goods = co_await okBody(client, &api::Client::invoiceReportGoods, std::move(input));
    co_return goods;
}

QCoro::Task<QByteArray> reportFile(api::Client client, ReportAsked asked, S::ReportFormat format,
                                   S::FileLanguage language) {
    Operations::InvoiceReportFile::Input input{.path = asked.reportPath(),
                                               .query = {asked.sent(), format, language}};
    QByteArray bytes = co_await fileBytes(client, &api::Client::invoiceReportFile, std::move(input));
    co_return bytes;
}

} // namespace

// Compares the options with a default set that has been given the bar's own values; whatever still
// differs was set elsewhere. With only month = 5 the two are equal and the answer is false; with
// numberFrom = 10 as well they differ and it is true. A field added to the options therefore
// counts as "more" until it is copied here.
bool InvoiceReportOptions::hasMore() const {
    InvoiceReportOptions bar;
    bar.kind = kind;
    bar.year = year;
    bar.month = month;
    bar.by = by;
    bar.storeId = storeId;
    bar.salesmanId = salesmanId;
    bar.userId = userId;
    // Only the typed text belongs to the bar. itemId is not copied, so an item held by its id does
    // count as a further criterion.
    bar.itemText = itemText;
    bar.withTax = withTax;
    bar.sort = sort;
    bar.descending = descending;
    return !(*this == bar);
}

QCoro::Task<QList<S::ReportUser>> CompanyBooks::reportUsers() const {
    Operations::InvoiceReportUsers::Input input{.path = path()};
    return askOk(owner->client, &api::Client::invoiceReportUsers, std::move(input));
}

// The path and the file language are read now, at the call, and handed over as values. ReportAsked
// is filled by position, and from and to have the same type, so their order must be kept.
QCoro::Task<S::TableView> CompanyBooks::invoiceReport(S::InvoiceReport report, InvoiceReportOptions options,
                                                      std::optional<Day> from, std::optional<Day> to,
                                                      std::optional<QString> centre) const {
    ReportAsked asked{path(), report, std::move(options), from, to, std::move(centre)};
    return calling(reportTable(owner->client, std::move(asked), fileLanguage()));
}

// Bundles the same arguments as invoiceReport, so both send equal criteria for equal options.
QCoro::Task<QList<S::ReportedGood>> CompanyBooks::invoiceReportGoods(S::InvoiceReport report,
                                                                     InvoiceReportOptions options,
                                                                     std::optional<Day> from,
                                                                     std::optional<Day> to,
                                                                     std::optional<QString> centre) const {
    ReportAsked asked{path(), report, std::move(options), from, to, std::move(centre)};
    return calling(reportGoods(owner->client, std::move(asked)));
}

// The format is kept out of ReportAsked because only the file needs it; it joins the criteria in
// reportFile.
QCoro::Task<QByteArray> CompanyBooks::invoiceReportFile(S::InvoiceReport report, InvoiceReportOptions options,
                                                        std::optional<Day> from, std::optional<Day> to,
                                                        std::optional<QString> centre,
                                                        S::ReportFormat format) const {
    ReportAsked asked{path(), report, std::move(options), from, to, std::move(centre)};
    return calling(reportFile(owner->client, std::move(asked), format, fileLanguage()));
}

} // namespace kit
