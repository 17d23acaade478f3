// The bar chart module: Qt Charts, and the OpenGL libraries it needs, are loaded with it.
#include "AccountingUI/framework/Charts.h"

#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

namespace {

// Builds the whole chart and hands back the view. The chart belongs to the view, the series and
// axes to the chart, and the sets to the series, so the pointers put in sets and series die with
// the view and must not be deleted apart from it.
QWidget *makeBarChart(const ui::BarChart &spec, std::function<void(int)> chosen, QList<QObject *> &sets,
                      QObject *&series) {
    auto *bars = new QBarSeries;
    bars->setBarWidth(spec.barWidth);
    QList<QBarSet *> made;
    for (qsizetype i = 0; i < spec.values.size(); ++i) {
        // A row of values without a title gets an empty one, since value() returns a default past
        // the end of the list.
        auto *set = new QBarSet(spec.titles.value(i));
        for (const double value : spec.values[i])
            set->append(value);
        made.append(set);
        sets.append(set);
    }
    // Only the drawing order is turned round: of three sets, the first drawn is made[2]. The
    // caller's list keeps the order of spec.values, which recolour relies on to match colours to
    // sets.
    for (qsizetype i = 0; i < made.size(); ++i)
        bars->append(made[spec.reversed ? made.size() - 1 - i : i]);
    auto *chart = new QChart;
    chart->addSeries(bars);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *categories = new QBarCategoryAxis;
    categories->append(spec.categories);
    categories->setLabelsFont(spec.font);
    chart->addAxis(categories, Qt::AlignBottom);
    // An axis can be attached only once both it and the series are in the chart.
    bars->attachAxis(categories);
    auto *values = new QValueAxis;
    values->setLabelsFont(spec.font);
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(values, spec.valuesOnLeft ? Qt::AlignLeft : Qt::AlignRight);
    bars->attachAxis(values);
    values->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(spec.font);
    // Amounts read with their group separators in Latin digits, as every amount the program shows.
    chart->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    chart->setLocalizeNumbers(true);

    auto *view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    // Hovering reports a bar on entry only, as status is false when the pointer leaves. The index
    // is the category's, so bars of different sets in one category report the same number.
    QObject::connect(bars, &QBarSeries::hovered, view, [chosen](bool status, int index, QBarSet *) {
        if (status)
            chosen(index);
    });
    QObject::connect(bars, &QBarSeries::clicked, view, [chosen](int index, QBarSet *) { chosen(index); });
    series = bars;
    return view;
}

QRectF plotArea(QWidget *view) {
    auto *chartView = static_cast<QChartView *>(view);
    QChart *chart = chartView->chart();
    // The plot area is in the chart's coordinates, so it goes through the scene to reach the
    // view's.
    return chartView->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
}

void recolour(QWidget *view, const QList<QObject *> &sets, const QList<QColor> &colours,
              const QPalette &palette) {
    // Stops at the shorter list; sets beyond the last colour keep the colour they had.
    for (qsizetype i = 0; i < sets.size() && i < colours.size(); ++i) {
        auto *set = static_cast<QBarSet *>(sets[i]);
        set->setColor(colours[i]);
        set->setBorderColor(colours[i]);
    }
    QChart *chart = static_cast<QChartView *>(view)->chart();
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsColor(palette.color(QPalette::WindowText));
        axis->setGridLineColor(palette.color(QPalette::Mid));
        axis->setLinePenColor(palette.color(QPalette::Mid));
    }
    chart->legend()->setLabelColor(palette.color(QPalette::WindowText));
}

const ui::ChartsModule module{makeBarChart, plotArea, recolour};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up in the loaded library. The table is
// static: callers must not delete it.
extern "C" Q_DECL_EXPORT const ui::ChartsModule *accountingChartsModule() {
    return &module;
}
