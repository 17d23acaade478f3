// The receipt and payment voucher screens over the loopback server, typed with real keys.
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "AccountingUI/treasury/VoucherListController.h"
#include "core/Coding.h"
#include "support/HeldReplies.h"
#include "ui/FitSupport.h"
#include "ui/GridSupport.h"
#include "ui/ReportSupport.h"
#include "ui/TreasurySupport.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

using testing_support::ScriptedReply;

const std::string base = ReportBooks::base;

// A customer and a bank account beside the small chart.
ReportBooks::Setup company() {
    // The tests name these accounts by code: 3.1 is the customer p1 and 1.3 the bank. The void,
    // approve and report permissions go with the tests that run those commands.
    ReportBooks::Setup setup;
    setup.moreAccounts = customerAccount + bankAccount;
    setup.permissions = {u"treasury.vouchers"_s, u"treasury.void"_s, u"treasury.approve"_s,
                         u"reports.view"_s};
    return setup;
}

std::string voucher(const std::string &id, const std::string &kind, const std::string &status, int number,
                    const std::string &cheques = "[]", const std::string &lines = "[]") {
    return R"({"id":")" + id + R"(","version":1,"kind":")" + kind + R"(","status":")" + status +
           R"(","date":"2026-03-15","number":)" + std::to_string(number) +
           R"(,"branchId":"b1","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
           R"("total":"150.5","cashAmount":"100","cashAccount":{"id":"a11","code":"1.1","nameAr":"الصندوق",)"
           R"("nameEn":"Cash"},"otherAmount":"0","chequesAmount":"50.5","author":"Sam Carter",)"
           R"("createdAt":"2026-03-15T08:00:00Z","cheques":)" +
           cheques + R"(,"lines":)" + lines +
           R"(,"commissionPercent":"0","commission":"0","isCommissionTyped":false})";
}

// Returns a whole array holding one cheque, ready to be passed to voucher(). Its number 123
// differs from the 77 that openTypedReceipt() types, so a test can tell the server's cheque from
// the typed one.
std::string cheque(const std::string &id) {
    return R"([{"id":")" + id +
           R"(","voucherId":"v1","direction":"received","state":"open","number":"123",)"
           R"("dueDate":"2026-04-01","amount":"50.5","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل",)"
           R"("nameEn":"Amal Co"},"drawnOn":"Arab Bank","drawer":"Amal"}])";
}

// The one issued cheque a saved payment is paid with.
const std::string paid = R"([{"id":"q1","voucherId":"v5","direction":"issued","state":"open","number":"900",)"
                         R"("dueDate":"2026-04-01","amount":"50.5","party":{"id":"p1","code":"3.1",)"
                         R"("nameAr":"شركة الأمل","nameEn":"Amal Co"},"bank":{"id":"k1","code":"1.3",)"
                         R"("nameAr":"بنك الإسكان","nameEn":"Housing Bank"}}])";

// A saved payment waiting for approval, paid with that cheque.
S::VoucherView waitingPayment() {
    // Decoded from the same JSON the server replies with, so a voucher handed to the constructor
    // has the shape of one that was loaded.
    return api::decodeJson<S::VoucherView>(
        QByteArray::fromStdString(voucher("v5", "payment", "waiting", 5, paid)));
}

// Also reaches requests whose path goes on after /vouchers, such as the void of v5 and the update
// of v2.
QJsonObject lastBody(const ReportBooks &data, const std::string &method) {
    return lastBodyTo(data, method, "/vouchers");
}

// Counts recorded requests by the end of their path, so "/vouchers" counts creates but not
// "/vouchers/v5/approve". The length is compared first because the subtraction is unsigned and
// would wrap for a path shorter than the ending.
int requests(const ReportBooks &data, const std::string &method, const std::string &ending) {
    int n = 0;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method && request.path.size() >= ending.size() &&
            request.path.compare(request.path.size() - ending.size(), ending.size(), ending) == 0)
            ++n;
    return n;
}

} // namespace

// Opens a voucher screen on the scripted server and drives it by keys, clicks and commands.
// Questions the screen asks are collected in questions and answered from answers, so a test sets
// its answers before running the command that asks.
class VouchersTest : public TreasuryScreenTest<VoucherController> {
protected:
    VouchersTest() : TreasuryScreenTest(company()) {}

    void SetUp() override {
        // The base goes first; the replies to the voucher screen's reads are then in place before
        // a test opens a screen.
        TreasuryScreenTest::SetUp();
        replyVoucherReads(data);
    }

    // Without a saved voucher the screen asks the server for the newest of its kind and starts a
    // new one if there is none. With one, it shows that voucher.
    void open(S::VoucherKind kind, std::optional<S::VoucherView> saved = std::nullopt) {
        show(new VoucherController(data.books, kind, std::move(saved)), {1180, 760});
        // The three links come with the default accounts. Waiting for them as well as for the end
        // of loading keeps a test from typing before a cash amount can fill its account.
        testing_support::spinUntil([&] { return !screen->isBusy && screen->links.size() == 3; }, 3000);
        idle(*screen);
    }
    // A new receipt of 60 from the customer, 50 in cash and a cheque of 10 numbered 77 drawn on the Arab
    // Bank, the focus in the cheque's drawer.
    void openTypedReceipt() {
        open(S::VoucherKind::receipt);
        // A failed assertion leaves this helper alone, not the test that called it, so the tests
        // go on to check the state they need themselves.
        ASSERT_TRUE(screen->isEditing);
        typeReceiptUpToTheChequeAmount(*screen);
        enter(u"10"_s);
        enter(u"Arab"_s);
    }
};

