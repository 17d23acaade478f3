// What the user gives a document screen while it opens, its reads held at the gate: the clicks and keys land
// where the user put them once it has opened, over the new document and its defaults, and the focus stays
// where the keys left it, not where the screen puts its first focus; a command's key pressed after them acts
// after them, a close asking about what they typed. An opening that ends under the lock leaves the lock
// view its keys, and the keys held for the screen reach it after the unlock. A new sale reads its next
// number once.
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/framework/ChoiceBar.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/ShellTestSupport.h"

#include <QHeaderView>
#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace {

const char *const links =
    R"([{"key":"mainCash","accountId":"a11"},{"key":"chequesInSafe","accountId":"a12"},)"
    R"({"key":"postDatedCheques","accountId":"a12"}])";

class OpeningInputTest : public BothLanguages {};
UI_BOTH_LANGUAGES(OpeningInputTest);

// A press and a release in the middle of the rectangle of the widget, the whole widget by default.
void click(QWidget *widget, QRect within = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, (within.isNull() ? widget->rect() : within).center());
}

// Typed key by key at whatever has the focus, as the keyboard types.
void type(const QString &text) {
    QTest::keyClicks(nullptr, text);
}
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// Where the first line's code cell stands on the table, whether or not the line shows yet.
QRect firstCodeCell(ui::LinesController &screen) {
    const int column = int(screen.columns().indexOf(C::code));
    const QHeaderView *header = screen.table->horizontalHeader();
    return {header->sectionViewportPosition(column), 0, header->sectionSize(column),
            screen.table->verticalHeader()->defaultSectionSize()};
}

// The first line typed while the screen opens: a click on its code cell, then A1 Tab, the quantity, Tab.
void typeFirstLine(ui::LinesController &screen, const QString &quantity) {
    click(screen.table->viewport(), firstCodeCell(screen));
    type(u"A1"_s);
    pressKey(Qt::Key_Tab);
    type(quantity);
    pressKey(Qt::Key_Tab);
}

// The focus on the first line, past its code and quantity cells: where the keys left it.
bool focusPastQuantity(ui::LinesController &screen) {
    const std::optional<ui::CellPosition> at = focusedCell(screen);
    return at && at->row == 0 && at->column != C::code && at->column != C::quantity;
}

template <class Screen> bool holdsLine(const Screen *screen, int quantity) {
    return screen && !screen->draft.lines.isEmpty() && screen->draft.lines.front().code == u"A1" &&
           screen->draft.lines.front().quantity == kit::Decimal(quantity);
}

// The screen pushed on the shell, its opening read of `held` waiting at the gate until the test lets it go.
template <class Screen> Screen *openHeld(LockedShell &shell, Screen *screen, const std::string &held) {
    QApplication::setActiveWindow(shell.app->main);
    shell.hold("GET", held);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the opening reads";
    return screen;
}

// A new sale, its account links held.
ui::InvoiceController *heldSale(LockedShell &shell) {
    shell.answer("GET", "/default-accounts", {ScriptedReply::json(200, links)});
    shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
    return openHeld(shell, new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false),
                    "/default-accounts");
}

// A new stock in, its newest voucher's read held.
ui::StockVoucherController *heldStockIn(LockedShell &shell) {
    shell.answer("GET", "/stock/vouchers/step", {ScriptedReply::error(404, "notFound")});
    return openHeld(shell, new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in),
                    "/stock/vouchers/step");
}

QString focusName() {
    QWidget *focus = QApplication::focusWidget();
    return focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName()
                 : u"none"_s;
}

struct Opening {
    const char *name;
    ui::ScreenController *(*open)(LockedShell &);
    void (*give)(ui::ScreenController *); // while it opens
    // Once its reads have ended: whether what was given is on it, and the focus where the keys left it.
    bool (*landed)(ui::ScreenController *);
};

ui::InvoiceController *sale(ui::ScreenController *screen) {
    return qobject_cast<ui::InvoiceController *>(screen);
}
ui::StockVoucherController *stockIn(ui::ScreenController *screen) {
    return qobject_cast<ui::StockVoucherController *>(screen);
}

// The document's state as its screen shows it: "Loading…" while it opens, not an empty "New" form.
QString stateShown(ui::ScreenController *screen) {
    if (const ui::InvoiceController *invoice = sale(screen))
        return invoice->status->text();
    return stockIn(screen)->status->text();
}

