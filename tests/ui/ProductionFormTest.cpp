// The production card's form and commands over the loopback server: the product's recipe expanded into
// materials with their figures, the expenses, serials, approval and void, and what opens through the shell.
#include "AccountingUI/framework/Prompts.h"
#include "ui/FocusTyping.h"
#include "ui/ProductionFixture.h"

#include <QToolTip>

using namespace production_testing;

// ---- The form

TEST_P(ProductionTest, TheRecipeBecomesTheMaterialsAndTheirFiguresFollowTheQuantityMade) {
    books();
    ProductionController *card = open();
    RowsEditor &product = editor(*card, 0);
    RowsEditor &materials = editor(*card, 1);

    // A quantity of 0 is refused and changes nothing.
    QPointer<RowForm> refused = addRow(*card, product, {{0, u"P1"_s}, {3, u"0"_s}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), errorText("production.quantityInvalid"));
    // The refused form is still up; it is closed so that the next row starts from a form of its
    // own.
    refused->reject();
    settleEvents();
    EXPECT_FALSE(card->draft.item);

    // Typed in lower case on purpose: the row below must show "P1", the code as the server spells
    // it.
    ASSERT_FALSE(addRow(*card, product, {{0, u"p1"_s}, {3, u"4"_s}}));
    ASSERT_TRUE(card->draft.item);
    EXPECT_EQ(product.rows[0][0], u"P1"_s) << "the server's code";
    struct Figure {
        QString code, perUnit, quantity, total;
    };
    // Columns 0, 3, 4 and 7 hold the code, the need for one unit, the quantity and the total. The
    // sizes are compared first so that no index runs past the rows. A failed ASSERT leaves only
    // this lambda, and the test goes on after it.
    const auto expect = [&](const QList<Figure> &figures) {
        ASSERT_EQ(materials.rows.size(), figures.size());
        for (qsizetype i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(figures[i].code.toStdString());
            EXPECT_EQ(materials.rows[i][0], figures[i].code);
            EXPECT_EQ(materials.rows[i][3], figures[i].perUnit);
            EXPECT_EQ(materials.rows[i][4], figures[i].quantity);
            EXPECT_EQ(materials.rows[i][7], figures[i].total);
        }
    };
    // Four chairs: 2.5 kg of wood at 4 and a box of nails at 1.5 each.
    expect({{u"M1"_s, u"2.5"_s, u"10"_s, u"40"_s}, {u"M2"_s, u"1"_s, u"4"_s, u"6"_s}});
    // 10 × 4 for the wood and 4 × 1.5 for the nails make 46; shared by four chairs that is 11.5
    // each.
    EXPECT_EQ(cardText(*card, u"production.materialsTotal"_s), kit::Amount::show(kit::Decimal(46)));
    EXPECT_EQ(cardText(*card, u"production.unitCost"_s), kit::Amount::show(kit::Amount::api(u"11.5")));
    // The figures shown stand as every card's amounts do: at the right, read left to right.
    for (const QString &label : {u"production.unitCost"_s, u"production.materialsTotal"_s,
                                 u"production.expensesTotal"_s, u"production.total"_s}) {
        SCOPED_TRACE(label.toStdString());
        ui::CardField *figure = cardField(*card, label);
        ASSERT_TRUE(figure && figure->lineEdit());
        // Qt mirrors a plain AlignRight in a right-to-left layout. AlignAbsolute keeps the figure
        // at the right in both languages.
        EXPECT_EQ(figure->lineEdit()->alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight | Qt::AlignAbsolute);
        EXPECT_EQ(figure->lineEdit()->layoutDirection(), Qt::LeftToRight);
    }
    // The product's own line carries the unit cost too, so it has to follow the materials.
    EXPECT_EQ(product.rows[0][4], u"11.5"_s);
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/recipes/p1"), 1);

    // Rows typed by hand, as worked figures: four made.
    struct Typed {
        bool byTotal;
        QString perUnit, quantity, damage;
        QString wantPerUnit, wantQuantity; // empty: refused
    };
    // With four made, a typed need is multiplied by the quantity made and by the waste: 2.5 × 4 ×
    // 1.1 = 11. A typed total is divided back: 10 / (4 × 1.25) = 2, and 11 / (4 × 1.1) = 2.5. With
    // neither typed, the per-unit mode takes a need of 1, hence 4, while the by-total mode refuses
    // the row.
    const QList<Typed> typed = {
        {false, u"2.5"_s, QString(), u"10"_s, u"2.5"_s, u"11"_s}, // 2.5 × 4 × 1.1
        {false, QString(), u"10"_s, u"25"_s, u"2"_s, u"10"_s},    // the need that gives the total
        {false, QString(), QString(), QString(), u"1"_s, u"4"_s},
        {true, QString(), u"11"_s, u"10"_s, u"2.5"_s, u"11"_s},
        {true, QString(), QString(), QString(), QString(), QString()},
    };
    for (const Typed &row : typed) {
        SCOPED_TRACE((row.perUnit + u'/' + row.quantity + u'/' + row.damage).toStdString());
        // The mode belongs to the card and outlasts a row, so it is switched only where the next
        // case differs from the one before.
        if (card->draft.byTotal() != row.byTotal)
            choose(*card, u"production.byTotal"_s, row.byTotal ? 1 : 0);
        // The count before adding is also the index the new row will get, which the removal below
        // uses.
        const qsizetype before = materials.rows.size();
        QPointer<RowForm> form =
            addRow(*card, materials, {{0, u"M3"_s}, {3, row.perUnit}, {4, row.quantity}, {5, row.damage}});
        // An empty expected need marks a case that must be refused: the form stays open with its
        // error and the row count does not move.
        if (row.wantPerUnit.isEmpty()) {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->error(), errorText("production.quantityInvalid"));
            form->reject();
            settleEvents();
            EXPECT_EQ(materials.rows.size(), before);
            continue;
        }
        ASSERT_FALSE(form);
        ASSERT_EQ(materials.rows.size(), before + 1);
        EXPECT_EQ(materials.rows.last()[3], row.wantPerUnit);
        EXPECT_EQ(materials.rows.last()[4], row.wantQuantity);
        if (row.damage.isEmpty()) {
            EXPECT_TRUE(materials.rows.last()[5].isEmpty()) << "no waste shows empty";
        }
        // Remove acts on the current line, so the added row is made current first. Taking it out
        // leaves the two recipe rows for the next case.
        materials.grid.reveal(int(before));
        QTest::mouseClick(materials.remove, Qt::LeftButton);
        settleEvents();
    }
    // The last case left the card in by-total mode; the figures below are worked from the need for
    // one unit.
    choose(*card, u"production.byTotal"_s, 0);

    // The same product at another quantity keeps its rows, a hand-typed one too, and follows it.
    ASSERT_FALSE(addRow(*card, materials, {{0, u"M3"_s}, {3, u"2"_s}}));
    // The product's line has to be the current one before its remove button is clicked.
    product.grid.reveal(0);
    QTest::mouseClick(product.remove, Qt::LeftButton);
    settleEvents();
    // Removing the product keeps the rows, the hand-typed one too, for one unit; choosing it again brings
    // its recipe back.
    EXPECT_FALSE(card->draft.item);
    // Without a product the quantity made falls back to 1, so each row's quantity equals its need
    // for one unit. M3 costs 0.5, which makes its total 2 × 0.5 = 1.
    EXPECT_EQ(card->draft.quantity, kit::Decimal(1));
    expect({{u"M1"_s, u"2.5"_s, u"2.5"_s, u"10"_s},
            {u"M2"_s, u"1"_s, u"1"_s, u"1.5"_s},
            {u"M3"_s, u"2"_s, u"2"_s, u"1"_s}});
    // With no product on the card, choosing P1 loads its recipe in place of all three rows, and
    // the typed M3 goes. Two chairs need 2.5 × 2 = 5 of wood, at 4 each 20.
    ASSERT_FALSE(addRow(*card, product, {{0, u"P1"_s}, {3, u"2"_s}}));
    expect({{u"M1"_s, u"2.5"_s, u"5"_s, u"20"_s}, {u"M2"_s, u"1"_s, u"2"_s, u"3"_s}});
    ASSERT_FALSE(addRow(*card, materials, {{0, u"M3"_s}, {3, u"2"_s}}));
    // P1 is still the card's product here, so this only changes the quantity: the rows stay and
    // are worked out again for six. M3 goes from 2 × 2 = 4 to 2 × 6 = 12, at 0.5 each 6.
    ASSERT_FALSE(addRow(*card, product, {{0, u"P1"_s}, {3, u"6"_s}}));
    expect({{u"M1"_s, u"2.5"_s, u"15"_s, u"60"_s},
            {u"M2"_s, u"1"_s, u"6"_s, u"9"_s},
            {u"M3"_s, u"2"_s, u"12"_s, u"6"_s}});
    // The count covers the whole test, with P1 chosen, removed and chosen again: later choices use
    // the recipe the card already holds.
    EXPECT_EQ(requestsTo(*data, "GET", ReportBooks::base + "/recipes/p1"), 1) << "read once per screen";
    saveScreenshot(card, u"production-filled"_s);

    // Another product without a recipe keeps the rows, the hand-typed one too.
    ASSERT_FALSE(addRow(*card, product, {{0, u"P2"_s}, {3, u"6"_s}}));
    EXPECT_EQ(card->draft.item->id, u"p2"_s);
    // The same figures as before, because the quantity made is still six; only the product has
    // changed.
    expect({{u"M1"_s, u"2.5"_s, u"15"_s, u"60"_s},
            {u"M2"_s, u"1"_s, u"6"_s, u"9"_s},
            {u"M3"_s, u"2"_s, u"12"_s, u"6"_s}});
    EXPECT_EQ(product.rows.size(), 1) << "the table shows one product";

    // The copy made for a language switch knows what this screen learned.
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    // The copy stays owned by the unique_ptr, and twin only looks into it. What is learned from
    // the server (known items, recipes, suggested number) has to go over together with the draft,
    // or the new screen would lose what the user has entered and seen.
    auto *twin = qobject_cast<ProductionController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->known.keys().size(), card->known.keys().size());
    EXPECT_TRUE(twin->recipes.contains(u"p1"_s));
    EXPECT_EQ(twin->suggested, card->suggested);
    EXPECT_EQ(twin->draft, card->draft);
}

