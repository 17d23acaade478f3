// Invoice operations: listing, reading and stepping; the next number, creating and updating; approval,
// voiding and profit; the rendered files (lines sheet, invoice file, receipt, price-check file); reading
// lines from an uploaded sheet and the party and item information for entry; attachments; electronic
// invoicing (the registration, the list of a period, sending an invoice, the total of a day).
#pragma once

#include "core/Operation.h"
#include "invoices/Records.h"
#include "journals/Operations.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Fills the three placeholders of the single-invoice routes, from GetInvoice and UpdateInvoice to
// InvoiceFile and InvoiceReceipt. The placeholders carry no names, so position alone pairs them
// with the ids: workspace w, company c and invoice i give
// /api/v1/workspaces/w/companies/c/invoices/i, and ApproveInvoice adds /approve after the last
// one.
struct InvoicePath {
    QString workspaceId;
    QString companyId;
    QString invoiceId;
    // Keep this list in the order of the placeholders. All three ids are texts, so the compiler
    // would accept two of them swapped, and the request would then name the wrong workspace,
    // company or invoice.
    API_FIELDS(InvoicePath, workspaceId, companyId, invoiceId)
};

// Every document's attachments travel under one path shape, the document as `documentId`.
using InvoiceAttachmentsPath = JournalAttachmentsPath;
using InvoiceAttachmentPath = JournalAttachmentPath;
using InvoiceAttachmentQuery = JournalAttachmentQuery;

// Has the same shape as InvoicePath, but its last id goes after invoices/party/. Being a type of
// its own, it cannot be exchanged by mistake with the path of an invoice, although both hold three
// texts.
struct InvoicePartyPath {
    QString workspaceId;
    QString companyId;
    // The party is named by the id of its account; no invoice needs to exist yet when InvoiceParty
    // is called.
    QString accountId;
    API_FIELDS(InvoicePartyPath, workspaceId, companyId, accountId)
};

// Used by InvoiceItem, whose last placeholder follows invoices/item/. ItemPath in the item
// operations holds the same three ids; both live in the namespace Operations, so the two names
// have to stay different for a source to include both headers.
struct InvoiceItemPath {
    QString workspaceId;
    QString companyId;
    QString itemId;
    API_FIELDS(InvoiceItemPath, workspaceId, companyId, itemId)
};

// The invoice list's search, in the order the items are sent; absent items are left out.
struct InvoiceListQuery {
    // The one item here that is not optional: a listing names a single kind, and a query left at
    // its defaults still holds the enum's zero value. Set it on purpose.
    S::InvoiceKind kind{};
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> reference = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> itemId = std::nullopt;
    std::optional<S::PaymentMode> paymentMode = std::nullopt;
    std::optional<S::InvoiceStatus> status = std::nullopt;
    std::optional<QString> text = std::nullopt;
    // The InvoicePage that comes back counts every matching invoice, not just those of the page,
    // so the number of pages follows from it: a totalCount of 45 with a pageSize of 20 makes three
    // pages, the last with 5 invoices.
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(InvoiceListQuery, kind, number, reference, from, to, storeId, accountId, salesmanId, itemId,
               paymentMode, status, text, page, pageSize)
};

// StepInvoice takes a CompanyPath, so no invoice id stands in its route and whatever describes the
// step travels here. The reply is a whole InvoiceView, so the caller needs no GetInvoice
// afterwards.
struct InvoiceStepQuery {
    S::InvoiceKind kind{};
    S::InvoiceStep go{};
    // Optional, so a step can be asked for without it. It has no matching `to`, unlike the item of
    // the same name in InvoiceListQuery.
    std::optional<QString> from = std::nullopt;
    std::optional<S::InvoiceStatus> status = std::nullopt;
    API_FIELDS(InvoiceStepQuery, kind, go, from, status)
};

// Shared by CreateInvoice and ReadInvoiceLines. InvoiceInput has no field for the kind and the
// uploaded sheet goes as plain bytes, so the query is where both calls state it. UpdateInvoice
// sends no query, and its body has no kind either, so an update cannot ask for another one.
struct InvoiceKindQuery {
    S::InvoiceKind kind{};
    API_FIELDS(InvoiceKindQuery, kind)
};

// The next number is asked for one kind and one date, and neither is optional. The answer is a
// bare qint32 rather than a record. InvoiceInput keeps its number optional, so creating an invoice
// does not depend on calling this first.
struct NextInvoiceNumberQuery {
    S::InvoiceKind kind{};
    QString date;
    API_FIELDS(NextInvoiceNumberQuery, kind, date)
};