QString text(const char16_t *key) {
    return kit::Texts::shared()(key);
}

const Opening openings[] = {
    {"saleCustomer", [](LockedShell &shell) -> ui::ScreenController * { return heldSale(shell); },
     [](ui::ScreenController *screen) {
         click(sale(screen)->partyField);
         type(u"3.1"_s);
         pressKey(Qt::Key_Tab);
     },
     [](ui::ScreenController *screen) {
         const ui::InvoiceController *invoice = sale(screen);
         QWidget *focus = QApplication::focusWidget();
         return invoice->draft.party && invoice->draft.party->id == u"p1" && focus &&
                focus != invoice->partyField && focus != invoice->dateField && screen->isAncestorOf(focus);
     }},
    {"saleCreditAndLine", [](LockedShell &shell) -> ui::ScreenController * { return heldSale(shell); },
     [](ui::ScreenController *screen) {
         click(sale(screen)->payment->segment(1));
         typeFirstLine(*sale(screen), u"50"_s);
     },
     [](ui::ScreenController *screen) {
         return sale(screen)->draft.payment == S::PaymentMode::credit && holdsLine(sale(screen), 50) &&
                focusPastQuantity(*sale(screen));
     }},
    {"stockInLine", [](LockedShell &shell) -> ui::ScreenController * { return heldStockIn(shell); },
     [](ui::ScreenController *screen) { typeFirstLine(*stockIn(screen), u"50"_s); },
     [](ui::ScreenController *screen) {
         return holdsLine(stockIn(screen), 50) && focusPastQuantity(*stockIn(screen));
     }},
};

} // namespace

TEST_P(OpeningInputTest, WhatIsGivenADocumentWhileItOpensLandsWhereTheUserPutIt) {
    for (const Opening &each : openings) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        ui::ScreenController *screen = each.open(shell);
        each.give(screen);
        EXPECT_EQ(stateShown(screen), text(u"screen.loading")) << "the screen reads as opening";
        saveScreenshot(shell.app->main, u"opening-input-opening-"_s + QString::fromLatin1(each.name));
        shell.gate.open();
        spinUntil([&] { return each.landed(screen); }, 5000);
        EXPECT_TRUE(each.landed(screen)) << "focus " << focusName().toStdString();
        EXPECT_EQ(stateShown(screen), text(u"journal.status.new"));
        saveScreenshot(shell.app->main, u"opening-input-"_s + QString::fromLatin1(each.name));
    }
}

TEST_P(OpeningInputTest, ANewSaleReadsItsNumberOnce) {
    LockedShell shell;
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted"))});
    ui::InvoiceController *opened = heldSale(shell);
    shell.gate.open();
    spinUntil([&] { return opened->suggested.has_value() && !opened->isBusy; }, 5000);
    ASSERT_TRUE(opened->suggested.has_value());
    settleEvents();
    EXPECT_EQ(shell.sent("GET", "/invoices/next-number"), 1) << "as it opens";
    // Saved, then New: the next sale asks once more.
    typeFirstLine(*opened, u"5"_s);
    spinUntil([&] { return holdsLine(opened, 5); }, 5000);
    ASSERT_TRUE(holdsLine(opened, 5));
    pressKey(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.sent("POST", "/invoices") == 1 && !opened->isBusy; }, 5000);
    ASSERT_EQ(shell.sent("POST", "/invoices"), 1);
    pressKey(Qt::Key_N, Qt::ControlModifier);
    // The new sale's number is asked as it shows, its answer awaited apart from New's job.
    spinUntil([&] { return opened->isEditing && !opened->saved && !opened->isBusy; }, 5000);
    spinUntil([&] { return shell.sent("GET", "/invoices/next-number") >= 2; }, 5000);
    settleEvents();
    EXPECT_EQ(shell.sent("GET", "/invoices/next-number"), 2) << "once for the new sale";
}

