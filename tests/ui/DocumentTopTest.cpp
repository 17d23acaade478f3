// The document screens at the smallest window with the sidebar open, lines typed with real keys until the
// page scrolls: the page follows the row being typed no further than it needs, and the document shown next
// (one stepped to after a save, a new one after a save) opens at its page's top, the header in view, laid out
// as the first one was; so does every document screen's (the item and asset cards' too) after Previous, Next
// and New by key and toolbar, and the saved document after a refused edit is discarded, the refusal gone with
// it.
#include "AccountingUI/assets/AssetController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Prompts.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/items/ItemController.h"
#include "AccountingUI/orders/OrderController.h"
#include "AccountingUI/stock/StockVoucherController.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/FitSupport.h"
#include "ui/HeldShell.h"
#include "ui/JournalSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/QuickKinds.h"
#include "ui/ShellSupport.h"
#include "ui/ShellTestSupport.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <string_view>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;
using C = ui::LineColumn;

namespace {

class DocumentTopTest : public BothLanguages {};
UI_BOTH_LANGUAGES(DocumentTopTest);

// A screen of the table: how it is made, where it saves and steps, and the documents the server answers.
struct Screen {
    const char *name;
    ui::DocumentController *(*make)(LockedShell &);
    std::string path;        // below the company: POST saves, GET <path>/step steps
    std::string saved, step; // the saved document and the one before it
};

ui::DocumentController *sale(LockedShell &shell) {
    return new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, false);
}

ui::DocumentController *counter(LockedShell &shell) {
    auto *made = new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::sale, true);
    // The final payment is not what is looked at here: paid as due.
    made->finalQuestion =
        [](ui::InvoiceController *,
           kit::InvoiceDraft draft) -> QCoro::Task<std::optional<ui::InvoiceController::FinalAnswer>> {
        co_return ui::InvoiceController::FinalAnswer{draft.discount, std::nullopt};
    };
    return made;
}

ui::DocumentController *purchase(LockedShell &shell) {
    return new ui::InvoiceController(shell.company.data.books, S::InvoiceKind::purchase, false);
}

ui::DocumentController *quotation(LockedShell &shell) {
    return new ui::OrderController(shell.company.data.books, S::OrderKind::quotation);
}

ui::DocumentController *stockIn(LockedShell &shell) {
    return new ui::StockVoucherController(shell.company.data.books, S::StockVoucherKind::_in);
}

const Screen screens[] = {
    {"sale", sale, "/invoices", savedInvoice("n1", "sale", 27), savedInvoice("n0", "sale", 26)},
    {"counter", counter, "/invoices", savedInvoice("n1", "sale", 27), savedInvoice("n0", "sale", 26)},
    {"purchase", purchase, "/invoices", savedInvoice("n1", "purchase", 27),
     savedInvoice("n0", "purchase", 26)},
    {"quotation", quotation, "/orders", order("o1", "quotation", 5), order("o0", "quotation", 4)},
    {"stock in", stockIn, "/stock/vouchers", stockVoucher("v1", "in", 14), stockVoucher("v0", "in", 13)},
};

QScrollArea *pageOf(LockedShell &shell) {
    return shell.app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
}

// Where the widget's top stands in the page's view.
int topInView(LockedShell &shell, const QWidget *widget) {
    return widget->mapTo(pageOf(shell)->viewport(), QPoint()).y();
}

