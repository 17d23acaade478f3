// A typed code's look-up on its way when its screen goes (its tab closed, or the screen replaced by its copy
// at a live language switch), the server then refusing or finding the code: the answer touches nothing of
// the screen that went, on each screen with an item code field (a lines screen's code cell, the item merge,
// the item movement). A refused code would lead the screen's finder, gone with it, on to its own search of
// the items: that search is what the test sees, and the sanitizer build sees the use after free.
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "ui/HeldShell.h"
#include "ui/ReportSupport.h"
#include "ui/ShellTestSupport.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

// Opens the screen in a tab of its own, the focus in its item code field.
using Open = ui::ScreenController *(*)(LockedShell &);

ui::ScreenController *saleCodeCell(LockedShell &shell) {
    auto *sale = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false)));
    spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
    sale->textField(ui::LineColumn::code, 0)->setFocus();
    return sale;
}

ui::ScreenController *mergeTarget(LockedShell &shell) {
    auto *merge = static_cast<ui::ItemMergeController *>(
        shell.push(new ui::ItemMergeController(shell.company.data.books, false)));
    merge->to->setFocus();
    return merge;
}

ui::ScreenController *movementItem(LockedShell &shell) {
    auto *movement = static_cast<ui::ItemMovementController *>(shell.push(new ui::ItemMovementController(
        shell.company.data.books, std::nullopt, {}, period("2026-03-01", "2026-03-31"))));
    movement->itemField->setFocus();
    return movement;
}

// How the screen goes: Ctrl+W (its unsaved draft discarded), or Ctrl+Shift+L, its copy taking its place.
void closeItsTab(LockedShell &shell) {
    shell.press(Qt::Key_W, Qt::ControlModifier);
    spinUntil([&] { return shell_testing::shownAlert() != nullptr || shell.app->tabs.size() == 1; }, 5000);
    if (ui::Alert *question = shell_testing::shownAlert())
        QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
}

void switchLanguage(LockedShell &shell) {
    shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

class LookUpOfAGoneScreenTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LookUpOfAGoneScreenTest);

} // namespace

TEST_P(LookUpOfAGoneScreenTest, TheAnswerToAGoneScreensCodeTouchesNothingOfIt) {
    const struct {
        const char *name;
        Open open;
    } screens[] = {{"sale", saleCodeCell}, {"merge", mergeTarget}, {"movement", movementItem}};
    const struct {
        const char *name;
        void (*go)(LockedShell &);
    } ways[] = {{"closed", closeItsTab}, {"switched", switchLanguage}};
    const struct {
        const char *name;
        ScriptedReply reply;
    } answers[] = {{"refused", ScriptedReply::error(404, "item.unknown")},
                   {"found", ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))}};
    for (const auto &screen : screens)
        for (const auto &way : ways)
            for (const auto &answer : answers) {
                SCOPED_TRACE(std::string(screen.name) + ", " + way.name + ", " + answer.name);
                LockedShell shell;
                const kit::Language language = kit::Texts::shared().language();
                shell.answer("GET", "/items/by-code", {answer.reply});
                shell.app->newOwnTab();
                QPointer<ui::ScreenController> typedInto = screen.open(shell);
                shell.hold("GET", "/items/by-code");
                typeAndPress(u"ZZZ9"_s);
                spinUntil([&] { return shell.reached.load(); }, 5000);
                ASSERT_TRUE(shell.reached) << "the code's look-up is on its way";
                const int searched = shell.sent("GET", "/items");
                way.go(shell);
                spinUntil([&] { return !typedInto; }, 5000);
                ASSERT_FALSE(typedInto) << "the screen went";
                shell.gate.open();
                spinUntil([&] { return shell.sent("GET", "/items") > searched; }, 1000);
                EXPECT_EQ(shell.sent("GET", "/items"), searched)
                    << "nothing more is asked for the screen gone";
                EXPECT_TRUE(shell.app->main && shell.app->main->isVisible()) << "the shell goes on";
                if (kit::Texts::shared().language() != language)
                    switchLanguage(shell);
            }
}
