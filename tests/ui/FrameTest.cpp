// The main window's frame: sidebar, stage, palette and direction; the top bar, the tab row, the sidebar's
// filtering, the status line and the search palette, under real events in both languages.
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Bars.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/StartPage.h"
#include "AccountingUI/frame/Tabs.h"
#include "ui/FrameSupport.h"
#include "ui/UiSupport.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace ui;
using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const QList<QString> clerk = {u"accounts.view"_s, u"reports.view"_s, u"journals.view"_s,
                              u"items.view"_s,    u"sales.view"_s,   u"treasury.view"_s};

QStringList codesShown(const Sidebar *sidebar) {
    QStringList codes;
    for (QTreeWidgetItemIterator it(const_cast<Sidebar *>(sidebar)); *it; ++it)
        codes.append((*it)->data(0, Qt::UserRole).toString());
    return codes;
}

class FrameTest : public BothLanguages {
protected:
    OpenBooks open;
    std::shared_ptr<kit::CompanyBooks> books = open.books(clerk);
    RecordingApp app{books};

    std::unique_ptr<FrameController> frame() {
        auto made = std::make_unique<FrameController>(books, &app);
        made->state->setItems({{u"t1"_s, u"ميزان المراجعة"_s, false},
                               {u"t2"_s, u"Journal 12"_s, true},
                               {u"t3"_s, kit::Texts::shared()(u"main.title"), false}});
        made->state->setSelected(u"t1"_s);
        return made;
    }

    // The frame at its usual size with the sidebar open beside a tab's shell, which it lets go at the end.
    struct WithSidebar {
        std::unique_ptr<FrameController> frame;
        ShellController shell;
        WithSidebar(std::unique_ptr<FrameController> made, RecordingApp &app)
            : frame(std::move(made)), shell(app.books, &app) {
            frame->setSidebar(true);
            frame->show(&shell);
            showWindow(frame.get(), QSize(1240, 780));
        }
        ~WithSidebar() {
            frame->show(nullptr);
            shell.setParent(nullptr);
        }
    };
};

} // namespace

