// The records of company setup used so far: the company's branches and a user's defaults in it.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct BranchInfo {
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    bool isActive = false;
    API_FIELDS(BranchInfo, id, code, nameAr, nameEn, isActive)
};

struct UserDefaultsInfo {
    QString userId;
    std::optional<QString> storeId;
    std::optional<QString> cashAccountId;
    API_FIELDS(UserDefaultsInfo, userId, storeId, cashAccountId)
};

} // namespace Components::Schemas
