// The users and roles screens over the loopback server: the rows, the user form in both of its shapes with
// a save that fails after the create and is saved again, the password sheet, the permission tree by area,
// and copying the administrator role.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/admin/Permissions.h"
#include "AccountingUI/admin/RolesController.h"
#include "AccountingUI/admin/UserForm.h"
#include "AccountingUI/admin/UsersController.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "ui/ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

// Used in two ways: after a method and a space it keys a scripted reply, and bare it is the path
// sentTo compares with, so it must hold neither a method nor a trailing slash.
const std::string workspace = "/api/v1/workspaces/w1";
// The administrator has an empty permission list on purpose: the tests expect it to read as
// everything and to be copied with every key, which can then come only from its flag. The second
// role has two keys, enough to show how names are joined, and no sale price setting.
const std::string roles = R"([{"id":"r0","name":"admin","isAdministrator":true,"permissions":[]},)"
                          R"({"id":"r1","name":"Cashier","isAdministrator":false,)"
                          R"("permissions":["treasury.vouchers","audit.view"],"maxDiscountPercent":"12.5"}])";
// The eight keys are the total behind counts such as "8 / 8" further down. Exactly two of them,
// accounts.view and journals.edit, share the accounts area, so clearing that area must leave 6.
// Adding a key here changes those numbers.
const std::string permissions = R"(["accounts.view","journals.edit","treasury.vouchers","audit.view",)"
                                R"("sales.view","fiscal.close","attachments.view","scheduling.view"])";

ReportBooks::Setup admin() {
    ReportBooks::Setup setup;
    setup.isAdmin = true;
    setup.permissions = {u"audit.view"_s};
    return setup;
}

// Filters everything the server has recorded so far, in the order it keeps, so counts run over the
// whole test: a second PUT to the same path is found at index 1. The path must match exactly, so a
// search for ".../users" does not pick up ".../users/u3". The result holds copies and can be
// indexed while further requests arrive.
std::vector<RecordedRequest> sentTo(const ReportBooks &books, const std::string &method,
                                    const std::string &path) {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest &r : books.server.requests())
        if (r.method == method && r.path == path)
            found.push_back(r);
    return found;
}

// A click on the box's mark, where a wide check box takes it.
void tick(QCheckBox *box) {
    // A fatal assertion leaves only this helper, not the test that called it. With a null box the
    // failure is recorded, nothing is clicked, and the caller runs on to its next check.
    ASSERT_TRUE(box);
    // The mark sits at the leading edge, so the point is 8 pixels in from the left, or from the
    // right when the layout is mirrored: in a box 200 wide that is x = 8 or x = 192.
    const QPoint mark(box->layoutDirection() == Qt::RightToLeft ? box->width() - 8 : 8, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, mark);
}

// Parsing and printing again removes differences of spacing and of member order, since QJsonObject
// keeps its keys sorted: storeId before cashAccountId and the reverse give the same text. A body
// that is not JSON comes out as an empty string, which matches none of the expected objects.
std::string compact(const std::string &json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json))
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

} // namespace

// Needs no server or screen. The pairs show that an area is not simply the part before the dot:
// sales and purchases both fall under invoices, and journals under accounts. A key without a dot
// lands in "other" instead of failing.
TEST(PermissionsTest, KeysFallIntoTheirAreas) {
    for (const auto &[key, area] :
         std::vector<std::pair<QString, QString>>{{u"sales.view"_s, u"invoices"_s},
                                                  {u"purchases.view"_s, u"invoices"_s},
                                                  {u"items.view"_s, u"stock"_s},
                                                  {u"audit.view"_s, u"reports"_s},
                                                  {u"fiscal.close"_s, u"company"_s},
                                                  {u"journals.edit"_s, u"accounts"_s},
                                                  {u"scheduling.view"_s, u"employees"_s},
                                                  {u"attachments.view"_s, u"other"_s},
                                                  {u"nodot"_s, u"other"_s}})
        EXPECT_EQ(permissionGroup(key), area) << key.toStdString();
    // The keys go in with audit first and fiscal last, but company comes out first and other last,
    // so the order belongs to the areas and not to the input. Areas with no key, such as stock,
    // give no section.
    const auto sections = permissionSections(
        {u"audit.view"_s, u"nodot"_s, u"accounts.view"_s, u"reports.view"_s, u"fiscal.close"_s});
    QStringList order;
    // One string per area lets a single comparison check the order of the areas, the keys in each
    // and the absence of empty areas.
    for (const auto &[area, keys] : sections)
        order.append(area + u'=' + QStringList(keys).join(u','));
    EXPECT_EQ(order, (QStringList{u"company=fiscal.close"_s, u"accounts=accounts.view"_s,
                                  u"reports=audit.view,reports.view"_s, u"other=nodot"_s}));
}

