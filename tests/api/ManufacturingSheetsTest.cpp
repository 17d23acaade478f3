// The manufacturing's material sheets, stock sheets and reports over the loopback server: the request each
// operation sends and the case each reply becomes, and the reports' query in its order.
#include "api/ManufacturingRows.h"

using namespace manufacturing_testing;

namespace {

// Works like the table in ManufacturingOperationsTest.cpp: the lambdas fix each operation's input,
// and checkOperations runs them row by row against the scripted replies. The sheet's id, s?2, must
// appear as s%3F2 in every path that names it.
TEST_F(ManufacturingOperationsTest, EverySheetAndReportOperationSendsItsRequestAndReadsItsReply) {
    // No sheet to start from is given here, so the query is go=next alone, without an empty from.
    const Call stepMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::stepMaterialSheet,
                      Ops::StepMaterialSheet::Input{.path = company, .query = {S::ManufacturingStep::next}});
    };
    const Call getMaterialSheet = [](api::Client c) {
        return caseOf(c, &api::Client::getMaterialSheet, Ops::GetMaterialSheet::Input{.path = sheet});
    };
    // The version 2 and the input become an object with "version" and "sheet". The row builds its
    // expected body from materialSheetBody, the same text that the create row expects bare.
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
    // With a starting sheet the query has both parts, go=first&from=s%3F2, where the material
    // sheet step above shows the form without one.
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
    // The kind of report is part of the path and the filter part of the query. Only from and
    // itemId are named, so the rest of the filter is left out and the language follows it:
    // from=2024-01-01&itemId=i%209&language=en. Designated initialisers must keep the order in
    // which the fields are declared.
    const Call report = [](api::Client c) {
        return caseOf(c, &api::Client::manufacturingReport,
                      Ops::ManufacturingReport::Input{
                          .path = {company.workspaceId, company.companyId, S::ManufacturingReport::output},
                          .query = {{.from = QStringLiteral("2024-01-01"), .itemId = QStringLiteral("i 9")},
                                    S::FileLanguage::en}});
    };
    // An empty filter adds nothing, so the query begins with the format. The kind keeps its
    // capital letter in the path, as stockSheets.
    const Call reportFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::manufacturingReportFile,
            Ops::ManufacturingReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::ManufacturingReport::stockSheets},
                .query = {{}, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    // For a delete this is the documented answer and becomes "noContent". The reverse is tested
    // too: a delete answered 200 with a JSON object is "undocumented".
    const ScriptedReply none = ScriptedReply::empty(204);
    // Stepping, getting, updating and creating all read this same record, so those rows differ
    // only in the request they send.
    const ScriptedReply materialSheetReply = ScriptedReply::json(200, materialSheetJson);
    const ScriptedReply stockSheetReply = ScriptedReply::json(200, stockSheetJson);
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    // Creating must answer 200, so the 201 row is "undocumented" although its body is a complete
    // sheet, and a 502 on the report ends the same way. The report file asks for a PDF and is
    // answered with CSV, yet the case is "ok": the type of the reply is not held against the
    // format requested.
    checkOperations({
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

// The reports' filter goes out in its order with absent items left out; the file puts its format between
// the order and the language; every kind is its own path segment.
TEST_F(ManufacturingOperationsTest, TheReportQueryKeepsItsOrder) {
    // Gives the whole request as it was sent, because the rows below need its query and the last
    // loop its path. The kind is a parameter for the sake of that loop, while the language stays
    // ar.
    const auto table = [this](Ops::ManufacturingReportCriteria criteria, S::ManufacturingReport kind) {
        return sentRequest(
            server, client(), &api::Client::manufacturingReport,
            Ops::ManufacturingReport::Input{.path = {company.workspaceId, company.companyId, kind},
                                            .query = {std::move(criteria), S::FileLanguage::ar}});
    };
    // Gives the query alone. Its kind and format are fixed, so the rows differ only by the filter.
    const auto file = [this](Ops::ManufacturingReportCriteria criteria) {
        return sentQuery(
            server, client(), &api::Client::manufacturingReportFile,
            Ops::ManufacturingReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::ManufacturingReport::productions},
                .query = {std::move(criteria), S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    // Filled by position, so this follows the declared order of the fields, which is also the
    // order expected in the query. The ids i1, st1 and st2 differ so that a swap would show. The
    // -1 checks that a sign is kept, and "sam & co" must become sam%20%26%20co, since a bare &
    // would start a new query item.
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
    // The requests are sent while this list is being built, one after another, and the loop below
    // only compares texts. The first row shows that the language is sent even without a filter;
    // the last shows that sort, the final item of the filter, still comes before the format.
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
    // The trace names the row in a failed comparison. It does not cover a failure during sending,
    // which would have happened before this loop.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
    // Walks every case of the enumeration, so a new kind of report is checked without a new row.
    // The expected segment comes from api::wire itself, so this shows that the path uses that
    // name; the names themselves are fixed in ManufacturingRecordsTest.cpp.
    for (const S::ManufacturingReport kind : api::allCases<S::ManufacturingReport>()) {
        SCOPED_TRACE(api::wire(kind).toStdString());
        EXPECT_EQ(table({}, kind)->path, prefix + "/manufacturing-reports/" + api::wire(kind).toStdString());
    }
}

} // namespace