TEST_P(FrameTest, SidebarStageAndDirection) {
    auto made = frame();
    FrameController &f = *made;
    ShellController first(books, &app), second(books, &app);
    f.show(&first);
    showWindow(&f, QSize(1240, 780));
    EXPECT_FALSE(f.sidebar()->isVisible());
    EXPECT_EQ(f.sidebar()->width(), 0);
    const int flush = arabic() ? f.width() - f.stage->geometry().right() - 1 : f.stage->x();
    EXPECT_EQ(flush, 0);

    QSignalSpy told(f.state, &FrameState::sidebarChanged);
    QTest::mouseClick(f.topBar()->sidebarSwitch(), Qt::LeftButton);
    EXPECT_EQ(app.calls.last(), u"toggleSidebar"_s);
    f.setSidebar(true);
    f.setSidebar(true);
    EXPECT_EQ(told.count(), 1);
    settleLayout(&f);
    EXPECT_EQ(f.sidebar()->width(), FrameController::sidebarWidth);
    EXPECT_EQ(f.split()->width(), 1);
    EXPECT_TRUE(f.topBar()->sidebarSwitch()->isChecked());
    // The sidebar stands on the leading side: the right in Arabic.
    EXPECT_EQ(f.layoutDirection(), arabic() ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(f.sidebar()->x() > f.stage->x(), arabic());

    f.show(&first);
    EXPECT_EQ(f.stage->findChildren<ShellController *>().size(), 1);
    // The style keeps what it draws (a button's face, a table's heading) under the copy of the colours a
    // widget holds: every tab's shell, shown again or for the first time, holds the one copy of the stage's
    // colours, so what was drawn for one tab is not drawn and kept again under a new name for the next.
    const qint64 onStage = first.palette().cacheKey();
    EXPECT_EQ(first.palette().color(QPalette::Window), f.stage->palette().color(QPalette::Window));
    f.show(&second);
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_EQ(f.shown(), &second);
    EXPECT_EQ(second.palette().cacheKey(), onStage);
    saveScreenshot(&f, u"frame"_s); // in both appearances when pictures are kept: new colours, a new copy
    const qint64 shown = second.palette().cacheKey();
    f.setSidebar(false);
    EXPECT_FALSE(f.split()->isVisible());
    f.show(&first); // give the stage's shell back before the shells go
    EXPECT_EQ(first.palette().cacheKey(), shown);
    first.setParent(nullptr);
}

TEST_P(FrameTest, TopBarQuickButtonsAndTitle) {
    auto made = frame();
    TopBar *bar = made->topBar();
    EXPECT_EQ(bar->title(), (arabic() ? u"شركة النور للتجارة"_s : u"Al Noor Trading"_s) + u" · 2025"_s);
    EXPECT_EQ(open.books({}, false, false)->year(), std::nullopt);
    EXPECT_EQ(TopBar(open.books({}, false, false), made->state, &app).title().contains(u'·'), false);

    // Backup needs the administrator; the dashboard's code is in no menu but its rule holds.
    EXPECT_FALSE(bar->quickButton(0)->isEnabled());
    EXPECT_EQ(bar->quickButton(0)->toolTip(), kit::Texts::shared()(u"main.notYet"));
    EXPECT_TRUE(bar->quickButton(8)->isEnabled());
    EXPECT_TRUE(bar->quickButton(3)->toolTip().endsWith(u"4"_s));
    EXPECT_TRUE(bar->quickButton(8)->toolTip().endsWith(u"9"_s));
    made->state->setBase(u"2.15"_s);
    EXPECT_TRUE(bar->quickButton(3)->isChecked());
    EXPECT_FALSE(bar->quickButton(2)->isChecked());
    made->state->setBase(u"1.13"_s);
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(bar->quickButton(i)->isChecked());

    showWindow(made.get(), QSize(1240, 780));
    QTest::mouseClick(bar->quickButton(3), Qt::LeftButton);
    EXPECT_EQ(app.calls.last(), u"runEntry 2.15"_s);
    EXPECT_FALSE(bar->quickButton(3)->isChecked()); // on only by the state, not by the click
    QTest::mouseClick(bar->searchField(), Qt::LeftButton);
    EXPECT_EQ(app.calls.last(), u"search"_s);
    QTest::mouseClick(bar->findChild<QToolButton *>(u"logoff"_s), Qt::LeftButton);
    EXPECT_EQ(app.calls.last(), u"runEntry logoff"_s);

    app.locked = true;
    made->refreshBars();
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(bar->quickButton(i)->isEnabled());
}

TEST_P(FrameTest, TabRowSelectsClosesMovesAndMakesTabs) {
    auto made = frame();
    showWindow(made.get(), QSize(1240, 780));
    TabRow *row = made->tabRow();
    TabStrip *strip = row->strip();
    ASSERT_EQ(strip->count(), 3);
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_EQ(row->markOf(0), u"close"_s);
    EXPECT_EQ(row->markOf(1), u"unsaved"_s);
    EXPECT_EQ(row->markOf(2), QString());
    EXPECT_TRUE(row->closeButton(0)->toolTip().endsWith(u"W"_s));

    // Hovering an unsaved tab shows its close button. The pointer first goes elsewhere: a move to where an
    // earlier test left it is no move, and the strip would see none.
    QTest::mouseMove(strip, strip->tabRect(0).center());
    QTest::mouseMove(strip, strip->tabRect(1).center());
    // On a real X server the pointer's move comes back as the server's own event, later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->markOf(1) == u"close"_s; })) << qPrintable(row->markOf(1));
    EXPECT_FALSE(row->closeButton(1)->toolTip().endsWith(u"W"_s));

    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
    EXPECT_EQ(app.calls.last(), u"selectTab t3"_s);
    EXPECT_EQ(strip->currentIndex(), 0); // until the shell writes the state
    made->state->setSelected(u"t3"_s);
    EXPECT_EQ(strip->currentIndex(), 2);

    QTest::mouseClick(row->closeButton(2), Qt::LeftButton);
    EXPECT_EQ(app.calls.last(), u"closeTab t3"_s);

    strip->moveTab(0, 2);
    EXPECT_EQ(app.calls.last(), u"moveTab t1 "_s); // to the end
    made->state->setItems({made->state->items()[1], made->state->items()[2], made->state->items()[0]});
    strip->moveTab(2, 0);
    EXPECT_EQ(app.calls.last(), u"moveTab t1 t2"_s);

    // A real drag: the first tab pulled past the last goes to the end.
    made->state->setItems(
        {{u"t1"_s, u"One"_s, false}, {u"t2"_s, u"Smith & Sons"_s, false}, {u"t3"_s, u"Three"_s, false}});
    made->state->setSelected(u"t1"_s);
    settleEvents();
    EXPECT_EQ(strip->tabText(1), u"Smith && Sons"_s); // shown as typed, no shortcut letter
    const auto dragStart = app.calls.size();
    const QPoint from = strip->tabRect(0).center();
    const QPoint to = strip->tabRect(2).center();
    QTest::mousePress(strip, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(strip, from + (to - from) * step / 10);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, to);
    QTest::qWait(400);
    // However the strip reports the steps, the shell's moves give the order the user sees.
    QStringList order{u"t1"_s, u"t2"_s, u"t3"_s};
    for (const QString &call : app.calls.mid(dragStart)) {
        const QStringList parts = call.split(u' ');
        if (parts[0] != u"moveTab")
            continue;
        order.removeOne(parts[1]);
        const auto at = order.indexOf(parts.value(2));
        order.insert(at < 0 ? order.size() : at, parts[1]);
    }
    EXPECT_EQ(order, (QStringList{u"t2"_s, u"t3"_s, u"t1"_s})) << app.calls.join(u" / "_s).toStdString();

    // A long title is cut: past the widest title, tabs grow no more.
    made->state->setItems({{u"t1"_s, QString(60, u'ش'), false}, {u"t2"_s, QString(120, u'ش'), false}});
    EXPECT_NEAR(strip->tabRect(0).width(), strip->tabRect(1).width(), 2);

    Tab *madeTab = nullptr;
    app.makeTab = [&] { return madeTab = new Tab(nullptr, nullptr, &app); };
    QTest::mouseClick(row->newTabButton(), Qt::LeftButton);
    ASSERT_TRUE(madeTab);
    EXPECT_TRUE(madeTab->isOwn);
    EXPECT_EQ(app.calls.mid(app.calls.size() - 2), (QStringList{u"newTab"_s, u"select"_s}));
    app.locked = true;
    const auto before = app.calls.size();
    QTest::mouseClick(row->newTabButton(), Qt::LeftButton);
    EXPECT_EQ(app.calls.size(), before);
}

// Past the window's width the strip scrolls: the tab switched to comes into view with its title and its mark
// on it, in either direction, and a tab closed in the middle leaves the others as they were.
TEST_P(FrameTest, ManyTabsScrollToTheSelectedOneWithItsMark) {
    auto made = frame();
    showWindow(made.get(), QSize(1240, 780));
    QList<FrameState::Item> items;
    for (int i = 0; i < 40; ++i)
        items.append({u"m%1"_s.arg(i), u"كشف حساب الصندوق %1"_s.arg(i), false});
    made->state->setItems(items);
    TabStrip *strip = made->tabRow()->strip();
    for (const int at : {39, 0, 20}) {
        made->state->setSelected(items[at].id);
        settleLayout(made.get());
        ASSERT_EQ(strip->currentIndex(), at);
        EXPECT_TRUE(strip->rect().contains(strip->tabRect(at))) << at;
        EXPECT_TRUE(strip->tabRect(at).contains(made->tabRow()->closeButton(at)->geometry())) << at;
        EXPECT_EQ(strip->tabText(at), items[at].title);
    }
    items.removeAt(10);
    made->state->setItems(items);
    ASSERT_EQ(strip->count(), 39);
    for (int i = 0; i < strip->count(); ++i) {
        EXPECT_EQ(strip->tabData(i).toString(), items[i].id);
        EXPECT_EQ(strip->tabToolTip(i), items[i].title);
    }
    EXPECT_EQ(strip->currentIndex(), 19) << "the selected tab stays selected";
}

TEST_P(FrameTest, TheSidebarShowsWhatThePermissionsAllow) {
    WithSidebar shown(frame(), app);
    const std::unique_ptr<FrameController> &made = shown.frame;
    Sidebar *sidebar = made->sidebar();
    QStringList codes = codesShown(sidebar);
    EXPECT_TRUE(codes.contains(u"6"_s));
    EXPECT_TRUE(codes.contains(u"2.09"_s));
    EXPECT_FALSE(codes.contains(u"2.09.01"_s)); // needs purchases too
    EXPECT_TRUE(codes.contains(u"2.09.05"_s));
    EXPECT_FALSE(codes.contains(u"1.07"_s));
    EXPECT_FALSE(codes.contains(u"8"_s));

    const auto noTreasury = open.books({u"accounts.view"_s, u"reports.view"_s});
    RecordingApp limited(noTreasury);
    Sidebar narrow(made->state, &limited);
    codes = codesShown(&narrow);
    EXPECT_FALSE(codes.contains(u"6"_s));
    EXPECT_FALSE(codes.contains(u"7"_s));
    EXPECT_FALSE(codes.contains(u"2.09"_s));
    EXPECT_TRUE(codes.contains(u"2.15"_s));
    EXPECT_TRUE(codes.contains(u"1.13"_s));
    limited.locked = true;
    narrow.rebuild();
    EXPECT_TRUE(codesShown(&narrow).isEmpty());

    // The tab's base row carries the accent; a click runs the entry.
    made->state->setBase(u"2.15"_s);
    QTreeWidgetItem *trial = sidebar->itemOf(u"2.15"_s);
    ASSERT_TRUE(trial);
    EXPECT_NE(trial->background(0).style(), Qt::NoBrush);
    EXPECT_EQ(sidebar->itemOf(u"2.16"_s)->background(0).style(), Qt::NoBrush);
    sidebar->itemOf(u"2"_s)->setExpanded(true);
    sidebar->scrollToItem(trial);
    settleEvents();
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualItemRect(trial).center());
    EXPECT_EQ(app.calls.last(), u"runEntry 2.15"_s);
    saveScreenshot(made.get(), u"frame-sidebar"_s);
    made->state->setBase(std::nullopt);
    EXPECT_TRUE(sidebar->itemOf(u"2"_s)->isExpanded()); // folding survives a redraw
}

