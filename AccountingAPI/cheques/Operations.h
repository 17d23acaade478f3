// Cheques operations: the register (a page, the cheques falling due, a month, one cheque's history), the
// register's files, and the cheque operations (list, next number, step, one operation, its file; create,
// change, approve, void).
//
// Files are handed over unread; callers collect them under api::journals::renderedFileMaxBytes.
#pragma once

#include "cheques/Records.h"
#include "core/Operation.h"
#include "journals/Operations.h"
#include "records/ReportFiles.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// With chequeId q5, ChequeHistory asks for `.../cheques/q5` and ChequeHistoryFile for
// `.../cheques/q5/file`. The fixed `due`, `month` and `file` routes are gets of the same shape, so
// the value has to be a cheque's id from the server.
struct ChequePath {
    QString workspaceId;
    QString companyId;
    QString chequeId;
    API_FIELDS(ChequePath, workspaceId, companyId, chequeId)
};

// Holds an operation's id, not a cheque's; both are QString, so the compiler does not tell them
// apart, and one cheque can appear in several operations. Reading, changing, approving and voiding
// each answer with a whole OperationView. Replace the view held before with it, as the next
// OperationUpdate takes its version from there.
struct ChequeOperationPath {
    QString workspaceId;
    QString companyId;
    QString operationId;
    API_FIELDS(ChequeOperationPath, workspaceId, companyId, operationId)
};

// The register's criteria, in the order the items are sent; absent items are left out. The register file
// sends them alone, a page of the register adds its paging after them.
struct ChequeSearchQuery {
    std::optional<S::ChequeDirection> direction = std::nullopt;
    std::optional<S::ChequeState> state = std::nullopt;
    std::optional<QString> dueFrom = std::nullopt;
    std::optional<QString> dueTo = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    std::optional<QString> bankId = std::nullopt;
    std::optional<QString> number = std::nullopt;
    // The bounds are text like the other amounts, so no binary rounding shifts them: a double
    // cannot hold 0.1 exactly.
    std::optional<QString> amountFrom = std::nullopt;
    std::optional<QString> amountTo = std::nullopt;
    std::optional<QString> drawer = std::nullopt;
    // An optional instead of a default of 0, so that 0 stays a value to search for and nullopt
    // alone means no criterion.
    std::optional<qint32> voucherNumber = std::nullopt;
    std::optional<QString> voucherFrom = std::nullopt;
    std::optional<QString> voucherTo = std::nullopt;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    // ChequeSort::null is a value of its own; leave the optional empty to send no order.
    std::optional<S::ChequeSort> sort = std::nullopt;
    std::optional<QString> userId = std::nullopt;
    std::optional<QString> collectorId = std::nullopt;
    API_FIELDS(ChequeSearchQuery, direction, state, dueFrom, dueTo, accountId, bankId, number, amountFrom,
               amountTo, drawer, voucherNumber, voucherFrom, voucherTo, branchId, costCentreId, sort, userId,
               collectorId)
};

struct ChequeListQuery {
    // Nested so that the list and the register file ask by the same criteria: hand this same
    // record to ReportFileQuery and the file is filtered as the list is, without its paging. A
    // criterion added to ChequeSearchQuery reaches both.
    ChequeSearchQuery search{};
    // Kept apart from the criteria, so reset it when they change: page 4 of a long result may lie
    // past the end of a shorter one. ChequePage.totalCount gives the number of pages: 45 cheques
    // at a pageSize of 20 make 3, the last holding 5.
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(ChequeListQuery, search, page, pageSize)
};

// The ISO text of the last day that counts as due.
struct DueChequesQuery {
    // The day itself is included: the 14th takes in cheques due on the 14th and leaves out those
    // of the 15th. Seven days counted from today, today included, therefore end at today plus six.
    QString until;
    API_FIELDS(DueChequesQuery, until)
};

// The zero defaults name no month, so both fields have to be set. ChequeMonthFile wraps this same
// record, which lets the file follow the month on show.
struct ChequeMonthQuery {
    qint32 year = 0;
    // Counted as QDate::month() counts, so its result goes in unchanged.
    qint32 month = 0; // 1 to 12
    API_FIELDS(ChequeMonthQuery, year, month)
};

using ChequeFileQuery = JournalFileQuery;

// The kind is required and the other criteria are optional, so one request asks for one kind;
// deposits and endorsements together take two requests, each with its own totalCount and paging.
struct ChequeOperationListQuery {
    S::OperationKind kind{};
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<qint32> page = std::nullopt;
    std::optional<qint32> pageSize = std::nullopt;
    API_FIELDS(ChequeOperationListQuery, kind, number, from, to, page, pageSize)
};

