// A product's recipe over the loopback server: its totals, a row completed from the item's own code and
// the server's cost, the save and the reload after an import with the editor locked meanwhile, an import
// with a refused row, the read-only recipe and its file, and the item card opening one recipe per item.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cards/RowsEditor.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/manufacturing/RecipeController.h"
#include "AccountingUI/shell/AppController.h"
#include "core/Coding.h"
#include "support/HeldReplies.h"
#include "ui/AnswerSupport.h"
#include "ui/WorkshopSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// The recipe replies scripted below and the counts of recipe requests both build on this path, so
// the server's side and the expectations change together.
const std::string recipesPath = ReportBooks::base + "/recipes";

// One recipe line as the server sends it, with quantity and cost as JSON strings. The names come
// from the code: "100" gives "مادة 100" and "Material 100", which the first test compares. The
// arguments are pasted in unescaped, so a quote or backslash in one would break the JSON.
std::string line(const std::string &id, const std::string &code, const std::string &quantity,
                 const std::string &cost) {
    return R"({"item":{"id":")" + id + R"(","code":")" + code + R"(","name":"مادة )" + code +
           R"(","nameEn":"Material )" + code + R"(","unit":"kg"},"quantity":")" + quantity + R"(","cost":")" +
           cost + R"("})";
}

// Goes through the same JSON decoding as a served item, so a test can hand a screen its product
// without a request.
S::ItemView product(const char *id, const char *code) {
    std::string json = itemJson(id, code, "كرسي", "");
    return api::decodeJson<S::ItemView>(QByteArray::fromStdString(json));
}

// Holds a reply back until the test lets it go.
struct Gate : testing_support::ServerGate {
    // Starts shut: a reply held here waits until the test calls open().
    Gate() : ServerGate(false) {}
    ScriptedReply held(ScriptedReply reply) {
        // The reply keeps a pointer to this gate, so the gate has to stay alive for as long as a
        // request can still be given that reply.
        reply.held = [this] { pass(); };
        return reply;
    }
};

// Counts over everything the server has recorded so far and is never reset, so a caller that wants
// to know whether something was read again takes the count first and compares. The path must match
// whole: a read of /materials/i1 does not count as one of /p1.
int requestsTo(const ReportBooks &data, const std::string &method, const std::string &path) {
    int count = 0;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path == path)
            ++count;
    return count;
}

// A form that was closed may still be a child of the screen for a while, so hidden ones are passed
// over. The result is null when no form shows, and turns null by itself if the form is deleted
// while the caller holds it.
QPointer<RowForm> visibleForm(QWidget &screen) {
    for (RowForm *form : screen.findChildren<RowForm *>())
        if (form->isVisible())
            return form;
    return nullptr;
}

