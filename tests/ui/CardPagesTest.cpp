// The cards of several pages over the whole shell, with the user's own clicks and keys: what is typed on one
// page is sent with what is typed on another after its page tab is clicked, a page tab leaves the keys on the
// card, on the page chosen, never on the trail's Back, the page keys reach every page, and a page shown
// again has the keys where the user left them.
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/frame/ScreenKind.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/FitSupport.h"
#include "ui/ReportSupport.h"
#include "ui/ShellSupport.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using ui::CardBase;
using ui::CardField;
using ui::ScreenKind;

namespace {

const std::string employee =
    R"({"accountId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil","version":4,"cardId":"k1",)"
    R"("card":{"address":"Old street","jobTitle":"Clerk","pay":{"salary":"850","bank":"Old bank"},)"
    R"("qualifications":[{"institute":"Yarmouk"},{"institute":"Mutah"},{"institute":"Hashemite"}]}})";
const std::string customer =
    R"({"id":"c1","number":1,"version":1,"name":"Sami",)"
    R"("motorcycles":[{"id":"m2","modelName":"Alpha","plate":"X2","vin":"VIN2BBB"}]})";
const std::string jobCard =
    R"({"id":"j1","number":17,"version":1,"staff":"Lina","customer":)" + customer +
    R"(,)"
    R"("motorcycleId":"m2","type":"warranty","receivedOn":"2026-01-10","isFinished":false,"cost":"0",)"
    R"("note1":"Old note","condition1":"Old condition","plan":{"tire":"front","engineOil":"Old oil"},)"
    R"("parts":[],"total":"0"})";

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

class CardPagesTest : public ShellFixture {
protected:
    CardPagesTest() : ShellFixture(u"cardPages"_s) {}

    // Shut, it holds the company's answers back.
    std::shared_ptr<testing_support::ServerGate> answers = std::make_shared<testing_support::ServerGate>();

    void SetUp() override {
        ShellFixture::SetUp();
        server.companyHeld = [gate = answers](const testing_support::RecordedRequest &) { gate->pass(); };
        server.grant(everyPermission().insert(1, R"("employees.manage","maintenance.manage",)"));
        server.accounts = R"([{"id":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
                          R"("type":"employee","class":"liabilities","isGroup":false,"isActive":true}])";
        server.companyReplies["/employees/e1"] = employee;
        server.companyReplies["/job-cards/step"] = jobCard;
        server.companyReplies["/job-cards/j1"] = jobCard;
        server.companyReplies["/workshop-customers"] = "[" + customer + "]";
        openCompany();
        app->main->resize(900, 560);
        settleEvents();
    }

    // The card of the kind in a tab of its own, its last stored record shown.
    CardBase *open(ScreenKind kind) {
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        if (!screen) {
            testing_support::spinUntil([&] { return app->topScreen() != nullptr; }, 3000);
            screen = app->topScreen();
        }
        auto *card = qobject_cast<CardBase *>(screen);
        if (!card)
            return nullptr;
        const auto shown = [card] {
            const std::optional<ui::Command> edit = command(*card, u"edit"_s);
            return edit && edit->isEnabled();
        };
        settleScreen(*card);
        // The employee card opens on none: the user steps to the last.
        if (!shown())
            runByKey(*card, u"last"_s);
        testing_support::spinUntil(shown, 5000);
        settleScreen(*card);
        return card;
    }

    QLineEdit *line(CardBase &card, const QString &label) {
        for (CardField *field : card.allFields())
            if (field->label == label)
                return field->lineEdit();
        return nullptr;
    }

    void clickPage(CardBase &card, int page) {
        QTest::mouseClick(card.tabs, Qt::LeftButton, {}, card.tabs->tabRect(page).center());
        settleEvents();
    }

    // The command's key pressed where the keys are.
    void runByKey(CardBase &card, const QString &id) {
        const std::optional<QKeySequence> keys = enabledKey(&card, id);
        ASSERT_TRUE(keys) << id.toStdString();
        QApplication::setActiveWindow(app->main);
        pressKeys(app->main, *keys);
        settleEvents();
    }

