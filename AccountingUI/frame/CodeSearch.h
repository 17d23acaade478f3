// The local searches of the palette: entries found by the start of their code or by every word of their
// names, with Arabic letters in one search form. The least the palette needs until the books share theirs.
#pragma once

#include "accounts/Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace ui {

// Latin digits, case folded, Arabic marks and the stretching stroke dropped, the letter variants that
// users type for one another made one.
QString searchForm(QStringView text);

class CodeSearch {
public:
    struct Entry {
        QString code;
        QString arabic;
        QString english;
    };
    explicit CodeSearch(const QList<Entry> &entries);

    // In index order, at most `limit` positions of entries whose code begins with the text or whose names
    // hold every blank-separated word of it; none for a blank text.
    QList<int> find(QStringView text, int limit) const;

private:
    struct Indexed {
        QString code;
        QString names;
    };
    QList<Indexed> index;
};

// The active accounts, headings only when asked, searched by code and names.
class AccountSearch {
public:
    AccountSearch(const QList<Components::Schemas::AccountInfo> &accounts, bool headings);
    QList<Components::Schemas::AccountInfo> find(QStringView text, int limit) const;

private:
    QList<Components::Schemas::AccountInfo> accounts;
    CodeSearch search;
};

} // namespace ui
