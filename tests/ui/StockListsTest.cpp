// The stock voucher list with its search form, the shell's list opener and the serial numbers report, over
// the loopback server.
#include "AccountingUI/framework/AccountText.h"
#include "AccountingUI/framework/StorePicker.h"
#include "AccountingUI/stock/SerialReportController.h"
#include "AccountingUI/stock/StockVoucherListController.h"
#include "support/HeldReplies.h"
#include "ui/GridSupport.h"
#include "ui/StockSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;
using testing_support::spinUntil;

// One page of the list as JSON, vouchers first to last; with last below first the page is empty. A
// few numbers carry the special cases: 1 has a party and notes, 2 is voided though converted, 4
// names an unknown store, and 1 to 3 are converted. The day, 1 + n % 9, stays within 1 to 9, so
// the "0" before it always makes a valid date. The total amount is that of all 150 vouchers at
// 10.5, 1575, whatever the page holds.
std::string summaries(int first, int last, int totalCount) {
    std::string items;
    for (int n = first; n <= last; ++n) {
        if (!items.empty())
            items += ",";
        items +=
            R"({"id":"v)" + std::to_string(n) + R"(","kind":"out","status":")" +
            (n == 2 ? "voided" : "posted") + R"(","date":"2026-03-0)" + std::to_string(1 + n % 9) +
            R"(","number":)" + std::to_string(n) + R"(,"storeId":")" + (n == 4 ? "gone" : "s1") + R"(",)" +
            (n == 1 ? R"("party":{"id":"p1","code":"2.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)" : "") +
            R"("total":"10.5","isConverted":)" + (n <= 3 ? "true" : "false") +
            (n == 1 ? R"(,"notes":"first of March")" : "") + R"(,"author":"Sam Carter"})";
    }
    return R"({"totalCount":)" + std::to_string(totalCount) + R"(,"totalAmount":"1575","items":[)" + items +
           "]}";
}

class StockListsTest : public StockListTest<StockVoucherListController> {
protected:
    // Atomic because the test sets it while the server's handler reads it on another thread; on
    // the test's own thread the held reply would block the very code that opens the gate.
    std::atomic<bool> holdFirst = false;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>();
        ReportBooks &data = company->data;
        // The first 100 of 150 vouchers, so a test that scripts no pages of its own gets a list
        // with more to come.
        ScriptedReply pages = ScriptedReply::json(200, summaries(1, 100, 150));
        data.reply("GET " + stockBase + "/stock/vouchers", pages);
    }
    int asked(const std::string &part) const { return sentWith(company->data, "GET /stock/vouchers?", part); }
    // Goes through the list's own opener, as the shell's callers do, and without the search form.
    void open(S::StockVoucherKind kind) {
        StockVoucherListController::open(&company->shell, kind, false);
        showOpened({1100, 640}, false);
    }
};
UI_BOTH_LANGUAGES(StockListsTest);

