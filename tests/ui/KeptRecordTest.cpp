// The record the user chose stays chosen where the rows come again: a list read a page at a time, the record
// on a later page, brought back by a language switch and refreshed; a table the server lays out (the sales
// papers), refreshed and switched while its reply moved the rows.
#include "AccountingUI/sales/SalesPapersController.h"
#include "ui/AdminSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;
namespace S = Components::Schemas;

namespace {

// One list of the program read a page at a time: where the server answers it, its page size, a record
// numbered n, its id, and how the user opens it.
struct PagedList {
    const char *name;
    std::string path;
    int pageSize;
    std::function<std::string(int n)> record;
    std::string prefix; // of the ids: the record numbered n has the id prefix + n
    // A page's body around its records.
    std::function<std::string(int total, const std::string &records)> body;
    std::function<void(ui::AppController &)> open;
};

std::string invoiceJson(int n) {
    return R"({"id":"i)" + std::to_string(n) +
           R"(","kind":"sale","status":"posted","date":"2026-03-15",)"
           R"("number":)" +
           std::to_string(n) +
           R"(,"storeId":"s1","paymentMode":"cash","total":"100","discountAmount":"0","net":"100",)"
           R"("tax":"0","grandTotal":"100","author":"Sam","createdAt":"2026-03-15T08:00:00Z"})";
}

std::string journalJson(int n) {
    return R"({"id":"j)" + std::to_string(n) +
           R"(","status":"posted","kind":"standard","date":"2026-03-05",)"
           R"("number":)" +
           std::to_string(n) + R"(,"numberText":")" + std::to_string(n) +
           R"(","branchId":"b1","description":"Supplier payment","total":"1250.5","author":"Sam"})";
}

std::string itemJson(int n) {
    const std::string id = std::to_string(n);
    return R"({"id":"t)" + id + R"(","version":1,"code":")" + id + R"(","name":"صنف )" + id +
           R"(","nameEn":"Item )" + id + R"(","isActive":true,"prices":{"sale":"1.5"}})";
}

std::string hitJson(int n) {
    return R"({"attachment":)" + attachmentJson("h" + std::to_string(n), "scan.pdf", "pdf", 2048) +
           R"(,"documentType":"journal","documentId":"j1","documentNumber":")" + std::to_string(n) +
           R"(","documentDate":"2026-03-05"})";
}

std::string chequeJson(int n) {
    return R"({"id":"c)" + std::to_string(n) +
           R"(","voucherId":"v1","direction":"received","state":"open",)"
           R"("number":")" +
           std::to_string(n) +
           R"(","dueDate":"2026-04-01","amount":"50.5","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل",)"
           R"("nameEn":"Amal Co"},"drawnOn":"Arab Bank","drawer":"Amal"})";
}

std::string counted(int total, const std::string &records) {
    return R"({"totalCount":)" + std::to_string(total) + R"(,"items":[)" + records + "]}";
}

const std::vector<PagedList> &pagedLists() {
    static const std::vector<PagedList> lists = {
        {"sales invoices", "/invoices", 100, invoiceJson, "i",
         [](int total, const std::string &records) {
             return R"({"totalCount":)" + std::to_string(total) +
                    R"(,"net":"0","tax":"0","grandTotal":"0","items":[)" + records + "]}";
         },
         [](ui::AppController &app) { app.openInvoiceList(S::InvoiceKind::sale, false, false); }},
        {"journals", "/journals", 100, journalJson, "j", counted,
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::journals); }},
        {"items", "/items", 200, itemJson, "t", counted, [](ui::AppController &app) { app.openItemList(); }},
        {"cheque register", "/cheques", 100, chequeJson, "c",
         [](int total, const std::string &records) {
             return R"({"totalCount":)" + std::to_string(total) + R"(,"totalAmount":"0","items":[)" +
                    records + "]}";
         },
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::cheques); }},
        {"archive", "/attachments", 100, hitJson, "h",
         [](int total, const std::string &records) {
             return R"({"total":)" + std::to_string(total) + R"(,"items":[)" + records + "]}";
         },
         [](ui::AppController &app) { openInOwnTab(app, ui::ScreenKind::archive); }},
    };
    return lists;
}

