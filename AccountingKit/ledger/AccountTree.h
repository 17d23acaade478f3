// The chart of accounts as a tree, its shape carried by the codes alone: 1.2.07 lies under 1.2, which
// lies under 1. Decides which rows the tree and the pickers show for a search text and the folded groups,
// and proposes the next free code under a group.
#pragma once

#include "accounts/Records.h"

#include <QSet>

namespace kit {

// The number of "." in the code: a top-level code has level 0.
int accountLevel(const Components::Schemas::AccountInfo &account);
// The code up to its last "."; none for a top-level code.
std::optional<QString> parentCode(const Components::Schemas::AccountInfo &account);

class AccountTree {
public:
    explicit AccountTree(QList<Components::Schemas::AccountInfo> accounts = {});

    const QList<Components::Schemas::AccountInfo> &accounts() const { return chart; }
    // Replaces the chart and rebuilds the search forms and the set of groups.
    void setAccounts(QList<Components::Schemas::AccountInfo> accounts);

    // Codes of the groups whose descendants are hidden while there is no search text.
    QSet<QString> folded;
    // The search text as the user typed it.
    QString search;

    // Without a search: every account but those under a folded group. With one: the accounts whose code
    // starts with the text or whose names hold every word, each with the groups above it; folding ignored.
    QList<Components::Schemas::AccountInfo> visible() const;
    bool hasChildren(const Components::Schemas::AccountInfo &account) const;
    // Only the top-level accounts stay visible.
    void foldAll();
    // One above the highest number among the children's last parts, zero-padded to that part's width, and
    // never a code already in use: 1.2.07 gives 1.2.08, 1.2.9 gives 1.2.10, no child gives 1.2.1.
    QString nextCode(const QString &under) const;

private:
    void index();

    QList<Components::Schemas::AccountInfo> chart;
    QList<QString> names; // the search form of each account's names, in chart order
    QSet<QString> parents;
};

} // namespace kit
