// The twenty invoice operations over the loopback server: the request each one sends and the case each
// reply becomes, then the queries item by item, the uploads, the downloads' content types and what a
// reply must hold to be read.
#include "core/Pipeline.h"
#include "invoices/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

#include <limits>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class InvoicesTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::InvoicePath invoice{company.workspaceId, company.companyId, QStringLiteral("i#7")};
const Ops::InvoiceAttachmentsPath attachments{company.workspaceId, company.companyId, QStringLiteral("i#7")};
const Ops::InvoiceAttachmentPath attachment{company.workspaceId, company.companyId, QStringLiteral("i#7"),
                                            QStringLiteral("at?1")};
const std::string companyPrefix = "/api/v1/workspaces/w%201/companies/c%2F1";
const std::string prefix = companyPrefix + "/invoices";

const std::string accountJson = R"({"id":"c9","code":"1201","nameAr":"زبون"})";
const std::string lineJson =
    R"({"itemId":"it1","code":"1001","name":"Tea","quantity":"2","bonus":"0","price":"12.50",)"
    R"("discount":"0","discountIsPercent":false,"discountAmount":"0","taxPercent":"15","total":"25.00",)"
    R"("net":"25.00","tax":"3.75"})";
const std::string viewJson =
    R"({"id":"i#7","version":4,"kind":"sale","status":"waiting","date":"2024-03-05","number":17,)"
    R"("storeId":"st1","paymentMode":"credit","party":)" +
    accountJson +
    R"(,"cashAmount":"0","change":"0","area":"local","taxTreatment":"taxed","pricesIncludeTax":false,)"
    R"("isWholesale":false,"rememberPrices":true,"total":"25.00","lineDiscounts":"0","discount":"0",)"
    R"("discountIsPercent":false,"discountAmount":"0","net":"25.00","tax":"3.75","grandTotal":"28.75",)"
    R"("author":"sam","createdAt":"2024-03-05T09:00:00.000Z",)"
    R"("electronic":{"state":"sent","number":"E-17","isTotal":false,"sentAt":"2024-03-05T09:01:00Z"},)"
    R"("lines":[)" +
    lineJson + R"(],"expenses":[{"account":)" + accountJson + R"(,"debit":"5","credit":"0"}]})";
const std::string pageJson =
    R"({"totalCount":1,"net":"25.00","tax":"3.75","grandTotal":"28.75","items":[{"id":"i1","kind":"sale",)"
    R"("status":"posted","date":"2024-03-05","number":1,"storeId":"st1","paymentMode":"cash","total":"25",)"
    R"("discountAmount":"0","net":"25","tax":"3.75","grandTotal":"28.75","author":"sam",)"
    R"("createdAt":"2024-03-05T09:00:00Z"}]})";
const std::string profitJson =
    R"({"net":"25","cost":"20","profit":"5","lines":[{"code":"1001","name":"Tea","pieces":"2","net":"25",)"
    R"("cost":"20","profit":"5"}]})";
const std::string partyJson =
    R"({"tax":"exporter","balance":"-150.5","creditLimit":"1000","paysCash":false})";
const std::string itemJson =
    R"({"available":"40","discount":"0","discountIsPercent":false,"offers":[{"quantity":"10","price":"9"}]})";
const std::string linesFileJson =
    R"({"lines":[)" + lineJson + R"(],"errors":[{"row":3,"code":"x.y","args":{}}]})";
const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";

S::InvoiceInput input() {
    S::InvoiceInput in{QStringLiteral("2024-03-05"),
                       QStringLiteral("st1"),
                       {{QStringLiteral("it1"), QStringLiteral("2"), QStringLiteral("12.5")}}};
    in.paymentMode = S::PaymentMode::cash;
    in.cashAmount = QStringLiteral("0");
    in.expenses = QList<S::InvoiceExpenseInput>{};
    in.allowOverLimit = false;
    return in;
}
const std::string inputJson =
    R"({"date":"2024-03-05","storeId":"st1",)"
    R"("lines":[{"itemId":"it1","quantity":"2","price":"12.5"}],)"
    R"("paymentMode":"cash","cashAmount":"0","expenses":[],"allowOverLimit":false})";

const RowsUnder row(prefix);

const std::string sheet(777, '\x07');

