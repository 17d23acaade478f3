// The checklist of a new company: what each probe marks, what a failing request leaves, and the buttons.
#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/items/ItemListController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <mutex>
#include <vector>

using namespace ui;
using namespace ui_testing;
using namespace testing_support;
using namespace Qt::Literals::StringLiterals;
using Step = FirstStepsController::Step;

namespace {

// The path below which the company's requests lie. SetUp cuts it off by length and asked() puts it
// in front again.
const std::string company = "/api/v1/workspaces/w1/companies/c1";

// What the server answers; changed between probes only.
struct Answers {
    // Taken by set() and by the request handler, so a body is never replaced while a reply is
    // being built from it.
    std::mutex lock;
    // The starting card has no tax number and both letterheads are empty, which leaves the card
    // step open.
    std::string card =
        R"({"nameAr":"النور","requireApproval":false,"letterheadAr":[],"letterheadEn":[],)"
        R"("cashByDefault":false,"defaultTaxPercent":"16","printsAddress":false,"printsTime":false})";
    // With any value but 200 the handler sends an error with this status in place of the card;
    // linksStatus works the same way for the default accounts.
    int cardStatus = 200;
    std::string accounts = "[]";
    int linksStatus = 200;
    std::string links = "[]";
    std::string journals = R"({"totalCount":0,"items":[]})";
    std::string counts = R"({"totalCount":0,"totalAmount":"0","items":[]})";
    std::string cheques = R"({"totalCount":0,"totalAmount":"0","items":[]})";
    std::string users = "[]";
    // Served for /vouchers/step, so a receipt screen that did ask for an existing voucher would
    // get one and the test would notice.
    std::string newestReceipt =
        R"({"id":"v1","version":1,"kind":"receipt","status":"posted","date":"2025-02-01","number":7,)"
        R"("branchId":"b1","party":{"id":"p1","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co"},)"
        R"("total":"10","cashAmount":"10","cashAccount":{"id":"a11","code":"1.1","nameAr":"الصندوق",)"
        R"("nameEn":"Cash"},"otherAmount":"0","chequesAmount":"0",)"
        R"("author":"Sam","createdAt":"2025-02-01T08:00:00Z","cheques":[],"lines":[],)"
        R"("commissionPercent":"0","commission":"0","isCommissionTyped":false})";

    // The field is named by a pointer to member, as in set(&Answers::links, "[]"), so one locked
    // function serves every text answer. The status fields are plain int and do not fit it.
    void set(std::string Answers::*field, std::string value) {
        std::lock_guard guard(lock);
        this->*field = std::move(value);
    }
};

// Builds one account as JSON. Only what the probes tell apart varies: the code (with or without a
// dot), the type and whether it is a group. The arguments are pasted in unescaped, so they must
// not hold quotes or backslashes.
std::string account(const char *id, const char *code, const char *type, bool group) {
    return std::string(R"({"id":")") + id + R"(","code":")" + code + R"(","nameAr":"حساب","type":")" + type +
           R"(","class":"assets","isGroup":)" + (group ? "true" : "false") + R"(,"isActive":true})";
}

// Runs the checklist against a scripted server. A test sets the answers, shows or reloads the
// controller, waits with settled() and then compares marked() or the requests counted by asked().
class FirstStepsTest : public BothLanguages {
protected:
    OpenBooks open;
    Answers answers;

    void SetUp() override {
        BothLanguages::SetUp();
        open.auth.onAuthorised([this](const RecordedRequest &request) {
            // Held until the reply is built, since every branch below may read an answer.
            std::lock_guard guard(answers.lock);
            // The users belong to the workspace and not to the company, so this path is compared
            // whole, before the prefix is cut.
            if (request.path == "/api/v1/workspaces/w1/users")
                return ScriptedReply::json(200, answers.users);
            // The company prefix is 34 characters long, so its /card request becomes "/card". The
            // min matters for shorter paths: substr throws when the start lies past the end, while
            // here they become an empty string and reach the last return.
            const std::string path = request.path.substr(std::min(request.path.size(), company.size()));
            if (path == "/card")
                return answers.cardStatus == 200 ? ScriptedReply::json(200, answers.card)
                                                 : ScriptedReply::error(answers.cardStatus, "server.error");
            if (path == "/accounts")
                return ScriptedReply::json(200, answers.accounts);
            if (path == "/default-accounts")
                return answers.linksStatus == 200 ? ScriptedReply::json(200, answers.links)
                                                  : ScriptedReply::error(answers.linksStatus, "server.error");
            if (path == "/journals")
                return ScriptedReply::json(200, answers.journals);
            if (path == "/stock/vouchers")
                return ScriptedReply::json(200, answers.counts);
            if (path == "/cheques")
                return ScriptedReply::json(200, answers.cheques);
            if (path == "/vouchers/step")
                return ScriptedReply::json(200, answers.newestReceipt);
            if (path == "/accounts/ready-chart")
                return ScriptedReply::empty(204);
            if (path == "/user-defaults/mine")
                return ScriptedReply::json(200, R"({"userId":"u1"})");
            if (path == "/currency-settings")
                return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
            // Whatever has no answer of its own gets an empty list, so a probe without a script
            // finds nothing instead of failing.
            return ScriptedReply::json(200, "[]");
        });
    }

