// The riding school's records: what a reply must hold to be read, where a bad value fails it, the level's
// exact texts, and that every key of a record that travels both ways survives a round trip.
#include "core/Coding.h"
#include "subscriptions/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

namespace S = Components::Schemas;

namespace {

using namespace reply_edits;

// Checks the records without a server, on JSON texts alone. Three realistic replies serve as the
// base: a reading check applies one edit to a base text and states either that it still reads or
// the path at which decoding must fail, and the round-trip checks use the same texts again.
// Writing is checked from the other side, by building inputs in code and comparing their JSON. A
// change to a base text therefore reaches several tests, and the edits rely on its keys and on the
// order of its list elements.
const QByteArray subscriptionJson =
    R"({"id":"s7","number":12,"version":3,"accountId":"a9","date":"2024-05-01","age":11,"weight":"38.5",)"
    R"("phone":"0790000000","phone2":"0780000000","price":"150.000","paid":"100","left":"50.000",)"
    R"("level":"intermediate1","notes":"evenings","sessions":[{"date":"2024-05-10","notes":"first"},)"
    R"({"date":"2024-05-12"}],"isFinished":false})";
// The second ride has nothing but its rider, so even the unedited text proves the other ride keys
// optional. It is also the element at index 1 that an edit below aims at.
const QByteArray sheetJson =
    R"({"id":"d3","number":4,"version":1,"date":"2024-05-10","rides":[{"accountId":"a9","horse":"Najm",)"
    R"("coachId":"a2","hour":"16:30","arena":"North"},{"accountId":"a8"}]})";
// There is no text2 here, so its absence is covered whenever this text is read.
const QByteArray agreementJson =
    R"({"id":"g5","number":2,"version":6,"accountId":"a9","date":"2024-04-01","text1":"Riding lessons",)"
    R"("pictures":[1,3]})";

TEST(SubscriptionRecordsTest, ARealisticSubscriptionReadsWhole) {
    const S::SubscriptionView view = api::decodeJson<S::SubscriptionView>(subscriptionJson);
    EXPECT_EQ(view.id, QStringLiteral("s7"));
    EXPECT_EQ(view.age, 11);
    EXPECT_EQ(view.price, QStringLiteral("150.000")); // the server's text, unchanged
    EXPECT_EQ(view.level, S::RiderLevel::intermediate1);
    // Stops the test on a wrong count, because at(1) must not be called on a shorter list.
    ASSERT_EQ(view.sessions.size(), 2);
    // Compared with a session built from its day alone: missing notes must stay unset and not turn
    // into an empty text.
    EXPECT_EQ(view.sessions.at(1), (S::RidingSession{QStringLiteral("2024-05-12")}));
    EXPECT_FALSE(view.isFinished);
}

// In each row the last value is the path where reading must fail, or nullopt where the edited text
// must still read.
TEST(SubscriptionRecordsTest, SubscriptionViewsReadByTheirRules) {
    // The bounds are those of a signed 32-bit integer: 2147483647 reads, while 2147483648 must
    // fail and not wrap round to a negative age. It is written as a double because it does not fit
    // an int. A fraction such as 12.5 is refused and not rounded. Amounts and weights are texts,
    // so the number 150 fails where "150.000" reads. The phone is required while phone2 may be
    // null, and an unknown key is ignored. Without an index, inside() edits the first element,
    // hence sessions[0].date.
    expectReading<S::SubscriptionView>(
        subscriptionJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"no notes, phone2 null", both(drop("notes"), set("phone2", QJsonValue::Null)), std::nullopt},
            {"age null", set("age", QJsonValue::Null), std::nullopt},
            {"largest age", set("age", 2147483647), std::nullopt},
            {"no sessions yet", set("sessions", QJsonArray()), std::nullopt},
            {"an unknown key", set("companyId", QStringLiteral("c1")), std::nullopt},
            {"a session without notes", inside("sessions", drop("notes")), std::nullopt},
            {"no left", drop("left"), QStringLiteral("left")},
            {"phone null", set("phone", QJsonValue::Null), QStringLiteral("phone")},
            {"no phone", drop("phone"), QStringLiteral("phone")},
            {"no sessions", drop("sessions"), QStringLiteral("sessions")},
            {"price as a number", set("price", 150), QStringLiteral("price")},
            {"weight as a number", set("weight", 38.5), QStringLiteral("weight")},
            {"age past 32 bits", set("age", 2147483648.0), QStringLiteral("age")},
            {"age a fraction", set("age", 12.5), QStringLiteral("age")},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"level with a capital", set("level", QStringLiteral("Advanced")), QStringLiteral("level")},
            {"level unknown", set("level", QStringLiteral("expert")), QStringLiteral("level")},
            {"finished as text", set("isFinished", QStringLiteral("false")), QStringLiteral("isFinished")},
            {"a session without its day", inside("sessions", drop("date")),
             QStringLiteral("sessions[0].date")},
        });
    // An input update fails as a whole when its subscription lacks its day.
    try {
        // A try block and not EXPECT_THROW, because the path inside the exception is what gets
        // checked.
        api::decodeJson<S::SubscriptionUpdate>(R"({"version":1,"subscription":{"accountId":"a9"}})");
        // Reached only if decoding did not throw; without it such a run would pass unnoticed.
        ADD_FAILURE() << "an update without its day read";
    } catch (const api::DecodingError &e) {
        // The path starts at the outermost record, so the key that holds the nested one comes
        // first.
        EXPECT_EQ(e.path, QStringLiteral("subscription.date"));
    }
}

