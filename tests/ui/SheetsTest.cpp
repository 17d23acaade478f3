// The manufacturing sheets over the loopback server: the material sheet (groups by materials of the sheet
// frame, opened once the frame answered) and the stock sheet with its in and out lines.
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/manufacturing/ManufacturingReportController.h"
#include "AccountingUI/manufacturing/MaterialSheetController.h"
#include "AccountingUI/manufacturing/StockSheetController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "core/Coding.h"
#include "ui/CardSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// Both paths serve twice: with a method in front they key the scripted replies, and the stock path
// is also the prefix that requestsUnder counts by.
const std::string materialSheets = ReportBooks::base + "/material-sheets";
const std::string stockSheets = ReportBooks::base + "/stock-sheets";

// Two groups by three materials; the third material has an English name.
const std::string frameJson =
    R"({"nextNumber":8,"groups":[{"id":"g1","name":"الخط الأول"},{"id":"g2","name":"الخط الثاني"}],)"
    R"("items":[{"id":"m1","code":"100","name":"دقيق"},{"id":"m2","code":"200","name":"سكر"},)"
    R"({"id":"m3","code":"300","name":"زبدة","nameEn":"Butter","unit":"كغ"}]})";

// Sheet 7: g1 holds 5 of m1 and 2.5 of m2, g2 holds 3 of m1; a cell of a material the frame no longer
// lists (m9) rides along.
const std::string sheetJson =
    R"({"id":"ms1","version":4,"number":7,"date":"2026-03-02","groups":[],"items":[],"cells":[)"
    R"({"groupId":"g1","itemId":"m1","quantity":"5"},{"groupId":"g1","itemId":"m2","quantity":"2.5"},)"
    R"({"groupId":"g2","itemId":"m1","quantity":"3"},{"groupId":"g2","itemId":"m9","quantity":"1"}]})";

// Joins its arguments into the JSON unescaped and unchecked, so a quantity such as "4x" passes
// through as a string. The name is built from the code, while used is fixed at 2 and surplus at 0.
std::string stockLine(const std::string &id, const std::string &code, const std::string &quantity,
                      const std::string &wastage) {
    return R"({"itemId":")" + id + R"(","code":")" + code + R"(","name":"مادة )" + code +
           R"(","unit":"كغ","quantity":")" + quantity + R"(","used":"2","surplus":"0","wastage":")" +
           wastage + R"("})";
}

std::string stockSheetJson(const std::string &outQuantity = "4") {
    return R"({"id":"ss1","version":2,"number":12,"date":"2026-03-02","packedOn":"2026-03-05","in":[)" +
           stockLine("i1", "100", "10", "0.5") + R"(],"out":[)" + stockLine("i2", "200", "3", "0") + "," +
           stockLine("i1", "100", outQuantity, "0") +
           R"(],"groups":[{"name":"A","quantity":"2.5"},{"name":"B","quantity":"10"}]})";
}

// The item has an Arabic and an English name, so the name a row shows depends on the language the
// test runs in.
const std::string materialJson =
    R"({"item":{"id":"i1","code":"100","name":"زيت","nameEn":"Oil","unit":"لتر"},"quantity":"1","cost":"0"})";

// How many requests of `method` the server saw to `path` or below it.
int requestsUnder(const ReportBooks &data, const std::string &method, const std::string &path) {
    // rfind with start position 0 can match only at the very beginning, which makes this a prefix
    // test. Counting by prefix takes in a PUT to one sheet, such as /stock-sheets/ss1, as well as
    // the collection itself.
    int count = 0;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.rfind(path, 0) == 0)
            ++count;
    return count;
}

