// The manufacturing operations' fixture, identifiers and records, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "manufacturing/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include <QJsonArray>

namespace manufacturing_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to ApiFixture. It exists so that the test units can put their tests in one suite,
// for which googletest requires the same fixture class.
class ManufacturingOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Built from company, which must stay declared above it. The # in the id goes out as %23.
const Ops::ProductionPath production{company.workspaceId, company.companyId, QStringLiteral("p#4")};
const Ops::RecipeItemPath product{company.workspaceId, company.companyId, QStringLiteral("i 9")};
// The ? must become %3F, or the rest of the path would be taken for a query.
const Ops::ManufacturingSheetPath sheet{company.workspaceId, company.companyId, QStringLiteral("s?2")};
// This is company already escaped by hand: the space in "w 1" as %20 and the slash in "c/1" as
// %2F, which would otherwise split the id into two segments. Change the two together.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

// The id matches production above, so a path built from the record read gives p%234 again.
// ManufacturingRepliesTest.cpp finds "waiting" and "version":3 in this text and replaces them, so
// both must keep this exact spelling, without spaces.
const std::string productionJson =
    R"({"id":"p#4","version":3,"status":"waiting","date":"2024-06-01","number":41,)"
    R"("item":{"id":"i 9","code":"9001","name":"Cake"},"quantity":"5","materialStoreId":"st1",)"
    R"("storeId":"st2","byTotal":false,"author":"sam","materials":[],"expenses":[],)"
    R"("materialsTotal":"0","expensesTotal":"0","total":"0","unitCost":"0"})";
const std::string lineJson =
    R"({"item":{"id":"i1","code":"1001","name":"Flour"},"quantity":"2","cost":"0.5"})";
const std::string frameJson = R"({"nextNumber":9,"groups":[{"id":"g1","name":"North"}],"items":[]})";
// The quantity is in Arabic digits to show that it is kept as text and handed on unchanged.
const std::string materialSheetJson =
    R"({"id":"s?2","version":2,"number":8,"date":"2024-06-02","groups":[{"id":"g1","name":"North"}],)"
    R"("items":[{"id":"i1","code":"1001","name":"Flour"}],)"
    R"("cells":[{"groupId":"g1","itemId":"i1","quantity":"٢٫٥"}]})";
const std::string stockSheetJson = R"({"id":"s?2","version":1,"number":12,"date":"2024-06-03","in":[],)"
                                   R"("out":[],"groups":[]})";
const std::string importJson = R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})";
const std::string tableJson = R"({"title":"Productions","columns":[],"rows":[]})";

// Sets expenses to an empty list, so the key is sent as [], and leaves number and notes unset, so
// theirs are absent.
inline S::ProductionInput productionInput() {
    S::ProductionInput input{
        QStringLiteral("2024-06-01"),
        QStringLiteral("i 9"),
        QStringLiteral("5"),
        QStringLiteral("st1"),
        QStringLiteral("st2"),
        {{QStringLiteral("i1"), QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("10")}}};
    input.expenses = QList<S::ProductionExpenseInput>{};
    input.byTotal = false;
    input.clientRequestId = QStringLiteral("r-1");
    return input;
}
// The JSON that productionInput() must produce, written by hand so that the encoder is not checked
// against itself. A change to either needs the same change in the other.
const std::string productionBody =
    R"({"date":"2024-06-01","itemId":"i 9","quantity":"5","materialStoreId":"st1","storeId":"st2",)"
    R"("materials":[{"itemId":"i1","perUnit":"2","quantity":"11","damagePercent":"10"}],"expenses":[],)"
    R"("byTotal":false,"clientRequestId":"r-1"})";

const S::MaterialSheetInput materialSheetInput{
    QStringLiteral("2024-06-02"), {{QStringLiteral("g1"), QStringLiteral("i1"), QStringLiteral("2.5")}}};
const std::string materialSheetBody =
    R"({"date":"2024-06-02","cells":[{"groupId":"g1","itemId":"i1","quantity":"2.5"}]})";
// The in line states its zeros and so sends them; the out line leaves those fields unset and sends
// no keys for them.
const S::StockSheetInput stockSheetInput{QStringLiteral("2024-06-03"),
                                         {{QStringLiteral("i1"), QStringLiteral("1"), QStringLiteral("0"),
                                           QStringLiteral("0"), QStringLiteral("0")}},
                                         {{QStringLiteral("i9"), QStringLiteral("5")}},
                                         QStringLiteral("2024-06-01"),
                                         12};
const std::string stockSheetBody =
    R"({"date":"2024-06-03","in":[{"itemId":"i1","quantity":"1","used":"0","surplus":"0","wastage":"0"}],)"
    R"("out":[{"itemId":"i9","quantity":"5"}],"packedOn":"2024-06-01","number":12})";

// Puts the prefix before the path of each row, so the tables write only what follows the company.
const RowsUnder row(prefix);

} // namespace manufacturing_testing
