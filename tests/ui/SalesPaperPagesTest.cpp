// The sales papers over the loopback server: the sale-button page card and the quick sale's view of its
// buttons, and the report that lists each paper and opens its cards (instantiated in SalesPapersTest.cpp).
#include "ui/SalesPapersFixture.h"

using namespace sales_papers_testing;

// ---- the sale-button page

TEST_P(SalesPapersTest, AButtonRowTakesASearchMatchOnlyOnceConfirmedAndNineButtonsMakeTwoRows) {
    books();
    auto *card = show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(8))));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.10.21"_s) + u" Drinks"_s);
    // The editor works on the card's draft: a row added here appears in draft.buttons at the same
    // index.
    RowsEditor &buttons = *card->pages[0].editors[0];
    ASSERT_EQ(buttons.rows.size(), 8);
    edit(*card);

    // A text that is no item's code: the one item its search finds is shown first, taken when the user
    // saves the row again; several found, or none, are refused outright.
    struct Typed {
        QString code;
        const char *error;
        QMap<QString, QString> args;
    };
    // The order matters: the last text finds a single item, and the form then waits for the second
    // confirmation given below. The refused texts come before it and leave nothing pending.
    const QList<Typed> typed = {
        {u"oil"_s, "client.chooseItem", {{u"code"_s, u"oil"_s}}},
        {u"dead"_s, "item.unknown", {{u"code"_s, u"dead"_s}}},
        {u"brk"_s, "item.confirmFound", {{u"code"_s, u"200"_s}, {u"name"_s, named("فحمات", "فحمات EN")}}},
    };
    QTest::mouseClick(buttons.add, Qt::LeftButton);
    // A guarded pointer becomes null if the form is deleted on closing, so it can still be asked
    // about afterwards.
    QPointer<RowForm> form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->input(2)) << "prices are not asked";
    for (const Typed &each : typed) {
        retype(form->input(0), each.code);
        confirm(form);
        ASSERT_FALSE(closed(form)) << each.code.toStdString();
        EXPECT_EQ(form->error(), errorText(each.error, each.args)) << each.code.toStdString();
    }
    saveScreenshot(form, u"button-page-confirm"_s);
    EXPECT_EQ(buttons.rows.size(), 8) << "nothing is taken before the user confirms";
    // Typing a caption between the two confirmations does not drop the match that was shown: the
    // second one still takes item i2.
    retype(form->input(4), u"Pads"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(card->draft.buttons.size(), 9);
    EXPECT_EQ(card->draft.buttons[8].itemId, u"i2"_s);
    EXPECT_EQ(card->draft.buttons[8].displayName, u"Pads"_s);
    // Clearing a caption leaves the button without one.
    ASSERT_TRUE(closed(fillRow(*card, buttons, {{4, QString()}}, 8)));
    // The caption is optional, and a cleared input leaves it without a value instead of holding an
    // empty text.
    EXPECT_FALSE(card->draft.buttons[8].displayName);
    saveScreenshot(card, u"button-page"_s);

    // The reply has to be scripted before the save asks for it. Its nine buttons are what the view
    // below shows.
    data->reply("PUT " + pagesPath + "/p1", ScriptedReply::json(200, pageJson(9)));
    save(*card);
    const std::string body = lastSentBody(*data, "PUT");
    // The match begins at the last button's opening brace, so a caption sent inside that button
    // would break it.
    EXPECT_NE(body.find(R"({"code":"200","itemId":"i2"}],"name":"Drinks"},"version":2})"), std::string::npos)
        << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();

    // The quick sale's view of the saved page: eight buttons, then one as wide in a second row, right
    // under the page tabs however much room its owner has.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *view = new SaleButtonsView;
    column->addWidget(view);
    applyLayoutDirection(&window);
    showWindow(&window, {900, 320});
    view->setPages({*card->saved});
    settleLayout(&window);
    ASSERT_EQ(view->buttons().size(), 9);
    // Positions are taken relative to the window, so buttons and tabs can be compared whatever
    // their parents are.
    const auto at = [&](int i) { return view->buttons()[i]->mapTo(&window, QPoint(0, 0)); };
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(at(i).y(), at(0).y()) << i;
    EXPECT_GT(at(8).y(), at(0).y());
    EXPECT_EQ(at(8).x(), at(0).x()) << "the second row starts where the first does";
    EXPECT_EQ(view->buttons()[8]->width(), view->buttons()[0]->width());
    // The lower edge of the tabs, from which the gap of at most 12 pixels to the first row is
    // measured.
    const int tabsEnd = view->tabs()->mapTo(&window, QPoint(0, view->tabs()->height())).y();
    EXPECT_LE(at(0).y() - tabsEnd, 12) << "no room between the tabs and their buttons";
    view->enableButtons(true);
    saveScreenshot(&window, u"quick-sale-buttons"_s);
}

