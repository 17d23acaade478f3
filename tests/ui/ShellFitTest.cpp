// The tab shell at the smallest window and across language switches: its toolbar keeps every label whole,
// what does not fit waits behind the overflow button, a refused save is said in view, and every tab takes
// the interface's direction.
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Beside.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ShellSupport.h"
#include "ui/StockSupport.h"
#include "ui/UiSupport.h"

#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <QToolBar>
#include <QToolButton>
#include <algorithm>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

QRect boxIn(QWidget *widget, QWidget *within) {
    return {widget->mapTo(within, QPoint()), widget->size()};
}

// The command buttons shown cut short, drawn over another or past the bar's edge, and the commands that
// wait behind the overflow button.
struct BarFaults {
    QStringList faults;
    QStringList hidden;
};

BarFaults barFaults(QToolBar *bar) {
    BarFaults found;
    QList<QWidget *> shown;
    for (QAction *action : bar->actions()) {
        if (action->isSeparator())
            continue;
        QWidget *button = bar->widgetForAction(action);
        if (!button || !button->isVisible()) {
            found.hidden.append(action->text());
            continue;
        }
        if (button->width() < button->sizeHint().width())
            found.faults.append(u"cut: %1 (%2 of %3)"_s.arg(action->text())
                                    .arg(button->width())
                                    .arg(button->sizeHint().width()));
        if (!bar->rect().contains(boxIn(button, bar)))
            found.faults.append(u"past the edge: "_s + action->text());
        for (QWidget *other : std::as_const(shown))
            if (boxIn(button, bar).intersects(boxIn(other, bar)))
                found.faults.append(u"over: "_s + action->text());
        shown.append(button);
    }
    return found;
}

// Accounts whose names are long, and the account links that show them.
void giveLongNames(ShellServer &server) {
    const auto account = [](const char *id, const char *code, const char *ar, const char *en) {
        return std::string(R"({"id":")") + id + R"(","code":")" + code + R"(","nameAr":")" + ar +
               R"(","nameEn":")" + en +
               R"(","type":"general","class":"assets","isGroup":false,"isActive":true})";
    };
    server.accounts =
        '[' + account("n1", "1.1.4.01", "الشيكات برسم التحصيل لدى البنوك", "Cheques under collection") + ',' +
        account("n2", "5.2.01", "المصاريف العمومية والإدارية", "General and administrative expenses") + ',' +
        account("n3", "2.1.1.07", "مؤسسة العتيبي للتوريدات والمقاولات",
                "Al-Otaibi Supplies and Contracting") +
        ']';
    server.companyReplies["/default-accounts"] =
        R"([{"key":"chequesUnderCollection","accountId":"n1"},{"key":"expenses1","accountId":"n2"},)"
        R"({"key":"payables","accountId":"n3"}])";
}

} // namespace

class ShellFitTest : public ShellFixture {
protected:
    ShellFitTest() : ShellFixture(u"fit"_s) {}

    ui::ShellController *shell() const { return app->tab->shell; }
    QToolBar *bar() const { return shell()->top()->commandBar(); }

    // The sales invoice screen on the current tab, once its first load has ended.
    ui::InvoiceController *openLoadedSale() {
        app->makeScreen(ui::ScreenKind::sales);
        auto *invoice = qobject_cast<ui::InvoiceController *>(app->topScreen());
        if (invoice)
            testing_support::spinUntil([&] { return invoice->isLoaded && !invoice->isBusy; }, 5000);
        return invoice;
    }
};
UI_BOTH_LANGUAGES(ShellFitTest);