TEST_F(InvoicesTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call list = [](api::Client c) {
        return caseOf(
            c, &api::Client::listInvoices,
            Ops::ListInvoices::Input{.path = company,
                                     .query = {.kind = S::InvoiceKind::sale, .page = 1, .pageSize = 100}});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepInvoice,
                      Ops::StepInvoice::Input{.path = company,
                                              .query = {.kind = S::InvoiceKind::sale,
                                                        .go = S::InvoiceStep::first,
                                                        .status = S::InvoiceStatus::held}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createInvoice,
                      Ops::CreateInvoice::Input{
                          .path = company, .query = {S::InvoiceKind::saleReturn}, .body = {input()}});
    };
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextInvoiceNumber,
            Ops::NextInvoiceNumber::Input{
                .path = company, .query = {S::InvoiceKind::purchaseReturn, QStringLiteral("2025-01-31")}});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateInvoice,
                      Ops::UpdateInvoice::Input{.path = invoice, .body = {{3, input()}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveInvoice,
                      Ops::ApproveInvoice::Input{.path = invoice, .body = {{7}}});
    };
    const Call voidIt = [](api::Client c) {
        return caseOf(c, &api::Client::voidInvoice,
                      Ops::VoidInvoice::Input{.path = invoice, .body = {{3, QString()}}});
    };
    const Call profit = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceProfit, Ops::InvoiceProfit::Input{.path = invoice});
    };
    const Call linesSheet = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceLinesSheet,
                      Ops::InvoiceLinesSheet::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    const Call file = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceFile,
                      Ops::InvoiceFile::Input{.path = invoice,
                                              .query = {false, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Call receipt = [](api::Client c) {
        return caseOf(
            c, &api::Client::invoiceReceipt,
            Ops::InvoiceReceipt::Input{
                .path = invoice, .query = {std::nullopt, true, S::ReceiptRoll::narrow, S::FileLanguage::en}});
    };
    const Call priceCheck = [](api::Client c) {
        return caseOf(c, &api::Client::priceCheckFile,
                      Ops::PriceCheckFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::ar}});
    };
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readInvoiceLines,
                      Ops::ReadInvoiceLines::Input{
                          .path = company, .query = {S::InvoiceKind::saleReturn}, .body = {bytes(sheet)}});
    };
    const Call party = [](api::Client c) {
        return caseOf(c, &api::Client::invoiceParty,
                      Ops::InvoiceParty::Input{
                          .path = {company.workspaceId, company.companyId, QStringLiteral("a&1")}});
    };
    const Call item = [](api::Client c) {
        return caseOf(
            c, &api::Client::invoiceItem,
            Ops::InvoiceItem::Input{.path = {company.workspaceId, company.companyId, QStringLiteral("it 1")},
                                    .query = {QStringLiteral("st1"), QStringLiteral("2024-03-05"),
                                              QStringLiteral("1001"), QStringLiteral("c9")}});
    };
    const Call listAttachments = [](api::Client c) {
        return caseOf(c, &api::Client::listInvoiceAttachments,
                      Ops::ListInvoiceAttachments::Input{.path = attachments});
    };
    const Call attach = [](api::Client c) {
        return caseOf(
            c, &api::Client::addInvoiceAttachment,
            Ops::AddInvoiceAttachment::Input{.path = attachments,
                                             .query = {QStringLiteral("scan.pdf"), QStringLiteral("March")},
                                             .body = {bytes("abc")}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getInvoiceAttachment,
                      Ops::GetInvoiceAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeInvoiceAttachment,
                      Ops::RemoveInvoiceAttachment::Input{.path = attachment});
    };

    const std::string update3 = R"({"version":3,"invoice":)" + inputJson + "}";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    checkOperations({
        row("list", list, "GET", "?kind=sale&page=1&pageSize=100", std::nullopt,
            ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 201", list, "GET", "?kind=sale&page=1&pageSize=100", std::nullopt,
            ScriptedReply::json(201, pageJson), "undocumented"),
        row("step", step, "GET", "/step?kind=sale&go=first&status=held", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/step?kind=sale&go=first&status=held", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("get", get, "GET", "/i%237", std::nullopt, view, "ok"),
        row("get answered 204", get, "GET", "/i%237", std::nullopt, none, "undocumented"),
        row("create", create, "POST", "?kind=saleReturn", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "?kind=saleReturn", inputJson,
            ScriptedReply::json(201, viewJson), "undocumented"),
        row("create refused", create, "POST", "?kind=saleReturn", inputJson,
            ScriptedReply::error(422, "invoice.overCreditLimit"), "unprocessableContent"),
        row("next number", nextNumber, "GET", "/next-number?kind=purchaseReturn&date=2025-01-31",
            std::nullopt, ScriptedReply::json(200, "-42"), "ok"),
        row("update", update, "PUT", "/i%237", update3, view, "ok"),
        row("update conflict", update, "PUT", "/i%237", update3, ScriptedReply::error(409, "invoice.changed"),
            "conflict"),
        row("approve", approve, "POST", "/i%237/approve", R"({"version":7})", view, "ok"),
        row("approve answered 402", approve, "POST", "/i%237/approve", R"({"version":7})",
            ScriptedReply::json(402, "{}"), "undocumented"),
        row("void with an empty reason", voidIt, "POST", "/i%237/void", R"({"version":3,"reason":""})", view,
            "ok"),
        row("void answered 501", voidIt, "POST", "/i%237/void", R"({"version":3,"reason":""})",
            ScriptedReply::json(501, "{}"), "undocumented"),
        row("profit", profit, "GET", "/i%237/profit", std::nullopt, ScriptedReply::json(200, profitJson),
            "ok"),
        row("profit refused", profit, "GET", "/i%237/profit", std::nullopt,
            ScriptedReply::error(403, "forbidden"), "forbidden"),
        accepting(row("lines sheet", linesSheet, "GET", "/lines-sheet?language=ar", std::nullopt,
                      ScriptedReply::file(api::xlsxType, "PK"), "ok"),
                  fileAccept),
        accepting(row("file", file, "GET", "/i%237/file?withoutPrices=false&format=pdf&language=ar",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file answered 402", file, "GET",
                      "/i%237/file?withoutPrices=false&format=pdf&language=ar", std::nullopt,
                      ScriptedReply::json(402, "{}"), "undocumented"),
                  fileAccept),
        accepting(row("receipt", receipt, "GET", "/i%237/receipt?isGift=true&roll=narrow&language=en",
                      std::nullopt, ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("receipt needs the electronic code", receipt, "GET",
                      "/i%237/receipt?isGift=true&roll=narrow&language=en", std::nullopt,
                      ScriptedReply::error(409, "einvoice.printNeedsCode"), "conflict"),
                  fileAccept),
        accepting(operationRow("price-check file", priceCheck, "GET",
                               companyPrefix + "/price-check-file?format=csv&language=ar", std::nullopt,
                               ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        uploading(row("read lines", readLines, "POST", "/read-lines?kind=saleReturn", std::nullopt,
                      ScriptedReply::json(200, linesFileJson), "ok"),
                  sheet),
        uploading(row("read lines answered 201", readLines, "POST", "/read-lines?kind=saleReturn",
                      std::nullopt, ScriptedReply::json(201, linesFileJson), "undocumented"),
                  sheet),
        row("party", party, "GET", "/party/a%261", std::nullopt, ScriptedReply::json(200, partyJson), "ok"),
        row("party unknown", party, "GET", "/party/a%261", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("item", item, "GET", "/item/it%201?storeId=st1&date=2024-03-05&code=1001&accountId=c9",
            std::nullopt, ScriptedReply::json(200, itemJson), "ok"),
        row("item answered 429", item, "GET",
            "/item/it%201?storeId=st1&date=2024-03-05&code=1001&accountId=c9", std::nullopt,
            ScriptedReply::error(429, "tooMany"), "tooManyRequests"),
        row("attachments answered 204", listAttachments, "GET", "/i%237/attachments", std::nullopt, none,
            "undocumented"),
        accepting(row("download gone", download, "GET", "/i%237/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::error(500, "server.error"), "internalServerError"),
                  binaryAccept),
        row("remove refused", remove, "DELETE", "/i%237/attachments/at%3F1", std::nullopt,
            ScriptedReply::error(400, "attachment.locked"), "badRequest"),
    });
    checkOperations(attachmentRows(row, "/i%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf&note=March", attachmentJson));
}

TEST_F(InvoicesTest, RepliesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    const S::InvoiceView view =
        run(outputOf(client(), &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice}))
            .ok()
            .body.json;
    EXPECT_EQ(view.kind, S::InvoiceKind::sale);
    EXPECT_EQ(view.party->nameAr, QStringLiteral("زبون"));
    EXPECT_EQ(view.electronic->state, S::ElectronicState::sent);
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines.first().price, QStringLiteral("12.50"));
    EXPECT_EQ(view.expenses.first().debit, QStringLiteral("5"));

    server.enqueue(ScriptedReply::json(200, linesFileJson));
    const S::InvoiceLinesFile file =
        run(outputOf(client(), &api::Client::readInvoiceLines, Ops::ReadInvoiceLines::Input{.path = company}))
            .ok()
            .body.json;
    EXPECT_EQ(file.lines.size(), 1);
    ASSERT_EQ(file.errors.size(), 1);
    EXPECT_EQ(file.errors.first().row, 3);

    server.enqueue(ScriptedReply::json(200, itemJson));
    const S::InvoiceItem item = run(outputOf(client(), &api::Client::invoiceItem,
                                             Ops::InvoiceItem::Input{.query = {.date = QStringLiteral("d")}}))
                                    .ok()
                                    .body.json;
    EXPECT_EQ(item.offers, (QList<S::OfferPrice>{{QStringLiteral("10"), QStringLiteral("9")}}));
}

// Items go out in their declared order, absent ones not at all; a false that is present is sent.
TEST_F(InvoicesTest, QueriesSendPresentItemsInOrder) {
    const auto list = [&](Ops::ListInvoices::Input::Query query) {
        return sentQuery(server, client(), &api::Client::listInvoices,
                         Ops::ListInvoices::Input{.path = company, .query = std::move(query)});
    };
    const auto step = [&](Ops::StepInvoice::Input::Query query) {
        return sentQuery(server, client(), &api::Client::stepInvoice,
                         Ops::StepInvoice::Input{.path = company, .query = std::move(query)});
    };
    const auto item = [&](Ops::InvoiceItem::Input::Query query) {
        return sentQuery(
            server, client(), &api::Client::invoiceItem,
            Ops::InvoiceItem::Input{.path = {company.workspaceId, company.companyId, QStringLiteral("it1")},
                                    .query = std::move(query)});
    };
    const auto file = [&](Ops::InvoiceFile::Input::Query query) {
        return sentQuery(server, client(), &api::Client::invoiceFile,
                         Ops::InvoiceFile::Input{.path = invoice, .query = std::move(query)});
    };
    const auto receipt = [&](Ops::InvoiceReceipt::Input::Query query) {
        return sentQuery(server, client(), &api::Client::invoiceReceipt,
                         Ops::InvoiceReceipt::Input{.path = invoice, .query = std::move(query)});
    };
    const QString day = QStringLiteral("2024-03-05");
    struct Row {
        const char *name;
        std::function<std::string()> sent;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"list, kind alone", [&] { return list({.kind = S::InvoiceKind::purchase}); }, "kind=purchase"},
        {"list, a search",
         [&] {
             return list({.kind = S::InvoiceKind::sale,
                          .number = 12,
                          .reference = QStringLiteral("R-7"),
                          .paymentMode = S::PaymentMode::card,
                          .status = S::InvoiceStatus::posted,
                          .text = QStringLiteral("abc"),
                          .page = 1,
                          .pageSize = 100});
         },
         "kind=sale&number=12&reference=R-7&paymentMode=card&status=posted&text=abc&page=1&pageSize=100"},
        {"list, every item",
         [&] {
             return list({S::InvoiceKind::saleReturn, std::numeric_limits<qint32>::min(),
                          QStringLiteral("a b"), day, day, QStringLiteral("st1"), QStringLiteral("c9"),
                          QStringLiteral("s1"), QStringLiteral("it1"), S::PaymentMode::cash,
                          S::InvoiceStatus::held, QStringLiteral("tea & sugar"), 2, 100});
         },
         "kind=saleReturn&number=-2147483648&reference=a%20b&from=2024-03-05&to=2024-03-05&storeId=st1"
         "&accountId=c9&salesmanId=s1&itemId=it1&paymentMode=cash&status=held&text=tea%20%26%20sugar&page=2"
         "&pageSize=100"},
        {"step back from nothing",
         [&] {
             return step({S::InvoiceKind::sale, S::InvoiceStep::previous});
         },
         "kind=sale&go=previous"},
        {"step from an invoice among the held",
         [&] {
             return step({S::InvoiceKind::purchase, S::InvoiceStep::next, QStringLiteral("i#7"),
                          S::InvoiceStatus::held});
         },
         "kind=purchase&go=next&from=i%237&status=held"},
        {"item, the day alone", [&] { return item({.date = day}); }, "date=2024-03-05"},
        {"item, every item",
         [&] {
             return item({QStringLiteral("st1"), day, QStringLiteral("1001"), QStringLiteral("c9"),
                          QStringLiteral("sv 1")});
         },
         "storeId=st1&date=2024-03-05&code=1001&accountId=c9&without=sv%201"},
        {"file with prices",
         [&] {
             return file({false, S::ReportFormat::xlsx, S::FileLanguage::en});
         },
         "withoutPrices=false&format=xlsx&language=en"},
        {"file without prices",
         [&] {
             return file({true, S::ReportFormat::pdf, S::FileLanguage::ar});
         },
         "withoutPrices=true&format=pdf&language=ar"},
        {"file, the flag left out",
         [&] { return file({.format = S::ReportFormat::csv, .language = S::FileLanguage::ar}); },
         "format=csv&language=ar"},
        {"wide receipt with an amount",
         [&] {
             return receipt({QStringLiteral("1500.25"), false, S::ReceiptRoll::wide, S::FileLanguage::ar});
         },
         "received=1500.25&isGift=false&roll=wide&language=ar"},
        {"the roll named null is sent as a word",
         [&] { return receipt({.roll = S::ReceiptRoll::null, .language = S::FileLanguage::en}); },
         "roll=null&language=en"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent(), r.expected);
    }
    for (const S::InvoiceKind kind : api::allCases<S::InvoiceKind>())
        EXPECT_EQ(list({.kind = kind}), "kind=" + api::wire(kind).toStdString());
}

// The next number is a bare JSON number; text or a fraction fails the call.
TEST_F(InvoicesTest, NextNumberIsABareNumber) {
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextInvoiceNumber,
            Ops::NextInvoiceNumber::Input{.path = company,
                                          .query = {S::InvoiceKind::purchase, QStringLiteral("2025-01-31")}});
    };
    server.enqueue(ScriptedReply::json(200, "42"));
    EXPECT_EQ(run(next()).ok().body.json, 42);
    server.enqueue(ScriptedReply::json(200, "-7"));
    EXPECT_EQ(run(next()).ok().body.json, -7);
    for (const char *body : {R"("42")", "42.5", "2147483648"}) {
        SCOPED_TRACE(body);
        server.enqueue(ScriptedReply::json(200, body));
        const std::exception_ptr thrown = failure(next());
        const auto *error = api::errorAs<api::ClientError>(thrown);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(api::errorAs<api::DecodingError>(error->underlying), nullptr);
    }
}

// JSON replies take JSON with any parameters, or no Content-Type at all; another concrete type fails the
// call, and so does a reply whose record does not decode.
TEST_F(InvoicesTest, JsonRepliesMustBeJsonOfTheirRecord) {
    const auto get = [this] {
        return outputOf(client(), &api::Client::getInvoice, Ops::GetInvoice::Input{.path = invoice});
    };
    for (const std::optional<std::string> &type :
         {std::optional<std::string>("application/json; charset=utf-8"),
          std::optional<std::string>("APPLICATION/JSON"), std::optional<std::string>()}) {
        SCOPED_TRACE(type.value_or("(none)"));
        ScriptedReply reply = ScriptedReply::json(200, viewJson);
        reply.contentType = type;
        server.enqueue(reply);
        EXPECT_EQ(run(get()).ok().body.json.id, QStringLiteral("i#7"));
    }
    ScriptedReply html = ScriptedReply::json(200, viewJson);
    html.contentType = "text/html";
    server.enqueue(html);
    std::exception_ptr thrown = failure(get());
    EXPECT_NE(api::errorAs<api::UnacceptableContentType>(api::errorAs<api::ClientError>(thrown)->underlying),
              nullptr);

    std::string corrupt = viewJson;
    corrupt.replace(corrupt.find(R"("total":"25.00")"), 15, R"("total":25.00)");
    server.enqueue(ScriptedReply::json(200, corrupt));
    thrown = failure(get());
    const auto *decoding =
        api::errorAs<api::DecodingError>(api::errorAs<api::ClientError>(thrown)->underlying);
    ASSERT_NE(decoding, nullptr);
    EXPECT_EQ(decoding->path, QStringLiteral("total"));

    // Without the error middleware a refusal keeps its JSON error, and asking it for the invoice fails.
    server.enqueue(ScriptedReply::error(404, "notFound"));
    const Ops::GetInvoice::Output missing = run(get());
    EXPECT_EQ(missing.notFound().body.json.code, QStringLiteral("notFound"));
    try {
        missing.ok();
        ADD_FAILURE() << "ok answered a notFound output";
    } catch (const api::UnexpectedResponseStatus &e) {
        EXPECT_EQ(e.expectedStatus, QStringLiteral("ok"));
    }
}

// Rendered files take the case of the content type that arrives and pass their bytes on unread.
TEST_F(InvoicesTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {api::xlsxType, Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"TEXT/CSV", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/plain", std::nullopt},
    };
    const std::vector<FileOperation> operations = {
        fileOperation(
            "invoiceReceipt", &api::Client::invoiceReceipt,
            Ops::InvoiceReceipt::Input{.path = invoice, .query = {.language = S::FileLanguage::ar}}),
        fileOperation("priceCheckFile", &api::Client::priceCheckFile,
                      Ops::PriceCheckFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::en}}),
    };
    expectFileKinds(server, client(), operations, rows, std::string("\x00\x01%PDF-1.7\r\n\xff", 14));
}

