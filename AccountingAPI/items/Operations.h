// Item operations: so far the scale items file the menu exports.
#pragma once

#include "core/Operation.h"
#include "items/Records.h"
#include "journals/Operations.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

using ScaleItemsFileQuery = JournalFileQuery;
} // namespace Operations

API_OPERATION(ScaleItemsFile, "scaleItemsFile", get, "/api/v1/workspaces/{}/companies/{}/items/scale-file",
              CompanyPath, ScaleItemsFileQuery, NoBody, FileOk)
