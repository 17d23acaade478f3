// The production card over the loopback server: its states and place label, and the number the server
// offers.
#include "support/HeldReplies.h"
#include "ui/ProductionFixture.h"

using namespace production_testing;

// ---- States

TEST_P(ProductionTest, ThePlaceLabelAndTheCommandsFollowTheStatusAndAVoidedOrderIsNotEdited) {
    books();
    struct Case {
        const char *status; // empty: a new order
        QString place;
        bool voids, approves, serials;
    };
    // After the status and label come the commands void, approve and serials. A posted order can
    // still be voided, but only a waiting one can be approved and only a posted one has serials to
    // ask for.
    const QList<Case> cases = {
        {"", kit::text(u"journal.status.new"_s), false, false, false},
        {"waiting", kit::text(u"voucher.state.waiting"_s), true, true, false},
        {"posted", QString(), true, false, true},
        {"voided", kit::text(u"voucher.state.voided"_s), false, false, false},
    };
    for (const Case &c : cases) {
        const std::string status = c.status;
        SCOPED_TRACE(status);
        ProductionController *card =
            open(status.empty() ? std::nullopt : std::optional(productionView(productionJson(status))));
        // open() does not wait for the suggested number, so a new order does it here, before the
        // label and the screenshot are taken.
        if (status.empty())
            spinUntil([&] { return card->suggested.has_value(); }, 3000);
        EXPECT_EQ(card->CardBase::place->text(), c.place);
        // The saved orders carry number 17, shown after the screen's name; a new order shows the
        // name alone.
        EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.23"_s) + (status.empty() ? QString() : u" 17"_s));
        EXPECT_EQ(command(*card, u"delete"_s)->isEnabled(), c.voids);
        EXPECT_EQ(command(*card, u"approve"_s)->isEnabled(), c.approves);
        EXPECT_EQ(command(*card, u"approve"_s)->inToolbar, c.approves)
            << "in the top bar for a waiting order";
        EXPECT_EQ(command(*card, u"serials"_s)->isEnabled(), c.serials);
        EXPECT_EQ(command(*card, u"preview"_s)->isEnabled(), !status.empty());
        if (!status.empty()) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(card->place(), (Place{std::nullopt, u"production"_s, u"pr1"_s}));
        }
        saveScreenshot(card, u"production-"_s + (status.empty() ? u"new"_s : QString::fromStdString(status)));
        // A new order is already being edited, so Ctrl+E is tried on saved ones only.
        if (status.empty())
            continue;
        QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
        settleEvents();
        // A voided order stays closed and says why; the other two open for editing with an empty
        // message line.
        EXPECT_EQ(card->isEditing, status != "voided");
        EXPECT_EQ(card->message->text(),
                  status == "voided" ? errorText("production.wrongStatus") : QString());
    }

    // Without the right to manage productions a saved order is not edited, and nothing is said.
    books({u"manufacturing.view"_s});
    // A waiting order, which the loop above could edit, so here only the missing permission can
    // hold it back.
    ProductionController *card = open(productionView(productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(card->isEditing);
    EXPECT_TRUE(card->message->text().isEmpty());
}

// In a tab, which scrolls a screen taller than its window: a save refused for want of a product says so
// where it is seen, at a large window and at the smallest, and there no figure of the materials is cut.
TEST_P(ProductionTest, ARefusedSaveIsSeenAndNoFigureIsCutAtTheSmallestWindow) {
    books();
    // setWidget hands the card to the scroll area, which deletes it when the test ends.
    QScrollArea tab;
    // The card fills the tab where there is room, and the tab scrolls once the card's minimum
    // height is greater than the window's.
    tab.setWidgetResizable(true);
    tab.setFrameShape(QFrame::NoFrame);
    // Built by hand because open() shows the card as a window of its own, with nothing around it
    // to scroll.
    auto *card = new ProductionController(data->books, stores, std::nullopt);
    shell.push(card);
    tab.setWidget(card);
    bindCommandKeys(*card);
    // The smallest size comes last and stays in force for the column checks below.
    for (const QSize size : {QSize(1600, 1000), QSize(900, 560)}) {
        SCOPED_TRACE(size.width());
        showWindow(&tab, size);
        spinUntil([&] { return !card->isBusy && card->isViewBuilt(); }, 3000);
        settleEvents();
        // Back to the top with no message, so each size has to bring the line into view anew and
        // cannot profit from the round before.
        tab.verticalScrollBar()->setValue(0);
        card->clearMessage();
        QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return !card->isBusy && !card->message->text().isEmpty(); }, 3000);
        ASSERT_FALSE(card->message->text().isEmpty());
        // Scrolling may follow a little after the message is set, so it is waited for on its own.
        spinUntil([&] { return textInView(card->message); }, 3000);
        EXPECT_TRUE(textInView(card->message)) << "the message line scrolled into view";
        EXPECT_EQ(requestsTo(*data, "POST", productions), 0);
    }
    saveScreenshot(&tab, u"production-refused-smallest"_s);

    // Twenty chairs: every figure of the materials whole, none under the table's scroll bar.
    card->clearMessage();
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P1"_s}, {3, u"20"_s}}));
    RowsEditor &materials = editor(*card, 1);
    ASSERT_EQ(materials.rows.size(), 2);
    settleEvents();
    QTableView *table = materials.grid.table();
    tab.ensureWidgetVisible(table);
    settleLayout(table);
    // visualRect gives a cell in the viewport's coordinates, so the two can be compared directly.
    // A cell partly under an edge or a scroll bar is not contained.
    const QRect shown = table->viewport()->rect();
    for (int row = 0; row < table->model()->rowCount(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QRect cell = table->visualRect(table->model()->index(row, column));
            const QString text = table->model()->index(row, column).data().toString();
            // Empty cells show no figure and may be cut.
            if (!text.isEmpty()) {
                EXPECT_TRUE(shown.contains(cell)) << row << ' ' << column << ' ' << text.toStdString();
            }
        }
    // Beside the vertical scroll bar too, which more rows bring: the room spread over the text columns is
    // taken back once it shows.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar narrows the viewport, and the columns are refitted only when the layout has
    // run again. Measuring at once would compare old widths.
    settleLayout(table);
    // The header's length is the sum of the column widths. Once it exceeds the viewport, columns
    // are pushed out of sight.
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width())
        << "the columns fit beside the scroll bar";
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    saveScreenshot(&tab, u"production-smallest"_s);
}

