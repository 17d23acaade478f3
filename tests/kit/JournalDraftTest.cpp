// The journal draft: a saved entry read back, copying, the one-sided amounts of a line, and its checks
// into the record the server takes.
#include "AccountingKit/drafts/JournalDraft.h"

#include "DraftsFixture.h"

using namespace drafts_testing;
using namespace Qt::Literals::StringLiterals;
using kit::JournalDraft;

namespace {

// Builds one line from amounts given as text. Leaving out the account but giving a description
// makes a line that is not blank and yet has no account, which the account check needs.
JournalDraft::Line line(std::optional<S::AccountInfo> account, const char *debit, const char *credit,
                        const QString &description = {}) {
    JournalDraft::Line line;
    line.account = std::move(account);
    line.debit = dec(debit);
    line.credit = dec(credit);
    line.description = description;
    return line;
}

// The constructor gives the draft lines of its own, so they are replaced here and a test's line
// numbers count from the first line it passes.
JournalDraft entry(QList<JournalDraft::Line> lines) {
    JournalDraft draft(day("2024-05-01"), u"b1"_s);
    draft.lines = std::move(lines);
    return draft;
}

// Each row must raise its exact code and arguments, so a row tells both which check failed and
// that no earlier check caught the draft.
TEST(JournalDraftTest, ValidationRaisesTheFirstFailedCheck) {
    // Two faults at once, no date and a text without an account: the expected client.dateInvalid
    // shows that the date is checked before the lines.
    JournalDraft undated = entry({line(std::nullopt, "0", "0", u"x"_s)});
    undated.date.reset();
    // The lines balance at 10 against 10, so the number is the one thing left to refuse.
    JournalDraft tooBig = entry({line(account("a"), "10", "0"), line(account("b"), "0", "10")});
    // 4294967296, one more than an unsigned 32-bit number can hold. The cast comes first because
    // shifting a 32-bit int by 32 is undefined.
    tooBig.number = qint64(1) << 32;
    struct Row {
        const char *name;
        JournalDraft draft;
        QString code;
        QMap<QString, QString> args;
    };
    // The `line` argument counts from 1 and includes blank lines: two blanks before the rent line
    // give "3". The difference is debit less credit at three decimals, so 100 - 99.999 gives
    // "0.001" and 1 - 1.5 gives "-0.500".
    const std::vector<Row> rows = {
        {"no date before bad lines", undated, u"client.dateInvalid"_s, {}},
        {"third line has text but no account",
         entry({JournalDraft::Line(), JournalDraft::Line(), line(std::nullopt, "0", "0", u"rent"_s)}),
         u"client.lineAccount"_s,
         {{u"line"_s, u"3"_s}}},
        {"both amounts zero",
         entry({line(account("a"), "0", "0")}),
         u"posting.lineAmount"_s,
         {{u"line"_s, u"1"_s}}},
        {"both amounts positive",
         entry({JournalDraft::Line(), line(account("a"), "1", "1")}),
         u"posting.lineAmount"_s,
         {{u"line"_s, u"2"_s}}},
        {"a negative amount",
         entry({line(account("a"), "-5", "0")}),
         u"posting.lineAmount"_s,
         {{u"line"_s, u"1"_s}}},
        {"one line",
         entry({line(account("a"), "10", "0"), JournalDraft::Line()}),
         u"posting.tooFewLines"_s,
         {}},
        {"off by a thousandth",
         entry({line(account("a"), "100", "0"), line(account("b"), "0", "99.999")}),
         u"posting.unbalanced"_s,
         {{u"debit"_s, u"100.000"_s}, {u"credit"_s, u"99.999"_s}, {u"difference"_s, u"0.001"_s}}},
        {"more credit than debit",
         entry({line(account("a"), "1", "0"), line(account("b"), "0", "1.5")}),
         u"posting.unbalanced"_s,
         {{u"debit"_s, u"1.000"_s}, {u"credit"_s, u"1.500"_s}, {u"difference"_s, u"-0.500"_s}}},
        {"number beyond 32 bits", tooBig, u"client.numberTooLarge"_s, {}},
    };
    for (const Row &row : rows) {
        // Kept to show that a refused draft is left exactly as it was.
        const JournalDraft before = row.draft;
        const kit::ServerError error = raised([&] { row.draft.input(); });
        EXPECT_EQ(error.code, row.code) << row.name;
        EXPECT_EQ(error.args, row.args) << row.name;
        EXPECT_EQ(row.draft, before) << row.name;
    }
}

TEST(JournalDraftTest, InputRecord) {
    // The spaces around the description must reach the record untrimmed, and the line's branch
    // differs from the entry's b1, so it is sent.
    JournalDraft::Line debit = line(account("a"), "10.25", "0", u"  typed  "_s);
    debit.branchId = u"b2"_s;
    debit.costCentre = centre("cc");
    // Three lines go in and two come out, as the blank one is dropped. 10.25 and 10.250 balance
    // because they are equal in value.
    JournalDraft draft = entry({JournalDraft::Line(), debit, line(account("b"), "0", "10.250")});
    draft.requestId = u"REQ"_s;
    draft.number = 17;
    draft.kind = S::EntryKind::opening;
    expectWire(draft.input(), R"({
        "date": "2024-05-01", "branchId": "b1",
        "lines": [{"accountId": "a", "debit": "10.25", "credit": "0", "description": "  typed  ",
                   "branchId": "b2", "costCentreId": "cc"},
                  {"accountId": "b", "debit": "0", "credit": "10.25"}],
        "kind": "opening", "clientRequestId": "REQ", "number": 17})");
}

