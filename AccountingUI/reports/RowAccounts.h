// The keys of a report whose rows each name an account: the account of every row, in order, by which
// the "statement" command opens it; none before the first load.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

template <class Report> QList<std::optional<QString>> rowAccounts(const std::optional<Report> &report) {
    QList<std::optional<QString>> keys;
    if (report)
        for (const auto &row : report->rows)
            keys.append(row.accountId);
    return keys;
}

// The account of one of such rows as the record the grid keeps selected (ReportController::rowRecord); none
// past them.
inline QStringView keyView(const QString &key) {
    return key;
}
inline QStringView keyView(const std::optional<QString> &key) {
    return key ? QStringView(*key) : QStringView();
}
template <class Row> QStringView accountRecord(const QList<Row> &rows, int row) {
    return row >= 0 && row < rows.size() ? keyView(std::as_const(rows)[row].accountId) : QStringView();
}

// The account of one of such rows; none past them.
template <class Row> std::optional<QString> rowAccount(const QList<Row> &rows, int row) {
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    return rows[row].accountId;
}

} // namespace ui
