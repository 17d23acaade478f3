// Live language switches in the main window: the bar buttons whose own click rebuilds their bar, a tab
// kept off the stage while the language changed, and many switches over many tabs of the document screens
// of a trading company as a user makes them from the top bar, while the screens still wait for the server,
// with the sidebar open and unfolded, and again after the tabs were restored at the next start. The
// sanitizer build runs them too: nothing may touch what a switch freed.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Rebuild.h"
#include "AccountingUI/shell/AppearanceSettings.h"
#include "ui/InvoiceSupport.h"
#include "ui/OrdersSupport.h"
#include "ui/ShellSupport.h"
#include "ui/StockSupport.h"
#include "ui/TreasurySupport.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <memory>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;

namespace {

// A screen with a title and, when asked, a command whose work changes the commands at once.
class TitledScreen : public ui::ScreenController {
public:
    explicit TitledScreen(QString title, bool withSwitch = false)
        : title(std::move(title)), withSwitch(withSwitch) {
        auto *column = new QVBoxLayout(this);
        column->addWidget(new QLabel(this->title));
        column->addStretch(1);
    }
    QString title;
    bool withSwitch;
    bool on = false;
    QString screenTitle() const override { return title; }
    ui::CommandList commands() override {
        if (!withSwitch)
            return {};
        QPointer<TitledScreen> self(this);
        ui::Command flip{.id = u"edit"_s, .icon = u"pencil"_s};
        flip.isEnabled = ui::alwaysEnabled;
        flip.run = [self]() -> QCoro::Task<void> {
            if (self) {
                self->on = !self->on;
                if (self->onChange)
                    self->onChange();
            }
            return ui::noWork();
        };
        ui::Command save{.id = u"save"_s, .icon = u"square.and.arrow.down"_s};
        save.isEnabled = [self] { return self && self->on; };
        save.run = [] { return ui::noWork(); };
        return {flip, save};
    }
    ScreenController *freshCopy() override {
        auto *copy = new TitledScreen(title, withSwitch);
        copy->on = on;
        return copy;
    }
};

QToolButton *shellButton(ui::Tab *tab, const QString &name) {
    return tab->shell->top()->findChild<QToolButton *>(name);
}

} // namespace

class LanguageSwitchTest : public ShellFixture {
protected:
    LanguageSwitchTest() : ShellFixture(u"languageSwitch"_s) {}
};

// The language button rebuilds the top bar, a crumb or back the crumbs, a command the command buttons: each
// button goes only once its own click has ended.
TEST_P(LanguageSwitchTest, ABarButtonWhoseClickRebuildsItsBarOutlivesTheClick) {
    openCompany();
    app->main->resize(900, 560);
    app->push(new TitledScreen(u"One"_s), ui::ScreenKind::journal);
    app->push(new TitledScreen(u"Two"_s), std::nullopt);
    app->push(new TitledScreen(u"Three"_s, true), std::nullopt);
    settleEvents();
    ui::Tab *tab = app->tab;
    for (int i = 0; i < 2; ++i) {
        const QList<QToolButton *> before = app->frame->topBar()->findChildren<QToolButton *>(u"language"_s);
        ASSERT_EQ(before.size(), 1);
        const kit::Language was = kit::Texts::shared().language();
        EXPECT_TRUE(clickOutlived(before[0]));
        EXPECT_EQ(kit::Texts::shared().language(), was.other());
        EXPECT_EQ(app->frame->topBar()->findChildren<QToolButton *>(u"language"_s).size(), 1)
            << "the bar shows only its new buttons";
    }
    saveScreenshot(app->main, u"switched-bars"_s);

    QToolButton *edit = shellButton(tab, u"command.edit"_s);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(shellButton(tab, u"command.save"_s));
    EXPECT_FALSE(shellButton(tab, u"command.save"_s)->isEnabled());
    EXPECT_TRUE(clickOutlived(edit));
    ASSERT_TRUE(shellButton(tab, u"command.save"_s));
    EXPECT_TRUE(shellButton(tab, u"command.save"_s)->isEnabled()) << "the commands were built again";

    EXPECT_TRUE(clickOutlived(shellButton(tab, u"crumb1"_s)));
    EXPECT_EQ(tab->trail.size(), 1);
    app->push(new TitledScreen(u"Two"_s), std::nullopt);
    settleEvents();
    EXPECT_TRUE(clickOutlived(shellButton(tab, u"back"_s)));
    EXPECT_EQ(tab->trail.size(), 1);
    EXPECT_EQ(tab->shell->top()->findChildren<QToolButton *>(u"back"_s).size(), 1);
}

