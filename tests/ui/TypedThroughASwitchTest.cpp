// Text typed into a document's header field (or a search's) and not taken yet, when the focus is put away
// from it: a live language switch that makes the screen again, a tab switch and back, the lock and the
// unlock. The field (the copy's, after a switch) holds it as typed, the caret where it was, the draft's value
// under it untouched: a code no account has comes back as typed (not blank), a suggestion only highlighted is
// not taken as chosen but shown again with the one the user highlighted, and a value refused before keeps its
// reason beside it, in the language in force.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/framework/AccountField.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeaderFields.h"
#include "ui/PopupSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const std::string partyAccounts =
    R"([{"id":"a31","code":"3.1","nameAr":"شركة الأمل","nameEn":"Amal Co","type":"customer",)"
    R"("class":"assets","isGroup":false,"isActive":true},)"
    R"({"id":"a32","code":"3.2","nameAr":"مؤسسة الشمال","nameEn":"North Est.","type":"supplier",)"
    R"("class":"liabilities","isGroup":false,"isActive":true}])";

class TypedThroughASwitchTest : public ShellFixture {
protected:
    TypedThroughASwitchTest() : ShellFixture(u"typedThroughASwitch"_s) {}

    // The company with its customer and supplier, a store, and the rights to trade.
    void openTradingCompany() {
        server.accounts = partyAccounts;
        server.companyReplies["/stores"] = R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي",)"
                                           R"("nameEn":"Main store","branchId":"b1","isActive":true}])";
        server.grant(everyPermission().insert(1, R"("stock.manage","sales.manage","purchases.manage",)"));
        openCompany();
    }

    // A screen of the kind in a tab of its own, a new document started on a lines screen; none where it
    // did not open or start.
    ui::ScreenController *openForTyping(ui::ScreenKind kind) {
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        if (!screen)
            return nullptr;
        settleScreen(*screen);
        if (auto *lines = qobject_cast<ui::LinesController *>(screen); lines && !lines->isEditing) {
            if (!ui::runCommand(lines->commands(), u"new"_s))
                return nullptr;
            testing_support::spinUntil([&] { return lines->isEditing && !lines->isBusy; }, 3000);
            settleScreen(*lines);
            if (!lines->isEditing)
                return nullptr;
        }
        return screen;
    }

    // A screen of the kind opened for typing with the field clicked into; a null field where the screen did
    // not open or the click did not focus its field.
    std::pair<ui::ScreenController *, QLineEdit *> clickedInto(ui::ScreenKind kind, const Field &field) {
        ui::ScreenController *screen = openForTyping(kind);
        QLineEdit *clicked = screen ? field(screen) : nullptr;
        if (!clicked || !clicked->isVisible())
            return {screen, nullptr};
        QTest::mouseClick(clicked, Qt::LeftButton);
        return {screen, clicked->hasFocus() ? clicked : nullptr};
    }
};
UI_BOTH_LANGUAGES(TypedThroughASwitchTest);

} // namespace

