// The order list with its search form over the loopback server, and through the real shell: the order
// screen's "view" and "search", an order opened from the list (one open in another tab comes forward), and
// the invoice screen's quotation made from a saved invoice.
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/orders/OrderListController.h"
#include "AccountingUI/orders/OrderSearchView.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "ShellSupport.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Orders o<first> to o<last> as the list's page gives them: o1 has a party, a subject and notes, o2 is
// voided after it was converted, o3 converted.
std::string summaries(const std::string &kind, int first, int last, int totalCount) {
    // A first number above the last leaves the list empty, which is how the empty third page is
    // made with 1 and 0.
    std::string items;
    for (int n = first; n <= last; ++n) {
        // The comma goes before each order but the first, so the array has none at its end.
        if (!items.empty())
            items += ",";
        // 1 + n % 9 stays between 1 and 9, so the single digit after the 0 always makes a real
        // day: o1 falls on 02, o8 on 09 and o9 on 01.
        items += R"({"id":"o)" + std::to_string(n) + R"(","kind":")" + kind + R"(","status":")" +
                 (n == 2 ? "voided" : "open") + R"(","date":"2026-03-0)" + std::to_string(1 + n % 9) +
                 R"(","number":)" + std::to_string(n) + "," +
                 (n == 1 ? R"("party":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
                           R"("subject":"Spring stock","notes":"Call first",)"
                         : "") +
                 R"("net":"100","tax":"16","grandTotal":"116","isConverted":)" +
                 (n == 2 || n == 3 ? "true" : "false") + R"(,"author":"Sam Carter"})";
    }
    // The count is passed in and not taken from the orders written, so a page of 100 can say that
    // 250 exist. The sum of 12345.5 is fixed and has no link to the rows.
    return R"({"totalCount":)" + std::to_string(totalCount) + R"(,"grandTotal":"12345.5","items":[)" + items +
           "]}";
}

// Looks the message up by its code in the current language, so a check holds in both runs without
// spelling the text out.
QString errorText(const char *code) {
    return kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code)));
}

// Runs the order list over a server that answers by what the query contains: a search for number
// 15, the second page, the third page or, failing these, the first. The second page can be held
// back at the gate to catch the list in the middle of loading.
class OrderListTest : public StockListTest<OrderListController> {
protected:
    // Set by the test and read by the reply handler. The handler can wait at the gate while the
    // test goes on, so the two do not share a thread and the flag has to be atomic.
    std::atomic<bool> holdPageTwo = false;

    void SetUp() override {
        // Goes straight to the language set-up, because the company with its own answers is built
        // here.
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>();
        company->answer(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                // Other requests get no answer from this handler and are left to the company's
                // usual replies.
                if (request.method != "GET" || request.path != stockBase + "/orders")
                    return std::nullopt;
                // Supplier orders are answered with orders marked as quotations too; the test that
                // opens them looks at the search and not at the kind of the rows.
                const std::string kind =
                    request.query.find("kind=delivery") != std::string::npos ? "delivery" : "quotation";
                // Stands before the checks on the page, so the search gets its one order whichever
                // page is asked for.
                if (request.query.find("number=15") != std::string::npos)
                    return ScriptedReply::json(200, summaries(kind, 15, 15, 1));
                if (request.query.find("page=2") != std::string::npos) {
                    // Holds the reply, and with it the list's busy state, until the test opens the
                    // gate.
                    if (holdPageTwo)
                        gate.pass();
                    // The 50 orders from o100 to o149 overlap the first page by one, as happens
                    // when a new order shifts the pages between two requests.
                    return ScriptedReply::json(200, summaries(kind, 100, 149, 250)); // o100 again, shifted
                }
                // No orders, although the count still says 250.
                if (request.query.find("page=3") != std::string::npos)
                    return ScriptedReply::json(200, summaries(kind, 1, 0, 250));
                return ScriptedReply::json(200, summaries(kind, 1, 100, 250));
            });
    }
    // Counts the list requests whose query contains the part, so a check can ask for exactly one
    // or for none.
    int asked(const std::string &part) const { return sentWith(company->data, "GET /orders?", part); }
    void open(S::OrderKind kind) {
        OrderListController::open(&company->shell, kind, false);
        showOpened({1200, 640}, true);
    }
    OrderSearchView *searchByKey() {
        // A closed sheet leaves the window inactive on this platform; the user's window is the active one.
        list->activateWindow();
        spinUntil([&] { return QApplication::activeWindow() == list; }, 2000);
        // The key is sent to the table, where the focus would be for someone going through the
        // list.
        QTest::keyClick(list->grid.table(), Qt::Key_F1);
        return openSheet<OrderSearchView>(*list);
    }
};
UI_BOTH_LANGUAGES(OrderListTest);

