// The keyboard after a day's work in the shell: a session the restarted server no longer knows, a log
// off it refuses, a log on that brings the tabs back, and the company card saved with a logo chosen in
// the file dialog and an option ticked. Tab and Return still move through the journal entry and the
// receipt voucher afterwards.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/company/CompanyController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "support/LoopbackServer.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QStyleOption>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

// A server that forgets every session when it restarts: old tokens meet "auth.sessionExpired", and so do
// their renewal and their log off.
class RestartingServer {
public:
    testing_support::LoopbackServer server;

    RestartingServer() {
        server.setHandler([this](const RecordedRequest &request) { return answer(request); });
    }
    // A request still in flight reads the members below the server, which go first.
    ~RestartingServer() { server.stop(); }

    void restart() {
        std::lock_guard lock(mutex);
        firstValid = issued + 1;
    }
    int cardSaves() const { return saves; }
    bool logoSaved() const { return logo; }

private:
    bool current(const RecordedRequest &request) const {
        const std::optional<std::string> bearer = request.header("Authorization");
        return bearer && bearer->rfind("Bearer a", 0) == 0 && std::stoi(bearer->substr(8)) >= firstValid;
    }

    ScriptedReply answer(const RecordedRequest &request) {
        std::lock_guard lock(mutex);
        const std::string &path = request.path;
        if (path == "/api/v1/auth/login") {
            ++issued;
            return ScriptedReply::json(200,
                                       R"({"accessToken":"a)" + std::to_string(issued) +
                                           R"(","expiresAt":"2100-01-01T00:00:00Z","refreshToken":"r"})");
        }
        if (!current(request))
            return ScriptedReply::error(401, "auth.sessionExpired");
        if (path == "/api/v1/auth/me")
            return ScriptedReply::json(200,
                                       R"({"id":"u1","username":"sam","displayName":"Sam","language":"ar",)"
                                       R"("isPlatformAdmin":false,"workspaces":[{"id":"w1","code":"W1",)"
                                       R"("name":"Noor","status":"ready","isAdmin":false}]})");
        if (path == "/api/v1/auth/logout")
            return ScriptedReply::empty(204);
        const std::string company = "/api/v1/workspaces/w1/companies";
        if (path == company)
            return ScriptedReply::json(
                200,
                R"([{"id":"c1","code":"01","nameAr":"شركة النور","nameEn":"Al Noor","baseCurrency":"JOD",)"
                R"("requireApproval":false,"permissions":["journals.view","journals.edit",)"
                R"("treasury.view","treasury.vouchers","company.settings","accounts.view"]}])");
        const std::string tail = path.rfind(company + "/c1", 0) == 0 ? path.substr(company.size() + 3) : "";
        if (tail == "/fiscal-years")
            return ScriptedReply::json(
                200, R"([{"id":"y1","name":"2026","startDate":"2026-01-01",)"
                     R"("endDate":"2026-12-31","isLocked":false,"isClosed":false,"periods":[]}])");
        if (tail == "/accounts")
            return ScriptedReply::json(
                200, R"([{"id":"a1","code":"1.1","nameAr":"الصندوق","type":"general","class":"assets",)"
                     R"("isGroup":false,"isActive":true}])");
        if (tail == "/branches")
            return ScriptedReply::json(200,
                                       R"([{"id":"b1","code":"01","nameAr":"الرئيسي","isActive":true}])");
        if (tail == "/card" && request.method == "PUT") {
            ++saves;
            return ScriptedReply::json(200, request.body);
        }
        if (tail == "/card")
            return ScriptedReply::json(200,
                                       R"({"nameAr":"شركة النور","requireApproval":false,"letterheadAr":[],)"
                                       R"("letterheadEn":[],"cashByDefault":false,"defaultTaxPercent":"16",)"
                                       R"("printsAddress":false,"printsTime":false})");
        if (tail == "/logo" && request.method == "PUT") {
            logo = true;
            return ScriptedReply::empty(204);
        }
        if (tail == "/logo" || tail.rfind("/journals", 0) == 0 || tail.rfind("/vouchers", 0) == 0 ||
            tail.rfind("/cheque", 0) == 0)
            return ScriptedReply::error(404, "notFound");
        if (tail == "/stock/settings")
            return ScriptedReply::json(200, R"({"costMethod":"average"})");
        if (tail == "/user-defaults/mine")
            return ScriptedReply::json(200, R"({"userId":"u1"})");
        if (tail == "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD","reportingCurrency":"JOD"})");
        return ScriptedReply::json(200, "[]");
    }

    mutable std::mutex mutex;
    int issued = 0;
    int firstValid = 1;
    std::atomic<int> saves = 0;
    std::atomic<bool> logo = false;
};

} // namespace

