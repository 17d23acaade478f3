// A decimal text that must read as a plain decimal number ("-" sign, digits, one "."): for the few
// quantities whose misreading would show something false rather than merely odd.
#pragma once

#include "core/Record.h"

class QJsonValue;

namespace api {
struct CodingContext;
class JsonNode;

struct DecimalText {
    QString text;

    // Plain decimal text: an optional "-", digits, optionally "." and digits ("5." and ".5" too); no "+",
    // exponent, blanks or grouping.
    static bool isDecimal(QStringView text);

    bool operator==(const DecimalText &) const = default;
    // A JSON string that is no decimal fails the body, like a value of the wrong type.
    static DecimalText readJson(const JsonNode &value, const CodingContext &context);
    QJsonValue writeJson(const CodingContext &context) const;
    friend size_t qHash(const DecimalText &d, size_t seed) { return ::qHash(d.text, seed); }
};

} // namespace api
