// The chart of accounts operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "accounts/Operations.h"
#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

namespace accounts_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

class AccountsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/2")};
inline const QString account = QStringLiteral("a#3");
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F2";

inline const std::string accountJson =
    R"({"id":"a1","code":"1","nameAr":"Assets","type":"general","class":"assets",)"
    R"("isGroup":true,"isActive":true})";
inline const std::string costCentreJson = R"({"id":"cc1","code":"C1","nameAr":"Main","isActive":true})";
inline const std::string entryJson = R"({"id":"e1","kind":"area","name":"Giza","governorateId":"g1"})";
inline const std::string importJson = R"({"saved":true,"rows":2,"new":1,"unchanged":1,"errors":[]})";

inline const RowsUnder row(prefix);

} // namespace accounts_testing
