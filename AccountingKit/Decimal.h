// A base-10 number of up to 34 significant digits (IEEE 754 decimal128), for amounts, rates and
// quantities. It never holds an infinity or a NaN, and never passes through binary floating point.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <optional>

namespace kit {

class Decimal {
public:
    Decimal();
    Decimal(qint64 value);
    // Every integer that fits a qint64 without a change of value.
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::signed_integral<T> || sizeof(T) < sizeof(qint64)))
        Decimal(T value)
        : Decimal(qint64(value)) {}
    // A binary fraction is never an exact amount: build decimals from text or integers.
    Decimal(double) = delete;
    Decimal(float) = delete;

    // Plain decimal text: an optional "-", digits, optionally "." and digits ("5." and ".5" read too).
    // No "+", exponent, spaces or grouping; more significant digits than 34 is refused, not rounded.
    static std::optional<Decimal> fromString(QStringView text);

    // Plain decimal text, never an exponent: "-" for negatives, "." before the fraction, no trailing
    // zeros in the fraction, "0" for zero.
    QString toString() const;

    // Rounded to `scale` decimals (0 or more), halves away from zero.
    Decimal rounded(int scale) const;

    bool isZero() const;
    bool isNegative() const; // below zero; zero is never negative

    // Results beyond 34 digits round to the nearest, halves away from zero. A result out of range and
    // division by zero throw std::domain_error rather than leave a value that is not a number.
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    friend Decimal operator/(const Decimal &a, const Decimal &b);
    Decimal operator-() const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }
    Decimal &operator/=(const Decimal &other) { return *this = *this / other; }

    // By value: 1.5 equals 1.50.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::weak_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    friend struct DecimalAccess;
    // The library's 128-bit word, kept opaque so that its macros stay out of every includer.
    alignas(16) quint64 bits[2];
};

} // namespace kit
