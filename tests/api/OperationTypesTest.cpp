// The typed shape of operations: content types, Accept lists, output cases and their accessors.
#include "auth/Operations.h"
#include "core/Operation.h"
#include "support/Printing.h"

#include <QSet>

#include <gtest/gtest.h>

namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

using JsonTypes = Ops::Login::AcceptableContentType;
using FileTypes = api::AcceptableContentType<api::ContentSet::files>;
using BinaryTypes = api::AcceptableContentType<api::ContentSet::binary>;

TEST(OperationTypes, ContentTypesFromText) {
    // Named types are matched without regard to letter case.
    EXPECT_EQ(JsonTypes::fromRawValue(QStringLiteral("APPLICATION/JSON")), JsonTypes::json());
    // Parameters are not stripped before matching. The charset suffix makes this text differ from
    // application/json, so it becomes `other` and keeps its whole text as the raw value.
    const auto withCharset = JsonTypes::fromRawValue(QStringLiteral("application/json; charset=utf-8"));
    EXPECT_TRUE(withCharset.isOther());
    EXPECT_EQ(withCharset.rawValue(), QStringLiteral("application/json; charset=utf-8"));
    EXPECT_EQ(JsonTypes::fromRawValue(QString()).rawValue(), QString());
    EXPECT_EQ(FileTypes::fromRawValue(QStringLiteral("Text/Csv")), FileTypes::csv());
    // A match gives the named case with its own spelling, so the caller's "Text/Csv" is lost and
    // "text/csv" comes back. `other` keeps the text exactly as given, which is why the next two
    // checks differ from this one.
    EXPECT_EQ(FileTypes::fromRawValue(QStringLiteral("Text/Csv")).rawValue(), QStringLiteral("text/csv"));
    EXPECT_EQ(FileTypes::other(QStringLiteral("Text/Csv")).rawValue(), QStringLiteral("Text/Csv"));
    EXPECT_NE(FileTypes::other(QStringLiteral("Text/Csv")), FileTypes::csv());
    // Equality follows the exact raw text: `other` built from the named spelling equals the named
    // case, while "Text/Csv" above does not equal csv().
    EXPECT_EQ(JsonTypes::other(QStringLiteral("application/json")), JsonTypes::json());
    // A type without a named case in this operation's set is `other`.
    EXPECT_TRUE(JsonTypes::fromRawValue(QStringLiteral("text/csv")).isOther());

    EXPECT_EQ(JsonTypes::allCases(), QList<JsonTypes>{JsonTypes::json()});
    // QList compares element by element, so the order counts here as well as the members. It is
    // the order in which the Accept texts below list the same types.
    const QList<FileTypes> fileCases{
        FileTypes::json(), FileTypes::pdf(),
        FileTypes::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet(), FileTypes::csv()};
    EXPECT_EQ(FileTypes::allCases(), fileCases);
    EXPECT_EQ(BinaryTypes::allCases(), (QList<BinaryTypes>{BinaryTypes::json(), BinaryTypes::binary()}));
}

