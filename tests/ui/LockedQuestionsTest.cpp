// A save that ends while the program is locked: the question or form it raises at its end (a repeated
// cheque, a customer's credit limit, a sale's serial numbers) shows nothing over the lock view and sends
// nothing until the unlock, then comes; so do a sheet and a form a read brings (a sale's profit, a new
// exchange rate). (A print dialog or a file panel a job opens once its file has come: LockedDialogsTest.)
// The lock view's log-out goes past such a question, beside a close that waits for its save, and through
// the counter's own question, and does what it says; refused, it leaves the keys to the password.
#include "AccountingKit/Formats.h"
#include "AccountingUI/company/BackupsController.h"
#include "AccountingUI/company/CurrenciesController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/FilePanel.h"
#include "AccountingUI/framework/ProfitView.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/SerialsForm.h"
#include "AccountingUI/invoices/Counter.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// Five nails of the sale, none numbered yet.
const std::string nailsWithoutNumbers =
    R"([{"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","quantity":"5","isIn":false,"serials":[]}])";

// ---- what a save may raise

struct Raised {
    const char *name;
    std::string save;              // the POST, below the company
    std::deque<ScriptedReply> ask; // its answers: the first held
    // Opens and fills the screen in the shell.
    ui::ScreenController *(*open)(LockedShell &);
    // After the unlock: answers the question or form that came, and tells what that sends.
    void (*answer)(LockedShell &, QDialog *);
    std::string then, thenPath; // what the answer sends, below the company
    bool unsaved;               // the draft is still unsaved while the question waits
};

ui::ScreenController *receiptFilled(LockedShell &shell) {
    auto *voucher = new ui::VoucherController(shell.company.data.books, S::VoucherKind::receipt);
    shell.push(voucher);
    typeCashReceipt(*voucher);
    return voucher;
}

ui::ScreenController *saleFilled(LockedShell &shell) {
    auto *sale = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false)));
    spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
    QLineEdit *code = sale->textField(ui::LineColumn::code, 0);
    code->setFocus();
    typeAndPress(u"A1"_s);
    EXPECT_TRUE(reaches(*sale, ui::LineColumn::quantity, 0));
    typeAndPress(u"5"_s);
    return sale;
}

void saveAnyway(LockedShell &, QDialog *shown) {
    auto *question = qobject_cast<ui::Alert *>(shown);
    ASSERT_TRUE(question) << "a question";
    QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
}

void typeNumbers(LockedShell &, QDialog *shown) {
    auto *form = qobject_cast<ui::SerialsForm *>(shown);
    ASSERT_TRUE(form) << "the serial numbers";
    form->editor->setFocus();
    QTest::keyClicks(form->editor, u"N-1"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
}

const std::vector<Raised> &raised() {
    static const std::vector<Raised> all = {
        {"repeatedCheque",
         "/vouchers",
         {ScriptedReply::error(409, "cheque.repeated"), ScriptedReply::json(200, cashReceipt)},
         receiptFilled,
         saveAnyway,
         "POST",
         "/vouchers",
         true},
        {"creditLimit",
         "/invoices",
         {ScriptedReply::error(422, "invoice.overCreditLimit"),
          ScriptedReply::json(200, savedInvoice("n1", "sale", 27))},
         saleFilled,
         saveAnyway,
         "POST",
         "/invoices",
         true},
        {"serials",
         "/invoices",
         {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))},
         saleFilled,
         typeNumbers,
         "PUT",
         "/stock/serials/n1",
         false},
    };
    return all;
}

class LockedQuestionsTest : public BothLanguages {};
UI_BOTH_LANGUAGES(LockedQuestionsTest);

} // namespace

// The save lands while locked: what it raises waits, unseen and unsent; unlocked, it comes and its answer
// goes to the server.
TEST_P(LockedQuestionsTest, WhatALockedSaveRaisesWaitsForTheUnlock) {
    for (const Raised &each : raised()) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("POST", each.save, each.ask);
        shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, nailsWithoutNumbers)});
        shell.answer("PUT", "/stock/serials/n1", {ScriptedReply::json(200, nailsWithoutNumbers)});
        ui::ScreenController *screen = each.open(shell);
        shell.saveThenLock(each.save);
        shell.gate.open();
        spinUntil([&] { return shownDialog() || screen->holdsQuestion(); }, 5000);
        const int before = shell.sent(each.then, each.thenPath);
        settleEvents();
        EXPECT_FALSE(shownDialog()) << "nothing stands over the lock view";
        EXPECT_TRUE(shell.app->isLocked);
        EXPECT_EQ(shell.sent(each.then, each.thenPath), before) << "nothing is sent while locked";
        EXPECT_EQ(shell.sent("GET", "/stock/serials/n1"), 0) << "nor read";
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"locked-question-waits-"_s + QString::fromLatin1(each.name));

        ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
        QDialog *shown = nullptr;
        spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
        ASSERT_TRUE(shown) << "unlocked, it comes";
        saveScreenshot(shown, u"locked-question-after-unlock-"_s + QString::fromLatin1(each.name));
        each.answer(shell, shown);
        spinUntil([&] { return shell.sent(each.then, each.thenPath) == before + 1; }, 5000);
        EXPECT_EQ(shell.sent(each.then, each.thenPath), before + 1) << "the answer goes";
        if (each.then == "POST") {
            const QJsonObject sent = shell.company.body("POST", each.save);
            EXPECT_TRUE(sent.value(u"allowRepeatedCheques").toBool() ||
                        sent.value(u"allowOverLimit").toBool());
        }
    }
}

