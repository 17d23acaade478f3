// A table the server laid out (a report's columns and rows) shown in a grid: the columns' kinds and
// headings from the table, the cells formatted as the kinds say.
#include "AccountingUI/framework/Grid.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/Texts.h"
#include "records/Tables.h"

namespace ui {

namespace {

namespace S = Components::Schemas;

Grid::Kind kindOf(S::CellKind kind) {
    switch (kind) {
    case S::CellKind::code:
    case S::CellKind::date:
        return Grid::Kind::code;
    case S::CellKind::amount:
        return Grid::Kind::amount;
    case S::CellKind::text:
        break;
    }
    return Grid::Kind::text;
}

QString formatCell(S::CellKind kind, const QString &text, bool isTotals, bool showZeros) {
    switch (kind) {
    case S::CellKind::date: {
        const std::optional<kit::Day> day = kit::Day::fromIso(text);
        return day ? day->shown() : QString();
    }
    case S::CellKind::amount: {
        if (text.isEmpty())
            return {};
        const kit::Decimal value = kit::Amount::api(text);
        if (value.isZero() && !isTotals && !showZeros)
            return {};
        return kit::Amount::show(value);
    }
    case S::CellKind::text:
    case S::CellKind::code:
        break;
    }
    return text;
}

QStringList formatRow(const QList<S::TableColumn> &columns, const QList<QString> &cells, bool isTotals,
                      bool showZeros) {
    // A short row is padded with empty cells: every grid row holds one text per column.
    QStringList out;
    out.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        out.append(i < cells.size() ? formatCell(columns[i].kind, cells[i], isTotals, showZeros) : QString());
    return out;
}

} // namespace

namespace {

QList<Grid::Column> servedColumns(const S::TableView &table) {
    QList<Grid::Column> columns;
    columns.reserve(table.columns.size());
    for (const S::TableColumn &c : table.columns) {
        Grid::Column column;
        if (c.group) {
            column.title = *c.group;
            column.subtitle = c.title;
        } else {
            column.title = c.title;
        }
        column.kind = kindOf(c.kind);
        column.width = std::max(double(c.width) * 8, column.kind == Grid::Kind::amount ? 82.0 : 40.0);
        column.isWords = true;
        column.isUniform = c.kind == S::CellKind::date;
        columns.append(column);
    }
    return columns;
}

// A row the server linked to nothing stands for its cells as the server wrote them, joined when its key is
// asked for into the asking thread's own text: a showing makes no key for the rows it keeps, and the view
// lasts until the thread asks for the next key (Grid::recordKey).
QStringView unlinkedKey(const S::TableRow &row) {
    thread_local QString key;
    key.resize(0); // keeps the room of the keys before
    key.append(QChar(0x1e));
    for (qsizetype at = 0; at < row.cells.size(); ++at) {
        if (at > 0)
            key.append(QChar(0x1f));
        key.append(row.cells[at]);
    }
    return key;
}

} // namespace

void Grid::keepServedRecords(std::shared_ptr<const S::TableView> table) {
    recordKey = [table = std::move(table)](int row) -> QStringView {
        if (row < 0 || row >= table->rows.size())
            return {}; // the totals row
        const S::TableRow &shown = std::as_const(table->rows)[row];
        return shown.link ? QStringView(shown.link->id) : unlinkedKey(shown);
    };
}

void Grid::show(const S::TableView &table, bool showZeros) {
    cellSource = nullptr;
    lengthSource = nullptr;
    strongSource = nullptr;
    setColumns(servedColumns(table));
    QList<Row> filled;
    filled.reserve(table.rows.size() + 1);
    for (const S::TableRow &r : table.rows)
        filled.append(Row{formatRow(table.columns, r.cells, false, showZeros), r.isStrong, 0, std::nullopt});
    if (table.totals)
        filled.append(Row{formatRow(table.columns, *table.totals, true, showZeros), true, 0, std::nullopt});
    rows = std::move(filled);
    keepServedRecords(std::make_shared<const S::TableView>(table));
    reload();
}

void Grid::showServed(std::shared_ptr<const S::TableView> table, bool showZeros) {
    setColumns(servedColumns(*table));
    serveRows(std::move(table), showZeros);
}

void Grid::serveRows(std::shared_ptr<const S::TableView> table, bool showZeros, bool strongRows) {
    emptyRows(table->rows.size() + (table->totals ? 1 : 0));
    if (table->totals)
        rows.last().isStrong = true;
    // A row's strength is read when it is painted, as its texts are.
    strongSource = nullptr;
    if (strongRows)
        strongSource = [table](int row) { return row < table->rows.size() && table->rows[row].isStrong; };
    cellSource = [table, showZeros](int row, int column) -> QString {
        const bool totals = row >= table->rows.size();
        if (row < 0 || column < 0 || column >= table->columns.size() || (totals && !table->totals))
            return {};
        const QList<QString> &cells = totals ? *table->totals : std::as_const(table->rows)[row].cells;
        return column < cells.size()
                   ? formatCell(table->columns[column].kind, cells[column], totals, showZeros)
                   : QString();
    };
    // The raw text's length ranks a column's texts as the shown ones would; every day shows at one length,
    // so the first rows stand for a column of days.
    lengthSource = [table](int row, int column) -> qsizetype {
        if (column >= table->columns.size() || table->columns[column].kind == S::CellKind::date)
            return 0;
        const bool totals = row >= table->rows.size();
        if (totals && !table->totals)
            return 0;
        const QList<QString> &cells = totals ? *table->totals : std::as_const(table->rows)[row].cells;
        return column < cells.size() ? cells[column].size() : 0;
    };
    keepServedRecords(table);
    reload();
}

} // namespace ui
