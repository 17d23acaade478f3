// Every document screen opens alike, whatever its family: the treasury vouchers, the cheque operations and
// the journal entry, their first read held at the gate, read "Loading…" with their commands as a busy screen
// has them; typing given meanwhile meets the document the opening ends on (the kind's newest, which refuses
// it in view, as it does given slowly); and the close acts at once, with the read still on its way.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/ShellTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

class OpeningScreensTest : public BothLanguages {};
UI_BOTH_LANGUAGES(OpeningScreensTest);

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

QString text(const char16_t *key) {
    return kit::Texts::shared()(key);
}

const std::string offered = chequeJson("q1", "1201", "2026-04-01", "50.5", "received", "collected");

// One screen of a family, how it opens and what it reads first.
struct Opening {
    const char *name;
    ui::ScreenController *(*make)(LockedShell &);
    std::string first;  // the opening's first read, held at the gate
    std::string newest; // the kind's newest document, and its step's path
    std::string newestJson;
    QLabel *(*state)(ui::ScreenController *);
};

// The answers of a new document of each kind: none saved yet, a number, the cheques on offer.
void answerNew(LockedShell &shell) {
    shell.answer("GET", "/default-accounts",
                 {ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                           R"({"key":"chequesInSafe","accountId":"a12"},)"
                                           R"({"key":"postDatedCheques","accountId":"a12"}])")});
    shell.answer("GET", "/cheque-operations/step", {ScriptedReply::error(404, "notFound")});
    shell.answer("GET", "/cheque-operations/next-number", {ScriptedReply::json(200, "5")});
    shell.answer(
        "GET", "/cheques",
        {ScriptedReply::json(200, R"({"totalCount":1,"totalAmount":"0","items":[)" + offered + "]}")});
    shell.answer("GET", "/journals/step", {ScriptedReply::error(404, "notFound")});
    shell.answer("GET", "/journals/next-number", {ScriptedReply::json(200, "12")});
}

ui::ScreenController *voucher(LockedShell &shell, S::VoucherKind kind) {
    return new ui::VoucherController(shell.company.data.books, kind);
}
ui::ScreenController *operation(LockedShell &shell, kit::ChequeWork work) {
    return new ui::ChequeOperationController(shell.company.data.books, work);
}
QLabel *voucherState(ui::ScreenController *screen) {
    return qobject_cast<ui::VoucherController *>(screen)->status;
}
QLabel *operationState(ui::ScreenController *screen) {
    return qobject_cast<ui::ChequeOperationController *>(screen)->status;
}

std::string paymentJson() {
    std::string made = cashReceipt;
    made.replace(made.find("\"receipt\""), 9, "\"payment\"");
    return made;
}

const Opening openings[] = {
    {"receipt", [](LockedShell &shell) { return voucher(shell, S::VoucherKind::receipt); },
     "/default-accounts", "/vouchers/step", cashReceipt, voucherState},
    {"payment", [](LockedShell &shell) { return voucher(shell, S::VoucherKind::payment); },
     "/default-accounts", "/vouchers/step", paymentJson(), voucherState},
    {"deposit", [](LockedShell &shell) { return operation(shell, kit::ChequeWork::deposit); },
     "/cheque-operations/step", "/cheque-operations/step",
     chequeOperationJson("o1", "deposit", "posted", 4, {offered}), operationState},
    {"cheque return", [](LockedShell &shell) { return operation(shell, kit::ChequeWork::_return); },
     "/cheque-operations/step", "/cheque-operations/step",
     chequeOperationJson("o1", "return", "posted", 4, {offered}), operationState},
    {"journal",
     [](LockedShell &shell) -> ui::ScreenController * {
         auto *entry = new ui::JournalEntryController(shell.company.data.books);
         entry->loadsLastWhenShown = true; // as the menu opens it
         return entry;
     },
     "/journals/step", "/journals/step", journalJson("j0", 1, "posted"),
     [](ui::ScreenController *screen) { return qobject_cast<ui::JournalEntryController *>(screen)->status; }},
};

// The company of the shell, whose user may type journal entries too.
ReportBooks::Setup company() {
    ReportBooks::Setup made = LockedShell::setup(false);
    made.permissions += {u"journals.view"_s, u"journals.edit"_s};
    return made;
}