TEST_P(StockListsTest, PagesComeAsTheEndShowsAndAVoucherListedAgainIsKeptOnce) {
    std::atomic<int> pageTwo = 0;
    company->answer([&](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        // Only reads of the voucher list are answered here; other requests are left alone.
        if (request.method != "GET" || request.path != stockBase + "/stock/vouchers")
            return std::nullopt;
        if (request.query.find("page=2") != std::string::npos) {
            ++pageTwo;
            return ScriptedReply::json(200, summaries(100, 149, 150)); // v100 again, shifted on the server
        }
        // From 1 to 0 makes no rows, while the reply still claims 150 in all.
        if (request.query.find("page=3") != std::string::npos)
            return ScriptedReply::json(200, summaries(1, 0, 150));
        if (request.query.find("number=15") != std::string::npos) {
            // Only the search for 15 can be held; the one for 16 is answered at once.
            if (holdFirst)
                gate.pass();
            return ScriptedReply::json(200, summaries(15, 15, 1));
        }
        if (request.query.find("number=16") != std::string::npos)
            return ScriptedReply::json(200, summaries(16, 16, 1));
        return ScriptedReply::json(200, summaries(1, 100, 150));
    });
    open(S::StockVoucherKind::out);
    ASSERT_EQ(list->items.size(), 100);
    EXPECT_EQ(list->screenTitle(), list->t(u"map.4.10") + u" - "_s + list->t(u"action.view"));
    EXPECT_EQ(list->grid.columns().size(), 8);
    // Voucher 1: its day is 1 + 1 % 9 = 2, the amount 10.5 is written with three decimals, and the
    // last column says converted where the status is only posted.
    EXPECT_EQ(list->grid.rows[0].cells,
              (QStringList{u"02/03/2026"_s, u"1"_s, arabic() ? u"المخزن الرئيسي"_s : u"Main store"_s,
                           arabic() ? u"شركة الأمل"_s : u"Amal Co"_s, u"10.500"_s, u"first of March"_s,
                           u"Sam Carter"_s, list->t(u"order.converted")}));
    // Voucher 2 is both converted and voided in the reply; the voided state wins.
    EXPECT_EQ(list->grid.rows[1].cells.last(), list->t(u"voucher.state.voided")) << "voided after converting";
    EXPECT_EQ(list->grid.rows[3].cells[2], QString()) << "a store the list does not know";
    // Both figures are the server's for the whole list, not sums over the 100 rows loaded so far.
    EXPECT_EQ(list->count->text(),
              list->t(u"voucher.listCount", {{u"count"_s, u"150"_s}, {u"total"_s, u"1,575.000"_s}}));
    EXPECT_EQ(list->searchText->text(), list->t(u"voucher.all"));
    EXPECT_FALSE(command(*list, u"showAll"_s)->isEnabled());
    EXPECT_EQ(asked("page=2"), 0) << "nothing is asked ahead";
    saveScreenshot(list, u"stock-list"_s);

    // Reaching the end of the grid is what asks for the next page.
    list->grid.table()->scrollToBottom();
    spinUntil([&] { return list->page == 2 && !list->isBusy; }, 5000);
    // 100 rows and 50 more, less the one already listed.
    EXPECT_EQ(list->items.size(), 149) << "v100 came twice";
    EXPECT_EQ(list->grid.rows.size(), 149) << "the page went under the rows shown";
    list->grid.table()->scrollToBottom();
    spinUntil([&] { return list->page == 3 && !list->isBusy; }, 5000);
    // The reply said 150 but only 149 different vouchers came. Lowering the total to what is held
    // stops the list from asking for a missing one each time its end shows.
    EXPECT_EQ(list->total, 149) << "an empty page ends the paging";
    // Going up and down again makes the end show anew; a scroll to the bottom from the bottom
    // would move nothing and prove nothing.
    list->grid.table()->scrollToTop();
    settleEvents();
    list->grid.table()->scrollToBottom();
    settleEvents();
    EXPECT_EQ(asked("page=4"), 0);

    // A search confirmed while a page loads is loaded when that load ends.
    holdFirst = true;
    kit::StockVoucherSearch fifteen;
    fifteen.number = 15;
    kit::StockVoucherSearch sixteen;
    sixteen.number = 16;
    auto first = start(list->load(fifteen));
    // The second search must arrive while the first load is running, so the test waits until that
    // one is surely under way.
    spinUntil([&] { return list->isBusy; }, 2000);
    auto second = start(list->load(sixteen));
    // This returns while the gate is still closed: a search given to a busy list is noted and left
    // to the running load. If it waited for that load, the test would stop here, since the gate
    // opens only on the next line.
    second.result();
    gate.open();
    first.result();
    idle(*list);
    EXPECT_EQ(list->search.number, 16);
    // Just v16: nothing of the held answer for 15 stays in the list.
    ASSERT_EQ(list->items.size(), 1);
    EXPECT_EQ(list->items[0].id, u"v16"_s);
    EXPECT_TRUE(list->searchText->text().startsWith(list->t(u"journal.found")));

    // A row opens its voucher through the shell, which brings forward a screen that shows it.
    doubleClickRow(list->grid, 0);
    EXPECT_EQ(company->shell.opened, QStringList{u"stockOut v16"_s});

    // The opener brings the list of the kind forward, with its search form on request.
    StockVoucherListController::open(&company->shell, S::StockVoucherKind::out, true);
    EXPECT_EQ(company->shell.pushed.size(), 1);
    EXPECT_TRUE(shownChild<StockSearchForm>(*list));
}

