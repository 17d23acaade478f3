// The documents files are attached to, and the company-wide search over attached files.
#pragma once

#include "AccountingKit/Formats.h"

#include <QString>

#include <optional>

namespace kit {

// Each kind reaches its own family of attachment operations only.
enum class AttachedDocument { journal, voucher, invoice, stockVoucher };

struct AttachmentFilter {
    std::optional<Day> from;
    std::optional<Day> to;
    std::optional<QString> documentType; // a document type code; none: all types
    QString number;                      // empty: any
    QString text;                        // empty: none
    std::optional<QString> accountId;
    bool withRemoved = false;

    AttachmentFilter(std::optional<Day> from, std::optional<Day> to)
        : from(std::move(from)), to(std::move(to)) {}

    bool operator==(const AttachmentFilter &) const = default;
};

} // namespace kit
