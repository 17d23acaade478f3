// The electronic invoice list over the loopback server: its rows and signed totals, opening a row, the
// sending batch's rules (what goes on, what stops it, the stop), and the day total sheet.
#include "AccountingUI/salesreports/DayTotalForm.h"
#include "AccountingUI/salesreports/ElectronicListController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "support/HeldReplies.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <condition_variable>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

const std::string base = ReportBooks::base;
const std::string list = base + "/electronic-invoices";
const std::string sendPath = base + "/electronic-invoices/send";
const std::string dayPath = base + "/electronic-invoices/day-total";

// Net and tax are "1" whatever the total, so a test that adds taxes can count rows by them. The
// number comes from the id's length: "i1" gives 42, and so does every other two-letter id.
// `electronic` is put in as raw JSON, so it must be an object already; left empty, the key is
// missing and the row reads as not sent yet.
std::string invoiceRow(const std::string &id, const std::string &kind, const std::string &total,
                       const std::string &electronic = {}) {
    return R"({"invoiceId":")" + id + R"(","kind":")" + kind + R"(","date":"2026-03-02","number":)" +
           std::to_string(id.size() + 40) + R"(,"party":"Cash customer","net":"1","tax":"1","grandTotal":")" +
           total + "\"" + (electronic.empty() ? "" : R"(,"electronic":)" + electronic) + "}";
}

// The same object serves two places: as the "electronic" part of a list row and as the server's
// reply to a send. An empty problem leaves its key out, so the screen has only the state to go by.
std::string answer(const std::string &state, const std::string &problem = {}, bool total = false) {
    return R"({"state":")" + state + R"(","number":"E1","isTotal":)" + (total ? "true" : "false") +
           (problem.empty() ? "" : R"(,"problem":")" + problem + "\"") + "}";
}

// Expected words come from the shared texts, so a check holds in whichever language the test runs.
QString text(const char *key, kit::Texts::Args args = {}) {
    return kit::Texts::shared()(QString::fromLatin1(key), args);
}

// The code is wrapped as a thrown ServerError because the texts take an exception; the result is
// the full message for that code, to compare with what the screen shows.
QString errorText(const QString &code) {
    return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(code)));
}

// A click on a row of the grid.
void clickRow(Grid &grid, int row) {
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // table itself.
    const QPoint at = grid.table()->visualRect(grid.table()->model()->index(row, 1)).center();
    QTest::mouseClick(grid.table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The invoices sent, in order.
std::vector<std::string> sentIds(const ReportBooks &data) {
    // Read from what the server received, not from the screen's state. Posts of a day total go to
    // another path and are not counted; a body without an invoiceId would show as an empty id.
    std::vector<std::string> ids;
    for (const RecordedRequest &r : data.server.requests())
        if (r.method == "POST" && r.path == sendPath)
            ids.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(r.body))
                              .object()
                              .value(u"invoiceId"_s)
                              .toString()
                              .toStdString());
    return ids;
}

} // namespace

