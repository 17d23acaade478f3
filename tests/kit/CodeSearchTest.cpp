// The code and account search: the Arabic folding of names, the code prefix, words in any order, the
// limit, exact codes, and which accounts a picker offers.
#include "AccountingKit/drafts/CodeSearch.h"
#include "AccountingKit/Folding.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;

namespace {

S::AccountInfo named(const char *id, const QString &code, const QString &nameAr,
                     std::optional<QString> nameEn = std::nullopt) {
    S::AccountInfo a = account(id);
    a.code = code;
    a.nameAr = nameAr;
    a.nameEn = std::move(nameEn);
    return a;
}

QStringList ids(const QList<S::AccountInfo> &accounts) {
    QStringList out;
    for (const S::AccountInfo &a : accounts)
        out.append(a.id);
    return out;
}

TEST(CodeSearchTest, FoldingTable) {
    struct Row {
        QString text;
        QString folded;
    };
    const std::vector<Row> rows = {
        {u"\u0623\u0625\u0622\u0671"_s, u"\u0627\u0627\u0627\u0627"_s},             // the alef forms
        {u"\u0645\u062F\u0631\u0633\u0629"_s, u"\u0645\u062F\u0631\u0633\u0647"_s}, // teh marbuta
        {u"\u0645\u0635\u0637\u0641\u0649"_s, u"\u0645\u0635\u0637\u0641\u064A"_s}, // alef maksura
        {u"\u0624\u0626"_s, u"\u0648\u064A"_s},                                     // hamza seats
        {u"\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F"_s, u"\u0645\u062D\u0645\u062F"_s}, // marks
        {u"\u0645\u0640\u0640\u062D\u0645\u062F"_s, u"\u0645\u062D\u0645\u062F"_s},             // tatweel
        {u"\u0627\u0654"_s, u"\u0627"_s}, // alef with a combining hamza folds like the precomposed letter
        {u"\u0621\u0647\u064A"_s, u"\u0621\u0647\u064A"_s}, // a lone hamza, heh and yeh stay
        {u"Cash BOX"_s, u"cash box"_s},
    };
    for (const Row &row : rows)
        EXPECT_EQ(kit::normalizedForSearch(row.text), row.folded) << row.text.toStdString();
}

TEST(CodeSearchTest, FindsByCodePrefixOrEveryWordOfTheNames) {
    const QList<S::AccountInfo> accounts = {
        named("1", u"10"_s, u"\u0623\u062D\u0645\u062F \u0639\u0644\u064A"_s, u"Ahmad Ali"_s),
        named("2", u"101"_s, u"\u0645\u062F\u0631\u0633\u0629 \u0627\u0644\u0646\u0648\u0631"_s),
        named("3", u"10.2"_s, u"\u0645\u0635\u0637\u0641\u0649"_s, u"Main Cash"_s),
        named("4", u"AB7"_s, u"\u0635\u0646\u062F\u0648\u0642"_s, u"Box"_s),
        named("5", u"20"_s, u"\u0639\u0644\u064A"_s, u"cash"_s),
    };
    const kit::AccountSearch search(accounts, false);
    struct Row {
        QString typed;
        QStringList found;
        qsizetype limit = 10;
    };
    const std::vector<Row> rows = {
        {u"10"_s, {u"1"_s, u"2"_s, u"3"_s}},
        {u"\u0661\u0660"_s, {u"1"_s, u"2"_s, u"3"_s}}, // Arabic-Indic digits
        {u"  10 "_s, {u"1"_s, u"2"_s, u"3"_s}},        // blanks trimmed
        {u"10"_s, {u"1"_s, u"2"_s}, 2},                // the first ones in list order
        {u"10"_s, {}, 0},
        {u"\u0627\u062D\u0645\u062F"_s, {u"1"_s}},                    // bare alef finds the hamza
        {u"\u0645\u062F\u0631\u0633\u0647"_s, {u"2"_s}},              // heh finds teh marbuta
        {u"\u0645\u0635\u0637\u0641\u064A"_s, {u"3"_s}},              // yeh finds alef maksura
        {u"\u0623\u064E\u062D\u0652\u0645\u064E\u062F"_s, {u"1"_s}},  // typed marks are ignored
        {u"\u0639\u0644\u064A \u0627\u062D\u0645\u062F"_s, {u"1"_s}}, // both words, any order
        {u"cash main"_s, {u"3"_s}},
        {u"CASH"_s, {u"3"_s, u"5"_s}}, // names ignore Latin case
        {u"ab7"_s, {}},                // codes do not
        {u"AB"_s, {u"4"_s}},
        {u"ali box"_s, {}},    // a word per name is not enough
        {u"ahmad\nali"_s, {}}, // no word spans the two names
        {u"   "_s, {}},
        {u"\u064E\u064F"_s, {}}, // marks alone
    };
    for (const Row &row : rows)
        EXPECT_EQ(ids(search.find(row.typed, row.limit)), row.found) << row.typed.toStdString();

    EXPECT_EQ(search.exact(u" \u0661\u0660\u0661\t"_s)->id, u"2"_s);
    EXPECT_FALSE(search.exact(u"ab7"_s).has_value());
    EXPECT_FALSE(search.exact(u"Box"_s).has_value()); // never by name
}

TEST(CodeSearchTest, WhichAccountsAPickerOffers) {
    const QList<S::AccountInfo> accounts = {account("leaf"), account("group", true, true),
                                            account("inactive", false),
                                            account("inactiveGroup", false, true)};
    EXPECT_EQ(ids(kit::AccountSearch(accounts, false).find(u"C-"_s, 10)), QStringList{u"leaf"_s});
    EXPECT_EQ(ids(kit::AccountSearch(accounts, true).find(u"C-"_s, 10)),
              (QStringList{u"leaf"_s, u"group"_s}));

    // The same index over any record: its code as given, its two names.
    const kit::CodeSearch<S::CostCentreInfo> centres(
        {centre("c1")}, [](const S::CostCentreInfo &c) { return c.code; },
        [](const S::CostCentreInfo &c) { return std::pair(c.nameAr, c.nameEn); });
    EXPECT_EQ(centres.find(u"\u0645\u0631\u0643\u0632"_s, 5).size(), 1);
    EXPECT_EQ(centres.entries[0].names, u"\u0645\u0631\u0643\u0632\n"_s);
}

} // namespace
