#include "AccountingUI/salesreports/DashboardPage.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/trade/Dashboard.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Charts.h"
#include "AccountingUI/framework/FittingGrid.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/salesreports/DashboardController.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace ui {

namespace {

constexpr int valueWidth = 92;
constexpr int chartHeight = 420;

bool english() {
    return kit::Texts::shared().language() == kit::Language::en;
}

QLabel *plainLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFont headline() {
    QFont font = QApplication::font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return font;
}

QFont callout() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

QString amountText(const QString &api) {
    return kit::Amount::show(kit::Amount::api(api));
}

// A card: the panel colour in a rounded rectangle, outlined as the brand's panels are.
class CardPanel : public QFrame {
public:
    CardPanel() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, Brand::panelBackground());
        drawBrandPanel(painter, QRectF(rect()));
    }
};

// The chart's banner: white headline text on the brand's gradient.
class Banner : public QLabel {
public:
    explicit Banner(const QString &text) : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setFont(headline());
        setContentsMargins(12, 9, 12, 9);
        QPalette white = palette();
        white.setColor(QPalette::WindowText, Qt::white);
        setPalette(white);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 7, 7);
            painter.fillPath(shape, Brand::gradient(QRectF(rect()), layoutDirection()));
        }
        QLabel::paintEvent(event);
    }
};

// The month's tooltip: the window's colour in a rounded rectangle outlined in the separator colour.
class TipFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette colours = QApplication::palette();
        painter.setPen(QPen(colours.color(QPalette::Mid), 1));
        painter.setBrush(colours.color(QPalette::Base));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// A cell of the figure grid: the grid's cell width, wider for a figure that needs it. Short of room a
// figure wider than the cell gives way down to the cell's width before a shorter one is cut, and then shows
// its start, an ellipsis and its whole as tip, as every figure label does. A count's cell (and its heading)
// takes only what it shows: short of room its column gives nothing a figure could use, so the room past a
// count's few digits goes to the figures before any of them is cut.
class FigureCell : public ElidedLabel {
public:
    explicit FigureCell(const QString &text, bool isCount = false) : ElidedLabel(text), isCount(isCount) {}
    QSize sizeHint() const override {
        QSize size = ElidedLabel::sizeHint();
        if (!isCount)
            size.setWidth(std::max(size.width(), valueWidth));
        return size;
    }
    QSize minimumSizeHint() const override {
        QSize size = ElidedLabel::sizeHint();
        if (!isCount)
            size.setWidth(std::min(size.width(), valueWidth));
        return size;
    }

private:
    const bool isCount;
};

// Whether an amount from the server is zero: its column then shows nothing a cut would hide.
bool isZero(const QString &api) {
    for (const QChar c : api)
        if (c.isDigit() && c.digitValue() != 0)
            return false;
    return true;
}

// The figures' grid. Short of room its columns that show nothing (every amount zero, a discount never
// given) give theirs first, down to a few letters of their heading (whole in its tip), before any figure's
// cell gives way: the grid layout would take the room from every column alike.
class FigureArea : public QWidget {
public:
    QGridLayout *grid = nullptr;
    QList<QList<FigureCell *>> silent; // the cells of each column showing nothing, its heading first

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        squeeze();
    }

