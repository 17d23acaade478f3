// The item finder over the loopback server: a typed code found, an unknown code refused, the one active
// match of a name taken, several shown to choose from, a clicked candidate winning, and the candidates with
// their stock while the user types.
#include "AccountingUI/framework/ItemFinder.h"
#include "AccountingKit/ServerError.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace testing_support;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// The reply handler and asked() cut this many characters off a request's path, so a request made
// here has to lie below this prefix.
const std::string base = "/api/v1/workspaces/w1/companies/c1";

// Both values go into the JSON unescaped, so ids and codes must be plain text without quotes or
// backslashes.
std::string viewOf(const std::string &id, const std::string &code) {
    return R"({"id":")" + id + R"(","number":1,"version":1,"card":{"code":")" + code +
           R"(","name":"Bolt","prices":{}},"codes":[],"purchaseWithTax":"1"})";
}
// The name is built from the code: row("i7", "B7") is an active item called "Bolt B7", while a
// false `active` makes one that the finder must not offer.
std::string row(const std::string &id, const std::string &code, bool active = true) {
    return R"({"id":")" + id + R"(","version":1,"code":")" + code + R"(","name":"Bolt )" + code +
           R"(","isActive":)" + (active ? "true" : "false") + R"(,"prices":{"sale":"2"}})";
}

// Hands the test a task that settle() can run to its end. The field's text is read when the
// coroutine calls lookUp, so the test sets the text first. The finder is a plain pointer and has
// to outlive the task.
QCoro::Task<S::ItemView> lookedUp(ui::ItemFinder *finder, QPointer<QLineEdit> field) {
    S::ItemView item = co_await finder->lookUp(field, field->text());
    co_return item;
}

class ItemFinderTest : public ui_testing::BothLanguages {
protected:
    ui_testing::OpenBooks open;
    // Codes the server knows, and the rows its search answers.
    std::map<std::string, std::string> byCode;
    // Read when a search is answered, so a test sets it before the request that should receive it.
    std::string page = R"({"totalCount":0,"items":[]})";

    void SetUp() override {
        BothLanguages::SetUp();
        open.auth.onAuthorised([this](const RecordedRequest &request) {
            const std::string below = request.path.substr(base.size());
            // This comparison has to come before the "/items/" prefix below, which
            // "/items/by-code" also matches and which would answer it as an item with the id
            // "by-code".
            if (below == "/items/by-code") {
                const std::string code = request.query.substr(std::string("code=").size());
                const auto found = byCode.find(code);
                // An unknown code gets a 404 rather than an empty answer. For "bolt" this refusal
                // comes before the one active match of the name is taken.
                if (found == byCode.end())
                    return ScriptedReply::error(404, "notFound");
                return ScriptedReply::json(200, found->second);
            }
            if (below == "/items")
                return ScriptedReply::json(200, page);
            // "/items/" is 7 characters long, so "/items/i9" yields the id "i9". The code "x" is a
            // filler, as the tests compare only the id of the item found.
            if (below.starts_with("/items/"))
                return ScriptedReply::json(200, viewOf(below.substr(7), "x"));
            if (below == "/stores")
                return ScriptedReply::json(200,
                                           R"([{"id":"s1","number":1,"nameAr":"الرئيسي","nameEn":"Main",)"
                                           R"("branchId":"b1","isActive":true}])");
            // Stock is answered for i2 alone, the one active row of the typing test, and its "7"
            // is the amount that test waits for.
            if (below == "/stock/quantities")
                return ScriptedReply::json(200,
                                           R"([{"itemId":"i2","available":"7","stores":[{"storeId":"s1",)"
                                           R"("number":1,"quantity":"7"}]}])");
            return ScriptedReply::error(404, "notFound");
        });
    }
    // Paths in the order in which the server recorded them, without the prefix and without their
    // queries.
    std::vector<std::string> asked() const {
        std::vector<std::string> paths;
        for (const RecordedRequest &r : open.server.requests())
            paths.push_back(r.path.substr(base.size()));
        return paths;
    }
};

