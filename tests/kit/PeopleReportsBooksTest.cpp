// The people books' report options and the query they become, a new section read back for its id, the type
// that comes with a file, the 32-bit refusals and the employees among the accounts.
#include "kit/PeopleRows.h"

using namespace people_testing;

namespace {

TEST_F(PeopleBooksTest, ReportOptionsBecomeTheirQuery) {
    // Sets a value for each criterion that appears in the long query below, so that a lost,
    // renamed or reordered item breaks the comparison.
    kit::EmployeeReportOptions every;
    every.year = 2024;
    every.month = 3;
    every.from = day("2024-03-01");
    every.to = day("2024-03-31");
    every.numberFrom = 1;
    every.numberTo = 9;
    // Sent as 1.5: the amount is written as a number, without its trailing zero.
    every.amountFrom = kit::Decimal::fromString(u"1.50");
    every.amountTo = kit::Decimal::fromString(u"99");
    every.accountId = QStringLiteral("e1");
    every.sectionId = QStringLiteral("s1");
    // A single space still counts as a criterion: it is sent as %20, neither trimmed nor dropped.
    every.text = QStringLiteral(" ");
    // This is a value to filter by and is sent as gender=null. Leaving the gender unset is
    // different, and omits the item, as the row without criteria shows.
    every.gender = S::Gender::null;
    every.phone = QStringLiteral("079");
    every.sort = S::EmployeeReportSort::name;
    kit::SubscriptionOptions riders;
    riders.from = day("2024-01-01");
    riders.level = S::RiderLevel::advanced;
    // Two items are sent even when nothing was chosen: sort=number for employee reports and
    // showFinished=false for subscription reports. The criteria come first, then a file's format,
    // then the language.
    checkRows({
        {"no criteria", [](Books b) { return done(b->employeeReport(S::EmployeeReport::payroll, {})); },
         ScriptedReply::json(200, tableJson), "GET", "/employee-reports/payroll?sort=number&language=ar"},
        {"every kind of criterion",
         [every](Books b) { return done(b->employeeReport(S::EmployeeReport::leave, every)); },
         ScriptedReply::json(200, tableJson), "GET",
         "/employee-reports/leave?year=2024&month=3&from=2024-03-01&to=2024-03-31&numberFrom=1&numberTo=9"
         "&amountFrom=1.5&amountTo=99&accountId=e1&sectionId=s1&text=%20&gender=null&phone=079&sort=name"
         "&language=ar"},
        {"the file adds its format before the language",
         [](Books b) {
             return done(b->employeeReportFile(S::EmployeeReport::bonuses, {}, S::ReportFormat::csv));
         },
         file("text/csv"), "GET", "/employee-reports/bonuses/file?sort=number&format=csv&language=ar",
         std::nullopt, fileAccept},
        {"no subscription criteria, finished ones left out",
         [](Books b) { return done(b->subscriptionReport(S::SubscriptionReport::dailySheets, {})); },
         ScriptedReply::json(200, tableJson), "GET",
         "/subscription-reports/dailySheets?showFinished=false&language=ar"},
        {"subscription criteria in the file",
         [riders](Books b) {
             return done(b->subscriptionReportFile(S::SubscriptionReport::subscriptions, riders,
                                                   S::ReportFormat::pdf));
         },
         file("application/pdf"), "GET",
         "/subscription-reports/subscriptions/"
         "file?from=2024-01-01&level=advanced&showFinished=false&format=pdf"
         "&language=ar",
         std::nullopt, fileAccept},
    });

    // hasMore tells whether any criterion beyond the basic five is set. Each case changes fresh
    // options, so nothing carries over from the case before.
    struct Case {
        const char *name;
        std::function<void(kit::EmployeeReportOptions &)> change;
        bool hasMore;
    };
    // Year, month, account, section and sort together still give false. An amount of 0 gives true,
    // because what counts is that the amount is present and not its value.
    const std::vector<Case> cases = {
        {"nothing", [](kit::EmployeeReportOptions &) {}, false},
        {"the basic five",
         [](kit::EmployeeReportOptions &o) {
             o.year = 2024;
             o.month = 1;
             o.accountId = QStringLiteral("e1");
             o.sectionId = QStringLiteral("s1");
             o.sort = S::EmployeeReportSort::date;
         },
         false},
        {"a phone", [](kit::EmployeeReportOptions &o) { o.phone = QStringLiteral("079"); }, true},
        {"a gender", [](kit::EmployeeReportOptions &o) { o.gender = S::Gender::female; }, true},
        {"an amount of 0", [](kit::EmployeeReportOptions &o) { o.amountFrom = kit::Decimal(); }, true},
    };
    for (const Case &c : cases) {
        kit::EmployeeReportOptions options;
        c.change(options);
        EXPECT_EQ(options.hasMore(), c.hasMore) << c.name;
    }
    // Amounts are compared by value, so 1.50 equals 1.5.
    kit::EmployeeReportOptions a, b;
    a.amountFrom = kit::Decimal::fromString(u"1.50");
    b.amountFrom = kit::Decimal::fromString(u"1.5");
    EXPECT_EQ(a, b);
    // With the amounts already equal, the trailing space alone makes the options differ: texts are
    // compared exactly.
    b.text = QStringLiteral("x ");
    a.text = QStringLiteral("x");
    EXPECT_NE(a, b);
}

// A file comes with the type the server gave it, whatever format was asked for, so that it is never
// saved under another type's extension; the language is the interface's at the moment of the call.
TEST_F(PeopleBooksTest, FilesComeWithTheirType) {
    struct Case {
        const char *type;
        const char *expected;
    };
    // Parameters after the type are cut off, so "text/csv; charset=utf-8" gives "text/csv".
    const std::vector<Case> cases = {
        {"application/pdf", "application/pdf"},
        {"text/csv; charset=utf-8", "text/csv"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    };
    for (const Case &c : cases) {
        answer(file(c.type, "bytes"));
        const kit::TypedFile got = run(valueOf(books()->subscriptionsFile()));
        EXPECT_EQ(got, (kit::TypedFile{QByteArray("bytes"), QString::fromLatin1(c.expected)})) << c.type;
    }
    // With no type in the reply, the file is still given as application/pdf.
    ScriptedReply untyped = file("application/pdf", "%PDF");
    untyped.contentType.reset();
    answer(untyped);
    EXPECT_EQ(run(valueOf(books()->coursesFile())).contentType, QStringLiteral("application/pdf"));
    // A JSON reply is refused as a file even with status 200, so its text is not handed over as a
    // spreadsheet.
    answer(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(books()->employeesFile()));

    kit::Texts::shared().use(kit::Language::en);
    answer(file("application/pdf"));
    // Drops the requests of the calls above, so that the one request counted below is the custody
    // paper's.
    server.clear();
    run(valueOf(books()->custodyPaper(QStringLiteral("e1"))));
    // The texts are shared by the whole process, so Arabic is put back for the tests that expect
    // language=ar.
    kit::Texts::shared().use(kit::Language::ar);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().front().query, "language=en");

    // Past the cap of rendered files: the user's error, not the offline text.
    ScriptedReply tooLong = file("application/pdf", "");
    // The declared length is one byte past the cap while the body is empty, so the refusal rests
    // on the length announced and not on bytes received.
    tooLong.declaredLength = size_t(api::journals::renderedFileMaxBytes + 1);
    answer(tooLong);
    const auto large = serverError(failure(books()->payslips(2024, 1, std::nullopt, std::nullopt)));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->code, QStringLiteral("client.fileTooLarge"));
}

