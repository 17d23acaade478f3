// The record the user chose stays chosen where the rows come again: a list read a page at a time, the record
// on a later page, brought back by a language switch and refreshed; a table the server lays out (the sales
// papers), refreshed and switched while its reply moved the rows.
#include "AccountingUI/sales/SalesPapersController.h"
#include "ui/PagedLists.h"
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

class KeptRecordTest : public ShellFixture {
protected:
    KeptRecordTest() : ShellFixture(u"keptRecord"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.grant(R"(["journals.view","items.view","sales.view","reports.view","accounts.view",)"
                     R"("attachments.view","treasury.view","stock.view","purchases.view"])");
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
        servePages(server, list, total, 0);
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

        servePages(server, list, total + 3, 3);
        press(Qt::Key_F5);
        spinUntil([&] { return !copy->isBusy && again.selectedRow() == list.pageSize + 23; }, 5000);
        EXPECT_EQ(selectedRecord(again), wanted) << "a refresh keeps the record, three rows further down";
        EXPECT_EQ(again.selectedRow(), list.pageSize + 23);
        EXPECT_TRUE(rowInView(again));
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        server.stopPages(list.path);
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
