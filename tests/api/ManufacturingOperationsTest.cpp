// The 27 manufacturing operations over the loopback server: the request each one sends and the case each
// reply becomes; then the bare next number, the recipe's arrays, the versioned approval and void, the
// reports' query and the replies that must fail.
#include "core/Pipeline.h"
#include "manufacturing/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <QJsonArray>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class ManufacturingOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::ProductionPath production{company.workspaceId, company.companyId, QStringLiteral("p#4")};
const Ops::RecipeItemPath product{company.workspaceId, company.companyId, QStringLiteral("i 9")};
const Ops::ManufacturingSheetPath sheet{company.workspaceId, company.companyId, QStringLiteral("s?2")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string productionJson =
    R"({"id":"p#4","version":3,"status":"waiting","date":"2024-06-01","number":41,)"
    R"("item":{"id":"i 9","code":"9001","name":"Cake"},"quantity":"5","materialStoreId":"st1",)"
    R"("storeId":"st2","byTotal":false,"author":"sam","materials":[],"expenses":[],)"
    R"("materialsTotal":"0","expensesTotal":"0","total":"0","unitCost":"0"})";
const std::string lineJson =
    R"({"item":{"id":"i1","code":"1001","name":"Flour"},"quantity":"2","cost":"0.5"})";
const std::string frameJson = R"({"nextNumber":9,"groups":[{"id":"g1","name":"North"}],"items":[]})";
const std::string materialSheetJson =
    R"({"id":"s?2","version":2,"number":8,"date":"2024-06-02","groups":[{"id":"g1","name":"North"}],)"
    R"("items":[{"id":"i1","code":"1001","name":"Flour"}],)"
    R"("cells":[{"groupId":"g1","itemId":"i1","quantity":"٢٫٥"}]})";
const std::string stockSheetJson = R"({"id":"s?2","version":1,"number":12,"date":"2024-06-03","in":[],)"
                                   R"("out":[],"groups":[]})";
const std::string importJson = R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})";
const std::string tableJson = R"({"title":"Productions","columns":[],"rows":[]})";

S::ProductionInput productionInput() {
    S::ProductionInput input{
        QStringLiteral("2024-06-01"),
        QStringLiteral("i 9"),
        QStringLiteral("5"),
        QStringLiteral("st1"),
        QStringLiteral("st2"),
        {{QStringLiteral("i1"), QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("10")}}};
    input.expenses = QList<S::ProductionExpenseInput>{};
    input.byTotal = false;
    input.clientRequestId = QStringLiteral("r-1");
    return input;
}
const std::string productionBody =
    R"({"date":"2024-06-01","itemId":"i 9","quantity":"5","materialStoreId":"st1","storeId":"st2",)"
    R"("materials":[{"itemId":"i1","perUnit":"2","quantity":"11","damagePercent":"10"}],"expenses":[],)"
    R"("byTotal":false,"clientRequestId":"r-1"})";

const S::MaterialSheetInput materialSheetInput{
    QStringLiteral("2024-06-02"), {{QStringLiteral("g1"), QStringLiteral("i1"), QStringLiteral("2.5")}}};
const std::string materialSheetBody =
    R"({"date":"2024-06-02","cells":[{"groupId":"g1","itemId":"i1","quantity":"2.5"}]})";
const S::StockSheetInput stockSheetInput{QStringLiteral("2024-06-03"),
                                         {{QStringLiteral("i1"), QStringLiteral("1"), QStringLiteral("0"),
                                           QStringLiteral("0"), QStringLiteral("0")}},
                                         {{QStringLiteral("i9"), QStringLiteral("5")}},
                                         QStringLiteral("2024-06-01"),
                                         12};
const std::string stockSheetBody =
    R"({"date":"2024-06-03","in":[{"itemId":"i1","quantity":"1","used":"0","surplus":"0","wastage":"0"}],)"
    R"("out":[{"itemId":"i9","quantity":"5"}],"packedOn":"2024-06-01","number":12})";

const RowsUnder row(prefix);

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

