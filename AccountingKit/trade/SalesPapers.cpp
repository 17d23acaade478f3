// Sales routes, goods exchanges and sale-button pages (each fetched, stepped, saved, deleted and printed),
// and the sales papers report of one kind of them.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "salespapers/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

using drafts::nonEmpty;

} // namespace

// ---- Sales routes

QCoro::Task<S::SalesRouteView> CompanyBooks::salesRoute(QString routeId) const {
    // The path of a single route has three parts, so it is put together here: the open workspace,
    // the company id taken out of path(), and the route's own id. Calls that concern no single
    // paper pass path() whole.
    Operations::GetSalesRoute::Input input{.path = {openWorkspace.id, path().companyId, std::move(routeId)}};
    return askOk(owner->client, &api::Client::getSalesRoute, std::move(input));
}

// Overloads share the name: a text argument fetches by id, a step argument moves through the
// routes.
QCoro::Task<S::SalesRouteView> CompanyBooks::salesRoute(S::InvoiceStep step,
                                                        std::optional<QString> from) const {
    // An absent `from` is passed on as absent; no starting point is chosen on this side.
    Operations::StepSalesRoute::Input input{.path = path(), .query = {step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepSalesRoute, std::move(input));
}

// `over` alone decides between a new route and a change: without it the route is created, with it
// the route of that view is updated.
QCoro::Task<S::SalesRouteView> CompanyBooks::save(S::SalesRouteInput route,
                                                  std::optional<S::SalesRouteView> over) const {
    if (!over) {
        Operations::CreateSalesRoute::Input input{.path = path(), .body = {std::move(route)}};
        return askOk(owner->client, &api::Client::createSalesRoute, std::move(input));
    }
    // Only the id and the version are taken from `over`; the content comes from `route` alone.
    // Pass the view the edit started from, because its version is the one the server receives,
    // even if the route has been fetched again since.
    Operations::UpdateSalesRoute::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                              .body = {{over->version, std::move(route)}}};
    return askOk(owner->client, &api::Client::updateSalesRoute, std::move(input));
}

// The id is all that is sent: unlike an update, a delete carries no version.
QCoro::Task<void> CompanyBooks::deleteSalesRoute(QString routeId) const {
    Operations::DeleteSalesRoute::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(routeId)}};
    return askNoContent(owner->client, &api::Client::deleteSalesRoute, std::move(input));
}

// The caller picks the format but not the language, which is read from fileLanguage() when the
// request is built.
QCoro::Task<QByteArray> CompanyBooks::salesRouteFile(QString routeId, S::ReportFormat format) const {
    Operations::SalesRouteFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(routeId)},
                                            .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::salesRouteFile, std::move(input));
}

// ---- Goods exchanges

QCoro::Task<S::ExchangeView> CompanyBooks::exchange(QString exchangeId) const {
    // The id is moved into the request, so `exchangeId` must not be read after this line.
    Operations::GetExchange::Input input{.path = {openWorkspace.id, path().companyId, std::move(exchangeId)}};
    return askOk(owner->client, &api::Client::getExchange, std::move(input));
}

// The step type is the same InvoiceStep that routes and button pages use, so a change to its
// values reaches the three kinds of paper.
QCoro::Task<S::ExchangeView> CompanyBooks::exchange(S::InvoiceStep step, std::optional<QString> from) const {
    Operations::StepExchange::Input input{.path = path(), .query = {step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepExchange, std::move(input));
}

// The type of the first argument picks this overload among the other `save` methods, so a caller
// passes an ExchangeInput even when it changes an existing exchange.
QCoro::Task<S::ExchangeView> CompanyBooks::save(S::ExchangeInput exchange,
                                                std::optional<S::ExchangeView> over) const {
    if (!over) {
        Operations::CreateExchange::Input input{.path = path(), .body = {std::move(exchange)}};
        return askOk(owner->client, &api::Client::createExchange, std::move(input));
    }
    // The outer braces fill the body, the inner ones the version and the input, in that order. The
    // create request above has no version to send, so it wraps the input just once.
    Operations::UpdateExchange::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                            .body = {{over->version, std::move(exchange)}}};
    return askOk(owner->client, &api::Client::updateExchange, std::move(input));
}

