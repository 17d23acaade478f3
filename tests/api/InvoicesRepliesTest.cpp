// The invoice operations' queries item by item, the downloads' content types and the uploads.
#include "api/InvoicesRows.h"

using namespace invoices_testing;

namespace {

// Items go out in their declared order, absent ones not at all; a false that is present is sent.
TEST_F(InvoicesTest, QueriesSendPresentItemsInOrder) {
    // Each helper sends one request with a fixed path and the given query and returns the query as
    // sent, so the rows differ in the query alone.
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
        // A function and not a finished text, so that each request goes out inside the loop, under
        // the trace that carries its row's name.
        std::function<std::string()> sent;
        std::string expected;
    };
    // Rows with named fields leave the others unset; rows without names fill from the first field
    // on, so their values must keep the declared order. Expected texts are percent-encoded: a
    // space is %20 and not a plus sign, and the & in the search text is %26, as a bare one would
    // start a new item.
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
             // Sets all fourteen items. The smallest qint32 checks that the sign and all ten
             // digits of the number go out.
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
             // The # in the id must be sent as %23: left bare it would begin the URL's fragment
             // and cut off the rest, status included.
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
    // Runs over the enumeration itself, so a kind added later is covered without a new row. The
    // query must use the same name that api::wire gives.
    for (const S::InvoiceKind kind : api::allCases<S::InvoiceKind>())
        EXPECT_EQ(list({.kind = kind}), "kind=" + api::wire(kind).toStdString());
}
// Rendered files take the case of the content type that arrives and pass their bytes on unread.
TEST_F(InvoicesTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    // Each row is a reply's content type and the body case it must become. Type names match in any
    // letter case, a reply without a type is taken as pdf, and nullopt on the right means the type
    // fits no case.
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {api::xlsxType, Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"TEXT/CSV", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/plain", std::nullopt},
    };
    // The price check asks for csv and still goes through the same rows as the receipt: the case
    // comes from the reply's type, not from the format in the query.
    const std::vector<FileOperation> operations = {
        fileOperation(
            "invoiceReceipt", &api::Client::invoiceReceipt,
            Ops::InvoiceReceipt::Input{.path = invoice, .query = {.language = S::FileLanguage::ar}}),
        fileOperation("priceCheckFile", &api::Client::priceCheckFile,
                      Ops::PriceCheckFile::Input{.path = company,
                                                 .query = {S::ReportFormat::csv, S::FileLanguage::en}}),
    };
    // The length is given because the content starts with a zero byte, where a plain C string
    // would end at once. 14 counts the 13 bytes written out and the literal's closing zero. The
    // line break and the byte 0xff would reveal any handling of the content as text.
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
    // A function, because each row needs a request of its own, made after that row's reply is
    // queued.
    const auto download = [&] {
        return outputOf(client(), &api::Client::getInvoiceAttachment,
                        Ops::GetInvoiceAttachment::Input{.path = attachment});
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.contentType.value_or("(none)"));
        // The type is replaced once the reply is built, so that a row's nullopt can stand for a
        // reply with no type.
        ScriptedReply reply = ScriptedReply::file("", "%PDF");
        reply.contentType = r.contentType;
        server.enqueue(reply);
        const auto outcome = settle(download());
        // Has to be an ASSERT: the lines below read the value for an accepted row and the error
        // for a refused one, so a wrong outcome must end the test before the unset one is used.
        ASSERT_EQ(outcome->error == nullptr, r.accepted);
        // An accepted type must give the bytes unchanged. A refusal arrives wrapped: the call
        // fails with a ClientError, and the UnacceptableContentType is its underlying error.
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
    // Ends at once: nullopt means there is no further chunk.
    QCoro::Task<std::optional<QByteArray>> next() override { co_return std::nullopt; }
    // nullopt says the length is unknown, which is a different answer from 0.
    std::optional<qint64> length() const override { return std::nullopt; }
};

TEST_F(InvoicesTest, UploadsDeclareTheirLengthWhenKnown) {
    // Calls serialize directly, without sending anything, and keeps only the headers; the body
    // stream it fills in is dropped.
    const auto sent = [&](api::ByteStream stream) {
        api::HttpRequest request;
        std::optional<api::ByteStream> body;
        api::serialize(
            Ops::ReadInvoiceLines::route,
            Ops::ReadInvoiceLines::Input{.path = company, .query = {S::InvoiceKind::sale}, .body = {stream}},
            client(), request, body);
        return request.headers;
    };
    // An empty source of known length still declares a length of 0; only an unknown length leaves
    // the header out.
    const api::HttpFields empty = sent(bytes(""));
    EXPECT_EQ(empty.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(empty.value("Content-Length"), QByteArray("0"));
    const api::HttpFields unsized = sent(api::ByteStream(std::make_shared<UnsizedSource>()));
    EXPECT_EQ(unsized.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(unsized.value("Content-Length"), std::nullopt);

    // The same rule over the connection: the length of 0 must reach the server together with an
    // empty body. The query is left at its defaults, as only the upload is checked.
    server.enqueue(ScriptedReply::json(200, R"({"lines":[],"errors":[]})"));
    const auto file = run(outputOf(client(), &api::Client::readInvoiceLines,
                                   Ops::ReadInvoiceLines::Input{.path = company, .body = {bytes("")}}));
    EXPECT_TRUE(file.ok().body.json.lines.isEmpty());
    EXPECT_EQ(server.lastRequest().header("Content-Length"), std::string("0"));
    EXPECT_EQ(server.lastRequest().body, "");
}

} // namespace