// Log out from the lock view while such a question waits: the log-out asks about the unsaved draft itself,
// over the lock view, and goes; the waiting question never shows and sends nothing.
TEST_P(LockedQuestionsTest, TheLockViewsLogOutGoesPastAWaitingQuestion) {
    for (const Raised &each : raised()) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("POST", each.save, each.ask);
        shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, nailsWithoutNumbers)});
        ui::ScreenController *screen = each.open(shell);
        const QString unsaved = screen->unsavedQuestion();
        shell.saveThenLock(each.save);
        shell.gate.open();
        spinUntil([&] { return shownDialog() || screen->holdsQuestion(); }, 5000);
        const int before = shell.sent(each.then, each.thenPath);
        ui::LockView *lock = shell.lockView();
        ASSERT_TRUE(lock);
        QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
        if (each.unsaved) {
            ui::Alert *question = shell_testing::waitForAlert();
            ASSERT_TRUE(question) << "the log-out asks about the draft";
            EXPECT_EQ(question->messageLabel()->text(), unsaved);
            QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
        }
        spinUntil([&] { return !shell.app->main; }, 5000);
        EXPECT_FALSE(shell.app->main) << "logged out";
        EXPECT_FALSE(shell.app->isLocked);
        settleEvents();
        EXPECT_FALSE(shownDialog()) << "the waiting question went with its screen";
        EXPECT_EQ(shell.sent(each.then, each.thenPath), before);
        EXPECT_EQ(shell.sent("GET", "/stock/serials/n1"), 0);
    }
}

// A close begun before the lock waits for its save: the lock view's log-out does not beep, it waits for the
// same save and asks; a second click meanwhile says why on the lock view. The close asks nothing.
TEST_P(LockedQuestionsTest, TheLockViewsLogOutGoesOnWhileACloseWaitsForItsSave) {
    LockedShell shell;
    shell.answer("POST", "/vouchers", {ScriptedReply::error(422, "year.locked")});
    shell.app->newOwnTab();
    ui::ScreenController *screen = receiptFilled(shell);
    const QString unsaved = screen->unsavedQuestion();
    shell.hold("POST", "/vouchers");
    shell.press(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached);
    shell.press(Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    ASSERT_FALSE(shell_testing::shownAlert()) << "the close waits for the save";
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    ui::LockView *lock = shell.lockView();
    ASSERT_TRUE(lock);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    EXPECT_EQ(lock->error(), errorText("client.leaveWaits")) << "the second log-out says why";
    settleLayout(shell.app->main);
    saveScreenshot(shell.app->main, u"locked-logout-waits"_s);

    shell.gate.open();
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the log-out asks once the save is refused";
    EXPECT_EQ(question->messageLabel()->text(), unsaved);
    QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
    spinUntil([&] { return !shell.app->main; }, 5000);
    EXPECT_FALSE(shell.app->main) << "logged out";
    settleEvents();
    EXPECT_FALSE(shell_testing::shownAlert()) << "the close asks nothing";
}

// A language switch while the lock view's log-out waits for a save waits for that save too; the lock view
// speaks the language asked for at once, its refusal of a second log-out too, before and after the switch.
TEST_P(LockedQuestionsTest, TheLockViewsRefusalSpeaksTheLanguageASwitchWaitingForASaveGives) {
    LockedShell shell;
    shell.answer("POST", "/vouchers", {ScriptedReply::error(422, "year.locked")});
    shell.app->newOwnTab();
    receiptFilled(shell);
    shell.hold("POST", "/vouchers");
    shell.press(Qt::Key_S, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached);
    shell.app->runEntry(u"10.03"_s);
    ui::LockView *lock = shell.lockView();
    ASSERT_TRUE(lock);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    kit::Texts &t = kit::Texts::shared();
    const kit::Language from = t.language();
    const kit::Language to = from.other();
    ASSERT_EQ(lock->error(), t.text(u"error.client.leaveWaits", from));

    shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    settleEvents();
    ASSERT_EQ(t.language(), from) << "the switch waits for the save";
    EXPECT_EQ(lock->unlockButton()->text(), t.text(u"action.unlockProgram", to));
    EXPECT_EQ(lock->error(), t.text(u"error.client.leaveWaits", to)) << "the refusal shown";
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    EXPECT_EQ(lock->error(), t.text(u"error.client.leaveWaits", to)) << "the refusal said again";
    QStringList shown;
    for (const QLabel *label : lock->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(t.text(u"error.client.leaveWaits", to))) << shown.join(u" | "_s).toStdString();
    settleLayout(shell.app->main);
    saveScreenshot(shell.app->main, u"lock-refusal-after-switch"_s);

    shell.gate.open();
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the log-out asks once the save is refused";
    QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
    spinUntil([&] { return !shell.app->main; }, 5000);
    EXPECT_FALSE(shell.app->main) << "logged out";
}

// Ctrl+W on the receipt's tab, or a click on the close button of its tab out of view, while its create is
// on its way; the lock, and the lock view's log-out, which goes on once the save has come: the tab memory
// that the next sign-in reopens keeps the sale's tab and not the closed one.
TEST_P(LockedQuestionsTest, ATabClosedWhileItsSaveIsOnItsWayStaysClosedAtTheNextSignIn) {
    for (const bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "Ctrl+W" : "the close button of a tab out of view");
        LockedShell shell;
        shell.answer("POST", "/vouchers", {ScriptedReply::json(200, cashReceipt)});
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false,
                                             invoiceView(savedInvoice("v9", "sale", 9))));
        ui::Tab *kept = shell.app->tab;
        shell.app->newOwnTab();
        receiptFilled(shell);
        shell.hold("POST", "/vouchers");
        shell.press(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return shell.reached.load(); }, 5000);
        ASSERT_TRUE(shell.reached) << "the save is on its way";
        if (inView) {
            shell.press(Qt::Key_W, Qt::ControlModifier);
        } else {
            shell.press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(shell.app->tab, kept);
            ui::TabStrip *strip = shell.app->frame->tabRow()->strip();
            QTest::mouseMove(strip, strip->tabRect(1).center());
            spinUntil([&] { return shell.app->frame->tabRow()->markOf(1) == u"close"; }, 3000);
            QToolButton *close = shell.app->frame->tabRow()->closeButton(1);
            ASSERT_TRUE(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        settleEvents();
        ASSERT_EQ(shell.app->tabs.size(), 2) << "the close waits for the save";
        shell.app->runEntry(u"10.03"_s);
        ASSERT_TRUE(shell.app->isLocked);
        ui::LockView *lock = shell.lockView();
        ASSERT_TRUE(lock);
        QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
        shell.gate.open();
        spinUntil([&] { return !shell.app->main; }, 5000);
        ASSERT_FALSE(shell.app->main) << "logged out";
        EXPECT_EQ(shell.sent("POST", "/vouchers"), 1);

        const std::optional<ui::TabMemory::Saved> remembered =
            ui::TabMemory(&shell.settings).load(*shell.company.data.books);
        ASSERT_TRUE(remembered);
        QStringList ids;
        for (const ui::Place &place : remembered->tabs)
            ids.append(place.id.value_or(u"-"_s));
        EXPECT_EQ(ids, QStringList{u"v9"_s}) << "the sale's tab, not the receipt's";
    }
}

