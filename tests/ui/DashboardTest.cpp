// The dashboard over the loopback server: one request for today, the cards a reply holds, the chart's twelve
// months whatever the reply sends, the month tooltip, the colours of either appearance, a failed load and a
// rebuilt screen.
#include "AccountingUI/salesreports/DashboardController.h"
#include "AccountingUI/salesreports/DashboardPage.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Brand.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QTest>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

using namespace Qt::Literals::StringLiterals;
using namespace ui;
using namespace ui_testing;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;

namespace {

const std::string base = ReportBooks::base;
const std::string path = base + "/dashboard";

std::string sum(int count, const char *total) {
    return R"({"count":)" + std::to_string(count) + R"(,"total":")" + total +
           R"(","discount":"1.5","tax":"16","largest":"90"})";
}

std::string invoices(const char *kind, int months) {
    std::string list;
    for (int m = 0; m < months; ++m)
        list += (m ? "," : "") + std::string("\"") + std::to_string((m + 1) * 100) + "\"";
    return R"({"kind":")" + std::string(kind) + R"(","all":)" + sum(40, "5000") + R"(,"day":)" +
           sum(2, "120") + R"(,"month":)" + sum(9, "800") + R"(,"year":)" + sum(30, "4000") +
           R"(,"months":[)" + list + "]}";
}

std::string figures(int months, bool withItems = true) {
    return R"({"day":"2026-03-15","invoices":[)" + invoices("sale", months) + "," +
           invoices("purchase", std::min(months, 3)) +
           R"(],"papers":[{"type":"quotation","count":3,"total":"70","ofDay":"0","ofMonth":"20","ofYear":"70"}])" +
           (withItems ? R"(,"itemCount":120,"atReorderLevel":4)" : "") + "}";
}

} // namespace

class DashboardTest : public BothLanguages {
protected:
    std::unique_ptr<ReportBooks> data;
    ScreenStack shell;

    DashboardController *open(const std::string &reply, std::shared_ptr<DashboardModel> model = nullptr) {
        if (!data)
            data = std::make_unique<ReportBooks>();
        data->reply("GET " + path, ScriptedReply::json(200, reply));
        auto *screen =
            new DashboardController(data->books, model ? model : std::make_shared<DashboardModel>());
        shell.push(screen);
        showWindow(screen, {1300, 760});
        testing_support::spinUntil([&] { return screen->model->view().has_value() && !screen->isBusy; },
                                   3000);
        idle(*screen);
        return screen;
    }
    size_t requests() const {
        size_t count = 0;
        for (const RecordedRequest &r : data->server.requests())
            count += r.path == path;
        return count;
    }
};

TEST_P(DashboardTest, TheChartHasTwelveMonthsWhateverTheReplySends) {
    for (int months : {0, 5, 12, 13}) {
        SCOPED_TRACE(months);
        DashboardController *screen = open(figures(months));
        EXPECT_EQ(lastSentQuery(*data, path), "day=" + kit::Day::today().iso().toStdString());
        DashboardPage *page = screen->page();
        ASSERT_TRUE(page->chartView());
        const QList<QBarSet *> sets = qobject_cast<QBarSeries *>(page->series())->barSets();
        ASSERT_EQ(sets.size(), 2);
        EXPECT_EQ(sets[0]->count(), 12);
        EXPECT_EQ(qobject_cast<QBarSet *>(page->barsOf(Components::Schemas::InvoiceKind::sale))
                      ->at(page->monthOfCategory(1)),
                  months >= 2 ? 200.0 : 0.0);
        // March: a bar once the reply has three months, none before.
        page->selectMonth(2);
        const QStringList lines = page->tooltipLines();
        EXPECT_EQ(lines.value(0), DashboardPage::monthNames()[2]);
        EXPECT_EQ(lines.size(), months >= 3 ? 3 : 1);
        // December only from a reply of twelve months or more.
        page->selectMonth(11);
        EXPECT_EQ(page->tooltipLines().size(), months >= 12 ? 2 : 1);
        delete screen;
    }
}

