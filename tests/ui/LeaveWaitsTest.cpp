// A close that waits for a save on its way holds the one leave check: a second one meanwhile (the tab
// closed again, a return to a lower screen) changes nothing and says why on the top screen.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/shell/AppController.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"
#include "ui/JournalSupport.h"
#include "ui/StockSupport.h"

#include <QMainWindow>
#include <QSettings>
#include <QTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

// The save reply is held at a gate, so the test decides when the save ends and can press keys in
// between. Requests and replies otherwise run as usual through the controller and the test books.
class LeaveWaitsTest : public BothLanguages {
protected:
    // Stored settings outlive a run, hence the clear() in SetUp before the controller reads them.
    QSettings settings{u"AccountingClientTests"_s, u"leaveWaits"_s};
    std::unique_ptr<StockBooks> company;
    std::unique_ptr<ui::AppController> app;
    testing_support::ServerGate gate{false};
    std::atomic<bool> reached = false;

    void SetUp() override {
        BothLanguages::SetUp();
        settings.clear();
        ReportBooks::Setup setup = tradingCompany();
        setup.permissions += {u"journals.view"_s, u"journals.edit"_s};
        company = std::make_unique<StockBooks>(setup);
        company->answer(
            [this](const testing_support::RecordedRequest &request) -> std::optional<ScriptedReply> {
                // Only the POST that creates a journal entry is held; any other request gets
                // nullopt here, so loading the screen never waits at the gate.
                if (request.method != "POST" || request.path != stockBase + "/journals")
                    return std::nullopt;
                ScriptedReply answer = ScriptedReply::json(200, journalJson("j1", 1, "draft"));
                // Sets the flag before waiting at the gate, so a test can tell that the save has
                // arrived while its reply is still held back.
                answer.held = [this] {
                    reached = true;
                    gate.pass();
                };
                return answer;
            });
    }
    void TearDown() override {
        // The gate opens first because a failed ASSERT can leave the test with the reply still
        // held. The controller then goes before the books it works on, with pending events run in
        // between.
        gate.open();
        app.reset();
        settleEvents();
        company.reset();
        BothLanguages::TearDown();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(app->main);
        QTest::keyClick(app->main, Qt::Key(key), modifiers);
    }
};
UI_BOTH_LANGUAGES(LeaveWaitsTest);

TEST_P(LeaveWaitsTest, ASecondLeaveCheckWhileACloseWaitsForASaveSaysWhy) {
    app = std::make_unique<ui::AppController>(&settings);
    app->endProgram = [] {};
    app->start();
    app->openCompany(company->data.books);
    spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
    app->main->resize(1240, 780);
    settleLayout(app->main);
    auto *entry = new ui::JournalEntryController(company->data.books);
    app->push(entry, std::nullopt);
    spinUntil([&] { return !entry->isBusy; }, 5000);
    idle(*entry);
    const QList<S::AccountInfo> accounts = entry->books->accounts();
    // The lines mirror each other, 250 against 0 and 0 against 250, so the entry balances. They
    // are written straight into the draft, hence the refreshFields() that follows.
    entry->draft.lines = {draftLine(accounts, "a21", "250", "0"), draftLine(accounts, "a11", "0", "250")};
    entry->refreshFields();
    QTest::mouseClick(entry->descriptionField, Qt::LeftButton);
    typeText(entry->descriptionField, u"March"_s);

    press(Qt::Key_S, Qt::ControlModifier);
    // Without this wait the first Ctrl+W could come before the save is on its way, and the close
    // would have nothing to wait for.
    spinUntil([&] { return reached.load(); }, 5000);
    ASSERT_TRUE(reached) << "the save is on its way";
    press(Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    ASSERT_EQ(app->topScreen(), entry) << "the close waits for the save";
    press(Qt::Key_W, Qt::ControlModifier);
    settleEvents();
    EXPECT_EQ(app->topScreen(), entry);
    EXPECT_EQ(entry->message->text(), kit::Texts::shared().error(kit::ServerError(u"client.leaveWaits"_s)));
    saveScreenshot(app->main, u"leave-waits"_s);

    gate.open();
    // The tab is checked before its trail on each poll, as it may be null.
    spinUntil([&] { return app->tab && app->tab->trail.isEmpty(); }, 5000);
    EXPECT_TRUE(app->tab && app->tab->trail.isEmpty()) << "the first close ends once the save did";
}