// Lines typed into the new document from its first code cell, each code ended by Return, a quantity typed
// where the keys go to it, and Return on to the next line's code. As a line takes its item the page has
// scrolled no further than brings the cell up from below (it stands in the lower half of the view), but to
// show what the page's foot says of the line; after each line the cell being typed and the lines' headings
// show.
void typeLines(LockedShell &shell, ui::DocumentController *screen, int lines) {
    QScrollArea *page = pageOf(shell);
    const int code = int(screen->columns().indexOf(C::code));
    const QRect cell = screen->table->visualRect(screen->table->model()->index(0, code));
    QTest::mouseClick(screen->table->viewport(), Qt::LeftButton, {}, cell.center());
    for (int line = 0; line < lines; ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(focusedCell(*screen), (ui::CellPosition{C::code, line}));
        typeText(QApplication::focusWidget(), line % 2 ? u"B2"_s : u"A1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        spinUntil([&] { return !screen->isLookingUp(); }, 3000);
        settleLayout(shell.app->main);
        // The item is in, the foot saying whether it is on a line already.
        QWidget *typed = QApplication::focusWidget();
        ASSERT_TRUE(typed && screen->isAncestorOf(typed));
        EXPECT_TRUE(page->verticalScrollBar()->value() == 0 ||
                    topInView(shell, typed) > page->viewport()->height() / 2 ||
                    (!screen->message->text().isEmpty() && ui::showsWhole(screen->message)))
            << "scrolled to " << page->verticalScrollBar()->value() << ", the cell at "
            << topInView(shell, typed) << ", the line saying " << screen->message->text().toStdString();
        for (int key = 0; key < 12 && focusedCell(*screen) != ui::CellPosition{C::code, line + 1}; ++key) {
            if (focusedCell(*screen) == ui::CellPosition{C::quantity, line})
                typeText(QApplication::focusWidget(), u"2"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settleLayout(shell.app->main);
        }
        typed = QApplication::focusWidget();
        ASSERT_TRUE(typed && screen->isAncestorOf(typed));
        EXPECT_TRUE(ui::showsWhole(typed)) << "the cell being typed in view";
        EXPECT_GE(topInView(shell, screen->table->horizontalHeader()), 0) << "the lines' headings in view";
    }
}

// The page left scrolled down by the lines; where they leave it at its top (the counter's table scrolls its
// own rows), wheeled down to its foot.
void scrolledDown(LockedShell &shell) {
    QScrollBar *page = pageOf(shell)->verticalScrollBar();
    if (page->value() == 0)
        page->setValue(page->maximum());
    ASSERT_GT(page->value(), 0);
}

// The page at its top and reading start, the first header field in view.
void expectAtTop(LockedShell &shell, ui::DocumentController *screen, const char *after) {
    settleLayout(shell.app->main);
    QScrollArea *page = pageOf(shell);
    EXPECT_EQ(page->verticalScrollBar()->value(), 0)
        << after << ", the line saying " << screen->message->text().toStdString();
    EXPECT_EQ(page->horizontalScrollBar()->value(), 0) << after;
    const QList<QWidget *> header = screen->headerFields();
    ASSERT_FALSE(header.isEmpty());
    EXPECT_TRUE(ui::showsWhole(header.first())) << after;
}

} // namespace

// Lines typed until the page scrolls and saved; the document before it stepped to; a new one typed and saved
// the same way, then New: each document shown next opens at its page's top.
TEST_P(DocumentTopTest, TheDocumentShownNextOpensAtItsPagesTop) {
    for (const Screen &each : screens) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.answer("POST", each.path, {ScriptedReply::json(200, each.saved)});
        for (const char *serials : {"/stock/serials/n1", "/stock/serials/v1"})
            shell.answer("GET", serials, {ScriptedReply::json(200, "[]")});
        narrowWithSidebar(*shell.app);
        ASSERT_EQ(shell.app->main->size(), QSize(900, 560));
        ui::DocumentController *screen = each.make(shell);
        shell.push(screen);
        spinUntil([&] { return screen->isEditing && !screen->stores.isEmpty() && !screen->isBusy; }, 5000);
        settleLayout(shell.app->main);
        QScrollBar *page = pageOf(shell)->verticalScrollBar();
        ASSERT_GT(page->maximum(), 0) << "the page is taller than its view";
        // Where the lines and what is under them stand on the first new document.
        const auto places = [&] {
            const QWidget *content = pageOf(shell)->widget();
            return QList<int>{screen->table->height(), screen->message->mapTo(content, QPoint()).y()};
        };
        const QList<int> first = places();

        const auto save = [&](int times) {
            pressKeys(shell.app->main, QKeySequence(u"Ctrl+S"_s));
            spinUntil([&] { return !screen->isBusy && shell.sent("POST", each.path) == times; }, 5000);
            settleEvents();
            ASSERT_EQ(shell.sent("POST", each.path), times) << screen->message->text().toStdString();
        };
        const auto press = [&](const QString &command) {
            const std::optional<QKeySequence> key = enabledKey(screen, command);
            ASSERT_TRUE(key) << command.toStdString();
            pressKeys(shell.app->main, *key);
        };
        const QString shot = QString::fromLatin1(each.name).replace(u' ', u'-');

        typeLines(shell, screen, 6);
        saveScreenshot(shell.app->main, u"document-top-typed-"_s + shot);
        scrolledDown(shell);
        save(1);
        // The document before it, stepped to with the key. The screens step as they open and the counter
        // reads its held sales after a save, the key kept behind that: it is the step this key asks, and
        // nothing kept or waited for, that is waited for.
        shell.answer("GET", each.path + "/step", {ScriptedReply::json(200, each.step)});
        page->setValue(page->maximum());
        const int stepped = shell.sent("GET", each.path + "/step");
        press(u"previous"_s);
        spinUntil(
            [&] {
                return !screen->isBusy && !screen->isEditing && !ui::InputGate::waits(*screen) &&
                       !ui::InputGate::keeps(*screen) && shell.sent("GET", each.path + "/step") > stepped;
            },
            5000);
        settleEvents();
        expectAtTop(shell, screen, "stepped to");
        saveScreenshot(shell.app->main, u"document-top-previous-"_s + shot);

        // A new one typed and saved the same way, then New.
        if (!screen->isEditing) {
            press(u"new"_s);
            spinUntil([&] { return !screen->isBusy && screen->isEditing; }, 5000);
            settleLayout(shell.app->main);
            expectAtTop(shell, screen, "new");
        }
        typeLines(shell, screen, 6);
        scrolledDown(shell);
        save(2);
        if (!screen->isEditing) {
            press(u"new"_s);
            spinUntil([&] { return !screen->isBusy && screen->isEditing; }, 5000);
        }
        settleEvents();
        expectAtTop(shell, screen, "new after a save");
        // The foot's line said something and was cleared meanwhile: the lines and what is under them stand
        // where they stood.
        EXPECT_EQ(places(), first) << "the table's height, the foot's line's place";
        saveScreenshot(shell.app->main, u"document-top-new-"_s + shot);
    }
}

