/*
 * Drives the linked-accounts screen against a scripted server: the GET reply fills the account
 * fields, keys and commands change them, and the recorded PUT body is compared with the edits. The
 * body names a link only when it differs from what was loaded, so the starting reply decides what
 * a save sends. Replies are scripted before the screen is opened, and the tests wait for the load
 * to end before they touch a field. The last test measures the same fields at three window widths.
 */
#include "AccountingUI/accounts/AccountLinksController.h"

#include "AccountingUI/framework/AccountPicker.h"
#include "AccountingUI/framework/Layout.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

const std::string links = ReportBooks::base + "/default-accounts";

// Gives the body of the first PUT on record, whatever its path, so the record has to be cleared
// before the save that is to be checked. With no PUT on record the array is empty.
QJsonArray sentLinks(const ReportBooks &data) {
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == "PUT")
            return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).array();
    return {};
}

} // namespace

class AccountLinksTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"accounts.manage"_s}};
    ScreenStack shell;
    AccountLinksController *screen = nullptr;

    // The reply to the GET has to be scripted before this call, as the links are fetched within
    // it. Waiting for kept alone is not enough: the screen must also be idle before a field is
    // typed into.
    void open() {
        shell.books = data.books;
        screen = new AccountLinksController(data.books);
        shell.push(screen);
        showWindow(screen, {1100, 640});
        testing_support::spinUntil([&] { return screen->kept.has_value() && !screen->isBusy; }, 3000);
    }
    AccountField *field(int i) const { return screen->fields[i].second; }
};

TEST_P(AccountLinksTest, OnlyTheChangedLinksAreSentThenTheScreenCloses) {
    // Main cash is linked to the cash account, sales tax to an account the books do not know.
    data.reply("GET " + links,
               testing_support::ScriptedReply::json(
                   200, R"([{"key":"mainCash","accountId":"a11"},{"key":"branchCash","accountId":"a12"},)"
                        R"({"key":"salesTax","accountId":"gone"}])"));
    open();
    EXPECT_EQ(field(0)->text(), u"1.1"_s);
    EXPECT_TRUE(field(0)->hasFocus());
    EXPECT_TRUE(field(6)->text().isEmpty());
    EXPECT_TRUE(screen->changes().isEmpty()); // a link to an unknown account is kept until changed
    saveScreenshot(screen, u"account-links"_s);

    // Tab from the last field wraps to the first; back-tab goes back.
    AccountField *last = field(int(screen->fields.size()) - 1);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_TRUE(field(0)->hasFocus());
    QTest::keyClick(field(0), Qt::Key_Backtab);
    EXPECT_TRUE(last->hasFocus());

    // A group by its code; an emptied field removes its link; an unknown code keeps the focus.
    field(0)->setFocus();
    field(0)->selectAll();
    typeText(field(0), u"1"_s);
    // With the choices hidden, Return has just the typed text to go by: 1 is a whole code here,
    // though 1.1 and 1.2 begin with it too.
    field(0)->popup->hide();
    QTest::keyClick(field(0), Qt::Key_Return);
    EXPECT_EQ(field(0)->account()->code, u"1"_s);
    EXPECT_TRUE(field(1)->hasFocus());
    field(1)->clear();
    QTest::keyClick(field(1), Qt::Key_Tab);
    EXPECT_TRUE(field(2)->hasFocus());
    typeText(field(2), u"99"_s);
    QTest::keyClick(field(2), Qt::Key_Tab);
    EXPECT_TRUE(field(2)->hasFocus());
    EXPECT_FALSE(screen->message->text().isEmpty());
    // Emptied again, the field is as it was loaded, since the reply linked nothing but mainCash,
    // branchCash and salesTax; it therefore adds nothing to the body.
    field(2)->clear();

    // A failed save keeps the edits; the next one sends the same links and closes the screen.
    data.reply("PUT " + links, testing_support::ScriptedReply::error(500, "server.failure"));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
    EXPECT_EQ(shell.backs, 0);
    EXPECT_EQ(field(0)->account()->code, u"1"_s);
    // sentLinks stops at the first PUT, so the refused one has to leave the record before the
    // second save.
    data.server.clear();
    data.reply("PUT " + links, testing_support::ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return shell.backs == 1; }, 3000);
    // mainCash went from a11 to a1, the group with code 1. branchCash went from a12 to nothing,
    // and a key without an accountId is how a removed link is sent. salesTax was not touched, so
    // it is not in the body at all.
    EXPECT_EQ(
        sentLinks(data),
        QJsonDocument::fromJson(R"([{"key":"mainCash","accountId":"a1"},{"key":"branchCash"}])").array());
    EXPECT_FALSE(screen->hasUnsavedChanges());
}

