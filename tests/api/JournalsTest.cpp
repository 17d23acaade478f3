// The seventeen journal operations over the loopback server: the request each one sends and the case each
// reply becomes, then the list and step queries, the uploads, the downloads' content types and the limits
// under which downloads are collected.
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

#include <limits>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;
namespace journals = api::journals;

namespace {

class JournalsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::JournalPath journal{company.workspaceId, company.companyId, QStringLiteral("j#7")};
const Ops::JournalAttachmentsPath attachments{company.workspaceId, company.companyId, QStringLiteral("j#7")};
const Ops::JournalAttachmentPath attachment{company.workspaceId, company.companyId, QStringLiteral("j#7"),
                                            QStringLiteral("at?1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/journals";

const std::string viewJson =
    R"({"id":"j#7","version":4,"status":"approved","kind":"standard","date":"2024-03-01","number":17,)"
    R"("numberText":"000017","branchId":"b1","total":"150.00","author":"sam",)"
    R"("createdAt":"2024-03-01T09:00:00.000Z","lines":[{"lineNo":1,"accountId":"a1","accountCode":"1101",)"
    R"("accountNameAr":"Cash","branchId":"b1","currency":"IQD","exchangeRate":"1","debit":"150.00",)"
    R"("credit":"0","baseDebit":"150.00","baseCredit":"0"}]})";
const std::string pageJson =
    R"({"totalCount":1,"items":[{"id":"j1","status":"posted","kind":"opening","date":"2024-01-01","number":1,)"
    R"("numberText":"1","branchId":"b1","total":"10","author":"sam"}]})";
const std::string attachmentJson =
    R"({"id":"at?1","fileName":"scan.pdf","kind":"pdf","bytes":3,"sha256":"ab","addedAt":"2024-03-01T09:00:00Z",)"
    R"("addedBy":"sam"})";
const std::string linesFileJson =
    R"({"lines":[{"accountId":"a1","debit":"5","credit":"0"}],"errors":[{"row":3,"code":"x.y","args":{}}]})";

const std::string inputJson = R"({"date":"2024-03-01","branchId":"b1","lines":[)"
                              R"({"accountId":"a1","debit":"150.00","credit":"0"},)"
                              R"({"accountId":"a2","debit":"0","credit":"150.00","costCentreId":"cc1"}]})";

S::JournalInput input() {
    return {QStringLiteral("2024-03-01"),
            QStringLiteral("b1"),
            {{QStringLiteral("a1"), QStringLiteral("150.00"), QStringLiteral("0")},
             {QStringLiteral("a2"), QStringLiteral("0"), QStringLiteral("150.00"), std::nullopt, std::nullopt,
              std::nullopt, std::nullopt, QStringLiteral("cc1")}}};
}

const RowsUnder row(prefix);

const std::string lineFile(1234, '\x07');

TEST_F(JournalsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call nextNumber = [](api::Client c) {
        return caseOf(
            c, &api::Client::nextJournalNumber,
            Ops::NextJournalNumber::Input{.path = company, .query = {QStringLiteral("2024-03-01")}});
    };
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createJournal,
                      Ops::CreateJournal::Input{.path = company, .body = {input()}});
    };
    const Call get = [](api::Client c) {
        return caseOf(c, &api::Client::getJournal, Ops::GetJournal::Input{.path = journal});
    };
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateJournal,
                      Ops::UpdateJournal::Input{.path = journal, .body = {{3, input()}}});
    };
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveJournal,
                      Ops::ApproveJournal::Input{.path = journal, .body = {{3}}});
    };
    const Call post = [](api::Client c) {
        return caseOf(c, &api::Client::postJournal, Ops::PostJournal::Input{.path = journal, .body = {{3}}});
    };
    const Call voidPlain = [](api::Client c) {
        return caseOf(c, &api::Client::voidJournal,
                      Ops::VoidJournal::Input{.path = journal, .body = {{3, QStringLiteral("duplicate")}}});
    };
    const Call voidReversed = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidJournal,
            Ops::VoidJournal::Input{.path = journal, .body = {{3, QString(), QStringLiteral("2024-03-31")}}});
    };
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::journalFile,
            Ops::JournalFile::Input{.path = journal, .query = {S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listJournals, Ops::ListJournals::Input{.path = company});
    };
    const Call step = [](api::Client c) {
        return caseOf(c, &api::Client::stepJournal,
                      Ops::StepJournal::Input{.path = company, .query = {.go = S::JournalStep::last}});
    };
    const Call authors = [](api::Client c) {
        return caseOf(c, &api::Client::listJournalAuthors, Ops::ListJournalAuthors::Input{.path = company});
    };
    const Call listAttachments = [](api::Client c) {
        return caseOf(c, &api::Client::listJournalAttachments,
                      Ops::ListJournalAttachments::Input{.path = attachments});
    };
    const Call attach = [](api::Client c) {
        return caseOf(c, &api::Client::addJournalAttachment,
                      Ops::AddJournalAttachment::Input{.path = attachments,
                                                       .query = {QStringLiteral("scan.pdf")},
                                                       .body = {bytes("abc")}});
    };
    const Call download = [](api::Client c) {
        return caseOf(c, &api::Client::getJournalAttachment,
                      Ops::GetJournalAttachment::Input{.path = attachment});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::removeJournalAttachment,
                      Ops::RemoveJournalAttachment::Input{.path = attachment});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::openingSheet,
                      Ops::OpeningSheet::Input{.path = company, .query = {S::FileLanguage::en}});
    };
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readJournalLines,
                      Ops::ReadJournalLines::Input{.path = company, .body = {bytes(lineFile)}});
    };

    const std::string version = R"({"version":3})";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    checkOperations({
        row("next number", nextNumber, "GET", "/next-number?date=2024-03-01", std::nullopt,
            ScriptedReply::json(200, "17"), "ok"),
        row("create", create, "POST", "", inputJson, view, "ok"),
        row("create answered 201", create, "POST", "", inputJson, ScriptedReply::json(201, viewJson),
            "undocumented"),
        row("get", get, "GET", "/j%237", std::nullopt, view, "ok"),
        row("get not found", get, "GET", "/j%237", std::nullopt, ScriptedReply::error(404, "notFound"),
            "notFound"),
        row("update", update, "PUT", "/j%237", R"({"version":3,"journal":)" + inputJson + "}", view, "ok"),
        row("update conflict", update, "PUT", "/j%237", R"({"version":3,"journal":)" + inputJson + "}",
            ScriptedReply::error(409, "journal.changed"), "conflict"),
        row("approve", approve, "POST", "/j%237/approve", version, view, "ok"),
        row("approve answered 204", approve, "POST", "/j%237/approve", version, none, "undocumented"),
        row("post", post, "POST", "/j%237/post", version, view, "ok"),
        row("post refused", post, "POST", "/j%237/post", version,
            ScriptedReply::error(422, "journal.unbalanced"), "unprocessableContent"),
        row("void", voidPlain, "POST", "/j%237/void", R"({"version":3,"reason":"duplicate"})", view, "ok"),
        row("void with a reversal day and an empty reason", voidReversed, "POST", "/j%237/void",
            R"({"version":3,"reason":"","reversalDate":"2024-03-31"})", view, "ok"),
        accepting(row("file", file, "GET", "/j%237/file?format=pdf&language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("file answered 204", file, "GET", "/j%237/file?format=pdf&language=ar", std::nullopt,
                      none, "undocumented"),
                  fileAccept),
        row("list", list, "GET", "", std::nullopt, ScriptedReply::json(200, pageJson), "ok"),
        row("list answered 201", list, "GET", "", std::nullopt, ScriptedReply::json(201, pageJson),
            "undocumented"),
        row("step", step, "GET", "/step?go=last", std::nullopt, view, "ok"),
        row("step past the end", step, "GET", "/step?go=last", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("authors", authors, "GET", "/authors", std::nullopt,
            ScriptedReply::json(200, R"([{"id":"u1","name":"Sam"}])"), "ok"),
        row("authors, none", authors, "GET", "/authors", std::nullopt, ScriptedReply::json(200, "[]"), "ok"),
        uploading(row("attach answered 201", attach, "POST", "/j%237/attachments?fileName=scan.pdf",
                      std::nullopt, ScriptedReply::json(201, attachmentJson), "undocumented"),
                  "abc"),
        accepting(row("download not found", download, "GET", "/j%237/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::error(404, "notFound"), "notFound"),
                  binaryAccept),
        accepting(row("opening sheet", sheet, "GET", "/opening-sheet?language=en", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        uploading(row("read lines", readLines, "POST", "/read-lines", std::nullopt,
                      ScriptedReply::json(200, linesFileJson), "ok"),
                  lineFile),
        uploading(row("read lines answered 201", readLines, "POST", "/read-lines", std::nullopt,
                      ScriptedReply::json(201, linesFileJson), "undocumented"),
                  lineFile),
    });
    checkOperations(attachmentRows(row, "/j%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf", attachmentJson));
}

TEST_F(JournalsTest, RepliesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    const S::JournalView view =
        run(outputOf(client(), &api::Client::getJournal, Ops::GetJournal::Input{.path = journal}))
            .ok()
            .body.json;
    EXPECT_EQ(view.version, 4);
    EXPECT_EQ(view.status, S::JournalStatus::approved);
    EXPECT_EQ(view.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
    ASSERT_EQ(view.lines.size(), 1);
    EXPECT_EQ(view.lines.first().accountNameEn, std::nullopt);

    server.enqueue(ScriptedReply::json(200, linesFileJson));
    const S::JournalLinesFile lines =
        run(outputOf(client(), &api::Client::readJournalLines, Ops::ReadJournalLines::Input{.path = company}))
            .ok()
            .body.json;
    EXPECT_EQ(lines.lines.size(), 1);
    ASSERT_EQ(lines.errors.size(), 1);
    EXPECT_EQ(lines.errors.first().row, 3);
}

// The next number is a bare JSON number of 32 bits; a wider one fails the call instead of wrapping.
TEST_F(JournalsTest, NextNumberIsABare32BitNumber) {
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextJournalNumber,
            Ops::NextJournalNumber::Input{.path = company, .query = {QStringLiteral("2024-03-01")}});
    };
    server.enqueue(ScriptedReply::json(200, "2147483647"));
    EXPECT_EQ(run(next()).ok().body.json, std::numeric_limits<qint32>::max());
    server.enqueue(ScriptedReply::json(200, "4294967296"));
    const std::exception_ptr thrown = failure(next());
    const auto *error = api::errorAs<api::ClientError>(thrown);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->stage, api::ClientError::Stage::deserializer);
    EXPECT_NE(api::errorAs<api::DecodingError>(error->underlying), nullptr);
}

TEST_F(JournalsTest, ListQuerySendsPresentItemsInOrder) {
    using Query = Ops::ListJournals::Input::Query;
    struct Row {
        const char *name;
        Query query;
        std::string sent;
    };
    const QString day = QStringLiteral("2024-03-05");
    const std::vector<Row> rows = {
        {"nothing set", {}, ""},
        {"one day",
         {.from = day, .to = day, .page = 1, .pageSize = 100},
         "from=2024-03-05&to=2024-03-05&page=1&pageSize=100"},
        {"every item",
         {.number = 12,
          .year = 2024,
          .month = 3,
          .from = day,
          .to = day,
          .authorId = QStringLiteral("u 1"),
          .total = QStringLiteral("1500.5"),
          .text = QStringLiteral("rent & fees"),
          .status = S::JournalStatus::posted,
          .branchId = QStringLiteral("b1"),
          .page = 2,
          .pageSize = 100},
         "number=12&year=2024&month=3&from=2024-03-05&to=2024-03-05&authorId=u%201&total=1500.5"
         "&text=rent%20%26%20fees&status=posted&branchId=b1&page=2&pageSize=100"},
        {"a present empty text is sent: leaving it out is the caller's", {.text = QString()}, "text="},
        {"the 32-bit extremes",
         {.number = std::numeric_limits<qint32>::min(), .page = std::numeric_limits<qint32>::max()},
         "number=-2147483648&page=2147483647"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::listJournals,
                            Ops::ListJournals::Input{.path = company, .query = r.query}),
                  r.sent);
    }
    for (const S::JournalStatus status : api::allCases<S::JournalStatus>())
        EXPECT_EQ(sentQuery(server, client(), &api::Client::listJournals,
                            Ops::ListJournals::Input{.path = company, .query = {.status = status}}),
                  "status=" + api::wire(status).toStdString());
}

