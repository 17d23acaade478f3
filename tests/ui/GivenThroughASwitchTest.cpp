// What is given a screen while a language switch waits for it or builds its copy, through real keys against
// the loopback server: the copy meets it as slow hands give it on the copy once the switch is made. The
// switch that waits for the counter's final payment takes the F2 given after the payment to the copy,
// whose final payment asks in the new language; a save given on the counter while its copy opens (its key,
// the toolbar's or the menu's, which stand as the user saw them) asks the copy's final payment once it has
// opened; a New given after the switch while a code's item is on its way runs on the copy, made once the
// item has landed; an Escape given while the copy opens leaves it without asking about the key given after
// it, and one given on a code typed clears it, through a lock before the copy has opened; the keys left on
// a table stay on its current cell; a click kept on a field's text puts the caret on the copy where it puts
// it on the field clicked. A copy made as its screen opens, or read again after a failed opening, opens what
// the screen would have: the kind's newest document, a new one with its number, the draft prepared for the
// screen, a new document where the screen starts one.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Makers.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/QuickKinds.h"
#include "ui/ShellTestSupport.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

class GivenThroughASwitchTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GivenThroughASwitchTest);

// Text as the keyboard gives it, to the focused widget of the main window.
void typeKeys(LockedShell &shell, const QString &text) {
    QApplication::setActiveWindow(shell.app->main);
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClicks(
        focused && focused->window() == shell.app->main.data() ? focused : shell.app->main.data(), text);
}

const char *const links =
    R"([{"key":"mainCash","accountId":"a11"},{"key":"chequesInSafe","accountId":"a12"},)"
    R"({"key":"postDatedCheques","accountId":"a12"}])";

void switchLanguage(LockedShell &shell) {
    pressKey(shell, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

ui::FinalView *shownFinal() {
    return qobject_cast<ui::FinalView *>(shownDialog());
}

// The copy in the other language in `screen`'s place, its opening and what was kept for it given.
ui::ScreenController *copyOf(LockedShell &shell, const QPointer<ui::ScreenController> &screen) {
    const auto opened = [&] {
        ui::ScreenController *top = shell.app->topScreen();
        return top && top != screen.data() && !top->isBusy && !ui::InputGate::keeps(*top);
    };
    spinUntil(opened, 5000);
    return opened() ? shell.app->topScreen() : nullptr;
}

void backToTheLanguage(LockedShell &shell, kit::Language language) {
    if (QDialog *question = shownDialog())
        question->reject();
    if (kit::Texts::shared().language() != language) {
        switchLanguage(shell);
        awaitLanguage(language);
    }
}

// The language switched with the links the copy reads held: the copy in the screen's place, reading them;
// none where it did not come.
QPointer<ui::ScreenController> switchedWhileTheCopyReads(LockedShell &shell,
                                                         const ui::ScreenController *screen) {
    shell.answer("GET", "/default-accounts", {ScriptedReply::json(200, links)});
    shell.hold("GET", "/default-accounts");
    switchLanguage(shell);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ui::ScreenController *copy = shell.app->topScreen();
    return copy && copy != screen && shell.reached ? copy : nullptr;
}

// A new sale in a tab of its own with a code no item has typed into its first code cell; none where it did
// not open.
QPointer<ui::InvoiceController> newSaleWithAnUnknownCode(LockedShell &shell) {
    shell.answer("GET", "/items/by-code", {ScriptedReply::error(404, "notFound")});
    QPointer<ui::InvoiceController> sale = newSaleInItsCodeCell(shell);
    if (sale)
        typeKeys(shell, u"Z9"_s);
    return sale;
}

// A new sale in a tab of its own, the keys in its first code cell, the code A1 answering the nails' item.
QPointer<ui::InvoiceController> newSaleOfNails(LockedShell &shell) {
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    return newSaleInItsCodeCell(shell);
}

// The language switched over the sale whose code cell has the keys with its code Z9: the copy's cell
// that has the keys now, none where the copy did not open or the keys are elsewhere.
const QLineEdit *switchedInTheCodesCell(LockedShell &shell, const QPointer<ui::ScreenController> &switched,
                                        kit::Language to) {
    switchLanguage(shell);
    awaitLanguage(to);
    ui::ScreenController *copy = copyOf(shell, switched);
    EXPECT_TRUE(copy) << "the copy opened";
    if (!copy)
        return nullptr;
    settleEvents();
    const auto *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
    EXPECT_TRUE(cell && copy->isAncestorOf(cell)) << "the keys in the copy's cell";
    if (!cell || !copy->isAncestorOf(cell))
        return nullptr;
    EXPECT_EQ(cell->text(), u"Z9"_s);
    return cell;
}

} // namespace

// The switch asked for over the counter's final payment waits for it; the payment answered with Return
// and F2 given at once, before the switch could be made, the F2 goes to the copy: its final payment asks
// in the new language over the copy, as it does when the user waits for the switch first.
TEST_P(GivenThroughASwitchTest, AnF2GivenAsTheFinalPaymentClosesUnderASwitchAsksOverTheCopy) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    QPointer<ui::ScreenController> counter =
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true));
    shell.press(Qt::Key_S, Qt::ControlModifier);
    spinUntil([] { return shownFinal() != nullptr; }, 5000);
    ui::FinalView *final = shownFinal();
    ASSERT_TRUE(final) << "the final payment asks";
    QTest::keyClick(final->paidField, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
    EXPECT_EQ(kit::Texts::shared().language(), before) << "the switch waits for the payment";
    QTest::keyClick(final->paidField, Qt::Key_Return);
    pressKey(shell, Qt::Key_F2);
    spinUntil([&] { return shownFinal() && kit::Texts::shared().language() != before; }, 5000);
    ASSERT_EQ(kit::Texts::shared().language(), before.other());
    ui::FinalView *again = shownFinal();
    ASSERT_TRUE(again) << "the F2 asks for the final payment again";
    EXPECT_NE(shell.app->topScreen(), counter.data()) << "over the copy";
    EXPECT_EQ(again->layoutDirection(),
              before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight)
        << "in the new language";
    saveScreenshot(again, u"given-through-a-switch-final"_s);
    backToTheLanguage(shell, before);
}

