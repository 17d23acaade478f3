// The item card over the loopback server, in both languages: the shown item with its stock line, picture
// and neighbours; editing along the fields with amounts in either script, a refused amount holding the
// save back, and a save that keeps what the card could not show; a new item with a unit added on the spot;
// the codes editor, the bulk discount, the picture's limit and deleting by keyboard.
#include "AccountingUI/items/ItemController.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/items/ItemSheets.h"
#include "AccountingUI/items/ListField.h"
#include "core/Coding.h"
#include "support/HeldReplies.h"
#include "ui/AnswerSupport.h"
#include "ui/FitSupport.h"
#include "ui/PopupSupport.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// Prefix of the scripted paths. The replies are keyed by method, a space and the full path, while
// sentTo adds the prefix itself and takes just the part after it.
const std::string base = ReportBooks::base;

// Group g9, which the items below name, is left out on purpose, so the card meets an id it cannot
// show. The single type t1 becomes row 1 of the discount form's picker, below the "-" row.
const std::string itemLists =
    R"([{"id":"u1","kind":"unit","number":"1","name":"حبة"},{"id":"u2","kind":"unit","name":"Dozen"},)"
    R"({"id":"g1","kind":"group","number":"7","name":"Tools"},{"id":"g2","kind":"group","name":"Paint"},)"
    R"({"id":"t1","kind":"type","name":"Local"}])";

// Builds an item as the server sends it, with the code repeated in both names so that items can be
// told apart. The server's figures fit the prices: 8 with 16 percent tax is 9.28, and a sale at
// 10.5 over 8 is a profit of 31.25 percent. The group g9 and supplier zz are unknown to the books,
// and the odd spacing and long rate in "lists" let a test see whether that text comes back
// unchanged.
std::string view(const std::string &id, int number, const std::string &code, const std::string &more = {}) {
    return R"({"id":")" + id + R"(","number":)" + std::to_string(number) +
           R"(,"version":3,"card":{"code":")" + code + R"(","name":"مسمار )" + code +
           R"(","prices":{"purchase":"8","sale":"10.5","wholesale":"9","taxPercent":"16"},"nameEn":"Nail )" +
           code +
           R"(","kind":"ready","isActive":true,"unitId":"u1","groupId":"g9","supplier1Id":"zz",)"
           R"("supplier2Id":"a21","measure":"piece","notes":"Box of 100","lists":[{"slot":2,"x":"y"}, )"
           R"({ "rate": 0.12345678901234567890 }])" +
           more +
           R"(},"codes":[{"kind":"barcode","code":"628100"}],"purchaseWithTax":"9.28","profitPercent":"31.25"})";
}

// Encodes a plain picture in memory; the buffer writes straight into the returned bytes, so no
// file is needed.
QByteArray pngBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A body that is not a JSON object gives an empty object, so the lookups made on it fail their
// comparisons instead of crashing.
QJsonObject bodyOf(const RecordedRequest &request) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Gets the expected message by sending a ServerError with this code through the same texts the
// card uses, so a comparison holds in whichever language the test runs. The code goes in without
// the "error." prefix that the text keys carry.
QString errorText(const char16_t *code, const kit::Texts::Args &args = {}) {
    return kit::Texts::shared().error(
        std::make_exception_ptr(kit::ServerError(QString::fromUtf16(code), args)));
}

