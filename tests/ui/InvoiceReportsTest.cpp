// The sales and purchase reports over the loopback server: each kind's bar, dates, options and zeros as the
// factory opens it, the year of the year reports, the options sheet, the paper kinds a user may see, and
// the rows made documents, items and new vouchers.
#include "AccountingUI/salesreports/InvoiceReportController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/InvoiceDraft.h"
#include "AccountingKit/drafts/StockDraft.h"
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/salesreports/InvoiceReportOptionsView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "ui/ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

const std::string reports = ReportBooks::base + "/invoice-reports/";

const char *salesmanAccounts =
    R"(,{"id":"m1","code":"5.1","nameAr":"خالد","nameEn":"Khaled","type":"salesman","class":"assets",)"
    R"("isGroup":false,"isActive":true},{"id":"p1","code":"1.3","nameAr":"شركة النور","nameEn":"Noor Co",)"
    R"("type":"customer","class":"assets","isGroup":false,"isActive":true})";

const char *storesJson =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true},)"
    R"({"id":"s2","number":2,"nameAr":"مخزن المعرض","nameEn":"Showroom","branchId":"b1","isActive":true},)"
    R"({"id":"s3","number":3,"nameAr":"المخزن القديم","nameEn":"Old store","branchId":"b1","isActive":false}])";

const char *listsJson = R"([{"id":"g1","kind":"group","number":"1","name":"أدوات"},)"
                        R"({"id":"t1","kind":"type","number":"1","name":"محلي"}])";

// A table of a zero amount beside others, rows linked as the server links them, and a totals row.
const char *linkedTable =
    R"({"title":"r","columns":[{"title":"No.","kind":"code","width":6},{"title":"Date","kind":"date","width":10},)"
    R"({"title":"Name","kind":"text","width":20},{"title":"Amount","kind":"amount","width":10,"group":"Sales"}],)"
    R"("rows":[{"cells":["1","2026-03-04","فاتورة","0"],"isStrong":false,"link":{"type":"salesInvoice","id":"v1"}},)"
    R"({"cells":["2","2026-03-05","إخراج","12.5"],"isStrong":false,"link":{"type":"stockOut","id":"o1"}},)"
    R"({"cells":["3","2026-03-06","إدخال","4"],"isStrong":false,"link":{"type":"stockIn","id":"i1"}},)"
    R"({"cells":["A1","","مسامير","7"],"isStrong":false,"link":{"type":"item","id":"it1"}}],)"
    R"("totals":["","","","0"]})";

const char *emptyTable = R"({"title":"r","columns":[{"title":"No.","kind":"code","width":6}],"rows":[]})";

const char *goodsJson =
    R"([{"itemId":"it1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":"3","bonus":"0",)"
    R"("price":"2.5","discountAmount":"0","costPrice":"2","salePrice":"3","taxPercent":"16","isStored":true}])";

// What the shell was asked to open.
class ReportHost : public ScreenStack {
public:
    QStringList movements;
    QStringList sales;
    QList<kit::InvoiceDraft> invoices;
    QList<kit::StockDraft> vouchers;
    void openItemMovement(const QString &itemId) override { movements.append(itemId); }
    QCoro::Task<void> openSale(QString stockVoucherId) override {
        sales.append(stockVoucherId);
        co_return;
    }
    void openSalesInvoice(const kit::InvoiceDraft &draft) override { invoices.append(draft); }
    void openStockVoucher(const kit::StockDraft &draft) override { vouchers.append(draft); }
};

QList<QString> everyRight() {
    return {u"sales.view"_s,   u"purchases.view"_s, u"stock.view"_s,     u"reports.view"_s,
            u"sales.manage"_s, u"stock.manage"_s,   u"invoices.profit"_s};
}

