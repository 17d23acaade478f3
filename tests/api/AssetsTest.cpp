// The nine fixed-asset operations over the loopback server: the request each one sends and the case each
// reply becomes, the register's query in its order, and the replies that must not be read.
#include "assets/Operations.h"
#include "core/Coding.h"
#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/Printing.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

// Runs the asset operations against the scripted server that the fixture supplies and judges both
// sides of each exchange. The constants hold the shared paths and JSON texts. In the first test a
// lambda binds an operation to one fixed input, and a table joins it with the method, address,
// body, scripted reply and the name of the case that must come out. The second test queues a reply
// just before each call and looks at the decoded record or the failure. The last test needs no
// server and checks the records alone.
class AssetsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Borrows the workspace and company from the constant above, so both paths stay in step. Its own
// "as#3" must arrive as "as%233", which is %23 for the hash followed by the digit 3; a bare hash
// would start a URL fragment and cut the address short.
const Ops::AssetPath asset{company.workspaceId, company.companyId, QStringLiteral("as#3")};
// Ends in "assets", so the register's rows add only a query and the others add "/file", "/as%233"
// and so on. The slash in "c/1" has to become %2F, or it would split the company into two path
// segments.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/assets";

// Days travel as plain text, so this value appears unchanged as day=2024-03-31 in the expected
// addresses.
const QString mar31 = QStringLiteral("2024-03-31");

// A card with many more keys than the minimal one, nested in the view and the report below. The
// second test reads lifeYears 5 and soldOn back out of it, so a change here must be carried over
// there.
const std::string cardJson =
    R"({"code":"FA-1","name":"Lathe","purchaseDate":"2023-01-15","cost":"1200.5","lifeYears":5,)"
    R"("assetType":"machine","supplier":"Acme","location":"Hall 2","employee":"Rami","assetAccountId":"a1",)"
    R"("expenseAccountId":"a2","accumulatedAccountId":"a3","soldOn":"2024-02-01"})";
// Built from cardJson at start-up. Constants of one source file are initialised from top to
// bottom, so the card must stay above the view and the view above the report. The figures agree
// with the card: 1200.5 over 5 years is 240.1 a year, and 1200.5 less 280.1 leaves 920.4.
const std::string viewJson = R"({"id":"as#3","number":3,"version":2,"card":)" + cardJson +
                             R"(,"yearly":"240.1","monthly":"20.008","accumulated":"280.1","net":"920.4"})";
// One row whose totals repeat that row's own figures; the net of 920.4 is asserted from the
// totals, not from the row.
const std::string reportJson = R"({"rows":[)" + viewJson +
                               R"(],"totals":{"cost":"1200.5","yearly":"240.1","monthly":"20.008",)"
                               R"("accumulated":"280.1","net":"920.4"}})";
// The two lines balance: 20.008 is debited to a2 and credited to a3, the same amount as the view's
// monthly figure.
const std::string journalJson =
    R"({"month":"March 2024","lines":[{"accountId":"a2","debit":"20.008","credit":"0"},)"
    R"({"accountId":"a3","debit":"0","credit":"20.008"}]})";
const std::string importJson = R"({"saved":true,"rows":2,"new":2,"unchanged":0,"errors":[]})";

// Filled by position, so the values depend on the declared order of the card's fields: code, name,
// purchase date, cost. The remaining fields stay absent. Each call returns a new card, which lets
// the update below add soldOn without touching the others.
S::AssetCard minimalCard() {
    return {QStringLiteral("FA-1"), QStringLiteral("Lathe"), QStringLiteral("2023-01-15"),
            QStringLiteral("1200.5")};
}
// Must match minimalCard() key for key: it is the expected body of the create rows and the
// expected encoding in the last test.
const std::string minimalCardJson = R"({"code":"FA-1","name":"Lathe","purchaseDate":"2023-01-15","cost":"1200.5"})";

// Prepends the shared prefix, so the rows below state only what follows "assets".
const RowsUnder row(prefix);

// Every item of the register's query, so that a row shows their order.
Ops::AssetRegisterQuery fullQuery() {
    // Also filled by position. The false is a value that is present and must be sent as
    // isSold=false, unlike an unset item, which is left out. "FA 9" shows escaping in a query, and
    // the sort named null is an ordinary choice sent as the text "null".
    return {QStringLiteral("FA-1"), QStringLiteral("FA 9"), QStringLiteral("Lathe"), QStringLiteral("Acme"),
            QStringLiteral("Rami"), false,           QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"),
            S::AssetSort::null,     mar31};
}

