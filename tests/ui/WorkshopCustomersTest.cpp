// The workshop's customers over the loopback server: a customer's motorcycles keep their ids, and the
// customers' file and its import.
#include "ui/WorkshopFixture.h"

using namespace workshop_testing;

// One motorcycle is changed, one left alone and one added. The ids are then checked twice, in the
// draft and in the body that was sent.
TEST_P(WorkshopTest, ACustomersMotorcyclesKeepTheirIdsAndNewOnesGoWithout) {
    books(manager);
    auto *card = show(new WorkshopCustomerController(data->books, parsed<S::WorkshopCustomerView>(sami)));
    EXPECT_EQ(card->screenTitle(), kit::text(u"workshop.title"_s) + u" 1"_s);
    RowsEditor &motorcycles = *card->pages[0].editors[0];
    EXPECT_EQ(motorcycles.grid.columns().size(), 4) << "the id column is never shown";
    saveScreenshot(card, u"workshop-customer"_s);
    QTest::keyClick(card, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    // Arabic digits are typed and the draft holds Latin ones: ٠٧٩٥ becomes 0795.
    typeInto(*card, u"workshop.phone2"_s, u"٠٧٩٥"_s);
    EXPECT_EQ(card->draft.phone2, u"0795"_s);
    doubleClickRow(motorcycles.grid, 0);
    // A QPointer turns null by itself when the form is destroyed, so it can still be read after
    // the form was confirmed.
    QPointer<RowForm> form = shownForm(*card);
    ASSERT_TRUE(form);
    // The inputs count from 0 to 3, as the grid's columns do; input 2 is the plate, which the next
    // step changes from X1 to X9.
    EXPECT_FALSE(form->input(4)) << "the form asks for four values";
    retype(form->input(2), u"X9"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    // Only the model name is given. The other three cells stay empty and must come out as absent
    // values, not as empty strings.
    ASSERT_TRUE(closed(addRow(*card, motorcycles, {{0, u"Gamma"_s}})));
    ASSERT_TRUE(card->draft.motorcycles);
    const QList<S::Motorcycle> &kept = *card->draft.motorcycles;
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0].id, u"m1"_s);
    EXPECT_EQ(kept[0].plate, u"X9"_s);
    EXPECT_EQ(kept[1].id, u"m2"_s);
    EXPECT_FALSE(kept[2].id);
    EXPECT_FALSE(kept[2].plate) << "an empty cell is none";
    // The reply is the unchanged customer, so the checks on what was saved read the request's body
    // and not the card.
    data->reply("PUT " + customersPath + "/c1", ScriptedReply::json(200, sami));
    QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
    idle(*card);
    const std::string body = lastSentBody(*data, "PUT");
    EXPECT_FALSE(card->isEditing) << card->message->text().toStdString();
    EXPECT_NE(body.find(R"("id":"m1")"), std::string::npos) << body;
    // The whole object is matched, braces included: a new motorcycle goes out with neither an id
    // nor keys for its empty cells.
    EXPECT_NE(body.find(R"({"modelName":"Gamma"})"), std::string::npos) << body;
}

// The screen is opened twice: with no rights, to save the customers' file, and then with the
// maintenance right, to import one.
TEST_P(WorkshopTest, TheCustomersFileNeedsNoRightButTheImportDoesAndReloads) {
    books({});
    data->reply("GET " + reportsPath + "workshopCustomers", ScriptedReply::json(200, reportTable));
    auto *screen = show(new MaintenanceReportController(data->books, S::MaintenanceReport::workshopCustomers),
                        {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    EXPECT_FALSE(command(*screen, u"importExcel"_s)->isEnabled());
    QTemporaryDir folder;
    data->reply("GET " + customersPath + "/file", ScriptedReply::file("text/csv", "number\n1\n"));
    QString asked;
    // Stands in for the save dialog. It holds asked and folder by reference, so it may run only
    // while this test's locals live.
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"customersFile"_s));
    // The path is waited for as well as the idle state, because the screen is also not busy before
    // the command has begun.
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "saved under the type the server sent";

    // New rights need new books, and these come with a new server, so the report's reply has to be
    // scripted again and the screen made anew.
    books({u"maintenance.manage"_s});
    data->reply("GET " + reportsPath + "workshopCustomers", ScriptedReply::json(200, reportTable));
    screen = show(new MaintenanceReportController(data->books, S::MaintenanceReport::workshopCustomers),
                  {1000, 480});
    testing_support::spinUntil([&] { return screen->table.has_value(); }, 3000);
    idle(*screen);
    QFile file(folder.filePath(u"customers.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name\nSami\n");
    file.close();
    screen->askImportPath = [path = file.fileName()] { return chosenPath(path); };
    // Answers both steps of the import: with checkOnly=true it reports "saved":false, otherwise
    // "saved":true. For other paths it gives nothing and so leaves them to other replies.
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != customersPath + "/import")
            return std::nullopt;
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
    command(*screen, u"importExcel"_s)->run();
    QPointer<ImportView> view = shownChild<ImportView>(*screen);
    ASSERT_TRUE(view);
    // The import button is enabled once the check has come back. The wait also ends if the view
    // disappears, which the assertion after it then reports.
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    saveScreenshot(view, u"maintenance-report-import"_s);
    // The screen's first load went to the same path as the reload, so the record is emptied here
    // for the count of 1 below to mean the reload alone.
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil(
        [&] { return requestsTo(*data, "GET", reportsPath + "workshopCustomers") > 0; }, 3000);
    EXPECT_NE(lastSentQuery(*data, customersPath + "/import").find("checkOnly=false"), std::string::npos);
    EXPECT_EQ(requestsTo(*data, "GET", reportsPath + "workshopCustomers"), 1) << "a saved import reloads";
    idle(*screen);
}
