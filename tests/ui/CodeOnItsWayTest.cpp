// A code typed into a line's code cell, Tab, its item on its way, and the quantity typed on meanwhile: the
// line is the user's though the draft holds it only once the item has come. A close of the screen then asks
// before the line goes, and Cancel keeps it, with the quantity, once the item lands. The lock meanwhile
// leaves the lock view its keys (the password typed there unlocks), and the keys typed on for the line reach
// it after the unlock, never the screen hidden under the lock view; a code refused under the lock view or
// behind another tab keeps its reason beside its cell once back in view.
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

// Opens the screen in a tab of its own, the focus in its first code cell.
using Open = ui::LinesController *(*)(LockedShell &);

ui::LinesController *newSale(LockedShell &shell) {
    return openNewSale(shell);
}

ui::LinesController *newStockIn(LockedShell &shell) {
    return openNewStockIn(shell);
}

// The program's lock: F6, or from the menu where the screen has a command of its own on F6 (a sale's hold).
void pressF6(LockedShell &shell) {
    shell.press(Qt::Key_F6);
}

void lockFromTheMenu(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
}

// The quantity of the screen's first line, as its draft holds it.
kit::Decimal saleQuantity(ui::LinesController *screen) {
    const auto &lines = static_cast<ui::InvoiceController *>(screen)->draft.lines;
    return lines.isEmpty() ? kit::Decimal() : lines[0].quantity;
}

kit::Decimal stockQuantity(ui::LinesController *screen) {
    const auto &lines = static_cast<ui::StockVoucherController *>(screen)->draft.lines;
    return lines.isEmpty() ? kit::Decimal() : lines[0].quantity;
}

const struct Screen {
    const char *name;
    Open open;
    kit::Decimal (*quantity)(ui::LinesController *);
    void (*lock)(LockedShell &);
} screens[] = {{"sale", newSale, saleQuantity, lockFromTheMenu},
               {"stockIn", newStockIn, stockQuantity, pressF6}};

// A1 and Tab in the first code cell, its item held at the gate, and 5 and Tab typed on for the quantity.
void typeCodeAndQuantity(LockedShell &shell, ui::LinesController *screen) {
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    QApplication::setActiveWindow(shell.app->main);
    screen->textField(ui::LineColumn::code, 0)->setFocus();
    shell.hold("GET", "/items/by-code");
    typeAndPress(u"A1"_s);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the code's item is on its way";
    typeAndPress(u"5"_s);
}

// The line holds the item and the quantity typed on for it.
bool holdsTheLine(const Screen &kind, ui::LinesController *screen) {
    return screen && !screen->isLookingUp() && screen->lineCount() > 0 &&
           screen->lineID(0).itemId == u"i1"_s && kind.quantity(screen) == kit::Decimal(5);
}

void pressCtrlW(LockedShell &shell) {
    shell.press(Qt::Key_W, Qt::ControlModifier);
}

// What a screen's close command and Escape over an untouched screen run: the only screen of its tab goes
// with the tab.
void goBack(LockedShell &shell) {
    shell.app->goBack();
}

class CodeOnItsWayTest : public BothLanguages {};
UI_BOTH_LANGUAGES(CodeOnItsWayTest);

} // namespace