private:
    void squeeze() {
        if (!grid || silent.isEmpty())
            return;
        // Every column at its cells' own widths, as the layout would have them with room for all.
        int natural = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            int widest = 0;
            for (int r = 0; r < grid->rowCount(); ++r)
                if (QLayoutItem *item = grid->itemAtPosition(r, c); item && item->widget()) {
                    int span = 1, rows = 1, row = 0, column = 0;
                    grid->getItemPosition(grid->indexOf(item->widget()), &row, &column, &rows, &span);
                    if (span == 1)
                        widest = std::max(widest, item->widget()->sizeHint().width());
                }
            natural += widest + (c > 0 ? grid->horizontalSpacing() : 0);
        }
        int lacking = std::max(0, natural - contentsRect().width());
        for (const QList<FigureCell *> &cells : std::as_const(silent)) {
            int own = 0;
            for (const FigureCell *cell : cells)
                own = std::max(own, cell->sizeHint().width());
            const int least = cells.front()->fontMetrics().averageCharWidth() * 3 +
                              cells.front()->fontMetrics().horizontalAdvance(QChar(0x2026));
            const int given = std::clamp(lacking, 0, std::max(0, own - least));
            lacking -= given;
            for (FigureCell *cell : cells)
                if (cell->maximumWidth() != (given > 0 ? own - given : QWIDGETSIZE_MAX))
                    cell->setMaximumWidth(given > 0 ? own - given : QWIDGETSIZE_MAX);
        }
    }
};

QVBoxLayout *panelStack(QWidget *panel, int spacing) {
    auto *stack = new QVBoxLayout(panel);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(spacing);
    return stack;
}

// Counts and amounts under their column keys, one row per label; the first value of a row is a count.
QWidget *figureGrid(const QStringList &columns, const QList<std::pair<QString, QStringList>> &rows) {
    kit::Texts &t = kit::Texts::shared();
    auto *area = new FigureArea;
    auto *grid = new QGridLayout(area);
    area->grid = grid;
    // The amounts' columns whose every value is zero.
    QList<bool> zero(columns.size(), !rows.isEmpty());
    zero[0] = false; // the counts take only what they show
    for (const auto &row : rows)
        for (qsizetype v = 1; v < columns.size(); ++v)
            zero[v] = zero[v] && (v >= row.second.size() || isZero(row.second[v]));
    QList<QList<FigureCell *>> silent(columns.size());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(3);
    // Figures sit at the right-hand edge of their cells in either direction.
    const Qt::Alignment figures = Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter;
    // The labels' column is as wide as its longest label: its room past them is the figures'.
    QList<QLabel *> names;
    int labels = 0;
    for (const auto &row : rows) {
        names.append(plainLabel(row.first));
        labels = std::max(labels, names.last()->sizeHint().width());
    }
    auto *corner = new QWidget;
    corner->setFixedWidth(labels);
    grid->addWidget(corner, 0, 0);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        auto *header = new FigureCell(t(u"dashboard."_s + columns[c]), c == 0);
        header->setFont(callout());
        setTone(header, Tone::faint);
        header->setAlignment(figures);
        grid->addWidget(header, 0, int(c) + 1);
        silent[c].append(header);
    }
    int at = 1;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &values = rows[r].second;
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        setTone(divider, Tone::faint);
        grid->addWidget(divider, at++, 0, 1, int(columns.size()) + 1);
        QLabel *name = names[r];
        name->setFixedWidth(labels);
        grid->addWidget(name, at, 0);
        for (qsizetype v = 0; v < values.size(); ++v) {
            auto *value = new FigureCell(v == 0 ? values[v] : amountText(values[v]), v == 0);
            value->setAlignment(figures);
            keepLeftToRight(value);
            grid->addWidget(value, at, int(v) + 1);
            if (v < silent.size())
                silent[v].append(value);
        }
        ++at;
    }
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (zero[c])
            area->silent.append(silent[c]);
    return area;
}

QWidget *sumsCard(const QString &title, QWidget *grid) {
    auto *panel = new CardPanel;
    QVBoxLayout *stack = panelStack(panel, 5);
    QLabel *heading = plainLabel(title);
    heading->setFont(headline());
    stack->addWidget(heading);
    stack->addWidget(grid);
    return panel;
}

QStringList sumValues(const S::DashboardSum &sum) {
    return {QString::number(sum.count), sum.total, sum.discount, sum.tax, sum.largest};
}

} // namespace

