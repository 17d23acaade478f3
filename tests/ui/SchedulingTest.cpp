// The work schedule over the loopback server: shifts, holidays and assignments with their sheets, the
// delete of the record the question named, the rights, the import and the served sheet, and the roster.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/scheduling/SchedulePeriodForm.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "AccountingUI/scheduling/ShiftAssignmentsController.h"
#include "AccountingUI/scheduling/WorkHolidaysController.h"
#include "AccountingUI/scheduling/WorkShiftsController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "support/HeldReplies.h"
#include "ui/AnswerSupport.h"
#include "ui/FitSupport.h"
#include "ui/FocusTyping.h"
#include "ui/HrSupport.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// The reply scripts and lastSentQuery take these full paths with the base in front, while wasSent
// and sent() name a request without it, as in "GET /scheduling/shifts". Mixing the two forms makes
// a check miss its request.
const std::string scheduling = ReportBooks::base + "/scheduling";
const std::string shifts = scheduling + "/shifts";
const std::string holidays = scheduling + "/holidays";
const std::string assignments = scheduling + "/assignments";

// The days "531" are out of ascending order on purpose: the tests check that the record's own
// order survives. The minutes already have the break taken off: 08:00 to 16:00 is 480, less 30
// gives 450. Night runs past midnight, 22:00 to 06:00, and with no break keeps its 480.
const char *twoShifts =
    R"([{"id":"s1","name":"صباحي","startTime":"08:00","endTime":"16:00","workDays":"531","breakMinutes":30,)"
    R"("version":4,"overnight":false,"minutes":450},)"
    R"({"id":"s2","name":"Night","startTime":"22:00","endTime":"06:00","workDays":"","breakMinutes":0,)"
    R"("version":1,"overnight":true,"minutes":480}])";

// 30 February parses as text but is no day, so h2 stands for a stored record whose date cannot be
// shown. Its version 7 must still go out with an update.
const char *twoHolidays = R"([{"id":"h1","date":"2025-04-10","name":"عيد الفطر","version":2},)"
                          R"({"id":"h2","date":"2025-02-30","name":"Broken","version":7}])";

// e2 has no nameEn, so the drop-downs and the roster show the Arabic name in both languages.
// Giving it one would break the English runs that expect "3.2  ليلى حداد".
const char *people = R"([{"id":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil"},)"
                     R"({"id":"e2","code":"3.2","nameAr":"ليلى حداد"}])";

// The assignment carries its own copy of the names, here with a nameEn, so the English list reads
// Laila Haddad while the employee drop-down, filled from people, still shows the Arabic name of
// the same e2.
const char *oneAssignment = R"([{"id":"a1","employeeId":"e2","code":"3.2","nameAr":"ليلى حداد",)"
                            R"("nameEn":"Laila Haddad","shiftId":"s2","shiftName":"Night",)"
                            R"("startDate":"2025-01-01","endDate":"2025-06-30","version":5}])";

// A readable answer for the shift saves. The tests compare the body that was sent, and the list is
// fetched again afterwards, so these values need not match what was typed.
const std::string savedShift = R"({"id":"s9","name":"","startTime":"08:00","endTime":"16:00","workDays":"",)"
                               R"("breakMinutes":0,"version":1,"overnight":false,"minutes":480})";

// Clicks a check box where a user would, on its box (on the right in Arabic).
void clickSwitch(QCheckBox *box) {
    // initFrom copies the layout direction and size of the box into the option, so the style
    // returns the indicator's rectangle where it is really drawn. A click at a fixed offset from
    // the left would miss it in Arabic.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, mark.center());
}

// What a user types into a day field: the eight digits.
QString typedDay(const kit::Day &day) {
    // 10/04/2025 becomes 10042025, day first.
    return day.shown().remove(u'/');
}

} // namespace

// Fixture for the lists. company() has to run first in a test, since data is null until then;
// show() then puts a screen on the shell and waits for its rows, and saved() or refused() waits
// for the outcome of a sheet. Being a parameterised suite, each test runs once per language.
class SchedulingTest : public BothLanguages {
protected:
    // Declared before shell, so it is destroyed after it: the books and the server outlast the
    // shell that refers to them.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Signs in with the given rights and scripts the four lists before a screen exists, because a
    // screen asks for them as soon as it is shown. A test may script the same request again later,
    // and the newer reply is then served, as the delete test does with the holidays.
    void company(QList<QString> permissions = {u"scheduling.view"_s, u"scheduling.manage"_s}) {
        data = std::make_unique<ReportBooks>(staffCompany(std::move(permissions)));
        data->reply("GET " + shifts, ScriptedReply::json(200, twoShifts));
        data->reply("GET " + holidays, ScriptedReply::json(200, twoHolidays));
        data->reply("GET " + scheduling + "/people", ScriptedReply::json(200, people));
        data->reply("GET " + assignments, ScriptedReply::json(200, oneAssignment));
        shell.books = data->books;
    }

    // Returns the screen it was given, in its own type, once its first load has landed. The wait
    // asks for rows as well as for an idle screen, because a screen whose load has not begun is
    // idle too. The scripted list must therefore hold at least one row, or the wait runs for its
    // full 3000 ms.
    template <class Screen> Screen *show(Screen *screen) {
        shell.push(screen);
        showWindow(screen, {1100, 420});
        bindCommandKeys(*screen);
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->grid.rows.isEmpty(); }, 3000);
        return screen;
    }

    // Waits until the sheet has gone and the list's reload ended.
    void saved(ScreenController *screen) {
        testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
        idle(*screen);
        // The offscreen platform gives the window the keys back only when told.
        QApplication::setActiveWindow(screen->window());
        settleEvents();
    }

    // Waits for an error on a sheet that is no longer busy, then compares it with the text for
    // that code in the language of the run. An error still standing from an earlier refusal would
    // end the wait at once, so a second refusal has to be on the sheet before this is called.
    template <class Sheet> Sheet *refused(Sheet *form, const char *code) {
        testing_support::spinUntil([&] { return !form->error().isEmpty() && !form->isBusy(); }, 3000);
        EXPECT_EQ(form->error(), kit::Texts::shared().error(kit::ServerError(QString::fromLatin1(code))));
        return form;
    }
};

