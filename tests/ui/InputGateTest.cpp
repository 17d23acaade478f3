// What the user gives a screen while it waits (a sale's code's item after Tab, its opening, the customer's
// record; a cheque return's offered cheques), in the program's own window, its reads held at the loopback
// server: a save asked any way (its key, the toolbar, the Screen menu, after the close's question) sends what
// the screen shows, the keys typed after a click wherever the click put them; a click on what takes no focus
// (a label, the page's blank area) leaves the keys where they were; a salesman typed after the customer
// stands over the customer's late record; keys typed in another tab go there; the language acts at once on a
// screen still opening; a click on a field the screen made again meanwhile goes to the field in its place.
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "ui/FocusTyping.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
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

enum class Way { key, toolbar, menu, question };

const char *nameOf(Way way) {
    switch (way) {
    case Way::key:
        return "Ctrl+S";
    case Way::toolbar:
        return "the toolbar's Save";
    case Way::menu:
        return "the Screen menu's Save";
    case Way::question:
        return "the close's question, then Save";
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
        EXPECT_TRUE(save->isEnabled()) << "the toolbar's Save takes the click";
        click(save);
        return;
    }
    case Way::menu:
        shell_testing::pickFromMenu(shell.app->main->menuBar(), kit::text(u"menu.screen"),
                                    kit::text(u"action.save"));
        return;
    case Way::question: {
        // The close asks at once about what the screen shows and keeps. Its question offers Cancel and
        // Discard, no Save (nor does any question these screens ask while they wait: the credit limit's
        // Save anyway and the counter's payment come after a save): Cancel, then its Save on the toolbar.
        ui::ScreenController *screen = shell.app->topScreen();
        pressKey(Qt::Key_W, Qt::ControlModifier);
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "the close asks at once";
        ASSERT_EQ(question->buttons().size(), 2);
        EXPECT_EQ(question->buttons().at(0)->text(), kit::text(u"action.cancel"));
        EXPECT_EQ(question->buttons().at(1)->text(), kit::text(u"action.discard"));
        saveScreenshot(question, u"input-gate-close-question"_s);
        const QPointer<ui::Alert> asked(question);
        click(question->buttons().at(0));
        spinUntil([&] { return !asked || !asked->isVisible(); }, 3000);
        ASSERT_EQ(shell.app->topScreen(), screen) << "Cancel keeps the screen";
        saveBy(shell, Way::toolbar);
        return;
    }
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

// What the screen sent to `posted`, once nothing waits and no save is on its way: one POST more than before.
QJsonObject sentBy(LockedShell &shell, const QPointer<ui::ScreenController> &screen, const char *posted,
                   int before) {
    spinUntil(
        [&] {
            return screen && !screen->isBusy && !ui::InputGate::keeps(*screen) &&
                   (shell.sent("POST", posted) > before || !screen->message->text().isEmpty());
        },
        5000);
    settleEvents();
    EXPECT_EQ(shell.sent("POST", posted), before + 1)
        << (screen ? screen->message->text().toStdString() : "")
        << " DEBUG busy=" << (screen && screen->isBusy)
        << " keeps=" << (screen && ui::InputGate::keeps(*screen))
        << " waits=" << (screen && ui::InputGate::waits(*screen))
        << " holds=" << (screen && ui::InputGate::holdsInput(*screen))
        << " wait=" << (screen ? ui::InputGate::waitText(*screen).toStdString() : "")
        << " visible=" << (screen && screen->isVisible());
    return lastBodyTo(shell.company.data, "POST", posted);
}

QJsonObject firstLine(const QJsonObject &sent) {
    return sent.value(u"lines").toArray().at(0).toObject();
}

// What the user gives a screen while it waits: the read held at the gate, then what is typed, and what the
// POST must carry. The opening is not among them: while a document opens, nothing is open yet and its Save is
// disabled on the toolbar and in the menu, so only Ctrl+S applies (OpeningInputTest).
struct Waiting {
    const char *name;
    const char *posted; // the path of its save
    // Opens the screen, starts the wait and types during it; the screen, the wait standing.
    ui::ScreenController *(*give)(LockedShell &);
    void (*check)(const QJsonObject &sent);
    QString status; // what the status line names
    // The server's answers again, for a copy that asks them afresh; none where they stand as they were.
    void (*again)(LockedShell &) = nullptr;
};

// A sale's A1 and Tab, its item held; 2 and Tab; a click on the notes; "abc".
ui::ScreenController *duringALookUp(LockedShell &shell) {
    ui::InvoiceController *sale = freshSale(shell);
    shell.hold("GET", "/items/by-code");
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the code's item is on its way";
    type(u"2"_s);
    pressKey(Qt::Key_Tab);
    click(sale->notesField);
    type(u"abc"_s);
    return sale;
}

// A sale's line (A1 × 4), a click on the customer, 3.1 and Tab (its record, which names the cash box as its
// salesman, held); the salesman 1.3 and Tab typed at once.
ui::ScreenController *duringACustomersRecord(LockedShell &shell) {
    QPointer<ui::InvoiceController> sale = freshSale(shell);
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
    EXPECT_TRUE(shell.reached) << "the customer's record is on its way";
    // Tab went on to the salesman.
    type(u"1.3"_s);
    pressKey(Qt::Key_Tab);
    return sale;
}

std::string offeredCheque() {
    return chequeJson("q1", "100232", "2026-04-01", "50.5", "received", "collected");
}

// One state a return takes offers the cheque, the other none.
void answerOfferedCheques(LockedShell &shell) {
    shell.answer(
        "GET", "/cheques",
        {ScriptedReply::json(200, R"({"totalCount":1,"totalAmount":"0","items":[)" + offeredCheque() + "]}"),
         ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})")});
}

// A new cheque return, the cheques it offers held (cheque 100232 among them); a click on its first number
// cell, 100232, Tab and a note.
ui::ScreenController *duringTheOfferedCheques(LockedShell &shell) {
    using Column = ui::ChequeOperationController::Column;
    const std::string cheque = offeredCheque();
    shell.answer("GET", "/cheque-operations/next-number", {ScriptedReply::json(200, "5")});
    answerOfferedCheques(shell);
    shell.answer("POST", "/cheque-operations",
                 {ScriptedReply::json(200, chequeOperationJson("o1", "return", "posted", 5, {cheque}))});
    shell.hold("GET", "/cheques");
    QPointer<ui::ChequeOperationController> screen(
        new ui::ChequeOperationController(shell.company.data.books, kit::ChequeWork::_return));
    QApplication::setActiveWindow(shell.app->main);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load() && screen && screen->isEditing; }, 5000);
    EXPECT_TRUE(shell.reached) << "the offered cheques are on their way";
    if (!screen)
        return nullptr;
    settleLayout(shell.app->main);
    const QModelIndex first =
        screen->table->model()->index(0, int(screen->columns().indexOf(Column::number)));
    QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                      screen->table->visualRect(first).center());
    type(u"100232"_s);
    pressKey(Qt::Key_Tab);
    type(u"note1"_s);
    return screen;
}

