// The sales and purchase reports' options sheet, and their rows made documents, items and new vouchers,
// over the loopback server.
#include "ui/InvoiceReportsFixture.h"

using namespace invoice_reports_testing;

// Each case types into one open sheet and calls applied() directly, without closing it. What the
// last case leaves behind is then confirmed with Return, and a second sheet is left with Escape.
TEST_P(InvoiceReportsTest, TheOptionsSheetChecksInItsOrderAndHandsBackItsCopy) {
    company();
    InvoiceReportController *screen = report(S::InvoiceReport::lines);
    // report() waits for the stores but not for the item lists. The last case picks entry 1 of the
    // group picker, so the lists must have arrived before the sheet is built from them.
    testing_support::spinUntil([&] { return !screen->lists.isEmpty(); }, 3000);
    bindCommandKeys(*screen);
    QTest::keyClick(screen->itemField, Qt::Key_F1);
    auto *sheet = openSheet<InvoiceReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width(), 820);
    EXPECT_EQ(sheet->focusWidget(), sheet->account);
    saveScreenshot(sheet, u"invoice-report-options"_s);
    // type fills the fields, and error is the full text key, "error." prefix included. A case with
    // an error needs no holds, since applied() is expected to throw before there is a copy to look
    // at.
    struct Case {
        const char *name;
        std::function<void()> type;
        QString error;                                                     // empty: accepted
        std::function<bool(const kit::InvoiceReportOptions &)> holds = {}; // when accepted
    };
    // A name the sheet does not have gives a null pointer from value(), and the setText() call on
    // it would crash. The names must therefore match the keys of typed exactly.
    const auto field = [sheet](const char *name) { return sheet->typed.value(QString::fromLatin1(name)); };
    // The lambdas hold sheet and field by reference and run later, in the loop below, so both must
    // outlive the list. Keep the accepted case with the party, city and list last: the steps after
    // the loop confirm what it typed.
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
             // Reversed bounds are neither refused nor swapped: 9 and 3 come back as 9 and 3.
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
             // Both fields are wrong here, and the number's error is the one expected. This pins
             // the order of the checks: numbers first, then accounts.
             sheet->account->setText(u"nothing"_s);
             field("numberFrom")->setText(u"x"_s);
         },
         u"error.invoice.numberInvalid"_s},
        {"an unknown supplier", [&] { sheet->supplier->setText(u"nothing"_s); }, u"error.account.unknown"_s},
        {"a party, a city with spaces, a list",
         [&] {
             // 1.3 is the code of customer p1 in the fixture's accounts, so the typed code has to
             // be resolved to an account with that id.
             sheet->account->setText(u"1.3"_s);
             sheet->city->setText(u"  Amman  "_s);
             // Entry 0 stands for no choice, so entry 1 is g1, the one group in the fixture's
             // lists.
             sheet->listPickers.value(S::ItemListKind::group)->setCurrentIndex(1);
             // The thousands separator is accepted on input and gone from the value: "1,250.5" is
             // sent as "1250.5".
             field("amountFrom")->setText(u"1,250.5"_s);
         },
         QString(),
         [](const kit::InvoiceReportOptions &o) {
             return o.account && o.account->id == u"p1" && o.city == u"Amman" &&
                    o.lists.value(S::ItemListKind::group) == u"g1" && o.amountFrom &&
                    kit::Amount::api(*o.amountFrom) == u"1250.5";
         }},
    };
    // The typed fields and both accounts are emptied before each case, so that an earlier bad
    // value can't cause a later error. The city and the list pickers are not reset, which does no
    // harm while the last case alone sets them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (QLineEdit *each : sheet->typed)
            each->clear();
        sheet->account->clear();
        sheet->supplier->clear();
        c.type();
        // Both outcomes are checked. A case that should fail but returns is caught by the
        // empty-error check, and one that should pass but throws is caught in the handler, where
        // its empty error matches no key.
        try {
            const kit::InvoiceReportOptions applied = sheet->applied();
            EXPECT_TRUE(c.error.isEmpty());
            if (c.holds) {
                EXPECT_TRUE(c.holds(applied));
            }
        } catch (const kit::ServerError &error) {
            // The exception's code has no prefix: "account.unknown" becomes
            // "error.account.unknown" before it is compared.
            EXPECT_EQ(u"error."_s + error.code, c.error);
        }
    }
    // Confirmed with Return: the report takes the options, says more are chosen and reloads with them.
    data->server.clear();
    // Return is pressed in a field of the sheet, which still holds the last case's account, city,
    // group and amount.
    sheet->account->setFocus();
    QTest::keyClick(sheet->account, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    idle(*screen);
    ASSERT_TRUE(screen->options.account);
    EXPECT_EQ(screen->options.account->id, u"p1"_s);
    EXPECT_EQ(screen->more->text(), kit::text(u"stock.moreChosen"));
    // The recorded requests were cleared before Return, so a match here can only come from the
    // reload that the confirmed sheet started.
    const std::string sent = lastTarget(*data, "GET /invoice-reports/lines");
    EXPECT_TRUE(contains(sent, "accountId=p1") && contains(sent, "city=Amman")) << sent;
    // Reopened, it shows the account by its code and the amount as shown; Escape hands back nothing.
    screen->search();
    sheet = openSheet<InvoiceReportOptionsView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->account->text(), u"1.3"_s);
    // The amount typed as 1,250.5 comes back with its separator and three decimals, so the text is
    // formatted anew from the stored value.
    EXPECT_EQ(sheet->typed.value(u"amountFrom"_s)->text(), u"1,250.500"_s);
    sheet->city->setText(u"Irbid"_s);
    QTest::keyClick(sheet, Qt::Key_Escape);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    // Irbid was typed into the sheet's own copy. The screen still has Amman from the confirmed
    // sheet, which shows that edits don't reach its options before confirmation.
    EXPECT_EQ(screen->options.city, u"Amman"_s);
}

