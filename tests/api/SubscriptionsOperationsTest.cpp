// The thirty operations of the riding school over the loopback server: the request each one sends and the
// case each reply becomes; then the picture cases, the optional line of a printed sheet, the report kind
// in the path, and the courses' records.
#include "core/Pipeline.h"
#include "subscriptions/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class SubscriptionsOperationsTest : public ApiFixture {};

using Call = OperationCall;

const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const Ops::SubscriptionPath subscription{company.workspaceId, company.companyId, QStringLiteral("s#7")};
const Ops::DailySheetPath sheet{company.workspaceId, company.companyId, QStringLiteral("d 3")};
const Ops::AgreementPath agreement{company.workspaceId, company.companyId, QStringLiteral("é")};
const Ops::AgreementPicturePath picture{company.workspaceId, company.companyId, QStringLiteral("é"), 3};
const Ops::CoursePath course{company.workspaceId, company.companyId, QStringLiteral("k?1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

const std::string subscriptionJson =
    R"({"id":"s#7","number":12,"version":3,"accountId":"a9","date":"2024-05-01","phone":"079","price":"150",)"
    R"("paid":"100","left":"50","level":"advanced","sessions":[],"isFinished":false})";
const std::string sheetJson = R"({"id":"d 3","number":4,"version":1,"date":"2024-05-10","rides":[]})";
const std::string agreementJson =
    R"({"id":"é","number":2,"version":6,"accountId":"a9","date":"2024-04-01","pictures":[1,3]})";
const std::string courseJson = R"({"id":"k?1","name":"Jumping"})";
const std::string importJson = R"({"saved":true,"rows":1,"new":1,"unchanged":0,"errors":[]})";
const std::string tableJson = R"({"title":"Subscriptions","columns":[],"rows":[]})";

const S::SubscriptionInput subscriptionInput{QStringLiteral("a9"), QStringLiteral("2024-05-01")};
const std::string subscriptionBody = R"({"accountId":"a9","date":"2024-05-01"})";
const S::DailySheetInput sheetInput{QStringLiteral("2024-05-10"),
                                    QList<S::DailyRideInput>{{QStringLiteral("a9")}}};
const std::string sheetBody = R"({"date":"2024-05-10","rides":[{"accountId":"a9"}]})";
const S::AgreementInput agreementInput{QStringLiteral("a9"), QStringLiteral("2024-04-01"), QString()};
const std::string agreementBody = R"({"accountId":"a9","date":"2024-04-01","text1":""})";
const S::CourseInput courseInput{QStringLiteral("Jumping")};
const std::string courseBody = R"({"name":"Jumping"})";
const std::string pictureAccept = "application/json, application/octet-stream";

const RowsUnder row(prefix);

TEST_F(SubscriptionsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Call stepSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::stepSubscription,
                      Ops::StepSubscription::Input{
                          .path = company, .query = {S::SubscriptionStep::next, QStringLiteral("a b/c")}});
    };
    const Call subscriptionsFile = [](api::Client c) {
        return caseOf(c, &api::Client::subscriptionsFile,
                      Ops::SubscriptionsFile::Input{.path = company,
                                                    .query = {S::ReportFormat::xlsx, S::FileLanguage::ar}});
    };
    const Call importSubscriptions = [](api::Client c) {
        return caseOf(
            c, &api::Client::importSubscriptions,
            Ops::ImportSubscriptions::Input{.path = company, .query = {true}, .body = {bytes("PK")}});
    };
    const Call getSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::getSubscription, Ops::GetSubscription::Input{.path = subscription});
    };
    const Call updateSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::updateSubscription,
                      Ops::UpdateSubscription::Input{.path = subscription, .body = {{3, subscriptionInput}}});
    };
    const Call deleteSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::deleteSubscription,
                      Ops::DeleteSubscription::Input{.path = subscription});
    };
    const Call printSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::printSubscription,
                      Ops::PrintSubscription::Input{.path = subscription, .query = {S::FileLanguage::en}});
    };
    const Call createSubscription = [](api::Client c) {
        return caseOf(c, &api::Client::createSubscription,
                      Ops::CreateSubscription::Input{.path = company, .body = {subscriptionInput}});
    };
    const Call stepSheet = [](api::Client c) {
        return caseOf(c, &api::Client::stepDailySheet,
                      Ops::StepDailySheet::Input{.path = company, .query = {S::SubscriptionStep::first}});
    };
    const Call words = [](api::Client c) {
        return caseOf(c, &api::Client::dailySheetWords, Ops::DailySheetWords::Input{.path = company});
    };
    const Call getSheet = [](api::Client c) {
        return caseOf(c, &api::Client::getDailySheet, Ops::GetDailySheet::Input{.path = sheet});
    };
    const Call updateSheet = [](api::Client c) {
        return caseOf(c, &api::Client::updateDailySheet,
                      Ops::UpdateDailySheet::Input{.path = sheet, .body = {{1, sheetInput}}});
    };
    const Call deleteSheet = [](api::Client c) {
        return caseOf(c, &api::Client::deleteDailySheet, Ops::DeleteDailySheet::Input{.path = sheet});
    };
    const Call printSheet = [](api::Client c) {
        return caseOf(c, &api::Client::printDailySheet,
                      Ops::PrintDailySheet::Input{.path = sheet, .query = {2, S::FileLanguage::ar}});
    };
    const Call printWholeSheet = [](api::Client c) {
        return caseOf(c, &api::Client::printDailySheet,
                      Ops::PrintDailySheet::Input{.path = sheet, .query = {.language = S::FileLanguage::en}});
    };
    const Call createSheet = [](api::Client c) {
        return caseOf(c, &api::Client::createDailySheet,
                      Ops::CreateDailySheet::Input{.path = company, .body = {sheetInput}});
    };
    const Call stepAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::stepAgreement,
                      Ops::StepAgreement::Input{
                          .path = company, .query = {S::SubscriptionStep::previous, QStringLiteral("é")}});
    };
    const Call getAgreement = [](api::Client c) {
        return caseOf(c, &api::Client::getAgreement, Ops::GetAgreement::Input{.path = agreement});
    };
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
    const Call savePicture = [](api::Client c) {
        return caseOf(c, &api::Client::saveAgreementPicture,
                      Ops::SaveAgreementPicture::Input{.path = picture, .body = {bytes("\xFF\xD8")}});
    };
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
    const Call report = [](api::Client c) {
        return caseOf(
            c, &api::Client::subscriptionReport,
            Ops::SubscriptionReport::Input{
                .path = {company.workspaceId, company.companyId, S::SubscriptionReport::dailySheets},
                .query = {{.level = S::RiderLevel::intermediate2, .showFinished = false},
                          S::FileLanguage::ar}});
    };
    const Call reportFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::subscriptionReportFile,
            Ops::SubscriptionReportFile::Input{
                .path = {company.workspaceId, company.companyId, S::SubscriptionReport::agreements},
                .query = {{QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"), QStringLiteral("a9")},
                          S::ReportFormat::pdf,
                          S::FileLanguage::en}});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply subscriptionReply = ScriptedReply::json(200, subscriptionJson);
    const ScriptedReply sheetReply = ScriptedReply::json(200, sheetJson);
    const ScriptedReply agreementReply = ScriptedReply::json(200, agreementJson);
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    checkOperations({
        row("step subscription", stepSubscription, "GET", "/subscriptions/step?go=next&from=a%20b%2Fc",
            std::nullopt, subscriptionReply, "ok"),
        accepting(row("subscriptions file", subscriptionsFile, "GET",
                      "/subscriptions/file?format=xlsx&language=ar", std::nullopt,
                      ScriptedReply::file("TEXT/CSV", "a,b"), "ok"),
                  fileAccept),
        uploading(row("import subscriptions", importSubscriptions, "POST",
                      "/subscriptions/import?checkOnly=true", std::nullopt, imported, "ok"),
                  "PK"),
        row("get subscription", getSubscription, "GET", "/subscriptions/s%237", std::nullopt,
            subscriptionReply, "ok"),
        row("update subscription", updateSubscription, "PUT", "/subscriptions/s%237",
            R"({"version":3,"subscription":)" + subscriptionBody + "}", subscriptionReply, "ok"),
        row("delete subscription", deleteSubscription, "DELETE", "/subscriptions/s%237", std::nullopt, none,
            "noContent"),
        row("delete subscription answered 200", deleteSubscription, "DELETE", "/subscriptions/s%237",
            std::nullopt, ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("print subscription", printSubscription, "GET", "/subscriptions/s%237/file?language=en",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        row("create subscription", createSubscription, "POST", "/subscriptions", subscriptionBody,
            subscriptionReply, "ok"),
        row("create subscription answered 201", createSubscription, "POST", "/subscriptions",
            subscriptionBody, ScriptedReply::json(201, subscriptionJson), "undocumented"),
        row("step sheet", stepSheet, "GET", "/daily-sheets/step?go=first", std::nullopt, sheetReply, "ok"),
        row("words", words, "GET", "/daily-sheets/words", std::nullopt,
            ScriptedReply::json(200, R"({"horses":["Najm"],"arenas":[]})"), "ok"),
        row("get sheet", getSheet, "GET", "/daily-sheets/d%203", std::nullopt, sheetReply, "ok"),
        row("get sheet answered 405", getSheet, "GET", "/daily-sheets/d%203", std::nullopt,
            ScriptedReply::error(405, "method"), "undocumented"),
        row("update sheet", updateSheet, "PUT", "/daily-sheets/d%203",
            R"({"version":1,"sheet":)" + sheetBody + "}", sheetReply, "ok"),
        row("delete sheet", deleteSheet, "DELETE", "/daily-sheets/d%203", std::nullopt, none, "noContent"),
        accepting(row("print one ride", printSheet, "GET", "/daily-sheets/d%203/file?line=2&language=ar",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        accepting(row("print the whole sheet", printWholeSheet, "GET", "/daily-sheets/d%203/file?language=en",
                      std::nullopt, pdf, "ok"),
                  fileAccept),
        row("create sheet", createSheet, "POST", "/daily-sheets", sheetBody, sheetReply, "ok"),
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

TEST_F(SubscriptionsOperationsTest, APictureIsOctetsAndAFileOneOfTheThreeTypes) {
    const Ops::AgreementPicture::Input download{.path = picture};
    server.enqueue(ScriptedReply::file("application/json", "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::agreementPicture, download)));

    ScriptedReply untyped = ScriptedReply::file("application/octet-stream", "\xFF\xD8");
    untyped.contentType.reset();
    server.enqueue(untyped);
    const auto output = run(outputOf(client(), &api::Client::agreementPicture, download));
    EXPECT_EQ(output.caseName(), QStringLiteral("ok"));

    const Ops::PrintDailySheet::Input print{.path = sheet, .query = {.language = S::FileLanguage::ar}};
    server.enqueue(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::printDailySheet, print)));
}

using namespace reply_edits;

TEST(CourseRecordsTest, CoursesReadByTheirRulesAndTheReportKindByItsExactName) {
    expectReading<S::CourseView>(QByteArray::fromStdString(courseJson),
                                 {
                                     {"as it is", asItIs(), std::nullopt},
                                     {"notes null", set("notes", QJsonValue::Null), std::nullopt},
                                     {"an unknown key", set("version", 2), std::nullopt},
                                     {"no id", drop("id"), QStringLiteral("id")},
                                     {"name as a number", set("name", 1), QStringLiteral("name")},
                                 });
    EXPECT_EQ(api::toJson(S::CourseInput{QStringLiteral("Jumping")}).toObject(),
              object(R"({"name":"Jumping"})"));
    EXPECT_EQ(wires<S::SubscriptionReport>(), QStringLiteral("subscriptions,dailySheets,agreements"));
    EXPECT_EQ(api::fromWire<S::SubscriptionReport>(u"DailySheets"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::SubscriptionReport>(u"daily-sheets"), std::nullopt);
    EXPECT_THROW(api::decodeJson<S::SubscriptionReport>(R"("daily-sheets")"), api::DecodingError);
}

} // namespace