    // Counts exact matches of method and path and leaves the query out. The count runs over
    // everything the server has kept, so tests compare it with an earlier value or clear the
    // server first.
    size_t asked(const std::string &method, const std::string &path) const {
        size_t count = 0;
        for (const RecordedRequest &request : open.server.requests())
            if (request.method == method && request.path == company + path)
                ++count;
        return count;
    }

    // Waits up to five seconds for the running probe and reports whether it ended, so that a hang
    // becomes a failed assertion. It returns at once when nothing is running, so the probe must
    // have been started before the call.
    static bool settled(FirstStepsController &steps) {
        spinUntil([&steps] { return !steps.isBusy; }, 5000);
        return !steps.isBusy;
    }

    // Reads the marks from the view, as the user sees them. The names come in the order of
    // allSteps(), and the lists they are compared with must follow that order.
    static QStringList marked(const FirstStepsController &steps) {
        QStringList done;
        for (Step step : FirstStepsController::allSteps())
            if (steps.view()->markOf(step) == u"done")
                done.append(FirstStepsController::rawValue(step));
        return done;
    }
};

} // namespace

// One controller goes through all the phases: nearly right data that marks nothing, data that
// marks eight steps, a failing link request, a failing card, and a doubled refresh. Each phase
// builds on the answers left by the one before.
TEST_P(FirstStepsTest, EachProbeMarksWhatTheServerAndTheBooksShow) {
    // A card without tax number or letterhead, a chart without dotted codes, a group customer only.
    answers.set(&Answers::accounts, '[' + account("a1", "1", "customer", true) + "]");
    // One link alone is not enough; the step is done further down, once branchCash is there as
    // well.
    answers.set(&Answers::links, R"([{"key":"salesLocal","accountId":"a9"}])");
    auto books = open.books({u"journals.view"_s, u"accounts.view"_s});
    RecordingApp app(books);
    FirstStepsController steps(books);
    steps.app = &app;
    showWindow(&steps, QSize(1000, 760));
    ASSERT_TRUE(settled(steps));
    EXPECT_EQ(marked(steps), QStringList());
    // The journals are asked for the year's first day only; one voucher of one kind, page 1; one cheque.
    EXPECT_EQ(asked("GET", "/journals"), 1u);
    // The two requests are picked from the end of the list, so this also fixes the order: the
    // stock voucher count comes second to last and the cheques last.
    const std::vector<RecordedRequest> requests = open.server.requests();
    EXPECT_NE(requests.at(requests.size() - 2).query.find("kind=count"), std::string::npos);
    EXPECT_EQ(requests.back().path, company + "/cheques");
    EXPECT_EQ(requests.back().query, "sort=dueDate&page=1&pageSize=1");

    // A single Arabic letterhead line is enough to mark the card, although the tax number is still
    // missing.
    answers.set(&Answers::card,
                R"({"nameAr":"النور","requireApproval":false,"letterheadAr":["النور للتجارة"],)"
                R"("letterheadEn":[],"cashByDefault":false,"defaultTaxPercent":"16",)"
                R"("printsAddress":false,"printsTime":false})");
    // The added account has a dotted code and is a supplier that is not a group, so it satisfies
    // both the chart and the parties step. The group customer stays as it was.
    answers.set(&Answers::accounts, '[' + account("a1", "1", "customer", true) + "," +
                                        account("a2", "1.1", "supplier", false) + "]");
    answers.set(&Answers::links,
                R"([{"key":"salesLocal","accountId":"a9"},{"key":"branchCash","accountId":"a8"}])");
    // The voided entry comes first on purpose: a probe that looked only at the first item would
    // miss the posted one behind it.
    answers.set(
        &Answers::journals,
        R"({"totalCount":2,"items":[)"
        R"({"id":"j1","status":"voided","kind":"opening","date":"2025-01-01","number":1,"numberText":"1",)"
        R"("branchId":"b1","total":"10","author":"sam"},)"
        R"({"id":"j2","status":"posted","kind":"opening","date":"2025-01-01","number":2,)"
        R"("numberText":"2","branchId":"b1","total":"10","author":"sam"}]})");
    // The total is 1 while the items are empty, so the stock step has to go by the count.
    answers.set(&Answers::counts, R"({"totalCount":1,"totalAmount":"0","items":[]})");
    answers.set(
        &Answers::cheques,
        R"({"totalCount":1,"totalAmount":"5","items":[{"id":"q1","voucherId":"v1","direction":"issued",)"
        R"("state":"open","number":"7","dueDate":"2025-03-01","amount":"5",)"
        R"("party":{"id":"a2","code":"1.1","nameAr":"مورد"}}]})");
    // Shown again, as when the user comes back from a screen opened from it: probed again.
    steps.hide();
    steps.setVisible(true);
    ASSERT_TRUE(settled(steps));
    // The lists must be equal, so this also shows that steps such as Step::stores and Step::users
    // are still open.
    EXPECT_EQ(marked(steps), (QStringList{u"card"_s, u"chart"_s, u"links"_s, u"parties"_s, u"openingSheet"_s,
                                          u"openingJournal"_s, u"openingStock"_s, u"openingCheques"_s}));
    saveScreenshot(&steps, u"first-steps"_s);

    // A failing link request leaves only that step open.
    answers.linksStatus = 500;
    // The answers are otherwise unchanged, so of the eight marks only the links should go. The
    // failure is silent: the message stays empty.
    steps.reload();
    ASSERT_TRUE(settled(steps));
    EXPECT_FALSE(marked(steps).contains(u"links"_s));
    EXPECT_TRUE(marked(steps).contains(u"openingStock"_s));
    EXPECT_TRUE(steps.message->text().isEmpty());

    // A failing card leaves the card open, shows its error once and still marks every other step read.
    answers.cardStatus = 500;
    // Taken while the link request still fails. Seven marks are left at this point, and six are
    // expected once the card is removed.
    QStringList expected = marked(steps);
    expected.removeOne(u"card"_s);
    steps.reload();
    ASSERT_TRUE(settled(steps));
    EXPECT_EQ(marked(steps), expected);
    // The code "server.error" sent by the server is looked up among the texts with "error." in
    // front.
    EXPECT_EQ(steps.message->text(), kit::Texts::shared()(u"error.server.error"));

    // The refresh command twice in a row runs one probe.
    answers.cardStatus = 200;
    // Earlier probes have already asked for the card, so the check at the end counts from here.
    const size_t cards = asked("GET", "/card");
    const CommandList commands = steps.commands();
    EXPECT_TRUE(runCommand(commands, u"refresh"_s));
    // The first refresh is still running, so the command is refused and not queued.
    EXPECT_FALSE(runCommand(commands, u"refresh"_s));
    ASSERT_TRUE(settled(steps));
    EXPECT_EQ(asked("GET", "/card"), cards + 1);
}

