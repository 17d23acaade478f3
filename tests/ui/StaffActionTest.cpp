// The staff action card over the loopback server: a new action of each kind, the figures a changed field
// empties, saving, the paper, the import, and an advance's instalments as split and sent.
#include "AccountingUI/hr/StaffActionController.h"

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/ImportView.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/hr/InstalmentsForm.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "support/HeldReplies.h"
#include "ui/AnswerSupport.h"
#include "ui/HrSupport.h"
#include "ui/PopupSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
namespace S = Components::Schemas;

namespace {

// Scripted replies and the request handler match on this full path, while wasSent and the query
// checks read the path without ReportBooks::base, as in "POST /staff-actions?kind=penalty".
const std::string actions = ReportBooks::base + "/staff-actions";

// A kind added to the schema has to be added here by hand, or ANewActionOfEachKind passes without
// having opened a card of it.
const QList<S::StaffActionKind> allKinds = {S::StaffActionKind::advance,    S::StaffActionKind::deduction,
                                            S::StaffActionKind::commission, S::StaffActionKind::overtime,
                                            S::StaffActionKind::injury,     S::StaffActionKind::penalty,
                                            S::StaffActionKind::leave,      S::StaffActionKind::bonus};

// Both arguments are spliced into the JSON unescaped, so they must hold no quotes or backslashes.
// The id x9 and the number 12 come back in the saving test as the card's place and the end of its
// title, and e1 is the account that chooseEmployee picks.
std::string savedAction(const char *kind, const char *amount = "100") {
    return std::string(R"({"id":"x9","kind":")") + kind +
           R"(","number":12,"version":1,"date":"2025-03-04",)" + R"("accountId":"e1","amount":")" + amount +
           R"(","details":{}})";
}

} // namespace

// Each test opens one or more cards on the one server in data, with shell as the stack that
// receives them and whatever they push, such as the paper's preview or a report. The fields are
// found by label key and filled with key events, so the checks on draft cover the commit a user
// would cause. The shell is declared after data and is therefore destroyed first.
class StaffActionTest : public BothLanguages {
protected:
    // Null until the first open(), unless the test fills it beforehand to choose its own
    // permissions, as AFoundActionOpensOnItsOwnKind does.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    StaffActionController *open(S::StaffActionKind kind, QList<QString> permissions = {u"employees.manage"_s},
                                std::optional<S::StaffActionView> saved = std::nullopt) {
        // The permissions count only while there is no server yet: a second open() in the same
        // test keeps the first one's company, whatever it passes.
        if (!data)
            data = std::make_unique<ReportBooks>(staffCompany(std::move(permissions)));
        shell.books = data->books;
        auto *card = new StaffActionController(data->books, kind, std::move(saved));
        shell.push(card);
        showWindow(card, {1000, 620});
        idle(*card);
        return card;
    }

    // The match is on the label's key, not on its translated text, so one lookup serves both
    // languages. The answer is null when the card has no such field, and most callers use it
    // unchecked: the label must be one the kind has, such as action.value for a deduction but
    // action.commission for a commission.
    CardField *fieldOf(StaffActionController *card, const QString &label) {
        for (CardField *each : card->allFields())
            if (each->label == label)
                return each;
        return nullptr;
    }

    // Selecting all first makes the new text replace the old, and the closing Tab leaves the
    // field, which is what brings the text into the draft. A failed ASSERT returns from this
    // helper alone; the calling test goes on.
    void type(StaffActionController *card, const QString &label, const QString &text) {
        QLineEdit *line = fieldOf(card, label)->lineEdit();
        ASSERT_TRUE(line) << label.toStdString();
        line->setFocus();
        line->selectAll();
        typeText(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        settleEvents();
    }

    // The typed code 3.1 has to resolve to the account e1 of the test company. A save before this
    // step is refused by the card.
    void chooseEmployee(StaffActionController *card) {
        type(card, u"employee.number"_s, u"3.1"_s);
        ASSERT_EQ(card->draft.accountId, u"e1"_s);
    }
};

