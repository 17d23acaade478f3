/*
 * Does exact base-10 arithmetic by wrapping the bid128 functions, whose 128-bit word is kept as
 * opaque bits in each Decimal. Text is checked here before the library parses it, and library
 * output is rewritten as plain text without an exponent. Arithmetic and rounding pass their result
 * and status flags through one check that throws, which keeps infinities and NaNs out of every
 * Decimal. Comparisons and sign tests rely on that guarantee and do not look for such values
 * again.
 */
#include "AccountingKit/Decimal.h"

#include <bid_conf.h>
#include <bid_functions.h>

#include <QVarLengthArray>

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace kit {

namespace {

// One rounding rule for every step that has to round: halves away from zero, as the books do.
constexpr _IDEC_round rounding = BID_ROUNDING_TIES_AWAY;
// The inexact flag is left out on purpose: 1/3 raises it, and a rounded result is acceptable.
// These flags mean there is no usable result at all.
constexpr _IDEC_flags failures =
    BID_INVALID_EXCEPTION | BID_ZERO_DIVIDE_EXCEPTION | BID_OVERFLOW_EXCEPTION | BID_UNDERFLOW_EXCEPTION;

// Copied with memcpy because the stored words and the library's type are unrelated types; reading
// one through a pointer to the other would be undefined behaviour.
BID_UINT128 raw(const quint64 (&bits)[2]) {
    BID_UINT128 value;
    std::memcpy(&value, bits, sizeof value);
    return value;
}

} // namespace

// The bridge between Decimal's private bits and the library's type. It sits outside the unnamed
// namespaces because the friend declaration in the header names kit::DecimalAccess. make does no
// checking, so its callers must pass a finite value.
struct DecimalAccess {
    static Decimal make(BID_UINT128 value) {
        Decimal d;
        static_assert(sizeof d.bits == sizeof value);
        std::memcpy(d.bits, &value, sizeof value);
        return d;
    }
    static BID_UINT128 get(const Decimal &d) { return raw(d.bits); }
};

namespace {

Decimal checked(BID_UINT128 value, _IDEC_flags flags) {
    if (flags & failures || !bid128_isFinite(value))
        throw std::domain_error("decimal result out of range");
    return DecimalAccess::make(value);
}

} // namespace

Decimal::Decimal() : Decimal(qint64(0)) {}

// Exact for every qint64: at most 19 digits, well within the 34 available.
Decimal::Decimal(qint64 value) {
    BID_UINT128 v = bid128_from_int64(value);
    std::memcpy(bits, &v, sizeof v);
}

// The digits are collected without the point and the places counted apart: "-12.50" becomes
// "-1250E-2". A lone "-", "." or empty text has no digit and is refused, as is a second point.
std::optional<Decimal> Decimal::fromString(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (negative)
        ++i;
    // Handed over as coefficient and exponent ("[-]<digits>E-<places>"), so the library's own leniency
    // never decides what is a number; built on the stack for the short figures a sheet holds thousands of.
    QVarLengthArray<char, 64> literal;
    if (negative)
        literal.append('-');
    qsizetype fractionDigits = 0;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            literal.append(char(c.unicode()));
            digits = true;
            if (point)
                ++fractionDigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Room for "E-", the 19 digits a qsizetype can have and the terminating zero; to_chars is kept
    // off the last byte so that the zero always fits.
    char exponent[24] = {'E', '-'};
    const std::to_chars_result end =
        std::to_chars(exponent + 2, exponent + sizeof exponent - 1, fractionDigits);
    *end.ptr = '\0';
    literal.append(exponent, end.ptr - exponent + 1); // with its terminating zero
    _IDEC_flags flags = 0;
    BID_UINT128 value = bid128_from_string(literal.data(), rounding, &flags);
    if (flags != 0 || !bid128_isFinite(value))
        return std::nullopt; // more than 34 significant digits, or out of range
    return DecimalAccess::make(value);
}

// The point is placed by hand from the exponent: "+150E-2" splits into "1" and "50" and comes out
// as "1.5".
QString Decimal::toString() const {
    // The library writes "[+-]<coefficient>E[+-]<exponent>".
    char buffer[128] = {};
    _IDEC_flags flags = 0;
    bid128_to_string(buffer, raw(bits), &flags);
    const QByteArray text(buffer);
    const qsizetype e = text.indexOf('E');
    QByteArray digits = text.mid(1, e - 1);
    const int exponent = text.mid(e + 1).toInt();

    QByteArray whole;
    QByteArray fraction;
    if (exponent >= 0) {
        whole = digits + QByteArray(exponent, '0');
    } else {
        const qsizetype places = -qsizetype(exponent);
        // Pads so that at least one digit remains before the point: 5E-2 becomes "005", then "0"
        // and "05", giving "0.05".
        if (digits.size() <= places)
            digits.prepend(QByteArray(places - digits.size() + 1, '0'));
        whole = digits.left(digits.size() - places);
        fraction = digits.right(places);
    }
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    while (fraction.endsWith('0'))
        fraction.chop(1);

    QByteArray out;
    // A zero can carry a sign in this format; it is written as "0", not "-0".
    if (text.startsWith('-') && (whole != "0" || !fraction.isEmpty()))
        out += '-';
    out += whole;
    if (!fraction.isEmpty())
        out += '.' + fraction;
    return QString::fromLatin1(out);
}

// Quantizing to 1E-scale does the rounding: 2.345 at scale 2 gives 2.35, and -2.345 gives -2.35. A
// coarser value is returned as it is, so 1.5 is not padded to 1.50.
Decimal Decimal::rounded(int scale) const {
    const BID_UINT128 value = raw(bits);
    _IDEC_flags flags = 0;
    if (bid128_quantexp(value, &flags) >= -scale)
        return *this; // already no finer than the scale
    QByteArray quantum = "1E" + QByteArray::number(-scale);
    BID_UINT128 unit = bid128_from_string(quantum.data(), rounding, &flags);
    return checked(bid128_quantize(value, unit, rounding, &flags), flags);
}

bool Decimal::isZero() const {
    return bid128_isZero(raw(bits));
}

bool Decimal::isNegative() const {
    const BID_UINT128 value = raw(bits);
    return bid128_isSigned(value) && !bid128_isZero(value);
}

Decimal operator+(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    return checked(bid128_add(DecimalAccess::get(a), DecimalAccess::get(b), rounding, &flags), flags);
}

Decimal operator-(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    return checked(bid128_sub(DecimalAccess::get(a), DecimalAccess::get(b), rounding, &flags), flags);
}

Decimal operator*(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    return checked(bid128_mul(DecimalAccess::get(a), DecimalAccess::get(b), rounding, &flags), flags);
}

Decimal operator/(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    return checked(bid128_div(DecimalAccess::get(a), DecimalAccess::get(b), rounding, &flags), flags);
}

// Only the sign bit changes, so there is nothing to check. Negating zero gives a signed zero,
// which isNegative and toString treat as plain zero.
Decimal Decimal::operator-() const {
    return DecimalAccess::make(bid128_negate(raw(bits)));
}

bool operator==(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    return bid128_quiet_equal(DecimalAccess::get(a), DecimalAccess::get(b), &flags);
}

// With NaN ruled out, a value neither less nor equal must be greater. The ordering is weak because
// equal values such as 1.5 and 1.50 can differ in their bits.
std::weak_ordering operator<=>(const Decimal &a, const Decimal &b) {
    _IDEC_flags flags = 0;
    const BID_UINT128 x = DecimalAccess::get(a);
    const BID_UINT128 y = DecimalAccess::get(b);
    if (bid128_quiet_less(x, y, &flags))
        return std::weak_ordering::less;
    if (bid128_quiet_equal(x, y, &flags))
        return std::weak_ordering::equivalent;
    return std::weak_ordering::greater;
}

} // namespace kit