const Waiting waitings[] = {
    {"a code's look-up", "/invoices", duringALookUp,
     [](const QJsonObject &sent) {
         EXPECT_EQ(firstLine(sent).value(u"itemId").toString(), u"i1"_s);
         EXPECT_EQ(firstLine(sent).value(u"quantity").toString(), u"2"_s);
         EXPECT_EQ(sent.value(u"notes").toString(), u"abc"_s);
     },
     u"status.waitLookUp"_s},
    {"a customer's record", "/invoices", duringACustomersRecord,
     [](const QJsonObject &sent) {
         EXPECT_EQ(sent.value(u"partyAccountId").toString(), u"p1"_s);
         EXPECT_EQ(sent.value(u"salesmanId").toString(), u"k1"_s) << "the salesman typed, not the customer's";
         EXPECT_EQ(firstLine(sent).value(u"quantity").toString(), u"4"_s);
     },
     u"status.waitParty"_s},
    {"the offered cheques", "/cheque-operations", duringTheOfferedCheques,
     [](const QJsonObject &sent) {
         EXPECT_EQ(firstLine(sent).value(u"chequeId").toString(), u"q1"_s);
         EXPECT_EQ(firstLine(sent).value(u"note").toString(), u"note1"_s) << "the line's note";
     },
     u"status.waitCheques"_s, answerOfferedCheques},
};

