// The sales report, dashboard and electronic-invoicing replies read and those that must fail.
#include "SalesReportsRows.h"

using namespace sales_reports_testing;

namespace {

// Queues one scripted reply per block, runs the matching operation, unwraps the ok case and checks
// single fields. The reply has to be queued before run starts the request, or the client would
// have nothing prepared to read. The blocks share one server, so their order is the order in which
// the replies are used up. Null and missing optional fields are both expected as nullopt.
TEST_F(SalesReportsAndElectronicTest, RepliesReadEveryFieldAndLeaveAbsentOnesAbsent) {
    server.enqueue(ScriptedReply::json(200, dashboardJson));
    const S::DashboardView view =
        run(outputOf(client(), &api::Client::dashboard,
                     Ops::Dashboard::Input{.path = company, .query = {QStringLiteral("2024-03-05")}}))
            .ok()
            .body.json;
    ASSERT_EQ(view.invoices.size(), 1);
    EXPECT_EQ(view.invoices[0].kind, S::InvoiceKind::sale);
    // Amounts travel as JSON text, so largest is compared with the string "7" and not with a
    // number. The four sums of the invoice row come from one sumJson, which is why the year's sum
    // can be checked against the same figure.
    EXPECT_EQ(view.invoices[0].year.largest, QStringLiteral("7"));
    ASSERT_EQ(view.papers.size(), 1);
    // The wire key is "type" while the member is _type, so this line and the written form below
    // pin both directions of that mapping.
    EXPECT_EQ(view.papers[0]._type, QStringLiteral("voucher"));
    EXPECT_EQ(view.itemCount, std::optional<qint32>(40));
    // dashboardJson gives itemCount as 40 and has no atReorderLevel key. The missing count must
    // read as nullopt and not as 0, since 0 would be a real count.
    EXPECT_EQ(view.atReorderLevel, std::nullopt);
    // Written again, the document kind keeps its plain key and the absent count stays out.
    const QJsonObject again = api::parseJson(api::encodeJson(view)).toObject();
    EXPECT_EQ(again[u"papers"].toArray().at(0).toObject()[u"type"], QJsonValue(u"voucher"_qs));
    EXPECT_FALSE(again.contains(u"atReorderLevel"));

    // An explicit null and a missing key mean the same to the reader, but the writer uses one form
    // only: a default answer is encoded as {} with no "registration":null in it.
    server.enqueue(ScriptedReply::json(200, R"({"registration":null})"));
    EXPECT_EQ(
        run(outputOf(client(), &api::Client::taxRegistration, Ops::TaxRegistration::Input{.path = company}))
            .ok()
            .body.json.registration,
        std::nullopt);
    EXPECT_TRUE(sameJson(api::encodeJson(S::TaxRegistrationAnswer{}).toStdString(), "{}"));

    // The first row is complete. The second is the smallest accepted one: its invoiceId is null,
    // number, party, paymentMode and electronic are missing, and it carries a key "other" that the
    // record does not know.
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
    // Comparing the whole record covers the fields not named here too: they keep their defaults,
    // so a null invoiceId read as empty text, or a number read as 0, would make the rows differ.
    EXPECT_EQ(rows[1], (S::ElectronicRow{.kind = S::InvoiceKind::saleReturn,
                                         .date = QStringLiteral("2024-03-06"),
                                         .net = QStringLiteral("1"),
                                         .tax = QStringLiteral("0"),
                                         .grandTotal = QStringLiteral("1")}));

    // A day without invoices is a normal answer: zero counts and an empty lines array have to read
    // as values, not as missing fields.
    server.enqueue(ScriptedReply::json(200, R"({"date":"2024-03-05","count":0,"others":0,"lines":[],)"
                                            R"("net":"0","tax":"0","grandTotal":"0"})"));
    EXPECT_TRUE(
        run(outputOf(client(), &api::Client::electronicDayTotal,
                     Ops::ElectronicDayTotal::Input{
                         .path = company, .query = {QStringLiteral("2024-03-05"), S::FileLanguage::en}}))
            .ok()
            .body.json.lines.isEmpty());

    // This item has nameEn as null and no unit key at all, the two ways in which an optional text
    // can be lacking. Both must give nullopt, and the unit must not turn up as a null when the
    // item is written again.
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

// Pairs calls with replies that are damaged in one chosen respect and expects an exception from
// each pair. The status is 200 throughout, so it is the reading of the body or its content type
// that has to refuse, not the choice of a status case.
TEST_F(SalesReportsAndElectronicTest, RepliesThatMustFail) {
    // The calls are kept as functions of a client, so nothing is sent while the table is built. A
    // request goes out when the loop below runs the row, after its reply has been queued.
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
    // The period "a" to "b" is no real date range. It serves here because the scripted reply does
    // not depend on the query and this test looks at the reading alone.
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
    // Cuts from the opening quote of the key's first occurrence up to the next comma or brace, and
    // takes a following comma along. In viewJson, "hasSecret":true, goes and "startDate" moves up
    // behind the client id. The key must be present and its value a plain one, since a comma or
    // brace inside the value would end the cut too early.
    const auto without = [](std::string json, const std::string &key) {
        const size_t at = json.find("\"" + key + "\":");
        const size_t end = json.find_first_of(",}", json.find(':', at));
        json.erase(at, end - at + (json[end] == ',' ? 1 : 0));
        return json;
    };
    // Changes the first occurrence only: cutting ,"largest":"7" from dashboardJson damages the
    // "all" sum and leaves the day, month and year sums whole. If the text is not found, replace
    // gets npos as its position and throws std::out_of_range, so a fixture that drifts away from
    // these edits stops the test.
    const auto swapped = [](std::string json, const std::string &from, const std::string &to) {
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    // The body is the good electronicJson and just the content type is wrong, so a failure can
    // come from nothing but the type check.
    ScriptedReply html = ScriptedReply::json(200, electronicJson);
    html.contentType = "text/html";
    struct Bad {
        std::string name;
        Call call;
        ScriptedReply reply;
    };
    // The edit of the day's net includes the text up to "grandTotal" because the line inside
    // "lines" has the same net and tax and stands earlier; a shorter match would damage the line
    // instead. The count 4294967296 is 2 to the power 32, which would become 0 if it were cut down
    // to 32 bits, so the reader has to check the range before narrowing.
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
    // The server is cleared before each row, so that a reply left unread by one row cannot answer
    // the next. The trace adds the row's name to a failed expectation, which would otherwise point
    // at the same line for the whole table.
    for (const Bad &r : rows) {
        SCOPED_TRACE(r.name);
        server.clear();
        server.enqueue(r.reply);
        EXPECT_TRUE(failure(r.call(client())));
    }
}
} // namespace
