// The sale and the counter at the smallest window: a line typed whose item the page's foot says is on a line
// already, or will be left below its reorder level, stays where its keys brought it, the lines' headings
// and the header over it in view, rather than scrolled to the view's top edge for the foot to show.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/ShellTestSupport.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace {

class TypedRowPlaceTest : public BothLanguages {};
UI_BOTH_LANGUAGES(TypedRowPlaceTest);

QScrollArea *pageOf(LockedShell &shell) {
    return shell.app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
}

// Whether the lines' headings show whole in the page's view.
bool headingsInView(LockedShell &shell, ui::InvoiceController *sale) {
    const QHeaderView *heading = sale->table->horizontalHeader();
    const QWidget *view = pageOf(shell)->viewport();
    const QRect place(heading->mapTo(view, QPoint()), heading->size());
    return place.top() >= 0 && place.bottom() < view->height();
}

// Nine items, each with 8 at hand and a reorder level of 10: every line typed leaves it below that level.
void lowItems(LockedShell &shell) {
    for (int item = 1; item <= 9; ++item) {
        const std::string id = "i" + std::to_string(10 + item);
        const std::string code = "K" + std::to_string(item);
        shell.company.items[code] =
            R"({"id":")" + id + R"(","number":1,"version":1,"card":{"code":")" + code +
            R"(","name":"مسامير","nameEn":"Nails","kind":"ready","unitId":"u1","prices":{"purchase":"2",)"
            R"("sale":"3","taxPercent":"16","reorderLevel":"10"}},"codes":[],"purchaseWithTax":"2.32"})";
        shell.company.data.reply("GET " + stockBase + "/invoices/item/" + id,
                                 ScriptedReply::json(200, R"({"available":"8","discount":"0",)"
                                                          R"("discountIsPercent":false,"offers":[]})"));
    }
}

} // namespace

// Lines typed into each, the later ones items already on an earlier line, which the page's foot says: the
// sale's code and Tab through the line, the counter's scans. The page scrolls no further than the
// line's cell needs, the lines' headings staying in view.
TEST_P(TypedRowPlaceTest, ALineTypedKeepsTheHeadingsInViewWhileTheFootSaysItIsOnALineAlready) {
    LockedShell shell;
    narrowWithSidebar(*shell.app);
    ASSERT_EQ(shell.app->main->size(), QSize(900, 560));
    for (const bool counter : {false, true}) {
        SCOPED_TRACE(counter ? "the counter" : "the sale");
        auto *sale = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, counter)));
        spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
        settleLayout(shell.app->main);
        QScrollArea *page = pageOf(shell);
        ASSERT_TRUE(page);
        ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page is taller than its view";
        const int code = int(sale->columns().indexOf(C::code));
        const int lines = counter ? 4 : 3;
        for (int line = 0; line < lines; ++line) {
            SCOPED_TRACE(line);
            if (line == 0) {
                const QRect cell = sale->table->visualRect(sale->table->model()->index(0, code));
                QTest::mouseClick(sale->table->viewport(), Qt::LeftButton, {}, cell.center());
            }
            typeText(QApplication::focusWidget(), line % 2 ? u"B2"_s : u"A1"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            spinUntil([&] { return !sale->isLookingUp(); }, 3000);
            settleLayout(shell.app->main);
            // The sale's keys go on through the line's cells with Tab to the next line's code.
            for (int tab = 0;
                 !counter && tab < 12 && focusedCell(*sale) != ui::CellPosition{C::code, line + 1}; ++tab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settleLayout(shell.app->main);
            }
            saveScreenshot(shell.app->main,
                           u"typed-row-"_s + (counter ? u"counter-"_s : u"sale-"_s) + QString::number(line));
            QWidget *typed = QApplication::focusWidget();
            ASSERT_TRUE(typed && sale->isAncestorOf(typed));
            EXPECT_TRUE(ui::showsWhole(typed)) << "the cell being typed in view";
            EXPECT_TRUE(headingsInView(shell, sale)) << "scrolled to " << page->verticalScrollBar()->value();
        }
        EXPECT_EQ(sale->message->text(),
                  kit::Texts::shared().error(
                      kit::ServerError(u"client.itemTwice"_s, {{u"line"_s, counter ? u"2"_s : u"1"_s}})))
            << "the foot says the item is on a line already";
    }
}

// Lines typed at the smallest window, the sidebar closed and open, whose items each fall below their reorder
// level, which the page's foot says: the sale's code, Return, a quantity and Tab through the line (the
// quantity's warning said as the Tab leaves it), the counter's scans. After every key the lines' headings
// and the customer over them stay in view, the foot too far below to come with them.
TEST_P(TypedRowPlaceTest, LinesTypedBelowTheirReorderLevelKeepTheHeadingsAndTheHeaderInView) {
    LockedShell shell;
    lowItems(shell);
    for (const bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar ? "the sidebar open" : "the sidebar closed");
        if (sidebar) {
            narrowWithSidebar(*shell.app);
        } else {
            shell.app->main->resize(900, 560);
            settleLayout(shell.app->main);
        }
        ASSERT_EQ(shell.app->main->size(), QSize(900, 560));
        for (const bool counter : {false, true}) {
            SCOPED_TRACE(counter ? "the counter" : "the sale");
            auto *sale = static_cast<ui::InvoiceController *>(shell.push(
                new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, counter)));
            spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
            settleLayout(shell.app->main);
            QScrollArea *page = pageOf(shell);
            ASSERT_TRUE(page);
            const auto inView = [&](const char *after) {
                SCOPED_TRACE(after);
                QWidget *typed = QApplication::focusWidget();
                ASSERT_TRUE(typed && sale->isAncestorOf(typed));
                EXPECT_TRUE(ui::showsWhole(typed)) << "the cell being typed in view";
                EXPECT_TRUE(headingsInView(shell, sale))
                    << "scrolled to " << page->verticalScrollBar()->value();
                EXPECT_TRUE(ui::showsWhole(sale->partyField)) << "the customer over the lines in view";
            };
            const int code = int(sale->columns().indexOf(C::code));
            const QRect cell = sale->table->visualRect(sale->table->model()->index(0, code));
            QTest::mouseClick(sale->table->viewport(), Qt::LeftButton, {}, cell.center());
            for (int line = 0; line < 9; ++line) {
                SCOPED_TRACE(line);
                typeText(QApplication::focusWidget(), u"K"_s + QString::number(line + 1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                spinUntil([&] { return !sale->isLookingUp(); }, 3000);
                settleLayout(shell.app->main);
                inView("the code's Return");
                if (counter)
                    continue;
                ASSERT_EQ(focusedCell(*sale), (ui::CellPosition{C::quantity, line}));
                typeText(QApplication::focusWidget(), u"1"_s);
                for (int tab = 0; tab < 12 && focusedCell(*sale) != ui::CellPosition{C::code, line + 1};
                     ++tab) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    settleLayout(shell.app->main);
                    inView("a Tab");
                }
            }
            saveScreenshot(shell.app->main, u"typed-row-low-"_s + (counter ? u"counter"_s : u"sale"_s) +
                                                (sidebar ? u"-sidebar"_s : QString()));
            EXPECT_EQ(sale->message->text(), kit::Texts::shared().error(kit::ServerError(
                                                 u"client.belowMinimum"_s, {{u"left"_s, u"7.000"_s}})))
                << "the foot says the item will be left below its reorder level";
        }
    }
}
