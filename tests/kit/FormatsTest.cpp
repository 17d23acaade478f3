/*
 * Checks the way from text to dates and amounts and back to text. What a user types may come in
 * Latin, Arabic-Indic or Eastern Arabic-Indic digits, so arabicIndic() and easternArabicIndic()
 * build such input from Latin literals. Refused input comes back as an empty optional, except in
 * Amount::api(), which turns unreadable text into zero. Most tests run a table of cases and
 * compare texts, with isoOf() bringing a refused date and a valid one to the same type.
 */
#include "AccountingKit/Formats.h"

#include "support/Printing.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace Amount = kit::Amount;
using kit::Day;
using kit::Decimal;
namespace Digits = kit::Digits;
using namespace Qt::StringLiterals;

namespace kit {
// Both printers sit in kit so that googletest finds them by argument type, and a failed comparison
// shows a date or an amount instead of raw bytes.
inline void PrintTo(const Day &d, std::ostream *os) {
    *os << d.iso().toStdString();
}
inline void PrintTo(const Decimal &d, std::ostream *os) {
    *os << d.toString().toStdString();
}
} // namespace kit

namespace {

// Arabic-Indic and Eastern Arabic-Indic forms of Latin digit text.
QString arabicIndic(QStringView latin) {
    // The shift takes U+0030 to U+0660. It fits Latin digits alone, while isDigit() is also true
    // for digits of other scripts, so the input has to be Latin.
    QString out;
    for (QChar c : latin)
        out.append(c.isDigit() ? QChar(char16_t(c.unicode() + 0x0630)) : c);
    return out;
}
QString easternArabicIndic(QStringView latin) {
    // Here U+0030 goes to U+06F0, the forms used in Persian and Urdu.
    QString out;
    for (QChar c : latin)
        out.append(c.isDigit() ? QChar(char16_t(c.unicode() + 0x06C0)) : c);
    return out;
}

// Keeps a refusal as an empty optional, so that a table can expect it next to real dates.
std::optional<QString> isoOf(const std::optional<Day> &d) {
    if (!d)
        return std::nullopt;
    return d->iso();
}

// For literals known to be valid: the result is taken without a check, as it is in dec() below.
Day day(const char *iso) {
    return *Day::fromIso(QString::fromLatin1(iso));
}

Decimal dec(const char *text) {
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

TEST(DayTest, FromDayMonthYearKeepsTheCalendarAndTheRange) {
    struct Case {
        int day, month, year;
        std::optional<QString> iso;
    };
    // The years 1900 and 2100 are no leap years but 2000 is, so the century rule is covered both
    // ways. The range includes both its ends, 1900-01-01 and 2200-12-31, and the day after or
    // before is refused. A day or month of zero is refused too, not carried into the month or year
    // before.
    const Case cases[] = {
        {29, 2, 1900, std::nullopt},     {29, 2, 2000, u"2000-02-29"_s}, {29, 2, 2023, std::nullopt},
        {31, 12, 2200, u"2200-12-31"_s}, {1, 1, 1900, u"1900-01-01"_s},  {31, 12, 1899, std::nullopt},
        {1, 1, 2201, std::nullopt},      {31, 4, 2024, std::nullopt},    {0, 3, 2024, std::nullopt},
        {1, 0, 2024, std::nullopt},      {1, 13, 2024, std::nullopt},    {5, 3, 2024, u"2024-03-05"_s},
        {29, 2, 2100, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isoOf(Day::fromDayMonthYear(c.day, c.month, c.year)), c.iso)
            << c.day << "/" << c.month << "/" << c.year;
}

TEST(DayTest, FromIso) {
    struct Case {
        QString text;
        std::optional<QString> iso;
    };
    // The text is cut at its hyphens and exactly three integers must remain, as year, month and
    // day. So 2024-x-03-05 still leaves 2024, 3 and 5, but 2024-03-05T10:00 leaves two and
    // 2024-03-05-01 leaves four, and both are refused. The month 4294967299 is 2^32 + 3, which
    // would turn into March if it were cut to 32 bits.
    const Case cases[] = {
        {u"2024-03-05"_s, u"2024-03-05"_s},
        {u"2024-3-5"_s, u"2024-03-05"_s},
        {u"-2024--03-05-"_s, u"2024-03-05"_s}, // empty pieces are dropped
        {u"+2024-+03-05"_s, u"2024-03-05"_s},
        {u"2024-x-03-05"_s, u"2024-03-05"_s}, // a piece that is no integer is skipped
        {u"05-03-2024"_s, std::nullopt},      // year 5
        {u"2024-03-05T10:00"_s, std::nullopt},
        {u"2024-02-30"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"2024-03"_s, std::nullopt},
        {u"2024-03-05-01"_s, std::nullopt},
        {u"2024- 03-05"_s, std::nullopt},
        {u"2024-99999999999999999999-03-05"_s, u"2024-03-05"_s}, // too long for 64 bits: skipped
        {u"2024-4294967299-05"_s, std::nullopt},                 // must not wrap into a month
        {arabicIndic(u"2024-03-05"), std::nullopt},              // server text is Latin
    };
    for (const Case &c : cases)
        EXPECT_EQ(isoOf(Day::fromIso(c.text)), c.iso) << c.text.toStdString();
}

TEST(DayTest, FromTypedNeedsExactlyEightDigitsInAnyScript) {
    struct Case {
        QString text;
        std::optional<QString> iso;
    };
    // Whatever is no digit is passed over, then the first eight digits are read as day, month and
    // year: 150320249 gives 15, 03 and 2024, and the last 9 is dropped. Eight digits are not
    // enough by themselves, as 31 April shows.
    const Case cases[] = {
        {u"15032024"_s, u"2024-03-15"_s},
        {u"15/03/2024"_s, u"2024-03-15"_s},
        {u" 15.03-2024 "_s, u"2024-03-15"_s},
        {arabicIndic(u"15/03/2024"), u"2024-03-15"_s},
        {easternArabicIndic(u"15032024"), u"2024-03-15"_s},
        {u"15/3/2024"_s, std::nullopt}, // seven digits
        {u"15/03/24"_s, std::nullopt},
        {u"31042024"_s, std::nullopt},
        {u"150320249"_s, u"2024-03-15"_s}, // the first eight count
        {u""_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isoOf(Day::fromTyped(c.text)), c.iso) << c.text.toStdString();
}

TEST(DayTest, MaskFollowsTheTypedDigits) {
    struct Case {
        QString text;
        Day::Mask mask;
    };
    // The cursor stands right after the last digit typed. After 12 it is 2, still before the
    // slash; the third digit lands behind the slash and moves it to 4. Slashes in the input make
    // no difference, and digits after the eighth are dropped.
    const Case cases[] = {
        {u""_s, {u"__/__/____"_s, 0}},
        {u"1"_s, {u"1_/__/____"_s, 1}},
        {u"12"_s, {u"12/__/____"_s, 2}},
        {u"123"_s, {u"12/3_/____"_s, 4}},
        {u"1234"_s, {u"12/34/____"_s, 5}},
        {u"12345"_s, {u"12/34/5___"_s, 7}},
        {u"12/34/5678"_s, {u"12/34/5678"_s, 10}},
        {u"1234567890"_s, {u"12/34/5678"_s, 10}},
        {arabicIndic(u"12"), {u"12/__/____"_s, 2}},
        {u"ab"_s, {u"__/__/____"_s, 0}},
    };
    for (const Case &c : cases) {
        const Day::Mask m = Day::mask(c.text);
        // Text and cursor are compared apart, so a failure tells which of them is wrong.
        EXPECT_EQ(m.text, c.mask.text) << c.text.toStdString();
        EXPECT_EQ(m.cursor, c.mask.cursor) << c.text.toStdString();
    }
}

TEST(DayTest, PartsAndShownText) {
    const Day d = day("2024-03-05");
    EXPECT_EQ(d.year(), 2024);
    EXPECT_EQ(d.month(), 3);
    EXPECT_EQ(d.shown(), u"05/03/2024"_s);
    // The shown form can be typed back in, so a field may be filled with it and read again.
    EXPECT_EQ(Day::fromTyped(d.shown()), d);
}

TEST(DayTest, OrderAndEqualityFollowTheIsoText) {
    // With four-digit years and padded months and days, the order of the texts is the order of the
    // dates.
    EXPECT_LT(day("2023-12-31"), day("2024-01-01"));
    EXPECT_LT(day("2024-02-29"), day("2024-03-01"));
    // Both spellings are kept in the same padded form, otherwise 2024-3-5 would be a different
    // day.
    EXPECT_EQ(day("2024-3-5"), day("2024-03-05"));
    EXPECT_NE(day("2024-03-05"), day("2024-03-06"));
}

TEST(DayTest, AddingDaysAndMonthsStaysInRange) {
    struct Case {
        const char *from;
        // A row uses one of the two; months of 0 means that the days are added.
        qint64 days, months;
        const char *to;
    };
    // A step that would leave the range does nothing at all: 2200-06-15 plus seven months stays in
    // June and does not stop at the last day of 2200. Within the range a day missing from the
    // target month becomes its last day, so 31 January plus one month is 29 February in 2024 and
    // 28 February in 2023. The 64-bit extremes must not overflow on the way.
    const Case cases[] = {
        {"2024-02-28", 1, 0, "2024-02-29"},
        {"2023-12-31", 1, 0, "2024-01-01"},
        {"2200-12-31", 1, 0, "2200-12-31"},
        {"1900-01-01", -1, 0, "1900-01-01"},
        {"2024-01-01", 366, 0, "2025-01-01"},
        {"2024-03-01", -1, 0, "2024-02-29"},
        {"2024-01-01", std::numeric_limits<qint64>::max(), 0, "2024-01-01"},
        {"2024-01-01", std::numeric_limits<qint64>::min(), 0, "2024-01-01"},
        {"2024-01-31", 0, 1, "2024-02-29"},
        {"2023-01-31", 0, 1, "2023-02-28"},
        {"2024-02-29", 0, -12, "2023-02-28"},
        {"2024-11-30", 0, 3, "2025-02-28"},
        {"2200-06-15", 0, 7, "2200-06-15"},
        {"1900-03-15", 0, -3, "1900-03-15"},
        {"2024-01-01", 0, std::numeric_limits<qint64>::min(), "2024-01-01"},
    };
    for (const Case &c : cases) {
        const Day d = day(c.from);
        const Day got = c.months == 0 ? d.addingDays(c.days) : d.addingMonths(c.months);
        EXPECT_EQ(got.iso(), QString::fromLatin1(c.to))
            << c.from << " +" << c.days << "d +" << c.months << "m";
    }
}

TEST(DayTest, StartOfMonthsAndReportPeriod) {
    // The first day of a period of that many months which ends on the given day: go back the
    // months, then one day forward. From 15 May, three months back is 15 February, so the period
    // starts on the 16th. From 31 March, one month back is 29 February, so it starts on 1 March.
    EXPECT_EQ(day("2024-05-15").startOfMonths(3), day("2024-02-16"));
    EXPECT_EQ(day("2024-03-31").startOfMonths(1), day("2024-03-01"));
    EXPECT_EQ(day("2024-02-29").startOfMonths(12), day("2023-03-01"));
    EXPECT_EQ(day("2024-02-29").startOfMonths(0), day("2024-03-01")); // an empty period
    // Such a step back leaves the range and is ignored, which gives the same result as zero
    // months.
    EXPECT_EQ(day("2024-02-29").startOfMonths(std::numeric_limits<qint64>::min()), day("2024-03-01"));

    struct Case {
        const char *on, *from, *to;
    };
    // The period runs from 1 January to the end of the last month before the given day's month. In
    // January no such month exists yet, so the whole year before is taken, even on the 31st. On
    // 1900-01-01 that year lies outside the range, and the period shrinks to the day itself.
    const Case cases[] = {
        {"2024-03-15", "2024-01-01", "2024-02-29"}, {"2024-03-01", "2024-01-01", "2024-02-29"},
        {"2024-01-10", "2023-01-01", "2023-12-31"}, {"2024-01-31", "2023-01-01", "2023-12-31"},
        {"1900-01-01", "1900-01-01", "1900-01-01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Day::reportPeriod(day(c.on)), (Day::Period{day(c.from), day(c.to)})) << c.on;
}

TEST(DayTest, TodayIsTheLocalDate) {
    // The date is read before and after, so the test also holds when midnight passes in between.
    const QDate before = QDate::currentDate();
    const Day today = Day::today();
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(today.iso() == before.toString(Qt::ISODate) || today.iso() == after.toString(Qt::ISODate));
}

TEST(DigitsTest, LatinReplacesOnlyArabicDigits) {
    EXPECT_EQ(Digits::latin(arabicIndic(u"0123456789")), u"0123456789"_s);
    EXPECT_EQ(Digits::latin(easternArabicIndic(u"0123456789")), u"0123456789"_s);
    // The Arabic decimal and thousands signs stay as they are; only the two digits, one of each
    // Arabic form, become 99.
    const QString mixed = u"abc 12,3.4 \u066B\u066C \u0669\u06F9 \u0966"_s; // Devanagari six stays
    EXPECT_EQ(Digits::latin(mixed), u"abc 12,3.4 \u066B\u066C 99 \u0966"_s);
    // This character takes two UTF-16 units, and both must come through unchanged.
    EXPECT_EQ(Digits::latin(u"\U0001F600"_s), u"\U0001F600"_s);
}

TEST(AmountTest, ParseWhatTheUserTyped) {
    struct Case {
        QString text;
        std::optional<QString> value; // as plain text
    };
    // Blank text counts as zero, but a lone point is refused. Thousands signs are dropped, Latin
    // or Arabic, and then at most twelve digits may stand before the point and three after it.
    // Digits are counted as typed, so thirteen of them are refused even if twelve are leading
    // zeros. Signs are refused, so a negative amount cannot be typed.
    const Case cases[] = {
        {u""_s, u"0"_s},
        {u"   \t\u00A0"_s, u"0"_s},
        {u"."_s, std::nullopt},
        {u"1,234.5"_s, u"1234.5"_s},
        {arabicIndic(u"1") + u"\u066C"_s + arabicIndic(u"234") + u"\u066B"_s + arabicIndic(u"5"),
         u"1234.5"_s},
        {easternArabicIndic(u"1234.5"), u"1234.5"_s},
        {u"  12.5\u00A0"_s, u"12.5"_s},
        {u"5."_s, u"5"_s},
        {u".5"_s, u"0.5"_s},
        {u"999999999999.999"_s, u"999999999999.999"_s}, // twelve and three digits
        {u"0000000000001"_s, std::nullopt},             // leading zeros count
        {u"1234567890123"_s, std::nullopt},
        {u"1.2345"_s, std::nullopt},
        {u"-5"_s, std::nullopt},
        {u"+5"_s, std::nullopt},
        {u"1 234"_s, std::nullopt},
        {u"12a"_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"12\n"_s, std::nullopt},   // a line break is not trimmed
        {u"\u0966"_s, std::nullopt}, // digits of other scripts are not digits here
    };
    for (const Case &c : cases) {
        const std::optional<Decimal> got = Amount::parse(c.text);
        EXPECT_EQ(got ? std::optional(got->toString()) : std::nullopt, c.value) << c.text.toStdString();
    }
}

TEST(AmountTest, RoundAndShow) {
    struct Case {
        // rounded is the plain text of the value, shown the form for the screen.
        const char *value, *rounded, *shown;
    };
    // Both forms round to three decimals, halves away from zero. The plain text then drops the
    // zeros at the end, while the shown one always has three decimals and groups the thousands:
    // 1234.5 against 1,234.500. A carry can add a digit and a group, as in the row that reaches a
    // million million, and -0.0004 shows no minus sign.
    const Case cases[] = {
        {"1.0005", "1.001", "1.001"},
        {"-1.0005", "-1.001", "-1.001"},
        {"2.0004", "2", "2.000"},
        {"2.5005", "2.501", "2.501"},
        {"-2.5005", "-2.501", "-2.501"},
        {"1234.5", "1234.5", "1,234.500"},
        {"0", "0", "0.000"},
        {"-12.3456", "-12.346", "-12.346"},
        {"1000000", "1000000", "1,000,000.000"},
        {"-999999999999.9995", "-1000000000000", "-1,000,000,000,000.000"},
        {"-0.0004", "0", "0.000"},
        {"100", "100", "100.000"},
        {"123456", "123456", "123,456.000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Amount::round(dec(c.value)).toString(), QString::fromLatin1(c.rounded)) << c.value;
        // show() gets the value before rounding, so it has to round by itself.
        EXPECT_EQ(Amount::show(dec(c.value)), QString::fromLatin1(c.shown)) << c.value;
    }
}

TEST(AmountTest, ServerText) {
    // The overload taking a Decimal writes text for the server, the one taking text reads it back.
    EXPECT_EQ(Amount::api(dec("1234.5")), u"1234.5"_s);
    EXPECT_EQ(Amount::api(dec("1.500")), u"1.5"_s);
    EXPECT_EQ(Amount::api(dec("-0.25")), u"-0.25"_s);
    EXPECT_EQ(Amount::api(Decimal(1000000)), u"1000000"_s);
    EXPECT_EQ(Amount::api(u"1234.5"), dec("1234.5"));
    EXPECT_EQ(Amount::api(u"-7.125"), dec("-7.125"));
    // Unreadable text gives zero and raises nothing, so a caller cannot tell it from a real zero.
    // The thousands comma that Amount::parse() accepts is refused here.
    for (QStringView bad : {u"", u"abc", u"1,234.5", u"12abc", u"1e3", u" 5", u"--5"})
        EXPECT_EQ(Amount::api(bad), Decimal()) << bad.toString().toStdString();
}
