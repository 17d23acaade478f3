// An invoice's files: the lines sheet and reading lines from it, the rendered invoice and receipt, and the
// attachments.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "invoices/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Refuses an oversized file before anything is sent. The check sits in the coroutine body, so the
// refusal is held by the task and reaches whoever awaits it, instead of being thrown from the
// plain function call. The parameters are taken by value because the coroutine must own them while
// it is suspended.
QCoro::Task<S::AttachmentView>
sendAttachment(api::Client client, Operations::AddInvoiceAttachment::Input input, QByteArray file) {
    // A file of exactly the limit still passes. The size has to be read before the bytes are moved
    // into the body below.
    if (file.size() > api::journals::attachmentMaxBytes)
        throw fileTooLarge(api::journals::attachmentMaxBytes);
    input.body = {api::ByteStream::fromData(std::move(file))};
    S::AttachmentView added = co_await okBody(client, &api::Client::addInvoiceAttachment, std::move(input));
    co_return added;
}

// Reads the answer's body stream to its end and gives the bytes as one array. Downloads have their
// own limit, attachmentDownloadMaxBytes, separate from the one sendAttachment applies to uploads.
QCoro::Task<QByteArray> attachmentBytes(api::Client client, Operations::GetInvoiceAttachment::Input input) {
    const Operations::GetInvoiceAttachment::Output output = co_await client.getInvoiceAttachment(input);
    const api::ByteStream stream = output.ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::journals::attachmentDownloadMaxBytes);
    co_return bytes;
}

} // namespace

QCoro::Task<QByteArray> CompanyBooks::invoiceLinesSheet() const {
    Operations::InvoiceLinesSheet::Input input{.path = path(), .query = {fileLanguage()}};
    return askFile(owner->client, &api::Client::invoiceLinesSheet, std::move(input));
}

QCoro::Task<S::InvoiceLinesFile> CompanyBooks::readInvoiceLines(S::InvoiceKind kind, QByteArray file) const {
    Operations::ReadInvoiceLines::Input input{
        .path = path(), .query = {kind}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::readInvoiceLines, std::move(input));
}

// The query is filled by position and takes withoutPrices before the format, the reverse of the
// parameters here.
QCoro::Task<QByteArray> CompanyBooks::invoiceFile(QString invoiceId, S::ReportFormat format,
                                                  bool withoutPrices) const {
    Operations::InvoiceFile::Input input{.path = {openWorkspace.id, path().companyId, std::move(invoiceId)},
                                         .query = {withoutPrices, format, fileLanguage()}};
    return askFile(owner->client, &api::Client::invoiceFile, std::move(input));
}

// The flag for the narrow roll becomes one of two roll values: true sends narrow, false sends
// wide.
QCoro::Task<QByteArray> CompanyBooks::receipt(QString invoiceId, std::optional<Decimal> received, bool isGift,
                                              bool narrow) const {
    Operations::InvoiceReceipt::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId)},
        .query = {decimalText(received), isGift, narrow ? S::ReceiptRoll::narrow : S::ReceiptRoll::wide,
                  fileLanguage()}};
    return askFile(owner->client, &api::Client::invoiceReceipt, std::move(input));
}

QCoro::Task<QList<S::AttachmentView>> CompanyBooks::invoiceAttachments(QString invoiceId) const {
    Operations::ListInvoiceAttachments::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId)}};
    return askOk(owner->client, &api::Client::listInvoiceAttachments, std::move(input));
}

// The input is built here without a body. sendAttachment adds the file once its size has been
// checked, while the file name and the note travel in the query beside it.
QCoro::Task<S::AttachmentView> CompanyBooks::addInvoiceAttachment(QString invoiceId, QByteArray file,
                                                                  std::optional<QString> fileName,
                                                                  std::optional<QString> note) const {
    Operations::AddInvoiceAttachment::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId)},
        .query = {std::move(fileName), std::move(note)}};
    return calling(sendAttachment(owner->client, std::move(input), std::move(file)));
}

// The path has four parts, from the workspace down to the attachment. Both ids are QString, so
// exchanging them would compile and address something else; keep the invoice before the
// attachment.
QCoro::Task<QByteArray> CompanyBooks::invoiceAttachment(QString invoiceId, QString attachmentId) const {
    Operations::GetInvoiceAttachment::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId), std::move(attachmentId)}};
    return calling(attachmentBytes(owner->client, std::move(input)));
}

// Uses the same four-part path as invoiceAttachment, in the same order, and yields no value: a
// caller that shows the attachments has to drop the entry or list them again itself.
QCoro::Task<void> CompanyBooks::removeInvoiceAttachment(QString invoiceId, QString attachmentId) const {
    Operations::RemoveInvoiceAttachment::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(invoiceId), std::move(attachmentId)}};
    return askNoContent(owner->client, &api::Client::removeInvoiceAttachment, std::move(input));
}

} // namespace kit
