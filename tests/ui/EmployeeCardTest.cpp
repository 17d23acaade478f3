// The employee card over the loopback server: stepping over none, one and many employees, the four pages
// and what they send, the yes/no defaults, the custody paper and the reading before the card is built.
#include "AccountingUI/hr/EmployeeController.h"

#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Openers.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "ui/HrSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::ScriptedReply;

namespace {

// Stem of the employee requests: a test appends "/e2" to it for both the read and the PUT of one
// employee, and "/e1/custody/paper" for the paper.
const std::string employees = ReportBooks::base + "/employees";

// The record with a cardId and a custody row, which the tests rely on to find the history and
// print commands enabled. Some list entries leave out keys, so their rows in the grids end up with
// empty cells.
const char *samer =
    R"({"accountId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil","version":4,"cardId":"k1",)"
    R"("card":{"birthDate":"1990-05-12","nationality":"أردني","gender":"male","maritalStatus":"خاطب",)"
    R"("sectionId":"s1","jobTitle":"محاسب","hiredOn":"2020-01-01","isPermanent":true,"annualLeave":14,)"
    R"("pay":{"salary":"850","isDaily":false,"hasSocialSecurity":true,"insurancePercent":"7.5"},)"
    R"("custody":[{"name":"حاسوب محمول","deliveredOn":"2024-02-01"}],)"
    R"("qualifications":[{"institute":"الجامعة الأردنية","from":"2008-09-01","to":"2012-06-30","grade":"جيد جدا"}],)"
    R"("languages":[{"name":"English","reading":"good"}],)"
    R"("pastJobs":[{"companyName":"شركة النور","salary":"400"}],"knownPeople":[{"name":"خالد","yearsKnown":10}]}})";
// No cardId and an empty card: an employee for whom nothing is stored. A field added here would
// change both the defaults shown and the body that the untouched save compares whole.
const char *laila =
    R"({"accountId":"e2","code":"3.2","nameAr":"ليلى حداد","nameEn":"Laila Haddad","version":1,"card":{}})";
// It has a cardId but an empty custody list, so it tells "a card is stored" apart from "there is
// something to print". It has no English name either.
const char *omar = R"({"accountId":"e3","code":"3.3","nameAr":"عمر ناصر","version":2,"cardId":"k3",)"
                   R"("card":{"custody":[]}})";

// The id s1 is the one Samer's card refers to; the section field turns it into the section's name
// in the current language.
const char *sectionsReply =
    R"([{"id":"s1","number":1,"employees":3,"section":{"nameAr":"المحاسبة","nameEn":"Accounts"}}])";

} // namespace

// Fixture that keeps the loopback data and the shell for one test. Members are destroyed in
// reverse order, so the shell goes before the data it was used with; keep the two declarations in
// this order.
class EmployeeCardTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Registers the replies first, because the opening task reads the sections, and the employee
    // if one is named, before it hands over a card. Without `shown` the card opens on nobody.
    // `count` is the number of employees in the company, and a second call in one test replaces
    // the data along with its replies and request log.
    EmployeeController *open(QList<QString> permissions, std::optional<QString> shown = std::nullopt,
                             int count = 3) {
        data = std::make_unique<ReportBooks>(staffCompany(std::move(permissions), count));
        data->reply("GET " + ReportBooks::base + "/employee-sections",
                    ScriptedReply::json(200, sectionsReply));
        data->reply("GET " + employees + "/e1", ScriptedReply::json(200, samer));
        data->reply("GET " + employees + "/e2", ScriptedReply::json(200, laila));
        data->reply("GET " + employees + "/e3", ScriptedReply::json(200, omar));
        ScreenController *made =
            testing_support::run(EmployeeController::opened(data->books, std::move(shown)));
        auto *card = qobject_cast<EmployeeController *>(made);
        shell.push(card);
        showWindow(card, {1100, 640});
        idle(*card);
        return card;
    }

    // Runs a stepping command by its name and waits for the read it may start. A failed
    // ASSERT_TRUE leaves this helper and not the calling test, so the test goes on with the
    // failure recorded.
    void step(EmployeeController *card, const QString &direction) {
        ASSERT_TRUE(runCommand(card->commands(), direction));
        idle(*card);
    }

    // Finds a field by its text key, such as field.gender, and not by the translated caption, so
    // the same lookup works in both languages. It gives null for an unknown key, and the callers
    // use the result directly, so the key must exist on the card.
    CardField *fieldOf(EmployeeController *card, const QString &label) {
        for (CardField *each : card->allFields())
            if (each->label == label)
                return each;
        return nullptr;
    }
};

