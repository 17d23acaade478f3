// The payslips, sections and staff actions over the loopback server: the request each operation sends and
// the case each reply becomes.
#include "api/EmployeesRows.h"

using namespace employees_testing;

namespace {

// Covers the payslips, the sections and the staff actions with the same kind of table as the other
// employee operations. Each lambda fixes one input, and the rows below replay different replies to
// it. Sections are written through one shared input and staff actions through another, so creating
// and updating differ in verb, address and, for actions, the version wrapped around the same
// content.
TEST_F(EmployeesOperationsTest, EveryPayslipSectionAndStaffActionOperationSendsItsRequestAndReadsItsReply) {
    // Fills every query field by position: year, month, account, section and language. The section
    // "s 1" must arrive as "s%201".
    const Call payslips = [](api::Client c) {
        return caseOf(c, &api::Client::payslips,
                      Ops::Payslips::Input{.path = company,
                                           .query = {2024, 3, QStringLiteral("e1"), QStringLiteral("s 1"),
                                                     S::FileLanguage::ar}});
    };
    const Call sections = [](api::Client c) {
        return caseOf(c, &api::Client::listEmployeeSections,
                      Ops::ListEmployeeSections::Input{.path = company});
    };
    // Sends the same content as the update below, so both rows expect sectionJson and differ in
    // the verb and the address.
    const Call createSection = [](api::Client c) {
        return caseOf(c, &api::Client::createEmployeeSection,
                      Ops::CreateEmployeeSection::Input{.path = company, .body = {sectionInput()}});
    };
    // The identifier "s?1" must stay inside the path as "s%3F1"; unescaped, the server would see a
    // shorter path and a stray query.
    const Call updateSection = [](api::Client c) {
        return caseOf(c, &api::Client::updateEmployeeSection,
                      Ops::UpdateEmployeeSection::Input{.path = section, .body = {sectionInput()}});
    };
    const Call deleteSection = [](api::Client c) {
        return caseOf(c, &api::Client::deleteEmployeeSection,
                      Ops::DeleteEmployeeSection::Input{.path = section});
    };
    // The action's kind goes in the query and the body says nothing of it: leaveInput() has no
    // kind field set, and "kind=leave" comes from the query value here.
    const Call create = [](api::Client c) {
        return caseOf(c, &api::Client::createStaffAction,
                      Ops::CreateStaffAction::Input{
                          .path = company, .query = {S::StaffActionKind::leave}, .body = {leaveInput()}});
    };
    const Call fetch = [](api::Client c) {
        return caseOf(c, &api::Client::getStaffAction, Ops::GetStaffAction::Input{.path = action});
    };
    // Asks for the neighbour of a given action, so all three values are sent: "kind=overtime",
    // "go=next" and the starting identifier "a 7" as "from=a%207".
    const Call step = [](api::Client c) {
        return caseOf(
            c, &api::Client::stepStaffAction,
            Ops::StepStaffAction::Input{
                .path = company,
                .query = {S::StaffActionKind::overtime, S::StaffActionStep::next, QStringLiteral("a 7")}});
    };
    // Going to the first action needs no starting point, and the unset identifier must leave
    // "from" out of the address altogether.
    const Call stepFirst = [](api::Client c) {
        return caseOf(c, &api::Client::stepStaffAction,
                      Ops::StepStaffAction::Input{
                          .path = company, .query = {S::StaffActionKind::bonus, S::StaffActionStep::first}});
    };
    // Wraps the input with version 2, the number the server compares to notice a change made
    // meanwhile; one row below answers 409 for that. Unlike creation, the address carries no kind.
    const Call update = [](api::Client c) {
        return caseOf(c, &api::Client::updateStaffAction,
                      Ops::UpdateStaffAction::Input{.path = action, .body = {{2, leaveInput()}}});
    };
    const Call remove = [](api::Client c) {
        return caseOf(c, &api::Client::deleteStaffAction, Ops::DeleteStaffAction::Input{.path = action});
    };
    const Call sheet = [](api::Client c) {
        return caseOf(c, &api::Client::staffActionSheet,
                      Ops::StaffActionSheet::Input{
                          .path = company, .query = {S::StaffActionKind::leave, S::FileLanguage::en}});
    };
    // The switch is given as false and must be sent as "checkOnly=false". A false value is still a
    // value, so it is not dropped the way an unset one is.
    const Call importActions = [](api::Client c) {
        return caseOf(c, &api::Client::importStaffActions,
                      Ops::ImportStaffActions::Input{.path = company,
                                                     .query = {S::StaffActionKind::advance, false},
                                                     .body = {bytes("PK")}});
    };
    const Call paper = [](api::Client c) {
        return caseOf(c, &api::Client::staffActionPaper,
                      Ops::StaffActionPaper::Input{.path = action, .query = {S::FileLanguage::ar}});
    };
    const ScriptedReply imported = ScriptedReply::json(200, importJson);
    // Means success for the writes that return nothing, yet serves equally as the wrong answer for
    // the list of sections, which must come with a body.
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply actionReply = ScriptedReply::json(200, actionJson);
    // Reuses leaveJson, so the update is expected to carry exactly the content that creation
    // sends, under the "action" key.
    const std::string updateBody = R"({"version":2,"action":)" + leaveJson + "}";
    // For sections and for deletion the expected success is 204, so a 200 with a well-formed "{}"
    // has to be "undocumented"; for creating an action it is the other way round, with 200
    // accepted and 201 not. The sheet's type has a charset after "text/csv" and must still be
    // taken as a file. Rows wrapped in accepting() also state the Accept value expected of a
    // request for a file, including the paper row whose reply is not one.
    checkOperations({
        accepting(row("payslips", payslips, "GET",
                      "/payslips?year=2024&month=3&accountId=e1&sectionId=s%201&language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        row("sections", sections, "GET", "/employee-sections", std::nullopt,
            ScriptedReply::json(200, sectionsJson), "ok"),
        row("sections answered 204", sections, "GET", "/employee-sections", std::nullopt, none,
            "undocumented"),
        row("create section", createSection, "POST", "/employee-sections", sectionJson, none, "noContent"),
        row("create section answered 200", createSection, "POST", "/employee-sections", sectionJson,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("update section", updateSection, "PUT", "/employee-sections/s%3F1", sectionJson, none,
            "noContent"),
        row("delete section", deleteSection, "DELETE", "/employee-sections/s%3F1", std::nullopt, none,
            "noContent"),
        row("delete section answered 503", deleteSection, "DELETE", "/employee-sections/s%3F1", std::nullopt,
            ScriptedReply::error(503, "down"), "undocumented"),
        row("create", create, "POST", "/staff-actions?kind=leave", leaveJson, actionReply, "ok"),
        row("create answered 201", create, "POST", "/staff-actions?kind=leave", leaveJson,
            ScriptedReply::json(201, actionJson), "undocumented"),
        row("fetch", fetch, "GET", "/staff-actions/a%207", std::nullopt, actionReply, "ok"),
        row("step", step, "GET", "/staff-actions/step?kind=overtime&go=next&from=a%207", std::nullopt,
            actionReply, "ok"),
        row("step to the first", stepFirst, "GET", "/staff-actions/step?kind=bonus&go=first", std::nullopt,
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("update", update, "PUT", "/staff-actions/a%207", updateBody, actionReply, "ok"),
        row("update conflict", update, "PUT", "/staff-actions/a%207", updateBody,
            ScriptedReply::error(409, "staffAction.changed"), "conflict"),
        row("delete", remove, "DELETE", "/staff-actions/a%207", std::nullopt, none, "noContent"),
        row("delete answered 200", remove, "DELETE", "/staff-actions/a%207", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("sheet", sheet, "GET", "/staff-actions/sheet?kind=leave&language=en", std::nullopt,
                      ScriptedReply::file("text/csv; charset=utf-8", "a,b"), "ok"),
                  fileAccept),
        uploading(row("import actions", importActions, "POST",
                      "/staff-actions/import?kind=advance&checkOnly=false", std::nullopt, imported, "ok"),
                  "PK"),
        accepting(row("paper", paper, "GET", "/staff-actions/a%207/paper?language=ar", std::nullopt,
                      ScriptedReply::file("application/pdf", "%PDF"), "ok"),
                  fileAccept),
        accepting(row("paper answered 201", paper, "GET", "/staff-actions/a%207/paper?language=ar",
                      std::nullopt, ScriptedReply::json(201, "{}"), "undocumented"),
                  fileAccept),
    });
}

} // namespace
