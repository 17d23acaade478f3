#include "AccountingUI/shell/ScreenFactory.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/accounts/AccountForm.h"
#include "AccountingUI/accounts/AccountLinksController.h"
#include "AccountingUI/accounts/AccountListsController.h"
#include "AccountingUI/accounts/AccountsController.h"
#include "AccountingUI/admin/ArchiveController.h"
#include "AccountingUI/admin/DocumentAttachments.h"
#include "AccountingUI/admin/LogController.h"
#include "AccountingUI/admin/RolesController.h"
#include "AccountingUI/admin/UsersController.h"
#include "AccountingUI/admin/YearsController.h"
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/cheques/ChequeMonthController.h"
#include "AccountingUI/cheques/ChequeMovesController.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/company/CompanyController.h"
#include "AccountingUI/company/CostCentresController.h"
#include "AccountingUI/company/CurrenciesController.h"
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/hr/EmployeeSectionsController.h"
#include "AccountingUI/hr/StaffActionController.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/items/ItemListEntriesController.h"
#include "AccountingUI/items/ItemPricesController.h"
#include "AccountingUI/items/LabelsController.h"
#include "AccountingUI/items/PriceCheckController.h"
#include "AccountingUI/items/StoresController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/journals/JournalListController.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "AccountingUI/manufacturing/ProductionController.h"
#include "AccountingUI/manufacturing/StockSheetController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/plans/PlanController.h"
#include "AccountingUI/plans/PlanReportController.h"
#include "AccountingUI/reports/CashFlowController.h"
#include "AccountingUI/reports/ExpensesController.h"
#include "AccountingUI/reports/FinancialStatementsController.h"
#include "AccountingUI/reports/MovementsController.h"
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/reports/VoucherReportController.h"
#include "AccountingUI/sales/ButtonPageController.h"
#include "AccountingUI/sales/ExchangeController.h"
#include "AccountingUI/sales/OffersController.h"
#include "AccountingUI/sales/OffersReportController.h"
#include "AccountingUI/sales/OrderBySalesController.h"
#include "AccountingUI/sales/SalesRouteController.h"
#include "AccountingUI/salesreports/CustomerPricesController.h"
#include "AccountingUI/salesreports/DashboardController.h"
#include "AccountingUI/salesreports/ElectronicListController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/salesreports/TaxRegistrationController.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "AccountingUI/scheduling/ShiftAssignmentsController.h"
#include "AccountingUI/scheduling/WorkHolidaysController.h"
#include "AccountingUI/scheduling/WorkShiftsController.h"
#include "AccountingUI/stock/SerialReportController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "AccountingUI/stockreports/StockReportController.h"
#include "AccountingUI/subscriptions/AgreementController.h"
#include "AccountingUI/subscriptions/CoursesController.h"
#include "AccountingUI/subscriptions/DailySheetController.h"
#include "AccountingUI/subscriptions/SubscriptionController.h"
#include "AccountingUI/subscriptions/SubscriptionReportController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "AccountingUI/workshop/JobCardController.h"
#include "AccountingUI/workshop/RecallController.h"
#include "AccountingUI/workshop/ServiceSheetController.h"
#include "AccountingUI/workshop/WorkshopCustomerController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

ScreenController *journalEntry(const Books &books, ScreenKind) {
    auto *screen = new JournalEntryController(books);
    screen->loadsLastWhenShown = true;
    return screen;
}

QCoro::Task<ScreenController *> savedJournal(Books books, QString, QString id) {
    Components::Schemas::JournalView entry = co_await books->journal(std::move(id));
    co_return new JournalEntryController(books, std::move(entry));
}

ScreenController *accountList(const Books &books, ScreenKind kind) {
    return new AccountListsController(books, kind);
}

ScreenController *itemListEntries(const Books &books, ScreenKind kind) {
    return new ItemListEntriesController(books, kind);
}

// The import kinds open a list of every item; the file is asked for once the list is on top.
ScreenController *itemList(const Books &books, ScreenKind) {
    return itemListScreen(books);
}

ScreenController *movements(const Books &books, ScreenKind kind) {
    kit::MovementOptions options;
    options.onlyCostCentres = kind == ScreenKind::costCentreReport;
    options.isClosing = kind == ScreenKind::closeMovements;
    return new MovementsController(books, options, books->reportFilter());
}

