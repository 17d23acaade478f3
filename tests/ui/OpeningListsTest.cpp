// The stores and item lists a screen offers are those the server holds as the screen opens: a document
// opened after another user added a store offers it, and an item card that asks to add a unit another user
// added meanwhile takes the server's.
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/items/ListField.h"
#include "ui/DocumentKinds.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ReportSupport.h"
#include "ui/StockSupport.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace S = Components::Schemas;
using Books = std::shared_ptr<kit::CompanyBooks>;

namespace {

const std::string storesBefore =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true},)"
    R"({"id":"s2","number":2,"nameAr":"مخزن إربد","nameEn":"Irbid store","branchId":"b1","isActive":true}])";
// The same stores once another user added the Zarqa store.
const std::string storesAfter =
    storesBefore.substr(0, storesBefore.size() - 1) +
    R"(,{"id":"s4","number":4,"nameAr":"مخزن الزرقاء","nameEn":"Zarqa store","branchId":"b1","isActive":true}])";
const std::string unitsBefore =
    R"([{"id":"u1","kind":"unit","name":"حبة"},{"id":"g1","kind":"group","name":"عدد"}])";
const std::string unitsAfter =
    R"([{"id":"u1","kind":"unit","name":"حبة"},{"id":"g1","kind":"group","name":"عدد"},)"
    R"({"id":"u7","kind":"unit","name":"Box"}])";

ui::DocumentController *newStockIn(const Books &books) {
    return new ui::StockVoucherController(books, S::StockVoucherKind::_in);
}

ui::StorePick *stockStore(ui::DocumentController *screen) {
    return qobject_cast<ui::StockVoucherController *>(screen)->storeField;
}
ui::DocumentController *newPurchase(const Books &books) {
    return new ui::InvoiceController(books, S::InvoiceKind::purchase, false);
}

ui::StorePick *invoiceStore(ui::DocumentController *screen) {
    return qobject_cast<ui::InvoiceController *>(screen)->storeField;
}
ui::DocumentController *newDelivery(const Books &books) {
    return new ui::OrderController(books, S::OrderKind::delivery);
}

ui::StorePick *orderStore(ui::DocumentController *screen) {
    return qobject_cast<ui::OrderController *>(screen)->storeField;
}

bool offersUnit(const ui::DocumentController *screen, const QString &id) {
    return std::any_of(screen->units.cbegin(), screen->units.cend(),
                       [&](const S::ItemListInfo &unit) { return unit.id == id; });
}

} // namespace

class OpeningListsTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    QStringList questions;
    QList<bool> answers;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
    void serverHolds(const std::string &stores, const std::string &lists) {
        company->data.reply("GET " + stockBase + "/stores", ScriptedReply::json(200, stores));
        company->data.reply("GET " + stockBase + "/item-lists", ScriptedReply::json(200, lists));
    }
    ui::DocumentController *opened(ui::DocumentController *(*make)(const Books &)) {
        ui::DocumentController *screen = make(company->data.books);
        screen->askConfirm = keptQuestions(questions, answers);
        company->shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1280, 720});
        settleScreen(*screen);
        return screen;
    }
};
UI_BOTH_LANGUAGES(OpeningListsTest);

