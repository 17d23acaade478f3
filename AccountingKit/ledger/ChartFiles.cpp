// Places, the workspace's currencies, and the chart as a file: its export and its import.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "accounts/Operations.h"
#include "workspace/Operations.h"

#include <QFile>

namespace kit {

namespace S = Components::Schemas;

namespace {

// The import, and the reload only when the server stored the rows.
QCoro::Task<Changed<S::ImportResult>> imported(api::Client client, Operations::ImportAccounts::Input input,
                                               std::function<QCoro::Task<void>()> refresh) {
    QCoro::Task<S::ImportResult> call =
        calling(okBody(client, &api::Client::importAccounts, std::move(input)));
    S::ImportResult answer = co_await std::move(call);
    Changed<S::ImportResult> result{std::move(answer), nullptr};
    // Nothing was stored, so the lists still hold and the reload is skipped. `refreshFailure`
    // stays null, which makes listsCurrent() true here although no reload took place.
    if (!result.value.saved)
        co_return result;
    try {
        // The rows are stored by now, so a failed reload must not escape as an error; it would
        // look like a failed import.
        co_await refresh();
    } catch (...) {
        result.refreshFailure = std::current_exception();
    }
    co_return result;
}

QCoro::Task<Changed<S::ImportResult>> refusedImport(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Never reached, but the co_return makes this function a coroutine. Without it the rethrow
    // would leave at the call instead of being kept in the task.
    co_return Changed<S::ImportResult>{};
}

} // namespace

QCoro::Task<S::Places> CompanyBooks::places() const {
    Operations::ListPlaces::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listPlaces, std::move(input));
}

// Currencies belong to the workspace, so the path holds no company.
QCoro::Task<QList<S::CurrencyInfo>> CompanyBooks::currencies() const {
    Operations::ListCurrencies::Input input{.path = {openWorkspace.id}};
    return askOk(owner->client, &api::Client::listCurrencies, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::accountsFile(S::ReportFormat format) const {
    Operations::ExportAccounts::Input input{.path = path(), .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::exportAccounts, std::move(input));
}

// `checkOnly` goes out as a query item, but the reload does not depend on it: imported() goes by
// the reply's `saved` alone.
QCoro::Task<Changed<S::ImportResult>> CompanyBooks::importAccounts(QByteArray file, bool checkOnly) const {
    Operations::ImportAccounts::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return imported(owner->client, std::move(input), refresher());
}

// The file is read before this function returns, not when the task is awaited. The parameter hides
// the member path(), so the request is built in importAccounts().
QCoro::Task<Changed<S::ImportResult>> CompanyBooks::importAccountsFrom(QString path, bool checkOnly) const {
    // Only a whole file goes out: a read that fails part way sends nothing.
    QByteArray bytes;
    try {
        bytes = readFile(path, chartImportMaxBytes);
    } catch (const ServerError &) {
        // Gives the caller a task that fails when awaited, so a file refused here is handled in
        // the same place as an import refused by the server.
        return refusedImport(std::current_exception());
    }
    return importAccounts(std::move(bytes), checkOnly);
}

} // namespace kit
