// The cost centres screen over the loopback server: the rows, the sheet's input, the rights, and the
// import and export of the file.
#include "AccountingUI/company/CostCentresController.h"

#include "AccountingUI/framework/ImportView.h"
#include "support/Printing.h"
#include "ui/AnswerSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Works the cost centres list, its form, and the file import and export, checking the exact
// requests that user input leads to. The fixture's open() scripts a list of two centres and
// returns once they are loaded, and the tests then act through commands, keys and clicks. The file
// dialogs are replaced by functions that return a path at once. Replies have to be in place before
// the action that asks for them, and the import test clears the record between the trial run and
// the real one.
const std::string centres = ReportBooks::base + "/cost-centres";

} // namespace

class CostCentresTest : public BothLanguages {
protected:
    // Outlives shell, which is declared after it and so destroyed first.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // The two centres differ on purpose: c9 is active with an English name, c7 is inactive and has
    // none. The permissions decide which commands are enabled.
    CostCentresController *open(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + centres,
                    ScriptedReply::json(200, R"([{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales","isActive":true},)"
                                             R"({"id":"c7","code":"7","nameAr":"المستودع","isActive":false}])"));
        auto *screen = new CostCentresController(data->books);
        shell.push(screen);
        showWindow(screen, {1000, 420});
        // An idle screen could also be one that has not loaded yet, so the rows are waited for
        // too.
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }
};

