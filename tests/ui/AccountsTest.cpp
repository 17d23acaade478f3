/*
 * Takes the chart of accounts through its screen: folding and searching the outline, then
 * creating, editing, deleting, merging and importing accounts, with the branches of a party
 * besides. Commands run on the screen open a sheet, the helpers find that sheet among the screen's
 * children and press its buttons, and the recorded requests show what the server was sent. After a
 * change the screen reads the chart again, so a test that creates or deletes scripts both the
 * reply to the change and the chart that follows it. The fixture's five accounts, 1 with 1.1 and
 * 1.2, and 2 with 2.1, are the starting point throughout.
 */
#include "AccountingUI/accounts/AccountForm.h"
#include "AccountingUI/accounts/AccountsController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "support/HeldReplies.h"
#include "support/Printing.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/FitSupport.h"
#include "ui/FocusTyping.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

const std::string base = ReportBooks::base;

// The chart after a change: the fixture's five accounts and the new ones.
std::string chartWith(const std::string &more) {
    // The places are filled by one call to arg with all five values, so a percent sign inside a
    // name would not be taken for another place.
    const std::string account = R"({"id":"%1","code":"%2","nameAr":"%3","nameEn":"%4","type":"general",)"
                                R"("class":"assets","isGroup":%5,"isActive":true})";
    const auto make = [&](const char *id, const char *code, const char *ar, const char *en, bool group) {
        return QString::fromStdString(account)
            .arg(QString::fromLatin1(id), QString::fromLatin1(code), QString::fromUtf8(ar), QString::fromUtf8(en),
                 group ? u"true"_s : u"false"_s)
            .toStdString();
    };
    // more is put straight after the last account, so it is either empty or starts with a comma,
    // as in "," + created.
    return "[" + make("a1", "1", "الأصول", "Assets", true) + "," + make("a11", "1.1", "الصندوق", "Cash", false) + "," +
           make("a12", "1.2", "البنك العربي", "Arab Bank", false) + "," +
           make("a2", "2", "الخصوم", "Liabilities", true) + "," + make("a21", "2.1", "الموردون", "Suppliers", false) +
           more + "]";
}

// Reads the rows as they stand in the outline now: accounts under a folded group, or left out by a
// search, are not in the list.
QStringList shownCodes(const AccountTreeView &tree) {
    QStringList codes;
    for (const S::AccountInfo &account : tree.shown)
        codes << account.code;
    return codes;
}

// The sheet of the type the screen shows now; a closed one lingers until its deferred delete.
template <class Sheet> Sheet *visibleSheet(QWidget &screen, Sheet *besides = nullptr) {
    // Stays null when no such sheet shows within the time limit, so callers check the result
    // before they use it. besides leaves out a sheet the test already knows, for when one sheet
    // opens another of the same type.
    Sheet *found = nullptr;
    testing_support::spinUntil(
        [&] {
            for (Sheet *sheet : screen.findChildren<Sheet *>())
                if (sheet->isVisible() && sheet != besides)
                    found = sheet;
            return found != nullptr;
        },
        3000);
    return found;
}

// The second button goes ahead with what was asked and the first one turns it down. A missing
// alert ends this helper but not the test that called it, as an ASSERT returns from its own
// function.
void answer(QWidget &screen, bool destructive) {
    Alert *alert = visibleSheet<Alert>(screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[destructive ? 1 : 0], Qt::LeftButton);
    settleEvents();
}

// To be called after the step that starts the work: a screen that is not busy yet passes at once.
// The events settled afterwards let closing sheets and a new selection take effect.
void waitIdle(ScreenController &screen) {
    testing_support::spinUntil([&] { return !screen.isBusy; }, 3000);
    settleEvents();
}

// Later requests overwrite earlier ones, so the body is that of the newest request with this
// method, whatever its path. With no such request the object is empty, and each value read from it
// is empty too.
QJsonObject lastBody(const ReportBooks &data, const std::string &method) {
    QJsonObject body;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == method)
            body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    return body;
}

