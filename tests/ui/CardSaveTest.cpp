// A card's save on its way, the server's answer held until the test lets it go: keys typed meanwhile are
// not taken (nothing seems typed that the answer would then drop), and after a refusal they are again; a
// refusal that lands after a language switch shows on the copy the switch made; a close or a quit that
// waited for the save asks nothing over the lock and goes on once the program is unlocked.
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/company/CompanyController.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/salesreports/TaxRegistrationController.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "support/HeldReplies.h"
#include "ui/CardSupport.h"
#include "ui/HrSupport.h"
#include "ui/ReportSupport.h"
#include "ui/ShellTestSupport.h"
#include "ui/TreasurySupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

const std::string base = ReportBooks::base;

const std::string itemLists = R"([{"id":"u1","kind":"unit","number":"1","name":"Piece"}])";

std::string itemJson(const std::string &id, const std::string &code, const std::string &notes) {
    return R"({"id":")" + id + R"(","number":9,"version":1,"card":{"code":")" + code +
           R"(","name":"Nails","prices":{"purchase":"8","sale":"12","wholesale":"9","taxPercent":"16"},)"
           R"("kind":"ready","isActive":true,"measure":"piece","notes":")" +
           notes + R"("},"codes":[],"purchaseWithTax":"9.28","profitPercent":"50"})";
}

std::string assetJson(const std::string &id, const std::string &name) {
    return R"({"id":")" + id + R"(","number":6,"version":1,"card":{"code":"C-3","name":")" + name +
           R"(","purchaseDate":"2024-03-01","cost":"0"},"yearly":"0","monthly":"0","accumulated":"0","net":"0"})";
}

const char *laila =
    R"({"accountId":"e2","code":"3.2","nameAr":"ليلى حداد","nameEn":"Laila Haddad","version":1,"card":{}})";
const char *lailaSaved = R"({"accountId":"e2","code":"3.2","nameAr":"ليلى حداد","nameEn":"Laila Haddad",)"
                         R"("version":2,"card":{"phone":"0791"}})";

// Types into the field as the user does: a click into it, then the keys.
void typeAfterClick(QLineEdit *field, const QString &text) {
    QTest::mouseClick(field, Qt::LeftButton);
    typeText(field, text);
}

// The books of a company and the server's answers: the save (a create or an update below `path`) waits at
// the gate once it is shut.
class HeldSaves {
public:
    std::unique_ptr<ReportBooks> data;
    testing_support::ServerGate gate{true};
    std::atomic<bool> reached = false;

    ~HeldSaves() {
        gate.open();
        if (data)
            data->server.stop();
    }

    void open(ReportBooks::Setup setup) {
        data = std::make_unique<ReportBooks>(setup);
        data->onRequest([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            std::lock_guard lock(mutex);
            if (request.method != method || request.path != path)
                return std::nullopt;
            return testing_support::heldAt(reply, gate, reached);
        });
    }
    // The next save to the path is answered with the reply once the gate opens.
    void hold(std::string saveMethod, std::string savePath, ScriptedReply answer) {
        std::lock_guard lock(mutex);
        method = std::move(saveMethod);
        path = base + savePath;
        reply = std::move(answer);
        reached = false;
        gate.shut();
    }
    int saves() const { return requestsTo(*data, method, path); }

private:
    std::mutex mutex;
    std::string method;
    std::string path;
    ScriptedReply reply = ScriptedReply::empty(204);
};

// ---- the card kinds

struct CardKind {
    const char *name;
    std::string method, path; // the save
    std::string saved;        // its answer
    // Opens the card on the books, editing a record filled in; answers the field typed in during the save.
    ui::ScreenController *(*open)(HeldSaves &, ScreenStack &);
    QLineEdit *(*typedDuring)(ui::ScreenController *);
    // A choice pressed during the save: a check box, a segment or a drop-down.
    QWidget *(*clickedDuring)(ui::ScreenController *);
};

ui::ScreenController *showOn(ScreenStack &shell, ui::ScreenController *screen) {
    shell.push(screen);
    bindCommandKeys(*screen);
    showWindow(screen, {1100, 720});
    idle(*screen);
    return screen;
}

