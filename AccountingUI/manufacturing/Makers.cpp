// The manufacturing family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/manufacturing/StockSheetController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

} // namespace

void addManufacturingMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Manufacturing reports: the menu opens productions and output; the sheet cards' "view" the others.
        {ScreenKind::productionReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ManufacturingReportController(books,
                                                      Components::Schemas::ManufacturingReport::productions);
         }},
        {ScreenKind::outputReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ManufacturingReportController(books,
                                                      Components::Schemas::ManufacturingReport::output);
         }},
        // Manufacturing sheets.
        {ScreenKind::stockSheet, screenOf<StockSheetController>},
    });
    makers.reading.insert(QHash<ScreenKind, ReadingMaker>{
        // Manufacturing: the production card is built on the company's stores.
        {ScreenKind::production,
         [](std::shared_ptr<kit::CompanyBooks> books, ScreenKind) {
             return ProductionController::opened(std::move(books), std::nullopt);
         }},
        // Manufacturing sheets: the material sheet is built on the sheet frame.
        {ScreenKind::materialSheet,
         [](std::shared_ptr<kit::CompanyBooks> books, ScreenKind) {
             return MaterialSheetController::opened(std::move(books), std::nullopt);
         }},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Manufacturing.
        {u"production"_s,
         [](Books books, QString, QString id) {
             return ProductionController::opened(std::move(books), std::move(id));
         }},
        // Manufacturing sheets.
        {u"stockSheet"_s, openSaved<StockSheetController, Components::Schemas::StockSheetView,
                                    &kit::CompanyBooks::stockSheet>},
        {u"materialSheet"_s,
         [](Books books, QString, QString id) {
             return MaterialSheetController::opened(std::move(books), std::move(id));
         }},
    });
}

} // namespace ui