// A test calls books() with the rights it needs, scripts any reply that differs, and only then
// shows the screen, because the screen reads its recipe on opening. Replies scripted later serve
// the calls made after that.
class RecipeTest : public BothLanguages {
protected:
    // Declared before the shell, so it is destroyed after it: members go in reverse order, and the
    // shell was given these books.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    void books(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(ReportBooks::plain(true, std::move(permissions)));
        data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (std::optional<ScriptedReply> item = shopReply(r))
                return item;
            // The material's own quantity is no recipe figure: the screen never takes it.
            if (r.method == "GET" && r.path == recipesPath + "/materials/i1")
                return ScriptedReply::json(200, line("i1", "100", "9", "1.3333"));
            if (r.method == "GET" && r.path == recipesPath + "/materials/i2")
                return ScriptedReply::json(200, line("i2", "200", "9", "4"));
            // No answer here leaves the request to the replies registered by method and path, such
            // as the recipe itself just below.
            return std::nullopt;
        });
        // The recipe each test starts from unless it scripts another: one line of 2.5 at 1.3333.
        data->reply("GET " + recipesPath + "/p1",
                    ScriptedReply::json(200, "[" + line("i1", "100", "2.5", "1.3333") + "]"));
        shell.books = data->books;
    }

    // Works only where the read succeeds. After a refused read isLoaded stays false and the wait
    // would run its full three seconds, so the failed read test opens its screen by hand and waits
    // for the message instead.
    RecipeController *show() {
        auto *screen = new RecipeController(data->books, product("p1", "P-7"));
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1000, 560});
        testing_support::spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }

    // The row form opened with the plus button, the texts typed into its inputs, then Save.
    void addRow(RecipeController &screen, const QMap<int, QString> &typed) {
        // The keys of the map are the positions of the form's inputs, 0 for the code and 3 for the
        // quantity, as in the columns of the row. An input left out of the map stays untouched,
        // which is how the default quantity is tested.
        QTest::mouseClick(screen.editor->add, Qt::LeftButton);
        QPointer<RowForm> form = openSheet<RowForm>(screen);
        ASSERT_TRUE(form);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            typeText(form->input(it.key()), it.value());
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        // Ends on either outcome: the form gone or hidden when the row was taken, or an error
        // shown in it. Waiting for the closing alone would spend the whole timeout on a refused
        // row and hide its reason.
        testing_support::spinUntil([&] { return !form || !form->isVisible() || !form->error().isEmpty(); },
                                   3000);
        ASSERT_TRUE(!form || !form->isVisible()) << form->error().toStdString();
        // The sheet had the focus. Without the screen's window active again, the keys a test
        // presses next might not reach its commands.
        QApplication::setActiveWindow(screen.window());
        settleEvents();
    }

    // While a call is held the editor takes nothing: no form from the plus button or a double click.
    void expectLocked(RecipeController &screen) {
        // Call it only while a reply is held and follow it with closeKeptForms once the gate is
        // open: the click and the double click given here may be kept and open forms later.
        EXPECT_FALSE(screen.editor->isEditing);
        EXPECT_FALSE(screen.editor->add->isEnabled());
        QTest::mouseClick(screen.editor->add, Qt::LeftButton);
        doubleClickRow(screen.editor->grid, 0);
        settleEvents();
        EXPECT_FALSE(visibleForm(screen)) << "no row can be confirmed while the call runs";
        EXPECT_FALSE(command(screen, u"save"_s)->isEnabled());
        EXPECT_FALSE(command(screen, u"deleteLine"_s)->isEnabled());
    }
    // The clicks given while the call ran are kept and given once it has answered, as a moment later: the
    // forms they open then are closed.
    void closeKeptForms(RecipeController &screen) {
        testing_support::spinUntil(
            [&] {
                // Rejected, not confirmed, so the late forms leave the lines as the server's
                // answer set them. This runs on each pass, since closing one form may let the next
                // kept click open another.
                if (QPointer<RowForm> form = visibleForm(screen))
                    form->reject();
                // Both are needed. A screen no longer busy may still have clicks to give, and a
                // form opened after this returned would stand in the way of the next step.
                return !screen.isBusy && !ui::InputGate::keeps(screen);
            },
            5000);
    }
};

// The right that makes the recipe editable; the read-only test passes an empty list instead.
const QList<QString> manager = {u"manufacturing.manage"_s};

} // namespace

