// The workshop's other screens over the loopback server: the service sheet, the recall with its import, the
// maintenance reports and the customers' file.
#include "ui/WorkshopFixture.h"

using namespace workshop_testing;

TEST_P(WorkshopTest, ASheetClosesAfterItsQuestionAndIsThenNoLongerEdited) {
    books(manager);
    auto *sheet = show(new ServiceSheetController(data->books, parsed<S::ServiceSheetView>(savedSheet)));
    EXPECT_EQ(sheet->place(), (Place{std::nullopt, u"serviceSheet"_s, u"s1"_s}));
    EXPECT_EQ(shownIn(*sheet, u"service.net"_s), u"41.251"_s);
    EXPECT_EQ(shownIn(*sheet, u"service.discount"_s), u"10%"_s);
    saveScreenshot(sheet, u"service-sheet-open"_s);
    ASSERT_TRUE(command(*sheet, u"closeFile"_s)->isEnabled());
    std::string closed = savedSheet;
    closed.replace(closed.find(R"("isClosed":false)"), 16, R"("isClosed":true)");
    data->reply("POST " + sheetsPath + "/s1/close", ScriptedReply::json(200, closed));
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, false);
    idle(*sheet);
    EXPECT_EQ(requestsTo(*data, "POST", sheetsPath + "/s1/close"), 0) << "declined: nothing is sent";
    runCommand(sheet->commands(), u"closeFile"_s);
    answerAlert(*sheet, true);
    idle(*sheet);
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"version":1})");
    ASSERT_TRUE(sheet->saved && sheet->saved->isClosed);
    EXPECT_EQ(sheet->CardBase::place->text(), kit::text(u"service.closed"_s));
    EXPECT_FALSE(command(*sheet, u"closeFile"_s)->isEnabled());
    QTest::keyClick(sheet, Qt::Key_E, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(sheet->isEditing);
    EXPECT_EQ(sheet->message->text(), errorText("maintenance.closed"));
    saveScreenshot(sheet, u"service-sheet-closed"_s);
}

// ---- the recall