// The product's table changes its lines in a form, never in a cell: text typed on it, after a click below
// its rows or on its line, goes nowhere unseen (no search of the rows moves the line chosen) and a note
// beside the click says how lines change.
TEST_P(ProductionTest, TextTypedOnTheProductsTableIsRefusedWithANote) {
    books();
    ProductionController *card = open();
    RowsEditor &product = editor(*card, 0);
    QTableView *table = product.grid.table();
    // The clicks are kept as functions and run inside the loop. The second one looks up the cell
    // at row 0, which does not exist until the product has been added.
    const struct {
        const char *name;
        std::function<void()> click;
    } places[] = {
        {"below the rows", [&] { clickBelowRows(table); }},
        {"on the line",
         [&] {
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                               table->visualRect(table->model()->index(0, 0)).center());
         }},
    };
    for (const auto &place : places) {
        // The first place is tried on an empty table, and the product is added just before the
        // second. Places are told apart by address, so the loop has to take them by reference: a
        // copy would never equal &places[1].
        if (&place == &places[1]) {
            ASSERT_FALSE(addRow(*card, product, {{0, u"p1"_s}, {3, u"4"_s}}));
            ASSERT_EQ(product.rows.size(), 1);
        }
        for (const TextGesture &gesture : textGestures) {
            SCOPED_TRACE(std::string(place.name) + ", " + gesture.name);
            const QList<Values> before = product.rows;
            // Takes down the note of the gesture before, so that a visible one below can only come
            // from this gesture.
            QToolTip::hideText();
            place.click();
            ASSERT_EQ(QApplication::focusWidget(), table);
            // Read after the click, which may itself move the current line; from here on the typed
            // text must not move it.
            const QModelIndex current = table->currentIndex();
            gesture.give(u"03004"_s);
            settleEvents();
            EXPECT_EQ(QApplication::focusWidget(), table);
            EXPECT_EQ(table->currentIndex(), current);
            // A closed form can remain a hidden child of the card for a while, as after the
            // product was added, so visibility is tested and not existence.
            for (RowForm *form : card->findChildren<RowForm *>())
                EXPECT_FALSE(form->isVisible()) << "no form opened";
            EXPECT_EQ(product.rows, before);
            EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
            EXPECT_EQ(QToolTip::text(), kit::text(u"typing.linesInForm"));
        }
    }
    saveScreenshot(card, u"production-typed-on-product"_s);
}

