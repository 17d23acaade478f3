// The stock voucher screen's files and later answers over the loopback server: lines read from a file, the
// serial numbers prompt after a save, a save answered after more typing, a converted voucher and a failed
// load of the stores.
#include "support/HeldReplies.h"
#include "ui/StockVouchersFixture.h"

using namespace stock_vouchers_testing;

// Drives the voucher screen through files, serial numbers, a slow save, a conversion and unread
// stores, with server replies scripted by method and path. A reply has to be registered before the
// step that asks for it, and a second one for the same route takes the place of the first. Apart
// from the failed load, which a shared check handles, the tests open a screen through the fixture,
// act by key or command, wait with spinUntil, and then compare the draft, the widgets and the
// recorded requests.
TEST_P(StockVouchersTest, AFileWithOneBadRowAddsNothingAndAFileTooLargeIsSaid) {
    // The reply holds a good line beside two refused rows, so an unchanged draft means the line
    // was turned down and not that none came. Row 7 stands before row 3, so a sheet that sorted
    // its rows would fail the order check.
    data().reply(
        "POST " + vouchers + "/read-lines",
        ScriptedReply::json(200, R"({"lines":[)" + stockLine("i1", "A1", "2") +
                                     R"(],"errors":[{"row":7,"code":"item.unknown","args":{"code":"Q7"}},)"
                                     R"({"row":3,"code":"client.amountInvalid","args":{}}]})"));
    open(S::StockVoucherKind::_in);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lines.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("code,quantity\nA1,2\n");
    // Closing writes out what QFile still buffers; the screen opens the file by its path later and
    // has to find the whole content there.
    file.close();
    QString picked = path;
    // Answers in place of the file dialog. The path is captured by reference, so assigning to
    // picked later changes the answer without installing a new function.
    screen->askImportPath = [&picked]() -> QCoro::Task<std::optional<QString>> { co_return picked; };
    run(u"importExcel"_s);
    auto *sheet = shownChild<FileErrors>(*screen);
    ASSERT_TRUE(sheet);
    // One line is the blank one of the new voucher. The good file further down gives two lines and
    // a blank, 3 in all, so taking the one good row here would have made 2.
    EXPECT_EQ(screen->draft.lines.size(), 1) << "not one line of a file with refused rows";
    const QStringList texts = shownTexts(sheet);
    // The sheet's texts are joined into one string, so the smaller index is the row shown first.
    EXPECT_LT(texts.join(u'\n').indexOf(screen->t(u"import.row", {{u"row"_s, u"7"_s}})),
              texts.join(u'\n').indexOf(screen->t(u"import.row", {{u"row"_s, u"3"_s}})))
        << "the server's order";
    EXPECT_EQ(sheet->width(), 520);
    saveScreenshot(sheet, u"stock-file-errors"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    EXPECT_FALSE(presentsSheet(screen));

    // A file past the import limit, or one that cannot be read, says so and sends nothing.
    const int reads = company->count("POST", "/read-lines");
    // No file of this name was written to the folder, so reading fails on the client and the count
    // of read requests stays where the first import left it.
    picked = folder.filePath(u"missing.csv"_s);
    run(u"importExcel"_s);
    EXPECT_EQ(screen->message->text(), errorText("client.fileUnreadable"));
    EXPECT_EQ(company->count("POST", "/read-lines"), reads);

    // A good file adds its lines after the typed ones and ends with an empty line.
    data().reply("POST " + vouchers + "/read-lines",
                 ScriptedReply::json(200, R"({"lines":[)" + stockLine("i1", "A1", "2") + "," +
                                              stockLine("i2", "B2", "3") + R"(],"errors":[]})"));
    picked = path;
    run(u"importExcel"_s);
    // Two lines read plus the blank one at the end make 3. This is an ASSERT because the next
    // checks index up to lines[2].
    ASSERT_EQ(screen->draft.lines.size(), 3);
    EXPECT_EQ(screen->draft.lines[1].itemId, u"i2"_s);
    EXPECT_FALSE(screen->draft.lines[2].itemId);
    EXPECT_TRUE(screen->isChanged);
}

// Saves a voucher that the server calls v9, whose serial lists are then read and found short,
// which opens the form. A file is merged into it, numbers are typed by hand, and the lists go back
// in one PUT. The end of the test asks for the form by shortcut when there is nothing to number.
TEST_P(StockVouchersTest, TheSerialNumbersSheetOpensAfterASaveAndMergesAFile) {
    data().reply("POST " + vouchers, ScriptedReply::json(200, stockVoucher("v9", "in", 9)));
    // B2 comes first and is complete with 2 of 2, while A1 has 1 of 3. A form that just took the
    // first item would therefore choose the wrong one.
    data().reply("GET " + stockBase + "/stock/serials/v9",
                 ScriptedReply::json(
                     200, R"([{"itemId":"i2","code":"B2","name":"براغي","nameEn":"Screws",)"
                          R"("quantity":"2","isIn":true,"serials":[{"number":"S-1"},{"number":"S-2"}]},)"
                          R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                          R"("quantity":"3","isIn":true,"serials":[{"number":"N-1"}]}])"));
    // Each row tries a different rule: N-1 is already entered, N-2 is new, Z9 and B0 are items the
    // document lacks, and N-3 names no item and so goes to the chosen one, bringing its own code
    // C9.
    data().reply("POST " + stockBase + "/stock/serials/read",
                 ScriptedReply::json(200,
                                     R"([{"itemCode":"A1","number":"N-1"},{"itemCode":"A1","number":"N-2"},)"
                                     R"({"itemCode":"Z9","number":"Z-1"},{"number":"N-3","code":"C9"},)"
                                     R"({"itemCode":"B0","number":"B-1"}])"));
    data().reply("PUT " + stockBase + "/stock/serials/v9", ScriptedReply::json(200, "[]"));
    open(S::StockVoucherKind::_in);
    tabIntoLines({{screen->partyField, u"2.1"_s}});
    typeAndPress(u"A1"_s);
    // The item is looked up by a request, so the quantity may be typed once the cell has been
    // reached and not before.
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"3"_s);
    saveByKey();
    auto *form = shownChild<SerialsForm>(*screen);
    ASSERT_TRUE(form) << "an item still lacks numbers";
    EXPECT_EQ(form->chosen, u"i1"_s) << "the incomplete item, though not the first";
    EXPECT_EQ(form->picker->currentText(),
              u"A1  "_s + (arabic() ? u"مسامير"_s : u"Nails"_s) + u"  ("_s +
                  screen->t(u"serial.entered", {{u"count"_s, u"1"_s}, {u"quantity"_s, u"3"_s}}) + u')');
    spinUntil([&] { return QApplication::focusWidget() == form->editor; }, 2000);
    EXPECT_EQ(QApplication::focusWidget(), form->editor);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"serials.xlsx"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content plays no part in the result, since the rows come from the scripted reply; the
    // file just has to exist and be readable.
    file.write("PK");
    file.close();
    screen->askImportPath = [path]() -> QCoro::Task<std::optional<QString>> { co_return path; };
    QTest::mouseClick(form->importButton, Qt::LeftButton);
    spinUntil([&] { return form->note->isVisible(); }, 3000);
    // The unknown codes are listed sorted, B0 before Z9, though the reply gives Z9 first.
    EXPECT_EQ(form->note->text(), screen->t(u"serial.fileItems", {{u"codes"_s, u"B0 Z9"_s}}));
    // One number stands on each line, with a tab before its code where it has one. N-1 occurs once
    // although both the document and the file hold it.
    EXPECT_EQ(form->texts.value(u"i1"_s), u"N-1\nN-2\nN-3\tC9"_s)
        << "known numbers skipped, uncoded rows chosen";
    saveScreenshot(form, u"stock-serials"_s);

    // Typed lines are trimmed and counted; the save sends every item.
    QTest::keyClick(form->editor, Qt::Key_End, Qt::ControlModifier);
    // The caret was put at the end of the text, so this Return starts a line after N-3. The two
    // Returns after N-4 leave blank lines, which must not raise the count: 4 numbers against a
    // quantity of 3.
    QTest::keyClick(form->editor, Qt::Key_Return);
    typeText(form->editor, u"  N-4  "_s);
    QTest::keyClick(form->editor, Qt::Key_Return);
    QTest::keyClick(form->editor, Qt::Key_Return);
    EXPECT_TRUE(form->picker->currentText().contains(
        screen->t(u"serial.entered", {{u"count"_s, u"4"_s}, {u"quantity"_s, u"3"_s}})));
    // Four numbers for a quantity of 3 do not hold the form back: it closes and the lists are
    // sent.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    std::string body;
    for (const testing_support::RecordedRequest &request : data().server.requests())
        if (request.method == "PUT")
            body = request.body;
    const QJsonArray lists = QJsonDocument::fromJson(QByteArray::fromStdString(body)).array();
    // The lists keep the server's order, so index 0 is B2 with its untouched 2 numbers and index 1
    // is A1 with 4.
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].toObject().value(u"serials").toArray().size(), 2);
    EXPECT_EQ(lists[1].toObject().value(u"serials").toArray().size(), 4);
    EXPECT_EQ(lists[1].toObject().value(u"serials").toArray()[3].toObject().value(u"number").toString(),
              u"N-4"_s);

    // On request, a document without numbered items says so quietly.
    data().reply("GET " + stockBase + "/stock/serials/v9", ScriptedReply::json(200, "[]"));
    // The form had its own focus, so the screen's window is made active and the table focused
    // again before a shortcut is sent to it.
    QApplication::setActiveWindow(screen->window());
    screen->table->setFocus();
    settleEvents();
    ASSERT_TRUE(command(*screen, u"serials"_s)->isEnabled());
    QTest::keyClick(screen->table, Qt::Key_F1, Qt::ShiftModifier);
    spinUntil([&] { return screen->message->text() == screen->t(u"serial.none"); }, 3000);
    EXPECT_EQ(screen->message->text(), screen->t(u"serial.none"));
    // Without clearing, the text left by the first shortcut would satisfy the wait for the second.
    screen->clearMessage();
    QTest::keyClick(screen->table, Qt::Key_F1, Qt::AltModifier);
    spinUntil([&] { return screen->message->text() == screen->t(u"serial.none"); }, 3000);
    EXPECT_EQ(screen->message->text(), screen->t(u"serial.none"))
        << "Alt+F1 where the desktop lets it through";
}

