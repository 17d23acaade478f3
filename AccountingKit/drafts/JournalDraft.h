// The editable journal entry, in the company's base currency. Totals are plain sums: nothing rounds, and
// an entry balances only when its debits and credits are exactly equal.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "journals/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct JournalDraft {
    struct Line {
        std::optional<Components::Schemas::AccountInfo> account;
        QString description;
        Decimal debit;
        Decimal credit;
        std::optional<QString> branchId; // none: the entry's branch
        std::optional<Components::Schemas::CostCentreInfo> costCentre;

        bool isEmpty() const; // the branch does not count
        bool operator==(const Line &) const = default;
    };

    std::optional<Day> date;
    QString branchId;
    QString description;
    std::optional<qint64> number; // none sends no number
    Components::Schemas::EntryKind kind = Components::Schemas::EntryKind::standard;
    QList<Line> lines{Line()};
    QString requestId; // fixed for the draft's life

    JournalDraft(std::optional<Day> date, QString branchId);
    // A saved entry, its base amounts and its accounts; the number is not carried over.
    JournalDraft(const Components::Schemas::JournalView &view,
                 const QList<Components::Schemas::AccountInfo> &accounts,
                 const QList<Components::Schemas::CostCentreInfo> &costCentres);

    // A new standard entry on `on` with this one's description and lines.
    JournalDraft copied(const Day &on) const;

    // A non-zero amount clears the other side of the line. An index outside the lines throws
    // std::out_of_range.
    void setDebit(const Decimal &value, qsizetype line);
    void setCredit(const Decimal &value, qsizetype line);

    Decimal debit() const;
    Decimal credit() const;
    Decimal difference() const { return debit() - credit(); }
    bool isEmpty() const;

    // The record the create and update operations send; raises the first failed check as a ServerError
    // and changes nothing.
    Components::Schemas::JournalInput input() const;

    bool operator==(const JournalDraft &) const = default;
};

} // namespace kit
