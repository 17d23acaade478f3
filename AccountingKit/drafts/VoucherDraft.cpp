/*
 * Loads a saved receipt or payment voucher into an editable draft and turns a draft into the
 * record to send. The totals typed in the header are kept apart from the sums of the cheques and
 * lines, and input() compares them instead of correcting either. The isCompound flag decides
 * whether the party side comes from the lines or from the single party, both when loading and when
 * sending. Blank cheques and lines may stay in the draft, as they add zero to the sums and are
 * skipped on sending.
 */
#include "AccountingKit/drafts/VoucherDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

VoucherDraft::VoucherDraft(S::VoucherKind kind, std::optional<Day> date, QString branchId)
    : kind(kind), date(std::move(date)), branchId(std::move(branchId)), requestId(drafts::newRequestId()) {}

VoucherDraft::VoucherDraft(const S::VoucherView &view, const QList<S::AccountInfo> &accounts,
                           const QList<S::CostCentreInfo> &costCentres)
    : VoucherDraft(view.kind, Day::fromIso(view.date), view.branchId) {
    partyBranchId = view.partyBranchId;
    manualNumber = view.manualNumber.value_or(QString());
    paidTo = view.paidTo.value_or(QString());
    notes = view.notes.value_or(QString());
    costCentre = drafts::withId(costCentres, view.costCentreId);
    party = drafts::accountOf(view.party, accounts);
    cashAccount = drafts::accountOf(view.cashAccount, accounts);
    otherAccount = drafts::accountOf(view.otherAccount, accounts);
    collector = drafts::accountOf(view.collector, accounts);
    total = Amount::api(view.total);
    cash = Amount::api(view.cashAmount);
    other = Amount::api(view.otherAmount);
    // The saved header figure, not a sum of the cheques below; input() requires the two to agree.
    chequesValue = Amount::api(view.chequesAmount);
    // A percentage that was not typed stays unset, so that input() doesn't send it back as if the
    // user had entered it.
    if (view.isCommissionTyped)
        commissionPercent = Amount::api(view.commissionPercent);
    // Must be set before the cheques are read, because it decides whether they get a payee.
    isCompound = !view.lines.isEmpty();
    // The starting blank cheque is removed only when saved ones replace it, so a voucher without
    // cheques still has a row to fill in. The lines below are treated the same way.
    if (!view.cheques.isEmpty())
        cheques.clear();
    for (const S::ChequeView &saved : view.cheques) {
        Cheque cheque;
        // Keeps the saved cheque's identity, which input() sends back; a cheque added in the draft
        // has no id.
        cheque.id = saved.id;
        cheque.date = Day::fromIso(saved.dueDate);
        cheque.number = saved.number;
        cheque.amount = Amount::api(saved.amount);
        cheque.drawnOn = saved.drawnOn.value_or(QString());
        cheque.drawer = saved.drawer.value_or(QString());
        if (kind == S::VoucherKind::payment)
            cheque.bank = drafts::accountOf(saved.bank, accounts);
        if (isCompound)
            cheque.payee = drafts::accountOf(saved.party, accounts);
        cheques.append(cheque);
    }
    if (isCompound)
        lines.clear();
    for (const S::VoucherLineView &saved : view.lines)
        lines.append(Line{Amount::api(saved.amount), drafts::accountOf(saved.account, accounts),
                          saved.notes.value_or(QString()), drafts::withId(costCentres, saved.costCentreId)});
}

Decimal VoucherDraft::chequesTotal() const {
    return drafts::sumOf(cheques, &Cheque::amount);
}

Decimal VoucherDraft::linesTotal() const {
    return drafts::sumOf(lines, &Line::amount);
}

// Date, branch, cost centre, commission and the cash and other accounts don't count as content.
// Lines are looked at even when the voucher is not compound.
bool VoucherDraft::isEmpty() const {
    if (party || !total.isZero() || !cash.isZero() || !other.isZero() || !chequesValue.isZero() ||
        !manualNumber.isEmpty() || !paidTo.isEmpty() || !notes.isEmpty() || collector)
        return false;
    for (const Cheque &cheque : cheques)
        if (!cheque.isEmpty())
            return false;
    for (const Line &line : lines)
        if (!line.isEmpty())
            return false;
    return true;
}

