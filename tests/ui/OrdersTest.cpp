// The order screen over the loopback server: each kind's columns and commands, the last order shown on
// opening, a new order by key with the server's number, stepping past the end, a voided and a converted
// order, the fresh copy after a language switch, and the question a changed order asks.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ProfitView.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/OrdersSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// The suite needs a type of its own because TEST_P registers its tests under the class name. The
// tests run once per language, so expected wording is taken from t(), errorText() or kit::text(),
// or chosen with arabic(), and not written for one language.
class OrdersTest : public OrderScreenTest {};
UI_BOTH_LANGUAGES(OrdersTest);

// Takes each kind through the same round on one company: the last order shown, Ctrl+N to a new
// one, then Cancel back to the last.
TEST_P(OrdersTest, EachKindShowsItsLastOrderAndStartsANewOneByKey) {
    // The commands before and after the kind's own are the same for all three kinds, so a case
    // lists just its middle part and the check joins head, middle and tail. Order and separators
    // count, since whole lists are compared.
    const QStringList head = {u"view"_s, u"first"_s,   u"previous"_s, u"next"_s,   u"last"_s,
                              u"-"_s,    u"preview"_s, u"print"_s,    u"search"_s, u"cancel"_s,
                              u"save"_s, u"delete"_s,  u"edit"_s,     u"new"_s,    u"-"_s};
    const QStringList tail = {u"excel"_s,        u"deleteLine"_s, u"item"_s,
                              u"itemMovement"_s, u"notes"_s,      u"history"_s};
    struct Case {
        S::OrderKind kind;
        std::string wire;
        QList<C> columns;
        QStringList middle;
    };
    // The kinds differ in more than their titles: the supplier order has no line number column but
    // shows what is available and when it expires, and the delivery order has notes in place of
    // bonus, price, tax and total. Only the quotation has profit and printing without codes.
    const QList<Case> cases = {
        {S::OrderKind::quotation,
         "quotation",
         {C::line, C::code, C::name, C::unit, C::quantity, C::bonus, C::price, C::tax, C::total},
         {u"toSale"_s, u"toStockOut"_s, u"openConverted"_s, u"profit"_s, u"printWithoutCodes"_s,
          u"importExcel"_s, u"emptySheet"_s, u"discount"_s, u"tax"_s}},
        {S::OrderKind::supplierOrder,
         "supplierOrder",
         {C::code, C::name, C::available, C::expires, C::unit, C::quantity, C::bonus, C::price, C::tax,
          C::total},
         {u"toPurchase"_s, u"toStockIn"_s, u"openConverted"_s, u"importExcel"_s, u"emptySheet"_s,
          u"discount"_s, u"tax"_s}},
        {S::OrderKind::delivery,
         "delivery",
         {C::line, C::code, C::name, C::unit, C::quantity, C::notes},
         {u"toSale"_s, u"toStockOut"_s, u"openConverted"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        const std::string id = "o-" + c.wire;
        // Must be scripted before open(), because the screen asks for the last order while it
        // loads. The id carries the kind, so an order left over from the case before would fail
        // the id check.
        data().reply("GET " + orders + "/step", ScriptedReply::json(200, order(id, c.wire, 7)));
        open(c.kind);
        const QString name = u"order-"_s + QString::fromStdString(c.wire);
        EXPECT_EQ(screen->columns(), c.columns);
        EXPECT_EQ(commandIds(), head + c.middle + tail);
        ASSERT_TRUE(screen->saved);
        EXPECT_FALSE(screen->isEditing);
        // The number 7 comes from the scripted order; a new order's title, checked further down,
        // has no number.
        EXPECT_EQ(screen->screenTitle(), screen->t(OrderController::titleKey(c.kind)) + u" 7"_s);
        EXPECT_EQ(screen->status->text(), screen->t(u"invoice.state.posted"));
        // The line carries both names, and the screen picks the one for the language of the run.
        EXPECT_EQ(screen->text(C::name, 0), arabic() ? u"مسامير"_s : u"Nails"_s);
        EXPECT_EQ(screen->attentionField->text(), u"Mr. Haddad"_s);
        EXPECT_EQ(screen->place()->type, u"quotation"_s) << "one type for every kind";
        EXPECT_EQ(screen->place()->id, QString::fromStdString(id));
        // The first command of each middle list is a conversion: toSale, toPurchase and toSale
        // again.
        EXPECT_TRUE(enabled(c.middle.first())) << "an open order converts";
        EXPECT_FALSE(enabled(u"openConverted"_s));
        saveScreenshot(screen, name + u"-saved"_s);

        QTest::keyClick(screen->table, Qt::Key_N, Qt::ControlModifier);
        // The number arrives in a reply from the server, so the key press alone does not fill the
        // field. The checks that follow rely on this wait.
        spinUntil([&] { return screen->numberField->text() == u"14"; }, 3000);
        EXPECT_TRUE(screen->isEditing);
        EXPECT_FALSE(screen->saved);
        EXPECT_FALSE(screen->place()) << "a new order is not remembered";
        EXPECT_EQ(screen->screenTitle(), screen->t(OrderController::titleKey(c.kind)));
        EXPECT_EQ(screen->numberField->text(), u"14"_s) << "the server's proposal";
        EXPECT_EQ(screen->status->text(), screen->t(u"journal.status.new"));
        EXPECT_EQ(screen->draft.goods.store.has_value(), c.kind == S::OrderKind::delivery)
            << "only a delivery order starts with a store";
        // Focus lands on the date, although the key was sent to the table.
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(screen->dateField));
        saveScreenshot(screen, name + u"-new"_s);

        // Cancelling the new order goes back to the last order.
        auto cancelling = start(command(*screen, u"cancel"_s)->run());
        // Waits for the command to end; idle() then lets the screen settle before its state is
        // read.
        cancelling.result();
        idle(*screen);
        EXPECT_FALSE(screen->isEditing);
        ASSERT_TRUE(screen->saved);
        EXPECT_EQ(screen->saved->id, QString::fromStdString(id));
        // The cases share one company and shell, so each closes its screen before the next opens
        // another.
        screen->close();
    }
}

// The same 404 is met twice with different results: during loading it means there are no orders
// and leads silently to a new one, while after a step command it is told to the user.
TEST_P(OrdersTest, SteppingPastTheEndIsSaidAndAnEmptyKindStartsANewOrder) {
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    open(S::OrderKind::supplierOrder);
    EXPECT_TRUE(screen->isEditing) << "no orders yet: a new one";
    EXPECT_TRUE(screen->message->text().isEmpty()) << "the first load asks quietly";
    // The new order is unchanged, and the server still answers 404, so this step finds nothing to
    // move to and must say so on the message line.
    auto stepping = start(command(*screen, u"previous"_s)->run());
    stepping.result();
    idle(*screen);
    EXPECT_EQ(screen->message->text(), errorText("client.noMoreOrders"));
}

// Stores or item lists that cannot be read stay said: no order is shown over the failure (the last one,
// asked beside them, is dropped) and nothing is saved without stores; F5 reads them again.
TEST_P(OrdersTest, AFailedFirstLoadStaysShownUntilF5ReadsTheListsAgain) {
    data().reply("GET " + stockBase + "/item-lists", ScriptedReply::error(500, "server.error"));
    // The last order can be read without trouble, so its absence from the screen below is due to
    // the failed lists alone.
    data().reply("GET " + orders + "/step", ScriptedReply::json(200, order("o5", "delivery", 5)));
    // Opened by hand instead of through open(), which waits for isLoaded. That stays false here,
    // so open() would use up its full five seconds.
    screen = new OrderController(data().books, S::OrderKind::delivery, std::nullopt);
    company->shell.push(screen);
    bindCommandKeys(*screen);
    showWindow(screen, {1240, 640});
    // The failure message marks the end of this load. Waiting for isBusy as well makes sure the
    // load has finished before the message is read.
    spinUntil([&] { return !screen->message->text().isEmpty() && !screen->isBusy; }, 5000);
    idle(*screen);
    const QString failed = screen->message->text();
    EXPECT_TRUE(failed.endsWith(screen->t(u"screen.tryAgain"))) << failed.toStdString();
    EXPECT_FALSE(screen->saved) << "the last order is not shown over the failure";
    EXPECT_FALSE(screen->isLoaded);
    for (const QString &id : {u"save"_s, u"new"_s})
        EXPECT_FALSE(enabled(id)) << id.toStdString();
    saveScreenshot(screen, u"order-lists-failed"_s);

    // Scripts the same route again, now with a readable list, so that the next load can succeed.
    data().reply("GET " + stockBase + "/item-lists",
                 ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"حبة"}])"));
    QTest::keyClick(screen, Qt::Key_F5);
    spinUntil([&] { return screen->isLoaded && !screen->isBusy; }, 5000);
    idle(*screen);
    EXPECT_TRUE(screen->isLoaded);
    // Asked beside the lists at each opening, the first answer dropped.
    spinUntil([&] { return company->count("GET", "/orders/step") == 2; }, 3000);
    // One request from the failed load and one from F5 make two. The first answer was dropped, so
    // the order shown has to come from the second request.
    EXPECT_EQ(company->count("GET", "/orders/step"), 2);
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"o5"_s);
    EXPECT_FALSE(screen->stores.isEmpty());
    EXPECT_TRUE(screen->message->text().isEmpty());
    EXPECT_TRUE(enabled(u"new"_s));
}

