// The workshop's job card over the loopback server: the customer and motorcycle typed, the parts and their
// prices, and the sale a saved card becomes.
#include "AccountingUI/framework/Appearance.h"
#include "support/HeldReplies.h"
#include "ui/WorkshopFixture.h"

using namespace workshop_testing;

// ---- the job card

TEST_P(WorkshopTest, TypedTextChoosesTheCustomerAndTheMotorcycle) {
    books(manager);
    JobCardController *card = newCard();
    ASSERT_TRUE(card->isEditing);
    // Typed into the customer box: one with two motorcycles chooses none of them.
    typeInto(*card, u"workshop.name"_s, u"1 - Sami"_s);
    EXPECT_EQ(card->draft.card.customerId, u"c1"_s);
    EXPECT_FALSE(card->draft.card.motorcycleId);
    EXPECT_EQ(card->motorcycleBox->count(), 2);
    EXPECT_EQ(shownIn(*card, u"workshop.phone1"_s), u"0791"_s);

    struct Motorcycle {
        QString typed;
        std::optional<QString> chosen;
        std::optional<QString> pending;
    };
    // A text that settles on one motorcycle sets the id and leaves no pending text; any other text
    // clears the id and is kept as typed. An empty text leaves neither, so it means no motorcycle
    // rather than an unknown one.
    const QList<Motorcycle> motorcycles = {
        {u"alpha"_s, std::nullopt, u"alpha"_s}, // two of the model: none
        {u"alpha - x2"_s, u"m2"_s, std::nullopt},
        {u"X1"_s, u"m1"_s, std::nullopt},   // a plate prefix in capitals
        {u"VIN2"_s, u"m2"_s, std::nullopt}, // a VIN prefix in capitals
        {u"zzz"_s, std::nullopt, u"zzz"_s},
        {QString(), std::nullopt, std::nullopt},
    };
    // The rule itself: typed keys would take the box's inline completion of "alpha".
    for (const Motorcycle &m : motorcycles) {
        card->motorcycleTyped(m.typed);
        EXPECT_EQ(card->draft.card.motorcycleId, m.chosen) << m.typed.toStdString();
        EXPECT_EQ(card->draft.motorcycleText, m.pending) << m.typed.toStdString();
    }
    // Leaves m1 chosen on purpose: the first customer row below expects to find it still there.
    // The small letters also match the plate X1.
    typeInto(*card, u"workshop.motorcycle"_s, u"x1"_s);
    ASSERT_EQ(card->draft.card.motorcycleId, u"m1"_s);
    EXPECT_EQ(shownIn(*card, u"workshop.vin"_s), u"VIN1AAA"_s);

    struct Customer {
        QString typed;
        QString id;
        std::optional<QString> motorcycle;
        std::optional<QString> pending;
        int motorcycles; // in the box
    };
    // The rows run in order on the same card, each starting from what the one before left. "1"
    // finds c1 already chosen and so keeps m1; "2" changes the customer, which drops m1 and takes
    // m3, the single motorcycle in the box. Reordering the rows would change what they expect.
    const QList<Customer> customers = {
        {u"1"_s, u"c1"_s, u"m1"_s, std::nullopt, 2}, // the same customer by number keeps the motorcycle
        {u"2"_s, u"c2"_s, u"m3"_s, std::nullopt, 1}, // its only motorcycle is taken
        {u"3 - Omar"_s, u"c3"_s, std::nullopt, std::nullopt, 0},
        {u"nobody"_s, QString(), std::nullopt, u"nobody"_s, 0},
        {QString(), QString(), std::nullopt, QString(), 0},
    };
    for (const Customer &c : customers) {
        typeInto(*card, u"workshop.name"_s, c.typed);
        EXPECT_EQ(card->draft.card.customerId, c.id) << c.typed.toStdString();
        EXPECT_EQ(card->draft.card.motorcycleId, c.motorcycle) << c.typed.toStdString();
        // An absent text and an empty one count as equal here, so a cleared box may leave either.
        EXPECT_EQ(card->draft.customerText.value_or(QString()), c.pending.value_or(QString()))
            << c.typed.toStdString();
        EXPECT_EQ(card->motorcycleBox->count(), c.motorcycles) << c.typed.toStdString();
    }
    typeInto(*card, u"workshop.name"_s, u"nobody"_s);
    EXPECT_EQ(shownIn(*card, u"workshop.name"_s), u"nobody"_s) << "a text that names nobody stays on show";
    EXPECT_TRUE(shownIn(*card, u"workshop.phone1"_s).isEmpty());
}

