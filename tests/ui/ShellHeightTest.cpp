// Every built screen at the smallest window: a page whose least height fits the tab's view fits it, its lists
// and editors giving way, and one taller scrolls no further than its least height takes.
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

class ShellHeightTest : public ShellFixture {
protected:
    ShellHeightTest() : ShellFixture(u"height"_s) {}
};

TEST_P(ShellHeightTest, EveryScreenScrollsNoFurtherThanItsLeastHeightTakes) {
    server.grant(everyPermission());
    openCompany();
    app->main->resize(900, 560);
    forEachBuiltScreen(*app, [&](ui::ScreenKind kind, ui::ScreenController *) {
        SCOPED_TRACE(ui::rawValue(kind).toStdString());
        auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
        ASSERT_TRUE(view);
        QWidget *page = view->widget();
        // A wrapping label may need more lines at the page's width than its least size shows.
        int least = std::max(page->minimumSizeHint().height(), page->minimumHeight());
        if (page->layout() && page->layout()->hasHeightForWidth())
            least = std::max(least, page->layout()->totalMinimumHeightForWidth(page->width()));
        EXPECT_LE(view->verticalScrollBar()->maximum(), std::max(0, least - view->viewport()->height()))
            << "a page of least height " << least << " in a view " << view->viewport()->height() << " high";
        if (kind == ui::ScreenKind::deposit || kind == ui::ScreenKind::receipts)
            saveScreenshot(app->main, u"height-"_s + ui::rawValue(kind));
    });
}

UI_BOTH_LANGUAGES(ShellHeightTest);