TEST_P(WorkshopTest, ARecallVehiclesOdometerIsAWholeNumberInLatinDigits) {
    struct Case {
        QString typed;
        std::optional<QString> odometer; // none: refused
    };
    const QList<Case> cases = {
        {QString(), QString()},  {u"٣٠٠"_s, u"300"_s},     {u"0"_s, u"0"_s},
        {u"-5"_s, std::nullopt}, {u"12a"_s, std::nullopt}, {u"2147483648"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        QStringList row(10);
        row[0] = u"VIN١٢"_s;
        row[1] = u"Alpha ٢"_s;
        row[8] = c.typed;
        try {
            const QStringList done = RecallController::completedVehicle(row);
            ASSERT_TRUE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(done[8], *c.odometer);
            EXPECT_EQ(done[0], u"VIN12"_s);
            EXPECT_EQ(done[1], u"Alpha ٢"_s) << "other cells stay as typed";
        } catch (const kit::ServerError &error) {
            EXPECT_FALSE(c.odometer) << c.typed.toStdString();
            EXPECT_EQ(error.code, u"maintenance.amountInvalid"_s);
        }
    }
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
    QPointer<RowForm> form = addRow(*recall, vehicles, {{0, u"VIN1"_s}, {8, u"-3"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("maintenance.amountInvalid"));
    saveScreenshot(form, u"recall-vehicle-form"_s);
    retype(form->input(8), u"٤٥٠٠"_s);
    confirm(form);
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(recall->draft.vehicles.size(), 1);
    EXPECT_EQ(recall->draft.vehicles[0].odometer, 4500);
    saveScreenshot(recall, u"recall-new"_s);
    EXPECT_FALSE(command(*recall, u"importExcel"_s)->isEnabled()) << "not while unsaved changes wait";
    QTest::keyClick(recall, Qt::Key_Escape);
    answerAlert(*recall, true);
    idle(*recall);

    QTemporaryDir folder;
    QFile file(folder.filePath(u"recalls.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("vin,odometer\nVIN1,4500\n");
    file.close();
    recall->askImportPath = [path = file.fileName()] { return chosenPath(path); };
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
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return recall->saved.has_value(); }, 3000);
    idle(*recall);
    ASSERT_TRUE(recall->saved);
    EXPECT_EQ(recall->saved->id, u"r9"_s);
    EXPECT_EQ(recall->screenTitle(), kit::text(u"map.4.48"_s) + u" 12"_s);
    EXPECT_NE(lastSentQuery(*data, recallsPath + "/step").find("go=last"), std::string::npos);
    EXPECT_TRUE(command(*recall, u"excel"_s)->isEnabled());
}

// ---- the maintenance report

TEST_P(WorkshopTest, EachReportKindShowsItsBarAndItsTableAndOpensItsRows) {
    struct Case {
        S::MaintenanceReport kind;
        const char *wire;
        bool days;
        bool open;
    };
    const QList<Case> cases = {
        {S::MaintenanceReport::jobCards, "jobCards", true, true},
        {S::MaintenanceReport::workshopCustomers, "workshopCustomers", false, false},
        {S::MaintenanceReport::serviceSheets, "serviceSheets", true, true},
        {S::MaintenanceReport::recalls, "recalls", true, false},
    };
    for (const Case &c : cases) {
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
        ASSERT_EQ(screen->shown.rows.size(), 3);
        EXPECT_EQ(screen->shown.texts(0), (QStringList{u"17"_s, u"Sami"_s, u"05/03/2024"_s,
                                                       kit::Amount::show(kit::Amount::api(u"25"))}));
        EXPECT_FALSE(screen->shown.rows[0].isStrong) << "a server row is plain";
        EXPECT_TRUE(screen->shown.cell(1, 2).isEmpty());
        EXPECT_TRUE(screen->shown.rows[2].isStrong);
        const QList<Grid::Column> columns = screen->shown.columns();
        EXPECT_EQ(columns[0].width, 70);
        EXPECT_EQ(columns[1].width, 168);
        EXPECT_EQ(columns[3].width, 95);
        saveScreenshot(screen, u"maintenance-report-"_s + QString::fromLatin1(c.wire));
        for (int row : {2, 1, 0})
            doubleClickRow(screen->shown, row);
        EXPECT_EQ(shell.opened, QStringList{u"jobCard j1"_s}) << "only a row with a link opens";
        shell.opened.clear();

        // One load when first shown; the search text goes trimmed and open-only only where it shows.
        screen->hide();
        screen->QWidget::show();
        settleEvents();
        EXPECT_EQ(requestsTo(*data, "GET", reportsPath + c.wire), 1) << c.wire;
        retype(screen->text, u"  sa  "_s);
        if (c.open)
            QTest::mouseClick(screen->open, Qt::LeftButton, {}, screen->open->rect().center());
        else
            QTest::keyClick(screen->text, Qt::Key_Return);
        idle(*screen);
        const std::string query = lastSentQuery(*data, reportsPath + c.wire);
        EXPECT_NE(query.find("text=sa&"), std::string::npos) << query;
        EXPECT_NE(query.find(c.open ? "onlyOpen=true" : "onlyOpen=false"), std::string::npos) << query;
        EXPECT_EQ(query.find("from="), std::string::npos) << query;

        auto *copy = static_cast<MaintenanceReportController *>(screen->freshCopy());
        EXPECT_EQ(copy->text->text(), screen->text->text());
        testing_support::spinUntil([&] { return copy->table.has_value(); }, 3000);
        EXPECT_TRUE(copy->table) << "a loaded report loads again in its copy";
        delete copy;
    }
}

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
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"customersFile"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "saved under the type the server sent";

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
    testing_support::spinUntil(
        [&] { return !view || (!view->isBusy() && view->importButton()->isEnabled()); }, 3000);
    ASSERT_TRUE(view);
    saveScreenshot(view, u"maintenance-report-import"_s);
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil(
        [&] { return requestsTo(*data, "GET", reportsPath + "workshopCustomers") > 0; }, 3000);
    EXPECT_NE(lastSentQuery(*data, customersPath + "/import").find("checkOnly=false"), std::string::npos);
    EXPECT_EQ(requestsTo(*data, "GET", reportsPath + "workshopCustomers"), 1) << "a saved import reloads";
    idle(*screen);
}
