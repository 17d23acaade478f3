// The tax registration over the loopback server: a company without one, the secret typed or not, trimmed
// numbers, a start day emptied, discarding back to a new registration, and the read-only form.
#include "AccountingUI/salesreports/TaxRegistrationController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Every path in these tests starts from the base of the shared report books; the loopback server's
// answers and the recorded requests are both matched against it.
const std::string base = ReportBooks::base;
const std::string path = base + "/electronic-invoices/registration";
// The registration object on its own. Reads wrap it as {"registration": ...}, while the scripted
// answer to a save returns it bare. It says hasSecret but holds no secret, so the form can only
// hint that one is kept.
const std::string stored =
    R"({"taxpayer":"incomeTax","sellerName":"النور","taxNumber":"123","incomeSource":"77",)"
    R"("clientId":"cid","hasSecret":true,"startDate":"2026-01-01","sendsOnSave":true})";

// Each match overwrites the one before, so the last PUT to exactly this path wins. With no PUT the
// body stays empty and the result is an empty object, in which no key is found; a check that a key
// is absent therefore needs another check beside it that a value was sent.
QJsonObject lastPut(const ReportBooks &data) {
    std::string body;
    for (const RecordedRequest &r : data.server.requests())
        if (r.method == "PUT" && r.path == path)
            body = r.body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

// Counts the saves that reached the server, refused ones included: each match adds true, which is
// 1.
int puts(const ReportBooks &data) {
    int count = 0;
    for (const RecordedRequest &r : data.server.requests())
        count += r.method == "PUT" && r.path == path;
    return count;
}

} // namespace

