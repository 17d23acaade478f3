// A document screen whose opening failed (its stores cannot be read) holds nothing open, and shows it: its
// state says it could not open, its fields and choices take no click or key, its commands but F5 are off,
// and the reason stands at the top of the page in view at a small window, also in the copy a language
// switch makes; F5 opens it, and it is as any other opened screen. And a refusal of what was given while a
// screen opened goes once the user starts a new document.
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/ShellTestSupport.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;
using testing_support::ScriptedReply;
using testing_support::spinUntil;

namespace S = Components::Schemas;

namespace {

class NotOpenedTest : public BothLanguages {};
UI_BOTH_LANGUAGES(NotOpenedTest);

QString text(const char16_t *key) {
    return kit::Texts::shared()(key);
}

bool commandEnabled(ui::ScreenController &screen, const QString &id) {
    for (const std::optional<ui::Command> &command : screen.commands())
        if (command && command->id == id)
            return !command->isEnabled || command->isEnabled();
    ADD_FAILURE() << "no command " << id.toStdString();
    return false;
}

// The fields the user sees on the page, enabled or not.
QList<QLineEdit *> shownFields(ui::ScreenController &screen) {
    QList<QLineEdit *> shown;
    for (QLineEdit *field : screen.findChildren<QLineEdit *>())
        if (field->isVisible() && !shownPart(field).isEmpty())
            shown.append(field);
    return shown;
}

// Whether the message line stands above the lines table on the page.
bool lineAboveTable(ui::LinesController &screen) {
    return screen.message->mapTo(&screen, QPoint()).y() < screen.table->mapTo(&screen, QPoint()).y();
}

struct Kind {
    const char *name;
    ui::LinesController *(*make)(std::shared_ptr<kit::CompanyBooks>);
    QLabel *(*status)(ui::LinesController *);
};

template <class Screen> QLabel *statusOf(ui::LinesController *screen) {
    return static_cast<Screen *>(screen)->status;
}

const Kind kinds[] = {
    {"sale",
     [](std::shared_ptr<kit::CompanyBooks> books) -> ui::LinesController * {
         return new ui::InvoiceController(books, S::InvoiceKind::sale, false);
     },
     statusOf<ui::InvoiceController>},
    {"delivery order",
     [](std::shared_ptr<kit::CompanyBooks> books) -> ui::LinesController * {
         return new ui::OrderController(books, S::OrderKind::delivery, std::nullopt);
     },
     statusOf<ui::OrderController>},
    {"stock in",
     [](std::shared_ptr<kit::CompanyBooks> books) -> ui::LinesController * {
         return new ui::StockVoucherController(books, S::StockVoucherKind::_in);
     },
     statusOf<ui::StockVoucherController>},
};

// The screen holds nothing open, and shows it at 900×560: named so, its fields off and unchanged by a click
// and a key, its commands but F5 off, the reason and the key that reads again above its lines, in view.
void expectNotOpened(LockedShell &shell, ui::LinesController *screen, const Kind &kind) {
    EXPECT_EQ(kind.status(screen)->text(), text(u"screen.notOpened"));
    EXPECT_TRUE(textInView(kind.status(screen))) << "its state in view beside the reason";
    EXPECT_EQ(screen->message->text(), errorText("server.error") + u' ' + text(u"screen.tryAgain"));
    EXPECT_TRUE(textInView(screen->message));
    EXPECT_TRUE(lineAboveTable(*screen)) << "the reason near the top, not at the foot";
    // The toolbar shows what runs, before the user gives anything.
    for (const auto &[id, enabled] :
         {std::pair{u"command.search"_s, false}, std::pair{u"command.print"_s, false},
          std::pair{u"command.view"_s, true}}) {
        auto *button = shell.app->tab->shell->top()->findChild<QToolButton *>(id);
        ASSERT_TRUE(button) << id.toStdString();
        EXPECT_EQ(button->isEnabled(), enabled) << id.toStdString();
    }
    const QList<QLineEdit *> fields = shownFields(*screen);
    ASSERT_FALSE(fields.isEmpty());
    for (QLineEdit *field : fields)
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_FALSE(screen->table->isEnabled());
    QLineEdit *first = fields.front();
    const QString before = first->text();
    QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
    QTest::keyClicks(nullptr, u"7"_s);
    EXPECT_EQ(first->text(), before) << "a click and a key change nothing";
    for (const QString &id : {u"save"_s, u"new"_s, u"first"_s, u"last"_s, u"search"_s})
        EXPECT_FALSE(commandEnabled(*screen, id)) << id.toStdString();
    EXPECT_TRUE(commandEnabled(*screen, u"view"_s)) << "F5 reads again";
}

// The screen opened: its state, fields, commands and message line as on any opened screen.
void expectOpened(LockedShell &shell, ui::LinesController *screen, const Kind &kind) {
    EXPECT_NE(kind.status(screen)->text(), text(u"screen.notOpened"));
    EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
    EXPECT_FALSE(lineAboveTable(*screen)) << "the message line back at its place";
    EXPECT_TRUE(screen->table->isEnabled());
    int enabled = 0;
    for (QLineEdit *field : shownFields(*screen))
        enabled += field->isEnabled() ? 1 : 0;
    EXPECT_GT(enabled, 0);
    EXPECT_TRUE(commandEnabled(*screen, u"new"_s));
    EXPECT_TRUE(commandEnabled(*screen, u"search"_s));
    auto *search = shell.app->tab->shell->top()->findChild<QToolButton *>(u"command.search"_s);
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isEnabled());
}