DashboardPage::DashboardPage(std::shared_ptr<DashboardModel> shared, QWidget *parent)
    : QScrollArea(parent), model(std::move(shared)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(model.get(), &DashboardModel::changed, this, &DashboardPage::rebuild);
    followAppearance(this, [this] { recolour(); });
    rebuild();
}

QStringList DashboardPage::monthNames() {
    const bool inEnglish = english();
    const QLocale locale(inEnglish ? u"en"_s : u"ar_JO"_s);
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names.append(locale.standaloneMonthName(m, inEnglish ? QLocale::ShortFormat : QLocale::LongFormat));
    return names;
}

QColor DashboardPage::seriesColour(S::InvoiceKind kind, bool dark) {
    switch (kind) {
    case S::InvoiceKind::purchase:
        return dark ? QColor(165, 180, 252) : QColor(67, 56, 202);
    case S::InvoiceKind::purchaseReturn:
        return dark ? QColor(201, 133, 0) : QColor(237, 161, 0);
    case S::InvoiceKind::sale:
        return dark ? QColor(34, 211, 238) : QColor(8, 145, 178);
    case S::InvoiceKind::saleReturn:
        return dark ? QColor(230, 103, 103) : QColor(227, 73, 72);
    }
    return {};
}

void DashboardPage::rebuild() {
    view = nullptr;
    bars = nullptr;
    tip = nullptr;
    rule = nullptr;
    month.reset();
    charted.clear();
    auto *content = new QWidget;
    content->setLayoutDirection(english() ? Qt::LeftToRight : Qt::RightToLeft);
    const std::optional<S::DashboardView> &figures = model->view();
    if (figures) {
        auto *cards = new QWidget;
        auto *column = new QVBoxLayout(cards);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        for (const S::DashboardInvoices &invoices : figures->invoices)
            column->addWidget(invoiceCard(invoices));
        if (!figures->papers.isEmpty())
            column->addWidget(papersCard(figures->papers));
        if (figures->itemCount)
            column->addWidget(itemsCard(*figures->itemCount, figures->atReorderLevel));
        column->addStretch(1);
        QWidget *chart = figures->invoices.isEmpty() ? nullptr : chartCard(*figures);
        // The chart stands beside the cards while they have their figures' width beside its least; short
        // of that it goes under them, and the cards cut a figure only where the page has no more room.
        auto *fitting = new FittingGrid(content);
        const Qt::Alignment leading = Qt::AlignTop | Qt::AlignLeading;
        QGridLayout *beside = fitting->addArrangement();
        beside->setContentsMargins(12, 12, 12, 12);
        beside->setHorizontalSpacing(16);
        fitting->put(beside, cards, 0, 0, 1, 1, leading);
        beside->setColumnMinimumWidth(0, cards->sizeHint().width());
        beside->setColumnStretch(1, 1);
        beside->setRowStretch(1, 1);
        if (chart) {
            fitting->put(beside, chart, 0, 1, 1, 1, Qt::AlignTop);
            QGridLayout *under = fitting->addArrangement();
            under->setContentsMargins(12, 12, 12, 12);
            under->setVerticalSpacing(16);
            fitting->put(under, cards, 0, 0, 1, 1, leading);
            fitting->put(under, chart, 1, 0);
            under->setRowStretch(2, 1);
        }
    }
    setWidget(content); // the page before goes with its widgets
    recolour();
}

QWidget *DashboardPage::invoiceCard(const S::DashboardInvoices &invoices) {
    kit::Texts &t = kit::Texts::shared();
    const QList<std::pair<QString, QStringList>> rows = {
        {t(u"dashboard.net"), sumValues(invoices.all)},
        {t(u"dashboard.day"), sumValues(invoices.day)},
        {t(u"dashboard.month"), sumValues(invoices.month)},
        {t(u"dashboard.year"), sumValues(invoices.year)},
    };
    return sumsCard(t(u"dashboard."_s + api::wire(invoices.kind)),
                    figureGrid({u"invoiceCount"_s, u"total"_s, u"discount"_s, u"tax"_s, u"largest"_s}, rows));
}

