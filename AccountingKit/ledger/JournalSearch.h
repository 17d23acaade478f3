// The search of the journal list.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "journals/Records.h"

#include <optional>

namespace kit {

struct JournalSearch {
    std::optional<qint64> number;
    std::optional<qint64> month;
    std::optional<qint64> year;
    std::optional<Day> date; // one exact day
    std::optional<Components::Schemas::Author> author;
    std::optional<Decimal> total;
    QString text;

    bool isEmpty() const { return *this == JournalSearch(); }
    bool operator==(const JournalSearch &) const = default;
};

// Entries per page of the journal list.
inline constexpr qint32 journalPageSize = 100;

} // namespace kit