// Runs its tests once in Arabic and once in English. Expected labels are therefore looked up
// through kit::text and joined with comma(), while names that come from the replies stay literal.
class UsersRolesTest : public BothLanguages {
protected:
    // The comma that parts the names of a list in the language shown.
    QString comma() const { return arabic() ? u"\u060C "_s : u", "_s; }
};
UI_BOTH_LANGUAGES(UsersRolesTest);

// Three sheets are worked through on one screen: a new user, an existing one, and a password. The
// server's record is not cleared in between, so later counts include what earlier steps sent.
TEST_P(UsersRolesTest, AUserSavedAgainAfterAFailureIsNotMadeTwice) {
    ReportBooks books(admin());
    ScreenStack host;
    host.books = books.books;
    books.reply("GET " + workspace + "/roles", ScriptedReply::json(200, roles));
    // These memberships carry three edge cases. u1 has r9, which the roles reply does not know,
    // and its cell must show the administrator role alone. u2 lists r1 before r0, yet the
    // administrator is expected first, so the ids' order does not decide. u3 has no membership at
    // all and gets an empty cell.
    books.reply("GET " + ReportBooks::base + "/members",
                ScriptedReply::json(
                    200, R"([{"userId":"u1","roleIds":["r0","r9"]},{"userId":"u2","roleIds":["r1","r0"]}])"));
    books.reply(
        "GET " + workspace + "/users",
        ScriptedReply::json(
            200, R"([{"id":"u1","username":"sam","displayName":"Sam Carter","isActive":true,"isAdmin":true},)"
                 R"({"id":"u2","username":"lina","displayName":"لينا","isActive":false,"isAdmin":false},)"
                 R"({"id":"u3","username":"omar","displayName":"Omar","isActive":true,"isAdmin":false}])"));
    books.reply("GET " + ReportBooks::base + "/user-defaults", ScriptedReply::json(200, "[]"));
    // The second store is inactive and has no English name. The first decides whether it is
    // offered, the second makes its label fall back to the Arabic name in both languages, as the
    // edit form shows later.
    books.reply(
        "GET " + ReportBooks::base + "/stores",
        ScriptedReply::json(
            200,
            R"([{"id":"s1","number":1,"nameAr":"المستودع الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true},)"
            R"({"id":"s2","number":2,"nameAr":"القديم","branchId":"b1","isActive":false}])"));
    auto *screen = new UsersController(books.books);
    host.push(screen);
    showWindow(screen, {1100, 480});
    // Waiting for the rows alone could read the grid in the middle of a load, so the screen must
    // also have stopped being busy.
    spinUntil([&] { return screen->items.size() == 3 && !screen->isBusy; }, 5000);
    idle(*screen);
    ASSERT_EQ(screen->grid.rows.size(), 3);
    // The cells are user name, display name, roles, administrator mark and state. An active user's
    // state is left empty; the word appears only for an inactive one, as in the next row.
    EXPECT_EQ(screen->grid.rows[0].cells,
              (QStringList{u"sam"_s, u"Sam Carter"_s, kit::text(u"role.administrator"),
                           kit::text(u"user.isAdmin"), QString()}));
    EXPECT_EQ(screen->grid.rows[1].cells[2], kit::text(u"role.administrator") + comma() + u"Cashier"_s);
    EXPECT_EQ(screen->grid.rows[1].cells[4], kit::text(u"account.inactive"));
    EXPECT_EQ(screen->grid.rows[2].cells[2], QString());
    EXPECT_FALSE(command(*screen, u"setPassword"_s)->isEnabled()) << "not one's own";
    EXPECT_TRUE(command(*screen, u"history"_s)->isEnabled());
    saveScreenshot(screen, u"users"_s);

    // A new user: the roles call fails after the user was made.
    books.reply(
        "POST " + workspace + "/users",
        ScriptedReply::json(
            200, R"({"id":"u4","username":"nour","displayName":"Nour","isActive":true,"isAdmin":false})"));
    // The user and the roles are saved by two requests. Failing the second alone leaves a user
    // that exists on the server without its roles, which is the state the next save has to recover
    // from.
    books.reply("PUT " + ReportBooks::base + "/members/u4", ScriptedReply::error(500, "server.failed"));
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    auto *form = openSheet<UserForm>(*screen);
    ASSERT_TRUE(form);
    // The defaults are read after the sheet has opened, so the store and cash fields are not ready
    // until this holds.
    spinUntil([&] { return form->hasDefaults(); }, 3000);
    // The two entries are the active store s1 and the one that stands for no choice; s2 is left
    // out.
    EXPECT_EQ(form->store->count(), 2) << "an inactive store is offered only as a user's own default";
    // The defaults' fields, open once read, start where the fields above them do.
    settleLayout(form);
    // Fields can have different parents, so positions are mapped into the form before they are
    // compared. The leading edge is the right one in Arabic and the left one in English.
    const auto leading = [&](QWidget *field) {
        const QRect box(field->mapTo(form, QPoint()), field->size());
        return arabic() ? box.right() : box.left();
    };
    EXPECT_TRUE(form->store->isEnabled() && form->cash->isEnabled());
    EXPECT_EQ(leading(form->store), leading(form->username));
    EXPECT_EQ(leading(form->cash), leading(form->username));
    saveScreenshot(form, u"user-form-new"_s);
    // A new user's sheet asks for a user name and has no active switch. After the user is made
    // this pair flips, which is how the test sees the sheet change its shape.
    EXPECT_TRUE(form->username->isVisible());
    EXPECT_FALSE(form->active->isVisible());
    // Saved empty, the sheet names the first empty field, the user name; nothing is sent.
    QTest::keyClick(form->username, Qt::Key_Return);
    spinUntil([&] { return !form->isBusy() && !form->error().isEmpty(); }, 3000);
    EXPECT_EQ(form->error(), kit::text(u"error.client.usernameEmpty"));
    EXPECT_TRUE(sentTo(books, "POST", workspace + "/users").empty());
    typeText(form->username, u"nour"_s);
    typeText(form->displayName, u"Nour"_s);
    typeText(form->password, u"first pass"_s);
    // The password has been typed once and its repetition is still empty, so the two differ and
    // the save stops. That this refusal sent nothing either is shown by the count of one POST
    // further down.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !form->isBusy(); }, 3000);
    EXPECT_EQ(form->error(), kit::text(u"error.client.passwordsDiffer"));
    typeText(form->passwordAgain, u"first pass"_s);
    // Index 1 is Cashier, following the roles reply; the PUT checked below proves it by carrying
    // r1.
    tick(form->roleBoxes[1]);
    EXPECT_TRUE(form->roleBoxes[1]->isChecked());
    saveScreenshot(form, u"user-form-new"_s);
    QTest::keyClick(form->passwordAgain, Qt::Key_Return);
    spinUntil([&] { return !form->isBusy() && !form->error().isEmpty(); }, 5000);
    // The sheet keeps the user the POST returned even though the save as a whole failed. This is
    // what lets the next confirm skip the creation; without it the retry would post the same user
    // name again.
    ASSERT_TRUE(form->user);
    EXPECT_EQ(form->user->id, u"u4"_s);
    EXPECT_FALSE(form->username->isVisible()) << "the sheet now edits the user made";
    EXPECT_TRUE(form->active->isVisible());
    ASSERT_EQ(sentTo(books, "POST", workspace + "/users").size(), 1u);
    // The body holds the account alone. The ticked role is absent, because roles travel in the
    // separate PUT to the members path.
    EXPECT_EQ(compact(sentTo(books, "POST", workspace + "/users")[0].body),
              compact(R"({"username":"nour","displayName":"Nour","password":"first pass","isAdmin":false})"));

    // Replaces the failing reply for the same request, so pressing confirm again takes the same
    // path and now succeeds. The sheet closing is the sign that the whole save went through.
    books.reply("PUT " + ReportBooks::base + "/members/u4", ScriptedReply::empty(204));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 5000);
    EXPECT_EQ(sentTo(books, "POST", workspace + "/users").size(), 1u) << "no second user";
    // Index 0 is the attempt that got the 500 and index 1 the retry. The retry must still carry
    // the role ticked before the failure.
    ASSERT_EQ(sentTo(books, "PUT", ReportBooks::base + "/members/u4").size(), 2u);
    EXPECT_EQ(compact(sentTo(books, "PUT", ReportBooks::base + "/members/u4")[1].body),
              compact(R"({"roleIds":["r1"]})"));
    EXPECT_TRUE(sentTo(books, "PUT", ReportBooks::base + "/user-defaults/u4").empty())
        << "no defaults chosen";

    // An existing user: the active switch, and a stored cash account the cached chart lacks is kept.
    idle(*screen);
    // Scripted again before the sheet opens, because the form reads the defaults anew on opening.
    // u3 now points at the inactive store s2 and at an account id that matches nothing.
    books.reply("GET " + ReportBooks::base + "/user-defaults",
                ScriptedReply::json(200, R"([{"userId":"u3","storeId":"s2","cashAccountId":"gone"}])"));
    books.reply("PUT " + ReportBooks::base + "/members/u3", ScriptedReply::empty(204));
    books.reply("PUT " + ReportBooks::base + "/user-defaults/u3", ScriptedReply::empty(204));
    // The scripted list never gains u4, so row 2 is still Omar after the creation above. Return on
    // the table opens the edit sheet for the revealed row.
    screen->grid.reveal(2);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    form = openSheet<UserForm>(*screen);
    ASSERT_TRUE(form);
    spinUntil([&] { return form->hasDefaults(); }, 3000);
    EXPECT_TRUE(form->active->isVisible());
    // An inactive store that is already this user's default must stay visible, or opening the
    // sheet would seem to show no store. The label is the store's number and name.
    EXPECT_EQ(form->store->currentText(), u"2 - القديم"_s);
    saveScreenshot(form, u"user-form"_s);
    // Index 1 is the active store s1, after the entry for no choice. Changing the store alone
    // forces the defaults to be sent.
    form->store->setCurrentIndex(1);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 5000);
    ASSERT_EQ(sentTo(books, "PUT", ReportBooks::base + "/user-defaults/u3").size(), 1u);
    // The body carries both defaults together, so the untouched account must go back exactly as it
    // was read. Leaving it out because the form cannot name it would lose the stored value when a
    // store is changed.
    EXPECT_EQ(compact(sentTo(books, "PUT", ReportBooks::base + "/user-defaults/u3")[0].body),
              compact(R"({"storeId":"s1","cashAccountId":"gone"})"));
    EXPECT_TRUE(sentTo(books, "PUT", workspace + "/users/u3").empty()) << "no flag changed";

    // Another user's password, set from the sheet.
    idle(*screen);
    books.reply("PUT " + workspace + "/users/u3/password", ScriptedReply::empty(204));
    screen->grid.reveal(2);
    ASSERT_TRUE(runCommand(screen->commands(), u"setPassword"_s));
    auto *password = openSheet<PasswordForm>(*screen);
    ASSERT_TRUE(password);
    // Setting another user's password does not ask for the current one, so the form has no such
    // field; code that uses currentField() has to allow for null here.
    EXPECT_EQ(password->currentField(), nullptr);
    typeText(password->newField(), u"next"_s);
    typeText(password->againField(), u"next"_s);
    QTest::keyClick(password->againField(), Qt::Key_Return);
    spinUntil([&] { return !presentsSheet(screen); }, 5000);
    // The message names the user by display name, "Omar", not by the user name "omar".
    EXPECT_EQ(screen->message->text(), kit::text(u"user.passwordSet", {{u"user"_s, u"Omar"_s}}));
}

