// The salesreports family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/salesreports/CustomerPricesController.h"
#include "AccountingUI/salesreports/DashboardController.h"
#include "AccountingUI/salesreports/ElectronicListController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/salesreports/TaxRegistrationController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// The sales and purchase reports open on today (the tax form and tax days on the report filter's own end),
// the cash summaries on the working day alone.
ScreenController *invoiceReportScreen(const Books &books, ScreenKind kind) {
    using R = Components::Schemas::InvoiceReport;
    // One maker serves many screen kinds, so the report is found from the kind. A kind without a
    // wire name, or with one that `fromWire` does not know, falls back to the invoices report.
    const std::optional<QString> wire = invoiceReport(kind);
    const R report = (wire ? api::fromWire<R>(*wire) : std::nullopt).value_or(R::invoices);
    kit::InvoiceReportOptions options;
    // This is a copy to adjust for the new screen; fields not set below, such as the start date in
    // the other branch, stay as the books give them.
    kit::ReportFilter filter = books->reportFilter();
    // The kinds of cash summary differ only in what is preset here: the signed-in user for
    // `cashOfUser`, a cost centre for `cashOfCentre`.
    if (report == R::cashSummary) {
        if (kind == ScreenKind::cashOfUser)
            options.userId = books->session()->me.id;
        // Both ends get the same day, so the summary covers exactly one day. For `cashOfCentre`
        // the first centre is preset, or none when the books have no centres; the emptiness test
        // keeps `first()` off an empty list.
        filter.from = filter.to = books->workingDay();
        if (kind == ScreenKind::cashOfCentre)
            filter.costCentreId = books->costCentres().isEmpty()
                                      ? std::nullopt
                                      : std::optional<QString>(books->costCentres().first().id);
    } else {
        // A user who may not see sales starts on purchases; for others the kind stays at the
        // default of the options.
        if (!books->can(u"sales.view"_s))
            options.kind = Components::Schemas::ReportedPaper::purchase;
        // The flag is true for this one screen kind and false for the others of this branch; it is
        // the same option the sheet offers on the profit report.
        options.withoutTaxedBySale = kind == ScreenKind::profitWithoutTobacco;
        if (report != R::taxForm && report != R::taxDays)
            filter.to = kit::Day::today();
    }
    return new InvoiceReportController(books, report, std::move(options), std::move(filter));
}

} // namespace

// Adds this family's entries to the shared tables; inserting a kind that is already there replaces
// its maker. A new report needs an entry here and a wire name from `invoiceReport()`, otherwise it
// opens as the invoices report.
void addSalesReportsMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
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

        // Electronic invoicing and the dashboard.
        {ScreenKind::taxRegistration, screenOf<TaxRegistrationController>},
        {ScreenKind::electronicInvoices,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // Only the end is moved to today; the start stays that of the books' filter.
             kit::ReportFilter filter = books->reportFilter();
             filter.to = kit::Day::today();
             return new ElectronicListController(books, true, filter);
         }},
        {ScreenKind::dashboard,
         [](const Books &books, ScreenKind) -> ScreenController * {
             // Each opening gets a model of its own, so two dashboards share no state through it.
             return new DashboardController(books, std::make_shared<DashboardModel>());
         }},
    });
    // Store loading is tied to this screen kind alone, although the other cash summaries use the
    // same maker and controller. The cast gives null for any other controller, and then nothing
    // happens.
    makers.opened.insert(ScreenKind::cashOfStore, [](ScreenController *top) {
        if (auto *report = qobject_cast<InvoiceReportController *>(top))
            report->loadStores();
    });
}

// Needs an account, which the makers in the table cannot receive since they are given just the
// books and a kind; hence a function of its own.
ScreenController *customerPricesScreen(const std::shared_ptr<kit::CompanyBooks> &books,
                                       const Components::Schemas::AccountInfo &account) {
    return new CustomerPricesController(books, account);
}

// Compares the account's id, so a screen opened from another copy of the same account still
// matches. A null screen or one of another type makes the cast null, and the answer is false
// before `account` is read.
bool isCustomerPricesOf(const ScreenController *screen, const QString &accountId) {
    const auto *prices = qobject_cast<const CustomerPricesController *>(screen);
    return prices && prices->account.id == accountId;
}

} // namespace ui