// The id of the record a grid's selected row stands for; empty when none is selected.
QString selectedRecord(ui::Grid &grid) {
    const int row = grid.selectedRow();
    return row >= 0 && grid.recordKey ? grid.recordKey(row).toString() : QString();
}

ui::Grid &keptGrid(ui::ScreenController *screen) {
    return *screen->keptGrids().front();
}

bool rowInView(ui::Grid &grid) {
    QTableView *table = grid.table();
    const int row = grid.selectedRow();
    return row >= 0 && table->viewport()->rect().intersects(table->visualRect(table->model()->index(row, 0)));
}

} // namespace

class KeptRecordTest : public ShellFixture {
protected:
    KeptRecordTest() : ShellFixture(u"keptRecord"_s) {}

    // The records 1000 + 1 on, `above` more of them listed first (numbered down from 1000), `total` in all.
    void serve(const PagedList &list, int total, int above) {
        server.companyPages[list.path] = [&list, total, above](int page) {
            std::string records;
            const int first = (std::max(page, 1) - 1) * list.pageSize;
            for (int at = first; at < std::min(first + list.pageSize, total); ++at)
                records += (records.empty() ? "" : ",") + list.record(1001 + at - above);
            return list.body(total, records);
        };
    }

    void SetUp() override {
        ShellFixture::SetUp();
        server.grant(R"(["journals.view","items.view","sales.view","reports.view","accounts.view",)"
                     R"("attachments.view","treasury.view"])");
    }
};

UI_BOTH_LANGUAGES(KeptRecordTest);

// The record chosen on the second page: the switch's copy reads the pages again as far as it and selects
// it, in view; a refresh where three records came above it selects it again.
TEST_P(KeptRecordTest, APagedListsRecordOnALaterPageStaysChosenThroughASwitchAndARefresh) {
    openCompany();
    app->main->resize(1200, 700);
    settleLayout(app->main);
    for (const PagedList &list : pagedLists()) {
        SCOPED_TRACE(list.name);
        const int total = list.pageSize * 2 + 50;
        serve(list, total, 0);
        list.open(*app);
        ui::ScreenController *screen = app->topScreen();
        ASSERT_TRUE(screen);
        ui::Grid &grid = keptGrid(screen);
        spinUntil([&] { return grid.rows.size() == list.pageSize && !screen->isBusy; }, 5000);
        ASSERT_EQ(grid.rows.size(), list.pageSize);
        grid.table()->scrollToBottom();
        spinUntil([&] { return grid.rows.size() == 2 * list.pageSize && !screen->isBusy; }, 5000);
        ASSERT_EQ(grid.rows.size(), 2 * list.pageSize) << "the second page under the first";
        settleLayout(app->main);
        QTableView *table = grid.table();
        const QModelIndex chosen = table->model()->index(list.pageSize + 20, 0);
        table->scrollTo(chosen);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(chosen).center());
        const QString wanted =
            QString::fromStdString(list.prefix) + QString::number(1001 + list.pageSize + 20);
        ASSERT_EQ(selectedRecord(grid), wanted);

        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        ui::ScreenController *copy = app->topScreen();
        ASSERT_TRUE(copy && copy != screen);
        ui::Grid &again = keptGrid(copy);
        spinUntil([&] { return !again.rows.isEmpty() && !copy->isBusy && !selectedRecord(again).isEmpty(); },
                  5000);
        settleLayout(app->main);
        EXPECT_EQ(selectedRecord(again), wanted) << "the copy comes back on the record chosen";
        EXPECT_TRUE(rowInView(again));
        saveScreenshot(app->main, u"paged-copy-"_s + QString::fromLatin1(list.name).replace(u' ', u'-'));

        serve(list, total + 3, 3);
        press(Qt::Key_F5);
        spinUntil([&] { return !copy->isBusy && again.selectedRow() == list.pageSize + 23; }, 5000);
        EXPECT_EQ(selectedRecord(again), wanted) << "a refresh keeps the record, three rows further down";
        EXPECT_EQ(again.selectedRow(), list.pageSize + 23);
        EXPECT_TRUE(rowInView(again));
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        server.companyPages.erase(list.path);
    }
}

