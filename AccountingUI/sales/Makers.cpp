// The sales family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/sales/ButtonPageController.h"
#include "AccountingUI/sales/ExchangeController.h"
#include "AccountingUI/sales/OffersController.h"
#include "AccountingUI/sales/OffersReportController.h"
#include "AccountingUI/sales/OrderBySalesController.h"
#include "AccountingUI/sales/SalesRouteController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

} // namespace

// Adds this family's entries to tables that may already hold others; inserting a hash replaces the
// entry of a key that is already there. The makers written out here create their screen without a
// parent, so the caller has to take ownership.
void addSalesMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Offers and the reorder by sales.
        {ScreenKind::offers,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new OffersController(books, std::nullopt);
         }},
        {ScreenKind::offersReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new OffersReportController(books, books->reportFilter());
         }},
        {ScreenKind::orderBySales,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new OrderBySalesController(books, std::nullopt, 1, u"1"_s, books->reportFilter());
         }},

        // Sales papers.
        {ScreenKind::salesRoute, screenOf<SalesRouteController>},
        {ScreenKind::exchange, screenOf<ExchangeController>},
        {ScreenKind::buttonPages, screenOf<ButtonPageController>},
    });
    // Each entry ties a document kind to its card, the view it shows and the method of the books
    // that loads it. The keys "exchange" and "buttonPage" are the same texts those cards pass to
    // their base class, so a change has to be made in both places.
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Sales papers.
        {u"salesRoute"_s, openSaved<SalesRouteController, Components::Schemas::SalesRouteView,
                                    &kit::CompanyBooks::salesRoute>},
        {u"exchange"_s,
         openSaved<ExchangeController, Components::Schemas::ExchangeView, &kit::CompanyBooks::exchange>},
        {u"buttonPage"_s, openSaved<ButtonPageController, Components::Schemas::ButtonPageView,
                                    &kit::CompanyBooks::buttonPage>},
    });
}

ScreenController *offersScreen(const std::shared_ptr<kit::CompanyBooks> &books, const QString &itemId) {
    return new OffersController(books, itemId);
}

// The cast gives null for a null screen or one of another class. The offers screen opened for no
// single item has an empty itemId, which equals no text, so it does not count as the screen of any
// item.
bool isOffersOf(const ScreenController *screen, const QString &itemId) {
    const auto *offers = qobject_cast<const OffersController *>(screen);
    return offers && offers->itemId == itemId;
}

} // namespace ui