TEST_P(FirstStepsTest, WithoutTheJournalsOrAYearTheOpeningStepsStayOpen) {
    // A posted opening entry is ready on the server, so a step that stays open shows that nobody
    // asked for it.
    answers.set(
        &Answers::journals,
        R"({"totalCount":1,"items":[{"id":"j2","status":"posted","kind":"opening","date":"2025-01-01",)"
        R"("number":2,"numberText":"2","branchId":"b1","total":"10","author":"sam"}]})");
    // These books may view journals but have no year, so there is no first day to ask for. The
    // books further down lack the permission instead, and both cases must send no request.
    auto yearless = open.books({u"journals.view"_s}, false, false);
    RecordingApp app(yearless);
    FirstStepsController steps(yearless);
    steps.app = &app;
    showWindow(&steps, QSize(1000, 760));
    ASSERT_TRUE(settled(steps));
    EXPECT_FALSE(marked(steps).contains(u"openingJournal"_s));
    EXPECT_EQ(asked("GET", "/journals"), 0u);
    // Its button says why and opens nothing.
    QTest::mouseClick(steps.view()->goButton(Step::openingJournal), Qt::LeftButton);
    EXPECT_EQ(steps.message->text(), kit::Texts::shared()(u"error.client.dateInvalid"));
    EXPECT_TRUE(app.calls.isEmpty());
    // The checklist leaves its tab like any top screen.
    QTest::keyClick(steps.view()->goButton(Step::openingJournal), Qt::Key_Escape);
    EXPECT_EQ(app.calls, QStringList{u"goBack"_s});

    FirstStepsController unpermitted(open.books());
    showWindow(&unpermitted, QSize(1000, 760));
    ASSERT_TRUE(settled(unpermitted));
    EXPECT_EQ(asked("GET", "/journals"), 0u);
}

