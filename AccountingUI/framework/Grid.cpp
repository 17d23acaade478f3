#include "AccountingUI/framework/Grid.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/CutCells.h"
#include "AccountingUI/framework/FigureColumns.h"
#include "AccountingUI/framework/GiveWay.h"
#include "AccountingUI/framework/GridSearch.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/KeptWidths.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/Style.h"
#include "AccountingUI/framework/keys/FocusInView.h"
#include "core/CodingMemory.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// Rows from which a closed grid's screen gives its memory back.
constexpr int longGridRows = 10000;

constexpr int rowHeight = 24;
constexpr int cellInset = 3;

bool isArabic() {
    return kit::Texts::shared().language().isRightToLeft();
}

// How long a load runs before the table says it is loading: a quick one never flickers.
constexpr int busyPause = 250;

// Over the rows of a table whose load outlasted the moment: the rows fade and a running bar says why.
class BusyNotice : public QWidget {
public:
    explicit BusyNotice(QWidget *parent) : QWidget(parent) {
        setObjectName(u"gridBusy"_s);
        auto *column = new QVBoxLayout(this);
        column->addStretch(1);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedSize(120, 6);
        column->addWidget(bar, 0, Qt::AlignHCenter);
        auto *caption = new QLabel(kit::Texts::shared()(u"screen.loading"), this);
        caption->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QColor veil = palette().color(QPalette::Base);
        veil.setAlphaF(0.75f);
        painter.fillRect(rect(), veil);
    }
};

} // namespace

// The rows' texts as the table sees them; nothing is formatted here. The grid is read through a const
// pointer: a screen may keep a copy of the rows it handed over, and a non-const access would then copy
// the whole list on the first paint.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), grid(grid) {
        regular = QApplication::font();
        strong = regular;
        strong.setWeight(QFont::DemiBold);
    }

    int rowCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : int(grid->rows.size());
    }
    int columnCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : int(grid->columns().size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        const int r = index.row(), c = index.column();
        if (r < 0 || r >= grid->rows.size() || c < 0 || c >= grid->columns().size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return grid->shownText(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Grid::alignment(grid->columns()[c].kind));
        case Qt::FontRole:
            return grid->isStrong(r) ? strong : regular;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= grid->columns().size())
            return {};
        if (role == Qt::DisplayRole)
            return Grid::headerText(grid->columns()[section]);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Grid::alignment(grid->columns()[section].kind));
        // A heading its column cuts (names cut anyway, given way to the figures) shows whole in its tip.
        if (role == Qt::ToolTipRole) {
            const QHeaderView *top = grid->table() ? grid->table()->horizontalHeader() : nullptr;
            if (top && top->sectionSize(section) < top->sectionSizeHint(section))
                return Grid::headerText(grid->columns()[section]);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.isValid() && index.column() == grid->typedColumn())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    void resetAll() {
        beginResetModel();
        endResetModel();
    }
    // Rows put at the end: the table takes them without rebuilding those it shows.
    void inserting(int first, int last) { beginInsertRows({}, first, last); }
    void inserted() { endInsertRows(); }
    void cellChanged(int row, int column) {
        const QModelIndex i = index(row, column);
        Q_EMIT dataChanged(i, i);
    }
    void rowChanged(int row) {
        if (columnCount({}) > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }

private:
    const Grid *grid;
    QFont regular;
    QFont strong;
};

