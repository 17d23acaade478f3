// A save on its way through what the user does meanwhile, on each kind of document screen that saves, with
// the server's answer held until the test lets it go: a live language switch leaves the screen in view on
// the saved document and a second save sends nothing; Escape asks nothing and leaves the saved document;
// closing the tab and quitting ask no question about a save on its way, close a saved screen and ask about
// one whose save was refused; a second close meanwhile says why it waits. What is given during the save,
// however it was started, is given once its answer is on the screen, as given a moment later: typing meets
// the saved document read only, an Edit given first opens it for the typing; a sheet whose rows the save
// could not take does not open for typing. "Save anyway" asks once and approves the refused request; what
// was typed meanwhile waits behind its question.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"
#include "ui/JournalSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;
using C = ui::LineColumn;
using Books = std::shared_ptr<kit::CompanyBooks>;

namespace {

// The saved document a screen shows, by its id; none while it shows none.
template <class Screen> std::optional<QString> savedId(ui::ScreenController *screen) {
    auto *own = qobject_cast<Screen *>(screen);
    if (!own || !own->saved)
        return std::nullopt;
    return own->saved->id;
}

ui::ScreenController *newJournal(const Books &books) {
    return new ui::JournalEntryController(books);
}

ui::ScreenController *newSale(const Books &books) {
    return new ui::InvoiceController(books, S::InvoiceKind::sale, false);
}

ui::ScreenController *newTransfer(const Books &books) {
    return new ui::StockVoucherController(books, S::StockVoucherKind::transfer);
}

// Two balanced lines set, then a description typed.
void fillJournal(ui::ScreenController *screen) {
    auto *entry = qobject_cast<ui::JournalEntryController *>(screen);
    ASSERT_TRUE(entry);
    const QList<S::AccountInfo> accounts = entry->books->accounts();
    entry->draft.lines = {draftLine(accounts, "a21", "250", "0"), draftLine(accounts, "a11", "0", "250")};
    entry->refreshFields();
    QTest::mouseClick(entry->descriptionField, Qt::LeftButton);
    typeText(entry->descriptionField, u"March"_s);
}

// The nails and their quantity typed into the first line of a lines screen.
void typeNails(ui::LinesController *screen) {
    QLineEdit *code = screen->textField(C::code, 0);
    ASSERT_TRUE(code);
    code->setFocus();
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*screen, C::quantity, 0));
    typeAndPress(u"1"_s);
}

void fillSale(ui::ScreenController *screen) {
    auto *sale = qobject_cast<ui::InvoiceController *>(screen);
    ASSERT_TRUE(sale);
    typeNails(sale);
}

// The second store, then the nails and their quantity, typed from the date on.
void fillTransfer(ui::ScreenController *screen) {
    auto *transfer = qobject_cast<ui::StockVoucherController *>(screen);
    ASSERT_TRUE(transfer);
    transfer->dateField->setFocus();
    tabIntoCell(*transfer, {C::code, 0}, {{transfer->toStoreField, u"2"_s}});
    typeAndPress(u"A1"_s);
    ASSERT_TRUE(reaches(*transfer, C::quantity, 0));
    typeAndPress(u"5"_s);
}

struct Kind {
    const char *name;
    std::string post; // the path of the create below the company
    std::string saved;
    QString id;
    ui::ScreenController *(*make)(const Books &);
    void (*fill)(ui::ScreenController *);
    std::optional<QString> (*shown)(ui::ScreenController *);
};

const std::vector<Kind> &kinds() {
    static const std::vector<Kind> all = {
        {"journal", "/journals", journalJson("j1", 1, "draft"), u"j1"_s, newJournal, fillJournal,
         savedId<ui::JournalEntryController>},
        {"sale", "/invoices", savedInvoice("n1", "sale", 27), u"n1"_s, newSale, fillSale,
         savedId<ui::InvoiceController>},
        {"transfer", "/stock/vouchers", stockVoucher("v1", "transfer", 7), u"v1"_s, newTransfer, fillTransfer,
         savedId<ui::StockVoucherController>},
    };
    return all;
}