// Keeps what the steps push, to look at it.
class KeepingApp : public RecordingApp {
public:
    using RecordingApp::RecordingApp;
    std::vector<std::unique_ptr<ScreenController>> pushed;
    // Takes ownership of the screen. The base class only notes the call, so without the unique_ptr
    // the screen would be lost and could not be examined.
    void push(ScreenController *screen) override {
        RecordingApp::push(screen);
        pushed.emplace_back(screen);
    }
};

// The real screens are built here, not replaced, so the permissions must cover journals, treasury
// and items. Each click adds one screen to the app, and the newest is checked.
TEST_P(FirstStepsTest, TheOpeningStepsStartANewOpeningEntryAndANewReceiptAndItemsOpenTheirList) {
    installSheetOpeners();
    auto books = open.books({u"journals.view"_s, u"journals.manage"_s, u"treasury.view"_s,
                             u"treasury.vouchers"_s, u"items.view"_s});
    KeepingApp app(books);
    FirstStepsController steps(books);
    steps.app = &app;
    showWindow(&steps, QSize(1000, 760));
    ASSERT_TRUE(settled(steps));

    QTest::mouseClick(steps.view()->goButton(Step::openingJournal), Qt::LeftButton);
    ASSERT_EQ(app.pushed.size(), 1u);
    // The cast gives null for any other kind of screen, and the assertion stops the test before
    // the pointer is used.
    auto *entry = qobject_cast<JournalEntryController *>(app.pushed.back().get());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->saved);
    EXPECT_FALSE(entry->loadsLastWhenShown);
    EXPECT_EQ(entry->draft.kind, Components::Schemas::EntryKind::opening);
    // The first day of the year is also the day the checklist asks the journals for, so an entry
    // saved with this date will mark the step.
    EXPECT_EQ(entry->draft.date, kit::Day::fromIso(u"2025-01-01"_s));

    QTest::mouseClick(steps.view()->goButton(Step::openingCheques), Qt::LeftButton);
    ASSERT_EQ(app.pushed.size(), 2u);
    auto *receipt = qobject_cast<VoucherController *>(app.pushed.back().get());
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->kind, Components::Schemas::VoucherKind::receipt);
    // The company has receipts: the step still starts a new one to type the cheques into.
    showWindow(receipt, QSize(1180, 760));
    // The receipt gets ready after it is shown, so the wait needs both: no request running and the
    // form open for typing.
    spinUntil([&] { return !receipt->isBusy && receipt->isEditing; }, 5000);
    settleEvents();
    EXPECT_FALSE(receipt->saved);
    EXPECT_TRUE(receipt->isEditing);
    // The server has a receipt ready, but the screen must not fetch it, or it would open a saved
    // voucher in place of a new one.
    EXPECT_EQ(asked("GET", "/vouchers/step"), 0u);
    saveScreenshot(receipt, u"first-steps-opening-cheques"_s);

    QTest::mouseClick(steps.view()->goButton(Step::items), Qt::LeftButton);
    ASSERT_EQ(app.pushed.size(), 3u);
    EXPECT_TRUE(qobject_cast<ItemListController *>(app.pushed.back().get()));
}