TEST_P(SchedulingTest, ShiftsShowTheirDaysAndANewShiftSavesAtOnce) {
    company();
    auto *screen = show(new WorkShiftsController(data->books));
    ASSERT_EQ(screen->grid.rows.size(), 2);
    kit::Texts &t = kit::Texts::shared();
    // The days in the record's order; the overnight end marked.
    EXPECT_EQ(screen->grid.rows[0].cells,
              (QStringList{u"صباحي"_s, t(u"schedule.5") + u' ' + t(u"schedule.3") + u' ' + t(u"schedule.1"),
                           u"08:00"_s, u"16:00"_s, u"30"_s, u"450"_s}));
    // The empty workDays give an empty cell, and the end that falls on the next day carries (+1).
    EXPECT_EQ(screen->grid.rows[1].cells,
              (QStringList{u"Night"_s, QString(), u"22:00"_s, u"06:00 (+1)"_s, u"0"_s, u"480"_s}));
    EXPECT_EQ(screen->screenTitle(), t(u"map.8.04.01"));
    saveScreenshot(screen, u"work-shifts"_s);

    // Ctrl+N: the defaults, sent as they stand, version 0 and no days.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    auto *form = visibleSheetOf<ShiftForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->name->text(), QString());
    EXPECT_EQ(form->start->text(), u"08:00"_s);
    EXPECT_EQ(form->end->text(), u"16:00"_s);
    EXPECT_EQ(form->minutes->text(), u"0"_s);
    for (QCheckBox *day : std::as_const(form->daySwitches))
        EXPECT_FALSE(day->isChecked());
    // A second sheet never opens over the first.
    screen->open(std::nullopt);
    // findChildren also returns hidden children, so a second sheet that was made but never shown
    // would be counted too.
    EXPECT_EQ(screen->findChildren<ShiftForm *>().size(), 1);
    data->reply("POST " + shifts, ScriptedReply::json(200, savedShift));
    // Forgets the requests recorded so far but keeps the scripted replies. Without it the GET of
    // the first load would satisfy the reload check below even if nothing was reloaded after the
    // save.
    data->server.clear();
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    EXPECT_EQ(lastBody(*data, "POST"),
              compact(R"({"name":"","startTime":"08:00","endTime":"16:00","workDays":"","breakMinutes":0,)"
                      R"("version":0})"));
    EXPECT_TRUE(wasSent(*data, "GET /scheduling/shifts")) << "the list reloads after a save";

    // A saved reply that does not read is still a save: the sheet closes and the list shows it.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    form = visibleSheetOf<ShiftForm>(*screen);
    ASSERT_TRUE(form);
    typeText(form->name, u"مسائي"_s);
    // The reply has an id and none of the other fields of a shift.
    data->reply("POST " + shifts, ScriptedReply::json(200, R"({"id":"s10"})"));
    data->server.clear();
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    saved(screen);
    EXPECT_TRUE(wasSent(*data, "GET /scheduling/shifts"));
    EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
}

