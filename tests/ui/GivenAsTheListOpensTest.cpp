// What is given a sale while F5's list opens over it, or while the document a row of that list opens is
// read, through real keys against the loopback server: it ends as slow hands' keys end, given once each
// screen showed. A New kept for the list and handed to the document its Return opened lets the toolbar's
// Save be clicked in its turn; an Escape given as that document is read, the language switched meanwhile,
// leaves the document for the list's copy; a switch given behind an Escape as the list opens comes, on the
// document the Escape went back to, before the F2 given after it.
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/invoices/InvoiceListController.h"
#include "ui/HeldShell.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

class GivenAsTheListOpensTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GivenAsTheListOpensTest);

// The sale's list of one saved invoice, and that invoice.
void answerTheList(LockedShell &shell) {
    shell.answer(
        "GET", "/invoices",
        {ScriptedReply::json(
            200, R"({"totalCount":1,"net":"10","tax":"0","grandTotal":"10","items":[{"id":"n0",)"
                 R"("kind":"sale","status":"posted","date":"2026-03-15","number":26,"storeId":"s1",)"
                 R"("paymentMode":"cash","total":"10","discountAmount":"0","net":"10","tax":"0",)"
                 R"("grandTotal":"10","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z"}]})")});
    shell.answer("GET", "/invoices/n0", {ScriptedReply::json(200, savedInvoice("n0", "sale", 26))});
}

// The screen on top once nothing is on its way to it and nothing kept for it.
ui::ScreenController *settledTop(LockedShell &shell) {
    const auto settled = [&] {
        ui::ScreenController *top = shell.app->topScreen();
        return top && !top->isBusy && !ui::InputGate::keeps(*top);
    };
    spinUntil(settled, 5000);
    settleEvents();
    return settled() ? shell.app->topScreen() : nullptr;
}

QToolButton *saveButton(LockedShell &shell) {
    return shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.save"_s);
}

} // namespace

// F5, Return on its row and Ctrl+N while the list reads: the document the row opens takes the New, and while
// it opens with the New still kept the toolbar offers Save, which runs in its turn, on the new sale.
TEST_P(GivenAsTheListOpensTest, ANewKeptForTheListOffersTheSaveOnTheDocumentItOpened) {
    LockedShell shell;
    answerTheList(shell);
    QPointer<ui::InvoiceController> sale = newSaleInItsCodeCell(shell);
    ASSERT_TRUE(sale);
    shell.hold("GET", "/invoices");
    pressKey(shell, Qt::Key_F5);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    pressKey(shell, Qt::Key_Return);
    pressKey(shell, Qt::Key_N, Qt::ControlModifier);
    shell.gate.open();
    const auto opened = [&]() -> ui::InvoiceController * {
        auto *top = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
        return top && top != sale.data() ? top : nullptr;
    };
    spinUntil([&] { return opened() != nullptr; }, 5000);
    QPointer<ui::InvoiceController> document = opened();
    ASSERT_TRUE(document) << "the row's document opens";
    QToolButton *save = saveButton(shell);
    ASSERT_TRUE(save);
    spinUntil([&] { return save->isEnabled() || !document || !ui::InputGate::keeps(*document); }, 3000);
    ASSERT_TRUE(document && ui::InputGate::keeps(*document)) << "the New is still kept";
    EXPECT_TRUE(save->isEnabled()) << "a command kept: the Save is offered";
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(settledTop(shell), document.data());
    EXPECT_TRUE(document->isEditing && !document->saved) << "the New ran";
    EXPECT_TRUE(document->message->text().contains(kit::Texts::shared()(u"error.invoice.noLines"_s)))
        << "the Save ran after it: " << document->message->text().toStdString();
}

// Return on the list's row, then Escape and the switch while the document is read: the list's copy takes the
// document's opening on, which takes the Escape once it showed and leaves for the list, as slowly.
TEST_P(GivenAsTheListOpensTest, AnEscapeGivenAsARowOpensThroughASwitchLeavesTheDocument) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    answerTheList(shell);
    ASSERT_TRUE(newSaleInItsCodeCell(shell));
    pressKey(shell, Qt::Key_F5);
    // Its rows read and shown.
    spinUntil([&] { return shell.sent("GET", "/invoices") > 0; }, 5000);
    QPointer<ui::ScreenController> list = settledTop(shell);
    ASSERT_TRUE(qobject_cast<ui::InvoiceListController *>(list.data())) << "the list shows";
    shell.hold("GET", "/invoices/n0");
    pressKey(shell, Qt::Key_Return);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the row's document is read";
    pressKey(shell, Qt::Key_Escape);
    switchTheLanguage(shell);
    spinUntil([&] { return shell.app->topScreen() != list.data(); }, 5000);
    shell.gate.open();
    ui::ScreenController *top = settledTop(shell);
    EXPECT_TRUE(qobject_cast<ui::InvoiceListController *>(top))
        << "the Escape left the document for the list";
    EXPECT_NE(top, list.data());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->layoutDirection(), directionOf(before.other()));
    saveScreenshot(shell.app->main, u"given-as-the-list-opens-row"_s);
    backToTheLanguage(shell, before);
}

// F5 on the counter, then at once the Escape that leaves its list, the switch and F2, all while the list
// reads: the Escape takes the counter back, the switch is made in its turn behind it, and the F2 asks the
// copy's final payment in the new language, as slow hands get it; not the final payment first, in the old
// language, with the switch waiting behind it.
TEST_P(GivenAsTheListOpensTest, ASwitchGivenBehindAnEscapeAsTheListOpensComesBeforeTheF2AfterIt) {
    LockedShell shell;
    const kit::Language before = kit::Texts::shared().language();
    answerTheList(shell);
    QPointer<ui::ScreenController> counter =
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true));
    ASSERT_TRUE(settledTop(shell));
    shell.hold("GET", "/invoices");
    pressKey(shell, Qt::Key_F5);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the list reads";
    pressKey(shell, Qt::Key_Escape);
    switchTheLanguage(shell);
    pressKey(shell, Qt::Key_F2);
    shell.gate.open();
    spinUntil(
        [&] {
            return qobject_cast<ui::FinalView *>(shownDialog()) && kit::Texts::shared().language() != before;
        },
        5000);
    auto *final = qobject_cast<ui::FinalView *>(shownDialog());
    ASSERT_TRUE(final) << "the F2 asks for the final payment";
    EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "the switch was made before it";
    EXPECT_EQ(final->layoutDirection(), directionOf(before.other())) << "it asks in the new language";
    EXPECT_TRUE(qobject_cast<ui::InvoiceController *>(shell.app->topScreen()) &&
                shell.app->topScreen() != counter.data())
        << "over the counter's copy";
    saveScreenshot(final, u"given-as-the-list-opens-switch-final"_s);
    final->reject();
    settledTop(shell);
    backToTheLanguage(shell, before);
}
