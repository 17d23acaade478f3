// The order-by-sales report over the loopback server: the required quantity and the period, a corrected
// quantity in the grid with its totals, the reorder file's items, and the supplier order it becomes, with
// its party only when every row ordered names one supplier.
#include "AccountingUI/sales/OrderBySalesController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/OrderDraft.h"
#include "AccountingUI/framework/StockOptionsView.h"
#include "ui/StockSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// One row of the stock report as JSON text, joined from pieces so a test varies just what the
// rules depend on. `sold` also fills `totalOut` and `available` also fills `current`, so the
// figures agree. The prices are the same in every row, 0.333 to buy and 0.5 to sell, which lets a
// test work out its totals by hand.
std::string row(const std::string &id, const std::string &code, const std::string &en,
                const std::string &sold, const std::string &available, const std::string &supplier) {
    // The supplier's piece carries its own trailing comma, so the object stays valid JSON with it
    // or without it. An id other than a21 and a22, the empty one too, leaves the key out
    // altogether, which is how a row without a supplier is made.
    const std::string named =
        supplier == "a21"
            ? R"("supplier":{"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers"},)"
        : supplier == "a22"
            ? R"("supplier":{"id":"a22","code":"2.2","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
            : "";
    return "{" + named + R"("itemId":")" + id + R"(","code":")" + code + R"(","name":"صنف )" + code +
           R"(","nameEn":")" + en +
           R"(","unit":"حبة","reorderLevel":"0","purchasePrice":"0.333","purchaseWithTax":"0.4","cost":"0.3",)"
           R"("salePrice":"0.5","wholesalePrice":"0","taxPercent":"16","carriedForward":"0","counted":"0",)"
           R"("purchased":"0","in":"0","totalIn":"0","sold":")" +
           sold + R"(","out":"0","disposed":"0","totalOut":")" + sold + R"(","available":")" + available +
           R"(","laterIn":"0","laterOut":"0","current":")" + available + R"(","value":"0"})";
}

// Orders handed to the shell.
class OrderShell : public ScreenStack {
public:
    // Appended in the order they are made. The list outlives a single screen, so a test that opens
    // several clears it in between.
    QList<kit::OrderDraft> orders;
    void openOrder(const kit::OrderDraft &draft) override { orders.append(draft); }
};

} // namespace

// Both rules are called on the class itself, with no screen and no server, so a failure here is
// one of arithmetic and not of loading.
TEST(OrderBySalesRules, TheRequiredQuantityAndThePeriod) {
    // What is required is sold × wanted − available, held at zero. The second case gives 7.5 × 1.5
    // = 11.25, less 1 is 10.25; the first gives 10 − 12 = −2 and so 0.
    const struct {
        const char *sold, *available, *wanted, *required;
    } quantities[] = {
        {"10", "12", "1", "0"},       // never below zero
        {"7.5", "1", "1.5", "10.25"}, // not whole
        {"2", "0", "3", "6"},
    };
    for (const auto &c : quantities) {
        SCOPED_TRACE(c.sold);
        S::StockRow stock;
        stock.sold = QString::fromLatin1(c.sold);
        stock.available = QString::fromLatin1(c.available);
        EXPECT_EQ(OrderBySalesController::requiredOf(stock, kit::Amount::api(QString::fromLatin1(c.wanted))),
                  kit::Amount::api(QString::fromLatin1(c.required)));
    }
    // The period ends today and starts the day after the same date `months` earlier: 18 December
    // less three months is 18 September, so it starts on the 19th. From 31 May there is no 31
    // February to go back to, and the start expected is 1 March in a leap year and in an ordinary
    // one.
    const struct {
        const char *today;
        int months;
        const char *from;
    } periods[] = {
        {"2026-05-31", 3, "2026-03-01"},
        {"2024-05-31", 3, "2024-03-01"}, // a leap year
        {"2026-12-18", 3, "2026-09-19"},
        {"2026-01-15", 12, "2025-01-16"},
    };
    for (const auto &c : periods) {
        SCOPED_TRACE(c.today);
        const kit::Day::Period period = OrderBySalesController::periodEnding(day(c.today), c.months);
        EXPECT_EQ(period.from, day(c.from));
        EXPECT_EQ(period.to, day(c.today));
    }
}

// Each test sets `rows`, opens the screen, which loads no report yet, and then loads it with a
// wanted count. The server's handler reads `rows` when a request comes in, so the rows must be in
// place before the load.
class OrderBySalesTest : public BothLanguages {
protected:
    // Held by pointer because it is built in SetUp, after the base has done its own set-up, and
    // must be gone before the base tears down.
    std::unique_ptr<StockBooks> company;
    OrderShell shell;
    std::string rows;

