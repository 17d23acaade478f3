// The list of stock vouchers of one kind.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "stock/Operations.h"

namespace kit {

namespace S = Components::Schemas;

QCoro::Task<S::StockVoucherPage> CompanyBooks::stockVouchers(S::StockVoucherKind kind,
                                                             StockVoucherSearch search, qint32 page) const {
    // A number past 32 bits fails the call, as a refusal would, rather than the caller.
    Operations::ListStockVouchers::Input input{.path = path()};
    input.query.kind = kind;
    if (search.number)
        input.query.number = int32Item("number", *search.number);
    if (search.from)
        input.query.from = search.from->iso();
    if (search.to)
        input.query.to = search.to->iso();
    input.query.storeId = search.storeId;
    if (search.account)
        input.query.accountId = search.account->id;
    if (!search.text.isEmpty())
        input.query.text = search.text;
    input.query.page = page;
    QCoro::Task<S::StockVoucherPage> call =
        askOk(owner->client, &api::Client::listStockVouchers, std::move(input));
    S::StockVoucherPage found = co_await std::move(call);
    co_return found;
}

} // namespace kit