TEST_P(TypedThroughASwitchTest, AHeaderFieldsTypingComesBackAsTypedWhereverTheFocusWasPut) {
    openTradingCompany();
    using I = ui::InvoiceController;
    using K = ui::StockVoucherController;
    using V = ui::VoucherController;
    using R = ui::ChequeRegisterController;
    struct Place {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        bool isSearch = false; // a search's field, which Tab leaves though it refused
    };
    const QList<Place> places{
        {"a sale's customer", ui::ScreenKind::sales, fieldOf<I>(&I::partyField)},
        {"a stock in's supplier", ui::ScreenKind::stockIn, fieldOf<K>(&K::partyField)},
        {"a receipt's party", ui::ScreenKind::receipts, fieldOf<V>(&V::partyField)},
        {"the cheque register's account", ui::ScreenKind::cheques, fieldOf<R>(&R::accountField), true},
    };
    struct Typing {
        const char *name;
        QString typed;
        bool left;     // Tab pressed on it before the switch, which refused it
        int downs;     // Down pressed on its suggestions
        QString taken; // the suggestion highlighted under it, which Tab takes; none where none shows
    };
    const QList<Typing> typings{
        {"a code no account has, not left", u"9.9.9"_s, false, 0, {}},
        {"a code a suggestion is highlighted for", u"3."_s, false, 0, u"3.1"_s},
        {"a code whose second suggestion the user highlighted", u"3."_s, false, 1, u"3.2"_s},
        {"a code no account has, refused", u"9.9.9"_s, true, 0, {}},
    };
    struct Away {
        const char *name;
        std::function<void()> goAndComeBack;
    };
    bool holdsDocument = false; // the place's, whose tab is marked unsaved for the typing
    const QList<Away> aways{
        {"a live switch",
         [&] {
             const QPointer<ui::ScreenController> old(app->topScreen());
             press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
             ASSERT_NE(app->topScreen(), old.data()) << "the switch made the screen again";
         }},
        {"a tab switch and back",
         [&] {
             const ui::ScreenController *shown = app->topScreen();
             press(Qt::Key_Tab, Qt::ControlModifier);
             testing_support::spinUntil([&] { return !shown->isVisible(); }, 3000);
             ASSERT_FALSE(shown->isVisible()) << "another tab shown";
             press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"a tab switch, a live switch while out of view, and back",
         [&] {
             const QPointer<ui::Tab> left(app->tab);
             const ui::ScreenController *shown = app->topScreen();
             press(Qt::Key_Tab, Qt::ControlModifier);
             testing_support::spinUntil([&] { return !shown->isVisible(); }, 3000);
             ASSERT_FALSE(shown->isVisible()) << "another tab shown";
             press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
             ASSERT_TRUE(left);
             EXPECT_EQ(left->isUnsaved, holdsDocument)
                 << "the tab out of view still says its typing is unsaved";
             press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"the lock and the unlock",
         [&] {
             app->lock();
             ASSERT_TRUE(app->isLocked);
             ASSERT_TRUE(testing_support::run(app->unlock(u"secret"_s)));
             // The window manager gives the window back its activation, as it does after the lock view.
             app->main->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(app->main));
         }},
    };
    int shot = 0;
    for (const Away &away : aways) {
        for (const Place &place : places) {
            for (const Typing &typing : typings) {
                if (place.isSearch && typing.left)
                    continue;
                SCOPED_TRACE(std::string(place.name) + ", " + typing.name + ", " + away.name);
                holdsDocument = !place.isSearch;
                ui::ScreenController *screen = openForTyping(place.kind);
                ASSERT_TRUE(screen);
                auto *field = qobject_cast<ui::AccountField *>(place.field(screen));
                ASSERT_TRUE(field && field->isVisible());
                ASSERT_FALSE(field->account()) << "a new document names no party, a search no account";
                QTest::mouseClick(field, Qt::LeftButton);
                ASSERT_TRUE(field->hasFocus());
                typeText(field, typing.typed);
                if (typing.left) {
                    QTest::keyClick(field, Qt::Key_Tab);
                    settleScreen(*screen);
                    ASSERT_TRUE(field->hasFocus()) << "refused";
                    ASSERT_TRUE(saying(screen, reason("account.unknown")));
                }
                for (int down = 0; down < typing.downs; ++down)
                    QTest::keyClick(field, Qt::Key_Down);
                const std::optional<ui::Choice> highlighted = selectedChoice(*field->popup);
                ASSERT_EQ(highlighted ? highlighted->code : QString(), typing.taken);
                QTest::keyClick(field, Qt::Key_Left);
                const int caret = field->cursorPosition();

                away.goAndComeBack();
                ui::ScreenController *back = app->topScreen();
                ui::AccountField *there = nullptr;
                testing_support::spinUntil(
                    [&] {
                        there = qobject_cast<ui::AccountField *>(place.field(back));
                        return !back->isBusy && there && there->hasFocus();
                    },
                    5000);
                ASSERT_TRUE(there && there->hasFocus());
                settleScreen(*back);
                settleLayout(app->main);
                saveScreenshot(app->main, u"typed-through-"_s + QString::number(shot++));
                EXPECT_EQ(there->text(), typing.typed) << "as typed";
                EXPECT_EQ(there->cursorPosition(), caret);
                EXPECT_FALSE(there->account()) << "nothing chosen for the user";
                if (!place.isSearch) {
                    EXPECT_TRUE(app->tab && app->tab->isUnsaved) << "the tab says the typing is unsaved";
                }
                const std::optional<ui::Choice> shown = selectedChoice(*there->popup);
                EXPECT_EQ(shown ? shown->code : QString(), typing.taken)
                    << "the suggestion the user highlighted";
                EXPECT_EQ(saying(back, reason("account.unknown")) != nullptr, typing.left)
                    << "a reason only where one stood, in the language in force";

                // Still the user's typing: Tab takes it as it would have on the screen before.
                QTest::keyClick(there, Qt::Key_Tab);
                settleScreen(*back);
                if (!typing.taken.isEmpty()) {
                    ASSERT_TRUE(there->account());
                    EXPECT_EQ(there->account()->code, typing.taken) << "the highlighted one, taken by Tab";
                } else {
                    EXPECT_TRUE(there->hasFocus() || place.isSearch);
                    EXPECT_EQ(there->text(), typing.typed);
                    EXPECT_TRUE(saying(back, reason("account.unknown"))) << "refused, beside the field";
                }
            }
        }
    }
}

// A field typed into and not left, its caret inside the text, then a live switch (the copy's reads held
// where it reads as it opens): once the opening has ended the copy's field has the text as typed and the
// caret where it was, the next key landing there. A stock in's notes (its opening focuses its table, whose
// rows built again give the focus on to the notes, all of them selected) and a sale's date typed part-way
// (the field shows the mask).
TEST_P(TypedThroughASwitchTest, ATextsCaretComesBackOnTheCopyOnceItHasOpened) {
    auto gate = std::make_shared<ServerGate>();
    server.companyHeld = [gate](const testing_support::RecordedRequest &) { gate->pass(); };
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openTradingCompany();
    using I = ui::InvoiceController;
    using K = ui::StockVoucherController;
    const struct {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        QString typed; // over the whole of it, then the caret two to the left
        bool reads;    // the copy reads as it opens
    } cases[] = {
        {"a stock in's notes", ui::ScreenKind::stockIn, fieldOf<K>(&K::notesField), u"abc def"_s, false},
        {"a sale's date typed part-way", ui::ScreenKind::sales, fieldOf<I>(&I::dateField), u"301220"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [screen, field] = clickedInto(c.kind, c.field);
        ASSERT_TRUE(field) << "the field clicked into";
        field->selectAll();
        typeText(field, c.typed);
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Left);
        const QString typed = field->text();
        const int caret = field->cursorPosition();

        if (c.reads)
            gate->shut();
        const QPointer<ui::ScreenController> old(screen);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ui::ScreenController *copy = app->topScreen();
        ASSERT_NE(copy, old.data()) << "the switch made the screen again";
        if (c.reads) {
            testing_support::spinUntil([&] { return gate->held() > 0; }, 5000);
            EXPECT_GT(gate->held(), 0) << "the copy reads as it opens";
            gate->open();
        }
        QLineEdit *there = nullptr;
        testing_support::spinUntil(
            [&] { return !copy->isBusy && (there = c.field(copy)) && there->hasFocus(); }, 5000);
        ASSERT_TRUE(there && there->hasFocus());
        settleScreen(*copy);
        saveScreenshot(app->main, u"caret-through-a-switch-"_s + ui::rawValue(c.kind));
        EXPECT_EQ(there->text(), typed) << "as typed";
        EXPECT_EQ(there->cursorPosition(), caret);
        EXPECT_FALSE(there->hasSelectedText());
        QTest::keyClick(there, Qt::Key_Backspace);
        EXPECT_TRUE(there->text().startsWith(typed.left(caret - 1)))
            << "the key at the caret, not over the whole text: " << there->text().toStdString();
    }
}

// A header field typed into, the caret moved back, then a live switch, and more keys while the copy's
// opening has handed the focus on from the field (its fields shown again, its pickers made again, the widget
// that had the focus hidden): they go on at the caret in the field once the opening has ended, not into the
// field the focus was handed to (a stock in's notes), nor nowhere, nor over the whole text of a field handed
// the focus back, which selects it as it comes that way.
TEST_P(TypedThroughASwitchTest, KeysTypedWhileTheCopysOpeningHasTheFocusGoOnInTheField) {
    openTradingCompany();
    using K = ui::StockVoucherController;
    using O = ui::OrderController;
    const struct {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        Field other;         // a field the keys must not reach
        bool comesBack;      // the keys typed as the opening hands the focus back to the field itself
        bool clicks = false; // the user clicks the other field as the focus is handed on, and types there
    } cases[] = {
        {"a stock in's supplier", ui::ScreenKind::stockIn, fieldOf<K>(&K::partyField),
         fieldOf<K>(&K::notesField), false},
        {"a stock out's customer", ui::ScreenKind::stockOut, fieldOf<K>(&K::partyField),
         fieldOf<K>(&K::notesField), false},
        {"a quotation's customer", ui::ScreenKind::quotations, fieldOf<O>(&O::partyField),
         fieldOf<O>(&O::notesField), false},
        {"a stock in's notes, handed back", ui::ScreenKind::stockIn, fieldOf<K>(&K::notesField),
         fieldOf<K>(&K::partyField), true},
        {"a stock in's supplier, the notes clicked as the focus is handed on", ui::ScreenKind::stockIn,
         fieldOf<K>(&K::partyField), fieldOf<K>(&K::notesField), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [screen, field] = clickedInto(c.kind, c.field);
        ASSERT_TRUE(field) << "the field clicked into";
        typeText(field, u"9.9"_s);
        QTest::keyClick(field, Qt::Key_Left);

        const QPointer<ui::ScreenController> old(screen);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        const QPointer<ui::ScreenController> copy(app->topScreen());
        ASSERT_NE(copy.data(), old.data()) << "the switch made the screen again";
        // The keys come the moment the focus is elsewhere on the copy.
        bool typedOn = false;
        bool away = false;
        const auto handed = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *to) {
            if (typedOn || !copy || !to || !copy->isAncestorOf(to))
                return;
            const bool isField = to == c.field(copy);
            away = away || !isField;
            if (c.comesBack ? !isField || !away : isField)
                return;
            typedOn = true;
            QTest::keyClicks(to, u".1"_s);
            if (c.clicks) {
                QTest::mouseClick(c.other(copy), Qt::LeftButton);
                QTest::keyClicks(c.other(copy), u"zz"_s);
            }
        });
        const auto unhook = qScopeGuard([&] { QObject::disconnect(handed); });
        QLineEdit *there = nullptr;
        QLineEdit *keys = nullptr; // where the user's keys go on
        testing_support::spinUntil(
            [&] {
                keys = c.clicks ? c.other(copy) : c.field(copy);
                return typedOn && !copy->isBusy && (there = c.field(copy)) && keys && keys->hasFocus();
            },
            5000);
        settleScreen(*copy);
        ASSERT_TRUE(typedOn) << "the copy's opening handed the focus on";
        ASSERT_TRUE(there && keys && keys->hasFocus());
        saveScreenshot(app->main, u"keys-as-the-copy-opens-"_s + ui::rawValue(c.kind));
        // Left by the user's click, the code typed (no account has it) gives way to the document's, as a
        // click away from a refused code does.
        EXPECT_EQ(there->text(), c.clicks ? QString() : u"9..19"_s) << "the keys at the caret";
        EXPECT_EQ(c.other(copy)->text(), c.clicks ? u"zz"_s : QString())
            << "nothing typed into another field but after the user's click on it";
    }
}