// The counter's own question before it goes (held sales wait) is the log-out's: it shows over the lock view,
// and Leave logs out. What it guards is the one screen the lock lets ask (the screen the log-out asks,
// `holdsQuestions` passing it): held like the others, the question would never come and the log-out would
// never end. The hold itself is guarded by the tests above.
TEST_P(LockedQuestionsTest, TheLockViewsLogOutAsksTheCountersOwnQuestion) {
    LockedShell shell;
    shell.heldSales = true;
    auto *counter = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
    spinUntil([&] { return counter->hasHeld; }, 5000);
    ASSERT_TRUE(counter->hasHeld);
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    ui::LockView *lock = shell.lockView();
    ASSERT_TRUE(lock);
    QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the counter asks";
    EXPECT_EQ(question->messageLabel()->text(), counter->t(u"invoice.heldWaiting"));
    QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
    spinUntil([&] { return !shell.app->main; }, 5000);
    EXPECT_FALSE(shell.app->main) << "logged out";
}

// Two counters in two tabs while held sales wait: Quit asks about the held sales once, and Leave then ends
// the program.
TEST_P(LockedQuestionsTest, AQuitAsksAboutTheHeldSalesOnceHoweverManyCountersAreOpen) {
    LockedShell shell;
    shell.heldSales = true;
    int ends = 0;
    shell.app->endProgram = [&ends] { ++ends; };
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            shell.app->newOwnTab();
        auto *counter = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
        spinUntil([&] { return counter->hasHeld; }, 5000);
        ASSERT_TRUE(counter->hasHeld);
    }
    shell.press(Qt::Key_Q, Qt::ControlModifier);
    QStringList asked;
    while (ends == 0) {
        QPointer<ui::Alert> question = shell_testing::waitForAlert();
        if (!question)
            break;
        asked.append(question->messageLabel()->text());
        if (asked.size() == 1)
            saveScreenshot(shell.app->main, u"quit-held-sales"_s);
        QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
        spinUntil([&] { return !question || !question->isVisible(); }, 3000);
        spinUntil([&] { return ends > 0 || shell_testing::shownAlert(); }, 3000);
    }
    EXPECT_EQ(asked, QStringList{kit::text(u"invoice.heldWaiting"_s)});
    EXPECT_EQ(ends, 1) << "Leave ends the program";
}

