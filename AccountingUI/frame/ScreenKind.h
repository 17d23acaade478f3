// The catalogue of the screens a user opens by name: each kind's raw value (the text under which a tab
// remembers it), its menu code, its access rule and, for kinds that share one screen class, its variant.
#pragma once

#include "records/Shared.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace kit {
// Declared only by name, since this header just passes the books by const reference and a
// reference needs no complete type. Code that includes this header and calls members of the books
// has to include AccountingKit/CompanyBooks.h itself, as ScreenKind.cpp does. It also spares the
// users of the catalogue from being rebuilt through this header when the books class changes.
class CompanyBooks;
}

namespace ui {

// X(kind, menu code, rule, permission keys...): "all" needs every key, "any" one of them, "admin" the
// workspace's administrator, "always" nothing.
#define ACCOUNTING_SCREEN_KINDS(X)                                                                           \
    X(journal, u"5.01", all, u"journals.view")                                                               \
    X(journals, u"5.03", all, u"journals.view")                                                              \
    X(receipts, u"6.01", all, u"treasury.view")                                                              \
    X(payments, u"6.02", all, u"treasury.view")                                                              \
    X(deposit, u"7.01", all, u"treasury.view")                                                               \
    X(endorsement, u"7.02", all, u"treasury.view")                                                           \
    X(chequeReturn, u"7.04", all, u"treasury.view")                                                          \
    X(collection, u"7.05", all, u"treasury.view")                                                            \
    X(chequeStop, u"7.06", all, u"treasury.view")                                                            \
    X(cheques, u"7.08", all, u"treasury.view")                                                               \
    X(chequeMonth, u"7.09", all, u"treasury.view")                                                           \
    X(chequeMoves, u"7.10", all, u"treasury.view")                                                           \
    X(accounts, u"2.01", all, u"accounts.view")                                                              \
    X(statement, u"2.05", all, u"reports.view", u"accounts.view")                                            \
    X(trialBalance, u"2.15", all, u"reports.view", u"accounts.view")                                         \
    X(incomeStatement, u"2.16", all, u"reports.view", u"accounts.view")                                      \
    X(balanceSheet, u"2.17", all, u"reports.view", u"accounts.view")                                         \
    X(cashFlow, u"2.22", all, u"reports.view", u"accounts.view")                                             \
    X(partyBalances, u"2.07", all, u"reports.view", u"accounts.view")                                        \
    X(partyMovements, u"2.08", all, u"reports.view", u"accounts.view")                                       \
    X(expenses, u"2.18", all, u"reports.view", u"accounts.view")                                             \
    X(branchExpenses, u"2.19", all, u"reports.view", u"accounts.view")                                       \
    X(centreExpenses, u"2.20", all, u"reports.view", u"accounts.view")                                       \
    X(costCentres, u"2.26.01", all, u"accounts.view")                                                        \
    X(costCentreReport, u"2.26.02", all, u"reports.view", u"accounts.view")                                  \
    X(transactions, u"5.04", all, u"reports.view", u"accounts.view")                                         \
    X(voucherReport, u"6.04", all, u"treasury.view", u"accounts.view")                                       \
    X(collections, u"6.06", all, u"treasury.view", u"accounts.view")                                         \
    X(accountLinks, u"2.10", all, u"accounts.view")                                                          \
    X(exchangeRates, u"currencies", all, u"accounts.view")                                                   \
    X(revaluation, u"revaluation", all, u"reports.view", u"accounts.view")                                   \
    X(years, u"1.06", any, u"fiscal.manage", u"fiscal.close")                                                \
    X(users, u"1.12", admin)                                                                                 \
    X(roles, u"roles", admin)                                                                                \
    X(log, u"log", all, u"audit.view")                                                                       \
    X(archive, u"archive", all, u"attachments.view")                                                         \
    X(labels, u"3.11", all, u"items.view")                                                                   \
    X(workShifts, u"8.04.01", all, u"scheduling.view")                                                       \
    X(workHolidays, u"8.04.02", all, u"scheduling.view")                                                     \
    X(shiftAssignments, u"8.04.03", all, u"scheduling.view")                                                 \
    X(scheduleRoster, u"8.04.04", all, u"scheduling.view")                                                   \
    X(employee, u"8.01", all, u"employees.view", u"accounts.view")                                           \
    X(employeeSections, u"8.03", all, u"employees.view", u"accounts.view")                                   \
    X(advances, u"8.05", all, u"employees.view", u"accounts.view")                                           \
    X(deductions, u"8.06", all, u"employees.view", u"accounts.view")                                         \
    X(commissions, u"8.07", all, u"employees.view", u"accounts.view")                                        \
    X(overtimes, u"8.08", all, u"employees.view", u"accounts.view")                                          \
    X(injuries, u"8.09", all, u"employees.view", u"accounts.view")                                           \
    X(penalties, u"8.10", all, u"employees.view", u"accounts.view")                                          \
    X(leaves, u"8.11", all, u"employees.view", u"accounts.view")                                             \
    X(bonuses, u"8.12", all, u"employees.view", u"accounts.view")                                            \
    X(personalReport, u"8.14.01", all, u"employees.view", u"accounts.view")                                  \
    X(payrollReport, u"8.14.03", all, u"employees.view", u"accounts.view")                                   \
    X(payslipReport, u"8.14.04", all, u"employees.view", u"accounts.view")                                   \
    X(advancesReport, u"8.14.06", all, u"employees.view", u"accounts.view")                                  \
    X(deductionsReport, u"8.14.07", all, u"employees.view", u"accounts.view")                                \
    X(commissionsReport, u"8.14.08", all, u"employees.view", u"accounts.view")                               \
    X(overtimeReport, u"8.14.09", all, u"employees.view", u"accounts.view")                                  \
    X(injuriesReport, u"8.14.10", all, u"employees.view", u"accounts.view")                                  \
    X(penaltiesReport, u"8.14.11", all, u"employees.view", u"accounts.view")                                 \
    X(leaveReport, u"8.14.12", all, u"employees.view", u"accounts.view")                                     \
    X(bonusesReport, u"8.14.13", all, u"employees.view", u"accounts.view")                                   \
    X(cashOfUser, u"2.09.01", all, u"sales.view", u"purchases.view", u"reports.view")                        \
    X(cashOfAll, u"2.09.02", all, u"sales.view", u"purchases.view", u"reports.view")                         \
    X(cashOfStore, u"2.09.03", all, u"sales.view", u"purchases.view", u"reports.view")                       \
    X(cashOfCentre, u"2.09.04", all, u"sales.view", u"purchases.view", u"reports.view")                      \
    X(dashboard, u"dashboard", all, u"reports.view")                                                         \
    X(backup, u"1.09", admin)                                                                                \
    X(backupCopy, u"1.10", admin)                                                                            \
    X(asset, u"2.13.01", all, u"assets.view", u"accounts.view")                                              \
    X(assetReport, u"2.13.02", all, u"assets.view", u"accounts.view")                                        \
    X(serialReport, u"3.13", all, u"stock.view", u"items.view")                                              \
    X(jobCard, u"4.47", all, u"maintenance.view")                                                            \
    X(serviceSheet, u"10.08", all, u"maintenance.view", u"accounts.view")                                    \
    X(production, u"4.23", all, u"manufacturing.view", u"items.view", u"accounts.view")                      \
    X(productionReport, u"4.24", all, u"manufacturing.view", u"items.view")                                  \
    X(outputReport, u"4.25", all, u"manufacturing.view", u"items.view")                                      \
    X(materialSheet, u"4.14", all, u"manufacturing.view")                                                    \
    X(stockSheet, u"4.13", all, u"manufacturing.view")                                                       \
    X(recall, u"4.48", all, u"maintenance.view")                                                             \
    X(customers, u"10.07", all, u"maintenance.view")                                                         \
    X(salesRoute, u"4.49", all, u"sales.view", u"accounts.view")                                             \
    X(exchange, u"4.50", all, u"sales.view", u"accounts.view")                                               \
    X(buttonPages, u"10.21", all, u"sales.view")                                                             \
    X(agreement, u"2.28", all, u"subscriptions.view", u"accounts.view")                                      \
    X(subscription, u"2.30", all, u"subscriptions.view", u"accounts.view")                                   \
    X(subscriptionReport, u"2.31", all, u"subscriptions.view", u"accounts.view")                             \
    X(dailySheet, u"2.32", all, u"subscriptions.view", u"accounts.view")                                     \
    X(courses, u"10.30", all, u"subscriptions.view")                                                         \
    X(instalments, u"4.04", all, u"instalments.view", u"accounts.view")                                      \
    X(instalmentsReport, u"4.27", all, u"instalments.view", u"accounts.view")                                \
    X(loan, u"2.24.01", all, u"instalments.view", u"accounts.view")                                          \
    X(loansReport, u"2.24.02", all, u"instalments.view", u"accounts.view")                                   \
    X(loanPaymentsReport, u"2.24.03", all, u"instalments.view", u"accounts.view")                            \
    X(company, u"1.03", always)                                                                              \
    X(item, u"3.01", all, u"items.view")                                                                     \
    X(itemPrices, u"3.05.01", all, u"items.manage")                                                          \
    X(itemImport, u"10.25", all, u"items.manage")                                                            \
    X(priceImport, u"10.27", all, u"items.manage")                                                           \
    X(priceCheck, u"10.29", all, u"items.view")                                                              \
    X(units, u"10.10", all, u"items.view")                                                                   \
    X(groups, u"10.11", all, u"items.view")                                                                  \
    X(origins, u"10.12", all, u"items.view")                                                                 \
    X(itemTypes, u"10.13", all, u"items.view")                                                               \
    X(families1, u"10.14", all, u"items.view")                                                               \
    X(families2, u"10.15", all, u"items.view")                                                               \
    X(colours, u"10.16", all, u"items.view")                                                                 \
    X(stores, u"10.20", all, u"items.view")                                                                  \
    X(stockIn, u"4.09", all, u"stock.view", u"items.view")                                                   \
    X(stockOut, u"4.10", all, u"stock.view", u"items.view")                                                  \
    X(transfers, u"4.12", all, u"stock.view", u"items.view")                                                 \
    X(counts, u"4.16", all, u"stock.view", u"items.view")                                                    \
    X(disposals, u"4.17", all, u"stock.view", u"items.view")                                                 \
    X(stockItems, u"3.15", all, u"stock.view", u"items.view")                                                \
    X(stockAsOf, u"3.16", all, u"stock.view", u"items.view")                                                 \
    X(stockDetailed, u"3.17", all, u"stock.view", u"items.view")                                             \
    X(itemMovement, u"3.19", all, u"stock.view", u"items.view")                                              \
    X(itemMerge, u"3.03", all, u"items.manage")                                                              \
    X(itemCodeMove, u"3.04", all, u"items.manage")                                                           \
    X(orderBySales, u"3.22", all, u"stock.view", u"items.view")                                              \
    X(purchases, u"4.01", all, u"purchases.view", u"items.view")                                             \
    X(sales, u"4.02", all, u"sales.view", u"items.view")                                                     \
    X(quickSale, u"4.03", all, u"sales.view", u"items.view")                                                 \
    X(salesReturns, u"4.06", all, u"sales.view", u"items.view")                                              \
    X(purchaseReturns, u"4.07", all, u"purchases.view", u"items.view")                                       \
    X(quotations, u"4.19", all, u"sales.view", u"items.view")                                                \
    X(supplierOrders, u"4.20", all, u"purchases.view", u"items.view")                                        \
    X(deliveries, u"4.21", all, u"sales.view", u"items.view")                                                \
    X(taxForm, u"4.44.01", all, u"sales.view", u"purchases.view")                                            \
    X(taxDays, u"4.44.02", all, u"sales.view", u"purchases.view")                                            \
    X(taxInvoices, u"4.44.03", any, u"sales.view", u"purchases.view")                                        \
    X(taxStatement, u"4.44.04", all, u"sales.view", u"purchases.view")                                       \
    X(removedLines, u"4.38.01", all, u"sales.view")                                                          \
    X(removedItems, u"4.38.02", all, u"sales.view")                                                          \
    X(pointOfSale, u"2.09.05", all, u"sales.view")                                                           \
    X(taxRegistration, u"1.05", all, u"sales.view")                                                          \
    X(electronicInvoices, u"2.29", all, u"sales.view")                                                       \
    X(offers, u"3.08", all, u"sales.view", u"items.view")                                                    \
    X(offersReport, u"3.09", all, u"sales.view", u"items.view")                                              \
    X(bonusList, u"3.21", all, u"sales.view", u"items.view")                                                 \
    X(invoicesReport, u"4.28", any, u"sales.view", u"purchases.view", u"stock.view")                         \
    X(linesReport, u"4.29", any, u"sales.view", u"purchases.view", u"stock.view")                            \
    X(itemsSummary, u"4.30", any, u"sales.view", u"purchases.view", u"stock.view")                           \
    X(classReport, u"4.31", all, u"sales.view", u"purchases.view")                                           \
    X(netSalesReport, u"4.32", all, u"sales.view")                                                           \
    X(classDaysReport, u"4.33", all, u"sales.view", u"purchases.view")                                       \
    X(partyYear, u"4.34", any, u"sales.view", u"purchases.view")                                             \
    X(itemYear, u"4.35", any, u"sales.view", u"purchases.view")                                              \
    X(monthDays, u"4.37.01", all, u"sales.view", u"purchases.view")                                          \
    X(yearMonths, u"4.37.02", all, u"sales.view", u"purchases.view")                                         \
    X(userSales, u"4.37.03", all, u"sales.view")                                                             \
    X(lossSales, u"4.39", all, u"sales.view", u"invoices.profit")                                            \
    X(profitReport, u"4.42.09", all, u"sales.view", u"invoices.profit")                                      \
    X(profitPeriod, u"4.42.10.01", all, u"sales.view", u"invoices.profit")                                   \
    X(profitWithoutTobacco, u"4.42.10.02", all, u"sales.view", u"invoices.profit")                           \
    X(profitSalesman, u"4.42.10.04", all, u"sales.view", u"invoices.profit")                                 \
    X(profitCustomer, u"4.42.10.05", all, u"sales.view", u"invoices.profit")                                 \
    X(profitGroup, u"4.42.10.06", all, u"sales.view", u"invoices.profit")                                    \
    X(profitType, u"4.42.10.07", all, u"sales.view", u"invoices.profit")                                     \
    X(custody, u"4.46.01", all, u"sales.view")                                                               \
    X(salesmenReport, u"4.46.02", all, u"sales.view", u"invoices.profit")                                    \
    X(salesmanYear, u"4.46.03", all, u"sales.view")                                                          \
    X(mergeAccounts, u"2.11", all, u"accounts.manage")                                                       \
    X(closeMovements, u"5.05", all, u"reports.view", u"accounts.view")                                       \
    X(governorates, u"10.17", all, u"accounts.view")                                                         \
    X(areas, u"10.18", all, u"accounts.view")                                                                \
    X(banks, u"10.22", all, u"accounts.view")                                                                \
    X(accountGroups, u"10.23", all, u"accounts.view")                                                        \
    X(balanceStatuses, u"10.24", all, u"accounts.view")

// A kind's number is its position in the list, counted from 0, and the catalogue uses that number
// as a row index. No enumerator may therefore get an explicit value, and kinds come into being
// only by adding a row to the list. Inserting a row in the middle renumbers all the kinds after
// it, so the number is no lasting identity; the raw value is, because it follows the name and not
// the position. With quint8 beneath, the list can hold at most 256 kinds, and one more would not
// compile.
enum class ScreenKind : quint8 {
// Keeps the first column and lets the variadic part swallow the code, the rule and however many
// keys follow, so rows of different length expand alike: X(company, u"1.03", always) and
// X(statement, u"2.05", all, u"reports.view", u"accounts.view") become "company," and
// "statement,". The comma left after the last enumerator is legal. The macro is undefined right
// after use, so that the helper does not leak into the files that include this header, while the
// list itself stays defined for ScreenKind.cpp.
#define ACCOUNTING_KIND_CASE(name, ...) name,
    // Yields journal = 0, journals = 1, receipts = 2 and so on down the list. Because the first
    // column becomes an enumerator, it must be a valid identifier and may appear once only; a
    // repeated name is a compile error, which also keeps the raw values unique. Menu codes have no
    // such guard: two rows with one code compile, and the search by code then finds the upper one.
    ACCOUNTING_SCREEN_KINDS(ACCOUNTING_KIND_CASE)
#undef ACCOUNTING_KIND_CASE
};

// What an access rule reads: the permission test of the open company and the administrator flag.
struct Grants {
    // Takes one permission key such as "sales.view" and tells whether it is held. It may be left
    // empty: a rule that names keys then refuses, while "always" and "admin" still work, as they
    // do not call it. It is called during the check, once for each key until the answer is known,
    // so it should be quick and free of side effects. What it captures must stay alive as long as
    // the Grants is used.
    std::function<bool(const QString &key)> can;
    // Read by the "admin" rule alone, as for users, roles, backup and backupCopy. It opens nothing
    // else by itself: with isAdmin true and can refusing every key, journal stays closed, because
    // its rule "all" asks only for journals.view. If an administrator is to pass such rules, can
    // has to say yes. The default is false, so a Grants filled in without it refuses the
    // administrator's screens.
    bool isAdmin = false;
};
// The two members age differently. The permission test holds a reference to the books and asks
// them anew at every call, so it follows later changes there, while the administrator flag is
// copied once, at the time of this call. The result must not outlive the books: can would then
// call through a dangling reference. Build a Grants for the check at hand or for a run of checks,
// rather than keeping it across a change of company.
Grants grantsOf(const kit::CompanyBooks &books);

// Every kind, in catalogue order.
const QList<ScreenKind> &allScreenKinds();

// The enumerator's own spelling, made from the list by the preprocessor: ScreenKind::trialBalance
// gives "trialBalance". Renaming a kind therefore changes this text too, and a tab remembered
// under the old one is no longer found, as screenKind() returns nullopt for it. Moving a row
// leaves the text as it was. Giving the result to screenKind() leads back to the same kind. It is
// a key and not a title for the user.
QString rawValue(ScreenKind kind);
// Exactly the raw value, letter case included.
std::optional<ScreenKind> screenKind(QStringView raw);
// The code is text and is compared as such, so its zeros count: "5.01" leads to journal and "5.1"
// to nothing. Some codes are words instead of numbers, such as "currencies" for exchangeRates, so
// do not split or sort them as if they were numeric. Going back through screenKindOfCode() gives
// the same kind only if no row above it carries that code. No kind has an empty result here, since
// each row of the list names a code.
QString mapCode(ScreenKind kind);
// The first kind in catalogue order with that menu code.
std::optional<ScreenKind> screenKindOfCode(QStringView code);

// Evaluated left to right, stopping as soon as the answer is known; asks nothing of the server.
bool isAllowed(ScreenKind kind, const Grants &grants);
// Builds a Grants from the books and passes it to the overload above, so both give the same answer
// for the same rights. The Grants lives only for this call, so its reference to the books cannot
// outlast them. To test many kinds in a row, for instance all of allScreenKinds(), call grantsOf()
// once and use the other overload, which saves making a new function object for each kind.
bool isAllowed(ScreenKind kind, const kit::CompanyBooks &books);

// The variants of the kinds that open one shared screen; the wire names of the server's enumerations.
std::optional<QString> staffActionKind(ScreenKind kind);
// Covers the kinds from personalReport to bonusesReport in the list and returns nullopt for all
// others, the entry screens included: leaveReport gives "leave", but leaves gives nothing here and
// has its "leave" from staffActionKind() instead. The two sets of names are not interchangeable,
// since advances is "advance" there while advancesReport is "advances" here. payrollReport and
// payslipReport both give "payroll", so a caller that must tell them apart has to keep the kind
// beside the name.
std::optional<QString> employeeReport(ScreenKind kind);
// Has a value for five kinds: stockIn, stockOut, transfers, counts and disposals, named "in",
// "out", "transfer", "count" and "disposal". The stock reports give nullopt although they need the
// same two permissions, so stockItems has none. A value therefore also tells that the kind is one
// of these vouchers. As with the other variant functions, no rights are looked at; whether the
// user may open the kind is for isAllowed() to say.
std::optional<QString> stockVoucherKind(ScreenKind kind);
// Several kinds can lead to one name: profitPeriod, profitSalesman and five others give "profit",
// and cashOfUser, cashOfAll, cashOfStore and cashOfCentre give "cashSummary". The name alone thus
// does not bring back the kind, its menu code or its access rule. A new kind of this sort needs
// its row in the list and an entry in this function's map; without the entry everything compiles,
// yet the result is nullopt and the kind looks as if it had no variant.
std::optional<QString> invoiceReport(ScreenKind kind);
// Unlike its neighbours it returns an enumerator of the schema and not a text, so a wrong name in
// its map fails to compile. It knows the seven kinds with the codes 10.10 to 10.16, from units to
// colours; families1 and families2 are separate lists with an enumerator each. stores,
// governorates, areas and banks, though their codes also begin with 10, give nullopt. Test the
// optional before reading it, since dereferencing an empty one is undefined.
std::optional<Components::Schemas::ItemListKind> listKind(ScreenKind kind);

} // namespace ui
