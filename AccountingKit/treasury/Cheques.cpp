// The cheque register (a page, the whole register, its file), the month view and a cheque's history, and the
// voucher authors the register offers. Cheque operations are in ChequeOperations.cpp.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/ledger/Calls.h"
#include "cheques/Operations.h"
#include "treasury/Operations.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace S = Components::Schemas;

namespace {

// The one place where a search becomes a query. The list, the whole register and the register's
// file go through it, so a new filter set here applies to all three.
Operations::ChequeSearchQuery searchQuery(const ChequeSearch &search) {
    Operations::ChequeSearchQuery query;
    query.direction = search.direction;
    query.state = search.state;
    query.dueFrom = isoOf(search.from);
    query.dueTo = isoOf(search.to);
    query.accountId = idOf(search.account);
    query.bankId = idOf(search.bank);
    // An empty number or drawer stays unset, so that it does not become a search for an empty
    // value.
    if (!search.number.isEmpty())
        query.number = search.number;
    query.amountFrom = decimalText(search.amountFrom);
    query.amountTo = decimalText(search.amountTo);
    if (!search.drawer.isEmpty())
        query.drawer = search.drawer;
    if (search.voucherNumber)
        query.voucherNumber = int32Item("voucherNumber", *search.voucherNumber);
    query.voucherFrom = isoOf(search.voucherFrom);
    query.voucherTo = isoOf(search.voucherTo);
    query.branchId = search.branchId;
    query.costCentreId = search.costCentreId;
    query.sort = search.sort;
    query.userId = search.userId;
    query.collectorId = search.collectorId;
    return query;
}

// Fetches a single page for both chequePage and wholeRegister. The search is taken by value, so it
// lives in this coroutine's frame and does not depend on the caller's copy.
QCoro::Task<S::ChequePage> onePage(api::Client client, api::CompanyPath path, ChequeSearch search,
                                   qint64 page, qint64 size) {
    Operations::ListCheques::Input input{
        .path = std::move(path),
        .query = {searchQuery(search), int32Item("page", page), int32Item("pageSize", size)}};
    S::ChequePage read = co_await okBody(client, &api::Client::listCheques, std::move(input));
    co_return read;
}

// The count the server gives, not the size of a page, ends the register: a server that pages by fewer rows
// than asked is read to its end. Only cheques not seen before count toward it, and a page that brings none
// (a server that ignores the page number) ends the read as incomplete rather than short.
QCoro::Task<QList<S::ChequeView>> wholeRegister(api::Client client, api::CompanyPath path,
                                                ChequeSearch search) {
    QList<S::ChequeView> found;
    QSet<QString> seen;
    // Pages count from 1 and the last allowed page is read too. With a total of 250 and 100 rows
    // per page the loop ends on the third page; if the server gives only 50 at a time, it ends on
    // the fifth.
    for (qint32 page = 1; page <= chequeRegisterMostPages; ++page) {
        // Client, path and search are copied for each request and not moved, because the next
        // round needs them again. The pages are awaited one after another.
        const S::ChequePage read = co_await onePage(client, path, search, page, chequeRegisterPageSize);
        const qsizetype before = found.size();
        for (const S::ChequeView &cheque : read.items) {
            // When the register changes between two requests, a cheque may slide onto the next
            // page and arrive twice; it is kept once, at its first place.
            if (seen.contains(cheque.id))
                continue;
            seen.insert(cheque.id);
            found.append(cheque);
        }
        // Has to come before the check for new cheques: an empty register brings nothing new on
        // its first page, yet it is a complete answer and not an error.
        if (read.items.isEmpty() || found.size() >= read.totalCount)
            co_return found;
        // If page 2 repeats the 100 cheques of page 1 while the total is 250, this throws with
        // count 100 and total 250 instead of asking for the same rows up to the last allowed page.
        if (found.size() == before)
            throw ServerError(u"client.chequesIncomplete"_s,
                              {{u"count"_s, QString::number(found.size())},
                               {u"total"_s, QString::number(read.totalCount)}});
    }
    // Reached when the last allowed page still brought new cheques but not the total. The count
    // reported is the limit, pages times page size, not the number found; one factor is widened
    // first so that the product is computed in 64 bits.
    throw ServerError(
        u"client.chequesTooMany"_s,
        {{u"count"_s, QString::number(qint64(chequeRegisterMostPages) * chequeRegisterPageSize)}});
}

// The file comes from a single request without page numbers, so the page limit of wholeRegister
// plays no part in it.
QCoro::Task<QByteArray> registerFile(api::Client client, api::CompanyPath path, ChequeSearch search,
                                     S::ReportFormat format) {
    Operations::ChequesFile::Input input{.path = std::move(path),
                                         .query = {searchQuery(search), format, fileLanguage()}};
    QByteArray bytes = co_await fileBytes(client, &api::Client::chequesFile, std::move(input));
    co_return bytes;
}

// Year and month go through int32Item under their own names; no range, such as 1 to 12, is checked
// in this function.
QCoro::Task<S::ChequeMonth> readMonth(api::Client client, api::CompanyPath path, qint64 year, qint64 month) {
    Operations::ChequeMonth::Input input{.path = std::move(path),
                                         .query = {int32Item("year", year), int32Item("month", month)}};
    S::ChequeMonth read = co_await okBody(client, &api::Client::chequeMonth, std::move(input));
    co_return read;
}

QCoro::Task<QByteArray> monthFile(api::Client client, api::CompanyPath path, qint64 year, qint64 month,
                                  S::ReportFormat format) {
    // The inner braces group year and month as one part of the query, with format and language
    // beside it, whereas the month view sends just the pair.
    Operations::ChequeMonthFile::Input input{
        .path = std::move(path),
        .query = {{int32Item("year", year), int32Item("month", month)}, format, fileLanguage()}};
    QByteArray bytes = co_await fileBytes(client, &api::Client::chequeMonthFile, std::move(input));
    co_return bytes;
}

} // namespace

