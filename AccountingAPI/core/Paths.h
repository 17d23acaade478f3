// Path parameters that most operations share: the workspace, and the company inside it.
#pragma once

#include "core/Record.h"

namespace api {

struct WorkspacePath {
    QString workspaceId;
    API_FIELDS(WorkspacePath, workspaceId)
};

struct CompanyPath {
    QString workspaceId;
    QString companyId;
    API_FIELDS(CompanyPath, workspaceId, companyId)
};

} // namespace api
