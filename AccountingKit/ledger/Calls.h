// What the books' domain files share beyond kit::calling, okBody and noContent: rendered files, the file
// language, the reload after a change and the conversions of report queries.
#pragma once

#include "AccountingKit/Calling.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ReportFilter.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/ledger/Changed.h"
#include "accounts/Records.h"
#include "journals/Operations.h"

#include <functional>

namespace kit {

// A rendered file's bytes, whichever of PDF, spreadsheet or CSV came, collected under the rendered-file limit
// (past it, "client.fileTooLarge"); compiled once for every file the books fetch (Calls.cpp).
QCoro::Task<QByteArray> fileOf(QCoro::Task<api::Output<api::FileOk>> reply, bool unwrap);

// One call that must answer 200 with a rendered file.
template <class Input, class Output>
QCoro::Task<QByteArray> fileBytes(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                  Input input) {
    return fileOf(asKind((client.*method)(std::move(input)), {}), false);
}

// The three call shapes inside the error filter: a JSON body, a 204, a rendered file.
template <class Input, class Output>
auto askOk(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    return okOf(asKind((client.*method)(std::move(input)), takingOf<Input, Output>(true)));
}
template <class Input, class Output>
QCoro::Task<void> askOkVoid(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    return discarding(okOf(asKind((client.*method)(std::move(input)), takingOf<Input, Output>(true))));
}
template <class Input, class Output>
QCoro::Task<void> askNoContent(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                               Input input) {
    return noContentOf(asKind((client.*method)(std::move(input)), takingOf<Input, Output>(true)));
}
template <class Input, class Output>
QCoro::Task<QByteArray> askFile(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                Input input) {
    return fileOf(asKind((client.*method)(std::move(input)), {.unwrap = true}), true);
}

// Creates without `over`, otherwise updates it from the version it was read at: the update's body is the
// version beside the record, its path the company's and `over`'s id.
template <class Input, class View, class CreateIn, class CreateOut, class UpdateIn, class UpdateOut>
QCoro::Task<View> saveRecord(api::Client client, api::CompanyPath path, Input input, std::optional<View> over,
                             QCoro::Task<CreateOut> (api::Client::*create)(CreateIn) const,
                             QCoro::Task<UpdateOut> (api::Client::*update)(UpdateIn) const) {
    if (!over) {
        CreateIn request{.path = std::move(path), .body = {std::move(input)}};
        return okBody(std::move(client), create, std::move(request));
    }
    UpdateIn request{.path = {path.workspaceId, path.companyId, over->id},
                     .body = {{over->version, std::move(input)}}};
    return okBody(std::move(client), update, std::move(request));
}

// The interface language when the request is built.
inline Components::Schemas::FileLanguage fileLanguage() {
    return Texts::shared().language() == Language::en ? Components::Schemas::FileLanguage::en
                                                      : Components::Schemas::FileLanguage::ar;
}

// Runs the accepted change, then the reload; a failed reload is kept beside the change, never raised.
template <class T>
QCoro::Task<Changed<T>> thenRefreshing(QCoro::Task<T> change, std::function<QCoro::Task<void>()> refresh) {
    Changed<T> result{};
    if constexpr (std::is_void_v<T>) {
        co_await calling(std::move(change));
    } else {
        T value = co_await calling(std::move(change));
        result.value = std::move(value);
    }
    try {
        co_await refresh();
    } catch (...) {
        result.refreshFailure = std::current_exception();
    }
    co_return result;
}

// The optional values of list queries: a day as its ISO text, an account as its identifier.
inline std::optional<QString> isoOf(const std::optional<Day> &day) {
    if (!day)
        return std::nullopt;
    return day->iso();
}

inline std::optional<QString> idOf(const std::optional<Components::Schemas::AccountInfo> &account) {
    if (!account)
        return std::nullopt;
    return account->id;
}

inline std::optional<QString> decimalText(const std::optional<Decimal> &value) {
    if (!value)
        return std::nullopt;
    return Amount::api(*value);
}

// A whole number for a 32-bit query item; refused with "client.numberTooLarge", never wrapped, when it does
// not fit, as the drafts refuse such a number.
inline qint32 int32Item(const char *item, qint64 value) {
    try {
        return api::journals::checkedInt32(item, value);
    } catch (const api::journals::Int32OutOfRange &) {
        throw ServerError(QStringLiteral("client.numberTooLarge"));
    }
}

} // namespace kit
