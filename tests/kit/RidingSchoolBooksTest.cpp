// The people books' riding school over the recording loopback server: the request each method sends, and
// the agreement pictures.
#include "kit/PeopleRows.h"

using namespace people_testing;

namespace {

// Each row gives a name, the call, the scripted reply, then the expected method and target and,
// where it matters, the body and the Accept header. done() wraps the calls that answer with a
// record, a list or a file, while deletes and course saves are returned as they are. A new method
// of the books needs a row of its own here.
TEST_F(PeopleBooksTest, RidingSchoolMethodsSendTheirRequests) {
    // These stand for records fetched earlier. Their id goes into the address of a change and
    // their version into its body: s7 with 7, d3 with 4, g5 with 6.
    const S::SubscriptionView subscription = read<S::SubscriptionView>(subscriptionJson);
    const S::DailySheetView sheet = read<S::DailySheetView>(sheetJson);
    const S::AgreementView agreement = read<S::AgreementView>(agreementJson);
    // save() is overloaded on the input's type, and its second argument picks the request: nothing
    // makes a POST of the bare input, the fetched record makes a PUT. Fields left unset here must
    // not show up in the JSON.
    const S::SubscriptionInput rider{QStringLiteral("a9"), QStringLiteral("2024-05-01")};
    // Used bare for the new subscription and wrapped as {"version":7,"subscription":...} for the
    // changed one. Sheets and agreements are wrapped the same way, under "sheet" and "agreement".
    const std::string riderJson = R"({"accountId":"a9","date":"2024-05-01"})";
    const S::DailySheetInput rides{QStringLiteral("2024-05-10")};
    const S::AgreementInput terms{QStringLiteral("a9"), QStringLiteral("2024-04-01")};
    const std::string termsJson = R"({"accountId":"a9","date":"2024-04-01"})";
    // A course is saved by its id alone, with no fetched record and no version, so its PUT sends
    // the same bare body as its POST.
    const S::CourseInput course{QStringLiteral("Jumping")};
    // Stepping adds "from" only when there is a record to step from, so first and last send "go"
    // alone. File requests carry language=ar, and the lists ask for format=xlsx whatever content
    // type the scripted reply has. Printing one ride puts line=3 before the language, and the
    // whole sheet leaves it out. The import's second argument becomes checkOnly.
    checkRows({
        {"subscription", [](Books b) { return done(b->subscription(QStringLiteral("s7"))); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/s7"},
        {"first subscription",
         [](Books b) { return done(b->subscription(S::SubscriptionStep::first, std::nullopt)); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/step?go=first"},
        {"next subscription",
         [](Books b) { return done(b->subscription(S::SubscriptionStep::next, QStringLiteral("s7"))); },
         ScriptedReply::json(200, subscriptionJson), "GET", "/subscriptions/step?go=next&from=s7"},
        {"new subscription", [rider](Books b) { return done(b->save(rider, std::nullopt)); },
         ScriptedReply::json(200, subscriptionJson), "POST", "/subscriptions", riderJson},
        {"changed subscription",
         [rider, subscription](Books b) { return done(b->save(rider, subscription)); },
         ScriptedReply::json(200, subscriptionJson), "PUT", "/subscriptions/s7",
         R"({"version":7,"subscription":)" + riderJson + "}"},
        {"subscription deleted", [](Books b) { return b->deleteSubscription(QStringLiteral("s7")); },
         ScriptedReply::empty(204), "DELETE", "/subscriptions/s7"},
        {"subscription page", [](Books b) { return done(b->subscriptionPage(QStringLiteral("s7"))); },
         file("application/pdf"), "GET", "/subscriptions/s7/file?language=ar", std::nullopt, fileAccept},
        {"subscriptions file", [](Books b) { return done(b->subscriptionsFile()); }, file("text/csv"), "GET",
         "/subscriptions/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"subscriptions import of an empty file",
         [](Books b) { return done(b->importSubscriptions({}, false)); },
         ScriptedReply::json(200, importJson), "POST", "/subscriptions/import?checkOnly=false"},
        {"sheet", [](Books b) { return done(b->dailySheet(QStringLiteral("d3"))); },
         ScriptedReply::json(200, sheetJson), "GET", "/daily-sheets/d3"},
        {"last sheet", [](Books b) { return done(b->dailySheet(S::SubscriptionStep::last, std::nullopt)); },
         ScriptedReply::json(200, sheetJson), "GET", "/daily-sheets/step?go=last"},
        {"words", [](Books b) { return done(b->dailyWords()); },
         ScriptedReply::json(200, R"({"horses":[],"arenas":[]})"), "GET", "/daily-sheets/words"},
        {"new sheet", [rides](Books b) { return done(b->save(rides, std::nullopt)); },
         ScriptedReply::json(200, sheetJson), "POST", "/daily-sheets", R"({"date":"2024-05-10"})"},
        {"changed sheet", [rides, sheet](Books b) { return done(b->save(rides, sheet)); },
         ScriptedReply::json(200, sheetJson), "PUT", "/daily-sheets/d3",
         R"({"version":4,"sheet":{"date":"2024-05-10"}})"},
        {"sheet deleted", [](Books b) { return b->deleteDailySheet(QStringLiteral("d3")); },
         ScriptedReply::empty(204), "DELETE", "/daily-sheets/d3"},
        {"whole sheet printed",
         [](Books b) { return done(b->dailySheetPage(QStringLiteral("d3"), std::nullopt)); },
         file("application/pdf"), "GET", "/daily-sheets/d3/file?language=ar", std::nullopt, fileAccept},
        {"one ride printed", [](Books b) { return done(b->dailySheetPage(QStringLiteral("d3"), 3)); },
         file("application/pdf"), "GET", "/daily-sheets/d3/file?line=3&language=ar", std::nullopt,
         fileAccept},
        {"agreement", [](Books b) { return done(b->agreement(QStringLiteral("g5"))); },
         ScriptedReply::json(200, agreementJson), "GET", "/agreements/g5"},
        {"previous agreement",
         [](Books b) { return done(b->agreement(S::SubscriptionStep::previous, QStringLiteral("g5"))); },
         ScriptedReply::json(200, agreementJson), "GET", "/agreements/step?go=previous&from=g5"},
        {"new agreement", [terms](Books b) { return done(b->save(terms, std::nullopt)); },
         ScriptedReply::json(200, agreementJson), "POST", "/agreements", termsJson},
        {"changed agreement", [terms, agreement](Books b) { return done(b->save(terms, agreement)); },
         ScriptedReply::json(200, agreementJson), "PUT", "/agreements/g5",
         R"({"version":6,"agreement":)" + termsJson + "}"},
        {"agreement deleted", [](Books b) { return b->deleteAgreement(QStringLiteral("g5")); },
         ScriptedReply::empty(204), "DELETE", "/agreements/g5"},
        {"courses", [](Books b) { return done(b->courses()); }, ScriptedReply::json(200, "[]"), "GET",
         "/courses"},
        {"new course", [course](Books b) { return b->save(course, std::nullopt); },
         ScriptedReply::json(200, R"({"id":"k1","name":"Jumping"})"), "POST", "/courses",
         R"({"name":"Jumping"})"},
        {"changed course", [course](Books b) { return b->save(course, QStringLiteral("k1")); },
         ScriptedReply::json(200, R"({"id":"k1","name":"Jumping"})"), "PUT", "/courses/k1",
         R"({"name":"Jumping"})"},
        {"course deleted", [](Books b) { return b->deleteCourse(QStringLiteral("k1")); },
         ScriptedReply::empty(204), "DELETE", "/courses/k1"},
        {"courses file", [](Books b) { return done(b->coursesFile()); }, file("application/pdf"), "GET",
         "/courses/file?format=xlsx&language=ar", std::nullopt, fileAccept},
        {"courses import", [](Books b) { return done(b->importCourses("PK", true)); },
         ScriptedReply::json(200, importJson), "POST", "/courses/import?checkOnly=true"},
    });
}

// A bare 404 is the normal answer for a place without a picture and must not reach the caller as
// an error. A 404 that names an error, such as agreement.notFound, must.
TEST_F(PeopleBooksTest, APictureIsMissingOnlyOnA404ThatNamesNoError) {
    struct Row {
        const char *name;
        ScriptedReply reply;
        // Nothing here together with no code means that the call succeeds and reports that there
        // is no picture.
        std::optional<QByteArray> picture;
        std::optional<const char *> code;
    };
    // The same two bytes as in the first row, but labelled image/jpeg. It is kept out of the table
    // because the check after the loop asks only that the call fails, not for a code.
    ScriptedReply other = file("image/jpeg", "\xFF\xD8");
    const std::vector<Row> rows = {
        {"a picture", file("application/octet-stream", "\xFF\xD8"), QByteArray("\xFF\xD8"), {}},
        {"404 without a body", ScriptedReply::empty(404), std::nullopt, {}},
        {"404 naming a missing agreement", ScriptedReply::error(404, "agreement.notFound"), std::nullopt,
         "agreement.notFound"},
        {"500 without a body", ScriptedReply::empty(500), std::nullopt, "server.error"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        answer(r.reply);
        // Two levels are in play: the outcome holds either an error or a value, and that value is
        // itself optional, being empty when there is no picture.
        const auto outcome = settle(valueOf(books()->agreementPicture(QStringLiteral("g5"), 1)));
        if (r.code) {
            const auto error = serverError(outcome->error);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, QString::fromLatin1(*r.code));
            // A failed call has no value to compare, so the row ends here.
            continue;
        }
        ASSERT_FALSE(outcome->error);
        EXPECT_EQ(*outcome->value, r.picture);
    }
    answer(other);
    // A picture is accepted only as application/octet-stream; another content type fails the call
    // even when the bytes are good.
    EXPECT_TRUE(failure(books()->agreementPicture(QStringLiteral("g5"), 1)));
    // The limit is 4 × 1024 × 1024 = 4,194,304 bytes and is inclusive: a picture of exactly that
    // size still arrives whole.
    answer(file("application/octet-stream", std::string(size_t(4'194'304), 'p')));
    EXPECT_EQ(run(valueOf(books()->agreementPicture(QStringLiteral("g5"), 1)))->size(), 4'194'304);
    ScriptedReply tooLarge = file("application/octet-stream", "");
    // The body is empty and only the declared length is one byte over the limit, so the refusal
    // has to come from the declared length and not from counting received bytes.
    tooLarge.declaredLength = 4'194'305;
    answer(tooLarge);
    const auto large = serverError(failure(books()->agreementPicture(QStringLiteral("g5"), 1)));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->code, QStringLiteral("client.fileTooLarge"));

    // Only an explicit removal sends an empty body; an empty file read is refused before anything is sent.
    answer(ScriptedReply::empty(204));
    // Forgets the picture requests made above; otherwise the check that nothing was sent could not
    // hold.
    server.clear();
    // An empty QByteArray is still a value in the optional argument, unlike std::nullopt, which
    // asks for removal. Treating the two alike would let a file that read as empty delete the
    // saved picture.
    const auto empty =
        serverError(failure(books()->saveAgreementPicture(QStringLiteral("g5"), 2, QByteArray())));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->code, QStringLiteral("client.fileUnreadable"));
    EXPECT_TRUE(server.requests().empty());
    run(books()->saveAgreementPicture(QStringLiteral("g5"), 2, QByteArray("\xFF\xD8")));
    run(books()->saveAgreementPicture(QStringLiteral("g5"), 2, std::nullopt));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // Removal is no DELETE: it goes to the same address with the same method and content type as a
    // new picture, and the empty body alone tells them apart.
    for (const RecordedRequest &r : sent) {
        EXPECT_EQ(r.method, "PUT");
        EXPECT_EQ(r.target, base + "/agreements/g5/pictures/2");
        EXPECT_EQ(r.header("Content-Type"), std::string("application/octet-stream"));
    }
    EXPECT_EQ(sent[0].body, "\xFF\xD8");
    EXPECT_EQ(sent[1].body, "");
    // The zero length must be stated in a header, not left out because there is no body.
    EXPECT_EQ(sent[1].header("Content-Length"), std::string("0"));
}

} // namespace
