// The screen catalogue and the menu tree: raw values, menu codes, access rules, variants, the parsed tree.
#include "AccountingKit/Texts.h"
#include "AccountingUI/frame/MenuMap.h"
#include "AccountingUI/frame/ScreenKind.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace ui;
using namespace Qt::Literals::StringLiterals;

namespace {

// The lambda keeps its own copy of the key set, so the grants stay usable after the caller's set
// is gone. The second member is the administrator flag, kept apart from the keys: holding({},
// true) is an administrator with no key at all.
Grants holding(QSet<QString> keys, bool admin = false) {
    return Grants{[keys](const QString &key) { return keys.contains(key); }, admin};
}

// Walks depth first in the order of the entries and appends to both lists without clearing them,
// which lets the recursive calls share them. A menu's own id goes in before the ids below it.
void collectLeaves(const QList<std::optional<MenuMap::Entry>> &entries, QStringList &leaves,
                   QStringList &menus) {
    for (const auto &entry : entries) {
        // An empty optional is the divider that a "|" in the menu text leaves between two groups;
        // it has no id and no children.
        if (!entry)
            continue;
        if (entry->isLeaf()) {
            leaves.append(entry->id);
        } else {
            menus.append(entry->id);
            collectLeaves(entry->children, leaves, menus);
        }
    }
}

// The top level is a list of plain entries while children are optionals, because only children can
// hold dividers. Wrapping the top level lets the two recursive walks take the whole tree. The
// result is a copy, independent of the list given.
QList<std::optional<MenuMap::Entry>> asChildren(const QList<MenuMap::Entry> &entries) {
    QList<std::optional<MenuMap::Entry>> out;
    for (const MenuMap::Entry &entry : entries)
        out.append(entry);
    return out;
}

// Depth-first search by exact id, nullptr when nothing matches. The pointer leads into the list
// passed in, so that list has to outlive it and stay unchanged; a temporary passed here would
// leave it dangling.
const MenuMap::Entry *find(const QList<std::optional<MenuMap::Entry>> &entries, const QString &id) {
    for (const auto &entry : entries) {
        if (!entry)
            continue;
        if (entry->id == id)
            return &*entry;
        if (const MenuMap::Entry *inner = find(entry->children, id))
            return inner;
    }
    return nullptr;
}

} // namespace

TEST(ScreenKindTest, EveryKindHasItsOwnRawValueAndMenuCode) {
    const QList<ScreenKind> &kinds = allScreenKinds();
    // Asserted rather than expected, since the first() and last() reads further down need a list
    // that is not empty. A kind added to the catalogue changes this number and the two set sizes
    // below.
    ASSERT_EQ(kinds.size(), 169);
    QSet<QString> raws, codes;
    for (int i = 0; i < kinds.size(); ++i) {
        // Each kind's numeric value is its place in the list, 0 to 168, so the list follows the
        // enum without gaps, repeats or reordering.
        EXPECT_EQ(static_cast<int>(kinds[i]), i);
        // Sets swallow duplicates: two kinds sharing a raw value or a code would leave 168 members
        // instead of 169.
        raws.insert(rawValue(kinds[i]));
        codes.insert(mapCode(kinds[i]));
        EXPECT_EQ(screenKind(rawValue(kinds[i])), kinds[i]);
        EXPECT_EQ(screenKindOfCode(mapCode(kinds[i])), kinds[i]);
    }
    EXPECT_EQ(raws.size(), 169);
    EXPECT_EQ(codes.size(), 169);
    EXPECT_EQ(rawValue(ScreenKind::profitWithoutTobacco), u"profitWithoutTobacco"_s);
    EXPECT_EQ(rawValue(kinds.first()), u"journal"_s);
    EXPECT_EQ(rawValue(kinds.last()), u"balanceStatuses"_s);
    EXPECT_EQ(mapCode(ScreenKind::exchangeRates), u"currencies"_s);
    EXPECT_EQ(screenKindOfCode(u"dashboard"), ScreenKind::dashboard);
    // "1.13" is a leaf of the menu tree, yet no kind has it as its code, so the lookup gives
    // nothing.
    EXPECT_EQ(screenKindOfCode(u"1.13"), std::nullopt);
    // The lookup is exact: another case, an empty text and a trailing blank all find no kind.
    for (const QString &text : {u"Journal"_s, QString(), u"journal "_s})
        EXPECT_EQ(screenKind(text), std::nullopt) << text.toStdString();
}

