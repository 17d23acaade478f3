// The exchange rates and revaluation screens over the loopback server: an edited rate replaces itself,
// the reporting currency, deleting, the revaluation's preview, posting and voiding.
#include "AccountingUI/company/CurrenciesController.h"

#include "AccountingKit/ServerError.h"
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
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Replies are scripted under the method and this full path. The wasSent checks further down name
// the path without the company base.
const std::string rates = ReportBooks::base + "/exchange-rates";
const std::string currencies = R"([{"code":"JOD","nameAr":"دينار","nameEn":"Dinar"},)"
                               R"({"code":"USD","nameAr":"دولار","nameEn":"Dollar"},)"
                               R"({"code":"EUR","nameAr":"يورو","nameEn":"Euro"}])";

} // namespace

// Each test runs on a company whose base currency is JOD, with JOD, USD and EUR on offer. Screens
// must be built from `books`, not from `data.books`, which still holds the company as it was
// before SetUp changed it.
class CurrenciesTest : public BothLanguages {
protected:
    ReportBooks data{true, {u"accounts.manage"_s, u"fiscal.manage"_s}};
    ScreenStack shell;

    // The currencies reply is scripted before refresh() so that the list is there if refreshing
    // asks for it. Clearing the server at the end keeps requests made during set-up out of what
    // the tests later count as sent.
    void SetUp() override {
        BothLanguages::SetUp();
        data.reply("GET /api/v1/workspaces/w1/currencies", ScriptedReply::json(200, currencies));
        // The company keeps its books in dinars.
        Components::Schemas::CompanyInfo company = data.books->company();
        company.baseCurrency = u"JOD"_s;
        // `company` is a changed copy, so new books are built around it on the same session and
        // workspace.
        books = std::make_shared<kit::CompanyBooks>(data.session, data.books->workspace(), company, std::nullopt);
        testing_support::run(books->refresh());
        data.server.clear();
    }
    // Shared with the screen under test, so a test can read here what the screen changed, such as
    // the reporting currency after a save.
    std::shared_ptr<kit::CompanyBooks> books;

    // Waits for a screen that is idle and has at least one item. An empty list never meets that
    // condition, so a test using this must script at least one row first.
    template <class Screen> Screen *show(Screen *screen) {
        shell.push(screen);
        showWindow(screen, {1000, 420});
        testing_support::spinUntil([&] { return !screen->isBusy && !screen->items.isEmpty(); }, 3000);
        return screen;
    }
};

// The id in the PUT body is what tells an edited rate from a new one, so both bodies are compared
// whole.
TEST_P(CurrenciesTest, AnEditedRateReplacesItselfAndANewOneNamesNone) {
    // One date is ISO and is shown day first. The other already comes day first and must pass
    // through unchanged. The rate 0.7090 keeps its last zero in the grid.
    data.reply("GET " + rates, ScriptedReply::json(200, R"([{"id":"r1","currency":"USD","date":"2025-03-01","rate":"0.7090"},)"
                                                       R"({"id":"r2","currency":"EUR","date":"01/03/2025","rate":"0.77"}])"));
    auto *screen = show(new ExchangeRatesController(books));
    ASSERT_EQ(screen->grid.rows.size(), 2);
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"USD"_s, u"01/03/2025"_s, u"0.7090"_s}));
    EXPECT_EQ(screen->grid.rows[1].cells[1], u"01/03/2025"_s) << "a day that is no ISO day shows as sent";
    EXPECT_TRUE(screen->screenTitle().endsWith(kit::text(u"currency.reportingIs", {{u"currency"_s, u"USD"_s}})));
    saveScreenshot(screen, u"exchange-rates"_s);

    screen->grid.reveal(0);
    // Return on the revealed row opens r1 for editing, which is why the form below starts with
    // that row's currency, day and rate.
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    auto *form = openSheet<RateForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->currency->count(), 2) << "the base currency is not offered";
    EXPECT_EQ(chosenCurrency(form->currency), u"USD"_s);
    EXPECT_EQ(form->day->day(), kit::Day::fromIso(u"2025-03-01"_s));
    EXPECT_EQ(form->value->text(), u"0.7090"_s);
    saveScreenshot(form, u"rate-form"_s);

    // An incomplete day is refused in the sheet before anything is sent.
    form->day->selectAll();
    // 0103 gives a day and a month but no year, so the field holds no complete day.
    typeText(form->day, u"0103"_s);
    // Cleared just before confirming, so the empty list checked below speaks for this confirmation
    // alone.
    data.server.clear();
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !form->isBusy(); }, 3000);
    EXPECT_EQ(form->error(), kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.dateInvalid"_s))));
    EXPECT_TRUE(data.sent().empty());

    // Currency, day and rate all change here, and the request must still name r1.
    form->currency->setCurrentIndex(form->currency->findData(u"EUR"_s));
    form->day->selectAll();
    // The digits are read day, month, year: 02032025 becomes 2025-03-02 in the body.
    typeText(form->day, u"02032025"_s);
    form->value->selectAll();
    // The rate is typed in Arabic-Indic digits with the Arabic decimal sign, and must be sent as
    // 0.77.
    typeText(form->value, u"٠٫٧٧"_s);
    data.reply("PUT " + rates, ScriptedReply::json(200, R"({"id":"r1","currency":"EUR","date":"2025-03-02","rate":"0.77"})"));
    QTest::keyClick(form, Qt::Key_Return);
    // The closed sheet alone is not enough: the screen must be idle too before the next command is
    // run on it.
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(lastSentBody(data, "PUT"),
              compact(R"({"id":"r1","currency":"EUR","date":"2025-03-02","rate":"0.77"})"));

    // A new rate starts on the first currency offered and today, and names no rate.
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    form = openSheet<RateForm>(*screen);
    ASSERT_TRUE(form);
    EXPECT_EQ(chosenCurrency(form->currency), u"USD"_s);
    EXPECT_EQ(form->day->day(), kit::Day::today());
    typeText(form->value, u"0.71"_s);
    data.server.clear();
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // The body has no id key at all, neither an empty nor a null one.
    EXPECT_EQ(lastSentBody(data, "PUT"),
              R"({"currency":"USD","date":")" + kit::Day::today().iso().toStdString() + R"(","rate":"0.71"})");
}