// Steps through companies of three, one and no employees. The outcome is read in two places:
// `saved` holds the employee shown, and the message stays empty when a step lands.
TEST_P(EmployeeCardTest, SteppingOverNoneOneAndManyEmployees) {
    const QString noMore = kit::text(u"error.client.noMoreRecords");
    // From no employee shown, over three: first, last and previous land, next does not.
    EmployeeController *card = open({});
    // With nobody shown `saved` is empty, and the title is the bare screen name without a number
    // or a name behind it.
    EXPECT_FALSE(card->saved);
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.8.01"));
    EXPECT_EQ(card->number->text(), QString());
    EXPECT_EQ(card->name->text(), kit::text(u"employee.none"));
    EXPECT_FALSE(command(*card, u"printCustody"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"history"_s)->isEnabled());
    // One request means that opening on nobody neither picks the first employee nor reads a card.
    EXPECT_TRUE(data->sent().size() == 1) << "only the sections were read";
    saveScreenshot(card, u"employee-card-none"_s);
    // Direction and the id it should land on; an empty id means the step is refused. From nobody,
    // previous lands on e3 just as last does.
    const std::vector<std::pair<QString, QString>> fromNone = {
        {u"next"_s, QString()}, {u"previous"_s, u"e3"_s}, {u"first"_s, u"e1"_s}, {u"last"_s, u"e3"_s}};
    for (const auto &[direction, lands] : fromNone) {
        SCOPED_TRACE(direction.toStdString());
        // Emptying `saved` by hand puts the card back to showing nobody, so each direction starts
        // from there and not from the previous landing. Clearing the message makes sure that a
        // text found afterwards comes from this step.
        card->saved.reset();
        card->message->clear();
        step(card, direction);
        EXPECT_EQ(card->saved ? card->saved->accountId : QString(), lands);
        EXPECT_EQ(card->message->text(), lands.isEmpty() ? noMore : QString());
    }
    // Among many: next and previous move one place; past the ends the employee stays.
    step(card, u"previous"_s);
    // The loop ended with last, on e3, so one step back gives e2.
    EXPECT_EQ(card->saved->accountId, u"e2"_s);
    EXPECT_EQ(card->name->text(), kit::Texts::shared().name(u"ليلى حداد"_s, u"Laila Haddad"_s));
    step(card, u"first"_s);
    step(card, u"previous"_s);
    EXPECT_EQ(card->message->text(), noMore);
    // A refused step is not the same as showing nobody: `saved` keeps e1.
    EXPECT_EQ(card->saved->accountId, u"e1"_s);

    // One employee: previous and next report no more, first and last show it again.
    card = open({}, u"e1"_s, 1);
    // With an employee shown, the title grows by the number and the name in the current language,
    // as in "3.1 Samer Khalil" after the screen name.
    EXPECT_EQ(card->screenTitle(), kit::text(u"map.8.01") + u" 3.1 "_s +
                                       kit::Texts::shared().name(u"سامر خليل"_s, u"Samer Khalil"_s));
    for (const QString &direction : {u"previous"_s, u"next"_s, u"first"_s, u"last"_s}) {
        card->message->clear();
        step(card, direction);
        EXPECT_EQ(card->saved->accountId, u"e1"_s);
        EXPECT_EQ(card->message->text(),
                  direction == u"previous" || direction == u"next" ? noMore : QString());
    }

    // No employees at all: every step reports no more.
    card = open({}, std::nullopt, 0);
    for (const QString &direction : {u"first"_s, u"last"_s, u"previous"_s}) {
        step(card, direction);
        EXPECT_FALSE(card->saved);
        EXPECT_EQ(card->message->text(), noMore);
    }
}

