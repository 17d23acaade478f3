// The riding school of the open company: subscriptions, daily sheets and agreements with their pictures,
// courses, and the subscription reports.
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

api::ByteStream upload(QByteArray bytes) {
    return api::ByteStream::fromData(std::move(bytes));
}

Ops::SubscriptionReportCriteria criteriaOf(const SubscriptionOptions &options) {
    Ops::SubscriptionReportCriteria criteria;
    if (options.from)
        criteria.from = options.from->iso();
    if (options.to)
        criteria.to = options.to->iso();
    criteria.accountId = options.accountId;
    criteria.level = options.level;
    criteria.showFinished = options.showFinished;
    return criteria;
}

qint32 pictureNumber(qint64 number) {
    return *drafts::wireNumber(number);
}

// No picture only when the server names no error of its own: a 404 of a missing agreement, a 500 or a
// cut connection is an error.
bool missingPicture(const std::exception_ptr &error) {
    const auto *server = api::errorAs<ServerError>(error);
    return server && server->status == 404 && server->code == QStringLiteral("server.error");
}

QCoro::Task<std::optional<QByteArray>> readPicture(api::Client client, Ops::AgreementPicturePath path) {
    Ops::AgreementPicture::Input input{.path = std::move(path)};
    std::optional<Ops::AgreementPicture::Output> output;
    std::exception_ptr error;
    try {
        output = co_await client.agreementPicture(std::move(input));
    } catch (...) {
        error = api::unwrapClientError(std::current_exception());
    }
    if (error) {
        if (missingPicture(error))
            co_return std::nullopt;
        std::rethrow_exception(error);
    }
    if (output->holds<Ops::AgreementPicture::Output::NotFound>())
        co_return std::nullopt;
    const api::ByteStream stream = output->ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, agreementPictureMaxBytes);
    co_return bytes;
}

QCoro::Task<void> savedCourse(api::Client client, api::CompanyPath path, S::CourseInput input,
                              std::optional<QString> over) {
    if (!over) {
        Ops::CreateCourse::Input create{.path = std::move(path), .body = {std::move(input)}};
        co_await savedDropping(client, &api::Client::createCourse, std::move(create));
        co_return;
    }
    Ops::UpdateCourse::Input update{.path = {path.workspaceId, path.companyId, *over},
                                    .body = {std::move(input)}};
    co_await savedDropping(client, &api::Client::updateCourse, std::move(update));
}

} // namespace

// ---- Subscriptions

QCoro::Task<S::SubscriptionView> CompanyBooks::subscription(QString subscriptionId) const {
    const api::CompanyPath open = path();
    Ops::GetSubscription::Input input{.path = {open.workspaceId, open.companyId, std::move(subscriptionId)}};
    return askOk(owner->client, &api::Client::getSubscription, std::move(input));
}

QCoro::Task<S::SubscriptionView> CompanyBooks::subscription(S::SubscriptionStep go,
                                                            std::optional<QString> from) const {
    Ops::StepSubscription::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepSubscription, std::move(input));
}

QCoro::Task<S::SubscriptionView> CompanyBooks::save(S::SubscriptionInput input,
                                                    std::optional<S::SubscriptionView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createSubscription, &api::Client::updateSubscription));
}

