// Text that reaches a table of typed cells while none of its cells is open, through the screens (a sales
// invoice, a journal entry, a receipt's cheques, the item prices): typed keys, an input method's commit and
// a paste after a click on the empty part below the rows start a new line, never change a line the user
// left; where the cell the text goes to was scrolled out of view, it comes into view before the text
// lands; where the table takes no new line, the text is refused with a note and nothing changes.
#include "AccountingUI/items/ItemPricesController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FocusTyping.h"
#include "ui/InvoiceSupport.h"
#include "ui/TreasurySupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

class InvoiceTableTextTest : public DocumentScreenTest<InvoiceController> {
protected:
    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
    }
    QModelIndex cell(C column, int row) const {
        return screen->table->model()->index(row, int(screen->columns().indexOf(column)));
    }
};

// The user clicks line 1's price, the notes, then the empty part of the lines below the rows, and types
// the next line's code at once: it starts a new line and line 1 keeps its price.
TEST_P(InvoiceTableTextTest, TextAfterAClickBelowTheLinesStartsANewLine) {
    for (const TextGesture &gesture : textGestures) {
        SCOPED_TRACE(gesture.name);
        show(new InvoiceController(data().books, S::InvoiceKind::sale, false), {1280, 720});
        QTableView *table = screen->table;
        ASSERT_TRUE(screen->textField(C::code, 0));
        screen->textField(C::code, 0)->setFocus();
        typeAndPress(u"A1"_s);
        ASSERT_TRUE(reaches(*screen, C::quantity, 0));
        typeAndPress(u"5"_s);
        const QString price = screen->text(C::price, 0);
        ASSERT_FALSE(price.isEmpty());

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(cell(C::price, 0)).center());
        ASSERT_EQ(screen->cellPosition(focusedField()), (CellPosition{C::price, 0}));
        QTest::mouseClick(screen->notesField, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), screen->notesField);
        clickBelowRows(table);
        gesture.give(u"B2"_s);
        keyAtFocus(Qt::Key_Tab);
        ASSERT_TRUE(reaches(*screen, C::quantity, 1));
        ASSERT_EQ(screen->draft.lines.size(), 2);
        EXPECT_EQ(screen->draft.lines[1].itemId, u"i2"_s);
        EXPECT_EQ(screen->draft.lines[0].itemId, u"i1"_s);
        EXPECT_EQ(screen->text(C::price, 0), price);
        EXPECT_EQ(screen->text(C::quantity, 0), u"5.000"_s);
        if (gesture.give == textGestures[0].give)
            saveScreenshot(screen, u"invoice-typed-below-lines"_s);
        screen->close();
    }
}

// At 1600 points the invoice's columns leave a blank area beside the rows: a click there, at line 1's
// height, is a click on the blank area of the table, and the code, Tab, quantity and Tab typed at once make
// the next line, never go into the notes.
TEST_P(InvoiceTableTextTest, TextAfterAClickBesideTheLinesStartsANewLine) {
    show(new InvoiceController(data().books, S::InvoiceKind::sale, false), {1600, 720});
    QTableView *table = screen->table;
    ASSERT_TRUE(screen->textField(C::code, 0));
    screen->textField(C::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"5"_s);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), screen->notesField);
    clickBesideRows(table);
    typeAtFocus(u"B2"_s);
    keyAtFocus(Qt::Key_Tab);
    ASSERT_TRUE(reaches(*screen, C::quantity, 1));
    typeAtFocus(u"3"_s);
    keyAtFocus(Qt::Key_Tab);
    settleEvents();
    ASSERT_EQ(screen->draft.lines.size(), 2);
    EXPECT_EQ(screen->draft.lines[1].itemId, u"i2"_s);
    EXPECT_EQ(screen->text(C::quantity, 1), u"3.000"_s);
    EXPECT_EQ(screen->text(C::quantity, 0), u"5.000"_s);
    EXPECT_TRUE(screen->notesField->text().isEmpty()) << "nothing went into the notes";
    saveScreenshot(screen, u"invoice-typed-beside-lines"_s);
    screen->close();
}

