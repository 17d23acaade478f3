// The company setup queries: the audit's and the archive search's items in order; the logo's irregular
// 404; and the records these areas carry.
#include "api/CompanySetupRows.h"

using namespace company_testing;

namespace {

// Each row gives a query record and the exact text expected after the question mark. Comparing
// whole strings checks the order and the escaping as well as which items are present.
TEST_F(CompanySetupAndFiscalTest, AuditQueriesSendPresentItemsInOrder) {
    // Both times are midnight in UTC, so the expected text does not depend on the machine's own
    // zone. They are written with milliseconds and a Z, and each colon becomes %3A.
    const QDateTime from(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC);
    struct ListRow {
        const char *name;
        Ops::AuditQuery query;
        std::string sent;
    };
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; passing through
    // one would send ...992. The "every item" row is filled by position, so it also depends on the
    // order in which the record declares its members. In the last row a null QString still counts
    // as set, because the optional around it holds a value, and so it sends "text=".
    const std::vector<ListRow> listRows = {
        {"nothing set", {}, ""},
        {"a user and the paging key, exact past 2^53",
         {.userId = QStringLiteral("u 1"), .before = 9007199254740993LL},
         "userId=u%201&before=9007199254740993"},
        {"every item",
         {QStringLiteral("j1"), QStringLiteral("u1"), QStringLiteral("journal"), QStringLiteral("posted"),
          from, to, QStringLiteral("rent & fees"), QStringLiteral("R-1"), 5},
         "entityId=j1&userId=u1&entityType=journal&verb=posted&from=2024-03-01T00%3A00%3A00.000Z"
         "&to=2024-04-01T00%3A00%3A00.000Z&text=rent%20%26%20fees&requestId=R-1&before=5"},
        {"an empty text is sent", {.text = QString()}, "text="},
    };
    for (const ListRow &r : listRows) {
        SCOPED_TRACE(r.name);
        // The trace above names the row, and EXPECT lets the later rows run after one fails.
        EXPECT_EQ(sentQuery(server, client(), &api::Client::listAudit,
                            Ops::ListAudit::Input{.path = company, .query = r.query}),
                  r.sent);
    }

    // The file always names its format and language, after the zone.
    struct FileRow {
        const char *name;
        // This is a separate record from the list's query: it has no paging key, and it adds the
        // zone, format and language after the request identifier.
        Ops::AuditFileQuery query;
        std::string sent;
    };
    // Every row sets the format and the language, so even "no filter" sends two items. The slash
    // of "Asia/Amman" is escaped as %2F although it stands in a query.
    const std::vector<FileRow> fileRows = {
        {"no filter",
         {.format = S::ReportFormat::pdf, .language = S::FileLanguage::ar},
         "format=pdf&language=ar"},
        {"a zone",
         {.zone = QStringLiteral("Asia/Amman"),
          .format = S::ReportFormat::xlsx,
          .language = S::FileLanguage::en},
         "zone=Asia%2FAmman&format=xlsx&language=en"},
        {"every item",
         {QStringLiteral("j1"), QStringLiteral("u1"), QStringLiteral("journal"), QStringLiteral("posted"),
          from, to, QStringLiteral("x"), QStringLiteral("R-1"), QStringLiteral("UTC"), S::ReportFormat::csv,
          S::FileLanguage::ar},
         "entityId=j1&userId=u1&entityType=journal&verb=posted&from=2024-03-01T00%3A00%3A00.000Z"
         "&to=2024-04-01T00%3A00%3A00.000Z&text=x&requestId=R-1&zone=UTC&format=csv&language=ar"},
    };
    for (const FileRow &r : fileRows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::auditFile,
                            Ops::AuditFile::Input{.path = company, .query = r.query}),
                  r.sent);
    }
}

TEST_F(CompanySetupAndFiscalTest, ArchiveSearchSendsPresentItemsInOrder) {
    struct Row {
        const char *name;
        // Here from and to are plain day texts, sent as they stand, not the date-times of the
        // audit query.
        Ops::AttachmentSearchQuery query;
        std::string sent;
    };
    // removed has three states: absent sends nothing, while true and false are both written. The
    // "every item" row sets it to false to show that a false is not dropped as if it were unset.
    const std::vector<Row> rows = {
        {"a page alone", {.page = 2, .pageSize = 100}, "page=2&pageSize=100"},
        {"removed comes after the text, before the page",
         {.text = QStringLiteral("scan"), .removed = true, .page = 1},
         "text=scan&removed=true&page=1"},
        {"every item",
         {QStringLiteral("2024-01-01"), QStringLiteral("2024-03-31"), QStringLiteral("journal"),
          QStringLiteral("17"), QStringLiteral("a/1"), QStringLiteral("x y"), false, 1, 100},
         "from=2024-01-01&to=2024-03-31&documentType=journal&number=17&accountId=a%2F1&text=x%20y"
         "&removed=false&page=1&pageSize=100"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::searchAttachments,
                            Ops::SearchAttachments::Input{.path = company, .query = r.query}),
                  r.sent);
    }
}