namespace {

// A command's key pressed after a line typed while the screen still opens.
struct CommandAfterKeys {
    const char *name;
    ui::ScreenController *(*open)(LockedShell &);
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Once the reads have ended: whether the command acted after the line, not before it.
    bool (*actedAfter)(LockedShell &, QPointer<ui::ScreenController> screen);
    bool atOnce = false; // the lock: never held behind a read, the line waiting for the unlock
};

const CommandAfterKeys commandsAfterKeys[] = {
    {"save", [](LockedShell &shell) -> ui::ScreenController * { return heldSale(shell); }, Qt::Key_S,
     Qt::ControlModifier,
     [](LockedShell &shell, QPointer<ui::ScreenController>) {
         if (shell.sent("POST", "/invoices") != 1)
             return false;
         const QJsonObject line =
             shell.company.body("POST", "/invoices").value(u"lines").toArray().at(0).toObject();
         return line.value(u"itemId").toString() == u"i1" && line.value(u"quantity").toString() == u"5";
     }},
    // The copy in the other language, made at once, takes the line typed before the switch.
    {"language", [](LockedShell &shell) -> ui::ScreenController * { return heldSale(shell); }, Qt::Key_L,
     Qt::ControlModifier | Qt::ShiftModifier,
     [](LockedShell &shell, QPointer<ui::ScreenController> screen) {
         ui::ScreenController *top = shell.app->topScreen();
         return top != screen && holdsLine(sale(top), 5);
     }},
    // The lock acts at once, whatever the screen waits for: the line typed before it waits under the lock
    // and reaches the screen after the unlock.
    {"lock",
     [](LockedShell &shell) -> ui::ScreenController * { return heldStockIn(shell); },
     Qt::Key_F6,
     {},
     [](LockedShell &shell, QPointer<ui::ScreenController> screen) {
         const ui::StockVoucherController *voucher = stockIn(screen);
         return shell.app->isLocked && voucher &&
                (voucher->draft.lines.isEmpty() || voucher->draft.lines.front().code != u"A1");
     },
     true},
};

} // namespace

// A command's key waits with the keys typed before it, and acts after them in its place; the lock acts at
// once, and what was typed before it waits for the unlock.
TEST_P(OpeningInputTest, ACommandsKeyPressedWhileADocumentOpensActsAfterTheKeysTypedBeforeIt) {
    for (const CommandAfterKeys &each : commandsAfterKeys) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("POST", "/invoices",
                     {ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted"))});
        QPointer<ui::ScreenController> screen = each.open(shell);
        typeFirstLine(*qobject_cast<ui::LinesController *>(screen.data()), u"5"_s);
        pressKey(each.key, each.modifiers);
        EXPECT_EQ(shell.app->isLocked, each.atOnce) << "a command waits for the keys before it, but the lock";
        if (each.key == Qt::Key_L) {
            // Never behind the read, which may hang: the screen opens afresh in the new language.
            spinUntil([&] { return shell.app->topScreen() != screen.data(); }, 3000);
            EXPECT_NE(shell.app->topScreen(), screen.data()) << "the language acts while the read is held";
        }
        shell.gate.open();
        spinUntil([&] { return each.actedAfter(shell, screen); }, 5000);
        EXPECT_TRUE(each.actedAfter(shell, screen))
            << "sent " << shell.sent("POST", "/invoices") << ", screen " << (screen ? "shown" : "gone")
            << ", locked " << shell.app->isLocked << ", question " << bool(shownDialog());
        saveScreenshot(shell.app->main, u"opening-input-command-"_s + QString::fromLatin1(each.name));
        if (shell.app->isLocked) {
            ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
            spinUntil([&] { return holdsLine(stockIn(screen), 5); }, 5000);
            EXPECT_TRUE(holdsLine(stockIn(screen), 5)) << "the quantity reaches its line after the unlock";
        }
        if (QDialog *question = shownDialog())
            question->reject();
    }
}

namespace {

// What is typed while the screen opens, then Ctrl+W: a click on the order number and 12, or on the first
// code cell and A1.
struct TypedThenClosed {
    const char *name;
    QLineEdit *(*field)(ui::InvoiceController *);
    void (*type)(ui::InvoiceController *);
    QString typed;
};

const TypedThenClosed typedThenClosed[] = {
    {"orderNumber", [](ui::InvoiceController *screen) { return screen->referenceField; },
     [](ui::InvoiceController *screen) {
         click(screen->referenceField);
         type(u"12"_s);
     },
     u"12"_s},
    {"code", [](ui::InvoiceController *screen) { return screen->textField(C::code, 0); },
     [](ui::InvoiceController *screen) {
         click(screen->table->viewport(), firstCodeCell(*screen));
         type(u"A1"_s);
     },
     u"A1"_s},
};

} // namespace

// The close pressed after the keys acts after them: it asks about what they typed, and Cancel keeps it.
TEST_P(OpeningInputTest, ACloseAfterKeysTypedWhileADocumentOpensAsksAboutThem) {
    for (const TypedThenClosed &each : typedThenClosed) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        each.type(screen);
        pressKey(Qt::Key_W, Qt::ControlModifier);
        shell.gate.open();
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "the close asks about what was typed";
        ASSERT_TRUE(screen) << "nothing went before the answer";
        saveScreenshot(question, u"opening-input-close-asks-"_s + QString::fromLatin1(each.name));
        const QPointer<ui::Alert> asked(question);
        QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
        // What was typed reaches the screen once the question has gone, and a code is looked up then: its
        // line shows it once its item came.
        spinUntil(
            [&] {
                return !asked && screen && !screen->isLookingUp() && each.field(screen) &&
                       each.field(screen)->text() == each.typed;
            },
            5000);
        EXPECT_FALSE(asked) << "the close ended";
        ASSERT_TRUE(screen) << "Cancel keeps the screen";
        EXPECT_EQ(shell.app->tabs.size(), 2) << "the tab stays";
        ASSERT_TRUE(each.field(screen));
        EXPECT_EQ(each.field(screen)->text(), each.typed) << "the text typed shows";
    }
}

