#include "AccountingUI/framework/DocumentLayout.h"

#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/CutFields.h"
#include "AccountingUI/framework/FlowRow.h"
#include "AccountingUI/framework/FormRows.h"
#include "AccountingUI/framework/Layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui::document_layout {

QLabel *caption(const QString &text) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    keepWithNext(label);
    return label;
}

QWidget *spacer() {
    auto *space = new QWidget;
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

QWidget *endSpacer() {
    QWidget *space = spacer();
    keepWithNext(space);
    return space;
}

QWidget *rowOf(const QList<QWidget *> &views, int spacing) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *view : views)
        layout->addWidget(view);
    // A value shown in a row's field (a saved document's notes) shows its start when cut.
    holdTextViews(views);
    return line;
}

QWidget *totalsGrid(const QList<TotalsRow> &rows) {
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(3);
    layout->setHorizontalSpacing(8);
    int at = 0;
    for (const TotalsRow &row : rows) {
        layout->addWidget(caption(kit::Texts::shared()(row.key)), at, 0);
        if (row.view)
            layout->addWidget(row.view, at, 1);
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.value->setMinimumWidth(110);
        setEvenDigitsFont(row.value, 13, QFont::DemiBold);
        keepLeftToRight(row.value);
        layout->addWidget(row.value, at, 2);
        ++at;
    }
    layout->setColumnMinimumWidth(2, 110);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return grid;
}

namespace {

// A view that asks for no more width than it needs at least: in a flowing row the views beside it go on
// below only when that does not fit, and the room over is its own as in a box row.
class LeastWide : public QWidget {
public:
    QSize sizeHint() const override { return {minimumSizeHint().width(), QWidget::sizeHint().height()}; }
};

} // namespace

QWidget *totalsArea(QWidget *left, QWidget *totals) {
    auto *least = new LeastWide;
    auto *holder = new QVBoxLayout(least);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(left);
    QWidget *area = flowRow({least, totals});
    area->layout()->setSpacing(24);
    area->layout()->setAlignment(Qt::AlignTop);
    shareAsABox(area);
    flowToEnd(area);
    return area;
}

} // namespace ui::document_layout
