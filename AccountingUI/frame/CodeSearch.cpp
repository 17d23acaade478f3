/*
 * Matches typed text against codes and bilingual names whatever the letter case, the digit script
 * or the Arabic spelling variant. Names pass through searchForm once, when a CodeSearch is built,
 * and typed text at each find, so a plain substring test is enough. AccountSearch filters its
 * accounts first and builds its search from the filtered list, so a position found there is a
 * position in that list.
 */
#include "AccountingUI/frame/CodeSearch.h"

#include "AccountingKit/Formats.h"

namespace ui {

namespace S = Components::Schemas;

QString searchForm(QStringView text) {
    const QString folded = kit::Digits::latin(text).toCaseFolded();
    QString out;
    out.reserve(folded.size());
    for (QChar c : folded) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640)
            continue; // marks and the stretching stroke
        switch (u) {
        case 0x0622: // alef with madda, hamza above or below, wasla
        case 0x0623:
        case 0x0625:
        case 0x0671:
            out += QChar(0x0627);
            break;
        case 0x0629: // teh marbuta
            out += QChar(0x0647);
            break;
        case 0x0649: // alef maksura
        case 0x0626:
            out += QChar(0x064A);
            break;
        case 0x0624:
            out += QChar(0x0648);
            break;
        default:
            out += c;
        }
    }
    return out;
}

CodeSearch::CodeSearch(const QList<Entry> &entries) {
    index.reserve(entries.size());
    // The newline keeps the end of the Arabic name and the start of the English one from joining
    // into a word that neither holds.
    for (const Entry &entry : entries)
        index.append(Indexed{entry.code, searchForm(entry.arabic) + u'\n' + searchForm(entry.english)});
}

QList<int> CodeSearch::find(QStringView text, int limit) const {
    QList<int> found;
    const QString typed = searchForm(kit::Digits::latin(text).trimmed());
    if (typed.isEmpty() || limit <= 0)
        return found;
    const QStringList words = typed.split(u' ', Qt::SkipEmptyParts);
    // Stops as soon as `limit` entries are found, so the result is the first matches in index
    // order, not the best ones.
    for (int i = 0; i < index.size() && found.size() < limit; ++i) {
        const Indexed &entry = index[i];
        // The code is compared with the whole typed text, blanks included; the names are tried
        // word by word, in any order, only when that fails. Typing "12" finds code 1201 as well as
        // a name that holds 12.
        bool matches = entry.code.startsWith(typed);
        if (!matches) {
            matches = true;
            for (const QString &word : words)
                if (!entry.names.contains(word)) {
                    matches = false;
                    break;
                }
        }
        if (matches)
            found.append(i);
    }
    return found;
}

namespace {

QList<S::AccountInfo> indexed(const QList<S::AccountInfo> &accounts, bool headings) {
    QList<S::AccountInfo> kept;
    for (const S::AccountInfo &account : accounts)
        if (account.isActive && (headings || !account.isGroup))
            kept.append(account);
    return kept;
}

QList<CodeSearch::Entry> entriesOf(const QList<S::AccountInfo> &accounts) {
    QList<CodeSearch::Entry> entries;
    for (const S::AccountInfo &account : accounts)
        entries.append({account.code, account.nameAr, account.nameEn.value_or(QString())});
    return entries;
}

} // namespace

// `accounts` is declared before `search` and so is filled first; `this->` picks the filtered
// member over the parameter of the same name.
AccountSearch::AccountSearch(const QList<S::AccountInfo> &accounts, bool headings)
    : accounts(indexed(accounts, headings)), search(entriesOf(this->accounts)) {}

QList<S::AccountInfo> AccountSearch::find(QStringView text, int limit) const {
    QList<S::AccountInfo> found;
    for (int i : search.find(text, limit))
        found.append(accounts[i]);
    return found;
}

} // namespace ui