// What is typed while the screen opens marks its tab unsaved at once, the window's title with it, before the
// typing has reached the screen; the mark stays once it has.
TEST_P(OpeningInputTest, TypingHeldWhileADocumentOpensMarksItsTabUnsaved) {
    for (const TypedThenClosed &each : typedThenClosed) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        ui::TabRow *row = shell.app->frame->tabRow();
        const int index = int(shell.app->tabs.indexOf(shell.app->tab));
        // The pointer away from the strip: a hovered tab shows its close button.
        QTest::mouseMove(shell.app->main, QPoint(2, shell.app->main->height() - 2));
        settleEvents();
        ASSERT_NE(row->markOf(index), u"unsaved"_s) << "nothing typed yet";
        ASSERT_FALSE(shell.app->main->isWindowModified());
        each.type(screen);
        spinUntil([&] { return row->markOf(index) == u"unsaved"; }, 3000);
        EXPECT_EQ(row->markOf(index), u"unsaved"_s) << "the tab marks the typing held";
        EXPECT_TRUE(shell.app->main->isWindowModified());
        ASSERT_TRUE(screen && ui::InputGate::holdsInput(*screen)) << "still held, the opening on its way";
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"opening-input-unsaved-mark-"_s + QString::fromLatin1(each.name));
        shell.gate.open();
        spinUntil(
            [&] {
                return screen && !ui::InputGate::holdsInput(*screen) && !screen->isBusy &&
                       !screen->isLookingUp();
            },
            5000);
        ASSERT_TRUE(screen);
        settleEvents();
        EXPECT_EQ(row->markOf(index), u"unsaved"_s) << "the typing reached the screen";
    }
}

namespace {

// The opening has ended: the new document's reads are done.
bool openedSale(ui::ScreenController *screen) {
    const ui::InvoiceController *invoice = sale(screen);
    return invoice && invoice->isEditing && !invoice->isBusy && invoice->suggested.has_value();
}
bool openedStockIn(ui::ScreenController *screen) {
    const ui::StockVoucherController *voucher = stockIn(screen);
    return voucher && voucher->isEditing && !voucher->isBusy && !voucher->stores.isEmpty();
}

const struct LockedOpening {
    const char *name;
    ui::ScreenController *(*open)(LockedShell &);
    bool (*opened)(ui::ScreenController *);
    bool (*holdsTheLine)(ui::ScreenController *); // A1 with the quantity 5
} lockedOpenings[] = {
    {"sale", [](LockedShell &shell) -> ui::ScreenController * { return heldSale(shell); }, openedSale,
     [](ui::ScreenController *screen) { return holdsLine(sale(screen), 5); }},
    {"stockIn", [](LockedShell &shell) -> ui::ScreenController * { return heldStockIn(shell); },
     openedStockIn, [](ui::ScreenController *screen) { return holdsLine(stockIn(screen), 5); }},
};

} // namespace