// A quotation's notes typed into, the keys then taken off the screen (the search bringing the quotation
// itself forward leaves them on a bar's button), another tab shown, a live switch and back: the copy gives
// the keys back where they last were on the quotation, the notes as typed with their caret, and the next key
// lands there.
TEST_P(TypedThroughASwitchTest, AScreenCopiedOutOfViewGivesTheKeysBackWhereTheyLastWereOnIt) {
    openTradingCompany();
    using O = ui::OrderController;
    const auto [screen, field] = clickedInto(ui::ScreenKind::quotations, fieldOf<O>(&O::notesField));
    ASSERT_TRUE(field) << "the notes clicked into";
    typeText(field, u"wrapped"_s);
    QTest::keyClick(field, Qt::Key_Left);
    const int caret = field->cursorPosition();
    const QPointer<ui::Tab> quotation(app->tab);
    press(Qt::Key_K, Qt::ControlModifier);
    QWidget *search = QApplication::focusWidget();
    ASSERT_TRUE(search && !screen->isAncestorOf(search));
    typeText(search, screen->t(u"map.4.19"));
    QTest::keyClick(search, Qt::Key_Return);
    settleEvents();
    ASSERT_EQ(app->tab, quotation.data()) << "the quotation brought forward";
    ASSERT_FALSE(screen->isAncestorOf(QApplication::focusWidget())) << "the keys off the screen";
    press(Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(app->tab, quotation.data()) << "another tab in view";
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(quotation);
    app->select(quotation);
    auto *copy = qobject_cast<O *>(app->topScreen());
    ASSERT_TRUE(copy && copy != screen) << "the quotation made again";
    testing_support::spinUntil([&] { return !copy->isBusy && copy->notesField->hasFocus(); }, 5000);
    settleScreen(*copy);
    ASSERT_TRUE(copy->notesField->hasFocus()) << "the keys back in the notes";
    EXPECT_EQ(copy->notesField->text(), u"wrapped"_s);
    EXPECT_EQ(copy->notesField->cursorPosition(), caret);
    typeText(QApplication::focusWidget(), u"X"_s);
    EXPECT_EQ(copy->notesField->text(), u"wrappeXd"_s) << "the next key lands there";
    saveScreenshot(app->main, u"copied-out-of-view-notes"_s);
}

// A party chosen, its balance or party line shown, then a code no account has typed over it and refused: the
// copy a live switch makes shows the code with its reason and nothing of the party it replaced, though the
// draft still holds that party and the copy reads its balance again as it opens.
TEST_P(TypedThroughASwitchTest, ARefusedPartyCodeShowsNoEarlierPartysLineOnTheCopy) {
    server.companyReplies["/accounts/a31/balance"] = R"({"balance":"250","creditLimit":"1000"})";
    server.companyReplies["/invoices/party/a31"] = R"({"balance":"250","creditLimit":"1000"})";
    openTradingCompany();
    using I = ui::InvoiceController;
    using V = ui::VoucherController;
    const struct {
        const char *name;
        ui::ScreenKind kind;
        Field field;
        std::function<QLabel *(ui::ScreenController *)> line;
        const char *read; // the party's line, where the copy reads it again as it opens
    } places[] = {
        {"a sale's customer", ui::ScreenKind::sales, fieldOf<I>(&I::partyField),
         [](ui::ScreenController *screen) { return qobject_cast<I *>(screen)->partyInfo; }, nullptr},
        {"a receipt's party", ui::ScreenKind::receipts, fieldOf<V>(&V::partyField),
         [](ui::ScreenController *screen) { return qobject_cast<V *>(screen)->balanceLabel; },
         "/accounts/a31/balance"},
    };
    const auto reads = [&](const char *path) {
        int count = 0;
        for (const testing_support::RecordedRequest &request : server.server.requests())
            count += request.path.ends_with(path);
        return count;
    };
    const auto readAgain = [&](const char *path, int before) {
        return !path || reads(path) > before; // none where the copy takes its original's
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        const auto [screen, field] = clickedInto(place.kind, place.field);
        ASSERT_TRUE(field) << "the field clicked into";
        typeText(field, u"3.1"_s);
        QTest::keyClick(field, Qt::Key_Tab);
        testing_support::spinUntil([&] { return !place.line(screen)->text().isEmpty(); }, 3000);
        ASSERT_FALSE(place.line(screen)->text().isEmpty()) << "the party's line";

        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        typeText(field, u"9.9.9"_s);
        QTest::keyClick(field, Qt::Key_Tab);
        settleScreen(*screen);
        ASSERT_TRUE(saying(screen, reason("account.unknown")));
        ASSERT_EQ(place.line(screen)->text(), QString());

        const int before = place.read ? reads(place.read) : 0;
        const QPointer<ui::ScreenController> old(screen);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ui::ScreenController *copy = app->topScreen();
        ASSERT_NE(copy, old.data()) << "the switch made the screen again";
        QLineEdit *there = nullptr;
        testing_support::spinUntil(
            [&] {
                return !copy->isBusy && (there = place.field(copy)) && there->hasFocus() &&
                       readAgain(place.read, before);
            },
            5000);
        ASSERT_TRUE(readAgain(place.read, before)) << "the copy read the party's line";
        settleScreen(*copy);
        settleLayout(app->main);
        saveScreenshot(app->main, u"refused-party-through-a-switch-"_s + ui::rawValue(place.kind));
        EXPECT_EQ(there->text(), u"9.9.9"_s);
        EXPECT_TRUE(saying(copy, reason("account.unknown"))) << "the reason, in the language in force";
        EXPECT_EQ(place.line(copy)->text(), QString()) << "nothing of the party the code replaced";
    }
}