using InvoiceLinesSheetQuery = OpeningSheetQuery;
using PriceCheckFileQuery = JournalFileQuery;

struct InvoiceFileQuery {
    // Three states: absent, false and true. Test whether it holds a value before reading it, since
    // an unset optional is not the same as false.
    std::optional<bool> withoutPrices = std::nullopt;
    // Chooses the format of the rendered file. The reply is declared as FileOk whatever the
    // format, so it is not parsed into a record.
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(InvoiceFileQuery, withoutPrices, format, language)
};

// Unlike InvoiceFileQuery this has no format: a receipt is described by its paper roll and
// language instead.
struct InvoiceReceiptQuery {
    // A text, as the amounts in the records are, so that it never passes through a floating-point
    // number: 12.50 stays 12.50.
    std::optional<QString> received = std::nullopt;
    std::optional<bool> isGift = std::nullopt;
    // Two different things look alike here. std::nullopt leaves the roll out of the query, while
    // the enumerator ReceiptRoll::null is a set value and is sent as the text "null".
    std::optional<S::ReceiptRoll> roll = std::nullopt;
    S::FileLanguage language{};
    API_FIELDS(InvoiceReceiptQuery, received, isGift, roll, language)
};

// The item itself is named by InvoiceItemPath; this adds the circumstances of the entry, of which
// only the date is required. InvoiceItem answers with an optional availability and price, so
// callers must be ready for either to be missing.
struct InvoiceItemQuery {
    std::optional<QString> storeId = std::nullopt;
    QString date;
    // Goes along with the item id in the path and does not replace it. To find an item from a code
    // alone, ItemByCode in the item operations is the call.
    std::optional<QString> code = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> without = std::nullopt; // a document whose own quantities are left out
    API_FIELDS(InvoiceItemQuery, storeId, date, code, accountId, without)
};

// Days as ISO texts; `onlyUnsent` is sent whenever it is set, false included.
struct ElectronicListQuery {
    // Both ends of the period are required, unlike in InvoiceListQuery. The reply is a plain list
    // without pages or a total count, so the chosen period is the main limit on how many rows come
    // back at once.
    QString from;
    QString to;
    std::optional<bool> onlyUnsent = std::nullopt;
    API_FIELDS(ElectronicListQuery, from, to, onlyUnsent)
};

// Serves the reading of a day's total only. SendElectronicDayTotal posts to the same route but
// takes no query: its date travels in the SendDay body, which has no language.
struct DayTotalQuery {
    QString date;
    S::FileLanguage language{};
    API_FIELDS(DayTotalQuery, date, language)
};

} // namespace Operations

// Listing, reading and stepping
API_OPERATION(ListInvoices, "listInvoices", get, "/api/v1/workspaces/{}/companies/{}/invoices", CompanyPath,
              InvoiceListQuery, NoBody, JsonOk<S::InvoicePage>)
API_OPERATION(StepInvoice, "stepInvoice", get, "/api/v1/workspaces/{}/companies/{}/invoices/step",
              CompanyPath, InvoiceStepQuery, NoBody, JsonOk<S::InvoiceView>)
API_OPERATION(GetInvoice, "getInvoice", get, "/api/v1/workspaces/{}/companies/{}/invoices/{}", InvoicePath,
              NoQuery, NoBody, JsonOk<S::InvoiceView>)

// Numbering, creating and updating
API_OPERATION(CreateInvoice, "createInvoice", post, "/api/v1/workspaces/{}/companies/{}/invoices",
              CompanyPath, InvoiceKindQuery, JsonBody<S::InvoiceInput>, JsonOk<S::InvoiceView>)
API_OPERATION(NextInvoiceNumber, "nextInvoiceNumber", get,
              "/api/v1/workspaces/{}/companies/{}/invoices/next-number", CompanyPath, NextInvoiceNumberQuery,
              NoBody, JsonOk<qint32>)
API_OPERATION(UpdateInvoice, "updateInvoice", put, "/api/v1/workspaces/{}/companies/{}/invoices/{}",
              InvoicePath, NoQuery, JsonBody<S::InvoiceUpdate>, JsonOk<S::InvoiceView>)

// Approval, voiding and profit
API_OPERATION(ApproveInvoice, "approveInvoice", post,
              "/api/v1/workspaces/{}/companies/{}/invoices/{}/approve", InvoicePath, NoQuery,
              JsonBody<S::InvoiceVersion>, JsonOk<S::InvoiceView>)
API_OPERATION(VoidInvoice, "voidInvoice", post, "/api/v1/workspaces/{}/companies/{}/invoices/{}/void",
              InvoicePath, NoQuery, JsonBody<S::InvoiceVoid>, JsonOk<S::InvoiceView>)