ui::ScreenController *newPurchase(const Books &books) {
    return new ui::InvoiceController(books, S::InvoiceKind::purchase, false);
}

ui::ScreenController *newQuotation(const Books &books) {
    return new ui::OrderController(books, S::OrderKind::quotation);
}

// The supplier, then the nails.
void fillPurchase(ui::ScreenController *screen) {
    auto *purchase = qobject_cast<ui::InvoiceController *>(screen);
    ASSERT_TRUE(purchase);
    purchase->partyField->setFocus();
    typeAndPress(u"2.1"_s, Qt::Key_Return);
    ASSERT_TRUE(purchase->draft.party);
    typeNails(purchase);
}

void fillQuotation(ui::ScreenController *screen) {
    auto *quotation = qobject_cast<ui::OrderController *>(screen);
    ASSERT_TRUE(quotation);
    typeNails(quotation);
}

// The field a user types a note into, and the state label, of each kind.
template <class Screen> QLineEdit *notesOf(ui::ScreenController *screen) {
    return qobject_cast<Screen *>(screen)->notesField;
}

QLineEdit *descriptionOf(ui::ScreenController *screen) {
    return qobject_cast<ui::JournalEntryController *>(screen)->descriptionField;
}

ui::ScreenController *newReceipt(const Books &books) {
    return new ui::VoucherController(books, S::VoucherKind::receipt);
}

void fillReceipt(ui::ScreenController *screen) {
    auto *receipt = qobject_cast<ui::VoucherController *>(screen);
    ASSERT_TRUE(receipt);
    typeCashReceipt(*receipt);
}

const Kind &receiptKind() {
    static const Kind receipt{"receipt",
                              "/vouchers",
                              cashReceipt,
                              u"v1"_s,
                              newReceipt,
                              fillReceipt,
                              savedId<ui::VoucherController>};
    return receipt;
}

// A kind with the field a user types a note into.
struct Noted {
    Kind kind;
    QLineEdit *(*notes)(ui::ScreenController *);
};

const std::vector<Noted> &noted() {
    static const std::vector<Noted> all = {
        {kinds()[0], descriptionOf},
        {kinds()[1], notesOf<ui::InvoiceController>},
        {kinds()[2], notesOf<ui::StockVoucherController>},
        {{"quotation", "/orders", order("o1", "quotation", 15), u"o1"_s, newQuotation, fillQuotation,
          savedId<ui::OrderController>},
         notesOf<ui::OrderController>},
        {receiptKind(), notesOf<ui::VoucherController>},
    };
    return all;
}

// Each way a user starts a save.
enum class SaveWay { key, f2, toolbar, menu };

const char *named(SaveWay way) {
    switch (way) {
    case SaveWay::key:
        return "Ctrl+S";
    case SaveWay::f2:
        return "F2";
    case SaveWay::toolbar:
        return "the toolbar";
    case SaveWay::menu:
        break;
    }
    return "the menu";
}

QJsonObject jsonOf(const std::string &text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// What the user does while the save is on its way; the last closes after a refused save.
enum class Then { switchLanguage, escape, close, quit, closeRefused };

const char *named(Then then) {
    switch (then) {
    case Then::switchLanguage:
        return "switch";
    case Then::escape:
        return "escape";
    case Then::close:
        return "close";
    case Then::quit:
        return "quit";
    case Then::closeRefused:
        break;
    }
    return "close after a refusal";
}

} // namespace

class SaveOnItsWayTest : public BothLanguages {
protected:
    std::unique_ptr<StockBooks> company;
    QSettings settings{u"AccountingClientTests"_s, u"saveOnItsWay"_s};
    std::unique_ptr<ui::AppController> app;
    int ends = 0;