TEST_P(ShellFitTest, AtTheSmallestWindowTheToolbarShowsWholeLabelsAndOverflowsTheRest) {
    openCompany();
    ui::InvoiceController *invoice = openLoadedSale();
    ASSERT_TRUE(invoice && invoice->isLoaded);
    app->main->resize(900, 560);
    for (const bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar ? "sidebar open" : "sidebar closed");
        if (sidebar)
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        settleLayout(app->main);
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        const BarFaults found = barFaults(bar());
        EXPECT_EQ(found.faults, QStringList());
        if (!sidebar)
            continue;
        ASSERT_FALSE(found.hidden.isEmpty()) << "an invoice's commands need more than the room left";
        // The overflow button shows the rest, and a command taken there runs as its button would.
        auto *more = bar()->findChild<QToolButton *>(u"qt_toolbar_ext_button"_s);
        ASSERT_TRUE(more && more->isVisible());
        EXPECT_TRUE(bar()->rect().contains(boxIn(more, bar())));
        saveScreenshot(app->main, u"invoice-toolbar-narrow"_s);
        QMenu *menu = more->menu();
        ASSERT_TRUE(menu);
        QStringList offered;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                offered.append(action->text());
        EXPECT_EQ(offered, found.hidden);
        // The menu runs its own loop: it is seen and closed from within.
        bool opened = false;
        QTimer::singleShot(0, menu, [&] {
            opened = QApplication::activePopupWidget() == menu;
            menu->close();
        });
        QTest::mouseClick(more, Qt::LeftButton);
        settleEvents();
        EXPECT_TRUE(opened);
    }
}

// A busy job (a browse whose answer the server holds back) is a wait of the screen: its bar's buttons stand as
// the user saw them (a click on one waits its turn), the one clicked included, set on the buttons the bar
// has, not built again, and its overflow kept at the smallest window meanwhile.
TEST_P(ShellFitTest, ABusyJobLeavesTheBarsButtonsAsTheUserSawThem) {
    server.companyReplies["/invoices/step"] = savedInvoice("p1", "sale", 8);
    auto gate = std::make_shared<ServerGate>();
    server.companyHeld = [gate](const testing_support::RecordedRequest &request) {
        if (request.path.ends_with("/invoices/step"))
            gate->pass();
    };
    const auto letGo = qScopeGuard([gate] { gate->open(); }); // a failed check leaves nothing held
    openCompany();
    ui::InvoiceController *invoice = openLoadedSale();
    ASSERT_TRUE(invoice && invoice->saved);
    app->main->resize(900, 560);
    settleLayout(app->main);

    struct Seen {
        QList<QPointer<QAction>> actions;
        QList<QPointer<QWidget>> buttons;
    };
    const auto seen = [&] {
        Seen now;
        for (QAction *action : bar()->actions()) {
            now.actions.append(action);
            now.buttons.append(bar()->widgetForAction(action));
        }
        return now;
    };
    // Each button's enabled state is its command's, as the screen says it now.
    const auto followed = [&] {
        QStringList wrong;
        for (const std::optional<ui::ShellState::Button> &entry : ui::ShellState::buttonsOf(invoice)) {
            auto *button = bar()->findChild<QToolButton *>(u"command."_s + (entry ? entry->id : QString()));
            if (entry && (!button || button->isEnabled() != entry->isEnabled))
                wrong.append(entry->id);
        }
        return wrong;
    };
    const auto same = [](const Seen &before, const Seen &now) {
        for (const auto &pointers : {before.buttons, now.buttons})
            for (const QPointer<QWidget> &button : pointers)
                if (!button)
                    return false;
        return before.actions == now.actions && before.buttons == now.buttons;
    };
    const Seen before = seen();
    ASSERT_FALSE(before.actions.isEmpty());
    EXPECT_EQ(followed(), QStringList());
    const QPointer<QToolButton> first = bar()->findChild<QToolButton *>(u"command.first"_s);
    ASSERT_TRUE(first && first->isVisible() && first->isEnabled());

    for (const bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar ? "sidebar open" : "sidebar closed");
        if (sidebar) {
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
            settleLayout(app->main);
        }
        const QStringList overflowing = barFaults(bar()).hidden;
        gate->shut();
        if (!sidebar) {
            // The click starts the job, which disables the very button clicked.
            auto clicking = std::make_shared<bool>(true);
            auto gone = std::make_shared<bool>(false);
            QObject::connect(first.data(), &QObject::destroyed, [clicking, gone] { *gone = *clicking; });
            QTest::mouseClick(first.data(), Qt::LeftButton);
            *clicking = false;
            EXPECT_FALSE(*gone) << "the button clicked went within its click";
        } else {
            // With the sidebar open the button waits behind the overflow; its key runs it.
            QTest::keyClick(app->main, Qt::Key_Home, Qt::AltModifier);
        }
        testing_support::spinUntil([&] { return invoice->isBusy && gate->held() == 1; }, 5000);
        ASSERT_TRUE(invoice->isBusy);
        settleLayout(app->main);
        ASSERT_TRUE(same(before, seen())) << "the bar was built again for a busy job";
        EXPECT_TRUE(first->isEnabled()) << "as the user saw it";
        EXPECT_EQ(followed(), QStringList());
        const BarFaults busy = barFaults(bar());
        EXPECT_EQ(busy.faults, QStringList());
        EXPECT_EQ(busy.hidden, overflowing) << "the same commands wait behind the overflow";
        if (sidebar)
            saveScreenshot(app->main, u"invoice-toolbar-busy"_s);

        gate->open();
        testing_support::spinUntil([&] { return !invoice->isBusy; }, 5000);
        settleLayout(app->main);
        ASSERT_TRUE(same(before, seen())) << "the bar was built again after a busy job";
        EXPECT_TRUE(first->isEnabled());
        EXPECT_EQ(followed(), QStringList());
    }
}

