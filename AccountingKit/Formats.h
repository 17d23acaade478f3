// Days, amounts and digits between the server, the screens and the keyboard. Nothing here raises: bad
// input gives no value, zero or the unchanged day.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace kit {

// A calendar day from 1900-01-01 to 2200-12-31, kept as its ISO text "yyyy-mm-dd"; the text order is the
// order of the days.
class Day {
public:
    struct Mask {
        QString text; // dd/mm/yyyy with "_" for digits not typed yet
        int cursor;   // caret right behind the last typed digit
        bool operator==(const Mask &) const = default;
    };
    struct Period;

    // No normalisation: 31 April or 29 February 2023 give no day.
    static std::optional<Day> fromDayMonthYear(int day, int month, int year);
    // Year, month and day separated by "-"; 2024-3-5 reads as 2024-03-05.
    static std::optional<Day> fromIso(QStringView text);
    // Exactly eight digits, day month year, in any script; separators are ignored.
    static std::optional<Day> fromTyped(QStringView text);
    // In the device's own time zone.
    static Day today();

    const QString &iso() const { return isoText; }
    int year() const;
    int month() const;
    QString shown() const; // dd/mm/yyyy

    static QString digits(QStringView text); // the first eight Latin digits
    static Mask mask(QStringView text);

    // Outside 1900-2200 the day stays unchanged.
    Day addingDays(qint64 days) const;
    Day addingMonths(qint64 months) const; // the day of month is clamped to the target month's end
    // The first day of the `months`-month period that ends on this day.
    Day startOfMonths(qint64 months) const;
    // From 1 January through the end of the last complete month before `on`.
    static Period reportPeriod(const Day &on);

    bool operator==(const Day &) const = default;
    std::strong_ordering operator<=>(const Day &) const = default;

private:
    explicit Day(QString iso) : isoText(std::move(iso)) {}
    QString isoText;
};

struct Day::Period {
    Day from;
    Day to;
    bool operator==(const Period &) const = default;
};

namespace Digits {
// Arabic-Indic (U+0660-U+0669) and Eastern Arabic-Indic (U+06F0-U+06F9) digits become Latin ones; every
// other character, the Arabic separators included, is left as it is.
QString latin(QStringView text);
} // namespace Digits

namespace Amount {
// Server text to a number; 0 when the text is not a plain decimal number.
Decimal api(QStringView text);
// The number as the server takes it: plain, no grouping, no exponent, no fixed count of decimals.
QString api(const Decimal &value);
// What the user typed: at most 12 integer and 3 fraction digits, Latin or Arabic digits and separators,
// "," grouping ignored. Blank is 0; anything else (a sign, inner spaces, letters) gives no value.
std::optional<Decimal> parse(QStringView text);
// A typed rate: Latin or Arabic digits and separators, "," grouping ignored, any number of decimals (at
// most 34 significant digits). Blank, a sign or anything else gives no value.
std::optional<Decimal> parseRate(QStringView text);
// Three decimals, halves away from zero.
Decimal round(const Decimal &value);
// Exactly three decimals, "," grouping and "." decimals in either interface language.
QString show(const Decimal &value);
} // namespace Amount

} // namespace kit
