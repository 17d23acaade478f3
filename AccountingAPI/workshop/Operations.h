// Workshop maintenance operations: workshop customers (the list, its file and import, the cards), job cards
// with their printed papers, service sheets with their closing and printing, recalls with their import and
// file, and the four maintenance reports as tables and files.
#pragma once

#include "core/Operation.h"
#include "records/Tables.h"
#include "workshop/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Addresses one workshop customer for reading, updating and deleting. Listing, creating, stepping,
// importing and the customers' file take CompanyPath instead, because they have no customer id to
// put in the path.
struct WorkshopCustomerPath {
    QString workspaceId;
    QString companyId;
    QString customerId;
    // The order matters: the operation paths have unnamed {} places, so values are matched to them
    // by position. With ids w1, c1 and k1 the path reads
    // /api/v1/workspaces/w1/companies/c1/workshop-customers/k1. All three are QString, so a swap
    // here would still compile and address the wrong resource.
    API_FIELDS(WorkshopCustomerPath, workspaceId, companyId, customerId)
};

// Shared by the operations on one stored job card: printing, reading, updating and deleting.
// Printing adds /file after the card's id, so the same three values serve it too.
struct JobCardPath {
    QString workspaceId;
    QString companyId;
    // Fills the third {} of the path. The struct accepts an empty text, so the caller has to hold
    // the id of a stored card before it builds this path.
    QString jobCardId;
    API_FIELDS(JobCardPath, workspaceId, companyId, jobCardId)
};

// Besides reading, updating and deleting, this path serves printing and closing a sheet, which
// append /file and /close to the sheet's id.
struct ServiceSheetPath {
    QString workspaceId;
    QString companyId;
    QString sheetId;
    API_FIELDS(ServiceSheetPath, workspaceId, companyId, sheetId)
};

// Addresses one stored recall, including its file. The import posts to /recalls/import under
// CompanyPath, since it names no existing recall.
struct RecallPath {
    QString workspaceId;
    QString companyId;
    QString recallId;
    API_FIELDS(RecallPath, workspaceId, companyId, recallId)
};

// Shared by the table and the file of a report, so both name the report the same way and differ in
// the /file ending and in their queries.
struct MaintenanceReportPath {
    QString workspaceId;
    QString companyId;
    // The third path segment is an enum value here, not an id. S:: selects the enum, not the
    // operation of the same name declared further down. The {} gives the enum's zero value, so a
    // caller that forgets to set it gets no compile error.
    S::MaintenanceReport report{};
    API_FIELDS(MaintenanceReportPath, workspaceId, companyId, report)
};

// The step of every workshop document: one direction type for the four.
struct MaintenanceStepQuery {
    // Not optional, so a step request carries a direction even when the caller leaves this at its
    // zero value; set it explicitly.
    S::MaintenanceStep go{};
    // When absent it is left out of the query and go travels alone.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(MaintenanceStepQuery, go, from)
};

// Narrows the list alone. The customers' file takes WorkshopFileQuery, which has no text, so a
// search typed for the list does not carry over to the file.
struct WorkshopCustomerSearch {
    std::optional<QString> text = std::nullopt;
    API_FIELDS(WorkshopCustomerSearch, text)
};

// Shared by the customers' file and a recall's file. Neither field is optional, so a format and a
// language go with both requests.
struct WorkshopFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(WorkshopFileQuery, format, language)
};

// Shared by the customer and recall imports. Their body is the raw sheet (BinaryBody), which
// leaves the query as the place for this flag.
struct WorkshopImportQuery {
    // Three states: absent sends nothing and leaves the choice to the server, while true and false
    // are both sent as set.
    std::optional<bool> checkOnly = std::nullopt;
    API_FIELDS(WorkshopImportQuery, checkOnly)
};

// The printed job card is chosen by paper and language; unlike WorkshopFileQuery there is no
// format to pick.
struct JobPaperQuery {
    S::JobPaper paper{};
    S::FileLanguage language{};
    API_FIELDS(JobPaperQuery, paper, language)
};