TEST_P(StockListsTest, TheSearchFormChecksWhatWasTypedAndTheListLoadsIt) {
    open(S::StockVoucherKind::_in);
    list->editSearch();
    auto *form = shownChild<StockSearchForm>(*list);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->accountField) << "in, out and transfer lists search by party";
    EXPECT_EQ(form->storePicker->count(), 4) << "all, then the three stores";
    // Index 0 stands for all stores, so the second store is at index 2, the index picked further
    // down to search by s2.
    EXPECT_EQ(form->storePicker->itemText(2), u"2 - "_s + (arabic() ? u"مخزن إربد"_s : u"Irbid store"_s));
    struct Case {
        QString number;
        QString account;
        const char *error;
    };
    // 12345678 is all digits and still refused, so the number has an upper bound. A lone sign is
    // no number either. The account is looked at only when the number passes, or is empty as in
    // the last case.
    const QList<Case> refused = {
        {u"12345678"_s, QString(), "stock.numberInvalid"},
        {u"12a"_s, QString(), "stock.numberInvalid"},
        {u"+"_s, QString(), "stock.numberInvalid"},
        {u"12a"_s, u"zzz"_s, "stock.numberInvalid"}, // the number first
        {QString(), u"zzz"_s, "account.unknown"},
    };
    // A refusal leaves the form open, so one form serves all the cases; both fields are typed anew
    // each time so that no earlier mistake decides the error.
    for (const Case &c : refused) {
        retype(form->numberField, c.number);
        retype(form->accountField, c.account);
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(form->error(), kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(c.error))));
        EXPECT_TRUE(form->isVisible());
    }
    // A name shows its accounts as links; the code shows the account's name.
    retype(form->accountField, arabic() ? u"الموردون"_s : u"Suppliers"_s);
    EXPECT_TRUE(form->accountField->suggestions->isVisible());
    // Each suggestion's button carries the account's id as its object name.
    auto *link = form->accountField->suggestions->findChild<QPushButton *>(u"a21"_s);
    ASSERT_TRUE(link);
    // A click that changes the suggestions must not delete the button at once, as Qt is still
    // inside that button's mouse event.
    EXPECT_TRUE(clickOutlived(link)) << "the link went within its own click";
    EXPECT_EQ(form->accountField->text(), u"2.1"_s);
    EXPECT_TRUE(form->accountField->nameLabel->isVisible());
    // Arabic digits for 15; the search must hold the number and the request must send it in Latin
    // digits.
    retype(form->numberField, u"١٥"_s);
    form->storePicker->setCurrentIndex(2);
    // The spaces around the text are dropped, as the check on the search shows.
    retype(form->textField, u"  box  "_s);
    saveScreenshot(form, u"stock-search"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(list) && !list->isBusy; }, 5000);
    idle(*list);
    EXPECT_EQ(list->search.number, 15);
    EXPECT_EQ(list->search.storeId, u"s2"_s);
    ASSERT_TRUE(list->search.account);
    // The search keeps the account itself, while the request names only its id.
    EXPECT_EQ(list->search.account->id, u"a21"_s);
    EXPECT_EQ(list->search.text, u"box"_s);
    EXPECT_EQ(asked("number=15"), 1);
    EXPECT_EQ(asked("storeId=s2"), 1);
    EXPECT_EQ(asked("accountId=a21"), 1);
    EXPECT_TRUE(list->searchText->text().contains(arabic() ? u"مخزن إربد"_s : u"Irbid store"_s));
    EXPECT_TRUE(command(*list, u"showAll"_s)->isEnabled());
    saveScreenshot(list, u"stock-list-searched"_s);

    // A count list has no party, neither in its columns nor in its form.
    auto *counts = new StockVoucherListController(company->data.books, S::StockVoucherKind::count, {});
    company->shell.push(counts);
    // One fewer than the eight of the out list, as the party column is gone.
    EXPECT_EQ(counts->grid.columns().size(), 7);
    counts->editSearch();
    // This list was never shown in a window, so its form is looked up whether visible or not.
    auto *plain = counts->findChild<StockSearchForm *>();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->accountField);
    EXPECT_EQ(plain->storePicker->count(), 1) << "opened before the stores were read";
}

