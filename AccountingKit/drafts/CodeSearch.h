// The lookup behind every picker that takes a code or part of a name: accounts, cost centres, branches,
// item lists. Built once from a list, then asked at every key stroke; answers keep the list's order.
#pragma once

#include "AccountingKit/Folding.h"
#include "accounts/Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>

namespace kit {

namespace search {
// The folded key of an item's two names, a line feed between them so that no word spans both.
QString namesKey(const QString &first, const std::optional<QString> &second);
// The folded words of a prepared text, split at spaces only.
QStringList words(const QString &prepared);
// The code begins with the prepared text (as typed, case and all), or the names hold every word.
bool matches(const QString &code, const QString &names, const QString &prepared, const QStringList &words);
} // namespace search

template <class Entry> class CodeSearch {
public:
    struct Indexed {
        Entry item;
        QString code; // as given: not trimmed, folded or digit-converted
        QString names;
    };
    using Names = std::pair<QString, std::optional<QString>>;

    CodeSearch(const QList<Entry> &items, const std::function<QString(const Entry &)> &code,
               const std::function<Names(const Entry &)> &names) {
        entries.reserve(items.size());
        for (const Entry &item : items) {
            const Names both = names(item);
            entries.append(Indexed{item, code(item), search::namesKey(both.first, both.second)});
        }
    }

    // At most `limit` items, in list order, whose code begins with the typed text or whose names hold
    // every typed word; blank text finds nothing.
    QList<Entry> find(QStringView typed, qsizetype limit) const;
    // The first item whose code is exactly the typed text, digits made Latin and blanks trimmed.
    std::optional<Entry> exact(QStringView typed) const;

    QList<Indexed> entries;
};

template <class Entry> QList<Entry> CodeSearch<Entry>::find(QStringView typed, qsizetype limit) const {
    QList<Entry> found;
    const QString prepared = preparedSearchText(typed);
    const QStringList words = search::words(prepared);
    if (words.isEmpty())
        return found;
    for (const Indexed &entry : entries) {
        if (found.size() >= limit)
            break;
        if (search::matches(entry.code, entry.names, prepared, words))
            found.append(entry.item);
    }
    return found;
}

template <class Entry> std::optional<Entry> CodeSearch<Entry>::exact(QStringView typed) const {
    const QString prepared = preparedSearchText(typed);
    for (const Indexed &entry : entries)
        if (entry.code == prepared)
            return entry.item;
    return std::nullopt;
}

// The accounts a picker offers: active ones only, and group accounts only when `headings` is set.
struct AccountSearch {
    CodeSearch<Components::Schemas::AccountInfo> search;

    AccountSearch(const QList<Components::Schemas::AccountInfo> &accounts, bool headings);
    QList<Components::Schemas::AccountInfo> find(QStringView typed, qsizetype limit) const {
        return search.find(typed, limit);
    }
    std::optional<Components::Schemas::AccountInfo> exact(QStringView typed) const {
        return search.exact(typed);
    }
    // The error key for a code the search does not take: "account.inactive" for an inactive account's
    // code, else "account.unknown".
    QString refusal(QStringView typed) const;

private:
    QStringList inactiveCodes;
};

} // namespace kit