// The keys Tabbed onto a button of the window's top bar, or onto its tab strip, stay there through a switch
// made by the language key: on the button of the same name made in its place, the next key pressing it (the
// sidebar's switch opening the sidebar, the language button switching back); on the strip, which stays.
TEST_P(LanguageSwitchTest, TheKeysOnTheWindowsBarsStayThereThroughASwitch) {
    openCompany();
    app->push(new TitledScreen(u"One"_s), ui::ScreenKind::journal);
    settleEvents();
    const auto focused = [] { return QApplication::focusWidget(); };
    struct Place {
        const char *name;
        std::function<bool(QWidget *)> is;
        std::function<void()> pressed; // what Space on it then does, checked; none to press
    };
    const auto named = [](const QString &name) {
        return [name](QWidget *widget) { return widget && widget->objectName() == name; };
    };
    const QList<Place> places{
        {"the sidebar's switch", named(u"sidebarSwitch"_s),
         [&] {
             const bool open = app->frame->state->isSidebarOpen();
             pressKeys(app->main, QKeySequence(Qt::Key_Space));
             EXPECT_NE(app->frame->state->isSidebarOpen(), open) << "the sidebar's switch pressed";
         }},
        {"the language button", named(u"language"_s),
         [&] {
             const kit::Language now = kit::Texts::shared().language();
             pressKeys(app->main, QKeySequence(Qt::Key_Space));
             awaitLanguage(now.other());
             EXPECT_TRUE(named(u"language"_s)(focused())) << "the keys on the language button again";
         }},
        {"the tab strip",
         [](QWidget *widget) { return qobject_cast<ui::TabStrip *>(widget) != nullptr; },
         {}},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        if (QWidget *had = focused())
            had->clearFocus();
        for (int tabs = 0; tabs < 40 && !place.is(focused()); ++tabs)
            pressKeys(app->main, QKeySequence(Qt::Key_Tab));
        ASSERT_TRUE(place.is(focused())) << "the keys Tabbed onto it";
        QWidget *before = focused();
        const kit::Language was = kit::Texts::shared().language();
        pressKeys(app->main, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        awaitLanguage(was.other());
        settleEvents();
        EXPECT_TRUE(place.is(focused())) << "the keys there after the switch";
        EXPECT_TRUE(focused() && focused()->isVisible());
        if (place.pressed)
            place.pressed();
        else
            EXPECT_EQ(focused(), before) << "the same strip";
    }
    saveScreenshot(app->main, u"keys-on-the-bar-switched"_s);
}

// The language key pressed in the program's other windows switches as in the main window: the About window,
// then the Settings window. The About window left open speaks the new language, its name drawn in the new
// language's face (not boxes).
TEST_P(LanguageSwitchTest, TheLanguageKeyActsInTheAboutAndSettingsWindows) {
    openCompany();
    kit::Texts &t = kit::Texts::shared();
    const kit::Language first = t.language();
    app->runEntry(u"10.01"_s);
    ui::Wordmark *name = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != app->main && window->isVisible())
            if (auto *found = window->findChild<ui::Wordmark *>())
                name = found;
    ASSERT_TRUE(name) << "the About window is open";
    QWidget *about = name->window();
    QApplication::setActiveWindow(about);
    testing_support::spinUntil([&] { return QApplication::activeWindow() == about; }, 3000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : about, Qt::Key_L,
                    Qt::ControlModifier | Qt::ShiftModifier);
    testing_support::spinUntil([&] { return t.language() != first; }, 5000);
    ASSERT_EQ(t.language(), first.other()) << "the key switched from the About window";
    testing_support::spinUntil([&] { return about->windowTitle() == t(u"menu.about"); }, 3000);
    EXPECT_EQ(about->windowTitle(), t(u"menu.about"));
    EXPECT_EQ(name->text(), t(u"app.name"));
    EXPECT_EQ(about->layoutDirection(), first.other().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Drawn without merging, the name shows only the letters of its first face: the new script's.
    EXPECT_EQ(name->font().families().value(0), QApplication::font().families().value(0))
        << "the name in the face of the language in force, not boxes";
    saveScreenshot(about, u"about-switched"_s);
    about->close();

    app->runEntry(u"1.01"_s);
    QWidget *panel = app->appearance->panel();
    ASSERT_TRUE(panel && panel->isVisible());
    QApplication::setActiveWindow(panel);
    testing_support::spinUntil([&] { return QApplication::activeWindow() == panel; }, 3000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : panel, Qt::Key_L,
                    Qt::ControlModifier | Qt::ShiftModifier);
    testing_support::spinUntil([&] { return t.language() == first; }, 5000);
    EXPECT_EQ(t.language(), first) << "the key switched back from the Settings window";
    EXPECT_EQ(panel->windowTitle(), t(u"settings.title"));
    saveScreenshot(panel, u"settings-switched"_s);
    panel->close();
}

// A tab's shell is on the stage only while the tab is shown; one that was shown during an earlier switch
// and away during the last one reads the new way once it is shown again.
TEST_P(LanguageSwitchTest, ATabAwayDuringASwitchReadsTheNewWayWhenItIsShown) {
    openCompany();
    app->main->resize(900, 560);
    ui::Tab *first = app->tab;
    app->push(new TitledScreen(u"First"_s), ui::ScreenKind::journal);
    ui::Tab *second = app->newTab();
    app->select(second);
    app->push(new TitledScreen(u"Second"_s), ui::ScreenKind::accounts);
    app->select(first);
    app->runEntry(u"language"_s);
    app->select(second);
    app->runEntry(u"language"_s);
    settleEvents();
    for (ui::Tab *each : {first, second}) {
        app->select(each);
        settleEvents();
        EXPECT_EQ(each->shell->layoutDirection(), ui::interfaceDirection());
        EXPECT_EQ(each->trail.last().screen->layoutDirection(), ui::interfaceDirection());
    }
    saveScreenshot(app->main, u"switched-away"_s);
}

// A tab out of view through a switch of appearance is spared it, as it is a switch of language, and is
// drawn in the new appearance once it is shown: its screen, the chevron drawn in its crumbs and a window
// made for its screen (a field's popup), from light to dark and back.
TEST_P(LanguageSwitchTest, ATabAwayDuringAnAppearanceSwitchIsDrawnInTheNewOneWhenShown) {
    openCompany();
    app->main->resize(900, 560);
    ui::Tab *away = app->tab;
    auto *screen = new TitledScreen(u"Away"_s);
    app->push(screen, ui::ScreenKind::journal);
    const std::unique_ptr<QWidget> popup = std::make_unique<QWidget>(nullptr, Qt::Tool);
    ui::madeFor(popup.get(), screen);
    ui::Tab *other = app->newTab();
    app->select(other);
    settleEvents();
    const QPalette light = QApplication::palette();
    const QString icons = QIcon::themeName();
    const auto window = [](const QWidget *widget) { return widget->palette().color(QPalette::Window); };
    const auto chevron = [&] {
        const auto *label = away->shell->findChild<QLabel *>(u"onward"_s);
        return label ? label->pixmap().toImage() : QImage();
    };
    ASSERT_FALSE(chevron().isNull());
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "to dark" : "to light");
        const QColor before = window(screen);
        const QImage drawn = chevron();
        ui::applyAppearance(dark);
        settleEvents();
        const QColor now = QApplication::palette().color(QPalette::Window);
        ASSERT_NE(now, before);
        EXPECT_EQ(window(screen), before) << "the tab out of view is spared the switch";
        EXPECT_TRUE(chevron() == drawn) << "its chevron is not drawn again while it is away";

        app->select(away);
        settleEvents();
        // The stage the shell stands on sets colours of its own; it was never out of view.
        const QColor staged = window(away->shell->parentWidget());
        ASSERT_NE(staged, before);
        EXPECT_EQ(window(screen), staged);
        EXPECT_EQ(window(screen->findChild<QLabel *>()), staged);
        EXPECT_EQ(window(popup.get()), now);
        EXPECT_TRUE(chevron() != drawn) << "the chevron is drawn in the new appearance";
        saveScreenshot(app->main, dark ? u"shown-after-dark-switch"_s : u"shown-after-light-switch"_s);
        app->select(other);
        settleEvents();
    }
    QApplication::setPalette(light);
    QIcon::setThemeName(icons);
    QCoreApplication::sendPostedEvents();
}

