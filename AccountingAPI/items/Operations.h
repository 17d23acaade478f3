// Item operations: the listing, one item (read, step, create, update, delete), codes, the item files and
// labels, the item and price imports, the bulk changes, the picture; the item lists and the stores.
#pragma once

#include "accounts/Operations.h"
#include "core/Operation.h"
#include "items/Records.h"
#include "journals/Operations.h"

namespace api::items {
// The largest item picture the books read, and so the largest they upload: 2 MiB.
inline constexpr qint64 pictureMaxBytes = 2'097'152;
} // namespace api::items

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Fills the routes of a single item: reading, updating and deleting it, and both directions of its
// picture. The ids are placed by position, so workspace w, company c and item i give
// /api/v1/workspaces/w/companies/c/items/i, with /picture after it for the picture.
struct ItemPath {
    QString workspaceId;
    QString companyId;
    QString itemId;
    // The order must stay that of the placeholders; with three texts, a swap compiles and only
    // shows as a request for the wrong thing.
    API_FIELDS(ItemPath, workspaceId, companyId, itemId)
};

// Used to update and delete one entry under item-lists/. The path has no place for a kind: the
// entry's id is enough there, whereas CreateItemList, which has no id yet, states the kind through
// ItemListKindQuery.
struct ItemListEntryPath {
    QString workspaceId;
    QString companyId;
    QString entryId;
    API_FIELDS(ItemListEntryPath, workspaceId, companyId, entryId)
};

// Needed by UpdateStore alone, as ListStores and CreateStore work on the whole company and take a
// CompanyPath. No operation for deleting a store is declared here.
struct StorePath {
    QString workspaceId;
    QString companyId;
    QString storeId;
    API_FIELDS(StorePath, workspaceId, companyId, storeId)
};

// In the order the items are sent; absent items are left out, a false `isActive` is sent.
struct ListItemsQuery {
    // Every item of this query is optional, so a default-constructed ListItemsQuery is complete
    // and sends nothing, unlike the invoice list, which has to name a kind.
    std::optional<QString> text = std::nullopt;
    std::optional<QString> listId = std::nullopt;
    std::optional<QString> supplierId = std::nullopt;
    // Absent, true and false are three separate requests: absent puts no condition on the state in
    // the query, while false is sent as a condition. Code that fills or copies this must check for
    // a value and not for truth, or a search for inactive items would lose its condition.
    std::optional<bool> isActive = std::nullopt;
    // Independent of pageSize: each of the two is left out on its own when absent, so a caller who
    // relies on a certain page length should set both.
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    // The order of this list is the order in which the items are sent, so a new field's place here
    // decides its place in the query.
    API_FIELDS(ListItemsQuery, text, listId, supplierId, isActive, page, pageSize)
};

// As with invoices, the step is a fixed route under the company, items/step, and is answered with
// the full ItemView, so stepping through items takes one request each. There is no status to
// narrow it by, unlike InvoiceStepQuery.
struct StepItemQuery {
    // Not optional, so a request always carries a step; a caller that forgets to set it sends the
    // enum's zero value.
    S::ItemStep go{};
    std::optional<QString> from = std::nullopt;
    API_FIELDS(StepItemQuery, go, from)
};

// The code goes in the query because items/by-code is a fixed route with no placeholder of its
// own. The reply is the same ItemView as GetItem gives, so the item's id need not be known
// beforehand nor fetched afterwards.
struct ItemByCodeQuery {
    QString code;
    API_FIELDS(ItemByCodeQuery, code)
};

using ItemsFileQuery = JournalFileQuery;
using ScaleItemsFileQuery = JournalFileQuery;

// Only the language travels in the query; what to print is the LabelOrder in the body, which is
// why ItemLabels is a post although it returns a file. There is no format to choose here.
struct ItemLabelsQuery {
    S::FileLanguage language{};
    API_FIELDS(ItemLabelsQuery, language)
};

using ItemImportQuery = ChartImportQuery;

// The kind is optional for listing: set, it asks for the entries of one kind; absent, the request
// names none. Keep this apart from ItemListKindQuery, where leaving the kind out is not possible.
struct ItemListsQuery {
    std::optional<S::ItemListKind> kind = std::nullopt;
    API_FIELDS(ItemListsQuery, kind)
};

// For CreateItemList, where the kind is required. UpdateItemList sends the same ItemListInput body
// but no query, so this is a choice made when the entry is created.
struct ItemListKindQuery {
    S::ItemListKind kind{};
    API_FIELDS(ItemListKindQuery, kind)
};

} // namespace Operations

// The listing and one item
API_OPERATION(ListItems, "listItems", get, "/api/v1/workspaces/{}/companies/{}/items", CompanyPath,
              ListItemsQuery, NoBody, JsonOk<S::ItemPage>)
API_OPERATION(GetItem, "getItem", get, "/api/v1/workspaces/{}/companies/{}/items/{}", ItemPath, NoQuery,
              NoBody, JsonOk<S::ItemView>)
API_OPERATION(StepItem, "stepItem", get, "/api/v1/workspaces/{}/companies/{}/items/step", CompanyPath,
              StepItemQuery, NoBody, JsonOk<S::ItemView>)
API_OPERATION(CreateItem, "createItem", post, "/api/v1/workspaces/{}/companies/{}/items", CompanyPath,
              NoQuery, JsonBody<S::ItemInput>, JsonOk<S::ItemView>)
