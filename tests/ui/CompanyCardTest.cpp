// The company card over the loopback server: the letterheads as shown and saved, the tax percent, the
// costing method's question and order, the logo under its cap, the read-only card and a rebuilt screen.
#include "AccountingUI/company/CompanyController.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"
#include "support/Printing.h"
#include "AccountingUI/framework/Prompts.h"
#include "ui/AnswerSupport.h"
#include "ui/Contrast.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>


using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// Runs the company screen in both languages against scripted server replies and checks what it
// shows and what it sends. The fixture's open() scripts the three first reads, builds the screen
// and returns once the card is loaded. Each test then edits through the widgets, runs commands by
// id, waits until the screen is idle and reads the recorded requests back through lines() and
// lastBody(). A reply has to be scripted before the command that needs it runs. Clearing the
// server's record sets the point from which requests count.
const std::string base = ReportBooks::base;
// The tests lean on details of this card: six Arabic letterhead lines where the screen has five
// fields, a tax with three decimals, and no phone. It also serves as the answer to each scripted
// PUT of the card.
const std::string storedCard =
    R"({"nameAr":"شركة النور","nameEn":"Al Noor","requireApproval":false,)"
    R"("letterheadAr":["شركة النور","عمان","هاتف","بريد","موقع","سطر سادس"],"letterheadEn":["Al Noor"],)"
    R"("cashByDefault":true,"defaultTaxPercent":"16.000","printsAddress":false,"printsTime":true,"taxNumber":"123"})";

// Keeps the order of sending, so comparing the whole result checks order as well as content. The
// entries carry the path without the base, as in "PUT /card"; the blank added to the method makes
// the match end at the whole word.
std::vector<std::string> lines(const ReportBooks &data, const std::string &method) {
    std::vector<std::string> found;
    for (const std::string &line : data.sent())
        if (line.rfind(method + " ", 0) == 0)
            found.push_back(line);
    return found;
}

// Later matches overwrite earlier ones, so the last PUT wins. Recorded requests hold the full
// path, hence the base in front, unlike the entries of lines(). With no match the body stays empty
// and the result is an empty object.
QJsonObject lastBody(const ReportBooks &data, const std::string &path) {
    std::string body;
    for (const RecordedRequest &r : data.server.requests())
        if (r.method == "PUT" && r.path == base + path)
            body = r.body;
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

} // namespace

class CompanyCardTest : public BothLanguages {
protected:
    // Declared before shell, so it is destroyed after it: the screens are built on data's books.
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    // The replies are set before the screen is built, so its first reads find them. The 404 stands
    // for a company with no logo, and the stored costing method is the average one.
    CompanyController *open(QList<QString> permissions) {
        data = std::make_unique<ReportBooks>(true, std::move(permissions));
        data->reply("GET " + base + "/stock/settings", ScriptedReply::json(200, R"({"costMethod":"average"})"));
        data->reply("GET " + base + "/card", ScriptedReply::json(200, storedCard));
        data->reply("GET " + base + "/logo", ScriptedReply::empty(404));
        auto *screen = new CompanyController(data->books);
        shell.push(screen);
        showWindow(screen, {1000, 760});
        // Waits for the card and for an idle screen, since the card is only one of the three
        // scripted reads.
        testing_support::spinUntil([&] { return screen->model->card.has_value() && !screen->isBusy; }, 3000);
        settleEvents();
        return screen;
    }
    // Asks the screen for its commands anew on each call, so the answer fits the present state.
    // Empty entries are skipped, and an id that is not in the list gives false, just as a disabled
    // command does.
    bool enabled(CompanyController *screen, const QString &id) {
        for (const std::optional<Command> &command : screen->commands())
            if (command && command->id == id)
                return command->isEnabled();
        return false;
    }
};

