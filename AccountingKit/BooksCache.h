// What the open company holds between calls; shared with the calls in flight, which may outlive the books.
// Only the books' own sources include it.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/HeldRead.h"

namespace kit {

struct CompanyBooks::Cache {
    Components::Schemas::CompanyInfo company;
    QList<Components::Schemas::AccountInfo> accounts;
    QList<Components::Schemas::BranchInfo> branches;
    QList<Components::Schemas::CostCentreInfo> costCentres;
    std::optional<QString> reportingCurrency;
    std::optional<Components::Schemas::UserDefaultsInfo> mine;
    // Read once for every screen of the company, and again after a change made here or a refresh.
    HeldRead<QList<Components::Schemas::StoreInfo>> stores;
    HeldRead<QList<Components::Schemas::ItemListInfo>> itemLists;
};

} // namespace kit