namespace {

// ---- The item card and the asset card, which read their steps themselves

// Two saved records of each, every step answered with the other one. The item is a service: the card reads
// its picture alone, and no stock line, so that the screen is idle once that read is answered.
std::string item(const std::string &id, int number) {
    return R"({"id":")" + id + R"(","number":)" + std::to_string(number) +
           R"(,"version":1,"card":{"code":"A)" + std::to_string(number) +
           R"(","name":"مسمار","nameEn":"Nails","prices":{"purchase":"8","sale":"10.5","wholesale":"9",)"
           R"("taxPercent":"16"},"kind":"service","isActive":true,"measure":"piece","notes":"Box of 100",)"
           R"("lists":[]},"codes":[],"purchaseWithTax":"9.28","profitPercent":"31.25"})";
}

std::string asset(const std::string &id, int number) {
    return R"({"id":")" + id + R"(","number":)" + std::to_string(number) +
           R"(,"version":1,"card":{"code":"FA-00)" + std::to_string(number) +
           R"(","name":"Delivery van","purchaseDate":"2024-01-15","cost":"12000","lifeYears":5,)"
           R"("assetType":"Vehicle","supplier":"Omar"},)"
           R"("yearly":"2400","monthly":"200","accumulated":"4800","net":"7200"})";
}

