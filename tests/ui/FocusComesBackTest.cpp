// Where the user was once a question or a sheet over a sale has gone, through the shell at the smallest
// window with the sidebar: the credit limit's question answered Cancel leaves the page where it stood, the
// current line whole in view; the earlier lines' sheet closed gives the field the user was in its caret
// and selection back, so the next key goes on from there.
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

using C = ui::LineColumn;

class FocusComesBackTest : public BothLanguages {
protected:
    // A sale to the customer 3.1 with five of A1 on its first line, at the smallest window with the
    // sidebar, the focus in the line's price.
    static ui::InvoiceController *saleToTheCustomer(LockedShell &shell) {
        narrowWithSidebar(*shell.app);
        auto *sale = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false)));
        spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
        sale->partyField->setFocus();
        typeAndPress(u"3.1"_s, Qt::Key_Return);
        spinUntil([&] { return !sale->isReadingForDraft() && sale->draft.party; }, 5000);
        EXPECT_TRUE(sale->draft.party);
        sale->textField(C::code, 0)->setFocus();
        typeAndPress(u"A1"_s);
        EXPECT_TRUE(reaches(*sale, C::quantity, 0));
        typeAndPress(u"5"_s);
        tabIntoCell(*sale, {C::price, 0});
        idle(*sale);
        return sale;
    }

    static QScrollArea *page(LockedShell &shell) {
        return shell.app->main->findChild<QScrollArea *>(u"screenScroll"_s);
    }
};
UI_BOTH_LANGUAGES(FocusComesBackTest);

} // namespace

// Ctrl+S over the customer's credit limit, the question answered Cancel as the window takes the keys back:
// the page stands where the user left it and the current cell is whole in view, from an open cell and from
// the table with no cell open; an open cell stays open, the price it took shown selected whole, so that the
// next key types over it.
TEST_P(FocusComesBackTest, TheCreditLimitsQuestionAnsweredLeavesThePageWhereItWas) {
    for (const bool cellOpen : {true, false}) {
        SCOPED_TRACE(cellOpen ? "a cell open" : "the table");
        LockedShell shell;
        shell.answer("POST", "/invoices", {ScriptedReply::error(422, "invoice.overCreditLimit")});
        ui::InvoiceController *sale = saleToTheCustomer(shell);
        QScrollArea *view = page(shell);
        ASSERT_TRUE(view);
        if (!cellOpen) {
            sale->table->setFocus(Qt::OtherFocusReason);
            spinUntil([&] { return sale->table->hasFocus() && !sale->editedField(); }, 3000);
            ASSERT_TRUE(sale->table->hasFocus());
        }
        settleLayout(shell.app->main);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        const QRect cell = sale->table->visualRect(sale->table->currentIndex());
        ASSERT_TRUE(wholeInView(sale->table->viewport(), cell)) << "the current cell is in view";
        // A page whose table's heading is not at its top already.
        ASSERT_GT(sale->table->mapTo(view->widget(), QPoint()).y(), view->verticalScrollBar()->value() + 20);
        const int scrolled = view->verticalScrollBar()->value();
        if (cellOpen)
            typeText(QApplication::focusWidget(), u"4"_s);

        shell.press(Qt::Key_S, Qt::ControlModifier);
        auto *question = qobject_cast<ui::Alert *>(shell_testing::waitForAlert());
        ASSERT_TRUE(question) << "the credit limit is asked about";
        QTest::keyClick(question, Qt::Key_Escape);
        spinUntil([&] { return !shell_testing::shownAlert() && !sale->isBusy; }, 5000);
        // The window manager gives the window the keys back.
        QApplication::setActiveWindow(shell.app->main);
        spinUntil([&] { return sale->isAncestorOf(QApplication::focusWidget()); }, 3000);
        idle(*sale);
        settleLayout(shell.app->main);
        EXPECT_FALSE(sale->message->text().isEmpty()) << "the refusal is said";
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the page moved";
        EXPECT_TRUE(
            wholeInView(sale->table->viewport(), sale->table->visualRect(sale->table->currentIndex())))
            << "the current cell is in view";
        saveScreenshot(shell.app->main, u"credit-limit-cancelled-"_s + (cellOpen ? u"cell"_s : u"table"_s));
        if (cellOpen) {
            auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(open && sale->cellPosition(open) == (ui::CellPosition{C::price, 0}))
                << "the cell stays open through the question";
            EXPECT_EQ(open->selectedText(), open->text()) << "the price taken, shown again, selected whole";
            typeText(open, u"6"_s);
            EXPECT_EQ(open->text(), u"6"_s) << "the next key types over it";
        }
    }
}

// F1 from the customer's field, its caret within the code or part of it selected: Escape closes the
// sheet, and the field takes the keys back with its caret and selection as they were.
TEST_P(FocusComesBackTest, TheEarlierLinesSheetClosedGivesTheFieldItsCaretBack) {
    const struct {
        const char *name;
        int cursor;
        int selectFrom, selected; // none when `selected` is 0
        QString afterKey;         // the code once "9" is typed
    } cases[] = {
        {"caret inside", 2, 0, 0, u"3.91"_s},
        {"part selected", 0, 2, 1, u"3.9"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LockedShell shell;
        ui::InvoiceController *sale = saleToTheCustomer(shell);
        ui::AccountField *customer = sale->partyField;
        QTest::mouseClick(customer, Qt::LeftButton);
        ASSERT_TRUE(customer->hasFocus());
        if (c.selected)
            customer->setSelection(c.selectFrom, c.selected);
        else
            customer->setCursorPosition(c.cursor);

        QTest::keyClick(customer, Qt::Key_F1);
        auto *sheet = shownChild<ui::EarlierLinesController>(*sale);
        ASSERT_TRUE(sheet) << "the earlier lines of the line's item";
        const QPointer<ui::EarlierLinesController> open(sheet);
        QTest::keyClick(sheet->grid.table(), Qt::Key_Escape);
        spinUntil([&] { return !open; }, 3000);
        ASSERT_FALSE(open) << "Escape closes the sheet";
        // The window manager gives the window the keys back.
        QApplication::setActiveWindow(shell.app->main);
        spinUntil([&] { return customer->hasFocus(); }, 3000);
        ASSERT_TRUE(customer->hasFocus()) << "the field has the keys back";
        EXPECT_EQ(customer->text(), u"3.1"_s);
        if (c.selected) {
            EXPECT_EQ(customer->selectionStart(), c.selectFrom);
            EXPECT_EQ(customer->selectedText().size(), c.selected);
        } else {
            EXPECT_FALSE(customer->hasSelectedText());
            EXPECT_EQ(customer->cursorPosition(), c.cursor);
        }
        EXPECT_TRUE(wholeInView(customer));
        saveScreenshot(shell.app->main,
                       u"earlier-lines-closed-"_s + QString::fromLatin1(c.name).replace(u' ', u'-'));
        QTest::keyClick(customer, Qt::Key_9);
        EXPECT_EQ(customer->text(), c.afterKey) << "the key goes on where the user was";
    }
}
