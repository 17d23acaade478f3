// The sales and purchase reports over the loopback server: each kind's bar, dates, options and zeros as the
// factory opens it, the year of the year reports, custody, the first sort and the paper kinds a user may see.
#include "ui/InvoiceReportsFixture.h"

using namespace invoice_reports_testing;

// One table drives the whole check: each kind is opened, its bar and days are compared before
// anything is asked, then it is loaded, its request and shown cells are read, and F1 is tried
// last. The order counts, since the check for a table not yet there has to come before the load.
TEST_P(InvoiceReportsTest, EveryKindOpensWithItsBarDatesOptionsAndZeros) {
    company();
    const kit::Day today = kit::Day::today();
    const kit::Day working = data->books->workingDay();
    const kit::ReportFilter standard = data->books->reportFilter();
    struct Case {
        ScreenKind kind;
        const char *report;
        // "both" shows the two fields and sends both days; "none" shows and sends neither;
        // "hidden" shows neither but sends both; "upTo" shows both with the from day disabled and
        // sends the end alone.
        const char *dates;    // "both", "none", "hidden", "upTo" (custody until a day)
        // The names are keys of the map of controls built in the loop. Whatever is not listed has
        // to be hidden, so an empty list means a bar without any of the twelve; a name missing
        // from that map is compared with nothing.
        QStringList controls; // the bar's controls shown, in no order
        bool options;         // F1 opens the sheet
        bool zeros;
        const char *screenshot = nullptr;
    };
    // Added to the rows whose bar has both controls. itemYear lists descending by itself, since
    // its bar has the direction without the choice of a sort.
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
        // Several kinds share one report, such as the seven that ask for profit, so the report's
        // name alone would not tell which row failed.
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        // Requests of the row before must be gone, or lastTarget could find one of them: four
        // kinds in a row ask for cashSummary and would match each other's.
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
        // Compares both ways, so a control that shows without being listed fails as well as a
        // listed one that stays hidden. monthDays, for one, must show year and month and hide the
        // other ten.
        for (auto it = controls.cbegin(); it != controls.cend(); ++it)
            EXPECT_EQ(it.value()->isVisible(), c.controls.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(screen->more->isVisible(), c.options);
        // A std::string, because == between two const char pointers would compare addresses
        // instead of the letters.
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
        // Read from the screen's filter and not from the fields, so the day is checked for kinds
        // that hide their dates as well: yearMonths holds today as its end though it shows and
        // sends none.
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
        // The cells below rest on these five rows: column 3 is a zero both in row 0, an ordinary
        // line, and in row 4, the totals. The assertion stops the test before they are read from a
        // shorter table.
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
        // The shell's list holds a plain pointer to the screen. Taken out first, it cannot be left
        // pointing at a deleted object when the next round opens its screen.
        shell.pushed.removeAll(screen);
        delete screen;
    }
}

// Screens from `made` are only constructed and not put on the shell, so what is read is what the
// factory itself set. The store cash report is shown and started, as it picks its store after
// opening.
TEST_P(InvoiceReportsTest, TheFactoryGivesEachKindItsOwnCriteria) {
    company({u"purchases.view"_s, u"stock.view"_s, u"reports.view"_s});
    // Each call makes a new screen, owned by the returned pointer. Used inside an expectation it
    // is destroyed at the end of that statement, so nothing carries over from one kind to the
    // next.
    const auto made = [&](ScreenKind kind) {
        return std::unique_ptr<InvoiceReportController>(
            qobject_cast<InvoiceReportController *>(screenMakers().value(kind)(data->books, kind)));
    };
    // Without the sales right a report opens on purchases; the cash kinds keep a new report's criteria.
    EXPECT_EQ(made(ScreenKind::invoicesReport)->options.kind, S::ReportedPaper::purchase);
    EXPECT_EQ(made(ScreenKind::cashOfAll)->options.kind, S::ReportedPaper::sale);
    EXPECT_TRUE(made(ScreenKind::profitWithoutTobacco)->options.withoutTaxedBySale);
    EXPECT_FALSE(made(ScreenKind::profitReport)->options.withoutTaxedBySale);
    // cashOfUser is tied to the user who is signed in. For cashOfAll the id stays unset, which
    // means no choice of user and not an empty id.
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

// One screen takes all the typed years in turn, so each case also starts from what the one before
// left behind: a valid year has to take away the message of a refused one.
TEST_P(InvoiceReportsTest, YearReportsTakeAYearFrom1900To2200) {
    company();
    // Opened without a year: the year of the filter's end, and January when that is not this year.
    kit::InvoiceReportOptions none;
    InvoiceReportController *screen = report(S::InvoiceReport::monthDays, none);
    EXPECT_EQ(screen->yearField->text(), u"2026"_s);
    // Depends on the day the test runs: in May 2026 the box has to show 5, on a day in 2027 it has
    // to show 1.
    EXPECT_EQ(screen->month->currentText(),
              kit::Day::today().year() == 2026 ? QString::number(kit::Day::today().month()) : u"1"_s);
    for (int at = 0; at < 12; ++at)
        EXPECT_EQ(screen->month->itemText(at), QString::number(at + 1)) << "Latin digits in both languages";
    saveScreenshot(screen, u"invoice-report-month-days"_s);
    struct Case {
        QString typed;
        std::optional<int> year; // none: refused
    };
    // Both ends of the range are valid, so 1900 and 2200 pass while 1899 and 2201 do not. Arabic
    // digits are read as numbers and blanks around the year are dropped, but a blank inside it, as
    // in 20 24, refuses the whole text.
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
            // The year goes out in Latin digits whatever was typed, so ١٩٩٩ is sent as 1999, and
            // it replaces the period: no from day goes along.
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
    // Until a day means that no start is sent. The screen still keeps the one it has, and sends it
    // below as soon as the period is chosen, without anyone typing it.
    EXPECT_FALSE(contains(sent, "&from=")) << sent;
    EXPECT_TRUE(contains(sent, "&to=2026-03-31")) << sent;
    // Choosing the period by mouse enables the from day and reloads with it.
    QComboBox *dates = screen->custodyDates();
    dates->setFocus();
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so a real key
    // makes the change. One step down leads from until a day to the period.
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
    // One step down moves from number, the sort sent first, to date. No load() follows: the
    // request has to come from the choice itself.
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

// allowedKinds needs only a report and a function that answers for a right, so it is tested
// without books, server or language.
TEST(InvoiceReportKinds, PaperKindsFollowThePermissions) {
    using P = S::ReportedPaper;
    using R = S::InvoiceReport;
    // Lists are equal only in the same order, so the cases pin the order of the choices as well;
    // partyYear puts sale before purchase, unlike the tax invoices.
    const QList<P> all = {P::purchase,   P::sale,    P::saleReturn, P::purchaseReturn, P::stockDisposal,
                          P::stockCount, P::stockIn, P::stockOut,   P::quotation,      P::supplierOrder};
    const QList<QString> every = {u"sales.view"_s, u"purchases.view"_s, u"stock.view"_s};
    struct Case {
        R report;
        QList<QString> rights;
        QList<P> kinds;
    };
    // Two limits meet in each row: what the report can take and what the rights allow. partyYear
    // takes sale and purchase, and with sales.view alone only sale is left. Without rights the
    // list is empty.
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

// With no kind on offer the box has no entry to read a choice from, and loading must not overwrite
// the kind the report was opened with. The request then carries that kind.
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

// TEST_P only declares the tests; they run once they are instantiated, which is done here for the
// suite. InvoiceReportKinds is a plain TEST and needs none.
UI_BOTH_LANGUAGES(InvoiceReportsTest);
