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

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    void prependKey(const QString &key);
    void prependIndex(qsizetype index);

private:
    mutable std::string message;
};

// A value inside a body read by the strict reader (`JsonReading`). It points into that reading and is valid
// only while the reading lives. Numbers keep the form they were written in: an integer literal that fits 64
// bits is `integer`, a larger one `bigInteger`, any literal with a fraction or an exponent `fraction`.
class JsonNode {
public:
    enum class Type { null, boolean, integer, bigInteger, fraction, text, list, object };

    Type type() const { return kind; }
    bool isNull() const { return type() == Type::null; }
    bool toBool() const;      // a boolean
    qint64 toInteger() const; // an integer
    QString toText() const;   // a text, code point for code point
    std::string_view utf8() const; // a text, as its UTF-8 bytes
    qsizetype size() const;        // the elements of a list or the members of an object
    std::optional<JsonNode> member(std::string_view key) const; // an object's member; the first of a name
    QJsonValue toQt() const;                                    // a free-form copy
    QByteArray rawJson() const; // an object's or a list's text as the body has it, byte for byte

    // Calls `f(index, element)` for each element of a list, in order.
    template <class F> void forEachElement(F &&f) const {
        visitElements([](void *c, qsizetype i, const JsonNode &n) { (*static_cast<F *>(c))(i, n); }, &f);
    }
    // Calls `f(key, value)` for each member of an object, in order; the key is its UTF-8 bytes.
    template <class F> void forEachMember(F &&f) const {
        visitMembers([](void *c, std::string_view k, const JsonNode &n) { (*static_cast<F *>(c))(k, n); },
                     &f);
    }

private:
    friend struct JsonNodeAccess;
    friend class JsonMembers;
    static JsonNode onTape(const void *document, std::size_t index, Type kind) {
        JsonNode node;
        std::memcpy(node.element, &document, sizeof document);
        std::memcpy(node.element + sizeof document, &index, sizeof index);
        node.kind = kind;
        return node;
    }
    void visitElements(void (*f)(void *, qsizetype, const JsonNode &), void *context) const;
    void visitMembers(void (*f)(void *, std::string_view, const JsonNode &), void *context) const;
    alignas(void *) std::byte element[2 * sizeof(void *)];
    Type kind; // read once, when the node is made: every reader asks it first
};

// A record field's key, with its first eight bytes as one word loads them (the rest zero), so that a member's
// key is compared with it in one step.
struct JsonKey {
    constexpr explicit JsonKey(std::string_view key) : text(key) {
        for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
            const unsigned shift =
                std::endian::native == std::endian::little ? 8 * unsigned(i) : 56 - 8 * unsigned(i);
            head |= std::uint64_t(static_cast<unsigned char>(key[i])) << shift;
            mask |= std::uint64_t(0xFF) << shift;
        }
    }
    std::string_view text;
    std::uint64_t head = 0;
    std::uint64_t mask = 0;
};

// simdjson's tape, as its parser writes it (checked against the library where it is parsed): a word an
// element, its type's character in the top byte; a text's payload is where its length (4 bytes) and bytes
// stand in the parsed strings, a list's or an object's the place after its end.
namespace jsontape {
inline constexpr std::uint64_t valueMask = 0x00FFFFFFFFFFFFFF;

// What a type character says: the value's type, and how many words it takes (0: a list or an object).
struct Kind {
    JsonNode::Type type;
    unsigned char words;
};
// Filled, not given default members: g++ 12 leaves a table of those zero at run time.
inline constexpr std::array<Kind, 256> kinds = [] {
    std::array<Kind, 256> all;
    all.fill({JsonNode::Type::null, 1});
    all['['] = {JsonNode::Type::list, 0};
    all['{'] = {JsonNode::Type::object, 0};
    all['l'] = {JsonNode::Type::integer, 2};
    all['u'] = {JsonNode::Type::bigInteger, 2};
    all['d'] = {JsonNode::Type::fraction, 2};
    all['"'] = {JsonNode::Type::text, 1};
    all['t'] = {JsonNode::Type::boolean, 1};
    all['f'] = {JsonNode::Type::boolean, 1};
    return all;
}();
} // namespace jsontape

