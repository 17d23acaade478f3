// The sales dashboard of a day, one customer's own prices, and item offers: listed, saved, extended,
// printed and read from a sheet.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "orders/Operations.h"
#include "salesreports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Makes an unset text and an empty one the same, so that a cleared field does not become a
// criterion: "" gives nothing, while "A1" and even a single blank come back unchanged.
std::optional<QString> setText(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

// The one translation of an offer filter, shared by listing, extending and printing. With the same
// filter, all three send the same criteria, so what is extended is described just as what was
// listed. A new filter field has to be added here to take effect in any of them.
Operations::OfferFilterQuery filterQuery(const OfferFilter &filter) {
    Operations::OfferFilterQuery query;
    query.itemId = filter.itemId;
    query.code = setText(filter.code);
    query.name = setText(filter.name);
    query.startFrom = isoOf(filter.startFrom);
    query.startTo = isoOf(filter.startTo);
    query.endFrom = isoOf(filter.endFrom);
    query.endTo = isoOf(filter.endTo);
    query.quantityFrom = decimalText(filter.quantityFrom);
    query.quantityTo = decimalText(filter.quantityTo);
    return query;
}

// Unwraps the count from the answer record, so callers get a plain number.
QCoro::Task<qint64> extendedCount(api::Client client, Operations::ExtendOffers::Input input) {
    const S::OffersExtended extended = co_await okBody(client, &api::Client::extendOffers, std::move(input));
    co_return qint64(extended.count);
}

} // namespace

QCoro::Task<S::DashboardView> CompanyBooks::dashboard(Day day) const {
    Operations::Dashboard::Input input{.path = path(), .query = {day.iso()}};
    return askOk(owner->client, &api::Client::dashboard, std::move(input));
}

QCoro::Task<QList<S::CustomerPriceView>> CompanyBooks::customerPrices(QString accountId) const {
    Operations::ListCustomerPrices::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::listCustomerPrices, std::move(input));
}

// The account in the path selects the customer; the query holds only the format and the language
// of the file.
QCoro::Task<QByteArray> CompanyBooks::customerPricesFile(QString accountId, S::ReportFormat format) const {
    Operations::CustomerPricesFile::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)},
        .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::customerPricesFile, std::move(input));
}

// Sends the sheet's bytes as the body and returns what was read from it. No save is made from
// here: keeping the prices takes a separate call of saveCustomerPrices.
QCoro::Task<S::CustomerPriceFile> CompanyBooks::readCustomerPrices(QString accountId, QByteArray file) const {
    Operations::ReadCustomerPrices::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)},
        .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readCustomerPrices, std::move(input));
}

// The body is the list exactly as given, and an empty list is sent too, not skipped.
QCoro::Task<void> CompanyBooks::saveCustomerPrices(QString accountId,
                                                   QList<S::CustomerPriceInput> prices) const {
    Operations::SaveCustomerPrices::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}, .body = {std::move(prices)}};
    // Only the answer with the saved prices counts as saved: another reply must not pass for a saved list.
    return askOkVoid(owner->client, &api::Client::saveCustomerPrices, std::move(input));
}

QCoro::Task<QList<S::OfferView>> CompanyBooks::offers(OfferFilter filter) const {
    Operations::ListOffers::Input input{.path = path(), .query = filterQuery(filter)};
    return askOk(owner->client, &api::Client::listOffers, std::move(input));
}

// New or changed offers and the ids to remove travel in one request. The two lists correspond to
// the two that offerChanges fills; both are sent even when empty, so a caller with nothing to save
// should not call.
QCoro::Task<void> CompanyBooks::saveOffers(QList<S::OfferInput> offers, QList<QString> removed) const {
    Operations::SaveOffers::Input input{.path = path(), .body = {{std::move(offers), std::move(removed)}}};
    return askOkVoid(owner->client, &api::Client::saveOffers, std::move(input));
}

// Sends the new day beside the filter's criteria. The offers themselves are not passed, so only
// the filter limits the request: one with nothing set sends no criterion besides the day. The
// result is the count the server reports.
QCoro::Task<qint64> CompanyBooks::extendOffers(OfferFilter filter, Day until) const {
    Operations::ExtendOffers::Input input{.path = path(), .query = {filterQuery(filter), until.iso()}};
    return calling(extendedCount(owner->client, std::move(input)));
}

// Takes the filter, not a list of offers, so edits not yet saved are no part of the request.
QCoro::Task<QByteArray> CompanyBooks::offersFile(OfferFilter filter, S::ReportFormat format) const {
    Operations::OffersFile::Input input{.path = path(),
                                        .query = {filterQuery(filter), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::offersFile, std::move(input));
}

// Returns the content read from the sheet without saving it; saveOffers is a separate step.
QCoro::Task<S::OfferFile> CompanyBooks::readOffers(QByteArray file) const {
    Operations::ReadOffers::Input input{.path = path(), .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readOffers, std::move(input));
}

} // namespace kit