    // The create of the path is answered with `reply` once `gate` opens; `reached` tells it came.
    std::mutex mutex;
    std::string held;
    std::string updated = "{}";
    ScriptedReply reply = ScriptedReply::empty(204);
    std::atomic<bool> reached = false;
    testing_support::ServerGate gate{false};

    void SetUp() override {
        BothLanguages::SetUp();
        settings.clear();
        ReportBooks::Setup setup = tradingCompany();
        setup.permissions += {u"journals.view"_s, u"journals.edit"_s, u"treasury.vouchers"_s};
        setup.moreAccounts += customerAccount;
        company = std::make_unique<StockBooks>(setup);
        // A receipt's default accounts and its customer's balance and branches.
        company->data.reply("GET " + stockBase + "/default-accounts",
                            ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                                     R"({"key":"chequesInSafe","accountId":"a12"},)"
                                                     R"({"key":"postDatedCheques","accountId":"a12"}])"));
        company->data.reply("GET " + stockBase + "/accounts/p1/balance",
                            ScriptedReply::json(200, R"({"balance":"-250","creditLimit":"1000"})"));
        company->data.reply("GET " + stockBase + "/accounts/p1/branches", ScriptedReply::json(200, "[]"));
        company->answer(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                std::lock_guard lock(mutex);
                // An update of what the held create saved takes the same answer.
                if (request.method == "PUT" && !held.empty() && request.path.rfind(held + '/', 0) == 0)
                    return ScriptedReply::json(200, updated);
                if (request.method != "POST" || request.path != held)
                    return std::nullopt;
                return testing_support::heldAt(reply, gate, reached);
            });
    }
    void TearDown() override {
        gate.open();
        app.reset();
        settleEvents();
        company.reset();
        BothLanguages::TearDown();
    }

    // The shell open on the company with a new document of the kind in its one tab, filled in.
    ui::ScreenController *openFilled(const Kind &kind) {
        app = std::make_unique<ui::AppController>(&settings);
        app->endProgram = [this] { ++ends; };
        app->start();
        app->openCompany(company->data.books);
        spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
        app->main->resize(1240, 780);
        settleLayout(app->main);
        ui::ScreenController *screen = kind.make(company->data.books);
        app->push(screen, std::nullopt);
        spinUntil([&] { return !screen->isBusy; }, 5000);
        idle(*screen);
        kind.fill(screen);
        return screen;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(app->main);
        QTest::keyClick(app->main, Qt::Key(key), modifiers);
    }
    void saveBy(SaveWay way) {
        switch (way) {
        case SaveWay::key:
            press(Qt::Key_S, Qt::ControlModifier);
            break;
        case SaveWay::f2:
            press(Qt::Key_F2);
            break;
        case SaveWay::toolbar: {
            auto *button = app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.save"_s);
            ASSERT_TRUE(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case SaveWay::menu: {
            const QString text = kit::Texts::shared()(u"action.save"_s);
            for (QMenu *menu : app->menuBar()->findChildren<QMenu *>())
                for (QAction *action : menu->actions())
                    if (QString(action->text()).remove(u'&') == text) {
                        ASSERT_TRUE(action->isEnabled());
                        action->trigger();
                        return;
                    }
            FAIL() << "no Save in the menus";
        }
        }
    }
    // A save started `way`, the server holding the create until `gate` opens.
    void saveHeld(const Kind &kind, ScriptedReply answer, SaveWay way = SaveWay::key) {
        {
            std::lock_guard lock(mutex);
            held = stockBase + kind.post;
            reply = std::move(answer);
        }
        reached = false;
        gate.shut();
        saveBy(way);
        spinUntil([&] { return reached.load(); }, 5000);
    }
    int creates(const Kind &kind) const { return company->count("POST", kind.post); }
    size_t puts() const {
        const std::vector<std::string> sent = company->data.sent();
        return std::count_if(sent.begin(), sent.end(),
                             [](const std::string &line) { return line.rfind("PUT ", 0) == 0; });
    }
};
UI_BOTH_LANGUAGES(SaveOnItsWayTest);

// A close waits for the save on its way and holds the one leave check: a second close meanwhile changes
// nothing and says why on the top screen.
TEST_P(SaveOnItsWayTest, ASecondLeaveCheckWhileACloseWaitsForTheSaveSaysWhy) {
    const Kind &kind = kinds().front();
    ui::ScreenController *screen = openFilled(kind);
    saveHeld(kind, ScriptedReply::json(200, kind.saved));
    ASSERT_TRUE(reached) << "the create is on its way";
    press(Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    ASSERT_EQ(app->topScreen(), screen) << "the close waits for the save";
    press(Qt::Key_W, Qt::ControlModifier);
    const QString waits = errorText("client.leaveWaits");
    spinUntil([&] { return screen->message->text() == waits; }, 3000);
    EXPECT_EQ(app->topScreen(), screen);
    EXPECT_EQ(screen->message->text(), waits);
    saveScreenshot(app->main, u"leave-waits"_s);
    gate.open();
    spinUntil([&] { return app->tab && app->tab->trail.isEmpty(); }, 5000);
    EXPECT_TRUE(app->tab && app->tab->trail.isEmpty()) << "the first close ends once the save did";
}

TEST_P(SaveOnItsWayTest, TheScreenInViewTakesTheAnswerOfASaveMadeBeforeWhatTheUserDidNext) {
    for (const Kind &kind : kinds()) {
        for (const Then then :
             {Then::switchLanguage, Then::escape, Then::close, Then::quit, Then::closeRefused}) {
            SCOPED_TRACE(std::string(kind.name) + ", then " + named(then));
            ui::ScreenController *screen = openFilled(kind);
            const QPointer<ui::ScreenController> alive(screen);
            ASSERT_TRUE(screen->hasUnsavedChanges());
            const int sentBefore = creates(kind);
            const size_t putsBefore = puts();
            saveHeld(kind, then == Then::closeRefused ? ScriptedReply::error(400, "server.refused")
                                                      : ScriptedReply::json(200, kind.saved));
            ASSERT_TRUE(reached) << "the create is on its way";
            if (then == Then::switchLanguage) {
                // New's button stands as the user saw it: a click on it waits its turn behind the save.
                const auto *fresh =
                    app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.new"_s);
                ASSERT_TRUE(fresh);
                EXPECT_TRUE(fresh->isEnabled());
                saveScreenshot(app->main, u"saving-"_s + QString::fromLatin1(kind.name));
            }
            const kit::Language before = kit::Texts::shared().language();
            switch (then) {
            case Then::switchLanguage:
                press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                // The whole window waits with the screen for the save's answer.
                ASSERT_EQ(kit::Texts::shared().language(), before);
                break;
            case Then::escape:
                press(Qt::Key_Escape);
                break;
            case Then::close:
            case Then::closeRefused:
                press(Qt::Key_W, Qt::ControlModifier);
                break;
            case Then::quit:
                press(Qt::Key_Q, Qt::ControlModifier);
                break;
            }
            settleEvents();
            EXPECT_FALSE(shell_testing::shownAlert()) << "no question about a save on its way";
            gate.open();
            switch (then) {
            case Then::switchLanguage: {
                spinUntil(
                    [&] {
                        return kit::Texts::shared().language() == before.other() && app->topScreen() &&
                               kind.shown(app->topScreen()) == kind.id;
                    },
                    5000);
                EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "switched once the save ended";
                ui::ScreenController *inView = app->topScreen();
                ASSERT_TRUE(inView);
                EXPECT_EQ(kind.shown(inView), kind.id) << "the screen in view holds the saved document";
                EXPECT_EQ(inView->layoutDirection(), ui::interfaceDirection()) << "in the new language";
                EXPECT_FALSE(inView->hasUnsavedChanges());
                idle(*inView);
                saveScreenshot(app->main, u"saved-through-switch-"_s + QString::fromLatin1(kind.name));
                press(Qt::Key_S, Qt::ControlModifier);
                idle(*app->topScreen());
                EXPECT_EQ(creates(kind) - sentBefore, 1) << "a second save sends nothing new";
                EXPECT_EQ(puts(), putsBefore);
                press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                awaitLanguage(before);
                ASSERT_EQ(kit::Texts::shared().language(), before);
                break;
            }
            case Then::escape:
                // Nothing to discard: the screen goes on to the saved document.
                spinUntil([&] { return !alive || (kind.shown(screen) == kind.id && !screen->isBusy); }, 5000);
                if (!alive) {
                    ADD_FAILURE() << "Escape closed the screen instead of leaving the saved document";
                    break;
                }
                EXPECT_EQ(kind.shown(screen), kind.id);
                EXPECT_EQ(app->topScreen(), screen);
                EXPECT_FALSE(screen->hasUnsavedChanges());
                EXPECT_FALSE(shell_testing::shownAlert());
                break;
            case Then::close:
                spinUntil([&] { return app->tab && app->tab->trail.isEmpty(); }, 5000);
                EXPECT_TRUE(app->tab && app->tab->trail.isEmpty()) << "the saved screen closed";
                EXPECT_FALSE(shell_testing::shownAlert());
                break;
            case Then::quit:
                spinUntil([&] { return ends == 1; }, 5000);
                EXPECT_EQ(ends, 1) << "the program ends once the save did";
                EXPECT_FALSE(shell_testing::shownAlert());
                break;
            case Then::closeRefused: {
                // Refused, the draft is still unsaved: the question comes once the answer did, and Discard
                // closes the screen without sending anything more.
                ui::Alert *alert = shell_testing::waitForAlert();
                ASSERT_TRUE(alert);
                EXPECT_FALSE(screen->isBusy);
                EXPECT_EQ(alert->messageLabel()->text(), screen->unsavedQuestion());
                saveScreenshot(alert, u"refused-then-closed-"_s + QString::fromLatin1(kind.name));
                QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton);
                spinUntil([&] { return app->tab && app->tab->trail.isEmpty(); }, 5000);
                EXPECT_TRUE(app->tab && app->tab->trail.isEmpty());
                break;
            }
            }
            EXPECT_EQ(creates(kind) - sentBefore, 1);
            ends = 0;
            app.reset();
            settleEvents();
        }
    }
}

// What is given while a save is on its way, however the save was started, meets the screen as the save's
// answer leaves it: typed alone it meets the saved document, read only, and nothing more goes; an Edit
// given first opens the saved document, the typing goes into it and the next save updates it.
TEST_P(SaveOnItsWayTest, WhatIsGivenDuringTheSaveMeetsTheSavedDocumentAsGivenAfterItsAnswer) {
    const QString typed = u"typed on"_s;
    const SaveWay ways[] = {SaveWay::key, SaveWay::f2, SaveWay::toolbar, SaveWay::menu};
    int turn = 0;
    for (const Noted &each : noted()) {
        for (const bool editFirst : {false, true}) {
            const Kind &kind = each.kind;
            const SaveWay way = ways[turn++ % 4];
            SCOPED_TRACE(std::string(kind.name) + ", saved by " + named(way) +
                         (editFirst ? ", Edit first" : ""));
            ui::ScreenController *screen = openFilled(kind);
            {
                std::lock_guard lock(mutex);
                updated = kind.saved;
            }
            const size_t putsBefore = puts();
            const int createsBefore = creates(kind);
            saveHeld(kind, ScriptedReply::json(200, kind.saved), way);
            ASSERT_TRUE(reached);
            // Edit's key as a keyboard gives it: to the field with the focus.
            if (editFirst)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
            QLineEdit *notes = each.notes(screen);
            QTest::mouseClick(notes, Qt::LeftButton);
            QTest::keyClick(notes, Qt::Key_End);
            QTest::keyClicks(notes, typed);
            EXPECT_FALSE(notes->text().endsWith(typed)) << "nothing goes into the draft being saved";
            gate.open();
            spinUntil([&] { return kind.shown(screen) == kind.id && !ui::InputGate::keeps(*screen); }, 5000);
            idle(*screen);
            ASSERT_EQ(kind.shown(screen), kind.id);
            EXPECT_EQ(notes->text().endsWith(typed), editFirst);
            EXPECT_EQ(screen->hasUnsavedChanges(), editFirst);
            press(Qt::Key_S, Qt::ControlModifier);
            idle(*screen);
            EXPECT_EQ(creates(kind) - createsBefore, 1);
            ASSERT_EQ(puts() - putsBefore, editFirst ? 1U : 0U);
            if (editFirst) {
                const QByteArray sent =
                    QJsonDocument(company->body("PUT", "/" + kind.id.toStdString())).toJson();
                EXPECT_TRUE(sent.contains(typed.toUtf8())) << "the update carries the typing";
                EXPECT_FALSE(screen->hasUnsavedChanges());
            }
            app.reset();
            settleEvents();
        }
    }
}

TEST_P(SaveOnItsWayTest, ExpensesOpenForTypingOnlyWhileNoSaveIsOnItsWay) {
    const Kind purchase{"purchase",  "/invoices",  savedInvoice("n2", "purchase", 28), u"n2"_s,
                        newPurchase, fillPurchase, savedId<ui::InvoiceController>};
    ui::ScreenController *screen = openFilled(purchase);
    auto *invoice = qobject_cast<ui::InvoiceController *>(screen);
    ASSERT_TRUE(invoice);
    {
        const std::optional<ui::Command> expenses = command(*screen, u"expenses"_s);
        ASSERT_TRUE(expenses);
        EXPECT_TRUE(expenses->isEnabled()) << "while editing";
    }
    saveHeld(purchase, ScriptedReply::json(200, purchase.saved));
    ASSERT_TRUE(reached);
    const std::optional<ui::Command> expenses = command(*screen, u"expenses"_s);
    ASSERT_TRUE(expenses);
    EXPECT_FALSE(expenses->isEnabled()) << "rows typed now could not be taken";
    // Shown all the same, the sheet takes no rows.
    invoice->showExpenses();
    auto *sheet = openSheet<ui::ExpensesView>(*screen);
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isEditing);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !ui::presentsSheet(screen); }, 3000);
    gate.open();
    spinUntil([&] { return purchase.shown(screen) == purchase.id && !screen->isBusy; }, 5000);
}

