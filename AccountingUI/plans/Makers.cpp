// The plans family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/plans/PlanController.h"
#include "AccountingUI/plans/PlanReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *planCard(const Books &books, ScreenKind kind) {
    return new PlanController(books, kind == ScreenKind::loan ? Components::Schemas::PlanKind::loan
                                                              : Components::Schemas::PlanKind::customer);
}

// The plan's own kind decides its card, whatever the text it was opened by.
QCoro::Task<ScreenController *> openPlan(Books books, QString, QString id) {
    Components::Schemas::PaymentPlanView view = co_await books->paymentPlan(std::move(id));
    const Components::Schemas::PlanKind kind = view.kind;
    co_return new PlanController(books, kind, std::move(view));
}

ScreenController *planReport(const Books &books, ScreenKind kind) {
    using R = Components::Schemas::PlanReport;
    const R report = kind == ScreenKind::loansReport          ? R::loans
                     : kind == ScreenKind::loanPaymentsReport ? R::loanPayments
                                                              : R::customers;
    return new PlanReportController(books, report, kit::PlanReportOptions());
}

} // namespace

void addPlansMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Instalment plans.
        {ScreenKind::instalments, planCard},
        {ScreenKind::loan, planCard},
        {ScreenKind::instalmentsReport, planReport},
        {ScreenKind::loansReport, planReport},
        {ScreenKind::loanPaymentsReport, planReport},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Instalment plans.
        {u"customerPlan"_s, openPlan},
        {u"loanPlan"_s, openPlan},
    });
}

} // namespace ui