TEST_F(JournalsTest, WholeNumbersThatDoNotFit32BitsAreRefused) {
    EXPECT_EQ(journals::checkedInt32("page", qint64(2147483647)), 2147483647);
    EXPECT_EQ(journals::checkedInt32("number", qint64(-2147483648LL)), std::numeric_limits<qint32>::min());
    struct Row {
        const char *item;
        std::function<qint32()> narrow;
        const char *message;
    };
    const std::vector<Row> rows = {
        {"page", [] { return journals::checkedInt32("page", qint64(2147483648LL)); },
         "page: 2147483648 does not fit a 32-bit integer"},
        {"year", [] { return journals::checkedInt32("year", qint64(-2147483649LL)); },
         "year: -2147483649 does not fit a 32-bit integer"},
        {"number", [] { return journals::checkedInt32("number", std::numeric_limits<quint64>::max()); },
         "number: 18446744073709551615 does not fit a 32-bit integer"},
        {"pageSize", [] { return journals::checkedInt32("pageSize", quint32(4294967295u)); },
         "pageSize: 4294967295 does not fit a 32-bit integer"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.item);
        try {
            r.narrow();
            ADD_FAILURE() << "not refused";
        } catch (const journals::Int32OutOfRange &e) {
            EXPECT_EQ(e.item, QString::fromLatin1(r.item));
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST_F(JournalsTest, StepQuerySendsTheDirectionFirst) {
    using Query = Ops::StepJournal::Input::Query;
    struct Row {
        Query query;
        std::string sent;
    };
    const std::vector<Row> rows = {
        {{S::JournalStep::first}, "go=first"},
        {{S::JournalStep::previous, QStringLiteral("j#7")}, "go=previous&from=j%237"},
        {{.go = S::JournalStep::next, .since = QStringLiteral("2024-01-01")}, "go=next&since=2024-01-01"},
        {{S::JournalStep::last, QStringLiteral("j1"), QStringLiteral("2024-01-01"),
          QStringLiteral("2024-12-31")},
         "go=last&from=j1&since=2024-01-01&until=2024-12-31"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.sent);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::stepJournal,
                            Ops::StepJournal::Input{.path = company, .query = r.query}),
                  r.sent);
    }
}

TEST_F(JournalsTest, UploadQueryNamesTheFileThenTheNote) {
    using Query = Ops::AddJournalAttachment::Input::Query;
    struct Row {
        Query query;
        std::string sent;
    };
    const std::vector<Row> rows = {
        {{}, ""},
        {{QStringLiteral("scan 1.pdf")}, "fileName=scan%201.pdf"},
        {{QStringLiteral("scan.pdf"), QStringLiteral("March rent")}, "fileName=scan.pdf&note=March%20rent"},
        {{.note = QStringLiteral("n")}, "note=n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.sent);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::addJournalAttachment,
                            Ops::AddJournalAttachment::Input{
                                .path = attachments, .query = r.query, .body = {bytes("x")}}),
                  r.sent);
    }
}