// Runs the event loop until a sheet of this type is visible below the widget, and returns null
// when the time runs out, so callers assert on the result. A timeout of 0 serves to check that no
// such sheet is up.
template <class Sheet> Sheet *visibleSheet(QWidget &screen, int timeoutMs = 3000) {
    Sheet *found = nullptr;
    testing_support::spinUntil(
        [&] {
            // Hidden sheets can still be children of the screen, hence the visibility test. With
            // several visible, the last in child order wins.
            for (Sheet *sheet : screen.findChildren<Sheet *>())
                if (sheet->isVisible())
                    found = sheet;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Takes the button by index: in the questions asked here 0 declines and 1 agrees. The assertion
// returns from this helper alone, so after a missing alert the calling test goes on and fails at
// its next check.
void answerAlert(QWidget &screen, int button) {
    Alert *alert = visibleSheet<Alert>(screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[button], Qt::LeftButton);
}

} // namespace

// Runs each test with a language as its parameter. A test calls open() first, since the server and
// the books exist only from then on, and may change the items before or after that call.
class ItemCardTest : public BothLanguages {
protected:
    // Null until open() is called. Tests that loop call open() again and get a fresh server with
    // an empty request record.
    std::unique_ptr<ReportBooks> data;
    // Declared after the data, so it is destroyed before the books it points to.
    ScreenStack shell;
    // A request still in flight reads the members below the server, which go first.
    ~ItemCardTest() override {
        // A test that ends before open() has no server to stop.
        if (data)
            data->server.stop();
    }
    // The items the neighbour steps walk, in order; empty for a company without items.
    std::vector<std::pair<std::string, std::string>> items = {{"i0", "A0"}, {"i1", "A1"}};
    // How late i1's stock and picture answer.
    std::atomic<int> lateMs = 0;

    // Starts a server for a user with these permissions, shows a card on it and waits until its
    // lists and first item are in. The wait is not asserted: if it times out, the test fails at
    // its first expectation about the card.
    ItemController *open(QList<QString> permissions) {
        // The new server is built before the old one is dropped. A card left from an earlier round
        // must be gone by then, because it still uses the old books.
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + base + "/item-lists", ScriptedReply::json(200, itemLists));
        // The code a new item is offered; the tests of new items expect 1002 in the code field and
        // in the saved card.
        data->reply("GET " + base + "/items/next-code", ScriptedReply::json(200, R"({"code":"1002"})"));
        // Only store s1 is known here, while the stock replies also name s7, so the card has to
        // show a store for which it has no name.
        data->reply("GET " + base + "/stores",
                    ScriptedReply::json(200, R"([{"id":"s1","number":1,"nameAr":"الرئيسي","nameEn":"Main",)"
                                             R"("branchId":"b1","isActive":true}])"));
        // Encoded once and captured by value, so the handler keeps its own copy after this
        // function returns.
        const std::string picture = pngBytes({300, 200}, QColor(200, 120, 40)).toStdString();
        // The handler looks at the items and the delay when a request arrives, not when it is set
        // up. A test can therefore change either in the middle of its run and the next answer
        // follows.
        data->onRequest([this, picture](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            // The path comes without its query, which is why the direction and the starting item
            // are passed on separately.
            if (request.path == base + "/items/step")
                return step(request.query);
            if (request.method == "GET" && request.path == base + "/items/i1/picture") {
                ScriptedReply reply = ScriptedReply::file("application/octet-stream", picture);
                reply.delayMs = lateMs;
                return reply;
            }
            // An item's number is its place in the list plus one, so i1 is number 2. Replies
            // written by hand in the tests use the same number: view("i1", 2, "A1").
            for (std::size_t i = 0; i < items.size(); ++i) {
                const auto &[id, code] = items[i];
                // The whole path is compared, so a request for an item's picture is not taken for
                // one for the item itself.
                if (request.method == "GET" && request.path == base + "/items/" + id)
                    return ScriptedReply::json(200, view(id, int(i) + 1, code));
                // The available quantity tells the items apart: 10 for i0 and 11 for i1. A test
                // can see from the figure alone whose stock the line shows.
                if (request.method == "GET" && request.path == base + "/stock/items/" + id) {
                    ScriptedReply reply = ScriptedReply::json(
                        200, R"({"itemId":")" + id + R"(","available":")" + std::to_string(10 + i) +
                                 R"(","cost":"7.25","stores":[{"storeId":"s1","number":1,"quantity":"6"},)"
                                 R"({"storeId":"s7","number":7,"quantity":"4"}]})");
                    // Only i1 is slowed down, so its answer can land after the user has already
                    // moved on to i0.
                    reply.delayMs = id == "i1" ? lateMs.load() : 0;
                    return reply;
                }
            }
            // Saves, deletions and the like are left to the replies that each test sets with
            // reply().
            return std::nullopt;
        });
        shell.books = data->books;
        auto *screen = new ItemController(data->books);
        shell.push(screen);
        showWindow(screen, {1100, 720});
        // The lists and the item arrive in separate answers, so both conditions are needed before
        // a test may touch the card.
        testing_support::spinUntil([&] { return !screen->lists.isEmpty() && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }

    // Answers a neighbour step as the server would. From i0, "next" gives index 1 and so i1 with
    // number 2; from i1 it gives index 2 of two items and so a 404. Without a known starting item
    // the count begins at the last one.
    ScriptedReply step(const std::string &query) const {
        if (items.empty())
            return ScriptedReply::error(404, "notFound");
        // Signed on purpose: "previous" from the first item gives -1, which the range check below
        // has to see as below zero.
        std::ptrdiff_t at = std::ptrdiff_t(items.size()) - 1;
        const auto from = query.find("from=");
        // Takes everything up to the end of the query as the id, so "from" has to be its last
        // parameter.
        const std::string fromId = from == std::string::npos ? "" : query.substr(from + 5);
        // An id that is not in the list, such as one deleted since, leaves the position on the
        // last item.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].first == fromId)
                at = std::ptrdiff_t(i);
        if (query.find("go=first") != std::string::npos)
            at = 0;
        else if (query.find("go=last") != std::string::npos)
            at = std::ptrdiff_t(items.size()) - 1;
        else if (query.find("go=next") != std::string::npos)
            ++at;
        else if (query.find("go=previous") != std::string::npos)
            --at;
        // Past either end there is no neighbour, and the card is told so with a 404.
        if (at < 0 || at >= std::ptrdiff_t(items.size()))
            return ScriptedReply::error(404, "notFound");
        return ScriptedReply::json(200, view(items[at].first, int(at) + 1, items[at].second));
    }

    // Returns copies in the order the server recorded them, so front() is the first and back() the
    // latest. The query is not part of the match, and the path is given without the base.
    std::vector<RecordedRequest> sentTo(const std::string &method, const std::string &path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest &r : data->server.requests())
            if (r.method == method && r.path == base + path)
                found.push_back(r);
        return found;
    }

    // The card's copy in its place, as the shell puts it after a language switch, shown.
    ItemController *copyInPlace(ItemController *screen) {
        // The copy takes over what the old card holds, so it has to be made before the old one is
        // let go.
        auto *copy = qobject_cast<ItemController *>(screen->freshCopy());
        if (!copy)
            return nullptr;
        // The old card learns of its successor first and is then deleted by the event loop. The
        // caller must not use the old pointer once events have run.
        screen->replacedBy = copy;
        screen->deleteLater();
        shell.push(copy);
        showWindow(copy, {1100, 720});
        return copy;
    }

    // A command that does not run is reported with its id, but the assertion leaves only this
    // helper and the calling test continues.
    void command(ItemController *screen, const QString &id) {
        ASSERT_TRUE(runCommand(screen->commands(), id)) << id.toStdString();
    }
    // Empty entries in the command list are skipped. An id that is not listed counts as disabled,
    // so a false result does not prove that the command is there.
    bool enabled(ItemController *screen, const QString &id) {
        for (const std::optional<Command> &c : screen->commands())
            if (c && c->id == id)
                return c->isEnabled();
        return false;
    }
    // Returns at once if the card is not busy yet, so tests that send something first wait until
    // the server has recorded the request. Stock and picture are waited for separately.
    void idle(ItemController *screen) {
        testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
        settleEvents();
    }
};

TEST_P(ItemCardTest, ShowsTheLastItemWithItsStockPictureAndNeighbours) {
    ItemController *screen = open({u"items.manage"_s, u"stock.view"_s});
    // Nothing told the card which item to open; it asked for the last one, and that is i1.
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"i1"_s);
    EXPECT_EQ(screen->screenTitle(), kit::text(u"screen.item") + u" A1"_s);
    EXPECT_EQ(screen->sale->text(), kit::Amount::show(kit::Amount::api(u"10.5")));
    // The figures keep running left to right in the Arabic layout too.
    EXPECT_EQ(screen->sale->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(screen->unit->text(), u"حبة"_s);
    EXPECT_EQ(screen->group->text(), QString()) << "an entry the lists lack shows empty";
    // The card holds the account's id a21 and shows the account's code instead.
    EXPECT_EQ(screen->supplier2->text(), u"2.1"_s);
    EXPECT_EQ(screen->withTax->text(), kit::Amount::show(kit::Amount::api(u"9.28")));
    // The item's measure is "piece", which is the button with id 1.
    EXPECT_TRUE(screen->measures->button(1)->isChecked());
    // The stock line names a store the books lack by its number.
    testing_support::spinUntil([&] { return bool(!screen->stockBar->text().isEmpty()); }, 3000);
    ASSERT_TRUE(!screen->stockBar->text().isEmpty());
    const QString stock = screen->stockBar->text();
    EXPECT_TRUE(stock.startsWith(kit::text(u"stock.available") + u": "_s)) << stock.toStdString();
    EXPECT_TRUE(stock.contains(kit::text(u"item.averageCost")));
    EXPECT_TRUE(stock.contains(kit::Texts::shared().name(u"الرئيسي"_s, u"Main"_s) + u": "_s));
    // Store s7 is missing from the books' stores, so its number stands where the name would be.
    EXPECT_TRUE(stock.contains(u"   |   7: "_s));
    // Narrower than the line, it goes on below: no store's quantity loses its last figures.
    const QSize wide = screen->size();
    // Half the width of the text cannot hold it on one line, so it has to wrap; the floor of 200
    // keeps the window usable if the text is short.
    screen->resize(std::max(200, screen->stockBar->fontMetrics().horizontalAdvance(stock) / 2),
                   wide.height());
    settleLayout(screen->window());
    // The text is whole in one of two ways: it fits on one line, or it wraps and the label is at
    // least as high as the wrapped text needs at this width.
    const bool whole =
        screen->stockBar->fontMetrics().horizontalAdvance(stock) <=
            screen->stockBar->contentsRect().width() ||
        (screen->stockBar->wordWrap() &&
         screen->stockBar->height() >= screen->stockBar->heightForWidth(screen->stockBar->width()));
    EXPECT_TRUE(whole) << screen->stockBar->width() << " for " << stock.toStdString();
    saveScreenshot(screen, u"item-card-narrow-stock"_s);
    // The original size comes back before the picture is checked and the full card is captured.
    screen->resize(wide);
    settleLayout(screen->window());
    // The picture comes in an answer of its own, which may land after the item and its stock.
    testing_support::spinUntil([&] { return bool(screen->picture.has_value()); }, 3000);
    ASSERT_TRUE(screen->picture.has_value());
    EXPECT_FALSE(screen->pictureView->image().isNull());
    EXPECT_TRUE(enabled(screen, u"edit"_s));
    // Saving is offered only while editing, and the card is just showing an item.
    EXPECT_FALSE(enabled(screen, u"save"_s));
    settleEvents();
    saveScreenshot(screen, u"item-card-shown"_s);

    // The enlarged picture, closed by its button.
    QTest::mouseDClick(screen->pictureView, Qt::LeftButton);
    // The dialog is found among the card's children, so it has to be parented to the card to be
    // seen here.
    QDialog *enlarged = visibleSheet<QDialog>(*screen);
    ASSERT_TRUE(enlarged);
    EXPECT_EQ(enlarged->windowTitle(), screen->screenTitle());
    EXPECT_EQ(enlarged->objectName(), u"enlargedPicture"_s);
    saveScreenshot(enlarged, u"item-picture"_s);
    QTest::mouseClick(enlarged->findChild<QPushButton *>(), Qt::LeftButton);
    testing_support::spinUntil([&] { return bool(!presentsSheet(screen)); }, 2000);
    ASSERT_TRUE(!presentsSheet(screen));

    // Past the last item: the error, the beep, the item kept.
    command(screen, u"next"_s);
    // The step from i1 leaves the list and is answered 404, which the card turns into its own "no
    // more items" message instead of the server's "not found".
    idle(screen);
    EXPECT_EQ(screen->message->text(), errorText(u"client.noMoreItems"));
    EXPECT_EQ(screen->saved->id, u"i1"_s);

    // Stock and picture answers for an item left behind are dropped.
    lateMs = 400;
    // The steps go to i0, on to i1, whose stock and picture are now due after 400 ms, and back to
    // i0 before they arrive.
    command(screen, u"first"_s);
    idle(screen);
    command(screen, u"next"_s);
    idle(screen);
    command(screen, u"previous"_s);
    idle(screen);
    ASSERT_EQ(screen->saved->id, u"i0"_s);
    // Longer than the 400 ms delay, so i1's late answers have had their chance to land on the
    // wrong item.
    QTest::qWait(600);
    // i0's own stock, which a busy machine may bring after that.
    const QString ownStock = kit::Amount::show(kit::Amount::api(u"10"));
    testing_support::spinUntil([&] { return screen->stockBar->text().contains(ownStock); }, 5000);
    EXPECT_TRUE(screen->stockBar->text().contains(ownStock));
    // 11 is i1's quantity; seeing it here would mean that a late answer was taken for the item now
    // shown.
    EXPECT_FALSE(screen->stockBar->text().contains(kit::Amount::show(kit::Amount::api(u"11"))));
    EXPECT_FALSE(screen->picture.has_value()) << "i0 has no picture; i1's late one is not shown on it";
    EXPECT_TRUE(screen->pictureView->image().isNull());
}

// Each show of an item reads its stock and its picture once: a card opened on an item, and the card made
// again after a language switch during its save (the card that sent the save is gone by then).
TEST_P(ItemCardTest, EachShowReadsTheStockAndThePictureOnce) {
    // The number of stock reads and picture reads of i1 so far, as a pair, so both are compared in
    // one expectation.
    const auto reads = [this] {
        return std::pair(sentTo("GET", "/stock/items/i1").size(), sentTo("GET", "/items/i1/picture").size());
    };
    // Waits for the three parts that arrive separately, then looks again after the remaining
    // events, in case one of them cleared the line or the picture.
    const auto shownWhole = [](ItemController *card) {
        testing_support::spinUntil(
            [&] { return card->picture && !card->stockBar->text().isEmpty() && !card->isBusy; }, 3000);
        settleEvents();
        return card->picture && !card->stockBar->text().isEmpty();
    };
    ASSERT_TRUE(shownWhole(open({u"items.manage"_s, u"stock.view"_s})));
    const auto before = reads();
    // This card is handed the decoded item and has no need to fetch it, yet stock and picture are
    // not part of that item and still have to be read.
    auto *screen = new ItemController(
        data->books, api::decodeJson<S::ItemView>(QByteArray::fromStdString(view("i1", 2, "A1"))));
    shell.push(screen);
    showWindow(screen, {1100, 720});
    ASSERT_TRUE(shownWhole(screen));
    // The exact count matters: one more would mean that two paths through the opening both asked,
    // one less that the card shows something old.
    EXPECT_EQ(reads(), std::pair(before.first + 1, before.second + 1)) << "opened on an item";

    command(screen, u"edit"_s);
    // The text typed here gives the save a change to send.
    screen->notes->setFocus();
    typeText(screen->notes, u" x"_s);
    // Shared with the server's thread, which may still hold the answer if the test ends early.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply saved = ScriptedReply::json(200, view("i1", 2, "A1"));
    // The answer is kept back on the server's side until the gate opens. The closure shares
    // ownership of the gate, so it stays valid even if the test has already returned.
    saved.held = [gate] { gate->pass(); };
    data->reply("PUT " + base + "/items/i1", saved);
    command(screen, u"save"_s);
    // Once the gate holds one answer, the save has reached the server and is still open, which is
    // the moment the language has to change.
    testing_support::spinUntil([&] { return gate->held() == 1; }, 3000);
    ASSERT_EQ(gate->held(), 1);
    useLanguage(GetParam().other());
    // Counted while the save is still held, so the reads made when it ends and those of the copy
    // both fall into the difference.
    const auto atSwitch = reads();
    gate->open();
    testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
    // The shell puts the card's copy in its place once the save has ended.
    ItemController *copy = copyInPlace(screen);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(shownWhole(copy));
    // A read by the old card at the end of its save would come on top of the copy's own and make
    // this two.
    EXPECT_EQ(reads(), std::pair(atSwitch.first + 1, atSwitch.second + 1)) << "made again after a switch";
}

// The shown item's picture stays through an edit, a cancel and a save of the item: it is read once, and
// again only for another item (one without a picture answers 404 each time it is asked).
TEST_P(ItemCardTest, EditingAndSavingTheShownItemReadsItsPictureNoMore) {
    ItemController *screen = open({u"items.manage"_s, u"stock.view"_s});
    const auto stockReads = [this] { return sentTo("GET", "/stock/items/i1").size(); };
    // Counts requests, not pictures received, so a read answered with 404 counts as well.
    const auto pictureReads = [this](const std::string &id) {
        return sentTo("GET", "/items/" + id + "/picture").size();
    };
    testing_support::spinUntil([&] { return screen->picture && !screen->stockBar->text().isEmpty(); }, 3000);
    ASSERT_TRUE(screen->picture);
    ASSERT_EQ(pictureReads("i1"), std::size_t(1));
    // Edit and cancel with nothing typed: the card goes back to showing the item without a
    // question.
    command(screen, u"edit"_s);
    command(screen, u"cancel"_s);
    idle(screen);
    ASSERT_FALSE(screen->isEditing);
    command(screen, u"edit"_s);
    screen->notes->setFocus();
    typeText(screen->notes, u" x"_s);
    data->reply("PUT " + base + "/items/i1", ScriptedReply::json(200, view("i1", 2, "A1")));
    // Taken just before the save, so the wait below sees the read that the save causes and not one
    // from the opening.
    const std::size_t stockBefore = stockReads();
    command(screen, u"save"_s);
    // The stock line is read again for the saved item: every read the shows asked for has landed by then.
    testing_support::spinUntil(
        [&] { return stockReads() > stockBefore && !screen->stockBar->text().isEmpty(); }, 3000);
    ASSERT_FALSE(screen->isEditing);
    EXPECT_EQ(pictureReads("i1"), std::size_t(1)) << "edit, cancel and save read no picture";
    EXPECT_TRUE(screen->picture.has_value()) << "the picture stays shown";
    EXPECT_FALSE(screen->pictureView->image().isNull());

    command(screen, u"first"_s);
    idle(screen);
    ASSERT_EQ(screen->saved->id, u"i0"_s);
    // A picture that does not exist cannot be waited for by its content, so the test waits for the
    // request and then checks that nothing is shown.
    testing_support::spinUntil([&] { return pictureReads("i0") == std::size_t(1); }, 3000);
    EXPECT_EQ(pictureReads("i0"), std::size_t(1)) << "another item's picture is read";
    EXPECT_FALSE(screen->picture.has_value());
}

// A language switch while the card is in Edit: its copy shows the picture already read, or none for an item
// the server has none of (a 404), and asks the server for neither again.
TEST_P(ItemCardTest, TheCopyAfterASwitchInEditShowsThePictureReadWithoutReadingItAgain) {
    // The two cases differ in what was learned: i1 has a picture, while i0 was asked and has none.
    // In both, the copy must take the answer over instead of asking again.
    for (const char *id : {"i1", "i0"}) {
        SCOPED_TRACE(id);
        ItemController *screen = open({u"items.manage"_s, u"stock.view"_s});
        // The card opens on i1, so the second round first has to step back to i0.
        if (std::string(id) == "i0") {
            command(screen, u"first"_s);
            idle(screen);
        }
        ASSERT_EQ(screen->saved->id, QString::fromLatin1(id));
        const auto pictureReads = [&] {
            return sentTo("GET", "/items/" + std::string(id) + "/picture").size();
        };
        // knowsPicture() also becomes true after a 404. That keeps "has none" apart from "not read
        // yet", which an empty picture alone could not do.
        testing_support::spinUntil([&] { return screen->knowsPicture() && !screen->isBusy; }, 3000);
        ASSERT_EQ(pictureReads(), std::size_t(1));
        // Copied now because the old card will be deleted before the comparison with the new one.
        const std::optional<QByteArray> shown = screen->picture;
        ASSERT_EQ(shown.has_value(), std::string(id) == "i1");
        command(screen, u"edit"_s);
        ASSERT_TRUE(screen->isEditing);
        useLanguage(GetParam().other());
        ItemController *copy = copyInPlace(screen);
        ASSERT_TRUE(copy);
        testing_support::spinUntil([&] { return !copy->lists.isEmpty() && !copy->isBusy; }, 3000);
        settleEvents();
        EXPECT_TRUE(copy->isEditing);
        // Still the one read by the old card, as this server has counted since open().
        EXPECT_EQ(pictureReads(), std::size_t(1)) << "the copy reads no picture";
        EXPECT_EQ(copy->picture, shown);
        EXPECT_EQ(copy->pictureView->image().isNull(), !shown.has_value());
        saveScreenshot(copy, u"item-card-copy-in-edit-"_s + QString::fromLatin1(id));
        // The next round must begin in the test's own language again, or the switch in it would
        // change nothing.
        useLanguage(GetParam());
        // The copy goes before open() replaces the server and the books it works with.
        delete copy;
        settleEvents();
    }
}

TEST_P(ItemCardTest, EditsAlongTheFieldsAndSavesWhatTheCardCouldNotShow) {
    ItemController *screen = open({u"items.manage"_s});
    command(screen, u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    ASSERT_EQ(QApplication::focusWidget(), screen->nameField);

    // Tab and Return go through the 29 fields in order and stop at either end.
    const QList<QLineEdit *> fields = screen->allFields();
    ASSERT_EQ(fields.size(), 29);
    // Odd steps use Tab and even ones Return, so both keys are shown to move on by exactly one
    // field.
    for (int i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), fields[i]) << i;
    }
    // The discount is the last of the fields; a further Tab keeps the cursor there instead of
    // leaving the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen->discount);
    EXPECT_EQ(screen->message->text(), QString()) << "passing through changes and refuses nothing";
    screen->nameField->setFocus();
    // Qt delivers Shift and Tab as the key Backtab, so that is what has to be sent.
    QTest::keyClick(screen->nameField, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), screen->nameField);

    // Twelve and a half in Arabic-Indic digits with the Arabic separator.
    screen->sale->setFocus();
    screen->sale->selectAll();
    typeText(screen->sale, u"١٢٫٥"_s);
    QTest::keyClick(screen->sale, Qt::Key_Tab);
    // The card keeps the amount in Latin digits with a point, whatever script was typed, while the
    // field shows it again in the display form.
    EXPECT_EQ(screen->card.prices.sale, u"12.5"_s);
    EXPECT_EQ(screen->sale->text(), kit::Amount::show(kit::Amount::api(u"12.5")));
    EXPECT_TRUE(screen->withTax->text().isEmpty()) << "an edit blanks the server's figures";

    // Four fraction digits, left by mouse: the text stays with its error and the save waits for it.
    screen->purchase->setFocus();
    screen->purchase->selectAll();
    typeText(screen->purchase, u"1.2345"_s);
    // A click elsewhere takes the focus away without Tab or Return, which is another way of
    // leaving the field and has to check the amount as well.
    QTest::mouseClick(screen->notes, Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(screen->purchase->text(), u"1.2345"_s);
    EXPECT_EQ(screen->message->text(), errorText(u"client.amountInvalid"));
    saveScreenshot(screen, u"item-card-editing"_s);
    command(screen, u"save"_s);
    idle(screen);
    // The refusal happens in the card before anything is sent, and the cursor is put back into the
    // field that holds it up.
    EXPECT_TRUE(sentTo("PUT", "/items/i1").empty());
    EXPECT_EQ(QApplication::focusWidget(), screen->purchase);
    EXPECT_EQ(screen->message->text(), errorText(u"client.amountInvalid"));

    // Corrected: saved, with the supplier and list entry the books lack and the lists as they came; a sale
    // below the purchase price is said after the save.
    screen->purchase->selectAll();
    typeText(screen->purchase, u"15"_s);
    // The server's answer has to carry the new purchase price. The replaced text "purchase":"8" is
    // 14 characters long, and the sale price in the answer stays at 10.5, so it lies below the new
    // 15.
    data->reply("PUT " + base + "/items/i1",
                ScriptedReply::json(200, view("i1", 2, "A1")
                                             .replace(view("i1", 2, "A1").find(R"("purchase":"8")"), 14,
                                                      R"("purchase":"15")")));
    command(screen, u"save"_s);
    // The request is awaited before idle(), which could otherwise return before the save has
    // begun.
    testing_support::spinUntil([&] { return sentTo("PUT", "/items/i1").size() == std::size_t(1); }, 3000);
    ASSERT_EQ(sentTo("PUT", "/items/i1").size(), std::size_t(1));
    idle(screen);
    const QJsonObject sent = bodyOf(sentTo("PUT", "/items/i1").front());
    const QJsonObject item = sent.value(u"item"_s).toObject();
    const QJsonObject card = item.value(u"card"_s).toObject();
    // The version the item was read with goes back alongside the changed item.
    EXPECT_EQ(sent.value(u"version"_s).toInt(), 3);
    EXPECT_EQ(card.value(u"supplier1Id"_s).toString(), u"zz"_s);
    // The group field is blank because the lists lack g9, yet the id itself must survive the save.
    EXPECT_EQ(card.value(u"groupId"_s).toString(), u"g9"_s);
    EXPECT_EQ(card.value(u"lists"_s).toArray(),
              (QJsonArray{QJsonObject{{u"slot"_s, 2}, {u"x"_s, u"y"_s}},
                          QJsonObject{{u"rate"_s, 0.12345678901234567890}}}));
    // JSON numbers are compared as doubles above, which would hide lost digits. Only the raw text
    // shows that all twenty decimals and the inner spaces came back.
    EXPECT_NE(sentTo("PUT", "/items/i1").front().body.find(R"({ "rate": 0.12345678901234567890 })"),
              std::string::npos)
        << "an entry goes back byte for byte";
    // Amounts travel as strings, so the comparison is with text and not with a number.
    EXPECT_EQ(card.value(u"prices"_s).toObject().value(u"purchase"_s).toString(), u"15"_s);
    EXPECT_EQ(card.value(u"prices"_s).toObject().value(u"sale"_s).toString(), u"12.5"_s);
    EXPECT_EQ(item.value(u"codes"_s).toArray().size(), 1);
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->message->text(), kit::text(u"item.belowCost"));
}