// One screen goes through its whole life here, each step starting from the lines the last one
// left: one line read, two added, three saved, two answered, none left. A step moved or removed
// changes the counts that follow.
TEST_P(RecipeTest, TotalsFollowTheRowsAndTheSaveLocksTheEditorUntilTheServerAnswers) {
    books(manager);
    RecipeController *screen = show();
    EXPECT_EQ(screen->screenTitle(), kit::text(u"recipe.title"_s) + u" P-7"_s);
    EXPECT_EQ(screen->header->text(), u"P-7 - "_s + (arabic() ? u"كرسي"_s : u"كرسي EN"_s));
    ASSERT_EQ(screen->editor->rows.size(), 1);
    // The columns are code, name, unit, quantity, cost and total, and the checks below use their
    // positions. The total is 2.5 x 1.3333 = 3.33325, shown as 3.333.
    EXPECT_EQ(screen->editor->rows[0],
              (QStringList{u"100"_s, kit::Texts::shared().name(u"مادة 100"_s, u"Material 100"_s), u"kg"_s,
                           u"2.5"_s, u"1.3333"_s, u"3.333"_s}));
    EXPECT_TRUE(screen->editor->isEditing);
    EXPECT_FALSE(command(*screen, u"save"_s)->isEnabled()) << "nothing changed yet";
    EXPECT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());

    // Each line is rounded to three decimals, then summed; a figure that is no amount counts as 0.
    struct Figures {
        const char *quantity;
        const char *cost;
        const char *total;
    };
    for (const Figures &f : {Figures{"2.5", "1.3333", "3.333"}, Figures{"0.0005", "1", "0.001"},
                             Figures{"abc", "5", "0"}, Figures{"3", "", "0"}}) {
        S::RecipeLineView shown;
        shown.quantity = QString::fromLatin1(f.quantity);
        shown.cost = QString::fromLatin1(f.cost);
        EXPECT_EQ(kit::Amount::api(RecipeController::lineTotal(shown)), QString::fromLatin1(f.total))
            << f.quantity;
    }

    // Typed by another code of the item, the row shows the item's own code and the server's cost.
    addRow(*screen, {{0, u"A-100"_s}, {3, u"2.5"_s}});
    // Only the code is typed. The server's reply for this material carries a quantity of 9, so the
    // 1 expected below also proves that the served quantity was not taken.
    addRow(*screen, {{0, u"200"_s}});
    // The item i1 now stands on two lines: a repeated material is kept as a line of its own, not
    // merged or refused.
    ASSERT_EQ(screen->lines.size(), 3);
    EXPECT_EQ(screen->editor->rows[1].first(), u"100"_s);
    EXPECT_EQ(screen->editor->rows[1][5], u"3.333"_s);
    EXPECT_EQ(screen->editor->rows[2][3], u"1"_s) << "an empty quantity is one";
    EXPECT_EQ(screen->editor->rows[2][4], u"4"_s);
    // The order of rounding shows here: the unrounded lines add up to 3.33325 + 3.33325 + 4 =
    // 10.6665, which would round to 10.667.
    EXPECT_EQ(RecipeController::totals(screen->lines)[5], u"10.666"_s) << "3.333 + 3.333 + 4";
    // The grid's last row is the total row, which is not among the editor's rows, and it shows the
    // figure in display format.
    EXPECT_EQ(screen->editor->grid.rows.last().cells.last(), kit::Amount::show(kit::Amount::api(u"10.666")));
    EXPECT_TRUE(screen->isChanged);
    EXPECT_FALSE(command(*screen, u"importExcel"_s)->isEnabled()) << "no import over unsaved lines";
    saveScreenshot(screen, u"recipe"_s);

    // A language switch keeps the unsaved lines and reads nothing again.
    const int reads = requestsTo(*data, "GET", recipesPath + "/p1");
    // The copy takes over the lines and the changed mark from the screen, not from the server, so
    // the count of reads taken just above must stay as it was.
    auto *copy = static_cast<RecipeController *>(screen->freshCopy());
    shell.push(copy);
    showWindow(copy, {1000, 560});
    settleEvents();
    EXPECT_EQ(copy->lines, screen->lines);
    EXPECT_TRUE(copy->isChanged);
    EXPECT_TRUE(copy->editor->isEditing);
    EXPECT_EQ(requestsTo(*data, "GET", recipesPath + "/p1"), reads);
    // The steps below go on with the first screen, which still holds its own unsaved lines.
    copy->hide();

    // The save: the editor takes nothing until the answer replaces the lines.
    Gate gate;
    // The answer differs from what is sent on purpose: two lines for three, a quantity of 5 and a
    // cost of 4.1. The checks after the save can then tell the server's lines from those typed.
    data->reply("PUT " + recipesPath + "/p1",
                gate.held(ScriptedReply::json(200, "[" + line("i1", "100", "5", "1.3333") + "," +
                                                       line("i2", "200", "1", "4.1") + "]")));
    QApplication::setActiveWindow(screen->window());
    QTest::keyClick(screen, Qt::Key_S, Qt::ControlModifier);
    // Waits for the request to arrive, not for an answer. With the gate shut the screen then stays
    // busy, so the locked state can be checked without a race.
    testing_support::spinUntil([&] { return requestsTo(*data, "PUT", recipesPath + "/p1") == 1; }, 3000);
    ASSERT_TRUE(screen->isBusy);
    expectLocked(*screen);
    gate.open();
    closeKeptForms(*screen);
    idle(*screen);
    // The repeated item goes out as two entries, and neither code nor cost is sent, only the
    // item's id and the quantity.
    EXPECT_EQ(lastSentBody(*data, "PUT"),
              R"([{"itemId":"i1","quantity":"2.5"},{"itemId":"i1","quantity":"2.5"},)"
              R"({"itemId":"i2","quantity":"1"}])")
        << "the lines as they stand, with no version";
    ASSERT_EQ(screen->lines.size(), 2) << screen->message->text().toStdString();
    EXPECT_EQ(screen->lines[1].cost, u"4.1"_s) << "the server's answer is the recipe";
    EXPECT_FALSE(screen->isChanged);
    EXPECT_TRUE(screen->editor->isEditing);
    EXPECT_TRUE(screen->editor->add->isEnabled());

    // Every line removed leaves an empty recipe to save.
    for (int i = 0; i < 2; ++i) {
        QTableView *rows = screen->editor->grid.table();
        // The click makes the first row current so that F4 has a line to delete. The next line
        // then moves up to row 0, so the same click serves both passes.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualRect(rows->model()->index(0, 1)).center());
        QTest::keyClick(screen, Qt::Key_F4);
    }
    EXPECT_TRUE(screen->lines.isEmpty());
    EXPECT_FALSE(command(*screen, u"deleteLine"_s)->isEnabled());
    // Takes the place of the held reply, so this save is answered at once.
    data->reply("PUT " + recipesPath + "/p1", ScriptedReply::json(200, "[]"));
    ASSERT_TRUE(command(*screen, u"save"_s)->isEnabled());
    QTest::keyClick(screen, Qt::Key_F2);
    idle(*screen);
    // An empty recipe is still sent, as an empty list, and not skipped as nothing to save.
    EXPECT_EQ(lastSentBody(*data, "PUT"), "[]");
}

