// The instalment plan records: what a reply must hold, where a bad value fails it, the exact texts of the
// kinds, reports and sorts, and the round trips.
#include "core/Coding.h"
#include "plans/Records.h"
#include "support/Printing.h"
#include "support/ReplyEdits.h"

namespace S = Components::Schemas;

namespace {

using namespace reply_edits;

// The amounts agree with one another: 1500 less the 250.500 down payment leaves 1249.500, split
// into two lines of 624.750. The second line carries just its due day and amount, so reading this
// text also covers a line whose other keys are absent.
const QByteArray planJson =
    R"({"id":"p4","kind":"customer","number":21,"version":5,"date":"2024-01-15","accountId":"a9",)"
    R"("amount":"1500","downPayment":"250.500","rest":"1249.500","mobile":"079","guaranteeAmount":"2000",)"
    R"("guaranteeNumber":"G-7","guaranteeOn":"2024-01-15","guarantorName":"Omar","guarantorMobile":"078",)"
    R"("notes":"n","startsOn":"2024-02-15","count":2,"paid":"624.750","lateAmount":"0","lateCount":0,)"
    R"("lines":[{"dueOn":"2024-02-15","amount":"624.750","paid":"624.750","paidOn":"2024-02-14",)"
    R"("notes":"cash"},{"dueOn":"2024-03-15","amount":"624.750"}]})";

TEST(PlanRecordsTest, PlanViewsReadByTheirRules) {
    // Each row edits planJson and gives the path the decoding error must name, or std::nullopt
    // where the record must still read. A missing or null mobile is accepted, but lines must be a
    // list, if only an empty one. The number 2147483648 is one more than a signed 32-bit integer
    // can hold. A trailing 1 given to inside picks the second line, hence lines[1] in the path.
    expectReading<S::PaymentPlanView>(
        planJson,
        {
            {"as it is", asItIs(), std::nullopt},
            {"mobile null", set("mobile", QJsonValue::Null), std::nullopt},
            {"no mobile, no start", both(drop("mobile"), drop("startsOn")), std::nullopt},
            {"no lines yet", set("lines", QJsonArray()), std::nullopt},
            {"an unknown key", set("branchId", QStringLiteral("b1")), std::nullopt},
            {"a line paid on null", inside("lines", set("paidOn", QJsonValue::Null)), std::nullopt},
            {"lines missing", drop("lines"), QStringLiteral("lines")},
            {"lines null", set("lines", QJsonValue::Null), QStringLiteral("lines")},
            {"no down payment", drop("downPayment"), QStringLiteral("downPayment")},
            {"no late count", drop("lateCount"), QStringLiteral("lateCount")},
            {"kind with a capital", set("kind", QStringLiteral("Loan")), QStringLiteral("kind")},
            {"kind unknown", set("kind", QStringLiteral("lease")), QStringLiteral("kind")},
            {"number past 32 bits", set("number", 2147483648.0), QStringLiteral("number")},
            {"number a fraction", set("number", 1.5), QStringLiteral("number")},
            {"amount as a number", set("amount", 1500), QStringLiteral("amount")},
            {"mobile as a number", set("mobile", 79), QStringLiteral("mobile")},
            {"a line without its due day", inside("lines", drop("dueOn"), 1),
             QStringLiteral("lines[1].dueOn")},
            {"a line paid as a number", inside("lines", set("paid", 1), 1), QStringLiteral("lines[1].paid")},
        });
    const S::PaymentPlanView read = api::decodeJson<S::PaymentPlanView>(planJson);
    EXPECT_EQ(read.downPayment, QStringLiteral("250.500")); // the server's text, unchanged
    // The expected line leaves its later fields unset, so the keys missing from the reply must
    // have stayed unset and not become empty texts.
    EXPECT_EQ(read.lines.at(1), (S::PlanLine{QStringLiteral("2024-03-15"), QStringLiteral("624.750")}));

    // An absent note differs from an empty one.
    S::PaymentPlanView one = read;
    S::PaymentPlanView other = one;
    // An unset note and a set but empty one must stay apart, both in comparison and in the hash
    // below, or one could stand in for the other as a key.
    one.notes = std::nullopt;
    other.notes = QString();
    EXPECT_NE(one, other);
    // Both hashes use the same seed, so a difference can come from the notes alone.
    EXPECT_NE(qHash(one, 0), qHash(other, 0));
}

TEST(PlanRecordsTest, InputsWriteOnlyWhatTheyHold) {
    // Holds just the first three fields; the rest stay unset and must not be written, not even as
    // null.
    const S::PaymentPlanInput bare{QStringLiteral("2024-01-15"), QStringLiteral("a9"),
                                   QStringLiteral("1500")};
    S::PaymentPlanInput noLines = bare;
    // Set but empty, which is different from unset: the key is written with an empty array.
    noLines.lines = QList<S::PlanLine>();
    // Compared as objects, so the order of keys in the text does not matter.
    EXPECT_EQ(api::toJson(bare).toObject(),
              object(R"({"date":"2024-01-15","accountId":"a9","amount":"1500"})"));
    EXPECT_EQ(api::toJson(noLines).toObject(),
              object(R"({"date":"2024-01-15","accountId":"a9","amount":"1500","lines":[]})"));
    EXPECT_EQ(api::toJson(S::PaymentPlanUpdate{5, bare}).toObject(),
              object(R"({"version":5,"plan":{"date":"2024-01-15","accountId":"a9","amount":"1500"}})"));
}

TEST(PlanRecordsTest, EnumerationsTravelAsTheirExactNames) {
    // The joined text fixes the order of the values as well as their spelling, so adding or moving
    // one has to be matched here.
    EXPECT_EQ(wires<S::PlanKind>(), QStringLiteral("customer,loan"));
    EXPECT_EQ(wires<S::PlanStep>(), QStringLiteral("first,previous,next,last"));
    EXPECT_EQ(wires<S::PlanReport>(), QStringLiteral("customers,due,loans,loanPayments"));
    EXPECT_EQ(wires<S::PlanReportSort>(), QStringLiteral("number,date,name,null"));
    EXPECT_EQ(api::fromWire<S::PlanKind>(u"Loan"), std::nullopt);
    // Here null is the name of a sort like the others. Reading it gives that value, while an
    // unknown text such as Loan above gives std::nullopt.
    EXPECT_EQ(api::fromWire<S::PlanReportSort>(u"null"), S::PlanReportSort::null);
}

TEST(PlanRecordsTest, EveryKeySurvivesARoundTrip) {
    // Fills the optional keys too, inside the line as well as around it, so a field that is read
    // but not written back would show up as a difference.
    const QByteArray input =
        R"({"date":"2024-01-15","accountId":"a9","amount":"1500","lines":[{"dueOn":"2024-02-15",)"
        R"("amount":"750","paid":"0","paidOn":"2024-02-14","notes":"n"}],"downPayment":"0","mobile":"079",)"
        R"("guaranteeAmount":"2000","guaranteeNumber":"G-7","guaranteeOn":"2024-01-15","guarantorName":"Omar",)"
        R"("guarantorMobile":"078","notes":"n"})";
    expectRoundTrip<S::PaymentPlanInput>(input);
    // Wraps the same text in an update, so the nested plan goes through the same round trip inside
    // another record.
    expectRoundTrip<S::PaymentPlanUpdate>(R"({"version":5,"plan":)" + input + "}");
    expectRoundTrip<S::PaymentPlanView>(planJson);
}

} // namespace