// Ctrl+N on a shown order starts a new one that takes over its stores but neither its product nor
// its materials. A store no longer active is replaced by the first active one.
TEST_P(ProductionTest, ANewOrderStartsInTheStoresOfTheOrderBeforeWhileTheyAreActive) {
    books();
    struct Case {
        const char *shownStore; // the product store of the order shown before
        QString materialStore, store;
    };
    const QList<Case> cases = {
        {"s2", u"s1"_s, u"s2"_s},
        {"s3", u"s1"_s, u"s1"_s}, // inactive in the screen's list: the first active store
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownStore);
        // The second argument sets the product store alone; the materials' store stays s1 in both
        // cases.
        ProductionController *card = open(productionView(productionJson("posted", c.shownStore)));
        QTest::keyClick(card, Qt::Key_N, Qt::ControlModifier);
        // The new order appears in the same card, so the start of editing is the sign that it is
        // ready.
        spinUntil([&] { return card->isEditing; }, 3000);
        ASSERT_FALSE(card->saved);
        EXPECT_EQ(card->draft.materialStoreId, c.materialStore);
        EXPECT_EQ(card->draft.storeId, c.store);
        EXPECT_FALSE(card->draft.item);
        EXPECT_TRUE(card->draft.materials.isEmpty());
    }
    // Without an active store both are empty; an inactive store that is the current one is offered.
    stores[0].isActive = stores[1].isActive = false;
    // With s1 and s2 switched off as well as s3, there is no first active store to fall back on.
    EXPECT_EQ(ProductionController::newDraft(*data->books, stores).storeId, QString());
    // The list offers active stores and the one already set. Here that is s3 alone, which keeps an
    // old order's store selectable.
    const QList<CardField::Entry> choices = ProductionController::storeChoices(stores, u"s3"_s);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].title, u"3 - "_s + kit::Texts::shared().name(u"القديم"_s, u"القديم EN"_s));
}

