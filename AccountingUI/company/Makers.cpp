// The company family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/company/CompanyController.h"
#include "AccountingUI/company/CostCentresController.h"
#include "AccountingUI/company/CurrenciesController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Fills the two tables of the shell's factory: `screens` tells how to make the screen of a kind,
// and `opened` what to run on a screen of that kind. Inserting a whole QHash replaces the entries
// already there for the same kinds.
void addCompanyMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Company setup.
        {ScreenKind::company, screenOf<CompanyController>},
        {ScreenKind::costCentres, screenOf<CostCentresController>},
        {ScreenKind::exchangeRates, screenOf<ExchangeRatesController>},
        {ScreenKind::revaluation, screenOf<RevaluationController>},
        {ScreenKind::backup,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new BackupsController(books, false);
         }},
        {ScreenKind::backupCopy,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // The two backup kinds share one class and differ in this flag alone.
             return new BackupsController(books, true);
         }},
    });
    // The backup kinds make a backup.
    for (const ScreenKind kind : {ScreenKind::backup, ScreenKind::backupCopy})
        makers.opened.insert(kind, [](ScreenController *top) {
            // The cast gives null for a screen of another class, and then no backup is started.
            if (auto *backups = qobject_cast<BackupsController *>(top))
                backups->makeBackup();
        });
}

} // namespace ui
