// Riding school operations: subscriptions, daily sheets and agreements (step, read, create, change,
// delete, print), agreement pictures both ways, courses with their file and import, and the subscription
// reports as a table and as a file.
//
// Files and pictures are handed over unread; the books collect them under their limits.
#pragma once

#include "accounts/Operations.h"
#include "core/Operation.h"
#include "journals/Operations.h"
#include "records/ReportFiles.h"
#include "subscriptions/Records.h"

namespace api::subscriptions {
// The largest agreement picture read or sent: 4 MiB.
inline constexpr qint64 agreementPictureMaxBytes = 4'194'304;
} // namespace api::subscriptions

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Names one saved subscription for reading, changing, deleting and printing. Stepping and creating
// take CompanyPath instead, as no subscription id is known or needed there.
struct SubscriptionPath {
    QString workspaceId;
    QString companyId;
    QString subscriptionId;
    // The three fields stand in the order of the three "{}" places in the paths. All are QString,
    // so swapping two of them would still compile but address something else.
    API_FIELDS(SubscriptionPath, workspaceId, companyId, subscriptionId)
};

// Has the shape of SubscriptionPath but is a type of its own, so a filled subscription path can't
// be handed to a daily sheet operation by mistake.
struct DailySheetPath {
    QString workspaceId;
    QString companyId;
    QString sheetId;
    API_FIELDS(DailySheetPath, workspaceId, companyId, sheetId)
};

// Addresses the agreement itself; its pictures need the fourth part that AgreementPicturePath
// adds. Reading, changing and deleting share this type and one address, and differ in the HTTP
// method and the body.
struct AgreementPath {
    QString workspaceId;
    QString companyId;
    QString agreementId;
    API_FIELDS(AgreementPath, workspaceId, companyId, agreementId)
};

// Used for reading a picture and for saving one: both go to the same address, by GET and by PUT.
// The picture is named by its agreement and its number together, so the number alone identifies
// nothing.
struct AgreementPicturePath {
    QString workspaceId;
    QString companyId;
    QString agreementId;
    // Fills the last "{}" of the path, so number 2 ends the address in "pictures/2". The 0 is only
    // a defined starting value; set the number before each use.
    qint32 number = 0;
    API_FIELDS(AgreementPicturePath, workspaceId, companyId, agreementId, number)
};

// Needed only for changing and deleting a course. Courses are read as one whole list through
// CompanyPath, and creating or changing a course returns its CourseView.
struct CoursePath {
    QString workspaceId;
    QString companyId;
    QString courseId;
    API_FIELDS(CoursePath, workspaceId, companyId, courseId)
};

// The table and the file of a report share this type; their addresses differ only by the closing
// "/file". The choice of report is thus part of the path, while the criteria and the language
// travel in the query.
struct SubscriptionReportPath {
    QString workspaceId;
    QString companyId;
    // An enum in a path place, where the other path types hold an id or a number. The S:: prefix
    // matters to the reader: it names the choice of report, not the operation SubscriptionReport
    // declared further down.
    S::SubscriptionReport report{};
    API_FIELDS(SubscriptionReportPath, workspaceId, companyId, report)
};

// Subscriptions, daily sheets and agreements step alike; `from` is left out while nothing is saved.
struct SubscriptionStepQuery {
    // The reply to a step is the same full view that reading by id returns, so the record stepped
    // to can be shown without a second request.
    S::SubscriptionStep go{};
    // The query doesn't say which kind of record is meant; only the operation it is passed to
    // does. A value taken from an agreement therefore belongs with StepAgreement, not with the
    // steps of subscriptions or daily sheets.
    std::optional<QString> from = std::nullopt;
    API_FIELDS(SubscriptionStepQuery, go, from)
};

using SubscriptionsFileQuery = JournalFileQuery;
using CoursesFileQuery = JournalFileQuery;
using ImportSubscriptionsQuery = ChartImportQuery;
using ImportCoursesQuery = ChartImportQuery;
// No format: the server picks the page's file type and the reply names it.
using PrintSubscriptionQuery = OpeningSheetQuery;

// One ride's line, counted from 1, or the whole sheet.
struct PrintDailySheetQuery {
    std::optional<qint32> line = std::nullopt;
    S::FileLanguage language{};
    API_FIELDS(PrintDailySheetQuery, line, language)
};