// The card's read-only fields (the customer's address, the motorcycle's VIN) take no focus from a click: the
// field typed into keeps it, and no focus ring makes them look editable.
TEST_P(WorkshopTest, AClickOnAReadOnlyFieldLeavesTheFocusWhereItWas) {
    books(manager);
    JobCardController *card = newCard();
    ASSERT_TRUE(card->isEditing);
    typeInto(*card, u"workshop.name"_s, u"1 - Sami"_s);
    // The window's own record of its focus widget is compared after each click, so focus moving to
    // some third widget fails the test too, not just focus on the clicked field.
    QWidget *typed = card->window()->focusWidget();
    ASSERT_TRUE(typed);
    for (const QString &label : {u"workshop.address1"_s, u"workshop.vin"_s, u"workshop.phone1"_s}) {
        SCOPED_TRACE(label.toStdString());
        QLineEdit *fixed = fieldOf(*card, label)->lineEdit();
        ASSERT_TRUE(fixed && fixed->isReadOnly());
        QTest::mouseClick(fixed, Qt::LeftButton);
        EXPECT_FALSE(fixed->hasFocus());
        EXPECT_EQ(card->window()->focusWidget(), typed);
    }
    saveScreenshot(card, u"job-card-fixed-clicked"_s);
}

// A save on its way through a language switch: the shell shows the card that sent it again, in the old
// language, until the answer lands and the copy takes its place. The copy reads the customers; the card
// about to go reads none.
TEST_P(WorkshopTest, ACardSavedThroughALanguageSwitchReadsItsCustomersOnceOnItsCopy) {
    books(manager);
    auto *card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard())));
    // Counts from the server's record at each call, so it can be read before and after a step and
    // compared.
    const auto customerReads = [this] { return requestsTo(*data, "GET", customersPath); };
    testing_support::spinUntil([&] { return card->customers().size() == 3; }, 3000);
    ASSERT_TRUE(runCommand(card->commands(), u"edit"_s));
    QLineEdit *odometer = fieldOf(*card, u"job.odometer"_s)->lineEdit();
    odometer->setFocus();
    // An edit is made first so that the save has a change to send.
    typeText(odometer, u"12"_s);
    // Shared with the server's thread, which may still hold the answer if the test ends early.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply saved = ScriptedReply::json(200, savedCard());
    // The answer waits in the gate until it is opened below, which keeps the save unfinished for
    // as long as the test needs.
    saved.held = [gate] { gate->pass(); };
    data->reply("PUT " + cardsPath + "/j1", saved);
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    // One held answer proves that the request has reached the server. Switching the language
    // earlier could miss the moment under test, a switch between a request and its answer.
    testing_support::spinUntil([&] { return gate->held() == 1; }, 3000);
    ASSERT_EQ(gate->held(), 1);
    useLanguage(GetParam().other());
    // The baseline is taken after the switch, so the reads the card made when it was first opened
    // do not count.
    const int atSwitch = customerReads();
    // The shell puts the tab's screen aside and shows it again in the new frame.
    card->hide();
    card->QWidget::show();
    gate->open();
    testing_support::spinUntil([&] { return !card->isBusy; }, 3000);
    auto *copy = qobject_cast<JobCardController *>(card->freshCopy());
    ASSERT_TRUE(copy);
    // The old card learns of its successor before it goes. deleteLater puts the deletion off to
    // the event loop, so the card still exists while the copy is being shown.
    card->replacedBy = copy;
    card->deleteLater();
    show(copy);
    testing_support::spinUntil([&] { return customerReads() > atSwitch && !copy->isBusy; }, 3000);
    // The wait above ends at the first new read. Handling the remaining events gives a second,
    // unwanted read the chance to show up before the exact count.
    settleEvents();
    EXPECT_EQ(customerReads(), atSwitch + 1) << "read once, by the copy";
    EXPECT_EQ(copy->customers().size(), 3);
}

