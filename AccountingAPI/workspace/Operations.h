// Workspace administration operations: the companies and the currencies of a workspace.
#pragma once

#include "core/Operation.h"
#include "records/Identity.h"
#include "workspace/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;
} // namespace Operations

API_OPERATION(ListCompanies, "listCompanies", get, "/api/v1/workspaces/{}/companies", WorkspacePath, NoQuery,
              NoBody, JsonOk<QList<S::CompanyInfo>>)
API_OPERATION(ListCurrencies, "listCurrencies", get, "/api/v1/workspaces/{}/currencies", WorkspacePath,
              NoQuery, NoBody, JsonOk<QList<S::CurrencyInfo>>)
