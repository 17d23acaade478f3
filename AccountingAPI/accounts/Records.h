// The records of the chart of accounts: accounts, their details and balances, the account lists, party
// branches, places, merging, cost centres and default accounts.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(AccountClass, assets, liabilities, capital, income, tradingCosts, expenses, fixedAssets)

struct AccountInfo {
    QString id;
    std::optional<QString> parentId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    AccountType _type{};
    AccountClass _class{};
    bool isGroup = false;
    std::optional<QString> currency;
    bool isActive = false;
    std::optional<IfrsLine> ifrsLine;
    API_FIELDS(AccountInfo, id, parentId, code, nameAr, nameEn, _type, _class, isGroup, currency, isActive, ifrsLine)
};

struct CostCentreInfo {
    QString id;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    bool isActive = false;
    API_FIELDS(CostCentreInfo, id, code, nameAr, nameEn, isActive)
};

} // namespace Components::Schemas