// Paints the cells (indent, strong tint, left-to-right amounts, vertical rules) and runs the keys of
// a typed cell's editor.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid *grid) : QStyledItemDelegate(grid), grid(grid) {}

    QPointer<PaintedWidths> painted;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QRect whole = opt.rect;
        keepToView(opt);
        const int r = index.row(), c = index.column();
        const QList<Grid::Row> &rows = std::as_const(grid->rows);
        const bool strongRow = r < rows.size() && grid->isStrong(r);
        QString text = opt.text;
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (strongRow && !(opt.state & QStyle::State_Selected)) {
            QColor tint = opt.palette.color(QPalette::Highlight);
            tint.setAlphaF(0.12f);
            painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
            painter->fillRect(opt.rect, tint);
            opt.backgroundBrush = Qt::NoBrush;
            opt.features &= ~QStyleOptionViewItem::Alternate;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool rtl = opt.direction == Qt::RightToLeft;
        const Grid::Kind kind = grid->columns()[c].kind;
        const int lead = grid->indent(r, c) + cellInset;
        const int trail = Grid::textRoom() - cellInset;
        // The indent and gap stand in the whole cell: where the table's edge cuts the cell, on the side it
        // cuts they are gone with it and the text has the part in view.
        QRect area = whole.adjusted(rtl ? trail : lead, 0, rtl ? -lead : -trail, 0) & opt.rect;
        // A zero its column cuts (a column showing nothing, given way) reads as a zero, not as a cut
        // fraction ("0.…").
        if (kind == Grid::Kind::amount)
            text = zeroShown(opt.fontMetrics, text, area.width());
        painter->save();
        painter->setLayoutDirection(Grid::writing(kind, opt.direction, text));
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        if (painted)
            painted->draw(painter, area, Grid::alignment(kind), opt.fontMetrics, strongRow, text);
        else
            painter->drawText(area, int(Grid::alignment(kind)),
                              elidedText(opt.fontMetrics, text, area.width(), painter->layoutDirection()));
        painter->setPen(opt.palette.color(QPalette::Midlight));
        painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        Grid::prepareEditor(editor, grid->columns()[index.column()].kind);
        typeInView(editor);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        auto *line = static_cast<QLineEdit *>(editor);
        line->setText(grid->cell(index.row(), index.column()));
        line->selectAll();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override {
        // Losing the focus commits; a refused value leaves the row's stored text, which the closed
        // editor's cell shows again.
        grid->commit(index.row(), static_cast<QLineEdit *>(editor)->text());
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // A text cut short shows whole in its tooltip, cut by its column or by the table's edge.
        const int r = index.row(), c = index.column();
        const QString text = grid->shownText(r, c);
        const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
        QStyleOptionViewItem laid = option;
        laid.widget = view;
        keepToView(laid);
        const int room = laid.rect.width() - grid->indent(r, c) - Grid::textRoom();
        if (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = grid->table()->currentIndex().row();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            return move(editor, row, +1);
        case Qt::Key_Tab:
            if (key->modifiers() & Qt::ShiftModifier)
                return move(editor, row, -1);
            return move(editor, row, +1);
        case Qt::Key_Backtab:
        case Qt::Key_Up:
            return move(editor, row, -1);
        case Qt::Key_Escape:
            editor->setText(grid->cell(row, grid->typedColumn()));
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            grid->table()->setFocus();
            return true;
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    bool move(QLineEdit *editor, int row, int step) const {
        if (!grid->commit(row, editor->text())) {
            QApplication::beep();
            return true;
        }
        Q_EMIT const_cast<GridDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!grid->select(row + step))
            grid->table()->setFocus();
        return true;
    }

    Grid *grid;
};

GridTable::GridTable(Grid *owner) : grid(owner) {}

void GridTable::keyPressEvent(QKeyEvent *event) {
    const QString typed = kit::Digits::latin(event->text());
    const bool commandHeld = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!typed.isEmpty() && typed.front().isDigit() && !commandHeld && onDigit && onDigit()) {
        // The digit goes to the editor that just opened, replacing its selected text.
        if (QWidget *editor = QApplication::focusWidget(); editor && editor != this)
            QCoreApplication::sendEvent(editor, event);
        else if (auto *line = viewport()->findChild<QLineEdit *>())
            QCoreApplication::sendEvent(line, event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (onReturn)
            onReturn();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (onFold) {
            const bool towardsEnd = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
            onFold(towardsEnd);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void GridTable::keyboardSearch(const QString &search) {
    if (!onDigit)
        QTableView::keyboardSearch(search);
}

void GridTable::mousePressEvent(QMouseEvent *event) {
    pressedAt = event->position().toPoint();
    QTableView::mousePressEvent(event);
}

void GridTable::showEvent(QShowEvent *event) {
    QTableView::showEvent(event);
    if (onShown)
        onShown();
}

void GridTable::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    if (!grid)
        return;
    grid->scheduleEndCheck();
    grid->spread();
    if (grid->notice)
        grid->notice->setGeometry(viewport()->rect());
}

// The viewport narrows without the table when the vertical scroll bar appears: the room spread over the
// text columns is taken back then, so that the last column's figures are not cut under the bar.
bool GridTable::viewportEvent(QEvent *event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize && grid)
        grid->spread();
    return handled;
}

Grid::Grid(QList<Column> columns, QObject *parent)
    : QObject(parent), tableView(new GridTable(this)), model(new GridModel(this)),
      delegate(new GridDelegate(this)) {
    GridTable *t = tableView;
    t->setModel(model);
    t->setItemDelegate(delegate);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(true);
    t->setShowGrid(false);
    t->setWordWrap(false);
    t->setCornerButtonEnabled(false);
    t->setTabKeyNavigation(false);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    repaintCutCellsOnScroll(t);
    delegate->painted = new PaintedWidths(t->viewport());
    fixRowHeights(t, rowHeight);
    QHeaderView *top = t->horizontalHeader();
    new PaintedWidths(top->viewport());
    top->setSectionsMovable(false);
    top->setStretchLastSection(false);
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setHighlightSections(false);
    top->setMinimumSectionSize(10);
    connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // A code or amount column keeps its minimum width; a hidden one (sized 0) stays hidden.
        if (resizing || section >= installed.size() || size == 0)
            return;
        const Column &column = installed[section];
        const int least = column.kind == Kind::code     ? int(std::min(95.0, column.width))
                          : column.kind == Kind::amount ? int(std::min(82.0, column.width))
                                                        : 0;
        if (size < least) {
            resizing = true;
            tableView->horizontalHeader()->resizeSection(section, least);
            resizing = false;
        }
        // A width the user or the screen gave stands as the column's fitted one, given back to no figure.
        if (section < fitted.size()) {
            fitted[section] = std::max(size, least);
            contents[section] = std::max(contents[section], fitted[section]);
        }
        // A column dragged by its edge: every column keeps the width it shows, and the room left is no
        // longer spread, so that neither the dragged column nor its neighbours move after the mouse.
        if (headerPressed && !userSized && fitted.size() == installed.size()) {
            userSized = true;
            for (int other = 0; other < installed.size(); ++other)
                if (other != section && isShownColumn(other))
                    fitted[other] = tableView->horizontalHeader()->sectionSize(other);
        }
    });
    headingsViewport = top->viewport();
    top->viewport()->installEventFilter(this);
    connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList chosen = tableView->selectionModel()->selectedRows();
        chosenRow = chosen.isEmpty() ? -1 : chosen.front().row();
        chosenRecord = recordAt(chosenRow);
        // The row beside it, the one above where there is one.
        besideRow = chosenRow > 0 ? chosenRow - 1 : chosenRow + 1;
        besideRecord = chosenRecord ? recordAt(besideRow) : std::nullopt;
        // The row the user chose is the one shown again when the table comes back into a window.
        if (chosenRow >= 0)
            wanted = chosenRow;
        if (onSelect)
            onSelect();
    });
    connect(t, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() >= 0 && onOpen)
            onOpen(index.row());
    });
    connect(t, &QAbstractItemView::clicked, this, &Grid::clicked);
    connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scheduleEndCheck);
    t->onReturn = [this] {
        const int row = selectedRow();
        if (row >= 0 && onOpen)
            onOpen(row);
    };
    t->onShown = [this] { showWanted(); };
    setColumns(std::move(columns));
}

