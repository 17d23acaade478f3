// The shape shared by every operation: its input (path, query, Accept list, body), its output (one case per
// documented status and `undocumented`) and the content types its replies carry.
//
// An operation is declared once with API_OPERATION; the generic serializer and deserializer (Pipeline.h)
// serve all of them.
#pragma once

#include "core/ApiError.h"
#include "core/Http.h"
#include "core/Paths.h"
#include "core/Record.h"

#include <any>
#include <exception>
#include <string>
#include <variant>

namespace api {

enum class Method { get, post, put, delete_ };
const char *methodText(Method method);

struct Route {
    const char *id;
    Method method;
    const char *pathTemplate;
};

// ---------------------------------------------------------------------------------------------------------
// Content types

enum class ContentSet {
    json,   // JSON replies (errors are JSON too)
    files,  // report files: PDF, spreadsheet or CSV
    binary, // raw downloads: logos, pictures, attachments, backups
};

inline constexpr const char *jsonType = "application/json";
inline constexpr const char *pdfType = "application/pdf";
inline constexpr const char *xlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
inline constexpr const char *csvType = "text/csv";
inline constexpr const char *binaryType = "application/octet-stream";

// The named content types of a set, in declaration order.
const QList<QString> &namedContentTypes(ContentSet set);

// One of the content types an operation's replies can carry; any text without a named case is `other`.
// Compares by its text, so `json` equals `other("application/json")`.
template <ContentSet Set> class AcceptableContentType {
public:
    static AcceptableContentType json() { return AcceptableContentType(QString::fromLatin1(jsonType)); }
    static AcceptableContentType pdf() requires(Set == ContentSet::files) {
        return AcceptableContentType(QString::fromLatin1(pdfType));
    }
    static AcceptableContentType
    applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet() requires(Set == ContentSet::files) {
        return AcceptableContentType(QString::fromLatin1(xlsxType));
    }
    static AcceptableContentType csv() requires(Set == ContentSet::files) {
        return AcceptableContentType(QString::fromLatin1(csvType));
    }
    static AcceptableContentType binary() requires(Set == ContentSet::binary) {
        return AcceptableContentType(QString::fromLatin1(binaryType));
    }
    static AcceptableContentType other(QString text) { return AcceptableContentType(std::move(text)); }

    // Never fails: the lower-cased text is matched whole against the named cases, otherwise `other` keeps
    // the text as given.
    static AcceptableContentType fromRawValue(const QString &text);
    static QList<AcceptableContentType> allCases();

    const QString &rawValue() const { return raw; }
    bool isOther() const { return !namedContentTypes(Set).contains(raw); }

    bool operator==(const AcceptableContentType &) const = default;
    friend size_t qHash(const AcceptableContentType &t, size_t seed) { return ::qHash(t.raw, seed); }

private:
    explicit AcceptableContentType(QString text) : raw(std::move(text)) {}
    QString raw;
};

QString acceptEntryText(const QString &contentType, int quality);

// A content type with its quality in thousandths (1000 when not given).
template <ContentSet Set> struct AcceptEntry {
    AcceptableContentType<Set> contentType;
    int quality = 1000;

    QString text() const { return acceptEntryText(contentType.rawValue(), quality); }
    bool operator==(const AcceptEntry &other) const { return text() == other.text(); }
    friend size_t qHash(const AcceptEntry &e, size_t seed) { return ::qHash(e.text(), seed); }
};

// Every input starts with the same list, shared until one is changed.
template <ContentSet Set> const QList<AcceptEntry<Set>> &sharedDefaultAccept();

template <ContentSet Set> QList<AcceptEntry<Set>> defaultAccept() {
    return sharedDefaultAccept<Set>();
}

template <ContentSet Set> QByteArray acceptHeaderOf(const QList<AcceptEntry<Set>> &accept);

template <ContentSet Set> struct Headers {
    QList<AcceptEntry<Set>> accept = defaultAccept<Set>();
    bool operator==(const Headers &) const = default;
    friend size_t qHash(const Headers &h, size_t seed) { return hashValue(h.accept, seed); }
    // The default list's header is written once.
    QByteArray acceptHeader() const;
};

// The three sets' content types, lists and headers are compiled once, in Operation.cpp, rather than in
// every unit that defines or builds an operation.
#define API_CONTENT_SET_TEMPLATES(Prefix, Set)                                                               \
    Prefix class AcceptableContentType<Set>;                                                                 \
    Prefix struct Headers<Set>;                                                                              \
    Prefix const QList<AcceptEntry<Set>> &sharedDefaultAccept<Set>();                                        \
    Prefix QByteArray acceptHeaderOf<Set>(const QList<AcceptEntry<Set>> &);
API_CONTENT_SET_TEMPLATES(extern template, ContentSet::json)
API_CONTENT_SET_TEMPLATES(extern template, ContentSet::files)
API_CONTENT_SET_TEMPLATES(extern template, ContentSet::binary)

// ---------------------------------------------------------------------------------------------------------
// Parts of an input

struct NoPath {
    static constexpr auto fields = FieldList{};
    bool operator==(const NoPath &) const = default;
};
struct NoQuery {
    static constexpr auto fields = FieldList{};
    bool operator==(const NoQuery &) const = default;
};
struct NoBody {
    bool operator==(const NoBody &) const = default;
    friend size_t qHash(const NoBody &, size_t seed) { return seed; }
};
template <class T> struct JsonBody {
    T json;
    bool operator==(const JsonBody &) const = default;
    friend size_t qHash(const JsonBody &b, size_t seed) { return hashValue(b.json, seed); }
};
struct BinaryBody {
    ByteStream binary = ByteStream::fromData({});
    bool operator==(const BinaryBody &) const = default;
    friend size_t qHash(const BinaryBody &b, size_t seed) { return qHash(b.binary, seed); }
};

// ---------------------------------------------------------------------------------------------------------
// Success kinds: what a 200 (or 204) reply carries

template <class T> struct JsonOk {
    static constexpr ContentSet contents = ContentSet::json;
    static constexpr bool noContent = false;
    static constexpr bool bodylessNotFound = false;
    struct Body {
        T json;
        bool operator==(const Body &) const = default;
        friend size_t qHash(const Body &b, size_t seed) { return hashValue(b.json, seed); }
    };
};

// A report file, handed over unread in the case of the content type the server chose.
class FileBody {
public:
    enum class Kind { pdf, applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet, csv };
    FileBody(Kind kind, ByteStream stream) : fileKind(kind), body(std::move(stream)) {}