// Compares the stored form with the one shown: the day 1990-05-12 appears as 12/05/1990, "male" as
// the gender's text and s1 as the section's name. Both rights are given so that the history
// command can be run as well.
TEST_P(EmployeeCardTest, TheFourPagesShowTheStoredCard) {
    EmployeeController *card = open({u"employees.manage"_s, u"audit.view"_s}, u"e1"_s);
    // Fatal, because the loop further down uses page numbers 0 to 3 as indexes.
    ASSERT_EQ(card->tabs->count(), 4);
    EXPECT_EQ(card->number->text(), u"3.1"_s);
    EXPECT_EQ(fieldOf(card, u"field.birthDate"_s)->lineEdit()->text(), u"12/05/1990"_s);
    EXPECT_EQ(fieldOf(card, u"field.gender"_s)->comboBox()->currentText(), kit::text(u"gender.male"));
    EXPECT_EQ(fieldOf(card, u"field.sectionId"_s)->comboBox()->currentText(),
              kit::Texts::shared().name(u"المحاسبة"_s, u"Accounts"_s));
    EXPECT_EQ(fieldOf(card, u"field.maritalStatus"_s)->lineEdit()->text(), u"خاطب"_s)
        << "a stored status that is no suggestion stays";
    EXPECT_EQ(fieldOf(card, u"field.isPermanent"_s)->comboBox()->currentText(), kit::text(u"choice.yes"));
    EXPECT_TRUE(command(*card, u"printCustody"_s)->isEnabled());
    EXPECT_TRUE(command(*card, u"history"_s)->isEnabled());
    // The history is the audit log of the card, titled after it.
    std::optional<kit::LogFilter> asked;
    QString about;
    // logOpener() gives a reference to a shared opener, so a replacement would outlast this test
    // unless it is put back. The lambda writes to `asked` and `about` by reference, and both end
    // with the test.
    const LogOpener kept = logOpener();
    logOpener() = [&](ScreenController *, kit::LogFilter filter, QString title) {
        asked = filter;
        about = title;
    };
    ASSERT_TRUE(runCommand(card->commands(), u"history"_s));
    logOpener() = kept;
    ASSERT_TRUE(asked);
    // The log is asked for by the card's own id, k1, and not by the account id e1. That fits e2,
    // which has no cardId and whose history command stays off.
    EXPECT_EQ(asked->entityId, u"k1"_s);
    EXPECT_EQ(about, card->screenTitle());
    // Names for the screenshots alone; their order has to follow the order of the tabs.
    const QStringList pages = {u"basic"_s, u"financial"_s, u"education"_s, u"record"_s};
    for (int page = 0; page < 4; ++page) {
        // Clicking the middle of the tab sends the change through the tab bar as a user would. The
        // first click falls on the page already in view.
        QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(page).center());
        settleEvents();
        EXPECT_EQ(card->tabs->currentIndex(), page);
        EXPECT_TRUE(card->pageViews[page]->isVisible());
        saveScreenshot(card, u"employee-card-"_s + pages[page]);
    }
    const QList<CardPage> &built = card->pages;
    // Rows hold texts in column order and keep the stored form: the day stays 2024-02-01 here, and
    // the two columns missing from the reply are empty.
    EXPECT_EQ(built[1].editors.first()->rows,
              (QList<Values>{{u"حاسوب محمول"_s, u"2024-02-01"_s, QString(), QString()}}));
    // yearsKnown is the number 10 in the reply but the text "10" in the row, in the fifth column;
    // the three keys left out before it keep their places as empty texts.
    EXPECT_EQ(built[3].editors[1]->rows,
              (QList<Values>{{u"خالد"_s, QString(), QString(), QString(), u"10"_s}}));
}

// The copy a language switch makes opens on the page that was in view (the pay page), not the first one.
TEST_P(EmployeeCardTest, ASwitchsCopyOpensOnThePageInView) {
    EmployeeController *card = open({u"employees.manage"_s}, u"e1"_s);
    ASSERT_EQ(card->tabs->count(), 4);
    QTest::mouseClick(card->tabs, Qt::LeftButton, {}, card->tabs->tabRect(1).center());
    settleEvents();
    ASSERT_EQ(card->tabs->currentIndex(), 1);
    // The copy is a separate object that has to be pushed, shown and settled like the first card
    // before its pages can be checked for visibility.
    auto *twin = qobject_cast<EmployeeController *>(card->freshCopy());
    ASSERT_TRUE(twin);
    shell.push(twin);
    showWindow(twin, {1100, 640});
    idle(*twin);
    // The tab bar and the page views are separate widgets, so the index alone would not show that
    // the right page is in view; the checks on views 1 and 0 settle that.
    EXPECT_EQ(twin->tabs->currentIndex(), 1);
    ASSERT_EQ(twin->pageViews.size(), 4);
    EXPECT_TRUE(twin->pageViews[1]->isVisible());
    EXPECT_FALSE(twin->pageViews[0]->isVisible());
    saveScreenshot(twin, u"employee-card-copy-pay"_s);
}

