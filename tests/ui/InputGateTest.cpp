// What the user gives a sale while it waits (a code's item after Tab, its opening, the customer's record), in
// the program's own window, its reads held at the loopback server: a save asked any way (its key, the
// toolbar, the Screen menu) sends what the screen shows, the keys typed after a click wherever the click put
// them; a click on what takes no focus (a label, the page's blank area) leaves the keys where they were;
// a salesman typed after the customer stands over the customer's late record; keys typed in another tab go
// there; the language acts at once on a screen still opening.
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QJsonArray>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace {

class InputGateTest : public BothLanguages {};
UI_BOTH_LANGUAGES(InputGateTest);

enum class Way { key, toolbar, menu };

const char *nameOf(Way way) {
    switch (way) {
    case Way::key:
        return "Ctrl+S";
    case Way::toolbar:
        return "the toolbar's Save";
    case Way::menu:
        return "the Screen menu's Save";
    }
    return "";
}

void type(const QString &text) {
    QTest::keyClicks(nullptr, text);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

void click(QWidget *widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void saveBy(LockedShell &shell, Way way) {
    switch (way) {
    case Way::key:
        pressKey(Qt::Key_S, Qt::ControlModifier);
        return;
    case Way::toolbar: {
        QToolButton *save = shell.app->tab->shell->top()->findChild<QToolButton *>(u"command.save"_s);
        ASSERT_TRUE(save && save->isVisible()) << "the toolbar shows Save";
        click(save);
        return;
    }
    case Way::menu:
        shell_testing::pickFromMenu(shell.app->main->menuBar(), kit::text(u"menu.screen"),
                                    kit::text(u"action.save"));
        return;
    }
}

// A new sale in the tab in view, its first code cell focused, the sale's answer ready.
ui::InvoiceController *freshSale(LockedShell &shell) {
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted"))});
    shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, "[]")});
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    ui::InvoiceController *sale = openNewSale(shell);
    QApplication::setActiveWindow(shell.app->main);
    sale->textField(C::code, 0)->setFocus();
    return sale;
}

// The sale sent, once nothing waits and no save is on its way.
QJsonObject sentSale(LockedShell &shell, ui::InvoiceController *sale, int before) {
    spinUntil(
        [&] {
            return sale && !sale->isBusy && !ui::InputGate::keeps(*sale) &&
                   (shell.sent("POST", "/invoices") > before || !sale->message->text().isEmpty());
        },
        5000);
    settleEvents();
    EXPECT_EQ(shell.sent("POST", "/invoices"), before + 1)
        << (sale ? sale->message->text().toStdString() : "");
    return shell.company.body("POST", "/invoices");
}

QJsonObject firstLine(const QJsonObject &sent) {
    return sent.value(u"lines").toArray().at(0).toObject();
}

} // namespace

// A1 and Tab, the item held; 2 and Tab; a click on the notes; "abc"; then the save, asked one way or another,
// before the item comes: the sale sent holds the item, the quantity and the notes, as the screen shows them.
TEST_P(InputGateTest, EachWayOfSavingDuringALookUpSendsWhatWasTypedBeforeIt) {
    for (const Way way : {Way::key, Way::toolbar, Way::menu}) {
        SCOPED_TRACE(nameOf(way));
        LockedShell shell;
        QPointer<ui::InvoiceController> sale = freshSale(shell);
        const int before = shell.sent("POST", "/invoices");
        shell.hold("GET", "/items/by-code");
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the code's item is on its way";
        type(u"2"_s);
        pressKey(Qt::Key_Tab);
        click(sale->notesField);
        type(u"abc"_s);
        saveBy(shell, way);
        EXPECT_EQ(shell.sent("POST", "/invoices"), before) << "nothing goes before the item";
        const ui::StatusLine *status = shell.app->main->findChild<ui::StatusLine *>();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->state()->text(), kit::text(u"status.waitLookUp"))
            << "the status line says what waits";
        shell.gate.open();
        const QJsonObject sent = sentSale(shell, sale, before);
        EXPECT_EQ(firstLine(sent).value(u"itemId").toString(), u"i1"_s);
        EXPECT_EQ(firstLine(sent).value(u"quantity").toString(), u"2"_s);
        EXPECT_EQ(sent.value(u"notes").toString(), u"abc"_s);
        saveScreenshot(shell.app->main, u"input-gate-save-"_s + QString::number(int(way)));
    }
}