Grid::~Grid() {
    // A table that no screen took into its layout is the grid's own.
    if (tableView && !tableView->parent())
        delete tableView.data();
    // A long screen's records go with it: their memory goes back to the system once the program is idle.
    if (rows.size() >= longGridRows)
        api::giveBackWhenIdle();
}

bool Grid::eventFilter(QObject *watched, QEvent *event) {
    // Compared as an object: the filter also hears the viewport's events while the table is destroyed.
    if (watched == headingsViewport) {
        if (event->type() == QEvent::MouseButtonPress)
            headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            headerPressed = false;
    }
    return QObject::eventFilter(watched, event);
}

void Grid::setOnFold(std::function<void(int, bool)> callback) {
    foldCallback = std::move(callback);
    if (!foldCallback) {
        tableView->onFold = nullptr;
        return;
    }
    tableView->onFold = [this](bool open) {
        const int row = selectedRow();
        if (row < 0 || !rows.at(row).isOpen || *rows.at(row).isOpen == open)
            return;
        foldCallback(row, open);
    };
}

void Grid::setOnType(std::function<std::optional<QString>(int, const QString &)> callback) {
    typeCallback = std::move(callback);
    if (!typeCallback) {
        tableView->onDigit = nullptr;
        return;
    }
    tableView->onDigit = [this] {
        const int row = selectedRow();
        return row >= 0 && select(row);
    };
}

