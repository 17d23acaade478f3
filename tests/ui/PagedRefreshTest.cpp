// A paged list refreshed comes back on the record the user chose, however far down rows added above it
// pushed it, in a few reads whatever page it stands on; a server that repeats or ends its pages ends the
// reading. A table the server lays out selects nothing once its record is gone.
#include "AccountingUI/sales/SalesPapersController.h"
#include "ui/PagedLists.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;
namespace S = Components::Schemas;

class PagedRefreshTest : public ShellFixture {
protected:
    PagedRefreshTest() : ShellFixture(u"pagedRefresh"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.grant(R"(["journals.view","items.view","sales.view","reports.view","accounts.view",)"
                     R"("attachments.view","treasury.view","stock.view","purchases.view"])");
        openCompany();
        app->main->resize(1200, 700);
        settleLayout(app->main);
    }

    // Opens the list, reads `pages` pages of it by scrolling to its end, and clicks the row `row`.
    ui::ScreenController *openAt(const PagedList &list, int pages, int row) {
        // In a tab of its own, so that a list opened before is not brought forward in its place.
        if (!app->tab->trail.isEmpty())
            app->newOwnTab();
        list.open(*app);
        ui::ScreenController *screen = app->topScreen();
        if (!screen)
            return nullptr;
        ui::Grid &grid = keptGrid(screen);
        for (int page = 1; page <= pages; ++page) {
            const int rows = std::min(page * list.pageSize, listed);
            spinUntil([&] { return grid.rows.size() >= rows && !screen->isBusy; }, 5000);
            if (grid.rows.size() < rows)
                return nullptr;
            if (page < pages)
                grid.table()->scrollToBottom();
        }
        settleLayout(app->main);
        QTableView *table = grid.table();
        const QModelIndex chosen = table->model()->index(row, 0);
        table->scrollTo(chosen);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(chosen).center());
        return grid.selectedRow() == row ? screen : nullptr;
    }

    // Refreshes the list on the top of the window and waits until it has loaded.
    void refresh(ui::ScreenController *screen) {
        server.server.clear();
        press(Qt::Key_F5);
        spinUntil([&] { return !screen->isBusy && pageReads(server, *current) > 0; }, 5000);
        settleEvents();
        spinUntil([&] { return !screen->isBusy; }, 5000);
        settleLayout(app->main);
    }

    void closeList(const PagedList &list) { server.stopPages(list.path); }

    int listed = 0; // the rows the list has before the refresh
    const PagedList *current = nullptr;
};

UI_BOTH_LANGUAGES(PagedRefreshTest);

// The record chosen near the end of the rows read, a page and more added above it by other users: the
// refresh reads on until it lists the record, selects it and brings it into view.
TEST_P(PagedRefreshTest, RowsAddedAboveTheRecordKeepItChosenAndInView) {
    struct Case {
        const char *list;
        int above;
    };
    std::vector<Case> cases = {{"stock in", 150}, {"stock in", 60}, {"journals", 50}};
    for (const PagedList &list : pagedLists())
        if (std::string(list.name) != "stock in" && std::string(list.name) != "journals")
            cases.push_back({list.name, 150});
    for (const Case &c : cases) {
        const auto found =
            std::find_if(pagedLists().begin(), pagedLists().end(),
                         [&c](const PagedList &list) { return list.name == std::string(c.list); });
        ASSERT_NE(found, pagedLists().end());
        const PagedList &list = *found;
        SCOPED_TRACE(std::string(list.name) + " +" + std::to_string(c.above));
        current = &list;
        // Two pages, the second one short of full: the list's end before the others' vouchers came.
        listed = 2 * list.pageSize - 1;
        const int row = 2 * list.pageSize - 10;
        servePages(server, list, listed, 0);
        ui::ScreenController *screen = openAt(list, 2, row);
        ASSERT_TRUE(screen);
        ui::Grid &grid = keptGrid(screen);
        const QString wanted = QString::fromStdString(list.prefix) + QString::number(1001 + row);
        ASSERT_EQ(selectedRecord(grid), wanted);

        servePages(server, list, listed + c.above, c.above);
        refresh(screen);
        EXPECT_EQ(selectedRecord(grid), wanted) << "the record is chosen again";
        EXPECT_EQ(grid.selectedRow(), row + c.above);
        EXPECT_TRUE(rowInView(grid)) << "and in view";
        if (c.above == 150 && (list.name == std::string("stock in") || list.name == std::string("journals")))
            saveScreenshot(app->main,
                           u"paged-refresh-"_s + QString::fromLatin1(list.name).replace(u' ', u'-'));
        closeList(list);
    }
}

// The record on page 20: the refresh reads as far as it in one page of that many rows, and reads on past
// rows added above it in reads as long as all before, so that the whole refresh takes one or two round
// trips, not one a page.
TEST_P(PagedRefreshTest, TheRecordOnPageTwentyComesBackInOneOrTwoReads) {
    for (const PagedList &list : pagedLists()) {
        SCOPED_TRACE(list.name);
        current = &list;
        const int p = list.pageSize;
        listed = 25 * p;
        int row = 19 * p + 50;
        servePages(server, list, listed, 0);
        ui::ScreenController *screen = openAt(list, 20, row);
        ASSERT_TRUE(screen);
        ui::Grid &grid = keptGrid(screen);
        const QString wanted = QString::fromStdString(list.prefix) + QString::number(1001 + row);
        ASSERT_EQ(selectedRecord(grid), wanted);

        struct Step {
            int above; // in all, since the list was opened
            int reads;
        };
        // Nothing added; rows added within the page more read; five pages more (past it: a second read as
        // long as the first).
        for (const Step step : {Step{0, 1}, Step{120, 1}, Step{120 + 5 * p, 2}}) {
            SCOPED_TRACE(step.above);
            servePages(server, list, listed + step.above, step.above);
            refresh(screen);
            EXPECT_EQ(pageReads(server, *current), step.reads);
            EXPECT_EQ(selectedRecord(grid), wanted);
            EXPECT_EQ(grid.selectedRow(), row + step.above);
            EXPECT_TRUE(rowInView(grid));
        }
        closeList(list);
    }
}