// The note stays for its reading time as the user goes on with a Tab or Shift+Tab to the next place: the keys
// leave the table, the note beside the line still says why the text went nowhere; a click takes it down.
TEST_P(ProductionTest, TheRefusalsNoteStaysThroughTheTabThatFollows) {
    books();
    ProductionController *card = open();
    // The recipe of P1 also fills the materials, so the first two tables have rows while the
    // expenses stay empty.
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"p1"_s}, {3, u"4"_s}}));
    // Three tables, each left once with Tab and once with Shift+Tab: six rounds, each starting
    // without a note.
    for (const int table : {0, 1, 2})
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            SCOPED_TRACE(std::to_string(table) + (modifiers ? " Shift+Tab" : " Tab"));
            QTableView *view = editor(*card, table).grid.table();
            QToolTip::hideText();
            settleEvents();
            clickBelowRows(view);
            ASSERT_EQ(QApplication::focusWidget(), view);
            typeText(view, u"3"_s);
            ASSERT_TRUE(QToolTip::isVisible()) << "the refusal shows";
            QTest::keyClick(view, Qt::Key_Tab, modifiers);
            // If the focus had stayed on the table, the note's staying up would prove nothing
            // about the move.
            ASSERT_NE(QApplication::focusWidget(), view) << "the keys went on";
            // Qt takes its tip down as the focus moves and deletes it on a later turn; the note is up again
            // once it has.
            spinUntil(
                [] {
                    // Qt names its tip's label "qtooltip_label". A hidden one is the old tip still
                    // waiting to be deleted, so the condition asks for a visible tip with no
                    // hidden label left. Visibility alone could be satisfied by the old tip just
                    // before it goes.
                    const QWidgetList windows = QApplication::topLevelWidgets();
                    return QToolTip::isVisible() &&
                           std::none_of(windows.begin(), windows.end(), [](QWidget *w) {
                               return w->objectName() == u"qtooltip_label" && !w->isVisible();
                           });
                },
                1000);
            EXPECT_TRUE(QToolTip::isVisible()) << "the note stays";
            EXPECT_EQ(QToolTip::text(), kit::text(u"typing.linesInForm"));
            if (table == 1 && !modifiers)
                saveScreenshot(card, u"production-note-after-tab"_s);
            // Clicks inside the same table, near its corner. The wait ends as soon as the note is
            // gone, and the check after it reports one that stayed.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            spinUntil([] { return !QToolTip::isVisible(); }, 1000);
            EXPECT_FALSE(QToolTip::isVisible()) << "a click takes it down";
        }
}