TEST_P(StaffActionTest, ANewActionOfEachKind) {
    for (S::StaffActionKind kind : allKinds) {
        SCOPED_TRACE(api::wire(kind).toStdString());
        StaffActionController *card = open(kind);
        EXPECT_TRUE(card->isEditing);
        EXPECT_FALSE(card->saved);
        // The title's key is built from the wire name, so the penalty kind reads
        // staffAction.penalty; a new action has no number after it yet.
        EXPECT_EQ(card->screenTitle(), kit::text(u"staffAction."_s + api::wire(kind)));
        // The qualifier is needed: plain card->place is the method that tells where the card can
        // be opened again, while this is the label of the same name in CardBase.
        EXPECT_EQ(card->CardBase::place->text(), kit::text(u"journal.status.new"));
        // Taken from the books' working day and not from the machine's clock, so the check does
        // not depend on when the test runs.
        EXPECT_EQ(card->draft.date, data->books->workingDay().iso());
        EXPECT_TRUE(card->draft.accountId.isEmpty());
        // The amount is an optional, and a new action has none at all, which is not the same as an
        // amount of "0".
        EXPECT_FALSE(card->draft.amount);
        EXPECT_EQ(card->draft.details, S::StaffActionDetails{});
        // An advance alone has an editor of rows on its first page; it is the one its instalments
        // are written into.
        EXPECT_EQ(card->pages.first().editors.size(), kind == S::StaffActionKind::advance ? 1 : 0);
        // The other kinds lack the preview command altogether, which has_value() tells apart from
        // a command that is present but disabled.
        const bool papers = kind == S::StaffActionKind::advance || kind == S::StaffActionKind::penalty ||
                            kind == S::StaffActionKind::leave;
        EXPECT_EQ(command(*card, u"preview"_s).has_value(), papers);
        EXPECT_EQ(command(*card, u"instalments"_s).has_value(), kind == S::StaffActionKind::advance);
        EXPECT_FALSE(command(*card, u"importExcel"_s)->isEnabled()) << "not while editing";
        EXPECT_TRUE(command(*card, u"emptySheet"_s)->isEnabled());
        saveScreenshot(card, u"staff-action-"_s + api::wire(kind));
    }
}

TEST_P(StaffActionTest, TheAmountIsEmptiedByEachKindsFigures) {
    // The kind, the amount field's label, the figure typed and what it holds after; leave has no amount.
    const std::vector<std::tuple<S::StaffActionKind, QString, QString, QString, bool>> cases = {
        {S::StaffActionKind::deduction, u"action.value"_s, u"field.days"_s, u"2"_s, true},
        {S::StaffActionKind::commission, u"action.commission"_s, u"field.percent"_s, u"5"_s, true},
        {S::StaffActionKind::commission, u"action.commission"_s, u"field.salesAmount"_s, u"900"_s, true},
        {S::StaffActionKind::commission, u"action.commission"_s, u"field.dueOn"_s, u"01042025"_s, false},
        {S::StaffActionKind::overtime, u"action.value"_s, u"field.hours"_s, u"3"_s, true},
        {S::StaffActionKind::injury, u"action.value"_s, u"field.inside"_s, u"40"_s, true},
        {S::StaffActionKind::injury, u"action.value"_s, u"field.outside"_s, u"40"_s, true},
        {S::StaffActionKind::injury, u"action.value"_s, u"field.hospitalName"_s, u"البشير"_s, false},
    };
    for (const auto &[kind, amountLabel, figure, typed, empties] : cases) {
        SCOPED_TRACE(figure.toStdString());
        StaffActionController *card = open(kind);
        // The amount goes in first and is checked, so that its absence further down can only come
        // from the figure. For a deduction, 75 is typed, then 2 days, and the amount is gone; for
        // an injury, a hospital's name leaves the 75 standing.
        type(card, amountLabel, u"75"_s);
        EXPECT_EQ(card->draft.amount, u"75"_s);
        type(card, figure, typed);
        // The draft and the line shown are checked apart, since one could be emptied while the
        // other kept the old 75.
        EXPECT_EQ(card->draft.amount.has_value(), !empties);
        EXPECT_EQ(fieldOf(card, amountLabel)->lineEdit()->text().isEmpty(), empties);
    }
    // An overtime's type chosen empties it too.
    StaffActionController *overtime = open(S::StaffActionKind::overtime);
    type(overtime, u"action.value"_s, u"75"_s);
    QComboBox *overtimeType = fieldOf(overtime, u"field.overtimeType"_s)->comboBox();
    EXPECT_EQ(overtimeType->currentText(), kit::text(u"overtimeType.workDay"));
    EXPECT_FALSE(overtime->draft.details->overtimeType) << "shown, not stored until chosen";
    overtimeType->setFocus();
    // Down moves from the work day on show to the next item, the day off. This counts as the
    // user's choice, so the type is stored and the 75 typed before is dropped.
    QTest::keyClick(overtimeType, Qt::Key_Down);
    settleEvents();
    EXPECT_FALSE(overtime->draft.amount);
    EXPECT_EQ(overtime->draft.details->overtimeType, S::OvertimeType::dayOff);

    // A leave's days go with its start or end day, its hours with a time; no amount is touched.
    StaffActionController *leave = open(S::StaffActionKind::leave);
    EXPECT_EQ(fieldOf(leave, u"field.charge"_s)->comboBox()->currentText(), kit::text(u"leaveCharge.leave"));
    // Set straight into the draft because a leave has no amount field to type in. The 10 has to
    // survive all the typing that follows.
    leave->draft.amount = u"10"_s;
    type(leave, u"field.days"_s, u"4"_s);
    type(leave, u"field.hours"_s, u"6"_s);
    // The start day takes the 4 days away but leaves the 6 hours, which go only when a time is
    // entered below.
    type(leave, u"field.startOn"_s, u"01052025"_s);
    EXPECT_FALSE(leave->draft.details->days);
    EXPECT_EQ(leave->draft.details->hours, u"6"_s);
    // The time is typed in Arabic-Indic digits and must reach the draft in Latin ones, as 14:00.
    type(leave, u"field.endTime"_s, u"١٤:٠٠"_s);
    EXPECT_EQ(leave->draft.details->endTime, u"14:00"_s);
    EXPECT_FALSE(leave->draft.details->hours);
    EXPECT_EQ(leave->draft.amount, u"10"_s);
    EXPECT_FALSE(leave->draft.details->charge) << "shown, not stored until chosen";
}