TEST(OperationTypes, DefaultHeadersHoldEveryContentTypeAtFullQuality) {
    const Ops::Login::Input::Headers headers;
    ASSERT_EQ(headers.accept.size(), 1);
    // Quality is a whole number where 1000 stands for full; 999 is already a different header. At
    // full quality the Accept text carries no q parameter, as the joined lists below show.
    EXPECT_EQ(headers, (Ops::Login::Input::Headers{{{JsonTypes::json(), 1000}}}));
    EXPECT_NE(headers, (Ops::Login::Input::Headers{{{JsonTypes::json(), 999}}}));
    EXPECT_EQ(api::Headers<api::ContentSet::files>{}.acceptHeader(),
              "application/json, application/pdf, "
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, text/csv");
    EXPECT_EQ(api::Headers<api::ContentSet::binary>{}.acceptHeader(),
              "application/json, application/octet-stream");
}

TEST(OperationTypes, CaseAccessorsThrowNamingTheExpectedCase) {
    // Status 201 has no named case in the login output, so it is carried as undocumented with its
    // number.
    const Ops::Login::Output undocumented(api::UndocumentedCase{201, {}});
    try {
        (void)undocumented.ok();
        // Without this line a call that returned normally would leave the catch block unvisited
        // and the test would pass.
        ADD_FAILURE() << "ok() returned";
    } catch (const api::UnexpectedResponseStatus &e) {
        EXPECT_EQ(e.expectedStatus, QStringLiteral("ok"));
        EXPECT_EQ(e.receivedCase, QStringLiteral("undocumented"));
        EXPECT_TRUE(e.response.has_value());
    }
    const Ops::Login::Output ok(Ops::Login::Output::Ok{{S::LoginResult{}}});
    EXPECT_THROW((void)ok.badRequest(), api::UnexpectedResponseStatus);
    EXPECT_NO_THROW((void)ok.ok());

    const auto noContent = Ops::Logout::Output::makeNoContent();
    EXPECT_NO_THROW((void)noContent.noContent());
    // The factory and the explicit wrapping of NoContentCase must give equal values.
    EXPECT_EQ(noContent, Ops::Logout::Output(api::NoContentCase{}));
    try {
        (void)Ops::Logout::Output(api::UndocumentedCase{200, {}}).noContent();
    } catch (const api::UnexpectedResponseStatus &e) {
        EXPECT_EQ(e.expectedStatus, QStringLiteral("noContent"));
    }
}

TEST(OperationTypes, StreamsCompareByIdentity) {
    // Both streams hold the same four bytes, so a comparison by content would call them equal and
    // fail the first inequality below.
    const api::ByteStream a = api::ByteStream::fromData("same");
    const api::ByteStream b = api::ByteStream::fromData("same");
    EXPECT_EQ((api::UndocumentedCase{500, {}}), (api::UndocumentedCase{500, {}}));
    EXPECT_NE((api::UndocumentedCase{500, {{}, a}}), (api::UndocumentedCase{500, {{}, b}}));
    EXPECT_EQ((api::UndocumentedCase{500, {{}, a}}), (api::UndocumentedCase{500, {{}, a}}));
    // A payload with a stream also differs from one without, so both sides must hold the same
    // stream or both hold none.
    EXPECT_NE((api::UndocumentedCase{500, {{}, a}}), (api::UndocumentedCase{500, {{}, std::nullopt}}));

    const api::FileBody csv(api::FileBody::Kind::csv, a);
    EXPECT_EQ(csv.csv(), a);
    try {
        (void)csv.pdf();
        ADD_FAILURE() << "pdf() returned";
    } catch (const api::UnexpectedResponseBody &e) {
        // The exception names the content type that was asked for, here pdf, not the csv that the
        // body holds.
        EXPECT_EQ(e.expectedContentType, QStringLiteral("application/pdf"));
    }
}

} // namespace

namespace {

TEST(OperationTypes, EqualInputsAndOutputsHashAlike) {
    const Ops::ResetUserPassword::Input a{.path = {QStringLiteral("u1")}, .body = {{QStringLiteral("pw")}}};
    Ops::ResetUserPassword::Input b = a;
    EXPECT_EQ(a, b);
    // The seed is fixed at 0 on both sides because hashes are comparable only under one seed. For
    // unequal values the test asserts inequality alone, since different values may share a hash.
    EXPECT_EQ(qHash(a, 0), qHash(b, 0));
    b.path.userId = QStringLiteral("u2");
    EXPECT_NE(a, b);

    const Ops::Login::Output notFound(
        Ops::Login::Output::NotFound{{S::ApiError{QStringLiteral("notFound"), {}}}});
    const Ops::Login::Output same(
        Ops::Login::Output::NotFound{{S::ApiError{QStringLiteral("notFound"), {}}}});
    // The error inside is identical to the one in notFound, so the case alone sets the two outputs
    // apart.
    const Ops::Login::Output conflict(
        Ops::Login::Output::Conflict{{S::ApiError{QStringLiteral("notFound"), {}}}});
    EXPECT_EQ(qHash(notFound, 0), qHash(same, 0));
    EXPECT_NE(notFound, conflict);
    // QSet relies on qHash and equality together: `same` falls onto `notFound` and `conflict`
    // stays, so three values leave two.
    const QSet<Ops::Login::Output> outputs{notFound, same, conflict};
    EXPECT_EQ(outputs.size(), 2);
}

} // namespace
