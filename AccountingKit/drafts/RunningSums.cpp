/*
 * Keeps one entry per invoice line and running sums over the entries, so a changed line is taken
 * out with its old figures and put back with its new ones. totals() drives the work: it starts
 * afresh when the draft's settings differ, brings the entries up to date through syncTold() or
 * sync(), and then derives discount, tax and net from the sums. A screen that tells of its edits
 * must call changed() and removed() in the order of the edits, because each row is an index at the
 * moment of the call.
 */
#include "AccountingKit/drafts/RunningSums.h"

#include <algorithm>

namespace S = Components::Schemas;

namespace kit {

bool RunningSums::Settings::operator==(const Settings &other) const {
    if (kind != other.kind || treatment != other.treatment || pricesIncludeTax != other.pricesIncludeTax ||
        taxPercent.has_value() != other.taxPercent.has_value())
        return false;
    // Both percents are present or both absent by now, so testing one is enough before
    // dereferencing the two.
    return !taxPercent || drafts::identical(*taxPercent, *other.taxPercent);
}

// The id is left out, so a replaced line with identical figures needs no new arithmetic; callers
// that rely on ids refresh them separately.
bool RunningSums::same(const Entry &entry, const InvoiceDraft::Line &line) {
    return drafts::identical(entry.quantity, line.quantity) && drafts::identical(entry.price, line.price) &&
           drafts::identical(entry.discount, line.discount.value) &&
           entry.isPercent == line.discount.isPercent && drafts::identical(entry.bonus, line.bonus) &&
           drafts::identical(entry.sale, line.sale) && drafts::identical(entry.taxPercent, line.taxPercent) &&
           entry.bySale == line.isTaxedBySale;
}

// May append a group for a rate not met before, but leaves the sums to add(). Groups are not
// removed while entries exist, so the indexes stored in entries stay valid.
RunningSums::Entry RunningSums::entryOf(const InvoiceDraft &draft, const InvoiceDraft::Line &line) {
    Entry entry;
    entry.quantity = line.quantity;
    entry.bonus = line.bonus;
    entry.price = line.price;
    entry.sale = line.sale;
    entry.discount = line.discount.value;
    entry.isPercent = line.discount.isPercent;
    entry.taxPercent = line.taxPercent;
    entry.bySale = line.isTaxedBySale;
    entry.id = line.id;
    entry.total = line.total();
    entry.lineDiscount = line.discountAmount();
    // The tax is taken out of the sale price, whatever the line's price or discount: sale 115,
    // quantity 2 and 15 percent give 115 * 2 * 15 / 115 = 30. The line stays outside the groups.
    if (draft.isTaxedBySale(line)) {
        const Decimal divisor = Decimal(100) + line.taxPercent;
        entry.bySaleTax = divisor.isZero()
                              ? Decimal(0)
                              : Amount::round(line.sale * line.quantity * line.taxPercent / divisor);
        return entry;
    }
    const Decimal rate = draft.taxPercentOf(line);
    if (rate.isZero())
        return entry;
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].rate == rate) {
            entry.group = i;
            return entry;
        }
    groups.append({rate, Decimal(0), 0});
    entry.group = groups.size() - 1;
    return entry;
}

void RunningSums::add(const Entry &entry, int sign) {
    const auto apply = [sign](Decimal &sum, const Decimal &value) {
        if (!value.isZero())
            sum = sign > 0 ? sum + value : sum - value;
    };
    apply(total, entry.total);
    apply(lineDiscounts, entry.lineDiscount);
    apply(counted, entry.quantity);
    apply(bonuses, entry.bonus);
    apply(bySaleTax, entry.bySaleTax);
    // A line with a zero total gets no part of the invoice discount, so it is not counted as
    // carrying one.
    const qsizetype lines = entry.total.isZero() ? 0 : sign;
    if (entry.group < 0) {
        ungrouped += lines;
        return;
    }
    apply(groups[entry.group].base, entry.total);
    groups[entry.group].lines += lines;
}

// The old entry must leave the sums before it is overwritten, or its figures would stay in them.
void RunningSums::put(const InvoiceDraft &draft, qsizetype row) {
    add(entries[row], -1);
    entries[row] = entryOf(draft, draft.lines[row]);
    add(entries[row], 1);
}

// Lines are matched by position. After the first of three is removed, the last entry is dropped
// and rows 0 and 1 are compared with the lines that moved up.
void RunningSums::sync(const InvoiceDraft &draft) {
    const QList<InvoiceDraft::Line> &lines = draft.lines;
    while (entries.size() > lines.size()) {
        add(entries.last(), -1);
        entries.removeLast();
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == entries.size()) {
            entries.append(entryOf(draft, lines[i]));
            add(entries[i], 1);
        } else if (!same(entries[i], lines[i])) {
            put(draft, i);
        } else if (changes == Changes::told) {
            entries[i].id = lines[i].id;
        }
    }
}

