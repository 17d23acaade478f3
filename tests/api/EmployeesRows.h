// The employee operations' fixture, identifiers and records, shared by their two test units.
#pragma once

#include "core/Pipeline.h"
#include "employees/Operations.h"
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"
#include "support/ReplyEdits.h"

namespace employees_testing {

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

// Gives the employee tests a fixture of their own on top of ApiFixture, with the paths, records
// and inputs they share. The inputs and the JSON texts come in pairs, one built as a struct and
// one written by hand, and the tests compare the two, so both halves must change together.
// Declaration order matters: the paths copy from company, and row is built from prefix.
class EmployeesOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows each placeholder filled in its place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
// Escaped as "e%231" in an address.
const Ops::EmployeePath employee{company.workspaceId, company.companyId, QStringLiteral("e#1")};
// Escaped as "s%3F1"; a bare "?" would begin the query.
const Ops::SectionPath section{company.workspaceId, company.companyId, QStringLiteral("s?1")};
const Ops::StaffActionPath action{company.workspaceId, company.companyId, QStringLiteral("a 7")};
// Written by hand in escaped form, so it must follow company: "w 1" gives "w%201", and "c/1" gives
// "c%2F1", as a bare slash would add a path segment.
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1";

// The gender is the text "null", one of its values, and not a JSON null.
const std::string viewJson =
    R"({"accountId":"e#1","code":"5101","nameAr":"سعاد","version":4,"card":{"gender":"null","extension":"12"}})";
// The first summary has the required keys alone, the second the optional ones as well.
const std::string summariesJson =
    R"([{"accountId":"e1","code":"5101","nameAr":"سعاد","hasLeft":false},)"
    R"({"accountId":"e2","code":"5102","nameAr":"سامي","nameEn":"Sami","jobTitle":"Clerk","sectionId":"s1",)"
    R"("hasLeft":true}])";
// The counts agree: three rows are one new, one unchanged and one listed under errors.
const std::string importJson = R"({"saved":false,"rows":3,"new":1,"unchanged":1,)"
                               R"("errors":[{"row":3,"code":"employee.unknown","args":{"code":"9"}}]})";
const std::string tableJson = R"({"title":"Payroll","columns":[{"title":"Name","kind":"text","width":200}],)"
                              R"("rows":[{"cells":["Suad"],"isStrong":false}]})";
const std::string sectionsJson =
    R"([{"id":"s1","number":1,"section":{"nameAr":"المبيعات","extension":"12","staffCount":0},"employees":4}])";
const std::string actionJson =
    R"({"id":"a 7","kind":"leave","number":7,"version":2,"date":"2024-03-01","accountId":"e1","amount":"0",)"
    R"("details":{"charge":"null"}})";

// The two std::nullopt fields stay out of the JSON.
inline S::StaffActionInput leaveInput() {
    S::StaffActionDetails details;
    details.charge = S::LeaveCharge::leave;
    details.days = QStringLiteral("2");
    return {QStringLiteral("2024-03-01"), QStringLiteral("e1"), std::nullopt, std::nullopt, details};
}
// A new leave goes without an amount.
const std::string leaveJson =
    R"({"date":"2024-03-01","accountId":"e1","details":{"days":"2","charge":"leave"}})";

inline S::EmployeeCard card() {
    S::EmployeeCard card;
    card.gender = S::Gender::null;
    card._extension = QStringLiteral("12");
    card.pay = S::EmployeePay{QStringLiteral("450.000")};
    return card;
}
const std::string cardJson = R"({"gender":"null","extension":"12","pay":{"salary":"450.000"}})";

// The staff count is set to zero on purpose: it must be sent as 0, unlike an unset one.
inline S::SectionInput sectionInput() {
    S::SectionInput input{QStringLiteral("المبيعات")};
    input.staffCount = 0;
    input._extension = QStringLiteral("12");
    return input;
}
const std::string sectionJson = R"({"nameAr":"المبيعات","staffCount":0,"extension":"12"})";

const RowsUnder row(prefix);

} // namespace employees_testing