    void SetUp() override {
        BothLanguages::SetUp();
        ReportBooks::Setup setup = stockCompany();
        setup.permissions << u"items.view"_s << u"purchases.manage"_s;
        // The piece begins with a comma because it continues a list of accounts. It adds the
        // second supplier, a22, that the rows of two suppliers name.
        setup.moreAccounts = R"(,{"id":"a22","code":"2.2","nameAr":"شركة الأمل","nameEn":"Amal Co",)"
                             R"("type":"supplier","class":"liabilities","isGroup":false,"isActive":true})";
        company = std::make_unique<StockBooks>(setup);
        shell.books = company->data.books;
        company->answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            // Just the report's path is answered here. The count and the totals are fixed whatever
            // `rows` holds; the tests check the rows and what the screen works out from them.
            if (request.path == stockBase + "/stock/report")
                return ScriptedReply::json(
                    200, R"({"count":3,"totalQuantity":"0","totalValue":"0","rows":[)" + rows + "]}");
            return std::nullopt;
        });
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
    // Opens the screen as a user finds it, with its command keys bound and its stores read, but
    // with no report loaded.
    OrderBySalesController *open() {
        auto *screen = new OrderBySalesController(company->data.books, std::nullopt, 1, u"1"_s,
                                                  company->data.books->reportFilter());
        shell.push(screen);
        bindCommandKeys(*screen);
        showWindow(screen, {1280, 600});
        // The stores arrive from the server after the window is shown, so the wait is for more
        // than one in the list; `idle` then lets the rest of the opening finish.
        spinUntil([&] { return screen->store->count() > 1; }, 5000);
        idle(*screen);
        return screen;
    }
    // Loads the report by keyboard, as the wanted count and Return. `days` is empty until a load
    // has succeeded, so on a fresh screen the wait ends with the rows in place; on a screen
    // already loaded it could hold before the new load began.
    void loadWith(OrderBySalesController *screen, const QString &wanted) {
        retype(screen->wantedField, wanted);
        QTest::keyClick(screen->wantedField, Qt::Key_Return);
        spinUntil([&] { return !screen->isBusy && screen->days; }, 5000);
        idle(*screen);
    }
};