// The same button has two meanings, decided by what the last probe found: without dotted codes it
// sends the request for the ready chart, with them it opens the chart screen.
TEST_P(FirstStepsTest, TheChartButtonAddsTheReadyChartOrOpensTheChart) {
    auto manager = open.books({u"accounts.manage"_s});
    RecordingApp app(manager);
    FirstStepsController steps(manager);
    steps.app = &app;
    QList<Step> made;
    // The recording app takes no screen it is given, so the test keeps them.
    std::vector<std::unique_ptr<PlainScreen>> screens;
    // Replaces the real screens by plain ones and notes which step asked. The controller gets a
    // bare pointer, while the vector keeps ownership until the test ends.
    steps.makeScreen = [&made, &screens](Step step) {
        made.append(step);
        screens.push_back(std::make_unique<PlainScreen>());
        return screens.back().get();
    };
    showWindow(&steps, QSize(1000, 760));
    ASSERT_TRUE(settled(steps));
    const size_t cards = asked("GET", "/card");

    // No dotted code: the ready-made chart is added, then every step is probed again.
    answers.set(&Answers::accounts, '[' + account("a1", "1.1", "general", false) + "]");
    QTest::mouseClick(steps.view()->goButton(Step::chart), Qt::LeftButton);
    // Waiting for isBusy alone could end too early, as the new probe starts only after the chart
    // was added. A further card request shows that it has begun.
    spinUntil([&] { return asked("GET", "/card") > cards && !steps.isBusy; }, 5000);
    EXPECT_EQ(asked("POST", "/accounts/ready-chart"), 1u);
    EXPECT_EQ(asked("GET", "/card"), cards + 1);
    EXPECT_TRUE(marked(steps).contains(u"chart"_s));
    EXPECT_TRUE(made.isEmpty());

    // Now that the chart has dotted codes, the button opens the chart on this tab.
    QTest::mouseClick(steps.view()->goButton(Step::chart), Qt::LeftButton);
    EXPECT_EQ(made, QList<Step>{Step::chart});
    // One push in all: the first click sent a request and opened nothing.
    EXPECT_EQ(app.calls, QStringList{u"push"_s});
    QTest::mouseClick(steps.view()->goButton(Step::stores), Qt::LeftButton);
    EXPECT_EQ(made.last(), Step::stores);

    // Without the right to change accounts the button does nothing.
    auto clerk = open.books();
    FirstStepsController plain(clerk);
    showWindow(&plain, QSize(1000, 760));
    ASSERT_TRUE(settled(plain));
    QTest::mouseClick(plain.view()->goButton(Step::chart), Qt::LeftButton);
    settleEvents();
    // Still the one request made by the manager; the clerk's click added none.
    EXPECT_EQ(asked("POST", "/accounts/ready-chart"), 1u);
}

TEST_P(FirstStepsTest, TheUsersStepNeedsASecondUserAndAnAdministrator) {
    // A single user, who is the administrator, does not complete the step.
    const std::string user =
        R"({"id":"u1","username":"sam","displayName":"Sam","isActive":true,"isAdmin":true})";
    answers.set(&Answers::users, "[" + user + "]");
    auto admin = open.books({}, true);
    RecordingApp app(admin);
    FirstStepsController steps(admin);
    steps.app = &app;
    showWindow(&steps, QSize(1000, 760));
    ASSERT_TRUE(settled(steps));
    EXPECT_FALSE(marked(steps).contains(u"users"_s));

    // The same user twice is enough, so the step goes by the number of entries and does not
    // compare their ids.
    answers.set(&Answers::users, "[" + user + "," + user + "]");
    steps.reload();
    ASSERT_TRUE(settled(steps));
    EXPECT_TRUE(marked(steps).contains(u"users"_s));
    saveScreenshot(&steps, u"first-steps-users"_s);

    // Someone who does not administer the workspace never has the step done, and is not asked.
    auto member = open.books({}, false);
    RecordingApp memberApp(member);
    FirstStepsController memberSteps(member);
    memberSteps.app = &memberApp;
    // Removes the requests of the administrator's screen, which did ask for the users and would
    // fail the loop below.
    open.server.clear();
    showWindow(&memberSteps, QSize(1000, 760));
    ASSERT_TRUE(settled(memberSteps));
    EXPECT_FALSE(marked(memberSteps).contains(u"users"_s));
    for (const RecordedRequest &request : open.server.requests())
        EXPECT_NE(request.path, "/api/v1/workspaces/w1/users");
}

UI_BOTH_LANGUAGES(FirstStepsTest);