namespace {

// How the user asks for a command: its key, the toolbar's button, the Screen menu's entry.
enum class By { key, toolbar, menu };
constexpr By everyWay[] = {By::key, By::toolbar, By::menu};

const char *nameOf(By by) {
    return by == By::key ? "its key" : by == By::toolbar ? "the toolbar" : "the menu";
}

// The screen's command `id` asked for as the user does `by`, its key being `key`; false where its button or
// entry does not stand enabled, as the user saw it before.
bool ask(LockedShell &shell, By by, const QString &id, Qt::Key key) {
    switch (by) {
    case By::key:
        pressKey(shell, key, Qt::ControlModifier);
        return true;
    case By::toolbar: {
        auto *button =
            shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command."_s + id);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    case By::menu: {
        QAction *entry = openedMenusEntry(shell, id);
        if (!entry || !entry->isEnabled())
            return false;
        entry->trigger();
        return true;
    }
    }
    return false;
}

// A counter sale pushed and opened, nothing on its way.
ui::InvoiceController *openedCounter(LockedShell &shell) {
    auto *counter = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
    spinUntil([&] { return counter->isEditing && !counter->stores.isEmpty() && !counter->isBusy; }, 5000);
    return counter;
}

} // namespace

// A line scanned on the counter, then the language and at once the save while the copy opens (its links
// held), by Ctrl+S, the toolbar's Save or the menu's: the button and the entry stand enabled as the user saw
// them before the switch, the copy takes the save once it has opened, and its final payment asks over it in
// the new language, as it does when the user waits for the copy first; Return there pays, and the sale goes
// out with its line.
TEST_P(GivenThroughASwitchTest, ASaveGivenWhileTheCountersCopyOpensAsksItsFinalPaymentOverTheCopy) {
    for (const By by : everyWay) {
        SCOPED_TRACE(nameOf(by));
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
        shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, "[]")});
        ui::InvoiceController *counter = openedCounter(shell);
        counter->textField(ui::LineColumn::code, 0)->setFocus();
        typeText(QApplication::focusWidget(), u"A1"_s);
        pressKey(shell, Qt::Key_Return);
        spinUntil([&] { return !counter->isLookingUp() && counter->lineID(0).itemId; }, 5000);
        ASSERT_TRUE(counter->lineID(0).itemId) << "the scan is sold";
        QPointer<ui::ScreenController> copy = switchedWhileTheCopyReads(shell, counter);
        ASSERT_TRUE(copy) << "the copy reads its links";
        EXPECT_TRUE(copy->isBusy) << "and opens";
        ASSERT_TRUE(ask(shell, by, u"save"_s, Qt::Key_S)) << "the Save stands as the user saw it";
        settleEvents();
        EXPECT_FALSE(shownFinal()) << "the payment waits for the copy's opening";
        shell.gate.open();
        spinUntil([] { return shownFinal() && shownFinal()->isActiveWindow(); }, 5000);
        ui::FinalView *final = shownFinal();
        ASSERT_TRUE(final) << "the save asks for the final payment";
        EXPECT_EQ(shell.app->topScreen(), copy.data()) << "over the copy";
        EXPECT_EQ(final->layoutDirection(),
                  before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight)
            << "in the new language";
        if (by == By::key)
            saveScreenshot(final, u"given-through-a-switch-final-while-the-copy-opens"_s);
        pressKey(shell, Qt::Key_Return);
        spinUntil([&] { return shell.sent("POST", "/invoices") == 1 && copy && !copy->isBusy; }, 5000);
        ASSERT_EQ(shell.sent("POST", "/invoices"), 1) << "paid and posted";
        const QJsonArray lines = shell.company.body("POST", "/invoices").value(u"lines").toArray();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.at(0).toObject().value(u"itemId").toString(), u"i1"_s);
        backToTheLanguage(shell, before);
    }
}