TEST_P(WorkshopTest, ANewCardStartsWithItsDefaultsAndIsRefusedWithoutCustomerOrWithAnUnknownMotorcycle) {
    books(manager);
    JobCardController *card = newCard();
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.47"_s));
    // The qualified name is needed because JobCardController has a place() method of its own,
    // which hides the base's label of that name.
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_EQ(shownIn(*card, u"job.staff"_s), u"Sam Carter"_s) << "the signed-in user";
    EXPECT_TRUE(shownIn(*card, u"job.number"_s).isEmpty());
    EXPECT_EQ(shownIn(*card, u"job.type"_s), kit::text(u"jobType.periodic"_s));
    EXPECT_EQ(shownIn(*card, u"job.isFinished"_s), kit::text(u"maintenance.no"_s));
    EXPECT_TRUE(shownIn(*card, u"job.isRecall"_s).isEmpty());
    // A card not yet saved can be neither sold nor printed, so these commands exist but are
    // disabled.
    for (const char *id : {"toSale", "preview", "print", "printParts", "printReceipt"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*card, u"addCustomer"_s)->isEnabled());
    saveScreenshot(card, u"job-card-new"_s);

    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("maintenance.customerRequired"));
    typeInto(*card, u"workshop.name"_s, u"1 - Sami"_s);
    // The text names none of the customer's motorcycles. It stays as pending text, and the save
    // must refuse it rather than send a card without a motorcycle.
    typeInto(*card, u"workshop.motorcycle"_s, u"gamma"_s);
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("maintenance.motorcycleUnknown"));
    // Both refusals come from the screen itself; the count covers the two attempts above together.
    EXPECT_EQ(requestsTo(*data, "POST", cardsPath), 0) << "nothing is sent before both are known";

    // The plan page: one field typed, the twelve others stay none.
    QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(1).center());
    settleEvents();
    saveScreenshot(card, u"job-card-plan"_s);
    typeInto(*card, u"jobPlan.tire"_s, u"front worn"_s);
    ASSERT_TRUE(card->draft.card.plan);
    // The whole plan is compared with one that has a single field set, so a typed text landing in
    // a second field, or an untouched field turning into an empty text, fails here.
    S::JobPlan expected;
    expected.tire = u"front worn"_s;
    EXPECT_EQ(*card->draft.card.plan, expected);

    // The first page is brought back because the fields typed next are on it.
    QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(0).center());
    settleEvents();
    typeInto(*card, u"workshop.motorcycle"_s, u"x2"_s);
    // A negative reading is refused as soon as it is typed, without a save.
    typeInto(*card, u"job.odometer"_s, u"-5"_s);
    EXPECT_EQ(card->message->text(), errorText("employee.numberInvalid"));
    // Arabic-Indic digits are read as the number 1200. This runs in both languages, so the digits
    // accepted do not depend on the language of the screen.
    typeInto(*card, u"job.odometer"_s, u"١٢٠٠"_s);
    EXPECT_EQ(card->draft.card.odometer, 1200);
    // A cleared cost becomes the text "0", not an empty string.
    typeInto(*card, u"job.cost"_s, QString());
    EXPECT_EQ(card->draft.card.cost, u"0"_s);
    data->reply("POST " + cardsPath, ScriptedReply::json(200, savedCard()));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "POST");
    EXPECT_NE(body.find(R"("customerId":"c1")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("motorcycleId":"m2")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("parts":[])"), std::string::npos) << body;
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    // After the save the screen shows what the server answered, not what was typed: the title
    // gains the number 17, and the staff name changes from the signed-in user to the one in the
    // reply.
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.47"_s) + u" 17"_s);
    EXPECT_EQ(shownIn(*card, u"job.staff"_s), u"Lina"_s);
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
}

