#include "core/Coding.h"

#include <QJsonParseError>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace api {

EnumTable::EnumTable(const char *name, const char *valueList) : typeName(QString::fromLatin1(name)) {
    // The value list arrives as the macro's argument text: "a, b, _type".
    const QString list = QString::fromLatin1(valueList);
    for (const QString &part : list.split(QLatin1Char(','))) {
        QString value = part.trimmed();
        if (value.startsWith(QLatin1Char('_')))
            value.remove(0, 1);
        wires.append(value);
    }
}

int EnumTable::find(QStringView wire) const {
    for (int i = 0; i < wires.size(); ++i)
        if (wires.at(i) == wire)
            return i;
    return -1;
}

size_t hashJsonObject(const QJsonObject &object, size_t seed) {
    return ::qHash(QJsonDocument(object).toJson(QJsonDocument::Compact), seed);
}

DecodingError::DecodingError(Kind k, QString d) : kind(k), detail(std::move(d)) {}

const char *DecodingError::what() const noexcept {
    message = QStringLiteral("%1 at %2")
                  .arg(detail, path.isEmpty() ? QStringLiteral("the top") : path)
                  .toStdString();
    return message.c_str();
}

void DecodingError::prependKey(const char *key) {
    const QString k = QString::fromLatin1(key);
    if (path.isEmpty() || path.startsWith(QLatin1Char('[')))
        path = k + path;
    else
        path = k + QLatin1Char('.') + path;
}

void DecodingError::prependIndex(qsizetype index) {
    const QString i = QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    if (path.isEmpty() || path.startsWith(QLatin1Char('[')))
        path = i + path;
    else
        path = i + QLatin1Char('.') + path;
}

void failType(const char *expected) {
    throw DecodingError(DecodingError::Kind::typeMismatch,
                        QStringLiteral("expected %1").arg(QLatin1StringView(expected)));
}

void failMissing(bool isNull) {
    if (isNull)
        throw DecodingError(DecodingError::Kind::valueNull, QStringLiteral("required value is null"));
    throw DecodingError(DecodingError::Kind::keyMissing, QStringLiteral("required key is missing"));
}

void failEnum(const EnumTable &table, const QJsonValue &v) {
    if (!v.isString())
        failType("text");
    throw DecodingError(DecodingError::Kind::unknownEnum,
                        QStringLiteral("\"%1\" is no %2").arg(v.toString(), table.typeName));
}

qint64 readInteger(const QJsonValue &v, qint64 min, qint64 max, const char *what) {
    if (!v.isDouble())
        failType(what);
    // Qt keeps integers exact; anything else (a fraction, a number beyond 64 bits) has no integer form.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 i = v.toInteger(sentinel);
    if (i == sentinel && v.toInteger(0) == 0)
        failType(what);
    if (i < min || i > max)
        failType(what);
    return i;
}

QDateTime Json<QDateTime>::read(const QJsonValue &v, const CodingContext &c) {
    if (!v.isString())
        failType("date-time");
    try {
        return c.dates->decode(v.toString());
    } catch (const DecodingError &) {
        throw;
    } catch (const std::exception &) {
        failType("date-time");
    }
}

QMap<QString, QString> Json<QMap<QString, QString>>::read(const QJsonValue &v, const CodingContext &) {
    if (!v.isObject())
        failType("object");
    const QJsonObject object = v.toObject();
    QMap<QString, QString> map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString()) {
            DecodingError e(DecodingError::Kind::typeMismatch, QStringLiteral("expected text"));
            e.path = it.key();
            throw e;
        }
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

QJsonValue Json<QMap<QString, QString>>::write(const QMap<QString, QString> &m, const CodingContext &) {
    QJsonObject object;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonValue parseJson(const QByteArray &bytes) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return document.object();
        return document.array();
    }
    // QJsonDocument takes only objects and arrays at the top; a bare value parses inside a list.
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.isEmpty() && trimmed.front() != '{' && trimmed.front() != '[') {
        document = QJsonDocument::fromJson('[' + trimmed + ']', &error);
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return document.array().at(0);
    }
    throw DecodingError(DecodingError::Kind::notJson,
                        QStringLiteral("not JSON: %1").arg(error.errorString()));
}

QByteArray writeJsonBody(const QJsonValue &value, bool prettyPrinted) {
    const auto format = prettyPrinted ? QJsonDocument::Indented : QJsonDocument::Compact;
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(format);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(format);
    else
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // A "/" can only stand inside a string in JSON text, so escaping every one is exact.
    text.replace('/', "\\/");
    return text;
}

QString ServerDates::encode(const QDateTime &moment) const {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime ServerDates::decode(const QString &text) const {
    // With a full stop anywhere the text must carry fraction digits; without one it must not.
    static const QRegularExpression withFraction(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d+(Z|[+-]\\d{2}:\\d{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression withoutFraction(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"),
        QRegularExpression::CaseInsensitiveOption);
    const bool fraction = text.contains(QLatin1Char('.'));
    if (!(fraction ? withFraction : withoutFraction).match(text).hasMatch())
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            QStringLiteral("\"%1\" is no date-time").arg(text));
    QString normalized = text;
    if (fraction) {
        // Qt reads at most three fraction digits; keep milliseconds, drop finer ones.
        const qsizetype dot = normalized.indexOf(QLatin1Char('.'));
        qsizetype end = dot + 1;
        while (end < normalized.size() && normalized.at(end).isDigit())
            ++end;
        QString digits = normalized.mid(dot + 1, end - dot - 1).left(3);
        while (digits.size() < 3)
            digits.append(QLatin1Char('0'));
        normalized = normalized.left(dot + 1) + digits + normalized.mid(end);
    }
    QDateTime moment = QDateTime::fromString(normalized, Qt::ISODateWithMs);
    if (!moment.isValid())
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            QStringLiteral("\"%1\" is no date-time").arg(text));
    return moment.toUTC();
}

const ServerDates &ServerDates::shared() {
    static const ServerDates dates;
    return dates;
}

} // namespace api
