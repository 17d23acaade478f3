// What the user gives the lock view is the lock view's: an Escape, typing, Ctrl+W, a command's key and a
// click there reach no screen, neither while locked nor once unlocked, whatever the screen in view waited for
// when the lock came (a step, a save, a code's item) and whether the lock came by its key or its menu.
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// A screen and what it waits for when the lock comes: `start` opens it and starts the wait, its answer held;
// `landed` tells that the answer is on the screen; `expected` what stands once unlocked, as it would with
// nothing given the lock view.
struct Waiting {
    const char *name;
    ui::ScreenController *(*start)(LockedShell &);
    bool (*landed)(ui::ScreenController *);
    void (*expected)(LockedShell &, ui::ScreenController *);
};

ui::VoucherController *newReceipt(LockedShell &shell) {
    auto *receipt = new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt);
    shell.push(receipt);
    spinUntil([&] { return receipt->isEditing && receipt->links.size() == 3 && !receipt->isBusy; }, 5000);
    return receipt;
}

// The steps read before Previous: the opening's.
int stepsBefore = 0;

// An untouched new receipt, Previous on its way: none is found, and the new receipt stays.
ui::ScreenController *stepping(LockedShell &shell) {
    ui::VoucherController *receipt = newReceipt(shell);
    stepsBefore = shell.sent("GET", "/vouchers/step");
    shell.answer("GET", "/vouchers/step", {ScriptedReply::error(404, "notFound")});
    shell.hold("GET", "/vouchers/step");
    shell.press(Qt::Key_BracketLeft, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the step is on its way";
    return receipt;
}

void stillNew(LockedShell &shell, ui::ScreenController *screen) {
    auto *receipt = qobject_cast<ui::VoucherController *>(screen);
    ASSERT_TRUE(receipt);
    EXPECT_FALSE(receipt->saved);
    EXPECT_TRUE(receipt->isEditing);
    EXPECT_EQ(shell.sent("GET", "/vouchers/step"), stepsBefore + 1) << "one step, Previous's";
}

// A receipt typed and saved by Ctrl+S, its create on its way.
ui::ScreenController *saving(LockedShell &shell) {
    ui::VoucherController *receipt = newReceipt(shell);
    typeCashReceipt(*receipt);
    shell.answer("POST", "/vouchers", {ScriptedReply::json(200, cashReceipt)});
    shell.hold("POST", "/vouchers");
    shell.press(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the save is on its way";
    return receipt;
}

void saved(LockedShell &shell, ui::ScreenController *screen) {
    auto *receipt = qobject_cast<ui::VoucherController *>(screen);
    ASSERT_TRUE(receipt);
    ASSERT_TRUE(receipt->saved);
    EXPECT_EQ(receipt->saved->id, u"v1"_s);
    EXPECT_FALSE(receipt->hasUnsavedChanges());
    EXPECT_EQ(shell.sent("POST", "/vouchers"), 1);
}

// A stock in voucher's first code typed and left by Tab, its item on its way, and its quantity typed on.
ui::ScreenController *lookingUp(LockedShell &shell) {
    ui::StockVoucherController *voucher = openNewStockIn(shell);
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    QApplication::setActiveWindow(shell.app->main);
    voucher->textField(ui::LineColumn::code, 0)->setFocus();
    shell.hold("GET", "/items/by-code");
    typeAndPress(u"A1"_s);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the code's item is on its way";
    typeAndPress(u"5"_s);
    return voucher;
}

void holdsTheLine(LockedShell &, ui::ScreenController *screen) {
    auto *voucher = qobject_cast<ui::StockVoucherController *>(screen);
    ASSERT_TRUE(voucher);
    ASSERT_GT(voucher->lineCount(), 0);
    EXPECT_EQ(voucher->lineID(0).itemId, std::optional(u"i1"_s));
    EXPECT_EQ(voucher->draft.lines[0].quantity, kit::Decimal(5));
    EXPECT_TRUE(voucher->isEditing);
}

const Waiting waitings[] = {
    {"a step", stepping, [](ui::ScreenController *screen) { return !screen->isBusy; }, stillNew},
    {"a save", saving, [](ui::ScreenController *screen) { return !screen->isBusy; }, saved},
    {"a code's item", lookingUp,
     [](ui::ScreenController *screen) { return !static_cast<ui::LinesController *>(screen)->isLookingUp(); },
     holdsTheLine},
};

void lockByItsKey(LockedShell &shell) {
    shell.press(Qt::Key_F6);
}

void lockByTheMenu(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
}

const struct {
    const char *name;
    void (*lock)(LockedShell &);
} locks[] = {{"F6", lockByItsKey}, {"the menu", lockByTheMenu}};

// A click on the lock view's blank area, typing, Ctrl+W, New's and a step's keys, Escape: the lock view's.
void giveTheLockView(ui::LockView *lock) {
    QApplication::setActiveWindow(lock->window());
    QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(8, 8));
    QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : lock;
    QTest::keyClicks(keys, u"abc"_s);
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_W, Qt::ControlModifier}, std::pair{Qt::Key_N, Qt::ControlModifier},
          std::pair{Qt::Key_BracketRight, Qt::ControlModifier}, std::pair{Qt::Key_Escape, Qt::NoModifier}})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : lock, key, modifiers);
}

class LockViewInputTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LockViewInputTest);

} // namespace

TEST_P(LockViewInputTest, WhatIsGivenTheLockViewNeverReachesTheScreenBeneath) {
    for (const Waiting &waiting : waitings)
        for (const auto &way : locks) {
            SCOPED_TRACE(std::string(waiting.name) + " on its way, locked by " + way.name);
            LockedShell shell;
            const QPointer<ui::ScreenController> screen = waiting.start(shell);
            ASSERT_TRUE(screen);
            way.lock(shell);
            ASSERT_TRUE(shell.app->isLocked);
            ui::LockView *lock = shell.lockView();
            ASSERT_TRUE(lock);
            giveTheLockView(lock);
            settleEvents();
            EXPECT_FALSE(shell_testing::shownAlert()) << "nothing asks over the lock view";
            // The answer lands while locked, then the password typed there unlocks.
            shell.gate.open();
            spinUntil([&] { return !screen || waiting.landed(screen); }, 5000);
            ASSERT_TRUE(screen) << "the screen went while locked";
            ASSERT_TRUE(waiting.landed(screen));
            lock->passwordField()->setFocus();
            QTest::keyClick(lock->passwordField(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(lock->passwordField(), u"secret"_s);
            QTest::keyClick(lock->passwordField(), Qt::Key_Return);
            spinUntil([&] { return !shell.app->isLocked; }, 5000);
            ASSERT_FALSE(shell.app->isLocked);
            settleScreen(*screen);
            // Whatever was given the lock view would have come by now: nothing is on its way.
            spinUntil([&] { return !screen || shell_testing::shownAlert() || !screen->isBusy; }, 3000);
            ASSERT_TRUE(screen) << "the screen in view was closed";
            EXPECT_EQ(shell.app->topScreen(), screen.data());
            EXPECT_FALSE(shell_testing::shownAlert()) << "nothing asks after the unlock";
            for (QLineEdit *field : screen->findChildren<QLineEdit *>())
                EXPECT_FALSE(field->text().contains(u"abc"_s)) << "typed on the lock view";
            waiting.expected(shell, screen);
        }
}