// One way of saving against one wait: the save asked while the screen waits, then the wait let go.
void saveDuring(const Waiting &waiting, Way way) {
    LockedShell shell;
    const int before = shell.sent("POST", waiting.posted);
    QPointer<ui::ScreenController> screen = waiting.give(shell);
    ASSERT_TRUE(screen && shell.reached);
    ASSERT_TRUE(ui::InputGate::waits(*screen));
    saveBy(shell, way);
    EXPECT_EQ(shell.sent("POST", waiting.posted), before) << "nothing goes before the wait ends";
    const ui::StatusLine *status = shell.app->main->findChild<ui::StatusLine *>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state()->text(), kit::text(waiting.status)) << "the status line says what waits";
    shell.gate.open();
    waiting.check(sentBy(shell, screen, waiting.posted, before));
    saveScreenshot(shell.app->main, u"input-gate-save-"_s + QString::number(&waiting - waitings) + u'-' +
                                        QString::number(int(way)));
}

} // namespace

// Each way of saving against each wait: the save goes after what was typed before it, and the POST carries
// what the screen shows.
TEST_P(InputGateTest, EachWayOfSavingDuringEachWaitSendsWhatTheScreenShows) {
    for (const Waiting &waiting : waitings)
        for (const Way way : {Way::key, Way::toolbar, Way::menu, Way::question}) {
            SCOPED_TRACE(std::string(waiting.name) + ", " + nameOf(way));
            saveDuring(waiting, way);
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

// The toolbar's Save during a wait the language does not wait for (a customer's record, the offered cheques),
// then the language at once: the copy made in the new language takes what was typed and then saves it, in
// their turn, the POST carrying what the screen shows.
TEST_P(InputGateTest, ASaveKeptForAScreenSwitchedMeanwhileRunsOnItsCopy) {
    for (const int each : {1, 2}) {
        const Waiting &waiting = waitings[each];
        SCOPED_TRACE(waiting.name);
        LockedShell shell;
        const int before = shell.sent("POST", waiting.posted);
        QPointer<ui::ScreenController> screen = waiting.give(shell);
        ASSERT_TRUE(screen && shell.reached);
        saveBy(shell, Way::toolbar);
        if (waiting.again)
            waiting.again(shell);
        const kit::Language language = kit::Texts::shared().language();
        pressKey(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        spinUntil([&] { return shell.app->topScreen() != screen.data(); }, 5000);
        ASSERT_NE(shell.app->topScreen(), screen.data()) << "the language acts while the read is on its way";
        EXPECT_EQ(kit::Texts::shared().language(), language.other());
        QPointer<ui::ScreenController> copy = shell.app->topScreen();
        ASSERT_TRUE(copy);
        shell.gate.open();
        waiting.check(sentBy(shell, copy, waiting.posted, before));
        saveScreenshot(shell.app->main, u"input-gate-save-carried-to-copy-"_s + QString::number(each));
    }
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

// A sale saved with Ctrl+S, the serial numbers looked for after it held, and Ctrl+N at once: the New waits
// for their answer (the form it may bring, a failure it says) and runs after it, as given a moment later,
// never before what that answer says.
TEST_P(InputGateTest, ANewGivenWhileTheSerialsAfterASaveAreLookedForWaitsForThem) {
    LockedShell shell;
    QPointer<ui::InvoiceController> sale = freshSale(shell);
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    type(u"2"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return sale && !sale->isLookingUp() && !ui::InputGate::keeps(*sale); }, 5000);
    shell.hold("GET", "/stock/serials/n1");
    pressKey(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the serials are looked for";
    pressKey(Qt::Key_N, Qt::ControlModifier);
    settleEvents();
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->saved && !sale->isEditing) << "the saved sale still shows";
    EXPECT_TRUE(ui::InputGate::holdsInput(*sale)) << "the New waits for the serials";
    shell.gate.open();
    spinUntil([&] { return sale && sale->isEditing && !sale->saved && !ui::InputGate::keeps(*sale); }, 5000);
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->isEditing && !sale->saved) << "then the New ran";
}

// A click kept on a field typed into while a code's item is on its way, then keys: they go in where the click
// put the caret, as they do given slowly, never over the field's text. A new sale, A1 Tab 2 Tab, a click on
// the customer, 3.6 Tab, a click on the customer again, 2 Tab, Ctrl+S: the customer reads as it does slowly
// (a code no account has, refused), and nothing is posted to an account nobody named.
TEST_P(InputGateTest, KeysAfterAClickOnAFieldTypedIntoGoWhereTheClickPutTheCaret) {
    const auto gestures = [](LockedShell &shell, ui::InvoiceController *sale, bool quickly) {
        if (quickly)
            shell.hold("GET", "/items/by-code");
        type(u"A1"_s);
        pressKey(Qt::Key_Tab);
        if (quickly) {
            spinUntil([&] { return shell.reached.load(); }, 5000);
            EXPECT_TRUE(shell.reached) << "the item is on its way";
        }
        const auto settled = [&] {
            if (!quickly)
                spinUntil([&] { return !sale->isBusy && !ui::InputGate::keeps(*sale); }, 5000);
        };
        type(u"2"_s);
        pressKey(Qt::Key_Tab);
        settled();
        click(sale->partyField);
        type(u"3.6"_s);
        pressKey(Qt::Key_Tab);
        settled();
        click(sale->partyField);
        type(u"2"_s);
        pressKey(Qt::Key_Tab);
        settled();
        pressKey(Qt::Key_S, Qt::ControlModifier);
        shell.gate.open();
        spinUntil([&] { return !sale->isBusy && !ui::InputGate::keeps(*sale); }, 5000);
        settleEvents();
    };
    QString slowly;
    for (const bool quickly : {false, true}) {
        SCOPED_TRACE(quickly ? "quickly" : "slowly");
        LockedShell shell;
        QPointer<ui::InvoiceController> sale = freshSale(shell);
        gestures(shell, sale, quickly);
        ASSERT_TRUE(sale);
        EXPECT_EQ(shell.sent("POST", "/invoices"), 0) << "refused: no account has the code";
        if (!quickly)
            slowly = sale->partyField->text();
        else
            EXPECT_EQ(sale->partyField->text(), slowly) << "quick hands get what slow hands get";
        saveScreenshot(shell.app->main, quickly ? u"input-gate-click-typed-field-quick"_s
                                                : u"input-gate-click-typed-field-slow"_s);
    }
}

// While the customer's record is on its way: a code no account has typed into the field the customer's Tab
// moved to, Previous, and a click on the first line's quantity. Previous asks about the unsaved sale once the
// record has come, and the click given after Previous meets its question, as it does on an idle screen:
// Cancel leaves the keys in the field, its code as typed, not given way to the sale's at a click on the
// lines.
TEST_P(InputGateTest, AClickGivenAfterACommandWhoseQuestionOpensMeetsTheQuestion) {
    LockedShell shell;
    QPointer<ui::InvoiceController> sale = freshSale(shell);
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return sale && sale->lineID(0).itemId.has_value(); }, 5000);
    ASSERT_TRUE(sale && sale->lineID(0).itemId.has_value()) << "the line's item came";
    const int steps = shell.sent("GET", "/invoices/step");
    shell.answer("GET", "/invoices/party/p1", {ScriptedReply::json(200, R"({"balance":"0"})")});
    shell.hold("GET", "/invoices/party/p1");
    clickThroughWindow(sale->partyField);
    type(u"3.1"_s);
    pressKey(Qt::Key_Tab);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the customer's record is on its way";
    type(u"A1"_s);
    pressKey(Qt::Key_BracketLeft, Qt::ControlModifier);
    QTableView *table = sale->table;
    const QModelIndex quantity = table->model()->index(0, int(sale->columns().indexOf(C::quantity)));
    QTest::mouseClick(shell.app->main->windowHandle(), Qt::LeftButton, {},
                      table->viewport()->mapTo(shell.app->main, table->visualRect(quantity).center()));
    ASSERT_TRUE(ui::InputGate::holdsInput(*sale)) << "all of it kept while the record is on its way";
    shell.gate.open();
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "Previous asks about the unsaved sale";
    saveScreenshot(question, u"input-gate-click-after-previous-question"_s);
    const QPointer<ui::Alert> asked(question);
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
    spinUntil([&] { return (!asked || !asked->isVisible()) && sale && !ui::InputGate::keeps(*sale); }, 5000);
    settleEvents();
    ASSERT_TRUE(sale);
    EXPECT_EQ(shell.sent("GET", "/invoices/step"), steps) << "Cancel keeps the sale";
    EXPECT_TRUE(sale->salesmanField->hasFocus()) << "the keys are back in the field typed into";
    EXPECT_EQ(sale->salesmanField->text(), u"A1"_s) << "the click met the question: the code stays as typed";
    EXPECT_FALSE(sale->table->isAncestorOf(QApplication::focusWidget())) << "no cell took the click";
    saveScreenshot(shell.app->main, u"input-gate-click-after-previous"_s);
}

