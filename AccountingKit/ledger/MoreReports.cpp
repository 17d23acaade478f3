// The movements report, the document finder and the expense analysis.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "reports/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Neither the reporting currency nor the movement-lock choices are sent.
Operations::MovementsQuery movementsQuery(const ReportFilter &filter, const MovementOptions &options) {
    return {filter.from.iso(), filter.to.iso(), filter.branchId,         filter.costCentreId, options.type,
            options.accountId, options.order,   options.onlyCostCentres, options.documentId};
}

// Neither the filter's days nor its currency: the year alone sets the period.
Operations::ExpenseAnalysisQuery expensesQuery(qint64 year, const ReportFilter &filter) {
    return {int32Item("year", year), filter.branchId, filter.costCentreId};
}

} // namespace

QCoro::Task<S::Movements> CompanyBooks::movements(ReportFilter filter, MovementOptions options) const {
    Operations::Movements::Input input{.path = path(), .query = movementsQuery(filter, options)};
    return askOk(owner->client, &api::Client::movements, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::movementsFile(ReportFilter filter, MovementOptions options,
                                                    S::ReportFormat format) const {
    Operations::MovementsFile::Input input{
        .path = path(), .query = {movementsQuery(filter, options), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::movementsFile, std::move(input));
}

QCoro::Task<QList<S::FoundDocument>> CompanyBooks::findDocuments(QString number) const {
    Operations::FindDocuments::Input input{.path = path(), .query = {std::move(number)}};
    return askOk(owner->client, &api::Client::findDocuments, std::move(input));
}

QCoro::Task<S::ExpenseAnalysis> CompanyBooks::expenses(qint64 year, ReportFilter filter) const {
    Operations::ExpenseAnalysis::Input input{.path = path(), .query = expensesQuery(year, filter)};
    QCoro::Task<S::ExpenseAnalysis> call =
        askOk(owner->client, &api::Client::expenseAnalysis, std::move(input));
    S::ExpenseAnalysis analysis = co_await std::move(call);
    co_return analysis;
}

QCoro::Task<QByteArray> CompanyBooks::expensesFile(qint64 year, ReportFilter filter,
                                                   S::ReportFormat format) const {
    Operations::ExpenseAnalysisFile::Input input{
        .path = path(), .query = {expensesQuery(year, filter), format, fileLanguage()}};
    QCoro::Task<QByteArray> call =
        askFile(owner->client, &api::Client::expenseAnalysisFile, std::move(input));
    QByteArray bytes = co_await std::move(call);
    co_return bytes;
}

} // namespace kit