// Follows the list over three pages: 100 orders, then 50 of which 49 are new, then none. The
// server says 250 throughout, so the list has to find the end by itself.
TEST_P(OrderListTest, PagesComeAtTheEndEachOrderOnceAndAnEmptyPageEndsThePaging) {
    open(S::OrderKind::quotation);
    ASSERT_EQ(list->items.size(), 100);
    EXPECT_EQ(list->screenTitle(), list->t(u"map.4.19") + u" - "_s + list->t(u"action.view"));
    EXPECT_FALSE(list->place()) << "the list is not remembered";
    EXPECT_EQ(list->grid.columns().size(), 10);
    // The row of o1, whose day is 1 + 1 % 9 = 2. Amounts come as plain numbers and are shown with
    // three decimals.
    EXPECT_EQ(list->grid.rows[0].cells,
              (QStringList{u"02/03/2026"_s, u"1"_s, arabic() ? u"الموردون"_s : u"Suppliers"_s,
                           u"Spring stock"_s, u"100.000"_s, u"16.000"_s, u"116.000"_s, u"Call first"_s,
                           u"Sam Carter"_s, list->t(u"invoice.state.posted")}));
    EXPECT_EQ(list->grid.rows[1].cells.last(), list->t(u"invoice.state.voided")) << "voided after converting";
    EXPECT_EQ(list->grid.rows[2].cells.last(), list->t(u"order.converted"));
    // The line gives the server's count of 250 and not the 100 loaded so far.
    EXPECT_EQ(list->count->text(),
              list->t(u"order.listCount", {{u"count"_s, u"250"_s}, {u"total"_s, u"12,345.500"_s}}));
    EXPECT_EQ(list->searchText->text(), list->t(u"order.all"));
    // With no search set there is nothing to go back from.
    EXPECT_FALSE(command(*list, u"showAll"_s)->isEnabled());
    EXPECT_EQ(asked("page=2"), 0) << "nothing is asked ahead";
    saveScreenshot(list, u"order-list"_s);

    // Coming to the end of the table is what asks for the next page.
    list->grid.table()->scrollToBottom();
    // The page number and the end of the loading are both awaited, since the rows are counted
    // next.
    spinUntil([&] { return list->page == 2 && !list->isBusy; }, 5000);
    EXPECT_EQ(list->items.size(), 149) << "o100 came twice";
    // The table's rows have to stay in step with the orders, as a row is opened by its position.
    EXPECT_EQ(list->grid.rows.size(), 149);
    list->grid.table()->scrollToBottom();
    spinUntil([&] { return list->page == 3 && !list->isBusy; }, 5000);
    // The total falls from 250 to the 149 at hand. If it stayed at 250, the list would seem
    // unfinished and go on asking each time its end is reached. The sum shown beside it stays the
    // server's.
    EXPECT_EQ(list->total, 149) << "an empty page ends the paging";
    EXPECT_EQ(list->count->text(),
              list->t(u"order.listCount", {{u"count"_s, u"149"_s}, {u"total"_s, u"12,345.500"_s}}));
    // The table is already at its end, where another scroll down would move nothing. Going up
    // first makes the second arrival a real one that could ask for a page.
    list->grid.table()->scrollToTop();
    settleEvents();
    list->grid.table()->scrollToBottom();
    settleEvents();
    EXPECT_EQ(asked("page=4"), 0);

    // A row opens its order through the shell, which brings forward a screen showing it in any tab.
    doubleClickRow(list->grid, 0);
    EXPECT_EQ(company->shell.opened, QStringList{u"quotation o1"_s});

    // Delivery orders have neither subject nor amounts, and a bare count.
    auto *deliveries = new OrderListController(company->data.books, S::OrderKind::delivery, {});
    company->shell.push(deliveries);
    showWindow(deliveries, {1200, 640});
    spinUntil([&] { return deliveries->page == 1 && !deliveries->isBusy; }, 5000);
    // Four fewer than a quotation's ten: the subject, the net, the tax and the grand total are
    // left out.
    EXPECT_EQ(deliveries->grid.columns().size(), 6);
    EXPECT_EQ(deliveries->grid.rows[0].cells.size(), 6);
    EXPECT_EQ(deliveries->count->text(), u"250"_s);
}

