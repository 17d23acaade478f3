// The offers screen, report and extend form over the loopback server: the typing rules and the save's
// checks, a save that sends only what changed with the removed ids in order, the file import's refusals
// and its ids, the extension of the listed offers, and F6, which exports here and locks elsewhere.
#include "AccountingUI/sales/ExtendOffersForm.h"
#include "AccountingUI/sales/OffersController.h"
#include "AccountingUI/sales/OffersReportController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "support/Printing.h"
#include "ui/AnswerSupport.h"
#include "ui/LinesSupport.h"
#include "ui/ReportSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using C = ui::LineColumn;

namespace {

// Offers are loaded from scripted JSON into a grid, changed with real keys, and judged by what the
// cells show and by what the server was sent. OffersTest drives the offers screen and the report
// straight on a stack of screens; its open() scripts the answers first, then builds the screen and
// waits for the load, so a test begins with settled lines. OffersKeysTest runs the whole shell
// instead, for the things that depend on which screen is in front: the F6 key, and finding an
// item's offers again.
const std::string base = ReportBooks::base;
const std::string offersPath = base + "/item-offers";

// Builds one offer as the server writes it. A null id or centre leaves its member out, and each
// optional member writes its own comma, so the text stays valid JSON either way. An offer read
// from a file is made with a null id.
std::string offer(const char *id, const char *item, const char *code, const char *quantity, const char *price,
                  const char *start = "2026-01-01", const char *end = "2026-06-30",
                  const char *centre = nullptr) {
    std::string text = "{";
    if (id)
        text += R"("id":")" + std::string(id) + R"(",)";
    text += R"("itemId":")" + std::string(item) + R"(","code":")" + code +
            R"(","name":"زيت زيتون","nameEn":"Olive oil","quantity":")" + quantity + R"(","price":")" +
            price + R"(","startDate":")" + start + R"(","endDate":")" + end + R"(",)";
    if (centre)
        text += R"("costCentreId":")" + std::string(centre) + R"(",)";
    return text + R"("purchasePrice":"3","salePrice":"4.5"})";
}

// Two of the names begin with the same word in both languages, so "Sales" matches c9 and c7 and is
// refused, while "المست" matches c5 alone.
const char *twoCentres =
    R"([{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales","isActive":true},)"
    R"({"id":"c7","code":"7","nameAr":"المبيعات الخارجية","nameEn":"Sales abroad",)"
    R"("isActive":true},)"
    R"({"id":"c5","code":"5","nameAr":"المستودع","nameEn":"Warehouse","isActive":true}])";

} // namespace

class OffersTest : public BothLanguages {
protected:
    // Null until a test makes it, through open() or by itself, since the permissions and the
    // offers differ from test to test.
    std::unique_ptr<ReportBooks> data;
    // Declared after data, so it is destroyed first, while the books its screens use still stand.
    ScreenStack shell;

    // The order matters: the cost centres are scripted before the books refresh, because the
    // centre column depends on the books holding them, and the offers before the screen is made,
    // because it loads them by itself.
    OffersController *open(const std::string &offers, std::optional<QString> item = std::nullopt,
                           QList<QString> permissions = {u"sales.manage"_s}) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + base + "/cost-centres", ScriptedReply::json(200, twoCentres));
        testing_support::run(data->books->refresh());
        data->reply("GET " + offersPath, ScriptedReply::json(200, offers));
        auto *finder = new SlowFinder;
        finder->pauseMs = 1;
        auto *screen = new OffersController(data->books, std::move(item), finder);
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1100, 480});
        // Both flags are awaited, as a test that typed during the load would work on lines about
        // to be replaced.
        testing_support::spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }
    // Types into a cell of the row with real keys and leaves it with Return.
    void typeCell(OffersController *screen, C column, int row, const QString &text) {
        QLineEdit *field = screen->textField(column, row);
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(field) << rawValue(column).toStdString();
        field->setFocus();
        // The old value is deleted by a key of its own, because an empty text types nothing and
        // would otherwise leave the cell as it was.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Not being busy is not enough for a code. The wait also needs the lookup's result: an
        // item id on the line, or a message refusing the code. An emptied code has nothing to look
        // up.
        testing_support::spinUntil(
            [&] {
                // A code is looked up after the key.
                return !screen->isBusy && (column != C::code || text.isEmpty() || screen->lines[row].itemId ||
                                           !screen->message->text().isEmpty());
            },
            3000);
        settleEvents();
    }
    // Takes the body of the last POST. Reading an import file is a POST too, so this is for use
    // right after a save.
    QJsonObject sentSave() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(lastSentBody(*data, "POST"))).object();
    }
};

