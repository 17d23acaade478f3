/*
 * Answers every question about which screen, loader or follow-up action belongs to a kind from one
 * set of tables, built the first time one of them is asked for. Each screen family adds its own
 * entries to a shared Makers object, which is constant from then on, and the accessors hand out
 * references into it. installSheetOpeners also places stepScreen in the hook of
 * FirstStepsController, so it has to run before the checklist opens a step. The two "to come"
 * lists are found by comparing the full catalogues with these tables, so they shrink as families
 * add entries.
 */
#include "AccountingUI/shell/ScreenFactory.h"

#include "AccountingUI/frame/FirstSteps.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// The static is filled once, on the first call, and lives until the program ends, so references
// and iterators into its tables stay valid for callers.
const Makers &makers() {
    static const Makers all = [] {
        Makers made;
        addAccountsMakers(made);
        addAdminMakers(made);
        addAssetsMakers(made);
        addChequesMakers(made);
        addCompanyMakers(made);
        addHrMakers(made);
        addInvoicesMakers(made);
        addItemsMakers(made);
        addJournalsMakers(made);
        addManufacturingMakers(made);
        addOrdersMakers(made);
        addPlansMakers(made);
        addReportsMakers(made);
        addSalesMakers(made);
        addSalesReportsMakers(made);
        addSchedulingMakers(made);
        addStockMakers(made);
        addStockReportsMakers(made);
        addSubscriptionsMakers(made);
        addTreasuryMakers(made);
        addWorkshopMakers(made);
        return made;
    }();
    return all;
}

// Where each step of the checklist is done; a step whose screen is still to come opens nothing.
ScreenController *stepScreen(const Books &books, FirstStepsController::Step step) {
    using Step = FirstStepsController::Step;
    // Several steps may share a kind: chart and parties both open the accounts screen.
    static const QHash<Step, ScreenKind> kinds = {
        {Step::card, ScreenKind::company},
        {Step::chart, ScreenKind::accounts},
        {Step::links, ScreenKind::accountLinks},
        {Step::stores, ScreenKind::stores},
        {Step::parties, ScreenKind::accounts},
        {Step::openingStock, ScreenKind::counts},
        {Step::users, ScreenKind::users},
    };
    if (!books)
        return nullptr;
    if (step == Step::openingJournal)
        return openingEntry(books);
    // openingCount sets startsNew on its voucher, which the ordinary maker for ScreenKind::counts
    // does not, so this test has to come before the table lookup.
    if (step == Step::openingStock)
        return openingCount(books);
    if (step == Step::openingCheques)
        return openingReceipt(books);
    if (step == Step::items)
        return itemListScreen(books);
    const auto kind = kinds.find(step);
    if (kind == kinds.end())
        return nullptr;
    // The kind goes to the maker as well, because one maker can serve several kinds: stockScreen
    // picks its voucher kind from it.
    const auto maker = screenMakers().find(*kind);
    return maker == screenMakers().end() ? nullptr : (*maker)(books, *kind);
}

} // namespace

const QHash<ScreenKind, ScreenMaker> &screenMakers() {
    return makers().screens;
}

const QHash<ScreenKind, ReadingMaker> &readingMakers() {
    return makers().reading;
}

void installSheetOpeners() {
    installAccountOpeners();
    installAdminOpeners();
    installReportOpeners();
    FirstStepsController::stepScreens() = &stepScreen;
}

// A kind without an entry in the opened table needs nothing more, so the call then does nothing.
void startOpened(ScreenKind kind, ScreenController *top) {
    const auto opened = makers().opened.find(kind);
    if (opened != makers().opened.end())
        (*opened)(top);
}

// A maker in either table is enough to take a kind off this list.
QList<ScreenKind> kindsToCome() {
    QList<ScreenKind> missing;
    for (ScreenKind kind : allScreenKinds())
        if (!screenMakers().contains(kind) && !readingMakers().contains(kind))
            missing.append(kind);
    return missing;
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

// Several kinds fold into one row because one screen serves them: "stockCount" gives "stockIn",
// and "staff." followed by anything gives "staff.". "quickSale" is not in documentKinds, so
// without its own test it would come out as unknown.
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
    // A sale kept by the counter's tab, which comes back on the counter.
    if (kind == u"quickSale")
        return kind;
    return kind != u"staff."_s && documentKinds().contains(kind) ? kind : QString();
}

const QHash<QString, DocumentLoader> &documentLoaders() {
    return makers().documents;
}

// The lookup goes through documentRow, so the single "stockIn" loader covers all five stock
// voucher kinds; without that loader all five would be listed.
QStringList documentKindsToCome() {
    QStringList missing;
    for (const QString &kind : documentKinds())
        if (!documentLoaders().contains(documentRow(kind)))
            missing.append(kind);
    return missing;
}

} // namespace ui