// An empty counter sale with the keys on the shell's top, then the language, and the save by the toolbar
// or the menu once the copy has begun to open (its links held): the copy's Save stands as the user saw it
// before the switch, though the copy's opening took its wait turns after the copy was made, and its final
// payment asks over the copy once it has opened, as slowly.
TEST_P(GivenThroughASwitchTest, ASaveGivenAsTheCountersCopyBeginsToOpenAsksItsFinalPaymentOverTheCopy) {
    for (const By by : {By::toolbar, By::menu}) {
        SCOPED_TRACE(nameOf(by));
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        ui::InvoiceController *counter = openedCounter(shell);
        // The keys on the shell's top, where a Tab from the document's last field takes them.
        QWidget *top = shell.app->tab->shell->top();
        for (QWidget *next = top->nextInFocusChain(); next && next != top; next = next->nextInFocusChain())
            if (top->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        ASSERT_TRUE(top->isAncestorOf(QApplication::focusWidget()));
        QPointer<ui::ScreenController> copy = switchedWhileTheCopyReads(shell, counter);
        ASSERT_TRUE(copy) << "the copy reads its links";
        ASSERT_TRUE(ask(shell, by, u"save"_s, Qt::Key_S)) << "the Save stands as the user saw it";
        shell.gate.open();
        spinUntil([] { return shownFinal() && shownFinal()->isActiveWindow(); }, 5000);
        ASSERT_TRUE(shownFinal()) << "the save asks for the final payment";
        EXPECT_EQ(shell.app->topScreen(), copy.data()) << "over the copy";
        backToTheLanguage(shell, before);
    }
}

// The save given on the counter's copy while it opens (its links held), by Ctrl+S, the toolbar or the menu,
// then a second switch: the switch waits behind the save, whose final payment asks over the copy in the
// language the save was given in, as slowly; the payment cancelled, the switch is made.
TEST_P(GivenThroughASwitchTest, ASwitchGivenAfterASaveKeptForTheOpeningCopyWaitsForItsFinalPayment) {
    for (const By by : everyWay) {
        SCOPED_TRACE(nameOf(by));
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        ui::InvoiceController *counter = openedCounter(shell);
        QPointer<ui::ScreenController> copy = switchedWhileTheCopyReads(shell, counter);
        ASSERT_TRUE(copy) << "the copy reads its links";
        ASSERT_TRUE(ask(shell, by, u"save"_s, Qt::Key_S)) << "the Save stands as the user saw it";
        switchLanguage(shell);
        settleEvents();
        EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "the switch waits behind the save";
        shell.gate.open();
        spinUntil([] { return shownFinal() && shownFinal()->isActiveWindow(); }, 5000);
        ui::FinalView *final = shownFinal();
        ASSERT_TRUE(final) << "the save asks for the final payment";
        EXPECT_EQ(shell.app->topScreen(), copy.data()) << "over the copy";
        EXPECT_EQ(kit::Texts::shared().language(), before.other());
        EXPECT_EQ(final->layoutDirection(),
                  before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight)
            << "in the language the save was given in";
        QTest::mouseClick(final->cancelButton, Qt::LeftButton);
        spinUntil([] { return !shownFinal(); }, 5000);
        awaitLanguage(before);
        EXPECT_EQ(kit::Texts::shared().language(), before) << "the switch is made once the payment closes";
        backToTheLanguage(shell, before);
    }
}

// A new sale's code typed and left with Tab, its item held; the language, then at once New by its key, the
// toolbar or the menu: the switch is made once the item has landed, and New, given after it, runs on the
// copy, asking about the unsaved sale in the new language over the copy, as it does when the user waits
// for the switch first; the switch waits behind no question.
TEST_P(GivenThroughASwitchTest, ANewGivenAfterTheSwitchDuringALookUpAsksOverTheCopy) {
    for (const By by : everyWay) {
        SCOPED_TRACE(nameOf(by));
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        QPointer<ui::InvoiceController> sale = newSaleOfNails(shell);
        ASSERT_TRUE(sale);
        shell.hold("GET", "/items/by-code");
        typeKeys(shell, u"A1"_s);
        pressKey(shell, Qt::Key_Tab);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the code's item is on its way";
        switchLanguage(shell);
        ASSERT_TRUE(ask(shell, by, u"new"_s, Qt::Key_N)) << "New stands as the user saw it";
        EXPECT_EQ(kit::Texts::shared().language(), before) << "the switch waits for the item";
        shell.gate.open();
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "New asks about the unsaved sale";
        EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "the switch was made first";
        EXPECT_NE(shell.app->topScreen(), sale.data()) << "over the copy";
        EXPECT_EQ(question->layoutDirection(),
                  before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight)
            << "in the new language";
        if (by == By::key)
            saveScreenshot(question, u"given-through-a-switch-new-after-a-look-up"_s);
        backToTheLanguage(shell, before);
    }
}

// An Escape given while the copy opens (its links held) takes the copy back as it does once the copy has
// opened; the Escape given after it is no change to ask about.
TEST_P(GivenThroughASwitchTest, EscapesGivenWhileTheCopyOpensLeaveItAsSlowly) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    QPointer<ui::InvoiceController> sale = newSaleInItsCodeCell(shell);
    ASSERT_TRUE(sale);
    QPointer<ui::ScreenController> copy = switchedWhileTheCopyReads(shell, sale);
    ASSERT_TRUE(copy) << "the copy reads its links";
    EXPECT_TRUE(copy->isBusy) << "and opens";
    saveScreenshot(shell.app->main, u"given-through-a-switch-escape-opening"_s);
    pressKey(shell, Qt::Key_Escape);
    pressKey(shell, Qt::Key_Escape);
    shell.gate.open();
    spinUntil([&] { return !copy || shownDialog(); }, 5000);
    EXPECT_FALSE(shownDialog()) << "no question about changes nobody made";
    EXPECT_FALSE(copy) << "the copy went back";
    saveScreenshot(shell.app->main, u"given-through-a-switch-escape"_s);
    backToTheLanguage(shell, before);
}

// A code typed into a new sale's cell, the language, and an Escape while the copy opens (its links held);
// the program locked as the copy opens, and unlocked with the password: the Escape goes to the cell the keys
// were in once the spot is given back there, and clears the code typed, as it does when the user waits for
// the copy first, not under that spot given again.
TEST_P(GivenThroughASwitchTest, AnEscapeGivenWhileTheCopyOpensClearsTheCellThroughTheLock) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    QPointer<ui::InvoiceController> sale = newSaleInItsCodeCell(shell);
    ASSERT_TRUE(sale);
    typeKeys(shell, u"A1"_s);
    QPointer<ui::ScreenController> copy = switchedWhileTheCopyReads(shell, sale);
    ASSERT_TRUE(copy) << "the copy reads its links";
    pressKey(shell, Qt::Key_Escape);
    shell.gate.open();
    shell.app->runEntry(u"10.03"_s); // the lock, before the copy has opened
    ASSERT_TRUE(shell.lockView());
    ASSERT_TRUE(unlockByKeys(shell));
    spinUntil([&] { return copy && !copy->isBusy && !ui::InputGate::keeps(*copy); }, 5000);
    settleEvents();
    auto *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
    ASSERT_TRUE(cell && copy && copy->isAncestorOf(cell)) << "the keys are in the copy's cell";
    EXPECT_EQ(cell->text(), QString()) << "the Escape cleared the code typed";
    backToTheLanguage(shell, before);
}

// A code no item has typed into a new sale's cell and left by a click below the lines while it is looked up:
// the refusal leaves the keys on the table, its current cell the code's. The language, then the lock and the
// unlock: the copy's table has the keys with that cell current, no cell opened, and the code typed next goes
// into it, as on the screen before the switch.
TEST_P(GivenThroughASwitchTest, TheKeysOnATableStayOnItsCurrentCellThroughTheSwitchAndTheLock) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    QPointer<ui::InvoiceController> sale = newSaleWithAnUnknownCode(shell);
    ASSERT_TRUE(sale);
    QTableView *table = sale->table;
    const QPoint below(table->viewport()->width() / 2, table->viewport()->height() - 4);
    QTest::mouseClick(shell.app->main->windowHandle(), Qt::LeftButton, {},
                      table->viewport()->mapTo(shell.app->main, below));
    spinUntil([&] { return sale && !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
    ASSERT_EQ(shell.app->main->focusWidget(), table) << "the refusal leaves the keys on the table";
    const int code = int(sale->columns().indexOf(ui::LineColumn::code));
    ASSERT_EQ(table->currentIndex(), table->model()->index(0, code)) << "the code's cell current";
    switchLanguage(shell);
    awaitLanguage(before.other());
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.lockView());
    ASSERT_TRUE(unlockByKeys(shell));
    auto *copy = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
    ASSERT_TRUE(copy && copy != sale);
    settleEvents();
    EXPECT_EQ(shell.app->main->focusWidget(), copy->table) << "the keys on the copy's table, no cell opened";
    EXPECT_EQ(copy->table->currentIndex(), copy->table->model()->index(0, code))
        << "its current cell the code's";
    typeKeys(shell, u"A"_s);
    const QLineEdit *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
    ASSERT_TRUE(cell && copy->table->isAncestorOf(cell)) << "a key typed opens the current cell";
    EXPECT_EQ(copy->table->indexAt(cell->geometry().center()), copy->table->currentIndex()) << "the code's";
    EXPECT_EQ(cell->text(), u"A"_s);
    backToTheLanguage(shell, before);
}

