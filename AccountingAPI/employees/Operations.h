// Employee and payroll operations: one employee's card, the list and its file, the import and the custody
// paper; the payroll rates; the employee reports and payslips; the sections; the staff actions with their
// sheets, imports and papers.
//
// Files are handed over unread in whichever of the three types the server chose; the books collect them.
#pragma once

#include "accounts/Operations.h"
#include "core/Operation.h"
#include "employees/Records.h"
#include "journals/Operations.h"
#include "records/ReportFiles.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Fills the three placeholders of GetEmployee, SaveEmployee and CustodyPaper. The placeholders
// carry no names, so the order of the fields is what puts each id in its place; all three are
// plain texts, and the compiler can't notice two that are swapped.
struct EmployeePath {
    QString workspaceId;
    QString companyId;
    // The employee's account in the chart, not the `cardId` of EmployeeView: that one is absent
    // until a card is first stored, while the account can address an employee who has no card yet.
    QString accountId;
    API_FIELDS(EmployeePath, workspaceId, companyId, accountId)
};

// Shared by EmployeeReport and EmployeeReportFile, whose paths differ only in the closing "/file",
// so one value serves both the table and its file.
struct EmployeeReportPath {
    QString workspaceId;
    QString companyId;
    // An enum used as a path segment: the payroll report is asked for under
    // "employee-reports/payroll". The braces only zero it, so a report nobody set still makes a
    // well-formed path; set it on every call.
    S::EmployeeReport report{};
    API_FIELDS(EmployeeReportPath, workspaceId, companyId, report)
};

// For updating and deleting one section; listing and creating take CompanyPath.
// CreateEmployeeSection replies without content, so the id of a new section has to be read from
// ListEmployeeSections.
struct SectionPath {
    QString workspaceId;
    QString companyId;
    QString sectionId;
    API_FIELDS(SectionPath, workspaceId, companyId, sectionId)
};

// Names one action by its id alone, whatever its kind; the reply's `kind` tells which it is.
// Stepping, sheets and imports have no single action to name: they take CompanyPath and send the
// kind in the query.
struct StaffActionPath {
    QString workspaceId;
    QString companyId;
    QString actionId;
    API_FIELDS(StaffActionPath, workspaceId, companyId, actionId)
};

using EmployeesFileQuery = JournalFileQuery;
// Unset sends no item; false is sent as it is.
using ImportEmployeesQuery = ChartImportQuery;
// No format: the server picks the paper's file type and the reply names it.
using CustodyPaperQuery = OpeningSheetQuery;
using StaffActionPaperQuery = OpeningSheetQuery;

// What an employee report lists, in the order the items are sent; absent criteria are left out.
struct EmployeeReportCriteria {
    // Optional, unlike the year and month of PayslipsQuery, so that a report can be asked for
    // without a month. Zero is a value like any other here; only nullopt leaves a criterion out.
    std::optional<qint32> year = std::nullopt;
    std::optional<qint32> month = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<qint32> numberFrom = std::nullopt;
    std::optional<qint32> numberTo = std::nullopt;
    // Amounts stay decimal texts, as in the records, so no digit is lost to a floating-point
    // number on the way.
    std::optional<QString> amountFrom = std::nullopt;
    std::optional<QString> amountTo = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> sectionId = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<QString> author = std::nullopt;
    std::optional<QString> typeName = std::nullopt;
    std::optional<QString> nationality = std::nullopt;
    // Three listed values and "not set" are four different states: Gender's own `null` is sent as
    // the text "null", while nullopt sends nothing. Use nullopt for "any gender". The same holds
    // for `sort` below.
    std::optional<S::Gender> gender = std::nullopt;
    std::optional<QString> religion = std::nullopt;
    std::optional<QString> birthPlace = std::nullopt;
    std::optional<QString> maritalStatus = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> nationalNumber = std::nullopt;
    std::optional<QString> address = std::nullopt;
    std::optional<S::EmployeeReportSort> sort = std::nullopt;
    // A new criterion must be added here as well as above: a field missing from this list still
    // compiles but is not sent.
    API_FIELDS(EmployeeReportCriteria, year, month, from, to, numberFrom, numberTo, amountFrom, amountTo,
               accountId, sectionId, text, author, typeName, nationality, gender, religion, birthPlace,
               maritalStatus, phone, nationalNumber, address, sort)
};

