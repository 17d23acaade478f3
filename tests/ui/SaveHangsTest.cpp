// A save whose answer does not come (the server holds it) is waited for a moment only: the close by each of
// its ways, closing the window, quitting and the lock view's log-out then ask whether to leave without its
// answer, and Leave goes at once, the save sent once and never again; Cancel stays, and an answer that comes
// while they ask takes the question down, the leave going on as though never asked. The language switch goes
// on without it too, the screen waiting for its answer before its copy takes its place. Documents, vouchers
// and cards alike.
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/cards/CardField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/CardSupport.h"
#include "ui/HeldShell.h"
#include "ui/QuickKinds.h"
#include "ui/ShellTestSupport.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace {

// The shell over a quick-hands kind's company, its server answering as the harness's does; the first write
// once `holdNext` is called (a create or an update) waits at the gate until the test opens it.
struct HungShell {
    testing_support::ServerGate gate{true};
    std::atomic<bool> holding = false;
    std::atomic<bool> reached = false;
    std::atomic<int> writes = 0;
    const quick_hands::Kind &kind;
    LockedShell shell;
    int ends = 0;

    explicit HungShell(const char *name)
        : kind(*quick_hands::kindNamed(QString::fromLatin1(name))), shell(quick_hands::companyOf(kind)) {
        shell.company.answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            std::optional<ScriptedReply> answer = quick_hands::answerOf(request, this->kind, {});
            if (!answer || request.method == "GET" || request.path.rfind(ReportBooks::base, 0) != 0)
                return answer;
            ++writes;
            if (!holding.exchange(false))
                return answer;
            return testing_support::heldAt(*answer, gate, reached);
        });
        shell.app->endProgram = [this] { ++ends; };
        shell.app->saveWaitsFor = std::chrono::milliseconds(100);
        shell.app->newOwnTab();
    }
    ~HungShell() { gate.open(); }

    void holdNext() {
        reached = false;
        gate.shut();
        holding = true;
    }
};

ui::ScreenController *saleTyped(HungShell &hung) {
    ui::ScreenController *screen = hung.kind.open(hung.shell);
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*static_cast<ui::LinesController *>(screen), ui::LineColumn::quantity, 0));
    typeAndPress(u"5"_s);
    return screen;
}

ui::ScreenController *receiptTyped(HungShell &hung) {
    ui::ScreenController *screen = hung.kind.open(hung.shell);
    typeCashReceipt(*static_cast<ui::VoucherController *>(screen));
    return screen;
}

// The employee's card open for editing, the address typed.
ui::ScreenController *cardTyped(HungShell &hung) {
    ui::ScreenController *screen = hung.kind.open(hung.shell);
    hung.shell.press(Qt::Key_E, Qt::ControlModifier);
    spinUntil([&] { return hung.kind.editing(*screen); }, 5000);
    auto *card = static_cast<ui::CardBase *>(screen);
    for (ui::CardField *field : card->allFields())
        if (field->label.endsWith(u"address"_s)) {
            typeInto(*card, field->label, u"Amman"_s);
            break;
        }
    EXPECT_TRUE(screen->hasUnsavedChanges());
    return screen;
}

const struct Typed {
    const char *kind;
    ui::ScreenController *(*type)(HungShell &);
} typed[] = {{"sale", saleTyped}, {"receipt", receiptTyped}, {"employee", cardTyped}};

// Ctrl+S, its answer held.
void saveHung(HungShell &hung) {
    hung.holdNext();
    hung.shell.press(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return hung.reached.load(); }, 5000);
    ASSERT_TRUE(hung.reached) << "the save is on its way";
}

void ctrlW(HungShell &hung) {
    hung.shell.press(Qt::Key_W, Qt::ControlModifier);
}

void tabsClose(HungShell &hung) {
    clickTheTabsClose(hung.shell);
}

void menuClose(HungShell &hung) {
    const QString title = hung.shell.app->t(u"menu.close");
    for (QAction *menu : hung.shell.app->menuBar()->actions())
        if (menu->menu())
            for (QAction *action : menu->menu()->actions())
                if (action->text() == title) {
                    ASSERT_TRUE(action->isEnabled());
                    action->trigger();
                    return;
                }
    ADD_FAILURE() << "no close in the menus";
}

void closeWindow(HungShell &hung) {
    hung.shell.app->main->close();
}

void quit(HungShell &hung) {
    hung.shell.press(Qt::Key_Q, Qt::ControlModifier);
}

void logOutLocked(HungShell &hung) {
    hung.shell.app->runEntry(u"10.03"_s); // F6 is the sale's Hold
    ASSERT_TRUE(hung.shell.app->isLocked);
    ui::LockView *lock = hung.shell.lockView();
    ASSERT_TRUE(lock);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
}

// Each way of leaving the screen, and what stands once it has left.
const struct Leaving {
    const char *name;
    void (*leave)(HungShell &);
    bool (*left)(HungShell &, ui::Tab *);
} leavings[] = {
    {"Ctrl+W", ctrlW, [](HungShell &hung, ui::Tab *tab) { return !hung.shell.app->tabs.contains(tab); }},
    {"the tab's close", tabsClose,
     [](HungShell &hung, ui::Tab *tab) { return !hung.shell.app->tabs.contains(tab); }},
    {"the menu's close", menuClose,
     [](HungShell &hung, ui::Tab *tab) { return !hung.shell.app->tabs.contains(tab); }},
    {"closing the window", closeWindow, [](HungShell &hung, ui::Tab *) { return !hung.shell.app->main; }},
    {"quitting", quit, [](HungShell &hung, ui::Tab *) { return hung.ends == 1; }},
    {"the lock view's log-out", logOutLocked,
     [](HungShell &hung, ui::Tab *) { return !hung.shell.app->main; }},
};