// A click into a field while the screen waits, the screen making that field again meanwhile further along
// (as a voucher's header is made again with the stores its opening read), then a letter: the click goes to
// the field made in its place, the letter into it, as when given once the wait has ended; not to what
// stands where the field stood.
TEST_P(InputGateTest, AClickOnAFieldMadeAgainMeanwhileGoesToTheFieldInItsPlace) {
    LockedShell shell;
    QPointer<ui::ScreenController> screen = new PlainScreen;
    auto *row = new QHBoxLayout(screen);
    auto *before = new QWidget(screen);
    before->setFixedWidth(40);
    auto *first = new QLineEdit(screen);
    QPointer<QLineEdit> second = new QLineEdit(screen);
    second->setObjectName(u"second"_s);
    for (QWidget *each : std::initializer_list<QWidget *>{before, first, second.data()})
        row->addWidget(each);
    row->addStretch();
    shell.push(screen);
    settleLayout(shell.app->main);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    ui::InputGate::Wait waiting = ui::InputGate::wait(screen, ui::InputGate::Why::job);
    // As the window system gives a press: to the window, at the field's place.
    QTest::mouseClick(shell.app->main->windowHandle(), Qt::LeftButton, {},
                      second->mapTo(shell.app->main, second->rect().center()));
    ASSERT_TRUE(first->hasFocus()) << "the click is kept";
    // Made again, further along: where it stood now stands the wider blank before the fields.
    delete second;
    auto *again = new QLineEdit(screen);
    again->setObjectName(u"second"_s);
    row->insertWidget(2, again);
    before->setFixedWidth(400);
    settleLayout(shell.app->main);
    waiting.end();
    spinUntil([&] { return !ui::InputGate::keeps(*screen); }, 5000);
    type(u"x"_s);
    EXPECT_TRUE(again->hasFocus()) << "the click went to the field in its place";
    EXPECT_EQ(again->text(), u"x"_s);
    EXPECT_EQ(first->text(), QString());
}
