/*
 * Prepares employee cards and staff actions for sending, and makes the company's calls for
 * employees, staff actions, cost centres and sections. A draft keeps the pay apart from the card,
 * and cardToSend joins them again before the card is saved over the view it came from. Most calls
 * build an input from the open company's path and pass it with a client method to a shared helper,
 * which returns the task. Saving a section takes more steps, since a new section's id has to be
 * looked up in the list afterwards. The last function sorts errors, picking out successful replies
 * that could not be decoded.
 */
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

// The pay is optional in the view but not in the draft: a card without pay starts from an empty
// EmployeePay, so an editor need not test for it. The copy of the card still holds the old pay,
// which cardToSend replaces.
EmployeeDraft::EmployeeDraft(const S::EmployeeView &view)
    : card(view.card), pay(view.card.pay.value_or(S::EmployeePay())) {}

// The draft's pay overwrites whatever the card holds, so a change made to card.pay directly is
// lost; edit the draft's own pay. The pay is set on every card sent, even if the view had none.
// The draft itself is left unchanged.
S::EmployeeCard EmployeeDraft::cardToSend() const {
    S::EmployeeCard sent = card;
    sent.pay = pay;
    return sent;
}

// Takes the editable items of a saved action back into an input, by position, so the order must
// match the members of StaffActionInput.
S::StaffActionInput input(const S::StaffActionView &view) {
    return {view.date, view.accountId, view.amount, view.notes, view.details};
}

// ---- The employee books

namespace Ops = Operations;

namespace {

// Gives back the id of the saved section. An update knows it from the start; a creation has to
// find it by reading the list again, so it makes two calls and can fail in the second after the
// section was created.
QCoro::Task<std::optional<QString>> saveSection(api::Client client, api::CompanyPath path,
                                                S::SectionInput input, std::optional<QString> over) {
    if (over) {
        Ops::UpdateEmployeeSection::Input update{.path = {path.workspaceId, path.companyId, *over},
                                                 .body = {std::move(input)}};
        co_await noContent(client, &api::Client::updateEmployeeSection, std::move(update));
        co_return std::optional<QString>(*over);
    }
    // The path and input are copied here, not moved: the input is compared with the listed
    // sections below, and the path is needed for the list.
    Ops::CreateEmployeeSection::Input create{.path = path, .body = {input}};
    // The reply to a creation has no content and so no id. The list must be read after this call
    // has finished, or the new section would be missing from it.
    co_await noContent(client, &api::Client::createEmployeeSection, std::move(create));
    Ops::ListEmployeeSections::Input list{.path = std::move(path)};
    const QList<S::SectionView> sections =
        co_await okBody(client, &api::Client::listEmployeeSections, std::move(list));
    std::optional<S::SectionView> newest;
    // Several sections may have equal content, so the highest number is taken as the new one: if
    // those numbered 4 and 9 both match, 9 wins. Sections with other content are passed over
    // whatever their number.
    for (const S::SectionView &section : sections)
        if (section.section == input && (!newest || section.number > newest->number))
            newest = section;
    // Empty when no listed section equals the input, for example if the server stored it in a
    // changed form. That does not mean the creation failed, as a failed call would have thrown.
    co_return newest ? std::optional<QString>(newest->id) : std::nullopt;
}

} // namespace

// Group accounts are left out because they are not single employees. The order of accounts() is
// kept, and the list is empty if nothing matches.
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
    // The account and the version both come from the view, so it must be the one the card was
    // edited from; the version tells the server which state of the card is being replaced.
    Ops::SaveEmployee::Input input{.path = {open.workspaceId, open.companyId, over.accountId},
                                   .body = {{over.version, std::move(card)}}};
    return askOk(owner->client, &api::Client::saveEmployee, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::employeesFile() const {
    // The format is fixed to xlsx, so unlike the reports this takes no format from the caller.
    Ops::EmployeesFile::Input input{.path = path(), .query = {S::ReportFormat::xlsx, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::employeesFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importEmployees(QByteArray file, bool checkOnly) const {
    // The same request serves a trial and a real import; checkOnly alone tells them apart, and the
    // file is sent in full both times.
    Ops::ImportEmployees::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importEmployees, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::staffActionSheet(S::StaffActionKind kind) const {
    Ops::StaffActionSheet::Input input{.path = path(), .query = {kind, fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::staffActionSheet, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importStaffActions(S::StaffActionKind kind, QByteArray file,
                                                              bool checkOnly) const {
    // The kind stands beside checkOnly in the query, so it must be the kind whose sheet was filled
    // in; staffActionSheet asks for the sheet by the same value.
    Ops::ImportStaffActions::Input input{
        .path = path(), .query = {kind, checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importStaffActions, std::move(input));
}

QCoro::Task<TypedFile> CompanyBooks::costCentresFile() const {
    Ops::CostCentresFile::Input input{.path = path(), .query = {fileLanguage()}};
    return calling(typedFile(owner->client, &api::Client::costCentresFile, std::move(input)));
}

QCoro::Task<S::ImportResult> CompanyBooks::importCostCentres(QByteArray file, bool checkOnly) const {
    Ops::ImportCostCentres::Input input{
        .path = path(), .query = {checkOnly}, .body = {api::ByteStream::fromData(std::move(file))}};
    return askOk(owner->client, &api::Client::importCostCentres, std::move(input));
}

QCoro::Task<QList<S::SectionView>> CompanyBooks::employeeSections() const {
    Ops::ListEmployeeSections::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listEmployeeSections, std::move(input));
}

// Unlike the other saves, this gives an id and not a view, and a caller must allow for an empty
// one after a successful creation.
QCoro::Task<std::optional<QString>> CompanyBooks::save(S::SectionInput input,
                                                       std::optional<QString> over) const {
    return calling(saveSection(owner->client, path(), std::move(input), std::move(over)));
}

QCoro::Task<void> CompanyBooks::deleteEmployeeSection(QString sectionId) const {
    const api::CompanyPath open = path();
    Ops::DeleteEmployeeSection::Input input{.path = {open.workspaceId, open.companyId, std::move(sectionId)}};
    return askNoContent(owner->client, &api::Client::deleteEmployeeSection, std::move(input));
}

// True only for a successful reply whose body was JSON but could not be decoded as the expected
// record. A reply that is not JSON gives false, as does an error that unreadSuccess does not
// accept.
bool unreadableRecord(const std::exception_ptr &error) {
    if (!unreadSuccess(error))
        return false;
    // The client wraps the errors it throws, so the cause is taken out first; errorAs then gives
    // null if it is not a decoding error, and the result is false.
    const std::exception_ptr cause = api::unwrapClientError(error);
    const api::DecodingError *decoding = api::errorAs<api::DecodingError>(cause);
    return decoding && decoding->kind != api::DecodingError::Kind::notJson;
}

} // namespace kit