TEST(ScreenKindTest, AccessRulesFollowTheCatalogue) {
    // Has to hold every key that a rule for a non-administrator kind can ask for. A rule that
    // starts asking for a new key fails the loop over all kinds until the key is added here.
    const QSet<QString> everything = {
        u"journals.view"_s,      u"treasury.view"_s,   u"accounts.view"_s,    u"accounts.manage"_s,
        u"reports.view"_s,       u"fiscal.manage"_s,   u"fiscal.close"_s,     u"audit.view"_s,
        u"attachments.view"_s,   u"items.view"_s,      u"items.manage"_s,     u"stock.view"_s,
        u"sales.view"_s,         u"purchases.view"_s,  u"invoices.profit"_s,  u"employees.view"_s,
        u"scheduling.view"_s,    u"assets.view"_s,     u"maintenance.view"_s, u"manufacturing.view"_s,
        u"subscriptions.view"_s, u"instalments.view"_s};
    struct Case {
        ScreenKind kind;
        QSet<QString> keys;
        bool admin;
        bool allowed;
    };
    // Rows on the same kind show the shape of its rule. Years passes with fiscal.close or
    // fiscal.manage alone, so either is enough; taxForm fails with sales.view alone and passes
    // once purchases.view joins it, so it needs both. Users is refused with every key and allowed
    // to an administrator with none, so keys never stand in for the flag.
    const Case cases[] = {
        {ScreenKind::company, {}, false, true},
        {ScreenKind::users, everything, false, false},
        {ScreenKind::users, {}, true, true},
        {ScreenKind::backup, {}, true, true},
        {ScreenKind::years, {u"fiscal.close"_s}, false, true},
        {ScreenKind::years, {u"fiscal.manage"_s}, false, true},
        {ScreenKind::years, {u"accounts.view"_s}, false, false},
        {ScreenKind::invoicesReport, {u"stock.view"_s}, false, true},
        {ScreenKind::taxInvoices, {u"purchases.view"_s}, false, true},
        {ScreenKind::taxForm, {u"sales.view"_s}, false, false},
        {ScreenKind::taxForm, {u"sales.view"_s, u"purchases.view"_s}, false, true},
        {ScreenKind::production, {u"manufacturing.view"_s, u"items.view"_s}, false, false},
        {ScreenKind::productionReport, {u"manufacturing.view"_s, u"items.view"_s}, false, true},
        {ScreenKind::cashOfUser, {u"sales.view"_s, u"purchases.view"_s}, false, false},
        {ScreenKind::cashOfUser, {u"sales.view"_s, u"purchases.view"_s, u"reports.view"_s}, false, true},
        {ScreenKind::statement, {u"accounts.view"_s}, false, false},
        {ScreenKind::mergeAccounts, {u"accounts.view"_s}, false, false},
        {ScreenKind::mergeAccounts, {u"accounts.manage"_s}, false, true},
        {ScreenKind::dashboard, {u"reports.view"_s}, false, true},
        {ScreenKind::courses, {u"subscriptions.view"_s}, false, true},
        {ScreenKind::serviceSheet, {u"maintenance.view"_s}, false, false},
        {ScreenKind::lossSales, {u"sales.view"_s, u"invoices.profit"_s}, false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAllowed(c.kind, holding(c.keys, c.admin)), c.allowed) << rawValue(c.kind).toStdString();
    // Every kind but the four administrator kinds passes with every key; none but the card with none.
    for (ScreenKind kind : allScreenKinds()) {
        const bool adminKind = kind == ScreenKind::users || kind == ScreenKind::roles ||
                               kind == ScreenKind::backup || kind == ScreenKind::backupCopy;
        EXPECT_EQ(isAllowed(kind, holding(everything)), !adminKind) << rawValue(kind).toStdString();
        EXPECT_EQ(isAllowed(kind, holding({})), kind == ScreenKind::company) << rawValue(kind).toStdString();
    }
}

// Checks the order of the questions as well as the answer: the grants refuse everything and record
// each key they are asked for.
TEST(ScreenKindTest, AnAndRuleStopsAtTheFirstRefusal) {
    QStringList asked;
    const Grants grants{[&asked](const QString &key) {
                            asked.append(key);
                            return false;
                        },
                        false};
    EXPECT_FALSE(isAllowed(ScreenKind::production, grants));
    // One key recorded means the rule stopped at the first refusal. Swapping the keys of the
    // production rule would fail here although the access it gives stays the same.
    EXPECT_EQ(asked, QStringList{u"manufacturing.view"_s});
}

TEST(ScreenKindTest, VariantsOfSharedScreens) {
    // Two kinds may share one report: the payslip and the payroll screens both map to "payroll".
    EXPECT_EQ(employeeReport(ScreenKind::payslipReport), u"payroll"_s);
    EXPECT_EQ(employeeReport(ScreenKind::payrollReport), u"payroll"_s);
    EXPECT_EQ(invoiceReport(ScreenKind::profitType), u"profit"_s);
    EXPECT_EQ(invoiceReport(ScreenKind::cashOfCentre), u"cashSummary"_s);
    EXPECT_EQ(invoiceReport(ScreenKind::userSales), u"users"_s);
    EXPECT_EQ(stockVoucherKind(ScreenKind::stockIn), u"in"_s);
    EXPECT_EQ(staffActionKind(ScreenKind::injuries), u"injury"_s);
    EXPECT_EQ(listKind(ScreenKind::itemTypes), Components::Schemas::ItemListKind::_type);
    const ScreenKind journal = ScreenKind::journal;
    // A kind with a screen of its own has no variant in any of the five mappings, so each result
    // tests false.
    EXPECT_FALSE(staffActionKind(journal) || employeeReport(journal) || stockVoucherKind(journal) ||
                 invoiceReport(journal) || listKind(journal));
}

TEST(MenuMapTest, TheBuiltInTree) {
    // Pins the length of the built-in text, so an edit that adds or drops even one character shows
    // up here.
    EXPECT_EQ(MenuMap::text().size(), 1349);
    const QList<MenuMap::Entry> &tree = MenuMap::entries();
    QStringList top;
    for (const MenuMap::Entry &entry : tree)
        top.append(entry.id);
    EXPECT_EQ(top, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"10"_s}));

    const MenuMap::Entry &file = tree.first();
    EXPECT_EQ(file.children.size(), 18);
    // Dividers count as children: 18 children less 4 dividers leave 14 real entries.
    EXPECT_EQ(std::count(file.children.begin(), file.children.end(), std::nullopt), 4);
    EXPECT_EQ(file.children.first()->id, u"1.01"_s);
    EXPECT_EQ(file.children.last()->id, u"1.17"_s);

    // Kept in a local because the pointers that find returns below lead into it.
    const auto all = asChildren(tree);
    const MenuMap::Entry *profit = find(all, u"4.42"_s);
    ASSERT_TRUE(profit);
    ASSERT_EQ(profit->children.size(), 2);
    EXPECT_TRUE(profit->children[0]->isLeaf());
    EXPECT_EQ(profit->children[1]->id, u"4.42.10"_s);
    // Six leaves and the one divider between the groups make 7.
    EXPECT_EQ(profit->children[1]->children.size(), 7); // six leaves in two groups
    EXPECT_TRUE(find(all, u"2.32"_s)->isLeaf());
    ASSERT_EQ(find(all, u"3.05"_s)->children.size(), 1);
    EXPECT_EQ(find(all, u"3.05"_s)->children[0]->id, u"3.05.01"_s);

    QStringList leaves, menus;
    collectLeaves(all, leaves, menus);
    // 169 kinds less the dashboard give 168 leaves, and the ten entries without a kind make 178. A
    // code dropped from the tree or listed twice moves this number.
    EXPECT_EQ(leaves.size(), 178);
    // The nine top-level menus and the 13 nested below them.
    EXPECT_EQ(menus.size(), 9 + 13);
    EXPECT_TRUE(leaves.contains(u"currencies"_s));
    EXPECT_EQ(screenKindOfCode(u"currencies"), ScreenKind::exchangeRates);
    // Every kind's code but the dashboard's is a leaf; the ten other leaves are the shell's entries.
    QStringList others;
    for (const QString &leaf : leaves)
        if (!screenKindOfCode(leaf))
            others.append(leaf);
    // Text order, not numeric: "1.17" comes before "10.01" because a dot sorts before the digit 0.
    others.sort();
    EXPECT_EQ(others, (QStringList{u"1.01"_s, u"1.04"_s, u"1.07"_s, u"1.13"_s, u"1.15"_s, u"1.17"_s,
                                   u"10.01"_s, u"10.03"_s, u"10.05"_s, u"10.26"_s}));
    EXPECT_FALSE(leaves.contains(u"dashboard"_s));

    // Every entry and the dashboard has its title in both languages.
    const auto &t = kit::Texts::shared();
    // A text that comes back equal to its own key counts as a missing title.
    for (const QString &code : leaves + menus + QStringList{u"dashboard"_s})
        for (kit::Language language : kit::Language::allCases())
            EXPECT_NE(t.text(u"map."_s + code, language), u"map."_s + code) << code.toStdString();

    EXPECT_EQ(MenuMap::functionKeys().value(u"4.03"_s), 12);
    EXPECT_FALSE(MenuMap::functionKeys().contains(u"4.01"_s));
}

TEST(MenuMapTest, ParsingSmallTexts) {
    // Runs of blanks make no empty tokens; a later line still gives its children; order is the text's.
    const QList<MenuMap::Entry> tree = MenuMap::parse(u"\n2: 2.01  |  2.09\n\n1: 1.01\n2.09: 2.09.01");
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].id, u"2"_s);
    ASSERT_EQ(tree[0].children.size(), 3);
    EXPECT_EQ(tree[0].children[1], std::nullopt);
    EXPECT_EQ(tree[0].children[2]->children.size(), 1);
    EXPECT_EQ(tree[1].id, u"1"_s);
    // In turn: no colon, no children after it, no id before it, and no blank between the colon and
    // the first child.
    for (const QString &bad : {u"1 1.01"_s, u"1: "_s, u": 1.01"_s, u"1:1.01"_s})
        EXPECT_THROW(MenuMap::parse(bad), std::invalid_argument) << bad.toStdString();
    // 1.01 names its own parent as a child. Nesting these lines would never end, and neither id
    // would be left as a top-level entry.
    EXPECT_THROW(MenuMap::parse(u"1: 1.01\n1.01: 1"), std::invalid_argument); // a cycle
}
