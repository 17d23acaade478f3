// The record and enumeration patterns of the API's data model.
//
// A record lists its fields once; JSON reading and writing (Coding.h), equality and hashing are derived
// from that list. This header stays light: it is included by every record header.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace api {

// ---------------------------------------------------------------------------------------------------------
// Fields

template <auto Member> struct Field {
    static constexpr auto member = Member;
    const char *key;
    std::size_t keySize; // the key's bytes, so that the reader compares keys without measuring them
};

template <auto Member> constexpr Field<Member> field(const char *key) {
    return {key, std::char_traits<char>::length(key)};
}

// A member named after a C++ keyword carries a leading underscore; its JSON key is the plain word.
constexpr const char *jsonKey(const char *name) {
    return name[0] == '_' ? name + 1 : name;
}

// A record's field list: a plain aggregate of distinct `Field` types, far cheaper for the compiler than a
// std::tuple (whose constrained constructors cost most of a records header's compile time).
template <class... Fs> struct FieldList : Fs... {
    static constexpr std::size_t size = sizeof...(Fs);
    // Calls `f` with every field in order, as one pack.
    template <class F> constexpr decltype(auto) apply(F &&f) const {
        return static_cast<F &&>(f)(static_cast<const Fs &>(*this)...);
    }
};

template <class... Fs> FieldList(Fs...) -> FieldList<Fs...>;

template <class T> struct IsFieldList : std::false_type {};
template <class... Fs> struct IsFieldList<FieldList<Fs...>> : std::true_type {};

template <class T>
concept Record = IsFieldList<std::remove_cvref_t<decltype(T::fields)>>::value;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using Value = T; };

template <class M> struct MemberTraits;
template <class C, class V> struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

// ---------------------------------------------------------------------------------------------------------
// Enumerations: `API_ENUM(Name, a, b, _type)` declares `enum class Name` and its table of wire strings.
// The wire string of a value is its name, less a leading underscore.

class EnumTable {
public:
    EnumTable(const char *typeName, const char *valueList);
    QString typeName;
    QList<QString> wires;
    int find(QStringView wire) const;          // -1 when unknown
    int findUtf8(std::string_view wire) const; // the same, from a reply's bytes

private:
    QList<QByteArray> utf8Wires;
};

template <class E>
concept WireEnum = std::is_enum_v<E> && requires(E e) {
    { enumTable(e) } -> std::same_as<const EnumTable &>;
};

template <WireEnum E> const EnumTable &tableOf() {
    return enumTable(E{});
}

template <WireEnum E> QString wire(E value) {
    return tableOf<E>().wires.at(static_cast<int>(value));
}

template <WireEnum E> std::optional<E> fromWire(QStringView text) {
    const int index = tableOf<E>().find(text);
    if (index < 0)
        return std::nullopt;
    return static_cast<E>(index);
}

template <WireEnum E> QList<E> allCases() {
    QList<E> all;
    const int n = int(tableOf<E>().wires.size());
    all.reserve(n);
    for (int i = 0; i < n; ++i)
        all.append(static_cast<E>(i));
    return all;
}

// ---------------------------------------------------------------------------------------------------------
// Hashing derived from the field list. Maps hash independently of entry order (QMap keeps entries sorted,
// so equal maps iterate alike).

size_t hashJsonObject(const QJsonObject &object, size_t seed);

template <class T> size_t hashValue(const T &value, size_t seed);

template <Record T> size_t hashRecord(const T &record, size_t seed) {
    T::fields.apply([&](auto... f) { ((seed = hashValue(record.*decltype(f)::member, seed)), ...); });
    return seed;
}

template <class T> size_t hashValue(const T &value, size_t seed) {
    using ::qHash;
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
        return qHash(value, seed);
    } else if constexpr (IsOptional<T>::value) {
        return value ? hashValue(*value, seed ^ 0x9e3779b9u) : qHash(0, seed);
    } else if constexpr (Record<T>) {
        return hashRecord(value, seed);
    } else if constexpr (std::is_enum_v<T>) {
        return qHash(static_cast<int>(value), seed);
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        return hashJsonObject(value, seed);
    } else if constexpr (requires { value.keyValueBegin(); }) {
        for (auto it = value.keyValueBegin(); it != value.keyValueEnd(); ++it)
            seed = hashValue(it->second, hashValue(it->first, seed));
        return seed;
    } else if constexpr (requires {
                             value.constBegin();
                             typename T::value_type;
                         }) {
        for (const auto &element : value)
            seed = hashValue(element, seed);
        return qHash(value.size(), seed);
    } else {
        return qHash(value, seed);
    }
}

template <Record T> size_t qHash(const T &record, size_t seed) {
    return hashRecord(record, seed);
}

} // namespace api

// ---------------------------------------------------------------------------------------------------------
// `API_FIELDS(Type, a, b, _class)` inside a record's body: equality and the field list, keys derived from the
// member names. Records whose keys differ from their member names spell out `fields` instead.

#define API_PARENS ()
#define API_EXPAND(...) API_EXPAND3(API_EXPAND3(API_EXPAND3(API_EXPAND3(__VA_ARGS__))))
#define API_EXPAND3(...) API_EXPAND2(API_EXPAND2(API_EXPAND2(API_EXPAND2(__VA_ARGS__))))
#define API_EXPAND2(...) API_EXPAND1(API_EXPAND1(API_EXPAND1(API_EXPAND1(__VA_ARGS__))))
#define API_EXPAND1(...) __VA_ARGS__
#define API_FOR_EACH(macro, type, ...) __VA_OPT__(API_EXPAND(API_FOR_EACH_HELPER(macro, type, __VA_ARGS__)))
#define API_FOR_EACH_HELPER(macro, type, a1, ...)                                                            \
    macro(type, a1) __VA_OPT__(API_FOR_EACH_AGAIN API_PARENS(macro, type, __VA_ARGS__))
#define API_FOR_EACH_AGAIN() API_FOR_EACH_HELPER

#define API_FIELD_ENTRY(type, member) ::api::field<&type::member>(::api::jsonKey(#member)),

#define API_FIELDS(Type, ...)                                                                                \
    bool operator==(const Type &) const = default;                                                           \
    static constexpr auto fields = ::api::FieldList{API_FOR_EACH(API_FIELD_ENTRY, Type, __VA_ARGS__)};

#define API_ENUM(Name, ...)                                                                                  \
    enum class Name { __VA_ARGS__ };                                                                         \
    inline const ::api::EnumTable &enumTable(Name) {                                                         \
        static const ::api::EnumTable table(#Name, #__VA_ARGS__);                                            \
        return table;                                                                                        \
    }
