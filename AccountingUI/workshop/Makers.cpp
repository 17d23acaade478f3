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

} // namespace

// Adds the workshop's entries to whatever the given Makers already holds. In QHash::insert an
// entry whose key is there already is replaced, so a ScreenKind or document word used by another
// family would be overwritten.
void addWorkshopMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Workshop.
        {ScreenKind::jobCard, screenOf<JobCardController>},
        {ScreenKind::customers, screenOf<WorkshopCustomerController>},
        {ScreenKind::serviceSheet, screenOf<ServiceSheetController>},
        {ScreenKind::recall, screenOf<RecallController>},
    });
    // Each entry ties a document word to its card, the view type the card is built from and the
    // CompanyBooks method that loads it. The recall and service sheet cards give the same words to
    // documentPlace, so a word changed here has to change there too.
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Workshop.
        {u"jobCard"_s,
         openSaved<JobCardController, Components::Schemas::JobCardView, &kit::CompanyBooks::jobCard>},
        {u"workshopCustomer"_s,
         openSaved<WorkshopCustomerController, Components::Schemas::WorkshopCustomerView,
                   &kit::CompanyBooks::workshopCustomer>},
        {u"serviceSheet"_s, openSaved<ServiceSheetController, Components::Schemas::ServiceSheetView,
                                      &kit::CompanyBooks::serviceSheet>},
        {u"recall"_s,
         openSaved<RecallController, Components::Schemas::RecallView, &kit::CompanyBooks::recall>},
    });
}

} // namespace ui
