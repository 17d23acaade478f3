// Accounts, their parties' details and branches, places, the workspace's currencies, the chart as a file,
// and the default accounts.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "accounts/Operations.h"
#include "workspace/Operations.h"

#include <QFile>

namespace kit {

namespace S = Components::Schemas;

namespace {

QCoro::Task<QMap<S::DefaultAccountKey, QString>> linksOf(api::Client client,
                                                         Operations::ListDefaultAccounts::Input input) {
    const QList<S::DefaultAccountInfo> listed =
        co_await okBody(client, &api::Client::listDefaultAccounts, std::move(input));
    QMap<S::DefaultAccountKey, QString> links;
    // A role named twice keeps its first account.
    for (const S::DefaultAccountInfo &link : listed)
        if (link.accountId && !links.contains(link.key))
            links.insert(link.key, *link.accountId);
    co_return links;
}

// The import, and the reload only when the server stored the rows.
QCoro::Task<Changed<S::ImportResult>> imported(api::Client client, Operations::ImportAccounts::Input input,
                                               std::function<QCoro::Task<void>()> refresh) {
    QCoro::Task<S::ImportResult> call =
        calling(okBody(client, &api::Client::importAccounts, std::move(input)));
    S::ImportResult answer = co_await std::move(call);
    Changed<S::ImportResult> result{std::move(answer), nullptr};
    if (!result.value.saved)
        co_return result;
    try {
        co_await refresh();
    } catch (...) {
        result.refreshFailure = std::current_exception();
    }
    co_return result;
}

QCoro::Task<Changed<S::ImportResult>> refusedImport(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return Changed<S::ImportResult>{};
}

} // namespace

QCoro::Task<Changed<void>> CompanyBooks::createAccount(S::AccountInput account) const {
    Operations::CreateAccount::Input input{.path = path(), .body = {std::move(account)}};
    return thenRefreshing(discarding(okBody(owner->client, &api::Client::createAccount, std::move(input))),
                          refresher());
}

QCoro::Task<Changed<void>> CompanyBooks::changeAccount(QString accountId, S::AccountChange change) const {
    Operations::UpdateAccount::Input input{.path = {openWorkspace.id, path().companyId, std::move(accountId)},
                                           .body = {std::move(change)}};
    return thenRefreshing(discarding(okBody(owner->client, &api::Client::updateAccount, std::move(input))),
                          refresher());
}

QCoro::Task<Changed<void>> CompanyBooks::deleteAccount(QString accountId) const {
    Operations::DeleteAccount::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return thenRefreshing(noContent(owner->client, &api::Client::deleteAccount, std::move(input)),
                          refresher());
}

QCoro::Task<Changed<void>> CompanyBooks::addReadyChart() const {
    Operations::AddReadyChart::Input input{.path = path()};
    return thenRefreshing(noContent(owner->client, &api::Client::addReadyChart, std::move(input)),
                          refresher());
}

QCoro::Task<S::AccountBalance> CompanyBooks::balance(QString accountId) const {
    Operations::AccountBalance::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::accountBalance, std::move(input));
}

QCoro::Task<QList<S::PartyBranchInfo>> CompanyBooks::partyBranches(QString accountId) const {
    Operations::ListPartyBranches::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::listPartyBranches, std::move(input));
}

QCoro::Task<void> CompanyBooks::addPartyBranch(QString name, std::optional<QString> code,
                                               QString accountId) const {
    Operations::AddPartyBranch::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)},
        .body = {{std::move(name), std::move(code)}}};
    return askOkVoid(owner->client, &api::Client::addPartyBranch, std::move(input));
}

QCoro::Task<void> CompanyBooks::deletePartyBranch(QString branchId, QString accountId) const {
    Operations::DeletePartyBranch::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId), std::move(branchId)}};
    return askNoContent(owner->client, &api::Client::deletePartyBranch, std::move(input));
}

QCoro::Task<S::AccountDetailsInfo> CompanyBooks::details(QString accountId) const {
    Operations::AccountDetails::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::accountDetails, std::move(input));
}

QCoro::Task<S::Places> CompanyBooks::places() const {
    Operations::ListPlaces::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listPlaces, std::move(input));
}

QCoro::Task<QList<S::CurrencyInfo>> CompanyBooks::currencies() const {
    Operations::ListCurrencies::Input input{.path = {openWorkspace.id}};
    return askOk(owner->client, &api::Client::listCurrencies, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::accountsFile(S::ReportFormat format) const {
    Operations::ExportAccounts::Input input{.path = path(), .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::exportAccounts, std::move(input));
}

QCoro::Task<Changed<S::ImportResult>> CompanyBooks::importAccounts(QByteArray file, bool checkOnly) const {
    Operations::ImportAccounts::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return imported(owner->client, std::move(input), refresher());
}

QCoro::Task<Changed<S::ImportResult>> CompanyBooks::importAccountsFrom(QString path, bool checkOnly) const {
    // Only a whole file goes out: a read that fails part way sends nothing.
    QByteArray bytes;
    try {
        bytes = readFile(path, chartImportMaxBytes);
    } catch (const ServerError &) {
        return refusedImport(std::current_exception());
    }
    return importAccounts(std::move(bytes), checkOnly);
}

QCoro::Task<QMap<S::DefaultAccountKey, QString>> CompanyBooks::accountLinks() const {
    Operations::ListDefaultAccounts::Input input{.path = path()};
    return calling(linksOf(owner->client, std::move(input)));
}

QCoro::Task<void>
CompanyBooks::saveAccountLinks(QMap<S::DefaultAccountKey, std::optional<QString>> links) const {
    QList<S::DefaultAccountInfo> list;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        list.append({it.key(), it.value()});
    Operations::SetDefaultAccounts::Input input{.path = path(), .body = {std::move(list)}};
    return askNoContent(owner->client, &api::Client::setDefaultAccounts, std::move(input));
}

QList<S::AccountInfo> CompanyBooks::salesmen() const {
    QList<S::AccountInfo> found;
    for (const S::AccountInfo &account : accounts())
        if (account._type == S::AccountType::salesman && !account.isGroup)
            found.append(account);
    return found;
}

} // namespace kit
