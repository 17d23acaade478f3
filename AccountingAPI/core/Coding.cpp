#include "core/Coding.h"
#include "core/CodingMemory.h"
#include "core/RawJson.h"

#include <QAbstractEventDispatcher>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QTimer>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace api {

EnumTable::EnumTable(const char *name, const char *valueList) : typeName(QString::fromLatin1(name)) {
    // The value list arrives as the macro's argument text: "a, b, _type".
    const QString list = QString::fromLatin1(valueList);
    for (const QString &part : list.split(QLatin1Char(','))) {
        QString value = part.trimmed();
        if (value.startsWith(QLatin1Char('_')))
            value.remove(0, 1);
        wires.append(value);
        utf8Wires.append(value.toUtf8());
    }
}

int EnumTable::findUtf8(std::string_view wire) const {
    for (int i = 0; i < utf8Wires.size(); ++i)
        if (std::string_view(utf8Wires.at(i).constData(), size_t(utf8Wires.at(i).size())) == wire)
            return i;
    return -1;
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
    prependKey(QString::fromLatin1(key));
}

void DecodingError::prependKey(const QString &k) {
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

void failEnum(const EnumTable &table, const JsonNode &v) {
    if (v.type() != JsonNode::Type::text)
        failType("text");
    throw DecodingError(DecodingError::Kind::unknownEnum,
                        QStringLiteral("\"%1\" is no %2").arg(v.toText(), table.typeName));
}

qint64 readInteger(const JsonNode &v, qint64 min, qint64 max, const char *what) {
    if (v.type() != JsonNode::Type::integer)
        failType(what);
    const qint64 i = v.toInteger();
    if (i < min || i > max)
        failType(what);
    return i;
}

QDateTime Json<QDateTime>::read(const JsonNode &v, const CodingContext &c) {
    if (v.type() != JsonNode::Type::text)
        failType("date-time");
    try {
        return c.dates->decode(v.toText());
    } catch (const DecodingError &) {
        throw;
    } catch (const std::exception &) {
        failType("date-time");
    }
}

QMap<QString, QString> Json<QMap<QString, QString>>::read(const JsonNode &v, const CodingContext &) {
    if (v.type() != JsonNode::Type::object)
        failType("object");
    QMap<QString, QString> map;
    v.forEachMember([&](std::string_view key, const JsonNode &value) {
        const QString k = textFromUtf8(key);
        if (value.type() != JsonNode::Type::text) {
            DecodingError e(DecodingError::Kind::typeMismatch, QStringLiteral("expected text"));
            e.path = k;
            throw e;
        }
        if (!map.contains(k)) // the first of a repeated name, as record fields read it
            map.insert(k, value.toText());
    });
    return map;
}

QJsonValue Json<QMap<QString, QString>>::write(const QMap<QString, QString> &m, const CodingContext &) {
    QJsonObject object;
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// ---------------------------------------------------------------------------------------------------------
// The strict reader: simdjson's DOM parser validates the whole text (grammar, UTF-8, escapes, control
// characters) before anything is decoded, and keeps each number literal's kind.

namespace dom = simdjson::dom;

// A node is a DOM element (a document pointer and a tape index) held in bytes, so that simdjson.h stays
// out of every source that decodes.
static_assert(sizeof(dom::element) == 2 * sizeof(void *) && std::is_trivially_copyable_v<dom::element>);

// An element is nothing but its place on the tape.
static_assert(sizeof(dom::element) == sizeof(simdjson::internal::tape_ref) &&
              std::is_trivially_copyable_v<simdjson::internal::tape_ref>);

struct JsonNodeAccess {
    static dom::element element(const JsonNode &node) { return std::bit_cast<dom::element>(node.element); }
    static simdjson::internal::tape_ref tape(const JsonNode &node) {
        return std::bit_cast<simdjson::internal::tape_ref>(node.element);
    }
    static JsonNode node(simdjson::internal::tape_ref at) {
        return JsonNode::onTape(at.doc, at.json_index,
                                jsontape::kinds[std::uint8_t(at.tape_ref_type())].type);
    }
    static JsonNode node(dom::element element) {
        return node(std::bit_cast<simdjson::internal::tape_ref>(element));
    }
};

namespace {

dom::element elementOf(const JsonNode &node) {
    return JsonNodeAccess::element(node);
}

JsonNode nodeOf(dom::element element) {
    return JsonNodeAccess::node(element);
}

QJsonValue qtValue(dom::element element) {
    switch (element.type()) {
    case dom::element_type::ARRAY: {
        QJsonArray array;
        for (dom::element child : dom::array(element))
            array.append(qtValue(child));
        return array;
    }
    case dom::element_type::OBJECT: {
        QJsonObject object;
        for (const dom::key_value_pair member : dom::object(element)) {
            const QString key = textFromUtf8(member.key);
            if (!object.contains(key)) // the first of a repeated name, as record fields read it
                object.insert(key, qtValue(member.value));
        }
        return object;
    }
    case dom::element_type::INT64:
        return qint64(int64_t(element));
    case dom::element_type::UINT64:
        return double(uint64_t(element));
    case dom::element_type::DOUBLE:
        return double(element);
    case dom::element_type::STRING:
        return textFromUtf8(std::string_view(element));
    case dom::element_type::BOOL:
        return bool(element);
    case dom::element_type::NULL_VALUE:
        break;
    }
    return QJsonValue::Null;
}

// RFC 8259's number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isNumberLiteral(std::string_view text) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    const size_t start = i;
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && text[start] == '0'))
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

enum class Search { notHere, found, broken };

// The DOM parser refuses a number beyond 64 bits or beyond a double's range without saying where, as it
// refuses a malformed one. This walks the text again, in order, to the first number that cannot be read:
// when it is well formed, the error names its place.
Search findUnreadableNumber(simdjson::ondemand::value value, DecodingError &error) {
    namespace od = simdjson::ondemand;
    od::json_type type;
    if (value.type().get(type))
        return Search::broken;
    switch (type) {
    case od::json_type::object: {
        od::object object;
        if (value.get_object().get(object))
            return Search::broken;
        for (auto member : object) {
            od::field field;
            std::string_view key;
            if (std::move(member).get(field) || field.unescaped_key().get(key))
                return Search::broken;
            const QString k = textFromUtf8(key);
            const Search search = findUnreadableNumber(field.value(), error);
            if (search == Search::found)
                error.prependKey(k);
            if (search != Search::notHere)
                return search;
        }
        return Search::notHere;
    }
    case od::json_type::array: {
        od::array array;
        if (value.get_array().get(array))
            return Search::broken;
        qsizetype index = 0;
        for (auto element : array) {
            od::value child;
            if (std::move(element).get(child))
                return Search::broken;
            const Search search = findUnreadableNumber(child, error);
            if (search == Search::found)
                error.prependIndex(index);
            if (search != Search::notHere)
                return search;
            ++index;
        }
        return Search::notHere;
    }
    case od::json_type::number: {
        od::number number;
        if (!value.get_number().get(number))
            return Search::notHere;
        std::string_view literal = value.raw_json_token();
        while (!literal.empty() && std::string_view(" \t\r\n").find(literal.back()) != std::string_view::npos)
            literal.remove_suffix(1);
        if (!isNumberLiteral(literal))
            return Search::broken;
        error = DecodingError(DecodingError::Kind::typeMismatch,
                              QStringLiteral("the number %1 is too large").arg(QLatin1StringView(literal)));
        return Search::found;
    }
    case od::json_type::string:
    case od::json_type::boolean:
    case od::json_type::null:
        return Search::notHere;
    }
    return Search::broken;
}

[[noreturn]] void failNotJson(QByteArrayView bytes, simdjson::error_code code) {
    if (code == simdjson::NUMBER_ERROR) {
        simdjson::ondemand::parser parser;
        const simdjson::padded_string text(bytes.data(), size_t(bytes.size()));
        simdjson::ondemand::document document;
        simdjson::ondemand::value root;
        DecodingError error(DecodingError::Kind::notJson, {});
        if (!parser.iterate(text).get(document) && !document.get_value().get(root) &&
            findUnreadableNumber(root, error) == Search::found)
            throw error;
    }
    throw DecodingError(DecodingError::Kind::notJson,
                        QStringLiteral("not JSON: %1").arg(QLatin1StringView(simdjson::error_message(code))));
}

} // namespace

