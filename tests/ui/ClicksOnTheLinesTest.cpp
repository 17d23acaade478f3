// Clicks on a screen's lines as the window system gives them, on every kind of lines screen: a click that
// leaves a code's cell lands where it was given, though the look-up it starts refuses the code; a click
// below the rows still starts the next line after the tab was left and shown again, or the program locked
// and unlocked, the keys after it going into the new line rather than into the line the table's current
// cell is on; a table left with no current cell comes back with none. A click below the rows given while a
// step is on its way lands on the table, though the step's word made it shorter meanwhile.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Lines.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/FocusTyping.h"
#include "ui/QuickKinds.h"

#include <QWindow>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::spinUntil;
using C = ui::LineColumn;

namespace {

const char *const kindsOfLines[] = {"sale", "quotation", "counter", "transfer"};

struct Opened {
    std::unique_ptr<LockedShell> shell;
    ui::LinesController *screen = nullptr;
};

Opened open(const char *name) {
    const quick_hands::Kind &kind = *quick_hands::kindNamed(QString::fromLatin1(name));
    Opened made{std::make_unique<LockedShell>(quick_hands::companyOf(kind))};
    made.shell->company.answer([&kind](const testing_support::RecordedRequest &request) {
        return quick_hands::answerOf(request, kind, {});
    });
    // A second tab, to leave this one for.
    made.shell->app->newOwnTab();
    made.screen = qobject_cast<ui::LinesController *>(kind.open(*made.shell));
    return made;
}

void settle(LockedShell &shell, ui::LinesController &screen) {
    spinUntil(
        [&] {
            return shell.company.data.server.answering() == 0 && !screen.isBusy &&
                   !ui::InputGate::keeps(screen) && !screen.isLookingUp();
        },
        5000);
    settleLayout(&screen);
}

// A click as the window system gives it: to the window, which finds the widget under it.
void clickThroughTheWindow(QWidget *on, QPoint at) {
    QWidget *top = on->window();
    QApplication::setActiveWindow(top);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, on->mapTo(top, at));
}

QModelIndex cellOf(ui::LinesController &screen, C column, int row) {
    return screen.table->model()->index(row, int(screen.columns().indexOf(column)));
}

// Ctrl+Tab to the other tab and back.
void leaveTheTabAndComeBack(LockedShell &shell) {
    shell.press(Qt::Key_Tab, Qt::ControlModifier);
    settleEvents();
    shell.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
}

void lockAndUnlock(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.lockView());
    ASSERT_TRUE(unlockByKeys(shell));
    settleEvents();
}

// The ways of leaving the screen and coming back to it.
struct Leaving {
    const char *name;
    void (*leave)(LockedShell &);
};
const Leaving leavings[] = {{"the tab left and shown again", leaveTheTabAndComeBack},
                            {"the lock and the unlock", lockAndUnlock}};

class ClicksOnTheLinesTest : public BothLanguages {};
UI_BOTH_LANGUAGES(ClicksOnTheLinesTest);

} // namespace

// A code no item has, then a click on another cell of its line: the look-up the click starts refuses the
// code, and the click, given before it, is not refused with it: the cell clicked is the current one.
TEST_P(ClicksOnTheLinesTest, AClickThatLeavesACodeLandsThoughTheCodeIsRefused) {
    const QString notApplied =
        kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.givenWhileWaiting"_s)));
    for (const char *name : kindsOfLines) {
        SCOPED_TRACE(name);
        Opened t = open(name);
        ASSERT_TRUE(t.screen);
        settle(*t.shell, *t.screen);
        const quick_hands::Kind &kind = *quick_hands::kindNamed(QString::fromLatin1(name));
        ASSERT_EQ(focusedCell(*t.screen), (ui::CellPosition{C::code, 0}));
        typeAtFocus(kind.unknown);
        const QModelIndex clicked = cellOf(*t.screen, C::quantity, 0);
        clickThroughTheWindow(t.screen->table->viewport(), t.screen->table->visualRect(clicked).center());
        settle(*t.shell, *t.screen);
        EXPECT_EQ(t.screen->table->currentIndex(), clicked) << "the click went where it was given";
        EXPECT_FALSE(t.screen->message->text().contains(notApplied))
            << t.screen->message->text().toStdString();
        EXPECT_FALSE(t.screen->lineID(0).itemId);
    }
}

