// A print on its way when the language is switched (at once, or on the lock view while the file comes): the
// print dialog comes in the language in force, laid out its way, over a window wholly in that language, and
// the switch waits for its answer, the whole window with it, on a sale's invoice and the counter's receipt.
// Once the dialog is answered, the window and the screen's copy switch together.
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/AdminSupport.h"
#include "ui/HeldShell.h"

#include <QDialogButtonBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

class PrintThroughASwitchTest : public BothLanguages {};
UI_BOTH_LANGUAGES(PrintThroughASwitchTest);

QPushButton *cancelOf(QDialog *dialog) {
    auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
    return buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
}

void switchLanguage(LockedShell &shell) {
    shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

TEST_P(PrintThroughASwitchTest, TheSwitchWaitsForThePrintDialogAndThenSwitchesWholly) {
    const struct {
        const char *name;
        bool quick;       // the counter prints its receipt on F9, a sale the invoice
        std::string file; // what F9 asks the server for, below the company
    } printed[] = {{"invoice", false, "/invoices/v9/file"}, {"receipt", true, "/invoices/v9/receipt"}};
    for (const auto &each : printed)
        for (const bool locked : {false, true}) {
            const std::string name = std::string(each.name) + (locked ? "-locked" : "");
            SCOPED_TRACE(name);
            LockedShell shell;
            shell.answer("GET", each.file,
                         {ScriptedReply::file("application/pdf", pdfBytes().toStdString())});
            QPointer<ui::ScreenController> sale =
                shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale,
                                                     each.quick, invoiceView(savedInvoice("v9", "sale", 9))));
            const kit::Language before = kit::Texts::shared().language();
            shell.hold("GET", each.file);
            shell.press(Qt::Key_F9);
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(shell.reached) << "the file is on its way";
            if (locked) {
                shell.app->runEntry(u"10.03"_s);
                ASSERT_TRUE(shell.app->isLocked);
            }
            switchLanguage(shell);
            shell.gate.open();
            if (locked) {
                spinUntil([&] { return !sale || sale->holdsQuestion(); }, 5000);
                ASSERT_TRUE(sale && sale->holdsQuestion()) << "the dialog waits for the unlock";
                ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
            }
            QPointer<QDialog> shown;
            spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
            ASSERT_TRUE(shown) << "the print dialog comes";
            ASSERT_TRUE(shown->inherits("QPrintDialog")) << shown->metaObject()->className();
            QPushButton *cancel = cancelOf(shown);
            ASSERT_TRUE(cancel);
            const QString cancelText = cancel->text();
            settleLayout(shell.app->main);
            EXPECT_EQ(shell.app->topScreen(), sale.data()) << "over the screen that asked";
            expectWholly(shell, before, shown);
            EXPECT_EQ(shown->layoutDirection(), directionOf(before)) << "the dialog laid out its way";
            saveScreenshot(shell.app->main, u"print-switch-waits-"_s + QString::fromStdString(name));
            saveScreenshot(shown, u"print-switch-dialog-"_s + QString::fromStdString(name));
            // Answered at a user's pace, not in the turn it came: a switch that did not wait is done by then.
            spinUntil([&] { return kit::Texts::shared().language() != before || !sale; }, 500);
            EXPECT_EQ(kit::Texts::shared().language(), before) << "the switch waits for the answer";
            EXPECT_TRUE(sale) << "the screen that asked stays while its dialog is up";
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->layoutDirection(), directionOf(before));
            EXPECT_EQ(cancel->text(), cancelText) << "the dialog's buttons keep its language";
            settleLayout(shell.app->main);
            expectWholly(shell, before, shown);

            QTest::mouseClick(cancel, Qt::LeftButton);
            spinUntil(
                [&] {
                    return !shown && !sale && kit::Texts::shared().language() == before.other() &&
                           shell.app->topScreen() && !shell.app->topScreen()->isBusy;
                },
                5000);
            EXPECT_FALSE(shown) << "the dialog went with its answer";
            EXPECT_FALSE(sale) << "answered, the screen's copy took its place";
            settleLayout(shell.app->main);
            expectWholly(shell, before.other());
            EXPECT_FALSE(shownDialog()) << "no other dialog came";
            saveScreenshot(shell.app->main, u"print-switch-done-"_s + QString::fromStdString(name));
            switchLanguage(shell);
            awaitLanguage(before);
            ASSERT_EQ(kit::Texts::shared().language(), before);
        }
}
