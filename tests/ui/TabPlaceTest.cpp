// A report the user scrolled sideways and down, a row chosen at its far side, is where the user left it when
// another tab was shown and its tab comes back: the same columns, the same rows, the same cell current, so
// that the next arrow key moves from there; so is its copy after a language switch, and a list's. A refresh
// that brings other rows keeps the account chosen.
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "ui/FocusTyping.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;

namespace {

// A trial balance of 200 accounts whose figures run to hundreds of billions on both sides (a side of zeros
// would give its room away).
std::string longTrial() {
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        rows += std::string(i ? "," : "") + R"({"accountId":"x)" + n + R"(","code":"1.)" + n +
                R"(","nameAr":"حساب )" + n + R"(","nameEn":"Account )" + n +
                R"(","level":2,"isGroup":false,"openingDebit":"987654321000.125",)"
                R"("openingCredit":"123456789000.5","debit":"213725685)" +
                n +
                R"(000.5","credit":"98765432000.25","closingDebit":"261090264000.5",)"
                R"("closingCredit":"76543210000.75"})";
    }
    return R"({"from":"2026-01-01","to":"2026-12-31","openingDebit":"0","openingCredit":"0","debit":"0",)"
           R"("credit":"0","closingDebit":"0","closingCredit":"0","rows":[)" +
           rows + "]}";
}

// A trial balance of the accounts, by id and code, with no figures.
std::string trialOf(const std::vector<std::pair<std::string, std::string>> &accounts) {
    std::string rows;
    for (const auto &[id, code] : accounts)
        rows += std::string(rows.empty() ? "" : ",") + R"({"accountId":")" + id + R"(","code":")" + code +
                R"(","nameAr":"حساب )" + code + R"(","nameEn":"Account )" + code +
                R"(","level":1,"isGroup":false,"openingDebit":"0","openingCredit":"0","debit":"1",)"
                R"("credit":"0","closingDebit":"1","closingCredit":"0"})";
    return R"({"from":"2026-01-01","to":"2026-12-31","openingDebit":"0","openingCredit":"0","debit":"0",)"
           R"("credit":"0","closingDebit":"0","closingCredit":"0","rows":[)" +
           rows + "]}";
}

// The place the user sees: how far sideways and down, the row chosen and the current cell's column.
struct Place {
    int sideways;
    int down;
    int chosen;
    int column;
    bool operator==(const Place &) const = default;
};

// The column at the reading side's edge of a table's view.
int leadingColumn(const QTableView *table) {
    const int edge = table->layoutDirection() == Qt::RightToLeft ? table->viewport()->width() - 2 : 1;
    return table->columnAt(edge);
}

// A page of sales invoices numbered from 1001, their ids i1001 on.
std::string salesPage(int count) {
    std::string items;
    for (int n = 1001; n < 1001 + count; ++n)
        items += std::string(items.empty() ? "" : ",") + R"({"id":"i)" + std::to_string(n) +
                 R"(","kind":"sale","status":"posted","date":"2026-03-15","number":)" + std::to_string(n) +
                 R"(,"storeId":"s1","paymentMode":"cash","total":"100","discountAmount":"0","net":"100",)"
                 R"("tax":"0","grandTotal":"100","author":"Sam","createdAt":"2026-03-15T08:00:00Z"})";
    return R"({"totalCount":)" + std::to_string(count) +
           R"(,"net":"0","tax":"0","grandTotal":"0","items":[)" + items + "]}";
}

void PrintTo(const Place &place, std::ostream *out) {
    *out << "sideways " << place.sideways << ", down " << place.down << ", row " << place.chosen
         << ", column " << place.column;
}

} // namespace

class TabPlaceTest : public ShellFixture {
protected:
    TabPlaceTest() : ShellFixture(u"tabPlace"_s) {}
};

UI_BOTH_LANGUAGES(TabPlaceTest);

