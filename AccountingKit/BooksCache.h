// What the open company holds between calls; shared with the calls in flight, which may outlive the books.
// Only the books' own sources include it.
#pragma once

#include "AccountingKit/CompanyBooks.h"

namespace kit {

struct CompanyBooks::Cache {
    Components::Schemas::CompanyInfo company;
    QList<Components::Schemas::AccountInfo> accounts;
    QList<Components::Schemas::BranchInfo> branches;
    QList<Components::Schemas::CostCentreInfo> costCentres;
    std::optional<QString> reportingCurrency;
    std::optional<Components::Schemas::UserDefaultsInfo> mine;
};

} // namespace kit