TEST_P(CompanyCardTest, LetterheadsAndTheTaxAreSavedAsTheServerTakesThem) {
    CompanyController *screen = open({u"company.settings"_s});
    CompanyCardView *view = screen->view();
    // Stops the test here if the count differs, because the fields are indexed below.
    ASSERT_EQ(view->arLines.size(), 5);
    EXPECT_EQ(view->arLines[4]->text(), u"موقع"_s) << "the first five lines of six";
    EXPECT_EQ(view->tax->text(), u"16"_s);
    // The direction follows the letterhead's own language, so both checks hold whichever language
    // the screen is in.
    EXPECT_EQ(view->arLines[0]->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(view->enLines[0]->layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(enabled(screen, u"save"_s));
    saveScreenshot(screen, u"company-card"_s);

    // 16.0 against a stored 16.000 is no change.
    view->tax->selectAll();
    typeText(view->tax, u"16.0"_s);
    EXPECT_FALSE(enabled(screen, u"save"_s));
    EXPECT_FALSE(screen->hasUnsavedChanges());
    // Four fraction digits: changed, and refused on save.
    typeText(view->tax, u"001"_s);
    // Typing went on at the end of 16.0, so the field now holds 16.0001.
    EXPECT_TRUE(screen->hasUnsavedChanges());
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
    // The expected text is built from the error code, so the same check serves both languages.
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.amountInvalid"_s))));
    EXPECT_TRUE(lines(*data, "PUT").empty());

    // A, nothing, B, a blank and nothing are saved as A, nothing, B.
    view->tax->selectAll();
    typeText(view->tax, u"7.5"_s);
    // The stored letterhead filled all five fields, so each is emptied before the new lines go in.
    for (int i = 0; i < 5; ++i) {
        view->arLines[i]->selectAll();
        QTest::keyClick(view->arLines[i], Qt::Key_Backspace);
    }
    typeText(view->arLines[0], u"A"_s);
    typeText(view->arLines[2], u"B"_s);
    typeText(view->arLines[3], u" "_s);
    view->phone->setFocus();
    typeText(view->phone, u"065"_s);
    data->reply("PUT " + base + "/card", ScriptedReply::json(200, storedCard));
    ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
    // An idle screen alone does not prove a save: the refused one above also ended idle, with no
    // PUT.
    testing_support::spinUntil([&] { return !lines(*data, "PUT").empty() && !screen->isBusy; }, 3000);
    const QJsonObject sent = lastBody(*data, "/card");
    // Blank lines are dropped only from the end. The empty second line stays, which keeps B in
    // third place.
    EXPECT_EQ(sent.value(u"letterheadAr"_s).toArray(), (QJsonArray{u"A"_s, QString(), u"B"_s}));
    EXPECT_EQ(sent.value(u"defaultTaxPercent"_s).toString(), u"7.5"_s);
    // Sent as a string, so the leading zero survives.
    EXPECT_EQ(sent.value(u"phone"_s).toString(), u"065"_s);
    // The English name may be left out or sent with its text, but not sent as an empty string.
    EXPECT_FALSE(sent.contains(u"nameEn"_s) && sent.value(u"nameEn"_s).toString().isEmpty());
    EXPECT_EQ(lines(*data, "PUT"), std::vector<std::string>{"PUT /card"}) << "no logo or method change to send";
}

// The two notes boxes are framed as the one-line fields are, in the dark too, where Fusion's outline of a
// multi-line box is all but the colour of the page: an edge of 3:1 against the page, focused or not.
TEST_P(CompanyCardTest, TheNotesBoxesAreFramedInBothAppearances) {
    CompanyController *screen = open({u"company.settings"_s});
    CompanyCardView *view = screen->view();
    // With this box focused and the other not, each pass measures both states.
    view->statementNotes->setFocus();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyAppearance(dark);
        settleLayout(screen);
        const QImage picture = screen->grab().toImage();
        // Read after the appearance is applied, as the page colour changes with it.
        const QColor page = QApplication::palette().color(QPalette::Window);
        for (const QPlainTextEdit *notes : {view->invoiceNotes, view->statementNotes}) {
            // The box's corner in the screen's coordinates, which match the picture's pixels at a
            // device pixel ratio of 1.
            const QPoint at = notes->mapTo(screen, QPoint());
            // The edge's middle part, along its top and its start side.
            const double top =
                strongestContrast(picture, QRect(at + QPoint(6, 0), QSize(notes->width() - 12, 1)), page);
            // One pixel wide at the left edge, leaving out 6 pixels at each end to avoid the
            // corners: a box 100 high is measured from row 6 to row 93. The strongest pixel in the
            // strip decides.
            const double side =
                strongestContrast(picture, QRect(at + QPoint(0, 6), QSize(1, notes->height() - 12)), page);
            // The 3:1 is asked in the dark only; in the light 1.5 is enough.
            const double least = dark ? 3.0 : 1.5;
            EXPECT_GE(top, least) << (notes == view->invoiceNotes ? "invoice notes" : "statement notes");
            EXPECT_GE(side, least) << (notes == view->invoiceNotes ? "invoice notes" : "statement notes");
        }
        if (!dark)
            saveScreenshot(screen, u"company-card-notes"_s); // and its dark twin
    }
}

// A changed card asked about, on Cancel and when its tab closes, is the company card, not a voucher.
TEST_P(CompanyCardTest, AChangedCardIsAskedAboutAsTheCompanyCard) {
    CompanyController *screen = open({u"company.settings"_s});
    QPlainTextEdit *notes = screen->view()->invoiceNotes;
    notes->setFocus();
    typeText(notes, u"Paid within 30 days"_s);
    ASSERT_TRUE(screen->hasUnsavedChanges());
    EXPECT_EQ(screen->unsavedQuestion(), kit::text(u"company.unsaved"));
    // Started without waiting for its end, since the command stands at its question until a button
    // is clicked. Its result is taken after the click.
    auto reverting = start(command(*screen, u"cancel"_s)->run());
    Alert *question = shownChild<Alert>(*screen);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(), kit::text(u"company.unsaved"));
    saveScreenshot(question, u"company-unsaved"_s);
    QTest::mouseClick(question->buttons()[0], Qt::LeftButton); // Cancel
    reverting.result();
    EXPECT_TRUE(screen->hasUnsavedChanges()) << "kept";
}

