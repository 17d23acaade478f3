#include "AccountingUI/framework/FigureColumns.h"

#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/KeptWidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <set>

namespace ui {

namespace {

// The sample that stands for a column however long the table: as a grid measures its own.
constexpr int firstRows = 100;
constexpr int longestRows = 200;
// The widths kept of the texts measured: many times a whole table's sample, so that a table changed for one
// typed figure still measures only what is new.
constexpr qsizetype keptWidths = 8 * (firstRows + longestRows);

class FigureColumns : public QObject {
public:
    FigureColumns(QTableView *table, std::function<bool(int)> isFigure)
        : QObject(table), table(table), isFigure(std::move(isFigure)) {
        setObjectName(QStringLiteral("figureColumns"));
        QAbstractItemModel *model = table->model();
        connect(model, &QAbstractItemModel::modelReset, this, [this] { fit(all()); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fit(all()); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { fit(span(first, last)); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) { fit(span(from.row(), to.row())); });
        QHeaderView *top = table->horizontalHeader();
        top->viewport()->installEventFilter(this);
        connect(top, &QHeaderView::sectionResized, this, [this](int section) {
            if (dragging)
                dragged.insert(section);
        });
        fit(all());
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress)
            dragging = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            dragging = false;
        return false;
    }

private:
    QList<int> all() const {
        const int count = table->model()->rowCount();
        if (count <= firstRows + longestRows)
            return span(0, count - 1);
        QList<int> rows = span(0, firstRows - 1);
        // Past the first rows the longest texts of the figure columns stand for the rest.
        struct Long {
            qsizetype length;
            int row;
        };
        std::vector<Long> found;
        for (int row = firstRows; row < count; ++row) {
            qsizetype length = 0;
            for (int column = 0; column < table->model()->columnCount(); ++column)
                if (isFigure(column))
                    length = std::max(length, table->model()->index(row, column).data().toString().size());
            found.push_back({length, row});
        }
        std::partial_sort(found.begin(), found.begin() + longestRows, found.end(),
                          [](const Long &a, const Long &b) { return a.length > b.length; });
        for (int i = 0; i < longestRows; ++i)
            rows.append(found[std::size_t(i)].row);
        return rows;
    }

    static QList<int> span(int first, int last) {
        QList<int> rows;
        for (int row = std::max(0, first); row <= last; ++row)
            rows.append(row);
        return rows;
    }

    void fit(const QList<int> &rows) {
        QAbstractItemModel *model = table->model();
        if (!model || rows.isEmpty())
            return;
        // A long change (a whole table) is measured from its sample.
        const QList<int> measured = rows.size() > firstRows + longestRows ? all() : rows;
        QHeaderView *top = table->horizontalHeader();
        widths.keepFor(table->font());
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!isFigure(column) || table->isColumnHidden(column) || dragged.contains(column))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(table->viewport());
            option.font = table->font();
            option.widget = table;
            option.features = QStyleOptionViewItem::HasDisplay;
            int widest = 0;
            for (const int row : measured) {
                if (row >= model->rowCount())
                    continue;
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                // A whole table changed for one typed figure: only texts not seen before are laid out.
                const QVariant font = index.data(Qt::FontRole);
                const QString key = font.isValid() ? text + QChar(0) + font.toString() : text;
                const int known = widths.width(
                    key, [&] { return table->itemDelegateForIndex(index)->sizeHint(option, index).width(); });
                widest = std::max(widest, known);
            }
            // The grid's line and the part of a point the type takes past its rounded width.
            const int wanted = std::min(widest + 2, int(Grid::figureCap));
            if (wanted > top->sectionSize(column))
                top->resizeSection(column, wanted);
        }
        // Kept for the table's texts of late, not every document it ever showed.
        widths.endRound();
    }

    QTableView *table;
    std::function<bool(int)> isFigure;
    std::set<int> dragged;
    bool dragging = false;
    // The widths of the texts measured, in the table's font.
    KeptWidths widths{keptWidths};
};

} // namespace

void keepFiguresWhole(QTableView *table, std::function<bool(int column)> isFigure) {
    if (!table || !table->model())
        return;
    // A table set up again keeps one fitting, for its model of now.
    delete table->findChild<QObject *>(QStringLiteral("figureColumns"), Qt::FindDirectChildrenOnly);
    new FigureColumns(table, std::move(isFigure));
}

void keepToView(QStyleOptionViewItem &option) {
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view)
        return;
    const QRect room = view->viewport()->rect();
    const int left = std::max(option.rect.left(), room.left());
    const int right = std::min(option.rect.right(), room.right());
    if ((left != option.rect.left() || right != option.rect.right()) && left <= right) {
        option.rect.setLeft(left);
        option.rect.setRight(right);
    }
}

void showFromStart(QTableView *table) {
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->minimum());
}

} // namespace ui
