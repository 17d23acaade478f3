// The hr family's kinds and document kinds, for the shell's screen factory.
#include "AccountingUI/frame/Makers.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingUI/hr/EmployeeController.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/hr/EmployeeSectionsController.h"
#include "AccountingUI/hr/StaffActionController.h"

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

using Books = std::shared_ptr<kit::CompanyBooks>;

// The payroll and payslip kinds open the same payroll report.
ScreenController *employeeReportScreen(const Books &books, ScreenKind kind) {
    // Two lookups run in turn: employeeReport gives the report's wire name, and fromWire turns
    // that name into the enumeration. Either may come back empty, and the value_or below then
    // opens the personal report, so a screen is built in any case.
    const std::optional<QString> report = employeeReport(kind);
    const auto which = report ? api::fromWire<Components::Schemas::EmployeeReport>(*report) : std::nullopt;
    return new EmployeeReportController(books, which.value_or(Components::Schemas::EmployeeReport::personal));
}

// One function serves the eight staff action kinds because the controller takes its kind as a
// value. A failed lookup falls back to advance instead of failing, so a kind registered here also
// needs its name in staffActionKind or it would open as an advance.
ScreenController *staffActionScreen(const Books &books, ScreenKind kind) {
    const std::optional<QString> action = staffActionKind(kind);
    const auto which = action ? api::fromWire<Components::Schemas::StaffActionKind>(*action) : std::nullopt;
    return new StaffActionController(books, which.value_or(Components::Schemas::StaffActionKind::advance));
}

} // namespace

void addHrMakers(Makers &makers) {
    makers.screens.insert(QHash<ScreenKind, ScreenMaker>{
        // HR.
        {ScreenKind::employeeSections, screenOf<EmployeeSectionsController>},
        {ScreenKind::advances, staffActionScreen},
        {ScreenKind::deductions, staffActionScreen},
        {ScreenKind::commissions, staffActionScreen},
        {ScreenKind::overtimes, staffActionScreen},
        {ScreenKind::injuries, staffActionScreen},
        {ScreenKind::penalties, staffActionScreen},
        {ScreenKind::leaves, staffActionScreen},
        {ScreenKind::bonuses, staffActionScreen},
        {ScreenKind::personalReport, employeeReportScreen},
        {ScreenKind::payrollReport, employeeReportScreen},
        {ScreenKind::payslipReport, employeeReportScreen},
        {ScreenKind::advancesReport, employeeReportScreen},
        {ScreenKind::deductionsReport, employeeReportScreen},
        {ScreenKind::commissionsReport, employeeReportScreen},
        {ScreenKind::overtimeReport, employeeReportScreen},
        {ScreenKind::injuriesReport, employeeReportScreen},
        {ScreenKind::penaltiesReport, employeeReportScreen},
        {ScreenKind::leaveReport, employeeReportScreen},
        {ScreenKind::bonusesReport, employeeReportScreen},
    });
    makers.reading.insert(QHash<ScreenKind, ReadingMaker>{
        // HR: the card is built on the company's sections.
        {ScreenKind::employee,
         [](std::shared_ptr<kit::CompanyBooks> books, ScreenKind) {
             // A screen kind carries no id, so none is passed; the document loader below calls the
             // same function with one.
             return EmployeeController::opened(std::move(books), std::nullopt);
         }},
    });
    // These keys are document types. The staff key ends in a dot because
    // StaffActionController::place writes the same prefix followed by the kind's wire name, so the
    // two spellings have to change together.
    makers.documents.insert(QHash<QString, DocumentLoader>{
        // HR.
        {u"employee"_s,
         [](Books books, QString, QString id) {
             return EmployeeController::opened(std::move(books), std::move(id));
         }},
        {u"staff."_s, openOwnKind<StaffActionController, Components::Schemas::StaffActionView,
                                  &kit::CompanyBooks::staffAction>},
    });
}

} // namespace ui