TEST_P(VouchersTest, AReceiptIsTypedByKeyboardThroughItsChequesAndSavedFromTheNewestOne) {
    // Set before the screen opens, since opening is what reads the newest voucher. Tests that
    // leave this out start on a new voucher.
    data.reply("GET " + base + "/vouchers/step",
               ScriptedReply::json(200, voucher("v1", "receipt", "posted", 7, cheque("q1"))));
    open(S::VoucherKind::receipt);
    ASSERT_TRUE(screen->saved);
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->screenTitle(), screen->t(u"screen.receipts") + u" 7"_s);
    EXPECT_EQ(screen->place()->type, u"receiptVoucher"_s);
    EXPECT_EQ(screen->place()->id, u"v1"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.posted"));
    EXPECT_EQ(screen->chequeAccountLabel->text(), arabic() ? u"البنك العربي"_s : u"Arab Bank"_s);
    EXPECT_TRUE(screen->dateField->isReadOnly());
    // The cheque's amount, set against its column's trailing edge, stands apart from the bank beside it.
    EXPECT_EQ(crowdedColumns(screen->table, 0, 12), QStringList());
    saveScreenshot(screen, u"receipt-saved"_s);

    run(u"new"_s);
    // The number comes from the server after the command has run, hence the wait. It follows the 7
    // of the voucher shown before.
    testing_support::spinUntil([&] { return screen->numberLabel->text() == u"8"_s; }, 3000);
    EXPECT_EQ(screen->numberLabel->text(), u"8"_s) << "the number the server suggests";
    EXPECT_FALSE(screen->saved);
    EXPECT_EQ(screen->status->text(), screen->t(u"journal.status.new"));
    EXPECT_EQ(focused(), screen->dateField);

    // Eight digits are read as day, month and year: 15032026 is sent below as 2026-03-15.
    enter(u"15032026"_s);
    EXPECT_EQ(focused(), screen->referenceField);
    enter(u"R-1"_s);
    EXPECT_EQ(focused(), screen->centreField);
    // An empty entry leaves the field as it is and moves on, here past the optional centre.
    enter({});
    EXPECT_EQ(focused(), screen->totalField);
    enter(u"١٥٠٫٥"_s); // Arabic-Indic digits and the Arabic decimal separator
    EXPECT_EQ(screen->totalField->text(), u"150.500"_s);
    EXPECT_EQ(focused(), screen->partyField);
    typeText(screen->partyField, u"3.1"_s);
    EXPECT_TRUE(screen->partyField->popup->isVisible());
    QTest::keyClick(screen->partyField, Qt::Key_Tab);
    // The balance is read from the server once the party is committed, so it arrives some time
    // after Tab.
    testing_support::spinUntil([&] { return !screen->balanceLabel->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->balanceLabel->text(),
              screen->t(u"voucher.balance") + u": 250.000 "_s + screen->t(u"journal.credit"));
    EXPECT_EQ(focused(), screen->cashField);
    enter(u"100"_s);
    EXPECT_EQ(screen->cashAccountField->text(), u"1.1"_s) << "the main cash link fills an empty cash account";
    EXPECT_EQ(focused(), screen->cashAccountField);
    enter({});
    EXPECT_EQ(focused(), screen->otherField);
    enter({});
    EXPECT_EQ(focused(), screen->chequesField) << "no other amount, no account for it";
    // 100 in cash and 50.5 in cheques make the 150.5 typed as the total. An amount here is also
    // what leads the focus into the cheques table.
    enter(u"50.5"_s);

    // Into the cheques table, along its row, and a new row past its end.
    ASSERT_TRUE(screen->cellPosition(focused()));
    EXPECT_EQ(screen->cellPosition(focused())->column, VoucherController::Column::date);
    enter(u"01042026"_s);
    // A cheque's number is written left to right on the reading side, as the codes of every table are.
    EXPECT_EQ(focused()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(focused()->alignment() & Qt::AlignHorizontal_Mask, readingSide());
    enter(u"١٢٣"_s);
    // The editor is kept in a variable because the amount is typed in two parts, with the running
    // total checked in between, before Tab commits the cell.
    QLineEdit *amount = focused();
    typeText(amount, u"50"_s);
    EXPECT_EQ(screen->chequesTotal->text(), u"50.000"_s) << "the total follows every keystroke";
    typeText(amount, u".5"_s);
    QTest::keyClick(amount, Qt::Key_Tab);
    settleEvents();
    enter(u"Arab"_s);
    enter(u"Amal"_s);
    // Leaving the drawer of the last row opened a blank second row, so the draft holds two cheques
    // though one was typed.
    ASSERT_EQ(screen->draft.cheques.size(), 2);
    EXPECT_EQ(screen->cellPosition(focused()), (VoucherController::Cell{VoucherController::Column::date, 1}));
    QTest::keyClick(focused(), Qt::Key_Backtab);
    EXPECT_EQ(screen->cellPosition(focused()),
              (VoucherController::Cell{VoucherController::Column::drawer, 0}));
    // Goes back down to the blank row, from which an empty entry leaves the table.
    QTest::keyClick(focused(), Qt::Key_Down);
    enter({});
    EXPECT_EQ(focused(), screen->collectorField) << "an empty row ends the cheques";
    saveScreenshot(screen, u"receipt-new"_s);

    data.reply("POST " + base + "/vouchers",
               ScriptedReply::json(200, voucher("v2", "receipt", "waiting", 8, cheque("q2"))));
    run(u"save"_s);
    // The body shows what the typed text became: amounts without padding zeros, ISO dates,
    // accounts by their ids.
    const QJsonObject sent = lastBody(data, "POST");
    EXPECT_EQ(sent.value(u"date").toString(), u"2026-03-15"_s);
    EXPECT_EQ(sent.value(u"total").toString(), u"150.5"_s);
    EXPECT_EQ(sent.value(u"partyAccountId").toString(), u"p1"_s);
    EXPECT_EQ(sent.value(u"cashAccountId").toString(), u"a11"_s);
    EXPECT_EQ(sent.value(u"manualNumber").toString(), u"R-1"_s);
    const QJsonArray cheques = sent.value(u"cheques").toArray();
    // The blank second row is left out of what is sent.
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(cheques[0].toObject().value(u"number").toString(), u"123"_s);
    EXPECT_EQ(cheques[0].toObject().value(u"amount").toString(), u"50.5"_s);
    EXPECT_EQ(cheques[0].toObject().value(u"dueDate").toString(), u"2026-04-01"_s);
    EXPECT_EQ(cheques[0].toObject().value(u"drawnOn").toString(), u"Arab"_s);
    EXPECT_FALSE(sent.value(u"allowRepeatedCheques").toBool());
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->saved->id, u"v2"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.waiting"));
    EXPECT_TRUE(screen->message->text().isEmpty());
    saveScreenshot(screen, u"receipt-waiting"_s);

    // Edited again, the voucher is updated under a request identifier of its own.
    run(u"edit"_s);
    EXPECT_EQ(focused(), screen->dateField);
    testing_support::spinUntil([&] { return !screen->balanceLabel->text().isEmpty(); }, 3000);
    EXPECT_FALSE(screen->balanceLabel->text().isEmpty()) << "the balance is read again while editing";
    // Scripted before the save. This answer has no cheques; the checks below look at the request
    // and at the screen leaving its editing state.
    data.reply("PUT " + base + "/vouchers/v2",
               ScriptedReply::json(200, voucher("v2", "receipt", "waiting", 8)));
    screen->notesField->setFocus();
    typeText(screen->notesField, u"second"_s);
    run(u"save"_s);
    const QJsonObject update = lastBody(data, "PUT");
    // The update sends the version of the voucher it was made from beside the voucher itself, not
    // inside it.
    EXPECT_EQ(update.value(u"version").toInt(), 1);
    EXPECT_EQ(update.value(u"voucher").toObject().value(u"notes").toString(), u"second"_s);
    // A fresh identifier marks the update as a request of its own rather than a repeat of the
    // create.
    EXPECT_NE(update.value(u"voucher").toObject().value(u"clientRequestId").toString(),
              sent.value(u"clientRequestId").toString());
    EXPECT_FALSE(screen->isEditing);
}

TEST_P(VouchersTest, ARefusedAmountBlocksTheSaveAndARepeatedChequeIsAskedAboutOnce) {
    open(S::VoucherKind::receipt); // the kind has no voucher yet: a new one
    ASSERT_FALSE(screen->saved);
    ASSERT_TRUE(screen->isEditing);
    typeReceiptUpToTheChequeAmount(*screen);

    // Four decimals are no amount: Tab refuses them, and so does leaving the cell with the mouse.
    typeText(focused(), u"12.3456"_s);
    // Tab leaves the focus in the amount cell, with the reason on the message line.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(screen->message->text(), screen->t.error(kit::ServerError(u"client.amountInvalid"_s)));
    EXPECT_EQ(screen->cellPosition(focused())->column, VoucherController::Column::amount);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    settleEvents();
    // The click does take the focus away, and the refused text must survive it. Otherwise the user
    // would lose what has to be mended.
    EXPECT_EQ(screen->text(VoucherController::Column::amount, 0), u"12.3456"_s) << "kept as typed";
    EXPECT_EQ(screen->message->text(), screen->t.error(kit::ServerError(u"client.amountInvalid"_s)));
    run(u"save"_s);
    // Saving checks the cell again although the focus had left it, sends nothing and brings the
    // focus back to the amount, which is where the next entry goes.
    EXPECT_EQ(requests(data, "POST", "/vouchers"), 0) << "nothing is sent";
    EXPECT_EQ(screen->cellPosition(focused())->column, VoucherController::Column::amount);
    enter(u"10"_s);
    enter(u"Arab"_s);

    // The server says a cheque repeats: one question; declined, nothing more is sent.
    data.reply("POST " + base + "/vouchers", ScriptedReply::error(409, "cheque.repeated"));
    // One answer for the one question expected.
    answers = {false};
    run(u"save"_s);
    EXPECT_EQ(questions, QStringList{screen->t.error(kit::ServerError(u"cheque.repeated"_s))});
    EXPECT_EQ(requests(data, "POST", "/vouchers"), 1);
    EXPECT_TRUE(screen->isEditing);
    // The refusal was put as a question, so it is not left on the message line too.
    EXPECT_TRUE(screen->message->text().isEmpty());

    // Confirmed, the same voucher goes again with repeats allowed, and the server's answer stands.
    data.onRequest([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        // Answers just the create that allows repeats. One without the approval falls through to
        // the 409 set above and raises the question again.
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        if (request.method == "POST" && body.value(u"allowRepeatedCheques").toBool())
            return ScriptedReply::json(200, voucher("v3", "receipt", "waiting", 9));
        return std::nullopt;
    });
    answers = {true};
    run(u"save"_s);
    EXPECT_EQ(questions.size(), 2);
    // One create from the declined save, then two from this one: the first is refused again and
    // the second goes with the approval.
    EXPECT_EQ(requests(data, "POST", "/vouchers"), 3);
    EXPECT_TRUE(lastBody(data, "POST").value(u"allowRepeatedCheques").toBool());
    ASSERT_TRUE(screen->saved) << screen->message->text().toStdString();
    EXPECT_EQ(screen->saved->id, u"v3"_s);
    EXPECT_FALSE(screen->isEditing);
}

// Typing and Escape while a new voucher's create is on its way: Escape asks nothing and throws nothing
// away, and the typing meets the saved voucher once it is in, read only; an edit of it then updates the
// cheque the create saved rather than adding it a second time.
TEST_P(VouchersTest, TypingDuringItsCreateMeetsTheSavedVoucherAndEscapeDropsNothing) {
    openTypedReceipt();

    // The gate starts closed. It is shared between the test and the reply's callback, so it lives
    // as long as either still holds it.
    const auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply created = ScriptedReply::json(200, voucher("v2", "receipt", "waiting", 8, cheque("q2")));
    created.held = [gate] { gate->pass(); };
    data.reply("POST " + base + "/vouchers", created);
    // The command is run by hand because the save must stay pending while the test types; run() is
    // used where a command can be seen through to its end.
    std::optional<Command> save = command(*screen, u"save"_s);
    ASSERT_TRUE(save && save->isEnabled());
    QCoro::Task<void> saving = save->run();
    // The create must have reached the server before the typing starts, or the typing would fall
    // before the save instead of during it.
    testing_support::spinUntil([&] { return requests(data, "POST", "/vouchers") == 1; }, 5000);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    enter(u"typed meanwhile"_s);
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(questions, QStringList());
    EXPECT_EQ(screen->notesField->text(), QString()) << "nothing goes into the draft being saved";
    // Opened before the save is awaited. The reply waits at this gate, so awaiting first would
    // block.
    gate->open();
    testing_support::run(std::move(saving));
    // The gestures made during the save are kept and played once it is over. The checks wait until
    // none are kept, so that they see the effect of the typing.
    testing_support::spinUntil([&] { return !InputGate::keeps(*screen); }, 5000);
    idle(*screen);
    EXPECT_EQ(questions, QStringList());
    ASSERT_TRUE(screen->saved);
    EXPECT_EQ(screen->saved->id, u"v2"_s);
    EXPECT_FALSE(screen->isEditing) << "the saved voucher";
    EXPECT_EQ(screen->notesField->text(), QString()) << "nothing typed into it";
    run(u"edit"_s);
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    enter(u"typed meanwhile"_s);
    // Once the voucher is opened for editing the same click and text do go in, so the empty field
    // above came from its being read only.
    EXPECT_EQ(screen->notesField->text(), u"typed meanwhile"_s);
    EXPECT_EQ(screen->status->text(), screen->stateText(*screen->saved)) << "the saved voucher's state";

    data.reply("PUT " + base + "/vouchers/v2",
               ScriptedReply::json(200, voucher("v2", "receipt", "waiting", 8, cheque("q2"))));
    run(u"save"_s);
    // Still the one create from before: the second save went out as an update.
    EXPECT_EQ(requests(data, "POST", "/vouchers"), 1);
    const QJsonObject update = lastBody(data, "PUT").value(u"voucher").toObject();
    EXPECT_EQ(update.value(u"notes").toString(), u"typed meanwhile"_s);
    const QJsonArray cheques = update.value(u"cheques").toArray();
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(cheques[0].toObject().value(u"id").toString(), u"q2"_s) << "an update, not a second cheque";
    EXPECT_EQ(cheques[0].toObject().value(u"number").toString(), u"123"_s) << "the saved cheque's";
}

// While the create refused for a repeated cheque is on its way the user types on. "Save anyway" is asked
// once and approves what its question was about: the confirmed create is the refused one with the
// approval alone added, under its request id; what was typed meanwhile waits behind the question and meets
// the saved voucher, read only.
TEST_P(VouchersTest, SaveAnywayApprovesOnlyTheChequesItsQuestionWasAbout) {
    // The same save is tried with and without typing behind it, and both must send the same kind
    // of confirmed request.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "notes typed" : "nothing typed");
        openTypedReceipt();
        const auto gate = std::make_shared<testing_support::ServerGate>(false);
        const std::string saved = voucher("v2", "receipt", "posted", 8, cheque("q2"));
        // Gate and voucher are captured by value, since the handler is called while the save is
        // being run and must own what it uses.
        data.onRequest(
            [gate, saved](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                if (request.method != "POST" || !request.path.ends_with("/vouchers"))
                    return std::nullopt;
                const QJsonObject body =
                    QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
                if (body.value(u"allowRepeatedCheques"_s).toBool())
                    return ScriptedReply::json(200, saved);
                // The server finds a repeated cheque in whatever is sent without the approval.
                ScriptedReply refused = ScriptedReply::error(409, "cheque.repeated");
                // Just the refusal is held. The approved create is answered at once, so opening
                // the gate lets the whole save run through.
                refused.held = [gate] { gate->pass(); };
                return refused;
            });
        // More answers than the one question needs, so a second question would be answered as well
        // and show up in the count below.
        answers = {true, true, true};
        // The server's record runs on across the passes: the count is 0 in the first and 2 in the
        // second, and the indexes below start from it.
        const int posts = requests(data, "POST", "/vouchers");
        std::optional<Command> save = command(*screen, u"save"_s);
        ASSERT_TRUE(save && save->isEnabled());
        QCoro::Task<void> saving = save->run();
        testing_support::spinUntil([&] { return requests(data, "POST", "/vouchers") == posts + 1; }, 5000);
        if (typed) {
            QTest::mouseClick(screen->notesField, Qt::LeftButton);
            enter(u"typed meanwhile"_s);
        }
        gate->open();
        testing_support::run(std::move(saving));
        testing_support::spinUntil([&] { return !InputGate::keeps(*screen); }, 5000);
        idle(*screen);
        ASSERT_TRUE(screen->saved);
        EXPECT_EQ(questions.size(), 1) << "asked once";
        std::vector<QJsonObject> sent;
        for (const testing_support::RecordedRequest &request : data.server.requests())
            if (request.method == "POST" && request.path.ends_with("/vouchers"))
                sent.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object());
        // The refused create and the confirmed one are all that this pass may add.
        ASSERT_EQ(sent.size(), size_t(posts + 2));
        const QJsonObject &refused = sent[size_t(posts)];
        const QJsonObject &confirmed = sent.back();
        EXPECT_FALSE(refused.value(u"allowRepeatedCheques"_s).toBool());
        EXPECT_TRUE(confirmed.value(u"allowRepeatedCheques"_s).toBool());
        // Checked for being filled, because two missing identifiers would also compare equal
        // below.
        EXPECT_FALSE(refused.value(u"clientRequestId"_s).toString().isEmpty());
        // With the approval taken out of both copies, the rest must match field for field, request
        // identifier included. Anything typed while the first create was out would show as a
        // difference.
        QJsonObject asked = refused;
        QJsonObject approved = confirmed;
        asked.remove(u"allowRepeatedCheques"_s);
        approved.remove(u"allowRepeatedCheques"_s);
        EXPECT_EQ(approved, asked) << "approved beyond what was asked";
        EXPECT_FALSE(screen->isEditing) << "the saved voucher";
        EXPECT_FALSE(screen->isChanged);
        EXPECT_EQ(screen->notesField->text(), QString()) << "nothing typed into the saved voucher";
        EXPECT_EQ(screen->draft.cheques.size(), 1);
        // The handler belongs to this pass and its gate, so it is removed before the next pass
        // opens its screen. The questions are cleared because they are counted from zero again.
        data.onRequest(nullptr);
        questions.clear();
    }
}

