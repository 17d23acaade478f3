// The interfaces through which the journal, treasury voucher, cheque operation and item screens reach the
// open company. Each lists the members the company's core answers; the domain files add the rest.
#pragma once

#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "company/Records.h"
#include "records/Identity.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace kit {

// What the journal, voucher and cheque screens all read of the open company.
class CompanyReference {
public:
    virtual ~CompanyReference() = default;
    virtual QList<Components::Schemas::AccountInfo> accounts() const = 0;
    virtual QList<Components::Schemas::BranchInfo> branches() const = 0;
    virtual QList<Components::Schemas::CostCentreInfo> costCentres() const = 0;
    virtual Components::Schemas::CompanyInfo company() const = 0;
    virtual QString userName() const = 0;
    virtual Day workingDay() const = 0;
    virtual QCoro::Task<void> refresh() = 0;
};

class JournalStore : public virtual CompanyReference {};

class VoucherStore : public virtual CompanyReference {
public:
    virtual std::optional<Components::Schemas::UserDefaultsInfo> mine() const = 0;
};

class ChequeStore : public virtual CompanyReference {};

class ItemStore {
public:
    virtual ~ItemStore() = default;
    virtual QList<Components::Schemas::AccountInfo> accounts() const = 0;
    virtual bool can(const QString &key) const = 0;
};

} // namespace kit