ui::ScreenController *openItem(HeldSaves &saves, ScreenStack &shell) {
    ReportBooks::Setup setup = ReportBooks::plain(true, {u"items.manage"_s, u"items.view"_s});
    saves.open(setup);
    saves.data->reply("GET " + base + "/item-lists", ScriptedReply::json(200, itemLists));
    saves.data->reply("GET " + base + "/items/next-code", ScriptedReply::json(200, R"({"code":"1002"})"));
    saves.data->reply("GET " + base + "/items/step", ScriptedReply::error(404, "notFound"));
    shell.books = saves.data->books;
    auto *card = new ui::ItemController(saves.data->books);
    showOn(shell, card);
    spinUntil([&] { return card->isEditing && card->codeField->text() == u"1002"_s; }, 3000);
    typeAfterClick(card->nameField, u"Nails"_s);
    typeAfterClick(card->sale, u"12"_s);
    typeAfterClick(card->notes, u"Box"_s);
    return card;
}

QLineEdit *itemNotes(ui::ScreenController *screen) {
    return static_cast<ui::ItemController *>(screen)->notes;
}

ui::ScreenController *openAsset(HeldSaves &saves, ScreenStack &shell) {
    saves.open(ReportBooks::plain(true, {u"assets.manage"_s, u"assets.view"_s}));
    saves.data->reply("GET " + base + "/assets/step", ScriptedReply::error(404, "notFound"));
    shell.books = saves.data->books;
    auto *card = new ui::AssetController(saves.data->books, std::nullopt);
    showOn(shell, card);
    EXPECT_TRUE(card->isEditing) << "an empty kind opens on a new asset";
    typeAfterClick(card->codeField, u"C-3"_s);
    typeAfterClick(card->boughtField, u"01032024"_s);
    typeAfterClick(card->nameField, u"Desk"_s);
    return card;
}

QLineEdit *assetName(ui::ScreenController *screen) {
    return static_cast<ui::AssetController *>(screen)->nameField;
}

QWidget *itemExempt(ui::ScreenController *screen) {
    return static_cast<ui::ItemController *>(screen)->exempt;
}

QWidget *assetSold(ui::ScreenController *screen) {
    return static_cast<ui::AssetController *>(screen)->sold;
}

QWidget *companyPrintsTime(ui::ScreenController *screen) {
    return static_cast<ui::CompanyController *>(screen)->view()->printsTime;
}

ui::ScreenController *openEmployee(HeldSaves &saves, ScreenStack &shell) {
    saves.open(staffCompany({u"employees.manage"_s}));
    saves.data->reply("GET " + base + "/employee-sections", ScriptedReply::json(200, "[]"));
    saves.data->reply("GET " + base + "/employees/e2", ScriptedReply::json(200, laila));
    shell.books = saves.data->books;
    ui::ScreenController *made =
        testing_support::run(ui::EmployeeController::opened(saves.data->books, u"e2"_s));
    auto *card = qobject_cast<ui::EmployeeController *>(made);
    EXPECT_TRUE(card);
    showOn(shell, card);
    EXPECT_TRUE(runCommand(card->commands(), u"edit"_s));
    testing_support::spinUntil([&] { return card->isEditing && !card->isBusy; }, 3000);
    typeAfterClick(fieldOf(*card, u"field.phone"_s)->lineEdit(), u"0791"_s);
    return card;
}

QLineEdit *employeePhone(ui::ScreenController *screen) {
    return fieldOf(*static_cast<ui::EmployeeController *>(screen), u"field.phone"_s)->lineEdit();
}

QWidget *employeeGender(ui::ScreenController *screen) {
    return fieldOf(*static_cast<ui::EmployeeController *>(screen), u"field.gender"_s)->comboBox();
}

const std::string companyCard =
    R"({"nameAr":"شركة النور","nameEn":"Al Noor","requireApproval":false,"letterheadAr":["شركة النور"],)"
    R"("letterheadEn":["Al Noor"],"cashByDefault":true,"defaultTaxPercent":"16","printsAddress":false,)"
    R"("printsTime":true,"phone":"065"})";