// The counter laid out in a wide window, in view or in a tab behind another, the window made smaller while
// locked: the log-out's question from the counter stands inside the window, not centred on the width the
// counter had.
TEST_P(LockedQuestionsTest, TheCountersQuestionAtTheLogOutStandsInsideTheWindowMadeSmaller) {
    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "in a tab behind" : "in view");
        LockedShell shell;
        shell.heldSales = true;
        shell.app->main->resize(1600, 900);
        settleLayout(shell.app->main);
        auto *counter = static_cast<ui::InvoiceController *>(
            shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
        spinUntil([&] { return counter->hasHeld; }, 5000);
        ASSERT_TRUE(counter->hasHeld);
        if (behind)
            shell.app->newOwnTab();
        shell.app->runEntry(u"10.03"_s);
        ASSERT_TRUE(shell.app->isLocked);
        shell.app->main->resize(900, 560);
        settleLayout(shell.app->main);
        ui::LockView *lock = shell.lockView();
        ASSERT_TRUE(lock);
        QTest::mouseClick(lock->logoutButton(), Qt::LeftButton);
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "the counter asks";
        const QRect window = shell.app->main->frameGeometry();
        EXPECT_TRUE(window.contains(question->frameGeometry()))
            << "the question " << question->frameGeometry().x() << "," << question->frameGeometry().y() << " "
            << question->width() << "x" << question->height() << " stands inside the window " << window.x()
            << "," << window.y() << " " << window.width() << "x" << window.height();
        saveScreenshot(shell.app->main, u"locked-logout-question-small-window"_s);
        QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
        // Cancelled, the log-out ends once the lock view has the keys again.
        spinUntil(
            [&] {
                return !shell_testing::shownAlert() && QApplication::focusWidget() == lock->passwordField();
            },
            5000);
        EXPECT_EQ(QApplication::focusWidget(), lock->passwordField()) << "the log-out went back to the lock";
    }
}

// The counter's final payment is asked once what a typed code brings has come in: that look-up lands while
// locked, and the payment waits for the unlock, then comes.
TEST_P(LockedQuestionsTest, TheCountersFinalPaymentAfterALockedLookUpWaitsForTheUnlock) {
    LockedShell shell;
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    auto *counter = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
    spinUntil([&] { return counter->isEditing && !counter->stores.isEmpty() && !counter->isBusy; }, 5000);
    QLineEdit *code = counter->textField(ui::LineColumn::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    shell.hold("GET", "/items/by-code");
    typeAndPress(u"A1"_s);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the typed code's look-up is on its way";
    shell.press(Qt::Key_S, Qt::ControlModifier);
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    shell.gate.open();
    spinUntil([&] { return shownDialog() || counter->holdsQuestion(); }, 5000);
    settleEvents();
    EXPECT_FALSE(shownDialog()) << "the payment does not stand over the lock view";
    EXPECT_EQ(shell.sent("POST", "/invoices"), 0);
    ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
    QPointer<QDialog> shown;
    spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
    ASSERT_TRUE(qobject_cast<ui::FinalView *>(shown.data())) << "unlocked, the final payment comes";
    shown->reject();
    spinUntil([&] { return !shown; }, 5000);
}

// Not only a save's questions: a sheet a read brings (a saved sale's profit) waits for the unlock too.
TEST_P(LockedQuestionsTest, ASheetAReadBringsWhileLockedWaitsForTheUnlock) {
    LockedShell shell;
    shell.answer("GET", "/invoices/v9/profit",
                 {ScriptedReply::json(200, R"({"net":"10","cost":"8","profit":"2","percent":"20",)"
                                           R"("lines":[{"code":"A1","name":"مسامير","nameEn":"Nails",)"
                                           R"("pieces":"5","net":"10","cost":"8","profit":"2"}]})")});
    auto *sale = static_cast<ui::InvoiceController *>(shell.push(new ui::InvoiceController(
        shell.company.data.books, S::InvoiceKind::sale, false, invoiceView(savedInvoice("v9", "sale", 9)))));
    shell.hold("GET", "/invoices/v9/profit");
    sale->showProfit();
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached);
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    shell.gate.open();
    spinUntil([&] { return shownDialog() || sale->holdsQuestion(); }, 5000);
    settleEvents();
    EXPECT_FALSE(shownDialog()) << "nothing stands over the lock view";
    ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
    spinUntil([&] { return qobject_cast<ui::ProfitView *>(shownDialog()) != nullptr; }, 5000);
    EXPECT_TRUE(qobject_cast<ui::ProfitView *>(shownDialog())) << "unlocked, the profit shows";
}

// A form a read opens (a new exchange rate's, once the currencies are read) waits for the unlock too.
TEST_P(LockedQuestionsTest, AFormAReadOpensWhileLockedWaitsForTheUnlock) {
    const std::string currencies = "/api/v1/workspaces/w1/currencies";
    LockedShell shell;
    shell.answer("GET", "/exchange-rates", {ScriptedReply::json(200, "[]")});
    shell.answer("GET", currencies,
                 {ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار","nameEn":"Dinar"},)"
                                           R"({"code":"USD","nameAr":"دولار","nameEn":"Dollar"}])")});
    auto *rates = static_cast<ui::ExchangeRatesController *>(
        shell.push(new ui::ExchangeRatesController(shell.company.data.books)));
    shell.hold("GET", currencies);
    rates->open(std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached);
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    shell.gate.open();
    spinUntil([&] { return shownDialog() || !rates->isBusy; }, 5000);
    settleEvents();
    EXPECT_FALSE(shownDialog()) << "nothing stands over the lock view";
    ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
    spinUntil([&] { return qobject_cast<ui::RateForm *>(shownDialog()) != nullptr; }, 5000);
    EXPECT_TRUE(qobject_cast<ui::RateForm *>(shownDialog())) << "unlocked, the form shows";
}