TEST_P(VouchersTest, ACompoundPaymentTakesItsPartyIntoTheLinesButNotPastABadEdit) {
    open(S::VoucherKind::payment);
    ASSERT_TRUE(screen->isEditing);
    screen->totalField->setFocus();
    enter(u"500"_s);
    typeText(screen->partyField, u"3.1"_s);
    QTest::keyClick(screen->partyField, Qt::Key_Tab);
    ASSERT_EQ(screen->draft.party->id, u"p1"_s);

    // A total that is no amount is still being typed: the switch says so and stays simple.
    screen->totalField->setFocus();
    screen->totalField->selectAll();
    typeText(screen->totalField, u"5x"_s);
    // Button 1 is the compound choice and button 0 the simple one. The click also leaves the total
    // field, whose bad text must stop the switch.
    QTest::mouseClick(screen->compoundChoice->button(1), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(screen->draft.isCompound);
    // The click had moved the choice, so it has to be set back to agree with the draft.
    EXPECT_TRUE(screen->compoundChoice->button(0)->isChecked());
    // Said beside the field, not on the message line.
    EXPECT_EQ(saidBeside(screen->totalField), screen->t.error(kit::ServerError(u"client.amountInvalid"_s)));
    EXPECT_EQ(screen->message->text(), QString());
    EXPECT_EQ(focused(), screen->totalField);

    screen->totalField->selectAll();
    typeText(screen->totalField, u"500"_s);
    QTest::mouseClick(screen->compoundChoice->button(1), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(screen->draft.isCompound);
    ASSERT_EQ(screen->draft.lines.size(), 1);
    // The simple voucher's party and total become the first line, p1 with 500, so nothing typed is
    // lost by the switch.
    EXPECT_EQ(screen->draft.lines[0].account->id, u"p1"_s);
    EXPECT_EQ(screen->draft.lines[0].amount, kit::Decimal(500));
    EXPECT_FALSE(screen->partyField->isVisible());
    EXPECT_TRUE(screen->linesView->isVisible());
    EXPECT_FALSE(screen->table->isColumnHidden(5)) << "the payee column";
    // The line already has its account, and the focus goes to its amount.
    EXPECT_EQ(screen->cellPosition(focused())->column, VoucherController::Column::lineAmount);
    QTest::keyClick(focused(), Qt::Key_Backtab);
    EXPECT_EQ(focused(), screen->totalField);
    enter({});
    EXPECT_EQ(screen->cellPosition(focused())->column, VoucherController::Column::lineAmount)
        << "the party field is skipped";
    saveScreenshot(screen, u"payment-compound"_s);

    QTest::mouseClick(screen->compoundChoice->button(0), Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(screen->draft.isCompound);
    // Going back takes the party from the line again.
    EXPECT_EQ(screen->draft.party->id, u"p1"_s);
    EXPECT_TRUE(screen->partyField->isVisible());
    EXPECT_TRUE(screen->table->isColumnHidden(5));
}

TEST_P(VouchersTest, ASavedPaymentIsApprovedAndVoidedWithTheCommandsThatFitEachState) {
    const S::VoucherView waiting = waitingPayment();
    open(S::VoucherKind::payment, waiting);
    EXPECT_FALSE(screen->isEditing);
    EXPECT_EQ(screen->text(VoucherController::Column::bankName, 0),
              arabic() ? u"بنك الإسكان"_s : u"Housing Bank"_s);
    EXPECT_EQ(screen->commands().size(), 25) << "the separators counted";
    EXPECT_FALSE(command(*screen, u"printCheques"_s)->isEnabled()) << "only a posted payment";
    EXPECT_TRUE(command(*screen, u"edit"_s)->isEnabled());

    // The reply carries the new state, and the screen shows what comes back, so the status and the
    // commands below follow from this answer.
    data.reply("POST " + base + "/vouchers/v5/approve",
               ScriptedReply::json(200, voucher("v5", "payment", "posted", 5, paid)));
    run(u"approve"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.posted"));
    EXPECT_FALSE(command(*screen, u"approve"_s)->isEnabled());
    EXPECT_TRUE(command(*screen, u"printCheques"_s)->isEnabled());
    saveScreenshot(screen, u"payment-posted"_s);

    data.reply("POST " + base + "/vouchers/v5/void",
               ScriptedReply::json(200, voucher("v5", "payment", "voided", 5, paid)));
    // Voiding waits for a reason in an alert, so the command is started and its result collected
    // after the alert is answered.
    auto voiding = start(command(*screen, u"delete"_s)->run());
    Alert *alert = shownChild<Alert>(*screen);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->findChild<DateField *>()->isVisible()) << "a posted voucher is reversed on a day";
    // The alert opens with the focus in its reason, so the text goes to whatever field has it.
    typeText(alert->focusWidget(), u"wrong party"_s);
    // The first button is the one that confirms.
    QTest::mouseClick(static_cast<QWidget *>(alert->buttons()[0]), Qt::LeftButton);
    voiding.result();
    idle(*screen);
    EXPECT_EQ(lastBody(data, "POST").value(u"reason").toString(), u"wrong party"_s);
    EXPECT_EQ(screen->status->text(), screen->t(u"voucher.state.voided"));
    // A voided voucher is final here: neither deleting nor editing is offered.
    EXPECT_FALSE(command(*screen, u"delete"_s)->isEnabled());
    EXPECT_FALSE(command(*screen, u"edit"_s)->isEnabled());
    saveScreenshot(screen, u"payment-voided"_s);
}

TEST_P(VouchersTest, TheListIsBroughtForwardAndTheStatementOpensLoaded) {
    const S::VoucherView saved = api::decodeJson<S::VoucherView>(
        QByteArray::fromStdString(voucher("v5", "receipt", "posted", 5, "[]")));
    data.reply("GET " + base + "/vouchers",
               ScriptedReply::json(200, R"({"totalCount":0,"totalAmount":"0","items":[]})"));
    open(S::VoucherKind::receipt, saved);

    // "view" pushes the list of this kind once; again, it brings that list forward.
    run(u"view"_s);
    // The voucher screen itself is the first of the two.
    ASSERT_EQ(shell.pushed.size(), 2);
    auto *list = qobject_cast<VoucherListController *>(shell.pushed.last().data());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, S::VoucherKind::receipt);
    run(u"view"_s);
    EXPECT_EQ(shell.pushed.size(), 2);
    EXPECT_EQ(shell.broughtForward, 1);
    // "search" brings it forward too, with its search form open.
    showWindow(list, {1000, 500});
    run(u"search"_s);
    EXPECT_EQ(shell.pushed.size(), 2);
    EXPECT_TRUE(shownChild<VoucherSearchForm>(*list));
    // The form is closed so that it does not stay open over the list for the rest of the test.
    dismissAllSheets(list);
    // A payment voucher does not take the receipts' list.
    auto *payment = new VoucherController(data.books, S::VoucherKind::payment, saved);
    shell.push(payment);
    testing_support::run(command(*payment, u"view"_s)->run());
    // The receipt, the receipts' list, this payment and a payments' list of its own.
    ASSERT_EQ(shell.pushed.size(), 4);
    EXPECT_EQ(qobject_cast<VoucherListController *>(shell.pushed.last().data())->kind,
              S::VoucherKind::payment);

    // The statement of the party opens loaded, its table focused.
    data.reply("GET " + base + "/reports/account-statement",
               ScriptedReply::json(200, R"({"accountId":"p1","from":"2026-01-01","to":"2026-12-31",)"
                                        R"("openingBalance":"0","totalDebit":"0","totalCredit":"0",)"
                                        R"("closingBalance":"0","lines":[]})"));
    run(u"statement"_s);
    auto *statement = qobject_cast<StatementController *>(shell.pushed.last().data());
    ASSERT_TRUE(statement);
    showWindow(statement, {1000, 500});
    // The statement loads by itself after it is pushed, so the wait is for its data and not just
    // for an idle screen.
    testing_support::spinUntil([&] { return statement->statement.has_value() && !statement->isBusy; }, 3000);
    EXPECT_TRUE(statement->statement.has_value()) << "loaded without a key";
    EXPECT_EQ(statement->accountField->account()->id, u"p1"_s);
}

TEST_P(VouchersTest, AFreshCopyKeepsWhatIsTypedAndAVoucherOpenedByItsIdTakesTheScreenOfItsKind) {
    open(S::VoucherKind::receipt);
    screen->chequesField->setFocus();
    enter(u"5"_s);
    enter(u"01042026"_s);
    typeText(focused(), u"44"_s); // a cell still being typed
    // Counted before the copy is made, to show that opening the copy adds no such read.
    const int steps = requests(data, "GET", "/vouchers/step");
    // The copy belongs to this pointer until reset() destroys it, before the second half of the
    // test.
    std::unique_ptr<ScreenController> made(screen->freshCopy());
    auto *copy = qobject_cast<VoucherController *>(made.get());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isRebuilt);
    // The 44 had not been committed by Tab; making the copy takes it out of the open cell into the
    // draft.
    EXPECT_EQ(copy->draft.cheques[0].number, u"44"_s);
    // The links are handed over with the rest, so the copy has its default accounts from the
    // start.
    EXPECT_EQ(copy->links, screen->links);
    EXPECT_TRUE(copy->isChanged);
    showWindow(copy, {1180, 760});
    idle(*copy);
    EXPECT_EQ(requests(data, "GET", "/vouchers/step"), steps) << "the newest voucher is not read again";
    EXPECT_EQ(copy->text(VoucherController::Column::number, 0), u"44"_s);
    made.reset();

    // The voucher is asked for as a receipt below, but the server answers with a payment. The
    // screen must follow the answer.
    data.reply("GET " + base + "/vouchers/v5",
               ScriptedReply::json(200, voucher("v5", "payment", "waiting", 5)));
    ASSERT_TRUE(documentLoaders().contains(u"receiptVoucher"_s));
    std::unique_ptr<ScreenController> opened(testing_support::run(
        documentLoaders()[u"receiptVoucher"_s](data.books, u"receiptVoucher"_s, u"v5"_s)));
    auto *payment = qobject_cast<VoucherController *>(opened.get());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->kind, S::VoucherKind::payment);
    EXPECT_EQ(payment->place()->type, u"paymentVoucher"_s);
    EXPECT_FALSE(payment->isEditing);
}