// The view is built directly from a report and a paper kind, with no screen behind it, and the
// controls it made are compared with the table below.
TEST_P(InvoiceReportsTest, TheOptionsSheetShowsTheFormsOfItsKind) {
    company();
    struct Case {
        S::InvoiceReport report;
        S::ReportedPaper kind;
        int width;
        // A control missing from this list must be absent from the sheet, so a new optional
        // control has to be added both here and to the map in the loop.
        QStringList shown; // of: payment, author, supervisor, converted, itemText, tax, withoutTaxedBySale
    };
    using R = S::InvoiceReport;
    using P = S::ReportedPaper;
    // The paper kind matters as well as the report: invoices of stockIn show the converted choice,
    // while invoices of sale do not.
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
        // No list with the id "kept" is offered to the sheet, so its unit picker can't select it.
        // The check at the end of the loop expects the applied copy to have lost it.
        options.lists.insert(S::ItemListKind::unit, u"kept"_s);
        InvoiceReportOptionsView sheet(nullptr, c.report, options, {}, {}, data->books, [](auto) {});
        EXPECT_EQ(sheet.width(), c.width);
        // This reads one way: every other report must have a store picker, while for these three
        // its presence is left open.
        EXPECT_TRUE(sheet.store || c.report == R::custody || c.report == R::removedItems ||
                    c.report == R::removedLines);
        // The two pickers come and go together here, but only because company() added a salesman
        // by default. Without one in the books the account picker would stand alone, as checked at
        // the end.
        EXPECT_EQ(sheet.salesman != nullptr, sheet.account != nullptr) << "the books have salesmen";
        const QMap<QString, bool> present = {
            {u"payment"_s, sheet.payment != nullptr},
            {u"author"_s, sheet.author != nullptr},
            {u"supervisor"_s, sheet.supervisor != nullptr},
            {u"converted"_s, sheet.converted != nullptr},
            {u"itemText"_s, sheet.itemText != nullptr},
            {u"tax"_s, sheet.typed.contains(u"tax"_s)},
            {u"withoutTaxedBySale"_s, sheet.flags.contains(u"withoutTaxedBySale"_s)}};
        // The comparison runs over all seven names, so an unexpected control fails the case just
        // as a missing one does.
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
    // data was replaced by the company() call above, so this sheet reads books that have no
    // salesman.
    InvoiceReportOptionsView plain(nullptr, S::InvoiceReport::invoices, {}, {}, {}, data->books, [](auto) {});
    EXPECT_FALSE(plain.salesman);
    EXPECT_TRUE(plain.account);
}