class JournalTableTextTest : public BothLanguages {};

// A journal line's debit typed, the description clicked, then the empty part below the lines: the account
// typed starts the next line, and the first line keeps its account and debit.
TEST_P(JournalTableTextTest, TextAfterAClickBelowTheLinesStartsANewLine) {
    for (const TextGesture &gesture : textGestures) {
        SCOPED_TRACE(gesture.name);
        ReportBooks books(journalCompany(allJournalRights()));
        books.reply("GET " + ReportBooks::base + "/journals/next-number", ScriptedReply::json(200, "12"));
        ScreenStack host;
        host.books = books.books;
        JournalEntryController screen(books.books, std::nullopt);
        screen.app = &host;
        showWindow(&screen, {1240, 520});
        spinUntil([&] { return screen.numberField->text() == u"12"; }, 3000);
        QLineEdit *account = screen.textField(C::account, 0);
        ASSERT_TRUE(account);
        account->setFocus();
        typeText(account, u"1.1"_s);
        press(Qt::Key_Tab);
        ASSERT_TRUE(reaches(screen, C::description, 0));
        press(Qt::Key_Tab);
        ASSERT_TRUE(reaches(screen, C::debit, 0));
        typeText(QApplication::focusWidget(), u"250"_s);
        press(Qt::Key_Tab);
        ASSERT_TRUE(reaches(screen, C::credit, 0));

        QTest::mouseClick(screen.descriptionField, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), screen.descriptionField);
        clickBelowRows(screen.table);
        gesture.give(u"2.1"_s);
        EXPECT_EQ(focusedCell(screen), (CellPosition{C::account, 1}));
        QLineEdit *typed = focusedField();
        EXPECT_EQ(typed ? typed->text() : QString(), u"2.1"_s);
        ASSERT_FALSE(screen.draft.lines.isEmpty());
        ASSERT_TRUE(screen.draft.lines[0].account);
        EXPECT_EQ(screen.draft.lines[0].account->id, u"a11"_s);
        EXPECT_EQ(screen.draft.lines[0].debit, kit::Decimal(250));
        EXPECT_EQ(screen.text(C::account, 0), u"1.1"_s);
        if (gesture.give == textGestures[0].give)
            saveScreenshot(&screen, u"journal-typed-below-lines"_s);
    }
}

// A customer and a bank account beside the small chart.
ReportBooks::Setup receiptCompany() {
    ReportBooks::Setup setup;
    setup.moreAccounts = customerAccount + bankAccount;
    setup.permissions = {u"treasury.vouchers"_s, u"reports.view"_s};
    return setup;
}

class VoucherTableTextTest : public TreasuryScreenTest<VoucherController> {
protected:
    VoucherTableTextTest() : TreasuryScreenTest(receiptCompany()) {}

    void SetUp() override {
        TreasuryScreenTest::SetUp();
        replyVoucherReads(data);
    }
};

// The cheque's amount typed, the notes clicked, then the empty part below the cheques: what is typed
// starts the next cheque, and the first keeps its amount.
TEST_P(VoucherTableTextTest, TextAfterAClickBelowTheChequesStartsTheNextCheque) {
    using Column = VoucherController::Column;
    for (const TextGesture &gesture : textGestures) {
        SCOPED_TRACE(gesture.name);
        show(new VoucherController(data.books, S::VoucherKind::receipt), {1180, 760});
        spinUntil([&] { return !screen->isBusy && screen->links.size() == 3; }, 3000);
        idle(*screen);
        typeReceiptUpToTheChequeAmount(*screen);
        enter(u"10"_s);
        const QString amount = screen->text(Column::amount, 0);
        ASSERT_FALSE(amount.isEmpty());
        QTest::mouseClick(screen->notesField, Qt::LeftButton);
        ASSERT_EQ(focused(), screen->notesField);
        clickBelowRows(screen->table);
        gesture.give(u"7"_s);
        EXPECT_EQ(screen->cellPosition(focused()), (VoucherController::Cell{Column::date, 1}));
        // The day as far as it is typed, in the date's mask.
        EXPECT_EQ(focused() ? focused()->text().remove(u'_').remove(u'/') : QString(), u"7"_s);
        EXPECT_EQ(screen->text(Column::amount, 0), amount);
        EXPECT_EQ(screen->draft.cheques[0].number, u"77"_s);
        if (gesture.give == textGestures[0].give)
            saveScreenshot(screen, u"receipt-typed-below-cheques"_s);
        screen->close();
    }
}

