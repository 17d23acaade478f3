// The open company: one company of one workspace, optionally in one fiscal year, as the signed-in user sees
// it. Every screen of the company reaches the server through it. Used on the main thread only.
#pragma once

#include "AccountingKit/LogFilter.h"
#include "AccountingKit/ReportFilter.h"
#include "AccountingKit/Session.h"
#include "AccountingKit/Stores.h"
#include "AccountingKit/admin/Attachments.h"
#include "AccountingKit/drafts/JournalDraft.h"
#include "AccountingKit/drafts/Searches.h"
#include "AccountingKit/ledger/Changed.h"
#include "AccountingKit/ledger/JournalSearch.h"
#include "AccountingKit/ledger/ReportOptions.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "AccountingKit/stock/ItemCards.h"
#include "AccountingKit/trade/InvoiceReports.h"
#include "AccountingKit/works/SheetDrafts.h"
#include "AccountingKit/works/WorksOptions.h"
#include "cheques/Records.h"
#include "company/Records.h"
#include "core/Paths.h"
#include "fiscal/Records.h"
#include "invoices/Records.h"
#include "items/Records.h"
#include "journals/Records.h"
#include "manufacturing/Records.h"
#include "orders/Records.h"
#include "plans/Records.h"
#include "records/Tables.h"
#include "reports/Records.h"
#include "salespapers/Records.h"
#include "statements/Records.h"
#include "stock/Records.h"
#include "stockreports/Records.h"
#include "treasury/Records.h"
#include "workshop/Records.h"
#include "workspace/Records.h"

#include <QSet>

#include <functional>
#include <memory>

namespace kit {

// The largest chart file the books send for import: 20 MiB.
inline constexpr qint64 chartImportMaxBytes = 20'971'520;

// The cheque register is read whole in pages of this size, up to this many pages.
inline constexpr qint32 chequeRegisterPageSize = 500;
inline constexpr qint32 chequeRegisterMostPages = 1000;
inline constexpr qint32 chequeOperationPageSize = 100;
inline constexpr qint32 voucherPageSize = 100;
inline constexpr qint32 invoicePageSize = 100;
inline constexpr qint32 orderPageSize = 100;

// A file whose type the server chose.
struct ServedFile {
    QByteArray bytes;
    Components::Schemas::ReportFormat format{};
    bool operator==(const ServedFile &) const = default;
};

class CompanyBooks final : public JournalStore, public VoucherStore, public ChequeStore, public ItemStore {
public:
    // Nothing is loaded: the opener calls refresh() next.
    CompanyBooks(std::shared_ptr<Session> session, Components::Schemas::WorkspaceInfo workspace,
                 Components::Schemas::CompanyInfo company,
                 std::optional<Components::Schemas::FiscalYearInfo> year);

    const std::shared_ptr<Session> &session() const { return owner; }
    const Components::Schemas::WorkspaceInfo &workspace() const { return openWorkspace; }
    // As opened, then as the last saved card left it.
    Components::Schemas::CompanyInfo company() const override;
    const std::optional<Components::Schemas::FiscalYearInfo> &year() const { return openYear; }

    // The reference data: empty until the first refresh, then a snapshot until the next.
    QList<Components::Schemas::AccountInfo> accounts() const override;
    QList<Components::Schemas::BranchInfo> branches() const override;
    QList<Components::Schemas::CostCentreInfo> costCentres() const override;
    std::optional<QString> reportingCurrency() const;
    std::optional<Components::Schemas::UserDefaultsInfo> mine() const override;

    // Reloads accounts, branches, cost centres and the user's defaults, kept only when all four arrive, then
    // the reporting currency.
    QCoro::Task<void> refresh() override;

    // The signed-in user's display name.
    QString userName() const override;
    // The day new documents get: today, or the year's last day when today lies outside the open year.
    Day workingDay() const override;
    Day workingDayOn(const Day &today) const;
    // Exactly one of the company's permission keys; no wildcards, prefixes or implied rights.
    bool can(const QString &key) const override;
    // The default filter of report screens: the open year up to its end when the working day is not today.
    ReportFilter reportFilter() const;
    ReportFilter reportFilterOn(const Day &today) const;

    QCoro::Task<Components::Schemas::DueCheques> dueCheques(Day until) const;

    // The currency-settings call alone, its client error not yet unwrapped.
    QCoro::Task<Components::Schemas::CurrencySettings> currencySettingsCall() const;

    // Company setup (CompanySetup.cpp, setDefaults beside refresh)

    // The logo's bytes, or none when the server answers 404: any other failure is raised. At most 2 MiB.
    QCoro::Task<std::optional<QByteArray>> logo() const;
    // Replaces the logo; none removes it (an empty body). An empty logo, or one past the read cap, is
    // refused.
    QCoro::Task<void> saveLogo(std::optional<QByteArray> logo) const;
    // The company's audit log as a file in the interface language, times in this machine's zone; at most
    // 200 MiB. The file is always the company's log, whatever the filter's `isAccess`.
    QCoro::Task<QByteArray> logFile(LogFilter filter, Components::Schemas::ReportFormat format) const;
    // One archived attachment's file, at most one byte over the 20 MiB attachment limit.
    QCoro::Task<QByteArray> archivedAttachment(QString attachmentId) const;
    // Sets one user's default store and cash account (none leaves a key out); reloads the reference data
    // when that user is the one signed in, so that mine() follows. Once saved, a failed reload is reported
    // beside the saved defaults, never as a failure.
    QCoro::Task<Changed<void>> setDefaults(QString userId, std::optional<QString> store,
                                           std::optional<QString> cash);

    // The card; saving it copies the names, the approval, cash and tax settings into company().
    QCoro::Task<Components::Schemas::CompanyCard> card() const;
    QCoro::Task<Components::Schemas::CompanyCard> save(Components::Schemas::CompanyCard card);
    // Each member's role identifiers, by user identifier.
    QCoro::Task<QMap<QString, QList<QString>>> members() const;
    // Replaces the roles the user holds in this company.
    QCoro::Task<void> setRoles(QList<QString> roleIds, QString userId) const;

    // Currencies and locks (CompanySetup.cpp)

    // Sets the reporting currency (none: no reporting currency) and keeps what the server answers.
    QCoro::Task<void> setReportingCurrency(std::optional<QString> currency);

    // The rate as typed, Arabic digits and separators included, is sent as plain decimal text; anything
    // that is not a number is refused ("client.invalidRate") before a request is made. `over` is the rate
    // an edit replaces.
    QCoro::Task<void> saveExchangeRate(QString currency, Day day, QString rate,
                                       std::optional<QString> over = std::nullopt) const;
    // The day up to which movements are closed, none when no day is; a text that is no day fails the read.
    QCoro::Task<std::optional<Day>> closedUntil() const;
    // Closes movements up to the day; none lifts the lock.
    QCoro::Task<void> closeUntil(std::optional<Day> until) const;
    // Locks or unlocks one period of the year, or the whole year when no period is given.
    QCoro::Task<void> setLock(bool locked, QString yearId, std::optional<QString> periodId) const;

    // Every method below sends one request for the open workspace and company and expects the one
    // success its operation documents. A refusal arrives as the server's ServerError, a transport failure
    // as the transport's error. Methods returning Changed reload the lists after the server accepted.

    // ---- Account lists, merging and the movement lock (ledger/AccountLists.cpp)
    QCoro::Task<QList<Components::Schemas::AccountListInfo>>
    accountLists(std::optional<Components::Schemas::AccountListKind> kind = std::nullopt) const;
    // Creates an entry of `kind` without `over`, otherwise updates the entry `over` (the kind is not sent).
    QCoro::Task<void> saveListEntry(Components::Schemas::AccountListInput input,
                                    Components::Schemas::AccountListKind kind,
                                    std::optional<QString> over = std::nullopt) const;
    QCoro::Task<void> deleteListEntry(QString entryId) const;
    // Merges the account into the target; the number of documents moved.
    QCoro::Task<Changed<qint64>> merge(QString accountId, QString intoAccountId) const;

