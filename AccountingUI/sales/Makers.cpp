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

// The sales papers open in their cards.
QCoro::Task<ScreenController *> savedSalesRoute(Books books, QString, QString id) {
    Components::Schemas::SalesRouteView view = co_await books->salesRoute(std::move(id));
    co_return new SalesRouteController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedExchange(Books books, QString, QString id) {
    Components::Schemas::ExchangeView view = co_await books->exchange(std::move(id));
    co_return new ExchangeController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedButtonPage(Books books, QString, QString id) {
    Components::Schemas::ButtonPageView view = co_await books->buttonPage(std::move(id));
    co_return new ButtonPageController(books, std::move(view));
}

} // namespace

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
        {ScreenKind::salesRoute,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new SalesRouteController(books);
         }},
        {ScreenKind::exchange,
         [](const Books &books, ScreenKind) -> ScreenController * { return new ExchangeController(books); }},
        {ScreenKind::buttonPages,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ButtonPageController(books);
         }},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Sales papers.
        {u"salesRoute"_s, savedSalesRoute},
        {u"exchange"_s, savedExchange},
        {u"buttonPage"_s, savedButtonPage},
    });
}

ScreenController *offersScreen(const std::shared_ptr<kit::CompanyBooks> &books, const QString &itemId) {
    return new OffersController(books, itemId);
}

bool isOffersOf(const ScreenController *screen, const QString &itemId) {
    const auto *offers = qobject_cast<const OffersController *>(screen);
    return offers && offers->itemId == itemId;
}

} // namespace ui