// Passing through every field and cell of a saved voucher opened for editing commits each of them and
// changes nothing: the screen is not marked changed.
TEST_P(VouchersTest, PassingThroughASavedVoucherMarksNoChange) {
    const S::VoucherView waiting = waitingPayment();
    open(S::VoucherKind::payment, waiting);
    int told = 0;
    screen->onChange = [&told] { ++told; };
    run(u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    // Opening the voucher for editing may itself report a change, so the count starts again just
    // before the walk.
    told = 0;
    const kit::VoucherDraft before = screen->draft;
    QSet<QLineEdit *> passed;
    // The walk ends at the notes, or when nothing has the focus. The limit of 40 steps keeps a
    // focus that goes round in circles from hanging the test.
    for (int i = 0; i < 40 && focused() && focused() != screen->notesField; ++i) {
        passed.insert(focused());
        QTest::keyClick(focused(), Qt::Key_Tab);
        settleEvents();
    }
    // Shows that the walk really went through the fields; if it stopped at once, the comparison
    // below would hold without proving anything.
    EXPECT_GT(passed.size(), 6);
    kit::VoucherDraft after = screen->draft;
    // Only blank rows beyond the original count are dropped, so a change to a cheque that was
    // there would still show. The size is compared first, which keeps last() from being called on
    // an empty list.
    while (after.cheques.size() > before.cheques.size() && after.cheques.last().isEmpty())
        after.cheques.removeLast(); // the empty row a step past the last one opens
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(screen->hasUnsavedChanges()) << "nothing changed";
    EXPECT_EQ(told, 0);
}

// A saved voucher's notes, longer than their field, show their start, the sign at the cut end and the whole
// as the tip; edited, a key goes in at the caret the click put.
TEST_P(VouchersTest, ASavedVouchersLongNotesShowTheirStartTheirSignAndTheirTip) {
    S::VoucherView saved = waitingPayment();
    const QString notes =
        u"Second instalment of the forklift rental, PO-2026-000187, as agreed with the "_s
        u"site manager on the fifteenth; the remainder falls due at the end of the quarter "_s
        u"once the equipment is returned and inspected"_s;
    saved.notes = notes;
    open(S::VoucherKind::payment, saved);
    // Narrowing the window is what makes the notes longer than their field. The layout must settle
    // before the cut is measured.
    screen->window()->resize(900, 760); // the sidebar opened
    settleLayout(screen);
    for (QLineEdit *field : {screen->notesField}) {
        SCOPED_TRACE(field->text().toStdString());
        ASSERT_TRUE(field->isVisible());
        ASSERT_TRUE(figureCut(field)) << "the page cuts the text";
        QWidget *sign = figureCutSign(field);
        ASSERT_TRUE(sign) << "the field is held";
        EXPECT_TRUE(sign->isVisible());
        const QString drawn = static_cast<QLabel *>(sign)->text();
        // The sign draws the beginning of the text and ends it with an ellipsis, U+2026. Comparing
        // four characters is enough to tell the start from the end without depending on where the
        // font makes the cut.
        EXPECT_TRUE(drawn.contains(QChar(0x2026)) && field->text().startsWith(drawn.left(4)))
            << drawn.toStdString();
        EXPECT_EQ(field->toolTip(), field->text());
    }
    saveScreenshot(screen, u"voucher-long-notes"_s);
    run(u"edit"_s);
    ASSERT_TRUE(screen->isEditing);
    QTest::mouseClick(screen->notesField, Qt::LeftButton, {}, screen->notesField->rect().center());
    ASSERT_EQ(focused(), screen->notesField);
    // With the focus in it the field shows its own text and caret, so the sign must be out of the
    // way.
    EXPECT_FALSE(figureCutSign(screen->notesField)->isVisible());
    // Where a click in the middle puts the caret depends on the font and the scroll, so the
    // position is read instead of assumed.
    const int at = screen->notesField->cursorPosition();
    QTest::keyClick(screen->notesField, Qt::Key_X);
    QString typed = notes;
    // insert() changes the copy in place and returns it, so the expected text is the original
    // notes with one x at the caret.
    EXPECT_EQ(screen->notesField->text(), typed.insert(at, u'x'));
}

// A cell left by a click elsewhere stays the table's current cell; a click on it opens it for typing
// again, as a click on any other cell does.
TEST_P(VouchersTest, ACellLeftByAClickOpensAgainOnAClick) {
    open(S::VoucherKind::receipt);
    screen->chequesField->setFocus();
    enter(u"5"_s);
    enter(u"01042026"_s);
    ASSERT_EQ(screen->cellPosition(focused()),
              (VoucherController::Cell{VoucherController::Column::number, 0}));
    QTest::mouseClick(screen->notesField, Qt::LeftButton);
    settleEvents();
    ASSERT_EQ(focused(), screen->notesField);
    // The editor is gone, but the table still remembers the cell. Its index gives the place to
    // click.
    const QModelIndex number = screen->table->currentIndex();
    // The click goes to the viewport, since that is the widget the cells are drawn on and
    // visualRect() is measured in.
    QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {},
                      screen->table->visualRect(number).center());
    settleEvents();
    ASSERT_EQ(screen->cellPosition(focused()),
              (VoucherController::Cell{VoucherController::Column::number, 0}));
    typeText(focused(), u"77"_s);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(screen->draft.cheques[0].number, u"77"_s);
}

