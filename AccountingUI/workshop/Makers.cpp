// The workshop family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/RecallController.h"
#include "AccountingUI/workshop/ServiceSheetController.h"
#include "AccountingUI/workshop/WorkshopCustomerController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// The workshop's records open in their cards.
QCoro::Task<ScreenController *> savedJobCard(Books books, QString, QString id) {
    Components::Schemas::JobCardView view = co_await books->jobCard(std::move(id));
    co_return new JobCardController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedWorkshopCustomer(Books books, QString, QString id) {
    Components::Schemas::WorkshopCustomerView view = co_await books->workshopCustomer(std::move(id));
    co_return new WorkshopCustomerController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedServiceSheet(Books books, QString, QString id) {
    Components::Schemas::ServiceSheetView view = co_await books->serviceSheet(std::move(id));
    co_return new ServiceSheetController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedRecall(Books books, QString, QString id) {
    Components::Schemas::RecallView view = co_await books->recall(std::move(id));
    co_return new RecallController(books, std::move(view));
}

} // namespace

void addWorkshopMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Workshop.
        {ScreenKind::jobCard,
         [](const Books &books, ScreenKind) -> ScreenController * { return new JobCardController(books); }},
        {ScreenKind::customers,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new WorkshopCustomerController(books);
         }},
        {ScreenKind::serviceSheet,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ServiceSheetController(books);
         }},
        {ScreenKind::recall,
         [](const Books &books, ScreenKind) -> ScreenController * { return new RecallController(books); }},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Workshop.
        {u"jobCard"_s, savedJobCard},
        {u"workshopCustomer"_s, savedWorkshopCustomer},
        {u"serviceSheet"_s, savedServiceSheet},
        {u"recall"_s, savedRecall},
    });
}

} // namespace ui
