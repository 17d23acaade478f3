// The voucher list over the loopback server: paging as the end shows, the search form, import.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/treasury/VoucherListController.h"
#include "ui/ReportSupport.h"
#include "ui/TreasurySupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;

// Recorded request paths carry this prefix, but the lines from data.sent() start after it. That is
// why the handler compares with base + "/vouchers" while asked() looks for "GET /vouchers?".
const std::string base = ReportBooks::base;

// The added customer is the account the search form later finds as p1 from part of its Arabic
// name.
ReportBooks::Setup company() {
    ReportBooks::Setup setup;
    setup.moreAccounts = customerAccount;
    setup.permissions = {u"treasury.vouchers"_s};
    return setup;
}

// The day is n % 28 + 1, padded to two digits, so it stays between 01 and 28 and March has it: n =
// 1 gives 02, n = 27 gives 28, n = 28 gives 01. Voucher 1 alone has no manual number, which gives
// the first row its empty cell.
std::string summary(int n) {
    return R"({"id":"v)" + std::to_string(n) + R"(","kind":"receipt","status":"posted","date":"2026-03-)" +
           (n % 28 + 1 < 10 ? "0" : "") + std::to_string(n % 28 + 1) + R"(","number":)" + std::to_string(n) +
           (n == 1 ? "" : R"(,"manualNumber":"R-)" + std::to_string(n) + "\"") +
           R"(,"party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},"total":"150.5",)"
           R"("cashAmount":"100","otherAmount":"0","chequesAmount":"50.5","author":"Sam"})";
}

// Vouchers first to last, as one page.
std::string page(int first, int last, int totalCount) {
    std::string items;
    // With last below first the loop does not run, so page(1, 0, 150) is an empty page that still
    // claims 150 vouchers.
    for (int n = first; n <= last; ++n) {
        items += items.empty() ? "" : ",";
        items += summary(n);
    }
    // The amount is the sum for the full list, 150 vouchers of 150.5 each making 22575. It stays
    // the same whatever range or count is passed in.
    return R"({"totalCount":)" + std::to_string(totalCount) + R"(,"totalAmount":"22575","items":[)" + items +
           "]}";
}

// Answers at once in place of a file dialog. The path is taken by value, so the coroutine's own
// frame holds it for as long as the coroutine lives.
QCoro::Task<std::optional<QString>> chosenFile(QString path) {
    co_return path;
}

QCoro::Task<std::optional<QString>> branch(QString id) {
    co_return id;
}

} // namespace

class VoucherListTest : public BothLanguages {
protected:
    ReportBooks data{company()};
    ScreenStack shell;
    VoucherListController *list = nullptr;
    std::atomic<int> slow = 0; // milliseconds the next first page takes

