// The treasury operations' fixture, identifiers and records, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"
#include "treasury/Operations.h"

namespace treasury_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;
namespace journals = api::journals;

// Adds nothing to the base fixture except a suite name of its own; the server and the client
// function that the tests use are inherited.
class TreasuryTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Built from company, which has to stay above it: constants in one unit are initialised from top
// to bottom. The same holds for the JSON texts below that splice in partyJson.
const Ops::VoucherPath voucher{company.workspaceId, company.companyId, QStringLiteral("v#7")};
const Ops::VoucherAttachmentsPath attachments{company.workspaceId, company.companyId, QStringLiteral("v#7")};
const Ops::VoucherAttachmentPath attachment{company.workspaceId, company.companyId, QStringLiteral("v#7"),
                                            QStringLiteral("at?1")};
// Escaped by hand, so the expectation does not depend on the code being tested: "w 1" becomes
// w%201 and "c/1" becomes c%2F1. An unescaped slash would add a path segment.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/vouchers";

const std::string partyJson = R"({"id":"a9","code":"2101","nameAr":"زبون"})";
const std::string viewJson =
    R"({"id":"v#7","version":3,"kind":"receipt","status":"waiting","date":"2024-03-01","number":12,)"
    R"("branchId":"b1","party":)" +
    partyJson +
    R"(,"total":"350","cashAmount":"250","otherAmount":"0","chequesAmount":"100","author":"sam",)"
    R"("createdAt":"2024-03-01T09:00:00.000Z","cheques":[{"id":"q1","voucherId":"v#7","direction":"received",)"
    R"("state":"open","number":"000123","dueDate":"2024-04-01","amount":"100","party":)" +
    partyJson +
    R"(,"drawnOn":"Rafidain"}],"lines":[],"commissionPercent":"0","commission":"0",)"
    R"("isCommissionTyped":false})";
const std::string pageJson =
    R"({"totalCount":1,"totalAmount":"350","items":[{"id":"v1","kind":"receipt","status":"posted",)"
    R"("date":"2024-03-01","number":1,"party":)" +
    partyJson +
    R"(,"total":"350","cashAmount":"350","otherAmount":"0","chequesAmount":"0","author":"sam"}]})";
const std::string reportJson =
    R"({"total":"350","cashAmount":"350","otherAmount":"0","chequesAmount":"0","rows":[],"commission":"3"})";
// The figures agree with each other: three new rows, none unchanged and one with an error make
// four.
const std::string importJson = R"({"saved":false,"rows":4,"new":3,"unchanged":0,)"
                               R"("errors":[{"row":4,"code":"account.unknown","args":{"code":"9"}}]})";
const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";

// The members are filled by position, so this relies on the order date, branch, party account,
// total. Keep it in step with minimalJson, which has exactly these four keys.
inline S::VoucherInput minimalInput() {
    return {QStringLiteral("2024-03-01"), QStringLiteral("b1"), QStringLiteral("a9"), QStringLiteral("350")};
}
const std::string minimalJson =
    R"({"date":"2024-03-01","branchId":"b1","partyAccountId":"a9","total":"350"})";

const RowsUnder row(prefix);

// The count comes first and the character second; swapped, the call would still compile but give a
// single character.
const std::string sheetFile(777, '\x01');

} // namespace treasury_testing
