/*
 * Checks decimal texts in one left-to-right scan and carries them between JSON and the record
 * unconverted, so "1.50" keeps its last zero.
 */
#include "records/DecimalText.h"

#include "core/Coding.h"

namespace api {

bool DecimalText::isDecimal(QStringView text) {
    qsizetype i = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // An empty text, "-" and "." all get through the loop without a digit; this result refuses
    // them.
    return digits;
}

DecimalText DecimalText::readJson(const JsonNode &value, const CodingContext &context) {
    DecimalText decimal{Json<QString>::read(value, context)};
    if (!isDecimal(decimal.text))
        failType("decimal text");
    return decimal;
}

QJsonValue DecimalText::writeJson(const CodingContext &) const {
    return text;
}

} // namespace api
