// The keys the user left on a treasury screen's table, no cell open (a click below its rows), are on that
// table again once another tab was shown and its tab comes back: no cell opens and the date field does not
// take them, so the Escape given then leaves the screen, closing its tab, as it does before the switch.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/keys/InputGate.h"
#include "AccountingUI/treasury/VoucherController.h"
#include "ui/HeldShell.h"

#include <QTableView>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using namespace held_shell;

namespace S = Components::Schemas;

namespace {

class TableKeysBackTest : public BothLanguages {};
UI_BOTH_LANGUAGES(TableKeysBackTest);

struct Case {
    const char *name;
    ui::ScreenController *(*make)(std::shared_ptr<kit::CompanyBooks> books);
    QTableView *(*table)(ui::ScreenController &screen);
};

const Case cases[] = {
    {"receipt",
     [](std::shared_ptr<kit::CompanyBooks> books) -> ui::ScreenController * {
         return new ui::VoucherController(books, S::VoucherKind::receipt);
     },
     [](ui::ScreenController &screen) -> QTableView * {
         return static_cast<ui::VoucherController &>(screen).table;
     }},
    {"cheque return",
     [](std::shared_ptr<kit::CompanyBooks> books) -> ui::ScreenController * {
         return new ui::ChequeOperationController(books, kit::ChequeWork::_return);
     },
     [](ui::ScreenController &screen) -> QTableView * {
         return static_cast<ui::ChequeOperationController &>(screen).table;
     }},
};

} // namespace

TEST_P(TableKeysBackTest, TheTableLeftWithNoCellOpenHasTheKeysAgainOnceItsTabComesBack) {
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        LockedShell shell;
        shell.app->newOwnTab();
        QPointer<ui::ScreenController> screen = shell.push(each.make(shell.company.data.books));
        spinUntil([&] { return screen && !screen->isBusy && !ui::InputGate::keeps(*screen); }, 5000);
        ASSERT_TRUE(screen);
        settleLayout(shell.app->main);
        QTableView *table = each.table(*screen);
        QWidget *below = table->viewport();
        QTest::mouseClick(below, Qt::LeftButton, {}, {below->width() / 2, below->height() - 2});
        ASSERT_TRUE(table->hasFocus()) << "the click below the rows gives the table the keys";
        const qsizetype tabs = shell.app->tabs.size();
        pressKey(shell, Qt::Key_Tab, Qt::ControlModifier);
        spinUntil([&] { return !screen->isVisible(); }, 3000);
        pressKey(shell, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        spinUntil([&] { return screen->isVisible(); }, 3000);
        settleEvents();
        EXPECT_EQ(QApplication::focusWidget(), table)
            << "the keys are where the user left them: no cell opened, not the date field";
        pressKey(shell, Qt::Key_Escape);
        spinUntil([&] { return shell.app->tabs.size() < tabs; }, 3000);
        EXPECT_EQ(shell.app->tabs.size(), tabs - 1) << "the Escape leaves the screen, closing its tab";
    }
}
