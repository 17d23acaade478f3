// The stores and the seven item lists over the loopback server: rows named from the books' lists, the store
// sheet keeping what it cannot show, and the list entries' sheet and delete.
#include "AccountingUI/items/ItemListEntriesController.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/items/StoresController.h"

#include "AccountingUI/framework/Layout.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Replies are scripted under the method and this full path, while the lines that sent() gives back
// leave the base out, as in "GET /branches".
const std::string stores = ReportBooks::base + "/stores";
const std::string lists = ReportBooks::base + "/item-lists";

// The main store in the head office; an old one in the branch now closed, whose cash account the chart
// no longer has.
const char *storesReply =
    R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1",)"
    R"("costCentreId":"c9","cashAccountId":"a11","isActive":true},)"
    R"({"id":"s2","number":2,"nameAr":"مخزن إربد","branchId":"b2","cashAccountId":"gone","isActive":false}])";

// One reply holds entries of three kinds, so a screen has to pick out its own: two for family2,
// one for units. The f3 entry has no number, and f1 would show up if family1 and family2 were
// mixed.
const char *entriesReply = R"([{"id":"u1","kind":"unit","number":"1","name":"قطعة"},)"
                           R"({"id":"f2","kind":"family2","number":"7","name":"منظفات"},)"
                           R"({"id":"f3","kind":"family2","name":"Soaps"},)"
                           R"({"id":"f1","kind":"family1","number":"2","name":"أغذية"}])";

// The last body sent with the method, as a JSON object.
QJsonObject lastBody(const ReportBooks &data, const std::string &method) {
    // Each match overwrites the one before, so the latest request wins. With no match the body
    // stays empty, which parses to an empty object and fails against any expected body that has
    // keys.
    std::string body;
    for (const RecordedRequest &request : data.server.requests())
        if (request.method == method)
            body = request.body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

// Bodies are compared as objects, so neither the order of the keys nor the spacing matters.
QJsonObject object(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

// The list can hold empty entries, which are skipped. False means either that the command is
// disabled or that no command has this id.
bool enabled(const CommandList &commands, const QString &id) {
    for (const std::optional<Command> &command : commands)
        if (command && command->id == id)
            return command->isEnabled();
    return false;
}

} // namespace

class StoresTest : public BothLanguages {
protected:
    // Declared before the shell, so it is destroyed after it: the books a screen was built on
    // outlive the shell.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // The reply has to be scripted before the screen is shown, because loading starts from there.
    // The wait asks for items as well as idleness, since a screen that has not begun loading is
    // also idle. If the wait runs out the screen is returned all the same, and the test's own
    // checks fail.
    StoresController *open(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + stores, ScriptedReply::json(200, storesReply));
        auto *screen = new StoresController(data->books);
        shell.push(screen);
        showWindow(screen, {1100, 420});
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }

    // Goes the way a user would, with Return on the selected row, so it needs a screen whose
    // commands allow editing. Callers check the result before they use it.
    StoreForm *sheetFor(StoresController *screen, int row) {
        screen->grid.reveal(row);
        QTest::keyClick(screen->grid.table(), Qt::Key_Return);
        return openSheet<StoreForm>(*screen);
    }
};

TEST_P(StoresTest, RowsNameBranchCentreAndCashFromTheBooks) {
    StoresController *screen = open({u"items.manage"_s});
    // Fatal, because the checks below index both rows.
    ASSERT_EQ(screen->grid.rows.size(), 2);
    // Ids become names here: branch b1, cost centre c9 and cash account a11, the last with its
    // code in front. The last cell stays empty for an active store.
    EXPECT_EQ(
        screen->grid.rows[0].cells,
        (QStringList{u"1"_s, u"المخزن الرئيسي"_s, u"Main store"_s,
                     arabic() ? u"الفرع الرئيسي"_s : u"Head office"_s, arabic() ? u"المبيعات"_s : u"Sales"_s,
                     arabic() ? u"1.1 الصندوق"_s : u"1.1 Cash"_s, QString()}));
    // The closed branch is still named. The missing English name, the absent cost centre and the
    // cash account "gone" all leave empty cells.
    EXPECT_EQ(screen->grid.rows[1].cells,
              (QStringList{u"2"_s, u"مخزن إربد"_s, QString(), arabic() ? u"فرع إربد"_s : u"Irbid"_s,
                           QString(), QString(), kit::text(u"account.inactive")}));
    const std::vector<std::string> sent = data->sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "GET /branches"), sent.end()) << "the books were refreshed";
    saveScreenshot(screen, u"stores"_s);
}