// A save's question that may wait through a switch: the repeated cheque's, the credit limit's.
struct Switched {
    const char *name;
    std::string save;              // the POST, below the company
    std::deque<ScriptedReply> ask; // its answers: the refusal held, then the saved document
    const char *refusal;           // the refusal's code, the question's text
    ui::ScreenController *(*open)(LockedShell &);
    const char *approval; // the flag "Save anyway" sends
};

const std::vector<Switched> &switched() {
    static const std::vector<Switched> all = {
        {"repeatedCheque",
         "/vouchers",
         {ScriptedReply::error(409, "cheque.repeated"), ScriptedReply::json(200, cashReceipt)},
         "cheque.repeated",
         receiptFilled,
         "allowRepeatedCheques"},
        {"creditLimit",
         "/invoices",
         {ScriptedReply::error(422, "invoice.overCreditLimit"),
          ScriptedReply::json(200, savedInvoice("n1", "sale", 27))},
         "invoice.overCreditLimit",
         saleFilled,
         "allowOverLimit"},
    };
    return all;
}

// The language switched while the question waits: unlocked, it comes worded in the language now in use, over
// the screen's copy in that language (its labels, direction and draft), and the copy saves what it confirms
// under the draft's request id, once.
TEST_P(LockedQuestionsTest, AQuestionWaitingThroughASwitchComesInTheNewLanguageOverTheCopy) {
    // Unlocked by the shell at once, or as the user does: the password typed into the lock view, whose check
    // signs in a second session beside the program's own.
    for (const bool typed : {false, true})
        for (const Switched &each : switched()) {
            SCOPED_TRACE(std::string(each.name) + (typed ? ", the password typed" : ""));
            LockedShell shell;
            shell.answer("POST", each.save, each.ask);
            // A renewal of the program's session waits until the confirmed save has reached the server: a
            // save sent with a token the check had ended would meet the expired session and go again.
            testing_support::AllHeld renewals(shell.company.data.server, [](const RecordedRequest &request) {
                return request.path == "/api/v1/auth/refresh";
            });
            renewals.hold();
            QPointer<ui::ScreenController> screen = each.open(shell);
            shell.saveThenLock(each.save);
            shell.gate.open();
            spinUntil([&] { return shownDialog() || screen->holdsQuestion(); }, 5000);
            ASSERT_TRUE(screen->holdsQuestion());
            const kit::Language before = kit::Texts::shared().language();
            shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_EQ(kit::Texts::shared().language(), before.other());
            if (typed) {
                ui::LockView *lock = shell.lockView();
                ASSERT_TRUE(lock);
                QApplication::setActiveWindow(shell.app->main);
                lock->passwordField()->setFocus();
                QTest::keyClicks(lock->passwordField(), u"secret"_s);
                QTest::keyClick(lock->passwordField(), Qt::Key_Return);
                spinUntil([&] { return !shell.app->isLocked; }, 5000);
                ASSERT_FALSE(shell.app->isLocked) << "the password unlocks";
            } else {
                ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
            }
            auto *question = qobject_cast<ui::Alert *>(shell_testing::waitForAlert());
            ASSERT_TRUE(question) << "unlocked, the question comes";
            EXPECT_EQ(question->messageLabel()->text(), errorText(each.refusal))
                << "in the language in force";
            EXPECT_EQ(question->buttons().at(1)->text(), kit::text(u"voucher.saveAnyway"));
            QPointer<ui::ScreenController> under = shell.app->topScreen();
            ASSERT_TRUE(under);
            EXPECT_NE(under.data(), screen.data())
                << "the screen under it is the copy made in the new language";
            EXPECT_EQ(ui::screenOf(question->parentWidget()), under.data())
                << "the question stands over the copy";
            EXPECT_EQ(under->layoutDirection(),
                      before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
            EXPECT_TRUE(under->hasUnsavedChanges()) << "the copy holds the draft the question is about";
            settleLayout(shell.app->main);
            saveScreenshot(shell.app->main,
                           u"locked-question-after-switch-"_s + QString::fromLatin1(each.name));
            saveScreenshot(question,
                           u"locked-question-after-switch-question-"_s + QString::fromLatin1(each.name));
            saveAnyway(shell, question);
            spinUntil([&] { return shell.sent("POST", each.save) == 2; }, 5000);
            renewals.release();
            spinUntil([&] { return shell.sent("POST", each.save) == 2 && (!under || !under->isBusy); }, 5000);
            EXPECT_EQ(shell.sent("POST", each.save), 2) << "the answer goes, once";
            std::vector<QJsonObject> sent;
            for (const RecordedRequest &request : shell.company.data.server.requests())
                if (request.method == "POST" && request.path == LockedShell::below(each.save))
                    sent.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object());
            ASSERT_EQ(sent.size(), 2u);
            const QString approval = QString::fromLatin1(each.approval);
            EXPECT_FALSE(sent[0].value(approval).toBool());
            EXPECT_TRUE(sent[1].value(approval).toBool());
            EXPECT_FALSE(sent[0].value(u"clientRequestId").toString().isEmpty());
            EXPECT_EQ(sent[1].value(u"clientRequestId"), sent[0].value(u"clientRequestId"))
                << "the confirmed send repeats the refused request";
            ASSERT_TRUE(under) << "the copy stays in view";
            EXPECT_FALSE(under->hasUnsavedChanges()) << "the copy shows the saved document";
            EXPECT_EQ(shell.app->topScreen(), under.data());
            spinUntil([&] { return !screen; }, 5000);
            EXPECT_FALSE(screen) << "the screen that asked has gone";
            shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            awaitLanguage(before);
            ASSERT_EQ(kit::Texts::shared().language(), before);
        }
}

