// The editable material sheet (quantities by group and item) and stock sheet (an "in" and an "out" list of
// item lines). Beyond reading what is typed into a cell, neither checks its figures: judging them is the
// server's part.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "manufacturing/Records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace kit {

struct MaterialSheetDraft {
    QString date; // ISO day text
    std::optional<qint32> number;
    // Only filled cells; a cell written here holds a non-zero quantity and is the only one of its pair.
    QList<Components::Schemas::MaterialSheetCell> cells;

    // A new sheet on that day, without cells.
    MaterialSheetDraft(const Day &date, std::optional<qint32> number);
    // A saved sheet; its id, version, groups and items stay with the view.
    explicit MaterialSheetDraft(const Components::Schemas::MaterialSheetView &view);

    // The quantity text of the first cell of the pair; empty when there is none.
    QString cell(QStringView groupId, QStringView itemId) const;
    QString cell(const QString &groupId, const QString &itemId) const;
    // Removes every cell of the pair, then appends one when the text reads as a number other than zero: a
    // plain decimal as given, a typed one (Arabic digits, grouping) in the server's form. Zero and blank
    // clear the cell; a text that does not read is refused ("client.amountInvalid") and changes nothing.
    void setCell(const QString &groupId, const QString &itemId, const QString &quantity);
    // The item's quantities over all groups, unrounded; a quantity that does not read counts as zero.
    Decimal total(QStringView itemId) const;

    bool operator==(const MaterialSheetDraft &other) const {
        return date == other.date && number == other.number && cells == other.cells;
    }

private:
    // A sheet holds thousands of cells: each is found by its pair, never by a walk through the list. The
    // index belongs to the list it was made from: `indexed` shares that list's data, so any change to
    // `cells` made elsewhere detaches it and the index is made again when next asked.
    using Pair = std::pair<QString, QString>;
    void index() const;
    mutable QList<Components::Schemas::MaterialSheetCell> indexed;
    mutable QHash<Pair, qsizetype> positions; // the pair's first cell
    mutable bool pairRepeats = false;         // a saved sheet may hold a pair twice
    mutable QHash<QString, Decimal> totals;   // by item, once asked
    mutable bool hasTotals = false;
};

struct StockSheetDraft {
    QString date; // ISO day text
    std::optional<QString> packedOn;
    std::optional<qint32> number;
    QList<Components::Schemas::StockSheetLineView> ins;
    QList<Components::Schemas::StockSheetLineView> outs;

    // A new sheet on that day, without packing day, number or lines.
    explicit StockSheetDraft(const Day &date);
    // A saved sheet; its id, version and groups stay with the view.
    explicit StockSheetDraft(const Components::Schemas::StockSheetView &view);

    // The sheet as sent: in lines with their four quantities, out lines with quantity and wastage, a plain
    // decimal as held and a typed one in the server's form. A figure that does not read is refused, naming
    // its list and line ("client.inLineFigureInvalid", "client.outLineFigureInvalid").
    Components::Schemas::StockSheetInput input() const;

    bool operator==(const StockSheetDraft &) const = default;
};

} // namespace kit
