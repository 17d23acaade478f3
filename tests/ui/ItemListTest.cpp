// The item list over the loopback server: searches while typing, pages with an item repeated between them,
// a search asked for while a page loads, the import sheet with its refused rows, and opening a card.
#include "AccountingUI/items/ItemListController.h"

#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ImportView.h"
#include "support/HeldReplies.h"
#include "support/Printing.h"
#include "ui/AnswerSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>
#include <regex>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

const std::string items = ReportBooks::base + "/items";

// item(7) has the id "i7", the code "7" and the sale price "7.5". The two names differ, so a test
// can tell which language the list shows.
std::string item(int n) {
    const std::string id = std::to_string(n);
    return R"({"id":"i)" + id + R"(","version":1,"code":")" + id + R"(","name":"صنف )" + id +
           R"(","nameEn":"Item )" + id + R"(","isActive":true,"prices":{"sale":")" + id + R"(.5"}})";
}

// Items from..to (inclusive) as one page of a search of `total`.
std::string page(int from, int to, int total) {
    // The total is independent of the rows: page(1, 200, 450) carries 200 items and says 450.
    // Commas go before every item but the first.
    std::string body = R"({"totalCount":)" + std::to_string(total) + R"(,"items":[)";
    for (int n = from; n <= to; ++n) {
        if (n > from)
            body.push_back(',');
        body.append(item(n));
    }
    body.append("]}");
    return body;
}

// The number after "page=" at the start of the query or after an ampersand:
// "text=soap&page=1&pageSize=200" gives 1. A query without it gives 0, which serveItems answers
// like the last page.
int pageOf(const RecordedRequest &request) {
    std::smatch found;
    return std::regex_search(request.query, found, std::regex("(^|&)page=(\\d+)")) ? std::stoi(found[2]) : 0;
}

// Gives the text as it stands in the query, without decoding it, and an empty string when the
// query has none.
std::string textOf(const RecordedRequest &request) {
    std::smatch found;
    return std::regex_search(request.query, found, std::regex("(^|&)text=([^&]*)")) ? std::string(found[2])
                                                                                    : "";
}

} // namespace

class ItemListTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"items.manage"_s}};
    ScreenStack shell;
    // A request still in flight reads the members below the server, which go first.
    ~ItemListTest() override { data.server.stop(); }
    // While it is shut, item pages wait before they answer.
    testing_support::ServerGate gate;
    // What a check of an import file answers.
    std::mutex checking;
    // Written by the test and read by the server's reply handler, both under `checking`.
    std::string checkReply;

    // Has to be called before the command that opens the import, since the reply is read when the
    // check arrives.
    void checkAnswers(std::string reply) {
        std::lock_guard lock(checking);
        checkReply = std::move(reply);
    }

    // Every search answers its text's items: "soap" one item, any other text (or none) the 450 of the
    // paging, page 2 repeating the last item of page 1.
    void serveItems() {
        // Only the price import and the item list are answered here; for other requests the
        // handler returns nothing. The import returns before the gate is attached, so a shut gate
        // holds item searches alone.
        data.onRequest([this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
            if (r.method == "POST" && r.path == items + "/prices/import") {
                std::lock_guard lock(checking);
                return ScriptedReply::json(
                    200, r.query == "checkOnly=true"
                             ? checkReply
                             : R"({"saved":true,"rows":2,"new":0,"unchanged":1,"errors":[]})");
            }
            if (r.method != "GET" || r.path != items)
                return std::nullopt;
            ScriptedReply reply;
            // The pages hold items 1 to 200, 200 to 399 and 400 to 450. That is 451 rows for 450
            // items, so a list that did not drop the repeated item 200 would end one too long.
            const int at = pageOf(r);
            if (textOf(r) == "soap")
                reply = ScriptedReply::json(200, page(7, 7, 1));
            else if (at == 1)
                reply = ScriptedReply::json(200, page(1, 200, 450));
            else if (at == 2)
                reply = ScriptedReply::json(200, page(200, 399, 450));
            else
                reply = ScriptedReply::json(200, page(400, 450, 450));
            reply.held = [this] { gate.pass(); };
            return reply;
        });
    }

    // The replies are in place before the screen is pushed and shown, because it loads its first
    // page on opening. On return that page is normally listed, so tests start from 200 items.
    ItemListController *open() {
        shell.books = data.books;
        serveItems();
        auto *screen = new ItemListController(data.books, kit::ItemSearch());
        shell.push(screen);
        showWindow(screen, {1100, 460});
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }

    // Queries of the item searches in the order received. The import goes to another path by POST
    // and is not counted.
    std::vector<std::string> searches() const {
        std::vector<std::string> found;
        for (const RecordedRequest &r : data.server.requests())
            if (r.method == "GET" && r.path == items)
                found.push_back(r.query);
        return found;
    }
};

