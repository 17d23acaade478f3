/*
 * Awaits a file reply, notes its content type, then collects the body's stream under the
 * rendered-file limit and returns both as a TypedFile.
 */
#include "AccountingKit/people/PeopleCalls.h"

namespace kit {

QCoro::Task<TypedFile> typedFileOf(QCoro::Task<api::Output<api::FileOk>> reply) {
    const api::Output<api::FileOk> output = co_await std::move(reply);
    const api::FileBody &body = output.ok().body;
    TypedFile file{{}, body.contentType()};
    const api::ByteStream stream = body.stream();
    file.bytes = co_await collectDownload(stream, api::journals::renderedFileMaxBytes);
    co_return file;
}

} // namespace kit