// The focus put away from a field being typed (a tab switch, the lock) leaves it as typed: no suggestion
// taken, no question to add a list value, no error; the suggestions come back with the focus, and Tab then
// takes the highlighted one.
TEST_P(ItemCardTest, ASupplierOrAListValueTypedAndNotLeftStaysAsTypedWhileTheFocusIsAway) {
    ItemController *screen = open({u"items.manage"_s});
    command(screen, u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    // One way of typing into a field; the last member says whether the text brings up a
    // highlighted suggestion.
    struct Typing {
        const char *name;
        QLineEdit *field;
        QString typed;
        bool suggests;
    };
    // The supplier is tried once with a code that matches nothing and once with the start of a
    // real one, since a highlighted suggestion is what could be taken by mistake.
    const QList<Typing> typings{
        {"a code no account has", screen->supplier1, u"9.9.9"_s, false},
        {"a code with its suggestions", screen->supplier1, u"1."_s, true},
        {"a name the list lacks", screen->unit, u"Crate"_s, false},
    };
    for (const Typing &typing : typings) {
        SCOPED_TRACE(typing.name);
        typing.field->setFocus();
        typing.field->selectAll();
        // Taken before typing. Losing the focus must leave both choices exactly as they were,
        // whichever field is being typed in.
        const std::optional<QString> supplier = screen->card.supplier1Id;
        const std::optional<QString> unit = screen->card.unitId;
        typeText(typing.field, typing.typed);
        ChoicePopup *popup = typing.field == screen->unit ? screen->unit->popup : screen->supplier1->popup;
        ASSERT_EQ(selectedChoice(*popup).has_value(), typing.suggests);
        // Takes the focus away without giving it to another field, unlike Tab or a click, which
        // mean that the user is done with this one.
        typing.field->clearFocus();
        settleEvents();
        EXPECT_EQ(typing.field->text(), typing.typed) << "as typed";
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(screen->card.supplier1Id, supplier) << "nothing chosen for the user";
        EXPECT_EQ(screen->card.unitId, unit);
        EXPECT_FALSE(visibleSheet<Alert>(*screen, 0)) << "nothing asked";
        EXPECT_EQ(screen->message->text(), QString()) << "nothing refused";
        // The typed text has not become a choice yet, but it still counts as something the user
        // could lose.
        EXPECT_TRUE(screen->hasUnsavedChanges());
        typing.field->setFocus();
        settleEvents();
        EXPECT_EQ(typing.field->text(), typing.typed);
        EXPECT_EQ(selectedChoice(*popup).has_value(), typing.suggests) << "the suggestions it showed";
        typing.field->selectAll(); // blank, the field takes nothing as the next one is entered
        QTest::keyClick(typing.field, Qt::Key_Backspace);
    }
    screen->supplier1->setFocus();
    screen->supplier1->selectAll();
    typeText(screen->supplier1, u"1."_s);
    screen->supplier1->clearFocus();
    screen->supplier1->setFocus();
    settleEvents();
    // The suggestions had been hidden and shown again, and Tab must still find the highlighted one
    // and take it.
    QTest::keyClick(screen->supplier1, Qt::Key_Tab);
    settleEvents();
    EXPECT_EQ(screen->card.supplier1Id, u"a11"_s) << "the highlighted one, taken by Tab";
}

TEST_P(ItemCardTest, ACompanyWithoutItemsOpensOnANewItemAndTakesANewUnit) {
    // Has to come before open(), because the first step is asked for as soon as the card loads;
    // its 404 is what starts the new item.
    items.clear();
    ItemController *screen = open({u"items.manage"_s});
    // The suggested code comes from a request of its own and can arrive after the card is already
    // idle.
    testing_support::spinUntil([&] { return screen->codeField->text() == u"1002"_s; }, 3000);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_FALSE(screen->saved);
    EXPECT_EQ(screen->numberLabel->text(), kit::text(u"journal.status.new"));
    EXPECT_EQ(screen->screenTitle(), kit::text(u"screen.item"));
    EXPECT_FALSE(enabled(screen, u"discount.type"_s));
    EXPECT_TRUE(enabled(screen, u"save"_s));
    saveScreenshot(screen, u"item-card-new"_s);

    typeText(screen->nameField, u"Hammer"_s);
    screen->unit->setFocus();
    typeText(screen->unit, u"Box"_s);
    // Set before Tab is pressed, so the answer is ready when the question is agreed to.
    data->reply("POST " + base + "/item-lists",
                ScriptedReply::json(200, R"({"id":"u9","kind":"unit","name":"Box"})"));
    QTest::keyClick(screen->unit, Qt::Key_Tab);
    Alert *question = visibleSheet<Alert>(*screen);
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->messageLabel()->text().contains(u"Box"_s));
    // Button 1 agrees, which sends the new name to the server and puts the id it returns into the
    // card.
    QTest::mouseClick(question->buttons()[1], Qt::LeftButton);
    // The card's window takes the keys back once the question is gone, in the field after the unit.
    testing_support::spinUntil([&] { return screen->window()->focusWidget() == screen->type; }, 3000);
    ASSERT_EQ(screen->window()->focusWidget(), static_cast<QWidget *>(screen->type));
    // The kind of list is sent in the query, which sentTo leaves out of its path match.
    EXPECT_EQ(sentTo("POST", "/item-lists").front().query, "kind=unit");
    EXPECT_EQ(screen->unit->text(), u"Box"_s);
    EXPECT_EQ(screen->card.unitId, u"u9"_s);

    data->reply("POST " + base + "/items", ScriptedReply::json(200, view("i5", 5, "1002")));
    // The handler has to know the new item before the save, so that reads made for it afterwards
    // find an answer.
    items = {{"i5", "1002"}};
    command(screen, u"save"_s);
    testing_support::spinUntil([&] { return sentTo("POST", "/items").size() == std::size_t(1); }, 3000);
    ASSERT_EQ(sentTo("POST", "/items").size(), std::size_t(1));
    idle(screen);
    // A new item is sent with its card and codes at the top level; a changed one has them inside
    // "item", next to the version.
    const QJsonObject sent = bodyOf(sentTo("POST", "/items").front());
    EXPECT_EQ(sent.value(u"card"_s).toObject().value(u"code"_s).toString(), u"1002"_s);
    EXPECT_EQ(sent.value(u"card"_s).toObject().value(u"name"_s).toString(), u"Hammer"_s);
    EXPECT_EQ(sent.value(u"card"_s).toObject().value(u"unitId"_s).toString(), u"u9"_s);
    EXPECT_EQ(sent.value(u"codes"_s).toArray(), QJsonArray()) << "the codes go even when there are none";
    EXPECT_EQ(screen->saved->id, u"i5"_s);
}