// During the look-up a click on something that takes no focus (the customer's label, the page's blank
// area), then a figure: the figure goes where the keys were, never into the code being looked up.
TEST_P(InputGateTest, AClickOnWhatTakesNoFocusLeavesTheKeysWhereTheyWere) {
    struct Case {
        const char *name;
        QWidget *(*target)(ui::InvoiceController *);
    };
    const Case cases[] = {
        {"the customer's label",
         [](ui::InvoiceController *sale) -> QWidget * {
             for (QLabel *label : sale->findChildren<QLabel *>())
                 if (label->isVisible() && label->text() == kit::text(u"invoice.customer"))
                     return label;
             return nullptr;
         }},
        {"the page's blank area", [](ui::InvoiceController *sale) -> QWidget * { return sale; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LockedShell shell;
        QPointer<ui::InvoiceController> sale = freshSale(shell);
        QWidget *target = c.target(sale);
        ASSERT_TRUE(target);
        shell.hold("GET", "/items/by-code");
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached);
        type(u"3"_s);
        pressKey(Qt::Key_Tab);
        // A point of the target that no child covers: its label's text, or the page's corner.
        const QPoint at = target == sale.data() ? QPoint(2, sale->height() - 3) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        type(u"5"_s);
        shell.gate.open();
        spinUntil([&] { return sale && !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
        settleEvents();
        ASSERT_TRUE(sale);
        EXPECT_EQ(sale->lineID(0).code, u"A1"_s) << "the code looked up stays the line's";
        EXPECT_EQ(sale->text(C::quantity, 0), kit::Amount::show(kit::Decimal(3)));
        const std::optional<ui::CellPosition> now = focusedCell(*sale);
        ASSERT_TRUE(now && now->row == 0 && now->column != C::code && now->column != C::quantity)
            << "the keys stay past the quantity";
        ASSERT_TRUE(focusedField());
        EXPECT_EQ(focusedField()->text(), u"5"_s);
    }
}

// The customer chosen and Tab (its record held), then at once a salesman typed and a save by the toolbar:
// the sale sent has the customer and the salesman typed, not the customer's own.
TEST_P(InputGateTest, ASalesmanTypedAfterTheCustomerStandsOverItsLateRecord) {
    LockedShell shell;
    QPointer<ui::InvoiceController> sale = freshSale(shell);
    const int before = shell.sent("POST", "/invoices");
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return sale && sale->lineID(0).itemId.has_value(); }, 5000);
    type(u"4"_s);
    pressKey(Qt::Key_Tab);
    shell.answer(
        "GET", "/invoices/party/p1",
        {ScriptedReply::json(200, R"({"tax":"notSubject","paysCash":false,"balance":"0","salesman":)"
                                  R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"}})")});
    shell.hold("GET", "/invoices/party/p1");
    click(sale->partyField);
    type(u"3.1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the customer's record is on its way";
    // Tab went on to the salesman.
    type(u"1.3"_s);
    pressKey(Qt::Key_Tab);
    saveBy(shell, Way::toolbar);
    shell.gate.open();
    const QJsonObject sent = sentSale(shell, sale, before);
    EXPECT_EQ(sent.value(u"partyAccountId").toString(), u"p1"_s);
    EXPECT_EQ(sent.value(u"salesmanId").toString(), u"k1"_s) << "the salesman typed, not the customer's";
    EXPECT_EQ(firstLine(sent).value(u"quantity").toString(), u"4"_s);
}

// The same, the language switched after the toolbar's Save while the customer's record is on its way: the
// copy made in the new language takes the salesman typed and then saves, in their turn.
TEST_P(InputGateTest, ASaveKeptForAScreenSwitchedMeanwhileRunsOnItsCopy) {
    LockedShell shell;
    QPointer<ui::InvoiceController> sale = freshSale(shell);
    const int before = shell.sent("POST", "/invoices");
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return sale && sale->lineID(0).itemId.has_value(); }, 5000);
    type(u"4"_s);
    pressKey(Qt::Key_Tab);
    shell.answer(
        "GET", "/invoices/party/p1",
        {ScriptedReply::json(200, R"({"tax":"notSubject","paysCash":false,"balance":"0","salesman":)"
                                  R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash"}})")});
    shell.hold("GET", "/invoices/party/p1");
    click(sale->partyField);
    type(u"3.1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the customer's record is on its way";
    type(u"1.3"_s);
    pressKey(Qt::Key_Tab);
    saveBy(shell, Way::toolbar);
    const kit::Language language = kit::Texts::shared().language();
    pressKey(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    spinUntil([&] { return shell.app->topScreen() != sale.data(); }, 5000);
    ASSERT_NE(shell.app->topScreen(), sale.data()) << "the language acts while the record is on its way";
    EXPECT_EQ(kit::Texts::shared().language(), language.other());
    auto *copy = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
    ASSERT_TRUE(copy);
    shell.gate.open();
    const QJsonObject sent = sentSale(shell, copy, before);
    EXPECT_EQ(sent.value(u"partyAccountId").toString(), u"p1"_s);
    EXPECT_EQ(sent.value(u"salesmanId").toString(), u"k1"_s) << "the salesman typed, not the customer's";
    EXPECT_EQ(firstLine(sent).value(u"quantity").toString(), u"4"_s);
    saveScreenshot(shell.app->main, u"input-gate-save-carried-to-copy"_s);
}

// Keys typed in another tab while the first one's look-up hangs go to that tab at once; the first keeps
// what was typed for it.
TEST_P(InputGateTest, KeysTypedInAnotherTabWhileOneWaitsGoThere) {
    LockedShell shell;
    QPointer<ui::InvoiceController> first = freshSale(shell);
    shell.hold("GET", "/items/by-code");
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached);
    type(u"7"_s);
    pressKey(Qt::Key_Tab);
    shell.app->newOwnTab();
    QPointer<ui::InvoiceController> second = openNewSale(shell);
    ASSERT_NE(second, first);
    click(second->notesField);
    type(u"abc"_s);
    EXPECT_EQ(second->notesField->text(), u"abc"_s) << "the tab in view takes its keys at once";
    shell.gate.open();
    spinUntil([&] { return first && !first->isLookingUp(); }, 5000);
    settleEvents();
    EXPECT_EQ(second->notesField->text(), u"abc"_s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(ui::InputGate::holdsInput(*first)) << "the 7 waits for its tab to be shown";
    shell.app->cycleTabs(-1);
    spinUntil([&] { return first && !ui::InputGate::keeps(*first); }, 5000);
    settleEvents();
    EXPECT_EQ(first->text(C::quantity, 0), kit::Amount::show(kit::Decimal(7)));
}