// One request for one page: the rows come as the server sent them, without the removal of repeats
// that `cheques` does.
QCoro::Task<S::ChequePage> CompanyBooks::chequePage(ChequeSearch search, qint64 page, qint64 size) const {
    return calling(onePage(owner->client, path(), std::move(search), page, size));
}

// Holds the whole result in memory and may take many requests; a view that shows one page at a
// time should use chequePage.
QCoro::Task<QList<S::ChequeView>> CompanyBooks::cheques(ChequeSearch search) const {
    return calling(wholeRegister(owner->client, path(), std::move(search)));
}

QCoro::Task<QByteArray> CompanyBooks::chequesFile(ChequeSearch search, S::ReportFormat format) const {
    return calling(registerFile(owner->client, path(), std::move(search), format));
}

QCoro::Task<S::ChequeMonth> CompanyBooks::chequeMonth(qint64 year, qint64 month) const {
    return calling(readMonth(owner->client, path(), year, month));
}

QCoro::Task<QByteArray> CompanyBooks::chequeMonthFile(qint64 year, qint64 month,
                                                      S::ReportFormat format) const {
    return calling(monthFile(owner->client, path(), year, month, format));
}

// Needs no coroutine of its own: there is no number to convert and the reply is returned as it is.
QCoro::Task<S::ChequeHistory> CompanyBooks::history(QString chequeId) const {
    Operations::ChequeHistory::Input input{.path = {openWorkspace.id, path().companyId, std::move(chequeId)}};
    return askOk(owner->client, &api::Client::chequeHistory, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::historyFile(QString chequeId, S::ReportFormat format) const {
    Operations::ChequeHistoryFile::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(chequeId)}, .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::chequeHistoryFile, std::move(input));
}

// Sends only the company's path, so the authors do not depend on the current search. A chosen
// author reaches the register through the search's `userId`.
QCoro::Task<QList<S::VoucherAuthor>> CompanyBooks::voucherAuthors() const {
    Operations::VoucherAuthors::Input input{.path = path()};
    return askOk(owner->client, &api::Client::voucherAuthors, std::move(input));
}

} // namespace kit
