#include "AccountingUI/framework/CellTable.h"

#include "AccountingUI/framework/CutCells.h"
#include "AccountingUI/framework/GridWiring.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace ui {

namespace {

constexpr int rowHeight = 26;

// Text that reaches the table while no cell of it is open: keys, an input method's commit, a paste. Qt's
// table would search its rows for it and open the cell of the line found; and the cell left current when
// the user clicked elsewhere, or scrolled out of view, is not one the user sees the text go to. Text goes
// into the current cell while it is in view and was last clicked or moved to, after a click below the rows
// into the new line's first cell, and is otherwise refused. So is text for an open cell out of view.
class CellKeys : public QObject {
public:
    explicit CellKeys(QTableView *table) : QObject(table), table(table), viewport(table->viewport()) {
        table->installEventFilter(this);
        viewport->installEventFilter(this);
    }

    std::function<QModelIndex()> newLine;

    std::function<void()> place() {
        return [self = QPointer<CellKeys>(this), kept = aim,
                cell = QPersistentModelIndex(table->currentIndex())] {
            if (!self)
                return;
            if (cell.isValid())
                self->table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
            self->table->setFocus(Qt::MouseFocusReason);
            self->aim = kept;
        };
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Compared by their pointers alone: while the table is torn down its widgets send their last events
        // as plain widgets.
        if (watched == viewport)
            return viewportEvent(event);
        if (watched == table)
            return tableEvent(event);
        if (auto *editor = qobject_cast<QLineEdit *>(watched))
            return editorEvent(editor, event);
        return false;
    }

private:
    enum class Aim { current, newLine, nothing };

    bool viewportEvent(QEvent *event) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // The cells' editors are the viewport's children.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
                child->installEventFilter(this);
            break;
        case QEvent::MouseButtonPress: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (table->indexAt(at).isValid())
                aim = Aim::current;
            else
                aim = below(at) ? Aim::newLine : Aim::nothing;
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
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            default:
                aim = Aim::current;
            }
            return false;
        case QEvent::KeyPress: {
            if (!table->hasFocus())
                return false;
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste)) {
                if (QGuiApplication::clipboard()->text().isEmpty())
                    return false;
                take([](QLineEdit *editor) { editor->paste(); });
                return true;
            }
            if (!isTyping(key))
                return false;
            take([key](QLineEdit *editor) { QCoreApplication::sendEvent(editor, key); });
            return true;
        }
        case QEvent::InputMethod: {
            auto *input = static_cast<QInputMethodEvent *>(event);
            if (input->commitString().isEmpty())
                return false;
            take([input](QLineEdit *editor) { QCoreApplication::sendEvent(editor, input); });
            return true;
        }
        default:
            return false;
        }
    }

    bool editorEvent(QLineEdit *editor, QEvent *event) {
        if (editor->parentWidget() != viewport || !changesText(event))
            return false;
        if (viewport->rect().intersects(editor->geometry()) && editor->isVisible())
            return false;
        QApplication::beep();
        return true;
    }

    // The text goes into the cell it is for, opened and in view, or is refused with a beep.
    void take(const std::function<void(QLineEdit *)> &into) {
        QLineEdit *editor = nullptr;
        if (aim == Aim::newLine) {
            const QModelIndex first = newLine ? newLine() : QModelIndex();
            if (first.isValid()) {
                table->scrollTo(first);
                editor = openCellEditor(table, first, selecting());
            }
        } else if (aim == Aim::current) {
            const QModelIndex current = table->currentIndex();
            if (current.isValid() && viewport->rect().intersects(table->visualRect(current))) {
                table->scrollTo(current);
                editor = openCellEditor(table, current, QItemSelectionModel::NoUpdate);
            }
        }
        if (!editor) {
            QApplication::beep();
            return;
        }
        aim = Aim::current;
        editor->setFocus(Qt::OtherFocusReason);
        into(editor);
    }

    // A new line's cell is selected as a click selects it.
    QItemSelectionModel::SelectionFlags selecting() const {
        if (table->selectionMode() == QAbstractItemView::NoSelection)
            return QItemSelectionModel::NoUpdate;
        if (table->selectionBehavior() == QAbstractItemView::SelectRows)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return QItemSelectionModel::ClearAndSelect;
    }

    static bool isTyping(const QKeyEvent *key) {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    }

    static bool changesText(QEvent *event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            return isTyping(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                   key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                   key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                   key->matches(QKeySequence::DeleteStartOfWord) ||
                   key->matches(QKeySequence::DeleteEndOfWord) ||
                   key->matches(QKeySequence::DeleteEndOfLine) ||
                   key->matches(QKeySequence::DeleteCompleteLine);
        }
        case QEvent::InputMethod:
            return !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty();
        default:
            return false;
        }
    }

    // Below the last row: where a new line starts.
    bool below(QPoint at) const {
        const int rows = table->model() ? table->model()->rowCount(table->rootIndex()) : 0;
        if (rows == 0)
            return true;
        const int last = rows - 1;
        return at.y() >= table->rowViewportPosition(last) + table->rowHeight(last);
    }

    QTableView *table;
    QWidget *viewport;
    Aim aim = Aim::current;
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

std::function<void()> typingPlace(QTableView *table) {
    CellKeys *keys = keysOf(table);
    return keys ? keys->place() : std::function<void()>();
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