TEST_P(CostCentresTest, RowsAndTheSheetSendWhatWasTyped) {
    CostCentresController *screen = open({u"accounts.manage"_s});
    ASSERT_EQ(screen->grid.rows.size(), 2);
    // The rows keep the server's order, 9 before 7. The last cell is empty for an active centre,
    // and a missing English name gives an empty cell.
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"9"_s, u"المبيعات"_s, u"Sales"_s, QString()}));
    EXPECT_EQ(screen->grid.rows[1].cells,
              (QStringList{u"7"_s, u"المستودع"_s, QString(), kit::text(u"account.inactive")}));
    EXPECT_EQ(data->books->costCentres().size(), 2) << "the load refreshed the books' own list";
    saveScreenshot(screen, u"cost-centres"_s);

    // A new one: no active switch, saved active; the code in Latin digits, the names exactly as typed.
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    auto *form = openSheet<CostCentreForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->active, nullptr);
    EXPECT_EQ(form->focusWidget(), form->code);
    // Arabic-Indic digits go in and "12" is expected in the body, while the blanks around the name
    // below are kept.
    typeText(form->code, u"١٢"_s);
    typeText(form->nameAr, u" الإدارة "_s);
    saveScreenshot(form, u"cost-centre-form"_s);
    data->reply("POST " + centres, ScriptedReply::json(200, R"({"id":"c12","code":"12","nameAr":"الإدارة","isActive":true})"));
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // No English name was typed, so the body has no such key.
    EXPECT_EQ(lastSentBody(*data, "POST"),
              compact(R"({"code":"12","nameAr":" الإدارة ","isActive":true})"));

    // A saved one: its switch, and an English name cleared to none.
    screen->grid.reveal(0);
    // Return in the table opens the revealed row. The scripted list is unchanged after the POST,
    // so row 0 is still c9, the id in the PUT path below.
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    form = openSheet<CostCentreForm>(*screen);
    ASSERT_TRUE(form);
    // Checked before use, as the switch is null on the form of a new centre.
    ASSERT_TRUE(form->active);
    EXPECT_TRUE(form->active->isChecked());
    EXPECT_EQ(form->nameEn->text(), u"Sales"_s);
    form->nameEn->clear();
    // Space toggles the focused switch, from on to off.
    QTest::keyClick(form->active, Qt::Key_Space);
    data->reply("PUT " + centres + "/c9", ScriptedReply::json(200, R"({"id":"c9","code":"9","nameAr":"المبيعات","isActive":false})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    // The cleared English name is left out of the body rather than sent as an empty string.
    EXPECT_EQ(lastSentBody(*data, "PUT"),
              compact(R"({"code":"9","nameAr":"المبيعات","isActive":false})"));
}

TEST_P(CostCentresTest, WithoutTheRightOnlyTheListAndTheExport) {
    CostCentresController *screen = open({});
    const CommandList commands = screen->commands();
    // With a row revealed, the edit command is off for want of the right and not for want of a
    // row.
    screen->grid.reveal(0);
    for (const auto &[id, enabled] : std::vector<std::pair<QString, bool>>{
             {u"new"_s, false}, {u"edit"_s, false}, {u"importExcel"_s, false}, {u"excel"_s, true}, {u"refresh"_s, true}}) {
        const auto command = std::find_if(commands.begin(), commands.end(),
                                          [&](const std::optional<Command> &c) { return c && c->id == id; });
        // A missing command fails the test here instead of passing as disabled.
        ASSERT_NE(command, commands.end()) << id.toStdString();
        EXPECT_EQ((*command)->isEnabled(), enabled) << id.toStdString();
    }
    // Item views take mouse events on their viewport, and visualRect() is in its coordinates. The
    // click lands on the name of the first row.
    QTest::mouseDClick(screen->grid.table()->viewport(), Qt::LeftButton, {},
                       screen->grid.table()->visualRect(screen->grid.table()->model()->index(0, 1)).center());
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
}

TEST_P(CostCentresTest, ImportChecksThenSavesAndExportWritesTheFile) {
    CostCentresController *screen = open({u"accounts.manage"_s});
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"centres.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("code,nameAr\n5,Five\n");
    // Closing writes the buffered text out before the screen reads the file.
    sheet.close();
    screen->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };
    // A handler is needed because one path has two answers: with checkOnly=true nothing is saved,
    // otherwise the row is. For other paths it returns nothing and so gives no answer of its own.
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != centres + "/import")
            return std::nullopt;
        return ScriptedReply::json(200, r.query == "checkOnly=true"
                                            ? R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})"
                                            : R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    ImportView *view = openSheet<ImportView>(*screen);
    ASSERT_TRUE(view);
    // The sheet sends its check unasked, and the button is ready once that has come back without
    // errors.
    testing_support::spinUntil([&] { return !view->isBusy() && view->importButton()->isEnabled(); }, 3000);
    // Drops the check from the record, so the first request seen below is the real import.
    data->server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    // The import is finished for the user only when the list has been read again, so that read is
    // waited for as well.
    testing_support::spinUntil(
        [&] {
            const std::vector<std::string> sent = data->sent();
            return std::find(sent.begin(), sent.end(), "GET /cost-centres") != sent.end() && !screen->isBusy;
        },
        3000);
    std::vector<std::string> sent = data->sent();
    // Calling front() on an empty vector is undefined, so the test stops here first.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "POST /cost-centres/import?checkOnly=false");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET /cost-centres"), sent.end()) << "the list follows";

    const std::string spreadsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    // The bytes are no real workbook; the test only needs them to reach the disk unchanged.
    data->reply("GET " + centres + "/file", ScriptedReply::file(spreadsheet, "PK-centres"));
    QString written;
    // Keeps the suggested name but moves it into the temporary folder, and records the path for
    // the checks below.
    screen->askSavePath = [&](FileType, QString suggested) {
        written = folder.filePath(safeFileName(suggested, FileType::spreadsheet));
        return chosenPath(written);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"excel"_s));
    // The file may exist before all of it is written, so the screen must be idle too.
    testing_support::spinUntil([&] { return !written.isEmpty() && QFile::exists(written) && !screen->isBusy; }, 3000);
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("PK-centres"));
    EXPECT_TRUE(written.endsWith(u".xlsx"_s));
}

// Runs each case above once per language.
UI_BOTH_LANGUAGES(CostCentresTest);
