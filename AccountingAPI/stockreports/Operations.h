// Stock report operations: so far, the stock of one item in all stores.
#pragma once

#include "core/Operation.h"
#include "stockreports/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct StockItemPath {
    QString workspaceId;
    QString companyId;
    QString itemId;
    API_FIELDS(StockItemPath, workspaceId, companyId, itemId)
};

} // namespace Operations

API_OPERATION(ItemStock, "itemStock", get, "/api/v1/workspaces/{}/companies/{}/stock/items/{}", StockItemPath,
              NoQuery, NoBody, JsonOk<S::ItemStock>)
