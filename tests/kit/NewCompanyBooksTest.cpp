// The resumable creation of a company by the administration books: its first year, a create never made
// twice, and its main store.
#include "kit/AdminRows.h"

using namespace admin_testing;

namespace {

// Runs one attempt at creating a company in workspace w1, with fixed names for its main store. The
// arguments are taken by value, so the coroutine owns them while it is suspended. What an attempt
// achieves is kept in made: passing the same object again resumes the work, and a new one starts
// from nothing.
QCoro::Task<void> created(std::shared_ptr<kit::Session> session, kit::NewCompany form,
                          std::shared_ptr<kit::CompanyMade> made) {
    S::WorkspaceInfo workspace;
    workspace.id = u"w1"_s;
    co_await kit::create(std::move(session), std::move(form), {u"المستودع الرئيسي"_s, u"Main store"_s},
                         std::move(workspace), std::move(made));
}

// The constructor takes the whole calendar year around the given day, so 2026-03-05 gives
// 2026-01-01 to 2026-12-31, not twelve months counted from March.
TEST_F(LedgerTest, NewCompanyStartsOnTheCalendarYearOfToday) {
    const kit::NewCompany form(u"07"_s, isoDay("2026-03-05"));
    EXPECT_EQ(form.from, isoDay("2026-01-01"));
    EXPECT_EQ(form.to, isoDay("2026-12-31"));
    EXPECT_EQ(form.currency, u"JOD"_s);
    EXPECT_TRUE(form.hasReadyChart);
}

// Three attempts share one made. The first loses the answer to its create, the second finds the
// company but gets no year, and the third completes the year.
TEST_F(LedgerTest, CreatingACompanyResumesWithoutMakingItTwice) {
    const std::string companyJson = R"({"id":"c1","code":"07","nameAr":"شركة","baseCurrency":"",)"
                                    R"("requireApproval":false,"permissions":[]})";
    // The answer to creating is lost once: the connection closes after the head.
    ScriptedReply lost = ScriptedReply::json(200, companyJson);
    // The status is 200, so the server has made the company although the client never reads the
    // whole answer. Sending the create again would make a second one.
    lost.dropAfter = 5;
    reply("POST " + workspaceBase + "/companies", lost);
    // This list is what lets the second attempt recognise the company, by the code 07 that the
    // form also carries.
    replyJson("GET " + workspaceBase + "/companies", "[" + companyJson + "]");
    serveReference("one");
    replyJson("GET /card",
              R"({"nameAr":"","requireApproval":false,"letterheadAr":[],"letterheadEn":[],)"
              R"("cashByDefault":false,"defaultTaxPercent":"0","printsAddress":false,"printsTime":false})");
    replyJson("PUT /card",
              R"({"nameAr":"شركة","requireApproval":false,"letterheadAr":[],"letterheadEn":[],)"
              R"("cashByDefault":false,"defaultTaxPercent":"0","printsAddress":false,"printsTime":false})");
    reply("POST /accounts/ready-chart", ScriptedReply::empty(204));
    // The server made no year: the books make one named after the year the period ends in.
    replyJson("GET /fiscal-years", "[]");
    // The refusal stops the second attempt between the books and the year, which leaves made half
    // filled.
    reply("POST /fiscal-years", ScriptedReply::error(409, "year.exists"));

    kit::NewCompany form(u"07"_s, isoDay("2026-03-05"));
    form.nameAr = u"شركة"_s;
    // A null currency replaces the default JOD and goes out as an empty baseCurrency, as the body
    // compared below shows.
    form.currency = QString();
    // The period spans two calendar years, so the name tells which end it comes from: ending on
    // 2026-06-30, the year is called 2026.
    form.from = isoDay("2025-07-01");
    form.to = isoDay("2026-06-30");
    const auto made = std::make_shared<kit::CompanyMade>();
    EXPECT_TRUE(failure(created(session, form, made)));
    // After a lost answer made holds no books, since the client cannot yet know which company it
    // has.
    EXPECT_FALSE(made->books);

    // The second attempt finds the company by its code; the year is then refused.
    EXPECT_TRUE(failure(created(session, form, made)));
    // The books are stored before the year is settled, so a failure at the year does not throw
    // away the company already found.
    ASSERT_TRUE(made->books);
    EXPECT_FALSE(made->books->year());

    const std::string yearJson =
        R"({"id":"y1","name":"2026","startDate":"2025-07-01","endDate":"2026-06-30",)"
        R"("isLocked":false,"isClosed":false,"periods":[]})";
    // From here the year is both accepted and listed, so the third attempt can finish with the
    // same made.
    replyJson("POST /fiscal-years", yearJson);
    replyJson("GET /fiscal-years", "[" + yearJson + "]");
    run(created(session, form, made));
    ASSERT_TRUE(made->books->year());
    EXPECT_EQ(made->books->year()->id, u"y1"_s);

    // The record of requests has not been cleared since the start, so the count covers all three
    // attempts together.
    int creates = 0;
    std::string createBody;
    std::string yearBody;
    bool chart = false;
    // Each body variable keeps the last matching request, whichever attempt sent it.
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == "POST" && r.path == workspaceBase + "/companies") {
            ++creates;
            createBody = r.body;
        }
        if (r.method == "POST" && r.path == companyBase + "/fiscal-years")
            yearBody = r.body;
        chart = chart || r.path == companyBase + "/accounts/ready-chart";
    }
    EXPECT_EQ(creates, 1);
    // Both sides are parsed before they are compared, so the order of the keys does not matter,
    // but an extra or missing field fails.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(createBody)),
              QJsonDocument::fromJson(R"({"code":"07","nameAr":"شركة","baseCurrency":""})"));
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(yearBody)),
              QJsonDocument::fromJson(R"({"name":"2026","startDate":"2025-07-01","endDate":"2026-06-30"})"));
    EXPECT_TRUE(chart) << "the reference accounts carry no code with a full stop";

    // Without a period nothing is sent.
    server.clear();
    // The form lacks only its end date, and a new CompanyMade leaves nothing to resume. With the
    // record cleared above, a count of zero shows that the check comes before the first request.
    form.to = std::nullopt;
    const std::exception_ptr error = failure(created(session, form, std::make_shared<kit::CompanyMade>()));
    const auto *invalid = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->code, u"client.dateInvalid"_s);
    EXPECT_EQ(server.requestCount(), 0u);
}