    // The body of the last request of the method to the path's end, as compact JSON.
    std::string lastBody(const std::string &method, const std::string &pathEnd) {
        std::string body;
        for (const testing_support::RecordedRequest &request : server.server.requests())
            if (request.method == method && endsWith(request.path, pathEnd))
                body = request.body;
        return QJsonDocument::fromJson(QByteArray::fromStdString(body))
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }

    // The key with Ctrl where the keys are, as the keyboard gives it.
    void pressWithCtrl(Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : app->main, key, Qt::ControlModifier);
        settleEvents();
    }

    // Whether the keys are in the card, on the page in view.
    static bool keysOnPage(const CardBase &card, int page) {
        QWidget *focus = QApplication::focusWidget();
        return focus && card.pageViews[page]->isAncestorOf(focus) && focus->isVisible();
    }
};
UI_BOTH_LANGUAGES(CardPagesTest);

// Typed on one page with no Tab, a page tab clicked, a field of the other page edited and left with Tab, then
// Ctrl+S: the request carries both, and the first page still shows what was typed there.
TEST_P(CardPagesTest, WhatIsTypedOnOnePageIsSentWithWhatIsTypedOnAnother) {
    struct Case {
        ScreenKind kind;
        int firstPage;
        QString first;
        QString firstTyped;
        int secondPage;
        QString second;
        QString secondTyped;
        std::string path;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {ScreenKind::employee,
         0,
         u"field.address"_s,
         u"Riyadh King Fahd Road"_s,
         1,
         u"field.technicalAllowance"_s,
         u"650"_s,
         "/employees/e1",
         {R"("address":"Riyadh King Fahd Road")", R"("technicalAllowance":"650")"}},
        {ScreenKind::employee,
         0,
         u"field.jobTitle"_s,
         u"Chief accountant"_s,
         1,
         u"field.bank"_s,
         u"Arab Bank"_s,
         "/employees/e1",
         {R"("jobTitle":"Chief accountant")", R"("bank":"Arab Bank")"}},
        {ScreenKind::employee,
         1,
         u"field.bank"_s,
         u"Housing Bank"_s,
         0,
         u"field.phone"_s,
         u"0791234567"_s,
         "/employees/e1",
         {R"("bank":"Housing Bank")", R"("phone":"0791234567")"}},
        {ScreenKind::jobCard,
         0,
         u"job.note"_s,
         u"Brakes squeak"_s,
         1,
         u"jobPlan.engineOil"_s,
         u"change"_s,
         "/job-cards/j1",
         {R"("note1":"Brakes squeak")", R"("engineOil":"change")"}},
        {ScreenKind::jobCard,
         1,
         u"jobPlan.tire"_s,
         u"rear worn"_s,
         0,
         u"job.condition"_s,
         u"scratched"_s,
         "/job-cards/j1",
         {R"("tire":"rear worn")", R"("condition1":"scratched")"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " then " + c.second.toStdString());
        CardBase *card = open(c.kind);
        ASSERT_TRUE(card);
        runByKey(*card, u"edit"_s);
        ASSERT_TRUE(card->isEditing);
        if (card->tabs->currentIndex() != c.firstPage)
            clickPage(*card, c.firstPage);
        QLineEdit *first = line(*card, c.first);
        QLineEdit *second = line(*card, c.second);
        ASSERT_TRUE(first && second);
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first, c.firstTyped);
        clickPage(*card, c.secondPage);
        ASSERT_TRUE(card->pageViews[c.secondPage]->isVisible());
        QTest::mouseDClick(second, Qt::LeftButton);
        QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(second, c.secondTyped);
        QTest::keyClick(second, Qt::Key_Tab);
        settleEvents();
        EXPECT_EQ(first->text(), c.firstTyped) << "the other page shows the draft's value again";
        const size_t before = server.server.requestCount();
        pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::Key_S));
        testing_support::spinUntil([&] { return server.server.requestCount() > before && !card->isBusy; },
                                   5000);
        const std::string body = lastBody("PUT", c.path);
        ASSERT_FALSE(body.empty()) << "nothing was saved";
        for (const std::string &value : c.sent)
            EXPECT_NE(body.find(value), std::string::npos) << value << " is not in " << body;
    }
}

