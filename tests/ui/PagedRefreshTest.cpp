// A paged list refreshed comes back on the record the user chose, however many rows added above it pushed
// it down, asking pages of the list's own size and, once the record is gone, none past its old row and the
// rows new to the list; the list then says so and stays where it was. A server that repeats, ends or cuts
// its pages ends the reading; one that grows them has the record found. A table the server lays out
// selects nothing once its record is gone.
#include "AccountingKit/Texts.h"
#include "AccountingUI/sales/SalesPapersController.h"
#include "ui/PagedLists.h"
#include "ui/ReportSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>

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

    // Refreshes the list on the top of the window and waits until it has loaded; refreshReads are the
    // reads the server had once the refresh ended, before any page the rows shown ask for next.
    void refresh(ui::ScreenController *screen) {
        server.server.clear();
        refreshReads = -1;
        QObject::connect(
            screen, &ui::ScreenController::jobEnded, screen,
            [this] { refreshReads = pageReads(server, *current); }, Qt::SingleShotConnection);
        press(Qt::Key_F5);
        spinUntil([&] { return !screen->isBusy && refreshReads > 0; }, 5000);
        settleEvents();
        spinUntil([&] { return !screen->isBusy; }, 5000);
        settleLayout(app->main);
    }

    void closeList(const PagedList &list) { server.stopPages(list.path); }

    int listed = 0; // the rows the list has before the refresh
    int refreshReads = -1;
    const PagedList *current = nullptr;
};

UI_BOTH_LANGUAGES(PagedRefreshTest);

// The record chosen near the end of the rows read, rows added above it by other users: the refresh reads
// on until it lists the record, selects it and brings it into view.
TEST_P(PagedRefreshTest, RowsAddedAboveTheRecordKeepItChosenAndInView) {
    struct Case {
        const char *list;
        int above;
    };
    std::vector<Case> cases = {{"stock in", 90}, {"stock in", 20}, {"journals", 50}};
    for (const PagedList &list : pagedLists())
        if (std::string(list.name) != "stock in" && std::string(list.name) != "journals")
            cases.push_back({list.name, 90});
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
        if (c.above == 90 && (list.name == std::string("stock in") || list.name == std::string("journals")))
            saveScreenshot(app->main,
                           u"paged-refresh-"_s + QString::fromLatin1(list.name).replace(u' ', u'-'));
        closeList(list);
    }
}

// Every list, its record on page 20, on page 1 and gone, rows added above it between the refreshes: each
// refresh asks pages of the list's size only, as far as the record's page and one more, or, the record
// gone, as far as the rows the list held and a page more.
TEST_P(PagedRefreshTest, TheRefreshAsksPagesOfTheListsSizeAsFarAsTheRowsHeld) {
    struct Step {
        const char *name;
        int above;    // records added above, in all, since the list was opened
        bool gone;    // the record selected was deleted
        int clickRow; // a row clicked before the refresh; -1 for none
        int reads;
    };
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
        ASSERT_EQ(selectedRecord(grid), QString::fromStdString(list.prefix) + QString::number(1001 + row));

        // Held: 20 pages; 21 after the first refresh, 22 (less the record gone) after the third; a page
        // after the fourth, two after the fifth.
        const std::vector<Step> steps = {
            {"page 20", 0, false, -1, 21},
            {"page 20, rows added above", p - 40, false, -1, 21},
            {"page 21, gone", p - 40, true, -1, 22},
            {"page 1", p - 40, false, 50, 1},
            {"page 1, a page added above", 2 * p - 40, false, -1, 2},
            {"page 2, gone", 2 * p - 40, true, -1, 3},
        };
        int above = 0;
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            if (step.clickRow >= 0) {
                QTableView *table = grid.table();
                const QModelIndex chosen = table->model()->index(step.clickRow, 0);
                table->scrollTo(chosen);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(chosen).center());
                ASSERT_EQ(grid.selectedRow(), step.clickRow);
                row = step.clickRow;
            }
            const int number = 1001 + row - above;
            const QString wanted = QString::fromStdString(list.prefix) + QString::number(number);
            ASSERT_EQ(selectedRecord(grid), wanted);
            servePages(server, list, listed + step.above - (step.gone ? 1 : 0), step.above,
                       step.gone ? std::optional(number) : std::nullopt);
            refresh(screen);
            const PageRequests asked = pageRequests(server, list);
            EXPECT_EQ(asked.reads, step.reads);
            EXPECT_EQ(asked.sizes, std::set<int>{p}) << "pages of the list's size only";
            if (step.gone) {
                EXPECT_EQ(grid.selectedRow(), list.rowWhenGone) << "no other record stands for the one gone";
                // The next step clicks a row of its own.
                row = -1;
            } else {
                row += step.above - above;
                EXPECT_EQ(selectedRecord(grid), wanted);
                EXPECT_EQ(grid.selectedRow(), row);
                EXPECT_TRUE(rowInView(grid));
            }
            above = step.above;
        }
        closeList(list);
    }
}

