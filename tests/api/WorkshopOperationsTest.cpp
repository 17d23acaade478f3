// The workshop's customers and job cards over the loopback server: the request each operation sends and
// the case each reply becomes, one table per kind of document (service sheets, recalls and the replies
// that must not be read are in WorkshopSheetsTest.cpp).
#include "api/WorkshopRows.h"

using namespace workshop_testing;

namespace {

// One customer life cycle in a single table. Calls on the whole collection take the company path,
// while get, update and delete take the path of one customer.
TEST_F(WorkshopOperationsTest, CustomersAreListedFiledImportedAndKeptOneByOne) {
    // Built from the company's two ids plus the shared id, which holds a hash and so must appear
    // as d%231 in the rows. It is a local, so the lambdas that need it capture a copy; company is
    // used without a capture.
    const Ops::WorkshopCustomerPath customer{company.workspaceId, company.companyId, id};
    // The search text mixes Arabic letters, a space and an ampersand. Each of the four letters
    // becomes two UTF-8 bytes, so the expected text is eight escapes followed by %20%26. An
    // unescaped ampersand would end the parameter early.
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkshopCustomers,
                      Ops::ListWorkshopCustomers::Input{.path = company, .query = {QStringLiteral("سامر &")}});
    };
    // With no text set the query must vanish altogether, question mark included. An empty text
    // parameter would be a different request.
    const Call listAll = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkshopCustomers, Ops::ListWorkshopCustomers::Input{.path = company});
    };
    // The request asks for xlsx while the scripted reply is text/csv, and the row still expects
    // ok: the case follows from the status, not from a match between the format asked for and the
    // type received.
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::workshopCustomersFile,
                      Ops::WorkshopCustomersFile::Input{.path = company,
                                                        .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    // The false must be written as checkOnly=false and not dropped as if it were unset, the
    // counterpart of an absent optional value.
    const Call import = [](api::Client c) {
        return caseOf(c, &api::Client::importWorkshopCustomers,
                      Ops::ImportWorkshopCustomers::Input{.path = company, .query = {false}, .body = {bytes("PK")}});
    };
    // The name is set by position and the list of motorcycles afterwards, leaving the members
    // between them absent. The body must then hold just name and motorcycles, and the motorcycle
    // just its modelName.
    const Call create = [](api::Client c) {
        S::WorkshopCustomerInput input{QStringLiteral("Samer")};
        input.motorcycles = QList<S::Motorcycle>{{QStringLiteral("Alpha")}};
        return caseOf(c, &api::Client::createWorkshopCustomer,
                      Ops::CreateWorkshopCustomer::Input{.path = company, .body = {input}});
    };
    // No starting record is given, so the query ends after go=first; the job card step below shows
    // the form with one.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepWorkshopCustomer,
                      Ops::StepWorkshopCustomer::Input{.path = company, .query = {S::MaintenanceStep::first}});
    };
    const Call get = [customer](api::Client c) {
        return caseOf(c, &api::Client::getWorkshopCustomer, Ops::GetWorkshopCustomer::Input{.path = customer});
    };
    // Nested braces, from the outside in: the body member, the update record with version 2, and
    // the customer with a name. The result is {"version":2,"customer":{"name":"Sam"}}.
    const Call update = [customer](api::Client c) {
        return caseOf(c, &api::Client::updateWorkshopCustomer,
                      Ops::UpdateWorkshopCustomer::Input{.path = customer, .body = {{2, {QStringLiteral("Sam")}}}});
    };
    const Call remove = [customer](api::Client c) {
        return caseOf(c, &api::Client::deleteWorkshopCustomer, Ops::DeleteWorkshopCustomer::Input{.path = customer});
    };
    // Shared by the operations that answer with one customer. The delete row uses it too, as a 200
    // that delete does not document: there 204 is the expected success, named noContent and not
    // ok.
    const ScriptedReply view = ScriptedReply::json(200, customerJson);
    // The list reply wraps the same customer in brackets to make a one-element array, and an empty
    // array is read as ok as well. Each of the error rows repeats the request of a successful one,
    // so the request is checked again whatever the answer.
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

// The job card table follows the same pattern, with a printed paper in place of the list and the
// import.
TEST_F(WorkshopOperationsTest, JobCardsAndTheirPapers) {
    const Ops::JobCardPath card{company.workspaceId, company.companyId, id};
    const Call print = [card](api::Client c) {
        return caseOf(c, &api::Client::printJobCard,
                      Ops::PrintJobCard::Input{.path = card, .query = {S::JobPaper::receipt, S::FileLanguage::ar}});
    };
    // Customer and day are positional, the type is set by name. The C++ names _type and _internal
    // must lose their underscores on the wire, giving "type":"internal".
    const Call create = [](api::Client c) {
        S::JobCardInput input{QStringLiteral("wc1"), QStringLiteral("2024-03-05")};
        input._type = S::JobType::_internal;
        return caseOf(c, &api::Client::createJobCard, Ops::CreateJobCard::Input{.path = company, .body = {input}});
    };
    // The starting card is the second query member and travels as from. Its id holds a space,
    // expected as %20 and not as a plus sign: from=jc%201.
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepJobCard,
                      Ops::StepJobCard::Input{.path = company, .query = {S::MaintenanceStep::previous, QStringLiteral("jc 1")}});
    };
    const Call get = [card](api::Client c) {
        return caseOf(c, &api::Client::getJobCard, Ops::GetJobCard::Input{.path = card});
    };
    // Here the type is left unset, so the expected card ends after receivedOn, in contrast to the
    // create row.
    const Call update = [card](api::Client c) {
        return caseOf(c, &api::Client::updateJobCard,
                      Ops::UpdateJobCard::Input{.path = card,
                                                .body = {{1, {QStringLiteral("wc1"), QStringLiteral("2024-03-05")}}}});
    };
    const Call remove = [card](api::Client c) {
        return caseOf(c, &api::Client::deleteJobCard, Ops::DeleteJobCard::Input{.path = card});
    };
    const ScriptedReply view = ScriptedReply::json(200, jobCardJson);
    // fileRow() takes neither a method nor a body, so those rows state just the path, the reply
    // and the case. The print row leaves the status and content to the shared pdf reply.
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

} // namespace