TEST_P(StaffActionTest, ATypeTypedIntoItsSuggestionsIsKeptOnTabReturnAndAClickAway) {
    // Keys go where the window sends them (the focused widget), as a user's do.
    const auto keyed = [](const QString &text, Qt::Key leaving) {
        // The widget is read once, before the typing, so the leaving key goes to the one that got
        // the text even if the focus has moved by then.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        typeText(focused, text);
        QTest::keyClick(focused, leaving);
        settleEvents();
    };
    const QString annual = kit::text(u"leaveType.annual"_s);
    struct Case {
        S::StaffActionKind kind;
        QString typed;
        Qt::Key leaving;
        QString kept;
    };
    // The first two cases are free texts that must be kept as typed. The third types two letters
    // of the translated leave type, so that in either language the list has to supply the rest.
    const QList<Case> cases = {
        {S::StaffActionKind::penalty, u"Late arrival"_s, Qt::Key_Tab, u"Late arrival"_s},
        {S::StaffActionKind::penalty, u"تأخير"_s, Qt::Key_Return, u"تأخير"_s},
        {S::StaffActionKind::leave, annual.left(2), Qt::Key_Tab, annual}, // completed from the list
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        StaffActionController *card = open(c.kind);
        QComboBox *box = fieldOf(card, u"field.typeName"_s)->comboBox();
        ASSERT_TRUE(box && box->isEditable());
        // Qt makes an editable combo box the focus proxy of its line edit, so this click gives the
        // focus to the box itself; that is why the box, not its line, is asked for it.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        settleEvents();
        ASSERT_TRUE(box->hasFocus());
        keyed(c.typed, c.leaving);
        ASSERT_TRUE(card->draft.details);
        EXPECT_EQ(card->draft.details->typeName, c.kept);
        EXPECT_FALSE(box->hasFocus()) << "the keys moved on";
        EXPECT_EQ(box->currentText(), c.kept);
    }
    // Left by a click on another field, the text is kept too.
    StaffActionController *card = open(S::StaffActionKind::penalty);
    QComboBox *box = fieldOf(card, u"field.typeName"_s)->comboBox();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    typeText(QApplication::focusWidget(), u"Absence"_s);
    QTest::mouseClick(fieldOf(card, u"action.notes"_s)->lineEdit(), Qt::LeftButton);
    settleEvents();
    ASSERT_TRUE(card->draft.details);
    EXPECT_EQ(card->draft.details->typeName, u"Absence"_s);
}

