// Every built screen at the smallest window: a page whose least height fits the tab's view fits it, its lists
// and editors giving way, and one taller scrolls no further than its least height takes; as a user sees it, a
// page that scrolls keeps no list or editor taller than it needs.
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QAbstractScrollArea>
#include <QLayout>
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

namespace {

// The lists and editors of a scrolling page that stand taller than their least height: each could give way
// before the page scrolls. A view inside another is its owner's business.
QStringList tallerThanNeeded(const QWidget *page) {
    QStringList taller;
    for (const QAbstractScrollArea *view : page->findChildren<QAbstractScrollArea *>()) {
        if (!view->isVisibleTo(page))
            continue;
        bool inner = false;
        for (const QWidget *outer = view->parentWidget(); outer && outer != page && !inner;
             outer = outer->parentWidget())
            inner = qobject_cast<const QAbstractScrollArea *>(outer) != nullptr;
        if (inner)
            continue;
        int least = std::max(view->minimumSizeHint().height(), view->minimumHeight());
        if (!(view->sizePolicy().verticalPolicy() & QSizePolicy::ShrinkFlag))
            least = std::max(least, view->sizeHint().height());
        if (view->height() > least)
            taller.append(QStringLiteral("%1 %2 high, %3 at least")
                              .arg(QString::fromLatin1(view->metaObject()->className()))
                              .arg(view->height())
                              .arg(least));
    }
    return taller;
}

} // namespace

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
        // As a user sees it: a page that scrolls has no list or editor left that could give way first.
        if (view->verticalScrollBar()->maximum() > 0) {
            EXPECT_EQ(tallerThanNeeded(page), QStringList())
                << "the page scrolls by " << view->verticalScrollBar()->maximum();
        }
        if (kind == ui::ScreenKind::deposit || kind == ui::ScreenKind::receipts)
            saveScreenshot(app->main, u"height-"_s + ui::rawValue(kind));
    });
}

UI_BOTH_LANGUAGES(ShellHeightTest);