ui::ScreenController *openCompany(HeldSaves &saves, ScreenStack &shell) {
    saves.open(ReportBooks::plain(true, {u"company.settings"_s}));
    saves.data->reply("GET " + base + "/stock/settings",
                      ScriptedReply::json(200, R"({"costMethod":"average"})"));
    saves.data->reply("GET " + base + "/card", ScriptedReply::json(200, companyCard));
    saves.data->reply("GET " + base + "/logo", ScriptedReply::empty(404));
    shell.books = saves.data->books;
    auto *card = new ui::CompanyController(saves.data->books);
    showOn(shell, card);
    spinUntil([&] { return card->model->card.has_value() && !card->isBusy; }, 3000);
    typeAfterClick(card->view()->phone, u"065"_s);
    return card;
}

QLineEdit *companyPhone(ui::ScreenController *screen) {
    return static_cast<ui::CompanyController *>(screen)->view()->phone;
}

const std::string registration =
    R"({"taxpayer":"incomeTax","sellerName":"النور","taxNumber":"123","incomeSource":"77",)"
    R"("clientId":"cid","hasSecret":true,"startDate":"2026-01-01","sendsOnSave":true})";

ui::ScreenController *openRegistration(HeldSaves &saves, ScreenStack &shell) {
    saves.open(ReportBooks::plain(true, {u"invoices.register"_s}));
    saves.data->reply("GET " + base + "/electronic-invoices/registration",
                      ScriptedReply::json(200, R"({"registration":)" + registration + "}"));
    shell.books = saves.data->books;
    auto *screen = new ui::TaxRegistrationController(saves.data->books);
    showOn(shell, screen);
    spinUntil([&] { return screen->model->isLoaded && !screen->isBusy; }, 3000);
    typeAfterClick(screen->form()->sellerName, u"Co"_s);
    return screen;
}

QLineEdit *registrationSeller(ui::ScreenController *screen) {
    return static_cast<ui::TaxRegistrationController *>(screen)->form()->sellerName;
}

QWidget *registrationSends(ui::ScreenController *screen) {
    return static_cast<ui::TaxRegistrationController *>(screen)->form()->sendsOnSave;
}

const std::vector<CardKind> &cardKinds() {
    static const std::vector<CardKind> all = {
        {"item", "POST", "/items", itemJson("i9", "1002", "Box"), openItem, itemNotes, itemExempt},
        {"asset", "POST", "/assets", assetJson("s3", "Desk"), openAsset, assetName, assetSold},
        {"employee", "PUT", "/employees/e2", lailaSaved, openEmployee, employeePhone, employeeGender},
        {"company", "PUT", "/card", companyCard, openCompany, companyPhone, companyPrintsTime},
        {"registration", "PUT", "/electronic-invoices/registration", registration, openRegistration,
         registrationSeller, registrationSends},
    };
    return all;
}

class CardSaveTest : public BothLanguages {};
UI_BOTH_LANGUAGES(CardSaveTest);

} // namespace