// A server that pages otherwise than asked, the record on page 2 of the two pages held and 30 rows added
// above it: one that repeats its first page whatever is asked, or whose count says more than its pages
// bring, ends the reading at the first page that brings nothing new, and one that keeps pages of half the
// size at its first page; one that sends twice as many rows has the record found in its pages. Pages of
// the list's size are asked all the same.
TEST_P(PagedRefreshTest, AServerThatRepeatsEndsCutsOrGrowsItsPages) {
    const int above = 30;
    struct Case {
        const char *name;
        int rows;     // a page's rows, as the server pages them
        bool repeats; // page 1 whatever is asked
        int listEnds; // where the pages end, whatever the count says; 0 for none
        int reads;
        int fewest; // the reads the server may have had of them: pages still on their way are dropped
        bool found; // the record is among the rows sent
    };
    for (const char *name : {"sales invoices", "items"}) {
        const PagedList &list =
            *std::find_if(pagedLists().begin(), pagedLists().end(),
                          [name](const PagedList &l) { return l.name == std::string(name); });
        SCOPED_TRACE(list.name);
        current = &list;
        const int p = list.pageSize;
        listed = 2 * p - 1;
        const int row = 2 * p - 10;
        const std::vector<Case> cases = {
            {"as asked", p, false, 0, 3, 3, true},
            {"repeated", p, true, 0, 3, 2, false},
            {"ended", p, false, p, 3, 2, false},
            {"cut to half", p / 2, false, 0, 3, 1, false},
            {"grown to twice", 2 * p, false, 0, 3, 2, true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            servePages(server, list, listed, 0);
            ui::ScreenController *screen = openAt(list, 2, row);
            ASSERT_TRUE(screen);
            ui::Grid &grid = keptGrid(screen);
            const QString wanted = QString::fromStdString(list.prefix) + QString::number(1001 + row);
            ASSERT_EQ(selectedRecord(grid), wanted);

            const int total = listed + above;
            server.servePages(list.path, [&list, c, total, above](int page, int) {
                const int first = c.repeats ? 0 : (std::max(page, 1) - 1) * c.rows;
                const int end = std::min({first + c.rows, total, c.listEnds > 0 ? c.listEnds : total});
                std::string records;
                for (int at = first; at < end; ++at)
                    records += (records.empty() ? "" : ",") + list.record(1001 + at - above);
                return list.body(c.listEnds > 0 ? 10'000 : total, records);
            });
            refresh(screen);
            EXPECT_FALSE(screen->isBusy);
            const PageRequests asked = pageRequests(server, list);
            EXPECT_LE(refreshReads, c.reads);
            EXPECT_GE(refreshReads, c.fewest);
            EXPECT_EQ(asked.sizes, std::set<int>{p});
            if (c.found) {
                EXPECT_EQ(selectedRecord(grid), wanted);
                EXPECT_EQ(grid.selectedRow(), row + above);
                EXPECT_TRUE(rowInView(grid));
            } else {
                EXPECT_EQ(grid.selectedRow(), -1) << "a record gone is not selected";
            }
            closeList(list);
        }
    }
}

// The record chosen on page 3 of the three pages held, of a list of fifty: rows added above it (half a
// page, a page and a half, ten pages), the record gone, and a server that repeats its first page, sends a
// row a page or twice the rows asked. The refresh reads on while the record can still stand further down
// (its old row and the rows read that the list did not hold) and stops there; found, it is chosen and in
// view, Open at hand; not found, nothing is chosen, the rows that stood beside it stay where they stood in
// view, and the list says the record is no longer listed. Every list says so of a record gone.
TEST_P(PagedRefreshTest, TheRefreshReadsOnAsFarAsTheRecordCanStandAndSaysWhenItIsGone) {
    enum class Paging { asked, repeated, oneRow, twice };
    struct Case {
        const char *name;
        double pagesAbove; // rows added above the record, in pages of the list
        bool gone;
        Paging paging;
        int reads;  // the pages asked
        int fewest; // of them, those the server surely had: pages still on their way once the reading ends
                    // are dropped, some before they are sent
        bool found;
    };
    const std::vector<Case> cases = {
        {"half a page above", 0.5, false, Paging::asked, 4, 4, true},
        {"a page and a half above", 1.5, false, Paging::asked, 5, 5, true},
        {"ten pages above", 10, false, Paging::asked, 13, 13, true},
        {"gone", 0, true, Paging::asked, 4, 3, false},
        {"gone, a page and a half above", 1.5, true, Paging::asked, 5, 5, false},
        {"page 1 repeated", 1.5, false, Paging::repeated, 4, 2, false},
        {"a row a page", 1.5, false, Paging::oneRow, 4, 1, false},
        {"twice the rows asked", 1.5, false, Paging::twice, 4, 3, true},
    };
    const QString goneWord = kit::Texts::shared()(u"list.selectedGone");
    // Serves the list's records numbered from 1001 - above, less the one gone, paged as the case says.
    const auto serve = [this](const PagedList &list, int total, int above, std::optional<int> gone,
                              Paging paging) {
        std::vector<int> numbers;
        for (int at = 0; at < total; ++at)
            if (1001 + at - above != gone)
                numbers.push_back(1001 + at - above);
        server.servePages(list.path, [&list, numbers, paging](int page, int size) {
            const int asked = size > 0 ? size : list.pageSize;
            const int rows = paging == Paging::oneRow ? 1 : paging == Paging::twice ? 2 * asked : asked;
            const int first = paging == Paging::repeated ? 0 : (std::max(page, 1) - 1) * rows;
            std::string records;
            for (int at = first; at < std::min(first + rows, int(numbers.size())); ++at)
                records += (records.empty() ? "" : ",") + list.record(numbers[at]);
            return list.body(int(numbers.size()), records);
        });
    };
    const auto named = [](const char *name) -> const PagedList & {
        return *std::find_if(pagedLists().begin(), pagedLists().end(),
                             [name](const PagedList &l) { return l.name == std::string(name); });
    };
    struct Run {
        const PagedList *list;
        Case c;
        const char16_t *open; // the command that opens the record chosen; none: not looked at
    };
    std::vector<Run> runs;
    for (const auto &[name, open] :
         {std::pair{"journals", u"open"}, std::pair{"sales invoices", u"open"}, std::pair{"items", u"item"}})
        for (const Case &c : cases)
            runs.push_back({&named(name), c, open});
    for (const PagedList &list : pagedLists())
        if (std::none_of(runs.begin(), runs.end(), [&list](const Run &run) { return run.list == &list; }))
            runs.push_back({&list, cases[4], nullptr});
    for (const Run &run : runs) {
        const PagedList &list = *run.list;
        const Case &c = run.c;
        SCOPED_TRACE(std::string(list.name) + ", " + c.name);
        current = &list;
        const int p = list.pageSize;
        listed = 50 * p;
        const int row = 2 * p + p / 2;
        const int above = int(c.pagesAbove * p);
        serve(list, listed, 0, std::nullopt, Paging::asked);
        ui::ScreenController *screen = openAt(list, 3, row);
        ASSERT_TRUE(screen);
        ui::Grid &grid = keptGrid(screen);
        QTableView *table = grid.table();
        const int number = 1001 + row;
        const QString wanted = QString::fromStdString(list.prefix) + QString::number(number);
        ASSERT_EQ(selectedRecord(grid), wanted);
        const int besideY = table->rowViewportPosition(row - 1);

        serve(list, listed + above - (c.gone ? 1 : 0), above, c.gone ? std::optional(number) : std::nullopt,
              c.paging);
        refresh(screen);
        const PageRequests asked = pageRequests(server, list);
        EXPECT_LE(refreshReads, c.reads);
        EXPECT_GE(refreshReads, c.fewest);
        EXPECT_EQ(asked.sizes, std::set<int>{p}) << "pages of the list's size only";
        const std::optional<ui::Command> open =
            run.open ? command(*screen, QString::fromUtf16(run.open)) : std::nullopt;
        ASSERT_EQ(open.has_value(), run.open != nullptr);
        if (c.found) {
            EXPECT_EQ(selectedRecord(grid), wanted);
            EXPECT_EQ(grid.selectedRow(), row + above);
            EXPECT_TRUE(rowInView(grid));
            EXPECT_TRUE(!open || open->isEnabled());
            EXPECT_EQ(screen->message->text(), QString());
        } else {
            EXPECT_EQ(grid.selectedRow(), list.rowWhenGone) << "no other record stands for the one gone";
            EXPECT_EQ(screen->message->text(), goneWord);
            if (list.rowWhenGone < 0) {
                EXPECT_TRUE(!open || !open->isEnabled());
                if (c.paging == Paging::asked) {
                    EXPECT_EQ(table->rowViewportPosition(row - 1 + above), besideY)
                        << "the rows beside the record stay where they stood";
                }
            }
            if (c.gone && c.pagesAbove > 1 && list.name == std::string("journals"))
                saveScreenshot(app->main, u"paged-refresh-gone"_s);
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
