// The shell over a trading company whose server's answers a test scripts and holds: the first answer to
// one request waits at a gate until the test lets it go, so that the test can lock the program, switch the
// language or close the screen while that request is on its way.
#pragma once

#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/LockView.h"
#include "support/HeldReplies.h"
#include "ui/InvoiceSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace held_shell {

using namespace Qt::Literals::StringLiterals;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::spinUntil;
using namespace ui_testing;

inline const std::string base = ReportBooks::base;

// A question or form shown anywhere, none while none is.
inline QDialog *shownDialog() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The shell over a trading company; the first answer to a request of the script waits at the gate.
class LockedShell {
public:
    testing_support::ServerGate gate{true};
    std::atomic<bool> reached = false;
    std::mutex mutex;
    std::map<std::string, std::deque<ScriptedReply>>
        script;                          // "METHOD path" -> answers in turn, the last kept
    std::string held;                    // the request whose first answer waits
    std::atomic<bool> heldSales = false; // one held sale waits at the counter
    StockBooks company;
    QSettings settings{u"AccountingClientTests"_s, u"lockedQuestions"_s};
    std::unique_ptr<ui::AppController> app;

    static ReportBooks::Setup setup(bool admin) {
        ReportBooks::Setup made = tradingCompany();
        made.permissions += {u"treasury.vouchers"_s, u"treasury.cheques"_s, u"accounts.manage"_s};
        made.moreAccounts = customerAccount + bankAccount;
        made.isAdmin = admin;
        return made;
    }

    // What a new voucher of the company reads: none saved yet, number 8, its default accounts, and the
    // customer's balance and branches.
    static void answerVouchers(ReportBooks &data) {
        data.reply("GET " + base + "/vouchers/step", ScriptedReply::error(404, "notFound"));
        data.reply("GET " + base + "/vouchers/next-number", ScriptedReply::json(200, "8"));
        data.reply("GET " + base + "/default-accounts",
                   ScriptedReply::json(200, R"([{"key":"mainCash","accountId":"a11"},)"
                                            R"({"key":"chequesInSafe","accountId":"a12"},)"
                                            R"({"key":"postDatedCheques","accountId":"a12"}])"));
        data.reply("GET " + base + "/accounts/p1/balance",
                   ScriptedReply::json(200, R"({"balance":"-250","creditLimit":"1000"})"));
        data.reply("GET " + base + "/accounts/p1/branches", ScriptedReply::json(200, "[]"));
    }

    // An administrator of the workspace may keep its backups.
    explicit LockedShell(bool admin = false) : LockedShell(setup(admin)) {}
    // Over a company of its own (setup() and more).
    explicit LockedShell(const ReportBooks::Setup &made) : company(made) {
        settings.clear();
        answerVouchers(company.data);
        company.answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (heldSales && request.path == base + "/invoices/step" &&
                request.query.find("status=held") != std::string::npos)
                return request.query.find("go=next") != std::string::npos
                           ? ScriptedReply::error(404, "notFound")
                           : ScriptedReply::json(200, savedInvoice("h1", "sale", 8, "held"));
            const std::string key = request.method + " " + request.path;
            std::lock_guard lock(mutex);
            const auto found = script.find(key);
            if (found == script.end() || found->second.empty())
                return std::nullopt;
            ScriptedReply answer = found->second.front();
            if (found->second.size() > 1)
                found->second.pop_front();
            if (key != held)
                return answer;
            held.clear();
            return testing_support::heldAt(answer, gate, reached);
        });
        app = std::make_unique<ui::AppController>(&settings);
        app->endProgram = [] {};
        app->start();
        app->openCompany(company.data.books);
        spinUntil([&] { return app->main && app->main->isVisible(); }, 5000);
        app->main->resize(1240, 780);
        settleLayout(app->main);
    }
    ~LockedShell() {
        gate.open();
        app.reset();
        settleEvents();
        company.answer(nullptr);
    }

    // Answers "METHOD path" below the company; a path of its own begins with "/api".
    void answer(const std::string &method, const std::string &path, std::deque<ScriptedReply> answers) {
        std::lock_guard lock(mutex);
        script[method + " " + below(path)] = std::move(answers);
    }
    static std::string below(const std::string &path) {
        return path.starts_with("/api") ? path : base + path;
    }
    int sent(const std::string &method, const std::string &path) const { return company.count(method, path); }
    ui::ScreenController *push(ui::ScreenController *screen) {
        QApplication::setActiveWindow(app->main);
        app->push(screen, std::nullopt);
        spinUntil([&] { return !screen->isBusy; }, 5000);
        idle(*screen);
        return screen;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(app->main);
        QTest::keyClick(app->main, Qt::Key(key), modifiers);
    }
    // The first answer to "METHOD path" (below the company) waits at the gate.
    void hold(const std::string &method, const std::string &path) {
        std::lock_guard lock(mutex);
        held = method + " " + below(path);
        reached = false;
        gate.shut();
    }
    // Ctrl+S, its answer held at the gate, and the lock from the menu while the save is on its way.
    void saveThenLock(const std::string &path) {
        hold("POST", path);
        press(Qt::Key_S, Qt::ControlModifier);
        spinUntil([&] { return reached.load(); }, 5000);
        ASSERT_TRUE(reached) << "the save is on its way";
        app->runEntry(u"10.03"_s);
        ASSERT_TRUE(app->isLocked);
    }
    ui::LockView *lockView() const { return app->main ? app->main->findChild<ui::LockView *>() : nullptr; }
};

