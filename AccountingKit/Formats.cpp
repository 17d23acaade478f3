/*
 * Converts calendar days, digits and amounts between what users type, what the server exchanges
 * and what is shown. A day is held as zero-padded ISO text and is built through one range-checked
 * function, apart from two fixed limits, so the other methods can cut it at fixed positions. Day
 * arithmetic goes through QDate and back through that check. Typed numbers are first reduced to
 * plain Latin text, then matched against a pattern and only then parsed as Decimal.
 */
#include "AccountingKit/Formats.h"

#include <QDate>
#include <QRegularExpression>

#include <limits>

namespace kit {

namespace {

constexpr int firstYear = 1900;
constexpr int lastYear = 2200;
// Wider than the whole range of days and months: a step beyond these can only leave it.
constexpr qint64 dayStepLimit = 200'000;
constexpr qint64 monthStepLimit = 12 * 400;

// QDate is a proleptic Gregorian calendar without a time zone, which is what day arithmetic wants.
QDate dateOf(const QString &iso) {
    // Relies on the fixed layout "2024-02-29": year at 0, month at 5, day at 8.
    return QDate(iso.left(4).toInt(), iso.mid(5, 2).toInt(), iso.mid(8, 2).toInt());
}

// Reads an unsigned integer with an optional leading "+", so "+07" gives 7.
std::optional<qint64> integerPiece(QStringView piece) {
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so value never overflows: 922337203685477580 may still take a
        // 7, the last digit of the largest qint64, but not an 8.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

// Refuses years outside 1900 to 2200 and days the calendar lacks, such as 29 February 2023. The
// padding to 4, 2 and 2 digits is what lets the rest of the class cut the text by position.
std::optional<Day> Day::fromDayMonthYear(int day, int month, int year) {
    if (year < firstYear || year > lastYear || !QDate::isValid(year, month, day))
        return std::nullopt;
    return Day(QStringLiteral("%1-%2-%3")
                   .arg(year, 4, 10, QChar(u'0'))
                   .arg(month, 2, 10, QChar(u'0'))
                   .arg(day, 2, 10, QChar(u'0')));
}

std::optional<Day> Day::fromIso(QStringView text) {
    QList<qint64> numbers;
    for (QStringView piece : text.split(u'-', Qt::SkipEmptyParts))
        if (auto n = integerPiece(piece))
            numbers.append(*n);
    if (numbers.size() != 3)
        return std::nullopt;
    // Anything past these bounds is no day, and must not be narrowed into one.
    const auto [year, month, day] = std::tuple{numbers[0], numbers[1], numbers[2]};
    // Upper bounds are enough: the pieces were split at "-", so none is negative, and zeros are
    // refused by the calendar check.
    if (year > lastYear || month > 12 || day > 31)
        return std::nullopt;
    return fromDayMonthYear(int(day), int(month), int(year));
}

// Needs all eight digits in the order day, month, year: "05/03/2024" reads, "5/3/2024" has only
// six and does not.
std::optional<Day> Day::fromTyped(QStringView text) {
    const QString d = digits(text);
    if (d.size() != 8)
        return std::nullopt;
    return fromDayMonthYear(d.left(2).toInt(), d.mid(2, 2).toInt(), d.mid(4, 4).toInt());
}

// A clock outside the supported years gives the nearest end of the range, so the dereference below
// always has a value.
Day Day::today() {
    const QDate now = QDate::currentDate();
    if (now.year() < firstYear)
        return Day(QStringLiteral("1900-01-01"));
    if (now.year() > lastYear)
        return Day(QStringLiteral("2200-12-31"));
    return *fromDayMonthYear(now.day(), now.month(), now.year());
}

int Day::year() const {
    return isoText.left(4).toInt();
}

int Day::month() const {
    return isoText.mid(5, 2).toInt();
}

QString Day::shown() const {
    return mask(isoText.mid(8, 2) + isoText.mid(5, 2) + isoText.left(4)).text;
}

// Keeps the first eight digits and drops everything else, separators included.
QString Day::digits(QStringView text) {
    QString out;
    for (QChar c : Digits::latin(text)) {
        if (c >= u'0' && c <= u'9')
            out.append(c);
        if (out.size() == 8)
            break;
    }
    return out;
}

// "2902" gives "29/02/____" with the cursor at 5. The cursor skips a slash only once a digit
// follows it: two digits leave it at 2, three put it at 4, five at 7.
Day::Mask Day::mask(QStringView text) {
    const QString d = digits(text);
    const int n = int(d.size());
    const QString padded = d.leftJustified(8, u'_');
    const int cursor = n >= 5 ? n + 2 : n >= 3 ? n + 1 : n;
    return {padded.left(2) + u'/' + padded.mid(2, 2) + u'/' + padded.mid(4, 4), cursor};
}

// A step that leaves the supported years returns the day unchanged, not the nearest limit.
Day Day::addingDays(qint64 days) const {
    if (days > dayStepLimit || days < -dayStepLimit)
        return *this;
    const QDate date = dateOf(isoText).addDays(days);
    return fromDayMonthYear(date.day(), date.month(), date.year()).value_or(*this);
}

// QDate shortens the day when the target month lacks it: 31 January 2024 plus one month is 29
// February. Leaving the range returns the day unchanged.
Day Day::addingMonths(qint64 months) const {
    if (months > monthStepLimit || months < -monthStepLimit)
        return *this;
    const QDate date = dateOf(isoText).addMonths(int(months));
    return fromDayMonthYear(date.day(), date.month(), date.year()).value_or(*this);
}

// The first day of a span of that many months ending on this day: for 31 March 2024 and 3, going
// back gives 31 December 2023, and the next day is 1 January 2024.
Day Day::startOfMonths(qint64 months) const {
    // A count this far out leaves the range either way; keeping it out of the negation avoids overflow.
    const qint64 back = months > monthStepLimit || months < -monthStepLimit ? monthStepLimit + 1 : -months;
    return addingMonths(back).addingDays(1);
}

// From 1 January to the end of the month before `on`. The year is taken from that end, so 15 March
// 2024 gives 1 January to 29 February 2024, while a day in January 2024 gives the whole of 2023.
Day::Period Day::reportPeriod(const Day &on) {
    const Day first = *fromDayMonthYear(1, on.month(), on.year());
    const Day to = first.addingDays(-1);
    return {*fromDayMonthYear(1, 1, to.year()), to};
}

// Handles both the Arabic-Indic and the Persian digits: U+0665 minus 0x0630 and U+06F5 minus
// 0x06C0 are both 0x35, "5". Each character is replaced in place, so the length stays the same.
QString Digits::latin(QStringView text) {
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u - 0x0630));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u - 0x06C0));
    }
    return out;
}