// Each test gets its own server books and screen stack. The stack is declared after the books, so
// it is destroyed before them.
class SheetsTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    void SetUp() override {
        BothLanguages::SetUp();
        data = std::make_unique<ReportBooks>(ReportBooks::plain(true, {u"manufacturing.manage"_s}));
        // Answers the one material the stock sheet test needs and hands every other request on to
        // shopWithoutSteps. Replies that belong to a single test are scripted in that test with
        // data->reply.
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.method == "GET" && r.path == ReportBooks::base + "/recipes/materials/i1")
                return ScriptedReply::json(200, materialJson);
            return shopWithoutSteps(r);
        });
        shell.books = data->books;
    }

    // Puts the screen on the stack, binds its command keys, shows it and waits until it is idle,
    // so a test starts from a settled screen. The same pointer comes back with its own type, which
    // lets calls be written around a new expression.
    template <class Screen> Screen *show(Screen *screen, QSize size = {1120, 720}) {
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, size);
        idle(*screen);
        return screen;
    }

    // An ASSERT in a helper returns from the helper alone: after a failure here the calling test
    // still runs on, with the failure recorded.
    void edit(CardBase &card) {
        ASSERT_TRUE(runCommand(card.commands(), u"edit"_s));
        settleEvents();
        ASSERT_TRUE(card.isEditing);
    }

    // Saves the row form once its inputs hold the texts, and waits until it closed or shows an error.
    QPointer<RowForm> fill(CardBase &card, const QMap<int, QString> &values) {
        // The form is held by a QPointer because it may be deleted as it closes; the pointer then
        // turns null instead of dangling. A null result can therefore mean that no form opened or
        // that it has closed and gone.
        QPointer<RowForm> form = openSheet<RowForm>(card);
        if (!form)
            return nullptr;
        // The keys are the form's input numbers, and QMap walks them in ascending order: {0, 3, 4}
        // types the code before the quantity and wastage. A key without an input is skipped
        // silently.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (QLineEdit *input = form->input(it.key()))
                retype(input, it.value());
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        // Ends when the form is deleted, hidden or shows an error, or after 3 seconds. The outcome
        // is not judged here, so the caller has to check closed(form) or the error.
        testing_support::spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); },
                                   3000);
        settleEvents();
        QApplication::setActiveWindow(card.window());
        settleEvents();
        return form;
    }

    // Saves by Ctrl+S and waits for the screen to go idle, without asserting success, so it serves
    // the refused save too.
    void save(CardBase &card) {
        QTest::keyClick(&card, Qt::Key_S, Qt::ControlModifier);
        idle(card);
    }
};

} // namespace

// ---- the material sheet

TEST_P(SheetsTest, TheMaterialSheetOpensOnlyOnceItsFrameAnswered) {
    ASSERT_TRUE(readingMakers().contains(ScreenKind::materialSheet));
    ASSERT_TRUE(documentLoaders().contains(u"materialSheet"_s));
    data->reply("GET " + materialSheets + "/frame", ScriptedReply::error(500, "server.error"));
    EXPECT_TRUE(testing_support::failure(
        readingMakers()[ScreenKind::materialSheet](data->books, ScreenKind::materialSheet)))
        << "a frame that does not come opens nothing";
    // The frame answers this time, so the failure below comes from the sheet's own 404.
    data->reply("GET " + materialSheets + "/frame", ScriptedReply::json(200, frameJson));
    data->reply("GET " + materialSheets + "/ms1", ScriptedReply::error(404, "notFound"));
    EXPECT_TRUE(testing_support::failure(
        documentLoaders()[u"materialSheet"_s](data->books, u"materialSheet"_s, u"ms1"_s)))
        << "nor does a sheet that cannot be read";

    data->reply("GET " + materialSheets + "/frame", ScriptedReply::json(200, frameJson));
    // The loader's result is a bare pointer that the test must own; the qobject_cast below only
    // borrows it.
    std::unique_ptr<ScreenController> made(testing_support::run(
        readingMakers()[ScreenKind::materialSheet](data->books, ScreenKind::materialSheet)));
    auto *fresh = qobject_cast<MaterialSheetController *>(made.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->frame.items.size(), 3);
    EXPECT_FALSE(fresh->saved);
    EXPECT_EQ(fresh->draft.date, data->books->workingDay().iso());
    EXPECT_EQ(fresh->screenTitle(), kit::text(u"map.4.14"_s));

    data->reply("GET " + materialSheets + "/frame", ScriptedReply::json(200, frameJson));
    data->reply("GET " + materialSheets + "/ms1", ScriptedReply::json(200, sheetJson));
    std::unique_ptr<ScreenController> opened(testing_support::run(
        documentLoaders()[u"materialSheet"_s](data->books, u"materialSheet"_s, u"ms1"_s)));
    auto *card = qobject_cast<MaterialSheetController *>(opened.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.14"_s) + u" (7)"_s);
    // The place holds the same loader key and id the sheet was opened with, and no screen kind.
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"materialSheet"_s, u"ms1"_s}));
    // The language switch's copy keeps the frame and the sheet.
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    auto *twin = qobject_cast<MaterialSheetController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->frame.groups.size(), 2);
    EXPECT_EQ(twin->saved->id, u"ms1"_s);
}

