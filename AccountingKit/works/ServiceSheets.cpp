// Workshop maintenance's service sheets, recalls and the maintenance reports.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "workshop/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

namespace {

// Fills the four filters that the report's table query and file query have in common, so both
// select by the same rules. An end of the period that is not set stays absent in the query.
// Language and format are not set here: the callers add them.
template <class Criteria> Criteria criteriaOf(const MaintenanceOptions &options) {
    Criteria criteria;
    if (options.from)
        criteria.from = options.from->iso();
    if (options.to)
        criteria.to = options.to->iso();
    criteria.text = drafts::nonEmpty(options.text);
    criteria.onlyOpen = options.onlyOpen;
    return criteria;
}

} // namespace

// ---- Service sheets

QCoro::Task<S::ServiceSheetView> CompanyBooks::serviceSheet(QString sheetId) const {
    // This function is not itself a coroutine: path() is read and the input built when it is
    // called, and only the returned task is awaited. The methods below work the same way.
    const api::CompanyPath open = path();
    Ops::GetServiceSheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askOk(owner->client, &api::Client::getServiceSheet, std::move(input));
}

QCoro::Task<S::ServiceSheetView> CompanyBooks::serviceSheet(S::MaintenanceStep go,
                                                            std::optional<QString> from) const {
    // Stepping addresses the company alone, so path() is used whole; the step and its starting
    // point travel in the query, and an absent starting point is passed on as absent.
    Ops::StepServiceSheet::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepServiceSheet, std::move(input));
}

QCoro::Task<S::ServiceSheetView> CompanyBooks::save(S::ServiceSheetInput input,
                                                    std::optional<S::ServiceSheetView> over) const {
    // Both the create and the update call are handed over together with `over`, so the choice
    // between them is made in saveRecord and not here. Recalls are saved through the overload
    // below, picked by the type of the input.
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createServiceSheet, &api::Client::updateServiceSheet));
}

// Takes the whole view because closing needs two things from it, the id for the path and the
// version for the body. The version sent is the one in the view passed in, so callers should pass
// the view they last received.
QCoro::Task<S::ServiceSheetView> CompanyBooks::closeServiceSheet(S::ServiceSheetView sheet) const {
    const api::CompanyPath open = path();
    Ops::CloseServiceSheet::Input input{.path = {open.workspaceId, open.companyId, sheet.id},
                                        .body = {{sheet.version}}};
    return askOk(owner->client, &api::Client::closeServiceSheet, std::move(input));
}

QCoro::Task<void> CompanyBooks::deleteServiceSheet(QString sheetId) const {
    const api::CompanyPath open = path();
    // Only the id identifies what is deleted; unlike closing, no version goes along. The reply has
    // no content, so the task yields no value.
    Ops::DeleteServiceSheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)}};
    return askNoContent(owner->client, &api::Client::deleteServiceSheet, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::serviceSheetPage(QString sheetId) const {
    const api::CompanyPath open = path();
    // The language is the only choice in this query; a caller cannot pick a format here, as it can
    // for a recall's file.
    Ops::PrintServiceSheet::Input input{.path = {open.workspaceId, open.companyId, std::move(sheetId)},
                                        .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printServiceSheet, std::move(input)));
}

// ---- Recalls

QCoro::Task<S::RecallView> CompanyBooks::recall(QString recallId) const {
    const api::CompanyPath open = path();
    Ops::GetRecall::Input input{.path = {open.workspaceId, open.companyId, std::move(recallId)}};
    return askOk(owner->client, &api::Client::getRecall, std::move(input));
}

// Shares its name with the fetch by id above; the first argument, a step or an id, selects the
// overload.
QCoro::Task<S::RecallView> CompanyBooks::recall(S::MaintenanceStep go, std::optional<QString> from) const {
    Ops::StepRecall::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepRecall, std::move(input));
}

QCoro::Task<S::RecallView> CompanyBooks::save(S::RecallInput input, std::optional<S::RecallView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createRecall, &api::Client::updateRecall));
}

QCoro::Task<void> CompanyBooks::deleteRecall(QString recallId) const {
    const api::CompanyPath open = path();
    Ops::DeleteRecall::Input input{.path = {open.workspaceId, open.companyId, std::move(recallId)}};
    return askNoContent(owner->client, &api::Client::deleteRecall, std::move(input));
}

QCoro::Task<S::ImportResult> CompanyBooks::importRecall(QByteArray file, bool checkOnly) const {
    // A trial run and a real import are the same operation with the same body; only the checkOnly
    // flag in the query tells them apart, so it must be passed on unchanged. Both yield an
    // ImportResult.
    Ops::ImportRecall::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importRecall, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::recallFile(QString recallId, S::ReportFormat format) const {
    const api::CompanyPath open = path();
    // The recall is named in the path, while the format and the language of the file go in the
    // query.
    Ops::RecallFile::Input input{.path = {open.workspaceId, open.companyId, std::move(recallId)},
                                 .query = {format, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::recallFile, std::move(input)));
}

// ---- Maintenance reports

QCoro::Task<S::TableView> CompanyBooks::maintenanceReport(S::MaintenanceReport report,
                                                          MaintenanceOptions options) const {
    const api::CompanyPath open = path();
    // The report itself is part of the path and the query holds only its filters. With a first day
    // and no last day, for example, `from` is set and `to` stays absent.
    Ops::MaintenanceReportQuery query = criteriaOf<Ops::MaintenanceReportQuery>(options);
    // criteriaOf leaves the language unset, so it has to be added before the query is moved into
    // the input.
    query.language = fileLanguage();
    Ops::MaintenanceReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                        .query = std::move(query)};
    return askOk(owner->client, &api::Client::maintenanceReport, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::maintenanceReportFile(S::MaintenanceReport report,
                                                           MaintenanceOptions options,
                                                           S::ReportFormat format) const {
    const api::CompanyPath open = path();
    // Built from the same options as the table, so the file covers the same period, text and
    // open-only choice. The query has a type of its own because it also carries the format.
    Ops::MaintenanceReportFileQuery query = criteriaOf<Ops::MaintenanceReportFileQuery>(options);
    query.format = format;
    query.language = fileLanguage();
    Ops::MaintenanceReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                            .query = std::move(query)};
    return calling(typedFile(owner->client, &api::Client::maintenanceReportFile, std::move(input)));
}

} // namespace kit
