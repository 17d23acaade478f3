// A document screen put away by the lock or a tab switch comes back as the user left it: a field being typed
// still holds the typing, taken by nothing meanwhile (no customer read, no amount formatted, no default
// account filled in), so that what the user gives once back meets it as it would have before; and the keys
// come back to the table they were on, not to the date field a screen gives as it first shows. A step that
// lands while the screen is away leaves the keys where it leaves them in view, and a late answer landing
// then (a proposed number) shows nothing over what the user typed.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/orders/OrderListController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"
#include "ui/OrdersSupport.h"
#include "ui/QuickKinds.h"
#include "ui/ShellTestSupport.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// The lock from the menu; then the password typed on the lock view and Return.
void lock(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked && shell.lockView());
}

void unlock(LockedShell &shell) {
    ASSERT_TRUE(unlockByKeys(shell));
}

// Ctrl+Tab to the other tab; then Ctrl+Shift+Tab back.
void tabAway(LockedShell &shell) {
    ui::Tab *own = shell.app->tab;
    shell.press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_NE(shell.app->tab, own);
}

void tabBack(LockedShell &shell) {
    ui::Tab *other = shell.app->tab;
    shell.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(shell.app->tab, other);
}

// Away and back at once, or the two halves alone (what lands while the screen is away comes between).
const struct {
    const char *name;
    void (*leave)(LockedShell &);
    void (*back)(LockedShell &);
    void away(LockedShell &shell) const {
        leave(shell);
        back(shell);
    }
} aways[] = {{"the lock", lock, unlock}, {"a tab switch", tabAway, tabBack}};

// Back on the screen once what the return gives on its next turns has been given.
void settledBack(ui::ScreenController &screen) {
    settleEvents();
    idle(screen);
}

// The kind's screen on a tab of its own, its server answering as the quick hands' does, opened and settled.
ui::ScreenController *openSettled(LockedShell &shell, const quick_hands::Kind &kind) {
    shell.company.answer([&kind](const testing_support::RecordedRequest &request) {
        return quick_hands::answerOf(request, kind, {});
    });
    shell.app->newOwnTab();
    ui::ScreenController *screen = kind.open(shell);
    if (screen)
        settledBack(*screen);
    return screen;
}

class AwayAndBackTest : public BothLanguages {};
UI_BOTH_LANGUAGES(AwayAndBackTest);

} // namespace

// A receipt's cash amount and a sale's customer code typed and not left, then the lock or a tab switch: back,
// each still reads as typed with the keys in it, and nothing was taken from it (the amount not formatted, the
// cash account not filled in; no customer on the sale). Left by Tab, the customer's code is taken then.
TEST_P(AwayAndBackTest, TypingNotLeftStaysTypingThroughTheLockAndATabSwitch) {
    for (const auto &way : aways) {
        SCOPED_TRACE(way.name);
        {
            SCOPED_TRACE("a receipt's cash amount");
            LockedShell shell;
            shell.app->newOwnTab();
            auto *receipt = static_cast<ui::VoucherController *>(
                shell.push(new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt)));
            spinUntil([&] { return receipt->isEditing && receipt->links.size() == 3 && !receipt->isBusy; },
                      5000);
            QTest::mouseClick(receipt->cashField, Qt::LeftButton);
            QTest::keyClick(receipt->cashField, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(receipt->cashField, u"5"_s);
            ASSERT_EQ(receipt->cashField->text(), u"5"_s);
            way.away(shell);
            settledBack(*receipt);
            EXPECT_EQ(QApplication::focusWidget(), receipt->cashField) << "the keys are back in the amount";
            EXPECT_EQ(receipt->cashField->text(), u"5"_s) << "the amount as typed";
            EXPECT_TRUE(receipt->cashAccountField->text().isEmpty()) << "no cash account taken for it";
        }
        {
            SCOPED_TRACE("a sale's customer code");
            LockedShell shell;
            shell.app->newOwnTab();
            ui::InvoiceController *sale = openNewSale(shell);
            QTest::mouseClick(sale->partyField, Qt::LeftButton);
            QTest::keyClicks(sale->partyField, u"3.1"_s);
            way.away(shell);
            settledBack(*sale);
            EXPECT_EQ(QApplication::focusWidget(), sale->partyField) << "the keys are back in the code";
            EXPECT_EQ(sale->partyField->text(), u"3.1"_s) << "the code as typed";
            EXPECT_FALSE(sale->draft.party) << "no customer taken for it";
            QTest::keyClick(sale->partyField, Qt::Key_Tab);
            spinUntil([&] { return !sale->isReadingForDraft() && sale->draft.party; }, 5000);
            EXPECT_TRUE(sale->draft.party) << "left by Tab, the code is taken";
        }
    }
}

