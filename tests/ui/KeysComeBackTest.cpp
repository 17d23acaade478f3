// Where the keys go once a question or sheet over a screen has gone, through the shell, the window given
// the keys back as a window manager gives them: the counter's final payment closed by Cancel or Escape
// leaves them in the line's cell, so that the next scan is sold and posted with the sale; a question or
// sheet over an open cell or a field, closed by a button, Escape or the window's close, gives it back with
// its caret and selection, and the next key goes on from there.
#include "AccountingUI/company/CompanyController.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/EarlierLines.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

using C = ui::LineColumn;

class KeysComeBackTest : public BothLanguages {};
UI_BOTH_LANGUAGES(KeysComeBackTest);

// A code scanned into the cell that has the keys, ended by Return, as a scanner types it.
void scan(const QString &code) {
    QWidget *at = QApplication::focusWidget();
    ASSERT_TRUE(at) << "the keys are somewhere";
    typeText(at, code);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Ctrl+S from where the keys are.
void saveFromTheKeys(LockedShell &shell) {
    QWidget *at = QApplication::focusWidget();
    QTest::keyClick(at ? at : shell.app->main.data(), Qt::Key_S, Qt::ControlModifier);
}

// The question or sheet that is up, once it has the keys.
QDialog *shownModal() {
    QDialog *shown = nullptr;
    spinUntil([&] { return (shown = shownDialog()) != nullptr && shown->isActiveWindow(); }, 5000);
    return shown;
}

ui::FinalView *finalPayment() {
    return qobject_cast<ui::FinalView *>(shownModal());
}

// Once what stood over the window has gone, the window manager gives the window the keys back; a till
// run with none (`byItself`) leaves that to the program.
void windowTakesTheKeys(LockedShell &shell, const QPointer<QDialog> &shown, bool byItself = false) {
    spinUntil([&] { return !shown || !shown->isVisible(); }, 5000);
    ASSERT_FALSE(shown && shown->isVisible()) << "the window over the screen has gone";
    if (!byItself)
        QApplication::setActiveWindow(shell.app->main);
}

} // namespace

// Scanned A1, Ctrl+S, the final payment closed by Cancel or by Escape: the keys are in the next line's code
// cell, so the scan of B2 that follows is sold, and the post after it carries both lines and the amount
// received; the same at a till with no window manager to give the window the keys back.
TEST_P(KeysComeBackTest, TheCountersFinalPaymentClosedLeavesTheKeysForTheNextScan) {
    const struct {
        const char *name;
        void (*close)(ui::FinalView *);
    } closings[] = {
        {"Cancel", [](ui::FinalView *sheet) { QTest::mouseClick(sheet->cancelButton, Qt::LeftButton); }},
        {"Escape",
         [](ui::FinalView *sheet) {
             QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Escape);
         }},
    };
    for (const auto &closing : closings)
        for (const bool byItself : {false, true}) {
            SCOPED_TRACE(std::string(closing.name) + (byItself ? ", no window manager" : ""));
            LockedShell shell;
            shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
            shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, "[]")});
            auto *counter = static_cast<ui::InvoiceController *>(
                shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
            spinUntil([&] { return counter->isEditing && !counter->stores.isEmpty() && !counter->isBusy; },
                      5000);
            counter->textField(C::code, 0)->setFocus();
            scan(u"A1"_s);
            ASSERT_TRUE(reaches(*counter, C::code, 1)) << "the scan is sold, a new line begun";

            saveFromTheKeys(shell);
            QPointer<QDialog> sheet = finalPayment();
            ASSERT_TRUE(sheet) << "the final payment";
            closing.close(static_cast<ui::FinalView *>(sheet.data()));
            windowTakesTheKeys(shell, sheet, byItself);
            ASSERT_TRUE(reaches(*counter, C::code, 1)) << "the keys are back in the line's cell";
            settleLayout(shell.app->main);
            if (!byItself)
                saveScreenshot(shell.app->main,
                               u"counter-final-payment-closed-"_s + QString::fromLatin1(closing.name));

            scan(u"B2"_s);
            spinUntil([&] { return !counter->isLookingUp() && counter->lineID(1).itemId; }, 5000);
            EXPECT_EQ(counter->lineID(1).code, u"B2"_s) << "the scan after the payment is sold";
            ASSERT_TRUE(reaches(*counter, C::code, 2));

            saveFromTheKeys(shell);
            sheet = finalPayment();
            ASSERT_TRUE(sheet) << "the final payment again";
            auto *paying = static_cast<ui::FinalView *>(sheet.data());
            QApplication::setActiveWindow(paying);
            paying->paidField->selectAll();
            typeText(paying->paidField, u"30"_s);
            QTest::keyClick(paying->paidField, Qt::Key_Return);
            spinUntil([&] { return shell.sent("POST", "/invoices") == 1 && !counter->isBusy; }, 5000);
            ASSERT_EQ(shell.sent("POST", "/invoices"), 1);
            const QJsonObject body = shell.company.body("POST", "/invoices");
            const QJsonArray lines = body.value(u"lines").toArray();
            ASSERT_EQ(lines.size(), 2) << QJsonDocument(body).toJson().toStdString();
            EXPECT_EQ(lines.at(0).toObject().value(u"itemId").toString(), u"i1"_s);
            EXPECT_EQ(lines.at(1).toObject().value(u"itemId").toString(), u"i2"_s);
            EXPECT_EQ(body.value(u"received").toString(), u"30"_s);
        }
}