// The credit limit's question carried through the lock and a switch: the copy under it shows the customer's
// balance and credit limit as the screen showed them, in the language now in use, and reads the party no
// more.
TEST_P(LockedQuestionsTest, TheCreditLimitsCopyShowsTheCustomersBalanceUnderItsQuestion) {
    LockedShell shell;
    shell.answer("POST", "/invoices",
                 {ScriptedReply::error(422, "invoice.overCreditLimit"),
                  ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
    shell.answer("GET", "/invoices/party/p1",
                 {ScriptedReply::json(200, R"({"balance":"950","creditLimit":"1000","paysCash":false})")});
    auto *sale = static_cast<ui::InvoiceController *>(saleFilled(shell));
    sale->partyField->setFocus();
    typeAndPress(u"3.1"_s, Qt::Key_Return);
    spinUntil([&] { return !sale->isReadingForDraft() && !sale->partyInfo->text().isEmpty(); }, 5000);
    ASSERT_TRUE(sale->draft.party);
    idle(*sale);
    const int reads = shell.sent("GET", "/invoices/party/p1");
    const QPointer<ui::ScreenController> screen = sale;
    shell.saveThenLock("/invoices");
    shell.gate.open();
    spinUntil([&] { return shownDialog() || screen->holdsQuestion(); }, 5000);
    ASSERT_TRUE(screen->holdsQuestion());
    const kit::Language before = kit::Texts::shared().language();
    shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
    auto *question = qobject_cast<ui::Alert *>(shell_testing::waitForAlert());
    ASSERT_TRUE(question) << "unlocked, the question comes";
    const QPointer<ui::InvoiceController> under =
        qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
    ASSERT_TRUE(under);
    EXPECT_NE(under.data(), screen.data()) << "the copy made in the new language";
    const QString line = under->partyInfo->text();
    EXPECT_TRUE(line.contains(under->t(u"stock.balance")) && line.contains(under->t(u"invoice.creditLimit")))
        << line.toStdString();
    saveScreenshot(shell.app->main, u"locked-credit-limit-copy"_s);
    saveAnyway(shell, question);
    spinUntil([&] { return shell.sent("POST", "/invoices") == 2 && under && !under->isBusy; }, 5000);
    ASSERT_TRUE(under);
    idle(*under);
    EXPECT_EQ(shell.sent("GET", "/invoices/party/p1"), reads) << "the copy read the party no more";
    shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    awaitLanguage(before);
    ASSERT_EQ(kit::Texts::shared().language(), before);
}

// ---- the screen in view after the unlock

struct Shown {
    const char *name;
    ui::ScreenController *(*open)(LockedShell &);
    std::string read; // the saved document's read, below the company
};

ui::ScreenController *heldSale(LockedShell &shell) {
    return shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false,
                                                invoiceView(savedInvoice("h1", "sale", 8, "held"))));
}

ui::ScreenController *savedStockIn(LockedShell &shell) {
    return shell.push(new ui::StockVoucherController(
        shell.company.data.books, S::StockVoucherKind::_in,
        api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(stockVoucher("v4", "in", 4)))));
}

// A screen that reads its saved document again when it comes back into view (a held sale, a stock voucher)
// reads it once after an unlock, not once for the window shown and again for the screen put back.
TEST_P(LockedQuestionsTest, TheScreenInViewReadsItsSavedDocumentOnceAfterTheUnlock) {
    const std::vector<Shown> shown = {{"heldSale", heldSale, "/invoices/h1"},
                                      {"stockIn", savedStockIn, "/stock/vouchers/v4"}};
    for (const Shown &each : shown) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        ui::ScreenController *screen = each.open(shell);
        settleScreen(*screen);
        shell.app->runEntry(u"10.03"_s);
        ASSERT_TRUE(shell.app->isLocked);
        const int before = shell.sent("GET", each.read);
        ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
        spinUntil([&] { return shell.sent("GET", each.read) > before; }, 5000);
        ASSERT_EQ(shell.sent("GET", each.read), before + 1) << "read again once back in view";
        // A second read would have been sent in the same turn as the first.
        spinUntil([&] { return shell.sent("GET", each.read) > before + 1; }, 500);
        EXPECT_EQ(shell.sent("GET", each.read), before + 1) << "and only once";
    }
}

// ---- carried through a switch made while locked

const std::string backups = "/api/v1/workspaces/w1/backups";