bool settled(ui::ScreenController *screen) {
    return screen && !screen->isBusy && !ui::InputGate::keeps(*screen);
}

} // namespace

// Each document screen whose stores cannot be read, at 900×560: nothing open and shown so, in the copy of a
// language switch too; once the stores can be read, F5 opens it.
TEST_P(NotOpenedTest, AScreenWhoseOpeningFailedShowsNothingOpenUntilF5OpensIt) {
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        LockedShell shell;
        shell.app->main->resize(900, 560);
        settleLayout(shell.app->main);
        shell.answer("GET", "/stores", {ScriptedReply::error(500, "server.error")});
        QApplication::setActiveWindow(shell.app->main);
        QPointer<ui::LinesController> screen = kind.make(shell.company.data.books);
        shell.app->push(screen, std::nullopt);
        spinUntil([&] { return settled(screen) && shell.sent("GET", "/stores") > 0; }, 5000);
        ASSERT_TRUE(screen);
        idle(*screen);
        expectNotOpened(shell, screen, kind);
        saveScreenshot(shell.app->main,
                       u"not-opened-"_s + QString::fromLatin1(kind.name).replace(u' ', u'-'));

        // The copy in the other language holds nothing open either.
        const kit::Language before = kit::Texts::shared().language();
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        spinUntil(
            [&] {
                // The copy reads nothing as it opens: its opening has ended once it says so.
                auto *top = qobject_cast<ui::LinesController *>(shell.app->topScreen());
                return top && top != screen && settled(top) &&
                       kind.status(top)->text() == text(u"screen.notOpened");
            },
            5000);
        QPointer<ui::LinesController> copy = qobject_cast<ui::LinesController *>(shell.app->topScreen());
        ASSERT_TRUE(copy && copy != screen);
        ASSERT_EQ(kit::Texts::shared().language(), before.other());
        idle(*copy);
        expectNotOpened(shell, copy, kind);
        saveScreenshot(shell.app->main,
                       u"not-opened-switched-"_s + QString::fromLatin1(kind.name).replace(u' ', u'-'));

        // The server answers again: F5 opens the screen.
        shell.answer("GET", "/stores", {});
        const int reads = shell.sent("GET", "/stores");
        shell.press(Qt::Key_F5);
        spinUntil(
            [&] {
                return shell.sent("GET", "/stores") > reads && settled(copy) &&
                       kind.status(copy)->text() != text(u"screen.notOpened");
            },
            5000);
        ASSERT_TRUE(copy);
        idle(*copy);
        expectOpened(shell, copy, kind);
        saveScreenshot(shell.app->main,
                       u"not-opened-then-f5-"_s + QString::fromLatin1(kind.name).replace(u' ', u'-'));
        shell.press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        awaitLanguage(before);
        ASSERT_EQ(kit::Texts::shared().language(), before) << "back for the next case";
    }
}

// A line typed while a sale opens on the last saved sale is refused; New starts a sale, and the refusal,
// which spoke of the sale shown before, goes with it.
TEST_P(NotOpenedTest, ARefusalOfWhatWasTypedWhileOpeningGoesWithNew) {
    LockedShell shell;
    shell.answer("GET", "/default-accounts",
                 {ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"}])")});
    shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
    shell.answer("GET", "/invoices/step",
                 {ScriptedReply::json(200, savedInvoice("n1", "sale", 26, "posted"))});
    QApplication::setActiveWindow(shell.app->main);
    shell.hold("GET", "/default-accounts");
    QPointer<ui::InvoiceController> screen =
        new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false);
    shell.app->push(screen, std::nullopt);
    spinUntil([&] { return shell.reached.load(); }, 5000);
    ASSERT_TRUE(shell.reached) << "the opening reads";
    QTest::keyClicks(nullptr, u"A1"_s);
    shell.gate.open();
    spinUntil([&] { return settled(screen) && screen->saved && !screen->message->text().isEmpty(); }, 5000);
    ASSERT_TRUE(screen && screen->saved) << "the last saved sale shows";
    ASSERT_EQ(screen->message->text(), errorText("client.typingWhileOpening"));
    shell.press(Qt::Key_N, Qt::ControlModifier);
    spinUntil([&] { return screen && screen->isEditing && !screen->saved && settled(screen); }, 5000);
    ASSERT_TRUE(screen && screen->isEditing);
    idle(*screen);
    EXPECT_TRUE(screen->message->text().isEmpty()) << screen->message->text().toStdString();
    saveScreenshot(shell.app->main, u"opening-refusal-gone-with-new"_s);
}