// An entry the narrow sidebar cuts short shows its whole title as a tooltip; one shown whole, a group among
// them, has none.
TEST_P(FrameTest, TheSidebarsCutEntriesShowWholeInTheirTooltips) {
    WithSidebar shown(frame(), app);
    const std::unique_ptr<FrameController> &made = shown.frame;
    Sidebar *sidebar = made->sidebar();
    // Every group unfolded: the list scrolls, and its scroll bar takes from the titles' room.
    for (QTreeWidgetItemIterator it(sidebar); *it; ++it)
        (*it)->setExpanded(true);
    // An entry whose title is longer than any the sidebar has room for, whatever the titles of the day.
    QTreeWidgetItem *longest = sidebar->itemOf(u"currencies"_s);
    ASSERT_TRUE(longest);
    longest->setText(0, QStringList(3, longest->text(0)).join(u' '));
    const struct {
        const char *code;
        bool cut;
    } entries[] = {{"currencies", true}, {"2.15", false}, {"2", false}};
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.code);
        QTreeWidgetItem *item = sidebar->itemOf(QString::fromLatin1(entry.code));
        ASSERT_TRUE(item);
        if (entry.cut) {
            ASSERT_GT(sidebar->fontMetrics().horizontalAdvance(item->text(0)), sidebar->viewport()->width());
        }
        sidebar->scrollToItem(item);
        settleLayout(made.get());
        // What an earlier entry showed goes first: hiding a tooltip takes a moment.
        QToolTip::hideText();
        testing_support::spinUntil([] { return !QToolTip::isVisible() && QToolTip::text().isEmpty(); }, 2000);
        const QPoint at = sidebar->visualItemRect(item).center();
        QHelpEvent hover(QEvent::ToolTip, at, sidebar->viewport()->mapToGlobal(at));
        QApplication::sendEvent(sidebar->viewport(), &hover);
        EXPECT_EQ(QToolTip::text(), entry.cut ? item->text(0) : QString());
        if (entry.cut) {
            // A tooltip fades in.
            testing_support::spinUntil([] { return QToolTip::isVisible(); }, 2000);
            EXPECT_TRUE(QToolTip::isVisible());
            saveScreenshot(made.get(), u"frame-sidebar-tooltip"_s);
        }
    }
    QToolTip::hideText();
}