// The query of the report as a table. EmployeeReportFileQuery is built on the same criteria type,
// so the choice made for a table can be passed on unchanged when its file is wanted.
struct EmployeeReportQuery {
    EmployeeReportCriteria criteria{};
    // Not optional: each request names a language, and one left unset goes out as the enum's zero
    // value.
    S::FileLanguage language{};
    API_FIELDS(EmployeeReportQuery, criteria, language)
};

using EmployeeReportFileQuery = ReportFileQuery<EmployeeReportCriteria>;

// One payroll month, for everyone, one employee or one section.
struct PayslipsQuery {
    // Year and month are plain numbers, so both are sent on every call, and their zero defaults
    // name no real month. A caller has to set both.
    qint32 year = 0;
    qint32 month = 0;
    // With neither this nor `sectionId` the payslips are for everyone. March 2024 for one section
    // sends year 2024, month 3, the section and the language, and no account. Nothing here stops
    // both from being set at once.
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> sectionId = std::nullopt;
    S::FileLanguage language{};
    API_FIELDS(PayslipsQuery, year, month, accountId, sectionId, language)
};

// A create names the kind in its query; the body never carries it.
struct StaffActionKindQuery {
    // Needed because StaffActionInput has no kind to fall back on. UpdateStaffAction sends none in
    // its query or its body, so the kind is given once, at creation.
    S::StaffActionKind kind{};
    API_FIELDS(StaffActionKindQuery, kind)
};

// Asks for another action relative to a place in the list of one kind. The reply is a whole
// StaffActionView, so its id and version can be used at once for an update or a delete.
struct StaffActionStepQuery {
    S::StaffActionKind kind{};
    S::StaffActionStep go{};
    // Left out when unset. An empty text is not the same as unset: it is still a value.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(StaffActionStepQuery, kind, go, from)
};

// Has no period or employee to narrow by: a sheet depends only on the company, the kind and the
// language.
struct StaffActionSheetQuery {
    S::StaffActionKind kind{};
    S::FileLanguage language{};
    API_FIELDS(StaffActionSheetQuery, kind, language)
};

// The body is a raw file that names no kind, so the query has to; this is why the plain import
// query of the chart doesn't serve here.
struct ImportStaffActionsQuery {
    S::StaffActionKind kind{};
    // Three states: unset sends no item and leaves the choice to the server, false and true are
    // both sent. To import for certain rather than rely on the server's default, set false.
    std::optional<bool> checkOnly = std::nullopt;
    API_FIELDS(ImportStaffActionsQuery, kind, checkOnly)
};

} // namespace Operations

// Employees
API_OPERATION(GetEmployee, "getEmployee", get, "/api/v1/workspaces/{}/companies/{}/employees/{}",
              EmployeePath, NoQuery, NoBody, JsonOk<S::EmployeeView>)
API_OPERATION(SaveEmployee, "saveEmployee", put, "/api/v1/workspaces/{}/companies/{}/employees/{}",
              EmployeePath, NoQuery, JsonBody<S::EmployeeUpdate>, JsonOk<S::EmployeeView>)
API_OPERATION(ListEmployees, "listEmployees", get, "/api/v1/workspaces/{}/companies/{}/employees",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::EmployeeSummary>>)
API_OPERATION(EmployeesFile, "employeesFile", get, "/api/v1/workspaces/{}/companies/{}/employees/file",
              CompanyPath, EmployeesFileQuery, NoBody, FileOk)
