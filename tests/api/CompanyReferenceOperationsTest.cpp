// The operations an open company loads its reference data with, and the records they carry.
#include "cheques/Operations.h"
#include "company/Operations.h"
#include "fiscal/Operations.h"
#include "support/ApiFixture.h"
#include "workspace/Operations.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

// A class of its own keeps these tests in a separate suite, though it adds nothing to the shared
// fixture.
class CompanyReferenceOperationsTest : public ApiFixture {};

// The slash is in the workspace and the space in the company, so both kinds of escaping are met.
// The prefix in the test below is the same pair in escaped form and has to change with it.
api::CompanyPath company() {
    return {QStringLiteral("w/1"), QStringLiteral("c 1")};
}

TEST_F(CompanyReferenceOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const auto branches = [](api::Client c) {
        return caseOf(c, &api::Client::listBranches, Ops::ListBranches::Input{.path = company()});
    };
    const auto mine = [](api::Client c) {
        return caseOf(c, &api::Client::myDefaults, Ops::MyDefaults::Input{.path = company()});
    };
    const auto years = [](api::Client c) {
        return caseOf(c, &api::Client::listFiscalYears, Ops::ListFiscalYears::Input{.path = company()});
    };
    const auto currency = [](api::Client c) {
        return caseOf(c, &api::Client::currencySettings, Ops::CurrencySettings::Input{.path = company()});
    };
    const auto due = [](api::Client c) {
        return caseOf(c, &api::Client::dueCheques,
                      Ops::DueCheques::Input{.path = company(), .query = {QStringLiteral("2024-06-30")}});
    };
    // This one takes the workspace alone, as it lists the companies in it; its row therefore
    // spells out the whole target and doesn't use the company's prefix.
    const auto companies = [](api::Client c) {
        return caseOf(c, &api::Client::listCompanies,
                      Ops::ListCompanies::Input{.path = {QStringLiteral("w/1")}});
    };
    // The slash in w/1 must become %2F, or the server would see two segments where one id belongs.
    const std::string at = "/api/v1/workspaces/w%2F1/companies/c%201";
    // Targets are written in full. The two last rows reuse calls from above with other replies: a
    // 403 becomes forbidden, while a 201 is undocumented for an operation that expects 200, so its
    // body doesn't matter.
    checkOperations({
        {"listBranches", branches, "GET", at + "/branches", std::nullopt, ScriptedReply::json(200, "[]"),
         "ok"},
        {"myDefaults", mine, "GET", at + "/user-defaults/mine", std::nullopt,
         ScriptedReply::json(200, R"({"userId":"u1"})"), "ok"},
        {"listFiscalYears", years, "GET", at + "/fiscal-years", std::nullopt, ScriptedReply::json(200, "[]"),
         "ok"},
        {"currencySettings", currency, "GET", at + "/currency-settings", std::nullopt,
         ScriptedReply::json(200, R"({"baseCurrency":"JOD"})"), "ok"},
        {"dueCheques", due, "GET", at + "/cheques/due?until=2024-06-30", std::nullopt,
         ScriptedReply::json(200, R"({"issuedOutstanding":{"count":0,"amount":"0"},)"
                                  R"("receivedInSafe":{"count":0,"amount":"0"},)"
                                  R"("receivedUnderCollection":{"count":0,"amount":"0"}})"),
         "ok"},
        {"listCompanies", companies, "GET", "/api/v1/workspaces/w%2F1/companies", std::nullopt,
         ScriptedReply::json(200, "[]"), "ok"},
        {"an error reply", branches, "GET", at + "/branches", std::nullopt,
         ScriptedReply::error(403, "forbidden"), "forbidden"},
        {"a 201 is undocumented", currency, "GET", at + "/currency-settings", std::nullopt,
         ScriptedReply::json(201, "{}"), "undocumented"},
    });
}

// Decodes JSON text directly, without a server, to pin the rules for reading: an unknown key is
// ignored, null reads as absent, and a missing required field throws.
TEST_F(CompanyReferenceOperationsTest, RecordsReadEveryFieldAndLeaveAbsentOnesOut) {
    // Two keys are there to test tolerance: closingJournalId is null, and unknown belongs to no
    // field of the record.
    const auto year = api::decodeJson<S::FiscalYearInfo>(
        R"({"id":"y1","name":"2024","startDate":"2024-01-01","endDate":"2024-12-31","isLocked":false,)"
        R"("isClosed":true,"closingJournalId":null,"periods":[{"id":"p1","number":1,"startDate":"2024-01-01",)"
        R"("endDate":"2024-01-31","isLocked":true}],"unknown":1})");
    EXPECT_TRUE(year.isClosed);
    EXPECT_EQ(year.closingJournalId, std::nullopt);
    // Fatal, because indexing an empty list on the next line would be out of bounds.
    ASSERT_EQ(year.periods.size(), 1);
    EXPECT_EQ(year.periods[0].number, 1);
    EXPECT_TRUE(year.periods[0].isLocked);
    // Encoding doesn't give back the input: the null and the unknown key are both gone, so a null
    // that was read is written as a missing key.
    EXPECT_TRUE(sameJson(api::encodeJson(year).toStdString(),
                         R"({"id":"y1","name":"2024","startDate":"2024-01-01","endDate":"2024-12-31",)"
                         R"("isLocked":false,"isClosed":true,"periods":[{"id":"p1","number":1,)"
                         R"("startDate":"2024-01-01","endDate":"2024-01-31","isLocked":true}]})"));

    const auto branch = api::decodeJson<S::BranchInfo>(
        R"({"id":"b1","code":"01","nameAr":"الرئيسي","nameEn":"Main","isActive":true})");
    EXPECT_EQ(branch.nameEn, QStringLiteral("Main"));
    // Of the three keys one is null, and just that one comes back empty.
    const auto mine =
        api::decodeJson<S::UserDefaultsInfo>(R"({"userId":"u1","cashAccountId":"a9","storeId":null})");
    EXPECT_EQ(mine.storeId, std::nullopt);
    EXPECT_EQ(mine.cashAccountId, QStringLiteral("a9"));

    // A required field missing, and a count beyond 32 bits, fail the whole record.
    EXPECT_THROW(api::decodeJson<S::BranchInfo>(R"({"id":"b1","code":"01","nameAr":"x"})"),
                 api::DecodingError);
    // The key present here is optional; the record fails because userId is missing.
    EXPECT_THROW(api::decodeJson<S::UserDefaultsInfo>(R"({"storeId":"s"})"), api::DecodingError);
    // The largest 32-bit value is 2147483647. A count of 3000000000 must throw and not wrap round
    // to -1294967296; the amount is valid, so the count alone is to blame.
    EXPECT_THROW(api::decodeJson<S::ChequeCount>(R"({"count":3000000000,"amount":"1"})"), api::DecodingError);
}

} // namespace