TEST_P(CurrenciesTest, TheBaseCurrencyClearsTheReportingOneAndDeleteAsksFirst) {
    data.reply("GET " + rates, ScriptedReply::json(200, R"([{"id":"r1","currency":"USD","date":"2025-03-01","rate":"0.709"}])"));
    auto *screen = show(new ExchangeRatesController(books));
    ASSERT_TRUE(runCommand(screen->commands(), u"reportingCurrency"_s));
    auto *form = openSheet<ReportingCurrencyForm>(*screen);
    ASSERT_TRUE(form);
    // All three currencies are offered here, the base included, unlike in the rate form. Picking
    // the base is how the reporting currency is cleared.
    EXPECT_EQ(form->currency->count(), 3);
    EXPECT_EQ(chosenCurrency(form->currency), u"USD"_s);
    saveScreenshot(form, u"reporting-currency-form"_s);
    form->currency->setCurrentIndex(form->currency->findData(u"JOD"_s));
    data.reply("PUT " + ReportBooks::base + "/currency-settings",
               ScriptedReply::json(200, R"({"baseCurrency":"JOD","reportingCurrency":null})"));
    QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    EXPECT_EQ(lastSentBody(data, "PUT"), "{}") << "no currency";
    EXPECT_EQ(books->reportingCurrency(), std::nullopt);
    // With no reporting currency set, the title falls back to the base currency, JOD.
    EXPECT_TRUE(screen->screenTitle().endsWith(kit::text(u"currency.reportingIs", {{u"currency"_s, u"JOD"_s}})));

    // A refused delete keeps the list; an accepted one reloads it.
    screen->grid.reveal(0);
    // The refusal comes first because it leaves r1 in the list for the second pass to delete.
    for (const bool refused : {true, false}) {
        // Without this, the DELETE sent in the first pass would satisfy the wait in the second
        // pass at once.
        data.server.clear();
        data.reply("DELETE " + rates + "/r1",
                   refused ? ScriptedReply::error(409, "rate.inUse") : ScriptedReply::empty(204));
        ASSERT_TRUE(runCommand(screen->commands(), u"delete"_s));
        Alert *alert = openSheet<Alert>(*screen);
        ASSERT_TRUE(alert);
        // The second button is the one that goes ahead; the DELETE awaited below follows from it.
        QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
        testing_support::spinUntil([&] { return wasSent(data, "DELETE /exchange-rates/r1") && !screen->isBusy; }, 3000);
        // Gives a reload time to start, so that finding no GET after a refusal means something.
        settleEvents();
        EXPECT_EQ(wasSent(data, "GET /exchange-rates"), !refused);
        // The refusal leaves a message on the screen, and the accepted delete must end with that
        // message gone.
        EXPECT_EQ(screen->message->text().isEmpty(), !refused);
    }
}