// A widget a screen made before knowing where it goes (a field or a table only some kinds lay out) has no
// parent, so it is a window of its own: while its tab is out of view it waits with the screen, spared a
// switch of appearance and of language, and takes the new appearance when the tab is shown again.
TEST_P(LanguageSwitchTest, AWidgetAScreenHasNotPlacedWaitsWithItsTabOutOfView) {
    openCompany();
    app->main->resize(900, 560);
    ui::Tab *away = app->tab;
    auto *screen = new TitledScreen(u"Away"_s);
    const QPointer<QLabel> unplaced = new QLabel(u"Unplaced"_s);
    ui::ownUnplaced(screen, {unplaced});
    app->push(screen, ui::ScreenKind::journal);
    ui::Tab *other = app->newTab();
    app->select(other);
    settleEvents();
    const QPalette light = QApplication::palette();
    const QString icons = QIcon::themeName();
    const QColor before = unplaced->palette().color(QPalette::Window);
    ui::applyAppearance(true);
    settleEvents();
    const QColor dark = QApplication::palette().color(QPalette::Window);
    ASSERT_NE(dark, before);
    EXPECT_EQ(unplaced->palette().color(QPalette::Window), before) << "the widget waits with its tab";
    app->select(away);
    settleEvents();
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(unplaced->palette().color(QPalette::Window), dark) << "and takes the appearance when shown";
    QApplication::setPalette(light);
    QIcon::setThemeName(icons);
    app->select(other);
    settleEvents();

    const QStringList families = unplaced->font().families();
    app->runEntry(u"language"_s);
    settleEvents();
    ASSERT_NE(QApplication::font().families(), families);
    ASSERT_TRUE(unplaced);
    EXPECT_EQ(unplaced->font().families(), families) << "the widget waits with its tab";
    app->runEntry(u"language"_s);
    settleEvents();
}