// A page tab clicked leaves the keys on the page chosen: its first field, or where the user was on it; a
// Space or Return typed next stays on the card, which the trail's Back would leave.
TEST_P(CardPagesTest, APageTabLeavesTheKeysOnThePageChosen) {
    struct Case {
        ScreenKind kind;
        QString firstOfSecond; // the first field of the second page
        QString elsewhere;     // a field of the second page further on
        QString firstOfFirst;
    };
    const std::vector<Case> cases = {
        {ScreenKind::employee, u"field.salary"_s, u"field.technicalAllowance"_s, u"field.birthDate"_s},
        {ScreenKind::jobCard, u"jobPlan.engineOil"_s, u"jobPlan.tire"_s, u"job.receivedOn"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firstOfSecond.toStdString());
        QPointer<CardBase> card = open(c.kind);
        ASSERT_TRUE(card);
        // A key typed where the keys are leaves the card where it is.
        const auto stays = [&](Qt::Key key) {
            pressKeys(app->main, QKeySequence(key));
            settleEvents();
            return card && app->topScreen() == card.data() && app->tab->trail.size() == 1;
        };
        // Shown, not edited: the keys go to the page's first field.
        clickPage(*card, 1);
        EXPECT_TRUE(keysOnPage(*card, 1));
        EXPECT_EQ(QApplication::focusWidget(), line(*card, c.firstOfSecond));
        saveScreenshot(app->main, u"card-pages-"_s + ui::rawValue(c.kind) + u"-second"_s);
        ASSERT_TRUE(stays(Qt::Key_Space)) << "Space went back";
        ASSERT_TRUE(stays(Qt::Key_Return)) << "Return went back";
        // Edited: the first field of a page not yet visited, then where the user was on it.
        clickPage(*card, 0);
        runByKey(*card, u"edit"_s);
        ASSERT_TRUE(card->isEditing);
        QTest::mouseClick(line(*card, c.firstOfFirst), Qt::LeftButton);
        clickPage(*card, 1);
        EXPECT_TRUE(keysOnPage(*card, 1));
        QTest::mouseClick(line(*card, c.elsewhere), Qt::LeftButton);
        clickPage(*card, 0);
        EXPECT_TRUE(keysOnPage(*card, 0));
        EXPECT_EQ(QApplication::focusWidget(), line(*card, c.firstOfFirst));
        ASSERT_TRUE(stays(Qt::Key_Space)) << "Space went back";
        clickPage(*card, 1);
        EXPECT_EQ(QApplication::focusWidget(), line(*card, c.elsewhere));
        ASSERT_TRUE(stays(Qt::Key_Return)) << "Return went back";
        EXPECT_TRUE(keysOnPage(*card, 1)) << "Return moves on within the page";
    }
}

// A card opens with the keys in its first field, shown and not edited as well as new: the page keys typed
// at once turn its pages, Tab goes on to its next field.
TEST_P(CardPagesTest, ACardOpensWithTheKeysInItsFirstField) {
    const std::vector<std::pair<ScreenKind, QString>> cases = {{ScreenKind::employee, u"field.birthDate"_s},
                                                               {ScreenKind::jobCard, u"job.receivedOn"_s}};
    for (const auto &[kind, first] : cases) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        CardBase *card = open(kind);
        ASSERT_TRUE(card);
        ASSERT_FALSE(card->isEditing);
        EXPECT_EQ(QApplication::focusWidget(), line(*card, first));
        saveScreenshot(app->main, u"card-opened-"_s + ui::rawValue(kind));
        pressWithCtrl(Qt::Key_PageDown);
        EXPECT_EQ(card->tabs->currentIndex(), 1) << "the page keys went nowhere";
        EXPECT_TRUE(keysOnPage(*card, 1));
        pressWithCtrl(Qt::Key_PageUp);
        EXPECT_EQ(QApplication::focusWidget(), line(*card, first));
    }
}