ScreenController *expenses(const Books &books, ScreenKind kind) {
    kit::ReportFilter filter = books->reportFilter();
    if (kind == ScreenKind::branchExpenses && !books->branches().isEmpty())
        filter.branchId = books->branches().first().id;
    if (kind == ScreenKind::centreExpenses && !books->costCentres().isEmpty())
        filter.costCentreId = books->costCentres().first().id;
    const QString title = kind == ScreenKind::branchExpenses   ? u"map.2.19"_s
                          : kind == ScreenKind::centreExpenses ? u"map.2.20"_s
                                                               : u"map.2.18"_s;
    return new ExpensesController(books, title, filter);
}

ScreenController *vouchers(const Books &books, ScreenKind kind) {
    kit::VoucherReportOptions options;
    if (kind == ScreenKind::collections) {
        options.isCollection = true;
        if (!books->salesmen().isEmpty())
            options.salesmanId = books->salesmen().first().id;
    }
    return new VoucherReportController(books, options, books->reportFilter());
}

ScreenController *voucherScreen(const Books &books, ScreenKind kind) {
    return new VoucherController(books, kind == ScreenKind::receipts
                                            ? Components::Schemas::VoucherKind::receipt
                                            : Components::Schemas::VoucherKind::payment);
}

// The voucher's own kind decides its screen, whatever the text it was opened by.
QCoro::Task<ScreenController *> openVoucher(Books books, QString, QString id) {
    const Components::Schemas::VoucherView view = co_await books->voucher(std::move(id));
    co_return new VoucherController(books, view.kind, view);
}

ScreenController *stockScreen(const Books &books, ScreenKind kind) {
    const std::optional<QString> wire = stockVoucherKind(kind);
    const auto which = wire ? api::fromWire<Components::Schemas::StockVoucherKind>(*wire) : std::nullopt;
    return new StockVoucherController(books, which.value_or(Components::Schemas::StockVoucherKind::_in));
}

// The voucher's own kind decides its screen, whatever the text it was opened by.
QCoro::Task<ScreenController *> openStockVoucher(Books books, QString, QString id) {
    Components::Schemas::StockVoucherView view = co_await books->stockVoucher(std::move(id));
    const Components::Schemas::StockVoucherKind kind = view.kind;
    co_return new StockVoucherController(books, kind, std::move(view));
}

// A document's entry: the movements report limited to it, from and to its day.
void openDocumentMovements(ScreenController *from, QString documentId, QString day) {
    if (!from || !from->app || !from->app->openBooks())
        return;
    const std::shared_ptr<kit::CompanyBooks> open = from->app->openBooks();
    const std::optional<kit::Day> on = kit::Day::fromIso(day);
    if (!on || !isAllowed(ScreenKind::transactions, *open))
        return;
    kit::ReportFilter filter;
    filter.from = *on;
    filter.to = *on;
    filter.inReportingCurrency = open->reportFilter().inReportingCurrency;
    kit::MovementOptions options;
    options.documentId = std::move(documentId);
    from->app->push(new MovementsController(open, options, filter, from->screenTitle()));
}

ScreenController *invoiceScreen(const Books &books, ScreenKind kind) {
    using K = Components::Schemas::InvoiceKind;
    switch (kind) {
    case ScreenKind::purchases:
        return new InvoiceController(books, K::purchase, false);
    case ScreenKind::purchaseReturns:
        return new InvoiceController(books, K::purchaseReturn, false);
    case ScreenKind::salesReturns:
        return new InvoiceController(books, K::saleReturn, false);
    case ScreenKind::quickSale:
        return new InvoiceController(books, K::sale, true);
    default:
        return new InvoiceController(books, K::sale, false);
    }
}

// The invoice's own kind decides its screen, an ordinary one even for a sale made at the counter.
QCoro::Task<ScreenController *> openInvoice(Books books, QString, QString id) {
    Components::Schemas::InvoiceView view = co_await books->invoice(std::move(id));
    const Components::Schemas::InvoiceKind kind = view.kind;
    co_return new InvoiceController(books, kind, false, std::move(view));
}

ScreenController *orderScreen(const Books &books, ScreenKind kind) {
    using K = Components::Schemas::OrderKind;
    const K which = kind == ScreenKind::supplierOrders ? K::supplierOrder
                    : kind == ScreenKind::deliveries   ? K::delivery
                                                       : K::quotation;
    return new OrderController(books, which);
}

// The order's own kind decides its screen, whichever of the three types named it.
QCoro::Task<ScreenController *> openOrder(Books books, QString, QString id) {
    Components::Schemas::OrderView view = co_await books->order(std::move(id));
    const Components::Schemas::OrderKind kind = view.kind;
    co_return new OrderController(books, kind, std::move(view));
}

