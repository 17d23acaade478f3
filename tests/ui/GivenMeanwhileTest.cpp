// What the user gives a screen in the shell while New or a save is on its way, the server's answer held at
// the gate, ends as it ends given slowly, each on an idle screen: the date typed after New replaces the
// working day New selected, through a tab switch or the lock; Previous pressed while a cheque return or a
// sale saves steps from the saved document once the save answered; F4 and Escape given while a cheque
// return saves meet the saved operation, read only (nothing deleted; it closes); a date and a save given
// after Edit on a cheque return wait for the cheques it offers again, and are refused once they fail; Escape
// given while a sale, the counter's sale or a stock in saves leaves the saved document; a scan given while
// the counter's sale saves meets the saved receipt; Escape given while a card saves closes it once saved,
// asking nothing about the keys after it; a save that closed the open cell while its tab was away leaves the
// keys on the lines once it is shown again.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/QuickKinds.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using Column = ui::ChequeOperationController::Column;

namespace {

class GivenMeanwhileTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GivenMeanwhileTest);

// Typed key by key at whatever has the focus, as the keyboard types.
void type(const QString &text) {
    QTest::keyClicks(nullptr, text);
}
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

const std::string offeredCheque = chequeJson("q1", "1201", "2026-04-01", "50.5", "received", "collected");
const std::string secondCheque = chequeJson("q2", "1250", "2026-05-01", "20", "received", "collected");

// A new cheque return on a tab of its own beside the first, none of its kind saved yet, offering two
// cheques (for each state it reads); its opening ended.
ui::ChequeOperationController *openReturn(LockedShell &shell) {
    shell.answer("GET", "/cheque-operations/step", {ScriptedReply::error(404, "notFound")});
    shell.answer("GET", "/cheque-operations/next-number", {ScriptedReply::json(200, "5")});
    shell.answer("GET", "/cheques",
                 {ScriptedReply::json(200, R"({"totalCount":2,"totalAmount":"0","items":[)" + offeredCheque +
                                               "," + secondCheque + "]}")});
    shell.app->newOwnTab();
    auto *screen = static_cast<ui::ChequeOperationController *>(
        shell.push(new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::_return)));
    spinUntil(
        [&] {
            return screen->isEditing && !screen->offered.isEmpty() && screen->suggested &&
                   !ui::InputGate::keeps(*screen);
        },
        5000);
    EXPECT_FALSE(screen->offered.isEmpty()) << "the offered cheques read";
    return screen;
}

void lockAndUnlock(LockedShell &shell) {
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    ASSERT_TRUE(shell.lockView());
    ASSERT_TRUE(unlockByKeys(shell));
}

