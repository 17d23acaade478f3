// Stock voucher and serial number operations: the vouchers of a kind (list, create, next number, step),
// the empty sheet of a kind and the lines read from a filled one; one saved voucher (file, read, update,
// void) and its attachments; the serial numbers of a document, those read from a file, and the serial
// report as a table and as a file.
//
// Downloads are handed over unread; the books collect them under the limits of api::journals.
#pragma once

#include "core/Operation.h"
#include "records/Shared.h"
#include "records/Tables.h"
#include "stock/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct StockVoucherPath {
    QString workspaceId;
    QString companyId;
    QString voucherId;
    API_FIELDS(StockVoucherPath, workspaceId, companyId, voucherId)
};

// A voucher's attachments, and the serial numbers of a document (an invoice, a production or a voucher).
struct StockDocumentPath {
    QString workspaceId;
    QString companyId;
    QString documentId;
    API_FIELDS(StockDocumentPath, workspaceId, companyId, documentId)
};

struct StockAttachmentPath {
    QString workspaceId;
    QString companyId;
    QString documentId;
    QString attachmentId;
    API_FIELDS(StockAttachmentPath, workspaceId, companyId, documentId, attachmentId)
};

// The voucher list's filter, in the order the items are sent; absent items are left out.
struct StockVoucherListQuery {
    S::StockVoucherKind kind{};
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> storeId = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> itemId = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(StockVoucherListQuery, kind, number, from, to, storeId, accountId, itemId, text, page,
               pageSize)
};

struct StockVoucherKindQuery {
    S::StockVoucherKind kind{};
    API_FIELDS(StockVoucherKindQuery, kind)
};

struct NextStockVoucherNumberQuery {
    S::StockVoucherKind kind{};
    QString date;
    API_FIELDS(NextStockVoucherNumberQuery, kind, date)
};

struct StockVoucherStepQuery {
    S::StockVoucherKind kind{};
    S::StockStep go{};
    std::optional<QString> from = std::nullopt;
    API_FIELDS(StockVoucherStepQuery, kind, go, from)
};

// No format: the server picks the sheet's file type and the reply names it.
struct StockSheetQuery {
    S::StockVoucherKind kind{};
    S::FileLanguage language{};
    API_FIELDS(StockSheetQuery, kind, language)
};

struct StockVoucherFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(StockVoucherFileQuery, format, language)
};

struct StockAttachmentQuery {
    std::optional<QString> fileName = std::nullopt;
    std::optional<QString> note = std::nullopt;
    API_FIELDS(StockAttachmentQuery, fileName, note)
};

// What the serial report lists, shared by the table and the file.
struct SerialFilterQuery {
    std::optional<QString> number = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<S::SerialShow> show = std::nullopt;
    API_FIELDS(SerialFilterQuery, number, text, show)
};

struct SerialReportQuery {
    SerialFilterQuery filter{};
    S::FileLanguage language{};
    API_FIELDS(SerialReportQuery, filter, language)
};

struct SerialReportFileQuery {
    SerialFilterQuery filter{};
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(SerialReportFileQuery, filter, format, language)
};

} // namespace Operations

// The vouchers of a kind
API_OPERATION(ListStockVouchers, "listStockVouchers", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers", CompanyPath, StockVoucherListQuery, NoBody,
              JsonOk<S::StockVoucherPage>)
API_OPERATION(CreateStockVoucher, "createStockVoucher", post,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers", CompanyPath, StockVoucherKindQuery,
              JsonBody<S::StockVoucherInput>, JsonOk<S::StockVoucherView>)
API_OPERATION(NextStockVoucherNumber, "nextStockVoucherNumber", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/next-number", CompanyPath,
              NextStockVoucherNumberQuery, NoBody, JsonOk<qint32>)
API_OPERATION(StepStockVoucher, "stepStockVoucher", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/step", CompanyPath, StockVoucherStepQuery,
              NoBody, JsonOk<S::StockVoucherView>)

// Sheets
API_OPERATION(StockSheet, "stockSheet", get, "/api/v1/workspaces/{}/companies/{}/stock/vouchers/sheet",
              CompanyPath, StockSheetQuery, NoBody, FileOk)
API_OPERATION(ReadStockLines, "readStockLines", post,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/read-lines", CompanyPath, NoQuery,
              BinaryBody, JsonOk<S::StockLinesFile>)

// One saved voucher
API_OPERATION(StockVoucherFile, "stockVoucherFile", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/file", StockVoucherPath,
              StockVoucherFileQuery, NoBody, FileOk)
API_OPERATION(GetStockVoucher, "getStockVoucher", get, "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}",
              StockVoucherPath, NoQuery, NoBody, JsonOk<S::StockVoucherView>)
API_OPERATION(UpdateStockVoucher, "updateStockVoucher", put,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}", StockVoucherPath, NoQuery,
              JsonBody<S::StockVoucherUpdate>, JsonOk<S::StockVoucherView>)
API_OPERATION(VoidStockVoucher, "voidStockVoucher", post,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/void", StockVoucherPath, NoQuery,
              JsonBody<S::StockVoid>, JsonOk<S::StockVoucherView>)

// Attachments of a voucher
API_OPERATION(ListStockVoucherAttachments, "listStockVoucherAttachments", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/attachments", StockDocumentPath, NoQuery,
              NoBody, JsonOk<QList<S::AttachmentView>>)
API_OPERATION(AddStockVoucherAttachment, "addStockVoucherAttachment", post,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/attachments", StockDocumentPath,
              StockAttachmentQuery, BinaryBody, JsonOk<S::AttachmentView>)
API_OPERATION(GetStockVoucherAttachment, "getStockVoucherAttachment", get,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/attachments/{}/file", StockAttachmentPath,
              NoQuery, NoBody, AttachmentOk)
API_OPERATION(RemoveStockVoucherAttachment, "removeStockVoucherAttachment", delete_,
              "/api/v1/workspaces/{}/companies/{}/stock/vouchers/{}/attachments/{}", StockAttachmentPath,
              NoQuery, NoBody, NoContentReply)

// Serial numbers
API_OPERATION(DocumentSerials, "documentSerials", get, "/api/v1/workspaces/{}/companies/{}/stock/serials/{}",
              StockDocumentPath, NoQuery, NoBody, JsonOk<QList<S::SerialItem>>)
API_OPERATION(SaveDocumentSerials, "saveDocumentSerials", put,
              "/api/v1/workspaces/{}/companies/{}/stock/serials/{}", StockDocumentPath, NoQuery,
              JsonBody<QList<S::SerialInput>>, JsonOk<QList<S::SerialItem>>)
API_OPERATION(ReadSerials, "readSerials", post, "/api/v1/workspaces/{}/companies/{}/stock/serials/read",
              CompanyPath, NoQuery, BinaryBody, JsonOk<QList<S::SerialRow>>)
API_OPERATION(SerialReport, "serialReport", get, "/api/v1/workspaces/{}/companies/{}/stock/serials/report",
              CompanyPath, SerialReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(SerialReportFile, "serialReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/stock/serials/report/file", CompanyPath,
              SerialReportFileQuery, NoBody, FileOk)