// Keys typed while the save is on its way change nothing: the field shows what was saved, and the card
// reports nothing unsaved. After a refused save the same keys go in and count as unsaved.
TEST_P(CardSaveTest, KeysTypedWhileTheSaveIsOnItsWayAreNotTakenAndAfterARefusalTheyAre) {
    for (const CardKind &kind : cardKinds()) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (refused ? ", refused" : ", saved"));
            HeldSaves saves;
            ScreenStack shell;
            ui::ScreenController *card = kind.open(saves, shell);
            ASSERT_TRUE(card->hasUnsavedChanges());
            saves.hold(kind.method, kind.path,
                       refused ? ScriptedReply::error(422, "year.locked")
                               : ScriptedReply::json(200, kind.saved));
            QTest::keyClick(card, Qt::Key_S, Qt::ControlModifier);
            spinUntil([&] { return saves.reached.load(); }, 5000);
            ASSERT_TRUE(saves.reached) << "the save is on its way";
            QLineEdit *field = kind.typedDuring(card);
            const QString before = field->text();
            typeAfterClick(field, u"99"_s);
            EXPECT_EQ(field->text(), before) << "nothing typed seems taken";
            // A click on a choice is refused whole: nothing chosen, the focus left in the field.
            QWidget *choice = kind.clickedDuring(card);
            auto *box = qobject_cast<QComboBox *>(choice);
            auto *button = qobject_cast<QAbstractButton *>(choice);
            const auto shown = [&] { return box ? box->currentIndex() : int(button->isChecked()); };
            const int was = shown();
            // Through the window, as the window system brings it.
            QWidget *window = card->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              choice->mapTo(window, choice->rect().center()));
            EXPECT_EQ(card->window()->focusWidget(), field)
                << "the refused click leaves the focus where it was";
            EXPECT_EQ(shown(), was) << "no choice is taken";
            if (box && box->view()->isVisible())
                box->hidePopup();
            if (button) {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
                EXPECT_EQ(shown(), was) << "no choice is taken";
            }
            saveScreenshot(card, u"typed-during-save-"_s + QString::fromLatin1(kind.name));
            saves.gate.open();
            idle(*card);
            EXPECT_EQ(saves.saves(), 1);
            if (!refused) {
                // What was typed while the save was on its way lands once it has answered, as typed a moment
                // later: a card that goes on editing takes it, one shown as saved takes none.
                const bool editable = !field->isReadOnly() && field->isEnabled();
                EXPECT_EQ(field->text().contains(u"99"_s), editable);
                EXPECT_EQ(card->hasUnsavedChanges(), editable);
                continue;
            }
            EXPECT_TRUE(card->hasUnsavedChanges());
            // What was given while the save was on its way is refused beside the reason, not applied.
            EXPECT_TRUE(card->message->text().startsWith(errorText("year.locked")))
                << card->message->text().toStdString();
            EXPECT_TRUE(card->message->text().contains(errorText("client.givenWhileWaiting")));
            EXPECT_EQ(field->text(), before) << "the draft kept as it was";
            field->setFocus();
            field->end(false);
            typeText(field, u"7"_s);
            EXPECT_EQ(field->text(), before + u"7"_s) << "the refused card takes typing again";
        }
    }
}

// ---- the shell

namespace {

struct RefusedKind {
    const char *name;
    std::string path; // the create
    int status;
    const char *code;
    ui::ScreenController *(*make)(const std::shared_ptr<kit::CompanyBooks> &);
    void (*fill)(ui::ScreenController *);
    // The field the refusal is about, said beside it; none where it is said on the message line.
    QLineEdit *(*about)(ui::ScreenController *) = nullptr;
};

ui::ScreenController *newItem(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::ItemController(books);
}

QLineEdit *itemCode(ui::ScreenController *screen) {
    auto *card = qobject_cast<ui::ItemController *>(screen);
    return card ? card->codeField : nullptr;
}

void fillItem(ui::ScreenController *screen) {
    auto *card = static_cast<ui::ItemController *>(screen);
    spinUntil([&] { return card->isEditing && card->codeField->text() == u"1002"_s; }, 3000);
    typeAfterClick(card->nameField, u"Nails"_s);
    typeAfterClick(card->notes, u"Box"_s);
}

ui::ScreenController *newReceipt(const std::shared_ptr<kit::CompanyBooks> &books) {
    return new ui::VoucherController(books, S::VoucherKind::receipt);
}

void fillReceipt(ui::ScreenController *screen) {
    typeCashReceipt(*static_cast<ui::VoucherController *>(screen));
}

const std::vector<RefusedKind> &refusedKinds() {
    static const std::vector<RefusedKind> all = {
        {"item", "/items", 409, "item.codeTaken", newItem, fillItem, itemCode},
        {"receipt", "/vouchers", 422, "year.locked", newReceipt, fillReceipt},
    };
    return all;
}

// The shell over the company, its one tab showing a new record of the kind, filled in.
class ShellSaves : public HeldSaves {
public:
    QSettings settings{u"AccountingClientTests"_s, u"cardSave"_s};
    std::unique_ptr<ui::AppController> app;
    int ends = 0;