void Grid::setColumns(QList<Column> columns) {
    // New columns over the rows to come (a server's table read again) keep where the user stood.
    if (!spotToTake && chosenRow >= 0)
        spotToTake = spot();
    rows.clear();
    reload();
    installed = std::move(columns);
    headings.clear();
    headingsCut.clear();
    model->resetAll();
    resizing = true;
    fitted.clear();
    contents = QList<int>(installed.size(), -1);
    uncut = QList<int>(installed.size(), -1);
    cutAnyway = QList<bool>(installed.size(), false);
    showsSome = QList<bool>(installed.size(), false);
    caps.clear();
    for (int i = 0; i < installed.size(); ++i) {
        tableView->horizontalHeader()->resizeSection(i, int(installed[i].width));
        fitted.append(int(installed[i].width));
        caps.append(std::max(fitted.back(), installed[i].kind == Kind::text ? textCap : figureCap));
    }
    resizing = false;
    isNew = true;
    userSized = false;
    spread();
}

void Grid::reload() {
    showRows(nullptr);
}

void Grid::refresh(const QList<int> &changed) {
    showRows(&changed);
}

void Grid::showRows(const QList<int> *changed) {
    if (isQuiet)
        return;
    if (changed && rows.size() == shownRows && !isNew) {
        // The same rows, some of them with new texts: only those are drawn and measured again.
        for (const int row : *changed)
            if (row >= 0 && row < rows.size())
                model->rowChanged(row);
        widenTo(*changed);
        return;
    }
    // The row selected before the rows changed under the table, and the record it stood for.
    const int noted = chosenRow;
    const std::optional<QString> record = std::exchange(chosenRecord, std::nullopt);
    const int column = tableView->currentIndex().column();
    // The record's neighbour and where it stood in view, while the record did.
    const std::optional<QString> beside = std::exchange(besideRecord, std::nullopt);
    const int besideAt = besideRow;
    const int notedAt = record ? tableView->rowViewportPosition(noted) : -1;
    const bool inView = notedAt >= 0 && notedAt < tableView->viewport()->height();
    const int besideAtY = beside && inView ? tableView->rowViewportPosition(besideAt) : -1;
    // Most often the record is still at its row. Once it moved far, the farther rows are searched on the
    // grids' pool while the table takes them and fits its columns, which reads the rows and changes none.
    std::optional<RowSearch> search;
    if (record)
        search.emplace(recordKey, *record, noted, int(rows.size()));
    model->resetAll();
    shownRows = rows.size();
    chosenRow = -1;
    endShown = false;
    if (changed) {
        widenTo(*changed);
        spread();
    } else if (!rows.isEmpty()) {
        // An empty table (a load on its way) keeps the widths until rows come.
        forgetWidths();
        noteShown(0, int(rows.size()));
        fitColumns(Sample::firstRows);
    }
    // Rows that are to stand on a spot select what it chose (placeSpot), never a row by its number.
    std::optional<int> kept = rows.isEmpty() || spotToTake
                                  ? std::nullopt
                                  : std::optional(std::clamp(noted, 0, int(rows.size()) - 1));
    bool moved = false;
    if (record) {
        kept.reset();
        if (const int found = search->row(); found >= 0)
            kept = found;
        moved = kept && *kept != noted;
        if (!kept) {
            wanted.reset();
            // The record gone, the rows around it stay where they stood in view, whatever came above them.
            if (const int at = beside && inView ? rowOf(*beside, besideAt) : -1; at >= 0) {
                tableView->updateGeometries();
                QScrollBar *v = tableView->verticalScrollBar();
                v->setValue(v->value() + tableView->rowViewportPosition(at) - besideAtY);
            }
        }
    }
    if (kept) {
        const int row = *kept;
        wanted = row;
        // Selecting does not scroll here: the screen reveals a row itself when it wants one shown, and a
        // record that rows put above it moved comes back into view up or down.
        QScrollBar *v = tableView->verticalScrollBar();
        QScrollBar *h = tableView->horizontalScrollBar();
        const int vv = v->value(), hv = h->value();
        selectOnly(row, column);
        v->setValue(vv);
        if (moved)
            tableView->scrollTo(model->index(row, std::max(column, 0)));
        h->setValue(hv);
    }
    if (isNew && tableView->isVisible() && !rows.isEmpty()) {
        isNew = false;
        tableView->doItemsLayout();
        // Column 0 is at the right edge in Arabic, which a wide table would otherwise hide.
        tableView->horizontalScrollBar()->setValue(tableView->horizontalScrollBar()->minimum());
    }
    if (spotToTake && !rows.isEmpty())
        placeSpot(column);
    scheduleEndCheck();
}

