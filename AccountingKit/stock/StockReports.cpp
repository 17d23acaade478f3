// Item quantities, the costing method, the stock report, the order-by-sales file and item movement.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "stockreports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

using drafts::nonEmpty;

// Reads the company's stock settings and hands on the costing method alone; use() is the call that
// saves it.
QCoro::Task<S::CostMethod> readCostMethod(api::Client client, api::CompanyPath path) {
    Operations::StockSettings::Input input{.path = std::move(path)};
    const S::StockSettingsInfo settings =
        co_await okBody(client, &api::Client::stockSettings, std::move(input));
    co_return settings.costMethod;
}

// An absent day stays absent, so an open end of a range is left out of the query rather than sent
// as empty text.
std::optional<QString> dayText(const std::optional<Day> &day) {
    if (!day)
        return std::nullopt;
    return day->iso();
}

// The report's selection from the screen's options and days; each item has its own rule for being left out.
Operations::StockReportQuery reportQuery(const StockOptions &options, const std::optional<Day> &from,
                                         const std::optional<Day> &to) {
    Operations::StockReportQuery query;
    // Set only when there is something to search for; an empty text would otherwise be a present
    // value in the query.
    if (!options.text.isEmpty())
        query.text = Digits::latin(options.text);
    if (options.supplier)
        query.supplierId = options.supplier->id;
    // Looks a list kind up without inserting it: a kind missing from the options gives no value,
    // so its filter is left out.
    const auto entry = [&](S::ItemListKind kind) -> std::optional<QString> {
        const auto found = options.lists.constFind(kind);
        if (found == options.lists.constEnd())
            return std::nullopt;
        return *found;
    };
    // Each kind of item list needs its own line here. A kind added later would be left out of the
    // report without a compiler warning, as there is no switch to catch it.
    query.unitId = entry(S::ItemListKind::unit);
    query.originId = entry(S::ItemListKind::origin);
    query.typeId = entry(S::ItemListKind::_type);
    query.groupId = entry(S::ItemListKind::group);
    query.family1Id = entry(S::ItemListKind::family1);
    query.family2Id = entry(S::ItemListKind::family2);
    query.colourId = entry(S::ItemListKind::colour);
    query.kind = options.kind;
    // The two ends of each range are carried over separately, so one may be set without the other.
    query.purchaseFrom = decimalText(options.purchaseFrom);
    query.purchaseTo = decimalText(options.purchaseTo);
    query.saleFrom = decimalText(options.saleFrom);
    query.saleTo = decimalText(options.saleTo);
    query.taxPercent = decimalText(options.taxPercent);
    query.location = nonEmpty(options.location);
    query.foreignNumber = nonEmpty(options.foreignNumber);
    // Off means no filter at all, not a wish for inactive items, so false is never sent.
    if (options.onlyActive)
        query.isActive = true;
    // These are copied as they stand, with no rule of their own, so the state they have in the
    // options reaches the query unchanged.
    query.belowCost = options.belowCost;
    query.hasMoreCodes = options.hasMoreCodes;
    query.isScale = options.isScale;
    query.hasDiscount = options.hasDiscount;
    // The report's period comes from the arguments, while the idle period further down comes from
    // the options; the two are separate ranges.
    query.from = dayText(from);
    query.to = dayText(to);
    query.storeId = options.storeId;
    query.store2Id = options.store2Id;
    query.show = options.show;
    query.stockFrom = decimalText(options.stockFrom);
    query.stockTo = decimalText(options.stockTo);
    query.idleFrom = dayText(options.idleFrom);
    query.idleTo = dayText(options.idleTo);
    query.reorderReached = options.reorderReached;
    query.zeroCost = options.zeroCost;
    query.sort = options.sort;
    return query;
}

// The options' own item id is never read: the report is of the item given.
Operations::ItemMovementQuery movementQuery(QString itemId, const ItemMovementOptions &options,
                                            const std::optional<Day> &from, const std::optional<Day> &to) {
    // Filled by position, so the order must follow the query's fields. The two days have the same
    // type, so exchanging them would still compile and turn the period round.
    return {std::move(itemId), dayText(from),      dayText(to),          options.storeId,
            options.accountId, options.salesmanId, options.costCentreId, nonEmpty(options.author)};
}

} // namespace

QCoro::Task<QList<S::ItemQuantities>> CompanyBooks::itemQuantities(QList<QString> itemIds) const {
    Operations::ItemQuantities::Input input{.path = path(), .query = {std::move(itemIds)}};
    return askOk(owner->client, &api::Client::itemQuantities, std::move(input));
}

QCoro::Task<S::ItemStock> CompanyBooks::itemStock(QString itemId) const {
    Operations::ItemStock::Input input{.path = {openWorkspace.id, path().companyId, std::move(itemId)}};
    return askOk(owner->client, &api::Client::itemStock, std::move(input));
}

QCoro::Task<S::CostMethod> CompanyBooks::costMethod() const {
    // Goes through the helper because the caller wants one field of the settings, not the whole
    // record that askOk would give back.
    return calling(readCostMethod(owner->client, path()));
}

// Revaluing the whole stock may take long: the call runs on the patient client.
QCoro::Task<void> CompanyBooks::use(S::CostMethod method) const {
    Operations::SaveStockSettings::Input input{.path = path(), .body = {{method}}};
    return askNoContent(owner->patientClient, &api::Client::saveStockSettings, std::move(input));
}

QCoro::Task<S::StockReport> CompanyBooks::stockReport(StockOptions options, std::optional<Day> from,
                                                      std::optional<Day> to) const {
    // The same reportQuery serves stockReportFile, so the screen and the exported file select by
    // one set of rules; a filter added there reaches both.
    Operations::StockReport::Input input{.path = path(), .query = reportQuery(options, from, to)};
    return askOk(owner->client, &api::Client::stockReport, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::stockReportFile(S::StockLayout layout, StockOptions options,
                                                      std::optional<Day> from, std::optional<Day> to,
                                                      S::ReportFormat format) const {
    // The selection is nested whole, by position, between the layout and the format.
    Operations::StockReportFile::Input input{
        .path = path(), .query = {layout, reportQuery(options, from, to), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::stockReportFile, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::orderBySalesFile(S::OrderBySales order, S::ReportFormat format) const {
    Operations::OrderBySalesFile::Input input{
        .path = path(), .query = {format, fileLanguage()}, .body = {std::move(order)}};
    return askFile(owner->client, &api::Client::orderBySalesFile, std::move(input));
}

QCoro::Task<S::MovementReport> CompanyBooks::itemMovement(QString itemId, ItemMovementOptions options,
                                                          std::optional<Day> from,
                                                          std::optional<Day> to) const {
    // movementQuery is shared with itemMovementFile, so the report and its file cover the same
    // item, days and filters when given the same arguments.
    Operations::ItemMovement::Input input{.path = path(),
                                          .query = movementQuery(std::move(itemId), options, from, to)};
    return askOk(owner->client, &api::Client::itemMovement, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::itemMovementFile(QString itemId, ItemMovementOptions options,
                                                       std::optional<Day> from, std::optional<Day> to,
                                                       S::ReportFormat format) const {
    // Format and language are added for the file alone; itemMovement sends the bare selection.
    Operations::ItemMovementFile::Input input{
        .path = path(),
        .query = {movementQuery(std::move(itemId), options, from, to), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::itemMovementFile, std::move(input));
}

} // namespace kit
