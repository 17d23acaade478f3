// Treasury voucher operations: the list, creating, numbering and stepping; reading, changing, approving and
// voiding one voucher; the authors, the voucher report as a table and as a file, and the empty sheet; the
// import of a sheet, a voucher's file and the paper of its cheques; attachments.
//
// Downloads are handed over unread; callers collect them under the limits of api::journals
// (attachmentDownloadMaxBytes for an attachment, renderedFileMaxBytes for a file the server renders).
#pragma once

#include "core/Operation.h"
#include "journals/Operations.h"
#include "records/Tables.h"
#include "records/Treasury.h"
#include "treasury/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

struct VoucherPath {
    QString workspaceId;
    QString companyId;
    QString voucherId;
    API_FIELDS(VoucherPath, workspaceId, companyId, voucherId)
};

// A voucher's attachments are addressed like every other document's.
using VoucherAttachmentsPath = JournalAttachmentsPath;
using VoucherAttachmentPath = JournalAttachmentPath;
using VoucherAttachmentQuery = JournalAttachmentQuery;

// The voucher list's filter, in the order the items are sent; absent items are left out.
struct VoucherListQuery {
    std::optional<S::VoucherKind> kind = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<S::TreasuryStatus> status = std::nullopt;
    std::optional<QString> text = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(VoucherListQuery, kind, number, from, to, accountId, status, text, page, pageSize)
};

struct VoucherKindQuery {
    S::VoucherKind kind{};
    API_FIELDS(VoucherKindQuery, kind)
};

struct NextVoucherNumberQuery {
    S::VoucherKind kind{};
    QString date;
    API_FIELDS(NextVoucherNumberQuery, kind, date)
};

struct VoucherStepQuery {
    S::VoucherKind kind{};
    S::TreasuryStep go{};
    std::optional<QString> from = std::nullopt;
    API_FIELDS(VoucherStepQuery, kind, go, from)
};

// The report's filter, in the order the items are sent.
struct VoucherReportQuery {
    S::VoucherKind kind{};
    std::optional<qint32> numberFrom = std::nullopt;
    std::optional<qint32> numberTo = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> amountFrom = std::nullopt;
    std::optional<QString> amountTo = std::nullopt;
    std::optional<QString> author = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> governorate = std::nullopt;
    std::optional<QString> city = std::nullopt;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> salesmanId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<S::VoucherSort> sort = std::nullopt;
    API_FIELDS(VoucherReportQuery, kind, numberFrom, numberTo, from, to, amountFrom, amountTo, author,
               accountId, governorate, city, branchId, salesmanId, costCentreId, sort)
};

// The report's filter, then what the file adds.
struct VoucherReportFileQuery {
    VoucherReportQuery report{};
    std::optional<bool> isCollection = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(VoucherReportFileQuery, report, isCollection, format, language)
};

struct VoucherSheetQuery {
    S::VoucherKind kind{};
    S::FileLanguage language{};
    API_FIELDS(VoucherSheetQuery, kind, language)
};

struct ImportVouchersQuery {
    S::VoucherKind kind{};
    QString branchId;
    std::optional<bool> checkOnly = std::nullopt;
    API_FIELDS(ImportVouchersQuery, kind, branchId, checkOnly)
};

struct VoucherFileQuery {
    S::ReportFormat format{};
    S::FileLanguage language{};
    std::optional<bool> small = std::nullopt;
    API_FIELDS(VoucherFileQuery, format, language, small)
};

// The three print choices always go out, false included.
struct PrintChequesQuery {
    bool onItsDate = false;
    bool firstPayeeOnly = false;
    bool withNotes = false;
    API_FIELDS(PrintChequesQuery, onItsDate, firstPayeeOnly, withNotes)
};

} // namespace Operations

// The list, creating, numbering and stepping
API_OPERATION(ListVouchers, "listVouchers", get, "/api/v1/workspaces/{}/companies/{}/vouchers", CompanyPath,
              VoucherListQuery, NoBody, JsonOk<S::VoucherPage>)
