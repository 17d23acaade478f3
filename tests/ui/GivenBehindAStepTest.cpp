// What the user gives a document while a step, New or its F5 list is on its way, every read held at the
// loopback server: it goes where the same keys go given slowly, each on an idle screen. The Escape given as
// the list opens leaves the list once it has opened, and what follows it goes to the document under it (a
// second F5 opens the list again, a code typed lands in the new document); what follows an F5 kept behind a
// step goes to the list it opened. The keys the user moved onto the bar over the document are still its
// keys: kept in their turn, given where the step leaves them. Over the sale, the purchase, the stock
// transfer and the counter, which take these gestures alike. A Return given as the list opens opens the row
// it comes on, and what follows it goes to the document that row opens. A command given after a switch made
// behind a step runs on the copy, once that has opened; keys typed behind a step refused while a switch
// waited for it are refused on the copy, as on the screen itself.
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/HeldShell.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

class GivenBehindAStepTest : public BothLanguages {};
UI_BOTH_LANGUAGES(GivenBehindAStepTest);

struct Kind {
    const char *name;
    ui::LinesController *(*open)(LockedShell &);
    // The step's path, the saved document a step shows, the list's path and its empty page; and its page of
    // one row, the saved document, read by its id once the row is opened.
    const char *step;
    std::string (*saved)();
    const char *list;
    const char *emptyPage;
    std::string (*rowPage)();
    const char *id;
};

template <class Screen> ui::LinesController *opened(LockedShell &shell, Screen *screen) {
    shell.push(screen);
    spinUntil([&] { return screen->isEditing && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
    return screen;
}

const char *const invoicePage = R"({"totalCount":0,"net":"0","tax":"0","grandTotal":"0","items":[]})";

std::string invoiceRow(const std::string &id, const std::string &kind, int number,
                       const std::string &status) {
    return R"({"totalCount":1,"net":"10","tax":"0","grandTotal":"10","items":[{"id":")" + id +
           R"(","kind":")" + kind + R"(","status":")" + status + R"(","date":"2026-03-15","number":)" +
           std::to_string(number) +
           R"(,"storeId":"s1","paymentMode":"cash","total":"10","discountAmount":"0","net":"10","tax":"0",)"
           R"("grandTotal":"10","author":"Sam Carter","createdAt":"2026-03-15T08:00:00Z"}]})";
}

const Kind kinds[] = {
    {"sale",
     [](LockedShell &shell) {
         return opened(shell,
                       new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false));
     },
     "/invoices/step", [] { return savedInvoice("n0", "sale", 26); }, "/invoices", invoicePage,
     [] { return invoiceRow("n0", "sale", 26, "posted"); }, "n0"},
    {"purchase",
     [](LockedShell &shell) {
         return opened(shell,
                       new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::purchase, false));
     },
     "/invoices/step", [] { return savedInvoice("n0", "purchase", 26); }, "/invoices", invoicePage,
     [] { return invoiceRow("n0", "purchase", 26, "posted"); }, "n0"},
    {"stock transfer",
     [](LockedShell &shell) {
         return opened(
             shell, new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::transfer));
     },
     "/stock/vouchers/step", [] { return stockVoucher("v0", "transfer", 13); }, "/stock/vouchers",
     R"({"totalCount":0,"totalAmount":"0","items":[]})",
     [] {
         return std::string(
             R"({"totalCount":1,"totalAmount":"10","items":[{"id":"v0","kind":"transfer",)"
             R"("status":"posted","date":"2026-03-15","number":13,"storeId":"s1","toStoreId":"s2",)"
             R"("total":"10","isConverted":false,"author":"Sam Carter"}]})");
     },
     "v0"},
    // The counter steps through its held sales.
    {"counter",
     [](LockedShell &shell) {
         return opened(shell,
                       new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true));
     },
     "/invoices/step", [] { return savedInvoice("h1", "sale", 8, "held"); }, "/invoices", invoicePage,
     [] { return invoiceRow("h1", "sale", 8, "held"); }, "h1"},
};

// Where the keyboard's keys go: a question standing over the window takes them.
QWidget *keysTo(LockedShell &shell) {
    QWidget *active = shownDialog() ? static_cast<QWidget *>(shownDialog()) : shell.app->main.data();
    QApplication::setActiveWindow(active);
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == active)
        return focused;
    return active;
}

