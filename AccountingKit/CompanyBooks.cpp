/*
 * Loads the open company's reference data into a shared cache, answers the getters from it, and
 * derives the working day and report range from the open fiscal year. The server calls run in free
 * coroutines that take the client, path and cache by value, so a call under way does not depend on
 * the books object. Getters return what the cache holds at that moment, which is empty lists and
 * absent values until a reload has filled them. Saving the signed-in user's own defaults goes
 * through the same reload as a refresh.
 */
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/BooksCache.h"

#include "accounts/Operations.h"
#include "cheques/Operations.h"
#include "company/Operations.h"
#include "fiscal/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Gathers the answers outside the cache, so that a call failing halfway leaves the cached lists
// and defaults as they were.
struct Reference {
    QList<S::AccountInfo> accounts;
    QList<S::BranchInfo> branches;
    QList<S::CostCentreInfo> costCentres;
    S::UserDefaultsInfo mine;
};

// One after another, each awaited before the next.
QCoro::Task<Reference> loadReference(api::Client client, api::CompanyPath path) {
    Reference loaded;
    Operations::ListAccounts::Input accountsInput{.path = path};
    loaded.accounts = co_await okBody(client, &api::Client::listAccounts, std::move(accountsInput));
    Operations::ListBranches::Input branchesInput{.path = path};
    loaded.branches = co_await okBody(client, &api::Client::listBranches, std::move(branchesInput));
    Operations::ListCostCentres::Input centresInput{.path = path};
    loaded.costCentres = co_await okBody(client, &api::Client::listCostCentres, std::move(centresInput));
    Operations::MyDefaults::Input mineInput{.path = path};
    loaded.mine = co_await okBody(client, &api::Client::myDefaults, std::move(mineInput));
    co_return loaded;
}

QCoro::Task<S::CurrencySettings> readCurrencySettings(api::Client client, api::CompanyPath path) {
    Operations::CurrencySettings::Input input{.path = std::move(path)};
    S::CurrencySettings settings = co_await okBody(client, &api::Client::currencySettings, std::move(input));
    co_return settings;
}

// Holding the shared pointer by value keeps the cache alive across the awaits, even when the books
// are gone before the answers arrive.
QCoro::Task<void> reload(api::Client client, api::CompanyPath path,
                         std::shared_ptr<CompanyBooks::Cache> cache) {
    QCoro::Task<Reference> loading = calling(loadReference(client, path));
    Reference loaded = co_await std::move(loading);
    // All four together, or none of them.
    cache->accounts = std::move(loaded.accounts);
    cache->branches = std::move(loaded.branches);
    cache->costCentres = std::move(loaded.costCentres);
    cache->mine = std::move(loaded.mine);
    // Read only after the lists are stored: if this call fails, the reload fails too, but the new
    // lists stay and reportingCurrency keeps its earlier value.
    QCoro::Task<S::CurrencySettings> reading = calling(readCurrencySettings(client, path));
    const S::CurrencySettings settings = co_await std::move(reading);
    cache->reportingCurrency = settings.reportingCurrency;
}

QCoro::Task<Changed<void>> saveDefaults(api::Client client, api::CompanyPath path, QString userId,
                                        S::UserDefaultsInput defaults, std::shared_ptr<CompanyBooks::Cache> cache,
                                        bool own) {
    // The path's ids are copied rather than moved, because the reload further down still needs the
    // path.
    Operations::SetUserDefaults::Input input{.path = {path.workspaceId, path.companyId, std::move(userId)},
                                             .body = {std::move(defaults)}};
    // A failed save throws from here and nothing is reloaded, so refreshFailure is only ever set
    // for defaults the server has accepted.
    QCoro::Task<void> saving = calling(noContent(client, &api::Client::setUserDefaults, std::move(input)));
    co_await std::move(saving);
    // Only the signed-in user's own defaults are cached; once saved, they stay saved whatever the reload does.
    Changed<void> saved;
    if (own) {
        try {
            co_await reload(std::move(client), std::move(path), std::move(cache));
        } catch (...) {
            saved.refreshFailure = std::current_exception();
        }
    }
    co_return saved;
}

QCoro::Task<S::DueCheques> readDueCheques(api::Client client, api::CompanyPath path, QString until) {
    Operations::DueCheques::Input input{.path = std::move(path), .query = {std::move(until)}};
    S::DueCheques due = co_await okBody(client, &api::Client::dueCheques, std::move(input));
    co_return due;
}

} // namespace

