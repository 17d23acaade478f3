// The sales papers over the loopback server: the sales route card with its customers and the exchange
// card with its two lists (the sale-button pages and the papers report are in SalesPaperPagesTest.cpp).
#include "ui/SalesPapersFixture.h"

using namespace sales_papers_testing;

// ---- the sales route

TEST_P(SalesPapersTest, ARouteKeepsACustomerTheChartLacksUntilItsRowIsRemoved) {
    books();
    auto *card = show(new SalesRouteController(data->books, parsed<S::SalesRouteView>(savedRoute)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.49"_s));
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"salesRoute"_s, u"r1"_s}));
    // The label CardBase::place is hidden by the place() method of a class derived from it, so it
    // is reached by its qualified name. It is empty for a saved route, while a new one shows its
    // status there.
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
    EXPECT_EQ(fieldOf(*card, u"route.number"_s)->comboBox()->currentText(),
              kit::text(u"route.one"_s, {{u"number"_s, u"4"_s}}));
    RowsEditor &customers = *card->pages[0].editors[0];
    EXPECT_EQ(customers.grid.columns().size(), 2) << "the account id is never shown";
    // One row for each saved id: the repeated a11 is not merged and the unknown account is not
    // dropped.
    ASSERT_EQ(customers.grid.rows.size(), 4);
    EXPECT_EQ(customers.grid.rows[1].cells, (QStringList{QString(), kit::text(u"route.unknownCustomer"_s)}));
    EXPECT_EQ(customers.grid.rows[3].cells, (QStringList{u"1.1"_s, named("الصندوق", "Cash")}));
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_TRUE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"sales-route"_s);

    // A typed text takes the account of its code, else the one account its search finds.
    edit(*card);
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << "not while editing: " << id;
    struct Typed {
        QString text;
        const char *error; // none: taken
    };
    // The refused texts come first because the form stays open after each and is typed into again;
    // the one that is taken closes it, so it must stand last. It adds a12 to the route.
    const QList<Typed> typed = {
        {u"1"_s, "client.chooseAccount"}, // Cash and Arab Bank both begin so
        {u"zzz"_s, "account.unknown"},
        {u"1"_s, "client.chooseAccount"},
        {u"bank"_s, nullptr},
    };
    QTest::mouseClick(customers.add, Qt::LeftButton);
    QPointer<RowForm> form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->input(1)) << "the name is only shown";
    for (const Typed &each : typed) {
        retype(form->input(0), each.text);
        confirm(form);
        if (each.error) {
            // This has to stop the test before the next line, which reads the error from the form
            // and would have none to read once it closed.
            ASSERT_FALSE(closed(form)) << each.text.toStdString();
            EXPECT_EQ(form->error(), errorText(each.error)) << each.text.toStdString();
        }
    }
    ASSERT_TRUE(closed(form));
    // The form offers the accounts its text finds; the exact code wins over the others.
    QTest::mouseClick(customers.add, Qt::LeftButton);
    form = openSheet<RowForm>(*card);
    ASSERT_TRUE(form);
    retype(form->input(0), u"1"_s);
    // The offers arrive after the typing, so the test waits for them; the 2 are the accounts whose
    // codes begin with 1. Nothing is confirmed, and the cancel below adds no row.
    testing_support::spinUntil([&] { return form->found.size() == 2; }, 3000);
    EXPECT_TRUE(form->suggestionList(0)->isVisible());
    saveScreenshot(form, u"sales-route-customer"_s);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(closed(fillRow(*card, customers, {{0, u"1.1"_s}})));
    // The four saved ids are followed by the a12 that "bank" found and the a11 of code 1.1.
    EXPECT_EQ(card->draft.customerIds,
              (QList<QString>{u"a11"_s, u"gone"_s, u"a12"_s, u"a11"_s, u"a12"_s, u"a11"_s}))
        << "the unknown customer keeps its place when the rows are written back";

    // Removing the unknown row is what drops it.
    QWidget *rows = customers.grid.table()->viewport();
    // The click picks the row that the remove button then acts on. It goes to the viewport because
    // visualRect gives viewport coordinates.
    QTest::mouseClick(
        rows, Qt::LeftButton, {},
        customers.grid.table()->visualRect(customers.grid.table()->model()->index(1, 1)).center());
    QTest::mouseClick(customers.remove, Qt::LeftButton);
    settleEvents();
    // Only the entry at index 1 went; the repeated customers all keep their order.
    EXPECT_EQ(card->draft.customerIds, (QList<QString>{u"a11"_s, u"a12"_s, u"a11"_s, u"a12"_s, u"a11"_s}));
    // The answer still holds the old customers, so what was saved is judged by the body sent and
    // not by the card.
    data->reply("PUT " + routesPath + "/r1", ScriptedReply::json(200, savedRoute));
    save(*card);
    // The comparison is of the exact text, key order included. An update wraps the route and puts
    // the version it was read at, 3, beside it, whereas a create sends the bare route with no
    // version.
    EXPECT_EQ(lastSentBody(*data, "PUT"),
              R"({"route":{"customerIds":["a11","a12","a11","a12","a11"],"number":4,"salesmanId":"a21"},)"
              R"("version":3})");
    EXPECT_FALSE(card->isEditing) << card->message->text().toStdString();
}