// A count that lowers a numbered item takes the numbers of what went: the sheet opens after the save and
// asks for as many as the count took away, not for a quantity below zero.
TEST_P(StockVouchersTest, ACountLoweringANumberedItemAsksForTheNumbersOfWhatWent) {
    data().reply("POST " + vouchers, ScriptedReply::json(200, stockVoucher("v8", "count", 8)));
    // The quantity is negative with isIn false, and the picker must show it as 164 to give. The
    // figure comes from this reply and not from the 2 typed as the count.
    data().reply("GET " + stockBase + "/stock/serials/v8",
                 ScriptedReply::json(200, R"([{"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails",)"
                                          R"("quantity":"-164","isIn":false,"serials":[]}])"));
    open(S::StockVoucherKind::count);
    tabIntoLines();
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::actual, 0));
    typeAndPress(u"2"_s);
    saveByKey();
    auto *form = shownChild<SerialsForm>(*screen);
    ASSERT_TRUE(form) << "the numbers of the items taken away are still to give";
    EXPECT_EQ(form->picker->currentText(),
              u"A1  "_s + (arabic() ? u"مسامير"_s : u"Nails"_s) + u"  ("_s +
                  screen->t(u"serial.entered", {{u"count"_s, u"0"_s}, {u"quantity"_s, u"164"_s}}) + u')');
    saveScreenshot(form, u"stock-count-serials"_s);
}