// Saves the same employee twice. A default on view is only display: it stays out of the draft, and
// so out of the request, until the user commits that field. The first save proves this with
// nothing touched, the second with some fields committed and others left alone.
TEST_P(EmployeeCardTest, NoPayShowsTheDefaultsButSendsThemOnlyOnceCommitted) {
    EmployeeController *card = open({u"employees.manage"_s, u"audit.view"_s}, u"e2"_s);
    // Never stored: no history, whatever the rights; no custody to print.
    EXPECT_FALSE(command(*card, u"history"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"printCustody"_s)->isEnabled());
    // None of these has a value in the empty card, so what the boxes show comes from the defaults.
    // Social security is the one that defaults to yes.
    const std::vector<std::pair<QString, QString>> defaults = {
        {u"field.isPermanent"_s, u"choice.no"_s},
        {u"field.hasLeft"_s, u"choice.no"_s},
        {u"field.salaryType"_s, u"employee.monthly"_s},
        {u"field.hasSocialSecurity"_s, u"choice.yes"_s}};
    for (const auto &[label, shown] : defaults)
        EXPECT_EQ(fieldOf(card, label)->comboBox()->currentText(), kit::text(shown)) << label.toStdString();
    EXPECT_EQ(fieldOf(card, u"field.sectionId"_s)->comboBox()->count(), 2);

    // Saved untouched: a pay object with every field absent.
    ASSERT_TRUE(runCommand(card->commands(), u"edit"_s));
    settleEvents();
    ASSERT_TRUE(card->isEditing);
    // The answer repeats the unchanged record, so the second edit begins with nothing stored once
    // more.
    data->reply("PUT " + employees + "/e2", ScriptedReply::json(200, laila));
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    idle(*card);
    // The version read with the employee goes back with the save. The whole body is compared, so a
    // single default slipping in would fail here.
    EXPECT_EQ(lastBody(*data, "PUT"), compact(R"({"version":1,"card":{"pay":{}}})"));

    // Typed and committed with the keys: a count refused past seven digits, the rest sent in the server's
    // form.
    ASSERT_TRUE(runCommand(card->commands(), u"edit"_s));
    settleEvents();
    QLineEdit *leave = fieldOf(card, u"field.annualLeave"_s)->lineEdit();
    leave->setFocus();
    // Eight digits, one above the limit. Tab leaves the field and commits it; the draft then holds
    // no value at all, not the first seven digits.
    typeText(leave, u"12345678"_s);
    QTest::keyClick(leave, Qt::Key_Tab);
    EXPECT_EQ(card->message->text(), kit::text(u"error.employee.numberInvalid"));
    EXPECT_FALSE(card->draft.card.annualLeave);
    // Selecting the text first makes the new digits replace the refused ones instead of adding to
    // them.
    leave->selectAll();
    // Arabic-Indic digits are read as a number, so the draft holds the integer 21.
    typeText(leave, u"٢١"_s);
    QTest::keyClick(leave, Qt::Key_Tab);
    EXPECT_EQ(card->draft.card.annualLeave, 21);
    QComboBox *social = fieldOf(card, u"field.hasSocialSecurity"_s)->comboBox();
    social->setFocus();
    QTest::keyClick(social, Qt::Key_Down); // yes to no
    settleEvents();
    // The pay page has to be in view before the salary field can take the keyboard focus.
    card->tabs->setCurrentIndex(1);
    settleEvents();
    QLineEdit *salary = fieldOf(card, u"field.salary"_s)->lineEdit();
    salary->setFocus();
    // The grouping comma is accepted in typing but not sent: 1,250.5 leaves as "1250.5", with no
    // padding to three decimals. Return commits the field here as Tab did above.
    typeText(salary, u"1,250.5"_s);
    QTest::keyClick(salary, Qt::Key_Return);
    // Custody added while editing does not make the paper printable.
    card->pages[1].editors.first()->set({{u"هاتف"_s, QString(), QString(), QString()}});
    EXPECT_FALSE(command(*card, u"printCustody"_s)->isEnabled());
    saveScreenshot(card, u"employee-card-editing"_s);
    // Unlike the first answer, this one has a custody row, so the card taken from it has something
    // stored to print.
    data->reply("PUT " + employees + "/e2",
                ScriptedReply::json(200, R"({"accountId":"e2","code":"3.2","nameAr":"ليلى حداد","version":3,)"
                                         R"("cardId":"k2","card":{"custody":[{"name":"هاتف"}]}})"));
    ASSERT_TRUE(runCommand(card->commands(), u"save"_s));
    idle(*card);
    const std::string sent = lastBody(*data, "PUT");
    EXPECT_NE(sent.find(R"("annualLeave":21)"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"("salary":"1250.5")"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"("hasSocialSecurity":false)"), std::string::npos) << sent;
    // Commitment goes field by field: changing social security does not bring along the other
    // defaults.
    EXPECT_EQ(sent.find("isPermanent"), std::string::npos) << "an untouched default stays absent";
    // The row was set with four cells and one filled; the empty ones are left out of the object
    // sent.
    EXPECT_NE(sent.find(R"("custody":[{"name":"هاتف"}])"), std::string::npos) << sent;
    EXPECT_FALSE(card->isEditing);
    EXPECT_TRUE(command(*card, u"printCustody"_s)->isEnabled()) << "stored and no longer editing";
}

