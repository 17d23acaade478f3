// The expenses sheet of an invoice and the profit sheet of an invoice or an order, over a shown screen.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/ProfitView.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "core/Coding.h"
#include "ui/ReportSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::spinUntil;

// Shows the sheets over a plain screen with books but no invoice behind it, so a result is seen
// only through what `done` hands over. The screen is dropped before the books, whose accounts its
// sheets were given.
class InvoiceSheetsTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> company;
    std::unique_ptr<PlainScreen> screen;
    // Two layers tell three outcomes apart: the outer one empty means `done` was not called; the
    // outer one set and the inner one empty means there is nothing to take; an inner list, even an
    // empty one, replaces the expenses.
    std::optional<std::optional<ExpensesView::Expenses>> handed; // what `done` got, once it was called

    void SetUp() override {
        BothLanguages::SetUp();
        company = std::make_unique<ReportBooks>();
        screen = std::make_unique<PlainScreen>();
        showWindow(screen.get(), {900, 620});
    }
    void TearDown() override {
        screen.reset();
        company.reset();
        BothLanguages::TearDown();
    }
    // Clears the last result, shows a sheet and waits until it is visible. `done` stores what it
    // gets and takes the sheet away itself, since a second sheet is not shown while one is up and
    // the tests open several in turn.
    ExpensesView *expenses(const ExpensesView::Expenses &lines, bool editing) {
        handed.reset();
        auto *sheet = ExpensesView::present(screen.get(), lines, company->books->accounts(), editing,
                                            [this](std::optional<ExpensesView::Expenses> got) {
                                                handed = std::move(got);
                                                dismissAllSheets(QPointer<QWidget>(screen.get()));
                                            });
        // Not ASSERT_TRUE, which returns without a value and so cannot stand in a function that
        // returns one; the callers assert on the pointer again.
        EXPECT_TRUE(sheet);
        spinUntil([&] { return sheet && sheet->isVisible(); }, 3000);
        return sheet;
    }
    // Looks the account up by its code. An unknown code gives a default account instead of
    // stopping the test.
    static S::AccountInfo account(const ReportBooks &data, const char *code) {
        for (const S::AccountInfo &each : data.books->accounts())
            if (each.code == QString::fromLatin1(code))
                return each;
        return {};
    }
};
UI_BOTH_LANGUAGES(InvoiceSheetsTest);

// Types each line's texts into its fields (debit, credit, code, notes) with real keys.
void typeLines(ExpensesView *sheet, const QList<QStringList> &lines) {
    // Every row needs four texts, as each is read by its index. Fields that already hold the text
    // are passed over, and rows of the sheet beyond the list stay as they are.
    for (qsizetype at = 0; at < lines.size(); ++at) {
        // A copy, not a reference: typing into the last row appends another to sheet->lines, and
        // that may move the elements a reference points to.
        const ExpensesView::RowFields fields = sheet->lines[at];
        QLineEdit *order[] = {fields.debit, fields.credit, fields.code, fields.notes};
        for (int i = 0; i < 4; ++i)
            if (order[i]->text() != lines[at][i])
                retype(order[i], lines[at][i]);
    }
}

