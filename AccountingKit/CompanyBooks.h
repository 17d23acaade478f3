// The open company: one company of one workspace, optionally in one fiscal year, as the signed-in user sees
// it. Every screen of the company reaches the server through it. Used on the main thread only.
#pragma once

#include "AccountingKit/LogFilter.h"
#include "AccountingKit/ReportFilter.h"
#include "AccountingKit/Session.h"
#include "AccountingKit/Stores.h"
#include "cheques/Records.h"
#include "core/Paths.h"
#include "fiscal/Records.h"
#include "records/Tables.h"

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
    // As opened, then as the last saved card left it.
    Components::Schemas::CompanyInfo company() const override;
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

    // Company setup (CompanySetup.cpp, setDefaults beside refresh)

    // The logo's bytes, or none when the server answers 404: any other failure is raised. At most 2 MiB.
    QCoro::Task<std::optional<QByteArray>> logo() const;
    // Replaces the logo; none removes it (an empty body).
    QCoro::Task<void> saveLogo(std::optional<QByteArray> logo) const;
    // The company's audit log as a file in the interface language, times in this machine's zone; at most
    // 200 MiB. The file is always the company's log, whatever the filter's `isAccess`.
    QCoro::Task<QByteArray> logFile(LogFilter filter, Components::Schemas::ReportFormat format) const;
    // One archived attachment's file, at most one byte over the 20 MiB attachment limit.
    QCoro::Task<QByteArray> archivedAttachment(QString attachmentId) const;
    // Sets one user's default store and cash account (none leaves a key out); reloads the reference data
    // when that user is the one signed in, so that mine() follows.
    QCoro::Task<void> setDefaults(QString userId, std::optional<QString> store, std::optional<QString> cash);

    // The card; saving it copies the names, the approval, cash and tax settings into company().
    QCoro::Task<Components::Schemas::CompanyCard> card() const;
    QCoro::Task<Components::Schemas::CompanyCard> save(Components::Schemas::CompanyCard card);
    // Each member's role identifiers, by user identifier.
    QCoro::Task<QMap<QString, QList<QString>>> members() const;
    // Replaces the roles the user holds in this company.
    QCoro::Task<void> setRoles(QList<QString> roleIds, QString userId) const;

    // Currencies and locks (CompanySetup.cpp)

    // Sets the reporting currency (none: no reporting currency) and keeps what the server answers.
    QCoro::Task<void> setReportingCurrency(std::optional<QString> currency);

    // The rate as typed, Arabic digits and separators included, is sent as plain decimal text; anything
    // that is not a number is refused ("client.invalidRate") before a request is made.
    QCoro::Task<void> saveExchangeRate(QString currency, Day day, QString rate) const;
    // The day up to which movements are closed, none when no day is; a text that is no day fails the read.
    QCoro::Task<std::optional<Day>> closedUntil() const;
    // Closes movements up to the day; none lifts the lock.
    QCoro::Task<void> closeUntil(std::optional<Day> until) const;
    // Locks or unlocks one period of the year, or the whole year when no period is given.
    QCoro::Task<void> setLock(bool locked, QString yearId, std::optional<QString> periodId) const;

    struct Cache;

private:
    api::CompanyPath path() const;

    std::shared_ptr<Session> owner;
    Components::Schemas::WorkspaceInfo openWorkspace;
    std::optional<Components::Schemas::FiscalYearInfo> openYear;
    // Shared with a refresh in flight, which may outlive these books.
    std::shared_ptr<Cache> cache;
};

} // namespace kit