// line is the method, a space and the path after the books' base: "DELETE /accounts/a12" stands
// for a request to base + "/accounts/a12".
bool sent(const ReportBooks &data, const std::string &line) {
    const std::vector<std::string> lines = data.sent();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

class AccountsTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"accounts.manage"_s, u"sales.view"_s}};
    ScreenStack shell;
    AccountsController *screen = nullptr;

    // The replies come first because the screen may ask for them as soon as it is made. The lists,
    // places and currencies are empty, which is enough for the forms to open.
    void SetUp() override {
        BothLanguages::SetUp();
        data.reply("GET " + base + "/account-lists", testing_support::ScriptedReply::json(200, "[]"));
        data.reply("GET " + base + "/accounts/places", testing_support::ScriptedReply::json(200, R"({"cities":[],"governorates":[]})"));
        data.reply("GET /api/v1/workspaces/w1/currencies", testing_support::ScriptedReply::json(200, "[]"));
        shell.books = data.books;
        screen = new AccountsController(data.books);
        shell.push(screen);
        showWindow(screen, {1100, 560});
    }

    // Reloads the outline with the code as the one to select, then makes sure it was found; the
    // commands that follow act on this selection.
    void select(const QString &code) {
        screen->tree.reload(code);
        ASSERT_EQ(screen->tree.selected()->code, code);
    }
    // Uses EXPECT because an ASSERT cannot return from a function that gives a value. The form is
    // null if none opened, so each caller asserts it.
    AccountForm *openForm(const QString &command) {
        EXPECT_TRUE(runCommand(screen->commands(), command));
        return visibleSheet<AccountForm>(*screen);
    }
};

TEST_P(AccountsTest, TheOutlineFoldsSearchesAndCounts) {
    EXPECT_EQ(shownCodes(screen->tree), (QStringList{u"1"_s, u"1.1"_s, u"1.2"_s, u"2"_s, u"2.1"_s}));
    EXPECT_EQ(screen->count->text(), kit::Texts::shared()(u"journal.count", {{u"count"_s, u"5"_s}}));
    saveScreenshot(screen, u"accounts"_s);
    select(u"1"_s);
    QWidget *table = screen->tree.grid.table();
    table->setFocus();
    // The arrow that closes a row points to the leading edge: left in English, right in Arabic.
    QTest::keyClick(table, arabic() ? Qt::Key_Right : Qt::Key_Left);
    // Closing 1 hides 1.1 and 1.2 and leaves the open group 2 as it was.
    EXPECT_EQ(shownCodes(screen->tree), (QStringList{u"1"_s, u"2"_s, u"2.1"_s}));
    EXPECT_EQ(screen->tree.selected()->code, u"1"_s);

    // A search shows every match with its group, whatever is folded, and selects the first account.
    screen->tree.searchField->setFocus();
    typeText(screen->tree.searchField, arabic() ? u"البنك"_s : u"bank"_s);
    // Group 1 is still folded at this point, yet its match 1.2 is listed below it. The group row
    // is there for context, and the selection skips it.
    EXPECT_EQ(shownCodes(screen->tree), (QStringList{u"1"_s, u"1.2"_s}));
    EXPECT_EQ(screen->tree.selected()->code, u"1.2"_s);
    saveScreenshot(screen, u"accounts-search"_s);
    QTest::keyClick(screen->tree.searchField, Qt::Key_Escape);
    EXPECT_TRUE(screen->tree.searchField->text().isEmpty());
    // Leaving the search brings back the outline as it was folded before, not a fully open one.
    EXPECT_EQ(shownCodes(screen->tree), (QStringList{u"1"_s, u"2"_s, u"2.1"_s}));
    EXPECT_EQ(shell.backs, 0);
    QTest::keyClick(screen->tree.searchField, Qt::Key_Escape); // an empty search hands Escape on
    EXPECT_EQ(shell.backs, 1);

    runCommand(screen->commands(), u"unfoldAll"_s);
    EXPECT_EQ(shownCodes(screen->tree).size(), 5);
    runCommand(screen->commands(), u"foldAll"_s);
    EXPECT_EQ(shownCodes(screen->tree), (QStringList{u"1"_s, u"2"_s}));
}