// Both false returns come before any entry or sum is touched, so sync() can take over from a
// consistent state.
bool RunningSums::syncTold(const InvoiceDraft &draft) {
    const QList<InvoiceDraft::Line> &lines = draft.lines;
    if (lines.size() != expected)
        return false;
    std::sort(told.begin(), told.end());
    told.erase(std::unique(told.begin(), told.end()), told.end());
    const auto isTold = [this](qsizetype row) { return std::binary_search(told.cbegin(), told.cend(), row); };
    // The first and the last line it was not told of are still the ones it counted.
    qsizetype first = 0;
    // With five entries and rows 0 and 4 told, the ids of rows 1 and 3 are checked. When each
    // counted row was told, there is nothing to check.
    while (first < entries.size() && isTold(first))
        ++first;
    qsizetype last = entries.size() - 1;
    while (last > first && isTold(last))
        --last;
    if (first < entries.size() &&
        (entries[first].id != lines[first].id || entries[last].id != lines[last].id))
        return false;
    for (const qsizetype row : std::as_const(told)) {
        // Such a row is new and has no entry yet; the loop below appends it.
        if (row >= entries.size())
            continue;
        if (same(entries[row], lines[row]))
            entries[row].id = lines[row].id;
        else
            put(draft, row);
    }
    while (entries.size() < lines.size()) {
        entries.append(entryOf(draft, lines[entries.size()]));
        add(entries.last(), 1);
    }
    return true;
}

void RunningSums::changed(qsizetype row) {
    if (changes != Changes::told)
        return;
    told.append(row);
    // A row past the end raises the expected count: with 3 lines, changed(3) makes it 4. A change
    // within the lines leaves it alone.
    expected = std::max(expected, row + 1);
}

void RunningSums::removed(qsizetype row) {
    if (changes != Changes::told)
        return;
    if (row < entries.size()) {
        add(entries[row], -1);
        entries.removeAt(row);
    }
    told.removeAll(row);
    // Told rows follow the lines that moved up: rows 1 and 4 become 1 and 3 after removed(2).
    for (qsizetype &each : told)
        if (each > row)
            --each;
    if (row < expected)
        --expected;
}

InvoiceDraft::Sums RunningSums::totals(const InvoiceDraft &draft) {
    const Settings now{draft.kind, draft.treatment, draft.taxPercent, draft.pricesIncludeTax};
    // Also true on the first call, when no settings are held. Stored tax figures and groups depend
    // on these settings, so nothing is reused. The invoice discount is not among them because it
    // is applied afresh below.
    if (settings != now) {
        *this = RunningSums(changes);
        settings = now;
    }
    if (changes == Changes::compared || !syncTold(draft))
        sync(draft);
    told.clear();
    expected = entries.size();
    InvoiceDraft::Sums sums;
    sums.total = total;
    sums.lineDiscounts = lineDiscounts;
    // Capped at the total: a discount of 100 on lines worth 80 counts as 80.
    sums.discount = std::min(draft.discount.of(total), total);
    // The invoice discount is spread over the lines by their totals; each group's part of it is known
    // without the spread only while the lines that carry a total are all of one group.
    qsizetype carrying = ungrouped > 0 ? 1 : 0;
    for (const Group &group : std::as_const(groups))
        if (group.lines > 0)
            ++carrying;
    if (!sums.discount.isZero() && carrying > 1) {
        sums = draft.sums();
        sums.lines.clear();
        return sums;
    }
    // What the spread gives out in all: the last share takes the rounding.
    const Decimal spread =
        sums.discount.isZero() || total.isZero() ? Decimal(0) : Amount::round(sums.discount * total / total);
    Decimal tax = bySaleTax;
    for (const Group &group : std::as_const(groups)) {
        if (group.lines == 0)
            continue;
        // A spread other than zero gets here only when at most one group carries a total, so
        // taking it whole from the base is right. With prices including tax, base 230 and rate 15
        // give 230 * 15 / 115 = 30 tax and 200 net; with prices excluding it, tax is 34.5 and net
        // stays 230.
        const Decimal base = group.base - spread;
        const Decimal divisor = draft.pricesIncludeTax ? Decimal(100) + group.rate : Decimal(100);
        if (!divisor.isZero())
            tax += Amount::round(base * group.rate / divisor);
    }
    sums.tax = tax;
    sums.net = total - spread - (draft.pricesIncludeTax ? tax : Decimal(0));
    return sums;
}

} // namespace kit
