// JSON reading and writing of records, derived from their field lists (Record.h).
//
// Include this only where bodies are coded (operation sources, tests); record headers include Record.h.
#pragma once

#include "core/Dates.h"
#include "core/Record.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <exception>
#include <limits>
#include <string>

namespace api {

// A body that does not fit its record. `path` names the failing value from the top of the body, such as
// "lines[3].amount".
class DecodingError : public std::exception {
public:
    enum class Kind { keyMissing, valueNull, typeMismatch, unknownEnum, notJson };

    DecodingError(Kind kind, QString detail);
    const char *what() const noexcept override;

    Kind kind;
    QString detail;
    QString path;

    void prependKey(const char *key);
    void prependIndex(qsizetype index);

private:
    mutable std::string message;
};

template <class T> struct Json;

// Types that code themselves (the `args` payloads, whose members are the map's entries).
template <class T>
concept SelfCoding = requires(const T &value, const QJsonValue &json, const CodingContext &context) {
    { T::readJson(json, context) } -> std::same_as<T>;
    { value.writeJson(context) } -> std::same_as<QJsonValue>;
};

[[noreturn]] void failType(const char *expected);

template <> struct Json<QString> {
    static QString read(const QJsonValue &v, const CodingContext &) {
        if (!v.isString())
            failType("text");
        return v.toString();
    }
    static QJsonValue write(const QString &s, const CodingContext &) { return s; }
};

template <> struct Json<bool> {
    static bool read(const QJsonValue &v, const CodingContext &) {
        if (!v.isBool())
            failType("truth value");
        return v.toBool();
    }
    static QJsonValue write(bool b, const CodingContext &) { return b; }
};

qint64 readInteger(const QJsonValue &v, qint64 min, qint64 max, const char *what);

template <> struct Json<qint32> {
    static qint32 read(const QJsonValue &v, const CodingContext &) {
        return qint32(readInteger(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                                  "32-bit integer"));
    }
    static QJsonValue write(qint32 i, const CodingContext &) { return i; }
};

template <> struct Json<qint64> {
    static qint64 read(const QJsonValue &v, const CodingContext &) {
        return readInteger(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                           "64-bit integer");
    }
    static QJsonValue write(qint64 i, const CodingContext &) { return i; }
};

template <> struct Json<QDateTime> {
    static QDateTime read(const QJsonValue &v, const CodingContext &c);
    static QJsonValue write(const QDateTime &d, const CodingContext &c) { return c.dates->encode(d); }
};

template <> struct Json<QJsonObject> {
    static QJsonObject read(const QJsonValue &v, const CodingContext &) {
        if (!v.isObject())
            failType("object");
        return v.toObject();
    }
    static QJsonValue write(const QJsonObject &o, const CodingContext &) { return o; }
};

template <> struct Json<QMap<QString, QString>> {
    static QMap<QString, QString> read(const QJsonValue &v, const CodingContext &);
    static QJsonValue write(const QMap<QString, QString> &m, const CodingContext &);
};

template <class T> struct Json<QList<T>> {
    static QList<T> read(const QJsonValue &v, const CodingContext &c) {
        if (!v.isArray())
            failType("list");
        const QJsonArray array = v.toArray();
        QList<T> list;
        list.reserve(array.size());
        qsizetype index = 0;
        for (const QJsonValue element : array) {
            try {
                list.append(Json<T>::read(element, c));
            } catch (DecodingError &e) {
                e.prependIndex(index);
                throw;
            }
            ++index;
        }
        return list;
    }
    static QJsonValue write(const QList<T> &list, const CodingContext &c) {
        QJsonArray array;
        for (const T &element : list)
            array.append(Json<T>::write(element, c));
        return array;
    }
};

[[noreturn]] void failEnum(const EnumTable &table, const QJsonValue &v);

template <WireEnum E> struct Json<E> {
    static E read(const QJsonValue &v, const CodingContext &) {
        const EnumTable &table = tableOf<E>();
        const int index = v.isString() ? table.find(v.toString()) : -1;
        if (index < 0)
            failEnum(table, v);
        return static_cast<E>(index);
    }
    static QJsonValue write(E e, const CodingContext &) { return tableOf<E>().wires.at(static_cast<int>(e)); }
};

template <SelfCoding T> struct Json<T> {
    static T read(const QJsonValue &v, const CodingContext &c) { return T::readJson(v, c); }
    static QJsonValue write(const T &value, const CodingContext &c) { return value.writeJson(c); }
};

[[noreturn]] void failMissing(bool isNull);

template <Record T>
requires(!SelfCoding<T>) struct Json<T> {
    template <class F>
    static void readField(T &record, const QJsonObject &object, F f, const CodingContext &c) {
        using Value = typename MemberTraits<std::remove_cv_t<decltype(F::member)>>::Value;
        const QJsonValue v = object.value(QLatin1StringView(f.key));
        try {
            if constexpr (IsOptional<Value>::value) {
                if (v.isUndefined() || v.isNull())
                    return;
                record.*F::member = Json<typename IsOptional<Value>::Value>::read(v, c);
            } else {
                if (v.isUndefined() || v.isNull())
                    failMissing(v.isNull());
                record.*F::member = Json<Value>::read(v, c);
            }
        } catch (DecodingError &e) {
            e.prependKey(f.key);
            throw;
        }
    }

    template <class F>
    static void writeField(const T &record, QJsonObject &object, F f, const CodingContext &c) {
        using Value = typename MemberTraits<std::remove_cv_t<decltype(F::member)>>::Value;
        const auto &value = record.*F::member;
        if constexpr (IsOptional<Value>::value) {
            if (value)
                object.insert(QLatin1StringView(f.key),
                              Json<typename IsOptional<Value>::Value>::write(*value, c));
        } else {
            object.insert(QLatin1StringView(f.key), Json<Value>::write(value, c));
        }
    }

    static T read(const QJsonValue &v, const CodingContext &c) {
        if (!v.isObject())
            failType("object");
        const QJsonObject object = v.toObject();
        T record{};
        std::apply([&](auto... f) { (readField(record, object, f, c), ...); }, T::fields);
        return record;
    }

    static QJsonValue write(const T &record, const CodingContext &c) {
        QJsonObject object;
        std::apply([&](auto... f) { (writeField(record, object, f, c), ...); }, T::fields);
        return object;
    }
};

// Parses any JSON text, a bare number or string included.
QJsonValue parseJson(const QByteArray &bytes);

// Writes a request body: keys sorted, every "/" escaped as "\/", pretty-printed unless told otherwise.
QByteArray writeJsonBody(const QJsonValue &value, bool prettyPrinted = true);

template <class T> T decodeJson(const QByteArray &bytes, const CodingContext &context = {}) {
    return Json<T>::read(parseJson(bytes), context);
}

template <class T> QJsonValue toJson(const T &value, const CodingContext &context = {}) {
    return Json<T>::write(value, context);
}

template <class T> QByteArray encodeJson(const T &value, const CodingContext &context = {}) {
    return writeJsonBody(Json<T>::write(value, context));
}

} // namespace api