Grid::Spot Grid::spot() const {
    Spot where;
    where.record = chosenRecord;
    where.row = chosenRow;
    where.topRow = rows.isEmpty() ? -1 : tableView->rowAt(0);
    where.topRecord = recordAt(where.topRow);
    if (keepsRecordsHeld && recordKey) {
        where.records.reserve(rows.size());
        for (int row = 0; row < rows.size(); ++row)
            if (const QStringView key = recordKey(row); !key.isEmpty())
                where.records.insert(key.toString());
    }
    // The column under the leading edge: the copy's columns take widths of their own in its language.
    const int offset = tableView->horizontalScrollBar()->value();
    const QHeaderView *top = tableView->horizontalHeader();
    for (int column = 0; offset > 0 && column < installed.size() && where.leadingColumn < 0; ++column)
        if (!top->isSectionHidden(column) && top->sectionPosition(column) + top->sectionSize(column) > offset)
            where.leadingColumn = column;
    return where;
}

void Grid::takeSpot(Spot spot) {
    spotToTake = std::move(spot);
    // The copy's read may land before the spot is handed over: a network thread quicker than the window's
    // (one core), or an answer from memory. Its rows take the spot then; the next rows do where they lack
    // its record (a list read a page at a time).
    const bool choseNone = !spotToTake->record && spotToTake->row < 0;
    if (!rows.isEmpty() && (spotRow(*spotToTake) >= 0 || choseNone))
        placeSpot(tableView->currentIndex().column());
}

int Grid::spotRow(const Spot &spot) const {
    return spot.record ? rowOf(*spot.record, spot.row) : spot.row < rows.size() ? spot.row : -1;
}

void Grid::placeSpot(int column) {
    const Spot spot = *std::exchange(spotToTake, std::nullopt);
    const int row = spotRow(spot);
    if (row >= 0) {
        wanted = row;
        selectOnly(row, column);
    } else if (!spot.record && spot.row < 0) {
        wanted.reset();
        tableView->clearSelection();
    }
    topToShow = spot.topRecord              ? rowOf(*spot.topRecord, spot.topRow)
                : spot.topRow < rows.size() ? spot.topRow
                                            : -1;
    leadingToShow = spot.leadingColumn;
    if (tableView->isVisible())
        showWanted();
}

void Grid::showLeadingColumn() {
    const int column = leadingToShow;
    // The widths change once the longest texts further down are measured: the column is shown again then.
    if (!fitPending)
        leadingToShow = -1;
    if (column < 0 || column >= installed.size())
        return;
    // The scroll range follows the widths the rows gave the columns.
    tableView->updateGeometries();
    tableView->horizontalScrollBar()->setValue(tableView->horizontalHeader()->sectionPosition(column));
}

void Grid::emptyRows(qsizetype count) {
    if (!rows.isDetached()) {
        // A copy of the rows is held elsewhere: they are left to it.
        rows = QList<Row>(count);
        return;
    }
    // The rows kept are only read, and the few that carry something (a totals row, a carried one) made
    // empty: a long report shown again neither frees its rows nor makes them anew.
    const qsizetype kept = std::min(rows.size(), count);
    rows.resize(count);
    Row *row = rows.data();
    for (qsizetype at = 0; at < kept; ++at, ++row)
        if (!row->cells.isEmpty() || row->isStrong || row->level != 0 || row->isOpen)
            *row = Row();
}

void Grid::append(QList<Row> more) {
    if (more.isEmpty())
        return;
    const int first = int(rows.size());
    model->inserting(first, first + int(more.size()) - 1);
    rows.append(std::move(more));
    model->inserted();
    shownRows = rows.size();
    // The rows shown before gave the columns their widths: a page put under them is measured alone, as a
    // table of its own rows would be, so that a long list's next page costs what its first did.
    if (first == 0)
        forgetWidths();
    noteShown(first, int(rows.size()));
    if (first == 0)
        fitColumns(Sample::firstRows);
    else
        fitColumns(Sample::given, pageSample(first));
    endShown = false;
    scheduleEndCheck();
}

