// The sales report, dashboard and electronic-invoicing operations over the loopback server: the request each
// sends and the case each reply becomes; the report criteria each query carries; and the registration's
// secret, which is sent and never read back, printed or named in an error (the replies are in
// SalesReportsAndElectronicRepliesTest.cpp).
#include "SalesReportsRows.h"

using namespace sales_reports_testing;

namespace {

// Builds one deferred call per request shape, then hands checkOperations a table of rows. A row
// holds a name, the call, the expected method, the path below the shared prefix, the expected JSON
// body or nullopt, the scripted reply and the name of the case that the reply must become. One
// call serves several rows, so the same request is checked against good, refused and undocumented
// replies.
TEST_F(SalesReportsAndElectronicTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // Sets the language and no criteria, so the query must be exactly language=ar. A criterion
    // that was written although unset would show up in the expected path.
    const Call table = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReport,
                      Ops::InvoiceReport::Input{.path = report(S::InvoiceReport::netSales),
                                                .query = {.language = S::FileLanguage::ar}});
    };
    // The format stands before the language in the expected query, csv and then en. The comparison
    // is on the query text, so a change of that order breaks the rows.
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportFile,
                      Ops::InvoiceReportFile::Input{
                          .path = report(S::InvoiceReport::itemLines),
                          .query = {.format = S::ReportFormat::csv, .language = S::FileLanguage::en}});
    };
    // Leaves out the query altogether. The expected path ends in /goods with no question mark
    // after it.
    const Call goods = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportGoods,
                      Ops::InvoiceReportGoods::Input{.path = report(S::InvoiceReport::items)});
    };
    const Call users = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportUsers, Ops::InvoiceReportUsers::Input{.path = company});
    };
    const Call dashboard = [](api::Client c) {
        return caseOf(c, &api::Client::dashboard,
                      Ops::Dashboard::Input{.path = company, .query = {QStringLiteral("2024-03-05")}});
    };
    const Call readRegistration = [](api::Client c) {
        return caseOf(c, &api::Client::taxRegistration, Ops::TaxRegistration::Input{.path = company});
    };
    // A nullopt secret has to leave its key out of the body, which is why registrationBody has
    // seven keys. A null or empty secret sent in its place would not match.
    const Call save = [](api::Client c) {
        return caseOf(c, &api::Client::saveTaxRegistration,
                      Ops::SaveTaxRegistration::Input{.path = company, .body = {registration(std::nullopt)}});
    };
    // The third query value is the onlyUnsent flag. This call and the next two cover its three
    // states: true, unset and false.
    const Call unsent = [](api::Client c) {
        return caseOf(c, &api::Client::listElectronicInvoices,
                      Ops::ListElectronicInvoices::Input{
                          .path = company,
                          .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), true}});
    };
    // With the flag unset the query ends after the period, which is a different request from one
    // that says onlyUnsent=false.
    const Call all = [](api::Client c) {
        return caseOf(
            c, &api::Client::listElectronicInvoices,
            Ops::ListElectronicInvoices::Input{
                .path = company, .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}});
    };
    // An explicit false must reach the server. A writer that tested the flag's value instead of
    // its presence would drop it and send the same request as the call above.
    const Call sentToo = [](api::Client c) {
        return caseOf(c, &api::Client::listElectronicInvoices,
                      Ops::ListElectronicInvoices::Input{
                          .path = company,
                          .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), false}});
    };
    // The slash in "v/1" stands in a JSON body, so it is expected as it is. The same character in
    // a path segment has to become %2F, as in the shared prefix.
    const Call send = [](api::Client c) {
        return caseOf(c, &api::Client::sendElectronicInvoice,
                      Ops::SendElectronicInvoice::Input{.path = company, .body = {{QStringLiteral("v/1")}}});
    };
    const Call dayTotal = [](api::Client c) {
        return caseOf(c, &api::Client::electronicDayTotal,
                      Ops::ElectronicDayTotal::Input{
                          .path = company, .query = {QStringLiteral("2024-03-05"), S::FileLanguage::ar}});
    };
    // Shares its path with the reading of the day total. The method tells them apart, and here the
    // date goes in the body and not in the query, with no language.
    const Call sendDay = [](api::Client c) {
        return caseOf(
            c, &api::Client::sendElectronicDayTotal,
            Ops::SendElectronicDayTotal::Input{.path = company, .body = {{QStringLiteral("2024-03-05")}}});
    };

    // These operations expect a body with their 200, so a 204 belongs to none of their cases and
    // must come out as "undocumented" instead of an empty ok.
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    // An empty object with no content type at all is still read as JSON and gives an absent
    // registration. A missing type is thus tolerated, while a wrong one such as text/html has to
    // fail.
    ScriptedReply untyped = ScriptedReply::json(200, "{}");
    untyped.contentType = std::nullopt;
    // The case follows the status, not the meaning of the body. An invoice refused by the
    // authority arrives as 200 with state "refused" and stays "ok", while a 201 with a perfectly
    // good electronicJson is "undocumented". Error replies with a documented status get their own
    // case, such as 409 "conflict", 403 "forbidden" and 422 "unprocessableContent"; 402 has none.
    // The file rows are wrapped in accepting because a file request asks for other content types
    // than a JSON one.
    checkOperations({
        // Reports
        row("table", table, "GET", "/invoice-reports/netSales?language=ar", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        row("table answered 204", table, "GET", "/invoice-reports/netSales?language=ar", std::nullopt, none,
            "undocumented"),
        row("table refused", table, "GET", "/invoice-reports/netSales?language=ar", std::nullopt,
            ScriptedReply::error(409, "report.busy"), "conflict"),
        accepting(row("file", file, "GET", "/invoice-reports/itemLines/file?format=csv&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("file answered 402", file, "GET",
                      "/invoice-reports/itemLines/file?format=csv&language=en", std::nullopt,
                      ScriptedReply::json(402, "{}"), "undocumented"),
                  fileAccept),
        row("goods: no query at all", goods, "GET", "/invoice-reports/items/goods", std::nullopt,
            ScriptedReply::json(200, "[" + goodJson + "]"), "ok"),
        row("no goods", goods, "GET", "/invoice-reports/items/goods", std::nullopt, emptyList, "ok"),
        row("goods answered 204", goods, "GET", "/invoice-reports/items/goods", std::nullopt, none,
            "undocumented"),
        row("report users", users, "GET", "/invoice-report-users", std::nullopt,
            ScriptedReply::json(200, R"([{"id":"u1","name":"Sam"}])"), "ok"),
        row("report users answered 204", users, "GET", "/invoice-report-users", std::nullopt, none,
            "undocumented"),
        row("report users forbidden", users, "GET", "/invoice-report-users", std::nullopt,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
        // Dashboard
        row("dashboard", dashboard, "GET", "/dashboard?day=2024-03-05", std::nullopt,
            ScriptedReply::json(200, dashboardJson), "ok"),
        row("dashboard answered 204", dashboard, "GET", "/dashboard?day=2024-03-05", std::nullopt, none,
            "undocumented"),
        // Registration
        row("registration", readRegistration, "GET", "/electronic-invoices/registration", std::nullopt,
            ScriptedReply::json(200, R"({"registration":)" + viewJson + "}"), "ok"),
        row("no registration, no content type", readRegistration, "GET", "/electronic-invoices/registration",
            std::nullopt, untyped, "ok"),
        row("registration answered 402", readRegistration, "GET", "/electronic-invoices/registration",
            std::nullopt, ScriptedReply::json(402, "{}"), "undocumented"),
        row("save without a secret: seven keys", save, "PUT", "/electronic-invoices/registration",
            registrationBody, ScriptedReply::json(200, viewJson), "ok"),
        row("save answered 204", save, "PUT", "/electronic-invoices/registration", registrationBody, none,
            "undocumented"),
        row("save refused", save, "PUT", "/electronic-invoices/registration", registrationBody,
            ScriptedReply::error(422, "einvoice.invalid"), "unprocessableContent"),
        // Invoices and day totals
        row("unsent of March", unsent, "GET",
            "/electronic-invoices?from=2024-03-01&to=2024-03-31&onlyUnsent=true", std::nullopt,
            ScriptedReply::json(200, "[" + rowJson + "]"), "ok"),
        row("all of March", all, "GET", "/electronic-invoices?from=2024-03-01&to=2024-03-31", std::nullopt,
            emptyList, "ok"),
        row("a false flag is still sent", sentToo, "GET",
            "/electronic-invoices?from=2024-03-01&to=2024-03-31&onlyUnsent=false", std::nullopt, emptyList,
            "ok"),
        row("send", send, "POST", "/electronic-invoices/send", R"({"invoiceId":"v/1"})",
            ScriptedReply::json(200, electronicJson), "ok"),
        row("send refused by the authority is still ok", send, "POST", "/electronic-invoices/send",
            R"({"invoiceId":"v/1"})",
            ScriptedReply::json(200,
                                R"({"state":"refused","number":"","isTotal":false,"problem":"einvoice.x"})"),
            "ok"),
        row("send answered 201", send, "POST", "/electronic-invoices/send", R"({"invoiceId":"v/1"})",
            ScriptedReply::json(201, electronicJson), "undocumented"),
        row("day total", dayTotal, "GET", "/electronic-invoices/day-total?date=2024-03-05&language=ar",
            std::nullopt, ScriptedReply::json(200, dayTotalJson), "ok"),
        row("day total answered 204", dayTotal, "GET",
            "/electronic-invoices/day-total?date=2024-03-05&language=ar", std::nullopt, none, "undocumented"),
        row("send day", sendDay, "POST", "/electronic-invoices/day-total", R"({"date":"2024-03-05"})",
            ScriptedReply::json(200, R"({"state":"waiting","number":"D-1","isTotal":true})"), "ok"),
        row("send day conflict", sendDay, "POST", "/electronic-invoices/day-total",
            R"({"date":"2024-03-05"})", ScriptedReply::error(409, "einvoice.sent"), "conflict"),
    });
}

// Sends one set of criteria through the three report operations and compares the complete query
// strings, so both a lost criterion and an extra one are caught. Goods take the criteria as their
// whole query, the table adds a language, and the file adds a format and a language.
TEST_F(SalesReportsAndElectronicTest, ReportQueriesCarryTheirCriteriaAndNothingElse) {
    // The null members of the two enums are values that are sent as the word null, so kind=null
    // differs from leaving kind out. The false hasNotes is set as well and must be sent. The
    // criteria not named here stay unset and may not appear.
    const Ops::InvoiceReportCriteria some{.kind = S::ReportedPaper::null,
                                          .numberFrom = 3,
                                          .hasNotes = false,
                                          .sort = S::InvoiceReportSort::null,
                                          .descending = true};
    // This order is part of the check. The criteria come in the order of the record's fields and
    // before the operation's own parameters, so &language=en can simply be appended for the table.
    const std::string someSent = "kind=null&numberFrom=3&hasNotes=false&sort=null&descending=true";
    EXPECT_EQ(
        sentQuery(server, client(), &api::Client::invoiceReportGoods,
                  Ops::InvoiceReportGoods::Input{.path = report(S::InvoiceReport::items), .query = some}),
        someSent);
    EXPECT_EQ(sentQuery(server, client(), &api::Client::invoiceReport,
                        Ops::InvoiceReport::Input{.path = report(S::InvoiceReport::items),
                                                  .query = {some, S::FileLanguage::en}}),
              someSent + "&language=en");
    EXPECT_EQ(
        sentQuery(server, client(), &api::Client::invoiceReportFile,
                  Ops::InvoiceReportFile::Input{.path = report(S::InvoiceReport::items),
                                                .query = {some, S::ReportFormat::pdf, S::FileLanguage::ar}}),
        someSent + "&format=pdf&language=ar");
    // Without criteria the query starts directly with the format: no empty names and no leading
    // ampersand are left over from the unset part.
    EXPECT_EQ(sentQuery(server, client(), &api::Client::invoiceReportFile,
                        Ops::InvoiceReportFile::Input{
                            .path = report(S::InvoiceReport::items),
                            .query = {.format = S::ReportFormat::xlsx, .language = S::FileLanguage::ar}}),
              "format=xlsx&language=ar");
}

// Lives at namespace scope because Qt's message handler is a plain function pointer and cannot
// capture a local list. It outlasts a single test, so a test that uses it has to clear it first.
QList<QString> printed;
// Stores the text of each Qt message and passes nothing on, so while it is installed the messages
// do not reach the usual output. The type and context are dropped, since the search is for a piece
// of text.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    printed.append(message);
}