// Confirms a search while the second page is held at the gate, presses refresh on top of it and
// then lets the page through. The search has to run afterwards, once, and its result must not mix
// with the page that was loading.
TEST_P(OrderListTest, ASearchConfirmedWhileAPageLoadsRunsWhenThatLoadEnds) {
    open(S::OrderKind::quotation);
    // Set before the scrolling, which sends the request that is to be held.
    holdPageTwo = true;
    list->grid.table()->scrollToBottom();
    spinUntil([&] { return list->isBusy; }, 2000);
    ASSERT_TRUE(list->isBusy);
    OrderSearchView *form = searchByKey();
    ASSERT_TRUE(form);
    typeText(form->numberField, u"15"_s);
    QTest::keyClick(form->numberField, Qt::Key_Return);
    // The sheet closes although the search cannot run yet, so the list has to keep the search
    // until the loading ends.
    spinUntil([&] { return !presentsSheet(list); }, 3000);
    EXPECT_TRUE(list->isBusy) << "the page is still loading";
    QTest::keyClick(list->grid.table(), Qt::Key_F5); // a refresh meanwhile refreshes the search waiting
    gate.open();
    // The search's number is part of the condition because the list may be idle for a moment
    // between the held page and the search.
    spinUntil([&] { return list->search.number == 15 && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.number, 15) << "the confirmed search is not dropped";
    // One order and no more: the rows of the held page are neither kept nor added to the result.
    ASSERT_EQ(list->items.size(), 1);
    EXPECT_EQ(list->items[0].id, u"o15"_s);
    // The refresh and the waiting search end in a single request.
    EXPECT_EQ(asked("number=15"), 1);
    EXPECT_EQ(list->searchText->text(),
              list->t(u"journal.found") + u"  "_s + list->t(u"order.number.quotation") + u": 15"_s);
    EXPECT_TRUE(command(*list, u"showAll"_s)->isEnabled());

    // Show all goes back to every order of the kind.
    ASSERT_TRUE(runCommand(list->commands(), u"showAll"_s));
    // The emptied search marks the way back, and the end of the loading tells that its first page
    // is in.
    spinUntil([&] { return list->search.isEmpty() && !list->isBusy; }, 5000);
    EXPECT_EQ(list->items.size(), 100);
    EXPECT_EQ(list->searchText->text(), list->t(u"order.all"));
}

TEST_P(OrderListTest, TheSearchFormChecksWhatWasTypedInOrderAndShowsTheSearchAgain) {
    open(S::OrderKind::supplierOrder);
    OrderSearchView *form = searchByKey();
    ASSERT_TRUE(form);
    // The choices are all, yes and no; the cases below and the reopened form rely on this order by
    // index.
    EXPECT_EQ(form->convertedChoice->count(), 3);
    // The expected values have defaults that mean "not set", so a refused case can end at its
    // error code.
    struct Case {
        QString number, party, salesman, from;
        int converted; // all, yes, no
        const char *error;
        std::optional<qint64> wantNumber = std::nullopt;
        QString wantParty = {}, wantSalesman = {};
        std::optional<bool> wantConverted = std::nullopt;
    };
    // Seven digits are accepted and eight refused, ١٥ is read as 15, and a negative number is let
    // through. The case with three wrong fields reports the number, which shows that the fields
    // are checked in order and the first refusal wins. An account can be found by part of its name
    // as well as by its code.
    const QList<Case> cases = {
        {u"1234567"_s, {}, {}, {}, 0, nullptr, 1234567},
        {u"12345678"_s, {}, {}, {}, 0, "invoice.numberInvalid"},
        {u"١٥"_s, {}, {}, {}, 0, nullptr, 15},
        {u"-5"_s, {}, {}, {}, 0, nullptr, -5},
        {u"12a"_s, u"zzz"_s, u"zzz"_s, {}, 0, "invoice.numberInvalid"}, // the number first
        {u"   "_s, u"  "_s, u" "_s, {}, 0, nullptr},                    // blanks are nothing
        {{}, u"zzz"_s, {}, {}, 0, "account.unknown"},
        {{}, u"2.1"_s, u"zzz"_s, {}, 0, "account.unknown"},
        {{}, u"2.1"_s, u"1.1"_s, {}, 1, nullptr, std::nullopt, u"a21"_s, u"a11"_s, true}, // any account sells
        {{}, arabic() ? u"البنك"_s : u"Arab"_s, {}, {}, 2, nullptr, std::nullopt, u"a12"_s, {}, false},
        {{}, {}, {}, u"1203"_s, 0, "client.dateInvalid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number.toStdString() + "|" + c.party.toStdString() + "|" + c.salesman.toStdString());
        // Each field is typed again for each case, the empty ones too, so nothing remains from the
        // case before.
        retype(form->numberField, c.number);
        retype(form->partyField, c.party);
        retype(form->salesmanField, c.salesman);
        retype(form->fromField, c.from);
        form->convertedChoice->setCurrentIndex(c.converted);
        // accepted() either returns the search or throws the first refusal. A case that should
        // have been refused fails after the return, and one that should have passed fails in the
        // handler.
        try {
            const kit::OrderSearch found = form->accepted();
            EXPECT_FALSE(c.error) << "refused";
            EXPECT_EQ(found.number, c.wantNumber);
            EXPECT_EQ(found.account ? found.account->id : QString(), c.wantParty);
            EXPECT_EQ(found.salesman ? found.salesman->id : QString(), c.wantSalesman);
            EXPECT_EQ(found.isConverted, c.wantConverted);
        } catch (const kit::ServerError &error) {
            // Stops the test with the unexpected code in its output when the case names no error.
            ASSERT_TRUE(c.error) << error.code.toStdString();
            EXPECT_EQ(error.code, QString::fromLatin1(c.error));
        }
    }

    // A refusal shows in the sheet, which stays open; the list keeps its search.
    retype(form->partyField, u"zzz"_s);
    // The first day still holds 1203 from the last case, which would be refused as well, so the
    // message also shows that the party is checked before the days.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(form->error(), errorText("account.unknown"));
    EXPECT_TRUE(form->isVisible());
    // The refused search was not handed to the list.
    EXPECT_TRUE(list->search.isEmpty());
    saveScreenshot(form, u"order-search"_s);

    // A first day after the last is handed on as it stands.
    retype(form->numberField, u"15"_s);
    retype(form->partyField, u"2.1"_s);
    retype(form->salesmanField, u"1.1"_s);
    // Replaces the incomplete day left in the field; eight digits are read as 20/03/2026.
    retype(form->fromField, u"20032026"_s);
    retype(form->toField, u"10032026"_s);
    // Index 2 is "no", which is sent as isConverted=false and differs from not asking about it at
    // all.
    form->convertedChoice->setCurrentIndex(2);
    retype(form->textField, u"  bolts  "_s);
    // Return in the text field confirms the form just like its button.
    QTest::keyClick(form->textField, Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(list) && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.number, 15);
    EXPECT_EQ(list->search.from, kit::Day::fromIso(u"2026-03-20"_s));
    EXPECT_EQ(list->search.to, kit::Day::fromIso(u"2026-03-10"_s));
    // The blanks around the typed text are cut off.
    EXPECT_EQ(list->search.text, u"bolts"_s);
    // A count of one for each of the three also means the search was sent once.
    EXPECT_EQ(asked("accountId=a21"), 1);
    EXPECT_EQ(asked("salesmanId=a11"), 1);
    EXPECT_EQ(asked("isConverted=false"), 1);
    kit::Texts &t = list->t;
    // The description lists the parts in a fixed order, whatever the order of typing. The accounts
    // appear by name although they were typed by code, and the party is called supplier because
    // this is a list of supplier orders.
    const QString wanted =
        t(u"journal.found") + u"  "_s +
        QStringList{t(u"order.number.supplierOrder") + u": 15"_s,
                    t(u"report.from") + u": 20/03/2026"_s,
                    t(u"report.to") + u": 10/03/2026"_s,
                    t(u"invoice.supplier") + u": "_s + (arabic() ? u"الموردون"_s : u"Suppliers"_s),
                    t(u"invoice.salesman") + u": "_s + (arabic() ? u"الصندوق"_s : u"Cash"_s),
                    t(u"order.converted") + u": "_s + t(u"action.no"),
                    t(u"order.searchText") + u": bolts"_s}
            .join(u"  \u00B7  "_s);
    EXPECT_EQ(list->searchText->text(), wanted);
    saveScreenshot(list, u"order-list-searched"_s);

    // Reopened, the form shows the search: the number, the accounts by code, the days, the choice, the text.
    form = searchByKey();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->numberField->text(), u"15"_s);
    EXPECT_EQ(form->partyField->text(), u"2.1"_s);
    EXPECT_EQ(form->salesmanField->text(), u"1.1"_s);
    EXPECT_EQ(form->fromField->text(), u"20/03/2026"_s);
    EXPECT_EQ(form->convertedChoice->currentIndex(), 2);
    EXPECT_EQ(form->textField->text(), u"bolts"_s);
    QTest::keyClick(list->grid.table(), Qt::Key_F1);
    settleEvents();
    int shown = 0;
    // Sheets closed earlier may still be children of the list while they wait to be deleted, so
    // the visible ones are counted.
    for (const OrderSearchView *each : list->findChildren<OrderSearchView *>())
        shown += each->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "F1 opens no second sheet";
    // Cancelling hands nothing back.
    QTest::keyClick(form, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(list); }, 3000);
    // The search from before the form was reopened is still in force after Escape.
    EXPECT_EQ(list->search.number, 15);
}

