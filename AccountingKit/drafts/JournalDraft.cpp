/*
 * Keeps an editable journal entry and turns it into the record to be sent. A draft starts blank,
 * from a saved entry or as a copy of another draft, and each of these routes runs through the
 * first constructor, which gives it a new request id. The setters then edit lines by index, and
 * the totals are summed from the lines on demand. Checks wait until input(), which throws a
 * ServerError at the first failure and leaves the draft unchanged.
 */
#include "AccountingKit/drafts/JournalDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

// A line's own branch does not count: a line with nothing but a branch is still empty, so input()
// drops it.
bool JournalDraft::Line::isEmpty() const {
    return !account && description.isEmpty() && debit.isZero() && credit.isZero() && !costCentre;
}

JournalDraft::JournalDraft(std::optional<Day> date, QString branchId)
    : date(std::move(date)), branchId(std::move(branchId)), requestId(drafts::newRequestId()) {}

JournalDraft::JournalDraft(const S::JournalView &view, const QList<S::AccountInfo> &accounts,
                           const QList<S::CostCentreInfo> &costCentres)
    : JournalDraft(Day::fromIso(view.date), view.branchId) {
    description = view.description.value_or(QString());
    kind = view.kind;
    lines.clear();
    for (const S::JournalLineView &saved : view.lines) {
        Line line;
        line.account = drafts::accountOf(
            S::AccountName{saved.accountId, saved.accountCode, saved.accountNameAr, saved.accountNameEn},
            accounts);
        line.description = saved.description.value_or(QString());
        line.debit = Amount::api(saved.baseDebit);
        line.credit = Amount::api(saved.baseCredit);
        line.costCentre = drafts::withId(costCentres, saved.costCentreId);
        // Kept only where it differs from the entry's branch; otherwise the line's branch stays
        // unset.
        if (saved.branchId != view.branchId)
            line.branchId = saved.branchId;
        lines.append(line);
    }
}

// Kind and number are not carried over, and line branches are copied as they stand.
JournalDraft JournalDraft::copied(const Day &on) const {
    JournalDraft copy(on, branchId);
    copy.description = description;
    copy.lines = lines;
    return copy;
}

namespace {

JournalDraft::Line &lineAt(QList<JournalDraft::Line> &lines, qsizetype index) {
    if (index < 0 || index >= lines.size())
        throw std::out_of_range("JournalDraft: no line at that index");
    return lines[index];
}

} // namespace

// Only a nonzero value clears the other side. On a line with credit 50, setting debit 20 leaves 20
// and 0, while setting debit 0 keeps the credit of 50.
void JournalDraft::setDebit(const Decimal &value, qsizetype index) {
    Line &line = lineAt(lines, index);
    line.debit = value;
    if (!value.isZero())
        line.credit = Decimal(0);
}

void JournalDraft::setCredit(const Decimal &value, qsizetype index) {
    Line &line = lineAt(lines, index);
    line.credit = value;
    if (!value.isZero())
        line.debit = Decimal(0);
}

Decimal JournalDraft::debit() const {
    return drafts::sumOf(lines, &Line::debit);
}

Decimal JournalDraft::credit() const {
    return drafts::sumOf(lines, &Line::credit);
}

bool JournalDraft::isEmpty() const {
    if (!description.isEmpty())
        return false;
    for (const Line &line : lines)
        if (!line.isEmpty())
            return false;
    return true;
}

S::JournalInput JournalDraft::input() const {
    if (!date)
        throw ServerError(u"client.dateInvalid"_s);
    QList<S::JournalLineInput> passed;
    // The index counts skipped lines too, so an error points at the line's place in the draft.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (!line.account) {
            if (line.isEmpty())
                continue;
            throw ServerError(u"client.lineAccount"_s, drafts::lineArgument(i));
        }
        // Both sides zero, or both above zero, is refused.
        const Decimal zero;
        const bool debitOnly = line.debit > zero && !(line.credit > zero);
        const bool creditOnly = line.credit > zero && !(line.debit > zero);
        if (!debitOnly && !creditOnly)
            throw ServerError(u"posting.lineAmount"_s, drafts::lineArgument(i));
        S::JournalLineInput in;
        in.accountId = line.account->id;
        in.debit = Amount::api(line.debit);
        in.credit = Amount::api(line.credit);
        in.description = drafts::nonEmpty(line.description);
        in.branchId = line.branchId;
        if (line.costCentre)
            in.costCentreId = line.costCentre->id;
        passed.append(in);
    }
    // Counted after empty lines are dropped, so one filled line among blanks fails here.
    if (passed.size() < 2)
        throw ServerError(u"posting.tooFewLines"_s);
    // These sums run over all lines, yet match the passed ones, since a skipped line has zero on
    // both sides. Debit 100 against credits of 60 and 30 reports a difference of 10.
    const Decimal debits = debit();
    const Decimal credits = credit();
    if (debits != credits)
        throw ServerError(u"posting.unbalanced"_s, {{u"debit"_s, Amount::show(debits)},
                                                    {u"credit"_s, Amount::show(credits)},
                                                    {u"difference"_s, Amount::show(debits - credits)}});
    S::JournalInput in;
    in.number = drafts::wireNumber(number);
    in.date = date->iso();
    in.branchId = branchId;
    in.lines = passed;
    in.description = drafts::nonEmpty(description);
    in.kind = kind;
    in.clientRequestId = requestId;
    return in;
}

} // namespace kit
