// Spreadsheet import results, links to records, the generic report table and the file formats.
#pragma once

#include "core/ApiError.h"
#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// Carries a code and its arguments but no finished sentence, so the message has to be composed
// where it is shown.
struct RowError {
    using ArgsPayload = ::api::ArgsPayload;
    qint32 row = 0;
    QString code;
    ArgsPayload args;
    API_FIELDS(RowError, row, code, args)
};

struct ImportResult {
    bool saved = false;
    qint32 rows = 0;
    // The underscore is needed because "new" is a C++ keyword.
    qint32 _new = 0;
    qint32 unchanged = 0;
    QList<RowError> errors;
    // Absent differs from 0, which is a present count.
    std::optional<qint32> completed;
    API_FIELDS(ImportResult, saved, rows, _new, unchanged, errors, completed)
};

struct RowLink {
    QString _type;
    QString id;
    API_FIELDS(RowLink, _type, id)
};

API_ENUM(CellKind, text, code, date, amount)

struct TableColumn {
    QString title;
    CellKind kind{};
    qint32 width = 0;
    std::optional<QString> group;
    API_FIELDS(TableColumn, title, kind, width, group)
};

struct TableRow {
    // Cells carry no column key, so they can be matched to TableView's columns only by position;
    // reordering one list means reordering the other.
    QList<QString> cells;
    bool isStrong = false;
    std::optional<RowLink> link;
    API_FIELDS(TableRow, cells, isStrong, link)
};

struct TableView {
    QString title;
    QList<TableColumn> columns;
    QList<TableRow> rows;
    // Absent means there is no totals list, which differs from an empty one.
    std::optional<QList<QString>> totals;
    API_FIELDS(TableView, title, columns, rows, totals)
};

API_ENUM(ReportFormat, pdf, xlsx, csv)
API_ENUM(FileLanguage, ar, en)

} // namespace Components::Schemas