// ---- Through the shell

std::string savedOrder(const std::string &id, int number) {
    // The least a saved quotation needs here: no lines, no party and amounts of zero. The amounts
    // are written as strings and the number as a bare number.
    return R"({"id":")" + id +
           R"(","version":1,"kind":"quotation","status":"open","date":"2026-03-15",)"
           R"("number":)" +
           std::to_string(number) +
           R"(,"paymentMode":"cash","taxTreatment":"taxed","pricesIncludeTax":false,"total":"0",)"
           R"("discount":"0","discountIsPercent":false,"discountAmount":"0","net":"0","tax":"0",)"
           R"("grandTotal":"0","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z","lines":[]})";
}

// Runs the whole application controller against a scripted server, so tabs, shortcuts and the way
// from one screen to another are the real ones. The replies and the permissions have to be set
// before a company is opened.
class OrderShellTest : public BothLanguages {
protected:
    ShellServer server;
    // Kept under a name of its own, away from a user's settings. It is declared before the
    // application, which holds a pointer to it, so it is also destroyed after it.
    QSettings settings{u"AccountingClientTests"_s, u"orderList"_s};
    std::unique_ptr<AppController> app;

    void SetUp() override {
        BothLanguages::SetUp();
        // What an earlier run stored must not steer this one.
        settings.clear();
        std::string company = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
        // Puts the sales permission at the head of the company's list. 15 is the length of the
        // text replaced, and the comma after the new entry relies on at least one other following
        // it.
        company.replace(company.find(R"("permissions":[)"), 15, R"("permissions":["sales.manage",)");
        server.companies["w1"] = "[" + company + "]";
        // The list gives o5 and o6 in this order, so row 0 is o5 and row 1 is o6.
        server.companyReplies["/orders"] = summaries("quotation", 5, 6, 2);
        server.companyReplies["/orders/o5"] = savedOrder("o5", 5);
        server.companyReplies["/orders/o6"] = savedOrder("o6", 6);
        app = std::make_unique<AppController>(&settings);
    }
    void TearDown() override {
        // The application goes first, and the events run after it let deferred deletions finish
        // before the language set-up is undone.
        app.reset();
        settleEvents();
        BothLanguages::TearDown();
    }

