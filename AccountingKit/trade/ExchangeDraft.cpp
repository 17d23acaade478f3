/*
 * Turns an exchange draft into the record to be sent, and fills a draft from a day or from a saved
 * view. input() checks the customer first, then the salesman, and only then copies the fields, so
 * the two dereferences below the checks find a value. The draft itself stays unchanged.
 */
#include "AccountingKit/trade/ExchangeDraft.h"

#include "AccountingKit/ServerError.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace kit {

namespace {

// Only the item id and the quantity of a line go out, in the draft's order.
QList<S::ExchangeLineInput> inputLines(const QList<S::ExchangeLineView> &lines) {
    QList<S::ExchangeLineInput> sent;
    sent.reserve(lines.size());
    for (const S::ExchangeLineView &line : lines)
        sent.append({line.itemId, line.quantity});
    return sent;
}

} // namespace

ExchangeDraft::ExchangeDraft(const Day &date) : date(date.iso()) {}

ExchangeDraft::ExchangeDraft(const S::ExchangeView &view)
    : date(view.date), number(view.number), customerId(view.customerId), salesmanId(view.salesmanId),
      old(view.old), _new(view._new) {}

S::ExchangeInput ExchangeDraft::input() const {
    if (!customerId)
        throw ServerError(u"invoice.customerRequired"_s);
    if (!salesmanId)
        throw ServerError(u"invoice.salesmanRequired"_s);
    S::ExchangeInput sent;
    sent.date = date;
    sent.customerId = *customerId;
    sent.salesmanId = *salesmanId;
    sent.old = inputLines(old);
    sent._new = inputLines(_new);
    sent.number = number;
    return sent;
}

} // namespace kit