TEST_P(InvoiceSheetsTest, ExpenseLinesAreCheckedOnConfirmAndHandedBackWhole) {
    ExpensesView *sheet = expenses({}, true);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->confirmButton()->text(), screen->t(u"action.save"));
    ASSERT_EQ(sheet->lines.size(), 2) << "two blank lines to type into";
    EXPECT_EQ(sheet->focusWidget(), sheet->lines[0].debit);
    retype(sheet->lines[1].debit, u"1"_s);
    EXPECT_EQ(sheet->lines.size(), 3) << "typing into the last line adds a blank one";
    retype(sheet->lines[1].debit, QString());
    // Three lines from here on, so the cases below give three rows each, to write over all that
    // the case before typed.
    EXPECT_EQ(sheet->lines.size(), 3) << "lines are never taken away";

    struct Case {
        const char *what;
        QList<QStringList> lines; // debit, credit, code, notes
        const char *error;        // none: handed back
        QString line;             // the line the error names
    };
    // The order matters, for the sheet stays open and each case is typed over the last. The second
    // case adds 40 to the refused 100 against 60, in Arabic digits and with blanks around the
    // code, and so balances. A zero counts as neither side filled, while -5 is refused as an
    // amount and its error names no line.
    const QList<Case> cases = {
        {"debit 100 and credit 60",
         {{u"100"_s, QString(), u"1.1"_s, QString()}, {QString(), u"60"_s, u"2.1"_s, QString()}, {}},
         "invoice.expensesUnbalanced",
         QString()},
        {"then a credit of 40",
         {{u"100"_s, QString(), u"1.1"_s, QString()},
          {QString(), u"60"_s, u"2.1"_s, QString()},
          {QString(), u"٤٠"_s, u" 1.2\t"_s, u"freight"_s}},
         nullptr,
         QString()},
        {"both sides on one line",
         {{u"100"_s, u"100"_s, u"1.1"_s, QString()}, {}, {}},
         "invoice.expenseAmount",
         u"1"_s},
        {"neither side", {{u"0"_s, QString(), u"1.1"_s, QString()}, {}, {}}, "invoice.expenseAmount", u"1"_s},
        {"an amount that is none",
         {{u"-5"_s, QString(), u"1.1"_s, QString()}, {}, {}},
         "client.amountInvalid",
         QString()},
        {"a debit without code",
         {{}, {u"5"_s, QString(), QString(), QString()}, {}},
         "client.lineAccount",
         u"2"_s},
        {"a code several accounts begin with",
         {{u"5"_s, QString(), u"1."_s, QString()}, {}, {}},
         "client.lineChooseAccount",
         u"1"_s},
        {"a code that finds nothing",
         {{u"5"_s, QString(), u"9.9"_s, QString()}, {}, {}},
         "client.lineAccountUnknown",
         u"1"_s},
        {"a line with notes only and the rest blank",
         {{QString(), QString(), QString(), u"just a note"_s}, {}, {}},
         nullptr,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> lines = c.lines;
        // `{}` in a case means a blank row. It has to become four empty texts, both to wipe what
        // the case before typed and because typeLines reads four by index.
        for (QStringList &line : lines)
            if (line.isEmpty())
                line = QStringList{QString(), QString(), QString(), QString()};
        typeLines(sheet, lines);
        if (QString::fromLatin1(c.what) == u"debit 100 and credit 60"_s) {
            EXPECT_EQ(sheet->debitTotal->text(), u"100.000"_s);
            EXPECT_EQ(sheet->creditTotal->text(), u"60.000"_s);
            EXPECT_EQ(sheet->lines[0].name->text(), arabic() ? u"الصندوق"_s : u"Cash"_s);
            settleEvents();
            saveScreenshot(sheet, u"invoice-expenses"_s);
        }
        if (!c.error) {
            // The result is read without closing the sheet, so that the next case types on.
            EXPECT_NO_THROW(sheet->finished());
            continue;
        }
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        settleEvents();
        kit::Texts::Args args;
        if (!c.line.isEmpty())
            args[u"line"_s] = c.line;
        EXPECT_EQ(sheet->error(),
                  kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(c.error), args)));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(handed);
    }

    // The middle line gives an account's name, in the language of the run, instead of its code.
    // The notes keep the blanks typed around them, unlike a code.
    typeLines(sheet, {{u"100"_s, QString(), u"1.1"_s, u"  kept as typed "_s},
                      {QString(), u"60"_s, arabic() ? u"الموردون"_s : u"Suppliers"_s, QString()},
                      {QString(), u"40"_s, u"1.2"_s, QString()}});
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return handed.has_value(); }, 3000);
    ASSERT_TRUE(handed && *handed);
    const ExpensesView::Expenses got = **handed;
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].account, account(*company, "1.1"));
    EXPECT_EQ(got[0].debit, *kit::Decimal::fromString(u"100"));
    EXPECT_TRUE(got[0].credit.isZero());
    EXPECT_EQ(got[0].notes, u"  kept as typed "_s);
    EXPECT_EQ(got[1].account, account(*company, "2.1")) << "the one account a name finds";
    EXPECT_EQ(got[2].credit, *kit::Decimal::fromString(u"40"));

    // Blanking every line hands back no expenses at all, which clears the invoice's.
    sheet = expenses(got, true);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->lines.size(), 5);
    EXPECT_EQ(sheet->lines[0].debit->text(), u"100.000"_s);
    // The credit of this expense is zero, and a zero is shown as an empty field, not as 0.000.
    EXPECT_EQ(sheet->lines[0].credit->text(), QString());
    EXPECT_EQ(sheet->lines[1].code->text(), u"2.1"_s);
    QList<QStringList> blank(3, QStringList{QString(), QString(), QString(), QString()});
    typeLines(sheet, blank);
    QTest::keyClick(sheet->lines[0].debit, Qt::Key_Return);
    spinUntil([&] { return handed.has_value(); }, 3000);
    ASSERT_TRUE(handed && *handed);
    EXPECT_TRUE((*handed)->isEmpty());
}