// At the smallest window with the sidebar closed the users' columns fit the tab: no sideways scroll, the
// state column whole; a large window spreads its room over them.
TEST_P(UsersRolesTest, TheUsersColumnsFitTheSmallestWindowsTab) {
    ReportBooks books(admin());
    ScreenStack host;
    host.books = books.books;
    books.reply("GET " + workspace + "/roles", ScriptedReply::json(200, roles));
    books.reply(
        "GET " + ReportBooks::base + "/members",
        ScriptedReply::json(200, R"([{"userId":"u1","roleIds":["r0"]},{"userId":"u2","roleIds":["r1"]}])"));
    books.reply(
        "GET " + workspace + "/users",
        ScriptedReply::json(
            200, R"([{"id":"u1","username":"sam","displayName":"Sam Carter","isActive":true,"isAdmin":true},)"
                 R"({"id":"u2","username":"lina","displayName":"لينا","isActive":false,"isAdmin":false}])"));
    auto *screen = new UsersController(books.books);
    host.push(screen);
    // The same screen is shown at both widths, narrow first. On the second pass the rows are
    // already there, so the wait ends at once and settleLayout is what lets the columns take their
    // new widths.
    for (const int width : {876, 1500}) {
        SCOPED_TRACE(width);
        showWindow(screen, {width, 560});
        spinUntil([&] { return screen->items.size() == 2 && !screen->isBusy; }, 5000);
        settleLayout(screen);
        // A window cannot be made narrower than its layout's minimum. If the columns or commands
        // asked for more than 876, Qt would widen the screen, and the scroll check below would
        // pass at the wrong width; these two lines rule that out.
        EXPECT_LE(screen->minimumSizeHint().width(), width) << "the screen is wider than the tab's view";
        EXPECT_EQ(screen->width(), width);
        QTableView *table = screen->grid.table();
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "the columns scroll sideways";
        // The state is the last column, the first to be cut off when room runs out. Its far edge,
        // position plus width, must not pass the viewport.
        const int last = int(screen->grid.columns().size()) - 1;
        EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
        saveScreenshot(screen, u"users-%1"_s.arg(width));
    }
}