TEST_P(CodeOnItsWayTest, AClosingAsksWhileACodesItemIsOnItsWayAndCancelKeepsTheLine) {
    const struct {
        const char *name;
        void (*close)(LockedShell &);
    } closes[] = {{"ctrlW", pressCtrlW}, {"closeButton", clickTheTabsClose}, {"back", goBack}};
    for (const auto &screen : screens)
        for (const auto &close : closes)
            for (const bool landsFirst : {false, true}) {
                SCOPED_TRACE(std::string(screen.name) + ", " + close.name +
                             (landsFirst ? ", the item lands under the question" : ", cancelled first"));
                LockedShell shell;
                shell.app->newOwnTab();
                QPointer<ui::LinesController> typedInto = screen.open(shell);
                typeCodeAndQuantity(shell, typedInto);
                close.close(shell);
                ui::Alert *question = shell_testing::waitForAlert();
                ASSERT_TRUE(question) << "the close asks about the line typed";
                ASSERT_TRUE(typedInto) << "nothing went before the answer";
                if (landsFirst) {
                    shell.gate.open();
                    spinUntil([&] { return holdsTheLine(screen, typedInto); }, 5000);
                    EXPECT_EQ(shell_testing::shownAlert(), question) << "the question stays";
                    EXPECT_EQ(QApplication::activeWindow(), question) << "and keeps the keys";
                }
                saveScreenshot(question, u"close-asks-with-code-on-its-way"_s);
                const QPointer<ui::Alert> asked(question);
                QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
                shell.gate.open();
                // The question goes once the close it belongs to has ended.
                spinUntil([&] { return !asked && holdsTheLine(screen, typedInto); }, 5000);
                EXPECT_FALSE(asked) << "the close went on after its question";
                ASSERT_TRUE(typedInto) << "Cancel keeps the screen";
                EXPECT_TRUE(holdsTheLine(screen, typedInto))
                    << "the line has its item and the quantity typed on";
                EXPECT_EQ(shell.app->tabs.size(), 2) << "the tab stays";
                EXPECT_EQ(shell.app->topScreen(), typedInto.data());
                if (landsFirst && close.close == pressCtrlW)
                    saveScreenshot(shell.app->main, u"close-cancelled-line-kept"_s);
            }
}

