// Cheque operations: saving, approving, voiding, fetching, stepping, numbering, the list and an operation's
// file.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "cheques/Operations.h"
#include "treasury/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// The client and the input are taken by value because a coroutine keeps such parameters in its
// frame: they stay alive while the reply is awaited, even after the caller's own variables are
// gone. The 32-bit reply is widened for the callers.
QCoro::Task<qint64> operationNumber(api::Client client, Operations::NextChequeOperationNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextChequeOperationNumber, std::move(input));
    co_return qint64(number);
}

// Fills the list query and awaits one page. Kind, page and page size are set every time; without a
// number that field stays unset.
QCoro::Task<S::OperationPage> operationPage(api::Client client, api::CompanyPath path, ChequeWork work,
                                            std::optional<qint64> number, std::optional<Day> from,
                                            std::optional<Day> to, qint64 page) {
    Operations::ChequeOperationListQuery query{.kind = operationKind(work)};
    if (number)
        query.number = int32Item("number", *number);
    query.from = isoOf(from);
    query.to = isoOf(to);
    query.page = int32Item("page", page);
    // The size is fixed here, so callers choose only the page. Code that works out how many pages
    // there are has to use this same constant.
    query.pageSize = chequeOperationPageSize;
    Operations::ListChequeOperations::Input input{.path = std::move(path), .query = std::move(query)};
    S::OperationPage read = co_await okBody(client, &api::Client::listChequeOperations, std::move(input));
    co_return read;
}

} // namespace

// Without `over` a new operation is created; with it, the operation of that view is replaced by
// the input under the view's version.
QCoro::Task<S::OperationView> CompanyBooks::save(S::OperationInput operation,
                                                 std::optional<S::OperationView> over) const {
    if (!over) {
        Operations::CreateChequeOperation::Input input{.path = path(), .body = {std::move(operation)}};
        return askOk(owner->client, &api::Client::createChequeOperation, std::move(input));
    }
    Operations::UpdateChequeOperation::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                                   .body = {{over->version, std::move(operation)}}};
    return askOk(owner->client, &api::Client::updateChequeOperation, std::move(input));
}

// Only the id and the version leave this side. Changes made to the other fields of the view are
// not sent, so they have to go through `save` first, and the view that it returns is the one to
// approve.
QCoro::Task<S::OperationView> CompanyBooks::approve(S::OperationView operation) const {
    Operations::ApproveChequeOperation::Input input{
        .path = {openWorkspace.id, path().companyId, operation.id}, .body = {{operation.version}}};
    return askOk(owner->client, &api::Client::approveChequeOperation, std::move(input));
}

// Sends the version along with the reason and the day of the reversal. The reason goes out as
// given, an empty one included, so a caller that requires one has to check before calling.
QCoro::Task<S::OperationView> CompanyBooks::voidOperation(S::OperationView operation, QString reason,
                                                          std::optional<Day> on) const {
    S::TreasuryVoid request{
        .version = operation.version, .reason = std::move(reason), .reversalDate = isoOf(on)};
    Operations::VoidChequeOperation::Input input{.path = {openWorkspace.id, path().companyId, operation.id},
                                                 .body = {std::move(request)}};
    return askOk(owner->client, &api::Client::voidChequeOperation, std::move(input));
}

QCoro::Task<S::OperationView> CompanyBooks::operation(QString operationId) const {
    Operations::GetChequeOperation::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(operationId)}};
    return askOk(owner->client, &api::Client::getChequeOperation, std::move(input));
}

// The kind of work goes with the step, so that stepping is asked for within that kind rather than
// across the whole set of cheque operations.
QCoro::Task<S::OperationView> CompanyBooks::operation(ChequeWork work, S::TreasuryStep step,
                                                      std::optional<QString> from) const {
    Operations::StepChequeOperation::Input input{.path = path(),
                                                 .query = {operationKind(work), step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepChequeOperation, std::move(input));
}

// The number is asked for one kind of work on one day, so ask again after either changes. `on` is
// required and is written out directly, unlike the optional days that pass through isoOf.
QCoro::Task<qint64> CompanyBooks::nextOperationNumber(ChequeWork work, Day on) const {
    Operations::NextChequeOperationNumber::Input input{.path = path(),
                                                       .query = {operationKind(work), on.iso()}};
    // Uses its own coroutine instead of askOk because the reply still has to be widened from 32 to
    // 64 bits before it is returned.
    return calling(operationNumber(owner->client, std::move(input)));
}

QCoro::Task<S::OperationPage> CompanyBooks::operations(ChequeWork work, std::optional<qint64> number,
                                                       std::optional<Day> from, std::optional<Day> to,
                                                       qint64 page) const {
    // The numbers are converted inside the wrapped coroutine and not here, so an exception from a
    // conversion arises within the task given to `calling`.
    return calling(operationPage(owner->client, path(), work, number, std::move(from), std::move(to), page));
}

// Takes an id rather than a view, so no version is sent with the request.
QCoro::Task<QByteArray> CompanyBooks::operationFile(QString operationId, S::ReportFormat format) const {
    Operations::ChequeOperationFile::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(operationId)},
        .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::chequeOperationFile, std::move(input));
}

} // namespace kit
