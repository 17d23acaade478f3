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

// The riding school's records open in their cards.
QCoro::Task<ScreenController *> savedSubscription(Books books, QString, QString id) {
    Components::Schemas::SubscriptionView view = co_await books->subscription(std::move(id));
    co_return new SubscriptionController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedDailySheet(Books books, QString, QString id) {
    Components::Schemas::DailySheetView view = co_await books->dailySheet(std::move(id));
    co_return new DailySheetController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedAgreement(Books books, QString, QString id) {
    Components::Schemas::AgreementView view = co_await books->agreement(std::move(id));
    co_return new AgreementController(books, std::move(view));
}

ScreenController *subscriptionReport(const Books &books, ScreenKind) {
    return new SubscriptionReportController(books, Components::Schemas::SubscriptionReport::subscriptions,
                                            kit::SubscriptionOptions());
}

} // namespace

void addSubscriptionsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Riding school.
        {ScreenKind::subscription,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new SubscriptionController(books);
         }},
        {ScreenKind::dailySheet,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new DailySheetController(books);
         }},
        {ScreenKind::agreement,
         [](const Books &books, ScreenKind) -> ScreenController * { return new AgreementController(books); }},
        {ScreenKind::courses,
         [](const Books &books, ScreenKind) -> ScreenController * { return new CoursesController(books); }},
        {ScreenKind::subscriptionReport, subscriptionReport},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Riding school.
        {u"subscription"_s, savedSubscription},
        {u"dailySheet"_s, savedDailySheet},
        {u"agreement"_s, savedAgreement},
    });
}

} // namespace ui
