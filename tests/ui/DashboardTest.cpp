// The dashboard over the loopback server: one request for today, the cards a reply holds, the chart's twelve
// months whatever the reply sends, the month tooltip, the colours of either appearance, a failed load and a
// rebuilt screen.
#include "AccountingUI/salesreports/DashboardController.h"
#include "AccountingUI/salesreports/DashboardPage.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Layout.h"
#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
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

// Figures of billions, as a large company's year brings them.
std::string billions(const std::string &discount = "12.5", const std::string &papersOfDay = "1250") {
    const auto sums = [&discount](const char *total, const char *largest) {
        return R"({"count":1204,"total":")" + std::string(total) + R"(","discount":")" + discount +
               R"(","tax":"98765432.1",)" + R"("largest":")" + largest + R"("})";
    };
    const auto kind = [&](const char *name, const char *total, const char *largest) {
        return R"({"kind":")" + std::string(name) + R"(","all":)" + sums(total, largest) + R"(,"day":)" +
               sums("1975308.64", "90") + R"(,"month":)" + sums("77270989.09", largest) + R"(,"year":)" +
               sums(total, largest) + R"(,"months":["2977270989.09","617444244.12","1200"]})";
    };
    return R"({"day":"2026-03-15","invoices":[)" + kind("sale", "2977270989.09", "1975308642.25") + "," +
           kind("purchase", "617444244.12", "75308642.25") +
           R"(],"papers":[{"type":"quotation","count":3,"total":"3407414519.49","ofDay":")" + papersOfDay +
           R"(",)" + R"("ofMonth":"20","ofYear":"3407414519.49"}],"itemCount":120,"atReorderLevel":4})";
}

// The labels of the page that show a figure, and the figure of each.
QList<QLabel *> figureLabels(QWidget *page) {
    static const QRegularExpression figure(u"^-?[0-9][0-9,.]*$"_s);
    QList<QLabel *> found;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->isVisible() && figure.match(label->text()).hasMatch())
            found.append(label);
    return found;
}

// How a figure label reads: whole, or cut with the sign that says so (its start and an ellipsis) and its
// whole as tip; anything else is a fault, named.
struct Reading {
    QStringList faults;
    QList<QLabel *> cut;
};

Reading readFigures(QWidget *page) {
    Reading reading;
    for (QLabel *label : figureLabels(page)) {
        const QString text = label->text();
        if (label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width())
            continue;
        auto *elided = qobject_cast<ElidedLabel *>(label);
        QString shown = elided ? elided->shownText() : text;
        shown.remove(QChar(0x200E));
        const bool signed_ = shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1));
        if (signed_ && label->toolTip() == text)
            reading.cut.append(label);
        else
            reading.faults.append(text + u" shown as '"_s + shown + u"' in "_s +
                                  QString::number(label->contentsRect().width()) + u", tip '"_s +
                                  label->toolTip() + u'\'');
    }
    return reading;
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