TEST_P(TabPlaceTest, AReportShownAgainIsWhereTheUserLeftIt) {
    server.companyReplies["/reports/trial-balance"] = longTrial();
    openCompany();
    app->main->resize(900, 700);
    settleLayout(app->main);
    auto *trial =
        qobject_cast<ui::TrialBalanceController *>(openInOwnTab(*app, ui::ScreenKind::trialBalance));
    ASSERT_TRUE(trial);
    settleScreen(*trial);
    QTest::keyClick(trial->toField, Qt::Key_Return);
    spinUntil([&] { return trial->table.rows.size() > 200 && !trial->isBusy; }, 5000);
    settleLayout(app->main);
    QTableView *table = trial->table.table();
    QScrollBar *sideways = table->horizontalScrollBar(), *down = table->verticalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the report is wider than its view";
    const auto place = [&] {
        return Place{sideways->value(), down->value(), trial->table.selectedRow(),
                     table->currentIndex().column()};
    };

    // The user scrolls to the far side and down, and clicks a row there.
    turnWheel(table->viewport(), -12);
    for (int notch = 0; notch < 10; ++notch) {
        const QPoint at = table->viewport()->rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(table->viewport()->mapToGlobal(at)), QPoint(), QPoint(-120, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
    }
    const QPoint onRow(table->viewport()->width() / 2, table->viewport()->height() / 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onRow);
    settleLayout(app->main);
    const Place left = place();
    ASSERT_GT(left.sideways, 0);
    ASSERT_GT(left.down, 0);
    ASSERT_EQ(left.chosen, table->rowAt(onRow.y()));
    ASSERT_GT(left.chosen, 0);
    ASSERT_EQ(left.column, table->columnAt(onRow.x()));
    ASSERT_GT(left.column, 0);
    ui::Tab *reportTab = app->tab;

    struct Case {
        const char *name;
        Qt::KeyboardModifiers away, back;
    };
    const Case cases[] = {
        {"a new tab (Ctrl+T), then back (Ctrl+Shift+Tab)", Qt::ControlModifier,
         Qt::ControlModifier | Qt::ShiftModifier},
        {"the next tab (Ctrl+Tab), then back (Ctrl+Tab)", Qt::ControlModifier, Qt::ControlModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        press(c.away == c.back ? Qt::Key_Tab : Qt::Key_T, c.away);
        spinUntil([&] { return app->tab != reportTab && !table->isVisible(); }, 3000);
        ASSERT_NE(app->tab, reportTab);
        press(Qt::Key_Tab, c.back);
        spinUntil([&] { return app->tab == reportTab && table->isVisible(); }, 3000);
        ASSERT_EQ(app->tab, reportTab);
        settleLayout(app->main);
        EXPECT_EQ(place(), left);
        // The first arrow key moves from the cell the user clicked, the view staying on its columns.
        ASSERT_TRUE(table->hasFocus());
        keyAtFocus(Qt::Key_Down);
        settleLayout(app->main);
        EXPECT_EQ(sideways->value(), left.sideways);
        EXPECT_EQ(trial->table.selectedRow(), left.chosen + 1);
        EXPECT_EQ(table->currentIndex().column(), left.column);
        keyAtFocus(Qt::Key_Up);
        settleLayout(app->main);
        ASSERT_EQ(trial->table.selectedRow(), left.chosen);
    }
    saveScreenshot(app->main, u"report-tab-shown-again"_s);
}

// The trial balance refreshed with other rows (zero balances shown or hidden) keeps the account chosen, and
// none where it is no longer listed: the statement never opens another account.
TEST_P(TabPlaceTest, ARefreshKeepsTheAccountChosenNotItsRow) {
    const std::vector<std::pair<std::string, std::string>> plain = {
        {"a1", "1"}, {"a2", "2"}, {"a3", "3"}, {"a31", "3.1"}};
    server.companyReplies["/reports/trial-balance"] = trialOf(plain);
    openCompany();
    app->main->resize(1200, 700);
    auto *trial =
        qobject_cast<ui::TrialBalanceController *>(openInOwnTab(*app, ui::ScreenKind::trialBalance));
    ASSERT_TRUE(trial);
    settleScreen(*trial);
    const auto refresh = [&] {
        QTest::keyClick(trial->toField, Qt::Key_Return);
        spinUntil([&] { return trial->table.rows.size() > 0 && !trial->isBusy; }, 5000);
        settleLayout(app->main);
    };
    refresh();
    QTableView *table = trial->table.table();
    const struct {
        const char *name;
        std::vector<std::pair<std::string, std::string>> rows;
        std::optional<QString> chosen;
    } cases[] = {
        {"a row comes before it",
         {{"a1", "1"}, {"a11", "1.1"}, {"a2", "2"}, {"a3", "3"}, {"a31", "3.1"}},
         u"a3"_s},
        {"a row before it goes", {{"a1", "1"}, {"a3", "3"}, {"a31", "3.1"}}, u"a3"_s},
        {"it goes", {{"a1", "1"}, {"a2", "2"}, {"a31", "3.1"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.companyReplies["/reports/trial-balance"] = trialOf(plain);
        refresh();
        const QRect three = table->visualRect(table->model()->index(2, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, three.center());
        ASSERT_EQ(trial->selectedKey(), u"a3"_s);
        server.companyReplies["/reports/trial-balance"] = trialOf(c.rows);
        refresh();
        EXPECT_EQ(trial->selectedKey(), c.chosen);
        if (!c.chosen) {
            EXPECT_EQ(trial->table.selectedRow(), -1) << "no other account stands in its place";
        }
    }
}

// Ctrl+Shift+L rebuilds the report as a copy in the other language: the copy selects the account chosen, in
// view, on the columns the user scrolled to, so that the statement (F12) is the chosen account's.
TEST_P(TabPlaceTest, ASwitchKeepsTheReportsChosenAccountAndSidewaysPlace) {
    server.companyReplies["/reports/trial-balance"] = longTrial();
    openCompany();
    app->main->resize(900, 700);
    settleLayout(app->main);
    auto *trial =
        qobject_cast<ui::TrialBalanceController *>(openInOwnTab(*app, ui::ScreenKind::trialBalance));
    ASSERT_TRUE(trial);
    settleScreen(*trial);
    QTest::keyClick(trial->toField, Qt::Key_Return);
    spinUntil([&] { return trial->table.rows.size() > 200 && !trial->isBusy; }, 5000);
    settleLayout(app->main);
    QTableView *table = trial->table.table();
    turnWheel(table->viewport(), -12);
    for (int notch = 0; notch < 8; ++notch) {
        const QPoint at = table->viewport()->rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(table->viewport()->mapToGlobal(at)), QPoint(), QPoint(-120, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
    }
    const QPoint onRow(table->viewport()->width() / 2, table->viewport()->height() / 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onRow);
    settleLayout(app->main);
    const std::optional<QString> chosen = trial->selectedKey();
    ASSERT_TRUE(chosen);
    ASSERT_GT(trial->table.selectedRow(), 10) << "a row far down";
    const int leading = leadingColumn(table);
    ASSERT_GT(leading, 0) << "scrolled sideways";

    const kit::Language before = kit::Texts::shared().language();
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(kit::Texts::shared().language(), before.other());
    auto *copy = qobject_cast<ui::TrialBalanceController *>(app->topScreen());
    ASSERT_TRUE(copy && copy != trial);
    spinUntil([&] { return copy->table.rows.size() > 200 && !copy->isBusy; }, 5000);
    settleLayout(app->main);
    QTableView *again = copy->table.table();
    EXPECT_EQ(copy->selectedKey(), chosen);
    EXPECT_TRUE(again->viewport()->rect().intersects(
        again->visualRect(again->model()->index(copy->table.selectedRow(), leading))))
        << "the row chosen is in view";
    // The copy's columns take the widths of its language: where the columns it was scrolled to start past
    // its last page, that page shows them.
    QScrollBar *sideways = again->horizontalScrollBar();
    EXPECT_GT(sideways->value(), 0) << "not back at the reading start";
    EXPECT_TRUE(leadingColumn(again) == leading || sideways->value() >= sideways->maximum() - 20)
        << "the columns the user scrolled to: " << sideways->value() << " of " << sideways->maximum();
    EXPECT_TRUE(again->viewport()->rect().intersects(
        again->visualRect(again->model()->index(copy->table.selectedRow(), leading))))
        << "the column in view";
    saveScreenshot(app->main, u"report-copy-after-switch"_s);
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

// The sales list comes back from a switch on the invoice the user chose, not on its first.
TEST_P(TabPlaceTest, ASwitchKeepsTheListsChosenInvoice) {
    server.companyReplies["/invoices"] = salesPage(40);
    openCompany();
    app->main->resize(1200, 700);
    settleLayout(app->main);
    app->openInvoiceList(Components::Schemas::InvoiceKind::sale, false, false);
    auto *list = qobject_cast<ui::InvoiceListController *>(app->topScreen());
    ASSERT_TRUE(list);
    spinUntil([&] { return list->grid.rows.size() == 40 && !list->isBusy; }, 5000);
    settleLayout(app->main);
    QTableView *table = list->grid.table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(6, 0)).center());
    ASSERT_EQ(list->grid.selectedRow(), 6);
    ASSERT_EQ(list->items[6].id, u"i1007"_s);

    const kit::Language before = kit::Texts::shared().language();
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(kit::Texts::shared().language(), before.other());
    auto *copy = qobject_cast<ui::InvoiceListController *>(app->topScreen());
    ASSERT_TRUE(copy && copy != list);
    spinUntil([&] { return copy->grid.rows.size() == 40 && !copy->isBusy; }, 5000);
    settleLayout(app->main);
    const int row = copy->grid.selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(copy->items[row].id, u"i1007"_s);
    saveScreenshot(app->main, u"list-copy-after-switch"_s);
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

namespace {

// A page of 60 items, their ids i1 on.
std::string itemsPage() {
    std::string items;
    for (int n = 1; n <= 60; ++n)
        items += std::string(items.empty() ? "" : ",") + R"({"id":"i)" + std::to_string(n) +
                 R"(","version":1,"code":")" + std::to_string(n) + R"(","name":"صنف )" + std::to_string(n) +
                 R"(","nameEn":"Item )" + std::to_string(n) + R"(","isActive":true,"prices":{"sale":"1.5"}})";
    return R"({"totalCount":60,"items":[)" + items + "]}";
}

// The record of the row at the top of a list's view.
QString topRecord(ui::Grid &grid) {
    const int row = grid.table()->rowAt(0);
    return row >= 0 && grid.recordKey ? grid.recordKey(row).toString() : QString();
}

} // namespace

// A list wheeled down with no row chosen comes back from a switch where it was, still with none chosen: the
// items' list and the sales list alike.
TEST_P(TabPlaceTest, ASwitchKeepsAListScrolledWithNothingChosen) {
    const struct {
        const char *name;
        void (*open)(ui::AppController &);
        ui::Grid &(*grid)(ui::ScreenController &);
    } lists[] = {
        {"items", [](ui::AppController &shell) { shell.openItemList(); },
         [](ui::ScreenController &list) -> ui::Grid & { return *list.keptGrids().first(); }},
        {"sales",
         [](ui::AppController &shell) {
             shell.openInvoiceList(Components::Schemas::InvoiceKind::sale, false, false);
         },
         [](ui::ScreenController &list) -> ui::Grid & { return *list.keptGrids().first(); }},
    };
    server.companyReplies["/items"] = itemsPage();
    server.companyReplies["/invoices"] = salesPage(60);
    openCompany();
    app->main->resize(900, 560);
    settleLayout(app->main);
    for (const auto &each : lists) {
        SCOPED_TRACE(each.name);
        each.open(*app);
        ui::ScreenController *list = app->topScreen();
        ASSERT_TRUE(list);
        ui::Grid &grid = each.grid(*list);
        spinUntil([&] { return grid.rows.size() == 60 && !list->isBusy; }, 5000);
        settleLayout(app->main);
        QTableView *table = grid.table();
        // The row the list chose as it opened let go with a Control-click.
        if (const int chosen = grid.selectedRow(); chosen >= 0)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              table->visualRect(table->model()->index(chosen, 0)).center());
        turnWheel(table->viewport(), -6);
        settleLayout(app->main);
        const int down = table->verticalScrollBar()->value();
        ASSERT_GT(down, 0) << "wheeled down";
        ASSERT_EQ(grid.selectedRow(), -1) << "nothing chosen";
        const QString top = topRecord(grid);

        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        ui::ScreenController *copy = app->topScreen();
        ASSERT_TRUE(copy && copy != list);
        ui::Grid &again = each.grid(*copy);
        spinUntil([&] { return again.rows.size() == 60 && !copy->isBusy; }, 5000);
        settleLayout(app->main);
        EXPECT_EQ(again.selectedRow(), -1) << "none chosen still";
        EXPECT_EQ(again.table()->selectionModel()->selectedRows().size(), 0);
        EXPECT_EQ(topRecord(again), top) << "the rows in view where they were";
        saveScreenshot(app->main, u"list-scrolled-copy-"_s + QLatin1String(each.name));
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        spinUntil([&] { return !app->topScreen()->isBusy; }, 5000);
    }
}
