// A date refused in a document's header or on the employee card, through the whole shell at the smallest
// window with the sidebar open, with the user's own keys and clicks: left by a click elsewhere it gives way
// to the document's date with nothing said of it, also on the copy a language switch made; Tab keeps it,
// its reason beside it, and the page where it was.
#include "AccountingUI/cards/CardController.h"
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeaderFields.h"
#include "ui/ReportSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::string employee =
    R"({"accountId":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil","version":4,"cardId":"k1",)"
    R"("card":{"birthDate":"1990-05-12","address":"Old street","jobTitle":"Clerk","pay":{"salary":"850"}}})";

// The line of the card's field with that label; none on another screen.
Field cardField(const QString &label) {
    return [label](ui::ScreenController *screen) -> QLineEdit * {
        auto *card = qobject_cast<ui::CardBase *>(screen);
        if (!card)
            return nullptr;
        for (ui::CardField *each : card->allFields())
            if (each->label == label)
                return each->lineEdit();
        return nullptr;
    };
}

class RefusedDatesTest : public ShellFixture {
protected:
    RefusedDatesTest() : ShellFixture(u"refusedDates"_s) {}

    void SetUp() override {
        ShellFixture::SetUp();
        server.companyReplies["/stores"] =
            R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store","branchId":"b1","isActive":true}])";
        server.grant(everyPermission().insert(
            1, R"("sales.manage","employees.manage","treasury.vouchers","treasury.cheques",)"));
        server.accounts = R"([{"id":"e1","code":"3.1","nameAr":"سامر خليل","nameEn":"Samer Khalil",)"
                          R"("type":"employee","class":"liabilities","isGroup":false,"isActive":true}])";
        server.companyReplies["/employees/e1"] = employee;
        openCompany();
        narrowWithSidebar(*app);
    }

    // The screen of the kind in a tab of its own, being typed into: a new document, the card's last
    // employee opened with Edit.
    ui::ScreenController *openTyped(ui::ScreenKind kind) {
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        if (!screen) {
            testing_support::spinUntil([&] { return app->topScreen() != nullptr; }, 3000);
            screen = app->topScreen();
        }
        if (!screen)
            return nullptr;
        settleScreen(*screen);
        if (auto *lines = qobject_cast<ui::LinesController *>(screen); lines && !lines->isEditing) {
            EXPECT_TRUE(ui::runCommand(lines->commands(), u"new"_s));
            settleScreen(*screen);
        }
        if (auto *card = qobject_cast<ui::CardBase *>(screen)) {
            const auto mayEdit = [card] {
                const std::optional<ui::Command> edit = command(*card, u"edit"_s);
                return edit && edit->isEnabled();
            };
            // The card opens on none: the user steps to the last.
            if (!mayEdit()) {
                EXPECT_TRUE(ui::runCommand(card->commands(), u"last"_s));
            }
            testing_support::spinUntil(mayEdit, 5000);
            settleScreen(*card);
            EXPECT_TRUE(ui::runCommand(card->commands(), u"edit"_s));
            settleScreen(*card);
            EXPECT_TRUE(card->isEditing);
        }
        settleLayout(app->main);
        return screen;
    }

    void switchLanguage() {
        const kit::Language before = kit::Texts::shared().language();
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before.other());
    }

    QScrollArea *page() const { return app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s); }
};
UI_BOTH_LANGUAGES(RefusedDatesTest);

} // namespace