// A line typed (its code's item landed, the keys moved on along it by Tab), then a click below the lines: the
// next key goes into a new line's code. A switch made between the click and the key leaves it so on the
// copy, the key not going into the cell of the first line left current.
TEST_P(GivenThroughASwitchTest, AKeyAfterAClickBelowTheLinesGoesIntoANewLineThroughASwitch) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    QPointer<ui::InvoiceController> sale = newSaleOfNails(shell);
    ASSERT_TRUE(sale);
    typeKeys(shell, u"A1"_s);
    pressKey(shell, Qt::Key_Tab);
    spinUntil([&] { return sale && !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
    const int code = int(sale->columns().indexOf(ui::LineColumn::code));
    QTableView *table = sale->table;
    ASSERT_EQ(table->currentIndex().row(), 0) << "the keys on the first line";
    const QPoint below(table->viewport()->width() / 2, table->viewport()->height() - 4);
    QTest::mouseClick(shell.app->main->windowHandle(), Qt::LeftButton, {},
                      table->viewport()->mapTo(shell.app->main, below));
    ASSERT_EQ(shell.app->main->focusWidget(), table) << "the keys on the table";
    switchLanguage(shell);
    awaitLanguage(before.other());
    auto *copy =
        qobject_cast<ui::InvoiceController *>(copyOf(shell, QPointer<ui::ScreenController>(sale.data())));
    ASSERT_TRUE(copy);
    settleEvents();
    ASSERT_EQ(shell.app->main->focusWidget(), copy->table) << "the keys on the copy's table";
    typeKeys(shell, u"B"_s);
    const QLineEdit *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
    ASSERT_TRUE(cell && copy->table->isAncestorOf(cell)) << "the key opens a cell";
    const QModelIndex typedIn = copy->table->indexAt(cell->geometry().center());
    EXPECT_EQ(typedIn.row(), 1) << "a new line's";
    EXPECT_EQ(typedIn.column(), code) << "its code";
    EXPECT_EQ(cell->text(), u"B"_s);
    EXPECT_EQ(copy->table->model()->index(0, code).data().toString(), u"A1"_s) << "the first line as it was";
    backToTheLanguage(shell, before);
}

// A code typed into a new sale's cell and not left, and one no item has refused there by Tab: the language
// switch gives the copy's cell the code as typed, still unsaved (the close asks about it), and the reason
// beside it in the new language, as the user left them on the screen before the switch.
TEST_P(GivenThroughASwitchTest, ACodeTypedInACellComesBackOnTheCopyUnsavedWithItsReason) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused by Tab" : "typed, not left");
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        QPointer<ui::InvoiceController> sale = newSaleWithAnUnknownCode(shell);
        ASSERT_TRUE(sale);
        if (refused) {
            pressKey(shell, Qt::Key_Tab);
            spinUntil([&] { return sale && !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
        }
        const auto *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
        ASSERT_TRUE(cell && sale->table->isAncestorOf(cell)) << "the keys in the code's cell";
        ASSERT_EQ(saidBeside(cell).isEmpty(), !refused);
        const QString reasonBefore = saidBeside(cell);
        ASSERT_TRUE(sale->hasUnsavedChanges());
        const QPointer<ui::ScreenController> switched(sale.data());
        cell = switchedInTheCodesCell(shell, switched, before.other());
        ASSERT_TRUE(cell);
        ui::ScreenController *copy = copyOf(shell, switched);
        EXPECT_TRUE(copy->hasUnsavedChanges()) << "the code typed is a change the close asks about";
        if (refused) {
            EXPECT_TRUE(saidBeside(cell).contains(u"Z9"_s)) << "the reason beside the cell";
            EXPECT_NE(saidBeside(cell), reasonBefore) << "in the new language";
            saveScreenshot(shell.app->main, u"given-through-a-switch-refused-cell"_s);
        }
        backToTheLanguage(shell, before);
    }
}

// A code refused beside its cell once its look-up came back, with the keys typed while it was on its way
// refused beside it: the switch's copy says both beside its cell, in the new language, where it said the
// reason alone, so that the user no longer saw that what was typed after the code was not applied.
TEST_P(GivenThroughASwitchTest, WhatARefusedCodeSaidOfTheKeysAfterItComesBackOnTheCopy) {
    LockedShell shell;
    kit::Texts &t = kit::Texts::shared();
    const kit::Language before = t.language();
    QPointer<ui::InvoiceController> sale = newSaleWithAnUnknownCode(shell);
    ASSERT_TRUE(sale);
    shell.hold("GET", "/items/by-code");
    pressKey(shell, Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the look-up on its way";
    typeKeys(shell, u"77"_s);
    shell.gate.open();
    const auto *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
    ASSERT_TRUE(cell && sale->table->isAncestorOf(cell)) << "the keys in the code's cell";
    const auto notApplied = [&](kit::Language in) {
        return t.error(std::make_exception_ptr(kit::ServerError(u"client.givenWhileWaiting"_s)), in);
    };
    spinUntil([&] { return saidBeside(cell).contains(notApplied(before)); }, 5000);
    ASSERT_TRUE(saidBeside(cell).contains(notApplied(before))) << saidBeside(cell).toStdString();
    const QPointer<ui::ScreenController> switched(sale.data());
    cell = switchedInTheCodesCell(shell, switched, before.other());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(saidBeside(cell).contains(u"Z9"_s)) << saidBeside(cell).toStdString();
    EXPECT_TRUE(saidBeside(cell).endsWith(notApplied(before.other()))) << saidBeside(cell).toStdString();
    saveScreenshot(shell.app->main, u"given-through-a-switch-refused-cell-words"_s);
    backToTheLanguage(shell, before);
}

namespace {

struct Opening {
    const char *name;
    // The screen opened, its first reading held where the case holds it, then switched; false when it
    // could not be set up.
    bool (*open)(LockedShell &, QPointer<ui::ScreenController> &);
    // Once the copy has opened (after F5 where the case reads again): whether it shows what the screen
    // would have.
    bool (*opened)(LockedShell &, ui::ScreenController *copy);
    bool readsAgain = false; // F5 on the copy
};

const std::string deposit = chequeOperationJson("op7", "deposit", "posted", 7, {});

// A new deposit's number (8) and its offered cheques (none), as the server answers them.
void answerNewDeposit(LockedShell &shell) {
    shell.answer("GET", "/cheque-operations/next-number", {ScriptedReply::json(200, "8")});
    shell.answer("GET", "/cheques",
                 {ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})")});
}

// The copy is a new deposit that shows the number the server proposed.
bool showsNumberEight(LockedShell &, ui::ScreenController *copy) {
    const auto *operation = qobject_cast<ui::ChequeOperationController *>(copy);
    return operation && !operation->saved && operation->suggested == 8 &&
           operation->numberLabel->text() == u"8"_s;
}

// The unit lists as the server reads them, for a test that holds them.
const char *const unitLists =
    R"([{"id":"u1","kind":"unit","name":"حبة"},{"id":"g1","kind":"group","name":"عدد"}])";

// The newest count, which a screen that starts a new one never shows.
const std::string savedCount = stockVoucher("c5", "count", 5);

// A screen that reads its links (the invoices, the vouchers) or its unit lists (the orders and stock
// vouchers) as it opens, pushed with that read held; false when the read did not come.
bool pushedHolding(LockedShell &shell, QPointer<ui::ScreenController> &screen, ui::ScreenController *made,
                   const char *path) {
    if (std::string(path) == "/default-accounts")
        shell.answer("GET", path, {ScriptedReply::json(200, links)});
    else
        shell.answer("GET", path, {ScriptedReply::json(200, unitLists)});
    shell.hold("GET", path);
    screen = made;
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    return shell.reached.load();
}

// The line of item A1 (5 at 2) as a saved sale has it.
kit::InvoiceDraft::Line lineOfA1() {
    return kit::InvoiceDraft::Line(invoiceView(savedInvoice("q", "sale", 1)).lines[0]);
}

// A sale made from quotation 4, handed to its screen before it opens.
kit::InvoiceDraft quotedSale(LockedShell &shell) {
    kit::InvoiceDraft draft(S::InvoiceKind::sale, shell.company.data.books->workingDay(), std::nullopt);
    draft.lines = {lineOfA1()};
    draft.notes = u"quotation 4"_s;
    draft.orderId = u"q4"_s;
    return draft;
}

// The copy shows that sale, new, with the number the server proposed.
bool showsQuotedSale(LockedShell &, ui::ScreenController *copy) {
    const auto *sale = qobject_cast<ui::InvoiceController *>(copy);
    return sale && sale->isEditing && !sale->saved && sale->draft.orderId == u"q4"_s &&
           !sale->draft.lines.isEmpty() && sale->draft.lines[0].code == u"A1"_s &&
           sale->notesField->text() == u"quotation 4"_s && sale->draft.store && sale->suggested == 27 &&
           sale->numberField->text() == u"27"_s;
}

// A new stock voucher that shows the number the server proposed (14); with `code`, its first line's item.
bool showsNewStockVoucher(ui::ScreenController *copy, S::StockVoucherKind kind, const QString &code = {}) {
    const auto *voucher = qobject_cast<ui::StockVoucherController *>(copy);
    return voucher && voucher->kind == kind && voucher->isEditing && !voucher->saved &&
           voucher->draft.store && voucher->suggested == 14 && voucher->numberField->text() == u"14"_s &&
           (code.isEmpty() || (!voucher->draft.lines.isEmpty() && voucher->draft.lines[0].code == code));
}

bool showsNewCount(LockedShell &, ui::ScreenController *copy) {
    return showsNewStockVoucher(copy, S::StockVoucherKind::count);
}

const Opening openings[] = {
    // A sale made from a quotation, its links on their way as the switch comes: the copy shows that sale.
    {"sale from a quotation, its links on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/invoices/step",
                      {ScriptedReply::json(200, savedInvoice("n0", "sale", 26, "posted"))});
         shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
         if (!pushedHolding(shell, screen,
                            new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false,
                                                      std::nullopt, quotedSale(shell)),
                            "/default-accounts"))
             return false;
         // A second item's code typed meanwhile into the empty line's code cell, clicked first.
         auto *sale = qobject_cast<ui::InvoiceController *>(screen.data());
         const QRect cell = sale->table->visualRect(sale->table->model()->index(1, 1));
         QTest::mouseClick(sale->table->viewport(), Qt::LeftButton, {}, cell.center());
         typeKeys(shell, u"B2"_s);
         pressKey(shell, Qt::Key_Tab);
         return true;
     },
     [](LockedShell &shell, ui::ScreenController *copy) {
         const auto *sale = qobject_cast<ui::InvoiceController *>(copy);
         return showsQuotedSale(shell, copy) && sale->draft.lines.size() >= 2 &&
                sale->draft.lines[1].code == u"B2"_s && sale->draft.lines[1].itemId == u"i2"_s;
     }},
    // The same sale, its proposed number on its way: the copy asks for the number itself.
    {"sale from a quotation, its number on its way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/invoices/step",
                      {ScriptedReply::json(200, savedInvoice("n0", "sale", 26, "posted"))});
         shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
         shell.hold("GET", "/invoices/next-number");
         screen = new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false,
                                            std::nullopt, quotedSale(shell));
         shell.app->push(screen, std::nullopt);
         spinUntil([&] { return shell.reached.load(); }, 5000);
         return shell.reached.load();
     },
     showsQuotedSale},
    // A quotation made from a sale, its unit lists on their way: the copy shows that quotation.
    {"quotation from a sale, its lists on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/orders/next-number", {ScriptedReply::json(200, "31")});
         kit::OrderDraft quoted(S::OrderKind::quotation, shell.company.data.books->workingDay(),
                                std::nullopt);
         quoted.goods.lines = {lineOfA1()};
         quoted.subject = u"Offer"_s;
         quoted.invoiceId = u"n0"_s;
         return pushedHolding(
             shell, screen,
             new ui::OrderController(shell.company.data.books, S::OrderKind::quotation, std::nullopt, quoted),
             "/item-lists");
     },
     [](LockedShell &, ui::ScreenController *copy) {
         const auto *quotation = qobject_cast<ui::OrderController *>(copy);
         return quotation && quotation->isEditing && !quotation->saved &&
                quotation->draft.invoiceId == u"n0"_s && !quotation->draft.goods.lines.isEmpty() &&
                quotation->draft.goods.lines[0].code == u"A1"_s &&
                quotation->subjectField->text() == u"Offer"_s && quotation->suggested == 31 &&
                quotation->numberField->text() == u"31"_s;
     }},
    // A stock out made from a sale, its unit lists on their way: the copy shows that voucher.
    {"stock out from a sale, its lists on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         kit::StockDraft out(S::StockVoucherKind::out, shell.company.data.books->workingDay(), std::nullopt);
         out.lines = {kit::StockDraft::Line(
             api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(stockVoucher("o1", "out", 3)))
                 .lines[0])};
         out.invoiceId = u"n0"_s;
         return pushedHolding(shell, screen,
                              new ui::StockVoucherController(shell.company.data.books,
                                                             S::StockVoucherKind::out, std::nullopt, out),
                              "/item-lists");
     },
     [](LockedShell &, ui::ScreenController *copy) {
         const auto *out = qobject_cast<ui::StockVoucherController *>(copy);
         return showsNewStockVoucher(copy, S::StockVoucherKind::out, u"A1"_s) &&
                out->draft.invoiceId == u"n0"_s;
     }},
    // The opening stock of the first steps, its unit lists on their way, a count saved before: the copy
    // shows a new count, not that one.
    {"opening stock, its lists on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/stock/vouchers/step", {ScriptedReply::json(200, savedCount)});
         return pushedHolding(shell, screen, ui::openingCount(shell.company.data.books), "/item-lists");
     },
     showsNewCount},
    // The opening stock whose opening failed, read again on its copy with F5: a new count still.
    {"opening stock, read again after a failed opening",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/stores", {ScriptedReply::error(500, "server.error")});
         shell.answer("GET", "/stock/vouchers/step", {ScriptedReply::json(200, savedCount)});
         screen = shell.push(ui::openingCount(shell.company.data.books));
         spinUntil([&] { return screen && !screen->isBusy && !screen->message->text().isEmpty(); }, 5000);
         shell.answer("GET", "/stores", {}); // the stores read once asked again
         return screen && !qobject_cast<ui::StockVoucherController *>(screen.data())->saved;
     },
     showsNewCount, true},
    // The opening cheques' receipt of the first steps, its links on their way, a receipt saved before: the
    // copy shows a new receipt, not that one.
    {"opening cheques, its links on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/vouchers/step", {ScriptedReply::json(200, cashReceipt)});
         return pushedHolding(shell, screen, ui::openingReceipt(shell.company.data.books),
                              "/default-accounts");
     },
     [](LockedShell &, ui::ScreenController *copy) {
         const auto *receipt = qobject_cast<ui::VoucherController *>(copy);
         return receipt && receipt->isEditing && !receipt->saved && receipt->suggested == 8 &&
                receipt->numberLabel->text() == u"8"_s;
     }},
    // The receipt's default accounts on their way as the switch comes, its newest voucher still to be read:
    // the copy shows that voucher.
    {"receipt, its links on their way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/vouchers/step", {ScriptedReply::json(200, cashReceipt)});
         shell.answer("GET", "/default-accounts", {ScriptedReply::json(200, links)});
         shell.hold("GET", "/default-accounts");
         screen = new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt);
         shell.app->push(screen, std::nullopt);
         spinUntil([&] { return shell.reached.load(); }, 5000);
         return shell.reached.load();
     },
     [](LockedShell &, ui::ScreenController *copy) {
         const auto *receipt = qobject_cast<ui::VoucherController *>(copy);
         return receipt && receipt->saved && receipt->saved->number == 8;
     }},
    // A first deposit, its number on its way as it opens: the copy shows its number.
    {"deposit, its number on its way as it opens",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/cheque-operations/step", {ScriptedReply::error(404, "notFound")});
         answerNewDeposit(shell);
         shell.hold("GET", "/cheque-operations/next-number");
         screen = new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::deposit);
         shell.app->push(screen, std::nullopt);
         spinUntil([&] { return shell.reached.load(); }, 5000);
         return shell.reached.load();
     },
     showsNumberEight},
    // A new deposit (New after the newest) whose number is on its way: the copy shows its number.
    {"deposit, after New, its number on its way",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/cheque-operations/step", {ScriptedReply::json(200, deposit)});
         answerNewDeposit(shell);
         screen = shell.push(
             new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::deposit));
         spinUntil([&] { return screen && !ui::InputGate::keeps(*screen) && !screen->isBusy; }, 5000);
         shell.hold("GET", "/cheque-operations/next-number");
         shell.press(Qt::Key_N, Qt::ControlModifier);
         spinUntil([&] { return shell.reached.load(); }, 5000);
         return shell.reached.load();
     },
     showsNumberEight},
    // A sale whose opening failed, read again on its copy with F5: the copy shows the newest sale.
    {"sale, read again after a failed opening",
     [](LockedShell &shell, QPointer<ui::ScreenController> &screen) {
         shell.answer("GET", "/stores", {ScriptedReply::error(500, "server.error")});
         shell.answer("GET", "/invoices/step",
                      {ScriptedReply::json(200, savedInvoice("n0", "sale", 26, "posted"))});
         screen =
             shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false));
         spinUntil([&] { return screen && !screen->isBusy && !screen->message->text().isEmpty(); }, 5000);
         shell.answer("GET", "/stores", {}); // the stores read once asked again
         return screen && !qobject_cast<ui::InvoiceController *>(screen.data())->saved;
     },
     [](LockedShell &, ui::ScreenController *copy) {
         const auto *invoice = qobject_cast<ui::InvoiceController *>(copy);
         return invoice && invoice->saved && invoice->saved->number == 26;
     },
     true},
};

} // namespace