// Opens saved orders directly and checks which commands their state leaves enabled. Converted and
// voided are separate conditions: a converted order can still be edited and deleted, a voided one
// cannot, and both can be printed and have a history.
TEST_P(OrdersTest, VoidedAndConvertedOrdersEnableWhatTheyAllow) {
    struct Case {
        S::OrderKind kind;
        std::string wire;
        std::string status;
        bool converted;
        bool convertible;
    };
    // The two converted cases differ on purpose: a quotation may be converted again, while a
    // supplier order may not. The voided delivery order was never converted, so it neither
    // converts nor has a document to open.
    const QList<Case> cases = {
        {S::OrderKind::quotation, "quotation", "open", true, true},
        {S::OrderKind::supplierOrder, "supplierOrder", "open", true, false},
        {S::OrderKind::delivery, "delivery", "voided", false, false},
    };
    const std::string became = R"({"type":"salesInvoice","id":"inv-3"})";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wire);
        const S::OrderView view = orderView(order("o1", c.wire, 9, c.status, c.converted ? became : ""));
        // The last order on the server is o2, a different one from the o1 handed to open(). If the
        // screen loaded the last order over the given one, the id check below would show o2.
        data().reply("GET " + orders + "/step", ScriptedReply::json(200, order("o2", c.wire, 12)));
        open(c.kind, view);
        ASSERT_TRUE(screen->saved);
        EXPECT_EQ(screen->saved->id, u"o1"_s) << "an order opened by id stays";
        // Chooses a conversion command that the kind really has, because enabled() also returns
        // false for an unknown id and the check would then prove nothing.
        const QString first = c.kind == S::OrderKind::supplierOrder ? u"toPurchase"_s : u"toSale"_s;
        EXPECT_EQ(enabled(first), c.convertible);
        EXPECT_EQ(enabled(u"openConverted"_s), c.converted);
        EXPECT_EQ(enabled(u"edit"_s), c.status != "voided");
        EXPECT_EQ(enabled(u"delete"_s), c.status != "voided");
        EXPECT_TRUE(enabled(u"print"_s));
        EXPECT_TRUE(enabled(u"history"_s));
        // Voided is tested first, so it would win over converted if an order were both.
        const QString state = c.status == "voided" ? screen->t(u"invoice.state.voided")
                              : c.converted        ? screen->t(u"order.converted")
                                                   : screen->t(u"invoice.state.posted");
        EXPECT_EQ(screen->status->text(), state);
        saveScreenshot(screen, u"order-"_s + QString::fromStdString(c.wire) +
                                   (c.converted ? u"-converted"_s : u"-voided"_s));
        screen->close();
    }
}