TEST_P(SalesPapersTest, EachCardExportsItsOwnSavedPaper) {
    books();
    // Pairs each card with the server path of its paper; the path ends in the paper's id, which
    // also names the exported file.
    const QList<std::pair<CardBase *, std::string>> cards = {
        {show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute))),
         routesPath + "/r1"},
        {show(new ExchangeController(
             data->books,
             parsed<S::ExchangeView>(R"({"id":"e1","version":1,"number":3,"date":"2026-01-10",)"
                                     R"("customerId":"a11","salesmanId":"a21","old":[],"new":[]})"))),
         exchangesPath + "/e1"},
        {show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(1)))),
         pagesPath + "/p1"},
    };
    QTemporaryDir folder;
    for (const auto &[card, path] : cards) {
        SCOPED_TRACE(path);
        data->reply("GET " + path + "/file", ScriptedReply::file("text/csv", "no\n1\n"));
        // The last part of the path names the file, so a path ending in /e1 gives e1.xlsx and the
        // three exports cannot be mistaken for one another.
        const QString chosen = folder.filePath(QString::fromStdString(path).section(u'/', -1) + u".xlsx"_s);
        // Answers in place of a file dialog. The path is captured by value, so the callback does
        // not depend on this round's local variable.
        card->askSavePath = [chosen](FileType, QString) { return chosenPath(chosen); };
        ASSERT_TRUE(runCommand(card->commands(), u"excel"_s));
        // The file may exist before the command has finished, so the card must also be idle before
        // the next round.
        testing_support::spinUntil([&] { return QFile::exists(chosen) && !card->isBusy; }, 3000);
        EXPECT_TRUE(QFile::exists(chosen));
        // The scripted reply is plain text whatever is asked, so the requested format can be seen
        // in the query alone.
        EXPECT_NE(lastSentQuery(*data, path + "/file").find("format=xlsx"), std::string::npos);
    }
}

// ---- the papers report

