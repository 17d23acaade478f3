// The dashboard's page: a card per invoice kind with its sums, the papers card, the items card and a card
// with a grouped bar chart of the year's invoice amounts by month, whose month shows a tooltip. It only
// reads its model; its colours follow the appearance, its direction and month names the language.
#pragma once

#include "invoices/Records.h"
#include "salesreports/Records.h"

#include <QColor>
#include <QScrollArea>
#include <QStringList>

#include <memory>
#include <optional>

class QFrame;
class QGraphicsView;
class QLabel;
class QVBoxLayout;

namespace ui {

class DashboardModel;

class DashboardPage : public QScrollArea {
    Q_OBJECT

public:
    explicit DashboardPage(std::shared_ptr<DashboardModel> model, QWidget *parent = nullptr);

    // The twelve month labels, January first: short English names, or the full Arabic ones.
    static QStringList monthNames();
    // A series' colour by invoice kind in the light or dark appearance.
    static QColor seriesColour(Components::Schemas::InvoiceKind kind, bool dark);

    // Draws the figures of the model again; nothing but the background before any.
    void rebuild();

    // The chart (a QChartView); none when there is no invoice kind to chart.
    QGraphicsView *chartView() const { return view; }
    // Its bar series (a QBarSeries).
    QObject *series() const { return bars; }
    // The bars of an invoice kind (a QBarSet).
    QObject *barsOf(Components::Schemas::InvoiceKind kind) const;
    // The chosen month, 0 for January, with its rule and tooltip; none hides them.
    void selectMonth(std::optional<int> month);
    std::optional<int> selectedMonth() const { return month; }
    QFrame *tooltip() const { return tip; }
    // The month's tooltip lines: the month, then each series with an amount that month.
    QStringList tooltipLines() const;
    // The chart's category at a position of the plot, read in the interface's direction.
    int monthOfCategory(int category) const;

private:
    QWidget *invoiceCard(const Components::Schemas::DashboardInvoices &invoices);
    QWidget *papersCard(const QList<Components::Schemas::PaperSum> &papers);
    QWidget *itemsCard(qint32 count, std::optional<qint32> atReorderLevel);
    QWidget *chartCard(const Components::Schemas::DashboardView &figures);
    void recolour();
    void placeTooltip();

    struct Series {
        Components::Schemas::InvoiceKind kind{};
        QString title;
        QList<std::optional<QString>> amounts; // twelve, January first: the shown amount, none without a bar
        QObject *set = nullptr;                // its bars
    };

    std::shared_ptr<DashboardModel> model;
    QList<Series> charted;
    QGraphicsView *view = nullptr;
    QObject *bars = nullptr;
    QFrame *tip = nullptr;
    QFrame *rule = nullptr;
    std::optional<int> month;
};

} // namespace ui