    ~ShellSaves() {
        gate.open();
        app.reset();
        settleEvents();
    }

    void start() {
        settings.clear();
        ReportBooks::Setup setup = ReportBooks::plain(
            true, {u"items.manage"_s, u"items.view"_s, u"treasury.vouchers"_s, u"reports.view"_s});
        setup.moreAccounts = customerAccount + bankAccount;
        open(setup);
        data->reply("GET " + base + "/item-lists", ScriptedReply::json(200, itemLists));
        data->reply("GET " + base + "/items/next-code", ScriptedReply::json(200, R"({"code":"1002"})"));
        data->reply("GET " + base + "/items/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + base + "/vouchers/step", ScriptedReply::error(404, "notFound"));
        data->reply("GET " + base + "/vouchers/next-number", ScriptedReply::json(200, "8"));
        data->reply("GET " + base + "/default-accounts",
                    ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                             R"({"key":"chequesInSafe","accountId":"a12"},)"
                                             R"({"key":"postDatedCheques","accountId":"a12"}])"));
        data->reply("GET " + base + "/accounts/p1/balance",
                    ScriptedReply::json(200, R"({"balance":"-250","creditLimit":"1000"})"));
        data->reply("GET " + base + "/accounts/p1/branches", ScriptedReply::json(200, "[]"));
        app = std::make_unique<ui::AppController>(&settings);
        app->endProgram = [this] { ++ends; };
        app->start();
        app->openCompany(data->books);
        spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
        app->main->resize(1240, 780);
        settleLayout(app->main);
    }
    ui::ScreenController *push(ui::ScreenController *screen) {
        app->push(screen, std::nullopt);
        spinUntil([&] { return !screen->isBusy; }, 5000);
        idle(*screen);
        return screen;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(app->main);
        QTest::keyClick(app->main, Qt::Key(key), modifiers);
    }
    // Ctrl+S, the server holding the answer until the gate opens.
    void saveHeld(const std::string &savePath, ScriptedReply answer) {
        hold("POST", savePath, std::move(answer));
        press(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return reached.load(); }, 5000);
    }
};

} // namespace

// The server refuses a save after the user switched the language: the copy in view keeps the draft, the
// unsaved mark and says why, in the new language.
TEST_P(CardSaveTest, ARefusalThatLandsAfterASwitchShowsOnTheCopyInView) {
    for (const RefusedKind &kind : refusedKinds()) {
        SCOPED_TRACE(kind.name);
        ShellSaves shell;
        shell.start();
        ui::ScreenController *screen = shell.push(kind.make(shell.data->books));
        kind.fill(screen);
        ASSERT_TRUE(screen->hasUnsavedChanges());
        shell.saveHeld(kind.path, ScriptedReply::error(kind.status, kind.code));
        ASSERT_TRUE(shell.reached) << "the save is on its way";
        const kit::Language before = kit::Texts::shared().language();
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(kit::Texts::shared().language(), before) << "the switch waits for the save's answer";
        shell.gate.open();
        spinUntil([&] { return shell.app->topScreen() && shell.app->topScreen() != screen; }, 5000);
        EXPECT_EQ(kit::Texts::shared().language(), before.other()) << "switched once the answer came";
        ui::ScreenController *copy = shell.app->topScreen();
        ASSERT_TRUE(copy && copy != screen) << "the copy in the new language took its place";
        idle(*copy);
        EXPECT_EQ(copy->layoutDirection(), ui::interfaceDirection());
        EXPECT_TRUE(copy->hasUnsavedChanges());
        if (kind.about) {
            // Beside the field it is about, which holds the keys.
            QLineEdit *field = kind.about(copy);
            ASSERT_TRUE(field);
            EXPECT_TRUE(field->hasFocus());
            const ui::Beside *beside = ui::Beside::of(field);
            ASSERT_TRUE(beside && beside->refusal())
                << "the message line says " << copy->message->text().toStdString();
            EXPECT_EQ(beside->label->text(), errorText(kind.code)) << "the refusal, in the new language";
            EXPECT_NE(copy->message->text(), errorText(kind.code)) << "said once";
        } else {
            EXPECT_EQ(copy->message->text(), errorText(kind.code)) << "the refusal, in the new language";
        }
        saveScreenshot(shell.app->main, u"refused-after-switch-"_s + QString::fromLatin1(kind.name));
        // One save went, and the language goes back for the next kind.
        EXPECT_EQ(shell.saves(), 1);
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before);
        ASSERT_EQ(kit::Texts::shared().language(), before);
    }
}

