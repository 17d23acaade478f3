// The riding school's subscription card with its vouchers and invoice, and the daily sheet with its rides,
// over the loopback server.
#include "ui/SubscriptionsFixture.h"

using namespace riding_testing;

// ---- the subscription card

TEST_P(RidingTest, ANewSubscriptionFollowsPriceAndPaidAndNeedsItsRider) {
    books(manager);
    auto *card = show(new SubscriptionController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.30"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(shownIn(*card, u"subscription.number"_s).isEmpty());
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"0.000"_s);
    EXPECT_EQ(notAsFigures(*card, {u"subscription.price"_s, u"subscription.paid"_s, u"subscription.left"_s}),
              QStringList());
    for (const char *id : {"preview", "print", "toReceipt", "toPayment", "salesInvoice"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"subscription-new"_s);

    ASSERT_TRUE(card->isEditing) << "a user who may manage starts on a new subscription";
    // What is left is the price less the amount paid, worked out again after each edit: 100 less
    // 30 gives 70.000, and a cleared paid amount counts as zero, giving 100.000.
    retypeInto(*card, u"subscription.price"_s, u"100"_s);
    retypeInto(*card, u"subscription.paid"_s, u"30"_s);
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"70.000"_s);
    retypeInto(*card, u"subscription.paid"_s, QString());
    EXPECT_EQ(shownIn(*card, u"subscription.left"_s), u"100.000"_s);
    // Text that is no number is refused with a message on the card. A cleared age is accepted and
    // leaves the draft without one, so blank must stay distinct from zero.
    retypeInto(*card, u"subscription.age"_s, u"ab"_s);
    EXPECT_EQ(card->message->text(), errorText("employee.numberInvalid"));
    retypeInto(*card, u"subscription.age"_s, QString());
    EXPECT_FALSE(card->draft.age);

    QComboBox *level = fieldOf(*card, u"subscription.level"_s)->comboBox();
    ASSERT_TRUE(level);
    // Index 0 is the blank entry, which puts advanced at 5, the last of the six. A level added to
    // the list shifts these numbers.
    ASSERT_EQ(level->count(), 6);
    EXPECT_EQ(level->itemText(5), kit::text(u"riderLevel.advanced"_s));
    level->setCurrentIndex(5);
    // QComboBox sends no activated signal when its index is set from code, so the test commits the
    // field itself before it reads the draft.
    card->commit(fieldOf(*card, u"subscription.level"_s), false);
    EXPECT_EQ(card->draft.level, S::RiderLevel::advanced);
    level->setCurrentIndex(0);
    card->commit(fieldOf(*card, u"subscription.level"_s), false);
    EXPECT_FALSE(card->draft.level) << "the blank level sends none";

    // Sessions: a row without a day is refused in its form; the rows follow the days' order.
    RowsEditor &sessions = *card->pages[0].editors[0];
    QTest::mouseClick(sessions.add, Qt::LeftButton);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    saveScreenshot(form, u"subscription-session-form"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
    EXPECT_EQ(form->error(), errorText("client.dateInvalid"));
    // The digits are read as day, month and year: 12 May 2024, a Sunday. The form stays open after
    // the refusal, so the same one is corrected and confirmed again.
    typeText(form->dayInput(2), u"12052024"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isVisible(); }, 3000);
    // The added row carries only its date, 10 May, and is appended after 12 May. Read back, it
    // comes first as number 1, a Friday, and the typed Sunday becomes number 2: numbers and
    // weekdays are derived from the dates and their order.
    sessions.set(sessions.get() + QList<QStringList>{{QString(), QString(), u"2024-05-10"_s, QString()}});
    sessions.reload();
    ASSERT_EQ(sessions.rows.size(), 2);
    EXPECT_EQ(sessions.rows[0],
              (QStringList{u"1"_s, kit::text(u"weekday.friday"_s), u"2024-05-10"_s, QString()}));
    EXPECT_EQ(sessions.rows[1][0], u"2"_s);
    EXPECT_EQ(sessions.rows[1][1], kit::text(u"weekday.sunday"_s));

    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("subscription.riderRequired"));
    EXPECT_EQ(requestsTo(*data, "POST", subscriptions), 0) << "nothing is sent without a rider";
}