// The shift sheet over the smallest window and a large one: every label and the hint read whole.
TEST_P(SchedulingTest, TheShiftSheetShowsItsLabelsWhole) {
    company();
    auto *screen = show(new WorkShiftsController(data->books));
    // At each size the window is resized and settled before the sheet opens, so the sheet is laid
    // out against the final size.
    for (const QSize size : {QSize(900, 560), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        screen->window()->resize(size);
        settleLayout(screen);
        screen->open(std::nullopt);
        auto *form = visibleSheetOf<ShiftForm>(*screen);
        ASSERT_TRUE(form);
        settleLayout(form);
        // Compared with an empty list instead of tested for emptiness, so a failure prints the
        // labels that were cut.
        EXPECT_EQ(namesCutWithoutEllipsis(form), QStringList());
        EXPECT_LE(form->width(), size.width());
        if (size.width() == 900)
            saveScreenshot(form, u"work-shift-sheet"_s);
        QTest::keyClick(form, Qt::Key_Escape);
        // The next round can open its sheet only when this one has gone, since a list with a sheet
        // up does not open another.
        testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    }
}

TEST_P(SchedulingTest, DaysFollowTheirSwitchesAndTimesGoInLatinDigits) {
    company();
    auto *screen = show(new WorkShiftsController(data->books));
    // F3 edits the selected shift: its days as they came, switched on.
    screen->grid.reveal(0);
    QTest::keyClick(screen, Qt::Key_F3);
    auto *form = visibleSheetOf<ShiftForm>(*screen);
    ASSERT_TRUE(form);
    // The day text and the switches are two views of one value: days() keeps the order of
    // switching on, while switch 0 is day 1, switch 2 day 3 and switch 4 day 5. So "531" turns on
    // positions 0, 2 and 4 in the list compared below.
    EXPECT_EQ(form->days(), u"531"_s);
    QList<bool> on;
    for (QCheckBox *day : std::as_const(form->daySwitches))
        on.append(day->isChecked());
    EXPECT_EQ(on, (QList<bool>{true, false, true, false, true, false, false}));
    // Day 3 off and on again goes to the end once; day 7 on follows it.
    clickSwitch(form->daySwitches[2]);
    EXPECT_EQ(form->days(), u"51"_s);
    clickSwitch(form->daySwitches[2]);
    EXPECT_EQ(form->days(), u"513"_s);
    // With day 7 the text goes from "513" to "5137", which is the workDays expected in the PUT.
    clickSwitch(form->daySwitches[6]);
    // Typed in Arabic-Indic digits; the body below must carry the same times as 09:30 and 17:00.
    retype(form->start, u"٠٩:٣٠"_s);
    retype(form->end, u"١٧:٠٠"_s);
    saveScreenshot(form, u"shift-form"_s);
    // The path names the record being edited. Its name, break of 30 and version 4 are not touched
    // in the sheet and must come back as they were served.
    data->reply("PUT " + shifts + "/s1", ScriptedReply::json(200, savedShift));
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    EXPECT_EQ(lastBody(*data, "PUT"),
              compact(R"({"name":"صباحي","startTime":"09:30","endTime":"17:00","workDays":"5137",)"
                      R"("breakMinutes":30,"version":4})"));

    // Break minutes as typed: what is sent, or none when refused.
    const std::vector<std::pair<QString, std::optional<int>>> cases = {{u"٤٥"_s, 45},
                                                                       {u"-5"_s, -5},
                                                                       {u"+5"_s, 5},
                                                                       {u" 5"_s, std::nullopt},
                                                                       {u"5 "_s, std::nullopt},
                                                                       {u"abc"_s, std::nullopt},
                                                                       {u"5م"_s, std::nullopt},
                                                                       {QString(), std::nullopt},
                                                                       {u"3000000000"_s, std::nullopt}};
    // One scripted reply serves all the accepted cases of the loop.
    data->reply("POST " + shifts, ScriptedReply::json(200, savedShift));
    // A sign is accepted, so "+5" goes out as 5 and "-5" as -5, but a space on either side, a
    // letter, an empty field or 3000000000, which is above the 2147483647 a 32-bit int can hold,
    // is refused. Each case gets a new sheet, so no text or error carries over from the one
    // before.
    for (const auto &[typed, sent] : cases) {
        SCOPED_TRACE(typed.toStdString());
        QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
        form = visibleSheetOf<ShiftForm>(*screen);
        ASSERT_TRUE(form);
        retype(form->minutes, typed);
        // Cleared for each case; otherwise the POST of an earlier accepted case would make a
        // refused one look sent.
        data->server.clear();
        QTest::keyClick(form, Qt::Key_Return);
        if (!sent) {
            refused(form, "schedule.times");
            EXPECT_FALSE(wasSent(*data, "POST /scheduling/shifts"));
            if (typed == u"abc")
                saveScreenshot(form, u"shift-form-refused"_s);
            // A refused sheet stays open, so it is closed by hand. saved() is then used just for
            // its waiting and for giving the window its keys back; nothing was saved.
            QTest::keyClick(form, Qt::Key_Escape);
            saved(screen);
        } else {
            saved(screen);
            // The comma is part of the text looked for, so that a 5 is not found in a 50. It works
            // because version follows breakMinutes in the body.
            EXPECT_NE(lastBody(*data, "POST").find(R"("breakMinutes":)" + std::to_string(*sent) + ","),
                      std::string::npos)
                << lastBody(*data, "POST");
        }
        testing_support::spinUntil([&] { return !presentsSheet(screen); }, 3000);
    }
}

TEST_P(SchedulingTest, HolidaysWithAnInvalidStoredDateOpenOnTheWorkingDay) {
    company();
    auto *screen = show(new WorkHolidaysController(data->books));
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"10/04/2025"_s, u"عيد الفطر"_s}));
    // The unreadable date leaves an empty cell, and the row is still listed and can be opened.
    EXPECT_EQ(screen->grid.rows[1].cells, (QStringList{QString(), u"Broken"_s}));
    saveScreenshot(screen, u"work-holidays"_s);

    // The stored date is no day: the sheet offers the working day, and the update carries the version.
    doubleClickRow(screen->grid, 1);
    auto *form = visibleSheetOf<HolidayForm>(*screen);
    ASSERT_TRUE(form);
    // Taken from the books instead of written out, so the checks hold whatever day the books give.
    const kit::Day working = data->books->workingDay();
    EXPECT_EQ(form->date->day(), working);
    EXPECT_EQ(form->name->text(), u"Broken"_s);
    saveScreenshot(form, u"holiday-form"_s);
    data->reply("PUT " + holidays + "/h2",
                ScriptedReply::json(200, R"({"id":"h2","date":"2025-03-01","name":"Broken","version":8})"));
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    // The comparison is with what was sent: the working day the sheet offered, and the version 7
    // the record was loaded with. The date in the scripted reply plays no part in it.
    EXPECT_EQ(
        lastBody(*data, "PUT"),
        compact(
            ("{\"date\":\"" + working.iso().toStdString() + R"(","name":"Broken","version":7})").c_str()));

    // A new one: empty name and the working day; a cleared date is refused before anything is sent.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    form = visibleSheetOf<HolidayForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->name->text().isEmpty());
    EXPECT_EQ(form->date->day(), working);
    // The spaces at both ends are deliberate. The body at the end of the test must still have
    // them, so the sheet sends the name untrimmed.
    typeText(form->name, u" يوم العمال "_s);
    form->date->setFocus();
    form->date->selectAll();
    QTest::keyClick(form->date, Qt::Key_Backspace);
    data->server.clear();
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "client.dateInvalid"); // a day of its own, not the roster's period
    EXPECT_FALSE(wasSent(*data, "POST /scheduling/holidays"));
    // Eight digits, day first: 01052025 is sent as 2025-05-01. The sheet that was refused is
    // corrected and confirmed again, so a refusal leaves it usable.
    retype(form->date, u"01052025"_s);
    data->reply("POST " + holidays,
                ScriptedReply::json(200, R"({"id":"h3","date":"2025-05-01","name":"x","version":1})"));
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    EXPECT_EQ(lastBody(*data, "POST"), compact(R"({"date":"2025-05-01","name":" يوم العمال ","version":0})"));
}

