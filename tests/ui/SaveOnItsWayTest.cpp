// A save on its way through what the user does meanwhile, on each kind of document screen that saves, with
// the server's answer held until the test lets it go: a live language switch leaves the screen in view on
// the saved document and a second save sends nothing; Escape asks nothing and leaves the saved document;
// closing the tab and quitting ask no question about a save on its way, close a saved screen and ask about
// one whose save was refused; a second close meanwhile says why it waits. Typing during the save stays,
// unsaved, under the saved document's state, and is sent as an update only while the saved version may
// still be edited; a sheet whose rows the save could not take does not open for typing.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/invoices/ExpensesView.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"
#include "ui/JournalSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/StockSupport.h"

#include <QJsonObject>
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

template <class Screen> QString stateOf(ui::ScreenController *screen) {
    return qobject_cast<Screen *>(screen)->status->text();
}

template <class Screen> QLineEdit *numberOf(ui::ScreenController *screen) {
    return qobject_cast<Screen *>(screen)->numberField;
}

// A kind typed over while its save is on its way: the answer the save gets, a version the screen lets the
// user edit or one it does not, both with the number `saved`; the update's body holds the document under
// `wrapped`, with the saved number, or with none where an edit sends none unless one is typed (a journal
// entry keeps its own).
struct TypedOver {
    Kind kind;
    QLineEdit *(*notes)(ui::ScreenController *);
    QString (*state)(ui::ScreenController *);
    std::string editable;
    std::string locked;
    QLineEdit *(*number)(ui::ScreenController *);
    int saved;
    const char *wrapped;
    bool sendsNumber;
};

