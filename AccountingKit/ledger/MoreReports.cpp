// The movements report, the document finder, the expense analysis and the voucher report.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "reports/Operations.h"
#include "treasury/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Neither the reporting currency nor the movement-lock choices are sent.
Operations::MovementsQuery movementsQuery(const ReportFilter &filter, const MovementOptions &options) {
    // The values fill MovementsQuery by position, so their order here must follow its members.
    // Type, account and document are all optional strings: two of them swapped would still compile
    // and quietly ask for the wrong movements.
    return {filter.from.iso(), filter.to.iso(), filter.branchId,         filter.costCentreId, options.type,
            options.accountId, options.order,   options.onlyCostCentres, options.documentId};
}

// Neither the filter's days nor its currency: the year alone sets the period.
Operations::ExpenseAnalysisQuery expensesQuery(qint64 year, const ReportFilter &filter) {
    // int32Item checks the year under the name it is given and fails when it does not fit 32 bits,
    // so callers must run this inside a coroutine body for the failure to reach the task.
    return {int32Item("year", year), filter.branchId, filter.costCentreId};
}

// Filled member by member, so an item that is not assigned keeps its default. The collection
// choice is not part of this query; voucherReportFile adds it beside the query.
Operations::VoucherReportQuery voucherQuery(const ReportFilter &filter, const VoucherReportOptions &options) {
    Operations::VoucherReportQuery query;
    query.kind = options.kind;
    // The test is for presence, not for value, so a limit of 0 is still sent. The two limits are
    // independent: numberFrom 100 with no numberTo sends the lower limit alone.
    if (options.numberFrom)
        query.numberFrom = int32Item("numberFrom", *options.numberFrom);
    if (options.numberTo)
        query.numberTo = int32Item("numberTo", *options.numberTo);
    query.from = filter.from.iso();
    query.to = filter.to.iso();
    // The amounts need no test of their own here, because decimalText is given the optional
    // itself. They travel as text, not as 32-bit numbers, so the range check above does not apply
    // to them.
    query.amountFrom = decimalText(options.amountFrom);
    query.amountTo = decimalText(options.amountTo);
    // The author is a plain string, with empty standing for no choice, so the item is assigned
    // only when there is a name to match.
    if (!options.author.isEmpty())
        query.author = options.author;
    query.accountId = options.accountId;
    query.governorate = options.governorate;
    query.city = options.city;
    query.branchId = filter.branchId;
    query.salesmanId = options.salesmanId;
    query.costCentreId = filter.costCentreId;
    query.sort = options.sort;
    return query;
}

} // namespace

// A plain function, not a coroutine: movementsQuery narrows no number to 32 bits, so there is no
// range failure to carry into the task, and the task from askOk is returned as it is.
QCoro::Task<S::Movements> CompanyBooks::movements(ReportFilter filter, MovementOptions options) const {
    Operations::Movements::Input input{.path = path(), .query = movementsQuery(filter, options)};
    return askOk(owner->client, &api::Client::movements, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::movementsFile(ReportFilter filter, MovementOptions options,
                                                    S::ReportFormat format) const {
    // The table's query is nested whole, with the format and language after it, so the file covers
    // the same movements as the table for the same filter and options.
    Operations::MovementsFile::Input input{
        .path = path(), .query = {movementsQuery(filter, options), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::movementsFile, std::move(input));
}

QCoro::Task<QList<S::FoundDocument>> CompanyBooks::findDocuments(QString number) const {
    Operations::FindDocuments::Input input{.path = path(), .query = {std::move(number)}};
    return askOk(owner->client, &api::Client::findDocuments, std::move(input));
}

QCoro::Task<S::ExpenseAnalysis> CompanyBooks::expenses(qint64 year, ReportFilter filter) const {
    // Built inside the coroutine body, so a year out of range, such as 3000000000 against the
    // limit of 2147483647, fails the returned task instead of throwing at the caller.
    Operations::ExpenseAnalysis::Input input{.path = path(), .query = expensesQuery(year, filter)};
    QCoro::Task<S::ExpenseAnalysis> call =
        askOk(owner->client, &api::Client::expenseAnalysis, std::move(input));
    // A QCoro task cannot be copied, so the named one is moved into the await. Nothing after this
    // point reads the object's own members; only the result is still needed.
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

QCoro::Task<S::VoucherReport> CompanyBooks::voucherReport(ReportFilter filter,
                                                          VoucherReportOptions options) const {
    // Both number limits are narrowed here, inside the coroutine, so either of them out of range
    // surfaces when the caller awaits the task.
    Operations::VoucherReport::Input input{.path = path(), .query = voucherQuery(filter, options)};
    QCoro::Task<S::VoucherReport> call = askOk(owner->client, &api::Client::voucherReport, std::move(input));
    S::VoucherReport report = co_await std::move(call);
    co_return report;
}

QCoro::Task<QByteArray> CompanyBooks::voucherReportFile(ReportFilter filter, VoucherReportOptions options,
                                                        S::ReportFormat format) const {
    // The collection flag sits between the shared query and the format, and the order is
    // positional, so a new item has to go in its matching place.
    Operations::VoucherReportFile::Input input{
        .path = path(),
        .query = {voucherQuery(filter, options), options.isCollection, format, fileLanguage()}};
    QCoro::Task<QByteArray> call = askFile(owner->client, &api::Client::voucherReportFile, std::move(input));
    QByteArray bytes = co_await std::move(call);
    co_return bytes;
}

} // namespace kit
