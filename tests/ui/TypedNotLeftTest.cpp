// Text typed into a field of a document and not yet left is the user's though the draft takes it only once
// the field is left: a close of the screen (Ctrl+W, Back) asks before it goes, and Cancel keeps the field as
// typed, on a sale (a header field, a code cell), a stock in, a receipt voucher and a journal entry. A code
// typed whole (a customer's, a receipt's party) is not taken by the question: Cancel finds the screen as it
// was.
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

ui::ScreenController *newSale(LockedShell &shell) {
    return openNewSale(shell);
}

ui::ScreenController *newStockIn(LockedShell &shell) {
    return openNewStockIn(shell);
}

ui::ScreenController *newReceipt(LockedShell &shell) {
    auto *voucher = new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt);
    shell.push(voucher);
    spinUntil([&] { return voucher->isEditing && !voucher->isBusy; }, 5000);
    return voucher;
}

ui::ScreenController *newJournalEntry(LockedShell &shell) {
    auto *entry = new ui::JournalEntryController(shell.company.data.books);
    shell.push(entry);
    spinUntil([&] { return entry->isEditing && !entry->isBusy; }, 5000);
    return entry;
}

QLineEdit *saleReference(ui::ScreenController *screen) {
    return static_cast<ui::InvoiceController *>(screen)->referenceField;
}
QLineEdit *saleCode(ui::ScreenController *screen) {
    return static_cast<ui::InvoiceController *>(screen)->textField(ui::LineColumn::code, 0);
}
QLineEdit *stockNotes(ui::ScreenController *screen) {
    return static_cast<ui::StockVoucherController *>(screen)->notesField;
}
QLineEdit *entryDescription(ui::ScreenController *screen) {
    return static_cast<ui::JournalEntryController *>(screen)->descriptionField;
}
QLineEdit *receiptNotes(ui::ScreenController *screen) {
    return static_cast<ui::VoucherController *>(screen)->notesField;
}
QLineEdit *saleCustomer(ui::ScreenController *screen) {
    return static_cast<ui::InvoiceController *>(screen)->partyField;
}
QLineEdit *receiptParty(ui::ScreenController *screen) {
    return static_cast<ui::VoucherController *>(screen)->partyField;
}

// A customer's code typed whole and not left: the sale as it was, no customer applied nor the salesman and
// the credit payment he brings.
bool saleUntouched(ui::ScreenController *screen) {
    const auto *sale = static_cast<ui::InvoiceController *>(screen);
    return !sale->draft.party && !sale->draft.salesman && sale->draft.payment == S::PaymentMode::cash &&
           !sale->partyField->account() && sale->salesmanField->text().isEmpty();
}
bool receiptUntouched(ui::ScreenController *screen) {
    const auto *receipt = static_cast<ui::VoucherController *>(screen);
    return !receipt->draft.party && !receipt->partyField->account();
}

const struct Typing {
    const char *name;
    ui::ScreenController *(*open)(LockedShell &);
    QLineEdit *(*field)(ui::ScreenController *);
    QString typed;
    // Whether the screen holds nothing of the typing, where a text that passes would change more.
    bool (*untouched)(ui::ScreenController *) = nullptr;
} typings[] = {
    {"saleOrderNumber", newSale, saleReference, u"12"_s},
    {"saleCustomer", newSale, saleCustomer, u"3.1"_s, saleUntouched},
    {"receiptParty", newReceipt, receiptParty, u"3.1"_s, receiptUntouched},
    {"saleCode", newSale, saleCode, u"A1"_s},
    {"stockInNotes", newStockIn, stockNotes, u"keep me"_s},
    {"receiptNotes", newReceipt, receiptNotes, u"keep me"_s},
    {"journalDescription", newJournalEntry, entryDescription, u"keep me"_s},
};

void pressCtrlW(LockedShell &shell) {
    shell.press(Qt::Key_W, Qt::ControlModifier);
}
void goBack(LockedShell &shell) {
    shell.app->goBack();
}