std::string lastTarget(const ReportBooks &data, const std::string &begins) {
    std::string found;
    for (const std::string &line : data.sent())
        if (line.rfind(begins, 0) == 0)
            found = line;
    return found;
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace

class InvoiceReportsTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ReportHost shell;
    std::string table = linkedTable;
    // A request still in flight reads the members below the server, which go first.
    ~InvoiceReportsTest() override {
        if (data)
            data->server.stop();
    }

    void company(QList<QString> permissions = everyRight(), bool withSalesmen = true) {
        ReportBooks::Setup setup;
        setup.permissions = std::move(permissions);
        if (withSalesmen)
            setup.moreAccounts = salesmanAccounts;
        data = std::make_unique<ReportBooks>(setup);
        data->reply("GET " + ReportBooks::base + "/stores", ScriptedReply::json(200, storesJson));
        data->reply("GET " + ReportBooks::base + "/item-lists", ScriptedReply::json(200, listsJson));
        data->reply("GET " + ReportBooks::base + "/invoice-report-users",
                    ScriptedReply::json(200, R"([{"id":"u1","name":"سامر"},{"id":"u2","name":"Lina"}])"));
        data->onRequest([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.path.rfind(reports, 0) != 0)
                return std::nullopt;
            if (request.path.size() > 6 && request.path.substr(request.path.size() - 6) == "/goods")
                return ScriptedReply::json(200, goodsJson);
            return ScriptedReply::json(200, table);
        });
        shell.books = data->books;
    }

    InvoiceReportController *show(ScreenController *made, QSize size = {1250, 520}) {
        auto *screen = qobject_cast<InvoiceReportController *>(made);
        EXPECT_TRUE(screen);
        shell.push(made);
        showWindow(made, size);
        idle(*made);
        return screen;
    }

    // The screen of the kind as the factory makes it, shown with its choices loaded.
    InvoiceReportController *open(ScreenKind kind) {
        InvoiceReportController *screen = show(screenMakers().value(kind)(data->books, kind));
        testing_support::spinUntil([&] { return !screen->shape().loadsStores || !screen->stores.isEmpty(); },
                                   3000);
        testing_support::spinUntil([&] { return !screen->shape().loadsLists || !screen->lists.isEmpty(); },
                                   3000);
        settleEvents();
        return screen;
    }

    InvoiceReportController *report(S::InvoiceReport kind, kit::InvoiceReportOptions options = {}) {
        auto *screen = show(new InvoiceReportController(data->books, kind, std::move(options),
                                                        period("2026-01-01", "2026-03-31")));
        testing_support::spinUntil([&] { return !screen->shape().loadsStores || !screen->stores.isEmpty(); },
                                   3000);
        settleEvents();
        return screen;
    }

    bool load(InvoiceReportController &screen) {
        const bool read = testing_support::run(screen.readFilterBar());
        settleEvents();
        return read;
    }
};

