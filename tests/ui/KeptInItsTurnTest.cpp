// What the user gives a screen in the program's own window while its reads are held at the loopback server,
// given in its turn as Qt would deliver it then, ends as the same gestures end given slowly, each on an idle
// screen: a click on a field after keys typed into it places the caret among the text as it stands (in a
// right-to-left field too), so the keys after it go in where slow hands' go; a Save clicked on the toolbar or
// chosen in the menu after a kept Edit saves; a command kept that the screen no longer offers in its turn is
// said, with a beep.
#include "AccountingKit/ServerError.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/MessageLine.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "ui/HeldShell.h"
#include "ui/QuickKinds.h"
#include "ui/ShellTestSupport.h"

#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using held_shell::LockedShell;
using testing_support::RecordedRequest;
using testing_support::spinUntil;

using C = ui::LineColumn;

namespace {

class KeptInItsTurnTest : public BothLanguages {};
UI_BOTH_LANGUAGES(KeptInItsTurnTest);

// A kind's screen in the shell, answered as the quick-hands harness answers it, its reads held or not.
class Hands {
public:
    explicit Hands(const char *kindName)
        : kind(*quick_hands::kindNamed(QString::fromLatin1(kindName))), shell(quick_hands::companyOf(kind)) {
        shell.company.answer(
            [this](const RecordedRequest &request) { return quick_hands::answerOf(request, kind, {}); });
        shell.app->newOwnTab();
        screen = kind.open(shell);
        settled();
        shell.company.data.server.clear();
    }

    const quick_hands::Kind &kind;
    LockedShell shell;
    testing_support::AllHeld held{shell.company.data.server, [](const RecordedRequest &request) {
                                      return request.path.rfind(ReportBooks::base, 0) == 0;
                                  }};
    QPointer<ui::ScreenController> screen;

    // Nothing on its way, nothing kept: as a user who waits meets the screen.
    bool idle() {
        if (shell.company.data.server.answering() > 0 || held.waiting() > 0)
            return false;
        if (!screen)
            return true;
        const auto *lines = qobject_cast<ui::LinesController *>(screen.data());
        return !screen->isBusy && !ui::InputGate::keeps(*screen) && !(lines && lines->isLookingUp());
    }
    void settled() {
        spinUntil([&] { return idle(); }, 10000);
        settleEvents();
        ASSERT_TRUE(idle()) << "the screen is idle";
    }
    // Slowly, each on an idle screen; quickly, all of them while the reads are held, which then land.
    void give(bool quick, const std::vector<std::function<void()>> &gestures) {
        if (quick)
            held.hold();
        for (const auto &gesture : gestures) {
            QApplication::setActiveWindow(shell.app->main);
            gesture();
            if (quick)
                QCoreApplication::processEvents(); // the turn a user's next gesture comes after
            else
                settled();
        }
        held.release();
        settled();
    }

    // The requests that changed something, with their bodies.
    QStringList writes() const {
        QStringList made;
        for (const RecordedRequest &request : shell.company.data.server.requests())
            if (request.method != "GET")
                made.append(QString::fromStdString(request.method + " " + request.path + " " + request.body)
                                .remove(QRegularExpression(u"\"clientRequestId\": *\"[^\"]*\",?"_s)));
        return made;
    }
    QToolButton *button(const QString &id) const {
        return shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command."_s + id);
    }
};

// A click as the window system gives it: to the window first.
void click(QWidget *on, QPoint at) {
    QWidget *top = on->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, on->mapTo(top, at));
}

void clickCentre(QWidget *on) {
    click(on, on->rect().center());
}

void type(const QString &text) {
    QTest::keyClicks(nullptr, text);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// The toolbar's button for the command, clicked once it takes the click (within a moment: the toolbar follows
// what the screen keeps on the next turns); a disabled one lets the click fall, as the window system's would.
void clickButton(Hands &hands, const QString &id) {
    spinUntil([&] { return hands.button(id) && hands.button(id)->isEnabled(); }, 1000);
    QToolButton *button = hands.button(id);
    ASSERT_TRUE(button && button->isVisible()) << id.toStdString();
    clickCentre(button);
}

void pickFromMenu(Hands &hands, const QString &id) {
    shell_testing::pickFromMenu(hands.shell.app->main->menuBar(), kit::text(u"menu.screen"),
                                kit::text(u"action."_s + id));
}

} // namespace

