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

EmployeeDraft::EmployeeDraft(const S::EmployeeView &view)
    : card(view.card), pay(view.card.pay.value_or(S::EmployeePay())) {}

S::EmployeeCard EmployeeDraft::cardToSend() const {
    S::EmployeeCard sent = card;
    sent.pay = pay;
    return sent;
}

S::StaffActionInput input(const S::StaffActionView &view) {
    return {view.date, view.accountId, view.amount, view.notes, view.details};
}

// ---- The employee books

namespace Ops = Operations;

namespace {

api::ByteStream upload(QByteArray bytes) {
    return api::ByteStream::fromData(std::move(bytes));
}

// A whole number for a 32-bit query item; refused with the user's error rather than cut down.
qint32 narrowed(qint64 value) {
    return *drafts::wireNumber(value);
}

Ops::EmployeeReportCriteria criteriaOf(const EmployeeReportOptions &options) {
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
    criteria.sort = options.sort;
    return criteria;
}

QCoro::Task<S::StaffActionView> saveAction(api::Client client, api::CompanyPath path,
                                           S::StaffActionInput input, S::StaffActionKind kind,
                                           std::optional<S::StaffActionView> over) {
    if (!over) {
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

QCoro::Task<std::optional<QString>> saveSection(api::Client client, api::CompanyPath path,
                                                S::SectionInput input, std::optional<QString> over) {
    if (over) {
        Ops::UpdateEmployeeSection::Input update{.path = {path.workspaceId, path.companyId, *over},
                                                 .body = {std::move(input)}};
        co_await noContent(client, &api::Client::updateEmployeeSection, std::move(update));
        co_return std::optional<QString>(*over);
    }
    Ops::CreateEmployeeSection::Input create{.path = path, .body = {input}};
    co_await noContent(client, &api::Client::createEmployeeSection, std::move(create));
    Ops::ListEmployeeSections::Input list{.path = std::move(path)};
    const QList<S::SectionView> sections =
        co_await okBody(client, &api::Client::listEmployeeSections, std::move(list));
    std::optional<S::SectionView> newest;
    for (const S::SectionView &section : sections)
        if (section.section == input && (!newest || section.number > newest->number))
            newest = section;
    co_return newest ? std::optional<QString>(newest->id) : std::nullopt;
}

} // namespace

bool EmployeeReportOptions::hasMore() const {
    EmployeeReportOptions basic;
    basic.year = year;
    basic.month = month;
    basic.accountId = accountId;
    basic.sectionId = sectionId;
    basic.sort = sort;
    return !(*this == basic);
}

QList<S::AccountInfo> CompanyBooks::employees() const {
    QList<S::AccountInfo> found;
    for (const S::AccountInfo &account : accounts())
        if (account._type == S::AccountType::employee && !account.isGroup)
            found.append(account);
    return found;
}

QCoro::Task<S::EmployeeView> CompanyBooks::employee(QString accountId) const {
    const api::CompanyPath open = path();
    Ops::GetEmployee::Input input{.path = {open.workspaceId, open.companyId, std::move(accountId)}};
    return askOk(owner->client, &api::Client::getEmployee, std::move(input));
}

QCoro::Task<S::EmployeeView> CompanyBooks::save(S::EmployeeCard card, S::EmployeeView over) const {
    const api::CompanyPath open = path();
    Ops::SaveEmployee::Input input{.path = {open.workspaceId, open.companyId, over.accountId},
                                   .body = {{over.version, std::move(card)}}};
    return askOk(owner->client, &api::Client::saveEmployee, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::employeesFile() const {
    Ops::EmployeesFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::employeesFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importEmployees(QByteArray file, bool checkOnly) const {
    Ops::ImportEmployees::Input input{
        .path = path(), .query = {checkOnly}, .body = {upload(std::move(file))}};
    return askOk(owner->client, &api::Client::importEmployees, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::staffActionSheet(S::StaffActionKind kind) const {
    Ops::StaffActionSheet::Input input{.path = path(), .query = {kind, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::staffActionSheet, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importStaffActions(S::StaffActionKind kind, QByteArray file,
                                                              bool checkOnly) const {
    Ops::ImportStaffActions::Input input{
        .path = path(), .query = {kind, checkOnly}, .body = {upload(std::move(file))}};
    return askOk(owner->client, &api::Client::importStaffActions, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::costCentresFile() const {
    Ops::CostCentresFile::Input input{.path = path(), .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::costCentresFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importCostCentres(QByteArray file, bool checkOnly) const {
    Ops::ImportCostCentres::Input input{
        .path = path(), .query = {checkOnly}, .body = {upload(std::move(file))}};
    return askOk(owner->client, &api::Client::importCostCentres, std::move(input));
}

QCoro::Task<QList<S::SectionView>> CompanyBooks::employeeSections() const {
    Ops::ListEmployeeSections::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listEmployeeSections, std::move(input));
}

QCoro::Task<std::optional<QString>> CompanyBooks::save(S::SectionInput input,
                                                       std::optional<QString> over) const {
    return calling(saveSection(owner->client, path(), std::move(input), std::move(over)));
}

QCoro::Task<void> CompanyBooks::deleteEmployeeSection(QString sectionId) const {
    const api::CompanyPath open = path();
    Ops::DeleteEmployeeSection::Input input{.path = {open.workspaceId, open.companyId, std::move(sectionId)}};
    return askNoContent(owner->client, &api::Client::deleteEmployeeSection, std::move(input));
}

// ---- Staff actions and payroll

QCoro::Task<S::StaffActionView> CompanyBooks::staffAction(QString actionId) const {
    const api::CompanyPath open = path();
    Ops::GetStaffAction::Input input{.path = {open.workspaceId, open.companyId, std::move(actionId)}};
    return askOk(owner->client, &api::Client::getStaffAction, std::move(input));
}

QCoro::Task<S::StaffActionView> CompanyBooks::staffAction(S::StaffActionKind kind, S::StaffActionStep go,
                                                          std::optional<QString> from) const {
    Ops::StepStaffAction::Input input{.path = path(), .query = {kind, go, std::move(from)}};
    return askOk(owner->client, &api::Client::stepStaffAction, std::move(input));
}

QCoro::Task<S::StaffActionView> CompanyBooks::save(S::StaffActionInput input, S::StaffActionKind kind,
                                                   std::optional<S::StaffActionView> over) const {
    return calling(saveAction(owner->client, path(), std::move(input), kind, std::move(over)));
}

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

QCoro::Task<TypedFile> CompanyBooks::custodyPaper(QString accountId) const {
    const api::CompanyPath open = path();
    Ops::CustodyPaper::Input input{.path = {open.workspaceId, open.companyId, std::move(accountId)},
                                   .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::custodyPaper, std::move(input)));
}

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

QCoro::Task<void> CompanyBooks::save(S::PayrollRates rates) const {
    Ops::SavePayrollRates::Input input{.path = path(), .body = {std::move(rates)}};
    return calling(savedDropping(owner->client, &api::Client::savePayrollRates, std::move(input)));
}

// ---- Employee reports

QCoro::Task<S::TableView> CompanyBooks::employeeReport(S::EmployeeReport report,
                                                       EmployeeReportOptions options) const {
    return deferred<S::TableView>([client = owner->client, open = path(), report, options] {
        Ops::EmployeeReport::Input input{.path = {open.workspaceId, open.companyId, report},
                                         .query = {criteriaOf(options), fileLanguage()}};
        return askOk(client, &api::Client::employeeReport, std::move(input));
    });
}

QCoro::Task<TypedFile> CompanyBooks::employeeReportFile(S::EmployeeReport report,
                                                        EmployeeReportOptions options,
                                                        S::ReportFormat format) const {
    return deferred<TypedFile>([client = owner->client, open = path(), report, options, format] {
        Ops::EmployeeReportFile::Input input{.path = {open.workspaceId, open.companyId, report},
                                             .query = {criteriaOf(options), format, fileLanguage()}};
        return calling(typedFile(client, &api::Client::employeeReportFile, std::move(input)));
    });
}

bool unreadableRecord(const std::exception_ptr &error) {
    if (!unreadSuccess(error))
        return false;
    const std::exception_ptr cause = api::unwrapClientError(error);
    const api::DecodingError *decoding = api::errorAs<api::DecodingError>(cause);
    return decoding && decoding->kind != api::DecodingError::Kind::notJson;
}

} // namespace kit