// The cash amount of a receipt or a payment typed, then a click into the cash account, which the amount fills
// with the default account as the click leaves it, then a code typed: the code replaces the default, as in a
// field just entered, whether the screen read its default accounts before the typing or late, its gestures
// kept meanwhile.
TEST_P(VouchersTest, ACodeTypedAfterAClickIntoTheCashAccountReplacesTheDefaultTheAmountFilled) {
    for (const auto &[kind, late] :
         {std::pair{S::VoucherKind::receipt, false}, std::pair{S::VoucherKind::receipt, true},
          std::pair{S::VoucherKind::payment, true}}) {
        SCOPED_TRACE(kind == S::VoucherKind::receipt ? "a receipt" : "a payment");
        SCOPED_TRACE(late ? "the default accounts let go after the typing" : "read before the typing");
        // The replies to the default accounts can be held back, which makes the screen stay busy
        // while the test types.
        testing_support::AllHeld held(data.server, [](const testing_support::RecordedRequest &request) {
            return request.path.ends_with("/default-accounts");
        });
        if (late)
            held.hold();
        // Built here and not through open(), which waits for the very links that the late cases
        // hold back.
        QPointer<VoucherController> made(new VoucherController(data.books, kind));
        shell.push(made);
        showWindow(made, {1180, 760});
        // One held reply means the read has reached the server and the screen is now waiting for
        // it.
        if (late)
            testing_support::spinUntil([&] { return held.waiting() == 1; }, 3000);
        else
            testing_support::spinUntil([&] { return !made->isBusy && made->links.size() == 3; }, 3000);
        ASSERT_EQ(made->isBusy, late);
        QTest::mouseClick(made->cashField, Qt::LeftButton);
        // With no widget given, the keys go to whatever has the focus, as real typing does. The
        // cast chooses the widget overload, which a bare null pointer would leave ambiguous.
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nullptr, u"100"_s);
        QTest::mouseClick(made->cashAccountField, Qt::LeftButton);
        // Typed without selecting anything first. If the filled default were not selected on
        // entry, the code would be added to it and name no account.
        QTest::keyClicks(nullptr, u"1.3"_s);
        // In the late cases the kept gestures are played after this: the amount, the click and the
        // code, in the order they were made.
        held.release();
        testing_support::spinUntil([&] { return !made->isBusy && made->links.size() == 3; }, 3000);
        settleScreen(*made);
        EXPECT_EQ(made->draft.cash, kit::Decimal(100));
        // The text is checked before Tab and the account after it, because the code is resolved to
        // an account when the field is left.
        EXPECT_EQ(made->cashAccountField->text(), u"1.3"_s);
        ASSERT_EQ(focused(), made->cashAccountField);
        QTest::keyClick(made->cashAccountField, Qt::Key_Tab);
        settleEvents();
        ASSERT_TRUE(made->draft.cashAccount);
        EXPECT_EQ(made->draft.cashAccount->code, u"1.3"_s);
        // Each case starts with a new screen, so this one goes before the next is pushed.
        delete made;
    }
}

