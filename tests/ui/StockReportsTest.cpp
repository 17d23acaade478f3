// The stock reports over the loopback server: each layout's load and columns, a fresh copy, the options
// form, the documents a report starts and a change of every item.
#include "ui/StockReportsFixture.h"
#include "AccountingUI/framework/Prompts.h"

using namespace stock_reports_testing;

// Opens the stock reports through the fixture, drives them by keys, clicks and commands, and
// checks what the screen shows against what the server was sent. Replies arrive while the event
// loop runs, so steps that send a request wait for their effect before it is judged. Request
// counts are read from the company's log, which lasts for the whole test unless it is cleared.
// Expected texts follow the language of the run.
TEST_P(StockReportsTest, OnlyTheItemsLayoutLoadsByItselfAndEachShowsItsColumns) {
    struct Case {
        S::StockLayout layout;
        const char *name;
        int columns;
        bool loadsItself;
        bool sendsFrom;
        bool sendsTo;
    };
    const QList<Case> cases = {
        {S::StockLayout::items, "items", 11, true, false, false},
        {S::StockLayout::asOf, "as-of", 11, false, false, true},
        {S::StockLayout::detailed, "detailed", 12, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one company, so the log is emptied to make the counts below those of
        // this layout alone.
        company->data.server.clear();
        StockReportController *screen = report(c.layout);
        EXPECT_EQ(screen->table.columns().size(), c.columns);
        EXPECT_EQ(screen->report.has_value(), c.loadsItself);
        EXPECT_EQ(sent("GET /stock/report"), c.loadsItself ? 1 : 0);
        // The other two layouts wait for F5, which must be pressed only after the check that
        // nothing was sent.
        if (!c.loadsItself) {
            QTest::keyClick(screen, Qt::Key_F5);
            spinUntil([&] { return screen->report.has_value(); }, 5000);
            idle(*screen);
        }
        ASSERT_TRUE(screen->report);
        const std::string query = lastQuery("/stock/report");
        // The same March period is given to each layout; items sends neither day, as-of only the
        // last, detailed both.
        EXPECT_EQ(query.find("from=") != std::string::npos, c.sendsFrom) << query;
        EXPECT_EQ(query.find("to=2026-03-31") != std::string::npos, c.sendsTo) << query;
        ASSERT_EQ(screen->table.rows.size(), 3);
        EXPECT_EQ(screen->table.cell(1, 0), u"B2"_s);
        EXPECT_EQ(screen->table.cell(1, 1), arabic() ? u"براغي"_s : u"Screws"_s);
        // Column 7 depends on the layout: here the wholesale price, whose zero is a real figure,
        // below the quantity sold, whose zero is left blank.
        if (c.layout == S::StockLayout::items) {
            EXPECT_EQ(screen->table.cell(0, 7), u"0.000"_s) << "a zero wholesale price shows";
        }
        if (c.layout == S::StockLayout::detailed) {
            EXPECT_EQ(screen->table.cell(0, 7), QString()) << "nothing sold shows empty";
            EXPECT_EQ(screen->table.cell(1, 7), u"2.000"_s);
        }
        EXPECT_EQ(screen->count.value->text(), u"3"_s);
        EXPECT_EQ(screen->value.value->text(), u"63.000"_s);
        saveScreenshot(screen, u"stock-report-"_s + QString::fromLatin1(c.name));
    }
}

// A copy must repeat the load only if its source had loaded. The as-of layout suits this because
// it does not load by itself, so each request counted here has a known cause.
TEST_P(StockReportsTest, AFreshCopyLoadsAgainOnlyWhatWasLoaded) {
    kit::StockOptions options;
    options.belowCost = true;
    StockReportController *screen = report(S::StockLayout::asOf, options);
    EXPECT_EQ(screen->more->text(), screen->t(u"stock.moreChosen"));
    // This copy is never pushed on the shell, so the test owns it and deletes it.
    std::unique_ptr<ScreenController> unloaded(screen->freshCopy());
    settleEvents();
    EXPECT_EQ(sent("GET /stock/report"), 0) << "a report never loaded is not loaded by its copy";
    QTest::keyClick(screen, Qt::Key_F5);
    spinUntil([&] { return screen->report.has_value(); }, 5000);
    idle(*screen);
    auto *copy = qobject_cast<StockReportController *>(screen->freshCopy());
    ASSERT_TRUE(copy);
    shell.push(copy);
    spinUntil([&] { return copy->report.has_value(); }, 5000);
    EXPECT_TRUE(copy->report);
    EXPECT_TRUE(copy->options.belowCost) << "the options travel with the copy";
    // One for F5 on the first screen and one the second copy sent without any key.
    EXPECT_EQ(sent("GET /stock/report"), 2);
}

TEST_P(StockReportsTest, OptionsFormReadsItsAmountsAndShowsTheMoreHint) {
    struct Case {
        const char *name;
        const char *typed;
        std::optional<const char *> expected; // none: refused
    };
    // A negative bound is taken for stock but refused for a purchase price and the tax. Blanks
    // around the number are dropped, a fourth decimal is refused, and Arabic digits with their
    // decimal sign are read, so ٣٫٥ gives 3.5.
    const QList<Case> cases = {
        {"stockFrom", "-5", "-5"},
        {"stockTo", " 12.5 ", "12.5"},
        {"purchaseFrom", "-5", std::nullopt},
        {"tax", "-1", std::nullopt},
        {"saleTo", "1.2345", std::nullopt},
        {"saleFrom", "٣٫٥", "3.5"},
        {"purchaseTo", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.typed + "'");
        const QString typed = QString::fromUtf8(c.typed);
        // Blank text goes first: its expected value is empty too, and the next check would take it
        // for a refusal, though it must return no amount without throwing.
        if (typed.isEmpty()) {
            EXPECT_FALSE(StockOptionsView::amount(QString::fromLatin1(c.name), typed)) << "blank is no bound";
            continue;
        }
        if (!c.expected) {
            EXPECT_THROW(StockOptionsView::amount(QString::fromLatin1(c.name), typed), kit::ServerError);
            continue;
        }
        EXPECT_EQ(StockOptionsView::amount(QString::fromLatin1(c.name), typed),
                  kit::Decimal::fromString(QString::fromLatin1(*c.expected)));
    }

    StockReportController *screen = report(S::StockLayout::items);
    EXPECT_EQ(screen->more->text(), QString());
    QTest::keyClick(screen, Qt::Key_F1);
    auto *form = openSheet<StockOptionsView>(*screen);
    ASSERT_TRUE(form);
    saveScreenshot(form, u"stock-options"_s);
    // A refused amount keeps the form open with its error.
    form->ranges[u"purchaseFrom"_s]->setText(u"-1"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(),
              screen->t.error(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s))));
    form->ranges[u"purchaseFrom"_s]->clear();
    QCheckBox *belowCost = form->conditions[u"belowCost"_s];
    belowCost->setFocus(Qt::TabFocusReason);
    QTest::keyClick(belowCost, Qt::Key_Space);
    ASSERT_TRUE(belowCost->isChecked());
    // The items layout has already loaded once by itself, so the wait looks for one request more
    // than before.
    const int before = sent("GET /stock/report");
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return sent("GET /stock/report") > before; }, 5000);
    idle(*screen);
    EXPECT_EQ(screen->more->text(), screen->t(u"stock.moreChosen"));
    EXPECT_NE(lastQuery("/stock/report").find("belowCost=true"), std::string::npos);
    EXPECT_TRUE(screen->options.belowCost);
}

