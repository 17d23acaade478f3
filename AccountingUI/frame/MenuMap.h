// The built-in menu tree: top-level menus, their entries, submenus and group separators, each entry named
// by its menu code ("map." and the code is its title key). Parsed once; the application menu, the sidebar
// and the search palette walk the same entries.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace ui {

struct MenuMap {
    struct Entry {
        QString id;                           // the menu code
        QList<std::optional<Entry>> children; // an absent element is a group separator; empty for a leaf
        bool isLeaf() const { return children.isEmpty(); }
        bool operator==(const Entry &) const;
    };

    // The tree of the built-in text, parsed on first use.
    static const QList<Entry> &entries();
    // The function key number of six entries, given while the current tab shows no screen.
    static const QHash<QString, int> &functionKeys();
    static QStringView text();

    // Lines "parent: child child | child", top-level menus (codes without ".") in the order of their lines.
    // A line without ": " or without children is refused (std::invalid_argument).
    static QList<Entry> parse(QStringView text);
};

} // namespace ui
