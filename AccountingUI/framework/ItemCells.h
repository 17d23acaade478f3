// The cells an item line shows alike on every goods screen, whatever the document.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Lines.h"

#include <QString>

#include <optional>

namespace ui {

// The item's code, name and unit, the quantity and the bonus (blank at zero); none for the columns each
// screen fills in its own way.
template <class Line>
std::optional<QString> itemCell(const Line &line, LineColumn column, const kit::Texts &texts) {
    const auto unlessZero = [](const kit::Decimal &value) {
        return value.isZero() ? QString() : kit::Amount::show(value);
    };
    switch (column) {
    case LineColumn::code:
        return line.code;
    case LineColumn::name:
        return texts.name(line.name, line.nameEn);
    case LineColumn::unit:
        return line.unit;
    case LineColumn::quantity:
        return unlessZero(line.quantity);
    case LineColumn::bonus:
        return unlessZero(line.bonus);
    default:
        return std::nullopt;
    }
}

} // namespace ui