// The payroll and payslip kinds open the same payroll report.
ScreenController *employeeReportScreen(const Books &books, ScreenKind kind) {
    const std::optional<QString> report = employeeReport(kind);
    const auto which = report ? api::fromWire<Components::Schemas::EmployeeReport>(*report) : std::nullopt;
    return new EmployeeReportController(books, which.value_or(Components::Schemas::EmployeeReport::personal));
}

ScreenController *staffActionScreen(const Books &books, ScreenKind kind) {
    const std::optional<QString> action = staffActionKind(kind);
    const auto which = action ? api::fromWire<Components::Schemas::StaffActionKind>(*action) : std::nullopt;
    return new StaffActionController(books, which.value_or(Components::Schemas::StaffActionKind::advance));
}

// The action's own kind decides its card, whatever "staff." text it was opened by.
QCoro::Task<ScreenController *> openStaffAction(Books books, QString, QString id) {
    Components::Schemas::StaffActionView view = co_await books->staffAction(std::move(id));
    const Components::Schemas::StaffActionKind kind = view.kind;
    co_return new StaffActionController(books, kind, std::move(view));
}

ScreenController *chequeOperation(const Books &books, ScreenKind kind) {
    using kit::ChequeWork;
    const ChequeWork work = kind == ScreenKind::endorsement    ? ChequeWork::endorsement
                            : kind == ScreenKind::chequeReturn ? ChequeWork::_return
                            : kind == ScreenKind::collection   ? ChequeWork::collection
                            : kind == ScreenKind::chequeStop   ? ChequeWork::stop
                                                               : ChequeWork::deposit;
    return new ChequeOperationController(books, work);
}

// The operation's own kind decides its screen (a clearing deposit is a deposit), whatever the text it was
// opened by.
QCoro::Task<ScreenController *> openChequeOperation(Books books, QString, QString id) {
    Components::Schemas::OperationView view = co_await books->operation(std::move(id));
    const kit::ChequeWork work = kit::chequeWork(view.kind);
    co_return new ChequeOperationController(books, work, std::move(view));
}

ScreenController *statements(const Books &books, ScreenKind kind) {
    using Kind = FinancialStatementsController::Kind;
    return new FinancialStatementsController(
        books, kind == ScreenKind::balanceSheet ? Kind::balanceSheet : Kind::income, books->reportFilter(),
        {});
}

ScreenController *parties(const Books &books, ScreenKind kind) {
    using Kind = PartiesController::Kind;
    return new PartiesController(books, kind == ScreenKind::partyMovements ? Kind::movements : Kind::balances,
                                 books->reportFilter(), {});
}

// Fixed assets: a card opened on one asset shows it as of the working day.
QCoro::Task<ScreenController *> openAsset(Books books, QString, QString id) {
    Components::Schemas::AssetView view = co_await books->asset(std::move(id), books->workingDay());
    co_return new AssetController(books, std::move(view));
}

// The sales and purchase reports open on today (the tax form and tax days on the report filter's own end),
// the cash summaries on the working day alone.
ScreenController *invoiceReportScreen(const Books &books, ScreenKind kind) {
    using R = Components::Schemas::InvoiceReport;
    const std::optional<QString> wire = invoiceReport(kind);
    const R report = (wire ? api::fromWire<R>(*wire) : std::nullopt).value_or(R::invoices);
    kit::InvoiceReportOptions options;
    kit::ReportFilter filter = books->reportFilter();
    if (report == R::cashSummary) {
        if (kind == ScreenKind::cashOfUser)
            options.userId = books->session()->me.id;
        filter.from = filter.to = books->workingDay();
        if (kind == ScreenKind::cashOfCentre)
            filter.costCentreId = books->costCentres().isEmpty()
                                      ? std::nullopt
                                      : std::optional<QString>(books->costCentres().first().id);
    } else {
        if (!books->can(u"sales.view"_s))
            options.kind = Components::Schemas::ReportedPaper::purchase;
        options.withoutTaxedBySale = kind == ScreenKind::profitWithoutTobacco;
        if (report != R::taxForm && report != R::taxDays)
            filter.to = kit::Day::today();
    }
    return new InvoiceReportController(books, report, std::move(options), std::move(filter));
}

ScreenController *planCard(const Books &books, ScreenKind kind) {
    return new PlanController(books, kind == ScreenKind::loan ? Components::Schemas::PlanKind::loan
                                                              : Components::Schemas::PlanKind::customer);
}