class TaxRegistrationTest : public BothLanguages {
protected:
    // Built in open(), because each test chooses its own permissions and answer. It is declared
    // before the shell and so destroyed after it, which keeps the books alive while the shell
    // goes.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // Scripts the answer before the screen is built, so the first read already finds it. The wait
    // needs both the model loaded and the screen idle; it gives up after 3000 ms without failing,
    // and the test's own expectations then show it.
    TaxRegistrationController *open(const std::string &answer,
                                    QList<QString> permissions = {u"invoices.register"_s}) {
        ReportBooks::Setup setup = ReportBooks::plain(true, std::move(permissions));
        setup.companyName = u"شركة النور"_s;
        data = std::make_unique<ReportBooks>(setup);
        data->reply("GET " + path, ScriptedReply::json(200, answer));
        auto *screen = new TaxRegistrationController(data->books);
        shell.push(screen);
        showWindow(screen, {1000, 620});
        testing_support::spinUntil([&] { return screen->model->isLoaded && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }
    void save(TaxRegistrationController *screen) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the
        // expectations after a save still run.
        ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
        idle(*screen);
    }
};

TEST_P(TaxRegistrationTest, ACompanyWithoutOneStartsANewRegistrationAndDiscardingGoesBackToIt) {
    // An answer without a "registration" key means there is none yet. The seller's name then comes
    // from the company name set in open().
    TaxRegistrationController *screen = open("{}");
    TaxRegistrationView *form = screen->form();
    EXPECT_EQ(form->sellerName->text(), u"شركة النور"_s);
    EXPECT_TRUE(form->salesTax->isChecked());
    EXPECT_EQ(form->start->day(), kit::Day::today());
    EXPECT_TRUE(form->taxNumber->text().isEmpty());
    EXPECT_FALSE(form->sendsOnSave->isChecked());
    EXPECT_TRUE(form->secret->placeholderText().isEmpty());
    // The values filled in for a new registration are the starting point, not edits, so there is
    // nothing to save until the user changes something.
    EXPECT_FALSE(screen->hasUnsavedChanges());
    EXPECT_FALSE(command(*screen, u"save"_s)->isEnabled());
    saveScreenshot(screen, u"tax-registration"_s);

    retype(form->taxNumber, u"999"_s);
    retype(form->clientId, u"typed"_s);
    QTest::mouseClick(form->incomeTax, Qt::LeftButton);
    QTest::mouseClick(form->sendsOnSave, Qt::LeftButton);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    ASSERT_TRUE(runCommand(screen->commands(), u"cancel"_s));
    // Cancelling with unsaved changes asks first. The alert has to be answered before waiting for
    // the screen to go idle.
    answerAlert(*screen, true);
    idle(*screen);
    // The server still has none: every typed value goes, none stands as if it were saved.
    EXPECT_TRUE(form->taxNumber->text().isEmpty());
    EXPECT_TRUE(form->clientId->text().isEmpty());
    EXPECT_TRUE(form->salesTax->isChecked());
    EXPECT_FALSE(form->sendsOnSave->isChecked());
    EXPECT_EQ(form->sellerName->text(), u"شركة النور"_s);
    EXPECT_FALSE(screen->hasUnsavedChanges());
    // Discarding must not write anything to the server, not even the defaults.
    EXPECT_EQ(puts(*data), 0);
}

TEST_P(TaxRegistrationTest, TheSecretGoesOnlyWhenTypedAndNumbersGoTrimmedInLatinDigits) {
    TaxRegistrationController *screen = open(R"({"registration":)" + stored + "}");
    TaxRegistrationView *form = screen->form();
    EXPECT_TRUE(form->incomeTax->isChecked());
    EXPECT_EQ(form->secret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->secret->placeholderText(), kit::Texts::shared()(u"electronic.secretKept"));

    // Blanks after a number or the identity change nothing; after the seller's name they do.
    form->taxNumber->setFocus();
    // Moves the caret to the end with nothing selected, so the blank is appended to 123 instead of
    // replacing it.
    form->taxNumber->end(false);
    typeText(form->taxNumber, u" "_s);
    form->clientId->end(false);
    typeText(form->clientId, u"\t"_s);
    EXPECT_FALSE(screen->hasUnsavedChanges());
    form->sellerName->end(false);
    typeText(form->sellerName, u" "_s);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    // Two conversions in one value: the Arabic-Indic digits become Latin ones and the trailing
    // blank goes, so 45 is sent.
    retype(form->incomeSource, u"٤٥ "_s);

    // Scripted once and used by both saves that follow, until the refusal below takes its place.
    data->reply("PUT " + path, ScriptedReply::json(200, stored));
    save(screen);
    QJsonObject sent = lastPut(*data);
    // The name keeps its trailing blank, while the tax number and the identity lose theirs, as the
    // change check above treated them.
    EXPECT_EQ(sent.value(u"sellerName"_s).toString(), u"النور "_s);
    EXPECT_EQ(sent.value(u"taxNumber"_s).toString(), u"123"_s);
    EXPECT_EQ(sent.value(u"incomeSource"_s).toString(), u"45"_s);
    EXPECT_EQ(sent.value(u"clientId"_s).toString(), u"cid"_s);
    EXPECT_FALSE(sent.contains(u"secret"_s)) << "no secret typed, none sent";

    // Only a typed secret makes a change; it is sent once and gone from the form after the save.
    retype(form->secret, u"s3cret"_s);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    save(screen);
    EXPECT_EQ(lastPut(*data).value(u"secret"_s).toString(), u"s3cret"_s);
    EXPECT_TRUE(form->secret->text().isEmpty());
    // The model must drop the secret as well as the field, or the next save would send it again.
    EXPECT_TRUE(screen->model->secret.isEmpty());
    EXPECT_FALSE(screen->hasUnsavedChanges());
    EXPECT_TRUE(screen->message->text().isEmpty());

    // A refused save keeps the typed secret for another try, and its text never shows the secret.
    retype(form->secret, u"other"_s);
    data->reply("PUT " + path, ScriptedReply::error(422, "einvoice.keysWrong"));
    save(screen);
    EXPECT_EQ(form->secret->text(), u"other"_s);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    EXPECT_FALSE(screen->message->text().contains(u"other"_s));
    // An empty message would also pass the check above, so this one proves that the refusal was
    // shown at all.
    EXPECT_FALSE(screen->message->text().isEmpty());
}

TEST_P(TaxRegistrationTest, AnEmptiedStartDayIsAChangeThatCannotBeSaved) {
    TaxRegistrationController *screen = open(R"({"registration":)" + stored + "}");
    TaxRegistrationView *form = screen->form();
    form->start->setFocus();
    form->start->selectAll();
    QTest::keyClick(form->start, Qt::Key_Backspace);
    EXPECT_TRUE(screen->hasUnsavedChanges());
    // The shortcut reaches the save command only once the keys are bound. Saving by key leaves the
    // focus in the emptied field, so the save has to notice a text that was never left.
    bindCommandKeys(*screen);
    QTest::keyClick(form->start, Qt::Key_S, Qt::ControlModifier);
    idle(*screen);
    // The expected text comes from the same shared texts as the screen's, so the comparison holds
    // in either language.
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s))));
    // The date is refused before a request is made, so the server sees no PUT.
    EXPECT_EQ(puts(*data), 0);
}

TEST_P(TaxRegistrationTest, WithoutTheRightTheFormIsReadOnly) {
    // Replaces the default invoices.register permission, so the registration can be read but not
    // edited.
    TaxRegistrationController *screen = open(R"({"registration":)" + stored + "}", {u"sales.view"_s});
    EXPECT_FALSE(screen->form()->sellerName->isEnabled());
    EXPECT_FALSE(screen->hasUnsavedChanges());
    EXPECT_FALSE(command(*screen, u"save"_s)->isEnabled());
    // A rebuilt screen shares the model and reads nothing again.
    const size_t requests = data->server.requests().size();
    // The copy is not pushed on the shell; the pointer held here deletes it at the end of the
    // test. The request count is taken before it is made, so any read of its own would show.
    std::unique_ptr<ScreenController> copy(screen->freshCopy());
    settleEvents();
    EXPECT_EQ(static_cast<TaxRegistrationController *>(copy.get())->form()->sellerName->text(), u"النور"_s);
    EXPECT_EQ(data->server.requests().size(), requests);
    saveScreenshot(screen, u"tax-registration-read-only"_s);
}

UI_BOTH_LANGUAGES(TaxRegistrationTest);
