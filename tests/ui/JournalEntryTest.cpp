// The journal entry screen against the loopback server, by keyboard: the Tab cycle that adds lines, live
// amounts and totals, refused values and the unbalanced save, approving and posting by the company's rule,
// voiding with a reversal day, typing while a save runs, the typed number and stepping past the last entry.
#include "ui/JournalSupport.h"
#include "ui/PopupSupport.h"

#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/ChoicePopup.h"
#include "AccountingUI/framework/FileErrors.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/InputGate.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

using C = LineColumn;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

// Two spellings of a target are in use. Scripted replies and body() need the full path built from
// this prefix, as the server records it, while sent() works on the short form, as in "POST
// /journals".
const std::string journals = ReportBooks::base + "/journals";

// The member order matters: the screen is built from the books, and destruction runs in reverse,
// so the screen goes first, then the host its app pointer refers to, then the server behind both.
struct EntryWindow {
    ReportBooks books;
    ScreenStack host;
    JournalEntryController screen;

    // Without a saved view the screen starts a new entry; with one it opens that stored entry, so
    // a test can begin from a posted or voided state without first saving and posting.
    explicit EntryWindow(const ReportBooks::Setup &setup, std::optional<S::JournalView> saved = std::nullopt)
        : books(setup), screen(books.books, std::move(saved)) {
        // Host and screen share the one books object, so a change made through either is seen by
        // both. The app pointer is set before show(), since showing the screen already starts its
        // work.
        host.books = books.books;
        screen.app = &host;
    }
    // Shown, and opened: the new entry's number read.
    void show() {
        // Showing the screen sends its first requests, so replies and flags that bear on opening,
        // such as the next number, must be in place before this call.
        showWindow(&screen, {1240, 520});
        settleScreen(screen);
    }
    // Matches by prefix, since rfind with position 0 looks at the start alone. "POST /journals"
    // therefore also matches "POST /journals/j1/approve", which makes a false result the stronger
    // statement: no create and no action on an entry went out.
    bool sent(const std::string &line) const {
        for (const std::string &each : books.sent())
            if (each.rfind(line, 0) == 0)
                return true;
        return false;
    }
    // Compares the whole method and path and gives the body of the first such request; a repeat of
    // the same request is not seen here. If none was sent the result is empty, so a comparison
    // with an expected body fails.
    std::string body(const std::string &target) const {
        for (const testing_support::RecordedRequest &r : books.server.requests())
            if (r.method + " " + r.path == target)
                return r.body;
        return {};
    }
};

// The tests run once per language parameter, so expected screen wording is looked up with
// kit::text or errorText, or picked by arabic(). Texts that come from scripted replies, such as
// "Supplier payment", can be written out.
class JournalEntryTest : public BothLanguages {};
UI_BOTH_LANGUAGES(JournalEntryTest);

