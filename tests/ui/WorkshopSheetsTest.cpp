// The workshop's service sheet with its discount and closing, the recall with its import, and the
// maintenance reports, over the loopback server.
#include "ui/WorkshopFixture.h"

using namespace workshop_testing;

// ---- the service sheet

TEST_P(WorkshopTest, TheDiscountIsReadAsTypedAndNeverTakesTheNetBelowZero) {
    // Follows one sheet with a single work of 33.335 through several discounts, and then through
    // two saves that must be refused before anything is sent.
    books(manager);
    auto *sheet = show(new ServiceSheetController(data->books));
    EXPECT_EQ(sheet->screenTitle(), kit::text(u"map.10.08"_s));
    // A new sheet already has a time, written in five characters like 07:09.
    EXPECT_EQ(shownIn(*sheet, u"service.time"_s).size(), 5);
    // The helper returns the labels that fail its check, so an empty list means that all four pass
    // and a failure names the field.
    EXPECT_EQ(notAsFigures(*sheet, {u"service.labour"_s, u"service.partsTotal"_s, u"service.total"_s,
                                    u"service.net"_s}),
              QStringList());
    // Nothing has been saved yet, so there is no sheet to close, preview or print.
    for (const char *id : {"closeFile", "preview", "print"})
        EXPECT_FALSE(command(*sheet, QString::fromLatin1(id))->isEnabled()) << id;
    RowsEditor &works = *sheet->pages[0].editors[0];
    ASSERT_TRUE(closed(addRow(*sheet, works, {{0, u"Oil change"_s}, {1, u"33.335"_s}})));
    ASSERT_EQ(works.rows.size(), 1);
    struct Case {
        QString typed;
        std::optional<QString> discount; // stored; none: refused
        bool percent;
        QString net;
        QString shown;
    };
    // Order matters, as all cases share one sheet. Ten percent of 33.335 is 3.3335, rounded to
    // 3.334, which leaves 30.001, wherever the percent sign stands. The refused 10.1234 has four
    // decimals and must come right after 5, because it expects the draft and the net of 28.335 to
    // remain from that case.
    const QList<Case> cases = {
        {u"10%"_s, u"10"_s, true, u"30.001"_s, u"10%"_s},
        {u"٪10"_s, u"10"_s, true, u"30.001"_s, u"10%"_s},
        {u"5"_s, u"5"_s, false, u"28.335"_s, u"5.000"_s},
        {u"10.1234"_s, std::nullopt, false, u"28.335"_s, u"10.1234"_s}, // refused, the text kept
        {QString(), u"0"_s, false, u"33.335"_s, QString()},
    };
    for (const Case &c : cases) {
        // A message left by the previous case would otherwise fail the check that an accepted
        // discount shows none.
        sheet->clearMessage();
        typeInto(*sheet, u"service.discount"_s, c.typed);
        const std::string name = c.typed.toStdString();
        if (c.discount) {
            EXPECT_EQ(sheet->draft.sheet.discount, c.discount) << name;
            EXPECT_EQ(sheet->draft.sheet.discountIsPercent, c.percent) << name;
            EXPECT_TRUE(sheet->message->text().isEmpty()) << name;
        } else {
            EXPECT_EQ(sheet->message->text(), errorText("client.discountInvalid")) << name;
            EXPECT_EQ(sheet->draft.sheet.discount, u"5"_s) << "the draft keeps its discount";
        }
        EXPECT_EQ(shownIn(*sheet, u"service.discount"_s), c.shown) << name;
        EXPECT_EQ(shownIn(*sheet, u"service.net"_s), c.net) << name;
    }
    EXPECT_EQ(shownIn(*sheet, u"service.total"_s), u"33.335"_s);

    // The first save is tried without a customer and must stop at that question, with the discount
    // empty and therefore valid.
    QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
    idle(*sheet);
    EXPECT_EQ(sheet->message->text(), errorText("client.chooseAccount"));
    // The customer is chosen by typing an account code; the draft then holds the account's id,
    // a11, not the code.
    typeInto(*sheet, u"service.customer"_s, u"1.1"_s);
    EXPECT_EQ(sheet->draft.sheet.customerId, u"a11"_s);
    // 40 is a well-formed amount but more than the total of 33.335, so the net would be −6.665.
    // The save ends with the discount's error and no POST.
    typeInto(*sheet, u"service.discount"_s, u"40"_s);
    QTest::keyClick(sheet, Qt::Key_S, Qt::ControlModifier);
    idle(*sheet);
    EXPECT_EQ(sheet->message->text(), errorText("client.discountInvalid")) << "an amount above the total";
    EXPECT_EQ(requestsTo(*data, "POST", sheetsPath), 0);
    saveScreenshot(sheet, u"service-sheet-new"_s);
}

