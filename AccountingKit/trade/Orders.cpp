// Quotations, supplier orders and deliveries: the list, one order and its neighbours, the next number,
// saving, voiding, the printed order and its profit.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "orders/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Builds the query inside the coroutine, so a number or page that does not fit in 32 bits fails
// the task before the request is made.
QCoro::Task<S::OrderPage> orderPage(api::Client client, api::CompanyPath path, S::OrderKind kind,
                                    OrderSearch search, qint64 page) {
    Operations::OrderListQuery query{.kind = kind};
    // An unset number leaves the criterion out, while zero is a value and is sent.
    if (search.number)
        query.number = int32Item("number", *search.number);
    query.from = isoOf(search.from);
    query.to = isoOf(search.to);
    query.accountId = idOf(search.account);
    query.salesmanId = idOf(search.salesman);
    query.isConverted = search.isConverted;
    // Only a text without characters is left out; one made of blanks is sent as typed.
    if (!search.text.isEmpty())
        query.text = search.text;
    query.page = int32Item("page", page);
    // Fixed by a constant, so callers choose the page but not its length.
    query.pageSize = orderPageSize;
    Operations::ListOrders::Input input{.path = std::move(path), .query = std::move(query)};
    S::OrderPage read = co_await okBody(client, &api::Client::listOrders, std::move(input));
    co_return read;
}

// Awaits the 32-bit answer and widens it, so callers hold order numbers in the same 64-bit type
// that a search takes.
QCoro::Task<qint64> orderNumber(api::Client client, Operations::NextOrderNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextOrderNumber, std::move(input));
    co_return qint64(number);
}

} // namespace

// Hands the coroutine its own search, which stays valid however long the request takes.
QCoro::Task<S::OrderPage> CompanyBooks::orders(S::OrderKind kind, OrderSearch search, qint64 page) const {
    return calling(orderPage(owner->client, path(), kind, std::move(search), page));
}

QCoro::Task<S::OrderView> CompanyBooks::order(QString orderId) const {
    Operations::GetOrder::Input input{.path = {openWorkspace.id, path().companyId, std::move(orderId)}};
    return askOk(owner->client, &api::Client::getOrder, std::move(input));
}

// Moves through the orders of one kind with the same step type the invoices use. The starting
// order is optional, and unlike the invoice step this one takes no status.
QCoro::Task<S::OrderView> CompanyBooks::order(S::OrderKind kind, S::InvoiceStep step,
                                              std::optional<QString> from) const {
    Operations::StepOrder::Input input{.path = path(), .query = {kind, step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepOrder, std::move(input));
}

// Asks for a number by kind and day; the answer is only read here, and nothing in this call puts
// it into an order.
QCoro::Task<qint64> CompanyBooks::nextOrderNumber(S::OrderKind kind, Day on) const {
    Operations::NextOrderNumber::Input input{.path = path(), .query = {kind, on.iso()}};
    return calling(orderNumber(owner->client, std::move(input)));
}

// Without a view the order is created under the given kind. With one, its id selects the order to
// update and the kind is not sent.
QCoro::Task<S::OrderView> CompanyBooks::save(S::OrderInput order, S::OrderKind kind,
                                             std::optional<S::OrderView> over) const {
    if (!over) {
        Operations::CreateOrder::Input input{.path = path(), .query = {kind}, .body = {std::move(order)}};
        return askOk(owner->client, &api::Client::createOrder, std::move(input));
    }
    // The version is that of the view passed in, so after a successful save the returned view must
    // replace the old one before the next save.
    Operations::UpdateOrder::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                         .body = {{over->version, std::move(order)}}};
    return askOk(owner->client, &api::Client::updateOrder, std::move(input));
}

// Uses the same request record as voiding an invoice: a version and a reason. From the order
// itself only the id and the version are taken, so unsaved edits in it have no effect.
QCoro::Task<S::OrderView> CompanyBooks::voidOrder(S::OrderView order, QString reason) const {
    S::InvoiceVoid request;
    request.version = order.version;
    request.reason = std::move(reason);
    Operations::VoidOrder::Input input{.path = {openWorkspace.id, path().companyId, order.id},
                                       .body = {std::move(request)}};
    return askOk(owner->client, &api::Client::voidOrder, std::move(input));
}

// The query is positional and begins with withoutCodes, although the format comes first among the
// parameters.
QCoro::Task<QByteArray> CompanyBooks::orderFile(QString orderId, S::ReportFormat format,
                                                bool withoutCodes) const {
    Operations::OrderFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(orderId)},
                                       .query = {withoutCodes, format, fileLanguage()}};
    return askFile(owner->client, &api::Client::orderFile, std::move(input));
}

// The profit has the same record type as an invoice's, so one display can serve both.
QCoro::Task<S::InvoiceProfit> CompanyBooks::orderProfit(QString orderId) const {
    Operations::OrderProfit::Input input{.path = {openWorkspace.id, path().companyId, std::move(orderId)}};
    return askOk(owner->client, &api::Client::orderProfit, std::move(input));
}

} // namespace kit