// Calls documentStore directly with mixes of options. A strict choice needs one certain active
// store: the chosen one with no second store beside it, or the company's single store. Without
// strict, a chosen active store is kept even beside a second one, and no store or an inactive one
// falls back to s1.
TEST_P(StockReportsTest, DocumentsTakeTheStoreTheRulesAllow) {
    struct Case {
        const char *name;
        std::optional<QString> store;
        std::optional<QString> second;
        bool oneStore;
        bool strict;
        std::optional<QString> expected; // none: refused with "stock.storeUnknown"
    };
    const QList<Case> cases = {
        {"chosen store, strict", u"s1"_s, {}, false, true, u"s1"_s},
        {"no store, not strict", {}, {}, false, false, u"s1"_s},
        {"no store, strict, several stores", {}, {}, false, true, std::nullopt},
        {"no store, strict, one store", {}, {}, true, true, u"s1"_s},
        {"second store, strict", u"s2"_s, u"s1"_s, false, true, std::nullopt},
        {"second store, not strict", u"s2"_s, u"s1"_s, false, false, u"s2"_s},
        {"inactive store, strict", u"s3"_s, {}, false, true, std::nullopt},
        {"inactive store, not strict", u"s3"_s, {}, false, false, u"s1"_s},
    };
    StockReportController *screen = report(S::StockLayout::items);
    // Kept aside because the loop replaces the screen's own list; mid(0, 1) leaves s1 alone.
    const QList<S::StoreInfo> all = screen->stores;
    ASSERT_EQ(all.size(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->stores = c.oneStore ? all.mid(0, 1) : all;
        screen->options.storeId = c.store;
        screen->options.store2Id = c.second;
        if (!c.expected) {
            try {
                screen->documentStore(c.strict);
                ADD_FAILURE() << "a store was chosen";
            } catch (const kit::ServerError &error) {
                EXPECT_EQ(error.code, u"stock.storeUnknown"_s);
            }
            continue;
        }
        const std::optional<S::StoreInfo> chosen = screen->documentStore(c.strict);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, *c.expected);
    }
}