TEST_P(SalesPapersTest, EachPapersReportListsItsPapersAndItsRowsOpenTheirCards) {
    // One kind of paper: the last part of its path, the card type its rows link to, and the text
    // key of its title.
    struct Case {
        S::SalesPaper paper;
        const char *wire;
        const char *type;
        const char *title;
    };
    const QList<Case> cases = {
        {S::SalesPaper::routes, "routes", "salesRoute", "map.4.49"},
        {S::SalesPaper::exchanges, "exchanges", "exchange", "map.4.50"},
        {S::SalesPaper::buttonPages, "buttonPages", "buttonPage", "map.10.21"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        books();
        const std::string path = papersPath + c.wire;
        // Scripted before the report is shown, because the report loads by itself. The type is put
        // into the table's text, so the row's link names the card of this case.
        data->reply(
            "GET " + path,
            ScriptedReply::json(
                200, QString::fromLatin1(papersTable).arg(QString::fromLatin1(c.type)).toStdString()));
        // Of the three reports, just the exchanges one shows the day inputs.
        const bool days = c.paper == S::SalesPaper::exchanges;
        auto *report = show(new SalesPapersController(data->books, c.paper), {1000, 420});
        testing_support::spinUntil([&] { return report->table.has_value(); }, 3000);
        idle(*report);
        EXPECT_EQ(report->screenTitle(), kit::text(QString::fromLatin1(c.title)));
        EXPECT_EQ(report->first->isVisible(), days);
        EXPECT_TRUE(report->text->hasFocus()) << "the search takes the keys after the first load";
        ASSERT_EQ(report->shown.rows.size(), 2) << "no totals row";
        EXPECT_EQ(report->shown.texts(0), (QStringList{u"1"_s, u"Sami"_s, u"05/03/2026"_s, u"25"_s}))
            << "an amount as the server wrote it";
        EXPECT_FALSE(report->shown.rows[0].isStrong);
        EXPECT_EQ(report->shown.cell(1, 2), QString()) << "a text that is no day shows nothing";
        EXPECT_EQ(report->shown.cell(1, 3), u"abc"_s);
        const QList<Grid::Column> columns = report->shown.columns();
        EXPECT_EQ(columns[0].width, 70);
        EXPECT_EQ(columns[2].width, 84);
        EXPECT_EQ(columns[3].width, 70);
        saveScreenshot(report, u"sales-papers-"_s + QString::fromLatin1(c.wire));
        // The row without a link is clicked first, so anything it opened would stand in the list
        // before the expected entry.
        for (int row : {1, 0})
            doubleClickRow(report->shown, row);
        EXPECT_EQ(shell.opened, QStringList{QString::fromLatin1(c.type) + u" x1"_s})
            << "only a row with a link opens";
        // The shell is shared by the cases, so an entry left here would fail the next one.
        shell.opened.clear();

        // Spaces alone send no text; an exchange's first day alone sends only that day.
        retype(report->text, u"   "_s);
        // Typed day first: 01022026 is sent as 2026-02-01.
        if (days)
            retype(report->first, u"01022026"_s);
        QTest::keyClick(report->text, Qt::Key_Return);
        idle(*report);
        const std::string query = lastSentQuery(*data, path);
        EXPECT_EQ(query.find("text="), std::string::npos) << query;
        EXPECT_EQ(query.find("to="), std::string::npos) << query;
        // Compares two truths: the day must be in the query for exchanges and absent for the other
        // papers.
        EXPECT_EQ(query.find("from=2026-02-01") != std::string::npos, days) << query;

        // The copy is not shown or given an owner here, so the test deletes it. The checks before
        // that do not stop the test, so the deletion is reached.
        auto *copy = static_cast<SalesPapersController *>(report->freshCopy());
        EXPECT_EQ(copy->first->day(), report->first->day());
        testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
        EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
        delete copy;
    }
}

TEST_P(SalesPapersTest, ACardsViewBringsItsPapersReportForwardOrPushesOne) {
    books();
    // An empty table is enough, since this test looks at which report comes up and not at its
    // rows.
    data->reply("GET " + papersPath + "routes",
                ScriptedReply::json(200, R"({"title":"T","columns":[],"rows":[]})"));
    auto *routes = show(new SalesPapersController(data->books, S::SalesPaper::routes));
    auto *card = show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute)));
    auto *page = show(new ButtonPageController(data->books, parsed<S::ButtonPageView>(pageJson(1))));
    // Counted after the three screens are shown, so that the later difference comes from the view
    // commands alone.
    const qsizetype before = shell.pushed.size();
    // The card's window is made active before the key is sent to it, as a shortcut depends on the
    // active window.
    QApplication::setActiveWindow(card->window());
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    EXPECT_EQ(shell.broughtForward, 1) << "the routes report on the tab comes forward";
    EXPECT_EQ(shell.pushed.size(), before);
    // The same command is run by name here, where the card above used its key.
    ASSERT_TRUE(runCommand(page->commands(), u"view"_s));
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1) << "no report of pages yet: one is pushed";
    // The cast gives null if the pushed screen is gone or of another type, so the assert must come
    // before its paper is read.
    auto *pages = qobject_cast<SalesPapersController *>(shell.pushed.last().data());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->paper, S::SalesPaper::buttonPages);
    EXPECT_NE(pages, routes);
}
