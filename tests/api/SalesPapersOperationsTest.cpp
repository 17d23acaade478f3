// The 21 operations of sales routes, sales paper lists, goods exchanges and sale button pages over the
// loopback server: the request each one sends and the case each reply becomes; then the kind of paper in
// the path, the lists' queries in order and the replies that must fail.
#include "core/Pipeline.h"
#include "salespapers/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

// Adds nothing to ApiFixture; the name groups the tests below into one suite.
class SalesPapersOperationsTest : public ApiFixture {};

using Call = OperationCall;

// The space and the slash both need escaping; a bare slash would split the company identifier into
// two path segments.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// A bare # would start a fragment and cut the path short; the rows expect r%231.
const Ops::SalesRoutePath route{company.workspaceId, company.companyId, QStringLiteral("r#1")};
// A bare question mark would start the query in the middle of the identifier; the rows expect
// x%3F2.
const Ops::ExchangePath exchange{company.workspaceId, company.companyId, QStringLiteral("x?2")};
const Ops::ButtonPagePath page{company.workspaceId, company.companyId, QStringLiteral("p 3")};
// Ends before the resource name, so each target below starts with its own slash. It is a literal
// and must be changed together with company.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

// Identifiers are escaped only in the path: inside JSON the route keeps its plain "r#1". The reply
// has one customer where routeInput sends two, so it is no echo of the request.
const std::string routeJson = R"({"id":"r#1","version":4,"salesmanId":"s7","number":3,"customerIds":["c1"]})";
// An empty old list and a line without nameEn: the reply must still be read as "ok".
const std::string exchangeJson =
    R"({"id":"x?2","version":2,"number":15,"date":"2024-05-02","customerId":"c1","salesmanId":"s7",)"
    R"("old":[],"new":[{"itemId":"i2","code":"1002","name":"Milk","quantity":"1.500"}]})";
// The button leaves out nameEn and displayName, which a reply may do.
const std::string pageJson = R"({"id":"p 3","version":1,"name":"Drinks","buttons":[{"itemId":"i1",)"
                             R"("code":"625","name":"Water","salePrice":"0.250","wholesalePrice":"0.200"}]})";
const std::string tableJson = R"({"title":"Routes","columns":[{"title":"Number","kind":"code","width":80}],)"
                              R"("rows":[{"cells":["3"],"isStrong":false}]})";

// Filled by position: salesman, number, customers. routeInputJson is the same record as it must be
// sent, so the two change together; two customers let the order of the list show.
const S::SalesRouteInput routeInput{QStringLiteral("s7"), 3, {QStringLiteral("c1"), QStringLiteral("c2")}};
const std::string routeInputJson = R"({"salesmanId":"s7","number":3,"customerIds":["c1","c2"]})";
// The last two items are the old and the new lines: one old line, no new ones. The number is not
// set here, so exchangeInputJson has no such key.
S::ExchangeInput exchangeInput() {
    return {QStringLiteral("2024-05-02"),
            QStringLiteral("c1"),
            QStringLiteral("s7"),
            {{QStringLiteral("i1"), QStringLiteral("2")}},
            {}};
}
// The empty list of new lines is still written as [], while the unset number leaves no trace.
const std::string exchangeInputJson = R"({"date":"2024-05-02","customerId":"c1","salesmanId":"s7",)"
                                      R"("old":[{"itemId":"i1","quantity":"2"}],"new":[]})";
// The third item of the button is its caption. It is absent, so pageInputJson has no displayName,
// though the code is written.
const S::ButtonPageInput pageInput{QStringLiteral("Drinks"),
                                   {{QStringLiteral("i1"), QStringLiteral("625"), std::nullopt}}};
const std::string pageInputJson = R"({"name":"Drinks","buttons":[{"itemId":"i1","code":"625"}]})";

// An object called like a function in the table below. It takes prefix when it is built, so it
// must stay beneath it: objects at namespace scope in one unit are built in the order written.
const RowsUnder row(prefix);