TEST_P(ItemCardTest, WithoutTheRightToManageAnEmptyCompanyShowsTheEmptyCard) {
    items.clear();
    // No permissions at all: the 404 that starts a new item for a manager must leave this user
    // with a blank card that cannot be edited.
    ItemController *screen = open({});
    EXPECT_FALSE(screen->isEditing);
    // An empty company is not an error, so the 404 behind it is not reported.
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_EQ(screen->numberLabel->text(), kit::text(u"journal.status.new"));
    for (const char16_t *id : {u"new", u"save", u"edit", u"delete", u"discount.group"})
        EXPECT_FALSE(enabled(screen, QString::fromUtf16(id))) << QString::fromUtf16(id).toStdString();
    saveScreenshot(screen, u"item-card-empty"_s);
}

TEST_P(ItemCardTest, TheCodesEditorChecksWhatIsAdded) {
    ItemController *screen = open({u"items.manage"_s});
    command(screen, u"edit"_s);
    command(screen, u"codes"_s);
    auto *sheet = visibleSheet<ItemCodesSheet>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), kit::text(u"itemCode.title")) << "a sheet carries its form's title";
    // The sheet gets the focus through the event loop, so it may come a little after the sheet is
    // visible.
    testing_support::spinUntil(
        [&] { return QApplication::focusWidget() == static_cast<QWidget *>(sheet->code); }, 2000);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(sheet->code));
    struct Case {
        const char *name;
        QString kind; // the kind picker's text key
        QString code, quantity, sale;
        QString wrong; // the message, empty when added
    };
    kit::Texts &t = kit::Texts::shared();
    // The order counts, since the later cases meet the codes added before them. " 771 " is refused
    // because 771 was added from Arabic digits just above, while the same digits as an original
    // number pass: a code is taken only within its kind.
    const std::vector<Case> cases = {
        {"no quantity", u"itemCodeKind.barcode"_s, u"1"_s, u"0"_s, {}, t(u"error.client.amountInvalid")},
        {"a price with four decimals", u"itemCodeKind.barcode"_s, u"1"_s, u"1"_s, u"1.2345"_s,
         t(u"error.client.amountInvalid")},
        {"Arabic digits, made Latin", u"itemCodeKind.barcode"_s, u"٧٧١"_s, u"2"_s, {}, {}},
        {"the same barcode again",
         u"itemCodeKind.barcode"_s,
         u" 771 "_s,
         u"1"_s,
         {},
         t(u"error.item.codeTaken", {{u"code"_s, u"771"_s}})},
        {"the same digits as an original number", u"itemCodeKind.original"_s, u"771"_s, u"1"_s, u"3"_s, {}},
        {"a barcode of thirteen figures at a price of millions",
         u"itemCodeKind.barcode"_s,
         u"6280000000012"_s,
         u"1"_s,
         u"1250000"_s,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sheet->kind->setCurrentIndex(sheet->kind->findText(t(c.kind)));
        sheet->quantity->setText(c.quantity);
        // An empty text also clears the price that a refused case left in the field.
        sheet->sale->setText(c.sale);
        sheet->code->setFocus();
        // A refused code stays in its field, so it is cleared before the next one is typed.
        sheet->code->setText(QString());
        typeText(sheet->code, c.code);
        QTest::keyClick(sheet->code, Qt::Key_Return);
        EXPECT_EQ(sheet->wrong(), c.wrong);
    }
    // The item's own barcode and the three accepted cases.
    ASSERT_EQ(sheet->codes().size(), 4);
    settleLayout(sheet);
    EXPECT_EQ(cutFigures(sheet), QStringList()) << "codes and prices read whole";
    // Index 0 is the barcode the item came with, so the first code added is at 1, already in Latin
    // digits.
    EXPECT_EQ(sheet->codes()[1].code, u"771"_s);
    EXPECT_EQ(sheet->codes()[1].quantity, u"2"_s);
    // A price left blank is kept as 0.
    EXPECT_EQ(sheet->codes()[1].salePrice, u"0"_s);
    EXPECT_EQ(sheet->quantity->text(), u"1"_s) << "the row starts again, its kind kept";
    EXPECT_EQ(sheet->kind->currentText(), t(u"itemCodeKind.barcode"));
    saveScreenshot(sheet, u"item-codes"_s);
    // The first code removed; OK hands the list back and the card takes it.
    QTest::mouseClick(sheet->table->cellWidget(0, 7), Qt::LeftButton);
    // The delete button sits in column 7; removing row 0 leaves three codes and moves 771 to the
    // front.
    ASSERT_EQ(sheet->codes().size(), 3);
    QTest::mouseClick(sheet->okButton, Qt::LeftButton);
    testing_support::spinUntil([&] { return bool(!presentsSheet(screen)); }, 2000);
    ASSERT_TRUE(!presentsSheet(screen));
    ASSERT_EQ(screen->codes.size(), 3);
    EXPECT_EQ(screen->codes[0].code, u"771"_s);
    // No field of the card was typed in, so the change comes from the list handed back by the
    // sheet.
    EXPECT_TRUE(screen->isChanged);

    // Not editing: the codes are only shown, and Close hands nothing back.
    data->reply("PUT " + base + "/items/i1", ScriptedReply::json(200, view("i1", 2, "A1")));
    command(screen, u"save"_s);
    idle(screen);
    ASSERT_FALSE(screen->isEditing);
    command(screen, u"codes"_s);
    auto *shown = visibleSheet<ItemCodesSheet>(*screen);
    ASSERT_TRUE(shown);
    // Without editing the sheet is built without its entry row and its OK button, so these
    // pointers are null and must be checked before use.
    EXPECT_FALSE(shown->code);
    EXPECT_FALSE(shown->okButton);
    QTest::mouseClick(shown->cancelButton, Qt::LeftButton);
    testing_support::spinUntil([&] { return bool(!presentsSheet(screen)); }, 2000);
    ASSERT_TRUE(!presentsSheet(screen));
    EXPECT_FALSE(screen->isChanged);
}

