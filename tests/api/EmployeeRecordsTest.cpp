// The personnel records: an employee's card with its pay and lists, and staff actions with their details.
// What a reply must hold, where a bad value fails it, the "null" wire texts, and the round trips.
#include "core/Coding.h"
#include "employees/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

namespace S = Components::Schemas;

namespace {

using namespace reply_edits;

// A card with every key, as the server sends a full one.
const QByteArray cardJson =
    R"({"birthDate":"1990-02-03","birthPlace":"Amman","nationality":"JO","gender":"female","religion":"r",)"
    R"("maritalStatus":"married","phone":"06","mobile":"079","nationalNumber":"9901","address":"Street 1",)"
    R"("sectionId":"sec1","jobTitle":"Clerk","hiredOn":"2020-01-01","isPermanent":true,)"
    R"("permanentOn":"2020-07-01","employmentType":"full","hasLeft":false,"leftOn":"2024-01-01",)"
    R"("annualLeave":14,"leaveBalance":-1,"sickLeave":7,"phone1":"061","phone2":"062","fax":"063",)"
    R"("extension":"12","pay":{"salary":"450.000","isDaily":false,"taxNumber":"T1","technicalAllowance":"20",)"
    R"("otherAllowances":"5","hoursPerMonth":208,"hoursPerDay":8,"hourCost":"2.163","bank":"Arab Bank",)"
    R"("accountNumber":"0012","hasSocialSecurity":true,"socialNumber":"S9","insuranceType":"health",)"
    R"("insuranceGrade":"A","insurancePercent":"7.5"},)"
    R"("custody":[{"name":"Laptop","deliveredOn":"2020-01-02","returnedOn":"2024-01-01","notes":"n"}],)"
    R"("certificates":[{"name":"CPA","notes":"2019"}],)"
    R"("qualifications":[{"institute":"UJ","country":"JO","from":"2008-09-01","to":"2012-06-30",)"
    R"("fieldOfStudy":"Accounting","grade":"Good"}],)"
    R"("languages":[{"name":"English","reading":"good","speaking":"fair","writing":"good"}],)"
    R"("pastJobs":[{"companyName":"Old Co","address":"a","phone":"p","jobTitle":"Clerk","from":"2012-07-01",)"
    R"("to":"2019-12-31","salary":"300"}],)"
    R"("knownPeople":[{"name":"Sami","address":"a","phone":"p","work":"teacher","yearsKnown":10}]})";

// cardJson is spliced in, so it has to be defined above this line to be filled in first.
const QByteArray employeeJson = R"({"accountId":"e1","code":"5101","nameAr":"سعاد","nameEn":"Suad",)"
                                R"("version":4,"cardId":"k1","card":)" +
                                cardJson + "}";

// The first instalment has no notes and the second has, so one text covers the optional key both
// present and absent.
const QByteArray actionJson =
    R"({"id":"x1","kind":"advance","number":7,"version":2,"date":"2024-03-01","accountId":"e1",)"
    R"("amount":"300","notes":"school fees","details":{"instalments":[{"date":"2024-04-01","amount":"100"},)"
    R"({"date":"2024-05-01","amount":"100","notes":"n"}]}})";

// Picks a few values from each level of the record. The ASSERT lines guard the optionals that the
// following lines look into.
TEST(EmployeeRecordsTest, ARealisticEmployeeReadsWhole) {
    const S::EmployeeView view = api::decodeJson<S::EmployeeView>(employeeJson);
    EXPECT_EQ(view.nameEn, QStringLiteral("Suad"));
    EXPECT_EQ(view.card.gender, S::Gender::female);
    // The member has a leading underscore, but its key in the JSON is "extension".
    EXPECT_EQ(view.card._extension, QStringLiteral("12"));
    // A leave balance may be negative.
    EXPECT_EQ(view.card.leaveBalance, -1);
    ASSERT_TRUE(view.card.pay);
    // Amounts are kept as text, so the trailing zeros of "450.000" are not lost.
    EXPECT_EQ(view.card.pay->salary, QStringLiteral("450.000"));
    EXPECT_EQ(view.card.pay->hoursPerMonth, 208);
    ASSERT_TRUE(view.card.knownPeople);
    EXPECT_EQ(view.card.knownPeople->first().yearsKnown, 10);
}

TEST(EmployeeRecordsTest, EmployeesReadByTheirRules) {
    // A row is a name, an edit made to the good text, and the result: nullopt when the edited text
    // must still read, otherwise the path of the key that fails. Paths join keys with dots and
    // mark list items by index, so dropping a past job's employer gives
    // card.pastJobs[0].companyName. Amounts are text that is not parsed: "abc" reads as a salary,
    // while the number 450 fails. Whole numbers stop at 32 bits: 2147483647 years known reads and
    // 2147483648 does not.
    expectReading<S::EmployeeView>(
        employeeJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"no English name, no card id", both(drop("nameEn"), drop("cardId")), std::nullopt},
            {"an empty card", set("card", QJsonObject()), std::nullopt},
            {"gender null", inside("card", set("gender", QJsonValue::Null)), std::nullopt},
            {"the gender null text", inside("card", set("gender", QStringLiteral("null"))), std::nullopt},
            {"a salary that is no number",
             inside("card", inside("pay", set("salary", QStringLiteral("abc")))), std::nullopt},
            {"an empty pay", inside("card", set("pay", QJsonObject())), std::nullopt},
            {"a custody item with its day null",
             inside("card", inside("custody", set("deliveredOn", QJsonValue::Null))), std::nullopt},
            {"largest years known", inside("card", inside("knownPeople", set("yearsKnown", 2147483647))),
             std::nullopt},
            {"no card", drop("card"), QStringLiteral("card")},
            {"version as text", set("version", QStringLiteral("4")), QStringLiteral("version")},
            {"no code", drop("code"), QStringLiteral("code")},
            {"gender with a capital", inside("card", set("gender", QStringLiteral("Male"))),
             QStringLiteral("card.gender")},
            {"annual leave a fraction", inside("card", set("annualLeave", 2.5)),
             QStringLiteral("card.annualLeave")},
            {"annual leave past 32 bits", inside("card", set("annualLeave", 2147483648.0)),
             QStringLiteral("card.annualLeave")},
            {"permanent as text", inside("card", set("isPermanent", QStringLiteral("yes"))),
             QStringLiteral("card.isPermanent")},
            {"salary as a number", inside("card", inside("pay", set("salary", 450))),
             QStringLiteral("card.pay.salary")},
            {"pay as a list", inside("card", set("pay", QJsonArray())), QStringLiteral("card.pay")},
            {"custody not a list", inside("card", set("custody", QJsonObject())),
             QStringLiteral("card.custody")},
            {"a past job without its employer", inside("card", inside("pastJobs", drop("companyName"))),
             QStringLiteral("card.pastJobs[0].companyName")},
            {"years known as text",
             inside("card", inside("knownPeople", set("yearsKnown", QStringLiteral("10")))),
             QStringLiteral("card.knownPeople[0].yearsKnown")},
            {"years known past 32 bits",
             inside("card", inside("knownPeople", set("yearsKnown", 2147483648.0))),
             QStringLiteral("card.knownPeople[0].yearsKnown")},
        });
    // The key is "extension"; a key spelt like the member is someone else's.
    const S::EmployeeCard card = api::decodeJson<S::EmployeeCard>(R"({"_extension":"9"})");
    // The unknown key is skipped without an error, so the result equals a card on which nothing
    // was set.
    EXPECT_EQ(card, S::EmployeeCard());
}