// The plan's own kind decides its card, whatever the text it was opened by.
QCoro::Task<ScreenController *> openPlan(Books books, QString, QString id) {
    Components::Schemas::PaymentPlanView view = co_await books->paymentPlan(std::move(id));
    const Components::Schemas::PlanKind kind = view.kind;
    co_return new PlanController(books, kind, std::move(view));
}

ScreenController *planReport(const Books &books, ScreenKind kind) {
    using R = Components::Schemas::PlanReport;
    const R report = kind == ScreenKind::loansReport          ? R::loans
                     : kind == ScreenKind::loanPaymentsReport ? R::loanPayments
                                                              : R::customers;
    return new PlanReportController(books, report, kit::PlanReportOptions());
}

// The riding school's records open in their cards.
QCoro::Task<ScreenController *> savedSubscription(Books books, QString, QString id) {
    Components::Schemas::SubscriptionView view = co_await books->subscription(std::move(id));
    co_return new SubscriptionController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedDailySheet(Books books, QString, QString id) {
    Components::Schemas::DailySheetView view = co_await books->dailySheet(std::move(id));
    co_return new DailySheetController(books, std::move(view));
}

QCoro::Task<ScreenController *> savedAgreement(Books books, QString, QString id) {
    Components::Schemas::AgreementView view = co_await books->agreement(std::move(id));
    co_return new AgreementController(books, std::move(view));
}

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

// The manufacturing sheets open in their cards; the material sheet reads its frame first.
QCoro::Task<ScreenController *> savedStockSheet(Books books, QString, QString id) {
    Components::Schemas::StockSheetView view = co_await books->stockSheet(std::move(id));
    co_return new StockSheetController(books, std::move(view));
}

ScreenController *subscriptionReport(const Books &books, ScreenKind) {
    return new SubscriptionReportController(books, Components::Schemas::SubscriptionReport::subscriptions,
                                            kit::SubscriptionOptions());
}

// The three stock reports differ only in their layout.
ScreenController *stockReport(const Books &books, ScreenKind kind) {
    using L = Components::Schemas::StockLayout;
    const L layout = kind == ScreenKind::stockAsOf       ? L::asOf
                     : kind == ScreenKind::stockDetailed ? L::detailed
                                                         : L::items;
    return new StockReportController(books, layout, kit::StockOptions(), books->reportFilter());
}

ScreenController *itemMerge(const Books &books, ScreenKind kind) {
    return new ItemMergeController(books, kind == ScreenKind::itemCodeMove);
}

QCoro::Task<ScreenController *> savedItem(Books books, QString, QString id) {
    Components::Schemas::ItemView item = co_await books->item(std::move(id));
    co_return new ItemController(books, std::move(item));
}

} // namespace