// Ctrl+PageDown and Ctrl+PageUp turn the pages round the row from wherever the keys are on the card (a
// field, a choice, a page of lines), in reading order as a tab widget's keys do: leftwards in Arabic. A
// choice keeps its value, a table its line. Ctrl+Tab stays the window's: the next tab, the page staying.
TEST_P(CardPagesTest, ThePageKeysReachEveryPageFromWhereverTheKeysAre) {
    for (const ScreenKind kind : {ScreenKind::employee, ScreenKind::jobCard}) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        CardBase *card = open(kind);
        ASSERT_TRUE(card);
        runByKey(*card, u"edit"_s);
        ASSERT_TRUE(card->isEditing);
        const int count = card->tabs->count();
        ASSERT_GE(count, 2);
        for (int step = 1; step <= count; ++step) {
            const int before = card->tabs->currentIndex();
            auto *table = qobject_cast<QTableView *>(QApplication::focusWidget());
            const QModelIndex line = table ? table->currentIndex() : QModelIndex();
            pressWithCtrl(Qt::Key_PageDown);
            const int page = step % count;
            ASSERT_EQ(card->tabs->currentIndex(), page) << "Ctrl+PageDown from page " << before;
            if (table) {
                EXPECT_EQ(table->currentIndex(), line) << "the table paged";
            }
            EXPECT_TRUE(keysOnPage(*card, page));
            if (page != 0) {
                const int was = card->tabs->tabRect(before).center().x();
                const int now = card->tabs->tabRect(page).center().x();
                EXPECT_TRUE(arabic() ? now < was : now > was) << "the next page in reading order";
            }
            if (kind == ScreenKind::employee && page == 2) {
                auto *lines = qobject_cast<QTableView *>(QApplication::focusWidget());
                ASSERT_TRUE(lines) << "a page of lines";
                EXPECT_GE(lines->model()->rowCount(), 3);
            }
            saveScreenshot(app->main,
                           u"card-pages-keys-"_s + ui::rawValue(kind) + u'-' + QString::number(page));
        }
        for (int step = 1; step <= count; ++step) {
            pressWithCtrl(Qt::Key_PageUp);
            const int page = (count - step) % count;
            ASSERT_EQ(card->tabs->currentIndex(), page) << "Ctrl+PageUp";
            EXPECT_TRUE(keysOnPage(*card, page));
        }
        // From a choice, which would step its value with the key.
        auto *choice = card->pageViews[0]->findChild<QComboBox *>();
        ASSERT_TRUE(choice);
        const int chosen = choice->currentIndex();
        QTest::mouseClick(choice, Qt::LeftButton);
        settleEvents();
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        settleEvents();
        ASSERT_EQ(QApplication::focusWidget(), choice);
        pressWithCtrl(Qt::Key_PageDown);
        EXPECT_EQ(card->tabs->currentIndex(), 1);
        EXPECT_EQ(choice->currentIndex(), chosen) << "the choice stepped";
        // Ctrl+Tab: the window's next tab.
        ui::Tab *const shown = app->tab;
        if (app->tabs.size() < 2)
            app->newTab();
        pressWithCtrl(Qt::Key_Tab);
        EXPECT_NE(app->tab, shown) << "Ctrl+Tab shows the window's next tab";
        EXPECT_EQ(card->tabs->currentIndex(), 1);
        app->select(shown);
        settleEvents();
    }
}