// The maker builds a new order's card and the loader a saved one's, and both need the stores
// first. A failure there must come out as a failure and not as a card with an empty list.
TEST_P(ProductionTest, TheFactoryBuildsTheCardOnceTheStoresAndTheOrderAnswered) {
    books();
    const ReadingMaker maker = readingMakers().value(ScreenKind::production);
    const DocumentLoader loader = documentLoaders().value(documentRow(u"production"_s));
    ASSERT_TRUE(maker && loader);
    // Nothing opens while the stores cannot be read.
    data->reply("GET " + ReportBooks::base + "/stores", ScriptedReply::error(500, "server.failed"));
    EXPECT_TRUE(testing_support::failure(maker(data->books, ScreenKind::production)));
    EXPECT_TRUE(testing_support::failure(loader(data->books, u"production"_s, u"pr1"_s)));

    // The same request now gets a good answer, with a single store.
    data->reply("GET " + ReportBooks::base + "/stores",
                ScriptedReply::json(200, "[" + storeJson("s1", 1, "الرئيسي", true) + "]"));
    std::unique_ptr<ScreenController> fresh(testing_support::run(maker(data->books, ScreenKind::production)));
    auto *card = qobject_cast<ProductionController *>(fresh.get());
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->saved);
    // One store, not the fixture's three: the list came from the server's answer.
    EXPECT_EQ(card->stores.size(), 1);
    data->reply("GET " + productions + "/pr1", ScriptedReply::json(200, productionJson("posted")));
    std::unique_ptr<ScreenController> opened(
        testing_support::run(loader(data->books, u"production"_s, u"pr1"_s)));
    // The pointer moves on to the second card, while the first stays alive in fresh until the test
    // ends.
    card = qobject_cast<ProductionController *>(opened.get());
    ASSERT_TRUE(card && card->saved);
    EXPECT_EQ(card->saved->number, 17);
}

// ---- The number

TEST_P(ProductionTest, TheSuggestedNumberFollowsTheDateAndNeverGoesOverTypedText) {
    books();
    // Starts shut, so the answer for the 6th is held from the first request on. It is declared
    // before the handler that refers to it and so is destroyed after it.
    testing_support::ServerGate gate(false);
    // Atomic because the server counts while the test reads.
    std::atomic<int> asked = 0;
    // Gives the factory and "/step" answers itself, as the fixture's handler does, and adds the
    // late and the failing day.
    const Answering answering(*data, [&](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (std::optional<ScriptedReply> factory = factoryReply(r))
            return factory;
        if (r.method == "GET" && r.path == productions + "/step")
            return ScriptedReply::error(404, "notFound");
        if (r.method != "GET" || r.path != productions + "/next-number")
            return std::nullopt;
        // Counted after the filters above, so only requests for a number are included.
        ++asked;
        ScriptedReply reply = ScriptedReply::json(200, "5" + r.query.substr(r.query.size() - 2));
        // The 6th answers late, after the user moved on.
        if (r.query == "date=2026-03-06")
            reply.held = [&gate] { gate.pass(); };
        // The 9th stands for a server that fails, the 6th for a slow one; other days answer at
        // once.
        if (r.query == "date=2026-03-09")
            return ScriptedReply::error(500, "server.failed");
        return reply;
    });
    ProductionController *card = open();
    ASSERT_TRUE(card->isEditing);
    spinUntil([&] { return card->suggested.has_value(); }, 3000);
    ASSERT_TRUE(card->suggested) << "the working day's number";
    QLineEdit *number = cardField(*card, u"production.number"_s)->lineEdit();
    EXPECT_TRUE(number->hasFocus()) << "a new order starts in its number";
    EXPECT_EQ(number->text(), QString::number(*card->suggested));
    // The number is selected as a whole, so the first key typed takes its place.
    EXPECT_EQ(number->selectedText(), number->text()) << "typing replaces it";

    typeInto(*card, u"production.date"_s, u"06/03/2026"_s);
    // The first request was for the working day and the second is for the 6th. The server has it
    // now and is holding the answer.
    spinUntil([&] { return asked == 2; }, 3000);
    EXPECT_TRUE(cardText(*card, u"production.number"_s).isEmpty()) << "no number of another day";
    // The 7th answers at once and overtakes the 6th, so 507 is shown while 506 is still on its
    // way.
    typeInto(*card, u"production.date"_s, u"07/03/2026"_s);
    spinUntil([&] { return cardText(*card, u"production.number"_s) == u"507"_s; }, 3000);
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"507"_s);
    gate.open();
    // Zero pending means the late answer has arrived and been dealt with. Without this wait the
    // checks could pass before it came.
    spinUntil([&] { return card->pendingSuggestions == 0; }, 3000);
    settleEvents();
    EXPECT_EQ(card->suggested, 507) << "the answer for the 6th is dropped";
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"507"_s);
    saveScreenshot(card, u"production-number"_s);

    // A failed request leaves the field empty without a word.
    typeInto(*card, u"production.date"_s, u"09/03/2026"_s);
    // A failure must also drop the old suggestion, as 507 belongs to another day.
    spinUntil([&] { return !card->suggested; }, 3000);
    EXPECT_TRUE(cardText(*card, u"production.number"_s).isEmpty());
    EXPECT_TRUE(card->message->text().isEmpty());

    // An answer arriving while the user types a number leaves the typing alone.
    gate.shut();
    // Asks for the 6th again, with the gate shut once more, so that the answer can be let through
    // in the middle of typing.
    typeInto(*card, u"production.date"_s, u"06/03/2026"_s);
    // Without the Tab the focus stays in the field and the 8 is not yet in the draft.
    typeInto(*card, u"production.number"_s, u"8"_s, false);
    gate.open();
    // The card takes in the suggestion, but the field goes on showing the user's text.
    spinUntil([&] { return card->suggested == 506; }, 3000);
    settleEvents();
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"8"_s);
    QTest::keyClick(cardField(*card, u"production.number"_s)->lineEdit(), Qt::Key_Tab);
    settleEvents();
    EXPECT_EQ(card->draft.number, 8) << "typed, so the order's own";
    typeInto(*card, u"production.number"_s, QString());
    // An empty field means no number of its own in the draft; 506 is shown, yet it is not stored
    // there.
    EXPECT_FALSE(card->draft.number);
    EXPECT_EQ(cardText(*card, u"production.number"_s), u"506"_s) << "emptied: the suggestion shows again";

    // Passing through the field keeps the number absent: the server numbers the order.
    focusField(*card, u"production.number"_s);
    QTest::keyClick(cardField(*card, u"production.number"_s)->lineEdit(), Qt::Key_Tab);
    settleEvents();
    // Going through the field without typing must not turn the number shown into a chosen one.
    EXPECT_FALSE(card->draft.number);
    // So is a number typed that is the suggestion itself.
    typeInto(*card, u"production.number"_s, u"506"_s);
    // The draft keeps it even though it equals the suggestion: what counts is that it was typed,
    // not its value.
    EXPECT_EQ(card->draft.number, 506);
}

