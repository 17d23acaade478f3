// The workshop operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/Printing.h"
#include "workshop/Operations.h"

namespace workshop_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Holds the constants that the workshop tests build their rows from. The company's two identifiers
// and the prefix describe the same address, once raw and once escaped: "w 1" becomes w%201 and
// "c/1" becomes c%2F1, so they must change together. The JSON strings serve as reply bodies, while
// row and fileRow turn a call, its expected request and its reply into a table entry.
class WorkshopOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// In a target this reads d%231; an unescaped # would start a fragment and cut the path short.
inline const QString id = QStringLiteral("d#1");
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

inline const std::string customerJson =
    R"({"id":"wc1","number":4,"version":2,"name":"Samer","motorcycles":[{"modelName":"Alpha","id":"m1"}]})";
// Embeds customerJson, which must therefore stay defined above it.
inline const std::string jobCardJson =
    R"({"id":"jc1","number":7,"version":1,"staff":"lee","customer":)" + customerJson +
    R"(,"type":"internal","receivedOn":"2024-03-05","isFinished":false,"cost":"0","plan":{},"parts":[],)"
    R"("total":"0"})";
inline const std::string sheetJson =
    R"({"id":"ss1","number":3,"version":5,"date":"2024-03-05","customerId":"a7","works":[],"parts":[],)"
    R"("labour":"0","partsTotal":"0","total":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"0","isClosed":true})";
inline const std::string recallJson =
    R"({"id":"rc1","version":2,"number":8,"date":"2024-03-05","vehicles":[]})";
inline const std::string importJson = R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})";
inline const std::string tableJson = R"({"title":"Service sheets","columns":[],"rows":[]})";

inline const RowsUnder row(prefix);

// A row for a GET without a body whose Accept header is the one for files, so callers give
// neither.
inline OperationCase fileRow(std::string name, Call call, std::string target, ScriptedReply reply,
                             std::string expectedCase) {
    return accepting(row(std::move(name), std::move(call), "GET", std::move(target), std::nullopt,
                         std::move(reply), std::move(expectedCase)),
                     fileAccept);
}

inline const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");

} // namespace workshop_testing
