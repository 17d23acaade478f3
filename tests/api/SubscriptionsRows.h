// The riding school operations' fixture, identifiers and replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "subscriptions/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

namespace subscriptions_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Empty, but it has to be the one class both units use: GoogleTest fails tests that share a suite
// name and have different fixture classes.
class SubscriptionsOperationsTest : public ApiFixture {};

using Call = OperationCall;

// The space and the slash must arrive as w%201 and c%2F1; a bare slash would split the company's
// identifier into two path segments.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// An unescaped # would start the URL's fragment and cut the path short, hence s%237 in the rows.
inline const Ops::SubscriptionPath subscription{company.workspaceId, company.companyId,
                                                QStringLiteral("s#7")};
inline const Ops::DailySheetPath sheet{company.workspaceId, company.companyId, QStringLiteral("d 3")};
inline const Ops::AgreementPath agreement{company.workspaceId, company.companyId, QStringLiteral("é")};
inline const Ops::AgreementPicturePath picture{company.workspaceId, company.companyId, QStringLiteral("é"),
                                               3};
// An unescaped ? would end the path and start the query.
inline const Ops::CoursePath course{company.workspaceId, company.companyId, QStringLiteral("k?1")};
// Written out by hand as the encoded form of company, so the two change together.
inline const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

inline const std::string subscriptionJson =
    R"({"id":"s#7","number":12,"version":3,"accountId":"a9","date":"2024-05-01","phone":"079","price":"150",)"
    R"("paid":"100","left":"50","level":"advanced","sessions":[],"isFinished":false})";
inline const std::string sheetJson = R"({"id":"d 3","number":4,"version":1,"date":"2024-05-10","rides":[]})";
inline const std::string agreementJson =
    R"({"id":"é","number":2,"version":6,"accountId":"a9","date":"2024-04-01","pictures":[1,3]})";
inline const std::string courseJson = R"({"id":"k?1","name":"Jumping"})";
inline const std::string importJson = R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})";
inline const std::string tableJson = R"({"title":"Subscriptions","columns":[],"rows":[]})";

// Only two fields are set, and subscriptionBody holds just those two keys: unset ones are left
// out, not sent as null.
inline const S::SubscriptionInput subscriptionInput{QStringLiteral("a9"), QStringLiteral("2024-05-01")};
inline const std::string subscriptionBody = R"({"accountId":"a9","date":"2024-05-01"})";
inline const S::DailySheetInput sheetInput{QStringLiteral("2024-05-10"),
                                           QList<S::DailyRideInput>{{QStringLiteral("a9")}}};
inline const std::string sheetBody = R"({"date":"2024-05-10","rides":[{"accountId":"a9"}]})";
// The null QString given for the text appears in agreementBody as "text1":"", neither null nor
// missing.
inline const S::AgreementInput agreementInput{QStringLiteral("a9"), QStringLiteral("2024-04-01"), QString()};
inline const std::string agreementBody = R"({"accountId":"a9","date":"2024-04-01","text1":""})";
inline const S::CourseInput courseInput{QStringLiteral("Jumping")};
inline const std::string courseBody = R"({"name":"Jumping"})";
inline const std::string pictureAccept = "application/json, application/octet-stream";

// Built from prefix, so it stays below it: these constants are initialised in the order they are
// defined.
inline const RowsUnder row(prefix);

} // namespace subscriptions_testing
