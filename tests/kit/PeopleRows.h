// The people books' fixture and the records their rows answer with, shared by their two test units.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "core/Coding.h"
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "kit/BooksRows.h"
#include "support/ApiFixture.h"

namespace people_testing {

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

// The id s7 and version 7 come back in the riding school rows: saving over this record must PUT to
// /subscriptions/s7 with "version":7, so a change here has to be made there too.
const std::string subscriptionJson =
    R"({"id":"s7","number":12,"version":7,"accountId":"a9","date":"2024-05-01","phone":"079","price":"150",)"
    R"("paid":"100","left":"50","level":"advanced","sessions":[],"isFinished":false})";
// A save over this sheet is expected at /daily-sheets/d3 with version 4.
const std::string sheetJson = R"({"id":"d3","number":4,"version":4,"date":"2024-05-10","rides":[]})";
// A save over this agreement is expected at /agreements/g5 with version 6.
const std::string agreementJson =
    R"({"id":"g5","number":2,"version":6,"accountId":"a9","date":"2024-04-01","pictures":[1]})";
const std::string actionJson =
    R"({"id":"x1","kind":"advance","number":7,"version":3,"date":"2024-03-01","accountId":"e1","amount":"300",)"
    R"("details":{}})";
const std::string employeeJson = R"({"accountId":"e1","code":"5101","nameAr":"سعاد","version":7,"card":{}})";
// An import that saved nothing and reports one bad row. The riding school's two import rows both
// answer with it, whether they ask for a check only or not.
const std::string importJson = R"({"saved":false,"rows":1,"new":0,"unchanged":0,)"
                               R"("errors":[{"row":1,"code":"row.bad","args":{}}]})";
const std::string tableJson = R"({"title":"T","columns":[],"rows":[]})";
const std::string shiftJson =
    R"({"id":"sh1","name":"Day","startTime":"08:00","endTime":"16:00","workDays":"12345",)"
    R"("breakMinutes":30,"version":4,"overnight":false,"minutes":450})";
const std::string holidayJson = R"({"id":"h1","date":"2024-05-01","name":"Labour","version":1})";

// GoogleTest wants all tests of one suite to use the same fixture class, so the units that write
// TEST_F(PeopleBooksTest, ...) take it from here instead of each declaring one.
class PeopleBooksTest : public BooksRowsFixture {};

} // namespace people_testing
