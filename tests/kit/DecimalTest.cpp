/*
 * Checks how decimals are read, calculated, compared and rounded, mostly by turning the result
 * back into text so that a single wrong digit shows. Literals go through dec(), which throws on
 * text that fromString() refuses, so a slip in a test's own data ends that test instead of passing
 * as some value. The tests share only constants, so they can run in any order.
 */
#include "AccountingKit/Decimal.h"

#include "support/Printing.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using kit::Decimal;
using namespace Qt::StringLiterals;

namespace kit {
// googletest finds PrintTo through the namespace of its argument, so it has to live in kit. It has
// to stay inline with the same body as its twins in the other test sources, since they name one
// and the same function.
inline void PrintTo(const Decimal &d, std::ostream *os) {
    *os << d.toString().toStdString();
}
} // namespace kit

namespace {

// Reads a literal that the test takes for granted. For text under test call fromString() directly,
// because a refusal here is an exception, not a result to compare.
Decimal dec(QStringView text) {
    const std::optional<Decimal> d = Decimal::fromString(text);
    if (!d)
        throw std::invalid_argument("not a decimal: " + text.toString().toStdString());
    return *d;
}

// Exactly 34 significant digits, the most a value can hold: the same text with one more digit is
// refused below.
const QString digits34 = u"1234567890123456789012345678901234"_s;

} // namespace

TEST(DecimalTest, TextInAndOut) {
    // An empty out means that fromString() must refuse the text.
    struct Case {
        QString in;
        std::optional<QString> out;
    };
    // Accepted text comes back in one plain form: 007.50 loses its outer zeros and becomes 7.5,
    // and -0.000 loses its sign too. The limit counts significant digits, not length, so a 1 with
    // a long tail of zeros is read although it is longer than 34 digits, while 1.000…01 with 7000
    // zeros between is refused.
    const Case cases[] = {
        {u"0"_s, u"0"_s},
        {u"-0"_s, u"0"_s},
        {u"-0.000"_s, u"0"_s},
        {u"007.50"_s, u"7.5"_s},
        {u"1234.5"_s, u"1234.5"_s},
        {u"-12.345"_s, u"-12.345"_s},
        {u"0.001"_s, u"0.001"_s},
        {u"100"_s, u"100"_s},
        {u"1000000000000000000000000000000000000000"_s, u"1000000000000000000000000000000000000000"_s},
        {u"5."_s, u"5"_s},
        {u".5"_s, u"0.5"_s},
        {digits34, digits34},
        {u"-0."_s + digits34, u"-0."_s + digits34},
        {u"12345678901234567890.12345678901234"_s, u"12345678901234567890.12345678901234"_s},
        {digits34 + u"5"_s, std::nullopt}, // 35 significant digits would be rounded
        {u"0.12345678901234567890123456789012345"_s, std::nullopt},
        {u"1."_s + QString(7000, u'0') + u"1"_s, std::nullopt},
        {u"0."_s + QString(7000, u'0') + u"1"_s, std::nullopt}, // below the smallest exponent
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"+5"_s, std::nullopt},
        {u"--5"_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"1E+3"_s, std::nullopt},
        {u"Inf"_s, std::nullopt},
        {u"NaN"_s, std::nullopt},
        {u" 5"_s, std::nullopt},
        {u"5 "_s, std::nullopt},
        {u"1,000"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"\u0661\u0662"_s, std::nullopt}, // other scripts are converted before, never here
        {u"12\u0000"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<Decimal> d = Decimal::fromString(c.in);
        // Both sides are optional texts, so a refusal and a wrong value fail through the same
        // expectation. The message is cut to 60 characters because some inputs run to thousands of
        // digits.
        EXPECT_EQ(d ? std::optional(d->toString()) : std::nullopt, c.out) << c.in.left(60).toStdString();
    }
}

TEST(DecimalTest, ArithmeticIsExactInBaseTen) {
    // In binary floating point this sum prints as 0.30000000000000004.
    EXPECT_EQ((dec(u"0.1") + dec(u"0.2")).toString(), u"0.3"_s);
    // The difference is 1.000, and toString() drops the zeros after the point.
    EXPECT_EQ((dec(u"1.005") - dec(u"0.005")).toString(), u"1"_s);
    EXPECT_EQ((dec(u"5") - dec(u"7.25")).toString(), u"-2.25"_s);
    EXPECT_EQ((dec(u"19.99") * Decimal(3)).toString(), u"59.97"_s);
    EXPECT_EQ((dec(u"-1.5") * dec(u"-1.5")).toString(), u"2.25"_s);
    EXPECT_EQ((Decimal(10) / Decimal(4)).toString(), u"2.5"_s);
    EXPECT_EQ((Decimal(-1) / Decimal(8)).toString(), u"-0.125"_s);
    EXPECT_EQ((-dec(u"3.5")).toString(), u"-3.5"_s);

    // A thousand cents add up to exactly ten.
    Decimal sum;
    // A tiny error per addition would pile up a thousandfold here.
    for (int i = 0; i < 1000; ++i)
        sum += dec(u"0.01");
    EXPECT_EQ(sum, Decimal(10));

    // 34 digits survive a round trip through arithmetic; beyond that the result is rounded, not garbled.
    EXPECT_EQ((dec(digits34) + Decimal(0) - Decimal(0)).toString(), digits34);
    // The zero before the point is no significant digit, so 34 threes fit behind it.
    EXPECT_EQ((Decimal(1) / Decimal(3)).toString(), u"0."_s + QString(34, u'3'));
    // The last kept digit is rounded, not cut: 33 sixes, then 7.
    EXPECT_EQ((Decimal(2) / Decimal(3)).toString(), u"0."_s + QString(33, u'6') + u"7"_s);
    // 10^33 × 10^33 = 10^66, which has one significant digit and so needs no rounding.
    EXPECT_EQ((dec(u"1"_s + QString(33, u'0')) * dec(u"1"_s + QString(33, u'0'))).toString(),
              u"1"_s + QString(66, u'0')); // plain text, never an exponent
}

