// Which entries of a log the audit screens ask for: a period of days, a user, a record, an action and a
// free text, in the company's audit log or the workspace's access log.
#pragma once

#include "AccountingKit/Formats.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct LogFilter {
    std::optional<Day> from; // inclusive; none: no lower bound
    std::optional<Day> to;   // inclusive; none: no upper bound
    std::optional<QString> userId;
    std::optional<QString> entityId;
    std::optional<QString> verb;
    QString text;          // empty: no text condition
    bool isAccess = false; // the workspace's access log rather than the company's audit log

    // The actions a filter can ask for: of the company's audit log, and of the workspace's access log.
    inline static const QList<QString> verbs = {
        QStringLiteral("created"), QStringLiteral("changed"),  QStringLiteral("approved"),
        QStringLiteral("posted"),  QStringLiteral("voided"),   QStringLiteral("merged"),
        QStringLiteral("removed"), QStringLiteral("exported"), QStringLiteral("refused")};
    inline static const QList<QString> accessVerbs = {
        QStringLiteral("login"),       QStringLiteral("loginFailed"), QStringLiteral("logout"),
        QStringLiteral("tokenReused"), QStringLiteral("created"),     QStringLiteral("changed"),
        QStringLiteral("removed")};

    LogFilter(std::optional<Day> from, std::optional<Day> to, std::optional<QString> userId,
              std::optional<QString> entityId, bool isAccess)
        : from(std::move(from)), to(std::move(to)), userId(std::move(userId)), entityId(std::move(entityId)),
          isAccess(isAccess) {}

    bool operator==(const LogFilter &) const = default;
};

} // namespace kit