API_OPERATION(InvoiceProfit, "invoiceProfit", get, "/api/v1/workspaces/{}/companies/{}/invoices/{}/profit",
              InvoicePath, NoQuery, NoBody, JsonOk<S::InvoiceProfit>)

// Rendered files
API_OPERATION(InvoiceLinesSheet, "invoiceLinesSheet", get,
              "/api/v1/workspaces/{}/companies/{}/invoices/lines-sheet", CompanyPath, InvoiceLinesSheetQuery,
              NoBody, FileOk)
API_OPERATION(InvoiceFile, "invoiceFile", get, "/api/v1/workspaces/{}/companies/{}/invoices/{}/file",
              InvoicePath, InvoiceFileQuery, NoBody, FileOk)
API_OPERATION(InvoiceReceipt, "invoiceReceipt", get, "/api/v1/workspaces/{}/companies/{}/invoices/{}/receipt",
              InvoicePath, InvoiceReceiptQuery, NoBody, FileOk)
API_OPERATION(PriceCheckFile, "priceCheckFile", get, "/api/v1/workspaces/{}/companies/{}/price-check-file",
              CompanyPath, PriceCheckFileQuery, NoBody, FileOk)

// Entry assistance
API_OPERATION(ReadInvoiceLines, "readInvoiceLines", post,
              "/api/v1/workspaces/{}/companies/{}/invoices/read-lines", CompanyPath, InvoiceKindQuery,
              BinaryBody, JsonOk<S::InvoiceLinesFile>)
API_OPERATION(InvoiceParty, "invoiceParty", get, "/api/v1/workspaces/{}/companies/{}/invoices/party/{}",
              InvoicePartyPath, NoQuery, NoBody, JsonOk<S::InvoiceParty>)
API_OPERATION(InvoiceItem, "invoiceItem", get, "/api/v1/workspaces/{}/companies/{}/invoices/item/{}",
              InvoiceItemPath, InvoiceItemQuery, NoBody, JsonOk<S::InvoiceItem>)

// Attachments
API_OPERATION(ListInvoiceAttachments, "listInvoiceAttachments", get,
              "/api/v1/workspaces/{}/companies/{}/invoices/{}/attachments", InvoiceAttachmentsPath, NoQuery,
              NoBody, JsonOk<QList<S::AttachmentView>>)
API_OPERATION(AddInvoiceAttachment, "addInvoiceAttachment", post,
              "/api/v1/workspaces/{}/companies/{}/invoices/{}/attachments", InvoiceAttachmentsPath,
              InvoiceAttachmentQuery, BinaryBody, JsonOk<S::AttachmentView>)
API_OPERATION(GetInvoiceAttachment, "getInvoiceAttachment", get,
              "/api/v1/workspaces/{}/companies/{}/invoices/{}/attachments/{}/file", InvoiceAttachmentPath,
              NoQuery, NoBody, AttachmentOk)
API_OPERATION(RemoveInvoiceAttachment, "removeInvoiceAttachment", delete_,
              "/api/v1/workspaces/{}/companies/{}/invoices/{}/attachments/{}", InvoiceAttachmentPath, NoQuery,
              NoBody, NoContentReply)

// Electronic invoicing. A send is answered with the electronic record of what was sent, whatever the tax
// authority decided.
API_OPERATION(TaxRegistration, "taxRegistration", get,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices/registration", CompanyPath, NoQuery,
              NoBody, JsonOk<S::TaxRegistrationAnswer>)
API_OPERATION(SaveTaxRegistration, "saveTaxRegistration", put,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices/registration", CompanyPath, NoQuery,
              JsonBody<S::TaxRegistrationInput>, JsonOk<S::TaxRegistrationView>)
API_OPERATION(ListElectronicInvoices, "listElectronicInvoices", get,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices", CompanyPath, ElectronicListQuery,
              NoBody, JsonOk<QList<S::ElectronicRow>>)
API_OPERATION(SendElectronicInvoice, "sendElectronicInvoice", post,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices/send", CompanyPath, NoQuery,
              JsonBody<S::SendInvoice>, JsonOk<S::ElectronicView>)
API_OPERATION(ElectronicDayTotal, "electronicDayTotal", get,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices/day-total", CompanyPath, DayTotalQuery,
              NoBody, JsonOk<S::DayTotal>)
API_OPERATION(SendElectronicDayTotal, "sendElectronicDayTotal", post,
              "/api/v1/workspaces/{}/companies/{}/electronic-invoices/day-total", CompanyPath, NoQuery,
              JsonBody<S::SendDay>, JsonOk<S::ElectronicView>)