std::optional<ScriptedReply> cardsAnswer(const RecordedRequest &request) {
    const std::string below = request.path.substr(held_shell::base.size());
    const bool fromSecond = request.query.find("from=i1") != std::string::npos ||
                            request.query.find("from=a1") != std::string::npos;
    const auto json = [](const std::string &body) { return ScriptedReply::json(200, body); };
    if (below == "/item-lists")
        return json("[]");
    if (below == "/items/next-code")
        return json(R"({"code":"1002"})");
    if (below == "/items/step")
        return json(fromSecond ? item("i0", 1) : item("i1", 2));
    if (below == "/items/i0" || below == "/items/i1")
        return json(below.ends_with("i1") ? item("i1", 2) : item("i0", 1));
    if (below == "/items/i0/picture" || below == "/items/i1/picture")
        return ScriptedReply::error(404, "notFound");
    if (below == "/assets/step")
        return json(fromSecond ? asset("a0", 3) : asset("a1", 4));
    if (below == "/assets/a0" || below == "/assets/a1")
        return json(below.ends_with("a1") ? asset("a1", 4) : asset("a0", 3));
    return std::nullopt;
}

// The card on the newest record, its opening's reads ended (`shown`: the last of them answered).
template <class Card> ui::ScreenController *openCard(LockedShell &shell, Card *card, bool (*shown)(Card &)) {
    shell.push(card);
    spinUntil([&] { return card->saved && shown(*card) && !card->isBusy && !ui::InputGate::keeps(*card); },
              5000);
    return card;
}

ui::ScreenController *openItem(LockedShell &shell) {
    return openCard(
        shell, new ui::ItemController(shell.company.data.books),
        +[](ui::ItemController &card) { return card.knowsPicture(); });
}

ui::ScreenController *openAsset(LockedShell &shell) {
    return openCard(
        shell, new ui::AssetController(shell.company.data.books, std::nullopt),
        +[](ui::AssetController &) { return true; });
}

QList<QWidget *> itemFields(ui::ScreenController &screen) {
    auto &card = static_cast<ui::ItemController &>(screen);
    return {card.codeField, card.nameField};
}

QList<QWidget *> assetFields(ui::ScreenController &screen) {
    auto &card = static_cast<ui::AssetController &>(screen);
    return {card.codeField, card.nameField};
}

const quick_hands::Kind ownSteps[] = {
    {"item", {}, {}, QString(), openItem, itemFields, nullptr, nullptr, nullptr, {}, false, u"3.1"_s, {}},
    {"asset", {}, {}, QString(), openAsset, assetFields, nullptr, nullptr, nullptr, {}, false, u"3.1"_s, {}},
};

const quick_hands::Kind &kindOf(const char *name) {
    for (const quick_hands::Kind &own : ownSteps)
        if (std::string_view(own.name) == name)
            return own;
    return *quick_hands::kindNamed(QString::fromLatin1(name));
}

ReportBooks::Setup companyFor(const quick_hands::Kind &kind) {
    ReportBooks::Setup made = quick_hands::companyOf(kind);
    if (std::ranges::any_of(ownSteps, [&](const quick_hands::Kind &own) { return &own == &kind; }))
        made.permissions += {u"items.view"_s, u"items.manage"_s, u"assets.view"_s, u"assets.manage"_s};
    return made;
}

