// A screen opened from the search (Ctrl+K, its name or its document's number, Return) takes the keys given
// while it still opens, as it takes them once it shows: Ctrl+PageDown given while a card of several pages
// reads turns it to its second page, whether the card is read before it is made (the employee card, on the
// company's sections; a job card found by its number) or reads its first record once made (the job card
// screen), on an empty tab or over a screen already on it. The search itself closes as the language switches.
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "ui/HeldShell.h"
#include "ui/ShellTestSupport.h"

#include <QTabBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace {

class OpenedFromTheSearchTest : public BothLanguages {};
UI_BOTH_LANGUAGES(OpenedFromTheSearchTest);

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

const std::string rider = R"({"id":"c1","number":1,"version":1,"name":"Sami",)"
                          R"("motorcycles":[{"id":"m2","modelName":"Alpha","plate":"X2","vin":"VIN2BBB"}]})";
const std::string jobCard =
    R"({"id":"j1","number":17,"version":1,"staff":"Lina","customer":)" + rider +
    R"(,"motorcycleId":"m2","type":"warranty","receivedOn":"2026-01-10","isFinished":false,"cost":"0",)"
    R"("note1":"Old note","plan":{"tire":"front"},"parts":[],"total":"0"})";

// A trading company whose user keeps its employees' cards and its workshop's job cards.
ReportBooks::Setup company() {
    ReportBooks::Setup made = LockedShell::setup(false);
    made.permissions += {u"reports.view"_s,     u"accounts.view"_s,    u"employees.view"_s,
                         u"employees.manage"_s, u"maintenance.view"_s, u"maintenance.manage"_s};
    made.moreAccounts += R"(,{"id":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
                         R"("type":"employee","class":"liabilities","isGroup":false,"isActive":true})";
    return made;
}

struct Opened {
    const char *name;
    const char16_t *title;  // the screen's (its text's key), which the search finds, or none
    const char16_t *number; // else the document's number
    std::string held;       // the read the card opens behind, held at the gate

    QString typed() const {
        return title ? kit::Texts::shared().text(title, kit::Language::en) : QString::fromUtf16(number);
    }
};

const Opened cards[] = {
    {"the employee card", u"map.8.01", nullptr, "/employee-sections"},
    {"the job card", u"map.4.47", nullptr, "/job-cards/step"},
    {"job card 17", nullptr, u"17", "/job-cards/j1"},
};

} // namespace

TEST_P(OpenedFromTheSearchTest, PageKeysGivenWhileACardOpensTurnItsPage) {
    for (const Opened &each : cards)
        for (const bool overAScreen : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (overAScreen ? ", over a sale" : ", on an empty tab"));
            LockedShell shell(company());
            shell.answer("GET", "/employee-sections", {ScriptedReply::json(200, "[]")});
            shell.answer("GET", "/workshop-customers", {ScriptedReply::json(200, "[" + rider + "]")});
            shell.answer("GET", "/job-cards/step", {ScriptedReply::json(200, jobCard)});
            shell.answer("GET", "/job-cards/j1", {ScriptedReply::json(200, jobCard)});
            shell.answer(
                "GET", "/reports/documents",
                {ScriptedReply::json(200, R"([{"type":"jobCard","id":"j1","number":"17",)"
                                          R"("date":"2026-01-10","amount":"0","isVoided":false}])")});
            QPointer<ui::ScreenController> under;
            if (overAScreen)
                under = openNewSale(shell);
            QApplication::setActiveWindow(shell.app->main);
            shell.hold("GET", each.held);
            pressKey(Qt::Key_K, Qt::ControlModifier);
            QTest::keyClicks(nullptr, each.typed());
            ui::SearchPalette *palette = shell.app->frame->searchPalette();
            ASSERT_TRUE(palette);
            spinUntil([&] { return !palette->results().isEmpty(); }, 3000);
            pressKey(Qt::Key_Return);
            spinUntil([&] { return shell.reached.load(); }, 5000);
            ASSERT_TRUE(shell.reached) << "the card reads";
            pressKey(Qt::Key_PageDown, Qt::ControlModifier);
            shell.gate.open();
            ui::CardBase *card = nullptr;
            spinUntil(
                [&] {
                    card = qobject_cast<ui::CardBase *>(shell.app->topScreen());
                    return card && card->isViewBuilt() && !card->isBusy && !ui::InputGate::keeps(*card);
                },
                5000);
            ASSERT_TRUE(card) << "the card opened";
            settleScreen(*card);
            EXPECT_EQ(card->tabs->currentIndex(), 1) << "turned to its second page";
            QWidget *focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && card->pageViews.value(1)->isAncestorOf(focus)) << "the keys on that page";
            if (under) {
                ASSERT_TRUE(under);
                EXPECT_FALSE(under->hasUnsavedChanges()) << "nothing given the sale under the card";
            }
        }
}

// The search standing as the language switches (by its key, or the top bar's button clicked past it) reads
// the language before and would hold no keys: it closes, and Ctrl+K opens it again in the new language,
// taking what is typed.
TEST_P(OpenedFromTheSearchTest, TheSearchClosesAsTheLanguageSwitches) {
    const kit::Language before = kit::Texts::shared().language();
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "the top bar's button" : "its key");
        LockedShell shell(company());
        QApplication::setActiveWindow(shell.app->main);
        pressKey(Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(shell.app->frame->searchPalette());
        QTest::keyClicks(nullptr, u"Rec"_s);
        if (byClick) {
            auto *button = shell.app->frame->topBar()->findChild<QToolButton *>(u"language"_s);
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else
            switchTheLanguage(shell);
        awaitLanguage(before == kit::Language::ar ? kit::Language::en : kit::Language::ar);
        spinUntil([&] { return !shell.app->frame->searchPalette(); }, 3000);
        EXPECT_FALSE(shell.app->frame->searchPalette()) << "the search closed";
        pressKey(Qt::Key_K, Qt::ControlModifier);
        ui::SearchPalette *palette = shell.app->frame->searchPalette();
        ASSERT_TRUE(palette);
        saveScreenshot(shell.app->main,
                       byClick ? u"search-after-switch-click"_s : u"search-after-switch-key"_s);
        EXPECT_EQ(palette->layoutDirection(), shell.app->main->layoutDirection()) << "laid out the new way";
        QTest::keyClicks(nullptr, u"Pay"_s);
        EXPECT_EQ(palette->field()->text(), u"Pay"_s) << "the keys in the search";
        pressKey(Qt::Key_Escape);
        backToTheLanguage(shell, before);
    }
}
