// The report operations' fixture, company and sample replies, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "reports/Operations.h"
#include "statements/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

namespace report_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Adds nothing to ApiFixture; it only gives the tests of both units one suite name. GoogleTest
// wants every test of a suite in one program to use the same fixture class, so the units share
// this definition instead of each declaring their own.
class ReportOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows both placeholders filled in their place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// The company path as it stands once percent-encoded: the space of "w 1" becomes %20 and the slash
// of "c/1" becomes %2F, so the identifier stays one path segment. It is a literal and does not
// follow a change to company.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/reports";

// These two days are also spelled out in period; a change to one needs the same change in the
// other.
const QString jan1 = QStringLiteral("2024-01-01");
const QString mar31 = QStringLiteral("2024-03-31");
// The branch and cost centre of the file rows, the period of the JSON rows and two common replies.
const QString b1 = QStringLiteral("b1");
const QString cc1 = QStringLiteral("cc1");
// Brings its own question mark, so it can be put straight after a path.
const std::string period = "?from=2024-01-01&to=2024-03-31";
const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
const ScriptedReply none = ScriptedReply::empty(204);

// One reply of each JSON report, with every optional key present.
const std::string statementJson =
    R"({"accountId":"a1","from":"2024-01-01","to":"2024-03-31","openingBalance":"0","totalDebit":"10",)"
    R"("totalCredit":"0","closingBalance":"10","lines":[{"date":"2024-01-02","sourceType":"journal",)"
    R"("sourceId":"j1","sourceNumber":"7","reference":"r","isReversal":false,"description":"rent",)"
    R"("costCentreId":"cc1","currency":"IQD","currencyDebit":"10","currencyCredit":"0","debit":"10",)"
    R"("credit":"0","balance":"10"}],"ages":["10","0","0"],"cheques":{"all":"5","collected":"1",)"
    R"("notCollected":"4","returned":"0","stopped":"0"}})";
// The head credits 10 while its only row credits 0: a round trip compares keys and values, not
// sums.
const std::string trialBalanceJson =
    R"({"from":"2024-01-01","to":"2024-03-31","openingDebit":"0","openingCredit":"0","debit":"10",)"
    R"("credit":"10","closingDebit":"10","closingCredit":"10","rows":[{"accountId":"a1","code":"1",)"
    R"("nameAr":"x","nameEn":"Cash","level":1,"isGroup":true,"openingDebit":"0","openingCredit":"0",)"
    R"("debit":"10","credit":"0","closingDebit":"10","closingCredit":"0"}]})";
// Must stay above incomeJson and balanceJson: strings at namespace scope are built in the order
// they are written, and joining one that is not yet built is undefined.
const std::string financialRowJson =
    R"({"kind":"account","accountId":"a4","code":"4","nameAr":"x","nameEn":"Sales","level":1,)"
    R"("isGroup":false,"debit":"0","credit":"9","netDebit":"0","netCredit":"9"})";
// The totals follow from each other: 9 - 2 = 7 gross, then 7 - 3 = 4 net.
const std::string incomeJson = R"({"from":"2024-01-01","to":"2024-03-31","income":"9","costOfSales":"2",)"
                               R"("grossResult":"7","expenses":"3","netResult":"4","rows":[)" +
                               financialRowJson + "]}";
const std::string balanceJson =
    R"({"from":"2024-01-01","to":"2024-03-31","debit":"9","credit":"9","netResult":"4","rows":[)" +
    financialRowJson + "]}";
// The optional keys are split over two rows: the heading has only a title, the account row has the
// line, the account and both amounts. Dropping either row leaves keys untried.
const std::string ifrsJson =
    R"({"from":"2024-01-01","to":"2024-03-31","beforeFrom":"2023-01-01","beforeTo":"2023-03-31","rows":[)"
    R"({"kind":"title","title":"currentAssets"},{"kind":"account","line":"cash","accountId":"a1","code":"1",)"
    R"("nameAr":"x","nameEn":"Cash","amount":"10","before":"8"}]})";
// Here the sums hold: 5 - 1 + 0 = 4 net change, and 2 + 4 = 6 closing cash.
const std::string cashFlowJson =
    R"({"from":"2024-01-01","to":"2024-03-31","netProfit":"4","operating":"5","investing":"-1",)"
    R"("financing":"0","openingCash":"2","netChange":"4","closingCash":"6","lines":[{"section":"operating",)"
    R"("accountId":"a2","code":"2","nameAr":"x","nameEn":"Debtors","amount":"1"}]})";
const std::string movementsJson =
    R"({"debit":"10","credit":"10","expense":"3","revenue":"9","lines":[{"date":"2024-01-02",)"
    R"("sourceType":"journal","sourceId":"j1","sourceNumber":"7","isReversal":true,"accountId":"a1",)"
    R"("code":"1","nameAr":"x","nameEn":"Cash","costCentreId":"cc1","debit":"10","credit":"0",)"
    R"("expense":"0","revenue":"0","description":"rent"}]})";
// The whole reply is an array, so it decodes as a list. The true flag matters: one lost and
// written back as false would show.
const std::string documentsJson =
    R"([{"type":"salesInvoice","id":"i1","number":"12/3","date":"2024-01-02","amount":"50","isVoided":true}])";
const std::string expensesJson =
    R"({"year":2024,"rows":[{"accountId":"a5","code":"5","nameAr":"x","nameEn":"Rent","months":["1","2"],)"
    R"("total":"3"}],"months":["1","2"],"total":"3"})";
const std::string partyBalancesJson =
    R"({"date":"2024-03-31","debit":"5","credit":"1","ages":["4","0","0","0","0","0"],"rows":[{"accountId":)"
    R"("p1","code":"11","nameAr":"x","nameEn":"Sam","debit":"5","credit":"1","ages":["4","0","0","0","0",)"
    R"("0"],"phone":"07"}]})";
// Used twice below, as the total and as the only row, so it must also be defined first.
const std::string partyLineJson =
    R"({"accountId":"p1","code":"11","nameAr":"x","nameEn":"Sam","opening":"1","receipts":"2",)"
    R"("chequesInHand":"0","payments":"0","returnedCheques":"0","journalDebit":"0","journalCredit":"0",)"
    R"("endorsed":"0","balance":"3","sales":"5","purchases":"0"})";
const std::string partyMovementsJson = R"({"from":"2024-01-01","to":"2024-03-31","total":)" + partyLineJson +
                                       R"(,"rows":[)" + partyLineJson + "]}";

// A GET row that expects no request body. The target starts with a slash, is already
// percent-encoded and includes the query, because it is joined to prefix as it is and compared as
// text.
inline OperationCase row(std::string name, Call call, std::string target, ScriptedReply reply,
                         std::string expectedCase) {
    return operationRow(std::move(name), std::move(call), "GET", prefix + target, std::nullopt,
                        std::move(reply), std::move(expectedCase));
}

// The same row as above, passed through accepting with fileAccept; nothing else sets a file row
// apart from a JSON one.
inline OperationCase fileRow(std::string name, Call call, std::string target, ScriptedReply reply,
                             std::string expectedCase) {
    return accepting(
        row(std::move(name), std::move(call), std::move(target), std::move(reply), std::move(expectedCase)),
        fileAccept);
}

} // namespace report_testing