// A quotation's late answer landing while the lock or a tab switch has it away stands under what the user
// gave: a new quotation's number typed while its proposed number is on its way reads as typed once back;
// a saved one read again as it comes back, which another user changed meanwhile, leaves the keys in the
// field clicked while that read was on its way, not taken back to the lines as the changed order lands.
TEST_P(AwayAndBackTest, AQuotationsLateAnswerStandsUnderWhatTheUserGave) {
    const quick_hands::Kind *kind = quick_hands::kindNamed(u"quotation"_s);
    ASSERT_TRUE(kind);
    for (const auto &way : aways) {
        SCOPED_TRACE(way.name);
        {
            SCOPED_TRACE("a proposed number");
            LockedShell shell(quick_hands::companyOf(*kind));
            testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
                return request.path.find("/orders/next-number") != std::string::npos;
            });
            auto *quotation = qobject_cast<ui::OrderController *>(openSettled(shell, *kind));
            ASSERT_TRUE(quotation);
            quotation->suggested.reset(); // the first new quotation's proposal, told from the next one's
            held.hold();
            shell.press(Qt::Key_N, Qt::ControlModifier);
            spinUntil([&] { return held.waiting() > 0; }, 5000);
            ASSERT_GT(held.waiting(), 0) << "the proposed number is on its way";
            spinUntil([&] { return QApplication::focusWidget() == quotation->dateField; }, 5000);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), quotation->numberField);
            QTest::keyClicks(quotation->numberField, u"9"_s);
            way.leave(shell);
            held.release();
            spinUntil([&] { return quotation->suggested.has_value(); }, 5000);
            settleEvents();
            ASSERT_TRUE(quotation->suggested) << "the proposal landed while away";
            way.back(shell);
            settledBack(*quotation);
            EXPECT_EQ(quotation->numberField->text(), u"9"_s) << "the number as typed";
            EXPECT_EQ(QApplication::focusWidget(), quotation->numberField)
                << "the keys are back in the number";
        }
        {
            SCOPED_TRACE("the order read again");
            LockedShell shell(quick_hands::companyOf(*kind));
            testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
                return request.method == "GET" && request.path.ends_with("/orders/o0");
            });
            auto *quotation = qobject_cast<ui::OrderController *>(openSettled(shell, *kind));
            ASSERT_TRUE(quotation);
            std::atomic<bool> changed = false;
            shell.company.answer([&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (changed && request.method == "GET" && request.path.ends_with("/orders/o0"))
                    return ScriptedReply::json(200, order("o0", "quotation", 13, "open", "", 3));
                return quick_hands::answerOf(request, *kind, {});
            });
            shell.press(Qt::Key_BracketLeft, Qt::ControlModifier);
            spinUntil([&] { return quotation->saved && !quotation->isBusy; }, 5000);
            settledBack(*quotation);
            ASSERT_TRUE(quotation->saved) << "the saved quotation is shown";
            changed = true;
            held.hold();
            way.away(shell);
            spinUntil([&] { return held.waiting() > 0; }, 5000);
            ASSERT_GT(held.waiting(), 0) << "the order is read again";
            QLineEdit *party = kind->party(*quotation);
            ASSERT_TRUE(party && party->isVisible());
            QWidget *window = shell.app->main;
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              party->mapTo(window, party->rect().center()));
            held.release();
            spinUntil([&] { return quotation->saved->version == 3; }, 5000);
            settledBack(*quotation);
            ASSERT_EQ(quotation->saved->version, 3) << "the changed order is shown";
            EXPECT_EQ(QApplication::focusWidget(), party) << "the keys are in the field clicked";
        }
    }
}

// A cheque return's table clicked below its rows, then the lock or a tab switch: back, the keys are on the
// table as the user left them, not in the date field.
TEST_P(AwayAndBackTest, TheTableTheKeysWereOnTakesThemBack) {
    const quick_hands::Kind *kind = quick_hands::kindNamed(u"chequeReturn"_s);
    ASSERT_TRUE(kind);
    for (const auto &way : aways) {
        SCOPED_TRACE(way.name);
        LockedShell shell(quick_hands::companyOf(*kind));
        ui::ScreenController *screen = openSettled(shell, *kind);
        ASSERT_TRUE(screen);
        QTableView *table = kind->table(*screen);
        ASSERT_TRUE(table);
        QWidget *cells = table->viewport();
        const QPoint below(cells->width() / 2, cells->height() - 4);
        ASSERT_FALSE(table->indexAt(below).isValid()) << "below the rows";
        QTest::mouseClick(cells, Qt::LeftButton, {}, below);
        settledBack(*screen);
        ASSERT_EQ(QApplication::focusWidget(), table);
        way.away(shell);
        settledBack(*screen);
        EXPECT_EQ(QApplication::focusWidget(), table) << "the keys are back on the table";
    }
}