// Prices of millions: typed into the narrow price fields they show whole, and once added, every row keeps
// its delete button in view.
TEST_P(ItemCardTest, TheCodesEditorKeepsPricesOfMillionsWholeAndEveryDeleteButtonInView) {
    ItemController *screen = open({u"items.manage"_s});
    command(screen, u"edit"_s);
    command(screen, u"codes"_s);
    auto *sheet = visibleSheet<ItemCodesSheet>(*screen);
    ASSERT_TRUE(sheet);
    settleLayout(sheet);
    const int had = int(sheet->codes().size());
    // Two different codes, because the same barcode a second time would be refused.
    for (const QString &code : {u"6280000000012"_s, u"6280000000029"_s}) {
        SCOPED_TRACE(code.toStdString());
        sheet->code->setFocus();
        typeText(sheet->code, code);
        sheet->sale->setFocus();
        typeText(sheet->sale, u"987654321.125"_s);
        sheet->wholesale->setFocus();
        typeText(sheet->wholesale, u"987654321.125"_s);
        // Measured before Return, while the long amounts still stand in the narrow fields; adding
        // the row clears them.
        settleLayout(sheet);
        EXPECT_EQ(cutFigures(sheet), QStringList()) << "the price typed shows whole";
        QTest::keyClick(sheet->wholesale, Qt::Key_Return);
        ASSERT_EQ(sheet->wrong(), QString());
    }
    ASSERT_EQ(sheet->codes().size(), had + 2);
    settleLayout(sheet);
    // Widgets placed in table cells are positioned relative to the viewport, so their geometry can
    // be compared with its rectangle directly.
    const QRect view = sheet->table->viewport()->rect();
    for (int row = 0; row < had + 2; ++row) {
        SCOPED_TRACE(row);
        QWidget *trash = sheet->table->cellWidget(row, 7);
        ASSERT_TRUE(trash);
        EXPECT_TRUE(trash->isVisible());
        EXPECT_TRUE(view.contains(trash->geometry())) << "the delete button stands whole in the table";
    }
    EXPECT_EQ(cutFigures(sheet), QStringList());
    saveScreenshot(sheet, u"item-codes-millions"_s);
}