// Digits that make no day, typed into a date and left with Tab: refused, said beside the date. A click on
// another field then leaves it: the date shows the document's again and nothing says why it was refused,
// beside it or at the page's foot; so too on the copy a language switch made while it was refused.
TEST_P(RefusedDatesTest, ARefusedDateLeftByAClickGivesWayWithNothingSaid) {
    using D = ui::ChequeOperationController;
    using V = ui::VoucherController;
    using J = ui::JournalEntryController;
    using I = ui::InvoiceController;
    struct Case {
        const char *name;
        ui::ScreenKind kind;
        Field date;
        Field other; // clicked to leave the date
    };
    const QList<Case> cases{
        {"a deposit's date", ui::ScreenKind::deposit, fieldOf<D>(&D::dateField), fieldOf<D>(&D::notesField)},
        {"a receipt's date", ui::ScreenKind::receipts, fieldOf<V>(&V::dateField), fieldOf<V>(&V::notesField)},
        {"a journal entry's date", ui::ScreenKind::journal, fieldOf<J>(&J::dateField),
         fieldOf<J>(&J::descriptionField)},
        {"a sale's date", ui::ScreenKind::sales, fieldOf<I>(&I::dateField), fieldOf<I>(&I::notesField)},
        {"the employee card's birth date", ui::ScreenKind::employee, cardField(u"field.birthDate"_s),
         cardField(u"field.address"_s)},
    };
    const kit::Language language = kit::Texts::shared().language();
    int shot = 0;
    for (const bool switched : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (switched ? ", on a switch's copy" : ""));
            ui::ScreenController *screen = openTyped(c.kind);
            ASSERT_TRUE(screen);
            QLineEdit *date = c.date(screen);
            ASSERT_TRUE(date);
            const QString shown = date->text();
            QTest::mouseClick(date, Qt::LeftButton);
            date->selectAll();
            typeText(date, u"3213"_s);
            QTest::keyClick(date, Qt::Key_Tab);
            settleScreen(*screen);
            settleLayout(app->main);
            ASSERT_TRUE(date->hasFocus()) << "the refused date keeps the keys";
            ASSERT_EQ(saidBeside(date), reason("client.dateInvalid"));
            if (switched) {
                switchLanguage();
                screen = app->topScreen();
                ASSERT_TRUE(screen);
                settleScreen(*screen);
                settleLayout(app->main);
                date = c.date(screen);
                ASSERT_TRUE(date);
                ASSERT_TRUE(date->hasFocus()) << "the copy's date has the keys";
                ASSERT_EQ(saidBeside(date), reason("client.dateInvalid")) << "the copy says the reason";
            }
            QLineEdit *other = c.other(screen);
            ASSERT_TRUE(other);
            QTest::mouseClick(other, Qt::LeftButton);
            settleScreen(*screen);
            settleLayout(app->main);
            saveScreenshot(app->main, u"refused-date-gave-way-"_s + QString::number(shot++));
            EXPECT_TRUE(other->hasFocus()) << "the click lands where it was aimed";
            EXPECT_EQ(date->text(), shown) << "the document's date again";
            EXPECT_EQ(saidBeside(date), QString()) << "the reason went with the text";
            EXPECT_EQ(screen->message->text(), QString()) << "nothing said of it at the page's foot";
            if (switched) {
                switchLanguage();
                ASSERT_EQ(kit::Texts::shared().language(), language);
            }
        }
    }
}

// The employee card at the smallest window: a birth date of digits that make no day, left with Tab. The date
// keeps the keys, whole in view with the page tabs, the card not scrolled; its reason stands beside it in
// a line or two, over no other field, and once only: the card's foot says nothing. The next click lands in
// the field it is aimed at.
TEST_P(RefusedDatesTest, TabOnTheCardsRefusedDateKeepsItWithItsReasonInView) {
    auto *card = qobject_cast<ui::CardBase *>(openTyped(ui::ScreenKind::employee));
    ASSERT_TRUE(card);
    QLineEdit *date = cardField(u"field.birthDate"_s)(card);
    QLineEdit *address = cardField(u"field.address"_s)(card);
    ASSERT_TRUE(date && address);
    QScrollArea *scroll = page();
    ASSERT_TRUE(scroll);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the card is taller than its view";
    QTest::mouseClick(date, Qt::LeftButton);
    date->selectAll();
    typeText(date, u"3102"_s);
    settleLayout(app->main);
    const int scrolled = scroll->verticalScrollBar()->value();
    QTest::keyClick(date, Qt::Key_Tab);
    settleScreen(*card);
    settleLayout(app->main);
    saveScreenshot(app->main, u"card-refused-date-tab"_s);
    EXPECT_TRUE(date->hasFocus()) << "the refused date keeps the keys";
    EXPECT_EQ(date->text(), u"31/02/____"_s);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled) << "the card scrolled";
    EXPECT_TRUE(wholeInView(date));
    EXPECT_TRUE(wholeInView(card->tabs)) << "the page tabs in view";
    EXPECT_EQ(card->message->text(), QString()) << "said once, beside the date";
    const ui::Beside *beside = ui::Beside::of(date);
    ASSERT_TRUE(beside && beside->refusal());
    const QLabel *said = beside->label;
    EXPECT_EQ(said->text(), reason("client.dateInvalid"));
    EXPECT_TRUE(said->isVisible());
    EXPECT_TRUE(standsBeside(said, date));
    EXPECT_TRUE(textInView(said));
    EXPECT_GE(said->height(), said->heightForWidth(said->width())) << "cut short";
    EXPECT_LE(said->height(), 2 * said->heightForWidth(QWIDGETSIZE_MAX)) << "a column of single words";
    for (const QLineEdit *other : card->findChildren<QLineEdit *>()) {
        if (other == date || !other->isVisible())
            continue;
        const QRect place(other->mapTo(card, QPoint()), other->size());
        EXPECT_FALSE(place.intersects(QRect(said->mapTo(card, QPoint()), said->size())))
            << "the reason over a field showing " << other->text().toStdString();
    }

    // The next click lands where it is aimed: the date gives way, and the keys go on there.
    QTest::mouseClick(address, Qt::LeftButton);
    settleLayout(app->main);
    EXPECT_TRUE(address->hasFocus());
    EXPECT_EQ(date->text(), u"12/05/1990"_s);
    typeText(address, u" 5"_s);
    EXPECT_TRUE(address->text().contains(u" 5"_s)) << address->text().toStdString();
    EXPECT_EQ(card->message->text(), QString());
}

