// The journal operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

#include <limits>

namespace journals_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;
namespace journals = api::journals;

// Adds nothing to ApiFixture but the suite's name. GoogleTest wants one fixture class per suite,
// so test units that share the suite take it from here.
class JournalsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Left unescaped, the # would begin a fragment and cut the rest off the address; the rows expect
// j%237.
inline const Ops::JournalPath journal{company.workspaceId, company.companyId, QStringLiteral("j#7")};
inline const Ops::JournalAttachmentsPath attachments{company.workspaceId, company.companyId,
                                                     QStringLiteral("j#7")};
// An unescaped ? would begin the query; the rows expect at%3F1.
inline const Ops::JournalAttachmentPath attachment{company.workspaceId, company.companyId,
                                                   QStringLiteral("j#7"), QStringLiteral("at?1")};
// Written out by hand, not built from company, so it checks the escaping independently: "w 1"
// becomes w%201 and "c/1" becomes c%2F1.
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/journals";

// Tests rely on version 4, the approved status, the single line and the missing accountNameEn.
inline const std::string viewJson =
    R"({"id":"j#7","version":4,"status":"approved","kind":"standard","date":"2024-03-01","number":17,)"
    R"("numberText":"000017","branchId":"b1","total":"150.00","author":"sam",)"
    R"("createdAt":"2024-03-01T09:00:00.000Z","lines":[{"lineNo":1,"accountId":"a1","accountCode":"1101",)"
    R"("accountNameAr":"Cash","branchId":"b1","currency":"IQD","exchangeRate":"1","debit":"150.00",)"
    R"("credit":"0","baseDebit":"150.00","baseCredit":"0"}]})";
inline const std::string pageJson =
    R"({"totalCount":1,"items":[{"id":"j1","status":"posted","kind":"opening","date":"2024-01-01","number":1,)"
    R"("numberText":"1","branchId":"b1","total":"10","author":"sam"}]})";
inline const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";
// One good line and one error at row 3, both checked after decoding.
inline const std::string linesFileJson =
    R"({"lines":[{"accountId":"a1","debit":"5","credit":"0"}],"errors":[{"row":3,"code":"x.y","args":{}}]})";

// The body expected for input(); the two must be changed together.
inline const std::string inputJson =
    R"({"date":"2024-03-01","branchId":"b1","lines":[)"
    R"({"accountId":"a1","debit":"150.00","credit":"0"},)"
    R"({"accountId":"a2","debit":"0","credit":"150.00","costCentreId":"cc1"}]})";

// Members are filled by position. The four empty optionals only hold the places before
// costCentreId.
inline S::JournalInput input() {
    return {QStringLiteral("2024-03-01"),
            QStringLiteral("b1"),
            {{QStringLiteral("a1"), QStringLiteral("150.00"), QStringLiteral("0")},
             {QStringLiteral("a2"), QStringLiteral("0"), QStringLiteral("150.00"), std::nullopt, std::nullopt,
              std::nullopt, std::nullopt, QStringLiteral("cc1")}}};
}

// Uses prefix, so it must stay defined below it.
inline const RowsUnder row(prefix);

// Control bytes, not readable text, so the upload must pass through as it is.
inline const std::string lineFile(1234, '\x07');

} // namespace journals_testing
