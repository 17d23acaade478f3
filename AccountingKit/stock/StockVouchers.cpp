// Stock vouchers: the list of a kind, one voucher, its neighbours and next number, saving and voiding,
// the blank sheet, lines read from a file and a voucher as a file.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "stock/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// The voucher list asks for pages of this many rows.
constexpr qint32 stockVoucherPageSize = 100;

// Turns the search into query fields and leaves each unset criterion out. The arguments are held
// by value, so the request can be built from them without relying on the caller's copies.
QCoro::Task<S::StockVoucherPage> listedVouchers(api::Client client, api::CompanyPath path,
                                                S::StockVoucherKind kind, StockVoucherSearch search,
                                                qint64 page) {
    // A number or page past 32 bits is refused before sending, never narrowed.
    Operations::ListStockVouchers::Input input{.path = std::move(path)};
    input.query.kind = kind;
    if (search.number)
        input.query.number = int32Item("number", *search.number);
    if (search.from)
        input.query.from = search.from->iso();
    if (search.to)
        input.query.to = search.to->iso();
    input.query.storeId = search.storeId;
    // The search holds an account as a record, but only its id goes into the query.
    if (search.account)
        input.query.accountId = search.account->id;
    // The text is a plain string, not an optional, so emptiness stands for not set.
    if (!search.text.isEmpty())
        input.query.text = search.text;
    input.query.page = int32Item("page", page);
    // The size is fixed, so a caller picks only the page: at 100 rows a page, 250 vouchers fill
    // three pages, the last with 50.
    input.query.pageSize = stockVoucherPageSize;
    S::StockVoucherPage found = co_await okBody(client, &api::Client::listStockVouchers, std::move(input));
    co_return found;
}

// The reply is a 32-bit number, widened without loss to the qint64 the books use. The other
// direction can overflow and goes through int32Item, as in listedVouchers.
QCoro::Task<qint64> nextNumber(api::Client client, Operations::NextStockVoucherNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextStockVoucherNumber, std::move(input));
    co_return qint64(number);
}

} // namespace

QCoro::Task<S::StockVoucherPage> CompanyBooks::stockVouchers(S::StockVoucherKind kind,
                                                             StockVoucherSearch search, qint64 page) const {
    return calling(listedVouchers(owner->client, path(), kind, std::move(search), page));
}

QCoro::Task<S::StockVoucherView> CompanyBooks::stockVoucher(QString voucherId) const {
    Operations::GetStockVoucher::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(voucherId)}};
    return askOk(owner->client, &api::Client::getStockVoucher, std::move(input));
}

QCoro::Task<S::StockVoucherView> CompanyBooks::stockVoucher(S::StockVoucherKind kind, S::StockStep step,
                                                            std::optional<QString> from) const {
    // The kind goes along on each step, as `from` may be absent and then there is no voucher to
    // tell it by.
    Operations::StepStockVoucher::Input input{.path = path(), .query = {kind, step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepStockVoucher, std::move(input));
}

QCoro::Task<qint64> CompanyBooks::nextStockNumber(S::StockVoucherKind kind, Day on) const {
    // The number is asked for a kind and a day together, so ask again when either of them changes.
    Operations::NextStockVoucherNumber::Input input{.path = path(), .query = {kind, on.iso()}};
    return calling(nextNumber(owner->client, std::move(input)));
}

// `kind` matters only for a new voucher: with `over` given it is not sent, and the voucher is
// addressed by its id.
QCoro::Task<S::StockVoucherView> CompanyBooks::save(S::StockVoucherInput voucher, S::StockVoucherKind kind,
                                                    std::optional<S::StockVoucherView> over) const {
    if (!over) {
        Operations::CreateStockVoucher::Input input{
            .path = path(), .query = {kind}, .body = {std::move(voucher)}};
        return askOk(owner->client, &api::Client::createStockVoucher, std::move(input));
    }
    // The version is the one in `over`, not read afresh, so pass the view the edit began with, not
    // merely one with the right id.
    Operations::UpdateStockVoucher::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                                .body = {{over->version, std::move(voucher)}}};
    return askOk(owner->client, &api::Client::updateStockVoucher, std::move(input));
}

QCoro::Task<S::StockVoucherView> CompanyBooks::voidStock(S::StockVoucherView voucher, QString reason) const {
    // Voiding takes the id and the version from one view, as an update does, so a voucher known
    // only by its id has to be read with stockVoucher first.
    Operations::VoidStockVoucher::Input input{.path = {openWorkspace.id, path().companyId, voucher.id},
                                              .body = {{voucher.version, std::move(reason)}}};
    return askOk(owner->client, &api::Client::voidStockVoucher, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::stockSheet(S::StockVoucherKind kind) const {
    Operations::StockSheet::Input input{.path = path(), .query = {kind, fileLanguage()}};
    return askFile(owner->client, &api::Client::stockSheet, std::move(input));
}

QCoro::Task<S::StockLinesFile> CompanyBooks::readStockLines(QByteArray file) const {
    // Neither a voucher nor a kind is sent: the lines come back to the caller, and putting them
    // into a voucher goes through save.
    Operations::ReadStockLines::Input input{.path = path(),
                                            .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readStockLines, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::stockVoucherFile(QString voucherId, S::ReportFormat format) const {
    // The voucher is named by id alone, with no version, so the file does not depend on the view
    // the caller holds.
    Operations::StockVoucherFile::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(voucherId)},
        .query = {format, fileLanguage()}};
    return askFile(owner->client, &api::Client::stockVoucherFile, std::move(input));
}

} // namespace kit