// Changes the method and the card together, so one save has two requests to send. The first pass
// turns the question down, the second accepts it; that the second can save and be asked again
// shows the edits outlived the refusal.
TEST_P(CompanyCardTest, TheCostingMethodIsAskedAboutAndSwitchedLast) {
    CompanyController *screen = open({u"company.settings"_s});
    CompanyCardView *view = screen->view();
    // Index 1 is first in, first out, as the body checked at the end shows.
    view->costMethod->setCurrentIndex(1);
    typeText(view->nameAr, u"ة"_s);
    data->reply("PUT " + base + "/card", ScriptedReply::json(200, storedCard));
    data->reply("PUT " + base + "/stock/settings", ScriptedReply::empty(204));
    for (const int button : {0, 1}) {
        // Forgets earlier requests, so the final checks see only those of the accepted pass.
        data->server.clear();
        ASSERT_TRUE(runCommand(screen->commands(), u"save"_s));
        Alert *alert = shownChild<Alert>(*screen);
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->messageLabel()->text().contains(kit::text(u"costMethod.firstInFirstOut")));
        if (button)
            saveScreenshot(alert, u"company-cost-method-question"_s);
        QTest::mouseClick(alert->buttons()[button], Qt::LeftButton);
        // For button 0 the condition is never true, so events run for the full 200 ms. For button
        // 1 the wait ends once a PUT is recorded and the screen is idle.
        testing_support::spinUntil([&] { return button ? !screen->isBusy && !lines(*data, "PUT").empty() : false; },
                                   button ? 3000 : 200);
        testing_support::spinUntil([&] { return !screen->isBusy; }, 3000);
    }
    EXPECT_EQ(lines(*data, "PUT"), (std::vector<std::string>{"PUT /card", "PUT /stock/settings"}));
    EXPECT_EQ(lastBody(*data, "/stock/settings"), (QJsonObject{{u"costMethod"_s, u"firstInFirstOut"_s}}));
    EXPECT_FALSE(screen->hasUnsavedChanges());
}

