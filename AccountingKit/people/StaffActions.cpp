// Staff actions and payroll, and the employee reports.
#include "AccountingKit/people/Employees.h"

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/drafts/Common.h"
#include "AccountingKit/ledger/Calls.h"
#include "AccountingKit/people/PeopleCalls.h"
#include "accounts/Operations.h"
#include "employees/Operations.h"

namespace S = Components::Schemas;

namespace kit {

// ---- Staff actions and payroll

namespace Ops = Operations;

namespace {

// A whole number for a 32-bit query item; refused with the user's error rather than cut down.
qint32 narrowed(qint64 value) {
    // wireNumber gives an optional, read here without a test because a value always goes in. It
    // relies on a number that does not fit, such as 3000000000 against the 32-bit limit of
    // 2147483647, being thrown as an error and not returned as none.
    return *drafts::wireNumber(value);
}

// Turns the screen's criteria into query items. It can throw through wireNumber, which is why both
// report methods call it inside `deferred`: the refusal then fails the task they return.
Ops::EmployeeReportCriteria criteriaOf(const EmployeeReportOptions &options) {
    // The screen's empty text means "not set" and must become an absent item. Only a text of no
    // characters counts as empty: a single blank is sent as it stands.
    const auto text = [](const QString &value) {
        return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    };
    const auto iso = [](const std::optional<Day> &day) {
        return day ? std::optional<QString>(day->iso()) : std::nullopt;
    };
    Ops::EmployeeReportCriteria criteria;
    criteria.year = drafts::wireNumber(options.year);
    criteria.month = drafts::wireNumber(options.month);
    criteria.from = iso(options.from);
    criteria.to = iso(options.to);
    criteria.numberFrom = drafts::wireNumber(options.numberFrom);
    criteria.numberTo = drafts::wireNumber(options.numberTo);
    criteria.amountFrom = decimalText(options.amountFrom);
    criteria.amountTo = decimalText(options.amountTo);
    // These two are optionals already and are copied unchanged. The empty-text rule above does not
    // reach them, so "not set" has to be an absent value here, not an empty string.
    criteria.accountId = options.accountId;
    criteria.sectionId = options.sectionId;
    criteria.text = text(options.text);
    criteria.author = text(options.author);
    criteria.typeName = text(options.typeName);
    criteria.nationality = text(options.nationality);
    criteria.gender = options.gender;
    criteria.religion = text(options.religion);
    criteria.birthPlace = text(options.birthPlace);
    criteria.maritalStatus = text(options.maritalStatus);
    criteria.phone = text(options.phone);
    criteria.nationalNumber = text(options.nationalNumber);
    criteria.address = text(options.address);
    // The one criterion that always has a value, so it is sent even when the user has chosen
    // nothing.
    criteria.sort = options.sort;
    return criteria;
}

// `over` is the whole saved action and not just its id, because an update needs both the id for
// the path and the version for the body. The version therefore comes from the view that was read,
// and the input has no say in it.
QCoro::Task<S::StaffActionView> saveAction(api::Client client, api::CompanyPath path,
                                           S::StaffActionInput input, S::StaffActionKind kind,
                                           std::optional<S::StaffActionView> over) {
    if (!over) {
        // Only a create names the kind, as a query item. `path` is copied, not moved, which costs
        // little and leaves the parameter whole.
        Ops::CreateStaffAction::Input create{.path = path, .query = {kind}, .body = {std::move(input)}};
        S::StaffActionView saved =
            co_await okBody(client, &api::Client::createStaffAction, std::move(create));
        co_return saved;
    }
    // The kind is the saved action's own: an update never sends it.
    Ops::UpdateStaffAction::Input update{.path = {path.workspaceId, path.companyId, over->id},
                                         .body = {{over->version, std::move(input)}}};
    S::StaffActionView saved = co_await okBody(client, &api::Client::updateStaffAction, std::move(update));
    co_return saved;
}

} // namespace

// Copies the five basic criteria into otherwise default options and compares the two. With only
// year 2024 and month 5 set, both sides are equal and the answer is false; a phone of "12" on top
// makes them differ and gives true. A field added to the struct later counts as "more" by itself,
// unless it is copied here too.
bool EmployeeReportOptions::hasMore() const {
    EmployeeReportOptions basic;
    basic.year = year;
    basic.month = month;
    basic.accountId = accountId;
    basic.sectionId = sectionId;
    basic.sort = sort;
    // The comparison is the defaulted one over all fields, so a criterion left out of the copies
    // above is measured against its default value.
    return !(*this == basic);
}

// path() is read once into a local, so the workspace and company ids placed beside the action's id
// come from the same value.
QCoro::Task<S::StaffActionView> CompanyBooks::staffAction(QString actionId) const {
    const api::CompanyPath open = path();
    Ops::GetStaffAction::Input input{.path = {open.workspaceId, open.companyId, std::move(actionId)}};
    return askOk(owner->client, &api::Client::getStaffAction, std::move(input));
}

// Reaches an action by a step within one kind instead of by its id. An absent `from` is passed on
// as absent; no starting point is filled in here.
QCoro::Task<S::StaffActionView> CompanyBooks::staffAction(S::StaffActionKind kind, S::StaffActionStep go,
                                                          std::optional<QString> from) const {
    Ops::StepStaffAction::Input input{.path = path(), .query = {kind, go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepStaffAction, std::move(input));
}

// `kind` matters only for a new action. When `over` is given it is ignored, so passing a different
// kind does not change the saved one.
QCoro::Task<S::StaffActionView> CompanyBooks::save(S::StaffActionInput input, S::StaffActionKind kind,
                                                   std::optional<S::StaffActionView> over) const {
    return calling(saveAction(owner->client, path(), std::move(input), kind, std::move(over)));
}

// Takes the id alone: unlike the deletes of shifts and holidays, this request carries no version.
QCoro::Task<void> CompanyBooks::deleteStaffAction(QString actionId) const {
    const api::CompanyPath open = path();
    Ops::DeleteStaffAction::Input input{.path = {open.workspaceId, open.companyId, std::move(actionId)}};
    return askNoContent(owner->client, &api::Client::deleteStaffAction, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::staffActionPaper(QString actionId) const {
    const api::CompanyPath open = path();
    Ops::StaffActionPaper::Input input{.path = {open.workspaceId, open.companyId, std::move(actionId)},
                                       .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::staffActionPaper, std::move(input)));
}

// The id is an account's, not a staff action's as in staffActionPaper.
QCoro::Task<TypedFile> CompanyBooks::custodyPaper(QString accountId) const {
    const api::CompanyPath open = path();
    Ops::CustodyPaper::Input input{.path = {open.workspaceId, open.companyId, std::move(accountId)},
                                   .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::custodyPaper, std::move(input)));
}

// The input is built inside `deferred` because narrowed() can refuse the year or the month, and
// that error should come from the awaited task, not from this call. The lambda holds copies of the
// client, the path and the arguments and does not capture `this`, so the request keeps to the
// company that was open when it was asked for.
QCoro::Task<TypedFile> CompanyBooks::payslips(qint64 year, qint64 month, std::optional<QString> of,
                                              std::optional<QString> in) const {
    return deferred<TypedFile>([client = owner->client, open = path(), year, month, of, in] {
        Ops::Payslips::Input input{.path = open,
                                   .query = {narrowed(year), narrowed(month), of, in, fileLanguage()}};
        return calling(typedFile(client, &api::Client::payslips, std::move(input)));
    });
}

QCoro::Task<S::PayrollRates> CompanyBooks::payrollRates() const {
    Ops::PayrollRates::Input input{.path = path()};
    return askOk(owner->client, &api::Client::payrollRates, std::move(input));
}

// Waits for the reply but drops the record in it, so a 200 whose rates cannot be read still counts
// as saved. There is no create or update to choose between: one call saves the whole set of rates.
QCoro::Task<void> CompanyBooks::save(S::PayrollRates rates) const {
    Ops::SavePayrollRates::Input input{.path = path(), .body = {std::move(rates)}};
    return calling(savedDropping(owner->client, &api::Client::savePayrollRates, std::move(input)));
}

// ---- Employee reports

QCoro::Task<S::TableView> CompanyBooks::employeeReport(S::EmployeeReport report,
                                                       EmployeeReportOptions options) const {
    // Deferred for the sake of criteriaOf, which may refuse a year, a month or a number. The
    // report itself is part of the path; the criteria and the language go in the query.
    return deferred<S::TableView>([client = owner->client, open = path(), report, options] {
        Ops::EmployeeReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                         .query = {criteriaOf(options), fileLanguage()}};
        return askOk(client, &api::Client::employeeReport, std::move(input));
    });
}

QCoro::Task<TypedFile> CompanyBooks::employeeReportFile(S::EmployeeReport report,
                                                        EmployeeReportOptions options,
                                                        S::ReportFormat format) const {
    // Uses the same criteriaOf as the table, so equal options ask for the file under the same
    // criteria as the report on the screen. The format is the only addition to the query.
    return deferred<TypedFile>([client = owner->client, open = path(), report, options, format] {
        Ops::EmployeeReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                             .query = {criteriaOf(options), format, fileLanguage()}};
        return calling(typedFile(client, &api::Client::employeeReportFile, std::move(input)));
    });
}

} // namespace kit