// The new sheet begins with several things wrong, and the test mends one at a time. Each Return
// must then name the next fault in the order period, employee, shift, and nothing may be sent
// until all three are right.
TEST_P(SchedulingTest, AnAssignmentIsCheckedForItsPeriodThenEmployeeThenShift) {
    company();
    auto *screen = show(new ShiftAssignmentsController(data->books));
    ASSERT_EQ(screen->grid.rows.size(), 1);
    EXPECT_EQ(screen->grid.rows[0].cells,
              (QStringList{u"3.2"_s, arabic() ? u"ليلى حداد"_s : u"Laila Haddad"_s, u"Night"_s,
                           u"01/01/2025"_s, u"30/06/2025"_s}));
    // This screen loads the people and the shifts besides its own rows, and the two drop-downs of
    // the sheet are filled from them.
    EXPECT_EQ(screen->people.size(), 2);
    EXPECT_EQ(screen->shifts.size(), 2);
    saveScreenshot(screen, u"shift-assignments"_s);

    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    auto *form = visibleSheetOf<SchedulePeriodForm>(*screen);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->shift);
    const kit::Day working = data->books->workingDay();
    EXPECT_EQ(form->employee->currentText(), u"—"_s);
    EXPECT_EQ(form->shift->currentText(), u"—"_s);
    EXPECT_EQ(form->start->day(), working);
    EXPECT_EQ(form->end->day(), working);
    // The "—" entry for nobody, then the two people. It is asserted because the texts are read by
    // position next.
    ASSERT_EQ(form->employee->count(), 3);
    EXPECT_EQ(form->employee->itemText(1), arabic() ? u"3.1  سامر خليل"_s : u"3.1  Samer Khalil"_s);
    EXPECT_EQ(form->employee->itemText(2), u"3.2  ليلى حداد"_s);
    data->server.clear();
    // The period first: an end a day before the start, with nothing else chosen.
    retype(form->end, typedDay(working.addingDays(-1)));
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "schedule.range");
    retype(form->end, typedDay(working));
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "schedule.employee");
    form->employee->setFocus();
    // One step down from "—" is the first person, e1. The shift below is chosen the same way and
    // gives s1.
    QTest::keyClick(form->employee, Qt::Key_Down);
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "schedule.unknownShift");
    // Covers all three refusals, as the requests were last cleared before the first of them.
    EXPECT_FALSE(wasSent(*data, "POST /scheduling/assignments"));
    form->shift->setFocus();
    QTest::keyClick(form->shift, Qt::Key_Down);
    saveScreenshot(form, u"assignment-form"_s);
    data->reply("POST " + assignments, ScriptedReply::json(200, R"({"id":"a2","version":1})"));
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    // One day is a period.
    const std::string day = working.iso().toStdString();
    EXPECT_EQ(lastBody(*data, "POST"), compact((R"({"employeeId":"e1","shiftId":"s1","startDate":")" + day +
                                                R"(","endDate":")" + day + R"(","version":0})")
                                                   .c_str()));

    // An edited one keeps its employee and shift, and sends its version.
    screen->grid.reveal(0);
    QTest::keyClick(screen, Qt::Key_E, Qt::ControlModifier);
    form = visibleSheetOf<SchedulePeriodForm>(*screen);
    ASSERT_TRUE(form);
    // The drop-downs keep the record's id as the data of an entry, and it is the id that is
    // compared and sent, not the text shown.
    EXPECT_EQ(form->employee->currentData().toString(), u"e2"_s);
    EXPECT_EQ(form->shift->currentData().toString(), u"s2"_s);
    data->reply("PUT " + assignments + "/a1", ScriptedReply::json(200, R"({"id":"a1","version":6})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    saved(screen);
    EXPECT_EQ(lastBody(*data, "PUT"),
              compact(R"({"employeeId":"e2","shiftId":"s2","startDate":"2025-01-01","endDate":"2025-06-30",)"
                      R"("version":5})"));
}

// An assignment's shift chosen while its save is on its way, by a press on the drop-down or by a key in
// it, is refused: the sheet closes with the shift it sent, and no other is left showing.
TEST_P(SchedulingTest, AnAssignmentsShiftTakesNoChoiceWhileItsSaveIsOnItsWay) {
    // Each round opens the one assignment, starts a save whose reply is held back, tries one
    // gesture on the shift, and then lets the reply go. The list's reload still serves shift s2,
    // so every round starts from the same record.
    company();
    auto *screen = show(new ShiftAssignmentsController(data->books));
    testing_support::ServerGate gate(false);
    // Atomic because the test polls it while the request is being handled.
    std::atomic<bool> reached = false;
    // Holds just the PUT of a1. For other requests it returns nullopt, which leaves them to the
    // scripted replies, so the reload after the save still gets its list.
    data->onRequest([&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (request.method != "PUT" || request.path != assignments + "/a1")
            return std::nullopt;
        return testing_support::heldAt(ScriptedReply::json(200, R"({"id":"a1","version":6})"), gate, reached);
    });
    const std::function<void(SchedulePeriodForm *)> gestures[] = {
        [](SchedulePeriodForm *form) { clickThroughWindow(form->shift); },
        [](SchedulePeriodForm *form) { QTest::keyClick(form->shift, Qt::Key_Up); },
        [](SchedulePeriodForm *form) { QTest::keyClick(form->shift, Qt::Key_Down); },
        [](SchedulePeriodForm *form) { turnWheel(form->shift, -1); },
    };
    for (const auto &gesture : gestures) {
        SCOPED_TRACE(&gesture - gestures);
        screen->grid.reveal(0);
        QTest::keyClick(screen, Qt::Key_E, Qt::ControlModifier);
        auto *form = visibleSheetOf<SchedulePeriodForm>(*screen);
        ASSERT_TRUE(form);
        testing_support::spinUntil([&] { return form->isActiveWindow(); }, 3000);
        // The shift must be entered with Tab from the field before it. A drop-down focused by code
        // leaves the wheel to the page, and then the wheel gesture would prove nothing about the
        // save.
        form->employee->setFocus();
        QTest::keyClick(form->employee, Qt::Key_Tab); // gone into by the user
        ASSERT_TRUE(form->shift->hasFocus());
        // Read before the save starts. It is compared once after the gesture and once with the
        // body sent.
        const QString shown = form->shift->currentData().toString();
        reached = false;
        // Shut before Return, or the reply could arrive and the sheet close before the gesture is
        // made.
        gate.shut();
        QTest::keyClick(form->shift, Qt::Key_Return);
        // Once the request has reached the server and its reply is held, the sheet is certain to
        // be in the middle of its save.
        testing_support::spinUntil([&] { return bool(reached); }, 3000);
        ASSERT_TRUE(form->isBusy());
        gesture(form);
        // A press must not even open the list of entries, apart from not changing the choice.
        EXPECT_FALSE(form->shift->view()->isVisible());
        EXPECT_EQ(form->shift->currentData().toString(), shown);
        // The sheet may be deleted when it closes. The QPointer then turns null, so the check
        // below accepts either a deleted sheet or a hidden one.
        const QPointer<SchedulePeriodForm> open(form);
        gate.open();
        saved(screen);
        EXPECT_FALSE(open && open->isVisible());
        const QJsonObject sent =
            QJsonDocument::fromJson(QByteArray::fromStdString(lastBody(*data, "PUT"))).object();
        EXPECT_EQ(sent.value(u"shiftId"_s).toString(), shown);
    }
    // The handler refers to gate and reached, which are locals of this test, so it is taken away
    // before they go.
    data->onRequest(nullptr);
}

// The sheet puts the focus in its employee drop-down: it shows it, but the wheel over it stays the page's
// until the user goes into it, so that no employee is sent that nobody chose.
TEST_P(SchedulingTest, TheDropDownASheetFocusedTakesTheWheelOnlyOnceTheUserGoesIntoIt) {
    company();
    auto *screen = show(new ShiftAssignmentsController(data->books));
    screen->grid.reveal(0);
    QTest::keyClick(screen, Qt::Key_E, Qt::ControlModifier);
    auto *form = visibleSheetOf<SchedulePeriodForm>(*screen);
    ASSERT_TRUE(form);
    QComboBox *employee = form->employee;
    testing_support::spinUntil([&] { return employee->hasFocus(); }, 2000);
    ASSERT_TRUE(employee->hasFocus()) << "the sheet opens on its first field";
    // From e2, the third entry, two notches back would end on "—", so a wheel that was obeyed
    // would show in the id below.
    for (int notch = 0; notch < 2; ++notch)
        turnWheel(employee, 1);
    settleEvents();
    EXPECT_EQ(employee->currentData().toString(), u"e2"_s) << "the wheel chose no one";
    data->reply("PUT " + assignments + "/a1", ScriptedReply::json(200, R"({"id":"a1","version":6})"));
    QTest::keyClick(form, Qt::Key_Return);
    saved(screen);
    EXPECT_NE(lastBody(*data, "PUT").find(R"("employeeId":"e2")"), std::string::npos)
        << lastBody(*data, "PUT");

    // A new one: three notches leave "—"; gone into with Tab, the drop-down takes the wheel.
    QTest::keyClick(screen, Qt::Key_N, Qt::ControlModifier);
    form = visibleSheetOf<SchedulePeriodForm>(*screen);
    ASSERT_TRUE(form);
    employee = form->employee;
    testing_support::spinUntil([&] { return employee->hasFocus(); }, 2000);
    ASSERT_TRUE(employee->hasFocus());
    settleLayout(form);
    // Grabbed while the sheet's own focus is on the drop-down and compared with a second grab
    // after Tab has left it. The layout is settled before both, so that the focus is what differs.
    const QImage ringed = employee->grab().toImage();
    saveScreenshot(form, u"assignment-form-focused"_s);
    // A notch of -1 moves forward: the same turn picks e1 further down, once the user has gone
    // into the field.
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(employee, -1);
    settleEvents();
    EXPECT_EQ(employee->currentIndex(), 0) << employee->currentText().toStdString();
    QTest::keyClick(employee, Qt::Key_Tab);
    ASSERT_FALSE(employee->hasFocus());
    settleLayout(form);
    EXPECT_NE(employee->grab().toImage(), ringed) << "the focus the sheet gave shows as a ring";
    // Backtab goes to whichever widget Tab moved to, and so brings the focus back by the keyboard.
    // Calling setFocus here would not count as the user going into it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(employee->hasFocus());
    turnWheel(employee, -1);
    settleEvents();
    EXPECT_EQ(employee->currentData().toString(), u"e1"_s) << "tabbed into, it takes the wheel";
    // Closes the sheet without saving, so no request is left waiting when the test ends.
    form->reject();
}

TEST_P(SchedulingTest, WithoutTheRightOnlyExportAndRefreshRun) {
    company({u"scheduling.view"_s});
    // The three lists are opened one after the other on the same shell, and checked together only
    // when all have loaded.
    std::vector<ScreenController *> lists = {show(new WorkShiftsController(data->books)),
                                             show(new WorkHolidaysController(data->books)),
                                             show(new ShiftAssignmentsController(data->books))};
    for (ScreenController *screen : lists) {
        SCOPED_TRACE(screen->screenTitle().toStdString());
        // A row is made current first, so that edit and delete cannot be off merely because
        // nothing is selected.
        static_cast<ListBase *>(screen)->grid.reveal(0);
        for (const QString &id : {u"new"_s, u"edit"_s, u"delete"_s, u"importExcel"_s})
            EXPECT_FALSE(command(*screen, id)->isEnabled()) << id.toStdString();
        for (const QString &id : {u"excel"_s, u"refresh"_s})
            EXPECT_TRUE(command(*screen, id)->isEnabled()) << id.toStdString();
        // Delete, import and export have no keys; the list's own keep theirs.
        for (const QString &id : {u"delete"_s, u"importExcel"_s, u"excel"_s})
            EXPECT_TRUE(command(*screen, id)->sequences().isEmpty()) << id.toStdString();
        // Return on a row is another way to edit, apart from the command, and it must open nothing
        // without the right either.
        QTest::keyClick(static_cast<ListBase *>(screen)->grid.table(), Qt::Key_Return);
        settleEvents();
        EXPECT_FALSE(presentsSheet(screen));
    }
}

// The question keeps the id and version of the row it was asked about. The test moves the rows and
// raises the version while the question stands, and the DELETE must still be the one first asked
// for.
TEST_P(SchedulingTest, TheConfirmedRecordIsDeletedWhileAReloadLands) {
    company();
    auto *screen = show(new WorkHolidaysController(data->books));
    screen->grid.reveal(0);
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    Alert *alert = visibleSheetOf<Alert>(*screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->messageLabel()->text(), kit::text(u"schedule.delete"));
    saveScreenshot(alert, u"schedule-delete"_s);
    // A second delete while the question is up asks nothing more.
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    settleEvents();
    EXPECT_EQ(screen->findChildren<Alert *>().size(), 1);
    // A reload lands under the question: the rows change places and the record its version.
    data->reply("GET " + holidays,
                ScriptedReply::json(200,
                                    R"([{"id":"h2","date":"2025-03-01","name":"Broken","version":8},)"
                                    R"({"id":"h1","date":"2025-04-10","name":"عيد الفطر","version":3}])"));
    // Run to its end with the question still open. Afterwards row 0 is h2, and h1 has version 3:
    // deleting by row would remove h2, and reading the version late would send 3 instead of 2.
    testing_support::run(screen->reload());
    ASSERT_EQ(screen->items.first().id, u"h2"_s);
    data->reply("DELETE " + holidays + "/h1", ScriptedReply::empty(204));
    data->server.clear();
    // The second button is the one that confirms.
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    // The list is fetched again after the delete, so once this GET is seen the DELETE has already
    // been recorded.
    testing_support::spinUntil([&] { return wasSent(*data, "GET /scheduling/holidays"); }, 3000);
    idle(*screen);
    EXPECT_TRUE(wasSent(*data, "DELETE /scheduling/holidays/h1?version=2")) << "as the question named it";
    EXPECT_FALSE(wasSent(*data, "DELETE /scheduling/holidays/h2?version=8"));

    // Refused: the error on the line, the record stays and nothing reloads; a delete after it clears it.
    screen->grid.reveal(0);
    // Row 0 is h2 with version 8 now, since the reload keeps serving the changed list.
    data->reply("DELETE " + holidays + "/h2", ScriptedReply::error(409, "schedule.inUse"));
    data->server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    answerAlert(*screen, true);
    testing_support::spinUntil([&] { return wasSent(*data, "DELETE /scheduling/holidays/h2?version=8"); },
                               3000);
    idle(*screen);
    EXPECT_FALSE(screen->message->text().isEmpty());
    // No GET since the last clear: a refused delete leaves the rows as they are and keeps its
    // error in view.
    EXPECT_FALSE(wasSent(*data, "GET /scheduling/holidays"));
    data->reply("DELETE " + holidays + "/h2", ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    answerAlert(*screen, true);
    testing_support::spinUntil([&] { return wasSent(*data, "GET /scheduling/holidays"); }, 3000);
    idle(*screen);
    // The message of the 409 must not outlive a later delete that succeeds.
    EXPECT_TRUE(screen->message->text().isEmpty());
    // Cancelled: nothing sent.
    data->server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
    answerAlert(*screen, false);
    EXPECT_FALSE(screen->isBusy);
    EXPECT_TRUE(data->sent().empty());
}

TEST_P(SchedulingTest, ImportChecksThenReloadsAndTheSheetKeepsItsServedType) {
    company();
    auto *screen = show(new ShiftAssignmentsController(data->books));
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"schedule.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("code,shift,from,to\n3.1,s1,2025-01-01,2025-01-31\n");
    // Closed before the import so that the bytes are written out when the screen reads the file.
    sheet.close();
    // Stands in for the file dialog, which a test could not answer. The path is copied into the
    // function, so it does not depend on the QFile.
    screen->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };
    // Answers both steps of the import on one path and tells them apart by the query: with
    // checkOnly=true nothing is saved, otherwise saved is true. Requests for other paths fall
    // through to the scripted replies.
    data->onRequest([](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != scheduling + "/import")
            return std::nullopt;
        const bool check = r.query == "checkOnly=true";
        return ScriptedReply::json(200, std::string(R"({"saved":)") + (check ? "false" : "true") +
                                            R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    data->server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"importExcel"_s));
    auto *view = visibleSheetOf<ImportView>(*screen);
    ASSERT_TRUE(view);
    // The button can be pressed only after the check has come back without errors, so the wait
    // covers the first of the two requests.
    testing_support::spinUntil([&] { return !view->isBusy() && view->importButton()->isEnabled(); }, 3000);
    EXPECT_TRUE(wasSent(*data, "POST /scheduling/import?checkOnly=true"));
    EXPECT_FALSE(wasSent(*data, "GET /scheduling/assignments")) << "a check changes nothing";
    saveScreenshot(view, u"schedule-import"_s);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    // The reload follows the real import, so its GET also marks the end of the second POST.
    testing_support::spinUntil([&] { return wasSent(*data, "GET /scheduling/assignments"); }, 3000);
    idle(*screen);
    EXPECT_TRUE(wasSent(*data, "POST /scheduling/import?checkOnly=false"));

    // Asked as a spreadsheet, served as CSV: written as CSV.
    data->reply("GET " + scheduling + "/sheet", ScriptedReply::file("text/csv", "code,shift\n"));
    QString asked;
    // Puts the suggested name in the temporary folder and keeps it in asked, since the file
    // actually written has another ending.
    screen->askSavePath = [&](FileType, QString suggested) {
        asked = folder.filePath(suggested);
        return chosenPath(asked);
    };
    ASSERT_TRUE(runCommand(screen->commands(), u"excel"_s));
    testing_support::spinUntil([&] { return !asked.isEmpty() && !screen->isBusy; }, 3000);
    idle(*screen);
    EXPECT_TRUE(asked.endsWith(u".xlsx"_s)) << asked.toStdString();
    QString written = asked;
    // Five characters are ".xlsx", so schedule.xlsx would become schedule.csv.
    written.chop(5);
    written += u".csv"_s;
    QFile out(written);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << written.toStdString();
    EXPECT_EQ(out.readAll(), QByteArray("code,shift\n"));
    // Nothing may be left under the name that was asked for, or there would be a file whose ending
    // does not match its contents.
    EXPECT_FALSE(QFile::exists(asked));
    EXPECT_NE(lastSentQuery(*data, scheduling + "/sheet").find("language="), std::string::npos);
}

// The roster's own suite on top of the same server and helpers. It opens its screen on books of a
// finished year, so that the dates of the default week are fixed and can be written out in the
// checks.
class RosterTest : public SchedulingTest {
protected:
    std::shared_ptr<kit::CompanyBooks> lastYear;

    // Books of a year that has ended, so that the working day is its last.
    ScheduleRosterController *openRoster() {
        company();
        Components::Schemas::FiscalYearInfo year;
        year.id = u"y25"_s;
        year.name = u"2025"_s;
        year.startDate = u"2025-01-01"_s;
        year.endDate = u"2025-12-31"_s;
        // Same session, workspace and company as the ordinary books, with the year replaced. The
        // refresh below must finish before the screen is made, because the screen takes its
        // default week from these books.
        lastYear = std::make_shared<kit::CompanyBooks>(data->session, data->books->workspace(),
                                                       data->books->company(), year);
        testing_support::run(lastYear->refresh());
        // Three days, each for one rule: a night shift ending in the next year, a holiday on a day
        // typed as work, and a day type the program has no text for.
        data->reply("GET " + scheduling + "/roster",
                    ScriptedReply::json(
                        200,
                        R"([{"employeeId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
                        R"("date":"2025-12-31","shiftName":"Night","dayType":"work","startTime":"22:00",)"
                        R"("endDate":"2026-01-01","endTime":"06:00","minutes":480},)"
                        R"({"employeeId":"e2","code":"3.2","nameAr":"ليلى حداد","date":"2026-01-01",)"
                        R"("shiftName":"صباحي","dayType":"work","holiday":"رأس السنة","minutes":0},)"
                        R"({"employeeId":"e2","code":"3.2","nameAr":"ليلى حداد","date":"2026-01-02",)"
                        R"("shiftName":"صباحي","dayType":"restless","minutes":0}])"));
        // Drops the requests made while the books were set up, so that the first one recorded is
        // the roster's own.
        data->server.clear();
        return show(new ScheduleRosterController(lastYear));
    }
};

TEST_P(RosterTest, TheDefaultWeekCrossesTheYearEndAndAHolidayNamesItsDay) {
    ScheduleRosterController *roster = openRoster();
    EXPECT_EQ(roster->screenTitle(), kit::text(u"map.8.04.04"));
    // The working day is 31/12/2025, and it and the six days after it make the week, past the end
    // of the fiscal year.
    EXPECT_EQ(lastSentQuery(*data, scheduling + "/roster"), "from=2025-12-31&to=2026-01-06");
    const std::vector<std::string> sent = data->sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "GET /scheduling/people") << "the people first";
    ASSERT_EQ(roster->grid.rows.size(), 3);
    const QString samer = arabic() ? u"3.1  سامر خليل"_s : u"3.1  Samer Khalil"_s;
    EXPECT_EQ(roster->grid.texts(0),
              (QStringList{u"31/12/2025"_s, samer, u"Night"_s, kit::text(u"schedule.work"), u"22:00"_s,
                           u"01/01/2026"_s, u"06:00"_s, u"480"_s}));
    // The day is of type work, but the holiday's name takes the place of the type. The missing
    // times give empty cells, not zeros.
    EXPECT_EQ(roster->grid.texts(1), (QStringList{u"01/01/2026"_s, u"3.2  ليلى حداد"_s, u"صباحي"_s,
                                                  u"رأس السنة"_s, QString(), QString(), QString(), u"0"_s}));
    EXPECT_EQ(roster->grid.cell(2, 3), u"restless"_s) << "a word the tables lack shows as it came";
    // Search, refresh and close; neither new nor edit.
    QStringList ids;
    // An entry of the command list may be empty; those are passed over and the ids of the rest
    // compared in order.
    for (const std::optional<Command> &each : roster->commands())
        if (each)
            ids.append(each->id);
    EXPECT_EQ(ids, (QStringList{u"search"_s, u"refresh"_s, u"close"_s}));
    QTest::keyClick(roster, Qt::Key_N, Qt::ControlModifier);
    settleEvents();
    EXPECT_FALSE(presentsSheet(roster));
    saveScreenshot(roster, u"schedule-roster"_s);

    // A fresh copy starts again on the default week.
    roster->start = day("2025-01-01");
    // The copy is not put on the shell, so the unique_ptr owns it and frees it at the end of the
    // test.
    std::unique_ptr<ScreenController> copy(roster->freshCopy());
    auto *fresh = qobject_cast<ScheduleRosterController *>(copy.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->start, day("2025-12-31"));
    EXPECT_EQ(fresh->end, day("2026-01-06"));
    EXPECT_FALSE(fresh->employee);
    // Making the copy does not load it; it has no rows until it is shown.
    EXPECT_TRUE(fresh->grid.rows.isEmpty());
}