TEST_P(JournalEntryTest, TabRunsThroughTheLineAddsOneAndAmountsFollowWhileTyped) {
    EntryWindow w(journalCompany(allJournalRights()));
    w.books.reply("GET " + journals + "/next-number", ScriptedReply::json(200, "12"));
    w.show();
    JournalEntryController &s = w.screen;
    // The number arrives by a reply, so the test waits for it. The check is repeated below because
    // a timeout here would otherwise pass unnoticed.
    spinUntil([&] { return s.numberField->text() == u"12"; }, 3000);
    EXPECT_EQ(s.numberField->text(), u"12"_s);
    EXPECT_EQ(s.status->text(), kit::text(u"journal.status.new"));
    ASSERT_TRUE(focusOn(s.dateField));
    // This is also the order Tab follows further down, less the line number and the account name:
    // Tab goes from account straight to description.
    EXPECT_EQ(s.columns(), (QList<C>{C::line, C::account, C::name, C::description, C::debit, C::credit,
                                     C::branch, C::costCentre}));

    press(Qt::Key_Tab);
    ASSERT_TRUE(focusOn(s.descriptionField));
    typeText(s.descriptionField, u"Rent for March"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::account, 0));
    // The account is typed by its code, 1.1. The text alone chooses nothing yet: the popup opens,
    // and the Tab that leaves the cell stores a11 in the draft and fills in the name column.
    typeText(QApplication::focusWidget(), u"1.1"_s);
    EXPECT_TRUE(s.popup->isVisible());
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::description, 0));
    EXPECT_FALSE(s.popup->isVisible());
    EXPECT_EQ(s.draft.lines[0].account->id, u"a11"_s);
    EXPECT_EQ(s.text(C::name, 0), arabic() ? u"الصندوق"_s : u"Cash"_s);
    typeText(QApplication::focusWidget(), u"Cash paid"_s);
    // Walks the remaining stops of the line and types in the credit cell alone, so the debit,
    // branch and cost centre cells are passed through empty.
    for (const C next : {C::debit, C::credit, C::branch, C::costCentre}) {
        press(Qt::Key_Tab);
        ASSERT_TRUE(reaches(s, next, 0));
        if (next == C::credit)
            typeText(QApplication::focusWidget(), u"100"_s);
    }
    EXPECT_EQ(s.draft.description, u"Rent for March"_s);
    // The focus is on the cost centre by now, so this reads what leaving the credit cell put into
    // the draft.
    EXPECT_EQ(s.draft.lines[0].credit, kit::Decimal(100));

    // Out of the last cell of a filled last line: exactly one new line.
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::account, 1));
    // The new line appears because the first one is filled; the end of this test shows that an
    // empty last line adds none.
    EXPECT_EQ(s.draft.lines.size(), 2);
    typeText(QApplication::focusWidget(), u"2.1"_s);
    press(Qt::Key_Return); // Return takes the suggestion and moves on, as Tab does
    ASSERT_TRUE(reaches(s, C::description, 1));
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::debit, 1));
    // The cell is not left before the checks that follow, so they prove that totals follow the
    // typed text: debit 150 here against credit 100 in the first line gives the difference 50.000.
    typeText(QApplication::focusWidget(), u"150"_s);
    EXPECT_EQ(s.difference->text(), kit::text(u"journal.difference") + u" 50.000"_s);
    // The colour is checked as well as the wording: red while the sides differ, green further down
    // once they balance.
    EXPECT_EQ(s.difference->palette().color(QPalette::WindowText), QColor(0xC0, 0x1C, 0x28));

    // A debit typed over a credit empties the credit before the cell is left.
    press(Qt::Key_Up);
    // Up keeps the column, moving from the debit of the second line to the debit of the first,
    // which still holds the credit of 100.
    ASSERT_TRUE(reaches(s, C::debit, 0));
    typeText(QApplication::focusWidget(), u"150"_s);
    EXPECT_TRUE(s.draft.lines[0].credit.isZero());
    EXPECT_EQ(s.text(C::credit, 0), QString());
    // 150 in the first line plus 150 in the second. A line carries one side, so the old credit of
    // 100 no longer counts.
    EXPECT_EQ(s.debitTotal->text(), u"300.000"_s);
    // Emptying the debit and typing 150 into the credit moves the amount to the other side: credit
    // 150 in the first line against debit 150 in the second, a difference of zero.
    retype(static_cast<QLineEdit *>(QApplication::focusWidget()), QString());
    press(Qt::Key_Tab);
    typeText(QApplication::focusWidget(), u"150"_s);
    EXPECT_EQ(s.difference->text(), kit::text(u"journal.balanced"));
    EXPECT_EQ(s.difference->palette().color(QPalette::WindowText), QColor(0x1A, 0x7F, 0x37));
    EXPECT_EQ(s.creditTotal->text(), u"150.000"_s);

    // Shift-Tab from the first cell reaches the description; from the number field it stays.
    QLineEdit *first = s.textField(C::account, 0);
    ASSERT_TRUE(first);
    first->setFocus();
    ASSERT_TRUE(reaches(s, C::account, 0));
    press(Qt::Key_Backtab);
    ASSERT_TRUE(focusOn(s.descriptionField));
    // Walking back out of the table must leave the amounts alone. The debit total is down to
    // 150.000 because the first line now holds a credit.
    EXPECT_EQ(s.debitTotal->text(), u"150.000"_s);
    settleEvents();
    saveScreenshot(&s, u"journal-new"_s);
    // Two steps back from the description: the date, then the number.
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    ASSERT_TRUE(focusOn(s.numberField));
    press(Qt::Key_Backtab);
    EXPECT_TRUE(focusOn(s.numberField));

    // An empty last line wraps onto itself.
    s.draft.lines.append(kit::JournalDraft::Line());
    s.reloadTable();
    QLineEdit *last = s.textField(C::account, 2);
    ASSERT_TRUE(last);
    last->setFocus();
    // A line has six stops with this company's columns: account, description, debit, credit,
    // branch and cost centre. Six Tabs therefore come back to the account cell, of the same line
    // because it is empty.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Tab);
    EXPECT_TRUE(reaches(s, C::account, 2));
    EXPECT_EQ(s.draft.lines.size(), 3);
    EXPECT_TRUE(s.hasUnsavedChanges());
}