// A text that starts with byte-order marks, each kept.
QString textWithMarks(std::string_view bytes) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (bytes.substr(size_t(marks) * mark.size(), mark.size()) == mark)
        ++marks;
    const std::string_view rest = bytes.substr(size_t(marks) * mark.size());
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(rest.data(), qsizetype(rest.size()));
}

bool JsonNode::toBool() const {
    return elementOf(*this).get_bool().value_unsafe();
}

qint64 JsonNode::toInteger() const {
    return elementOf(*this).get_int64().value_unsafe();
}

std::string_view JsonNode::utf8() const {
    if (kind != Type::text)
        return {};
    return JsonNodeAccess::tape(*this).get_string_view();
}

qsizetype JsonNode::size() const {
    const dom::element element = elementOf(*this);
    if (element.is_array())
        return qsizetype(dom::array(element).size());
    if (element.is_object())
        return qsizetype(dom::object(element).size());
    return 0;
}

std::optional<JsonNode> JsonNode::member(std::string_view key) const {
    dom::object object;
    dom::element value;
    if (elementOf(*this).get_object().get(object) || object.at_key(key).get(value))
        return std::nullopt;
    return nodeOf(value);
}

QJsonValue JsonNode::toQt() const {
    return qtValue(elementOf(*this));
}

