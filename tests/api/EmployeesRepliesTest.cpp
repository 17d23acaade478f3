// The employee operations' long report query, the file answers of the three types, and the sections', the
// list's and the rates' records read by their rules.
#include "api/EmployeesRows.h"

using namespace employees_testing;

namespace {

// Sends report requests and compares the whole query text that reached the server, so a wrong
// order, a missing escape or an extra key each shows up as a mismatch. One full set of criteria
// serves both the report and its file, whose queries differ in what follows the criteria. The
// other rows set a few fields and check that the rest stay out of the address.
TEST_F(EmployeesOperationsTest, TheReportQuerySendsPresentCriteriaInTheirOrder) {
    const Ops::EmployeeReportPath payroll{company.workspaceId, company.companyId, S::EmployeeReport::payroll};
    // The values are given by position, and many neighbours share a type, so moving a field in the
    // struct can still compile while its value goes out under another key. The numbers and texts
    // are matched one by one against everyItem below.
    Ops::EmployeeReportCriteria every{2024,
                                      3,
                                      QStringLiteral("2024-03-01"),
                                      QStringLiteral("2024-03-31"),
                                      1,
                                      9,
                                      QStringLiteral("10.5"),
                                      QStringLiteral("99"),
                                      QStringLiteral("e1"),
                                      QStringLiteral("s1"),
                                      QStringLiteral("a & b"),
                                      QStringLiteral("sam"),
                                      QStringLiteral("annual"),
                                      QStringLiteral("JO"),
                                      S::Gender::null,
                                      QStringLiteral("r"),
                                      QStringLiteral("Amman"),
                                      QStringLiteral("single"),
                                      QStringLiteral("+962"),
                                      QStringLiteral("99"),
                                      QStringLiteral("Street 1"),
                                      S::EmployeeReportSort::name};
    // The text "a & b" becomes "a%20%26%20b", since a bare "&" would end the parameter. The
    // phone's "+962" becomes "%2B962", because a plain plus in a query is often read as a space.
    // The gender goes out as the word "null", being a value and not an absence.
    const std::string everyItem =
        "year=2024&month=3&from=2024-03-01&to=2024-03-31&numberFrom=1&numberTo=9&amountFrom=10.5&amountTo=99"
        "&accountId=e1&sectionId=s1&text=a%20%26%20b&author=sam&typeName=annual&nationality=JO&gender=null"
        "&religion=r&birthPlace=Amman&maritalStatus=single&phone=%2B962&nationalNumber=99&address=Street%201"
        "&sort=name";
    struct Row {
        const char *name;
        std::string sent;
        std::string expected;
    };
    // The requests are sent while this list is being built, one after another in the order
    // written; by the time the loop starts there are just strings left to compare.
    const std::vector<Row> rows = {
        {"every criterion, then the language",
         sentQuery(server, client(), &api::Client::employeeReport,
                   Ops::EmployeeReport::Input{.path = payroll, .query = {every, S::FileLanguage::en}}),
         everyItem + "&language=en"},
        {"the file's format goes between the criteria and the language",
         sentQuery(server, client(), &api::Client::employeeReportFile,
                   Ops::EmployeeReportFile::Input{
                       .path = payroll, .query = {every, S::ReportFormat::pdf, S::FileLanguage::ar}}),
         everyItem + "&format=pdf&language=ar"},
        {"a subset keeps the declared order",
         sentQuery(server, client(), &api::Client::employeeReport,
                   Ops::EmployeeReport::Input{
                       .path = payroll,
                       .query = {{.year = 2024, .sectionId = QStringLiteral("s1")}, S::FileLanguage::ar}}),
         "year=2024&sectionId=s1&language=ar"},
        {"payslips of everyone",
         sentQuery(
             server, client(), &api::Client::payslips,
             Ops::Payslips::Input{.path = company,
                                  .query = {.year = 2024, .month = 12, .language = S::FileLanguage::en}}),
         "year=2024&month=12&language=en"},
    };
    // The trace adds the row's name to a failure, and EXPECT_EQ lets the later rows run after one
    // has failed.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.sent, r.expected);
    }
}