TEST_P(AccountsTest, ANewAccountUnderTheSelectionIsSavedAndSelected) {
    select(u"1.1"_s);
    QPointer<AccountForm> form = openForm(u"new"_s);
    ASSERT_TRUE(form);
    // 1.1 and 1.2 are taken under group 1, so the suggestion is 1.3.
    EXPECT_EQ(form->code->text(), u"1.3"_s); // the next code under the selected account's parent
    EXPECT_FALSE(form->accountClass->isVisible()); // a sub-account takes its group's class
    EXPECT_FALSE(form->branchesButton->isVisible());
    typeText(form->nameAr, u"صندوق الفرع"_s);
    saveScreenshot(form, u"account-form-new"_s);
    const std::string created = R"({"id":"a13","code":"1.3","nameAr":"صندوق الفرع","type":"general",)"
                                R"("class":"assets","isGroup":false,"isActive":true})";
    data.reply("POST " + base + "/accounts", testing_support::ScriptedReply::json(200, created));
    // The POST reply alone does not fill the outline: the chart is fetched again, and the new
    // account can be selected only if that second reply holds it.
    data.reply("GET " + base + "/accounts", testing_support::ScriptedReply::json(200, chartWith("," + created)));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // selected() can be without a value while the outline is being filled, so it is tested before
    // its code is read.
    testing_support::spinUntil([&] { return screen->tree.selected() && screen->tree.selected()->code == u"1.3"_s; },
                               3000);
    EXPECT_EQ(screen->tree.selected()->code, u"1.3"_s);
    const QJsonObject body = lastBody(data, "POST");
    EXPECT_EQ(body.value(u"code"_s).toString(), u"1.3"_s);
    EXPECT_FALSE(body.contains(u"class"_s));
    EXPECT_FALSE(body.contains(u"ifrsLine"_s)); // never touched
    EXPECT_EQ(screen->count->text(), kit::Texts::shared()(u"journal.count", {{u"count"_s, u"6"_s}}));
}

// The new account's sheet while its save is on its way: keys typed after Return, and after a click on
// Save, change nothing, so the refusal finds the sheet as it was sent; the click left the focus and the
// caret in the name, and the next key goes on there, not over the account's code.
TEST_P(AccountsTest, TheFormTakesNoTypingWhileItSavesAndItsSaveClickLeavesTheCaretInPlace) {
    // The gate holds the server's answer back for as long as the test types into the busy form,
    // and reached tells that the request has arrived. Both are used by the request handler as well
    // as by the test.
    testing_support::ServerGate gate(false);
    std::atomic<bool> reached = false;
    // Returning nothing hands a request on to the scripted replies, so just the POST of a new
    // account is held and then refused.
    data.onRequest([&](const testing_support::RecordedRequest &request) -> std::optional<testing_support::ScriptedReply> {
        if (request.method != "POST" || request.path != base + "/accounts")
            return std::nullopt;
        return testing_support::heldAt(testing_support::ScriptedReply::error(409, "account.codeTaken"), gate,
                                       reached);
    });
    select(u"1.1"_s);
    QPointer<AccountForm> form = openForm(u"new"_s);
    ASSERT_TRUE(form);
    // Keys sent to the focus need an active window, which the sheet becomes some time after it is
    // shown.
    testing_support::spinUntil([&] { return form->isActiveWindow(); }, 3000);
    const QString code = form->code->text();
    typeText(form->nameAr, u"صندوق"_s);
    clickThroughWindow(form->nameEn);
    typeAtFocus(u"Cash four"_s);
    // The flag is reset and the gate shut before the save is confirmed; in the other order the
    // refusal could come in before anything was typed. On return the request is at the server and
    // the form is busy.
    const auto save = [&](const std::function<void()> &confirm) {
        reached = false;
        gate.shut();
        confirm();
        testing_support::spinUntil([&] { return bool(reached); }, 3000);
        ASSERT_TRUE(reached);
        ASSERT_TRUE(form->isBusy());
    };
    // Lets the answer through and waits for the form to be usable again. The form is a QPointer,
    // so a sheet that closed instead of staying open fails the check and is not read after its
    // deletion.
    const auto refused = [&] {
        gate.open();
        testing_support::spinUntil([&] { return form && !form->isBusy(); }, 3000);
        ASSERT_TRUE(form && !form->isBusy());
        EXPECT_FALSE(form->error().isEmpty());
    };

    save([&] { keyAtFocus(Qt::Key_Return); });
    typeAtFocus(u" more"_s);
    EXPECT_EQ(form->nameEn->text(), u"Cash four"_s) << "typing waits for the answer";
    clickThroughWindow(form->type);
    EXPECT_FALSE(form->type->view()->isVisible()) << "a choice opens no list meanwhile";
    EXPECT_EQ(lastBody(data, "POST").value(u"nameEn"_s).toString(), form->nameEn->text());
    refused();

    // Puts the caret at the end with nothing selected, so the Z typed later has one right place to
    // land: "Cash four" becomes "Cash fourZ".
    form->nameEn->end(false);
    save([&] { clickThroughWindow(form->confirmButton()); });
    EXPECT_TRUE(form->nameEn->hasFocus()) << "the focus stays in the name";
    EXPECT_FALSE(form->code->hasSelectedText());
    // This Z comes while the form is busy and must be lost. The one typed after the refusal
    // counts, so the name ends in a single Z.
    typeAtFocus(u"Z"_s);
    refused();
    EXPECT_EQ(form->code->text(), code);
    typeAtFocus(u"Z"_s);
    EXPECT_EQ(form->nameEn->text(), u"Cash fourZ"_s) << "the next key goes on at the caret";
    EXPECT_EQ(form->code->text(), code);
    // The handler refers to gate and reached, which end with this test, so it is taken off the
    // server first.
    data.onRequest(nullptr);
    QTest::keyClick(form, Qt::Key_Escape);
}