// Ctrl+W or Ctrl+Q while the save is on its way, then the lock: the refusal asks nothing over the lock view
// and the draft stays; unlocked, the close asks then, and Discard goes on with it.
TEST_P(CardSaveTest, ACloseOrQuitThatWaitedForARefusedSaveAsksOnlyOnceUnlocked) {
    for (const bool quits : {false, true}) {
        SCOPED_TRACE(quits ? "quit" : "close");
        ShellSaves shell;
        shell.start();
        // Two tabs, so that closing the item's tab takes it away.
        shell.app->newOwnTab();
        ui::ScreenController *screen = shell.push(newItem(shell.data->books));
        fillItem(screen);
        QPointer<ui::Tab> itemTab = shell.app->tab;
        const qsizetype tabs = shell.app->tabs.size();
        shell.saveHeld("/items", ScriptedReply::error(409, "item.codeTaken"));
        ASSERT_TRUE(shell.reached);
        shell.press(quits ? Qt::Key_Q : Qt::Key_W, Qt::ControlModifier);
        settleEvents();
        EXPECT_FALSE(shell_testing::shownAlert()) << "no question about a save on its way";
        shell.press(Qt::Key_F6);
        ASSERT_TRUE(shell.app->isLocked);
        shell.gate.open();
        spinUntil([&] { return !screen->isBusy; }, 5000);
        settleEvents();
        EXPECT_FALSE(shell_testing::shownAlert()) << "nothing is asked over the lock view";
        EXPECT_TRUE(shell.app->isLocked);
        EXPECT_EQ(shell.app->tabs.size(), tabs);
        EXPECT_EQ(shell.ends, 0);
        ASSERT_TRUE(itemTab && !itemTab->trail.isEmpty());
        EXPECT_EQ(itemTab->trail.last().screen, screen);
        EXPECT_TRUE(screen->hasUnsavedChanges()) << "the draft stays";
        saveScreenshot(shell.app->main, u"refused-while-locked-"_s + (quits ? u"quit"_s : u"close"_s));

        ASSERT_TRUE(testing_support::run(shell.app->unlock(u"secret"_s)));
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "unlocked, the close asks";
        EXPECT_EQ(question->messageLabel()->text(), screen->unsavedQuestion());
        QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
        if (quits) {
            spinUntil([&] { return shell.ends == 1; }, 5000);
            EXPECT_EQ(shell.ends, 1);
        } else {
            spinUntil([&] { return shell.app->tabs.size() == tabs - 1; }, 5000);
            EXPECT_EQ(shell.app->tabs.size(), tabs - 1);
        }
    }
}

// A question already open when F6 is pressed keeps the program unlocked: it is never answered behind the
// lock view.
TEST_P(CardSaveTest, TheLockWaitsForAnOpenQuestion) {
    ShellSaves shell;
    shell.start();
    ui::ScreenController *screen = shell.push(newItem(shell.data->books));
    fillItem(screen);
    shell.press(Qt::Key_W, Qt::ControlModifier);
    ui::Alert *question = shell_testing::waitForAlert();
    ASSERT_TRUE(question);
    shell.app->lock();
    EXPECT_FALSE(shell.app->isLocked);
    QTest::mouseClick(question->buttons().at(0), Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(screen->hasUnsavedChanges());
    shell.press(Qt::Key_F6);
    EXPECT_TRUE(shell.app->isLocked);
}