TEST_P(OffersTest, TypedValuesAndTheSavesChecksRefuseWhatNoOfferCanBe) {
    OffersController *screen = open("[" + offer("o1", "i12", "12", "10", "4") + "]");
    ASSERT_EQ(screen->columns().last(), C::centre) << "the books hold cost centres";
    // The steps share one line, and each starts from what the one before left. The end becomes 1
    // January, an end of 31 December 2025 is refused and 1 January stays, then a start of 2
    // January is taken although it now lies after the end. Typing an end compares it with the
    // start, but typing a start does not compare it with the end; that pair is left to the save.
    const struct {
        const char *name;
        C column;
        QString typed;
        QString refusal; // empty: taken
        QString shown;   // the cell afterwards
    } steps[] = {
        {"a same-day offer", C::ends, u"01012026"_s, {}, u"01/01/2026"_s},
        {"an end before the start", C::ends, u"31122025"_s, u"offer.dates"_s, u"01/01/2026"_s},
        {"a start after the end is taken while typing", C::starts, u"02012026"_s, {}, u"02/01/2026"_s},
        {"a day that is none", C::starts, u"31022026"_s, u"client.dateInvalid"_s, u"02/01/2026"_s},
        {"a centre by its Arabic-Indic code", C::centre, u"٩"_s, {}, u"9 - "_s},
        {"a name two centres begin with", C::centre, u"Sales"_s, u"invoice.costCentreUnknown"_s, u"9 - "_s},
        {"the one name it begins", C::centre, u"المست"_s, {}, u"5 - "_s},
        {"a quantity that is no number", C::quantity, u"ten"_s, u"client.quantityInvalid"_s, u"10.000"_s},
        {"an emptied price", C::price, QString(), {}, QString()},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared first, so that a message found after the step belongs to it.
        screen->clearMessage();
        typeCell(screen, step.column, 0, step.typed);
        EXPECT_EQ(screen->message->text(), step.refusal.isEmpty() ? QString() : errorText(step.refusal));
        // A centre's cell goes on with its name in the language of the run, so the part both
        // languages share, such as "9 - ", is compared.
        EXPECT_TRUE(screen->text(step.column, 0).startsWith(step.shown))
            << screen->text(step.column, 0).toStdString();
    }
    saveScreenshot(screen, u"offers"_s);

    // The save checks each line in turn and puts the cursor where the user corrects it.
    const struct {
        const char *name;
        QString quantity, price, starts, ends;
        QString refusal;
        C focused;
    } checks[] = {
        {"a zero quantity", u"0"_s, u"4"_s, u"01012026"_s, u"01012026"_s, u"offer.quantity"_s, C::quantity},
        {"no price", u"5"_s, QString(), u"01012026"_s, u"01012026"_s, u"offer.price"_s, C::price},
        {"no end", u"5"_s, u"4"_s, u"01012026"_s, QString(), u"offer.datesRequired"_s, C::ends},
        {"a start after the end", u"5"_s, u"4"_s, u"01012026"_s, u"01012026"_s, u"offer.dates"_s, C::ends},
    };
    for (const auto &check : checks) {
        SCOPED_TRACE(check.name);
        // The line is filled anew for each check. The start is typed before the end, since the
        // start of 2 January left by the steps above would have an end of 1 January refused at the
        // cell.
        typeCell(screen, C::quantity, 0, check.quantity);
        typeCell(screen, C::price, 0, check.price);
        typeCell(screen, C::starts, 0, check.starts);
        typeCell(screen, C::ends, 0, check.ends);
        // The start moves to 5 January last, when the end of 1 January is already in. In the other
        // order the cell would refuse the end, and the save's own check would not be reached.
        if (std::string(check.name) == "a start after the end")
            typeCell(screen, C::starts, 0, u"05012026"_s);
        // Typing may have left a message, and the wait below ends at the first one it finds, which
        // must be the save's.
        screen->clearMessage();
        QTest::keyClick(screen->window(), Qt::Key_S, Qt::ControlModifier);
        testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
        EXPECT_EQ(screen->message->text(), errorText(check.refusal));
        // The focused widget is turned back into its cell, to show that the refusal put the cursor
        // on the value at fault.
        const std::optional<CellPosition> at = screen->cellPosition(screen->window()->focusWidget());
        ASSERT_TRUE(at);
        EXPECT_EQ(at->column, check.focused);
        EXPECT_EQ(at->row, 0);
    }
    for (const RecordedRequest &r : data->server.requests())
        EXPECT_NE(r.method, "POST") << "a refused save sends nothing";
}

