// The employee sections over the loopback server: the rows, the sheet's typed texts and what it sends, the
// rights, and a confirmed delete while a reload changes the rows.
#include "AccountingUI/hr/EmployeeSectionsController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/HrSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <condition_variable>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace {

// Drives the real screen with keys and clicks against scripted replies, and judges it by its grid
// cells and by the requests that reach the server. Each test begins with open(), which scripts the
// list before the screen loads it; newForm() then brings up the sheet for a new section. A reply
// has to be scripted before the key or click that asks for it, and it stands for later requests
// until another replaces it. Tests wait for the sheet to close and the screen to be idle before
// the next step, since saves and reloads finish later.
const std::string sections = ReportBooks::base + "/employee-sections";

// The first section fills every field; the second has only an Arabic name and a manager id that
// matches no employee, so one reply covers a full row and a sparse one.
const char *twoSections =
    R"([{"id":"s1","number":1,"employees":3,"section":{"nameAr":"المحاسبة","nameEn":"Accounts","managerId":"e2",)"
    R"("staffCount":5,"extension":"21","phone1":"065001","phone2":"065002","location":"الطابق الأول"}},)"
    R"({"id":"s2","number":2,"employees":4,"section":{"nameAr":"المستودع","managerId":"gone"}}])";

} // namespace

class EmployeeSectionsTest : public BothLanguages {
protected:
    // Declared before the shell, so it is destroyed after it: the screen is built on these books.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    EmployeeSectionsController *open(QList<QString> permissions, const char *reply = twoSections) {
        data = std::make_unique<ReportBooks>(staffCompany(std::move(permissions)));
        data->reply("GET " + sections, ScriptedReply::json(200, reply));
        auto *screen = new EmployeeSectionsController(data->books);
        shell.push(screen);
        showWindow(screen, {1100, 420});
        // Idle alone could be true before the load has begun, so rows are awaited too; a reply
        // with an empty list would use up the whole wait.
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }

    // Gives null when the command doesn't run, so callers assert the form before they type in it.
    EmployeeSectionForm *newForm(EmployeeSectionsController *screen) {
        if (!runCommand(screen->commands(), u"new"_s))
            return nullptr;
        return visibleSheetOf<EmployeeSectionForm>(*screen);
    }
};

TEST_P(EmployeeSectionsTest, RowsShowManagerStaffAndNoSecondPhone) {
    EmployeeSectionsController *screen = open({u"employees.manage"_s});
    ASSERT_EQ(screen->grid.rows.size(), 2);
    // The reply carries only the id e2; the name comes from the books, in the language of this
    // run.
    const QString laila =
        kit::Texts::shared().language() == kit::Language::ar ? u"ليلى حداد"_s : u"Laila Haddad"_s;
    // "3 / 5" is the 3 employees counted beside the section and the staff count of 5 inside it.
    // The second phone, 065002, is in the reply but has no cell.
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"1"_s, u"المحاسبة"_s, u"Accounts"_s, laila,
                                                       u"3 / 5"_s, u"21"_s, u"065001"_s, u"الطابق الأول"_s}));
    // A manager the books no longer hold shows none; no staff count, only the employees.
    EXPECT_EQ(screen->grid.rows[1].cells, (QStringList{u"2"_s, u"المستودع"_s, QString(), QString(), u"4"_s,
                                                       QString(), QString(), QString()}));
    EXPECT_EQ(screen->screenTitle(), kit::text(u"map.8.03"));
    saveScreenshot(screen, u"employee-sections"_s);
}