TEST(SubscriptionRecordsTest, SheetsAndAgreementsReadByTheirRules) {
    // An empty list of rides is a valid sheet, but a missing or null list is not. The index passed
    // to inside() comes back in the path: removing the rider of element 1 must be reported as
    // rides[1].accountId, not merely as rides.
    expectReading<S::DailySheetView>(
        sheetJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"no rides", set("rides", QJsonArray()), std::nullopt},
            {"a ride whose horse is null", inside("rides", set("horse", QJsonValue::Null)), std::nullopt},
            {"rides missing", drop("rides"), QStringLiteral("rides")},
            {"rides null", set("rides", QJsonValue::Null), QStringLiteral("rides")},
            {"a ride without its rider", inside("rides", drop("accountId"), 1),
             QStringLiteral("rides[1].accountId")},
            {"an hour as a number", inside("rides", set("hour", 16)), QStringLiteral("rides[0].hour")},
        });
    // The number in the path is the position in the list and not the picture's own number: in [1,
    // 2147483648] the second value fails, at pictures[1]. The text "1" is not converted to a
    // number and fails at pictures[0].
    expectReading<S::AgreementView>(
        agreementJson, {
                           {"as it is", asItIs(), std::nullopt},
                           {"text1 null, no text2", set("text1", QJsonValue::Null), std::nullopt},
                           {"no pictures", set("pictures", QJsonArray()), std::nullopt},
                           {"pictures missing", drop("pictures"), QStringLiteral("pictures")},
                           {"pictures null", set("pictures", QJsonValue::Null), QStringLiteral("pictures")},
                           {"a picture past 32 bits", set("pictures", QJsonArray{1, 2147483648.0}),
                            QStringLiteral("pictures[1]")},
                           {"a picture as text", set("pictures", QJsonArray{QStringLiteral("1")}),
                            QStringLiteral("pictures[0]")},
                           {"no version", drop("version"), QStringLiteral("version")},
                       });
    // Both lists may be empty, but neither may be left out.
    expectReading<S::DailyWords>(
        R"({"horses":["Najm"],"arenas":["North"]})",
        {
            {"as it is", asItIs(), std::nullopt},
            {"no suggestions", both(set("horses", QJsonArray()), set("arenas", QJsonArray())), std::nullopt},
            {"no arenas", drop("arenas"), QStringLiteral("arenas")},
            {"a horse as a number", set("horses", QJsonArray{7}), QStringLiteral("horses[0]")},
        });
}