// Every built screen at the smallest window with the sidebar open, in both languages: no command button is
// cut, drawn over another or past the edge.
TEST_P(ShellFitTest, EveryScreensToolbarKeepsItsLabelsWholeAtTheSmallestWindow) {
    openCompany();
    app->main->resize(900, 560);
    QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
    forEachBuiltScreen(*app, [&](ui::ScreenKind, ui::ScreenController *) {
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        EXPECT_EQ(barFaults(bar()).faults, QStringList());
    });
}

// A held sale recalled with Alt+S and put in edit mode, in a tab left behind while the language is switched
// in another one, then switched back there: each time the whole tab reads the interface's way, its bar,
// crumbs and scroll bars as well as its fields.
TEST_P(ShellFitTest, AHeldInvoiceInEditModeTakesTheDirectionOfEverySwitch) {
    std::string seller = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    seller.replace(seller.find(R"("permissions":[)"), 15, R"("permissions":["sales.manage",)");
    server.companies["w1"] = "[" + seller + "]";
    server.companyReplies["/invoices/step"] = savedInvoice("h1", "sale", 8, "held");
    server.companyReplies["/stock/serials/h1"] = "[]";
    openCompany();
    ui::InvoiceController *invoice = openLoadedSale();
    ui::Tab *invoiceTab = app->tab;
    ASSERT_TRUE(invoice && invoice->isLoaded);
    invoice->dateField->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    testing_support::spinUntil([&] { return invoice->saved && !invoice->isBusy; }, 5000);
    ASSERT_TRUE(invoice->saved);
    app->runCommand(u"edit"_s);
    ASSERT_TRUE(invoice->isEditing);
    ui::Tab *other = app->newTab();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The first switch with the invoice in front, the second with it behind.
        app->select(pass == 0 ? invoiceTab : other);
        app->runEntry(u"language"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app->select(invoiceTab);
        const Qt::LayoutDirection wanted = QGuiApplication::layoutDirection();
        auto *copy = qobject_cast<ui::InvoiceController *>(invoiceTab->trail.last().screen);
        ASSERT_TRUE(copy);
        // The copy reads its record again once it shows; its bar and crumbs are placed after that.
        testing_support::spinUntil([&] { return copy->isLoaded && !copy->isBusy; }, 5000);
        settleLayout(app->main);
        EXPECT_TRUE(copy->isEditing);
        auto *scroll = invoiceTab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(scroll);
        for (QWidget *part :
             {static_cast<QWidget *>(invoiceTab->shell.data()),
              static_cast<QWidget *>(invoiceTab->shell->top()),
              static_cast<QWidget *>(invoiceTab->shell->top()->commandBar()),
              static_cast<QWidget *>(scroll->verticalScrollBar()), static_cast<QWidget *>(copy)})
            EXPECT_EQ(part->layoutDirection(), wanted) << part->metaObject()->className();
        // The back button stands at the reading start.
        auto *back = invoiceTab->shell->findChild<QToolButton *>(u"back"_s);
        ASSERT_TRUE(back);
        const bool atRight = boxIn(back, invoiceTab->shell).center().x() > invoiceTab->shell->width() / 2;
        EXPECT_EQ(atRight, wanted == Qt::RightToLeft);
    }
    saveScreenshot(app->main, u"invoice-held-switched"_s);
}