TEST_P(StockReportsTest, ACountFromTheAsOfLayoutIsDatedAtItsToDay) {
    kit::StockOptions options;
    options.storeId = u"s2"_s;
    StockReportController *screen = report(S::StockLayout::asOf, options);
    // command() gives nothing for a command the layout lacks, so a command waiting for data is
    // found but disabled, while the two below must be missing.
    EXPECT_FALSE(command(*screen, u"toCount"_s)->isEnabled()) << "nothing loaded";
    EXPECT_FALSE(command(*screen, u"toSale"_s)) << "the as-of layout counts and stocks in only";
    EXPECT_FALSE(command(*screen, u"change.discount"_s));
    QTest::keyClick(screen, Qt::Key_F5);
    spinUntil([&] { return screen->report.has_value(); }, 5000);
    idle(*screen);
    ASSERT_TRUE(runCommand(screen->commands(), u"toCount"_s));
    ASSERT_EQ(shell.vouchers.size(), 1);
    EXPECT_EQ(shell.vouchers[0].kind, S::StockVoucherKind::count);
    EXPECT_EQ(shell.vouchers[0].date, day("2026-03-31"));
    ASSERT_TRUE(shell.vouchers[0].store);
    EXPECT_EQ(shell.vouchers[0].store->id, u"s2"_s);

    // The items layout over every store: a sale has no store to take goods from, a purchase its own.
    StockReportController *items = report(S::StockLayout::items);
    ASSERT_TRUE(runCommand(items->commands(), u"toSale"_s));
    // Sales and purchases share the invoices list, so it must still be empty here for the size of
    // 1 below to mean the purchase.
    EXPECT_TRUE(shell.invoices.isEmpty());
    EXPECT_EQ(items->message->text(),
              items->t.error(std::make_exception_ptr(kit::ServerError(u"stock.storeUnknown"_s))));
    ASSERT_TRUE(runCommand(items->commands(), u"toPurchase"_s));
    ASSERT_EQ(shell.invoices.size(), 1);
    EXPECT_EQ(shell.invoices[0].kind, S::InvoiceKind::purchase);
    EXPECT_EQ(items->message->text(), QString());
    // A row opens the movement of its item.
    QWidget *rows = items->table.table()->viewport();
    // Row 1 counts from 0, so the click selects B2, whose item id is i2; F12 then acts on that
    // row.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier,
                      items->table.table()->visualRect(items->table.table()->model()->index(1, 1)).center());
    QTest::keyClick(items, Qt::Key_F12);
    EXPECT_EQ(shell.movements, QStringList{u"i2"_s});
}

