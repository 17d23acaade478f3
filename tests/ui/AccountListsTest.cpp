/*
 * Checks the screen that keeps the small lists behind the accounts, opened once as governorates
 * and once as areas over the same server reply. The screen picks the entries of its kind from that
 * reply and joins areas and governorates by id to fill the third column. The tests then add and
 * delete through the sheets it opens, and read the recorded requests to see what was really sent.
 */
#include "AccountingUI/accounts/AccountListsController.h"

#include "AccountingUI/framework/Layout.h"
#include "support/Printing.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;

namespace S = Components::Schemas;

namespace {

const std::string lists = ReportBooks::base + "/account-lists";

// One reply serves each kind of screen: it gives one row to governorates and three to areas, and
// the bank belongs to neither. r3 points to a governorate that is not in the list and has no
// English name.
const std::string entries = R"([{"id":"g1","kind":"governorate","name":"عمان","nameEn":"Amman"},)"
                            R"({"id":"r1","kind":"area","name":"عبدون","nameEn":"Abdoun","governorateId":"g1"},)"
                            R"({"id":"r2","kind":"area","name":"الصويفية","nameEn":"Sweifieh","governorateId":"g1"},)"
                            R"({"id":"r3","kind":"area","name":"قديمة","governorateId":"gone"},)"
                            R"({"id":"k1","kind":"bank","name":"البنك العربي"}])";

} // namespace

class AccountListsTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"accounts.manage"_s}};
    ScreenStack shell;

    AccountListsController *open(ScreenKind kind) {
        data.reply("GET " + lists, testing_support::ScriptedReply::json(200, entries));
        auto *screen = new AccountListsController(data.books, kind);
        shell.push(screen);
        showWindow(screen, {1000, 420});
        // The wait needs at least one item, so a reply with nothing of the asked kind would use up
        // the whole time limit.
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }
};

TEST_P(AccountListsTest, GovernoratesAndAreasNameEachOther) {
    AccountListsController *governorates = open(ScreenKind::governorates);
    ASSERT_EQ(governorates->grid.rows.size(), 1);
    // r1 and r2 carry governorateId g1 and are joined in the reply's order; r3 names another id
    // and stays out.
    EXPECT_EQ(governorates->grid.rows[0].cells[2], arabic() ? u"عبدون, الصويفية"_s : u"Abdoun, Sweifieh"_s);
    saveScreenshot(governorates, u"account-lists-governorates"_s);

    AccountListsController *areas = open(ScreenKind::areas);
    ASSERT_EQ(areas->grid.rows.size(), 3);
    EXPECT_EQ(areas->grid.rows[0].cells[2], arabic() ? u"عمان"_s : u"Amman"_s);
    EXPECT_TRUE(areas->grid.rows[2].cells[2].isEmpty()); // its governorate is gone

    // A new area starts on the only governorate; "-" saves it with none.
    ASSERT_TRUE(runCommand(areas->commands(), u"new"_s));
    auto *form = openSheet<AccountListForm>(*areas);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->governorate->currentData().toString(), u"g1"_s);
    EXPECT_EQ(form->focusWidget(), form->name);
    saveScreenshot(form, u"account-list-form"_s);
    typeText(form->name, u"خلدا"_s);
    form->governorate->setCurrentIndex(0);
    data.reply("POST " + lists, testing_support::ScriptedReply::json(
                                    200, R"({"id":"r4","kind":"area","name":"خلدا"})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(areas); }, 3000);
    std::string body;
    for (const testing_support::RecordedRequest &request : data.server.requests())
        if (request.method == "POST")
            body = request.body;
    // The whole body is compared, so a governorate or an English name left empty must be absent,
    // not sent as an empty string.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(body)).object(),
              QJsonDocument::fromJson(R"({"name":"خلدا"})").object());
}

TEST_P(AccountListsTest, DeleteRemovesTheEntryThatWasAskedAbout) {
    AccountListsController *areas = open(ScreenKind::areas);
    // Row 1 is r2, as the rows keep the reply's order. The delete command works on this selected
    // row.
    areas->grid.reveal(1);
    data.reply("DELETE " + lists + "/r2", testing_support::ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(areas->commands(), u"delete"_s));
    Alert *alert = openSheet<Alert>(*areas);
    ASSERT_TRUE(alert);
    areas->grid.reveal(0); // a selection moved under the question changes nothing
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    // The recorded lines leave out the books' base path, so the request scripted as lists + "/r2"
    // is looked for by its short form.
    const auto deleted = [&] {
        const std::vector<std::string> lines = data.sent();
        return std::find(lines.begin(), lines.end(), "DELETE /account-lists/r2") != lines.end();
    };
    testing_support::spinUntil(deleted, 3000);
    const std::vector<std::string> sent = data.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELETE /account-lists/r2"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "DELETE /account-lists/r1"), sent.end());
}

UI_BOTH_LANGUAGES(AccountListsTest);