    void openCompany() { openFirstCompany(*app, server); }
    // The screen's command by its own key, pressed in the main window.
    void press(ScreenController &screen, const QString &id) {
        const std::optional<Command> found = command(screen, id);
        ASSERT_TRUE(found && !found->sequences().isEmpty()) << id.toStdString();
        // Sent to the main window and not to the screen, so the shortcut has to find its way to
        // the command as it does for a user.
        QTest::keySequence(app->main, found->sequences().first());
        settleEvents();
    }
    // Waits up to five seconds for a screen of the given type on top that also meets the
    // condition, if there is one. It then returns what the last look found: null when the top
    // screen is of another type, but a screen of the right type even if the condition was never
    // met.
    template <class Screen> Screen *top(std::function<bool(Screen *)> ready = {}) {
        Screen *found = nullptr;
        spinUntil(
            [&] {
                // Looked up anew in each round, since the top screen changes while events are
                // handled.
                found = qobject_cast<Screen *>(app->topScreen());
                return found && (!ready || ready(found));
            },
            5000);
        return found;
    }
    // A click on the row, then Return.
    void openRow(OrderListController *shown, int row) {
        QTableView *table = shown->grid.table();
        // Clicks the middle of the second cell, found through the table's own geometry, so column
        // widths do not matter.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 1)).center());
        // Return opens the selected row, so a click that missed is caught here before the wrong
        // order opens.
        ASSERT_EQ(shown->grid.selectedRow(), row);
        QTest::keyClick(table, Qt::Key_Return);
    }
    OrderController *savedOrderOnTop(const QString &id) {
        return top<OrderController>([id](OrderController *screen) {
            // A screen has no saved order until its reading ends, so that is checked before the id
            // is read.
            return screen->isLoaded && !screen->isBusy && screen->saved && screen->saved->id == id;
        });
    }
};
UI_BOTH_LANGUAGES(OrderShellTest);

