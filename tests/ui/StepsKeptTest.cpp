// What the user gives a document while a step to the next or previous one is on its way, the step's read held
// at the loopback server: given once the step's answer is on the screen, it does there what it does given a
// moment later. A step that finds nothing further leaves the document shown, says so, and takes the keys
// typed meanwhile; a Tab that leaves the screen for the toolbar stays there; an Escape that closes the
// screen shown asks nothing about the keys typed after it; a Save clicked on the toolbar or chosen in the
// menu, which stand as the user saw them, saves once the step has landed.
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

using C = ui::LineColumn;

namespace {

class StepsKeptTest : public BothLanguages {};
UI_BOTH_LANGUAGES(StepsKeptTest);

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// The step's read is on its way, its answer held at the server's gate.
void stepHeld(LockedShell &shell, const char *path, ScriptedReply answer, Qt::Key key) {
    shell.answer("GET", path, {std::move(answer)});
    shell.hold("GET", path);
    pressKey(key, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the step is on its way";
}

// Once the screen keeps nothing more, nor waits.
void untilGiven(const QPointer<ui::ScreenController> &screen) {
    spinUntil([&] { return !screen || (!screen->isBusy && !ui::InputGate::keeps(*screen)); }, 5000);
    settleEvents();
}

QString errorText(const char16_t *code) {
    return kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(QString::fromUtf16(code))));
}

// A journal entry with the entry before it shown (read only), the keys in its table; with `held` the step's
// read waits at the gate, a Tab given meanwhile. Answers where the Tab took the keys.
QString focusAfterStepAndTab(bool held) {
    LockedShell shell;
    shell.answer("GET", "/journals/next-number", {ScriptedReply::json(200, "12")});
    auto *entry = static_cast<ui::JournalEntryController *>(
        shell.push(new ui::JournalEntryController(shell.company.data.books)));
    spinUntil([&] { return entry->isEditing && entry->suggested.has_value(); }, 5000);
    if (QLineEdit *account = entry->textField(C::account, 0))
        account->setFocus();
    const ScriptedReply before = ScriptedReply::json(200, journalJson("j0", 1, "posted"));
    if (held) {
        stepHeld(shell, "/journals/step", before, Qt::Key_BracketLeft);
        pressKey(Qt::Key_Tab);
        shell.gate.open();
    } else {
        shell.answer("GET", "/journals/step", {before});
        pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
        spinUntil([&] { return !entry->isEditing && !entry->isBusy; }, 5000);
        settleEvents();
        pressKey(Qt::Key_Tab);
    }
    untilGiven(entry);
    EXPECT_FALSE(entry->isEditing) << "the entry before it shows";
    QWidget *focus = QApplication::focusWidget();
    saveScreenshot(shell.app->main, u"steps-kept-tab"_s + (held ? u"-held"_s : u""_s));
    if (!focus)
        return u"none"_s;
    return QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName() +
           (entry->isAncestorOf(focus) ? u" on the entry"_s : u" beside it"_s);
}

} // namespace

TEST_P(StepsKeptTest, AStepThatFindsNothingFurtherTakesWhatWasTypedMeanwhile) {
    LockedShell shell;
    ui::InvoiceController *sale = openNewSale(shell);
    QApplication::setActiveWindow(shell.app->main);
    sale->textField(C::code, 0)->setFocus();
    stepHeld(shell, "/invoices/step", ScriptedReply::error(404, "notFound"), Qt::Key_BracketRight);
    QTest::keyClicks(nullptr, u"A1"_s);
    shell.gate.open();
    untilGiven(sale);
    EXPECT_TRUE(sale->isEditing) << "the new sale stays";
    // Said, and gone with the typing after it, as it goes slowly; nothing refused.
    EXPECT_FALSE(sale->message->text().contains(errorText(u"client.givenWhileWaiting")))
        << sale->message->text().toStdString();
    const auto *typed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(typed && sale->isAncestorOf(typed)) << "the keys are in the sale";
    EXPECT_EQ(typed->text(), u"A1"_s) << "typed on into the sale, as a moment later";
    saveScreenshot(shell.app->main, u"steps-kept-nothing-further"_s);
}

TEST_P(StepsKeptTest, ATabGivenDuringAStepGoesWhereItGoesOnceTheStepHasLanded) {
    const QString slowly = focusAfterStepAndTab(false);
    EXPECT_EQ(focusAfterStepAndTab(true), slowly);
}

TEST_P(StepsKeptTest, AnEscapeDuringAStepLeavesAsItWouldOnceTheStepHasLanded) {
    LockedShell shell;
    ui::InvoiceController *sale = openNewSale(shell);
    QApplication::setActiveWindow(shell.app->main);
    sale->textField(C::code, 0)->setFocus();
    const QPointer<ui::ScreenController> screen(sale);
    stepHeld(shell, "/invoices/step", ScriptedReply::json(200, savedInvoice("n0", "sale", 26)),
             Qt::Key_BracketLeft);
    pressKey(Qt::Key_Escape);
    QTest::keyClicks(nullptr, u"A1"_s);
    shell.gate.open();
    spinUntil([&] { return !screen || shownDialog(); }, 5000);
    settleEvents();
    EXPECT_EQ(shownDialog(), nullptr) << "no question about the keys typed after the Escape";
    EXPECT_TRUE(!screen || shell.app->topScreen() != screen) << "the sale shown is left";
    saveScreenshot(shell.app->main, u"steps-kept-escape"_s);
}

// A new sale, Next pressed and its read held (it finds nothing further), then Save clicked on the toolbar or
// chosen in the Screen menu: the button and the entry stand enabled as the user saw them before the step, and
// the save waits its turn and runs once the step has landed (it refuses the sale of no lines, as it does given
// a moment later), where the busy screen's disabled button used to let the click fall.
TEST_P(StepsKeptTest, ASaveFromTheToolbarOrTheMenuDuringAStepRunsOnceItHasLanded) {
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "the menu" : "the toolbar");
        LockedShell shell;
        ui::InvoiceController *sale = openNewSale(shell);
        QApplication::setActiveWindow(shell.app->main);
        sale->textField(C::code, 0)->setFocus();
        stepHeld(shell, "/invoices/step", ScriptedReply::error(404, "notFound"), Qt::Key_BracketRight);
        ASSERT_TRUE(sale->isBusy);
        if (fromMenu) {
            QAction *save = openedMenusEntry(shell, u"save"_s);
            ASSERT_TRUE(save && save->isEnabled()) << "the menu's Save as the user saw it";
            save->trigger();
        } else {
            auto *button = shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.save"_s);
            ASSERT_TRUE(button && button->isEnabled()) << "the toolbar's Save as the user saw it";
            saveScreenshot(shell.app->main, u"steps-kept-save-button"_s);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        shell.gate.open();
        untilGiven(sale);
        EXPECT_TRUE(sale->isEditing) << "the new sale stays";
        EXPECT_TRUE(sale->message->text().contains(errorText(u"invoice.noLines")))
            << "the save ran: " << sale->message->text().toStdString();
    }
}