// Kept apart from the language so that the table's query and the file's query can both be built
// around the same criteria. A criterion added here reaches both, and needs its place in API_FIELDS
// as well.
struct SubscriptionReportCriteria {
    // Each end of the period is optional by itself, so a report can be asked for with only a start
    // or only an end.
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> accountId = std::nullopt;
    // Optional because RiderLevel{} would already be some value of the enum; only absence can say
    // that no level was chosen.
    std::optional<S::RiderLevel> level = std::nullopt;
    // Absent and false are different states. Take care when testing it: `if (showFinished)` asks
    // whether a value is held, so it is true for a held false; use value_or(false) to read the
    // flag itself.
    std::optional<bool> showFinished = std::nullopt;
    API_FIELDS(SubscriptionReportCriteria, from, to, accountId, level, showFinished)
};

// The query of the table, which comes back as JSON and so needs a language but no file format. The
// file operation takes the ReportFileQuery form below instead.
struct SubscriptionReportQuery {
    SubscriptionReportCriteria criteria{};
    S::FileLanguage language{};
    // Criteria come before the language, the same order as in StockReportFileQuery, where the
    // selection also precedes the language. With only `from` set, the members that hold something
    // to send are `from` and then the language.
    API_FIELDS(SubscriptionReportQuery, criteria, language)
};

using SubscriptionReportFileQuery = ReportFileQuery<SubscriptionReportCriteria>;

} // namespace Operations

// Subscriptions
API_OPERATION(StepSubscription, "stepSubscription", get,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/step", CompanyPath, SubscriptionStepQuery,
              NoBody, JsonOk<S::SubscriptionView>)
API_OPERATION(SubscriptionsFile, "subscriptionsFile", get,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/file", CompanyPath, SubscriptionsFileQuery,
              NoBody, FileOk)
