/*
 * Works out tree rows, search hits and new codes from dotted account codes, with no stored links
 * between accounts. Each change of the chart runs index(), which rebuilds the search names and the
 * set of parent codes; the names pair with the chart by position, so the two must change together.
 * visible() reads the public `folded` and `search` afresh on each call, so setting them needs no
 * further step. nextCode() counts on digit strings, so a long code part cannot overflow.
 */
#include "AccountingKit/ledger/AccountTree.h"

#include "AccountingKit/Folding.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Outermost first and without the code itself: "1.2.07" gives "1" and "1.2", while "1" gives an
// empty list.
QList<QString> ancestorsOf(const QString &code) {
    QList<QString> ancestors;
    for (qsizetype dot = code.indexOf(u'.'); dot >= 0; dot = code.indexOf(u'.', dot + 1))
        ancestors.append(code.left(dot));
    return ancestors;
}

// A code part read as a whole number of any length, as its digits without leading zeros; parts that are
// no plain non-negative number (letters, a minus sign) count as zero.
QString magnitudeOf(QStringView part) {
    QStringView digits = part.startsWith(u'+') ? part.mid(1) : part;
    if (digits.isEmpty())
        return QStringLiteral("0");
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return QStringLiteral("0");
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    return digits.toString();
}

// Orders digit strings by value, which holds only without leading zeros, as magnitudeOf returns
// them. The length decides first: "9" comes before "10", where plain text order would put "10"
// first.
bool lessThan(const QString &a, const QString &b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Adds one to a digit string; the string grows instead of overflowing.
QString plusOne(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        // A nine turns to zero and the carry moves left: "199" becomes "200". When all digits are
        // nines the loop runs out and a one is put in front, so "99" becomes "100".
        digits[i] = u'0';
    }
    return QStringLiteral("1") + digits;
}

} // namespace

int accountLevel(const S::AccountInfo &account) {
    return int(account.code.count(u'.'));
}

std::optional<QString> parentCode(const S::AccountInfo &account) {
    const qsizetype dot = account.code.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return account.code.left(dot);
}

AccountTree::AccountTree(QList<S::AccountInfo> accounts) : chart(std::move(accounts)) {
    index();
}

void AccountTree::setAccounts(QList<S::AccountInfo> accounts) {
    chart = std::move(accounts);
    index();
}

void AccountTree::index() {
    // `folded` is left alone, so groups stay folded by code when the chart is replaced.
    names.clear();
    parents.clear();
    names.reserve(chart.size());
    for (const S::AccountInfo &account : chart) {
        names.append(normalizedForSearch(account.nameAr + u'\n' + account.nameEn.value_or(QString())));
        // Parents are taken from the children's codes, so a code can be in the set even if no
        // account bears it.
        if (std::optional<QString> parent = parentCode(account))
            parents.insert(std::move(*parent));
    }
}

QList<S::AccountInfo> AccountTree::visible() const {
    const QString prepared = preparedSearchText(search);
    QList<QString> words = normalizedForSearch(prepared).split(u' ', Qt::SkipEmptyParts);
    QList<S::AccountInfo> rows;

    // A search text that yields no words counts as no search, so folding applies.
    if (words.isEmpty()) {
        for (const S::AccountInfo &account : chart) {
            bool hidden = false;
            // One folded group at any level above is enough to hide a row. The folded group itself
            // stays, as ancestorsOf leaves out the code itself: folding 1.2 hides 1.2.07 but not
            // 1.2.
            for (const QString &ancestor : ancestorsOf(account.code))
                if (folded.contains(ancestor)) {
                    hidden = true;
                    break;
                }
            if (!hidden)
                rows.append(account);
        }
        return rows;
    }

    QSet<QString> shown;
    for (qsizetype i = 0; i < chart.size(); ++i) {
        const S::AccountInfo &account = chart[i];
        // The code is compared with the whole prepared text, not word by word, and dots have no
        // special meaning: 1.2 finds 1.2.07 and also 1.20.
        bool matches = account.code.startsWith(prepared);
        if (!matches) {
            matches = true;
            for (const QString &word : words)
                if (!names[i].contains(word)) {
                    matches = false;
                    break;
                }
        }
        if (matches) {
            shown.insert(account.code);
            for (const QString &ancestor : ancestorsOf(account.code))
                shown.insert(ancestor);
        }
    }
    // A second pass keeps the rows in chart order and brings in groups listed after their
    // children. An ancestor code without an account adds no row.
    for (const S::AccountInfo &account : chart)
        if (shown.contains(account.code))
            rows.append(account);
    return rows;
}

bool AccountTree::hasChildren(const S::AccountInfo &account) const {
    return parents.contains(account.code);
}

void AccountTree::foldAll() {
    // Every nested account's direct parent is in this set, so one copy is enough to hide them all.
    folded = parents;
}

QString AccountTree::nextCode(const QString &under) const {
    // The highest child by number, not the last one listed: a chart need not come sorted.
    std::optional<QString> highest;
    qsizetype width = 1;
    QSet<QString> used;
    for (const S::AccountInfo &account : chart) {
        // Recorded before the filter below, so the check for a free code covers the whole chart,
        // not just this group's children.
        used.insert(account.code);
        if (parentCode(account) != under)
            continue;
        const QList<QString> parts = account.code.split(u'.', Qt::SkipEmptyParts);
        const QString last = parts.isEmpty() ? QString() : parts.last();
        const QString number = magnitudeOf(last);
        // Equal numbers replace the earlier one, so with children 07 and 7 the one listed later
        // sets the width.
        if (!highest || !lessThan(number, *highest)) {
            highest = number;
            width = last.size();
        }
    }
    QString number = highest.value_or(QStringLiteral("0"));
    QString code;
    do {
        number = plusOne(number);
        // The padding never shortens: after 99 with width 2 comes 100. The number grows on each
        // pass and the used codes are finite, so the loop ends.
        code = under + u'.' + number.rightJustified(width, u'0');
    } while (used.contains(code));
    return code;
}

} // namespace kit