// Asks for the profit twice for the same order: a good reply opens a sheet, and a refused one
// leaves just a message on the screen.
TEST_P(OrdersTest, F11ShowsTheProfitOfTheShownOrderAndAFailureOnItsLine) {
    data().reply("GET " + orders + "/step", ScriptedReply::json(200, order("o7", "quotation", 7)));
    // Profit 5 on a net of 15 is 33.33 percent; the sheet shows it with one decimal, as 33.3%.
    data().reply("GET " + orders + "/o7/profit",
                 ScriptedReply::json(200, R"({"net":"15","cost":"10","profit":"5","percent":"33.33",)"
                                          R"("lines":[{"code":"A1","name":"مسامير","nameEn":"Nails",)"
                                          R"("pieces":"5","net":"15","cost":"10","profit":"5"}]})"));
    open(S::OrderKind::quotation);
    ASSERT_TRUE(screen->saved);
    QTest::keyClick(screen->table, Qt::Key_F11);
    // The sheet is built only after the reply has come, so the test looks for it until it appears.
    spinUntil([&] { return screen->findChild<ProfitView *>() != nullptr; }, 3000);
    auto *sheet = screen->findChild<ProfitView *>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->heading->text(), screen->t(u"action.profit") + u" - "_s + screen->screenTitle());
    EXPECT_EQ(sheet->cellText(3, 0), u"33.3%"_s);
    saveScreenshot(sheet, u"order-profit"_s);
    QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
    // The first sheet must be gone before the second request, or the last check could find it and
    // take it for a new one.
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    EXPECT_FALSE(presentsSheet(screen));

    data().reply("GET " + orders + "/o7/profit", ScriptedReply::error(403, "forbidden"));
    QApplication::setActiveWindow(screen->window());
    QTest::keyClick(screen->table, Qt::Key_F11);
    spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
    EXPECT_FALSE(screen->message->text().isEmpty());
    EXPECT_FALSE(presentsSheet(screen)) << "a failed fetch opens no sheet";
}