// The employee card at the smallest window, the sidebar open and closed: a birth date of digits that make no
// day, left with Tab, says why beside it and moves no field or choice of the page, standing over none that
// shows something. The page switched away and back gives the date way, the caret back where the user left
// it; the card is then as saved: Cancel asks nothing, and neither does Save, which sends nothing.
TEST_P(RefusedDatesTest, TheCardsRefusedDateMovesNothingAndGivenWayLeavesTheCardAsSaved) {
    const auto refuse = [&](ui::CardBase *card, QLineEdit *date) {
        QTest::mouseClick(date, Qt::LeftButton);
        date->selectAll();
        typeText(date, u"3102"_s);
        QTest::keyClick(date, Qt::Key_Tab);
        settleScreen(*card);
        settleLayout(app->main);
        ASSERT_TRUE(date->hasFocus()) << "the refused date keeps the keys";
        ASSERT_EQ(saidBeside(date), reason("client.dateInvalid"));
    };
    const auto puts = [&] {
        int count = 0;
        for (const testing_support::RecordedRequest &request : server.server.requests())
            count += request.method == "PUT" ? 1 : 0;
        return count;
    };
    for (const bool sidebar : {true, false}) {
        SCOPED_TRACE(sidebar ? "the sidebar open" : "the sidebar closed");
        if (app->frame->state->isSidebarOpen() != sidebar)
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(app->frame->state->isSidebarOpen(), sidebar);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        auto *card = qobject_cast<ui::CardBase *>(openTyped(ui::ScreenKind::employee));
        ASSERT_TRUE(card);
        QLineEdit *date = cardField(u"field.birthDate"_s)(card);
        QLineEdit *address = cardField(u"field.address"_s)(card);
        ASSERT_TRUE(date && address);
        const QString saved = date->text();
        QList<QWidget *> others;
        for (QWidget *view : card->findChildren<QWidget *>())
            if (view != date && view->isVisible() &&
                (qobject_cast<QLineEdit *>(view) || qobject_cast<QComboBox *>(view)) &&
                !qobject_cast<QComboBox *>(view->parentWidget()))
                others.append(view);
        const auto places = [&] {
            QList<QRect> at;
            for (const QWidget *view : std::as_const(others))
                at.append(QRect(view->mapTo(card, QPoint()), view->size()));
            return at;
        };
        const QList<QRect> before = places();
        refuse(card, date);
        saveScreenshot(app->main, u"card-refused-date-"_s + (sidebar ? u"sidebar"_s : u"closed"_s));
        EXPECT_EQ(places(), before) << "the page's fields moved";
        const QLabel *said = ui::Beside::of(date)->label;
        EXPECT_TRUE(standsBeside(said, date));
        EXPECT_TRUE(textInView(said));
        for (const QWidget *view : std::as_const(others)) {
            const auto *line = qobject_cast<const QLineEdit *>(view);
            const auto *choice = qobject_cast<const QComboBox *>(view);
            const QString shows = line ? line->text() : choice->currentText();
            const QRect place(view->mapTo(card, QPoint()), view->size());
            EXPECT_TRUE(shows.isEmpty() ||
                        !place.intersects(QRect(said->mapTo(card, QPoint()), said->size())))
                << "the reason over a field showing " << shows.toStdString();
        }

        // Another page and back: the date gave way, its caret where the user left it.
        const int caret = date->cursorPosition();
        QTest::keyClick(date, Qt::Key_PageDown, Qt::ControlModifier);
        settleLayout(app->main);
        ASSERT_EQ(card->tabs->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        settleLayout(app->main);
        ASSERT_EQ(card->tabs->currentIndex(), 0);
        EXPECT_TRUE(date->hasFocus());
        EXPECT_EQ(date->text(), saved) << "the refused text gave way";
        EXPECT_EQ(date->selectedText(), QString()) << "the whole date selected";
        EXPECT_EQ(date->cursorPosition(), caret);
        EXPECT_FALSE(card->hasUnsavedChanges()) << "the card counts as changed";
        EXPECT_EQ(card->message->text(), QString());

        // Cancel asks nothing: the card shows the employee again.
        ASSERT_TRUE(ui::runCommand(card->commands(), u"cancel"_s));
        settleScreen(*card);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Cancel asked to discard";
        EXPECT_FALSE(card->isEditing);

        // Given way by a click on another field, the same: Save sends nothing, and the editing ends.
        ASSERT_TRUE(ui::runCommand(card->commands(), u"edit"_s));
        settleScreen(*card);
        refuse(card, date);
        QTest::mouseClick(address, Qt::LeftButton);
        settleLayout(app->main);
        EXPECT_EQ(date->text(), saved);
        EXPECT_FALSE(card->hasUnsavedChanges()) << "the card counts as changed";
        const int sent = puts();
        ASSERT_TRUE(ui::runCommand(card->commands(), u"save"_s));
        settleScreen(*card);
        letRequestsLand();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(puts(), sent) << "Save sent the saved record again";
        EXPECT_FALSE(card->isEditing);
        EXPECT_EQ(card->message->text(), QString());
    }
}
