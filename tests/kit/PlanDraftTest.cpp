// The instalment plan's draft: a new plan, a saved one whose lines describe its schedule request, the
// amount still to schedule, and taking over a schedule from the server.
#include "AccountingKit/drafts/PlanDraft.h"

#include "DraftsFixture.h"

namespace {

using namespace drafts_testing;
using kit::PlanDraft;

// Amounts stay text, so "104.250" keeps its trailing zero when a draft takes it over.
S::PlanLine line(const char *dueOn, const char *amount) {
    return S::PlanLine{QString::fromLatin1(dueOn), QString::fromLatin1(amount)};
}

// The view's own startsOn of 2030-01-01 and count of 99 match none of the lines the tests pass in,
// so a draft that read them instead of the lines would fail.
S::PaymentPlanView saved(QList<S::PlanLine> lines) {
    S::PaymentPlanView view = api::decodeJson<S::PaymentPlanView>(
        R"({"id":"p4","kind":"loan","number":21,"version":5,"date":"2024-01-15","accountId":"a9",)"
        R"("amount":"1500","downPayment":"250.5","rest":"1249.5","mobile":"079","guaranteeNumber":"G-7",)"
        R"("notes":"n","startsOn":"2030-01-01","count":99,"paid":"0","lateAmount":"0","lateCount":0,"lines":[]})");
    view.lines = std::move(lines);
    return view;
}

TEST(PlanDraftTest, ANewPlanStartsOnItsDayWithNothingElse) {
    const PlanDraft draft(day("2024-03-05"));
    // Comparing the JSON shows that unset fields are left out of the record altogether. A new plan
    // has no "lines" key, while one read from a saved view without lines carries an empty array.
    EXPECT_EQ(api::toJson(draft.plan).toObject(),
              QJsonDocument::fromJson(R"({"date":"2024-03-05","accountId":"","amount":"0"})").object());
    EXPECT_EQ(draft.startsOn, std::nullopt);
    EXPECT_EQ(draft.count, std::nullopt);
    EXPECT_EQ(draft.part, std::nullopt);
    EXPECT_TRUE(draft.rest().isZero());
    EXPECT_TRUE(draft.lines().isEmpty());
}

TEST(PlanDraftTest, ASavedPlanIsDescribedByItsLines) {
    // Without lines the three texts stay absent, whatever the view's own start and count say.
    const PlanDraft empty(saved({}));
    // What the server works out, such as rest, paid and the late figures, does not go back into
    // the plan.
    EXPECT_EQ(api::toJson(empty.plan).toObject(),
              QJsonDocument::fromJson(
                  R"({"date":"2024-01-15","accountId":"a9","amount":"1500","lines":[],)"
                  R"("downPayment":"250.5","mobile":"079","guaranteeNumber":"G-7","notes":"n"})")
                  .object());
    EXPECT_EQ(empty.startsOn, std::nullopt);
    EXPECT_EQ(empty.count, std::nullopt);
    EXPECT_EQ(empty.part, std::nullopt);

    // The first line differs from the other eleven in both date and amount, so the start and the
    // part can have come from no other line.
    QList<S::PlanLine> twelve(12, line("2024-03-15", "104.250"));
    twelve.first() = line("2024-02-01", "104.125");
    const PlanDraft full(saved(twelve));
    EXPECT_EQ(full.startsOn, u"2024-02-01"_s);
    EXPECT_EQ(full.count, u"12"_s);
    EXPECT_EQ(full.part, u"104.125"_s); // the first line's text, its decimals kept
    EXPECT_EQ(full.lines(), twelve);
}

TEST(PlanDraftTest, RestIsTheAmountLessTheDownPayment) {
    struct Case {
        const char *amount;
        std::optional<QString> downPayment;
        const char *rest;
    };
    // Text that is no number counts as zero on either side: "abc" less 250.5 gives -250.5, and
    // 1500 less "x" stays 1500. The rest may therefore be negative, and it is not rounded to three
    // decimals, as 0.0005 less 0.0001 leaves 0.0004.
    const std::vector<Case> cases = {
        {"1500", u"250.5"_s, "1249.5"}, {"abc", u"250.5"_s, "-250.5"},     {"1500", std::nullopt, "1500"},
        {"1500", u"x"_s, "1500"},       {"0.0005", u"0.0001"_s, "0.0004"},
    };
    for (const Case &c : cases) {
        PlanDraft draft(day("2024-03-05"));
        draft.plan.amount = QString::fromLatin1(c.amount);
        draft.plan.downPayment = c.downPayment;
        EXPECT_EQ(draft.rest().toString(), QString::fromLatin1(c.rest)) << c.amount;
    }
}

TEST(PlanDraftTest, UsingAScheduleDescribesIt) {
    PlanDraft draft(day("2024-03-05"));
    draft.count = u"3"_s;
    // The three parts add up to 1000 with the odd thousandth on the first, so a part of 333.334
    // again shows that the first line is the one described.
    draft.use({line("2024-04-05", "333.334"), line("2024-05-05", "333.333"), line("2024-06-05", "333.333")});
    EXPECT_EQ(draft.plan.lines->size(), 3);
    EXPECT_EQ(draft.startsOn, u"2024-04-05"_s);
    EXPECT_EQ(draft.count, u"3"_s);
    EXPECT_EQ(draft.part, u"333.334"_s);

    // An empty schedule empties the lines, still present, and keeps the texts.
    const PlanDraft before = draft;
    draft.use({});
    // An optional equals a list only when it holds one, so this fails if the lines become absent
    // instead of empty.
    EXPECT_EQ(draft.plan.lines, QList<S::PlanLine>());
    EXPECT_EQ(draft.startsOn, before.startsOn);
    EXPECT_EQ(draft.count, before.count);
    EXPECT_EQ(draft.part, before.part);
    // The three texts are unchanged, so the difference found here comes from the plan's lines,
    // which take part in the draft's equality.
    EXPECT_NE(draft, before);
}

} // namespace