API_OPERATION(UpdateItem, "updateItem", put, "/api/v1/workspaces/{}/companies/{}/items/{}", ItemPath, NoQuery,
              JsonBody<S::ItemUpdate>, JsonOk<S::ItemView>)
API_OPERATION(DeleteItem, "deleteItem", delete_, "/api/v1/workspaces/{}/companies/{}/items/{}", ItemPath,
              NoQuery, NoBody, NoContentReply)

// Codes
API_OPERATION(NextItemCode, "nextItemCode", get, "/api/v1/workspaces/{}/companies/{}/items/next-code",
              CompanyPath, NoQuery, NoBody, JsonOk<S::NextItemCode>)
API_OPERATION(ItemByCode, "itemByCode", get, "/api/v1/workspaces/{}/companies/{}/items/by-code", CompanyPath,
              ItemByCodeQuery, NoBody, JsonOk<S::ItemView>)
API_OPERATION(MoveItemCode, "moveItemCode", post, "/api/v1/workspaces/{}/companies/{}/items/move-code",
              CompanyPath, NoQuery, JsonBody<S::ItemCodeMove>, NoContentReply)

// Files and labels, handed over unread
API_OPERATION(ExportItems, "exportItems", get, "/api/v1/workspaces/{}/companies/{}/items/file", CompanyPath,
              ItemsFileQuery, NoBody, FileOk)
API_OPERATION(ScaleItemsFile, "scaleItemsFile", get, "/api/v1/workspaces/{}/companies/{}/items/scale-file",
              CompanyPath, ScaleItemsFileQuery, NoBody, FileOk)
API_OPERATION(ItemLabels, "itemLabels", post, "/api/v1/workspaces/{}/companies/{}/items/labels", CompanyPath,
              ItemLabelsQuery, JsonBody<S::LabelOrder>, FileOk)

// Imports
API_OPERATION(ImportItems, "importItems", post, "/api/v1/workspaces/{}/companies/{}/items/import",
              CompanyPath, ItemImportQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(ImportItemPrices, "importItemPrices", post,
              "/api/v1/workspaces/{}/companies/{}/items/prices/import", CompanyPath, ItemImportQuery,
              BinaryBody, JsonOk<S::ImportResult>)

// Bulk changes
API_OPERATION(RepriceItems, "repriceItems", put, "/api/v1/workspaces/{}/companies/{}/items/prices",
              CompanyPath, NoQuery, JsonBody<QList<S::ItemRepricing>>, NoContentReply)
API_OPERATION(ChangeItems, "changeItems", post, "/api/v1/workspaces/{}/companies/{}/items/change",
              CompanyPath, NoQuery, JsonBody<S::ItemsChange>, JsonOk<S::ItemsChanged>)
API_OPERATION(DiscountItems, "discountItems", post, "/api/v1/workspaces/{}/companies/{}/items/discount",
              CompanyPath, NoQuery, JsonBody<S::ItemDiscount>, JsonOk<S::ItemsChanged>)
API_OPERATION(MergeItems, "mergeItems", post, "/api/v1/workspaces/{}/companies/{}/items/merge", CompanyPath,
              NoQuery, JsonBody<S::ItemMerge>, NoContentReply)

// The picture: a byte stream both ways; an item without one answers 404 without a body.
API_OPERATION(ItemPicture, "itemPicture", get, "/api/v1/workspaces/{}/companies/{}/items/{}/picture",
              ItemPath, NoQuery, NoBody, PictureOk)
API_OPERATION(SaveItemPicture, "saveItemPicture", put, "/api/v1/workspaces/{}/companies/{}/items/{}/picture",
              ItemPath, NoQuery, BinaryBody, NoContentReply)

// Item lists
API_OPERATION(ListItemLists, "listItemLists", get, "/api/v1/workspaces/{}/companies/{}/item-lists",
              CompanyPath, ItemListsQuery, NoBody, JsonOk<QList<S::ItemListInfo>>)
API_OPERATION(CreateItemList, "createItemList", post, "/api/v1/workspaces/{}/companies/{}/item-lists",
              CompanyPath, ItemListKindQuery, JsonBody<S::ItemListInput>, JsonOk<S::ItemListInfo>)
API_OPERATION(UpdateItemList, "updateItemList", put, "/api/v1/workspaces/{}/companies/{}/item-lists/{}",
              ItemListEntryPath, NoQuery, JsonBody<S::ItemListInput>, JsonOk<S::ItemListInfo>)
API_OPERATION(DeleteItemList, "deleteItemList", delete_, "/api/v1/workspaces/{}/companies/{}/item-lists/{}",
              ItemListEntryPath, NoQuery, NoBody, NoContentReply)

// Stores
API_OPERATION(ListStores, "listStores", get, "/api/v1/workspaces/{}/companies/{}/stores", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::StoreInfo>>)
API_OPERATION(CreateStore, "createStore", post, "/api/v1/workspaces/{}/companies/{}/stores", CompanyPath,
              NoQuery, JsonBody<S::StoreInput>, JsonOk<S::StoreInfo>)
API_OPERATION(UpdateStore, "updateStore", put, "/api/v1/workspaces/{}/companies/{}/stores/{}", StorePath,
              NoQuery, JsonBody<S::StoreInput>, JsonOk<S::StoreInfo>)
