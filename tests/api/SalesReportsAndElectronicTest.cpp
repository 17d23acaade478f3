// The sales report, dashboard and electronic-invoicing operations over the loopback server: the request
// each sends and the case each reply becomes; the report criteria each query carries; replies that must
// fail; and the registration's secret, which is sent and never read back, printed or named in an error.
#include "core/Pipeline.h"
#include "invoices/Operations.h"
#include "salesreports/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class SalesReportsAndElectronicTest : public ApiFixture {};

using Call = OperationCall;

const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string tableJson = R"({"title":"t","columns":[],"rows":[],"totals":[]})";
const std::string goodJson =
    R"({"itemId":"i1","code":"A1","name":"صنف","quantity":"2","bonus":"0","price":"1.5","discountAmount":"0",)"
    R"("costPrice":"1","salePrice":"1.5","taxPercent":"16","isStored":true})";
const std::string sumJson = R"({"count":2,"total":"10","discount":"1","tax":"1.6","largest":"7"})";
const std::string dashboardJson =
    R"({"day":"2024-03-05","invoices":[{"kind":"sale","all":)" + sumJson + R"(,"day":)" + sumJson +
    R"(,"month":)" + sumJson + R"(,"year":)" + sumJson +
    R"(,"months":["1","2"]}],"papers":[{"type":"voucher","count":1,"total":"5","ofDay":"0","ofMonth":"5",)"
    R"("ofYear":"5"}],"itemCount":40})";
const std::string viewJson =
    R"({"taxpayer":"salesTax","sellerName":"شركة","taxNumber":"123","incomeSource":"9","clientId":"cl",)"
    R"("hasSecret":true,"startDate":"2024-01-01","sendsOnSave":false})";
const std::string electronicJson = R"({"state":"sent","number":"E-1","isTotal":false})";
const std::string rowJson =
    R"({"invoiceId":"v1","kind":"sale","date":"2024-03-05","number":7,"party":"Sam",)"
    R"("paymentMode":"cash","net":"10","tax":"1.6","grandTotal":"11.6","electronic":)" +
    electronicJson + "}";
const std::string dayTotalJson =
    R"({"date":"2024-03-05","count":4,"others":1,"lines":[{"percent":"16","name":"A","net":"10","tax":"1.6"}],)"
    R"("net":"10","tax":"1.6","grandTotal":"11.6"})";

const RowsUnder row(prefix);

Ops::InvoiceReportPath report(S::InvoiceReport kind) {
    return {company.workspaceId, company.companyId, kind};
}

S::TaxRegistrationInput registration(std::optional<QString> secret) {
    return {S::Taxpayer::incomeTax, QStringLiteral("شركة"), QStringLiteral("123"),        QStringLiteral("9"),
            QStringLiteral("cl"),   std::move(secret),      QStringLiteral("2024-01-01"), true};
}

const std::string registrationBody = R"({"taxpayer":"incomeTax","sellerName":"شركة","taxNumber":"123",)"
                                     R"("incomeSource":"9","clientId":"cl","startDate":"2024-01-01",)"
                                     R"("sendsOnSave":true})";

TEST_F(SalesReportsAndElectronicTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call table = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReport,
                      Ops::InvoiceReport::Input{.path = report(S::InvoiceReport::netSales),
                                                .query = {.language = S::FileLanguage::ar}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportFile,
                      Ops::InvoiceReportFile::Input{
                          .path = report(S::InvoiceReport::itemLines),
                          .query = {.format = S::ReportFormat::csv, .language = S::FileLanguage::en}});
    };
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
    const Call save = [](api::Client c) {
        return caseOf(c, &api::Client::saveTaxRegistration,
                      Ops::SaveTaxRegistration::Input{.path = company, .body = {registration(std::nullopt)}});
    };
    const Call unsent = [](api::Client c) {
        return caseOf(c, &api::Client::listElectronicInvoices,
                      Ops::ListElectronicInvoices::Input{
                          .path = company,
                          .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), true}});
    };
    const Call all = [](api::Client c) {
        return caseOf(
            c, &api::Client::listElectronicInvoices,
            Ops::ListElectronicInvoices::Input{
                .path = company, .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")}});
    };
    const Call sentToo = [](api::Client c) {
        return caseOf(c, &api::Client::listElectronicInvoices,
                      Ops::ListElectronicInvoices::Input{
                          .path = company,
                          .query = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), false}});
    };
    const Call send = [](api::Client c) {
        return caseOf(c, &api::Client::sendElectronicInvoice,
                      Ops::SendElectronicInvoice::Input{.path = company, .body = {{QStringLiteral("v/1")}}});
    };
    const Call dayTotal = [](api::Client c) {
        return caseOf(c, &api::Client::electronicDayTotal,
                      Ops::ElectronicDayTotal::Input{
                          .path = company, .query = {QStringLiteral("2024-03-05"), S::FileLanguage::ar}});
    };
    const Call sendDay = [](api::Client c) {
        return caseOf(
            c, &api::Client::sendElectronicDayTotal,
            Ops::SendElectronicDayTotal::Input{.path = company, .body = {{QStringLiteral("2024-03-05")}}});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    ScriptedReply untyped = ScriptedReply::json(200, "{}");
    untyped.contentType = std::nullopt;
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

TEST_F(SalesReportsAndElectronicTest, ReportQueriesCarryTheirCriteriaAndNothingElse) {
    const Ops::InvoiceReportCriteria some{.kind = S::ReportedPaper::null,
                                          .numberFrom = 3,
                                          .hasNotes = false,
                                          .sort = S::InvoiceReportSort::null,
                                          .descending = true};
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
    EXPECT_EQ(sentQuery(server, client(), &api::Client::invoiceReportFile,
                        Ops::InvoiceReportFile::Input{
                            .path = report(S::InvoiceReport::items),
                            .query = {.format = S::ReportFormat::xlsx, .language = S::FileLanguage::ar}}),
              "format=xlsx&language=ar");
}

TEST_F(SalesReportsAndElectronicTest, RepliesReadEveryFieldAndLeaveAbsentOnesAbsent) {
    server.enqueue(ScriptedReply::json(200, dashboardJson));
    const S::DashboardView view =
        run(outputOf(client(), &api::Client::dashboard,
                     Ops::Dashboard::Input{.path = company, .query = {QStringLiteral("2024-03-05")}}))
            .ok()
            .body.json;
    ASSERT_EQ(view.invoices.size(), 1);
    EXPECT_EQ(view.invoices[0].kind, S::InvoiceKind::sale);
    EXPECT_EQ(view.invoices[0].year.largest, QStringLiteral("7"));
    ASSERT_EQ(view.papers.size(), 1);
    EXPECT_EQ(view.papers[0]._type, QStringLiteral("voucher"));
    EXPECT_EQ(view.itemCount, std::optional<qint32>(40));
    EXPECT_EQ(view.atReorderLevel, std::nullopt);
    // Written again, the document kind keeps its plain key and the absent count stays out.
    const QJsonObject again = api::parseJson(api::encodeJson(view)).toObject();
    EXPECT_EQ(again[u"papers"].toArray().at(0).toObject()[u"type"], QJsonValue(u"voucher"_qs));
    EXPECT_FALSE(again.contains(u"atReorderLevel"));

    server.enqueue(ScriptedReply::json(200, R"({"registration":null})"));
    EXPECT_EQ(
        run(outputOf(client(), &api::Client::taxRegistration, Ops::TaxRegistration::Input{.path = company}))
            .ok()
            .body.json.registration,
        std::nullopt);
    EXPECT_TRUE(sameJson(api::encodeJson(S::TaxRegistrationAnswer{}).toStdString(), "{}"));

    server.enqueue(ScriptedReply::json(
        200, "[" + rowJson +
                 R"(,{"invoiceId":null,"kind":"saleReturn","date":"2024-03-06","net":"1","tax":"0",)"
                 R"("grandTotal":"1","other":true}])"));
    const auto rows = run(outputOf(client(), &api::Client::listElectronicInvoices,
                                   Ops::ListElectronicInvoices::Input{
                                       .path = company, .query = {QStringLiteral("a"), QStringLiteral("b")}}))
                          .ok()
                          .body.json;
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number, std::optional<qint32>(7));
    EXPECT_EQ(rows[0].electronic->state, S::ElectronicState::sent);
    EXPECT_EQ(rows[1], (S::ElectronicRow{.kind = S::InvoiceKind::saleReturn,
                                         .date = QStringLiteral("2024-03-06"),
                                         .net = QStringLiteral("1"),
                                         .tax = QStringLiteral("0"),
                                         .grandTotal = QStringLiteral("1")}));

    server.enqueue(ScriptedReply::json(200, R"({"date":"2024-03-05","count":0,"others":0,"lines":[],)"
                                            R"("net":"0","tax":"0","grandTotal":"0"})"));
    EXPECT_TRUE(
        run(outputOf(client(), &api::Client::electronicDayTotal,
                     Ops::ElectronicDayTotal::Input{
                         .path = company, .query = {QStringLiteral("2024-03-05"), S::FileLanguage::en}}))
            .ok()
            .body.json.lines.isEmpty());

    server.enqueue(ScriptedReply::json(
        200,
        R"([{"itemId":"i1","code":"A1","name":"صنف","nameEn":null,"quantity":"2","bonus":"0","price":"1",)"
        R"("discountAmount":"0","costPrice":"1","salePrice":"1","taxPercent":"0","isStored":false}])"));
    const auto goods = run(outputOf(client(), &api::Client::invoiceReportGoods,
                                    Ops::InvoiceReportGoods::Input{.path = report(S::InvoiceReport::items)}))
                           .ok()
                           .body.json;
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(goods[0].nameEn, std::nullopt);
    EXPECT_EQ(goods[0].unit, std::nullopt);
    EXPECT_FALSE(api::parseJson(api::encodeJson(goods[0])).toObject().contains(u"unit"));
}

