// The 27 manufacturing operations over the loopback server: the request each one sends and the case each
// reply becomes. The bare next number, the recipe's arrays, the versioned approval and void, the reports'
// query and the replies that must fail are in ManufacturingRepliesTest.cpp.
#include "api/ManufacturingRows.h"

using namespace manufacturing_testing;

namespace {

TEST_F(ManufacturingOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextProductionNumber,
            Ops::NextProductionNumber::Input{.path = company, .query = {QStringLiteral("2024-06-01")}});
    };
    const Call stepProduction = [](api::Client c) {
        return caseOf(c, &api::Client::stepProduction,
                      Ops::StepProduction::Input{
                          .path = company, .query = {S::ManufacturingStep::previous, QStringLiteral("p#4")}});
    };
    const Call getProduction = [](api::Client c) {
        return caseOf(c, &api::Client::getProduction, Ops::GetProduction::Input{.path = production});
    };
    const Call printProduction = [](api::Client c) {
        return caseOf(c, &api::Client::printProduction,
                      Ops::PrintProduction::Input{.path = production, .query = {S::FileLanguage::ar}});
    };
    const Call updateProduction = [](api::Client c) {
        return caseOf(c, &api::Client::updateProduction,
                      Ops::UpdateProduction::Input{.path = production, .body = {{3, productionInput()}}});
    };
    const Call createProduction = [](api::Client c) {
        return caseOf(c, &api::Client::createProduction,
                      Ops::CreateProduction::Input{.path = company, .body = {productionInput()}});
    };
    const Call approveProduction = [](api::Client c) {
        return caseOf(c, &api::Client::approveProduction,
                      Ops::ApproveProduction::Input{.path = production, .body = {{3}}});
    };
    const Call voidProduction = [](api::Client c) {
        return caseOf(c, &api::Client::voidProduction,
                      Ops::VoidProduction::Input{.path = production, .body = {{3, QStringLiteral("خطأ")}}});
    };
    const Call recipesFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::recipesFile,
            Ops::RecipesFile::Input{.path = company, .query = {S::ReportFormat::xlsx, S::FileLanguage::ar}});
    };
    const Call importRecipes = [](api::Client c) {
        return caseOf(
            c, &api::Client::importRecipes,
            Ops::ImportRecipes::Input{.path = company, .query = {false}, .body = {bytes("PK\x03\x04")}});
    };
    const Call recipeMaterial = [](api::Client c) {
        return caseOf(c, &api::Client::getRecipeMaterial, Ops::GetRecipeMaterial::Input{.path = product});
    };
    const Call getRecipe = [](api::Client c) {
        return caseOf(c, &api::Client::getRecipe, Ops::GetRecipe::Input{.path = product});
    };
    const Call saveRecipe = [](api::Client c) {
        return caseOf(c, &api::Client::saveRecipe,
                      Ops::SaveRecipe::Input{.path = product,
                                             .body = {{{QStringLiteral("i1"), QStringLiteral("2")},
                                                       {QStringLiteral("i2"), QStringLiteral("0.25")}}}});
    };
    const Call frame = [](api::Client c) {
        return caseOf(c, &api::Client::materialSheetFrame, Ops::MaterialSheetFrame::Input{.path = company});
    };
    const Call stepMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::stepMaterialSheet,
                      Ops::StepMaterialSheet::Input{.path = company, .query = {S::ManufacturingStep::next}});
    };
    const Call getMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::getMaterialSheet, Ops::GetMaterialSheet::Input{.path = sheet});
    };
    const Call updateMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::updateMaterialSheet,
                      Ops::UpdateMaterialSheet::Input{.path = sheet, .body = {{2, materialSheetInput}}});
    };
    const Call deleteMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::deleteMaterialSheet, Ops::DeleteMaterialSheet::Input{.path = sheet});
    };
    const Call createMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::createMaterialSheet,
                      Ops::CreateMaterialSheet::Input{.path = company, .body = {materialSheetInput}});
    };
    const Call stepStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::stepStockSheet,
                      Ops::StepStockSheet::Input{
                          .path = company, .query = {S::ManufacturingStep::first, QStringLiteral("s?2")}});
    };
    const Call getStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::getStockSheet, Ops::GetStockSheet::Input{.path = sheet});
    };
    const Call updateStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::updateStockSheet,
                      Ops::UpdateStockSheet::Input{.path = sheet, .body = {{1, stockSheetInput}}});
    };
    const Call deleteStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::deleteStockSheet, Ops::DeleteStockSheet::Input{.path = sheet});
    };
    const Call printStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::printStockSheet,
                      Ops::PrintStockSheet::Input{.path = sheet, .query = {S::FileLanguage::en}});
    };
    const Call createStockSheet = [](api::Client c) {
        return caseOf(c, &api::Client::createStockSheet,
                      Ops::CreateStockSheet::Input{.path = company, .body = {stockSheetInput}});
    };
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::manufacturingReport,
                      Ops::ManufacturingReport::Input{
                          .path = {company.workspaceId, company.companyId, S::ManufacturingReport::output},
                          .query = {{.from = QStringLiteral("2024-01-01"), .itemId = QStringLiteral("i 9")},
                                    S::FileLanguage::en}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::manufacturingReportFile,
            Ops::ManufacturingReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::ManufacturingReport::stockSheets},
                .query = {{}, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply productionReply = ScriptedReply::json(200, productionJson);
    const ScriptedReply materialSheetReply = ScriptedReply::json(200, materialSheetJson);
    const ScriptedReply stockSheetReply = ScriptedReply::json(200, stockSheetJson);
    const ScriptedReply recipeReply = ScriptedReply::json(200, "[" + lineJson + "]");
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    checkOperations({
        row("next number", nextNumber, "GET", "/productions/next-number?date=2024-06-01", std::nullopt,
            ScriptedReply::json(200, "12"), "ok"),
        row("step production", stepProduction, "GET", "/productions/step?go=previous&from=p%234",
            std::nullopt, productionReply, "ok"),
        row("step past the first", stepProduction, "GET", "/productions/step?go=previous&from=p%234",
            std::nullopt, ScriptedReply::error(404, "production.notFound"), "notFound"),
        row("get production", getProduction, "GET", "/productions/p%234", std::nullopt, productionReply,
            "ok"),
        row("get production answered 204", getProduction, "GET", "/productions/p%234", std::nullopt, none,
            "undocumented"),
        accepting(row("print production", printProduction, "GET", "/productions/p%234/file?language=ar",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        row("update production", updateProduction, "PUT", "/productions/p%234",
            R"({"version":3,"production":)" + productionBody + "}", productionReply, "ok"),
        row("update of a changed production", updateProduction, "PUT", "/productions/p%234",
            R"({"version":3,"production":)" + productionBody + "}", ScriptedReply::error(409, "version"),
            "conflict"),
        row("create production", createProduction, "POST", "/productions", productionBody, productionReply,
            "ok"),
        row("create production answered 201", createProduction, "POST", "/productions", productionBody,
            ScriptedReply::json(201, productionJson), "undocumented"),
        row("approve production", approveProduction, "POST", "/productions/p%234/approve", R"({"version":3})",
            productionReply, "ok"),
        row("void production", voidProduction, "POST", "/productions/p%234/void",
            R"({"version":3,"reason":"خطأ"})", productionReply, "ok"),
        row("void refused", voidProduction, "POST", "/productions/p%234/void",
            R"({"version":3,"reason":"خطأ"})", ScriptedReply::error(422, "production.posted"),
            "unprocessableContent"),
        accepting(row("recipes file", recipesFile, "GET", "/recipes/file?format=xlsx&language=ar",
                      std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        uploading(row("import recipes", importRecipes, "POST", "/recipes/import?checkOnly=false",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  "PK\x03\x04"),
        row("recipe material", recipeMaterial, "GET", "/recipes/materials/i%209", std::nullopt,
            ScriptedReply::json(200, lineJson), "ok"),
        row("recipe", getRecipe, "GET", "/recipes/i%209", std::nullopt, recipeReply, "ok"),
        row("recipe answered 418", getRecipe, "GET", "/recipes/i%209", std::nullopt,
            ScriptedReply::error(418, "teapot"), "undocumented"),
        row("save recipe", saveRecipe, "PUT", "/recipes/i%209",
            R"([{"itemId":"i1","quantity":"2"},{"itemId":"i2","quantity":"0.25"}])", recipeReply, "ok"),
        row("material sheet frame", frame, "GET", "/material-sheets/frame", std::nullopt,
            ScriptedReply::json(200, frameJson), "ok"),
        row("step material sheet", stepMaterialSheet, "GET", "/material-sheets/step?go=next", std::nullopt,
            materialSheetReply, "ok"),
        row("get material sheet", getMaterialSheet, "GET", "/material-sheets/s%3F2", std::nullopt,
            materialSheetReply, "ok"),
        row("update material sheet", updateMaterialSheet, "PUT", "/material-sheets/s%3F2",
            R"({"version":2,"sheet":)" + materialSheetBody + "}", materialSheetReply, "ok"),
        row("delete material sheet", deleteMaterialSheet, "DELETE", "/material-sheets/s%3F2", std::nullopt,
            none, "noContent"),
        row("delete material sheet answered 200", deleteMaterialSheet, "DELETE", "/material-sheets/s%3F2",
            std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
        row("create material sheet", createMaterialSheet, "POST", "/material-sheets", materialSheetBody,
            materialSheetReply, "ok"),
        row("create material sheet answered 201", createMaterialSheet, "POST", "/material-sheets",
            materialSheetBody, ScriptedReply::json(201, materialSheetJson), "undocumented"),
        row("step stock sheet", stepStockSheet, "GET", "/stock-sheets/step?go=first&from=s%3F2", std::nullopt,
            stockSheetReply, "ok"),
        row("get stock sheet", getStockSheet, "GET", "/stock-sheets/s%3F2", std::nullopt, stockSheetReply,
            "ok"),
        row("update stock sheet", updateStockSheet, "PUT", "/stock-sheets/s%3F2",
            R"({"version":1,"sheet":)" + stockSheetBody + "}", stockSheetReply, "ok"),
        row("delete stock sheet", deleteStockSheet, "DELETE", "/stock-sheets/s%3F2", std::nullopt, none,
            "noContent"),
        row("delete stock sheet answered 200", deleteStockSheet, "DELETE", "/stock-sheets/s%3F2",
            std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("print stock sheet", printStockSheet, "GET", "/stock-sheets/s%3F2/file?language=en",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        row("create stock sheet", createStockSheet, "POST", "/stock-sheets", stockSheetBody, stockSheetReply,
            "ok"),
        row("report", report, "GET", "/manufacturing-reports/output?from=2024-01-01&itemId=i%209&language=en",
            std::nullopt, ScriptedReply::json(200, tableJson), "ok"),
        row("report answered 502", report, "GET",
            "/manufacturing-reports/output?from=2024-01-01&itemId=i%209&language=en", std::nullopt,
            ScriptedReply::error(502, "gateway"), "undocumented"),
        accepting(row("report file", reportFile, "GET",
                      "/manufacturing-reports/stockSheets/file?format=pdf&language=ar", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
    });
}

} // namespace
