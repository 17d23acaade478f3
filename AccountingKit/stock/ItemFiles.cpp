// The item files and labels, the item and price imports, and the item pictures.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/stock/ItemCards.h"
#include "items/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Only a 404 means the item has no picture: a 500, a refusal or a cut connection is an error.
QCoro::Task<std::optional<QByteArray>> readPicture(api::Client client, Operations::ItemPath path) {
    Operations::ItemPicture::Input input{.path = std::move(path)};
    // Stays empty when the client throws a 404. A 404 may also arrive as an ordinary output, and
    // both forms are handled after the try block.
    std::optional<Operations::ItemPicture::Output> output;
    try {
        output = co_await client.itemPicture(std::move(input));
    } catch (...) {
        // The client's wrapper is taken off first, so the type test sees the inner error and a
        // rethrow passes that one on to the caller.
        const std::exception_ptr error = api::unwrapClientError(std::current_exception());
        const auto *server = api::errorAs<ServerError>(error);
        if (!server || server->status != 404)
            std::rethrow_exception(error);
    }
    // An empty output can only mean the 404 swallowed above, as any other exception has been
    // rethrown. Testing it first also keeps the dereference valid.
    if (!output || output->holds<Operations::ItemPicture::Output::NotFound>())
        co_return std::nullopt;
    const api::ByteStream stream = output->ok().body.binary;
    // Reading is bounded by the same constant as the check in writePicture; two different limits
    // could let a picture be stored that cannot be read back.
    QByteArray bytes = co_await collectDownload(stream, api::items::pictureMaxBytes);
    co_return bytes;
}

// A picture the books could not read back is never stored.
QCoro::Task<void> writePicture(api::Client client, Operations::ItemPath path,
                               std::optional<QByteArray> picture) {
    // Must come before the call: once the bytes are sent, a check is too late to keep them out.
    checkPicture(picture, api::items::pictureMaxBytes);
    // Having no picture is sent as an empty body through this same operation, not as a separate
    // delete call.
    Operations::SaveItemPicture::Input input{
        .path = std::move(path), .body = {api::ByteStream::fromData(picture.value_or(QByteArray()))}};
    co_await noContent(client, &api::Client::saveItemPicture, std::move(input));
}

} // namespace

// ---- Files and labels

QCoro::Task<QByteArray> CompanyBooks::itemsFile(S::ReportFormat format) const {
    Operations::ExportItems::Input input{.path = path(), .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::exportItems, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::itemLabels(S::LabelOrder order) const {
    Operations::ItemLabels::Input input{
        .path = path(), .query = {fileLanguage()}, .body = {std::move(order)}};
    return askFile(owner->client, &api::Client::itemLabels, std::move(input));
}

// ---- Imports

QCoro::Task<S::ImportResult> CompanyBooks::importItems(QByteArray file, bool checkOnly) const {
    // `checkOnly` is passed to the server along with the whole file, so a trial run and a real
    // import differ in this one flag.
    Operations::ImportItems::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importItems, std::move(input));
}

QCoro::Task<S::ImportResult> CompanyBooks::importItemPrices(QByteArray file, bool checkOnly) const {
    Operations::ImportItemPrices::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importItemPrices, std::move(input));
}

// ---- Pictures

QCoro::Task<std::optional<QByteArray>> CompanyBooks::picture(QString itemId) const {
    // The whole read runs inside calling, including the collecting of the stream and not just the
    // request.
    return calling(readPicture(owner->client, {openWorkspace.id, path().companyId, std::move(itemId)}));
}

QCoro::Task<void> CompanyBooks::savePicture(std::optional<QByteArray> picture, QString itemId) const {
    return calling(writePicture(owner->client, {openWorkspace.id, path().companyId, std::move(itemId)},
                                std::move(picture)));
}

} // namespace kit
