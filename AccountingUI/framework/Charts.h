// The dashboard's bar chart lives in a module of its own, loaded when a chart is first shown: a start
// never loads Qt Charts and the OpenGL libraries it pulls in.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <functional>

class QObject;
class QPalette;
class QWidget;

namespace ui {

// A grouped bar chart: a set of bars per series, a bar per category, read left to right.
struct BarChart {
    QStringList titles;          // a series' title, in the order of `values`
    QList<QList<double>> values; // a series' bar heights, one per category
    bool reversed = false;       // the series stand last first in each category and in the legend
    QStringList categories;
    QFont font;               // of the axes' labels and the legend
    bool valuesOnLeft = true; // the side of the value axis
    double barWidth = 0.86;
};

// What the module offers; the functions are the module's own.
struct ChartsModule {
    // A view (a QChartView) of the chart, left to right; the series' sets (QBarSet), in the order of the
    // chart's values, go into `sets`, the bar series (QBarSeries) into `series`. `chosen(category)` is
    // called for a bar hovered or clicked.
    QWidget *(*makeBarChart)(const BarChart &chart, std::function<void(int)> chosen, QList<QObject *> &sets,
                             QObject *&series);
    // Where the plot lies in the view's viewport.
    QRectF (*plotArea)(QWidget *view);
    // The sets' colours, one a set, and the axes' and the legend's from the palette.
    void (*recolour)(QWidget *view, const QList<QObject *> &sets, const QList<QColor> &colours,
                     const QPalette &palette);
};

// The module, loaded on the first call; none when it cannot be.
const ChartsModule *charts();

} // namespace ui

// The one symbol the module exports.
extern "C" const ui::ChartsModule *accountingChartsModule();