// Rendered files take the case of the content type that arrives, whatever format was asked for, and pass
// their bytes on unread; JSON is acceptable only for the error cases.
TEST_F(JournalsTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"text/csv; charset=utf-8", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/html", std::nullopt},
    };
    const std::string content("\x00\x01%PDF-1.7\r\n\xff", 14);
    const Ops::JournalFile::Input journalFileInput{.path = journal,
                                                   .query = {S::ReportFormat::xlsx, S::FileLanguage::en}};
    expectFileKinds(
        server, client(),
        {fileOperation("journalFile", &api::Client::journalFile, journalFileInput),
         fileOperation("openingSheet", &api::Client::openingSheet,
                       Ops::OpeningSheet::Input{.path = company, .query = {S::FileLanguage::ar}})},
        rows, content);

    server.enqueue(ScriptedReply::file("application/pdf", content));
    const auto pdf = run(outputOf(client(), &api::Client::journalFile, journalFileInput));
    try {
        pdf.ok().body.csv();
        ADD_FAILURE() << "the csv getter answered a pdf body";
    } catch (const api::UnexpectedResponseBody &e) {
        EXPECT_EQ(e.expectedContentType, QStringLiteral("text/csv"));
    }
}

TEST_F(JournalsTest, AttachmentDownloadsAreTheFileInItsOwnType) {
    struct Row {
        std::optional<std::string> contentType;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"application/octet-stream", true}, {std::nullopt, true},
        {"application/json", false},        {"image/png", true},
        {"application/pdf", true},          {"text/html", false},
    };
    const auto download = [&] {
        return outputOf(client(), &api::Client::getJournalAttachment,
                        Ops::GetJournalAttachment::Input{.path = attachment});
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.contentType.value_or("(none)"));
        ScriptedReply reply = ScriptedReply::file("", "abc");
        reply.contentType = r.contentType;
        server.enqueue(reply);
        const auto outcome = settle(download());
        ASSERT_EQ(outcome->error == nullptr, r.accepted);
        if (r.accepted) {
            EXPECT_EQ(run(outcome->value->ok().body.binary.collect()), QByteArray("abc"));
        }
    }
    // Without the error middleware a 404 keeps its JSON error.
    server.enqueue(ScriptedReply::json(404, R"({"code":"attachment.missing","args":{"id":"at1"}})"));
    const auto missing = run(download());
    EXPECT_EQ(missing.notFound().body.json.code, QStringLiteral("attachment.missing"));
}