TEST_P(AccountsTest, DeletingASubAccountSelectsItsParent) {
    select(u"1.2"_s);
    data.reply("DELETE " + base + "/accounts/a12", testing_support::ScriptedReply::empty(204));
    // The chart that follows the delete no longer has a12, so the selection cannot stay where it
    // was and moves to group 1.
    data.reply("GET " + base + "/accounts", testing_support::ScriptedReply::json(200, R"([
        {"id":"a1","code":"1","nameAr":"الأصول","type":"general","class":"assets","isGroup":true,"isActive":true},
        {"id":"a11","code":"1.1","nameAr":"الصندوق","type":"general","class":"assets","isGroup":false,"isActive":true}])"));
    runCommand(screen->commands(), u"delete"_s);
    Alert *alert = visibleSheet<Alert>(*screen);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->messageLabel()->text().contains(u"1.2"_s));
    saveScreenshot(alert, u"accounts-delete"_s);
    answer(*screen, true);
    waitIdle(*screen);
    EXPECT_TRUE(sent(data, "DELETE /accounts/a12"));
    EXPECT_EQ(screen->tree.selected()->code, u"1"_s);

    // A refused delete shows the server's text and keeps the outline.
    select(u"1.1"_s);
    data.reply("DELETE " + base + "/accounts/a11", testing_support::ScriptedReply::error(409, "account.hasMovements"));
    runCommand(screen->commands(), u"delete"_s);
    answer(*screen, true);
    waitIdle(*screen);
    EXPECT_FALSE(screen->message->text().isEmpty());
    EXPECT_EQ(screen->tree.selected()->code, u"1.1"_s);
}

TEST_P(AccountsTest, MergeTakesTwoDifferentAccountsAndShowsWhatMoved) {
    runCommand(screen->commands(), u"merge"_s);
    AccountPicker *first = visibleSheet<AccountPicker>(*screen);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->newButton->isVisible()); // the merge offers no new account
    saveScreenshot(first, u"accounts-merge-from"_s);
    // A group only beeps.
    first->choose(first->tree.shown[0]);
    // The first row is group 1, and choosing it must leave the picker open, since a group cannot
    // be merged.
    EXPECT_TRUE(first->isVisible());
    typeText(first->tree.searchField, u"1.1"_s);
    QTest::keyClick(first->tree.searchField, Qt::Key_Return);
    settleEvents();
    // The first picker may still be among the screen's children, so it is left out of the search
    // for the second.
    AccountPicker *second = visibleSheet<AccountPicker>(*screen, first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(shownCodes(second->tree).contains(u"1.1"_s));
    data.reply("POST " + base + "/accounts/a11/merge", testing_support::ScriptedReply::json(200, R"({"documents":7})"));
    typeText(second->tree.searchField, u"2.1"_s);
    QTest::keyClick(second->tree.searchField, Qt::Key_Return);
    answer(*screen, true);
    waitIdle(*screen);
    // The account merged away is named by the path, a11 for 1.1, and the one that receives its
    // documents by the body, a21 for 2.1.
    EXPECT_EQ(lastBody(data, "POST").value(u"intoAccountId"_s).toString(), u"a21"_s);
    EXPECT_EQ(screen->tree.selected()->code, u"2.1"_s);
    EXPECT_EQ(screen->count->text(), kit::Texts::shared()(u"merge.done", {{u"count"_s, u"7"_s}}));
}