TEST_P(SalesPapersTest, ANewRouteIsRouteOneAndNeedsItsSalesman) {
    struct Number {
        std::optional<QString> typed;
        qint32 number;
    };
    // A leading plus is accepted; empty, missing or partly numeric text falls back to 1. So does
    // 2147483648, one above the largest qint32, while -2147483648 just fits and is kept, so
    // negative numbers are not turned into 1.
    const QList<Number> numbers = {{u"+4"_s, 4},
                                   {u"6"_s, 6},
                                   {QString(), 1},
                                   {u"4a"_s, 1},
                                   {std::nullopt, 1},
                                   {u"2147483648"_s, 1},
                                   {u"-2147483648"_s, std::numeric_limits<qint32>::min()}};
    for (const Number &each : numbers)
        EXPECT_EQ(SalesRouteController::routeNumber(each.typed), each.number)
            << each.typed.value_or(u"(none)"_s).toStdString();

    books();
    // Without a route to show, the card opens already in editing, so no edit step is needed.
    auto *card = show(new SalesRouteController(data->books));
    ASSERT_TRUE(card->isEditing);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_EQ(card->draft.number, 1);
    for (const char *id : {"preview", "print", "excel"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.salesmanRequired"));
    // The card itself stops a save without a salesman; no request goes out.
    EXPECT_EQ(requestsTo(*data, "POST", routesPath), 0);
    typeInto(*card, u"invoice.salesman"_s, u"2.1"_s);
    QComboBox *number = fieldOf(*card, u"route.number"_s)->comboBox();
    number->setFocus();
    // Each press moves the choice by one, so two presses take the route from 1 to 3.
    QTest::keyClick(number, Qt::Key_Down);
    QTest::keyClick(number, Qt::Key_Down);
    settleEvents();
    EXPECT_EQ(card->draft.number, 3);
    data->reply("POST " + routesPath, ScriptedReply::json(200, savedRoute));
    save(*card);
    // A route without customers is accepted and sends an empty list. The salesman typed as code
    // 2.1 goes as the account id a21.
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"customerIds":[],"number":3,"salesmanId":"a21"})");
    ASSERT_TRUE(card->saved);
}

// ---- the exchange