// The counter: a code's look-up on its way, Ctrl+S, then the lock; the look-up lands while locked and the
// final payment waits.
ui::ScreenController *counterPaying(LockedShell &shell) {
    shell.answer("GET", "/items/by-code",
                 {ScriptedReply::json(200, stockItem("i1", "A1", "مسامير", "Nails"))});
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
    shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, "[]")});
    auto *counter = static_cast<ui::InvoiceController *>(
        shell.push(new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true)));
    spinUntil([&] { return counter->isEditing && !counter->stores.isEmpty() && !counter->isBusy; }, 5000);
    counter->textField(ui::LineColumn::code, 0)->setFocus();
    shell.hold("GET", "/items/by-code");
    typeAndPress(u"A1"_s);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the typed code's look-up is on its way";
    shell.press(Qt::Key_S, Qt::ControlModifier);
    shell.app->runEntry(u"10.03"_s);
    return counter;
}

// A sale saved while locked: its serial numbers wait.
ui::ScreenController *saleNumbering(LockedShell &shell) {
    shell.answer("POST", "/invoices", {ScriptedReply::json(200, savedInvoice("n1", "sale", 27))});
    shell.answer("GET", "/stock/serials/n1", {ScriptedReply::json(200, nailsWithoutNumbers)});
    shell.answer("PUT", "/stock/serials/n1", {ScriptedReply::json(200, nailsWithoutNumbers)});
    ui::ScreenController *sale = saleFilled(shell);
    shell.saveThenLock("/invoices");
    return sale;
}

// A backup kept outside, made while locked (listed after the older one): the save panel for its copy waits.
ui::ScreenController *backupSaving(LockedShell &shell) {
    const std::string made = R"({"name":"b3.dump","at":"2025-03-03T08:00:00Z","bytes":6,"isAway":false})";
    shell.answer("GET", backups + "/plan",
                 {ScriptedReply::json(200, R"({"days":7,"isLate":false,"hasStorage":true})")});
    shell.answer(
        "GET", backups,
        {ScriptedReply::json(200, "[]"), ScriptedReply::json(200, R"([{"name":"b1.dump","at":)"
                                                                  R"("2025-03-01T08:00:00Z","bytes":5,)"
                                                                  R"("isAway":false},)" +
                                                                      made + "]")});
    shell.answer("POST", backups, {ScriptedReply::json(200, made)});
    shell.answer("GET", backups + "/b3.dump", {ScriptedReply::file("application/octet-stream", "newnew")});
    auto *screen = static_cast<ui::BackupsController *>(
        shell.push(new ui::BackupsController(shell.company.data.books, true)));
    shell.hold("POST", backups);
    shell.press(Qt::Key_N, Qt::ControlModifier);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the backup is on its way";
    shell.app->runEntry(u"10.03"_s);
    return screen;
}

void payInFull(LockedShell &, QDialog *shown) {
    auto *sheet = qobject_cast<ui::FinalView *>(shown);
    ASSERT_TRUE(sheet) << "the final payment";
    sheet->paidField->setFocus();
    sheet->paidField->selectAll();
    QTest::keyClicks(sheet->paidField, u"1000"_s);
    QTest::mouseClick(sheet->saveButton, Qt::LeftButton);
}

QString backupCopyPath() {
    static QTemporaryDir folder;
    return folder.filePath(u"copy.dump"_s);
}

void saveIntoAFile(LockedShell &, QDialog *shown) {
    auto *panel = qobject_cast<QFileDialog *>(shown);
    ASSERT_TRUE(panel) << "the save panel";
    EXPECT_EQ(panel->nameFilters().value(0), kit::text(u"backup.fileFilter")) << "in the language in force";
    QFile::remove(backupCopyPath());
    panel->setDirectory(QFileInfo(backupCopyPath()).absolutePath());
    auto *name = panel->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QFileInfo(backupCopyPath()).fileName());
    QTest::keyClick(name, Qt::Key_Return);
}

// The copy in view says what the save brought.
void saleSaved(LockedShell &shell) {
    auto *copy = qobject_cast<ui::InvoiceController *>(shell.app->topScreen());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->saved);
    EXPECT_EQ(copy->saved->id, u"n1"_s);
    EXPECT_FALSE(copy->hasUnsavedChanges());
}

void paidSaved(LockedShell &shell) {
    const QJsonObject sent = shell.company.body("POST", "/invoices");
    EXPECT_EQ(kit::Amount::api(sent.value(u"received").toString()), kit::Amount::api(u"1000"_s))
        << "the amount received goes with the sale";
}

