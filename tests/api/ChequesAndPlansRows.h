// The cheque and instalment plan operations' fixture, identifiers and replies, shared by their two test
// units.
#pragma once

#include "cheques/Operations.h"
#include "plans/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

namespace cheques_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to the base, but gives the units one suite name. GoogleTest wants a suite's tests
// to share one fixture class, so it is defined here once and not in each unit.
class ChequesAndPlansTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
inline const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// A raw # would start a fragment and cut the path short, so it has to arrive as %23. This reads
// company while being initialised, so it must stay below it.
inline const Ops::ChequePath cheque{company.workspaceId, company.companyId, QStringLiteral("q#1")};
// A raw question mark would end the path and begin the query; it has to arrive as %3F.
inline const Ops::ChequeOperationPath operation{company.workspaceId, company.companyId,
                                                QStringLiteral("o?4")};
inline const Ops::PlanPath plan{company.workspaceId, company.companyId, QStringLiteral("p 4")};
// The escaped form of company, written out: the space becomes %20 and the slash %2F, since a raw
// slash would split the id into two segments. Change both together.
inline const std::string at = "/api/v1/workspaces/w%201/companies/c%2F1";

inline const std::string accountJson = R"({"id":"a9","code":"2101","nameAr":"زبون"})";
// The number and the amount are strings, so leading zeros and decimals are kept as written. The
// account closes the object as its party.
inline const std::string chequeJson =
    R"({"id":"q#1","voucherId":"v7","direction":"received","state":"open","number":"000123",)"
    R"("dueDate":"2024-04-01","amount":"100","party":)" +
    accountJson + "}";
inline const std::string countJson = R"({"count":1,"amount":"100"})";
// One tally is repeated under eight names.
inline const std::string dayJson =
    R"({"date":"2024-03-01","inSafe":)" + countJson + R"(,"underCollection":)" + countJson +
    R"(,"collected":)" + countJson + R"(,"endorsed":)" + countJson + R"(,"received":)" + countJson +
    R"(,"outstanding":)" + countJson + R"(,"paid":)" + countJson + R"(,"issued":)" + countJson + "}";
inline const std::string pageJson = R"({"totalCount":1,"totalAmount":"100","items":[)" + chequeJson + "]}";
inline const std::string dueJson = R"({"issuedOutstanding":)" + countJson + R"(,"receivedInSafe":)" +
                                   countJson + R"(,"receivedUnderCollection":)" + countJson + "}";
// The total has the shape of a day, so the day's text serves for both.
inline const std::string monthJson =
    R"({"year":2024,"month":3,"days":[)" + dayJson + R"(],"total":)" + dayJson + "}";
inline const std::string historyJson =
    R"({"cheque":)" + chequeJson +
    R"(,"voucherKind":"receipt","voucherNumber":7,"voucherDate":"2024-03-01","moves":[{"operationId":"o?4",)"
    R"("kind":"return","status":"posted","date":"2024-04-02","number":3,"before":"open","after":"returned"}]})";
// Version 2 is relied on by the tests that send it back.
inline const std::string operationJson =
    R"({"id":"o?4","version":2,"kind":"deposit","direction":"received","status":"waiting",)"
    R"("date":"2024-04-01","number":3,"branchId":"b1","account":)" +
    accountJson +
    R"(,"total":"100","author":"sam","createdAt":"2024-04-01T09:00:00.000Z","lines":[{"lineNo":1,)"
    R"("cheque":)" +
    chequeJson + "}]}";
// Items in a list are shorter than the full view: they have no version and no lines.
inline const std::string operationPageJson =
    R"({"totalCount":1,"items":[{"id":"o?4","kind":"deposit","direction":"received","status":"waiting",)"
    R"("date":"2024-04-01","number":3,"total":"100"}]})";
inline const std::string planJson =
    R"({"id":"p 4","kind":"loan","number":21,"version":5,"date":"2024-01-15","accountId":"a9",)"
    R"("amount":"1500","downPayment":"0","rest":"1500","count":0,"paid":"0","lateAmount":"0","lateCount":0,)"
    R"("lines":[]})";
inline const std::string importJson = R"({"saved":false,"rows":2,"new":2,"unchanged":0,"errors":[]})";
inline const std::string tableJson = R"({"title":"Due","columns":[],"rows":[]})";

// The request id is a constant so that the body sent can be compared with the fixed text below; a
// change here needs the same change there.
inline const S::OperationInput operationInput{.kind = S::OperationKind::deposit,
                                              .date = QStringLiteral("2024-04-01"),
                                              .branchId = QStringLiteral("b1"),
                                              .lines = {{QStringLiteral("q#1")}},
                                              .accountId = QStringLiteral("a5"),
                                              .clientRequestId =
                                                  QStringLiteral("5F0C7A4E-1B2D-4C3E-9F8A-7B6C5D4E3F2A")};
inline const std::string operationInputJson =
    R"({"kind":"deposit","date":"2024-04-01","branchId":"b1","lines":[{"chequeId":"q#1"}],"accountId":"a5",)"
    R"("clientRequestId":"5F0C7A4E-1B2D-4C3E-9F8A-7B6C5D4E3F2A"})";
// Date, account and amount by position; members left unset must not show up in the JSON below.
inline const S::PaymentPlanInput planInput{QStringLiteral("2024-01-15"), QStringLiteral("a9"),
                                           QStringLiteral("1500")};
inline const std::string planInputJson = R"({"date":"2024-01-15","accountId":"a9","amount":"1500"})";

// Puts the prefix before a row's target, so tables list just the part after the company. It reads
// the prefix when initialised and must stay below it.
inline const RowsUnder row(at);
// A file download is a GET without a body, so both are fixed here, and fileAccept is attached in
// one place. The case is still a parameter, since a download can also be refused.
inline OperationCase fileRow(std::string name, OperationCall call, std::string target, ScriptedReply reply,
                             std::string expectedCase) {
    return accepting(row(std::move(name), std::move(call), "GET", std::move(target), std::nullopt,
                         std::move(reply), std::move(expectedCase)),
                     fileAccept);
}

// Parentheses matter: they ask for 333 copies of the byte, whereas braces would be read as a list
// of characters.
inline const std::string planSheet(333, '\x02');

} // namespace cheques_testing
