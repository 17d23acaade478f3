// The account lists (governorates, areas, banks, account groups, balance statuses) and merging accounts.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "accounts/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Reduces the merge reply to its document count. It uses okBody without the error filter because
// merge() passes this task to thenRefreshing, which applies calling itself.
QCoro::Task<qint64> mergedDocuments(api::Client client, Operations::MergeAccount::Input input) {
    const S::MergeResult merged = co_await okBody(client, &api::Client::mergeAccount, std::move(input));
    co_return qint64(merged.documents);
}

} // namespace

// A plain function, not a coroutine: the request is built in full here, and the task that askOk
// makes is handed back without being awaited.
QCoro::Task<QList<S::AccountListInfo>>
CompanyBooks::accountLists(std::optional<S::AccountListKind> kind) const {
    Operations::ListAccountLists::Input input{.path = path(), .query = {kind}};
    return askOk(owner->client, &api::Client::listAccountLists, std::move(input));
}

QCoro::Task<void> CompanyBooks::saveListEntry(S::AccountListInput entry, S::AccountListKind kind,
                                              std::optional<QString> over) const {
    // `over` is the id of the entry to change. `kind` goes out only when an entry is created; with
    // `over` given, the argument has no effect.
    if (!over) {
        Operations::CreateAccountListEntry::Input input{
            .path = path(), .query = {kind}, .body = {std::move(entry)}};
        return askOkVoid(owner->client, &api::Client::createAccountListEntry, std::move(input));
    }
    Operations::UpdateAccountListEntry::Input input{.path = {openWorkspace.id, path().companyId, *over},
                                                    .body = {std::move(entry)}};
    return askOkVoid(owner->client, &api::Client::updateAccountListEntry, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteListEntry(QString entryId) const {
    Operations::DeleteAccountListEntry::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(entryId)}};
    return askNoContent(owner->client, &api::Client::deleteAccountListEntry, std::move(input));
}

// The account in the path is merged into the one in the body. Both are plain strings, so swapping
// them would still compile and reverse the merge. If only the reload fails, the count still comes
// back, with the failure beside it.
QCoro::Task<Changed<qint64>> CompanyBooks::merge(QString accountId, QString intoAccountId) const {
    Operations::MergeAccount::Input input{.path = {openWorkspace.id, path().companyId, std::move(accountId)},
                                          .body = {{std::move(intoAccountId)}}};
    return thenRefreshing(mergedDocuments(owner->client, std::move(input)), refresher());
}

} // namespace kit
