// The error body of every operation, and the text-to-text argument map that it shares with import rows.
#pragma once

#include "core/Record.h"

class QJsonValue;

namespace api {
struct CodingContext;
class JsonNode;

// `args`: an object whose own members are the entries of the map; the name `additionalProperties` never
// travels.
struct ArgsPayload {
    QMap<QString, QString> additionalProperties;

    bool operator==(const ArgsPayload &) const = default;
    static ArgsPayload readJson(const JsonNode &value, const CodingContext &context);
    QJsonValue writeJson(const CodingContext &context) const;
    friend size_t qHash(const ArgsPayload &p, size_t seed) { return hashValue(p.additionalProperties, seed); }
};
} // namespace api

namespace Components::Schemas {
using ::api::qHash;

struct ApiError {
    using ArgsPayload = ::api::ArgsPayload;
    QString code;
    ArgsPayload args;
    API_FIELDS(ApiError, code, args)
};
} // namespace Components::Schemas