// A sale's A1 and Tab, its item on its way; then a click on Order no. or the customer, keys typed, a click
// among the text the keys typed (where it stands on an idle screen) and a key: it goes in at the caret the
// second click placed, as it does given slowly, in Arabic, where the field lays its text out from the right
// as it paints, as in English.
TEST_P(KeptInItsTurnTest, AClickAfterKeysTypedPlacesTheCaretAmongTheTextAsItStands) {
    const struct {
        const char *name;
        QLineEdit *(*field)(ui::InvoiceController &);
        QString typed;
        int at; // the place in the text clicked
        QString then;
        QString slowly;
    } cases[] = {
        {"Order no.", [](ui::InvoiceController &sale) { return sale.referenceField; }, u"AB"_s, 1, u"C"_s,
         u"ACB"_s},
        {"customer", [](ui::InvoiceController &sale) -> QLineEdit * { return sale.partyField; },
         u"1.1.03.00"_s, 9, u"5"_s, u"1.1.03.005"_s},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        QPoint at;
        QString ended[2];
        for (const bool quick : {false, true}) {
            SCOPED_TRACE(quick ? "quickly" : "slowly");
            Hands hands("sale");
            auto &sale = static_cast<ui::InvoiceController &>(*hands.screen);
            QLineEdit *field = each.field(sale);
            hands.give(quick,
                       {
                           [&] { type(u"A1"_s); },
                           [&] { pressKey(Qt::Key_Tab); },
                           [&] { clickCentre(field); },
                           [&] { type(each.typed); },
                           [&] {
                               if (!quick) {
                                   // Where the place stands as the field shows the text typed.
                                   field->setCursorPosition(each.at);
                                   at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                                   field->end(false);
                               }
                               click(field, at);
                           },
                           [&] { type(each.then); },
                       });
            ended[quick] = field->text();
            if (quick)
                saveScreenshot(hands.shell.app->main,
                               u"kept-in-its-turn-caret-"_s + QLatin1String(each.name));
        }
        EXPECT_EQ(ended[false], each.slowly) << "slow hands' key at the place clicked";
        EXPECT_EQ(ended[true], ended[false]) << "quick hands' where slow hands' went";
    }
}

// A sale's customer clicked, a code typed and Tab, three times, the customer's record held: the field reads
// what slow hands leave in it, the keys in the order typed.
TEST_P(KeptInItsTurnTest, KeysTypedIntoTheCustomerWhileItsRecordIsHeldLandInTheOrderTyped) {
    QString ended[2];
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quickly" : "slowly");
        Hands hands("sale");
        QLineEdit *party = static_cast<ui::InvoiceController &>(*hands.screen).partyField;
        std::vector<std::function<void()>> gestures;
        for (int time = 0; time < 5; ++time) {
            gestures.emplace_back([&] { clickCentre(party); });
            gestures.emplace_back([&] { type(u"3.1"_s); });
            gestures.emplace_back([&] { pressKey(Qt::Key_Tab); });
        }
        hands.give(quick, gestures);
        ended[quick] = party->text();
    }
    EXPECT_EQ(ended[true], ended[false]);
}