// A roster shown again puts its days in the grid's rows as they stand, neither freeing them nor making
// them anew (a year's roster of every employee is many thousand rows), and each row shows its new day.
TEST_P(RosterTest, ARosterShownAgainKeepsItsRowsAndShowsItsNewDays) {
    ScheduleRosterController *roster = openRoster();
    ASSERT_EQ(roster->grid.rows.size(), 3);
    // A bare pointer, not a second QList: a copy would share the storage and force the grid to
    // detach to a new block on its next write, which is the very thing being checked.
    const Grid::Row *storage = roster->grid.rows.constData();
    QList<Components::Schemas::RosterDay> days = roster->items;
    // Removing a day detaches this copy, so the roster's own items are left alone until showItems
    // is called.
    days.removeFirst();
    roster->showItems(days);
    EXPECT_EQ(roster->grid.rows.constData(), storage);
    ASSERT_EQ(roster->grid.rows.size(), 2);
    EXPECT_EQ(roster->grid.cell(0, 0), u"01/01/2026"_s);
    EXPECT_EQ(roster->grid.cell(1, 3), u"restless"_s);
}

TEST_P(RosterTest, ThePeriodSheetChoosesOneEmployeeAndRefusesMoreThanAYear) {
    ScheduleRosterController *roster = openRoster();
    ASSERT_TRUE(runCommand(roster->commands(), u"search"_s));
    auto *form = visibleSheetOf<SchedulePeriodForm>(*roster);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->shift) << "no shift picker";
    EXPECT_EQ(form->employee->currentText(), u"—"_s);
    EXPECT_EQ(form->start->day(), day("2025-12-31"));
    EXPECT_EQ(form->end->day(), day("2026-01-06"));
    EXPECT_EQ(form->confirmButton()->text(), kit::text(u"action.search"_s))
        << "a search confirms with Search";
    // 367 days with both ends counted: refused, nothing asked, the end of the period focused.
    retype(form->start, u"01012025"_s);
    retype(form->end, u"02012026"_s);
    // The focus is put on the other field, so that finding it on the end afterwards shows that the
    // refusal moved it.
    form->start->setFocus();
    data->server.clear();
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "schedule.range");
    EXPECT_EQ(form->focusWidget(), form->end) << "the refused field takes the focus";
    // The refusal is said on the sheet: every line of it shows, the buttons whole below it. (Its two lines at
    // most fit the sheet's least height already; a longer message makes the sheet grow, FormSheetTest.)
    const auto faults = [&] {
        return sheetFaults(form, labelShowing(form, form->error()),
                           {form->confirmButton(), form->cancelButton()});
    };
    testing_support::spinUntil([&] { return faults().isEmpty(); }, 2000);
    EXPECT_EQ(faults(), QStringList()) << form->height();
    saveScreenshot(form, u"roster-period-refused"_s);
    EXPECT_TRUE(data->sent().empty());
    // A start that is no day: the start is the refused field.
    retype(form->start, u"0101"_s);
    form->end->setFocus();
    QTest::keyClick(form, Qt::Key_Return);
    refused(form, "schedule.range");
    EXPECT_EQ(form->focusWidget(), form->start);
    EXPECT_TRUE(data->sent().empty());
    // A whole leap year is taken, for the one employee chosen.
    retype(form->start, u"01012024"_s);
    retype(form->end, u"31122024"_s);
    form->employee->setFocus();
    QTest::keyClick(form->employee, Qt::Key_Down);
    QTest::keyClick(form->employee, Qt::Key_Down);
    saveScreenshot(form, u"roster-period"_s);
    QTest::keyClick(form, Qt::Key_Return);
    saved(roster);
    EXPECT_EQ(lastSentQuery(*data, scheduling + "/roster"), "from=2024-01-01&to=2024-12-31&employeeId=e2");
    // The choice stays with the roster, and the next period sheet opens on it.
    EXPECT_EQ(roster->employee, u"e2"_s);

    // "—" is everybody again.
    ASSERT_TRUE(runCommand(roster->commands(), u"search"_s));
    form = visibleSheetOf<SchedulePeriodForm>(*roster);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->employee->currentData().toString(), u"e2"_s);
    form->employee->setCurrentIndex(0);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    saved(roster);
    // For everybody the employeeId is left out of the query altogether, while the dates of the
    // last search are kept.
    EXPECT_EQ(lastSentQuery(*data, scheduling + "/roster"), "from=2024-01-01&to=2024-12-31");
    EXPECT_FALSE(roster->employee);
}