// The members are read off simdjson's tape: a member is its key's string, then its value, which spans up to
// where the next member starts.
JsonMembers::JsonMembers(const JsonNode &object, const JsonKey *k, std::size_t count, std::size_t *p)
    : keys(k), keyCount(count), places(p) {
    const simdjson::internal::tape_ref at = JsonNodeAccess::tape(object);
    document = at.doc;
    tape = at.doc->tape.get();
    strings = at.doc->string_buf.get();
    next = at.json_index + 1;
    end = at.after_element() - 1;
}

// The tape as the header reads it.
static_assert(jsontape::valueMask == simdjson::internal::JSON_VALUE_MASK);
static_assert(char(simdjson::internal::tape_type::START_ARRAY) == '[' &&
              char(simdjson::internal::tape_type::START_OBJECT) == '{' &&
              char(simdjson::internal::tape_type::INT64) == 'l' &&
              char(simdjson::internal::tape_type::UINT64) == 'u' &&
              char(simdjson::internal::tape_type::DOUBLE) == 'd' &&
              char(simdjson::internal::tape_type::STRING) == '"' &&
              char(simdjson::internal::tape_type::TRUE_VALUE) == 't' &&
              char(simdjson::internal::tape_type::FALSE_VALUE) == 'f');
static_assert(offsetof(simdjson::internal::tape_ref, doc) == 0 &&
              offsetof(simdjson::internal::tape_ref, json_index) == sizeof(void *));

// Out of order, or absent (most optional fields a server leaves out). The first time, the members not yet
// passed are searched, and members before the one found that no field reads are passed as well. From the
// second time on the members not yet passed are placed once, each against the keys from the one after the
// last member's on (they are mostly in order, so a member usually matches the first key tried).
std::optional<JsonNode> JsonMembers::search(const JsonKey &key) {
    if (++misses == 1) {
        bool unread = true;
        for (std::size_t at = next; at != end;) {
            const std::size_t value = at + 1;
            if (isKeyAt(at, key)) {
                if (unread)
                    next = after(value);
                return JsonNode::onTape(document, value, typeAt(value));
            }
            unread = unread &&
                     std::none_of(keys, keys + keyCount, [&](const JsonKey &k) { return isKeyAt(at, k); });
            at = after(value);
        }
        return std::nullopt;
    }
    const std::size_t missing = std::size_t(&key - keys);
    if (misses == 2) {
        std::fill(places, places + keyCount, 0);
        std::size_t tryFirst = missing + 1 == keyCount ? 0 : missing + 1;
        for (std::size_t at = next; at != end; at = after(at + 1)) {
            for (std::size_t tried = 0, k = tryFirst; tried < keyCount;
                 ++tried, k = k + 1 == keyCount ? 0 : k + 1)
                if (isKeyAt(at, keys[k])) {
                    if (places[k] == 0)
                        places[k] = at;
                    tryFirst = k + 1 == keyCount ? 0 : k + 1;
                    break;
                }
        }
    }
    const std::size_t at = places[missing];
    if (at == 0)
        return std::nullopt;
    return JsonNode::onTape(document, at + 1, typeAt(at + 1));
}