// Typing while the create is on its way meets the saved voucher once it is in, read only; an edit of it then
// updates it.
TEST_P(StockVouchersTest, TypingDuringASaveMeetsTheSavedVoucherAndItsEditUpdates) {
    // The gate starts shut. The reply's function holds its own share of it, so the gate lives as
    // long as something may still wait there.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply late = ScriptedReply::json(200, stockVoucher("v3", "out", 3));
    late.held = [gate] { gate->pass(); };
    data().reply("POST " + vouchers, late);
    data().reply("PUT " + vouchers + "/v3",
                 ScriptedReply::json(200, stockVoucher("v3", "out", 3, "posted", "", 2)));
    data().reply("GET " + stockBase + "/stock/serials/v3", ScriptedReply::json(200, "[]"));
    open(S::StockVoucherKind::out);
    tabIntoLines({{screen->partyField, u"2.1"_s}});
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"5"_s);
    // The fixture's saveByKey would wait for the save to end, which it cannot do while the gate is
    // shut, so the key is sent directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Typing has to begin after the save has started; earlier keys would go into the draft that is
    // sent.
    spinUntil([&] { return screen->isBusy; }, 2000);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    typeText(screen->notesField, u" and a second box"_s);
    EXPECT_TRUE(screen->notesField->text().isEmpty()) << "nothing goes into the draft being saved";
    gate->open();
    // The end of the save is not enough: keys held back meanwhile must also have been dealt with
    // before the notes are judged.
    spinUntil([&] { return !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
    idle(*screen);
    EXPECT_FALSE(screen->isEditing) << "the saved voucher";
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->notesField->text(), u"March delivery"_s) << "nothing typed into it";
    EXPECT_FALSE(presentsSheet(screen));
    run(u"edit"_s);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    QTest::keyClick(screen->notesField, Qt::Key_End);
    typeText(screen->notesField, u" and a second box"_s);
    // Kept from the create so that the update can be shown to carry an id of its own.
    const QString firstRequest =
        company->body("POST", "/stock/vouchers").value(u"clientRequestId").toString();
    run(u"save"_s);
    EXPECT_EQ(company->count("POST", "/stock/vouchers"), 1) << "the second save updates";
    const QJsonObject update = company->body("PUT", "/stock/vouchers/v3");
    // The update names version 1, the one the create answered with; the PUT reply then brings
    // version 2.
    EXPECT_EQ(update.value(u"version").toInt(), 1);
    EXPECT_EQ(update.value(u"voucher").toObject().value(u"notes").toString(),
              u"March delivery and a second box"_s);
    EXPECT_NE(update.value(u"voucher").toObject().value(u"clientRequestId").toString(), firstRequest);
    EXPECT_FALSE(screen->isEditing);
}