TEST_P(SheetsTest, ACellWrittenZeroIsRemovedAndTheSheetSavesWhatIsLeft) {
    auto *card = show(new MaterialSheetController(data->books, parsed<S::MaterialSheetFrame>(frameJson),
                                                  parsed<S::MaterialSheetView>(sheetJson)));
    RowsEditor &table = *card->pages[0].editors[0];
    EXPECT_FALSE(table.add->isVisible());
    EXPECT_FALSE(table.remove->isVisible());
    // The table has one row per group, while the grid shows one more, the totals at index 2.
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0], (QStringList{u"الخط الأول"_s, u"5"_s, u"2.5"_s, QString()}));
    ASSERT_EQ(table.grid.rows.size(), 3);
    // Expected totals go through the same formatting as amounts on screen, so the comparison does
    // not hang on how the figures are written.
    const auto shown = [](const char *figure) {
        return kit::Amount::show(kit::Amount::api(QString::fromLatin1(figure)));
    };
    // The first material totals 5 + 3 = 8, the second 2.5, and the third, without cells, 0. The
    // cell of m9 has no column and enters no total.
    EXPECT_EQ(table.grid.rows[2].cells,
              (QStringList{kit::text(u"report.total"_s), shown("8"), shown("2.5"), shown("0")}));
    saveScreenshot(card, u"material-sheet"_s);
    // The sheet's number reads as a number in both languages, not as another document's.
    QStringList captions;
    for (const QLabel *label : card->findChildren<QLabel *>())
        if (label->isVisible())
            captions.append(label->text());
    EXPECT_TRUE(captions.contains(arabic() ? u"الرقم"_s : u"Number"_s)) << captions.join(u'|').toStdString();

    edit(*card);
    doubleClickRow(table.grid, 0);
    // Input 1 is the column of m1 and input 3 that of m3. The second figure is typed in Arabic
    // digits with the Arabic decimal mark and must be read as 1.5.
    QPointer<RowForm> form = fill(*card, {{1, u"0"_s}, {3, u"١٫٥"_s}});
    ASSERT_TRUE(closed(form)) << (form ? form->error().toStdString() : std::string());
    EXPECT_EQ(card->draft.cell(u"g1"_s, u"m1"_s), QString()) << "a cell written 0 is gone";
    EXPECT_EQ(table.rows[0], (QStringList{u"الخط الأول"_s, QString(), u"2.5"_s, u"1.5"_s}));
    EXPECT_EQ(table.grid.rows[2].cells[1], shown("3")) << "the material's total drops by 5";
    EXPECT_EQ(table.grid.rows[2].cells[3], shown("1.5"));
    // Rows are changed, never removed.
    table.grid.select(1);
    ASSERT_TRUE(runCommand(card->commands(), u"deleteLine"_s));
    EXPECT_EQ(table.rows.size(), 2);

    // The reply repeats the sheet as it was first read, so the edit is proved by the body that was
    // sent and not by what the table holds afterwards.
    data->reply("PUT " + materialSheets + "/ms1", ScriptedReply::json(200, sheetJson));
    save(*card);
    EXPECT_FALSE(card->isEditing) << card->message->text().toStdString();
    // The body is compared as exact text, so order counts: the g1/m1 cell is gone, the remaining
    // cells keep their order, and the new g1/m3 cell comes last. The version read, 4, goes beside
    // the sheet.
    EXPECT_EQ(
        lastSentBody(*data, "PUT"),
        R"({"sheet":{"cells":[{"groupId":"g1","itemId":"m2","quantity":"2.5"},)"
        R"({"groupId":"g2","itemId":"m1","quantity":"3"},{"groupId":"g2","itemId":"m9","quantity":"1"},)"
        R"({"groupId":"g1","itemId":"m3","quantity":"1.5"}],"date":"2026-03-02","number":7},"version":4})")
        << "the cell of a material out of the frame stays";

    // "view" pushes the material sheets' report once, then brings it forward.
    ASSERT_TRUE(runCommand(card->commands(), u"view"_s));
    ASSERT_TRUE(runCommand(card->commands(), u"view"_s));
    settleEvents();
    qsizetype reports = 0;
    // The stack also holds the card that show() pushed, and an entry may have become null; the
    // cast yields null for both, so just the reports are counted.
    for (const QPointer<ScreenController> &screen : std::as_const(shell.pushed))
        if (auto *report = qobject_cast<ManufacturingReportController *>(screen.data())) {
            ++reports;
            EXPECT_EQ(report->report, S::ManufacturingReport::materialSheets);
        }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(shell.broughtForward, 1);
}

// ---- the stock sheet