TEST_P(ItemListTest, PagesOf200ShowEachItemOnceAndTheServersTotal) {
    ItemListController *screen = open();
    ASSERT_EQ(screen->items.size(), 200);
    // The count is the server's 450 although only 200 items are loaded.
    EXPECT_EQ(screen->count->text(), kit::text(u"journal.count", {{u"count"_s, u"450"_s}}));
    EXPECT_EQ(screen->grid.rows[0].cells,
              (QStringList{u"1"_s, arabic() ? u"صنف 1"_s : u"Item 1"_s, u"0.000"_s, u"1.500"_s, u"0.000"_s,
                           u"0.000"_s, u"0.000"_s}));
    EXPECT_EQ(searches().front(), "page=1&pageSize=200");
    saveScreenshot(screen, u"item-list"_s);

    // Page 2 brings 200 rows but only 199 new items, hence 399; the last page adds 51 and makes
    // 450.
    for (int loaded : {399, 450}) {
        screen->grid.table()->scrollToBottom();
        testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == loaded; }, 3000);
        EXPECT_EQ(screen->items.size(), loaded);
    }
    EXPECT_EQ(screen->grid.rows.size(), 450);
    const int asked = int(searches().size());
    // The table already stands at its end, so it goes to the top first to make the next scroll a
    // real movement that could ask for another page.
    screen->grid.table()->scrollToTop();
    screen->grid.table()->scrollToBottom();
    settleEvents();
    EXPECT_EQ(int(searches().size()), asked) << "everything is loaded";
}

TEST_P(ItemListTest, TypingFastSearchesTheLastTextInTheEnd) {
    ItemListController *screen = open();
    // Forgets the search made on opening, so that the two counted below are those of the typed
    // texts.
    data.server.clear();
    // A search typed while another runs is searched once it ends.
    gate.shut();
    typeText(screen->searchField, u"so"_s);
    // Once the gate holds a request, the search for "so" is known to be in flight, and the next
    // letters are typed while it runs.
    testing_support::spinUntil([&] { return gate.held() == 1; }, 3000);
    typeText(screen->searchField, u"ap"_s);
    // The gate opens only after the screen has taken in the whole text; opened earlier, the first
    // search could end before there was a second one to wait for it.
    testing_support::spinUntil([&] { return screen->search.text == u"soap"_s; }, 3000);
    gate.open();
    // Only "soap" is answered with a single item; the answer to "so" would list 200, so this
    // cannot end on the earlier search.
    testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == 1; }, 3000);
    const std::vector<std::string> asked = searches();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "text=so&page=1&pageSize=200");
    EXPECT_EQ(asked[1], "text=soap&page=1&pageSize=200");
    EXPECT_EQ(screen->count->text(), kit::text(u"journal.count", {{u"count"_s, u"1"_s}}));

    // Return with one item listed opens its card.
    QTest::keyClick(screen->searchField, Qt::Key_Return);
    EXPECT_EQ(shell.opened, QStringList{u"item i7"_s});
    // Escape empties the field and lists everything; a second Escape goes back.
    screen->searchField->setFocus();
    QTest::keyClick(screen->searchField, Qt::Key_Escape);
    // 200 items are the first page of a search without text, which shows that the list was asked
    // for again.
    testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == 200; }, 3000);
    EXPECT_TRUE(screen->searchField->text().isEmpty());
    EXPECT_EQ(shell.backs, 0);
    QTest::keyClick(screen->searchField, Qt::Key_Escape);
    EXPECT_EQ(shell.backs, 1);
}

TEST_P(ItemListTest, ASearchTypedWhileAPageLoadsRunsWhenItEnds) {
    ItemListController *screen = open();
    data.server.clear();
    gate.shut();
    // Reaching the end asks for page 2, which the shut gate holds while the new text is typed.
    screen->grid.table()->scrollToBottom();
    testing_support::spinUntil([&] { return gate.held() == 1; }, 3000);
    typeText(screen->searchField, u"soap"_s);
    testing_support::spinUntil([&] { return screen->search.text == u"soap"_s; }, 3000);
    gate.open();
    testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == 1; }, 3000);
    const std::vector<std::string> asked = searches();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "page=2&pageSize=200");
    EXPECT_EQ(asked[1], "text=soap&page=1&pageSize=200");
    EXPECT_EQ(screen->items.front().id, u"i7"_s) << "the page of the earlier search was dropped";
}

