// Chart of accounts operations: accounts, party branches, the chart file, account lists, places, cost
// centres and default accounts of one company.
#pragma once

#include "accounts/Records.h"
#include "core/Operation.h"
#include "records/Tables.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Fills the three `{}` of the account routes. The placeholders have no names, so the order of the
// fields ties each value to its place: workspaceId w1, companyId c2 and accountId a3 give
// /api/v1/workspaces/w1/companies/c2/accounts/a3. All three are QString, so two swapped values
// still compile and address something else. Keep the order equal to the route's.
struct AccountPath {
    QString workspaceId;
    QString companyId;
    QString accountId;
    API_FIELDS(AccountPath, workspaceId, companyId, accountId)
};

// A branch is addressed beneath its account, `.../accounts/{}/branches/{}`, so its own id is not
// enough. DeletePartyBranch uses this path; listing and adding branches stop at the account and
// take AccountPath.
struct PartyBranchPath {
    QString workspaceId;
    QString companyId;
    QString accountId;
    QString branchId;
    API_FIELDS(PartyBranchPath, workspaceId, companyId, accountId, branchId)
};

// The route is the same whatever list the entry belongs to, so the id alone has to pick it out:
// neither this path nor the body of UpdateAccountListEntry says whether it is a bank or an area.
struct AccountListEntryPath {
    QString workspaceId;
    QString companyId;
    QString entryId;
    API_FIELDS(AccountListEntryPath, workspaceId, companyId, entryId)
};

// UpdateCostCentre's `.../cost-centres/{}` has the same shape as the fixed `file` and `import`
// routes. Those are get and post while this one is put, so the method keeps them apart.
struct CostCentrePath {
    QString workspaceId;
    QString companyId;
    QString costCentreId;
    API_FIELDS(CostCentrePath, workspaceId, companyId, costCentreId)
};

// Without a kind the lists of every kind come back.
struct AccountListsQuery {
    // The optional is what makes "every kind" expressible: a plain value-initialised kind would
    // already be a filter, with no way to leave the item out.
    std::optional<S::AccountListKind> kind;
    API_FIELDS(AccountListsQuery, kind)
};

// Required here, where AccountListsQuery leaves it open, because a new entry goes into one list
// and its body has no field to name it.
struct AccountListKindQuery {
    // Value-initialised, so a kind nobody set looks like a chosen one; set it for each create.
    S::AccountListKind kind{};
    API_FIELDS(AccountListKindQuery, kind)
};

// Both members are plain values, so an export states a format and a language each time; neither
// can be left out as an optional could.
struct AccountsFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(AccountsFileQuery, format, language)
};

// The format is left to the server, within the Accept list.
struct CostCentresFileQuery {
    S::FileLanguage language{};
    API_FIELDS(CostCentresFileQuery, language)
};

// Unset sends no item; false is sent as it is.
struct ChartImportQuery {
    // Three states to keep apart: nullopt, true and false. `if (checkOnly)` asks only whether a
    // value is present, so an engaged false passes that test; read the value itself.
    // ImportAccounts and ImportCostCentres share this record, so a field added here reaches both.
    std::optional<bool> checkOnly;
    API_FIELDS(ChartImportQuery, checkOnly)
};
} // namespace Operations

// The operations stand outside the namespace yet use S:: and the path records unqualified, so
// API_OPERATION itself has to put them in the scope of Operations. An entry gives type, name,
// method, route, path, query, body and reply, in that order. The preprocessor splits at commas
// inside angle brackets, so a reply type with two template arguments would be read as two macro
// arguments; an alias avoids that. `delete_` has its underscore because delete is a C++ keyword. A
// route needs as many `{}` as its path record has fields.
API_OPERATION(ListAccounts, "listAccounts", get, "/api/v1/workspaces/{}/companies/{}/accounts", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::AccountInfo>>)
API_OPERATION(CreateAccount, "createAccount", post, "/api/v1/workspaces/{}/companies/{}/accounts",
              CompanyPath, NoQuery, JsonBody<S::AccountInput>, JsonOk<S::AccountInfo>)
API_OPERATION(AddReadyChart, "addReadyChart", post, "/api/v1/workspaces/{}/companies/{}/accounts/ready-chart",
              CompanyPath, NoQuery, NoBody, NoContentReply)
API_OPERATION(UpdateAccount, "updateAccount", put, "/api/v1/workspaces/{}/companies/{}/accounts/{}",
              AccountPath, NoQuery, JsonBody<S::AccountChange>, JsonOk<S::AccountInfo>)
API_OPERATION(DeleteAccount, "deleteAccount", delete_, "/api/v1/workspaces/{}/companies/{}/accounts/{}",
              AccountPath, NoQuery, NoBody, NoContentReply)
