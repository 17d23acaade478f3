// The seventeen journal operations over the loopback server: the request each one sends and the case each
// reply becomes, the records they decode into and the next number (the queries, uploads and downloads are
// in JournalsQueriesTest.cpp).
#include "JournalsRows.h"

using namespace journals_testing;

namespace {

// Each lambda fixes one operation's input and takes only the client, so several rows can pair the
// same call with different replies. A row then states the method, the address after the prefix,
// the body, the scripted reply and the name of the case that reply must become.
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
    // Sends version 3 beside the whole input, which the rows expect as version and journal. The
    // scripted reply carries version 4, so the two are easy to tell apart.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateJournal,
                      Ops::UpdateJournal::Input{.path = journal, .body = {{3, input()}}});
    };
    // The body holds the version alone; approve and post share the same expected text.
    const Call approve = [](api::Client c) {
        return caseOf(c, &api::Client::approveJournal,
                      Ops::ApproveJournal::Input{.path = journal, .body = {{3}}});
    };
    const Call post = [](api::Client c) {
        return caseOf(c, &api::Client::postJournal, Ops::PostJournal::Input{.path = journal, .body = {{3}}});
    };
    // Leaves the reversal day unset, so its key must be missing from the body.
    const Call voidPlain = [](api::Client c) {
        return caseOf(c, &api::Client::voidJournal,
                      Ops::VoidJournal::Input{.path = journal, .body = {{3, QStringLiteral("duplicate")}}});
    };
    // The reason is a null QString, yet the row expects "reason":"" in the body. A required text
    // is written even when empty; only an unset optional loses its key.
    const Call voidReversed = [](api::Client c) {
        return caseOf(
            c, &api::Client::voidJournal,
            Ops::VoidJournal::Input{.path = journal, .body = {{3, QString(), QStringLiteral("2024-03-31")}}});
    };
    // Both query values are enumerations and must appear in the address by their wire names, as
    // format=pdf&language=ar.
    const Call file = [](api::Client c) {
        return caseOf(
            c, &api::Client::journalFile,
            Ops::JournalFile::Input{.path = journal, .query = {S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    // No query is given, so the address must end at the prefix, without a question mark.
    const Call list = [](api::Client c) {
        return caseOf(c, &api::Client::listJournals, Ops::ListJournals::Input{.path = company});
    };
    // Only one query member is set; the rest keep their defaults and must not show up in the
    // address.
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
    // The file name travels in the query and the content is the raw body, which is why its row
    // gives no JSON body and names "abc" through uploading().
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
    // Sends the control bytes of lineFile. What they hold does not matter to the result, since the
    // server's reply is scripted.
    const Call readLines = [](api::Client c) {
        return caseOf(c, &api::Client::readJournalLines,
                      Ops::ReadJournalLines::Input{.path = company, .body = {bytes(lineFile)}});
    };

    // The body, the view and the empty reply below are shared by several rows, so changing one
    // changes the expectation of each of them.
    const std::string version = R"({"version":3})";
    const ScriptedReply view = ScriptedReply::json(200, viewJson);
    const ScriptedReply none = ScriptedReply::empty(204);
    // A success status is accepted only where the operation documents it. Create reads its view
    // from a 200, but the same view under 201 gives "undocumented", as does a 204 for approve or
    // file. Error statuses map to named cases: 404 to notFound, 409 to conflict and 422 to
    // unprocessableContent. accepting() marks the rows whose Accept header differs, and
    // uploading() those whose body is raw bytes.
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
    // The four calls have the same type, so the compiler would not notice a swap: keep them as
    // list, attach, download, remove.
    checkOperations(attachmentRows(row, "/j%237", {listAttachments, attach, download, remove},
                                   "fileName=scan.pdf", attachmentJson));
}

// Goes beyond the case name and looks at the decoded values. Each reply is queued before its call
// is run, so the server has an answer ready when the request arrives.
TEST_F(JournalsTest, RepliesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, viewJson));
    // Stored by value, because the output it is taken from is a temporary that ends with this
    // statement.
    const S::JournalView view =
        run(outputOf(client(), &api::Client::getJournal, Ops::GetJournal::Input{.path = journal}))
            .ok()
            .body.json;
    EXPECT_EQ(view.version, 4);
    EXPECT_EQ(view.status, S::JournalStatus::approved);
    // The Z in 09:00:00.000Z has to be honoured: read as local time, the stamp would be another
    // moment wherever the zone is not UTC.
    EXPECT_EQ(view.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
    // Stops the test if the list has another size, since first() below must not be called on an
    // empty list.
    ASSERT_EQ(view.lines.size(), 1);
    // The reply has no accountNameEn, and that must give an empty optional, not an empty string.
    EXPECT_EQ(view.lines.first().accountNameEn, std::nullopt);

    server.enqueue(ScriptedReply::json(200, linesFileJson));
    // No body is set, since this part is about the reply alone.
    const S::JournalLinesFile lines =
        run(outputOf(client(), &api::Client::readJournalLines, Ops::ReadJournalLines::Input{.path = company}))
            .ok()
            .body.json;
    EXPECT_EQ(lines.lines.size(), 1);
    // Asserted, unlike the line count above, because the next check reads the first error.
    ASSERT_EQ(lines.errors.size(), 1);
    EXPECT_EQ(lines.errors.first().row, 3);
}

// The next number is a bare JSON number of 32 bits; a wider one fails the call instead of wrapping.
TEST_F(JournalsTest, NextNumberIsABare32BitNumber) {
    // Builds a new call on every use, as the test needs one for each of its two replies.
    const auto next = [this] {
        return outputOf(
            client(), &api::Client::nextJournalNumber,
            Ops::NextJournalNumber::Input{.path = company, .query = {QStringLiteral("2024-03-01")}});
    };
    // 2147483647 is 2^31 - 1, the largest value that fits, and must arrive unchanged.
    server.enqueue(ScriptedReply::json(200, "2147483647"));
    EXPECT_EQ(run(next()).ok().body.json, std::numeric_limits<qint32>::max());
    // 4294967296 is 2^32. Cut to its low 32 bits it would become 0 and pass for a real number, so
    // this value shows wrapping clearly.
    server.enqueue(ScriptedReply::json(200, "4294967296"));
    // Kept in a variable so that the exception stays alive while the pointer obtained from it
    // below is in use.
    const std::exception_ptr thrown = failure(next());
    const auto *error = api::errorAs<api::ClientError>(thrown);
    // The checks after this one dereference the pointer, so a failure of another type has to end
    // the test here.
    ASSERT_NE(error, nullptr);
    // The stage shows that the call failed while its reply was being decoded, not while the
    // request was being sent.
    EXPECT_EQ(error->stage, api::ClientError::Stage::deserializer);
    // The decoder's own error must remain reachable inside the client error, so that a caller can
    // still find out what was wrong with the reply.
    EXPECT_NE(api::errorAs<api::DecodingError>(error->underlying), nullptr);
}

} // namespace