TEST_P(GivenThroughASwitchTest, ACopyMadeAsItsScreenOpensOpensWhatTheScreenWould) {
    for (const Opening &each : openings) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        QApplication::setActiveWindow(shell.app->main);
        QPointer<ui::ScreenController> screen;
        ASSERT_TRUE(each.open(shell, screen));
        switchLanguage(shell);
        spinUntil([&] { return shell.app->topScreen() != screen.data(); }, 5000);
        ASSERT_NE(shell.app->topScreen(), screen.data()) << "the copy takes the screen's place";
        shell.gate.open();
        if (each.readsAgain) {
            ASSERT_TRUE(copyOf(shell, screen)) << "the copy opened";
            shell.press(Qt::Key_F5);
        }
        spinUntil([&] { return each.opened(shell, shell.app->topScreen()); }, 5000);
        settleEvents();
        ui::ScreenController *copy = shell.app->topScreen();
        EXPECT_TRUE(each.opened(shell, copy)) << copy->message->text().toStdString();
        saveScreenshot(shell.app->main,
                       u"given-through-a-switch-opens-"_s +
                           QString::fromLatin1(each.name).replace(u", "_s, u"-"_s).replace(u' ', u'-'));
        backToTheLanguage(shell, before);
    }
}

namespace {

// The number field of a new document of the class, on the screen in view.
template <class Screen> QLineEdit *numberOf(ui::ScreenController *screen) {
    auto *document = qobject_cast<Screen *>(screen);
    return document ? document->numberField : nullptr;
}

} // namespace