TEST(EmployeeRecordsTest, StaffActionsReadByTheirRules) {
    // details must be present but may be empty, and an unknown key is ignored. Enumeration texts
    // are matched with their capitals, so "Advance" and "Salary" fail where "advance" and "salary"
    // read. The days are text like the amounts, so the number 3 fails.
    expectReading<S::StaffActionView>(
        actionJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"empty details", set("details", QJsonObject()), std::nullopt},
            {"an unknown key", set("postedBy", QStringLiteral("u1")), std::nullopt},
            {"overtime type null", inside("details", set("overtimeType", QJsonValue::Null)), std::nullopt},
            {"the overtime type null text", inside("details", set("overtimeType", QStringLiteral("null"))),
             std::nullopt},
            {"the charge null text", inside("details", set("charge", QStringLiteral("null"))), std::nullopt},
            {"no details", drop("details"), QStringLiteral("details")},
            {"no amount", drop("amount"), QStringLiteral("amount")},
            {"amount as a number", set("amount", 300), QStringLiteral("amount")},
            {"kind with a capital", set("kind", QStringLiteral("Advance")), QStringLiteral("kind")},
            {"version as text", set("version", QStringLiteral("2")), QStringLiteral("version")},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"overtime type unknown", inside("details", set("overtimeType", QStringLiteral("holiday"))),
             QStringLiteral("details.overtimeType")},
            {"charge unknown", inside("details", set("charge", QStringLiteral("Salary"))),
             QStringLiteral("details.charge")},
            {"days as a number", inside("details", set("days", 3)), QStringLiteral("details.days")},
            {"an instalment without its amount", inside("details", inside("instalments", drop("amount"))),
             QStringLiteral("details.instalments[0].amount")},
        });
}

