// Escape over a cheque operation with a line typed asks about the changes at once: a save given right after
// it, by either of its keys, meets that question, as slow hands meet it, and sends nothing.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/HeldShell.h"
#include "ui/TreasurySupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;

namespace {

class ChequeEscapeTest : public BothLanguages {};
UI_BOTH_LANGUAGES(ChequeEscapeTest);

void pressF2(LockedShell &shell) {
    pressKey(shell, Qt::Key_F2);
}

void pressCtrlS(LockedShell &shell) {
    pressKey(shell, Qt::Key_S, Qt::ControlModifier);
}

} // namespace

TEST_P(ChequeEscapeTest, ASaveGivenRightAfterTheEscapeMeetsItsQuestion) {
    for (const auto &[way, save] : {std::pair{"F2", &pressF2}, std::pair{"Ctrl+S", &pressCtrlS}}) {
        SCOPED_TRACE(way);
        LockedShell shell(chequeOperationsCompany());
        // One collected cheque offered, whichever of the three states' reads is answered first.
        const std::string none = R"({"totalCount":0,"totalAmount":"0","items":[]})";
        shell.answer(
            "GET", "/cheques",
            {ScriptedReply::json(
                 200, R"({"totalCount":1,"totalAmount":"50.5","items":[)" +
                          chequeJson("q1", "100232", "2026-04-01", "50.5", "received", "collected") + "]}"),
             ScriptedReply::json(200, none), ScriptedReply::json(200, none)});
        shell.app->newOwnTab();
        QPointer<ui::ChequeOperationController> operation =
            static_cast<ui::ChequeOperationController *>(shell.push(
                new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::_return)));
        spinUntil([&] { return operation && !operation->offered.isEmpty() && !operation->isBusy; }, 5000);
        ASSERT_TRUE(operation && !operation->offered.isEmpty());
        operation->textField(ui::ChequeOperationController::Column::number, 0)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), u"100232"_s);
        pressKey(shell, Qt::Key_Tab);
        spinUntil([&] { return !operation->draft.isEmpty() && !ui::InputGate::keeps(*operation); }, 5000);
        ASSERT_FALSE(operation->draft.isEmpty()) << "the cheque is on the line";
        // The keys on the table below its rows, where an Escape is the screen's.
        QWidget *below = operation->table->viewport();
        QTest::mouseClick(below, Qt::LeftButton, {}, {below->width() / 2, below->height() - 2});
        pressKey(shell, Qt::Key_Escape);
        save(shell);
        spinUntil([&] { return shownDialog() != nullptr; }, 3000);
        settleEvents();
        EXPECT_TRUE(shownDialog()) << "the Escape's question stands";
        EXPECT_EQ(shell.sent("POST", "/cheque-operations"), 0) << "nothing was sent";
        EXPECT_TRUE(operation->isEditing);
        if (QDialog *question = shownDialog())
            question->reject();
        settleEvents();
    }
}
