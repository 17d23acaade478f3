// The people books' schedule over the recording loopback server: the request each method sends, the saves
// whose reply is dropped and the version a schedule update must carry.
#include "kit/PeopleRows.h"

using namespace people_testing;

namespace {

TEST_F(PeopleBooksTest, ScheduleMethodsSendTheirRequests) {
    const S::WorkShiftInput shift{QStringLiteral("Day"),
                                  QStringLiteral("08:00"),
                                  QStringLiteral("16:00"),
                                  QStringLiteral("12345"),
                                  30,
                                  4};
    const std::string shiftBody =
        R"({"name":"Day","startTime":"08:00","endTime":"16:00","workDays":"12345","breakMinutes":30,"version":4})";
    const S::WorkHolidayInput holiday{QStringLiteral("2024-05-01"), QStringLiteral("Labour"), 0};
    const S::ShiftAssignmentInput assignment{QStringLiteral("e1"), QStringLiteral("sh1"),
                                             QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 2};
    const std::string assignmentBody =
        R"({"employeeId":"e1","shiftId":"sh1","startDate":"2024-03-01","endDate":"2024-03-31","version":2})";
    const ScriptedReply saved = ScriptedReply::json(200, R"({"id":"as1","version":3})");
    checkRows({
        {"shifts", [](Books b) { return done(b->listWorkShifts()); }, ScriptedReply::json(200, "[]"), "GET",
         "/scheduling/shifts"},
        {"holidays", [](Books b) { return done(b->listWorkHolidays()); }, ScriptedReply::json(200, "[]"),
         "GET", "/scheduling/holidays"},
        {"every assignment", [](Books b) { return done(b->listShiftAssignments()); },
         ScriptedReply::json(200, "[]"), "GET", "/scheduling/assignments"},
        {"people", [](Books b) { return done(b->listSchedulePeople()); }, ScriptedReply::json(200, "[]"),
         "GET", "/scheduling/people"},
        {"roster of everyone",
         [](Books b) { return done(b->scheduleRoster(day("2024-03-01"), day("2024-03-01"), std::nullopt)); },
         ScriptedReply::json(200, "[]"), "GET", "/scheduling/roster?from=2024-03-01&to=2024-03-01"},
        {"roster of one",
         [](Books b) {
             return done(b->scheduleRoster(day("2024-03-01"), day("2024-03-31"), QStringLiteral("e1")));
         },
         ScriptedReply::json(200, "[]"), "GET",
         "/scheduling/roster?from=2024-03-01&to=2024-03-31&employeeId=e1"},
        {"new shift", [shift](Books b) { return done(b->save(shift, std::nullopt)); },
         ScriptedReply::json(200, shiftJson), "POST", "/scheduling/shifts", shiftBody},
        {"changed shift", [shift](Books b) { return done(b->save(shift, QStringLiteral("sh1"))); },
         ScriptedReply::json(200, shiftJson), "PUT", "/scheduling/shifts/sh1", shiftBody},
        {"shift deleted", [](Books b) { return b->deleteWorkShift(QStringLiteral("sh1"), 0); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/shifts/sh1?version=0"},
        {"new holiday", [holiday](Books b) { return done(b->save(holiday, std::nullopt)); },
         ScriptedReply::json(200, holidayJson), "POST", "/scheduling/holidays",
         R"({"date":"2024-05-01","name":"Labour","version":0})"},
        {"holiday deleted", [](Books b) { return b->deleteWorkHoliday(QStringLiteral("h1"), 3); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/holidays/h1?version=3"},
        {"changed assignment",
         [assignment](Books b) { return done(b->save(assignment, QStringLiteral("as1"))); }, saved, "PUT",
         "/scheduling/assignments/as1", assignmentBody},
        {"assignment deleted", [](Books b) { return b->deleteShiftAssignment(QStringLiteral("as1"), 2); },
         ScriptedReply::empty(204), "DELETE", "/scheduling/assignments/as1?version=2"},
        {"sheet", [](Books b) { return done(b->scheduleSheet()); }, file("application/pdf"), "GET",
         "/scheduling/sheet?language=ar", std::nullopt, fileAccept},
        {"import", [](Books b) { return done(b->importSchedule("PK", false)); },
         ScriptedReply::json(200, importJson), "POST", "/scheduling/import?checkOnly=false"},
    });

    // A save answers what the next one needs: the id a create was given and the version after it.
    answer(saved);
    const std::optional<S::SavedAssignment> created = run(valueOf(books()->save(assignment, std::nullopt)));
    EXPECT_EQ(created, (S::SavedAssignment{QStringLiteral("as1"), 3}));
}

// The server has saved once it answers 200 with JSON: a reply the method would drop, or whose record cannot
// be read, must not make the user save, and so create, twice. A success that is no JSON (a proxy's page, no
// body) or has another status may not come from the server: the change may have been made, and the user is
// told so.
TEST_F(PeopleBooksTest, ASaveAnsweredWithAnUnreadableReplyIsSaved) {
    const S::WorkShiftInput shift{
        QStringLiteral("Day"), QStringLiteral("08:00"), QStringLiteral("16:00"), QString(), std::nullopt, 0};
    answer(ScriptedReply::json(200, R"({"socialPercent":7.5})"));
    EXPECT_FALSE(failure(books()->save(S::PayrollRates())));
    EXPECT_FALSE(failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)));
    const auto outcome = settle(valueOf(books()->save(shift, std::nullopt)));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(*outcome->value, std::nullopt) << "nothing to adopt: the list is reloaded";

    struct Case {
        const char *name;
        ScriptedReply reply;
    };
    const std::vector<Case> unknown = {
        {"a page", ScriptedReply::file("text/html", "<html>ok</html>")},
        {"no body", ScriptedReply::empty(200)},
        {"JSON that is no JSON", ScriptedReply::json(200, "{ok")},
        {"another success", ScriptedReply::empty(204)},
    };
    for (const Case &c : unknown) {
        SCOPED_TRACE(c.name);
        answer(c.reply);
        for (const std::exception_ptr &error :
             {failure(books()->save(S::PayrollRates())),
              failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)),
              failure(valueOf(books()->save(shift, std::nullopt)))}) {
            const std::optional<kit::ServerError> mayBeSaved = serverError(error);
            ASSERT_TRUE(mayBeSaved);
            EXPECT_EQ(mayBeSaved->code, QStringLiteral("client.unanswered"));
        }
    }
    answer(ScriptedReply::error(409, "course.exists"));
    const auto conflict =
        serverError(failure(books()->save(S::CourseInput{QStringLiteral("Jumping")}, std::nullopt)));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->code, QStringLiteral("course.exists"));
    // A staff action's reply is the record the card shows next: one that cannot be read is an error.
    answer(ScriptedReply::json(200, "{}"));
    EXPECT_TRUE(failure(books()->save(S::StaffActionInput{}, S::StaffActionKind::bonus, std::nullopt)));
}

TEST_F(PeopleBooksTest, AScheduleUpdateAlwaysCarriesItsVersion) {
    answer(ScriptedReply::json(200, shiftJson));
    const S::WorkShiftInput unversioned{QStringLiteral("Day"), QStringLiteral("08:00"),
                                        QStringLiteral("16:00"), QStringLiteral("1")};
    const auto refused = serverError(failure(books()->save(unversioned, QStringLiteral("sh1"))));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("client.versionMissing"));
    EXPECT_TRUE(failure(books()->save(S::WorkHolidayInput{QStringLiteral("2024-05-01"), QStringLiteral("L")},
                                      QStringLiteral("h1"))));
    EXPECT_TRUE(server.requests().empty());
    // The reply's record carries the version the next update sends.
    S::WorkShiftInput versioned = unversioned;
    versioned.version = 3;
    const std::optional<S::WorkShiftView> saved =
        run(valueOf(books()->save(versioned, QStringLiteral("sh1"))));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->version, 4);
    EXPECT_EQ(saved->id, QStringLiteral("sh1"));
}

} // namespace
