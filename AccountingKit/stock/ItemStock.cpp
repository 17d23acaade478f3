// The stock of one item, for the item card.
#include "AccountingKit/Calling.h"
#include "AccountingKit/CompanyBooks.h"
#include "stockreports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

QCoro::Task<S::ItemStock> readItemStock(api::Client client, api::CompanyPath path, QString itemId) {
    // The parameters are values in the coroutine frame, so they last through the wait for the
    // reply even when the caller's own variables are gone; the item id is then moved into the
    // request.
    Operations::ItemStock::Input input{.path = {path.workspaceId, path.companyId, std::move(itemId)}};
    S::ItemStock stock = co_await okBody(client, &api::Client::itemStock, std::move(input));
    co_return stock;
}

} // namespace

QCoro::Task<S::ItemStock> CompanyBooks::itemStock(QString itemId) const {
    return calling(readItemStock(owner->client, path(), std::move(itemId)));
}

} // namespace kit