TEST_P(OrderBySalesTest, ACorrectedSuggestionGoesToTheFileAndTheOrder) {
    rows = row("i1", "A1", "Nails", "8", "12", "a21") + "," + row("i2", "B2", "Screws", "7.5", "1", "a21") +
           "," + row("i3", "C3", "Bolts", "3", "0", "a21");
    OrderBySalesController *screen = open();
    EXPECT_FALSE(screen->days) << "opening does not load";

    // A wanted count that is no amount, or not above zero, loads nothing.
    for (const QString &bad : {u"x"_s, u"0"_s}) {
        // These come before the first good load on purpose: `days` is still empty, so a load
        // started by a bad count would show.
        retype(screen->wantedField, bad);
        QTest::keyClick(screen->wantedField, Qt::Key_Return);
        settleEvents();
        EXPECT_FALSE(screen->days);
        EXPECT_EQ(screen->message->text(), kit::text(u"error.client.quantityInvalid"));
    }
    loadWith(screen, u"1.5"_s);
    ASSERT_EQ(screen->required.size(), 3);
    // Sold × 1.5 less what is available, row by row: 12 − 12 = 0, 11.25 − 1 = 10.25 and 4.5 − 0 =
    // 4.5. The cells show three decimals.
    EXPECT_EQ(screen->table.rows[0].cells[7], u"0.000"_s);
    EXPECT_EQ(screen->table.rows[1].cells[7], u"10.250"_s);
    EXPECT_EQ(screen->table.rows[2].cells[7], u"4.500"_s);
    EXPECT_NE(lastSentQuery(company->data, stockBase + "/stock/report")
                  .find("to=" + kit::Day::today().iso().toStdString()),
              std::string::npos);

    // The second row corrected in the grid: typing digits on a selected row starts its cell.
    screen->table.select(1);
    // Selecting a row gives some widget the keys, and the first digit typed there opens the cell's
    // editor. That moves the focus, so the Return below asks for the focus widget again instead of
    // using `typing`.
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    typeText(typing, u"12"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(screen->required[1], kit::Decimal(12));
    // Each row's product rounded, then added: 0.333 × 12 = 3.996 and 0.333 × 4.5 = 1.4985 → 1.499.
    EXPECT_EQ(screen->purchase.value->text(), u"5.495"_s);
    // 0.5 × 12 = 6 and 0.5 × 4.5 = 2.25, together 8.25. The first row adds nothing to the money,
    // yet the count below still includes it.
    EXPECT_EQ(screen->sale.value->text(), u"8.250"_s);
    EXPECT_EQ(screen->count.value->text(), u"3"_s);
    saveScreenshot(screen, u"order-by-sales"_s);

    // The file lists every row, those with nothing to order too, as typed.
    std::optional<S::OrderBySales> order = screen->order();
    ASSERT_TRUE(order);
    ASSERT_EQ(order->items.size(), 3);
    // The file carries the plain number, "0" and "12", and not the cell's three decimals.
    EXPECT_EQ(order->items[0].required, u"0"_s);
    EXPECT_EQ(order->items[1].required, u"12"_s);
    EXPECT_EQ(order->to, kit::Day::today().iso());

    // One supplier: the order is theirs, without the row that needs nothing.
    ASSERT_TRUE(runCommand(screen->commands(), u"toOrder"_s));
    settleEvents();
    ASSERT_EQ(shell.orders.size(), 1);
    // A reference into the shell's list, read before the command is run again below.
    const kit::OrderDraft &made = shell.orders.first();
    EXPECT_EQ(made.kind, S::OrderKind::supplierOrder);
    // Nails needs 0 and is left out, so the order's first line is the report's second row, B2.
    ASSERT_EQ(made.goods.lines.size(), 2);
    EXPECT_EQ(made.goods.lines[0].code, u"B2"_s);
    EXPECT_EQ(made.goods.lines[0].quantity, kit::Decimal(12));
    ASSERT_TRUE(made.goods.party);
    EXPECT_EQ(made.goods.party->id, u"a21"_s);

    // Nothing to order: said, no order.
    for (kit::Decimal &each : screen->required)
        each = kit::Decimal();
    // The zeros went straight into `required`, past the cells, so this also shows that the command
    // reads that list at the moment it runs.
    ASSERT_TRUE(runCommand(screen->commands(), u"toOrder"_s));
    settleEvents();
    EXPECT_EQ(shell.orders.size(), 1);
    EXPECT_EQ(screen->message->text(), kit::Texts::shared().error(std::make_exception_ptr(
                                           kit::ServerError(u"client.nothingRequired"_s))));
}

// Each row needs 5 × 1 − 0 = 5, so both are ordered and both have a say in the party. A row
// without a supplier counts against a common party just as a different supplier does.
TEST_P(OrderBySalesTest, AnOrderOfTwoSuppliersOrOfRowsWithoutOneHasNoParty) {
    const struct {
        const char *name;
        std::string second;
    } cases[] = {
        {"two suppliers", "a22"},
        {"a row without a supplier", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rows =
            row("i1", "A1", "Nails", "5", "0", "a21") + "," + row("i2", "B2", "Screws", "5", "0", c.second);
        // The shell is shared by the turns of the loop, and the size checked below is this turn's
        // alone.
        shell.orders.clear();
        OrderBySalesController *screen = open();
        loadWith(screen, u"1"_s);
        ASSERT_TRUE(runCommand(screen->commands(), u"toOrder"_s));
        settleEvents();
        ASSERT_EQ(shell.orders.size(), 1);
        EXPECT_EQ(shell.orders.first().goods.lines.size(), 2);
        EXPECT_FALSE(shell.orders.first().goods.party);
        // Once is enough for the sheet, so just the first case opens it. The wait after Escape
        // matters because the screen is closed right after, and the sheet should be gone by then.
        if (c.second == "a22") {
            // The options sheet over the report.
            ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
            auto *sheet = openSheet<StockOptionsView>(*screen);
            ASSERT_TRUE(sheet);
            saveScreenshot(sheet, u"order-by-sales-options"_s);
            QTest::keyClick(sheet, Qt::Key_Escape);
            spinUntil([&] { return !presentsSheet(screen); }, 3000);
        }
        screen->close();
    }
}

// A figure typed into a Required cell, Return, and the wheel over the table takes the next row's open
// cell out of view: the next figure brings that cell into view before it lands, in the row it is for.
TEST_P(OrderBySalesTest, AFigureForACellScrolledOutOfViewLandsInView) {
    // Thirty-six rows are more than the 600-pixel window shows at once, so there is something to
    // scroll. Each suggests 6 × 1 − 1 = 5, and the codes run from 01001 to 01036.
    rows.clear();
    for (int i = 1; i <= 36; ++i) {
        const std::string code = QString::asprintf("010%02d", i).toStdString();
        rows += (i > 1 ? "," : "") + row("i" + std::to_string(i), code, "Item " + code, "6", "1", "a21");
    }
    OrderBySalesController *screen = open();
    loadWith(screen, u"1"_s);
    ASSERT_EQ(screen->required.size(), 36);
    QTableView *table = screen->table.table();
    ASSERT_TRUE(screen->table.select(4));
    // The 5 is the same as the row's suggestion; it is typed for the sake of the Return, which
    // moves on and opens the next row's cell.
    typeText(QApplication::focusWidget(), u"5"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // From here on `open` is the editor in row 5 and hides the fixture's method of that name. The
    // cast gives null when something other than a line edit has the focus, which the assertion
    // below tests first.
    auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(open && table->viewport()->isAncestorOf(open)) << "the next row's cell is open";
    turnWheel(table->viewport(), -5);
    spinUntil([&] { return !wholeInView(open); }, 2000);
    ASSERT_FALSE(wholeInView(open)) << "the wheel took the open cell out of view";
    // The editor keeps the focus while it is scrolled away, so the key still reaches it. The check
    // that follows looks at the same widget, so it must have come back into view itself.
    typeText(QApplication::focusWidget(), u"8"_s);
    EXPECT_TRUE(wholeInView(open)) << "the figure landed in view";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(screen->required[4], kit::Decimal(5));
    EXPECT_EQ(screen->required[5], kit::Decimal(8));
    // The rest still hold the suggested 5, so an 8 that landed in another row would show here with
    // its index.
    for (int i = 0; i < screen->required.size(); ++i)
        if (i != 4 && i != 5) {
            EXPECT_EQ(screen->required[i], kit::Decimal(5)) << i;
        }
    screen->close();
}

// A figure typed into a Required cell and not left, then F7: the file takes the figure as typed, and once
// its save panel is closed by Escape the cell has the keys again, open with the figure taken, which shows
// formatted and so selected whole, as a cell just entered: the next key replaces it.
TEST_P(OrderBySalesTest, TheCellTypedHasTheKeysBackAfterTheFilesPanel) {
    rows = row("i1", "A1", "Nails", "8", "12", "a21") + "," + row("i2", "B2", "Screws", "7.5", "1", "a21");
    OrderBySalesController *screen = open();
    loadWith(screen, u"1.5"_s);
    ASSERT_EQ(screen->required.size(), 2);
    ASSERT_TRUE(screen->table.select(1));
    typeText(QApplication::focusWidget(), u"12"_s);
    QTableView *table = screen->table.table();
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell && table->viewport()->isAncestorOf(cell)) << "the cell is open";
    // While it is being typed the cell holds the bare "12"; no Return is pressed, so it is F7 that
    // must take the figure.
    ASSERT_EQ(cell->text(), u"12"_s);
    QTest::keyClick(cell, Qt::Key_F7);
    QWidget *panel = nullptr;
    // The condition also stores the panel it finds, so `panel` is set once the wait succeeds and
    // stays null if time runs out.
    spinUntil([&] { return (panel = QApplication::activeModalWidget()) != nullptr; }, 3000);
    ASSERT_TRUE(panel) << "the save panel";
    // Checked with the panel still open: the figure is taken before a file is chosen, and so it
    // does not depend on the panel's outcome.
    EXPECT_EQ(screen->required[1], kit::Decimal(12)) << "the file takes the figure as typed";
    QTest::keyClick(panel->focusWidget() ? panel->focusWidget() : panel, Qt::Key_Escape);
    spinUntil([&] { return !QApplication::activeModalWidget(); }, 3000);
    ASSERT_FALSE(QApplication::activeModalWidget()) << "Escape closed the panel";
    // The focus widget belongs to the active window, so the screen's window is made active before
    // the test asks who has the keys.
    QApplication::setActiveWindow(screen->window());
    spinUntil([&] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; }, 3000);
    // Looked up again instead of using `cell`, since the editor may be another widget by now.
    auto *back = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(back && table->viewport()->isAncestorOf(back)) << "the cell has the keys again";
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(back->text(), u"12.000"_s);
    EXPECT_EQ(back->selectedText(), back->text());
    saveScreenshot(screen, u"order-by-sales-cell-after-the-panel"_s);
    // With the whole text selected the 5 replaces it. Were the cursor merely at the end, the cell
    // would read 12.0005 and the check below would fail.
    typeText(back, u"5"_s);
    QTest::keyClick(back, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(screen->required[1], kit::Decimal(5)) << "the next key replaces the figure";
    screen->close();
}

UI_BOTH_LANGUAGES(OrderBySalesTest);