TEST_P(RidingTest, ASavedSubscriptionStartsVouchersAndAnInvoiceForItsRider) {
    struct Case {
        const char *name;
        // The branch list handed to the books, as JSON. The empty one leaves them with the branch
        // b1 that the first case expects.
        std::string branches;
        // The branch the voucher should start on: the only active one, the first of several active
        // ones, or blank where none is active.
        QString branch;
    };
    const QList<Case> cases = {
        {"one active", {}, u"b1"_s},
        {"two active",
         R"([{"id":"b7","code":"07","nameAr":"أ","nameEn":"A","isActive":true},)"
         R"({"id":"b8","code":"08","nameAr":"ب","nameEn":"B","isActive":true}])",
         u"b7"_s},
        {"none active", R"([{"id":"b9","code":"09","nameAr":"ج","nameEn":"C","isActive":false}])", QString()},
    };
    for (const Case &c : cases) {
        books(manager, c.branches, false);
        auto *card =
            show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(savedSubscription)));
        EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.30"_s) + u" 7"_s);
        EXPECT_EQ(shownIn(*card, u"subscription.finished"_s), kit::text(u"action.yes"_s));
        EXPECT_EQ(card->place(), (Place{std::nullopt, u"subscription"_s, u"s1"_s}));
        if (c.branch == u"b1")
            saveScreenshot(card, u"subscription-saved"_s);
        // Counted once the card itself is on show, because showing it pushes a screen too. F10
        // must then add exactly one.
        const qsizetype before = shell.pushed.size();
        QTest::keyClick(card, Qt::Key_F10);
        settleEvents();
        ASSERT_EQ(shell.pushed.size(), before + 1) << c.name;
        auto *voucher = qobject_cast<VoucherController *>(shell.pushed.last().data());
        ASSERT_TRUE(voucher) << c.name;
        EXPECT_EQ(voucher->kind, S::VoucherKind::receipt);
        ASSERT_TRUE(voucher->draft.party);
        EXPECT_EQ(voucher->draft.party->id, u"a11"_s);
        EXPECT_EQ(voucher->draft.branchId, c.branch) << c.name;
        EXPECT_EQ(voucher->draft.date, data->books->workingDay());
        EXPECT_FALSE(voucher->saved);
    }
    // The invoice goes on credit where the company does not sell for cash by default.
    auto *card =
        show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(savedSubscription)));
    ASSERT_TRUE(runCommand(card->commands(), u"salesInvoice"_s));
    ASSERT_EQ(shell.invoices.size(), 1);
    EXPECT_EQ(shell.invoices[0].payment, S::PaymentMode::credit);
    EXPECT_EQ(shell.invoices[0].party->id, u"a11"_s);
    EXPECT_TRUE(shell.invoices[0].lines.isEmpty());
    ASSERT_TRUE(runCommand(card->commands(), u"toPayment"_s));
    auto *payment = qobject_cast<VoucherController *>(shell.pushed.last().data());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->kind, S::VoucherKind::payment);
}

TEST_P(RidingTest, WithoutVoucherRightsTheVouchersAreOffAndAnUnreadablePriceShowsNoLeft) {
    // The user may manage subscriptions but is given no other right, so the card's own print stays
    // on while the commands that lead to vouchers and invoices go off.
    books({u"subscriptions.manage"_s});
    std::string json = savedSubscription;
    // 13 is the length of the key and value with their quotes, and the replacement is as long. The
    // saved text must contain this exact piece: otherwise find returns npos and replace throws
    // std::out_of_range.
    json.replace(json.find(R"("price":"100")"), 13, R"("price":"1x0")");
    auto *card = show(new SubscriptionController(data->books, parsed<S::SubscriptionView>(json.c_str())));
    EXPECT_TRUE(command(*card, u"print"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"toReceipt"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"toPayment"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"salesInvoice"_s)->isEnabled());
    EXPECT_TRUE(shownIn(*card, u"subscription.left"_s).isEmpty()) << "never a wrong figure";
    // The key follows the command's state: with toReceipt off, F10 adds nothing, and the one
    // pushed screen is the card itself.
    QTest::keyClick(card, Qt::Key_F10);
    settleEvents();
    EXPECT_EQ(shell.pushed.size(), 1);
}

// ---- the daily sheet

TEST_P(RidingTest, ARideCompletesItsAccountsFromWhatWasTyped) {
    books(manager);
    const RideAccounts accounts(riderAccounts(*data->books));
    struct Case {
        QString typed;
        QString code;
        const char *error;
    };
    // The codes 1.1 and 1.2 both fit a typed 1, which is therefore refused instead of taking the
    // first. An exact code settles the rider at once.
    const QList<Case> cases = {
        {u"1.1"_s, u"1.1"_s, nullptr},               // the exact code
        {u"arab"_s, u"1.2"_s, nullptr},              // the one match of a name
        {u"1"_s, QString(), "client.chooseAccount"}, // two matches
        {u"zzz"_s, QString(), "account.unknown"},    // none
        {QString(), QString(), "subscription.riderRequired"},
    };
    for (const Case &c : cases) {
        QStringList row{c.typed, QString(), u"Storm"_s, QString(), QString(), u"9"_s, QString()};
        try {
            const QStringList done = DailySheetController::completeRide(row, accounts);
            // Reaching this point means nothing was thrown, so a case that expects an error fails
            // here, and one that expects none fails in the handler. Both wrong outcomes are
            // reported.
            EXPECT_FALSE(c.error) << c.typed.toStdString();
            EXPECT_EQ(done[0], c.code);
            EXPECT_EQ(done[DailySheetController::riderId], c.code == u"1.1" ? u"a11"_s : u"a12"_s);
            // The coach is optional: a blank one passes and gets no account id, unlike a blank
            // rider.
            EXPECT_TRUE(done[DailySheetController::coachId].isEmpty());
        } catch (const kit::ServerError &error) {
            ASSERT_TRUE(c.error) << c.typed.toStdString();
            EXPECT_EQ(error.code, QString::fromLatin1(c.error));
        }
    }
}