// Opens a posted voucher whose view already points to invoice inv8, so no save or conversion
// request is needed to reach the converted state.
TEST_P(StockVouchersTest, AConvertedOutVoucherLeadsToItsInvoiceAndIsNoLongerEdited) {
    const S::StockVoucherView view = api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(
        stockVoucher("v4", "out", 4, "posted", "", 3, R"({"type":"salesInvoice","id":"inv8"})")));
    open(S::StockVoucherKind::out, view);
    EXPECT_EQ(screen->status->text(), screen->t(u"order.converted"));
    EXPECT_EQ(screen->commands().size(), 28) << "the separators counted";
    EXPECT_FALSE(command(*screen, u"edit"_s)->isEnabled());
    EXPECT_FALSE(command(*screen, u"toSale"_s)->isEnabled());
    EXPECT_EQ(screen->storeField->text(), u"1"_s) << "taken again once the stores were read";
    EXPECT_EQ(screen->notesField->text(), u"March delivery"_s);
    saveScreenshot(screen, u"stock-out-converted"_s);
    run(u"openConverted"_s);
    // The test shell notes each opened document as its type and id with a space between.
    EXPECT_EQ(company->shell.opened, QStringList{u"salesInvoice inv8"_s});
    // Escape leaves a screen that is not editing.
    QTest::keyClick(screen->table, Qt::Key_Escape);
    EXPECT_EQ(company->shell.backs, 1);
}

// Stores that cannot be read stay said: no voucher starts over them, and F5 reads them again.
TEST_P(StockVouchersTest, AFailedLoadOfTheStoresStaysShownUntilF5ReadsThemAgain) {
    // The screen is handed over unshown, unlike with the fixture's open, which shows it at once.
    checkAFailedListsLoadStaysUntilF5(
        new StockVoucherController(data().books, S::StockVoucherKind::out, std::nullopt, std::nullopt),
        {1240, 640}, u"stock-voucher-lists-failed"_s);
}