TEST_P(EmployeeSectionsTest, StaffCountsAsTyped) {
    EmployeeSectionsController *screen = open({u"employees.manage"_s});
    // What the staff count field holds, and the count sent (none: refused; "-": no count at all).
    const std::vector<std::pair<QString, std::optional<const char *>>> cases = {
        {u"٧"_s, "7"},           {u"+7"_s, "7"},
        {u"-3"_s, "-3"},         {u"7.5"_s, std::nullopt},
        {u"7a"_s, std::nullopt}, {u"99999999999"_s, std::nullopt},
        {u" 7"_s, std::nullopt}, {u"7 "_s, std::nullopt},
        {u"+"_s, std::nullopt},  {u"   "_s, "-"},
        {QString(), "-"}};
    data->reply("POST " + sections, ScriptedReply::empty(204));
    // An Arabic digit and a plus sign both go out as a plain 7. Eleven nines pass what 32 bits
    // hold and are refused. A space beside a digit is refused too, yet spaces alone count as an
    // empty field.
    for (const auto &[typed, sent] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EmployeeSectionForm *form = newForm(screen);
        ASSERT_TRUE(form);
        typeText(form->inputs[u"section.nameAr"_s], u"الإدارة"_s);
        typeText(form->inputs[u"field.staffCount"_s], typed);
        // Forgets the requests of earlier cases: the POST of "-3" would otherwise fail the check
        // that "7.5" sends nothing. The scripted replies stay.
        data->server.clear();
        QTest::keyClick(form, Qt::Key_Return);
        if (!sent) {
            testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
            EXPECT_EQ(form->error(),
                      kit::Texts::shared().error(kit::ServerError(u"employee.numberInvalid"_s)));
            EXPECT_FALSE(wasSent(*data, "POST /employee-sections"));
            if (typed == u"7a")
                saveScreenshot(form, u"employee-section-form-refused"_s);
            // A refused sheet stays open, so it is closed here to let the next case open its own.
            QTest::keyClick(form, Qt::Key_Escape);
        } else {
            testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
            // With no count the key is left out, not sent as null or 0. For "+7" the body is the
            // name followed by "staffCount":7, a number without quotes.
            const std::string count =
                std::string(*sent) == "-" ? "" : std::string(R"(,"staffCount":)") + *sent;
            EXPECT_EQ(lastBody(*data, "POST"), compact((R"({"nameAr":"الإدارة")" + count + "}").c_str()));
        }
        testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    }
}

TEST_P(EmployeeSectionsTest, TheSheetSendsNamesManagerAndContacts) {
    EmployeeSectionsController *screen = open({u"employees.manage"_s});
    EmployeeSectionForm *form = newForm(screen);
    ASSERT_TRUE(form);
    // "-", then the three employees; the employee group is no employee.
    ASSERT_EQ(form->manager->count(), 4);
    EXPECT_EQ(form->manager->itemText(0), u"-"_s);
    EXPECT_TRUE(form->manager->itemText(1).startsWith(u"3.1 "_s));
    typeText(form->inputs[u"section.nameAr"_s], u"   "_s); // blank: sent as the empty name
    // The spaces around a name are sent as typed; only an entirely blank one is emptied.
    typeText(form->inputs[u"section.nameEn"_s], u" Sales "_s);
    form->manager->setFocus();
    // From "-" at index 0, two steps down reach index 2, the employee e2.
    QTest::keyClick(form->manager, Qt::Key_Down);
    QTest::keyClick(form->manager, Qt::Key_Down);
    typeText(form->inputs[u"field.phone2"_s], u"0799"_s);
    saveScreenshot(form, u"employee-section-form"_s);
    data->reply("POST " + sections, ScriptedReply::empty(204));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // Fields left untouched have no key in the body, but the blank Arabic name is still sent.
    EXPECT_EQ(lastBody(*data, "POST"),
              compact(R"({"nameAr":"","nameEn":" Sales ","managerId":"e2","phone2":"0799"})"));
    EXPECT_TRUE(wasSent(*data, "GET /employee-sections")) << "the list reloads after a save";

    // A saved one opens with its values and sends them back as they were; "-" then saves no manager.
    screen->grid.reveal(0);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    form = visibleSheetOf<EmployeeSectionForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->inputs[u"field.phone2"_s]->text(), u"065002"_s);
    EXPECT_EQ(form->inputs[u"field.staffCount"_s]->text(), u"5"_s);
    EXPECT_EQ(form->manager->currentData().toString(), u"e2"_s);
    data->reply("PUT " + sections + "/s1", ScriptedReply::empty(204));
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(
        lastBody(*data, "PUT"),
        compact(
            R"({"nameAr":"المحاسبة","nameEn":"Accounts","managerId":"e2","staffCount":5,"extension":"21",)"
            R"("phone1":"065001","phone2":"065002","location":"الطابق الأول"})"));
    // The reload brings the scripted list again, whatever was saved, so the manager is e2 once
    // more before "-" is chosen.
    screen->grid.reveal(0);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    form = visibleSheetOf<EmployeeSectionForm>(*screen);
    ASSERT_TRUE(form);
    form->manager->setCurrentIndex(0);
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(lastBody(*data, "PUT").find("managerId"), std::string::npos);

    // A refused save keeps the sheet open with what was typed.
    form = newForm(screen);
    ASSERT_TRUE(form);
    typeText(form->inputs[u"section.nameAr"_s], u"المبيعات"_s);
    // Replaces the 204 scripted earlier for the same request.
    data->reply("POST " + sections, ScriptedReply::error(409, "section.nameTaken"));
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
    EXPECT_TRUE(presentsSheet(screen));
    EXPECT_EQ(form->inputs[u"section.nameAr"_s]->text(), u"المبيعات"_s);
}

