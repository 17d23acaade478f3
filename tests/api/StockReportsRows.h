// The stock report operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "stockreports/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

namespace stock_reports_testing {

using namespace testing_support;
using namespace reply_edits;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to ApiFixture but gives both units one suite. GoogleTest requires all tests of a
// suite to use the same fixture class, so it is defined once here.
class StockReportsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// The space and the slash are there to prove escaping: the prefix below must carry them as w%201
// and c%2F1.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/stock";

inline const std::string quantitiesJson =
    R"([{"itemId":"i1","available":"4","cost":"2.5","stores":[{"storeId":"s1","number":1,"quantity":"4"}]}])";
// The figures agree with each other: 10 in less 4 out leaves 6 available.
inline const std::string rowJson =
    R"({"itemId":"i1","code":"A1","name":"Bolt","reorderLevel":"0","purchasePrice":"1","purchaseWithTax":"1.15",)"
    R"("cost":"1","salePrice":"2","wholesalePrice":"1.5","taxPercent":"15","carriedForward":"0","counted":"0",)"
    R"("purchased":"10","in":"0","totalIn":"10","sold":"4","out":"0","disposed":"0","totalOut":"4",)"
    R"("available":"6","laterIn":"0","laterOut":"0","current":"6","value":"6"})";
// Built from rowJson when the program starts, so it must stay below it.
inline const std::string reportJson =
    R"({"count":1,"totalQuantity":"6","totalValue":"6","rows":[)" + rowJson + "]}";
inline const std::string movementJson =
    R"({"itemId":"i1","code":"A1","name":"Bolt","carriedForward":"0","totalIn":"10","totalOut":"4",)"
    R"("balance":"6","rows":[{"documentType":"invoice","documentId":"d1","move":"in","date":"2024-03-01",)"
    R"("number":5,"in":"10","out":"0","balance":"10","unitPrice":"1","party":null,"storeId":"s1"}]})";

// Puts the prefix before each row's address, so the tables write only the part after /stock.
inline const RowsUnder row(prefix);

} // namespace stock_reports_testing
