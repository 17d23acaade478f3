// Authentication and platform operations: sign-in, renewal, sign-out, the user, the password, the language,
// deleting one's own account, and the platform's workspace creation and password reset.
#pragma once

#include "core/Operation.h"
#include "records/Identity.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// ResetUserPassword names its user in the route. ChangePassword, Me and the others under /auth
// take NoPath, so their routes have no user to fill in.
struct UserPath {
    QString userId;
    API_FIELDS(UserPath, userId)
};
} // namespace Operations

// Login and Refresh answer with the same LoginResult, so one piece of code can take in both.
// NoPath matches a route without `{}`; a route that gains one needs a path record.
// AccountDeletionPlan is a get that returns workspaces, and DeleteMyAccount is the post that acts.
// Like Logout and ChangePassword, the latter answers without content, so there is no record to
// read after it succeeds.
API_OPERATION(Login, "login", post, "/api/v1/auth/login", NoPath, NoQuery, JsonBody<S::LoginRequest>,
              JsonOk<S::LoginResult>)
API_OPERATION(Refresh, "refresh", post, "/api/v1/auth/refresh", NoPath, NoQuery, JsonBody<S::RefreshRequest>,
              JsonOk<S::LoginResult>)
API_OPERATION(Logout, "logout", post, "/api/v1/auth/logout", NoPath, NoQuery, NoBody, NoContentReply)
API_OPERATION(AccountDeletionPlan, "accountDeletionPlan", get, "/api/v1/auth/deletion-plan", NoPath, NoQuery,
              NoBody, JsonOk<QList<S::DeletionWorkspace>>)
API_OPERATION(DeleteMyAccount, "deleteMyAccount", post, "/api/v1/auth/delete-account", NoPath, NoQuery,
              JsonBody<S::DeleteMyAccountRequest>, NoContentReply)
API_OPERATION(ChangePassword, "changePassword", post, "/api/v1/auth/password", NoPath, NoQuery,
              JsonBody<S::ChangePasswordRequest>, NoContentReply)
API_OPERATION(Me, "me", get, "/api/v1/auth/me", NoPath, NoQuery, NoBody, JsonOk<S::Me>)
API_OPERATION(SetLanguage, "setLanguage", put, "/api/v1/auth/language", NoPath, NoQuery,
              JsonBody<S::LanguageRequest>, NoContentReply)
API_OPERATION(CreateWorkspace, "createWorkspace", post, "/api/v1/platform/workspaces", NoPath, NoQuery,
              JsonBody<S::NewWorkspace>, JsonOk<S::WorkspaceInfo>)
API_OPERATION(ResetUserPassword, "resetUserPassword", post, "/api/v1/platform/users/{}/reset-password",
              UserPath, NoQuery, JsonBody<S::ResetPasswordRequest>, NoContentReply)