// An account cell typed into and not left, the focus put away from it (a tab switch, the lock): the cell
// stays open as typed, the suggestion highlighted under it not taken; the list comes back with the focus, and
// Tab takes the one the user highlighted.
TEST_P(JournalEntryTest, AnAccountCellTypedAndNotLeftStaysOpenAsTypedWhileTheFocusIsAway) {
    EntryWindow w(journalCompany(allJournalRights()));
    w.books.reply("GET " + journals + "/next-number", ScriptedReply::json(200, "12"));
    w.show();
    JournalEntryController &s = w.screen;
    ASSERT_TRUE(focusOn(s.dateField));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::account, 0));
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    typeText(cell, u"1."_s);
    ASSERT_TRUE(s.popup->isVisible());
    // The highlight is moved by key so that there is a choice of the user's own to look for after
    // the focus has been away and come back.
    QTest::keyClick(cell, Qt::Key_Down);
    ASSERT_EQ(selectedChoice(*s.popup)->id, u"a12"_s);
    // A QPointer turns null when its widget is deleted. If the table closed the cell on losing
    // focus, the assertion below would report it, where a plain pointer would dangle.
    const QPointer<QLineEdit> held(cell);
    cell->clearFocus();
    settleEvents();
    ASSERT_TRUE(held) << "the cell stays open";
    EXPECT_EQ(held->text(), u"1."_s) << "as typed";
    EXPECT_FALSE(s.popup->isVisible());
    // The draft may have no line yet, as nothing has been taken from the cell; that counts as
    // nothing chosen and also keeps the index from running past an empty list.
    EXPECT_FALSE(s.draft.lines.isEmpty() ? false : s.draft.lines[0].account.has_value())
        << "nothing chosen for the user";
    // Text standing in an open cell counts as a change although the draft has no account from it,
    // so leaving the screen would not lose it silently.
    EXPECT_TRUE(s.hasUnsavedChanges());
    held->setFocus();
    settleEvents();
    ASSERT_TRUE(s.popup->isVisible()) << "the suggestions it showed";
    EXPECT_EQ(selectedChoice(*s.popup)->id, u"a12"_s) << "the one the user highlighted";
    EXPECT_EQ(held->text(), u"1."_s);
    // The typed "1." is not a full account code, so a12 can come from the highlight alone.
    press(Qt::Key_Tab);
    ASSERT_TRUE(reaches(s, C::description, 0));
    ASSERT_FALSE(s.draft.lines.isEmpty());
    ASSERT_TRUE(s.draft.lines[0].account);
    EXPECT_EQ(s.draft.lines[0].account->id, u"a12"_s) << "the highlighted one, taken by Tab";
}