TEST_P(EmployeeSectionsTest, WithoutTheRightNothingEdits) {
    EmployeeSectionsController *screen = open({});
    // With a row at hand, edit and delete can be disabled only for want of the right, not for want
    // of a row.
    screen->grid.reveal(0);
    for (const QString &id : {u"new"_s, u"edit"_s, u"delete"_s})
        EXPECT_FALSE(command(*screen, id)->isEnabled()) << id.toStdString();
    EXPECT_TRUE(command(*screen, u"refresh"_s)->isEnabled());
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    // Nothing is expected to happen, so there is no condition to wait for; pending events are run
    // before looking for a sheet.
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
}

TEST_P(EmployeeSectionsTest, TheConfirmedSectionIsDeletedWhileAReloadLands) {
    EmployeeSectionsController *screen = open({u"employees.manage"_s});
    // Fails only if delete is enabled with no row selected, so it holds whether or not the load
    // selects one.
    EXPECT_FALSE(command(*screen, u"delete"_s)->isEnabled() && screen->grid.selectedRow() < 0);
    screen->grid.reveal(0);
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    Alert *alert = visibleSheetOf<Alert>(*screen);
    ASSERT_TRUE(alert);
    saveScreenshot(alert, u"employee-section-delete"_s);
    // Another reply lands under the question: the rows change places.
    data->reply(
        "GET " + sections,
        ScriptedReply::json(200, R"([{"id":"s2","number":2,"employees":4,"section":{"nameAr":"المستودع"}},)"
                                 R"({"id":"s1","number":1,"employees":3,"section":{"nameAr":"المحاسبة"}}])"));
    testing_support::run(screen->reload());
    // Proves the swap: row 0 is now s2, so a delete that looked up the row on confirming, instead
    // of keeping the section asked about, would hit the wrong one.
    ASSERT_EQ(screen->items.first().id, u"s2"_s);
    data->reply("DELETE " + sections + "/s1", ScriptedReply::empty(204));
    // Button 1 confirms and button 0 cancels.
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return wasSent(*data, "DELETE /employee-sections/s1"); }, 3000);
    // Lets the delete and what follows it finish, so that a late request for s2 would be seen and
    // no reload falls after the record is cleared below.
    idle(*screen);
    EXPECT_FALSE(wasSent(*data, "DELETE /employee-sections/s2"));

    // Cancelled: nothing sent, not busy; refused: the error on the line and no reload.
    data->server.clear();
    screen->grid.reveal(0);
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    alert = visibleSheetOf<Alert>(*screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[0], Qt::LeftButton);
    settleEvents();
    EXPECT_FALSE(screen->isBusy);
    // Row 0 is still s2 in the swapped list, so this is the section the next question is about.
    data->reply("DELETE " + sections + "/s2", ScriptedReply::error(409, "section.hasEmployees"));
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    alert = visibleSheetOf<Alert>(*screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return wasSent(*data, "DELETE /employee-sections/s2"); }, 3000);
    idle(*screen);
    EXPECT_FALSE(screen->message->text().isEmpty());
    // The record was last cleared before the cancelled question, so this covers both the cancel
    // and the refusal.
    EXPECT_FALSE(wasSent(*data, "GET /employee-sections"));
}

// TEST_P bodies run only once their suite is instantiated with its parameters.
UI_BOTH_LANGUAGES(EmployeeSectionsTest);