TEST_P(ItemCardTest, TheBulkDiscountAsksFirstAndTakesAPercentFromNoneToAHundred) {
    ItemController *screen = open({u"items.manage"_s});
    data->reply("POST " + base + "/items/discount", ScriptedReply::json(200, R"({"count":12})"));
    command(screen, u"discount.type"_s);
    auto *form = visibleSheet<FormSheet>(*screen);
    ASSERT_TRUE(form);
    auto *picker = form->findChild<QComboBox *>();
    auto *percent = form->findChild<QLineEdit *>();
    // The picker starts on the shown item's own type, and with none on the "-" row, which is row
    // 0.
    EXPECT_EQ(picker->currentText(), u"-"_s) << "the item has no type";
    struct Case {
        const char *name;
        int entry; // the picker's row
        QString typed;
        const char16_t *refusal;
    };
    // One refusal for the missing type and three for the percent. Row 1 is "Local", so the last
    // three fail on the typed amount alone.
    const std::vector<Case> cases = {
        {"no value", 0, u"10"_s, u"client.listValueUnknown"},
        {"blank", 1, u"  "_s, u"client.amountInvalid"},
        {"a percent sign", 1, u"10%"_s, u"client.amountInvalid"},
        {"more than the price", 1, u"150"_s, u"client.discountInvalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        picker->setCurrentIndex(c.entry);
        // Setting the index in code does not emit activated(), which Qt sends when a user picks a
        // row, so the test sends it by hand.
        Q_EMIT picker->activated(c.entry);
        percent->setText(c.typed);
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        testing_support::spinUntil([&] { return !form->isBusy(); }, 2000);
        EXPECT_EQ(form->error(), errorText(c.refusal));
    }
    EXPECT_TRUE(sentTo("POST", "/items/discount").empty());
    // The spaces around the number are dropped: the request below carries 12.5.
    percent->setText(u" 12.5 "_s);
    saveScreenshot(form, u"item-discount"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // The question is looked for below the form, which stays open behind it until the answer.
    Alert *question = visibleSheet<Alert>(*form);
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->messageLabel()->text().contains(u"Local"_s));
    // Declined: nothing is sent and the form stays.
    QTest::mouseClick(question->buttons()[0], Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 2000);
    EXPECT_TRUE(sentTo("POST", "/items/discount").empty());
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    answerAlert(*form, 1);
    // The count in the message is the 12 from the server's reply, so the wait ends only after the
    // answer has been processed.
    testing_support::spinUntil(
        [&] {
            return screen->message->text() == kit::text(u"item.discounted", {{u"count"_s, u"12"_s}});
        },
        3000);
    ASSERT_EQ(screen->message->text(), kit::text(u"item.discounted", {{u"count"_s, u"12"_s}}));
    EXPECT_FALSE(presentsSheet(screen));
    const QJsonObject sent = bodyOf(sentTo("POST", "/items/discount").front());
    // The whole object is compared, so an extra key in the request would fail as well.
    EXPECT_EQ(sent, (QJsonObject{{u"listId"_s, u"t1"_s}, {u"percent"_s, u"12.5"_s}}));

    // 0 clears the value's discount.
    command(screen, u"discount.type"_s);
    // A new form is made for each opening, so the picker and the percent field have to be looked
    // up again.
    form = visibleSheet<FormSheet>(*screen);
    ASSERT_TRUE(form);
    picker = form->findChild<QComboBox *>();
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    percent = form->findChild<QLineEdit *>();
    percent->setFocus();
    QTest::keyClicks(percent, u"0"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    answerAlert(*form, 1);
    testing_support::spinUntil([&] { return sentTo("POST", "/items/discount").size() == std::size_t(2); },
                               3000);
    // The first request with 12.5 is still on record, so the one with 0 is the second and is read
    // with back().
    ASSERT_EQ(sentTo("POST", "/items/discount").size(), 2u);
    EXPECT_EQ(bodyOf(sentTo("POST", "/items/discount").back()),
              (QJsonObject{{u"listId"_s, u"t1"_s}, {u"percent"_s, u"0"_s}}));
}

TEST_P(ItemCardTest, APictureIsReadUnderItsLimitAndADeletedItemGivesWayToTheLast) {
    ItemController *screen = open({u"items.manage"_s});
    QTemporaryDir folder;
    const QString big = folder.filePath(u"big.png"_s);
    {
        // The file is closed at the end of this block, so its content is written out before the
        // card reads it.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3 MB against a limit of 2 MB. The bytes are no picture either, but the size is what the
        // message has to name.
        file.write(QByteArray(3 * 1024 * 1024, 'x'));
    }
    // Stands in for the file dialog; the path is captured by value, so the function can be called
    // later.
    screen->askPicturePath = [big] { return chosenPath(big); };
    command(screen, u"addPicture"_s);
    idle(screen);
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::fileTooLarge(2 * 1024 * 1024))));
    EXPECT_TRUE(sentTo("PUT", "/items/i1/picture").empty());

    const QString small = folder.filePath(u"small.png"_s);
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes({40, 30}, Qt::blue));
    }
    screen->askPicturePath = [small] { return chosenPath(small); };
    data->reply("PUT " + base + "/items/i1/picture", ScriptedReply::empty(204));
    command(screen, u"addPicture"_s);
    testing_support::spinUntil([&] { return sentTo("PUT", "/items/i1/picture").size() == std::size_t(1); },
                               3000);
    ASSERT_EQ(sentTo("PUT", "/items/i1/picture").size(), std::size_t(1));
    idle(screen);

    // Deleted after the question: the card falls back to the last item.
    data->reply("DELETE " + base + "/items/i1", ScriptedReply::empty(204));
    // Changed before the deletion, so that the card's following request for the last item finds
    // i0.
    items = {{"i0", "A0"}};
    command(screen, u"delete"_s);
    answerAlert(*screen, 1);
    testing_support::spinUntil([&] { return sentTo("DELETE", "/items/i1").size() == std::size_t(1); }, 3000);
    ASSERT_EQ(sentTo("DELETE", "/items/i1").size(), std::size_t(1));
    idle(screen);
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"i0"_s);
}