class KeyboardSequenceTest : public BothLanguages {
protected:
    RestartingServer server;
    QSettings settings{u"AccountingClientTests"_s, u"keyboardSequence"_s};
    std::unique_ptr<ui::AppController> app;

    void SetUp() override {
        BothLanguages::SetUp();
        settings.clear();
        ui::installSheetOpeners();
        app = std::make_unique<ui::AppController>(&settings);
    }
    void TearDown() override {
        app.reset();
        settleEvents();
        BothLanguages::TearDown();
    }

    void logOn() {
        ui::LoginView *view = nullptr;
        testing_support::spinUntil(
            [&] { return (view = app->plain ? app->plain->findChild<ui::LoginView *>() : nullptr); }, 3000);
        ASSERT_TRUE(view);
        view->serverField()->setText(server.server.url().toString());
        view->usernameField()->setText(u"sam"_s);
        view->passwordField()->setText(u"secret"_s);
        QTest::mouseClick(view->signInButton(), Qt::LeftButton);
        ui::CompanyPicker *picker = nullptr;
        testing_support::spinUntil(
            [&] {
                picker = app->plain ? app->plain->findChild<ui::CompanyPicker *>() : nullptr;
                return picker && !picker->isBusy() && picker->table()->rowCount() > 0;
            },
            5000);
        ASSERT_TRUE(picker);
        QTableWidget *table = picker->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(0, 0)).center());
        QTest::keyClick(table, Qt::Key_Return);
        testing_support::spinUntil([&] { return app->main && app->main->isVisible() && app->books; }, 5000);
        ASSERT_TRUE(app->main);
        settleEvents();
    }

    template <class Screen> Screen *top() const {
        return app->tab && !app->tab->trail.isEmpty()
                   ? qobject_cast<Screen *>(app->tab->trail.last().screen.data())
                   : nullptr;
    }

    // Where the window system delivers the keys: the focus of the main window.
    QWidget *focused() const { return app->main ? app->main->focusWidget() : nullptr; }
    void press(int key) {
        QWidget *target = focused();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key(key));
    }
};