// Each kind of document: one opened, then another user adds a store and a unit, then the user opens the
// same kind again; the second offers the new store by its number and the new unit.
TEST_P(OpeningListsTest, ADocumentOpenedAfterAnotherUserAddedAStoreOffersItAndTheUnit) {
    struct Case {
        const char *name;
        ui::DocumentController *(*make)(const Books &);
        ui::StorePick *(*store)(ui::DocumentController *);
    };
    const QList<Case> cases = {
        {"stock-in", newStockIn, stockStore},
        {"sale", newSale, invoiceStore},
        {"purchase", newPurchase, invoiceStore},
        {"delivery", newDelivery, orderStore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serverHolds(storesBefore, unitsBefore);
        const int storeReads = company->count("GET", "/stores");
        ui::DocumentController *first = opened(c.make);
        ASSERT_TRUE(first->isLoaded);
        EXPECT_FALSE(offersUnit(first, u"u7"_s));

        serverHolds(storesAfter, unitsAfter);
        ui::DocumentController *next = opened(c.make);
        ASSERT_TRUE(next->isLoaded);
        EXPECT_EQ(company->count("GET", "/stores"), storeReads + 2) << "each screen read the stores";
        EXPECT_TRUE(offersUnit(next, u"u7"_s)) << "the unit another user added";
        ui::StorePick *store = c.store(next);
        ASSERT_TRUE(store);
        store->setFocus();
        ASSERT_TRUE(focusOn(store));
        typeAndPress(u"4"_s);
        ASSERT_TRUE(store->item());
        EXPECT_EQ(store->item()->id, u"s4"_s);
        EXPECT_EQ(store->text(), u"4"_s);
        EXPECT_TRUE(next->message->text().isEmpty()) << next->message->text().toStdString();
        saveScreenshot(next, u"opening-lists-new-store-"_s + QString::fromLatin1(c.name));
        delete next;
        delete first;
        settleEvents();
    }
}

namespace {

const std::string itemsBase = ReportBooks::base;

} // namespace

// An item card open since before another user added the unit "Box" asks to add it when the user types it;
// the server refuses a second "Box", and the card takes the server's one and goes on. A refusal for
// another reason, with no such unit on the server, is said and changes nothing.
TEST_P(OpeningListsTest, AUnitAnotherUserAddedIsTakenWhenTheCardAsksToAddIt) {
    struct Case {
        const char *name;
        std::string listsAfterwards; // what the server holds once the add is refused
        bool taken;
    };
    const QList<Case> cases = {
        {"added by another user", unitsAfter, true},
        {"refused otherwise", unitsBefore, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportBooks data(true, {u"items.manage"_s});
        ScreenStack shell;
        shell.books = data.books;
        data.reply("GET " + itemsBase + "/item-lists", ScriptedReply::json(200, unitsBefore));
        data.reply("GET " + itemsBase + "/items/next-code", ScriptedReply::json(200, R"({"code":"1002"})"));
        data.reply("GET " + itemsBase + "/items/step", ScriptedReply::error(404, "notFound"));
        auto *card = new ui::ItemController(data.books);
        shell.push(card);
        showWindow(card, {1100, 720});
        testing_support::spinUntil([&] { return card->codeField->text() == u"1002"_s && !card->isBusy; },
                                   3000);
        settleEvents();
        ASSERT_TRUE(card->isEditing);

        data.reply("GET " + itemsBase + "/item-lists", ScriptedReply::json(200, c.listsAfterwards));
        data.reply("POST " + itemsBase + "/item-lists", ScriptedReply::error(409, "itemList.nameTaken"));
        card->unit->setFocus();
        ASSERT_TRUE(focusOn(card->unit));
        typeText(card->unit, u"Box"_s);
        QTest::keyClick(card->unit, Qt::Key_Tab);
        ASSERT_TRUE(shownAlert(*card)) << "the card asks to add the unit";
        answerAlert(*card, true);
        testing_support::spinUntil(
            [&] { return !card->isBusy && (card->card.unitId || !card->message->text().isEmpty()); }, 3000);
        settleEvents();
        if (c.taken) {
            EXPECT_EQ(card->card.unitId, u"u7"_s) << card->message->text().toStdString();
            EXPECT_EQ(card->unit->text(), u"Box"_s);
            EXPECT_TRUE(card->message->text().isEmpty()) << card->message->text().toStdString();
            testing_support::spinUntil([&] { return card->window()->focusWidget() == card->type; }, 3000);
            EXPECT_EQ(card->window()->focusWidget(), static_cast<QWidget *>(card->type)) << "and on it goes";
        } else {
            EXPECT_FALSE(card->card.unitId);
            EXPECT_FALSE(card->message->text().isEmpty()) << "the refusal is said";
            EXPECT_EQ(card->window()->focusWidget(), static_cast<QWidget *>(card->unit));
        }
        saveScreenshot(card, u"opening-lists-unit-"_s + (c.taken ? u"taken"_s : u"refused"_s));
        delete card;
        settleEvents();
    }
}
