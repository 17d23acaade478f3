// A typed code's look-up on its way when its screen goes (its tab closed, or the screen replaced by its copy
// at a live language switch), the server then refusing or finding the code: the answer touches nothing of
// the screen that went, on each screen with an item code field (a lines screen's code cell, the item merge,
// the item movement). A refused code would lead the screen's finder, gone with it, on to its own search of
// the items: that search is what the test sees, and the sanitizer build sees the use after free. A lines
// screen is not replaced by its copy while a code's item is on its way: the copy is made once the item has
// landed in the draft, with what was typed on for it.
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stockreports/ItemMergeController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "ui/HeldShell.h"
#include "ui/ReportSupport.h"
#include "ui/ShellTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

// Opens the screen in a tab of its own, the focus in its item code field.
using Open = ui::ScreenController *(*)(LockedShell &);

ui::ScreenController *saleCodeCell(LockedShell &shell) {
    ui::InvoiceController *sale = openNewSale(shell);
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
                // A lines screen's copy is made once the code's item has landed in the draft it was typed
                // into (the test below): the screen stays until the answer, which it takes itself.
                const bool waits = way.go == switchLanguage && screen.open == saleCodeCell;
                if (waits) {
                    settleEvents();
                    EXPECT_TRUE(typedInto) << "the switch waits for the code's item";
                    shell.gate.open();
                    spinUntil([&] { return !typedInto; }, 5000);
                    EXPECT_FALSE(typedInto) << "its copy took its place once the answer came";
                } else {
                    spinUntil([&] { return !typedInto; }, 5000);
                    ASSERT_FALSE(typedInto) << "the screen went";
                    shell.gate.open();
                    spinUntil([&] { return shell.sent("GET", "/items") > searched; }, 1000);
                    EXPECT_EQ(shell.sent("GET", "/items"), searched)
                        << "nothing more is asked for the screen gone";
                }
                EXPECT_TRUE(shell.app->main && shell.app->main->isVisible()) << "the shell goes on";
                if (kit::Texts::shared().language() != language)
                    switchLanguage(shell);
            }
}

