// The totals of an invoice draft kept between edits, for the screens that show them after every
// keystroke: a line's figures are worked out again only when its own fields changed, so typing in a long
// invoice costs a pass of bit comparisons over the lines rather than all of their arithmetic. The figures
// are the draft's own sums() to the last digit; where an invoice discount would have to be spread over
// lines of different tax rates, the whole draft is summed again.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"

#include <QList>

namespace kit {

class RunningSums {
public:
    // The draft's sums without the per-line figures (`lines` stays empty).
    InvoiceDraft::Sums totals(const InvoiceDraft &draft);
    // The quantities and bonuses of the lines as of the last totals().
    Decimal quantity() const { return counted; }
    Decimal bonus() const { return bonuses; }

private:
    struct Entry {
        // What the figures were worked out from.
        Decimal quantity, bonus, price, sale, discount, taxPercent;
        bool isPercent = false;
        bool bySale = false;
        // The figures.
        Decimal total, lineDiscount, bySaleTax;
        qsizetype group = -1; // the tax rate's group; none for lines taxed by sale or at no rate
    };
    struct Group {
        Decimal rate;
        Decimal base;
        qsizetype lines = 0; // lines of the group with a total that is not zero
    };
    struct Settings {
        Components::Schemas::InvoiceKind kind{};
        Components::Schemas::TaxTreatment treatment{};
        std::optional<Decimal> taxPercent;
        bool pricesIncludeTax = false;
        bool operator==(const Settings &other) const;
    };

    void sync(const InvoiceDraft &draft);
    void add(const Entry &entry, int sign);
    Entry entryOf(const InvoiceDraft &draft, const InvoiceDraft::Line &line);
    static bool same(const Entry &entry, const InvoiceDraft::Line &line);

    std::optional<Settings> settings;
    QList<Entry> entries;
    QList<Group> groups;
    qsizetype ungrouped = 0; // lines outside every group with a total that is not zero
    Decimal total, lineDiscounts, counted, bonuses, bySaleTax;
};

} // namespace kit