TEST_F(SalesReportsAndElectronicTest, RepliesThatMustFail) {
    const Call dashboard = [](api::Client c) {
        return caseOf(c, &api::Client::dashboard,
                      Ops::Dashboard::Input{.path = company, .query = {QStringLiteral("2024-03-05")}});
    };
    const Call goods = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportGoods,
                      Ops::InvoiceReportGoods::Input{.path = report(S::InvoiceReport::items)});
    };
    const Call users = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceReportUsers, Ops::InvoiceReportUsers::Input{.path = company});
    };
    const Call readRegistration = [](api::Client c) {
        return caseOf(c, &api::Client::taxRegistration, Ops::TaxRegistration::Input{.path = company});
    };
    const Call save = [](api::Client c) {
        return caseOf(c, &api::Client::saveTaxRegistration,
                      Ops::SaveTaxRegistration::Input{.path = company, .body = {registration(std::nullopt)}});
    };
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listElectronicInvoices,
                      Ops::ListElectronicInvoices::Input{
                          .path = company, .query = {QStringLiteral("a"), QStringLiteral("b")}});
    };
    const Call send = [](api::Client c) {
        return caseOf(c, &api::Client::sendElectronicInvoice,
                      Ops::SendElectronicInvoice::Input{.path = company, .body = {{QStringLiteral("v1")}}});
    };
    const Call dayTotal = [](api::Client c) {
        return caseOf(c, &api::Client::electronicDayTotal,
                      Ops::ElectronicDayTotal::Input{
                          .path = company, .query = {QStringLiteral("2024-03-05"), S::FileLanguage::ar}});
    };
    const auto without = [](std::string json, const std::string &key) {
        const size_t at = json.find("\"" + key + "\":");
        const size_t end = json.find_first_of(",}", json.find(':', at));
        json.erase(at, end - at + (json[end] == ',' ? 1 : 0));
        return json;
    };
    const auto swapped = [](std::string json, const std::string &from, const std::string &to) {
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    ScriptedReply html = ScriptedReply::json(200, electronicJson);
    html.contentType = "text/html";
    struct Bad {
        std::string name;
        Call call;
        ScriptedReply reply;
    };
    const std::vector<Bad> rows = {
        {"a dashboard series missing", dashboard,
         ScriptedReply::json(200, swapped(dashboardJson, R"(,"months":["1","2"])", ""))},
        {"a sum without its largest", dashboard,
         ScriptedReply::json(200, swapped(dashboardJson, R"(,"largest":"7")", ""))},
        {"a good's quantity as a number", goods,
         ScriptedReply::json(200, "[" + swapped(goodJson, R"("quantity":"2")", R"("quantity":2)") + "]")},
        {"a good without its stored flag", goods,
         ScriptedReply::json(200, "[" + without(goodJson, "isStored") + "]")},
        {"a user whose name is null", users, ScriptedReply::json(200, R"([{"id":"u1","name":null}])")},
        {"a view without its secret flag", save, ScriptedReply::json(200, without(viewJson, "hasSecret"))},
        {"an unknown taxpayer", readRegistration,
         ScriptedReply::json(200, R"({"registration":)" + swapped(viewJson, "salesTax", "vat") + "}")},
        {"a row without its kind", list, ScriptedReply::json(200, "[" + without(rowJson, "kind") + "]")},
        {"a row without its grand total", list,
         ScriptedReply::json(200, "[" + without(rowJson, "grandTotal") + "]")},
        {"a send answered as an HTML page", send, html},
        {"a day's net as a number", dayTotal,
         ScriptedReply::json(200, swapped(dayTotalJson, R"("net":"10","tax":"1.6","grandTotal")",
                                          R"("net":12.5,"tax":"1.6","grandTotal")"))},
        {"a day's count as a text", dayTotal,
         ScriptedReply::json(200, swapped(dayTotalJson, R"("count":4)", R"("count":"4")"))},
        {"a day's count past 32 bits", dayTotal,
         ScriptedReply::json(200, swapped(dayTotalJson, R"("count":4)", R"("count":4294967296)"))},
        {"a day without its others", dayTotal, ScriptedReply::json(200, without(dayTotalJson, "others"))},
        {"a line without its percent", dayTotal, ScriptedReply::json(200, without(dayTotalJson, "percent"))},
    };
    for (const Bad &r : rows) {
        SCOPED_TRACE(r.name);
        server.clear();
        server.enqueue(r.reply);
        EXPECT_TRUE(failure(r.call(client())));
    }
}