// A page shown again has the keys where the user left them on it, however the user left it and came back
// (its page tab, the page keys): the next key goes in at the caret, or over the selection, never over the
// whole text; the save sends what that typing made.
TEST_P(CardPagesTest, APageShownAgainHasTheCaretAndSelectionWhereTheUserLeftThem) {
    enum class Place { click, caret, selection };
    struct Case {
        ScreenKind kind;
        QString field;
        std::string wire;
        Place place;
        bool byKeys;
        std::string path;
    };
    const std::vector<Case> cases = {
        {ScreenKind::employee, u"field.address"_s, "address", Place::click, false, "/employees/e1"},
        {ScreenKind::employee, u"field.address"_s, "address", Place::caret, true, "/employees/e1"},
        {ScreenKind::employee, u"field.jobTitle"_s, "jobTitle", Place::selection, false, "/employees/e1"},
        {ScreenKind::jobCard, u"job.note"_s, "note1", Place::selection, true, "/job-cards/j1"},
        {ScreenKind::jobCard, u"jobPlan.engineOil"_s, "engineOil", Place::caret, false, "/job-cards/j1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString() + (c.byKeys ? " by keys" : " by clicks"));
        CardBase *card = open(c.kind);
        ASSERT_TRUE(card);
        runByKey(*card, u"edit"_s);
        ASSERT_TRUE(card->isEditing);
        QLineEdit *field = line(*card, c.field);
        ASSERT_TRUE(field);
        const int page = card->pageOf(card->fieldFor(field));
        if (card->tabs->currentIndex() != page)
            clickPage(*card, page);
        QTest::mouseClick(field, Qt::LeftButton);
        // Towards the text's end, whichever way it runs.
        const Qt::Key onwards = field->text().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
        if (c.place != Place::click) {
            QTest::keyClick(field, Qt::Key_Home);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(field, onwards,
                                c.place == Place::selection ? Qt::ShiftModifier : Qt::NoModifier);
        }
        const QString text = field->text();
        const int caret = field->cursorPosition(), start = field->selectionStart();
        const int selected = int(field->selectedText().size());
        ASSERT_LT(selected, text.size()) << "the whole text selected";
        const QString expected =
            selected > 0 ? QString(text).replace(start, selected, u"Q"_s) : QString(text).insert(caret, u'Q');
        const int other = (page + 1) % card->tabs->count();
        if (c.byKeys)
            pressWithCtrl(Qt::Key_PageDown);
        else
            clickPage(*card, other);
        ASSERT_EQ(card->tabs->currentIndex(), other);
        if (c.byKeys)
            pressWithCtrl(Qt::Key_PageUp);
        else
            clickPage(*card, page);
        ASSERT_EQ(card->tabs->currentIndex(), page);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->cursorPosition(), caret);
        EXPECT_EQ(field->selectionStart(), start);
        EXPECT_EQ(int(field->selectedText().size()), selected);
        QTest::keyClicks(field, u"Q"_s);
        EXPECT_EQ(field->text(), expected);
        const size_t before = server.server.requestCount();
        pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::Key_S));
        testing_support::spinUntil([&] { return server.server.requestCount() > before && !card->isBusy; },
                                   5000);
        const std::string body = lastBody("PUT", c.path);
        const std::string sent = "\"" + c.wire + "\":\"" + expected.toStdString() + "\"";
        EXPECT_NE(body.find(sent), std::string::npos) << sent << " is not in " << body;
    }
}

// The page keys given while the save is on its way turn the page, and the save sends what was typed.
TEST_P(CardPagesTest, ThePageKeysWhileTheSaveIsOnItsWayTurnThePage) {
    const auto letGo = qScopeGuard([this] { answers->open(); }); // a failed check leaves nothing held
    CardBase *card = open(ScreenKind::employee);
    ASSERT_TRUE(card);
    runByKey(*card, u"edit"_s);
    QLineEdit *address = line(*card, u"field.address"_s);
    ASSERT_TRUE(address);
    QTest::mouseClick(address, Qt::LeftButton);
    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(address, u"Gardens"_s);
    answers->shut();
    const size_t before = server.server.requestCount();
    pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::Key_S));
    testing_support::spinUntil([&] { return answers->held() > 0; }, 3000);
    ASSERT_GT(answers->held(), 0);
    pressWithCtrl(Qt::Key_PageDown);
    answers->open();
    // The key given while the save is on its way turns the page once it has answered, as a moment later.
    testing_support::spinUntil(
        [&] {
            return server.server.requestCount() > before && !card->isBusy && !ui::InputGate::keeps(*card);
        },
        5000);
    settleEvents();
    EXPECT_EQ(card->tabs->currentIndex(), 1);
    EXPECT_NE(lastBody("PUT", "/employees/e1").find(R"("address":"Gardens")"), std::string::npos);
}

