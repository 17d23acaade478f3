/*
 * Folds the names of items into keys and tests typed text against them. CodeSearch builds one key
 * per entry with namesKey(), then find() splits the typed text once with words() and asks
 * matches() entry by entry until its limit is reached. AccountSearch filters the accounts before
 * they enter that index and sets the inactive codes aside for refusal().
 */
#include "AccountingKit/drafts/CodeSearch.h"

#include "AccountingKit/Folding.h"

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace kit {

namespace search {

QString namesKey(const QString &first, const std::optional<QString> &second) {
    return normalizedForSearch(first + u'\n' + second.value_or(QString()));
}

QStringList words(const QString &prepared) {
    return normalizedForSearch(prepared).split(u' ', Qt::SkipEmptyParts);
}

bool matches(const QString &code, const QString &names, const QString &prepared, const QStringList &words) {
    if (code.startsWith(prepared))
        return true;
    // An empty word list would match every entry; find() returns before it gets here with one.
    for (const QString &word : words)
        if (!names.contains(word))
            return false;
    return true;
}

} // namespace search

namespace {

QList<S::AccountInfo> offered(const QList<S::AccountInfo> &accounts, bool headings) {
    QList<S::AccountInfo> kept;
    for (const S::AccountInfo &account : accounts)
        if (account.isActive && (headings || !account.isGroup))
            kept.append(account);
    return kept;
}

} // namespace

AccountSearch::AccountSearch(const QList<S::AccountInfo> &accounts, bool headings)
    : search(
          offered(accounts, headings), [](const S::AccountInfo &account) { return account.code; },
          [](const S::AccountInfo &account) { return std::pair(account.nameAr, account.nameEn); }) {
    // Read from the full list, since offered() has already dropped these accounts from the index.
    for (const S::AccountInfo &account : accounts)
        if (!account.isActive)
            inactiveCodes.append(account.code);
}

QString AccountSearch::refusal(QStringView typed) const {
    // An active group account left out for want of `headings` is reported as unknown, not as
    // inactive.
    return inactiveCodes.contains(preparedSearchText(typed)) ? u"account.inactive"_s : u"account.unknown"_s;
}

} // namespace kit