// The row numbers follow linkedTable: 0 is the sales invoice v1, 1 the stock-out o1, 2 the
// stock-in i1, 3 the item it1 and 4 the totals.
TEST_P(InvoiceReportsTest, RowsOpenTheirDocumentsItemsAndVouchers) {
    company();
    InvoiceReportController *screen = report(S::InvoiceReport::invoices);
    EXPECT_FALSE(command(*screen, u"toSale"_s)->isEnabled());
    ASSERT_TRUE(load(*screen));
    // screen is captured by reference, so the same lambda goes on to test the new screens assigned
    // to it further down.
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
    // Both commands reach the shell through openSale() with the voucher's id, so the order of the
    // ids tells the sale from the return.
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
    // The new company has its own books and rights, so a new screen is needed. Row 1 is the same
    // stock-out voucher that could be converted above, which leaves the missing right as the
    // difference.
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
    // One entry comes from F12 and one from the double click.
    EXPECT_EQ(shell.movements, (QStringList{u"it1"_s, u"it1"_s}));
}

// Goods are asked for the whole report rather than for one row, so the commands depend on a loaded
// table that has rows.
TEST_P(InvoiceReportsTest, GoodsBecomeAReturnOrAStockVoucher) {
    company();
    kit::InvoiceReportOptions options;
    // The options hold the whole account, not just its id, so it is looked up in the books that
    // company() has made.
    for (const S::AccountInfo &each : data->books->accounts())
        if (each.id == u"p1")
            options.account = each; // the customer
    options.salesmanId = u"m1"_s;
    // s2 is chosen because it differs from the user's own store s1. A draft that ignored the
    // option would then be noticed.
    options.storeId = u"s2"_s;
    InvoiceReportController *screen = report(S::InvoiceReport::lines, options);
    const auto enabled = [&](const char *id) {
        return command(*screen, QString::fromLatin1(id))->isEnabled();
    };
    EXPECT_FALSE(enabled("toReturn")) << "nothing loaded";
    // The server's handler reads this member at each request, so changing it changes the next load
    // without a new company.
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
    // The count is exact because the record was cleared just before the command: one reload, then
    // one request for the goods.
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
    // The draft is dated with the books' working day, not with the end of the report's period.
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
    // The id "gone" belongs to no account, so the draft is still made, with its salesman left
    // empty.
    EXPECT_FALSE(shell.vouchers.first().salesman.has_value());
    // A reload that fails asks for no goods.
    data->server.clear();
    // This answers the report paths with an error in place of the fixture's table. Other paths get
    // nullopt and keep their own replies.
    data->onRequest([](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path.rfind(reports, 0) == 0)
            return ScriptedReply::error(500, "server.error");
        return std::nullopt;
    });
    ASSERT_TRUE(runCommand(screen->commands(), u"toStockOut"_s));
    idle(*screen);
    // The single request is the failed reload. The voucher count below stays at 1, the one made
    // before the failure.
    EXPECT_EQ(data->sent().size(), 1u);
    EXPECT_EQ(shell.vouchers.size(), 1);
    EXPECT_FALSE(screen->message->text().isEmpty());
    saveScreenshot(screen, u"invoice-report-lines"_s);
}