// Follows one expense from the saved order through the table, its form and the draft to the PUT
// body. Its account a99 is missing from the chart, so any step that looked the account up again
// would lose it.
TEST_P(ProductionTest, AnExpenseRowKeepsAnAccountTheListNoLongerHas) {
    books();
    // "9.9" is an account the chart no longer lists.
    const std::string expenses =
        "[" + expenseJson("a99", "9.9", "5") + "," + expenseJson("a51", "5.1", "2") + "]";
    // The expenses are the third argument, after the status and the product's store.
    ProductionController *card = open(productionView(productionJson("waiting", "s1", expenses)));
    RowsEditor &rows = editor(*card, 2);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0], u"9.9"_s) << "shown as the order named it";
    EXPECT_EQ(rows.rows[0][1], kit::Texts::shared().name(u"حساب 9.9"_s, u"Account 9.9"_s));
    EXPECT_TRUE(rows.rows[0][3].isEmpty()) << "a credit of 0 shows empty";
    // A saved order opens for reading; rows can be added only once Ctrl+E has started editing.
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);

    struct Account {
        QString typed;
        QString id; // empty: refused
    };
    // Three of the five are accepted and add a row each, with refused ones between them that must
    // add nothing. The count and the sum checked further down rest on that.
    const QList<Account> accounts = {
        {u"٥.١"_s, u"a51"_s},  // Arabic-Indic digits
        {u"wag"_s, u"a51"_s},  // the one account whose name holds it
        {u"1"_s, QString()},   // two accounts begin so
        {u"zzz"_s, QString()}, // none
        {u"2"_s, u"a21"_s},    // the group "2" is never offered
    };
    for (const Account &a : accounts) {
        SCOPED_TRACE(a.typed.toStdString());
        // Column 2 is the debit. Each accepted row gets 3, so the total tells how many were added.
        QPointer<RowForm> form = addRow(*card, rows, {{0, a.typed}, {2, u"3"_s}});
        if (a.id.isEmpty()) {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->error(), errorText("client.chooseAccount"));
            form->reject();
            settleEvents();
            continue;
        }
        ASSERT_FALSE(form);
        // An accepted row goes to the end of the draft, which holds the account's id and not the
        // text typed.
        EXPECT_EQ(card->draft.expenses.last().accountId, a.id);
    }
    // Opened again, the row keeps that account while its code stands.
    doubleClickRow(rows.grid, 0);
    QPointer<RowForm> again = openSheet<RowForm>(*card);
    ASSERT_TRUE(again);
    // Only the debit is retyped. The account's input is left as the form filled it, which is the
    // case under test.
    retype(again->input(2), u"5.5"_s);
    QTest::mouseClick(again->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !again || !again->isVisible(); }, 3000);
    // The error is read only if the check fails, and it fails only while the form still exists, so
    // the pointer is not null there.
    ASSERT_FALSE(again && again->isVisible()) << again->error().toStdString();
    settleEvents();
    QApplication::setActiveWindow(card->window());
    settleEvents();
    // The two rows of the saved order and the three accepted ones.
    ASSERT_EQ(card->draft.expenses.size(), 5);
    EXPECT_EQ(card->draft.expenses[0].debit, kit::Amount::api(u"5.5"));
    EXPECT_EQ(card->draft.expenses[0].accountId, u"a99"_s) << "written back unchanged";
    // The grid's last line is the sum under the rows: 5.5 + 2 + 3 × 3 = 16.5. With no credit
    // typed, the card's expenses total comes to the same.
    EXPECT_EQ(rows.grid.rows.last().cells[2], kit::Amount::show(kit::Amount::api(u"16.5"))) << "the debits";
    EXPECT_EQ(cardText(*card, u"production.expensesTotal"_s), kit::Amount::show(kit::Amount::api(u"16.5")));
    saveScreenshot(card, u"production-expenses"_s);

    // The answer has to be scripted before Ctrl+S sends the request.
    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    // An update carries the order one level down, under "production", with the version beside it.
    const QJsonArray sent =
        sentBody(*data, "PUT").value(u"production").toObject().value(u"expenses").toArray();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].toObject().value(u"accountId").toString(), u"a99"_s);
    EXPECT_EQ(sent[0].toObject().value(u"debit").toString(), u"5.5"_s);
}