// An object's members looked up for a record whose fields have the distinct keys `keys` (a lookup is by
// one of them). Fields usually arrive in the order they are declared, so a lookup first tries the member
// after the last one found in that order, then, for the first that misses (a field left out, or one out
// of order), searches on from there. The second miss notes in `places`, room for one per key, where each
// key's first member from there on starts, and every later miss is answered from it. Every member before
// that point belongs to a field already read or to no field at all, so the member found is the first of
// its name, as a search from the start finds it.
class JsonMembers {
public:
    JsonMembers(const JsonNode &object, const JsonKey *keys, std::size_t keyCount, std::size_t *places);
    // The member in order, as most are, is found here in place; any other is searched for.
    std::optional<JsonNode> find(const JsonKey &key) {
        if (next != end && isKeyAt(next, key)) {
            const std::size_t value = next + 1;
            next = after(value);
            return JsonNode::onTape(document, value, typeAt(value));
        }
        return search(key);
    }

    // The text of a node found here, as its UTF-8 bytes; nothing for any other value.
    std::string_view utf8(const JsonNode &node) const {
        if (node.kind != JsonNode::Type::text)
            return {};
        std::size_t at;
        std::memcpy(&at, node.element + sizeof(void *), sizeof at);
        return textAt(at);
    }

private:
    std::optional<JsonNode> search(const JsonKey &key);

    // Whether the member whose key stands at `at` is `key`. The parsed strings end in padding: eight bytes
    // can be loaded from any key's start.
    bool isKeyAt(std::size_t at, const JsonKey &key) const {
        const std::string_view text = textAt(at);
        std::uint64_t head;
        std::memcpy(&head, text.data(), sizeof head);
        if (text.size() != key.text.size() || (head & key.mask) != key.head)
            return false;
        for (std::size_t i = 8; i < text.size(); ++i)
            if (text[i] != key.text[i])
                return false;
        return true;
    }
    // The text whose word is at `at`.
    std::string_view textAt(std::size_t at) const {
        const unsigned char *bytes = strings + (tape[at] & jsontape::valueMask);
        std::uint32_t size;
        std::memcpy(&size, bytes, sizeof size);
        return {reinterpret_cast<const char *>(bytes + sizeof size), size};
    }
    // Where the element after the one at `at` starts.
    std::size_t after(std::size_t at) const {
        const std::uint64_t word = tape[at];
        const unsigned words = jsontape::kinds[word >> 56].words;
        return words ? at + words : std::size_t(std::uint32_t(word));
    }
    JsonNode::Type typeAt(std::size_t at) const { return jsontape::kinds[tape[at] >> 56].type; }

    const void *document;
    const std::uint64_t *tape;
    const unsigned char *strings;
    std::size_t next; // where the first member not yet passed starts on the tape
    std::size_t end;
    const JsonKey *keys;
    std::size_t keyCount;
    std::size_t *places; // 0: no such member
    int misses = 0;
};

// One reply body read strictly: RFC 8259 grammar, UTF-8 validated. Throws the decoding error when the bytes
// are not such a text. The bytes must outlive the reading (a node's raw text is found in them).
class JsonReading {
public:
    explicit JsonReading(QByteArrayView bytes);
    ~JsonReading();
    JsonReading(const JsonReading &) = delete;
    JsonReading &operator=(const JsonReading &) = delete;
    JsonNode root() const;

    struct Parsed; // private to Coding.cpp

private:
    std::unique_ptr<Parsed> parsed;
};

// `textFromUtf8` of a text that starts with a byte-order mark.
QString textWithMarks(std::string_view bytes);