// A sales papers table: the row chosen (one the server links to a route, one it links to nothing) is the
// one selected after a refresh whose reply put rows above it, and after a switch whose reply moved it again.
TEST_P(KeptRecordTest, AServerTablesRowStaysChosenWhereTheReplyMovedIt) {
    // The rows in the order given: a route's number links to r<number>; "-" is a heading linked to nothing.
    const auto table = [](const std::vector<std::string> &order) {
        std::string rows;
        for (const std::string &n : order) {
            rows += rows.empty() ? "" : ",";
            if (n == "-")
                rows += R"({"cells":["","March routes","",""],"isStrong":true})";
            else
                rows += R"({"cells":[")" + n + R"(","Route )" + n +
                        R"(","2026-03-05","25"],"isStrong":false,)"
                        R"("link":{"type":"salesRoute","id":"r)" +
                        n + R"("}})";
        }
        return R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},)"
               R"({"title":"Name","kind":"text","width":30},{"title":"Day","kind":"date","width":10},)"
               R"({"title":"Total","kind":"amount","width":5}],"rows":[)" +
               rows + "]}";
    };
    openCompany();
    app->main->resize(1200, 700);
    settleLayout(app->main);
    const std::string path = "/sales-papers/routes";
    for (const auto &[chosenName, chosen] :
         std::vector<std::pair<std::string, std::string>>{{"a route", "4"}, {"a heading", "-"}}) {
        SCOPED_TRACE(chosenName);
        server.companyReplies[path] = table({"1", "2", "-", "3", "4", "5"});
        app->push(new ui::SalesPapersController(app->openBooks(), S::SalesPaper::routes));
        auto *report = qobject_cast<ui::SalesPapersController *>(app->topScreen());
        ASSERT_TRUE(report);
        spinUntil([&] { return report->table && !report->isBusy && report->shown.rows.size() == 6; }, 5000);
        ASSERT_EQ(report->shown.rows.size(), 6);
        settleLayout(app->main);
        const auto rowOf = [](ui::SalesPapersController *shown, const std::string &n) {
            for (int at = 0; at < shown->table->rows.size(); ++at) {
                const S::TableRow &row = shown->table->rows[at];
                if (n == "-" ? !row.link : row.link && row.link->id == QString::fromStdString("r" + n))
                    return at;
            }
            return -1;
        };
        QTableView *view = report->shown.table();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(rowOf(report, chosen), 1)).center());
        ASSERT_EQ(report->shown.selectedRow(), rowOf(report, chosen));

        server.companyReplies[path] = table({"7", "8", "1", "2", "-", "3", "4", "5"});
        press(Qt::Key_F5);
        spinUntil([&] { return !report->isBusy && report->shown.rows.size() == 8; }, 5000);
        ASSERT_EQ(report->shown.rows.size(), 8);
        EXPECT_EQ(report->shown.selectedRow(), rowOf(report, chosen)) << "the refresh keeps the row's record";

        server.companyReplies[path] = table({"9", "7", "8", "1", "2", "-", "3", "4", "5"});
        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        auto *copy = qobject_cast<ui::SalesPapersController *>(app->topScreen());
        ASSERT_TRUE(copy && copy != report);
        spinUntil([&] { return copy->table && !copy->isBusy && copy->shown.rows.size() == 9; }, 5000);
        ASSERT_EQ(copy->shown.rows.size(), 9);
        settleLayout(app->main);
        EXPECT_EQ(copy->shown.selectedRow(), rowOf(copy, chosen)) << "the copy keeps the row's record";
        saveScreenshot(app->main,
                       u"server-table-copy-"_s + QString::fromStdString(chosen == "-" ? "heading" : "route"));
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        app->topScreen()->cancelOperation();
        settleEvents();
    }
}
