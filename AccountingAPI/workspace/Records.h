// Records of the workspace as a whole: its users, roles, companies, currencies and backups.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct CurrencyInfo {
    QString code;
    QString nameAr;
    QString nameEn;
    API_FIELDS(CurrencyInfo, code, nameAr, nameEn)
};

struct UserInfo {
    QString id;
    QString username;
    QString displayName;
    bool isActive = false;
    bool isAdmin = false;
    API_FIELDS(UserInfo, id, username, displayName, isActive, isAdmin)
};

struct NewUser {
    QString username;
    QString displayName;
    QString password;
    std::optional<bool> isAdmin = std::nullopt;
    API_FIELDS(NewUser, username, displayName, password, isAdmin)
};

// Both flags are always sent: a change sets both.
struct UserChange {
    bool isActive = false;
    bool isAdmin = false;
    API_FIELDS(UserChange, isActive, isAdmin)
};

struct NewPassword {
    QString password;
    API_FIELDS(NewPassword, password)
};

struct RoleInfo {
    QString id;
    QString name;
    bool isAdministrator = false;
    QList<QString> permissions;
    std::optional<bool> canEditSalePrice = std::nullopt;
    std::optional<bool> canViewPurchasePrices = std::nullopt;
    std::optional<bool> canViewOthersSales = std::nullopt;
    std::optional<QString> maxDiscountPercent = std::nullopt; // decimal text, carried unread
    API_FIELDS(RoleInfo, id, name, isAdministrator, permissions, canEditSalePrice, canViewPurchasePrices,
               canViewOthersSales, maxDiscountPercent)
};

// What a role's editor sends: no identifier, and no administrator flag (the server alone sets it).
struct RoleInput {
    QString name;
    QList<QString> permissions;
    std::optional<bool> canEditSalePrice = std::nullopt;
    std::optional<bool> canViewPurchasePrices = std::nullopt;
    std::optional<bool> canViewOthersSales = std::nullopt;
    std::optional<QString> maxDiscountPercent = std::nullopt;
    API_FIELDS(RoleInput, name, permissions, canEditSalePrice, canViewPurchasePrices, canViewOthersSales,
               maxDiscountPercent)
};

struct NewCompany {
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> baseCurrency = std::nullopt;
    API_FIELDS(NewCompany, code, nameAr, nameEn, baseCurrency)
};

// A backup is known by its name; `bytes` is the exact length of its download.
struct BackupInfo {
    QString name;
    QDateTime at;
    qint64 bytes = 0;
    bool isAway = false; // kept in the workspace's storage away from the server
    API_FIELDS(BackupInfo, name, at, bytes, isAway)
};

struct BackupPlan {
    qint32 days = 0;
    bool isLate = false;
    bool hasStorage = false;
    API_FIELDS(BackupPlan, days, isLate, hasStorage)
};

struct BackupEvery {
    qint32 days = 0;
    API_FIELDS(BackupEvery, days)
};

} // namespace Components::Schemas