TEST_P(CurrenciesTest, TheRevaluationPreviewsTheWorkingDayPostsAndVoids) {
    data.reply("GET " + ReportBooks::base + "/revaluations",
               ScriptedReply::json(200, R"([{"id":"v1","number":"7","date":"2025-02-28","difference":"-12.5","isVoided":false},)"
                                        R"({"id":"v2","number":"8","date":"2025-03-31","difference":"3","isVoided":true}])"));
    const std::string today = kit::Day::today().iso().toStdString();
    // Answers the preview by its date: today has rates, any other day gets a 422. Paths are
    // compared whole, so the list at /revaluations is not caught here and nullopt leaves it to its
    // scripted reply. The sample line adds up: 1000 × 0.7215 = 721.5, less the book value 709, is
    // 12.5.
    data.onRequest([today](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (r.path != ReportBooks::base + "/revaluation")
            return std::nullopt;
        if (r.query == "date=" + today)
            return ScriptedReply::json(
                200, R"({"date":")" + today + R"(","difference":"12.5","lines":[{"accountId":"a12","code":"1.2",)"
                     R"("nameAr":"البنك العربي","nameEn":"Arab Bank","branchId":"b1","currency":"USD","balance":"1000",)"
                     R"("rate":"0.7215","book":"709","revalued":"721.5","difference":"12.5"}]})");
        return ScriptedReply::error(422, "revaluation.noRate");
    });
    auto *screen = show(new RevaluationController(books));
    ASSERT_EQ(screen->grid.rows.size(), 2);
    // Amounts show three decimals, so -12.5 becomes -12.500. The last cell stays empty unless the
    // revaluation is voided.
    EXPECT_EQ(screen->grid.rows[0].cells, (QStringList{u"7"_s, u"28/02/2025"_s, u"-12.500"_s, QString()}));
    EXPECT_EQ(screen->grid.rows[1].cells[3], kit::text(u"journal.status.voided"));
    saveScreenshot(screen, u"revaluations"_s);

    // A posted revaluation is not opened; a new one previews the working day without any typing.
    screen->grid.reveal(0);
    QTest::keyClick(screen->grid.table(), Qt::Key_Return);
    settleEvents();
    EXPECT_FALSE(presentsSheet(screen));
    ASSERT_TRUE(runCommand(screen->commands(), u"new"_s));
    auto *form = openSheet<RevaluationForm>(*screen);
    ASSERT_TRUE(form);
    // The handler has rates for today alone, so the preview awaited below also depends on the
    // working day being today.
    EXPECT_EQ(form->day->day(), books->workingDay());
    testing_support::spinUntil([&] { return !form->shownLines().isEmpty(); }, 3000);
    const QString bank = arabic() ? u"البنك العربي"_s : u"Arab Bank"_s;
    // One line for the account and one for the total difference. The characters U+2066 and U+2069
    // isolate the calculation as left-to-right text, which keeps its order inside an Arabic line.
    EXPECT_EQ(form->shownLines(),
              (QStringList{u"1.2 "_s + bank + u" \u00B7 \u20661,000.000 USD \u00D7 0.7215\u2069 | 709.000 \u2192 721.500"_s,
                           kit::text(u"revaluation.difference") + u" | 12.500"_s}));
    saveScreenshot(form, u"revaluation-form"_s);

    // A half-typed day keeps the preview; a day without rates shows the error and no lines.
    form->day->selectAll();
    typeText(form->day, u"0101"_s);
    settleEvents();
    EXPECT_EQ(form->shownLines().size(), 2);
    // Typed on after 0101 without selecting anything, so the field now reads 01/01/2020, a day the
    // handler refuses.
    typeText(form->day, u"2020"_s);
    testing_support::spinUntil([&] { return !form->previewError().isEmpty(); }, 3000);
    EXPECT_TRUE(form->shownLines().isEmpty());

    // Posting does not wait for a preview.
    data.reply("POST " + ReportBooks::base + "/revaluations",
               ScriptedReply::json(200, R"({"id":"v3","number":"9","date":"2020-01-01","difference":"0","isVoided":false})"));
    QTest::keyClick(form, Qt::Key_Return);
    testing_support::spinUntil([&] { return !presentsSheet(screen) && !screen->isBusy; }, 3000);
    // Just the day is sent, with no lines or differences from the preview, so posting works even
    // though the last preview failed.
    EXPECT_EQ(lastSentBody(data, "POST"), compact(R"({"date":"2020-01-01"})"));

    // Void: only a row that is not voided, after the question.
    screen->grid.reveal(1);
    // Row 1 is v2, already voided, so the command must not run for it.
    EXPECT_FALSE(runCommand(screen->commands(), u"voidDocument"_s));
    screen->grid.reveal(0);
    data.reply("POST " + ReportBooks::base + "/revaluations/v1/void", ScriptedReply::empty(204));
    // The list was already fetched when the screen opened, so the wait for a GET below would end
    // too early without this.
    data.server.clear();
    ASSERT_TRUE(runCommand(screen->commands(), u"voidDocument"_s));
    Alert *alert = openSheet<Alert>(*screen);
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert->buttons()[1], Qt::LeftButton);
    testing_support::spinUntil([&] { return wasSent(data, "GET /revaluations") && !screen->isBusy; }, 3000);
    EXPECT_TRUE(wasSent(data, "POST /revaluations/v1/void"));
}

// TEST_P bodies do not run until their suite is instantiated, so this line has to stay with the
// tests.
UI_BOTH_LANGUAGES(CurrenciesTest);
