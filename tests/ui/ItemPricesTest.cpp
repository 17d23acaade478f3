// The item prices table over the loopback server: the keys through the cells and at the table's edges,
// rows marked only by a real change, one repricing for every change, and the cells that do not read.
#include "AccountingUI/items/ItemPricesController.h"

#include "AccountingUI/framework/Lines.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using Column = ItemPricesController::Column;

namespace {

const std::string items = ReportBooks::base + "/items";

const char *itemsReply =
    R"({"totalCount":3,"items":[)"
    R"({"id":"i1","version":4,"code":"100","name":"زيت زيتون","nameEn":"Olive oil","isActive":true,)"
    R"("prices":{"purchase":"3","sale":"5","wholesale":"4.5","taxPercent":"16","reorderLevel":"10"}},)"
    R"({"id":"i2","version":2,"code":"200","name":"صابون","isActive":true,"prices":{"sale":"1.25"}},)"
    R"({"id":"i3","version":9,"code":"300","name":"شاي أخضر","nameEn":"Green tea","isActive":false,"prices":{}}]})";

} // namespace

class ItemPricesTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"items.manage"_s}};
    ScreenStack shell;
    ItemPricesController *screen = nullptr;

    void SetUp() override {
        BothLanguages::SetUp();
        shell.books = data.books;
        data.reply("GET " + items, ScriptedReply::json(200, itemsReply));
        screen = new ItemPricesController(data.books);
        shell.push(screen);
        showWindow(screen, {1100, 420});
        // A loaded machine may take a while to read the items and place the focus.
        testing_support::spinUntil([&] { return !screen->isBusy && screen->items.size() == 3 && at(); },
                                   10000);
    }

    QLineEdit *edited() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    std::optional<std::pair<Column, int>> at() const { return screen->cellOf(QApplication::focusWidget()); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        settleEvents();
    }
    void typeOver(const QString &text) {
        edited()->selectAll();
        typeText(edited(), text);
    }
    QJsonArray sentPrices() const {
        std::string body;
        for (const RecordedRequest &request : data.server.requests())
            if (request.method == "PUT" && request.path == items + "/prices")
                body = request.body;
        return QJsonDocument::fromJson(QByteArray::fromStdString(body)).array();
    }
};

TEST_P(ItemPricesTest, KeysMoveThroughTheCellsAndStopAtTheEdges) {
    ASSERT_EQ(at(), std::pair(Column::purchasePrice, 0));
    EXPECT_EQ(edited()->text(), u"3.000"_s);
    // Shift+Tab and the up arrow in the first cell commit and stay.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(at(), std::pair(Column::purchasePrice, 0));
    press(Qt::Key_Up);
    EXPECT_EQ(at(), std::pair(Column::purchasePrice, 0));
    // Tab past the last price goes to the next row's first; Shift+Tab comes back.
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(Column::purchasePrice, 1));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(at(), std::pair(Column::reorderLevel, 0));
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(at(), std::pair(Column::reorderLevel, 2));
    // In the last row Return and Tab in the last price stay where they are.
    press(Qt::Key_Return);
    EXPECT_EQ(at(), std::pair(Column::reorderLevel, 2));
    press(Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(Column::reorderLevel, 2));
    EXPECT_TRUE(screen->changed.isEmpty());
}