TEST_P(ItemFinderTest, ResolveRules) {
    ui::ItemFinder finder(open.books());
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    byCode["A1"] = viewOf("i1", "A1");
    // Neither B7 nor B9 is in byCode, so i7 or i9 can only come from this page, and i1 only from
    // the typed code A1.
    const std::string two = R"({"totalCount":2,"items":[)" + row("i7", "B7") + "," + row("i9", "B9") + "]}";

    struct Case {
        const char *name;
        QString typed;
        std::string page;
        int row = -1;                   // the candidate row selected under the field first; -1: none shown
        bool click = false;             // that row clicked
        // A case sets exactly one of these two; the loop dereferences `refusal` whenever `item` is
        // empty.
        std::optional<QString> item;    // the item found
        std::optional<QString> refusal; // or the error's code
    };
    // Three cases type A1 over the same two candidates. With row 0 merely selected the typed code
    // still wins and gives i1; row 1 selected gives i9; row 0 clicked gives i7. Selection of the
    // first row therefore does not count as a choice, but a click on it does.
    const std::vector<Case> cases = {
        {"a code typed whole", u" A1 "_s, page, -1, false, u"i1"_s, std::nullopt},
        {"a code typed whole over the first row", u"A1"_s, two, 0, false, u"i1"_s, std::nullopt},
        {"the second row", u"A1"_s, two, 1, false, u"i9"_s, std::nullopt},
        {"a click on the first row", u"A1"_s, two, 0, true, u"i7"_s, std::nullopt},
        {"one active match of a name", u"bolt"_s,
         R"({"totalCount":2,"items":[)" + row("i7", "B7") + "," + row("i8", "B8", false) + "]}", -1, false,
         u"i7"_s, std::nullopt},
        {"several matches", u"bo"_s, two, -1, false, std::nullopt, u"client.chooseItem"_s},
        {"nothing matches", u"ZZ"_s, R"({"totalCount":0,"items":[]})", -1, false, std::nullopt,
         u"item.unknown"_s},
        {"only an inactive match", u"old"_s, R"({"totalCount":1,"items":[)" + row("i8", "B8", false) + "]}",
         -1, false, std::nullopt, u"item.unknown"_s},
        {"nothing typed", u"  "_s, page, -1, false, std::nullopt, u"item.unknown"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        page = c.page;
        // One finder serves the whole table, and the case with several matches ends with its
        // candidates still visible, so a case begins by cancelling what the previous one left.
        finder.cancel();
        field->setText(c.typed);
        if (c.row >= 0) {
            finder.textChanged(field);
            // The candidates come from an answered search, so the test has to wait for them before
            // it can select a row. A wait that runs out is reported by the assertion after it.
            testing_support::spinUntil([&] { return bool(finder.popup->isVisible()); }, 3000);
            ASSERT_TRUE(finder.popup->isVisible());
            finder.popup->select(c.row);
            if (c.click)
                finder.picked();
        }
        const auto outcome = settle(lookedUp(&finder, field));
        if (c.item) {
            ASSERT_FALSE(outcome->error);
            EXPECT_EQ(outcome->value->id, *c.item);
            EXPECT_FALSE(finder.popup->isVisible());
            // The checks below read c.refusal, which is empty for a case that finds an item.
            continue;
        }
        const auto *refused = api::errorAs<kit::ServerError>(outcome->error);
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->code, *c.refusal);
        // The refusal carries the text as trimmed, so two typed blanks come back as an empty code.
        EXPECT_EQ(refused->args.value(u"code"_s), c.typed.trimmed());
        // Several matches are left under the field to choose from.
        EXPECT_EQ(finder.popup->isVisible(), *c.refusal == u"client.chooseItem"_s);
    }
}

TEST_P(ItemFinderTest, CandidatesShowWhileTypingWithTheirStock) {
    const auto books = open.books({QStringLiteral("stock.view")});
    ui::ItemFinder finder(books);
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    page = R"({"totalCount":2,"items":[)" + row("i2", "B2") + "," + row("i3", "B3", false) + "]}";
    QTest::keyClicks(field, QStringLiteral("b"));
    // The second key follows without any wait, so the search for "b" alone must never be sent; the
    // query checked below has "bo" only.
    finder.textChanged(field);
    QTest::keyClicks(field, QStringLiteral("o"));
    finder.textChanged(field);
    testing_support::spinUntil([&] { return bool(finder.popup->isVisible()); }, 3000);
    ASSERT_TRUE(finder.popup->isVisible());
    // One search for the whole text, the stores once, the stock of what is shown in one request.
    testing_support::spinUntil([&] { return asked().size() == size_t(3); }, 3000);
    // Asserted before the requests are read by index: number 1 is the search, between the stores
    // and the stock.
    ASSERT_EQ(asked().size(), size_t(3));
    EXPECT_EQ(asked(), (std::vector<std::string>{"/stores", "/items", "/stock/quantities"}));
    EXPECT_EQ(open.server.requests().at(1).query, "text=bo&page=1&pageSize=50");
    ASSERT_EQ(finder.popup->items().size(), 1); // the inactive item is left out
    // The popup is already visible before the stock has been answered, so its row is polled until
    // the amount appears. The expected text goes through Amount::show, so it follows the format
    // the amounts are shown in.
    testing_support::spinUntil(
        [&] {
            return finder.popup->items().first().more.last() == kit::Amount::show(*kit::Amount::parse(u"7"));
        },
        3000);
    ASSERT_EQ(finder.popup->items().first().more.last(), kit::Amount::show(*kit::Amount::parse(u"7")));
    ui_testing::saveScreenshot(finder.popup->panel(), u"item-finder"_s);
    // Emptying the field closes the candidates without asking.
    open.server.clear();
    field->clear();
    finder.textChanged(field);
    EXPECT_FALSE(finder.popup->isVisible());
    // Twice the pause between typing and searching, so a search still scheduled by the emptied
    // field would have reached the server before the count is read.
    QTest::qWait(ui::ItemFinder::searchPauseMs * 2);
    EXPECT_EQ(open.server.requestCount(), 0u);
}

UI_BOTH_LANGUAGES(ItemFinderTest);

} // namespace