// ---- Commands

TEST_P(ProductionTest, APostedSaveOffersTheMissingSerialNumbersAndTheSerialsKeysOpenThem) {
    books();
    const std::string serials = ReportBooks::base + "/stock/serials/pr1";
    // Four chairs are in and only "C-1" is listed, so three numbers are missing and the form has a
    // reason to open.
    data->reply("GET " + serials,
                ScriptedReply::json(200, R"([{"itemId":"p1","code":"P1","name":"كرسي","nameEn":"Chair",)"
                                         R"("quantity":"4","isIn":true,"serials":[{"number":"C-1"}]}])"));
    // The order is waiting until this answer comes back as posted. It is the save's result, not
    // the state before it, that brings up the serials.
    data->reply("PUT " + productions + "/pr1", ScriptedReply::json(200, productionJson("posted")));
    ProductionController *card = open(productionView(productionJson("waiting")));
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    ASSERT_EQ(card->saved->status, S::ProductionStatus::posted);
    SerialsForm *form = shownChild<SerialsForm>(*card);
    ASSERT_TRUE(form) << "four chairs, one number";
    EXPECT_EQ(form->chosen, u"p1"_s);
    saveScreenshot(form, u"production-serials"_s);
    form->reject();
    // The keys below are meant for the card, so the sheet has to be gone first.
    spinUntil([&] { return !presentsSheet(card); }, 3000);

    // On request, an order without numbered items says so; both keys ask.
    data->reply("GET " + serials, ScriptedReply::json(200, "[]"));
    // The order is posted by now and its serials answer is an empty list, so each key must send
    // its own request and show the message.
    for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier == Qt::ShiftModifier ? "Shift+F1" : "Alt+F1");
        // Without this the second round would find the first one's message and pass before its
        // request was answered.
        card->clearMessage();
        QApplication::setActiveWindow(card->window());
        settleEvents();
        // The check after the save has already asked once, so the count is compared with the one
        // just before the key.
        const int before = requestsTo(*data, "GET", serials);
        QTest::keyClick(card, Qt::Key_F1, modifier);
        spinUntil([&] { return card->message->text() == card->t(u"serial.none"); }, 3000);
        EXPECT_EQ(card->message->text(), card->t(u"serial.none"));
        EXPECT_EQ(requestsTo(*data, "GET", serials), before + 1);
    }
}