// An attachment download is the file whether the server calls it an octet stream or names its own type;
// JSON or a page of another kind is no attachment.
TEST_F(InvoicesTest, AttachmentDownloadsAcceptTheFilesOwnType) {
    struct Row {
        std::optional<std::string> contentType;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"application/octet-stream", true},
        {std::nullopt, true},
        {"*/*", true},
        {"application/pdf", true},
        {"IMAGE/JPEG", true},
        {"image/png", true},
        {"image/heic", true},
        {"image/tiff", true},
        {"application/json", false},
        {"text/html", false},
    };
    const auto download = [&] {
        return outputOf(client(), &api::Client::getInvoiceAttachment,
                        Ops::GetInvoiceAttachment::Input{.path = attachment});
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.contentType.value_or("(none)"));
        ScriptedReply reply = ScriptedReply::file("", "%PDF");
        reply.contentType = r.contentType;
        server.enqueue(reply);
        const auto outcome = settle(download());
        ASSERT_EQ(outcome->error == nullptr, r.accepted);
        if (r.accepted)
            EXPECT_EQ(run(outcome->value->ok().body.binary.collect()), QByteArray("%PDF"));
        else
            EXPECT_NE(api::errorAs<api::UnacceptableContentType>(
                          api::errorAs<api::ClientError>(outcome->error)->underlying),
                      nullptr);
    }
}