void Grid::reveal(int row) {
    wanted = row;
    // The row comes into view up or down; the sideways place stays where the user left it (selecting the
    // row makes its first cell current, which Qt scrolls to, as scrollTo does).
    QScrollBar *sideways = tableView->horizontalScrollBar();
    const int kept = sideways->value();
    selectOnly(row);
    if (row >= 0 && row < rows.size())
        tableView->scrollTo(model->index(row, 0));
    sideways->setValue(kept);
}

bool Grid::select(int row) {
    const int typed = typedColumn();
    if (row < 0 || row >= rows.size() || typed < 0)
        return false;
    wanted = row;
    selectOnly(row);
    const QModelIndex index = model->index(row, typed);
    tableView->scrollTo(index);
    tableView->setCurrentIndex(index);
    tableView->edit(index);
    return tableView->state() == QAbstractItemView::EditingState;
}

void Grid::observeScrolling() {
    observing = true;
}

void Grid::setBusy(bool running) {
    busy = running;
    if (!running) {
        if (notice)
            notice->hide();
        return;
    }
    QPointer<Grid> self(this);
    QTimer::singleShot(busyPause, this, [self] {
        if (self && self->busy)
            self->showBusy();
    });
}

void Grid::showBusy() {
    if (!notice)
        notice = new BusyNotice(tableView->viewport());
    notice->setGeometry(tableView->viewport()->rect());
    notice->show();
    notice->raise();
}

int Grid::selectedRow() const {
    const QModelIndexList chosen = tableView->selectionModel()->selectedRows();
    if (chosen.isEmpty())
        return -1;
    const int row = chosen.front().row();
    return row < rows.size() ? row : -1;
}

int Grid::typedColumn() const {
    for (int i = 0; i < installed.size(); ++i)
        if (installed[i].isTyped)
            return i;
    return -1;
}

QString Grid::cell(int row, int column) const {
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QStringList &cells = std::as_const(rows)[row].cells;
    if (cells.isEmpty() && cellSource)
        return column < installed.size() ? cellSource(row, column) : QString();
    return column < cells.size() ? cells[column] : QString();
}

bool Grid::isStrong(int row) const {
    const Row &shown = std::as_const(rows)[row];
    return shown.isStrong || (strongSource && shown.cells.isEmpty() && strongSource(row));
}

QStringList Grid::texts(int row) const {
    QStringList out;
    out.reserve(installed.size());
    for (int column = 0; column < installed.size(); ++column)
        out.append(cell(row, column));
    return out;
}

QString Grid::shownText(int row, int column) const {
    if (column != 0 || !foldCallback)
        return cell(row, column);
    const std::optional<bool> open = rows[row].isOpen;
    static const QString none = u"   "_s;
    static const QString unfolded = QString(QChar(0x25BE)) + u' ';
    static const QString foldedArabic = QString(QChar(0x25C2)) + u' ';
    static const QString foldedEnglish = QString(QChar(0x25B8)) + u' ';
    const QString &prefix = !open ? none : *open ? unfolded : isArabic() ? foldedArabic : foldedEnglish;
    return prefix + cell(row, column);
}

int Grid::indent(int row, int column) const {
    if (row < 0 || row >= rows.size() || column < 0 || column >= installed.size())
        return 0;
    if (column == 0)
        return indentStep * level(row);
    if (installed[column].kind != Kind::text)
        return 0;
    for (int i = 0; i < column; ++i)
        if (installed[i].kind == Kind::text)
            return 0;
    // A tree whose first column is a code indents its first text column.
    return indentStep * level(row);
}

int Grid::level(int row) const {
    const Row &shown = std::as_const(rows)[row];
    return levelSource && shown.cells.isEmpty() ? levelSource(row) : shown.level;
}

QString Grid::headerText(const Column &column) {
    QStringList parts;
    for (const QString &part : {column.title, column.subtitle}) {
        if (part.isEmpty())
            continue;
        parts.append(column.isWords ? part : kit::Texts::shared().find(part).value_or(part));
    }
    return parts.join(u" - "_s);
}

