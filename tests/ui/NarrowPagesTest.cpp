// Cheque pages at the smallest window with the sidebar open: the register's table keeps the height of a few
// rows under its search bar, and a deposit fits its view without a scroll bar of a point or two.
#include "AccountingUI/cheques/ChequeRegisterController.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/shell/AppController.h"
#include "ui/FitSupport.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace ui_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

class NarrowPagesTest : public ShellFixture {
protected:
    NarrowPagesTest() : ShellFixture(u"narrow"_s) {}

    // The company open at the smallest window with the sidebar open.
    void openNarrow() {
        server.grant(everyPermission());
        openCompany();
        app->main->resize(900, 560);
        QTest::keyClick(app->main, Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(app->frame->state->isSidebarOpen());
        settleLayout(app->main);
    }
};
UI_BOTH_LANGUAGES(NarrowPagesTest);

} // namespace

// The register's three search rows wrap to many lines in the room the sidebar leaves; its table keeps the
// height of its heading and a few rows, the page scrolling down to it.
TEST_P(NarrowPagesTest, TheChequeRegistersTableKeepsAFewRowsUnderItsSearchBar) {
    openNarrow();
    auto *cheques = qobject_cast<ui::ChequeRegisterController *>(openInOwnTab(*app, ui::ScreenKind::cheques));
    ASSERT_TRUE(cheques);
    settleScreen(*cheques);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    const QTableView *table = cheques->grid.table();
    EXPECT_GE(table->height(),
              table->horizontalHeader()->height() + 3 * table->verticalHeader()->defaultSectionSize())
        << "the table shows at least three rows";
    EXPECT_EQ(sidewaysFaults(cheques), QStringList());
    saveScreenshot(app->main, u"narrow-cheque-register"_s);
}

// The deposit's header takes two lines there, and its page, with a table of its heading and three rows,
// fits the view: no scroll bar that moves it a point or two.
TEST_P(NarrowPagesTest, ADepositFitsItsViewWithoutAScrollBarOfAPoint) {
    openNarrow();
    ui::ScreenController *deposit = openInOwnTab(*app, ui::ScreenKind::deposit);
    ASSERT_TRUE(deposit);
    settleScreen(*deposit);
    ASSERT_EQ(app->main->size(), QSize(900, 560));
    auto *view = app->tab->shell->findChild<QScrollArea *>(u"screenScroll"_s);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0)
        << "the page " << view->widget()->height() << " high in a view " << view->viewport()->height();
    EXPECT_EQ(sidewaysFaults(deposit), QStringList());
    saveScreenshot(app->main, u"narrow-deposit"_s);
}