using Gesture = std::function<void(LockedShell &)>;

Gesture keyOf(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](LockedShell &shell) { QTest::keyClick(keysTo(shell), pressed, modifiers); };
}

const Gesture f5 = keyOf(Qt::Key_F5);
const Gesture escape = keyOf(Qt::Key_Escape);
const Gesture returnKey = keyOf(Qt::Key_Return);
const Gesture tab = keyOf(Qt::Key_Tab);
// F5's command given from the toolbar's button, clicked as the window system gives a click, and from the
// menu.
Gesture buttonOf(const QString &id) {
    return [=](LockedShell &shell) {
        auto *button =
            shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command."_s + id);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        QWidget *top = button->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(top, button->rect().center()));
    };
}
const Gesture viewButton = buttonOf(u"view"_s);
const Gesture previousButton = buttonOf(u"previous"_s);
Gesture menuOf(const QString &key) {
    return [=](LockedShell &shell) {
        const QString text = kit::Texts::shared()(key);
        QAction *found = nullptr;
        for (QMenu *menu : shell.app->menuBar()->findChildren<QMenu *>())
            for (QAction *action : menu->actions())
                if (QString(action->text()).remove(u'&') == text)
                    found = action;
        ASSERT_TRUE(found && found->isEnabled());
        found->trigger();
    };
}
const Gesture viewMenu = menuOf(u"action.view"_s);
const Gesture create = keyOf(Qt::Key_N, Qt::ControlModifier);
const Gesture previous = keyOf(Qt::Key_BracketLeft, Qt::ControlModifier);
const Gesture next = keyOf(Qt::Key_BracketRight, Qt::ControlModifier);
const Gesture edit = keyOf(Qt::Key_E, Qt::ControlModifier);
const Gesture save = keyOf(Qt::Key_S, Qt::ControlModifier);
const Gesture language = keyOf(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
const Gesture typed = [](LockedShell &shell) { QTest::keyClicks(keysTo(shell), u"77"_s); };
const Gesture anItem = [](LockedShell &shell) { QTest::keyClicks(keysTo(shell), u"A1"_s); };
// The keys on the bar over the document, on its Back button, where a Tab from the document's last field takes
// them (the Tab's own way through the fields is not what is looked at here).
const Gesture toTheBar = [](LockedShell &shell) {
    auto *back = shell.app->tab->shell->top()->findChild<QWidget *>(u"back"_s);
    ASSERT_TRUE(back && back->isVisible());
    back->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(back->hasFocus()) << "the keys on the bar";
};

// Nothing on its way and nothing kept: the window as a user who waits meets it.
bool quiet(LockedShell &shell, testing_support::AllHeld &held) {
    if (shell.company.data.server.answering() > 0 || held.waiting() > 0 || !shell.app->main)
        return false;
    if (shownDialog())
        return true;
    ui::ScreenController *screen = shell.app->topScreen();
    return !screen || (!screen->isBusy && !ui::InputGate::keeps(*screen));
}

void untilIdle(LockedShell &shell, testing_support::AllHeld &held) {
    for (int tries = 0; tries < 50; ++tries) {
        spinUntil([&] { return quiet(shell, held); }, 5000);
        const size_t asked = shell.company.data.server.requestCount();
        spinUntil([&] { return !quiet(shell, held) || shell.company.data.server.requestCount() != asked; },
                  60);
        if (quiet(shell, held) && shell.company.data.server.requestCount() == asked)
            return;
    }
}

// The steps asked for, what was written, and the screen at the end: its kind and title, whether it is open
// for typing, what its line says, and where the keys are with the text there.
QStringList ended(LockedShell &shell) {
    QStringList shown;
    for (const RecordedRequest &request : shell.company.data.server.requests())
        if (request.method != "GET" || request.target.find("/step") != std::string::npos)
            shown.append(QString::fromStdString(request.method + " " + request.target.substr(base.size())));
    if (QDialog *dialog = shownDialog())
        shown.append(u"over it "_s + QString::fromLatin1(dialog->metaObject()->className()));
    ui::ScreenController *screen = shell.app->topScreen();
    if (!screen)
        return shown << u"no screen"_s;
    shown.append(QString::fromLatin1(screen->metaObject()->className()) + u" \""_s + screen->screenTitle() +
                 u'"');
    shown.append(u"message \""_s + screen->message->text() + u'"');
    if (auto *lines = qobject_cast<ui::LinesController *>(screen))
        shown.append(lines->isEditing ? u"editing"_s : u"read only"_s);
    QWidget *focus = QApplication::focusWidget();
    const auto *field = qobject_cast<QLineEdit *>(focus);
    const QWidget *bar = shell.app->tab && shell.app->tab->shell ? shell.app->tab->shell->top() : nullptr;
    shown.append(u"focus "_s + (focus ? QString::fromLatin1(focus->metaObject()->className()) : u"none"_s) +
                 (field ? u" \""_s + field->text() + u'"' : QString()) +
                 (focus && !focus->objectName().isEmpty() ? u' ' + focus->objectName() : QString()) +
                 (bar && focus && bar->isAncestorOf(focus) ? u" on the bar"_s : QString()));
    return shown;
}

// The gestures given on a new document of the kind, slowly (each on an idle screen, every read answered at
// once) or quickly (every read held from the first after `slowFirst`, which are given slowly, until the last
// gesture was given); `nextRefused`: a step to the next document is refused, where it finds none.
QStringList given(const Kind &kind, const QList<Gesture> &gestures, bool quick, int slowFirst = 0,
                  bool rows = false, bool nextRefused = false) {
    const kit::Language before = kit::Texts::shared().language();
    LockedShell shell;
    std::atomic<bool> open = false;
    shell.company.answer([&](const RecordedRequest &request) -> std::optional<ScriptedReply> {
        if (!open || request.path.rfind(base, 0) != 0)
            return std::nullopt;
        const std::string below = request.path.substr(base.size());
        if (below == kind.step && nextRefused && request.query.find("go=next") != std::string::npos)
            return ScriptedReply::error(403, "forbidden");
        if (below == kind.step)
            return request.query.find("go=next") != std::string::npos
                       ? ScriptedReply::error(404, "notFound")
                       : ScriptedReply::json(200, kind.saved());
        if (below == kind.list && request.method == "GET")
            return ScriptedReply::json(200, rows ? kind.rowPage() : std::string(kind.emptyPage));
        if (below == std::string(kind.list) + "/" + kind.id)
            return ScriptedReply::json(200, kind.saved());
        return std::nullopt;
    });
    testing_support::AllHeld held(shell.company.data.server, [](const RecordedRequest &request) {
        return request.path.rfind(base, 0) == 0;
    });
    shell.app->newOwnTab();
    ui::LinesController *screen = kind.open(shell);
    untilIdle(shell, held);
    open = true;
    if (QLineEdit *code = screen->textField(ui::LineColumn::code, 0))
        code->setFocus();
    shell.company.data.server.clear();
    int at = 0;
    for (const Gesture &gesture : gestures) {
        if (quick && at++ == slowFirst)
            held.hold();
        gesture(shell);
        if (quick && at > slowFirst)
            QCoreApplication::processEvents(); // the turn the user's next key comes after
        else
            untilIdle(shell, held);
    }
    held.release();
    untilIdle(shell, held);
    const QStringList shown = ended(shell);
    if (QDialog *dialog = shownDialog())
        dialog->reject();
    if (kit::Texts::shared().language() != before) {
        language(shell);
        awaitLanguage(before);
    }
    settleEvents();
    return shown;
}

struct Case {
    const char *name;
    QList<Gesture> gestures;
};

// Each case on each kind given quickly ends as given slowly; `rows`: F5's list comes with one row.
void givenAlike(const QList<Case> &cases, bool rows = false) {
    for (const Kind &kind : kinds)
        for (const Case &each : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + each.name);
            const QStringList slowly = given(kind, each.gestures, false, 0, rows);
            EXPECT_EQ(given(kind, each.gestures, true, 0, rows), slowly);
        }
}

} // namespace