// Every screen that makes a record with Ctrl+N and saves it with Ctrl+S, at the smallest window: a save
// refused at once is said on the message line, or beside the field it is about, which takes the focus, and
// what says it is seen whole within the tab's view, which starts on a whole row of fields; so is the refusal
// of the next new record, the view left elsewhere.
TEST_P(ShellFitTest, ARefusedNewRecordIsSaidInViewAtTheSmallestWindow) {
    std::string rich = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    rich.replace(rich.find(R"("permissions":[)"), 15,
                 R"("permissions":["treasury.view","treasury.vouchers","journals.edit","maintenance.view",)"
                 R"("maintenance.manage","instalments.view","instalments.manage","subscriptions.view",)"
                 R"("subscriptions.manage","assets.view","assets.manage","manufacturing.view",)"
                 R"("manufacturing.manage","employees.view","employees.manage","stock.view","stock.manage",)"
                 R"("items.manage","sales.manage","purchases.view","purchases.manage",)");
    server.companies["w1"] = "[" + rich + "]";
    openCompany();
    app->main->resize(900, 560);
    forEachBuiltScreen(*app, [&](ui::ScreenKind kind, ui::ScreenController *screen) {
        ASSERT_EQ(app->main->size(), QSize(900, 560));
        // A sheet or panel left by a screen before (the imports open with one) would hold the keys.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *sheet = qobject_cast<QDialog *>(top); sheet && sheet->isVisible())
                sheet->reject();
        const std::optional<QKeySequence> makeKey = enabledKey(screen, u"new"_s);
        if (!makeKey)
            return;
        pressKeys(app->main, *makeKey);
        std::optional<QKeySequence> saveKey;
        testing_support::spinUntil(
            [&] {
                saveKey = enabledKey(screen, u"save"_s);
                return !screen->isBusy && (saveKey || ui::presentsSheet(screen));
            },
            3000);
        // A list that makes its records in a sheet of its own is not what is looked at here.
        if (ui::presentsSheet(screen) || !saveKey) {
            ui::dismissAllSheets(screen);
            return;
        }
        // What says the refusal: the message line, or the label beside the focused field it is about.
        const auto saying = [&]() -> const QLabel * {
            if (!screen->message->text().isEmpty())
                return screen->message;
            QWidget *focused = QApplication::focusWidget();
            return focused && screen->isAncestorOf(focused) && !saidBeside(focused).isEmpty()
                       ? ui::Beside::of(focused)->label
                       : nullptr;
        };
        pressKeys(app->main, *saveKey);
        testing_support::spinUntil([&] { return !screen->isBusy && saying(); }, 5000);
        ASSERT_TRUE(saying()) << "the refusal is said";
        // Its text within the tab's view and every view around it (the field it is about with it), the
        // view's top on a whole row.
        const auto seen = [&] {
            const QLabel *said = saying();
            return said && textInView(said) &&
                   (said == screen->message || wholeInView(QApplication::focusWidget())) &&
                   cutAtTheTop(screen).isEmpty();
        };
        testing_support::spinUntil(seen, 2000);
        EXPECT_TRUE(seen()) << saying()->text().toStdString();
        EXPECT_EQ(cutAtTheTop(screen), QStringList());
        saveScreenshot(app->main, u"smallest-refused-"_s + ui::rawValue(kind));

        // The view left a little higher, through a row, and sideways away from the reading start: a new
        // record refused again is said in view as well.
        auto *view = app->main->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() - 5);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        pressKeys(app->main, *makeKey);
        testing_support::spinUntil([&] { return !screen->isBusy && enabledKey(screen, u"save"_s); }, 3000);
        pressKeys(app->main, *saveKey);
        testing_support::spinUntil([&] { return !screen->isBusy && saying(); }, 5000);
        ASSERT_TRUE(saying()) << "the second refusal is said";
        testing_support::spinUntil(seen, 2000);
        EXPECT_TRUE(seen()) << "again: " << saying()->text().toStdString();
        EXPECT_EQ(cutAtTheTop(screen), QStringList()) << "again";
        saveScreenshot(app->main, u"smallest-refused-again-"_s + ui::rawValue(kind));
    });
}