TEST_P(DashboardTest, TheCardsTheTooltipAndTheColoursFollowTheLanguageAndAppearance) {
    DashboardController *screen = open(figures(12));
    EXPECT_EQ(requests(), 1u);
    DashboardPage *page = screen->page();
    QStringList shown = shownTexts(page);
    EXPECT_TRUE(shown.join(u'\n').contains(kit::Texts::shared()(u"dashboard.atReorderLevel") + u": 4"_s));
    EXPECT_TRUE(shown.join(u'\n').contains(u"5,000.000"_s));
    const QStringList names = DashboardPage::monthNames();
    EXPECT_EQ(names.size(), 12);
    if (arabic())
        EXPECT_EQ(names[0], u"كانون الثاني"_s);
    else
        EXPECT_EQ(names[0], u"Jan"_s);

    // A click on March's sale bar chooses March, in either direction of the axis.
    auto *view = qobject_cast<QChartView *>(page->chartView());
    ASSERT_TRUE(view) << "the chart comes from its module";
    QChart *chart = view->chart();
    const int category = page->monthOfCategory(2);
    const QPointF at =
        chart->mapToPosition(QPointF(category - 0.2, 150), qobject_cast<QBarSeries *>(page->series()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(at));
    settleLayout(screen);
    ASSERT_EQ(page->selectedMonth(), 2);
    EXPECT_TRUE(page->tooltip()->isVisible());
    EXPECT_GE(page->tooltip()->width(), page->tooltip()->sizeHint().width());
    EXPECT_EQ(page->tooltipLines()[0], names[2]);
    saveScreenshot(screen, u"dashboard"_s);

    using Kind = Components::Schemas::InvoiceKind;
    EXPECT_EQ(qobject_cast<QBarSet *>(page->barsOf(Kind::sale))->color(), QColor(8, 145, 178));
    applyAppearance(true);
    settleEvents();
    EXPECT_EQ(qobject_cast<QBarSet *>(page->barsOf(Kind::sale))->color(), QColor(34, 211, 238));
    EXPECT_EQ(qobject_cast<QBarSet *>(page->barsOf(Kind::purchase))->color(), QColor(165, 180, 252));
    applyAppearance(false);
    settleEvents();

    // A rebuilt screen shows the same figures and asks for nothing.
    std::unique_ptr<ScreenController> copy(screen->freshCopy());
    settleEvents();
    EXPECT_TRUE(static_cast<DashboardController *>(copy.get())->page()->chartView());
    EXPECT_EQ(requests(), 1u);
}

TEST_P(DashboardTest, AFailedLoadKeepsWhatWasShownAndNoInvoicesMeansNoChart) {
    data = std::make_unique<ReportBooks>();
    data->reply("GET " + path, ScriptedReply::error(500, "server.error"));
    auto *screen = new DashboardController(data->books, std::make_shared<DashboardModel>());
    shell.push(screen);
    showWindow(screen, {1000, 600});
    testing_support::spinUntil([&] { return requests() == 1 && !screen->isBusy; }, 3000);
    idle(*screen);
    EXPECT_FALSE(screen->model->view());
    EXPECT_FALSE(screen->message->text().isEmpty());
    EXPECT_FALSE(screen->page()->chartView());

    data->reply("GET " + path,
                ScriptedReply::json(200, R"({"day":"2026-03-15","invoices":[],"papers":[],"itemCount":7})"));
    ASSERT_TRUE(runCommand(screen->commands(), u"refresh"_s));
    idle(*screen);
    EXPECT_TRUE(screen->message->text().isEmpty());
    EXPECT_FALSE(screen->page()->chartView()) << "no invoice kind, no chart";
    EXPECT_TRUE(shownTexts(screen->page())
                    .join(u'\n')
                    .contains(kit::Texts::shared()(u"dashboard.itemCount") + u": 7"_s));

    data->reply("GET " + path, ScriptedReply::error(500, "server.error"));
    ASSERT_TRUE(runCommand(screen->commands(), u"refresh"_s));
    idle(*screen);
    EXPECT_TRUE(screen->model->view()) << "the figures before stay";
    EXPECT_FALSE(screen->message->text().isEmpty());
    saveScreenshot(screen, u"dashboard-items-only"_s);
}

UI_BOTH_LANGUAGES(DashboardTest);