TEST_P(GivenBehindAStepTest, WhatFollowsAnF5OrAnEscapeGoesWhereItGoesSlowly) {
    givenAlike({
        // The second F5 opens the list again, from the document the Escape went back to.
        {"F5, Escape, F5", {f5, escape, f5}},
        // The Escape given as the step and New are on their way leaves the list the F5 after them opened;
        // the keys after it land in the new document.
        {"Previous, New, F5, Escape, typing", {previous, create, f5, escape, typed}},
        // The list an F5 behind a step opened is left by the Escape after it.
        {"Previous, F5, Escape", {previous, f5, escape}},
        // A step given after them is the document's, which the Escape goes back to, not one the list lacks.
        {"Previous, F5, Escape, Next", {previous, f5, escape, next}},
    });
}

// A saved document shown, the keys moved onto the bar over it: a step, then Edit and Ctrl+S (on the counter,
// its final payment asks), or New and a figure, given while the step is on its way, do what they do slowly,
// where the keys on the bar were not the screen's, and went to the bar at once: the save was lost, and the
// figure typed into the Back button. A step to a document of another title builds the bar again: the keys
// stay on it, where the button they were on going sent them on to the window's own bar, and the figure
// typed after the step given quickly was pulled back into the document.
TEST_P(GivenBehindAStepTest, TheKeysOnTheBarOverTheDocumentAreStillItsKeys) {
    const struct {
        const char *name;
        QList<Gesture> gestures;
        int slowFirst;
        bool onTheBar; // where the keys end
    } cases[] = {{"next, Edit, Ctrl+S", {previous, toTheBar, next, edit, save}, 2, false},
                 {"previous, New, typing", {previous, toTheBar, previous, create, typed}, 2, false},
                 {"a new one's previous by its key, typing", {toTheBar, previous, typed}, 1, true},
                 {"a new one's previous by the toolbar, typing", {toTheBar, previousButton, typed}, 1, true}};
    for (const Kind &kind : kinds)
        for (const auto &each : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + each.name);
            const QStringList slowly = given(kind, each.gestures, false);
            if (each.onTheBar) {
                EXPECT_TRUE(slowly.last().endsWith(u" on the bar"_s)) << slowly.last().toStdString();
            }
            EXPECT_EQ(given(kind, each.gestures, true, each.slowFirst), slowly);
        }
}

