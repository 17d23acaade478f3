// The accounts family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/accounts/AccountForm.h"
#include "AccountingUI/accounts/AccountLinksController.h"
#include "AccountingUI/accounts/AccountListsController.h"
#include "AccountingUI/accounts/AccountsController.h"
#include "AccountingUI/framework/AccountField.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Has the signature of a ScreenMaker, so five kinds can share it; the controller picks its list
// from the kind passed on.
ScreenController *accountList(const Books &books, ScreenKind kind) {
    return new AccountListsController(books, kind);
}

} // namespace

// Adds to the map it is given. A kind already in the map gets the maker from here, because
// inserting one QHash into another replaces the values of common keys.
void addAccountsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // Chart of accounts.
        {ScreenKind::accounts,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             return new AccountsController(books);
         }},
        {ScreenKind::mergeAccounts,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             // Same screen as the chart of accounts; the flag makes it start a merge when first
             // shown.
             return new AccountsController(books, true);
         }},
        {ScreenKind::accountLinks,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             return new AccountLinksController(books);
         }},
        {ScreenKind::governorates, accountList},
        {ScreenKind::areas, accountList},
        {ScreenKind::banks, accountList},
        {ScreenKind::accountGroups, accountList},
        {ScreenKind::balanceStatuses, accountList},
    });
}

// Has to run before the account form is opened through accountFormOpener(). Running it twice
// stores the same function again.
void installAccountOpeners() {
    accountFormOpener() = &AccountForm::make;
}

} // namespace ui