TEST_P(CodeOnItsWayTest, TheLockWhileACodesItemIsOnItsWayLeavesTheLockViewItsKeys) {
    for (const auto &screen : screens)
        for (const bool landsLocked : {true, false}) {
            SCOPED_TRACE(std::string(screen.name) +
                         (landsLocked ? ", lands while locked" : ", lands unlocked"));
            LockedShell shell;
            QPointer<ui::LinesController> typedInto = screen.open(shell);
            typeCodeAndQuantity(shell, typedInto);
            screen.lock(shell);
            ASSERT_TRUE(shell.app->isLocked);
            ui::LockView *lock = shell.lockView();
            ASSERT_TRUE(lock);
            if (landsLocked) {
                shell.gate.open();
                spinUntil([&] { return typedInto && typedInto->lineID(0).itemId.has_value(); }, 5000);
                ASSERT_TRUE(typedInto && typedInto->lineID(0).itemId) << "the item came";
                settleEvents();
            }
            QApplication::setActiveWindow(shell.app->main);
            spinUntil([&] { return QApplication::focusWidget() == lock->passwordField(); }, 1000);
            ASSERT_EQ(QApplication::focusWidget(), lock->passwordField()) << "the lock view has the keys";
            QTest::keyClicks(QApplication::focusWidget(), u"secret"_s);
            EXPECT_EQ(lock->passwordField()->text(), u"secret"_s) << "the password typed reaches its field";
            saveScreenshot(shell.app->main, u"locked-with-code-on-its-way"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            spinUntil([&] { return !shell.app->isLocked; }, 5000);
            ASSERT_FALSE(shell.app->isLocked) << "the password unlocks";
            shell.gate.open();
            spinUntil([&] { return holdsTheLine(screen, typedInto); }, 5000);
            ASSERT_TRUE(typedInto);
            EXPECT_TRUE(holdsTheLine(screen, typedInto))
                << "the line has its item and the quantity typed before the lock";
            EXPECT_EQ(typedInto->message->text(), QString()) << "nothing was refused";
            saveScreenshot(shell.app->main, u"unlocked-line-kept"_s);
        }
}

// Escape typed while a code's item is on its way, then more keys: Escape over the untouched cell the line's
// Tab reached leaves the screen, which asks about the line; the keys typed after Escape wait for that
// question, and after Cancel they land where the focus stands.
TEST_P(CodeOnItsWayTest, KeysTypedAfterEscapeWaitForItsQuestion) {
    for (const auto &screen : screens) {
        SCOPED_TRACE(screen.name);
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::LinesController> typedInto = screen.open(shell);
        typeCodeAndQuantity(shell, typedInto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        typeText(QApplication::focusWidget(), u"9"_s);
        shell.gate.open();
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "Escape leaves the screen, which asks about the line";
        ASSERT_TRUE(typedInto);
        const ui::CellPosition bonus{ui::LineColumn::bonus, 0};
        EXPECT_EQ(typedInto->text(ui::LineColumn::bonus, 0), QString()) << "nothing typed under the question";
        if (QLineEdit *edited = typedInto->editedField()) {
            EXPECT_FALSE(edited->text().contains(u'9')) << "nothing typed under the question";
        }
        const QPointer<ui::Alert> asked(question);
        QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
        spinUntil(
            [&] {
                QLineEdit *edited = typedInto ? typedInto->editedField() : nullptr;
                return !asked && edited && edited->text() == u"9";
            },
            5000);
        ASSERT_TRUE(typedInto) << "Cancel keeps the screen";
        QLineEdit *edited = typedInto->editedField();
        ASSERT_TRUE(edited) << "the keys after the question land";
        EXPECT_EQ(edited->text(), u"9"_s);
        EXPECT_EQ(typedInto->cellPosition(edited), std::optional<ui::CellPosition>(bonus));
    }
}

// A code no item has typed into a line's cell and left with Tab, the tab switched away while its item is on
// its way and shown again once the refusal came: the code stands in its cell with its reason, still the
// user's typing (the close asks about it), as when the refusal came with the tab in view.
// A code refused while its screen is out of view (another tab in view, or the lock): once back, the keys
// are in its cell with the code, a change the close asks about, and its reason beside it, as refused a
// moment sooner, not on the message line.
TEST_P(CodeOnItsWayTest, ACodeRefusedOutOfViewIsStillTheUsersTyping) {
    for (const Screen &kind : screens)
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (locked ? ", the lock" : ", another tab"));
            LockedShell shell;
            shell.app->newOwnTab(); // beside the start tab
            ui::LinesController *screen = kind.open(shell);
            ASSERT_TRUE(screen);
            shell.answer("GET", "/items/by-code", {ScriptedReply::error(404, "notFound")});
            QApplication::setActiveWindow(shell.app->main);
            screen->textField(ui::LineColumn::code, 0)->setFocus();
            shell.hold("GET", "/items/by-code");
            typeAndPress(u"Z9"_s);
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(shell.reached) << "the code's item is on its way";
            if (locked) {
                kind.lock(shell);
                ASSERT_TRUE(shell.app->isLocked);
            } else {
                shell.press(Qt::Key_Tab, Qt::ControlModifier);
            }
            spinUntil([&] { return !screen->isVisible() || shell.app->isLocked; }, 3000);
            ASSERT_TRUE(!screen->isVisible() || shell.app->isLocked) << "out of view";
            shell.gate.open();
            settleEvents();
            if (locked)
                ASSERT_TRUE(unlockByKeys(shell));
            else
                shell.press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            spinUntil(
                [&] {
                    return screen->isVisible() && !screen->isLookingUp() && !ui::InputGate::keeps(*screen);
                },
                5000);
            settleEvents();
            const auto *cell = qobject_cast<QLineEdit *>(shell.app->main->focusWidget());
            ASSERT_TRUE(cell && screen->table->isAncestorOf(cell)) << "the keys in the code's cell";
            EXPECT_EQ(cell->text(), u"Z9"_s);
            EXPECT_TRUE(screen->hasUnsavedChanges()) << "the code refused is a change the close asks about";
            const ui::Beside *beside = ui::Beside::of(cell);
            EXPECT_TRUE(beside && beside->label->isVisible() && !beside->label->text().isEmpty())
                << "the reason beside the cell";
            EXPECT_EQ(screen->message->text(), QString()) << "not on the message line";
            saveScreenshot(shell.app->main, u"code-refused-out-of-view"_s);
        }
}