TEST_P(WorkshopTest, APartRowTakesTheItemsOwnCodeOneAndItsPriceAndAsksBeforeASearchMatch) {
    books(manager);
    JobCardController *card = newCard();
    typeInto(*card, u"workshop.name"_s, u"2"_s);
    RowsEditor &parts = *card->pages[0].editors[0];
    // Column 0 is the code and column 3 the price. A-100 is another code of item 100, and the row
    // must end up with the item's own code. The quantity defaults to 1 and the price to the sale
    // price, so the line's total is 1 × 12.5 = 12.5.
    QPointer<RowForm> form = addRow(*card, parts, {{0, u"A-100"_s}});
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(parts.rows.size(), 1);
    EXPECT_EQ(parts.rows[0], (QStringList{u"100"_s, kit::Texts::shared().name(u"زيت"_s, u"زيت EN"_s), u"1"_s,
                                          u"12.5"_s, u"12.5"_s}));

    // A code the server does not know whose search finds one item: shown first, taken on the second save.
    form = addRow(*card, parts, {{0, u"brk"_s}, {3, u"4"_s}});
    ASSERT_TRUE(form);
    // The by-code lookup answers 404 for "brk" and the search returns two items, one of them
    // inactive. That leaves 200 as the single candidate, which the form names instead of taking
    // it.
    EXPECT_EQ(form->error(), errorText("item.confirmFound",
                                       {{u"code"_s, u"200"_s},
                                        {u"name"_s, kit::Texts::shared().name(u"فحمات"_s, u"فحمات EN"_s)}}));
    saveScreenshot(form, u"job-card-part-confirm"_s);
    EXPECT_EQ(parts.rows.size(), 1) << "nothing is taken before the user confirms";
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(parts.rows.size(), 2);
    EXPECT_EQ(parts.rows[1][0], u"200"_s);
    // The typed price survives the confirmation; item 200 has no sale price to replace it.
    EXPECT_EQ(parts.rows[1][3], u"4"_s);
    // Two parts and a totals line, which belongs to the grid and not to the editor's rows. Its
    // total is 12.5 + 4 = 16.5.
    ASSERT_EQ(parts.grid.rows.size(), 3);
    EXPECT_TRUE(parts.grid.rows[2].isStrong);
    EXPECT_EQ(parts.grid.rows[2].cells[4], kit::Amount::show(kit::Amount::api(u"16.5"))) << "the totals line";
    saveScreenshot(card, u"job-card-parts"_s);

    data->reply("POST " + cardsPath, ScriptedReply::json(200, savedCard()));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "POST");
    // The text is matched as a whole, so the order of the parts, the order of the keys and the
    // numbers being sent as strings are all part of what is checked. The code and the name shown
    // in the grid are not sent.
    EXPECT_NE(body.find(R"("parts":[{"itemId":"i1","price":"12.5","quantity":"1"},)"
                        R"({"itemId":"i2","price":"4","quantity":"1"}])"),
              std::string::npos)
        << body;
}