// Saves the same row twice. The cash field is empty both times, and only whether it was edited
// decides if the account id is sent.
TEST_P(StoresTest, EditingKeepsAnInactiveBranchAndACashAccountTheChartLacks) {
    StoresController *screen = open({u"items.manage"_s});
    StoreForm *form = sheetFor(screen, 1);
    ASSERT_TRUE(form);
    // The closed branch stays offered and chosen; the other inactive ones are not offered.
    EXPECT_EQ(form->branch->count(), 2);
    // The box carries the branch id as its data, so this check is the same in both languages.
    EXPECT_EQ(form->branch->currentData().toString(), u"b2"_s);
    // A store without a cost centre is shown by the first entry of the box.
    EXPECT_EQ(form->centre->currentIndex(), 0);
    // The id "gone" has no account to show. The field is empty although the store still has a cash
    // account, and the save below must not lose it.
    EXPECT_TRUE(form->cash->text().isEmpty());
    ASSERT_TRUE(form->active);
    EXPECT_FALSE(form->active->isChecked());
    saveScreenshot(form, u"store-form"_s);

    data->reply("PUT " + stores + "/s2",
                ScriptedReply::json(
                    200, R"({"id":"s2","number":2,"nameAr":"مخزن إربد","branchId":"b2","isActive":false})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // Both conditions are needed: the sheet can be gone while the screen is still at work, and the
    // next edit starts from the settled row.
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // The "gone" id comes from the saved store, not from the empty field. The missing English name
    // and cost centre are left out instead of being sent empty, and the store's number is not sent
    // at all.
    EXPECT_EQ(lastBody(*data, "PUT"),
              object(R"({"nameAr":"مخزن إربد","branchId":"b2","cashAccountId":"gone","isActive":false})"));

    // Once the cash field is edited, what it holds is what goes: emptied, no cash account.
    form = sheetFor(screen, 1);
    ASSERT_TRUE(form);
    // Typing a letter and erasing it leaves the text as it was, so the edit itself is the only
    // difference from the first save.
    typeText(form->cash, u"x"_s);
    QTest::keyClick(form->cash, Qt::Key_Backspace);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(lastBody(*data, "PUT"), object(R"({"nameAr":"مخزن إربد","branchId":"b2","isActive":false})"));
}

TEST_P(StoresTest, ANewStoreFindsItsCashAccountByCodeOrIsRefused) {
    StoresController *screen = open({u"items.manage"_s});
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    auto *form = openSheet<StoreForm>(*screen);
    ASSERT_TRUE(form);
    // A new store has no active box, yet the body posted below says it is active.
    EXPECT_EQ(form->active, nullptr);
    EXPECT_EQ(form->branch->currentData().toString(), u"b1"_s);
    // Only b1 is offered, since b2 is closed and no saved store holds on to it. The edit sheet of
    // the store in b2 offers two.
    EXPECT_EQ(form->branch->count(), 1);
    EXPECT_EQ(form->centre->currentIndex(), 0);
    EXPECT_EQ(form->focusWidget(), form->nameAr);
    typeText(form->nameAr, u"مخزن الزرقاء"_s);

    // An unknown code sends nothing.
    typeText(form->cash, u"9.9"_s);
    EXPECT_TRUE(form->cashName->text().isEmpty());
    // Forgets the requests made while the screen loaded, so that an empty list below means the
    // form sent nothing.
    data->server.clear();
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
    EXPECT_EQ(form->error(), kit::text(u"error.account.unknown"));
    EXPECT_TRUE(data->sent().empty());

    // Arabic-Indic digits find the account and name it.
    form->cash->clear();
    // The typed digits are read as 1.1, the code of account a11, whose name then appears beside
    // the field.
    typeText(form->cash, u"١.١"_s);
    EXPECT_EQ(form->cashName->text(), arabic() ? u"الصندوق"_s : u"Cash"_s);
    data->reply(
        "POST " + stores,
        ScriptedReply::json(
            200, R"({"id":"s3","number":3,"nameAr":"مخزن الزرقاء","branchId":"b1","isActive":true})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // The account goes as its id a11, not as the code that was typed. The branch is the one chosen
    // at the start.
    EXPECT_EQ(lastBody(*data, "POST"),
              object(R"({"nameAr":"مخزن الزرقاء","branchId":"b1","cashAccountId":"a11","isActive":true})"));
}

TEST_P(StoresTest, WithoutTheRightTheListStillLoads) {
    StoresController *screen = open({});
    // With a row selected, a disabled edit command can only come from the missing right, not from
    // an empty selection.
    screen->grid.reveal(0);
    EXPECT_FALSE(enabled(screen->commands(), u"new"_s));
    EXPECT_FALSE(enabled(screen->commands(), u"edit"_s));
    EXPECT_TRUE(enabled(screen->commands(), u"refresh"_s));
    // Return on the table is the other way to the sheet, so it is tried apart from the commands.
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
}

UI_BOTH_LANGUAGES(StoresTest);

class ItemListEntriesTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> made;
    ScreenStack shell;

    // Valid only after open(), which creates the books.
    ReportBooks &data() { return *made; }

    // The kind decides which entries of the shared reply the screen shows. The right to manage
    // items is given unless a test passes other permissions.
    ItemListEntriesController *open(ScreenKind kind, QList<QString> permissions = {u"items.manage"_s}) {
        made = std::make_unique<ReportBooks>(true, std::move(permissions));
        data().reply("GET " + lists, ScriptedReply::json(200, entriesReply));
        auto *screen = new ItemListEntriesController(data().books, kind);
        shell.push(screen);
        showWindow(screen, {900, 380});
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }
};

TEST_P(ItemListEntriesTest, OneListsEntriesAndItsSheet) {
    ItemListEntriesController *screen = open(ScreenKind::families2);
    EXPECT_EQ(screen->screenTitle(), kit::text(u"screen.families2"));
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"7"_s, u"منظفات"_s}));
    EXPECT_EQ(screen->grid.rows[1].cells, (QStringList{QString(), u"Soaps"_s}));
    saveScreenshot(screen, u"item-list-entries"_s);

    // An entry without a number shows none and sends none; spaces go as typed.
    screen->grid.reveal(1);
    ASSERT_TRUE(runCommand(screen->commands(), u"edit"_s));
    auto *form = openSheet<ItemListForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->number->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->name);
    // Moves the cursor to the end and drops any selection, so the space is added to "Soaps" and
    // does not replace it.
    form->name->end(false);
    typeText(form->name, u" "_s);
    saveScreenshot(form, u"item-list-form"_s);
    data().reply("PUT " + lists + "/f3",
                 ScriptedReply::json(200, R"({"id":"f3","kind":"family2","name":"Soaps "})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(lastBody(data(), "PUT"), object(R"({"name":"Soaps "})"));

    // A new one goes to the list of the screen's kind, its number in Latin digits.
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    form = openSheet<ItemListForm>(*screen);
    ASSERT_TRUE(form);
    runCommand(screen->commands(), u"new"_s);
    settleEvents();
    // The search takes in closed sheets that still exist, so the edit sheet from before must be
    // destroyed by now as well.
    EXPECT_EQ(screen->findChildren<ItemListForm *>().size(), 1) << "one sheet at a time";
    typeText(form->name, u"معطرات"_s);
    typeText(form->number, u"١٢"_s);
    // Cleared so that the first request recorded is the POST. Requests that may follow the save do
    // not disturb the check on front().
    data().server.clear();
    data().reply("POST " + lists,
                 ScriptedReply::json(200, R"({"id":"f9","kind":"family2","number":"12","name":"معطرات"})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    const std::vector<std::string> sent = data().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "POST /item-lists?kind=family2");
    // The kind travels in the address and is not repeated in the body. The number typed in
    // Arabic-Indic digits arrives as "12".
    EXPECT_EQ(lastBody(data(), "POST"), object(R"({"name":"معطرات","number":"12"})"));
}

TEST_P(ItemListEntriesTest, DeleteRemovesTheEntryThatWasAskedAbout) {
    ItemListEntriesController *screen = open(ScreenKind::families2);
    screen->grid.reveal(0);
    data().reply("DELETE " + lists + "/f2", ScriptedReply::empty(204));
    // Alt+Delete reaches the delete command only once the commands' keys are bound to the screen.
    bindCommandKeys(*screen);
    QTest::keyClick(screen->grid.table(), Qt::Key_Delete, Qt::AltModifier);
    Alert *alert = openSheet<Alert>(*screen);
    ASSERT_TRUE(alert);
    screen->grid.reveal(1); // a selection moved under the question changes nothing
    // The second button is the one that goes ahead with the delete.
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    // Idleness alone would not do, because the screen is also idle before the request goes out.
    const auto deleted = [&] {
        const std::vector<std::string> lines = data().sent();
        return std::find(lines.begin(), lines.end(), "DELETE /item-lists/f2") != lines.end() &&
               !screen->isBusy;
    };
    testing_support::spinUntil(deleted, 3000);
    const std::vector<std::string> sent = data().sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "DELETE /item-lists/f2"), sent.end());
    // Row 1 is f3, the entry selected when the question was answered; f2 was selected when it was
    // asked.
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "DELETE /item-lists/f3"), sent.end());
    EXPECT_TRUE(screen->message->text().isEmpty());
}

TEST_P(ItemListEntriesTest, WithoutTheRightNothingChanges) {
    ItemListEntriesController *screen = open(ScreenKind::units, {});
    screen->grid.reveal(0);
    // The row revealed above rules out an empty selection as the reason for edit and delete being
    // disabled.
    for (const QString &id : {u"new"_s, u"edit"_s, u"delete"_s})
        EXPECT_FALSE(enabled(screen->commands(), id)) << id.toStdString();
    EXPECT_TRUE(enabled(screen->commands(), u"refresh"_s));
    EXPECT_TRUE(enabled(screen->commands(), u"close"_s));
}

// The TEST_P bodies run only once their suite is instantiated, so each fixture needs its own line
// like this.
UI_BOTH_LANGUAGES(ItemListEntriesTest);