// Figures of billions read whole, or cut with their sign and whole tip where the page has no more room
// (the tab of the smallest window with its sidebar open); the page never runs past its view sideways, the
// chart's banner shows its year, and its axis writes amounts with their separators.
TEST_P(DashboardTest, FiguresOfBillionsReadWholeOrCutWithTheirSignAndTheAxisGroupsThem) {
    struct Size {
        QSize window;
        bool mayCut;
        const char *name;
    };
    const Size sizes[] = {{{1600, 1000}, false, "large"},
                          {{900, 560}, true, "smallest"},
                          {{675, 560}, true, "smallest-sidebar"}};
    for (const Size &size : sizes) {
        SCOPED_TRACE(size.name);
        DashboardController *screen = open(billions());
        screen->window()->resize(size.window);
        settleLayout(screen);
        DashboardPage *page = screen->page();
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the page runs past its view sideways";
        QStringList shown;
        for (QLabel *label : figureLabels(page))
            shown.append(label->text());
        for (const char *whole :
             {"2,977,270,989.090", "1,975,308,642.250", "617,444,244.120", "3,407,414,519.490"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(whole))) << whole;
        const Reading reading = readFigures(page);
        EXPECT_TRUE(reading.faults.isEmpty()) << reading.faults.join(u'\n').toStdString();
        if (!size.mayCut) {
            EXPECT_TRUE(reading.cut.isEmpty()) << "a figure is cut though the window has room";
        } else if (!reading.cut.isEmpty()) {
            // A hover shows the cut figure whole.
            QLabel *label = reading.cut.front();
            // The figure starts with its digits and ends in the ellipsis, in either language: the dots
            // stand low at its right-hand end.
            const QImage painted = label->grab().toImage();
            const QRect ink = inkBounds(painted, painted.rect());
            ASSERT_GT(ink.width(), 12);
            const QRect first = inkBounds(painted, QRect(ink.left(), 0, 4, painted.height()));
            const QRect last = inkBounds(painted, QRect(ink.right() - 3, 0, 4, painted.height()));
            EXPECT_GT(first.height(), ink.height() / 2) << "a digit stands first";
            EXPECT_LT(last.height(), ink.height() / 2) << "the ellipsis stands last";
            const QPoint at = label->rect().center();
            QHelpEvent hover(QEvent::ToolTip, at, label->mapToGlobal(at));
            QApplication::sendEvent(label, &hover);
            EXPECT_EQ(QToolTip::text(), label->text());
            QToolTip::hideText();
            testing_support::spinUntil([] { return !QToolTip::isVisible(); }, 2000);
        }
        if (std::string_view(size.name) == "smallest-sidebar") {
            EXPECT_FALSE(reading.cut.isEmpty()) << "the narrowest page has no room for every figure";
        }

        // The banner is whole across the view, its year included.
        const QString year = u"2026"_s;
        QLabel *banner = nullptr;
        for (QLabel *label : page->findChildren<QLabel *>())
            if (label->text().endsWith(year))
                banner = label;
        ASSERT_TRUE(banner);
        const int left = banner->mapTo(page->viewport(), QPoint()).x();
        EXPECT_GE(left, 0) << "the banner runs out of view";
        EXPECT_LE(left + banner->width(), page->viewport()->width()) << "the banner runs out of view";
        EXPECT_GE(banner->contentsRect().width(), banner->fontMetrics().horizontalAdvance(banner->text()));

        // The value axis writes its amounts grouped, as every amount of the program.
        QStringList figuresOnAxis;
        for (QGraphicsItem *item : page->chartView()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                if (const QString label = text->toPlainText();
                    label.contains(QRegularExpression(u"^[0-9,]+$"_s)))
                    figuresOnAxis.append(label);
        ASSERT_FALSE(figuresOnAxis.isEmpty());
        static const QRegularExpression grouped(u"^[0-9]{1,3}(,[0-9]{3})*$"_s);
        for (const QString &label : figuresOnAxis)
            EXPECT_TRUE(grouped.match(label).hasMatch()) << label.toStdString();
        EXPECT_TRUE(figuresOnAxis.contains(u"3,000,000,000"_s)) << figuresOnAxis.join(u' ').toStdString();
        saveScreenshot(screen, u"dashboard-billions-"_s + QString::fromLatin1(size.name));
        delete screen;
    }
}

// A company that never gave a discount nor wrote a paper today, at the narrow tab: the columns of zeros give
// their room to the billions before any of them is cut, down to a few letters of their heading, whole in
// their tip.
TEST_P(DashboardTest, AtTheNarrowTabAColumnOfZerosGivesItsRoomToTheBillions) {
    DashboardController *screen = open(billions("0", "0"));
    screen->window()->resize(675, 560);
    settleLayout(screen);
    DashboardPage *page = screen->page();
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the page runs past its view sideways";
    const Reading reading = readFigures(page);
    EXPECT_TRUE(reading.faults.isEmpty()) << reading.faults.join(u'\n').toStdString();
    QStringList cut;
    for (QLabel *label : reading.cut)
        cut.append(label->text());
    EXPECT_EQ(cut, QStringList()) << "cut though the discounts show nothing";
    // The heading reads whole, or cut with its whole as tip.
    const QString heading = kit::text(u"dashboard.discount");
    QList<ElidedLabel *> headings;
    for (auto *label : page->findChildren<ElidedLabel *>())
        if (label->isVisible() && label->text() == heading)
            headings.append(label);
    ASSERT_FALSE(headings.isEmpty());
    for (ElidedLabel *label : headings)
        EXPECT_TRUE(label->shownText() == heading || label->toolTip() == heading)
            << label->shownText().toStdString();
    saveScreenshot(screen, u"dashboard-billions-no-discount-narrow"_s);
}

UI_BOTH_LANGUAGES(DashboardTest);

// Totals of hundreds of millions at the narrow tab (the smallest window with the sidebar open): the labels'
// and the counts' columns take only what their words and few digits need, so that every total and largest
// invoice reads whole.
TEST_P(DashboardTest, AtTheNarrowTabTheCountsGiveTheirRoomToTheTotals) {
    const auto sums = [](int count, const char *total, const char *largest) {
        return R"({"count":)" + std::to_string(count) + R"(,"total":")" + total +
               R"(","discount":"12.5","tax":"1604.8","largest":")" + largest + R"("})";
    };
    const auto kind = [&](const char *name) {
        return R"({"kind":")" + std::string(name) + R"(","all":)" + sums(7, "936160298.125", "736160298.5") +
               R"(,"day":)" + sums(0, "0", "0") + R"(,"month":)" + sums(3, "436160298.75", "236160298.5") +
               R"(,"year":)" + sums(7, "936160298.125", "736160298.5") + R"(,"months":["1200","900"]})";
    };
    DashboardController *screen =
        open(R"({"day":"2026-03-15","invoices":[)" + kind("sale") + "," + kind("purchase") +
             R"(],"papers":[],"itemCount":120,"atReorderLevel":4})");
    screen->window()->resize(675, 560);
    settleLayout(screen);
    DashboardPage *page = screen->page();
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the page runs past its view sideways";
    QStringList wanted{u"936,160,298.125"_s, u"736,160,298.500"_s, u"436,160,298.750"_s,
                       u"236,160,298.500"_s};
    QStringList cut;
    for (QLabel *label : figureLabels(page)) {
        wanted.removeAll(label->text());
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut.append(label->text());
    }
    EXPECT_EQ(wanted, QStringList()) << "not shown";
    EXPECT_EQ(cut, QStringList()) << "cut though the counts have room to give";
    saveScreenshot(screen, u"dashboard-narrow-hundreds-of-millions"_s);
}