// The calls are set up first, each as a function from a client to a started call. Nothing is sent
// at that point, and one call can serve several rows that differ only in the scripted reply, such
// as the same update answered 200 and then 409.
TEST_F(SalesPapersOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // An unescaped ampersand would end the value and start another parameter; the rows expect
    // from=a%26b.
    const Ops::PaperStepQuery stepFrom{S::InvoiceStep::next, QStringLiteral("a&b")};
    // The rows that use this expect the text in pdfQuery; keep the two in step.
    const Ops::PaperFileQuery pdfInEnglish{S::ReportFormat::pdf, S::FileLanguage::en};
    // stepFrom is a local and is captured by copy, so the call does not depend on this scope.
    // company, route and the other constants at namespace scope need no capture.
    const Call stepRoute = [stepFrom](api::Client c) {
        return caseOf(c, &api::Client::stepSalesRoute,
                      Ops::StepSalesRoute::Input{.path = company, .query = stepFrom});
    };
    const Call getRoute = [](api::Client c) {
        return caseOf(c, &api::Client::getSalesRoute, Ops::GetSalesRoute::Input{.path = route});
    };
    // The inner braces are the update record, version first and then the route; the outer ones are
    // the body around it. It must go out as {"version":4,"route":{...}}.
    const Call updateRoute = [](api::Client c) {
        return caseOf(c, &api::Client::updateSalesRoute,
                      Ops::UpdateSalesRoute::Input{.path = route, .body = {{4, routeInput}}});
    };
    const Call deleteRoute = [](api::Client c) {
        return caseOf(c, &api::Client::deleteSalesRoute, Ops::DeleteSalesRoute::Input{.path = route});
    };
    const Call routeFile = [pdfInEnglish](api::Client c) {
        return caseOf(c, &api::Client::salesRouteFile,
                      Ops::SalesRouteFile::Input{.path = route, .query = pdfInEnglish});
    };
    // A new route has no version yet, so the body is the bare input, without the wrapper of an
    // update.
    const Call createRoute = [](api::Client c) {
        return caseOf(c, &api::Client::createSalesRoute,
                      Ops::CreateSalesRoute::Input{.path = company, .body = {routeInput}});
    };
    // The query is filled by position: from, to, text, language. The second is absent, so "to"
    // must be missing from the target, which reads ?from=2024-01-01&text=R7&language=en.
    const Call papers = [](api::Client c) {
        return caseOf(c, &api::Client::salesPapers,
                      Ops::SalesPapers::Input{
                          .path = {company.workspaceId, company.companyId, S::SalesPaper::exchanges},
                          .query = {QStringLiteral("2024-01-01"), std::nullopt, QStringLiteral("R7"),
                                    S::FileLanguage::en}});
    };
    // Only format and language are named; the days and the text keep their defaults and must not
    // appear in the query.
    const Call papersFile = [](api::Client c) {
        return caseOf(c, &api::Client::salesPapersFile,
                      Ops::SalesPapersFile::Input{
                          .path = {company.workspaceId, company.companyId, S::SalesPaper::buttonPages},
                          .query = {.format = S::ReportFormat::xlsx, .language = S::FileLanguage::ar}});
    };
    // Takes the same step query as the routes; only the path differs.
    const Call stepExchange = [stepFrom](api::Client c) {
        return caseOf(c, &api::Client::stepExchange,
                      Ops::StepExchange::Input{.path = company, .query = stepFrom});
    };
    const Call getExchange = [](api::Client c) {
        return caseOf(c, &api::Client::getExchange, Ops::GetExchange::Input{.path = exchange});
    };
    // Version 2 travels beside the record, under "version" and "exchange", as with the route
    // update.
    const Call updateExchange = [](api::Client c) {
        return caseOf(c, &api::Client::updateExchange,
                      Ops::UpdateExchange::Input{.path = exchange, .body = {{2, exchangeInput()}}});
    };
    const Call deleteExchange = [](api::Client c) {
        return caseOf(c, &api::Client::deleteExchange, Ops::DeleteExchange::Input{.path = exchange});
    };
    const Call exchangeFile = [pdfInEnglish](api::Client c) {
        return caseOf(c, &api::Client::exchangeFile,
                      Ops::ExchangeFile::Input{.path = exchange, .query = pdfInEnglish});
    };
    const Call createExchange = [](api::Client c) {
        return caseOf(c, &api::Client::createExchange,
                      Ops::CreateExchange::Input{.path = company, .body = {exchangeInput()}});
    };
    const Call pages = [](api::Client c) {
        return caseOf(c, &api::Client::listButtonPages, Ops::ListButtonPages::Input{.path = company});
    };
    const Call createPage = [](api::Client c) {
        return caseOf(c, &api::Client::createButtonPage,
                      Ops::CreateButtonPage::Input{.path = company, .body = {pageInput}});
    };
    // Only the direction is given. With no starting point the query is just ?go=first.
    const Call stepPage = [](api::Client c) {
        return caseOf(c, &api::Client::stepButtonPage,
                      Ops::StepButtonPage::Input{.path = company, .query = {S::InvoiceStep::first}});
    };
    const Call getPage = [](api::Client c) {
        return caseOf(c, &api::Client::getButtonPage, Ops::GetButtonPage::Input{.path = page});
    };
    const Call updatePage = [](api::Client c) {
        return caseOf(c, &api::Client::updateButtonPage,
                      Ops::UpdateButtonPage::Input{.path = page, .body = {{1, pageInput}}});
    };
    const Call deletePage = [](api::Client c) {
        return caseOf(c, &api::Client::deleteButtonPage, Ops::DeleteButtonPage::Input{.path = page});
    };
    // The one file row that asks for csv in Arabic, expected as format=csv&language=ar.
    const Call pageFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::buttonPageFile,
            Ops::ButtonPageFile::Input{.path = page, .query = {S::ReportFormat::csv, S::FileLanguage::ar}});
    };

    // The right answer to a delete, but not to a step: there the same reply must come out as
    // "undocumented".
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply routeReply = ScriptedReply::json(200, routeJson);
    const ScriptedReply exchangeReply = ScriptedReply::json(200, exchangeJson);
    const ScriptedReply pageReply = ScriptedReply::json(200, pageJson);
    const std::string pdfQuery = "?format=pdf&language=en";
    // Each row gives a name, the call, the method, the target, the body sent, the reply and the
    // case it must become. A status outside those an operation knows is "undocumented" even when
    // it means success: 204 for a step, 200 for a delete, 201 for a create. The error cases follow
    // the status, not the code in the body: 409 with "route.changed" is "conflict". The route file
    // asks for pdf, gets text/csv and is still "ok", so the type received need not be the format
    // requested.
    checkOperations({
        row("step route", stepRoute, "GET", "/sales-routes/step?go=next&from=a%26b", std::nullopt, routeReply,
            "ok"),
        row("step route answered 204", stepRoute, "GET", "/sales-routes/step?go=next&from=a%26b",
            std::nullopt, none, "undocumented"),
        row("get route", getRoute, "GET", "/sales-routes/r%231", std::nullopt, routeReply, "ok"),
        row("get no route", getRoute, "GET", "/sales-routes/r%231", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("update route", updateRoute, "PUT", "/sales-routes/r%231",
            R"({"version":4,"route":)" + routeInputJson + "}", routeReply, "ok"),
        row("update route of a stale version", updateRoute, "PUT", "/sales-routes/r%231",
            R"({"version":4,"route":)" + routeInputJson + "}", ScriptedReply::error(409, "route.changed"),
            "conflict"),
        row("delete route", deleteRoute, "DELETE", "/sales-routes/r%231", std::nullopt, none, "noContent"),
        row("delete route answered 200", deleteRoute, "DELETE", "/sales-routes/r%231", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("route file", routeFile, "GET", "/sales-routes/r%231/file" + pdfQuery, std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        row("create route", createRoute, "POST", "/sales-routes", routeInputJson, routeReply, "ok"),
        row("create route answered 201", createRoute, "POST", "/sales-routes", routeInputJson,
            ScriptedReply::json(201, routeJson), "undocumented"),
        row("papers", papers, "GET", "/sales-papers/exchanges?from=2024-01-01&text=R7&language=en",
            std::nullopt, ScriptedReply::json(200, tableJson), "ok"),
        row("papers refused", papers, "GET", "/sales-papers/exchanges?from=2024-01-01&text=R7&language=en",
            std::nullopt, ScriptedReply::error(422, "period.invalid"), "unprocessableContent"),
        row("papers answered 501", papers, "GET",
            "/sales-papers/exchanges?from=2024-01-01&text=R7&language=en", std::nullopt,
            ScriptedReply::error(501, "later"), "undocumented"),
        accepting(row("papers file", papersFile, "GET",
                      "/sales-papers/buttonPages/file?format=xlsx&language=ar", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        row("step exchange", stepExchange, "GET", "/exchanges/step?go=next&from=a%26b", std::nullopt,
            exchangeReply, "ok"),
        row("get exchange", getExchange, "GET", "/exchanges/x%3F2", std::nullopt, exchangeReply, "ok"),
        row("update exchange", updateExchange, "PUT", "/exchanges/x%3F2",
            R"({"version":2,"exchange":)" + exchangeInputJson + "}", exchangeReply, "ok"),
        row("delete exchange", deleteExchange, "DELETE", "/exchanges/x%3F2", std::nullopt, none, "noContent"),
        row("delete exchange answered 200", deleteExchange, "DELETE", "/exchanges/x%3F2", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("exchange file", exchangeFile, "GET", "/exchanges/x%3F2/file" + pdfQuery, std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        row("create exchange", createExchange, "POST", "/exchanges", exchangeInputJson, exchangeReply, "ok"),
        row("button pages", pages, "GET", "/button-pages", std::nullopt,
            ScriptedReply::json(200, "[" + pageJson + "]"), "ok"),
        row("no button pages", pages, "GET", "/button-pages", std::nullopt, ScriptedReply::json(200, "[]"),
            "ok"),
        row("create page", createPage, "POST", "/button-pages", pageInputJson, pageReply, "ok"),
        row("step page", stepPage, "GET", "/button-pages/step?go=first", std::nullopt, pageReply, "ok"),
        row("get page", getPage, "GET", "/button-pages/p%203", std::nullopt, pageReply, "ok"),
        row("get page answered 418", getPage, "GET", "/button-pages/p%203", std::nullopt,
            ScriptedReply::json(418, "{}"), "undocumented"),
        row("update page", updatePage, "PUT", "/button-pages/p%203",
            R"({"version":1,"page":)" + pageInputJson + "}", pageReply, "ok"),
        row("delete page", deletePage, "DELETE", "/button-pages/p%203", std::nullopt, none, "noContent"),
        accepting(row("page file", pageFile, "GET", "/button-pages/p%203/file?format=csv&language=ar",
                      std::nullopt, ScriptedReply::file("text/csv", "a"), "ok"),
                  fileAccept),
    });
}

// The kind of paper goes into the path as its own word, letter case kept; the lists' items go in order,
// absent ones left out.
TEST_F(SalesPapersOperationsTest, PapersAreChosenInThePathAndFilteredInOrder) {
    // What was sent beside what was expected. The requests are made while the table is filled, so
    // the loop below only compares.
    struct Row {
        const char *name;
        // Optional, so it has to be checked before it is read.
        std::optional<RecordedRequest> sent;
        // The part after prefix, query included.
        std::string target;
    };
    // Looks at the request alone; what the reply turns into is the matter of the other tests. The
    // query is taken by value and moved on, so each row can write its own in braces.
    const auto table = [&](S::SalesPaper paper, Ops::SalesPapersQuery query) {
        return sentRequest(server, client(), &api::Client::salesPapers,
                           Ops::SalesPapers::Input{.path = {company.workspaceId, company.companyId, paper},
                                                   .query = std::move(query)});
    };
    // A second helper, because the file query is another type: it has a format between the text
    // and the language.
    const auto file = [&](S::SalesPaper paper, Ops::SalesPapersFileQuery query) {
        return sentRequest(
            server, client(), &api::Client::salesPapersFile,
            Ops::SalesPapersFile::Input{.path = {company.workspaceId, company.companyId, paper},
                                        .query = std::move(query)});
    };
    // Whether an item is sent depends on the optional, not on the string in it: a QString() that
    // was set gives "text=", an unset one gives nothing. The space in "R 7" must become %20, not a
    // plus sign. Values go out in the order from, to, text, format, language.
    const std::vector<Row> rows = {
        {"routes, nothing looked for", table(S::SalesPaper::routes, {.language = S::FileLanguage::ar}),
         "/sales-papers/routes?language=ar"},
        {"exchanges, every item",
         table(S::SalesPaper::exchanges, {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"),
                                          QStringLiteral("R 7"), S::FileLanguage::en}),
         "/sales-papers/exchanges?from=2024-01-01&to=2024-01-31&text=R%207&language=en"},
        {"an empty text is still a text",
         table(S::SalesPaper::buttonPages, {.text = QString(), .language = S::FileLanguage::en}),
         "/sales-papers/buttonPages?text=&language=en"},
        {"file, every item",
         file(S::SalesPaper::routes, {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31"),
                                      QStringLiteral("R7"), S::ReportFormat::csv, S::FileLanguage::ar}),
         "/sales-papers/routes/file?from=2024-01-01&to=2024-01-31&text=R7&format=csv&language=ar"},
        {"file, nothing looked for",
         file(S::SalesPaper::buttonPages, {.format = S::ReportFormat::pdf, .language = S::FileLanguage::en}),
         "/sales-papers/buttonPages/file?format=pdf&language=en"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Must be an ASSERT: it leaves the test here, where the next line would otherwise read an
        // empty optional.
        ASSERT_TRUE(r.sent);
        EXPECT_EQ(r.sent->target, prefix + r.target);
    }
    // The reverse direction uses the same words, with the same capital P.
    EXPECT_EQ(api::fromWire<S::SalesPaper>(u"buttonPages"), S::SalesPaper::buttonPages);
    // Neither another letter case nor the singular is accepted; an unknown word gives no value
    // instead of the nearest kind.
    for (const char16_t *text : {u"buttonpages", u"Routes", u"route"})
        EXPECT_EQ(api::fromWire<S::SalesPaper>(text), std::nullopt);
}

// What a reply must be to be read: a file only as a file type, a table only as JSON, a record whole.
TEST_F(SalesPapersOperationsTest, RepliesThatMustFail) {
    // The reply is queued before the call starts: a started call may reach the server at once.
    const auto failed = [&](auto makeCall, ScriptedReply reply) {
        // makeCall is a function and not a call already started, which is what lets the reply be
        // queued ahead of it.
        server.enqueue(std::move(reply));
        // Only tells whether there was an error; which error it was is not checked here.
        return bool(settle(makeCall())->error);
    };
    // Each use of this lambda makes a new call, so the same one serves failed() here and run() at
    // the end of the test.
    const auto routeFile = [&] {
        return outputOf(
            client(), &api::Client::salesRouteFile,
            Ops::SalesRouteFile::Input{.path = route, .query = {S::ReportFormat::pdf, S::FileLanguage::en}});
    };
    const auto getRoute = [&] {
        return outputOf(client(), &api::Client::getSalesRoute, Ops::GetSalesRoute::Input{.path = route});
    };
    // The status is right but the type is not: JSON is no file, even with 200.
    EXPECT_TRUE(failed(routeFile, ScriptedReply::json(200, "{}")));
    // The other way round: an HTML page with status 200 is not read as a route.
    EXPECT_TRUE(failed(getRoute, ScriptedReply::file("text/html", "<p>route</p>")));
    // customerIds is missing. An empty list would do, as in the next reply's text, but the key has
    // to be there.
    EXPECT_TRUE(failed(getRoute, ScriptedReply::json(200, R"({"id":"r","version":1,"salesmanId":"s",)"
                                                            R"("number":1})")));
    // 2147483648 is one more than 2147483647, the largest signed 32-bit number; it must fail
    // rather than wrap round to a negative one.
    EXPECT_TRUE(failed(getRoute, ScriptedReply::json(200, R"({"id":"r","version":1,"salesmanId":"s",)"
                                                            R"("number":2147483648,"customerIds":[]})")));
    // A 500 that is no JSON error body fails; a 502 of the same kind is only undocumented.
    ScriptedReply page500 = ScriptedReply::file("text/html", "<h1>down</h1>");
    // Only the status changes; the HTML type and body stay, so they are what makes this 500
    // unreadable.
    page500.status = 500;
    EXPECT_TRUE(failed(getRoute, page500));
    // The same page with another status, so the different outcome can come only from the status.
    ScriptedReply page502 = page500;
    page502.status = 502;
    // Queued by hand, since failed() gives back only a yes or no and this check needs the name of
    // the case.
    server.enqueue(page502);
    EXPECT_EQ(run(getRoute()).caseName(), QStringLiteral("undocumented"));

    // A file without a content type is taken as the first file type; a spreadsheet stays unread.
    ScriptedReply untyped = ScriptedReply::file("", "%PDF");
    // Empty text and no content type are different things; the optional is cleared so that the
    // reply carries none at all.
    untyped.contentType = std::nullopt;
    server.enqueue(untyped);
    // The call asked for pdf as well, but the reply declares nothing, so the kind is settled on
    // the client's side.
    EXPECT_EQ(run(routeFile()).ok().body.kind(), api::FileBody::Kind::pdf);
}

} // namespace