Qt::Alignment Grid::alignment(Kind kind) {
    const bool right = kind == Kind::amount || isArabic();
    return Qt::AlignVCenter | Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::LayoutDirection Grid::writing(Kind kind, Qt::LayoutDirection layout) {
    return kind == Kind::text ? layout : Qt::LeftToRight;
}

Qt::LayoutDirection Grid::writing(Kind kind, Qt::LayoutDirection layout, const QString &text) {
    if (kind != Kind::text)
        return Qt::LeftToRight;
    // The first letter with a direction decides, as it would in a paragraph of its own.
    if (text.isRightToLeft())
        return Qt::RightToLeft;
    const bool latin =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.direction() == QChar::DirL; });
    return latin ? Qt::LeftToRight : layout;
}

int Grid::textRoom() {
    return 2 * cellInset + trailingGap;
}

void Grid::prepareEditor(QLineEdit *editor, Kind kind) {
    editor->setAlignment(alignment(kind));
    // A figure typed into a left-to-right table stands where its cell shows it, apart from the next column.
    if (kind == Kind::amount && !isArabic())
        editor->setTextMargins(0, 0, trailingGap, 0);
    if (kind != Kind::text)
        keepLeftToRight(editor);
}

void Grid::selectOnly(int row, int column) {
    if (row < 0 || row >= rows.size())
        return;
    // The current cell stays in the column the user put it in, so that the next arrow key moves from there.
    if (column < 0 && tableView->currentIndex().isValid())
        column = tableView->currentIndex().column();
    if (column < 0 || column >= installed.size() || tableView->isColumnHidden(column))
        column = 0;
    const QModelIndex index = model->index(row, column);
    tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
}

void Grid::showTopRow() {
    const int row = std::exchange(topToShow, -1);
    if (row < 0 || row >= rows.size())
        return;
    tableView->updateGeometries();
    QScrollBar *down = tableView->verticalScrollBar();
    down->setValue(down->value() + tableView->rowViewportPosition(row));
}

void Grid::showWanted() {
    // The top row first: the record chosen then shows where it stood in view.
    if (topToShow >= 0)
        showTopRow();
    if (wanted && *wanted >= 0 && *wanted < rows.size())
        reveal(*wanted);
    if (leadingToShow >= 0)
        showLeadingColumn();
}

void Grid::clicked(const QModelIndex &index) {
    const int row = index.row();
    // A click on a typed cell opens it at once, for the keys that follow.
    if (typeCallback && index.column() == typedColumn() && row >= 0 && row < rows.size()) {
        select(row);
        return;
    }
    if (index.column() != 0 || row < 0 || row >= rows.size() || !rows.at(row).isOpen || !foldCallback)
        return;
    const QRect cellRect = tableView->visualRect(index);
    int distance = tableView->pressedAt.x() - cellRect.left();
    if (tableView->layoutDirection() == Qt::RightToLeft)
        distance = cellRect.width() - distance;
    if (distance < indentStep * rows.at(row).level + 18)
        foldCallback(row, !*rows.at(row).isOpen);
}

void Grid::scheduleEndCheck() {
    if (endCheckPending || !onEnd)
        return;
    endCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        endCheckPending = false;
        checkEnd();
    });
}

void Grid::checkEnd() {
    if (!onEnd || rows.isEmpty() || !tableView->isVisible()) {
        endShown = false;
        return;
    }
    const int last = int(rows.size()) - 1;
    const int top = tableView->rowViewportPosition(last);
    const bool shown = top + tableView->rowHeight(last) > 0 && top < tableView->viewport()->height();
    // Without observeScrolling the end is reported when it comes into view, as the row first shows.
    const bool report = shown && (observing || !endShown);
    endShown = shown;
    if (report)
        onEnd();
}

bool Grid::commit(int row, const QString &text) {
    const int typed = typedColumn();
    if (typed < 0 || row < 0 || row >= rows.size())
        return true;
    if (text == cell(row, typed))
        return true;
    if (!typeCallback)
        return false;
    isQuiet = true;
    const std::optional<QString> shown = typeCallback(row, text);
    if (shown && row < rows.size()) {
        QStringList &cells = rows[row].cells;
        while (cells.size() <= typed)
            cells.append(QString());
        cells[typed] = *shown;
    }
    isQuiet = false;
    if (!shown)
        return false;
    model->cellChanged(row, typed);
    // A longer text widens its column; the other rows are as they were.
    widenTo({row});
    return true;
}

} // namespace ui
