// The keys of a report whose rows each name an account: the account of every row, in order, by which
// the "statement" command opens it; none before the first load.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ui {

template <class Report> QList<std::optional<QString>> rowAccounts(const std::optional<Report> &report) {
    QList<std::optional<QString>> keys;
    if (report)
        for (const auto &row : report->rows)
            keys.append(row.accountId);
    return keys;
}

// The account of one of such rows; none past them.
template <class Row> std::optional<QString> rowAccount(const QList<Row> &rows, int row) {
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    return rows[row].accountId;
}

} // namespace ui
