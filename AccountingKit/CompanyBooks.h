// The open company: one company of one workspace, optionally in one fiscal year, as the signed-in user sees
// it. Every screen of the company reaches the server through it. Used on the main thread only.
#pragma once

#include "AccountingKit/ReportFilter.h"
#include "AccountingKit/Session.h"
#include "AccountingKit/Stores.h"
#include "cheques/Records.h"
#include "fiscal/Records.h"

#include <memory>

namespace kit {

class CompanyBooks final : public JournalStore, public VoucherStore, public ChequeStore, public ItemStore {
public:
    // Nothing is loaded: the opener calls refresh() next.
    CompanyBooks(std::shared_ptr<Session> session, Components::Schemas::WorkspaceInfo workspace,
                 Components::Schemas::CompanyInfo company,
                 std::optional<Components::Schemas::FiscalYearInfo> year);

    const std::shared_ptr<Session> &session() const { return owner; }
    const Components::Schemas::WorkspaceInfo &workspace() const { return openWorkspace; }
    Components::Schemas::CompanyInfo company() const override { return openCompany; }
    const std::optional<Components::Schemas::FiscalYearInfo> &year() const { return openYear; }

    // The reference data: empty until the first refresh, then a snapshot until the next.
    QList<Components::Schemas::AccountInfo> accounts() const override;
    QList<Components::Schemas::BranchInfo> branches() const override;
    QList<Components::Schemas::CostCentreInfo> costCentres() const override;
    std::optional<QString> reportingCurrency() const;
    std::optional<Components::Schemas::UserDefaultsInfo> mine() const override;

    // Reloads accounts, branches, cost centres and the user's defaults, kept only when all four arrive, then
    // the reporting currency.
    QCoro::Task<void> refresh() override;

    // The signed-in user's display name.
    QString userName() const override;
    // The day new documents get: today, or the year's last day when today lies outside the open year.
    Day workingDay() const override;
    Day workingDayOn(const Day &today) const;
    // Exactly one of the company's permission keys; no wildcards, prefixes or implied rights.
    bool can(const QString &key) const override;
    // The default filter of report screens: the open year up to its end when the working day is not today.
    ReportFilter reportFilter() const;
    ReportFilter reportFilterOn(const Day &today) const;

    QCoro::Task<Components::Schemas::DueCheques> dueCheques(Day until) const;

    // The currency-settings call alone, its client error not yet unwrapped.
    QCoro::Task<Components::Schemas::CurrencySettings> currencySettingsCall() const;

    struct Cache;

private:
    std::shared_ptr<Session> owner;
    Components::Schemas::WorkspaceInfo openWorkspace;
    Components::Schemas::CompanyInfo openCompany;
    std::optional<Components::Schemas::FiscalYearInfo> openYear;
    // Shared with a refresh in flight, which may outlive these books.
    std::shared_ptr<Cache> cache;
};

} // namespace kit