// Changed offers asked about, on a refresh and when their tab closes, are the offers, not a voucher.
TEST_P(OffersTest, ChangedOffersAreAskedAboutAsOffers) {
    // One changed price is enough for unsaved changes. The question is then reached through a
    // refresh, which would load the offers anew.
    OffersController *screen = open("[" + offer("o1", "i12", "12", "5", "3.8") + "]");
    typeCell(screen, C::price, 0, u"3.25"_s);
    ASSERT_TRUE(screen->hasUnsavedChanges());
    EXPECT_EQ(screen->unsavedQuestion(), kit::text(u"offer.unsaved"));
    // Started but not awaited: the refresh does not end until its question is answered, so waiting
    // here would never come to the answer.
    auto refreshing = start(screen->refresh());
    Alert *question = shownAlert(*screen);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(), kit::text(u"offer.unsaved"));
    saveScreenshot(question, u"offers-unsaved"_s);
    answerAlert(*screen, false);
    // Waits for the refresh to end after the answer no, so that the changes are looked at once it
    // can no longer touch them.
    refreshing.result();
    EXPECT_TRUE(screen->hasUnsavedChanges()) << "kept";
}

// The offers are loaded in the order o3, o1, o2, so that the order of the removed ids can be told
// from the order of the lines. One save then carries a changed offer, two removed ones and a new
// one.
TEST_P(OffersTest, ASaveSendsOnlyChangedOffersAndTheRemovedIdsInOrder) {
    OffersController *screen =
        open("[" + offer("o3", "i12", "12", "1", "4") + "," + offer("o1", "i12", "12", "5", "3.8") + "," +
                 offer("o2", "i12", "12", "10", "3.5", "2026-01-01", "2026-06-30", "c9") + "]",
             u"i12"_s);
    // Three offers and the empty line at the end for a new one.
    ASSERT_EQ(screen->lines.size(), 4);
    // Opened for the item i12, the screen adds the item's name to its title.
    EXPECT_EQ(screen->screenTitle(), kit::Texts::shared()(u"screen.offers") + u": "_s +
                                         kit::Texts::shared().name(u"زيت زيتون"_s, u"Olive oil"_s));
    EXPECT_TRUE(command(*screen, u"excel"_s)->isEnabled());
    EXPECT_EQ(screen->text(C::centre, 2), u"9 - "_s + kit::Texts::shared().name(u"المبيعات"_s, u"Sales"_s));

    // The third offer's price changes; the first and second go (a deleted line, an emptied code).
    typeCell(screen, C::price, 2, u"3.25"_s);
    // Without its code the line has no item, and its offer o1 counts as removed. This is done
    // before the deletion, while row 1 is still the line of o1.
    typeCell(screen, C::code, 1, QString());
    EXPECT_FALSE(screen->lines[1].itemId);
    screen->textField(C::code, 0)->setFocus();
    settleEvents();
    // Deletes the line that holds the focus, here that of o3. It waits for a confirmation, so it
    // is started, answered and then awaited.
    auto deleting = start(screen->deleteLine());
    answerAlert(*screen, true);
    deleting.result();
    // A new offer on the last line.
    const int last = int(screen->lines.size()) - 1;
    // The index was taken after the deletion, which moves the lines below the deleted one.
    typeCell(screen, C::code, last, u"34"_s);
    ASSERT_TRUE(screen->lines[last].itemId);
    typeCell(screen, C::quantity, last, u"2"_s);
    typeCell(screen, C::price, last, u"1"_s);
    typeCell(screen, C::starts, last, u"01022026"_s);
    typeCell(screen, C::ends, last, u"28022026"_s);
    EXPECT_TRUE(screen->isChanged);
    EXPECT_FALSE(command(*screen, u"excel"_s)->isEnabled()) << "the server renders only saved offers";

    data->reply("POST " + offersPath, ScriptedReply::json(200, "[]"));
    // F2 saves here, as Ctrl+S does in the test of the checks.
    QTest::keyClick(screen->window(), Qt::Key_F2);
    testing_support::spinUntil([&] { return !screen->isChanged && !screen->isBusy; }, 3000);
    const QJsonObject sent = sentSave();
    // o1 comes before o3 although o3 was loaded first.
    EXPECT_EQ(sent.value(u"removed"_s).toArray(), QJsonArray({u"o1"_s, u"o3"_s}));
    const QJsonArray offers = sent.value(u"offers"_s).toArray();
    ASSERT_EQ(offers.size(), 2) << "the unchanged offer is not sent again";
    // The changed offer keeps its id and goes with its centre c9, though its price was the one
    // value typed.
    EXPECT_EQ(offers[0].toObject().value(u"id"_s).toString(), u"o2"_s);
    EXPECT_EQ(offers[0].toObject().value(u"price"_s).toString(), u"3.25"_s);
    EXPECT_EQ(offers[0].toObject().value(u"costCentreId"_s).toString(), u"c9"_s);
    // Having no id is what makes an offer new to the server.
    EXPECT_FALSE(offers[1].toObject().contains(u"id"_s));
    // The day typed as 28022026 goes out as 2026-02-28.
    EXPECT_EQ(offers[1].toObject().value(u"endDate"_s).toString(), u"2026-02-28"_s);
}