// The card's keys, bound as the shell binds them: stepping through, editing, saving and deleting.
TEST_P(ItemCardTest, TheKeysStepThroughEditSaveAndDelete) {
    ItemController *screen = open({u"items.manage"_s});
    bindCommandKeys(*screen);
    // The card starts on i1, and each key has to change the item, so a key that does nothing fails
    // at its own step.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *shown; // the item shown after the key
    } steps[] = {{Qt::Key_Home, Qt::AltModifier, "i0"},
                 {Qt::Key_BracketRight, Qt::ControlModifier, "i1"},
                 {Qt::Key_Left, Qt::AltModifier, "i0"},
                 {Qt::Key_Right, Qt::AltModifier, "i1"},
                 {Qt::Key_BracketLeft, Qt::ControlModifier, "i0"},
                 {Qt::Key_End, Qt::AltModifier, "i1"}};
    for (const auto &step : steps) {
        QTest::keyClick(screen, step.key, step.modifiers);
        idle(screen);
        ASSERT_TRUE(screen->saved);
        EXPECT_EQ(screen->saved->id, QString::fromLatin1(step.shown))
            << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }

    QTest::keyClick(screen, Qt::Key_F3);
    ASSERT_TRUE(screen->isEditing);
    ASSERT_EQ(QApplication::focusWidget(), screen->nameField);
    // Puts the cursor after the existing name, so the text is appended and replaces nothing.
    QTest::keyClick(screen->nameField, Qt::Key_End);
    typeText(screen->nameField, u" 2"_s);
    data->reply("PUT " + base + "/items/i1", ScriptedReply::json(200, view("i1", 2, "A1")));
    QTest::keyClick(screen->nameField, Qt::Key_S, Qt::ControlModifier);
    testing_support::spinUntil([&] { return sentTo("PUT", "/items/i1").size() == std::size_t(1); }, 3000);
    ASSERT_EQ(sentTo("PUT", "/items/i1").size(), std::size_t(1));
    idle(screen);
    EXPECT_EQ(bodyOf(sentTo("PUT", "/items/i1").front())
                  .value(u"item"_s)
                  .toObject()
                  .value(u"card"_s)
                  .toObject()
                  .value(u"name"_s)
                  .toString(),
              u"مسمار A1 2"_s);
    EXPECT_FALSE(screen->isEditing);

    data->reply("DELETE " + base + "/items/i1", ScriptedReply::empty(204));
    items = {{"i0", "A0"}};
    QTest::keyClick(screen, Qt::Key_Delete, Qt::AltModifier);
    // Qualified to reach the shared helper and not the one above, which takes a button index.
    ui_testing::answerAlert(*screen, true); // the card's window takes the keys back
    testing_support::spinUntil([&] { return sentTo("DELETE", "/items/i1").size() == std::size_t(1); }, 3000);
    ASSERT_EQ(sentTo("DELETE", "/items/i1").size(), std::size_t(1));
    idle(screen);
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"i0"_s);

    // Ctrl+N starts a new item on the name field.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    idle(screen);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_FALSE(screen->saved);
    EXPECT_EQ(QApplication::focusWidget(), screen->nameField);
}