// A refused line names the field at fault, which takes the keys; typed over, the refusal goes, and the
// corrected lines are handed back.
TEST_P(InvoiceSheetsTest, ALinesRefusalGoesOnceItsFieldIsCorrected) {
    struct Case {
        const char *what;
        QList<QStringList> lines; // debit, credit, code, notes
        const char *error;
        int line;      // the line the error names, from 1
        // An index into debit, credit and code that counts from 0, unlike the line, which counts
        // from 1.
        int field;     // of debit, credit, code
        QString typed; // what corrects it
    };
    const QList<Case> cases = {
        {"a code no account matches",
         {{u"5"_s, QString(), u"1.1"_s, QString()}, {QString(), u"5"_s, u"9.9"_s, QString()}},
         "client.lineAccountUnknown",
         2,
         2,
         u"2.1"_s},
        {"no code",
         {{u"5"_s, QString(), u"1.1"_s, QString()}, {QString(), u"5"_s, QString(), QString()}},
         "client.lineAccount",
         2,
         2,
         u"2.1"_s},
        {"an amount on both sides",
         {{u"5"_s, u"5"_s, u"1.1"_s, QString()}, {u"5"_s, QString(), u"2.1"_s, QString()}},
         "invoice.expenseAmount",
         1,
         0,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new sheet for each case, since the one before was confirmed and dismissed at the end
        // of its round.
        ExpensesView *sheet = expenses({}, true);
        ASSERT_TRUE(sheet);
        typeLines(sheet, c.lines);
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        settleEvents();
        EXPECT_EQ(sheet->error(), kit::Texts::shared().error(kit::ServerError(
                                      QString::fromLatin1(c.error), {{u"line"_s, QString::number(c.line)}})));
        const ExpensesView::RowFields &at = sheet->lines[c.line - 1];
        QLineEdit *field = QList<QLineEdit *>{at.debit, at.credit, at.code}[c.field];
        EXPECT_EQ(sheet->focusWidget(), field) << "the field at fault takes the keys";
        if (&c == &cases.front()) {
            settleLayout(sheet);
            saveScreenshot(sheet, u"invoice-expenses-refused"_s);
        }
        // One Backspace has to empty the whole field, so its text must be selected when it takes
        // the focus: with the cursor merely behind 9.9, 9. would stay and the typed 2.1 would be
        // added to it.
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!c.typed.isEmpty())
            typeText(field, c.typed);
        EXPECT_EQ(sheet->error(), QString()) << "the refusal went with the fault";
        QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        spinUntil([&] { return handed.has_value(); }, 3000);
        ASSERT_TRUE(handed && *handed);
        EXPECT_EQ((*handed)->size(), 2);
    }
}

TEST_P(InvoiceSheetsTest, ExpensesOfAnInvoiceNotEditedAreReadOnly) {
    // The second expense has no account, which the sheet refuses while editing; only shown, it is
    // taken as it is.
    ExpensesView::Expenses saved{
        kit::InvoiceDraft::Expense(account(*company, "1.2"), *kit::Decimal::fromString(u"12.5"), {},
                                   u"bank fee"_s),
        kit::InvoiceDraft::Expense(std::nullopt, {}, *kit::Decimal::fromString(u"12.5"), QString())};
    ExpensesView *sheet = expenses(saved, false);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->lines.size(), 2) << "no blank lines";
    EXPECT_FALSE(sheet->lines[0].debit->isEnabled());
    EXPECT_EQ(sheet->lines[0].name->text(), arabic() ? u"البنك العربي"_s : u"Arab Bank"_s);
    EXPECT_EQ(sheet->lines[1].code->text(), QString()) << "an expense without account";
    EXPECT_EQ(sheet->confirmButton()->text(), screen->t(u"action.close"));
    EXPECT_EQ(sheet->debitTotal->text(), u"12.500"_s);
    // The code's column and the name's have headings of their own.
    QStringList said;
    for (const QLabel *label : sheet->findChildren<QLabel *>())
        said.append(label->text());
    EXPECT_EQ(said.count(screen->t(u"journal.account")), 1);
    EXPECT_EQ(said.count(screen->t(u"journal.accountName")), 1);
    settleEvents();
    saveScreenshot(sheet, u"invoice-expenses-read"_s);
    // present returns null while another sheet is up and leaves that one in place, as the click on
    // it below shows.
    EXPECT_FALSE(ExpensesView::present(screen.get(), saved, {}, false, {})) << "a sheet is shown already";
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return handed.has_value(); }, 3000);
    // `done` is called on closing too, with an empty inner optional, so the caller can tell a
    // sheet that was only read from one whose lines were confirmed.
    ASSERT_TRUE(handed);
    EXPECT_FALSE(*handed) << "nothing to take";
}