// New on a new sale, quotation or stock in, the number it asks for held, and the language switched: the copy
// asks for the number again and shows it, as a copy made once the number came shows it, where the number
// landed on the screen gone and the copy showed none.
TEST_P(GivenThroughASwitchTest, ANewDocumentsNumberOnItsWayAtTheSwitchIsShownOnTheCopy) {
    const struct {
        const char *name;
        const char *path;
        ui::ScreenController *(*make)(LockedShell &);
        QLineEdit *(*number)(ui::ScreenController *);
    } kinds[] = {
        {"sale", "/invoices/next-number",
         [](LockedShell &shell) -> ui::ScreenController * {
             return new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false);
         },
         numberOf<ui::InvoiceController>},
        {"quotation", "/orders/next-number",
         [](LockedShell &shell) -> ui::ScreenController * {
             return new ui::OrderController(shell.company.data.books, S::OrderKind::quotation);
         },
         numberOf<ui::OrderController>},
        {"stock in", "/stock/vouchers/next-number",
         [](LockedShell &shell) -> ui::ScreenController * {
             return new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in);
         },
         numberOf<ui::StockVoucherController>},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const kit::Language before = kit::Texts::shared().language();
        LockedShell shell;
        shell.app->newOwnTab();
        shell.answer("GET", kind.path, {ScriptedReply::json(200, "41")});
        QPointer<ui::ScreenController> screen = shell.push(kind.make(shell));
        spinUntil(
            [&] {
                return screen && kind.number(screen)->text() == u"41"_s && !ui::InputGate::keeps(*screen);
            },
            5000);
        ASSERT_EQ(kind.number(screen)->text(), u"41"_s) << "the number of the new one";
        shell.answer("GET", kind.path, {ScriptedReply::json(200, "42")});
        shell.hold("GET", kind.path);
        pressKey(shell, Qt::Key_N, Qt::ControlModifier);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "New asks for its number";
        switchLanguage(shell);
        ui::ScreenController *copy = copyOf(shell, screen);
        ASSERT_TRUE(copy);
        shell.gate.open();
        spinUntil([&] { return kind.number(copy)->text() == u"42"_s; }, 5000);
        EXPECT_EQ(kind.number(copy)->text(), u"42"_s);
        backToTheLanguage(shell, before);
    }
}