// The screen pushed on a tab of its own, its first read waiting at the gate.
QPointer<ui::ScreenController> openHeld(LockedShell &shell, const Opening &each) {
    shell.app->newOwnTab();
    QApplication::setActiveWindow(shell.app->main);
    shell.hold("GET", each.first);
    QPointer<ui::ScreenController> screen = each.make(shell);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    EXPECT_TRUE(shell.reached) << "the opening reads";
    return screen;
}

std::optional<bool> enabled(ui::ScreenController &screen, const QString &id) {
    for (const std::optional<ui::Command> &command : screen.commands())
        if (command && command->id == id)
            return !command->isEnabled || command->isEnabled();
    return std::nullopt;
}

// How the toolbar of the tab in view shows the command.
std::optional<bool> shownEnabled(LockedShell &shell, const QString &id) {
    for (const std::optional<ui::ShellState::Button> &button : shell.app->tab->shell->state->commands())
        if (button && button->id == id)
            return button->isEnabled;
    return std::nullopt;
}

bool opened(ui::ScreenController *screen) {
    return screen && !ui::isOpening(*screen) && !screen->isBusy && !ui::InputGate::keeps(*screen);
}

} // namespace

// While its first read is held, each screen reads "Loading…" and offers neither Save nor New, as a sale that
// opens; once it has opened, its new document reads "New".
TEST_P(OpeningScreensTest, AScreenOpeningReadsLoadingWithTheCommandsOfABusyScreen) {
    for (const Opening &each : openings) {
        SCOPED_TRACE(each.name);
        LockedShell shell(company());
        answerNew(shell);
        QPointer<ui::ScreenController> screen = openHeld(shell, each);
        ASSERT_TRUE(screen);
        EXPECT_EQ(each.state(screen)->text(), text(u"screen.loading")) << "the screen reads as opening";
        EXPECT_EQ(enabled(*screen, u"save"_s), std::optional(false)) << "no save of what is not there yet";
        EXPECT_EQ(enabled(*screen, u"new"_s), std::optional(false));
        EXPECT_EQ(shownEnabled(shell, u"save"_s), std::optional(false)) << "nor does its toolbar show one";
        EXPECT_EQ(shownEnabled(shell, u"new"_s), std::optional(false));
        saveScreenshot(shell.app->main,
                       u"opening-screens-loading-"_s + QString::fromLatin1(each.name).replace(u' ', u'-'));
        shell.gate.open();
        spinUntil([&] { return opened(screen); }, 5000);
        ASSERT_TRUE(opened(screen));
        EXPECT_EQ(each.state(screen)->text(), text(u"journal.status.new"));
        EXPECT_EQ(enabled(*screen, u"save"_s), std::optional(true));
    }
}

// A figure typed while the screen opens on the kind's newest saved document: given slowly it meets that
// document, which takes no typing; given quickly it is refused in view, the document shown as it was saved.
TEST_P(OpeningScreensTest, TypingWhileAScreenOpensOnTheNewestSavedOneIsRefusedInView) {
    for (const Opening &each : openings) {
        SCOPED_TRACE(each.name);
        LockedShell shell(company());
        answerNew(shell);
        shell.answer("GET", each.newest, {ScriptedReply::json(200, each.newestJson)});
        QPointer<ui::ScreenController> screen = openHeld(shell, each);
        ASSERT_TRUE(screen);
        QTest::keyClicks(nullptr, u"15"_s);
        shell.gate.open();
        spinUntil([&] { return opened(screen); }, 5000);
        ASSERT_TRUE(opened(screen));
        EXPECT_NE(each.state(screen)->text(), text(u"journal.status.new")) << "the newest saved one shows";
        EXPECT_TRUE(screen->message->text().contains(errorText("client.typingWhileOpening")))
            << screen->message->text().toStdString();
        EXPECT_FALSE(screen->hasUnsavedChanges()) << "nothing typed went into a new document";
        saveScreenshot(shell.app->main,
                       u"opening-screens-typed-"_s + QString::fromLatin1(each.name).replace(u' ', u'-'));
    }
}

// The first read never answers: Ctrl+W or the tab's close button closes the screen at once.
TEST_P(OpeningScreensTest, AScreenWhoseOpeningHangsClosesAtOnce) {
    for (const Opening &each : openings)
        for (const bool button : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (button ? ", the tab's close button" : ", Ctrl+W"));
            LockedShell shell(company());
            answerNew(shell);
            QPointer<ui::ScreenController> screen = openHeld(shell, each);
            ASSERT_TRUE(screen);
            if (button)
                shell.app->closeTab(QPointer<ui::Tab>(shell.app->tab));
            else
                pressKey(Qt::Key_W, Qt::ControlModifier);
            spinUntil([&] { return !screen || shownDialog(); }, 3000);
            EXPECT_FALSE(shownDialog()) << "nothing typed to ask about";
            EXPECT_FALSE(screen) << "closed while its read is on its way";
            EXPECT_EQ(shell.app->tabs.size(), 1);
        }
}