// The keys on the bar's Back button, F5's list opened and left by Escape: the bar is made again for the list
// and for the document, and the keys are on its Back button again, slowly and quickly, where they were lost.
// So they are after an Escape there asked whether to discard the item typed, the question answered Escape
// (slowly: an Escape given quickly waits behind the question), the window taking the keys back as a window
// manager gives them, where it was left with none.
TEST_P(GivenBehindAStepTest, TheKeysOnTheBarAreThereAgainOnceTheListOrAQuestionHasGone) {
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QList<Gesture> list{toTheBar, f5, escape};
        const QStringList slowly = given(kind, list, false);
        EXPECT_EQ(slowly.last(), u"focus QToolButton back on the bar"_s) << "F5, Escape";
        EXPECT_EQ(given(kind, list, true), slowly);
        EXPECT_EQ(given(kind, {anItem, tab, toTheBar, escape, escape}, false).last(),
                  u"focus QToolButton back on the bar"_s)
            << "the question answered";
    }
}

// F5's list opened by its key, the toolbar's button or the menu, and Return or Escape given while its first
// page is on its way, and a key after it: the Return opens the row the list comes on, and the key after it
// reaches the document it opened, as it does once that document shows (a Tab moves its focus, an Escape goes
// back to the list); the Escape leaves the list for the document, the keys where they were. The key after
// the Return went to the list while the row's document was read, or was refused by the document as typing
// meant for a new one.
TEST_P(GivenBehindAStepTest, AReturnOrAnEscapeGivenAsTheListOpensGoesWhereItGoesSlowly) {
    givenAlike(
        {
            {"F5, Return, Tab", {f5, returnKey, tab}},
            {"F5, Return, Escape", {f5, returnKey, escape}},
            {"the toolbar's F5, Return, Tab", {viewButton, returnKey, tab}},
            {"the menu's F5, Return, Escape", {viewMenu, returnKey, escape}},
            {"the toolbar's F5, Escape, typing", {viewButton, escape, typed}},
        },
        true);
}

