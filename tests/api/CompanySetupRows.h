// The company setup and fiscal operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "company/Operations.h"
#include "core/Pipeline.h"
#include "fiscal/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

namespace company_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to ApiFixture; it names the suite. GoogleTest wants all tests of one suite to use
// the same fixture class, so both units take it from here instead of each declaring its own.
class CompanySetupAndFiscalTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// The escaped form of company, written by hand so that the rows do not lean on the code they test.
// Change the two together.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string auditJson =
    R"({"id":9007199254740993,"at":"2024-03-01T09:00:00.000Z","userName":"Sam","action":"posted",)"
    R"("entityType":"journal","entityId":"j1","changes":[]})";
const std::string auditUserJson =
    R"({"userId":"u1","userName":"Sam","count":3,"lastAt":"2024-03-01T09:00:00Z"})";
const std::string companyJson = R"({"id":"c/1","code":"01","nameAr":"شركة","baseCurrency":"JOD",)"
                                R"("requireApproval":true,"permissions":[]})";
const std::string cardJson =
    R"({"nameAr":"شركة","requireApproval":false,"letterheadAr":["سطر"],"letterheadEn":[],)"
    R"("cashByDefault":true,"defaultTaxPercent":"16","printsAddress":true,"printsTime":false})";
const std::string archiveJson =
    R"({"items":[{"attachment":{"id":"at1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab",)"
    R"("addedAt":"2024-03-01T09:00:00Z","addedBy":"sam"},"documentType":"journal","documentId":"j1",)"
    R"("documentNumber":"17","documentDate":"2024-03-01"}],"total":1})";
const std::string branchJson = R"({"id":"b/2","code":"02","nameAr":"فرع","isActive":true})";
const std::string rateJson = R"({"id":"r1","currency":"USD","date":"2024-03-01","rate":"0.709"})";
// The line adds up: a balance of 100 at 0.71 is 71, and 71 less the book value of 72.5 is the
// difference, -1.5.
const std::string previewJson =
    R"({"date":"2024-03-31","difference":"-1.5","lines":[{"accountId":"a1","code":"1101","nameAr":"بنك",)"
    R"("branchId":"b1","currency":"USD","balance":"100","rate":"0.71","book":"72.5","revalued":"71",)"
    R"("difference":"-1.5"}]})";
const std::string revaluationJson =
    R"({"id":"v1","number":"007","date":"2024-03-31","difference":"-1.5","isVoided":false})";
const std::string yearJson =
    R"({"id":"y1","name":"2025","startDate":"2025-01-01","endDate":"2025-12-31","isLocked":false,)"
    R"("isClosed":false,"periods":[]})";

// Puts the prefix before each row's path. It must stay below prefix, since constants in one unit
// are initialized in the order they are written.
const RowsUnder row(prefix);

// The record that cardJson spells out. Members not set here must default to the false and empty
// values in that text.
inline S::CompanyCard card() {
    S::CompanyCard c;
    c.nameAr = QStringLiteral("شركة");
    c.letterheadAr = {QStringLiteral("سطر")};
    c.cashByDefault = true;
    c.defaultTaxPercent = QStringLiteral("16");
    c.printsAddress = true;
    return c;
}

} // namespace company_testing