TEST_P(SalesPapersTest, AnExchangeTakesAnItemOnceInEachListAndSendsBothLists) {
    books();
    auto *card = show(new ExchangeController(data->books));
    ASSERT_TRUE(card->isEditing);
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.50"_s));
    EXPECT_EQ(card->draft.date, data->books->workingDay().iso());
    EXPECT_FALSE(card->draft.number);
    // Both lists stand on the first page, the old items at 0 and the given ones at 1, and the
    // steps below rely on that order.
    RowsEditor &old = *card->pages[0].editors[0];
    RowsEditor &given = *card->pages[0].editors[1];
    EXPECT_TRUE(old.isTall && given.isTall);

    ASSERT_TRUE(closed(fillRow(*card, old, {{0, u"A-100"_s}}))); // another code of item 100
    // The item is matched, not the text typed: A-100 already put this item in the list, so its
    // main code 100 is refused as a second row.
    QPointer<RowForm> form = fillRow(*card, old, {{0, u"100"_s}, {2, u"3"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("exchange.itemTwice"));
    saveScreenshot(form, u"exchange-item-twice"_s);
    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"100"_s}, {2, u"2.5"_s}}))) << "the other list takes it";
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"200"_s}})));
    // Changing an existing row to an item already listed is no new row: it is taken.
    ASSERT_TRUE(closed(fillRow(*card, given, {{0, u"100"_s}}, 1)));
    // The row shows the item's main code although A-100 was typed, and the cancelled row with
    // quantity 3 left nothing behind.
    EXPECT_EQ(old.rows, (QList<QStringList>{{u"100"_s, named("زيت", "زيت EN"), u"1"_s}}))
        << "no quantity is 1";
    // Rewriting row 1 from 200 to 100 replaced it, so there are two rows and both now hold the
    // same item.
    ASSERT_EQ(given.rows.size(), 2);
    EXPECT_EQ(given.rows[0][2], u"2.5"_s);
    EXPECT_EQ(given.rows[1][0], u"100"_s);

    // The missing fields are reported one at a time, the customer before the salesman, and neither
    // attempt sends a request.
    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.customerRequired"));
    typeInto(*card, u"invoice.customer"_s, u"1.1"_s);
    save(*card);
    EXPECT_EQ(card->message->text(), errorText("invoice.salesmanRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", exchangesPath), 0);
    typeInto(*card, u"invoice.salesman"_s, u"2.1"_s);
    typeInto(*card, u"invoice.number"_s, u"12"_s);
    saveScreenshot(card, u"exchange-new"_s);
    // The answer's lists differ from those sent, so the checks on the body tell what was sent, and
    // those on the title and place tell what the card took from the answer.
    const std::string stored =
        R"({"id":"e1","version":1,"number":12,"date":"2026-01-10","customerId":"a11","salesmanId":"a21",)"
        R"("old":[{"itemId":"i1","code":"100","name":"زيت","quantity":"1"}],"new":[]})";
    data->reply("POST " + exchangesPath, ScriptedReply::json(200, stored));
    save(*card);
    const std::string body = lastSentBody(*data, "POST");
    EXPECT_NE(body.find(R"("old":[{"itemId":"i1","quantity":"1"}])"), std::string::npos) << body;
    // The lines go with the item's id and quantity only. The second is the rewritten row, whose
    // quantity is still the 1 it got when none was typed.
    EXPECT_NE(body.find(R"("new":[{"itemId":"i1","quantity":"2.5"},{"itemId":"i1","quantity":"1"}])"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(R"("number":12)"), std::string::npos) << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.50"_s) + u" 12"_s);
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"exchange"_s, u"e1"_s}));
}

TEST_P(SalesPapersTest, ATwinCarriesTheDraftTheEditingAndTheKnownLines) {
    books();
    auto *card = show(new ExchangeController(data->books));
    ASSERT_TRUE(closed(fillRow(*card, *card->pages[0].editors[1], {{0, u"200"_s}, {2, u"4"_s}})));
    typeInto(*card, u"invoice.customer"_s, u"1.2"_s);
    // The copy is not handed to the shell, so the test owns it and deletes it at the end; twin
    // only points into it.
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    auto *twin = qobject_cast<ExchangeController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->draft, card->draft);
    EXPECT_TRUE(twin->isEditing && twin->isChanged && twin->isRebuilt);
    EXPECT_TRUE(twin->known.contains(u"200"_s)) << "the completed line goes back through the twin";
    // The twin writes its rows back through what it was handed.
    twin->buildView();
    RowsEditor &given = *twin->pages[0].editors[1];
    // The rows are filled from the draft and written straight back. A row's cells are code, name
    // and quantity, with no item id, so an equal draft means that the line found its item again.
    given.reload();
    given.set(given.rows);
    EXPECT_EQ(twin->draft._new, card->draft._new);
}

// Parameterized tests run only once their suite is instantiated, which this does for the tests
// above.
UI_BOTH_LANGUAGES(SalesPapersTest);
