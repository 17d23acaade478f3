// Company setup operations: the company's branches and the signed-in user's own defaults.
#pragma once

#include "company/Records.h"
#include "core/Operation.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;
} // namespace Operations

API_OPERATION(ListBranches, "listBranches", get, "/api/v1/workspaces/{}/companies/{}/branches", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::BranchInfo>>)
API_OPERATION(MyDefaults, "myDefaults", get, "/api/v1/workspaces/{}/companies/{}/user-defaults/mine",
              CompanyPath, NoQuery, NoBody, JsonOk<S::UserDefaultsInfo>)
