// Stores, the user's defaults, items (lookup, keeping, pictures, bulk changes, merging, codes) and the
// item lists.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/stock/ItemCards.h"
#include "company/Operations.h"
#include "items/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

QCoro::Task<QString> proposedCode(api::Client client, Operations::NextItemCode::Input input) {
    const S::NextItemCode next = co_await okBody(client, &api::Client::nextItemCode, std::move(input));
    co_return next.code;
}

template <class Input, class Output>
QCoro::Task<qint64> changedCount(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                 Input input) {
    const S::ItemsChanged changed = co_await okBody(client, method, std::move(input));
    co_return qint64(changed.count);
}

// Only a 404 means the item has no picture: a 500, a refusal or a cut connection is an error.
QCoro::Task<std::optional<QByteArray>> readPicture(api::Client client, Operations::ItemPath path) {
    Operations::ItemPicture::Input input{.path = std::move(path)};
    std::optional<Operations::ItemPicture::Output> output;
    try {
        output = co_await client.itemPicture(std::move(input));
    } catch (...) {
        const std::exception_ptr error = api::unwrapClientError(std::current_exception());
        const auto *server = api::errorAs<ServerError>(error);
        if (!server || server->status != 404)
            std::rethrow_exception(error);
    }
    if (!output || output->holds<Operations::ItemPicture::Output::NotFound>())
        co_return std::nullopt;
    const api::ByteStream stream = output->ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::items::pictureMaxBytes);
    co_return bytes;
}

// A picture the books could not read back is never stored.
QCoro::Task<void> writePicture(api::Client client, Operations::ItemPath path,
                               std::optional<QByteArray> picture) {
    checkPicture(picture, api::items::pictureMaxBytes);
    Operations::SaveItemPicture::Input input{
        .path = std::move(path), .body = {api::ByteStream::fromData(picture.value_or(QByteArray()))}};
    co_await noContent(client, &api::Client::saveItemPicture, std::move(input));
}

QCoro::Task<S::ItemPage> listedItems(api::Client client, api::CompanyPath path, ItemSearch search,
                                     qint64 page, qint64 pageSize) {
    Operations::ListItems::Input input{.path = std::move(path)};
    if (!search.text.isEmpty())
        input.query.text = Digits::latin(search.text);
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
    Operations::UpdateItem::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                        .body = {{over->version, std::move(item)}}};
    return askOk(owner->client, &api::Client::updateItem, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteItem(QString itemId) const {
    Operations::DeleteItem::Input input{.path = {openWorkspace.id, path().companyId, std::move(itemId)}};
    return askNoContent(owner->client, &api::Client::deleteItem, std::move(input));
}

QCoro::Task<void> CompanyBooks::reprice(QList<S::ItemRepricing> prices) const {
    Operations::RepriceItems::Input input{.path = path(), .body = {std::move(prices)}};
    return askNoContent(owner->client, &api::Client::repriceItems, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::itemsFile(S::ReportFormat format) const {
    Operations::ExportItems::Input input{.path = path(), .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::exportItems, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::itemLabels(S::LabelOrder order) const {
    Operations::ItemLabels::Input input{
        .path = path(), .query = {fileLanguage()}, .body = {std::move(order)}};
    return askFile(owner->client, &api::Client::itemLabels, std::move(input));
}

QCoro::Task<S::ImportResult> CompanyBooks::importItems(QByteArray file, bool checkOnly) const {
    Operations::ImportItems::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importItems, std::move(input));
}

QCoro::Task<S::ImportResult> CompanyBooks::importItemPrices(QByteArray file, bool checkOnly) const {
    Operations::ImportItemPrices::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importItemPrices, std::move(input));
}

QCoro::Task<std::optional<QByteArray>> CompanyBooks::picture(QString itemId) const {
    return calling(readPicture(owner->client, {openWorkspace.id, path().companyId, std::move(itemId)}));
}

QCoro::Task<void> CompanyBooks::savePicture(std::optional<QByteArray> picture, QString itemId) const {
    return calling(writePicture(owner->client, {openWorkspace.id, path().companyId, std::move(itemId)},
                                std::move(picture)));
}

QCoro::Task<qint64> CompanyBooks::discount(QString listId, Decimal percent) const {
    Operations::DiscountItems::Input input{.path = path(),
                                           .body = {{std::move(listId), Amount::api(percent)}}};
    return calling(changedCount(owner->client, &api::Client::discountItems, std::move(input)));
}

QCoro::Task<qint64> CompanyBooks::change(QList<QString> itemIds, S::ItemsChangeOf what,
                                         std::optional<QString> entry, std::optional<Decimal> value) const {
    Operations::ChangeItems::Input input{
        .path = path(), .body = {{std::move(itemIds), what, std::move(entry), decimalText(value)}}};
    return calling(changedCount(owner->client, &api::Client::changeItems, std::move(input)));
}

// ---- Merging and code moves

QCoro::Task<void> CompanyBooks::mergeItems(QString itemId, QString intoItemId) const {
    Operations::MergeItems::Input input{.path = path(), .body = {{std::move(itemId), std::move(intoItemId)}}};
    return askNoContent(owner->client, &api::Client::mergeItems, std::move(input));
}

QCoro::Task<void> CompanyBooks::moveItemCode(QString code, QString toItemId) const {
    Operations::MoveItemCode::Input input{.path = path(),
                                          .body = {{Digits::latin(code), std::move(toItemId)}}};
    return askNoContent(owner->client, &api::Client::moveItemCode, std::move(input));
}

// ---- Item lists

QCoro::Task<QList<S::ItemListInfo>> CompanyBooks::itemLists() const {
    Operations::ListItemLists::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listItemLists, std::move(input));
}

QCoro::Task<S::ItemListInfo> CompanyBooks::addToList(S::ItemListKind kind, S::ItemListInput entry) const {
    Operations::CreateItemList::Input input{.path = path(), .query = {kind}, .body = {std::move(entry)}};
    return askOk(owner->client, &api::Client::createItemList, std::move(input));
}

QCoro::Task<void> CompanyBooks::changeList(QString entryId, S::ItemListInput entry) const {
    Operations::UpdateItemList::Input input{.path = {openWorkspace.id, path().companyId, std::move(entryId)},
                                            .body = {std::move(entry)}};
    return askOkVoid(owner->client, &api::Client::updateItemList, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteFromList(QString entryId) const {
    Operations::DeleteItemList::Input input{.path = {openWorkspace.id, path().companyId, std::move(entryId)}};
    return askNoContent(owner->client, &api::Client::deleteItemList, std::move(input));
}

} // namespace kit
