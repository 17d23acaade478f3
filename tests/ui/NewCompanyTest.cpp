// The new-company form over the loopback server: a creation that fails after the company was made goes on
// with the same company; currencies that cannot be loaded send none; the picker's entry opens the form.
#include "AccountingUI/company/NewCompanyForm.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingUI/company/CurrenciesController.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "support/Printing.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// The w1 here has to match the workspace id that SetUp gives the form, or the scripted replies
// would not meet the form's requests.
const std::string workspacePath = "/api/v1/workspaces/w1";
// One body serves both the reply to the creation and the list of companies. Its code, 07, is what
// the picker test counts on from.
const std::string company = R"({"id":"c1","code":"07","nameAr":"شركة النور","baseCurrency":"USD",)"
                            R"("requireApproval":false,"permissions":[]})";
const std::string card = R"({"nameAr":"","requireApproval":false,"letterheadAr":[],"letterheadEn":[],)"
                         R"("cashByDefault":false,"defaultTaxPercent":"0","printsAddress":false,"printsTime":false})";

// The counter and the books come in by value, so the coroutine holds its own share of both. Null
// books leave the count alone, so a count of 1 means the form handed over real books.
QCoro::Task<void> opened(std::shared_ptr<int> count, std::shared_ptr<kit::CompanyBooks> books) {
    if (books)
        ++*count;
    co_return;
}

} // namespace

// Each test starts with every request of a successful creation scripted, then replaces single
// replies to make one step fail. A replacement stands from then on, until the same method and path
// are scripted again.
class NewCompanyTest : public BothLanguages {
protected:
    // Declared before the window on purpose: members are destroyed in reverse order, so the window
    // and the forms it owns go while the server and session still exist.
    ReportBooks data;
    QWidget window;
    Components::Schemas::WorkspaceInfo workspace;
    std::shared_ptr<int> done = std::make_shared<int>(0);

    void SetUp() override {
        BothLanguages::SetUp();
        workspace.id = u"w1"_s;
        workspace.name = u"Al Noor"_s;
        workspace.isAdmin = true;
        data.reply("GET " + workspacePath + "/currencies",
                   ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار","nameEn":"Dinar"},)"
                                            R"({"code":"USD","nameAr":"دولار","nameEn":"Dollar"}])"));
        data.reply("POST " + workspacePath + "/companies", ScriptedReply::json(200, company));
        data.reply("GET " + workspacePath + "/companies", ScriptedReply::json(200, "[" + company + "]"));
        data.reply("GET " + ReportBooks::base + "/fiscal-years",
                   ScriptedReply::json(200, R"([{"id":"y1","name":"2026","startDate":"2026-01-01","endDate":"2026-12-31",)"
                                            R"("isLocked":false,"isClosed":false,"periods":[]}])"));
        data.reply("GET " + ReportBooks::base + "/card", ScriptedReply::json(200, card));
        // No stores at first, which is the state in which the first test expects one to be posted.
        data.reply("GET " + ReportBooks::base + "/stores", ScriptedReply::json(200, "[]"));
        data.reply("POST " + ReportBooks::base + "/stores",
                   ScriptedReply::json(200, R"({"id":"s1","number":1,"nameAr":"المستودع الرئيسي","branchId":"b1","isActive":true})"));
        showWindow(&window, {700, 600});
    }

    // Returns once the form is visible, not once its currencies are loaded, so a test must wait
    // for the list or for its failure itself. The window owns the form, and tests don't delete it.
    NewCompanyForm *open() {
        auto *form = new NewCompanyForm(&window, data.session, workspace, kit::NewCompany(u"07"_s, kit::Day::today()),
                                        [count = done](std::shared_ptr<kit::CompanyBooks> books) {
                                            return opened(count, std::move(books));
                                        },
                                        [] {});
        form->open();
        testing_support::spinUntil([&] { return form->isVisible(); }, 3000);
        return form;
    }
    // Counts the requests the server received, whatever it answered, so a repeated creation shows
    // up even when it fails.
    int creates() const {
        int count = 0;
        for (const RecordedRequest &r : data.server.requests())
            count += r.method == "POST" && r.path == workspacePath + "/companies";
        return count;
    }
};