// A rebuilt screen must carry over an order that is not yet saved. The test makes one edit in a
// new order, takes the copy, and compares both the draft behind it and the text on display.
TEST_P(OrdersTest, AFreshCopyKeepsTheDraftBeingEdited) {
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    open(S::OrderKind::quotation);
    ASSERT_TRUE(screen->isEditing);
    ASSERT_TRUE(focusOn(screen->dateField));
    screen->attentionField->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusOn(screen->attentionField));
    typeText(screen->attentionField, u"Ms. Nasser"_s);
    // Leaving the field with Tab hands the typed text to the draft; isChanged is read only after
    // the events this sets off have run.
    QTest::keyClick(screen->attentionField, Qt::Key_Tab);
    settleEvents();
    ASSERT_TRUE(screen->isChanged);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    // freshCopy() returns a plain pointer and the test becomes its owner, since the copy is never
    // pushed into a shell that would keep it.
    std::unique_ptr<ScreenController> copy(screen->freshCopy());
    auto *order = qobject_cast<OrderController *>(copy.get());
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->isRebuilt);
    EXPECT_TRUE(order->isEditing);
    EXPECT_TRUE(order->isChanged);
    EXPECT_EQ(order->draft, screen->draft);
    // Equal drafts alone would not prove that the copy also filled its fields from the draft.
    EXPECT_EQ(order->attentionField->text(), u"Ms. Nasser"_s);
}

// Cancel on a changed new order asks in the words of its own kind, not another document's.
TEST_P(OrdersTest, CancellingAChangedOrderAsksAboutThatOrder) {
    const struct {
        S::OrderKind kind;
        const char16_t *question;
    } cases[] = {{S::OrderKind::quotation, u"order.unsaved.quotation"},
                 {S::OrderKind::supplierOrder, u"order.unsaved.supplierOrder"},
                 {S::OrderKind::delivery, u"order.unsaved.delivery"}};
    // With no order on the server each kind opens on a new one, which is the state the question is
    // about.
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.question).toStdString());
        open(c.kind);
        ASSERT_TRUE(screen->isEditing);
        // The question itself, as the screen asks it, not the fixture's answer.
        screen->askConfirm = [order = screen](QString question, QString destructive) {
            return ui::confirmDestructive(order, std::move(question), std::move(destructive));
        };
        screen->attentionField->setFocus(Qt::TabFocusReason);
        typeText(screen->attentionField, u"Ms. Nasser"_s);
        QTest::keyClick(screen->attentionField, Qt::Key_Tab);
        spinUntil([&] { return screen->hasUnsavedChanges(); }, 2000);
        ASSERT_TRUE(screen->hasUnsavedChanges());
        // The command is started but not waited for, because it stops at the alert. Calling
        // result() before answerAlert() would wait for an answer that only this test can give.
        auto cancelling = start(command(*screen, u"cancel"_s)->run());
        ui::Alert *question = shownAlert(*screen);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->messageLabel()->text(), kit::text(QString::fromUtf16(c.question)));
        // Takes the part after the last dot, so order.unsaved.delivery gives a picture name ending
        // in delivery.
        saveScreenshot(question, u"order-unsaved-"_s + QString::fromUtf16(c.question).section(u'.', -1));
        answerAlert(*screen, true);
        cancelling.result();
        idle(*screen);
        EXPECT_FALSE(screen->hasUnsavedChanges()) << "discarded";
        screen->close();
    }
}

// A code no account has, typed into an order's customer or salesman and left with Tab: the reason stands
// beside the field, the message line says nothing, the field keeps the focus.
TEST_P(OrdersTest, ARefusedHeaderAccountCodeIsSaidBesideItsField) {
    data().reply("GET " + orders + "/step", ScriptedReply::error(404, "notFound"));
    open(S::OrderKind::quotation);
    ASSERT_TRUE(screen->isEditing);
    // Both header fields go through the same steps on one screen, so the first must be left in
    // order before the second is tried.
    for (ui::AccountField *field : {screen->partyField, screen->salesmanField}) {
        SCOPED_TRACE(field == screen->partyField ? "customer" : "salesman");
        field->setFocus();
        ASSERT_TRUE(focusOn(field));
        typeText(field, u"9.9.9"_s);
        QTest::keyClick(field, Qt::Key_Tab);
        // Read straight after the key press with no wait: the refusal is already in place when Tab
        // returns.
        EXPECT_EQ(field->nameLabel->text(), errorText("account.unknown"));
        EXPECT_EQ(screen->message->text(), QString()) << "said once, beside the field";
        EXPECT_TRUE(field->hasFocus()) << "a refused code keeps the focus";
        saveScreenshot(screen, u"order-refused-beside"_s);
        // An emptied field can be left again. Without this the refused code would hold the focus
        // and the next field could not take it.
        field->clear();
        QTest::keyClick(field, Qt::Key_Tab);
    }
}

} // namespace