// Ctrl+N, then the search's Ctrl+K, a screen's name and Return, all given while the screen opens: once it
// has opened, the new document starts, the search takes the name, and its Return opens that screen.
TEST_P(OpeningScreensTest, NewThenASearchGivenWhileAScreenOpensOpensWhatItFinds) {
    for (const Opening &each : openings) {
        SCOPED_TRACE(each.name);
        LockedShell shell(company());
        answerNew(shell);
        QPointer<ui::ScreenController> screen = openHeld(shell, each);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(shell.app->isAllowed(u"5.03"_s)) << "the journal entries, which the search finds";
        pressKey(Qt::Key_N, Qt::ControlModifier);
        pressKey(Qt::Key_K, Qt::ControlModifier);
        // Its English name, which the search finds in either language.
        QTest::keyClicks(nullptr, kit::Texts::shared().text(u"map.5.03"_s, kit::Language::en));
        shell.gate.open();
        spinUntil([&] { return opened(screen); }, 5000);
        ASSERT_TRUE(opened(screen)) << "New ran once the screen opened";
        pressKey(Qt::Key_Return);
        const auto found = [&] { return shell.app->topScreen() && shell.app->topScreen() != screen.data(); };
        spinUntil(found, 5000);
        ui::SearchPalette *palette = shell.app->frame->searchPalette();
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(found()) << "top " << shell.app->topScreen()->metaObject()->className() << ", palette "
                             << (palette ? palette->field()->text().toStdString() : "none") << ", focus "
                             << (focus ? focus->metaObject()->className() : "none") << " "
                             << (focus ? focus->objectName().toStdString() : "");
        ASSERT_TRUE(screen) << "the screen stays under the one the search opened";
        EXPECT_TRUE(screen->hasUnsavedChanges() == false);
    }
}

// The opening's read of the kind's newest is refused: the failure stands over a new document. F5, by its
// key, reads the newest again, as the opening would have, and shows it; once the user has started a new
// document of his own (Ctrl+N), F5 keeps it.
TEST_P(OpeningScreensTest, F5AfterAFailedOpeningReadsTheNewestAgain) {
    for (const Opening &each : openings)
        for (const bool ownNew : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (ownNew ? ", after Ctrl+N" : ""));
            LockedShell shell(company());
            answerNew(shell);
            shell.answer(
                "GET", each.newest,
                {ScriptedReply::error(500, "server.error"), ScriptedReply::json(200, each.newestJson)});
            shell.app->newOwnTab();
            QApplication::setActiveWindow(shell.app->main);
            QPointer<ui::ScreenController> screen = each.make(shell);
            shell.app->push(screen, std::nullopt);
            spinUntil([&] { return opened(screen); }, 5000);
            ASSERT_TRUE(opened(screen));
            EXPECT_FALSE(screen->message->text().isEmpty()) << "the failure in view";
            EXPECT_EQ(each.state(screen)->text(), text(u"journal.status.new"));
            ASSERT_EQ(shell.sent("GET", each.newest), 1);
            if (ownNew) {
                shell.press(Qt::Key_N, Qt::ControlModifier);
                spinUntil([&] { return opened(screen) && screen->message->text().isEmpty(); }, 5000);
            }
            // F5 reads the company's data again first, whatever follows.
            const size_t before = shell.company.data.server.requestCount();
            shell.press(Qt::Key_F5);
            const auto reloaded = [&] {
                return opened(screen) && shell.company.data.server.requestCount() > before &&
                       (ownNew || shell.sent("GET", each.newest) == 2);
            };
            spinUntil(reloaded, 5000);
            ASSERT_TRUE(opened(screen));
            EXPECT_EQ(shell.sent("GET", each.newest), ownNew ? 1 : 2) << "F5 reads the newest again";
            EXPECT_EQ(each.state(screen)->text() == text(u"journal.status.new"), ownNew);
            EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
            EXPECT_FALSE(screen->hasUnsavedChanges());
        }
}