// The logo's 404 carries nothing, whatever the reply holds; its 200 is an octet stream or nothing at all.
TEST_F(CompanySetupAndFiscalTest, LogoRepliesAndTheirIrregular404) {
    // A lambda, because each call has to start a new request, and only after the row's reply has
    // been queued.
    const auto logo = [&] {
        return outputOf(client(), &api::Client::companyLogo, Ops::CompanyLogo::Input{.path = company});
    };
    struct Row {
        const char *name;
        ScriptedReply reply;
        // Absent means that the call must fail with an error instead of giving any case.
        std::optional<std::string> outcome; // a case name, or absent when the call fails
    };
    // The reply is built with an empty type, which is then cleared, so that it stands for a reply
    // with no content type at all.
    ScriptedReply untyped = ScriptedReply::file("", "\x89PNG");
    untyped.contentType = std::nullopt;
    // A web page in place of the usual error body, with its status then set to 404.
    ScriptedReply htmlNotFound = ScriptedReply::file("text/html", "<h1>missing</h1>");
    htmlNotFound.status = 404;
    // The content type matters for the 200 only: an image type or JSON there fails the call, while
    // a 404 gives notFound with no body, with an error body or with a page. A 500 still reads as
    // its own case, and 402 falls to undocumented.
    const std::vector<Row> rows = {
        {"octet stream", ScriptedReply::file("application/octet-stream", "\x89PNG"), "ok"},
        {"no content type", untyped, "ok"},
        {"an image type", ScriptedReply::file("image/png", "\x89PNG"), std::nullopt},
        {"JSON", ScriptedReply::json(200, "{}"), std::nullopt},
        {"404 without a body", ScriptedReply::empty(404), "notFound"},
        {"404 with an error body", ScriptedReply::error(404, "notFound"), "notFound"},
        {"404 with a page", htmlNotFound, "notFound"},
        {"500 with an error body", ScriptedReply::error(500, "server.error"), "internalServerError"},
        {"402", ScriptedReply::json(402, "{}"), "undocumented"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        server.enqueue(r.reply);
        // The outcome holds either an error or a value, so a failed call can be examined here
        // without a try block.
        const auto outcome = settle(logo());
        if (!r.outcome) {
            // The refusal comes wrapped: the outer error is a ClientError, and the content type
            // error is found in its underlying member. The ASSERT keeps the next line from
            // following a null pointer.
            const auto *error = api::errorAs<api::ClientError>(outcome->error);
            ASSERT_NE(error, nullptr);
            EXPECT_NE(api::errorAs<api::UnacceptableContentType>(error->underlying), nullptr);
            continue;
        }
        // Past this point the value is read, so an error has to end the test here.
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(outcome->value->caseName().toStdString(), *r.outcome);
        if (*r.outcome == "ok") {
            // The body is a stream and has to be collected before its bytes can be compared.
            EXPECT_EQ(run(outcome->value->ok().body.binary.collect()), QByteArray("\x89PNG"));
        }
    }
}

TEST_F(CompanySetupAndFiscalTest, RepliesDecodeIntoTheirRecords) {
    // An audit entry's identifier stays exact beyond 2^53.
    server.enqueue(ScriptedReply::json(200, "[" + auditJson + "]"));
    // This goes through the client and the loopback server; the checks below decode text directly.
    const auto entries =
        run(outputOf(client(), &api::Client::listAudit, Ops::ListAudit::Input{.path = company}))
            .ok()
            .body.json;
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].id, 9007199254740993LL);

    // The unknown key "extra" is ignored, and a time without a fraction of a second is accepted.
    const auto user = api::decodeJson<S::AuditUser>(R"({"userId":"u1","userName":"Sam","count":3,)"
                                                    R"("lastAt":"2024-03-01T09:00:00Z","extra":1})");
    EXPECT_EQ(user.count, 3);
    EXPECT_EQ(user.lastAt, QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));

    const auto read = api::decodeJson<S::CompanyCard>(QByteArray::fromStdString(cardJson));
    // card() and cardJson are compared in both directions, once decoded and once encoded. A change
    // to one of them needs the same change in the other.
    EXPECT_EQ(read, card());
    EXPECT_TRUE(sameJson(api::encodeJson(card()).toStdString(), cardJson)) << "only the eight required keys";

    const auto archive = api::decodeJson<S::AttachmentArchive>(QByteArray::fromStdString(archiveJson));
    ASSERT_EQ(archive.items.size(), 1);
    EXPECT_EQ(archive.items[0].attachment.kind, S::AttachmentKind::pdf);
    EXPECT_EQ(archive.items[0].accountCode, std::nullopt);
    // An empty archive is valid as long as its total is given; the same text without the total is
    // among the failures below.
    EXPECT_EQ(api::decodeJson<S::AttachmentArchive>(R"({"items":[],"total":0})").total, 0);

    const auto preview = api::decodeJson<S::RevaluationPreview>(QByteArray::fromStdString(previewJson));
    EXPECT_EQ(preview.accountId, std::nullopt);
    ASSERT_EQ(preview.lines.size(), 1);
    EXPECT_EQ(preview.lines[0].rate, QStringLiteral("0.71"));
    // The number is text, so its leading zeros survive. A JSON number 7 in its place fails, as
    // shown further down.
    EXPECT_EQ(api::decodeJson<S::RevaluationInfo>(QByteArray::fromStdString(revaluationJson)).number,
              QStringLiteral("007"));
    EXPECT_EQ(api::decodeJson<S::MovementLockInfo>(R"({"closedUntil":null,"other":1})").closedUntil,
              std::nullopt);

    // Absent optionals are left out, never written as null; a present false is written.
    EXPECT_TRUE(sameJson(api::encodeJson(S::UserDefaultsInput{}).toStdString(), "{}"));
    EXPECT_TRUE(sameJson(
        api::encodeJson(S::BranchInput{QStringLiteral("1"), QStringLiteral("x"), std::nullopt, false})
            .toStdString(),
        R"({"code":"1","nameAr":"x","isActive":false})"));
    // A null closedUntil reads as absent, and an absent one is written as no key, so null does not
    // come back out as null.
    EXPECT_TRUE(sameJson(api::encodeJson(S::MovementLockInfo{}).toStdString(), "{}"));

    // Each fails the whole record: a required key missing or null, a wrong JSON type, a number out of range.
    const std::vector<std::function<void()>> failing = {
        [] {
            // Only nameAr is wrong here. Each failing text keeps to one fault, so that nothing
            // else in it can be the cause of the error.
            api::decodeJson<S::CompanyCard>(
                R"({"nameAr":null,"requireApproval":false,"letterheadAr":[],)"
                R"("letterheadEn":[],"cashByDefault":true,"defaultTaxPercent":"16",)"
                R"("printsAddress":true,"printsTime":false})");
        },
        [] {
            // letterheadEn is missing. cardJson shows that an empty list is fine, but a missing
            // one is not taken as empty.
            api::decodeJson<S::CompanyCard>(R"({"nameAr":"x","requireApproval":false,"letterheadAr":[],)"
                                            R"("cashByDefault":true,"defaultTaxPercent":"16",)"
                                            R"("printsAddress":true,"printsTime":false})");
        },
        [] {
            // 2147483648 is one more than the largest signed 32-bit number, 2147483647.
            api::decodeJson<S::AuditUser>(R"({"userId":"u1","userName":"Sam","count":2147483648,)"
                                          R"("lastAt":"2024-03-01T09:00:00Z"})");
        },
        [] { api::decodeJson<S::AuditUser>(R"({"userId":"u1","userName":"Sam","count":1})"); },
        [] { api::decodeJson<S::MemberInfo>(R"({"userId":"u1"})"); },
        [] { api::decodeJson<S::AttachmentArchive>(R"({"items":[]})"); },
        [] {
            // Rates travel as text, so the JSON number 0.7 is refused.
            api::decodeJson<S::RateInfo>(R"({"id":"r1","currency":"USD","date":"2024-03-01","rate":0.7})");
        },
        [] {
            api::decodeJson<S::RevaluationInfo>(R"({"id":"v1","number":7,"date":"2024-03-31",)"
                                                R"("difference":"0","isVoided":false})");
        },
        [] {
            // branchId is the one key of previewJson's line that is left out here, which makes it
            // required.
            api::decodeJson<S::RevaluationLine>(
                R"({"accountId":"a1","code":"1","nameAr":"x","currency":"USD",)"
                R"("balance":"1","rate":"1","book":"1","revalued":"1",)"
                R"("difference":"0"})");
        },
        [] {
            api::decodeJson<S::PeriodInfo>(R"({"id":"p1","number":2147483648,"startDate":"2024-01-01",)"
                                           R"("endDate":"2024-01-31","isLocked":false})");
        },
        [] { api::decodeJson<S::MovementLockInfo>(R"({"closedUntil":20240331})"); },
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        // The lambdas have no names, so the trace gives the position counted from 0: a failure at
        // 6 is the RateInfo text.
        SCOPED_TRACE(i);
        EXPECT_THROW(failing[i](), api::DecodingError);
    }
}

} // namespace
