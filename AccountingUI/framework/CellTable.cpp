#include "AccountingUI/framework/CellTable.h"

#include "AccountingUI/framework/CutCells.h"
#include "AccountingUI/framework/GridWiring.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace ui {

namespace {

constexpr int rowHeight = 26;

// Keys typed while no cell of the table is open: Qt's table would search its rows for them and open the
// cell of the line found, so that the rest of the typing replaces another line's value.
class CellKeys : public QObject {
public:
    explicit CellKeys(QTableView *table) : QObject(table), table(table) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only the table's own keys: an editor's keys go to the editor.
        if (watched != table || event->type() != QEvent::KeyPress || !table->hasFocus())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (text.isEmpty() || !text.front().isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QLineEdit *editor = openCellEditor(table, table->currentIndex(), QItemSelectionModel::NoUpdate);
        if (!editor) {
            QApplication::beep();
            return true;
        }
        editor->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, key);
        return true;
    }

private:
    QTableView *table;
};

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
    table->installEventFilter(new CellKeys(table));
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

} // namespace ui