TEST_P(VouchersTest, SteppingCancellingEscapeAndDeletingARowEndWhereTheyShould) {
    open(S::VoucherKind::receipt); // no voucher yet: a new one
    ASSERT_TRUE(screen->isEditing);

    // Delete-row on the only cheque leaves one blank row with the focus in its date cell.
    screen->chequesField->setFocus();
    enter(u"5"_s);
    enter(u"01042026"_s);
    enter(u"9"_s);
    // The focus has moved on to the amount by now, so the command takes the row of the current
    // cell.
    run(u"deleteCheque"_s);
    ASSERT_EQ(screen->draft.cheques.size(), 1);
    EXPECT_TRUE(screen->draft.cheques[0].isEmpty());
    EXPECT_EQ(screen->cellPosition(focused()), (VoucherController::Cell{VoucherController::Column::date, 0}));

    // Cancel asks before typed work goes; declined, nothing changes; confirmed, a new blank voucher.
    answers = {false};
    run(u"cancel"_s);
    EXPECT_EQ(questions.size(), 1);
    // Declined, the cheques' amount of 5 is still there.
    EXPECT_EQ(screen->draft.chequesValue, kit::Decimal(5));
    answers = {true};
    run(u"cancel"_s);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(screen->isEditing);
    EXPECT_TRUE(screen->draft.isEmpty());
    EXPECT_TRUE(screen->message->text().isEmpty()) << "the quiet step shows nothing";

    // Stepping past the newest says so and keeps the shown voucher; Escape on it goes back.
    data.reply("GET " + base + "/vouchers/step",
               ScriptedReply::json(200, voucher("v1", "receipt", "posted", 7)));
    run(u"last"_s);
    ASSERT_TRUE(screen->saved);
    // Replaces the reply set for the same path, so the next step finds no voucher.
    data.reply("GET " + base + "/vouchers/step", ScriptedReply::error(404, "notFound"));
    run(u"next"_s);
    // The server's plain notFound is turned into a message about having no more vouchers.
    EXPECT_EQ(screen->message->text(), screen->t.error(kit::ServerError(u"client.noMoreVouchers"_s)));
    EXPECT_EQ(screen->saved->id, u"v1"_s);
    // Focus on the screen itself keeps a field from taking the Escape first.
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(shell.backs, 1);
}

