// Files attached to journal entries, treasury vouchers, invoices and stock vouchers, each kind through its
// own family of operations, and the company-wide archive search.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ledger/Calls.h"
#include "company/Operations.h"
#include "invoices/Operations.h"
#include "journals/Operations.h"
#include "stock/Operations.h"
#include "treasury/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// The cap given to collectDownload is one byte above the attachment limit, so a file of exactly
// attachmentMaxBytes stays under it, whether or not the cap itself counts as allowed.
constexpr qint64 contentMaxBytes = CompanyBooks::attachmentMaxBytes + 1;

// A pointer to a const client method that takes its input by value. Passing, say,
// &api::Client::listJournalAttachments lets the compiler deduce both Input and Output, so the four
// templates below serve every document kind without naming the types.
template <class Input, class Output> using Method = QCoro::Task<Output> (api::Client::*)(Input) const;

// Works for any operation whose path is workspace, company and document, in that order. The client
// and path are copied into the coroutine, so the references and temporaries of the calling method
// may end before the answer arrives.
template <class Input, class Output>
QCoro::Task<QList<S::AttachmentView>> listed(api::Client client, Method<Input, Output> method,
                                             api::CompanyPath path, QString documentId) {
    // Input is built empty and then filled by field, since its concrete type differs for each
    // document kind and only the field names are shared.
    Input input;
    input.path = {path.workspaceId, path.companyId, std::move(documentId)};
    QList<S::AttachmentView> list = co_await okBody(client, method, std::move(input));
    co_return list;
}

// The file's bytes are the request body itself, so its name and note have no place there and
// travel in the query.
template <class Input, class Output>
QCoro::Task<S::AttachmentView> added(api::Client client, Method<Input, Output> method, api::CompanyPath path,
                                     QString documentId, QByteArray content, QString fileName,
                                     std::optional<QString> note) {
    Input input;
    input.path = {path.workspaceId, path.companyId, std::move(documentId)};
    input.query.fileName = std::move(fileName);
    // No note and an empty note are treated alike: the query field stays unset, and no empty text
    // is sent.
    if (note && !note->isEmpty())
        input.query.note = std::move(*note);
    // The bytes are moved out here, so content must not be read after this line.
    input.body.binary = api::ByteStream::fromData(std::move(content));
    S::AttachmentView view = co_await okBody(client, method, std::move(input));
    co_return view;
}

// Reads the whole file into memory, up to contentMaxBytes. The body is a stream rather than a
// decoded value, so this calls the client method directly instead of going through okBody.
template <class Input, class Output>
QCoro::Task<QByteArray> fetched(api::Client client, Method<Input, Output> method, api::CompanyPath path,
                                QString documentId, QString attachmentId) {
    Input input;
    // Four parts by position: the document's id comes before the attachment's. Both are plain
    // texts, so swapping them would compile and ask for the wrong thing.
    input.path = {path.workspaceId, path.companyId, std::move(documentId), std::move(attachmentId)};
    const Output output = co_await (client.*method)(std::move(input));
    const api::ByteStream stream = output.ok().body.binary;
    // The stream is read to its end before the task finishes, so the caller gets complete bytes
    // and never a stream still tied to the request.
    QByteArray bytes = co_await collectDownload(stream, contentMaxBytes);
    co_return bytes;
}

// Takes the same four path parts as fetched. Nothing comes back, so a caller showing the list has
// to read it again.
template <class Input, class Output>
QCoro::Task<void> removed(api::Client client, Method<Input, Output> method, api::CompanyPath path,
                          QString documentId, QString attachmentId) {
    Input input;
    input.path = {path.workspaceId, path.companyId, std::move(documentId), std::move(attachmentId)};
    co_await noContent(client, method, std::move(input));
}

} // namespace

// Picks the list operation that belongs to the document kind; listed does the rest.
QCoro::Task<QList<S::AttachmentView>> CompanyBooks::attachments(AttachedDocument kind,
                                                                QString documentId) const {
    const api::Client &client = owner->client;
    // The switch has no default, so a compiler that checks enum switches can report a kind without
    // a case. At run time such a kind would leave the switch and reach the stock voucher call
    // below, so a new kind needs its own case here and in the three methods that follow.
    switch (kind) {
    case AttachedDocument::journal:
        return calling(listed(client, &api::Client::listJournalAttachments, path(), std::move(documentId)));
    case AttachedDocument::voucher:
        return calling(listed(client, &api::Client::listVoucherAttachments, path(), std::move(documentId)));
    case AttachedDocument::invoice:
        return calling(listed(client, &api::Client::listInvoiceAttachments, path(), std::move(documentId)));
    // Leaves the switch for the return below it, which gives the function a return on every path.
    case AttachedDocument::stockVoucher:
        break;
    }
    return calling(listed(client, &api::Client::listStockVoucherAttachments, path(), std::move(documentId)));
}