// The next number is one bare JSON number within 32 bits; anything else fails the call as undecodable.
TEST_F(ManufacturingOperationsTest, TheNextNumberIsABareNumber) {
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextProductionNumber,
            Ops::NextProductionNumber::Input{.path = company, .query = {QStringLiteral("2024-06-01")}});
    };
    server.enqueue(ScriptedReply::json(200, "12"));
    EXPECT_EQ(run(next()).ok().body.json, 12);
    for (const char *body : {R"("12")", "12.0", "1e1", "2147483648", "[12]", "12 13"}) {
        SCOPED_TRACE(body);
        server.enqueue(ScriptedReply::json(200, body));
        const std::exception_ptr thrown = failure(next());
        const auto *error = api::errorAs<api::ClientError>(thrown);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->operationId, QStringLiteral("nextProductionNumber"));
        EXPECT_EQ(error->stage, api::ClientError::Stage::deserializer);
    }
}

// A recipe goes out as one array of its lines in their order (an empty one as []), and comes back as
// one; a material's line is one object, and an array there fails.
TEST_F(ManufacturingOperationsTest, ARecipeTravelsAsAnArray) {
    const auto save = [this](QList<S::RecipeLineInput> lines) {
        return outputOf(client(), &api::Client::saveRecipe,
                        Ops::SaveRecipe::Input{.path = product, .body = {std::move(lines)}});
    };
    server.enqueue(ScriptedReply::json(200, "[]"));
    EXPECT_TRUE(run(save({})).ok().body.json.isEmpty());
    EXPECT_TRUE(sameJson(server.lastRequest().body, "[]"));

    server.enqueue(ScriptedReply::json(200, "[" + lineJson + "," + lineJson + "]"));
    const QList<S::RecipeLineView> saved =
        run(save({{QStringLiteral("b"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}}))
            .ok()
            .body.json;
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].cost, QStringLiteral("0.5"));
    const QJsonArray sent = api::parseJson(QByteArray::fromStdString(server.lastRequest().body)).toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toObject().value(QLatin1StringView("itemId")), QStringLiteral("b"));

    server.enqueue(ScriptedReply::json(200, "[" + lineJson + "]"));
    EXPECT_TRUE(failure(
        outputOf(client(), &api::Client::getRecipeMaterial, Ops::GetRecipeMaterial::Input{.path = product})));
    server.enqueue(ScriptedReply::json(200, lineJson));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::getRecipe, Ops::GetRecipe::Input{.path = product})));
}

// Approving and voiding send the version of the production as it was read, its id in the path, and read
// back the production as it now stands.
TEST_F(ManufacturingOperationsTest, ApprovalAndVoidCarryTheVersionRead) {
    server.enqueue(ScriptedReply::json(200, productionJson));
    const S::ProductionView read =
        run(outputOf(client(), &api::Client::getProduction, Ops::GetProduction::Input{.path = production}))
            .ok()
            .body.json;
    const Ops::ProductionPath path{company.workspaceId, company.companyId, read.id};

    std::string approved = productionJson;
    approved.replace(approved.find("\"waiting\""), 9, "\"posted\"");
    approved.replace(approved.find("\"version\":3"), 11, "\"version\":4");
    server.enqueue(ScriptedReply::json(200, approved));
    const S::ProductionView after =
        run(outputOf(client(), &api::Client::approveProduction,
                     Ops::ApproveProduction::Input{.path = path, .body = {{read.version}}}))
            .ok()
            .body.json;
    EXPECT_EQ(server.lastRequest().path, prefix + "/productions/p%234/approve");
    EXPECT_TRUE(sameJson(server.lastRequest().body, R"({"version":3})"));
    EXPECT_EQ(after.status, S::ProductionStatus::posted);
    EXPECT_EQ(after.version, 4);

    server.enqueue(ScriptedReply::json(200, productionJson));
    run(outputOf(
        client(), &api::Client::voidProduction,
        Ops::VoidProduction::Input{.path = path, .body = {{after.version, QStringLiteral("a \"b\"")}}}));
    EXPECT_EQ(server.lastRequest().path, prefix + "/productions/p%234/void");
    EXPECT_TRUE(sameJson(server.lastRequest().body, R"({"version":4,"reason":"a \"b\""})"));
}

