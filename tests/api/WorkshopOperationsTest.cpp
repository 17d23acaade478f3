// The thirty workshop operations over the loopback server: the request each one sends and the case each
// reply becomes, one table per kind of document, and the replies that must not be read.
#include "core/Pipeline.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/Printing.h"
#include "workshop/Operations.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class WorkshopOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const QString id = QStringLiteral("d#1");
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string customerJson =
    R"({"id":"wc1","number":4,"version":2,"name":"Samer","motorcycles":[{"modelName":"Alpha","id":"m1"}]})";
const std::string jobCardJson =
    R"({"id":"jc1","number":7,"version":1,"staff":"lee","customer":)" + customerJson +
    R"(,"type":"internal","receivedOn":"2024-03-05","isFinished":false,"cost":"0","plan":{},"parts":[],)"
    R"("total":"0"})";
const std::string sheetJson =
    R"({"id":"ss1","number":3,"version":5,"date":"2024-03-05","customerId":"a7","works":[],"parts":[],)"
    R"("labour":"0","partsTotal":"0","total":"0","discount":"0","discountIsPercent":false,"discountAmount":"0",)"
    R"("net":"0","isClosed":true})";
const std::string recallJson = R"({"id":"rc1","version":2,"number":8,"date":"2024-03-05","vehicles":[]})";
const std::string importJson = R"({"saved":false,"rows":1,"new":1,"unchanged":0,"errors":[]})";
const std::string tableJson = R"({"title":"Service sheets","columns":[],"rows":[]})";

const RowsUnder row(prefix);

OperationCase fileRow(std::string name, Call call, std::string target, ScriptedReply reply,
                      std::string expectedCase) {
    return accepting(row(std::move(name), std::move(call), "GET", std::move(target), std::nullopt,
                         std::move(reply), std::move(expectedCase)),
                     fileAccept);
}

const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");