QList<QString> printed;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    printed.append(message);
}

QCoro::Task<S::TaxRegistrationView> saved(api::Client client, QString secret) {
    Ops::SaveTaxRegistration::Input input{.path = company, .body = {registration(std::move(secret))}};
    const Ops::SaveTaxRegistration::Output output = co_await client.saveTaxRegistration(std::move(input));
    co_return output.ok().body.json;
}

// The secret goes out once, as the eighth key of the body, and comes back in no record, no error text and
// nothing printed, even when a server echoes it.
TEST_F(SalesReportsAndElectronicTest, TheSecretIsSentOnceAndNeverReadBack) {
    const QString secret = QStringLiteral("Kx7-tax-secret");
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);

    server.enqueue(
        ScriptedReply::json(200, viewJson.substr(0, viewJson.size() - 1) + R"(,"secret":"Kx7-tax-secret"})"));
    const S::TaxRegistrationView view = run(saved(client(), secret));
    EXPECT_TRUE(view.hasSecret);
    EXPECT_FALSE(QString::fromUtf8(api::encodeJson(view)).contains(secret));
    const RecordedRequest request = server.lastRequest();
    EXPECT_EQ(QString::fromStdString(request.body).count(secret), 1);
    EXPECT_EQ(api::parseJson(QByteArray::fromStdString(request.body)).toObject().size(), 8);

    const std::vector<ScriptedReply> failing = {
        ScriptedReply::json(200, R"({"secret":"Kx7-tax-secret"})"),
        ScriptedReply::json(200, "not json"),
        ScriptedReply::error(422, "einvoice.invalid"),
    };
    for (const ScriptedReply &reply : failing) {
        server.clear();
        server.enqueue(reply);
        const std::exception_ptr error = failure(saved(client(), secret));
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
        }
    }
    qInstallMessageHandler(previous);
    for (const QString &message : printed)
        EXPECT_FALSE(message.contains(secret));
}

} // namespace