// A tab left scrolled down through a row, switched to the other language by the top bar's button: the
// screen's copy starts at its top, no row cut there.
TEST_P(ShellFitTest, AScreenSwitchedOnATabLeftScrolledStartsAtItsTop) {
    std::string rich = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    rich.replace(
        rich.find(R"("permissions":[)"), 15,
        R"("permissions":["treasury.view","treasury.vouchers","maintenance.view","maintenance.manage",)"
        R"("instalments.view","instalments.manage","items.manage",)");
    server.companies["w1"] = "[" + rich + "]";
    openCompany();
    app->main->resize(900, 560);
    for (const ui::ScreenKind kind : {ui::ScreenKind::payments, ui::ScreenKind::item, ui::ScreenKind::jobCard,
                                      ui::ScreenKind::instalments, ui::ScreenKind::customers}) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        ui::ScreenController *screen = openInOwnTab(*app, kind);
        ASSERT_TRUE(screen);
        settleScreen(*screen);
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        QScrollBar *bar = view->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 20) << "the screen is taller than its window";
        bar->setValue(bar->maximum() - 5);
        auto *language = app->frame->topBar()->findChild<QToolButton *>(u"language"_s);
        ASSERT_TRUE(language);
        ASSERT_TRUE(clickOutlived(language));
        ui::ScreenController *copy = app->topScreen();
        ASSERT_TRUE(copy && copy != screen);
        settleScreen(*copy);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(cutAtTheTop(copy), QStringList());
        if (kind == ui::ScreenKind::payments)
            saveScreenshot(app->main, u"smallest-switched-payments"_s);
        ASSERT_TRUE(clickOutlived(app->frame->topBar()->findChild<QToolButton *>(u"language"_s)));
        settleScreen(*app->topScreen());
    }
}

// Every built screen at the smallest window, in both languages, with the sidebar closed and open: a form
// gives way to the tab's width (a narrower field, a second line) rather than running past its view
// sideways or cutting a text; a name never cut without an ellipsis.
TEST_P(ShellFitTest, EveryScreenKeepsToTheTabsWidthAtTheSmallestWindow) {
    server.grant(everyPermission());
    giveLongNames(server);
    openCompany();
    app->main->resize(900, 560);
    for (const bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar ? "sidebar open" : "sidebar closed");
        if (sidebar) {
            // A sheet a screen of the first walk left open (an account picker) holds the window's keys.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *sheet = qobject_cast<QDialog *>(top); sheet && sheet->isVisible())
                    sheet->reject();
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(app->frame->state->isSidebarOpen());
        }
        const QString named = sidebar ? u"smallest-sidebar-"_s : u"smallest-"_s;
        forEachBuiltScreen(*app, [&](ui::ScreenKind kind, ui::ScreenController *screen) {
            ASSERT_EQ(app->main->size(), QSize(900, 560));
            EXPECT_EQ(sidewaysFaults(screen), QStringList());
            EXPECT_EQ(namesCutWithoutEllipsis(screen), QStringList());
            EXPECT_EQ(cutFigures(screen), QStringList());
            saveScreenshot(app->main, named + ui::rawValue(kind));
        });
    }
}

// Every built screen in a large window, in both languages: with room to spare every name reads whole.
TEST_P(ShellFitTest, EveryScreenShowsItsNamesWholeInALargeWindow) {
    server.grant(everyPermission());
    giveLongNames(server);
    openCompany();
    app->main->resize(1600, 1000);
    forEachBuiltScreen(*app, [&](ui::ScreenKind kind, ui::ScreenController *screen) {
        ASSERT_EQ(app->main->size(), QSize(1600, 1000));
        EXPECT_EQ(namesCutWithoutEllipsis(screen), QStringList());
        EXPECT_EQ(elidedNames(screen), QStringList());
        if (kind == ui::ScreenKind::accountLinks)
            saveScreenshot(app->main, u"large-account-links"_s);
    });
}