// Only the server's refusal says that no company was made. After any other end of the create (another
// success, a body that does not read, a server fault) the user is told the change may have been made, and
// the next attempt looks the code up first, finding the company instead of making a second one.
TEST_F(LedgerTest, ACreateEndedByAnythingButARefusalIsLookedUpBeforeTryingAgain) {
    const std::string companyJson = R"({"id":"c1","code":"07","nameAr":"شركة","baseCurrency":"JOD",)"
                                    R"("requireApproval":false,"permissions":[]})";
    // One way for the create to end. The flag refused decides what the second attempt must do:
    // create again without a lookup, or look up without creating.
    struct Row {
        const char *name;
        ScriptedReply reply;
        std::optional<const char *> code; // the error the first attempt ends with; none: no refusal
        bool refused;
    };
    // A 500 keeps its own error code yet counts as unanswered for the next attempt, just like a
    // 201 with a perfectly readable company. The 409 and 422 rows are the refusals.
    const std::vector<Row> rows = {
        {"created as 201", ScriptedReply::json(201, companyJson), "client.unanswered", false},
        {"a record that does not decode", ScriptedReply::json(200, R"({"id":"c1"})"), "client.unanswered",
         false},
        {"a proxy's page", ScriptedReply::file("text/html", "<html>ok</html>"), "client.unanswered", false},
        {"no body", ScriptedReply::empty(200), "client.unanswered", false},
        {"a server fault", ScriptedReply::error(500, "server.error"), "server.error", false},
        {"the code is taken", ScriptedReply::error(409, "company.codeTaken"), "company.codeTaken", true},
        {"a refused name", ScriptedReply::error(422, "company.nameRequired"), "company.nameRequired", true},
    };
    // The list holds the company in every row, so a lookup that takes place succeeds. It is
    // scripted before the loop and survives server.clear(), which empties the record of requests.
    replyJson("GET " + workspaceBase + "/companies", "[" + companyJson + "]");
    // Each attempt stops once the company's books exist.
    reply("GET /fiscal-years", ScriptedReply::error(403, "auth.forbidden"));
    const kit::NewCompany form(u"07"_s, isoDay("2026-03-05"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        server.clear();
        reply("POST " + workspaceBase + "/companies", r.reply);
        // A new made for each row keeps the rows apart, while the two attempts within a row share
        // it.
        const auto made = std::make_shared<kit::CompanyMade>();
        const std::exception_ptr first = failure(created(session, form, made));
        const auto *error = api::errorAs<kit::ServerError>(first);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, QString::fromLatin1(*r.code));
        EXPECT_FALSE(made->books);

        // The second attempt would be allowed to create, so a needless create shows up in the
        // count instead of failing by itself.
        replyJson("POST " + workspaceBase + "/companies", companyJson);
        // This failure is the forbidden fiscal year list, reached after the books were stored.
        EXPECT_TRUE(failure(created(session, form, made)));
        ASSERT_TRUE(made->books);
        EXPECT_EQ(made->books->company().id, u"c1"_s);
        int creates = 0, lookups = 0;
        for (const RecordedRequest &request : server.requests()) {
            creates += request.method == "POST" && request.path == workspaceBase + "/companies";
            lookups += request.method == "GET" && request.path == workspaceBase + "/companies";
        }
        // After the server fault there is one POST, then one GET that finds code 07, giving 1 and
        // 1. After a taken code both attempts POST and neither looks up, giving 2 and 0.
        EXPECT_EQ(creates, r.refused ? 2 : 1);
        EXPECT_EQ(lookups, r.refused ? 0 : 1);
    }
}