namespace {

// The keys where a screen has them, told apart across two shells: on its table, in the field clicked,
// nowhere.
QString keysOn(ui::ScreenController &screen, QTableView *table, QWidget *field) {
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return u"nowhere"_s;
    if (focus == table)
        return u"the table"_s;
    if (focus == field)
        return u"the field clicked"_s;
    return screen.isAncestorOf(focus) ? u"another widget of the screen"_s : u"off the screen"_s;
}

} // namespace

// A header field clicked on a document, a journal entry, a voucher or a cheque operation, then Previous
// (Ctrl+[): where it lands in view, the lock or a tab switch then given, back the keys are where its landing
// put them. Given while its read is on its way, the lock or the switch acts at once and the step lands while
// the screen is away: back, the keys are there all the same, not in the field they left for the step.
TEST_P(AwayAndBackTest, AStepLandingWhileAwayLeavesTheKeysWhereItLeavesThemInView) {
    for (const char *name : {"sale", "stockIn", "journal", "receipt", "chequeReturn"}) {
        const quick_hands::Kind *kind = quick_hands::kindNamed(QString::fromLatin1(name));
        ASSERT_TRUE(kind) << name;
        for (const auto &way : aways) {
            QString landedInView;
            for (const bool away : {false, true}) {
                SCOPED_TRACE(std::string(name) + ", " + way.name +
                             (away ? ", landing away" : ", landing in view"));
                LockedShell shell(quick_hands::companyOf(*kind));
                testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
                    return request.path.rfind(ReportBooks::base, 0) == 0;
                });
                ui::ScreenController *screen = openSettled(shell, *kind);
                ASSERT_TRUE(screen);
                QTableView *table = kind->table(*screen);
                QList<QLineEdit *> lines;
                for (QWidget *each : kind->fields(*screen))
                    if (auto *line = qobject_cast<QLineEdit *>(each); line && line->isVisible())
                        lines.append(line);
                ASSERT_GE(lines.size(), 3);
                QLineEdit *field = lines[2];
                QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
                settledBack(*screen);
                ASSERT_EQ(QApplication::focusWidget(), field);
                if (away)
                    held.hold();
                shell.press(Qt::Key_BracketLeft, Qt::ControlModifier);
                if (away) {
                    spinUntil([&] { return held.waiting() > 0; }, 5000);
                    ASSERT_GT(held.waiting(), 0) << "the step's read is on its way";
                } else {
                    settledBack(*screen);
                    landedInView = keysOn(*screen, table, field);
                }
                way.leave(shell);
                held.release();
                spinUntil([&] { return !screen->isBusy; }, 5000);
                settleEvents();
                ASSERT_FALSE(screen->isBusy) << "the step landed";
                way.back(shell);
                settledBack(*screen);
                EXPECT_EQ(keysOn(*screen, table, field), landedInView);
            }
        }
    }
}

// A quotation opened from F5's list with Return, its record on its way, and an Escape given behind it: the
// lock or a tab switch given then, and the record landing while away, the quotation stands on the tab once
// back and takes the Escape, which leaves it for the list as it does once shown; nothing stays kept on the
// list beneath it.
TEST_P(AwayAndBackTest, WhatFollowsAReturnOnAListReachesTheDocumentThatLandedWhileAway) {
    const quick_hands::Kind *kind = quick_hands::kindNamed(u"quotation"_s);
    ASSERT_TRUE(kind);
    for (const auto &way : aways) {
        SCOPED_TRACE(way.name);
        LockedShell shell(quick_hands::companyOf(*kind));
        testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
            return request.method == "GET" && request.path.ends_with("/orders/o0");
        });
        ASSERT_TRUE(openSettled(shell, *kind));
        pressKey(shell, Qt::Key_F5);
        auto *list = qobject_cast<ui::OrderListController *>(shell.app->topScreen());
        ASSERT_TRUE(list) << "F5 opens the list";
        settledBack(*list);
        held.hold();
        pressKey(shell, Qt::Key_Return);
        spinUntil([&] { return held.waiting() > 0; }, 5000);
        ASSERT_GT(held.waiting(), 0) << "the quotation is read";
        pressKey(shell, Qt::Key_Escape);
        ASSERT_TRUE(ui::InputGate::keeps(*list)) << "the Escape is kept for the quotation to come";
        const QPointer<ui::Tab> home = shell.app->tab;
        way.leave(shell);
        held.release();
        const auto landed = [&] {
            return home && !home->trail.isEmpty() &&
                   qobject_cast<ui::OrderController *>(home->trail.last().screen.data()) != nullptr;
        };
        spinUntil(landed, 5000);
        ASSERT_TRUE(landed()) << "the quotation landed away";
        way.back(shell);
        spinUntil([&] { return shell.app->topScreen() == list && !ui::InputGate::keeps(*list); }, 5000);
        settledBack(*list);
        EXPECT_EQ(shell.app->topScreen(), list) << "the Escape left the quotation for the list";
        EXPECT_FALSE(ui::InputGate::keeps(*list)) << "nothing kept on the list";
    }
}
