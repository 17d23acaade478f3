// Sign-in, the signed-in user, workspaces, account deletion and the company as the user sees it.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct LoginRequest {
    QString username;
    QString password;
    API_FIELDS(LoginRequest, username, password)
};

// The refresh token goes back by itself in a RefreshRequest, so it has to be kept along with the
// access token.
struct LoginResult {
    QString accessToken;
    QDateTime expiresAt;
    QString refreshToken;
    API_FIELDS(LoginResult, accessToken, expiresAt, refreshToken)
};

struct RefreshRequest {
    QString refreshToken;
    API_FIELDS(RefreshRequest, refreshToken)
};

API_ENUM(WorkspaceStatus, provisioning, ready, failed, restoring, archived)

struct WorkspaceInfo {
    QString id;
    QString code;
    QString name;
    // The braces zero the value; a plain enum member without them would start indeterminate.
    WorkspaceStatus status{};
    bool isAdmin = false;
    API_FIELDS(WorkspaceInfo, id, code, name, status, isAdmin)
};

// Admin rights stand at two levels: isPlatformAdmin on the user and isAdmin on each listed
// workspace. Neither can be derived from the other.
struct Me {
    QString id;
    QString username;
    QString displayName;
    QString language;
    bool isPlatformAdmin = false;
    QList<WorkspaceInfo> workspaces;
    API_FIELDS(Me, id, username, displayName, language, isPlatformAdmin, workspaces)
};

struct ChangePasswordRequest {
    QString currentPassword;
    QString newPassword;
    API_FIELDS(ChangePasswordRequest, currentPassword, newPassword)
};

struct LanguageRequest {
    QString language;
    API_FIELDS(LanguageRequest, language)
};

struct Successor {
    QString id;
    QString displayName;
    QString username;
    API_FIELDS(Successor, id, displayName, username)
};

// A chosen candidate goes back as an AdminTransfer: this id as its workspaceId and the Successor's
// id as its userId.
struct DeletionWorkspace {
    QString id;
    QString name;
    QList<Successor> candidates;
    API_FIELDS(DeletionWorkspace, id, name, candidates)
};

struct AdminTransfer {
    QString workspaceId;
    QString userId;
    API_FIELDS(AdminTransfer, workspaceId, userId)
};

struct DeleteMyAccountRequest {
    QString currentPassword;
    QList<QString> closeWorkspaces;
    // Absent and empty are different values here, whereas closeWorkspaces is a list even when
    // nothing is to be closed.
    std::optional<QList<AdminTransfer>> transfers;
    API_FIELDS(DeleteMyAccountRequest, currentPassword, closeWorkspaces, transfers)
};

struct NewWorkspace {
    QString code;
    QString name;
    API_FIELDS(NewWorkspace, code, name)
};

// Unlike ChangePasswordRequest, this holds no current password, and it names no user: the account
// has to be identified outside the body.
struct ResetPasswordRequest {
    QString newPassword;
    API_FIELDS(ResetPasswordRequest, newPassword)
};

struct CompanyInfo {
    QString id;
    QString code;
    QString nameAr;
    // May be absent while nameAr is a plain field, so a display in English needs a fallback.
    std::optional<QString> nameEn;
    QString baseCurrency;
    bool requireApproval = false;
    QList<QString> permissions;
    // In a condition, an optional bool tests presence, not value: one that holds false still
    // counts as true. Read it with value_or or compare the content.
    std::optional<bool> cashByDefault;
    // The percents are texts: parse them before calculating, and keep an absent one apart from
    // "0".
    std::optional<QString> defaultTaxPercent;
    std::optional<bool> canEditSalePrice;
    std::optional<bool> canViewPurchasePrices;
    std::optional<bool> canViewOthersSales;
    std::optional<QString> maxDiscountPercent;
    API_FIELDS(CompanyInfo, id, code, nameAr, nameEn, baseCurrency, requireApproval, permissions,
               cashByDefault, defaultTaxPercent, canEditSalePrice, canViewPurchasePrices, canViewOthersSales,
               maxDiscountPercent)
};

} // namespace Components::Schemas