// Starts from books that already have their year, and varies only whether the company has a store.
TEST_F(LedgerTest, ANewCompanyGetsItsMainStoreOnceItHasABranchAndNoStore) {
    S::WorkspaceInfo workspace;
    workspace.id = u"w1"_s;
    S::CompanyInfo company;
    company.id = u"c1"_s;
    S::FiscalYearInfo year;
    year.id = u"y1"_s;
    // The dotted code matters: the resuming test above expects the ready chart to be requested
    // when no account has a full stop in its code, and no answer to that request is scripted here.
    replyJson("GET /accounts", R"([{"id":"cash","code":"1.1.2.1","nameAr":"الصندوق","type":"general",)"
                               R"("class":"assets","isGroup":false,"isActive":true}])");
    replyJson("GET /branches", R"([{"id":"b1","code":"01","nameAr":"الرئيسي","isActive":true}])");
    replyJson("GET /cost-centres", "[]");
    replyJson("GET /user-defaults/mine", R"({"userId":"u1"})");
    replyJson("GET /currency-settings", R"({"baseCurrency":"JOD"})");
    const std::string card =
        R"({"nameAr":"شركة","requireApproval":false,"letterheadAr":[],"letterheadEn":[],)"
        R"("cashByDefault":false,"defaultTaxPercent":"0","printsAddress":false,"printsTime":false})";
    replyJson("GET /card", card);
    replyJson("PUT /card", card);
    reply("POST /stores",
          ScriptedReply::json(
              200, R"({"id":"s1","number":1,"nameAr":"المستودع الرئيسي","branchId":"b1","isActive":true})"));
    kit::NewCompany form(u"07"_s, isoDay("2026-03-05"));
    form.nameAr = u"شركة"_s;
    for (const bool stocked : {false, true}) {
        SCOPED_TRACE(stocked);
        server.clear();
        replyJson("GET /stores",
                  stocked ? R"([{"id":"s1","number":1,"nameAr":"م","branchId":"b1","isActive":true}])"
                          : "[]");
        const auto made = std::make_shared<kit::CompanyMade>();
        made->books = std::make_shared<kit::CompanyBooks>(session, workspace, company, year);
        run(created(session, form, made));
        // Left empty when no store is posted, which differs from a request sent with an empty
        // body.
        std::optional<std::string> body;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "POST" && r.path == companyBase + "/stores")
                body = r.body;
        if (stocked) {
            EXPECT_FALSE(body) << "a company with a store keeps it";
        } else {
            ASSERT_TRUE(body);
            // The names come from the pair given in created(), the branch is the only one listed,
            // and the cash account is the one served by GET /accounts.
            EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(*body)),
                      QJsonDocument::fromJson(
                          R"({"nameAr":"المستودع الرئيسي","branchId":"b1","nameEn":"Main store",)"
                          R"("cashAccountId":"cash","isActive":true})"));
        }
    }
}

} // namespace