// A card's next employee asked, its read held; a page's tab clicked, the language, and another page's tab
// clicked while the step is on its way: the first click meets the card the step shows, the second the copy
// the switch makes, each on the tab it was aimed at, as slow hands give them; the first went to the copy, and
// the second, handed to the copy before it had made its pages, landed where that tab was in the other
// direction.
TEST_P(GivenThroughASwitchTest, PagesChosenAroundASwitchBehindAStepAreThePagesChosen) {
    const auto clickPage = [](ui::ScreenController *screen, int page) {
        auto *bar = screen ? screen->findChild<QTabBar *>() : nullptr;
        ASSERT_TRUE(bar && bar->isVisible() && bar->count() > page);
        QWidget *top = bar->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          bar->mapTo(top, bar->tabRect(page).center()));
    };
    const auto chosen = [&](bool quickly) {
        const kit::Language before = kit::Texts::shared().language();
        LockedShell shell(quick_hands::companyOf(*quick_hands::kindNamed(u"employee"_s)));
        const auto employee = [](const char *id, const char *code, const char *en) {
            return ScriptedReply::json(200, std::string(R"({"accountId":")") + id + R"(","code":")" + code +
                                                R"(","nameAr":"موظف","nameEn":")" + en +
                                                R"(","version":1,"card":{"phone":"0790"}})");
        };
        shell.answer("GET", "/employee-sections", {ScriptedReply::json(200, "[]")});
        shell.answer("GET", "/employees/e1", {employee("e1", "5.1", "Samer Khalil")});
        shell.answer("GET", "/employees/e2", {employee("e2", "5.2", "Laila Haddad")});
        shell.app->newOwnTab();
        QPointer<ui::ScreenController> card =
            testing_support::run(ui::EmployeeController::opened(shell.company.data.books, u"e1"_s));
        EXPECT_TRUE(card);
        if (!card)
            return QStringList();
        shell.push(card);
        spinUntil([&] { return !card->isBusy && !ui::InputGate::keeps(*card); }, 5000);
        if (quickly)
            shell.hold("GET", "/employees/e2");
        pressKey(shell, Qt::Key_BracketRight, Qt::ControlModifier);
        if (!quickly)
            idle(*card);
        clickPage(card, 2);
        if (!quickly)
            idle(*card);
        switchLanguage(shell);
        QPointer<ui::ScreenController> copy = quickly ? card.data() : copyOf(shell, card);
        clickPage(copy, 1);
        shell.gate.open();
        copy = copyOf(shell, card);
        EXPECT_TRUE(copy);
        if (!copy)
            return QStringList();
        settleEvents();
        QWidget *focus = QApplication::focusWidget();
        const QStringList shown{copy->screenTitle(),
                                QString::number(copy->findChild<QTabBar *>()->currentIndex()),
                                focus ? QString::fromLatin1(focus->metaObject()->className()) : u"none"_s};
        backToTheLanguage(shell, before);
        return shown;
    };
    const QStringList slowly = chosen(false);
    EXPECT_EQ(slowly.value(1), u"1"_s) << "the page chosen last";
    EXPECT_EQ(chosen(true), slowly);
}

