// Workshop maintenance of the open company: workshop customers and job cards. Service sheets, recalls and
// the maintenance reports are in ServiceSheets.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "workshop/Operations.h"

namespace kit {

namespace S = Components::Schemas;
namespace Ops = Operations;

// ---- Workshop customers

QCoro::Task<QList<S::WorkshopCustomerView>> CompanyBooks::workshopCustomers(QString text) const {
    // The query is an aggregate in the operation's own field order; the typed text goes through
    // drafts::nonEmpty first, so this method makes no decision of its own about an empty search.
    Ops::ListWorkshopCustomers::Input input{.path = path(), .query = {drafts::nonEmpty(text)}};
    return askOk(owner->client, &api::Client::listWorkshopCustomers, std::move(input));
}

QCoro::Task<S::WorkshopCustomerView> CompanyBooks::workshopCustomer(QString customerId) const {
    // path() is read once, so the workspace and company ids in the request come from the same
    // value; the record's id is then moved in as the third part of the path.
    const api::CompanyPath open = path();
    Ops::GetWorkshopCustomer::Input input{.path = {open.workspaceId, open.companyId, std::move(customerId)}};
    return askOk(owner->client, &api::Client::getWorkshopCustomer, std::move(input));
}

// Here no customer id goes in the path: the step and the optional starting point travel in the
// query, and the server answers with the customer it arrives at. The type of the first argument
// picks between this overload and the lookup by id.
QCoro::Task<S::WorkshopCustomerView> CompanyBooks::workshopCustomer(S::MaintenanceStep go,
                                                                    std::optional<QString> from) const {
    Ops::StepWorkshopCustomer::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepWorkshopCustomer, std::move(input));
}

// Creating and updating share this entry: saveRecord receives both client calls and the optional
// earlier view. Input and view are taken by value and moved on, so a caller that still needs them
// must keep its own copies.
QCoro::Task<S::WorkshopCustomerView> CompanyBooks::save(S::WorkshopCustomerInput input,
                                                        std::optional<S::WorkshopCustomerView> over) const {
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createWorkshopCustomer, &api::Client::updateWorkshopCustomer));
}

// There is no record to hand back after a delete, so the reply goes through askNoContent and the
// task finishes without a value.
QCoro::Task<void> CompanyBooks::deleteWorkshopCustomer(QString customerId) const {
    const api::CompanyPath open = path();
    Ops::DeleteWorkshopCustomer::Input input{
        .path = {open.workspaceId, open.companyId, std::move(customerId)}};
    return askNoContent(owner->client, &api::Client::deleteWorkshopCustomer, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::workshopCustomersFile() const {
    // The format is fixed to xlsx here; just the language varies, through fileLanguage().
    Ops::WorkshopCustomersFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::workshopCustomersFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importWorkshopCustomers(QByteArray file, bool checkOnly) const {
    // A trial run and a real import are the same operation with the same result type; checkOnly in
    // the query tells them apart, and the file's bytes are the body.
    Ops::ImportWorkshopCustomers::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importWorkshopCustomers, std::move(input));
}

// ---- Job cards

QCoro::Task<S::JobCardView> CompanyBooks::jobCard(QString jobCardId) const {
    const api::CompanyPath open = path();
    Ops::GetJobCard::Input input{.path = {open.workspaceId, open.companyId, std::move(jobCardId)}};
    return askOk(owner->client, &api::Client::getJobCard, std::move(input));
}

QCoro::Task<S::JobCardView> CompanyBooks::jobCard(S::MaintenanceStep go, std::optional<QString> from) const {
    Ops::StepJobCard::Input input{.path = path(), .query = {go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepJobCard, std::move(input));
}

QCoro::Task<S::JobCardView> CompanyBooks::save(S::JobCardInput input,
                                               std::optional<S::JobCardView> over) const {
    // The two client calls must belong to the same record type as the input, here job cards; the
    // input's type is also what selects this overload of save.
    return calling(saveRecord(owner->client, path(), std::move(input), std::move(over),
                              &api::Client::createJobCard, &api::Client::updateJobCard));
}

QCoro::Task<void> CompanyBooks::deleteJobCard(QString jobCardId) const {
    const api::CompanyPath open = path();
    Ops::DeleteJobCard::Input input{.path = {open.workspaceId, open.companyId, std::move(jobCardId)}};
    return askNoContent(owner->client, &api::Client::deleteJobCard, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::jobCardPage(QString jobCardId, S::JobPaper paper) const {
    const api::CompanyPath open = path();
    // The paper to print goes in the query beside the language, while the card's id completes the
    // path.
    Ops::PrintJobCard::Input input{.path = {open.workspaceId, open.companyId, std::move(jobCardId)},
                                   .query = {paper, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::printJobCard, std::move(input)));
}

} // namespace kit