// Used for printing a service sheet, which offers neither a choice of paper nor of format.
struct WorkshopLanguageQuery {
    S::FileLanguage language{};
    API_FIELDS(WorkshopLanguageQuery, language)
};

// Filter of the report as a table. Which report is wanted is not repeated here, as it already
// stands in MaintenanceReportPath.
struct MaintenanceReportQuery {
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    // Absent differs from false: an absent value is left out, a false one is sent.
    std::optional<bool> onlyOpen = std::nullopt;
    // Goes out even though the answer is a JSON table and not a file. With onlyOpen alone set, the
    // query holds onlyOpen and then language.
    S::FileLanguage language{};
    API_FIELDS(MaintenanceReportQuery, from, to, text, onlyOpen, language)
};

// Repeats the four filter fields of MaintenanceReportQuery and adds the format. Keep the two in
// step: a filter added to one alone could make the file show other rows than the table on screen.
struct MaintenanceReportFileQuery {
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<bool> onlyOpen = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    // The filters come first, in the table query's order, and format goes in before language.
    API_FIELDS(MaintenanceReportFileQuery, from, to, text, onlyOpen, format, language)
};

} // namespace Operations

// Workshop customers
API_OPERATION(ListWorkshopCustomers, "listWorkshopCustomers", get,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers", CompanyPath, WorkshopCustomerSearch, NoBody,
              JsonOk<QList<S::WorkshopCustomerView>>)
API_OPERATION(WorkshopCustomersFile, "workshopCustomersFile", get,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/file", CompanyPath, WorkshopFileQuery, NoBody,
              FileOk)