TEST_P(JournalEntryTest, RefusedValuesAndAnUnbalancedDraftSendNothing) {
    ReportBooks::Setup setup = journalCompany(allJournalRights());
    // The text starts with a comma because it continues a JSON list of accounts. The account is
    // complete but for isActive being false, so the refusal below can have no other cause.
    setup.moreAccounts = R"(,{"id":"a19","code":"1.9","nameAr":"صندوق قديم","nameEn":"Old till",)"
                         R"("type":"general","class":"assets","isGroup":false,"isActive":false})";
    EntryWindow w(setup);
    w.show();
    JournalEntryController &s = w.screen;
    const QList<S::AccountInfo> accounts = w.books.books->accounts();
    // The lines are 50 apart, 150 against 100, and go straight into the draft; refreshFields then
    // brings the fields and cells in step with it.
    s.draft.lines = {draftLine(accounts, "a11", "150", "0"), draftLine(accounts, "a21", "0", "100")};
    s.refreshFields();

    // A cell that holds an unknown account is refused before anything is checked.
    QLineEdit *cell = s.textField(C::account, 1);
    ASSERT_TRUE(cell);
    cell->setFocus();
    retype(cell, u"9.9"_s);
    // The save is run with the cell still open, so it has to read the typed text itself. On
    // refusal the draft keeps the account it had, a21, rather than losing it.
    runNamed(s, u"save"_s);
    idle(s);
    EXPECT_EQ(s.message->text(), errorText("account.unknown"));
    EXPECT_EQ(s.draft.lines[1].account->id, u"a21"_s);
    // An inactive account's code is refused as inactive.
    retype(cell, u"1.9"_s);
    runNamed(s, u"save"_s);
    idle(s);
    EXPECT_EQ(s.message->text(), errorText("account.inactive"));
    EXPECT_EQ(s.draft.lines[1].account->id, u"a21"_s);
    // A valid code again, so that the next save gets past the cells and is stopped by the balance.
    // Until now the open cell was refused first, although the draft was just as unbalanced.
    retype(cell, u"2.1"_s);

    runNamed(s, u"save"_s);
    idle(s);
    EXPECT_EQ(s.message->text(), errorText("posting.unbalanced", {{u"debit"_s, u"150.000"_s},
                                                                  {u"credit"_s, u"100.000"_s},
                                                                  {u"difference"_s, u"50.000"_s}}));
    EXPECT_FALSE(s.isBusy);
    // The refusals above are made on the client: the message names the sums, the screen is not
    // left busy and no create reaches the server.
    EXPECT_FALSE(w.sent("POST /journals"));

    struct Case {
        const char *typed;
        const char *error; // none: taken
    };
    // The loop leaves the field by Tab, and that is when the number is checked, so the focus must
    // start here. A refusal puts it back, which lets the next case begin from the same field.
    s.numberField->setFocus();
    // Too many digits, zero and a letter share one error, while an empty field has its own. None
    // of them gets into the draft, whose number stays unset.
    for (const Case &c : std::vector<Case>{{"12345678", "journal.numberInvalid"},
                                           {"0", "journal.numberInvalid"},
                                           {"1a", "journal.numberInvalid"},
                                           {"", "client.numberRequired"}}) {
        SCOPED_TRACE(c.typed);
        retype(s.numberField, QString::fromUtf8(c.typed));
        press(Qt::Key_Tab);
        // Said beside the field, not on the message line.
        const ui::Beside *beside = ui::Beside::of(s.numberField);
        ASSERT_TRUE(beside);
        EXPECT_EQ(beside->label->text(), errorText(c.error));
        EXPECT_TRUE(beside->label->isVisible());
        EXPECT_EQ(s.message->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), s.numberField);
        EXPECT_EQ(s.draft.number, std::nullopt);
    }
    // Arabic-Indic digits read as Latin ones; the proposed number typed back becomes the entry's own.
    s.suggested = 12;
    retype(s.numberField, u"١٢"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(s.draft.number, 12);
    EXPECT_EQ(s.numberField->text(), u"12"_s);
    EXPECT_EQ(QApplication::focusWidget(), s.dateField);
}