TEST_P(AccountLinksTest, TheSearchPicksAnAccountAndALanguageSwitchKeepsTheChoices) {
    data.reply("GET " + links, testing_support::ScriptedReply::json(200, "[]"));
    open();
    // The search fills the field that has the focus, so this line decides that the choice lands in
    // field 3.
    field(3)->setFocus();
    ASSERT_TRUE(runCommand(screen->commands(), u"search"_s));
    AccountPicker *picker = shownChild<AccountPicker>(*screen);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->newButton->isVisible()); // the user may create accounts here
    typeText(picker->tree.searchField, u"2.1"_s);
    QTest::keyClick(picker->tree.searchField, Qt::Key_Return);
    settleEvents();
    EXPECT_EQ(field(3)->account()->code, u"2.1"_s);
    EXPECT_EQ(screen->focusWidget(), field(4)); // the offscreen platform activates no window after a sheet

    // Such a copy takes the screen's place on a language switch. Nothing waits for a load here:
    // the choices and the changes must be in it as soon as it is made. The test owns the copy.
    std::unique_ptr<ScreenController> copy(screen->freshCopy());
    auto *fresh = static_cast<AccountLinksController *>(copy.get());
    EXPECT_EQ(fresh->fields[3].second->account()->code, u"2.1"_s);
    EXPECT_EQ(fresh->changes(), screen->changes());
    EXPECT_TRUE(fresh->fields[3].second->isEnabled());
}

UI_BOTH_LANGUAGES(AccountLinksTest);

// Linked accounts with long names: where the view has room every name reads whole, the halves one under
// the other rather than cutting them side by side; a name longer than the view's room ends in an ellipsis
// and tells itself whole in its tooltip.
class AccountLinksNamesTest : public BothLanguages {};
UI_BOTH_LANGUAGES(AccountLinksNamesTest);

TEST_P(AccountLinksNamesTest, LongNamesReadWholeWhereTheViewHasRoomAndEndInAnEllipsisWhereNot) {
    ReportBooks::Setup setup = ReportBooks::plain(true, {u"accounts.manage"_s});
    // Each account starts with its comma, since the text continues the fixture's own list. It has
    // to be set before the books are built from the setup.
    setup.moreAccounts =
        R"(,{"id":"n1","code":"1.1.4","nameAr":"الشيكات برسم التحصيل لدى البنوك","nameEn":"Cheques under collection",)"
        R"("type":"general","class":"assets","isGroup":false,"isActive":true})"
        R"(,{"id":"n2","code":"5.2","nameAr":"المصاريف العمومية والإدارية","nameEn":"General and administrative expenses",)"
        R"("type":"general","class":"assets","isGroup":false,"isActive":true})"
        R"(,{"id":"n3","code":"2.1.7","nameAr":"شركة الخليج العربي المتحدة للتجارة والمقاولات العامة والاستيراد والتصدير المحدودة",)"
        R"("nameEn":"Arabian Gulf United Trading, General Contracting, Import & Export Company Limited",)"
        R"("type":"general","class":"assets","isGroup":false,"isActive":true})";
    ReportBooks data(setup);
    data.reply(
        "GET " + links,
        testing_support::ScriptedReply::json(
            200, R"([{"key":"chequesUnderCollection","accountId":"n1"},{"key":"expenses1","accountId":"n2"},)"
                 R"({"key":"payables","accountId":"n3"}])"));
    ScreenStack shell;
    shell.books = data.books;
    auto *screen = new AccountLinksController(data.books);
    shell.push(screen);
    struct Case {
        QSize window;
        bool longestWhole;
    };
    // One screen is shown at all three sizes, so the links are loaded in the first round and the
    // later waits find kept already filled.
    for (const Case &c : {Case{{1500, 900}, true}, Case{{876, 560}, true}, Case{{650, 560}, false}}) {
        SCOPED_TRACE(c.window.width());
        showWindow(screen, c.window);
        testing_support::spinUntil([&] { return screen->kept.has_value() && !screen->isBusy; }, 3000);
        settleLayout(screen);
        ASSERT_TRUE(screen->kept.has_value());
        QStringList cut;
        for (const auto &[key, field] : screen->fields) {
            auto *name = qobject_cast<ElidedLabel *>(field->nameLabel);
            ASSERT_TRUE(name);
            const bool longest = key == S::DefaultAccountKey::payables;
            // At 650 the payables name is passed over here; at 1500 and 876 it counts like the
            // rest. The names are gathered instead of checked one by one, so a failure lists all
            // that were cut at that size.
            if (name->shownText() != name->text() && (!longest || c.longestWhole))
                cut.append(name->text());
            if (longest && !c.longestWhole) {
                EXPECT_NE(name->shownText(), name->text()) << "no room for the whole name";
                EXPECT_EQ(name->toolTip(), name->text());
            }
        }
        EXPECT_EQ(cut, QStringList());
        EXPECT_LE(screen->minimumSizeHint().width(), c.window.width()) << "the screen runs past its view";
        saveScreenshot(screen, u"account-links-long-%1"_s.arg(c.window.width()));
    }
}