// Takes one order from waiting to posted to voided. Approving must go straight to the server,
// while voiding must pass through a prompt, first cancelled and then confirmed with a reason.
TEST_P(ProductionTest, ApproveAsksNothingAndVoidAsksAReason) {
    books();
    data->reply("POST " + productions + "/pr1/approve", ScriptedReply::json(200, productionJson("posted")));
    data->reply("POST " + productions + "/pr1/void", ScriptedReply::json(200, productionJson("voided")));
    ProductionController *card = open(productionView(productionJson("waiting")));
    ASSERT_TRUE(runCommand(card->commands(), u"approve"_s));
    idle(*card);
    EXPECT_FALSE(card->findChild<Alert *>()) << "no question";
    // The version of the loaded order, 2, goes along with the approval.
    EXPECT_EQ(sentBody(*data, "POST").value(u"version").toInt(), 2);
    ASSERT_EQ(card->saved->status, S::ProductionStatus::posted);
    // ProductionController has a place() of its own that hides the label of the same name, hence
    // the CardBase qualifier. A posted order leaves the label empty.
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
    EXPECT_FALSE(command(*card, u"approve"_s)->isEnabled()) << "a posted order is approved already";

    // Void: the prompt cancelled sends nothing; a reason voids.
    auto cancelled = start(command(*card, u"delete"_s)->run());
    // The command was started without waiting for it, since it ends only after the prompt is
    // answered. Waiting first would hang the test.
    Alert *alert = shownChild<Alert>(*card);
    ASSERT_TRUE(alert);
    // Button 0 confirms and button 1 cancels.
    QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[1]), Qt::LeftButton);
    // Lets the cancelled command run to its end, so the count of 0 is not taken while it could
    // still send something.
    cancelled.result();
    EXPECT_EQ(requestsTo(*data, "POST", productions + "/pr1/void"), 0);
    QApplication::setActiveWindow(card->window());
    settleEvents();
    QTest::keyClick(card, Qt::Key_Delete, Qt::AltModifier);
    // The cancelled prompt may still be a hidden child of the card, so the visible one is asked
    // for.
    alert = shownChild<Alert>(*card, [](Alert *shown) { return shown->isVisible(); });
    ASSERT_TRUE(alert);
    QStringList said;
    for (const QLabel *label : alert->findChildren<QLabel *>())
        said.append(label->text());
    EXPECT_TRUE(said.contains(kit::text(u"production.voidDraftHint"_s))) << said.join(u'|').toStdString();
    // Typed into whatever has the focus in the prompt, so this also needs the prompt to open in
    // its reason field.
    typeText(alert->focusWidget(), u"wrong wood"_s);
    saveScreenshot(alert, u"production-void"_s);
    QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[0]), Qt::LeftButton);
    // A command started by a key leaves nothing to wait on, so the test watches for its effect on
    // the saved order.
    spinUntil([&] { return card->saved->status == S::ProductionStatus::voided; }, 3000);
    idle(*card);
    EXPECT_EQ(sentBody(*data, "POST").value(u"reason").toString(), u"wrong wood"_s);
    EXPECT_EQ(card->CardBase::place->text(), kit::text(u"voucher.state.voided"_s));
    // A voided order can be neither voided again, approved nor given serials, but it can still be
    // previewed.
    for (const char *id : {"delete", "approve", "serials"})
        EXPECT_FALSE(command(*card, QString::fromLatin1(id))->isEnabled()) << id;
    EXPECT_TRUE(command(*card, u"preview"_s)->isEnabled());
}