// Without the rule a draft can be posted at once and approving is not offered; with it, posting
// stays closed until the entry is approved. Both runs end with the same posted entry.
TEST_P(JournalEntryTest, ApprovalFollowsTheCompanysRule) {
    for (const bool requireApproval : {false, true}) {
        SCOPED_TRACE(requireApproval);
        EntryWindow w(journalCompany(allJournalRights(), requireApproval));
        // The replies count the version up, 1, 2, 3, as the entry moves on. The screen takes over
        // the copy it is sent, so the next request must carry the version of the last reply.
        w.books.reply("POST " + journals, ScriptedReply::json(200, journalJson("j1", 1, "draft")));
        w.books.reply("POST " + journals + "/j1/approve",
                      ScriptedReply::json(200, journalJson("j1", 2, "approved")));
        w.books.reply("POST " + journals + "/j1/post",
                      ScriptedReply::json(200, journalJson("j1", 3, "posted")));
        w.show();
        JournalEntryController &s = w.screen;
        const QList<S::AccountInfo> accounts = w.books.books->accounts();
        // The empty third line stands for the one Tab leaves at the end of the table; it must not
        // stop a balanced entry from being saved.
        s.draft.lines = {draftLine(accounts, "a21", "250", "0"), draftLine(accounts, "a11", "0", "250"),
                         kit::JournalDraft::Line()};
        s.refreshFields();
        runNamed(s, u"save"_s);
        idle(s);
        ASSERT_TRUE(s.saved) << s.message->text().toStdString();
        EXPECT_FALSE(s.isEditing);
        // The 7 comes from the server's reply, as no number was typed into this draft.
        EXPECT_EQ(s.screenTitle(), kit::text(u"journal.title") + u" 7"_s);
        EXPECT_EQ(s.place(), (Place{.type = u"journal"_s, .id = u"j1"_s}));
        // Being in the toolbar and being allowed are separate: without the rule the post command
        // is kept out of the toolbar, yet canPost() is true and the command runs by name below.
        EXPECT_EQ(command(s, u"approve"_s)->inToolbar, requireApproval);
        EXPECT_EQ(command(s, u"post"_s)->inToolbar, requireApproval);
        EXPECT_EQ(s.canApprove(), requireApproval);
        EXPECT_EQ(s.canPost(), !requireApproval);
        if (requireApproval) {
            saveScreenshot(&s, u"journal-saved"_s);
            runNamed(s, u"approve"_s);
            idle(s);
            EXPECT_EQ(s.saved->status, S::JournalStatus::approved);
            EXPECT_FALSE(s.canApprove());
            ASSERT_TRUE(s.canPost());
            // Parsed documents are compared, not strings, so spacing and key order in the body do
            // not matter. The version is 1, that of the saved draft.
            EXPECT_EQ(QJsonDocument::fromJson(
                          QByteArray::fromStdString(w.body("POST " + journals + "/j1/approve"))),
                      QJsonDocument::fromJson(R"({"version":1})"));
        }
        runNamed(s, u"post"_s);
        idle(s);
        EXPECT_EQ(s.saved->status, S::JournalStatus::posted);
        EXPECT_EQ(s.status->text(), kit::text(u"journal.state.posted"));
        EXPECT_EQ(s.authorLabel->text(), u"Sam Haddad"_s);
        EXPECT_FALSE(s.canPost());
        if (requireApproval)
            saveScreenshot(&s, u"journal-posted"_s);
    }
}