TEST_P(AccountsTest, TheFormSendsWhatWasTypedInTheServersForm) {
    // One round of typing and its outcome: either error names the message the form shows and
    // nothing is sent, or error is empty and expected is looked for in the body.
    struct Case {
        QString code;
        QString nameEn;
        QString limit;
        QStringList rates; // a salesman's rates; none for a general account
        QString error;
        QJsonObject expected; // the fields of the body that the case is about
    };
    const auto object = [](const QByteArray &json) { return QJsonDocument::fromJson(json).object(); };
    // Arabic digits and the Arabic decimal sign are sent in Latin form, ١٢٠٫٥ as 120.5, and the
    // thousands comma of 1,500 is dropped. Blanks around a code are cut, but " Till " keeps its
    // own, and a name of blanks alone is not sent. Of the six rates the first is cash and the last
    // is later; empty ones leave no key.
    const QList<Case> cases = {
        {u" ١٢.٣ "_s, u"   "_s, u""_s, {}, {}, object(R"({"code":"12.3"})")},
        {u"7"_s, u" Till "_s, u"1,500"_s, {}, {}, object(R"({"nameEn":" Till ","details":{"creditLimit":"1500"}})")},
        {u"7"_s, u""_s, u"١٢٠٫٥"_s, {}, {}, object(R"({"details":{"creditLimit":"120.5"}})")},
        {u"7"_s, u""_s, u"12a"_s, {}, u"client.amountInvalid"_s, {}},
        {u"7"_s, u""_s, u""_s, {u"5"_s, u""_s, u""_s, u""_s, u""_s, u"2.5"_s}, {},
         object(R"({"details":{"rates":{"cash":"5","later":"2.5"}}})")},
        {u"7"_s, u""_s, u""_s, {u"5"_s, u"x"_s, u""_s, u""_s, u""_s, u""_s}, u"client.amountInvalid"_s, {}},
    };
    data.reply("POST " + base + "/accounts",
               testing_support::ScriptedReply::json(
                   200, R"({"id":"n","code":"7","nameAr":"ن","type":"general","class":"assets","isGroup":false,"isActive":true})"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + " " + c.limit.toStdString());
        // Clears the record of requests, so that sent and lastBody see this case alone; the reply
        // scripted above goes on serving each round.
        data.server.clear();
        // Two levels: the outer one is empty until the form calls back, the inner one is the code
        // it then gives. A form that refuses the typing must leave the outer one empty.
        std::optional<std::optional<QString>> answered;
        auto *form = new AccountForm(screen, data.books, std::nullopt, QString(),
                                     [&answered](std::optional<QString> code) { answered = code; });
        form->open();
        typeText(form->code, c.code);
        typeText(form->nameAr, u"ن"_s);
        typeText(form->nameEn, c.nameEn);
        typeText(form->creditLimit, c.limit);
        if (!c.rates.isEmpty()) {
            // The type is set before the rates are typed, because they belong to a salesman's
            // account.
            form->type->setCurrentIndex(form->type->findData(int(S::AccountType::salesman)));
            for (int i = 0; i < 6; ++i)
                typeText(form->rates[i], c.rates[i]);
        }
        QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
        testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
        settleEvents();
        if (!c.error.isEmpty()) {
            EXPECT_EQ(form->error(), kit::Texts::shared().error(kit::ServerError(c.error)));
            EXPECT_FALSE(sent(data, "POST /accounts"));
            EXPECT_FALSE(answered);
        } else {
            ASSERT_TRUE(answered);
            const QJsonObject body = lastBody(data, "POST");
            // In the first case the server's reply says 7 while 12.3 was sent, so the code handed
            // back is the one from the form.
            EXPECT_EQ(*answered, body.value(u"code"_s).toString());
            // Each named value is compared whole: details with a credit limit must hold that key
            // and no other.
            for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
                EXPECT_EQ(body.value(it.key()), it.value()) << it.key().toStdString();
            if (!c.expected.contains(u"nameEn"_s)) {
                EXPECT_FALSE(body.contains(u"nameEn"_s));
            }
        }
        // The form's callback refers to answered, which ends with this round, so the form must not
        // live on under the screen.
        delete form;
    }
}

