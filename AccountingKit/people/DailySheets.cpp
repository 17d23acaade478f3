// The riding school's daily sheets, and its agreements with their pictures.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "subscriptions/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

using api::subscriptions::agreementPictureMaxBytes;

namespace {

// wireNumber works with an optional, which dailySheetPage passes on for its optional line. A
// picture number is always given and the path needs the plain value, hence the dereference.
qint32 pictureNumber(qint64 number) {
    return *drafts::wireNumber(number);
}

// No picture only when the server names no error of its own: a 404 of a missing agreement, a 500 or a
// cut connection is an error.
bool missingPicture(const std::exception_ptr &error) {
    // Both the status and the code must match: a 404 with the code server.error means no picture,
    // while a 404 with any other code or a 500 does not. An error of another type gives a null
    // pointer and so false.
    const auto *server = api::errorAs<ServerError>(error);
    return server && server->status == 404 && server->code == QStringLiteral("server.error");
}

// A missing picture can show itself in two ways, as a thrown error or as a NotFound output, and
// both end as an empty optional. Other failures are thrown, so an empty result never hides a lost
// connection. The client and path are taken by value because the coroutine keeps them across its
// awaits.
QCoro::Task<std::optional<QByteArray>> readPicture(api::Client client, Ops::AgreementPicturePath path) {
    Ops::AgreementPicture::Input input{.path = std::move(path)};
    // Declared outside the try so that the output can be used after it. Once the block ends,
    // either the output or the error is set.
    std::optional<Ops::AgreementPicture::Output> output;
    std::exception_ptr error;
    try {
        output = co_await client.agreementPicture(std::move(input));
    } catch (...) {
        // The current exception can be captured only inside the handler. It is unwrapped first
        // because missingPicture looks for the ServerError itself, not for the client's wrapper
        // around it.
        error = api::unwrapClientError(std::current_exception());
    }
    if (error) {
        if (missingPicture(error))
            co_return std::nullopt;
        // Rethrows the unwrapped error, so whoever awaits this sees the cause and not the client's
        // wrapper.
        std::rethrow_exception(error);
    }
    // Must come before ok() is used, since only a successful output has a picture body to read.
    if (output->holds<Ops::AgreementPicture::Output::NotFound>())
        co_return std::nullopt;
    const api::ByteStream stream = output->ok().body.binary;
    // The body is still a stream when the call returns, so reading it is a second wait that can
    // fail by itself. The limit is the one saveAgreementPicture applies when sending.
    QByteArray bytes = co_await collectDownload(stream, agreementPictureMaxBytes);
    co_return bytes;
}
} // namespace

// ---- Daily sheets

QCoro::Task<S::DailySheetView> CompanyBooks::dailySheet(QString sheetId) const {
    // The route needs three separate parts, so the company's path is taken apart and the sheet's
    // id put after it. The path is read once, so both ids come from the same company.
    const api::CompanyPath open = path();
    Ops::GetDailySheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askOk(owner->client, &api::Client::getDailySheet, std::move(input));
}

QCoro::Task<S::DailySheetView> CompanyBooks::dailySheet(S::SubscriptionStep go,
                                                        std::optional<QString> from) const {
    // Here the sheet is found by a step, so its id is not in the path: the starting point travels
    // in the query and may be absent.
    Ops::StepDailySheet::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepDailySheet, std::move(input));
}

QCoro::Task<S::DailyWords> CompanyBooks::dailyWords() const {
    Ops::DailySheetWords::Input input{.path = path()};
    return askOk(owner->client, &api::Client::dailySheetWords, std::move(input));
}

QCoro::Task<S::DailySheetView> CompanyBooks::save(S::DailySheetInput input,
                                                  std::optional<S::DailySheetView> over) const {
    // Both client methods are handed over together with the optional earlier view, so the choice
    // between creating and updating is left to saveRecord.
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createDailySheet, &api::Client::updateDailySheet));
}

QCoro::Task<void> CompanyBooks::deleteDailySheet(QString sheetId) const {
    const api::CompanyPath open = path();
    Ops::DeleteDailySheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askNoContent(owner->client, &api::Client::deleteDailySheet, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::dailySheetPage(QString sheetId, std::optional<qint64> line) const {
    // The lambda captures copies of the client, path and arguments, and not the object itself, so
    // it can run without it. Captured values are const in such a lambda, which is why the id is
    // copied into the input. Converting the line number happens inside, within the deferred work.
    return deferred<TypedFile>([client = owner->client, open = path(), sheetId, line] {
        Ops::PrintDailySheet::Input input{.path = {open.workspaceId, open.companyId, sheetId},
                                          .query = {drafts::wireNumber(line), fileLanguage()}};
        return calling(typedFile(client, &api::Client::printDailySheet, std::move(input)));
    });
}

// ---- Agreements

QCoro::Task<S::AgreementView> CompanyBooks::agreement(QString agreementId) const {
    const api::CompanyPath open = path();
    Ops::GetAgreement::Input input{.path = {open.workspaceId, open.companyId, std::move(agreementId)}};
    return askOk(owner->client, &api::Client::getAgreement, std::move(input));
}

QCoro::Task<S::AgreementView> CompanyBooks::agreement(S::SubscriptionStep go,
                                                      std::optional<QString> from) const {
    Ops::StepAgreement::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepAgreement, std::move(input));
}

QCoro::Task<S::AgreementView> CompanyBooks::save(S::AgreementInput input,
                                                 std::optional<S::AgreementView> over) const {
    // Told apart from the save of a daily sheet by its argument types alone; the pair of client
    // methods must belong to the same kind of record.
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createAgreement, &api::Client::updateAgreement));
}

QCoro::Task<void> CompanyBooks::deleteAgreement(QString agreementId) const {
    const api::CompanyPath open = path();
    Ops::DeleteAgreement::Input input{.path = {open.workspaceId, open.companyId, std::move(agreementId)}};
    return askNoContent(owner->client, &api::Client::deleteAgreement, std::move(input));
}

QCoro::Task<std::optional<QByteArray>> CompanyBooks::agreementPicture(QString agreementId,
                                                                      qint64 number) const {
    // pictureNumber is called inside the lambda so that a number that cannot be converted fails
    // within the deferred work, before readPicture starts.
    return deferred<std::optional<QByteArray>>([client = owner->client, open = path(), agreementId, number] {
        return calling(
            readPicture(client, {open.workspaceId, open.companyId, agreementId, pictureNumber(number)}));
    });
}

QCoro::Task<void> CompanyBooks::saveAgreementPicture(QString agreementId, qint64 number,
                                                     std::optional<QByteArray> picture) const {
    return deferred<void>([client = owner->client, open = path(), agreementId, number, picture] {
        // Nothing is returned to test, so a refusal can only come as an exception. The check
        // stands first so that a refused picture is never put into a request.
        checkPicture(picture, agreementPictureMaxBytes);
        // An absent picture is sent as a body of zero bytes, through the same call as a real one.
        // An empty QByteArray gives the same body, so the request does not tell the two apart.
        Ops::SaveAgreementPicture::Input input{
            .path = {open.workspaceId, open.companyId, agreementId, pictureNumber(number)},
            .body = {api::ByteStream::fromData(picture.value_or(QByteArray()))}};
        return askNoContent(client, &api::Client::saveAgreementPicture, std::move(input));
    });
}

} // namespace kit