// While a step is on its way: Edit, the Pay tab clicked, then a click where the Pay page shows Account number
// (a field of the first page stands there while the step waits) and typing. Once the step has landed, the
// typing is in Account number, as it is when each gesture is given on an idle card.
TEST_P(CardPagesTest, AClickOnThePageATabKeptBeforeItChoseLandsOnThatPage) {
    const auto letGo = qScopeGuard([this] { answers->open(); }); // a failed check leaves nothing held
    CardBase *card = open(ScreenKind::employee);
    ASSERT_TRUE(card);
    QLineEdit *account = line(*card, u"field.accountNumber"_s);
    ASSERT_TRUE(account);
    clickPage(*card, 1);
    const QPoint accountAt = account->mapTo(app->main, account->rect().center());
    clickPage(*card, 0);
    ASSERT_FALSE(account->isVisible());
    // Through the window, as the window system gives a click.
    const auto clickAt = [&](QPoint at) {
        QTest::mouseClick(app->main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    };
    answers->shut();
    pressKeys(app->main, QKeySequence(Qt::ALT | Qt::Key_Home));
    testing_support::spinUntil([&] { return answers->held() > 0; }, 3000);
    ASSERT_GT(answers->held(), 0);
    pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::Key_E));
    clickAt(card->tabs->mapTo(app->main, card->tabs->tabRect(1).center()));
    clickAt(accountAt);
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : app->main, u"ACC-77"_s);
    answers->open();
    testing_support::spinUntil([&] { return !card->isBusy && !ui::InputGate::keeps(*card); }, 5000);
    settleEvents();
    EXPECT_TRUE(card->isEditing);
    EXPECT_EQ(card->tabs->currentIndex(), 1);
    EXPECT_EQ(account->text(), u"ACC-77"_s);
    EXPECT_EQ(QApplication::focusWidget(), account);
    EXPECT_EQ(line(*card, u"field.salary"_s)->text(), u"850.000"_s);
    saveScreenshot(app->main, u"card-pages-kept-click"_s);
}

// The keys in a field of the card shown (read only until Edit), the field claiming Ctrl+E as a line edit does
// on X11 (the line's end): Ctrl+E edits the card, as it does where no field claims it; given while a step is
// on its way, once the step has landed.
TEST_P(CardPagesTest, EditsKeyFromAFieldOfTheCardShownEditsIt) {
    // What X11's key scheme gives every line edit, which the offscreen platform's does not.
    struct ClaimsLinesEnd : QObject {
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::ShortcutOverride) {
                const auto *key = static_cast<QKeyEvent *>(event);
                if (key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier)
                    event->accept();
            }
            return false;
        }
    };
    const auto letGo = qScopeGuard([this] { answers->open(); }); // a failed check leaves nothing held
    for (const bool quickly : {false, true}) {
        SCOPED_TRACE(quickly ? "during a step" : "on an idle card");
        CardBase *card = open(ScreenKind::employee);
        ASSERT_TRUE(card);
        QLineEdit *address = line(*card, u"field.address"_s);
        ASSERT_TRUE(address);
        ClaimsLinesEnd claims;
        address->installEventFilter(&claims);
        QTest::mouseClick(address, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), address);
        if (quickly) {
            answers->shut();
            pressKeys(app->main, QKeySequence(Qt::ALT | Qt::Key_Home));
            testing_support::spinUntil([&] { return answers->held() > 0; }, 3000);
            ASSERT_GT(answers->held(), 0);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        answers->open();
        testing_support::spinUntil([&] { return !card->isBusy && !ui::InputGate::keeps(*card); }, 5000);
        settleEvents();
        EXPECT_TRUE(card->isEditing);
        saveScreenshot(app->main, u"card-pages-edit-from-a-field"_s + (quickly ? u"-quickly"_s : u""_s));
        address->removeEventFilter(&claims);
        pressKeys(app->main, QKeySequence(Qt::Key_Escape));
        testing_support::spinUntil([&] { return !card->isEditing; }, 3000);
        ASSERT_FALSE(card->isEditing);
    }
}