void JsonNode::visitElements(void (*f)(void *, qsizetype, const JsonNode &), void *context) const {
    dom::array array;
    if (elementOf(*this).get_array().get(array))
        return;
    qsizetype index = 0;
    for (dom::element element : array)
        f(context, index++, nodeOf(element));
}

void JsonNode::visitMembers(void (*f)(void *, std::string_view, const JsonNode &), void *context) const {
    dom::object object;
    if (elementOf(*this).get_object().get(object))
        return;
    for (const dom::key_value_pair member : object)
        f(context, member.key, nodeOf(member.value));
}

namespace {

// Each thread reads with one parser and keeps its memory for the next body, so that a large reply does
// not pay for fresh pages the kernel must fill: the memory of bodies up to this size stays (about four
// times the body, as far as a body used it); after a larger body the parser lets its memory go once the
// thread is back in its event loop.
constexpr qsizetype keptParserBytes = 32 * 1024 * 1024;

struct ThreadParser {
    dom::parser parser;
    bool busy = false;
    bool releasing = false;
};

ThreadParser &threadParser() {
    thread_local ThreadParser shared;
    return shared;
}

void releaseLater(ThreadParser &shared) {
    if (shared.releasing)
        return;
    const auto release = [] {
        ThreadParser &own = threadParser();
        own.releasing = false;
        if (!own.busy)
            own.parser = dom::parser();
    };
    // Without an event loop on this thread there is no later: let go now.
    if (!QAbstractEventDispatcher::instance()) {
        shared.parser = dom::parser();
        return;
    }
    shared.releasing = true;
    QTimer::singleShot(0, release);
}

// Bodies from this size on give their parser memory back once the thread has gone a moment without another.
constexpr qsizetype idleReleaseBytes = 1024 * 1024;

} // namespace

void releaseThreadParser() {
    ThreadParser &own = threadParser();
    if (!own.busy)
        own.parser = dom::parser();
}

// The body read again where a value's own text is asked for: the reader keeps no place of a value.
struct RawSource {
    simdjson::padded_string text;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
};

struct JsonReading::Parsed {
    // The thread's parser, or a parser of its own while the thread's reads another body.
    dom::parser *parser = nullptr;
    std::optional<dom::parser> own;
    dom::element root;
    qsizetype size = 0;
    QByteArrayView source;
    std::unique_ptr<RawSource> raw; // made on the first ask
};

namespace {

// The readings alive on this thread, so that a node finds the body it came from.
std::vector<JsonReading::Parsed *> &liveReadings() {
    thread_local std::vector<JsonReading::Parsed *> live;
    return live;
}

} // namespace

JsonReading::JsonReading(QByteArrayView bytes) : parsed(std::make_unique<Parsed>()) {
    if (bytes.isEmpty())
        failNotJson(bytes, simdjson::EMPTY);
    ThreadParser &shared = threadParser();
    if (shared.busy) {
        parsed->own.emplace();
        parsed->parser = &*parsed->own;
    } else {
        shared.busy = true;
        parsed->parser = &shared.parser;
    }
    parsed->size = bytes.size();
    parsed->source = bytes;
    // The parser copies the bytes into a padded buffer of its own.
    const simdjson::error_code code =
        parsed->parser->parse(bytes.data(), size_t(bytes.size()), true).get(parsed->root);
    if (code) {
        // The destructor does not run for a constructor that throws.
        if (!parsed->own) {
            shared.busy = false;
            if (parsed->size > keptParserBytes)
                releaseLater(shared);
        }
        failNotJson(bytes, code);
    }
    liveReadings().push_back(parsed.get());
}

JsonReading::~JsonReading() {
    std::vector<Parsed *> &live = liveReadings();
    live.erase(std::find(live.begin(), live.end(), parsed.get()));
    if (parsed->own)
        return;
    ThreadParser &shared = threadParser();
    shared.busy = false;
    if (parsed->size > keptParserBytes)
        releaseLater(shared);
    if (parsed->size >= idleReleaseBytes)
        giveBackWhenIdle();
}