namespace {

// A point on the field's text, `characters` of it in from its visual start; its middle where none.
QPoint onTheText(const QLineEdit &field, int characters) {
    if (characters == 0)
        return field.rect().center();
    const QRect inside = field.contentsRect().marginsRemoved(field.textMargins()).adjusted(2, 0, -2, 0);
    const int whole = field.fontMetrics().horizontalAdvance(field.text());
    const bool right = QStyle::visualAlignment(field.layoutDirection(), field.alignment()) & Qt::AlignRight;
    const int start = right ? inside.right() - whole : inside.left();
    return {start + field.fontMetrics().horizontalAdvance(field.text().left(characters)),
            inside.center().y()};
}

// A shell over the company of a quick hands' kind, answered as its harness answers it, the kind's screen
// open in a tab of its own; the answers are held from `held.hold()` on. `before` is the language it began in.
struct KindOpened {
    explicit KindOpened(const quick_hands::Kind &kind)
        : before(kit::Texts::shared().language()), shell(quick_hands::companyOf(kind)),
          held(shell.company.data.server,
               [](const RecordedRequest &request) { return request.path.rfind(ReportBooks::base, 0) == 0; }) {
        shell.company.answer(
            [&kind](const RecordedRequest &request) { return quick_hands::answerOf(request, kind, {}); });
        shell.app->newOwnTab();
        screen = kind.open(shell);
    }
    kit::Language before;
    LockedShell shell;
    testing_support::AllHeld held;
    QPointer<ui::ScreenController> screen;
};

} // namespace

// A click on a saved cheque return's notes kept while the cheques its Edit reads are on their way, a key
// after it, then the language: the copy lays the text out the other way, and the click puts the caret where
// it puts it on the notes clicked, as for the user who waits for each answer and switches last; the
// mirrored point would put it at the text's other end. Clicked past the text's end and within it.
TEST_P(GivenThroughASwitchTest, AClickKeptOnAFieldsTextPutsTheCaretThereOnTheCopy) {
    const quick_hands::Kind &kind = *quick_hands::kindNamed(u"chequeReturn"_s);
    const auto typed = [&](bool quickly, int characters) {
        KindOpened opened(kind);
        auto &[before, shell, held, screen] = opened;
        EXPECT_TRUE(screen);
        if (!screen)
            return QString();
        pressKey(shell, Qt::Key_BracketLeft, Qt::ControlModifier);
        idle(*screen);
        QLineEdit *notes = static_cast<ui::ChequeOperationController *>(screen.data())->notesField;
        EXPECT_EQ(notes->text(), u"first"_s) << "the saved operation's notes";
        if (quickly)
            held.hold();
        pressKey(shell, Qt::Key_E, Qt::ControlModifier);
        if (!quickly)
            idle(*screen);
        QWidget *top = notes->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          notes->mapTo(top, onTheText(*notes, characters)));
        typeKeys(shell, u"X"_s);
        if (quickly)
            EXPECT_TRUE(ui::InputGate::keeps(*screen)) << "the click and the key are kept";
        else
            idle(*screen);
        switchLanguage(shell);
        held.release();
        QPointer<ui::ScreenController> copy = copyOf(shell, screen);
        EXPECT_TRUE(copy);
        const QString text =
            copy ? static_cast<ui::ChequeOperationController *>(copy.data())->notesField->text() : QString();
        backToTheLanguage(shell, before);
        return text;
    };
    for (const int characters : {0, 2}) {
        SCOPED_TRACE(characters);
        const QString slowly = typed(false, characters);
        EXPECT_EQ(QString(slowly).remove(u'X'), u"first"_s);
        EXPECT_EQ(typed(true, characters), slowly);
    }
}

// A purchase switched, its supplier's code typed on the copy while it opens, then switched back at once:
// the second switch is made then, the copy still reading (a copy opening is an opening, which no switch
// waits for), so that the click on the supplier's field and the keys after it meet the field laid out as
// the user sees it, as for the user who waits for each copy.
TEST_P(GivenThroughASwitchTest, ASwitchGivenWhileTheCopyOpensIsMadeAtOnce) {
    const quick_hands::Kind &kind = *quick_hands::kindNamed(u"purchase"_s);
    const auto typed = [&](bool quickly) {
        KindOpened opened(kind);
        auto &[before, shell, held, screen] = opened;
        EXPECT_TRUE(screen);
        if (!screen)
            return QString();
        idle(*screen);
        if (quickly)
            held.hold();
        const auto typeTheSupplier = [&] {
            ui::ScreenController *top = shell.app->topScreen();
            if (!quickly)
                idle(*top);
            QLineEdit *party = top ? kind.party(*top) : nullptr;
            if (!party)
                return;
            QWidget *window = party->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              party->mapTo(window, party->rect().center()));
            typeKeys(shell, kind.partyCode);
            pressKey(shell, Qt::Key_Tab);
        };
        switchLanguage(shell);
        typeTheSupplier();
        const QPointer<ui::ScreenController> first = shell.app->topScreen();
        switchLanguage(shell);
        if (quickly) {
            EXPECT_NE(shell.app->topScreen(), first.data()) << "the copy still opening made again at once";
            EXPECT_EQ(kit::Texts::shared().language(), before);
        }
        typeTheSupplier();
        typeKeys(shell, u"8"_s);
        held.release();
        const auto settled = [&] {
            ui::ScreenController *top = shell.app->topScreen();
            return top && !top->isBusy && !ui::InputGate::keeps(*top) ? top : nullptr;
        };
        spinUntil([&] { return settled() != nullptr; }, 5000);
        ui::ScreenController *top = settled();
        QLineEdit *party = top ? kind.party(*top) : nullptr;
        const QString text = party ? party->text() : QString();
        backToTheLanguage(shell, before);
        return text;
    };
    const QString slowly = typed(false);
    EXPECT_EQ(QString(slowly).remove(kind.partyCode), u"8"_s) << "both codes and the key after them";
    EXPECT_EQ(typed(true), slowly);
}
