// The journal operations' list and step queries, the numbers refused, the uploads, the downloads' content
// types and the limits under which downloads are collected.
#include "JournalsRows.h"

using namespace journals_testing;

namespace {

// Checks what the journal operations put in their queries and how their file replies are typed and
// limited. The query tests are tables: a row holds a typed query and the exact text expected after
// the question mark, so the order, the escaping and the omission of absent items are compared
// together. The file tests queue a reply, run the operation, and then read the body as a separate
// step, since the case is chosen before the bytes are collected. The last test answers by path
// through a handler instead of a queue.
TEST_F(JournalsTest, ListQuerySendsPresentItemsInOrder) {
    using Query = Ops::ListJournals::Input::Query;
    struct Row {
        const char *name;
        Query query;
        std::string sent;
    };
    const QString day = QStringLiteral("2024-03-05");
    // The dates, the total and the identifiers are texts and the page and year are numbers, yet
    // all are sent as plain query values. An item that is not set leaves no trace, not even its
    // name.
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
    // Walks the enumeration itself, so a status added later is covered without a new row. The
    // expected text comes from `api::wire`; the literal spelling "posted" is checked in the table
    // above.
    for (const S::JournalStatus status : api::allCases<S::JournalStatus>())
        EXPECT_EQ(sentQuery(server, client(), &api::Client::listJournals,
                            Ops::ListJournals::Input{.path = company, .query = {.status = status}}),
                  "status=" + api::wire(status).toStdString());
}

TEST_F(JournalsTest, WholeNumbersThatDoNotFit32BitsAreRefused) {
    // Both ends of the range are accepted: 2147483647 here and -2147483648 on the next line.
    EXPECT_EQ(journals::checkedInt32("page", qint64(2147483647)), 2147483647);
    EXPECT_EQ(journals::checkedInt32("number", qint64(-2147483648LL)), std::numeric_limits<qint32>::min());
    struct Row {
        const char *item;
        // A function rather than a value, because the rows pass different integer types (`qint64`,
        // `quint64`, `quint32`) and the call has to throw inside the `try` below.
        std::function<qint32()> narrow;
        const char *message;
    };
    // The first two values lie one past each end of the range. The unsigned maxima would turn into
    // -1 if converted to a signed 32-bit integer first, so the check has to look at the original
    // value, and the message must show it unchanged.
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
            // Reached only if the call returned. It records a failure without leaving the loop, so
            // the remaining rows still run.
            ADD_FAILURE() << "not refused";
        } catch (const journals::Int32OutOfRange &e) {
            // The exception names the query item separately from its message, so a caller can tell
            // which one was refused without parsing text.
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
    // Expected order: `go`, `from`, `since`, `until`. The third row skips the starting journal,
    // and `since` then follows `go` directly, with no empty `from=` between them.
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
    // Both items are optional. A note alone goes out as `note=n`, without an empty `fileName`
    // before it.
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
    // A row without a kind expects the reply to be refused. Parameters after the type, such as the
    // charset, do not change the kind, and a reply with no content type is taken as a PDF.
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"text/csv; charset=utf-8", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/html", std::nullopt},
    };
    // The length is given because the text starts with a zero byte, at which a constructor from a
    // plain pointer would stop. The 14 bytes are the 13 written characters and the literal's
    // closing zero.
    const std::string content("\x00\x01%PDF-1.7\r\n\xff", 14);
    // Asks for xlsx on purpose: the rows answer with other types too, and the kind must follow the
    // answer.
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
        // The body holds one kind only. Asking for another throws, and the exception names the
        // type that the getter wanted, not the one that arrived.
        pdf.ok().body.csv();
        ADD_FAILURE() << "the csv getter answered a pdf body";
    } catch (const api::UnexpectedResponseBody &e) {
        EXPECT_EQ(e.expectedContentType, QStringLiteral("text/csv"));
    }
}

TEST_F(JournalsTest, AttachmentDownloadsAreTheFileInItsOwnType) {
    struct Row {
        // Absent means the reply has no content type at all.
        std::optional<std::string> contentType;
        bool accepted;
    };
    // Unlike the rendered files, an attachment may be an image or have no type; JSON and HTML are
    // refused.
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
        // The type given here is overwritten on the next line, so that a row can also remove it.
        ScriptedReply reply = ScriptedReply::file("", "abc");
        reply.contentType = r.contentType;
        server.enqueue(reply);
        const auto outcome = settle(download());
        // Stops the test on a mismatch, because the line below may use `value` only when there was
        // no error.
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
    // Yields four bytes on the first call and the end of the stream on the second, whatever length
    // was declared. A reader that loops until the end therefore finishes.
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
        // Announces the length without allocating a body of that size, which is enough where the
        // refusal must come from the declaration alone.
        reply.declaredLength = size_t(length);
        return reply;
    };
    // Exactly the limit. The handler below uses it by reference, both as it is and with one byte
    // added.
    const std::string whole(size_t(journals::attachmentDownloadMaxBytes), 'a');
    // Without a declared length the limit is checked on the count of bytes read.
    const auto chunked = [](std::string body) {
        ScriptedReply reply = ScriptedReply::file("application/octet-stream", std::move(body));
        reply.chunked = true;
        return reply;
    };
    // The suffixes start at "/attachments/", so "chunked-whole" cannot be mistaken for "whole". A
    // path that matches none of them gets a 404, and the `ok()` the test asks for would then fail.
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
    // Must stop the test, as the next line reads the limit through this pointer.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->limit, journals::attachmentDownloadMaxBytes);

    // The same over chunked transfer coding, counted while the bytes arrive.
    const api::ByteStream exactChunked = run(download("chunked-whole")).ok().body.binary;
    // Confirms that no length was declared. With one, the check on the declared length could
    // decide, and counting the bytes would go untested.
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
    // The declared length equals the limit and passes. The source then delivers only 4 bytes, and
    // `collect` returns those without treating the shortfall as an error.
    EXPECT_EQ(run(declaredExactly.collect(journals::renderedFileMaxBytes)), QByteArray("%PDF"));

    // The PDF body is handed over although its declared length is one byte over the limit; the
    // refusal comes only when `collect` is given that limit.
    const api::ByteStream tooBig = run(journalFile("big")).ok().body.pdf();
    const std::exception_ptr refusedFile = failure(tooBig.collect(journals::renderedFileMaxBytes));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(refusedFile), nullptr);
}

} // namespace