// Checks the two edges of a file answer: a 200 that holds JSON must fail the call outright, and a
// file sent without a content type must still be recognised. Both calls share one input, so the
// reply is the one thing that changes between them.
TEST_F(EmployeesOperationsTest, AFileAnswerMustBeAFileOfTheThreeTypes) {
    const Ops::StaffActionSheet::Input sheet{.path = company,
                                             .query = {S::StaffActionKind::leave, S::FileLanguage::en}};
    // The reply is queued before the call that uses it up, so each enqueue has to stay ahead of
    // its own request.
    server.enqueue(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(outputOf(client(), &api::Client::staffActionSheet, sheet)));

    // Starts from an ordinary PDF reply and takes its content type away. The kind expected below
    // therefore cannot come from that header.
    ScriptedReply untyped = ScriptedReply::file("application/pdf", "%PDF");
    untyped.contentType.reset();
    server.enqueue(untyped);
    const auto output = run(outputOf(client(), &api::Client::staffActionSheet, sheet));
    EXPECT_EQ(output.ok().body.kind(), api::FileBody::Kind::pdf);
}

using namespace reply_edits;

// Reads records through small edits of a valid one. Each entry names an edit and the outcome:
// std::nullopt when the record must still read, or the path of the key that must be reported.
// Starting from a record that reads as it is shows that a failure comes from the edit and not from
// the base. The final checks turn to what is written out and to the enumerations' words.
TEST(EmployeeListRecordsTest, SectionsSummariesAndRatesReadByTheirRules) {
    const QByteArray section =
        R"({"id":"s1","number":1,"section":{"nameAr":"المبيعات","nameEn":"Sales","managerId":"e1",)"
        R"("staffCount":3,"extension":"12","phone1":"1","phone2":"2","location":"L"},"employees":4})";
    // A null is accepted for the optional English name but not for the required Arabic one, and
    // the error gives the nested path "section.nameAr". Unknown keys are passed over, while 1.5 is
    // refused as a number because a whole one is needed.
    expectReading<S::SectionView>(
        section, {
                     {"as it is", asItIs(), std::nullopt},
                     {"English name null", inside("section", set("nameEn", QJsonValue::Null)), std::nullopt},
                     {"an unknown key inside", inside("section", set("floor", 2)), std::nullopt},
                     {"no employee count", drop("employees"), QStringLiteral("employees")},
                     {"number a fraction", set("number", 1.5), QStringLiteral("number")},
                     {"Arabic name null", inside("section", set("nameAr", QJsonValue::Null)),
                      QStringLiteral("section.nameAr")},
                 });
    // The extension travels as "extension"; the member's own spelling is someone else's key.
    EXPECT_EQ(api::decodeJson<S::SectionInput>(R"({"nameAr":"x","_extension":"9"})")._extension,
              std::nullopt);
    // Reads the record and writes it again, which also covers the extension in the writing
    // direction, where it must come out under "extension".
    expectRoundTrip<S::SectionView>(section);

    // Holds just the four keys below; the English name, job title and section of a fuller summary
    // are absent, and the record must read without them.
    const QByteArray summary = R"({"accountId":"e1","code":"5101","nameAr":"سعاد","hasLeft":false})";
    // The flag is required, so null has to be an error and must not pass quietly for false.
    expectReading<S::EmployeeSummary>(
        summary, {
                     {"as it is", asItIs(), std::nullopt},
                     {"left null", set("hasLeft", QJsonValue::Null), QStringLiteral("hasLeft")},
                 });

    // The factors may be null, but when present they must be text: "1.25" reads and the bare
    // number 1.5 does not.
    expectReading<S::PayrollRates>(
        R"({"socialPercent":"7.5","overtimeFactor":"1.25","dayOffFactor":"2"})",
        {
            {"as it is", asItIs(), std::nullopt},
            {"a factor null", set("overtimeFactor", QJsonValue::Null), std::nullopt},
            {"a factor as a number", set("overtimeFactor", 1.5), QStringLiteral("overtimeFactor")},
        });
    // Unset rates are written as no key at all, giving an empty object. The request that saves a
    // single percentage relies on this.
    EXPECT_EQ(api::toJson(S::PayrollRates()).toObject(), QJsonObject());
    // Compares every word of the enumeration in one string, so adding, renaming or moving a value
    // means changing this line too.
    EXPECT_EQ(wires<S::EmployeeReport>(), QStringLiteral("personal,payroll,advances,deductions,commissions,"
                                                         "overtime,injuries,penalties,leave,bonuses"));
    // The closing "null" is a sort value with its own word, the one that goes out as "sort=null".
    EXPECT_EQ(wires<S::EmployeeReportSort>(), QStringLiteral("number,date,employee,name,null"));
    // Matching is case-sensitive: "payroll" is a known word, but "Payroll" gives no value.
    EXPECT_EQ(api::fromWire<S::EmployeeReport>(u"Payroll"), std::nullopt);
}

} // namespace