const QHash<ScreenKind, ScreenMaker> &screenMakers() {
    // Each screen family adds its kinds here as it is built.
    static const QHash<ScreenKind, ScreenMaker> makers = {
        {ScreenKind::statement,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             return new StatementController(books, std::nullopt, books->reportFilter());
         }},
        // Chart of accounts.
        {ScreenKind::accounts,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
             return new AccountsController(books);
         }},
        {ScreenKind::mergeAccounts,
         [](const std::shared_ptr<kit::CompanyBooks> &books, ScreenKind) -> ScreenController * {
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

        // Journals.
        {ScreenKind::journal, journalEntry},
        {ScreenKind::journals,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new JournalListController(books, kit::JournalSearch());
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

        // Treasury vouchers.
        {ScreenKind::receipts, voucherScreen},
        {ScreenKind::payments, voucherScreen},

        // Stock vouchers and the serial numbers report.
        {ScreenKind::stockIn, stockScreen},
        {ScreenKind::stockOut, stockScreen},
        {ScreenKind::transfers, stockScreen},
        {ScreenKind::counts, stockScreen},
        {ScreenKind::disposals, stockScreen},
        {ScreenKind::serialReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new SerialReportController(books);
         }},

        // Invoices.
        {ScreenKind::purchases, invoiceScreen},
        {ScreenKind::purchaseReturns, invoiceScreen},
        {ScreenKind::sales, invoiceScreen},
        {ScreenKind::salesReturns, invoiceScreen},
        {ScreenKind::quickSale, invoiceScreen},

        // Quotations, supplier orders and delivery orders.
        {ScreenKind::quotations, orderScreen},
        {ScreenKind::supplierOrders, orderScreen},
        {ScreenKind::deliveries, orderScreen},

        // Cheque operations, the register, a cheque's history and the month.
        {ScreenKind::deposit, chequeOperation},
        {ScreenKind::endorsement, chequeOperation},
        {ScreenKind::chequeReturn, chequeOperation},
        {ScreenKind::collection, chequeOperation},
        {ScreenKind::chequeStop, chequeOperation},
        {ScreenKind::cheques,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ChequeRegisterController(
                 books, kit::ChequeSearch(Components::Schemas::ChequeDirection::issued));
         }},
        {ScreenKind::chequeMonth,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ChequeMonthController(books);
         }},
        {ScreenKind::chequeMoves,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ChequeMovesController(books);
         }},

        // Company setup.
        {ScreenKind::company,
         [](const Books &books, ScreenKind) -> ScreenController * { return new CompanyController(books); }},
        {ScreenKind::costCentres,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new CostCentresController(books);
         }},
        {ScreenKind::exchangeRates,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ExchangeRatesController(books);
         }},
        {ScreenKind::revaluation,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new RevaluationController(books);
         }},
        {ScreenKind::backup,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new BackupsController(books, false);
         }},
        {ScreenKind::backupCopy,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new BackupsController(books, true);
         }},

        // HR.
        {ScreenKind::employeeSections,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new EmployeeSectionsController(books);
         }},
        {ScreenKind::advances, staffActionScreen},
        {ScreenKind::deductions, staffActionScreen},
        {ScreenKind::commissions, staffActionScreen},
        {ScreenKind::overtimes, staffActionScreen},
        {ScreenKind::injuries, staffActionScreen},
        {ScreenKind::penalties, staffActionScreen},
        {ScreenKind::leaves, staffActionScreen},
        {ScreenKind::bonuses, staffActionScreen},
        {ScreenKind::personalReport, employeeReportScreen},
        {ScreenKind::payrollReport, employeeReportScreen},
        {ScreenKind::payslipReport, employeeReportScreen},
        {ScreenKind::advancesReport, employeeReportScreen},
        {ScreenKind::deductionsReport, employeeReportScreen},
        {ScreenKind::commissionsReport, employeeReportScreen},
        {ScreenKind::overtimeReport, employeeReportScreen},
        {ScreenKind::injuriesReport, employeeReportScreen},
        {ScreenKind::penaltiesReport, employeeReportScreen},
        {ScreenKind::leaveReport, employeeReportScreen},
        {ScreenKind::bonusesReport, employeeReportScreen},

        // Work schedule.
        {ScreenKind::workShifts,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new WorkShiftsController(books);
         }},
        {ScreenKind::workHolidays,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new WorkHolidaysController(books);
         }},
        {ScreenKind::shiftAssignments,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ShiftAssignmentsController(books);
         }},
        {ScreenKind::scheduleRoster,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ScheduleRosterController(books);
         }},

        // Fixed assets.
        {ScreenKind::asset,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new AssetController(books, std::nullopt);
         }},
        {ScreenKind::assetReport,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return AssetReportController::standard(books);
         }},

        // Instalment plans.
        {ScreenKind::instalments, planCard},
        {ScreenKind::loan, planCard},
        {ScreenKind::instalmentsReport, planReport},
        {ScreenKind::loansReport, planReport},
        {ScreenKind::loanPaymentsReport, planReport},

        // Items.
        {ScreenKind::item,
         [](const Books &books, ScreenKind) -> ScreenController * { return new ItemController(books); }},
        {ScreenKind::itemImport, itemList},
        {ScreenKind::priceImport, itemList},
        {ScreenKind::itemPrices,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ItemPricesController(books);
         }},
        {ScreenKind::priceCheck,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new PriceCheckController(books);
         }},
        {ScreenKind::stores,
         [](const Books &books, ScreenKind) -> ScreenController * { return new StoresController(books); }},
        {ScreenKind::labels,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new LabelsController(books, {});
         }},
        // Stock reports, an item's movement, merging items and moving codes.
        {ScreenKind::stockItems, stockReport},
        {ScreenKind::stockAsOf, stockReport},
        {ScreenKind::stockDetailed, stockReport},
        {ScreenKind::itemMovement,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new ItemMovementController(books, std::nullopt, kit::ItemMovementOptions(),
                                               books->reportFilter());
         }},
        {ScreenKind::itemMerge, itemMerge},
        {ScreenKind::itemCodeMove, itemMerge},
        {ScreenKind::units, itemListEntries},
        {ScreenKind::groups, itemListEntries},
        {ScreenKind::origins, itemListEntries},
        {ScreenKind::itemTypes, itemListEntries},
        {ScreenKind::families1, itemListEntries},
        {ScreenKind::families2, itemListEntries},
        {ScreenKind::colours, itemListEntries},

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

        // Riding school.
        {ScreenKind::subscription,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new SubscriptionController(books);
         }},
        {ScreenKind::dailySheet,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new DailySheetController(books);
         }},
        {ScreenKind::agreement,
         [](const Books &books, ScreenKind) -> ScreenController * { return new AgreementController(books); }},
        {ScreenKind::courses,
         [](const Books &books, ScreenKind) -> ScreenController * { return new CoursesController(books); }},
        {ScreenKind::subscriptionReport, subscriptionReport},

        // Sales and purchase reports.
        {ScreenKind::cashOfUser, invoiceReportScreen},
        {ScreenKind::cashOfAll, invoiceReportScreen},
        {ScreenKind::cashOfStore, invoiceReportScreen},
        {ScreenKind::cashOfCentre, invoiceReportScreen},
        {ScreenKind::taxForm, invoiceReportScreen},
        {ScreenKind::taxDays, invoiceReportScreen},
        {ScreenKind::taxInvoices, invoiceReportScreen},
        {ScreenKind::taxStatement, invoiceReportScreen},
        {ScreenKind::removedLines, invoiceReportScreen},
        {ScreenKind::removedItems, invoiceReportScreen},
        {ScreenKind::pointOfSale, invoiceReportScreen},
        {ScreenKind::bonusList, invoiceReportScreen},
        {ScreenKind::invoicesReport, invoiceReportScreen},
        {ScreenKind::linesReport, invoiceReportScreen},
        {ScreenKind::itemsSummary, invoiceReportScreen},
        {ScreenKind::classReport, invoiceReportScreen},
        {ScreenKind::netSalesReport, invoiceReportScreen},
        {ScreenKind::classDaysReport, invoiceReportScreen},
        {ScreenKind::partyYear, invoiceReportScreen},
        {ScreenKind::itemYear, invoiceReportScreen},
        {ScreenKind::monthDays, invoiceReportScreen},
        {ScreenKind::yearMonths, invoiceReportScreen},
        {ScreenKind::userSales, invoiceReportScreen},
        {ScreenKind::lossSales, invoiceReportScreen},
        {ScreenKind::profitReport, invoiceReportScreen},
        {ScreenKind::profitPeriod, invoiceReportScreen},
        {ScreenKind::profitWithoutTobacco, invoiceReportScreen},
        {ScreenKind::profitSalesman, invoiceReportScreen},
        {ScreenKind::profitCustomer, invoiceReportScreen},
        {ScreenKind::profitGroup, invoiceReportScreen},
        {ScreenKind::profitType, invoiceReportScreen},
        {ScreenKind::custody, invoiceReportScreen},
        {ScreenKind::salesmenReport, invoiceReportScreen},
        {ScreenKind::salesmanYear, invoiceReportScreen},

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
        {ScreenKind::stockSheet,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new StockSheetController(books);
         }},

        // Administration.
        {ScreenKind::years,
         [](const Books &books, ScreenKind) -> ScreenController * { return new YearsController(books); }},
        {ScreenKind::users,
         [](const Books &books, ScreenKind) -> ScreenController * { return new UsersController(books); }},
        {ScreenKind::roles,
         [](const Books &books, ScreenKind) -> ScreenController * { return new RolesController(books); }},
        {ScreenKind::archive,
         [](const Books &books, ScreenKind) -> ScreenController * {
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

        // Electronic invoicing and the dashboard.
        {ScreenKind::taxRegistration,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new TaxRegistrationController(books);
         }},
        {ScreenKind::electronicInvoices,
         [](const Books &books, ScreenKind) -> ScreenController * {
             kit::ReportFilter filter = books->reportFilter();
             filter.to = kit::Day::today();
             return new ElectronicListController(books, true, filter);
         }},
        {ScreenKind::dashboard,
         [](const Books &books, ScreenKind) -> ScreenController * {
             return new DashboardController(books, std::make_shared<DashboardModel>());
         }},
    };
    return makers;
}

