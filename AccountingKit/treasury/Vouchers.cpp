// Receipt and payment vouchers: saving, approving, voiding, fetching and stepping, numbering, a voucher's
// file and its cheques' paper, the list with its search, the empty sheet and the import.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "treasury/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Awaiting here, rather than returning the call's own task, is what lets the 32-bit answer be
// widened to the qint64 that callers receive. The client and the input are taken by value so that
// they live in the coroutine's frame while the request is pending.
QCoro::Task<qint64> voucherNumber(api::Client client, Operations::NextVoucherNumber::Input input) {
    const qint32 number = co_await okBody(client, &api::Client::nextVoucherNumber, std::move(input));
    co_return qint64(number);
}

// Everything is taken by value because the request outlives the caller's statement. The query is
// built inside the coroutine, so an exception thrown while converting the number or the page is
// stored in the task and reaches whoever awaits it, instead of leaving vouchers() directly.
QCoro::Task<S::VoucherPage> voucherPage(api::Client client, api::CompanyPath path, S::VoucherKind kind,
                                        VoucherSearch search, qint64 page) {
    // The kind is the one criterion every request carries; number, dates, account and text keep
    // the query's defaults unless the search sets them. A search with only `from` therefore sends
    // a start date and no end date.
    Operations::VoucherListQuery query{.kind = kind};
    if (search.number)
        query.number = int32Item("number", *search.number);
    if (search.from)
        query.from = search.from->iso();
    if (search.to)
        query.to = search.to->iso();
    if (search.account)
        query.accountId = search.account->id;
    // An empty text is left out altogether, so it does not travel as a criterion of its own.
    if (!search.text.isEmpty())
        query.text = search.text;
    query.page = int32Item("page", page);
    // The size is fixed for every call, so the same page number of the same search always counts
    // in the same steps.
    query.pageSize = voucherPageSize;
    Operations::ListVouchers::Input input{.path = std::move(path), .query = std::move(query)};
    S::VoucherPage read = co_await okBody(client, &api::Client::listVouchers, std::move(input));
    co_return read;
}

} // namespace

// Without `over` the voucher is created under `kind`; with it, the voucher of that id is updated.
// The update does not send `kind`, so a different kind passed along with `over` has no effect.
QCoro::Task<S::VoucherView> CompanyBooks::save(S::VoucherInput voucher, S::VoucherKind kind,
                                               std::optional<S::VoucherView> over) const {
    if (!over) {
        Operations::CreateVoucher::Input input{.path = path(), .query = {kind}, .body = {std::move(voucher)}};
        return askOk(owner->client, &api::Client::createVoucher, std::move(input));
    }
    // The id and version both come from `over`, the view the edit started from, so the request
    // says which state of the voucher it means to replace.
    Operations::UpdateVoucher::Input input{.path = {openWorkspace.id, path().companyId, over->id},
                                           .body = {{over->version, std::move(voucher)}}};
    return askOk(owner->client, &api::Client::updateVoucher, std::move(input));
}

// Nothing is read again before approving: the version sent is the one in the view passed in, so a
// caller holding an older view sends its older version.
QCoro::Task<S::VoucherView> CompanyBooks::approve(S::VoucherView voucher) const {
    Operations::ApproveVoucher::Input input{.path = {openWorkspace.id, path().companyId, voucher.id},
                                            .body = {{voucher.version}}};
    return askOk(owner->client, &api::Client::approveVoucher, std::move(input));
}

// The reason is forwarded as given, even when empty. Without `on` the reversal date stays unset in
// the request, and no day is substituted here.
QCoro::Task<S::VoucherView> CompanyBooks::voidVoucher(S::VoucherView voucher, QString reason,
                                                      std::optional<Day> on) const {
    S::TreasuryVoid request{.version = voucher.version, .reason = std::move(reason)};
    if (on)
        request.reversalDate = on->iso();
    Operations::VoidVoucher::Input input{.path = {openWorkspace.id, path().companyId, voucher.id},
                                         .body = {std::move(request)}};
    return askOk(owner->client, &api::Client::voidVoucher, std::move(input));
}

QCoro::Task<S::VoucherView> CompanyBooks::voucher(QString voucherId) const {
    Operations::GetVoucher::Input input{.path = {openWorkspace.id, path().companyId, std::move(voucherId)}};
    return askOk(owner->client, &api::Client::getVoucher, std::move(input));
}

// Steps from the voucher `from` within one kind. An absent `from` is passed on as absent; where
// the step then lands is the server's answer, not decided here.
QCoro::Task<S::VoucherView> CompanyBooks::voucher(S::VoucherKind kind, S::TreasuryStep step,
                                                  std::optional<QString> from) const {
    Operations::StepVoucher::Input input{.path = path(), .query = {kind, step, std::move(from)}};
    return askOk(owner->client, &api::Client::stepVoucher, std::move(input));
}

// Goes through voucherNumber() and calling() instead of askOk(), because the answer needs widening
// before it is returned.
QCoro::Task<qint64> CompanyBooks::nextVoucherNumber(S::VoucherKind kind, Day on) const {
    Operations::NextVoucherNumber::Input input{.path = path(), .query = {kind, on.iso()}};
    return calling(voucherNumber(owner->client, std::move(input)));
}

// The caller chooses format and size, but the language always comes from fileLanguage().
QCoro::Task<QByteArray> CompanyBooks::voucherFile(QString voucherId, S::ReportFormat format,
                                                  bool small) const {
    Operations::VoucherFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(voucherId)},
                                         .query = {format, fileLanguage(), small}};
    return askFile(owner->client, &api::Client::voucherFile, std::move(input));
}

// The choices fill the query by position, so their order here has to follow the order of the
// query's fields.
QCoro::Task<QByteArray> CompanyBooks::chequePaper(QString voucherId, ChequeChoices choices) const {
    Operations::PrintCheques::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(voucherId)},
        .query = {choices.onItsDate, choices.firstPayeeOnly, choices.withNotes}};
    return askFile(owner->client, &api::Client::printCheques, std::move(input));
}

// The path is taken now, when the list is asked for, and handed to the coroutine by value with the
// search; the page request does not come back to this object for them.
QCoro::Task<S::VoucherPage> CompanyBooks::vouchers(S::VoucherKind kind, VoucherSearch search,
                                                   qint64 page) const {
    return calling(voucherPage(owner->client, path(), kind, std::move(search), page));
}

QCoro::Task<QByteArray> CompanyBooks::voucherSheet(S::VoucherKind kind) const {
    Operations::VoucherSheet::Input input{.path = path(), .query = {kind, fileLanguage()}};
    return askFile(owner->client, &api::Client::voucherSheet, std::move(input));
}

// The file is sent whole as a byte stream and not parsed here. A check and a real import are the
// same request apart from `checkOnly`, so a check followed by an import sends the file twice.
QCoro::Task<S::ImportResult> CompanyBooks::importVouchers(S::VoucherKind kind, QString branchId,
                                                          QByteArray file, bool checkOnly) const {
    Operations::ImportVouchers::Input input{.path = path(),
                                            .query = {kind, std::move(branchId), checkOnly},
                                            .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importVouchers, std::move(input));
}

} // namespace kit