// An employee's number typed and not left, when the focus is put away with nothing taking it (as a tab
// switch and the lock do) and comes back: a number no employee has stays as typed, not given up for the
// card's, and a suggestion only highlighted is not taken but shown again, for Tab to take.
TEST_P(StaffActionTest, AnEmployeeTypedAndNotLeftStaysAsTypedWhileTheFocusIsAway) {
    StaffActionController *card = open(S::StaffActionKind::penalty);
    CardField *employee = fieldOf(card, u"employee.number"_s);
    ASSERT_TRUE(employee && employee->accountField());
    QLineEdit *line = employee->lineEdit();
    // The order matters: "9.9.9" matches nobody and "3." highlights a suggestion. With "3." last,
    // its suggestion is still on show after the loop, for the closing Tab to take.
    for (const QString &typed : {u"9.9.9"_s, u"3."_s}) {
        SCOPED_TRACE(typed.toStdString());
        const bool suggests = typed == u"3."_s;
        line->setFocus();
        line->selectAll();
        typeText(line, typed);
        ASSERT_EQ(selectedChoice(*employee->accountField()->popup).has_value(), suggests);
        // Unlike Tab or a click, this leaves no other widget holding the focus.
        line->clearFocus();
        settleEvents();
        EXPECT_EQ(line->text(), typed) << "as typed";
        EXPECT_NE(card->draft.accountId, u"e1"_s) << "nothing chosen for the user";
        line->setFocus();
        settleEvents();
        EXPECT_EQ(line->text(), typed);
        EXPECT_EQ(selectedChoice(*employee->accountField()->popup).has_value(), suggests)
            << "the suggestions it showed";
    }
    QTest::keyClick(line, Qt::Key_Tab);
    settleEvents();
    EXPECT_EQ(card->draft.accountId, u"e1"_s) << "the highlighted one, taken by Tab";
}

TEST_P(StaffActionTest, SavingNeedsAnEmployeeAndShowsTheSavedAction) {
    StaffActionController *card = open(S::StaffActionKind::penalty);
    // The card refuses this save by itself: the message appears and no POST goes out.
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    idle(*card);
    EXPECT_EQ(card->message->text(), kit::text(u"error.employee.notEmployee"));
    EXPECT_FALSE(wasSent(*data, "POST /staff-actions?kind=penalty"));
    chooseEmployee(card);
    type(card, u"action.penalty"_s, u"20"_s);
    // The reply is scripted before the save runs, and its amount agrees with the 20 just typed,
    // since the card goes on to show what the server answered.
    data->reply("POST " + actions, ScriptedReply::json(200, savedAction("penalty", "20")));
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    idle(*card);
    EXPECT_TRUE(wasSent(*data, "POST /staff-actions?kind=penalty"));
    const std::string body = lastBody(*data, "POST");
    EXPECT_NE(body.find(R"("accountId":"e1")"), std::string::npos) << body;
    ASSERT_TRUE(card->saved);
    EXPECT_EQ(card->screenTitle(), kit::text(u"staffAction.penalty") + u" 12"_s);
    EXPECT_TRUE(card->CardBase::place->text().isEmpty());
    // The place joins the kind and the id from the reply. This is the same pair of strings that a
    // document loader receives to open the action again.
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"staff.penalty"_s, u"x9"_s}));

    // The paper: only a PDF; saved and not editing.
    EXPECT_TRUE(command(*card, u"preview"_s)->isEnabled());
    data->reply("GET " + actions + "/x9/paper", ScriptedReply::file("application/pdf", "%PDF-1.4 paper"));
    ASSERT_TRUE(runCommand(card->commands(), u"preview"_s));
    idle(*card);
    auto *preview = qobject_cast<PreviewController *>(shell.pushed.last().data());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->data, QByteArray("%PDF-1.4 paper"));
    // A second reply for the same route takes the place of the first, so printing now gets a CSV
    // where the preview got a PDF, and the card has to refuse it by its content type.
    data->reply("GET " + actions + "/x9/paper", ScriptedReply::file("text/csv", "a\n"));
    ASSERT_TRUE(runCommand(card->commands(), u"print"_s));
    idle(*card);
    EXPECT_EQ(card->message->text(), kit::text(u"error.client.notPdf"));

    // A completed import opens the kind's report.
    QTemporaryDir folder;
    QFile sheet(folder.filePath(u"penalties.csv"_s));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("date,code\n");
    sheet.close();
    // Stands in for the file dialog, which would otherwise wait for a user. The path is captured
    // by value, so the callback does not depend on the QFile.
    card->askImportPath = [path = sheet.fileName()] { return chosenPath(path); };
    const std::string import = actions + "/import";
    // One handler answers both steps of the import: a query with checkOnly=true gets saved false,
    // the real import gets saved true. Other paths are passed over with nullopt.
    data->onRequest([import](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != import)
            return std::nullopt;
        return ScriptedReply::json(
            200, R"({"saved":)" +
                     std::string(r.query.find("checkOnly=true") != std::string::npos ? "false" : "true") +
                     R"(,"rows":1,"new":1,"unchanged":0,"errors":[]})");
    });
    ASSERT_TRUE(runCommand(card->commands(), u"importExcel"_s));
    auto *view = visibleSheetOf<ImportView>(*card);
    ASSERT_TRUE(view);
    // The button is usable only after the check has been answered, and a click on a disabled
    // button does nothing, so the wait must come before the click.
    testing_support::spinUntil([&] { return !view->isBusy() && view->importButton()->isEnabled(); }, 3000);
    QTest::mouseClick(view->importButton(), Qt::LeftButton);
    testing_support::spinUntil(
        [&] { return qobject_cast<EmployeeReportController *>(shell.pushed.last().data()); }, 3000);
    auto *report = qobject_cast<EmployeeReportController *>(shell.pushed.last().data());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->report, S::EmployeeReport::penalties);
}