// What a user types while a save the server will refuse is on its way, and what the next save then sends.
struct SaveAnywayCase {
    const char *name;
    const Kind &kind;
    int status;
    const char *refusal;
    QString approval; // the flag of the confirmed send
    void (*type)(ui::ScreenController *);
    bool (*kept)(ui::ScreenController *); // the typing is still in the draft
    bool confirm;
};

// Line 1's quantity raised to 3: a higher total than the question was about.
void typeHigherQuantity(ui::ScreenController *screen) {
    auto *sale = qobject_cast<ui::InvoiceController *>(screen);
    ASSERT_TRUE(sale);
    QLineEdit *quantity = sale->textField(C::quantity, 0);
    ASSERT_TRUE(quantity);
    quantity->setFocus();
    typeAndPress(u"3"_s);
}

bool keepsHigherQuantity(ui::ScreenController *screen) {
    auto *sale = qobject_cast<ui::InvoiceController *>(screen);
    return sale && !sale->draft.lines.isEmpty() && sale->draft.lines.first().quantity.toString() == u"3"_s;
}

void typeReceiptNotes(ui::ScreenController *screen) {
    QLineEdit *notes = notesOf<ui::VoucherController>(screen);
    notes->setFocus();
    QTest::mouseClick(notes, Qt::LeftButton);
    QTest::keyClicks(notes, u"call first"_s);
}