// The import takes two calls, a check when the file is chosen and the import itself from the
// view's button. The first half stops after a check that refuses a row; the second goes through
// both and on to the reload.
TEST_P(RecipeTest, AnImportWithARefusedRowSavesNothingAndASavedOneReloadsWithTheEditorLocked) {
    books(manager);
    RecipeController *screen = show();
    QTemporaryDir folder;
    QFile file(folder.filePath(u"recipes.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Counting the heading as row 1, the unknown code X9 stands on row 3, the row the scripted
    // refusal names. The two are kept in step by hand, since the reply does not depend on the
    // file.
    file.write("product,material,quantity\nP-7,100,2\nP-7,X9,1\n");
    file.close();
    // Stands in for the file panel. The path is copied into the lambda, so it does not depend on
    // the file object.
    screen->askImportPath = [path = file.fileName()] { return chosenPath(path); };

    data->reply("POST " + recipesPath + "/import",
                ScriptedReply::json(200,
                                    R"({"saved":false,"rows":2,"new":1,"unchanged":0,)"
                                    R"("errors":[{"row":3,"code":"item.unknown","args":{"code":"X9"}}]})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    QPointer<ImportView> view = shownChild<ImportView>(*screen, [](ImportView *v) { return !v->isBusy(); });
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->importButton()->isEnabled()) << "a refused row keeps the import back";
    ASSERT_EQ(view->rejectedRows()->rowCount(), 1);
    EXPECT_EQ(view->rejectedRows()->item(0, 1)->text(),
              kit::Texts::shared().error(kit::ServerError(u"item.unknown"_s, {{u"code"_s, u"X9"_s}})));
    saveScreenshot(view, u"recipe-import-refused"_s);
    // Taken before the cancel, and used again further down to recognise the reload after the saved
    // import.
    const int reads = requestsTo(*data, "GET", recipesPath + "/p1");
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(view && view->isVisible());
    EXPECT_EQ(requestsTo(*data, "GET", recipesPath + "/p1"), reads) << "nothing saved, nothing read";
    EXPECT_TRUE(screen->editor->isEditing);

    // A saved import reads the recipe again; the editor takes nothing until it came.
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != recipesPath + "/import")
            return std::nullopt;
        // The same path serves both calls and only the query tells them apart: a check answers
        // "saved":false even when every row is good, the real import "saved":true.
        const bool checking = r.query.find("checkOnly=true") != std::string::npos;
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (checking ? "false" : "true") +
                                            R"(,"rows":2,"new":2,"unchanged":0,"errors":[]})");
    });
    Gate gate;
    // Scripted before the import starts, because the screen reads the recipe as soon as the import
    // is saved. Set later, the read could get the one-line recipe from books() and nothing would
    // be held.
    data->reply("GET " + recipesPath + "/p1",
                gate.held(ScriptedReply::json(200, "[" + line("i1", "100", "2", "1.3333") + "," +
                                                       line("i2", "200", "7", "4") + "]")));
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    // Waits for the button rather than for the view to be idle: it is enabled only once the check
    // has come back with no refused row.
    view = shownChild<ImportView>(*screen, [](ImportView *v) { return v->importButton()->isEnabled(); });
    ASSERT_TRUE(view);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return requestsTo(*data, "GET", recipesPath + "/p1") > reads; }, 3000);
    settleEvents();
    EXPECT_NE(lastSentQuery(*data, recipesPath + "/import").find("checkOnly=false"), std::string::npos);
    QApplication::setActiveWindow(screen->window());
    expectLocked(*screen);
    gate.open();
    // Waits for the new lines as well as for the end of the call, since two lines can only come
    // from the held answer; the screen had one until then.
    testing_support::spinUntil([&] { return screen->lines.size() == 2 && !screen->isBusy; }, 3000);
    closeKeptForms(*screen);
    idle(*screen);
    ASSERT_EQ(screen->lines.size(), 2);
    EXPECT_EQ(screen->lines[1].quantity, u"7"_s);
    EXPECT_FALSE(screen->isChanged);
    EXPECT_TRUE(screen->editor->isEditing);
}