TEST_P(RidingTest, ADailySheetKeepsRidesItCannotListAndPrintsOneRide) {
    books(manager);
    auto *card = show(new DailySheetController(data->books, parsed<S::DailySheetView>(savedSheet)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.32"_s) + u" 4"_s);
    RowsEditor &rides = *card->pages[0].editors[0];
    ASSERT_EQ(rides.rows.size(), 3);
    EXPECT_TRUE(rides.rows[1][0].isEmpty()) << "a rider the chart lacks shows no code";
    EXPECT_EQ(rides.rows[0][1], kit::Texts::shared().name(u"الصندوق"_s, u"Cash"_s));
    saveScreenshot(card, u"daily-sheet"_s);

    // Line 2 is the second saved ride.
    QTableView *table = rides.grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    settleEvents();
    ASSERT_TRUE(command(*card, u"printRide"_s)->isEnabled());
    data->reply("GET " + sheets + "/d1/file", ScriptedReply::file("text/csv", "a\n"));
    ASSERT_TRUE(runCommand(card->commands(), u"printRide"_s));
    idle(*card);
    EXPECT_NE(lastSentQuery(*data, sheets + "/d1/file").find("line=2"), std::string::npos);

    // Words are fetched once, and again after a save.
    data->reply("GET " + sheets + "/words",
                ScriptedReply::json(200, R"({"horses":["Storm","Blaze"],"arenas":["North"]})"));
    // The flag chooses the list, true for horses and false for arenas, and the match ignores case:
    // bla finds Blaze. Both lists come in one answer, so the second call sends no request.
    QList<Choice> found = testing_support::run(card->findWords(u"bla"_s, true));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].code, u"Blaze"_s);
    testing_support::run(card->findWords(u"nor"_s, false));
    EXPECT_EQ(requestsTo(*data, "GET", sheets + "/words"), 1);

    // Rewriting the rides after one row changed keeps the account the chart lacks.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(2, 0)).center());
    QTest::keyClick(table, Qt::Key_Return);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    retype(form->input(DailySheetController::horse), u"Storm"_s);
    saveScreenshot(form, u"daily-ride-form"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isVisible(); }, 3000);
    EXPECT_EQ(card->draft.rides->at(2).horse, u"Storm"_s);
    data->reply("PUT " + sheets + "/d1", ScriptedReply::json(200, savedSheet));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "PUT");
    // The second ride was not touched and its rider shows no code, so its account id has to be
    // carried along from the saved ride. Looking it up again from the blank code would lose it.
    EXPECT_NE(body.find(R"({"accountId":"gone","coachId":"a12","horse":"Blaze"})"), std::string::npos)
        << body;
    EXPECT_NE(body.find(R"({"accountId":"a21","horse":"Storm","hour":"11:00"})"), std::string::npos) << body;
    testing_support::run(card->findWords(u"st"_s, true));
    EXPECT_EQ(requestsTo(*data, "GET", sheets + "/words"), 2) << "a save fetches the words again";
}

TEST_P(RidingTest, ANewDailySheetHasNoRidesAndItsCommandsWait) {
    books(manager);
    auto *card = show(new DailySheetController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.2.32"_s));
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"_s));
    EXPECT_TRUE(card->pages[0].editors[0]->rows.isEmpty());
    for (const char *id : {"preview", "print", "printRide"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(card, u"daily-sheet-new"_s);

    // A ride refused in its sheet: the sheet grows with its message, its buttons whole below it.
    RowsEditor &rides = *card->pages[0].editors[0];
    QTest::mouseClick(rides.add, Qt::LeftButton);
    RowForm *form = shownForm(*card);
    ASSERT_TRUE(form);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // Waiting until the form is no longer busy as well keeps the measurements below from being
    // taken while the confirm is still running.
    testing_support::spinUntil([&] { return !form->error().isEmpty() && !form->isBusy(); }, 3000);
    EXPECT_EQ(form->error(), errorText("subscription.riderRequired"));
    // The message makes the form taller, so the layout has to settle before the height and the
    // places of the buttons mean anything.
    settleLayout(form);
    for (QWidget *button :
         {static_cast<QWidget *>(form->confirmButton()), static_cast<QWidget *>(form->cancelButton())})
        EXPECT_TRUE(wholeInView(button)) << "the sheet is " << form->height() << " high";
    // heightForWidth gives the height the contents need at this width, wrapped message included,
    // so a shorter form would cut something off.
    EXPECT_GE(form->height(), form->heightForWidth(form->width()));
    saveScreenshot(form, u"daily-ride-refused"_s);
    form->reject();
}

// GoogleTest runs the body of a TEST_P only for a suite that is instantiated, so the tests above
// depend on this line.
UI_BOTH_LANGUAGES(RidingTest);
