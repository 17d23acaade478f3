// The productions' and recipes' operations over the loopback server: the request each one sends and the case
// each reply becomes. The material and stock sheets and the reports are in ManufacturingSheetsTest.cpp; the
// bare next number, the recipe's arrays, the versioned approval and void and the replies
// that must fail in ManufacturingRepliesTest.cpp.
#include "api/ManufacturingRows.h"

using namespace manufacturing_testing;

namespace {

// Each lambda below ties one operation to fixed input and gives back the name of the case its
// reply became, so nothing is sent while the lambdas are being defined. checkOperations then takes
// one row per exchange: the call, the method, the path below the shared prefix, the JSON body or
// nullopt, the scripted reply and the expected case. One call can stand in several rows, which is
// how a single request is shown with different replies.
TEST_F(ManufacturingOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextProductionNumber,
            Ops::NextProductionNumber::Input{.path = company, .query = {QStringLiteral("2024-06-01")}});
    };
    // The id travels in the query here, so its # must be escaped as well: p#4 becomes from=p%234.
    // Sent raw, the # would begin a URL fragment and the id would be cut off after the p.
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
    // The inner braces build the update record, the version 3 and then the input, so the body is
    // an object with "version" and "production". Creating sends the same input bare, with no
    // version around it.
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
    // The reason is Arabic, so the row also shows that text outside ASCII arrives in the body
    // unchanged.
    const Call voidProduction = [](api::Client c) {
        return caseOf(c, &api::Client::voidProduction,
                      Ops::VoidProduction::Input{.path = production, .body = {{3, QStringLiteral("خطأ")}}});
    };
    // Format comes before language in the input and in the query it must produce:
    // format=xlsx&language=ar.
    const Call recipesFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::recipesFile,
            Ops::RecipesFile::Input{.path = company, .query = {S::ReportFormat::xlsx, S::FileLanguage::ar}});
    };
    // A false checkOnly is still written out as checkOnly=false. The body is raw bytes, not JSON,
    // and none of the four is zero, so a plain C string carries them whole.
    const Call importRecipes = [](api::Client c) {
        return caseOf(
            c, &api::Client::importRecipes,
            Ops::ImportRecipes::Input{.path = company, .query = {false}, .body = {bytes("PK\x03\x04")}});
    };
    // The path input is the same product as in getRecipe, but the id lands one segment deeper:
    // /recipes/materials/i%209 against /recipes/i%209.
    const Call recipeMaterial = [](api::Client c) {
        return caseOf(c, &api::Client::getRecipeMaterial, Ops::GetRecipeMaterial::Input{.path = product});
    };
    const Call getRecipe = [](api::Client c) {
        return caseOf(c, &api::Client::getRecipe, Ops::GetRecipe::Input{.path = product});
    };
    // The lines go out as a bare array with no object around it. Quantities are texts, so 0.25
    // keeps exactly the digits it was given.
    const Call saveRecipe = [](api::Client c) {
        return caseOf(c, &api::Client::saveRecipe,
                      Ops::SaveRecipe::Input{.path = product,
                                             .body = {{{QStringLiteral("i1"), QStringLiteral("2")},
                                                       {QStringLiteral("i2"), QStringLiteral("0.25")}}}});
    };
    const Call frame = [](api::Client c) {
        return caseOf(c, &api::Client::materialSheetFrame, Ops::MaterialSheetFrame::Input{.path = company});
    };
    // Getting a production answers with a record, so a 204 with no body must become "undocumented"
    // and not an "ok" without content.
    const ScriptedReply none = ScriptedReply::empty(204);
    // Stepping, getting, updating, creating, approving and voiding all read this one record. Its
    // status stays "waiting" even in the approve and void rows, which check only that the reply is
    // read as "ok"; the status after an approval is checked in ManufacturingRepliesTest.cpp.
    const ScriptedReply productionReply = ScriptedReply::json(200, productionJson);
    // The recipe reply wraps lineJson in an array, while the recipe material row uses the same
    // text bare, as one object.
    const ScriptedReply recipeReply = ScriptedReply::json(200, "[" + lineJson + "]");
    // In the paths p%234 is p, then # as %23, then 4. A status the operation does not name becomes
    // "undocumented" even when it means success: the 201 below carries a readable production and
    // still is not "ok". The statuses 404, 409 and 422 have cases of their own. File rows are
    // wrapped in accepting to name the expected Accept value, and the import row in uploading,
    // which holds the raw bytes while its JSON body stays nullopt.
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
    });
}

} // namespace
