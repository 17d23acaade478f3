// The plans family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/plans/PlanController.h"
#include "AccountingUI/plans/PlanReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Any kind but loan makes a customer plan, which is what the instalments kind relies on. The
// screen is created without a parent, so the caller must take it over.
ScreenController *planCard(const Books &books, ScreenKind kind) {
    return new PlanController(books, kind == ScreenKind::loan ? Components::Schemas::PlanKind::loan
                                                              : Components::Schemas::PlanKind::customer);
}

// Like planCard(), this falls back to customers: instalmentsReport has no test of its own. A new
// report kind needs its own test here, or it would open the customers' report.
ScreenController *planReport(const Books &books, ScreenKind kind) {
    using R = Components::Schemas::PlanReport;
    const R report = kind == ScreenKind::loansReport          ? R::loans
                     : kind == ScreenKind::loanPaymentsReport ? R::loanPayments
                                                              : R::customers;
    return new PlanReportController(books, report, kit::PlanReportOptions());
}

} // namespace

// One maker can serve several kinds because it is handed the kind and picks the plan or report
// from it.
void addPlansMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Instalment plans.
        {ScreenKind::instalments, planCard},
        {ScreenKind::loan, planCard},
        {ScreenKind::instalmentsReport, planReport},
        {ScreenKind::loansReport, planReport},
        {ScreenKind::loanPaymentsReport, planReport},
    });
    // Both document names load through the same paymentPlan call. They match the place types that
    // PlanController::place() gives.
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Instalment plans.
        {u"customerPlan"_s,
         openOwnKind<PlanController, Components::Schemas::PaymentPlanView, &kit::CompanyBooks::paymentPlan>},
        {u"loanPlan"_s,
         openOwnKind<PlanController, Components::Schemas::PaymentPlanView, &kit::CompanyBooks::paymentPlan>},
    });
}

} // namespace ui