// Gives nothing back on success, so a caller that shows the exchange has to move on to another one
// itself.
QCoro::Task<void> CompanyBooks::deleteExchange(QString exchangeId) const {
    Operations::DeleteExchange::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(exchangeId)}};
    return askNoContent(owner->client, &api::Client::deleteExchange, std::move(input));
}

// The bytes come back alone, without a type; the caller knows the type from the `format` it asked
// for.
QCoro::Task<QByteArray> CompanyBooks::exchangeFile(QString exchangeId, S::ReportFormat format) const {
    Operations::ExchangeFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(exchangeId)},
                                          .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::exchangeFile, std::move(input));
}

// ---- Sale-button pages

QCoro::Task<QList<S::ButtonPageView>> CompanyBooks::buttonPages() const {
    // No filter and no page number go with this request; the reply is handed over as one list.
    Operations::ListButtonPages::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listButtonPages, std::move(input));
}

QCoro::Task<S::ButtonPageView> CompanyBooks::buttonPage(QString pageId) const {
    Operations::GetButtonPage::Input input{.path = {openWorkspace.id, path().companyId, std::move(pageId)}};
    return askOk(owner->client, &api::Client::getButtonPage, std::move(input));
}

// Neighbouring pages are found by the server from `step` and `from`; nothing is looked up in the
// list that buttonPages returns.
QCoro::Task<S::ButtonPageView> CompanyBooks::buttonPage(S::InvoiceStep step,
                                                        std::optional<QString> from) const {
    Operations::StepButtonPage::Input input{.path = path(), .query = {step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepButtonPage, std::move(input));
}

// Returns the view from the server's reply in both cases. Its version is the one to hand in as
// `over` at the next save, in place of the view used for this one.
QCoro::Task<S::ButtonPageView> CompanyBooks::save(S::ButtonPageInput page,
                                                  std::optional<S::ButtonPageView> over) const {
    if (!over) {
        Operations::CreateButtonPage::Input input{.path = path(), .body = {std::move(page)}};
        return askOk(owner->client, &api::Client::createButtonPage, std::move(input));
    }
    Operations::UpdateButtonPage::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                              .body = {{over->version, std::move(page)}}};
    return askOk(owner->client, &api::Client::updateButtonPage, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteButtonPage(QString pageId) const {
    Operations::DeleteButtonPage::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(pageId)}};
    return askNoContent(owner->client, &api::Client::deleteButtonPage, std::move(input));
}

// The server renders the page it has stored under this id, so changes not yet saved are not part
// of the request.
QCoro::Task<QByteArray> CompanyBooks::buttonPageFile(QString pageId, S::ReportFormat format) const {
    Operations::ButtonPageFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(pageId)},
                                            .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::buttonPageFile, std::move(input));
}

// ---- The sales papers report

QCoro::Task<S::TableView> CompanyBooks::salesPapers(S::SalesPaper paper, std::optional<Day> from,
                                                    std::optional<Day> to, QString text) const {
    // The kind of paper is part of the path, while the filters go in the query. The query is
    // filled by position and both days have the same type: exchanging them would still compile and
    // turn the period round.
    Operations::SalesPapers::Input input{
        .path = {openWorkspace.id, path().companyId, paper},
        .query = {isoOf(from), isoOf(to), nonEmpty(text), fileLanguage()}};
    return askOk(owner->client, &api::Client::salesPapers, std::move(input));
}

// Takes the same filters as salesPapers, so equal arguments ask for the same rows as table and as
// file. The format stands between the text and the language here, so the two brace lists are not
// interchangeable.
QCoro::Task<QByteArray> CompanyBooks::salesPapersFile(S::SalesPaper paper, std::optional<Day> from,
                                                      std::optional<Day> to, QString text,
                                                      S::ReportFormat format) const {
    Operations::SalesPapersFile::Input input{
        .path = {openWorkspace.id, path().companyId, paper},
        .query = {isoOf(from), isoOf(to), nonEmpty(text), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::salesPapersFile, std::move(input));
}

} // namespace kit
