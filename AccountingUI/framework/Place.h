// Where a tab stands, as the tab memory keeps it: the kind of its bottom screen and the record it shows.
#pragma once

#include <QString>

#include <optional>

namespace ui {

// All fields absent is a valid place.
struct Place {
    std::optional<QString> kind = std::nullopt; // raw value of the bottom screen's kind
    std::optional<QString> type = std::nullopt; // document kind, or "statement"
    std::optional<QString> id = std::nullopt;
    std::optional<QString> from = std::nullopt; // ISO days of a period
    std::optional<QString> to = std::nullopt;
    bool operator==(const Place &) const = default;
};

// The place of a card showing the saved record of the document kind; none for a new record.
inline std::optional<Place> documentPlace(const QString &type, const std::optional<QString> &id) {
    if (!id)
        return std::nullopt;
    Place where;
    where.type = type;
    where.id = *id;
    return where;
}

} // namespace ui
