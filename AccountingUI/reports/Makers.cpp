// The reports family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/frame/AppHost.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/reports/CashFlowController.h"
#include "AccountingUI/reports/ExpensesController.h"
#include "AccountingUI/reports/FinancialStatementsController.h"
#include "AccountingUI/reports/MovementsController.h"
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/reports/VoucherReportController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// Three kinds share this controller and differ by two flags, of which at most one is set. Plain
// transactions set neither.
ScreenController *movements(const Books &books, ScreenKind kind) {
    kit::MovementOptions options;
    options.onlyCostCentres = kind == ScreenKind::costCentreReport;
    options.isClosing = kind == ScreenKind::closeMovements;
    return new MovementsController(books, options, books->reportFilter());
}

ScreenController *expenses(const Books &books, ScreenKind kind) {
    kit::ReportFilter filter = books->reportFilter();
    // The filter is a local copy, so choosing the first branch here leaves the books' own filter
    // alone. With no branches it stays as the books gave it, and the cost centre below follows the
    // same rule.
    if (kind == ScreenKind::branchExpenses && !books->branches().isEmpty())
        filter.branchId = books->branches().first().id;
    if (kind == ScreenKind::centreExpenses && !books->costCentres().isEmpty())
        filter.costCentreId = books->costCentres().first().id;
    // These are translation keys, which ExpensesController translates for its title. Any kind
    // other than the two tested gets the last one.
    const QString title = kind == ScreenKind::branchExpenses   ? u"map.2.19"_s
                          : kind == ScreenKind::centreExpenses ? u"map.2.20"_s
                                                               : u"map.2.18"_s;
    return new ExpensesController(books, title, filter);
}

ScreenController *vouchers(const Books &books, ScreenKind kind) {
    kit::VoucherReportOptions options;
    // Collections start on the first salesman if there is one; with none, salesmanId keeps its
    // default. The voucher report goes out with default options.
    if (kind == ScreenKind::collections) {
        options.isCollection = true;
        if (!books->salesmen().isEmpty())
            options.salesmanId = books->salesmen().first().id;
    }
    return new VoucherReportController(books, options, books->reportFilter());
}

ScreenController *statements(const Books &books, ScreenKind kind) {
    using Kind = FinancialStatementsController::Kind;
    // Any kind but balanceSheet gives an income statement, so a further kind registered with this
    // function needs its own case. The empty braces start the screen with default options.
    return new FinancialStatementsController(
        books, kind == ScreenKind::balanceSheet ? Kind::balanceSheet : Kind::income, books->reportFilter(),
        {});
}

ScreenController *parties(const Books &books, ScreenKind kind) {
    using Kind = PartiesController::Kind;
    // Any kind but partyMovements opens the balances.
    return new PartiesController(books, kind == ScreenKind::partyMovements ? Kind::movements : Kind::balances,
                                 books->reportFilter(), {});
}

// A document's entry: the movements report limited to it, from and to its day.
void openDocumentMovements(ScreenController *from, QString documentId, QString day) {
    // Does nothing when there is no calling screen, when it has no app, or when no books are open.
    if (!from || !from->app || !from->app->openBooks())
        return;
    const std::shared_ptr<kit::CompanyBooks> open = from->app->openBooks();
    const std::optional<kit::Day> on = kit::Day::fromIso(day);
    // The screen is pushed directly below, so the right to see the movements report is tested
    // here. An unreadable day ends just as quietly.
    if (!on || !isAllowed(ScreenKind::transactions, *open))
        return;
    // A fresh filter and not the books' own, so a branch or cost centre chosen there cannot narrow
    // the document's entry. Just the currency choice is carried over. A document of 2024-03-05
    // gets that day as both ends of the period.
    kit::ReportFilter filter;
    filter.from = *on;
    filter.to = *on;
    filter.inReportingCurrency = open->reportFilter().inReportingCurrency;
    kit::MovementOptions options;
    options.documentId = std::move(documentId);
    from->app->push(new MovementsController(open, options, filter, from->screenTitle()));
}

} // namespace

void addReportsMakers(Makers &makers) {
    // Merges into the table and does not replace it, so entries under other kinds stay; a kind
    // already present gets the maker given here. Where several kinds share a function, it tells
    // them apart by its second argument.
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        {ScreenKind::statement,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             // No account is given, unlike in statementMaker, whose caller supplies both account
             // and filter.
             return new StatementController(books, std::nullopt, books->reportFilter());
         }},
        // Account reports.
        {ScreenKind::transactions, movements},
        {ScreenKind::costCentreReport, movements},
        {ScreenKind::closeMovements, movements},
        {ScreenKind::expenses, expenses},
        {ScreenKind::branchExpenses, expenses},
        {ScreenKind::centreExpenses, expenses},
        {ScreenKind::voucherReport, vouchers},
        {ScreenKind::collections, vouchers},
        {ScreenKind::trialBalance,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new TrialBalanceController(books, books->reportFilter(), {});
         }},
        {ScreenKind::incomeStatement, statements},
        {ScreenKind::balanceSheet, statements},
        {ScreenKind::cashFlow,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new CashFlowController(books, books->reportFilter());
         }},
        {ScreenKind::partyBalances, parties},
        {ScreenKind::partyMovements, parties},
    });
}

void installReportOpeners() {
    // movementsOpener gives a reference to a stored function, and assigning to it lets callers
    // open the movements report without including the reports' headers. This must run before a
    // caller counts on it.
    movementsOpener() = &openDocumentMovements;
}

const StatementMaker &statementMaker() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const StatementMaker maker = [](const std::shared_ptr<kit::CompanyBooks> &books,
                                           const Components::Schemas::AccountInfo &account,
                                           const kit::ReportFilter &filter) -> ScreenController * {
        return new StatementController(books, account, filter);
    };
    return maker;
}

} // namespace ui
