// The account statement and the trial balance, as tables and as rendered files, and saving a cost centre.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "accounts/Operations.h"
#include "statements/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// The values are matched to the query's fields by position, so their order here must follow the
// field order of AccountStatementQuery. The statement on screen and its file both take their query
// from here, which keeps the two on the same account and filter.
Operations::AccountStatementQuery statementQuery(QString accountId, const ReportFilter &filter) {
    return {std::move(accountId), filter.from.iso(),   filter.to.iso(),
            filter.branchId,      filter.costCentreId, filter.inReportingCurrency};
}

// `includeClosing` is never sent; the options have no such choice.
Operations::TrialBalanceQuery trialQuery(const ReportFilter &filter, const TrialBalanceOptions &options) {
    // Shared by the table and the file. `hideOpening` is not set here because only the file's
    // request carries it.
    Operations::TrialBalanceQuery query;
    query.from = filter.from.iso();
    query.to = filter.to.iso();
    query.branchId = filter.branchId;
    query.costCentreId = filter.costCentreId;
    query.inReportingCurrency = filter.inReportingCurrency;
    // Throws ServerError when the level does not fit 32 bits, so a caller that builds this query
    // must be ready for a failure before any request is sent.
    query.level = int32Item("level", options.level);
    query.showZero = options.showZero;
    query.hideZeroClosing = options.hideZeroClosing;
    query.underAccountId = options.underAccountId;
    return query;
}

} // namespace

QCoro::Task<S::AccountStatement> CompanyBooks::statement(QString accountId, ReportFilter filter) const {
    Operations::AccountStatement::Input input{.path = path(),
                                              .query = statementQuery(std::move(accountId), filter)};
    return askOk(owner->client, &api::Client::accountStatement, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::statementFile(QString accountId, ReportFilter filter, bool ages,
                                                    bool items, S::ReportFormat format) const {
    // `ages` and `items` shape only the file; statement() has no such choice. The language is read
    // now, so a later switch of the interface language does not affect this request.
    Operations::AccountStatementFile::Input input{
        .path = path(),
        .query = {statementQuery(std::move(accountId), filter), ages, items, format, fileLanguage()}};
    return askFile(owner->client, &api::Client::accountStatementFile, std::move(input));
}

// A coroutine, unlike statement(), since trialQuery can throw: the error is kept in the task and
// surfaces when it is awaited, not at the call. The filter and options are taken by value so that
// they live in the coroutine's own frame.
QCoro::Task<S::TrialBalance> CompanyBooks::trialBalance(ReportFilter filter,
                                                        TrialBalanceOptions options) const {
    Operations::TrialBalance::Input input{.path = path(), .query = trialQuery(filter, options)};
    QCoro::Task<S::TrialBalance> call = askOk(owner->client, &api::Client::trialBalance, std::move(input));
    S::TrialBalance balance = co_await std::move(call);
    co_return balance;
}

QCoro::Task<QByteArray> CompanyBooks::trialBalanceFile(ReportFilter filter, TrialBalanceOptions options,
                                                       S::ReportFormat format) const {
    // The trial query is nested as the first member, followed by what concerns the file alone. As
    // in trialBalance(), a level that is refused fails the returned task.
    Operations::TrialBalanceFile::Input input{
        .path = path(), .query = {trialQuery(filter, options), options.hideOpening, format, fileLanguage()}};
    QCoro::Task<QByteArray> call = askFile(owner->client, &api::Client::trialBalanceFile, std::move(input));
    QByteArray bytes = co_await std::move(call);
    co_return bytes;
}

// Creates without `over`, otherwise updates the cost centre with that id. The saved record in the
// reply is dropped, so a caller sees the result through the reloaded lists; check listsCurrent()
// before relying on them.
QCoro::Task<Changed<void>> CompanyBooks::saveCostCentre(S::CostCentreInput centre,
                                                        std::optional<QString> over) const {
    if (!over) {
        Operations::CreateCostCentre::Input input{.path = path(), .body = {std::move(centre)}};
        return thenRefreshing(
            discarding(okBody(owner->client, &api::Client::createCostCentre, std::move(input))), refresher());
    }
    Operations::UpdateCostCentre::Input input{.path = {openWorkspace.id, path().companyId, *over},
                                              .body = {std::move(centre)}};
    // okBody rather than askOk, because thenRefreshing already runs the change inside calling.
    return thenRefreshing(discarding(okBody(owner->client, &api::Client::updateCostCentre, std::move(input))),
                          refresher());
}

} // namespace kit