QWidget *DashboardPage::papersCard(const QList<S::PaperSum> &papers) {
    kit::Texts &t = kit::Texts::shared();
    QList<std::pair<QString, QStringList>> rows;
    for (const S::PaperSum &paper : papers)
        rows.append({t(u"dashboard."_s + paper._type),
                     {QString::number(paper.count), paper.total, paper.ofDay, paper.ofMonth, paper.ofYear}});
    return sumsCard(t(u"dashboard.papers"),
                    figureGrid({u"paperCount"_s, u"total"_s, u"ofDay"_s, u"ofMonth"_s, u"ofYear"_s}, rows));
}

QWidget *DashboardPage::itemsCard(qint32 count, std::optional<qint32> atReorderLevel) {
    kit::Texts &t = kit::Texts::shared();
    auto *panel = new CardPanel;
    QVBoxLayout *stack = panelStack(panel, 4);
    QLabel *heading = plainLabel(t(u"dashboard.items"));
    heading->setFont(headline());
    stack->addWidget(heading);
    stack->addWidget(plainLabel(t(u"dashboard.itemCount") + u": "_s + QString::number(count)));
    if (atReorderLevel)
        stack->addWidget(
            plainLabel(t(u"dashboard.atReorderLevel") + u": "_s + QString::number(*atReorderLevel)));
    return panel;
}

int DashboardPage::monthOfCategory(int category) const {
    // Qt Charts does not mirror: right to left, the categories run from December to January.
    return english() ? category : 11 - category;
}

QWidget *DashboardPage::chartCard(const S::DashboardView &figures) {
    kit::Texts &t = kit::Texts::shared();
    const QStringList names = monthNames();
    auto *panel = new CardPanel;
    panel->setMinimumWidth(320);
    QVBoxLayout *stack = panelStack(panel, 10);
    stack->addWidget(new Banner(t(u"dashboard.chart", {{u"year"_s, figures.day.left(4)}})));

    BarChart spec;
    spec.barWidth = 0.86;
    for (const S::DashboardInvoices &invoices : figures.invoices) {
        Series series{invoices.kind, t(u"dashboard."_s + api::wire(invoices.kind)), {}, nullptr};
        const QList<QString> amounts = kit::chartedMonths(invoices);
        QList<double> heights;
        for (int category = 0; category < 12; ++category) {
            const int m = monthOfCategory(category);
            // A month the series has no amount for has no bar (a bar of no height).
            heights.append(m < amounts.size() ? kit::Amount::api(amounts[m]).toString().toDouble() : 0.0);
        }
        for (int m = 0; m < 12; ++m)
            series.amounts.append(m < amounts.size() ? std::optional<QString>(amountText(amounts[m]))
                                                     : std::nullopt);
        spec.titles.append(series.title);
        spec.values.append(heights);
        charted.append(std::move(series));
    }
    // Right to left, the first kind stands rightmost in each month and in the legend.
    spec.reversed = !english();
    for (int category = 0; category < 12; ++category) {
        const int m = monthOfCategory(category);
        // English shows the month's name; Arabic its number, the name staying in the tooltip.
        spec.categories.append(english() ? names[m] : QString::number(m + 1));
    }
    spec.font = QApplication::font();
    spec.valuesOnLeft = english();

    const ChartsModule *module = charts();
    if (!module) {
        QLabel *missing = plainLabel(t(u"error.client.noCharts"));
        missing->setWordWrap(true);
        stack->addWidget(missing);
        return panel;
    }
    QPointer<DashboardPage> self(this);
    QList<QObject *> sets;
    view = static_cast<QGraphicsView *>(module->makeBarChart(
        spec,
        [self](int category) {
            if (self)
                self->selectMonth(self->monthOfCategory(category));
        },
        sets, bars));
    for (qsizetype i = 0; i < charted.size() && i < sets.size(); ++i)
        charted[i].set = sets[i];
    view->setFixedHeight(chartHeight);
    view->setLayoutDirection(Qt::LeftToRight);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    stack->addWidget(view);

    rule = new QFrame(view->viewport());
    rule->setFixedWidth(1);
    rule->hide();
    tip = new TipFrame(view->viewport());
    tip->setLayoutDirection(english() ? Qt::LeftToRight : Qt::RightToLeft);
    tip->hide();

    return panel;
}