const QHash<ScreenKind, ReadingMaker> &readingMakers() {
    static const QHash<ScreenKind, ReadingMaker> makers = {
        // HR: the card is built on the company's sections.
        {ScreenKind::employee,
         [](std::shared_ptr<kit::CompanyBooks> books, ScreenKind) {
             return EmployeeController::opened(std::move(books), std::nullopt);
         }},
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
    };
    return makers;
}

namespace {

// Where each step of the checklist is done; a step whose screen is still to come opens nothing.
ScreenController *stepScreen(const Books &books, FirstStepsController::Step step) {
    using Step = FirstStepsController::Step;
    static const QHash<Step, ScreenKind> kinds = {
        {Step::card, ScreenKind::company},       {Step::chart, ScreenKind::accounts},
        {Step::links, ScreenKind::accountLinks}, {Step::stores, ScreenKind::stores},
        {Step::parties, ScreenKind::accounts},   {Step::openingStock, ScreenKind::counts},
        {Step::users, ScreenKind::users},
    };
    if (!books)
        return nullptr;
    // The opening entry starts new on the year's first day.
    if (step == Step::openingJournal) {
        auto *entry = new JournalEntryController(books);
        entry->start(std::nullopt, FirstStepsController::openingDayOf(*books),
                     Components::Schemas::EntryKind::opening);
        return entry;
    }
    // The opening stock is counted on a new count voucher.
    if (step == Step::openingStock) {
        auto *count = new StockVoucherController(books, Components::Schemas::StockVoucherKind::count);
        count->startsNew = true;
        return count;
    }
    // The opening cheques arrive on a new receipt, never on the newest saved one.
    if (step == Step::openingCheques) {
        auto *receipt = new VoucherController(books, Components::Schemas::VoucherKind::receipt);
        receipt->startsNew = true;
        return receipt;
    }
    if (step == Step::items)
        return itemListScreen(books);
    const auto kind = kinds.find(step);
    if (kind == kinds.end())
        return nullptr;
    const auto maker = screenMakers().find(*kind);
    return maker == screenMakers().end() ? nullptr : (*maker)(books, *kind);
}

} // namespace