// Locked from the menu after a line typed while the screen opens, and the opening ending under the lock:
// the lock view keeps the keys (the password typed there unlocks), and the line reaches the screen after.
TEST_P(OpeningInputTest, AnOpeningEndingUnderTheLockLeavesTheLockViewItsKeys) {
    for (const LockedOpening &each : lockedOpenings) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        QPointer<ui::ScreenController> screen = each.open(shell);
        typeFirstLine(*qobject_cast<ui::LinesController *>(screen.data()), u"5"_s);
        shell.app->runEntry(u"10.03"_s);
        ASSERT_TRUE(shell.app->isLocked);
        ui::LockView *lock = shell.lockView();
        ASSERT_TRUE(lock);
        shell.gate.open();
        spinUntil([&] { return each.opened(screen); }, 5000);
        ASSERT_TRUE(each.opened(screen)) << "the opening ended under the lock";
        settleEvents();
        ASSERT_EQ(QApplication::focusWidget(), lock->passwordField())
            << "the lock view has the keys, not " << focusName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), u"secret"_s);
        EXPECT_EQ(lock->passwordField()->text(), u"secret"_s) << "the password typed reaches its field";
        saveScreenshot(shell.app->main, u"opening-input-locked-"_s + QString::fromLatin1(each.name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        spinUntil([&] { return !shell.app->isLocked; }, 5000);
        ASSERT_FALSE(shell.app->isLocked) << "the password unlocks";
        spinUntil([&] { return each.holdsTheLine(screen); }, 5000);
        EXPECT_TRUE(each.holdsTheLine(screen))
            << "the line typed before the lock reaches the screen after the unlock";
    }
}

// A sale opening on the kind's last saved sale, which takes no typing: the line typed while it opened is
// not poured into it, the message line says so, and nothing is sent.
TEST_P(OpeningInputTest, TypingWhileADocumentOpensOnTheLastSavedOneIsRefusedInView) {
    LockedShell shell;
    shell.answer("GET", "/invoices/step",
                 {ScriptedReply::json(200, savedInvoice("n1", "sale", 26, "posted"))});
    QPointer<ui::InvoiceController> screen = heldSale(shell);
    const int sent = shell.sent("POST", "/invoices");
    typeFirstLine(*screen, u"7"_s);
    EXPECT_EQ(screen->status->text(), text(u"screen.loading")) << "no empty \"New\" form while it opens";
    shell.gate.open();
    spinUntil([&] { return screen && screen->saved && !screen->message->text().isEmpty(); }, 5000);
    ASSERT_TRUE(screen);
    EXPECT_NE(screen->status->text(), text(u"screen.loading"));
    ASSERT_TRUE(screen->saved) << "the last saved sale shows";
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->message->text(), errorText("client.typingWhileOpening"));
    EXPECT_TRUE(textInView(screen->message));
    EXPECT_EQ(screen->draft.lines.size(), 1);
    EXPECT_EQ(screen->draft.lines.front().quantity, kit::Decimal(5)) << "the saved line, untouched";
    EXPECT_EQ(shell.sent("POST", "/invoices"), sent);
    saveScreenshot(shell.app->main, u"opening-input-on-saved"_s);
}

// Ctrl+N, then a line, while a sale opens that ends on the kind's last saved one: New runs once it has
// opened, and the line goes to the new sale, none of it refused; Ctrl+Tab acts at once, and the line typed
// before it waits for its tab to be shown again.
TEST_P(OpeningInputTest, NewAndATabSwitchGivenWhileADocumentOpensActInTheirTurn) {
    {
        SCOPED_TRACE("New");
        LockedShell shell;
        shell.answer("GET", "/invoices/step",
                     {ScriptedReply::json(200, savedInvoice("n1", "sale", 26, "posted"))});
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        pressKey(Qt::Key_N, Qt::ControlModifier);
        typeFirstLine(*screen, u"7"_s);
        shell.gate.open();
        spinUntil([&] { return screen && !ui::InputGate::keeps(*screen) && holdsLine(screen.data(), 7); },
                  5000);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isEditing && !screen->saved) << "a new sale";
        EXPECT_TRUE(holdsLine(screen.data(), 7)) << "the line typed after New is the new sale's";
        EXPECT_TRUE(focusPastQuantity(*screen));
        EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
        saveScreenshot(shell.app->main, u"opening-input-new-then-line"_s);
    }
    {
        SCOPED_TRACE("Ctrl+Tab");
        LockedShell shell;
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        typeFirstLine(*screen, u"7"_s);
        shell.app->newOwnTab();
        QPointer<ui::ScreenController> other =
            shell.push(new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in));
        ASSERT_TRUE(screen && ui::InputGate::holdsInput(*screen));
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(shell.app->topScreen(), screen.data()) << "the tab switch acts at once";
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(shell.app->topScreen(), other.data());
        shell.gate.open();
        spinUntil([&] { return screen && screen->isEditing && !ui::isOpening(*screen); }, 5000);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(ui::InputGate::holdsInput(*screen)) << "the line waits for its tab";
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(shell.app->topScreen(), screen.data());
        spinUntil([&] { return screen && holdsLine(screen.data(), 7); }, 5000);
        EXPECT_TRUE(holdsLine(screen.data(), 7)) << "given once its tab is shown";
        EXPECT_TRUE(focusPastQuantity(*screen));
    }
}

