/*
 * Collects a rendered file for fileBytes and askFile alike; `unwrap` decides whether a failure
 * while downloading is unwrapped or passed on as it came, while a failed reply passes straight
 * through.
 */
#include "AccountingKit/ledger/Calls.h"

namespace kit {

QCoro::Task<QByteArray> fileOf(QCoro::Task<api::Output<api::FileOk>> reply, bool unwrap) {
    const api::Output<api::FileOk> output = co_await std::move(reply);
    const api::ByteStream stream = output.ok().body.stream();
    try {
        QByteArray bytes = co_await collectDownload(stream, api::journals::renderedFileMaxBytes);
        co_return bytes;
    } catch (...) {
        if (unwrap)
            api::rethrowUnwrapped(std::current_exception());
        throw;
    }
}

} // namespace kit