// Saves a registration with the given secret and returns the view from the ok case. Client and
// secret are taken by value because a coroutine keeps its parameters in its own frame: a reference
// to the temporary from client() could dangle once the coroutine suspends. A refusal such as 422
// is a normal output of the operation, and it is ok() that turns it into the exception that the
// secret test waits for.
QCoro::Task<S::TaxRegistrationView> saved(api::Client client, QString secret) {
    Ops::SaveTaxRegistration::Input input{.path = company, .body = {registration(std::move(secret))}};
    const Ops::SaveTaxRegistration::Output output = co_await client.saveTaxRegistration(std::move(input));
    co_return output.ok().body.json;
}

// The secret goes out once, as the eighth key of the body, and comes back in no record, no error text and
// nothing printed, even when a server echoes it.
TEST_F(SalesReportsAndElectronicTest, TheSecretIsSentOnceAndNeverReadBack) {
    // The scripted replies spell out the same text as a literal. The two have to be changed
    // together, or the searches for the secret would look for something that no server reply
    // contains and prove nothing.
    const QString secret = QStringLiteral("Kx7-tax-secret");
    // The list is emptied before the handler is installed, so it holds just the messages of this
    // test. The earlier handler is kept to be put back at the end.
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);

    // Drops the closing brace of viewJson and appends a "secret" key with a new brace, so the
    // reply is a complete view that also echoes the secret. It must read without error, as an
    // unknown key, and the value must be gone when the view is encoded again.
    server.enqueue(
        ScriptedReply::json(200, viewJson.substr(0, viewJson.size() - 1) + R"(,"secret":"Kx7-tax-secret"})"));
    const S::TaxRegistrationView view = run(saved(client(), secret));
    EXPECT_TRUE(view.hasSecret);
    EXPECT_FALSE(QString::fromUtf8(api::encodeJson(view)).contains(secret));
    // The request is fetched here because the loop below clears the server. One occurrence of the
    // secret shows that it is not repeated elsewhere in the body, and eight keys are the seven of
    // registrationBody plus the secret.
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(QString::fromStdString(request.body).count(secret), 1);
    EXPECT_EQ(api::parseJson(QByteArray::fromStdString(request.body)).toObject().size(), 8);

    // Three ways to fail: an object that echoes the secret but lacks the fields of a view, a body
    // that is no JSON, and a documented refusal. The first could leak through the reply quoted in
    // an error, the other two through the request.
    const std::vector<ScriptedReply> failing = {
        ScriptedReply::json(200, R"({"secret":"Kx7-tax-secret"})"),
        ScriptedReply::json(200, "not json"),
        ScriptedReply::error(422, "einvoice.invalid"),
    };
    for (const ScriptedReply &reply : failing) {
        server.clear();
        server.enqueue(reply);
        const std::exception_ptr error = failure(saved(client(), secret));
        // Has to come before the rethrow, because std::rethrow_exception on a null pointer is
        // undefined behaviour.
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
        }
    }
    // The handler is put back before the list is walked. A message logged during the loop would
    // otherwise be appended to the list while it is being iterated.
    qInstallMessageHandler(previous);
    for (const QString &message : printed)
        EXPECT_FALSE(message.contains(secret));
}

} // namespace