namespace {

// A saved invoice of the kind with figures of millions: 1,000 of an item at 11,400 with its tax, paid in
// cash.
std::string invoiceOfMillions(const std::string &kind) {
    const std::string line =
        R"({"itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","unit":"حبة","quantity":"1000",)"
        R"("bonus":"0","price":"11400","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
        R"("taxPercent":"15","total":"11400000","net":"11400000","tax":"1710000","unitCost":"7800"})";
    std::string invoice = savedInvoice("m1", kind, 8, "posted", 1, "", "[" + line + "]");
    const std::size_t lines = invoice.find(R"("lines":)");
    for (const auto &[from, to] : std::initializer_list<std::pair<std::string, std::string>>{
             {R"("cashAmount":"10")", R"("cashAmount":"13110000")"},
             {R"("total":"10")", R"("total":"11400000")"},
             {R"("discount":"0")", R"("discount":"100000")"},
             {R"("discountAmount":"0")", R"("discountAmount":"100000")"},
             {R"("net":"10")", R"("net":"11300000")"},
             {R"("tax":"0")", R"("tax":"1710000")"},
             {R"("grandTotal":"10")", R"("grandTotal":"13010000")"}}) {
        const std::size_t at = invoice.find(from);
        // An edit that finds nothing would leave small figures, which fit anywhere.
        if (at == std::string::npos || at > lines) {
            ADD_FAILURE() << "no " << from << " in the saved invoice";
            continue;
        }
        invoice.replace(at, from.size(), to);
    }
    return invoice;
}

// The windows a round of figures runs in: the smallest, with the sidebar closed and open, and a large one.
struct RoundSize {
    QSize window;
    bool sidebar;
    const char *name;
};

const QList<RoundSize> &figureRounds() {
    static const QList<RoundSize> sizes{{{900, 560}, false, "smallest"},
                                        {{900, 560}, true, "smallest-sidebar"},
                                        {{1600, 1000}, false, "large"}};
    return sizes;
}

void takeSize(ui::AppController &app, const RoundSize &size) {
    if (size.sidebar != app.frame->state->isSidebarOpen())
        QTest::keyClick(app.main, Qt::Key_B, Qt::ControlModifier);
    app.main->resize(size.window);
}

} // namespace

// Invoices of millions at the smallest window, the sidebar closed and open, and at a large one: every field,
// total and line shows its whole figure, and no invoice needs the tab scrolled sideways.
TEST_P(ShellFitTest, InvoiceFiguresOfMillionsReadWhole) {
    server.grant(everyPermission());
    openCompany();
    const QList<std::pair<ui::ScreenKind, std::string>> kinds{{ui::ScreenKind::sales, "sale"},
                                                              {ui::ScreenKind::quickSale, "sale"},
                                                              {ui::ScreenKind::purchases, "purchase"},
                                                              {ui::ScreenKind::salesReturns, "saleReturn"}};
    for (const RoundSize &size : figureRounds()) {
        SCOPED_TRACE(size.name);
        takeSize(*app, size);
        for (const auto &[kind, wire] : kinds) {
            SCOPED_TRACE(ui::rawValue(kind).toStdString());
            server.companyReplies["/invoices/step"] = invoiceOfMillions(wire);
            auto *invoice = qobject_cast<ui::InvoiceController *>(openInOwnTab(*app, kind));
            ASSERT_TRUE(invoice);
            testing_support::spinUntil([&] { return invoice->saved && !invoice->isBusy; }, 5000);
            ASSERT_TRUE(invoice->saved);
            settleScreen(*invoice);
            ASSERT_EQ(app->main->size(), size.window);
            EXPECT_EQ(cutFigures(invoice), QStringList());
            EXPECT_EQ(sidewaysFaults(invoice), QStringList());
            saveScreenshot(app->main,
                           u"millions-"_s + QString::fromLatin1(size.name) + u'-' + ui::rawValue(kind));
        }
    }
}