// The command named delete does not remove a posted entry: it asks for a reason and a reversal
// day, then sends a void request. The day proposed is the entry's own, 5 March 2025.
TEST_P(JournalEntryTest, VoidingAPostedEntryProposesItsDayForTheReversal) {
    EntryWindow w(journalCompany(allJournalRights()), journalView(journalJson("j1", 3, "posted")));
    w.books.reply("POST " + journals + "/j1/void", ScriptedReply::json(200, journalJson("j1", 4, "voided")));
    w.show();
    JournalEntryController &s = w.screen;
    EXPECT_FALSE(s.isEditing);
    EXPECT_EQ(s.numberField->text(), u"7"_s);
    ASSERT_TRUE(s.canVoid());
    runNamed(s, u"delete"_s);
    Alert *alert = openSheet<Alert>(s);
    ASSERT_TRUE(alert);
    DateField *reversal = alert->findChild<DateField *>();
    ASSERT_TRUE(reversal);
    EXPECT_EQ(reversal->text(), u"05/03/2025"_s);
    // The sheet opens with the focus in the reason, so typing and Return are enough and the
    // proposed day is accepted untouched.
    ASSERT_TRUE(focusOn(alert->initialFocus));
    typeText(QApplication::focusWidget(), u"Paid twice"_s);
    press(Qt::Key_Return);
    // The sheet and the request run through the event loop, so the test waits for the stored
    // status to change before it reads the request body.
    spinUntil([&] { return s.saved->status == S::JournalStatus::voided; }, 3000);
    idle(s);
    // The day shown as 05/03/2025 travels as 2025-03-05, together with the version of the copy on
    // screen, 3.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(w.body("POST " + journals + "/j1/void"))),
              QJsonDocument::fromJson(R"({"version":3,"reason":"Paid twice","reversalDate":"2025-03-05"})"));
    EXPECT_EQ(s.status->text(), kit::text(u"journal.state.voided"));
    EXPECT_FALSE(s.canVoid());
    EXPECT_FALSE(s.mayEdit());
    EXPECT_FALSE(command(s, u"edit"_s)->isEnabled());
    saveScreenshot(&s, u"journal-voided"_s);
}

// Editing and voiding are decided apart: a draft in USD may not be edited but may be voided, and a
// posted year closing allows neither, though a posted standard entry can be voided.
TEST_P(JournalEntryTest, WhatCannotBeEditedOrVoided) {
    struct Case {
        const char *status;
        const char *kind;
        const char *currency;
        bool editable;
        bool voidable;
    };
    for (const Case &c : std::vector<Case>{{"draft", "standard", "JOD", true, true},
                                           {"voided", "standard", "JOD", false, false},
                                           {"posted", "yearClosing", "JOD", false, false},
                                           {"draft", "standard", "USD", false, true}}) {
        SCOPED_TRACE(std::string(c.status) + " " + c.kind + " " + c.currency);
        // The window is not shown, so both answers come from the saved view and the company's
        // data, without waiting for a request.
        EntryWindow w(journalCompany(allJournalRights()),
                      journalView(journalJson("j1", 1, c.status, c.kind, c.currency)));
        EXPECT_EQ(w.screen.mayEdit(), c.editable);
        EXPECT_EQ(w.screen.canVoid(), c.voidable);
    }
}

