// The keys on the bars while a screen waits, every read held at the loopback server: an Escape typed on the
// window's own bar goes to the screen in view once its wait has ended, as it does slowly, and a Tab typed on
// the screen's bar behind a switch goes on along the bar made again for the copy.
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/HeldShell.h"
#include "ui/QuickKinds.h"

#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace {

class KeysOnTheBarsTest : public BothLanguages {};
UI_BOTH_LANGUAGES(KeysOnTheBarsTest);

// A screen of the quick hands' kind on a tab of its own, the server answering as it answers them.
struct Opened {
    explicit Opened(const char *name)
        : kind(*quick_hands::kindNamed(QString::fromLatin1(name))), shell(quick_hands::companyOf(kind)),
          held(shell.company.data.server,
               [](const RecordedRequest &request) { return request.path.rfind(ReportBooks::base, 0) == 0; }) {
        shell.company.answer(
            [this](const RecordedRequest &request) { return quick_hands::answerOf(request, kind, {}); });
        shell.app->newOwnTab();
        screen = kind.open(shell);
    }
    ~Opened() {
        held.release();
        if (QDialog *question = shownDialog())
            question->reject();
        shell.company.answer(nullptr);
    }
    bool idle() { return screen && !screen->isBusy && !ui::InputGate::keeps(*screen) && held.waiting() == 0; }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(shell.app->main);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : shell.app->main.data(), pressed, modifiers);
    }
    QWidget *onTheBar(const QString &name) const {
        return shell.app->tab->shell->top()->findChild<QWidget *>(name);
    }

    const quick_hands::Kind &kind;
    LockedShell shell;
    testing_support::AllHeld held;
    QPointer<ui::ScreenController> screen;
};

} // namespace

// A receipt with a customer chosen, the keys on the window's sidebar switch, F5 and an Escape while its reads
// are on their way: the window hands the Escape to the receipt, which asks about its changes once the reads
// have landed, as it asks slowly, where the Escape met the receipt busy and was lost.
TEST_P(KeysOnTheBarsTest, AnEscapeOnTheWindowsBarWaitsForTheScreen) {
    Opened receipt("receipt");
    ASSERT_TRUE(receipt.screen);
    QTest::keyClicks(QApplication::focusWidget(), u"3.1"_s);
    receipt.key(Qt::Key_Tab);
    spinUntil([&] { return receipt.idle(); }, 5000);
    ASSERT_TRUE(receipt.screen->hasUnsavedChanges());
    QWidget *side = receipt.shell.app->main->findChild<QWidget *>(u"sidebarSwitch"_s);
    ASSERT_TRUE(side && side->isVisible());
    side->setFocus(Qt::TabFocusReason);
    receipt.held.hold();
    receipt.key(Qt::Key_F5);
    receipt.key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(receipt.screen->isBusy) << "F5's reads are on their way";
    receipt.held.release();
    spinUntil([] { return shownDialog() != nullptr; }, 3000);
    EXPECT_TRUE(shownDialog()) << "the Escape's question";
    // Answered, so that the voucher's Cancel waiting on it ends with the test.
    if (QDialog *question = shownDialog())
        question->reject();
    spinUntil([&] { return !shownDialog() && receipt.idle(); }, 3000);
}

// The employee card edited, the keys on its bar's Back, Ctrl+S and the language given while the save is on
// its way, then a Tab: once the save has answered and the copy is made, the Tab goes from the Back made again
// to the button after it, as slowly, where it went past the buttons not yet shown out to the window's tabs.
TEST_P(KeysOnTheBarsTest, ATabOnTheBarBehindASwitchGoesOnAlongTheBarMadeAgain) {
    const kit::Language before = kit::Texts::shared().language();
    Opened card("employee");
    ASSERT_TRUE(card.screen);
    card.key(Qt::Key_E, Qt::ControlModifier);
    spinUntil([&] { return card.idle(); }, 5000);
    QWidget *back = card.onTheBar(u"back"_s);
    ASSERT_TRUE(back && back->isVisible());
    back->setFocus(Qt::TabFocusReason);
    card.held.hold();
    card.key(Qt::Key_S, Qt::ControlModifier);
    card.key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    card.key(Qt::Key_Tab);
    QCoreApplication::processEvents();
    card.held.release();
    awaitLanguage(before.other());
    spinUntil(
        [&] {
            ui::ScreenController *top = card.shell.app->topScreen();
            return top && top != card.screen.data() && !top->isBusy && !ui::InputGate::keeps(*top);
        },
        5000);
    settleEvents();
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), u"crumb0"_s) << focus->metaObject()->className();
    card.key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    awaitLanguage(before);
}