// Downloads are collected under the area's limits while they stream in: exactly the limit is accepted, one
// byte more is refused from the declared length, before any of the body is read.
// A body that declares a length and delivers only a few bytes of it.
class DeclaredSource final : public api::ByteSource {
public:
    explicit DeclaredSource(qint64 declared) : declared(declared) {}
    QCoro::Task<std::optional<QByteArray>> next() override {
        if (sent)
            co_return std::nullopt;
        sent = true;
        co_return QByteArray("%PDF");
    }
    std::optional<qint64> length() const override { return declared; }

private:
    qint64 declared;
    bool sent = false;
};

TEST_F(JournalsTest, DownloadLimitsAcceptExactlyTheLimit) {
    // The server answers by path, so a request that the network layer sends again gets the same answer.
    const auto attachmentNamed = [](const char *id) {
        return Ops::JournalAttachmentPath{company.workspaceId, company.companyId, QStringLiteral("j"),
                                          QString::fromLatin1(id)};
    };
    const auto journalNamed = [](const char *id) {
        return Ops::JournalPath{company.workspaceId, company.companyId, QString::fromLatin1(id)};
    };
    // A reply that declares `length` bytes and holds them back.
    const auto declaring = [](const char *contentType, qint64 length) {
        ScriptedReply reply = ScriptedReply::file(contentType, "");
        reply.declaredLength = size_t(length);
        return reply;
    };
    const std::string whole(size_t(journals::attachmentDownloadMaxBytes), 'a');
    // Without a declared length the limit is checked on the count of bytes read.
    const auto chunked = [](std::string body) {
        ScriptedReply reply = ScriptedReply::file("application/octet-stream", std::move(body));
        reply.chunked = true;
        return reply;
    };
    server.setHandler([&](const RecordedRequest &request) {
        if (request.path.ends_with("/attachments/whole/file"))
            return ScriptedReply::file("application/octet-stream", whole);
        if (request.path.ends_with("/attachments/chunked-whole/file"))
            return chunked(whole);
        if (request.path.ends_with("/attachments/chunked-long/file"))
            return chunked(whole + "a");
        if (request.path.ends_with("/attachments/long/file"))
            return declaring("application/octet-stream", journals::attachmentDownloadMaxBytes + 1);
        if (request.path.ends_with("/journals/big/file"))
            return declaring("application/pdf", journals::renderedFileMaxBytes + 1);
        return ScriptedReply::error(404, "notFound");
    });
    const auto download = [&](const char *id) {
        return outputOf(client(), &api::Client::getJournalAttachment,
                        Ops::GetJournalAttachment::Input{.path = attachmentNamed(id)});
    };
    const auto journalFile = [&](const char *id) {
        return outputOf(client(), &api::Client::journalFile,
                        Ops::JournalFile::Input{.path = journalNamed(id),
                                                .query = {S::ReportFormat::pdf, S::FileLanguage::ar}});
    };

    // An attachment of exactly the limit arrives whole.
    const api::ByteStream exact = run(download("whole")).ok().body.binary;
    EXPECT_EQ(run(exact.collect(journals::attachmentDownloadMaxBytes)).size(),
              journals::attachmentDownloadMaxBytes);

    // One byte more is refused as soon as the length is known, before the body is read.
    const api::ByteStream tooLong = run(download("long")).ok().body.binary;
    const std::exception_ptr thrown = failure(tooLong.collect(journals::attachmentDownloadMaxBytes));
    const auto *refused = api::errorAs<api::TooManyBytes>(thrown);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->limit, journals::attachmentDownloadMaxBytes);

    // The same over chunked transfer coding, counted while the bytes arrive.
    const api::ByteStream exactChunked = run(download("chunked-whole")).ok().body.binary;
    EXPECT_EQ(exactChunked.length(), std::nullopt);
    EXPECT_EQ(run(exactChunked.collect(journals::attachmentDownloadMaxBytes)).size(),
              journals::attachmentDownloadMaxBytes);
    const api::ByteStream longChunked = run(download("chunked-long")).ok().body.binary;
    EXPECT_EQ(longChunked.length(), std::nullopt);
    const std::exception_ptr counted = failure(longChunked.collect(journals::attachmentDownloadMaxBytes));
    const auto *refusedWhileReading = api::errorAs<api::TooManyBytes>(counted);
    ASSERT_NE(refusedWhileReading, nullptr);
    EXPECT_EQ(refusedWhileReading->limit, journals::attachmentDownloadMaxBytes);

    // A rendered file of exactly the limit gets past it (a source that declares that length, held in
    // memory rather than sent); one byte more is refused on the declared length alone.
    const api::ByteStream declaredExactly(std::make_shared<DeclaredSource>(journals::renderedFileMaxBytes));
    EXPECT_EQ(run(declaredExactly.collect(journals::renderedFileMaxBytes)), QByteArray("%PDF"));

    const api::ByteStream tooBig = run(journalFile("big")).ok().body.pdf();
    const std::exception_ptr refusedFile = failure(tooBig.collect(journals::renderedFileMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(refusedFile), nullptr);
}

} // namespace