// The question about the save on its way, shown once the moment has passed.
ui::Alert *saveQuestion(HungShell &hung) {
    ui::Alert *question = shell_testing::waitForAlert();
    EXPECT_TRUE(question) << "the leave says the save is on its way";
    if (question) {
        EXPECT_EQ(question->messageLabel()->text(), hung.shell.app->t(u"screen.saveOnItsWay"));
    }
    return question;
}

class SaveHangsTest : public BothLanguages {};
UI_BOTH_LANGUAGES(SaveHangsTest);

} // namespace

TEST_P(SaveHangsTest, EveryWayOfLeavingLeavesASaveThatHangsAndSendsItOnce) {
    for (const Typed &kind : typed)
        for (const Leaving &leaving : leavings) {
            // Every way for the document; the close by Ctrl+W for the voucher and the card, which share it.
            if (kind.type != saleTyped && leaving.leave != ctrlW)
                continue;
            SCOPED_TRACE(std::string(kind.kind) + ", " + leaving.name);
            HungShell hung(kind.kind);
            const QPointer<ui::ScreenController> screen = kind.type(hung);
            ASSERT_TRUE(screen);
            ui::Tab *tab = hung.shell.app->tab;
            saveHung(hung);
            leaving.leave(hung);
            ui::Alert *question = saveQuestion(hung);
            ASSERT_TRUE(question);
            if (leaving.leave == ctrlW || leaving.leave == logOutLocked)
                saveScreenshot(question, u"save-hangs-"_s + QString::fromLatin1(kind.kind) +
                                             (leaving.leave == ctrlW ? u""_s : u"-locked"_s));
            ASSERT_TRUE(screen) << "nothing went before the answer";
            QTest::mouseClick(question->buttons().at(1), Qt::LeftButton); // Leave
            spinUntil([&] { return leaving.left(hung, tab); }, 5000);
            EXPECT_TRUE(leaving.left(hung, tab)) << "left while the save is on its way";
            EXPECT_EQ(hung.gate.held(), 1) << "its answer still held";
            settleEvents();
            EXPECT_FALSE(shell_testing::shownAlert()) << "asked once";
            // The answer comes to nothing left to take it; nothing is sent again.
            hung.gate.open();
            spinUntil([&] { return hung.gate.held() == 0; }, 5000);
            settleEvents();
            EXPECT_FALSE(shell_testing::shownAlert());
            EXPECT_EQ(hung.writes.load(), 1) << "the save sent once";
        }
}

TEST_P(SaveHangsTest, CancelStaysAndAnAnswerComingWhileAskedTakesTheQuestionDown) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "the answer comes while asked");
        HungShell hung("sale");
        const QPointer<ui::ScreenController> screen = saleTyped(hung);
        ui::Tab *tab = hung.shell.app->tab;
        saveHung(hung);
        ctrlW(hung);
        const QPointer<ui::Alert> question = saveQuestion(hung);
        ASSERT_TRUE(question);
        if (cancel)
            QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
        hung.gate.open();
        const auto savedShown = [&] {
            auto *sale = qobject_cast<ui::InvoiceController *>(screen.data());
            return sale && sale->saved && !sale->isBusy;
        };
        if (cancel) {
            spinUntil(savedShown, 5000);
            EXPECT_TRUE(savedShown()) << "the screen stays and takes its answer";
            settleEvents();
            EXPECT_TRUE(hung.shell.app->tabs.contains(tab)) << "the close ended with Cancel";
            EXPECT_EQ(hung.shell.app->topScreen(), screen.data());
        } else {
            spinUntil([&] { return !question && !hung.shell.app->tabs.contains(tab); }, 5000);
            EXPECT_FALSE(question) << "the question went with the answer";
            EXPECT_FALSE(hung.shell.app->tabs.contains(tab)) << "the saved screen closed, nothing to ask";
        }
        settleEvents();
        EXPECT_FALSE(shell_testing::shownAlert());
        EXPECT_EQ(hung.writes.load(), 1);
    }
}

TEST_P(SaveHangsTest, TheLanguageSwitchesWhileASaveHangsAndTheCopyComesWithItsAnswer) {
    const kit::Language before = kit::Texts::shared().language();
    HungShell hung("sale");
    const QPointer<ui::ScreenController> screen = saleTyped(hung);
    saveHung(hung);
    hung.shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    awaitLanguage(before.other());
    ASSERT_EQ(kit::Texts::shared().language(), before.other()) << "switched while the save is on its way";
    EXPECT_EQ(hung.gate.held(), 1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(hung.shell.app->topScreen(), screen.data()) << "the screen waits for its answer";
    EXPECT_EQ(screen->layoutDirection(), directionOf(before)) << "laid out its own way meanwhile";
    hung.gate.open();
    spinUntil(
        [&] {
            auto *copy = qobject_cast<ui::InvoiceController *>(hung.shell.app->topScreen());
            return copy && copy != screen.data() && copy->saved && !copy->isBusy;
        },
        5000);
    auto *copy = qobject_cast<ui::InvoiceController *>(hung.shell.app->topScreen());
    ASSERT_TRUE(copy && copy != screen.data()) << "its copy came with the answer";
    ASSERT_TRUE(copy->saved);
    EXPECT_EQ(copy->saved->id, u"n1"_s);
    EXPECT_EQ(copy->layoutDirection(), ui::interfaceDirection());
    EXPECT_EQ(hung.writes.load(), 1);
    hung.shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    awaitLanguage(before);
}
