// The lines of a screen that keeps them in a plain list (the offers, a customer's prices, the labels
// sheet): each line has its identity, its item and its code, and an empty line is a default one.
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

protected:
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