    // ---- Currencies and revaluation (ledger/Currencies.cpp)
    QCoro::Task<Components::Schemas::CurrencySettings> currencySettings() const;
    QCoro::Task<QList<Components::Schemas::RateInfo>>
    exchangeRates(std::optional<QString> currency = std::nullopt) const;
    QCoro::Task<void> deleteExchangeRate(QString rateId) const;
    QCoro::Task<Components::Schemas::RevaluationPreview> revaluationPreview(Day day) const;
    QCoro::Task<QList<Components::Schemas::RevaluationInfo>> revaluations() const;
    QCoro::Task<void> postRevaluation(Day day) const;
    QCoro::Task<void> voidRevaluation(QString revaluationId) const;

    // ---- Account statement, trial balance and cost centres (ledger/AccountReports.cpp)
    QCoro::Task<Components::Schemas::AccountStatement> statement(QString accountId,
                                                                 ReportFilter filter) const;
    QCoro::Task<QByteArray> statementFile(QString accountId, ReportFilter filter, bool ages, bool items,
                                          Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::TrialBalance> trialBalance(ReportFilter filter,
                                                                TrialBalanceOptions options) const;
    QCoro::Task<QByteArray> trialBalanceFile(ReportFilter filter, TrialBalanceOptions options,
                                             Components::Schemas::ReportFormat format) const;
    // Creates a cost centre without `over`, otherwise updates the cost centre `over`.
    QCoro::Task<Changed<void>> saveCostCentre(Components::Schemas::CostCentreInput input,
                                              std::optional<QString> over = std::nullopt) const;

    // ---- Accounts, parties and default accounts (ledger/Accounts.cpp)
    QCoro::Task<Changed<void>> createAccount(Components::Schemas::AccountInput input) const;
    QCoro::Task<Changed<void>> changeAccount(QString accountId,
                                             Components::Schemas::AccountChange change) const;
    QCoro::Task<Changed<void>> deleteAccount(QString accountId) const;
    // Adds the server's ready-made chart of accounts, then reloads the lists.
    QCoro::Task<Changed<void>> addReadyChart() const;
    QCoro::Task<Components::Schemas::AccountBalance> balance(QString accountId) const override;
    QCoro::Task<QList<Components::Schemas::PartyBranchInfo>> partyBranches(QString accountId) const override;
    QCoro::Task<void> addPartyBranch(QString name, std::optional<QString> code, QString accountId) const;
    QCoro::Task<void> deletePartyBranch(QString branchId, QString accountId) const;
    QCoro::Task<Components::Schemas::AccountDetailsInfo> details(QString accountId) const;
    QCoro::Task<Components::Schemas::Places> places() const;
    // The workspace's currencies.
    QCoro::Task<QList<Components::Schemas::CurrencyInfo>> currencies() const;
    QCoro::Task<QByteArray> accountsFile(Components::Schemas::ReportFormat format) const;
    // Reloads the lists only when the server saved the rows.
    QCoro::Task<Changed<Components::Schemas::ImportResult>> importAccounts(QByteArray file,
                                                                           bool checkOnly) const;
    // The same, read from a file chosen by the user, refused past chartImportMaxBytes.
    QCoro::Task<Changed<Components::Schemas::ImportResult>> importAccountsFrom(QString path,
                                                                               bool checkOnly) const;
    QCoro::Task<QMap<Components::Schemas::DefaultAccountKey, QString>> accountLinks() const override;
    // A role mapped to no account is sent without one; roles not in the map are not sent.
    QCoro::Task<void>
    saveAccountLinks(QMap<Components::Schemas::DefaultAccountKey, std::optional<QString>> links) const;
    // The salesman accounts of the cached chart that are no headings, inactive ones included.
    QList<Components::Schemas::AccountInfo> salesmen() const;
    bool isAdmin() const { return openWorkspace.isAdmin; }

    // ---- Journal entries (ledger/Journals.cpp)
    QCoro::Task<Components::Schemas::JournalView>
    saveJournal(Components::Schemas::JournalInput input,
                std::optional<Components::Schemas::JournalView> over) const override;
    QCoro::Task<Components::Schemas::JournalView>
    approve(Components::Schemas::JournalView entry) const override;
    QCoro::Task<Components::Schemas::JournalView> post(Components::Schemas::JournalView entry) const override;
    QCoro::Task<Components::Schemas::JournalView>
    voidJournal(Components::Schemas::JournalView entry, QString reason, std::optional<Day> on) const override;
    QCoro::Task<Components::Schemas::JournalView> journal(QString journalId) const override;
    // The neighbour within the open year, when one is open.
    QCoro::Task<Components::Schemas::JournalView> journal(Components::Schemas::JournalStep step,
                                                          std::optional<QString> from) const override;
    QCoro::Task<qint64> nextJournalNumber(Day on) const override;
    QCoro::Task<QList<Components::Schemas::Author>> journalAuthors() const;
    // Pages count from 1, journalPageSize entries each.
    QCoro::Task<Components::Schemas::JournalPage> journals(JournalSearch search, qint64 page) const;
    QCoro::Task<QByteArray> journalFile(QString journalId,
                                        Components::Schemas::ReportFormat format) const override;
    // The spreadsheet in which the opening balances are typed, in the interface language.
    QCoro::Task<QByteArray> openingSheet() const;
    // The journal lines the server reads from a spreadsheet's bytes, with the rows it refused.
    QCoro::Task<Components::Schemas::JournalLinesFile> readJournalLines(QByteArray file) const;

    // ---- Movements, documents, expenses and vouchers (ledger/MoreReports.cpp)
    QCoro::Task<Components::Schemas::Movements> movements(ReportFilter filter, MovementOptions options) const;
    QCoro::Task<QByteArray> movementsFile(ReportFilter filter, MovementOptions options,
                                          Components::Schemas::ReportFormat format) const;
    // The number exactly as typed.
    QCoro::Task<QList<Components::Schemas::FoundDocument>> findDocuments(QString number) const;
    // The year alone sets the period: the filter gives only its branch and cost centre.
    QCoro::Task<Components::Schemas::ExpenseAnalysis> expenses(qint64 year, ReportFilter filter) const;
    QCoro::Task<QByteArray> expensesFile(qint64 year, ReportFilter filter,
                                         Components::Schemas::ReportFormat format) const;

    // The receipt or payment vouchers of the period; the reporting currency is not sent.
    QCoro::Task<Components::Schemas::VoucherReport> voucherReport(ReportFilter filter,
                                                                  VoucherReportOptions options) const;
    QCoro::Task<QByteArray> voucherReportFile(ReportFilter filter, VoucherReportOptions options,
                                              Components::Schemas::ReportFormat format) const;

    // ---- Financial statements (ledger/Statements.cpp)
    QCoro::Task<Components::Schemas::IncomeStatement> incomeStatement(ReportFilter filter,
                                                                      StatementOptions options) const;
    QCoro::Task<QByteArray> incomeStatementFile(ReportFilter filter, StatementOptions options,
                                                Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::BalanceSheet> balanceSheet(ReportFilter filter,
                                                                StatementOptions options) const;
    QCoro::Task<QByteArray> balanceSheetFile(ReportFilter filter, StatementOptions options,
                                             Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::IfrsStatement> ifrsIncomeStatement(ReportFilter filter,
                                                                        StatementOptions options) const;
    QCoro::Task<QByteArray> ifrsIncomeStatementFile(ReportFilter filter, StatementOptions options,
                                                    Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::IfrsStatement> ifrsBalanceSheet(ReportFilter filter,
                                                                     StatementOptions options) const;
    QCoro::Task<QByteArray> ifrsBalanceSheetFile(ReportFilter filter, StatementOptions options,
                                                 Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::CashFlowStatement> cashFlow(ReportFilter filter) const;
    QCoro::Task<QByteArray> cashFlowFile(ReportFilter filter, Components::Schemas::ReportFormat format) const;

    // ---- Party reports (ledger/PartyReports.cpp); the balances are taken on the filter's last day
    QCoro::Task<Components::Schemas::PartyBalances> partyBalances(ReportFilter filter,
                                                                  PartyOptions options) const;
    QCoro::Task<QByteArray> partyBalancesFile(ReportFilter filter, PartyOptions options,
                                              Components::Schemas::ReportFormat format) const;
    // The server picks the file type.
    QCoro::Task<QByteArray> partyStatementsFile(ReportFilter filter, PartyOptions options) const;
    QCoro::Task<Components::Schemas::PartyMovements> partyMovements(ReportFilter filter,
                                                                    PartyOptions options) const;
    QCoro::Task<QByteArray> partyMovementsFile(ReportFilter filter, PartyOptions options,
                                               Components::Schemas::ReportFormat format) const;

    // ---- Files the menu exports (trade/MenuFiles.cpp): comma-separated text rendered by the server
    QCoro::Task<QByteArray> scaleItemsFile() const;
    QCoro::Task<QByteArray> priceCheckFile() const;

    // ---- Sales and purchase reports (trade/InvoiceReports.cpp); the options travel as a copy
    // The users the report's user criterion can name, in the server's order.
    QCoro::Task<QList<Components::Schemas::ReportUser>> reportUsers() const;
    QCoro::Task<Components::Schemas::TableView> invoiceReport(Components::Schemas::InvoiceReport report,
                                                              InvoiceReportOptions options,
                                                              std::optional<Day> from, std::optional<Day> to,
                                                              std::optional<QString> centre) const;
    // The goods the report covers; the query carries no language.
    QCoro::Task<QList<Components::Schemas::ReportedGood>>
    invoiceReportGoods(Components::Schemas::InvoiceReport report, InvoiceReportOptions options,
                       std::optional<Day> from, std::optional<Day> to, std::optional<QString> centre) const;
    // The report rendered by the server, at most 200 MiB.
    QCoro::Task<QByteArray> invoiceReportFile(Components::Schemas::InvoiceReport report,
                                              InvoiceReportOptions options, std::optional<Day> from,
                                              std::optional<Day> to, std::optional<QString> centre,
                                              Components::Schemas::ReportFormat format) const;

    // Stock books (AccountingKit/stock/).

    // ---- Stores and the user's defaults (stock/Items.cpp); stores and lists in the server's order
    QCoro::Task<QList<Components::Schemas::StoreInfo>> stores() const override;
    // Creates a store without `over`, otherwise updates the store `over`; the reply is not used.
    QCoro::Task<void> save(Components::Schemas::StoreInput store, std::optional<QString> over) const;
    // Every user's default store and cash account.
    QCoro::Task<QList<Components::Schemas::UserDefaultsInfo>> userDefaults() const;
    // The store a new document preselects: the user's default store when it is listed and active, otherwise
    // the first active store, otherwise none.
    std::optional<Components::Schemas::StoreInfo>
    ownStore(const QList<Components::Schemas::StoreInfo> &stores) const;

    // ---- Items (stock/Items.cpp); the search text and typed codes go with Latin digits
    // Pages count from 1; a page or size past 32 bits is refused before sending.
    QCoro::Task<Components::Schemas::ItemPage> items(ItemSearch search, qint64 page, qint64 pageSize) const;
    QCoro::Task<Components::Schemas::ItemView> item(QString itemId) const override;
    QCoro::Task<Components::Schemas::ItemView> item(Components::Schemas::ItemStep step,
                                                    std::optional<QString> from) const override;
    // A code no item has is the server's refusal ("notFound" or "item.unknown").
    QCoro::Task<Components::Schemas::ItemView> itemByCode(QString code) const;
    QCoro::Task<QString> nextItemCode() const override;
    // Creates the item without `over`, otherwise updates it over the version `over` was read at.
    QCoro::Task<Components::Schemas::ItemView>
    save(Components::Schemas::ItemInput item,
         std::optional<Components::Schemas::ItemView> over) const override;
    QCoro::Task<void> deleteItem(QString itemId) const override;
    QCoro::Task<void> reprice(QList<Components::Schemas::ItemRepricing> prices) const;
    QCoro::Task<QByteArray> itemsFile(Components::Schemas::ReportFormat format) const override;
    QCoro::Task<QByteArray> itemLabels(Components::Schemas::LabelOrder order) const;
    QCoro::Task<Components::Schemas::ImportResult> importItems(QByteArray file, bool checkOnly) const;
    QCoro::Task<Components::Schemas::ImportResult> importItemPrices(QByteArray file, bool checkOnly) const;
    // None only when the server answers 404; any other failure is raised. At most 2 MiB.
    QCoro::Task<std::optional<QByteArray>> picture(QString itemId) const override;
    // None removes the picture; an empty one, or one past the 2 MiB read cap, is refused before it is sent.
    QCoro::Task<void> savePicture(std::optional<QByteArray> picture, QString itemId) const override;
    // The number of items the server changed.
    QCoro::Task<qint64> discount(QString listId, Decimal percent) const override;
    QCoro::Task<qint64> change(QList<QString> itemIds, Components::Schemas::ItemsChangeOf what,
                               std::optional<QString> entry, std::optional<Decimal> value) const;
    QCoro::Task<void> mergeItems(QString itemId, QString intoItemId) const;
    QCoro::Task<void> moveItemCode(QString code, QString toItemId) const;

    // ---- Item lists (stock/Items.cpp): the entries of all seven kinds in one list
    QCoro::Task<QList<Components::Schemas::ItemListInfo>> itemLists() const override;
    QCoro::Task<Components::Schemas::ItemListInfo>
    addToList(Components::Schemas::ItemListKind kind,
              Components::Schemas::ItemListInput entry) const override;
    QCoro::Task<void> changeList(QString entryId, Components::Schemas::ItemListInput entry) const;
    QCoro::Task<void> deleteFromList(QString entryId) const;

    // ---- Stock vouchers (stock/StockVouchers.cpp)
    // Pages of 100 count from 1; a number or page past 32 bits is refused before sending.
    QCoro::Task<Components::Schemas::StockVoucherPage>
    stockVouchers(Components::Schemas::StockVoucherKind kind, StockVoucherSearch search, qint64 page) const;
    QCoro::Task<Components::Schemas::StockVoucherView> stockVoucher(QString voucherId) const;
    QCoro::Task<Components::Schemas::StockVoucherView>
    stockVoucher(Components::Schemas::StockVoucherKind kind, Components::Schemas::StockStep step,
                 std::optional<QString> from) const;
    QCoro::Task<qint64> nextStockNumber(Components::Schemas::StockVoucherKind kind, Day on) const;
    // Creates a voucher of `kind` without `over`, otherwise updates `over` (the kind is not sent).
    QCoro::Task<Components::Schemas::StockVoucherView>
    save(Components::Schemas::StockVoucherInput voucher, Components::Schemas::StockVoucherKind kind,
         std::optional<Components::Schemas::StockVoucherView> over) const;
    QCoro::Task<Components::Schemas::StockVoucherView>
    voidStock(Components::Schemas::StockVoucherView voucher, QString reason) const;
    QCoro::Task<QByteArray> stockSheet(Components::Schemas::StockVoucherKind kind) const;
    QCoro::Task<Components::Schemas::StockLinesFile> readStockLines(QByteArray file) const;
    QCoro::Task<QByteArray> stockVoucherFile(QString voucherId,
                                             Components::Schemas::ReportFormat format) const;

    // ---- Quantities, the costing method, the stock report and item movement (stock/StockReports.cpp)
    QCoro::Task<QList<Components::Schemas::ItemQuantities>> itemQuantities(QList<QString> itemIds) const;
    QCoro::Task<Components::Schemas::ItemStock> itemStock(QString itemId) const override;
    QCoro::Task<Components::Schemas::CostMethod> costMethod() const;
    // Revalues the stock: sent on the session's patient client.
    QCoro::Task<void> use(Components::Schemas::CostMethod method) const;
    QCoro::Task<Components::Schemas::StockReport> stockReport(StockOptions options, std::optional<Day> from,
                                                              std::optional<Day> to) const;
    QCoro::Task<QByteArray> stockReportFile(Components::Schemas::StockLayout layout, StockOptions options,
                                            std::optional<Day> from, std::optional<Day> to,
                                            Components::Schemas::ReportFormat format) const;
    QCoro::Task<QByteArray> orderBySalesFile(Components::Schemas::OrderBySales order,
                                             Components::Schemas::ReportFormat format) const;
    // The report of `itemId`, whatever the options' own item.
    QCoro::Task<Components::Schemas::MovementReport> itemMovement(QString itemId, ItemMovementOptions options,
                                                                  std::optional<Day> from,
                                                                  std::optional<Day> to) const;
    QCoro::Task<QByteArray> itemMovementFile(QString itemId, ItemMovementOptions options,
                                             std::optional<Day> from, std::optional<Day> to,
                                             Components::Schemas::ReportFormat format) const;

    // Trade books (AccountingKit/trade/).

    // ---- Invoices (trade/Invoices.cpp). Pages count from 1, invoicePageSize invoices each; a number or page
    // beyond 32 bits is refused before sending.
    QCoro::Task<Components::Schemas::InvoicePage> invoices(Components::Schemas::InvoiceKind kind,
                                                           InvoiceSearch search, qint64 page) const;
    QCoro::Task<Components::Schemas::InvoiceView> invoice(QString invoiceId) const;
    QCoro::Task<Components::Schemas::InvoiceView>
    invoice(Components::Schemas::InvoiceKind kind, Components::Schemas::InvoiceStep step,
            std::optional<QString> from, std::optional<Components::Schemas::InvoiceStatus> status) const;
    QCoro::Task<qint64> nextInvoiceNumber(Components::Schemas::InvoiceKind kind, Day on) const;
    // Creates an invoice of `kind` without `over`, otherwise updates `over` (the kind is not sent).
    QCoro::Task<Components::Schemas::InvoiceView>
    save(Components::Schemas::InvoiceInput invoice, Components::Schemas::InvoiceKind kind,
         std::optional<Components::Schemas::InvoiceView> over) const;
    QCoro::Task<Components::Schemas::InvoiceView> approve(Components::Schemas::InvoiceView invoice) const;
    QCoro::Task<Components::Schemas::InvoiceView> voidInvoice(Components::Schemas::InvoiceView invoice,
                                                              QString reason) const;
    // The spreadsheet in which invoice lines are typed, in the interface language.
    QCoro::Task<QByteArray> invoiceLinesSheet() const;
    QCoro::Task<Components::Schemas::InvoiceLinesFile> readInvoiceLines(Components::Schemas::InvoiceKind kind,
                                                                        QByteArray file) const;
    QCoro::Task<QByteArray> invoiceFile(QString invoiceId, Components::Schemas::ReportFormat format,
                                        bool withoutPrices) const;
    // The till receipt on a narrow or a wide roll; no amount received leaves it out.
    QCoro::Task<QByteArray> receipt(QString invoiceId, std::optional<Decimal> received, bool isGift,
                                    bool narrow) const;
    QCoro::Task<Components::Schemas::InvoiceProfit> invoiceProfit(QString invoiceId) const;
    QCoro::Task<Components::Schemas::InvoiceParty> invoiceParty(QString accountId) const;
    // `without`: an invoice whose own quantities the stock leaves out.
    QCoro::Task<Components::Schemas::InvoiceItem> invoiceItem(QString itemId, std::optional<QString> code,
                                                              std::optional<QString> store, Day date,
                                                              std::optional<QString> customer,
                                                              std::optional<QString> without) const;
    QCoro::Task<QList<Components::Schemas::AttachmentView>> invoiceAttachments(QString invoiceId) const;
    // A file past the 20 MiB attachment limit is refused ("client.fileTooLarge") before sending.
    QCoro::Task<Components::Schemas::AttachmentView> addInvoiceAttachment(QString invoiceId, QByteArray file,
                                                                          std::optional<QString> fileName,
                                                                          std::optional<QString> note) const;
    QCoro::Task<QByteArray> invoiceAttachment(QString invoiceId, QString attachmentId) const;
    QCoro::Task<void> removeInvoiceAttachment(QString invoiceId, QString attachmentId) const;

    // ---- The dashboard, customer prices and item offers (trade/Prices.cpp)
    QCoro::Task<Components::Schemas::DashboardView> dashboard(Day day) const;
    QCoro::Task<QList<Components::Schemas::CustomerPriceView>> customerPrices(QString accountId) const;
    QCoro::Task<QByteArray> customerPricesFile(QString accountId,
                                               Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::CustomerPriceFile> readCustomerPrices(QString accountId,
                                                                           QByteArray file) const;
    // Saved only when the server answers with the saved prices; any other answer is an error.
    QCoro::Task<void> saveCustomerPrices(QString accountId,
                                         QList<Components::Schemas::CustomerPriceInput> prices) const;
    QCoro::Task<QList<Components::Schemas::OfferView>> offers(OfferFilter filter) const;
    QCoro::Task<void> saveOffers(QList<Components::Schemas::OfferInput> offers, QList<QString> removed) const;
    // How many offers now end on `until`.
    QCoro::Task<qint64> extendOffers(OfferFilter filter, Day until) const;
    QCoro::Task<QByteArray> offersFile(OfferFilter filter, Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::OfferFile> readOffers(QByteArray file) const;

    // ---- Quotations, supplier orders and deliveries (trade/Orders.cpp). Pages count from 1, orderPageSize
    // orders each; a number or page beyond 32 bits is refused before sending.
    QCoro::Task<Components::Schemas::OrderPage> orders(Components::Schemas::OrderKind kind,
                                                       OrderSearch search, qint64 page) const;
    QCoro::Task<Components::Schemas::OrderView> order(QString orderId) const;
    QCoro::Task<Components::Schemas::OrderView> order(Components::Schemas::OrderKind kind,
                                                      Components::Schemas::InvoiceStep step,
                                                      std::optional<QString> from) const;
    QCoro::Task<qint64> nextOrderNumber(Components::Schemas::OrderKind kind, Day on) const;
    // Creates an order of `kind` without `over`, otherwise updates `over` (the kind is not sent).
    QCoro::Task<Components::Schemas::OrderView>
    save(Components::Schemas::OrderInput order, Components::Schemas::OrderKind kind,
         std::optional<Components::Schemas::OrderView> over) const;
    QCoro::Task<Components::Schemas::OrderView> voidOrder(Components::Schemas::OrderView order,
                                                          QString reason) const;
    QCoro::Task<QByteArray> orderFile(QString orderId, Components::Schemas::ReportFormat format,
                                      bool withoutCodes) const;
    QCoro::Task<Components::Schemas::InvoiceProfit> orderProfit(QString orderId) const;

    // ---- Sales routes, goods exchanges, sale-button pages and the sales papers report
    // (trade/SalesPapers.cpp). Each saves new without `over`, otherwise over it with its version.
    QCoro::Task<Components::Schemas::SalesRouteView> salesRoute(QString routeId) const;
    QCoro::Task<Components::Schemas::SalesRouteView> salesRoute(Components::Schemas::InvoiceStep step,
                                                                std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::SalesRouteView>
    save(Components::Schemas::SalesRouteInput route,
         std::optional<Components::Schemas::SalesRouteView> over) const;
    QCoro::Task<void> deleteSalesRoute(QString routeId) const;
    QCoro::Task<QByteArray> salesRouteFile(QString routeId, Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::ExchangeView> exchange(QString exchangeId) const;
    QCoro::Task<Components::Schemas::ExchangeView> exchange(Components::Schemas::InvoiceStep step,
                                                            std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::ExchangeView>
    save(Components::Schemas::ExchangeInput exchange,
         std::optional<Components::Schemas::ExchangeView> over) const;
    QCoro::Task<void> deleteExchange(QString exchangeId) const;
    QCoro::Task<QByteArray> exchangeFile(QString exchangeId, Components::Schemas::ReportFormat format) const;
    // In the server's order.
    QCoro::Task<QList<Components::Schemas::ButtonPageView>> buttonPages() const;
    QCoro::Task<Components::Schemas::ButtonPageView> buttonPage(QString pageId) const;
    QCoro::Task<Components::Schemas::ButtonPageView> buttonPage(Components::Schemas::InvoiceStep step,
                                                                std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::ButtonPageView>
    save(Components::Schemas::ButtonPageInput page,
         std::optional<Components::Schemas::ButtonPageView> over) const;
    QCoro::Task<void> deleteButtonPage(QString pageId) const;
    QCoro::Task<QByteArray> buttonPageFile(QString pageId, Components::Schemas::ReportFormat format) const;
    // An empty text is not sent; any other goes as typed.
    QCoro::Task<Components::Schemas::TableView> salesPapers(Components::Schemas::SalesPaper paper,
                                                            std::optional<Day> from, std::optional<Day> to,
                                                            QString text) const;
    QCoro::Task<QByteArray> salesPapersFile(Components::Schemas::SalesPaper paper, std::optional<Day> from,
                                            std::optional<Day> to, QString text,
                                            Components::Schemas::ReportFormat format) const;

    // ---- Serial numbers of a document and their report (trade/Serials.cpp)
    QCoro::Task<QList<Components::Schemas::SerialItem>> serials(QString documentId) const;
    // Replaces the document's numbers, an empty list too.
    QCoro::Task<void> saveSerials(QList<Components::Schemas::SerialInput> serials, QString documentId) const;
    QCoro::Task<QList<Components::Schemas::SerialRow>> readSerials(QByteArray file) const;
    // An empty number or text is not sent; blanks go as typed.
    QCoro::Task<Components::Schemas::TableView> serialReport(QString number, QString text,
                                                             Components::Schemas::SerialShow show) const;
    QCoro::Task<QByteArray> serialReportFile(QString number, QString text,
                                             Components::Schemas::SerialShow show,
                                             Components::Schemas::ReportFormat format) const;

    // Treasury books (AccountingKit/treasury/).

    // ---- The cheque register and cheque operations (treasury/Cheques.cpp)
    // One page of the register; pages count from 1.
    QCoro::Task<Components::Schemas::ChequePage> chequePage(ChequeSearch search, qint64 page,
                                                            qint64 size) const;
    // The whole register in pages of chequeRegisterPageSize, each cheque once at its first place. It stops
    // at the reply's count or at an empty page, and refuses ("client.chequesTooMany") a register that
    // needs more than chequeRegisterMostPages.
    QCoro::Task<QList<Components::Schemas::ChequeView>> cheques(ChequeSearch search) const override;
    QCoro::Task<QByteArray> chequesFile(ChequeSearch search, Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::ChequeMonth> chequeMonth(qint64 year, qint64 month) const;
    QCoro::Task<QByteArray> chequeMonthFile(qint64 year, qint64 month,
                                            Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::ChequeHistory> history(QString chequeId) const;
    QCoro::Task<QByteArray> historyFile(QString chequeId, Components::Schemas::ReportFormat format) const;
    QCoro::Task<QList<Components::Schemas::VoucherAuthor>> voucherAuthors() const;
    QCoro::Task<Components::Schemas::OperationView>
    save(Components::Schemas::OperationInput input,
         std::optional<Components::Schemas::OperationView> over) const override;
    QCoro::Task<Components::Schemas::OperationView>
    approve(Components::Schemas::OperationView operation) const override;
    QCoro::Task<Components::Schemas::OperationView>
    voidOperation(Components::Schemas::OperationView operation, QString reason,
                  std::optional<Day> on) const override;
    QCoro::Task<Components::Schemas::OperationView> operation(QString operationId) const override;
    QCoro::Task<Components::Schemas::OperationView> operation(ChequeWork work,
                                                              Components::Schemas::TreasuryStep step,
                                                              std::optional<QString> from) const override;
    QCoro::Task<qint64> nextOperationNumber(ChequeWork work, Day on) const override;
    // Pages count from 1, chequeOperationPageSize operations each.
    QCoro::Task<Components::Schemas::OperationPage> operations(ChequeWork work, std::optional<qint64> number,
                                                               std::optional<Day> from, std::optional<Day> to,
                                                               qint64 page) const;
    QCoro::Task<QByteArray> operationFile(QString operationId,
                                          Components::Schemas::ReportFormat format) const override;

    // ---- Receipt and payment vouchers (treasury/Vouchers.cpp)
    QCoro::Task<Components::Schemas::VoucherView>
    save(Components::Schemas::VoucherInput input, Components::Schemas::VoucherKind kind,
         std::optional<Components::Schemas::VoucherView> over) const override;
    QCoro::Task<Components::Schemas::VoucherView>
    approve(Components::Schemas::VoucherView voucher) const override;
    QCoro::Task<Components::Schemas::VoucherView> voidVoucher(Components::Schemas::VoucherView voucher,
                                                              QString reason,
                                                              std::optional<Day> on) const override;
    QCoro::Task<Components::Schemas::VoucherView> voucher(QString voucherId) const override;
    QCoro::Task<Components::Schemas::VoucherView> voucher(Components::Schemas::VoucherKind kind,
                                                          Components::Schemas::TreasuryStep step,
                                                          std::optional<QString> from) const override;
    QCoro::Task<qint64> nextVoucherNumber(Components::Schemas::VoucherKind kind, Day on) const override;
    QCoro::Task<QByteArray> voucherFile(QString voucherId, Components::Schemas::ReportFormat format,
                                        bool small) const override;
    QCoro::Task<QByteArray> chequePaper(QString voucherId, ChequeChoices choices) const override;
    // Pages count from 1, voucherPageSize vouchers each.
    QCoro::Task<Components::Schemas::VoucherPage> vouchers(Components::Schemas::VoucherKind kind,
                                                           VoucherSearch search, qint64 page) const;
    // The empty sheet of a kind in the interface language; the server picks the file type.
    QCoro::Task<QByteArray> voucherSheet(Components::Schemas::VoucherKind kind) const;
    QCoro::Task<Components::Schemas::ImportResult> importVouchers(Components::Schemas::VoucherKind kind,
                                                                  QString branchId, QByteArray file,
                                                                  bool checkOnly) const;

    // ---- Instalment plans and their reports (treasury/Plans.cpp)
    QCoro::Task<Components::Schemas::PaymentPlanView> paymentPlan(QString planId) const;
    // "notFound" when no plan lies that way.
    QCoro::Task<Components::Schemas::PaymentPlanView> paymentPlan(Components::Schemas::PlanKind kind,
                                                                  Components::Schemas::PlanStep step,
                                                                  std::optional<QString> from) const;
    // The server's proposal for `total` from the first due day, by a number of instalments or the amount of
    // one (sent as typed); either may be absent.
    QCoro::Task<QList<Components::Schemas::PlanLine>>
    schedule(Decimal total, Day from, std::optional<qint64> count, std::optional<QString> amount) const;
    // Creates the plan of `kind` when `over` is absent, otherwise updates the plan `over` (the kind is not
    // sent).
    QCoro::Task<Components::Schemas::PaymentPlanView>
    save(Components::Schemas::PaymentPlanInput plan, Components::Schemas::PlanKind kind,
         std::optional<Components::Schemas::PaymentPlanView> over) const;
    QCoro::Task<void> deletePaymentPlan(QString planId) const;
    // The printed plan in the interface language, of the type the server chose.
    QCoro::Task<ServedFile> paymentPlanPage(QString planId) const;
    // The plans of a kind as a spreadsheet in the interface language.
    QCoro::Task<QByteArray> paymentPlansFile(Components::Schemas::PlanKind kind) const;
    QCoro::Task<Components::Schemas::ImportResult> importPaymentPlans(Components::Schemas::PlanKind kind,
                                                                      QByteArray file, bool checkOnly) const;
    QCoro::Task<Components::Schemas::TableView> planReport(Components::Schemas::PlanReport report,
                                                           PlanReportOptions options) const;
    QCoro::Task<QByteArray> planReportFile(Components::Schemas::PlanReport report, PlanReportOptions options,
                                           Components::Schemas::ReportFormat format) const;

    // Administration books (AccountingKit/admin/).
    // Users, roles and the permission catalogue of the workspace, in the server's order.
    QCoro::Task<QList<Components::Schemas::UserInfo>> users() const;
    QCoro::Task<QList<Components::Schemas::RoleInfo>> roles() const;
    QCoro::Task<QList<QString>> permissions() const;
    QCoro::Task<Components::Schemas::UserInfo> create(Components::Schemas::NewUser user) const;
    QCoro::Task<void> change(QString userId, Components::Schemas::UserChange change) const;
    // The password goes out as given: no trimming, no rules.
    QCoro::Task<void> resetPassword(QString userId, QString password) const;
    // Creates a role without `over`, otherwise replaces the role `over`.
    QCoro::Task<void> save(Components::Schemas::RoleInput role, std::optional<QString> over) const;
    QCoro::Task<void> deleteRole(QString roleId) const;

    // The fiscal years by their first day, earliest first; equal days keep the server's order.
    QCoro::Task<QList<Components::Schemas::FiscalYearInfo>> years() const;
    QCoro::Task<void> createYear(QString name, Day from, Day to) const;
    QCoro::Task<void> close(QString yearId, QString resultAccountId) const;
    QCoro::Task<void> reopen(QString yearId, QString reason) const;

    // One page of the company's audit log or, for an access filter, of the workspace's access log: the
    // entries older than `after`, the last entry already held. Entries whose id is in `shown` are dropped,
    // so that entries sharing the paging moment are neither lost nor repeated. The server decides how many
    // entries a page holds: `served` is how many its page held before any was dropped.
    struct LogPage {
        QList<Components::Schemas::AuditInfo> entries;
        qsizetype served = 0;
    };
    QCoro::Task<LogPage> log(LogFilter filter, std::optional<Components::Schemas::AuditInfo> after,
                             QSet<qint64> shown = {}) const;
    // The users a log can be narrowed to, by name in code point order; a workspace administrator also
    // gets the workspace's users, whose display names win.
    struct LogUser {
        QString id;
        QString name;
        bool operator==(const LogUser &) const = default;
    };
    QCoro::Task<QList<LogUser>> logUsers() const;

    // Attachments of one document; content at most one byte over attachmentMaxBytes.
    static constexpr qint64 attachmentMaxBytes = 20'971'520;
    QCoro::Task<QList<Components::Schemas::AttachmentView>> attachments(AttachedDocument kind,
                                                                        QString documentId) const;
    // An empty note is not sent; the caller keeps the file within attachmentMaxBytes.
    QCoro::Task<Components::Schemas::AttachmentView> attach(QByteArray content, QString fileName,
                                                            std::optional<QString> note,
                                                            AttachedDocument kind, QString documentId) const;
    QCoro::Task<QByteArray> attachment(AttachedDocument kind, QString documentId, QString attachmentId) const;
    QCoro::Task<void> removeAttachment(AttachedDocument kind, QString documentId, QString attachmentId) const;
    // One page of the archive search, archivePageSize hits; pages count from 1.
    static constexpr qint32 archivePageSize = 100;
    QCoro::Task<Components::Schemas::AttachmentArchive> archive(AttachmentFilter filter, qint64 page) const;

    // Backups of the workspace. Making and restoring one go through the patient client.
    QCoro::Task<QList<Components::Schemas::BackupInfo>> backups() const;
    QCoro::Task<Components::Schemas::BackupInfo> makeBackup() const;
    QCoro::Task<Components::Schemas::BackupPlan> backupPlan() const;
    QCoro::Task<Components::Schemas::BackupPlan> setBackupPlan(qint64 days) const;
    QCoro::Task<void> restore(Components::Schemas::BackupInfo backup) const;
    // Streams the backup into a temporary file beside `path`, which replaces `path` only when exactly the
    // backup's size arrived ("backup.failed" otherwise); a failed copy leaves `path` as it was.
    QCoro::Task<void> saveBackup(Components::Schemas::BackupInfo backup, QString path) const;

    // Electronic invoicing; a send answers with the record of what was sent, whatever its state.
    QCoro::Task<std::optional<Components::Schemas::TaxRegistrationView>> taxRegistration() const;
    QCoro::Task<Components::Schemas::TaxRegistrationView>
    save(Components::Schemas::TaxRegistrationInput registration) const;
    QCoro::Task<QList<Components::Schemas::ElectronicRow>> electronicInvoices(Day from, Day to,
                                                                              bool onlyUnsent) const;
    QCoro::Task<Components::Schemas::ElectronicView> sendElectronic(QString invoiceId) const;
    // In the interface language of the moment.
    QCoro::Task<Components::Schemas::DayTotal> electronicTotal(Day day) const;
    QCoro::Task<Components::Schemas::ElectronicView> sendElectronicTotal(Day day) const;

    // People books (AccountingKit/people/).

    // ---- Employees (people/Employees.cpp): employees are the chart's employee accounts, groups left out
    QList<Components::Schemas::AccountInfo> employees() const;
    QCoro::Task<Components::Schemas::EmployeeView> employee(QString accountId) const;
    // Always an update, on the employee's account at the version it was read.
    QCoro::Task<Components::Schemas::EmployeeView> save(Components::Schemas::EmployeeCard card,
                                                        Components::Schemas::EmployeeView over) const;
    // Rendered files come with the type the server gave them, whatever was asked; at most 200 MiB.
    QCoro::Task<TypedFile> employeesFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importEmployees(QByteArray file, bool checkOnly) const;
    QCoro::Task<TypedFile> staffActionSheet(Components::Schemas::StaffActionKind kind) const;
    QCoro::Task<Components::Schemas::ImportResult>
    importStaffActions(Components::Schemas::StaffActionKind kind, QByteArray file, bool checkOnly) const;
    QCoro::Task<TypedFile> costCentresFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importCostCentres(QByteArray file, bool checkOnly) const;
    QCoro::Task<QList<Components::Schemas::SectionView>> employeeSections() const;
    // Creates without `over`, updates `over` with it; gives the saved section's id, so that the form's next
    // save updates it. A create answers without the id: the sections are read again and the newest one
    // holding exactly the input is taken (none when the list lacks it).
    QCoro::Task<std::optional<QString>> save(Components::Schemas::SectionInput input,
                                             std::optional<QString> over) const;
    QCoro::Task<void> deleteEmployeeSection(QString sectionId) const;

    // ---- Staff actions and payroll (people/Employees.cpp)
    QCoro::Task<Components::Schemas::StaffActionView> staffAction(QString actionId) const;
    QCoro::Task<Components::Schemas::StaffActionView> staffAction(Components::Schemas::StaffActionKind kind,
                                                                  Components::Schemas::StaffActionStep go,
                                                                  std::optional<QString> from) const;
    // Creates with the kind without `over`; otherwise updates `over` at its version, whatever the kind.
    QCoro::Task<Components::Schemas::StaffActionView>
    save(Components::Schemas::StaffActionInput input, Components::Schemas::StaffActionKind kind,
         std::optional<Components::Schemas::StaffActionView> over) const;
    QCoro::Task<void> deleteStaffAction(QString actionId) const;
    QCoro::Task<TypedFile> staffActionPaper(QString actionId) const;
    QCoro::Task<TypedFile> custodyPaper(QString accountId) const;
    // A year or month past 32 bits is refused ("client.numberTooLarge").
    QCoro::Task<TypedFile> payslips(qint64 year, qint64 month, std::optional<QString> of,
                                    std::optional<QString> in) const;
    QCoro::Task<Components::Schemas::PayrollRates> payrollRates() const;
    // Saved once the server answers 200, even when its reply cannot be read.
    QCoro::Task<void> save(Components::Schemas::PayrollRates rates) const;
    QCoro::Task<Components::Schemas::TableView> employeeReport(Components::Schemas::EmployeeReport report,
                                                               EmployeeReportOptions options) const;
    QCoro::Task<TypedFile> employeeReportFile(Components::Schemas::EmployeeReport report,
                                              EmployeeReportOptions options,
                                              Components::Schemas::ReportFormat format) const;

    // ---- Work schedule (people/Schedule.cpp). A save creates without `over` and otherwise updates the
    // record it names, whose input must carry its version ("client.versionMissing"); it answers the saved
    // record, with the id and version the next save needs, or none when the reply could not be read
    // (saved all the same: reload before the next edit).
    QCoro::Task<QList<Components::Schemas::WorkShiftView>> listWorkShifts() const;
    QCoro::Task<QList<Components::Schemas::WorkHolidayView>> listWorkHolidays() const;
    QCoro::Task<QList<Components::Schemas::AssignmentView>> listShiftAssignments() const;
    QCoro::Task<QList<Components::Schemas::SchedulePerson>> listSchedulePeople() const;
    QCoro::Task<QList<Components::Schemas::RosterDay>>
    scheduleRoster(Day from, Day to, std::optional<QString> employeeId) const;
    QCoro::Task<std::optional<Components::Schemas::WorkShiftView>>
    save(Components::Schemas::WorkShiftInput input, std::optional<QString> over) const;
    QCoro::Task<void> deleteWorkShift(QString shiftId, qint32 version) const;
    QCoro::Task<std::optional<Components::Schemas::WorkHolidayView>>
    save(Components::Schemas::WorkHolidayInput input, std::optional<QString> over) const;
    QCoro::Task<void> deleteWorkHoliday(QString holidayId, qint32 version) const;
    QCoro::Task<std::optional<Components::Schemas::SavedAssignment>>
    save(Components::Schemas::ShiftAssignmentInput input, std::optional<QString> over) const;
    QCoro::Task<void> deleteShiftAssignment(QString assignmentId, qint32 version) const;
    QCoro::Task<TypedFile> scheduleSheet() const;
    QCoro::Task<Components::Schemas::ImportResult> importSchedule(QByteArray file, bool checkOnly) const;

    // ---- Riding school (people/SubscriptionBooks.cpp). A save creates without `over` and otherwise
    // updates `over` at the version it was read.
    QCoro::Task<Components::Schemas::SubscriptionView> subscription(QString subscriptionId) const;
    QCoro::Task<Components::Schemas::SubscriptionView> subscription(Components::Schemas::SubscriptionStep go,
                                                                    std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::SubscriptionView>
    save(Components::Schemas::SubscriptionInput input,
         std::optional<Components::Schemas::SubscriptionView> over) const;
    QCoro::Task<void> deleteSubscription(QString subscriptionId) const;
    QCoro::Task<TypedFile> subscriptionPage(QString subscriptionId) const;
    QCoro::Task<TypedFile> subscriptionsFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importSubscriptions(QByteArray file, bool checkOnly) const;
    QCoro::Task<Components::Schemas::DailySheetView> dailySheet(QString sheetId) const;
    QCoro::Task<Components::Schemas::DailySheetView> dailySheet(Components::Schemas::SubscriptionStep go,
                                                                std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::DailyWords> dailyWords() const;
    QCoro::Task<Components::Schemas::DailySheetView>
    save(Components::Schemas::DailySheetInput input,
         std::optional<Components::Schemas::DailySheetView> over) const;
    QCoro::Task<void> deleteDailySheet(QString sheetId) const;
    // One ride's line, counted from 1, or the whole sheet.
    QCoro::Task<TypedFile> dailySheetPage(QString sheetId, std::optional<qint64> line) const;
    QCoro::Task<Components::Schemas::AgreementView> agreement(QString agreementId) const;
    QCoro::Task<Components::Schemas::AgreementView> agreement(Components::Schemas::SubscriptionStep go,
                                                              std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::AgreementView>
    save(Components::Schemas::AgreementInput input,
         std::optional<Components::Schemas::AgreementView> over) const;
    QCoro::Task<void> deleteAgreement(QString agreementId) const;
    // None when the server has no such picture (a 404 naming no error of its own); at most 4 MiB.
    QCoro::Task<std::optional<QByteArray>> agreementPicture(QString agreementId, qint64 number) const;
    // None removes the picture; an empty picture ("client.fileUnreadable") or one past the 4 MiB read cap
    // ("client.fileTooLarge") is refused, never sent.
    QCoro::Task<void> saveAgreementPicture(QString agreementId, qint64 number,
                                           std::optional<QByteArray> picture) const;
    QCoro::Task<QList<Components::Schemas::CourseView>> courses() const;
    // Saved once the server answers 200, even when its reply cannot be read.
    QCoro::Task<void> save(Components::Schemas::CourseInput input, std::optional<QString> over) const;
    QCoro::Task<void> deleteCourse(QString courseId) const;
    QCoro::Task<TypedFile> coursesFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importCourses(QByteArray file, bool checkOnly) const;
    QCoro::Task<Components::Schemas::TableView>
    subscriptionReport(Components::Schemas::SubscriptionReport report, SubscriptionOptions options) const;
    QCoro::Task<TypedFile> subscriptionReportFile(Components::Schemas::SubscriptionReport report,
                                                  SubscriptionOptions options,
                                                  Components::Schemas::ReportFormat format) const;

    // Works books (AccountingKit/works/).

    // ---- Manufacturing (works/Manufacturing.cpp). A save creates without `over` and otherwise updates
    // `over` at the version it was read; rendered files come with the type the server gave them, at most
    // 200 MiB.
    // The number the next production of that ISO day takes.
    QCoro::Task<qint32> nextProductionNumber(QString day) const;
    QCoro::Task<Components::Schemas::ProductionView> production(QString productionId) const;
    QCoro::Task<Components::Schemas::ProductionView> production(Components::Schemas::ManufacturingStep go,
                                                                std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::ProductionView>
    save(Components::Schemas::ProductionInput input,
         std::optional<Components::Schemas::ProductionView> over) const;
    QCoro::Task<Components::Schemas::ProductionView>
    approve(Components::Schemas::ProductionView production) const;
    QCoro::Task<Components::Schemas::ProductionView>
    voidProduction(Components::Schemas::ProductionView production, QString reason) const;
    QCoro::Task<TypedFile> productionPage(QString productionId) const;
    // A product's recipe, whole: a save replaces it and answers it as saved.
    QCoro::Task<QList<Components::Schemas::RecipeLineView>> recipe(QString itemId) const;
    QCoro::Task<Components::Schemas::RecipeLineView> recipeMaterial(QString itemId) const;
    QCoro::Task<QList<Components::Schemas::RecipeLineView>>
    saveRecipe(QString itemId, QList<Components::Schemas::RecipeLineInput> lines) const;
    QCoro::Task<TypedFile> recipesFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importRecipes(QByteArray file, bool checkOnly) const;
    QCoro::Task<Components::Schemas::MaterialSheetFrame> materialSheetFrame() const;
    QCoro::Task<Components::Schemas::MaterialSheetView> materialSheet(QString sheetId) const;
    QCoro::Task<Components::Schemas::MaterialSheetView>
    materialSheet(Components::Schemas::ManufacturingStep go, std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::MaterialSheetView>
    save(MaterialSheetDraft draft, std::optional<Components::Schemas::MaterialSheetView> over) const;
    QCoro::Task<void> deleteMaterialSheet(QString sheetId) const;
    QCoro::Task<Components::Schemas::StockSheetView> stockSheet(QString sheetId) const;
    QCoro::Task<Components::Schemas::StockSheetView> stockSheet(Components::Schemas::ManufacturingStep go,
                                                                std::optional<QString> from) const;
    // A figure of the draft that does not read fails the task before anything is sent.
    QCoro::Task<Components::Schemas::StockSheetView>
    save(StockSheetDraft draft, std::optional<Components::Schemas::StockSheetView> over) const;
    QCoro::Task<void> deleteStockSheet(QString sheetId) const;
    QCoro::Task<TypedFile> stockSheetPage(QString sheetId) const;
    QCoro::Task<Components::Schemas::TableView>
    manufacturingReport(Components::Schemas::ManufacturingReport report, ManufacturingOptions options) const;
    QCoro::Task<TypedFile> manufacturingReportFile(Components::Schemas::ManufacturingReport report,
                                                   ManufacturingOptions options,
                                                   Components::Schemas::ReportFormat format) const;

    // ---- Workshop maintenance (works/Workshop.cpp). Saves, files and steps as for manufacturing; the
    // customers' list with an empty text lists them all.
    QCoro::Task<QList<Components::Schemas::WorkshopCustomerView>> workshopCustomers(QString text) const;
    QCoro::Task<Components::Schemas::WorkshopCustomerView> workshopCustomer(QString customerId) const;
    QCoro::Task<Components::Schemas::WorkshopCustomerView>
    workshopCustomer(Components::Schemas::MaintenanceStep go, std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::WorkshopCustomerView>
    save(Components::Schemas::WorkshopCustomerInput input,
         std::optional<Components::Schemas::WorkshopCustomerView> over) const;
    QCoro::Task<void> deleteWorkshopCustomer(QString customerId) const;
    QCoro::Task<TypedFile> workshopCustomersFile() const;
    QCoro::Task<Components::Schemas::ImportResult> importWorkshopCustomers(QByteArray file,
                                                                           bool checkOnly) const;
    QCoro::Task<Components::Schemas::JobCardView> jobCard(QString jobCardId) const;
    QCoro::Task<Components::Schemas::JobCardView> jobCard(Components::Schemas::MaintenanceStep go,
                                                          std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::JobCardView>
    save(Components::Schemas::JobCardInput input, std::optional<Components::Schemas::JobCardView> over) const;
    QCoro::Task<void> deleteJobCard(QString jobCardId) const;
    QCoro::Task<TypedFile> jobCardPage(QString jobCardId, Components::Schemas::JobPaper paper) const;
    QCoro::Task<Components::Schemas::ServiceSheetView> serviceSheet(QString sheetId) const;
    QCoro::Task<Components::Schemas::ServiceSheetView> serviceSheet(Components::Schemas::MaintenanceStep go,
                                                                    std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::ServiceSheetView>
    save(Components::Schemas::ServiceSheetInput input,
         std::optional<Components::Schemas::ServiceSheetView> over) const;
    // Sends the sheet's version alone.
    QCoro::Task<Components::Schemas::ServiceSheetView>
    closeServiceSheet(Components::Schemas::ServiceSheetView sheet) const;
    QCoro::Task<void> deleteServiceSheet(QString sheetId) const;
    QCoro::Task<TypedFile> serviceSheetPage(QString sheetId) const;
    QCoro::Task<Components::Schemas::RecallView> recall(QString recallId) const;
    QCoro::Task<Components::Schemas::RecallView> recall(Components::Schemas::MaintenanceStep go,
                                                        std::optional<QString> from) const;
    QCoro::Task<Components::Schemas::RecallView>
    save(Components::Schemas::RecallInput input, std::optional<Components::Schemas::RecallView> over) const;
    QCoro::Task<void> deleteRecall(QString recallId) const;
    QCoro::Task<Components::Schemas::ImportResult> importRecall(QByteArray file, bool checkOnly) const;
    QCoro::Task<TypedFile> recallFile(QString recallId, Components::Schemas::ReportFormat format) const;
    QCoro::Task<Components::Schemas::TableView>
    maintenanceReport(Components::Schemas::MaintenanceReport report, MaintenanceOptions options) const;
    QCoro::Task<TypedFile> maintenanceReportFile(Components::Schemas::MaintenanceReport report,
                                                 MaintenanceOptions options,
                                                 Components::Schemas::ReportFormat format) const;

    // ---- Fixed assets (works/Assets.cpp). `until` is the day the server reckons the depreciation to.
    QCoro::Task<Components::Schemas::AssetReport> assets(AssetSearch search, Day until) const;
    QCoro::Task<TypedFile> assetsFile(AssetSearch search, Day until,
                                      Components::Schemas::ReportFormat format) const;
    // The depreciation of the selected assets up to `of`, as an unsaved entry on that day in the first
    // active branch, each line on its cached account (none when the chart lacks it). Without an active
    // branch it is refused ("client.noActiveBranch").
    QCoro::Task<JournalDraft> depreciation(AssetSearch search, Day of) const;
    QCoro::Task<Components::Schemas::AssetView> asset(QString assetId, Day until) const;
    QCoro::Task<Components::Schemas::AssetView> asset(Components::Schemas::AssetStep go,
                                                      std::optional<QString> from, Day until) const;
    QCoro::Task<Components::Schemas::AssetView> save(Components::Schemas::AssetCard card,
                                                     std::optional<Components::Schemas::AssetView> over,
                                                     Day until) const;
    QCoro::Task<void> deleteAsset(QString assetId) const;
    QCoro::Task<Components::Schemas::ImportResult> importAssets(QByteArray file, bool checkOnly) const;

    struct Cache;

private:
    api::CompanyPath path() const;
    // Reloads the lists into the cache, even after these books are gone.
    std::function<QCoro::Task<void>()> refresher() const;

    std::shared_ptr<Session> owner;
    Components::Schemas::WorkspaceInfo openWorkspace;
    std::optional<Components::Schemas::FiscalYearInfo> openYear;
    // Shared with a refresh in flight, which may outlive these books.
    std::shared_ptr<Cache> cache;
};

} // namespace kit