// Makes no server call: the cache starts with the company alone, and the rest waits for the first
// reload, which in turn leaves the company untouched.
CompanyBooks::CompanyBooks(std::shared_ptr<Session> session, S::WorkspaceInfo workspace,
                           S::CompanyInfo company, std::optional<S::FiscalYearInfo> year)
    : owner(std::move(session)), openWorkspace(std::move(workspace)), openYear(std::move(year)),
      cache(std::make_shared<Cache>()) {
    cache->company = std::move(company);
}

S::CompanyInfo CompanyBooks::company() const {
    return cache->company;
}

api::CompanyPath CompanyBooks::path() const {
    return {openWorkspace.id, cache->company.id};
}

QList<S::AccountInfo> CompanyBooks::accounts() const {
    return cache->accounts;
}
QList<S::BranchInfo> CompanyBooks::branches() const {
    return cache->branches;
}
QList<S::CostCentreInfo> CompanyBooks::costCentres() const {
    return cache->costCentres;
}
std::optional<QString> CompanyBooks::reportingCurrency() const {
    return cache->reportingCurrency;
}
std::optional<S::UserDefaultsInfo> CompanyBooks::mine() const {
    return cache->mine;
}

QCoro::Task<void> CompanyBooks::refresh() {
    return reload(owner->client, path(), cache);
}

QCoro::Task<Changed<void>> CompanyBooks::setDefaults(QString userId, std::optional<QString> store,
                                                     std::optional<QString> cash) {
    // Compared before userId is moved into the call below.
    const bool own = userId == owner->me.id;
    return saveDefaults(owner->client, path(), std::move(userId),
                        S::UserDefaultsInput{std::move(store), std::move(cash)}, cache, own);
}

// The lambda captures copies instead of the books, so it can be kept and run after they are gone;
// each run updates the same cache that these books read.
std::function<QCoro::Task<void>()> CompanyBooks::refresher() const {
    return [client = owner->client, path = path(), cache = cache] { return reload(client, path, cache); };
}

// Unlike dueCheques, this is not wrapped in calling, so a client error reaches the awaiting code
// still in the client's wrapper.
QCoro::Task<S::CurrencySettings> CompanyBooks::currencySettingsCall() const {
    return readCurrencySettings(owner->client, path());
}

QCoro::Task<S::DueCheques> CompanyBooks::dueCheques(Day until) const {
    return calling(readDueCheques(owner->client, path(), until.iso()));
}

QString CompanyBooks::userName() const {
    return owner->me.displayName;
}

Day CompanyBooks::workingDay() const {
    return workingDayOn(Day::today());
}

// Both bounds are inclusive and compared as ISO text, which sorts like the dates themselves. For a
// year from 2024-01-01 to 2024-12-31, 2025-03-10 gives 2024-12-31, while 2024-06-15 is returned
// unchanged. Without an open year, or when its end date cannot be parsed, today stands.
Day CompanyBooks::workingDayOn(const Day &today) const {
    if (!openYear)
        return today;
    const std::optional<Day> end = Day::fromIso(openYear->endDate);
    if (!end)
        return today;
    // A year that has ended, and equally one not yet begun, gets its last day.
    if (today.iso() < openYear->startDate || today.iso() > openYear->endDate)
        return *end;
    return today;
}

// Looks for the exact key in the permissions that came with the company; refresh does not read
// them again.
bool CompanyBooks::can(const QString &key) const {
    return cache->company.permissions.contains(key);
}

ReportFilter CompanyBooks::reportFilter() const {
    return reportFilterOn(Day::today());
}

// The standard range is replaced by the year's only when the working day had to move. With the
// year 2024 open, 2025-03-10 gives 2024-01-01 to 2024-12-31, while 2024-06-15 keeps the standard
// range.
ReportFilter CompanyBooks::reportFilterOn(const Day &today) const {
    ReportFilter filter = ReportFilter::standardOn(today);
    const Day working = workingDayOn(today);
    if (openYear && working != today) {
        // Both ends change together or not at all: a start date that cannot be parsed leaves the
        // standard range whole.
        if (const std::optional<Day> start = Day::fromIso(openYear->startDate)) {
            filter.from = *start;
            filter.to = working;
        }
    }
    return filter;
}

} // namespace kit