// Follows the request id through a refused save, its retry and a later edit. The id belongs to the
// draft and not to the request, so it must stay the same until a save succeeds.
TEST_P(ProductionTest, OneRequestIdServesEveryRetryOfADraftAndASaveGivesANewOne) {
    books();
    ProductionController *card = open();
    ASSERT_TRUE(card->isEditing);
    // Saving without a product is refused before anything is sent.
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("production.itemUnknown"));
    EXPECT_EQ(requestsTo(*data, "POST", productions), 0);

    // P2 has no recipe, so the order is sent with a product and no materials.
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P2"_s}, {3, u"4"_s}}));
    typeInto(*card, u"production.number"_s, u"17"_s);
    // The server's refusal of the typed number shows as it comes; the draft stays.
    data->reply("POST " + productions, ScriptedReply::error(409, "production.numberTaken"));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    EXPECT_TRUE(card->message->text().contains(u"production.numberTaken"_s)) << "the server's own code";
    EXPECT_TRUE(card->isEditing);
    EXPECT_EQ(card->draft.number, 17);
    // Taken from the refused POST, to compare with the retry.
    const QString first = sentBody(*data, "POST").value(u"clientRequestId").toString();
    EXPECT_FALSE(first.isEmpty());
    data->reply("POST " + productions, ScriptedReply::json(200, productionJson("waiting")));
    // Nothing in the draft has changed; only the server's answer is another one.
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    ASSERT_TRUE(card->saved) << card->message->text().toStdString();
    EXPECT_EQ(sentBody(*data, "POST").value(u"clientRequestId").toString(), first) << "the retry";
    EXPECT_EQ(sentBody(*data, "POST").value(u"number").toInt(), 17);
    // Serials are asked for after a save only when the order comes back posted, and this one is
    // still waiting.
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/stock/serials/pr1"), 0) << "a waiting order";

    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const QJsonObject update = sentBody(*data, "PUT");
    EXPECT_EQ(update.value(u"version").toInt(), 2);
    // In an update the id sits inside "production", while in the POST it stands at the top level.
    const QString second = update.value(u"production").toObject().value(u"clientRequestId").toString();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first) << "the saved order's draft is another draft";
}

// GoogleTest runs TEST_P cases only for a suite that is instantiated, and it joins cases and
// instantiation by the suite's name. This one line therefore serves the form's tests too when both
// units are linked together; repeating it there would instantiate the suite twice.
UI_BOTH_LANGUAGES(ProductionTest);