API_OPERATION(ImportEmployees, "importEmployees", post, "/api/v1/workspaces/{}/companies/{}/employees/import",
              CompanyPath, ImportEmployeesQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(CustodyPaper, "custodyPaper", get,
              "/api/v1/workspaces/{}/companies/{}/employees/{}/custody/paper", EmployeePath,
              CustodyPaperQuery, NoBody, FileOk)

// Payroll
API_OPERATION(PayrollRates, "payrollRates", get, "/api/v1/workspaces/{}/companies/{}/payroll-rates",
              CompanyPath, NoQuery, NoBody, JsonOk<S::PayrollRates>)
API_OPERATION(SavePayrollRates, "savePayrollRates", put, "/api/v1/workspaces/{}/companies/{}/payroll-rates",
              CompanyPath, NoQuery, JsonBody<S::PayrollRates>, JsonOk<S::PayrollRates>)
API_OPERATION(EmployeeReport, "employeeReport", get, "/api/v1/workspaces/{}/companies/{}/employee-reports/{}",
              EmployeeReportPath, EmployeeReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(EmployeeReportFile, "employeeReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/employee-reports/{}/file", EmployeeReportPath,
              EmployeeReportFileQuery, NoBody, FileOk)
API_OPERATION(Payslips, "payslips", get, "/api/v1/workspaces/{}/companies/{}/payslips", CompanyPath,
              PayslipsQuery, NoBody, FileOk)

// Sections
API_OPERATION(ListEmployeeSections, "listEmployeeSections", get,
              "/api/v1/workspaces/{}/companies/{}/employee-sections", CompanyPath, NoQuery, NoBody,
              JsonOk<QList<S::SectionView>>)
API_OPERATION(CreateEmployeeSection, "createEmployeeSection", post,
              "/api/v1/workspaces/{}/companies/{}/employee-sections", CompanyPath, NoQuery,
              JsonBody<S::SectionInput>, NoContentReply)
API_OPERATION(UpdateEmployeeSection, "updateEmployeeSection", put,
              "/api/v1/workspaces/{}/companies/{}/employee-sections/{}", SectionPath, NoQuery,
              JsonBody<S::SectionInput>, NoContentReply)
API_OPERATION(DeleteEmployeeSection, "deleteEmployeeSection", delete_,
              "/api/v1/workspaces/{}/companies/{}/employee-sections/{}", SectionPath, NoQuery, NoBody,
              NoContentReply)

// Staff actions
API_OPERATION(CreateStaffAction, "createStaffAction", post,
              "/api/v1/workspaces/{}/companies/{}/staff-actions", CompanyPath, StaffActionKindQuery,
              JsonBody<S::StaffActionInput>, JsonOk<S::StaffActionView>)
API_OPERATION(GetStaffAction, "getStaffAction", get, "/api/v1/workspaces/{}/companies/{}/staff-actions/{}",
              StaffActionPath, NoQuery, NoBody, JsonOk<S::StaffActionView>)
API_OPERATION(StepStaffAction, "stepStaffAction", get,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/step", CompanyPath, StaffActionStepQuery,
              NoBody, JsonOk<S::StaffActionView>)
API_OPERATION(UpdateStaffAction, "updateStaffAction", put,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/{}", StaffActionPath, NoQuery,
              JsonBody<S::StaffActionUpdate>, JsonOk<S::StaffActionView>)
API_OPERATION(DeleteStaffAction, "deleteStaffAction", delete_,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/{}", StaffActionPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(StaffActionSheet, "staffActionSheet", get,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/sheet", CompanyPath, StaffActionSheetQuery,
              NoBody, FileOk)
API_OPERATION(ImportStaffActions, "importStaffActions", post,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/import", CompanyPath, ImportStaffActionsQuery,
              BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(StaffActionPaper, "staffActionPaper", get,
              "/api/v1/workspaces/{}/companies/{}/staff-actions/{}/paper", StaffActionPath,
              StaffActionPaperQuery, NoBody, FileOk)