// Typing while the create is on its way meets the saved entry once it is in, read only; an edit of it then
// updates it.
TEST_P(JournalEntryTest, TypingDuringASaveMeetsTheSavedEntryAndItsEditUpdates) {
    EntryWindow w(journalCompany(allJournalRights()));
    ScriptedReply slow = ScriptedReply::json(200, journalJson("j1", 1, "draft"));
    // The reply is held back for half a second so that the click and the typing below fall within
    // the save.
    slow.delayMs = 500;
    w.books.reply("POST " + journals, slow);
    w.books.reply("PUT " + journals + "/j1", ScriptedReply::json(200, journalJson("j1", 2, "draft")));
    w.show();
    JournalEntryController &s = w.screen;
    const QList<S::AccountInfo> accounts = w.books.books->accounts();
    s.draft.lines = {draftLine(accounts, "a21", "250", "0"), draftLine(accounts, "a11", "0", "250")};
    s.refreshFields();
    runNamed(s, u"save"_s);
    // Guards the point of the test: if the save had already finished, the typing would meet
    // another state and prove nothing.
    ASSERT_TRUE(s.isBusy);
    QTest::mouseClick(s.descriptionField, Qt::LeftButton);
    typeText(s.descriptionField, u"March"_s);
    EXPECT_TRUE(s.descriptionField->text().isEmpty()) << "nothing goes into the draft being saved";
    // Two conditions end the wait: the save is over and the input gate has let go of the screen.
    // Checking the description earlier could miss keys handed on late.
    spinUntil([&] { return !s.isBusy && !InputGate::keeps(s); }, 5000);
    idle(s);
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(s.saved->id, u"j1"_s);
    EXPECT_FALSE(s.isEditing) << "the saved entry";
    // This is the description in the server's reply. "March" would show up here if the keys
    // pressed during the save had been kept and played into the saved entry.
    EXPECT_EQ(s.descriptionField->text(), u"Supplier payment"_s) << "nothing typed into it";
    runNamed(s, u"edit"_s);
    QTest::mouseClick(s.descriptionField, Qt::LeftButton);
    // The click sets the caret wherever it lands in the text, so End is needed for " March" to be
    // appended.
    QTest::keyClick(s.descriptionField, Qt::Key_End);
    typeText(s.descriptionField, u" March"_s);
    runNamed(s, u"save"_s); // takes the typed description and updates the stored entry
    idle(s);
    // The reply to the update still says "Supplier payment", so the typed text is gone from the
    // draft. Whether it was sent can be read from the request alone, as done below.
    EXPECT_EQ(s.draft.description, u"Supplier payment"_s); // the server's copy, shown once saved
    EXPECT_FALSE(s.isEditing);
    const std::string update = w.body("PUT " + journals + "/j1");
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(update)).object();
    EXPECT_EQ(body.value(u"version"_s).toInt(), 1) << update;
    EXPECT_EQ(body.value(u"journal"_s).toObject().value(u"description"_s).toString(),
              u"Supplier payment March"_s)
        << update;
    const std::vector<std::string> sent = w.books.sent();
    // Whole strings are counted here, unlike the prefix match of sent(), so one create means that
    // the second save went out as the PUT.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "POST /journals"), 1);
}

TEST_P(JournalEntryTest, SteppingPastTheLastEntrySaysSoAndTheNewestLoadsWhenUntouched) {
    EntryWindow w(journalCompany(allJournalRights()));
    // Returning nullopt leaves a request to the other replies, so the handler answers the step
    // path alone: go=last finds an entry, while other steps get a 404.
    w.books.onRequest([](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.path != journals + "/step")
            return std::nullopt;
        if (request.query.find("go=last") != std::string::npos)
            return ScriptedReply::json(200, journalJson("j1", 1, "draft"));
        return ScriptedReply::error(404, "notFound");
    });
    // Set before show(), because it decides whether opening brings a blank entry or the newest
    // stored one.
    w.screen.loadsLastWhenShown = true;
    w.show();
    JournalEntryController &s = w.screen;
    spinUntil([&] { return s.saved.has_value(); }, 3000);
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(s.descriptionField->text(), u"Supplier payment"_s);
    runNamed(s, u"next"_s);
    idle(s);
    // The 404 is told as having no more entries rather than as the server's notFound error, and
    // the entry on screen stays.
    EXPECT_EQ(s.message->text(), errorText("client.noMoreJournals"));
    EXPECT_EQ(s.saved->id, u"j1"_s);
}

} // namespace