// The close button of the tab in view, shown as the pointer comes over the tab, clicked.
inline void clickTheTabsClose(LockedShell &shell) {
    ui::TabRow *row = shell.app->frame->tabRow();
    const int at = int(shell.app->tabs.indexOf(shell.app->tab.data()));
    // The pointer first goes elsewhere: a move to where an earlier case left it is no move.
    QTest::mouseMove(row->strip(), row->strip()->tabRect(at == 0 ? 1 : 0).center());
    QTest::mouseMove(row->strip(), row->strip()->tabRect(at).center());
    spinUntil([&] { return row->markOf(at) == u"close"; }, 3000);
    QToolButton *close = row->closeButton(at);
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
}

// A new sale (the counter's, `quick`), or a new stock in, pushed on the tab in view and ready for typing:
// editing, its stores read, its opening ended.
inline ui::InvoiceController *openNewSale(LockedShell &shell, bool quick = false) {
    auto *sale = static_cast<ui::InvoiceController *>(shell.push(
        new ui::InvoiceController(shell.company.data.books, Components::Schemas::InvoiceKind::sale, quick)));
    spinUntil([&] { return sale->isEditing && !sale->stores.isEmpty() && !sale->isBusy; }, 5000);
    return sale;
}

inline ui::StockVoucherController *openNewStockIn(LockedShell &shell) {
    auto *voucher = static_cast<ui::StockVoucherController *>(shell.push(new ui::StockVoucherController(
        shell.company.data.books, Components::Schemas::StockVoucherKind::_in)));
    spinUntil([&] { return voucher->isEditing && !voucher->stores.isEmpty() && !voucher->isBusy; }, 5000);
    return voucher;
}

// A key as the keyboard gives it: to the focused widget of the window in front (a question over the main
// window, else the main window), else that window.
inline void pressKey(LockedShell &shell, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget *front = shownDialog() ? static_cast<QWidget *>(shownDialog()) : shell.app->main.data();
    QApplication::setActiveWindow(front);
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == front ? focused : front, key, modifiers);
}

// Text as the keyboard gives it, to the focused widget of the main window.
inline void typeKeysOnMain(LockedShell &shell, const QString &text) {
    QApplication::setActiveWindow(shell.app->main);
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClicks(
        focused && focused->window() == shell.app->main.data() ? focused : shell.app->main.data(), text);
}