namespace {

// A quotation of millions: 1,000 of an item at 11,400 with its tax, and a discount of 100,000 in its field.
std::string orderOfMillions() {
    std::string order = ui_testing::order("o1", "quotation", 8);
    for (const auto &[from, to] : std::initializer_list<std::pair<std::string, std::string>>{
             {R"("quantity":"5")", R"("quantity":"1000")"},
             {R"("price":"3")", R"("price":"11400")"},
             {R"("total":"15")", R"("total":"11400000")"},
             {R"("discount":"0")", R"("discount":"100000")"},
             {R"("discountAmount":"0")", R"("discountAmount":"100000")"},
             {R"("net":"15")", R"("net":"11300000")"},
             {R"("tax":"2.4")", R"("tax":"1710000")"},
             {R"("grandTotal":"17.4")", R"("grandTotal":"13010000")"}}) {
        // An edit that finds nothing would leave small figures, which fit anywhere.
        EXPECT_NE(order.find(from), std::string::npos) << "no " << from << " in the quotation";
        for (std::size_t at = order.find(from); at != std::string::npos;
             at = order.find(from, at + to.size()))
            order.replace(at, from.size(), to);
    }
    return order;
}

} // namespace

// An order and a stock voucher of millions at the smallest window, the sidebar closed and open, and at a
// large one: their fields, totals and lines show whole figures within the tab's width.
TEST_P(ShellFitTest, OrderAndStockFiguresOfMillionsReadWhole) {
    server.grant(everyPermission());
    server.companyReplies["/orders/step"] = orderOfMillions();
    server.companyReplies["/stock/vouchers/step"] =
        stockVoucher("v1", "in", 8, "posted", "[" + stockLine("i1", "A1", "1000000") + "]");
    openCompany();
    for (const RoundSize &size : figureRounds()) {
        SCOPED_TRACE(size.name);
        takeSize(*app, size);
        for (const ui::ScreenKind kind : {ui::ScreenKind::quotations, ui::ScreenKind::stockIn}) {
            SCOPED_TRACE(ui::rawValue(kind).toStdString());
            ui::ScreenController *screen = openInOwnTab(*app, kind);
            ASSERT_TRUE(screen);
            settleScreen(*screen);
            ASSERT_EQ(app->main->size(), size.window);
            EXPECT_EQ(cutFigures(screen), QStringList());
            EXPECT_EQ(sidewaysFaults(screen), QStringList());
            saveScreenshot(app->main,
                           u"millions-"_s + QString::fromLatin1(size.name) + u'-' + ui::rawValue(kind));
        }
    }
}

namespace {

// The figures of a party's movements: its opening balance, each of its movements, its balance.
struct Movements {
    std::string opening, movement, balance;
};

// Two parties of long names (60 letters in English), the second's figures with an 8 for the 9 at their
// start, and their total.
std::string movementsOf(const Movements &party, const Movements &total) {
    const auto line = [](const std::string &id, const std::string &code, const std::string &ar,
                         const std::string &en, const Movements &figures) {
        return R"({"accountId":")" + id + R"(","code":")" + code + R"(","nameAr":")" + ar +
               R"(","nameEn":")" + en + R"(","opening":")" + figures.opening + R"(","sales":")" +
               figures.movement + R"(","receipts":")" + figures.movement +
               R"(","chequesInHand":"0","payments":")" + figures.movement +
               R"(","returnedCheques":"0","journalDebit":"0","journalCredit":"0",)"
               R"("endorsed":"0","balance":")" +
               figures.balance + R"("})";
    };
    const auto eights = [](Movements figures) {
        for (std::string *figure : {&figures.opening, &figures.movement, &figures.balance})
            if (figure->front() == '9')
                figure->front() = '8';
        return figures;
    };
    return R"({"from":"2026-01-01","to":"2026-12-31","total":)" + line("", "", "", "", total) +
           R"(,"rows":[)" +
           line("c1", "3.1.901",
                "مؤسسة الشمال التجارية للمقاولات والتوريدات العامة والخدمات الهندسية والصناعية والزراعية",
                "Northern Trading Establishment for Contracting and General Sup", party) +
           "," +
           line("c2", "3.1.902",
                "شركة الخليج لمواد البناء والمقاولات العامة والتجارة والصناعة والنقل والتخزين والتوزيع",
                "Gulf Company for Building Materials and General Contracting Lt", eights(party)) +
           "]}";
}

} // namespace