TEST_P(WorkshopTest, ASavedCardBecomesAnUnsavedSaleAndOpensItsCustomer) {
    // The first round leaves the cash setting absent, the second sets it to false.
    for (const std::optional<bool> cash : {std::optional<bool>(), std::optional<bool>(false)}) {
        books(manager, cash);
        // The shell is shared by both rounds, so the first round's invoice must go before the
        // second one's are counted.
        shell.invoices.clear();
        auto *card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard())));
        EXPECT_EQ(card->place(), (Place{std::nullopt, u"jobCard"_s, u"j1"_s}));
        EXPECT_EQ(shownIn(*card, u"job.type"_s), kit::text(u"jobType.warranty"_s));
        EXPECT_EQ(shownIn(*card, u"workshop.motorcycle"_s), u"Alpha - X2"_s);
        QStringList toolbar;
        // The list of commands can hold empty entries, which have no id to read.
        for (const std::optional<Command> &each : card->commands())
            if (each && each->inToolbar)
                toolbar.append(each->id);
        for (const char *id : {"addCustomer", "toSale", "preview", "print"})
            EXPECT_TRUE(toolbar.contains(QString::fromLatin1(id))) << id;
        EXPECT_FALSE(toolbar.contains(u"printParts"_s));
        EXPECT_FALSE(toolbar.contains(u"printReceipt"_s));
        if (!cash)
            saveScreenshot(card, u"job-card-saved"_s);
        data->reply("GET " + ReportBooks::base + "/item-lists",
                    ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"Piece"},)"
                                             R"({"id":"g1","kind":"group","name":"Oils"}])"));
        ASSERT_TRUE(runCommand(card->commands(), u"toSale"_s));
        idle(*card);
        ASSERT_EQ(shell.invoices.size(), 1) << card->message->text().toStdString();
        const kit::InvoiceDraft &invoice = shell.invoices[0];
        // The condition asks whether the optional holds a value, not what the value is. The round
        // with false therefore expects credit, and the round without a setting expects cash.
        EXPECT_EQ(invoice.payment, cash ? S::PaymentMode::credit : S::PaymentMode::cash);
        EXPECT_EQ(invoice.partyName, u"Sami"_s);
        // The sale carries the customer's name as plain text, with no party chosen.
        EXPECT_FALSE(invoice.party);
        EXPECT_EQ(invoice.notes, kit::text(u"map.4.47"_s) + u" 17"_s);
        ASSERT_EQ(invoice.lines.size(), 1);
        EXPECT_EQ(invoice.lines[0].quantity, kit::Amount::api(u"2"));
        EXPECT_EQ(invoice.lines[0].price, kit::Amount::api(u"11")) << "the card's price, not the item's";
    }
    // The customer's screen through the shell's opening; a card without customer pushes a new one.
    QTest::keyClick(shell.pushed.last(), Qt::Key_F7);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"workshopCustomer c1"_s});
    JobCardController *fresh = newCard();
    // Earlier cards are still in the list, so the new screen is found by the growth of the count.
    const qsizetype before = shell.pushed.size();
    QTest::keyClick(fresh, Qt::Key_F7);
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1);
    auto *customer = qobject_cast<WorkshopCustomerController *>(shell.pushed.last().data());
    ASSERT_TRUE(customer);
    EXPECT_FALSE(customer->saved);
    EXPECT_TRUE(customer->draft.name.isEmpty());
}

TEST_P(WorkshopTest, APartFigureThatDoesNotReadStopsTheSaleNamingItsLine) {
    books(manager);
    // One figure of the part is "2x", which is not a number.
    auto *card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard("2x"))));
    // Forgets the requests made while the card opened, so the count below covers the attempted
    // sale alone.
    data->server.clear();
    ASSERT_TRUE(runCommand(card->commands(), u"toSale"_s));
    idle(*card);
    EXPECT_TRUE(shell.invoices.isEmpty());
    EXPECT_EQ(card->message->text(), errorText("client.lineFigureInvalid", {{u"line"_s, u"1"_s}}));
    // The short prefix takes in single items, searches and the item lists at once.
    EXPECT_EQ(requestsUnder(*data, ReportBooks::base + "/item"), 0) << "nothing is fetched for it";

    // The same card is opened again by a user who may manage maintenance but has no right to sell.
    books({u"maintenance.manage"_s});
    card = show(new JobCardController(data->books, parsed<S::JobCardView>(savedCard())));
    EXPECT_FALSE(command(*card, u"toSale"_s)->isEnabled()) << "selling needs its own right";
}

// Runs each TEST_P above once per language; GetParam() gives the language of the run.
UI_BOTH_LANGUAGES(WorkshopTest);