TEST_P(InvoiceReportsTest, EveryKindOpensWithItsBarDatesOptionsAndZeros) {
    company();
    const kit::Day today = kit::Day::today();
    const kit::Day working = data->books->workingDay();
    const kit::ReportFilter standard = data->books->reportFilter();
    struct Case {
        ScreenKind kind;
        const char *report;
        const char *dates;    // "both", "none", "hidden", "upTo" (custody until a day)
        QStringList controls; // the bar's controls shown, in no order
        bool options;         // F1 opens the sheet
        bool zeros;
        const char *screenshot = nullptr;
    };
    const QStringList sorted = {u"sort"_s, u"descending"_s};
    const QList<Case> cases = {
        {ScreenKind::invoicesReport, "invoices", "both", QStringList{u"kinds"_s, u"store"_s} + sorted, true,
         false, "invoices"},
        {ScreenKind::linesReport, "lines", "both", QStringList{u"kinds"_s, u"item"_s, u"store"_s} + sorted,
         true, false},
        {ScreenKind::itemsSummary, "items", "both",
         QStringList{u"kinds"_s, u"item"_s, u"store"_s, u"withTax"_s} + sorted, true, false},
        {ScreenKind::classReport, "classes", "both", {u"by"_s, u"item"_s, u"withTax"_s}, true, false},
        {ScreenKind::netSalesReport,
         "netSales",
         "both",
         {u"salesman"_s, u"item"_s, u"withTax"_s},
         true,
         false},
        {ScreenKind::classDaysReport, "classDays", "both", {u"by"_s, u"item"_s, u"withTax"_s}, true, false},
        {ScreenKind::partyYear, "partyYear", "none",
         QStringList{u"year"_s, u"kinds"_s, u"withTax"_s} + sorted, true, false},
        {ScreenKind::itemYear,
         "itemYear",
         "none",
         {u"year"_s, u"kinds"_s, u"item"_s, u"descending"_s, u"withTax"_s},
         true,
         false,
         "item-year"},
        {ScreenKind::monthDays, "monthDays", "none", {u"year"_s, u"month"_s}, false, false},
        {ScreenKind::yearMonths, "yearMonths", "none", {u"year"_s}, false, false},
        {ScreenKind::userSales, "users", "both", {u"store"_s}, true, false},
        {ScreenKind::lossSales, "losses", "both", QStringList{u"item"_s, u"store"_s} + sorted, true, false},
        {ScreenKind::profitReport,
         "profit",
         "both",
         {u"salesman"_s, u"item"_s, u"store"_s},
         true,
         true,
         "profit"},
        {ScreenKind::profitPeriod, "profit", "both", {u"salesman"_s, u"item"_s, u"store"_s}, true, true},
        {ScreenKind::profitWithoutTobacco,
         "profit",
         "both",
         {u"salesman"_s, u"item"_s, u"store"_s},
         true,
         true},
        {ScreenKind::profitSalesman, "profit", "both", {u"salesman"_s, u"item"_s, u"store"_s}, true, true},
        {ScreenKind::profitCustomer, "profit", "both", {u"salesman"_s, u"item"_s, u"store"_s}, true, true},
        {ScreenKind::profitGroup, "profit", "both", {u"salesman"_s, u"item"_s, u"store"_s}, true, true},
        {ScreenKind::profitType, "profit", "both", {u"salesman"_s, u"item"_s, u"store"_s}, true, true},
        {ScreenKind::custody,
         "custody",
         "upTo",
         {u"salesman"_s, u"custodyDates"_s, u"item"_s},
         true,
         false,
         "custody"},
        {ScreenKind::salesmenReport, "salesmen", "both", QStringList{u"salesman"_s} + sorted, true, false},
        {ScreenKind::salesmanYear, "salesmanYear", "none", QStringList{u"year"_s, u"withTax"_s} + sorted,
         true, true},
        {ScreenKind::taxForm, "taxForm", "both", {}, false, true},
        {ScreenKind::taxDays, "taxDays", "both", {}, false, false},
        {ScreenKind::taxInvoices, "taxInvoices", "both", QStringList{u"kinds"_s} + sorted, true, false},
        {ScreenKind::taxStatement, "taxStatement", "both", {}, false, false},
        {ScreenKind::cashOfUser, "cashSummary", "both", {u"user"_s, u"store"_s}, false, true, "cash"},
        {ScreenKind::cashOfAll, "cashSummary", "both", {u"user"_s, u"store"_s}, false, true},
        {ScreenKind::cashOfStore, "cashSummary", "both", {u"user"_s, u"store"_s}, false, true},
        {ScreenKind::cashOfCentre, "cashSummary", "both", {u"user"_s, u"store"_s}, false, true},
        {ScreenKind::removedLines, "removedLines", "both", QStringList{u"item"_s} + sorted, true, false},
        {ScreenKind::removedItems, "removedItems", "both", {u"item"_s}, true, false},
        {ScreenKind::pointOfSale, "pointOfSale", "both", {u"store"_s}, true, false},
        {ScreenKind::bonusList, "bonusList", "hidden", {}, false, false},
    };
    ASSERT_EQ(cases.size(), 34);
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        data->server.clear();
        InvoiceReportController *screen = open(c.kind);
        ASSERT_TRUE(screen);
        EXPECT_EQ(api::wire(screen->report), QString::fromLatin1(c.report));
        const QMap<QString, QWidget *> controls = {
            {u"kinds"_s, screen->kinds},     {u"item"_s, screen->itemField},
            {u"by"_s, screen->by},           {u"salesman"_s, screen->salesman},
            {u"year"_s, screen->yearField},  {u"month"_s, screen->month},
            {u"user"_s, screen->user},       {u"store"_s, screen->store},
            {u"sort"_s, screen->sort},       {u"descending"_s, screen->descending},
            {u"withTax"_s, screen->withTax}, {u"custodyDates"_s, screen->custodyDates()}};
        for (auto it = controls.cbegin(); it != controls.cend(); ++it)
            EXPECT_EQ(it.value()->isVisible(), c.controls.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(screen->more->isVisible(), c.options);
        const std::string dates = c.dates;
        EXPECT_EQ(screen->toField->isVisible(), dates == "both" || dates == "upTo");
        EXPECT_EQ(screen->fromField->isVisible(), dates == "both" || dates == "upTo");
        EXPECT_EQ(screen->fromField->isEnabled(), dates != "upTo");
        // The branch choice never shows; the cost centre where the kind takes one.
        EXPECT_FALSE(screen->branches->isVisible());
        // The days it opens on: the cash kinds the working day alone, the tax form and days the report
        // filter's own end, the rest today.
        const bool cash = c.report == std::string("cashSummary");
        const bool taxEnd = c.kind == ScreenKind::taxForm || c.kind == ScreenKind::taxDays;
        EXPECT_EQ(screen->filter.to, cash ? working : taxEnd ? standard.to : today);
        if (cash) {
            EXPECT_EQ(screen->filter.from, working);
        }
        // Only the list of bonuses loads before it is asked.
        EXPECT_EQ(screen->table.has_value(), c.kind == ScreenKind::bonusList);
        ASSERT_TRUE(load(*screen));
        const std::string sent = lastTarget(*data, "GET /invoice-reports/" + std::string(c.report) + "?");
        EXPECT_EQ(contains(sent, "&from="), dates == "both" || dates == "hidden") << sent;
        EXPECT_EQ(contains(sent, "&to="), dates != "none") << sent;
        ASSERT_EQ(screen->shown.rows.size(), 5);
        EXPECT_EQ(screen->shown.cell(0, 3), c.zeros ? u"0.000"_s : QString());
        EXPECT_EQ(screen->shown.cell(4, 3), u"0.000"_s) << "a totals row shows its zeros";
        EXPECT_EQ(screen->shown.cell(1, 1), u"05/03/2026"_s);
        if (c.screenshot)
            saveScreenshot(screen, u"invoice-report-"_s + QString::fromLatin1(c.screenshot));
        // F1: the sheet for the kinds that have one, a beep for the others.
        screen->search();
        EXPECT_EQ(presentsSheet(screen), c.options);
        dismissAllSheets(QPointer<QWidget>(screen));
        settleEvents();
        shell.pushed.removeAll(screen);
        delete screen;
    }
}