TEST_P(ItemListTest, ImportShowsItsRefusedRowsThenSavesAndListsAgain) {
    ItemListController *screen = open();
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"prices.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The server's answers are scripted and do not depend on these lines. They match them, though:
    // with the heading as row 1, the unknown code "x" stands in row 3, as the refused row says.
    sheet.write("code,sale\n1,2\nx,y\n");
    // Closing writes out the buffered text, so the import reads the whole file.
    sheet.close();
    // Stands in for the file dialog. The path is copied into the function, which is used again for
    // the second import.
    screen->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };

    // Refused rows are shown and nothing can be imported; cancelling lists nothing again.
    checkAnswers(
        R"({"saved":false,"rows":2,"new":0,"unchanged":1,"errors":[{"row":3,"code":"item.unknown","args":{"code":"x"}}]})");
    ASSERT_TRUE(runCommand(screen->commands(), u"importPrices"_s));
    // Only a view that is no longer busy is accepted, so that the rows and the button are judged
    // after the check was answered.
    ImportView *view = shownChild<ImportView>(*screen, [](ImportView *v) { return !v->isBusy(); });
    ASSERT_TRUE(view);
    EXPECT_EQ(view->rejectedRows()->rowCount(), 1);
    EXPECT_FALSE(view->importButton()->isEnabled());
    saveScreenshot(view, u"item-import"_s);
    // The check itself was a request; it is forgotten here so that anything sent after cancelling
    // shows up.
    data.server.clear();
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    settleEvents();
    EXPECT_TRUE(data.sent().empty());

    // A clean file: its completed count with the prices' text, then the import and the list again.
    checkAnswers(R"({"saved":false,"rows":2,"new":0,"unchanged":1,"completed":1,"errors":[]})");
    ASSERT_TRUE(runCommand(screen->commands(), u"importPrices"_s));
    testing_support::spinUntil([&] { return presentsSheet(screen); }, 3000);
    // The pointer still refers to the cancelled view. Left set, it would end the wait below at
    // once, so it is emptied and then filled only with a view that is visible and has finished its
    // check.
    view = nullptr;
    testing_support::spinUntil(
        [&] {
            for (ImportView *shown : screen->findChildren<ImportView *>())
                if (shown->isVisible() && !shown->isBusy())
                    view = shown;
            return view != nullptr;
        },
        3000);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->completedKey, u"item.pricesCompleted"_s);
    data.server.clear();
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    // Waits for the sheet to close, for the list to be asked for once more and for that answer to
    // be taken in; the requests are compared only then.
    testing_support::spinUntil(
        [&] { return !presentsSheet(screen) && searches().size() == 1 && !screen->isBusy; }, 3000);
    const std::vector<std::string> sent = data.sent();
    ASSERT_FALSE(sent.empty());
    // The import must come first: a list read before it would still show the old prices.
    EXPECT_EQ(sent.front(), "POST /items/prices/import?checkOnly=false");
    EXPECT_EQ(searches(), std::vector<std::string>{"page=1&pageSize=200"})
        << "the list shows the imported prices";
}

TEST_P(ItemListTest, AFileTooLargeOrUnreadableIsSaidAndNothingSent) {
    ItemListController *screen = open();
    QTemporaryDir folder;
    QFile large(folder.filePath(u"large.xlsx"_s));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // One byte above the limit is the smallest size that must be refused. Resizing gives the file
    // that length without writing any content.
    ASSERT_TRUE(large.resize(importLimit + 1));
    large.close();
    const struct {
        QString path;
        QString error;
    } cases[] = {{large.fileName(), kit::text(u"error.client.fileTooLarge", {{u"size"_s, u"20"_s}})},
                 {folder.filePath(u"missing.csv"_s), kit::text(u"error.client.fileUnreadable")}};
    for (const auto &one : cases) {
        data.server.clear();
        // The wait below ends on any message, so the one left by the previous case has to go
        // first.
        screen->clearMessage();
        screen->askImportPath = [path = one.path] { return chosenPath(path); };
        ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
        testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
        EXPECT_EQ(screen->message->text(), one.error) << one.path.toStdString();
        EXPECT_TRUE(data.sent().empty());
        EXPECT_FALSE(presentsSheet(screen));
    }
}

TEST_P(ItemListTest, WithoutTheRightNoImports) {
    ReportBooks plain(true, {});
    auto *screen = new ItemListController(plain.books, kit::ItemSearch());
    shell.push(screen);
    // An entry of the command list may be empty, so it is tested before its id is read. The prefix
    // covers both importPrices and importExcel.
    for (const std::optional<Command> &command : screen->commands()) {
        if (command && command->id.startsWith(u"import")) {
            EXPECT_FALSE(command->isEnabled()) << command->id.toStdString();
        }
    }
}

UI_BOTH_LANGUAGES(ItemListTest);