// The language switched by its key, as the keyboard gives it.
inline void switchTheLanguage(LockedShell &shell) {
    pressKey(shell, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
}

// The copy in the other language in `screen`'s place, its opening and what was kept for it given.
inline ui::ScreenController *copyOf(LockedShell &shell, const QPointer<ui::ScreenController> &screen) {
    const auto opened = [&] {
        ui::ScreenController *top = shell.app->topScreen();
        return top && top != screen.data() && !top->isBusy && !ui::InputGate::keeps(*top);
    };
    spinUntil(opened, 5000);
    return opened() ? shell.app->topScreen() : nullptr;
}

// Back in `language` for the next case, a question left standing turned down first.
inline void backToTheLanguage(LockedShell &shell, kit::Language language) {
    if (QDialog *question = shownDialog())
        question->reject();
    if (kit::Texts::shared().language() != language) {
        switchTheLanguage(shell);
        awaitLanguage(language);
    }
}

// The password typed on the lock view as a user types it (its field clicked, the keys, Return), and the
// unlock awaited; false while the program stays locked.
inline bool unlockByKeys(LockedShell &shell) {
    ui::LockView *lock = shell.lockView();
    if (!lock)
        return !shell.app->isLocked;
    QApplication::setActiveWindow(shell.app->main);
    QTest::mouseClick(lock->passwordField(), Qt::LeftButton);
    QTest::keyClick(lock->passwordField(), Qt::Key_A, Qt::ControlModifier);
    typeText(lock->passwordField(), u"secret"_s);
    QTest::keyClick(lock->passwordField(), Qt::Key_Return);
    spinUntil([&] { return !shell.app->isLocked; }, 5000);
    return !shell.app->isLocked;
}

// A new sale in a tab of its own, the keys in its first code cell.
inline QPointer<ui::InvoiceController> newSaleInItsCodeCell(LockedShell &shell) {
    shell.app->newOwnTab();
    QApplication::setActiveWindow(shell.app->main);
    shell.answer("GET", "/invoices/next-number", {ScriptedReply::json(200, "27")});
    QPointer<ui::InvoiceController> sale = openNewSale(shell);
    if (sale)
        sale->textField(ui::LineColumn::code, 0)->setFocus();
    return sale;
}

inline Qt::LayoutDirection directionOf(kit::Language language) {
    return language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// The texts of the language's table that the other's lacks: a label showing one speaks that language.
inline const QSet<QString> &textsOnlyIn(kit::Language language) {
    static const auto read = [](kit::Language in) {
        QFile file(in == kit::Language::ar ? u":/i18n/ar.json"_s : u":/i18n/en.json"_s);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QSet<QString> texts;
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto each = table.begin(); each != table.end(); ++each)
            if (each->isString() && !each->toString().isEmpty())
                texts.insert(each->toString());
        return texts;
    };
    static const QSet<QString> arabic = read(kit::Language::ar) - read(kit::Language::en);
    static const QSet<QString> english = read(kit::Language::en) - read(kit::Language::ar);
    return language == kit::Language::ar ? arabic : english;
}

// What the widget shows in view speaks the language alone, laid out its way: no label, button, tip, menu
// title or table heading of it has a text of the other language, and each one of the language stands in its
// direction. Answers how many of the language's texts it saw.
inline int speaksOnly(QWidget *root, kit::Language language) {
    int seen = 0;
    const QSet<QString> &own = textsOnlyIn(language);
    const QSet<QString> &other = textsOnlyIn(language.other());
    const auto look = [&](QString text, const QWidget *at, const char *what) {
        text.remove(u'&');
        if (other.contains(text))
            ADD_FAILURE() << what << " in the other language: " << text.toStdString();
        if (own.contains(text)) {
            ++seen;
            if (at) {
                EXPECT_EQ(at->layoutDirection(), directionOf(language))
                    << what << " laid out the other way: " << text.toStdString();
            }
        }
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            look(label->text(), label, "a label");
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            look(button->text(), button, "a button");
            look(button->toolTip(), nullptr, "a tip");
        }
        if (auto *bar = qobject_cast<QMenuBar *>(widget))
            for (QAction *menu : bar->actions())
                look(menu->text(), bar, "a menu");
        if (auto *table = qobject_cast<QAbstractItemView *>(widget); table && table->model())
            for (int column = 0; column < table->model()->columnCount(); ++column)
                look(table->model()->headerData(column, Qt::Horizontal).toString(), table, "a heading");
    }
    return seen;
}

// The language in force, the application's direction, the main window with its menus, tabs, bars and the
// screen in view (built in it, laid out its way, its labels and headings), and the question shown over it, if
// any: all of one language.
inline void expectWholly(LockedShell &shell, kit::Language language, QWidget *over = nullptr) {
    EXPECT_EQ(kit::Texts::shared().language(), language) << "the language in force";
    EXPECT_EQ(QGuiApplication::layoutDirection(), directionOf(language)) << "the application's direction";
    ASSERT_TRUE(shell.app->main);
    EXPECT_EQ(shell.app->main->layoutDirection(), directionOf(language)) << "the window's direction";
    if (ui::ScreenController *screen = shell.app->topScreen()) {
        EXPECT_EQ(shell.app->tab->trail.last().builtIn, language) << "the screen in view built in it";
        EXPECT_EQ(screen->layoutDirection(), directionOf(language)) << "the screen's direction";
        EXPECT_GT(speaksOnly(screen, language), 0) << "the screen's own labels";
    }
    EXPECT_GT(speaksOnly(shell.app->main, language), 0);
    if (over)
        speaksOnly(over, language); // the question over it (a file panel's own texts are Qt's)
}

// The Screen menu's entry of the command, its menu about to show (the entries test whether they are enabled
// as it opens); none where no menu has it.
inline QAction *openedMenusEntry(LockedShell &shell, const QString &id) {
    const QString text = kit::Texts::shared()(QStringLiteral("action.") + id);
    for (QMenu *menu : shell.app->menuBar()->findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (QString(action->text()).remove(u'&') == text) {
                Q_EMIT menu->aboutToShow();
                return action;
            }
    return nullptr;
}

} // namespace held_shell