TEST_P(WorkshopTest, ASheetClosesAfterItsQuestionAndIsThenNoLongerEdited) {
    // The closing is asked for twice, declined and then accepted, so that the request can be tied
    // to the answer and not to the command.
    books(manager);
    auto *sheet = show(new ServiceSheetController(data->books, parsed<S::ServiceSheetView>(savedSheet)));
    EXPECT_EQ(sheet->place(), (Place{std::nullopt, u"serviceSheet"_s, u"s1"_s}));
    EXPECT_EQ(shownIn(*sheet, u"service.net"_s), u"41.251"_s);
    EXPECT_EQ(shownIn(*sheet, u"service.discount"_s), u"10%"_s);
    saveScreenshot(sheet, u"service-sheet-open"_s);
    ASSERT_TRUE(command(*sheet, u"closeFile"_s)->isEnabled());
    std::string closed = savedSheet;
    // 16 is the length of "isClosed":false with its quotes, so just that pair is swapped and the
    // reply otherwise equals the saved sheet.
    closed.replace(closed.find(R"("isClosed":false)"), 16, R"("isClosed":true)");
    data->reply("POST " + sheetsPath + "/s1/close", ScriptedReply::json(200, closed));
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, false);
    idle(*sheet);
    // The reply is already scripted at this point, so the count of 0 shows that the screen held
    // the request back.
    EXPECT_EQ(requestsTo(*data, "POST", sheetsPath + "/s1/close"), 0) << "declined: nothing is sent";
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, true);
    idle(*sheet);
    // The body is the sheet's version and nothing else; the id travels in the path.
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"version":1})");
    ASSERT_TRUE(sheet->saved && sheet->saved->isClosed);
    // Qualified because place on the sheet itself is the method called above, while the card's
    // member of that name is the label showing the text.
    EXPECT_EQ(sheet->CardBase::place->text(), kit::text(u"service.closed"_s));
    EXPECT_FALSE(command(*sheet, u"closeFile"_s)->isEnabled());
    // The edit shortcut still answers on a closed sheet, but with a message, and the card stays
    // out of editing.
    QTest::keyClick(sheet, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(sheet->isEditing);
    EXPECT_EQ(sheet->message->text(), errorText("maintenance.closed"));
    saveScreenshot(sheet, u"service-sheet-closed"_s);
}

// ---- the recall