// An empty list of rights leaves the screen able to read the recipe and save the file, but not to
// change anything.
TEST_P(RecipeTest, WithoutTheRightTheRecipeIsReadOnlyAndItsFileKeepsTheServedType) {
    books({});
    RecipeController *screen = show();
    EXPECT_FALSE(screen->editor->isEditing);
    EXPECT_FALSE(screen->editor->add->isEnabled());
    for (const char *id : {"save", "deleteLine", "importExcel"})
        EXPECT_FALSE(command(*screen, QString::fromLatin1(id))->isEnabled()) << id;
    saveScreenshot(screen, u"recipe-read-only"_s);

    QTemporaryDir folder;
    data->reply("GET " + recipesPath + "/file",
                ScriptedReply::file("text/csv", "product,material\nP-7,100\n"));
    QString asked;
    // Stands in for the save panel and accepts the proposed name. A filled "asked" also tells the
    // wait below that the panel was reached, as the screen may not be busy yet when the command
    // returns.
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"recipesFile"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    EXPECT_TRUE(asked.contains(kit::text(u"recipe.title"_s))) << "the panel proposes the screen's title";
    // The folder is listed instead of testing the proposed path, because the name written is what
    // counts: one file, with the ending that fits the served text/csv.
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].endsWith(u".csv"_s)) << "saved under the type the server sent";
}

// The refusal replaces the reply from books() before the screen is made, so its very first read
// fails.
TEST_P(RecipeTest, AFailedReadLeavesNothingToEditOrSaveOverTheStoredRecipe) {
    books(manager);
    data->reply("GET " + recipesPath + "/p1", ScriptedReply::error(403, "auth.forbidden"));
    auto *screen = new RecipeController(data->books, product("p1", "P-7"));
    shell.push(screen);
    bindCommandKeys(*screen);
    showWindow(screen, {1000, 560});
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 3000);
    settleEvents();
    EXPECT_EQ(screen->message->text(), kit::Texts::shared().error(kit::ServerError(u"auth.forbidden"_s)));
    EXPECT_FALSE(screen->isLoaded);
    EXPECT_FALSE(screen->editor->isEditing) << "an unread recipe would be saved empty over the stored one";
    EXPECT_FALSE(screen->editor->add->isEnabled());
    EXPECT_FALSE(command(*screen, u"save"_s)->isEnabled());
    // The file and the import stay open after a failed read, since neither sends the screen's
    // lines as the recipe.
    EXPECT_TRUE(command(*screen, u"recipesFile"_s)->isEnabled());
    EXPECT_TRUE(command(*screen, u"importExcel"_s)->isEnabled());
    saveScreenshot(screen, u"recipe-read-failed"_s);
}

