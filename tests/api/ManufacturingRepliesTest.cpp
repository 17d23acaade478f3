// The manufacturing operations' bare next number, the recipe's arrays, the versioned approval and void, and
// the replies that must fail (the reports' query is in ManufacturingSheetsTest.cpp).
#include "api/ManufacturingRows.h"

using namespace manufacturing_testing;

namespace {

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