TEST_P(ItemPricesTest, OnlyARealChangeMarksTheRowAndAllGoInOneRepricing) {
    // 5 over a shown 5.000, and 0 where the price is absent, change nothing.
    press(Qt::Key_Tab);
    typeOver(u"5"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(at(), std::pair(Column::salePrice, 1));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    typeOver(u"٠"_s);
    press(Qt::Key_Tab);
    EXPECT_TRUE(screen->changed.isEmpty());
    EXPECT_FALSE(screen->hasUnsavedChanges());

    typeOver(u"2"_s);
    press(Qt::Key_Return);
    typeOver(u"1.5"_s); // the green tea's sale price
    press(Qt::Key_Tab);
    EXPECT_EQ(screen->changed.size(), 2);
    EXPECT_TRUE(screen->isChanged(1));
    EXPECT_EQ(screen->cellText(Column::salePrice, 2), u"1.500"_s);
    saveScreenshot(screen, u"item-prices"_s);

    // Back to its loaded value, a row is no longer changed.
    press(Qt::Key_Up);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(at(), std::pair(Column::salePrice, 1));
    typeOver(u"1.25"_s);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen->isChanged(1));
    press(Qt::Key_Up);
    typeOver(u"2"_s);
    press(Qt::Key_Tab);

    data.reply("PUT " + items + "/prices", ScriptedReply::empty(204));
    data.server.clear();
    bindCommandKeys(*screen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    testing_support::spinUntil([&] { return !sentPrices().isEmpty() && !screen->isBusy; }, 3000);
    const QJsonArray sent = sentPrices();
    EXPECT_EQ(sent, QJsonDocument::fromJson(R"([{"id":"i2","version":2,"prices":{"sale":"2"}},)"
                                            R"({"id":"i3","version":9,"prices":{"sale":"1.5"}}])")
                        .array());
    EXPECT_TRUE(screen->changed.isEmpty());
    const std::vector<std::string> lines = data.sent();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) { return l.rfind("GET /items", 0) == 0; }),
              1)
        << "the save reloads the prices";
}

TEST_P(ItemPricesTest, AFailedRepricingKeepsEveryChange) {
    typeOver(u"2.5"_s);
    press(Qt::Key_Down);
    typeOver(u"7"_s);
    press(Qt::Key_Down);
    ASSERT_EQ(screen->changed.size(), 2);
    data.reply("PUT " + items + "/prices", ScriptedReply::error(409, "item.versionChanged"));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return !screen->isBusy && !screen->message->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->changed.size(), 2);
    EXPECT_EQ(screen->cellText(Column::purchasePrice, 0), u"2.500"_s);
    EXPECT_TRUE(screen->hasUnsavedChanges());
}

TEST_P(ItemPricesTest, ACellThatDoesNotReadStaysAndStopsTheSave) {
    press(Qt::Key_Tab);
    typeOver(u"abc"_s);
    // A key keeps the focus there with the error.
    press(Qt::Key_Return);
    EXPECT_EQ(at(), std::pair(Column::salePrice, 0));
    EXPECT_EQ(screen->message->text(), kit::text(u"error.client.amountInvalid"));
    // A click away keeps the text and its error.
    const QModelIndex other = screen->table->model()->index(1, ItemPricesController::firstPriceColumn);
    QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                      screen->table->visualRect(other).center());
    settleEvents();
    EXPECT_EQ(screen->shownText(Column::salePrice, 0), u"abc"_s);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    typeOver(u"9"_s); // a real change beside it
    press(Qt::Key_Down);
    screen->clearMessage();
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return at() == std::pair(Column::salePrice, 0); }, 3000);
    EXPECT_EQ(screen->message->text(), kit::text(u"error.client.amountInvalid"));
    EXPECT_TRUE(sentPrices().isEmpty()) << "nothing goes while a price does not read";
    EXPECT_EQ(edited()->text(), u"abc"_s);
    saveScreenshot(screen, u"item-prices-refused"_s);

    // Escape puts the price back; the save then sends the other change.
    press(Qt::Key_Escape);
    EXPECT_EQ(edited()->text(), u"5.000"_s);
    EXPECT_EQ(shell.backs, 0);
    data.reply("PUT " + items + "/prices", ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return !sentPrices().isEmpty() && !screen->isBusy; }, 3000);
    EXPECT_EQ(sentPrices(),
              QJsonDocument::fromJson(R"([{"id":"i2","version":2,"prices":{"purchase":"9","sale":"1.25"}}])")
                  .array());
    // Escape in a cell as shown leaves the screen.
    testing_support::spinUntil([&] { return at().has_value(); }, 3000);
    press(Qt::Key_Escape);
    EXPECT_EQ(shell.backs, 1);
}

UI_BOTH_LANGUAGES(ItemPricesTest);