// The record gone and a server that repeats its first page whatever is asked, or one whose count says
// more than its pages bring: the reading ends at the first page that brings nothing new. A server that
// keeps pages of its own size, whatever size is asked, has the record found in pages of that size.
TEST_P(PagedRefreshTest, AServerThatRepeatsEndsOrCutsItsPagesEndsTheReading) {
    const PagedList &list = pagedLists().front();
    current = &list;
    const int p = list.pageSize;
    listed = 2 * p - 1;
    const int row = 2 * p - 10;
    struct Case {
        const char *name;
        std::function<std::string(int page, int size)> pages;
        int reads;
        bool found; // the record is among the rows sent
    };
    // Records 1001 on from the row `first`, `count` of them, the count saying `total`.
    const auto rows = [&list](int first, int count, int total, int above) {
        std::string records;
        for (int at = first; at < first + count; ++at)
            records += (records.empty() ? "" : ",") + list.record(1001 + at - above);
        return list.body(total, records);
    };
    const std::vector<Case> cases = {
        // Page 1 whatever is asked; the record gone (another 150 rows came first).
        {"repeated", [rows, p](int, int) { return rows(0, p, 10'000, 2'000); }, 2, false},
        // Three pages of rows and then nothing, the count saying 10,000; the record gone.
        {"ended",
         [rows, p](int page, int size) {
             const int first = (std::max(page, 1) - 1) * size;
             return rows(first, std::clamp(3 * p - first, 0, size), 10'000, 2'000);
         },
         2, false},
        // Pages of 100 whatever the size asked; 150 rows came above the record.
        {"own size",
         [rows, p](int page, int) {
             const int first = (std::max(page, 1) - 1) * p;
             return rows(first, std::clamp(2 * p - 1 + 150 - first, 0, p), 2 * p - 1 + 150, 150);
         },
         4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        servePages(server, list, listed, 0);
        ui::ScreenController *screen = openAt(list, 2, row);
        ASSERT_TRUE(screen);
        ui::Grid &grid = keptGrid(screen);
        const QString wanted = QString::fromStdString(list.prefix) + QString::number(1001 + row);
        ASSERT_EQ(selectedRecord(grid), wanted);

        server.servePages(list.path, c.pages);
        refresh(screen);
        EXPECT_FALSE(screen->isBusy);
        EXPECT_EQ(pageReads(server, list), c.reads);
        if (c.found) {
            EXPECT_EQ(selectedRecord(grid), wanted);
            EXPECT_EQ(grid.selectedRow(), row + 150);
            EXPECT_TRUE(rowInView(grid));
        } else {
            EXPECT_EQ(grid.selectedRow(), -1) << "a record gone is not selected";
        }
        closeList(list);
    }
}

// A route another user deleted: the sales routes' refresh selects nothing, rather than the first route.
TEST_P(PagedRefreshTest, ARouteGoneIsNoLongerSelected) {
    const auto table = [](const std::vector<std::string> &order) {
        std::string rows;
        for (const std::string &n : order)
            rows += (rows.empty() ? "" : ",") + (R"({"cells":[")" + n + R"(","Route )" + n +
                                                 R"(","2026-03-05","25"],"isStrong":false,)"
                                                 R"("link":{"type":"salesRoute","id":"r)" +
                                                 n + R"("}})");
        return R"({"title":"T","columns":[{"title":"No","kind":"code","width":5},)"
               R"({"title":"Name","kind":"text","width":30},{"title":"Day","kind":"date","width":10},)"
               R"({"title":"Total","kind":"amount","width":5}],"rows":[)" +
               rows + "]}";
    };
    const std::string path = "/sales-papers/routes";
    server.companyReplies[path] = table({"1", "2", "3", "4", "5"});
    app->push(new ui::SalesPapersController(app->openBooks(), S::SalesPaper::routes));
    auto *report = qobject_cast<ui::SalesPapersController *>(app->topScreen());
    ASSERT_TRUE(report);
    spinUntil([&] { return report->table && !report->isBusy && report->shown.rows.size() == 5; }, 5000);
    ASSERT_EQ(report->shown.rows.size(), 5);
    settleLayout(app->main);
    QTableView *view = report->shown.table();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(3, 1)).center());
    ASSERT_EQ(report->shown.selectedRow(), 3);

    server.companyReplies[path] = table({"1", "2", "3", "5"});
    press(Qt::Key_F5);
    spinUntil([&] { return !report->isBusy && report->shown.rows.size() == 4; }, 5000);
    ASSERT_EQ(report->shown.rows.size(), 4);
    settleEvents();
    EXPECT_EQ(report->shown.selectedRow(), -1) << "no other route stands for the one deleted";
    saveScreenshot(app->main, u"route-gone"_s);
}