void installSheetOpeners() {
    accountFormOpener() = &AccountForm::make;
    attachmentsOpener() = &presentAttachments;
    logOpener() = &LogController::openFrom;
    movementsOpener() = &openDocumentMovements;
    FirstStepsController::stepScreens() = &stepScreen;
}

void startOpened(ScreenKind kind, ScreenController *top) {
    if (kind == ScreenKind::itemImport || kind == ScreenKind::priceImport) {
        if (auto *list = qobject_cast<ItemListController *>(top))
            list->chooseImportFile(kind == ScreenKind::priceImport);
        return;
    }
    if (kind == ScreenKind::cashOfStore) {
        if (auto *report = qobject_cast<InvoiceReportController *>(top))
            report->loadStores();
        return;
    }
    if (kind != ScreenKind::backup && kind != ScreenKind::backupCopy)
        return;
    if (auto *backups = qobject_cast<BackupsController *>(top))
        backups->makeBackup();
}

QList<ScreenKind> kindsToCome() {
    QList<ScreenKind> missing;
    for (ScreenKind kind : allScreenKinds())
        if (!screenMakers().contains(kind) && !readingMakers().contains(kind))
            missing.append(kind);
    return missing;
}

ScreenController *itemListScreen(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ItemListController(books, kit::ItemSearch());
}

bool isItemList(const ScreenController *screen) {
    return qobject_cast<const ItemListController *>(screen) != nullptr;
}

ScreenController *customerPricesScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                                       const Components::Schemas::AccountInfo &account) {
    return new CustomerPricesController(books, account);
}

ScreenController *offersScreen(const std::shared_ptr<kit::CompanyBooks> &books, const QString &itemId) {
    return new OffersController(books, itemId);
}

bool isOffersOf(const ScreenController *screen, const QString &itemId) {
    const auto *offers = qobject_cast<const OffersController *>(screen);
    return offers && offers->itemId == itemId;
}

bool isCustomerPricesOf(const ScreenController *screen, const QString &accountId) {
    const auto *prices = qobject_cast<const CustomerPricesController *>(screen);
    return prices && prices->account.id == accountId;
}

ScreenController *labelsScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                               const QList<LabelSheetLine> &lines) {
    return new LabelsController(books, lines);
}

const StatementMaker &statementMaker() {
    static const StatementMaker maker = [](const std::shared_ptr<kit::CompanyBooks> &books,
                                           const Components::Schemas::AccountInfo &account,
                                           const kit::ReportFilter &filter) -> ScreenController * {
        return new StatementController(books, account, filter);
    };
    return maker;
}