// Parameterised tests are expanded when the run starts, so the tests of this suite that follow
// also run in both languages.
UI_BOTH_LANGUAGES(VouchersTest);

// A payment of millions in a narrow window: its cheques table widens the amount column to the figure and puts
// the due date under its heading; scrolled sideways, the table starts again at its reading start for a new
// voucher (Ctrl+N) and for the newest one (Alt+Home), never on a half column.
TEST_P(VouchersTest, TheChequesTableShowsItsFiguresWholeAndStartsAgainForAnotherVoucher) {
    std::string millions = paid;
    const std::string small = R"("amount":"50.5")";
    // The replacement needs a position that exists: replace() throws when it is given npos.
    ASSERT_NE(millions.find(small), std::string::npos);
    millions.replace(millions.find(small), small.size(), R"("amount":"13110000")");
    data.reply("GET " + base + "/vouchers/step",
               ScriptedReply::json(200, voucher("v5", "payment", "posted", 5, millions)));
    open(S::VoucherKind::payment);
    run(u"last"_s);
    ASSERT_TRUE(screen->saved);
    screen->resize(700, 560);
    settleLayout(screen);
    QTableView *table = screen->table;
    // Finds a column by its translated heading, so the test holds in both languages and does not
    // depend on the column order. It gives -1 when no heading matches, which the assertions below
    // catch.
    const auto columnOf = [&](const QString &key) {
        for (int column = 0; column < table->model()->columnCount(); ++column)
            if (table->model()->headerData(column, Qt::Horizontal).toString() == screen->t(key))
                return column;
        return -1;
    };
    const int amount = columnOf(u"cheque.amount"_s);
    const int date = columnOf(u"cheque.date"_s);
    ASSERT_GE(amount, 0);
    ASSERT_GE(date, 0);
    const QModelIndex figure = table->model()->index(0, amount);
    EXPECT_EQ(figure.data().toString(), u"13,110,000.000"_s);
    // Wide enough for the figure as it is drawn, with some room over, so it is not cut short.
    EXPECT_GE(table->columnWidth(amount),
              table->fontMetrics().horizontalAdvance(figure.data().toString()) + 14);
    // The vertical part is masked out, so just the side on which heading and date stand is
    // compared.
    const auto alignment = [&](const QVariant &value) {
        return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(table->model()->headerData(date, Qt::Horizontal, Qt::TextAlignmentRole)),
              alignment(table->model()->index(0, date).data(Qt::TextAlignmentRole)));
    saveScreenshot(screen, u"voucher-cheques-millions"_s);

    // The names give way short of room: the user widens the number's column past the view, dragging
    // its edge as far as the heading goes.
    QHeaderView *top = table->horizontalHeader();
    const int widened = columnOf(u"cheque.number"_s);
    ASSERT_GE(widened, 0);
    const bool rtl = top->isRightToLeft();
    // The edge to drag is on the left when the heading runs right to left. For a section at 100
    // that is 80 wide, the pointer goes to 178 left to right and to 101 right to left, just inside
    // the section either way.
    const int edge = top->sectionViewportPosition(widened) + (rtl ? 1 : top->sectionSize(widened) - 2);
    // The drag goes outwards in the reading direction: to the view's left end, or 600 pixels to
    // the right.
    const QPoint from(edge, top->height() / 2), to(rtl ? 0 : edge + 600, top->height() / 2);
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(top->viewport(), to);
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, to);
    settleLayout(screen);
    QScrollBar *sideways = table->horizontalScrollBar();
    // Without something to scroll, the checks below would pass with the table standing still.
    ASSERT_GT(sideways->maximum(), 0) << "the table is wider than its view";
    for (const QString &id : {u"new"_s, u"last"_s}) {
        SCOPED_TRACE(id.toStdString());
        // About halfway, and at least 1 even when the maximum is 1, so the table starts away from
        // its beginning each time.
        sideways->setValue(sideways->maximum() / 2 + 1);
        // A yes is ready in case the command asks before leaving the voucher on screen.
        answers = {true};
        run(id);
        settleLayout(screen);
        EXPECT_EQ(sideways->value(), sideways->minimum());
    }
}