TEST_P(InvoiceReportsTest, TheFactoryGivesEachKindItsOwnCriteria) {
    company({u"purchases.view"_s, u"stock.view"_s, u"reports.view"_s});
    const auto made = [&](ScreenKind kind) {
        return std::unique_ptr<InvoiceReportController>(
            qobject_cast<InvoiceReportController *>(screenMakers().value(kind)(data->books, kind)));
    };
    // Without the sales right a report opens on purchases; the cash kinds keep a new report's criteria.
    EXPECT_EQ(made(ScreenKind::invoicesReport)->options.kind, S::ReportedPaper::purchase);
    EXPECT_EQ(made(ScreenKind::cashOfAll)->options.kind, S::ReportedPaper::sale);
    EXPECT_TRUE(made(ScreenKind::profitWithoutTobacco)->options.withoutTaxedBySale);
    EXPECT_FALSE(made(ScreenKind::profitReport)->options.withoutTaxedBySale);
    EXPECT_EQ(made(ScreenKind::cashOfUser)->options.userId, data->session->me.id);
    EXPECT_FALSE(made(ScreenKind::cashOfAll)->options.userId.has_value());
    EXPECT_EQ(made(ScreenKind::cashOfCentre)->filter.costCentreId, u"c9"_s);
    EXPECT_FALSE(made(ScreenKind::cashOfAll)->filter.costCentreId.has_value());
    // The store cash report chooses its first store once it is on top.
    InvoiceReportController *store =
        show(screenMakers().value(ScreenKind::cashOfStore)(data->books, ScreenKind::cashOfStore));
    startOpened(ScreenKind::cashOfStore, store);
    testing_support::spinUntil([&] { return store->options.storeId.has_value(); }, 3000);
    EXPECT_EQ(store->options.storeId, u"s1"_s);
    EXPECT_EQ(chosenString(store->store), u"s1"_s);
    ASSERT_TRUE(load(*store));
    EXPECT_TRUE(contains(lastTarget(*data, "GET /invoice-reports/cashSummary"), "storeId=s1"));
    // A fresh copy of a loaded report loads again; one never loaded stays empty.
    auto copy = std::unique_ptr<ScreenController>(store->freshCopy());
    auto *loaded = qobject_cast<InvoiceReportController *>(copy.get());
    ASSERT_TRUE(loaded);
    testing_support::spinUntil([&] { return loaded->table.has_value(); }, 3000);
    EXPECT_TRUE(loaded->table.has_value());
    auto never = made(ScreenKind::invoicesReport);
    auto neverCopy = std::unique_ptr<ScreenController>(never->freshCopy());
    settleEvents();
    EXPECT_FALSE(qobject_cast<InvoiceReportController *>(neverCopy.get())->table.has_value());
}