API_OPERATION(CreateVoucher, "createVoucher", post, "/api/v1/workspaces/{}/companies/{}/vouchers",
              CompanyPath, VoucherKindQuery, JsonBody<S::VoucherInput>, JsonOk<S::VoucherView>)
API_OPERATION(NextVoucherNumber, "nextVoucherNumber", get,
              "/api/v1/workspaces/{}/companies/{}/vouchers/next-number", CompanyPath, NextVoucherNumberQuery,
              NoBody, JsonOk<qint32>)
API_OPERATION(StepVoucher, "stepVoucher", get, "/api/v1/workspaces/{}/companies/{}/vouchers/step",
              CompanyPath, VoucherStepQuery, NoBody, JsonOk<S::VoucherView>)

// One voucher
API_OPERATION(GetVoucher, "getVoucher", get, "/api/v1/workspaces/{}/companies/{}/vouchers/{}", VoucherPath,
              NoQuery, NoBody, JsonOk<S::VoucherView>)
API_OPERATION(UpdateVoucher, "updateVoucher", put, "/api/v1/workspaces/{}/companies/{}/vouchers/{}",
              VoucherPath, NoQuery, JsonBody<S::VoucherUpdate>, JsonOk<S::VoucherView>)
API_OPERATION(ApproveVoucher, "approveVoucher", post,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/approve", VoucherPath, NoQuery,
              JsonBody<S::TreasuryApproval>, JsonOk<S::VoucherView>)
API_OPERATION(VoidVoucher, "voidVoucher", post, "/api/v1/workspaces/{}/companies/{}/vouchers/{}/void",
              VoucherPath, NoQuery, JsonBody<S::TreasuryVoid>, JsonOk<S::VoucherView>)

// Authors, the report and the empty sheet
API_OPERATION(VoucherAuthors, "voucherAuthors", get, "/api/v1/workspaces/{}/companies/{}/vouchers/authors",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::VoucherAuthor>>)
API_OPERATION(VoucherReport, "voucherReport", get, "/api/v1/workspaces/{}/companies/{}/vouchers/report",
              CompanyPath, VoucherReportQuery, NoBody, JsonOk<S::VoucherReport>)
API_OPERATION(VoucherReportFile, "voucherReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/vouchers/report/file", CompanyPath, VoucherReportFileQuery,
              NoBody, FileOk)
API_OPERATION(VoucherSheet, "voucherSheet", get, "/api/v1/workspaces/{}/companies/{}/vouchers/sheet",
              CompanyPath, VoucherSheetQuery, NoBody, FileOk)

// Files: the import, a voucher's file and the paper of its cheques
API_OPERATION(ImportVouchers, "importVouchers", post, "/api/v1/workspaces/{}/companies/{}/vouchers/import",
              CompanyPath, ImportVouchersQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(VoucherFile, "voucherFile", get, "/api/v1/workspaces/{}/companies/{}/vouchers/{}/file",
              VoucherPath, VoucherFileQuery, NoBody, FileOk)
API_OPERATION(PrintCheques, "printCheques", get,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/cheques/paper", VoucherPath, PrintChequesQuery,
              NoBody, FileOk)

// Attachments
API_OPERATION(ListVoucherAttachments, "listVoucherAttachments", get,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/attachments", VoucherAttachmentsPath, NoQuery,
              NoBody, JsonOk<QList<S::AttachmentView>>)
API_OPERATION(AddVoucherAttachment, "addVoucherAttachment", post,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/attachments", VoucherAttachmentsPath,
              VoucherAttachmentQuery, BinaryBody, JsonOk<S::AttachmentView>)
API_OPERATION(GetVoucherAttachment, "getVoucherAttachment", get,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/attachments/{}/file", VoucherAttachmentPath,
              NoQuery, NoBody, AttachmentOk)
API_OPERATION(RemoveVoucherAttachment, "removeVoucherAttachment", delete_,
              "/api/v1/workspaces/{}/companies/{}/vouchers/{}/attachments/{}", VoucherAttachmentPath, NoQuery,
              NoBody, NoContentReply)