// A party code that names no account shows no balance under it, as no party does; a click away, which shows
// the party again, shows its balance again.
TEST_P(VouchersTest, ARefusedPartyCodeShowsNoBalance) {
    for (const S::VoucherKind kind : {S::VoucherKind::receipt, S::VoucherKind::payment}) {
        SCOPED_TRACE(api::wire(kind).toStdString());
        open(kind);
        ASSERT_TRUE(screen->isEditing);
        screen->partyField->setFocus();
        typeText(screen->partyField, u"3.1"_s);
        QTest::keyClick(screen->partyField, Qt::Key_Tab);
        testing_support::spinUntil([&] { return !screen->balanceLabel->text().isEmpty(); }, 3000);
        const QString balance = screen->balanceLabel->text();
        // The balance is compared with later, so it must not be blank, or a label that stayed
        // empty would pass as restored.
        ASSERT_FALSE(balance.isEmpty());

        screen->partyField->setFocus();
        // The old code is selected so that the new one replaces it instead of being added to it.
        screen->partyField->selectAll();
        typeText(screen->partyField, u"9.9.9"_s);
        QTest::keyClick(screen->partyField, Qt::Key_Tab);
        // Waits until the screen is idle, so that a balance still on its way would have arrived
        // before the label is checked.
        idle(*screen);
        EXPECT_TRUE(screen->partyField->hasFocus()) << "the code stays to be mended";
        EXPECT_TRUE(screen->partyField->isRefused());
        EXPECT_EQ(screen->balanceLabel->text(), QString()) << "no earlier party's balance under it";
        saveScreenshot(screen, u"voucher-"_s + api::wire(kind) + u"-party-refused"_s);

        QTest::mouseClick(screen->notesField, Qt::LeftButton);
        testing_support::spinUntil([&] { return screen->balanceLabel->text() == balance; }, 3000);
        // The refused code did not replace the party in the draft, so leaving the field can show
        // 3.1 again.
        EXPECT_EQ(screen->partyField->text(), u"3.1"_s);
        EXPECT_EQ(screen->balanceLabel->text(), balance) << "the party shown again, with its balance";
        // Closed before the loop opens the screen of the other kind.
        screen->close();
    }
}