void backupSaved(LockedShell &shell) {
    QFile written(backupCopyPath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the file is written";
    EXPECT_EQ(written.readAll(), "newnew");
    auto *copy = qobject_cast<ui::BackupsController *>(shell.app->topScreen());
    ASSERT_TRUE(copy);
    spinUntil([&] { return !copy->isBusy && copy->grid.selectedRow() >= 0; }, 5000);
    const int row = copy->grid.selectedRow();
    ASSERT_TRUE(row >= 0 && row < copy->items.size());
    EXPECT_EQ(copy->items[row].name, u"b3.dump"_s) << "the copy selects the backup just made";
    EXPECT_EQ(copy->message->text(),
              kit::text(u"backup.done", {{u"file"_s, ui::leftToRight(backupCopyPath())}}));
}

// The language switched while what a job raised waits for the unlock (a question or form that hangs off the
// window, or whose data is read once the program is unlocked): the lock view speaks the new language at once,
// while the window under it waits with the screen. Unlocked, what was raised comes once, in the language in
// force, over a window and a screen wholly in that language, goes to the screen that raised it and does what
// it says; the whole window and the screen's copy then switch, with what it brought.
TEST_P(LockedQuestionsTest, WhatALockedJobRaisesComesOnceThroughASwitchAndDoesWhatItSays) {
    const struct {
        const char *name;
        bool admin;
        ui::ScreenController *(*raise)(LockedShell &); // the program is locked as it returns
        void (*answer)(LockedShell &, QDialog *);
        std::string then, thenPath; // what the answer sends
        void (*after)(LockedShell &);
    } cases[] = {
        {"finalPayment", false, counterPaying, payInFull, "POST", "/invoices", paidSaved},
        {"serials", false, saleNumbering, typeNumbers, "PUT", "/stock/serials/n1", saleSaved},
        {"savePanel", true, backupSaving, saveIntoAFile, "GET", backups + "/b3.dump", backupSaved},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        LockedShell shell(each.admin);
        QPointer<ui::ScreenController> screen = each.raise(shell);
        ASSERT_TRUE(shell.app->isLocked);
        shell.gate.open();
        spinUntil([&] { return screen->holdsQuestion(); }, 5000);
        ASSERT_TRUE(screen->holdsQuestion()) << "what the job raised waits for the unlock";
        const kit::Language before = kit::Texts::shared().language();
        ui::LockView *lock = shell.lockView();
        ASSERT_TRUE(lock);
        // Switched, back, and again: the lock view follows each at once.
        for (const kit::Language asked : {before.other(), before, before.other()}) {
            shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_GT(speaksOnly(lock, asked), 0) << "the lock view speaks the language asked for";
            EXPECT_EQ(lock->layoutDirection(), directionOf(asked));
        }
        settleLayout(shell.app->main);
        saveScreenshot(shell.app->main, u"locked-switch-waits-"_s + QString::fromLatin1(each.name));
        const int sent = shell.sent(each.then, each.thenPath);
        ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
        QPointer<QDialog> shown;
        spinUntil([&] { return (shown = shownDialog()) != nullptr; }, 5000);
        ASSERT_TRUE(shown) << "unlocked, it comes";
        settleLayout(shell.app->main);
        EXPECT_EQ(shell.app->topScreen(), screen.data()) << "over the screen that raised it";
        expectWholly(shell, before, shown);
        saveScreenshot(shell.app->main, u"locked-switch-waits-under-"_s + QString::fromLatin1(each.name));
        // Answered at a user's pace, not in the turn it came: a switch left waiting would have gone on by
        // then.
        spinUntil([&] { return !screen; }, 500);
        EXPECT_TRUE(screen) << "the screen it answers to stays until it is answered";
        each.answer(shell, shown);
        spinUntil([&] { return shell.sent(each.then, each.thenPath) > sent; }, 5000);
        EXPECT_EQ(shell.sent(each.then, each.thenPath), sent + 1) << "it does what it says";
        spinUntil([&] { return !screen && shell.app->topScreen() && !shell.app->topScreen()->isBusy; }, 5000);
        EXPECT_FALSE(screen) << "the screen's copy took its place once it ended";
        ASSERT_TRUE(shell.app->topScreen());
        EXPECT_EQ(shell.app->topScreen()->layoutDirection(),
                  before.other() == kit::Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
        spinUntil([&] { return shownDialog() != nullptr; }, 500);
        EXPECT_FALSE(shownDialog()) << "it came once";
        each.after(shell);
        settleLayout(shell.app->main);
        expectWholly(shell, before.other());
        saveScreenshot(shell.app->main, u"locked-switch-done-"_s + QString::fromLatin1(each.name));
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before);
        ASSERT_EQ(kit::Texts::shared().language(), before);
    }
}

// Cancel in the question of the lock view's log-out keeps the program locked, and the keys go to the
// password field again: what is typed next unlocks.
TEST_P(LockedQuestionsTest, TheLockViewsLogOutRefusedLeavesThePasswordFocused) {
    LockedShell shell;
    receiptFilled(shell);
    shell.app->runEntry(u"10.03"_s);
    ASSERT_TRUE(shell.app->isLocked);
    ui::LockView *lock = shell.lockView();
    ASSERT_TRUE(lock);
    QApplication::setActiveWindow(shell.app->main);
    // Log out from the keyboard, the focus going to the button as a click would take it there.
    for (int step = 0; step < 4 && QApplication::focusWidget() != lock->logoutButton(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lock->logoutButton());
    QTest::keyClick(lock->logoutButton(), Qt::Key_Space);
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question) << "the log-out asks about the draft";
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton); // Cancel
    spinUntil(
        [&] {
            return !shell_testing::shownAlert() && shell.app->main->focusWidget() == lock->passwordField();
        },
        5000);
    EXPECT_TRUE(shell.app->isLocked);
    EXPECT_EQ(shell.app->main->focusWidget(), lock->passwordField())
        << "the window's keys go to the password";
    // The window back in front, as the window manager gives it back once the question has closed.
    QApplication::setActiveWindow(shell.app->main);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), u"secret"_s);
    EXPECT_EQ(lock->passwordField()->text(), u"secret"_s) << "typed keys reach the password";
}