namespace {

// A function, not a coroutine lambda: a coroutine keeps its parameters in its own frame, but a
// lambda's captures stay in the lambda object, which may be gone when the coroutine resumes.
QCoro::Task<std::optional<QString>> chosen(QString path) {
    co_return path;
}

TEST_P(JournalEntryTest, LinesReadFromAFileJoinTheDraftUnlessRowsWereRefused) {
    EntryWindow w(journalCompany(allJournalRights()));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"lines.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("account,debit,credit\n");
    // Closing writes out the buffered text; the screen opens the file by its path and could
    // otherwise read it empty.
    file.close();
    // Stands in for the file dialog, which the test could not operate, and hands over the path at
    // once.
    w.screen.askImportPath = [path] { return chosen(path); };
    // The third line has an account the chart lacks and a debit that is no number. It is still
    // taken, with the account unset, the debit zero and its credit of 5.
    w.books.reply("POST " + journals + "/read-lines",
                  ScriptedReply::json(200,
                                      R"({"lines":[{"accountId":"a11","debit":"10","credit":"0"},)"
                                      R"({"accountId":"a21","debit":"0","credit":"10","description":"Rent"},)"
                                      R"({"accountId":"gone","debit":"x","credit":"5"}],"errors":[]})"));
    w.show();
    JournalEntryController &s = w.screen;
    const QList<S::AccountInfo> accounts = w.books.books->accounts();
    s.draft.lines = {draftLine(accounts, "a12", "5", "0"), kit::JournalDraft::Line()};
    s.refreshFields();
    runNamed(s, u"importExcel"_s);
    idle(s);
    // One filled line, three from the file, and the empty line, which stays at the end: 1 + 3 + 1
    // = 5.
    ASSERT_EQ(s.draft.lines.size(), 5) << s.message->text().toStdString();
    EXPECT_EQ(s.draft.lines[0].account->id, u"a12"_s);
    EXPECT_EQ(s.draft.lines[2].description, u"Rent"_s);
    EXPECT_EQ(s.draft.lines[3].account, std::nullopt); // an account the chart lacks
    EXPECT_TRUE(s.draft.lines[3].debit.isZero());
    EXPECT_TRUE(s.draft.lines[4].isEmpty());
    // 10 from the second imported line and 5 from the third; the unreadable debit of that line
    // does not cost it its credit.
    EXPECT_EQ(s.creditTotal->text(), u"15.000"_s);
    EXPECT_EQ(w.body("POST " + journals + "/read-lines"), "account,debit,credit\n");

    // Answers the same target from now on, this time with refused rows and no lines.
    w.books.reply("POST " + journals + "/read-lines",
                  ScriptedReply::json(200,
                                      R"({"lines":[],"errors":[{"row":2,"code":"account.unknown","args":{}},)"
                                      R"({"row":4,"code":"client.amountInvalid","args":{}}]})"));
    runNamed(s, u"importExcel"_s);
    FileErrors *sheet = openSheet<FileErrors>(s);
    ASSERT_TRUE(sheet);
    idle(s);
    // A file with refused rows adds nothing: the five lines of the first import stand as they
    // were.
    EXPECT_EQ(s.draft.lines.size(), 5);
    QStringList shown;
    // The sheet is checked by the texts of its labels, so neither their order nor their layout
    // matters here.
    for (QLabel *label : sheet->findChildren<QLabel *>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(kit::text(u"import.row", {{u"row"_s, u"4"_s}})));
    EXPECT_TRUE(shown.contains(errorText("account.unknown")));
    saveScreenshot(sheet, u"journal-file-errors"_s);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(&s); }, 3000);
    EXPECT_FALSE(presentsSheet(&s));
}

} // namespace

TEST_P(JournalEntryTest, ACompanyWithoutBranchesShowsNeitherTheBranchBoxNorItsLabel) {
    ReportBooks::Setup none = journalCompany(allJournalRights());
    // The setup holds the branches as JSON text, so this is a company with an empty branch list;
    // the rest matches the first run.
    none.branches = "[]";
    for (const bool withBranches : {true, false}) {
        SCOPED_TRACE(withBranches ? "two branches" : "no branch");
        EntryWindow w(withBranches ? journalCompany(allJournalRights()) : none);
        w.show();
        const QString name = kit::text(u"journal.branch");
        QLabel *label = nullptr;
        // findChildren also returns hidden widgets, so the label is found in both runs and the
        // check is on its visibility, not on whether it exists.
        for (QLabel *each : w.screen.findChildren<QLabel *>())
            if (each->text() == name)
                label = each;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->isVisible(), withBranches);
        saveScreenshot(&w.screen, withBranches ? u"journal-branches"_s : u"journal-no-branch"_s);
    }
}
