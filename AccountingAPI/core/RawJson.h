// A JSON object carried as the text it arrived in: a value the client reads nothing in goes back to the
// server byte for byte (a decimal longer than a double, the spacing and the order of its members kept).
#pragma once

#include <QByteArray>
#include <QJsonObject>

class QJsonValue;

namespace api {
struct CodingContext;
class JsonNode;

class RawObject {
public:
    RawObject() = default;
    // An object made or changed here: written anew, as any other value.
    explicit RawObject(const QJsonObject &object) : made(object) {}

    bool isRaw() const { return !received.isEmpty(); }
    QByteArray text() const; // the received text, or the made object's compact text
    QJsonObject object() const;

    bool operator==(const RawObject &) const = default;
    static RawObject readJson(const JsonNode &value, const CodingContext &context);
    QJsonValue writeJson(const CodingContext &context) const;
    friend size_t qHash(const RawObject &o, size_t seed) { return ::qHash(o.text(), seed); }

private:
    QByteArray received; // empty for a made object
    QJsonObject made;
};
} // namespace api