    Kind kind() const { return fileKind; }
    const ByteStream &stream() const { return body; }
    QString contentType() const;

    // Each throws UnexpectedResponseBody when the body holds another case.
    const ByteStream &pdf() const;
    const ByteStream &applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet() const;
    const ByteStream &csv() const;

    bool operator==(const FileBody &) const = default;
    friend size_t qHash(const FileBody &b, size_t seed) {
        return qHash(b.body, ::qHash(int(b.fileKind), seed));
    }

private:
    const ByteStream &expect(Kind kind) const;
    Kind fileKind;
    ByteStream body;
};

struct FileOk {
    static constexpr ContentSet contents = ContentSet::files;
    static constexpr bool noContent = false;
    static constexpr bool bodylessNotFound = false;
    using Body = FileBody;
};

// A raw download; the logo and picture downloads answer a missing file with a 404 without body.
template <bool BodylessNotFound> struct BinaryOkOf {
    static constexpr ContentSet contents = ContentSet::binary;
    static constexpr bool noContent = false;
    static constexpr bool bodylessNotFound = BodylessNotFound;
    struct Body {
        ByteStream binary;
        bool operator==(const Body &) const = default;
        friend size_t qHash(const Body &b, size_t seed) { return qHash(b.binary, seed); }
    };
};
using BinaryOk = BinaryOkOf<false>;
using PictureOk = BinaryOkOf<true>;

// An attachment's file. Documented as an octet stream, but a server may label it with the file's own type
// (a scan as application/pdf, a photo as image/jpeg): that is still the file, not an unacceptable reply.
struct AttachmentOk : BinaryOk {
    static constexpr bool attachmentTypes = true;
};
template <class Success> inline constexpr bool acceptsAttachmentTypes = requires {
    requires Success::attachmentTypes;
};

struct NoContentReply {
    static constexpr ContentSet contents = ContentSet::json;
    static constexpr bool noContent = true;
    static constexpr bool bodylessNotFound = false;
    struct Body {
        bool operator==(const Body &) const = default;
    };
};

// ---------------------------------------------------------------------------------------------------------
// Output

// An accessor asked for a case the output does not hold.
class UnexpectedResponseStatus : public std::exception {
public:
    UnexpectedResponseStatus(QString expected, QString received, std::any response);
    const char *what() const noexcept override { return text.c_str(); }
    QString expectedStatus;
    QString receivedCase;
    std::any response; // a copy of the whole output
private:
    std::string text;
};

// A file accessor asked for a content type the body does not hold.
class UnexpectedResponseBody : public std::exception {
public:
    UnexpectedResponseBody(QString expected, FileBody body);
    const char *what() const noexcept override { return text.c_str(); }
    QString expectedContentType;
    FileBody body;

private:
    std::string text;
};

struct ErrorBody {
    Components::Schemas::ApiError json;
    bool operator==(const ErrorBody &) const = default;
    friend size_t qHash(const ErrorBody &b, size_t seed) { return hashValue(b.json, seed); }
};

template <int Status> struct ErrorCase {
    ErrorBody body;
    bool operator==(const ErrorCase &) const = default;
    friend size_t qHash(const ErrorCase &c, size_t seed) { return qHash(c.body, seed); }
};
template <int Status> struct EmptyErrorCase {
    bool operator==(const EmptyErrorCase &) const = default;
    friend size_t qHash(const EmptyErrorCase &, size_t seed) { return seed; }
};

struct UndocumentedPayload {
    HttpFields headerFields;
    std::optional<ByteStream> body; // unread
    bool operator==(const UndocumentedPayload &) const = default;
    friend size_t qHash(const UndocumentedPayload &p, size_t seed) {
        return hashValue(p.body, qHash(p.headerFields, seed));
    }
};

struct UndocumentedCase {
    qint64 statusCode = 0;
    UndocumentedPayload payload;
    bool operator==(const UndocumentedCase &) const = default;
    friend size_t qHash(const UndocumentedCase &c, size_t seed) {
        return qHash(c.payload, ::qHash(c.statusCode, seed));
    }
};

struct NoContentCase {
    bool operator==(const NoContentCase &) const = default;
    friend size_t qHash(const NoContentCase &, size_t seed) { return seed; }
};

extern const char *const errorCaseNames[8];

template <class SuccessKind> class Output {
public:
    using Success = SuccessKind;
    using BadRequest = ErrorCase<400>;
    using Unauthorized = ErrorCase<401>;
    using Forbidden = ErrorCase<403>;
    using NotFound = std::conditional_t<Success::bodylessNotFound, EmptyErrorCase<404>, ErrorCase<404>>;
    using Conflict = ErrorCase<409>;
    using UnprocessableContent = ErrorCase<422>;
    using TooManyRequests = ErrorCase<429>;
    using InternalServerError = ErrorCase<500>;
    struct Ok {
        typename Success::Body body;
        bool operator==(const Ok &) const = default;
        friend size_t qHash(const Ok &ok, size_t seed) { return qHash(ok.body, seed); }
    };
    using Undocumented = UndocumentedCase;
    using NoContent = NoContentCase;
    using Value = std::conditional_t<
        Success::noContent,
        std::variant<BadRequest, Unauthorized, Forbidden, NotFound, Conflict, UnprocessableContent,
                     TooManyRequests, InternalServerError, Undocumented, NoContent>,
        std::variant<BadRequest, Unauthorized, Forbidden, NotFound, Conflict, UnprocessableContent,
                     TooManyRequests, InternalServerError, Ok, Undocumented>>;

    template <class Case>
    requires std::is_constructible_v<Value, Case> Output(Case c) : value(std::move(c)) {}

    static Output makeNoContent() requires(Success::noContent) { return Output(NoContent{}); }
    static Output makeNotFound() requires(Success::bodylessNotFound) { return Output(NotFound{}); }

    Value value;

    const Ok &ok() const requires(!Success::noContent) { return expect<Ok>("ok"); }
    const NoContent &noContent() const requires(Success::noContent) { return expect<NoContent>("noContent"); }
    const BadRequest &badRequest() const { return expect<BadRequest>("badRequest"); }
    const Unauthorized &unauthorized() const { return expect<Unauthorized>("unauthorized"); }
    const Forbidden &forbidden() const { return expect<Forbidden>("forbidden"); }
    const NotFound &notFound() const { return expect<NotFound>("notFound"); }
    const Conflict &conflict() const { return expect<Conflict>("conflict"); }
    const UnprocessableContent &unprocessableContent() const {
        return expect<UnprocessableContent>("unprocessableContent");
    }
    const TooManyRequests &tooManyRequests() const { return expect<TooManyRequests>("tooManyRequests"); }
    const InternalServerError &internalServerError() const {
        return expect<InternalServerError>("internalServerError");
    }

    template <class Case> bool holds() const { return std::holds_alternative<Case>(value); }

    QString caseName() const {
        const size_t i = value.index();
        if (i < 8)
            return QString::fromLatin1(errorCaseNames[i]);
        if (holds<Undocumented>())
            return QStringLiteral("undocumented");
        return Success::noContent ? QStringLiteral("noContent") : QStringLiteral("ok");
    }

    bool operator==(const Output &) const = default;
    // The case, then its contents.
    friend size_t qHash(const Output &output, size_t seed) {
        seed = ::qHash(output.value.index(), seed);
        return std::visit([seed](const auto &c) { return qHash(c, seed); }, output.value);
    }

private:
    template <class Case> const Case &expect(const char *name) const {
        if (const Case *c = std::get_if<Case>(&value))
            return *c;
        throw UnexpectedResponseStatus(QString::fromLatin1(name), caseName(), std::any(*this));
    }
};

} // namespace api

