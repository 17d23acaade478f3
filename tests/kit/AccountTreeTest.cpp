// The account tree: the rows shown for a search or for folded groups, the groups, and the next code; and
// the search form of names that it shares with the pickers.
#include "AccountingKit/ledger/AccountTree.h"
#include "AccountingKit/Folding.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

namespace S = Components::Schemas;
using namespace Qt::StringLiterals;

namespace {

// The id is derived from the code, so 1.2 gets id-1.2, and parentId stays unset. Whatever tree the
// tests see can therefore come from the codes alone.
S::AccountInfo account(const QString &code, const QString &nameAr,
                       std::optional<QString> nameEn = std::nullopt) {
    S::AccountInfo a;
    a.id = u"id-"_s + code;
    a.code = code;
    a.nameAr = nameAr;
    a.nameEn = std::move(nameEn);
    return a;
}

// The order of the accounts is kept, so comparing the result checks the sequence of the rows as
// well as which ones are there.
QList<QString> codes(const QList<S::AccountInfo> &accounts) {
    QList<QString> out;
    for (const S::AccountInfo &a : accounts)
        out.append(a.code);
    return out;
}

// The list order is the order the tests expect back, with 10 after 5.1. Code 10 is a top-level
// account that merely begins with the same digit as 1: folding 1 must leave it visible, while
// searching for 1 must find it. Account 1.3 has no English name.
kit::AccountTree chart() {
    return kit::AccountTree({
        account(u"1"_s, u"الأصول"_s, u"Assets"_s),
        account(u"1.2"_s, u"النقدية"_s, u"Cash and banks"_s),
        account(u"1.2.07"_s, u"صندوق الإدارة"_s, u"Head office cash"_s),
        account(u"1.3"_s, u"الذمم المدينة"_s),
        account(u"2"_s, u"الخصوم"_s, u"Liabilities"_s),
        account(u"5.1"_s, u"مصروفات مُتفرّقة"_s, u"Sundry"_s), // its group 5 is not in the chart
        account(u"10"_s, u"حساب جارٍ"_s),
    });
}

TEST(FoldingTest, SearchFormOfNames) {
    const std::vector<std::pair<QString, QString>> cases = {
        {u"مُحَمَّدٌ"_s, u"محمد"_s},                             // vowel marks dropped
        {u"مـــال"_s, u"مال"_s},                            // tatweel dropped
        {u"أإآٱا"_s, u"ااااا"_s},                           // alef forms
        {u"مدرسة"_s, u"مدرسه"_s},                           // teh marbuta
        {u"مستشفى"_s, u"مستشفي"_s},                         // alef maksura
        {u"مؤسسة شاطئ"_s, u"موسسه شاطي"_s},                 // hamza on waw and yeh
        {u"\u0627\u0654\u062D\u0645\u062F"_s, u"احمد"_s},   // alef and a combining hamza, as one letter
        {u"\u0627\u0654\u0670"_s, u"\u0627\u0654\u0670"_s}, // not the precomposed letter: stays as it is
        {u"CASH Ünit"_s, u"cash ünit"_s},
        {u"ء ئـ"_s, u"ء ي"_s},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(kit::normalizedForSearch(text), folded) << text.toStdString();
    // Preparing typed text trims the tab and the no-break space and turns the digits into ASCII,
    // but keeps the Arabic decimal separator, which does not become a dot.
    EXPECT_EQ(kit::preparedSearchText(u"\t ١٫٢\u00A0"_s), u"1٫2"_s);
    EXPECT_EQ(kit::preparedSearchText(u"\n۱.2 "_s), u"\n1.2"_s) << "line breaks are not trimmed";
}

TEST(AccountTreeTest, VisibleRowsForFoldsAndSearches) {
    struct Row {
        const char *name;
        QString search;
        QSet<QString> folded;
        QList<QString> visible;
    };
    const QList<QString> all = {u"1"_s, u"1.2"_s, u"1.2.07"_s, u"1.3"_s, u"2"_s, u"5.1"_s, u"10"_s};
    // A match brings its ancestors along, even when they do not match. For CASH head, only 1.2.07
    // has both words; 1.2 and 1 are shown as its path. The search is tried whole as a code prefix
    // and word by word against the names, so 1.2 cash finds nothing: no code starts with it and no
    // name contains 1.2.
    const std::vector<Row> rows = {
        {"nothing folded", u""_s, {}, all},
        {"blanks only", u" \t "_s, {}, all},
        {"a folded group hides every depth under it", u""_s, {u"1"_s}, {u"1"_s, u"2"_s, u"5.1"_s, u"10"_s}},
        {"folding an inner group",
         u""_s,
         {u"1.2"_s},
         {u"1"_s, u"1.2"_s, u"1.3"_s, u"2"_s, u"5.1"_s, u"10"_s}},
        {"a search ignores the folds", u"1.2"_s, {u"1"_s}, {u"1"_s, u"1.2"_s, u"1.2.07"_s}},
        {"code prefix in Arabic-Indic digits", u" ١.٢ "_s, {}, {u"1"_s, u"1.2"_s, u"1.2.07"_s}},
        {"a prefix is no number", u"1"_s, {}, {u"1"_s, u"1.2"_s, u"1.2.07"_s, u"1.3"_s, u"10"_s}},
        {"two words in either order and case", u"CASH head"_s, {}, {u"1"_s, u"1.2"_s, u"1.2.07"_s}},
        {"Arabic without hamza or marks", u"الاصول"_s, {}, {u"1"_s}},
        {"marks typed match plain names", u"مُتَفَرِّقَة"_s, {}, {u"5.1"_s}},
        {"teh marbuta typed as heh", u"مصروفات متفرقه"_s, {}, {u"5.1"_s}},
        {"the whole text is the prefix", u"1.2 cash"_s, {}, {}},
        {"a word may not cross the two names", u"المدينة assets"_s, {}, {}},
        {"Arabic and English words together", u"النقدية banks"_s, {}, {u"1"_s, u"1.2"_s}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new tree, so neither a search nor a fold carries over to the next one.
        kit::AccountTree tree = chart();
        tree.search = row.search;
        tree.folded = row.folded;
        EXPECT_EQ(codes(tree.visible()), row.visible);
    }

    kit::AccountTree tree = chart();
    // Groups are taken from the codes of the children. 5.1 makes 5 a group although no such
    // account exists, so 5.1 is hidden without any row left to stand for it.
    tree.foldAll();
    EXPECT_EQ(codes(tree.visible()), (QList<QString>{u"1"_s, u"2"_s, u"10"_s})) << "5.1 too: 5 is a group";
    EXPECT_EQ(tree.folded, (QSet<QString>{u"1"_s, u"1.2"_s, u"5"_s}));
    // Index 0 is account 1, which has 1.2 and 1.3 under it; index 3 is 1.3, which has none.
    EXPECT_TRUE(tree.hasChildren(tree.accounts()[0]));
    EXPECT_FALSE(tree.hasChildren(tree.accounts()[3]));
    S::AccountInfo named = account(u"2"_s, u"x"_s);
    named.parentId = u"id-1"_s;
    EXPECT_FALSE(tree.hasChildren(named)) << "codes decide, not parentId";

    // The tree has already answered questions about the old chart, so replacing the accounts must
    // renew whatever it derived from them. Searching y then finds 7.1 by its name and adds its
    // parent 7.
    tree.setAccounts({account(u"7"_s, u"x"_s), account(u"7.1"_s, u"y"_s)});
    EXPECT_TRUE(tree.hasChildren(tree.accounts()[0]));
    tree.search = u"y"_s;
    EXPECT_EQ(codes(tree.visible()), (QList<QString>{u"7"_s, u"7.1"_s})) << "the index follows the chart";

    // The level counts the dots: none in 1, two in 1.2.07. The parent is what stands before the
    // last dot, and a code without a dot has no parent rather than an empty one.
    EXPECT_EQ(kit::accountLevel(account(u"1"_s, u""_s)), 0);
    EXPECT_EQ(kit::accountLevel(account(u"1.2.07"_s, u""_s)), 2);
    EXPECT_EQ(kit::parentCode(account(u"1"_s, u""_s)), std::nullopt);
    EXPECT_EQ(kit::parentCode(account(u"1.2.07"_s, u""_s)), u"1.2"_s);
}

TEST(AccountTreeTest, NextCodeUnderAGroup) {
    struct Row {
        const char *name;
        QList<QString> chart;
        QString expected;
    };
    // The last part of the highest direct child is raised by one and padded with zeros to that
    // child's width: 07 gives 08, while 9 grows to 10. A part that is no number counts as zero but
    // keeps its width, so AB gives 01. Without a child the first code is 1, unpadded.
    const std::vector<Row> rows = {
        {"no child", {u"1"_s, u"1.2"_s}, u"1.2.1"_s},
        {"zero-padded", {u"1.2"_s, u"1.2.07"_s}, u"1.2.08"_s},
        {"grows past its width", {u"1.2.9"_s}, u"1.2.10"_s},
        {"grows to a new digit", {u"1.2.099"_s}, u"1.2.100"_s},
        {"a part that is no number", {u"1.2.AB"_s}, u"1.2.01"_s},
        {"grandchildren do not count", {u"1.2.3"_s, u"1.2.3.9"_s}, u"1.2.4"_s},
        // The highest child, not the last one listed.
        {"unsorted children", {u"1.2.10"_s, u"1.2.03"_s}, u"1.2.11"_s},
        {"a letter part listed last", {u"1.2.05"_s, u"1.2.X"_s}, u"1.2.06"_s},
        {"a letter part beside a number", {u"1.2.AB"_s, u"1.2.01"_s}, u"1.2.02"_s},
        {"a plus sign is part of the width", {u"1.2.+7"_s}, u"1.2.08"_s},
        {"a negative part counts as zero", {u"1.2.-3"_s}, u"1.2.01"_s},
        // Long digit codes grow instead of overflowing.
        {"past 64 bits", {u"1.2.9223372036854775807"_s}, u"1.2.9223372036854775808"_s},
        {"all nines, very long", {u"1.2.99999999999999999999"_s}, u"1.2.100000000000000000000"_s},
    };
    // Several rows leave the group 1.2 itself out of the chart, so the next code must be found
    // from the children alone.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<S::AccountInfo> accounts;
        for (const QString &code : row.chart)
            accounts.append(account(code, u"x"_s));
        EXPECT_EQ(kit::AccountTree(accounts).nextCode(u"1.2"_s), row.expected);
    }
}

} // namespace
