#include "AccountingUI/framework/keys/CellTable.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/CutCells.h"
#include "AccountingUI/framework/GridWiring.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/FocusInView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

constexpr int rowHeight = 26;

// Text that reaches the table while no cell of it is open: keys, an input method's commit, a paste. Qt's
// table would search its rows for it and open the cell of the line found; and the cell left current when
// the user clicked elsewhere is not one the user sees the text go to. Text goes into the current cell
// while it was last clicked or moved to, after a click on the blank area of the table (below or beside the
// rows) into the new line's first cell, and is otherwise refused with a note. A current cell that takes no
// typing (a line's total, an item's name) refuses it there, the line kept as it was: sent to another cell
// of the line, a key meant for the total replaced the line's code. The cell it goes to, and an open cell
// typed into, comes into view first where the table, the page or a sheet scrolled it away.
class CellKeys : public QObject {
public:
    explicit CellKeys(QTableView *table) : QObject(table), table(table), viewport(table->viewport()) {
        table->installEventFilter(this);
        viewport->installEventFilter(this);
    }

    std::function<QModelIndex()> newLine;

    bool aimsAtNewLine() const { return aim == Aim::newLine; }
    void aimAtNewLine() { aim = Aim::newLine; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Compared by their pointers alone: while the table is torn down its widgets send their last events
        // as plain widgets.
        if (watched == viewport)
            return viewportEvent(event);
        if (watched == table)
            return tableEvent(event);
        return false;
    }

private:
    enum class Aim { current, newLine };

    bool viewportEvent(QEvent *event) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // The cells' editors are the viewport's children.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
                typeInView(static_cast<QWidget *>(child));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Off every cell is the blank area of the table, below the rows or beside them. A second press
            // soon after the first in its place comes as a double click alone, and chooses as a press does:
            // the keys typed between them (a code and its Tab) made the aim the current cell again.
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            aim = table->indexAt(at).isValid() ? Aim::current : Aim::newLine;
            pressedAt = at;
            break;
        }
        default:
            break;
        }
        return false;
    }

    bool tableEvent(QEvent *event) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The focus the program gives, or a Tab, shows the current cell; a click says itself where
            // it went, and a window or popup coming back leaves things as they were.
            if (focusAimsAtCurrent(table, static_cast<QFocusEvent *>(event)->reason()))
                aim = Aim::current;
            return false;
        case QEvent::KeyPress:
        case QEvent::InputMethod: {
            if (event->type() == QEvent::KeyPress && !table->hasFocus())
                return false;
            const std::function<void(QLineEdit *)> into = textOf(event);
            if (!into)
                return false;
            take(into);
            return true;
        }
        default:
            return false;
        }
    }

    // The text goes into the cell it is for, opened and brought into view, or is refused with a note.
    void take(const std::function<void(QLineEdit *)> &into) {
        QLineEdit *editor = nullptr;
        if (aim == Aim::newLine) {
            const QModelIndex first = newLine ? newLine() : QModelIndex();
            if (first.isValid())
                editor = openCellEditor(table, first, selecting());
        } else if (aim == Aim::current) {
            const QModelIndex current = table->currentIndex();
            if (current.isValid() && !(table->model()->flags(current) & Qt::ItemIsEditable)) {
                refuseUntyped(current);
                return;
            }
            editor = openCellEditor(table, current, QItemSelectionModel::NoUpdate);
        }
        if (!editor) {
            refuseTyping(viewport, refusalPlace(table, aim == Aim::current, pressedAt));
            return;
        }
        aim = Aim::current;
        editor->setFocus(Qt::OtherFocusReason);
        showForTyping(editor);
        into(editor);
    }

    // A beep and a word on the message line of the screen the table stands on, the table kept in view; a
    // table on no screen of its window says it in a note over the cell.
    void refuseUntyped(const QModelIndex &cell) const {
        ScreenController *screen = nullptr;
        for (QWidget *at = table->parentWidget(); at && !screen;
             at = at->isWindow() ? nullptr : at->parentWidget())
            screen = qobject_cast<ScreenController *>(at);
        if (!screen) {
            refuseTyping(viewport, table->visualRect(cell), u"error.client.cellTakesNoTyping");
            return;
        }
        QApplication::beep();
        screen->show(std::make_exception_ptr(kit::ServerError(u"client.cellTakesNoTyping"_s)), table);
    }

    // A new line's cell is selected as a click selects it.
    QItemSelectionModel::SelectionFlags selecting() const {
        if (table->selectionMode() == QAbstractItemView::NoSelection)
            return QItemSelectionModel::NoUpdate;
        if (table->selectionBehavior() == QAbstractItemView::SelectRows)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return QItemSelectionModel::ClearAndSelect;
    }

    QTableView *table;
    QWidget *viewport;
    Aim aim = Aim::current;
    QPoint pressedAt;
};

CellKeys *keysOf(const QTableView *table) {
    for (QObject *child : table->children())
        if (auto *keys = dynamic_cast<CellKeys *>(child))
            return keys;
    return nullptr;
}

} // namespace

void setUpCellTable(QTableView *table) {
    // No SelectedClicked: Qt opens a cell of the selected row only a double-click's time after the click,
    // and the keys typed meanwhile reach the table instead of the cell.
    table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked);
    table->setTabKeyNavigation(false);
    table->setShowGrid(true);
    table->setGridStyle(Qt::SolidLine);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    fixRowHeights(table, rowHeight);
    QHeaderView *top = table->horizontalHeader();
    top->setSectionsMovable(false);
    top->setHighlightSections(false);
    repaintCutCellsOnScroll(table);
    // A click on the current cell changes nothing Qt's triggers watch: the cell opens for typing all the
    // same.
    QObject::connect(table, &QAbstractItemView::clicked, table, [table](const QModelIndex &index) {
        if (index.isValid() && !table->indexWidget(index) &&
            (table->model()->flags(index) & Qt::ItemIsEditable))
            table->edit(index);
    });
    new CellKeys(table);
}

void startNewLinesBelowRows(QTableView *table, std::function<QModelIndex()> firstCell) {
    if (CellKeys *keys = keysOf(table))
        keys->newLine = std::move(firstCell);
}

bool aimsAtNewLine(const QTableView *table) {
    const CellKeys *keys = keysOf(table);
    return keys && keys->aimsAtNewLine();
}

void aimAtNewLine(QTableView *table) {
    if (CellKeys *keys = keysOf(table))
        keys->aimAtNewLine();
}

QLineEdit *openCellEditor(QTableView *table, const QModelIndex &index,
                          QItemSelectionModel::SelectionFlags how) {
    if (auto *open = qobject_cast<QLineEdit *>(table->indexWidget(index)))
        return open;
    if (!index.isValid() || !(table->model()->flags(index) & Qt::ItemIsEditable))
        return nullptr;
    table->selectionModel()->setCurrentIndex(index, how);
    if (!table->indexWidget(index))
        table->edit(index);
    return qobject_cast<QLineEdit *>(table->indexWidget(index));
}

bool isTypedLinefeed(const QKeyEvent &key) {
    return key.text() == u"\n";
}

} // namespace ui