// A1 and Tab on a new sale, the code's item (or its price for the sale) on its way, 7 and Tab typed on
// meanwhile, and a live switch, once or there and back: the copy is made once the item has come, so it
// has the line as the user typed it (the item, the quantity typed on, the price and the discount the price
// answer gave), and its save sends the line the sale sends without a switch.
TEST_P(LookUpOfAGoneScreenTest, ASwitchWhileACodesItemIsOnItsWayKeepsTheLineAndWhatWasTypedOnForIt) {
    const std::string priced =
        R"({"price":"3","available":"50","discount":"0","discountIsPercent":true,"offers":[]})";
    for (const char *held : {"/items/by-code", "/invoices/item/i1"})
        for (const int switches : {0, 1, 2}) {
            SCOPED_TRACE(std::string(held) + ", switched " + std::to_string(switches) + " times");
            LockedShell shell;
            const kit::Language language = kit::Texts::shared().language();
            shell.answer("GET", "/items/by-code",
                         {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
            shell.answer("GET", "/invoices/item/i1", {ScriptedReply::json(200, priced)});
            shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
            shell.app->newOwnTab();
            saleCodeCell(shell);
            shell.hold("GET", held);
            typeAndPress(u"A1"_s);
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(shell.reached) << "the code's item is on its way";
            typeAndPress(u"7"_s);
            for (int i = 0; i < switches; ++i)
                switchLanguage(shell);
            shell.gate.open();
            const auto copied = [&] {
                auto *sale = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
                // Built in the language in force: the copy, after a switch that changed it.
                return sale && shell.app->tab->trail.last().builtIn == kit::Texts::shared().language() &&
                               kit::Texts::shared().language() ==
                                   (switches % 2 ? language.other() : language) &&
                               sale->layoutDirection() == ui::interfaceDirection() && sale->isLoaded &&
                               !sale->isBusy && !sale->isLookingUp() && !sale->draft.lines.isEmpty() &&
                               sale->draft.lines[0].quantity == kit::Decimal(7)
                           ? sale
                           : nullptr;
            };
            ui::InvoiceController *sale = nullptr;
            spinUntil([&]() -> bool { return (sale = copied()) != nullptr; }, 5000);
            ASSERT_TRUE(sale) << "the line has its item and the quantity typed on";
            settleEvents();
            spinUntil([&] { return copied() == sale; }, 5000);
            ASSERT_EQ(copied(), sale) << "the sale is idle";
            saveScreenshot(shell.app->main, u"switched-with-item-on-its-way-%1"_s.arg(switches));
            shell.press(Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return shell.sent("POST", "/invoices") > 0; }, 5000);
            const QJsonArray lines = shell.company.body("POST", "/invoices").value(u"lines"_s).toArray();
            ASSERT_EQ(lines.size(), 1) << "the line is sent";
            const QJsonObject line = lines[0].toObject();
            EXPECT_EQ(line.value(u"itemId"_s).toString(), u"i1"_s);
            EXPECT_EQ(line.value(u"quantity"_s).toString(), u"7"_s);
            EXPECT_EQ(line.value(u"price"_s).toString(), u"3"_s);
            EXPECT_EQ(line.value(u"discountIsPercent"_s), QJsonValue(true)) << "as the price answer gave it";
            if (kit::Texts::shared().language() != language)
                switchLanguage(shell);
        }
}

// A1 and Tab on a new sale, the code's item on its way, and a switch, once or there and back: while the item
// is on its way the whole window (its language, menus, tabs, direction) stays with the sale as it is built,
// never the window in one language around the sale's labels in the other; once the item has come, the window
// and the sale's copy, with the line, are wholly in the language asked for. Switched there and back, nothing
// changes, and the sale stays as it is.
TEST_P(LookUpOfAGoneScreenTest, ASwitchWaitingForACodesItemLeavesTheWholeWindowInOneLanguage) {
    for (const int switches : {1, 2}) {
        SCOPED_TRACE("switched " + std::to_string(switches) + " times");
        LockedShell shell;
        const kit::Language before = kit::Texts::shared().language();
        const kit::Language asked = switches % 2 ? before.other() : before;
        shell.answer("GET", "/items/by-code",
                     {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
        shell.app->newOwnTab();
        const QPointer<ui::ScreenController> typedInto = saleCodeCell(shell);
        settleLayout(shell.app->main);
        shell.hold("GET", "/items/by-code");
        typeAndPress(u"A1"_s);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the code's item is on its way";
        for (int i = 0; i < switches; ++i)
            switchLanguage(shell);
        spinUntil(
            [&] { return kit::Texts::shared().language() != before || shell.app->topScreen() != typedInto; },
            300);
        EXPECT_EQ(shell.app->topScreen(), typedInto.data()) << "the sale stays while its item is on its way";
        expectWholly(shell, before);
        saveScreenshot(shell.app->main, u"switch-waits-for-item-%1"_s.arg(switches));
        shell.gate.open();
        const auto done = [&] {
            auto *sale = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
            return sale && kit::Texts::shared().language() == asked && !sale->isLookingUp() &&
                   shell.app->tab->trail.last().builtIn == asked && !sale->draft.lines.isEmpty() &&
                   sale->draft.lines[0].itemId.has_value();
        };
        spinUntil(done, 5000);
        ASSERT_TRUE(done()) << "the item landed, the sale in the language asked for";
        idle(*shell.app->topScreen());
        settleLayout(shell.app->main);
        expectWholly(shell, asked);
        EXPECT_EQ(shell.app->topScreen() == typedInto.data(), asked == before)
            << "the copy in the language asked for, the sale itself when it is the same";
        saveScreenshot(shell.app->main, u"switch-waited-for-item-%1"_s.arg(switches));
        if (kit::Texts::shared().language() != before)
            switchLanguage(shell);
        awaitLanguage(before);
    }
}