TEST_P(InvoiceReportsTest, YearReportsTakeAYearFrom1900To2200) {
    company();
    // Opened without a year: the year of the filter's end, and January when that is not this year.
    kit::InvoiceReportOptions none;
    InvoiceReportController *screen = report(S::InvoiceReport::monthDays, none);
    EXPECT_EQ(screen->yearField->text(), u"2026"_s);
    EXPECT_EQ(screen->month->currentText(),
              kit::Day::today().year() == 2026 ? QString::number(kit::Day::today().month()) : u"1"_s);
    for (int at = 0; at < 12; ++at)
        EXPECT_EQ(screen->month->itemText(at), QString::number(at + 1)) << "Latin digits in both languages";
    saveScreenshot(screen, u"invoice-report-month-days"_s);
    struct Case {
        QString typed;
        std::optional<int> year; // none: refused
    };
    const QList<Case> cases = {
        {u"1899"_s, std::nullopt}, {u"1900"_s, 1900},         {u"2200"_s, 2200},
        {u"2201"_s, std::nullopt}, {u"١٩٩٩"_s, 1999},         {u" 2024 "_s, 2024},
        {u"abc"_s, std::nullopt},  {QString(), std::nullopt}, {u"20 24"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        data->server.clear();
        retype(screen->yearField, c.typed);
        // Return in the only field reloads.
        QTest::keyClick(screen->yearField, Qt::Key_Return);
        idle(*screen);
        const std::string sent = lastTarget(*data, "GET /invoice-reports/monthDays");
        if (c.year) {
            EXPECT_TRUE(contains(sent, "year=" + std::to_string(*c.year))) << sent;
            EXPECT_FALSE(contains(sent, "&from=")) << sent;
            EXPECT_TRUE(screen->message->text().isEmpty());
        } else {
            EXPECT_TRUE(sent.empty()) << sent;
            EXPECT_EQ(screen->message->text(), kit::text(u"error.invoice.yearRequired"));
        }
    }
    // F1 on a kind without further options only beeps.
    screen->search();
    EXPECT_FALSE(presentsSheet(screen));
}

TEST_P(InvoiceReportsTest, CustodyChoosesBetweenUntilADayAndAPeriod) {
    company({u"sales.view"_s}, false);
    InvoiceReportController *screen = report(S::InvoiceReport::custody);
    // Shown without salesmen too, starting on "choose".
    EXPECT_TRUE(screen->salesman->isVisible());
    EXPECT_EQ(screen->salesman->itemText(0), kit::text(u"invoiceReport.choose"));
    EXPECT_FALSE(screen->fromField->isEnabled());
    EXPECT_FALSE(screen->inputFields().contains(screen->fromField));
    ASSERT_TRUE(load(*screen));
    std::string sent = lastTarget(*data, "GET /invoice-reports/custody");
    EXPECT_FALSE(contains(sent, "&from=")) << sent;
    EXPECT_TRUE(contains(sent, "&to=2026-03-31")) << sent;
    // Choosing the period by mouse enables the from day and reloads with it.
    QComboBox *dates = screen->custodyDates();
    dates->setFocus();
    QTest::keyClick(dates, Qt::Key_Down);
    idle(*screen);
    EXPECT_TRUE(screen->fromField->isEnabled());
    EXPECT_TRUE(screen->inputFields().contains(screen->fromField));
    sent = lastTarget(*data, "GET /invoice-reports/custody");
    EXPECT_TRUE(contains(sent, "from=2026-01-01")) << sent;
    // A netSales report leaves its salesman out when the books have none.
    EXPECT_FALSE(report(S::InvoiceReport::netSales)->salesman->isVisible());
}

TEST_P(InvoiceReportsTest, TheFirstSortIsSentAndAChoiceReloadsAtOnce) {
    company();
    InvoiceReportController *screen = report(S::InvoiceReport::invoices);
    ASSERT_TRUE(load(*screen));
    EXPECT_TRUE(contains(lastTarget(*data, "GET /invoice-reports/invoices"), "sort=number"));
    EXPECT_EQ(screen->kinds->count(), 10);
    EXPECT_EQ(screen->kinds->itemText(0), kit::text(u"documentType.purchaseInvoice"));
    EXPECT_EQ(screen->kinds->currentText(), kit::text(u"documentType.salesInvoice"));
    // A popup chosen by mouse reloads with it.
    data->server.clear();
    screen->sort->setFocus();
    QTest::keyClick(screen->sort, Qt::Key_Down);
    idle(*screen);
    EXPECT_TRUE(contains(lastTarget(*data, "GET /invoice-reports/invoices"), "sort=date"));
    QTest::mouseClick(screen->descending, Qt::LeftButton);
    idle(*screen);
    EXPECT_TRUE(contains(lastTarget(*data, "GET /invoice-reports/invoices"), "descending=true"));
    // An empty answer shows an empty grid with the server's columns and no message.
    table = emptyTable;
    ASSERT_TRUE(load(*screen));
    EXPECT_TRUE(screen->shown.rows.isEmpty());
    EXPECT_EQ(screen->shown.columns().size(), 1);
    EXPECT_TRUE(screen->message->text().isEmpty());
}

TEST(InvoiceReportKinds, PaperKindsFollowThePermissions) {
    using P = S::ReportedPaper;
    using R = S::InvoiceReport;
    const QList<P> all = {P::purchase,   P::sale,    P::saleReturn, P::purchaseReturn, P::stockDisposal,
                          P::stockCount, P::stockIn, P::stockOut,   P::quotation,      P::supplierOrder};
    const QList<QString> every = {u"sales.view"_s, u"purchases.view"_s, u"stock.view"_s};
    struct Case {
        R report;
        QList<QString> rights;
        QList<P> kinds;
    };
    const QList<Case> cases = {
        {R::invoices, every, all},
        {R::lines, every, all},
        {R::items, every, all},
        {R::taxInvoices, every, {P::purchase, P::sale, P::saleReturn, P::purchaseReturn}},
        {R::itemYear, every, {P::purchase, P::sale, P::saleReturn, P::purchaseReturn}},
        {R::partyYear, every, {P::sale, P::purchase}},
        {R::invoices, {u"sales.view"_s}, {P::sale, P::saleReturn, P::quotation}},
        {R::partyYear, {u"sales.view"_s}, {P::sale}},
        {R::invoices, {u"stock.view"_s}, {P::stockDisposal, P::stockCount, P::stockIn, P::stockOut}},
        {R::invoices, {}, {}},
    };
    for (const Case &c : cases) {
        const auto can = [&c](const QString &key) { return c.rights.contains(key); };
        EXPECT_EQ(allowedKinds(c.report, can), c.kinds) << api::wire(c.report).toStdString();
    }
    // Every case has its word, the null one too, though it is never offered.
    EXPECT_EQ(documentKind(P::supplierOrder), u"supplierOrder"_s);
    EXPECT_EQ(documentKind(P::null), u"null"_s);
}

TEST_P(InvoiceReportsTest, WithoutAnyPaperTheKindsAreEmptyAndTheKindStays) {
    company({u"reports.view"_s});
    kit::InvoiceReportOptions options;
    options.kind = S::ReportedPaper::purchaseReturn;
    InvoiceReportController *screen = report(S::InvoiceReport::invoices, options);
    EXPECT_EQ(screen->kinds->count(), 0);
    ASSERT_TRUE(load(*screen));
    EXPECT_EQ(screen->options.kind, S::ReportedPaper::purchaseReturn);
    EXPECT_TRUE(contains(lastTarget(*data, "GET /invoice-reports/invoices"), "kind=purchaseReturn"));
}

TEST_P(InvoiceReportsTest, TheOptionsSheetChecksInItsOrderAndHandsBackItsCopy) {
    company();
    InvoiceReportController *screen = report(S::InvoiceReport::lines);
    testing_support::spinUntil([&] { return !screen->lists.isEmpty(); }, 3000);
    bindCommandKeys(*screen);
    QTest::keyClick(screen->itemField, Qt::Key_F1);
    auto *sheet = openSheet<InvoiceReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width(), 820);
    EXPECT_EQ(sheet->focusWidget(), sheet->account);
    saveScreenshot(sheet, u"invoice-report-options"_s);
    struct Case {
        const char *name;
        std::function<void()> type;
        QString error;                                                     // empty: accepted
        std::function<bool(const kit::InvoiceReportOptions &)> holds = {}; // when accepted
    };
    const auto field = [sheet](const char *name) { return sheet->typed.value(QString::fromLatin1(name)); };
    const QList<Case> cases = {
        {"seven digits", [&] { field("numberFrom")->setText(u"1234567"_s); }, QString(),
         [](const kit::InvoiceReportOptions &o) { return o.numberFrom == 1234567; }},
        {"eight digits", [&] { field("numberFrom")->setText(u"12345678"_s); },
         u"error.invoice.numberInvalid"_s},
        {"a sign and seven digits", [&] { field("numberTo")->setText(u"+1234567"_s); },
         u"error.invoice.numberInvalid"_s},
        {"negative, Arabic digits, spaces", [&] { field("numberFrom")->setText(u" -١٢ "_s); }, QString(),
         [](const kit::InvoiceReportOptions &o) { return o.numberFrom == -12; }},
        {"a lower bound above the upper",
         [&] {
             field("numberFrom")->setText(u"9"_s);
             field("numberTo")->setText(u"3"_s);
         },
         QString(), [](const kit::InvoiceReportOptions &o) { return o.numberFrom == 9 && o.numberTo == 3; }},
        {"letters as an amount", [&] { field("amountTo")->setText(u"abc"_s); },
         u"error.client.amountInvalid"_s},
        {"letters as the tax percent", [&] { field("tax")->setText(u"x%"_s); },
         u"error.client.amountInvalid"_s},
        {"an unknown account after good numbers", [&] { sheet->account->setText(u"nothing"_s); },
         u"error.account.unknown"_s},
        {"a bad number before an unknown account",
         [&] {
             sheet->account->setText(u"nothing"_s);
             field("numberFrom")->setText(u"x"_s);
         },
         u"error.invoice.numberInvalid"_s},
        {"an unknown supplier", [&] { sheet->supplier->setText(u"nothing"_s); }, u"error.account.unknown"_s},
        {"a party, a city with spaces, a list",
         [&] {
             sheet->account->setText(u"1.3"_s);
             sheet->city->setText(u"  Amman  "_s);
             sheet->listPickers.value(S::ItemListKind::group)->setCurrentIndex(1);
             field("amountFrom")->setText(u"1,250.5"_s);
         },
         QString(),
         [](const kit::InvoiceReportOptions &o) {
             return o.account && o.account->id == u"p1" && o.city == u"Amman" &&
                    o.lists.value(S::ItemListKind::group) == u"g1" && o.amountFrom &&
                    kit::Amount::api(*o.amountFrom) == u"1250.5";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (QLineEdit *each : sheet->typed)
            each->clear();
        sheet->account->clear();
        sheet->supplier->clear();
        c.type();
        try {
            const kit::InvoiceReportOptions applied = sheet->applied();
            EXPECT_TRUE(c.error.isEmpty());
            if (c.holds) {
                EXPECT_TRUE(c.holds(applied));
            }
        } catch (const kit::ServerError &error) {
            EXPECT_EQ(u"error."_s + error.code, c.error);
        }
    }
    // Confirmed with Return: the report takes the options, says more are chosen and reloads with them.
    data->server.clear();
    sheet->account->setFocus();
    QTest::keyClick(sheet->account, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    idle(*screen);
    ASSERT_TRUE(screen->options.account);
    EXPECT_EQ(screen->options.account->id, u"p1"_s);
    EXPECT_EQ(screen->more->text(), kit::text(u"stock.moreChosen"));
    const std::string sent = lastTarget(*data, "GET /invoice-reports/lines");
    EXPECT_TRUE(contains(sent, "accountId=p1") && contains(sent, "city=Amman")) << sent;
    // Reopened, it shows the account by its code and the amount as shown; Escape hands back nothing.
    screen->search();
    sheet = openSheet<InvoiceReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->account->text(), u"1.3"_s);
    EXPECT_EQ(sheet->typed.value(u"amountFrom"_s)->text(), u"1,250.500"_s);
    sheet->city->setText(u"Irbid"_s);
    QTest::keyClick(sheet, Qt::Key_Escape);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    EXPECT_EQ(screen->options.city, u"Amman"_s);
}

TEST_P(InvoiceReportsTest, TheOptionsSheetShowsTheFormsOfItsKind) {
    company();
    struct Case {
        S::InvoiceReport report;
        S::ReportedPaper kind;
        int width;
        QStringList shown; // of: payment, author, supervisor, converted, itemText, tax, withoutTaxedBySale
    };
    using R = S::InvoiceReport;
    using P = S::ReportedPaper;
    const QList<Case> cases = {
        {R::salesmen, P::sale, 460, {}},
        {R::profit, P::sale, 820, {u"author"_s, u"itemText"_s, u"withoutTaxedBySale"_s}},
        {R::custody, P::sale, 460, {u"itemText"_s}},
        {R::removedItems, P::sale, 820, {u"author"_s, u"itemText"_s}},
        {R::removedLines, P::sale, 820, {u"author"_s, u"supervisor"_s, u"itemText"_s}},
        {R::invoices, P::stockIn, 820, {u"payment"_s, u"author"_s, u"converted"_s}},
        {R::invoices, P::sale, 820, {u"payment"_s, u"author"_s}},
        {R::lines, P::quotation, 820, {u"payment"_s, u"author"_s, u"converted"_s, u"itemText"_s, u"tax"_s}},
        {R::taxInvoices, P::stockOut, 820, {u"payment"_s, u"author"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(api::wire(c.report).toStdString());
        kit::InvoiceReportOptions options;
        options.kind = c.kind;
        options.lists.insert(S::ItemListKind::unit, u"kept"_s);
        InvoiceReportOptionsView sheet(nullptr, c.report, options, {}, {}, data->books, [](auto) {});
        EXPECT_EQ(sheet.width(), c.width);
        EXPECT_TRUE(sheet.store || c.report == R::custody || c.report == R::removedItems ||
                    c.report == R::removedLines);
        EXPECT_EQ(sheet.salesman != nullptr, sheet.account != nullptr) << "the books have salesmen";
        const QMap<QString, bool> present = {
            {u"payment"_s, sheet.payment != nullptr},
            {u"author"_s, sheet.author != nullptr},
            {u"supervisor"_s, sheet.supervisor != nullptr},
            {u"converted"_s, sheet.converted != nullptr},
            {u"itemText"_s, sheet.itemText != nullptr},
            {u"tax"_s, sheet.typed.contains(u"tax"_s)},
            {u"withoutTaxedBySale"_s, sheet.flags.contains(u"withoutTaxedBySale"_s)}};
        for (auto it = present.cbegin(); it != present.cend(); ++it)
            EXPECT_EQ(it.value(), c.shown.contains(it.key())) << it.key().toStdString();
        // A kind without lists still gets its picker; choosing "all" drops that kind alone.
        if (sheet.itemText) {
            EXPECT_EQ(sheet.listPickers.size(), 7);
            EXPECT_EQ(sheet.applied().lists.value(S::ItemListKind::unit), QString());
        }
    }
    // A company without salesmen gets no salesman picker.
    company(everyRight(), false);
    InvoiceReportOptionsView plain(nullptr, S::InvoiceReport::invoices, {}, {}, {}, data->books, [](auto) {});
    EXPECT_FALSE(plain.salesman);
    EXPECT_TRUE(plain.account);
}

TEST_P(InvoiceReportsTest, RowsOpenTheirDocumentsItemsAndVouchers) {
    company();
    InvoiceReportController *screen = report(S::InvoiceReport::invoices);
    EXPECT_FALSE(command(*screen, u"toSale"_s)->isEnabled());
    ASSERT_TRUE(load(*screen));
    const auto enabled = [&](const char *id) {
        return command(*screen, QString::fromLatin1(id))->isEnabled();
    };
    // A sales invoice opens through the shell; the stock-out voucher becomes a sale, the stock-in a return.
    doubleClickRow(screen->shown, 0);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"salesInvoice v1"_s});
    EXPECT_FALSE(enabled("toSale"));
    screen->shown.reveal(1);
    EXPECT_TRUE(enabled("toSale"));
    EXPECT_FALSE(enabled("toReturn"));
    ASSERT_TRUE(runCommand(screen->commands(), u"toSale"_s));
    idle(*screen);
    screen->shown.reveal(2);
    EXPECT_FALSE(enabled("toSale"));
    ASSERT_TRUE(runCommand(screen->commands(), u"toReturn"_s));
    idle(*screen);
    EXPECT_EQ(shell.sales, (QStringList{u"o1"_s, u"i1"_s}));
    // The totals row links to nothing.
    screen->shown.reveal(4);
    EXPECT_FALSE(enabled("toSale"));
    EXPECT_FALSE(enabled("toReturn"));
    doubleClickRow(screen->shown, 4);
    settleEvents();
    EXPECT_EQ(shell.opened.size(), 1);
    // Without "sales.manage" no voucher is converted.
    company({u"sales.view"_s});
    screen = report(S::InvoiceReport::invoices);
    ASSERT_TRUE(load(*screen));
    screen->shown.reveal(1);
    EXPECT_FALSE(enabled("toSale"));
    // An item row opens its movement by F12 or double click, on a document row it is off.
    company();
    screen = report(S::InvoiceReport::classes);
    bindCommandKeys(*screen);
    ASSERT_TRUE(load(*screen));
    screen->shown.reveal(0);
    EXPECT_FALSE(enabled("itemMovement"));
    screen->shown.reveal(3);
    EXPECT_TRUE(enabled("itemMovement"));
    QTest::keyClick(screen->shown.table(), Qt::Key_F12);
    doubleClickRow(screen->shown, 3);
    settleEvents();
    EXPECT_EQ(shell.movements, (QStringList{u"it1"_s, u"it1"_s}));
}

TEST_P(InvoiceReportsTest, GoodsBecomeAReturnOrAStockVoucher) {
    company();
    kit::InvoiceReportOptions options;
    for (const S::AccountInfo &each : data->books->accounts())
        if (each.id == u"p1")
            options.account = each; // the customer
    options.salesmanId = u"m1"_s;
    options.storeId = u"s2"_s;
    InvoiceReportController *screen = report(S::InvoiceReport::lines, options);
    const auto enabled = [&](const char *id) {
        return command(*screen, QString::fromLatin1(id))->isEnabled();
    };
    EXPECT_FALSE(enabled("toReturn")) << "nothing loaded";
    table = emptyTable;
    ASSERT_TRUE(load(*screen));
    EXPECT_FALSE(enabled("toStockOut")) << "no rows";
    table = linkedTable;
    ASSERT_TRUE(load(*screen));
    ASSERT_TRUE(enabled("toReturn"));
    // The goods follow the bar as it reads now: it is read and loaded again first.
    retype(screen->itemField, u"مسامير"_s);
    data->server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"toReturn"_s));
    idle(*screen);
    const std::vector<std::string> sent = data->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(contains(sent[0], "GET /invoice-reports/lines?")) << sent[0];
    EXPECT_TRUE(contains(sent[1], "GET /invoice-reports/lines/goods?")) << sent[1];
    EXPECT_TRUE(contains(sent[1], "itemText=")) << sent[1];
    ASSERT_EQ(shell.invoices.size(), 1);
    const kit::InvoiceDraft &made = shell.invoices.first();
    EXPECT_EQ(made.kind, S::InvoiceKind::saleReturn);
    ASSERT_TRUE(made.party && made.salesman && made.store);
    EXPECT_EQ(made.party->id, u"p1"_s);
    EXPECT_EQ(made.salesman->id, u"m1"_s);
    EXPECT_EQ(made.store->id, u"s2"_s);
    EXPECT_EQ(made.date, data->books->workingDay());
    EXPECT_EQ(made.lines.first().code, u"A1"_s);
    // An inactive store gives way to the user's own, a salesman the books lack to none.
    screen->options.storeId = u"s3"_s;
    screen->options.salesmanId = u"gone"_s;
    screen->showOptions();
    ASSERT_TRUE(runCommand(screen->commands(), u"toStockOut"_s));
    idle(*screen);
    ASSERT_EQ(shell.vouchers.size(), 1);
    EXPECT_EQ(shell.vouchers.first().kind, S::StockVoucherKind::out);
    ASSERT_TRUE(shell.vouchers.first().store);
    EXPECT_EQ(shell.vouchers.first().store->id, u"s1"_s);
    EXPECT_FALSE(shell.vouchers.first().salesman.has_value());
    // A reload that fails asks for no goods.
    data->server.clear();
    data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path.rfind(reports, 0) == 0)
            return ScriptedReply::error(500, "server.error");
        return std::nullopt;
    });
    ASSERT_TRUE(runCommand(screen->commands(), u"toStockOut"_s));
    idle(*screen);
    EXPECT_EQ(data->sent().size(), 1u);
    EXPECT_EQ(shell.vouchers.size(), 1);
    EXPECT_FALSE(screen->message->text().isEmpty());
    saveScreenshot(screen, u"invoice-report-lines"_s);
}

UI_BOTH_LANGUAGES(InvoiceReportsTest);