TEST(EmployeeRecordsTest, WritingLeavesOutWhatIsAbsent) {
    struct Case {
        const char *name;
        // Already encoded, so that records of different types fit into one table.
        QJsonValue written;
        const char *expected;
    };
    // Each member set here holds an empty or "null" value. The row shows that such a value is
    // still written, since only an absent optional leaves its key out.
    S::EmployeeCard withLists;
    withLists._extension = QStringLiteral("12");
    // This is the enumeration's own value called null. It is written as the text "null", not as a
    // JSON null.
    withLists.gender = S::Gender::null;
    withLists.custody = QList<S::CustodyItem>();
    withLists.pay = S::EmployeePay();
    S::StaffActionDetails noSchedule;
    // A schedule with no instalments differs from no schedule: the first is written as [], the
    // second not at all.
    noSchedule.instalments = QList<S::Instalment>();
    noSchedule.overtimeType = S::OvertimeType::null;
    // none and null are two separate values of the charge, and each has its own text.
    noSchedule.charge = S::LeaveCharge::none;
    // Records are filled by position. In the updates the version comes first and the nested record
    // second, and that record is written even when it is empty, as in {"version":4,"card":{}}. The
    // bare action sets only its date and account, so neither amount nor details appears.
    const std::vector<Case> cases = {
        {"empty card", api::toJson(S::EmployeeCard()), "{}"},
        {"extension, the null gender, empty custody and pay", api::toJson(withLists),
         R"({"extension":"12","gender":"null","custody":[],"pay":{}})"},
        {"custody item with only its name", api::toJson(S::CustodyItem{QStringLiteral("Laptop")}),
         R"({"name":"Laptop"})"},
        {"update of an empty card", api::toJson(S::EmployeeUpdate{4, {}}), R"({"version":4,"card":{}})"},
        {"bare action", api::toJson(S::StaffActionInput{QStringLiteral("2024-03-01"), QStringLiteral("e1")}),
         R"({"date":"2024-03-01","accountId":"e1"})"},
        {"empty details", api::toJson(S::StaffActionDetails()), "{}"},
        {"an empty schedule and the null texts", api::toJson(noSchedule),
         R"({"instalments":[],"overtimeType":"null","charge":"none"})"},
        {"action update",
         api::toJson(S::StaffActionUpdate{2, {QStringLiteral("2024-03-01"), QStringLiteral("e1")}}),
         R"({"version":2,"action":{"date":"2024-03-01","accountId":"e1"}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are compared as JSON objects, so the order of the keys does not matter, but
        // an extra or missing key fails.
        EXPECT_EQ(c.written.toObject(), object(c.expected));
    }
}

// The texts are listed in order and joined with commas, so adding, renaming or moving a value in
// one of these enumerations fails here until its line is updated.
TEST(EmployeeRecordsTest, EnumerationsTravelAsTheirExactNames) {
    EXPECT_EQ(wires<S::Gender>(), QStringLiteral("male,female,null"));
    EXPECT_EQ(wires<S::StaffActionKind>(),
              QStringLiteral("advance,deduction,commission,overtime,injury,penalty,leave,bonus"));
    EXPECT_EQ(wires<S::StaffActionStep>(), QStringLiteral("first,previous,next,last"));
    EXPECT_EQ(wires<S::OvertimeType>(), QStringLiteral("workDay,dayOff,null"));
    EXPECT_EQ(wires<S::LeaveCharge>(), QStringLiteral("leave,salary,none,null"));
    // fromWire answers an unknown text with nullopt; turning that into an error is left to
    // decoding.
    EXPECT_EQ(api::fromWire<S::Gender>(u"Male"), std::nullopt);
    // The text "null" is a value; the JSON null is none.
    EXPECT_EQ(api::decodeJson<S::Gender>(R"("null")"), S::Gender::null);
    // The enumeration is decoded on its own here. Inside a card the same JSON null reads without
    // error, because there the member is optional and becomes absent.
    EXPECT_THROW(api::decodeJson<S::Gender>("null"), api::DecodingError);
}

// Each text is read into its record and written back, and nothing may be lost on the way. This
// catches a key that is handled in one direction only, which the tests of reading or writing alone
// could miss. A new key needs adding to these texts to be covered.
TEST(EmployeeRecordsTest, EveryKeySurvivesARoundTrip) {
    expectRoundTrip<S::EmployeeCard>(cardJson);
    expectRoundTrip<S::EmployeeView>(employeeJson);
    expectRoundTrip<S::EmployeeUpdate>(R"({"version":4,"card":)" + cardJson + "}");
    expectRoundTrip<S::StaffActionView>(actionJson);
    // Fills the details with keys that actionJson does not have. Quantities such as "3.5" hours
    // and "2.5" percent are text here too.
    expectRoundTrip<S::StaffActionInput>(
        R"({"date":"2024-03-01","accountId":"e1","amount":"25","notes":"n","details":{)"
        R"("instalments":[{"date":"2024-04-01","amount":"100","notes":"n"}],"days":"2","hours":"3.5",)"
        R"("overtimeType":"dayOff","salesAmount":"1000","percent":"2.5","dueOn":"2024-04-30",)"
        R"("typeName":"annual","inside":"1","outside":"2","hospitalOn":"2024-03-02","hospitalName":"H",)"
        R"("charge":"salary","startTime":"08:00","endTime":"12:00","startOn":"2024-03-03",)"
        R"("endOn":"2024-03-04","reason":"r","address":"a"}})");
    // Empty details that are present have to come back as {}; they must not be dropped as if they
    // were absent.
    expectRoundTrip<S::StaffActionUpdate>(
        R"({"version":2,"action":{"date":"2024-03-01","accountId":"e1","details":{}}})");
}

} // namespace
