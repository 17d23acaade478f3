// Workspace administration operations: users, roles and the permission catalogue, companies and
// currencies, backups and their plan, and the workspace's own audit log.
#pragma once

#include "core/Operation.h"
#include "records/Identity.h"
#include "records/Shared.h"
#include "workspace/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct WorkspaceUserPath {
    QString workspaceId;
    QString userId;
    API_FIELDS(WorkspaceUserPath, workspaceId, userId)
};

struct RolePath {
    QString workspaceId;
    QString roleId;
    API_FIELDS(RolePath, workspaceId, roleId)
};

struct BackupPath {
    QString workspaceId;
    QString name;
    API_FIELDS(BackupPath, workspaceId, name)
};

// The workspace log's filter, in the order the items are sent; absent items are left out. `until` is the
// paging mark: the moment of the last entry already held.
struct WorkspaceAuditQuery {
    std::optional<QString> entityId = std::nullopt;
    std::optional<QString> userId = std::nullopt;
    std::optional<QString> entityType = std::nullopt;
    std::optional<QString> verb = std::nullopt;
    std::optional<QDateTime> from = std::nullopt;
    std::optional<QDateTime> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<QString> requestId = std::nullopt;
    std::optional<QDateTime> until = std::nullopt;
    API_FIELDS(WorkspaceAuditQuery, entityId, userId, entityType, verb, from, to, text, requestId, until)
};

} // namespace Operations

// Users
API_OPERATION(ListUsers, "listUsers", get, "/api/v1/workspaces/{}/users", WorkspacePath, NoQuery, NoBody,
              JsonOk<QList<S::UserInfo>>)
API_OPERATION(CreateUser, "createUser", post, "/api/v1/workspaces/{}/users", WorkspacePath, NoQuery,
              JsonBody<S::NewUser>, JsonOk<S::UserInfo>)
API_OPERATION(UpdateUser, "updateUser", put, "/api/v1/workspaces/{}/users/{}", WorkspaceUserPath, NoQuery,
              JsonBody<S::UserChange>, NoContentReply)
API_OPERATION(ResetPassword, "resetPassword", put, "/api/v1/workspaces/{}/users/{}/password",
              WorkspaceUserPath, NoQuery, JsonBody<S::NewPassword>, NoContentReply)

// Roles and the permission catalogue
API_OPERATION(ListPermissions, "listPermissions", get, "/api/v1/workspaces/{}/permissions", WorkspacePath,
              NoQuery, NoBody, JsonOk<QList<QString>>)
API_OPERATION(ListRoles, "listRoles", get, "/api/v1/workspaces/{}/roles", WorkspacePath, NoQuery, NoBody,
              JsonOk<QList<S::RoleInfo>>)
API_OPERATION(CreateRole, "createRole", post, "/api/v1/workspaces/{}/roles", WorkspacePath, NoQuery,
              JsonBody<S::RoleInput>, JsonOk<S::RoleInfo>)
API_OPERATION(UpdateRole, "updateRole", put, "/api/v1/workspaces/{}/roles/{}", RolePath, NoQuery,
              JsonBody<S::RoleInput>, JsonOk<S::RoleInfo>)
API_OPERATION(DeleteRole, "deleteRole", delete_, "/api/v1/workspaces/{}/roles/{}", RolePath, NoQuery, NoBody,
              NoContentReply)

// Companies and currencies
API_OPERATION(ListCurrencies, "listCurrencies", get, "/api/v1/workspaces/{}/currencies", WorkspacePath,
              NoQuery, NoBody, JsonOk<QList<S::CurrencyInfo>>)
API_OPERATION(ListCompanies, "listCompanies", get, "/api/v1/workspaces/{}/companies", WorkspacePath, NoQuery,
              NoBody, JsonOk<QList<S::CompanyInfo>>)
API_OPERATION(CreateCompany, "createCompany", post, "/api/v1/workspaces/{}/companies", WorkspacePath, NoQuery,
              JsonBody<S::NewCompany>, JsonOk<S::CompanyInfo>)

// Backups. Making and restoring one are long: the books send them through the patient client. The
// download is a byte stream handed over unread, for the books to write to disk as it comes.
API_OPERATION(ListBackups, "listBackups", get, "/api/v1/workspaces/{}/backups", WorkspacePath, NoQuery,
              NoBody, JsonOk<QList<S::BackupInfo>>)
API_OPERATION(CreateBackup, "createBackup", post, "/api/v1/workspaces/{}/backups", WorkspacePath, NoQuery,
              NoBody, JsonOk<S::BackupInfo>)
API_OPERATION(BackupPlan, "backupPlan", get, "/api/v1/workspaces/{}/backups/plan", WorkspacePath, NoQuery,
              NoBody, JsonOk<S::BackupPlan>)
API_OPERATION(SetBackupPlan, "setBackupPlan", put, "/api/v1/workspaces/{}/backups/plan", WorkspacePath,
              NoQuery, JsonBody<S::BackupEvery>, JsonOk<S::BackupPlan>)
API_OPERATION(RestoreBackup, "restoreBackup", post, "/api/v1/workspaces/{}/backups/{}/restore", BackupPath,
              NoQuery, NoBody, NoContentReply)
API_OPERATION(DownloadBackup, "downloadBackup", get, "/api/v1/workspaces/{}/backups/{}", BackupPath, NoQuery,
              NoBody, BinaryOk)

// The workspace's access log, one page at a time
API_OPERATION(ListWorkspaceAudit, "listWorkspaceAudit", get, "/api/v1/workspaces/{}/audit", WorkspacePath,
              WorkspaceAuditQuery, NoBody, JsonOk<QList<S::AuditInfo>>)
