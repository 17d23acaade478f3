// The item operations' fixture, identifiers and records, shared by their test units.
#pragma once

#include "core/Pipeline.h"
#include "items/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include <QJsonArray>

namespace items_testing {

using namespace testing_support;
using namespace Qt::StringLiterals;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Holds the identifiers, JSON texts and row builder from which the item tests make both what the
// server answers and what the client is expected to send. Several constants are built from earlier
// ones, so their order in the header matters.
class ItemsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::ItemPath item{company.workspaceId, company.companyId, QStringLiteral("i#7")};
const Ops::ItemListEntryPath entry{company.workspaceId, company.companyId, QStringLiteral("e?2")};
const Ops::StorePath store{company.workspaceId, company.companyId, QStringLiteral("s 3")};
// The escaped form of the identifiers in `company`; a change to either needs the other changed
// too.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string cardJson = R"({"code":"A1","name":"Bolt","prices":{"sale":"1.50"},"kind":"ready",)"
                             R"("lists":[{"a":1,"b":[true,null,{"c":"d"}],"e":{"f":2.5}}]})";
// Embeds `cardJson`, so a change to the card also changes every view that the tests serve.
const std::string viewJson = R"({"id":"i#7","number":7,"version":3,"card":)" + cardJson +
                             R"(,"codes":[{"kind":"barcode","code":"622"}],"purchaseWithTax":"1.15"})";
const std::string pageJson = R"({"totalCount":1,"items":[{"id":"i#7","version":3,"code":"A1","name":"Bolt",)"
                             R"("isActive":true,"prices":{}}]})";
const std::string listEntryJson = R"({"id":"e?2","kind":"type","name":"Tools"})";
const std::string storeJson = R"({"id":"s 3","number":2,"nameAr":"Main","branchId":"b1","isActive":true})";
// The counts add up: of 3 rows, 1 is new, 1 is unchanged and 1 is in error.
const std::string importJson =
    R"({"saved":false,"rows":3,"new":1,"unchanged":1,"errors":[{"row":3,"code":"item.unknown",)"
    R"("args":{"code":"Z9"}}]})";

// Must stay in step with `inputJson` below, the text this record is expected to become. The codes
// are set to an empty list so that `"codes":[]` is written.
inline S::ItemInput itemInput() {
    S::ItemInput input;
    input.card.code = QStringLiteral("A1");
    input.card.name = QStringLiteral("Bolt");
    input.card.prices.sale = QStringLiteral("1.50");
    input.codes = QList<S::ItemCodeInfo>{};
    return input;
}
const std::string inputJson = R"({"card":{"code":"A1","name":"Bolt","prices":{"sale":"1.50"}},"codes":[]})";

const RowsUnder row(prefix);

} // namespace items_testing