// Text that Decimal::fromString refuses, empty text included, comes back as zero.
Decimal Amount::api(QStringView text) {
    return Decimal::fromString(text).value_or(Decimal());
}

QString Amount::api(const Decimal &value) {
    return value.toString();
}

namespace {
// Typed digits and separators as plain text: Latin digits, "." before the fraction, no grouping, and no
// spaces or tabs around it.
QString typedNumber(QStringView typed) {
    QString text = Digits::latin(typed);
    text.replace(QChar(0x066B), u'.');
    text.remove(QChar(0x066C));
    // Commas go wherever they stand, so "1,234.5" becomes "1234.5" and "1,5" becomes "15".
    text.remove(u',');
    // Spaces and tabs only: a line break is not trimmed, so it makes the text fail below.
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

// Empty input counts as zero. Otherwise at most 12 digits before the point and 3 after it are
// taken; more decimals are refused rather than rounded, and so is a minus sign.
std::optional<Decimal> Amount::parse(QStringView typed) {
    const QString text = typedNumber(typed);
    if (text.isEmpty())
        return Decimal();

    static const QRegularExpression amount(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{0,12}(\\.[0-9]{0,3})?")));
    if (text == u"." || !amount.match(text).hasMatch())
        return std::nullopt;
    return Decimal::fromString(text);
}

// Unlike parse, empty input is refused, and the pattern sets no limit on digits;
// Decimal::fromString still refuses more than 34 significant ones.
std::optional<Decimal> Amount::parseRate(QStringView typed) {
    const QString text = typedNumber(typed);
    static const QRegularExpression rate(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]*(\\.[0-9]*)?")));
    if (text.isEmpty() || text == u"." || !rate.match(text).hasMatch())
        return std::nullopt;
    return Decimal::fromString(text);
}

Decimal Amount::round(const Decimal &value) {
    return value.rounded(3);
}

// 1234567.5 is shown as "1,234,567.500". The sign is taken after rounding, so -0.0004 shows as
// "0.000" without a minus.
QString Amount::show(const Decimal &value) {
    // Rounded here too, halves away from zero, so that no value ever shows more than three decimals.
    QString text = value.rounded(3).toString();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);

    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three, but not
        // before the first digit.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(whole[i]);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + u'.' + fraction.leftJustified(3, u'0');
}

} // namespace kit
