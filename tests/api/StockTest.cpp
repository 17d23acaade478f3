// The nineteen operations of stock vouchers, their attachments and serial numbers over the loopback server:
// the request each one sends and the case each reply becomes; then the queries' order, the keys of the
// reserved words, the count lines, how a row's state reads, the serial records and the download limits.
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "stock/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

#include <QJsonArray>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;
namespace journals = api::journals;

namespace {

class StockTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::StockVoucherPath voucher{company.workspaceId, company.companyId, QStringLiteral("v#7")};
const Ops::StockDocumentPath document{company.workspaceId, company.companyId, QStringLiteral("v#7")};
const Ops::StockAttachmentPath attachment{company.workspaceId, company.companyId, QStringLiteral("v#7"),
                                          QStringLiteral("at?1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/stock";

const std::string viewJson =
    R"({"id":"v#7","version":2,"kind":"in","status":"posted","date":"2024-03-01","number":5,"storeId":"s1",)"
    R"("party":{"id":"a1","code":"3101","nameAr":"Supplier"},"valuation":"purchase","total":"70","tax":"0",)"
    R"("totalWithTax":"70","author":"sam","createdAt":"2024-03-01T09:00:00.000Z","lines":[{"itemId":"i1",)"
    R"("code":"A1","name":"Bolt","quantity":"10","bonus":"0","costPrice":"7","costWithTax":"7",)"
    R"("salePrice":"10","taxPercent":"0","total":"70"}]})";
const std::string pageJson =
    R"({"totalCount":1,"totalAmount":"70","items":[{"id":"v1","kind":"transfer","status":"posted",)"
    R"("date":"2024-03-01","number":1,"storeId":"s1","toStoreId":"s2","total":"70","isConverted":false,)"
    R"("author":"sam"}]})";
const std::string linesFileJson =
    R"({"lines":[{"itemId":"i1","code":"A1","name":"Bolt","quantity":"-2","bonus":"0","actual":"8",)"
    R"("costPrice":"7","costWithTax":"7","salePrice":"10","taxPercent":"0","total":"-14"}],)"
    R"("errors":[{"row":3,"code":"item.unknown","args":{"code":"Z9"}}]})";
const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";
const std::string serialsJson = R"([{"itemId":"i1","code":"A1","name":"Phone","quantity":"2","isIn":true,)"
                                R"("serials":[{"number":"SN-1","code":"x"},{"number":"SN-2"}]}])";
const std::string serialRowsJson = R"([{"itemCode":"A1","number":"SN-3"},{"number":"SN-4","code":"y"}])";
const std::string tableJson =
    R"({"title":"Serials","columns":[{"title":"Number","kind":"code","width":120}],)"
    R"("rows":[{"cells":["SN-1"],"isStrong":false}]})";

S::StockVoucherInput voucherInput() {
    S::StockVoucherInput input{QStringLiteral("2024-03-01"),
                               QStringLiteral("s1"),
                               {{QStringLiteral("i1"), QStringLiteral("10"), QStringLiteral("7"),
                                 QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("0")}}};
    input.valuation = S::StockValuation::purchase;
    return input;
}
const std::string inputJson =
    R"({"date":"2024-03-01","storeId":"s1","valuation":"purchase","lines":[)"
    R"({"itemId":"i1","quantity":"10","costPrice":"7","salePrice":"10","code":"A1",)"
    R"("bonus":"0"}]})";

const RowsUnder row(prefix);

TEST_F(StockTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listStockVouchers,
            Ops::ListStockVouchers::Input{.path = company, .query = {.kind = S::StockVoucherKind::_in}});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createStockVoucher,
                      Ops::CreateStockVoucher::Input{
                          .path = company, .query = {S::StockVoucherKind::_in}, .body = {voucherInput()}});
    };
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextStockVoucherNumber,
            Ops::NextStockVoucherNumber::Input{
                .path = company, .query = {S::StockVoucherKind::count, QStringLiteral("2024-03-01")}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepStockVoucher,
                      Ops::StepStockVoucher::Input{.path = company,
                                                   .query = {S::StockVoucherKind::disposal,
                                                             S::StockStep::next, QStringLiteral("v#7")}});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::stockSheet,
                      Ops::StockSheet::Input{.path = company,
                                             .query = {S::StockVoucherKind::_in, S::FileLanguage::ar}});
    };
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readStockLines,
                      Ops::ReadStockLines::Input{.path = company, .body = {bytes("PK\x03\x04")}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::stockVoucherFile,
                      Ops::StockVoucherFile::Input{.path = voucher,
                                                   .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getStockVoucher, Ops::GetStockVoucher::Input{.path = voucher});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateStockVoucher,
                      Ops::UpdateStockVoucher::Input{.path = voucher, .body = {{2, voucherInput()}}});
    };
    const Call voidVoucher = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidStockVoucher,
            Ops::VoidStockVoucher::Input{.path = voucher, .body = {{2, QStringLiteral("wrong store")}}});
    };
    const Call attachments = [](api::Client c) {
        return caseOf(c, &api::Client::listStockVoucherAttachments,
                      Ops::ListStockVoucherAttachments::Input{.path = document});
    };
    const Call attach = [](api::Client c) {
        return caseOf(c, &api::Client::addStockVoucherAttachment,
                      Ops::AddStockVoucherAttachment::Input{
                          .path = document, .query = {QStringLiteral("scan.pdf")}, .body = {bytes("abc")}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getStockVoucherAttachment,
                      Ops::GetStockVoucherAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeStockVoucherAttachment,
                      Ops::RemoveStockVoucherAttachment::Input{.path = attachment});
    };
    const Call serials = [](api::Client c) {
        return caseOf(c, &api::Client::documentSerials, Ops::DocumentSerials::Input{.path = document});
    };
    const Call saveSerials = [](api::Client c) {
        return caseOf(c, &api::Client::saveDocumentSerials,
                      Ops::SaveDocumentSerials::Input{
                          .path = document,
                          .body = {{{QStringLiteral("i1"), {{QStringLiteral("SN-1"), QStringLiteral("x")}}},
                                    {QStringLiteral("i2"), {}}}}});
    };
    const Call readSerials = [](api::Client c) {
        return caseOf(c, &api::Client::readSerials,
                      Ops::ReadSerials::Input{.path = company, .body = {bytes("PK\x03\x04")}});
    };
    const Call report = [](api::Client c) {
        return caseOf(
            c, &api::Client::serialReport,
            Ops::SerialReport::Input{.path = company,
                                     .query = {{.show = S::SerialShow::available}, S::FileLanguage::ar}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(c, &api::Client::serialReportFile,
                      Ops::SerialReportFile::Input{
                          .path = company,
                          .query = {{QStringLiteral("SN 1"), QStringLiteral("phone"), S::SerialShow::gone},
                                    S::ReportFormat::pdf,
                                    S::FileLanguage::en}});
    };

    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    checkOperations({
        row("list", list, "GET", "/vouchers?kind=in", std::nullopt, ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 204", list, "GET", "/vouchers?kind=in", std::nullopt, none, "undocumented"),
        row("create", create, "POST", "/vouchers?kind=in", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "/vouchers?kind=in", inputJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("next number", nextNumber, "GET", "/vouchers/next-number?kind=count&date=2024-03-01",
            std::nullopt, ScriptedReply::json(200, "17"), "ok"),
        row("step", step, "GET", "/vouchers/step?kind=disposal&go=next&from=v%237", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/vouchers/step?kind=disposal&go=next&from=v%237", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        accepting(row("sheet", sheet, "GET", "/vouchers/sheet?kind=in&language=ar", std::nullopt,
                      ScriptedReply::file("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                          "PK"),
                      "ok"),
                  fileAccept),
        uploading(row("read lines", readLines, "POST", "/vouchers/read-lines", std::nullopt,
                      ScriptedReply::json(200, linesFileJson), "ok"),
                  "PK\x03\x04"),
        accepting(row("file", file, "GET", "/vouchers/v%237/file?format=xlsx&language=en", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file answered 302", file, "GET", "/vouchers/v%237/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::empty(302), "undocumented"),
                  fileAccept),
        row("get", get, "GET", "/vouchers/v%237", std::nullopt, view, "ok"),
        row("get answered 402", get, "GET", "/vouchers/v%237", std::nullopt, ScriptedReply::error(402, "pay"),
            "undocumented"),
        row("update", update, "PUT", "/vouchers/v%237", R"({"version":2,"voucher":)" + inputJson + "}", view,
            "ok"),
        row("update conflict", update, "PUT", "/vouchers/v%237",
            R"({"version":2,"voucher":)" + inputJson + "}", ScriptedReply::error(409, "stock.changed"),
            "conflict"),
        row("void", voidVoucher, "POST", "/vouchers/v%237/void", R"({"version":2,"reason":"wrong store"})",
            view, "ok"),
        row("attachments answered 204", attachments, "GET", "/vouchers/v%237/attachments", std::nullopt, none,
            "undocumented"),
        accepting(row("download not found", download, "GET", "/vouchers/v%237/attachments/at%3F1/file",
                      std::nullopt, ScriptedReply::error(404, "notFound"), "notFound"),
                  binaryAccept),
        row("serials", serials, "GET", "/serials/v%237", std::nullopt, ScriptedReply::json(200, serialsJson),
            "ok"),
        row("save serials", saveSerials, "PUT", "/serials/v%237",
            R"([{"itemId":"i1","serials":[{"number":"SN-1","code":"x"}]},{"itemId":"i2","serials":[]}])",
            ScriptedReply::json(200, serialsJson), "ok"),
        row("save serials refused", saveSerials, "PUT", "/serials/v%237",
            R"([{"itemId":"i1","serials":[{"number":"SN-1","code":"x"}]},{"itemId":"i2","serials":[]}])",
            ScriptedReply::error(422, "serial.repeated"), "unprocessableContent"),
        uploading(row("read serials", readSerials, "POST", "/serials/read", std::nullopt,
                      ScriptedReply::json(200, serialRowsJson), "ok"),
                  "PK\x03\x04"),
        row("report", report, "GET", "/serials/report?show=available&language=ar", std::nullopt,
            ScriptedReply::json(200, tableJson), "ok"),
        accepting(row("report file", reportFile, "GET",
                      "/serials/report/file?number=SN%201&text=phone&show=gone&format=pdf&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
    });
    checkOperations(attachmentRows(row, "/vouchers/v%237", {attachments, attach, download, remove},
                                   "fileName=scan.pdf", attachmentJson));
}

TEST_F(StockTest, QueriesSendPresentItemsInTheirOrder) {
    const QString day = QStringLiteral("2024-03-05");
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"every list item",
         sentQuery(server, client(), &api::Client::listStockVouchers,
                   Ops::ListStockVouchers::Input{.path = company,
                                                 .query = {S::StockVoucherKind::transfer, 3, day, day,
                                                           QStringLiteral("s 1"), QStringLiteral("a1"),
                                                           QStringLiteral("i1"),
                                                           QStringLiteral("bolts & nuts"), 2, 100}}),
         "kind=transfer&number=3&from=2024-03-05&to=2024-03-05&storeId=s%201&accountId=a1&itemId=i1"
         "&text=bolts%20%26%20nuts&page=2&pageSize=100"},
        {"step without a voucher to start from",
         sentQuery(server, client(), &api::Client::stepStockVoucher,
                   Ops::StepStockVoucher::Input{.path = company,
                                                .query = {S::StockVoucherKind::out, S::StockStep::last}}),
         "kind=out&go=last"},
        {"upload with a note only",
         sentQuery(server, client(), &api::Client::addStockVoucherAttachment,
                   Ops::AddStockVoucherAttachment::Input{.path = document,
                                                         .query = {.note = QStringLiteral("delivery note")},
                                                         .body = {bytes("x")}}),
         "note=delivery%20note"},
        {"upload with a name and a note",
         sentQuery(
             server, client(), &api::Client::addStockVoucherAttachment,
             Ops::AddStockVoucherAttachment::Input{.path = document,
                                                   .query = {QStringLiteral("a.pdf"), QStringLiteral("n")},
                                                   .body = {bytes("x")}}),
         "fileName=a.pdf&note=n"},
        {"report with nothing looked for",
         sentQuery(server, client(), &api::Client::serialReport,
                   Ops::SerialReport::Input{.path = company, .query = {{}, S::FileLanguage::en}}),
         "language=en"},
        {"report file with the show filter only",
         sentQuery(server, client(), &api::Client::serialReportFile,
                   Ops::SerialReportFile::Input{
                       .path = company,
                       .query = {{.show = S::SerialShow::all}, S::ReportFormat::xlsx, S::FileLanguage::ar}}),
         "show=all&format=xlsx&language=ar"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

// `_in` is "in" on the wire, both as a query value and inside records; nothing else reads as it.
TEST_F(StockTest, ReservedWordsTravelWithoutTheirUnderscore) {
    EXPECT_EQ(api::wire(S::StockVoucherKind::_in), QStringLiteral("in"));
    EXPECT_EQ(api::fromWire<S::StockVoucherKind>(u"in"), S::StockVoucherKind::_in);
    for (const char16_t *text : {u"In", u"IN", u"_in", u"inward"})
        EXPECT_EQ(api::fromWire<S::StockVoucherKind>(text), std::nullopt);
    EXPECT_EQ(reply_edits::wires<S::StockVoucherKind>(), QStringLiteral("in,out,transfer,count,disposal"));
    EXPECT_EQ(reply_edits::wires<S::SerialShow>(), QStringLiteral("available,gone,all"));

    const auto view = api::decodeJson<S::StockVoucherView>(QByteArray::fromStdString(viewJson));
    EXPECT_EQ(view.kind, S::StockVoucherKind::_in);
    QJsonObject shouted = api::parseJson(QByteArray::fromStdString(viewJson)).toObject();
    shouted.insert(QLatin1StringView("kind"), QStringLiteral("In"));
    EXPECT_THROW(api::decodeJson<S::StockVoucherView>(QJsonDocument(shouted).toJson()), api::DecodingError);

    // A link's `_type` travels as "type"; "_type" is no key of it.
    EXPECT_EQ(api::toJson(S::RowLink{QStringLiteral("invoice"), QStringLiteral("v1")}).toObject(),
              api::parseJson(R"({"type":"invoice","id":"v1"})").toObject());
    EXPECT_THROW(api::decodeJson<S::RowLink>(R"({"_type":"invoice","id":"v1"})"), api::DecodingError);
}

// Only a count line carries the counted quantity; its quantity may be zero or below and goes as it is.
TEST_F(StockTest, CountedQuantityTravelsOnlyOnCountLines) {
    const S::StockLineInput moved{QStringLiteral("i1"), QStringLiteral("10"), QStringLiteral("7"),
                                  QStringLiteral("10"), QStringLiteral("A1"), QStringLiteral("0")};
    S::StockLineInput counted = moved;
    counted.quantity = QStringLiteral("-2.5");
    counted.actual = QStringLiteral("7.5");
    EXPECT_EQ(api::toJson(moved).toObject(),
              api::parseJson(R"({"itemId":"i1","quantity":"10","costPrice":"7","salePrice":"10","code":"A1",)"
                             R"("bonus":"0"})")
                  .toObject());
    EXPECT_EQ(
        api::toJson(counted).toObject(),
        api::parseJson(R"({"itemId":"i1","quantity":"-2.5","costPrice":"7","salePrice":"10","code":"A1",)"
                       R"("bonus":"0","actual":"7.5"})")
            .toObject());
    EXPECT_EQ(api::toJson(S::StockVoucherInput{QStringLiteral("d"), QStringLiteral("s"), {}}).toObject(),
              api::parseJson(R"({"date":"d","storeId":"s","lines":[]})").toObject());

    const auto file = api::decodeJson<S::StockLinesFile>(QByteArray::fromStdString(linesFileJson));
    EXPECT_EQ(file.lines.first().actual, QStringLiteral("8"));
    EXPECT_EQ(file.errors.first().row, 3);
}

TEST_F(StockTest, VoucherRecordsReadByTheirRules) {
    using namespace reply_edits;
    expectReading<S::StockVoucherView>(
        QByteArray::fromStdString(viewJson),
        {
            {"optional keys null", set("party", QJsonValue::Null), std::nullopt},
            {"an unknown key", set("branchId", QStringLiteral("b1")), std::nullopt},
            {"no lines at all", set("lines", QJsonArray()), std::nullopt},
            {"largest number", set("number", 2147483647), std::nullopt},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"no valuation", drop("valuation"), QStringLiteral("valuation")},
            {"valuation null", set("valuation", QJsonValue::Null), QStringLiteral("valuation")},
            {"lines missing", drop("lines"), QStringLiteral("lines")},
            {"status in other letter case", set("status", QStringLiteral("Posted")),
             QStringLiteral("status")},
            {"a line without its bonus", inside("lines", drop("bonus")), QStringLiteral("lines[0].bonus")},
            {"a quantity as a number", inside("lines", set("quantity", 10)),
             QStringLiteral("lines[0].quantity")},
        },
        [](const S::StockVoucherView &view, const QJsonObject &) {
            EXPECT_EQ(view.voidedAt, std::nullopt);
            EXPECT_EQ(view.became, std::nullopt);
        });
    // A request body without its valuation reads with it absent; a lines file needs its errors.
    EXPECT_EQ(api::decodeJson<S::StockVoucherInput>(R"({"date":"d","storeId":"s","lines":[]})").valuation,
              std::nullopt);
    EXPECT_THROW(api::decodeJson<S::StockLinesFile>(R"({"lines":[]})"), api::DecodingError);
    EXPECT_THROW(
        api::decodeJson<S::StockVoucherPage>(R"({"totalCount":2147483648,"totalAmount":"0","items":[]})"),
        api::DecodingError);
}

// Voided outranks converted, and converted outranks posted, in rows and in whole vouchers alike.
TEST_F(StockTest, RowStateReadsVoidedThenConvertedThenPosted) {
    using State = api::DocumentState;
    struct Row {
        S::StockStatus status;
        bool converted;
        State state;
    };
    const std::vector<Row> rows = {
        {S::StockStatus::voided, true, State::voided},
        {S::StockStatus::voided, false, State::voided},
        {S::StockStatus::posted, true, State::converted},
        {S::StockStatus::posted, false, State::standing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(api::wire(r.status).toStdString() + (r.converted ? ", converted" : ""));
        S::StockVoucherSummary summary;
        summary.status = r.status;
        summary.isConverted = r.converted;
        EXPECT_EQ(S::documentState(summary), r.state);
        S::StockVoucherView view;
        view.status = r.status;
        if (r.converted)
            view.became = S::RowLink{QStringLiteral("invoice"), QStringLiteral("v1")};
        EXPECT_EQ(S::documentState(view), r.state);
    }
}

// An item shows as complete once it has as many serial numbers as its quantity: a quantity that reads as
// no number must fail the reply rather than count as nothing to number.
TEST_F(StockTest, SerialQuantityMustReadAsADecimal) {
    struct Row {
        QJsonValue quantity;
        bool reads;
    };
    const std::vector<Row> rows = {
        {QStringLiteral("2"), true},      {QStringLiteral("-1.50"), true},
        {QStringLiteral("5."), true},     {QStringLiteral(".5"), true},
        {QStringLiteral(""), false},      {QStringLiteral("two"), false},
        {QStringLiteral("1e3"), false},   {QStringLiteral("+2"), false},
        {QStringLiteral(" 2"), false},    {QStringLiteral("1,5"), false},
        {QStringLiteral("-"), false},     {QStringLiteral("."), false},
        {QStringLiteral("1.2.3"), false}, {2, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{r.quantity}).toJson(QJsonDocument::Compact).toStdString());
        QJsonArray items = api::parseJson(QByteArray::fromStdString(serialsJson)).toArray();
        QJsonObject item = items.at(0).toObject();
        item.insert(QLatin1StringView("quantity"), r.quantity);
        items.replace(0, item);
        try {
            const auto read = api::decodeJson<QList<S::SerialItem>>(QJsonDocument(items).toJson());
            EXPECT_TRUE(r.reads);
            EXPECT_EQ(read.first().quantity.text, r.quantity.toString());
        } catch (const api::DecodingError &e) {
            EXPECT_FALSE(r.reads);
            EXPECT_EQ(e.path, QStringLiteral("[0].quantity"));
        }
    }

    // The other serial records: optional keys left out when absent, and read back the same.
    const auto items = api::decodeJson<QList<S::SerialItem>>(QByteArray::fromStdString(serialsJson));
    EXPECT_EQ(items.first().serials.at(1), (S::SerialNumber{QStringLiteral("SN-2")}));
    EXPECT_EQ(api::toJson(items.first()).toObject(),
              api::parseJson(QByteArray::fromStdString(serialsJson)).toArray().at(0).toObject());
    EXPECT_THROW(api::decodeJson<S::SerialItem>(R"({"itemId":"i","code":"c","name":"n","quantity":"1",)"
                                                R"("isIn":"true","serials":[]})"),
                 api::DecodingError);
    const auto rows2 = api::decodeJson<QList<S::SerialRow>>(QByteArray::fromStdString(serialRowsJson));
    EXPECT_EQ(rows2.at(0).code, std::nullopt);
    EXPECT_EQ(rows2.at(1).itemCode, std::nullopt);
}

// The books collect stock downloads under the journals' limits: one byte over is refused from the declared
// length before the body is read.
TEST_F(StockTest, DownloadsAreCollectedUnderTheBooksLimits) {
    const auto declaring = [](const char *contentType, qint64 length) {
        ScriptedReply reply = ScriptedReply::file(contentType, "");
        reply.declaredLength = size_t(length);
        return reply;
    };
    server.setHandler([&](const RecordedRequest &request) {
        if (request.path.ends_with("/attachments/at%3F1/file"))
            return declaring("application/octet-stream", journals::attachmentDownloadMaxBytes + 1);
        return declaring("application/pdf", journals::renderedFileMaxBytes + 1);
    });
    const api::ByteStream attached = run(outputOf(client(), &api::Client::getStockVoucherAttachment,
                                                  Ops::GetStockVoucherAttachment::Input{.path = attachment}))
                                         .ok()
                                         .body.binary;
    const std::exception_ptr tooLong = failure(attached.collect(journals::attachmentDownloadMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooLong), nullptr);

    const api::ByteStream rendered =
        run(outputOf(client(), &api::Client::stockVoucherFile,
                     Ops::StockVoucherFile::Input{.path = voucher,
                                                  .query = {S::ReportFormat::pdf, S::FileLanguage::ar}}))
            .ok()
            .body.pdf();
    const std::exception_ptr tooBig = failure(rendered.collect(journals::renderedFileMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(tooBig), nullptr);
}

} // namespace
