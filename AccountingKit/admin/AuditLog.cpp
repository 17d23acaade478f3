// The audit and access log pages, and the users they can be narrowed to.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/BooksCache.h"
#include "AccountingKit/admin/LogQuery.h"
#include "company/Operations.h"
#include "workspace/Operations.h"

#include <algorithm>

namespace kit {

namespace S = Components::Schemas;

namespace {

// Drops the entries already shown but also reports how many the server sent. With 50 served and 2
// of them shown, the result is 48 entries and a count of 50, so a page of nothing but repeats can
// be told from an empty answer.
CompanyBooks::LogPage unseen(QList<S::AuditInfo> page, const QSet<qint64> &shown) {
    // Counted before removeIf, which shrinks the page.
    const qsizetype served = page.size();
    page.removeIf([&shown](const S::AuditInfo &entry) { return shown.contains(entry.id); });
    return {std::move(page), served};
}

// Reads the page that follows after, or the first page when it has no value. The access log is the
// workspace's and pages by moment; the audit log is the company's and pages by entry id.
QCoro::Task<CompanyBooks::LogPage> readLog(api::Client client, api::CompanyPath path, LogFilter filter,
                                           std::optional<S::AuditInfo> after, QSet<qint64> shown) {
    // The last entry held counts as shown even if the caller left it out of the set; otherwise
    // paging by moment could return it again.
    if (after)
        shown.insert(after->id);
    if (filter.isAccess) {
        Operations::ListWorkspaceAudit::Input input{.path = {path.workspaceId}};
        fillLogQuery(input.query, filter);
        // Set after fillLogQuery, so the moment reached wins over any value the filter gave. If
        // entries 12 and 11 share that moment and are shown, an answer of 12, 11 and 10 leaves
        // only 10.
        if (after)
            input.query.until = after->at;
        // Paging by moment asks again for entries of the last moment held: those already shown go.
        const QList<S::AuditInfo> page =
            co_await okBody(client, &api::Client::listWorkspaceAudit, std::move(input));
        co_return unseen(page, shown);
    }
    Operations::ListAudit::Input input{.path = std::move(path)};
    fillLogQuery(input.query, filter);
    // An id belongs to one entry, so entries sharing a moment need no second request here.
    if (after)
        input.query.before = after->id;
    const QList<S::AuditInfo> page = co_await okBody(client, &api::Client::listAudit, std::move(input));
    co_return unseen(page, shown);
}

// Users are gathered by id, so someone found in both lists appears once. Those known only from the
// audit log stay, under the name recorded there.
QCoro::Task<QList<CompanyBooks::LogUser>> readLogUsers(api::Client client, api::CompanyPath path,
                                                       bool withWorkspaceUsers) {
    Operations::ListAuditUsers::Input auditInput{.path = path};
    const QList<S::AuditUser> audited =
        co_await okBody(client, &api::Client::listAuditUsers, std::move(auditInput));
    QMap<QString, QString> names;
    for (const S::AuditUser &user : audited)
        names.insert(user.userId, user.userName);
    // Has to follow the audit names, because insert replaces the name already held for an id.
    if (withWorkspaceUsers) {
        Operations::ListUsers::Input usersInput{.path = {path.workspaceId}};
        const QList<S::UserInfo> users =
            co_await okBody(client, &api::Client::listUsers, std::move(usersInput));
        // The workspace's display name is the current one.
        for (const S::UserInfo &user : users)
            names.insert(user.id, user.displayName);
    }
    QList<CompanyBooks::LogUser> list;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        list.append({it.key(), it.value()});
    // Names are compared in composed form, so an é stored as one character and one stored as e
    // plus an accent sort alike. The order goes by character code: "Z" comes before "a".
    std::sort(list.begin(), list.end(), [](const CompanyBooks::LogUser &a, const CompanyBooks::LogUser &b) {
        return a.name.normalized(QString::NormalizationForm_C) <
               b.name.normalized(QString::NormalizationForm_C);
    });
    co_return list;
}

} // namespace

// The set is taken by value, so the id that readLog adds never shows up in the caller's own set.
QCoro::Task<CompanyBooks::LogPage> CompanyBooks::log(LogFilter filter, std::optional<S::AuditInfo> after,
                                                     QSet<qint64> shown) const {
    return calling(readLog(owner->client, path(), std::move(filter), std::move(after), std::move(shown)));
}

// Only an admin's call also requests the workspace's user list; for others the names come from the
// audit log alone.
QCoro::Task<QList<CompanyBooks::LogUser>> CompanyBooks::logUsers() const {
    return calling(readLogUsers(owner->client, path(), openWorkspace.isAdmin));
}

} // namespace kit