TEST_P(NewCompanyTest, AFailureAfterTheCompanyWasMadeLocksItsCodeAndASecondPressGoesOn) {
    data.reply("PUT " + ReportBooks::base + "/card", ScriptedReply::error(500, "server.error"));
    NewCompanyForm *form = open();
    testing_support::spinUntil([&] { return form->hasCurrencies(); }, 3000);
    EXPECT_EQ(chosenCurrency(form->currency), u"JOD"_s);
    // The start is 1 January of the current year, taken from the first four characters of the ISO
    // date: 2026-05-17 gives 1/1/2026.
    EXPECT_EQ(form->from->day(), kit::Day::fromDayMonthYear(1, 1, kit::Day::today().iso().left(4).toInt()));
    EXPECT_TRUE(form->readyChart->isChecked());
    typeText(form->nameAr, u"شركة النور"_s);
    // Moves off the preselected JOD, so that USD in the request below proves the choice was sent
    // and not the default.
    form->currency->setCurrentIndex(form->currency->findData(u"USD"_s));
    saveScreenshot(form, u"new-company"_s);

    QTest::keyClick(form, Qt::Key_Return);
    // Not being busy is also true of an untouched form, so the wait needs the error text as well.
    testing_support::spinUntil([&] { return !form->isBusy() && !form->error().isEmpty(); }, 5000);
    EXPECT_EQ(creates(), 1);
    // The server already holds the company under this code and currency, so neither may change
    // before the second press. The name stays open to editing.
    EXPECT_FALSE(form->code->isEnabled());
    EXPECT_FALSE(form->currency->isEnabled());
    EXPECT_TRUE(form->nameAr->isEnabled());
    EXPECT_EQ(*done, 0);
    saveScreenshot(form, u"new-company-failed"_s);

    data.reply("PUT " + ReportBooks::base + "/card", ScriptedReply::json(200, card));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    // Ends on success or on a new failure, and the count tells which. It relies on the press
    // clearing the first error or making the form busy at once; otherwise the old error would end
    // the wait early.
    testing_support::spinUntil([&] { return *done > 0 || (!form->isBusy() && !form->error().isEmpty()); }, 5000);
    EXPECT_EQ(*done, 1);
    EXPECT_EQ(creates(), 1) << "the company is made once";
    std::string sent;
    for (const RecordedRequest &r : data.server.requests())
        if (r.method == "POST" && r.path == workspacePath + "/companies")
            sent = r.body;
    // Compared as parsed JSON, so key order and spacing don't matter, but an extra or missing
    // field fails.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(sent)),
              QJsonDocument::fromJson(R"({"code":"07","nameAr":"شركة النور","baseCurrency":"USD"})"));
    bool store = false;
    for (const RecordedRequest &r : data.server.requests())
        store = store || (r.method == "POST" && r.path == ReportBooks::base + "/stores");
    EXPECT_TRUE(store) << "the main store is made in the company's branch";
}

TEST_P(NewCompanyTest, WithoutTheCurrenciesNoCurrencyIsSent) {
    // Must come before the form opens, because that is when it asks for the list.
    data.reply("GET " + workspacePath + "/currencies", ScriptedReply::error(500, "server.error"));
    NewCompanyForm *form = open();
    testing_support::spinUntil([&] { return !form->currenciesNote().isEmpty(); }, 3000);
    EXPECT_EQ(form->currency->count(), 0);
    EXPECT_EQ(form->currenciesNote(), kit::text(u"company.currenciesFailed"));
    saveScreenshot(form, u"new-company-no-currencies"_s);
    typeText(form->nameAr, u"شركة"_s);
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy() && !form->error().isEmpty(); }, 5000);
    // The expected text goes through the same error lookup, so the check holds in whichever
    // language the test runs.
    EXPECT_EQ(form->error(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.currenciesUnavailable"_s))));
    EXPECT_EQ(creates(), 0);

    // Once the list arrives the user sees the currency, and the next press creates.
    data.reply("GET " + workspacePath + "/currencies",
               ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار","nameEn":"Dinar"}])"));
    // This press only fetches the list again and stops there, hence still no creation. The
    // currency list was missing until now, so the wait can't end before it arrives.
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return form->hasCurrencies() && !form->isBusy(); }, 5000);
    EXPECT_EQ(creates(), 0);
    EXPECT_TRUE(form->currenciesNote().isEmpty());
    EXPECT_EQ(chosenCurrency(form->currency), u"JOD"_s);
}

TEST_P(NewCompanyTest, ThePickerOffersTheFormToAnAdministrator) {
    // Signed in again as the administrator of one workspace.
    data.reply("GET /api/v1/auth/me",
               ScriptedReply::json(200, R"({"id":"u1","username":"sam","displayName":"Sam Carter","language":"ar",)"
                                        R"("isPlatformAdmin":false,"workspaces":[{"id":"w1","code":"01","name":"Al Noor",)"
                                        R"("status":"ready","isAdmin":true}]})"));
    // The administrator's reply has to be scripted before this login, since the session's
    // workspaces come from it.
    const std::shared_ptr<kit::Session> admin = testing_support::run(
        kit::Session::login(data.server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
    ASSERT_EQ(admin->me.workspaces.size(), 1);
    data.reply("GET " + ReportBooks::base + "/fiscal-years", ScriptedReply::json(200, "[]"));
    auto *picker = new CompanyPicker(admin, &window);
    picker->show();
    testing_support::spinUntil([&] { return !picker->isBusy(); }, 3000);
    ASSERT_TRUE(picker->newCompanyButton()->isVisible());
    EXPECT_EQ(picker->newCompanyButton()->text(), kit::text(u"company.new"));
    QTest::mouseClick(picker->newCompanyButton(), Qt::LeftButton);
    NewCompanyForm *form = shownChild<NewCompanyForm>(*picker);
    ASSERT_TRUE(form);
    // The only company listed has code 07, so the form proposes 08, with the leading zero kept.
    EXPECT_EQ(form->code->text(), u"08"_s) << "one more than the workspace's highest code";
    saveScreenshot(picker, u"picker-new-company"_s);
}

UI_BOTH_LANGUAGES(NewCompanyTest);
