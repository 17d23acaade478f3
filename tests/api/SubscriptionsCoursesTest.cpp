// The riding school's agreements, pictures, courses and reports over the loopback server: the request each
// operation sends and the case each reply becomes; then the picture cases, the report kind in the path, and
// the courses' records.
#include "api/SubscriptionsRows.h"

using namespace subscriptions_testing;

namespace {

// Covers three things in turn: which content types a picture or file reply may have, how course
// records and report kinds are read and written, and the request and case of each remaining
// operation. The operation tests queue a scripted reply before each call, because the server
// answers from that queue. A reply can end as a named case or as a failed call, and the tests keep
// these apart: a wrong content type is a failure, while an unexpected status is the case
// "undocumented".
TEST_F(SubscriptionsOperationsTest, APictureIsOctetsAndAFileOneOfTheThreeTypes) {
    // One input serves both downloads, so only the reply differs between them.
    const Ops::AgreementPicture::Input download{.path = picture};
    // The status is a good 200, yet JSON is not an accepted type for a picture, so the call must
    // fail and give no case.
    server.enqueue(ScriptedReply::file("application/json", "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::agreementPicture, download)));

    ScriptedReply untyped = ScriptedReply::file("application/octet-stream", "\xFF\xD8");
    // Takes the content type away altogether. A missing type must be read as plain octets, unlike
    // a wrong one, which was refused above.
    untyped.contentType.reset();
    server.enqueue(untyped);
    const auto output = run(outputOf(client(), &api::Client::agreementPicture, download));
    // The output has to exist and be the success case; that the call did not fail is not enough.
    EXPECT_EQ(output.caseName(), QStringLiteral("ok"));

    // A printed sheet follows the same rule as the picture: a JSON body under status 200 is
    // refused.
    const Ops::PrintDailySheet::Input print{.path = sheet, .query = {.language = S::FileLanguage::ar}};
    server.enqueue(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::printDailySheet, print)));
}

using namespace reply_edits;

// A plain TEST without the fixture, since nothing here is sent.
TEST(CourseRecordsTest, CoursesReadByTheirRulesAndTheReportKindByItsExactName) {
    // The shared text is a std::string and the decoder reads a QByteArray, hence the conversion. A
    // course has no version, so that key is an unknown one and is ignored, while the name must be
    // a text.
    expectReading<S::CourseView>(QByteArray::fromStdString(courseJson),
                                 {
                                     {"as it is", asItIs(), std::nullopt},
                                     {"notes null", set("notes", QJsonValue::Null), std::nullopt},
                                     {"an unknown key", set("version", 2), std::nullopt},
                                     {"no id", drop("id"), QStringLiteral("id")},
                                     {"name as a number", set("name", 1), QStringLiteral("name")},
                                 });
    // Only the name is given, so no notes key may be written.
    EXPECT_EQ(api::toJson(S::CourseInput{QStringLiteral("Jumping")}).toObject(),
              object(R"({"name":"Jumping"})"));
    // These names appear in the address of a report as well as in JSON, which makes their exact
    // spelling part of the request.
    EXPECT_EQ(wires<S::SubscriptionReport>(), QStringLiteral("subscriptions,dailySheets,agreements"));
    // Neither a capital first letter nor a hyphenated spelling is accepted for dailySheets.
    EXPECT_EQ(api::fromWire<S::SubscriptionReport>(u"DailySheets"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::SubscriptionReport>(u"daily-sheets"), std::nullopt);
    // The raw string includes the quotation marks, so this is a JSON document made of a single
    // text. The unknown name that gave an empty result above throws here.
    EXPECT_THROW(api::decodeJson<S::SubscriptionReport>(R"("daily-sheets")"), api::DecodingError);
}

TEST_F(SubscriptionsOperationsTest,
       EveryAgreementPictureCourseAndReportOperationSendsItsRequestAndReadsItsReply) {
    // The starting identifier is not ASCII. It is sent as the percent-encoded bytes of its UTF-8
    // form, so "é" becomes %C3%A9, in the query just as in the paths of the calls below.
    const Call stepAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::stepAgreement,
                      Ops::StepAgreement::Input{
                          .path = company, .query = {S::SubscriptionStep::previous, QStringLiteral("é")}});
    };
    const Call getAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::getAgreement, Ops::GetAgreement::Input{.path = agreement});
    };
    // The version comes first and the agreement second; the row wraps agreementBody in the same
    // way, with "version":6 in front.
    const Call updateAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::updateAgreement,
                      Ops::UpdateAgreement::Input{.path = agreement, .body = {{6, agreementInput}}});
    };
    const Call deleteAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::deleteAgreement, Ops::DeleteAgreement::Input{.path = agreement});
    };
    const Call createAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::createAgreement,
                      Ops::CreateAgreement::Input{.path = company, .body = {agreementInput}});
    };
    const Call getPicture = [](api::Client c) {
        return caseOf(c, &api::Client::agreementPicture, Ops::AgreementPicture::Input{.path = picture});
    };
    // The picture goes up as raw bytes and not as JSON, so its row names the bytes through
    // uploading.
    const Call savePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveAgreementPicture,
                      Ops::SaveAgreementPicture::Input{.path = picture, .body = {bytes("\xFF\xD8")}});
    };
    // Removing is the same operation as saving, with an empty body. The request must still be a
    // PUT to the picture's address, and its row expects zero bytes.
    const Call removePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveAgreementPicture,
                      Ops::SaveAgreementPicture::Input{.path = picture, .body = {bytes("")}});
    };
    const Call courses = [](api::Client c) {
        return caseOf(c, &api::Client::listCourses, Ops::ListCourses::Input{.path = company});
    };
    const Call createCourse = [](api::Client c) {
        return caseOf(c, &api::Client::createCourse,
                      Ops::CreateCourse::Input{.path = company, .body = {courseInput}});
    };
    const Call coursesFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::coursesFile,
            Ops::CoursesFile::Input{.path = company, .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    // The flag is set to false and must be sent as checkOnly=false; a false value is not the same
    // as an unset one.
    const Call importCourses = [](api::Client c) {
        return caseOf(c, &api::Client::importCourses,
                      Ops::ImportCourses::Input{.path = company, .query = {false}, .body = {bytes("PK")}});
    };
    const Call updateCourse = [](api::Client c) {
        return caseOf(c, &api::Client::updateCourse,
                      Ops::UpdateCourse::Input{.path = course, .body = {courseInput}});
    };
    const Call deleteCourse = [](api::Client c) {
        return caseOf(c, &api::Client::deleteCourse, Ops::DeleteCourse::Input{.path = course});
    };
    // The report kind is part of the path, so the path is built here from the company's two
    // identifiers and the kind. The filter sets the level and showFinished only: the false is
    // sent, and the unset dates and account are not.
    const Call report = [](api::Client c) {
        return caseOf(
            c, &api::Client::subscriptionReport,
            Ops::SubscriptionReport::Input{
                .path = {company.workspaceId, company.companyId, S::SubscriptionReport::dailySheets},
                .query = {{.level = S::RiderLevel::intermediate2, .showFinished = false},
                          S::FileLanguage::ar}});
    };
    // The filter is given by position, as first day, last day and account, and is sent ahead of
    // the format and the language.
    const Call reportFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::subscriptionReportFile,
            Ops::SubscriptionReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::SubscriptionReport::agreements},
                .query = {{QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("a9")},
                          S::ReportFormat::pdf,
                          S::FileLanguage::en}});
    };
    // For the deletes and the picture saves a 204 is the expected answer and reads as "noContent".
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply agreementReply = ScriptedReply::json(200, agreementJson);
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    // A missing picture reads as "notFound" whether the 404 has no body or a JSON error, so the
    // body is not needed to tell the case. A 500 has a case of its own, "internalServerError", but
    // a 418 has none and becomes "undocumented", as does a 200 to a picture save, which should be
    // answered by 204. The course list is courseJson wrapped in brackets, an array of one. The "?"
    // in the course identifier travels as %3F, and the report file served as text/csv reads as
    // "ok" although pdf was asked for.
    checkOperations({
        row("step agreement", stepAgreement, "GET", "/agreements/step?go=previous&from=%C3%A9", std::nullopt,
            agreementReply, "ok"),
        row("get agreement", getAgreement, "GET", "/agreements/%C3%A9", std::nullopt, agreementReply, "ok"),
        row("get agreement not found", getAgreement, "GET", "/agreements/%C3%A9", std::nullopt,
            ScriptedReply::error(404, "agreement.notFound"), "notFound"),
        row("update agreement", updateAgreement, "PUT", "/agreements/%C3%A9",
            R"({"version":6,"agreement":)" + agreementBody + "}", agreementReply, "ok"),
        row("delete agreement", deleteAgreement, "DELETE", "/agreements/%C3%A9", std::nullopt, none,
            "noContent"),
        row("create agreement", createAgreement, "POST", "/agreements", agreementBody, agreementReply, "ok"),
        accepting(row("picture", getPicture, "GET", "/agreements/%C3%A9/pictures/3", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "\xFF\xD8"), "ok"),
                  pictureAccept),
        accepting(row("no picture", getPicture, "GET", "/agreements/%C3%A9/pictures/3", std::nullopt,
                      ScriptedReply::empty(404), "notFound"),
                  pictureAccept),
        accepting(row("no picture, said in JSON", getPicture, "GET", "/agreements/%C3%A9/pictures/3",
                      std::nullopt, ScriptedReply::error(404, "picture.notFound"), "notFound"),
                  pictureAccept),
        accepting(row("picture failing", getPicture, "GET", "/agreements/%C3%A9/pictures/3", std::nullopt,
                      ScriptedReply::error(500, "server.error"), "internalServerError"),
                  pictureAccept),
        uploading(row("save picture", savePicture, "PUT", "/agreements/%C3%A9/pictures/3", std::nullopt, none,
                      "noContent"),
                  "\xFF\xD8"),
        uploading(row("remove picture", removePicture, "PUT", "/agreements/%C3%A9/pictures/3", std::nullopt,
                      none, "noContent"),
                  ""),
        uploading(row("save picture answered 200", savePicture, "PUT", "/agreements/%C3%A9/pictures/3",
                      std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
                  "\xFF\xD8"),
        row("courses", courses, "GET", "/courses", std::nullopt,
            ScriptedReply::json(200, "[" + courseJson + "]"), "ok"),
        row("create course", createCourse, "POST", "/courses", courseBody,
            ScriptedReply::json(200, courseJson), "ok"),
        accepting(row("courses file", coursesFile, "GET", "/courses/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        uploading(row("import courses", importCourses, "POST", "/courses/import?checkOnly=false",
                      std::nullopt, imported, "ok"),
                  "PK"),
        row("update course", updateCourse, "PUT", "/courses/k%3F1", courseBody,
            ScriptedReply::json(200, courseJson), "ok"),
        row("delete course", deleteCourse, "DELETE", "/courses/k%3F1", std::nullopt, none, "noContent"),
        row("delete course answered 418", deleteCourse, "DELETE", "/courses/k%3F1", std::nullopt,
            ScriptedReply::error(418, "teapot"), "undocumented"),
        row("report", report, "GET",
            "/subscription-reports/dailySheets?level=intermediate2&showFinished=false"
            "&language=ar",
            std::nullopt, ScriptedReply::json(200, tableJson), "ok"),
        accepting(row("report file", reportFile, "GET",
                      "/subscription-reports/agreements/file?from=2024-01-01&to=2024-12-31&accountId=a9"
                      "&format=pdf&language=en",
                      std::nullopt, ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
    });
}

} // namespace