// A line typed in, a click below the rows, the tab left and shown again or the program locked and
// unlocked, then a figure: it goes into the new line's code, the line above kept as it was.
TEST_P(ClicksOnTheLinesTest, KeysAfterAClickBelowTheRowsStartTheNextLineThroughALeaving) {
    for (const char *name : kindsOfLines)
        for (const Leaving &leaving : leavings) {
            SCOPED_TRACE(std::string(name) + ", " + leaving.name);
            Opened t = open(name);
            ASSERT_TRUE(t.screen);
            settle(*t.shell, *t.screen);
            typeAtFocus(u"A1"_s);
            keyAtFocus(Qt::Key_Tab);
            settle(*t.shell, *t.screen);
            ASSERT_TRUE(t.screen->lineID(0).itemId);
            const QString quantity = t.screen->text(C::quantity, 0);
            QWidget *viewport = t.screen->table->viewport();
            clickThroughTheWindow(viewport, {viewport->width() / 2, viewport->height() - 2});
            settle(*t.shell, *t.screen);
            leaving.leave(*t.shell);
            settle(*t.shell, *t.screen);
            typeAtFocus(u"5"_s);
            settleEvents();
            EXPECT_EQ(focusedCell(*t.screen), (ui::CellPosition{C::code, 1})) << "the new line's code";
            const auto *typed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            EXPECT_EQ(typed ? typed->text() : QString(), u"5"_s);
            EXPECT_EQ(t.screen->lineID(0).code, u"A1"_s);
            EXPECT_EQ(t.screen->text(C::quantity, 0), quantity);
        }
}

// A saved document a step showed, its table focused with no current cell, the tab left and shown again or
// the program locked and unlocked: the table still has none, as the user left it, where the view, taking the
// focus back, made its first cell current, and a key typed then met that cell.
TEST_P(ClicksOnTheLinesTest, ATableLeftWithNoCurrentCellComesBackWithNone) {
    for (const char *name : kindsOfLines)
        for (const Leaving &leaving : leavings) {
            SCOPED_TRACE(std::string(name) + ", " + leaving.name);
            Opened t = open(name);
            ASSERT_TRUE(t.screen);
            settle(*t.shell, *t.screen);
            t.shell->press(Qt::Key_BracketLeft, Qt::ControlModifier);
            settle(*t.shell, *t.screen);
            ASSERT_FALSE(t.screen->isEditing) << "the saved document shown";
            ASSERT_EQ(QApplication::focusWidget(), t.screen->table);
            ASSERT_FALSE(t.screen->table->currentIndex().isValid());
            leaving.leave(*t.shell);
            settle(*t.shell, *t.screen);
            EXPECT_EQ(QApplication::focusWidget(), t.screen->table);
            EXPECT_FALSE(t.screen->table->currentIndex().isValid());
        }
}

// Next on a new journal entry or receipt, none further, and a click below the rows given while the step is on
// its way: the word that none is further makes the table shorter as it shows, and the click still lands on
// the table's blank part, the keys on the table with no cell open, as given once the word shows, where it
// went to the word's line under the place clicked and the keys stayed in the cell.
TEST_P(ClicksOnTheLinesTest, AClickBelowTheRowsDuringAStepLandsThoughTheTableGrewShorter) {
    for (const char *name : {"journal", "receipt"}) {
        SCOPED_TRACE(name);
        const quick_hands::Kind &kind = *quick_hands::kindNamed(QString::fromLatin1(name));
        LockedShell shell(quick_hands::companyOf(kind));
        shell.company.answer([&kind](const testing_support::RecordedRequest &request) {
            return quick_hands::answerOf(request, kind, {});
        });
        testing_support::AllHeld held(shell.company.data.server,
                                      [](const testing_support::RecordedRequest &request) {
                                          return request.path.rfind(ReportBooks::base, 0) == 0;
                                      });
        shell.app->newOwnTab();
        ui::ScreenController *screen = kind.open(shell);
        ASSERT_TRUE(screen);
        const auto idle = [&] {
            return shell.company.data.server.answering() == 0 && held.waiting() == 0 && !screen->isBusy &&
                   !ui::InputGate::keeps(*screen);
        };
        spinUntil(idle, 5000);
        settleLayout(screen);
        QTableView *table = kind.table(*screen);
        ASSERT_TRUE(table);
        held.hold();
        shell.press(Qt::Key_BracketRight, Qt::ControlModifier);
        spinUntil([&] { return held.waiting() > 0; }, 5000);
        ASSERT_GT(held.waiting(), 0) << "the step is on its way";
        QWidget *viewport = table->viewport();
        const QPoint below(viewport->width() / 2, viewport->height() - 2);
        ASSERT_FALSE(table->indexAt(below).isValid()) << "below the rows";
        clickThroughTheWindow(viewport, below);
        held.release();
        spinUntil(idle, 5000);
        settleEvents();
        EXPECT_FALSE(screen->message->text().isEmpty()) << "none further, said";
        EXPECT_EQ(QApplication::focusWidget(), table) << "the keys on the table, no cell open";
    }
}