// Covers both kinds of field a change can ask for: an amount typed into valueField and a choice
// from a picker. The report holds three items and the server claims to have changed two, so the
// number asked about and the number reported can't be confused.
TEST_P(StockReportsTest, AChangeOfEveryItemAsksFirstAndSaysWhatTheServerChanged) {
    StockReportController *screen = report(S::StockLayout::items);
    ASSERT_TRUE(runCommand(screen->commands(), u"change.discount"_s));
    auto *form = openSheet<ItemsChangeForm>(*screen);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->valueField);
    EXPECT_FALSE(form->picker);
    EXPECT_EQ(form->heading->text(), screen->t(u"item.changeAll", {{u"count"_s, u"3"_s}}));
    saveScreenshot(form, u"stock-items-change"_s);
    struct Refused {
        const char *typed;
        const char16_t *code;
    };
    // 150 is a readable amount but too much for a discount percent, so it gets a code of its own;
    // a negative or blank text fails as an amount. The same form serves all three, so each refusal
    // must leave it open.
    for (const Refused &r :
         {Refused{"150", u"client.discountInvalid"}, Refused{"-2", u"client.amountInvalid"},
          Refused{"  ", u"client.amountInvalid"}}) {
        SCOPED_TRACE(r.typed);
        retype(form->valueField, QString::fromLatin1(r.typed));
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(form->error(),
                  screen->t.error(std::make_exception_ptr(kit::ServerError(QString::fromUtf16(r.code)))));
    }
    // Declining the question sends nothing and keeps the form.
    retype(form->valueField, u" 12.5 "_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    Alert *question = shownAlert(*form);
    ASSERT_TRUE(question);
    // The question shows the amount with three decimals, 12.500, while the request below carries
    // it trimmed, as 12.5.
    EXPECT_EQ(question->messageLabel()->text(),
              screen->t(u"item.changeQuestion", {{u"field"_s, screen->t(u"item.discountPercent")},
                                                 {u"value"_s, u"12.500"_s},
                                                 {u"count"_s, u"3"_s}}));
    answerAlert(*form, false);
    EXPECT_EQ(company->count("POST", "/items/change"), 0);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    answerAlert(*form, true);
    spinUntil([&] { return !screen->message->text().isEmpty(); }, 5000);
    idle(*screen);
    EXPECT_EQ(
        company->body("POST", "/items/change"),
        QJsonDocument::fromJson(R"({"itemIds":["i1","i2","i3"],"what":"discount","value":"12.5"})").object());
    EXPECT_EQ(screen->message->text(), screen->t(u"item.changed", {{u"count"_s, u"2"_s}}))
        << "the server's count, not the ids sent";
    // Closed forms may still be children of the screen, so visibility is checked and not their
    // absence.
    for (ItemsChangeForm *closed : screen->findChildren<ItemsChangeForm *>())
        EXPECT_FALSE(closed->isVisible());

    // A list field asks with "no entry" when the picker stays at "-".
    ASSERT_TRUE(runCommand(screen->commands(), u"change.group"_s));
    form = openSheet<ItemsChangeForm>(*screen);
    ASSERT_TRUE(form && form->picker);
    // The company's lists hold a unit and a group; only the group belongs in this picker.
    EXPECT_EQ(form->picker->count(), 2) << "\"-\" and the one group";
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    question = shownAlert(*form);
    ASSERT_TRUE(question);
    EXPECT_NE(question->messageLabel()->text().indexOf(screen->t(u"item.noEntry")), -1);
    answerAlert(*form, false);
}

UI_BOTH_LANGUAGES(StockReportsTest);