UI_BOTH_LANGUAGES(LanguageSwitchTest);

namespace {

std::string join(const std::vector<std::string> &parts) {
    std::string out = "[";
    for (const std::string &part : parts)
        out += (out.size() > 1 ? "," : "") + part;
    return out + "]";
}

constexpr int recordsOfAKind = 4;

// The tabs a user left open on twenty saved records: invoices, item cards, stock vouchers, quotations and
// deposits of cheques.
ui::TabMemory::Saved leftOpen() {
    ui::TabMemory::Saved saved;
    for (int n = 1; n <= recordsOfAKind; ++n) {
        const QString at = QString::number(n);
        saved.tabs +=
            {*ui::documentPlace(u"salesInvoice"_s, u"n"_s + at), *ui::documentPlace(u"item"_s, u"i"_s + at),
             *ui::documentPlace(u"stockIn"_s, u"v"_s + at), *ui::documentPlace(u"quotation"_s, u"o"_s + at),
             *ui::documentPlace(ui::operationDocumentKind(kit::ChequeWork::deposit), u"op"_s + at)};
    }
    saved.selected = 3;
    return saved;
}

// A trading company whose screens all have something to load: a chart with customers and suppliers, stores
// and units, item cards, saved invoices, orders, stock vouchers and cheque operations with several lines,
// and the offers of its items.
void fillCompany(ShellServer &server) {
    const std::string permissions =
        R"(["items.view","items.manage","stock.view","stock.manage","sales.view","sales.manage",)"
        R"("purchases.view","purchases.manage","treasury.view","treasury.cheques","reports.view",)"
        R"("accounts.view","journals.view"])";
    server.companies["w1"] =
        R"([{"id":"c1","code":"01","nameAr":"شركة النور للتجارة","nameEn":"Al Noor Trading",)"
        R"("baseCurrency":"JOD","requireApproval":false,"permissions":)" +
        permissions + "}]";
    server.accounts =
        R"([{"id":"a1","code":"1","nameAr":"الأصول","nameEn":"Assets","type":"general","class":"assets",)"
        R"("isGroup":true,"isActive":true},)"
        R"({"id":"a11","code":"1.1","nameAr":"الصندوق","nameEn":"Cash","type":"general","class":"assets",)"
        R"("isGroup":false,"isActive":true},)"
        R"({"id":"a21","code":"2.1","nameAr":"الموردون","nameEn":"Suppliers","type":"supplier",)"
        R"("class":"liabilities","isGroup":false,"isActive":true})" +
        customerAccount + bankAccount + "]";
    std::map<std::string, std::string> &replies = server.companyReplies;
    replies["/branches"] =
        R"([{"id":"b1","code":"01","nameAr":"الفرع الرئيسي","nameEn":"Head office","isActive":true}])";
    replies["/cost-centres"] =
        R"([{"id":"c9","code":"9","nameAr":"المبيعات","nameEn":"Sales","isActive":true}])";
    replies["/stores"] = R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي","nameEn":"Main store",)"
                         R"("branchId":"b1","isActive":true},)"
                         R"({"id":"s2","number":2,"nameAr":"مخزن إربد","nameEn":"Irbid store",)"
                         R"("branchId":"b1","isActive":true}])";
    replies["/item-lists"] =
        R"([{"id":"u1","kind":"unit","name":"حبة"},{"id":"g1","kind":"group","name":"عدد"}])";

    const std::string item = stockItem("i1", "A1", "مسامير", "Nails");
    replies["/items/step"] = item;
    replies["/items/by-code"] = item;
    replies["/items"] = R"({"totalCount":0,"items":[]})";

    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(invoiceLine("i1", "A1", std::to_string(i + 1), "2"));
    replies["/invoices/step"] = savedInvoice("n1", "sale", 1, "posted", 1, "", join(lines));
    replies["/invoices/next-number"] = "8";
    replies["/orders/step"] = order("o1", "quotation", 1);
    replies["/orders/next-number"] = "4";

    std::vector<std::string> stockLines;
    for (int i = 0; i < 12; ++i)
        stockLines.push_back(stockLine("i1", "A1", std::to_string(i + 1)));
    replies["/stock/vouchers/step"] = stockVoucher("v1", "in", 1, "posted", join(stockLines));
    replies["/stock/vouchers/next-number"] = "6";

    std::vector<std::string> cheques;
    for (int i = 0; i < 8; ++i)
        cheques.push_back(chequeJson("q" + std::to_string(i), std::to_string(1200 + i), "2026-04-01", "50"));
    replies["/cheque-operations/step"] = chequeOperationJson("op1", "deposit", "posted", 1, cheques);
    replies["/cheque-operations/next-number"] = "3";
    // The records of the tabs a start reopens, four of each kind.
    for (int n = 1; n <= recordsOfAKind; ++n) {
        const std::string at = std::to_string(n);
        replies["/items/i" + at] = stockItem("i" + at, "A" + at, "مسامير", "Nails");
        replies["/invoices/n" + at] = savedInvoice("n" + at, "sale", n, "posted", 1, "", join(lines));
        replies["/orders/o" + at] = order("o" + at, "quotation", n);
        replies["/stock/vouchers/v" + at] = stockVoucher("v" + at, "in", n, "posted", join(stockLines));
        replies["/cheque-operations/op" + at] =
            chequeOperationJson("op" + at, "deposit", "posted", n, cheques);
    }
    replies["/cheques"] = R"({"totalCount":8,"totalAmount":"400","items":)" + join(cheques) + "}";

    std::vector<std::string> offers;
    for (int i = 0; i < 6; ++i)
        offers.push_back(R"({"id":"f)" + std::to_string(i) +
                         R"(","itemId":"i1","code":"A1","name":"مسامير","nameEn":"Nails","quantity":")" +
                         std::to_string(i + 2) +
                         R"(","price":"1.5","startDate":"2026-01-01","endDate":"2026-06-30",)"
                         R"("purchasePrice":"1","salePrice":"2"})");
    replies["/item-offers"] = join(offers);
}