// Opened without rights: editing and history are off, yet the custody command still runs, so
// printing needs no right of its own.
TEST_P(EmployeeCardTest, TheCustodyPaperTakesOnlyAPdfAndWithoutTheRightNothingEdits) {
    EmployeeController *card = open({}, u"e1"_s);
    EXPECT_FALSE(command(*card, u"edit"_s)->isEnabled());
    EXPECT_FALSE(command(*card, u"history"_s)->isEnabled()) << "no audit right";
    // Neither the type nor the bytes of this reply are those of a PDF, so the card shows a message
    // for it.
    data->reply("GET " + employees + "/e1/custody/paper", ScriptedReply::file("text/csv", "name\n"));
    ASSERT_TRUE(runCommand(card->commands(), u"printCustody"_s));
    idle(*card);
    EXPECT_EQ(card->message->text(), kit::text(u"error.client.notPdf"));
    // An employee whose stored custody list is empty cannot print it.
    step(card, u"last"_s);
    EXPECT_EQ(card->saved->accountId, u"e3"_s);
    EXPECT_FALSE(command(*card, u"printCustody"_s)->isEnabled());
}

// Goes through the shell's own tables, one keyed by screen kind and one by document type, and not
// through open(), so the data and the replies are set up here.
TEST_P(EmployeeCardTest, TheShellReadsTheSectionsAndTheEmployeeFirst) {
    data = std::make_unique<ReportBooks>(staffCompany({}));
    data->reply("GET " + ReportBooks::base + "/employee-sections", ScriptedReply::error(500, "server.error"));
    ASSERT_TRUE(readingMakers().contains(ScreenKind::employee));
    ASSERT_TRUE(documentLoaders().contains(u"employee"_s));
    // A kind that has a maker must no longer be listed among those still to come.
    EXPECT_FALSE(kindsToCome().contains(ScreenKind::employee));
    const std::exception_ptr failed =
        testing_support::failure(readingMakers()[ScreenKind::employee](data->books, ScreenKind::employee));
    EXPECT_TRUE(failed) << "a failed read builds no card";
    // Takes the place of the 500 registered for the same path; the opening below depends on it.
    data->reply("GET " + ReportBooks::base + "/employee-sections", ScriptedReply::json(200, sectionsReply));
    data->reply("GET " + employees + "/e3", ScriptedReply::json(200, omar));
    // This screen is not pushed on the shell, so the test owns it.
    std::unique_ptr<ScreenController> opened(
        testing_support::run(documentLoaders()[u"employee"_s](data->books, u"employee"_s, u"e3"_s)));
    auto *card = qobject_cast<EmployeeController *>(opened.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->saved->accountId, u"e3"_s);
    // The place holds the type and the id that were handed to the loader, and no screen kind.
    EXPECT_EQ(card->place(), (Place{std::nullopt, u"employee"_s, u"e3"_s}));
    EXPECT_EQ(card->sections.size(), 1);
    // The language switch's copy keeps the sections and the employee.
    std::unique_ptr<ScreenController> copy(card->freshCopy());
    // No event loop runs between the copying and these checks, so the sections and the employee
    // must come from the first card and not from a new read.
    auto *twin = qobject_cast<EmployeeController *>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->sections.size(), 1);
    EXPECT_EQ(twin->saved->accountId, u"e3"_s);
}

// Creates the instances of the suite, one for each language; without it none of the tests above
// would run.
UI_BOTH_LANGUAGES(EmployeeCardTest);