void switchTabsThere(LockedShell &shell) {
    ui::ScreenController *screen = shell.app->topScreen();
    pressKey(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_NE(shell.app->topScreen(), screen) << "the other tab in view";
    pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(shell.app->topScreen(), screen) << "and this one again";
}

// The first cheque on the return's first line, typed into its number cell.
void typeFirstCheque(ui::ChequeOperationController &screen) {
    QLineEdit *number = screen.textField(Column::number, 0);
    ASSERT_TRUE(number);
    number->setFocus();
    type(u"1201"_s);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(screen.draft.lines.size(), 1);
    ASSERT_TRUE(screen.draft.lines.front().cheque);
}

// Ctrl+S on the return, its create answered with `answer` once the gate opens; on its way when this ends.
void saveHeld(LockedShell &shell, const ScriptedReply &answer) {
    shell.answer("POST", "/cheque-operations", {answer});
    shell.hold("POST", "/cheque-operations");
    pressKey(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the save is on its way";
}

} // namespace

// Ctrl+N on a cheque return, then a date typed while the new operation's number is read, then the other tab
// and back, or the lock and the unlock: once the number came, the date typed stands in place of the working
// day New selected in its field, as it does typed before the switch or the lock.
TEST_P(GivenMeanwhileTest, ADateTypedAfterNewReplacesTheWorkingDayThroughATabSwitchOrTheLock) {
    const struct {
        const char *name;
        void (*between)(LockedShell &);
    } cases[] = {{"tab switch", switchTabsThere}, {"lock", lockAndUnlock}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        QPointer<ui::ChequeOperationController> screen = openReturn(shell);
        ASSERT_TRUE(screen);
        shell.hold("GET", "/cheque-operations/next-number");
        pressKey(Qt::Key_N, Qt::ControlModifier);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "New reads the number";
        ASSERT_EQ(QApplication::focusWidget(), screen->dateField);
        ASSERT_EQ(screen->dateField->selectedText(), screen->dateField->text()) << "New selects the day";
        type(u"15032026"_s);
        each.between(shell);
        shell.gate.open();
        spinUntil([&] { return screen && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->dateField->text(), u"15/03/2026"_s) << "the date typed, not the working day";
        saveScreenshot(shell.app->main,
                       u"given-meanwhile-new-"_s + QString::fromLatin1(each.name).replace(u' ', u'-'));
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(screen->draft.date, kit::Day::fromIso(u"2026-03-15"_s));
    }
}

// Ctrl+S on a cheque return or a sale, then Ctrl+[ while the save is on its way: once the save answered, the
// step goes from the saved document, as it does pressed a moment later, and after a refusal it asks about
// the operation still unsaved; the status line says the screen saves meanwhile. A line deleted while the
// return saves goes at once, as typing does.
TEST_P(GivenMeanwhileTest, PreviousPressedWhileADocumentSavesStepsFromTheSavedOne) {
    {
        SCOPED_TRACE("cheque return");
        LockedShell shell;
        QPointer<ui::ChequeOperationController> screen = openReturn(shell);
        ASSERT_TRUE(screen);
        typeFirstCheque(*screen);
        shell.answer(
            "GET", "/cheque-operations/step",
            {ScriptedReply::json(200, chequeOperationJson("o0", "return", "posted", 4, {secondCheque}))});
        saveHeld(shell,
                 ScriptedReply::json(200, chequeOperationJson("o1", "return", "posted", 5, {offeredCheque})));
        EXPECT_EQ(shell.app->frame->statusLine()->state()->text(), kit::Texts::shared()(u"status.waitSave"));
        saveScreenshot(shell.app->main, u"given-meanwhile-saving"_s);
        pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
        EXPECT_EQ(shell.sent("GET", "/cheque-operations/step"), 1) << "only the opening's step yet";
        shell.gate.open();
        spinUntil([&] { return screen && screen->saved && screen->saved->id == u"o0"_s; }, 5000);
        ASSERT_TRUE(screen && screen->saved);
        EXPECT_EQ(screen->saved->id, u"o0"_s) << "the operation before the saved one";
        EXPECT_FALSE(screen->isEditing);
        EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
        const std::vector<std::string> sent = shell.company.data.sent();
        EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string &line) {
            return line.find("/cheque-operations/step") != std::string::npos &&
                   line.find("go=previous") != std::string::npos && line.find("from=o1") != std::string::npos;
        })) << "the step from the saved operation";
        saveScreenshot(shell.app->main, u"given-meanwhile-previous"_s);
    }
    {
        SCOPED_TRACE("a save refused");
        LockedShell shell;
        QPointer<ui::ChequeOperationController> screen = openReturn(shell);
        ASSERT_TRUE(screen);
        typeFirstCheque(*screen);
        saveHeld(shell, ScriptedReply::error(409, "cheque.notAvailable"));
        pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
        shell.gate.open();
        spinUntil([&] { return shownDialog() != nullptr; }, 5000);
        // As after a refusal given slowly: Previous asks about the operation still unsaved.
        QDialog *question = shownDialog();
        ASSERT_TRUE(question) << "Previous asks before the unsaved operation goes";
        EXPECT_TRUE(screen && screen->isEditing && !screen->saved);
        question->reject();
        settleEvents();
    }
    {
        // The save ends on the saved operation, read only: F4 meets it there, as given a moment later.
        SCOPED_TRACE("a line deleted while the return saves");
        LockedShell shell;
        QPointer<ui::ChequeOperationController> screen = openReturn(shell);
        ASSERT_TRUE(screen);
        typeFirstCheque(*screen);
        type(u"1250"_s);
        pressKey(Qt::Key_Tab);
        ASSERT_EQ(screen->draft.lines.size(), 2);
        QLineEdit *second = screen->textField(Column::number, 1);
        ASSERT_TRUE(second);
        second->setFocus();
        saveHeld(shell, ScriptedReply::json(200, chequeOperationJson("o1", "return", "posted", 5,
                                                                     {offeredCheque, secondCheque})));
        pressKey(Qt::Key_F4);
        EXPECT_EQ(screen->draft.lines.size(), 2) << "kept for the saved operation";
        shell.gate.open();
        spinUntil(
            [&] { return screen && screen->saved && !screen->isBusy && !ui::InputGate::keeps(*screen); },
            5000);
        ASSERT_TRUE(screen && screen->saved);
        EXPECT_FALSE(screen->isEditing) << "the saved operation, read only";
        EXPECT_FALSE(screen->hasUnsavedChanges());
        EXPECT_EQ(
            std::ranges::count_if(screen->draft.lines, [](const auto &line) { return bool(line.cheque); }), 2)
            << "the saved lines, none deleted";
    }
    {
        SCOPED_TRACE("Escape while the return saves");
        LockedShell shell;
        QPointer<ui::ChequeOperationController> screen = openReturn(shell);
        ASSERT_TRUE(screen);
        typeFirstCheque(*screen);
        saveHeld(shell,
                 ScriptedReply::json(200, chequeOperationJson("o1", "return", "posted", 5, {offeredCheque})));
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(screen) << "the Escape waits for the answer";
        shell.gate.open();
        spinUntil([&] { return !screen || shownDialog(); }, 5000);
        EXPECT_FALSE(shownDialog());
        EXPECT_FALSE(screen) << "the saved operation closed, as Escape closes it once saved";
    }
    {
        SCOPED_TRACE("sale");
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::InvoiceController> sale = openNewSale(shell);
        ASSERT_TRUE(sale);
        shell.answer("GET", "/invoices/step", {ScriptedReply::json(200, savedInvoice("n0", "sale", 26))});
        QLineEdit *code = sale->textField(ui::LineColumn::code, 0);
        ASSERT_TRUE(code);
        code->setFocus();
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        spinUntil([&] { return !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
        type(u"5"_s);
        pressKey(Qt::Key_Tab);
        shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
        shell.hold("POST", "/invoices");
        pressKey(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the save is on its way";
        pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
        shell.gate.open();
        spinUntil([&] { return sale && sale->saved && sale->saved->id == u"n0"_s; }, 5000);
        ASSERT_TRUE(sale && sale->saved);
        EXPECT_EQ(sale->saved->id, u"n0"_s) << "the sale before the saved one";
    }
}

// Escape given while a sale, the counter's sale (its final payment paid) or a stock in saves: once saved,
// it leaves the saved document as Escape leaves it given a moment later, asking nothing.
TEST_P(GivenMeanwhileTest, EscapeGivenWhileADocumentSavesLeavesTheSavedDocument) {
    enum class Kind { sale, counter, stockIn };
    for (const Kind kind : {Kind::sale, Kind::counter, Kind::stockIn}) {
        SCOPED_TRACE(kind == Kind::sale ? "sale" : kind == Kind::counter ? "counter" : "stock in");
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::LinesController> screen;
        if (kind == Kind::stockIn)
            screen = openNewStockIn(shell);
        else
            screen = openNewSale(shell, kind == Kind::counter);
        ASSERT_TRUE(screen);
        QLineEdit *code = screen->textField(ui::LineColumn::code, 0);
        ASSERT_TRUE(code);
        code->setFocus();
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        spinUntil([&] { return !screen->isLookingUp() && !ui::InputGate::keeps(*screen); }, 5000);
        type(u"5"_s);
        pressKey(Qt::Key_Tab);
        const std::string path = kind == Kind::stockIn ? "/stock/vouchers" : "/invoices";
        shell.answer("POST", path,
                     {ScriptedReply::json(200, kind == Kind::stockIn ? stockVoucher("v1", "in", 14)
                                                                     : savedInvoice("n1", "sale", 27))});
        shell.hold("POST", path);
        pressKey(Qt::Key_S, Qt::ControlModifier);
        if (kind == Kind::counter) {
            QPointer<ui::FinalView> final;
            spinUntil(
                [&] { return (final = shell.app->main->findChild<ui::FinalView *>()) && final->isVisible(); },
                5000);
            ASSERT_TRUE(final) << "the final payment";
            QTest::keyClick(final->paidField, Qt::Key_Return);
        }
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the save is on its way";
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(screen) << "the Escape waits for the answer";
        shell.gate.open();
        spinUntil([&] { return !screen || shownDialog(); }, 5000);
        EXPECT_FALSE(shownDialog()) << "nothing asked about the draft saved";
        EXPECT_FALSE(screen) << "the saved document left";
    }
}

// The counter's code typed and paid at once (Ctrl+S takes the code, the final payment comes back to its
// cell), then the next code scanned while the sale saves: once saved, the scan meets the saved receipt, read
// only, as scanned a moment later, and the sale paid takes none of it.
TEST_P(GivenMeanwhileTest, ACodeScannedWhileTheCountersSaleSavesMeetsTheSavedReceipt) {
    const auto scannedAfterPaying = [](bool quickly) {
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::InvoiceController> counter = openNewSale(shell, true);
        QLineEdit *code = counter->textField(ui::LineColumn::code, 0);
        EXPECT_TRUE(code);
        if (!code)
            return QStringList();
        code->setFocus();
        type(u"A1"_s);
        shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
        if (quickly)
            shell.hold("POST", "/invoices");
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QPointer<ui::FinalView> final;
        spinUntil(
            [&] { return (final = shell.app->main->findChild<ui::FinalView *>()) && final->isVisible(); },
            5000);
        EXPECT_TRUE(final) << "the final payment";
        if (final)
            QTest::keyClick(final->paidField, Qt::Key_Return);
        if (quickly)
            spinUntil([&] { return shell.reached.load(); }, 5000);
        else
            idle(*counter);
        type(u"B2"_s);
        shell.gate.open();
        spinUntil([&] { return counter->saved && !counter->isBusy && !ui::InputGate::keeps(*counter); },
                  5000);
        settleEvents();
        return QStringList{counter->saved ? counter->saved->id : QString(),
                           counter->isEditing ? u"editing"_s : u"read only"_s,
                           counter->hasUnsavedChanges() ? u"unsaved"_s : u"saved"_s,
                           QString::number(counter->lineCount())};
    };
    const QStringList slowly = scannedAfterPaying(false);
    EXPECT_EQ(slowly.value(0), u"n1"_s);
    EXPECT_EQ(scannedAfterPaying(true), slowly);
}

// Previous, Edit, a date typed and Ctrl+S (or Ctrl+S alone) given at once on a saved cheque return: the date
// and the save wait for the cheques Edit offers again, and once they fail are refused beside the failure's
// reason, as slow hands, who met the failure first, gave neither: the date stays, no save is sent. They were
// applied to the operation with no cheques on offer, the reason typed away and the save sent.
TEST_P(GivenMeanwhileTest, WhatIsGivenAfterEditIsRefusedWhenTheOfferedChequesFail) {
    const auto givenAfterEdit = [](bool quickly, bool typing) {
        LockedShell shell;
        shell.answer(
            "GET", "/cheque-operations/step",
            {ScriptedReply::json(200, chequeOperationJson("o1", "return", "waiting", 5, {offeredCheque})),
             ScriptedReply::json(200, chequeOperationJson("o0", "return", "waiting", 4, {secondCheque}))});
        shell.answer("GET", "/cheques", {ScriptedReply::json(200, R"({"totalCount":0,"items":[]})")});
        shell.app->newOwnTab();
        QPointer<ui::ChequeOperationController> screen =
            static_cast<ui::ChequeOperationController *>(shell.push(
                new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::_return)));
        spinUntil([&] { return screen->saved && !ui::InputGate::keeps(*screen); }, 5000);
        EXPECT_TRUE(screen->saved);
        shell.answer("GET", "/cheques", {ScriptedReply::error(500, "internal")});
        if (quickly)
            shell.hold("GET", "/cheque-operations/step");
        pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
        if (!quickly)
            idle(*screen);
        pressKey(Qt::Key_E, Qt::ControlModifier);
        if (quickly && typing)
            type(u"100240"_s);
        if (quickly)
            pressKey(Qt::Key_S, Qt::ControlModifier);
        shell.gate.open();
        spinUntil([&] { return screen->isEditing && !screen->isBusy && !ui::InputGate::keeps(*screen); },
                  5000);
        settleEvents();
        EXPECT_EQ(screen->saved ? screen->saved->id : QString(), u"o0"_s);
        const auto &requests = shell.company.data.server.requests();
        const bool sent = std::any_of(requests.begin(), requests.end(),
                                      [](const auto &request) { return request.method != "GET"; });
        return QStringList{screen->dateField->text(), sent ? u"sent"_s : u"not sent"_s,
                           screen->message->text()};
    };
    const QStringList slowly = givenAfterEdit(false, false);
    const QString refused =
        kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.givenWhileWaiting"_s)));
    EXPECT_FALSE(slowly.value(2).isEmpty()) << "the failure said";
    const QStringList held{slowly.value(0), slowly.value(1), slowly.value(2) + u' ' + refused};
    EXPECT_EQ(givenAfterEdit(true, true), held) << "a date and Ctrl+S";
    EXPECT_EQ(givenAfterEdit(true, false), held) << "Ctrl+S";
}

// The employee card edited, Ctrl+S, then Escape and a key while the save is on its way: once saved, the card
// closes as Escape closes a saved card, with no question about the key given after the Escape.
TEST_P(GivenMeanwhileTest, EscapeGivenWhileACardSavesClosesItOnceSaved) {
    LockedShell shell(quick_hands::companyOf(*quick_hands::kindNamed(u"employee"_s)));
    const std::string samer =
        R"({"accountId":"e1","code":"5.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
        R"("version":1,"card":{"phone":"0790"}})";
    shell.answer("GET", "/employee-sections", {ScriptedReply::json(200, "[]")});
    shell.answer("GET", "/employees/e1", {ScriptedReply::json(200, samer)});
    ui::ScreenController *made =
        testing_support::run(ui::EmployeeController::opened(shell.company.data.books, u"e1"_s));
    QPointer<ui::EmployeeController> card = qobject_cast<ui::EmployeeController *>(made);
    ASSERT_TRUE(card);
    shell.push(card);
    spinUntil([&] { return card->saved.has_value() && !card->isBusy; }, 5000);
    pressKey(Qt::Key_E, Qt::ControlModifier);
    spinUntil([&] { return card->isEditing && !card->isBusy && !ui::InputGate::keeps(*card); }, 5000);
    ASSERT_TRUE(card->isEditing);
    shell.answer("PUT", "/employees/e1", {ScriptedReply::json(200, samer)});
    shell.hold("PUT", "/employees/e1");
    pressKey(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the save is on its way";
    pressKey(Qt::Key_Escape);
    type(u"7"_s);
    shell.gate.open();
    spinUntil([&] { return !card || shownDialog(); }, 5000);
    EXPECT_FALSE(shownDialog()) << "no question about the key given after the Escape";
    EXPECT_FALSE(card) << "the saved card closed";
    saveScreenshot(shell.app->main, u"given-meanwhile-card-closed"_s);
}

// A code typed and Tab while a sale saves: kept for once the save has answered, no look-up going meanwhile;
// the save's wait stands, the status line names it, and Ctrl+W waits for the save's answer rather than asking
// to discard what is on its way.
TEST_P(GivenMeanwhileTest, ACodeTypedWhileASaleSavesWaitsForTheSavesAnswer) {
    LockedShell shell;
    shell.app->newOwnTab();
    QPointer<ui::InvoiceController> sale = openNewSale(shell);
    ASSERT_TRUE(sale);
    QLineEdit *code = sale->textField(ui::LineColumn::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
    type(u"5"_s);
    // On to the next line's code cell, where the keys stay while the sale saves.
    const auto inNextCode = [&] {
        const std::optional<ui::CellPosition> at = focusedCell(*sale);
        return at && at->row == 1 && at->column == ui::LineColumn::code;
    };
    for (int tabs = 0; tabs < 12 && !inNextCode(); ++tabs)
        pressKey(Qt::Key_Tab);
    ASSERT_TRUE(inNextCode()) << "the next line's code cell";
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
    shell.hold("POST", "/invoices");
    pressKey(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the save is on its way";
    ASSERT_TRUE(inNextCode());
    type(u"B2"_s);
    pressKey(Qt::Key_Tab);
    settleEvents();
    EXPECT_FALSE(ui::InputGate::waitsFor(*sale, ui::InputGate::Why::lookUp)) << "no look-up meanwhile";
    EXPECT_FALSE(sale->draft.lines.size() > 1 && sale->draft.lines[1].code == u"B2")
        << "nothing goes into the draft being saved";
    EXPECT_TRUE(ui::InputGate::waitsFor(*sale, ui::InputGate::Why::save)) << "the save still on its way";
    EXPECT_EQ(shell.app->frame->statusLine()->state()->text(), kit::Texts::shared()(u"status.waitSave"));
    saveScreenshot(shell.app->main, u"given-meanwhile-typed-while-saving"_s);
    pressKey(Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(shownDialog()) << "no question while the save is on its way";
    EXPECT_TRUE(sale) << "the sale stays until the save answered";
    shell.gate.open();
    spinUntil([&] { return !sale || shownDialog(); }, 5000);
    // The close that asked takes its answer on a later turn and lets its question go then: the test ends
    // after that, not in the middle of the close.
    QPointer<QDialog> question = shownDialog();
    if (question)
        question->reject();
    spinUntil([&] { return !question; }, 5000);
}

// A purchase's quantity typed into its cell and Ctrl+S, then the other tab and back: once saved, read only,
// the keys are on its lines, as when the save lands with the purchase in view, whether it landed before the
// switch or while the other tab was in view, where they came back to the cell's editor the save had closed
// and were nowhere.
TEST_P(GivenMeanwhileTest, ASaveThatClosedTheOpenCellWhileTheTabWasAwayLeavesTheKeysOnTheLines) {
    const auto focusAfterTheSwitch = [](bool landsAway) {
        LockedShell shell;
        shell.app->newOwnTab();
        auto *screen = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::purchase, false)));
        QPointer<ui::InvoiceController> purchase(screen);
        spinUntil(
            [&] { return purchase->isEditing && !purchase->isBusy && !ui::InputGate::keeps(*purchase); },
            5000);
        QLineEdit *code = purchase->textField(ui::LineColumn::code, 0);
        EXPECT_TRUE(code);
        if (!code)
            return QString();
        code->setFocus();
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        spinUntil([&] { return !purchase->isLookingUp() && !ui::InputGate::keeps(*purchase); }, 5000);
        type(u"4"_s);
        EXPECT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << "a cell open";
        shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "purchase", 27))});
        shell.hold("POST", "/invoices");
        pressKey(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        EXPECT_TRUE(shell.reached) << "the save is on its way";
        const auto saved = [&] {
            return purchase->saved && !purchase->isBusy && !ui::InputGate::keeps(*purchase);
        };
        if (!landsAway) {
            shell.gate.open();
            spinUntil(saved, 5000);
        }
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(shell.app->topScreen(), purchase.data()) << "the other tab in view";
        if (landsAway) {
            shell.gate.open();
            spinUntil(saved, 5000);
        }
        pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shell.app->topScreen(), purchase.data()) << "and the purchase again";
        EXPECT_TRUE(saved()) << "saved";
        settleEvents();
        QWidget *focus = QApplication::focusWidget();
        return focus ? QString::fromLatin1(focus->metaObject()->className()) : u"none"_s;
    };
    EXPECT_EQ(focusAfterTheSwitch(false), u"ui::LinesTable"_s);
    EXPECT_EQ(focusAfterTheSwitch(true), u"ui::LinesTable"_s);
}