// The reply is a bare number for a draft to show. Saving leaves it out, as the server numbers the
// operation, so take the final number from the OperationView that comes back. Kind and date are
// both part of the question: ask again when either changes.
struct NextChequeOperationNumberQuery {
    S::OperationKind kind{};
    QString date;
    API_FIELDS(NextChequeOperationNumberQuery, kind, date)
};

// The kind goes with each step, so stepping on from an operation has to pass that operation's own
// kind.
struct ChequeOperationStepQuery {
    S::OperationKind kind{};
    S::TreasuryStep go{};
    // Left empty when there is no operation to start from, as with a step to the first or last
    // one.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(ChequeOperationStepQuery, kind, go, from)
};

} // namespace Operations

// The register
API_OPERATION(ListCheques, "listCheques", get, "/api/v1/workspaces/{}/companies/{}/cheques", CompanyPath,
              ChequeListQuery, NoBody, JsonOk<S::ChequePage>)
API_OPERATION(DueCheques, "dueCheques", get, "/api/v1/workspaces/{}/companies/{}/cheques/due", CompanyPath,
              DueChequesQuery, NoBody, JsonOk<S::DueCheques>)
API_OPERATION(ChequeMonth, "chequeMonth", get, "/api/v1/workspaces/{}/companies/{}/cheques/month",
              CompanyPath, ChequeMonthQuery, NoBody, JsonOk<S::ChequeMonth>)
API_OPERATION(ChequeHistory, "chequeHistory", get, "/api/v1/workspaces/{}/companies/{}/cheques/{}",
              ChequePath, NoQuery, NoBody, JsonOk<S::ChequeHistory>)

// Files
API_OPERATION(ChequesFile, "chequesFile", get, "/api/v1/workspaces/{}/companies/{}/cheques/file", CompanyPath,
              ReportFileQuery<ChequeSearchQuery>, NoBody, FileOk)
API_OPERATION(ChequeMonthFile, "chequeMonthFile", get,
              "/api/v1/workspaces/{}/companies/{}/cheques/month/file", CompanyPath,
              ReportFileQuery<ChequeMonthQuery>, NoBody, FileOk)
API_OPERATION(ChequeHistoryFile, "chequeHistoryFile", get,
              "/api/v1/workspaces/{}/companies/{}/cheques/{}/file", ChequePath, ChequeFileQuery, NoBody,
              FileOk)
API_OPERATION(ChequeOperationFile, "chequeOperationFile", get,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/{}/file", ChequeOperationPath,
              ChequeFileQuery, NoBody, FileOk)

// Browsing the operations
API_OPERATION(ListChequeOperations, "listChequeOperations", get,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations", CompanyPath, ChequeOperationListQuery,
              NoBody, JsonOk<S::OperationPage>)
API_OPERATION(NextChequeOperationNumber, "nextChequeOperationNumber", get,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/next-number", CompanyPath,
              NextChequeOperationNumberQuery, NoBody, JsonOk<qint32>)
API_OPERATION(StepChequeOperation, "stepChequeOperation", get,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/step", CompanyPath,
              ChequeOperationStepQuery, NoBody, JsonOk<S::OperationView>)
API_OPERATION(GetChequeOperation, "getChequeOperation", get,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/{}", ChequeOperationPath, NoQuery, NoBody,
              JsonOk<S::OperationView>)

// Saving, approving and voiding
API_OPERATION(CreateChequeOperation, "createChequeOperation", post,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations", CompanyPath, NoQuery,
              JsonBody<S::OperationInput>, JsonOk<S::OperationView>)
API_OPERATION(UpdateChequeOperation, "updateChequeOperation", put,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/{}", ChequeOperationPath, NoQuery,
              JsonBody<S::OperationUpdate>, JsonOk<S::OperationView>)
API_OPERATION(ApproveChequeOperation, "approveChequeOperation", post,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/{}/approve", ChequeOperationPath, NoQuery,
              JsonBody<S::TreasuryApproval>, JsonOk<S::OperationView>)
API_OPERATION(VoidChequeOperation, "voidChequeOperation", post,
              "/api/v1/workspaces/{}/companies/{}/cheque-operations/{}/void", ChequeOperationPath, NoQuery,
              JsonBody<S::TreasuryVoid>, JsonOk<S::OperationView>)