// Alt with a letter that names nothing types nothing into the field (the Oil filter on the maintenance plan,
// reached by the keys), and the save sends only what was typed.
TEST_P(CardPagesTest, AltWithALetterThatNamesNothingTypesNothing) {
    CardBase *card = open(ScreenKind::jobCard);
    ASSERT_TRUE(card);
    runByKey(*card, u"edit"_s);
    ASSERT_TRUE(card->isEditing);
    pressWithCtrl(Qt::Key_PageDown);
    ASSERT_EQ(card->tabs->currentIndex(), 1);
    QLineEdit *oil = line(*card, u"jobPlan.filterOil"_s);
    ASSERT_TRUE(oil);
    QTest::mouseClick(oil, Qt::LeftButton);
    QTest::keyClicks(oil, u"Syn"_s);
    QTest::keyClick(oil, Qt::Key_J, Qt::AltModifier);
    QTest::keyClick(oil, Qt::Key_J, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClicks(oil, u"th"_s);
    EXPECT_EQ(oil->text(), u"Synth"_s);
    saveScreenshot(app->main, u"card-pages-alt-letter"_s);
    const size_t before = server.server.requestCount();
    pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::Key_S));
    testing_support::spinUntil([&] { return server.server.requestCount() > before && !card->isBusy; }, 5000);
    const std::string body = lastBody("PUT", "/job-cards/j1");
    EXPECT_NE(body.find(R"("filterOil":"Synth")"), std::string::npos) << body;
}

// The keys on the window's own controls (the sidebar's switch, where a Tab from the card's last field takes
// them), a step on its way: Edit, then Ctrl+PageDown and typing. Edit takes the keys to the card's first
// field, so once the step has landed the page turns and the typing is on the second page, as when each is
// given on an idle card; the switch beside the card is never pressed.
TEST_P(CardPagesTest, KeysOnTheWindowsControlsAfterAKeptEditGoWhereEditTakesThem) {
    const auto letGo = qScopeGuard([this] { answers->open(); }); // a failed check leaves nothing held
    CardBase *card = open(ScreenKind::employee);
    ASSERT_TRUE(card);
    auto *sidebar = app->main->findChild<QToolButton *>(u"sidebarSwitch"_s);
    ASSERT_TRUE(sidebar);
    const bool sidebarShown = sidebar->isChecked();
    QApplication::setActiveWindow(app->main);
    sidebar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), sidebar);
    answers->shut();
    pressKeys(app->main, QKeySequence(Qt::ALT | Qt::Key_Home));
    testing_support::spinUntil([&] { return answers->held() > 0; }, 3000);
    ASSERT_GT(answers->held(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    answers->open();
    testing_support::spinUntil([&] { return !card->isBusy && !ui::InputGate::keeps(*card); }, 5000);
    settleEvents();
    EXPECT_TRUE(card->isEditing);
    EXPECT_EQ(card->tabs->currentIndex(), 1);
    EXPECT_TRUE(keysOnPage(*card, 1));
    EXPECT_EQ(sidebar->isChecked(), sidebarShown);
    saveScreenshot(app->main, u"card-pages-keys-from-the-sidebar"_s);
}