S::VoucherInput VoucherDraft::input(bool allowRepeatedCheques) const {
    const Decimal zero;
    if (!date)
        throw ServerError(u"client.dateInvalid"_s);
    QList<S::VoucherLineInput> lineInputs;
    if (isCompound)
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line &line = lines[i];
            // A line is blank only when all its fields are at their defaults, so one holding just
            // a note goes on to the account check and is refused.
            if (line.isEmpty())
                continue;
            if (!line.account)
                throw ServerError(u"client.lineAccount"_s, drafts::lineArgument(i));
            if (!(line.amount > zero))
                throw ServerError(u"client.voucherLineAmount"_s, drafts::lineArgument(i));
            lineInputs.append(
                S::VoucherLineInput{line.account->id, Amount::api(line.amount), drafts::nonEmpty(line.notes),
                                    line.costCentre ? std::optional(line.costCentre->id) : std::nullopt});
        }
    QString partyId;
    // A compound voucher needs at least one filled line and ignores `party`; a simple one needs
    // `party` and ignores the lines.
    if (isCompound ? lineInputs.isEmpty() : !party)
        throw ServerError(u"client.partyRequired"_s);
    partyId = isCompound ? lineInputs.first().accountId : party->id;
    if (!(total > zero))
        throw ServerError(u"treasury.amountInvalid"_s);
    // An account is demanded only for an amount above zero. This check and the next are what allow
    // the accounts to be read without a test further down.
    if (cash > zero && !cashAccount)
        throw ServerError(u"treasury.cashAccountRequired"_s);
    if (other > zero && !otherAccount)
        throw ServerError(u"treasury.otherAccountRequired"_s);

    QList<S::ChequeInput> chequeInputs;
    for (qsizetype i = 0; i < cheques.size(); ++i) {
        const Cheque &cheque = cheques[i];
        if (cheque.isEmpty())
            continue;
        // The trimmed number is used for the check, the error arguments and the record, so a
        // number with nothing left after trimming counts as missing.
        const QString chequeNumber = drafts::trimmedSpaces(cheque.number);
        if (!cheque.date || chequeNumber.isEmpty() || !(cheque.amount > zero))
            throw ServerError(u"client.chequeIncomplete"_s, drafts::lineArgument(i));
        // The two kinds name the bank differently: a payment needs one of the `bank` accounts, a
        // receipt the typed `drawnOn`.
        if (kind == S::VoucherKind::payment && !cheque.bank)
            throw ServerError(u"cheque.bankRequired"_s, {{u"cheque"_s, chequeNumber}});
        if (kind == S::VoucherKind::receipt && drafts::isBlank(cheque.drawnOn))
            throw ServerError(u"cheque.drawnOnRequired"_s, {{u"cheque"_s, chequeNumber}});
        S::ChequeInput in;
        in.number = chequeNumber;
        in.dueDate = cheque.date->iso();
        in.amount = Amount::api(cheque.amount);
        in.drawnOn = drafts::nonEmpty(cheque.drawnOn);
        in.drawer = drafts::nonEmpty(cheque.drawer);
        if (cheque.bank)
            in.bankAccountId = cheque.bank->id;
        in.id = cheque.id;
        // A payee left over from a compound voucher is not sent once the voucher is simple.
        if (isCompound && cheque.payee)
            in.payeeAccountId = cheque.payee->id;
        chequeInputs.append(in);
    }
    // Also runs without any filled cheque, so a header value of 50 with blank rows is refused as
    // 50 against 0.
    if (chequesTotal() != chequesValue)
        throw ServerError(u"client.chequesMismatch"_s, {{u"value"_s, Amount::show(chequesValue)},
                                                        {u"total"_s, Amount::show(chequesTotal())}});
    // The comparison is exact: lines of 60 and 39.999 don't match a total of 100. On a simple
    // voucher leftover lines are not compared.
    if (isCompound && linesTotal() != total)
        throw ServerError(u"treasury.linesMismatch"_s,
                          {{u"total"_s, Amount::show(total)}, {u"parts"_s, Amount::show(linesTotal())}});
    // The header's cheque value can stand for the cheques here because it has just been matched
    // with their sum. Cash 40, other 10 and cheques 50 settle a total of 100.
    const Decimal parts = cash + other + chequesValue;
    if (parts != total)
        throw ServerError(u"treasury.totalMismatch"_s,
                          {{u"total"_s, Amount::show(total)}, {u"parts"_s, Amount::show(parts)}});

    S::VoucherInput in;
    in.date = date->iso();
    in.branchId = branchId;
    in.partyAccountId = partyId;
    in.total = Amount::api(total);
    in.cashAmount = Amount::api(cash);
    // An account chosen beside a zero amount is left out.
    if (cash > zero)
        in.cashAccountId = cashAccount->id;
    in.otherAmount = Amount::api(other);
    if (other > zero)
        in.otherAccountId = otherAccount->id;
    in.cheques = chequeInputs;
    in.manualNumber = drafts::typedOrAbsent(manualNumber);
    in.paidTo = drafts::typedOrAbsent(paidTo);
    in.notes = drafts::typedOrAbsent(notes);
    if (costCentre)
        in.costCentreId = costCentre->id;
    in.clientRequestId = requestId;
    in.allowRepeatedCheques = allowRepeatedCheques;
    // The percentage travels only with a collector; without one, a typed percentage stays in the
    // draft and is not sent.
    if (collector) {
        in.collectorId = collector->id;
        if (commissionPercent)
            in.commissionPercent = Amount::api(*commissionPercent);
    }
    // Lines and the party's branch exclude each other in the record, whatever the draft still
    // holds for the other form.
    if (isCompound)
        in.lines = lineInputs;
    else
        in.partyBranchId = partyBranchId;
    return in;
}

} // namespace kit