TEST_P(OffersTest, AnImportKeepsOnlyTheIdsOfLoadedOffersAndTakesNothingFromARejectedFile) {
    OffersController *screen =
        open("[" + offer("o1", "i12", "12", "5", "3.8") + "," + offer("o2", "i12", "12", "10", "3.5") + "]");
    QTemporaryDir folder;
    const QString file = folder.filePath(u"offers.xlsx"_s);
    {
        // The block closes the file before the import opens it, so that what was written is on the
        // disk by then.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // What the file holds does not matter here: the scripted answer of the read decides which
        // offers and errors come back.
        out.write("code,quantity\n");
    }
    // Stands in for the file dialog, which would wait for a user.
    screen->askImportPath = [file] { return chosenPath(file); };

    // One row is read well and row 3 is refused. The good row must not be taken on its own, so the
    // screen keeps its two offers and the empty line, unchanged.
    data->reply("POST " + offersPath + "/read",
                ScriptedReply::json(200, R"({"offers":[)" + offer(nullptr, "i34", "34", "1", "1") +
                                             R"(],"errors":[{"row":3,"code":"item.unknown","args":{}}]})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    auto *sheet = openSheet<FileErrors>(*screen);
    ASSERT_TRUE(sheet);
    saveScreenshot(screen, u"offers-file-errors"_s);
    EXPECT_EQ(screen->lines.size(), 3);
    EXPECT_FALSE(screen->isChanged);
    // The sheet is closed by its button and awaited, so that the next import starts from a screen
    // without one.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);

    // o2 is loaded: its line takes the file's values where it stands; "x9" names no loaded offer.
    data->reply("POST " + offersPath + "/read",
                ScriptedReply::json(200, R"({"offers":[)" + offer("o2", "i12", "12", "20", "3") + "," +
                                             offer("x9", "i34", "34", "1", "1") + R"(],"errors":[]})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    testing_support::spinUntil([&] { return screen->isChanged && !screen->isBusy; }, 3000);
    // o1 and o2 in their places, the offer sent as x9 after them, and the empty line last.
    ASSERT_EQ(screen->lines.size(), 4);
    EXPECT_EQ(screen->lines[1].offerId, u"o2"_s);
    EXPECT_EQ(screen->text(C::quantity, 1), u"20.000"_s);
    EXPECT_EQ(screen->lines[2].code, u"34"_s);
    EXPECT_FALSE(screen->lines[2].offerId) << "an id not loaded here is a new offer";
    EXPECT_FALSE(screen->lines[3].itemId);
    // Reads what a save would send, without sending it. o1 is missing from the file, but that
    // neither changes nor removes it: the import adds and updates.
    const Components::Schemas::OfferChanges changes = screen->changes();
    ASSERT_EQ(changes.offers.size(), 2);
    EXPECT_EQ(changes.offers[0].id, u"o2"_s);
    EXPECT_FALSE(changes.offers[1].id);
    EXPECT_TRUE(changes.removed.isEmpty());

    // A file that cannot be read whole is said, and nothing is sent.
    const QString large = folder.filePath(u"large.xlsx"_s);
    {
        QFile out(large);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Makes the file one byte larger than the limit without writing its contents.
        ASSERT_TRUE(out.resize(importLimit + 1));
    }
    // Counted after the imports that did reach the server. A missing file and one too large must
    // both be refused before a request is made, so the count stays the same.
    const size_t reads = data->server.requests().size();
    for (const QString &each : {folder.filePath(u"missing.xlsx"_s), large}) {
        SCOPED_TRACE(each.toStdString());
        screen->clearMessage();
        screen->askImportPath = [each] { return chosenPath(each); };
        ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
        testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
        EXPECT_FALSE(screen->message->text().isEmpty());
    }
    EXPECT_EQ(data->server.requests().size(), reads);
}

TEST_P(OffersTest, TheReportExtendsWhatItListsAndSaysHowManyTheServerExtended) {
    data = std::make_unique<ReportBooks>(true, QList<QString>{u"sales.manage"_s});
    std::atomic<int> extended = 0;
    // The handler holds a reference to extended, which is therefore declared before it and
    // outlives it. A path other than the extension's gets nullopt and falls through to the
    // scripted replies.
    const Answering answering(*data, [&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path == offersPath + "/extend") {
            ++extended;
            return ScriptedReply::json(200, R"({"count":3})");
        }
        return std::nullopt;
    });
    // The third offer ends on "x", which is no day. It is still listed and counted, with its end
    // shown empty.
    data->reply("GET " + offersPath,
                ScriptedReply::json(200, "[" + offer("o1", "i12", "12", "5", "3.8") + "," +
                                             offer("o2", "i12", "12", "10", "3.5") + "," +
                                             offer("o3", "i34", "34", "1", "1", "2026-01-01", "x") + "]"));
    auto *report = new OffersReportController(data->books, data->books->reportFilter());
    shell.push(report);
    bindCommandKeys(*report);
    showWindow(report, {1200, 560});
    testing_support::spinUntil([&] { return report->isShown && !report->isBusy; }, 3000);
    settleEvents();
    ASSERT_EQ(report->table.rows.size(), 3);
    EXPECT_EQ(report->table.rows[2].cells[7], QString()) << "an end that is no day";
    EXPECT_EQ(report->count.value->text(), u"3"_s);
    // Spaces around the code and Arabic-Indic digits, which must reach the server as code=12.
    report->codeField->setText(u" ١٢ "_s);
    saveScreenshot(report, u"offers-report"_s);

    ASSERT_TRUE(runCommand(report->commands(), u"extendOffers"_s));
    auto *form = openSheet<ExtendOffersForm>(*report);
    ASSERT_TRUE(form);
    EXPECT_NE(lastSentQuery(*data, offersPath).find("code=12"), std::string::npos)
        << "the bar is read first, its code in Latin digits";
    // The scripted list does not depend on the code asked for, so the second read brings the same
    // three offers.
    EXPECT_EQ(form->count, 3);
    saveScreenshot(form, u"extend-offers"_s);
    // No day: refused on the sheet, nothing sent.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
    // The sheet stays open and shows the refusal itself, and the handler's count proves that no
    // extension was asked for.
    EXPECT_EQ(form->error(), errorText(u"client.dateInvalid"_s));
    EXPECT_EQ(extended, 0);
    form->dayField->setFocus();
    typeText(form->dayField, u"31122026"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // The sheet closing is not the end of it: the report must be idle too before its message is
    // read.
    testing_support::spinUntil([&] { return !presentsSheet(report) && !report->isBusy; }, 3000);
    EXPECT_EQ(extended, 1);
    // The new end travels in the query as an ISO day, not as it was typed.
    EXPECT_NE(lastSentQuery(*data, offersPath + "/extend").find("2026-12-31"), std::string::npos);
    EXPECT_EQ(report->message->text(), kit::Texts::shared()(u"offer.extended", {{u"count"_s, u"3"_s}}));

    // Cancelling with Escape sends nothing.
    ASSERT_TRUE(runCommand(report->commands(), u"extendOffers"_s));
    // The first sheet is gone, so the pointer is taken again from the one now shown.
    form = openSheet<ExtendOffersForm>(*report);
    ASSERT_TRUE(form);
    QTest::keyClick(form, Qt::Key_Escape);
    testing_support::spinUntil([&] { return !presentsSheet(report); }, 3000);
    // Still the one extension from before.
    EXPECT_EQ(extended, 1);
}

UI_BOTH_LANGUAGES(OffersTest);

// F6 is the offers screen's export, and the lock's key everywhere else.
class OffersKeysTest : public ShellFixture {
protected:
    OffersKeysTest() : ShellFixture(u"offerKeys"_s) {}
};

TEST_P(OffersKeysTest, F6ExportsTheOffersAndLocksElsewhere) {
    openCompany();
    ASSERT_TRUE(app->books);
    const QKeySequence f6(Qt::Key_F6);
    auto *screen = new OffersController(app->books, std::nullopt);
    QStringList asked;
    // Notes the kind of file asked for and answers with no path, as a user who cancels would, so
    // the export stops before a file is written.
    screen->askSavePath = [&asked](FileType type, QString) -> QCoro::Task<std::optional<QString>> {
        asked.append(extension(type));
        return chosenPath(std::nullopt);
    };
    app->push(screen, ScreenKind::offers);
    testing_support::spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 5000);
    settleEvents();
    // The list must hold exactly one action. If the lock answered F6 here as well, it would appear
    // beside the export.
    EXPECT_EQ(answering(f6), QStringList{kit::text(u"action.excel")});
    QTest::keyClick(app->main, Qt::Key_F6);
    testing_support::spinUntil([&] { return !asked.isEmpty(); }, 3000);
    // One entry shows that a single key press asked for a path once, and for a workbook.
    EXPECT_EQ(asked, QStringList{u"xlsx"_s});
    EXPECT_FALSE(app->isLocked);

    app->push(new PlainScreen, std::nullopt);
    settleEvents();
    // A plain screen has no use of its own for F6, so the key falls to the shell's action, which
    // the press below shows to be the lock.
    EXPECT_EQ(answering(f6), QStringList{kit::text(u"map.10.03")});
    QTest::keyClick(app->main, Qt::Key_F6);
    EXPECT_TRUE(app->isLocked);
}

TEST_P(OffersKeysTest, AnItemsOffersComeForwardAndAnOrderDraftOpensItsScreen) {
    openCompany();
    ASSERT_TRUE(app->books);
    // The same call either opens a screen or brings one forward, depending on whether the tab
    // already holds offers for that item.
    app->openOffers(u"i12"_s);
    auto *offers = qobject_cast<OffersController *>(app->topScreen());
    ASSERT_TRUE(offers);
    EXPECT_EQ(offers->itemId, u"i12"_s);
    // Another screen is put in front, so that coming forward can be seen.
    app->push(new PlainScreen, std::nullopt);
    settleEvents();
    app->openOffers(u"i12"_s);
    testing_support::spinUntil([&] { return app->topScreen() == offers; }, 3000);
    EXPECT_EQ(app->topScreen(), offers) << "the item's offers on the tab come forward";
    // Offers open for i12 do not serve i34, which gets a screen of its own.
    app->openOffers(u"i34"_s);
    ASSERT_NE(app->topScreen(), offers);
    EXPECT_EQ(qobject_cast<OffersController *>(app->topScreen())->itemId, u"i34"_s);

    kit::OrderDraft draft(Components::Schemas::OrderKind::supplierOrder, app->books->workingDay(),
                          std::nullopt);
    // A new draft already has a line to write on, which first() needs.
    draft.goods.lines.first().code = u"B2"_s;
    draft.goods.lines.first().itemId = u"i2"_s;
    // The screen opened takes its kind and its lines from the draft; the line written above must
    // be found on it.
    app->openOrder(draft);
    auto *order = qobject_cast<OrderController *>(app->topScreen());
    ASSERT_TRUE(order);
    EXPECT_EQ(order->kind, Components::Schemas::OrderKind::supplierOrder);
    EXPECT_EQ(order->draft.goods.lines.first().code, u"B2"_s);
}

UI_BOTH_LANGUAGES(OffersKeysTest);