// The kinds of the tabs: invoices, items, stock, orders, offers and cheques, four rounds of them.
const QList<ui::ScreenKind> &tabKinds() {
    using K = ui::ScreenKind;
    static const QList<K> kinds = [] {
        QList<K> all;
        for (int round = 0; round < 4; ++round)
            all += {K::sales, K::item, K::stockIn, K::quotations, K::offers, K::deposit};
        return all;
    }();
    return kinds;
}

} // namespace

class SwitchStressTest : public ::testing::Test {
protected:
    ShellServer server;
    QSettings settings{u"AccountingClientTests"_s, u"switchStress"_s};
    std::unique_ptr<ui::AppController> app;
    std::shared_ptr<ServerGate> gate = std::make_shared<ServerGate>();
    QPalette light;
    QString icons;

    void SetUp() override {
        ui::useLanguage(kit::Language::ar);
        settings.clear();
        fillCompany(server);
        // What opening a company reads goes through; the screens' own reads wait at the gate.
        server.companyHeld = [held = gate](const testing_support::RecordedRequest &request) {
            static const std::vector<std::string> opening = {"/fiscal-years",       "/accounts",
                                                             "/branches",           "/cost-centres",
                                                             "/user-defaults/mine", "/currency-settings"};
            for (const std::string &path : opening)
                if (request.path.size() >= path.size() &&
                    request.path.compare(request.path.size() - path.size(), path.size(), path) == 0)
                    return;
            held->pass();
        };
        light = QApplication::palette();
        icons = QIcon::themeName();
        ui::applyAppearance(true);
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override {
        gate->open();
        app.reset();
        settleEvents();
        server.server.stop();
        QApplication::setPalette(light);
        QIcon::setThemeName(icons);
        QCoreApplication::sendPostedEvents();
        ui::useLanguage(kit::Language::ar);
    }

    void start() {
        app = std::make_unique<ui::AppController>(&settings);
        openFirstCompany(*app, server);
        ASSERT_TRUE(app->main && app->frame);
        app->main->resize(900, 560);
        settleEvents();
    }
    // Ctrl+B, then every group unfolded as the user unfolds it.
    void openSidebar() {
        if (!app->frame->state->isSidebarOpen()) {
            QApplication::setActiveWindow(app->main);
            QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        }
        ASSERT_TRUE(app->frame->state->isSidebarOpen());
        ui::Sidebar *sidebar = app->frame->sidebar();
        for (QTreeWidgetItemIterator it(sidebar); *it; ++it)
            if ((*it)->childCount() > 0)
                (*it)->setExpanded(true);
        settleEvents();
    }
    // A click on the top bar's language button; the button is made again by every switch. The switch waits,
    // the whole window with it, while a screen it is made for loads; the next click then takes it back.
    void switchLanguage() {
        auto *button = app->frame->topBar()->findChild<QToolButton *>(u"language"_s);
        ASSERT_TRUE(button);
        const kit::Language before = kit::Texts::shared().language();
        ASSERT_TRUE(clickOutlived(button));
        bool loading = false;
        for (const ui::Tab *tab : std::as_const(app->tabs))
            for (const ui::Tab::Entry &entry : tab->trail)
                loading = loading || (entry.screen && entry.screen->isBusy);
        ASSERT_TRUE(kit::Texts::shared().language() != before || loading);
    }
    // Every reply let go and every screen done with it.
    void letEverythingLand() {
        gate->open();
        testing_support::spinUntil(
            [&] {
                if (gate->held() > 0)
                    return false;
                for (const ui::Tab *tab : std::as_const(app->tabs))
                    for (const ui::Tab::Entry &entry : tab->trail)
                        if (entry.screen && entry.screen->isBusy)
                            return false;
                return true;
            },
            10000);
        settleEvents();
    }
    // Rounds of switches with the answers held back, the tabs taken in turn (each shown screen starts its
    // loading), now and then a leaf of the sidebar; the answers land between rounds.
    void switchWhileLoading(int rounds, int switches) {
        int turn = 0;
        for (int round = 0; round < rounds; ++round) {
            gate->shut();
            for (int i = 0; i < switches; ++i) {
                app->select(app->tabs[turn++ % app->tabs.size()]);
                switchLanguage();
                if (i % 4 == 3)
                    clickSidebarLeaf(turn);
            }
            letEverythingLand();
            switchLanguage(); // and once with nothing on its way
        }
    }
    // A leaf of a kind the tabs show: its tab comes forward.
    void clickSidebarLeaf(int turn) {
        QSet<QString> codes;
        for (ui::ScreenKind kind : tabKinds())
            codes.insert(ui::mapCode(kind));
        ui::Sidebar *sidebar = app->frame->sidebar();
        QList<QTreeWidgetItem *> leaves;
        for (QTreeWidgetItemIterator it(sidebar); *it; ++it)
            if ((*it)->childCount() == 0 && codes.contains((*it)->data(0, Qt::UserRole).toString()))
                leaves.append(*it);
        if (leaves.isEmpty())
            return;
        QTreeWidgetItem *leaf = leaves[turn % leaves.size()];
        sidebar->scrollToItem(leaf);
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualItemRect(leaf).center());
        settleEvents();
    }
    // Each screen of each tab shows the language now in use, and so does the sidebar.
    void expectAllIn(kit::Language language) {
        const Qt::LayoutDirection direction = language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        for (ui::Tab *tab : std::as_const(app->tabs)) {
            app->select(tab);
            settleEvents();
            for (const ui::Tab::Entry &entry : tab->trail) {
                ASSERT_TRUE(entry.screen);
                EXPECT_EQ(entry.screen->layoutDirection(), direction)
                    << entry.screen->metaObject()->className() << " tab " << app->tabs.indexOf(tab)
                    << " shown " << entry.screen->isVisible() << " parent "
                    << (entry.screen->parentWidget() ? entry.screen->parentWidget()->layoutDirection() : -1)
                    << " top " << (tab->trail.last().screen == entry.screen) << " current "
                    << (tab == app->tab);
            }
        }
        ui::Sidebar *sidebar = app->frame->sidebar();
        ASSERT_GT(sidebar->topLevelItemCount(), 0);
        QTreeWidgetItem *first = sidebar->topLevelItem(0);
        EXPECT_EQ(first->text(0),
                  kit::Texts::shared().find(u"map."_s + first->data(0, Qt::UserRole).toString()));
    }
};