namespace {

// Where the keys are before the question or sheet: a line edit, its text, and the caret or selection in it.
struct Place {
    QPointer<QLineEdit> field;
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selected = 0;
};

// A sale to nobody with five of A1 on its first line, the quantity's cell open, its caret after the 2
// of "25" or its 5 selected.
Place inTheQuantity(LockedShell &shell, bool selecting) {
    ui::InvoiceController *sale = openNewSale(shell);
    sale->textField(C::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*sale, C::quantity, 0));
    QLineEdit *cell = focusedField();
    if (!cell) {
        ADD_FAILURE() << "no cell open";
        return {};
    }
    typeText(cell, u"25"_s);
    if (selecting)
        cell->setSelection(1, 1);
    else
        cell->setCursorPosition(1);
    return {cell, cell->text(), cell->cursorPosition(), cell->selectionStart(),
            int(cell->selectedText().size())};
}

// The statement of 1.1, the account's code typed with its caret after "1.".
Place inTheStatementsAccount(LockedShell &shell, bool selecting) {
    auto *statement = static_cast<ui::StatementController *>(shell.push(new ui::StatementController(
        shell.company.data.books, std::nullopt, shell.company.data.books->reportFilter())));
    ui::AccountField *field = statement->accountField;
    QTest::mouseClick(field, Qt::LeftButton);
    typeText(field, u"1.1"_s);
    if (selecting)
        field->setSelection(0, 2);
    else
        field->setCursorPosition(2);
    return {field, field->text(), field->cursorPosition(), field->selectionStart(),
            int(field->selectedText().size())};
}

// A new purchase, its first line's A1 typed and its quantity's cell open with 25 typed, not left.
ui::InvoiceController *openNewPurchase(LockedShell &shell) {
    auto *purchase = static_cast<ui::InvoiceController *>(shell.push(new ui::InvoiceController(
        shell.company.data.books, Components::Schemas::InvoiceKind::purchase, false)));
    spinUntil([&] { return purchase->isEditing && !purchase->stores.isEmpty() && !purchase->isBusy; }, 5000);
    return purchase;
}

Place typedInto(QLineEdit *field, const QString &text, bool selecting) {
    typeText(field, text);
    if (selecting)
        field->setSelection(1, 1);
    else
        field->setCursorPosition(1);
    return {field, field->text(), field->cursorPosition(), field->selectionStart(),
            int(field->selectedText().size())};
}

