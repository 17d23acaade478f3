// HTTP request and response heads and the streamed body that travel through the client's pipeline.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace api {

// An ordered list of header fields; names compare without regard to letter case.
class HttpFields {
public:
    struct Field {
        QByteArray name;
        QByteArray value;
        bool operator==(const Field &other) const;
    };

    std::optional<QByteArray> value(QByteArrayView name) const;
    void set(const QByteArray &name, const QByteArray &value); // replaces every field of that name
    void append(const QByteArray &name, const QByteArray &value);
    void remove(QByteArrayView name);
    const QList<Field> &all() const { return fields; }

    bool operator==(const HttpFields &) const = default;
    friend size_t qHash(const HttpFields &h, size_t seed) {
        for (const Field &f : h.fields)
            seed = ::qHash(f.value, ::qHash(f.name.toLower(), seed));
        return seed;
    }

private:
    QList<Field> fields;
};

struct HttpRequest {
    QByteArray method;
    QByteArray path; // escaped path, with "?" and the query when there is one
    HttpFields headers;
    bool operator==(const HttpRequest &) const = default;
};

struct HttpResponse {
    int status = 0;
    HttpFields headers;
    bool operator==(const HttpResponse &) const = default;
};

// A body with more bytes than its reader accepts.
class TooManyBytes : public std::exception {
public:
    explicit TooManyBytes(qint64 limit) : limit(limit) {}
    const char *what() const noexcept override { return "the body is longer than allowed"; }
    qint64 limit;
};

// One source of body bytes: a buffer in memory, or a reply still arriving from the network.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next chunk, or nothing at the end. Throws when the bytes cannot be read.
    virtual QCoro::Task<std::optional<QByteArray>> next() = 0;
    virtual std::optional<qint64> length() const = 0;
    // The whole body, when it sits in memory and can be read any number of times.
    virtual std::optional<QByteArray> buffered() const { return std::nullopt; }
};

// A shared handle to a body. Copies refer to the same stream, and two handles are equal only when they
// hold the same stream. A streamed body can be read once; a buffered one any number of times.
class ByteStream {
public:
    explicit ByteStream(std::shared_ptr<ByteSource> source) : source(std::move(source)) {}
    static ByteStream fromData(QByteArray bytes);

    std::optional<qint64> length() const { return source->length(); }
    std::optional<QByteArray> buffered() const { return source->buffered(); }
    QCoro::Task<std::optional<QByteArray>> next() const { return source->next(); }

    // Reads the rest of the body into memory; throws TooManyBytes as soon as the known length or the
    // count read so far passes `maxBytes`.
    QCoro::Task<QByteArray> collect(std::optional<qint64> maxBytes = std::nullopt) const;

    bool operator==(const ByteStream &other) const { return source == other.source; }
    friend size_t qHash(const ByteStream &stream, size_t seed) {
        return ::qHash(quintptr(stream.source.get()), seed);
    }

private:
    std::shared_ptr<ByteSource> source;
};

struct Reply {
    HttpResponse head;
    std::optional<ByteStream> body;
};

// A failure to send a request or to receive its reply: no connection, time-out, unknown host, a
// connection dropped while a body streamed in. `unanswered`: a write reached the server, which closed the
// connection without a reply; it was not sent again, and may have been carried out.
class TransportError : public std::exception {
public:
    enum class Kind { connection, timeout, cancelled, unanswered, other };
    TransportError(Kind kind, QString message);
    const char *what() const noexcept override { return text.c_str(); }
    Kind kind;
    QString message;

private:
    std::string text;
};

} // namespace api