TEST_F(SwitchStressTest, SwitchesWhileTheTabsLoadAndAfterTheyAreRestoredTouchNothingFreed) {
    start();
    openSidebar();
    // Twenty-four tabs, a switch after each one opens, the answers held back until all are open.
    gate->shut();
    for (ui::ScreenKind kind : tabKinds()) {
        if (!app->tab->trail.isEmpty())
            app->newOwnTab(); // Ctrl+T: a kind open elsewhere opens again in it
        app->makeScreen(kind);
        settleEvents();
        switchLanguage();
    }
    letEverythingLand();
    ASSERT_EQ(app->tabs.size(), tabKinds().size());
    for (const ui::Tab *tab : std::as_const(app->tabs))
        EXPECT_EQ(tab->trail.size(), 1);
    expectAllIn(kit::Texts::shared().language());
    saveScreenshot(app->main, u"switch-stress"_s);

    // The next start reopens the tabs, each reading its record again while the switches go on.
    const std::shared_ptr<kit::CompanyBooks> books = app->books;
    app.reset();
    settleEvents();
    ui::TabMemory(&settings).save(leftOpen(), *books);
    gate->shut();
    start();
    ASSERT_GE(app->tabs.size(), ui::TabMemory::reopenLimit);
    openSidebar();
    for (int i = 0; i < 8; ++i) {
        app->select(app->tabs[i * 3 % app->tabs.size()]);
        switchLanguage();
    }
    letEverythingLand();
    expectAllIn(kit::Texts::shared().language());

    // Many more switches over a tab of each kind, the sidebar's entries of those kinds clicked now and then.
    while (app->tabs.size() > 1)
        app->removeTab(app->tabs.last());
    for (qsizetype i = 0; i < tabKinds().size() / 4; ++i) {
        app->newOwnTab();
        app->makeScreen(tabKinds()[i]);
        settleEvents();
    }
    app->removeTab(app->tabs.first());
    switchWhileLoading(5, 12);
    letEverythingLand();
    expectAllIn(kit::Texts::shared().language());
}
