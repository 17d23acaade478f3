// Invoices: the list, one invoice and its neighbours, the next number, saving, approval and voiding, profit,
// and the party and item facts for entry. The files and attachments are in InvoiceFiles.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "invoices/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

using drafts::nonEmpty;

// Built inside the call, so that a number or page too large for the query is refused as the call's error.
QCoro::Task<S::InvoicePage> invoicePage(api::Client client, api::CompanyPath path, S::InvoiceKind kind,
                                        InvoiceSearch search, qint64 page) {
    // The kind is the one criterion that is always sent; the others depend on what the search
    // holds.
    Operations::InvoiceListQuery query{.kind = kind};
    // Without a number the field stays unset. With one, int32Item narrows it, and the name passed
    // along says which item was refused: 3000000000 does not fit, since the largest 32-bit value
    // is 2147483647.
    if (search.number)
        query.number = int32Item("number", *search.number);
    // An empty text is left out of the query instead of being sent as an empty criterion; the free
    // text below is treated alike.
    query.reference = nonEmpty(search.reference);
    query.from = isoOf(search.from);
    query.to = isoOf(search.to);
    query.storeId = search.storeId;
    query.accountId = idOf(search.account);
    query.salesmanId = idOf(search.salesman);
    query.paymentMode = search.payment;
    query.status = search.status;
    query.text = nonEmpty(search.text);
    query.page = int32Item("page", page);
    // The page size is fixed by a constant, so a page number means the same stretch of the list
    // for every caller.
    query.pageSize = invoicePageSize;
    Operations::ListInvoices::Input input{.path = std::move(path), .query = std::move(query)};
    S::InvoicePage read = co_await okBody(client, &api::Client::listInvoices, std::move(input));
    co_return read;
}

// Widens the server's 32-bit number to the 64-bit type the books use, which cannot lose anything.
// The conversion needs the awaited value, hence a coroutine of its own.
QCoro::Task<qint64> invoiceNumber(api::Client client, Operations::NextInvoiceNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextInvoiceNumber, std::move(input));
    co_return qint64(number);
}

} // namespace

// The search is moved into the coroutine, which then works on its own copy while the caller may go
// on changing the original.
QCoro::Task<S::InvoicePage> CompanyBooks::invoices(S::InvoiceKind kind, InvoiceSearch search,
                                                   qint64 page) const {
    return calling(invoicePage(owner->client, path(), kind, std::move(search), page));
}

QCoro::Task<S::InvoiceView> CompanyBooks::invoice(QString invoiceId) const {
    Operations::GetInvoice::Input input{.path = {openWorkspace.id, path().companyId, std::move(invoiceId)}};
    return askOk(owner->client, &api::Client::getInvoice, std::move(input));
}

// Finds an invoice by a step of the given kind, not by its id. The starting invoice and the status
// are optional and are passed on as they come, unset ones included.
QCoro::Task<S::InvoiceView> CompanyBooks::invoice(S::InvoiceKind kind, S::InvoiceStep step,
                                                  std::optional<QString> from,
                                                  std::optional<S::InvoiceStatus> status) const {
    Operations::StepInvoice::Input input{.path = path(), .query = {kind, step, std::move(from), status}};
    return askOk(owner->client, &api::Client::stepInvoice, std::move(input));
}

// The day goes along with the kind as ISO text, so a caller whose invoice changes its date should
// ask again.
QCoro::Task<qint64> CompanyBooks::nextInvoiceNumber(S::InvoiceKind kind, Day on) const {
    Operations::NextInvoiceNumber::Input input{.path = path(), .query = {kind, on.iso()}};
    return calling(invoiceNumber(owner->client, std::move(input)));
}

// Creates when there is no view to save over, and updates otherwise. The kind goes only with a
// creation; on an update it is not sent.
QCoro::Task<S::InvoiceView> CompanyBooks::save(S::InvoiceInput invoice, S::InvoiceKind kind,
                                               std::optional<S::InvoiceView> over) const {
    if (!over) {
        Operations::CreateInvoice::Input input{.path = path(), .query = {kind}, .body = {std::move(invoice)}};
        return askOk(owner->client, &api::Client::createInvoice, std::move(input));
    }
    // The id and the version both come from the view, not from the input. Pass the view the edits
    // started from: with one at version 3, the new content is sent as a change to version 3.
    Operations::UpdateInvoice::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                           .body = {{over->version, std::move(invoice)}}};
    return askOk(owner->client, &api::Client::updateInvoice, std::move(input));
}

// Only the id and the version of the view are sent. Changes made to its other fields do not travel
// with the approval and have to be saved first, after which the view returned by save is the one
// to pass.
QCoro::Task<S::InvoiceView> CompanyBooks::approve(S::InvoiceView invoice) const {
    Operations::ApproveInvoice::Input input{.path = {openWorkspace.id, path().companyId, invoice.id},
                                            .body = {{invoice.version}}};
    return askOk(owner->client, &api::Client::approveInvoice, std::move(input));
}

// Sends the version and the reason, with the id in the path. The reason goes as given, and an
// empty one is not stopped here.
QCoro::Task<S::InvoiceView> CompanyBooks::voidInvoice(S::InvoiceView invoice, QString reason) const {
    S::InvoiceVoid request;
    request.version = invoice.version;
    request.reason = std::move(reason);
    Operations::VoidInvoice::Input input{.path = {openWorkspace.id, path().companyId, invoice.id},
                                         .body = {std::move(request)}};
    return askOk(owner->client, &api::Client::voidInvoice, std::move(input));
}

QCoro::Task<S::InvoiceProfit> CompanyBooks::invoiceProfit(QString invoiceId) const {
    Operations::InvoiceProfit::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId)}};
    return askOk(owner->client, &api::Client::invoiceProfit, std::move(input));
}

QCoro::Task<S::InvoiceParty> CompanyBooks::invoiceParty(QString accountId) const {
    Operations::InvoiceParty::Input input{.path = {openWorkspace.id, path().companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::invoiceParty, std::move(input));
}

// The query is filled by position in another order than the parameters: store, day, code,
// customer, without. Four of the five are optional texts, so a slip in the order would compile and
// send a store as a code.
QCoro::Task<S::InvoiceItem> CompanyBooks::invoiceItem(QString itemId, std::optional<QString> code,
                                                      std::optional<QString> store, Day date,
                                                      std::optional<QString> customer,
                                                      std::optional<QString> without) const {
    Operations::InvoiceItem::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(itemId)},
        .query = {std::move(store), date.iso(), std::move(code), std::move(customer), std::move(without)}};
    return askOk(owner->client, &api::Client::invoiceItem, std::move(input));
}

} // namespace kit