TEST_P(UsersRolesTest, RolesTickByAreaAndTheAdministratorIsCopiedWithEverything) {
    ReportBooks books(admin());
    ScreenStack host;
    host.books = books.books;
    books.reply("GET " + workspace + "/permissions", ScriptedReply::json(200, permissions));
    books.reply("GET " + workspace + "/roles", ScriptedReply::json(200, roles));
    books.reply(
        "POST " + workspace + "/roles",
        ScriptedReply::json(200, R"({"id":"r5","name":"x","isAdministrator":false,"permissions":[]})"));
    auto *screen = new RolesController(books.books);
    host.push(screen);
    showWindow(screen, {1100, 480});
    spinUntil([&] { return screen->items.size() == 2 && !screen->isBusy; }, 5000);
    idle(*screen);
    // The administrator's name is a translated text, not the "admin" the server sent, and its
    // permissions read as everything although its list is empty.
    EXPECT_EQ(screen->grid.rows[0].cells,
              (QStringList{kit::text(u"role.administrator"), kit::text(u"role.everything")}));
    EXPECT_EQ(screen->grid.rows[1].cells[1],
              kit::text(u"permission.treasury.vouchers") + comma() + kit::text(u"permission.audit.view"));
    saveScreenshot(screen, u"roles"_s);

    // The administrator role is fixed, but copied with every key.
    EXPECT_FALSE(command(*screen, u"deleteRole"_s)->isEnabled());
    // The row is activated by keyboard as for any role, but must leave a message in place of a
    // sheet. Nothing can be waited for when no sheet should come, so the pending events are run
    // first to give a wrong one the chance to appear.
    screen->grid.reveal(0);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
    // The expected text is made from the same error code through Texts, so the check holds in
    // either language.
    EXPECT_EQ(screen->message->text(), kit::Texts::shared().error(std::make_exception_ptr(
                                           kit::ServerError(u"role.administratorFixed"_s))));
    ASSERT_TRUE(runCommand(screen->commands(), u"copyRole"_s));
    auto *form = openSheet<RoleForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->nameField->text(),
              kit::text(u"role.copyOf", {{u"name"_s, kit::text(u"role.administrator")}}));
    // The role's own list is empty, so a full count shows the copy was filled from the keys the
    // server lists, not from the role.
    EXPECT_EQ(form->countText->text(), u"8 / 8"_s);
    EXPECT_TRUE(form->all->isChecked());
    saveScreenshot(form, u"role-form"_s);

    // An area's box takes away its keys alone; ticking the last one by hand fills "all" again.
    auto boxFor = [&](const QList<QString> &keys) -> QCheckBox * {
        for (const auto &[box, ticks] : form->boxes)
            if (ticks == keys)
                return box;
        return nullptr;
    };
    QCheckBox *accountsArea = boxFor({u"accounts.view"_s, u"journals.edit"_s});
    ASSERT_TRUE(accountsArea);
    // Both keys of the area go off, 8 - 2 = 6, and the other areas stay ticked.
    tick(accountsArea);
    EXPECT_EQ(form->countText->text(), u"6 / 8"_s);
    EXPECT_EQ(form->all->checkState(), Qt::PartiallyChecked) << "all but an area's keys: partly on";
    EXPECT_EQ(accountsArea->checkState(), Qt::Unchecked);
    // One of the area's two keys ticked: the area is partly on; a click on it ticks both.
    tick(boxFor({u"accounts.view"_s}));
    EXPECT_EQ(accountsArea->checkState(), Qt::PartiallyChecked);
    saveScreenshot(form, u"role-form-partly"_s);
    tick(accountsArea);
    EXPECT_EQ(accountsArea->checkState(), Qt::Checked);
    EXPECT_EQ(form->countText->text(), u"8 / 8"_s);
    // Off and on again takes the count from 8 to 7 and back. The area and "all" boxes must follow
    // their keys in both directions, not only when clicked themselves.
    tick(boxFor({u"journals.edit"_s}));
    EXPECT_EQ(accountsArea->checkState(), Qt::PartiallyChecked);
    tick(boxFor({u"journals.edit"_s}));
    EXPECT_EQ(accountsArea->checkState(), Qt::Checked);
    EXPECT_EQ(form->all->checkState(), Qt::Checked);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !presentsSheet(screen); }, 5000);
    ASSERT_EQ(sentTo(books, "POST", workspace + "/roles").size(), 1u);
    const QJsonObject sent = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                         sentTo(books, "POST", workspace + "/roles")[0].body))
                                 .object();
    // The copy is sent with its eight keys written out, unlike the role it came from, whose list
    // was empty.
    EXPECT_EQ(sent.value(u"permissions"_s).toArray().size(), 8);
    // A member missing from the body would read as false here, so this also proves that the
    // setting was sent.
    EXPECT_TRUE(sent.value(u"canEditSalePrice"_s).toBool()) << "a template without settings grants them";

    // A role made from nothing starts with the sales settings off; a discount of letters is refused.
    idle(*screen);
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    form = openSheet<RoleForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->editSalePrice->isChecked());
    EXPECT_FALSE(form->viewPurchasePrices->isChecked());
    EXPECT_FALSE(form->viewOthersSales->isChecked());
    EXPECT_EQ(form->countText->text(), u"0 / 8"_s);
    typeText(form->maxDiscount, u"ten"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    spinUntil([&] { return !form->isBusy(); }, 3000);
    EXPECT_EQ(form->error(), kit::text(u"error.role.discountInvalid"));
    // The one POST is the copy made earlier, so the refused discount sent no request.
    EXPECT_EQ(sentTo(books, "POST", workspace + "/roles").size(), 1u);
}