TEST_P(FrameTest, StatusLineShowsUserCompanyYearAndClock) {
    auto made = frame();
    StatusLine *line = made->statusLine();
    EXPECT_EQ(line->findChild<QLabel *>(u"user"_s)->text(), u"Sam Carter"_s);
    EXPECT_EQ(line->findChild<QLabel *>(u"year"_s)->text(), u"2025"_s);
    EXPECT_EQ(StatusLine::clockText(QDateTime(QDate(2025, 3, 5), QTime(14, 7))), u"05/03/2025  14:07"_s);
    StatusLine yearless(open.books({}, false, false));
    EXPECT_EQ(yearless.findChild<QLabel *>(u"year"_s), nullptr);
}

TEST_P(FrameTest, ThePaletteOpensClosesAndGivesTheFocusBack) {
    auto made = frame();
    FrameController &f = *made;
    ShellController shell(books, &app);
    f.show(&shell);
    auto *field = new QLineEdit(shell.body);
    showWindow(&f, QSize(1240, 780));
    field->setFocus();
    settleEvents();

    QList<SearchHit> chosen;
    auto onHit = [&chosen](const SearchHit &hit) { chosen.append(hit); };
    f.toggleSearch(SearchHits(books, &app), onHit);
    settleLayout(&f);
    ASSERT_TRUE(f.searchPalette());
    EXPECT_TRUE(f.searchPalette()->field()->hasFocus());
    EXPECT_EQ(f.searchPalette()->y(), f.topBar()->height()); // the top bar stays uncovered
    f.toggleSearch(SearchHits(books, &app), onHit);
    settleEvents();
    EXPECT_EQ(f.searchPalette(), nullptr);
    EXPECT_TRUE(field->hasFocus());

    f.toggleSearch(SearchHits(books, &app), onHit);
    settleEvents();
    QTest::keyClick(f.searchPalette()->field(), Qt::Key_Escape);
    settleEvents();
    EXPECT_EQ(f.searchPalette(), nullptr);
    EXPECT_TRUE(field->hasFocus());

    f.toggleSearch(SearchHits(books, &app), onHit);
    settleEvents();
    typeText(f.searchPalette()->field(), arabic() ? u"ميزان"_s : u"trial"_s);
    settleEvents();
    saveScreenshot(&f, u"frame-palette"_s);
    QTest::keyClick(f.searchPalette()->field(), Qt::Key_Return);
    settleEvents();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], SearchHit::screen(u"2.15"_s));
    EXPECT_EQ(f.searchPalette(), nullptr);
    EXPECT_FALSE(field->hasFocus());

    // A top bar button's screen in no menu is found by the button's own name.
    const QString dashboard = f.topBar()->quickButton(8)->accessibleName();
    ASSERT_FALSE(dashboard.isEmpty());
    f.toggleSearch(SearchHits(books, &app), onHit);
    settleEvents();
    typeText(f.searchPalette()->field(), dashboard);
    settleEvents();
    saveScreenshot(&f, u"frame-palette-dashboard"_s);
    QTest::keyClick(f.searchPalette()->field(), Qt::Key_Return);
    settleEvents();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1], SearchHit::screen(u"dashboard"_s));
    f.show(nullptr);
    shell.setParent(nullptr);
}

UI_BOTH_LANGUAGES(FrameTest);