API_OPERATION(ImportSubscriptions, "importSubscriptions", post,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/import", CompanyPath,
              ImportSubscriptionsQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(GetSubscription, "getSubscription", get, "/api/v1/workspaces/{}/companies/{}/subscriptions/{}",
              SubscriptionPath, NoQuery, NoBody, JsonOk<S::SubscriptionView>)
API_OPERATION(UpdateSubscription, "updateSubscription", put,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/{}", SubscriptionPath, NoQuery,
              JsonBody<S::SubscriptionUpdate>, JsonOk<S::SubscriptionView>)
API_OPERATION(DeleteSubscription, "deleteSubscription", delete_,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/{}", SubscriptionPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(PrintSubscription, "printSubscription", get,
              "/api/v1/workspaces/{}/companies/{}/subscriptions/{}/file", SubscriptionPath,
              PrintSubscriptionQuery, NoBody, FileOk)
API_OPERATION(CreateSubscription, "createSubscription", post,
              "/api/v1/workspaces/{}/companies/{}/subscriptions", CompanyPath, NoQuery,
              JsonBody<S::SubscriptionInput>, JsonOk<S::SubscriptionView>)

// Daily sheets
API_OPERATION(StepDailySheet, "stepDailySheet", get, "/api/v1/workspaces/{}/companies/{}/daily-sheets/step",
              CompanyPath, SubscriptionStepQuery, NoBody, JsonOk<S::DailySheetView>)
API_OPERATION(DailySheetWords, "dailySheetWords", get,
              "/api/v1/workspaces/{}/companies/{}/daily-sheets/words", CompanyPath, NoQuery, NoBody,
              JsonOk<S::DailyWords>)
API_OPERATION(GetDailySheet, "getDailySheet", get, "/api/v1/workspaces/{}/companies/{}/daily-sheets/{}",
              DailySheetPath, NoQuery, NoBody, JsonOk<S::DailySheetView>)
API_OPERATION(UpdateDailySheet, "updateDailySheet", put, "/api/v1/workspaces/{}/companies/{}/daily-sheets/{}",
              DailySheetPath, NoQuery, JsonBody<S::DailySheetUpdate>, JsonOk<S::DailySheetView>)
API_OPERATION(DeleteDailySheet, "deleteDailySheet", delete_,
              "/api/v1/workspaces/{}/companies/{}/daily-sheets/{}", DailySheetPath, NoQuery, NoBody,
              NoContentReply)
API_OPERATION(PrintDailySheet, "printDailySheet", get,
              "/api/v1/workspaces/{}/companies/{}/daily-sheets/{}/file", DailySheetPath, PrintDailySheetQuery,
              NoBody, FileOk)
API_OPERATION(CreateDailySheet, "createDailySheet", post, "/api/v1/workspaces/{}/companies/{}/daily-sheets",
              CompanyPath, NoQuery, JsonBody<S::DailySheetInput>, JsonOk<S::DailySheetView>)

// Agreements and their pictures; a missing picture is a 404 without a body.
API_OPERATION(StepAgreement, "stepAgreement", get, "/api/v1/workspaces/{}/companies/{}/agreements/step",
              CompanyPath, SubscriptionStepQuery, NoBody, JsonOk<S::AgreementView>)
API_OPERATION(GetAgreement, "getAgreement", get, "/api/v1/workspaces/{}/companies/{}/agreements/{}",
              AgreementPath, NoQuery, NoBody, JsonOk<S::AgreementView>)
API_OPERATION(UpdateAgreement, "updateAgreement", put, "/api/v1/workspaces/{}/companies/{}/agreements/{}",
              AgreementPath, NoQuery, JsonBody<S::AgreementUpdate>, JsonOk<S::AgreementView>)
API_OPERATION(DeleteAgreement, "deleteAgreement", delete_, "/api/v1/workspaces/{}/companies/{}/agreements/{}",
              AgreementPath, NoQuery, NoBody, NoContentReply)
API_OPERATION(CreateAgreement, "createAgreement", post, "/api/v1/workspaces/{}/companies/{}/agreements",
              CompanyPath, NoQuery, JsonBody<S::AgreementInput>, JsonOk<S::AgreementView>)
API_OPERATION(AgreementPicture, "agreementPicture", get,
              "/api/v1/workspaces/{}/companies/{}/agreements/{}/pictures/{}", AgreementPicturePath, NoQuery,
              NoBody, PictureOk)
// An empty body removes the picture.
API_OPERATION(SaveAgreementPicture, "saveAgreementPicture", put,
              "/api/v1/workspaces/{}/companies/{}/agreements/{}/pictures/{}", AgreementPicturePath, NoQuery,
              BinaryBody, NoContentReply)

// Courses
API_OPERATION(ListCourses, "listCourses", get, "/api/v1/workspaces/{}/companies/{}/courses", CompanyPath,
              NoQuery, NoBody, JsonOk<QList<S::CourseView>>)
API_OPERATION(CreateCourse, "createCourse", post, "/api/v1/workspaces/{}/companies/{}/courses", CompanyPath,
              NoQuery, JsonBody<S::CourseInput>, JsonOk<S::CourseView>)
API_OPERATION(CoursesFile, "coursesFile", get, "/api/v1/workspaces/{}/companies/{}/courses/file", CompanyPath,
              CoursesFileQuery, NoBody, FileOk)
API_OPERATION(ImportCourses, "importCourses", post, "/api/v1/workspaces/{}/companies/{}/courses/import",
              CompanyPath, ImportCoursesQuery, BinaryBody, JsonOk<S::ImportResult>)
API_OPERATION(UpdateCourse, "updateCourse", put, "/api/v1/workspaces/{}/companies/{}/courses/{}", CoursePath,
              NoQuery, JsonBody<S::CourseInput>, JsonOk<S::CourseView>)
API_OPERATION(DeleteCourse, "deleteCourse", delete_, "/api/v1/workspaces/{}/companies/{}/courses/{}",
              CoursePath, NoQuery, NoBody, NoContentReply)

// Reports
API_OPERATION(SubscriptionReport, "subscriptionReport", get,
              "/api/v1/workspaces/{}/companies/{}/subscription-reports/{}", SubscriptionReportPath,
              SubscriptionReportQuery, NoBody, JsonOk<S::TableView>)
API_OPERATION(SubscriptionReportFile, "subscriptionReportFile", get,
              "/api/v1/workspaces/{}/companies/{}/subscription-reports/{}/file", SubscriptionReportPath,
              SubscriptionReportFileQuery, NoBody, FileOk)
