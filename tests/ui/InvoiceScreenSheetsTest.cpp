// The invoice screen's expenses and profit sheets and its lists, over the loopback server.
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ProfitView.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "ui/InvoiceSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using K = S::InvoiceKind;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Each test opens one invoice screen on the company's shell through open(). The screen is a plain
// pointer that the fixture does not delete itself; TearDown drops the company first, while the
// base's setup is still in place.
class InvoiceScreenSheetsTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    InvoiceController *screen = nullptr;

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<StockBooks>(tradingCompany());
    }
    void TearDown() override {
        company.reset();
        BothLanguages::TearDown();
    }
    // A saved invoice is opened for viewing, a draft for editing; the tests pass one of the two
    // and leave the other empty.
    void open(K kind, std::optional<S::InvoiceView> saved, std::optional<kit::InvoiceDraft> draft) {
        screen = new InvoiceController(company->data.books, kind, false, std::move(saved), std::move(draft));
        // Any question is answered no at once, so no dialog is left waiting for a user.
        screen->askConfirm = [](QString, QString) -> QCoro::Task<bool> { co_return false; };
        company->shell.push(screen);
        showWindow(screen, {1280, 720});
        // isBusy alone may still be false before the loading begins, so the wait also asks for the
        // stores, which have to be there before a test goes on.
        spinUntil([&] { return !screen->isBusy && !screen->stores.isEmpty(); }, 5000);
        idle(*screen);
    }
};
UI_BOTH_LANGUAGES(InvoiceScreenSheetsTest);

TEST_P(InvoiceScreenSheetsTest, ExpensesTypedInTheSheetGoIntoTheDraftBeingEdited) {
    const kit::InvoiceDraft draft(K::purchase, std::nullopt, std::nullopt);
    open(K::purchase, std::nullopt, draft);
    ASSERT_TRUE(screen->isEditing);
    screen->showExpenses();
    auto *sheet = openSheet<ExpensesView>(*screen);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->lines.size(), 2);
    // The two lines balance at 7.5 on each side and both have a code, as confirming refuses
    // anything less.
    retype(sheet->lines[0].debit, u"7.5"_s);
    retype(sheet->lines[0].code, u"1.1"_s);
    retype(sheet->lines[1].credit, u"7.5"_s);
    retype(sheet->lines[1].code, u"2.1"_s);
    screen->showExpenses();
    EXPECT_EQ(screen->findChildren<ExpensesView *>().size(), 1) << "one sheet at a time";
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    ASSERT_EQ(screen->draft.expenses.size(), 2);
    EXPECT_EQ(screen->draft.expenses[0].debit, *kit::Decimal::fromString(u"7.5"));
    ASSERT_TRUE(screen->draft.expenses[1].account);
    EXPECT_EQ(screen->draft.expenses[1].account->id, u"a21"_s);
    EXPECT_TRUE(screen->isChanged);

    // Cancelled, the sheet leaves the draft's expenses as they were.
    screen->showExpenses();
    sheet = openSheet<ExpensesView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->lines[1].code->text(), u"2.1"_s);
    // The change is left unconfirmed: Escape has to drop it together with the sheet, without
    // touching the draft.
    retype(sheet->lines[0].debit, QString());
    QTest::keyClick(sheet, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
    EXPECT_EQ(screen->draft.expenses.size(), 2);
}

// The sheet's totals stand in its amount column: a sum of billions wider than it shows its start, an
// ellipsis and its whole as tip, never its last digits alone.
TEST_P(InvoiceScreenSheetsTest, AnExpensesTotalWiderThanItsColumnShowsItsSignAndItsWholeAsTip) {
    open(K::purchase, std::nullopt, kit::InvoiceDraft(K::purchase, std::nullopt, std::nullopt));
    screen->showExpenses();
    auto *sheet = openSheet<ExpensesView>(*screen);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->lines.size(), 2);
    // Twice 987654321.5 is 1975308643, which the total writes with separators and three decimals.
    // Only the debits are typed; the sheet is cancelled at the end, so it need not balance.
    for (const auto &line : sheet->lines)
        retype(line.debit, u"987654321.5"_s);
    settleLayout(sheet);
    QLabel *total = sheet->debitTotal;
    const QString whole = total->text();
    EXPECT_EQ(whole, u"1,975,308,643.000"_s);
    // If the text fitted, the checks after it would prove nothing; a wider column or a smaller
    // font has to be noticed here.
    ASSERT_GT(total->fontMetrics().horizontalAdvance(whole), total->contentsRect().width());
    auto *elided = qobject_cast<ElidedLabel *>(total);
    ASSERT_TRUE(elided) << "the total is cut with no sign";
    // text() still gives the whole sum, so what is painted is read through shownText(). Without
    // its direction mark it has to end in the ellipsis, and what stands before that has to be the
    // beginning of the whole.
    QString shown = elided->shownText();
    shown.remove(QChar(0x200E));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_EQ(total->toolTip(), whole);
    saveScreenshot(sheet, u"expenses-billions"_s);
    QTest::keyClick(sheet, Qt::Key_Escape);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
}

TEST_P(InvoiceScreenSheetsTest, TheProfitAndTheShownExpensesOfASavedInvoice) {
    company->data.reply("GET " + stockBase + "/invoices/v9/profit",
                        ScriptedReply::json(200, R"({"net":"10","cost":"8","profit":"2","percent":"20",)"
                                                 R"("lines":[{"code":"A1","name":"مسامير","nameEn":"Nails",)"
                                                 R"("pieces":"5","net":"10","cost":"8","profit":"2"}]})"));
    open(K::sale, invoiceView(savedInvoice("v9", "sale", 9)), std::nullopt);
    start(screen->showProfit()).result();
    auto *sheet = openSheet<ProfitView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->heading->text(), screen->t(u"action.profit") + u" - "_s + screen->screenTitle());
    // Row 3 holds the totals: the heading is row 0, the one line row 1 and the divider row 2. The
    // reply's percent of 20 gets one decimal.
    EXPECT_EQ(sheet->cellText(3, 0), u"20.0%"_s);
    QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);

    // A failed profit shows on the screen and opens nothing.
    company->data.reply("GET " + stockBase + "/invoices/v9/profit", ScriptedReply::error(403, "forbidden"));
    // The second reply for the same path takes the place of the first, so the same call now meets
    // a 403.
    start(screen->showProfit()).result();
    idle(*screen);
    EXPECT_FALSE(presentsSheet(screen));
    EXPECT_FALSE(screen->message->text().isEmpty());

    // The expenses of a saved invoice not being edited are only shown.
    screen->showExpenses();
    auto *expenses = openSheet<ExpensesView>(*screen);
    ASSERT_TRUE(expenses);
    EXPECT_FALSE(expenses->isEditing);
    QTest::mouseClick(expenses->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 3000);
}

} // namespace