TEST_P(OrderShellTest, TheOrderScreensViewAndSearchOpenTheListWhichOpensOrdersOncePerWindow) {
    openCompany();
    // Remembered because another tab becomes the current one later. The QPointer becomes null if
    // the tab is deleted.
    QPointer<Tab> first = app->tab;
    app->openDocument(u"quotation"_s, u"o5"_s);
    OrderController *five = savedOrderOnTop(u"o5"_s);
    ASSERT_TRUE(five);

    // "view" pushes the list of the screen's kind on its tab.
    press(*five, u"view"_s);
    auto *list = top<OrderListController>(
        [](OrderListController *shown) { return shown->page == 1 && !shown->isBusy; });
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, S::OrderKind::quotation);
    // The order and the list above it.
    EXPECT_EQ(first->trail.size(), 2);
    ASSERT_EQ(list->items.size(), 2);

    // A row opens its order on the tab; "search" there brings the list back with its form.
    openRow(list, 1);
    OrderController *six = savedOrderOnTop(u"o6"_s);
    ASSERT_TRUE(six);
    // The order o5, the list and the order o6, one on top of the other.
    EXPECT_EQ(first->trail.size(), 3);
    press(*six, u"search"_s);
    EXPECT_EQ(app->topScreen(), list) << "the list on the tab comes back";
    EXPECT_TRUE(openSheet<OrderSearchView>(*list));
    // The sheet is closed so that it does not keep the keys meant for the main window.
    QTest::keyClick(openSheet<OrderSearchView>(*list), Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(list); }, 3000);

    // From a list in another tab, the order already open comes forward instead of opening twice.
    app->select(app->newTab());
    settleEvents();
    // The new tab starts with a list of its own, from which the order of the first tab is opened.
    app->openOrderList(S::OrderKind::quotation, false);
    auto *other = top<OrderListController>(
        [](OrderListController *shown) { return shown->page == 1 && !shown->isBusy; });
    ASSERT_TRUE(other);
    EXPECT_NE(other, list) << "a list of another tab is not taken";
    // Row 0 is o5, which lies at the bottom of the first tab's trail.
    openRow(other, 0);
    settleEvents();
    // The first tab becomes the current one again, and no order is pushed on the tab that holds
    // this list.
    EXPECT_EQ(app->tab.data(), first.data());
    EXPECT_EQ(app->topScreen(), five) << "the tab is cut back to the order";
    int shown = 0;
    // Goes through the trails of all tabs, as a second screen might lie below the top one. Screens
    // of other types drop out at the cast, and orders not yet saved at the check that follows it.
    for (const Tab *each : std::as_const(app->tabs))
        for (const auto &entry : each->trail)
            if (auto *order = qobject_cast<const OrderController *>(entry.screen.data());
                order && order->saved && order->saved->id == u"o5"_s)
                ++shown;
    EXPECT_EQ(shown, 1) << "no second screen of the order";
}