const std::vector<TypedOver> &typedOver() {
    static const std::vector<TypedOver> all = {
        {kinds()[0], descriptionOf, stateOf<ui::JournalEntryController>, journalJson("j1", 1, "draft"),
         journalJson("j1", 1, "draft", "standard", "USD"), numberOf<ui::JournalEntryController>, 7, "journal",
         false},
        {kinds()[1], notesOf<ui::InvoiceController>, stateOf<ui::InvoiceController>,
         savedInvoice("n1", "sale", 27),
         savedInvoice("n1", "sale", 27, "posted", 1,
                      R"("electronic":{"state":"sent","number":"E-1","isTotal":false},)"),
         numberOf<ui::InvoiceController>, 27, "invoice", true},
        {kinds()[2], notesOf<ui::StockVoucherController>, stateOf<ui::StockVoucherController>,
         stockVoucher("v1", "transfer", 7), stockVoucher("v1", "transfer", 7, "voided"),
         numberOf<ui::StockVoucherController>, 7, "voucher", true},
        {{"quotation", "/orders", order("o1", "quotation", 15), u"o1"_s, newQuotation, fillQuotation,
          savedId<ui::OrderController>},
         notesOf<ui::OrderController>,
         stateOf<ui::OrderController>,
         order("o1", "quotation", 15),
         order("o1", "quotation", 15, "voided"),
         numberOf<ui::OrderController>,
         15,
         "order",
         true},
    };
    return all;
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
        setup.permissions += {u"journals.view"_s, u"journals.edit"_s};
        company = std::make_unique<StockBooks>(setup);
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
    // Ctrl+S, the server holding the create until `gate` opens.
    void saveHeld(const Kind &kind, ScriptedReply answer) {
        {
            std::lock_guard lock(mutex);
            held = stockBase + kind.post;
            reply = std::move(answer);
        }
        reached = false;
        gate.shut();
        press(Qt::Key_S, Qt::ControlModifier);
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
            ASSERT_TRUE(screen->hasUnsavedChanges());
            const int sentBefore = creates(kind);
            const size_t putsBefore = puts();
            saveHeld(kind, then == Then::closeRefused ? ScriptedReply::error(400, "server.refused")
                                                      : ScriptedReply::json(200, kind.saved));
            ASSERT_TRUE(reached) << "the create is on its way";
            if (then == Then::switchLanguage) {
                // New waits as well, and its button says so.
                const auto *fresh =
                    app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.new"_s);
                ASSERT_TRUE(fresh);
                EXPECT_FALSE(fresh->isEnabled());
                saveScreenshot(app->main, u"saving-"_s + QString::fromLatin1(kind.name));
            }
            const kit::Language before = kit::Texts::shared().language();
            switch (then) {
            case Then::switchLanguage:
                press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
                ASSERT_EQ(kit::Texts::shared().language(), before.other());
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
                spinUntil([&] { return app->topScreen() && kind.shown(app->topScreen()) == kind.id; }, 5000);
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
                ASSERT_EQ(kit::Texts::shared().language(), before);
                break;
            }
            case Then::escape:
                // Nothing to discard: the screen goes on to the saved document.
                spinUntil([&] { return kind.shown(screen) == kind.id && !screen->isBusy; }, 5000);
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

TEST_P(SaveOnItsWayTest, TypingDuringTheSaveStaysUnderTheSavedStateAndUpdatesOnlyAnEditableVersion) {
    const QString kept = u" typed on"_s;
    company->data.reply("GET " + orders + "/next-number", ScriptedReply::json(200, "31"));
    for (const TypedOver &each : typedOver()) {
        for (const bool editable : {true, false}) {
            const Kind &kind = each.kind;
            SCOPED_TRACE(std::string(kind.name) + (editable ? ", editable" : ", not editable"));
            ui::ScreenController *screen = openFilled(kind);
            const std::string answer = editable ? each.editable : each.locked;
            {
                std::lock_guard lock(mutex);
                updated = answer;
            }
            const size_t putsBefore = puts();
            const int createsBefore = creates(kind);
            saveHeld(kind, ScriptedReply::json(200, answer));
            ASSERT_TRUE(reached);
            QLineEdit *notes = each.notes(screen);
            notes->setFocus();
            QTest::mouseClick(notes, Qt::LeftButton);
            QTest::keyClick(notes, Qt::Key_End);
            QTest::keyClicks(notes, kept);
            gate.open();
            spinUntil([&] { return kind.shown(screen) == kind.id && !screen->isBusy; }, 5000);
            idle(*screen);
            ASSERT_EQ(kind.shown(screen), kind.id);
            EXPECT_TRUE(notes->text().endsWith(kept)) << "the typing stays";
            EXPECT_TRUE(screen->hasUnsavedChanges());
            const QString state = each.state(screen);
            EXPECT_NE(state, screen->t(u"journal.status.new")) << "the saved document's state";
            const QString number = QString::number(each.saved);
            EXPECT_EQ(each.number(screen)->text(), number) << "the saved document's number, not the proposal";
            const QString refusal = errorText("client.typingNotApplied");
            if (editable)
                EXPECT_NE(screen->message->text(), refusal);
            else
                EXPECT_EQ(screen->message->text(), refusal) << "the user is told";
            saveScreenshot(app->main, u"typed-over-"_s + QString::fromLatin1(kind.name) +
                                          (editable ? u""_s : u"-locked"_s));

            // The next save updates the version saved, or sends nothing and says why.
            press(Qt::Key_S, Qt::ControlModifier);
            idle(*screen);
            EXPECT_EQ(puts() - putsBefore, editable ? 1U : 0U);
            EXPECT_EQ(creates(kind) - createsBefore, 1);
            if (editable) {
                const QJsonObject sent = company->body("PUT", "/" + kind.id.toStdString())
                                             .value(QString::fromLatin1(each.wrapped))
                                             .toObject();
                ASSERT_FALSE(sent.isEmpty());
                if (each.sendsNumber)
                    EXPECT_EQ(sent.value(u"number"_s).toInt(), each.saved)
                        << "the update keeps the saved number";
                else
                    EXPECT_FALSE(sent.contains(u"number"_s)) << "the entry keeps its own number";
            }
            EXPECT_EQ(each.number(screen)->text(), number);
            if (!editable) {
                EXPECT_EQ(screen->message->text(), refusal);
                EXPECT_TRUE(notes->text().endsWith(kept)) << "nothing typed vanishes";
                EXPECT_TRUE(screen->hasUnsavedChanges());
                // Cancel asks before the typing goes, then shows the saved document in the same state.
                press(Qt::Key_Escape);
                ui::Alert *alert = shell_testing::waitForAlert();
                EXPECT_TRUE(alert) << "Cancel asks first";
                if (alert)
                    QTest::mouseClick(alert->buttons().at(1), Qt::LeftButton);
                spinUntil([&] { return !screen->hasUnsavedChanges() && !screen->isBusy; }, 5000);
                EXPECT_FALSE(notes->text().endsWith(kept));
                EXPECT_EQ(puts(), putsBefore);
            }
            EXPECT_FALSE(screen->hasUnsavedChanges());
            EXPECT_EQ(each.state(screen), state) << "the label read as the saved document's";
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

TEST_P(SaveOnItsWayTest, ADayMovedToAnotherYearDuringTheSaveKeepsThatYearsProposal) {
    const Kind &transfer = kinds()[2];
    ui::ScreenController *screen = openFilled(transfer);
    auto *voucher = qobject_cast<ui::StockVoucherController *>(screen);
    ASSERT_TRUE(voucher);
    ASSERT_TRUE(voucher->draft.date);
    const int year = voucher->draft.date->year() + 1;
    {
        std::lock_guard lock(mutex);
        updated = transfer.saved;
    }
    saveHeld(transfer, ScriptedReply::json(200, transfer.saved));
    ASSERT_TRUE(reached);
    voucher->dateField->setFocus();
    typeAndPress(u"15/01/"_s + QString::number(year));
    ASSERT_TRUE(voucher->draft.date && voucher->draft.date->year() == year);
    gate.open();
    spinUntil([&] { return transfer.shown(screen) == transfer.id && !screen->isBusy; }, 5000);
    idle(*screen);
    ASSERT_EQ(transfer.shown(screen), transfer.id);
    EXPECT_FALSE(voucher->draft.number) << "the saved number is last year's";
    EXPECT_EQ(voucher->numberField->text(), u"14"_s) << "the proposal for the new year";
    press(Qt::Key_S, Qt::ControlModifier);
    idle(*screen);
    const QJsonObject sent = company->body("PUT", "/v1").value(u"voucher"_s).toObject();
    ASSERT_FALSE(sent.isEmpty());
    // None lets the server give it; the field's proposal taken as it was left is the same.
    EXPECT_EQ(sent.value(u"number"_s).toInt(14), 14) << "not last year's number";
}