const QStringList &documentKinds() {
    static const QStringList kinds = {
        u"journal"_s,        u"employee"_s,         u"staff."_s,
        u"customerPlan"_s,   u"loanPlan"_s,         u"asset"_s,
        u"jobCard"_s,        u"production"_s,       u"materialSheet"_s,
        u"stockSheet"_s,     u"recall"_s,           u"salesRoute"_s,
        u"exchange"_s,       u"buttonPage"_s,       u"item"_s,
        u"subscription"_s,   u"dailySheet"_s,       u"agreement"_s,
        u"serviceSheet"_s,   u"workshopCustomer"_s, u"receiptVoucher"_s,
        u"paymentVoucher"_s, u"chequeDeposit"_s,    u"chequeEndorsement"_s,
        u"chequeReturn"_s,   u"chequeCollection"_s, u"chequeStop"_s,
        u"stockIn"_s,        u"stockOut"_s,         u"stockTransfer"_s,
        u"stockCount"_s,     u"stockDisposal"_s,    u"quotation"_s,
        u"supplierOrder"_s,  u"delivery"_s,         u"purchaseInvoice"_s,
        u"purchaseReturn"_s, u"salesInvoice"_s,     u"salesReturn"_s,
    };
    return kinds;
}

QString documentRow(const QString &kind) {
    if (kind.startsWith(u"staff."))
        return u"staff."_s;
    // A stock voucher screen gives one place type for every kind; any of them finds it.
    if (kind == u"stockOut" || kind == u"stockTransfer" || kind == u"stockCount" || kind == u"stockDisposal")
        return u"stockIn"_s;
    // So does the order screen.
    if (kind == u"supplierOrder" || kind == u"delivery")
        return u"quotation"_s;
    // So does the invoice screen, whatever the invoice's kind.
    if (kind == u"purchaseInvoice" || kind == u"purchaseReturn" || kind == u"salesReturn")
        return u"salesInvoice"_s;
    return kind != u"staff."_s && documentKinds().contains(kind) ? kind : QString();
}

const QHash<QString, DocumentLoader> &documentLoaders() {
    // Each screen family adds its document kinds here as it is built.
    static const QHash<QString, DocumentLoader> loaders = {
        // Journals.
        {u"journal"_s, savedJournal},
        // Treasury vouchers.
        {u"receiptVoucher"_s, openVoucher},
        {u"paymentVoucher"_s, openVoucher},
        // HR.
        {u"employee"_s,
         [](Books books, QString, QString id) {
             return EmployeeController::opened(std::move(books), std::move(id));
         }},
        {u"staff."_s, openStaffAction},
        // Stock vouchers: one row for the five kinds.
        {u"stockIn"_s, openStockVoucher},
        // Invoices: one row for the four kinds.
        {u"salesInvoice"_s, openInvoice},
        // Orders: one row for the three kinds.
        {u"quotation"_s, openOrder},
        // Cheque operations.
        {u"chequeDeposit"_s, openChequeOperation},
        {u"chequeEndorsement"_s, openChequeOperation},
        {u"chequeReturn"_s, openChequeOperation},
        {u"chequeCollection"_s, openChequeOperation},
        {u"chequeStop"_s, openChequeOperation},
        // Fixed assets and instalment plans.
        {u"asset"_s, openAsset},
        {u"customerPlan"_s, openPlan},
        {u"loanPlan"_s, openPlan},
        // Items.
        {u"item"_s, savedItem},
        // Riding school.
        {u"subscription"_s, savedSubscription},
        {u"dailySheet"_s, savedDailySheet},
        {u"agreement"_s, savedAgreement},
        // Workshop.
        {u"jobCard"_s, savedJobCard},
        {u"workshopCustomer"_s, savedWorkshopCustomer},
        {u"serviceSheet"_s, savedServiceSheet},
        {u"recall"_s, savedRecall},
        // Sales papers.
        {u"salesRoute"_s, savedSalesRoute},
        {u"exchange"_s, savedExchange},
        {u"buttonPage"_s, savedButtonPage},
        // Manufacturing.
        {u"production"_s,
         [](Books books, QString, QString id) {
             return ProductionController::opened(std::move(books), std::move(id));
         }},
        // Manufacturing sheets.
        {u"stockSheet"_s, savedStockSheet},
        {u"materialSheet"_s,
         [](Books books, QString, QString id) {
             return MaterialSheetController::opened(std::move(books), std::move(id));
         }},
    };
    return loaders;
}

QStringList documentKindsToCome() {
    QStringList missing;
    for (const QString &kind : documentKinds())
        if (!documentLoaders().contains(documentRow(kind)))
            missing.append(kind);
    return missing;
}

} // namespace ui
