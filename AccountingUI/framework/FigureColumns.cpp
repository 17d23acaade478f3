#include "AccountingUI/framework/FigureColumns.h"

#include "AccountingUI/framework/GiveWay.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/KeptWidths.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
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
    FigureColumns(QTableView *table, std::function<bool(int)> isFigure, std::function<bool(int)> givesWay,
                  std::function<int(int)> leastDragged)
        : QObject(table), table(table), isFigure(std::move(isFigure)), givesWay(std::move(givesWay)),
          leastDragged(std::move(leastDragged)) {
        setObjectName(QStringLiteral("figureColumns"));
        QAbstractItemModel *model = table->model();
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            texts.clear();
            says.clear();
            headingWidths.clear();
            fit(all());
        });
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] {
            headingWidths.clear();
            spread();
        });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { fit(all()); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { fit(span(first, last)); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) { fit(span(from.row(), to.row())); });
        QHeaderView *top = table->horizontalHeader();
        top->viewport()->installEventFilter(this);
        connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (dragging) {
                dragged.insert(section);
                if (this->leastDragged && size < this->leastDragged(section))
                    this->table->horizontalHeader()->resizeSection(section, this->leastDragged(section));
            }
            // The width the screen gives a column, taken back once there is room.
            else if (!giving && given.contains(section))
                given[section] = size;
        });
        if (this->givesWay) {
            // The last column stretched by the header would shrink to its least short of room: it takes
            // the room left here instead, once the others have what they need.
            stretchLast = top->stretchLastSection();
            top->setStretchLastSection(false);
            for (int column = 0; column < top->count(); ++column)
                given[column] = top->sectionSize(column);
        }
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
            const bool figure = isFigure(column);
            if (!figure && !givesWay)
                continue;
            int widest = texts.value(column);
            for (const int row : measured) {
                if (row >= model->rowCount())
                    continue;
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                if (saysSomething(text, figure))
                    says.insert(column);
                // A whole table changed for one typed figure: only texts not seen before are laid out.
                const QVariant font = index.data(Qt::FontRole);
                const QString key = font.isValid() ? text + QChar(0) + font.toString() : text;
                const int known = widths.width(
                    key, [&] { return table->itemDelegateForIndex(index)->sizeHint(option, index).width(); });
                widest = std::max(widest, known);
            }
            texts[column] = widest;
            if (!figure)
                continue;
            // The grid's line and the part of a point the type takes past its rounded width.
            const int wanted = std::min(widest + 2, int(Grid::figureCap));
            if (givesWay)
                given[column] = std::max(given.value(column), wanted);
            else if (wanted > top->sectionSize(column))
                top->resizeSection(column, wanted);
        }
        // Kept for the table's texts of late, not every document it ever showed.
        widths.endRound();
        spread();
    }

    // Short of room the columns give way in the order every table follows (GiveWay.h): an empty figure
    // column as much as an empty name, so that no figure is cut while room stands empty beside it. With
    // room they stand at the width their screen gave, a figure's widened to its widest figure.
    void spread() {
        if (!givesWay || given.isEmpty())
            return;
        QHeaderView *top = table->horizontalHeader();
        QList<Yielding> columns(top->count());
        const QFontMetrics headings(top->font());
        const int few = fewLetters(table);
        int used = 0;
        for (int column = 0; column < top->count(); ++column) {
            Yielding &each = columns[column];
            each.shown = !table->isColumnHidden(column);
            if (!each.shown)
                continue;
            each.held = dragged.contains(column) || !given.contains(column);
            each.width = each.held ? top->sectionSize(column) : given[column];
            used += each.width;
            each.reads = isFigure(column)   ? Yielding::Reads::figure
                         : givesWay(column) ? Yielding::Reads::words
                                            : Yielding::Reads::code;
            each.texts = texts.value(column) > 0 ? texts.value(column) + 2 : 0;
            // Measuring a heading lays its text out: measured once for the table's headings.
            if (!headingWidths.contains(column)) {
                const int whole = top->sectionSizeHint(column);
                headingWidths[column] = {
                    whole,
                    headingLetters(headings, table->model()->headerData(column, Qt::Horizontal).toString(),
                                   whole)};
            }
            each.heading = headingWidths[column].first;
            each.headingCut = headingWidths[column].second;
            each.letters = few;
            // A code wider than its column is cut anyway: it gives way as words do.
            each.cutAnyway = each.reads == Yielding::Reads::code && each.texts > each.width;
            each.silent = !says.contains(column);
        }
        QList<int> cuts = giveWay(used - table->viewport()->width(), columns);
        int last = int(columns.size()) - 1;
        while (last >= 0 && !columns[last].shown)
            --last;
        if (stretchLast && last >= 0 && !columns[last].held && used < table->viewport()->width())
            cuts[last] -= table->viewport()->width() - used;
        giving = true;
        for (int column = 0; column < top->count(); ++column)
            if (columns[column].shown && !columns[column].held &&
                top->sectionSize(column) != columns[column].width - cuts[column])
                top->resizeSection(column, columns[column].width - cuts[column]);
        giving = false;
    }

    QTableView *table;
    QPointer<QWidget> view; // the table's viewport
    std::function<bool(int)> isFigure;
    std::function<bool(int)> givesWay;
    std::function<int(int)> leastDragged;
    std::set<int> dragged;
    bool dragging = false;
    bool giving = false;      // the columns are being resized here, as they give way
    bool stretchLast = false; // the last column takes the room the others leave
    QHash<int, int> given;    // the screen's width of each column, a figure's widened to its figures
    QHash<int, int> texts;    // the widest text of each column, measured
    QSet<int> says;           // the columns a text says something in: neither empty nor a figure of zero
    QHash<int, std::pair<int, int>> headingWidths; // each heading whole and cut to a few letters
    // The widths of the texts measured, in the table's font.
    KeptWidths widths{keptWidths};
};

} // namespace

void keepFiguresWhole(QTableView *table, std::function<bool(int column)> isFigure,
                      std::function<bool(int column)> givesWay, std::function<int(int column)> leastDragged) {
    if (!table || !table->model())
        return;
    // A table set up again keeps one fitting, for its model of now.
    delete table->findChild<QObject *>(QStringLiteral("figureColumns"), Qt::FindDirectChildrenOnly);
    new FigureColumns(table, std::move(isFigure), std::move(givesWay), std::move(leastDragged));
}

int wholeTextWidth(const QAbstractItemView *view, const QString &text) {
    // Measured as the view's delegate measures a cell showing it.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.widget = view;
    // A table's grid line beside it, and the point more wholeTextsWidth keeps.
    const auto *table = qobject_cast<const QTableView *>(view);
    return view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width() +
           (table && table->showGrid() ? 1 : 0) + 1;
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