TEST(SubscriptionRecordsTest, InputsWriteOnlyWhatTheyHold) {
    // Holds the JSON already written and the text it should equal.
    struct Case {
        const char *name;
        QJsonValue written;
        const char *expected;
    };
    // Only the two required values are given, so each optional key must be missing from the
    // result.
    const S::SubscriptionInput bare{QStringLiteral("a9"), QStringLiteral("2024-05-01")};
    // Differs from bare in one point, a list that is set but empty. Unset leaves the key out;
    // empty writes "sessions":[].
    S::SubscriptionInput noSessions = bare;
    noSessions.sessions = QList<S::RidingSession>();
    // What counts is whether a value is set, not whether it is empty or zero. Version 0 is written
    // as "version":0, and a first text set to QString() is written as "text1":"", while the unset
    // text2 does not appear.
    const std::vector<Case> cases = {
        {"bare subscription", api::toJson(bare), R"({"accountId":"a9","date":"2024-05-01"})"},
        {"an empty list of sessions", api::toJson(noSessions),
         R"({"accountId":"a9","date":"2024-05-01","sessions":[]})"},
        {"session without notes", api::toJson(S::RidingSession{QStringLiteral("2024-05-10")}),
         R"({"date":"2024-05-10"})"},
        {"update nests the input", api::toJson(S::SubscriptionUpdate{0, bare}),
         R"({"version":0,"subscription":{"accountId":"a9","date":"2024-05-01"}})"},
        {"bare sheet", api::toJson(S::DailySheetInput{QStringLiteral("2024-05-10")}),
         R"({"date":"2024-05-10"})"},
        {"sheet with no rides",
         api::toJson(S::DailySheetInput{QStringLiteral("2024-05-10"), QList<S::DailyRideInput>()}),
         R"({"date":"2024-05-10","rides":[]})"},
        {"ride with only its rider", api::toJson(S::DailyRideInput{QStringLiteral("a9")}),
         R"({"accountId":"a9"})"},
        {"agreement with an empty first text",
         api::toJson(S::AgreementInput{QStringLiteral("a9"), QStringLiteral("2024-04-01"), QString()}),
         R"({"accountId":"a9","date":"2024-04-01","text1":""})"},
        {"agreement update",
         api::toJson(S::AgreementUpdate{6, {QStringLiteral("a9"), QStringLiteral("2024-04-01")}}),
         R"({"version":6,"agreement":{"accountId":"a9","date":"2024-04-01"}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as objects, so the order of keys does not matter. A value that is not an object
        // would turn into an empty one here, and still fail, since each expected text has at least
        // one key.
        EXPECT_EQ(c.written.toObject(), object(c.expected));
    }
}

TEST(SubscriptionRecordsTest, TheLevelAndTheStepTravelAsTheirExactNames) {
    // Collected from allCases and joined, so one comparison covers the names, their order and
    // their number.
    QStringList levels;
    for (const S::RiderLevel level : api::allCases<S::RiderLevel>())
        levels.append(api::wire(level));
    EXPECT_EQ(levels.join(QLatin1Char(',')),
              QStringLiteral("beginner1,beginner2,intermediate1,intermediate2,advanced"));
    EXPECT_EQ(api::fromWire<S::RiderLevel>(u"advanced"), S::RiderLevel::advanced);
    // A capital letter is enough to refuse a name.
    EXPECT_EQ(api::fromWire<S::RiderLevel>(u"Advanced"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::SubscriptionStep>(u"previous"), S::SubscriptionStep::previous);
    // Neither a shortened name nor, below, an empty text falls back to some step.
    EXPECT_EQ(api::fromWire<S::SubscriptionStep>(u"prev"), std::nullopt);
    EXPECT_EQ(api::fromWire<S::SubscriptionStep>(u""), std::nullopt);
}

// Every key a record has on the wire, written out in full: a misspelt key or a wrong type loses the value.
TEST(SubscriptionRecordsTest, EveryKeySurvivesARoundTrip) {
    // Each optional key is filled here, down to the notes of a session, because a key missing from
    // the text would go unchecked.
    expectRoundTrip<S::SubscriptionInput>(
        R"({"accountId":"a9","date":"2024-05-01","age":11,"weight":"38.5","phone":"079","phone2":"078",)"
        R"("price":"150","paid":"100","level":"beginner2","notes":"n","sessions":[{"date":"2024-05-10",)"
        R"("notes":"first"}]})");
    // The nested subscription is kept to its minimum, as its keys are covered above; this one is
    // about version and subscription.
    expectRoundTrip<S::SubscriptionUpdate>(
        R"({"version":3,"subscription":{"accountId":"a9","date":"2024-05-01"}})");
    // One of its sessions has notes and the other has none, so both forms pass through.
    expectRoundTrip<S::SubscriptionView>(subscriptionJson);
    expectRoundTrip<S::DailySheetInput>(
        R"({"date":"2024-05-10","rides":[{"accountId":"a9","horse":"Najm","coachId":"a2","hour":"16:30",)"
        R"("arena":"North"}]})");
    // Version 0 has to survive as well, and not be taken for a missing value.
    expectRoundTrip<S::DailySheetUpdate>(R"({"version":0,"sheet":{"date":"2024-05-10"}})");
    expectRoundTrip<S::DailySheetView>(sheetJson);
    expectRoundTrip<S::DailyWords>(R"({"horses":["Najm","Barq"],"arenas":["North"]})");
    expectRoundTrip<S::AgreementInput>(
        R"({"accountId":"a9","date":"2024-04-01","text1":"one","text2":"two"})");
    // Here text2 is present without text1, so neither text depends on the other.
    expectRoundTrip<S::AgreementUpdate>(
        R"({"version":6,"agreement":{"accountId":"a9","date":"2024-04-01","text2":"two"}})");
    expectRoundTrip<S::AgreementView>(agreementJson);
}

} // namespace