// At the smallest window the new-user and new-role sheets stand inside it: their fields scroll, each field
// Tab reaches comes into view, and a refusal's message and the buttons stay whole in view.
TEST_P(UsersRolesTest, TheUserAndRoleSheetsFitTheSmallestWindow) {
    ReportBooks books(admin());
    books.reply("GET " + workspace + "/roles", ScriptedReply::json(200, roles));
    books.reply("GET " + workspace + "/permissions", ScriptedReply::json(200, permissions));
    books.reply("GET " + ReportBooks::base + "/members", ScriptedReply::json(200, "[]"));
    books.reply(
        "GET " + workspace + "/users",
        ScriptedReply::json(
            200, R"([{"id":"u1","username":"sam","displayName":"Sam","isActive":true,"isAdmin":true}])"));
    books.reply("GET " + ReportBooks::base + "/user-defaults", ScriptedReply::json(200, "[]"));
    books.reply("GET " + ReportBooks::base + "/stores", ScriptedReply::json(200, "[]"));
    // Does the same walk for either screen. The refuse callback makes the open sheet invalid and
    // returns the field on which Return is pressed. A fatal assertion inside leaves this lambda
    // only, so the second walk still runs after the first has failed.
    const auto walk = [&](auto *screen, const QString &name,
                          const std::function<QWidget *(FormSheet *)> &refuse) {
        SCOPED_TRACE(name.toStdString());
        ScreenStack host;
        host.books = books.books;
        host.push(screen);
        showWindow(screen, {900, 560});
        spinUntil([&] { return !screen->items.isEmpty() && !screen->isBusy; }, 5000);
        idle(*screen);
        ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
        // Opened as the base type because the walk serves two forms. The callbacks cast it down,
        // which holds as long as each is paired with the screen that opens its form.
        QPointer<FormSheet> form = openSheet<FormSheet>(*screen);
        ASSERT_TRUE(form);
        // Within the window's frame, as a window manager centres a sheet over its window's title bar too.
        const QRect window = screen->window()->frameGeometry();
        // The sheet's frame is read again on every call while the window's was taken once, so the
        // check follows a sheet that moves or grows but counts on the window staying put.
        const auto inWindow = [&] { return window.contains(form->frameGeometry()); };
        const auto rect = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .toStdString();
        };
        spinUntil(inWindow, 2000);
        EXPECT_TRUE(inWindow()) << rect(form->frameGeometry()) << " over a window at " << rect(window);
        // Every field on the way to the buttons, reached by Tab, is shown whole.
        int fields = 0;
        // Follows the focus until it reaches a push button. The limit of 80 steps keeps a focus
        // chain without a button from looping forever, and focus that leaves the sheet ends the
        // walk at once.
        for (int step = 0; step < 80; ++step) {
            QWidget *now = form->focusWidget();
            ASSERT_TRUE(now && form->isAncestorOf(now)) << step;
            if (qobject_cast<QPushButton *>(now))
                break;
            ++fields;
            EXPECT_EQ(shownPart(now), now->rect()) << now->metaObject()->className() << " at step " << step;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        // Keeps the loop from passing without having checked anything, as it would if focus
        // started on a button.
        EXPECT_GE(fields, 5);
        QWidget *refused = refuse(form);
        QTest::keyClick(refused, Qt::Key_Return);
        spinUntil([&] { return !form->isBusy() && !form->error().isEmpty(); }, 3000);
        // Worked out afresh on each call, because the message's label is looked up by its text and
        // the layout is still settling after the refusal.
        const auto faults = [&] {
            return sheetFaults(form, labelShowing(form, form->error()),
                               {form->confirmButton(), form->cancelButton()});
        };
        // The message can make the sheet taller, so its place in the window is checked a second
        // time, together with the label and both buttons.
        spinUntil([&] { return faults().isEmpty() && inWindow(); }, 2000);
        EXPECT_EQ(faults(), QStringList());
        EXPECT_TRUE(inWindow()) << "with its message, " << rect(form->frameGeometry());
        saveScreenshot(form, name);
        dismissAllSheets(screen);
    };
    walk(new UsersController(books.books), u"user-form-smallest-window"_s, [](FormSheet *form) {
        return static_cast<UserForm *>(form)->username; // saved empty
    });
    // The role's name is left empty too. The walk needs some message to appear and does not check
    // which one.
    walk(new RolesController(books.books), u"role-form-smallest-window"_s, [](FormSheet *form) {
        QLineEdit *discount = static_cast<RoleForm *>(form)->maxDiscount;
        discount->setFocus();
        typeText(discount, u"ten"_s);
        return discount;
    });
}