// Turns a text's UTF-8 bytes into a QString, keeping every code point (a leading U+FEFF included).
inline QString textFromUtf8(std::string_view bytes) {
    // QString::fromUtf8 drops one leading byte-order mark; a text from the server keeps every one.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return textWithMarks(bytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

template <class T> struct Json;

// Types that code themselves (the `args` payloads, whose members are the map's entries).
template <class T>
concept SelfCoding = requires(const T &value, const JsonNode &json, const CodingContext &context) {
    { T::readJson(json, context) } -> std::same_as<T>;
    { value.writeJson(context) } -> std::same_as<QJsonValue>;
};

[[noreturn]] void failType(const char *expected);

template <> struct Json<QString> {
    static QString read(const JsonNode &v, const CodingContext &) {
        if (v.type() != JsonNode::Type::text)
            failType("text");
        return v.toText();
    }
    static QJsonValue write(const QString &s, const CodingContext &) { return s; }
};

template <> struct Json<bool> {
    static bool read(const JsonNode &v, const CodingContext &) {
        if (v.type() != JsonNode::Type::boolean)
            failType("truth value");
        return v.toBool();
    }
    static QJsonValue write(bool b, const CodingContext &) { return b; }
};

// Only an integer literal within [min, max] is read; a fraction or an exponent never is, whatever its value.
qint64 readInteger(const JsonNode &v, qint64 min, qint64 max, const char *what);

template <> struct Json<qint32> {
    static qint32 read(const JsonNode &v, const CodingContext &) {
        return qint32(readInteger(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                                  "32-bit integer"));
    }
    static QJsonValue write(qint32 i, const CodingContext &) { return i; }
};

template <> struct Json<qint64> {
    static qint64 read(const JsonNode &v, const CodingContext &) {
        return readInteger(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                           "64-bit integer");
    }
    static QJsonValue write(qint64 i, const CodingContext &) { return i; }
};

template <> struct Json<QDateTime> {
    static QDateTime read(const JsonNode &v, const CodingContext &c);
    static QJsonValue write(const QDateTime &d, const CodingContext &c) { return c.dates->encode(d); }
};

template <> struct Json<QJsonObject> {
    static QJsonObject read(const JsonNode &v, const CodingContext &) {
        if (v.type() != JsonNode::Type::object)
            failType("object");
        return v.toQt().toObject();
    }
    static QJsonValue write(const QJsonObject &o, const CodingContext &) { return o; }
};

template <> struct Json<QMap<QString, QString>> {
    static QMap<QString, QString> read(const JsonNode &v, const CodingContext &);
    static QJsonValue write(const QMap<QString, QString> &m, const CodingContext &);
};

// Reads a value into `target`, a freshly made value of its type, in place where the type can (records and
// lists, whose parts then need no moving). On failure the target is left part-read: the whole body fails.
template <class T> void readJsonInto(T &target, const JsonNode &v, const CodingContext &c) {
    if constexpr (requires { Json<T>::readInto(target, v, c); })
        Json<T>::readInto(target, v, c);
    else
        target = Json<T>::read(v, c);
}

template <class T> struct Json<QList<T>> {
    static void readInto(QList<T> &list, const JsonNode &v, const CodingContext &c) {
        if (v.type() != JsonNode::Type::list)
            failType("list");
        list.clear();
        list.reserve(v.size());
        v.forEachElement([&](qsizetype index, const JsonNode &element) {
            try {
                if constexpr (std::is_default_constructible_v<T>)
                    readJsonInto(list.emplaceBack(), element, c);
                else
                    list.append(Json<T>::read(element, c));
            } catch (DecodingError &e) {
                e.prependIndex(index);
                throw;
            }
        });
    }
    static QList<T> read(const JsonNode &v, const CodingContext &c) {
        QList<T> list;
        readInto(list, v, c);
        return list;
    }
    static QJsonValue write(const QList<T> &list, const CodingContext &c) {
        QJsonArray array;
        for (const T &element : list)
            array.append(Json<T>::write(element, c));
        return array;
    }
};

[[noreturn]] void failEnum(const EnumTable &table, const JsonNode &v);

template <WireEnum E> struct Json<E> {
    static E read(const JsonNode &v, const CodingContext &) { return fromWire(v, v.utf8()); }
    // `wire`: the text of `v`, when it is one.
    static E fromWire(const JsonNode &v, std::string_view wire) {
        const EnumTable &table = tableOf<E>();
        const int index = v.type() == JsonNode::Type::text ? table.findUtf8(wire) : -1;
        if (index < 0)
            failEnum(table, v);
        return static_cast<E>(index);
    }
    static QJsonValue write(E e, const CodingContext &) { return tableOf<E>().wires.at(static_cast<int>(e)); }
};

template <SelfCoding T> struct Json<T> {
    static T read(const JsonNode &v, const CodingContext &c) { return T::readJson(v, c); }
    static QJsonValue write(const T &value, const CodingContext &c) { return value.writeJson(c); }
};

[[noreturn]] void failMissing(bool isNull);

template <Record T>
requires(!SelfCoding<T>) struct Json<T> {
    static constexpr std::size_t fieldCount = std::remove_cvref_t<decltype(T::fields)>::size;
    static constexpr auto keys = T::fields.apply([](auto... f) {
        return std::array<JsonKey, fieldCount>{JsonKey(std::string_view(f.key, f.keySize))...};
    });
    static constexpr bool keysDistinct() {
        for (std::size_t i = 0; i < fieldCount; ++i)
            for (std::size_t j = i + 1; j < fieldCount; ++j)
                if (keys[i].text == keys[j].text)
                    return false;
        return true;
    }
    static_assert(keysDistinct(), "two fields of a record share one key");

    // Texts and wire names are read off the tape in place, as the member was found.
    template <class V>
    static void readValue(V &target, const JsonNode &v, const JsonMembers &members, const CodingContext &c) {
        if constexpr (std::is_same_v<V, QString>) {
            if (v.type() != JsonNode::Type::text)
                failType("text");
            target = textFromUtf8(members.utf8(v));
        } else if constexpr (WireEnum<V>) {
            target = Json<V>::fromWire(v, members.utf8(v));
        } else {
            readJsonInto(target, v, c);
        }
    }

    template <class F>
    static void readField(T &record, JsonMembers &members, F f, const JsonKey &key, const CodingContext &c) {
        using Value = typename MemberTraits<std::remove_cv_t<decltype(F::member)>>::Value;
        const std::optional<JsonNode> v = members.find(key);
        try {
            if constexpr (IsOptional<Value>::value) {
                if (!v || v->isNull())
                    return;
                auto &target = record.*F::member;
                if constexpr (std::is_default_constructible_v<typename IsOptional<Value>::Value>)
                    readValue(target.emplace(), *v, members, c);
                else
                    target = Json<typename IsOptional<Value>::Value>::read(*v, c);
            } else {
                if (!v || v->isNull())
                    failMissing(v.has_value());
                if constexpr (Record<Value> && !SelfCoding<Value>)
                    record.*F::member = Json<Value>::read(*v, c); // not over what the member starts as
                else
                    readValue(record.*F::member, *v, members, c);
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

    static void readInto(T &record, const JsonNode &v, const CodingContext &c) {
        if (v.type() != JsonNode::Type::object)
            failType("object");
        std::array<std::size_t, fieldCount> places;
        JsonMembers members(v, keys.data(), keys.size(), places.data());
        readFields(record, members, c, std::make_index_sequence<fieldCount>());
    }
    template <std::size_t... I>
    static void readFields(T &record, JsonMembers &members, const CodingContext &c,
                           std::index_sequence<I...>) {
        T::fields.apply([&](auto... f) { (readField(record, members, f, keys[I], c), ...); });
    }

    static T read(const JsonNode &v, const CodingContext &c) {
        T record{};
        readInto(record, v, c);
        return record;
    }

    static QJsonValue write(const T &record, const CodingContext &c) {
        QJsonObject object;
        T::fields.apply([&](auto... f) { (writeField(record, object, f, c), ...); });
        return object;
    }
};

// Reads any JSON text strictly, a bare number or string included, into a free-form value.
QJsonValue parseJson(const QByteArray &bytes);

// Writes a request body: keys sorted, every "/" escaped as "\/" unless told otherwise, pretty-printed unless
// told otherwise; the raw texts of `RawObject`s go in as they stand.
QByteArray writeJsonBody(const QJsonValue &value, bool prettyPrinted = true, bool slashesEscaped = true);

// Every reply body is decoded here, through the strict reader.
template <class T> T decodeJson(QByteArrayView bytes, const CodingContext &context = {}) {
    const JsonReading reading(bytes);
    return Json<T>::read(reading.root(), context);
}

template <class T> QJsonValue toJson(const T &value, const CodingContext &context = {}) {
    return Json<T>::write(value, context);
}

template <class T> QByteArray encodeJson(const T &value, const CodingContext &context = {}) {
    return writeJsonBody(Json<T>::write(value, context));
}

} // namespace api