// Party movements of hundreds of millions at a large window with the sidebar open: the columns wider than
// their texts (the code, the movements that are nothing) give up that room, and the column of names, cut
// anyway, gives way, so that the balance stands whole in view without scrolling sideways, every figure
// whole, the names cut with their ellipsis. Every figure's heading stays whole; the names' heading too,
// unless every other column stands at its heading or figures (English, every movement of hundreds of
// millions): the names then give way below it, down to a few letters, and it shows whole in its tip.
TEST_P(ShellFitTest, PartyMovementsOfMillionsShowTheBalanceInViewWithTheNamesCut) {
    const struct {
        const char *name;
        Movements party, total;
    } cases[] = {
        {"balances of hundreds of millions",
         {"96160.125", "92345.5", "962085823.375"},
         {"16160.125", "12345.5", "162085823.375"}},
        {"balances of hundreds of millions, their total of billions",
         {"96160.125", "92345.5", "962085823.375"},
         {"196160.125", "192345.5", "1962085823.375"}},
        {"openings and balances of hundreds of millions",
         {"987654321.125", "98765432.125", "998877665.500"},
         {"987654321.125", "98765432.125", "998877665.500"}},
        {"every figure of hundreds of millions",
         {"987654321.125", "987654321.125", "998877665.500"},
         {"987654321.125", "987654321.125", "998877665.500"}},
    };
    server.grant(everyPermission());
    openCompany();
    takeSize(*app, {{1600, 1000}, true, "large-sidebar"});
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        server.companyReplies["/reports/party-movements"] = movementsOf(each.party, each.total);
        auto *report =
            qobject_cast<ui::PartiesController *>(openInOwnTab(*app, ui::ScreenKind::partyMovements));
        ASSERT_TRUE(report);
        settleScreen(*report);
        ASSERT_TRUE(ui::runCommand(report->commands(), u"refresh"_s));
        testing_support::spinUntil([&] { return report->table.rows.size() == 3 && !report->isBusy; }, 5000);
        settleScreen(*report);
        settleLayout(app->main);
        ASSERT_EQ(report->table.rows.size(), 3);
        ASSERT_EQ(app->main->size(), QSize(1600, 1000));
        ASSERT_TRUE(app->frame->state->isSidebarOpen());
        const QTableView *table = report->table.table();
        const int balance = int(report->table.columns().size()) - 1;
        QString widths;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            widths += QString::number(table->columnWidth(c)) + u' ';
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0)
            << "the table scrolls sideways: " << widths.toStdString();
        const int left = table->columnViewportPosition(balance);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + table->columnWidth(balance), table->viewport()->width())
            << "the balance is out of view";
        EXPECT_EQ(cutFigures(report), QStringList());
        // The names are cut, down to a few letters at the least; no other heading is.
        const QString name = report->table.cell(1, 1);
        EXPECT_LT(table->columnWidth(1), table->fontMetrics().horizontalAdvance(name))
            << "the names have room";
        EXPECT_GE(table->columnWidth(1),
                  table->fontMetrics().averageCharWidth() * ui::Grid::leastNameLetters +
                      ui::Grid::textRoom());
        QHeaderView *top = table->horizontalHeader();
        // A column whose every value is empty or zero gives way below its heading before the names do.
        const auto showsNothing = [&](int c) {
            for (int r = 0; r < int(report->table.rows.size()); ++r)
                for (const QChar ch : report->table.cell(r, c))
                    if (ch.isLetter() || (ch.isDigit() && ch.digitValue() != 0))
                        return false;
            return true;
        };
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            if (c == 1 || showsNothing(c))
                continue;
            EXPECT_GE(table->columnWidth(c), top->sectionSizeHint(c)) << "heading " << c;
        }
        // The names' heading, where they gave way below it, is whole in its tip.
        if (table->columnWidth(1) < top->sectionSizeHint(1)) {
            const QPoint at(top->sectionViewportPosition(1) + top->sectionSize(1) / 2, top->height() / 2);
            QHelpEvent help(QEvent::ToolTip, at, top->viewport()->mapToGlobal(at));
            QApplication::sendEvent(top->viewport(), &help);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), table->model()->headerData(1, Qt::Horizontal).toString());
            QToolTip::hideText();
            testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
        }
        saveScreenshot(app->main,
                       u"party-movements-millions-large-sidebar-"_s + QString::number(&each - cases));
        // The next case opens the report afresh in a tab of its own: one shown again keeps the widths its
        // figures took.
        const QPointer<ui::Tab> shown(app->tab);
        app->select(app->newTab());
        app->removeTab(shown);
    }
}