Place inThePurchasesQuantity(LockedShell &shell, bool selecting) {
    ui::InvoiceController *purchase = openNewPurchase(shell);
    purchase->textField(C::code, 0)->setFocus();
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*purchase, C::quantity, 0));
    QLineEdit *cell = focusedField();
    if (!cell) {
        ADD_FAILURE() << "no cell open";
        return {};
    }
    return typedInto(cell, u"25"_s, selecting);
}

// The purchase's reference typed, not left.
Place inThePurchasesReference(LockedShell &shell, bool selecting) {
    ui::InvoiceController *purchase = openNewPurchase(shell);
    QTest::mouseClick(purchase->referenceField, Qt::LeftButton);
    return typedInto(purchase->referenceField, u"R-77"_s, selecting);
}

// The company card, its costing method changed by the keys, then its default tax typed.
Place inTheCompanysTax(LockedShell &shell, bool selecting) {
    shell.answer("GET", "/stock/settings", {ScriptedReply::json(200, R"({"costMethod":"average"})")});
    shell.answer(
        "GET", "/card",
        {ScriptedReply::json(200, R"({"nameAr":"شركة النور","nameEn":"Al Noor","requireApproval":false,)"
                                  R"("letterheadAr":["شركة النور"],"letterheadEn":["Al Noor"],)"
                                  R"("cashByDefault":true,"defaultTaxPercent":"16.000",)"
                                  R"("printsAddress":false,"printsTime":true,"taxNumber":"123"})")});
    shell.answer("GET", "/logo", {ScriptedReply::empty(404)});
    auto *card =
        static_cast<ui::CompanyController *>(shell.push(new ui::CompanyController(shell.company.data.books)));
    spinUntil([&] { return card->model->card.has_value() && !card->isBusy; }, 5000);
    ui::CompanyCardView *view = card->view();
    view->costMethod->setFocus();
    QTest::keyClick(view->costMethod, Qt::Key_Down);
    EXPECT_NE(card->model->costMethod, card->model->savedMethod) << "the method changed";
    QTest::mouseClick(view->tax, Qt::LeftButton);
    view->tax->selectAll();
    return typedInto(view->tax, u"12"_s, selecting);
}

void pressAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *at = QApplication::focusWidget();
    ASSERT_TRUE(at);
    QTest::keyClick(at, key, modifiers);
}

// The command's button on the bar of the screen in view, clicked.
void clickCommand(LockedShell &shell, const QString &id) {
    ASSERT_TRUE(shell.app->tab && shell.app->tab->shell);
    auto *button = shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command."_s + id);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << id.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void escapeFrom(QDialog *shown) {
    QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_Escape);
}

void cancelTheExpenses(QDialog *shown) {
    auto *sheet = qobject_cast<ui::ExpensesView *>(shown);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
}

void escapeTheExpenses(QDialog *shown) {
    ASSERT_TRUE(qobject_cast<ui::ExpensesView *>(shown));
    escapeFrom(shown);
}

void cancelTheQuestion(QDialog *shown) {
    auto *question = qobject_cast<ui::Alert *>(shown);
    ASSERT_TRUE(question);
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
}

void openTheExpenses(LockedShell &shell) {
    clickCommand(shell, u"expenses"_s);
}

ReportBooks::Setup withTheCompanysCard() {
    ReportBooks::Setup made = LockedShell::setup(false);
    made.permissions.append(u"company.settings"_s);
    return made;
}

} // namespace

