// One name for one screen: a kind's menu entry, its hit in the search palette, its tab and its crumb read
// alike in both languages, and the palette opens the screen it names.
#include "AccountingUI/frame/MenuMap.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/framework/Screen.h"
#include "ui/FrameSupport.h"
#include "ui/ShellSupport.h"

#include <QLabel>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

// The kinds whose menu entry names something else than the screen it opens: entries that share one screen
// under that screen's own name (the cash summaries, the profit report's variants, the payroll report of the
// payslips, net sales in detail), and entries that open another screen to run a task on it (a backup, an
// account merge, an import of items or prices).
bool namedApart(ScreenKind kind) {
    using K = ScreenKind;
    static const QSet<ScreenKind> kinds = {
        K::cashOfUser,    K::cashOfAll,      K::cashOfStore,    K::cashOfCentre,         K::profitPeriod,
        K::profitGroup,   K::profitCustomer, K::profitSalesman, K::profitWithoutTobacco, K::profitType,
        K::payslipReport, K::netSalesReport, K::backup,         K::backupCopy,           K::mergeAccounts,
        K::itemImport,    K::priceImport};
    return kinds.contains(kind);
}

// The whole title, or the name before the record the title carries ("Receipt voucher 12", "Exchange rates ·
// Reports also in JOD").
bool startsWithName(const QString &title, const QString &name) {
    return title == name ||
           (title.startsWith(name) && (title.at(name.size()) == u' ' || title.at(name.size()) == u':'));
}

// Every entry of the menus, as the menus show it.
void collectEntries(const QList<QAction *> &actions, QSet<QString> &entries) {
    for (QAction *action : actions) {
        if (QMenu *menu = action->menu())
            collectEntries(menu->actions(), entries);
        else if (!action->isSeparator())
            entries.insert(action->text().section(u'\t', 0, 0));
    }
}

// A host that offers every entry, so that the palette lists the kinds this user may not open as well.
class EveryEntry : public RecordingApp {
public:
    using RecordingApp::RecordingApp;
    bool isAllowed(const QString &) const override { return true; }
};

class ScreenNamesTest : public ShellFixture {
protected:
    ScreenNamesTest() : ShellFixture(u"names"_s) {}
};

} // namespace

TEST_P(ScreenNamesTest, EveryKindsMenuEntryPaletteHitTabAndCrumbShowOneName) {
    openCompany();
    ASSERT_TRUE(app->books);
    QSet<QString> entries;
    collectEntries(app->menuBar()->actions(), entries);
    QList<std::optional<MenuMap::Entry>> tree;
    for (const MenuMap::Entry &entry : MenuMap::entries())
        tree.append(entry);
    const QStringList leaves = SearchHits::leafCodes(tree);
    EveryEntry host(app->books);
    const SearchHits palette(app->books, &host);

    QList<ScreenKind> kinds = screenMakers().keys() + readingMakers().keys();
    std::sort(kinds.begin(), kinds.end());
    for (const ScreenKind kind : std::as_const(kinds)) {
        if (namedApart(kind))
            continue;
        SCOPED_TRACE(rawValue(kind).toStdString());
        const QString code = mapCode(kind);
        const QString name = kit::text(u"map."_s + code);
        if (leaves.contains(code)) {
            EXPECT_TRUE(entries.contains(name)) << name.toStdString();
            EXPECT_TRUE(palette.hits(name).contains(SearchHit::screen(code))) << name.toStdString();
        }
        ScreenController *screen = builtScreen(app->books, kind);
        ASSERT_TRUE(screen);
        if (!app->tab->trail.isEmpty())
            app->select(app->newTab());
        app->push(screen, kind);
        settleEvents();
        ASSERT_EQ(app->topScreen(), screen);
        EXPECT_TRUE(startsWithName(app->tab->title, name))
            << "tab " << app->tab->title.toStdString() << " / menu " << name.toStdString();
        ASSERT_FALSE(app->tab->shell->state->trail().isEmpty());
        EXPECT_TRUE(startsWithName(app->tab->shell->state->trail().last(), name))
            << "crumb " << app->tab->shell->state->trail().last().toStdString();
    }
}

// The two screens named in two ways before: picked in the palette by their menu name, each opens on a tab of
// that name.
TEST_P(ScreenNamesTest, ThePaletteOpensTheClassReportAndThePartyBalancesUnderTheirMenuNames) {
    std::string everyone = ShellServer::company("c1", "01", "شركة النور للتجارة", "Al Noor Trading");
    everyone.replace(everyone.find(R"("permissions":[)"), 15, R"("permissions":["purchases.view",)");
    server.companies["w1"] = "[" + everyone + "]";
    openCompany();
    ASSERT_TRUE(app->books);
    for (const QString &code : {u"4.31"_s, u"2.07"_s}) {
        SCOPED_TRACE(code.toStdString());
        const QString name = kit::text(u"map."_s + code);
        QTest::keyClick(app->main, Qt::Key_K, Qt::ControlModifier);
        SearchPalette *shown = shownChild<SearchPalette>(*app->main);
        ASSERT_TRUE(shown);
        typeText(shown->field(), name);
        ASSERT_TRUE(shown->results().contains(SearchHit::screen(code)));
        // The hit is the one the keys choose.
        for (int row = 0; row < shown->results().indexOf(SearchHit::screen(code)); ++row)
            QTest::keyClick(shown->field(), Qt::Key_Down);
        QStringList titles;
        for (const QLabel *title : shown->findChildren<QLabel *>(u"title"_s))
            titles.append(title->text());
        EXPECT_TRUE(titles.contains(name)) << titles.join(u", "_s).toStdString();
        saveScreenshot(app->main, u"palette-names-"_s + code);
        QTest::keyClick(shown->field(), Qt::Key_Return);
        testing_support::spinUntil(
            [&] { return app->topScreen() && app->topScreen()->isVisible() && !app->topScreen()->isBusy; },
            5000);
        ASSERT_TRUE(app->topScreen());
        EXPECT_TRUE(app->topScreen()->isVisible());
        EXPECT_EQ(app->tab->title, name);
        EXPECT_EQ(app->tab->shell->state->trail(), QStringList{name});
        settleEvents();
        saveScreenshot(app->main, u"tab-names-"_s + code);
        app->select(app->newTab());
        settleEvents();
    }
}

UI_BOTH_LANGUAGES(ScreenNamesTest);
