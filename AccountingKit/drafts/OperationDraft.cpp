/*
 * Turns the cheque operation being edited into the record that is sent, and a saved operation back
 * into an editable draft. The free functions map kinds of work to the server's kinds and tell
 * which work needs a counter account and which cheque states can be picked for it. add() puts
 * picked cheques on lines, and input() runs the checks and then builds the record. A clearing
 * deposit has no work of its own: it is held as the deposit work plus the `clears` flag, which the
 * view constructor sets and input() reads.
 */
#include "AccountingKit/drafts/OperationDraft.h"

#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

S::OperationKind operationKind(ChequeWork work) {
    switch (work) {
    case ChequeWork::deposit:
        return S::OperationKind::deposit;
    case ChequeWork::endorsement:
        return S::OperationKind::endorsement;
    case ChequeWork::_return:
        return S::OperationKind::_return;
    case ChequeWork::collection:
        return S::OperationKind::collection;
    case ChequeWork::stop:
        return S::OperationKind::stop;
    }
    // Reached only by a value outside the enumerators, so that the function still returns
    // something defined.
    return S::OperationKind::deposit;
}

// The mapping loses the difference between the two deposits, so a caller that needs it must look
// at the kind itself.
ChequeWork chequeWork(S::OperationKind kind) {
    switch (kind) {
    case S::OperationKind::deposit:
    case S::OperationKind::clearingDeposit:
        return ChequeWork::deposit;
    case S::OperationKind::collection:
        return ChequeWork::collection;
    case S::OperationKind::_return:
        return ChequeWork::_return;
    case S::OperationKind::endorsement:
        return ChequeWork::endorsement;
    case S::OperationKind::stop:
        return ChequeWork::stop;
    }
    return ChequeWork::deposit;
}

bool needsAccount(ChequeWork work) {
    return work == ChequeWork::deposit || work == ChequeWork::endorsement;
}

bool hasDirections(ChequeWork work) {
    return !needsAccount(work);
}

// A collection, for example, picks received cheques that are under collection but issued ones that
// are open. Work without a case of its own leaves the switch and gets open cheques, whatever the
// direction.
QList<S::ChequeState> chequeStates(ChequeWork work, S::ChequeDirection direction) {
    using State = S::ChequeState;
    const bool received = direction == S::ChequeDirection::received;
    switch (work) {
    case ChequeWork::_return:
        if (received)
            return {State::underCollection, State::collected, State::endorsed};
        return {State::collected};
    case ChequeWork::collection:
        return {received ? State::underCollection : State::open};
    case ChequeWork::deposit:
    case ChequeWork::endorsement:
    case ChequeWork::stop:
        break;
    }
    return {State::open};
}

OperationDraft::OperationDraft(ChequeWork work, std::optional<Day> date, QString branchId)
    : work(work), date(std::move(date)), branchId(std::move(branchId)), requestId(drafts::newRequestId()) {}

OperationDraft::OperationDraft(const S::OperationView &view, const QList<S::AccountInfo> &accounts,
                               const QList<S::CostCentreInfo> &costCentres)
    : OperationDraft(chequeWork(view.kind), Day::fromIso(view.date), view.branchId) {
    // Taken from the view's kind because the work no longer tells a clearing deposit from a plain
    // one.
    clears = view.kind == S::OperationKind::clearingDeposit;
    direction = view.direction;
    costCentre = drafts::withId(costCentres, view.costCentreId);
    account = drafts::accountOf(view.account, accounts);
    notes = view.notes.value_or(QString());
    // The delegated constructor leaves one empty line, which would otherwise stand before the
    // saved ones.
    lines.clear();
    for (const S::OperationLineView &saved : view.lines)
        lines.append(Line{saved.cheque, saved.note.value_or(QString())});
}

Decimal OperationDraft::total() const {
    Decimal sum;
    for (const Line &line : lines)
        if (line.cheque)
            sum += Amount::api(line.cheque->amount);
    return sum;
}

bool OperationDraft::isEmpty() const {
    // Date, branch, cost centre and direction do not count. A draft with no lines at all passes
    // the line test too.
    return !account && notes.isEmpty() &&
           std::all_of(lines.begin(), lines.end(), [](const Line &line) { return line.isEmpty(); });
}

bool OperationDraft::has(const QString &chequeId) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line &line) { return line.cheque && line.cheque->id == chequeId; });
}

void OperationDraft::add(const QList<S::ChequeView> &cheques) {
    // A line with a note but no cheque is not empty, so it stays.
    lines.removeIf([](const Line &line) { return line.isEmpty(); });
    QList<Line> added;
    for (const S::ChequeView &cheque : cheques)
        if (!has(cheque.id))
            added.append(Line{cheque, QString()});
    lines.append(added);
    if (lines.isEmpty())
        lines.append(Line());
}

S::OperationInput OperationDraft::input() const {
    if (!date)
        throw ServerError(u"client.dateInvalid"_s);
    QList<S::OperationLineInput> sent;
    for (const Line &line : lines)
        if (line.cheque)
            sent.append(S::OperationLineInput{line.cheque->id, drafts::typedOrAbsent(line.note)});
    // The checks run in the order date, account, cheques, and the first failure is the one
    // reported. Once past this one, `account` is set whenever the work needs it, which the
    // dereference below relies on.
    if (needsAccount(work) && !account)
        throw ServerError(work == ChequeWork::deposit ? u"client.bankRequired"_s
                                                      : u"cheque.endorseeRequired"_s);
    if (sent.isEmpty())
        throw ServerError(u"cheque.none"_s);

    S::OperationInput input;
    // Only a deposit clears: a return or a stop marked so stays what it is.
    input.kind =
        clears && work == ChequeWork::deposit ? S::OperationKind::clearingDeposit : operationKind(work);
    input.date = date->iso();
    input.branchId = branchId;
    input.lines = std::move(sent);
    // An account left over from other work is not sent: one picked for a deposit stays out once
    // the work is changed to a stop.
    if (needsAccount(work))
        input.accountId = account->id;
    input.notes = drafts::typedOrAbsent(notes);
    if (costCentre)
        input.costCentreId = costCentre->id;
    input.clientRequestId = requestId;
    return input;
}

} // namespace kit