// The keys in an open cell or a field, its caret placed or part of it selected; a question or sheet opened
// over it by its key and closed by a button, Escape or the window's close: the same cell or field has the
// keys, caret and selection as they were, and the next key goes on from there.
TEST_P(KeysComeBackTest, AQuestionOrSheetClosedGivesTheCellOrFieldItsCaretBack) {
    const struct {
        const char *name;
        const char *shot;
        Place (*place)(LockedShell &, bool selecting);
        void (*open)(LockedShell &);
        void (*close)(QDialog *);
    } cases[] = {
        {"Ctrl+W's question, Cancel", "close-question-cancel", inTheQuantity,
         [](LockedShell &) { pressAtFocus(Qt::Key_W, Qt::ControlModifier); }, cancelTheQuestion},
        {"Ctrl+W's question, the window's close", "close-question-window-closed", inTheQuantity,
         [](LockedShell &) { pressAtFocus(Qt::Key_W, Qt::ControlModifier); },
         [](QDialog *shown) { shown->close(); }},
        {"the earlier lines, Escape", "earlier-lines-escape", inTheQuantity,
         [](LockedShell &) { pressAtFocus(Qt::Key_F1); },
         [](QDialog *shown) {
             auto *sheet = qobject_cast<ui::EarlierLinesController *>(shown);
             ASSERT_TRUE(sheet);
             QTest::keyClick(sheet->grid.table(), Qt::Key_Escape);
         }},
        {"the account picker, Escape", "account-picker-escape", inTheStatementsAccount,
         [](LockedShell &) { pressAtFocus(Qt::Key_F1); },
         [](QDialog *shown) {
             ASSERT_TRUE(qobject_cast<ui::AccountPicker *>(shown));
             escapeFrom(shown);
         }},
        {"the expenses over a purchase's field, Cancel", "expenses-field-cancel", inThePurchasesReference,
         openTheExpenses, cancelTheExpenses},
        {"the expenses over a purchase's field, Escape", "expenses-field-escape", inThePurchasesReference,
         openTheExpenses, escapeTheExpenses},
        {"the expenses over a purchase's cell, Cancel", "expenses-cell-cancel", inThePurchasesQuantity,
         openTheExpenses, cancelTheExpenses},
        {"the expenses over a purchase's cell, Escape", "expenses-cell-escape", inThePurchasesQuantity,
         openTheExpenses, escapeTheExpenses},
        {"the costing method's question, Cancel", "cost-method-cancel", inTheCompanysTax,
         [](LockedShell &) { pressAtFocus(Qt::Key_S, Qt::ControlModifier); }, cancelTheQuestion},
        {"the costing method's question, Escape", "cost-method-escape", inTheCompanysTax,
         [](LockedShell &) { pressAtFocus(Qt::Key_S, Qt::ControlModifier); }, escapeFrom},
    };
    for (const auto &c : cases)
        for (const bool selecting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (selecting ? ", part selected" : ", caret inside"));
            LockedShell shell(withTheCompanysCard());
            const Place was = c.place(shell, selecting);
            ASSERT_TRUE(was.field && was.field->hasFocus());
            c.open(shell);
            if (HasFatalFailure())
                continue;
            QPointer<QDialog> shown = shownModal();
            ASSERT_TRUE(shown) << "the question or sheet is up";
            c.close(shown);
            windowTakesTheKeys(shell, shown);
            spinUntil([&] { return was.field && was.field->hasFocus(); }, 3000);
            EXPECT_TRUE(was.field && was.field->hasFocus()) << "the keys are back where they were";
            if (!was.field || !was.field->hasFocus())
                continue;
            EXPECT_EQ(was.field->text(), was.text);
            if (selecting) {
                EXPECT_EQ(was.field->selectionStart(), was.selectionStart);
                EXPECT_EQ(int(was.field->selectedText().size()), was.selected);
            } else {
                EXPECT_FALSE(was.field->hasSelectedText());
                EXPECT_EQ(was.field->cursorPosition(), was.cursor);
            }
            EXPECT_TRUE(wholeInView(was.field));
            settleLayout(shell.app->main);
            saveScreenshot(shell.app->main, u"keys-back-"_s + QString::fromLatin1(c.shot) +
                                                (selecting ? u"-selected"_s : u"-caret"_s));
            typeText(was.field, u"9"_s);
            QString wanted = was.text;
            if (selecting)
                wanted.replace(was.selectionStart, was.selected, u"9"_s);
            else
                wanted.insert(was.cursor, u'9');
            EXPECT_EQ(was.field->text(), wanted) << "the next key goes on where the user was";
        }
}