TEST_P(CompanyCardTest, TheLogoGoesUpUnderItsCapAndARebuiltScreenKeepsIt) {
    CompanyController *screen = open({u"company.settings"_s});
    QTemporaryDir folder;
    const QString big = folder.filePath(u"big.png"_s);
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over 2 × 1024 × 1024 = 2,097,152, the smallest size past a cap of 2 MiB.
        file.resize(2'097'153);
    }
    // Answers in place of the file dialog, which would otherwise hold up the test.
    screen->askLogoPath = [big] { return chosenPath(big); };
    ASSERT_TRUE(runCommand(screen->commands(), u"chooseLogo"_s));
    testing_support::spinUntil([&] { return !screen->message->text().isEmpty(); }, 3000);
    EXPECT_EQ(screen->message->text(),
              kit::Texts::shared().error(std::make_exception_ptr(kit::ServerError(u"client.fileTooLarge"_s, {{u"size"_s, u"2"_s}}))));
    EXPECT_FALSE(screen->model->logo);

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString small = folder.filePath(u"logo.png"_s);
    ASSERT_TRUE(picture.save(small));
    screen->askLogoPath = [small] { return chosenPath(small); };
    // A click on the logo box is the other way to choose a file, and it asks through the same
    // askLogoPath.
    QTest::mouseClick(screen->view()->logoBox, Qt::LeftButton);
    testing_support::spinUntil([&] { return screen->model->logo.has_value(); }, 3000);
    EXPECT_TRUE(screen->hasUnsavedChanges());

    // A language switch rebuilds the screen on the same edits, without reading the server again.
    data->server.clear();
    auto *twin = static_cast<CompanyController *>(screen->freshCopy());
    shell.push(twin);
    showWindow(twin, {1000, 760});
    settleEvents();
    // The very same model, not an equal copy, so the logo chosen on the first screen can be saved
    // from the second.
    EXPECT_EQ(twin->model, screen->model);
    EXPECT_TRUE(data->sent().empty());
    saveScreenshot(twin, u"company-card-logo"_s);

    data->reply("PUT " + base + "/card", ScriptedReply::json(200, storedCard));
    data->reply("PUT " + base + "/logo", ScriptedReply::empty(204));
    ASSERT_TRUE(runCommand(twin->commands(), u"save"_s));
    testing_support::spinUntil([&] { return lines(*data, "PUT").size() == 2 && !twin->isBusy; }, 3000);
    // The costing method was not touched, so no third PUT goes out.
    EXPECT_EQ(lines(*data, "PUT"), (std::vector<std::string>{"PUT /card", "PUT /logo"}));
    QFile file(small);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string uploaded;
    // Matches by path alone and keeps the last body, so a read of the logo after the upload would
    // replace it with an empty one.
    for (const RecordedRequest &r : data->server.requests())
        if (r.path == base + "/logo")
            uploaded = r.body;
    EXPECT_EQ(QByteArray::fromStdString(uploaded), file.readAll()) << "the file as it was, unchanged";
}

// The right is withheld by passing no permissions. The first steps command stays enabled, so the
// screen is not simply switched off as a whole.
TEST_P(CompanyCardTest, WithoutTheRightTheCardIsReadOnly) {
    CompanyController *screen = open({});
    for (const QString &id : {u"save"_s, u"cancel"_s, u"chooseLogo"_s, u"removeLogo"_s})
        EXPECT_FALSE(enabled(screen, id)) << id.toStdString();
    EXPECT_TRUE(enabled(screen, u"firstSteps"_s));
    EXPECT_FALSE(screen->view()->nameAr->isEnabled());
    EXPECT_FALSE(screen->hasUnsavedChanges());
}

// Supplies the languages to the TEST_P cases above, which have no parameters to run with until
// then.
UI_BOTH_LANGUAGES(CompanyCardTest);