// A stream of unknown length goes out with its type and no length.
class UnsizedSource final : public api::ByteSource {
public:
    QCoro::Task<std::optional<QByteArray>> next() override { co_return std::nullopt; }
    std::optional<qint64> length() const override { return std::nullopt; }
};

TEST_F(InvoicesTest, UploadsDeclareTheirLengthWhenKnown) {
    const auto sent = [&](api::ByteStream stream) {
        api::HttpRequest request;
        std::optional<api::ByteStream> body;
        api::serialize(
            Ops::ReadInvoiceLines::route,
            Ops::ReadInvoiceLines::Input{.path = company, .query = {S::InvoiceKind::sale}, .body = {stream}},
            client(), request, body);
        return request.headers;
    };
    const api::HttpFields empty = sent(bytes(""));
    EXPECT_EQ(empty.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(empty.value("Content-Length"), QByteArray("0"));
    const api::HttpFields unsized = sent(api::ByteStream(std::make_shared<UnsizedSource>()));
    EXPECT_EQ(unsized.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(unsized.value("Content-Length"), std::nullopt);

    server.enqueue(ScriptedReply::json(200, R"({"lines":[],"errors":[]})"));
    const auto file = run(outputOf(client(), &api::Client::readInvoiceLines,
                                   Ops::ReadInvoiceLines::Input{.path = company, .body = {bytes("")}}));
    EXPECT_TRUE(file.ok().body.json.lines.isEmpty());
    EXPECT_EQ(server.lastRequest().header("Content-Length"), std::string("0"));
    EXPECT_EQ(server.lastRequest().body, "");
}

} // namespace