// A step, then a key and the language while the step is on its way: the key meets the document the step
// shows, as it does slowly, before the switch makes its copy (the Tab on the bar's Back goes to its next
// button; Edit opens the document stepped to and the figure goes into it), where the copy took the key as the
// switch's own and the Tab went from the copy's Back to the window's tabs.
TEST_P(GivenBehindAStepTest, WhatIsGivenBeforeASwitchMeetsTheDocumentTheStepShows) {
    givenAlike({
        {"the keys on the bar, Previous, Tab, the language", {toTheBar, previous, tab, language}},
        {"Previous, Edit, typing, the language", {previous, edit, typed, language}},
    });
}

// The keys on the bar, a step, the language and New by its key, the toolbar or the menu, given while the step
// is on its way: New runs on the copy the switch made behind the step, as it does slowly, where it met the
// copy before the copy had opened, which offered no New yet, and was lost.
TEST_P(GivenBehindAStepTest, ANewGivenAfterASwitchBehindAStepRunsOnTheCopy) {
    givenAlike({
        {"the keys on the bar, Previous, the language, New", {toTheBar, previous, language, create}},
        {"the keys on the bar, Previous, the language, the toolbar's New",
         {toTheBar, previous, language, buttonOf(u"new"_s)}},
        {"the keys on the bar, Previous, the language, the menu's New",
         {toTheBar, previous, language, menuOf(u"action.new"_s)}},
    });
}

// A step refused while the language was given behind it, after the step that asked for it: the program ends
// in the other language with the refusal said, as slowly. The switch, kept as the program's own turn behind
// what was given, is no input of the user's: the refusal neither throws it away nor says that what was given
// after the step was not applied, where it said so of the switch alone.
TEST_P(GivenBehindAStepTest, ASwitchGivenBehindARefusedStepIsMadeAsSlowly) {
    kit::Texts &t = kit::Texts::shared();
    const QString refused =
        u"message \""_s +
        t.error(std::make_exception_ptr(kit::ServerError(u"forbidden"_s)), t.language().other()) + u'"';
    const QList<Case> cases{
        {"Previous, Next, the language", {previous, next, language}},
        {"Previous, Next, the menu's language", {previous, next, menuOf(u"action.language"_s)}}};
    for (const Kind &kind : kinds)
        for (const Case &each : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + each.name);
            const QStringList slowly = given(kind, each.gestures, false, 0, false, true);
            EXPECT_TRUE(slowly.contains(refused)) << slowly.join(u'\n').toStdString();
            EXPECT_EQ(given(kind, each.gestures, true, 0, false, true), slowly);
        }
}

// Keys typed behind a step that is then refused, a switch given between them, are refused with the step on
// the copy the switch made, as on the screen itself: slow hands met the refusal before typing, so the copy
// ends as slowly without the typing, and says that what was typed was not applied, where it took the typing
// into its code cell.
TEST_P(GivenBehindAStepTest, KeysTypedBehindARefusedStepAreRefusedOnTheSwitchsCopy) {
    kit::Texts &t = kit::Texts::shared();
    const QString notApplied = t.error(
        std::make_exception_ptr(kit::ServerError(u"client.givenWhileWaiting"_s)), t.language().other());
    const QList<std::pair<const char *, Gesture>> switches{
        {"the language's key", language}, {"the menu's language", menuOf(u"action.language"_s)}};
    for (const Kind &kind : kinds)
        for (const auto &[name, switched] : switches) {
            SCOPED_TRACE(std::string(kind.name) + ": Next, " + name + ", typing");
            QStringList slowly = given(kind, {next, switched}, false, 0, false, true);
            QStringList quickly = given(kind, {next, switched, typed}, true, 0, false, true);
            const auto message = std::find_if(slowly.cbegin(), slowly.cend(), [](const QString &line) {
                return line.startsWith(u"message ");
            });
            ASSERT_NE(message, slowly.cend());
            const qsizetype said = message - slowly.cbegin();
            ASSERT_EQ(quickly.size(), slowly.size()) << quickly.join(u'\n').toStdString();
            EXPECT_TRUE(quickly[said].contains(notApplied)) << quickly[said].toStdString();
            EXPECT_TRUE(quickly[said].startsWith(slowly[said].chopped(1))) << quickly[said].toStdString();
            quickly.removeAt(said);
            slowly.removeAt(said);
            EXPECT_EQ(quickly, slowly);
        }
}
