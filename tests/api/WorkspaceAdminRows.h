// The workspace administration operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "workspace/Operations.h"

namespace workspace_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

class WorkspaceAdminTest : public ApiFixture {};

using Call = OperationCall;

// An identifier that needs escaping, so that each row shows the placeholder filled in its place.
inline const api::WorkspacePath workspace{QStringLiteral("w 1")};
inline const std::string prefix = "/api/v1/workspaces/w%201";

inline const std::string userJson =
    R"({"id":"u1","username":"sam","displayName":"Sam","isActive":true,"isAdmin":false,"extra":1})";
inline const std::string roleJson =
    R"({"id":"r1","name":"Sales","isAdministrator":false,"permissions":["sales.view"]})";
inline const std::string companyJson = R"({"id":"c1","code":"01","nameAr":"شركة","baseCurrency":"JOD",)"
                                       R"("requireApproval":false,"permissions":[]})";
inline const std::string backupJson =
    R"({"name":"b7","at":"2024-03-01T09:00:00.000Z","bytes":5000000000,"isAway":true})";
inline const std::string planJson = R"({"days":3,"isLate":true,"hasStorage":false,"later":"ignored"})";

inline const RowsUnder row(prefix);

inline S::RoleInput role() {
    return {QStringLiteral("Sales"), {}, false, std::nullopt, std::nullopt, QStringLiteral("12.50")};
}

} // namespace workspace_testing