// `open` gives each screen a server and books of its own, and the tests drive it through its
// commands, its grid and its sheets. The shell is declared after the data, so it is destroyed
// first.
class ElectronicListTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    ElectronicListController *open(const std::string &rows,
                                   QList<QString> permissions = {u"sales.manage"_s}) {
        // A second call replaces the books and the requests recorded with them. The loops below
        // therefore delete their screen at the end of each pass, before the next `open`.
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        // The reply is set before the screen is pushed, so it is in place for the first load.
        data->reply("GET " + list, ScriptedReply::json(200, rows));
        auto *screen = new ElectronicListController(data->books, true, period("2026-03-01", "2026-03-31"));
        shell.push(screen);
        showWindow(screen, {1200, 600});
        // The wait's result is not checked here: a list that never loads shows up in the caller's
        // own expectations, such as the row count.
        testing_support::spinUntil([&] { return screen->hasReadBar() && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }
    bool enabled(ElectronicListController *screen, const QString &id) {
        return command(*screen, id)->isEnabled();
    }
};

TEST_P(ElectronicListTest, RowsShowTheirStateAndReturnsCountNegative) {
    // One row for each state of interest: never sent, refused with a problem, a waiting day total,
    // and sent. The last two are written out because invoiceRow always gives an invoiceId and a
    // good date.
    const std::string rows =
        "[" + invoiceRow("i1", "sale", "100") + "," +
        invoiceRow("i2", "saleReturn", "30", answer("refused", "einvoice.refused")) + "," +
        R"({"kind":"sale","date":"2026-03-02","net":"5","tax":"1","grandTotal":"6","electronic":)" +
        answer("waiting", {}, true) + "}," +
        R"({"invoiceId":"i4","kind":"sale","date":"bad","net":"0","tax":"0","grandTotal":"0","electronic":)" +
        answer("sent") + "}]";
    ElectronicListController *screen = open(rows);
    ASSERT_EQ(screen->table.rows.size(), 4);
    // The scripted reply does not filter, which is why a sent row appears although only unsent
    // ones were asked for.
    EXPECT_EQ(lastSentQuery(*data, list), "from=2026-03-01&to=2026-03-31&onlyUnsent=true");
    const Grid::Row &fresh = screen->table.rows[0];
    EXPECT_EQ(fresh.cells[1], text("documentType.salesInvoice"));
    EXPECT_EQ(fresh.cells[7], text("electronic.state.none"));
    EXPECT_TRUE(fresh.cells[8].isEmpty());
    EXPECT_EQ(screen->table.rows[1].cells[8], errorText(u"einvoice.refused"_s));
    EXPECT_EQ(screen->table.rows[2].cells[1], text("electronic.dayTotal"));
    EXPECT_TRUE(screen->table.rows[2].isStrong);
    EXPECT_TRUE(screen->table.rows[3].cells[0].isEmpty()) << "a date that is no day shows empty";
    // 100 less the return of 30; the day total counts nowhere.
    EXPECT_EQ(screen->total.value->text(), u"70.000"_s);
    // The new invoice and the refused one. The sent row is done, and the day total line is no
    // invoice to send.
    EXPECT_EQ(screen->unsentRows().size(), 2);

    // A day total opens nothing; an invoice opens through the shell.
    screen->openRow(2);
    EXPECT_TRUE(shell.opened.isEmpty());
    shell.books = data->books;
    doubleClickRow(screen->table, 0);
    // The whole list is compared, so this also proves that opening the day total added nothing.
    EXPECT_EQ(shell.opened, QStringList{u"salesInvoice i1"_s});

    // The sent row cannot go again; the day total line can.
    clickRow(screen->table, 3);
    EXPECT_FALSE(enabled(screen, u"sendElectronic"_s));
    clickRow(screen->table, 2);
    // So a line may be sent by itself although unsentRows leaves it out.
    EXPECT_TRUE(enabled(screen, u"sendElectronic"_s));
    saveScreenshot(screen, u"electronic-list"_s);
}

// Every row the list shows as a sales return counts negative in the totals, whatever kind the server gave
// it: the totals agree with the rows above them.
TEST_P(ElectronicListTest, TheTotalsCountEachRowAsTheListShowsIt) {
    const struct {
        const char *kind;
        const char *shownAs;
        const char *total; // of an invoice of 100 and the row's 30
    } cases[] = {{"sale", "documentType.salesInvoice", "130.000"},
                 {"saleReturn", "documentType.salesReturn", "70.000"},
                 {"purchaseReturn", "documentType.salesReturn", "70.000"},
                 {"purchase", "documentType.salesReturn", "70.000"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.kind);
        ElectronicListController *screen =
            open("[" + invoiceRow("i1", "sale", "100") + "," + invoiceRow("i2", each.kind, "30") + "]");
        ASSERT_EQ(screen->table.rows.size(), 2);
        EXPECT_EQ(screen->table.rows[1].cells[1], text(each.shownAs));
        EXPECT_EQ(screen->total.value->text(), QString::fromLatin1(each.total));
        // Each row carries a tax of 1, and the first digit of the expected total tells the sign:
        // "130.000" means both were added, 1 + 1 = 2; "70.000" means the second was taken off, 1 -
        // 1 = 0.
        EXPECT_EQ(screen->tax.value->text(), QString::fromLatin1(each.total[0] == '1' ? "2.000" : "0.000"));
        delete screen;
    }
}

TEST_P(ElectronicListTest, TheBatchGoesOnOrStopsAsTheAnswerSays) {
    // An invoice with no entry in `replies` is answered "waiting". `counted` is how many were
    // answered "sent", which may differ from how many requests went out, and `error` is a code
    // that is turned into its message when compared.
    struct Case {
        const char *name;
        std::map<std::string, ScriptedReply> replies; // by invoice id
        std::vector<std::string> sent;
        int counted;
        QString error; // empty: none
    };
    // The error's code decides, not the HTTP status: einvoice.refused and einvoice.notRegistered
    // both come with 422, yet only the second stops the batch. A 200 can stop it too, by the state
    // "unanswered" or by a problem beside "sent"; in the latter case the invoice still counts as
    // sent.
    const std::vector<Case> cases = {
        {"an einvoice failure goes on",
         {{"i1", ScriptedReply::json(200, answer("sent"))},
          {"i2", ScriptedReply::error(422, "einvoice.refused")},
          {"i3", ScriptedReply::json(200, answer("refused"))}},
         {"i1", "i2", "i3"},
         1,
         u"einvoice.refused"_s},
        {"not registered stops at once",
         {{"i1", ScriptedReply::error(422, "einvoice.notRegistered")}},
         {"i1"},
         0,
         u"einvoice.notRegistered"_s},
        {"another failure stops",
         {{"i1", ScriptedReply::json(200, answer("sent"))},
          {"i2", ScriptedReply::error(500, "server.error")}},
         {"i1", "i2"},
         1,
         u"server.error"_s},
        {"no answer stops",
         {{"i1", ScriptedReply::json(200, answer("unanswered"))}},
         {"i1"},
         0,
         u"einvoice.noAnswer"_s},
        {"wrong keys stop after a sent answer",
         {{"i1", ScriptedReply::json(200, answer("sent", "einvoice.keysWrong"))}},
         {"i1"},
         1,
         u"einvoice.keysWrong"_s},
        {"waiting and refused go on", {}, {"i1", "i2", "i3"}, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rows = "[" + invoiceRow("i1", "sale", "1") + "," + invoiceRow("i2", "sale", "2") +
                                 "," + invoiceRow("i3", "saleReturn", "3") + "," +
                                 invoiceRow("i9", "sale", "9", answer("waiting", {}, true)) + "]";
        ElectronicListController *screen = open(rows);
        // The handler captures its own copy of the map, so it does not lean on the loop's
        // variables. It is installed after the first load and declines other paths, leaving them
        // to the replies set earlier.
        const std::map<std::string, ScriptedReply> replies = c.replies;
        data->onRequest([replies](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.path != sendPath)
                return std::nullopt;
            const std::string id = QJsonDocument::fromJson(QByteArray::fromStdString(r.body))
                                       .object()
                                       .value(u"invoiceId"_s)
                                       .toString()
                                       .toStdString();
            const auto found = replies.find(id);
            return found != replies.end() ? found->second : ScriptedReply::json(200, answer("waiting"));
        });
        ASSERT_TRUE(enabled(screen, u"sendAllElectronic"_s));
        ASSERT_TRUE(runCommand(screen->commands(), u"sendAllElectronic"_s));
        // The invoice a day total covers is never part of sending all.
        EXPECT_EQ(shownAlert(*screen)->messageLabel()->text(),
                  text("electronic.sendAllQuestion", {{u"count"_s, u"3"_s}}));
        answerAlert(*screen, true);
        // Both flags must be down before the texts are read, since the progress and message
        // checked below are those of the finished batch.
        testing_support::spinUntil([&] { return !screen->isSending && !screen->isBusy; }, 5000);
        settleEvents();
        EXPECT_EQ(sentIds(*data), c.sent);
        // The count stays at the 3 that were asked for even when the batch stops early: "not
        // registered" ends as 0 of 3 after a single request.
        EXPECT_EQ(screen->progress->text(),
                  text("electronic.done", {{u"sent"_s, QString::number(c.counted)}, {u"count"_s, u"3"_s}}));
        EXPECT_EQ(screen->message->text(), c.error.isEmpty() ? QString() : errorText(c.error));
        delete screen;
    }
}

TEST_P(ElectronicListTest, StopLetsTheRequestInFlightEndAndSendsNoMore) {
    const std::string rows = "[" + invoiceRow("i1", "sale", "1") + "," + invoiceRow("i2", "sale", "2") + "," +
                             invoiceRow("i3", "sale", "3") + "]";
    ElectronicListController *screen = open(rows);
    // The gate starts closed and holds the server's answer, which keeps the first request in
    // flight while the commands are checked. It is shared so that it lives as long as the reply
    // that waits on it.
    auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply late = ScriptedReply::json(200, answer("sent"));
    late.held = [gate] { gate->pass(); };
    data->reply("POST " + sendPath, late);
    ASSERT_TRUE(runCommand(screen->commands(), u"sendAllElectronic"_s));
    answerAlert(*screen, true);
    // Waiting for the request at the server, not just for isSending, makes sure there is one in
    // flight to be let finish.
    testing_support::spinUntil([&] { return sentIds(*data).size() == 1; }, 3000);
    EXPECT_TRUE(screen->isSending);
    EXPECT_TRUE(enabled(screen, u"stopSending"_s));
    EXPECT_FALSE(enabled(screen, u"refresh"_s));
    EXPECT_FALSE(enabled(screen, u"sendDay"_s));
    EXPECT_EQ(screen->progress->text(),
              text("electronic.progress", {{u"number"_s, u"1"_s}, {u"count"_s, u"3"_s}}));
    saveScreenshot(screen, u"electronic-list-sending"_s);
    // The stop must come before the gate opens; the other way round, i2 could go out first. Every
    // send would be answered "sent", so a single id below shows that the stop worked.
    ASSERT_TRUE(runCommand(screen->commands(), u"stopSending"_s));
    gate->open();
    testing_support::spinUntil([&] { return !screen->isSending && !screen->isBusy; }, 5000);
    settleEvents();
    EXPECT_EQ(sentIds(*data), std::vector<std::string>{"i1"});
    // The invoice in flight still counts: its answer is taken in after the stop.
    EXPECT_EQ(screen->progress->text(), text("electronic.done", {{u"sent"_s, u"1"_s}, {u"count"_s, u"3"_s}}));
    EXPECT_TRUE(screen->message->text().isEmpty());
}

TEST_P(ElectronicListTest, TheDayTotalReadsTheChosenDayAndSendsOnlyWhatItShows) {
    ElectronicListController *screen = open("[]");
    EXPECT_FALSE(enabled(screen, u"sendAllElectronic"_s));
    EXPECT_EQ(screen->total.value->text(), u"0.000"_s);
    // The two days differ in `others`, 0 and 1, which decides whether the label about others is
    // seen.
    const std::string dayA =
        R"({"date":"2026-03-31","count":4,"others":0,"lines":[{"percent":"16","name":"16%","net":"10","tax":"1.6"}],)"
        R"("net":"10","tax":"1.6","grandTotal":"11.6"})";
    const std::string dayB =
        R"({"date":"2026-03-30","count":2,"others":1,"lines":[],"net":"0","tax":"0","grandTotal":"0"})";
    // Reading and sending a day share one path, so the method is checked as well. A query without
    // 2026-03-31 gets the second day.
    data->onRequest([dayA, dayB](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.method == "GET" && r.path == dayPath)
            return ScriptedReply::json(200, r.query.find("2026-03-31") != std::string::npos ? dayA : dayB);
        return std::nullopt;
    });
    data->reply("POST " + dayPath, ScriptedReply::json(200, answer("waiting", {}, true)));
    ASSERT_TRUE(runCommand(screen->commands(), u"sendDay"_s));
    auto *form = openSheet<DayTotalForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->dayField->day(), day("2026-03-31")) << "the filter's to-day";
    // One button does two jobs: it first reads the day, and only once the sums are shown does it
    // send.
    EXPECT_EQ(form->confirmButton()->text(), text("action.show"));
    EXPECT_FALSE(form->sums()->isVisible());

    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
    EXPECT_TRUE(form->sums()->isVisible());
    EXPECT_FALSE(form->othersLabel()->isVisible());
    EXPECT_EQ(form->confirmButton()->text(), text("action.sendElectronic"));
    saveScreenshot(form, u"electronic-day-total"_s);

    // Another day: read, never sent with day A's total.
    retype(form->dayField, u"30032026"_s);
    // Typing 30032026, day first, makes the shown sums stale, so the button goes back to reading.
    EXPECT_EQ(form->confirmButton()->text(), text("action.show"));
    QTest::keyClick(form->dayField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
    EXPECT_TRUE(form->othersLabel()->isVisible());
    // Posts to any path are counted: neither the two reads nor the change of day may have sent
    // something.
    size_t posts = 0;
    for (const RecordedRequest &r : data->server.requests())
        posts += r.method == "POST";
    EXPECT_EQ(posts, 0u);

    // Sent and answered waiting: the list reloads and no refusal is said.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    settleEvents();
    // Only the date is sent, none of the sums, and it is the day read last.
    EXPECT_EQ(lastSentBody(*data, "POST"), R"({"date":"2026-03-30"})");
    EXPECT_TRUE(screen->message->text().isEmpty());

    // A refusal is said after the reload.
    data->reply("POST " + dayPath, ScriptedReply::json(200, answer("refused")));
    ASSERT_TRUE(runCommand(screen->commands(), u"sendDay"_s));
    form = openSheet<DayTotalForm>(*screen);
    ASSERT_TRUE(form);
    // A new sheet starts at reading again, hence two clicks. The wait between them lets the read
    // end, so that the second click sends.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    settleEvents();
    EXPECT_EQ(screen->message->text(), errorText(u"einvoice.refused"_s));
}

// The TEST_P bodies above run once for each language given here.
UI_BOTH_LANGUAGES(ElectronicListTest);