// Numbers that do not fit their 32-bit item are refused before anything is sent, never cut down.
TEST_F(PeopleBooksTest, NumbersPast32BitsAreRefused) {
    // A good answer stands ready, so a number that slipped through would meet a successful reply
    // and not fail for some other reason.
    answer(file("application/pdf"));
    // 2147483648, one more than the largest signed 32-bit number.
    const qint64 huge = qint64(1) << 31;
    kit::EmployeeReportOptions options;
    options.numberTo = huge;
    // The calls run while this list is built. The month tests the lower end: -huge - 1 is
    // -2147483649, one below the smallest 32-bit number.
    const std::vector<std::pair<const char *, std::exception_ptr>> refused = {
        {"payslip year", failure(books()->payslips(huge, 1, std::nullopt, std::nullopt))},
        {"payslip month", failure(books()->payslips(2024, -huge - 1, std::nullopt, std::nullopt))},
        {"report number", failure(books()->employeeReport(S::EmployeeReport::advances, options))},
        {"printed line", failure(books()->dailySheetPage(QStringLiteral("d3"), huge))},
        {"picture number", failure(books()->agreementPicture(QStringLiteral("g5"), huge))},
    };
    for (const auto &[name, error] : refused) {
        // Inside the loop this name hides the fixture's server; the check after the loop is again
        // on the fixture's and its recorded requests.
        const auto server = serverError(error);
        ASSERT_TRUE(server) << name;
        EXPECT_EQ(server->code, QStringLiteral("client.numberTooLarge")) << name;
    }
    EXPECT_TRUE(server.requests().empty());
}

