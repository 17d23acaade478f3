// The workspace's users, roles and permission catalogue, and the company's fiscal years. The audit and
// access log pages are in AuditLog.cpp.
#include "AccountingKit/CompanyBooks.h"

#include "company/Operations.h"
#include "fiscal/Operations.h"
#include "workspace/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Parameters are taken by value because the coroutine outlives the call expression that starts it:
// a reference to a caller's temporary could dangle once the first request suspends.
QCoro::Task<void> writeRole(api::Client client, QString workspaceId, S::RoleInput role,
                            std::optional<QString> over) {
    // A set over is the id of the role to overwrite and goes into the path; without a value a new
    // role is created. Only the presence of a value is tested, so an empty but set id still takes
    // the update branch.
    if (over) {
        Operations::UpdateRole::Input input{.path = {std::move(workspaceId), std::move(*over)},
                                            .body = {std::move(role)}};
        const S::RoleInfo saved = co_await okBody(client, &api::Client::updateRole, std::move(input));
        Q_UNUSED(saved);
    } else {
        Operations::CreateRole::Input input{.path = {std::move(workspaceId)}, .body = {std::move(role)}};
        // The created role, with its new id, is dropped, so a caller who needs the id has to read
        // roles() again.
        const S::RoleInfo saved = co_await okBody(client, &api::Client::createRole, std::move(input));
        Q_UNUSED(saved);
    }
}

// Years come back ordered by start date whatever order the server lists them in.
QCoro::Task<QList<S::FiscalYearInfo>> readYears(api::Client client, api::CompanyPath path) {
    Operations::ListFiscalYears::Input input{.path = std::move(path)};
    QList<S::FiscalYearInfo> years = co_await okBody(client, &api::Client::listFiscalYears, std::move(input));
    // The stable sort keeps the server's order between years that start on the same day.
    std::stable_sort(years.begin(), years.end(), [](const S::FiscalYearInfo &a, const S::FiscalYearInfo &b) {
        return a.startDate < b.startDate;
    });
    co_return years;
}

// The result is void although the server answers with the year. The creation of a company
// therefore lists the years again after createYear to learn the new one's id.
QCoro::Task<void> writeYear(api::Client client, api::CompanyPath path, S::NewFiscalYear year) {
    Operations::CreateFiscalYear::Input input{.path = std::move(path), .body = {std::move(year)}};
    const S::FiscalYearInfo created =
        co_await okBody(client, &api::Client::createFiscalYear, std::move(input));
    Q_UNUSED(created);
}

} // namespace

QCoro::Task<QList<S::UserInfo>> CompanyBooks::users() const {
    Operations::ListUsers::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->client, &api::Client::listUsers, std::move(input)));
}

QCoro::Task<QList<S::RoleInfo>> CompanyBooks::roles() const {
    Operations::ListRoles::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->client, &api::Client::listRoles, std::move(input)));
}

QCoro::Task<QList<QString>> CompanyBooks::permissions() const {
    Operations::ListPermissions::Input input{.path = {openWorkspace.id}};
    return calling(okBody(owner->client, &api::Client::listPermissions, std::move(input)));
}

// Unlike the role and year writes, this one hands the server's record back, so the caller gets the
// new user without a second request.
QCoro::Task<S::UserInfo> CompanyBooks::create(S::NewUser user) const {
    Operations::CreateUser::Input input{.path = {openWorkspace.id}, .body = {std::move(user)}};
    return calling(okBody(owner->client, &api::Client::createUser, std::move(input)));
}

// The answer carries no body, hence noContent: a caller showing the user has to read users() again
// to see the change.
QCoro::Task<void> CompanyBooks::change(QString userId, S::UserChange change) const {
    Operations::UpdateUser::Input input{.path = {openWorkspace.id, std::move(userId)}, .body = {change}};
    return calling(noContent(owner->client, &api::Client::updateUser, std::move(input)));
}

// The inner braces build the request object with the password as its field, the outer ones the
// body around it.
QCoro::Task<void> CompanyBooks::resetPassword(QString userId, QString password) const {
    Operations::ResetPassword::Input input{.path = {openWorkspace.id, std::move(userId)},
                                           .body = {{std::move(password)}}};
    return calling(noContent(owner->client, &api::Client::resetPassword, std::move(input)));
}

// Creates when over has no value and overwrites that role otherwise; both run in writeRole, so the
// caller awaits one task either way.
QCoro::Task<void> CompanyBooks::save(S::RoleInput role, std::optional<QString> over) const {
    return calling(writeRole(owner->client, openWorkspace.id, std::move(role), std::move(over)));
}

QCoro::Task<void> CompanyBooks::deleteRole(QString roleId) const {
    Operations::DeleteRole::Input input{.path = {openWorkspace.id, std::move(roleId)}};
    return calling(noContent(owner->client, &api::Client::deleteRole, std::move(input)));
}

QCoro::Task<QList<S::FiscalYearInfo>> CompanyBooks::years() const {
    return calling(readYears(owner->client, path()));
}

// The braces fill NewFiscalYear by position: name, first day, last day. Both days travel as ISO
// text, such as 2025-01-01 and 2025-12-31, and swapping them would still compile.
QCoro::Task<void> CompanyBooks::createYear(QString name, Day from, Day to) const {
    return calling(writeYear(owner->client, path(), {std::move(name), from.iso(), to.iso()}));
}

// The path is filled by position: workspace, company, then year. All three are texts, so the
// compiler would not notice a changed order. The result account's id travels in the body.
QCoro::Task<void> CompanyBooks::close(QString yearId, QString resultAccountId) const {
    const api::CompanyPath company = path();
    Operations::CloseYear::Input input{.path = {company.workspaceId, company.companyId, std::move(yearId)},
                                       .body = {{std::move(resultAccountId)}}};
    return calling(noContent(owner->client, &api::Client::closeYear, std::move(input)));
}

// Takes the same three path parts as close, but its body carries the reason as text instead of an
// account id.
QCoro::Task<void> CompanyBooks::reopen(QString yearId, QString reason) const {
    const api::CompanyPath company = path();
    Operations::ReopenYear::Input input{.path = {company.workspaceId, company.companyId, std::move(yearId)},
                                        .body = {{std::move(reason)}}};
    return calling(noContent(owner->client, &api::Client::reopenYear, std::move(input)));
}

} // namespace kit