API_OPERATION(AccountDetails, "accountDetails", get, "/api/v1/workspaces/{}/companies/{}/accounts/{}/details",
              AccountPath, NoQuery, NoBody, JsonOk<S::AccountDetailsInfo>)
API_OPERATION(AccountBalance, "accountBalance", get, "/api/v1/workspaces/{}/companies/{}/accounts/{}/balance",
              AccountPath, NoQuery, NoBody, JsonOk<S::AccountBalance>)
API_OPERATION(ListPartyBranches, "listPartyBranches", get,
              "/api/v1/workspaces/{}/companies/{}/accounts/{}/branches", AccountPath, NoQuery, NoBody,
              JsonOk<QList<S::PartyBranchInfo>>)
API_OPERATION(AddPartyBranch, "addPartyBranch", post,
              "/api/v1/workspaces/{}/companies/{}/accounts/{}/branches", AccountPath, NoQuery,
              JsonBody<S::PartyBranchInput>, JsonOk<S::PartyBranchInfo>)
API_OPERATION(DeletePartyBranch, "deletePartyBranch", delete_,
              "/api/v1/workspaces/{}/companies/{}/accounts/{}/branches/{}", PartyBranchPath, NoQuery, NoBody,
              NoContentReply)
// The path names the account merged away; the body names the one that remains.
API_OPERATION(MergeAccount, "mergeAccount", post, "/api/v1/workspaces/{}/companies/{}/accounts/{}/merge",
              AccountPath, NoQuery, JsonBody<S::MergeRequest>, JsonOk<S::MergeResult>)
API_OPERATION(ListAccountLists, "listAccountLists", get, "/api/v1/workspaces/{}/companies/{}/account-lists",
              CompanyPath, AccountListsQuery, NoBody, JsonOk<QList<S::AccountListInfo>>)
API_OPERATION(CreateAccountListEntry, "createAccountListEntry", post,
              "/api/v1/workspaces/{}/companies/{}/account-lists", CompanyPath, AccountListKindQuery,
              JsonBody<S::AccountListInput>, JsonOk<S::AccountListInfo>)
API_OPERATION(UpdateAccountListEntry, "updateAccountListEntry", put,
              "/api/v1/workspaces/{}/companies/{}/account-lists/{}", AccountListEntryPath, NoQuery,
              JsonBody<S::AccountListInput>, JsonOk<S::AccountListInfo>)
API_OPERATION(DeleteAccountListEntry, "deleteAccountListEntry", delete_,
              "/api/v1/workspaces/{}/companies/{}/account-lists/{}", AccountListEntryPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(ListPlaces, "listPlaces", get, "/api/v1/workspaces/{}/companies/{}/accounts/places",
              CompanyPath, NoQuery, NoBody, JsonOk<S::Places>)
// The reply's content type, not the format asked for, chooses the file case.
API_OPERATION(ExportAccounts, "exportAccounts", get, "/api/v1/workspaces/{}/companies/{}/accounts/file",
              CompanyPath, AccountsFileQuery, NoBody, FileOk)
API_OPERATION(ImportAccounts, "importAccounts", post, "/api/v1/workspaces/{}/companies/{}/accounts/import",
              CompanyPath, ChartImportQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(ListCostCentres, "listCostCentres", get, "/api/v1/workspaces/{}/companies/{}/cost-centres",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::CostCentreInfo>>)
API_OPERATION(CreateCostCentre, "createCostCentre", post, "/api/v1/workspaces/{}/companies/{}/cost-centres",
              CompanyPath, NoQuery, JsonBody<S::CostCentreInput>, JsonOk<S::CostCentreInfo>)
API_OPERATION(CostCentresFile, "costCentresFile", get, "/api/v1/workspaces/{}/companies/{}/cost-centres/file",
              CompanyPath, CostCentresFileQuery, NoBody, FileOk)
API_OPERATION(ImportCostCentres, "importCostCentres", post,
              "/api/v1/workspaces/{}/companies/{}/cost-centres/import", CompanyPath, ChartImportQuery,
              BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(UpdateCostCentre, "updateCostCentre", put, "/api/v1/workspaces/{}/companies/{}/cost-centres/{}",
              CostCentrePath, NoQuery, JsonBody<S::CostCentreInput>, JsonOk<S::CostCentreInfo>)
API_OPERATION(ListDefaultAccounts, "listDefaultAccounts", get,
              "/api/v1/workspaces/{}/companies/{}/default-accounts", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::DefaultAccountInfo>>)
API_OPERATION(SetDefaultAccounts, "setDefaultAccounts", put,
              "/api/v1/workspaces/{}/companies/{}/default-accounts", CompanyPath, NoQuery,
              JsonBody<QList<S::DefaultAccountInfo>>, NoContentReply)