TEST_P(StockListsTest, TheSerialReportListsNumbersAndOpensTheDocumentOfALine) {
    // Nine columns. The first line has a tenth cell and a link; the second has a day that cannot
    // be read, no link, and a strong mark of its own.
    const std::string table =
        R"({"title":"x","columns":[{"title":"a","kind":"code","width":1},{"title":"b","kind":"code","width":1},)"
        R"({"title":"c","kind":"text","width":1},{"title":"d","kind":"date","width":1},)"
        R"({"title":"e","kind":"code","width":1},{"title":"f","kind":"amount","width":1},)"
        R"({"title":"g","kind":"date","width":1},{"title":"h","kind":"code","width":1},)"
        R"({"title":"i","kind":"amount","width":1}],"rows":[)"
        R"({"cells":["SN-1","A1","مسامير","2024-03-05","7","1","","","","extra"],"isStrong":false,)"
        R"("link":{"type":"stockIn","id":"v7"}},)"
        R"({"cells":["SN-2","A1","مسامير","bad","8","1.5","2024-04-01","9",""],"isStrong":true}],)"
        R"("totals":["","","","","","2.5","","",""]})";
    company->data.reply("GET " + stockBase + "/stock/serials/report", ScriptedReply::json(200, table));
    auto *report = new SerialReportController(company->data.books);
    company->shell.push(report);
    // Set before the window shows, so that the first load already carries it.
    report->number->setText(u"  SN  "_s);
    showWindow(report, {1180, 560});
    spinUntil([&] { return report->table.has_value() && !report->isBusy; }, 5000);
    idle(*report);
    EXPECT_EQ(report->screenTitle(), report->t(u"map.3.13"));
    // Two lines and the totals, which come as a last row of the grid.
    ASSERT_EQ(report->list.rows.size(), 3);
    EXPECT_EQ(report->list.rows[0].cells, (QStringList{u"SN-1"_s, u"A1"_s, u"مسامير"_s, u"05/03/2024"_s,
                                                       u"7"_s, u"1.000"_s, QString(), QString(), QString()}))
        << "a cell past the columns is dropped";
    EXPECT_EQ(report->list.rows[1].cells[3], QString()) << "no day";
    // The reply marks this line strong, but here only the totals row is.
    EXPECT_FALSE(report->list.rows[1].isStrong);
    EXPECT_TRUE(report->list.rows[2].isStrong);
    std::string query;
    // Each match overwrites the one before, leaving the query of the latest report request.
    for (const testing_support::RecordedRequest &request : company->data.server.requests())
        if (request.path == stockBase + "/stock/serials/report")
            query = request.query;
    // The & right after SN shows that the spaces on both sides were trimmed.
    EXPECT_NE(query.find("number=SN&"), std::string::npos) << query;
    EXPECT_NE(query.find("show=available"), std::string::npos) << query;
    EXPECT_EQ(QApplication::focusWidget(), report->number);
    EXPECT_EQ(cutCells(report->list), QStringList()) << "the In and Out headings too";
    saveScreenshot(report, u"serial-report"_s);

    // The rows that open nothing come first, while the list of opened documents is still empty;
    // after the linked line an empty list could no longer be checked.
    doubleClickRow(report->list, 2);
    doubleClickRow(report->list, 1);
    EXPECT_TRUE(company->shell.opened.isEmpty()) << "the totals and a line without link open nothing";
    doubleClickRow(report->list, 0);
    EXPECT_EQ(company->shell.opened, QStringList{u"stockIn v7"_s});

    // Another choice reloads at once.
    report->showChoice->setFocus();
    // End jumps straight to the last choice, all numbers, without opening the drop-down.
    QTest::keyClick(report->showChoice, Qt::Key_End);
    spinUntil([&] { return !report->isBusy; }, 3000);
    idle(*report);
    // Read again after the reload, since query still holds the first request with show=available.
    for (const testing_support::RecordedRequest &request : company->data.server.requests())
        if (request.path == stockBase + "/stock/serials/report")
            query = request.query;
    EXPECT_NE(query.find("show=all"), std::string::npos) << query;
}

} // namespace
