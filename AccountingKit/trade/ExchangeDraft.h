// The editable exchange of goods: the lines taken back from a customer and those handed over in their
// place, on a day, for one customer and one salesman.
#pragma once

#include "AccountingKit/Formats.h"
#include "salespapers/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct ExchangeDraft {
    QString date; // ISO day text
    std::optional<qint32> number;
    std::optional<QString> customerId;
    std::optional<QString> salesmanId;
    QList<Components::Schemas::ExchangeLineView> old;  // taken back
    QList<Components::Schemas::ExchangeLineView> _new; // handed over

    // A new exchange on that day, without number, parties or lines.
    explicit ExchangeDraft(const Day &date);
    // A saved exchange; its id and version stay with the view.
    explicit ExchangeDraft(const Components::Schemas::ExchangeView &view);

    // The record the saving operations send: the lines' items and quantities as they stand. Without a
    // customer it throws ServerError "invoice.customerRequired", then without a salesman
    // "invoice.salesmanRequired"; the quantities are the server's to judge.
    Components::Schemas::ExchangeInput input() const;

    bool operator==(const ExchangeDraft &) const = default;
};

} // namespace kit
