// The bulk item changes (prices, discounts, changes, merging) and the item lists.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "items/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Turns a bulk call's reply into the number of items the server reports as changed. Input is
// deduced from both the method pointer and the argument, so the two must match exactly. The client
// and the input are held by value in the coroutine frame, so nothing here points back to the books
// across the wait.
template <class Input, class Output>
QCoro::Task<qint64> changedCount(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                 Input input) {
    const S::ItemsChanged changed = co_await okBody(client, method, std::move(input));
    co_return qint64(changed.count);
}

} // namespace

// ---- Bulk changes

QCoro::Task<void> CompanyBooks::reprice(QList<S::ItemRepricing> prices) const {
    Operations::RepriceItems::Input input{.path = path(), .body = {std::move(prices)}};
    return askNoContent(owner->client, &api::Client::repriceItems, std::move(input));
}

QCoro::Task<qint64> CompanyBooks::discount(QString listId, Decimal percent) const {
    // The body is filled by position: the list's id first, then the percent as the API's decimal
    // text.
    Operations::DiscountItems::Input input{.path = path(),
                                           .body = {{std::move(listId), Amount::api(percent)}}};
    return calling(changedCount(owner->client, &api::Client::discountItems, std::move(input)));
}

QCoro::Task<qint64> CompanyBooks::change(QList<QString> itemIds, S::ItemsChangeOf what,
                                         std::optional<QString> entry, std::optional<Decimal> value) const {
    // Which of `entry` and `value` is filled is up to the caller: both go on as given beside
    // `what`, and an absent one stays absent.
    Operations::ChangeItems::Input input{
        .path = path(), .body = {{std::move(itemIds), what, std::move(entry), decimalText(value)}}};
    return calling(changedCount(owner->client, &api::Client::changeItems, std::move(input)));
}

// ---- Merging

QCoro::Task<void> CompanyBooks::mergeItems(QString itemId, QString intoItemId) const {
    // Both ids are plain strings, so swapping them would still compile but reverse the merge: the
    // item to be merged comes first, the one it goes into second.
    Operations::MergeItems::Input input{.path = path(), .body = {{std::move(itemId), std::move(intoItemId)}}};
    return askNoContent(owner->client, &api::Client::mergeItems, std::move(input));
}

// ---- Item lists

QCoro::Task<QList<S::ItemListInfo>> CompanyBooks::itemLists() const {
    Operations::ListItemLists::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listItemLists, std::move(input));
}

QCoro::Task<S::ItemListInfo> CompanyBooks::addToList(S::ItemListKind kind, S::ItemListInput entry) const {
    // Only adding names the kind of list; changeList and deleteFromList address an existing entry
    // by its id alone.
    Operations::CreateItemList::Input input{.path = path(), .query = {kind}, .body = {std::move(entry)}};
    return askOk(owner->client, &api::Client::createItemList, std::move(input));
}

QCoro::Task<void> CompanyBooks::changeList(QString entryId, S::ItemListInput entry) const {
    // An entry's path has a third part, its own id, so it is spelled out here instead of reusing
    // path() whole.
    Operations::UpdateItemList::Input input{.path = {openWorkspace.id, path().companyId, std::move(entryId)},
                                            .body = {std::move(entry)}};
    return askOkVoid(owner->client, &api::Client::updateItemList, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteFromList(QString entryId) const {
    Operations::DeleteItemList::Input input{.path = {openWorkspace.id, path().companyId, std::move(entryId)}};
    return askNoContent(owner->client, &api::Client::deleteItemList, std::move(input));
}

} // namespace kit