// The reports' filter goes out in its order with absent items left out; the file puts its format between
// the order and the language; every kind is its own path segment.
TEST_F(ManufacturingOperationsTest, TheReportQueryKeepsItsOrder) {
    const auto table = [this](Ops::ManufacturingReportCriteria criteria, S::ManufacturingReport kind) {
        return sentRequest(
            server, client(), &api::Client::manufacturingReport,
            Ops::ManufacturingReport::Input{.path = {company.workspaceId, company.companyId, kind},
                                            .query = {std::move(criteria), S::FileLanguage::ar}});
    };
    const auto file = [this](Ops::ManufacturingReportCriteria criteria) {
        return sentQuery(
            server, client(), &api::Client::manufacturingReportFile,
            Ops::ManufacturingReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::ManufacturingReport::productions},
                .query = {std::move(criteria), S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Ops::ManufacturingReportCriteria every{12,
                                                 -1,
                                                 QStringLiteral("2024-01-01"),
                                                 QStringLiteral("2024-12-31"),
                                                 QStringLiteral("sam & co"),
                                                 QStringLiteral("i1"),
                                                 QStringLiteral("st1"),
                                                 QStringLiteral("st2"),
                                                 S::ProductionSort::item};
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"no filter", table({}, S::ManufacturingReport::productions)->query, "language=ar"},
        {"a lowest number alone", table({.numberFrom = 12}, S::ManufacturingReport::productions)->query,
         "numberFrom=12&language=ar"},
        {"every item", table(every, S::ManufacturingReport::productions)->query,
         "numberFrom=12&numberTo=-1&from=2024-01-01&to=2024-12-31&author=sam%20%26%20co&itemId=i1"
         "&materialStoreId=st1&storeId=st2&sort=item&language=ar"},
        {"the file with no filter", file({}), "format=xlsx&language=en"},
        {"the file with an order", file({.sort = S::ProductionSort::date}),
         "sort=date&format=xlsx&language=en"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
    for (const S::ManufacturingReport kind : api::allCases<S::ManufacturingReport>()) {
        SCOPED_TRACE(api::wire(kind).toStdString());
        EXPECT_EQ(table({}, kind)->path, prefix + "/manufacturing-reports/" + api::wire(kind).toStdString());
    }
}

// A file reply must be one of the three file types (none at all reads as a PDF); JSON where a file or a
// record of another shape is due fails the call; a material sheet's cells come back as the server sent them.
TEST_F(ManufacturingOperationsTest, RepliesOfTheWrongKindFail) {
    const Ops::PrintStockSheet::Input print{.path = sheet, .query = {S::FileLanguage::ar}};
    server.enqueue(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::printStockSheet, print)));
    ScriptedReply untyped = ScriptedReply::file("application/pdf", "%PDF");
    untyped.contentType.reset();
    server.enqueue(untyped);
    EXPECT_EQ(run(outputOf(client(), &api::Client::printStockSheet, print)).caseName(), QStringLiteral("ok"));

    server.enqueue(ScriptedReply::file("text/csv", productionJson));
    EXPECT_TRUE(failure(
        outputOf(client(), &api::Client::getProduction, Ops::GetProduction::Input{.path = production})));
    server.enqueue(
        ScriptedReply::json(200, R"({"id":"s?2","version":1,"number":12,"date":"2024-06-03","in":[]})"));
    EXPECT_TRUE(
        failure(outputOf(client(), &api::Client::getStockSheet, Ops::GetStockSheet::Input{.path = sheet})));

    server.enqueue(ScriptedReply::json(200, materialSheetJson));
    const S::MaterialSheetView read =
        run(outputOf(client(), &api::Client::getMaterialSheet, Ops::GetMaterialSheet::Input{.path = sheet}))
            .ok()
            .body.json;
    ASSERT_EQ(read.cells.size(), 1);
    EXPECT_EQ(read.cells[0].quantity, QStringLiteral("٢٫٥"));
}

} // namespace