// The employees are the chart's employee accounts in their order, inactive ones too, groups left out.
TEST_F(PeopleBooksTest, EmployeesAreTheEmployeeAccountsOfTheChart) {
    const auto account = [](const char *id, const char *type, bool group, bool active) {
        return std::string(R"({"id":")") + id + R"(","code":")" + id + R"(","nameAr":"x","type":")" + type +
               R"(","class":"assets","isGroup":)" + (group ? "true" : "false") + R"(,"isActive":)" +
               (active ? "true" : "false") + "}";
    };
    // The customer and the supplier fail by type and G fails as a group, while the inactive E1
    // stays. E1 also stands before E2 here, which is the order expected at the end.
    const std::string accounts =
        '[' + account("C", "customer", false, true) + "," + account("G", "employee", true, true) + "," +
        account("E1", "employee", false, false) + "," + account("S", "supplier", false, true) + "," +
        account("E2", "employee", false, true) + "]";
    // Refreshing reads more than the accounts. The user defaults and the currency settings are
    // answered with objects, and every other path gets an empty list.
    auth.onAuthorised([accounts](const RecordedRequest &request) {
        const std::string below = request.path.substr(base.size());
        if (below == "/accounts")
            return ScriptedReply::json(200, accounts);
        if (below == "/user-defaults/mine")
            return ScriptedReply::json(200, R"({"userId":"u1"})");
        if (below == "/currency-settings")
            return ScriptedReply::json(200, R"({"baseCurrency":"JOD"})");
        return ScriptedReply::json(200, "[]");
    });
    const Books opened = books();
    // The list is empty until the first refresh has read the chart.
    EXPECT_TRUE(opened->employees().isEmpty());
    run(opened->refresh());
    QStringList ids;
    for (const S::AccountInfo &employee : opened->employees())
        ids.append(employee.id);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
}

// A new section's create answers without its id: the books read the sections back and give the newest one
// holding exactly what was sent, so that the form's next save updates it instead of adding a second one.
TEST_F(PeopleBooksTest, ANewSectionIsReadBackForItsId) {
    // Two sections hold just the name "Sales", s1 and s3, and the higher number wins. s4 has a
    // higher number still, but its extension was not sent, so it is no match. The list ends with
    // s2, so taking the last entry would be wrong too.
    const std::string sections =
        R"([{"id":"s1","number":1,"section":{"nameAr":"Sales"},"employees":0},)"
        R"({"id":"s3","number":3,"section":{"nameAr":"Sales"},"employees":0},)"
        R"({"id":"s4","number":4,"section":{"nameAr":"Sales","extension":"12"},"employees":0},)"
        R"({"id":"s2","number":2,"section":{"nameAr":"Stores"},"employees":2}])";
    // Any write gets an empty 204, so an id can only come from the GET that follows.
    auth.onAuthorised([sections](const RecordedRequest &request) {
        if (request.method != "GET")
            return ScriptedReply::empty(204);
        return ScriptedReply::json(200, sections);
    });
    const Books b = books();
    server.clear();
    const std::optional<QString> made =
        testing_support::run(valueOf(b->save(S::SectionInput{QStringLiteral("Sales")}, std::nullopt)));
    EXPECT_EQ(made, QStringLiteral("s3"));
    const std::vector<RecordedRequest> sent = server.requests();
    // One save makes exactly two requests, and the order matters: a list read before the POST
    // could not hold the new section.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].path, base + "/employee-sections");
    // No section in the list is named "Other", so the save succeeds but gives no id.
    const std::optional<QString> lost =
        testing_support::run(valueOf(b->save(S::SectionInput{QStringLiteral("Other")}, std::nullopt)));
    EXPECT_EQ(lost, std::nullopt);
    // An update gives back the id it was called with. Searching by content would have found s3,
    // the newer section of the same name.
    EXPECT_EQ(testing_support::run(
                  valueOf(b->save(S::SectionInput{QStringLiteral("Sales")}, QStringLiteral("s1")))),
              QStringLiteral("s1"));
}

} // namespace