// The item card's "rawMaterials" through the shell: one recipe screen per item on a tab, an open one
// coming forward.
class RecipeOpeningTest : public BothLanguages {
protected:
    // Kept under a name of the tests' own and cleared in SetUp, so that what one run stored cannot
    // change how the next one opens.
    QSettings settings{u"AccountingClientTests"_s, u"recipes"_s};
    std::unique_ptr<ReportBooks> data;
    std::unique_ptr<AppController> app;

    void SetUp() override {
        BothLanguages::SetUp();
        settings.clear();
        data = std::make_unique<ReportBooks>(
            ReportBooks::plain(true, {u"items.view"_s, u"manufacturing.view"_s, u"manufacturing.manage"_s}));
        data->reply("GET " + recipesPath + "/p1", ScriptedReply::json(200, "[]"));
        data->reply("GET " + recipesPath + "/p2", ScriptedReply::json(200, "[]"));
        app = std::make_unique<AppController>(&settings);
        // Replaced by nothing, so the program cannot end the test process.
        app->endProgram = [] {};
        app->openCompany(data->books);
        testing_support::spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
        settleEvents();
    }
    void TearDown() override {
        // The program goes first, while the books it opened still exist. The events settled in
        // between let deletions put off to the event loop finish before the data goes.
        app.reset();
        settleEvents();
        data.reset();
        BothLanguages::TearDown();
    }

    // A card of the product on top of the current tab, then its "rawMaterials".
    RecipeController *rawMaterials(const char *id, const char *code) {
        auto *card = new ItemController(data->books, product(id, code));
        app->push(card);
        // The card reads its lists once shown; the command waits for that.
        testing_support::spinUntil(
            [&] { return app->topScreen() == card && command(*card, u"rawMaterials"_s)->isEnabled(); }, 3000);
        EXPECT_TRUE(runCommand(card->commands(), u"rawMaterials"_s));
        testing_support::spinUntil(
            [&] {
                const auto *top = qobject_cast<RecipeController *>(app->topScreen());
                // Compares the item too: a recipe of another product on top must not end the wait.
                // If the time runs out, the cast below gives null for a top screen that is no
                // recipe.
                return top && top->item.id == QString::fromLatin1(id);
            },
            3000);
        settleEvents();
        return qobject_cast<RecipeController *>(app->topScreen());
    }
};

// The trail counts the screens on the current tab. A card and its recipe make 2; the second card
// is dropped when the open recipe comes forward, so it stays 2; a card and a recipe for another
// item make 4.
TEST_P(RecipeOpeningTest, RawMaterialsOpensOneRecipePerItemOnTheTabAndBringsAnOpenOneForward) {
    RecipeController *first = rawMaterials("p1", "P-7");
    ASSERT_TRUE(first);
    EXPECT_EQ(app->tab->trail.size(), 2);
    testing_support::spinUntil([&] { return first->isLoaded; }, 3000);
    saveScreenshot(app->main, u"recipe-in-tab"_s);

    EXPECT_EQ(rawMaterials("p1", "P-7"), first) << "the open recipe comes forward";
    EXPECT_EQ(app->tab->trail.size(), 2) << "the card above it left";

    RecipeController *other = rawMaterials("p2", "P-8");
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_EQ(app->tab->trail.size(), 4);

    // Another tab gets its own.
    app->select(app->newTab());
    settleEvents();
    RecipeController *second = rawMaterials("p1", "P-7");
    ASSERT_TRUE(second);
    // The first tab still holds a recipe of p1, so one recipe per item is a rule within a tab, not
    // across the program.
    EXPECT_NE(second, first);
    EXPECT_EQ(app->tab->trail.size(), 2);
}

UI_BOTH_LANGUAGES(RecipeTest);
UI_BOTH_LANGUAGES(RecipeOpeningTest);