TEST_F(WorkshopOperationsTest, CustomersAreListedFiledImportedAndKeptOneByOne) {
    const Ops::WorkshopCustomerPath customer{company.workspaceId, company.companyId, id};
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkshopCustomers,
                      Ops::ListWorkshopCustomers::Input{.path = company, .query = {QStringLiteral("سامر &")}});
    };
    const Call listAll = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkshopCustomers, Ops::ListWorkshopCustomers::Input{.path = company});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::workshopCustomersFile,
                      Ops::WorkshopCustomersFile::Input{.path = company,
                                                        .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importWorkshopCustomers,
                      Ops::ImportWorkshopCustomers::Input{.path = company, .query = {false}, .body = {bytes("PK")}});
    };
    const Call create = [](api::Client c) {
        S::WorkshopCustomerInput input{QStringLiteral("Samer")};
        input.motorcycles = QList<S::Motorcycle>{{QStringLiteral("Alpha")}};
        return caseOf(c, &api::Client::createWorkshopCustomer,
                      Ops::CreateWorkshopCustomer::Input{.path = company, .body = {input}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepWorkshopCustomer,
                      Ops::StepWorkshopCustomer::Input{.path = company, .query = {S::MaintenanceStep::first}});
    };
    const Call get = [customer](api::Client c) {
        return caseOf(c, &api::Client::getWorkshopCustomer, Ops::GetWorkshopCustomer::Input{.path = customer});
    };
    const Call update = [customer](api::Client c) {
        return caseOf(c, &api::Client::updateWorkshopCustomer,
                      Ops::UpdateWorkshopCustomer::Input{.path = customer, .body = {{2, {QStringLiteral("Sam")}}}});
    };
    const Call remove = [customer](api::Client c) {
        return caseOf(c, &api::Client::deleteWorkshopCustomer, Ops::DeleteWorkshopCustomer::Input{.path = customer});
    };
    const ScriptedReply view = ScriptedReply::json(200, customerJson);
    checkOperations({
        row("list", list, "GET", "/workshop-customers?text=%D8%B3%D8%A7%D9%85%D8%B1%20%26", std::nullopt,
            ScriptedReply::json(200, "[" + customerJson + "]"), "ok"),
        row("list of all", listAll, "GET", "/workshop-customers", std::nullopt, ScriptedReply::json(200, "[]"),
            "ok"),
        fileRow("file", file, "/workshop-customers/file?format=xlsx&language=en",
                ScriptedReply::file("text/csv", "a"), "ok"),
        uploading(row("import", import, "POST", "/workshop-customers/import?checkOnly=false", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "PK"),
        uploading(row("import refused", import, "POST", "/workshop-customers/import?checkOnly=false", std::nullopt,
                      ScriptedReply::error(422, "import.badSheet"), "unprocessableContent"),
                  "PK"),
        row("create", create, "POST", "/workshop-customers", R"({"name":"Samer","motorcycles":[{"modelName":"Alpha"}]})",
            view, "ok"),
        row("create answered 201", create, "POST", "/workshop-customers",
            R"({"name":"Samer","motorcycles":[{"modelName":"Alpha"}]})", ScriptedReply::json(201, customerJson),
            "undocumented"),
        row("step", step, "GET", "/workshop-customers/step?go=first", std::nullopt, view, "ok"),
        row("get", get, "GET", "/workshop-customers/d%231", std::nullopt, view, "ok"),
        row("get of none", get, "GET", "/workshop-customers/d%231", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("update", update, "PUT", "/workshop-customers/d%231", R"({"version":2,"customer":{"name":"Sam"}})", view,
            "ok"),
        row("update of a changed card", update, "PUT", "/workshop-customers/d%231",
            R"({"version":2,"customer":{"name":"Sam"}})", ScriptedReply::error(409, "changed"), "conflict"),
        row("delete", remove, "DELETE", "/workshop-customers/d%231", std::nullopt, ScriptedReply::empty(204),
            "noContent"),
        row("delete answered 200", remove, "DELETE", "/workshop-customers/d%231", std::nullopt, view,
            "undocumented"),
    });
}

TEST_F(WorkshopOperationsTest, JobCardsAndTheirPapers) {
    const Ops::JobCardPath card{company.workspaceId, company.companyId, id};
    const Call print = [card](api::Client c) {
        return caseOf(c, &api::Client::printJobCard,
                      Ops::PrintJobCard::Input{.path = card, .query = {S::JobPaper::receipt, S::FileLanguage::ar}});
    };
    const Call create = [](api::Client c) {
        S::JobCardInput input{QStringLiteral("wc1"), QStringLiteral("2024-03-05")};
        input._type = S::JobType::_internal;
        return caseOf(c, &api::Client::createJobCard, Ops::CreateJobCard::Input{.path = company, .body = {input}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepJobCard,
                      Ops::StepJobCard::Input{.path = company, .query = {S::MaintenanceStep::previous, QStringLiteral("jc 1")}});
    };
    const Call get = [card](api::Client c) {
        return caseOf(c, &api::Client::getJobCard, Ops::GetJobCard::Input{.path = card});
    };
    const Call update = [card](api::Client c) {
        return caseOf(c, &api::Client::updateJobCard,
                      Ops::UpdateJobCard::Input{.path = card,
                                                .body = {{1, {QStringLiteral("wc1"), QStringLiteral("2024-03-05")}}}});
    };
    const Call remove = [card](api::Client c) {
        return caseOf(c, &api::Client::deleteJobCard, Ops::DeleteJobCard::Input{.path = card});
    };
    const ScriptedReply view = ScriptedReply::json(200, jobCardJson);
    checkOperations({
        fileRow("print", print, "/job-cards/d%231/file?paper=receipt&language=ar", pdf, "ok"),
        fileRow("print of none", print, "/job-cards/d%231/file?paper=receipt&language=ar",
                ScriptedReply::error(404, "notFound"), "notFound"),
        row("create", create, "POST", "/job-cards", R"({"customerId":"wc1","receivedOn":"2024-03-05","type":"internal"})",
            view, "ok"),
        row("step", step, "GET", "/job-cards/step?go=previous&from=jc%201", std::nullopt, view, "ok"),
        row("get", get, "GET", "/job-cards/d%231", std::nullopt, view, "ok"),
        row("update", update, "PUT", "/job-cards/d%231",
            R"({"version":1,"card":{"customerId":"wc1","receivedOn":"2024-03-05"}})", view, "ok"),
        row("delete", remove, "DELETE", "/job-cards/d%231", std::nullopt, ScriptedReply::empty(204), "noContent"),
        row("delete refused", remove, "DELETE", "/job-cards/d%231", std::nullopt,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
    });
}

TEST_F(WorkshopOperationsTest, ServiceSheetsAreClosedByTheirVersionAndPrinted) {
    const Ops::ServiceSheetPath sheet{company.workspaceId, company.companyId, id};
    const S::ServiceSheetInput input{QStringLiteral("2024-03-05"), QStringLiteral("a7")};
    const std::string inputJson = R"({"date":"2024-03-05","customerId":"a7"})";
    const Call create = [input](api::Client c) {
        return caseOf(c, &api::Client::createServiceSheet,
                      Ops::CreateServiceSheet::Input{.path = company, .body = {input}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepServiceSheet,
                      Ops::StepServiceSheet::Input{.path = company, .query = {S::MaintenanceStep::last}});
    };
    const Call get = [sheet](api::Client c) {
        return caseOf(c, &api::Client::getServiceSheet, Ops::GetServiceSheet::Input{.path = sheet});
    };
    const Call update = [sheet, input](api::Client c) {
        return caseOf(c, &api::Client::updateServiceSheet,
                      Ops::UpdateServiceSheet::Input{.path = sheet, .body = {{5, input}}});
    };
    const Call remove = [sheet](api::Client c) {
        return caseOf(c, &api::Client::deleteServiceSheet, Ops::DeleteServiceSheet::Input{.path = sheet});
    };
    const Call print = [sheet](api::Client c) {
        return caseOf(c, &api::Client::printServiceSheet,
                      Ops::PrintServiceSheet::Input{.path = sheet, .query = {S::FileLanguage::en}});
    };
    const Call close = [sheet](api::Client c) {
        return caseOf(c, &api::Client::closeServiceSheet, Ops::CloseServiceSheet::Input{.path = sheet, .body = {{5}}});
    };
    const ScriptedReply view = ScriptedReply::json(200, sheetJson);
    checkOperations({
        row("create", create, "POST", "/service-sheets", inputJson, view, "ok"),
        row("step", step, "GET", "/service-sheets/step?go=last", std::nullopt, view, "ok"),
        row("get", get, "GET", "/service-sheets/d%231", std::nullopt, view, "ok"),
        row("update", update, "PUT", "/service-sheets/d%231", R"({"version":5,"sheet":)" + inputJson + "}", view,
            "ok"),
        row("delete", remove, "DELETE", "/service-sheets/d%231", std::nullopt, ScriptedReply::empty(204),
            "noContent"),
        fileRow("print", print, "/service-sheets/d%231/file?language=en", pdf, "ok"),
        row("close", close, "POST", "/service-sheets/d%231/close", R"({"version":5})", view, "ok"),
        row("close of a changed sheet", close, "POST", "/service-sheets/d%231/close", R"({"version":5})",
            ScriptedReply::error(409, "changed"), "conflict"),
        row("close answered 204", close, "POST", "/service-sheets/d%231/close", R"({"version":5})",
            ScriptedReply::empty(204), "undocumented"),
    });
}

TEST_F(WorkshopOperationsTest, RecallsAndTheMaintenanceReports) {
    const Ops::RecallPath recall{company.workspaceId, company.companyId, id};
    const S::RecallInput input{QStringLiteral("2024-03-05"), {}};
    const Call create = [input](api::Client c) {
        return caseOf(c, &api::Client::createRecall, Ops::CreateRecall::Input{.path = company, .body = {input}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepRecall,
                      Ops::StepRecall::Input{.path = company, .query = {S::MaintenanceStep::next, QStringLiteral("rc1")}});
    };
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importRecall,
                      Ops::ImportRecall::Input{.path = company, .query = {}, .body = {bytes("PK")}});
    };
    const Call get = [recall](api::Client c) {
        return caseOf(c, &api::Client::getRecall, Ops::GetRecall::Input{.path = recall});
    };
    const Call update = [recall, input](api::Client c) {
        return caseOf(c, &api::Client::updateRecall, Ops::UpdateRecall::Input{.path = recall, .body = {{2, input}}});
    };
    const Call remove = [recall](api::Client c) {
        return caseOf(c, &api::Client::deleteRecall, Ops::DeleteRecall::Input{.path = recall});
    };
    const Call file = [recall](api::Client c) {
        return caseOf(c, &api::Client::recallFile,
                      Ops::RecallFile::Input{.path = recall, .query = {S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Ops::MaintenanceReportPath sheets{company.workspaceId, company.companyId, S::MaintenanceReport::serviceSheets};
    const Call report = [sheets](api::Client c) {
        return caseOf(c, &api::Client::maintenanceReport,
                      Ops::MaintenanceReport::Input{
                          .path = sheets,
                          .query = {QStringLiteral("2024-01-01"), std::nullopt, QStringLiteral("oil"), false,
                                    S::FileLanguage::en}});
    };
    const Call reportFile = [sheets](api::Client c) {
        return caseOf(c, &api::Client::maintenanceReportFile,
                      Ops::MaintenanceReportFile::Input{
                          .path = sheets,
                          .query = {std::nullopt, QStringLiteral("2024-03-31"), std::nullopt, true,
                                    S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    const ScriptedReply view = ScriptedReply::json(200, recallJson);
    checkOperations({
        row("create", create, "POST", "/recalls", R"({"date":"2024-03-05","vehicles":[]})", view, "ok"),
        row("step", step, "GET", "/recalls/step?go=next&from=rc1", std::nullopt, view, "ok"),
        uploading(row("import", import, "POST", "/recalls/import", std::nullopt, ScriptedReply::json(200, importJson),
                      "ok"),
                  "PK"),
        row("get", get, "GET", "/recalls/d%231", std::nullopt, view, "ok"),
        row("update", update, "PUT", "/recalls/d%231", R"({"version":2,"recall":{"date":"2024-03-05","vehicles":[]}})",
            view, "ok"),
        row("delete", remove, "DELETE", "/recalls/d%231", std::nullopt, ScriptedReply::empty(204), "noContent"),
        fileRow("file", file, "/recalls/d%231/file?format=pdf&language=ar", pdf, "ok"),
        row("report", report, "GET",
            "/maintenance-reports/serviceSheets?from=2024-01-01&text=oil&onlyOpen=false&language=en", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        row("report failing", report, "GET",
            "/maintenance-reports/serviceSheets?from=2024-01-01&text=oil&onlyOpen=false&language=en", std::nullopt,
            ScriptedReply::empty(503), "undocumented"),
        fileRow("report file", reportFile,
                "/maintenance-reports/serviceSheets/file?to=2024-03-31&onlyOpen=true&format=csv&language=ar",
                ScriptedReply::file("text/csv", "a"), "ok"),
    });
}

TEST_F(WorkshopOperationsTest, RepliesThatMustNotBeRead) {
    const api::Client c = client();
    // A customer without its motorcycles, an unknown job type, a report answered as a file.
    server.enqueue(ScriptedReply::json(200, R"([{"id":"wc1","number":4,"version":2,"name":"Samer"}])"));
    EXPECT_TRUE(failure(c.listWorkshopCustomers(Ops::ListWorkshopCustomers::Input{.path = company})));
    std::string unknownType = jobCardJson;
    unknownType.replace(unknownType.find("\"internal\""), 10, "\"Internal\"");
    server.enqueue(ScriptedReply::json(200, unknownType));
    EXPECT_TRUE(failure(c.getJobCard(Ops::GetJobCard::Input{.path = {company.workspaceId, company.companyId, id}})));
    server.enqueue(pdf);
    EXPECT_TRUE(failure(c.maintenanceReport(Ops::MaintenanceReport::Input{
        .path = {company.workspaceId, company.companyId, S::MaintenanceReport::recalls}})));
    // The internal job type travels as "internal".
    server.enqueue(ScriptedReply::json(200, jobCardJson));
    const S::JobCardView read =
        run(c.getJobCard(Ops::GetJobCard::Input{.path = {company.workspaceId, company.companyId, id}})).ok().body.json;
    EXPECT_EQ(read._type, S::JobType::_internal);
    EXPECT_EQ(read.customer.motorcycles.size(), 1);
}

} // namespace
