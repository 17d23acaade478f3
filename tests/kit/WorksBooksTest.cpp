// The works books over the recording loopback server: the request each method sends for manufacturing and
// fixed assets (the workshop's and the report filters are in WorkshopBooksTest.cpp); then a stock sheet
// refused before it is sent, and the depreciation entry made from the server's lines.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/WorksOptions.h"
#include "core/Pipeline.h"
#include "kit/WorksRows.h"

using namespace works_testing;

namespace {

TEST_F(WorksBooksTest, ManufacturingMethodsSendTheirRequests) {
    const S::ProductionView production = view<S::ProductionView>(productionJson);
    const S::MaterialSheetView materialSheet = view<S::MaterialSheetView>(materialSheetJson);
    const S::StockSheetView stockSheet = view<S::StockSheetView>(stockSheetJson);
    S::ProductionInput input{QStringLiteral("2024-06-01"), QStringLiteral("i9"),  QStringLiteral("5"),
                             QStringLiteral("st1"),        QStringLiteral("st2"), {}};
    const std::string inputJson =
        R"({"date":"2024-06-01","itemId":"i9","quantity":"5","materialStoreId":"st1",)"
        R"("storeId":"st2","materials":[]})";
    const kit::MaterialSheetDraft sheetDraft(materialSheet);
    const kit::MaterialSheetDraft newSheet(day("2024-06-02"), std::nullopt);
    kit::StockSheetDraft stockDraft(day("2024-06-03"));
    stockDraft.outs.append({QStringLiteral("i9"), QStringLiteral("9001"), QStringLiteral("Cake"),
                            std::nullopt, std::nullopt, QStringLiteral("٥"), QStringLiteral("4"),
                            QStringLiteral("0"), QStringLiteral("0.5")});
    const QList<S::RecipeLineInput> recipe{{QStringLiteral("m1"), QStringLiteral("2")},
                                           {QStringLiteral("m1"), QStringLiteral("1")}};
    const ScriptedReply productionReply = ScriptedReply::json(200, productionJson);
    checkRows({
        {"next number", [](Books b) { return done(b->nextProductionNumber(QStringLiteral("2024-06-01"))); },
         ScriptedReply::json(200, "42"), "GET", "/productions/next-number?date=2024-06-01"},
        {"production", [](Books b) { return done(b->production(QStringLiteral("p 1"))); }, productionReply,
         "GET", "/productions/p%201"},
        {"first production, from nothing",
         [](Books b) { return done(b->production(S::ManufacturingStep::first, std::nullopt)); },
         productionReply, "GET", "/productions/step?go=first"},
        {"next production", [](Books b) { return done(b->production(S::ManufacturingStep::next, u"p1"_s)); },
         productionReply, "GET", "/productions/step?go=next&from=p1"},
        {"new production", [input](Books b) { return done(b->save(input, std::nullopt)); }, productionReply,
         "POST", "/productions", inputJson},
        {"production saved over version 3",
         [input, production](Books b) { return done(b->save(input, production)); }, productionReply, "PUT",
         "/productions/p1", R"({"version":3,"production":)" + inputJson + "}"},
        {"approval", [production](Books b) { return done(b->approve(production)); }, productionReply, "POST",
         "/productions/p1/approve", R"({"version":3})"},
        {"void with an empty reason",
         [production](Books b) { return done(b->voidProduction(production, {})); }, productionReply, "POST",
         "/productions/p1/void", R"({"version":3,"reason":""})"},
        {"printed production", [](Books b) { return done(b->productionPage(u"p1"_s)); }, file("text/csv"),
         "GET", "/productions/p1/file?language=ar", std::nullopt, fileAccept},
        {"recipe", [](Books b) { return done(b->recipe(u"i9"_s)); }, ScriptedReply::json(200, "[]"), "GET",
         "/recipes/i9"},
        {"material's line", [](Books b) { return done(b->recipeMaterial(u"m1"_s)); },
         ScriptedReply::json(200, lineJson), "GET", "/recipes/materials/m1"},
        {"recipe saved whole, a material twice",
         [recipe](Books b) { return done(b->saveRecipe(u"i9"_s, recipe)); },
         ScriptedReply::json(200, "[" + lineJson + "]"), "PUT", "/recipes/i9",
         R"([{"itemId":"m1","quantity":"2"},{"itemId":"m1","quantity":"1"}])"},
        {"empty recipe", [](Books b) { return done(b->saveRecipe(u"i9"_s, {})); },
         ScriptedReply::json(200, "[]"), "PUT", "/recipes/i9", "[]"},
        {"recipes file, always a spreadsheet", [](Books b) { return done(b->recipesFile()); },
         file("application/pdf"), "GET", "/recipes/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"recipes import, saving", [](Books b) { return done(b->importRecipes("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/recipes/import?checkOnly=false"},
        {"material sheet frame", [](Books b) { return done(b->materialSheetFrame()); },
         ScriptedReply::json(200, R"({"nextNumber":9,"groups":[],"items":[]})"), "GET",
         "/material-sheets/frame"},
        {"material sheet", [](Books b) { return done(b->materialSheet(u"ms1"_s)); },
         ScriptedReply::json(200, materialSheetJson), "GET", "/material-sheets/ms1"},
        {"last material sheet",
         [](Books b) { return done(b->materialSheet(S::ManufacturingStep::last, {})); },
         ScriptedReply::json(200, materialSheetJson), "GET", "/material-sheets/step?go=last"},
        {"new material sheet: no number, no cells",
         [newSheet](Books b) { return done(b->save(newSheet, std::nullopt)); },
         ScriptedReply::json(200, materialSheetJson), "POST", "/material-sheets",
         R"({"date":"2024-06-02","cells":[]})"},
        {"material sheet saved unchanged over version 2",
         [sheetDraft, materialSheet](Books b) { return done(b->save(sheetDraft, materialSheet)); },
         ScriptedReply::json(200, materialSheetJson), "PUT", "/material-sheets/ms1",
         R"({"version":2,"sheet":{"date":"2024-06-02","number":8,)"
         R"("cells":[{"groupId":"g1","itemId":"m1","quantity":"2.50"}]}})"},
        {"material sheet deleted", [](Books b) { return b->deleteMaterialSheet(u"ms1"_s); },
         ScriptedReply::empty(204), "DELETE", "/material-sheets/ms1"},
        {"stock sheet", [](Books b) { return done(b->stockSheet(u"ss1"_s)); },
         ScriptedReply::json(200, stockSheetJson), "GET", "/stock-sheets/ss1"},
        {"previous stock sheet",
         [](Books b) { return done(b->stockSheet(S::ManufacturingStep::previous, u"ss1"_s)); },
         ScriptedReply::json(200, stockSheetJson), "GET", "/stock-sheets/step?go=previous&from=ss1"},
        // The typed Arabic five goes as 5; an out line sends neither used nor surplus.
        {"stock sheet saved over version 5",
         [stockDraft, stockSheet](Books b) { return done(b->save(stockDraft, stockSheet)); },
         ScriptedReply::json(200, stockSheetJson), "PUT", "/stock-sheets/ss1",
         R"({"version":5,"sheet":{"date":"2024-06-03","in":[],)"
         R"("out":[{"itemId":"i9","quantity":"5","wastage":"0.5"}]}})"},
        {"new stock sheet",
         [](Books b) { return done(b->save(kit::StockSheetDraft(day("2024-06-03")), std::nullopt)); },
         ScriptedReply::json(200, stockSheetJson), "POST", "/stock-sheets",
         R"({"date":"2024-06-03","in":[],"out":[]})"},
        {"stock sheet deleted", [](Books b) { return b->deleteStockSheet(u"ss1"_s); },
         ScriptedReply::empty(204), "DELETE", "/stock-sheets/ss1"},
        {"printed stock sheet, no format", [](Books b) { return done(b->stockSheetPage(u"ss1"_s)); },
         file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), "GET",
         "/stock-sheets/ss1/file?language=ar", std::nullopt, fileAccept},
        {"report",
         [](Books b) { return done(b->manufacturingReport(S::ManufacturingReport::materialSheets, {})); },
         ScriptedReply::json(200, tableJson), "GET",
         "/manufacturing-reports/materialSheets?sort=number" + stamp},
        {"report file",
         [](Books b) {
             return done(
                 b->manufacturingReportFile(S::ManufacturingReport::output, {}, S::ReportFormat::csv));
         },
         file("text/csv"), "GET", "/manufacturing-reports/output/file?sort=number&format=csv" + stamp,
         std::nullopt, fileAccept},
    });
}

TEST_F(WorksBooksTest, AssetMethodsSendTheirRequests) {
    const S::AssetView asset = view<S::AssetView>(assetJson);
    const std::string cardJson = R"({"code":"F1","name":"Van","purchaseDate":"2023-01-01","cost":"9000"})";
    const ScriptedReply assetReply = ScriptedReply::json(200, assetJson);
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

// A figure of a stock sheet line that does not read fails the save before anything goes out; a delete
// answered 200 is no success.
TEST_F(WorksBooksTest, RefusalsBeforeAndAfterTheRequest) {
    kit::StockSheetDraft draft(day("2024-06-03"));
    draft.ins.append({QStringLiteral("i1"), QStringLiteral("1001"), QStringLiteral("Flour"), std::nullopt,
                      std::nullopt, QStringLiteral("10"), QStringLiteral("abc"), QStringLiteral("0"),
                      QStringLiteral("0")});
    answer(ScriptedReply::json(200, stockSheetJson));
    const auto refused = serverError(failure(books()->save(draft, std::nullopt)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.inLineFigureInvalid"));
    EXPECT_EQ(refused->args.value(QStringLiteral("line")), QStringLiteral("1"));
    EXPECT_TRUE(server.requests().empty());

    answer(ScriptedReply::json(200, "{}"));
    const std::exception_ptr deleted = failure(books()->deleteMaterialSheet(u"ms1"_s));
    ASSERT_TRUE(serverError(deleted));
    EXPECT_EQ(serverError(deleted)->code, QStringLiteral("client.unanswered")) << "it may have been deleted";
}

// The depreciation entry: the server's lines in their order on the cached accounts, dated and described
// for the month of the day, in the first active branch.
TEST_F(WorksBooksTest, TheDepreciationEntryIsAnUnsavedJournal) {
    std::string branches = R"([{"id":"b1","code":"1","nameAr":"x","isActive":false},)"
                           R"({"id":"b2","code":"2","nameAr":"y","isActive":true}])";
    std::string lines =
        R"({"month":"whatever","lines":[{"accountId":"e1","debit":"150.125","credit":"0"},)"
        R"({"accountId":"gone","debit":"","credit":"75"},{"accountId":"e1","debit":"0","credit":"0"}]})";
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
        return ScriptedReply::json(200, "[]");
    });
    const Books opened = books();
    run(opened->refresh());
    const kit::JournalDraft draft = run(valueOf(opened->depreciation({}, day("2025-01-05"))));
    EXPECT_EQ(server.requests().back().query, "sort=code&day=2025-01-05");
    EXPECT_EQ(draft.date, day("2025-01-05"));
    EXPECT_EQ(draft.branchId, QStringLiteral("b2"));
    EXPECT_EQ(draft.number, std::nullopt);
    EXPECT_FALSE(draft.requestId.isEmpty());
    const QString text = kit::Texts::shared()(u"asset.journalText", {{QStringLiteral("month"), u"1/2025"_s}});
    EXPECT_TRUE(text.contains(u"1/2025"_s));
    EXPECT_EQ(draft.description, text);
    ASSERT_EQ(draft.lines.size(), 3);
    ASSERT_TRUE(draft.lines[0].account);
    EXPECT_EQ(draft.lines[0].account->code, QStringLiteral("6101"));
    EXPECT_EQ(draft.lines[0].debit, *kit::Decimal::fromString(u"150.125"));
    EXPECT_FALSE(draft.lines[1].account);
    EXPECT_EQ(draft.lines[1].debit, kit::Decimal());
    EXPECT_EQ(draft.lines[1].credit, *kit::Decimal::fromString(u"75"));
    EXPECT_TRUE(draft.lines[2].account);
    for (const kit::JournalDraft::Line &line : draft.lines) {
        EXPECT_EQ(line.description, text);
        EXPECT_EQ(line.branchId, std::nullopt);
        EXPECT_EQ(line.costCentre, std::nullopt);
    }

    lines = R"({"month":"x","lines":[]})";
    EXPECT_TRUE(run(valueOf(opened->depreciation({}, day("2024-11-30")))).lines.isEmpty());

    branches = R"([{"id":"b1","code":"1","nameAr":"x","isActive":false}])";
    run(opened->refresh());
    const auto refused = serverError(failure(opened->depreciation({}, day("2024-11-30"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.noActiveBranch"));
}

} // namespace