// A kind's screen of quick hands' harness in the narrow window, every step of its kind answered with the
// document before (Next too, so that both steps show another), a save of an edit refused as the movements'
// days are closed.
class Narrow {
public:
    explicit Narrow(const char *kindName) : kind(kindOf(kindName)), shell(companyFor(kind)) {
        shell.company.answer([this](const RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.method == "PUT")
                return ScriptedReply::error(422, "movements.closed");
            if (request.path.starts_with(held_shell::base))
                if (std::optional<ScriptedReply> card = cardsAnswer(request))
                    return card;
            RecordedRequest asked = request;
            if (const size_t at = asked.query.find("go=next"); at != std::string::npos)
                asked.query.replace(at, 7, "go=previous");
            return quick_hands::answerOf(asked, kind, {});
        });
        shell.app->newOwnTab();
        narrowWithSidebar(*shell.app);
        screen = kind.open(shell);
        idle();
    }

    const quick_hands::Kind &kind;
    LockedShell shell;
    QPointer<ui::ScreenController> screen;

    QScrollArea *page() const { return pageOf(const_cast<LockedShell &>(shell)); }
    void idle() {
        const auto quiet = [&] {
            const auto *lines = qobject_cast<ui::LinesController *>(screen.data());
            return screen && shell.company.data.server.answering() == 0 && !screen->isBusy &&
                   !ui::InputGate::keeps(*screen) && !(lines && lines->isLookingUp());
        };
        // Quiet once laid out too: a read the screen starts a turn after it shows (the banks' names) counts.
        const auto settled = [&] {
            if (!quiet())
                return false;
            settleLayout(shell.app->main);
            return quiet();
        };
        spinUntil(settled, 10000);
        ASSERT_TRUE(quiet()) << "the screen is idle";
    }
    // The page wheeled down to its foot.
    void scrollDown() {
        QScrollBar *down = page()->verticalScrollBar();
        ASSERT_GT(down->maximum(), 0) << "the page is taller than its view";
        const QPoint at = page()->viewport()->rect().center();
        for (int notch = 0; notch < 40 && down->value() < down->maximum(); ++notch) {
            QWheelEvent wheel(QPointF(at), QPointF(page()->viewport()->mapToGlobal(at)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page()->viewport(), &wheel);
        }
        ASSERT_EQ(down->value(), down->maximum());
    }
    // The command given by its key or by its button on the toolbar.
    void give(const QString &command, bool byKey) {
        QApplication::setActiveWindow(shell.app->main);
        if (byKey) {
            const std::optional<QKeySequence> key = enabledKey(screen, command);
            ASSERT_TRUE(key) << command.toStdString();
            pressKeys(shell.app->main, *key);
        } else {
            QToolBar *bar = shell.app->tab->shell->top()->commandBar();
            auto *button = bar->findChild<QToolButton *>(u"command."_s + command);
            ASSERT_TRUE(button && button->isEnabled()) << command.toStdString();
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                // Past the narrow window's edge: behind the toolbar's overflow button, in its menu.
                auto *more = bar->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
                ASSERT_TRUE(more && more->isVisible()) << command.toStdString();
                // Its menu runs a loop of its own while it stands: the action is picked from within it.
                QAction *action = button->defaultAction();
                bool picked = false;
                QTimer picker;
                QObject::connect(&picker, &QTimer::timeout, [&] {
                    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    if (!menu || !menu->actions().contains(action))
                        return;
                    picker.stop();
                    picked = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                });
                picker.start(20);
                QTimer::singleShot(3000, &picker, [&] {
                    picker.stop();
                    if (QWidget *popup = QApplication::activePopupWidget())
                        popup->close();
                });
                QTest::mouseClick(more, Qt::LeftButton);
                spinUntil([&] { return picked; }, 3000);
                ASSERT_TRUE(picked) << command.toStdString() << " in the overflow's menu";
            }
        }
        idle();
    }
    // The page at its top and reading start, the first of the kind's fields in view; the line says nothing.
    void expectAtTop(const std::string &after) {
        EXPECT_EQ(page()->verticalScrollBar()->value(), 0) << after;
        EXPECT_EQ(page()->horizontalScrollBar()->value(), 0) << after;
        const QList<QWidget *> fields = kind.fields(*screen);
        ASSERT_FALSE(fields.isEmpty());
        EXPECT_TRUE(ui::showsWhole(fields.first())) << after;
        EXPECT_EQ(screen->message->text(), QString()) << after;
    }
};

// The journal's and a cheque operation's pages fit the narrow window: they have no foot to scroll to.
const char *const documentKinds[] = {"sale",     "counter", "purchase", "quotation", "stockIn",
                                     "transfer", "receipt", "employee", "item",      "asset"};
// The kinds whose screen offers New: the employee card only steps.
bool offersNew(const char *kind) {
    return std::string_view(kind) != "employee";
}

} // namespace

