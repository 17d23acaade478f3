// The totals of an invoice draft kept between edits, for the screens that show them after every
// keystroke: a line's figures are worked out again only when its own fields changed, so typing in a long
// invoice costs a pass of bit comparisons over the lines rather than all of their arithmetic; a screen
// that tells the keeper which lines it changed saves that pass too. The figures are the draft's own
// sums() to the last digit; where an invoice discount would have to be spread over lines of different
// tax rates, the whole draft is summed again.
#pragma once

#include "AccountingKit/drafts/InvoiceDraft.h"

#include <QList>
#include <QUuid>

namespace kit {

class RunningSums {
public:
    // How the keeper learns which lines changed since the last totals().
    enum class Changes {
        compared, // it compares every line with what its figures were worked out from
        told,     // the screen tells of each line it changes or removes, through changed() and removed()
    };
    explicit RunningSums(Changes changes = Changes::compared) : changes(changes) {}

    // The draft's sums without the per-line figures (`lines` stays empty). A keeper that is told compares
    // only the lines it was told of; where the count of lines is not what it was told, or the first or the
    // last line it was not told of is not the one it counted, the lines were replaced without a word and
    // it compares them all.
    InvoiceDraft::Sums totals(const InvoiceDraft &draft);
    // The line at `row` was changed, or put at the end.
    void changed(qsizetype row);
    // The line at `row` was removed; those after it moved up.
    void removed(qsizetype row);
    // The quantities and bonuses of the lines as of the last totals().
    Decimal quantity() const { return counted; }
    Decimal bonus() const { return bonuses; }

private:
    struct Entry {
        // What the figures were worked out from.
        Decimal quantity, bonus, price, sale, discount, taxPercent;
        bool isPercent = false;
        bool bySale = false;
        QUuid id; // the line's, for telling a replaced draft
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
    bool syncTold(const InvoiceDraft &draft);
    void put(const InvoiceDraft &draft, qsizetype row);
    void add(const Entry &entry, int sign);
    Entry entryOf(const InvoiceDraft &draft, const InvoiceDraft::Line &line);
    static bool same(const Entry &entry, const InvoiceDraft::Line &line);

    Changes changes;
    std::optional<Settings> settings;
    QList<Entry> entries;
    QList<qsizetype> told;  // rows changed since the last totals()
    qsizetype expected = 0; // the lines there are by what the keeper was told
    QList<Group> groups;
    qsizetype ungrouped = 0; // lines outside every group with a total that is not zero
    Decimal total, lineDiscounts, counted, bonuses, bySaleTax;
};

} // namespace kit
