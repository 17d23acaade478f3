// The riding school of the open company: subscriptions, courses and the subscription reports. Daily
// sheets and agreements with their pictures are in DailySheets.cpp.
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

namespace {

// Nothing here narrows a number or parses a text, unlike the employee reports' criteria, so the
// two methods that use it build their input directly and not through `deferred`.
Ops::SubscriptionReportCriteria criteriaOf(const SubscriptionOptions &options) {
    Ops::SubscriptionReportCriteria criteria;
    // Each end of the period is independent: with only `from` set, `to` stays absent and no day is
    // made up for it.
    if (options.from)
        criteria.from = options.from->iso();
    if (options.to)
        criteria.to = options.to->iso();
    criteria.accountId = options.accountId;
    criteria.level = options.level;
    // A plain bool with no unset state, so it is always assigned, false included.
    criteria.showFinished = options.showFinished;
    return criteria;
}

// Creates without `over`, otherwise updates the course whose id it holds. Both branches go through
// savedDropping, so the caller learns that the save was made but gets no record, and a 200 with an
// unreadable record is still a success.
QCoro::Task<void> savedCourse(api::Client client, api::CompanyPath path, S::CourseInput input,
                              std::optional<QString> over) {
    if (!over) {
        Ops::CreateCourse::Input create{.path = std::move(path), .body = {std::move(input)}};
        co_await savedDropping(client, &api::Client::createCourse, std::move(create));
        // Ends the create branch here; without it the code would go on to read the empty `over`
        // for an update.
        co_return;
    }
    Ops::UpdateCourse::Input update{.path = {path.workspaceId, path.companyId, *over},
                                    .body = {std::move(input)}};
    co_await savedDropping(client, &api::Client::updateCourse, std::move(update));
}

} // namespace

// ---- Subscriptions

QCoro::Task<S::SubscriptionView> CompanyBooks::subscription(QString subscriptionId) const {
    // The id goes into the path after the two ids of the open company, so a subscription is always
    // looked up within that company.
    const api::CompanyPath open = path();
    Ops::GetSubscription::Input input{.path = {open.workspaceId, open.companyId, std::move(subscriptionId)}};
    return askOk(owner->client, &api::Client::getSubscription, std::move(input));
}

// The overload for moving between subscriptions: `go` names the step and `from` the subscription
// it starts at. An absent `from` is sent as absent.
QCoro::Task<S::SubscriptionView> CompanyBooks::subscription(S::SubscriptionStep go,
                                                            std::optional<QString> from) const {
    Ops::StepSubscription::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepSubscription, std::move(input));
}

// `over` is the whole saved view, where the course save takes only an id. saveRecord receives both
// operations, so the choice between create and update is not made here. Unlike the course save,
// this one returns the record, which the caller can pass as `over` the next time.
QCoro::Task<S::SubscriptionView> CompanyBooks::save(S::SubscriptionInput input,
                                                    std::optional<S::SubscriptionView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createSubscription, &api::Client::updateSubscription));
}

// Only the id is needed; no version is sent with it.
QCoro::Task<void> CompanyBooks::deleteSubscription(QString subscriptionId) const {
    const api::CompanyPath open = path();
    Ops::DeleteSubscription::Input input{
        .path = {open.workspaceId, open.companyId, std::move(subscriptionId)}};
    return askNoContent(owner->client, &api::Client::deleteSubscription, std::move(input));
}

// One subscription as a rendered page, in the language fileLanguage() gives; the caller does not
// choose a format.
QCoro::Task<TypedFile> CompanyBooks::subscriptionPage(QString subscriptionId) const {
    const api::CompanyPath open = path();
    Ops::PrintSubscription::Input input{.path = {open.workspaceId, open.companyId, std::move(subscriptionId)},
                                        .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printSubscription, std::move(input)));
}

// The format is fixed to xlsx, yet the result still carries the content type of the actual answer.
// Whoever names the saved file should go by that type and not assume a spreadsheet.
QCoro::Task<TypedFile> CompanyBooks::subscriptionsFile() const {
    Ops::SubscriptionsFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::subscriptionsFile, std::move(input)));
}

// `checkOnly` changes a query item and nothing else; the file is sent in full either way. The
// bytes are moved into the request, so a check followed by the real import takes two calls, each
// given the file.
QCoro::Task<S::ImportResult> CompanyBooks::importSubscriptions(QByteArray file, bool checkOnly) const {
    Ops::ImportSubscriptions::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importSubscriptions, std::move(input));
}

// ---- Courses

QCoro::Task<QList<S::CourseView>> CompanyBooks::courses() const {
    Ops::ListCourses::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listCourses, std::move(input));
}

// Told apart from the subscription save by the input's type. `over` is the id of the course to
// update, or none for a new one, and success brings back no record, so a caller that wants the
// saved course has to read it again with courses().
QCoro::Task<void> CompanyBooks::save(S::CourseInput input, std::optional<QString> over) const {
    return calling(savedCourse(owner->client, path(), std::move(input), std::move(over)));
}

QCoro::Task<void> CompanyBooks::deleteCourse(QString courseId) const {
    const api::CompanyPath open = path();
    Ops::DeleteCourse::Input input{.path = {open.workspaceId, open.companyId, std::move(courseId)}};
    return askNoContent(owner->client, &api::Client::deleteCourse, std::move(input));
}

// Takes no criteria: apart from the fixed xlsx format, only the language is sent.
QCoro::Task<TypedFile> CompanyBooks::coursesFile() const {
    Ops::CoursesFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::coursesFile, std::move(input)));
}

// Works like importSubscriptions, with `checkOnly` in the query and the bytes as the body, and
// reports through the same ImportResult type.
QCoro::Task<S::ImportResult> CompanyBooks::importCourses(QByteArray file, bool checkOnly) const {
    Ops::ImportCourses::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importCourses, std::move(input));
}

// ---- Subscription reports

QCoro::Task<S::TableView> CompanyBooks::subscriptionReport(S::SubscriptionReport report,
                                                           SubscriptionOptions options) const {
    // The report is chosen by the path, while the criteria and the language go in the query.
    // `options` is only read, so the same value can serve the file below.
    const api::CompanyPath open = path();
    Ops::SubscriptionReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                         .query = {criteriaOf(options), fileLanguage()}};
    return askOk(owner->client, &api::Client::subscriptionReport, std::move(input));
}

// Differs from subscriptionReport in the added format and in returning the rendered file with its
// type instead of a table.
QCoro::Task<TypedFile> CompanyBooks::subscriptionReportFile(S::SubscriptionReport report,
                                                            SubscriptionOptions options,
                                                            S::ReportFormat format) const {
    const api::CompanyPath open = path();
    Ops::SubscriptionReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                             .query = {criteriaOf(options), format, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::subscriptionReportFile, std::move(input)));
}

} // namespace kit