TEST(JournalDraftTest, SavedEntryCopiesAndOneSidedAmounts) {
    S::JournalView view;
    view.kind = S::EntryKind::opening;
    // There is no month 13: the draft opens without a date instead of failing.
    view.date = u"2024-13-01"_s;
    view.number = 5;
    view.branchId = u"b1"_s;
    S::JournalLineView known;
    known.accountId = u"a"_s;
    known.branchId = u"b1"_s;
    known.baseDebit = u"12.5"_s;
    // Not a number, so the credit is read as zero.
    known.baseCredit = u"x"_s;
    known.debit = u"999"_s; // in the line's own currency: not read
    known.costCentreId = u"cc"_s;
    // Copies the amounts but names an account and a cost centre that the lists below do not hold.
    // The account is then rebuilt from the line's own code and marked inactive, while the cost
    // centre is dropped.
    S::JournalLineView gone = known;
    gone.accountId = u"gone"_s;
    gone.accountCode = u"4100"_s;
    gone.accountNameAr = u"قديم"_s;
    gone.branchId = u"b9"_s;
    gone.costCentreId = u"unknown"_s;
    view.lines = {known, gone};

    // The view's number 5 is not taken over. A line's branch is kept only where it differs from
    // the entry's: b1 becomes unset, b9 stays.
    const JournalDraft draft(view, {account("a")}, {centre("cc")});
    EXPECT_FALSE(draft.date.has_value());
    EXPECT_FALSE(draft.number.has_value());
    ASSERT_EQ(draft.lines.size(), 2);
    EXPECT_EQ(draft.lines[0].account, account("a"));
    EXPECT_EQ(draft.lines[0].debit, dec("12.5"));
    EXPECT_EQ(draft.lines[0].credit, kit::Decimal(0));
    EXPECT_EQ(draft.lines[0].costCentre, centre("cc"));
    EXPECT_FALSE(draft.lines[0].branchId.has_value());
    EXPECT_EQ(draft.lines[1].account->code, u"4100"_s);
    EXPECT_FALSE(draft.lines[1].account->isActive);
    EXPECT_EQ(draft.lines[1].branchId, u"b9"_s);
    EXPECT_FALSE(draft.lines[1].costCentre.has_value());
    view.lines.clear();
    EXPECT_TRUE(JournalDraft(view, {}, {}).lines.isEmpty());

    JournalDraft numbered = draft;
    // Set by hand so that copied() has a number to clear; the opening kind likewise falls back to
    // standard, and the copy gets a new request id.
    numbered.number = 5;
    const JournalDraft copy = numbered.copied(day("2024-06-01"));
    EXPECT_EQ(copy.kind, S::EntryKind::standard);
    EXPECT_FALSE(copy.number.has_value());
    EXPECT_EQ(copy.lines, draft.lines);
    EXPECT_EQ(copy.date, day("2024-06-01"));
    EXPECT_NE(copy.requestId, draft.requestId);

    // The line goes from 0/7 through 5/0 to 0/2. A zero debit leaves the credit alone, while a
    // positive amount clears the other side. The two calls with a bad index change nothing, so the
    // difference ends at 0 - 2 = -2.
    JournalDraft edited = entry({line(account("a"), "0", "7")});
    edited.setDebit(kit::Decimal(0), 0);
    EXPECT_EQ(edited.lines[0].credit, dec("7"));
    edited.setDebit(dec("5"), 0);
    EXPECT_EQ(edited.lines[0].credit, kit::Decimal(0));
    edited.setCredit(dec("2"), 0);
    EXPECT_EQ(edited.lines[0].debit, kit::Decimal(0));
    EXPECT_THROW(edited.setDebit(dec("1"), 1), std::out_of_range);
    EXPECT_THROW(edited.setCredit(dec("1"), -1), std::out_of_range);
    EXPECT_EQ(edited.difference(), dec("-2"));

    JournalDraft blank(std::nullopt, u"b1"_s);
    EXPECT_TRUE(blank.isEmpty());
    // A branch alone does not make the draft count as filled, but a cost centre does.
    blank.lines[0].branchId = u"b2"_s;
    EXPECT_TRUE(blank.isEmpty());
    blank.lines[0].costCentre = centre("cc");
    EXPECT_FALSE(blank.isEmpty());
}

} // namespace