// ---------------------------------------------------------------------------------------------------------
// API_OPERATION(Name, "id", method, "/path/{}/template", PathType, QueryType, BodyType, SuccessKind)
//
// Declares the namespace Operations::Name with `id`, `Input`, `Output`, `AcceptableContentType` and `route`.
// The path and query types are records whose fields list the parameters in order; name them anything but
// Path, Query or Body. Every operation is also listed once in its area's operations.inc, which gives the
// Client its method.

#define API_OPERATION(Name, Id, HttpMethod, PathTemplate, PathType, QueryType, BodyType, SuccessKind)        \
    namespace Operations::Name {                                                                             \
    inline constexpr char id[] = Id;                                                                         \
    using Success = SuccessKind;                                                                             \
    using AcceptableContentType = ::api::AcceptableContentType<Success::contents>;                           \
    struct Input {                                                                                           \
        using Path = PathType;                                                                               \
        using Query = QueryType;                                                                             \
        using Headers = ::api::Headers<Success::contents>;                                                   \
        using Body = BodyType;                                                                               \
        [[no_unique_address]] Path path{};                                                                   \
        [[no_unique_address]] Query query{};                                                                 \
        Headers headers{};                                                                                   \
        [[no_unique_address]] Body body{};                                                                   \
        bool operator==(const Input &) const = default;                                                      \
        friend size_t qHash(const Input &i, size_t seed) {                                                   \
            return qHash(i.body,                                                                             \
                         qHash(i.headers, ::api::hashValue(i.query, ::api::hashValue(i.path, seed))));       \
        }                                                                                                    \
    };                                                                                                       \
    struct Output : ::api::Output<Success> {                                                                 \
        using ::api::Output<Success>::Output;                                                                \
        /* A template, so that a unit that never converts does not compile the variant's moves. */           \
        template <class Base>                                                                                \
        requires std::is_same_v<std::remove_cvref_t<Base>, ::api::Output<Success>> Output(Base &&base)       \
            : ::api::Output<Success>(std::forward<Base>(base)) {}                                            \
    };                                                                                                       \
    inline constexpr ::api::Route route{id, ::api::Method::HttpMethod, PathTemplate};                        \
    }