    void SetUp() override {
        BothLanguages::SetUp();
        shell.books = data.books;
        // Returning nullopt leaves a request to the other replies. The path is compared whole, so
        // /vouchers/import and /branches fall through to what the tests set with data.reply.
        data.onRequest(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (request.method != "GET" || request.path != base + "/vouchers")
                    return std::nullopt;
                // The first page ends at v100 and this one starts there: 50 vouchers, 49 of them
                // new. v150 is not sent by any page, so the server's count of 150 cannot be
                // reached.
                if (request.query.find("page=2") != std::string::npos)
                    return ScriptedReply::json(200, page(100, 149, 150)); // v100 again, shifted on the server
                if (request.query.find("page=3") != std::string::npos)
                    return ScriptedReply::json(200, page(1, 0, 150));
                // Taking the wait also resets it, so one request alone is slowed. It is taken
                // before the number is looked at: the refresh uses it up and the search that
                // follows is answered without delay.
                if (const int wait = slow.exchange(0))
                    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                if (request.query.find("number=35") != std::string::npos)
                    return ScriptedReply::json(200, page(35, 35, 1));
                return ScriptedReply::json(200, page(1, 100, 150));
            });
    }

    // Waits until the first page is in and the list is idle, so a test can read the rows and count
    // requests straight after it.
    void open() {
        list = new VoucherListController(data.books, S::VoucherKind::receipt, {});
        shell.push(list);
        showWindow(list, {1100, 640});
        testing_support::spinUntil([&] { return list->page == 1 && !list->isBusy; }, 5000);
        idle(*list);
    }
    // Counts list requests whose line contains the given part. The question mark in the prefix
    // keeps the import's path out of the count.
    int asked(const std::string &part) const {
        int n = 0;
        for (const std::string &line : data.sent())
            if (line.find("GET /vouchers?") == 0 && line.find(part) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_P(VoucherListTest, PagesComeAsTheEndShowsAndAVoucherListedAgainIsKeptOnce) {
    open();
    // An assertion that stops the test, because the next lines index the first row.
    ASSERT_EQ(list->items.size(), 100);
    EXPECT_EQ(list->grid.columns().size(), 9);
    EXPECT_EQ(
        list->grid.rows[0].cells,
        (QStringList{u"02/03/2026"_s, u"1"_s, QString(), u"150.500"_s, u"100.000"_s, u"0.000"_s, u"50.500"_s,
                     arabic() ? u"شركة الأمل"_s : u"Amal Co"_s, list->t(u"voucher.state.posted")}));
    // The count and the sum are the server's figures for the full list, not those of the 100 rows
    // loaded so far.
    EXPECT_EQ(list->count->text(),
              list->t(u"voucher.listCount", {{u"count"_s, u"150"_s}, {u"total"_s, u"22,575.000"_s}}));
    EXPECT_EQ(list->searchText->text(), list->t(u"voucher.all"));
    EXPECT_FALSE(command(*list, u"showAll"_s)->isEnabled());
    EXPECT_EQ(asked("page=2"), 0) << "nothing is asked ahead";
    saveScreenshot(list, u"voucher-list"_s);

    // Reaching the bottom is what asks for the next page; the wait below then covers the request
    // and its answer.
    list->grid.table()->scrollToBottom();
    testing_support::spinUntil([&] { return list->page == 2 && !list->isBusy; }, 5000);
    EXPECT_EQ(list->items.size(), 149) << "v100 came twice";
    list->grid.table()->scrollToBottom();
    testing_support::spinUntil([&] { return list->page == 3 && !list->isBusy; }, 5000);
    // The empty third page replaces the server's 150 with the 149 vouchers really held. Without
    // that the list would still look one short and go on asking.
    EXPECT_EQ(list->total, 149) << "an empty page ends the paging";
    // Leaving the bottom and coming back repeats the gesture that loaded the earlier pages, so a
    // list that had not ended its paging would ask for page 4 here.
    list->grid.table()->scrollToTop();
    settleEvents();
    list->grid.table()->scrollToBottom();
    settleEvents();
    EXPECT_EQ(asked("page=4"), 0);

    // A double click on a row opens its voucher through the shell.
    doubleClickRow(list->grid, 3);
    // Rows count from 0 and the list starts at v1, so row 3 is v4.
    EXPECT_EQ(shell.opened, QStringList{u"receiptVoucher v4"_s});
}

TEST_P(VoucherListTest, ASearchConfirmedDuringALoadIsLoadedAfterItAndTheImportAsksForItsBranch) {
    open();
    // The search form checks its number before anything else.
    testing_support::run(command(*list, u"search"_s)->run());
    auto *form = shownChild<VoucherSearchForm>(*list);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->focusWidget(), form->numberField);
    typeText(form->numberField, u"12345678"_s);
    typeText(form->accountField, u"nothing"_s);
    QTest::keyClick(form->accountField, Qt::Key_Return);
    testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
    // Both fields hold something unusable, eight digits and a name no account has, and the error
    // shown is the number's.
    EXPECT_EQ(form->error(), list->t.error(kit::ServerError(u"treasury.numberInvalid"_s)));
    EXPECT_EQ(form->focusWidget(), form->numberField) << "the refused field takes the focus";
    form->numberField->clear();
    // Arabic-Indic digits with spaces around them must reach the server as number=35, which the
    // handler looks for.
    typeText(form->numberField, u" ٣٥ "_s);
    form->accountField->clear();
    typeText(form->accountField, u"أمل"_s);
    ASSERT_TRUE(form->suggestions->isVisible());
    saveScreenshot(form, u"voucher-search"_s);

    // A refresh is still loading when the search is confirmed: the search follows it.
    slow = 400;
    // Started without being awaited, and the confirmation waits until the list is busy, so Return
    // falls inside the 400 ms load.
    auto refreshing = start(command(*list, u"refresh"_s)->run());
    testing_support::spinUntil([&] { return list->isBusy; }, 3000);
    QTest::keyClick(form->numberField, Qt::Key_Return);
    refreshing.result();
    // Not being busy is not enough, since the list may be idle between the two loads. The number
    // shows that the search has been taken up.
    testing_support::spinUntil([&] { return list->search.number.has_value() && !list->isBusy; }, 5000);
    EXPECT_EQ(list->search.number, 35);
    ASSERT_TRUE(list->search.account);
    EXPECT_EQ(list->search.account->id, u"p1"_s) << "part of a name takes the first suggestion";
    EXPECT_EQ(list->items.size(), 1);
    // One voucher is counted in the singular.
    EXPECT_TRUE(list->count->text().startsWith(arabic() ? u"سند واحد، "_s : u"1 voucher, "_s))
        << list->count->text().toStdString();
    EXPECT_TRUE(list->searchText->text().startsWith(list->t(u"journal.found")));
    EXPECT_TRUE(command(*list, u"showAll"_s)->isEnabled());

    // Two active branches: the import goes to the one named.
    data.reply(
        "GET " + base + "/branches",
        ScriptedReply::json(200, R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي","nameEn":"Head office",)"
                                 R"("isActive":true},{"id":"b2","code":"02","nameAr":"فرع إربد",)"
                                 R"("nameEn":"Irbid","isActive":true}])"));
    // The books read the branches again here, so that the import below finds two active ones and
    // has to ask.
    testing_support::run(data.books->refresh());
    data.reply("POST " + base + "/vouchers/import",
               ScriptedReply::json(200, R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})"));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"vouchers.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("date,total\n2026-03-01,10\n");
    file.close();
    list->askImportPath = [path] { return chosenFile(path); };
    QStringList offered;
    // Records what is offered before choosing b2. The list is captured by reference, which holds
    // because the import is finished before this test returns.
    list->askBranch = [&offered](QList<S::BranchInfo> active) {
        for (const S::BranchInfo &each : active)
            offered.append(each.id);
        return branch(u"b2"_s);
    };
    // The command stays pending while its sheet is open, so it is started here and its result
    // collected after Escape closes the sheet.
    auto importing = start(command(*list, u"importExcel"_s)->run());
    auto *sheet = shownChild<ImportView>(*list);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil(
        [&] {
            // back() on an empty list is undefined, so emptiness is tested first.
            return !data.sent().empty() && data.sent().back().find("/vouchers/import") != std::string::npos;
        },
        3000);
    EXPECT_EQ(offered, (QStringList{u"b1"_s, u"b2"_s}));
    // The first request carries checkOnly=true: the file is checked against the chosen branch
    // before anything is saved.
    EXPECT_EQ(data.sent().back(), "POST /vouchers/import?kind=receipt&branchId=b2&checkOnly=true");
    testing_support::spinUntil([&] { return sheet->summaryLine()->isVisible(); }, 3000);
    EXPECT_TRUE(sheet->summaryLine()->text().startsWith(arabic() ? u"صف واحد: "_s : u"1 row: "_s))
        << sheet->summaryLine()->text().toStdString();
    saveScreenshot(sheet, u"voucher-import-one-row"_s);
    QTest::keyClick(sheet, Qt::Key_Escape);
    importing.result();
}

UI_BOTH_LANGUAGES(VoucherListTest);
