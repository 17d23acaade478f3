// Instalment plan operations: keeping one plan (create, fetch, change, delete, step), its proposed
// schedule, its printed form, the plans file and the import of a sheet, and the four plan reports as tables
// and as files.
//
// Files are handed over unread; callers collect them under api::journals::renderedFileMaxBytes.
#pragma once

#include "core/Operation.h"
#include "journals/Operations.h"
#include "plans/Records.h"
#include "records/ReportFiles.h"
#include "records/Tables.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// The names fill the three {} of the payment-plans routes, so workspace, company and plan keep
// that order here. Get, update, delete and print share this path. Create, step, schedule, the
// plans file and the import name no saved plan and take CompanyPath instead.
struct PlanPath {
    QString workspaceId;
    QString companyId;
    QString planId;
    API_FIELDS(PlanPath, workspaceId, companyId, planId)
};

// The third {} of the plan-reports routes takes a report kind where PlanPath has a plan's
// identifier. One path type thus serves all four reports, both as a table and, with /file after
// it, as a file.
struct PlanReportPath {
    QString workspaceId;
    QString companyId;
    S::PlanReport report{};
    API_FIELDS(PlanReportPath, workspaceId, companyId, report)
};

// PaymentPlanInput has no kind, so a create must state it here. The field is not optional: a
// caller that leaves it out still sends a kind, the enum's zero value.
struct PlanKindQuery {
    S::PlanKind kind{};
    API_FIELDS(PlanKindQuery, kind)
};

// The answer is a whole PaymentPlanView, so a step needs no second fetch of the plan it reaches.
struct PlanStepQuery {
    S::PlanKind kind{};
    S::PlanStep go{};
    // May stay absent, as a step need not start from a given plan.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(PlanStepQuery, kind, go, from)
};

// Asks for proposed lines only: the get has no body and names no plan. The PlanLine list it
// returns has the type of PaymentPlanInput::lines, so a caller can put it into a create or an
// update.
struct ScheduleQuery {
    // With an amount of 1000 and a down payment of 200, the caller sends 800, the figure a saved
    // plan returns as rest.
    QString total; // the amount less the down payment
    QString startsOn;
    // The number of instalments is an integer, while the amount below stays text like all amounts
    // here. Each is optional by itself, and this type does not check which of them is set.
    std::optional<qint32> count = std::nullopt;
    std::optional<QString> amount = std::nullopt;
    API_FIELDS(ScheduleQuery, total, startsOn, count, amount)
};

// The server chooses the printed plan's format.
using PrintPlanQuery = OpeningSheetQuery;

// Covers the plans of one kind and takes no filter; the filtered files come from PlanReportFile.
struct PlansFileQuery {
    S::PlanKind kind{};
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(PlansFileQuery, kind, format, language)
};

// The sheet itself travels as the binary body, so the kind has to go in the query.
struct ImportPlansQuery {
    S::PlanKind kind{};
    // Three states: absent sends nothing, while false and true are both sent.
    std::optional<bool> checkOnly = std::nullopt;
    API_FIELDS(ImportPlansQuery, kind, checkOnly)
};

// A plan report's filter, in the order the items are sent; absent items are left out.
struct PlanReportFilter {
    // PlanReportQuery and PlanReportFile both use this filter, so a field added here reaches the
    // table and the file alike. Declare it and list it in API_FIELDS at the same place.
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    // Plan numbers are compared as integers on the client side of the call; the ranges of amounts
    // and days around them are texts, passed on as given.
    std::optional<qint32> numberFrom = std::nullopt;
    std::optional<qint32> numberTo = std::nullopt;
    std::optional<QString> amountFrom = std::nullopt;
    std::optional<QString> amountTo = std::nullopt;
    std::optional<QString> guaranteeFrom = std::nullopt;
    std::optional<QString> guaranteeTo = std::nullopt;
    std::optional<QString> chequeNumber = std::nullopt;
    std::optional<QString> chequeFrom = std::nullopt;
    std::optional<QString> chequeTo = std::nullopt;
    std::optional<QString> startFrom = std::nullopt;
    std::optional<QString> startTo = std::nullopt;
    std::optional<QString> dueFrom = std::nullopt;
    std::optional<QString> dueTo = std::nullopt;
    std::optional<QString> paidFrom = std::nullopt;
    std::optional<QString> paidTo = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<bool> showFinished = std::nullopt;
    // Absent and PlanReportSort::null differ: the first leaves the item out, the second sends the
    // word null.
    std::optional<S::PlanReportSort> sort = std::nullopt;
    API_FIELDS(PlanReportFilter, from, to, numberFrom, numberTo, amountFrom, amountTo, guaranteeFrom,
               guaranteeTo, chequeNumber, chequeFrom, chequeTo, startFrom, startTo, dueFrom, dueTo, paidFrom,
               paidTo, accountId, text, showFinished, sort)
};

// The table names no format, only its language.
struct PlanReportQuery {
    // The same filter value can be given to the file operation, so that table and file are asked
    // for the same rows.
    PlanReportFilter filter{};
    S::FileLanguage language{};
    API_FIELDS(PlanReportQuery, filter, language)
};

} // namespace Operations

// One plan
API_OPERATION(CreatePaymentPlan, "createPaymentPlan", post,
              "/api/v1/workspaces/{}/companies/{}/payment-plans", CompanyPath, PlanKindQuery,
              JsonBody<S::PaymentPlanInput>, JsonOk<S::PaymentPlanView>)
API_OPERATION(GetPaymentPlan, "getPaymentPlan", get, "/api/v1/workspaces/{}/companies/{}/payment-plans/{}",
              PlanPath, NoQuery, NoBody, JsonOk<S::PaymentPlanView>)
API_OPERATION(UpdatePaymentPlan, "updatePaymentPlan", put,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/{}", PlanPath, NoQuery,
              JsonBody<S::PaymentPlanUpdate>, JsonOk<S::PaymentPlanView>)
API_OPERATION(DeletePaymentPlan, "deletePaymentPlan", delete_,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/{}", PlanPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(StepPaymentPlan, "stepPaymentPlan", get,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/step", CompanyPath, PlanStepQuery, NoBody,
              JsonOk<S::PaymentPlanView>)

// The schedule, the printed plan, the plans file and the import
API_OPERATION(SchedulePayments, "schedulePayments", get,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/schedule", CompanyPath, ScheduleQuery, NoBody,
              JsonOk<QList<S::PlanLine>>)
API_OPERATION(PrintPaymentPlan, "printPaymentPlan", get,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/{}/file", PlanPath, PrintPlanQuery, NoBody,
              FileOk)
API_OPERATION(PaymentPlansFile, "paymentPlansFile", get,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/file", CompanyPath, PlansFileQuery, NoBody,
              FileOk)
API_OPERATION(ImportPaymentPlans, "importPaymentPlans", post,
              "/api/v1/workspaces/{}/companies/{}/payment-plans/import", CompanyPath, ImportPlansQuery,
              BinaryBody, JsonOk<S::ImportResult>)

// The plan reports
API_OPERATION(PlanReport, "planReport", get, "/api/v1/workspaces/{}/companies/{}/plan-reports/{}",
              PlanReportPath, PlanReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(PlanReportFile, "planReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/plan-reports/{}/file", PlanReportPath,
              ReportFileQuery<PlanReportFilter>, NoBody, FileOk)