// The kind must be the one the document id belongs to, since it alone decides which family of
// operations receives the id. The returned view describes the stored attachment.
QCoro::Task<S::AttachmentView> CompanyBooks::attach(QByteArray content, QString fileName,
                                                    std::optional<QString> note, AttachedDocument kind,
                                                    QString documentId) const {
    const api::Client &client = owner->client;
    switch (kind) {
    case AttachedDocument::journal:
        return calling(added(client, &api::Client::addJournalAttachment, path(), std::move(documentId),
                             std::move(content), std::move(fileName), std::move(note)));
    case AttachedDocument::voucher:
        return calling(added(client, &api::Client::addVoucherAttachment, path(), std::move(documentId),
                             std::move(content), std::move(fileName), std::move(note)));
    case AttachedDocument::invoice:
        return calling(added(client, &api::Client::addInvoiceAttachment, path(), std::move(documentId),
                             std::move(content), std::move(fileName), std::move(note)));
    case AttachedDocument::stockVoucher:
        break;
    }
    return calling(added(client, &api::Client::addStockVoucherAttachment, path(), std::move(documentId),
                         std::move(content), std::move(fileName), std::move(note)));
}

// Gives the file's bytes in one array, unlike saveBackup, which writes its chunks to a file as
// they arrive.
QCoro::Task<QByteArray> CompanyBooks::attachment(AttachedDocument kind, QString documentId,
                                                 QString attachmentId) const {
    const api::Client &client = owner->client;
    switch (kind) {
    case AttachedDocument::journal:
        return calling(fetched(client, &api::Client::getJournalAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::voucher:
        return calling(fetched(client, &api::Client::getVoucherAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::invoice:
        return calling(fetched(client, &api::Client::getInvoiceAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::stockVoucher:
        break;
    }
    return calling(fetched(client, &api::Client::getStockVoucherAttachment, path(), std::move(documentId),
                           std::move(attachmentId)));
}

// Both ids are moved into the task in whichever branch runs; only one branch runs, so neither is
// used after its move.
QCoro::Task<void> CompanyBooks::removeAttachment(AttachedDocument kind, QString documentId,
                                                 QString attachmentId) const {
    const api::Client &client = owner->client;
    switch (kind) {
    case AttachedDocument::journal:
        return calling(removed(client, &api::Client::removeJournalAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::voucher:
        return calling(removed(client, &api::Client::removeVoucherAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::invoice:
        return calling(removed(client, &api::Client::removeInvoiceAttachment, path(), std::move(documentId),
                               std::move(attachmentId)));
    case AttachedDocument::stockVoucher:
        break;
    }
    return calling(removed(client, &api::Client::removeStockVoucherAttachment, path(), std::move(documentId),
                           std::move(attachmentId)));
}

namespace {

// The page is converted inside the coroutine, so an exception from int32Item is held by the task
// and reaches the caller on awaiting, like a failed request, instead of leaving archive()
// directly. Cut to 32 bits, page 4294967297 would have become page 1.
QCoro::Task<S::AttachmentArchive> archivePage(api::Client client, Operations::SearchAttachments::Input input,
                                              qint64 page) {
    // Past 32 bits the page is refused, never wrapped onto another one.
    input.query.page = int32Item("page", page);
    S::AttachmentArchive found = co_await okBody(client, &api::Client::searchAttachments, std::move(input));
    co_return found;
}

} // namespace

// Turns the filter into a query in which an unused condition is left unset rather than sent empty.
QCoro::Task<S::AttachmentArchive> CompanyBooks::archive(AttachmentFilter filter, qint64 page) const {
    Operations::SearchAttachments::Input input{.path = path()};
    // This refers into input, so every field has to be filled before input is moved into
    // archivePage.
    Operations::AttachmentSearchQuery &query = input.query;
    // The two days are independent: with only from set, no last day is sent and the search stays
    // open at that end.
    if (filter.from)
        query.from = filter.from->iso();
    if (filter.to)
        query.to = filter.to->iso();
    // Passed on as an optional: no value means all types. Unlike number and text, an empty but set
    // code is not filtered out here, and the same holds for accountId.
    query.documentType = std::move(filter.documentType);
    if (!filter.number.isEmpty())
        query.number = std::move(filter.number);
    query.accountId = std::move(filter.accountId);
    if (!filter.text.isEmpty())
        query.text = std::move(filter.text);
    // Only ever sent as true.
    if (filter.withRemoved)
        query.removed = true;
    // The size is the same for every request, so page numbers keep their meaning from one call to
    // the next.
    query.pageSize = archivePageSize;
    return calling(archivePage(owner->client, std::move(input), page));
}

} // namespace kit