// A sale whose opening fails (its stores cannot be read): the line typed meanwhile is refused in view, and
// the reason the opening failed stays said with it.
TEST_P(OpeningInputTest, TypingWhileADocumentsOpeningFailsIsRefusedBesideTheReason) {
    LockedShell shell;
    shell.answer("GET", "/stores", {ScriptedReply::error(500, "server.error")});
    QApplication::setActiveWindow(shell.app->main);
    shell.hold("GET", "/stores");
    QPointer<ui::InvoiceController> screen =
        new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the opening reads";
    typeFirstLine(*screen, u"7"_s);
    shell.gate.open();
    spinUntil([&] { return screen && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
    ASSERT_TRUE(screen);
    const QString said = screen->message->text();
    EXPECT_TRUE(said.contains(errorText("server.error"))) << said.toStdString();
    EXPECT_TRUE(said.contains(errorText("client.typingWhileFailedOpening"))) << said.toStdString();
    EXPECT_TRUE(textInView(screen->message));
    EXPECT_TRUE(screen->draft.lines.isEmpty() || screen->draft.lines.front().code.isEmpty());
    saveScreenshot(shell.app->main, u"opening-input-failed"_s);
}

// A sale or stock in whose opening failed, a line typed meanwhile or none, then a live switch: the copy
// says the reason, the key that reads again and, after typing, that it was not applied, each sentence in
// the new language, as the line read after the opening.
TEST_P(OpeningInputTest, AFailedOpeningsSentencesCarryThroughASwitchInTheNewLanguage) {
    using Make = ui::ScreenController *(*)(std::shared_ptr<kit::CompanyBooks>);
    struct Case {
        const char *name;
        Make make;
        bool types;
    } const cases[] = {
        {"sale, typed",
         [](std::shared_ptr<kit::CompanyBooks> books) -> ui::ScreenController * {
             return new ui::InvoiceController(books, S::InvoiceKind::sale, false);
         },
         true},
        {"stock in, typed",
         [](std::shared_ptr<kit::CompanyBooks> books) -> ui::ScreenController * {
             return new ui::StockVoucherController(books, S::StockVoucherKind::_in);
         },
         true},
        {"sale, nothing typed",
         [](std::shared_ptr<kit::CompanyBooks> books) -> ui::ScreenController * {
             return new ui::InvoiceController(books, S::InvoiceKind::sale, false);
         },
         false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("GET", "/stores", {ScriptedReply::error(500, "server.error")});
        QApplication::setActiveWindow(shell.app->main);
        shell.hold("GET", "/stores");
        QPointer<ui::ScreenController> screen = each.make(shell.company.data.books);
        shell.app->push(screen, std::nullopt);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the opening reads";
        if (each.types)
            typeFirstLine(*qobject_cast<ui::LinesController *>(screen.data()), u"7"_s);
        shell.gate.open();
        spinUntil([&] { return screen && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
        ASSERT_TRUE(screen);
        const auto said = [&] {
            QString line = errorText("server.error") + u' ' + text(u"screen.tryAgain");
            if (each.types)
                line += u' ' + errorText("client.typingWhileFailedOpening");
            return line;
        };
        ASSERT_EQ(screen->message->text(), said()) << "the line after the opening";
        const int reads = shell.sent("GET", "/stores");
        const kit::Language before = kit::Texts::shared().language();
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        spinUntil(
            [&] {
                ui::ScreenController *top = shell.app->topScreen();
                return top && top != screen && !top->isBusy && !ui::InputGate::keeps(*top);
            },
            5000);
        ui::ScreenController *copy = shell.app->topScreen();
        ASSERT_TRUE(copy && copy != screen) << "the copy in the new language took its place";
        settleEvents();
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        EXPECT_EQ(copy->message->text(), said()) << "every sentence, in the new language";
        EXPECT_TRUE(textInView(copy->message));
        saveScreenshot(shell.app->main,
                       u"opening-input-failed-switched-"_s +
                           QString::fromLatin1(each.name).replace(u", "_s, u"-"_s).replace(u' ', u'-'));
        // As its original, the copy reads when asked, as the line says.
        EXPECT_EQ(shell.sent("GET", "/stores"), reads) << "no read the user did not ask for";
        shell.press(Qt::Key_F5);
        spinUntil([&] { return shell.sent("GET", "/stores") > reads && !copy->isBusy; }, 5000);
        EXPECT_EQ(copy->message->text(), errorText("server.error") + u' ' + text(u"screen.tryAgain"));
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before);
        ASSERT_EQ(kit::Texts::shared().language(), before) << "back for the next case";
    }
}

// A line and Ctrl+S typed while a sale opens, then the quit question asked from the menu before the opening
// ended: nothing held reaches the sale under the question; answered Cancel, the save goes with the line.
TEST_P(OpeningInputTest, NothingHeldWhileADocumentOpensRunsUnderAQuestionAskedMeanwhile) {
    LockedShell shell;
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted"))});
    QPointer<ui::InvoiceController> screen = heldSale(shell);
    typeFirstLine(*screen, u"5"_s);
    pressKey(Qt::Key_S, Qt::ControlModifier);
    shell.app->askToQuit();
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the quit question";
    const QPointer<ui::Alert> asked(question);
    shell.gate.open();
    spinUntil([&] { return screen && screen->isEditing && !screen->isBusy; }, 5000);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(asked) << "the question still stands";
    EXPECT_EQ(shell.sent("POST", "/invoices"), 0) << "no save under the question";
    EXPECT_FALSE(holdsLine(screen.data(), 5)) << "no line typed under it";
    saveScreenshot(shell.app->main, u"opening-input-under-question"_s);
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
    spinUntil([&] { return shell.sent("POST", "/invoices") == 1; }, 5000);
    ASSERT_EQ(shell.sent("POST", "/invoices"), 1)
        << "the save goes once the question has gone; line " << holdsLine(screen.data(), 5) << " msg "
        << screen->message->text().toStdString() << " modal " << bool(QApplication::activeModalWidget())
        << " popup " << bool(QApplication::activePopupWidget()) << " focus " << focusName().toStdString();
    const QJsonObject line =
        shell.company.body("POST", "/invoices").value(u"lines").toArray().at(0).toObject();
    EXPECT_EQ(line.value(u"quantity").toString(), u"5"_s);
}

// A sale whose opening read does not answer: the close acts at once (the tab's key, or its button), asks
// about the line typed meanwhile, and Discard closes the tab with the read still on its way.
TEST_P(OpeningInputTest, ADocumentWhoseOpeningHangsClosesAtOnce) {
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "the tab's close button" : "Ctrl+W");
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        typeFirstLine(*screen, u"5"_s);
        if (button)
            shell.app->closeTab(QPointer<ui::Tab>(shell.app->tab));
        else
            pressKey(Qt::Key_W, Qt::ControlModifier);
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "the close asks about the line typed";
        ASSERT_TRUE(screen);
        QTest::mouseClick(question->buttons().at(1), Qt::LeftButton); // Discard
        spinUntil([&] { return !screen; }, 5000);
        EXPECT_FALSE(screen) << "closed while its read is on its way";
        EXPECT_EQ(shell.app->tabs.size(), 1);
    }
}

// A sale whose opening read of the newest sale is cut: the new sale starts with the failure said. What was
// typed meanwhile (a customer's code, no click first) empties neither the new sale's date nor that reason.
TEST_P(OpeningInputTest, KeysTypedWhileAnOpeningReadIsCutKeepTheDateAndTheReason) {
    LockedShell shell;
    ScriptedReply cut = ScriptedReply::json(200, R"({"id":"x"})");
    cut.dropAfter = 1;
    shell.answer("GET", "/invoices/step", {cut});
    shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
    QPointer<ui::InvoiceController> screen =
        openHeld(shell, new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false),
                 "/invoices/step");
    type(u"3.1"_s);
    shell.gate.open();
    spinUntil([&] { return openedSale(screen) && !ui::InputGate::keeps(*screen); }, 5000);
    ASSERT_TRUE(openedSale(screen));
    settleEvents();
    const QString offline = kit::Texts::shared()(u"error.client.offline");
    saveScreenshot(shell.app->main, u"opening-input-after-a-cut-read"_s);
    EXPECT_FALSE(screen->dateField->text().trimmed().isEmpty()) << "the new sale's date stays";
    EXPECT_TRUE(screen->message->text().startsWith(offline)) << screen->message->text().toStdString();
    EXPECT_TRUE(textInView(screen->message));
}

// New, a line and the save given while a sale opens on the kind's last saved one, then the language
// switched or the tab left before the opening ends: the copy made in the new language is itself opening
// ("Loading…") and takes them once it has opened, in their order; a tab left takes them once shown again.
// The new sale goes out with the line, as it does with no switch.
TEST_P(OpeningInputTest, NewALineAndASaveGivenWhileASaleOpensGoOnThroughASwitchOrATabLeft) {
    for (const bool switched : {true, false}) {
        SCOPED_TRACE(switched ? "the language" : "another tab");
        LockedShell shell;
        shell.answer("GET", "/invoices/step",
                     {ScriptedReply::json(200, savedInvoice("n0", "sale", 26, "posted"))});
        shell.answer("POST", "/invoices",
                     {ScriptedReply::json(200, savedInvoice("n1", "sale", 27, "posted"))});
        QPointer<ui::InvoiceController> screen = heldSale(shell);
        pressKey(Qt::Key_N, Qt::ControlModifier);
        typeFirstLine(*screen, u"7"_s);
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QPointer<ui::ScreenController> other;
        if (switched) {
            // The copy's own read of the links waits too, as a slow server keeps it.
            shell.hold("GET", "/default-accounts");
            pressKey(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            spinUntil([&] { return shell.app->topScreen() != screen.data(); }, 5000);
            QPointer<ui::ScreenController> copy = shell.app->topScreen();
            ASSERT_TRUE(copy && copy != screen) << "the language acts while the read is held";
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(copy && shell.reached) << "the copy reads its links";
            EXPECT_EQ(stateShown(copy), text(u"screen.loading")) << "the copy opens too";
            EXPECT_TRUE(ui::InputGate::holdsInput(*copy)) << "and keeps what was given for its screen";
            saveScreenshot(shell.app->main, u"opening-input-copy-loading"_s);
        } else {
            shell.app->newOwnTab();
            other = shell.push(
                new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in));
        }
        shell.gate.open();
        if (!switched) {
            spinUntil([&] { return screen && !ui::isOpening(*screen); }, 5000);
            EXPECT_EQ(shell.sent("POST", "/invoices"), 0) << "nothing runs for a tab out of view";
            pressKey(Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(shell.app->topScreen(), screen.data());
        }
        spinUntil([&] { return shell.sent("POST", "/invoices") == 1; }, 5000);
        ASSERT_EQ(shell.sent("POST", "/invoices"), 1)
            << shell.app->topScreen()->message->text().toStdString();
        const QJsonObject sent = shell.company.body("POST", "/invoices");
        const QJsonObject line = sent.value(u"lines").toArray().at(0).toObject();
        EXPECT_EQ(line.value(u"itemId").toString(), u"i1"_s);
        EXPECT_EQ(line.value(u"quantity").toString(), u"7"_s);
        saveScreenshot(shell.app->main,
                       u"opening-input-new-line-save-"_s + (switched ? u"switched"_s : u"tab"_s));
    }
}

// The Control pressed alone before the W, as a keyboard gives Ctrl+W, is nothing typed: a sale whose
// opening hangs closes at once without asking about changes that do not exist.
TEST_P(OpeningInputTest, CtrlWOnAnOpeningWithNothingTypedClosesWithoutAsking) {
    LockedShell shell;
    shell.app->newOwnTab();
    QPointer<ui::InvoiceController> screen = heldSale(shell);
    QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key_Control);
    pressKey(Qt::Key_W, Qt::ControlModifier);
    QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key_Control);
    spinUntil([&] { return !screen || shownDialog(); }, 5000);
    EXPECT_FALSE(shownDialog()) << "no question about what was not typed";
    EXPECT_FALSE(screen) << "closed while its read is on its way";
    if (QDialog *question = shownDialog())
        question->reject();
}
