// Accounts, their parties' details and branches, the default accounts and the salesmen. Places, the
// workspace's currencies and the chart as a file are in ChartFiles.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "accounts/Operations.h"
#include "workspace/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Turns the listed roles into a map. A role without an account is left out, so a missing key means
// that no default account is set.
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

} // namespace

// The reply's account is dropped; the new account reaches the books' lists through the reload. An
// error in the creation itself is raised and the reload is not started.
QCoro::Task<Changed<void>> CompanyBooks::createAccount(S::AccountInput account) const {
    Operations::CreateAccount::Input input{.path = path(), .body = {std::move(account)}};
    return thenRefreshing(discarding(okBody(owner->client, &api::Client::createAccount, std::move(input))),
                          refresher());
}

// `change` goes out as it was given, with no version beside it, unlike the update of a journal
// entry.
QCoro::Task<Changed<void>> CompanyBooks::changeAccount(QString accountId, S::AccountChange change) const {
    Operations::UpdateAccount::Input input{.path = {openWorkspace.id, path().companyId, std::move(accountId)},
                                           .body = {std::move(change)}};
    return thenRefreshing(discarding(okBody(owner->client, &api::Client::updateAccount, std::move(input))),
                          refresher());
}

// Uses noContent because success here carries no body. It goes in without the error filter, which
// thenRefreshing adds, and the reload runs only after the deletion has been accepted.
QCoro::Task<Changed<void>> CompanyBooks::deleteAccount(QString accountId) const {
    Operations::DeleteAccount::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return thenRefreshing(noContent(owner->client, &api::Client::deleteAccount, std::move(input)),
                          refresher());
}

// The reply has no body, so the added accounts become known only through the reload. If that
// fails, listsCurrent() is false and the lists still show the chart as it was before.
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

// The account comes last in the parameters but goes into the path, while name and code form the
// body. No reload follows, so a list fetched earlier with partyBranches() does not show the new
// branch.
QCoro::Task<void> CompanyBooks::addPartyBranch(QString name, std::optional<QString> code,
                                               QString accountId) const {
    Operations::AddPartyBranch::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)},
        .body = {{std::move(name), std::move(code)}}};
    return askOkVoid(owner->client, &api::Client::addPartyBranch, std::move(input));
}

QCoro::Task<void> CompanyBooks::deletePartyBranch(QString branchId, QString accountId) const {
    // The path is filled by position: workspace, company, account, branch. The last two come in
    // the opposite order to the parameters, and both are strings, so the compiler would not notice
    // a swap.
    Operations::DeletePartyBranch::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId), std::move(branchId)}};
    return askNoContent(owner->client, &api::Client::deletePartyBranch, std::move(input));
}

QCoro::Task<S::AccountDetailsInfo> CompanyBooks::details(QString accountId) const {
    Operations::AccountDetails::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::accountDetails, std::move(input));
}

// linksOf awaits okBody, which is outside the error filter, so calling is applied here around the
// whole coroutine.
QCoro::Task<QMap<S::DefaultAccountKey, QString>> CompanyBooks::accountLinks() const {
    Operations::ListDefaultAccounts::Input input{.path = path()};
    return calling(linksOf(owner->client, std::move(input)));
}

// Each role in the map is sent, including those whose value is empty; a role missing from the map
// is not mentioned in the request at all. The map type differs from that of accountLinks(), which
// has no empty values.
QCoro::Task<void>
CompanyBooks::saveAccountLinks(QMap<S::DefaultAccountKey, std::optional<QString>> links) const {
    QList<S::DefaultAccountInfo> list;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        list.append({it.key(), it.value()});
    Operations::SetDefaultAccounts::Input input{.path = path(), .body = {std::move(list)}};
    return askNoContent(owner->client, &api::Client::setDefaultAccounts, std::move(input));
}

// Filters the accounts the books already hold and sends no request, so the result is only as
// current as the last reload. Groups of the salesman type are left out, and the result holds
// copies in chart order.
QList<S::AccountInfo> CompanyBooks::salesmen() const {
    QList<S::AccountInfo> found;
    for (const S::AccountInfo &account : accounts())
        if (account._type == S::AccountType::salesman && !account.isGroup)
            found.append(account);
    return found;
}

} // namespace kit
