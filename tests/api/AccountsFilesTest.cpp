// The chart of accounts' file downloads and imports in detail.
#include "AccountsRows.h"

using namespace accounts_testing;

namespace {

// Tests file downloads and uploads beyond what the operation tables show: which file case a reply
// becomes, what the accessors of the other cases do, and how a body's bytes and length reach the
// request. The helpers are coroutines that hold their input as a local, so it lives until the
// awaited call is finished. A test first enqueues its scripted reply and then drives the helper to
// its end, with run when a value is expected or with settle when the error itself is to be
// examined. The upload of unknown length stops at the serialized request and sends nothing.
QCoro::Task<Ops::ExportAccounts::Output> exportAs(api::Client client, S::ReportFormat format) {
    const Ops::ExportAccounts::Input input{.path = company, .query = {format, S::FileLanguage::ar}};
    co_return co_await client.exportAccounts(input);
}

QCoro::Task<Ops::CostCentresFile::Output> costCentresFile(api::Client client) {
    const Ops::CostCentresFile::Input input{.path = company, .query = {S::FileLanguage::en}};
    co_return co_await client.costCentresFile(input);
}

// Both download operations go through the same rows, so they must agree on every content type.
TEST_F(AccountsOperationsTest, TheReplyContentTypeChoosesTheFileCase) {
    using Kind = api::FileBody::Kind;
    struct Row {
        std::optional<std::string> contentType;
        std::optional<Kind> kind; // absent: the call fails
    };
    // The content type is matched without regard to case or parameters, so "TEXT/CSV;
    // charset=utf-8" is CSV. A reply with no content type at all is read as a PDF, but one with a
    // type that is not a file type fails.
    const std::vector<Row> rows = {
        {"text/csv", Kind::csv},
        {"TEXT/CSV; charset=utf-8", Kind::csv},
        {api::xlsxType, Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {api::pdfType, Kind::pdf},
        {std::nullopt, Kind::pdf},
        {"text/html", std::nullopt},
        {"application/json", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.contentType.value_or("(none)"));
        // The chart is asked for as a PDF: the reply, not the request, decides.
        ScriptedReply reply = ScriptedReply::file(row.contentType.value_or(""), "file bytes");
        // ScriptedReply::file was given an empty string for the row without a type; setting the
        // optional itself here keeps "no content type" apart from an empty one.
        reply.contentType = row.contentType;
        // Queued twice because two calls follow, one for each operation.
        server.enqueue(reply);
        server.enqueue(reply);
        const auto exported = settle(exportAs(client(), S::ReportFormat::pdf));
        const auto costCentres = settle(costCentresFile(client()));
        if (!row.kind) {
            // The outer error tells at which stage the call failed, here while reading the reply,
            // and its underlying error gives the cause. The pointer is checked with an ASSERT
            // because the next lines dereference it.
            for (const std::exception_ptr &error : {exported->error, costCentres->error}) {
                const auto *clientError = api::errorAs<api::ClientError>(error);
                ASSERT_NE(clientError, nullptr);
                EXPECT_EQ(clientError->stage, api::ClientError::Stage::deserializer);
                EXPECT_NE(api::errorAs<api::UnacceptableContentType>(clientError->underlying), nullptr);
            }
            continue;
        }
        // These must be fatal, since the lines below read the value that exists only when there
        // was no error.
        ASSERT_FALSE(exported->error);
        ASSERT_FALSE(costCentres->error);
        const api::FileBody &body = exported->value->ok().body;
        EXPECT_EQ(body.kind(), *row.kind);
        EXPECT_EQ(costCentres->value->ok().body.kind(), *row.kind);
        EXPECT_EQ(run(body.stream().collect()), QByteArray("file bytes"));
    }
}

TEST_F(AccountsOperationsTest, AFileAccessorOfAnotherCaseNamesItsContentType) {
    server.enqueue(ScriptedReply::file(api::csvType, "a,b\n"));
    // A PDF is requested and CSV comes back, so the body holds the CSV case. The result is kept in
    // a local because body refers into it.
    const auto out = run(exportAs(client(), S::ReportFormat::pdf));
    const api::FileBody &body = out.ok().body;
    EXPECT_EQ(body.csv(), body.stream());
    // Caught by hand to read the exception: it names the content type of the accessor that was
    // called, PDF, not the type of the reply.
    try {
        body.pdf();
        ADD_FAILURE() << "pdf() of a CSV body returned";
    } catch (const api::UnexpectedResponseBody &e) {
        EXPECT_EQ(e.expectedContentType, QString::fromLatin1(api::pdfType));
    }
    EXPECT_THROW(body.applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet(),
                 api::UnexpectedResponseBody);
}

// Takes the file by value and moves it into the stream; checkOnly stays optional so that callers
// can tell unset from false.
QCoro::Task<Ops::ImportAccounts::Output> importChart(api::Client client, std::optional<bool> checkOnly,
                                                     QByteArray file) {
    const Ops::ImportAccounts::Input input{
        .path = company, .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    co_return co_await client.importAccounts(input);
}

TEST_F(AccountsOperationsTest, ImportsSendTheFileAsItIsAndCheckOnlyOnlyWhenSet) {
    struct Row {
        std::optional<bool> checkOnly;
        std::string target;
    };
    // The length is given explicitly because the first byte is zero and would otherwise end the
    // text at once. The seven bytes also include 0xff, which is never valid in UTF-8, and a line
    // ending, so any text conversion on the way would show.
    const QByteArray file("\x00\xff;\xd9\x86\r\n", 7);
    const std::vector<Row> rows = {
        {std::nullopt, prefix + "/accounts/import"},
        {false, prefix + "/accounts/import?checkOnly=false"},
        {true, prefix + "/accounts/import?checkOnly=true"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.target);
        server.enqueue(ScriptedReply::json(
            200,
            R"({"saved":false,"rows":1,"new":0,"unchanged":0,"errors":[{"row":1,"code":"x","args":{}}]})"));
        const auto out = run(importChart(client(), row.checkOnly, file));
        EXPECT_FALSE(out.ok().body.json.saved);
        EXPECT_EQ(out.ok().body.json.errors.size(), 1);
        const RecordedRequest request = server.lastRequest();
        EXPECT_EQ(request.target, row.target);
        // The comparison covers all seven bytes, as toStdString keeps the zero byte.
        EXPECT_EQ(request.body, file.toStdString());
        EXPECT_EQ(request.header("Content-Type"), std::string("application/octet-stream"));
        EXPECT_EQ(request.header("Content-Length"), std::string("7"));
    }
    // Unset and false are different inputs.
    EXPECT_NE(Ops::ImportCostCentres::Input::Query{}, Ops::ImportCostCentres::Input::Query{false});

    // An empty file still says its length.
    server.enqueue(ScriptedReply::json(200, R"({"saved":true,"rows":0,"new":0,"unchanged":0,"errors":[]})"));
    // An empty body must still send "Content-Length: 0" and not leave the header out.
    run(importChart(client(), std::nullopt, {}));
    EXPECT_EQ(server.lastRequest().header("Content-Length"), std::string("0"));
}

// A stream that does not know its length.
class UnsizedSource final : public api::ByteSource {
public:
    // Gives one chunk on the first call and std::nullopt, the end of the stream, on each later
    // one.
    QCoro::Task<std::optional<QByteArray>> next() override {
        std::optional<QByteArray> chunk;
        if (!done)
            chunk = QByteArray("C1;Main");
        done = true;
        co_return chunk;
    }
    std::optional<qint64> length() const override { return std::nullopt; }

private:
    bool done = false;
};

// Calls serialize directly, so the request can be examined as it stands before any transport has
// handled it.
TEST_F(AccountsOperationsTest, AnUploadOfUnknownLengthIsWrittenWithoutContentLength) {
    const Ops::ImportCostCentres::Input input{.path = company,
                                              .body = {api::ByteStream(std::make_shared<UnsizedSource>())}};
    api::HttpRequest request;
    std::optional<api::ByteStream> body;
    api::serialize(Ops::ImportCostCentres::route, input, client(), request, body);
    EXPECT_EQ(request.path, QByteArray::fromStdString(prefix + "/cost-centres/import"));
    EXPECT_EQ(request.headers.value("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(request.headers.value("Content-Length"), std::nullopt);
    // The body handed on equals the input's stream, so serializing has not replaced it with a
    // collected copy to find its length.
    EXPECT_EQ(body, input.body.binary);
}

} // namespace