const struct Close {
    const char *name;
    void (*close)(LockedShell &);
} closes[] = {{"ctrlW", pressCtrlW}, {"back", goBack}};

// The field of the screen focused, as a click gives it, and the text typed into it key by key.
QLineEdit *typeInto(const Typing &typing, ui::ScreenController *screen) {
    QApplication::setActiveWindow(screen->window());
    QLineEdit *field = typing.field(screen);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, typing.typed);
    return field;
}

class TypedNotLeftTest : public BothLanguages {};
UI_BOTH_LANGUAGES(TypedNotLeftTest);

} // namespace

TEST_P(TypedNotLeftTest, AClosingAsksAboutTheTextOfTheFieldBeingTypedAndCancelKeepsIt) {
    for (const Typing &typing : typings)
        for (const Close &close : closes) {
            SCOPED_TRACE(std::string(typing.name) + ", " + close.name);
            LockedShell shell;
            shell.answer("GET", "/items/by-code",
                         {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
            shell.app->newOwnTab();
            QPointer<ui::ScreenController> screen = typing.open(shell);
            QPointer<QLineEdit> field = typeInto(typing, screen);
            ASSERT_EQ(QApplication::focusWidget(), field.data()) << "the field is still being typed";
            close.close(shell);
            ui::Alert *question = shell_testing::waitForAlert();
            ASSERT_TRUE(question) << "the close asks about the text typed";
            ASSERT_TRUE(screen) << "nothing went before the answer";
            if (typing.untouched) {
                EXPECT_TRUE(typing.untouched(screen)) << "asking takes none of the typing";
            }
            saveScreenshot(question, u"typed-not-left-asks-"_s + QString::fromLatin1(typing.name));
            const QPointer<ui::Alert> asked(question);
            QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
            // A code left for the question is looked up: its line shows it once its item came.
            const auto settled = [&] {
                const auto *lines = qobject_cast<ui::LinesController *>(screen.data());
                return !asked && !(lines && lines->isLookingUp());
            };
            spinUntil(settled, 5000);
            ASSERT_TRUE(settled()) << "the close ended";
            ASSERT_TRUE(screen) << "Cancel keeps the screen";
            EXPECT_EQ(shell.app->tabs.size(), 2) << "the tab stays";
            EXPECT_EQ(shell.app->topScreen(), screen.data());
            ASSERT_TRUE(typing.field(screen));
            EXPECT_EQ(typing.field(screen)->text(), typing.typed) << "the field keeps what was typed";
            if (typing.untouched) {
                EXPECT_TRUE(typing.untouched(screen)) << "the screen as it was";
            }
            EXPECT_TRUE(screen->hasUnsavedChanges()) << "and still counts as unsaved";
        }
}

// The close's question up, a click on the window under it (which a window manager makes the active window):
// the question takes the keys back, so that Return answers it (Cancel, its default) instead of going nowhere.
TEST_P(TypedNotLeftTest, TheQuestionTakesTheKeysBackAfterAClickOnTheWindowUnderIt) {
    LockedShell shell;
    shell.app->newOwnTab();
    QPointer<ui::ScreenController> screen = newReceipt(shell);
    const Typing &typing = typings[5];
    ASSERT_STREQ(typing.name, "receiptNotes");
    typeInto(typing, screen);
    pressCtrlW(shell);
    const QPointer<ui::Alert> question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the close asks about the text typed";
    spinUntil([&] { return QApplication::activeWindow() == question.data(); }, 3000);
    ASSERT_EQ(QApplication::activeWindow(), question.data());

    // The window manager's answer to a click on the main window: it is made the active one.
    QApplication::setActiveWindow(shell.app->main);
    spinUntil([&] { return QApplication::activeWindow() == question.data(); }, 3000);
    ASSERT_EQ(QApplication::activeWindow(), question.data()) << "the question holds the keys again";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    spinUntil([&] { return !question; }, 3000);
    EXPECT_FALSE(question) << "Return answered it";
    ASSERT_TRUE(screen) << "with Cancel";
    EXPECT_EQ(typing.field(screen)->text(), typing.typed);
}