// Several rows reuse one call with a different reply, which shows that the case depends on the
// status: documented ones give their own case, the others give "undocumented", even a 2xx such as
// 204 for the register or 201 for create.
TEST_F(AssetsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::assetReport, Ops::AssetReport::Input{.path = company, .query = {.day = mar31}});
    };
    const Call fullReport = [](api::Client c) {
        return caseOf(c, &api::Client::assetReport, Ops::AssetReport::Input{.path = company, .query = fullQuery()});
    };
    // The register's query is nested as the first member, with the format and language after it,
    // so the address carries them behind the day.
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::assetReportFile,
                      Ops::AssetReportFile::Input{
                          .path = company, .query = {fullQuery(), S::ReportFormat::xlsx, S::FileLanguage::ar}});
    };
    // Sets three items and leaves the rest unset. The expected address goes straight from isSold
    // to sort, so unset items between them leave no empty key behind.
    const Call journal = [](api::Client c) {
        Ops::AssetRegisterQuery query;
        query.isSold = true;
        query.sort = S::AssetSort::lifeYears;
        query.day = mar31;
        return caseOf(c, &api::Client::assetJournal, Ops::AssetJournal::Input{.path = company, .query = query});
    };
    // The day goes into the query and the card into the body; the two must not mix.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createAsset,
                      Ops::CreateAsset::Input{.path = company, .query = {mar31}, .body = {minimalCard()}});
    };
    // The bytes are no real workbook. The scripted server never opens them, and the row only needs
    // the same "PK-sheet" to compare with.
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importAssets,
                      Ops::ImportAssets::Input{.path = company, .query = {true}, .body = {bytes("PK-sheet")}});
    };
    // With checkOnly unset the address ends at "/import", without even a question mark.
    const Call importPlain = [](api::Client c) {
        return caseOf(c, &api::Client::importAssets,
                      Ops::ImportAssets::Input{.path = company, .query = {}, .body = {bytes("PK-sheet")}});
    };
    // The nullopt stands in the place of the starting card, so the address has no "from" item at
    // all.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepAsset,
                      Ops::StepAsset::Input{.path = company, .query = {S::AssetStep::next, std::nullopt, mar31}});
    };
    // Here the identifier travels as a query value and needs the same escaping as in a path:
    // from=as%233.
    const Call stepFrom = [](api::Client c) {
        return caseOf(c, &api::Client::stepAsset,
                      Ops::StepAsset::Input{.path = company,
                                            .query = {S::AssetStep::previous, QStringLiteral("as#3"), mar31}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getAsset, Ops::GetAsset::Input{.path = asset, .query = {mar31}});
    };
    // The 2 is the version, written beside the card and not inside it. The 409 row sends the same
    // body and gets a conflict.
    const Call update = [](api::Client c) {
        S::AssetCard card = minimalCard();
        card.soldOn = QStringLiteral("2024-02-01");
        return caseOf(c, &api::Client::updateAsset,
                      Ops::UpdateAsset::Input{.path = asset, .query = {mar31}, .body = {{2, card}}});
    };
    // Takes a path only, so its rows expect neither a query nor a body.
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::deleteAsset, Ops::DeleteAsset::Input{.path = asset});
    };
    // Spells out fullQuery() in the order of its fields. The file rows append
    // "&format=xlsx&language=ar" to it, so both operations are held to one text.
    const std::string fullItems = "codeFrom=FA-1&codeTo=FA%209&name=Lathe&supplier=Acme&employee=Rami&isSold=false"
                                  "&boughtFrom=2023-01-01&boughtTo=2023-12-31&sort=null&day=2024-03-31";
    // The same reply gives "ok" for create, step, get and update but "undocumented" for delete,
    // whose success is a 204.
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    // A nullopt body means that no JSON is expected. Import rows go through uploading, which
    // states the raw bytes instead, and file rows through accepting, because they expect another
    // Accept value. The file row asks for xlsx and is answered with text/csv, yet is still "ok":
    // the reply's type need not match the requested format.
    checkOperations({
        row("register", report, "GET", "?day=2024-03-31", std::nullopt, ScriptedReply::json(200, reportJson), "ok"),
        row("register with every item", fullReport, "GET", "?" + fullItems, std::nullopt,
            ScriptedReply::json(200, R"({"rows":[],"totals":{"cost":"0","yearly":"0","monthly":"0",)"
                                     R"("accumulated":"0","net":"0"}})"),
            "ok"),
        row("register refused", report, "GET", "?day=2024-03-31", std::nullopt,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
        row("register answered 204", report, "GET", "?day=2024-03-31", std::nullopt, ScriptedReply::empty(204),
            "undocumented"),
        accepting(row("register file", file, "GET", "/file?" + fullItems + "&format=xlsx&language=ar", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("register file not found", file, "GET", "/file?" + fullItems + "&format=xlsx&language=ar",
                      std::nullopt, ScriptedReply::error(404, "notFound"), "notFound"),
                  fileAccept),
        row("depreciation entry", journal, "GET", "/journal?isSold=true&sort=lifeYears&day=2024-03-31",
            std::nullopt, ScriptedReply::json(200, journalJson), "ok"),
        row("depreciation entry failing", journal, "GET", "/journal?isSold=true&sort=lifeYears&day=2024-03-31",
            std::nullopt, ScriptedReply::error(500, "internal"), "internalServerError"),
        row("create", create, "POST", "?day=2024-03-31", minimalCardJson, view, "ok"),
        row("create answered 201", create, "POST", "?day=2024-03-31", minimalCardJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        uploading(row("import, a check", import, "POST", "/import?checkOnly=true", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "PK-sheet"),
        uploading(row("import without its choice", importPlain, "POST", "/import", std::nullopt,
                      ScriptedReply::error(422, "import.badSheet"), "unprocessableContent"),
                  "PK-sheet"),
        row("step", step, "GET", "/step?go=next&day=2024-03-31", std::nullopt, view, "ok"),
        row("step from a card", stepFrom, "GET", "/step?go=previous&from=as%233&day=2024-03-31", std::nullopt,
            ScriptedReply::error(404, "asset.none"), "notFound"),
        row("get", get, "GET", "/as%233?day=2024-03-31", std::nullopt, view, "ok"),
        row("get of a stale session", get, "GET", "/as%233?day=2024-03-31", std::nullopt,
            ScriptedReply::error(401, "unauthorized"), "unauthorized"),
        row("update", update, "PUT", "/as%233?day=2024-03-31",
            R"({"version":2,"card":{"code":"FA-1","name":"Lathe","purchaseDate":"2023-01-15","cost":"1200.5",)"
            R"("soldOn":"2024-02-01"}})",
            view, "ok"),
        row("update of a changed card", update, "PUT", "/as%233?day=2024-03-31",
            R"({"version":2,"card":{"code":"FA-1","name":"Lathe","purchaseDate":"2023-01-15","cost":"1200.5",)"
            R"("soldOn":"2024-02-01"}})",
            ScriptedReply::error(409, "asset.changed"), "conflict"),
        row("delete", remove, "DELETE", "/as%233", std::nullopt, ScriptedReply::empty(204), "noContent"),
        row("delete answered 200", remove, "DELETE", "/as%233", std::nullopt, view, "undocumented"),
        row("delete too often", remove, "DELETE", "/as%233", std::nullopt, ScriptedReply::error(429, "slowDown"),
            "tooManyRequests"),
        row("delete refused", remove, "DELETE", "/as%233", std::nullopt, ScriptedReply::error(400, "bad"),
            "badRequest"),
    });
}

// Every reply has to be queued before the call that consumes it; the pairs below rely on that
// order.
TEST_F(AssetsTest, RepliesAreReadWholeOrNotAtAll) {
    const api::Client c = client();
    // Everything a view carries arrives.
    server.enqueue(ScriptedReply::json(200, reportJson));
    const S::AssetReport read =
        run(c.assetReport(Ops::AssetReport::Input{.path = company, .query = {.day = mar31}})).ok().body.json;
    // Stops the test here if the count is wrong, since the next lines index rows[0].
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows[0].card.lifeYears, 5);
    EXPECT_EQ(read.rows[0].card.soldOn, QStringLiteral("2024-02-01"));
    // Amounts are kept as text, so the comparison is exact and involves no rounding.
    EXPECT_EQ(read.totals.net, QStringLiteral("920.4"));
    server.enqueue(ScriptedReply::json(200, journalJson));
    const S::Depreciation entry =
        run(c.assetJournal(Ops::AssetJournal::Input{.path = company, .query = {.day = mar31}})).ok().body.json;
    // The month is a ready-made text from the server, not a date to be parsed.
    EXPECT_EQ(entry.month, QStringLiteral("March 2024"));
    EXPECT_EQ(entry.lines.size(), 2);

    // A null optional is absent; a missing required key, a number as text, an unknown order or a register
    // without totals fails the reply.
    server.enqueue(ScriptedReply::json(
        200, R"({"id":"x","number":1,"version":1,"card":{"code":"c","name":"n","purchaseDate":"2024-01-01",)"
             R"("cost":"1","supplier":null},"yearly":"0","monthly":"0","accumulated":"0","net":"0","extra":1})"));
    // This reply has two oddities that must not fail it: the supplier is null and "extra" is an
    // unknown key.
    const S::AssetView lenient = run(c.getAsset(Ops::GetAsset::Input{.path = asset, .query = {mar31}})).ok().body.json;
    EXPECT_EQ(lenient.card.supplier, std::nullopt);
    // Each text has a single structural fault: the first quotes the number around a full card, the
    // second leaves out the card's cost. Both items are made std::string because a braced list in
    // a loop needs one common type.
    for (const std::string &bad :
         {std::string(R"({"id":"x","number":"1","version":1,"card":)") + cardJson +
              R"(,"yearly":"0","monthly":"0","accumulated":"0","net":"0"})",
          std::string(R"({"id":"x","number":1,"version":1,"card":{"code":"c","name":"n","purchaseDate":"d"},)"
                      R"("yearly":"0","monthly":"0","accumulated":"0","net":"0"})")}) {
        server.enqueue(ScriptedReply::json(200, bad));
        // Prints the JSON on failure, so the log tells which of the two texts was accepted.
        EXPECT_TRUE(failure(c.getAsset(Ops::GetAsset::Input{.path = asset, .query = {mar31}}))) << bad;
    }
    server.enqueue(ScriptedReply::json(200, R"({"rows":[]})"));
    EXPECT_TRUE(failure(c.assetReport(Ops::AssetReport::Input{.path = company, .query = {.day = mar31}})));
    // The file's JSON type serves its errors only; a 404 that is no JSON is no error body.
    server.enqueue(ScriptedReply::json(200, "{}"));
    // The same 200 status is read as "ok" in the first test when it carries text/csv, so it is the
    // content type that decides here.
    EXPECT_TRUE(failure(c.assetReportFile(Ops::AssetReportFile::Input{
        .path = company, .query = {{.day = mar31}, S::ReportFormat::pdf, S::FileLanguage::en}})));
    server.enqueue(ScriptedReply::file("text/html", "<p>gone</p>"));
    EXPECT_TRUE(failure(c.getAsset(Ops::GetAsset::Input{.path = asset, .query = {mar31}})));
}

// A plain TEST, as nothing here is sent.
TEST(AssetRecords, TheSortTextsAndTheCardsKeys) {
    // The count fails when a sort is added or removed, and the position below fails when they are
    // reordered.
    EXPECT_EQ(api::tableOf<S::AssetSort>().wires.size(), 11);
    // Positions count from zero, so 6 is the seventh of the eleven texts. The lookup is
    // case-sensitive and answers -1 when nothing matches, as the next line shows.
    EXPECT_EQ(api::tableOf<S::AssetSort>().find(u"lifeYears"), 6);
    EXPECT_EQ(api::tableOf<S::AssetSort>().find(u"LifeYears"), -1);
    EXPECT_EQ(api::tableOf<S::AssetSort>().wires.last(), QStringLiteral("null"));
    // Only what the card holds is written.
    EXPECT_TRUE(sameJson(api::encodeJson(minimalCard()).toStdString(), minimalCardJson));
    // The two updates hold equal cards and differ only in version, so the inequality proves that
    // the version takes part in the comparison.
    S::AssetUpdate a{1, minimalCard()};
    S::AssetUpdate b{2, minimalCard()};
    EXPECT_NE(a, b);
}

} // namespace