// A save the server refuses, said at the foot of the card in a low tab: typing goes on where the cursor was,
// in a new item's name and in a saved item's notes, and the field comes back into view as it is typed in.
TEST_P(ItemCardTest, AfterARefusedSaveTypingGoesOnAtTheCursorWithItsFieldInView) {
    // The field is given as a pointer to a member because the card does not exist until the loop
    // has opened it.
    const struct {
        const char *name;
        bool isNew;
        QLineEdit *ItemController::*field;
    } cases[] = {{"a new item's name", true, &ItemController::nameField},
                 {"a saved item's notes", false, &ItemController::notes}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QScrollArea> page = std::make_unique<QScrollArea>();
        ItemController *screen = open({u"items.manage"_s});
        page->setWidgetResizable(true);
        page->setWidget(screen);
        // At this height the card does not fit, so the field and the message at the foot cannot
        // both be taken for granted.
        showWindow(page.get(), {1100, 300});
        command(screen, c.isNew ? u"new"_s : u"edit"_s);
        idle(screen);
        // Resolves the member pointer on the card opened in this round.
        QLineEdit *field = screen->*c.field;
        field->setFocus();
        field->selectAll();
        typeText(field, u"Test paint"_s);
        // The cursor inside the text, after "Test".
        field->setCursorPosition(4);
        ASSERT_EQ(field->cursorPosition(), 4);
        const std::string path = c.isNew ? "/items" : "/items/i1";
        // A refusal about no one field.
        data->reply((c.isNew ? "POST " : "PUT ") + base + path, ScriptedReply::error(422, "year.locked"));
        command(screen, u"save"_s);
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->message->text().isEmpty(); },
                                   3000);
        ASSERT_EQ(screen->message->text(), errorText(u"year.locked"));
        ASSERT_TRUE(field->hasFocus());
        // The card first scrolls to its message; only then does typing show that the view returns
        // to the field.
        testing_support::spinUntil([&] { return textInView(screen->message); }, 2000);
        settleLayout(page.get());
        typeText(field, u"XY"_s);
        // The cursor was after the fourth character, so "XY" lands between "Test" and " paint". A
        // save that selected the text or moved the cursor would give something else.
        EXPECT_EQ(field->text(), u"TestXY paint"_s);
        EXPECT_TRUE(wholeInView(field)) << "the field typed into is in view";
        saveScreenshot(page.get(), u"item-card-typed-after-refusal"_s);
        // The scroll area owns the card, so both go here while the server and books they use are
        // still there; the next open() replaces them.
        page.reset();
    }
}

// A code another item has, refused by the save of a new item and of a saved one, in a low tab scrolled
// down to the notes the user was typing: the reason stands beside the code, which takes the keys, both
// in view; the line at the page's foot says nothing. A code typed over it takes the reason away.
TEST_P(ItemCardTest, ATakenCodeIsSaidBesideTheCodeBroughtIntoView) {
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "a new item" : "a saved item");
        std::unique_ptr<QScrollArea> page = std::make_unique<QScrollArea>();
        ItemController *screen = open({u"items.manage"_s});
        page->setWidgetResizable(true);
        page->setWidget(screen);
        showWindow(page.get(), {1100, 240});
        // The save below is given by its key from inside the notes, so the shortcuts must be bound
        // first.
        bindCommandKeys(*screen);
        command(screen, isNew ? u"new"_s : u"edit"_s);
        idle(screen);
        // The user wheels down to the notes and types there.
        turnWheel(page->viewport(), -20);
        settleLayout(page.get());
        ASSERT_TRUE(wholeInView(screen->notes));
        QTest::mouseClick(screen->notes, Qt::LeftButton);
        ASSERT_TRUE(screen->notes->hasFocus());
        typeText(screen->notes, u"Box of ten"_s);
        settleLayout(page.get());
        // Checks the starting point: if the code were in view already, bringing it there would
        // prove nothing.
        ASSERT_FALSE(wholeInView(screen->codeField)) << "the code is scrolled away";
        // A7 is neither the code of the saved item nor the one offered to a new item, so finding
        // it in the text shows that the server's argument was used.
        data->reply((isNew ? "POST " : "PUT ") + base + (isNew ? "/items" : "/items/i1"),
                    ScriptedReply::json(409, R"({"code":"item.codeTaken","args":{"code":"A7"}})"));
        QTest::keyClick(screen->notes, Qt::Key_S, Qt::ControlModifier);
        // Waiting for the focus as well as the end of the save, because the refusal moves the
        // focus only when it is processed.
        testing_support::spinUntil([&] { return !screen->isBusy && screen->codeField->hasFocus(); }, 3000);
        settleLayout(page.get());
        const QString reason = kit::Texts::shared()(u"error.item.codeTaken", {{u"code"_s, u"A7"_s}});
        EXPECT_TRUE(screen->codeField->hasFocus()) << "the code takes the keys";
        EXPECT_TRUE(wholeInView(screen->codeField)) << "the code is brought into view";
        EXPECT_NE(screen->message->text(), reason) << "said once, beside the code";
        const ui::Beside *beside = ui::Beside::of(screen->codeField);
        ASSERT_TRUE(beside && beside->refusal())
            << "said beside the code; the line at the foot says " << screen->message->text().toStdString();
        EXPECT_EQ(beside->label->text(), reason);
        EXPECT_TRUE(beside->label->isVisible());
        EXPECT_TRUE(textInView(beside->label));
        // The label must be at least as high as its wrapped text needs, or the last line of the
        // reason would be cut off.
        EXPECT_GE(beside->label->height(), beside->label->heightForWidth(beside->label->width()))
            << "read whole";
        saveScreenshot(page.get(), u"item-card-code-taken-beside-"_s + (isNew ? u"new"_s : u"saved"_s));
        typeText(screen->codeField, u"A8"_s);
        // Just the typed text is left, so the taken code was selected when the field got the
        // focus.
        EXPECT_EQ(screen->codeField->text(), u"A8"_s) << "typed over the code";
        EXPECT_FALSE(beside->refusal()) << "the reason goes as the code is typed over";
        page.reset();
    }
}

// Runs the fixture's tests once per language. A test defined further down is included too, as
// parameterised tests are expanded when the test program starts.
UI_BOTH_LANGUAGES(ItemCardTest);

// A save refused for a taken item code names the code the server sends.
TEST_P(ItemCardTest, ATakenCodeIsRefusedWithTheCode) {
    ItemController *screen = open({u"items.manage"_s});
    showWindow(screen, {1100, 700});
    command(screen, u"new"_s);
    idle(screen);
    typeText(screen->nameField, u"Chair"_s);
    data->reply("POST " + base + "/items",
                ScriptedReply::json(409, R"({"code":"item.codeTaken","args":{"code":"01001"}})"));
    command(screen, u"save"_s);
    testing_support::spinUntil([&] { return !screen->isBusy && screen->codeField->hasFocus(); }, 3000);
    const ui::Beside *beside = ui::Beside::of(screen->codeField);
    ASSERT_TRUE(beside && beside->refusal()) << screen->message->text().toStdString();
    // The code is passed through as text, so its leading zero has to appear in the message.
    EXPECT_TRUE(beside->label->text().contains(u"01001"_s)) << beside->label->text().toStdString();
    saveScreenshot(screen, u"item-card-code-taken"_s);
}