// Every document screen of the harness, and the item and asset cards, scrolled down to its page's foot, then
// Previous, Next and New by their keys and by the toolbar: each document shown next opens at its page's top,
// its header in view.
TEST_P(DocumentTopTest, EveryDocumentsStepsAndNewOpenAtItsPagesTop) {
    const struct {
        const char *command;
        bool byKey;
    } gestures[] = {{"next", true},  {"previous", false}, {"new", true},
                    {"next", false}, {"previous", true},  {"new", false}};
    for (const char *kindName : documentKinds) {
        SCOPED_TRACE(kindName);
        Narrow narrow(kindName);
        ASSERT_TRUE(narrow.screen);
        for (const auto &each : gestures) {
            if (std::string_view(each.command) == "new" && !offersNew(kindName))
                continue;
            const std::string after =
                std::string(each.command) + (each.byKey ? " by its key" : " on the toolbar");
            SCOPED_TRACE(after);
            narrow.scrollDown();
            if (HasFatalFailure())
                return;
            narrow.give(QString::fromLatin1(each.command), each.byKey);
            if (HasFatalFailure())
                return;
            narrow.expectAtTop(after);
        }
        saveScreenshot(narrow.shell.app->main, u"document-top-after-steps-"_s + QLatin1String(kindName));
    }
}

// A saved document stepped to, Edit, something typed and saved; the server refuses the save, the movements'
// days being closed, and the user scrolls the page down and cancels the edit, discarding what was typed: the
// saved document shows again from its page's top, the refusal gone with the edit it was about.
TEST_P(DocumentTopTest, ARefusedEditDiscardedShowsTheSavedDocumentFromItsTop) {
    const struct {
        const char *kind;
        QLineEdit *(*notes)(ui::ScreenController &); // a text the edit changes
    } cases[] = {
        {"transfer",
         [](ui::ScreenController &s) { return static_cast<ui::StockVoucherController &>(s).notesField; }},
        {"stockIn",
         [](ui::ScreenController &s) { return static_cast<ui::StockVoucherController &>(s).notesField; }},
        {"sale", [](ui::ScreenController &s) { return static_cast<ui::InvoiceController &>(s).notesField; }},
        {"quotation",
         [](ui::ScreenController &s) { return static_cast<ui::OrderController &>(s).notesField; }},
        {"receipt",
         [](ui::ScreenController &s) { return static_cast<ui::VoucherController &>(s).notesField; }},
        {"item", [](ui::ScreenController &s) { return static_cast<ui::ItemController &>(s).notes; }},
        {"asset",
         [](ui::ScreenController &s) { return static_cast<ui::AssetController &>(s).locationField; }},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.kind);
        Narrow narrow(each.kind);
        ASSERT_TRUE(narrow.screen);
        narrow.give(u"previous"_s, true);
        narrow.give(u"edit"_s, true);
        QLineEdit *into = each.notes(*narrow.screen);
        QTest::mouseClick(into, Qt::LeftButton);
        ASSERT_TRUE(into && into->hasFocus());
        typeText(into, u"paid"_s);
        QTest::keyClick(into, Qt::Key_Tab);
        narrow.idle();
        ASSERT_TRUE(narrow.screen->hasUnsavedChanges());
        pressKeys(narrow.shell.app->main, QKeySequence(u"Ctrl+S"_s));
        narrow.idle();
        ASSERT_TRUE(narrow.screen->message->text().contains(u"movements.closed"_s))
            << "the refusal said: " << narrow.screen->message->text().toStdString();
        narrow.scrollDown();
        if (HasFatalFailure())
            return;
        saveScreenshot(narrow.shell.app->main, u"document-top-refused-"_s + QLatin1String(each.kind));
        QApplication::setActiveWindow(narrow.shell.app->main);
        auto *cancel =
            narrow.shell.app->tab->shell->top()->commandBar()->findChild<QToolButton *>(u"command.cancel"_s);
        ASSERT_TRUE(cancel && cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        ui::Alert *question = shell_testing::waitForAlert();
        ASSERT_TRUE(question) << "the question before the typing goes";
        ASSERT_EQ(question->buttons().size(), 2);
        ASSERT_EQ(question->buttons().at(1)->text(), kit::text(u"action.discard"));
        QTest::mouseClick(question->buttons().at(1), Qt::LeftButton);
        narrow.idle();
        spinUntil([&] { return !narrow.screen->hasUnsavedChanges(); }, 3000);
        settleLayout(narrow.shell.app->main);
        EXPECT_FALSE(narrow.screen->hasUnsavedChanges());
        narrow.expectAtTop("discarded");
        saveScreenshot(narrow.shell.app->main, u"document-top-discarded-"_s + QLatin1String(each.kind));
    }
}
