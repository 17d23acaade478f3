// The lines of a screen that keeps them in a plain list (the offers, a customer's prices, the labels
// sheet): each line has its identity, its item, its code and names, and an empty line is a default one. A
// line shows its code from the start and its other cells once it holds an item.
#pragma once

#include "AccountingUI/framework/Lines.h"

#include <QLineEdit>
#include <QList>

namespace ui {

template <class Line, class Base = LinesController> class LineListController : public Base {
public:
    using Base::Base;

    QList<Line> lines{Line()};

    int lineCount() const override { return int(lines.size()); }
    LineIdentity lineID(int row) const override {
        const Line &line = lines.at(row);
        return {line.id, line.itemId, line.code};
    }
    void appendLine() override { lines.append(Line()); }
    void clearLine(int row) override { lines[row] = Line(); }
    void removeLine(int row) override { lines.removeAt(row); }
    QString text(LineColumn column, int row) const override {
        if (row < 0 || row >= lines.size())
            return {};
        const Line &line = lines[row];
        if (column == LineColumn::code)
            return line.code;
        if (!line.itemId)
            return {};
        if (column == LineColumn::name)
            return this->t.name(line.name, line.nameEn);
        return cellText(line, column);
    }

protected:
    // The text of one of the screen's own cells of a line that holds an item.
    virtual QString cellText(const Line &line, LineColumn column) const = 0;
    // Before a fresh copy is made: a typed value is taken into its line; a code is not, since it needs its
    // lookup.
    void takeTypedValue() {
        if (QLineEdit *field = this->editedField()) {
            const std::optional<CellPosition> cell = this->cellPosition(field);
            if (!cell || cell->column != LineColumn::code)
                this->commit(field, true);
        }
    }
};

} // namespace ui