TEST_P(WorkshopTest, ARecallVehiclesOdometerIsAWholeNumberInLatinDigits) {
    // Calls the controller's row functions directly, with no screen or server. An empty odometer
    // is allowed and stays empty.
    struct Case {
        QString typed;
        std::optional<QString> odometer; // none: refused
    };
    // 2147483648 is one more than a signed 32-bit integer can hold, so it is refused although it
    // is all digits.
    const QList<Case> cases = {
        {QString(), QString()},  {u"٣٠٠"_s, u"300"_s},     {u"0"_s, u"0"_s},
        {u"-5"_s, std::nullopt}, {u"12a"_s, std::nullopt}, {u"2147483648"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        // A row has ten cells. Here 0 is the VIN, 1 the model and 8 the odometer; the others stay
        // empty.
        QStringList row(10);
        row[0] = u"VIN١٢"_s;
        row[1] = u"Alpha ٢"_s;
        row[8] = c.typed;
        // A refused row is reported by an exception, so each case must end in exactly one of the
        // two branches, and each branch checks that it was the expected one.
        try {
            const QStringList done = RecallController::completedVehicle(row);
            ASSERT_TRUE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(done[8], *c.odometer);
            // The digits in the VIN are turned into Latin ones, VIN١٢ to VIN12, while the model
            // keeps its ٢.
            EXPECT_EQ(done[0], u"VIN12"_s);
            EXPECT_EQ(done[1], u"Alpha ٢"_s) << "other cells stay as typed";
        } catch (const kit::ServerError &error) {
            EXPECT_FALSE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(error.code, u"maintenance.amountInvalid"_s);
        }
    }
    // An empty row is not dropped: it yields one vehicle equal to a default-made one.
    const QList<S::RecallVehicle> vehicles = RecallController::vehiclesOf({QStringList(10)});
    ASSERT_EQ(vehicles.size(), 1);
    EXPECT_EQ(vehicles[0], S::RecallVehicle{}) << "an empty row is a vehicle of nothing";
}

TEST_P(WorkshopTest, ARecallRefusesABadRowAndShowsTheLastRecallAfterAnImport) {
    books(manager);
    auto *recall = show(new RecallController(data->books));
    EXPECT_EQ(recall->screenTitle(), kit::text(u"map.4.48"_s));
    EXPECT_EQ(recall->draft.date, data->books->workingDay().iso());
    RowsEditor &vehicles = *recall->pages[0].editors[0];
    // Input 8 is the odometer. The negative value keeps the form open with its error, and the same
    // form is then corrected and confirmed.
    QPointer<RowForm> form = addRow(*recall, vehicles, {{0, u"VIN1"_s}, {8, u"-3"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("maintenance.amountInvalid"));
    saveScreenshot(form, u"recall-vehicle-form"_s);
    // Typed in Arabic digits and stored as the number 4500.
    retype(form->input(8), u"٤٥٠٠"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(recall->draft.vehicles.size(), 1);
    EXPECT_EQ(recall->draft.vehicles[0].odometer, 4500);
    saveScreenshot(recall, u"recall-new"_s);
    EXPECT_FALSE(command(*recall, u"importExcel"_s)->isEnabled()) << "not while unsaved changes wait";
    // Leaves the edit and agrees to the question that follows, giving up the unsaved vehicle. The
    // import is enabled only after that.
    QTest::keyClick(recall, Qt::Key_Escape);
    answerAlert(*recall, true);
    idle(*recall);

    QTemporaryDir folder;
    QFile file(folder.filePath(u"recalls.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vin,odometer\nVIN1,4500\n");
    file.close();
    recall->askImportPath = [path = file.fileName()] { return chosenPath(path); };
    // Serves the two paths the import needs: the import itself, as a check and then for real, and
    // the step that fetches a recall.
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path == recallsPath + "/step")
            return ScriptedReply::json(200, R"({"id":"r9","version":1,"number":12,"date":"2026-02-01",)"
                                            R"("vehicles":[{"vin":"VIN1","odometer":4500}]})");
        if (r.path != recallsPath + "/import")
            return std::nullopt;
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(command(*recall, u"importExcel"_s)->isEnabled());
    command(*recall, u"importExcel"_s)->run();
    QPointer<ImportView> view = shownChild<ImportView>(*recall);
    ASSERT_TRUE(view);
    // Waits for the check of the file to finish, since the import button cannot be clicked before
    // that.
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    // The import's reply holds only counts and no recall. What fills saved is the step request
    // that follows, sent with go=last and answered with recall 12.
    testing_support::spinUntil([&] { return recall->saved.has_value(); }, 3000);
    idle(*recall);
    ASSERT_TRUE(recall->saved);
    EXPECT_EQ(recall->saved->id, u"r9"_s);
    EXPECT_EQ(recall->screenTitle(), kit::text(u"map.4.48"_s) + u" 12"_s);
    EXPECT_NE(lastSentQuery(*data, recallsPath + "/step").find("go=last"), std::string::npos);
    // With a saved recall on the screen, the export can be used.
    EXPECT_TRUE(command(*recall, u"excel"_s)->isEnabled());
}

// ---- the maintenance report

TEST_P(WorkshopTest, EachReportKindShowsItsBarAndItsTableAndOpensItsRows) {
    // wire is the report's name in the request path and also the end of its title's text key. days
    // and open tell whether the day fields and the open-only switch show.
    struct Case {
        S::MaintenanceReport kind;
        const char *wire;
        bool days;
        bool open;
    };
    // The customers' report is the one kind without days, and the one that offers the customers'
    // file.
    const QList<Case> cases = {
        {S::MaintenanceReport::jobCards, "jobCards", true, true},
        {S::MaintenanceReport::workshopCustomers, "workshopCustomers", false, false},
        {S::MaintenanceReport::serviceSheets, "serviceSheets", true, true},
        {S::MaintenanceReport::recalls, "recalls", true, false},
    };
    for (const Case &c : cases) {
        // Each kind starts with new books and no rights, so every check in the loop also shows
        // that reading a report needs none.
        books({});
        data->reply("GET " + reportsPath + c.wire, ScriptedReply::json(200, reportTable));
        auto *screen = show(new MaintenanceReportController(data->books, c.kind), {1000, 480});
        testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
        idle(*screen);
        EXPECT_EQ(screen->screenTitle(), kit::text(u"maintenanceReport."_s + QString::fromLatin1(c.wire)));
        EXPECT_EQ(screen->first->isVisible(), c.days) << c.wire;
        EXPECT_EQ(screen->open->isVisible(), c.open) << c.wire;
        EXPECT_EQ(command(*screen, u"customersFile"_s).has_value(), !c.days) << c.wire;
        EXPECT_FALSE(command(*screen, u"statement"_s).has_value());
        // Two rows from the server and the totals as a third.
        ASSERT_EQ(screen->shown.rows.size(), 3);
        // The day comes as 2024-03-05 and is shown day first, 05/03/2024; the amount goes through
        // the kit's own formatting.
        EXPECT_EQ(screen->shown.texts(0), (QStringList{u"17"_s, u"Sami"_s, u"05/03/2024"_s,
                                                       kit::Amount::show(kit::Amount::api(u"25"))}));
        // The server sends isStrong true for this row and the grid ignores it; the totals row is
        // the strong one.
        EXPECT_FALSE(screen->shown.rows[0].isStrong) << "a server row is plain";
        // A row without a day shows an empty cell, not a made-up date.
        EXPECT_TRUE(screen->shown.cell(1, 2).isEmpty());
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        const QList<Grid::Column> columns = screen->shown.columns();
        // The widths the server sends are not pixels: 5, 20 and 10 become 70, 168 and 95 here.
        EXPECT_EQ(columns[0].width, 70);
        EXPECT_EQ(columns[1].width, 168);
        EXPECT_EQ(columns[3].width, 95);
        saveScreenshot(screen, u"maintenance-report-"_s + QString::fromLatin1(c.wire));
        // All three rows are double-clicked, the totals included, and the shell must record just
        // one opening, for row 0 with its link to j1.
        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"jobCard j1"_s}) << "only a row with a link opens";
        // The shell outlives the loop's screens, so its record is emptied for the next kind.
        shell.opened.clear();

        // One load when first shown; the search text goes trimmed and open-only only where it shows.
        screen->hide();
        screen->QWidget::show();
        settleEvents();
        EXPECT_EQ(requestsTo(*data, "GET", reportsPath + c.wire), 1) << c.wire;
        // The & in the expected text=sa& shows that nothing follows the two letters, so the spaces
        // after them were trimmed as well.
        retype(screen->text, u"  sa  "_s);
        // Clicking the switch loads the report by itself and takes the typed text along. Where the
        // switch is hidden, Return in the search field starts the load.
        if (c.open)
            QTest::mouseClick(screen->open, Qt::LeftButton, {}, screen->open->rect().center());
        else
            QTest::keyClick(screen->text, Qt::Key_Return);
        idle(*screen);
        const std::string query = lastSentQuery(*data, reportsPath + c.wire);
        EXPECT_NE(query.find("text=sa&"), std::string::npos) << query;
        EXPECT_NE(query.find(c.open ? "onlyOpen=true" : "onlyOpen=false"), std::string::npos) << query;
        // No day was entered, so the query leaves the parameter out and does not send it empty.
        EXPECT_EQ(query.find("from="), std::string::npos) << query;

        // freshCopy returns a general screen pointer, hence the cast. The copy takes the search
        // text as it stands in the field, spaces included.
        auto *copy = static_cast<MaintenanceReportController *>(screen->freshCopy());
        EXPECT_EQ(copy->text->text(), screen->text->text());
        testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
        EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
        // The copy was never shown or given to the shell, so the test deletes it, before the next
        // round replaces the books it uses.
        delete copy;
    }
}
