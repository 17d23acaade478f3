#include "AccountingUI/framework/FigureColumns.h"

#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/KeptWidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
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

// Takes up to `lacking` points from the columns, each by its share of what it has to give (`spare`), into
// `cuts`; answers what it took.
int takeShares(int lacking, const QHash<int, int> &spare, QHash<int, int> &cuts) {
    qint64 spares = 0;
    for (const int each : spare)
        spares += each;
    const int cut = int(std::min<qint64>(lacking, spares));
    if (cut <= 0)
        return 0;
    int taken = 0;
    QHash<int, int> shares;
    for (auto each = spare.cbegin(); each != spare.cend(); ++each) {
        shares[each.key()] = int(qint64(cut) * each.value() / spares);
        taken += shares[each.key()];
    }
    for (auto each = spare.cbegin(); each != spare.cend() && taken < cut; ++each) {
        const int more = std::min(cut - taken, each.value() - shares[each.key()]);
        shares[each.key()] += more;
        taken += more;
    }
    for (auto each = shares.cbegin(); each != shares.cend(); ++each)
        cuts[each.key()] += each.value();
    return taken;
}

class FigureColumns : public QObject {
public:
    FigureColumns(QTableView *table, std::function<bool(int)> isFigure, std::function<bool(int)> givesWay)
        : QObject(table), table(table), isFigure(std::move(isFigure)), givesWay(std::move(givesWay)) {
        setObjectName(QStringLiteral("figureColumns"));
        QAbstractItemModel *model = table->model();
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            texts.clear();
            fit(all());
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fit(all()); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { fit(span(first, last)); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) { fit(span(from.row(), to.row())); });
        QHeaderView *top = table->horizontalHeader();
        top->viewport()->installEventFilter(this);
        connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (dragging)
                dragged.insert(section);
            // The width the screen gives a column that gives way, taken back once there is room.
            else if (!giving && given.contains(section))
                given[section] = size;
        });
        if (this->givesWay)
            for (int column = 0; column < top->count(); ++column)
                if (!this->isFigure(column))
                    given[column] = top->sectionSize(column);
        view = table->viewport();
        view->installEventFilter(this);
        fit(all());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The viewport as it was kept: its events still come as the table is taken apart, when the table is
        // no longer a view to ask.
        if (watched == view.data()) {
            if (event->type() == QEvent::Resize)
                spread();
            return false;
        }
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
            if (table->isColumnHidden(column) || dragged.contains(column))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(table->viewport());
            option.font = table->font();
            option.widget = table;
            option.features = QStyleOptionViewItem::HasDisplay;
            const bool text = given.contains(column);
            if (!text && !isFigure(column))
                continue;
            int widest = text ? texts.value(column) : 0;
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
            if (text) {
                texts[column] = widest;
                continue;
            }
            const int wanted = std::min(widest + 2, int(Grid::figureCap));
            if (wanted > top->sectionSize(column))
                top->resizeSection(column, wanted);
        }
        // Kept for the table's texts of late, not every document it ever showed.
        widths.endRound();
        spread();
    }

    // Short of room every column but the figures' gives up, each by its share, what it has past its widest
    // text and heading; then the columns that give way go down to their heading or a few letters. With room
    // they stand at the width their screen gave.
    void spread() {
        if (!givesWay || given.isEmpty())
            return;
        QHeaderView *top = table->horizontalHeader();
        int used = 0;
        for (int column = 0; column < top->count(); ++column)
            if (!table->isColumnHidden(column))
                used += given.contains(column) && !dragged.contains(column) ? given[column]
                                                                            : top->sectionSize(column);
        const int lacking = used - table->viewport()->width();
        const int few = table->fontMetrics().averageCharWidth() * Grid::leastNameLetters + Grid::textRoom();
        QHash<int, int> empty, names, cuts;
        for (auto each = given.cbegin(); each != given.cend(); ++each) {
            const int column = each.key(), width = each.value();
            if (table->isColumnHidden(column) || dragged.contains(column))
                continue;
            const int heading = top->sectionSizeHint(column);
            const int whole = std::max(texts.value(column) + 2, heading);
            // A code's column gives up only what it has past its codes and heading.
            const int least =
                givesWay(column) ? std::min(width, std::max(heading, few)) : std::min(width, whole);
            empty[column] = std::max(0, width - std::max(whole, least));
            names[column] = std::max(0, std::min(width, whole) - least);
        }
        if (lacking > 0) {
            const int taken = takeShares(lacking, empty, cuts);
            takeShares(lacking - taken, names, cuts);
        }
        giving = true;
        for (auto each = given.cbegin(); each != given.cend(); ++each)
            if (!table->isColumnHidden(each.key()) && !dragged.contains(each.key()) &&
                top->sectionSize(each.key()) != each.value() - cuts.value(each.key()))
                top->resizeSection(each.key(), each.value() - cuts.value(each.key()));
        giving = false;
    }

    QTableView *table;
    QPointer<QWidget> view; // the table's viewport
    std::function<bool(int)> isFigure;
    std::function<bool(int)> givesWay;
    std::set<int> dragged;
    bool dragging = false;
    bool giving = false;   // the columns that give way are being resized here
    QHash<int, int> given; // the screen's width of each column that gives way
    QHash<int, int> texts; // the widest text of each such column, measured
    // The widths of the texts measured, in the table's font.
    KeptWidths widths{keptWidths};
};

} // namespace

void keepFiguresWhole(QTableView *table, std::function<bool(int column)> isFigure,
                      std::function<bool(int column)> givesWay) {
    if (!table || !table->model())
        return;
    // A table set up again keeps one fitting, for its model of now.
    delete table->findChild<QObject *>(QStringLiteral("figureColumns"), Qt::FindDirectChildrenOnly);
    new FigureColumns(table, std::move(isFigure), std::move(givesWay));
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
