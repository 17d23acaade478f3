// The subscriptions family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/subscriptions/AgreementController.h"
#include "AccountingUI/subscriptions/CoursesController.h"
#include "AccountingUI/subscriptions/DailySheetController.h"
#include "AccountingUI/subscriptions/SubscriptionController.h"
#include "AccountingUI/subscriptions/SubscriptionReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Needs its own maker because the constructor also wants a report and its options, here the
// subscriptions report with default options. The unused kind is there only to fit the maker's
// signature.
ScreenController *subscriptionReport(const Books &books, ScreenKind) {
    return new SubscriptionReportController(books, Components::Schemas::SubscriptionReport::subscriptions,
                                            kit::SubscriptionOptions());
}

} // namespace

// Adds to the shared tables and leaves other entries alone, but a key that is already there gets
// the new value.
void addSubscriptionsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Riding school.
        {ScreenKind::subscription, screenOf<SubscriptionController>},
        {ScreenKind::dailySheet, screenOf<DailySheetController>},
        {ScreenKind::agreement, screenOf<AgreementController>},
        {ScreenKind::courses, screenOf<CoursesController>},
        {ScreenKind::subscriptionReport, subscriptionReport},
    });
    // The keys are the type names of places: dailySheet is the text that
    // DailySheetController::place() gives, so the two must change together. Courses and the report
    // have a screen above but no loader here.
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Riding school.
        {u"subscription"_s, openSaved<SubscriptionController, Components::Schemas::SubscriptionView,
                                      &kit::CompanyBooks::subscription>},
        {u"dailySheet"_s, openSaved<DailySheetController, Components::Schemas::DailySheetView,
                                    &kit::CompanyBooks::dailySheet>},
        {u"agreement"_s,
         openSaved<AgreementController, Components::Schemas::AgreementView, &kit::CompanyBooks::agreement>},
    });
}

} // namespace ui