QObject *DashboardPage::barsOf(S::InvoiceKind kind) const {
    for (const Series &series : charted)
        if (series.kind == kind)
            return series.set;
    return nullptr;
}

QStringList DashboardPage::tooltipLines() const {
    if (!month)
        return {};
    QStringList lines{monthNames().value(*month)};
    for (const Series &series : charted)
        if (*month < series.amounts.size() && series.amounts[*month])
            lines.append(series.title + u"  "_s + *series.amounts[*month]);
    return lines;
}

void DashboardPage::selectMonth(std::optional<int> chosen) {
    if (!view || !tip)
        return;
    month = chosen && *chosen >= 0 && *chosen < 12 ? chosen : std::nullopt;
    // Hidden while its lines are made again, so that showing it shows them.
    tip->hide();
    delete tip->layout();
    for (QWidget *old : tip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    if (!month) {
        rule->hide();
        return;
    }
    auto *stack = new QVBoxLayout(tip);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(3);
    QFont strong = callout();
    strong.setWeight(QFont::DemiBold);
    QLabel *heading = plainLabel(monthNames().value(*month));
    heading->setFont(strong);
    stack->addWidget(heading);
    for (const Series &series : charted) {
        if (*month >= series.amounts.size() || !series.amounts[*month])
            continue;
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        QLabel *name = plainLabel(series.title);
        name->setFont(callout());
        setTone(name, Tone::faint);
        QLabel *amount = plainLabel(*series.amounts[*month]);
        amount->setFont(callout());
        keepLeftToRight(amount);
        row->addWidget(name);
        row->addSpacing(14);
        row->addStretch(1);
        row->addWidget(amount);
        stack->addWidget(line);
    }
    // Shown first: a hidden frame's new labels count as hidden and give it no size.
    tip->show();
    tip->adjustSize();
    placeTooltip();
    rule->show();
    tip->raise();
}

void DashboardPage::placeTooltip() {
    if (!view || !tip || !month)
        return;
    const QRectF plot = charts()->plotArea(view);
    const int category = english() ? *month : 11 - *month;
    const qreal width = plot.width() / 12;
    const int x = int(plot.left() + width * (category + 0.5));
    rule->setGeometry(x, int(plot.top()), 1, int(plot.height()));
    if (QLayout *lines = tip->layout())
        lines->activate();
    const QSize size = tip->layout() ? tip->layout()->totalSizeHint() : tip->sizeHint();
    const int left =
        std::clamp(x - size.width() / 2, 0, std::max(0, view->viewport()->width() - size.width()));
    tip->setGeometry(left, std::max(0, int(plot.top()) - 4), size.width(), size.height());
}

void DashboardPage::recolour() {
    const bool dark = isDarkAppearance();
    setBackgroundRole(QPalette::Window);
    if (!bars || !view)
        return;
    QList<QObject *> sets;
    QList<QColor> colours;
    for (const Series &series : std::as_const(charted)) {
        sets.append(series.set);
        colours.append(seriesColour(series.kind, dark));
    }
    const QPalette palette = QApplication::palette();
    charts()->recolour(view, sets, colours, palette);
    if (rule) {
        QPalette faint = rule->palette();
        QColor line = palette.color(QPalette::PlaceholderText);
        line.setAlphaF(0.35f);
        faint.setColor(QPalette::Window, line);
        rule->setPalette(faint);
        rule->setAutoFillBackground(true);
    }
}

} // namespace ui