QString JsonNode::toText() const {
    return textFromUtf8(utf8());
}

JsonNode JsonReading::root() const {
    return nodeOf(parsed->root);
}

// The body is walked down the tape to the node, noting each step's place among its container's elements or
// members, then the same steps are taken over the text with simdjson's on-demand parser, which knows where
// each value stands. Only records that carry raw values ask, once a value each.
QByteArray JsonNode::rawJson() const {
    namespace od = simdjson::ondemand;
    using simdjson::internal::tape_ref;
    const auto lost = [] {
        return DecodingError(DecodingError::Kind::notJson,
                             QStringLiteral("the text of a value was not found"));
    };
    const tape_ref target = JsonNodeAccess::tape(*this);
    JsonReading::Parsed *reading = nullptr;
    for (JsonReading::Parsed *live : liveReadings())
        if (JsonNodeAccess::tape(nodeOf(live->root)).doc == target.doc)
            reading = live;
    if (!reading || (kind != Type::object && kind != Type::list))
        throw lost();

    std::vector<size_t> steps;
    for (tape_ref at = JsonNodeAccess::tape(nodeOf(reading->root)); at.json_index != target.json_index;) {
        const bool object = at.tape_ref_type() == simdjson::internal::tape_type::START_OBJECT;
        const size_t end = at.after_element() - 1;
        size_t i = at.json_index + 1, step = 0;
        for (;; ++step) {
            if (i >= end)
                throw lost();
            const tape_ref child(at.doc, object ? i + 1 : i);
            i = child.after_element();
            if (target.json_index < i) {
                at = child;
                break;
            }
        }
        steps.push_back(step);
    }

    if (!reading->raw) {
        reading->raw = std::make_unique<RawSource>();
        reading->raw->text = simdjson::padded_string(reading->source.data(), size_t(reading->source.size()));
        if (reading->raw->parser.iterate(reading->raw->text).get(reading->raw->document))
            throw lost();
    } else {
        reading->raw->document.rewind();
    }
    od::value value;
    if (reading->raw->document.get_value().get(value))
        throw lost();
    for (const size_t step : steps) {
        od::json_type type;
        if (value.type().get(type))
            throw lost();
        bool found = false;
        size_t at = 0;
        if (type == od::json_type::object) {
            od::object object;
            if (value.get_object().get(object))
                throw lost();
            for (auto member : object) {
                od::field field;
                if (std::move(member).get(field))
                    throw lost();
                if (at++ == step) {
                    value = field.value();
                    found = true;
                    break;
                }
            }
        } else if (type == od::json_type::array) {
            od::array array;
            if (value.get_array().get(array))
                throw lost();
            for (auto element : array) {
                od::value child;
                if (std::move(element).get(child))
                    throw lost();
                if (at++ == step) {
                    value = child;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            throw lost();
    }
    std::string_view text;
    if (kind == Type::object) {
        od::object object;
        if (value.get_object().get(object) || object.raw_json().get(text))
            throw lost();
    } else {
        od::array array;
        if (value.get_array().get(array) || array.raw_json().get(text))
            throw lost();
    }
    // The text runs on to the next token: the white space after the value is not its own.
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return QByteArray(text.data(), qsizetype(text.size()));
}

namespace {

// A raw text crosses Qt's writer as a text holding it in hex after a mark drawn at random for this run, so
// that no text of the server's or the user's can pass for one; the written body then takes the raw text in
// its place.
const QByteArray &rawMark() {
    static const QByteArray mark = [] {
        quint32 random[4];
        QRandomGenerator::system()->fillRange(random);
        return "raw-json:" + QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex() + ':';
    }();
    return mark;
}

QByteArray spliceRawTexts(QByteArray body) {
    const QByteArray mark = '"' + rawMark();
    qsizetype at = body.indexOf(mark);
    if (at < 0)
        return body;
    QByteArray spliced;
    spliced.reserve(body.size());
    qsizetype from = 0;
    for (; at >= 0; at = body.indexOf(mark, from)) {
        const qsizetype start = at + mark.size();
        const qsizetype close = body.indexOf('"', start);
        spliced.append(QByteArrayView(body).sliced(from, at - from));
        spliced.append(QByteArray::fromHex(body.mid(start, close - start)));
        from = close + 1;
    }
    spliced.append(QByteArrayView(body).sliced(from));
    return spliced;
}

} // namespace

QByteArray RawObject::text() const {
    return isRaw() ? received : QJsonDocument(made).toJson(QJsonDocument::Compact);
}

QJsonObject RawObject::object() const {
    return isRaw() ? parseJson(received).toObject() : made;
}

RawObject RawObject::readJson(const JsonNode &value, const CodingContext &) {
    if (value.type() != JsonNode::Type::object)
        failType("object");
    RawObject raw;
    raw.received = value.rawJson();
    return raw;
}

QJsonValue RawObject::writeJson(const CodingContext &) const {
    if (!isRaw())
        return made;
    return QString::fromLatin1(rawMark() + received.toHex());
}

QJsonValue parseJson(const QByteArray &bytes) {
    const JsonReading reading(bytes);
    return reading.root().toQt();
}

QByteArray writeJsonBody(const QJsonValue &value, bool prettyPrinted, bool slashesEscaped) {
    const auto format = prettyPrinted ? QJsonDocument::Indented : QJsonDocument::Compact;
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(format);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(format);
    else
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // A "/" can only stand inside a string in JSON text, so escaping every one is exact.
    if (slashesEscaped)
        text.replace('/', "\\/");
    return spliceRawTexts(std::move(text));
}

QString ServerDates::encode(const QDateTime &moment) const {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

namespace {

// The value of `count` ASCII digits from `at`, or -1 when any is missing or no such digit.
int digitsAt(QStringView text, qsizetype at, qsizetype count) {
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isAt(QStringView text, qsizetype at, char16_t c) {
    return at < text.size() && text[at].toUpper().unicode() == c;
}

} // namespace

QDateTime ServerDates::decode(const QString &text) const {
    // Field by field, each within its range: a lenient reader would take "24:00:00" as the next midnight.
    const QStringView t(text);
    const auto noDateTime = [&text] {
        return DecodingError(DecodingError::Kind::typeMismatch,
                             QStringLiteral("\"%1\" is no date-time").arg(text));
    };
    const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
    const int hour = digitsAt(t, 11, 2), minute = digitsAt(t, 14, 2), second = digitsAt(t, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || !isAt(t, 4, u'-') ||
        !isAt(t, 7, u'-') || !isAt(t, 10, u'T') || !isAt(t, 13, u':') || !isAt(t, 16, u':'))
        throw noDateTime();
    qsizetype at = 19;
    int milliseconds = 0;
    if (isAt(t, at, u'.')) {
        // Milliseconds are kept, finer digits dropped; a full stop must carry at least one digit.
        const qsizetype first = ++at;
        while (digitsAt(t, at, 1) >= 0) {
            if (at - first < 3)
                milliseconds = milliseconds * 10 + digitsAt(t, at, 1);
            ++at;
        }
        if (at == first)
            throw noDateTime();
        for (qsizetype digits = at - first; digits < 3; ++digits)
            milliseconds *= 10;
    }
    int offsetSeconds = 0;
    if (isAt(t, at, u'Z') && at + 1 == t.size()) {
    } else if ((isAt(t, at, u'+') || isAt(t, at, u'-')) && at + 6 == t.size() && isAt(t, at + 3, u':')) {
        const int hours = digitsAt(t, at + 1, 2), minutes = digitsAt(t, at + 4, 2);
        if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59)
            throw noDateTime();
        offsetSeconds = (hours * 60 + minutes) * 60 * (isAt(t, at, u'-') ? -1 : 1);
    } else {
        throw noDateTime();
    }
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        throw noDateTime();
    const QDateTime moment =
        QDateTime(date, QTime(hour, minute, second, milliseconds), Qt::UTC).addSecs(-offsetSeconds);
    // An offset can carry a moment past 9999 or before year 1, which encode() cannot write back.
    if (moment.date().year() < 1 || moment.date().year() > 9999)
        throw noDateTime();
    return moment;
}

const ServerDates &ServerDates::shared() {
    static const ServerDates dates;
    return dates;
}

} // namespace api