TEST_P(KeyboardSequenceTest, TabAndReturnStillMoveAfterExpiryRefusedLogOffRestoredTabsAndACardSaved) {
    QTemporaryDir folder;
    const QString logo = folder.filePath(u"logo.png"_s);
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(logo));

    app->start();
    logOn();
    app->makeScreen(ui::ScreenKind::journal);
    testing_support::spinUntil([&] { return top<ui::JournalEntryController>() != nullptr; }, 3000);
    ASSERT_TRUE(top<ui::JournalEntryController>());
    settleScreen(*top<ui::JournalEntryController>()); // opened: its newest entry and number read
    app->saveTabs();

    // The server restarts: the next refresh says the session expired, and the log off is refused.
    server.restart();
    app->refreshTab(app->tab);
    app->runCommand(u"refresh"_s);
    testing_support::spinUntil(
        [&] { return top<ui::JournalEntryController>() && !top<ui::JournalEntryController>()->isBusy; },
        3000);
    app->runEntry(u"logoff"_s);
    testing_support::spinUntil([&] { return app->plain && app->plain->findChild<ui::LoginView *>(); }, 5000);

    // Logged on again, the journal comes back from the tab memory.
    logOn();
    testing_support::spinUntil([&] { return top<ui::JournalEntryController>() != nullptr; }, 5000);
    ASSERT_TRUE(top<ui::JournalEntryController>()) << "the remembered tab is back";
    settleScreen(*top<ui::JournalEntryController>());

    // The company card, over the journal: a logo through the file dialog, the approval option ticked by a
    // click, saved.
    auto *entry = top<ui::JournalEntryController>();
    auto *card = new ui::CompanyController(app->books);
    app->push(card, std::nullopt);
    testing_support::spinUntil([&] { return card->isBusy; }, 3000); // the card loads once shown
    testing_support::spinUntil([&] { return !card->isBusy; }, 5000);
    app->runCommand(u"chooseLogo"_s);
    QFileDialog *dialog = shownChild<QFileDialog>(*app->main);
    ASSERT_TRUE(dialog);
    dialog->setDirectory(folder.path());
    dialog->selectFile(logo);
    QTest::keyClick(dialog, Qt::Key_Return);
    testing_support::spinUntil([&] { return card->model->logo.has_value(); }, 3000);
    ASSERT_TRUE(card->model->logo);
    settleEvents();
    // The dialog is gone and the main window takes the keys again, but the application names no active
    // window: it heard of no activation since the dialog's (on a desktop, one it ignored while a popup
    // was open, or that never came for a window already active).
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    QCheckBox *approval = nullptr;
    for (QCheckBox *box : card->findChildren<QCheckBox *>())
        if (box->text() == kit::text(u"company.requireApproval"))
            approval = box;
    ASSERT_TRUE(approval);
    QStyleOptionButton option;
    option.initFrom(approval);
    QTest::mouseClick(
        approval, Qt::LeftButton, {},
        approval->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, approval).center());
    ASSERT_TRUE(approval->isChecked());
    app->runCommand(u"save"_s);
    testing_support::spinUntil([&] { return server.cardSaves() > 0 && !card->isBusy; }, 5000);
    EXPECT_TRUE(server.logoSaved());

    // Back on the journal: Tab leaves the number for the date, Return the date for the description.
    app->goBack();
    testing_support::spinUntil([&] { return top<ui::JournalEntryController>() == entry; }, 3000);
    ASSERT_EQ(top<ui::JournalEntryController>(), entry);
    settleEvents();
    entry->numberField->setFocus(Qt::MouseFocusReason); // a click into it
    ASSERT_EQ(focused(), entry->numberField);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), static_cast<QWidget *>(entry->dateField));
    typeText(focused(), u"01032026"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), entry->descriptionField);

    // And in a new receipt voucher on a tab of its own.
    app->select(app->newTab());
    app->makeScreen(ui::ScreenKind::receipts);
    testing_support::spinUntil(
        [&] { return top<ui::VoucherController>() && !top<ui::VoucherController>()->isBusy; }, 5000);
    auto *voucher = top<ui::VoucherController>();
    ASSERT_TRUE(voucher);
    settleEvents();
    QWidget *first = focused();
    ASSERT_TRUE(first && voucher->isAncestorOf(first));
    press(Qt::Key_Tab);
    // A read of its opening still on its way keeps the Tab until it has landed.
    testing_support::spinUntil([&] { return focused() != first; }, 3000);
    EXPECT_NE(focused(), first) << "Tab moves on in the voucher";

    // And in a cheque deposit: Return leaves the date for the bank.
    app->select(app->newTab());
    app->makeScreen(ui::ScreenKind::deposit);
    testing_support::spinUntil(
        [&] { return top<ui::ChequeOperationController>() && !top<ui::ChequeOperationController>()->isBusy; },
        5000);
    auto *deposit = top<ui::ChequeOperationController>();
    ASSERT_TRUE(deposit);
    settleEvents();
    deposit->dateField->setFocus(Qt::MouseFocusReason);
    // As after the dialog above: the main window takes the keys while no window is named active.
    QApplication::setActiveWindow(nullptr);
    settleEvents();
    ASSERT_EQ(focused(), static_cast<QWidget *>(deposit->dateField));
    typeText(focused(), u"01032026"_s);
    press(Qt::Key_Return);
    // The offered cheques may still be on their way (the screen is not busy while its number is read):
    // the date and the Return are then kept and given once they came.
    testing_support::spinUntil([&] { return focused() == deposit->accountField; }, 3000);
    EXPECT_EQ(focused(), static_cast<QWidget *>(deposit->accountField));
}

UI_BOTH_LANGUAGES(KeyboardSequenceTest);