// Items whose prices fill more than the table shows.
std::string manyItems(int count) {
    std::string items = R"({"totalCount":)" + std::to_string(count) + R"(,"items":[)";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        items += (i > 1 ? "," : "") +
                 (R"({"id":"i)" + n + R"(","version":1,"code":")" + n + R"(","name":"صنف )" + n +
                  R"(","nameEn":"Item )" + n + R"(","isActive":true,"prices":{"purchase":"3","sale":"5"}})");
    }
    return items + "]}";
}

class ItemPricesTableTextTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"items.manage"_s}};
    ScreenStack shell;
    ItemPricesController *screen = nullptr;

    void open(int items) {
        shell.books = data.books;
        data.reply("GET " + ReportBooks::base + "/items", ScriptedReply::json(200, manyItems(items)));
        screen = new ItemPricesController(data.books);
        shell.push(screen);
        showWindow(screen, {1100, 420});
        // The window's activation reaches the open cell later than the read under load: wait for both.
        spinUntil(
            [&] {
                return !screen->isBusy && screen->items.size() == items && screen->editedField() &&
                       QApplication::focusWidget() == screen->editedField();
            },
            10000);
        ASSERT_TRUE(screen->editedField());
    }
    // Nothing typed anywhere: no price changed, no cell open but the one the screen opened with.
    void expectNothingChanged() const {
        EXPECT_TRUE(screen->changed.isEmpty());
        EXPECT_FALSE(screen->hasUnsavedChanges());
        EXPECT_EQ(screen->shownText(ItemPricesController::Column::purchasePrice, 0), u"3.000"_s);
        if (QLineEdit *open = screen->editedField()) {
            EXPECT_EQ(open->text(), u"3.000"_s);
        }
    }
};

// The screen opens with line 1's purchase price open; five wheel notches take it out of view, and text
// for it brings it back into view whole before it lands there. The prices take no new line: text after a
// click below the rows is refused, with a note beside the click.
TEST_P(ItemPricesTableTextTest, TextForACellOutOfViewComesIntoViewAndBelowTheRowsIsRefusedWithANote) {
    for (const TextGesture &gesture : textGestures) {
        SCOPED_TRACE(gesture.name);
        open(40);
        QTableView *table = screen->table;
        const QModelIndex first = table->model()->index(0, ItemPricesController::firstPriceColumn);
        ASSERT_EQ(screen->editedField(), QApplication::focusWidget());
        turnWheel(table->viewport(), -5);
        spinUntil([&] { return !table->viewport()->rect().intersects(table->visualRect(first)); }, 2000);
        ASSERT_FALSE(table->viewport()->rect().intersects(table->visualRect(first)));
        gesture.give(u"5"_s);
        ASSERT_TRUE(screen->editedField());
        EXPECT_EQ(screen->editedField()->text(), u"5"_s);
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(first)))
            << "the text landed in view";
        EXPECT_EQ(table->indexWidget(first), screen->editedField()) << "in line 1's purchase price";
        screen->close();

        open(3);
        QToolTip::hideText();
        clickBelowRows(screen->table);
        gesture.give(u"5"_s);
        expectNothingChanged();
        EXPECT_EQ(QApplication::focusWidget(), screen->table);
        EXPECT_TRUE(QToolTip::isVisible()) << "the refusal shows";
        EXPECT_EQ(QToolTip::text(), kit::text(u"typing.nowhere"));
        screen->close();
    }
}

} // namespace

UI_BOTH_LANGUAGES(InvoiceTableTextTest);
UI_BOTH_LANGUAGES(JournalTableTextTest);
UI_BOTH_LANGUAGES(VoucherTableTextTest);
UI_BOTH_LANGUAGES(ItemPricesTableTextTest);
