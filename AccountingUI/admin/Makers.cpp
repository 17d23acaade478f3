// The admin family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/admin/ArchiveController.h"
#include "AccountingUI/admin/DocumentAttachments.h"
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/admin/RolesController.h"
#include "AccountingUI/admin/UsersController.h"
#include "AccountingUI/admin/YearsController.h"
#include "AccountingUI/framework/Openers.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Inserting a whole hash replaces a maker already held for one of these kinds, so the last one
// added wins. The makers that need start values are lambdas that ignore the kind passed to them.
void addAdminMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Administration.
        {ScreenKind::years, screenOf<YearsController>},
        {ScreenKind::users, screenOf<UsersController>},
        {ScreenKind::roles, screenOf<RolesController>},
        {ScreenKind::archive,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // Today is read each time a screen is made, not once at registration: on 31 March of
             // a common year this filter starts at 31 December.
             const kit::Day today = kit::Day::today();
             return new ArchiveController(books, kit::AttachmentFilter(today.addingDays(-90), today));
         }},
        {ScreenKind::log,
         [](const Books &books, ScreenKind) -> ScreenController * {
             const kit::Day today = kit::Day::today();
             return new LogController(
                 books, kit::LogFilter(today.addingDays(-30), today, std::nullopt, std::nullopt, false),
                 QString());
         }},
    });
}

// Each opener call yields a reference to a stored function, and assigning to it sets what later
// callers run.
void installAdminOpeners() {
    attachmentsOpener() = &presentAttachments;
    logOpener() = &LogController::openFrom;
}

} // namespace ui
