// Stores, the user's defaults, and items: listing, reading, stepping, keeping and their codes. The item
// files, imports and pictures are in ItemFiles.cpp, the bulk changes and the item lists in ItemChanges.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/stock/ItemCards.h"
#include "company/Operations.h"
#include "items/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Unpacks the bare code from the reply record, which askOk would hand back whole, and so needs a
// coroutine of its own.
QCoro::Task<QString> proposedCode(api::Client client, Operations::NextItemCode::Input input) {
    const S::NextItemCode next = co_await okBody(client, &api::Client::nextItemCode, std::move(input));
    co_return next.code;
}

// Builds the request inside the coroutine, so the range checks on page and pageSize happen in the
// task that calling receives, not in CompanyBooks::items itself.
QCoro::Task<S::ItemPage> listedItems(api::Client client, api::CompanyPath path, ItemSearch search,
                                     qint64 page, qint64 pageSize) {
    Operations::ListItems::Input input{.path = std::move(path)};
    // An empty text leaves the filter unset instead of sending an empty one; typed digits are made
    // Latin before the search.
    if (!search.text.isEmpty())
        input.query.text = Digits::latin(search.text);
    // Both numbers are qint64 here and go through int32Item, which gets the field's name along
    // with the value.
    input.query.page = int32Item("page", page);
    input.query.pageSize = int32Item("pageSize", pageSize);
    S::ItemPage found = co_await okBody(client, &api::Client::listItems, std::move(input));
    co_return found;
}

} // namespace

// ---- Stores and the user's defaults

QCoro::Task<QList<S::StoreInfo>> CompanyBooks::stores() const {
    Operations::ListStores::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listStores, std::move(input));
}

QCoro::Task<void> CompanyBooks::save(S::StoreInput store, std::optional<QString> over) const {
    // No `over` means a new store. Otherwise `over` is the id of the store to update, and no
    // version goes along, unlike when an item is saved.
    if (!over) {
        Operations::CreateStore::Input input{.path = path(), .body = {std::move(store)}};
        return askOkVoid(owner->client, &api::Client::createStore, std::move(input));
    }
    Operations::UpdateStore::Input input{.path = {openWorkspace.id, path().companyId, std::move(*over)},
                                         .body = {std::move(store)}};
    return askOkVoid(owner->client, &api::Client::updateStore, std::move(input));
}

QCoro::Task<QList<S::UserDefaultsInfo>> CompanyBooks::userDefaults() const {
    Operations::ListUserDefaults::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listUserDefaults, std::move(input));
}

// The user's default store wins while it is active; if it is inactive, absent from the list or not
// set, the first active store in list order is taken. With A inactive and B and C active, a
// default of C gives C and a default of A gives B. An empty list, or one with no active store,
// gives nothing.
std::optional<S::StoreInfo> CompanyBooks::ownStore(const QList<S::StoreInfo> &stores) const {
    const std::optional<S::UserDefaultsInfo> defaults = mine();
    if (defaults && defaults->storeId)
        for (const S::StoreInfo &store : stores)
            if (store.isActive && store.id == *defaults->storeId)
                return store;
    for (const S::StoreInfo &store : stores)
        if (store.isActive)
            return store;
    return std::nullopt;
}

// ---- Item lookup

QCoro::Task<S::ItemPage> CompanyBooks::items(ItemSearch search, qint64 page, qint64 pageSize) const {
    return calling(listedItems(owner->client, path(), std::move(search), page, pageSize));
}

QCoro::Task<S::ItemView> CompanyBooks::item(QString itemId) const {
    Operations::GetItem::Input input{.path = {openWorkspace.id, path().companyId, std::move(itemId)}};
    return askOk(owner->client, &api::Client::getItem, std::move(input));
}

QCoro::Task<S::ItemView> CompanyBooks::item(S::ItemStep step, std::optional<QString> from) const {
    // `from` is passed on even when absent, so where a step without a starting item begins is left
    // to the server.
    Operations::StepItem::Input input{.path = path(), .query = {step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepItem, std::move(input));
}

QCoro::Task<S::ItemView> CompanyBooks::itemByCode(QString code) const {
    Operations::ItemByCode::Input input{.path = path(), .query = {Digits::latin(code)}};
    return askOk(owner->client, &api::Client::itemByCode, std::move(input));
}

// ---- Item keeping

QCoro::Task<QString> CompanyBooks::nextItemCode() const {
    Operations::NextItemCode::Input input{.path = path()};
    return calling(proposedCode(owner->client, std::move(input)));
}

QCoro::Task<S::ItemView> CompanyBooks::save(S::ItemInput item, std::optional<S::ItemView> over) const {
    if (!over) {
        Operations::CreateItem::Input input{.path = path(), .body = {std::move(item)}};
        return askOk(owner->client, &api::Client::createItem, std::move(input));
    }
    // The id and the version both come from the view passed in, with no fresh read, so `over` must
    // be the view the edit started from.
    Operations::UpdateItem::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                        .body = {{over->version, std::move(item)}}};
    return askOk(owner->client, &api::Client::updateItem, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteItem(QString itemId) const {
    Operations::DeleteItem::Input input{.path = {openWorkspace.id, path().companyId, std::move(itemId)}};
    return askNoContent(owner->client, &api::Client::deleteItem, std::move(input));
}

// ---- Code moves

QCoro::Task<void> CompanyBooks::moveItemCode(QString code, QString toItemId) const {
    // The code is normalised just as in itemByCode, so the same typed code means the same thing
    // when looking an item up and when moving its code.
    Operations::MoveItemCode::Input input{.path = path(),
                                          .body = {{Digits::latin(code), std::move(toItemId)}}};
    return askNoContent(owner->client, &api::Client::moveItemCode, std::move(input));
}

} // namespace kit
