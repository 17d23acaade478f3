// The assets family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/assets/AssetReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Fixed assets: a card opened on one asset shows it as of the working day.
QCoro::Task<ScreenController *> openAsset(Books books, QString, QString id) {
    Components::Schemas::AssetView view = co_await books->asset(std::move(id), books->workingDay());
    co_return new AssetController(books, std::move(view));
}

} // namespace

void addAssetsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Fixed assets.
        {ScreenKind::asset,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new AssetController(books, std::nullopt);
         }},
        {ScreenKind::assetReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return AssetReportController::standard(books);
         }},
    });
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // Fixed assets.
        {u"asset"_s, openAsset},
    });
}

} // namespace ui
