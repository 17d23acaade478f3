/*
 * Turns a compact text of menu codes into a tree of entries. Parsing first gathers the child codes
 * of each line under their parent, then builds the tree downwards from the parents without a dot,
 * so a line may stand before or after the one that names its parent. The built-in tree is parsed
 * on first use and shared from then on.
 */
#include "AccountingUI/frame/MenuMap.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace {

// A bar marks a separator between siblings. Where a line is split over two literals, the space
// before the closing quote must stay, or two codes would fuse into one, such as 2.182.19.
constexpr QStringView builtIn =
    u"1: 1.01 1.03 1.04 1.05 1.06 1.07 | 1.09 1.10 | 1.12 roles 1.13 log | 1.15 | 1.17\n"
    u"2: 2.01 | 2.05 | 2.07 2.08 2.09 2.10 2.11 currencies revaluation | 2.13 | 2.15 2.16 2.17 2.22 2.18 "
    u"2.19 2.20 | 2.24 2.26 2.28 2.29 2.30 2.31 2.32 | archive\n"
    u"2.09: 2.09.01 2.09.02 2.09.03 2.09.04 2.09.05\n"
    u"2.13: 2.13.01 2.13.02\n"
    u"2.24: 2.24.01 2.24.02 2.24.03\n"
    u"2.26: 2.26.01 2.26.02\n"
    u"3: 3.01 | 3.03 3.04 3.05 | 3.08 3.09 | 3.11 | 3.13 | 3.15 3.16 3.17 | 3.19 | 3.21 3.22\n"
    u"3.05: 3.05.01\n"
    u"4: 4.01 4.02 4.03 4.04 | 4.06 4.07 | 4.09 4.10 | 4.12 4.13 4.14 | 4.16 4.17 | 4.19 4.20 4.21 | 4.23 "
    u"4.24 4.25 | 4.27 4.28 4.29 4.30 4.31 4.32 4.33 4.34 4.35 4.37 4.38 4.39 | 4.42 | 4.44 | 4.46 4.47 4.48 "
    u"4.49 4.50\n"
    u"4.37: 4.37.01 4.37.02 4.37.03\n"
    u"4.38: 4.38.01 4.38.02\n"
    u"4.42: 4.42.09 4.42.10\n"
    u"4.42.10: 4.42.10.01 4.42.10.02 | 4.42.10.04 4.42.10.05 4.42.10.06 4.42.10.07\n"
    u"4.44: 4.44.01 4.44.02 4.44.03 4.44.04\n"
    u"4.46: 4.46.01 4.46.02 4.46.03\n"
    u"5: 5.01 | 5.03 5.04 5.05\n"
    u"6: 6.01 6.02 | 6.04 | 6.06\n"
    u"7: 7.01 7.02 | 7.04 7.05 7.06 | 7.08 7.09 7.10\n"
    u"8: 8.01 | 8.03 8.04 | 8.05 8.06 8.07 8.08 8.09 8.10 8.11 8.12 | 8.14\n"
    u"8.04: 8.04.01 8.04.02 8.04.03 8.04.04\n"
    u"8.14: 8.14.01 | 8.14.03 8.14.04 | 8.14.06 8.14.07 8.14.08 8.14.09 8.14.10 8.14.11 8.14.12 8.14.13\n"
    u"10: 10.01 | 10.03 | 10.05 | 10.07 10.08 | 10.10 10.11 10.12 10.13 10.14 10.15 10.16 10.17 10.18 10.20 "
    u"10.21 10.22 10.23 10.24 10.25 10.26 10.27 10.29 10.30";

// For "5: 5.01 | 5.03 5.04 5.05" the entry 5 gets five children, the second an empty optional for
// the bar.
MenuMap::Entry build(const QString &code, const QHash<QString, QList<QString>> &lists, int depth) {
    MenuMap::Entry entry{code, {}};
    // The built-in tree is four levels deep; a cycle in a text would never end.
    if (depth > 16)
        throw std::invalid_argument("menu tree too deep");
    // A code without a line of its own yields an empty list here and becomes a leaf.
    for (const QString &token : lists.value(code)) {
        if (token == u"|")
            entry.children.append(std::nullopt);
        else
            entry.children.append(build(token, lists, depth + 1));
    }
    return entry;
}

} // namespace

bool MenuMap::Entry::operator==(const Entry &other) const {
    return id == other.id && children == other.children;
}

QStringView MenuMap::text() {
    return builtIn;
}

QList<MenuMap::Entry> MenuMap::parse(QStringView text) {
    QHash<QString, QList<QString>> lists;
    QList<QString> topLevel;
    for (QStringView line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u": ");
        // Rejects both a missing separator (-1) and an empty parent (0).
        if (colon <= 0)
            throw std::invalid_argument("menu line without a parent");
        const QString parent = line.left(colon).toString();
        QList<QString> tokens;
        for (QStringView token : line.mid(colon + 2).split(u' ', Qt::SkipEmptyParts))
            tokens.append(token.toString());
        if (tokens.isEmpty())
            throw std::invalid_argument("menu line without children");
        // A repeated parent replaces its earlier children but keeps its first place in the
        // top-level order.
        lists.insert(parent, tokens);
        // A dotted parent that no other line lists is dropped without an error.
        if (!parent.contains(u'.') && !topLevel.contains(parent))
            topLevel.append(parent);
    }
    QList<Entry> tree;
    for (const QString &code : topLevel)
        tree.append(build(code, lists, 0));
    return tree;
}

const QList<MenuMap::Entry> &MenuMap::entries() {
    // If parsing throws, the next call tries again.
    static const QList<Entry> tree = parse(builtIn);
    return tree;
}

// Keyed by menu code; codes without a key are absent.
const QHash<QString, int> &MenuMap::functionKeys() {
    static const QHash<QString, int> keys = {
        {u"10.01"_s, 1}, {u"4.09"_s, 7}, {u"4.10"_s, 8}, {u"10.29"_s, 9}, {u"4.02"_s, 10}, {u"4.03"_s, 12},
    };
    return keys;
}

} // namespace ui