// The keys a server lists beyond the first few read as words in the list and the form, never as keys.
TEST_P(UsersRolesTest, EveryPermissionReadsAsWordsInTheListAndTheForm) {
    ReportBooks books(admin());
    ScreenStack host;
    host.books = books.books;
    const QStringList keys = {
        u"assets.manage"_s,    u"sales.edit"_s,         u"journals.post"_s,  u"treasury.cheques"_s,
        u"invoices.approve"_s, u"manufacturing.void"_s, u"employees.view"_s, u"subscriptions.manage"_s,
        u"treasury.edit"_s,    u"purchases.edit"_s,     u"stock.edit"_s};
    // One list feeds both replies, so the role holds exactly the keys the server offers and
    // neither side can drift from the other.
    const std::string listed = QJsonDocument(QJsonArray::fromStringList(keys)).toJson().toStdString();
    books.reply("GET " + workspace + "/permissions", ScriptedReply::json(200, listed));
    books.reply("GET " + workspace + "/roles",
                ScriptedReply::json(200, R"([{"id":"r2","name":"Store keeper","isAdministrator":false,)"
                                         R"("permissions":)" +
                                             listed + "}]"));
    auto *screen = new RolesController(books.books);
    host.push(screen);
    showWindow(screen, {1100, 480});
    spinUntil([&] { return screen->items.size() == 1 && !screen->isBusy; }, 5000);
    idle(*screen);
    // Splitting at the separator gives one name per key as long as no name contains that
    // separator; the size check catches it if one does. The names are expected in the order of the
    // role's keys.
    const QStringList shown = screen->grid.rows[0].cells[1].split(comma());
    ASSERT_EQ(shown.size(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(shown[i], kit::text(u"permission."_s + keys[i])) << keys[i].toStdString();
    // Closes a gap the comparison above could leave: were a missing text to come back as its own
    // key, both sides would agree, but the cell would then contain "sales.edit" inside
    // "permission.sales.edit" and fail here.
    for (const QString &key : keys)
        EXPECT_FALSE(screen->grid.rows[0].cells[1].contains(key)) << key.toStdString();
    saveScreenshot(screen, u"roles-every-key"_s);

    screen->grid.reveal(0);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    auto *form = openSheet<RoleForm>(*screen);
    ASSERT_TRUE(form);
    // The labels include the boxes of whole areas as well as those of single keys, so the test
    // looks for each name among them and does not compare the lists as a whole.
    QStringList labels;
    for (const auto &[box, ticks] : form->boxes)
        labels.append(box->text());
    for (const QString &key : keys) {
        EXPECT_TRUE(labels.contains(kit::text(u"permission."_s + key))) << key.toStdString();
        EXPECT_FALSE(labels.contains(key)) << key.toStdString();
    }
    saveScreenshot(form, u"role-form-every-key"_s);
}