// The shell records both screens pushed and screens brought forward. Pressing F5 twice must add
// one push and one bringing forward, so a second report never piles up on the tab.
TEST_P(ProductionTest, ViewBringsTheProductionsReportOfTheTabForwardOrPushesOne) {
    books();
    ProductionController *card = open(productionView(productionJson("posted")));
    // Opening the card has already pushed it, so the pushes are counted from here.
    const qsizetype before = shell.pushed.size();
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    ASSERT_EQ(shell.pushed.size(), before + 1);
    auto *report = qobject_cast<ManufacturingReportController *>(shell.pushed.last().data());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->report, S::ManufacturingReport::productions);
    QTest::keyClick(card, Qt::Key_F5);
    settleEvents();
    EXPECT_EQ(shell.pushed.size(), before + 1) << "the report on the tab comes forward";
    EXPECT_EQ(shell.broughtForward, 1);
}

TEST_P(ProductionTest, TheProductsCardAndTheHistoryOpenThroughTheShell) {
    books();
    QList<kit::LogFilter> logs;
    // The opener outlives this test and the replacement refers to the local list, so the former
    // one is kept and put back before the list goes.
    const LogOpener kept = logOpener();
    logOpener() = [&logs](ScreenController *, kit::LogFilter filter, QString) { logs.append(filter); };
    ProductionController *card = open(productionView(productionJson("posted")));
    QTest::keyClick(card, Qt::Key_F7);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"item p1"_s});
    ASSERT_TRUE(runCommand(card->commands(), u"history"_s));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].entityId, u"pr1"_s);
    logOpener() = kept;

    // A product chosen while editing opens too; without "audit.view" there is no history.
    books({u"manufacturing.manage"_s});
    // A new card is needed: the second books() made another server with other permissions.
    card = open();
    // No quantity is given, so the form's own value stands.
    ASSERT_FALSE(addRow(*card, editor(*card, 0), {{0, u"P2"_s}}));
    EXPECT_TRUE(command(*card, u"item"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"history"_s)->isEnabled());
}