TEST_P(AccountsTest, AnEditSendsBackOnlyWhatItHad) {
    // Details that failed to load are not sent (they would wipe the server's), and an account without an
    // IFRS line keeps none.
    data.reply("GET " + base + "/accounts/a11/details", testing_support::ScriptedReply::error(500, "server.failure"));
    data.reply("PUT " + base + "/accounts/a11",
               testing_support::ScriptedReply::json(
                   200, R"({"id":"a11","code":"1.1","nameAr":"الصندوق","type":"general","class":"assets","isGroup":false,"isActive":true})"));
    select(u"1.1"_s);
    AccountForm *form = openForm(u"edit"_s);
    ASSERT_TRUE(form);
    testing_support::spinUntil([&] { return form->detailsError->isVisible(); }, 3000);
    EXPECT_FALSE(form->hasDetails());
    EXPECT_FALSE(form->code->isEnabled());
    EXPECT_TRUE(form->branchesButton->isVisible());
    EXPECT_FALSE(form->address->isEnabled());
    saveScreenshot(form, u"account-form-edit"_s);
    // typeText adds to what a field holds, so the old name is cleared first.
    form->nameEn->clear();
    typeText(form->nameEn, u"Main cash"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    waitIdle(*screen);
    testing_support::spinUntil([&] { return sent(data, "PUT /accounts/a11"); }, 3000);
    const QJsonObject body = lastBody(data, "PUT");
    EXPECT_EQ(body.value(u"nameEn"_s).toString(), u"Main cash"_s);
    EXPECT_FALSE(body.contains(u"details"_s));
    EXPECT_FALSE(body.contains(u"ifrsLine"_s));

    // Loaded details go back with an unset rate still unset, not as 0.
    data.reply("GET " + base + "/accounts/a12/details",
               testing_support::ScriptedReply::json(200, R"({"address":"Amman","rates":{"cash":"10"}})"));
    data.reply("PUT " + base + "/accounts/a12",
               testing_support::ScriptedReply::json(
                   200, R"({"id":"a12","code":"1.2","nameAr":"البنك العربي","type":"salesman","class":"assets","isGroup":false,"isActive":true})"));
    // The saved form has to be gone before the next one opens, or the search for a visible form
    // could find the old one.
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    select(u"1.2"_s);
    form = openForm(u"edit"_s);
    ASSERT_TRUE(form);
    testing_support::spinUntil([&] { return form->hasDetails(); }, 3000);
    EXPECT_EQ(form->address->text(), u"Amman"_s);
    // The account was loaded as a general one; making it a salesman's brings its rates into use.
    // The rate loaded as 10 reads 10.000 in the field, yet goes back to the server as 10.
    form->type->setCurrentIndex(form->type->findData(int(S::AccountType::salesman)));
    EXPECT_EQ(form->rates[0]->text(), u"10.000"_s);
    EXPECT_TRUE(form->rates[1]->text().isEmpty());
    saveScreenshot(form, u"account-form-salesman"_s);
    // The earlier PUT for a11 leaves the record, so the body read below can come from this save
    // alone.
    data.server.clear();
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return sent(data, "PUT /accounts/a12"); }, 3000);
    const QJsonObject details = lastBody(data, "PUT").value(u"details"_s).toObject();
    EXPECT_EQ(details.value(u"address"_s).toString(), u"Amman"_s);
    EXPECT_EQ(details.value(u"rates"_s).toObject(), QJsonDocument::fromJson(R"({"cash":"10"})").object());
}