QCoro::Task<void> CompanyBooks::deleteSubscription(QString subscriptionId) const {
    const api::CompanyPath open = path();
    Ops::DeleteSubscription::Input input{
        .path = {open.workspaceId, open.companyId, std::move(subscriptionId)}};
    return askNoContent(owner->client, &api::Client::deleteSubscription, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::subscriptionPage(QString subscriptionId) const {
    const api::CompanyPath open = path();
    Ops::PrintSubscription::Input input{.path = {open.workspaceId, open.companyId, std::move(subscriptionId)},
                                        .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printSubscription, std::move(input)));
}

QCoro::Task<TypedFile> CompanyBooks::subscriptionsFile() const {
    Ops::SubscriptionsFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::subscriptionsFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importSubscriptions(QByteArray file, bool checkOnly) const {
    Ops::ImportSubscriptions::Input input{
        .path = path(), .query = {checkOnly}, .body = {upload(std::move(file))}};
    return askOk(owner->client, &api::Client::importSubscriptions, std::move(input));
}

// ---- Daily sheets

QCoro::Task<S::DailySheetView> CompanyBooks::dailySheet(QString sheetId) const {
    const api::CompanyPath open = path();
    Ops::GetDailySheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askOk(owner->client, &api::Client::getDailySheet, std::move(input));
}

QCoro::Task<S::DailySheetView> CompanyBooks::dailySheet(S::SubscriptionStep go,
                                                        std::optional<QString> from) const {
    Ops::StepDailySheet::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepDailySheet, std::move(input));
}

QCoro::Task<S::DailyWords> CompanyBooks::dailyWords() const {
    Ops::DailySheetWords::Input input{.path = path()};
    return askOk(owner->client, &api::Client::dailySheetWords, std::move(input));
}

QCoro::Task<S::DailySheetView> CompanyBooks::save(S::DailySheetInput input,
                                                  std::optional<S::DailySheetView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createDailySheet, &api::Client::updateDailySheet));
}

QCoro::Task<void> CompanyBooks::deleteDailySheet(QString sheetId) const {
    const api::CompanyPath open = path();
    Ops::DeleteDailySheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askNoContent(owner->client, &api::Client::deleteDailySheet, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::dailySheetPage(QString sheetId, std::optional<qint64> line) const {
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
    return deferred<std::optional<QByteArray>>([client = owner->client, open = path(), agreementId, number] {
        return calling(
            readPicture(client, {open.workspaceId, open.companyId, agreementId, pictureNumber(number)}));
    });
}

QCoro::Task<void> CompanyBooks::saveAgreementPicture(QString agreementId, qint64 number,
                                                     std::optional<QByteArray> picture) const {
    return deferred<void>([client = owner->client, open = path(), agreementId, number, picture] {
        checkPicture(picture, agreementPictureMaxBytes);
        Ops::SaveAgreementPicture::Input input{
            .path = {open.workspaceId, open.companyId, agreementId, pictureNumber(number)},
            .body = {upload(picture.value_or(QByteArray()))}};
        return askNoContent(client, &api::Client::saveAgreementPicture, std::move(input));
    });
}

// ---- Courses

QCoro::Task<QList<S::CourseView>> CompanyBooks::courses() const {
    Ops::ListCourses::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listCourses, std::move(input));
}

QCoro::Task<void> CompanyBooks::save(S::CourseInput input, std::optional<QString> over) const {
    return calling(savedCourse(owner->client, path(), std::move(input), std::move(over)));
}

QCoro::Task<void> CompanyBooks::deleteCourse(QString courseId) const {
    const api::CompanyPath open = path();
    Ops::DeleteCourse::Input input{.path = {open.workspaceId, open.companyId, std::move(courseId)}};
    return askNoContent(owner->client, &api::Client::deleteCourse, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::coursesFile() const {
    Ops::CoursesFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::coursesFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importCourses(QByteArray file, bool checkOnly) const {
    Ops::ImportCourses::Input input{.path = path(), .query = {checkOnly}, .body = {upload(std::move(file))}};
    return askOk(owner->client, &api::Client::importCourses, std::move(input));
}

// ---- Subscription reports

QCoro::Task<S::TableView> CompanyBooks::subscriptionReport(S::SubscriptionReport report,
                                                           SubscriptionOptions options) const {
    const api::CompanyPath open = path();
    Ops::SubscriptionReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                         .query = {criteriaOf(options), fileLanguage()}};
    return askOk(owner->client, &api::Client::subscriptionReport, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::subscriptionReportFile(S::SubscriptionReport report,
                                                            SubscriptionOptions options,
                                                            S::ReportFormat format) const {
    const api::CompanyPath open = path();
    Ops::SubscriptionReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                             .query = {criteriaOf(options), format, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::subscriptionReportFile, std::move(input)));
}

} // namespace kit