TEST_P(StaffActionTest, TheAdvanceIsSplitIntoMonthlyInstalments) {
    using Rows = QList<std::pair<const char *, const char *>>;
    const kit::Day first = *kit::Day::fromIso(u"2025-01-31");
    // Parts are cut down to three decimals and the last one takes the rest: 100 over 3 gives
    // 33.333 twice, 66.666 together, and leaves 33.334. Dates are counted from the first day and
    // not from the one before, so January 31 gives February 28 and then March 31 again. A missing
    // or unreadable amount is split as zero.
    const std::vector<std::tuple<std::optional<QString>, int, Rows>> cases = {
        {u"100"_s, 1, {{"2025-01-31", "100"}}},
        {u"100"_s, 3, {{"2025-01-31", "33.333"}, {"2025-02-28", "33.333"}, {"2025-03-31", "33.334"}}},
        {std::nullopt, 2, {{"2025-01-31", "0"}, {"2025-02-28", "0"}}},
        {u"abc"_s, 1, {{"2025-01-31", "0"}}},
        {u"2"_s, 3, {{"2025-01-31", "0.666"}, {"2025-02-28", "0.666"}, {"2025-03-31", "0.668"}}}};
    for (const auto &[amount, months, rows] : cases) {
        const QList<S::Instalment> made = InstalmentsForm::split(amount, months, first);
        ASSERT_EQ(made.size(), rows.size());
        for (qsizetype at = 0; at < rows.size(); ++at) {
            EXPECT_EQ(made[at].date, QString::fromLatin1(rows[at].first));
            EXPECT_EQ(made[at].amount, QString::fromLatin1(rows[at].second)) << months << " " << at;
        }
    }
    // Parts rounded up would leave the last below zero: 0.1 over 60 is 59 of 0.001 and 0.041.
    const QList<S::Instalment> small = InstalmentsForm::split(u"0.1"_s, 60, first);
    ASSERT_EQ(small.size(), 60);
    EXPECT_EQ(small[58].amount, u"0.001"_s);
    EXPECT_EQ(small[59].amount, u"0.041"_s);
    // The last of 120 dates lies 119 months after January 2025, in December 2034. As 1200 divides
    // evenly into parts of 10, the last one has no remainder to carry.
    const QList<S::Instalment> long120 = InstalmentsForm::split(u"1200"_s, 120, first);
    ASSERT_EQ(long120.size(), 120);
    EXPECT_EQ(long120.last().date, u"2034-12-31"_s);
    EXPECT_EQ(long120.last().amount, u"10"_s);

    // Through the card: the amount still typed is split, the months as typed are checked.
    StaffActionController *card = open(S::StaffActionKind::advance);
    chooseEmployee(card);
    QLineEdit *amount = fieldOf(card, u"action.advance"_s)->lineEdit();
    amount->setFocus();
    typeText(amount, u"100"_s);
    // No Tab was sent, so the 100 is still being typed when the command runs. The command has to
    // take it into the draft before the form opens.
    ASSERT_TRUE(runCommand(card->commands(), u"instalments"_s));
    auto *form = visibleSheetOf<InstalmentsForm>(*card);
    ASSERT_TRUE(form);
    EXPECT_EQ(card->draft.amount, u"100"_s);
    EXPECT_EQ(form->count->text(), u"1"_s);
    EXPECT_EQ(form->first->day(), kit::Day::fromIso(card->draft.date));
    saveScreenshot(form, u"staff-action-instalments"_s);
    // The values lie just outside the range at 0 and 121, or are no plain whole number: a sign, a
    // fraction, a letter, a leading space, nothing at all.
    for (const QString &bad : {u"0"_s, u"121"_s, u"-2"_s, u"1.5"_s, u"x"_s, u" 3"_s, QString()}) {
        retype(form->count, bad);
        QTest::keyClick(form, Qt::Key_Return);
        testing_support::spinUntil([&] { return !form->error().isEmpty(); }, 3000);
        EXPECT_EQ(form->error(), kit::text(u"error.employee.numberInvalid")) << bad.toStdString();
        // Without this the next round's wait would be met at once by the error left over from this
        // one.
        form->setError({});
    }
    retype(form->count, u"٣"_s);
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(card); }, 3000);
    ASSERT_EQ(card->pages.first().editors.first()->rows.size(), 3);
    EXPECT_TRUE(card->isChanged);
    saveScreenshot(card, u"staff-action-advance-split"_s);
    // While the save is on its way the form is not offered: the answer replaces the lines it would write.
    auto gate = std::make_shared<testing_support::ServerGate>(false);
    ScriptedReply held = ScriptedReply::json(200, savedAction("advance"));
    held.held = [gate] { gate->pass(); };
    data->reply("POST " + actions, held);
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    // Once the gate holds a request, the save has reached the server and cannot finish, so the
    // checks below do not race with the answer.
    testing_support::spinUntil([&] { return gate->held() > 0; }, 3000);
    ASSERT_TRUE(card->isBusy);
    EXPECT_FALSE(command(*card, u"instalments"_s)->isEnabled());
    // This has to come before idle(), as the card stays busy for as long as the reply is held.
    gate->open();
    idle(*card);
    const std::string body = lastBody(*data, "POST");
    EXPECT_NE(body.find(R"("amount":"33.334")"), std::string::npos) << body;
    // Rows without notes must leave the key out of the request, not send it empty.
    EXPECT_EQ(body.find(R"("notes")"), std::string::npos) << body;
}

TEST_P(StaffActionTest, AFoundActionOpensOnItsOwnKind) {
    // The server is made here with no permissions at all, which is what makes mayEdit() false at
    // the end.
    data = std::make_unique<ReportBooks>(staffCompany({}));
    data->reply("GET " + actions + "/x9", ScriptedReply::json(200, savedAction("leave")));
    ASSERT_TRUE(documentLoaders().contains(u"staff."_s));
    // The loader is asked for an advance, but the reply describes a leave: the card's kind must
    // follow the reply. The screen is never pushed on the shell, so the test owns it.
    std::unique_ptr<ScreenController> opened(
        testing_support::run(documentLoaders()[u"staff."_s](data->books, u"staff.advance"_s, u"x9"_s)));
    auto *card = qobject_cast<StaffActionController *>(opened.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, S::StaffActionKind::leave);
    EXPECT_FALSE(card->mayEdit());
    for (ScreenKind kind : {ScreenKind::advances, ScreenKind::leaves, ScreenKind::bonuses})
        EXPECT_TRUE(screenMakers().contains(kind));
}

UI_BOTH_LANGUAGES(StaffActionTest);