TEST(DecimalTest, FailuresThrowInsteadOfLeavingNonNumbers) {
    EXPECT_THROW(Decimal(1) / Decimal(0), std::domain_error);
    EXPECT_THROW(Decimal(0) / Decimal(0), std::domain_error);
    // Thirty-four nines times 10^33, just under 10^67.
    const Decimal huge = dec(u"9"_s + QString(33, u'9')) * dec(u"1"_s + QString(33, u'0'));
    Decimal big = huge;
    // Each round adds about 67 to the power of ten, so 200 rounds would pass 10^13000. The test
    // asks only that one of them throws, not which one.
    EXPECT_THROW(
        {
            for (int i = 0; i < 200; ++i)
                big = big * huge;
        },
        std::domain_error);
}

TEST(DecimalTest, ComparisonByValue) {
    // Equality goes by the number, not by the zeros it was written with.
    EXPECT_EQ(dec(u"1.5"), dec(u"1.50"));
    EXPECT_EQ(dec(u"-0"), Decimal(0));
    EXPECT_LT(dec(u"-2"), dec(u"-1.999"));
    EXPECT_LT(dec(u"0.001"), dec(u"0.01"));
    // The two differ by one in the 34th digit, which a comparison through double would miss.
    EXPECT_GT(dec(digits34), dec(u"1234567890123456789012345678901233"));
    EXPECT_NE(dec(u"0.1"), dec(u"0.10001"));
    EXPECT_TRUE(Decimal().isZero());
    // Negative zero is read as plain zero, so no caller sees a zero that claims to be negative.
    EXPECT_FALSE(dec(u"-0").isNegative());
    EXPECT_TRUE(dec(u"-0.001").isNegative());
    EXPECT_FALSE(dec(u"0.001").isNegative());
}

TEST(DecimalTest, RoundingHalvesAwayFromZero) {
    struct Case {
        // scale is the number of digits kept after the point.
        QString value;
        int scale;
        QString rounded;
    };
    // The 0.125 and 2.5 rows tell this rule from rounding halves to even, which would give 0.12
    // and 2. A carry may run through the whole number, as in 9.9995 to 10, and a negative value
    // that rounds to nothing loses its sign. The scale is an upper limit, so 1.5 at three decimals
    // stays 1.5.
    const Case cases[] = {
        {u"2.5"_s, 0, u"3"_s},
        {u"-2.5"_s, 0, u"-3"_s},
        {u"3.5"_s, 0, u"4"_s},
        {u"2.4999"_s, 0, u"2"_s},
        {u"-0.4"_s, 0, u"0"_s},
        {u"1.0005"_s, 3, u"1.001"_s},
        {u"-1.0005"_s, 3, u"-1.001"_s},
        {u"2.0004"_s, 3, u"2"_s},
        {u"0.125"_s, 2, u"0.13"_s},
        {u"-0.125"_s, 2, u"-0.13"_s},
        {u"0.135"_s, 2, u"0.14"_s},
        {u"9.9995"_s, 3, u"10"_s},
        {u"-9.9995"_s, 3, u"-10"_s},
        {u"1.5"_s, 3, u"1.5"_s},
        {u"12"_s, 2, u"12"_s},
        {u"0.0005"_s, 3, u"0.001"_s},
        {u"-0.0004"_s, 3, u"0"_s},
        {digits34, 3, digits34},
        {u"0."_s + digits34, 33, u"0.123456789012345678901234567890123"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dec(c.value).rounded(c.scale).toString(), c.rounded)
            << c.value.toStdString() << " to " << c.scale;
    // Rounding a 34-digit integer to three decimals leaves it alone instead of overflowing the digits.
    EXPECT_EQ(dec(digits34).rounded(3), dec(digits34));
    // The product is a 37-digit integer. Writing it out with three decimals would take 40 digits,
    // more than a value holds, so it must come back untouched.
    EXPECT_EQ((dec(digits34) * Decimal(1000)).rounded(3), dec(digits34 + u"000"_s));
}
