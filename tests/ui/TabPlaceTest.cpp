// A report the user scrolled sideways and down, a row chosen at its far side, is where the user left it when
// another tab was shown and its tab comes back: the same columns, the same rows, the same row chosen.
#include "AccountingUI/frame/Tabs.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "ui/ShellSupport.h"
#include "ui/UiSupport.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;
using namespace ui_testing;
using testing_support::spinUntil;

namespace {

// A trial balance of 200 accounts whose figures run to hundreds of millions.
std::string longTrial() {
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        rows += std::string(i ? "," : "") + R"({"accountId":"x)" + n + R"(","code":"1.)" + n +
                R"(","nameAr":"حساب )" + n + R"(","nameEn":"Account )" + n +
                R"(","level":2,"isGroup":false,"openingDebit":"987654321.125",)"
                R"("openingCredit":"0","debit":"213725685)" +
                n + R"(.5","credit":"0","closingDebit":"261090264.5","closingCredit":"0"})";
    }
    return R"({"from":"2026-01-01","to":"2026-12-31","openingDebit":"0","openingCredit":"0","debit":"0",)"
           R"("credit":"0","closingDebit":"0","closingCredit":"0","rows":[)" +
           rows + "]}";
}

// The place the user sees: how far sideways and down, and the row chosen.
struct Place {
    int sideways;
    int down;
    int chosen;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &place, std::ostream *out) {
    *out << "sideways " << place.sideways << ", down " << place.down << ", row " << place.chosen;
}

} // namespace

class TabPlaceTest : public ShellFixture {
protected:
    TabPlaceTest() : ShellFixture(u"tabPlace"_s) {}
};

UI_BOTH_LANGUAGES(TabPlaceTest);

TEST_P(TabPlaceTest, AReportShownAgainIsWhereTheUserLeftIt) {
    server.companyReplies["/reports/trial-balance"] = longTrial();
    openCompany();
    app->main->resize(900, 700);
    settleLayout(app->main);
    auto *trial =
        qobject_cast<ui::TrialBalanceController *>(openInOwnTab(*app, ui::ScreenKind::trialBalance));
    ASSERT_TRUE(trial);
    settleScreen(*trial);
    QTest::keyClick(trial->toField, Qt::Key_Return);
    spinUntil([&] { return trial->table.rows.size() > 200 && !trial->isBusy; }, 5000);
    settleLayout(app->main);
    QTableView *table = trial->table.table();
    QScrollBar *sideways = table->horizontalScrollBar(), *down = table->verticalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the report is wider than its view";
    const auto place = [&] { return Place{sideways->value(), down->value(), trial->table.selectedRow()}; };

    // The user scrolls to the far side and down, and clicks a row there.
    turnWheel(table->viewport(), -12);
    for (int notch = 0; notch < 10; ++notch) {
        const QPoint at = table->viewport()->rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(table->viewport()->mapToGlobal(at)), QPoint(), QPoint(-120, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
    }
    const QPoint onRow(table->viewport()->width() / 2, table->viewport()->height() / 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onRow);
    settleLayout(app->main);
    const Place left = place();
    ASSERT_GT(left.sideways, 0);
    ASSERT_GT(left.down, 0);
    ASSERT_EQ(left.chosen, table->rowAt(onRow.y()));
    ASSERT_GT(left.chosen, 0);
    ui::Tab *reportTab = app->tab;

    struct Case {
        const char *name;
        Qt::KeyboardModifiers away, back;
    };
    const Case cases[] = {
        {"a new tab (Ctrl+T), then back (Ctrl+Shift+Tab)", Qt::ControlModifier,
         Qt::ControlModifier | Qt::ShiftModifier},
        {"the next tab (Ctrl+Tab), then back (Ctrl+Tab)", Qt::ControlModifier, Qt::ControlModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        press(c.away == c.back ? Qt::Key_Tab : Qt::Key_T, c.away);
        spinUntil([&] { return app->tab != reportTab && !table->isVisible(); }, 3000);
        ASSERT_NE(app->tab, reportTab);
        press(Qt::Key_Tab, c.back);
        spinUntil([&] { return app->tab == reportTab && table->isVisible(); }, 3000);
        ASSERT_EQ(app->tab, reportTab);
        settleLayout(app->main);
        EXPECT_EQ(place(), left);
    }
    saveScreenshot(app->main, u"report-tab-shown-again"_s);
}