// After a step on its way, Edit given by its key, the toolbar or the menu, then Save by the toolbar, the menu
// or its key: the Save the kept Edit offers takes the click and saves once the step and the Edit are in, as
// it does given slowly: the employee card's next employee, and a quotation's toolbar's Next, Edit, a key
// typed in a field and its Save.
TEST_P(KeptInItsTurnTest, ASaveAfterAKeptEditSavesFromTheToolbarTheMenuOrItsKey) {
    enum class Way { key, toolbar, menu };
    const auto give = [](Hands &hands, Way way, const QString &id, Qt::Key key) {
        switch (way) {
        case Way::key:
            pressKey(key, Qt::ControlModifier);
            return;
        case Way::toolbar:
            clickButton(hands, id);
            return;
        case Way::menu:
            pickFromMenu(hands, id);
            return;
        }
    };
    const struct {
        const char *name;
        Way edit;
        Way save;
    } ways[] = {
        {"Edit's key, the toolbar's Save", Way::key, Way::toolbar},
        {"the toolbar's Edit, the menu's Save", Way::toolbar, Way::menu},
        {"the menu's Edit, Save's key", Way::menu, Way::key},
    };
    for (const auto &each : ways) {
        SCOPED_TRACE(each.name);
        QStringList sent[2];
        for (const bool quick : {false, true}) {
            SCOPED_TRACE(quick ? "quickly" : "slowly");
            Hands hands("employee");
            hands.give(quick, {
                                  [&] { pressKey(Qt::Key_BracketRight, Qt::ControlModifier); },
                                  [&] { give(hands, each.edit, u"edit"_s, Qt::Key_E); },
                                  [&] { give(hands, each.save, u"save"_s, Qt::Key_S); },
                              });
            sent[quick] = hands.writes();
        }
        ASSERT_EQ(sent[false].size(), 1) << "slow hands save the next employee";
        EXPECT_TRUE(sent[false].front().startsWith(u"PUT "_s) &&
                    sent[false].front().contains(u"/employees/e2 "_s))
            << sent[false].front().toStdString();
        EXPECT_EQ(sent[true], sent[false]);
    }
    {
        SCOPED_TRACE("quotation");
        QStringList sent[2];
        for (const bool quick : {false, true}) {
            SCOPED_TRACE(quick ? "quickly" : "slowly");
            Hands hands("quotation");
            auto &quotation = static_cast<ui::OrderController &>(*hands.screen);
            hands.give(false, {[&] { pressKey(Qt::Key_BracketLeft, Qt::ControlModifier); }});
            ASSERT_FALSE(quotation.isEditing) << "the quotation before shows, read only";
            hands.shell.company.data.server.clear();
            QLineEdit *field = quotation.attentionField;
            hands.give(quick, {
                                  [&] { clickButton(hands, u"next"_s); },
                                  [&] { clickButton(hands, u"edit"_s); },
                                  [&] { clickCentre(field); },
                                  [&] { type(u"N"_s); },
                                  [&] { clickButton(hands, u"save"_s); },
                              });
            sent[quick] = hands.writes();
        }
        ASSERT_EQ(sent[false].size(), 1) << "slow hands save the quotation";
        EXPECT_TRUE(sent[false].front().contains(u"/orders/o0 "_s)) << sent[false].front().toStdString();
        EXPECT_EQ(sent[true], sent[false]);
    }
}

// A new sale, Previous on its way, then Save clicked on the toolbar or chosen in the menu, which stand as the
// user saw them: once the saved sale before it is in, read only, it offers no Save; the one kept is not
// done, and the message line says so (with a beep), where it went unseen.
TEST_P(KeptInItsTurnTest, AKeptCommandTheScreenNoLongerOffersIsSaid) {
    const QString word = kit::Texts::shared().error(std::make_exception_ptr(
        kit::ServerError(u"client.commandNotNow"_s, {{u"command"_s, kit::text(u"action.save")}})));
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "the menu" : "the toolbar");
        Hands hands("sale");
        auto &sale = static_cast<ui::InvoiceController &>(*hands.screen);
        hands.give(true, {
                             [&] { pressKey(Qt::Key_BracketLeft, Qt::ControlModifier); },
                             [&] {
                                 if (fromMenu)
                                     pickFromMenu(hands, u"save"_s);
                                 else
                                     clickButton(hands, u"save"_s);
                             },
                         });
        EXPECT_FALSE(sale.isEditing) << "the sale before shows";
        EXPECT_TRUE(hands.writes().isEmpty());
        EXPECT_TRUE(sale.message->text().contains(word)) << sale.message->text().toStdString();
        saveScreenshot(hands.shell.app->main, u"kept-in-its-turn-not-offered"_s);
    }
}

// The same Save given by its key: in its turn, where the sale before offers none, the key does what it does
// on an idle screen, nothing, and the message line is left as slow hands leave it.
TEST_P(KeptInItsTurnTest, AKeptKeyOfACommandNoLongerOfferedDoesWhatItDoesSlowly) {
    const QString word = kit::Texts::shared().error(std::make_exception_ptr(
        kit::ServerError(u"client.commandNotNow"_s, {{u"command"_s, kit::text(u"action.save")}})));
    QString slowly;
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quickly" : "slowly");
        Hands hands("sale");
        auto &sale = static_cast<ui::InvoiceController &>(*hands.screen);
        hands.give(quick, {
                              [&] { pressKey(Qt::Key_BracketLeft, Qt::ControlModifier); },
                              [&] { pressKey(Qt::Key_S, Qt::ControlModifier); },
                          });
        EXPECT_FALSE(sale.isEditing) << "the sale before shows";
        EXPECT_TRUE(hands.writes().isEmpty());
        EXPECT_FALSE(sale.message->text().contains(word)) << sale.message->text().toStdString();
        if (quick)
            EXPECT_EQ(sale.message->text(), slowly);
        else
            slowly = sale.message->text();
    }
}
