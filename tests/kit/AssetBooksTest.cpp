// The fixed assets' books over the recording loopback server: the request each method sends, and the
// depreciation entry made from the server's lines.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/WorksOptions.h"
#include "core/Pipeline.h"
#include "kit/WorksRows.h"

using namespace works_testing;

namespace {

// Each row's call must make its one request and succeed on the reply given. Both saves go through
// the same method: without a loaded asset it posts a new card, and with one it puts to that
// asset's id and sends the version it was loaded at.
TEST_F(WorksBooksTest, AssetMethodsSendTheirRequests) {
    const S::AssetView asset = view<S::AssetView>(assetJson);
    const std::string cardJson = R"({"code":"F1","name":"Van","purchaseDate":"2023-01-01","cost":"9000"})";
    const ScriptedReply assetReply = ScriptedReply::json(200, assetJson);
    // A row without JSON, such as the import, has its method, target and Accept compared but not
    // its body. The file row asks for xlsx and is answered as a PDF, and must still succeed.
    checkRows({
        {"register", [](Books b) { return done(b->assets({}, day("2025-06-30"))); },
         ScriptedReply::json(200, R"({"rows":[],"totals":{"cost":"0","yearly":"0","monthly":"0",)"
                                  R"("accumulated":"0","net":"0"}})"),
         "GET", "/assets?sort=code&day=2025-06-30"},
        {"register file",
         [](Books b) { return done(b->assetsFile({}, day("2025-06-30"), S::ReportFormat::xlsx)); },
         file("application/pdf"), "GET", "/assets/file?sort=code&day=2025-06-30&format=xlsx" + stamp,
         std::nullopt, fileAccept},
        {"asset", [](Books b) { return done(b->asset(u"a1"_s, day("2025-06-30"))); }, assetReply, "GET",
         "/assets/a1?day=2025-06-30"},
        {"first asset", [](Books b) { return done(b->asset(S::AssetStep::first, {}, day("2025-06-30"))); },
         assetReply, "GET", "/assets/step?go=first&day=2025-06-30"},
        {"new asset", [asset](Books b) { return done(b->save(asset.card, std::nullopt, day("2025-06-30"))); },
         assetReply, "POST", "/assets?day=2025-06-30", cardJson},
        {"asset saved over version 8",
         [asset](Books b) { return done(b->save(asset.card, asset, day("2025-06-30"))); }, assetReply, "PUT",
         "/assets/a1?day=2025-06-30", R"({"version":8,"card":)" + cardJson + "}"},
        {"asset deleted", [](Books b) { return b->deleteAsset(u"a1"_s); }, ScriptedReply::empty(204),
         "DELETE", "/assets/a1"},
        {"asset import, saving", [](Books b) { return done(b->importAssets("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/assets/import?checkOnly=false"},
    });
}

// The depreciation entry: the server's lines in their order on the cached accounts, dated and described
// for the month of the day, in the first active branch.
TEST_F(WorksBooksTest, TheDepreciationEntryIsAnUnsavedJournal) {
    // The inactive branch comes first, so a draft that lands on b2 shows that inactive branches
    // are passed over and not merely that the first one is taken.
    std::string branches = R"([{"id":"b1","code":"1","nameAr":"x","isActive":false},)"
                           R"({"id":"b2","code":"2","nameAr":"y","isActive":true}])";
    // The month is a nonsense word to show that the description does not come from it. The three
    // lines are a known account, one the books do not hold with an empty debit, and a line of
    // zeros.
    std::string lines =
        R"({"month":"whatever","lines":[{"accountId":"e1","debit":"150.125","credit":"0"},)"
        R"({"accountId":"gone","debit":"","credit":"75"},{"accountId":"e1","debit":"0","credit":"0"}]})";
    // The handler refers to branches and lines by reference, so assigning them later changes what
    // the server answers without a new handler.
    auth.onAuthorised([&](const RecordedRequest &request) {
        const std::string below = request.path.substr(base.size());
        if (below == "/accounts")
            return ScriptedReply::json(200,
                                       R"([{"id":"e1","code":"6101","nameAr":"استهلاك","type":"general",)"
                                       R"("class":"expenses","isGroup":false,"isActive":true}])");
        if (below == "/branches")
            return ScriptedReply::json(200, branches);
        if (below == "/assets/journal")
            return ScriptedReply::json(200, lines);
        if (below == "/user-defaults/mine")
            return ScriptedReply::json(200, R"({"userId":"u1"})");
        if (below == "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        // The reload also asks for the cost centres, which this answers with an empty list.
        return ScriptedReply::json(200, "[]");
    });
    const Books opened = books();
    // The draft looks up its accounts and its branch in the cached lists, which are empty until
    // this reload.
    run(opened->refresh());
    const kit::JournalDraft draft = run(valueOf(opened->depreciation({}, day("2025-01-05"))));
    EXPECT_EQ(server.requests().back().query, "sort=code&day=2025-01-05");
    EXPECT_EQ(draft.date, day("2025-01-05"));
    EXPECT_EQ(draft.branchId, QStringLiteral("b2"));
    EXPECT_EQ(draft.number, std::nullopt);
    EXPECT_FALSE(draft.requestId.isEmpty());
    // 2025-01-05 gives the month as 1/2025, without a leading zero. Looking for it in the text as
    // well guards against a wording that drops the month, which would still equal itself.
    const QString text = kit::Texts::shared()(u"asset.journalText", {{QStringLiteral("month"), u"1/2025"_s}});
    EXPECT_TRUE(text.contains(u"1/2025"_s));
    EXPECT_EQ(draft.description, text);
    ASSERT_EQ(draft.lines.size(), 3);
    ASSERT_TRUE(draft.lines[0].account);
    EXPECT_EQ(draft.lines[0].account->code, QStringLiteral("6101"));
    EXPECT_EQ(draft.lines[0].debit, *kit::Decimal::fromString(u"150.125"));
    // An account missing from the cache leaves its line in place with no account. Its empty debit
    // reads as zero and its credit of 75 is kept.
    EXPECT_FALSE(draft.lines[1].account);
    EXPECT_EQ(draft.lines[1].debit, kit::Decimal());
    EXPECT_EQ(draft.lines[1].credit, *kit::Decimal::fromString(u"75"));
    EXPECT_TRUE(draft.lines[2].account);
    for (const kit::JournalDraft::Line &line : draft.lines) {
        EXPECT_EQ(line.description, text);
        EXPECT_EQ(line.branchId, std::nullopt);
        EXPECT_EQ(line.costCentre, std::nullopt);
    }

    // A month without lines gives an empty draft, not an error.
    lines = R"({"month":"x","lines":[]})";
    EXPECT_TRUE(run(valueOf(opened->depreciation({}, day("2024-11-30")))).lines.isEmpty());

    // The reload is needed because the branch is picked from the cache. With b1 inactive and
    // alone, the books refuse with a code of their own, which the scripted server does not send.
    branches = R"([{"id":"b1","code":"1","nameAr":"x","isActive":false}])";
    run(opened->refresh());
    const auto refused = serverError(failure(opened->depreciation({}, day("2024-11-30"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.noActiveBranch"));
}

} // namespace
