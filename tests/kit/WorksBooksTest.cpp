// The works books over the recording loopback server: the request each manufacturing method sends, and a
// stock sheet refused before it is sent (the workshop's and the report filters are in WorkshopBooksTest.cpp,
// the fixed assets' in AssetBooksTest.cpp).
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/works/WorksOptions.h"
#include "core/Pipeline.h"
#include "kit/WorksRows.h"

using namespace works_testing;

namespace {

// A row gives a name, the call, the scripted reply, then the verb, the target and, where they
// matter, the body and the Accept header expected. The calls only have to succeed here; what the
// replies read into is not checked. Rows that save or approve take the id and version from the
// record passed in, so the numbers in the bodies come from WorksRows.h.
TEST_F(WorksBooksTest, ManufacturingMethodsSendTheirRequests) {
    // Version 3 and id p1 of this record reappear in the save, approve and void rows, as version
    // in the body and p1 in the path.
    const S::ProductionView production = view<S::ProductionView>(productionJson);
    const S::MaterialSheetView materialSheet = view<S::MaterialSheetView>(materialSheetJson);
    const S::StockSheetView stockSheet = view<S::StockSheetView>(stockSheetJson);
    // Filled by position, so the order matters: st1 is sent as materialStoreId and st2 as storeId.
    // The two differ so that a swap would show in the body.
    S::ProductionInput input{QStringLiteral("2024-06-01"), QStringLiteral("i9"),  QStringLiteral("5"),
                             QStringLiteral("st1"),        QStringLiteral("st2"), {}};
    // Serves two rows: a new production sends it as the whole body, a saved one sends it under
    // "production" beside the version.
    const std::string inputJson =
        R"({"date":"2024-06-01","itemId":"i9","quantity":"5","materialStoreId":"st1",)"
        R"("storeId":"st2","materials":[]})";
    // Built from the saved sheet and left unchanged, so saving it has to give back number 8 and
    // its cell, with the quantity still written 2.50.
    const kit::MaterialSheetDraft sheetDraft(materialSheet);
    // Has only a date, and the record sent leaves the number out instead of sending a zero or
    // null.
    const kit::MaterialSheetDraft newSheet(day("2024-06-02"), std::nullopt);
    // Made from a date, not from the saved sheet. When it is saved over stockSheet, the path ss1
    // and version 5 come from that second argument, while the content comes from this draft.
    kit::StockSheetDraft stockDraft(day("2024-06-03"));
    // Of the four figures at the end, the first is sent as quantity and the last as wastage. The 4
    // is there to be left out: if it showed up in the body, the out line would be sending a figure
    // meant for the in lines.
    stockDraft.outs.append({QStringLiteral("i9"), QStringLiteral("9001"), QStringLiteral("Cake"),
                            std::nullopt, std::nullopt, QStringLiteral("٥"), QStringLiteral("4"),
                            QStringLiteral("0"), QStringLiteral("0.5")});
    // The same material twice, in this order: the expected body keeps both lines, 2 then 1, and
    // does not merge them into one of 3.
    const QList<S::RecipeLineInput> recipe{{QStringLiteral("m1"), QStringLiteral("2")},
                                           {QStringLiteral("m1"), QStringLiteral("1")}};
    const ScriptedReply productionReply = ScriptedReply::json(200, productionJson);
    // Some targets and bodies check small rules. The blank in "p 1" must be escaped as %20. A step
    // without a starting record sends go alone, and from is added only when an id is given. An
    // empty void reason goes as "reason":"" and an empty recipe as [], so neither is dropped. The
    // recipes file asks for xlsx whatever the reply's type, here a PDF. A new record is a POST of
    // the bare input, while one saved over another is a PUT that wraps it with the version.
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
             // With empty options the request still carries sort=number. The format goes between
             // the sort and the language, so the order of the query matters to the comparison.
             return done(
                 b->manufacturingReportFile(S::ManufacturingReport::output, {}, S::ReportFormat::csv));
         },
         file("text/csv"), "GET", "/manufacturing-reports/output/file?sort=number&format=csv" + stamp,
         std::nullopt, fileAccept},
    });
}
// A figure of a stock sheet line that does not read fails the save before anything goes out; a delete
// answered 200 is no success.
TEST_F(WorksBooksTest, RefusalsBeforeAndAfterTheRequest) {
    // The first half refuses in the client, the second after an answer has come, which is why only
    // the first can claim that no request was made.
    kit::StockSheetDraft draft(day("2024-06-03"));
    // The first figure, 10, reads well and the second, abc, does not. One bad figure is enough to
    // refuse the whole sheet.
    draft.ins.append({QStringLiteral("i1"), QStringLiteral("1001"), QStringLiteral("Flour"), std::nullopt,
                      std::nullopt, QStringLiteral("10"), QStringLiteral("abc"), QStringLiteral("0"),
                      QStringLiteral("0")});
    // A good answer is ready on purpose: if the sheet were sent, the save would succeed and
    // failure() would have no error to hand back.
    answer(ScriptedReply::json(200, stockSheetJson));
    const auto refused = serverError(failure(books()->save(draft, std::nullopt)));
    // Checked before refused is dereferenced below; an error of another kind would leave it empty.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.inLineFigureInvalid"));
    EXPECT_EQ(refused->args.value(QStringLiteral("line")), QStringLiteral("1"));
    EXPECT_TRUE(server.requests().empty());

    // The delete expects 204, as in the table above. With 200 the client cannot tell what
    // happened, so it reports client.unanswered and not a plain refusal.
    answer(ScriptedReply::json(200, "{}"));
    // The exception is kept because it is read twice, and calling the method again would send a
    // second delete.
    const std::exception_ptr deleted = failure(books()->deleteMaterialSheet(u"ms1"_s));
    ASSERT_TRUE(serverError(deleted));
    EXPECT_EQ(serverError(deleted)->code, QStringLiteral("client.unanswered")) << "it may have been deleted";
}
} // namespace