// Without `english` the nameEn key is left out altogether, not sent empty, so that the decoded
// line has no English name.
std::string profitLine(int n, bool english) {
    return R"({"code":"A)" + std::to_string(n) + R"(","name":"مسامير )" + std::to_string(n) + R"(",)" +
           (english ? R"("nameEn":"Nails )" + std::to_string(n) + R"(",)" : "") +
           R"("pieces":"3","net":"30","cost":"21","profit":"9"})";
}

S::InvoiceProfit profitOf(int lines) {
    std::string list;
    for (int n = 1; n <= lines; ++n) {
        if (n > 1)
            list += ",";
        list += profitLine(n, n != 2);
    }
    const std::string body = R"({"net":"600","cost":"420","profit":"abc",)" +
                             std::string(lines > 0 ? R"("percent":"12.34",)" : "") + R"("lines":[)" + list +
                             "]}";
    return api::decodeJson<S::InvoiceProfit>(QByteArray::fromStdString(body));
}

TEST_P(InvoiceSheetsTest, TheProfitSheetShowsTheLinesAndTotalsOfTheReply) {
    ProfitView *sheet = ProfitView::present(screen.get(), u"Sales 12"_s, profitOf(20));
    ASSERT_TRUE(sheet);
    spinUntil([&] { return sheet->isVisible(); }, 3000);
    EXPECT_EQ(sheet->heading->text(), screen->t(u"action.profit") + u" - Sales 12"_s);
    // Twenty lines need more than these 360 pixels, so the rest is reached by scrolling; the sheet
    // without lines at the end takes 80.
    EXPECT_EQ(sheet->area->height(), 360);
    settleLayout(sheet);
    EXPECT_GT(sheet->area->verticalScrollBar()->maximum(), 0) << "twenty lines scroll";
    EXPECT_TRUE(sheet->area->verticalScrollBar()->isVisible());
    EXPECT_EQ(sheet->cellText(0, 2), screen->t(u"invoice.net"));
    EXPECT_EQ(sheet->cellText(1, 0), arabic() ? u"A1  مسامير 1"_s : u"A1  Nails 1"_s);
    EXPECT_EQ(sheet->cellText(2, 0), u"A2  مسامير 2"_s) << "no English name: the Arabic one";
    EXPECT_EQ(sheet->cellText(1, 1), u"3.000"_s);
    EXPECT_EQ(sheet->cellText(1, 4), u"9.000"_s);
    // Row 22 for twenty lines: the heading is row 0, the lines are 1 to 20 and the divider is 21.
    // 12.34 is shortened to one decimal, and the profit abc reads as zero while the other totals
    // stay as sent.
    EXPECT_EQ(sheet->cellText(22, 0), u"12.3%"_s) << "the totals under the divider";
    EXPECT_EQ(sheet->cellText(22, 3), u"420.000"_s);
    EXPECT_EQ(sheet->cellText(22, 4), u"0.000"_s) << "a figure that is no number";
    EXPECT_FALSE(ProfitView::present(screen.get(), QString(), profitOf(0))) << "a sheet is shown already";
    // Arabic puts the first column on the right and the button at the left end.
    const QRect name = sheet->table->itemAtPosition(1, 0)->widget()->geometry();
    const QRect profit = sheet->table->itemAtPosition(1, 4)->widget()->geometry();
    EXPECT_EQ(name.center().x() > profit.center().x(), arabic());
    settleEvents();
    saveScreenshot(sheet, u"invoice-profit"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    // The sheet has to be gone before the next one is presented, or present would return null.
    spinUntil([&] { return !presentsSheet(screen.get()); }, 3000);

    // Four lines fit: no bar.
    sheet = ProfitView::present(screen.get(), u"Sales 13"_s, profitOf(4));
    ASSERT_TRUE(sheet);
    spinUntil([&] { return sheet->isVisible(); }, 3000);
    settleLayout(sheet);
    EXPECT_EQ(sheet->area->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(sheet->area->verticalScrollBar()->isVisible());
    saveScreenshot(sheet, u"invoice-profit-four"_s);
    QTest::keyClick(sheet, Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(screen.get()); }, 3000);

    sheet = ProfitView::present(screen.get(), u"Order 3"_s, profitOf(0));
    ASSERT_TRUE(sheet);
    spinUntil([&] { return sheet->isVisible(); }, 3000);
    EXPECT_EQ(sheet->area->height(), 80);
    // The totals are in row 2 now: heading 0, divider 1 and no lines between. The reply has no
    // percent, so its cell stays empty, while the other totals are still shown.
    EXPECT_EQ(sheet->cellText(2, 0), QString()) << "no percentage";
    EXPECT_EQ(sheet->cellText(2, 2), u"600.000"_s);
    settleEvents();
    saveScreenshot(sheet, u"invoice-profit-empty"_s);
    QTest::mouseClick(sheet->closeButton, Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen.get()); }, 3000);
}

} // namespace