// The difference in days plus one: a single day counts 1, and 31 December to 6 January is 6 apart
// and counts 7. The limit of a year and the default week both rest on this count.
TEST(SchedulePeriod, DaysAreCountedWithBothEnds) {
    EXPECT_EQ(daysCounted(day("2025-03-04"), day("2025-03-04")), 1);
    EXPECT_EQ(daysCounted(day("2024-01-01"), day("2024-12-31")), 366);
    EXPECT_EQ(daysCounted(day("2025-12-31"), day("2026-01-06")), 7);
}

// A kind without an entry in screenMakers() could not be opened by its kind. On failure the kind's
// raw value is printed, as the loop has no other trace.
TEST(ScheduleKinds, EveryScheduleKindHasItsScreen) {
    for (ScreenKind kind : {ScreenKind::workShifts, ScreenKind::workHolidays, ScreenKind::shiftAssignments,
                            ScreenKind::scheduleRoster})
        EXPECT_TRUE(screenMakers().contains(kind)) << rawValue(kind).toStdString();
}

// A parameterised suite runs only where it is instantiated, and by its own name, so RosterTest
// needs its line although it derives from SchedulingTest. The tests of the base are not run again
// for it.
UI_BOTH_LANGUAGES(SchedulingTest);
UI_BOTH_LANGUAGES(RosterTest);