// At the smallest window the account form lies within the window in its widest states, a salesman's (its
// collection rates shown) new and edited: its buttons whole, and every field reached by Tab shown whole.
TEST_P(AccountsTest, TheFormFitsTheSmallestWindowInItsWidestStates) {
    data.reply("GET " + base + "/accounts/a12/details",
               testing_support::ScriptedReply::json(200, R"({"address":"Amman","rates":{"cash":"10"}})"));
    showWindow(screen, {900, 560});
    // The walk opens the forms by Ctrl+N and Ctrl+E, which reach the commands only once their keys
    // are bound to the screen.
    bindCommandKeys(*screen);
    // One round opens the form by its key, makes it a salesman's, measures it and tabs through it,
    // then closes it again so that the next round starts from the bare screen.
    const auto walk = [&](const QString &name, Qt::Key key) {
        SCOPED_TRACE(name.toStdString());
        // The screen's window active again, as after a sheet before, and the key pressed on its outline.
        QApplication::setActiveWindow(screen->window());
        screen->tree.grid.table()->setFocus();
        QTest::keyClick(screen->tree.grid.table(), key, Qt::ControlModifier);
        AccountForm *form = visibleSheet<AccountForm>(*screen);
        ASSERT_TRUE(form);
        if (key == Qt::Key_N) {
            form->code->setFocus();
            typeText(form->code, u"7"_s); // a main account: its class shows too
        } else {
            testing_support::spinUntil([&] { return form->hasDetails(); }, 3000);
        }
        // The salesman's type, taken by keys on the type's choice.
        const auto salesman = [&] {
            return form->type->currentData().toInt() == int(S::AccountType::salesman);
        };
        form->type->setFocus();
        // The number of presses is limited so that a list without the salesman's type fails the
        // assertion below instead of looping forever.
        for (int press = 0; press < 12 && !salesman(); ++press)
            QTest::keyClick(form->type, Qt::Key_Down);
        ASSERT_TRUE(salesman());
        ASSERT_TRUE(form->rates[0]->isVisible());
        settleLayout(form);
        const auto fits = [&] {
            return sheetPastWindow(form, {form->confirmButton(), form->cancelButton()});
        };
        testing_support::spinUntil([&] { return fits().isEmpty(); }, 2000);
        EXPECT_EQ(fits(), QStringList()) << form->width();
        // The notes' caption stands by the top of its box, not below a box the body cuts.
        const QLabel *notesCaption = labelShowing(form, kit::text(u"details.notes"));
        ASSERT_TRUE(notesCaption && form->notes);
        // Both tops are taken in the form's own coordinates, so they can be compared though
        // caption and box may have different parents. The caption may start up to 8 pixels below
        // the top of the box.
        const int captionTop = notesCaption->mapTo(form, QPoint()).y();
        const int boxTop = form->notes->mapTo(form, QPoint()).y();
        EXPECT_GE(captionTop, boxTop);
        EXPECT_LE(captionTop, boxTop + 8);
        // Every field on the way from the first, reached by Tab, comes into view whole.
        form->code->isEnabled() ? form->code->setFocus() : form->nameAr->setFocus();
        int fields = 0;
        // The walk ends at a button; 80 steps are the limit in case Tab goes round without
        // reaching one.
        for (int step = 0; step < 80; ++step) {
            QWidget *now = form->focusWidget();
            ASSERT_TRUE(now && form->isAncestorOf(now)) << step;
            if (now == form->confirmButton() || now == form->cancelButton())
                break;
            ++fields;
            // A field further down has to be scrolled into view, which may take a moment after the
            // focus arrives, hence the wait before the check.
            testing_support::spinUntil([&] { return shownPart(now) == now->rect(); }, 500);
            EXPECT_EQ(shownPart(now), now->rect()) << now->metaObject()->className() << " at step " << step;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        // Without a lower limit, a walk that reached a button after a few fields would pass with
        // most of the form unseen.
        EXPECT_GE(fields, 20);
        // The code cannot be changed on an existing account, so an edit starts from the Arabic
        // name instead.
        form->code->isEnabled() ? form->code->setFocus() : form->nameAr->setFocus();
        settleLayout(form);
        saveScreenshot(form, name);
        QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
        EXPECT_FALSE(presentsSheet(screen));
    };
    walk(u"account-form-new-smallest-window"_s, Qt::Key_N);
    select(u"1.2"_s);
    walk(u"account-form-salesman-smallest-window"_s, Qt::Key_E);
}

TEST_P(AccountsTest, PartyBranchesAreAddedAndDeletedAfterAQuestion) {
    // The second account of the chart is a11, the one the branch paths below are scripted for.
    S::AccountInfo party = data.books->accounts()[1];
    std::string listed = R"([{"id":"p1","name":"North","code":"N"},{"id":"p2","name":"South"}])";
    data.reply("GET " + base + "/accounts/a11/branches", testing_support::ScriptedReply::json(200, listed));
    data.reply("POST " + base + "/accounts/a11/branches", testing_support::ScriptedReply::json(200, R"({"id":"p3","name":" East "})"));
    data.reply("DELETE " + base + "/accounts/a11/branches/p2", testing_support::ScriptedReply::empty(204));
    auto *sheet = new PartyBranchesSheet(screen, data.books, party);
    sheet->open();
    // The window system makes the sheet active in its own time; the focus is its field's from then on.
    testing_support::spinUntil([&] { return sheet->table->rowCount() == 2 && sheet->isActiveWindow(); },
                               3000);
    EXPECT_TRUE(sheet->code->hasFocus());
    EXPECT_FALSE(sheet->add->isEnabled());
    typeText(sheet->name, u"   "_s);
    EXPECT_FALSE(sheet->add->isEnabled()); // blanks are no name
    sheet->name->clear();
    typeText(sheet->name, u" East "_s);
    QTest::keyClick(sheet->name, Qt::Key_Return);
    testing_support::spinUntil([&] { return !sheet->isBusy() && sheet->name->text().isEmpty(); }, 3000);
    // The name goes out as typed, blanks included, though blanks alone are refused. The empty code
    // leaves no key.
    EXPECT_EQ(lastBody(data, "POST"), QJsonDocument::fromJson(R"({"name":" East "})").object());
    EXPECT_TRUE(sheet->code->hasFocus());
    saveScreenshot(sheet, u"party-branches"_s);

    // F4 asks first, then deletes the branch the question named.
    QTableWidget *table = sheet->table;
    // Clicks the second row, South with the id p2. visualItemRect is measured in the viewport, so
    // the click goes there and not to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 1)).center());
    QTest::keyClick(table, Qt::Key_F4);
    Alert *alert = visibleSheet<Alert>(*sheet);
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->messageLabel()->text().contains(u"South"_s));
    // Tries to move the selection to North while the question is open; the delete must still go to
    // p2, which the question named.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return sent(data, "DELETE /accounts/a11/branches/p2"); }, 3000);
    EXPECT_TRUE(sent(data, "DELETE /accounts/a11/branches/p2"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

namespace {

// Stands in for the file dialog. The path is taken by value so that the coroutine holds its own
// copy for as long as it runs.
QCoro::Task<std::optional<QString>> chosenFile(QString path) {
    co_return path;
}

} // namespace

TEST_P(AccountsTest, AnImportIsCheckedFirstAndAFailedPassDoesNotOutliveTheNextOne) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"chart.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The server's answers are scripted below, so this text does not decide the outcome; the file
    // just has to exist and be readable.
    file.write("code,nameAr\n1.3,x\n");
    file.close();
    screen->askImportPath = [path] { return chosenFile(path); };
    std::atomic<int> passes = 0;
    std::atomic<bool> withErrors = true;
    using testing_support::ScriptedReply;
    // The import path is called for two purposes: with checkOnly=true it reports on the rows, and
    // without it the call is a real pass. Only real passes are counted.
    const Answering answering(data, [&](const auto &request) -> std::optional<ScriptedReply> {
        if (request.path != base + "/accounts/import")
            return std::nullopt;
        if (request.query == "checkOnly=true")
            return testing_support::ScriptedReply::json(
                200, withErrors ? R"({"saved":false,"rows":2,"new":1,"unchanged":0,)"
                                  R"("errors":[{"row":2,"code":"account.unknown","args":{}}]})"
                                : R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})");
        // The first real pass fails, the second saves.
        if (++passes == 1)
            return testing_support::ScriptedReply::error(500, "server.failure");
        return testing_support::ScriptedReply::json(200, R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    runCommand(screen->commands(), u"importExcel"_s);
    ImportView *sheet = visibleSheet<ImportView>(*screen);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil([&] { return sheet->result().has_value(); }, 3000);
    EXPECT_FALSE(sheet->importButton()->isEnabled()); // a rejected row stops the import
    saveScreenshot(sheet, u"accounts-import-errors"_s);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    // The cancelled sheet must be gone first, or the next search could return it in place of the
    // new one.
    testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);

    withErrors = false;
    runCommand(screen->commands(), u"importExcel"_s);
    sheet = visibleSheet<ImportView>(*screen);
    ASSERT_TRUE(sheet);
    testing_support::spinUntil([&] { return sheet->importButton()->isEnabled(); }, 3000);
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    // The sheet stays open after the failed pass, and it must be idle again before the button can
    // start the second one.
    testing_support::spinUntil([&] { return sheet->error().has_value() && !sheet->isBusy(); }, 3000);
    ASSERT_TRUE(sheet->error());
    const QPointer<ImportView> open(sheet);
    std::optional<bool> failureAtClose;
    // The error is read at the moment the sheet finishes, since afterwards the sheet may already
    // be deleted.
    QObject::connect(sheet, &QDialog::finished, sheet, [&] { failureAtClose = open->error().has_value(); });
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return failureAtClose.has_value(); }, 3000);
    // An empty value, for a sheet that never closed, is not equal to false, so this also proves
    // that the saved pass closed it.
    EXPECT_EQ(failureAtClose, false); // the saved pass clears the failure
    EXPECT_EQ(passes, 2);
}

UI_BOTH_LANGUAGES(AccountsTest);