bool keepsReceiptNotes(ui::ScreenController *screen) {
    return notesOf<ui::VoucherController>(screen)->text() == u"call first"_s;
}

// "Save anyway" asks once and approves what its question was about: confirmed, the refused request goes
// again with the approval alone added, under its request id, whatever was typed while it was on its way.
// That typing waits behind the question, as typed once it was answered: confirmed, it meets the saved
// document, read only, and nothing more goes; declined, it goes into the draft, the tab marked unsaved.
TEST_P(SaveOnItsWayTest, SaveAnywayAsksOnceApprovesTheRefusedRequestAndGivesWhatWasTypedAfterItsAnswer) {
    const Kind &sale = kinds()[1];
    const Kind &receipt = receiptKind();
    const std::vector<SaveAnywayCase> cases = {
        {"sale, confirmed", sale, 422, "invoice.overCreditLimit", u"allowOverLimit"_s, typeHigherQuantity,
         keepsHigherQuantity, true},
        {"sale, declined", sale, 422, "invoice.overCreditLimit", u"allowOverLimit"_s, typeHigherQuantity,
         keepsHigherQuantity, false},
        {"receipt, confirmed", receipt, 409, "cheque.repeated", u"allowRepeatedCheques"_s, typeReceiptNotes,
         keepsReceiptNotes, true},
        {"receipt, declined", receipt, 409, "cheque.repeated", u"allowRepeatedCheques"_s, typeReceiptNotes,
         keepsReceiptNotes, false},
    };
    for (const SaveAnywayCase &each : cases) {
        SCOPED_TRACE(each.name);
        const std::string create = stockBase + each.kind.post;
        const std::string update = create + '/' + each.kind.id.toStdString();
        company->answer([this, create, update, saved = each.kind.saved, approval = each.approval,
                         status = each.status, refusal = std::string(each.refusal)](
                            const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.method == "PUT" && request.path == update)
                return ScriptedReply::json(200, saved);
            if (request.method != "POST" || request.path != create)
                return std::nullopt;
            if (jsonOf(request.body).value(approval).toBool())
                return ScriptedReply::json(200, saved);
            return testing_support::heldAt(ScriptedReply::error(status, refusal), gate, reached);
        });
        ui::ScreenController *screen = openFilled(each.kind);
        const int before = creates(each.kind);
        const size_t putsBefore = puts();
        reached = false;
        gate.shut();
        press(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return reached.load(); }, 5000);
        ASSERT_TRUE(reached) << "the create is on its way";
        each.type(screen);
        gate.open();
        ui::Alert *alert = shell_testing::waitForAlert();
        ASSERT_TRUE(alert) << "the question";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert)) << "a click reaches it";
        EXPECT_EQ(alert->messageLabel()->text(), errorText(each.refusal));
        if (each.confirm)
            saveScreenshot(alert, u"save-anyway-question-"_s + QString::fromLatin1(each.kind.name));
        QTest::mouseClick(alert->buttons().at(each.confirm ? 1 : 0), Qt::LeftButton);
        spinUntil([&] { return !shell_testing::shownAlert(); }, 3000);
        const int sends = each.confirm ? 2 : 1;
        spinUntil([&] { return creates(each.kind) - before == sends && !screen->isBusy; }, 5000);
        idle(*screen);
        EXPECT_FALSE(shell_testing::shownAlert()) << "asked once";
        std::vector<QJsonObject> sent;
        for (const testing_support::RecordedRequest &request : company->data.server.requests())
            if (request.method == "POST" && request.path == create)
                sent.push_back(jsonOf(request.body));
        ASSERT_EQ(sent.size(), size_t(before + sends));
        const QJsonObject refused = sent[size_t(before)];
        EXPECT_FALSE(refused.value(each.approval).toBool());
        EXPECT_FALSE(refused.value(u"clientRequestId"_s).toString().isEmpty());
        if (each.confirm) {
            const QJsonObject &confirmed = sent.back();
            EXPECT_TRUE(confirmed.value(each.approval).toBool());
            QJsonObject asked = refused;
            QJsonObject approved = confirmed;
            asked.remove(each.approval);
            approved.remove(each.approval);
            EXPECT_EQ(approved, asked) << "the refused request, the approval alone added";
            EXPECT_EQ(each.kind.shown(screen), each.kind.id) << "the saved document is taken";
        } else {
            EXPECT_EQ(each.kind.shown(screen), std::nullopt);
        }
        spinUntil([&] { return !ui::InputGate::keeps(*screen); }, 3000);
        idle(*screen);
        EXPECT_EQ(each.kept(screen), !each.confirm) << "the typing meets the document the answer left";
        EXPECT_EQ(screen->hasUnsavedChanges(), !each.confirm);
        if (!each.confirm)
            spinUntil([&] { return !app->tabs.isEmpty() && app->tabs.first()->isUnsaved; }, 3000);
        ASSERT_FALSE(app->tabs.isEmpty());
        EXPECT_EQ(app->tabs.first()->isUnsaved, !each.confirm) << "the tab is marked changed";
        saveScreenshot(app->main, u"save-anyway-typed-after-"_s +
                                      QString::fromLatin1(each.name).replace(u' ', u'-').remove(u','));
        if (each.confirm) {
            press(Qt::Key_S, Qt::ControlModifier);
            idle(*screen);
            EXPECT_EQ(puts(), putsBefore) << "nothing was typed into the saved document";
        }
        idle(*screen);
        EXPECT_EQ(creates(each.kind) - before, sends) << "no create after the question";
        app.reset();
        settleEvents();
    }
}