API_OPERATION(ImportWorkshopCustomers, "importWorkshopCustomers", post,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/import", CompanyPath, WorkshopImportQuery,
              BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(CreateWorkshopCustomer, "createWorkshopCustomer", post,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers", CompanyPath, NoQuery,
              JsonBody<S::WorkshopCustomerInput>, JsonOk<S::WorkshopCustomerView>)
API_OPERATION(StepWorkshopCustomer, "stepWorkshopCustomer", get,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/step", CompanyPath, MaintenanceStepQuery,
              NoBody, JsonOk<S::WorkshopCustomerView>)
API_OPERATION(GetWorkshopCustomer, "getWorkshopCustomer", get,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/{}", WorkshopCustomerPath, NoQuery, NoBody,
              JsonOk<S::WorkshopCustomerView>)
API_OPERATION(UpdateWorkshopCustomer, "updateWorkshopCustomer", put,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/{}", WorkshopCustomerPath, NoQuery,
              JsonBody<S::WorkshopCustomerUpdate>, JsonOk<S::WorkshopCustomerView>)
API_OPERATION(DeleteWorkshopCustomer, "deleteWorkshopCustomer", delete_,
              "/api/v1/workspaces/{}/companies/{}/workshop-customers/{}", WorkshopCustomerPath, NoQuery, NoBody,
              NoContentReply)

// Job cards
API_OPERATION(PrintJobCard, "printJobCard", get, "/api/v1/workspaces/{}/companies/{}/job-cards/{}/file",
              JobCardPath, JobPaperQuery, NoBody, FileOk)
API_OPERATION(CreateJobCard, "createJobCard", post, "/api/v1/workspaces/{}/companies/{}/job-cards", CompanyPath,
              NoQuery, JsonBody<S::JobCardInput>, JsonOk<S::JobCardView>)
API_OPERATION(StepJobCard, "stepJobCard", get, "/api/v1/workspaces/{}/companies/{}/job-cards/step", CompanyPath,
              MaintenanceStepQuery, NoBody, JsonOk<S::JobCardView>)
API_OPERATION(GetJobCard, "getJobCard", get, "/api/v1/workspaces/{}/companies/{}/job-cards/{}", JobCardPath,
              NoQuery, NoBody, JsonOk<S::JobCardView>)
API_OPERATION(UpdateJobCard, "updateJobCard", put, "/api/v1/workspaces/{}/companies/{}/job-cards/{}", JobCardPath,
              NoQuery, JsonBody<S::JobCardUpdate>, JsonOk<S::JobCardView>)
API_OPERATION(DeleteJobCard, "deleteJobCard", delete_, "/api/v1/workspaces/{}/companies/{}/job-cards/{}",
              JobCardPath, NoQuery, NoBody, NoContentReply)

// Service sheets
API_OPERATION(CreateServiceSheet, "createServiceSheet", post, "/api/v1/workspaces/{}/companies/{}/service-sheets",
              CompanyPath, NoQuery, JsonBody<S::ServiceSheetInput>, JsonOk<S::ServiceSheetView>)
API_OPERATION(StepServiceSheet, "stepServiceSheet", get,
              "/api/v1/workspaces/{}/companies/{}/service-sheets/step", CompanyPath, MaintenanceStepQuery, NoBody,
              JsonOk<S::ServiceSheetView>)
API_OPERATION(GetServiceSheet, "getServiceSheet", get, "/api/v1/workspaces/{}/companies/{}/service-sheets/{}",
              ServiceSheetPath, NoQuery, NoBody, JsonOk<S::ServiceSheetView>)
API_OPERATION(UpdateServiceSheet, "updateServiceSheet", put,
              "/api/v1/workspaces/{}/companies/{}/service-sheets/{}", ServiceSheetPath, NoQuery,
              JsonBody<S::ServiceSheetUpdate>, JsonOk<S::ServiceSheetView>)
API_OPERATION(DeleteServiceSheet, "deleteServiceSheet", delete_,
              "/api/v1/workspaces/{}/companies/{}/service-sheets/{}", ServiceSheetPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(PrintServiceSheet, "printServiceSheet", get,
              "/api/v1/workspaces/{}/companies/{}/service-sheets/{}/file", ServiceSheetPath, WorkshopLanguageQuery,
              NoBody, FileOk)
API_OPERATION(CloseServiceSheet, "closeServiceSheet", post,
              "/api/v1/workspaces/{}/companies/{}/service-sheets/{}/close", ServiceSheetPath, NoQuery,
              JsonBody<S::ServiceSheetClose>, JsonOk<S::ServiceSheetView>)

// Recalls
API_OPERATION(CreateRecall, "createRecall", post, "/api/v1/workspaces/{}/companies/{}/recalls", CompanyPath,
              NoQuery, JsonBody<S::RecallInput>, JsonOk<S::RecallView>)
API_OPERATION(StepRecall, "stepRecall", get, "/api/v1/workspaces/{}/companies/{}/recalls/step", CompanyPath,
              MaintenanceStepQuery, NoBody, JsonOk<S::RecallView>)
API_OPERATION(ImportRecall, "importRecall", post, "/api/v1/workspaces/{}/companies/{}/recalls/import",
              CompanyPath, WorkshopImportQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(GetRecall, "getRecall", get, "/api/v1/workspaces/{}/companies/{}/recalls/{}", RecallPath, NoQuery,
              NoBody, JsonOk<S::RecallView>)
API_OPERATION(UpdateRecall, "updateRecall", put, "/api/v1/workspaces/{}/companies/{}/recalls/{}", RecallPath,
              NoQuery, JsonBody<S::RecallUpdate>, JsonOk<S::RecallView>)
API_OPERATION(DeleteRecall, "deleteRecall", delete_, "/api/v1/workspaces/{}/companies/{}/recalls/{}", RecallPath,
              NoQuery, NoBody, NoContentReply)
API_OPERATION(RecallFile, "recallFile", get, "/api/v1/workspaces/{}/companies/{}/recalls/{}/file", RecallPath,
              WorkshopFileQuery, NoBody, FileOk)

// Maintenance reports
API_OPERATION(MaintenanceReport, "maintenanceReport", get,
              "/api/v1/workspaces/{}/companies/{}/maintenance-reports/{}", MaintenanceReportPath,
              MaintenanceReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(MaintenanceReportFile, "maintenanceReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/maintenance-reports/{}/file", MaintenanceReportPath,
              MaintenanceReportFileQuery, NoBody, FileOk)
