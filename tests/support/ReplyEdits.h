// Reading tables for records: a realistic reply body, one edit per row, and the key path where the
// strict reader must fail (none when the edited body still reads).
#pragma once

#include "core/Coding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace reply_edits {

using Change = std::function<void(QJsonObject &)>;

inline QJsonObject object(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

inline Change asItIs() {
    return [](QJsonObject &) {};
}
inline Change set(const char *key, QJsonValue value) {
    return [=](QJsonObject &o) { o.insert(QLatin1StringView(key), value); };
}
inline Change drop(const char *key) {
    return [=](QJsonObject &o) { o.remove(QLatin1StringView(key)); };
}
// Both changes, in order.
inline Change both(Change first, Change second) {
    return [=](QJsonObject &o) {
        first(o);
        second(o);
    };
}
// The change made inside the object under `key`, or inside element `index` of the list under it.
inline Change inside(const char *key, Change change, qsizetype index = 0) {
    return [=](QJsonObject &o) {
        const QJsonValue held = o.value(QLatin1StringView(key));
        if (held.isArray()) {
            QJsonArray items = held.toArray();
            QJsonObject item = items.at(index).toObject();
            change(item);
            items.replace(index, item);
            o.insert(QLatin1StringView(key), items);
        } else {
            QJsonObject nested = held.toObject();
            change(nested);
            o.insert(QLatin1StringView(key), nested);
        }
    };
}

struct Row {
    const char *name;
    Change change;
    std::optional<QString> failingAt; // absent: reads
};

// Each row's edit of `json` reads, or fails at its key path; `check` looks at every record that reads,
// beside the body it was read from.
template <class T>
void expectReading(const QByteArray &json, const std::vector<Row> &rows,
                   const std::function<void(const T &, const QJsonObject &)> &check = {}) {
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QJsonObject body = object(json);
        r.change(body);
        try {
            const T read = api::decodeJson<T>(QJsonDocument(body).toJson());
            EXPECT_FALSE(r.failingAt) << "read, expected to fail at " << r.failingAt->toStdString();
            if (check)
                check(read, body);
        } catch (const api::DecodingError &e) {
            ASSERT_TRUE(r.failingAt) << e.what();
            EXPECT_EQ(e.path, *r.failingAt);
        }
    }
}

// The wire texts of every value of an enumeration, in order, joined by commas.
template <class E> QString wires() {
    QStringList texts;
    for (const E value : api::allCases<E>())
        texts.append(api::wire(value));
    return texts.join(QLatin1Char(','));
}

// Every key a record has on the wire survives reading and writing again.
template <class T> void expectRoundTrip(const QByteArray &json) {
    try {
        EXPECT_EQ(api::toJson(api::decodeJson<T>(json)).toObject(), object(json));
    } catch (const api::DecodingError &e) {
        ADD_FAILURE() << e.what();
    }
}

// A record as the client writes it, and the JSON object it must be (compared as values).
struct Written {
    const char *name;
    QJsonValue written;
    const char *expected;
};

inline void expectWritten(const std::vector<Written> &rows) {
    for (const Written &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.written.toObject(), object(r.expected));
    }
}

} // namespace reply_edits
