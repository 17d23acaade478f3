// The cells of the cheque operation's table: texts and typing come from the screen, which holds the draft.
#pragma once

#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Lines.h"

namespace ui {

// Column positions depend on the list of columns handed in, so the same Column can stand at
// different positions in two tables. Code that holds a position goes through columns, and code
// that holds a Column goes through indexOf.
class OperationCells : public CellDelegate {
public:
    using Column = ChequeOperationController::Column;

    class Model : public CellModel {
    public:
        explicit Model(OperationCells *cells) : CellModel(cells), cells(cells) {}
        int rowCount(const QModelIndex &parent) const override;
        int columnCount(const QModelIndex &parent) const override;
        QVariant data(const QModelIndex &index, int role) const override;
        QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
        Qt::ItemFlags flags(const QModelIndex &index) const override;

    private:
        OperationCells *cells;
    };

    OperationCells(ChequeOperationController *screen, LinesTable *view, QList<Column> columns);

    static bool isTyped(Column column) { return column == Column::number || column == Column::note; }
    static Grid::Kind kindOf(Column column);
    static int widthOf(Column column);
    // Gives -1 when this table does not show the column, so a caller must test the result before
    // using it as a position.
    int indexOf(Column column) const { return int(columns.indexOf(column)); }
    // The bound is tested first, so a position past the shown columns is no figure instead of an
    // out-of-range read. The position must not be negative.
    bool isFigure(int column) const override {
        return column < columns.size() && kindOf(columns[column]) == Grid::Kind::amount;
    }

    ChequeOperationController *const screen;
    LinesTable *const view;
    // Declared ahead of model: members are initialised in this order, so the columns are set
    // before the model is.
    const QList<Column> columns;
    Model *const model;

protected:
    Qt::LayoutDirection writing(const QModelIndex &index, Qt::LayoutDirection layout) const override;
    QLineEdit *makeEditor(QWidget *parent, const QModelIndex &index) const override;
    QString editedText(const QModelIndex &index) const override;
    void typed(QLineEdit *editor) const override { screen->textChanged(editor); }
    void ended(QLineEdit *editor) const override { screen->textEnded(editor, true); }
    // The screen's answer is passed straight back; the delegate decides nothing about the key
    // itself.
    bool keyPressed(QLineEdit *editor, int key, Qt::KeyboardModifiers modifiers) const override {
        return screen->handleKey(editor, key, modifiers);
    }
    // What the line shows of its cheque tells of the number chosen.
    QList<int> toldBy(int column) const override;
};

} // namespace ui
