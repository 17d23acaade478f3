// The stock vouchers' fixture, identifiers and records, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "stock/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

namespace stock_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;
namespace journals = api::journals;

// Gives the stock tests one shared vocabulary: typed paths, sample JSON texts, one voucher input
// with the body it should produce, and a row maker bound to the stock prefix. A test hands a path
// to an operation, expects the same identifiers percent-encoded in the request, and scripts one of
// the JSON texts as the reply. The identifiers, the prefix and the texts depend on each other by
// value only, so changing one means changing the others and the addresses written out in both test
// units.
class StockTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Sent raw, the "#" would start a fragment and cut the address short; the rows expect v%237.
inline const Ops::StockVoucherPath voucher{company.workspaceId, company.companyId, QStringLiteral("v#7")};
inline const Ops::StockDocumentPath document{company.workspaceId, company.companyId, QStringLiteral("v#7")};
// The "?" in the last identifier would open a query if sent raw; the rows expect at%3F1.
inline const Ops::StockAttachmentPath attachment{company.workspaceId, company.companyId,
                                                 QStringLiteral("v#7"), QStringLiteral("at?1")};
// A literal, not built from company: "w 1" is written w%201 and "c/1" is written c%2F1, so its
// slash does not split the segment.
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/stock";

// The amounts agree: 10 pieces at 7 make the total of 70.
inline const std::string viewJson =
    R"({"id":"v#7","version":2,"kind":"in","status":"posted","date":"2024-03-01","number":5,"storeId":"s1",)"
    R"("party":{"id":"a1","code":"3101","nameAr":"Supplier"},"valuation":"purchase","total":"70","tax":"0",)"
    R"("totalWithTax":"70","author":"sam","createdAt":"2024-03-01T09:00:00.000Z","lines":[{"itemId":"i1",)"
    R"("code":"A1","name":"Bolt","quantity":"10","bonus":"0","costPrice":"7","costWithTax":"7",)"
    R"("salePrice":"10","taxPercent":"0","total":"70"}]})";
inline const std::string pageJson =
    R"({"totalCount":1,"totalAmount":"70","items":[{"id":"v1","kind":"transfer","status":"posted",)"
    R"("date":"2024-03-01","number":1,"storeId":"s1","toStoreId":"s2","total":"70","isConverted":false,)"
    R"("author":"sam"}]})";
// A negative quantity must read too: -2 at 7 gives -14.
inline const std::string linesFileJson =
    R"({"lines":[{"itemId":"i1","code":"A1","name":"Bolt","quantity":"-2","bonus":"0","actual":"8",)"
    R"("costPrice":"7","costWithTax":"7","salePrice":"10","taxPercent":"0","total":"-14"}],)"
    R"("errors":[{"row":3,"code":"item.unknown","args":{"code":"Z9"}}]})";
inline const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";
// The second serial has no code, so the key has to be optional for this reply to read.
inline const std::string serialsJson =
    R"([{"itemId":"i1","code":"A1","name":"Phone","quantity":"2","isIn":true,)"
    R"("serials":[{"number":"SN-1","code":"x"},{"number":"SN-2"}]}])";
inline const std::string serialRowsJson =
    R"([{"itemCode":"A1","number":"SN-3"},{"number":"SN-4","code":"y"}])";
inline const std::string tableJson =
    R"({"title":"Serials","columns":[{"title":"Number","kind":"code","width":120}],)"
    R"("rows":[{"cells":["SN-1"],"isStrong":false}]})";

inline S::StockVoucherInput voucherInput() {
    // The values are given by position: date, store, lines, and in a line item, quantity, cost
    // price, sale price, code, bonus.
    S::StockVoucherInput input{QStringLiteral("2024-03-01"),
                               QStringLiteral("s1"),
                               {{QStringLiteral("i1"), QStringLiteral("10"), QStringLiteral("7"),
                                 QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("0")}}};
    input.valuation = S::StockValuation::purchase;
    return input;
}
// The body voucherInput() should produce; change the two together.
inline const std::string inputJson =
    R"({"date":"2024-03-01","storeId":"s1","valuation":"purchase","lines":[)"
    R"({"itemId":"i1","quantity":"10","costPrice":"7","salePrice":"10","code":"A1",)"
    R"("bonus":"0"}]})";

// Must stay below prefix, which it reads while it is being built.
inline const RowsUnder row(prefix);

} // namespace stock_testing