// The approved send refused again: asked once, the refusal stands as the save's failure on the message line,
// in the language in force; the document stays open, unsaved, for the user to mend.
TEST_P(SaveOnItsWayTest, AnApprovedSendRefusedAgainIsSaidOnceAndAsksNoMore) {
    const struct {
        const Kind &kind;
        int status;
        const char *refusal;
    } cases[] = {{kinds()[1], 422, "invoice.overCreditLimit"}, {receiptKind(), 409, "cheque.repeated"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.kind.name);
        const std::string create = stockBase + each.kind.post;
        company->answer([create, status = each.status, refusal = std::string(each.refusal)](
                            const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.method != "POST" || request.path != create)
                return std::nullopt;
            return ScriptedReply::error(status, refusal);
        });
        ui::ScreenController *screen = openFilled(each.kind);
        const int before = creates(each.kind);
        press(Qt::Key_S, Qt::ControlModifier);
        ui::Alert *alert = shell_testing::waitForAlert();
        ASSERT_TRUE(alert) << "the question";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
        QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton); // Save anyway
        spinUntil([&] { return creates(each.kind) - before == 2 && !screen->isBusy; }, 5000);
        idle(*screen);
        EXPECT_EQ(creates(each.kind) - before, 2) << "the approved send went";
        EXPECT_FALSE(shell_testing::shownAlert()) << "asked once";
        EXPECT_EQ(screen->message->text(), errorText(each.refusal)) << "said as the save's failure";
        EXPECT_TRUE(textInView(screen->message));
        EXPECT_EQ(each.kind.shown(screen), std::nullopt) << "nothing saved";
        EXPECT_TRUE(screen->hasUnsavedChanges()) << "the document stays the user's";
        saveScreenshot(app->main, u"save-anyway-refused-again-"_s + QString::fromLatin1(each.kind.name));
        app.reset();
        settleEvents();
    }
}