TEST_P(SheetsTest, AStockSheetTakesItsLinesFromTheMaterialsAndSavesThem) {
    ASSERT_TRUE(screenMakers().contains(ScreenKind::stockSheet));
    ASSERT_TRUE(documentLoaders().contains(u"stockSheet"_s));
    // Built without a saved sheet, the controller is already in editing, so edit() is not called
    // here.
    auto *card = show(new StockSheetController(data->books));
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.13"_s));
    EXPECT_FALSE(command(*card, u"preview"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"item"_s)->isEnabled()) << "no line to open";
    ASSERT_TRUE(card->isEditing) << "a new sheet is being made";
    RowsEditor &ins = *card->pages[0].editors[0];
    RowsEditor &outs = *card->pages[0].editors[1];
    // Another code of the item: the row takes the material's own code, name and unit.
    QTest::mouseClick(ins.add, Qt::LeftButton);
    QPointer<RowForm> form = fill(*card, {{0, u"A-100"_s}});
    ASSERT_TRUE(closed(form)) << (form ? form->error().toStdString() : std::string());
    const QString oil = kit::Texts::shared().name(u"زيت"_s, u"Oil"_s);
    ASSERT_EQ(ins.rows.size(), 1);
    // The typed code A-100 has given way to 100. No quantity was typed, yet the row holds 1, while
    // the last three figures stay blank and are sent as "0" below.
    EXPECT_EQ(ins.rows[0], (QStringList{u"100"_s, oil, u"لتر"_s, u"1"_s, QString(), QString(), QString()}));
    QTest::mouseClick(outs.add, Qt::LeftButton);
    form = fill(*card, {{0, u"100"_s}, {3, u"2"_s}, {4, u"0.5"_s}});
    ASSERT_TRUE(closed(form));
    ASSERT_EQ(card->draft.outs.size(), 1);
    // The draft's out line carries a used figure of 0, though out rows have no column for it and
    // the saved body leaves it out.
    EXPECT_EQ(card->draft.outs[0].used, u"0"_s);
    EXPECT_EQ(outs.rows[0].size(), 5);
    // A code nobody knows keeps the form open with its message.
    QTest::mouseClick(outs.add, Qt::LeftButton);
    form = fill(*card, {{0, u"nothing"_s}});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->error(), errorText("item.unknown", {{u"code"_s, u"nothing"_s}}));
    // The refused line must leave no trace: the body sent below has a single out line.
    form->reject();
    settleEvents();
    saveScreenshot(card, u"stock-sheet-new"_s);

    // The reply differs from what was entered, so the number 12 and the groups checked after the
    // save can come from nowhere else.
    data->reply("POST " + stockSheets, ScriptedReply::json(200, stockSheetJson()));
    save(*card);
    EXPECT_EQ(lastSentBody(*data, "POST"),
              R"({"date":")" + data->books->workingDay().iso().toStdString() +
                  R"(","in":[{"itemId":"i1","quantity":"1","surplus":"0","used":"0","wastage":"0"}],)"
                  R"("out":[{"itemId":"i1","quantity":"2","wastage":"0.5"}]})");
    ASSERT_TRUE(card->saved);
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.4.13"_s) + u" 12"_s);
    EXPECT_EQ(card->groupsText(), u"A "_s + kit::Amount::show(kit::Amount::api(u"2.5")) + u"  \u00B7  B "_s +
                                      kit::Amount::show(kit::Amount::api(u"10")));
    EXPECT_TRUE(command(*card, u"preview"_s)->isEnabled());
    saveScreenshot(card, u"stock-sheet-saved"_s);

    // "item" opens the selected line's item, the in lines first.
    outs.grid.select(0);
    // Both tables now have a selected line. In the reply the first out line is i2 and the first in
    // line i1, so opening i1 shows which table wins.
    ins.grid.select(0);
    QTest::keyClick(card, Qt::Key_F7);
    settleEvents();
    EXPECT_EQ(shell.opened, QStringList{u"item i1"_s});

    // The stock sheet's page previews only as a PDF.
    data->reply("GET " + stockSheets + "/ss1/file", ScriptedReply::file("text/csv", "a,b\n"));
    ASSERT_TRUE(runCommand(card->commands(), u"preview"_s));
    idle(*card);
    EXPECT_EQ(card->message->text(), errorText("client.notPdf"));
}

TEST_P(SheetsTest, AStockSheetFigureThatDoesNotReadIsRefusedNamingItsLine) {
    // The figures are strings in the JSON, so "4x" parses without complaint and is first refused
    // at the save.
    auto *card = show(new StockSheetController(data->books, parsed<S::StockSheetView>(stockSheetJson("4x"))));
    edit(*card);
    EXPECT_TRUE(card->groupsText().isEmpty()) << "the groups are the saved sheet's, not shown while editing";
    // No input is edited in this test, so the change is marked by hand before saving.
    card->markChanged();
    save(*card);
    EXPECT_TRUE(card->isEditing);
    EXPECT_EQ(card->message->text(), errorText("client.outLineFigureInvalid", {{u"line"_s, u"2"_s}}));
    EXPECT_EQ(requestsUnder(*data, "PUT", stockSheets), 0) << "nothing is sent";
    saveScreenshot(card, u"stock-sheet-refused"_s);
}

// A TEST_P body runs only through an instantiation, so without this line none of the tests above
// would run.
UI_BOTH_LANGUAGES(SheetsTest);