TEST_P(OrderShellTest, TheInvoicesQuotationOpensAnOrderScreenOnTheDraft) {
    openCompany();
    // A saved invoice is pushed directly, without going through a list or a server reading.
    app->push(new InvoiceController(app->books, S::InvoiceKind::sale, false,
                                    invoiceView(savedInvoice("v1", "sale", 9))),
              std::nullopt);
    auto *invoice = top<InvoiceController>([](InvoiceController *shown) { return !shown->isBusy; });
    ASSERT_TRUE(invoice);
    settleEvents();
    // The saved invoice's own loads end before it converts.
    spinUntil([&] { return command(*invoice, u"toQuotation"_s)->isEnabled(); }, 5000);
    press(*invoice, u"toQuotation"_s);
    // Waits by type alone, which is enough because the screen below is an invoice and not an
    // order.
    auto *quotation =
        top<OrderController>([](OrderController *shown) { return shown->isLoaded && !shown->isBusy; });
    ASSERT_TRUE(quotation);
    EXPECT_EQ(quotation->kind, S::OrderKind::quotation);
    // The order is a draft that the server does not know yet, so the screen opens in editing with
    // nothing saved.
    EXPECT_FALSE(quotation->saved);
    EXPECT_TRUE(quotation->isEditing);
    // The draft keeps the id of the invoice it was made from.
    EXPECT_EQ(quotation->draft.invoiceId, u"v1"_s);
    ASSERT_EQ(quotation->draft.goods.lines.size(), 2) << "the invoice's line and an empty one";
    EXPECT_EQ(quotation->draft.goods.lines[0].code, u"A1"_s);
    EXPECT_EQ(app->tab->trail.size(), 2) << "the invoice stays below";

    // Any kind of order draft opens the screen of its own kind.
    app->openOrder(kit::OrderDraft(S::OrderKind::supplierOrder, std::nullopt, std::nullopt));
    // The condition on the kind is needed: the quotation still on top is an order screen too and
    // would be taken at once.
    auto *order = top<OrderController>(
        [](OrderController *shown) { return shown->kind == S::OrderKind::supplierOrder; });
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->isEditing);
}

} // namespace
